// The text windows of the model view: every open editor window shows its
// file again after a command.
#include "core/editor_windows.hpp"
#include "core/state.hpp"
#include "platform/toolkit.hpp"
#include "view3d/model_view.hpp"

namespace view3d {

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

}  // namespace view3d
