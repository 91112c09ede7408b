// Plane-element stresses and nodal stresses: a constant stress field at
// every point, the point order, the rotation to global axes, the principal
// direction, and the smoothing over nodes, groups, materials and the
// iso-line rules.
#include "analysis/plane_stresses.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/plane_element.hpp"
#include "recovery_fixture.hpp"

namespace {

using recovery_test::Array;
using recovery_test::Recovery;

constexpr double kE = 1000.0, kNu = 0.25, kT = 0.5;

// The ten components of a point in a uniform plane-stress state (sX, sY,
// tXY) of an element of area A and thickness t.
std::vector<double> expected_point(double sX, double sY, double tXY, double A = 1.0, double t = kT) {
  const double c = 0.5 * (sX + sY), R = std::sqrt(tXY * tXY + 0.25 * (sX - sY) * (sX - sY));
  const double s1 = c + R, s2 = c - R;
  const double angle = std::abs(sX - sY) < 1e-12 && tXY == 0.0 ? 45.0 : -0.5 * std::atan2(2 * tXY, sX - sY) * 57.2957795;
  // (compared modulo 180 degrees)
  const double vm = std::sqrt(0.5 * ((s1 - s2) * (s1 - s2) + s2 * s2 + s1 * s1));
  return {sX, sY, tXY, s1, s2, 0.0, R, angle, vm, (s1 * s1 + s2 * s2) / (2 * kE) * A * t / 4};
}

std::vector<double> point(const Array& a, int p, int e) {
  std::vector<double> v;
  for (int c = 1; c <= 10; ++c) v.push_back(a(c, p, e));
  return v;
}

// The ten components of a point; the angle is a direction, equal modulo 180 degrees.
void expect_near(const std::vector<double>& got, const std::vector<double>& want, double tol = 1e-9) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    double d = got[i] - want[i];
    if (i == 7) d -= 180.0 * std::round(d / 180.0);
    EXPECT_NEAR(d, 0.0, tol * (1.0 + std::abs(want[i]))) << i;
  }
}

