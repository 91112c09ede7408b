// Bar loads: the fixed-end forces of every kind against an independent
// solution of the clamped beam, then the step on small models (local axes,
// equivalent nodal loads, loaded-bar lists, refusals).
#include "analysis/bar_loads.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "analysis/load_vectors.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "loads_fixture.hpp"

namespace {

using namespace core::literals;
using analysis::kFEMP;
using analysis::kPUNT;
using analysis::kTRAP;
using analysis::kTRC;
using analysis::kTRD;
using analysis::kUNIF;
using loads_test::Barra;
using loads_test::CargaBarra;
using loads_test::has_line;
using Vec12 = std::array<double, 12>;
using Vec6 = std::array<double, 6>;

// ---- the oracle: a clamped beam solved by flexibility -------------------------------------------

// End forces (V1, M1, V2, M2) of a beam clamped at both ends (EI = 1) under a
// force P along +v and a moment M about the axis that turns v towards x... in
// the x-y plane (Mz), at x: the cantilever tip deflection and rotation under
// the load are cancelled by the end-2 forces, end 1 follows from equilibrium.
std::array<double, 4> clamped_plane(double P, double M, double x, double L) {
  const double v = P * x * x * (3 * L - x) / 6 + M * (x * x / 2 + x * (L - x));
  const double th = P * x * x / 2 + M * x;
  const double a11 = L * L * L / 3, a12 = L * L / 2, a22 = L;
  const double det = a11 * a22 - a12 * a12;
  const double V2 = (-v * a22 + th * a12) / det;
  const double M2 = (-th * a11 + v * a12) / det;
  return {-(P + V2), -(M2 + V2 * L + P * x + M), V2, M2};
}

// Fixed-end forces of a point load p (Px, Py, Pz, Mx, My, Mz) at x.
Vec12 clamped_point(const Vec6& p, double x, double L) {
  Vec12 F{};
  F[0] = -p[0] * (L - x) / L, F[6] = -p[0] * x / L;
  F[3] = -p[3] * (L - x) / L, F[9] = -p[3] * x / L;
  const auto y = clamped_plane(p[1], p[5], x, L);
  F[1] = y[0], F[5] = y[1], F[7] = y[2], F[11] = y[3];
  // The x-z plane is the x-y plane with My playing -Mz.
  const auto z = clamped_plane(p[2], -p[4], x, L);
  F[2] = z[0], F[4] = -z[1], F[8] = z[2], F[10] = -z[3];
  return F;
}

// The same for a distribution q(x) over [a, L - b] (6-point Gauss: exact for
// the cubic influence lines times a linear load).
Vec12 clamped_distributed(const std::function<Vec6(double)>& q, double a, double b, double L) {
  static constexpr std::array<std::array<double, 2>, 6> gauss{{{-0.9324695142031521, 0.1713244923791704},
                                                               {-0.6612093864662645, 0.3607615730481386},
                                                               {-0.2386191860831969, 0.4679139345726910},
                                                               {0.2386191860831969, 0.4679139345726910},
                                                               {0.6612093864662645, 0.3607615730481386},
                                                               {0.9324695142031521, 0.1713244923791704}}};
  Vec12 F{};
  const double x0 = a, x1 = L - b;
  for (const auto& [t, w] : gauss) {
    const double x = x0 + (t + 1) / 2 * (x1 - x0);
    Vec6 p = q(x);
    for (double& c : p) c *= w * (x1 - x0) / 2;
    const Vec12 f = clamped_point(p, x, L);
    for (int r = 0; r < 12; ++r) F[static_cast<std::size_t>(r)] += f[static_cast<std::size_t>(r)];
  }
  return F;
}

struct KindCase {
  int kind;
  double a, b;
};

class FixedEndForces : public ::testing::TestWithParam<KindCase> {};

TEST_P(FixedEndForces, MatchTheClampedBeam) {
  const auto [kind, a, b] = GetParam();
  const double L = 6.0;
  // Every component non-zero: what a kind does not use must be ignored.
  const Vec12 load{1.3, -2.1, 0.7, 0.9, -1.7, 2.3, a, b, 0, 0, 0, 0};
  const Vec6 start{load[0], load[1], load[2], load[3], load[4], load[5]};
  const double l = L - a - b;
  Vec12 expected{};
  switch (kind) {
    case kPUNT: expected = clamped_point(start, a, L); break;
    case kUNIF:  // forces and the torque per length; distributed My, Mz have no effect
      expected = clamped_distributed([&](double) { return Vec6{load[0], load[1], load[2], load[3], 0, 0}; }, a, b, L);
      break;
    case kTRC:
    case kTRD:
      expected = clamped_distributed(
          [&](double x) {
            const double s = (x - a) / l, f = kind == kTRC ? s : 1 - s;
            // Only the axial and transverse forces; torsion is not taken.
            return Vec6{load[0] * f, load[1] * f, load[2] * f, 0, 0, 0};
          },
          a, b, L);
      break;
    case kTRAP:
      expected = clamped_distributed(
          [&](double x) {
            const double s = (x - a) / l;
            return Vec6{load[0] + s * (load[3] - load[0]), load[1] + s * (load[4] - load[1]),
                        load[2] + s * (load[5] - load[2]), 0, 0, 0};
          },
          a, b, L);
      break;
  }
  Vec12 F{};
  ASSERT_EQ(analysis::fuerzas_empotramiento(kind, load, L, F), 0);
  for (int r = 0; r < 12; ++r)
    EXPECT_NEAR(F[static_cast<std::size_t>(r)], expected[static_cast<std::size_t>(r)], 1e-12) << "component " << r + 1;
}

INSTANTIATE_TEST_SUITE_P(
    AllKinds, FixedEndForces,
    ::testing::Values(KindCase{kPUNT, 0, 0}, KindCase{kPUNT, 1, 0}, KindCase{kPUNT, 4.5, 0}, KindCase{kPUNT, 6, 0},
                      KindCase{kUNIF, 0, 0}, KindCase{kUNIF, 1, 0.5}, KindCase{kUNIF, 0, 3}, KindCase{kUNIF, 2.5, 1},
                      KindCase{kTRC, 0, 0}, KindCase{kTRC, 1, 0.5}, KindCase{kTRC, 4, 0}, KindCase{kTRC, 0, 2},
                      KindCase{kTRD, 0, 0}, KindCase{kTRD, 1, 0.5}, KindCase{kTRD, 4, 0}, KindCase{kTRD, 0, 2},
                      KindCase{kTRAP, 0, 0}, KindCase{kTRAP, 1, 0.5}, KindCase{kTRAP, 2.5, 1}));

TEST(FixedEndForcesClosedForms, TextbookValues) {
  const double L = 6.0, q = 3.0, P = 10.0;
  Vec12 F{};
  // Uniform q in -y over the whole bar: qL/2 and qL^2/12 at each end.
  analysis::fuerzas_empotramiento(kUNIF, Vec12{0, -q, 0, 0, 0, 0, 0, 0}, L, F);
  EXPECT_NEAR(F[1], q * L / 2, 1e-12);
  EXPECT_NEAR(F[5], q * L * L / 12, 1e-12);
  EXPECT_NEAR(F[7], q * L / 2, 1e-12);
  EXPECT_NEAR(F[11], -q * L * L / 12, 1e-12);
  // P in +y at midspan: shears -P/2, moments -+PL/8.
  analysis::fuerzas_empotramiento(kPUNT, Vec12{0, P, 0, 0, 0, 0, L / 2, 0}, L, F);
  EXPECT_NEAR(F[1], -P / 2, 1e-12);
  EXPECT_NEAR(F[5], -P * L / 8, 1e-12);
  EXPECT_NEAR(F[7], -P / 2, 1e-12);
  EXPECT_NEAR(F[11], P * L / 8, 1e-12);
  // At a = 0 the whole force goes to end 1, with no moment.
  analysis::fuerzas_empotramiento(kPUNT, Vec12{0, P, 0, 0, 0, 0, 0, 0}, L, F);
  EXPECT_NEAR(F[1], -P, 1e-12);
  EXPECT_NEAR(F[5], 0.0, 1e-12);
  EXPECT_NEAR(F[7], 0.0, 1e-12);
  // A triangle growing to q in -y: 3qL/20, qL^2/30 and 7qL/20, qL^2/20.
  analysis::fuerzas_empotramiento(kTRC, Vec12{0, -q, 0, 0, 0, 0, 0, 0}, L, F);
  EXPECT_NEAR(F[1], 3 * q * L / 20, 1e-12);
  EXPECT_NEAR(F[5], q * L * L / 30, 1e-12);
  EXPECT_NEAR(F[7], 7 * q * L / 20, 1e-12);
  EXPECT_NEAR(F[11], -q * L * L / 20, 1e-12);
  // A trapezoid of equal intensities is the uniform load.
  Vec12 U{};
  analysis::fuerzas_empotramiento(kUNIF, Vec12{1, -q, 2, 0, 0, 0, 1, 0.5}, L, U);
  analysis::fuerzas_empotramiento(kTRAP, Vec12{1, -q, 2, 1, -q, 2, 1, 0.5}, L, F);
  for (int r = 0; r < 12; ++r) EXPECT_NEAR(F[static_cast<std::size_t>(r)], U[static_cast<std::size_t>(r)], 1e-12);
  // A loaded length of zero adds nothing; fixed-end forces are taken as given.
  analysis::fuerzas_empotramiento(kUNIF, Vec12{1, -q, 2, 0, 0, 0, 4, 2}, L, F);
  for (double f : F) EXPECT_NEAR(f, 0.0, 1e-12);
  const Vec12 femp{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  analysis::fuerzas_empotramiento(kFEMP, femp, L, F);
  EXPECT_EQ(F, femp);
  EXPECT_EQ(analysis::fuerzas_empotramiento(7, femp, L, F), 1);
  std::array<double, 36> C{};
  EXPECT_EQ(analysis::CMAT(kTRAP, 1, 0, 0, L, C), 1);
}

// ---- the step on small models ---------------------------------------------------------------

class BarLoads : public loads_test::LoadModel {
 protected:
  // Nodes 1 (0,0,0) and 2 (L,0,0) free, node 3 (2L,0,0); one case.
  void beam(int kind, double L = 6.0, std::vector<Barra> bars = {Barra{}}) {
    nodes({{0, 0, 0}, {L, 0, 0}, {2 * L, 0, 0}});
    number();
    materials({{2.1e8, 8.1e7, 0.3, 78.5, 1.2e-5}});
    properties({{0.01, 0.0, 0.0, 2e-5, 3e-5, 8e-5}});
    group(kind, bars);
    cases(1);
  }
  double vc(int j, int d) { return VC(1)[static_cast<std::size_t>(eq(j, d) - 1)]; }
};

TEST_F(BarLoads, UniformLoadOnARigidBarAlongX) {
  const double L = 6.0, q = 2.0;
  beam(2, L);
  bar_loads(1, {CargaBarra{1, kUNIF, {0, -q, 0, 0, 0, 0, 0, 0}}});
  ASSERT_EQ(analysis::MCVCAR(), 0);
  EXPECT_NEAR(vc(1, 2), -q * L / 2, 1e-12);
  EXPECT_NEAR(vc(2, 2), -q * L / 2, 1e-12);
  EXPECT_NEAR(vc(1, 6), -q * L * L / 12, 1e-12);
  EXPECT_NEAR(vc(2, 6), q * L * L / 12, 1e-12);
  EXPECT_NEAR(vc(1, 1), 0.0, 1e-12);
  EXPECT_EQ(read_ints("NR01"), std::vector<std::int32_t>{1});
  const auto FR = read_doubles("FR01");
  ASSERT_EQ(FR.size(), 12u);
  EXPECT_NEAR(FR[1], q * L / 2, 1e-12);
  EXPECT_NEAR(FR[5], q * L * L / 12, 1e-12);
  EXPECT_NEAR(FR[7], q * L / 2, 1e-12);
  EXPECT_NEAR(FR[11], -q * L * L / 12, 1e-12);
  EXPECT_EQ(tica_value(6, 1), 1);
  EXPECT_EQ(tica_value(5, 1), 0);
  EXPECT_FALSE(exists("NA01"));
}

TEST_F(BarLoads, LocalAxesOfABarAlongYTurnTheLoads) {
  // Bar along +Y with the auxiliary point at +X: local y = X, z = -Z.
  const double L = 4.0, q = 3.0;
  nodes({{0, 0, 0}, {0, L, 0}});
  number();
  materials({{2.1e8, 8.1e7, 0.3, 78.5, 1.2e-5}});
  properties({{0.01, 0.0, 0.0, 2e-5, 3e-5, 8e-5}});
  Barra b;
  b.aux = {1.0, 0.0, 0.0};
  group(2, {b});
  cases(1);
  bar_loads(1, {CargaBarra{1, kUNIF, {0, -q, 0, 0, 0, 0, 0, 0}}});
  ASSERT_EQ(analysis::MCVCAR(), 0);
  const auto v = VC(1);
  auto at = [&](int j, int d) { return v[static_cast<std::size_t>(eq(j, d) - 1)]; };
  EXPECT_NEAR(at(1, 1), -q * L / 2, 1e-12);  // the load acts along -X
  EXPECT_NEAR(at(2, 1), -q * L / 2, 1e-12);
  EXPECT_NEAR(at(1, 2), 0.0, 1e-12);
  EXPECT_NEAR(at(1, 6), q * L * L / 12, 1e-12);  // local Mz about -Z
  EXPECT_NEAR(at(2, 6), -q * L * L / 12, 1e-12);
}

TEST_F(BarLoads, PointLoadAndUniformLoadOnOneBarAccumulate) {
  const double L = 6.0;
  beam(2, L);
  restrain(1, {1, 2, 3, 4, 5, 6});
  number();  // node 1 clamped: its components go to the reactions
  bar_loads(1, {CargaBarra{1, kUNIF, {0, -2, 0, 0, 0, 0, 0, 0}}, CargaBarra{1, kPUNT, {0, -10, 0, 0, 0, 0, 3, 0}}});
  ASSERT_EQ(analysis::MCVCAR(), 0);
  EXPECT_EQ(read_ints("NR01"), std::vector<std::int32_t>{1});
  const auto FR = read_doubles("FR01");
  EXPECT_NEAR(FR[1], 6.0 + 5.0, 1e-12);
  EXPECT_NEAR(FR[11], -6.0 - 7.5, 1e-12);
  EXPECT_NEAR(vc(2, 2), -11.0, 1e-12);
  EXPECT_EQ(VC(1).size(), 12u);
}

TEST_F(BarLoads, HingeAtEnd2GivesThePropppedCantileverLoads) {
  const double L = 6.0, q = 2.0;
  Barra b;
  b.lib2 = 11;
  beam(2, L, {b});
  bar_loads(1, {CargaBarra{1, kUNIF, {0, -q, 0, 0, 0, 0, 0, 0}}});
  ASSERT_EQ(analysis::MCVCAR(), 0);
  const auto FR = read_doubles("FR01");
  EXPECT_NEAR(FR[1], 5 * q * L / 8, 1e-9);
  EXPECT_NEAR(FR[5], q * L * L / 8, 1e-9);
  EXPECT_NEAR(FR[7], 3 * q * L / 8, 1e-9);
  EXPECT_NEAR(FR[11], 0.0, 1e-9);
  EXPECT_NEAR(vc(1, 6), -q * L * L / 8, 1e-9);
  EXPECT_NEAR(vc(2, 6), 0.0, 1e-9);
}

TEST_F(BarLoads, FixedEndForcesOnAPinnedBarAreAxialOnly) {
  beam(1);
  bar_loads(1, {CargaBarra{1, kFEMP, {5, 9, 9, 9, 9, 9, -5, 9, 9, 9, 9, 9}}});
  ASSERT_EQ(analysis::MCVCAR(), 0);
  EXPECT_NEAR(vc(1, 1), -5.0, 1e-12);
  EXPECT_NEAR(vc(2, 1), 5.0, 1e-12);
  EXPECT_NEAR(vc(1, 2), 0.0, 1e-12);
  EXPECT_EQ(read_ints("NA01"), std::vector<std::int32_t>{1});
  EXPECT_EQ(read_doubles("FA01"), (std::vector<double>{5.0, -5.0}));
  EXPECT_EQ(tica_value(5, 1), 1);
}

TEST_F(BarLoads, RefusalsStopTheStep) {
  struct Case {
    const char* name;
    int kind;  // of the group
    CargaBarra load;
    const char* line;  // in the errors file ("" for the warnings file)
    const char* warning;
    int status;
  };
  const Case table[] = {
      {"uniform on a pinned bar", 1, {1, kUNIF, {0, -1}}, "    Tipo de carga en barra fuera de rango (2)", "", 0},
      {"unknown kind on a pinned bar", 1, {1, 9, {}}, "    Tipo de carga en barra no definido (9)", "", 0},
      {"unknown kind on a rigid bar", 2, {1, 0, {}}, "    Tipo de carga en barra fuera de rango (0)", "", 0},
      {"a + b beyond the length", 2, {1, kUNIF, {0, -1, 0, 0, 0, 0, 4, 2.5}}, "", "   Carga en la barra:      1 incoherente", 1},
      {"a beyond the length", 2, {1, kPUNT, {0, -1, 0, 0, 0, 0, 6.5, 0}}, "", "   Distancia a nudo inicial:     6.500", 1},
      {"a negative distance", 2, {1, kUNIF, {0, -1, 0, 0, 0, 0, -1, 0}}, "", "   Distancia a nudo inicial:    -1.000", 1},
      {"an element beyond the last", 2, {5, kUNIF, {0, -1}}, "", "cargas en barras procesadas:    0", 1},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    beam(c.kind);
    bar_loads(1, {c.load});
    EXPECT_EQ(analysis::MCVCAR(), 1);
    EXPECT_EQ(core::STATUS, c.status);
    if (*c.line) {
      EXPECT_TRUE(has_line(errors(), c.line));
    }
    if (*c.warning) {
      EXPECT_TRUE(has_line(warnings(), c.warning));
    }
  }
}

TEST_F(BarLoads, LoadedLengthOfZeroPasses) {
  beam(2);
  bar_loads(1, {CargaBarra{1, kUNIF, {0, -1, 0, 0, 0, 0, 4, 2}}});
  ASSERT_EQ(analysis::MCVCAR(), 0);
  for (double v : VC(1)) EXPECT_NEAR(v, 0.0, 1e-12);
  EXPECT_EQ(read_ints("NR01"), std::vector<std::int32_t>{1});
}

TEST_F(BarLoads, LoadsOnPlaneElementsAreNotProcessed) {
  nodes({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}});
  number();
  materials({{2.1e8, 8.1e7, 0.3, 78.5, 1.2e-5}});
  properties({{0.01, 0.0, 0.0, 2e-5, 3e-5, 8e-5}});
  group(3, {}, {{1, 2, 3, 4}});
  cases(1);
  bar_loads(1, {CargaBarra{1, kUNIF, {0, -1}}});
  EXPECT_EQ(analysis::MCVCAR(), 1);
  EXPECT_TRUE(has_line(warnings(), "cargas en barras procesadas:    0"));
  EXPECT_TRUE(has_line(warnings(), "cargas en barras existentes:    1"));

  // With a bar group after it the load is met before that group's first bar.
  TearDown();
  SetUp();
  nodes({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}});
  number();
  materials({{2.1e8, 8.1e7, 0.3, 78.5, 1.2e-5}});
  properties({{0.01, 0.0, 0.0, 2e-5, 3e-5, 8e-5}});
  group(3, {}, {{1, 2, 3, 4}});
  Barra b;
  b.n1 = 2, b.n2 = 5;
  group(2, {b});
  cases(1);
  bar_loads(1, {CargaBarra{1, kUNIF, {0, -1}}});
  EXPECT_EQ(analysis::MCVCAR(), 1);
  EXPECT_TRUE(has_line(errors(), "    Barra cargada fuera de rango (1)"));
  EXPECT_TRUE(has_line(errors(), "    Para el grupo 2, y el estado 1"));
}

}  // namespace
