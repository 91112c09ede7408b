// The redraw of every view after a step of a design.
#include <string>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/problem_control.hpp"
#include "view3d/model_view.hpp"
#include "view3d/view_state.hpp"

namespace view3d {

void RepMF() {
  const std::string& id = input::ParamsCP.IDPU;
  auto starts = [&id](std::string_view prefix) { return id.compare(0, prefix.size(), prefix) == 0; };
  if (starts("TOEF")) {
    // The general model: what the view shows stays.
  } else if (starts("CIM") || starts("VA")) {
    // The built-in problems draw their geometry.
    TIPO_RESUL.Tipo = "GEOM";
  } else if (starts("INIC")) {
    return;
  } else {
    if (core::FICHSES.IFERR > 0) {
      core::write_list(core::FICHSES.IFERR, {"**ERROR**"});
      core::write_list(core::FICHSES.IFERR, {"Identificativo ", core::padded(id, 4), " no valido"});
    }
    core::ErrorIrrecuperable("RepMF");
    return;
  }
  RefrescarModelo();
  if (core::STATUS == 0) core::call_hook(HOOKS.DibFunciones);
  if (core::STATUS == 0) RefrescoVentanasTexto();
}

}  // namespace view3d