class PlaneStresses : public Recovery {
 protected:
  // The unit square 1 (0,0), 2 (1,0), 3 (1,1), 4 (0,1) in plane stress,
  // held at node 1 (X, Y) and node 2 (Y).
  void square(std::vector<int> element = {1, 2, 3, 4}, double area = 1.0) {
    nodes({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    restraints({{1, {1, 1, 1, 1, 1, 1}}, {2, {0, 1, 1, 1, 1, 1}}, {3, {0, 0, 1, 1, 1, 1}}, {4, {0, 0, 1, 1, 1, 1}}});
    groups({{3, 4, {element}, 1}});
    long_values({area});
    materials({{kE, 400, kNu, 0}});
    properties({{kT, 0, 0, 0, 0, 0}});
  }
  // The edge loads of a uniform state on the unit square, shared half and half by the corners.
  std::vector<std::pair<int, std::array<double, 6>>> uniform(double sX, double sY, double tXY) {
    const double h = 0.5 * kT;
    return {{1, {-(sX + tXY) * h, -(tXY + sY) * h, 0, 0, 0, 0}},
            {2, {(sX - tXY) * h, (tXY - sY) * h, 0, 0, 0, 0}},
            {3, {(sX + tXY) * h, (tXY + sY) * h, 0, 0, 0, 0}},
            {4, {(-sX + tXY) * h, (-tXY + sY) * h, 0, 0, 0, 0}}};
  }
};

TEST_F(PlaneStresses, ConstantStressFieldAtEveryPointAndNode) {
  square();
  load_cases(2);
  point_loads(1, uniform(3, -1, 2));
  point_loads(2, uniform(-1, 3, 0));  // sY > sX: sigma 1 lies along Y
  analyse();
  EXPECT_EQ(analysis::ESTADO_RESULTADOS.HayTensiones, 1);
  for (int s : {1, 2}) {
    SCOPED_TRACE(s);
    const Array te = array(family("TE", s)), tn = array(family("TN", s));
    ASSERT_EQ(te.nf, 10);
    ASSERT_EQ(te.nc, 9);
    ASSERT_EQ(tn.nc, 4);
    const std::vector<double> want = s == 1 ? expected_point(3, -1, 2) : expected_point(-1, 3, 0);
    for (int p = 1; p <= 9; ++p) {
      SCOPED_TRACE(p);
      expect_near(point(te, p, 1), want);
    }
    // One element: every node takes its values, the energy its quarter volume.
    for (int n = 1; n <= 4; ++n) {
      SCOPED_TRACE(n);
      expect_near(point(tn, n, 1), want);
    }
  }
  EXPECT_NEAR(array("TE01")(8, 1, 1), -22.5, 1e-7);
  EXPECT_NEAR(std::abs(array("TE02")(8, 1, 1)), 90.0, 1e-7);  // the direction of sigma 1 = 3, not of sigma 2
}

TEST_F(PlaneStresses, PointsInTheirOrderAndTurnedToGlobalAxes) {
  // A single load at node 3 gives stresses that differ from point to point:
  // point 1 is the centre, 2..5 the Gauss points, 6..9 the nodes.
  square();
  load_cases(2);
  point_loads(1, {{3, {0.3, -1, 0, 0, 0, 0}}});
  point_loads(2, uniform(3, -1, 2));
  analyse();
  ASSERT_FALSE(analysis::recuperacion_en_archivo());
  const std::vector<double> D = doubles("DE01"), dbst = doubles("DBST"), dbne = doubles("DBNE");
  const std::vector<std::int32_t> ml = ints("ML");
  ASSERT_EQ(ml.size(), 12u);
  const auto stress = [&](const std::vector<double>& db, int p, int i) {
    double s = 0;
    for (std::size_t j = 0; j < 12; ++j)
      if (ml[j] > 0) s += db[static_cast<std::size_t>(p) * 36 + 3 * j + static_cast<std::size_t>(i)] * D[static_cast<std::size_t>(ml[j] - 1)];
    return s;
  };
  const Array te = array("TE01");
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(te(i + 1, 1, 1), stress(dbne, 4, i), 1e-12);
    for (int q = 0; q < 4; ++q) EXPECT_NEAR(te(i + 1, q + 2, 1), stress(dbst, q, i), 1e-12);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(te(i + 1, k + 6, 1), stress(dbne, k, i), 1e-12);
  }
  EXPECT_NE(te(1, 6, 1), te(1, 8, 1));

  // An element whose axes are turned by 90 degrees (c = 0, s = 1): sigma X
  // = sy, sigma Y = sx, tau XY = -txy of its own axes.
  std::vector<double> st = doubles("ST");
  st[0] = 0.0, st[3] = 1.0;
  put_doubles("ST", 3, 3, st);
  run({9});
  ASSERT_EQ(core::STATUS, 0);
  expect_near(point(array("TE02"), 1, 1), expected_point(-1, 3, -2));
}

TEST_F(PlaneStresses, PrincipalValuesAndAngle) {
  struct Case {
    double sX, sY, tXY;
    double s1, s2, angle;
  };
  const double r2 = std::sqrt(2.0);
  for (const Case& c : {Case{10, 0, 0, 10, 0, 0},            // sigma 1 along X
                        Case{0, 10, 0, 10, 0, 90},           // along Y: atan alone would say 0
                        Case{0, 0, 10, 10, -10, -45},        // pure shear: 45 degrees the other way
                        Case{0, 0, -10, 10, -10, 45},
                        Case{5, 5, 0, 5, 5, 45},             // isotropic: no direction
                        Case{-2, 2, 2, 2 * r2, -2 * r2, -67.5},  // sigma 1 at 67.5 degrees anticlockwise
                        Case{2, -2, 2, 2 * r2, -2 * r2, -22.5}}) {
    SCOPED_TRACE(c.sX * 100 + c.sY * 10 + c.tXY);
    const analysis::Principales p = analysis::tensiones_principales(c.sX, c.sY, c.tXY);
    EXPECT_NEAR(p.s1, c.s1, 1e-12);
    EXPECT_NEAR(p.s2, c.s2, 1e-12);
    EXPECT_NEAR(p.R, 0.5 * (c.s1 - c.s2), 1e-12);
    EXPECT_NEAR(p.angulo, c.angle, 1e-6);
  }
  // Plane strain: sigma 3 = nu (sigma 1 + sigma 2) enters von Mises.
  std::array<double, 10> v{10, 0, 0};
  analysis::completa_punto(v, 0.3 * 10, 0.5);
  EXPECT_EQ(v[5], 3.0);
  EXPECT_NEAR(v[8], std::sqrt(0.5 * (100 + 9 + 49)), 1e-12);
  EXPECT_NEAR(v[9], (100 + 9) * 0.5, 1e-12);
}

TEST_F(PlaneStresses, CollapsedNodeCountsOnce) {
  // The quadrilateral 1, 2, 3, 3: a triangle of area 1/2.
  square({1, 2, 3, 3}, 0.5);
  restraints({{1, {1, 1, 1, 1, 1, 1}}, {2, {0, 1, 1, 1, 1, 1}}, {3, {0, 0, 1, 1, 1, 1}}, {4, {1, 1, 1, 1, 1, 1}}});
  load_cases(1);
  point_loads(1, {{3, {0.5, -1, 0, 0, 0, 0}}});
  analyse();
  const Array te = array("TE01"), tn = array("TN01");
  for (int c : {1, 2, 3}) EXPECT_EQ(tn(c, 3), te(c, 8, 1)) << c;  // local node 3, not the mean with node 4
  const double s1 = tn(4, 3), s2 = tn(5, 3);
  EXPECT_NEAR(tn(10, 3), (s1 * s1 + s2 * s2) / (2 * kE) * 0.5 * kT / 4, 1e-12 * (1 + std::abs(tn(10, 3))));
  for (int c = 1; c <= 10; ++c) EXPECT_EQ(tn(c, 4), 0.0) << c;  // node 4 belongs to no element
}

// Two elements side by side, 1 (nodes 1 2 3 4) and 2 (nodes 2 5 6 3), in
// two groups: plane stress with material 1, plane strain with material 2.
class TwoPlaneGroups : public PlaneStresses {
 protected:
  void build() {
    nodes({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}});
    std::vector<std::pair<int, std::array<int, 6>>> r{{1, {1, 1, 1, 1, 1, 1}}, {4, {1, 0, 1, 1, 1, 1}}};
    for (int n : {2, 3, 5, 6}) r.push_back({n, {0, 0, 1, 1, 1, 1}});
    restraints(r);
    groups({{3, 4, {{1, 2, 3, 4}}, 1}, {3, 4, {{2, 5, 6, 3}}, 2}});
    column(2, 5, {2});
    long_values({1.0, 1.0});
    materials({{kE, 400, kNu, 0}, {2 * kE, 800, 0.3, 0}});
    properties({{kT, 0, 0, 0, 0, 0}});
    load_cases(1);
    point_loads(1, {{5, {1, 0.2, 0, 0, 0, 0}}, {6, {1, 0, 0, 0, 0, 0}}});
  }
};

