// The genetic algorithm's population graphs and the replay of individuals.
#include "genetic/ga/graphs_ag.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "core/colors.hpp"
#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "genetic/ga/evaluator.hpp"
#include "genetic/ga/param_ag.hpp"
#include "graphs/evolution_window.hpp"
#include "graphs/function_windows.hpp"
#include "graphs/ga_history.hpp"
#include "input/problem_control.hpp"
#include "platform/toolkit.hpp"

namespace genetic {

using namespace core::literals;

namespace {

// Turns the results store and the run state into charts in the function windows. DibFunsAG settles
// the generation to show, ranks the population for graph 10 when the word is "actv", takes the
// problem's counts once and hands each graph number with an open window to dibuja_grafico.
// GRAFICOS_AG carries the generation, the ranked values and their cap from one call to the next,
// so a redraw needs no new ranking. MostrarIndividuosAG drives the same path for stored designs:
// it overwrites XAG and IGEN for each one, evaluates, draws, and puts both back at the end.
constexpr std::string_view kGeneracion = "Generación";
constexpr std::string_view kValor = "Valor";

// The counts of the problem that choose the graphs.
struct Cuentas {
  bool toef = true;
  // nvp to nrd are filled for TOEF problems, c1 and c3 for the others; whatever does not apply or
  // cannot be read stays 0.
  int nvp = 0, nvg = 0, nrt = 0, nre = 0, nrd = 0, c1 = 0, c3 = 0;
};

Cuentas cuentas() {
  Cuentas c;
  // Four characters decide, so a longer identifier that begins with TOEF counts as TOEF too.
  c.toef = core::padded(input::ParamsCP.IDPU, 4).substr(0, 4) == "TOEF";
  if (c.toef) {
    // A count that cannot be read is no graph.
    for (auto [name, value] : {std::pair<std::string_view, int*>{"NVP", &c.nvp}, {"NVG", &c.nvg}, {"NRT", &c.nrt},
                               {"NRE", &c.nre}, {"NRD", &c.nrd}})
      if (core::LECMDE_1(name, *value) != 0) *value = 0;
  } else {
    int nf = 0, nc = 0, np = 0, length = 0, pos = 0;
    std::string type;
    // TAMANO has to succeed before its sizes mean anything, and three elements are needed because
    // index 2 is read below. If one test fails, c1 and c3 stay 0 and the user graphs that depend
    // on them are not drawn.
    if (core::TAMANO("ICPD", nf, nc, np, type, length) == 0 && nf * nc * np >= 3 && core::BUSCA("ICPD", pos) == 0) {
      c.c1 = core::IA(pos)[0];
      c.c3 = core::IA(pos)[2];
    }
  }
  return c;
}

// The function window of graph k and its handle; -1 when the graph has none.
int ventana_grafico(int k) {
  // Graph numbers start at 1 and the slots at 0. A slot of zero or less names no window; the
  // caller skips a negative handle.
  const int w = graphs::VENTANAS_FUNCIONES.Graficos[static_cast<std::size_t>(k - 1)];
  return w > 0 ? graphs::VentanaFunciones(w) : -1;
}

// A matrix of series built for one chart: ld rows, series by columns.
struct Serie {
  int ld = 0, cols = 0;
  std::vector<float> v;
  // The size of v is worked out from ld, so ld must stay declared before v: members are
  // initialised in declaration order. A negative row count becomes 0 and gives an empty matrix.
  Serie(int rows, int columns)
      : ld(std::max(rows, 0)), cols(columns), v(static_cast<std::size_t>(ld) * static_cast<std::size_t>(columns), 0.0f) {}
  // Rows and columns count from 1 and a column is contiguous: with ld = 10, at(3, 2) is element 10
  // + 2 = 12. Nothing checks the range, so callers must keep to ld and cols.
  float& at(int i, int c) { return v[static_cast<std::size_t>(c - 1) * static_cast<std::size_t>(ld) + static_cast<std::size_t>(i - 1)]; }
};

// The bound chart of graphs 1 and 3 over n parameters from `desde` + 1:
// the lower bound (or 0 for a negative one when clamped), the value above
// it and the upper bound above that.
void grafico_cotas(int desde, int n, bool clamp, std::string_view title) {
  const ParamAG& p = PARAM_AG;
  // n is cut to the parameters left after desde: with desde five short of kMaxParam, an n of 8
  // becomes 5, so the loop does not index past kMaxParam.
  n = std::clamp(n, 0, kMaxParam - std::clamp(desde, 0, kMaxParam));
  Serie s(n, 3);
  for (int i = 1; i <= n; ++i) {
    const auto k = static_cast<std::size_t>(desde + i - 1);
    // The three series are increments that add up to PARMAX. Bounds 2 and 9 with value 5 give 2, 3
    // and 4; a lower bound of -1 with clamp gives 0, 5 and 4, because the value is measured from
    // the clamped bound.
    const double lo = clamp ? std::max(p.PARMIN[k], 0.0) : p.PARMIN[k];
    s.at(i, 1) = static_cast<float>(lo);
    s.at(i, 2) = static_cast<float>(p.XAG[k] - lo);
    s.at(i, 3) = static_cast<float>(p.PARMAX[k] - p.XAG[k]);
  }
  graphs::GraficoCurvas(s.v, n, n, 3, 3, "VARS", title, "Variable", kValor, 0.0);
}

// An evolution chart of one table of the store.
void evolucion_tabla(const graphs::TablaAG& t, int S, int mcols, int nseries, std::string_view mode,
                     std::string_view title, std::string_view ytitle = kValor) {
  // t.rows is the stride between columns and must be passed whole; only the number of generations
  // drawn is limited, so that a large S does not read beyond a column.
  graphs::graficosEvolucion(t.v, t.rows, std::min(S, t.rows), mcols, nseries, mode, title, kGeneracion, ytitle);
}

// Columns of a table of the store, generations 1..S, each limited to cap
// when one is given.
Serie columnas(const graphs::TablaAG& t, int S, std::initializer_list<int> cols, float cap = 0.0f, bool limita = false) {
  Serie s(S, static_cast<int>(cols.size()));
  // c is the column of the chart and col that of the store: asking for {5, 6} fills columns 1 and
  // 2.
  int c = 1;
  for (int col : cols) {
    for (int g = 1; g <= S; ++g) {
      const float v = t.valor(g, col);
      s.at(g, c) = limita ? std::min(v, cap) : v;
    }
    ++c;
  }
  return s;
}

// Graph 10: the population ranked by decreasing penalised function value.
void poblacion_actual() {
  const ParamAG& p = PARAM_AG;
  GraficosAG& st = GRAFICOS_AG;
  // N may not pass the length of trabajo, whatever population size is set.
  const int N = std::clamp(p.NPOPSIZ, 0, kMaxPob);
  std::array<float, kMaxPob> trabajo{};
  for (int j = 0; j < N; ++j)
    trabajo[static_cast<std::size_t>(j)] = static_cast<float>(p.FOBJPOB[static_cast<std::size_t>(j)] +
                                                               p.PENPOB[static_cast<std::size_t>(j)]);
  // The cap is fixed in generation 1 and later generations reuse it, so graph 10 keeps one scale
  // through the run. With FPMIN1 = 4 and FVOPT = 10 it is min(10, 25) = 10.
  if (p.IGEN == 1) st.Tope = static_cast<float>(std::min(2.5 * p.FPMIN1, 2.5 * p.FVOPT));
  // A selection by repeated search: each pass takes the largest total left. Totals 3, 7 and 5 come
  // out in the order 7, 5, 3, and equal totals keep the order of their individuals because the
  // comparison is strict.
  for (int r = 0; r < N; ++r) {
    int elegido = -1;
    // Starting from minus infinity lets zero and negative totals be chosen, while a NaN fails the
    // comparison and is passed over.
    float mayor = -std::numeric_limits<float>::infinity();
    for (int j = 0; j < N; ++j)
      if (trabajo[static_cast<std::size_t>(j)] > mayor) {
        mayor = trabajo[static_cast<std::size_t>(j)];
        elegido = j;
      }
    if (elegido < 0) {
      // Nothing comparable is left: the position shows nothing.
      core::AVISOS_T("SEGUIR", core::fmt("('Valor imax:',I4,' no válido')"_l1, {0}));
      st.A[static_cast<std::size_t>(r)] = st.B[static_cast<std::size_t>(r)] = 0.0f;
      continue;
    }
    const auto e = static_cast<std::size_t>(elegido);
    // The cap applies to what is shown and not to the ranking, which used the full totals. Once
    // the objective itself reaches the cap, a and b are equal and the penalty part has no height.
    const float a = std::min(static_cast<float>(p.FOBJPOB[e]), st.Tope);
    const float b = std::min(static_cast<float>(p.FOBJPOB[e] + p.PENPOB[e]), st.Tope);
    st.A[static_cast<std::size_t>(r)] = a;
    st.B[static_cast<std::size_t>(r)] = b;
    // The notices name the individual's number in the population, counted from 1, and not its
    // position in the ranking.
    if (a <= 0.0f) core::AVISOS_T("SEGUIR", core::fmt("('Valor <= 0 de FObj. imax:',I4)", {elegido + 1}));
    if (b <= 0.0f) core::AVISOS_T("SEGUIR", core::fmt("('Valor <= 0 de FObj+FPen. imax:',I4)", {elegido + 1}));
    // Marks the individual as taken: -1 lies below every total of zero or more, so the next pass
    // moves on to the next largest.
    trabajo[e] = -1.0f;
  }
}

void grafico_poblacion() {
  const GraficosAG& st = GRAFICOS_AG;
  const int N = std::clamp(PARAM_AG.NPOPSIZ, 0, kMaxPob);
  // Column 1 is left at 0 so that the stack starts from the axis, in the same three-series layout
  // as the bound charts. A = 3 and B = 5 give 0, 3 and 2, the last being the penalty alone.
  Serie s(N, 3);
  for (int r = 1; r <= N; ++r) {
    s.at(r, 2) = st.A[static_cast<std::size_t>(r - 1)];
    s.at(r, 3) = st.B[static_cast<std::size_t>(r - 1)] - st.A[static_cast<std::size_t>(r - 1)];
  }
  graphs::GraficoCurvas(s.v, N, N, 3, 3, "VARS", "Funciones (FObj y FPen)", "Individuo", kValor, st.Tope);
}

// A title piece added to a title without their trailing blanks.
void anade(std::string& title, const std::string& piece) {
  // No separator is added here, so a piece that needs one brings it at its own start, as the label
  // " DVE" does.
  title = std::string(core::trimmed(title)) + std::string(core::trimmed(piece));
}

// Draws graph k into window h for generations 1..S.
void dibuja_grafico(int k, int h, int S, const Cuentas& c) {
  const graphs::HistorialAG& hist = graphs::HISTORIAL_AG;
  const ParamAG& p = PARAM_AG;
  // The chart calls below take no window handle, so this selection has to come first to direct
  // them. DibFunsAG puts the earlier selection back when its loop is done.
  platform::select_window(h);
  const auto titulo = [&](std::string_view t) { platform::set_window_title(h, t); };
  switch (k) {
    case 1:
      titulo("Variables");
      // The lower bound is clamped to 0 for the property variables of a TOEF problem; user
      // variables show theirs even when negative.
      if (c.toef && c.nvp > 0)
        grafico_cotas(0, c.nvp, true, "Variables de propiedades");
      else if (!c.toef && c.c3 > 0)
        grafico_cotas(0, c.c3, false, "Variables de usuario");
      break;
    case 2:
      titulo("Evolución"_l1);
      if (c.toef && c.nvp > 0)
        evolucion_tabla(hist.VarPropAG, S, kMaxParam, c.nvp, "VARS", "Variables de propiedades", "Variables");
      else if (!c.toef && c.c3 > 0)
        evolucion_tabla(hist.VarUsuAG, S, kMaxParam, c.c3, "VARS", "Variables de usuario");
      break;
    case 3:
      titulo("Variables");
      // The geometry variables follow the property ones in the parameter list, hence the offset:
      // with nvp = 4 and nvg = 3 the chart shows parameters 5 to 7.
      grafico_cotas(c.nvp, c.nvg, false, "Variables de geometría"_l1);
      break;
    case 4:
      titulo("Evolución"_l1);
      evolucion_tabla(hist.VarGeomAG, S, kMaxParam, c.nvg, "VARS", "Variables de geometría"_l1);
      break;
    case 5:
      // The stored series count decides for TOEF problems. For the others c1 decides whether to
      // draw, while the number of series still comes from the store.
      if (c.toef && hist.SeriesRest[graphs::kHistT] > 0) {
        titulo("Evolución"_l1);
        evolucion_tabla(hist.RestAG[graphs::kHistT], S, graphs::kColsRestAG, hist.SeriesRest[graphs::kHistT], "REST",
                        "Restricciones de tensión"_l1);
      } else if (!c.toef && c.c1 > 0) {
        titulo("Evolución"_l1);
        evolucion_tabla(hist.RestAG[graphs::kHistU], S, graphs::kColsRestAG, hist.SeriesRest[graphs::kHistU], "REST",
                        "Restricciones de usuario");
      }
      break;
    case 6:
      titulo("Evolución"_l1);
      evolucion_tabla(hist.RestAG[graphs::kHistE], S, graphs::kColsRestAG, hist.SeriesRest[graphs::kHistE], "REST",
                      "Restricciones de esbeltez");
      break;
    case 7:
      titulo("Evolución"_l1);
      evolucion_tabla(hist.RestAG[graphs::kHistD], S, graphs::kColsRestAG, hist.SeriesRest[graphs::kHistD], "REST",
                      "Restricciones de desplazamiento");
      break;
    case 8: {
      titulo("Evolución"_l1);
      const graphs::TablaAG& t = hist.ResumenAG;
      // All three series are limited to column 4 of generation 1, so one huge later value does not
      // flatten the rest. The title takes the unlimited figures: with a cap of 100, a value of 250
      // is drawn at 100 and written as 250.
      const Serie s = columnas(t, S, {2, 3, 4}, t.valor(1, 4), true);
      const std::string title = core::fmt("('Fo(',EN12.3,') Fp(',EN12.3,') Fv(',EN12.3,')')",
                                          {t.valor(S, 2), t.valor(S, 3), t.valor(S, 4)});
      graphs::graficosEvolucion(s.v, S, S, 3, 3, "VARS", title, kGeneracion, kValor);
      break;
    }
    case 9: {
      titulo("Evolución"_l1);
      const graphs::TablaAG& t = hist.ResumenAG;
      // The cap is one and a half times column 6 of generation 1: a first value of 40 limits both
      // curves to 60.
      const Serie s = columnas(t, S, {5, 6}, 1.5f * t.valor(1, 6), true);
      const std::string title =
          core::fmt("('medFuncVal(',EN12.3,') medFuncValR(',EN12.3,')')", {t.valor(S, 5), t.valor(S, 6)});
      graphs::graficosEvolucion(s.v, S, S, 6, 2, "VARS", title, kGeneracion, kValor);
      break;
    }
    case 10:
      titulo("Datos Población"_l1);
      grafico_poblacion();
      break;
    case 11: {
      titulo("Evolución"_l1);
      const graphs::TablaAG& t = hist.EstadisticasAG;
      Serie s(S, 3);
      std::string title;
      // n counts the families present, so their series are packed from column 1 without gaps. With
      // nre = 0, DVT takes column 1 and DVD column 2, and the title pieces follow the same order.
      int n = 0;
      const auto familia = [&](bool present, int col, std::string_view label) {
        if (!present) return;
        ++n;
        for (int g = 1; g <= S; ++g) s.at(g, n) = t.valor(g, col);
        anade(title, core::fmt("(A,'(',F5.1,')')", {label, t.valor(S, col)}));
      };
      familia(c.nrt > 0, 3, "DVT");
      familia(c.nre > 0, 4, " DVE");
      familia(c.nrd > 0, 5, " DVD");
      title += " %";
      // With no family present, the window gets its caption but no chart.
      if (n > 0) graphs::graficosEvolucion(s.v, S, S, 3, n, "FUNS", title, kGeneracion, kValor);
      break;
    }
    case 12: {
      titulo("Evolución"_l1);
      const graphs::TablaAG& t = hist.EstadisticasAG;
      const Serie s = columnas(t, S, {1, 2, 9});
      const std::string title = core::fmt("('posMDV (',F5.1,') DVs(',F5.1,') medPR(',F5.1,') %')",
                                          {t.valor(S, 1), t.valor(S, 2), t.valor(S, 9)});
      graphs::graficosEvolucion(s.v, S, S, 3, 3, "FUNS", title, kGeneracion, kValor);
      break;
    }
    case 13: {
      titulo("Evolución"_l1);
      // The first penalty switch that is on, in this order, names the curves; the columns drawn
      // are 6 to 8 in each case, so only the title tells what they hold. With none on, nothing is
      // drawn.
      const std::string_view title = p.PENCP    ? "CoefCPT, CoefCPE, CoefCPD"
                                     : p.PENCPP ? "CoefCPPT, CoefCPPE, CoefCPPD"
                                     : p.PENDNV ? "PenCalcDNV,PenApliDNV,medPenApliDNV (% minF)"
                                     : p.PENRP  ? "CoefRPP,CoefRPV,CoefRPA"
                                                : "";
      if (title.empty()) break;
      const Serie s = columnas(hist.EstadisticasAG, S, {6, 7, 8});
      graphs::graficosEvolucion(s.v, S, S, 3, 3, "PENS", title, kGeneracion, kValor);
      break;
    }
    default:
      break;
  }
}

}  // namespace

// S goes back to 0 with the rest, so a "rege" that follows clears the windows instead of repeating
// an old chart.
void IniGraficosAG() { GRAFICOS_AG = GraficosAG{}; }

// Any word other than "actv" keeps the stored generation and population. The window that was
// current on entry is selected again on both ways out.
void DibFunsAG(int mode, std::string_view word) {
  const ParamAG& p = PARAM_AG;
  GraficosAG& st = GRAFICOS_AG;
  const bool actv = core::same_text(word, "actv");
  // The generation shown never passes the store.
  const int tope = std::min(p.MAXGEN, graphs::HISTORIAL_AG.MaxGenHist);
  // The limit also applies to a kept S, since the store or MAXGEN may have become smaller since
  // the last call. IGEN = 80 with a store of 50 generations shows 50.
  st.S = std::max(std::min(actv ? p.IGEN : st.S, tope), 0);
  const int previa = platform::current_window();
  // With no generation to show, every open function window is wiped to the background colour,
  // whatever mode says, and graph 10's arrays are left as they are.
  if (st.S == 0) {
    const core::Colores& col = core::COLORES;
    constexpr auto fondo = static_cast<std::size_t>(core::kFondoF);
    for (int k = 1; k <= graphs::VENTANAS_FUNCIONES.NumVentanas; ++k) {
      const int h = graphs::VentanaFunciones(k);
      if (h < 0) continue;
      platform::select_window(h);
      platform::clear_window(h, col.rojo[fondo], col.verde[fondo], col.azul[fondo], 1.0f);
    }
    // The earlier window may have been closed in the meantime; the main window then takes its
    // place.
    platform::select_window(platform::window_exists(previa) ? previa : platform::kMainWindow);
    return;
  }
  // Graph 10 reads A, B and Tope, so the ranking must be finished before the loop draws.
  if (actv) poblacion_actual();
  const Cuentas c = cuentas();
  for (int k = 1; k <= 13; ++k) {
    // Graph 13 waits until column 1 of the statistics is above zero in generation 1.
    if (k == 13 && graphs::HISTORIAL_AG.EstadisticasAG.valor(1, 1) <= 0.0f) continue;
    const int h = ventana_grafico(k);
    // Up to 20, mode is compared with the window handle and not with the graph number, so several
    // graphs that share a window are all drawn into it.
    if (h < 0 || (mode <= 20 && mode != h)) continue;
    dibuja_grafico(k, h, st.S, c);
  }
  platform::select_window(platform::window_exists(previa) ? previa : platform::kMainWindow);
}

// Works directly on the live XAG and IGEN, because the evaluation and the graphs read them there.
// Both are saved by value first.
void MostrarIndividuosAG(int g1, int g2, int i1, int i2, float pause) {
  ParamAG& p = PARAM_AG;
  const graphs::HistorialAG& h = graphs::HISTORIAL_AG;
  const ListaParam x0 = p.XAG;
  const int ig0 = p.IGEN;
  const bool toef = core::padded(input::ParamsCP.IDPU, 4).substr(0, 4) == "TOEF";
  // Within the store as it was created, whatever the settings now say.
  const int gmax = std::min(p.MAXGEN, h.MaxGenHist), imax = std::min(p.NPOPSIZ, h.PobHist);
  // Design values beyond np are not in the replay and keep their current value while it runs.
  const int np = std::clamp(std::min(p.NPARAM, h.ParHist), 0, kMaxParam);
  // The break below leaves only the inner loop; the STATUS test here then stops the remaining
  // generations. A STATUS already set on entry means nothing is replayed.
  for (int gg = std::max(g1, 1); gg <= std::min(g2, gmax) && core::STATUS == 0; ++gg) {
    for (int j = std::max(i1, 1); j <= std::min(i2, imax); ++j) {
      // The stored design evaluated as it is.
      for (int k = 1; k <= np; ++k) p.XAG[static_cast<std::size_t>(k - 1)] = h.valor(gg, j, k);
      const EvaluacionAG r = ag_EvalIndiv(j, std::span<double>(p.XAG.data(), static_cast<std::size_t>(np)));
      // A stop request or a failure ends the replay.
      if (core::STATUS != 0) break;
      core::call_hook(core::HOOKS.RefrescarModelo);
      // Must precede the drawing: "actv" takes the generation to show from IGEN.
      p.IGEN = gg;
      DibFunsAG(kTodasVentanasAG, "actv");
      const std::string line =
          toef ? core::fmt("('g=',I4,' i=',I4,' Fo=',G11.4,' Fp=',G11.4,' PT=',G11.4,' PE=',G11.4,' PD=',G11.4)",
                           {gg, j, r.fobj, r.Fp, r.PT, r.PE, r.PD})
               : core::fmt("('g=',I4,' i=',I4,' Fo=',G11.4,' Fp=',G11.4,' PU=',G11.4)", {gg, j, r.fobj, r.Fp, r.PU});
      core::AVISOS_T("SEGUIR", core::trimmed(line));
      core::PAUSA(pause);
    }
  }
  // Reached after a break as well, so a stopped replay also restores the design. GRAFICOS_AG is
  // not restored: its S stays at the last generation drawn.
  p.XAG = x0;
  p.IGEN = ig0;
}

}  // namespace genetic
