// The NLPQL sub-problem: every solution is judged by its optimality
// conditions (stationarity, feasibility, complementarity, multiplier signs),
// never by recorded numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/units.hpp"
#include "solvers/nlpql/least_distance.hpp"
#include "standard_files.hpp"
#include "test_support.hpp"

namespace {

using solvers::nlpql::SUBPQL;

// minimise ½‖R d + v‖² subject to A_eq d + c = 0, A_in d + c ≥ 0, l ≤ d ≤ u.
struct SubProblema {
  int N = 0, M = 0, ME = 0;
  std::vector<double> R;  // N x N by columns, upper triangle
  std::vector<double> v, A, c, l, u;  // A: M x N by columns

  double& r(int i, int j) { return R[(i - 1) + (j - 1) * N]; }
  double a(int j, int i) const { return A[(j - 1) + (i - 1) * M]; }
};

struct Resultado {
  int MODE = -1;
  std::vector<double> d, U;
};

Resultado resuelve(const SubProblema& p, int limite_nnls = 0, int unit = -1) {
  Resultado r;
  r.d.assign(p.N, 0.0);
  r.U.assign(p.M + 2 * p.N + 2, -77.0);  // positions not written keep this
  std::vector<double> W(solvers::nlpql::longitud_trabajo_subpql(p.M, p.ME, p.N));
  std::vector<std::int32_t> JW(p.M - p.ME + 2 * p.N);
  const std::vector<double> sin_filas(1);
  SUBPQL(p.M, p.ME, std::max(p.M, 1), p.N, p.N, p.R, p.v, p.M ? std::span<const double>(p.A) : sin_filas,
         p.M ? std::span<const double>(p.c) : sin_filas, p.l, p.u, r.d, r.U, r.MODE, W, JW, unit, limite_nnls);
  return r;
}

// The optimality conditions of the solution, to tolerance tol.
void comprueba_kkt(const SubProblema& p, const Resultado& r, double tol, const std::string& caso) {
  ASSERT_EQ(r.MODE, 0) << caso;
  const int N = p.N, M = p.M;
  // Stationarity: R'(R d + v) − A'U_c − U_l + U_u = 0.
  std::vector<double> y(N, 0.0);
  for (int i = 1; i <= N; ++i) {
    y[i - 1] = p.v[i - 1];
    for (int k = i; k <= N; ++k) y[i - 1] += p.R[(i - 1) + (k - 1) * N] * r.d[k - 1];
  }
  for (int j = 1; j <= N; ++j) {
    double g = 0.0;
    for (int i = 1; i <= j; ++i) g += p.R[(i - 1) + (j - 1) * N] * y[i - 1];
    for (int k = 1; k <= M; ++k) g -= p.a(k, j) * r.U[k - 1];
    g -= r.U[M + j - 1];
    g += r.U[M + N + j - 1];
    EXPECT_NEAR(g, 0.0, tol) << caso << ": stationarity " << j;
  }
  for (int k = 1; k <= M; ++k) {
    double s = p.c[k - 1];
    for (int i = 1; i <= N; ++i) s += p.a(k, i) * r.d[i - 1];
    if (k <= p.ME) {
      EXPECT_NEAR(s, 0.0, tol) << caso << ": equality " << k;
    } else {
      EXPECT_GE(s, -tol) << caso << ": inequality " << k;
      EXPECT_GE(r.U[k - 1], -tol) << caso << ": multiplier sign " << k;
      EXPECT_NEAR(r.U[k - 1] * s, 0.0, tol) << caso << ": complementarity " << k;
    }
  }
  for (int i = 1; i <= N; ++i) {
    const double dl = r.d[i - 1] - p.l[i - 1], du = p.u[i - 1] - r.d[i - 1];
    EXPECT_GE(dl, -tol) << caso << ": lower bound " << i;
    EXPECT_GE(du, -tol) << caso << ": upper bound " << i;
    EXPECT_GE(r.U[M + i - 1], -tol) << caso << ": lower multiplier " << i;
    EXPECT_GE(r.U[M + N + i - 1], -tol) << caso << ": upper multiplier " << i;
    EXPECT_NEAR(r.U[M + i - 1] * std::min(dl, 1e6), 0.0, tol) << caso << ": lower complementarity " << i;
    EXPECT_NEAR(r.U[M + N + i - 1] * std::min(du, 1e6), 0.0, tol) << caso << ": upper complementarity " << i;
  }
}

// A well-conditioned upper-triangular R with positive diagonal.
SubProblema base(int N, int M, int ME, double cota = 1e10) {
  SubProblema p;
  p.N = N, p.M = M, p.ME = ME;
  p.R.assign(N * N, 0.0);
  for (int i = 1; i <= N; ++i) {
    p.r(i, i) = 1.0 + 0.25 * i;
    for (int j = i + 1; j <= N; ++j) p.r(i, j) = 0.1 * (i + j) - 0.3;
  }
  p.v.assign(N, 0.0);
  p.A.assign(M * N, 0.0);
  p.c.assign(M, 0.0);
  p.l.assign(N, -cota);
  p.u.assign(N, cota);
  return p;
}

TEST(SUBPQL, SinFilaActivaDaElPasoCuasiNewtonYMultiplicadoresNulos) {
  SubProblema p = base(3, 1, 0);
  p.v = {1.0, -2.0, 0.5};
  p.A = {1.0, 1.0, 1.0};
  p.c = {100.0};  // far from active
  const Resultado r = resuelve(p);
  ASSERT_EQ(r.MODE, 0);
  // d = −R⁻¹ v: R d = −v.
  for (int i = 1; i <= 3; ++i) {
    double s = 0.0;
    for (int k = i; k <= 3; ++k) s += p.R[(i - 1) + (k - 1) * 3] * r.d[k - 1];
    EXPECT_NEAR(s, -p.v[i - 1], 1e-12);
  }
  for (int k = 0; k < p.M + 2 * p.N; ++k) EXPECT_EQ(r.U[k], 0.0) << k;
}

TEST(SUBPQL, TablaDeSubproblemasPequenos) {
  struct Caso {
    std::string nombre;
    SubProblema p;
  };
  std::vector<Caso> casos;
  {  // One active inequality: d1 + d2 ≤ 1 against a pull towards (3, 3).
    SubProblema p = base(2, 1, 0);
    p.R = {1, 0, 0, 1};
    p.v = {-3, -3};
    p.A = {-1, -1};
    p.c = {1};
    casos.push_back({"desigualdad activa", p});
  }
  {  // Active bounds: d ≤ 0.5 on both, d2 ≥ −0.25.
    SubProblema p = base(2, 0, 0);
    p.v = {-4, 3};
    p.l = {-1, -0.25};
    p.u = {0.5, 0.5};
    casos.push_back({"cotas activas", p});
  }
  {  // Equalities with an active inequality and an active bound.
    SubProblema p = base(3, 2, 1);
    p.v = {-2, 1, -3};
    p.A = {1, 0, 1, 1, 1, -1};  // d1 + d2 + d3 = 0.2; d2 − d3 + 0.1 ≥ 0
    p.c = {-0.2, 0.1};
    p.u = {0.1, 1e10, 1e10};
    casos.push_back({"igualdad con desigualdad y cota activas", p});
  }
  {  // Two equalities among four variables, all bounds tight around them.
    SubProblema p = base(4, 3, 2, 0.3);
    p.v = {1, -1, 2, -2};
    p.A = {1, 0, 0.5, 1, 1, -1, 0, 1, 1, 1, -1, 0};
    p.c = {0.05, -0.1, 0.02};
    casos.push_back({"dos igualdades y cotas", p});
  }
  for (const Caso& k : casos) {
    const Resultado r = resuelve(k.p);
    comprueba_kkt(k.p, r, 1e-9, k.nombre);
  }
  // The cases hold what their names say: the first an active inequality,
  // the second active bounds, the third an equality with an active
  // inequality and an active upper bound (rows that a solution of the
  // equalities alone would break).
  EXPECT_GT(resuelve(casos[0].p).U[0], 0.0);
  const Resultado cotas = resuelve(casos[1].p);
  EXPECT_GT(cotas.U[2 + 0], 0.0);  // upper bound of d1
  EXPECT_GT(cotas.U[0 + 1], 0.0);  // lower bound of d2
  const Resultado mixto = resuelve(casos[2].p);
  EXPECT_GT(mixto.U[1], 0.0);          // the inequality
  EXPECT_GT(mixto.U[2 + 3 + 0], 0.0);  // upper bound of d1
}

TEST(SUBPQL, TantasIgualdadesComoVariablesDaModo1SinTocarMultiplicadores) {
  SubProblema p = base(2, 2, 2);
  p.A = {1, 0, 0, 1};
  p.c = {-1, -1};
  const Resultado r = resuelve(p);
  EXPECT_EQ(r.MODE, 1);
  for (double u : r.U) EXPECT_EQ(u, -77.0);
}

TEST(SUBPQL, FilasIncompatiblesDanModo3) {
  SubProblema p = base(1, 2, 0);
  p.A = {1, -1};
  p.c = {-1, 0};  // d ≥ 1 and d ≤ 0
  EXPECT_EQ(resuelve(p).MODE, 3);
}

// A sub-problem that d = 0 satisfies, from a quasi-Newton matrix gone
// ill-conditioned: R = r·I puts the least-distance solution 1/r from the
// origin, where the dual's 1 − h'y (= 1/(1 + ‖y‖²)) is lost in rounding.
// Consistent rows are never reported incompatible, and the solution holds to
// what d = R⁻¹(y − v) keeps of y's digits (few beyond r = 1e-4).
TEST(SUBPQL, SolucionLejanaDeUnSubproblemaConsistente) {
  for (const double escala : {1e-4, 1e-6, 1e-8, 1e-10}) {
    SubProblema p = base(2, 2, 0, 10.0);
    p.r(1, 1) = p.r(2, 2) = escala;
    p.r(1, 2) = 0.0;
    p.v = {-1.0 / escala, -2.0 / escala};  // R'v = g = (−1, −2)
    p.A = {-1, 0, -1, 1};
    p.c = {1, 0.5};  // d1 + d2 ≤ 1 and d2 ≥ −0.5: both hold at d = 0
    const Resultado r = resuelve(p);
    const std::string caso = "R = " + std::to_string(escala) + "·I";
    EXPECT_EQ(r.MODE, 0) << caso;
    if (escala >= 1e-4) comprueba_kkt(p, r, 1e-6, caso);
  }
}

TEST(SUBPQL, LimiteDeNnlsDaModo2YSuLinea) {
  testsupport::TempDir dir;
  const std::string file = dir.file("evd.txt");
  constexpr int kUnit = 77;
  ASSERT_EQ(core::open_unit(kUnit, file, core::OpenStatus::Replace, core::Form::Formatted), 0);
  SubProblema p = base(2, 2, 0);
  p.A = {-1, 1, -1, -1};
  p.c = {1, -3};  // the second row is active at the solution
  p.v = {-3, -3};
  EXPECT_EQ(resuelve(p, 1, kUnit).MODE, 2);
  core::close_unit(kUnit);
  EXPECT_EQ(testsupport::file_lines(file), std::vector<std::string>{" NNLS Excesivo numero de iteraciones."});
}

TEST(SUBPQL, SubproblemasAleatoriosCumplenLasCondiciones) {
  std::mt19937 gen(20261227);
  std::uniform_real_distribution<double> u11(-1.0, 1.0);
  for (int caso = 0; caso < 200; ++caso) {
    const int N = 1 + caso % 6;
    const int ME = caso % 3 == 0 ? 0 : std::min(N - 1, caso % 3);
    const int M = ME + caso % 5;
    SubProblema p = base(N, M, ME, 0.5 + std::abs(u11(gen)));
    for (int i = 1; i <= N; ++i)
      for (int j = i; j <= N; ++j) p.r(i, j) = i == j ? 0.5 + std::abs(u11(gen)) : 0.5 * u11(gen);
    for (double& x : p.v) x = 3 * u11(gen);
    for (double& x : p.A) x = u11(gen);
    // Rows consistent at d = 0.1·z for a random z inside the bounds.
    std::vector<double> z(N);
    for (double& x : z) x = 0.1 * u11(gen);
    for (int k = 1; k <= M; ++k) {
      double s = 0.0;
      for (int i = 1; i <= N; ++i) s += p.a(k, i) * z[i - 1];
      p.c[k - 1] = k <= ME ? -s : -s + 0.2 * std::abs(u11(gen));
    }
    comprueba_kkt(p, resuelve(p), 1e-8, "aleatorio " + std::to_string(caso));
  }
}

}  // namespace
