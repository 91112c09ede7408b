// The drawing primitives of the function (graph) windows: viewport and
// world window of the current graph, point markers, polylines with line
// types, filled polygons and bars, and bitmap texts placed by their box in
// world units.  They draw with OpenGL into the window made current (every
// window's context shares one group of display lists; platform/gl_context.hpp).
//
// Colours are numbers of the colour table (core/colors.hpp).  Line types:
// 1 solid, 2 0xF0F0, 3 0xEBAE, 4 0xCCCC (another one solid).  Font faces:
// 1 "Roman", 2 "Courier", 3 "Arial", 4 "Times New Roman".  Alignments of a
// text: horizontal 0 or 1 starts at x, 2 centred, 3 ends at x; vertical 1
// the box below y, 2 its bottom 4/5 of its height below, 3 centred, 4 1/5
// below, another its bottom at y.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace view3d {

// The state of the primitives: the viewport (pixels), the world window and
// the current font.
struct EstadoPrimitivasF {
  std::array<float, 4> Viewport{};  // x0, x1, y0, y1
  std::array<float, 4> Ventana{};   // xmin, xmax, ymin, ymax
  unsigned Base = 0;                // first of the 224 glyph lists of the last font (0: none yet)
  int Cara = 3;                     // face 1..4
  std::string NombreCara = "Arial";
  int ColorTexto = 1;
  int AlineacionH = 1, AlineacionV = 1;
  int Alto = 0, Ancho = 0;          // character height and width, pixels
  float Relacion = 0.0f;            // width ratio
  int Escape = 0;                   // tenths of a degree
};
inline EstadoPrimitivasF PRIMITIVAS_F;

// Keeps the viewport and sets it (x0, y0, x1 - x0, y1 - y0), truncated.
void VtF_viewport(float x0, float x1, float y0, float y1);
// Keeps the world window; projection = orthographic (xmin, xmax, ymin,
// ymax, -1, 1), the model-view matrix current again.
void VtF_ortho(float xmin, float xmax, float ymin, float ymax);
// A marker of half-size size / 2 at (x, y): 0 nothing, 1 a point, 2 a
// cross, 3 and 5 a square outline, 4 and 6 a filled square; another gives
// the notice "* ATENCION * Tipo de punto NN no definido".
void VtF_marcador(int symbol, int colour, float size, float x, float y);
// An open polyline of a line type and width.
void VtF_polilinea(int type, int colour, std::span<const float> xs, std::span<const float> ys, float width);
// A filled polygon, and the rectangle of its first and third vertices (a
// bar is given by its four corners in order); a fill style other than 1
// fills with the polygon stipple.
void VtF_poligono(int fill, int colour, std::span<const float> xs, std::span<const float> ys);
// The current font: face, text colour, alignments, angle (degrees), height
// relative to the viewport's and width ratio.  An unknown face gives the
// notice "Fuente de texto no definido (NNNN)" and keeps the previous one.
void vtF_creaFuente(int face, int colour, int horizontal, int vertical, float angle, float size, float ratio);
// The box of a text of n characters anchored at (x, y), world units: its
// corners counter-clockwise from the lower left, turned with the text about
// its point by the font's angle.
struct CajaTextoF {
  std::array<float, 4> x{}, y{};
};
CajaTextoF VtF_cajaTexto(float x, float y, int n);
// A text at (x, y) with the current font, placed by its box.
void VtF_texto(float x, float y, std::string_view text);

// The frame of function window win, drawn between VtF_inicioMarco (its
// drawing target current) and VtF_finMarco.  Where pictures are made on
// request (platform::pictures_on_request) the primitives of the frame are
// kept, each with the viewport, projection, colour and line width it was
// given, and drawn when the window's picture is next asked for; else the
// frame goes into the window's raster at its end (platform::gl_flush).
// Drawing in one colour, with no blending, leaves each pixel to the last
// primitive over it: a kept primitive that a later one repeats exactly is
// dropped, so that the axes and labels a plot draws again at every
// iteration are drawn once.  A primitive drawn outside a frame first makes
// what the window keeps.
void VtF_inicioMarco(int win);
void VtF_finMarco(int win);
// The primitives window win keeps (0 when it keeps none).
std::size_t VtF_primitivasGuardadas(int win);

}  // namespace view3d
