// The model layer of a frame: the projection of the model window, the
// automatic and named views, the OpenGL state compiled into the model list
// (blending, shading, depth test, lighting), and the drawing of the drawing
// model into that list.
//
// Named views: "VistaXY", "VistaXYN", "VistaXZ", "VistaXZN", "VistaYZ",
// "VistaYZN", "VistaXYZ1" .. "VistaXYZ4"; "Vista???" none.  TamPixel (the
// world length of one pixel at the viewed point) is left in PROYECCION.
#pragma once

#include <string_view>

namespace view3d {

inline constexpr unsigned kListaModelo = 2302;
inline constexpr unsigned kListaEjes = 2303;
inline constexpr unsigned kListaNumerosNudos = 2304;
inline constexpr unsigned kListaNumerosLineas = 2305;
inline constexpr unsigned kListaNumerosPoligonos = 2306;
inline constexpr unsigned kListaEtiquetasNudos = 2307;
inline constexpr unsigned kListaEtiquetasLineas = 2308;
inline constexpr unsigned kListaEtiquetasPoligonos = 2309;
inline constexpr unsigned kListaMalla = 2310;
inline constexpr unsigned kListaCargas = 2311;
inline constexpr unsigned kListaDiagramas = 2312;

// Projection and list 2302 of the current model window.
void VISTASMODEL();
// The viewport and projection of the model area (VISTASMODEL sets them
// before it compiles the model list).
void ProyeccionModelo();
// Target, camera, zoom and up vector of the named or the automatic view.
void VistaAutomatica();
// "Activar": blending function, transparency, shading, depth test and
// lighting; "Desactivar": transparency and depth test off; another word
// does nothing.
void EstadoGL(std::string_view modo);
// Lighting and light 0 on (non-zero) or off.
void IluminacionGL(int flag);
// Draws the drawing model into the current display list.
void mDiModel();

// The automatic view's extents of a box (sizes dx, dy, dz and its
// spanning rule), for the tests: the named view and up axis it would set
// and E1, E2.
struct EleccionVista {
  std::string_view vista, eje;
  double E1 = 0, E2 = 0;
};
EleccionVista eleccion_vista(double dx, double dy, double dz, const double mins[3], const double maxs[3]);

}  // namespace view3d
