// End-release correction of fixed-end forces against the closed forms of
// propped cantilevers and pinned-pinned beams, and the rigid-body refusals.
#include "analysis/release_correction.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "analysis/bar_loads.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "loads_fixture.hpp"

namespace {

using namespace core::literals;
using analysis::SeccionBarra;
using loads_test::has_line;

// Packed (i,k), i <= k, of a 12 x 12 upper triangle.
double K(const std::array<double, 78>& p, int i, int k) {
  if (i > k) std::swap(i, k);
  return p[static_cast<std::size_t>((i - 1) * 12 - (i - 1) * (i - 2) / 2 + (k - i))];
}

TEST(LocalStiffness, EntriesOfTheUnitBarWithAndWithoutShear) {
  // L = 2, E = 1, G = 0.5, A = It = Iy = Iz = 1, no shear areas.
  SeccionBarra s{2.0, 1.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0, 0.5};
  std::array<double, 78> R{};
  analysis::rigidez_local_liberaciones(s, R);
  EXPECT_DOUBLE_EQ(K(R, 1, 1), 0.5);
  EXPECT_DOUBLE_EQ(K(R, 1, 7), -0.5);
  EXPECT_DOUBLE_EQ(K(R, 2, 2), 1.5);
  EXPECT_DOUBLE_EQ(K(R, 2, 6), 1.5);
  EXPECT_DOUBLE_EQ(K(R, 6, 6), 2.0);
  EXPECT_DOUBLE_EQ(K(R, 6, 12), 1.0);
  EXPECT_DOUBLE_EQ(K(R, 3, 5), -1.5);
  EXPECT_DOUBLE_EQ(K(R, 4, 4), 0.25);
  EXPECT_DOUBLE_EQ(K(R, 8, 12), -1.5);
  EXPECT_DOUBLE_EQ(K(R, 2, 3), 0.0);

  // Shear area Ay = 2: phi_y = 12 E Iz / (G Ay L^2) = 3.
  s.Ay = 2.0;
  analysis::rigidez_local_liberaciones(s, R);
  const double phi = 3.0, kz = 1.0 / (4.0 * (1.0 + phi));
  EXPECT_DOUBLE_EQ(K(R, 2, 2), 12.0 * kz / 2.0);
  EXPECT_DOUBLE_EQ(K(R, 6, 6), (4.0 + phi) * kz * 2.0);
  EXPECT_DOUBLE_EQ(K(R, 6, 12), (2.0 - phi) * kz * 2.0);
  EXPECT_DOUBLE_EQ(K(R, 3, 3), 1.5);  // the z plane keeps no shear deformation (Az = 0)
}

// The fixed-end forces of a uniform load q in -y (or -z) over the whole bar,
// for the releases given, against the closed forms.
struct ReleaseCase {
  const char* name;
  int plane;  // 2: load along y (moments Mz), 3: along z (moments My)
  int code1, code2;
  // Shear and moment at end 1 and end 2, in units of qL and qL^2.
  double V1, M1, V2, M2;
};

class Releases : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(Releases, UniformLoadMatchesTheClosedForm) {
  const ReleaseCase& c = GetParam();
  const double L = 6.0, q = 2.5;
  SeccionBarra s{L, 0.01, 0.0, 0.0, 2e-5, 3e-5, 8e-5, 2.1e8, 8.1e7};
  std::array<double, 12> load{};
  load[static_cast<std::size_t>(c.plane - 1)] = -q;
  std::array<double, 12> F{};
  ASSERT_EQ(analysis::fuerzas_empotramiento(analysis::kUNIF, load, L, F), 0);
  std::array<double, 78> RILO{};
  ASSERT_EQ(analysis::RILOLI(s, c.code1, c.code2, RILO, F, 1), 0);

