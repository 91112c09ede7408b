// The quadrant share above the iso-value and the nodal histograms.
#include <array>
#include <cmath>

#include "iso_fixture.hpp"

namespace {

using genetic::AreaCuadranteIso;
using iso_test::IsoTest;

double share(int p, std::array<double, 4> f, double r) { return AreaCuadranteIso(p, 1, 1, f[0], f[1], f[2], f[3], r, 0.1); }

TEST(QuadrantShare, CornerValuesAgainstTheReference) {
  struct Case {
    std::array<double, 4> f;
    double r;
    std::array<double, 4> shares;
  };
  for (const Case& c : {Case{{2, 3, 4, 5}, 1.0, {1, 1, 1, 1}},
                        Case{{-2, -3, 0, -1}, 0.5, {0, 0, 0, 0}},
                        // The line r = 0.5 halves the cell parallel to side 1-4:
                        // the column of finest cells that touches it counts 0.
                        Case{{1, 0, 0, 1}, 0.5, {0.875, 0, 0, 0.875}},
                        // Equal to r is neither above nor below: every level subdivides.
                        Case{{0.3, 0.3, 0.3, 0.3}, 0.3, {0, 0, 0, 0}}}) {
    for (int p = 1; p <= 4; ++p) EXPECT_DOUBLE_EQ(share(p, c.f, c.r), c.shares[p - 1]) << p << " r " << c.r;
  }
  EXPECT_DOUBLE_EQ(AreaCuadranteIso(1, 2.0, 3.0, 5, 5, 5, 5, 1.0, 0.1), 6.0);  // hx·hy when all above
}

// On a linear field the bilinear interpolation is exact: the share misses
// at most the cells the line crosses, never more than one column of the
// finest cells (8 of the quadrant's 64), and never counts too much.
TEST(QuadrantShare, LinearFieldsWithinOneColumnOfFinestCellsOfTheExactShare) {
  struct Field {
    double a, bx, by;  // f = a + bx x + by y on the unit cell
  };
  for (const Field& g : {Field{0.1, 1.0, 0.0}, Field{0.0, 0.3, 1.0}, Field{-0.2, 1.0, 1.0}, Field{1.0, -1.3, 0.4}}) {
    const auto f = [&](double x, double y) { return g.a + g.bx * x + g.by * y; };
    const std::array<double, 4> corners{f(0, 0), f(1, 0), f(1, 1), f(0, 1)};
    for (double r : {0.15, 0.4, 0.7}) {
      for (int p = 1; p <= 4; ++p) {
        const double x0 = p == 2 || p == 3 ? 0.5 : 0.0, y0 = p >= 3 ? 0.5 : 0.0;
        // The exact share, by a fine sampling of the quadrant.
        constexpr int n = 400;
        int above = 0;
        for (int i = 0; i < n; ++i)
          for (int j = 0; j < n; ++j)
            if (f(x0 + (i + 0.5) * 0.5 / n, y0 + (j + 0.5) * 0.5 / n) > r) ++above;
        const double exact = static_cast<double>(above) / (n * n);
        const double got = share(p, corners, r);
        EXPECT_LE(got, exact + 1e-3) << "p " << p << " r " << r;
        EXPECT_GE(got, exact - 0.125 - 1e-3) << "p " << p << " r " << r;
      }
    }
  }
}

class Histogram : public IsoTest {
 protected:
  // One design element per group of four values, with the factors given.
  void run(const std::vector<double>& values, double porfilt, double& fmax, std::vector<double> factors = {}) {
    const int ne = static_cast<int>(values.size() / 4);
    infd_.assign(static_cast<std::size_t>(ne), 1);
    // Element-major values to the field's layout (element fastest).
    field_.assign(values.size(), 0.0);
    for (int e = 1; e <= ne; ++e)
      for (int j = 1; j <= 4; ++j)
        field_[static_cast<std::size_t>((j - 1) * ne + e - 1)] = values[static_cast<std::size_t>(4 * (e - 1) + j - 1)];
    analysis::EstadoIsolineas& iso = analysis::ISOLINEAS;
    iso.NumFactores = factors.empty() ? 0 : ne;
    iso.F.assign(factors.size(), 0.0);
    for (int e = 1; e <= ne && !factors.empty(); ++e)
      for (int j = 1; j <= 4; ++j)
        iso.F[static_cast<std::size_t>((j - 1) * ne + e - 1)] = factors[static_cast<std::size_t>(4 * (e - 1) + j - 1)];
    genetic::HistogramaNodos(infd_, field_, porfilt, fmax, 2);
  }
  static float h(int k) { return genetic::OPTIMISO.hist(k, 2); }
  std::vector<int> infd_;
  std::vector<double> field_;
};

TEST_F(Histogram, AllZeroFieldFallsInTheFirstClass) {
  double fmax = -7.0;
  run({0, 0, 0, 0, 0, 0, 0, 0}, 99.0, fmax);
  EXPECT_FLOAT_EQ(h(1), 100.0f);
  for (int k = 2; k <= 100; ++k) EXPECT_EQ(h(k), 0.0f) << k;
  EXPECT_EQ(fmax, 0.0);
  EXPECT_EQ(genetic::OPTIMISO.hist(1, 1), 0.0f);  // the other column is left alone
}

TEST_F(Histogram, ClassesBoundsAndTheFilteredMaximum) {
  genetic::OPTIMISO.NDIVH = 5;
  // Range 0 .. 4, width 1, bounds 0.5, 1.5, 2.5, 3.5, 4.5.
  double fmax = -1.0;
  run({0, 1, 2, 4, 0.5, 1.5, 3.6, 4}, 60.0, fmax);
  EXPECT_FLOAT_EQ(h(1), 25.0f);   // 0, 0.5 (at the bound)
  EXPECT_FLOAT_EQ(h(2), 25.0f);   // 1, 1.5
  EXPECT_FLOAT_EQ(h(3), 12.5f);   // 2
  EXPECT_FLOAT_EQ(h(4), 0.0f);
  EXPECT_FLOAT_EQ(h(5), 37.5f);   // 3.6, 4, 4
  EXPECT_DOUBLE_EQ(fmax, 2.5);    // 25 + 25 + 12.5 reaches 60 at class 3
  // PORFILT 100: reached exactly at the last class with values in it.
  run({0, 1, 2, 4, 0.5, 1.5, 3.6, 4}, 100.0, fmax);
  EXPECT_DOUBLE_EQ(fmax, 4.5);
  // Three equal shares of 33.333332 % never add up to 100: left as it was.
  genetic::OPTIMISO.NDIVH = 3;
  fmax = -1.0;
  run({0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2}, 100.0, fmax);
  EXPECT_FLOAT_EQ(h(1), 100.0f / 3.0f);
  EXPECT_EQ(fmax, -1.0);
}

TEST_F(Histogram, VoidCornersCountOnlyWithREPFICT) {
  genetic::OPTIMISO.NDIVH = 2;
  const std::vector<double> factors{1, 1, 1e-6, 1e-6};
  double fmax = 0.0;
  // Range 0 .. 8 without the void corners (values 20 and 40), width 8, bounds 4 and 12.
  run({0, 8, 20, 40}, 99.0, fmax, factors);
  EXPECT_FLOAT_EQ(h(1), 50.0f);
  EXPECT_FLOAT_EQ(h(2), 50.0f);
  genetic::OPTIMISO.REPFICT = true;
  // Range 0 .. 40, width 40, bounds 20 and 60: 0, 8, 20 in class 1.
  run({0, 8, 20, 40}, 99.0, fmax, factors);
  EXPECT_FLOAT_EQ(h(1), 75.0f);
  EXPECT_FLOAT_EQ(h(2), 25.0f);
}

}  // namespace
