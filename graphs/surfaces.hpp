// The surface graphs of the genetic algorithm: the fit and penalty
// surfaces of the last run (from "datosxyz.grf", drawn into the window the
// caller has selected: the graph console's graphics pane), the graphs of a
// parameter study (from its result file, drawn into the surface window
// "Ventana de la superficie del problema"), and the design-space plot.
//
// SuperficiesAjusteAG and GraficosParamsAG are declared with the function
// windows (function_windows.hpp); the common drawing is DibSuperficie3D,
// which follows the settings AJUSTES_GRAFICOS of the graph console.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/surface_charts.hpp"

namespace graphs {

// What the surface graphs need of the layers above them; the shell
// installs it at start-up.
struct HooksSuperficies {
  // Opens the surface window; its handle, -1 when it could not be opened.
  std::function<void(int& handle)> VentanaSuperficie;
  // The file dialog of a kind of file: STATUS 0 with the name chosen, 1
  // failed, 2 cancelled.
  std::function<void(std::string_view kind, std::string& path)> SeleccionArchivos;
  // The genetic algorithm's objective with its penalties for a design.
  std::function<double(std::span<double> x)> FuncionAG;
};
inline HooksSuperficies HOOKS_SUPERFICIES;

inline constexpr int kBandasSuperficie = 31;
inline constexpr int kNivelesSuperficie = 30;
inline constexpr int kTopeMalla = 512;  // largest grid dimension

// What the last DibSuperficie3D drew, for its callers' tests and prints.
struct Superficie3D {
  bool dibujada = false;
  int puntos = 0;  // points kept by the filters
  int nx = 0, ny = 0, gx = 0, gy = 0;
  std::vector<float> x, y, z;  // the kept points, as drawn (x and y scaled)
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0, zmin = 0, zmax = 0;
  double rx = 0, ry = 0;
  bool tres_d = true;
  std::string titulo, xtitulo, ytitulo, ztitulo;
  float espaciado_z = 0.5f;  // spacing factor of the z title
  std::array<double, kNivelesSuperficie> niveles{};
  std::array<int, kBandasSuperficie> indices{};             // palette index of each band
  std::array<std::int32_t, kBandasSuperficie> colores{};    // its packed colour
  std::array<std::string, kBandasSuperficie> etiquetas{};   // blank on unlabelled bands
  std::array<platform::LegendBox, kBandasSuperficie> leyenda{};
  platform::ChartBox area;      // the chart's box in the window's image
  platform::SurfaceGrid malla;  // the gridded values
};
const Superficie3D& UltimaSuperficie();

// Draws n points (x, y, z) into the current window as a 3-D surface or a
// 2-D filled contour map with its legend: z multiplied in place by the z
// factor (and the range with it), the x, y and z filters, the minimum or
// maximum filter over equal (x, y), the grid from the distinct values
// (at most 512 a side), zmin stepped down on wide ranges, x or y above
// 1000 drawn in thousands, 31 bands over 30 levels.  A set that the
// filters leave empty gives a notice and draws nothing.
void DibSuperficie3D(int n, std::span<const float> x, std::span<const float> y, std::span<float> z,
                     std::string_view title, std::string_view xtitle, std::string_view ytitle,
                     std::string_view ztitle, float& zmin, float zmax);

// The file dialog for a parameter-study file: true when one was chosen,
// which becomes the file of the study graphs; a failed dialog gives its
// notice, a cancelled one nothing.
bool EligeArchivoParametrico();

// The repaint of the surface window: the "FVOpt" graph again, when the
// window shows the parameter-study graphs and their file is there.
void RepintaVentanaSuperficie();

// The design-space plot of a grid of objective values into the current
// window: a 3-D surface seen at rotation 0 and elevation 22.5 degrees.
void DibEspacioDiseno(const platform::SurfaceGrid& grid);

}  // namespace graphs
