// The analysis data reader driver and its final checks.
#include "model_input/reader.hpp"

#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/block_services.hpp"
#include "input/switches.hpp"
#include "model/node_types.hpp"
#include "model_input/analysis_type.hpp"
#include "model_input/combinations.hpp"
#include "model_input/coordinates.hpp"
#include "model_input/elements.hpp"
#include "model_input/envelopes.hpp"
#include "model_input/line_grammar.hpp"
#include "model_input/materials.hpp"
#include "model_input/properties.hpp"
#include "model_input/restraints.hpp"

namespace model_input {

using namespace core::literals;

namespace {

// Whether the data file holds an instruction: 0 absent, 1 present, -1 the
// search failed.
int instruction_present(std::string_view instruction, std::string_view mode) {
  core::Fichses& f = core::FICHSES;
  int status = 1;
  if (input::BuscaBloque(f.NFENT, instruction, "//", "//", mode, f.IFENT, input::INTERRUPTORES.ECO, status) != 0)
    return -1;
  return status == 0 ? 1 : 0;
}

// The block readers in their order; false at the first that fails.
bool read_blocks() {
  core::IniEstadoModelo();
  void (*const readers[])() = {MLTIPO, MLCOOR, MLREST, MLPROM, MLPROE, MLELEM};
  for (auto reader : readers) {
    reader();
    if (core::STATUS != 0) return false;
  }
  for (auto reader : {MLCARG, MLCOMB, MLENVO})
    if (reader() != 0 || core::STATUS != 0) return false;
  return true;
}

}  // namespace

void ChequeoFinal() {
  core::STATUS = 0;
  const core::TamModelo& t = core::TAMMODELO;
  const struct {
    int count;
    std::string_view message;
  } checks[] = {
      {t.NumNudos, "No se han definido Puntos Nodales"},
      {t.NumNudosRest, "No se han definido restricciones de gdl de Puntos Nodales"},
      {t.NumElementos, "No se han definido Elementos"},
      {t.NumPropiedades, "No se han definido Propiedades Geométricas de Elementos"_l1},
      {t.NumMateriales, "No se han definido Materiales"},
      {t.NumEstadosSimples, "No se han definido Estados de Carga Simples"},
  };
  for (const auto& c : checks)
    if (c.count <= 0) core::AVISOS_T("SEGUIR", c.message);
}

void LECDAT(int report_switch) {
  PrefixGuard prefix;  // the caller's prefix comes back on every way out
  auto fail = [] {
    core::STATUS = 1;
    core::AVISOS_T("SEGUIR", "** ERROR ** En la lectura de datos de análisis"_l1);
  };
  if (!prefix.ok() || prefix.set(kPrefijoUlvo1, kPrefijoUlvo2) != 0) {
    fail();
    return;
  }

  if (core::ORDENES.LecturaPendiente != 0 && !read_blocks()) {
    fail();
    return;
  }

  const int renumber = instruction_present(">RENUMERACION", "TEXTOC");
  if (renumber < 0) {
    fail();
    return;
  }
  if (renumber == 1) {
    core::call_hook(core::HOOKS.RENUME, report_switch);  // its switch turns the band-width report on
    if (core::STATUS != 0) {
      fail();
      return;
    }
  }

  // A failed conversion leaves its own notices; the final checks clear STATUS.
  core::call_hook(core::HOOKS.MCI_ULVT);
  core::ESTADO.ModeloNuevo = 1;
  if (core::STATUS == 0) core::call_hook(core::HOOKS.RefrescarModelo);
  ChequeoFinal();

  model::eDefTipoNudo();  // node types from the connected elements

  const int listing_data = instruction_present(">ESCRITURA DATOS", "TEXTO");
  if (listing_data < 0) {
    fail();
    return;
  }
  if (listing_data == 1) core::ORDENES.ListarDatos = 1;
  const int listing_results = instruction_present(">ESCRITURA RESULTADOS", "TEXTO");
  if (listing_results < 0) {
    fail();
    return;
  }
  if (listing_results == 1) core::ORDENES.ListarResultados = 1;

  core::ORDENES.LecturaPendiente = 0;
  if (core::COMPAD() != 0 || prefix.restore() != 0) {
    fail();
    return;
  }
  BarraEstado("Fin de la entrada de datos");
}

}  // namespace model_input
