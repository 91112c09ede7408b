// The layers and glyphs of the model view: the overlays and the lists of
// the numbers and labels (overlays.cpp, labels.cpp), and those that its
// further parts draw in full (loads, result diagrams, member solids, point
// and support glyphs, axes and faces); the node and element selection
// (selection.hpp) comes with them.
//
// What stands here is the least the frame needs: points are points of two
// pixels in their colour, bars are segments (the graduated-colour diagram
// colours each by its end values).
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "view3d/primitives.hpp"
#include "view3d/selection.hpp"

namespace view3d {

// Overlays and layer lists of a frame.
void RotuloModelo();
void RepCargas();
void MNUMPU(std::string_view sets, std::string_view what);
void MNUMEL(std::string_view sets, std::string_view what);
void RepDiagramas(std::string_view mode);
void MallaPuntos();
void TextoVentanaModelo();
// The information lines of the model window for the kind shown; STATUS 1
// when the constraint service fails.
void TextoInfoModel(std::string_view tipo);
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

}  // namespace view3d
