// The layers and glyphs of the model view that its further parts draw in
// full (the emblem and information texts, node and element numbers and
// labels, the point grid, loads, result diagrams, member solids, point and
// support glyphs, axes and faces) and the node and element selection.
//
// What stands here is the least the frame needs: points are points of two
// pixels in their colour, bars are segments (the graduated-colour diagram
// colours each by its end values), and the selection holds every node and
// element as drawn and none as selected or shown.
#pragma once

#include <array>
#include <span>
#include <string_view>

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

// Glyph of point k (node n) at (x, y, z) by its kind code, colour and size.
void SimbolosPuntos(int node, int kind, int colour, float size, float x, float y, float z);
// Solid of member e between two points; true when it was drawn as a solid.
bool RepElems3D(int element, const Vertice& p1, const Vertice& p2, int kind, float size,
                const std::array<int, 2>& colours, const std::array<float, 2>& values);
// Local axes of element e (while the element-axes switch is on).
void EjesElementos(int element);
// Global axes of the model ("Modelo") into list 2303.
void EjesGlifo(std::string_view what);
// Face groups of the built-in drawings.
void RepCarasPoligonos(int points, int faces, int vertices, std::span<const float> CPUN,
                       std::span<const int> table, std::span<const int> colours);

// Node n / element e against the selection: "Dibujo" drawn, "Seleccion"
// selected, "Mostrado" the one under the pointer.
bool NudoSeleccionado(int n, std::string_view mode);
bool ElemSeleccionado(int e, std::string_view mode);
// Selection updates; "Sel0" empties it.
void actSelecNudos(std::string_view mode);
void actSelecElems(std::string_view mode);

}  // namespace view3d
