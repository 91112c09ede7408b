// The drawing and the mouse and keyboard handling of the 3-D model view, as
// the program shell calls them: redraws, the frame of a model window, the
// handlers of keys, buttons and moves, picking, area selection, zoom window,
// the selection tables and the text windows.
#pragma once

#include <string_view>

#include "platform/toolkit.hpp"

namespace view3d {

// Rebuilds the drawing model and draws every model window (busy cursor meanwhile).
void RefrescarModelo();
// Draws every model window from the drawing model already prepared.
void DibujoModelo();
// Recomputes the drawing area of model window n (1-based) from its client size.
void DimVentanaModelo(int n);
// Renders one frame of the model view with the current view transform:
// clear mode (1 front buffer, 2 current buffer), display list (< 0 the
// model's lists), finish 1 ends the frame.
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

// Sizes the selection tables from the model-size limits.
void LimSeleccion();

// Appends a text and CR LF to the messages text window while its echo is on.
void EscLineaVentanaTexto(std::string_view text);
// Makes every open editor window reload its file.
void RefrescoVentanasTexto();

}  // namespace view3d
