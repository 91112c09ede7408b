// The rational B-spline curves of the shape models: sample counts, the
// points against an independent de Boor evaluation, weights, chord-length
// intervals, closed curves and the refusals of arrays too small.
#include "design/bsplines.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "de_boor.hpp"
#include "design_fixture.hpp"

namespace {

using design_test::de_boor;
using design_test::DesignTest;
using design_test::Pt;

// The arrays of one curve evaluation, with the capacities of the curve pass.
struct Curva {
  // Two doubles per row, x and y, hence the factor 2 on a capacity that counts rows; the same
  // holds for kn, bs and ps.
  std::vector<double> cp = std::vector<double>(2 * design::kPuntosControl, 0.0);
  std::vector<double> kn = std::vector<double>(2 * design::kUniones, 0.0);
  std::vector<double> bs = std::vector<double>(2 * design::kMuestrasDibujo, 0.0);
  std::vector<double> ps;
  std::vector<double> w;
  design::SalidaCurva out;
  int n = 0;

  // A ps_rows of 0 gives the sample array its normal room, kTramosMalla * N rows; a positive value
  // replaces it, so that a test can make the array too small.
  Curva(const std::vector<Pt>& points, std::vector<double> weights, int N, int ps_rows = 0) : w(std::move(weights)) {
    ps.assign(static_cast<std::size_t>(2 * (ps_rows > 0 ? ps_rows : design::kTramosMalla * N)), 0.0);
    n = static_cast<int>(points.size());
    for (int k = 1; k <= n; ++k) {
      cpbs().x(k) = points[static_cast<std::size_t>(k - 1)].x;
      cpbs().y(k) = points[static_cast<std::size_t>(k - 1)].y;
    }
    // The views in out point into the vectors' own storage, so kn, bs and ps must keep their size
    // once the constructor has run.
    out.KN = {kn.data(), design::kUniones};
    out.BS = {bs.data(), design::kMuestrasDibujo};
    out.PS = {ps.data(), static_cast<int>(ps.size() / 2)};
  }
  design::PuntosPlano cpbs() { return {cp.data(), design::kPuntosControl}; }
  // n and w are the fixture's own members and CALBS changes both when it closes a curve: a test
  // reads the new count and weights from here afterwards.
  int calbs(int kind, int rule, int closed, int N) {
    return design::CALBS(n, cpbs(), kind, rule, closed, w, design::kPasosDibujo, N, 1, out);
  }
  // Rows count from 1, as in the arrays of CALBS, while the vectors of expected points count from
  // 0.
  Pt muestra(int k) const { return {out.PS.x(k), out.PS.y(k)}; }
  Pt union_(int k) const { return {out.KN.x(k), out.KN.y(k)}; }
};

// The mesh samples the curve must give: N per non-empty knot span, then the
// end of the last span.
std::vector<Pt> muestras_de_boor(int p, const std::vector<double>& T, const std::vector<Pt>& P,
                                 const std::vector<double>& w, int N) {
  // With p = 2, knots {0, 0, 0, 1, 1.5, 1.5, 1.5} and N = 6, the spans are [0, 1] and [1, 1.5]: 6
  // + 6 samples and the end point make 13.
  std::vector<Pt> out;
  const int n = static_cast<int>(P.size());
  int last = p;
  // Spans p to n - 1 are those with p + 1 control points behind them, which de_boor needs, since
  // it reads points k - p to k.
  for (int k = p; k < n; ++k) {
    const double lo = T[static_cast<std::size_t>(k)], hi = T[static_cast<std::size_t>(k + 1)];
    // An empty span adds no sample, and evaluating it would divide by zero: the last step of
    // de_boor divides by T[k + 1] - T[k].
    if (hi <= lo) continue;
    last = k;
    // j stops at N - 1 because the end of a span is the first sample of the next one; including it
    // would give each junction twice.
    for (int j = 0; j < N; ++j) out.push_back(de_boor(p, T, P, w, k, lo + (hi - lo) * j / N));
  }
  // The last non-empty span supplies the closing sample, since the spans after it may have no
  // length to evaluate on.
  out.push_back(de_boor(p, T, P, w, last, T[static_cast<std::size_t>(last + 1)]));
  return out;
}

void expect_near(Pt a, Pt b, double tol, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
}

const std::vector<Pt> kEse{{0, 0}, {10, 0}, {10, 10}, {20, 10}};

using BSplines = DesignTest;

TEST_F(BSplines, OpenCurvesGiveTheirSampleCountsFromEndToEnd) {
  struct Case {
    int kind, N, samples, drawing, junctions;
  };
  // Samples are N per span plus one: four points give the quadratic 2 spans, 2 * 6 + 1 = 13, and
  // the cubic 1 span, 12 + 1 = 13. Junctions are spans plus one, 3 and 2.
  for (const Case& c : {Case{design::kCuadratica, 6, 13, 14, 3}, Case{design::kCubica, 12, 13, 7, 2}}) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    Curva cv(kEse, {1, 1, 1, 1}, c.N);
    // The checks below read rows that exist only after a successful evaluation, so a failure here
    // has to stop the test.
    ASSERT_EQ(cv.calbs(c.kind, 0, 0, c.N), 0);
    EXPECT_EQ(cv.n, 4);
    EXPECT_EQ(cv.out.nps, c.samples);
    EXPECT_EQ(cv.out.nbs, c.drawing);
    EXPECT_EQ(cv.out.nkn, c.junctions);
    expect_near(cv.muestra(1), {0, 0}, 1e-6, "first sample");
    expect_near(cv.muestra(c.samples), {20, 10}, 1e-5, "last sample");
    expect_near(cv.union_(1), {0, 0}, 1e-6, "first junction");
    expect_near(cv.union_(c.junctions), {20, 10}, 1e-5, "last junction");
  }
}

