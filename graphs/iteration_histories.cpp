// The iteration histories: the request of the optimiser, the row of the
// current iteration and the dispatch of the progress plots.
#include "graphs/iteration_histories.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/colors.hpp"
#include "core/fatal.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "graphs/function_windows.hpp"
#include "graphs/plot_settings.hpp"
#include "graphs/progress_plots.hpp"
#include "input/problem_control.hpp"
#include "model/element_info.hpp"
#include "model/info_services.hpp"
#include "results/constraint_info.hpp"

namespace graphs {

namespace {

// Lies above the clamp's upper limit of 1, so a clamped constraint value is below it and takes its
// place in the minimum of AEV_FUNS.
constexpr float kSinRestriccion = 2.0f;  // a group without constraints of the family

// Clamps before narrowing: 3.7 is stored as 1 and -0.25 stays as it is.
float acota(double v) { return static_cast<float>(std::clamp(v, -1.0, 1.0)); }

// Only the first four characters count. The padding lets a shorter identifier compare as
// different.
bool general() { return core::padded(input::ParamsCP.IDPU, 4).substr(0, 4) == "TOEF"; }

// The elements of a named array of doubles.
bool doubles(std::string_view name, std::span<const double>& out) {
  // The span is a view of pool memory, not a copy, and covers all three dimensions. When either
  // lookup fails, out keeps its previous value.
  int nf = 0, nc = 0, np = 0, length = 0, pos = 0;
  std::string type;
  if (core::TAMANO(name, nf, nc, np, type, length) != 0 || core::BUSCA(name, pos) != 0) return false;
  out = std::span<const double>(core::DA(pos), static_cast<std::size_t>(nf) * nc * np);
  return true;
}

// A failed query counts as absent, the same as a zero flag.
bool existe(std::string_view name) {
  int flag = 0;
  return core::EXISTE(name, flag) == 0 && flag != 0;
}

// One order of the constraint-information service.
bool restriccion(int index, int second, std::string_view order, int& value) {
  // Only the integer answer reaches the caller; the real and the word are received here because
  // the service takes them, and are then dropped.
  double rv = 0.0;
  std::string word = "    ";
  return results::inf_rests(index, second, order, value, rv, word) == 0;
}

// The property group of the element of a stress (slenderness) constraint.
bool grupo(int constraint, std::string_view element_order, int& group) {
  // Goes from constraint to group in three steps: "IRL " gives a local index, element_order
  // ("NERT" or "NERE") turns that index into an element, and "KPG " gives the element's group. A
  // failure at any step leaves group untouched.
  int local = 0, element = 0;
  if (!restriccion(constraint, 1, "IRL ", local) || !restriccion(local, 1, element_order, element)) return false;
  std::array<std::int32_t, 1> kpg{};
  std::array<double, 1> unused{};
  std::string cres = "    ";
  if (model::Inf_elems(element, "KPG ", kpg, unused, cres) != 0) return false;
  group = kpg[0];
  return true;
}

std::span<float> reales(int pos, std::size_t n) { return {core::RA(pos), n}; }

}  // namespace

// Clearing Opciones as well makes the next ORG_FUNS choose the scales and plot options again.
void IniHistorialFunciones() { HISTORIAL_F = EstadoHistorialFunciones{}; }

// Returns a reference into the shared state, so the increment in MFUNS persists from call to call.
int& ContadorIteraciones() { return core::ESTADO.DibujoFunciones[1]; }

// Chooses the plot options once, then rebuilds the switches from "REFU" on each call. The members
// starting with R carry the choices over to later calls. Failures are reported through
// ErrorIrrecuperable, and MFUNS then tests core::STATUS before going on.
void ORG_FUNS() {
  EstadoHistorialFunciones& s = HISTORIAL_F;
  if (!s.Opciones) {
    std::span<const double> vdis;
    if (!doubles("VDIS", vdis)) {
      core::ErrorIrrecuperable("ORG_FUNS");
      return;
    }
    // Property variables below 0.01 (areas in m2) are drawn times 10^4.
    const bool small = !vdis.empty() && vdis[0] < 0.01;
    // The first variable alone decides, and only until the options are reset: with 0.0025 in
    // front, all property variables are scaled by 10000 and that one is drawn as 25.
    s.EscalaPropiedades = small ? 10000.0f : 1.0f;
    s.EtiquetaPropiedades = small ? "*10E+4" : "      ";
    s.Escala = 1.0f;
    s.EvolucionPropiedades = s.EvolucionGeometria = true;
    s.RangoPropiedades = s.RangoGeometria = false;
    s.EvolucionUsuario = s.RangoUsuario = true;
    s.Opciones = true;
  }
  // Nothing asked for in an earlier call may survive here; what must last is in the remembered
  // choices.
  s.Avanzar = s.Dibujar = s.Variables = s.Objetivo = s.Restricciones = s.Derivadas = false;
  int pos = 0;
  if (core::BUSCA("REFU", pos) != 0) {
    core::ErrorIrrecuperable("ORG_FUNS");
    return;
  }
  const std::string_view refu(core::CHA(pos), 4);
  if (refu == "REDI") {
    s.Variables = s.RVariables;
    s.Objetivo = s.RObjetivo;
    s.Restricciones = s.RRestricciones;
    s.Derivadas = s.RDerivadas;
    s.Dibujar = true;
    return;
  }
  // The letters add up: "IVF " advances and draws the variables, the objective and the
  // constraints. V, F and S also set the remembered choice, so a later letter that copies the
  // remembered values cannot switch off what an earlier one asked for.
  for (char c : refu) {
    switch (c) {
      case 'I':
        s.Avanzar = s.Dibujar = true;
        s.Derivadas = s.RDerivadas;
        break;
      case 'V':
        s.Variables = s.RVariables = s.Dibujar = true;
        break;
      case 'F':
        s.Objetivo = s.Restricciones = s.RObjetivo = s.RRestricciones = s.Dibujar = true;
        break;
      // Brings back the earlier choices beside the derivatives: after "IVF ", a call with "S   "
      // draws all four kinds.
      case 'S':
        s.Derivadas = s.RDerivadas = s.Dibujar = true;
        s.Variables = s.RVariables;
        s.Objetivo = s.RObjetivo;
        s.Restricciones = s.RRestricciones;
        break;
      default:
        break;
    }
  }
}

// Needs n from 1 to kFilasHistorial. The tables are stored by columns, so column c (from 0) of the
// row is at row + c * R: iteration 3 of the second variable goes to 2 + 1 * 100 = 102.
bool AEV_FUNS(int n, std::span<const double> vdis, double fobj, std::span<const double> dfob,
              std::span<const double> rest, const HistorialFunciones& h) {
  const auto fatal = [] {
    core::ErrorIrrecuperable("AEV_FUNS");
    return false;
  };
  constexpr std::size_t R = kFilasHistorial;
  const std::size_t row = static_cast<std::size_t>(n - 1);
  // Takes constraint numbers from 1; a number past the end of rest reads as 0.
  const auto value = [&](int i) { return static_cast<std::size_t>(i) <= rest.size() ? rest[static_cast<std::size_t>(i - 1)] : 0.0; };
  float* vars = core::RA(h.evvars);
  float* ders = core::RA(h.evdfob);
  // Arrays shorter than NV are filled out with zeros, so no old value stays in the row.
  for (int i = 0; i < h.NV; ++i) {
    const std::size_t at = row + static_cast<std::size_t>(i) * R;
    vars[at] = static_cast<std::size_t>(i) < vdis.size() ? static_cast<float>(vdis[static_cast<std::size_t>(i)]) : 0.0f;
    ders[at] = static_cast<std::size_t>(i) < dfob.size() ? static_cast<float>(dfob[static_cast<std::size_t>(i)]) : 0.0f;
  }
  core::RA(h.evfobj)[row] = static_cast<float>(fobj);
  // A built-in problem has a single family of constraints and finishes here, without the
  // constraint-information service.
  if (!h.general) {
    for (int i = 1; i <= h.NRGU; ++i) core::RA(h.evresgu)[row + static_cast<std::size_t>(i - 1) * R] = acota(value(i));
    return true;
  }
  int nrt = 0, nre = 0;
  if (core::LECMDE_1("NRT", nrt) != 0 || core::LECMDE_1("NRE", nre) != 0) return fatal();
  int unused = 0;
  // "A_IM" goes to the service before the group lookups and "C_IM" after them; ERG_FUNS does the
  // same around its constraint plots.
  if (!restriccion(0, 0, "A_IM", unused)) return fatal();
  // The least constraint of each property group, 2.0 where a group has none.
  const auto por_grupos = [&](int pos, int first, int count, std::string_view element_order) {
    float* table = core::RA(pos);
    // The row may already hold values from an earlier call for the same iteration, so it is reset
    // before the minimum is taken. Otherwise an old, lower value would win.
    for (int g = 0; g < h.NG; ++g) table[row + static_cast<std::size_t>(g) * R] = kSinRestriccion;
    for (int i = first; i < first + count; ++i) {
      const float v = acota(value(i));
      int g = 0;
      if (!grupo(i, element_order, g)) return false;
      // A group outside 1 to NG has no column in the table; its constraint is skipped without an
      // error.
      if (g < 1 || g > h.NG) continue;
      float& least = table[row + static_cast<std::size_t>(g - 1) * R];
      if (v < least) least = v;
    }
    return true;
  };
  // Constraints are numbered family after family: with nrt = 12 and nre = 5, the first call covers
  // 1 to 12 and the second 13 to 17.
  if ((nrt > 0 && h.NG > 0 && !por_grupos(h.ev_rtp, 1, nrt, "NERT")) ||
      (nre > 0 && h.NG > 0 && !por_grupos(h.ev_rep, nrt + 1, nre, "NERE")))
    return fatal();
  // Continues the numbering: with nrt = 12, nre = 5 and NRD = 3, these are constraints 18 to 20
  // and the NREG ones start at 21.
  for (int k = 1; k <= h.NRD; ++k) core::RA(h.evresd)[row + static_cast<std::size_t>(k - 1) * R] = acota(value(nrt + nre + k));
  for (int k = 1; k <= h.NREG; ++k)
    core::RA(h.evreseg)[row + static_cast<std::size_t>(k - 1) * R] = acota(value(nrt + nre + h.NRD + k));
  if (!restriccion(0, 0, "C_IM", unused)) return fatal();
  return true;
}

// Types and colours pass their value as the integer, on and off as the word, and "INGX" as reals.
void OrdenesComunes(int symbol) {
  VtF_orden("TTEJ", 1, {}, "");
  VtF_orden("CTEJ", core::kNegro, {}, "");
  VtF_orden("TLEJ", 1, {}, "");
  VtF_orden("CLEJ", core::kNegro, {}, "");
  VtF_orden("CLGR", core::kGrisM, {}, "");
  VtF_orden("TPFU", symbol, {}, "");
  VtF_orden("CPFU", -1, {}, "");
  VtF_orden("TLFU", 1, {}, "");
  VtF_orden("CLFU", -1, {}, "");
  VtF_orden("TCFU", 1, {}, "");
  VtF_orden("EJES", 0, {}, "SI");
  VtF_orden("FUNC", 0, {}, "SI");
  VtF_orden("ETIQ", 0, {}, "NO");
  VtF_orden("INGX", 0, {1.0f, 0.0f}, "");
}

void ERG_FUNS(int iter, std::span<const double> vdis, std::span<const double> dmin, std::span<const double> dmax,
              double fobj, std::span<const double> dfob, std::span<const double> rest, const HistorialFunciones& h) {
  EstadoHistorialFunciones& s = HISTORIAL_F;
  // At iteration 1 a curve has one point and no segment to join, so a different marker is passed
  // than for later iterations.
  const int symbol = iter == 1 ? 6 : 0;
  OrdenesComunes(symbol);
  // Iteration 1 starts the axis afresh at 10. After that its end is kept above the iteration in
  // steps of 5: iteration 10 gives 15, and a jump to 23 gives 25.
  if (iter == 1) s.NX = 10;
  while (iter >= s.NX) s.NX += 5;

  Evolucion e;
  e.capacidad = kFilasHistorial;
  e.lifun = std::span<int>(core::IA(h.lifun), static_cast<std::size_t>(h.NC));
  e.liter = std::span<int>(core::IA(h.liter), kFilasHistorial);
  e.iter = iter;
  e.NX = s.NX;
  ArgsVariables v;
  v.vdis = vdis;
  v.dmin = dmin;
  v.dmax = dmax;
  v.ndv = h.NV;
  v.livars = reales(h.livars, static_cast<std::size_t>(h.NV) * 6);
  v.maxcurves = h.NC;
  v.symbol = symbol;

  // A general problem makes two plots, properties in area 1 and geometry in area 2, reusing v with
  // only the scale, area and view flags changed. A built-in problem makes one call with evolution
  // in area 1 and range in area 2.
  if (s.Variables) {
    if (h.general) {
      v.scale = s.EscalaPropiedades;
      v.area_evolucion = 1;
      v.evolucion = s.EvolucionPropiedades;
      v.rango = s.RangoPropiedades;
      REP_VPR(v, e, s.EtiquetaPropiedades);
      if (core::STATUS != 0) return;
      v.scale = s.Escala;
      v.area_evolucion = 2;
      v.evolucion = s.EvolucionGeometria;
      v.rango = s.RangoGeometria;
      REP_VGE(v, e);
    } else {
      v.scale = s.Escala;
      v.area_evolucion = 1;
      v.area_rango = 2;
      v.evolucion = s.EvolucionUsuario;
      v.rango = s.RangoUsuario;
      REP_VGU(v, e);
    }
    if (core::STATUS != 0) return;
  }
  if (s.Objetivo) {
    REP_FOBJ(fobj, e, s.Escala, 5);
    if (core::STATUS != 0) return;
  }
  if (s.Restricciones) {
    if (h.general) {
      int unused = 0;
      if (!restriccion(0, 0, "A_IM", unused)) {
        core::ErrorIrrecuperable("ERG_FUNS");
        return;
      }
      REP_RET(h.NG, e, s.Escala, 6);
      if (core::STATUS == 0) REP_REE(h.NG, e, s.Escala, 3);
      if (core::STATUS == 0) REP_RED(e, s.Escala, 7);
      if (core::STATUS == 0) REP_REEG(e, s.Escala, 8);
      if (core::STATUS != 0) return;
      if (!restriccion(0, 0, "C_IM", unused)) {
        core::ErrorIrrecuperable("ERG_FUNS");
        return;
      }
    } else {
      REP_REGU(rest, "RMV ", e, s.Escala, 6);
      if (core::STATUS != 0) return;
    }
  }
  if (s.Derivadas) {
    int nreg = 0;
    if (core::LECMDE_1("NREG", nreg) != 0) {
      core::ErrorIrrecuperable("ERG_FUNS");
      return;
    }
    // The last argument is 8 only without NREG constraints, since 8 is also the area passed to
    // REP_REEG; otherwise it repeats the 4 before it.
    REP_DFOB(dfob, h.NV, e, s.Escala, 4, nreg < 1 ? 8 : 4);
  }
}

// The order matters: the sizes come first, then the history arrays, then ORG_FUNS, the counter,
// the recording and the drawing. The design is recorded even when nothing is to be drawn.
void MFUNS() {
  const auto fatal = [] { core::ErrorIrrecuperable("MFUNS"); };
  HistorialFunciones h;
  h.general = general();
  std::span<const double> fobj, vdis, dmin, dmax, dfob, df, vopt, rest, dres, dg;
  if (!doubles("FOBJ", fobj) || fobj.empty() || !doubles("VDIS", vdis) || !doubles("DMIN", dmin) ||
      !doubles("DMAX", dmax))
    return fatal();
  h.NV = static_cast<int>(vdis.size());
  if (h.NV < 1) return fatal();
  if (h.general) {
    int nvp = 0;
    double d = 0.0;
    std::string c = "    ";
    if (model::inf_pc_a(0, "NPG", h.NG, d, c) != 0 || core::LECMDE_1("NVP", nvp) != 0) return fatal();
    h.NT = nvp + h.NG;
  } else {
    h.NG = h.NT = h.NV;
  }
  if (!doubles("DFOB", dfob) || !doubles("DF", df) || !doubles("VOPT", vopt) || core::LECMDE_1("NREST", h.NREST) != 0 ||
      !doubles("REST", rest) || !doubles("DRES", dres) || !doubles("DG", dg))
    return fatal();
  // The limit of 75 holds back only the constraint count: NREST = 200 gives 75, but NT = 90 still
  // raises NC to 90.
  h.NC = std::max(std::min(h.NREST + 5, kMaxColumnasGraficos), h.NT);
  if (h.general) {
    if (core::LECMDE_1("NRD", h.NRD) != 0 || core::LECMDE_1("NREG", h.NREG) != 0) return fatal();
  } else if (core::LECMDE_1("NRGU", h.NRGU) != 0) {
    return fatal();
  }
  // VALFUN and LIFUN are made for every problem and need at least one element.
  h.NC = std::max(h.NC, 1);

  // The arrays of the histories: each only when its count is above 0.
  struct Tabla {
    std::string_view name, type;
    int nf, nc;
    int* pos;
    bool wanted;
  };
  // Sizes and conditions are copied here, so the counts in h must be final by now. Each pos points
  // into h, so creating or finding an array fills in its position there.
  const std::array<Tabla, 12> tablas{{
      {"EVVARS", "R", kFilasHistorial, h.NV, &h.evvars, h.NV > 0},
      {"EVFOBJ", "R", kFilasHistorial, 1, &h.evfobj, true},
      {"EVDFOB", "R", kFilasHistorial, h.NV, &h.evdfob, h.NV > 0},
      {"EVRESGU", "R", kFilasHistorial, h.NRGU, &h.evresgu, !h.general && h.NRGU > 0},
      {"EVRESD", "R", kFilasHistorial, h.NRD, &h.evresd, h.general && h.NRD > 0},
      {"EVRESEG", "R", kFilasHistorial, h.NREG, &h.evreseg, h.general && h.NREG > 0},
      {"EV_RTP", "R", kFilasHistorial, h.NG, &h.ev_rtp, h.general && h.NG > 0},
      {"EV_REP", "R", kFilasHistorial, h.NG, &h.ev_rep, h.general && h.NG > 0},
      {"VALFUN", "R", 1, h.NC, &h.valfun, true},
      {"LIFUN", "E", h.NC, 1, &h.lifun, true},
      {"LITER", "E", kFilasHistorial, 1, &h.liter, true},
      {"LIVARS", "R", h.NV, 6, &h.livars, h.NV > 0},
  }};
  // Either array is enough to show that the histories were made; from then on a wanted array that
  // cannot be found is fatal.
  if (!existe("EVFOBJ") && !existe("EVVARS")) {
    for (const Tabla& t : tablas)
      if (t.wanted && (core::CREA_C(t.name, t.type, t.nf, t.nc, 1, *t.pos) != 0 || core::LIMPIA(t.name) != 0))
        return fatal();
    // Every point list is the iteration numbers, so that a plot never
    // reads a row that no iteration wrote.
    for (int i = 0; i < kFilasHistorial; ++i) core::IA(h.liter)[i] = i + 1;
    // Another problem: the range view of the user variables takes its
    // bounds afresh.
    IniRangosUsuario();
  } else {
    // h is local to the call, so the positions are looked up again each time.
    for (const Tabla& t : tablas)
      if (t.wanted && core::BUSCA(t.name, *t.pos) != 0) return fatal();
  }
  ORG_FUNS();
  if (core::STATUS != 0) return;
  EstadoHistorialFunciones& s = HISTORIAL_F;
  int& n = ContadorIteraciones();
  // Relies on ORG_FUNS having set Avanzar. When the counter does not advance, the current row is
  // overwritten, as with a trial point or a redraw; at 100 it stays at 100.
  if (s.Avanzar && core::ESTADO_OPTIM.EVPRUEBA == 0 && !DIBUJO_F.Contada) n = std::min(n + 1, kFilasHistorial);
  // Before the first counted iteration there is no row to write: row 0 would index in front of the
  // tables.
  if (n <= 0) return;
  if (!AEV_FUNS(n, vdis, fobj[0], dfob, rest, h)) return;
  if (s.Dibujar) ERG_FUNS(n, vdis, dmin, dmax, fobj[0], dfob, rest, h);
}

}  // namespace graphs
