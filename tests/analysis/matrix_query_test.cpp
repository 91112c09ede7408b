// The element and structure matrix query: element matrices in core, the
// refusals, the expansion of the band and the load vectors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/element_matrices.hpp"
#include "analysis/matrix_query.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "element_fixture.hpp"

namespace {

using namespace core::literals;

// Checks the matrix query against stiffness, axes, band and load values worked out by hand.
// Element queries need a model built and its matrices computed first, whereas element 0 with
// "Kred" or "Pred" reads arrays the test puts straight into the pool. Results come back column by
// column in a buffer prefilled with -7, so an expected zero proves that the query wrote it. Two
// tests also switch the pool prefix beforehand and check that the query leaves it as it was.
class MatrixQuery : public elk::ElementFixture {
 protected:
  // The pinned bar (0,0,0)-(3,4,0), E·A = 5, L = 5, analysed in core.
  void analysed_bar() {
    one_bar();
    build();
    ASSERT_EQ(analysis::mrELEMS(), 0);
  }
  std::vector<double> query(int e, std::string_view order, int n, int ncols) {
    std::vector<double> out(static_cast<std::size_t>(n) * ncols, -7.0);
    analysis::MatricesElem(e, order, out, n, ncols);
    return out;
  }
  static double at(const std::vector<double>& m, int n, int i, int k) {
    // i and k count from 1: in a 6 by 6 matrix, (1, 4) is at offset 3 * 6 + 0 = 18.
    return m[static_cast<std::size_t>((k - 1) * n + (i - 1))];
  }
  std::string prefix() {
    std::string a(4, ' '), b(4, ' ');
    core::COGPREF(a, b);
    return a + b;
  }
};

TEST_F(MatrixQuery, LocalAndGlobalStiffnessOfAPinnedBar) {
  analysed_bar();
  ASSERT_EQ(core::PONPREF("Vort", "ane "), 0);
  const auto k = query(1, "kij", 6, 6);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) {
      // E·A / L = 5 / 5 = 1, and a pinned bar is stiff only along its axis, so only dofs 1 and 4
      // have terms.
      const double want = (i == j && (i == 1 || i == 4)) ? 1.0 : ((i == 1 && j == 4) || (i == 4 && j == 1)) ? -1.0 : 0.0;
      EXPECT_EQ(at(k, 6, i, j), want) << i << "," << j;
    }
  const auto K = query(1, "Kij", 6, 6);
  // The direction cosines are 3/5 and 4/5, giving 0.6 * 0.6 = 0.36 and 0.6 * 0.8 = 0.48; the sign
  // reverses between the two ends.
  EXPECT_NEAR(at(K, 6, 1, 1), 0.36, 1e-15);
  EXPECT_NEAR(at(K, 6, 1, 2), 0.48, 1e-15);
  EXPECT_NEAR(at(K, 6, 2, 1), 0.48, 1e-15);
  EXPECT_NEAR(at(K, 6, 1, 4), -0.36, 1e-15);
  EXPECT_NEAR(at(K, 6, 4, 1), -0.36, 1e-15);
  // Axes of a pinned bar: x along the bar, y from global Y, z = x × y.
  const auto R = query(1, "Rij", 3, 3);
  // Row r of R holds local axis r in global components.
  EXPECT_NEAR(at(R, 3, 1, 1), 0.6, 1e-15);
  EXPECT_NEAR(at(R, 3, 1, 2), 0.8, 1e-15);
  EXPECT_NEAR(at(R, 3, 2, 1), -0.8, 1e-15);
  EXPECT_NEAR(at(R, 3, 2, 2), 0.6, 1e-15);
  EXPECT_NEAR(at(R, 3, 3, 3), 1.0, 1e-15);
  EXPECT_EQ(prefix(), "Vortane ");
  // Other case, element out of range: zeros, no notice.
  for (double v : query(1, "KIJ", 6, 6)) EXPECT_EQ(v, 0.0);
  for (double v : query(2, "Kij", 6, 6)) EXPECT_EQ(v, 0.0);
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(MatrixQuery, ElementMatricesOnTheFileAreRefused) {
  for (int nblox : {0, 1}) {
    // gtest runs these once per test, so each pass resets the fixture itself before building its
    // model.
    TearDown();
    SetUp();
    node(0, 0, 0);
    node(1, 0, 0);
    node(2, 0, 0);
    material(1.0, 0.5);
    property(1.0);
    groups.push_back({1, 0, 2, {{1, 2, 1, 1}}, {}, {}});
    groups.push_back({1, 0, 2, {{2, 3, 1, 1}}, {}, {}});
    // The same two bars in one group, so that the refusal comes from the element blocks and not
    // from the number of groups.
    if (nblox == 1) groups = {{1, 0, 2, {{1, 2, 1, 1}, {2, 3, 1, 1}}, {}, {}}};
    build(nblox);
    ASSERT_EQ(analysis::mrELEMS(), 0);
    ASSERT_EQ(core::PONPREF("Vort", "ane "), 0);
    const auto K = query(1, "Kij", 6, 6);
    for (double v : K) EXPECT_EQ(v, 0.0);
    EXPECT_EQ(core::STATUS, 1);
    EXPECT_EQ(prefix(), "Vortane ");
    const std::string w = warnings();
    EXPECT_NE(w.find(nblox == 0 ? "Matrices (Kij) no disponibles cuando hay grupos de elementos"
                                : "Matrices (Kij) no disponibles cuando hay bloques de elementos"),
              std::string::npos);
  }
}

TEST_F(MatrixQuery, TheBandExpandsIntoTheFullMatrix) {
  int pos = 0;
  ASSERT_EQ(core::CREA_C("Kred", "D", 3, 2, 1, pos), 0);
  // Band rows (a, b), (c, d), (g, h) stored column by column.
  const double a = 1, b = 2, c = 3, d = 4, g = 5, h = 6;
  // The first column holds the diagonal, the second the term to its right. h would fall at row 3,
  // column 4, outside the matrix, so it must not appear in the result.
  const double band[6] = {a, c, g, b, d, h};
  for (int i = 0; i < 6; ++i) *core::DA(pos + i) = band[i];
  const auto K = query(0, "Kred", 3, 3);
  const double full[3][3] = {{a, b, 0}, {b, c, d}, {0, d, g}};
  for (int i = 1; i <= 3; ++i)
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(at(K, 3, i, k), full[i - 1][k - 1]) << i << "," << k;
  // A block inside the matrix.
  std::vector<double> blk(4, -1.0);
  ASSERT_EQ(analysis::Kred_bloque(2, 2, 2, 2, blk), 0);
  EXPECT_EQ(blk, (std::vector<double>{c, d, d, g}));
}

// Mended: a large model's band is expanded only over the block asked for.
TEST_F(MatrixQuery, ALargeBandGivesOnlyTheRequestedBlock) {
  // The full matrix would take 30000 * 30000 * 8 bytes, about 7.2 GB.
  const int neq = 30000, band = 2;
  int pos = 0;
  ASSERT_EQ(core::CREA_C("Kred", "D", neq, band, 1, pos), 0);
  for (int i = 0; i < neq; ++i) {
    *core::DA(pos + i) = 2.0 + i;   // diagonal
    *core::DA(pos + neq + i) = -1.0;  // first superdiagonal
  }
  const auto K = query(0, "Kred", 30, 30);
  ASSERT_EQ(K.size(), 900u);
  for (int i = 1; i <= 30; ++i)
    for (int k = 1; k <= 30; ++k) {
      // i starts at 1 here but at 0 in the filling loop, so the diagonal 2 + (i - 1) becomes 1 +
      // i.
      const double want = i == k ? 1.0 + i : std::abs(i - k) == 1 ? -1.0 : 0.0;
      EXPECT_EQ(at(K, 30, i, k), want);
    }
  std::vector<double> tail(4);
  ASSERT_EQ(analysis::Kred_bloque(neq - 1, neq - 1, 2, 2, tail), 0);
  EXPECT_EQ(tail, (std::vector<double>{1.0 + neq - 1, -1.0, -1.0, 1.0 + neq}));
}

TEST_F(MatrixQuery, LoadVectorsOfTheSimpleCases) {
  int pos = 0;
  ASSERT_EQ(core::CREA_C("VC01A", "D", 3, 1, 1, pos), 0);
  for (int i = 0; i < 3; ++i) *core::DA(pos + i) = 1.0 + i;
  ASSERT_EQ(core::CREA_C("VC02A", "D", 3, 1, 1, pos), 0);
  for (int i = 0; i < 3; ++i) *core::DA(pos + i) = 10.0 + i;
  // Equations run down the rows and cases across the columns.
  const auto P = query(0, "Pred", 3, 3);  // the third case has no vector
  EXPECT_EQ(P, (std::vector<double>{1, 2, 3, 10, 11, 12, 0, 0, 0}));
}

}  // namespace
