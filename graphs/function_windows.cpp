// The function windows as the layouts hand them over, and stand-ins of the
// function-window drawing until the graphs are built: each does nothing yet
// (no optimisation has run, so there is nothing to plot).
#include "graphs/function_windows.hpp"

namespace graphs {

int VentanaFunciones(int k) {
  if (!HOOKS.VentanaFunciones) return -1;
  const int h = HOOKS.VentanaFunciones(k);
  return h > 0 && platform::window_exists(h) ? h : -1;
}

// Will redraw every function window from its iteration histories.
void DibFunciones() {}

// Will redraw the genetic algorithm's population and progress plots.
void DibFunsAG(const platform::REGMENSAJE& /*msg*/, std::string_view /*mode*/) {}

// Will read "datosxyz.grf" and draw the fit or penalty surface.
void SuperficiesAjusteAG(std::string_view /*mode*/) {}

// Will draw the graphs of the genetic algorithm's parameter study.
void GraficosParamsAG(std::string_view /*mode*/) {}

// Will draw the design-space plot of the genetic algorithm.
void EspacioDiseno() {}

// Will lay the graph rectangles out inside a function window.
void PosVentanasFunciones(int /*width*/, int /*height*/) {}

}  // namespace graphs
