// The drawing and the mouse and keyboard handling of the 3-D model view, as
// the program shell calls them: redraws, the frame of a model window, the
// handlers of keys, buttons and moves, picking, area selection, zoom window,
// the selection tables and the text windows.
#pragma once

#include <string_view>

#include "platform/toolkit.hpp"

namespace view3d {

// Rebuilds the drawing model and draws every model window (busy cursor
// meanwhile); nothing without a loaded model or while the model windows
// are closed.
void RefrescarModelo();
// Rebuilds the drawing model (CreaModeloGrafico), the first time for a new
// model with its initial drawing state and view.
void PreprocesoModelo();
// Draws every model window from the drawing model already prepared.
void DibujoModelo();
// Recomputes the drawing area of model window n (1-based) from its client size.
void DimVentanaModelo(int n);
// Initial drawing state of a new model.
void IniDibujoModelo();
// Renders one frame of the model view with the current view transform:
// clear mode (1 front buffer inside the scissor box, 2 current buffer,
// other nothing), display list (> 0 that list, < 0 the model's lists, 0
// the list drawn last by number), finish 1 ends the frame.
void VtM_pintar(int clear_mode = 1, int list = -1, int finish = 1);

// Handlers of a key, a mouse button (kind 4 pressed, 5 released) and a mouse move.
void VtM_teclado(const platform::REGMENSAJE& msg);
void VtM_botonRaton(int kind, const platform::REGMENSAJE& msg);
void VtM_movRaton(const platform::REGMENSAJE& msg);

// Zooms to the rectangle dragged while the window-zoom mode is on.
void ZoomVentana(const platform::REGMENSAJE& msg);
// Selects the nodes and elements inside the area dragged with the mouse.
void SeleccionArea(const platform::REGMENSAJE& msg);
// Picks ("Seleccionar") or only highlights ("Mostrar") what is under the pointer.
void SeleccionarRaton(std::string_view mode, const platform::REGMENSAJE& msg);

// The model capacities (model_input's CAPMODELO) from the four capacity
// settings: B the larger bar capacity, materials and properties min(B, 1000),
// 99 load states, 1000 design variables, 5000 design-list entries, the
// product threshold 60000.
void LimSeleccion();

// Appends a text and CR LF to the messages text window while its echo is on.
void EscLineaVentanaTexto(std::string_view text);
// Makes every open editor window reload its file.
void RefrescoVentanasTexto();

// The window pixel (x right, y up from the lower left of the client area)
// where model window `handle` shows the model point (x, y, z) under the
// projection and transform of its last frame; false when it cannot tell.
bool ProyectaPunto(int handle, double x, double y, double z, double& px, double& py);

}  // namespace view3d