TEST_F(BSplines, SamplesEqualDeBoorOnTheSameKnots) {
  // The uniform rule clamps the curve to its ends: the quadratic's two spans
  // are 1 and 0.5 long, the cubic is one span.  Chord lengths give the knot
  // intervals |P(k) - P(k-1)|, the first repeated, the last carried on.
  const std::vector<Pt> seis{{0, 0}, {10, 0}, {15, 5}, {15, 15}, {25, 20}, {40, 20}};
  // For the six points of seis the chords are 10, 7.07, 10, 11.18 and 15, so h becomes {10, 10,
  // 7.07, 10, 11.18, 15, 15} and T starts 0, 0, 10, 20, 27.07. The cubic then runs over [20,
  // 48.25] in three spans.
  const auto chords = [](const std::vector<Pt>& P, int p) {
    std::vector<double> h{0.0};
    for (std::size_t k = 1; k < P.size(); ++k) h.push_back(std::hypot(P[k].x - P[k - 1].x, P[k].y - P[k - 1].y));
    // At least two points are needed here, since h[1] is the first real chord.
    h[0] = h[1];
    h.push_back(h.back());
    std::vector<double> T{0.0, 0.0};  // T[0] is never used; T[1] = 0
    for (double d : h) T.push_back(T.back() + d);
    // The sums give P.size() + 3 knots; de_boor expects P.size() + p + 1, so the last knot is
    // repeated to fill up.
    T.resize(P.size() + static_cast<std::size_t>(p) + 1, T.back());
    return T;
  };
  // The quadratic chord rule averages neighbouring chords into its intervals.
  const auto chords2 = [](const std::vector<Pt>& P) {
    std::vector<double> h{0.0};
    for (std::size_t k = 1; k < P.size(); ++k) h.push_back(std::hypot(P[k].x - P[k - 1].x, P[k].y - P[k - 1].y));
    // The first chord is copied before the averaging below, so the leading interval keeps its full
    // length.
    h[0] = h[1];
    // Rising order matters: h[k + 1] must still be the plain chord when h[k] is averaged with it.
    // For seis h becomes {10, 8.54, 8.54, 10.59, 13.09, 15}, the last chord staying whole.
    for (std::size_t k = 1; k + 1 < h.size(); ++k) h[k] = (h[k] + h[k + 1]) / 2;
    std::vector<double> T{0.0, 0.0};
    for (double d : h) T.push_back(T.back() + d);
    T.resize(P.size() + 3, T.back());
    return T;
  };
  struct Case {
    std::string name;
    int kind, rule, N;
    std::vector<Pt> P;
    std::vector<double> w, T;
  };
  const std::vector<Case> cases{
      {"quadratic uniform", 2, 0, 6, kEse, {1, 1, 1, 1}, {0, 0, 0, 1, 1.5, 1.5, 1.5}},
      {"cubic uniform", 3, 0, 12, kEse, {1, 1, 1, 1}, {0, 0, 0, 0, 1, 1, 1, 1}},
      {"quadratic weighted", 2, 0, 6, kEse, {1, 1.5, 1.5, 1}, {0, 0, 0, 1, 1.5, 1.5, 1.5}},
      {"quadratic chords", 2, 1, 4, seis, {1, 1, 1, 1, 1, 1}, chords2(seis)},
      {"cubic chords", 3, 1, 4, seis, {1, 1, 1, 1, 1, 1}, chords(seis, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Curva cv(c.P, c.w, c.N);
    ASSERT_EQ(cv.calbs(c.kind, c.rule, 0, c.N), 0);
    // The kind doubles as the degree: 2 for the quadratic and 3 for the cubic.
    const std::vector<Pt> expected = muestras_de_boor(c.kind, c.T, c.P, c.w, c.N);
    ASSERT_EQ(cv.out.nps, static_cast<int>(expected.size()));
    // The tolerance is relative to the size of the data: 2e-5 of 40, the largest coordinate in
    // seis, or 8e-4.
    for (int k = 1; k <= cv.out.nps; ++k)
      expect_near(cv.muestra(k), expected[static_cast<std::size_t>(k - 1)], 2e-5 * 40, "sample " + std::to_string(k));
  }
}

TEST_F(BSplines, WeightsPullTheCurveTowardsTheirPoints) {
  Curva plain(kEse, {1, 1, 1, 1}, 6), weighted(kEse, {1, 1.5, 1.5, 1}, 6);
  ASSERT_EQ(plain.calbs(2, 0, 0, 6), 0);
  ASSERT_EQ(weighted.calbs(2, 0, 0, 6), 0);
  // Samples 4 and 10 lie near P2 and P3: the weighted ones are closer.
  for (auto [k, P] : {std::pair{4, Pt{10, 0}}, std::pair{10, Pt{10, 10}}}) {
    const auto d = [P](Pt q) { return std::hypot(q.x - P.x, q.y - P.y); };
    // The margin of 0.1 keeps rounding alone from passing for the effect of the weights.
    EXPECT_LT(d(weighted.muestra(k)), d(plain.muestra(k)) - 0.1) << "sample " << k;
  }
  expect_near(weighted.muestra(1), {0, 0}, 1e-6, "the ends stay");
  expect_near(weighted.muestra(13), {20, 10}, 1e-5, "the ends stay");
}

TEST_F(BSplines, ChordLengthCurvesStartInsideTheirFirstLeg) {
  // Legs of equal length 10.
  const std::vector<Pt> P{{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}};
  Curva q(P, {1, 1, 1, 1, 1}, 4), c(P, {1, 1, 1, 1, 1}, 4);
  // Equal legs make the knots evenly spaced, and a quadratic on such knots starts and ends halfway
  // between two control points.
  ASSERT_EQ(q.calbs(2, 1, 0, 4), 0);
  expect_near(q.muestra(1), {5, 0}, 1e-5, "quadratic: midpoint of the first leg");
  expect_near(q.muestra(q.out.nps), {20, 15}, 1e-5, "quadratic: midpoint of the last leg");
  ASSERT_EQ(c.calbs(3, 1, 0, 4), 0);
  // With P1 = (0, 0), P2 = (10, 0) and P3 = (10, 10) this is (50 / 6, 10 / 6), about (8.33, 1.67).
  expect_near(c.muestra(1), {(0 + 4 * 10 + 10) / 6.0, (0 + 0 + 10) / 6.0}, 1e-5, "cubic: (P1 + 4 P2 + P3) / 6");
}

TEST_F(BSplines, ClosingACurveAddsThreePointsAndRewritesTheWeights) {
  // The caller must supply seven weights for four points, because the closed curve has n + 3
  // control points.
  Curva cv({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, std::vector<double>(7, 1.0), 2);
  ASSERT_EQ(cv.calbs(2, 0, 1, 2), 0);
  EXPECT_EQ(cv.n, 7);
  // The weights given were all 1, so the 0.4 at the even positions shows that closing replaces
  // them.
  EXPECT_EQ(cv.w, (std::vector<double>{1.0, 0.4, 1.0, 0.4, 1.0, 0.4, 1.0}));
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(cv.cpbs().x(4 + k), cv.cpbs().x(k));
    EXPECT_EQ(cv.cpbs().y(4 + k), cv.cpbs().y(k));
  }
}

TEST_F(BSplines, ArraysTooSmallAreRefusedBeforeAnythingIsStored) {
  struct Case {
    std::string name, what;
    int points, weights, closed, ps_rows;
  };
  // Each row exceeds one capacity. Twenty points closed need 23 rows of the 22 there are, with
  // weights enough; four points closed need 7 weights and have 4; eight open points have 6 spans,
  // so 6 * 2 + 1 = 13 samples against 12 rows.
  for (const Case& c : std::vector<Case>{{"20 points closed", "parm", 20, 23, 1, 0},
                                         {"weights short of the closed curve", "WGTS", 4, 4, 1, 0},
                                         {"mesh samples", "COOR_PS", 8, 8, 0, 12}}) {
    SCOPED_TRACE(c.name);
    // The previous case leaves STATUS at 1, which would make the check below pass without a
    // refusal.
    core::STATUS = 0;
    std::vector<Pt> P;
    for (int k = 0; k < c.points; ++k) P.push_back({k * 1.0, (k % 2) * 1.0});
    Curva cv(P, std::vector<double>(static_cast<std::size_t>(c.weights), 1.0), 2, c.ps_rows);
    EXPECT_EQ(cv.calbs(2, 0, c.closed, 2), 1);
    EXPECT_EQ(core::STATUS, 1);
    // A refused closure must not leave n already raised by three.
    EXPECT_EQ(cv.n, c.points);
    const auto e = errors();
    EXPECT_TRUE(has(e, "Dimension de " + c.what + " insuficiente")) << testing::PrintToString(e);
    // The arrays still hold their starting values, 0 for the samples and 1 for the weights, so a
    // partial evaluation would show.
    for (double v : cv.ps) EXPECT_EQ(v, 0.0);
    for (double v : cv.w) EXPECT_EQ(v, 1.0);
  }
  // The refusal of the control points names the capacity and the curve's own n.
  EXPECT_TRUE(has(errors(), "Actual           22  necesaria           20")) << testing::PrintToString(errors());
}

TEST_F(BSplines, AQuadraticWhoseFirstSpanIsEmptyStartsItsJunctionsAtItsFirstPoint) {
  // Three coincident points make the first chord interval 0.
  Curva cv({{0, 0}, {0, 0}, {0, 0}, {10, 0}, {20, 5}}, {1, 1, 1, 1, 1}, 3);
  ASSERT_EQ(cv.calbs(2, 1, 0, 3), 0);
  expect_near(cv.union_(1), {0, 0}, 0.0, "no junction before the curve: its first point");
  // Five points have three spans, but the first runs from knot 0 to knot 0 and gives no samples;
  // the other two give 3 each, plus the end point.
  EXPECT_EQ(cv.out.nps, 2 * 3 + 1);
}

}  // namespace
