// The drawing of one function plot into one of the eight plot areas of the
// current function window (MFUNBO).
//
// The plot loads its curves (plot_settings.hpp), chooses the ranges,
// margins, scale factors and tick steps, sets the viewport and the world
// window, and draws, as the switches of AjustesFuncion ask, the background,
// the axes (titles, grid, frame, zero lines, tick labels and the power of
// ten of an axis), the curves (markers, polylines, bars) and the value
// labels; then it deletes the curve arrays.  A plot is not cleared unless
// its caller says the plot changed, so that successive iterations add to
// the picture.  The world window has the same scale in x and y (SX makes
// it so), which lets texts be placed by fractions of its height.
//
// Every drawing goes through the primitives of the function windows
// (view3d/function_primitives.hpp); an observer may watch the calls.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace graphs {

// Draws one plot: table, kind, the ncur curves and npts points of the lists,
// abscissa and scale as for MFUNDI; area 1..8 of AreasFunciones; changed
// non-zero fills the area with the background first.  ierr 1 when the x
// scale factor is not positive (or the x range has no width), with its
// records in the errors file and nothing drawn; else 0.  With the axes,
// the curves and the labels all off and changed 0 nothing happens at all
// (ierr keeps its value).
void MFUNBO(std::string_view table, std::string_view kind, int ncur, std::span<const int> curves, int npts,
            std::span<const int> points, std::string_view abscissa, int area, float scale, int changed, int& ierr);

// The tick labels of axis "X" or "Y" of the plot being drawn, with the
// power-of-ten label when the values are written divided by one.  Another
// letter is written to the errors file and reported as a fatal error of
// "ETEJE".
void ETEJE(std::string_view axis);

// The tick step of a range from its tenth: 2, 5 or 10 times a power of ten.
float PasoEje(float from, float to, float requested);

// One call of the drawing primitives as a plot makes it.
struct PrimitivaF {
  enum class Tipo { Viewport, Ortho, Marcador, Polilinea, Poligono, Fuente, Texto };
  Tipo tipo = Tipo::Texto;
  int a = 0;      // symbol, line type, fill pattern or face
  int color = 0;  // colour index
  int h = 0, v = 0;  // alignments of a font
  float angulo = 0.0f, tam = 0.0f, relacion = 0.0f, ancho = 0.0f;  // font angle, size and ratio; marker size; line width
  std::vector<float> xs, ys;  // viewport and world window: (from, to) of each axis; else the points
  std::string texto;
};
// Called before every primitive the plots make, when set.
inline std::function<void(const PrimitivaF&)> OBSERVADOR_PRIMITIVAS;

}  // namespace graphs
