// The analysis-type block reader.
#include "model_input/analysis_type.hpp"

#include <array>
#include <span>
#include <string>

#include "core/format.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/block_services.hpp"
#include "input/problem_control.hpp"
#include "input/switches.hpp"
#include "model_input/line_grammar.hpp"

namespace model_input {

using namespace core::literals;

namespace {

void fail() {
  core::STATUS = 1;
  Show("** ERROR ** En MLTIPO");
}

// A 4-character parameter: kept when the identifier is absent.  1 when the
// look-up itself failed.
int text4(std::string_view identifier, std::string& field) {
  // The buffer starts from the current value padded to four characters, so it is fully defined
  // whatever the look-up writes. The field is replaced only on status 0 and then holds exactly
  // four characters.
  std::array<char, 4> value{};
  const std::string current = core::padded(field, 4);
  std::copy(current.begin(), current.end(), value.begin());
  int status = 0;
  if (input::VarBloqueA(identifier, value, input::INTERRUPTORES.VA, status) != 0) return 1;
  if (status == 0) field.assign(value.data(), value.size());
  return 0;
}

// Reads the sub-block into the parameters; 1 when a block service failed.
int read_values() {
  core::Fichses& f = core::FICHSES;
  int status = 1;
  if (input::BuscaBloque(f.NFENT, "*PARAMETROS DE ANALISIS", "//", "//", "TEXTO", f.IFENT,
                         input::INTERRUPTORES.ECO, status) != 0)
    return 1;
  if (status != 0) return 0;  // no parameter block: the values stand

  int copied = 1;
  if (input::CopiaBloque(f.NFENT, "BLOQUE", ".>TIPO DE ANALISIS.", ".*.>.EOF.", "LINEA", 0, copied) != 0)
    return 1;
  int deleted = 0;
  if (copied != 0) {
    // No sub-block: nothing to read.  "BLOQUE" may be absent; that is no fault.
    return input::BorraBloque(0, deleted) != 0 ? 1 : 0;
  }

  input::RegistroAnalisis& p = input::ParamsAnalisis;
  // The || chain stops at the first look-up that fails; fields read before it keep their new
  // values.
  if (text4("TIPAN", p.TIPAN) || text4("METAN", p.METAN) || text4("GD", p.GD) || text4("GFA", p.GFA))
    return 1;
  int status_e = 0;
  // NINC and NEC pass through local copies and are stored together, so a failure in either look-up
  // leaves both as they were. TOLC and FACM are handed over directly.
  std::int32_t ninc = p.NINC, nec = p.NEC;
  if (input::VarBloqueE("NINC", ninc, input::INTERRUPTORES.VA, status_e) != 0) return 1;
  if (input::VarBloqueE("NEC", nec, input::INTERRUPTORES.VA, status_e) != 0) return 1;
  p.NINC = ninc;
  p.NEC = nec;
  if (input::VarBloqueD("TOLC", p.TOLC, input::INTERRUPTORES.VA, status_e) != 0) return 1;
  if (input::VarBloqueD("FACM", p.FACM, input::INTERRUPTORES.VA, status_e) != 0) return 1;
  // The copied block is removed once the values are in place. A failure here still counts as a
  // failed read, although the parameters have already changed.
  return input::BorraBloque(0, deleted) != 0 ? 1 : 0;
}

}  // namespace

void MLTIPO() {
  BarraEstado("Tipo de análisis ..."_l1);
  // A missing block also returns 0, so the checks below then run on the values already in
  // ParamsAnalisis.
  if (read_values() != 0) {
    fail();
    return;
  }

  input::RegistroAnalisis& p = input::ParamsAnalisis;
  // Both words are padded so that they compare with four-letter constants: "LIN" becomes "LIN "
  // and is refused.
  const std::string tipan = core::padded(p.TIPAN, 4);
  const std::string metan = core::padded(p.METAN, 4);
  if (tipan != "LINE" && tipan != "NOLI") {
    Show(std::string("Tipo de análisis:"_l1) + tipan + std::string("* no válido"_l1));
    fail();
    return;
  }
  // The method matters only for NOLI; with LINE, METAN may hold anything.
  if (tipan == "NOLI" && metan != "INCR" && metan != "INC1" && metan != "INC2") {
    Show(std::string("Método de análisis No Lineal:"_l1) + metan + std::string("* no válido"_l1));
    fail();
    return;
  }
  // Zero increments pass and -1 is refused. The test applies to LINE as well as NOLI.
  if (p.NINC < 0) {
    Show(core::list_directed({"Número de incrementos de carga:"_l1, p.NINC, ", no válido"_l1}));
    fail();
  }
}

}  // namespace model_input
