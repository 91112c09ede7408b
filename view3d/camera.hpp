// The camera of the model view: one accessor per item of the camera record
// (view_state.hpp, CAMARA), each with a mode word: "PONER" stores the
// caller's values, "COGER" gives back the stored ones.  The words are
// compared blank-padded; VTM_ANGULO and VTM_ZOOM compare only their first
// five characters.  Another word writes "** ERROR ** Modo <word> no valido"
// to the errors file and ends in the fatal-error report with the accessor's
// name.
#pragma once

#include <string_view>

namespace view3d {

// Eye.
void VTM_CAMARA(std::string_view mode, double& x, double& y, double& z);
// Viewed point.
void VTM_MOTIVO(std::string_view mode, double& x, double& y, double& z);
// Up vector, stored divided by its length; a zero vector is an error
// ("** ERROR ** Vector vertical nulo (...) no valido", report "VTM_UP").
void VTM_UP(std::string_view mode, double& x, double& y, double& z);
// View angle.
void VTM_ANGULO(std::string_view mode, double& a);
// Zoom (> 0): z <= 0 is refused with the counted notice "Zoom no valido (z)".
void VTM_ZOOM(std::string_view mode, double& z);
// Framing offsets.
void VTM_ENCUADRE(std::string_view mode, double& fx, double& fy);
// Picture rectangle; storing it recomputes the derived scales:
// sx = zoom/(x2 - x1), ox = fx + x1/zoom; sy = zoom/(y2 - y1), oy = fy + y1/zoom.
void PLANO_CUADRO(std::string_view mode, float& x1, float& x2, float& y1, float& y2);
// View mode word.
void VtM_modo(std::string_view mode, int& m);

}  // namespace view3d
