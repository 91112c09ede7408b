// The layers and glyphs of the model view that its further parts draw in
// full (the emblem and information texts, node and element numbers and
// labels, the point grid, loads, result diagrams, member solids, point and
// support glyphs, axes and faces) and the node and element selection.
//
// The member solids, point and support glyphs, axes and faces are in
// members.hpp, the loads in loads.hpp, the diagrams and nodal forces in
// diagrams.hpp.  What stands here is the least the frame needs of the
// rest: the selection holds every node and element as drawn and none as
// selected or shown.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "view3d/members.hpp"
#include "view3d/primitives.hpp"

namespace view3d {

// Overlays and layer lists of a frame.
void RotuloModelo();
void RepCargas();
void MNUMPU(std::string_view sets, std::string_view what);
void MNUMEL(std::string_view sets, std::string_view what);
void RepDiagramas(std::string_view mode);
void MallaPuntos();
void TextoVentanaModelo();
// Text styles of the labels (the attributes' initial state).
void IniAtributosDibujo();


// Node n / element e against the selection: "Dibujo" drawn, "Seleccion"
// selected, "Mostrado" the one under the pointer.
bool NudoSeleccionado(int n, std::string_view mode);
bool ElemSeleccionado(int e, std::string_view mode);
// Selection updates; "Sel0" empties it.
void actSelecNudos(std::string_view mode);
void actSelecElems(std::string_view mode);

}  // namespace view3d
