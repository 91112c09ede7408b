// The drawing and the mouse and keyboard handling of the 3-D model view, as
// the program shell calls them: redraws, the frame of a model window, the
// handlers of keys, buttons and moves, picking, area selection, zoom window,
// the selection tables and the text windows.
#pragma once

#include <span>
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
// Draws model window h again (it was exposed): from the layer lists of its
// last frame when they hold it at its size, else as DibujoModelo.
void RepintaModelo(int h);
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

// While one lives, a frame counts as being drawn: a redraw asked for
// meanwhile (through the message pump) waits until the last one goes.
class PasadaDibujo {
 public:
  PasadaDibujo();
  ~PasadaDibujo();
  PasadaDibujo(const PasadaDibujo&) = delete;
  PasadaDibujo& operator=(const PasadaDibujo&) = delete;
};
// A frame or a pick is being drawn.
bool DibujoEnCurso();

// Picking, area selection and the zoom window (picking.cpp): message kind
// 4 (a button pressed) and the message record of the pointer.
//
// Zooms the model window to the rectangle dragged from the pointer.
void ZoomVentana(int type, const platform::REGMENSAJE& msg);
// Selects the nodes and elements inside the area dragged from the pointer
// (a left-to-right drag keeps only the elements whose ends are both in).
void SeleccionArea(int type, const platform::REGMENSAJE& msg);
// "Seleccionar" selects the node or element shown under the pointer (kind
// 1 node, 2 element, and its number out); any other mode picks what is
// under the pointer, shows it and describes it in the status bar (number
// out: the first picked).
void SeleccionarRaton(std::string_view mode, const platform::REGMENSAJE& msg, int& kind, int& number);
// Picks in a w x h region (4 x 4 when either is 0) centred on window pixel
// (x, y) (y up from the bottom) of the current model window: kind "NUDO"
// nodes, "ELEM" elements, "NUEL" both (a node wins), "TODO" every hit in
// order.  Names: elements by number, nodes by B + number (B the element
// capacity).  result gets the names (0 after the last), hits the count of
// hit records.
void SeleccionGL(int w, int h, int x, int y, std::string_view kind, std::span<int> result, int& hits);
// The description of a node ("N: ...") or an element ("E: ...") in a
// part of the status bar.
void TextoInfoNudo(int node, int part);
void TextoInfoElem(int element, int part);

// The model capacities (model_input's CAPMODELO) from the four capacity
// settings: B the larger bar capacity, materials and properties min(B, 1000),
// 99 load states, 1000 design variables, 5000 design-list entries, the
// product threshold 60000.
void LimSeleccion();

// Appends a text and CR LF to the messages text window while its echo is on.
void EscLineaVentanaTexto(std::string_view text);
// Makes every open editor window reload its file.
void RefrescoVentanasTexto();
// Brings every view up to date after a step of a design: the model view
// (its kind by the problem identifier), the function windows and the text
// windows.  An unknown identifier is fatal.
void RepMF();

// The window pixel (x right, y up from the lower left of the client area)
// where model window `handle` shows the model point (x, y, z) under the
// projection and transform of its last frame; false when it cannot tell.
bool ProyectaPunto(int handle, double x, double y, double z, double& px, double& py);

}  // namespace view3d