TEST_F(TwoPlaneGroups, NodalAveragesOverGroupsWithEachElementsMaterial) {
  build();
  analyse();
  EXPECT_TRUE(analysis::recuperacion_en_archivo());
  const Array te = array("TE01"), tn = array("TN01");
  // Node 2: local node 2 of element 1 (point 7) and 1 of element 2 (point 6).
  for (int c : {1, 2, 3, 6}) EXPECT_NEAR(tn(c, 2), 0.5 * (te(c, 7, 1) + te(c, 6, 2)), 1e-12) << c;
  const auto squares = [&](int n) { return tn(4, n) * tn(4, n) + tn(5, n) * tn(5, n) + tn(6, n) * tn(6, n); };
  const double V = 1.0 * kT / 4;
  EXPECT_NEAR(tn(10, 2), squares(2) * (V / (2 * kE) + V / (4 * kE)), 1e-12);
  // Node 1 (plane stress only) has no sigma 3 although the last group is
  // plane strain; node 5 (material 2 only) takes material 2's modulus.
  EXPECT_EQ(tn(6, 1), 0.0);
  EXPECT_NE(te(6, 6, 2), 0.0);
  EXPECT_NEAR(tn(6, 5), te(6, 7, 2), 1e-12);
  EXPECT_NEAR(tn(6, 5), 0.3 * (te(1, 7, 2) + te(2, 7, 2)), 1e-12);
  EXPECT_NEAR(tn(10, 5), squares(5) * V / (4 * kE), 1e-12);
  // The derived components follow from the averaged ones.
  const analysis::Principales p = analysis::tensiones_principales(tn(1, 2), tn(2, 2), tn(3, 2));
  EXPECT_NEAR(tn(4, 2), p.s1, 1e-12);
  EXPECT_NEAR(tn(8, 2), p.angulo, 1e-9);
}

