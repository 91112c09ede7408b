// Load terms of the force laws against closed forms: the worked examples of
// a point load and a uniform load, triangular and trapezoidal loads on a
// simply supported span, the ends, a stretch of no length, fixed-end forces,
// the names a term does not handle and a load that cannot be read.
#include "results/law_loads.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/state.hpp"
#include "core/text.hpp"
#include "laws_fixture.hpp"

namespace {

using namespace core::literals;
using laws_test::Laws;

constexpr int kPts = 21;

struct Load {
  int kind = 1;
  std::array<double, 12> D{};
};

std::vector<float> term(const Load& l, std::string_view name, double L) {
  std::vector<float> W(kPts, -99.0f);
  EXPECT_TRUE(results::termino_carga(l.kind, l.D, name, kPts, L, W));
  return W;
}

double x_of(int i, double L) { return (i - 1) * L / 20.0; }

// Point load Pz = 10 at the middle of a span of 20: Vz steps from 0 to 10
// at the load (law point 11 lies on it and carries it); My = -5x before,
// 5x - 100 after.  Uniform qy = 1 over the whole span: Vy = x, Mz = x²/2 - 10x.
TEST(LawLoads, WorkedExamples) {
  Load p;
  p.D[2] = 10;
  p.D[6] = 10;
  const std::vector<float> vz = term(p, "Vz", 20), my = term(p, "My", 20);
  Load u;
  u.kind = results::kCargaUniforme;
  u.D[1] = 1;
  const std::vector<float> vy = term(u, "Vy", 20), mz = term(u, "Mz", 20);
  for (int i = 1; i <= kPts; ++i) {
    const double x = x_of(i, 20);
    EXPECT_EQ(vz[i - 1], i <= 10 ? 0.0f : 10.0f) << i;
    EXPECT_DOUBLE_EQ(my[i - 1], i <= 10 ? -5 * x : 5 * x - 100) << i;
    EXPECT_DOUBLE_EQ(vy[i - 1], x) << i;
    EXPECT_DOUBLE_EQ(mz[i - 1], x * x / 2 - 10 * x) << i;
  }
  EXPECT_EQ(my[10], -50.0f);
  EXPECT_EQ(mz[10], -50.0f);
}

// Triangles and a trapezoid over the whole span against the bending moment
// of a simply supported beam; a trapezoid of equal ends is the uniform load.
TEST(LawLoads, TriangularAndTrapezoidalLoads) {
  const double L = 8, q = 3;
  Load grow, fall, trap, flat, unif;
  grow.kind = results::kCargaTriangularCreciente;
  grow.D[1] = q;
  fall.kind = results::kCargaTriangularDecreciente;
  fall.D[1] = q;
  trap.kind = results::kCargaTrapezoidal;  // 1 at the start, 4 at the end of [1, 6]
  trap.D[2] = 1;
  trap.D[5] = 4;
  trap.D[6] = 1;
  trap.D[7] = 2;
  flat.kind = results::kCargaTrapezoidal;  // 2.5 on [2, 7], axial and transverse
  flat.D[0] = flat.D[1] = flat.D[3] = 2.5;
  flat.D[4] = 2.5;
  flat.D[6] = 2;
  flat.D[7] = 1;
  unif.kind = results::kCargaUniforme;
  unif.D[0] = unif.D[1] = 2.5;
  unif.D[6] = 2;
  unif.D[7] = 1;
  const std::vector<float> mg = term(grow, "Mz", L), mf = term(fall, "Mz", L), vg = term(grow, "Vy", L);
  const std::vector<float> tz = term(trap, "My", L);
  for (int i = 1; i <= kPts; ++i) {
    const double x = x_of(i, L);
    SCOPED_TRACE(i);
    // q x / L growing: M = q L x/6 (1 - x²/L²); the term is its negative (sagging moments are positive in the law).
    EXPECT_NEAR(mg[i - 1], -q * L * x / 6 * (1 - x * x / (L * L)), 1e-5);
    EXPECT_NEAR(mf[i - 1], -q * L * (L - x) / 6 * (1 - (L - x) * (L - x) / (L * L)), 1e-5);
    EXPECT_NEAR(vg[i - 1], q * x * x / (2 * L), 1e-5);
    // The trapezoid: moment of the span, by integration of the load 1 + 3 (s - 1)/5 on [1, 6].
    double Ra = 0;  // reaction at end I of the simply supported span
    double M = 0;
    const int n = 20000;
    for (int k = 0; k < n; ++k) {
      const double s = 1 + 5.0 * (k + 0.5) / n, w = (1 + 3 * (s - 1) / 5) * 5.0 / n;
      Ra += w * (L - s) / L;
      if (s < x) M -= w * (x - s);
    }
    M += Ra * x;
    EXPECT_NEAR(tz[i - 1], -M, 1e-4);
    for (const char* c : {"N", "Vy", "Mz"}) EXPECT_NEAR(term(flat, c, L)[i - 1], term(unif, c, L)[i - 1], 1e-5) << c;
  }
  // Beyond the stretch the axial term keeps the whole load.
  EXPECT_NEAR(term(flat, "N", L)[20], -2.5 * 5, 1e-6);
  EXPECT_NEAR(term(flat, "N", L)[19], -2.5 * 5, 1e-6);
}

// The ends of the bar: loads at a = 0 and a = L; bending terms vanish at both
// ends except a concentrated moment at end I.
TEST(LawLoads, BarEnds) {
  const double L = 5;
  Load first, last;
  first.D = {1, 2, 3, 4, 5, 6, 0};
  last.D = {1, 2, 3, 4, 5, 6, L};
  for (const char* c : {"N", "Vy", "Vz", "T"}) {
    const std::vector<float> a = term(first, c, L), b = term(last, c, L);
    for (int i = 1; i <= kPts; ++i) {
      EXPECT_EQ(a[i - 1], a[20]) << c;
      EXPECT_EQ(b[i - 1], i == kPts ? a[20] : 0.0f) << c;
    }
  }
  EXPECT_FLOAT_EQ(term(first, "My", L)[0], 5);  // the moment is there at end I
  EXPECT_NEAR(term(first, "My", L)[20], 0, 1e-6);
  EXPECT_NEAR(term(last, "Mz", L)[0], 0, 1e-6);
  EXPECT_NEAR(term(last, "Mz", L)[20], 0, 1e-6);
  Load u;
  u.kind = results::kCargaUniforme;
  u.D = {0, 1, 2, 0, 0.5, 0.25, 1, 1.5};
  for (const char* c : {"My", "Mz"}) {
    EXPECT_NEAR(term(u, c, L)[0], 0, 1e-6);
    EXPECT_NEAR(term(u, c, L)[20], 0, 1e-6);
  }
}

// A distributed load whose stretch has no length (a + c = L) adds nothing,
// and no term divides by its length.
TEST(LawLoads, StretchOfNoLengthAddsNothing) {
  for (int kind : {2, 3, 4, 5}) {
    Load l;
    l.kind = kind;
    l.D = {1, 2, 3, 4, 5, 6, 2, 3};
    for (const char* c : {"N", "Vy", "Vz", "T", "My", "Mz"})
      for (float v : term(l, c, 5)) EXPECT_EQ(v, 0.0f) << kind << c;
  }
}

// Fixed-end forces: x·S/L with S by component; the energy density of a
// pinned bar takes no term.
TEST(LawLoads, FixedEndForces) {
  Load f;
  f.kind = results::kCargaFEP;
  f.D = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const std::pair<const char*, double> S[] = {{"N", 8}, {"Vy", -6}, {"Vz", -6}, {"T", 14}, {"My", 6}, {"Mz", 18}};
  for (const auto& [c, s] : S) {
    const std::vector<float> W = term(f, c, 4);
    for (int i = 1; i <= kPts; ++i) EXPECT_NEAR(W[i - 1], x_of(i, 4) * s / 4, 1e-6) << c;
  }
  for (float v : term(f, "DEDN", 4)) EXPECT_EQ(v, 0.0f);
}

class LawLoadNotices : public Laws {};

// A name a term does not handle gives its one-line notice and no term; a
// load that cannot be read sets the status word and gives the routine's notice.
TEST_F(LawLoadNotices, UnhandledNamesAndUnreadableLoads) {
  Load p, u;
  u.kind = results::kCargaUniforme;
  u.D[1] = 1;
  for (float v : term(p, "DEDN", 3)) EXPECT_EQ(v, 0.0f);
  term(u, "Xx", 3);
  std::vector<float> W(kPts);
  EXPECT_FALSE(results::termino_carga(9, p.D, "N", kPts, 3, W));
  EXPECT_EQ(avs_count(" Leyes de función: DEDN no implementadas para CP"_l1), 1);
  EXPECT_EQ(avs_count(" Leyes de función: Xx   no implementadas para CU"_l1), 1);
  EXPECT_EQ(core::STATUS, 0);

  nodes({{0, 0, 0}, {3, 0, 0}});
  groups({{2, 2, {{1, 2}}}});
  states(1);
  W.assign(kPts, 7.0f);
  results::LeyCargaUniforme(1, 1, 1, "Vy", kPts, 3, W);  // the case has no bar loads
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(avs_count("** ERROR ** En Cálculo Leyes Carga Uniforme"_l1), 1);
  for (float v : W) EXPECT_EQ(v, 0.0f);
}

}  // namespace

namespace {

// What the force laws tell before they share the bars among the threads:
// for every kind and name, a notice of termino_carga is foreseen exactly
// when it is given, and a kind without a term exactly when it has none.
TEST_F(LawLoadNotices, NoticesAreForeseenForEveryKindAndName) {
  const std::vector<float> zero(kPts, 0.0f);
  for (int kind = 0; kind <= 8; ++kind)
    for (const char* name : {"N   ", "Vy  ", "Vz  ", "T   ", "My  ", "Mz  ", "DEDN", "Xx  "}) {
      SCOPED_TRACE(std::to_string(kind) + " " + name);
      Load l;
      l.kind = kind;
      l.D = {1, 2, 3, 4, 5, 6, 0.5, 0.5, 9, 10, 11, 12};
      std::vector<float> W(kPts, -99.0f);
      const std::size_t before = avs().size();
      const bool has_term = results::termino_carga(kind, l.D, name, kPts, 3, W);
      EXPECT_EQ(has_term, results::carga_con_termino(kind));
      const bool noticed = avs().size() > before;
      EXPECT_EQ(noticed, results::termino_con_aviso(kind, name));
      if (noticed) {
        EXPECT_EQ(W, zero);
      }
    }
}

}  // namespace
