// The progress strip, the question box, the text box and the information
// boxes.
#include "dialogs/boxes/boxes.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "platform/message_box.hpp"
#include "platform/toolkit.hpp"

namespace boxes {

namespace {

// Shows messages, questions and progress for computations that run outside any dialog loop of
// their own. The boxes are driven by repeated calls: a mode word, or the iteration number for the
// progress strip, says whether to load, update or unload. Lines pass through LineasMensaje, which
// cuts and joins them. The text box and the strip have fixed dialog numbers, while the information
// box picks one of three and remembers it in dialogo_inf between calls. Callers learn of a wrong
// mode, or of the user's wish to stop, through core::STATUS.
constexpr std::size_t kLineaMaxima = 80;
constexpr std::size_t kPreguntaMaxima = 300;
constexpr int kAltoTexto = 56;
constexpr int kYInformacion = 1000;  // below the main window's reference point
constexpr std::string_view kVortane = "Vortane";

// The dialog that the information box's "ABRIR" loaded; 0 none.
int dialogo_inf = 0;

// Mode words go through this one comparison, so the boxes agree on what counts as the same word.
bool is(std::string_view mode, std::string_view word) { return core::same_text(mode, word); }

// The main window's client area on the screen: the reference point and the
// size of the window layout.
platform::WindowMetrics principal() { return platform::window_metrics(platform::kMainWindow); }

// Reports the unknown mode and returns normally, so the caller has to look at STATUS. The flag
// chooses the notice call: AVISOS_C takes an array of lines with their length and count, which is
// why the text is padded to 80 there, while AVISOS_T takes the plain text.
void modo_incorrecto(std::string_view mode, std::string_view routine, bool counted) {
  const std::string text = "** ERROR ** Modo incorrecto (" + std::string(core::trimmed(mode)) + ") en " +
                           std::string(routine);
  if (counted) {
    const std::array<std::string, 1> line{core::padded(text, kLineaMaxima)};
    core::AVISOS_C("ATENCION", line, static_cast<int>(kLineaMaxima), 1);
  } else {
    core::AVISOS_T("ATENCION", text);
  }
  core::STATUS = 1;
}

// The text box on screen: its lines and title.
void muestra_texto(std::string_view title, std::span<const std::string> lines, int width, int count) {
  // Works on a dialog that is already loaded; the "ABRIR" mode of DiaTexto must have come first.
  platform::set_field_text(kDialogoTexto, kCampoTexto, LineasMensaje(lines, width, count));
  platform::set_dialog_title(kDialogoTexto, title);
}

// Waits in the text box for "Seguir" or "Cerrar" (or its close box).
void espera_texto() {
  for (;;) {
    int kind = 0;
    platform::REGMENSAJE msg;
    platform::wait_message(kind, msg);
    // Buttons of other dialogs also arrive here and are dropped, so they cannot end the wait.
    if (kind == platform::kPushButton && msg.value3 == kDialogoTexto) {
      if (msg.value1 == kBotonSeguir) return;
      if (msg.value1 == kBotonCerrar || msg.value1 == platform::kDialogCloseBox) {
        platform::unload_dialog(kDialogoTexto);
        // STATUS is the one sign that tells the caller "Cerrar" from "Seguir", as both simply
        // return. After "Cerrar" the dialog is already unloaded.
        core::STATUS = 1;
        return;
      }
    } else if (kind == platform::kExpose) {
      // This loop takes the messages while it waits, so repaints have to be handed on from here or
      // the main window would stay undrawn.
      core::call_hook(core::HOOKS.RepintaVentana, msg, kind);
    }
  }
}

}  // namespace

std::string LineasMensaje(std::span<const std::string> lines, int width, int count) {
  // Negative widths and counts become 0 before the conversion to an unsigned type, where they
  // would turn into huge numbers. A width of 100 gives 80, and a count above the number of lines
  // stops at the last line.
  const std::size_t w = std::min(static_cast<std::size_t>(std::max(width, 0)), kLineaMaxima);
  const std::size_t n = std::min(static_cast<std::size_t>(std::max(count, 0)), lines.size());
  std::string out;
  for (std::size_t k = 0; k < n; ++k) {
    if (k > 0) out += "\r\n";
    out += std::string_view(lines[k]).substr(0, std::min(w, lines[k].size()));
  }
  return out;
}

// One run is a call with 0, then calls from 1 to n, then one with a number above n to remove the
// strip.
void dia_ProgresoIter(int i, int n, float a, float b, std::string_view label) {
  if (i < 0) return;
  if (i == 0) {
    if (!platform::load_dialog(kDialogoProgreso)) return;
    // A blank label leaves the text that the dialog already has.
    if (!core::trimmed(label).empty()) platform::set_field_text(kDialogoProgreso, kEtiquetaProgreso, label);
    const platform::WindowMetrics m = principal();
    // The position is scaled from a 1280 x 800 layout and truncated. A client area of 1920 x 1080
    // gives x = 1101 and y = 1001.
    const int x = static_cast<int>(static_cast<double>(m.client_width) * 734.375 / 1280.0);
    const int y = static_cast<int>(static_cast<double>(m.client_height) * 741.84 / 800.0);
    platform::set_field_focus(kDialogoProgreso, 0);
    platform::show_dialog_modeless(kDialogoProgreso, std::make_pair(x, y));
    return;
  }
  if (i > n) {
    platform::unload_dialog(kDialogoProgreso);
    return;
  }
  platform::set_field_text(kDialogoProgreso, kCampoIteracion, std::to_string(i));
  platform::set_field_text(kDialogoProgreso, kCampoUltimaIteracion, std::to_string(n));
  platform::set_field_text(kDialogoProgreso, kCampoValor1, core::fmt("(EN12.3)", {a}));
  platform::set_field_text(kDialogoProgreso, kCampoValor2, core::fmt("(EN12.3)", {b}));
  // n is at least 1 here, because 0 < i <= n, so the division is defined. Multiplying first keeps
  // the thousandths: step 3 of 8 gives 375, where i / n alone would give 0.
  platform::set_field_value(kDialogoProgreso, kBarraProgreso, 1000 * i / n);
}

void dia_MensajeLineas(std::span<const std::string> lines, int width, int count, bool& answer) {
  std::string text = LineasMensaje(lines, width, count);
  // The limit applies to the joined text, line breaks included. Four full lines of 80 make 326
  // characters, so the last one keeps 54.
  if (text.size() > kPreguntaMaxima) text.resize(kPreguntaMaxima);
  answer = platform::question_box(kVortane, text, platform::BoxIcon::Exclamation, 1);
}

void DiaTexto(std::string_view mode, std::string_view title, std::span<const std::string> lines, int width,
              int count) {
  if (is(mode, "ABRIR")) {
    // Loads without showing; the title and lines of this call are not used.
    platform::load_dialog(kDialogoTexto);
  } else if (is(mode, "SEGUIR")) {
    muestra_texto(title, lines, width, count);
    platform::set_dialog_size(kDialogoTexto, -1, kAltoTexto);
    platform::set_field_focus(kDialogoTexto, 0);
    platform::show_dialog_modeless(kDialogoTexto, std::nullopt);
    platform::set_field_focus(kDialogoTexto, kBotonSeguir);
  } else if (is(mode, "ESPERAR")) {
    muestra_texto(title, lines, width, count);
    platform::set_field_focus(kDialogoTexto, 0);
    platform::show_dialog_modeless(kDialogoTexto, std::nullopt);
    platform::set_field_focus(kDialogoTexto, kBotonSeguir);
    // Returns after the user's answer. After "Seguir" the box is still loaded and needs a later
    // "CERRAR".
    espera_texto();
  } else if (is(mode, "CERRAR")) {
    platform::unload_dialog(kDialogoTexto);
  } else {
    modo_incorrecto(mode, "DiaTexto", true);
  }
}

void dia_Inf(std::string_view mode, std::string_view title, std::span<const std::string> lines, int width,
             int count) {
  if (is(mode, "ABRIR")) {
    const int w = std::min(width, static_cast<int>(kLineaMaxima));
    // Widths 25, 26, 50 and 51 give the narrow, medium, medium and wide dialogs. Only one number
    // is remembered, so close a box before opening another.
    dialogo_inf = w < 26 ? kDialogoInfEstrecho : w < 51 ? kDialogoInfMedio : kDialogoInfAncho;
    if (!platform::load_dialog(dialogo_inf)) return;
    platform::set_dialog_title(dialogo_inf, title);
    platform::set_field_bitmap(dialogo_inf, kCampoInfImagen, kMapaInformacion);
    platform::set_field_focus(dialogo_inf, 2);
    platform::show_dialog_modeless(dialogo_inf, std::make_pair(-1, principal().client_y + kYInformacion));
  } else if (is(mode, "ESCRI")) {
    // With no dialog remembered there is nowhere to write, and the call is ignored without an
    // error.
    if (dialogo_inf == 0) return;
    platform::set_field_text(dialogo_inf, kCampoInfTexto, LineasMensaje(lines, width, count));
  } else if (is(mode, "CERRAR")) {
    if (dialogo_inf != 0) platform::unload_dialog(dialogo_inf);
    dialogo_inf = 0;
  } else {
    modo_incorrecto(mode, "dia_Inf", false);
  }
}

void dia_InfPausa(std::string_view mode, std::string_view title, std::string_view text, float t) {
  constexpr std::size_t kAncho = 78;
  const std::array<std::string, 1> line{std::string(text.substr(0, std::min(kAncho, text.size())))};
  dia_Inf("ABRIR", title, line, static_cast<int>(kAncho), 1);
  if (is(mode, "ABRIR")) dia_Inf("ESCRI", title, line, static_cast<int>(kAncho), 1);
  // The pause follows in every mode, and the box stays loaded afterwards; dia_Inf with "CERRAR"
  // takes it down.
  core::PAUSA(5.0f * t);
}

void dia_InfVortane(std::string_view mode, std::string_view text) {
  constexpr int kAncho = 50;
  // Cut and then padded to exactly 50 characters, the width that makes dia_Inf choose the medium
  // dialog.
  const std::array<std::string, 1> line{core::padded(text.substr(0, std::min<std::size_t>(kAncho, text.size())), kAncho)};
  if (is(mode, "ABRIR")) {
    dia_Inf("ABRIR", kVortane, line, kAncho, 1);
  } else if (is(mode, "ESCRI")) {
    dia_Inf("ESCRI", kVortane, line, kAncho, 1);
    core::PAUSA(core::ESTADO.Pausa);
  } else if (is(mode, "BORRAR")) {
    const std::array<std::string, 1> blank{std::string(kAncho, ' ')};
    dia_Inf("ESCRI", kVortane, blank, kAncho, 1);
  } else if (is(mode, "CERRAR")) {
    dia_Inf("CERRAR", kVortane, line, kAncho, 1);
  }
}

// Clears the remembered number without unloading anything.
void reset_boxes() { dialogo_inf = 0; }

}  // namespace boxes
