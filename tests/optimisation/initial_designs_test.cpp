// The examples' design problems evaluated at their initial designs: the
// weight and every constraint of the 10-bar truss and of the 25-bar tower
// against an independent solve of the same trusses written here (a dense
// stiffness matrix of the free degrees of freedom, Gaussian elimination).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "evaluation_fixture.hpp"

namespace {

using evaluation_test::EvaluationTest;

struct Barra {
  int i, j;
};
struct Carga {
  int node;
  std::array<double, 3> f;
};

// A pin-jointed truss: nodes, bars (all of one area), restrained nodal
// directions, loads.
struct Celosia {
  std::vector<std::array<double, 3>> nodes;
  std::vector<Barra> bars;
  std::vector<std::array<bool, 3>> fixed;
  double E = 1.0e7;

  double length(const Barra& b) const {
    double s = 0.0;
    for (int c = 0; c < 3; ++c) s += std::pow(nodes[b.j - 1][c] - nodes[b.i - 1][c], 2);
    return std::sqrt(s);
  }

  // Displacements (3 per node) and bar forces (tension positive) of one load state.
  void solve(const std::vector<double>& area, const std::vector<Carga>& loads, std::vector<double>& u,
             std::vector<double>& N) const {
    const int n = static_cast<int>(nodes.size()) * 3;
    std::vector<int> eq(static_cast<std::size_t>(n), -1);
    int m = 0;
    for (std::size_t k = 0; k < nodes.size(); ++k)
      for (int c = 0; c < 3; ++c)
        if (!fixed[k][c]) eq[k * 3 + c] = m++;
    std::vector<double> K(static_cast<std::size_t>(m) * m, 0.0), F(static_cast<std::size_t>(m), 0.0);
    for (std::size_t e = 0; e < bars.size(); ++e) {
      const Barra& b = bars[e];
      const double L = length(b);
      std::array<double, 3> d{};
      for (int c = 0; c < 3; ++c) d[c] = (nodes[b.j - 1][c] - nodes[b.i - 1][c]) / L;
      const double k = E * area[e] / L;
      const std::array<int, 2> ends{b.i - 1, b.j - 1};
      for (int a = 0; a < 2; ++a)
        for (int bb = 0; bb < 2; ++bb)
          for (int p = 0; p < 3; ++p)
            for (int q = 0; q < 3; ++q) {
              const int r = eq[ends[a] * 3 + p], s = eq[ends[bb] * 3 + q];
              if (r < 0 || s < 0) continue;
              K[static_cast<std::size_t>(r) * m + s] += (a == bb ? 1.0 : -1.0) * k * d[p] * d[q];
            }
    }
    for (const Carga& l : loads)
      for (int c = 0; c < 3; ++c)
        if (const int r = eq[(l.node - 1) * 3 + c]; r >= 0) F[r] += l.f[c];
    // Gaussian elimination with partial pivoting.
    for (int c = 0; c < m; ++c) {
      int p = c;
      for (int r = c + 1; r < m; ++r)
        if (std::fabs(K[r * m + c]) > std::fabs(K[p * m + c])) p = r;
      for (int s = 0; s < m; ++s) std::swap(K[c * m + s], K[p * m + s]);
      std::swap(F[c], F[p]);
      for (int r = c + 1; r < m; ++r) {
        const double f = K[r * m + c] / K[c * m + c];
        for (int s = c; s < m; ++s) K[r * m + s] -= f * K[c * m + s];
        F[r] -= f * F[c];
      }
    }
    std::vector<double> x(static_cast<std::size_t>(m));
    for (int r = m - 1; r >= 0; --r) {
      double s = F[r];
      for (int c = r + 1; c < m; ++c) s -= K[r * m + c] * x[c];
      x[r] = s / K[r * m + r];
    }
    u.assign(static_cast<std::size_t>(n), 0.0);
    for (int k = 0; k < n; ++k)
      if (eq[k] >= 0) u[k] = x[eq[k]];
    N.clear();
    for (std::size_t e = 0; e < bars.size(); ++e) {
      const Barra& b = bars[e];
      const double L = length(b);
      double du = 0.0;
      for (int c = 0; c < 3; ++c)
        du += (u[(b.j - 1) * 3 + c] - u[(b.i - 1) * 3 + c]) * (nodes[b.j - 1][c] - nodes[b.i - 1][c]) / L;
      N.push_back(E * area[e] / L * du);
    }
  }
};

// The stress constraint of a bar: 1 - sigma / allowable.
double stress_constraint(double N, double A, double allowable) { return 1.0 - std::fabs(N / A) / allowable; }

class InitialDesigns : public EvaluationTest {};

TEST_F(InitialDesigns, TenBarTruss) {
  prepara(example("diez_barras.dvt"));
  status_bar_.clear();
  evalua({"FOBD", "RESD", "BORR"});
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  EXPECT_TRUE(in_order(status_bar_, {"IntAO ...", "Fin de IntAO"}));

  Celosia t;
  t.nodes = {{720, 360, 0}, {720, 0, 0}, {360, 360, 0}, {360, 0, 0}, {0, 360, 0}, {0, 0, 0}};
  t.bars = {{3, 5}, {1, 3}, {4, 6}, {2, 4}, {3, 4}, {1, 2}, {4, 5}, {3, 6}, {2, 3}, {1, 4}};
  t.fixed = {{false, false, true}, {false, false, true}, {false, false, true},
             {false, false, true}, {true, true, true},   {true, true, true}};
  const std::vector<double> area(10, 10.0);
  std::vector<double> u, N;
  t.solve(area, {{2, {0, -100000, 0}}, {4, {0, -100000, 0}}}, u, N);

  double weight = 0.0;
  for (const Barra& b : t.bars) weight += t.length(b) * 10.0 * 0.1;
  EXPECT_NEAR(D("FOBJ", 1), weight, 1e-9 * weight);

  // Ten stress constraints (25 ksi both ways), then the x and y
  // displacements of nodes 1 to 4 (2 in both ways).
  ASSERT_EQ(shape("REST").nf, 18);
  for (int e = 1; e <= 10; ++e) {
    EXPECT_NEAR(D("REST", e), stress_constraint(N[e - 1], 10.0, 25000.0), 1e-9) << "bar " << e;
    EXPECT_EQ(I2("I_REST", e, 1), 1);
    EXPECT_EQ(I2("I_REST", e, 2), e);
  }
  for (int node = 1; node <= 4; ++node)
    for (int c = 1; c <= 2; ++c) {
      const int k = 10 + 2 * (node - 1) + c;
      EXPECT_NEAR(D("REST", k), 1.0 - std::fabs(u[(node - 1) * 3 + c - 1]) / 2.0, 1e-9) << k;
      EXPECT_EQ(I2("I_REST", k, 1), 4);
    }
  // The initial design violates the displacements of the loaded nodes.
  EXPECT_LT(D("REST", 14), 0.0);
}

TEST_F(InitialDesigns, TwentyFiveBarTower) {
  prepara(example("torre_25_barras.dvt"));
  evalua({"FOBD", "RESD", "BORR"});
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());

