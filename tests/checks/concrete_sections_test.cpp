// The reinforced-concrete section checks against strengths worked by hand:
// simple bending of rectangles and T sections, compound and biaxial bending
// of rectangles, compound bending of circles, shear, torsion and punching;
// their refusals and reports, and the two units systems giving one strength.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "checks/concrete_bending.hpp"
#include "checks/concrete_circular.hpp"
#include "checks/concrete_compound_bending.hpp"
#include "checks/concrete_shear_torsion.hpp"
#include "core/state.hpp"
#include "input/problem_control.hpp"
#include "model/files_fixture.hpp"

namespace {

using namespace checks;

constexpr int kErr = 61, kEvd = 62, kRst = 63;

// The section of the worked examples: 0.3 × 0.5 m, cover 0.05 m, concrete
// 250 kp/cm² (cmh 1.5), steel 4100 kp/cm² (cma 1.15), in kp and metres.
constexpr double kB = 0.3, kH = 0.5, kR = 0.05, kD = kH - kR;
constexpr double kFck = 2.5e6, kCmh = 1.5, kFyk = 4.1e7, kCma = 1.15;
constexpr double kFcd = kFck / kCmh, kFyd = kFyk / kCma;

class ConcreteSections : public model_test::FilesTest {
 protected:
  ConcreteSections() : FilesTest("vortane_rc", {.err = kErr, .evd = kEvd, .sal = kRst}, model_test::Start::FilesOnly) {}
  void SetUp() override {
    FilesTest::SetUp();
    input::ParamsCP = {};
    units("mkp ");
  }
  void TearDown() override {
    input::ParamsCP = {};
    FilesTest::TearDown();
  }
  static void units(std::string_view s) { input::ParamsCP.SISUNI = std::string(s); }
  std::string errors() { return text(kErr); }
  // Expects the last call to have failed through the fatal-error report of `routine`.
  void expect_fatal(std::string_view routine) {
    EXPECT_EQ(core::STATUS, 1);
    EXPECT_TRUE(has(errors(), std::string(routine) + " nError")) << errors();
    core::STATUS = 0;
  }
};

// ---- simple bending -------------------------------------------------------------------

TEST_F(ConcreteSections, RectangularBendingMatchesTheForceBalanceByHand) {
  // Asc = 0: the neutral axis balances psi·xi = w1 (domain 2b here), and
  // Mult = (1 − lambda·xi)·psi·xi·fcd·b·d².
  const double Ast = 0.001;
  const double w1 = Ast * kFyd / (kFcd * kB * kD), xi = (15 * w1 / 0.85 + 1) / 16;
  ASSERT_NEAR(xi, 0.2373, 5e-5);
  const double lambda = (171 * xi * xi - 22 * xi + 1) / (320 * xi * xi - 20 * xi);
  const double psi = 0.85 * (16 * xi - 1) / (15 * xi);
  const double hand = (1 - lambda * xi) * psi * xi * kFcd * kB * kD * kD;

  double M = -1;
  ASSERT_EQ(CMFSSR(kB, kH, kR, kFyk, kCma, kFck, kCmh, Ast, 0, M), 0);
  EXPECT_NEAR(M, hand, 1e-6 * hand);
  EXPECT_NEAR(M, 14492, 1);
  // The rectangular block gives nearly the same lever arm.
  const double y = Ast * kFyd / (0.85 * kFcd * kB);
  EXPECT_NEAR(M, Ast * kFyd * (kD - y / 2), 0.005 * M);

  // The same section in tonnes: the moment in t·m, the inputs as given.
  units("mt  ");
  double Mt = -1;
  ASSERT_EQ(CMFSSR(kB, kH, kR, kFyk / 1000, kCma, kFck / 1000, kCmh, Ast, 0, Mt), 0);
  EXPECT_NEAR(Mt, 14.49, 0.005);
  EXPECT_NEAR(Mt * 1000, M, 1e-9 * M);
}

TEST_F(ConcreteSections, OverReinforcedRectangleTakesTheMomentAtTheLimitDepth) {
  // Ast above 27.3 cm²: at xi = 0.628 the concrete cannot balance the
  // yielding steel, and the moment is taken there.
  const double xi = 0.628, mu = (1 - 0.415966 * xi) * 0.688095 * xi;
  for (double Ast : {0.004, 0.008}) {
    double M = -1;
    ASSERT_EQ(CMFSSR(kB, kH, kR, kFyk, kCma, kFck, kCmh, Ast, 0, M), 0);
    EXPECT_NEAR(M, mu * kFcd * kB * kD * kD, 1e-9 * M) << Ast;
  }
  // Compression steel lets the search find a balance instead: more moment.
  double M0 = 0, M1 = 0;
  ASSERT_EQ(CMFSSR(kB, kH, kR, kFyk, kCma, kFck, kCmh, 0.0025, 0, M0), 0);
  ASSERT_EQ(CMFSSR(kB, kH, kR, kFyk, kCma, kFck, kCmh, 0.0025, 0.001, M1), 0);
  EXPECT_GT(M1, M0);
}

TEST_F(ConcreteSections, TSectionsAgainstTheRectangularBlock) {
  const double Ast = 0.001, fcdp = 0.85 * kFcd;
  double M = -1, ref = -2;
  // No flange: a rectangle of the web's width under the rectangular block.
  ASSERT_EQ(CMFSST(1.0, kH, kB, 0, kR, kFyk, kCma, kFck, kCmh, Ast, 0, M), 0);
  const double y = Ast * kFyd / (fcdp * kB);
  EXPECT_NEAR(M, Ast * kFyd * (kD - y / 2), 1e-6 * M);
  // The block inside the flange: exactly the rectangle of the flange's width.
  ASSERT_EQ(CMFSST(1.0, kH, kB, 0.15, kR, kFyk, kCma, kFck, kCmh, Ast, 0.0005, M), 0);
  ASSERT_EQ(CMFSSR(1.0, kH, kR, kFyk, kCma, kFck, kCmh, Ast, 0.0005, ref), 0);
  EXPECT_EQ(M, ref);
  // A block deeper than d/2 is held at d/2.
  ASSERT_EQ(CMFSST(1.0, kH, kB, 0, kR, kFyk, kCma, kFck, kCmh, 0.02, 0, M), 0);
  EXPECT_NEAR(M, fcdp * kB * (kD / 2) * (kD - kD / 4), 1e-6 * M);
  // Compression steel counts only while the block stays 0.1333·d deep:
  // beyond, the block stops there and the steel carries the rest.
  const double As1 = 0.0015, ylim = 0.1333 * kD, y0 = As1 * kFyd / (fcdp * kB);
  ASSERT_EQ(CMFSST(1.0, kH, kB, 0, kR, kFyk, kCma, kFck, kCmh, As1, 0.01, M), 0);
  const double Us2 = (y0 - ylim) * kB * fcdp;
  EXPECT_NEAR(M, Us2 * (kD - kR) + fcdp * kB * ylim * (kD - ylim / 2), 1e-6 * M);
}

TEST_F(ConcreteSections, InvertedTWithTheBlockInTheWebDeeperThanHalfTheDepth) {
  // Web 0.3 of a 0.6 m section, flange 1.0 × 0.15 below: the web's block
  // (0.285, the tension steel yielding) lies between d/2 and the web depth:
  // it is held at d/2 and the steel stresses are taken again there.
  const double h = 0.6, d = h - kR, fcdp = 0.85 * kFcd;
  double M = -1;
  ASSERT_EQ(CMFSTI(1.0, h, kB, 0.15, kR, kFyk, kCma, kFck, kCmh, 0.0034, 0, M), 0);
  EXPECT_NEAR(M, (d - d / 4) * fcdp * kB * (d / 2), 1e-6 * M);
}

TEST_F(ConcreteSections, InvertedTIterationAlwaysEnds) {
  // No cover and far more compression than tension steel: the web depth
  // comes out negative again after the first restart at a twentieth; the
  // start keeps shrinking until the depth is positive, and the check ends.
  double M = -1;
  EXPECT_EQ(CMFSTI(1.0, 0.6, kB, 0.15, 0, kFyk, kCma, kFck, kCmh, 1e-4, 0.05, M), 0);
  EXPECT_GT(M, 0);
  EXPECT_EQ(core::STATUS, 0);
  // Damped steps that do not settle in 49 end in the report, the section
  // data and the moment so far going to the results file.
  M = 123;
  EXPECT_EQ(CMFSTI(1.0, 0.6, kB, 0.15, kR, kFyk, kCma, kFck, kCmh, 0.004, 0, M), 1);
  EXPECT_EQ(M, 123);
  EXPECT_TRUE(has(errors(), " ** ERROR ** en CMFSTI\n     realizadas           49  iteraciones\n")) << errors();
  EXPECT_TRUE(has(text(kRst), " Mult=")) << text(kRst);
  expect_fatal("CMFSTI");
}

TEST_F(ConcreteSections, SimpleBendingRefusesImpossibleSections) {
  double M = 7;
  EXPECT_EQ(CMFSSR(kB, kH, kR, kFyk, kCma, kFck, kCmh, 0, 0, M), 1);  // no tension steel
  EXPECT_EQ(M, 7);
  const std::string e = errors();
  EXPECT_TRUE(has(e, " ** ERROR ** en comprobaci\xF3n flexi\xF3n simple\n  b=")) << e;
  for (const char* label : {" h-r=", " fyk=", " cma=", " fck=", " cmh=", " Ast=", " Asc="})
    EXPECT_TRUE(has(e, label)) << label;
  expect_fatal("CMFSSR");

  // A T with no web, or a web wider than its flange.
  for (double bw : {0.0, 1.2}) {
    EXPECT_EQ(CMFSST(1.0, kH, bw, 0.1, kR, kFyk, kCma, kFck, kCmh, 0.001, 0, M), 1) << bw;
    expect_fatal("CMFSST");
    EXPECT_EQ(CMFSTI(1.0, kH, bw, 0.1, kR, kFyk, kCma, kFck, kCmh, 0.001, 0, M), 1) << bw;
    expect_fatal("CMFSTI");
  }
  EXPECT_TRUE(has(errors(), " ** ERROR ** en comp. flexion simple\n              seccion en T normal\n"));
  EXPECT_TRUE(has(errors(), " ** ERROR ** en comp. flexion simple\n              de seccion T invertida\n"));
  EXPECT_EQ(M, 7);
}

TEST_F(ConcreteSections, OnlyMetreTonneAndMetreKilopondAreAccepted) {
  double f[5] = {-1, -1, -1, -1, -1};
  units("mt  ");
  ASSERT_EQ(UNI_H(f[0], f[1], f[2], f[3], f[4]), 0);
  EXPECT_EQ((std::vector<double>(f, f + 5)), (std::vector<double>{1, 1000, 1, 1000, 1000}));
  units("SI  ");
  double M = 5, Vcu = 5, Vsu = 5;
  EXPECT_EQ(CMFSSR(kB, kH, kR, kFyk, kCma, kFck, kCmh, 0.001, 0, M), 1);
  EXPECT_EQ(M, 5);
  EXPECT_TRUE(has(errors(), " ** ERROR **\n     unidades *SI   * no validas\n")) << errors();
  expect_fatal("UNI_H");
  EXPECT_EQ(RCORT_H(kB, kH, kR, kFyk, kCma, kFck, kCmh, 0, Vcu, Vsu), 1);
  EXPECT_EQ(Vcu, 5);
  expect_fatal("UNI_H");
}

// ---- compound and biaxial bending of rectangles ------------------------------------------

TEST_F(ConcreteSections, CompoundBendingFindsTheDepthOfTheDesignEccentricity) {
  // The section's own forces at a depth, given back as design forces,
  // give back that axial force: for a depth in each strain domain.
  const int nrb = 2, nrh = 2;
  const double Aat = 0.002;
  const std::vector<CapaBarras> capas{{kH / 2 - kR, nrb}, {-(kH / 2 - kR), nrb}};
  for (double x0 : {0.1, 0.15, 0.3, 0.45, 0.55}) {  // e from 0.74 down to 0.043
    double x = x0, N = 0, M = 0;
    INTSRE(x, kB, kH, kD, kFyd, kFcd, nrb, nrh, Aat, capas, N, M);
    ASSERT_GT(N, 0);
    double Nult = -1;
    ASSERT_EQ(CMFRSR(kB, kH, kR, kFyk, kCma, kFck, kCmh, nrb, nrh, Aat, N, M, Nult), 0) << x0;
    EXPECT_NEAR(Nult, N, 1e-6 * N) << x0;
  }
}

// Simpson's rule of f over [a, b].
double simpson(const std::function<double(double)>& f, double a, double b, int n = 20000) {
  const double step = (b - a) / n;
  double sum = 0;
  for (int i = 0; i <= n; ++i) sum += (i == 0 || i == n ? 1 : i % 2 ? 4 : 2) * f(a + i * step);
  return sum * step / 3;
}

// The parabola-rectangle stress of a strain (positive in compression) with
// peak p.
double parabola_rectangulo(double e, double p) {
  if (e <= 0) return 0;
  const double eta = std::min(e / 0.002, 1.0);
  return p * (2 * eta - eta * eta);
}

TEST_F(ConcreteSections, SectionIntegrationsAgainstQuadrature) {
  // Concrete alone (no steel): the rectangle's block in every strain
  // domain, the circle's segment in each of its four.
  const std::vector<CapaBarras> none;
  for (double x0 : {0.04, 0.09, 0.11, 0.3, 0.5, 0.6, 1.5}) {
    double x = x0, N = 0, M = 0;
    INTSRE(x, kB, kH, kD, kFyd, kFcd, 2, 2, 0, none, N, M);
    // Strain at the depth v below the compressed face.
    const auto strain = [&](double v) {
      if (x0 > kH) return 0.002 * (x0 - v) / (x0 - 3 * kH / 7);
      const double xi = x0 / kD, top = xi <= 0.2593 ? 0.01 * xi / (1 - xi) : 0.0035;
      return top * (x0 - v) / x0;
    };
    const double top = std::min(x0, kH);
    const double Nq = kB * simpson([&](double v) { return parabola_rectangulo(strain(v), 0.85 * kFcd); }, 0, top);
    const double Mq =
        kB * simpson([&](double v) { return parabola_rectangulo(strain(v), 0.85 * kFcd) * (kH / 2 - v); }, 0, top);
    EXPECT_NEAR(N, Nq, 2e-4 * Nq) << x0;
    EXPECT_NEAR(M, Mq, 2e-4 * std::abs(Nq) * kH) << x0;
  }
  const double D = 0.6, r = 0.05, d = D - r, R = D / 2;
  for (double x : {0.06, 0.12, 0.3, 0.5, 0.9}) {  // domains A, B, C, C, D
    double N = 0, M = 0;
    INTSCI(x, D, r, kFyk, kCma, kFck, kCmh, 2, 0, std::vector<double>{0, 0}, N, M);
    // Strain at the height s above the centre.
    const auto strain = [&](double s) {
      const double u = s - (R - x);
      if (x <= 7 * d / 27) return 0.01 * u / (d - x);
      if (x <= D) return 0.0035 * u / x;
      return 0.002 * u / (x - 3 * D / 7);
    };
    const auto chord = [&](double s) { return 2 * std::sqrt(std::max(R * R - s * s, 0.0)); };
    const double Nq = simpson([&](double s) { return parabola_rectangulo(strain(s), kFcd) * chord(s); }, -R, R);
    const double Mq = simpson([&](double s) { return parabola_rectangulo(strain(s), kFcd) * chord(s) * s; }, -R, R);
    EXPECT_NEAR(N, Nq, 1e-4 * Nq) << x;
    EXPECT_NEAR(M, Mq, 1e-4 * Nq * R) << x;
  }
}

TEST_F(ConcreteSections, CompoundBendingEccentricities) {
  const double Aat = 0.002, Nd = 50000;
  const auto nult = [&](double Md) {
    double N = -1;
    EXPECT_EQ(CMFRSR(kB, kH, kR, kFyk, kCma, kFck, kCmh, 2, 2, Aat, Nd, Md, N), 0);
    return N;
  };
  // No moment: the minimum eccentricity 0.02·h/b = 0.0333, above h/20 and 2 cm.
  EXPECT_NEAR(nult(0), nult(Nd * 0.02 * kH / kB), 1e-9 * nult(0));
  EXPECT_GT(nult(0), nult(Nd * 0.034));
  EXPECT_EQ(nult(-Nd * 0.2), nult(Nd * 0.2));  // the sign of the moment does not count
  // Across e = h the matched ratio changes from M/N to N/M without a jump,
  // and the strength falls as the eccentricity grows.
  EXPECT_NEAR(nult(Nd * kH * (1 - 1e-9)), nult(Nd * kH * (1 + 1e-9)), 1e-6 * nult(Nd * kH));
  double last = nult(0);
  for (double e : {0.05, 0.1, 0.3, 0.5, 0.8, 1.5, 4.0}) {
    const double N = nult(Nd * e);
    EXPECT_LT(N, last) << e;
    last = N;
  }
  // Deep in compression the whole section works: 0.85·fcd·b·h and the yielded bars.
  const std::vector<CapaBarras> capas{{kH / 2 - kR, 2}, {-(kH / 2 - kR), 2}};
  double x = 1e6 * kH, N = 0, M = 0;
  INTSRE(x, kB, kH, kD, kFyd, kFcd, 2, 2, Aat, capas, N, M);
  EXPECT_NEAR(N, 0.85 * kFcd * kB * kH + kFyd * Aat, 1e-6 * N);
  EXPECT_NEAR(M, 0, 1e-6 * N * kH);
}

TEST_F(ConcreteSections, BiaxialBendingCases) {
  const double Aat = 0.0028;  // w = 0.4: beta without its correction
  const auto biaxial = [&](double Nd, double Mx, double My) {
    double N = -1;
    EXPECT_EQ(CMFESR(kB, kH, kR, kFyk, kCma, kFck, kCmh, 3, 3, Aat, Nd, Mx, My, N), 0);
    return N;
  };
  const auto recta = [&](double b, double h, double Nd, double Md) {
    double N = -1;
    EXPECT_EQ(CMFRSR(b, h, kR, kFyk, kCma, kFck, kCmh, 3, 3, Aat, Nd, Md, N), 0);
    return N;
  };
  EXPECT_NEAR(biaxial(100000, 0, 0), 0.8 * kFcd * kB * kH + kFyd * Aat, 1e-6);
  EXPECT_EQ(biaxial(100000, 8000, 0), recta(kB, kH, 100000, 8000));
  EXPECT_EQ(biaxial(100000, 0, 8000), recta(kH, kB, 100000, 8000));  // the section turned
  // nu = 0.45, between the rows 0.4 (0.9) and 0.5 (0.8): beta = 0.85.
  const double Nd = 0.45 * kFcd * kB * kH, ex = 5000 / Nd, ey = 20000 / Nd;
  EXPECT_NEAR(biaxial(Nd, 20000, 5000), recta(kB, kH, Nd, (ey + 0.85 * ex * kH / kB) * Nd), 1e-9 * Nd);
  // My governing: the turned section with the eccentricities exchanged.
  EXPECT_NEAR(biaxial(Nd, 5000, 20000), recta(kH, kB, Nd, (20000 / Nd + 0.85 * (5000 / Nd) * kB / kH) * Nd), 1e-9 * Nd);

  // In tonnes the units system is "mt" again afterwards, also when the
  // check refuses its data or the nested check refuses a zero axial force.
  units("mt  ");
  double N = -1;
  ASSERT_EQ(CMFESR(kB, kH, kR, kFyk / 1000, kCma, kFck / 1000, kCmh, 3, 3, Aat, 100, 0, 0, N), 0);
  EXPECT_NEAR(N * 1000, 0.8 * kFcd * kB * kH + kFyd * Aat, 1e-6);
  EXPECT_EQ(input::ParamsCP.SISUNI, "mt  ");
  N = -1;
  EXPECT_EQ(CMFESR(kB, kH, 0.3, kFyk / 1000, kCma, kFck / 1000, kCmh, 3, 3, Aat, 100, 1, 1, N), 1);  // h − 2r < 0
  EXPECT_TRUE(has(errors(), " ** ERROR ** en comprobaci\xA2n flexi\xA2n esviada\n")) << errors();
  expect_fatal("CMFESR");
  EXPECT_EQ(input::ParamsCP.SISUNI, "mt  ");
  EXPECT_EQ(CMFESR(kB, kH, kR, kFyk / 1000, kCma, kFck / 1000, kCmh, 3, 3, Aat, 0, 10, 0, N), 1);
  EXPECT_TRUE(has(errors(), " ** ERROR ** en comprobacion flexion recta\n              secci\xF3n rectangular\n"));
  expect_fatal("CMFRSR");
  EXPECT_EQ(input::ParamsCP.SISUNI, "mt  ");
  EXPECT_EQ(N, -1);
}

// ---- circular sections ----------------------------------------------------------------------

TEST_F(ConcreteSections, SegmentIntegralsInClosedForm) {
  const double D = 0.6, R = D / 2, pi = std::acos(-1.0);
  // The whole circle (and beyond it, where the chord is 0), centred: the
  // half area, no first moment, the second moment of half the circle.
  EXPECT_NEAR(ICIRC0(D, R, -R, R), pi * R * R / 2, 1e-14);
  EXPECT_NEAR(ICIRC0(D, R, -2 * R, 3 * R), pi * R * R / 2, 1e-14);
  EXPECT_NEAR(ICIRC1(D, R, -R, R), 0, 1e-14);
  EXPECT_NEAR(ICIRC2(D, R, -R, R), pi * R * R * R * R / 8, 1e-14);
  EXPECT_NEAR(ICIRC3(D, R, -R, R), 0, 1e-14);
  // Off-centre segments against Simpson's rule on u^k·c(u).
  const std::array<std::function<double(double, double, double, double)>, 4> I{ICIRC0, ICIRC1, ICIRC2, ICIRC3};
  struct Segment {
    double x, a, b;
  };
  for (const Segment s : {Segment{0.1, 0, 0.1}, Segment{0.25, 0.05, 0.25}, Segment{0.5, -0.1, 0.3},
                          Segment{1.3, 0.7, 1.3}}) {
    for (int k = 0; k <= 3; ++k) {
      constexpr int n = 20000;
      const double hstep = (s.b - s.a) / n;
      double sum = 0;
      for (int i = 0; i <= n; ++i) {
        const double u = s.a + i * hstep, z = u + R - s.x;
        const double c = R * R - z * z > 0 ? std::sqrt(R * R - z * z) : 0;
        sum += (i == 0 || i == n ? 1 : i % 2 ? 4 : 2) * std::pow(u, k) * c;
      }
      EXPECT_NEAR(I[static_cast<std::size_t>(k)](D, s.x, s.a, s.b), sum * hstep / 3, 1e-7) << s.x << " k " << k;
    }
  }
}

TEST_F(ConcreteSections, CircularColumnFindsTheDepthAndGivesItBack) {
  // Two bars, at ±(D/2 − r): the section's own forces at a depth, as design
  // forces, give back that force and that depth; a small eccentricity
  // (deep, the whole circle compressed) and a large one.
  const double D = 0.6, r = 0.05, Aat = 0.003;
  const std::vector<double> y{D / 2 - r, -(D / 2 - r)};
  for (double x0 : {0.2, 0.45, 1.2}) {
    double N = 0, M = 0;
    INTSCI(x0, D, r, kFyk, kCma, kFck, kCmh, 2, Aat, y, N, M);
    ASSERT_GT(N, 0);
    double Nult = -1, x = 0;
    int first = 0, again = 0;
    ASSERT_EQ(CMFRSC(D, r, kFyk, kCma, kFck, kCmh, 2, Aat, N, M, Nult, x, &first), 0) << x0;
    EXPECT_NEAR(Nult, N, 1e-5 * N) << x0;
    EXPECT_NEAR(x, x0, 1e-4) << x0;
    // Started from the depth found, the search ends at once.
    const double found = x;
    ASSERT_EQ(CMFRSC(D, r, kFyk, kCma, kFck, kCmh, 2, Aat, N, M, Nult, x, &again), 0);
    EXPECT_EQ(again, 1);
    EXPECT_LT(again, first);
    EXPECT_EQ(x, found);
  }
  // Nearly pure bending (e = 100 m): the axis moves shallower, never above
  // the top fibre, and the force that goes with it is small.
  double Nult = -1, x = 0, Nshallow = -1;
  ASSERT_EQ(CMFRSC(D, r, kFyk, kCma, kFck, kCmh, 8, Aat, 1000, 1e5, Nult, x), 0);
  EXPECT_GT(x, 0);
  EXPECT_LT(x, D / 2);
  x = 0;
  ASSERT_EQ(CMFRSC(D, r, kFyk, kCma, kFck, kCmh, 8, Aat, 1000, 500, Nshallow, x), 0);  // e = 0.5 m
  EXPECT_GT(Nult, 0);
  EXPECT_LT(Nult, Nshallow);
  // Deep in compression: fcd over the circle and the yielded bars.
  double N = 0, M = 0;
  INTSCI(100 * D, D, r, kFyk, kCma, kFck, kCmh, 8, Aat, std::vector<double>(8, 0.1), N, M);
  EXPECT_NEAR(N, kFcd * std::acos(-1.0) * D * D / 4 + kFyd * Aat, 1e-4 * N);
}

TEST_F(ConcreteSections, CircularColumnRefusals) {
  double Nult = 4, x = 0.2;
  EXPECT_EQ(CMFRSC(0.6, 0.05, kFyk, kCma, kFck, kCmh, 1, 0.003, 1000, 10, Nult, x), 1);  // one bar
  EXPECT_TRUE(has(errors(), " ** ERROR ** en comprobaci\xA2n flexi\xA2n recta\n              secci\xA2n circular\n  Diam="))
      << errors();
  expect_fatal("CMFRSC");
  EXPECT_EQ(Nult, 4);
  EXPECT_EQ(x, 0.2);
}

// ---- shear, torsion, punching ---------------------------------------------------------------

TEST_F(ConcreteSections, ShearStrengths) {
  units("mt  ");
  double Vcu = -1, Vsu = -1;
  ASSERT_EQ(RCORT_H(kB, kH, kR, 41000, kCma, 2500, kCmh, 0, Vcu, Vsu), 0);
  EXPECT_NEAR(Vcu, 9.5856, 1e-4);  // 5500·√166.7·b·d kp, in tonnes
  EXPECT_EQ(Vsu, 0);
  ASSERT_EQ(RCORT_H(kB, kH, kR, 41000, kCma, 2500, kCmh, 0.0005, Vcu, Vsu), 0);
  EXPECT_NEAR(Vsu, 41000 / kCma * 0.0005 * kD, 1e-9);
  // The circular column: dv = 0.5·D + 0.3·D·(1 − 2·Cr) = 0.462.
  ASSERT_EQ(RCORTC_H(0.6, 0.05, 2500, kCmh, 41000, kCma, 0.0005, Vcu, Vsu), 0);
  EXPECT_NEAR(Vcu, 15.2092, 1e-4);
  EXPECT_NEAR(Vsu, 7.0003, 1e-4);
  EXPECT_EQ(RCORTC_H(0.6, -0.05, 2500, kCmh, 41000, kCma, 0.0005, Vcu, Vsu), 1);
  EXPECT_TRUE(has(errors(), " ** ERROR ** en comprobaci\xA2n cortante\n              secci\xA2n circular (ACI)\n  Diam="));
  expect_fatal("RCORTC_H");
}

TEST_F(ConcreteSections, TorsionStrengthsOfTheEquivalentHollowSections) {
  units("mt  ");
  // 0.5 × 0.3: he = 0.05, A = 0.15 − 0.2·0.4 = 0.07, ue = 1.4; tau = 600 t/m².
  double he = 0, T1 = 0, T2 = 0, T3 = 0;
  ASSERT_EQ(RTORS_H_VHSR(kH, kB, 0.0006, 0.0009, 0.0004, he, 1, 41000, kCma, 2500, kCmh, 41000, T1, T2, T3), 0);
  EXPECT_DOUBLE_EQ(he, 0.05);
  EXPECT_NEAR(T1, 2.1, 1e-12);
  EXPECT_NEAR(T2, 2 * 0.07 * 0.0004 * (41000 / kCma), 1e-12);
  EXPECT_NEAR(T3, 0.0015 * 2 * 0.07 * (41000 / kCma) / 1.4, 1e-12);
  // The strut stress stops at 90 kp/cm²: 900 t/m², 900,000 kp/m².
  ASSERT_EQ(RTORS_H_PHSR(kH, kB, 0.0015, 0.0004, he, 1, 41000, kCma, 4500, kCmh, 41000, T1, T2, T3), 0);
  EXPECT_NEAR(T1, 900 * 0.07 * 0.05, 1e-12);
  units("mkp ");
  ASSERT_EQ(RTORS_H_PHSR(kH, kB, 0.0015, 0.0004, he, 1, kFyk, kCma, 4.5e6, kCmh, kFyk, T1, T2, T3), 0);
  EXPECT_NEAR(T1, 900000 * 0.07 * 0.05, 1e-6);
  // The circular column's ring lies between D and D − he.
  ASSERT_EQ(RTORS_H_PHSC(0.6, 0.003, 0.0004, he, 1, kFyk, kCma, kFck, kCmh, kFyk, T1, T2, T3), 0);
  const double A = 3.141592 / 4 * (0.36 - 0.25);
  EXPECT_DOUBLE_EQ(he, 0.1);
  EXPECT_NEAR(T1, 0.36 * kFcd * A * 0.1, 1e-6);
  EXPECT_NEAR(T3, 0.003 * 2 * A * kFyd / (6.283184 * 0.5 * 0.5), 1e-6);
  // The T beam: flange 1.2 × 0.15, web 0.3, depth 0.8: hef = 0.025, hew = 0.05.
  double hew = 0, hef = 0;
  ASSERT_EQ(RTORS_H_VHST(0.8, 0.15, 1.2, 0.3, 0.001, 0.002, 0.0004, hew, hef, 1, kFyk, kCma, kFck, kCmh, kFyk, T1, T2, T3),
            0);
  const double tf = 0.025, tw = 0.05;
  const double At = tf * (2 * tw + 1.2 - 0.3 - 2 * tf) + 2 * tf * (0.15 - tf) + 1.2 * tf + 2 * (0.8 - 0.15 - tw) * tw +
                    0.3 * tw;
  EXPECT_DOUBLE_EQ(hef, tf);
  EXPECT_DOUBLE_EQ(hew, tw);
  EXPECT_NEAR(T1, 0.36 * kFcd * At * tf, 1e-6);
}

TEST_F(ConcreteSections, PunchingStrengths) {
  // Footing 2 × 2, 0.5 deep (d = 0.45), critical depths 0.4; v in kp/m².
  const double v = std::sqrt(kFcd / 10000) * 10000;
  double Vu = -1;
  ASSERT_EQ(CMPUNZ(2, 2, 0.4, 0.4, 0.5, 0.05, 0.4, 0.4, kFck, kCmh, Vu), 0);  // square: beta 1
  EXPECT_NEAR(Vu, v * 2 * (0.85 * 0.4 + 0.85 * 0.4), 1e-6);
  ASSERT_EQ(CMPUNZ(3, 2, 0.8, 0.2, 0.5, 0.05, 0.4, 0.4, kFck, kCmh, Vu), 0);  // beta 4
  EXPECT_NEAR(Vu, 0.75 * v * 2 * (1.25 * 0.4 + 0.65 * 0.4), 1e-6);
  ASSERT_EQ(CMPUNZ(1.0, 2, 0.8, 0.2, 0.5, 0.05, 0.4, 0.4, kFck, kCmh, Vu), 0);  // the footing's edge cuts it
  EXPECT_NEAR(Vu, 0.75 * v * 2 * (1.0 * 0.4 + 0.65 * 0.4), 1e-6);
  // Zero data give no strength and no report, whatever else is wrong.
  ASSERT_EQ(CMPUNZ(2, 2, 0, 0.4, 0.5, -1, 0.4, 0.4, kFck, kCmh, Vu), 0);
  EXPECT_EQ(Vu, 0);
  ASSERT_EQ(CMPUNZ(2, 2, 0.4, 0.4, 0.5, 0.05, 0, 0, kFck, kCmh, Vu), 0);
  EXPECT_EQ(Vu, 0);
  EXPECT_EQ(errors(), "");
  Vu = 3;
  EXPECT_EQ(CMPUNZ(2, 2, 0.4, 0.4, 0.5, 0.6, 0.4, 0.4, kFck, kCmh, Vu), 1);  // h − r < 0
  EXPECT_TRUE(has(errors(), " ** ERROR ** en comprobaci\xA2n punzonadura\n  a2=")) << errors();
  expect_fatal("CMPUNZ");
  EXPECT_EQ(Vu, 3);
}

TEST_F(ConcreteSections, TonnesAndKilopondsGiveOneStrength) {
  struct Case {
    const char* name;
    std::function<int(double k, double& out)> run;  // k: kiloponds per unit of force of the system
  };
  const std::vector<Case> cases{
      {"CMFSSR",
       [](double k, double& o) { return CMFSSR(kB, kH, kR, kFyk / k, kCma, kFck / k, kCmh, 0.0012, 0.0004, o); }},
      {"CMFSST",
       [](double k, double& o) { return CMFSST(1, kH, kB, 0.1, kR, kFyk / k, kCma, kFck / k, kCmh, 0.004, 0, o); }},
      {"CMFSTI",
       [](double k, double& o) { return CMFSTI(1, kH, kB, 0.1, kR, kFyk / k, kCma, kFck / k, kCmh, 0.002, 0, o); }},
      {"CMFRSR",
       [](double k, double& o) { return CMFRSR(kB, kH, kR, kFyk / k, kCma, kFck / k, kCmh, 2, 2, 0.002, 6e4 / k, 9e3 / k, o); }},
      {"CMFESR",
       [](double k, double& o) {
         return CMFESR(kB, kH, kR, kFyk / k, kCma, kFck / k, kCmh, 3, 3, 0.002, 6e4 / k, 9e3 / k, 2e3 / k, o);
       }},
      {"CMFRSC",
       [](double k, double& o) {
         double x = 0;
         return CMFRSC(0.6, 0.05, kFyk / k, kCma, kFck / k, kCmh, 8, 0.003, 1e5 / k, 2e4 / k, o, x);
       }},
      {"RCORT_H",
       [](double k, double& o) {
         double s = 0;
         return RCORT_H(kB, kH, kR, kFyk / k, kCma, kFck / k, kCmh, 0.0005, o, s);
       }},
      {"CMPUNZ", [](double k, double& o) { return CMPUNZ(2, 2, 0.4, 0.3, 0.5, 0.05, 0.4, 0.4, kFck / k, kCmh, o); }},
  };
  for (const Case& c : cases) {
    double kp = 0, t = 0;
    units("mkp ");
    ASSERT_EQ(c.run(1, kp), 0) << c.name;
    units("mt  ");
    ASSERT_EQ(c.run(1000, t), 0) << c.name;
    EXPECT_NEAR(t * 1000, kp, 1e-7 * std::abs(kp)) << c.name;
  }
}

}  // namespace
