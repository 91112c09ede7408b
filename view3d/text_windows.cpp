// The text windows of the model view: every open editor window shows its
// file again after a command, and the notices are appended to the messages
// window.
#include <string>

#include "core/editor_windows.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "platform/editor.hpp"
#include "platform/toolkit.hpp"
#include "view3d/model_view.hpp"
#include "view3d/view_state.hpp"

namespace view3d {

namespace {

constexpr std::size_t kCopiaMensajes = 20000;  // characters of the messages window kept in TEXTOS_MODELO
constexpr int kFuenteMensajes = 4, kTamanoMensajes = 8;

// Each line of a text (lines parted by CR LF or LF) without its trailing
// blanks, each ended by CR LF.
std::string lineas(std::string_view text) {
  std::string out;
  std::size_t pos = 0;
  do {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out += core::trimmed(line);
    out += "\r\n";
    pos = end + 1;
  } while (pos < text.size());
  return out;
}

}  // namespace

void RefrescoVentanasTexto() {
  const core::EdicionVentanas& e = core::VENTANAS_EDICION;
  const bool editors = e.NumVentanasEdicion > 0;
  if (!editors && core::ESTADO.VentanaMensajesAbierta == 0) return;
  const int previous = platform::current_window();
  for (const int h : e.VentanasEdicion) {
    if (h <= 0 || !platform::window_exists(h)) continue;
    platform::select_window(h);
    if (editors) core::call_hook(core::HOOKS.EditarArchivo, "Refresco", h);
  }
  if (previous == platform::kMainWindow || platform::window_exists(previous)) platform::select_window(previous);
}

void EscLineaVentanaTexto(std::string_view text) {
  if (core::ESTADO.EcoVentanaMensajes == 0 || !HOOKS.VentanaAvisos) return;
  const int h = HOOKS.VentanaAvisos();
  if (h < 0 || !platform::window_exists(h)) return;
  core::ESTADO.VentanaMensajesAbierta = 1;
  const int previous = platform::current_window();
  platform::select_window(h);
  const std::string added = lineas(text);
  // A window without its editor gets one, and its first line replaces
  // whatever text the editor starts with.
  if (!platform::editor_exists(h)) {
    platform::editor_open(h, "", 0, "", kFuenteMensajes, kTamanoMensajes);
    platform::editor_set_text(h, added);
  } else {
    platform::editor_insert(h, platform::editor_length(h) + 1, added);
  }
  const std::string all = platform::editor_text(h);
  TEXTOS_MODELO.Mensajes = all.size() > kCopiaMensajes ? all.substr(all.size() - kCopiaMensajes) : all;
  if (previous == platform::kMainWindow || platform::window_exists(previous)) platform::select_window(previous);
}

}  // namespace view3d
