// The drawing of the function windows and of the genetic algorithm's
// graphs, as the program shell calls it.
#pragma once

#include <functional>
#include <string_view>

#include "platform/toolkit.hpp"

namespace graphs {

// What the function windows need of the window layouts above them; the
// shell installs it at start-up.
struct Hooks {
  // The handle of function window k (1-based, in the order of the layout's
  // table), or -1 when it is not open.
  std::function<int(int k)> VentanaFunciones;
};
inline Hooks HOOKS;

// The handle of function window k, -1 when it is not open or no layout
// answers.
int VentanaFunciones(int k);

// Redraws the function windows (the genetic algorithm's report for its runs).
void DibFunciones();
// Redraws the genetic algorithm's plots ("rege" on a repaint).
void DibFunsAG(const platform::REGMENSAJE& msg, std::string_view mode);
// Redraws the fit and penalty surfaces in the surface window.
void SuperficiesAjusteAG(std::string_view mode);
// Redraws the parameter-study graphs ("FVOpt").
void GraficosParamsAG(std::string_view mode);
// Redraws the design-space plot.
void EspacioDiseno();
// Sets up the drawing rectangles of the graphs from a function window's
// drawable size in pixels.
void PosVentanasFunciones(int width, int height);

}  // namespace graphs
