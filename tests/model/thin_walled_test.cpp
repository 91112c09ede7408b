#include "model/thin_walled.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "platform/message_box.hpp"
#include "files_fixture.hpp"

namespace {

namespace fs = std::filesystem;
constexpr int kErr = 91, kRes = 92, kAvs = 93;
constexpr double kNo = std::numeric_limits<double>::quiet_NaN();  // not checked

// A section of its own size, mid-line model.
struct Seccion {
  std::vector<std::array<std::int32_t, 2>> inc;
  std::vector<std::array<double, 2>> pts;
  std::vector<double> t;
  double yr = 0, zr = 0, phir = 0;
  model::SeccionPared vista() const {
    return {static_cast<int>(pts.size()), static_cast<int>(inc.size()), inc, pts, t, yr, zr, phir};
  }
};

// Points joined in a chain 1-2-...-n (closed: n-1 too), each wall its thickness.
Seccion cadena(std::vector<std::array<double, 2>> pts, std::vector<double> t, bool closed = false) {
  Seccion s;
  s.pts = std::move(pts);
  s.t = std::move(t);
  const int n = static_cast<int>(s.pts.size());
  for (int k = 1; k < n; ++k) s.inc.push_back({k, k + 1});
  if (closed) s.inc.push_back({n, 1});
  return s;
}

class ThinWalled : public model_test::FilesTest {
 protected:
  ThinWalled() : FilesTest("vortane_tw", {.err = kErr, .avs = kAvs, .sal = kRes}, model_test::Start::FilesOnly, {"u"}) {}

