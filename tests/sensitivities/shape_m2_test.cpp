// The built-in shape model m2: its options, control points and tables.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "sensitivities/shape_m2.hpp"

namespace {

using namespace sensitivities;

// Checks the m2 model from its identifier to its generated tables. opciones_m2 turns the four
// digits after the name into options, and ED_M2 takes such options with the design values and
// fills a ModeloM2, whose arrays are read here by columns with one-based rows.
TEST(ShapeM2, OptionsOfTheModelIdentifier) {
  std::array<int, 4> o{};
  ASSERT_EQ(opciones_m2("m2 2000", o), 0);
  EXPECT_EQ(o, (std::array<int, 4>{2, 0, 0, 0}));
  ASSERT_EQ(opciones_m2("m2 3111", o), 0);
  EXPECT_EQ(o, (std::array<int, 4>{3, 1, 1, 1}));
  // The refused cases are a first digit of 4, a later digit of 2, a letter, too few digits and no
  // digits.
  for (const char* bad : {"m2 4000", "m2 2020", "m2 2a00", "m2 20", "m2"}) EXPECT_EQ(opciones_m2(bad, o), 1) << bad;
}

TEST(ShapeM2, ArraysForBothOptionSetsAndTheControlPoints) {
  const std::vector<double> x{1.0, 20.0, 25.0, 30.0};
  ModeloM2 m;
  ED_M2({2, 0, 0, 0}, x, m);
  EXPECT_EQ(std::vector<std::int32_t>(m.INF_BS.begin() + 4, m.INF_BS.begin() + 8), (std::vector<std::int32_t>{2, 0, 0, 0}));
  EXPECT_EQ(m.WGTS, std::vector<double>(11, 1.0));
  // The same model object is filled again, so values of the first option set must be replaced.
  ED_M2({3, 1, 1, 1}, x, m);
  EXPECT_EQ(std::vector<std::int32_t>(m.INF_BS.begin() + 4, m.INF_BS.begin() + 8), (std::vector<std::int32_t>{3, 1, 1, 1}));
  std::vector<double> w(11, 1.0);
  w[0] = w[2] = 1.5;
  EXPECT_EQ(m.WGTS, w);
  // Rays 1 and 5 at x2, the diagonals at x3, rays 3 and 7 at x4.
  const auto pc = [&](int k) { return std::array<double, 2>{m.COOR_PC[k - 1], m.COOR_PC[k - 1 + 8]}; };
  EXPECT_NEAR(pc(1)[0], 20.0, 1e-9);
  EXPECT_NEAR(pc(1)[1], 0.0, 1e-9);
  // A diagonal point at radius 25 has both coordinates equal to 25 / sqrt(2) = 17.678.
  EXPECT_NEAR(pc(2)[0], 17.67766953, 1e-6);
  EXPECT_NEAR(pc(2)[1], 17.67766953, 1e-6);
  EXPECT_NEAR(pc(3)[0], 0.0, 1e-9);
  EXPECT_NEAR(pc(3)[1], 30.0, 1e-9);
  EXPECT_NEAR(pc(4)[0], -17.67766953, 1e-6);
  EXPECT_NEAR(pc(5)[0], -20.0, 1e-9);
  for (int k : {2, 4, 6, 8}) EXPECT_NEAR(std::hypot(pc(k)[0], pc(k)[1]), 25.0, 1e-9) << k;
  // Interpolated points 1 and 2 on the lower side: A + (B - A) f / 1000.
  const auto punto = [&](int i) {
    // Columns 1 and 3 of a row name the corners A and B, and column 5 holds f in thousandths.
    const auto row = [&](int j) { return m.INF_PD[(i - 1) + (j - 1) * 20]; };
    const auto corner = [&](int c, int d) { return m.COOR_PG[(c - 1) + d * 4]; };
    std::array<double, 2> p{};
    for (int d = 0; d < 2; ++d) p[d] = corner(row(1), d) + (corner(row(3), d) - corner(row(1), d)) * row(5) / 1000.0;
    return p;
  };
  EXPECT_EQ(punto(1), (std::array<double, 2>{0.0, -50.0}));
  EXPECT_EQ(punto(2), (std::array<double, 2>{25.0, -50.0}));
  // Region 8 closes the ring on region 1's nodes.
  EXPECT_EQ(m.INF_SE[7 + 3 * 8], 1);
  EXPECT_EQ(m.INF_SE[7 + 12 * 8], 7);
}

}  // namespace
