// The drawing primitives of the model windows: viewport and 2-D overlay
// window, fonts, texts in 2-D and 3-D, points, segments with line types,
// filled polygons with vertex colours and outlines, polygons split into the
// bands of the colour range, iso-lines over the plane elements, and the
// angles of a glyph along a segment.
//
// Colours are numbers of the colour table (core/colors.hpp).  Polygons are
// filled by the drawing modes of the interaction state: "Sólido" fills the
// front faces; "Lineal" and "Alámbrico" cull the back faces and draw the
// front ones as lines; "Puntos" as points.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/zeroed_array.hpp"

namespace view3d {

using Vertice = std::array<float, 3>;

// Font and window state of the primitives.
struct EstadoPrimitivas {
  std::array<float, 4> Viewport{};  // x0, x1, y0, y1 of the last viewport, pixels
  std::array<float, 4> Ventana2D{}; // xmin, xmax, ymin, ymax of the last overlay window
  unsigned Base = 0;                // first of the 224 glyph lists of the last bitmap font (0: none yet)
  int TipoFuente = 3, Cara = 3;     // font kind and face (1..4) of the last font
  int Alto = 0, Ancho = 0;          // cell height and average width, pixels
  int Escape = 0;                   // escapement, tenths of a degree
  float Aspecto = 0.0f;
  int ColorTexto = 35;              // colour of every text primitive
  int Justificacion = 1;            // 1 left, 2 centre, 3 right
  int Alineacion = 1;               // vertical alignment 1 .. 4
};
inline EstadoPrimitivas PRIMITIVAS;

// The iso-lines that the iso-line optimisation hands to the model view: the
// switch, the reference word ("TEVM-VMN", "EDN-VMN") and the level.
struct CurvasNivel {
  int Activas = 0;
  std::string Referencia;
  double Nivel = 0.0;
};
inline CurvasNivel ISOLINEAS_VISTA;

// Viewport (x0, y0, x1 - x0, y1 - y0), the values kept.
void VtM_viewport(float x0, float x1, float y0, float y1);
// Projection = identity then orthographic (xmin, xmax, ymin, ymax, -1, 1),
// the model-view matrix current again; the values kept.
void VtM_ortho(float xmin, float xmax, float ymin, float ymax);
// Creates the font: kind (< 5 the face, thin; else face kind/10, bold),
// text colour, justification, vertical alignment, angle (degrees),
// height relative to the viewport's and width factor.
void VtM_creaFuente(int kind, int colour, int justification, int alignment, float angle, float size, float aspect);
// Box of a text of `length` characters at (x, y) in overlay units.
struct CajaTexto {
  float x = 0, y = 0, ancho = 0, alto = 0;
};
CajaTexto VtM_cajaTexto(float x, float y, int length);
// Text at an overlay position (justified by its box) and at a 3-D point
// (with bitmap fonts justified by its box round the point's pixel, turned
// by the font's angle).  A text compiled into a display list keeps its
// glyphs there: the list draws with the font it was compiled with.
void VtM_texto2D(float x, float y, std::string_view text);
void VtM_texto(float x, float y, float z, std::string_view text);
// The value written in 12 characters, trimmed, at a 3-D point.
void VtM_textoReal(float x, float y, float z, float value);
// Text at a 3-D point, scaled, in a colour, justified by a word
// ("Derecha", "Izquierda", else centred).
void VtM_textoFuente(float x, float y, float z, float scale, int colour, float size, std::string_view text,
                     std::string_view justification);
// One point: kinds 1001..1999 a GL point of the size (0: 0.5); kinds up to
// 1000 nothing; 2000 and above the notice "Tipo de punto: N no definido".
void VtM_punto(int kind, int colour, float size, float x, float y, float z);
// One segment, each end in its colour; line types 1 solid, 2 0xF0F0,
// 3 0xEBAE, 4 0xCCCC.
void VtM_linea(int type, int colour1, int colour2, const Vertice& p1, const Vertice& p2, float width);

// Plain segments (line type 1) gathered and drawn as one vertex and colour
// array, into the list being compiled or at once: the picture of a
// VtM_linea for each, in the same order, at a fraction of its cost.  A
// change of width, dibuja() and the end of the batch draw what is gathered;
// whatever is drawn between two segments of a batch must draw it first.
class LoteSegmentos {
 public:
  LoteSegmentos() = default;
  ~LoteSegmentos();
  LoteSegmentos(const LoteSegmentos&) = delete;
  LoteSegmentos& operator=(const LoteSegmentos&) = delete;
  void linea(int colour1, int colour2, const Vertice& p1, const Vertice& p2, float width);
  void dibuja();
  // Room for as many segments more, so that a batch of known size gathers
  // them without growing its arrays (those of a drawing of batched
  // segments that went before, when they are large enough); what a drawing
  // leaves unused is given back.
  void reserva(std::size_t segments);
  // Gives up the arrays kept from a drawing that went, when no batch took
  // them (a drawing that ends with no batch of its size).
  static void suelta_repuesto();

 private:
  // Room for n segments in all, the gathered ones kept.
  void amplia(std::size_t n);
  // Two vertices of x, y, z and two colours of r, g, b a segment: storage
  // of the system's large pages when it is large, so that a map of
  // millions of segments is written and given back in few pages.
  core::ZeroedArray<float> xyz_, rgb_;
  std::size_t n_ = 0;
  float width_ = 0.0f;
  int last_ = 0;
};
// Filled polygon of n vertices (filled only when some vertex colour is not
// 0) and its outline: word "peri" all round, "long" the sides 1-4 and 2-3.
void VtM_poligono(std::span<const int> colours, std::span<const Vertice> v, bool outline, std::string_view word);
// Polygon coloured by the bands of the current colour range.
void VtM_poligonoBandas(std::span<const float> values, std::span<const Vertice> v, bool outline,
                        std::string_view word);
// The iso-line of a level over the plane elements.
void VtM_isolineas(std::string_view quantity, double level, int colour, float width);
// Roll, elevation and azimuth (degrees) of a glyph along p1 -> p2.
void VtM_angulosSegmento(const Vertice& p1, const Vertice& p2, const Vertice& k, int member, float& roll,
                         float& elevation, float& azimuth);

// Sets the GL colour of a colour number with an alpha.
void color_gl(int colour, float alpha = 1.0f);
// The components color_gl sets.
std::array<float, 4> rgba_gl(int colour, float alpha);

}  // namespace view3d