  Celosia t;
  t.nodes = {{-37.5, 0, 200},   {37.5, 0, 200},    {-37.5, 37.5, 100}, {37.5, 37.5, 100}, {37.5, -37.5, 100},
             {-37.5, -37.5, 100}, {-100, 100, 0}, {100, 100, 0},      {100, -100, 0},     {-100, -100, 0}};
  t.bars = {{1, 2}, {1, 4}, {2, 3}, {1, 5}, {2, 6}, {2, 4}, {2, 5}, {1, 3},  {1, 6},  {3, 6},  {4, 5},  {3, 4}, {5, 6},
            {3, 10}, {6, 7}, {4, 9}, {5, 8}, {4, 7}, {3, 8}, {5, 10}, {6, 9}, {6, 10}, {3, 7}, {4, 8}, {5, 9}};
  t.fixed.assign(10, {false, false, false});
  for (int k = 6; k < 10; ++k) t.fixed[k] = {true, true, true};
  const std::vector<double> area(25, 2.0);
  const std::vector<std::vector<Carga>> states{
      {{1, {1000, -10000, -10000}}, {2, {0, -10000, -10000}}, {3, {500, 0, 0}}, {6, {500, 0, 0}}},
      {{1, {0, 20000, -5000}}, {2, {0, -20000, -5000}}}};

  double weight = 0.0;
  for (const Barra& b : t.bars) weight += t.length(b) * 2.0 * 0.1;
  EXPECT_NEAR(D("FOBJ", 1), weight, 1e-9 * weight);

  // 25 stress constraints in each state (state by state), then the three
  // displacements of nodes 1 to 6 in state 1 and in state 2 (0.35 in, held
  // in single precision as the data give it).
  const double allowable = static_cast<double>(0.35f);
  ASSERT_EQ(shape("REST").nf, 86);
  for (int h = 1; h <= 2; ++h) {
    std::vector<double> u, N;
    t.solve(area, states[static_cast<std::size_t>(h - 1)], u, N);
    for (int e = 1; e <= 25; ++e) {
      const int k = 25 * (h - 1) + e;
      EXPECT_NEAR(D("REST", k), stress_constraint(N[e - 1], 2.0, 40000.0), 1e-9) << "bar " << e << " state " << h;
      EXPECT_EQ(I2("I_REST", k, 3), h);
    }
    for (int node = 1; node <= 6; ++node)
      for (int c = 1; c <= 3; ++c) {
        const int k = 50 + 18 * (h - 1) + 3 * (node - 1) + c;
        EXPECT_NEAR(D("REST", k), 1.0 - std::fabs(u[(node - 1) * 3 + c - 1]) / allowable, 1e-9) << k;
        EXPECT_EQ(I2("I_REST", k, 1), 4);
        EXPECT_EQ(I2("I_REST", k, 3), h);
      }
  }
}

}  // namespace
