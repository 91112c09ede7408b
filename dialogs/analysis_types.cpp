// The analysis-type dialog 139.
#include "dialogs/analysis_types.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "core/state.hpp"
#include "core/text.hpp"
#include "dialogs/grid_output.hpp"
#include "dialogs/real_fields.hpp"
#include "input/problem_control.hpp"
#include "platform/toolkit.hpp"

namespace dialogs {

namespace {

// Lets the user edit the analysis settings in place, with input::ParamsAnalisis as the state that
// both directions share. rellena copies the record into the fields and guarda copies the fields
// back. dia_TiposAnalisis fills the dialog before showing it, then stores and refills on a click,
// or stores and leaves on the accept button. Storing has to come before refilling, since rellena
// overwrites whatever has been typed but not yet stored.
constexpr int D = kDialogoTiposAnalisis;
constexpr std::string_view kFormatoFACM = "(F10.3)", kFormatoTOLC = "(E10.3)";

// The fields that only some analysis types use: greyed out until the type
// asks for them.
constexpr std::array<int, 10> kSegunTipo{kCasillaGD,     kCasillaGFA,      kRadioFEST, kRadioMRG,  kRadioEGLineal,
                                         kRadioEGNoLineal, kCampoNEC, kCampoNINC, kCampoFACM, kCampoTOLC};
// The check boxes and radio buttons, cleared before every fill.
constexpr std::array<int, 9> kElecciones{kRadioLineal, kRadioNoLineal, kRadioEstabilidad, kRadioEGLineal, kRadioEGNoLineal,
                                         kCasillaGD,   kCasillaGFA,    kRadioFEST,        kRadioMRG};

// Pads before cutting, so a setting held as "NO" and one held as "NO  " compare equal to the
// four-character words used here.
std::string palabra(const std::string& text) { return core::padded(text, 4).substr(0, 4); }

void activa(std::initializer_list<int> fields) {
  for (int f : fields) platform::set_field_enabled(D, f, true);
}

// The dialog from the settings: what the type uses enabled, the choices set.
void rellena() {
  const input::RegistroAnalisis& p = input::ParamsAnalisis;
  // Everything that depends on the type is first disabled and cleared, so the branches below need
  // only switch on what applies. A TIPAN that matches no branch leaves the three type buttons
  // unset.
  for (int f : kSegunTipo) platform::set_field_enabled(D, f, false);
  for (int f : kElecciones) platform::set_field_checked(D, f, false);
  const std::string tipan = palabra(p.TIPAN), gfa = palabra(p.GFA);
  if (tipan == "LINE") {
    platform::set_radio_button(D, kRadioLineal);
  } else if (tipan == "NOLI") {
    platform::set_radio_button(D, kRadioNoLineal);
    activa({kCasillaGD, kCasillaGFA, kCampoNEC, kCampoNINC, kCampoFACM, kCampoTOLC});
    platform::set_field_checked(D, kCasillaGD, palabra(p.GD) == "SI  ");
    if (gfa == "FEST" || gfa.starts_with("MRG")) {
      activa({kRadioFEST});
      platform::set_field_checked(D, kCasillaGFA, true);
      platform::set_radio_button(D, gfa == "FEST" ? kRadioFEST : kRadioMRG);
    }
  } else if (tipan == "ESTG") {
    platform::set_radio_button(D, kRadioEstabilidad);
    activa({kRadioEGLineal, kRadioEGNoLineal});
    // Any TIPEG other than "NOLI" is shown as linear.
    platform::set_radio_button(D, palabra(p.TIPEG) == "NOLI" ? kRadioEGNoLineal : kRadioEGLineal);
  }
  platform::set_field_range(D, kCampoNINC, 1, kMaxIncrementos);
  platform::set_field_integer(D, kCampoNINC, p.NINC);
  // The upper limit is the number of simple load states in the current model, so it is set again
  // at every fill.
  platform::set_field_range(D, kCampoNEC, 1, core::TAMMODELO.NumEstadosSimples);
  platform::set_field_integer(D, kCampoNEC, p.NEC);
  pon_real(D, kCampoFACM, p.FACM, kFormatoFACM);
  pon_real(D, kCampoTOLC, p.TOLC, kFormatoTOLC);
}

// The settings from the dialog.
void guarda() {
  input::RegistroAnalisis& p = input::ParamsAnalisis;
  // The call names one button of the group and gives back the one that is set, hence the cases for
  // its siblings.
  switch (platform::radio_button(D, kRadioLineal)) {
    case kRadioLineal: p.TIPAN = "LINE"; break;
    case kRadioNoLineal: p.TIPAN = "NOLI"; break;
    case kRadioEstabilidad: p.TIPAN = "ESTG"; break;
    default: break;  // none set: the type stays
  }
  // Tests the type just stored above. On the click that selects stability both kind buttons are
  // still clear, so neither test matches, TIPEG keeps its value and the following rellena shows
  // it.
  if (palabra(p.TIPAN) == "ESTG") {
    const int kind = platform::radio_button(D, kRadioEGLineal);
    if (kind == kRadioEGLineal) p.TIPEG = "LINE";
    if (kind == kRadioEGNoLineal) p.TIPEG = "NOLI";
  }
  // GD and GFA are stored whatever the type is. For a type other than "NOLI" rellena has cleared
  // both boxes, so the next store writes "NO  " to them.
  p.GD = platform::field_checked(D, kCasillaGD) ? "SI  " : "NO  ";
  // A box ticked while GFA was "NO  " finds the FEST button clear, so GFA becomes "MRG " and the
  // refill sets that button.
  if (!platform::field_checked(D, kCasillaGFA))
    p.GFA = "NO  ";
  else
    p.GFA = platform::field_checked(D, kRadioFEST) ? "FEST" : "MRG ";
  p.NINC = platform::field_integer(D, kCampoNINC);
  p.NEC = platform::field_integer(D, kCampoNEC);
  p.FACM = lee_real(D, kCampoFACM, p.FACM, kFormatoFACM);
  p.TOLC = lee_real(D, kCampoTOLC, p.TOLC, kFormatoTOLC);
}

}  // namespace

void dia_TiposAnalisis() {
  platform::enable_message_kind(platform::kFieldChange);
  if (!platform::load_dialog(D)) return;
  rellena();
  const platform::WindowMetrics m = platform::window_metrics(platform::kMainWindow);
  platform::show_dialog_modeless(D, std::make_pair(m.outer_x + 10, m.outer_y + 45));
  platform::set_field_focus(D, platform::kDialogCloseBox);
  int kind = 0;
  platform::REGMENSAJE msg;
  while (MensajeDialogo(kind, msg)) {
    if (kind == platform::kPushButton && msg.value3 == D) {
      if (msg.value1 == kBotonAceptarTipos) {
        guarda();
        break;
      }
      // Leaves without a last guarda, so text typed since the last click is dropped. Settings
      // already stored by earlier clicks stay changed; there is no copy to restore.
      if (msg.value1 == platform::kDialogCloseBox) break;
    } else if (kind == platform::kFieldChange && msg.value3 == D && msg.value1 == msg.value2) {
      // A check box or radio button: stored at once, and the fields follow.
      guarda();
      rellena();
    }
  }
  platform::unload_dialog(D);
}

}  // namespace dialogs
