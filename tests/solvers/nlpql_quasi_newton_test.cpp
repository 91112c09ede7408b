// The L·D·L' factors of NLPQL's quasi-Newton matrix: the rank-one update and
// downdate, the triangular factor, and the damping of the BFGS update.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/units.hpp"
#include "solvers/nlpql/quasi_newton.hpp"
#include "standard_files.hpp"
#include "test_support.hpp"

namespace {

using Matriz = std::vector<double>;  // n x n by columns

// Random unit lower L (in the strict lower triangle of an n x n array) and
// a positive diagonal D.
struct Factores {
  int n;
  Matriz LM;
  std::vector<double> D;
};

Factores aleatorios(int n, std::mt19937& gen) {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  Factores f{n, Matriz(n * n, 0.0), std::vector<double>(n)};
  for (int j = 0; j < n; ++j) {
    f.D[j] = 0.5 + std::abs(u(gen));
    for (int i = j + 1; i < n; ++i) f.LM[i + j * n] = 0.5 * u(gen);
  }
  return f;
}

// L·D·L' from the strict lower triangle and D.
Matriz producto(const Factores& f) {
  const int n = f.n;
  Matriz B(n * n, 0.0);
  const auto L = [&](int i, int k) { return i == k ? 1.0 : (i > k ? f.LM[i + k * n] : 0.0); };
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      for (int k = 0; k < n; ++k) B[i + j * n] += L(i, k) * f.D[k] * L(j, k);
  return B;
}

double distancia(const Matriz& a, const Matriz& b) {
  double m = 0.0;
  for (std::size_t k = 0; k < a.size(); ++k) m = std::max(m, std::abs(a[k] - b[k]));
  return m;
}

TEST(LDLTQL, SumaZZYRestaWW) {
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int caso = 0; caso < 50; ++caso) {
    const int n = 1 + caso % 8;
    Factores f = aleatorios(n, gen);
    const Matriz antes = producto(f);
    std::vector<double> z(n), w(n);
    for (double& x : z) x = u(gen);
    // w small enough that old + zz' − ww' stays positive definite.
    for (double& x : w) x = 0.2 * u(gen);
    Matriz esperado = antes;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) esperado[i + j * n] += z[i] * z[j] - w[i] * w[j];
    solvers::nlpql::LDLTQL(n, n, f.LM, f.D, z, w);
    EXPECT_LT(distancia(producto(f), esperado), 1e-12) << "n = " << n;
    for (double d : f.D) EXPECT_GT(d, 0.0);
  }
}

TEST(LDLTQL, DesactualizacionSingularUsaElSuelo) {
  // B = I (n = 2) minus w w' with ‖w‖ = 1 is singular: the floor 1e-12 of
  // t keeps D positive, and tiny in the direction of w.
  std::vector<double> LM(4, 0.0), D = {1.0, 1.0}, z = {0.0, 0.0}, w = {1.0, 0.0};
  solvers::nlpql::LDLTQL(2, 2, LM, D, z, w);
  EXPECT_NEAR(D[0], 1e-12, 1e-20);
  EXPECT_DOUBLE_EQ(D[1], 1.0);
}

TEST(FACTQL, FactorTriangularYSegundoMiembro) {
  std::mt19937 gen(11);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int n = 1; n <= 7; ++n) {
    Factores f = aleatorios(n, gen);
    const Matriz B = producto(f);
    std::vector<double> g(n), v(n);
    for (double& x : g) x = u(gen);
    int ifail = -5;
    solvers::nlpql::FACTQL(n, n, f.D, 1e-70, ifail, 0, f.LM, v, g, -1);
    EXPECT_EQ(ifail, -5);
    const auto R = [&](int i, int j) { return i <= j ? f.LM[i + j * n] : 0.0; };
    Matriz RR(n * n, 0.0);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        for (int k = 0; k < n; ++k) RR[i + j * n] += R(k, i) * R(k, j);
    EXPECT_LT(distancia(RR, B), 1e-12) << n;
    for (int i = 0; i < n; ++i) {
      double s = 0.0;
      for (int k = 0; k <= i; ++k) s += R(k, i) * v[k];
      EXPECT_NEAR(s, g[i], 1e-12);
    }
  }
}

TEST(FACTQL, DiagonalDiminutaDaFallo3YSuLinea) {
  testsupport::TempDir dir;
  const std::string file = dir.file("rst.txt");
  constexpr int kUnit = 78;
  ASSERT_EQ(core::open_unit(kUnit, file, core::OpenStatus::Replace, core::Form::Formatted), 0);
  std::vector<double> LM(4, 0.0), D = {1.0, 1e-150}, v(2), g = {1.0, 1.0};
  int ifail = 0;
  solvers::nlpql::FACTQL(2, 2, D, 1e-70, ifail, 1, LM, v, g, kUnit);
  core::close_unit(kUnit);
  EXPECT_EQ(ifail, 3);
  EXPECT_EQ(LM[0], 1.0);  // the rows before the failure are rebuilt
  EXPECT_EQ(testsupport::file_lines(file),
            std::vector<std::string>{"        *\"UNDERFLOW\" en actualizaci\xA2n BFGS"});
}

// BFGSQL from B = I (n = 2), d = (1, 0), α = 1: s'Bs = 1.  With q = 0.1·e1
// (s'q = 0.1·s'Bs) the update is damped with θ = 0.8/0.9, s'q taken as 0.2;
// with s'q = 0.5 it is plain BFGS.  Both are checked against the formula
// B + q q'/(s'q) − B s s'B/(s'Bs) with the q the rule gives.
TEST(BFGSQL, AmortiguacionDeTheta) {
  struct Caso {
    double sq, theta;
  };
  for (const Caso c : {Caso{0.1, 0.8 / 0.9}, Caso{0.5, 1.0}, Caso{0.2, 1.0}}) {
    std::vector<double> LM = {0.0, 0.0, 0.0, 0.0}, D = {1.0, 1.0};
    std::vector<double> bs = {1.0, 0.0}, q(2), gln = {c.sq, 0.3}, glo = {0.0, 0.0}, d = {1.0, 0.0};
    double sbs = 1.0;
    solvers::nlpql::BFGSQL(2, 2, 1.0, sbs, 0.2, bs, q, gln, glo, d, D, LM);
    EXPECT_DOUBLE_EQ(sbs, 1.0);
    // q of the rule: θ q + (1 − θ) B s, with s'q = max(sq, 0.2).
    const double q1 = c.theta * c.sq + (1 - c.theta) * 1.0, q2 = c.theta * 0.3;
    const double sq = std::max(c.sq, 0.2);
    EXPECT_NEAR(q1, sq, 1e-15);
    const Matriz esperado = {1 + q1 * q1 / sq - 1.0, q1 * q2 / sq, q1 * q2 / sq, 1 + q2 * q2 / sq};
    EXPECT_LT(distancia(producto({2, LM, D}), esperado), 1e-14) << c.sq;
  }
}

}  // namespace
