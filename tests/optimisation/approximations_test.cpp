// The explicit approximations on small arrays of their own: every kind
// reproduces the functions and their derivatives at the expansion point and
// its derivatives match its values; the power forms as the named ones; the
// moving asymptotes of the first sub-problems and their moves; the dual's
// primal points; the move limits and the convergence test.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/output_fixture.hpp"
#include "optimisation/approximations.hpp"
#include "optimisation/subproblem.hpp"

namespace {

using optimisation::Aproximacion;

bool has(const std::vector<std::string>& lines, std::string_view text) {
  for (const std::string& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

// Two variables, two constraints, derivatives of both signs and a zero.
struct Datos {
  std::vector<double> x{1.5, 0.8}, x0{2.0, 0.5}, DF{3.0, -1.0, 0.0}, G{0.2, -0.1}, DG{-2.0, 0.5, 1.5, 0.0, 0.0, 0.0};
  double F = 10.0, FA = 0.0, RF = 0.0, LG = 0.0;
  std::vector<double> DFA = std::vector<double>(2), GA = std::vector<double>(2), DGA = std::vector<double>(4);
  std::vector<double> lo{0.1, 0.1}, hi{5.0, 5.0}, ami{0.1, 0.1}, ama{5.0, 5.0};
  std::vector<double> L = std::vector<double>(2), U = std::vector<double>(2), X1 = std::vector<double>(2),
                      X2 = std::vector<double>(2), PF = std::vector<double>(2), QF = std::vector<double>(2),
                      PG = std::vector<double>(4), QG = std::vector<double>(4), RG = std::vector<double>(2),
                      W1 = std::vector<double>(2), W2 = std::vector<double>(2), MUL{0.0, 0.0},
                      DLG = std::vector<double>(2), AUXP = std::vector<double>(2), AUXQ = std::vector<double>(2);
  Aproximacion a(std::string_view apro) {
    Aproximacion r;
    r.apro = std::string(apro);
    r.n = 2, r.m = 2, r.ld_dg = 2;
    r.x = x, r.x0 = x0, r.DF = DF, r.G = G, r.DG = DG, r.F = &F;
    r.FA = &FA, r.DFA = DFA, r.GA = GA, r.DGA = DGA;
    r.XUMI = lo, r.XUMA = hi, r.XAMI = ami, r.XAMA = ama;
    r.L = L, r.U = U, r.X1 = X1, r.X2 = X2, r.PF = PF, r.QF = QF, r.PG = PG, r.QG = QG, r.RG = RG, r.W1 = W1,
    r.W2 = W2, r.RF = &RF;
    r.MUL = MUL, r.DLG = DLG, r.AUXP = AUXP, r.AUXQ = AUXQ, r.LG = &LG;
    return r;
  }
  void evalua(Aproximacion& a, bool values, bool derivatives) {
    if (a.apro == "MMA ") optimisation::APROMM(a, values, derivatives, false);
    else optimisation::evalua_primal(a, values, derivatives);
  }
};

const std::vector<std::string> kKinds{"SLA ", "SIA ", "SHA ", "GPA ", "GHA ", "MMA "};

TEST(Approximations, EveryKindIsExactAtTheExpansionPointAndItsDerivativesMatchItsValues) {
  for (const std::string& kind : kKinds) {
    Datos d;
    d.x = d.x0;
    Aproximacion a = d.a(kind);
    a.pgpa = 0.5;
    if (kind == "MMA ") optimisation::COEFMM(a);
    d.evalua(a, true, true);
    EXPECT_NEAR(d.FA, d.F, 1e-12) << kind;
    for (int j = 0; j < 2; ++j) EXPECT_NEAR(d.GA[j], d.G[j], 1e-12) << kind;
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(d.DFA[i], d.DF[i], 1e-12) << kind;
      for (int j = 0; j < 2; ++j) EXPECT_NEAR(d.DGA[i + 2 * j], d.DG[j + 2 * i], 1e-12) << kind << i << j;
    }
    // Away from x0: the derivatives against central differences of the values.
    const std::vector<double> p{1.7, 0.6};
    d.x = p;
    d.evalua(a, true, true);
    const std::vector<double> dfa = d.DFA, dga = d.DGA;
    for (int i = 0; i < 2; ++i) {
      const double h = 1e-6;
      d.x = p, d.x[i] += h;
      d.evalua(a, true, false);
      const double fu = d.FA;
      const std::vector<double> gu = d.GA;
      d.x = p, d.x[i] -= h;
      d.evalua(a, true, false);
      EXPECT_NEAR(dfa[i], (fu - d.FA) / (2 * h), 1e-6) << kind << i;
      for (int j = 0; j < 2; ++j) EXPECT_NEAR(dga[i + 2 * j], (gu[j] - d.GA[j]) / (2 * h), 1e-6) << kind << i << j;
    }
    // Mode "values" leaves the derivatives, mode "derivatives" the values.
    d.DFA = {7, 7};
    d.evalua(a, true, false);
    EXPECT_EQ(d.DFA[0], 7.0) << kind;
    d.FA = 7.0;
    d.evalua(a, false, true);
    EXPECT_EQ(d.FA, 7.0) << kind;
  }
}

TEST(Approximations, PowerFormsAsTheNamedOnes) {
  const auto valores = [](std::string_view kind, double p, double pmin = 0.0, double pmax = 2.0) {
    Datos d;
    Aproximacion a = d.a(kind);
    a.pgpa = p, a.pmin = pmin, a.pmax = pmax;
    optimisation::evalua_primal(a, true, true);
    return std::vector<double>{d.FA, d.GA[0], d.GA[1], d.DFA[0], d.DFA[1], d.DGA[0], d.DGA[1], d.DGA[2], d.DGA[3]};
  };
  const auto igual = [](const std::vector<double>& a, const std::vector<double>& b, std::string_view what) {
    for (std::size_t k = 0; k < a.size(); ++k) EXPECT_NEAR(a[k], b[k], 1e-12) << what << k;
  };
  igual(valores("GPA ", 0.0), valores("SLA ", 0.0), "GPA 0");
  igual(valores("GPA ", 2.0), valores("SIA ", 0.0), "GPA 2");
  igual(valores("GHA ", 0.0), valores("SHA ", 0.0), "GHA 0 2");  // positive variables
  // GPA 1: the logarithmic form, f0 + d x0 ln(x / x0).
  const std::vector<double> log = valores("GPA ", 1.0);
  EXPECT_NEAR(log[0], 10.0 + 3.0 * 2.0 * std::log(1.5 / 2.0) - 1.0 * 0.5 * std::log(0.8 / 0.5), 1e-12);
  // A constraint whose derivatives are all 0 keeps its value.
  Datos d;
  d.DG = {0, 0, 0, 0, 0, 0};
  Aproximacion a = d.a("SHA ");
  optimisation::evalua_primal(a, true, false);
  EXPECT_EQ(d.GA[1], -0.1);
}

TEST(MovingAsymptotes, FirstAsymptotesAndTheirMoves) {
  Datos d;
  d.x0 = {2.0, 2.0};
  Aproximacion a = d.a("MMA ");
  a.k = 1;
  optimisation::COEFMM(a);
  EXPECT_DOUBLE_EQ(d.L[0], 0.5);
  EXPECT_DOUBLE_EQ(d.U[0], 8.0);
  EXPECT_DOUBLE_EQ(d.ami[0], 0.65);
  EXPECT_DOUBLE_EQ(d.ama[0], 7.4);
  // Every coefficient is 0 or positive, at most one of each pair not 0.
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(d.PF[i] >= 0 && d.QF[i] >= 0 && d.PF[i] * d.QF[i] == 0.0);
  EXPECT_EQ(d.PF[1] + d.QF[1], 1.0 * 36.0 * 0 + d.QF[1]);  // d = -1 puts it in QF
  EXPECT_GT(d.QF[1], 0.0);

  // Sub-problems 1 → 2 → 3 in steady moves (1, 2, 3), then one that swings back.
  Datos s;
  Aproximacion b = s.a("MMA ");
  b.tmm = 0.5;
  for (int k : {1, 2}) {
    s.x0 = {static_cast<double>(k), static_cast<double>(k)};
    b.k = k;
    optimisation::COEFMM(b);
  }
  // After k = 2 at x0 = 2 the asymptotes are 1 and 4; k = 3 at 3 (steady):
  // the distances grow by 1 / RL.
  s.x0 = {3.0, 1.5};
  b.k = 3;
  const double l = s.L[0], u = s.U[0];
  optimisation::COEFMM(b);
  EXPECT_DOUBLE_EQ(s.L[0], 3.0 - (2.0 - l) / 0.75);
  EXPECT_DOUBLE_EQ(s.U[0], 3.0 + (u - 2.0) / 0.75);
  // Variable 2 went 1 → 2 → 1.5: it swings, its distances shrink by ST.
  EXPECT_DOUBLE_EQ(s.L[1], 1.5 - 0.75 * (2.0 - 1.0));
  EXPECT_DOUBLE_EQ(s.U[1], 1.5 + 0.75 * (4.0 - 2.0));
  EXPECT_EQ(s.X1[0], 3.0);
  EXPECT_EQ(s.X2[0], 2.0);

  // Without move limits the trial points still stay inside the asymptotes.
  Datos w;
  w.x0 = {2.0, 2.0};
  w.ami = {0.0, 0.0};
  w.ama = {100.0, 100.0};
  Aproximacion c = w.a("MMA ");
  c.limov = false;
  optimisation::COEFMM(c);
  EXPECT_DOUBLE_EQ(w.ami[0], 0.65);
  EXPECT_DOUBLE_EQ(w.ama[0], 7.4);
}

TEST(Dual, PrimalPointsOfTheMultipliers) {
  // All multipliers 0 with "SHA": a positive objective derivative sends the
  // variable to its lower move limit, any other to its upper one.
  Datos d;
  Aproximacion a = d.a("SHA ");
  optimisation::dual_sha(a, true);
  EXPECT_EQ(d.x[0], 0.1);
  EXPECT_EQ(d.x[1], 5.0);
  EXPECT_NEAR(d.LG, 10.0 + 3.0 * (0.1 - 2.0) + (-1.0) * (5.0 - 0.5) * 0.5 / 5.0, 1e-12);
  // The gradient is minus the approximate constraints at that point.
  // (constraint 2 rises with x1: its term is reciprocal)
  EXPECT_NEAR(d.DLG[1], -(-0.1 + 0.5 * (0.1 - 2.0) * 2.0 / 0.1), 1e-12);

  // "MMA": a variable with neither curvature goes to its lower bound.
  Datos m;
  m.DF = {0.0, -1.0, 0.0};
  m.DG = {0.0, 0.5, 0.0, 0.0, 0.0, 0.0};
  m.x0 = {2.0, 2.0};
  Aproximacion b = m.a("MMA ");
  optimisation::dual_mma(b, true, true);
  EXPECT_EQ(m.x[0], std::max(m.lo[0], m.ami[0]));
  // Variable 2 (objective falling with x, no multiplier) goes up to its bound.
  EXPECT_EQ(m.x[1], std::min(m.hi[1], m.ama[1]));
}

// ---- move limits and the convergence test ----------------------------------------

class Limites : public core_test::OutputTest {
 protected:
  Limites() : OutputTest("vortane_limites", {.err = 81, .avs = 82, .evd = 83, .sal = 84}, true) {}
};

TEST_F(Limites, IncrementsDecayBySubproblemAndTooManyVariablesAreRefused) {
  optimisation::OpcionesLimites o;
  o.faclv = 0.5;
  o.implv = "SI  ";
  const std::vector<double> xo{1.0}, xl{0.0}, xu{10.0};
  std::vector<double> umi(1), uma(1), ami(1), ama(1);
  const auto pro = [](int) { return std::string("VPRO"); };
  for (auto [k, inc] : {std::pair{1, 0.1}, {2, 0.05}, {3, 0.025}}) {
    ASSERT_TRUE(optimisation::LIMVAR(o, k, xo, xl, xu, umi, uma, ami, ama, {}, pro, 84));
    EXPECT_DOUBLE_EQ(uma[0], 1.0 + inc) << k;  // VMIN: the value's share, smaller than the range's
    EXPECT_DOUBLE_EQ(umi[0], 1.0 - inc) << k;
  }
  EXPECT_TRUE(has(records(84), " Limites de las variables de optimizacion"));
  EXPECT_TRUE(has(records(84), " Incremento (tanto por uno valor variable)        0.025000"));

  // No move limits: the side bounds.
  o.limov = "NO  ";
  ASSERT_TRUE(optimisation::LIMVAR(o, 1, xo, xl, xu, umi, uma, ami, ama, {}, pro, 84));
  EXPECT_EQ(umi[0], 0.0);
  EXPECT_EQ(uma[0], 10.0);

  const std::vector<double> big(101, 1.0);
  std::vector<double> w(101);
  EXPECT_FALSE(optimisation::LIMVAR(o, 1, big, big, big, w, w, w, w, {}, pro, 84));
  EXPECT_TRUE(has(records(81), "  Dimension de VINC insuficiente"));
}

TEST_F(Limites, ConvergenceByTheVariablesOrByTheObjective) {
  struct Case {
    std::vector<double> x, x0;
    double f, f0;
    int variable, objective;
  };
  const std::vector<double> xu{10, 10}, xl{-10, -10};
  for (const Case& c : {Case{{1.0, 2.0}, {1.0, 2.00001}, 5.0, 6.0, 1, 0},  // both moved little
                        Case{{1.0, 2.0}, {1.5, 2.0}, 5.0, 5.0001, 0, 1},   // the objective stood
                        Case{{1.0, 2.0}, {1.5, 2.0}, 5.0, 6.0, 0, 0},
                        Case{{0.0, 2.0}, {0.0, 2.0}, 5.0, 6.0, 1, 0},      // 0 and 0 pass
                        // A negative sum no longer hides a long move.
                        Case{{-5.0, 2.0}, {1.0, 2.0}, 5.0, 6.0, 0, 0}}) {
    int v = -1, o = -1;
    optimisation::CONVER(v, o, c.x, c.x0, c.f, c.f0, xu, xl, 1e-4, 1e-4, 3, false, 84, 83);
    EXPECT_EQ(v, c.variable) << c.x[0] << " " << c.x0[0];
    EXPECT_EQ(o, c.objective) << c.x[0] << " " << c.x0[0];
  }
  EXPECT_TRUE(has(records(83), "Satisfecho el criterio de convergencia en las variables"));
  EXPECT_TRUE(has(records(83), "Satisfecho el criterio de convergencia en la funcion objetivo"));
}

}  // namespace

namespace {

// The forms that divide by the variable, or take its power or logarithm,
// are refused for an expansion point with a variable of 0 or less; the
// linear form and the primal hybrid one (linear where x d is 0) are not.
TEST_F(Limites, FormsThatNeedPositiveVariablesAreRefusedAtTheSetUp) {
  for (const char* kind : {"SLA ", "SHA ", "SIA ", "GPA ", "GHA ", "MMA "}) {
    Datos d;
    d.x0 = {0.0, 1.0};
    const bool accepted = std::string_view(kind) == "SLA " || std::string_view(kind) == "SHA ";
    core::STATUS = 0;
    EXPECT_EQ(optimisation::variables_positivas(d.a(kind), false), accepted) << kind;
    EXPECT_EQ(core::STATUS, accepted ? 0 : 1) << kind;
  }
  core::STATUS = 0;
  Datos d;
  d.x0 = {-1.0, 1.0};
  EXPECT_FALSE(optimisation::variables_positivas(d.a("SHA "), true));  // the dual's closed form
  EXPECT_TRUE(has(records(81), "Aproximacion SHA  no valida con la variable            1  de valor   -1.0000000000000000"));
  core::STATUS = 0;
}

}  // namespace
