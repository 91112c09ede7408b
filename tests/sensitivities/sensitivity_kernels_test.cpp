// The derivative kernels of the bar sensitivities: chord length, bar
// stiffness, area and coordinate links.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "solvers/solver_fixture.hpp"
#include "sensitivities/kernels.hpp"

namespace {

using namespace sensitivities;

// A link table owning its arrays: entries x terms x vars.
struct Tabla {
  int entries, terms, vars;
  std::vector<float> SUM, FAC, EXV;
  std::vector<std::int32_t> INV;
  Tabla(int e, int t, int v)
      : entries(e), terms(t), vars(v), SUM(e), FAC(e * t), EXV(e * t * v), INV(e * t * v) {}
  // Term t of entry k: factor and (variable, exponent) pairs.
  void termino(int k, int t, float f, std::vector<std::pair<int, float>> factors) {
    FAC[(k - 1) + (t - 1) * entries] = f;
    for (std::size_t s = 0; s < factors.size(); ++s) {
      const std::size_t at = (k - 1) + (t - 1) * entries + s * entries * terms;
      INV[at] = factors[s].first;
      EXV[at] = factors[s].second;
    }
  }
  design::Enlaces enlaces() {
    return {entries, terms, vars, SUM.data(), FAC.data(), INV.data(), EXV.data()};
  }
};

TEST(D_LONG, ChordAlongTheBarAndAcrossIt) {
  const std::vector<double> coor{0, 4, 0, 0, 0, 0};  // two nodes, three coordinates
  EXPECT_DOUBLE_EQ(D_LONG(1, 2, 2, 3, 4.0, coor, std::vector<double>{0, 1, 0, 0, 0, 0}), 1.0);
  EXPECT_DOUBLE_EQ(D_LONG(1, 2, 2, 3, 4.0, coor, std::vector<double>{0, 0, 0, 1, 0, 0}), 0.0);
}

// The stiffness of a pinned bar in global axes (12 x 12, six degrees of
// freedom per node).
std::array<double, 144> rigidez(const std::vector<double>& coor, double E, double A) {
  std::array<double, 144> k{};
  double d[3], L = 0;
  for (int c = 0; c < 3; ++c) d[c] = coor[1 + 2 * c] - coor[2 * c], L += d[c] * d[c];
  L = std::sqrt(L);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const double b = E * A / L * d[i] / L * d[j] / L;
      k[i + 12 * j] = k[i + 6 + 12 * (j + 6)] = b;
      k[i + 6 + 12 * j] = k[i + 12 * (j + 6)] = -b;
    }
  return k;
}

TEST(DKEBNA, BothKindsAgainstCentralDifferencesOfTheBarStiffness) {
  const std::vector<double> coor{0.5, 3.0, -1.0, 2.0, 0.2, 1.5};  // nodes a, b by coordinate
  const std::vector<double> dc{0.3, -0.7, 0.0, 1.1, 0.4, 0.25};   // a moving column
  const double E = 210.0, A = 3.0, h = 1e-6;
  double L = 0;
  for (int c = 0; c < 3; ++c) L += std::pow(coor[1 + 2 * c] - coor[2 * c], 2);
  L = std::sqrt(L);
  std::array<double, 144> dk{};
  struct Caso {
    const char* kind;
    double dA;
  };
  for (const Caso& c : {Caso{"VPRO", 0.8}, Caso{"VGEO", 0.0}}) {
    SCOPED_TRACE(c.kind);
    const bool geo = std::string(c.kind) == "VGEO";
    const double dL = geo ? D_LONG(1, 2, 2, 3, L, coor, dc) : 0.0;
    ASSERT_EQ(DKEBNA(dc, 1, 2, 2, 3, L, E, A, dk, c.kind, 6, c.dA, dL, coor), 0);
    std::vector<double> up = coor, down = coor;
    for (std::size_t i = 0; i < coor.size() && geo; ++i) up[i] += h * dc[i], down[i] -= h * dc[i];
    const auto kp = rigidez(up, E, A + h * c.dA), km = rigidez(down, E, A - h * c.dA);
    for (int i = 0; i < 144; ++i) EXPECT_NEAR(dk[i], (kp[i] - km[i]) / (2 * h), 1e-5) << i;
  }
  // A node moved along the bar only stretches it: -(E A / L^2) e e^T.
  const std::vector<double> along{0, 4, 0, 0, 0, 0};
  ASSERT_EQ(DKEBNA(std::vector<double>{0, 1, 0, 0, 0, 0}, 1, 2, 2, 3, 4.0, E, A, dk, "VGEO", 6, 0.0, 1.0, along), 0);
  EXPECT_DOUBLE_EQ(dk[0], -E * A / 16.0);
  EXPECT_DOUBLE_EQ(dk[6], E * A / 16.0);
  EXPECT_EQ(dk[1 + 12], 0.0);
}