  // Mz = -(y-plane moment sign), My for the z plane: the z plane's moments
  // carry the opposite sign for the same sense of load.
  const int v = c.plane, m = c.plane == 2 ? 6 : 5;
  const double sm = c.plane == 2 ? 1.0 : -1.0;
  const double tol = 1e-9 * q * L * L;
  EXPECT_NEAR(F[static_cast<std::size_t>(v - 1)], c.V1 * q * L, tol);
  EXPECT_NEAR(F[static_cast<std::size_t>(m - 1)], sm * c.M1 * q * L * L, tol);
  EXPECT_NEAR(F[static_cast<std::size_t>(v + 5)], c.V2 * q * L, tol);
  EXPECT_NEAR(F[static_cast<std::size_t>(m + 5)], sm * c.M2 * q * L * L, tol);
  // Equilibrium of the forces and of the moments about end 1.
  EXPECT_NEAR(F[static_cast<std::size_t>(v - 1)] + F[static_cast<std::size_t>(v + 5)], q * L, tol);
  for (int r : {1, 4, 7, 10}) EXPECT_EQ(F[static_cast<std::size_t>(r - 1)], 0.0) << r;
}

INSTANTIATE_TEST_SUITE_P(
    ClosedForms, Releases,
    ::testing::Values(
        ReleaseCase{"Clamped", 2, 0, 0, 0.5, 1.0 / 12, 0.5, -1.0 / 12},
        ReleaseCase{"HingeAtEnd2", 2, 0, 11, 5.0 / 8, 1.0 / 8, 3.0 / 8, 0.0},
        ReleaseCase{"HingeAtEnd1", 2, 11, 0, 3.0 / 8, 0.0, 5.0 / 8, -1.0 / 8},
        ReleaseCase{"HingesAtBothEnds", 2, 11, 11, 0.5, 0.0, 0.5, 0.0},
        ReleaseCase{"OnlyMzFreeAtEnd2", 2, 0, 1, 5.0 / 8, 1.0 / 8, 3.0 / 8, 0.0},
        ReleaseCase{"MyFreeLeavesTheYPlane", 2, 0, 10, 0.5, 1.0 / 12, 0.5, -1.0 / 12},
        ReleaseCase{"ZPlaneHingeAtEnd2", 3, 0, 11, 5.0 / 8, 1.0 / 8, 3.0 / 8, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

class RigidBody : public loads_test::LoadModel {};

TEST_F(RigidBody, ReleasingAComponentTwiceIsRefusedWithTheElement) {
  const SeccionBarra s{4.0, 0.01, 0.0, 0.0, 2e-5, 3e-5, 8e-5, 2.1e8, 8.1e7};
  for (auto [c1, c2] : {std::pair{100000, 100000}, std::pair{100, 100}}) {
    core::STATUS = 0;
    std::array<double, 12> F{};
    F[0] = 3.0;
    std::array<double, 78> RILO{};
    EXPECT_EQ(analysis::RILOLI(s, c1, c2, RILO, F, 7), 1) << c1;
    EXPECT_EQ(core::STATUS, 1);
  }
  const auto err = errors();
  EXPECT_TRUE(has_line(err, "** ERROR ** en datos para el análisis"_l1));
  EXPECT_TRUE(has_line(err, "    Posibilidad de movimiento de solido rigido"));
  EXPECT_TRUE(has_line(err, "    Para el elemento:    7"));
}

TEST_F(RigidBody, AxialReleaseAtOneEndFreesTheThermalForce) {
  const SeccionBarra s{4.0, 0.01, 0.0, 0.0, 2e-5, 3e-5, 8e-5, 2.1e8, 8.1e7};
  struct Row {
    int c1, c2;
    double N1, N2;
  };
  for (const Row& r : {Row{0, 0, 12.0, -12.0}, Row{11, 11, 12.0, -12.0}, Row{100000, 0, 0.0, 0.0},
                       Row{0, 100000, 0.0, 0.0}}) {
    std::array<double, 12> F{};
    F[0] = 12.0, F[6] = -12.0;
    std::array<double, 78> RILO{};
    ASSERT_EQ(analysis::RILOLI(s, r.c1, r.c2, RILO, F, 1), 0);
    EXPECT_NEAR(F[0], r.N1, 1e-12) << r.c1 << " " << r.c2;
    EXPECT_NEAR(F[6], r.N2, 1e-12) << r.c1 << " " << r.c2;
  }
  EXPECT_EQ(core::STATUS, 0);
}

}  // namespace
