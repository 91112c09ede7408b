// NLPQL's merit function, step-length rule, line search and scaling.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/state.hpp"
#include "solver_fixture.hpp"
#include "solvers/nlpql/line_search.hpp"

namespace {

using solvers::nlpql::BULIQL;
using solvers::nlpql::MERIQL;
using solvers::nlpql::OPTIM3;
using solvers::nlpql::PASOQL;

// A small problem for the merit function: N = 2, M = 2 (the first an
// equality), bounds [-1, 2] on both variables.
struct Merito {
  static constexpr int N = 2, M = 2, ME = 1, MB = M + 2 * N;
  std::vector<double> XL{-1, -1}, XU{2, 2};
  std::vector<double> R, V;  // penalties and estimates, MB each

  static double f(const std::vector<double>& x) { return x[0] * x[0] + 2 * x[1] * x[1] + x[0] * x[1]; }
  static std::vector<double> g(const std::vector<double>& x) { return {x[0] + x[1] - 1, x[0] * x[0] - x[1]}; }

  double phi(const std::vector<double>& x, const std::vector<double>& v) {
    std::vector<double> G = g(x), DF(N + 1), DG(M * (N + 1)), DPHI(N + MB), W(10);
    std::vector<std::int32_t> ACT(M), IW(M);
    double PHI = 0.0;
    MERIQL(3, M, ME, M, N, MB, 1e-3, R, f(x), DF, G, DG, v, v, x, XL, XU, PHI, DPHI, ACT, W, IW);
    return PHI;
  }
  std::vector<double> dphi(const std::vector<double>& x, std::vector<std::int32_t>& IW) {
    std::vector<double> G = g(x), DF = {2 * x[0] + x[1], 4 * x[1] + x[0], 0};
    std::vector<double> DG = {1, 2 * x[0], 1, -1, 0, 0};  // M x (N+1) by columns
    std::vector<double> DPHI(N + MB), W(10);
    std::vector<std::int32_t> ACT(M);
    double PHI = 0.0;
    MERIQL(4, M, ME, M, N, MB, 1e-3, R, f(x), DF, G, DG, V, V, x, XL, XU, PHI, DPHI, ACT, W, IW);
    return DPHI;
  }
};

// Mode 4 is the gradient of mode 3, in x and in the estimates v, whichever
// constraints and bounds are in the active sets.
TEST(MERIQL, GradienteConcuerdaConDiferenciasDelValor) {
  struct Caso {
    std::vector<double> x, V, R;
    std::vector<std::int32_t> en_J;  // expected membership of the two constraints
  };
  const std::vector<Caso> casos = {
      // Everything active: small estimates, large penalties.
      {{0.3, 0.4}, {0.1, 0.0, 0.0, 0.0, 0.0, 0.0}, {10, 10, 10, 10, 10, 10}, {1, 1}},
      // The inequality and the bounds out of J (g > v/r), one upper bound in.
      {{1.5, 0.2}, {0.5, 0.2, 0.3, 0.1, 4.0, 0.2}, {2, 1, 1, 1, 5, 1}, {1, 0}},
      // The inequality violated, a lower bound close enough to be in J.
      {{-0.9, 0.5}, {-0.3, 1.0, 2.0, 0.1, 0.4, 0.3}, {3, 2, 50, 1, 1, 1}, {1, 1}},
  };
  for (const Caso& c : casos) {
    Merito m;
    m.R = c.R;
    m.V = c.V;
    std::vector<std::int32_t> IW(2);
    const std::vector<double> d = m.dphi(c.x, IW);
    EXPECT_EQ(IW, c.en_J);
    const double h = 1e-6;
    for (int i = 0; i < Merito::N; ++i) {
      std::vector<double> xp = c.x, xm = c.x;
      xp[i] += h;
      xm[i] -= h;
      EXPECT_NEAR(d[i], (m.phi(xp, c.V) - m.phi(xm, c.V)) / (2 * h), 1e-6) << "x" << i;
    }
    for (int j = 0; j < Merito::MB; ++j) {
      std::vector<double> vp = c.V, vm = c.V;
      vp[j] += h;
      vm[j] -= h;
      EXPECT_NEAR(d[Merito::N + j], (m.phi(c.x, vp) - m.phi(c.x, vm)) / (2 * h), 1e-6) << "v" << j;
    }
  }
}

TEST(MERIQL, BanderasActivasYActualizacionDePenalizaciones) {
  // Mode 1: an inequality with estimate exactly 0 and value above ACC is
  // inactive; a positive estimate keeps one active whatever its value.
  constexpr int M = 3, ME = 1, N = 1, MB = M + 2 * N;
  std::vector<double> G = {5.0, 2.0, 3.0}, V = {0.0, 0.0, 0.4, 0.0, 0.0}, R(MB, 1.0), U(MB), W(10), E(10);
  std::vector<std::int32_t> ACT = {7, 7, 7}, IW(M);
  double PHI = 0.0;
  MERIQL(1, M, ME, M, N, MB, 1e-3, R, 0.0, E, G, E, V, U, E, E, E, PHI, E, ACT, W, IW);
  EXPECT_EQ(ACT, (std::vector<std::int32_t>{7, 0, 1}));

  // Mode 2: R(j) = max(min((u − v)²·s, W3), min(R(j), W4·√R(j))), s = 2M/((1 − W2)·W1).
  R = {0.01, 4.0, 100.0, 1e10, 1.0};
  U = {1.0, 0.0, 0.5, 0.0, 1e6};
  V = {0.0, 0.0, 0.0, 0.0, 0.0};
  W = {2.0, 0.25, 1e9, 3.0};
  MERIQL(2, M, ME, M, N, MB, 1e-3, R, 0.0, E, G, E, V, U, E, E, E, PHI, E, ACT, W, IW);
  const double s = 2.0 * M / ((1 - 0.25) * 2.0);
  EXPECT_DOUBLE_EQ(R[0], 1.0 * s);                  // raised by its multiplier
  EXPECT_DOUBLE_EQ(R[1], 4.0);                      // kept: min(4, 3·2)
  EXPECT_DOUBLE_EQ(R[2], 30.0);                     // may fall only by W4/√R
  EXPECT_DOUBLE_EQ(R[3], 3.0 * std::sqrt(1e10));    // a huge one falls too
  EXPECT_DOUBLE_EQ(R[4], 1e9);                      // never above W3
}

TEST(PASOQL, IgualdadDeArmijoAceptaYLaReduccionTieneSuelo) {
  std::vector<double> WL(2);
  struct Caso {
    double phi_prueba;
    int iflag, nsteps;
    double alpha;
  };
  // PHI(0) = 0, slope −1 along the step, first step 1: the merit value
  // exactly at PHI(0) + μ·slope is accepted; a little above it is not.
  for (const Caso c : {Caso{-1e-4, 0, 1, 1.0}, Caso{0.5, -1, 2, 1.0 / 3.0}, Caso{100.0, -1, 2, 0.1}}) {
    double alpha = 0.0, dphi = -1.0;
    int nsteps = 0, iflag = 0;
    PASOQL(alpha, 1.0, 0.0, dphi, 1e-4, 0.1, nsteps, 10, iflag, WL);
    ASSERT_EQ(iflag, -1);
    ASSERT_EQ(alpha, 1.0);
    PASOQL(alpha, 1.0, c.phi_prueba, dphi, 1e-4, 0.1, nsteps, 10, iflag, WL);
    EXPECT_EQ(iflag, c.iflag) << c.phi_prueba;
    EXPECT_EQ(nsteps, c.nsteps);
    EXPECT_DOUBLE_EQ(alpha, c.alpha);
    EXPECT_DOUBLE_EQ(dphi, -c.alpha);
  }
  // MAXF = 1: the first trial is not even tested.
  double alpha = 0.0, dphi = -1.0;
  int nsteps = 0, iflag = 0;
  PASOQL(alpha, 1.0, 0.0, dphi, 1e-4, 0.1, nsteps, 1, iflag, WL);
  PASOQL(alpha, 1.0, -5.0, dphi, 1e-4, 0.1, nsteps, 1, iflag, WL);
  EXPECT_EQ(iflag, 1);
}

class BusquedaLineal : public solvers_test::SolverTest {
 protected:
  // min x² (N = 1, M = 0, bounds far away) from x = 1 along d = −2: the
  // first trial lands on x = −1, as high as the start, and is rejected; the
  // quadratic model then halves the step to the minimum.
  struct Resultado {
    int ifail = 0, iflag = 0, nsteps = 0, nfun = 0;
    double alpha = 0.0, x = 0.0;
  };
  Resultado busca(int maxf, double d, int inverso = 0) {
    constexpr int N = 1, M = 0, MB = 2;
    std::vector<double> XT = {1.0}, XL = {-100}, XU = {100}, X = {1.0}, D = {d};
    std::vector<double> VT(MB), V(MB, 0.0), U(MB, 0.0), G(1), DF = {2.0, 0.0}, DG(2), R(MB, 0.01), W(10), SCG(1, 1.0);
    std::vector<double> DPHIV(N + MB);
    std::vector<std::int32_t> ACT(1), IW(1);
    double F = 1.0, alpha = 0.0, phi = 1.0 - 0.5 * 0.0, prod = 2.0 * d, SCF = 1.0;
    // PHI(0) with zero estimates: F minus ½v²/r terms, all zero.
    Resultado r;
    int hecho = 0, iscf = 0, iscg = 0;
    const solvers::nlpql::FuncionNLPQL func = [&](double& f, std::span<double>) { f = XT[0] * XT[0]; };
    BULIQL(N, M, 0, 1, MB, F, alpha, 1.0, phi, prod, 1e-4, 1e-3, 1000.0, SCF, SCG, DPHIV, 0.1, r.nsteps, r.nfun,
           maxf, r.ifail, 1, r.iflag, hecho, inverso, iscf, iscg, XT, XL, XU, X, D, VT, V, U, G, DF, DG, R, ACT, W,
           IW, kSal, kEvd, kErr, func);
    r.alpha = alpha;
    r.x = XT[0];
    return r;
  }
};

TEST_F(BusquedaLineal, AceptaTrasInterpolarYEscribeSuLinea) {
  const Resultado r = busca(10, -2.0);
  EXPECT_EQ(r.iflag, 0);
  EXPECT_EQ(r.nsteps, 2);
  EXPECT_EQ(r.nfun, 2);
  EXPECT_DOUBLE_EQ(r.alpha, 0.5);
  EXPECT_DOUBLE_EQ(r.x, 0.0);
  EXPECT_EQ(lineas(kSal), (std::vector<std::string>{"", "    Busqueda lineal Util en   2 pasos: Alfa =   0.5000D+00"}));
}

TEST_F(BusquedaLineal, PrimerPasoUtilDiceAlfaUno) {
  const Resultado r = busca(10, -1.0);  // straight to the minimum
  EXPECT_EQ(r.nsteps, 1);
  EXPECT_EQ(lineas(kSal), (std::vector<std::string>{"", "    Busqueda lineal Util en un paso: Alfa = 1."}));
}

TEST_F(BusquedaLineal, LimiteDeEvaluacionesDaFallo4YSuAviso) {
  const Resultado r = busca(1, -2.0);
  EXPECT_EQ(r.ifail, 4);
  EXPECT_EQ(r.iflag, 1);
  EXPECT_EQ(r.nfun, 1);
  EXPECT_DOUBLE_EQ(r.x, -1.0);  // the last trial point stays
  EXPECT_EQ(lineas(kEvd), (std::vector<std::string>{
                              "", "    **AVISO**",
                              "  Numero m\xE1ximo de evaluaciones de funci\xF3n en busqueda lineal"}));
}

TEST_F(BusquedaLineal, ComunicacionInversaDevuelveCadaPuntoDePrueba) {
  const Resultado r = busca(10, -2.0, 1);
  EXPECT_EQ(r.ifail, -1);
  EXPECT_EQ(r.iflag, -1);
  EXPECT_EQ(r.nfun, 0);
  EXPECT_DOUBLE_EQ(r.x, -1.0);
}

class Escalado : public solvers_test::SolverTest {};

TEST_F(Escalado, FactoresAutomaticosYConservados) {
  constexpr int N = 2, M = 2;
  std::vector<double> G = {4.0, 0.25}, DF = {1.0, 2.0, 0.0}, DG = {1, 1, 1, 1, 0, 0}, U(6), SCG = {0.5, 0.5};
  double F = 16.0, SCF = 7.0;
  int iscf = 0, iscg = 0;
  // SCBO = 0: the objective by 1/√|F|, the constraint factors kept.
  OPTIM3(1, N, M, M, F, G, DF, DG, U, 0.0, SCF, SCG, iscf, iscg, 1, kSal, kErr);
  EXPECT_EQ(iscf, 1);
  EXPECT_EQ(iscg, 1);
  EXPECT_DOUBLE_EQ(SCF, 0.25);
  EXPECT_DOUBLE_EQ(F, 4.0);
  EXPECT_DOUBLE_EQ(DF[1], 0.5);
  EXPECT_DOUBLE_EQ(G[0], 2.0);
  EXPECT_DOUBLE_EQ(DG[0], 0.5);
  // A positive threshold: factors from the values; 7 undoes 4.
  G = {4.0, 0.25};
  OPTIM3(1, N, M, M, F, G, DF, DG, U, 1.0, SCF, SCG, iscf, iscg, 0, kSal, kErr);
  EXPECT_EQ(iscf, 1);
  EXPECT_DOUBLE_EQ(SCG[0], 0.5);
  EXPECT_DOUBLE_EQ(SCG[1], 1.0);
  const double f0 = F, g0 = G[0];
  OPTIM3(7, N, M, M, F, G, DF, DG, U, 1.0, SCF, SCG, iscf, iscg, 0, kSal, kErr);
  OPTIM3(4, N, M, M, F, G, DF, DG, U, 1.0, SCF, SCG, iscf, iscg, 0, kSal, kErr);
  EXPECT_DOUBLE_EQ(F, f0);
  EXPECT_DOUBLE_EQ(G[0], g0);
  EXPECT_EQ(lineas(kSal), (std::vector<std::string>{"", "     \"Scaling\" de funcion objetivo y restricciones"}));
}

TEST_F(Escalado, ObjetivoNuloQuedaSinEscalar) {
  std::vector<double> G(1), DF = {3.0, 0.0}, DG(2), U(3), SCG = {1.0};
  double F = 0.0, SCF = 2.0;
  int iscf = -1, iscg = -1;
  OPTIM3(1, 1, 0, 1, F, G, DF, DG, U, 0.0, SCF, SCG, iscf, iscg, 0, kSal, kErr);
  EXPECT_EQ(iscf, 0);
  EXPECT_EQ(F, 0.0);
  EXPECT_EQ(DF[0], 3.0);
  EXPECT_EQ(SCF, 2.0);
  EXPECT_TRUE(std::isfinite(F));
}

TEST_F(Escalado, IndiceNoValidoEsFatal) {
  std::vector<double> G(1), DF(2), DG(2), U(3), SCG = {1.0};
  double F = 1.0, SCF = 1.0;
  int iscf = 0, iscg = 0;
  OPTIM3(8, 1, 0, 1, F, G, DF, DG, U, 0.0, SCF, SCG, iscf, iscg, 0, kSal, kErr);
  const std::vector<std::string> e = first_errors(2);
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0], " **ERROR**");
  EXPECT_EQ(e[1], " Indice *           8 * no valido");
  EXPECT_TRUE(fatal_report("OPTIM3"));
}

}  // namespace
