// The progress plots of an optimisation run: the objective, its
// derivatives, the property, geometry and user design variables (with the
// range view of the user variables) and the five constraint families, each
// drawn from one table of the iteration histories (iteration_histories.hpp)
// into one plot area of the current function window.
//
// Each plot updates its axis ranges from the current design, sends its plot
// orders and lets MFUNBO draw.  A plot is cleared only when one of the four
// range values it sends differs from those it sent last (a new run, a
// wider range, a longer iteration axis); otherwise it draws over what the
// area shows.  Constraint values are drawn on the fixed scale -1.01..1.01.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace graphs {

// What every evolution view (a plot against the iteration number) takes:
// the history capacity, the curve list and point list buffers (LIFUN,
// LITER), the iteration (from 1) and the end of the iteration axis NX.
struct Evolucion {
  int capacidad = 100;
  std::span<int> lifun;
  std::span<int> liter;
  int iter = 1;
  int NX = 10;
};

// The ranges each plot remembers from call to call (zero at the start).
struct EstadoGraficosProgreso {
  struct Vista {
    std::array<float, 4> enviado{};  // the x from, x to, y from, y to sent last
  };
  struct Variables {
    std::array<float, 2> y{};  // running y range of the evolution view
    Vista evolucion, rango;
    bool primera_hecha = false;  // the range table has its bounds
    float L = 0.0f, U = 0.0f;    // smallest lower and largest upper bound
  };
  std::array<float, 2> yObjetivo{};
  Vista objetivo;
  std::array<float, 2> yDerivadas{};
  int cuentaDerivadas = 0;
  Vista derivadas, derivadasBarras;
  Variables propiedades, geometria, usuario;
  Vista tension, esbeltez, desplazamiento, estabilidad, usuarioRest;
};
inline EstadoGraficosProgreso GRAFICOS_PROGRESO;

// Program start: every remembered range zero.
void IniGraficosProgreso();
// The range table of the user variables takes its bounds afresh at its
// next call (new histories: another problem).
void IniRangosUsuario();

// The objective (table EVFOBJ, one curve) in area; its y range 0.8 f..1.2 f
// at iteration 1, widened only when f leaves it.
void REP_FOBJ(double fobj, const Evolucion& e, float scale, int area);

// The derivatives of the objective (table EVDFOB): against the iterations
// in area1 and, as bars of the current iteration against the variables, in
// area2.  Nothing for no variables or every derivative exactly 0.
void REP_DFOB(std::span<const double> dfob, int ndv, const Evolucion& e, float scale, int area1, int area2);

// The design variables of a kind against the iterations (table EVVARS) in
// the evolution area and, for the user variables, their bounds, the values
// reached and the current value as bars (table LIVARS) in the range area.
// maxcurves limits the curves of one plot; symbol is the marker in force.
struct ArgsVariables {
  std::span<const double> vdis, dmin, dmax;
  int ndv = 0;
  std::span<float> livars;  // ndv x 6
  int maxcurves = 0;
  float scale = 1.0f;
  int symbol = 0;
  int area_evolucion = 0, area_rango = 0;
  bool evolucion = true, rango = false;
};
void REP_VPR(const ArgsVariables& v, const Evolucion& e, std::string_view label);
void REP_VGE(const ArgsVariables& v, const Evolucion& e);
void REP_VGU(const ArgsVariables& v, const Evolucion& e);

// The constraint families against the iterations: the least stress and
// slenderness constraint of each of ncols property groups (EV_RTP, EV_REP),
// the displacement and stability constraints (EVRESD, EVRESEG), and the
// user constraint of least current value (EVRESGU, mode "RMV ").
void REP_RET(int ncols, const Evolucion& e, float scale, int area);
void REP_REE(int ncols, const Evolucion& e, float scale, int area);
void REP_RED(const Evolucion& e, float scale, int area);
void REP_REEG(const Evolucion& e, float scale, int area);
void REP_REGU(std::span<const double> rest, std::string_view mode, const Evolucion& e, float scale, int area);

}  // namespace graphs
