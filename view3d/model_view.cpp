// Stand-ins of the model view's drawing and interaction until the model view
// is built: each does nothing yet (no model can be drawn so far).
#include "view3d/model_view.hpp"

namespace view3d {

// Will rebuild the drawing model (PreprocesoModelo) and draw every model window.
void RefrescarModelo() {}

// Will clear and draw each model window from the drawing model, layer by layer.
void DibujoModelo() {}

// Will measure model window n and set its drawing area [g, W - g] x [g, H - g].
void DimVentanaModelo(int /*n*/) {}

// Will apply the view transform, call the display lists and end the frame.
void VtM_pintar(int /*clear_mode*/, int /*list*/, int /*finish*/) {}

// Will rotate, pan or zoom by the cursor keys; Escape cancels the selection.
void VtM_teclado(const platform::REGMENSAJE& /*msg*/) {}

// Will keep the pressed buttons and their reference positions.
void VtM_botonRaton(int /*kind*/, const platform::REGMENSAJE& /*msg*/) {}

// Will turn a drag into rotation, pan or zoom by the button's mode.
void VtM_movRaton(const platform::REGMENSAJE& /*msg*/) {}

// Will zoom the view to the dragged rectangle.
void ZoomVentana(const platform::REGMENSAJE& /*msg*/) {}

// Will select the nodes and elements inside the dragged rectangle or ellipse.
void SeleccionArea(const platform::REGMENSAJE& /*msg*/) {}

// Will pick or highlight the node or element under the pointer.
void SeleccionarRaton(std::string_view /*mode*/, const platform::REGMENSAJE& /*msg*/) {}

// Will size the node and element selection tables from the model size.
void LimSeleccion() {}

// Will append the text to the messages window, opening it the first time.
void EscLineaVentanaTexto(std::string_view /*text*/) {}

}  // namespace view3d