TEST(ED_AREA, LinksWithPowersAndProducts) {
  Tabla t(3, 2, 2);
  t.termino(1, 1, 2.0f, {{3, 1.0f}});                 // A = 2 x3
  t.termino(2, 1, 0.5f, {{2, 2.0f}});                 // A = 0.5 x2^2 + x4
  t.termino(2, 2, 1.0f, {{4, 1.0f}});
  t.termino(3, 1, 1.0f, {{1, 1.0f}, {2, 1.0f}});      // A = x1 x2
  const std::vector<double> x{2.0, 3.0, 5.0, 7.0};
  std::vector<double> da(3 * 4, -1.0);
  ED_AREA(x, 4, t.enlaces(), da);
  const auto d = [&](int q, int i) { return da[(q - 1) + (i - 1) * 3]; };
  EXPECT_EQ((std::array<double, 4>{d(1, 1), d(1, 2), d(1, 3), d(1, 4)}), (std::array<double, 4>{0, 0, 2, 0}));
  EXPECT_EQ((std::array<double, 4>{d(2, 1), d(2, 2), d(2, 3), d(2, 4)}), (std::array<double, 4>{0, 3, 0, 1}));
  EXPECT_EQ((std::array<double, 4>{d(3, 1), d(3, 2), d(3, 3), d(3, 4)}), (std::array<double, 4>{3, 2, 0, 0}));
}

TEST(d_rgiro, InertiaAsTheSquareOfTheArea) {
  // rg = sqrt(c A^2 / A) = sqrt(c A): d rg / d A = c / (2 rg).
  const double c = 0.8, A = 5.0, rg = std::sqrt(c * A);
  EXPECT_DOUBLE_EQ(d_rgiro(c, 2.0, A, rg, 1.5), 1.5 * c / (2 * rg));
}

class EDCOORTest : public solvers_test::SolverTest {
 protected:
  static constexpr int NU = 4, ND = 3;
  std::vector<std::int32_t> ivcn = std::vector<std::int32_t>(NU * (ND + 4), 0);
  std::vector<double> coor = std::vector<double>(NU * ND, 0.0);
  std::vector<double> dcoo = std::vector<double>(NU * ND * 2, 0.0);
  std::int32_t& code(int n, int c) { return ivcn[(n - 1) + (c - 1) * NU]; }
  double dcoor(int n, int d, int g = 1) const { return dcoo[(n - 1) + (d - 1) * NU + (g - 1) * NU * ND]; }
  int run(Tabla& t, const std::vector<double>& x, const std::vector<std::int32_t>& kinds, int nvg) {
    return EDCOOR(x, static_cast<int>(x.size()), NU, ND, t.enlaces(), ivcn, dcoo, nvg, kinds, coor, kErr);
  }
};

