// The drawing of the function windows and of the genetic algorithm's
// graphs, as the program shell calls it.
#pragma once

#include <string_view>

#include "platform/toolkit.hpp"

namespace graphs {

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
