// The progress plots of the objective, its derivatives, the design
// variables and the constraints.
#include "graphs/progress_plots.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/colors.hpp"
#include "core/fatal.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "graphs/function_plot.hpp"
#include "graphs/plot_settings.hpp"
#include "results/constraint_info.hpp"

namespace graphs {

namespace {

// Draws how the objective, its derivatives, the design variables and the constraints evolve over
// the iterations. Each REP_ function reads its counts, brings a running y range in
// GRAFICOS_PROGRESO up to date, sends ranges and titles as plot orders, and passes a curve list to
// MFUNBO. The orders change settings shared by later plots, so they must precede their own plot,
// and bar or marker settings are put back afterwards. The lists live in the caller's buffers lifun
// and liter, and each new list overwrites the previous one in lifun.
constexpr std::array<float, 2> kRangoRestricciones{-1.01f, 1.01f};

// An integer argument, 0 included, selects this form and a text the next one. The arguments not
// used by the order go as zeros or an empty text.
void orden(std::string_view code, int ival) { VtF_orden(code, ival, {}, ""); }
void orden(std::string_view code, std::string_view text) { VtF_orden(code, 0, {}, text); }
// VtF_orden also sets the axis mode to "DADO" here, so the range sent is the one in force.
void rango(std::string_view code, float from, float to) { VtF_orden(code, 0, {from, to}, ""); }

// The four range values sent to a view; whether they changed since it last sent them.
int cambia(EstadoGraficosProgreso::Vista& view, float x0, float x1, float y0, float y1) {
  // The comparison is exact, so the smallest widening of a range counts as a change. The values
  // are stored even if no plot follows.
  const std::array<float, 4> now{x0, x1, y0, y1};
  const bool changed = now != view.enviado;
  view.enviado = now;
  return changed ? 1 : 0;
}

// The common start of an evolution view: the point count, the point list
// and the ranges; the changed flag.
int evolucion(const Evolucion& e, EstadoGraficosProgreso::Vista& view, float y0, float y1, int& npts) {
  // The points are limited by the table capacity, the iteration and the list: capacity 10 at
  // iteration 12 gives 10. iter must not be negative, since callers turn npts into an unsigned
  // size.
  npts = std::min(e.capacidad, e.iter);
  // Only the entry of the current iteration is written. The earlier ones must still be in the
  // caller's buffer from previous calls.
  if (e.iter >= 1 && static_cast<std::size_t>(e.iter) <= e.liter.size()) e.liter[static_cast<std::size_t>(e.iter - 1)] = e.iter;
  npts = std::min<int>(npts, static_cast<int>(e.liter.size()));
  // The x axis runs to NX from the start, not to the current iteration. While NX stays the same,
  // only a new y range raises the flag.
  const float nx = static_cast<float>(e.NX);
  rango("RANX", 1.0f, nx);
  rango("RANY", y0, y1);
  return cambia(view, 1.0f, nx, y0, y1);
}

void titulos(std::string_view rotulo, std::string_view ejex, std::string_view ejey) {
  // With an empty title no order is sent, and the title of an earlier plot stays in force.
  if (!rotulo.empty()) orden("ROTU", rotulo);
  orden("EJEX", ejex);
  orden("EJEY", ejey);
}

// The curve list of n curves first, first + 1, ..., within the buffer.
int lista(std::span<int> lifun, int first, int n) {
  // A negative count becomes 0. REP_VGE relies on this when the property variables have used up
  // all the curves.
  n = std::clamp<int>(n, 0, static_cast<int>(lifun.size()));
  for (int k = 0; k < n; ++k) lifun[static_cast<std::size_t>(k)] = first + k;
  return n;
}

void plot(std::string_view table, std::string_view kind, std::span<const int> curves, std::span<const int> points,
          int area, float scale, int changed) {
  int ierr = 0;
  // With "ORDEN " x is the place in the list, which for the evolution views equals the iteration
  // number.
  MFUNBO(table, kind, static_cast<int>(curves.size()), curves, static_cast<int>(points.size()), points, "ORDEN ", area,
         scale, changed, ierr);
}

// A one-value count of the pool; false after the fatal report of the routine.
bool cuenta(std::string_view name, int& value, std::string_view routine) {
  // On false the fatal error has already been reported, so callers only have to return.
  value = 0;
  if (core::LECMDE_1(name, value) == 0) return true;
  core::ErrorIrrecuperable(routine);
  return false;
}

// Widens a running range by 0.8 v and 1.2 v when v lies outside it.
void ensancha(std::array<float, 2>& y, float v) {
  // The spare 20 per cent lets the range stand still for several iterations. With 2..8, v = 10
  // gives 2..12, and a later 11 changes nothing.
  if (v < y[0] || v > y[1]) {
    y[0] = std::min(y[0], 0.8f * v);
    y[1] = std::max(y[1], 1.2f * v);
  }
}

// The variable plots of one kind: variables first..first + count - 1,
// ncurves of them in the evolution view.
void variables(const ArgsVariables& v, const Evolucion& e, EstadoGraficosProgreso::Variables& s, int first, int count,
               int ncurves, std::string_view rotulo, std::string_view ejey, bool range_table) {
  // Variable numbers are 1-based, and one outside vdis reads as 0. The scale is applied here so
  // that the y range matches the scaled curves.
  const auto value = [&](int i) {
    return i >= 1 && static_cast<std::size_t>(i) <= v.vdis.size() ? static_cast<float>(v.vdis[static_cast<std::size_t>(i - 1)]) * v.scale
                                                                   : 0.0f;
  };
  if (v.evolucion) {
    // Iteration 1 starts the range afresh and later ones only widen it, so the first call of a run
    // must be made with iter == 1. Values from 2 to 4 start it at 1.6..4.8.
    if (e.iter == 1) {
      float lo = value(first), hi = lo;
      for (int i = first; i < first + count; ++i) lo = std::min(lo, value(i)), hi = std::max(hi, value(i));
      s.y = {0.8f * lo, 1.2f * hi};
    } else {
      for (int i = first; i < first + count; ++i) ensancha(s.y, value(i));
    }
    int npts = 0;
    int changed = evolucion(e, s.evolucion, s.y[0], s.y[1], npts);
    titulos(rotulo, "Iteraciones", ejey);
    // When both views share one area, the range view has drawn there since the last evolution
    // plot, so the flag is raised even with equal ranges.
    if (v.rango && v.area_evolucion == v.area_rango) changed = 1;
    const int n = lista(e.lifun, first, ncurves);
    if (n > 0) plot("EVVARS", "VARFUN", e.lifun.first(static_cast<std::size_t>(n)), e.liter.first(static_cast<std::size_t>(npts)),
                    v.area_evolucion, v.scale, changed);
  }
  if (range_table) {
    const std::size_t rows = static_cast<std::size_t>(v.ndv);
    // LIVARS is stored by columns with ndv rows: with 5 rows, variable 2 in column 3 is element 1
    // + 2 * 5 = 11.
    const auto cell = [&](int i, int c) -> float& { return v.livars[static_cast<std::size_t>(i - 1) + (c - 1) * rows]; };
    // Every array is checked before the first write, so a short one leaves the table and the
    // stored limits untouched.
    const bool fits = v.livars.size() >= 6 * rows && static_cast<int>(rows) >= first + count - 1 &&
                      v.dmin.size() >= rows && v.dmax.size() >= rows && v.vdis.size() >= rows;
    if (!fits) return;
    for (int i = first; i < first + count; ++i) {
      const float x = static_cast<float>(v.vdis[static_cast<std::size_t>(i - 1)]);
      // The first pass sets columns 1 and 2 to the bounds and starts columns 3 and 4 at the
      // current value; later passes only widen 3 and 4. Bounds changed afterwards are not picked
      // up until IniRangosUsuario clears the flag.
      if (!s.primera_hecha) {
        const float lo = static_cast<float>(v.dmin[static_cast<std::size_t>(i - 1)]);
        const float hi = static_cast<float>(v.dmax[static_cast<std::size_t>(i - 1)]);
        cell(i, 1) = lo;
        cell(i, 2) = hi;
        cell(i, 3) = x;
        cell(i, 4) = x;
        s.L = i == first ? lo : std::min(s.L, lo);
        s.U = i == first ? hi : std::max(s.U, hi);
      } else {
        cell(i, 3) = std::min(cell(i, 3), x);
        cell(i, 4) = std::max(cell(i, 4), x);
      }
      // Two equal columns make a bar of no height, which marks the current value.
      cell(i, 5) = x;
      cell(i, 6) = x;
    }
    // Set after the loop, because inside it only the first variable would get its starting values.
    s.primera_hecha = true;
    // lifun now becomes the list of points. The evolution plot above has already used its curve
    // list, so it can be overwritten.
    const int n = lista(e.lifun, 1, count);
    // The table is updated even when the range view is off, so the extremes are complete if it is
    // turned on later.
    if (!v.rango || n < 1) return;
    // A margin of 5 per cent on each side, without going below zero if no bound is negative. L = 1
    // and U = 41 give -1..43, and the lower end then becomes 0.
    float lo = s.L - 0.05f * (s.U - s.L);
    const float hi = s.U + 0.05f * (s.U - s.L);
    if (s.L >= 0.0f && lo < 0.0f) lo = 0.0f;
    // The bars stand at 1 to count, so this leaves one free unit at each end.
    rango("RANX", 0.0f, static_cast<float>(count + 1));
    rango("RANY", lo, hi);
    int changed = cambia(s.rango, 0.0f, static_cast<float>(count + 1), lo, hi);
    if (v.area_evolucion == v.area_rango) changed = 1;
    titulos(rotulo, "Variables", "Rango");
    const std::span<const int> points = e.lifun.first(static_cast<std::size_t>(n));
    // Table LIVARS is read whole from the pool, in its own shape.
    const auto pair = [&](int c) {
      // With TBFU 2 a bar runs from one curve to the next, hence pairs of neighbouring columns.
      // Only the first pair passes the flag; the other two pass 0 because they go into the same
      // area on top of it.
      const std::array<int, 2> curves{c, c + 1};
      int ierr = 0;
      MFUNBO("LIVARS", "VARFUN", 2, curves, n, points, "ORDEN", v.area_rango, v.scale, c == 1 ? changed : 0, ierr);
    };
    orden("TPFU", v.symbol);
    orden("TCFU", 0);
    orden("TBFU", 2);
    orden("CBFU", core::kCianoM);
    orden("CCFU", core::kAzulM);
    pair(1);
    // The order of the pairs matters: bounds first, then the values reached so far, then the
    // current value, so that the later bars lie over the earlier ones.
    orden("CBFU", core::kAzulM);
    orden("CCFU", core::kAzulM);
    // The axes belong to the first pair only. restablece turns them on again after the three
    // plots.
    orden("EJES", "NO");
    pair(3);
    orden("CBFU", core::kBlanco);
    orden("CCFU", core::kBlanco);
    orden("EJES", "NO");
    pair(5);
  }
}

// The settings every variable plot leaves behind.
void restablece(int symbol) {
  // The settings outlive the plot, so without this the next curves would be drawn as bars, without
  // lines or axes. Colour -1 gives the markers back their palette colour.
  orden("TBFU", 0);
  orden("TCFU", 1);
  orden("EJES", "SI");
  orden("TPFU", symbol);
  orden("CPFU", -1);
}

// The common steps of a constraint plot over the columns of table.
void restricciones(std::string_view table, std::span<const int> curves, std::string_view rotulo, const Evolucion& e,
                   EstadoGraficosProgreso::Vista& view, float scale, int area) {
  int npts = 0;
  // The y range is fixed, so between calls the flag rises only if NX changes.
  const int changed = evolucion(e, view, kRangoRestricciones[0], kRangoRestricciones[1], npts);
  titulos(rotulo, "Iteraciones", "Restricciones");
  if (!curves.empty()) plot(table, "VARFUN", curves, e.liter.first(static_cast<std::size_t>(npts)), area, scale, changed);
}

// The word of a constraint-information order; false after the routine's fatal report.
bool palabra(int index, std::string_view order, std::string& word, std::string_view routine) {
  int iv = 0;
  double rv = 0.0;
  // The answer of these orders is read from word; iv and rv only fill the other places of the
  // call.
  word = "    ";
  if (results::inf_rests(index, 1, order, iv, rv, word) == 0) return true;
  core::ErrorIrrecuperable(routine);
  return false;
}

}  // namespace

void IniGraficosProgreso() { GRAFICOS_PROGRESO = EstadoGraficosProgreso{}; }

void IniRangosUsuario() {
  // Only the range table starts again. The y range and the evolution view of the user variables
  // are kept.
  EstadoGraficosProgreso::Variables& u = GRAFICOS_PROGRESO.usuario;
  u.primera_hecha = false;
  u.L = u.U = 0.0f;
  u.rango = {};
}

void REP_FOBJ(double fobj, const Evolucion& e, float scale, int area) {
  EstadoGraficosProgreso& s = GRAFICOS_PROGRESO;
  const float f = static_cast<float>(fobj) * scale;
  // At iteration 1 an objective of 50 gives 40..60. A later 70 lies outside and widens it to
  // 40..84.
  if (e.iter == 1) s.yObjetivo = {0.8f * f, 1.2f * f};
  else ensancha(s.yObjetivo, f);
  int npts = 0;
  const int changed = evolucion(e, s.objetivo, s.yObjetivo[0], s.yObjetivo[1], npts);
  titulos("Funcion Objetivo", "Iteraciones", "Funcion");
  const std::array<int, 1> curve{1};
  plot("EVFOBJ", "VARFUN", curve, e.liter.first(static_cast<std::size_t>(npts)), area, scale, changed);
}

void REP_DFOB(std::span<const double> dfob, int ndv, const Evolucion& e, float scale, int area1, int area2) {
  EstadoGraficosProgreso& s = GRAFICOS_PROGRESO;
  const int n = std::min<int>(ndv, static_cast<int>(dfob.size()));
  // Without a non-zero derivative it returns before any order is sent, so the settings and stored
  // ranges stay as they were.
  if (n < 1 || std::all_of(dfob.begin(), dfob.begin() + n, [](double d) { return d == 0.0; })) return;
  const auto d = [&](int i) { return static_cast<float>(dfob[static_cast<std::size_t>(i)]) * scale; };
  // A reference into the global state: 1 says the range has been set and may only be widened,
  // anything else makes this call build it anew.
  int& set = core::ESTADO.DibujoFunciones[2];
  if (set != 1) {
    s.yDerivadas = {0.8f * d(0), 1.2f * d(0)};
    for (int i = 0; i < n; ++i) {
      s.yDerivadas[0] = std::min(s.yDerivadas[0], 0.8f * d(i));
      s.yDerivadas[1] = std::max(s.yDerivadas[1], 1.2f * d(i));
    }
    s.cuentaDerivadas = n;
    // Possible even after the test above, for example with a scale of 0. The range becomes 0..10
    // and the flag stays 0, so the next call tries again.
    if (s.yDerivadas[0] == 0.0f && s.yDerivadas[1] == 0.0f) {
      s.yDerivadas[1] = 10.0f;
      set = 0;
    } else {
      set = 1;
    }
  } else {
    // Only variables counted when the range was built can widen it.
    for (int i = 0; i < std::min(n, s.cuentaDerivadas); ++i) ensancha(s.yDerivadas, d(i));
  }
  const bool same = area1 == area2;
  // Against the iterations, every design variable a curve.
  orden("TPFU", 1);
  int npts = 0;
  int changed = evolucion(e, s.derivadas, s.yDerivadas[0], s.yDerivadas[1], npts);
  titulos("Sensibilidades F.O.", "Iteraciones", "Sensib.");
  if (same) changed = 1;
  const int nc = lista(e.lifun, 1, n);
  plot("EVDFOB", "VARFUN", e.lifun.first(static_cast<std::size_t>(nc)), e.liter.first(static_cast<std::size_t>(npts)),
       area1, scale, changed);
  // The current iteration against the variables, as bars.
  titulos("Sensibilidades F.O.", "Variables", "Sensib.");
  // The bar orders come after the first plot has been drawn, since they would otherwise turn its
  // lines into bars.
  orden("TCFU", 0);
  orden("TBFU", 1);
  orden("CBFU", core::kVerdeM);
  orden("CCFU", core::kCianoM);
  rango("RANX", 0.0f, static_cast<float>(n + 1));
  rango("RANY", s.yDerivadas[0], s.yDerivadas[1]);
  changed = cambia(s.derivadasBarras, 0.0f, static_cast<float>(n + 1), s.yDerivadas[0], s.yDerivadas[1]);
  if (same) changed = 1;
  // In a FUNVAR plot the curve is a row. Once the iterations pass the capacity the last row is
  // taken: iteration 12 with capacity 10 gives row 10.
  const std::array<int, 1> row{std::min(e.iter, e.capacidad)};
  // A list of its own holds all n variables, whereas lista would cut them to the size of lifun.
  std::vector<int> points(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) points[static_cast<std::size_t>(i)] = i + 1;
  plot("EVDFOB", "FUNVAR", row, points, area2, scale, changed);
  // Lines on and bars off again for the plots that follow; the bar colours are left as set.
  orden("TCFU", 1);
  orden("TBFU", 0);
}

void REP_VPR(const ArgsVariables& v, const Evolucion& e, std::string_view label) {
  int nvp = 0, nvg = 0;
  if (!cuenta("NVP", nvp, "REP_VPR") || !cuenta("NVG", nvg, "REP_VPR")) return;
  if (nvp >= 1) {
    const std::string ejey = "Variables " + core::padded(label.substr(0, std::min<std::size_t>(label.size(), 6)), 6);
    // The y range covers all nvp variables, but at most maxcurves are drawn: 12 variables with 8
    // curves give a range over 12 and 8 lines.
    variables(v, e, GRAFICOS_PROGRESO.propiedades, 1, nvp, std::min(v.maxcurves, nvp), "Vars. de Propiedades", ejey, false);
  }
  restablece(v.symbol);
}

void REP_VGE(const ArgsVariables& v, const Evolucion& e) {
  int nvp = 0, nvg = 0;
  // Geometry variables are numbered after the property ones and get the curves those leave free.
  // With nvp = 3, nvg = 2 and maxcurves = 4 the variables are 4 and 5, and only 4 is drawn.
  if (!cuenta("NVP", nvp, "REP_VGE") || !cuenta("NVG", nvg, "REP_VGE")) return;
  if (nvg >= 1)
    variables(v, e, GRAFICOS_PROGRESO.geometria, nvp + 1, nvg, std::min(nvg, v.maxcurves - nvp), "Vars. de Geometria",
              "Variables", false);
  restablece(v.symbol);
}

void REP_VGU(const ArgsVariables& v, const Evolucion& e) {
  int nvgu = 0;
  // User variables are numbered from 1, and this is the one kind that also fills and draws the
  // range table.
  if (!cuenta("NVGU", nvgu, "REP_VGU")) return;
  if (nvgu >= 1)
    variables(v, e, GRAFICOS_PROGRESO.usuario, 1, nvgu, std::min(v.maxcurves, nvgu), "Vars. de Usuario", "Variables",
              true);
  restablece(v.symbol);
}

void REP_RET(int ncols, const Evolucion& e, float scale, int area) {
  int nrt = 0;
  if (!cuenta("NRT", nrt, "REP_RET") || nrt < 1) return;
  std::string kind, buckling;
  // Only constraint 1 is asked for its type, and its answer titles the whole plot.
  if (!palabra(1, "TIPR", kind, "REP_RET")) return;
  std::string_view rotulo;
  // Words are compared with their blanks, as in "TTM ". An unlisted type leaves rotulo empty, so
  // the earlier title stays.
  if (kind == "TENS") rotulo = "   Rests.: TENSION";
  else if (kind == "TN_H") rotulo = "   Rests.: TENN_H";
  else if (kind == "TT_H") rotulo = "   Rests.: TENT_H";
  else if (kind == "TO_H") rotulo = "   Rests.: TORS_H";
  else if (kind == "TEVM") rotulo = "     Rests.: TEVM";
  else if (kind == "TTM ") rotulo = "     Rests.: TTM";
  else if (kind == "PAND") {
    if (!palabra(1, "T_RP", buckling, "REP_RET")) return;
    if (buckling == "PANW") rotulo = " Rests.: pandeo Omega";
    else if (buckling == "ASCE") rotulo = " Rests.: pandeo ASCE";
    else if (buckling == "PANE") rotulo = " Rests.: pandeo Euler";
  }
  const int n = lista(e.lifun, 1, ncols);
  restricciones("EV_RTP", e.lifun.first(static_cast<std::size_t>(n)), rotulo, e, GRAFICOS_PROGRESO.tension, scale, area);
}

void REP_REE(int ncols, const Evolucion& e, float scale, int area) {
  int nre = 0, nrt = 0;
  if (!cuenta("NRE", nre, "REP_REE") || nre < 1 || !cuenta("NRT", nrt, "REP_REE")) return;
  std::string kind;
  // The slenderness constraints follow the tension ones in the numbering, so with nrt = 5 the
  // first is number 6.
  if (!palabra(nrt + 1, "TIPE", kind, "REP_REE")) return;
  const std::string_view rotulo = kind == "NORM" ? "   Rests. esbeltez" : kind == "ASCE" ? "Rests. Esbeltez ASCE" : "";
  const int n = lista(e.lifun, 1, ncols);
  restricciones("EV_REP", e.lifun.first(static_cast<std::size_t>(n)), rotulo, e, GRAFICOS_PROGRESO.esbeltez, scale, area);
}

void REP_RED(const Evolucion& e, float scale, int area) {
  int nrd = 0, nrt = 0, nre = 0;
  // The tests run from left to right: with no displacement constraints it returns before the other
  // counts are read.
  if (!cuenta("NRD", nrd, "REP_RED") || nrd < 1 || !cuenta("NRT", nrt, "REP_RED") || !cuenta("NRE", nre, "REP_RED"))
    return;
  // Each constraint is a column of the table, so the curve numbers run from 1 up to what lifun can
  // hold.
  const int n = lista(e.lifun, 1, nrd);
  restricciones("EVRESD", e.lifun.first(static_cast<std::size_t>(n)), "Rests. Desp.", e, GRAFICOS_PROGRESO.desplazamiento,
                scale, area);
}

void REP_REEG(const Evolucion& e, float scale, int area) {
  int nreg = 0, nrt = 0, nre = 0, nrd = 0;
  // A count below 1 ends the call quietly, while a failed read has already been reported by
  // cuenta.
  if (!cuenta("NREG", nreg, "REP_REEG") || nreg < 1 || !cuenta("NRT", nrt, "REP_REEG") ||
      !cuenta("NRE", nre, "REP_REEG") || !cuenta("NRD", nrd, "REP_REEG"))
    return;
  const int n = lista(e.lifun, 1, nreg);
  restricciones("EVRESEG", e.lifun.first(static_cast<std::size_t>(n)), "Rests. Est. G.", e, GRAFICOS_PROGRESO.estabilidad,
                scale, area);
}

void REP_REGU(std::span<const double> rest, std::string_view /*mode*/, const Evolucion& e, float scale, int area) {
  int nrgu = 0;
  if (!cuenta("NRGU", nrgu, "REP_REGU") || nrgu < 1) return;
  // The user constraint of least current value; the first of equal ones.
  const int m = std::min<int>(nrgu, static_cast<int>(rest.size()));
  int best = 1;
  // The strict comparison keeps the first of equal values: 0.3, -0.2, -0.2 gives best = 2. With
  // fewer than two values the loop does not run and constraint 1 is taken.
  for (int j = 2; j <= m; ++j)
    if (rest[static_cast<std::size_t>(j - 1)] < rest[static_cast<std::size_t>(best - 1)]) best = j;
  if (e.lifun.empty()) return;
  // The curve is the whole history of the constraint that is least now, not the least value of
  // each iteration. When another one becomes least, the plotted column changes.
  e.lifun[0] = best;
  restricciones("EVRESGU", e.lifun.first(1), "Rests. Usuario", e, GRAFICOS_PROGRESO.usuarioRest, scale, area);
}

}  // namespace graphs
