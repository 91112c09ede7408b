// Values and extremes of the laws on a simply supported beam solved by the
// engine: a point load at midspan (M = PL/4, the shear jumping from P/2 to
// -P/2) and a uniform load (M = qL²/8); stations at 21, 41, 2 and 1 points;
// stations beyond the bar; the extremes and where they lie; the queries
// outside the laws.
#include "results/law_values.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "analysis/bar_loads.hpp"
#include "laws_fixture.hpp"
#include "results/laws.hpp"

namespace {

using laws_test::Laws;

constexpr int N = 1, Vy = 2, Mz = 6;

class Beam : public Laws {
 protected:
  static constexpr double L = 8, P = 10, q = 3;
  void SetUp() override {
    Laws::SetUp();
    nodes({{0, 0, 0}, {L, 0, 0}});
    restraints({{1, {1, 1, 1, 1, 1, 0}}, {2, {0, 1, 1, 0, 1, 0}}});
    const std::vector<Group> g{{2, 2, {{1, 2}}}};
    groups(g);
    lengths(g);
    material(1000, 400);
    laws_test::Seccion s;
    s.A = 1;
    s.It = s.Iy = s.Iz = 1;
    s.b = s.h = 1;
    sections({s});
    states(2);
    BarLoad point, udl;
    point.element = udl.element = 1;
    point.kind = analysis::kPUNT;
    point.v[1] = -P;
    point.v[6] = L / 2;
    udl.kind = analysis::kUNIF;
    udl.v[1] = -q;
    bar_loads(1, {point});
    bar_loads(2, {udl});
    analyse();
  }
  static std::array<double, 6> value(int s, int r, int n, double& x) {
    std::array<double, 6> v{};
    v.fill(-99);
    EXPECT_EQ(results::ValLeyEsfs(1, s, r, n, v, x), 0) << r << "/" << n;
    return v;
  }
};

TEST_F(Beam, ClosedForms) {
  double x = 0;
  for (int r = 1; r <= 21; ++r) {
    const std::array<double, 6> p = value(1, r, 21, x), u = value(2, r, 21, x);
    EXPECT_DOUBLE_EQ(x, (r - 1) * L / 20);
    EXPECT_NEAR(p[Mz - 1], x <= L / 2 ? P * x / 2 : P * (L - x) / 2, 1e-5);
    EXPECT_NEAR(p[Vy - 1], r < 11 ? P / 2 : -P / 2, 1e-5);  // the midspan point carries the load
    EXPECT_NEAR(u[Mz - 1], q * x * (L - x) / 2, 1e-5);
    EXPECT_NEAR(u[Vy - 1], q * L / 2 - q * x, 1e-5);
  }
  double vmax = 0, vmin = 0;
  ASSERT_EQ(results::ExtLeyEsfs(1, 1, Mz, vmax, vmin), 0);
  EXPECT_NEAR(vmax, P * L / 4, 1e-5);
  EXPECT_NEAR(vmin, 0, 1e-5);
  ASSERT_EQ(results::ExtLeyEsfs(1, 1, Vy, vmax, vmin), 0);
  EXPECT_NEAR(vmax, P / 2, 1e-5);
  EXPECT_NEAR(vmin, -P / 2, 1e-5);
  ASSERT_EQ(results::ExtLeyEsfs(1, 2, Mz, vmax, vmin), 0);
  EXPECT_NEAR(vmax, q * L * L / 8, 1e-5);
  // Where the maximum lies: the station at midspan.
  const std::array<double, 6> mid = value(2, 11, 21, x);
  EXPECT_DOUBLE_EQ(x, L / 2);
  EXPECT_EQ(mid[Mz - 1], vmax);
  // A constant law gives the same value twice.
  ASSERT_EQ(results::ExtLeyEsfs(1, 1, N, vmax, vmin), 0);
  EXPECT_EQ(vmax, vmin);
}

TEST_F(Beam, Stations) {
  const results::LeyesEsfuerzos& LE = results::LEYES.LeyEsfs;
  double x = 0;
  // 21 stations are the law points, exactly.
  for (int r = 1; r <= 21; ++r) {
    const std::array<double, 6> v = value(2, r, 21, x);
    for (int c = 1; c <= 6; ++c) EXPECT_EQ(v[c - 1], LE(1, 2, c, r));
  }
  // 41 stations: odd ones on the law points, even ones halfway (the mean),
  // also across the jump of the shear under the point load.
  for (int r = 1; r <= 41; ++r) {
    const std::array<double, 6> v = value(1, r, 41, x);
    EXPECT_NEAR(x, (r - 1) * L / 40, 1e-12);
    const int i = (r + 1) / 2;
    for (int c = 1; c <= 6; ++c) {
      const double expected = r % 2 == 1 ? LE(1, 1, c, i) : (LE(1, 1, c, i) + LE(1, 1, c, i + 1)) / 2.0;
      EXPECT_NEAR(v[c - 1], expected, 1e-12) << r << " " << c;
    }
  }
  EXPECT_NEAR(value(1, 20, 41, x)[Vy - 1], 0.0, 1e-5);
  // 2 stations: the ends; 1 station: end I.
  std::array<double, 6> v = value(2, 1, 2, x);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(v[Vy - 1], LE(1, 2, Vy, 1));
  v = value(2, 2, 2, x);
  EXPECT_EQ(x, L);
  EXPECT_EQ(v[Vy - 1], LE(1, 2, Vy, 21));
  v = value(2, 1, 1, x);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(v[Vy - 1], LE(1, 2, Vy, 1));
  // A station beyond the bar: x, but no values.
  v.fill(-99);
  EXPECT_EQ(results::ValLeyEsfs(1, 2, 4, 3, v, x), 1);
  EXPECT_DOUBLE_EQ(x, 1.5 * L);
  EXPECT_EQ(v[0], -99);
  // The stress laws in a mode that writes nothing but x.
  std::array<double, 24> t{};
  t.fill(-99);
  x = -1;
  EXPECT_EQ(results::ValLeyTens(1, 2, 3, 5, 3, t, x), 0);
  EXPECT_DOUBLE_EQ(x, L / 2);
  EXPECT_EQ(t[0], -99);
}

// Outside the laws nothing is read: no values, the extremes of nothing.
TEST_F(Beam, OutsideTheLaws) {
  constexpr double big = std::numeric_limits<float>::max();
  std::array<double, 6> v{};
  std::array<double, 24> t{};
  double x = -1, vmax = 0, vmin = 0;
  for (const auto& [e, s, r] : {std::array<int, 3>{2, 1, 1}, {0, 1, 1}, {1, 3, 1}, {1, 1, 0}}) {
    EXPECT_EQ(results::ValLeyEsfs(e, s, r, 5, v, x), 1);
    EXPECT_EQ(results::ValLeyTens(e, s, r, 5, 4, t, x), 1);
  }
  EXPECT_EQ(x, -1);
  for (const auto& [e, s, c] : {std::array<int, 3>{2, 1, 1}, {1, 3, 1}, {1, 1, 7}, {1, 1, 0}}) {
    EXPECT_EQ(results::ExtLeyEsfs(e, s, c, vmax, vmin), 1);
    EXPECT_EQ(vmax, -big);
    EXPECT_EQ(vmin, big);
    EXPECT_EQ(results::ExtLeyTens(e, s, c, vmax, vmin), 1);
  }
  results::LiberaLeyes();
  EXPECT_EQ(results::ExtLeyEsfs(1, 1, Mz, vmax, vmin), 1);
  EXPECT_EQ(vmax, -big);
  EXPECT_EQ(vmin, big);
  EXPECT_EQ(results::ValLeyEsfs(1, 1, 1, 5, v, x), 1);
}

}  // namespace