TEST_F(EDCOORTest, IndependentItemsAndTheirSigns) {
  Tabla t(2, 1, 2);
  t.termino(1, 1, 1.0f, {{1, 2.0f}});               // x1^2
  t.termino(2, 1, 2.0f, {{1, 1.0f}, {2, 1.0f}});    // 2 x1 x2
  code(1, 1) = 110001;                              // item 1
  code(2, 2) = 110002;                              // item 2
  code(3, 3) = 210002;                              // minus item 2
  ASSERT_EQ(run(t, {2.0, 3.0}, {2, 2}, 2), 0);
  EXPECT_EQ(dcoor(1, 1, 1), 4.0);
  EXPECT_EQ(dcoor(1, 1, 2), 0.0);
  EXPECT_EQ(dcoor(2, 2, 1), 6.0);
  EXPECT_EQ(dcoor(2, 2, 2), 4.0);
  EXPECT_EQ(dcoor(3, 3, 1), -6.0);
  code(4, 1) = 110003;  // past the items
  EXPECT_EQ(run(t, {2.0, 3.0}, {2, 2}, 2), 1);
  EXPECT_TRUE(fatal_report("EDCOOR"));
  EXPECT_EQ(first_errors(3)[1], "   Coord. indep.            3  no valida. Max.            2");
}

TEST_F(EDCOORTest, MirrorCodesFollowTheirSignTable) {
  Tabla t(3, 1, 1);
  t.termino(1, 1, 8.0f, {{1, 1.0f}});
  t.termino(2, 1, -6.0f, {{1, 1.0f}});
  code(1, 1) = 110001, code(1, 2) = 110002, code(1, 3) = 110001;  // reference (8, -6, 8)
  const std::array<std::array<double, 3>, 7> expected{{{8, -6, -8}, {8, 6, 8}, {-8, -6, 8}, {8, 6, -8},
                                                        {-8, -6, -8}, {-8, 6, 8}, {-8, 6, -8}}};
  for (int c = 2; c <= 8; ++c) {
    for (int d = 1; d <= ND; ++d) code(2, d) = c, code(2, ND + d) = 1;
    ASSERT_EQ(run(t, {1.0}, {2}, 1), 0);
    EXPECT_EQ((std::array<double, 3>{dcoor(2, 1), dcoor(2, 2), dcoor(2, 3)}), expected[c - 2]) << c;
  }
}

TEST_F(EDCOORTest, SegmentLinksChainsAndMutualLinks) {
  Tabla t(1, 1, 1);
  t.termino(1, 1, 1.0f, {{1, 1.0f}});
  code(2, 1) = 110001;                  // node 2 moves with x1 along direction 1
  coor[1] = 10.0, coor[2] = 2.5;        // x(1) = 0, x(2) = 10, x(3) = 2.5
  // Node 4 mirrors node 3 (code 2), node 3 lies on 1-2 later in the order.
  code(4, 1) = 2, code(4, ND + 1) = 3;
  code(3, 1) = 9, code(3, ND + 1) = 1, code(3, ND + 2) = 2;
  for (std::int32_t p : {25000000, -1}) {  // t given, and t from the geometry
    code(3, ND + 3) = p;
    ASSERT_EQ(run(t, {1.0}, {2}, 1), 0);
    EXPECT_DOUBLE_EQ(dcoor(3, 1), 0.25) << p;
    EXPECT_DOUBLE_EQ(dcoor(4, 1), 0.25) << p;
  }
  // Nodes 1 and 2 end on one point along direction 1: no parameter.
  code(2, 1) = 0;
  coor[1] = 0.0;
  EXPECT_EQ(run(t, {1.0}, {2}, 1), 1);
  EXPECT_TRUE(fatal_report("EDCOOR"));
  EXPECT_EQ(first_errors(2)[1], " Existen coordenadas no derivables");
  restart();
  // Two nodes that refer to each other never resolve; the codes stay.
  code(3, 1) = 2, code(3, ND + 1) = 4;
  const std::vector<std::int32_t> before = ivcn;
  EXPECT_EQ(run(t, {1.0}, {2}, 1), 1);
  EXPECT_EQ(ivcn, before);
  EXPECT_EQ(first_errors(4),
            (std::vector<std::string>{" **ERROR** En derivadas de coordenadas", " Existen coordenadas no derivables",
                                      " Despues de           50  iteraciones",
                                      " Falta derivar nudo            4  dim.           1"}));
}

}  // namespace
