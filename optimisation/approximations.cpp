// The approximations of the approximation loop: the primal kinds, the
// moving asymptotes and the dual (see approximations.hpp).
#include "optimisation/approximations.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "optimisation/pool_access.hpp"
#include "optimisation/pool_views.hpp"
#include "solvers/vf13/entries.hpp"

namespace optimisation {

using design::Arreglo;
using design::busca_arreglo;
using namespace core::literals;

namespace {

// A term and its derivative at x.
struct Termino {
  double t = 0.0, dt = 0.0;
};

// Each of the three forms is 0 at x0 and has slope d there, so summing terms keeps the expansion
// point's value and gradient. With x0 = 1, d = 2 and x = 2, the linear term gives 2 and the
// reciprocal one 2 * 1 * 1 / 2 = 1.
Termino lineal(double x, double x0, double d) { return {d * (x - x0), d}; }
Termino reciproco(double x, double x0, double d) { return {d * (x - x0) * x0 / x, d * x0 * x0 / (x * x)}; }
// The integral of d * (x0 / x)^p from x0 to x: p = 0 reproduces lineal and p = 2 reciproco. At p =
// 1 the general formula would be 0 / 0, hence the logarithm.
Termino potencia(double x, double x0, double d, double p) {
  if (p == 1.0) return {d * x0 * std::log(x / x0), d * x0 / x};
  return {d * x0 * (std::pow(x / x0, 1.0 - p) - 1.0) / (1.0 - p), d * std::pow(x0 / x, p)};
}

enum class Tipo { SLA, SIA, SHA, GPA, GHA };

// Matches by prefix and falls back to GHA for whatever else it gets, so the caller must have
// filtered the kinds first, as DIAPRO does.
Tipo tipo(std::string_view k) {
  if (k.starts_with("SLA")) return Tipo::SLA;
  if (k.starts_with("SIA")) return Tipo::SIA;
  if (k.starts_with("SHA")) return Tipo::SHA;
  if (k.starts_with("GPA")) return Tipo::GPA;
  return Tipo::GHA;
}

// The term of the objective (constraint false) or of a constraint.
Termino termino(const Aproximacion& a, Tipo k, bool constraint, double x, double x0, double d) {
  switch (k) {
    case Tipo::SLA: return lineal(x, x0, d);
    case Tipo::SIA: return reciproco(x, x0, d);
    case Tipo::SHA: {
      // For positive x the linear term exceeds the reciprocal one by d * (x - x0)^2 / x, so the
      // sign of x * d tells which is larger. The objective takes the larger and a constraint (g >=
      // 0) the smaller: with x0 = 1, d = 2, x = 2 they get 2 and 1.
      const double s = x * d;
      if (!constraint) return s >= 0.0 ? lineal(x, x0, d) : reciproco(x, x0, d);
      return s > 0.0 ? reciproco(x, x0, d) : lineal(x, x0, d);
    }
    case Tipo::GPA: return potencia(x, x0, d, a.pgpa);
    case Tipo::GHA: break;
  }
  // The exponents swap between objective and constraints, as the two forms do in SHA. With pmin =
  // 0 and pmax = 2 this is the same choice as SHA for positive variables.
  if (!constraint) return potencia(x, x0, d, d > 0.0 ? a.pmin : a.pmax);
  return potencia(x, x0, d, d > 0.0 ? a.pmax : a.pmin);
}

bool es(std::string_view apro, std::string_view kind) { return apro.starts_with(kind); }

}  // namespace

// Starts from the values at x0 and adds one term per variable. The structure is const, but its
// spans and pointers still write to the arrays behind them.
void evalua_primal(const Aproximacion& a, bool values, bool derivatives) {
  const Tipo k = tipo(a.apro);
  double f = *a.F;
  if (values)
    for (int j = 0; j < a.m; ++j) a.GA[at(j)] = a.G[at(j)];
  for (int i = 0; i < a.n; ++i) {
    const double x = a.x[at(i)], x0 = a.x0[at(i)];
    const Termino t = termino(a, k, false, x, x0, a.DF[at(i)]);
    f += t.t;
    if (derivatives) a.DFA[at(i)] = t.dt;
    for (int j = 0; j < a.m; ++j) {
      const Termino c = termino(a, k, true, x, x0, a.dg(j, i));
      if (values) a.GA[at(j)] += c.t;
      // DGA holds a column per constraint, while dg(j, i) reads DG with a row per constraint, so
      // the two indexings must not be interchanged.
      if (derivatives) a.DGA[at(i) + at(j) * at(a.n)] = c.dt;
    }
  }
  if (values) *a.FA = f;
}

// ---- moving asymptotes -----------------------------------------------------------

void COEFMM(Aproximacion& a) {
  const int n = a.n, m = a.m;
  for (int i = 0; i < n; ++i) {
    const double x0 = a.x0[at(i)], x1 = a.X1[at(i)], x2 = a.X2[at(i)];
    double& L = a.L[at(i)];
    double& U = a.U[at(i)];
    // The first two sub-problems have too little history to detect oscillation, so the asymptotes
    // come from x0 alone: x0 = 2 and tmm = 0.25 give L = 0.5 and U = 8. They also seed X2 with the
    // first point and X1 with the second.
    if (a.k <= 2) {
      L = a.tmm * x0;
      U = x0 / a.tmm;
      if (a.k <= 1) a.X2[at(i)] = x0;
      else a.X1[at(i)] = x0;
    } else if ((x0 - x1) * (x1 - x2) < 0.0) {
      // The last two steps had opposite signs. L and U still hold the previous sub-problem's
      // asymptotes, and their distances to x1 are scaled by stmm: x1 - L = 1 with stmm = 0.75 puts
      // the new L at x0 - 0.75.
      L = x0 - a.stmm * (x1 - L);
      U = x0 + a.stmm * (U - x1);
      if (L <= 0.0) {
        if (a.evolution_unit > 0)
          core::write_list(a.evolution_unit, {"asintota inferior variable ", i + 1, " negativa"});
        // The replacement keeps L above 0 and below x0 for a positive x0 and an stmm between 0 and
        // 1.
        L = a.stmm * x0;
      }
    } else {
      // Steady movement, or no movement at all since a zero product also lands here: the previous
      // distances are divided by rlmm, so 0.75 widens a distance of 3 to 4.
      L = x0 - (x1 - L) / a.rlmm;
      U = x0 + (U - x1) / a.rlmm;
    }
  }
  if (a.k >= 3) {
    // X2 must take the old X1 before X1 is overwritten, and only after the loop above has read
    // both. A second call for the same sub-problem would shift the history again and move the
    // asymptotes once more.
    std::copy(a.X1.begin(), a.X1.begin() + n, a.X2.begin());
    std::copy(a.x0.begin(), a.x0.begin() + n, a.X1.begin());
  }
  for (int i = 0; i < n; ++i) {
    const double x0 = a.x0[at(i)], L = a.L[at(i)], U = a.U[at(i)];
    // The limits stop a tenth of the way from each asymptote to x0, keeping U - x and x - L above
    // 0. For L = 0.5, x0 = 2, U = 8 they are 0.65 and 7.4.
    const double lo = 0.9 * L + 0.1 * x0, hi = 0.9 * U + 0.1 * x0;
    if (a.limov) {
      a.XAMI[at(i)] = lo;
      a.XAMA[at(i)] = hi;
    } else {
      // Without move limits the side bounds alone would let a trial point
      // reach an asymptote, where the approximation has no value.
      a.XAMI[at(i)] = std::max(a.XAMI[at(i)], lo);
      a.XAMA[at(i)] = std::min(a.XAMA[at(i)], hi);
    }
  }
  double rf = *a.F;
  for (int i = 0; i < n; ++i) {
    const double x0 = a.x0[at(i)];
    const double w1 = a.U[at(i)] - x0, w2 = x0 - a.L[at(i)];
    a.W1[at(i)] = w1;
    a.W2[at(i)] = w2;
    const double d = a.DF[at(i)];
    // At most one of PF and QF is nonzero, and neither is negative, which makes each objective
    // term convex between the asymptotes. The squared distance restores the slope: d = 3 and U -
    // x0 = 2 give PF = 12, and 12 / 2^2 = 3.
    a.PF[at(i)] = d > 0.0 ? w1 * w1 * d : 0.0;
    a.QF[at(i)] = d < 0.0 ? -w2 * w2 * d : 0.0;
    // Removing the terms' values at x0 leaves the constant that makes the approximation equal F
    // there.
    rf -= a.PF[at(i)] / w1 + a.QF[at(i)] / w2;
  }
  // A constraint at a time, its column of coefficients in order.
  for (int j = 0; j < m; ++j) {
    double rg = a.G[at(j)];
    for (int i = 0; i < n; ++i) {
      const double e = a.dg(j, i), w1 = a.W1[at(i)], w2 = a.W2[at(i)];
      const std::size_t ij = at(i) + at(j) * at(n);
      // The signs are reversed from the objective because constraint terms are subtracted: g is RG
      // - sum(PG / (U - x) + QG / (x - L)), so nonnegative coefficients make it concave.
      a.PG[ij] = e < 0.0 ? -w1 * w1 * e : 0.0;
      a.QG[ij] = e > 0.0 ? w2 * w2 * e : 0.0;
      rg += a.PG[ij] / w1 + a.QG[ij] / w2;
    }
    a.RG[at(j)] = rg;
  }
  *a.RF = rf;
}

void APROMM(Aproximacion& a, bool values, bool derivatives, bool first) {
  // The set-up leaves asymptotes and coefficients in the arrays behind a, and later calls with
  // first false rely on finding them there.
  if (first) COEFMM(a);
  const int n = a.n, m = a.m;
  double f = *a.RF;
  if (values)
    for (int j = 0; j < m; ++j) a.GA[at(j)] = a.RG[at(j)];
  for (int i = 0; i < n; ++i) {
    const double w1 = a.U[at(i)] - a.x[at(i)], w2 = a.x[at(i)] - a.L[at(i)];
    // W1 and W2 are work arrays: COEFMM left the distances at x0 in them, and these are the
    // distances at the trial point.
    a.W1[at(i)] = w1;
    a.W2[at(i)] = w2;
    const double pf = a.PF[at(i)], qf = a.QF[at(i)];
    if (values) f += pf / w1 + qf / w2;
    if (derivatives) a.DFA[at(i)] = pf / (w1 * w1) - qf / (w2 * w2);
    for (int j = 0; j < m; ++j) {
      const std::size_t ij = at(i) + at(j) * at(n);
      const double pg = a.PG[ij], qg = a.QG[ij];
      if (values) a.GA[at(j)] -= pg / w1 + qg / w2;
      if (derivatives) a.DGA[ij] = qg / (w2 * w2) - pg / (w1 * w1);
    }
  }
  if (values) *a.FA = f;
}

// ---- the dual ----------------------------------------------------------------------

void dual_sha(const Aproximacion& a, bool value) {
  // For fixed multipliers the Lagrangian f - sum(MUL * g) splits into one problem per variable of
  // the form a * x + b * x0^2 / x, whose minimum is x0 * sqrt(b / a). The linear terms feed a and
  // the reciprocal ones b.
  const int n = a.n, m = a.m;
  for (int i = 0; i < n; ++i) {
    const double x0 = a.x0[at(i)], d = a.DF[at(i)];
    double sp = 0.0, sm = 0.0;
    for (int j = 0; j < m; ++j) {
      const double e = a.dg(j, i), l = a.MUL[at(j)];
      // With multipliers of 0 or more, both sums are nonnegative: sp gathers the reciprocal terms
      // and sm the linear ones.
      if (e > 0.0) sp += l * e;
      else sm -= l * e;
    }
    double x = 0.0;
    // For x0 = 2, d = 1, sp = 8 and sm = 1, x is 2 * sqrt(8 / 2) = 4. When d is not positive and
    // sm is practically 0, nothing holds x back, so it goes to its upper bound instead of dividing
    // by almost 0.
    if (d > 0.0) x = x0 * std::sqrt(sp / (sm + d));
    else if (std::fabs(sm) < 1e-10) x = a.XUMA[at(i)];
    else x = x0 * std::sqrt((sp - d) / sm);
    // The negated comparisons also catch a NaN, which ends at the lower bound.
    if (!(x > a.XUMI[at(i)])) x = a.XUMI[at(i)];
    else if (!(x < a.XUMA[at(i)])) x = a.XUMA[at(i)];
    a.x[at(i)] = x;
  }
  if (!value) return;
  double f = *a.F, lagr = 0.0;
  for (int i = 0; i < n; ++i) {
    const double x = a.x[at(i)], x0 = a.x0[at(i)], d = a.DF[at(i)];
    f += d > 0.0 ? lineal(x, x0, d).t : reciproco(x, x0, d).t;
  }
  for (int j = 0; j < m; ++j) {
    double g = a.G[at(j)];
    for (int i = 0; i < n; ++i) {
      const double x = a.x[at(i)], x0 = a.x0[at(i)], e = a.dg(j, i);
      g += e > 0.0 ? reciproco(x, x0, e).t : lineal(x, x0, e).t;
    }
    // At the minimising x, the derivative of the dual with respect to a multiplier is just -g; the
    // change of x contributes nothing to first order.
    a.DLG[at(j)] = -g;
    lagr += a.MUL[at(j)] * g;
  }
  *a.LG = f - lagr;
}

void dual_mma(Aproximacion& a, bool value, bool first) {
  if (first) COEFMM(a);
  const int n = a.n, m = a.m;
  // The Lagrangian's coefficients, a constraint's column at a time.
  for (int i = 0; i < n; ++i) a.AUXP[at(i)] = a.PF[at(i)], a.AUXQ[at(i)] = a.QF[at(i)];
  for (int j = 0; j < m; ++j) {
    const double l = a.MUL[at(j)];
    // Only a shortcut, as a zero multiplier adds nothing to either sum.
    if (l == 0.0) continue;
    const double* pg = a.PG.data() + at(j) * at(n);
    const double* qg = a.QG.data() + at(j) * at(n);
    for (int i = 0; i < n; ++i) a.AUXP[at(i)] += l * pg[i], a.AUXQ[at(i)] += l * qg[i];
  }
  for (int i = 0; i < n; ++i) {
    // x has to respect both the side bounds and the limits that COEFMM keeps inside the
    // asymptotes.
    const double lo = std::max(a.XUMI[at(i)], a.XAMI[at(i)]), hi = std::min(a.XUMA[at(i)], a.XAMA[at(i)]);
    const double P = a.AUXP[at(i)], Q = a.AUXQ[at(i)];
    const double U = a.U[at(i)], L = a.L[at(i)];
    // With P and Q nonnegative, the slope never decreases between the asymptotes, so its sign at
    // the two ends tells whether the minimum is at lo, at hi or inside.
    const auto slope = [&](double x) { return P / ((U - x) * (U - x)) - Q / ((x - L) * (x - L)); };
    double x = lo;
    // With both coefficients practically 0 the function is flat; settling on lo avoids the 0 / 0
    // of the interior formula. That formula solves slope = 0: L = 0, U = 6, P = 4, Q = 1 give x =
    // 6 / 3 = 2, where 4 / 16 - 1 / 4 = 0.
    if (std::fabs(P) < 1e-8 && std::fabs(Q) < 1e-8) x = lo;
    else if (slope(lo) > 0.0) x = lo;
    else if (slope(hi) < 0.0) x = hi;
    else x = (U * std::sqrt(Q) + L * std::sqrt(P)) / (std::sqrt(P) + std::sqrt(Q));
    a.x[at(i)] = x;
  }
  if (!value) return;
  double lg = *a.RF;
  for (int i = 0; i < n; ++i) {
    const double w1 = a.U[at(i)] - a.x[at(i)], w2 = a.x[at(i)] - a.L[at(i)];
    a.W1[at(i)] = w1;
    a.W2[at(i)] = w2;
    lg += a.AUXP[at(i)] / w1 + a.AUXQ[at(i)] / w2;
  }
  for (int j = 0; j < m; ++j) {
    const double* pg = a.PG.data() + at(j) * at(n);
    const double* qg = a.QG.data() + at(j) * at(n);
    // This is -g again, with the constraint's terms taken at the new x through the W1 and W2 just
    // stored.
    double s = -a.RG[at(j)];
    for (int i = 0; i < n; ++i) s += pg[i] / a.W1[at(i)] + qg[i] / a.W2[at(i)];
    a.DLG[at(j)] = s;
    lg -= a.MUL[at(j)] * a.RG[at(j)];
  }
  *a.LG = lg;
}

// ---- the pool ------------------------------------------------------------------------

namespace {

bool puntero(std::string_view name, double*& out) {
  Arreglo a;
  if (!busca_arreglo(name, a) || a.size() < 1) return false;
  out = core::DA(a.pos);
  return true;
}

}  // namespace

bool ASMEDI(Aproximacion& a, bool dual, std::string_view routine) {
  const auto falla = [routine] { return !fatal(routine); };
  Arreglo icon, dg;
  std::string limov;
  if (!busca_arreglo("ICON", icon) || icon.size() < 3 || !design::existe("IMRO") || !texto("APRO", 4, a.apro) ||
      !texto("LIMOV", 4, limov))
    return falla();
  a.m = core::IA(icon.pos)[0];
  a.n = core::IA(icon.pos)[2];
  a.k = core::ESTADO_OPTIM.ITERSUB;
  a.limov = limov.starts_with("SI");
  a.evolution_unit = core::FICHSES.IFEVD;
  const std::size_t n = at(a.n), m = at(a.m);
  // Parameters are read only for the kinds that use them; otherwise the structure keeps the values
  // it came with.
  if (es(a.apro, "GPA") && !doble("PGPA", a.pgpa)) return falla();
  if ((es(a.apro, "GPA") || es(a.apro, "GHA")) && (!doble("PMIN", a.pmin) || !doble("PMAX", a.pmax))) return falla();
  const bool mma = es(a.apro, "MMA");
  if (mma && (!doble("TMM", a.tmm) || !doble("STMM", a.stmm) || !doble("RLMM", a.rlmm))) return falla();
  if (!busca_arreglo("DG", dg)) return falla();
  // The stride is the array's own row count, not m, so DG may have more rows than there are
  // retained constraints.
  a.ld_dg = dg.nf;
  a.DG = {core::DA(dg.pos), dg.size()};
  // The chain stops at the first view that fails and leaves the later ones unset, so a must not be
  // used after a false return.
  bool ok = vista("VOPT", a.x, n) && vista("XO", a.x0, n) && puntero("F", a.F) && vista("DF", a.DF, n) &&
            vista("G", a.G, m) && vista("XUMI", a.XUMI, n) && vista("XUMA", a.XUMA, n) &&
            vista("XAMI", a.XAMI, n) && vista("XAMA", a.XAMA, n);
  if (!dual)
    ok = ok && puntero("FA", a.FA) && vista("DFA", a.DFA, n) && vista("GA", a.GA, m) && vista("DGA", a.DGA, n * m);
  else
    ok = ok && vista("MUL", a.MUL, m) && puntero("LG", a.LG) && vista("DLG", a.DLG, m);
  if (mma) {
    ok = ok && vista("LMM", a.L, n) && vista("UMM", a.U, n) && vista("XO1", a.X1, n) && vista("XO2", a.X2, n) &&
         vista("PFMM", a.PF, n) && vista("QFMM", a.QF, n) && puntero("RFMM", a.RF) && vista("PGMM", a.PG, n * m) &&
         vista("QGMM", a.QG, n * m) && vista("RGMM", a.RG, m) && vista("W1MM", a.W1, n) && vista("W2MM", a.W2, n);
    if (dual) ok = ok && vista("AUXP", a.AUXP, n) && vista("AUXQ", a.AUXQ, n);
  }
  if (!ok) return falla();
  return true;
}

bool variables_positivas(const Aproximacion& a, bool dual) {
  // The primal SHA is let through because termino looks at the sign of x * d, whereas dual_sha
  // goes by the derivative's sign alone and scales x0 by a square root.
  if (es(a.apro, "SLA") || (!dual && es(a.apro, "SHA"))) return true;
  for (int i = 0; i < a.n; ++i) {
    // Testing for > 0 and continuing means a NaN is refused too. The first offending variable ends
    // the check.
    if (a.x0[at(i)] > 0.0) continue;
    registro(" ** ERROR **");
    registro(" Aproximacion ", a.apro, " no valida con la variable ", i + 1, " de valor ", a.x0[at(i)]);
    registro(" (necesita variables positivas)");
    return !fatal("SUBPRO");
  }
  return true;
}

void DIAPRO(int mode) {
  const bool values = mode == 0 || mode == 1, derivatives = mode == 0 || mode == 2;
  Aproximacion a;
  if (!ASMEDI(a, false, "ASMEDI")) return;
  if (es(a.apro, "SLA") || es(a.apro, "SIA") || es(a.apro, "SHA") || es(a.apro, "GPA") || es(a.apro, "GHA"))
    return evalua_primal(a, values, derivatives);
  // The asymptotes are set up only on iteration 0 of the sub-problem, whichever mode is asked for;
  // later evaluations reuse the stored coefficients.
  if (es(a.apro, "MMA")) return APROMM(a, values, derivatives, core::ESTADO_OPTIM.Iteracion == 0);
  registro(" ** ERROR **");
  registro(" Aproximacion ", a.apro, " no implementada.");
  fatal("DIAPRO");
}

void DUAPRO(int mode) {
  Aproximacion a;
  if (!ASMEDI(a, true, "ASMEDU")) return;
  if (es(a.apro, "SHA")) return dual_sha(a, mode == 0);
  if (es(a.apro, "MMA")) return dual_mma(a, mode == 0, core::ESTADO_OPTIM.Iteracion == 0);
  registro(" ** ERROR **");
  registro(" Aproximacion ", a.apro, " no implementada.");
  fatal("DUAPRO");
}

void DUAL(std::string_view algorithm) {
  Arreglo icon;
  if (!busca_arreglo("ICON", icon) || icon.size() < 5) return void(fatal("DUAL"));
  core::IA(icon.pos)[4] = -5;
  int pos = 0;
  if (core::CREA_C("INF", "E", 1, 1, 1, pos) != 0 || core::ESCMDE_1("INF", -5) != 0) return void(fatal("DUAL"));
  solvers::vf13::INDUVF();
  if (core::STATUS != 0) return;
  // Gives the solver a dual value and gradient before its first step. It also runs before the
  // algorithm's name is checked, so it happens even for a name refused below.
  DUAPRO(0);
  if (core::STATUS != 0) return;
  if (core::trimmed(algorithm) != "VF13") {
    registro(" ** ERROR **");
    registro(" Algoritmo no implementado:", std::string(algorithm));
    return void(fatal("DUAL"));
  }
  // DUALVF hands control back whenever it needs something, and INF says what: 0 asks for the dual
  // at the current MUL, 1 ends the search, and other values are failures. STATUS is tested after
  // each call because these routines return no result.
  for (;;) {
    solvers::vf13::DUALVF();
    if (core::STATUS != 0) return;
    int inf = 0;
    if (!entero("INF", inf)) return void(fatal("DUAL"));
    if (inf == 0) {
      DUAPRO(0);
      if (core::STATUS != 0) return;
      continue;
    }
    if (inf == 1) {
      // The primal point of the multipliers reached.
      DUAPRO(1);
      return;
    }
    if (inf == 2) {
      int maxi = 0;
      entero("MAXI", maxi);
      registro("**Error**");
      registro("Numero maximo de iteraciones ", "para el subproblema:", maxi);
    } else {
      registro("**Error**");
      registro("Error ", inf, " en algoritmo de ", "optimización VF13"_l1);
    }
    return void(fatal("DUAL"));
  }
}

}  // namespace optimisation