  // Every routine on a section: 0 when PROPIF passed (PROPIC only when asked).
  struct Todo {
    model::PropFlexion f;
    model::PropCortante c;
    double IX = 0;
    int rf = 0, rc = 0;
  };
  Todo calcula(const Seccion& s, bool cortante) {
    Todo r;
    model::TrabajoPropio w(static_cast<int>(s.pts.size()), static_cast<int>(s.inc.size()));
    r.rf = model::PROPIF(s.vista(), w.vista(), false, kRes, kErr, r.f);
    if (r.rf == 0 && cortante) r.rc = model::PROPIC(s.vista(), r.f, w.vista(), false, kRes, kErr, r.c);
    model::PROPIT(s.vista(), false, kRes, r.IX);
    return r;
  }

};

void cerca(double got, double want, double rel, const char* what, const std::string& name) {
  if (std::isnan(want)) return;
  EXPECT_NEAR(got, want, rel * std::max(1.0, std::abs(want))) << name << ": " << what;
}

// ---- closed forms of the open sections --------------------------------------------

// One row per section: what PROPIF, PROPIC and PROPIT must give.  Moments
// carry the single-precision 1/12 of the wall's own terms, hence 1e-6.
struct Caso {
  std::string name;
  Seccion s;
  double A, YGO, ZGO, IYG, IZG, IYZG;
  double WYPOS, WYNEG, WZPOS, WZNEG;
  double IX;
  double YCECO, ZCECO, ISEC;
  // Tolerances of the shear centre and of ISEC: the sectorial integrals run
  // along the mid-lines, the moments they are divided by also hold the
  // walls' own t^3 terms, so thin-wall formulas hold to O(t^2 / L^2).
  double tol_c, tol_w;
};

std::vector<Caso> casos_abiertos() {
  std::vector<Caso> v;
  {  // Doubly symmetric I: h = 300, b = 150, tf = 10, tw = 7 (mid-line height 290).
    const double b = 150, tf = 10, tw = 7, hm = 290;
    Seccion s;
    s.pts = {{0, 0}, {75, 0}, {150, 0}, {0, hm}, {75, hm}, {150, hm}};
    s.inc = {{1, 2}, {2, 3}, {4, 5}, {5, 6}, {2, 5}};
    s.t = {tf, tf, tf, tf, tw};
    const double IY = 2 * (b * tf * tf * tf / 12 + b * tf * (hm / 2) * (hm / 2)) + tw * hm * hm * hm / 12;
    const double Iflanges = 2 * tf * b * b * b / 12;
    const double IZ = Iflanges + hm * tw * tw * tw / 12;
    v.push_back({"I simetrica", s, 2 * b * tf + hm * tw, 75, 145, IY, IZ, 0.0, IY / 150, -IY / 150, IZ / 75, -IZ / 75,
                 (4 * 75 * tf * tf * tf + hm * tw * tw * tw) / 3, 75, 145,
                 Iflanges * hm * hm / 4,  // Iw = Iz h^2 / 4 of the flanges
                 1e-9, 1e-9 * Iflanges * hm * hm / 4});
  }
  {  // Mono-symmetric I: top flange 200 x 16, bottom 120 x 12, web 8, h = 400.
    const double b1 = 200, t1 = 16, b2 = 120, t2 = 12, tw = 8, H = 400 - t1 / 2 - t2 / 2;
    Seccion s;
    s.pts = {{0, 0}, {60, 0}, {120, 0}, {-40, H}, {60, H}, {160, H}};
    s.inc = {{1, 2}, {2, 3}, {4, 5}, {5, 6}, {2, 5}};
    s.t = {t2, t2, t1, t1, tw};
    const double A = b1 * t1 + b2 * t2 + H * tw;
    const double zg = (b1 * t1 * H + H * tw * H / 2) / A;
    const double IY = b1 * t1 * t1 * t1 / 12 + b2 * t2 * t2 * t2 / 12 + tw * H * H * H / 12 +
                      b1 * t1 * (H - zg) * (H - zg) + b2 * t2 * zg * zg + H * tw * (H / 2 - zg) * (H / 2 - zg);
    const double I1 = t1 * b1 * b1 * b1 / 12, I2 = t2 * b2 * b2 * b2 / 12;
    const double IZ = I1 + I2 + H * tw * tw * tw / 12;
    // Shear centre above the bottom flange: the flanges' sectorial moments
    // over IZ (the web's own weak-axis term takes part in IZ).
    const double zc = zg + ((H - zg) * I1 - zg * I2) / IZ;
    v.push_back({"I monosimetrica", s, A, 60, zg, IY, IZ, 0.0, IY / (H - zg + t1 / 2), -IY / (zg + t2 / 2), IZ / 100,
                 -IZ / 100, (2 * 100 * t1 * t1 * t1 + 2 * 60 * t2 * t2 * t2 + H * tw * tw * tw) / 3, 60, zc,
                 (H - zc) * (H - zc) * I1 + zc * zc * I2, 1e-5, 1e-6 * ((H - zc) * (H - zc) * I1 + zc * zc * I2)});
  }
  {  // Channel, thin walls: web h = 200, flanges b = 80, t = 0.5.
    const double h = 200, b = 80, t = 0.5;
    Seccion s = cadena({{b, h}, {b / 2, h}, {0, h}, {0, 0}, {b / 2, 0}, {b, 0}}, {t, t, t, t, t});
    const double A = t * (2 * b + h), yg = b * b / (2 * b + h);
    const double IY = t * h * h * h / 12 + 2 * (b * t * t * t / 12 + b * t * (h / 2) * (h / 2));
    const double IZ = h * t * t * t / 12 + h * t * yg * yg + 2 * (t * b * b * b / 12 + b * t * (b / 2 - yg) * (b / 2 - yg));
    const double e = 3 * b * b / (6 * b + h);  // behind the web
    const double Iw = t * b * b * b * h * h * (3 * b + 2 * h) / (12 * (6 * b + h));
    v.push_back({"canal", s, A, yg, h / 2, IY, IZ, 0.0, IY / (h / 2 + t / 2), -IY / (h / 2 + t / 2), IZ / (b - yg),
                 -IZ / (yg + t / 2), t * t * t * (2 * b + h) / 3, -e, h / 2, Iw, 1e-5 * e, 1e-5 * Iw});
  }
  {  // Unequal angle, legs 100 (horizontal) and 60, thin: shear centre at the corner, no warping.
    const double a = 100, c = 60, t = 0.1;
    Seccion s = cadena({{a, 0}, {a / 2, 0}, {0, 0}, {0, c / 2}, {0, c}}, {t, t, t, t});
    const double A = t * (a + c), yg = a * a / (2 * (a + c)), zg = c * c / (2 * (a + c));
    const double IY = a * t * t * t / 12 + a * t * zg * zg + t * c * c * c / 12 + c * t * (c / 2 - zg) * (c / 2 - zg);
    const double IZ = t * a * a * a / 12 + a * t * (a / 2 - yg) * (a / 2 - yg) + c * t * t * t / 12 + c * t * yg * yg;
    const double IYZ = -a * t * (a / 2 - yg) * zg - c * t * yg * (c / 2 - zg);
    v.push_back({"angular", s, A, yg, zg, IY, IZ, IYZ, kNo, kNo, kNo, kNo, t * t * t * (a + c) / 3, 0, 0, 0, 1e-3, 1e-2});
  }
  return v;
}

TEST_F(ThinWalled, OpenSectionsMatchClosedForms) {
  for (const Caso& k : casos_abiertos()) {
    const Todo r = calcula(k.s, true);
    ASSERT_EQ(r.rf, 0) << k.name;
    ASSERT_EQ(r.rc, 0) << k.name;
    const auto& f = r.f;
    cerca(f.A, k.A, 1e-12, "A", k.name);
    cerca(f.YGO, k.YGO, 1e-12, "YGO", k.name);
    cerca(f.ZGO, k.ZGO, 1e-12, "ZGO", k.name);
    // Calculation axes on the reference axes: the systems coincide.
    EXPECT_DOUBLE_EQ(f.YGC, f.YGO) << k.name;
    EXPECT_DOUBLE_EQ(f.IYC, f.IYO) << k.name;
    cerca(f.IYG, k.IYG, 1e-6, "IYG", k.name);
    cerca(f.IZG, k.IZG, 1e-6, "IZG", k.name);
    EXPECT_NEAR(f.IYZG, k.IYZG, 1e-6 * std::max(k.IYG, k.IZG)) << k.name;
    // Reference axes: the parallel-axis theorem.
    cerca(f.IYO, k.IYG + k.A * k.ZGO * k.ZGO, 1e-6, "IYO", k.name);
    cerca(f.IZO, k.IZG + k.A * k.YGO * k.YGO, 1e-6, "IZO", k.name);
    cerca(f.IYOZO, k.IYZG + k.A * k.YGO * k.ZGO, 1e-6, "IYOZO", k.name);
    // Principal axes: IY is the moment about the axis turned by BETA.
    const double c = std::cos(f.BETA), s = std::sin(f.BETA);
    const double about_y = k.IYG * c * c + k.IZG * s * s - k.IYZG * 2 * s * c;
    cerca(f.IY, about_y, 1e-6, "IY(BETA)", k.name);
    cerca(f.IY + f.IZ, k.IYG + k.IZG, 1e-6, "IY+IZ", k.name);
    cerca(f.IY * f.IZ, k.IYG * k.IZG - k.IYZG * k.IYZG, 2e-6, "IY*IZ", k.name);
    cerca(f.RY, std::sqrt(f.IY / f.A), 1e-12, "RY", k.name);
    cerca(f.WYPOS, k.WYPOS, 1e-6, "WYPOS", k.name);
    cerca(f.WYNEG, k.WYNEG, 1e-6, "WYNEG", k.name);
    cerca(f.WZPOS, k.WZPOS, 1e-6, "WZPOS", k.name);
    cerca(f.WZNEG, k.WZNEG, 1e-6, "WZNEG", k.name);
    EXPECT_GT(f.WYPOS, 0) << k.name;
    EXPECT_LT(f.WYNEG, 0) << k.name;
    EXPECT_GT(f.WZPOS, 0) << k.name;
    EXPECT_LT(f.WZNEG, 0) << k.name;
    cerca(r.IX, k.IX, 1e-12, "IX = sum t^3 L / 3", k.name);
    EXPECT_NEAR(r.c.YCECO, k.YCECO, k.tol_c) << k.name;
    EXPECT_NEAR(r.c.ZCECO, k.ZCECO, k.tol_c) << k.name;
    EXPECT_NEAR(r.c.ISEC, k.ISEC, k.tol_w) << k.name;
  }
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(ThinWalled, SymmetricIHasItsShearCentreAtTheCentroid) {
  const Seccion s = casos_abiertos()[0].s;
  model::TrabajoPropio w(6, 5);
  model::PropFlexion f;
  model::PropCortante c;
  ASSERT_EQ(model::PROPIF(s.vista(), w.vista(), false, kRes, kErr, f), 0);
  ASSERT_EQ(model::PROPIC(s.vista(), f, w.vista(), false, kRes, kErr, c), 0);
  EXPECT_NEAR(f.BETA, 0.0, 1e-12);
  EXPECT_NEAR(c.YCEC, 0.0, 1e-9);
  EXPECT_NEAR(c.ZCEC, 0.0, 1e-9);
  // Normalised sectorial areas at the four flange tips: equal magnitude, alternating signs.
  const double w1 = w.vista().ASNP[0], w3 = w.vista().ASNP[2], w4 = w.vista().ASNP[3], w6 = w.vista().ASNP[5];
  EXPECT_NEAR(std::abs(w1), 75.0 * 145.0, 1e-6);
  for (double x : {w3, w4, w6}) EXPECT_NEAR(std::abs(x), std::abs(w1), 1e-6);
  EXPECT_LT(w1 * w3, 0);
  EXPECT_LT(w1 * w4, 0);
  EXPECT_GT(w1 * w6, 0);
  // The static moments close: what reaches the last point sums to zero.
  double sum = 0;
  for (int p = 0; p < 6; ++p) sum += w.vista().SOMN[static_cast<std::size_t>(p)];
  EXPECT_NEAR(sum, 0.0, 1e-3);
}

// ---- axis systems -----------------------------------------------------------------------

TEST_F(ThinWalled, CalculationAxesAndRotationOnlyMoveTheirOwnSystems) {
  const Seccion base = casos_abiertos()[2].s;  // the channel: symmetric about a horizontal axis
  const Todo r0 = calcula(base, true);

  // Calculation axes at (20, -10) turned by 30 degrees.
  Seccion cs = base;
  cs.yr = 20;
  cs.zr = -10;
  cs.phir = std::acos(-1.0) / 6;
  const Todo r1 = calcula(cs, true);
  ASSERT_EQ(r1.rc, 0);
  const double c = std::cos(cs.phir), s = std::sin(cs.phir);
  const auto& f0 = r0.f;
  const auto& f1 = r1.f;
  EXPECT_NEAR(f1.YGC, c * (f0.YGO - 20) + s * (f0.ZGO + 10), 1e-9);
  EXPECT_NEAR(f1.ZGC, c * (f0.ZGO + 10) - s * (f0.YGO - 20), 1e-9);
  // Mohr's rotation of the centroidal moments, and the parallel axes to Yc.
  EXPECT_NEAR(f1.IYG, f0.IYG * c * c + f0.IZG * s * s - f0.IYZG * 2 * s * c, 1e-6 * f0.IYG);
  EXPECT_NEAR(f1.IYZG, 0.5 * (f0.IYG - f0.IZG) * 2 * s * c + f0.IYZG * (c * c - s * s), 1e-6 * f0.IYG);
  EXPECT_NEAR(f1.IYC, f1.IYG + f1.A * f1.ZGC * f1.ZGC, 1e-6 * f1.IYC);
  EXPECT_DOUBLE_EQ(f1.IYO, f0.IYO);
  // The principal axes are the channel's own: BETA turns Yg back onto Yo.
  EXPECT_NEAR(f1.BETA, -cs.phir, 1e-9);
  EXPECT_NEAR(f1.IY, f0.IY, 1e-6 * f0.IY);
  EXPECT_NEAR(f1.IZ, f0.IZ, 1e-6 * f0.IY);
  EXPECT_NEAR(f1.WYPOS, f0.WYPOS, 1e-6 * f0.WYPOS);
  EXPECT_NEAR(r1.c.YCECO, r0.c.YCECO, 1e-6);
  EXPECT_NEAR(r1.c.YCECC, c * (r0.c.YCECO - 20) + s * (r0.c.ZCECO + 10), 1e-6);
  EXPECT_NEAR(r1.c.YCEC, r0.c.YCEC, 1e-6);

  // The same channel turned by 30 degrees in its reference axes.
  Seccion rot = base;
  for (auto& p : rot.pts) p = {c * p[0] - s * p[1], s * p[0] + c * p[1]};
  const Todo r2 = calcula(rot, true);
  EXPECT_NEAR(r2.f.BETA, cs.phir, 1e-9);
  EXPECT_NEAR(r2.f.IY, f0.IY, 1e-6 * f0.IY);
  EXPECT_NEAR(r2.f.IZ, f0.IZ, 1e-6 * f0.IY);
  EXPECT_NEAR(r2.c.YCEC, r0.c.YCEC, 1e-6);
  EXPECT_NEAR(r2.c.ISEC, r0.c.ISEC, 1e-6 * r0.c.ISEC);
}

// ---- closed sections -------------------------------------------------------------------

TEST_F(ThinWalled, ClosedSectionsTakeBredtsTorsionConstant) {
  const double pi = std::acos(-1.0);
  {  // Box 200 x 300, flanges 10, webs 6.
    const double b = 200, h = 300, tf = 10, tw = 6;
    const Seccion s = cadena({{0, 0}, {b, 0}, {b, h}, {0, h}}, {tf, tw, tf, tw}, true);
    const Todo r = calcula(s, false);
    ASSERT_EQ(r.rf, 0);
    const double IY = 2 * (b * tf * tf * tf / 12 + b * tf * h * h / 4) + 2 * tw * h * h * h / 12;
    const double IZ = 2 * tf * b * b * b / 12 + 2 * (h * tw * tw * tw / 12 + h * tw * b * b / 4);
    EXPECT_NEAR(r.f.A, 2 * b * tf + 2 * h * tw, 1e-9);
    EXPECT_NEAR(r.f.YGO, b / 2, 1e-9);
    EXPECT_NEAR(r.f.ZGO, h / 2, 1e-9);
    EXPECT_NEAR(r.f.IY, IY, 1e-6 * IY);
    EXPECT_NEAR(r.f.IZ, IZ, 1e-6 * IY);
    EXPECT_NEAR(r.f.WYPOS, IY / (h / 2 + tf / 2), 1e-6 * IY);
    EXPECT_NEAR(r.f.WZNEG, -IZ / (b / 2 + tw / 2), 1e-6 * IY);
    EXPECT_NEAR(r.IX, 4 * (b * h) * (b * h) / (2 * b / tf + 2 * h / tw), 1e-9 * r.IX);
  }
  {  // Two equal cells side by side: the middle web carries no flow.
    const double b = 100, h = 150, tf = 8, tw = 5;
    Seccion s;
    s.pts = {{0, 0}, {b, 0}, {2 * b, 0}, {2 * b, h}, {b, h}, {0, h}};
    s.inc = {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}, {2, 5}};
    s.t = {tf, tf, tw, tf, tf, tw, tw};
    const Todo r = calcula(s, false);
    const double Am = 2 * b * h;
    EXPECT_NEAR(r.IX, 4 * Am * Am / (4 * b / tf + 2 * h / tw), 1e-9 * r.IX);
  }
  {  // Box with an open lip: Bredt plus the lip's t^3 L / 3.
    const double b = 100, h = 100, t = 4;
    Seccion s = cadena({{0, 0}, {b, 0}, {b, h}, {0, h}}, {t, t, t, t}, true);
    s.pts.push_back({-30, h});
    s.inc.push_back({4, 5});
    s.t.push_back(3);
    const Todo r = calcula(s, false);
    EXPECT_NEAR(r.IX, 4 * (b * h) * (b * h) / (4 * b / t) + 27.0 * 30 / 3, 1e-9 * r.IX);
  }
  {  // Tube r = 100, t = 2 as a 360-sided polygon.
    const double R = 100, t = 2;
    const int n = 360;
    std::vector<std::array<double, 2>> pts;
    for (int k = 0; k < n; ++k) pts.push_back({R * std::cos(2 * pi * k / n), R * std::sin(2 * pi * k / n)});
    const Seccion s = cadena(pts, std::vector<double>(n, t), true);
    const Todo r = calcula(s, false);
    ASSERT_EQ(r.rf, 0);
    const double side = 2 * R * std::sin(pi / n), Am = 0.5 * n * R * R * std::sin(2 * pi / n);
    EXPECT_NEAR(r.IX, 4 * Am * Am * t / (n * side), 1e-9 * r.IX);  // Bredt of the polygon
    EXPECT_NEAR(r.IX, 2 * pi * R * R * R * t, 1e-4 * r.IX);         // and of the circle
    EXPECT_NEAR(r.f.A, 2 * pi * R * t, 1e-4 * r.f.A);
    EXPECT_NEAR(r.f.IY, pi * R * R * R * t, 1e-4 * r.f.IY);
    EXPECT_NEAR(r.f.IZ, pi * R * R * R * t, 1e-4 * r.f.IY);
    EXPECT_NEAR(r.f.WYPOS, pi * R * R * R * t / (R + t / 2), 1e-3 * r.f.WYPOS);
  }
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(ThinWalled, ShearCentreOfAClosedOrDisjointSectionIsRefused) {
  const Seccion box = cadena({{0, 0}, {100, 0}, {100, 50}, {0, 50}}, {2, 2, 2, 2}, true);
  Seccion disjoint_ = cadena({{0, 0}, {100, 0}, {0, 50}, {100, 50}}, {2, 2, 2});
  disjoint_.inc = {{1, 2}, {3, 4}};
  disjoint_.t = {2, 2};
  const Seccion& disjoint = disjoint_;
  for (const Seccion* s : {&box, &disjoint}) {
    core::STATUS = 0;
    const Todo r = calcula(*s, true);
    EXPECT_EQ(r.rf, 0);
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(core::STATUS, 1);
  }
  const std::string err = text(kErr);
  EXPECT_TRUE(has(err, "Secci\xF3n cerrada o con segmentos no unidos al nudo 1:")) << err;
  EXPECT_TRUE(has(err, "PROPIC")) << err;
}

// ---- refused sections ----------------------------------------------------------------------

TEST_F(ThinWalled, FlexureRefusesSectionsItCannotServe) {
  struct Mal {
    Seccion s;
    std::vector<std::string> lines;
  };
  const std::vector<Mal> cases = {
      {{{{1, 1}}, {{0, 0}, {1, 1}}, {1}}, {"** ERROR ** Incidencias cero o iguales"}},
      {{{{0, 2}}, {{0, 0}, {1, 1}}, {1}}, {"** ERROR ** Incidencias cero o iguales"}},
      {{{{1, 3}}, {{0, 0}, {1, 1}}, {1}}, {"** ERROR ** Incidencias cero o iguales"}},
      // On the Zo axis: all y zero though the area is not.
      {{{{1, 2}}, {{0, 0}, {0, 10}}, {1}}, {"** ERROR **   Todos las coordenadas y cero"}},
      // All horizontal on Yo; and no thickness at all (three reports before the stop).
      {{{{1, 2}}, {{0, 0}, {10, 0}}, {1}}, {"** ERROR **   Todos las coordenadas z cero"}},
      {{{{1, 2}}, {{0, 0}, {0, 0}}, {0}},
       {"** ERROR **   Todos los espesores son cero", "** ERROR **   Todos las coordenadas y cero",
        "** ERROR **   Todos las coordenadas z cero"}},
      {{{{1, 2}}, {{0, 0}, {1, 1}}, {1e-12}}, {"Error  **** Area nula *****"}},
  };
  for (const Mal& m : cases) {
    core::STATUS = 0;
    model::TrabajoPropio w(static_cast<int>(m.s.pts.size()), static_cast<int>(m.s.inc.size()));
    model::PropFlexion f;
    EXPECT_EQ(model::PROPIF(m.s.vista(), w.vista(), false, kRes, kErr, f), 1) << m.lines[0];
    EXPECT_EQ(core::STATUS, 1) << m.lines[0];
  }
  const std::string err = text(kErr);
  for (const Mal& m : cases)
    for (const auto& l : m.lines) EXPECT_TRUE(has(err, l)) << l;
  EXPECT_TRUE(has(err, "PROPIF nError")) << err;
}

TEST_F(ThinWalled, VerticalWallTakesTheRoundedQuarterTurn) {
  const Seccion s = cadena({{0, 0}, {0, 100}, {50, 100}}, {2, 2});
  model::TrabajoPropio w(3, 2);
  model::PropFlexion f;
  ASSERT_EQ(model::PROPIF(s.vista(), w.vista(), false, kRes, kErr, f), 0);
  EXPECT_EQ(w.vista().ALFE[0], 1.570796326795);
  EXPECT_EQ(w.vista().ALFE[1], 0.0);
  EXPECT_DOUBLE_EQ(w.vista().LONE[0], 100.0);
  EXPECT_DOUBLE_EQ(w.vista().AREE[1], 100.0);
}

TEST_F(ThinWalled, TranscoorGoesBothWaysAndRefusesOtherDirections) {
  double y = 3, z = 4, u = 0, v = 0;
  ASSERT_EQ(model::TRANSCOOR(y, z, 0.5, 1, 2, u, v, "I"), 0);
  double y2 = 0, z2 = 0;
  ASSERT_EQ(model::TRANSCOOR(y2, z2, 0.5, 1, 2, u, v, "D"), 0);
  EXPECT_NEAR(y2, 3, 1e-12);
  EXPECT_NEAR(z2, 4, 1e-12);
  EXPECT_NEAR(u * u + v * v, 8.0, 1e-12);
  double a = 7, b = 8, c = 9, d = 10;
  EXPECT_EQ(model::TRANSCOOR(a, b, 0.5, 0, 0, c, d, "X"), 1);
  EXPECT_EQ(a, 7);
  EXPECT_EQ(c, 9);
  const std::string err = text(kErr);
  EXPECT_TRUE(has(err, "** ERROR ** Transformaci\xF3n de coordenadas.")) << err;
  EXPECT_TRUE(has(err, "Direcci\xF3n de transformaci\xF3n incorrecta."));
}

}  // namespace
