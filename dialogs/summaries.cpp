// The stress-ratio options dialog 109 and the summaries 104 and 122.
#include "dialogs/summaries.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/fatal.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "dialogs/real_fields.hpp"
#include "input/problem_control.hpp"
#include "platform/toolkit.hpp"

namespace dialogs {

namespace {

// The exponents and the largest violation: a general form of their size.
constexpr std::string_view kFormatoSR = "(G14.6)";

// Working copy of the seven options: lee fills it from the pool, the dialog shows and edits it,
// and escribe sends it back. The zeros and the false set here reach no field, because the dialog
// is filled and shown after a complete read and not otherwise.
struct OpcionesSR {
  std::int32_t NITSR0 = 0, NITSR1 = 0;
  double EXPRT = 0.0, EXPRE = 0.0, EXPRD = 0.0, MAXVSR = 0.0;
  bool SRDISC = false;
};

// The chain of && stops at the first option whose read returns a code other than 0, so o may then
// be half filled; the caller drops it and shows nothing. The option names must stay the same as in
// escribe.
bool lee(OpcionesSR& o) {
  return core::LECMDE_1("NITSR0", o.NITSR0) == 0 && core::LECMDE_1("NITSR1", o.NITSR1) == 0 &&
         core::LECMDD_1("EXPRT", o.EXPRT) == 0 && core::LECMDD_1("EXPRE", o.EXPRE) == 0 &&
         core::LECMDD_1("EXPRD", o.EXPRD) == 0 && core::LECMDD_1("MAXVSR", o.MAXVSR) == 0 &&
         core::LECMDL_1("SRDISC", o.SRDISC) == 0;
}

// Writes one option after another without undoing anything: if EXPRT fails, NITSR0 and NITSR1
// already hold their new values, and EXPRE and those after it are not tried.
bool escribe(const OpcionesSR& o) {
  return core::ESCMDE_1("NITSR0", o.NITSR0) == 0 && core::ESCMDE_1("NITSR1", o.NITSR1) == 0 &&
         core::ESCMDD_1("EXPRT", o.EXPRT) == 0 && core::ESCMDD_1("EXPRE", o.EXPRE) == 0 &&
         core::ESCMDD_1("EXPRD", o.EXPRD) == 0 && core::ESCMDD_1("MAXVSR", o.MAXVSR) == 0 &&
         core::ESCMDL_1("SRDISC", o.SRDISC) == 0;
}

// The first n characters of a blank-padded control word.
std::string palabra(std::string_view text, std::size_t n) { return core::padded(text, n).substr(0, n); }

}  // namespace

void dia_ParametrosStressRatio() {
  constexpr int D = kDialogoStressRatio;
  constexpr std::string_view kRutina = "dia_ParametrosStressRatio";
  // A dialog that does not load ends the command without a report, and nothing is left to unload.
  if (!platform::load_dialog(D)) return;
  OpcionesSR o;
  if (!lee(o)) {
    platform::unload_dialog(D);
    return core::ErrorIrrecuperable(kRutina);
  }
  platform::set_field_integer(D, kCampoNITSR0, o.NITSR0);
  platform::set_field_integer(D, kCampoNITSR1, o.NITSR1);
  pon_real(D, kCampoEXPRT, o.EXPRT, kFormatoSR);
  pon_real(D, kCampoEXPRE, o.EXPRE, kFormatoSR);
  pon_real(D, kCampoEXPRD, o.EXPRD, kFormatoSR);
  pon_real(D, kCampoMAXVSR, o.MAXVSR, kFormatoSR);
  platform::set_field_checked(D, kCasillaSRDISC, o.SRDISC);
  platform::show_dialog_modal(D);
  // Leaving by another button skips this whole block, so the pool is not written. The fields are
  // read here, while the dialog is still loaded.
  if (platform::dialog_exit_button(D) == kBotonAceptarSR) {
    o.NITSR0 = platform::field_integer(D, kCampoNITSR0);
    o.NITSR1 = platform::field_integer(D, kCampoNITSR1);
    o.EXPRT = lee_real(D, kCampoEXPRT, o.EXPRT, kFormatoSR);
    o.EXPRE = lee_real(D, kCampoEXPRE, o.EXPRE, kFormatoSR);
    o.EXPRD = lee_real(D, kCampoEXPRD, o.EXPRD, kFormatoSR);
    o.MAXVSR = lee_real(D, kCampoMAXVSR, o.MAXVSR, kFormatoSR);
    o.SRDISC = platform::field_checked(D, kCasillaSRDISC);
    // There is no return here, unlike after a failed read: control goes on to the unload below,
    // which serves both success and failure.
    if (!escribe(o)) core::ErrorIrrecuperable(kRutina);
  }
  platform::unload_dialog(D);
}

// Needs the dialog loaded by its caller. Each row pairs a control number with a counter of
// TAMMODELO, so a new count needs its row and a larger array size.
void RellenaResumenAnalisis() {
  constexpr int D = kDialogoResumenAnalisis;
  const core::TamModelo& t = core::TAMMODELO;
  const std::array<std::pair<int, int>, 10> counts{{{1115, t.NumNudos},
                                                    {1116, t.MaxNumNudo},
                                                    {1117, t.NumNudosRest},
                                                    {1118, t.NumMateriales},
                                                    {1119, t.NumPropiedades},
                                                    {1120, t.NumElementos},
                                                    {1121, t.NumGrupos},
                                                    {1122, t.NumEstadosSimples},
                                                    {1123, t.NumEstadosCombinados},
                                                    {1124, t.NumEnvolventes}}};
  for (const auto& [field, value] : counts) platform::set_field_integer(D, field, value);
  platform::set_field_text(D, 1341, palabra(input::ParamsCP.SISUNI, 4));
  platform::set_field_text(D, 10021, palabra(input::ParamsCP.TIPEST, 8));
}

void dia_ResumenDatosAnalisis() {
  constexpr int D = kDialogoResumenAnalisis;
  if (!platform::load_dialog(D)) return;
  RellenaResumenAnalisis();
  platform::show_dialog_modal(D);
  platform::unload_dialog(D);
}

// Every read that can fail comes before the first field is set, so a false result leaves the
// dialog's fields untouched and the caller can unload it and report.
bool RellenaDatosOptim() {
  constexpr int D = kDialogoResumenOptim;
  // The zeros matter, since each branch below reads its own counts and the fields of the other
  // branch show 0: nvu and nru for "TOEF", the six variable and constraint counts for a built-in
  // problem.
  std::int32_t nvp = 0, nvg = 0, nvm = 0, nrt = 0, nre = 0, nrd = 0, nvu = 0, nru = 0;
  std::string tfun;
  if (core::LECMDA_1("TFUN", tfun, 4) != 0) return false;
  const input::RegistroControl& cp = input::ParamsCP;
  if (palabra(cp.IDPU, 4) == "TOEF") {
    if (core::LECMDE_1("NVP ", nvp) != 0 || core::LECMDE_1("NVG ", nvg) != 0 || core::LECMDE_1("NVM ", nvm) != 0 ||
        core::LECMDE_1("NRT ", nrt) != 0 || core::LECMDE_1("NRE ", nre) != 0 || core::LECMDE_1("NRD ", nrd) != 0)
      return false;
  } else {
    // A built-in problem: its user constraints and variables.
    int pos = 0;
    // pos is used to index the integer pool after a successful search and not before. Elements 1
    // and 3 of the array are offsets 0 and 2 here.
    if (core::BUSCA("ICPD", pos) != 0) return false;
    nru = core::IA(pos)[0];
    nvu = core::IA(pos)[2];
  }
  const std::array<std::pair<int, std::string>, 7> words{{{1101, palabra(cp.IDPU, 4)},
                                                          {1102, palabra(cp.TIPP_OPT, 4)},
                                                          {1103, palabra(cp.ID_MOD, 8)},
                                                          {1104, palabra(cp.TIPEJ, 8)},
                                                          {1105, palabra(cp.PAEF, 4)},
                                                          {1106, palabra(cp.SISUNI, 4)},
                                                          {1107, palabra(tfun, 4)}}};
  for (const auto& [field, text] : words) platform::set_field_text(D, field, text);
  const std::array<std::pair<int, int>, 8> counts{
      {{1110, nvp}, {1108, nvg}, {1109, nvm}, {1342, nvu}, {1111, nrt}, {1112, nre}, {1113, nrd}, {1114, nru}}};
  for (const auto& [field, value] : counts) platform::set_field_integer(D, field, value);
  return true;
}

void dia_DatosOptim() {
  constexpr int D = kDialogoResumenOptim;
  if (!platform::load_dialog(D)) return;
  if (!RellenaDatosOptim()) {
    platform::unload_dialog(D);
    return core::ErrorIrrecuperable("dia_DatosOptim");
  }
  platform::show_dialog_modal(D);
  platform::unload_dialog(D);
}

}  // namespace dialogs
