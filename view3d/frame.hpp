// The frame of a model window and its interaction: the view transform
// (azimuth, tilt, translation, scales of VISTA), the saved views, the view
// angles derived from the camera, and the model windows' drawing targets.
#pragma once

#include <array>
#include <vector>
#include <string_view>

namespace view3d {

// Pops and pushes the model-view stack, then translates by (tx, ty, tz),
// scales by (sx, sy, sz), turns by the azimuth about z and by the tilt
// about the turned x axis, and moves the viewed point to the origin.
void VtM_transformacion();
// Azimuth, tilt, distance and scale from the camera: azimuth = -a 57.29..
// - 90, tilt = -polar 57.29.., translation (0, 0, -r), scales 1.
void VtM_vistaCoger();
// "GuardarVista", "RecuperarVista", "GuardarVistaInicial",
// "RecuperarVistaInicial": copies of azimuth, tilt, translation and scales.
void VtM_vistas(std::string_view word);
// Spherical form (r, azimuth, polar angle; radians) of a vector.
std::array<double, 3> VtM_cartesianasEsfericas(const std::array<double, 3>& v);

// Makes model window `handle` the drawing target with its own model area;
// 0, or 1 when it cannot be drawn (no such window, no OpenGL).
int SeleccionaVentanaModelo(int handle);
// The model window drawn last, or the first one; -1 when none is open.
int VentanaModeloActual();
// Keeps the model area (and its margins) of model window `handle`.
void guarda_area_ventana(int handle);
// The handles of the open model windows.
std::vector<int> VentanasModelo();

}  // namespace view3d
