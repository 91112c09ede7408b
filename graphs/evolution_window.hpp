// The window "Evolución Análisis No Lineal": the load factor λ and its
// increment Δλ of the nonlinear analysis (analysis/nonlinear.hpp), plotted
// step by step, switched on and off from the nonlinear-analysis dialog.
//
// The points are a 100 x 2 single-precision matrix stored by columns (λ in
// column 1, Δλ in column 2); from the 101st point on row 100 is overwritten,
// so the graph keeps 100 points and its last one follows the analysis.  The
// drawing is an evolution graph (graficosEvolucion) into the raster of the
// child window, through the toolkit layer.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace graphs {

inline constexpr int kFilasEvolucionANL = 100;

// State of the window.
struct VentanaEvolucionANL {
  bool abierta = false;  // the window is open
  int ventana = -1;      // its handle
  int n = 0;             // stored points, 0..100
  std::array<float, 2 * kFilasEvolucionANL> puntos{};  // (r, c) at (c - 1)·100 + r - 1
};
inline VentanaEvolucionANL VENTANA_EVOL_ANL;

// "ABRIR" opens the child window at (5000, 300), 3000 x 3000 units of the
// main window, titles it, restarts the points at (0, 0) and draws;
// "CERRAR" closes it (when open) and makes the main window the graphics
// target again; any other mode adds the point (λ, Δλ) of the analysis and
// redraws.  The window is selected as the graphics target only while it is
// drawn: the window that was current before is current again afterwards.
void VentEvolANL(std::string_view mode);

// The window is open and still exists (the user may have closed it).
bool ventana_evolucion_abierta();

// What the last evolution graph drew: its counts, its y axis after the
// scaling, the scale text and the texts.
struct GraficoEvolucion {
  int ventana = -1;
  int npts = 0, nseries = 0;
  float ymin = 0.0f, ymax = 0.0f;  // axis range, in the scaled units
  float escala = 1.0f;             // the values are divided by it
  std::string escala_texto;        // "/1.0E+pp" or three blanks
  std::string titulo, xtitulo, ytitulo;
};
const GraficoEvolucion& ultimo_grafico_evolucion();

// Draws, in the current window, the evolution of the first npts points of
// nseries series of a matrix of leading dimension ld and mcols columns
// (series k in column k), the point index as abscissa: background, axes and
// one polyline per series (palette index 16·(1 + (k-1) mod 12)).  Counts
// above the matrix are cut to it with a notice in mode "SEGUIR".  The
// titles are kept for the window (trailing blanks do not count).
void graficosEvolucion(std::span<const float> values, int ld, int npts, int mcols, int nseries,
                       std::string_view mode, std::string_view title, std::string_view xtitle,
                       std::string_view ytitle);

// Draws, in the current window, npts points of nseries series of a matrix of
// leading dimension ld (series k in column k) as stacked bars, the point
// index as abscissa: the y axis from 0.9 times the smallest value to 1.1
// times the largest sum of the series at one point (ymaxgiven, when not 0,
// the top), values scaled by 10^3e above 1000 and below 0.001 with the
// scale text after the title; series k in palette index 16 + 32·((k-1) mod
// 6).  mcols and the mode word have no effect.
void GraficoCurvas(std::span<const float> values, int ld, int npts, int mcols, int nseries, std::string_view mode,
                   std::string_view title, std::string_view xtitle, std::string_view ytitle,
                   double ymaxgiven = 0.0);
// What the last curve chart drew (its y axis in the scaled units).
const GraficoEvolucion& ultimo_grafico_curvas();

}  // namespace graphs
