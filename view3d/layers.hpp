// The layers of a model-view frame: the overlays and the lists of the
// numbers and labels (overlays.cpp, labels.cpp), the loads (loads.hpp), the
// result diagrams and nodal forces (diagrams.hpp); the member solids, point
// and support glyphs, axes and faces (members.hpp) and the node and element
// selection (selection.hpp) come with them.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "view3d/members.hpp"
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

}  // namespace view3d