TEST_F(TwoPlaneGroups, IsoLineRulesWeighTheNodalValues) {
  build();
  analysis::EstadoIsolineas& iso = analysis::ISOLINEAS;
  iso.EnCurso = 1;
  iso.NumFactores = 2;
  iso.F = {2.0, 1e-9, 2.0, 1e-9, 2.0, 1e-9, 2.0, 1e-9};  // element 1: 2 at every node, element 2: 1e-9
  iso.PROMREF = "MPS ";
  analyse();
  const Array te = array("TE01"), tn = array("TN01");
  // "MPS": element 2 falls below the floor; node 2 is element 1's value.
  EXPECT_NEAR(tn(1, 2), te(1, 7, 1), 1e-12);
  for (int c = 1; c <= 10; ++c) EXPECT_EQ(tn(c, 5), 0.0) << c;  // no weight: left at zero
  iso.PROMREF = "MVP";
  run({9});
  const Array te2 = array("TE01"), tn2 = array("TN01");
  EXPECT_NEAR(tn2(1, 2), 0.5 * (2.0 * te2(1, 7, 1) + 1e-9 * te2(1, 6, 2)), 1e-12);
  iso = {};
}

TEST(AveragingRules, FactorAndWeight) {
  struct Case {
    const char* rule;
    double F;
    double f, w;
  };
  const double floor = 1e-6;
  for (const Case& c : {Case{"M", 3, 1, 1}, Case{"MS", 3, 1, 1}, Case{"MS", 1e-7, 0, 0}, Case{"MP", 3, 3, 3},
                        Case{"MP", 1e-7, 1e-7, 1e-7}, Case{"MPS  ", 3, 3, 3}, Case{"MPS", 1e-7, 0, 0},
                        Case{"MVP", 3, 3, 1}, Case{"MVPS", 3, 3, 1}, Case{"MVPS", 1e-7, 0, 0}, Case{"mp", 3, 0, 0},
                        Case{" MP", 3, 0, 0}}) {
    SCOPED_TRACE(std::string(c.rule) + " " + std::to_string(c.F));
    double f = -1, w = -1;
    analysis::factores_promedio(c.rule, c.F, floor, f, w);
    EXPECT_EQ(f, c.f);
    EXPECT_EQ(w, c.w);
  }
}

TEST_F(PlaneStresses, PoissonAndMaterialChecksFail) {
  square();
  load_cases(1);
  point_loads(1, uniform(1, 0, 0));
  analyse();
  struct Case {
    int material;
    double nu;
    const char* line;
  };
  for (const Case& c : {Case{3, kNu, "    Hay un numero de grupo de material fuera de rango (          3)"},
                        Case{1, 0.0, "    Hay un modulo de Poisson no positivo (  0.0000000E+00)"}}) {
    SCOPED_TRACE(c.line);
    materials({{kE, 400, c.nu, 0}});
    column(1, 5, {c.material});
    run({9});
    EXPECT_EQ(analysis::ESTADO_RESULTADOS.HayTensiones, 0);
    const std::vector<std::string> e = err();
    ASSERT_GE(e.size(), 2u);
    EXPECT_EQ(e[e.size() - 2], c.line);
    EXPECT_EQ(e.back(), "    para el elemento          1");
  }
}

TEST_F(PlaneStresses, NodeNumberOutOfRangeFailsTheSmoothing) {
  square();
  load_cases(1);
  point_loads(1, uniform(1, 0, 0));
  analyse();
  column(1, 3, {9});  // an element node with no node
  int ok = 1;
  analysis::MTENU(ok, 1);
  EXPECT_EQ(ok, 0);
  const std::vector<std::string> e = err();
  ASSERT_GE(e.size(), 3u);
  EXPECT_EQ(e[e.size() - 3], " ** ERROR ** En tensiones en nudos");
  EXPECT_EQ(e[e.size() - 2], "    Nudo fuera de rango (          9)");
  EXPECT_EQ(prefix(), "Vortane ");
}

}  // namespace
