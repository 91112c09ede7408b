// The derivatives of the functions: MP_EDER, DPANA, MTRSDER, ETRSDER and
// the difference routines DPDFF, DPDFC and DPDFX.
#include "optimisation/derivatives.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "design/design_state.hpp"
#include "design/reader_support.hpp"
#include "input/problem_control.hpp"
#include "model/info_services.hpp"
#include "optimisation/evaluation.hpp"
#include "optimisation/methods.hpp"
#include "optimisation/pool_access.hpp"
#include "optimisation/pool_views.hpp"
#include "optimisation/scaling.hpp"
#include "problems/two_foundations.hpp"
#include "results/displacement_info.hpp"
#include "sensitivities/sensitivities.hpp"

namespace optimisation {

using design::Arreglo;
using design::busca_arreglo;
using namespace core::literals;

// These are relative steps, multiplied by max(1, |x|) in cocientes: a forward step at x = 50 is 50
// * 1e-7 = 5e-6.
double paso_por_defecto(Diferencias kind) {
  switch (kind) {
    case Diferencias::Adelante: return 1.0e-7;
    case Diferencias::Centradas: return 1.0e-4;
    case Diferencias::CincoPuntos: return 1.0e-5;
  }
  return 1.0e-7;
}

// Each variable is moved in turn while the others stay at the point, and the quotients go straight
// into DF and DG. The count returned takes the objective and the constraints separately, so a
// central step wanting both adds four. Once tras_paso returns false, ok blocks further evaluations
// and ends the loop, but the current variable is still put back.
int cocientes(Diferencias kind, const ProblemaDiferencias& p) {
  const int n = static_cast<int>(p.x.size());
  const double c = p.c > 0.0 ? p.c : paso_por_defecto(kind);
  const std::size_t mm = at(std::max(p.m, 1));
  std::vector<double> g(mm);
  std::vector<int> rows;
  int evaluations = 0;
  bool ok = true;
  // The wanted functions at the point with x_i moved to v: f and g.
  // true when the constraints were evaluated there.
  const auto evalua = [&](int i, double v, bool wf, double& f) {
    p.x[at(i)] = v;
    // The objective is evaluated before the constraints; diferencias relies on this, since its
    // constraint evaluation uses the state R that the objective evaluation has just read back. If
    // the objective is not wanted, f stays 0.
    if (ok && wf) {
      f = p.objetivo(p.x);
      ++evaluations;
    }
    if (ok && !rows.empty()) {
      p.restricciones(p.x, rows, g);
      ++evaluations;
      return true;
    }
    return false;
  };
  const auto paso = [&](int pass, double s, int i, bool analysed) {
    if (ok && p.tras_paso && !p.tras_paso(pass, s, i, analysed)) ok = false;
  };
  // DG is stored by columns with ld rows: with ld = 10, j = 2 and i = 1 address element 12.
  const auto dg = [&](int j, int i) -> double& { return p.DG[at(j) + at(i) * at(p.ld)]; };

  for (int i = 0; i < n && ok; ++i) {
    const bool wf = p.quiere_f && p.quiere_f(i);
    rows.clear();
    for (int j = 0; j < p.m; ++j)
      if (p.quiere_g && p.quiere_g(j, i)) rows.push_back(j);
    const double xi = p.x[at(i)];
    // The step is absolute for small variables and relative for large ones: with c = 1e-4, x = 0.5
    // gives 1e-4 and x = 20 gives 2e-3.
    const double mag = c * std::max(1.0, std::fabs(xi));
    double f = 0.0;
    switch (kind) {
      case Diferencias::Adelante: {
        double h = mag;
        const double room = p.xu[at(i)] - xi;
        // The same shortened h divides the difference, so the quotient stays consistent. A
        // variable exactly on its upper bound has no room, keeps the full step and is evaluated
        // beyond the bound.
        if (room > 0.0 && room < h) h = room;
        const bool analysed = evalua(i, xi + h, wf, f);
        if (wf) p.DF[at(i)] = (f - p.f0) / h;
        for (int j : rows) dg(j, i) = (g[at(j)] - p.g0[at(j)]) / h;
        paso(1, 1.0 / h, i, analysed);
        break;
      }
      case Diferencias::Centradas: {
        // On a bound one side becomes 0 and the quotient turns one-sided: at the upper bound up =
        // 0, so the first evaluation is at x itself and the second at x - down.
        const double up = std::min(mag, p.xu[at(i)] - xi), down = std::min(mag, xi - p.xl[at(i)]);
        if (!(up + down > 0.0)) {
          // A variable its bounds hold still: nothing to difference.
          if (wf) p.DF[at(i)] = 0.0;
          for (int j : rows) dg(j, i) = 0.0;
          // Both passes are still reported because DDESPS needs its keep and difference calls in
          // pairs. The factor 0 makes the entry 0, and the second pass of the last variable is
          // also what prints the displacement table.
          paso(1, 0.0, i, false);
          paso(2, 0.0, i, false);
          break;
        }
        const double s = 1.0 / (up + down);
        bool analysed = evalua(i, xi + up, wf, f);
        // DF and DG hold the function values of the upper point until the lower point is
        // evaluated; only then do they become derivatives.
        if (wf) p.DF[at(i)] = f;
        for (int j : rows) dg(j, i) = g[at(j)];
        paso(1, s, i, analysed);
        analysed = evalua(i, xi - down, wf, f);
        if (wf) p.DF[at(i)] = (p.DF[at(i)] - f) * s;
        for (int j : rows) dg(j, i) = (dg(j, i) - g[at(j)]) * s;
        paso(2, s, i, analysed);
        break;
      }
      case Diferencias::CincoPuntos: {
        const double h = mag, s = 1.0 / (12.0 * h);
        // The weights pair with the points in order, giving (-f(x+2h) + 8f(x+h) - 8f(x-h) +
        // f(x-2h)) / 12h. For f = x * x at x = 1 with h = 1 this is (-9 + 32 - 0 + 1) / 12 = 2.
        constexpr std::array<double, 4> kPuntos{2.0, 1.0, -1.0, -2.0};
        constexpr std::array<double, 4> kPesos{-1.0, 8.0, -8.0, 1.0};
        double d = 0.0;
        std::vector<double> dgs(rows.size(), 0.0);
        for (std::size_t k = 0; k < kPuntos.size(); ++k) {
          evalua(i, xi + kPuntos[k] * h, wf, f);
          d += kPesos[k] * f;
          // dgs follows the order of rows, not the constraint numbers, so g is read through
          // rows[r] here and the result is stored through it below.
          for (std::size_t r = 0; r < rows.size(); ++r) dgs[r] += kPesos[k] * g[at(rows[r])];
        }
        if (wf) p.DF[at(i)] = d * s;
        for (std::size_t r = 0; r < rows.size(); ++r) dg(rows[r], i) = dgs[r] * s;
        break;
      }
    }
    // The saved value is written back instead of undoing the step by arithmetic, which could leave
    // a rounding error in the point used for the next variables.
    p.x[at(i)] = xi;
  }
  return evaluations;
}

// ---- the difference routines on the pool ------------------------------------------

namespace {

// What each routine keeps: the objective's state read back after its last
// evaluation, against which the derivative flags are compared.
std::array<int, 3> REFERENCIAS{};

// Reads the kind of an entry of ODER (4 characters).
bool tipo_derivadas(int entry, std::string& kind) {
  // Entry 1 is the objective's kind and entry 2 the constraints'. The kind keeps its trailing
  // blank, which the comparisons with "ANA " or "DFF " need.
  Arreglo oder;
  if (!busca_arreglo("ODER", oder) || static_cast<int>(oder.size()) < entry) return false;
  kind = core::padded(std::string_view(core::CHA(oder.pos + entry - 1), 4), 4);
  return true;
}

// The displacement derivatives of every optimisation variable: NGDL values
// per node, a slab of NU nodes per variable.
struct TablaDesplazamientos {
  int nu = 0, ngdl = 0, nvo = 0;
  std::vector<double> D;
  double& d(int c, int node, int v) {
    // The component runs fastest, then the node, then the variable: with ngdl = 3 and nu = 10,
    // component 1, node 2 and variable 1, all from 0, are at 1 + 3 * (2 + 10 * 1) = 37.
    return D[at(c) + at(ngdl) * (at(node) + at(nu) * at(v))];
  }
};
// The table outlives a single call because DDESPS fills one variable at a time and its second mode
// needs what the first one kept.
TablaDesplazamientos DERIVADAS_DESPLAZAMIENTOS;

void informe_desplazamientos(TablaDesplazamientos& t) {
  const int u = core::FICHSES.IFSAL;
  if (u <= 0) return;
  core::write_fmt(u, "()", {});
  core::write_fmt(u, "()", {});
  core::write_fmt(u, "(1X,A)", {"Derivadas de los desplazamientos"});
  core::write_fmt(u, "(1X,A)", {std::string(32, '=')});
  std::vector<core::FmtArg> row;
  for (int v = 0; v < t.nvo; ++v) {
    core::write_fmt(u, "(1X,A,I5,A,I5)", {"Estado de carga ", 1, " Variable ", v + 1});
    core::write_fmt(u, "(1X,A)", {std::string(37, '-')});
    for (int n = 0; n < t.nu; ++n) {
      row.assign({core::FmtArg(n + 1)});
      for (int c = 0; c < t.ngdl; ++c) row.emplace_back(t.d(c, n, v));
      core::write_fmt(u, "(1X,I5,6(1X,E12.5))", row);
    }
  }
}

// This joins the quotients to the pool. cocientes moves a private copy of the design, which the
// two evaluation functions write to VOPT before running MPEFDA; they then read back F or G. VOPT,
// F and G are put back at the end when STATUS is 0.
void diferencias(Diferencias kind, bool objective, bool constraints, const char* routine,
                 ExtrasDiferencias extras) {
  const auto falla = [routine] { return void(fatal(routine)); };
  Arreglo icon, vopt, xlv, xuv, f, g, df, dg, acti, indr, indv, idfo, idres, ires;
  if (!busca_arreglo("ICON", icon) || icon.size() < 3) return falla();
  const int m = core::IA(icon.pos)[0], n = core::IA(icon.pos)[2];
  if (!busca_arreglo("VOPT", vopt) || !busca_arreglo("XLV", xlv) || !busca_arreglo("XUV", xuv) ||
      !busca_arreglo("F", f) || !busca_arreglo("G", g) || !busca_arreglo("DF", df) || !busca_arreglo("DG", dg) ||
      !busca_arreglo("ACTI", acti) || !busca_arreglo("INDV", indv) || !busca_arreglo("IDFO", idfo) ||
      !busca_arreglo("IRES", ires) || static_cast<int>(vopt.size()) < n || static_cast<int>(indv.size()) < n)
    return falla();
  if (m > 0 && (!busca_arreglo("INDR", indr) || !busca_arreglo("IDRES", idres))) return falla();
  double epsd = 0.0;
  if (!doble("EPSD", epsd)) return falla();
  // R is a reference into the state kept for this kind. Each objective evaluation updates it, and
  // the tests for wanted derivatives of later variables see the new value.
  int& R = REFERENCIAS[static_cast<std::size_t>(kind)];
  const bool forward = kind == Diferencias::Adelante;
  // One constraint value is saved and restored even when m is 0, so G needs at least one element.
  const int mm = std::max(m, 1);

  std::vector<double> x(core::DA(vopt.pos), core::DA(vopt.pos) + n);
  const std::vector<double> x_saved = x;
  const double f0 = *core::DA(f.pos);
  const std::vector<double> g0(core::DA(g.pos), core::DA(g.pos) + mm);
  const std::int32_t* INDV = core::IA(indv.pos);
  // INDV holds design variable numbers from 1, used below to index IDFO and the columns of IDRES,
  // so a bad number is caught before the quotients start.
  for (int i = 0; i < n; ++i)
    if (INDV[i] < 1 || INDV[i] > static_cast<int>(idfo.size())) return falla();

  ProblemaDiferencias p;
  p.x = x;
  p.xl = {core::DA(xlv.pos), xlv.size()};
  p.xu = {core::DA(xuv.pos), xuv.size()};
  p.c = epsd;
  p.m = m;
  p.f0 = f0;
  p.g0 = g0;
  p.DF = {core::DA(df.pos), df.size()};
  p.DG = {core::DA(dg.pos), dg.size()};
  p.ld = dg.nf;
  // A derivative is differenced only if its state exceeds R: with R at its initial 0, a state of 1
  // is wanted, while 0 and -1 are not.
  if (objective) p.quiere_f = [&](int i) { return core::IA(idfo.pos)[INDV[i] - 1] > R; };
  if (constraints && m > 0)
    p.quiere_g = [&](int j, int i) {
      // A constraint must also be active. Its state sits in the column of the design variable:
      // INDV[i] = 3 selects the third column of IDRES.
      return core::LA(acti.pos)[j] != 0 &&
             core::IA(idres.pos)[at(j) + at(INDV[i] - 1) * at(idres.nf)] > R;
    };
  const auto pon_diseno = [&](std::span<const double> xv) {
    std::copy(xv.begin(), xv.end(), core::DA(vopt.pos));
  };
  p.objetivo = [&](std::span<const double> xv) {
    // Kinds without a tras_paso have no other way to stop, so after a failure the remaining
    // evaluations return at once and STATUS is tested when cocientes ends.
    if (core::STATUS != 0) return 0.0;
    pon_diseno(xv);
    if (core::ESCMDE_1("IFOB", 1) != 0) return falla(), 0.0;
    ORDPRO("MPEFDA", "FOBJ", "PO");
    if (forward) ORDPRO("MPEFDA", "BORR", "PO");
    if (core::STATUS != 0) return 0.0;
    MPEFDA();
    if (core::STATUS != 0) return 0.0;
    if (!forward) ORDPRO("MPEFDA", "FOBJ", "AO");
    double value = 0.0;
    if (!entero("IFOB", R) || !doble("F", value)) return falla(), 0.0;
    return value;
  };
  p.restricciones = [&](std::span<const double> xv, std::span<const int> rows, std::span<double> out) {
    if (core::STATUS != 0) return;
    pon_diseno(xv);
    std::int32_t* IRES = core::IA(ires.pos);
    const std::int32_t* INDR = core::IA(indr.pos);
    // INDR translates a retained row into its constraint number, counted from 1: INDR[j] = 7 flags
    // IRES[6]. After the evaluation the same entries are set to R.
    for (int j : rows) IRES[INDR[j] - 1] = 1;
    ORDPRO("MPEFDA", "REST", "PO");
    if (forward) ORDPRO("MPEFDA", "BORR", "PO");
    if (core::STATUS != 0) return;
    MPEFDA();
    if (core::STATUS != 0) return;
    if (!forward) ORDPRO("MPEFDA", "REST", "AO");
    Arreglo gg;
    if (!busca_arreglo("G", gg)) return falla();
    std::copy_n(core::DA(gg.pos), std::min(out.size(), gg.size()), out.begin());
    IRES = core::IA(ires.pos);
    for (int j : rows) IRES[INDR[j] - 1] = R;
  };
  if (forward && extras.desplazamientos) {
    // The displacements of the design itself, against which each forward
    // point is differenced.
    for (int i = 1; i <= n && core::STATUS == 0; ++i) DDESPS(1, 0.0, i, n, 2);
    if (core::STATUS != 0) return;
  }
  const bool central = kind == Diferencias::Centradas;
  if ((forward && extras.desplazamientos) || (central && (extras.desplazamientos || extras.reacciones)))
    p.tras_paso = [&](int pass, double s, int i, bool analysed) {
      // DDESPS computes (kept - u) * factor and the kept value is the one at x, hence the minus
      // sign: u(x) = 2, u(x + h) = 2.5 and h = 0.1 give (2 - 2.5) * -10 = 5. Central differences
      // keep the upper point instead, so s stays positive.
      if (forward) {
        // (u(x + h) - u(x)) / h; a point the analysis did not see gives 0.
        DDESPS(2, analysed ? -s : 0.0, i + 1, n, 2);
        return core::STATUS == 0;
      }
      if (extras.reacciones) problems::DREACS(pass, s, i + 1, n);
      if (core::STATUS == 0 && extras.desplazamientos) DDESPS(pass, s, i + 1, n, 2);
      return core::STATUS == 0;
    };
  cocientes(kind, p);
  if (core::STATUS != 0) return;
  // cocientes restores only its own copy of the design, so the pool still holds the last point
  // evaluated.
  std::copy(x_saved.begin(), x_saved.end(), core::DA(vopt.pos));
  *core::DA(f.pos) = f0;
  std::copy(g0.begin(), g0.end(), core::DA(g.pos));
}

}  // namespace

void DPDFF(bool objective, bool constraints, ExtrasDiferencias extras) {
  diferencias(Diferencias::Adelante, objective, constraints, "DPDFF", extras);
}
void DPDFC(bool objective, bool constraints, ExtrasDiferencias extras) {
  diferencias(Diferencias::Centradas, objective, constraints, "DPDFC", extras);
}
void DPDFX(bool objective, bool constraints, ExtrasDiferencias extras) {
  diferencias(Diferencias::CincoPuntos, objective, constraints, "DPDFX", extras);
}

void DDESPS(int mode, double factor, int i, int nvo, int final_mode) {
  const auto falla = [] { return void(fatal("DDESPS")); };
  int nu = 0, ngdl = 0;
  double dd = 0.0;
  std::string cc;
  if (model::inf_pc_a(0, "NU  ", nu, dd, cc) != 0 || model::inf_pc_a(0, "NGDL", ngdl, dd, cc) != 0 || nu < 0 ||
      ngdl < 0 || i < 1 || i > nvo)
    return falla();
  TablaDesplazamientos& t = DERIVADAS_DESPLAZAMIENTOS;
  // A change of size clears the table, so both modes must be called with the same nvo for a
  // difference to be meaningful.
  if (t.nu != nu || t.ngdl != ngdl || t.nvo != nvo) {
    t = {nu, ngdl, nvo, std::vector<double>(at(nu) * at(ngdl) * at(nvo), 0.0)};
  }
  int flag = 0;
  std::array<double, 6> u{};
  if (results::inf_desp(1, 1, model::kOrdenAIM, flag, u) != 0) return falla();
  for (int node = 1; node <= nu; ++node) {
    if (results::inf_desp(node, 1, "DESN", flag, u) != 0) {
      // The kOrdenCIM call that ends the sequence begun with kOrdenAIM is made here too, before
      // the failure is reported.
      results::inf_desp(1, 1, model::kOrdenCIM, flag, u);
      return falla();
    }
    // A query returns at most six components; any beyond them keep their initial 0.
    for (int c = 0; c < std::min(ngdl, 6); ++c) {
      double& d = t.d(c, node - 1, i - 1);
      d = mode == 1 ? u[at(c)] : (d - u[at(c)]) * factor;
    }
  }
  if (results::inf_desp(1, 1, model::kOrdenCIM, flag, u) != 0) return falla();
  if (i == nvo && mode == final_mode) informe_desplazamientos(t);
}

void IniReferenciasDiferencias() {
  REFERENCIAS = {};
  DERIVADAS_DESPLAZAMIENTOS = {};
}

// ---- analytic parts and the transformation --------------------------------------

void DPANA(int nvd, int m, bool objective, bool constraints) {
  const auto parte = [](std::string_view order, std::string_view flags, int rows, int cols) {
    ORDPRO("MPEFDA", order, "PO");
    if (core::STATUS != 0) return false;
    MPEFDA();
    if (core::STATUS != 0) return false;
    ORDPRO("MPEFDA", order, "AO");
    Arreglo a;
    if (!busca_arreglo(flags, a)) return !fatal("DPANA");
    std::int32_t* v = core::IA(a.pos);
    // IDFO is treated as a single row with one state per variable, while IDRES has its own row
    // count as stride.
    const int ld = flags == "IDRES" ? a.nf : 1;
    for (int c = 0; c < cols; ++c)
      for (int r = 0; r < rows; ++r) {
        std::int32_t& s = v[at(r) + at(c) * at(ld)];
        if (s == -1) s = 0;
      }
    return true;
  };
  // If the objective part fails, the constraint part is not attempted.
  if (objective && !parte("DFOB", "IDFO", 1, nvd)) return;
  if (constraints && m > 0) parte("DRES", "IDRES", m, nvd);
}

// This applies the chain rule, each MTRS entry acting as a divisor and zeros meaning no
// dependence. With a row of MTRS {2, 0, 4}, DF {6, 9, 8} and SCFO 10, DFOB is 10 * (6 / 2 + 8 / 4)
// = 50.
void ETRSDER(int nvd, std::span<double> DFOB, std::span<double> DRES, std::span<const double> MTRS, int nvo, int m,
             std::span<const double> DF, std::span<const double> DG, std::span<const std::int32_t> INDR,
             double SCFO, std::span<const double> SCRE, int ld_dg) {
  // The row stride of DRES is worked out from its length, so the span must cover whole columns, as
  // MTRSDER passes it: 12 values for nvd = 3 mean 4 rows. MTRS is read with a stride of nvd.
  const std::size_t ld_m = at(nvd), ld_r = m > 0 ? DRES.size() / at(std::max(nvd, 1)) : 0;
  for (int v = 0; v < nvd; ++v) {
    double s = 0.0;
    for (int q = 0; q < nvo; ++q) {
      const double t = MTRS[at(v) + at(q) * ld_m];
      if (t != 0.0) s += DF[at(q)] / t;
    }
    DFOB[at(v)] = SCFO * s;
  }
  for (int r = 0; r < m; ++r) {
    // Row r is a retained constraint, but SCRE is indexed by the original number: INDR[0] = 5
    // takes SCRE[4].
    const double scale = SCRE[at(INDR[at(r)] - 1)];
    for (int v = 0; v < nvd; ++v) {
      double s = 0.0;
      for (int q = 0; q < nvo; ++q) {
        const double t = MTRS[at(v) + at(q) * ld_m];
        if (t != 0.0) s += DG[at(r) + at(q) * at(ld_dg)] / t;
      }
      DRES[at(r) + at(v) * ld_r] = scale * s;
    }
  }
}

void MTRSDER() {
  const auto falla = [] { return void(fatal("MTRSDER")); };
  Arreglo icon, icpd, mtrs, dfob, df, dg, scfo, scre, dres, indr;
  if (!busca_arreglo("ICON", icon) || !busca_arreglo("ICPD", icpd) || icon.size() < 3 || icpd.size() < 3)
    return falla();
  const int m = core::IA(icon.pos)[0], nvo = core::IA(icon.pos)[2], nvd = core::IA(icpd.pos)[2];
  if (!busca_arreglo("MTRS", mtrs) || !busca_arreglo("DFOB", dfob) || !busca_arreglo("DF", df) ||
      !busca_arreglo("DG", dg) || !busca_arreglo("SCFO", scfo) || !busca_arreglo("SCRE", scre) ||
      mtrs.nf < nvd || static_cast<int>(dfob.size()) < nvd)
    return falla();
  std::span<double> DRES;
  std::span<const std::int32_t> INDR;
  // Without constraints DRES and INDR may be absent; the empty spans are never read, because the
  // row loop in ETRSDER does not run.
  if (m > 0) {
    if (!busca_arreglo("DRES", dres) || !busca_arreglo("INDR", indr) || dres.nf < m) return falla();
    DRES = {core::DA(dres.pos), static_cast<std::size_t>(dres.nf) * at(std::max(nvd, 1))};
    INDR = {core::IA(indr.pos), indr.size()};
  }
  ETRSDER(nvd, {core::DA(dfob.pos), at(nvd)}, DRES, {core::DA(mtrs.pos), mtrs.size()}, nvo, m,
          {core::DA(df.pos), df.size()}, {core::DA(dg.pos), dg.size()}, INDR, *core::DA(scfo.pos),
          {core::DA(scre.pos), scre.size()}, dg.nf);
}

// ---- MP_EDER --------------------------------------------------------------------------

namespace {

bool en(std::string_view k, std::initializer_list<const char*> set) {
  return std::any_of(set.begin(), set.end(), [k](const char* s) { return k == s; });
}

bool copia_pool(std::string_view from, std::string_view to) { return core::COPIMD(from, to) == 0; }

}  // namespace

void MP_EDER() {
  core::TIEMPOS("MP_EDER ");
  const auto fin = [] { core::TIEMPOS("MP_EDER "); };
  const auto falla = [&] {
    fatal("MP_EDER");
    fin();
  };
  // The evaluations at shifted points overwrite the design, the objective and the constraints, so
  // copies are taken before anything else and restaura brings them back.
  if (!copia_pool("VDIS", "VDIS0") || !copia_pool("F", "F0") || !copia_pool("REST", "REST0")) return falla();
  std::string kf, kr;
  if (!tipo_derivadas(1, kf) || !tipo_derivadas(2, kr)) return falla();
  const bool toef = core::same_text(input::ParamsCP.IDPU, "TOEF");

  const auto restaura = [&] {
    if (!copia_pool("VDIS0", "VDIS") || !copia_pool("F0", "F") || !copia_pool("REST0", "REST")) return falla();
    fin();
  };

  // Outside "TOEF" a kind of "ANA " passes this test by and ends in the invalid combination report
  // below.
  if (toef && kf == "ANA ") {
    // The analytic sensitivities give both functions' derivatives at once:
    // a constraint kind of another sort would leave stale ones flagged.
    if (kr != "ANA ") {
      registro(" ** ERROR ** en derivadas (MP_EDER)");
      registro("    Combinación de derivadas de Función objetivo *"_l1, kf, "*");
      registro("    y de restricciones *", kr, "* no válida."_l1);
      return falla();
    }
    sensitivities::HOOKS_SENS.MTRSDA = [] { MTRSDA(); };
    sensitivities::HOOKS_SENS.MESFDA = [](int factors, int scale) { MESFDA(factors, scale); };
    sensitivities::MDEREF();
    return restaura();
  }
  // The joint cost of a tower and its two foundations ("COSC") carries
  // the foundation actions through the central differences.
  ExtrasDiferencias extras;
  if (toef) {
    std::string ddesp, dreac, tfun;
    if (!texto("DDESP", 4, ddesp) || !texto("DREAC", 4, dreac)) return falla();
    extras.desplazamientos = ddesp.starts_with("SI");
    // TFUN is looked for first, so its absence just leaves the flag false instead of causing a
    // failure.
    extras.reacciones = design::existe("TFUN") && texto("TFUN", 4, tfun) && tfun == "COSC";
  }
  int m = 0, nvd = 0;
  Arreglo icon, icpd;
  if (!busca_arreglo("ICON", icon) || !busca_arreglo("ICPD", icpd) || icon.size() < 3 || icpd.size() < 3)
    return falla();
  m = core::IA(icon.pos)[0];
  nvd = core::IA(icpd.pos)[2];

  const auto A = {"ANAF", "ANAC", "ANAX"}, X = {"DFX ", "ANAX"}, C = {"DFC ", "ANAC"}, Fw = {"DFF ", "ANAF"};
  // Returns false, with nothing run, for a kind in none of the three difference sets; the caller
  // turns that into an error for the constraints.
  const auto por_tipo = [&](std::string_view k, bool objective, bool constraints) {
    if (en(k, X)) return DPDFX(objective, constraints, extras), true;
    if (en(k, C)) return DPDFC(objective, constraints, extras), true;
    if (en(k, Fw)) return DPDFF(objective, constraints, extras), true;
    return false;
  };
  // With an analytic part in both kinds, one DPANA call serves both functions, even if the
  // differences that follow are of different sorts, such as "ANAF" with "ANAC".
  const bool ambas_a = en(kf, A) && en(kr, A);
  if (ambas_a) DPANA(nvd, m, true, true);
  if (core::STATUS != 0) return restaura();
  // When both functions use the same differences, a single routine handles them together, so each
  // shifted point is set up once for both.
  if (en(kf, X) && en(kr, X)) {
    DPDFX(true, true, extras);
  } else if (en(kf, C) && en(kr, C)) {
    DPDFC(true, true, extras);
  } else if (en(kf, Fw) && en(kr, Fw)) {
    DPDFF(true, true, extras);
  } else if (!en(kf, A)) {
    registro(" ** ERROR ** en derivadas (MP_EDER)");
    registro("    Combinación de derivadas de Función objetivo *"_l1, kf, "*");
    registro("    y de restricciones *", kr, "* no válida."_l1);
    registro("    Combinaciones válidas: DFF - DFF, DFC - DFC, DFX - DFX"_l1);
    return falla();
  } else {
    // Mixed kinds are accepted only if the objective's has an analytic part: "ANAF" with "DFC "
    // runs DPANA and DPDFF for the objective, then DPDFC for the constraints. A bad constraint
    // kind is therefore found only after the objective's work is done.
    if (!ambas_a) DPANA(nvd, m, true, false);
    if (core::STATUS == 0) por_tipo(kf, true, false);
    if (core::STATUS != 0) return restaura();
    if (en(kr, A) && !ambas_a) DPANA(nvd, m, false, true);
    if (core::STATUS == 0 && !por_tipo(kr, false, true)) {
      registro(" Tipo de derivadas de Rest. *", kr, "* no válido"_l1);
      return falla();
    }
  }
  if (core::STATUS != 0) return restaura();
  // DF and DG must be complete by now, as this step turns them into DFOB and DRES; DERCON follows
  // it.
  MTRSDER();
  if (core::STATUS != 0) return;
  if (extras.reacciones) {
    problems::DERCON();
    if (core::STATUS != 0) return;
  }
  restaura();
}

}  // namespace optimisation
