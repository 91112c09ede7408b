// Element forces: the signs and energy of pinned bars, the end forces of
// frames against hand results, the loaded-bar lists, mixed models read from
// IERI, and the checks of shapes, records and the owner prefix.
#include "analysis/element_forces.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/force_components.hpp"
#include "analysis/nodal_forces.hpp"
#include "analysis/plane_stresses.hpp"
#include "input/problem_control.hpp"
#include "recovery_fixture.hpp"

namespace {

using recovery_test::Array;
using recovery_test::Recovery;

constexpr double kFloat = 1.1754943508222875e-38;  // smallest normal single-precision number

void expect_near(const std::vector<double>& got, const std::vector<double>& want, double tol = 1e-9) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tol * (1.0 + std::abs(want[i]))) << i;
}

// The twelve end forces of element e.
std::vector<double> end_forces(const Array& es, int e) {
  std::vector<double> f;
  for (int i = 1; i <= 12; ++i) f.push_back(es(i, 1, e));
  return f;
}

using ElementForces = Recovery;

TEST_F(ElementForces, PinnedBarInTensionStoresMinusNThenN) {
  // One bar along X, EA = 50, L = 3, pulled by 6 at its free end; a second
  // case without load.
  nodes({{0, 0, 0}, {3, 0, 0}});
  restraints({{1, {1, 1, 1, 1, 1, 1}}, {2, {0, 1, 1, 1, 1, 1}}});
  const std::vector<Group> g{{1, 2, {{1, 2}}}};
  groups(g);
  lengths(g);
  materials({{100, 40, 0.3, 0}});
  properties({{0.5, 0, 0, 0, 0, 0}});
  load_cases(2);
  point_loads(1, {{2, {6, 0, 0, 0, 0, 0}}});
  analyse();
  const Array es = array("ES01");
  ASSERT_EQ(es.nf, 2);
  ASSERT_EQ(es.nc, 2);
  ASSERT_EQ(es.np, 1);
  EXPECT_NEAR(es(1, 1, 1), -6.0, 1e-12);
  EXPECT_NEAR(es(1, 2, 1), 6.0, 1e-12);
  EXPECT_EQ(es(2, 1, 1), static_cast<double>(static_cast<float>(0.72)));  // (N/A)^2 / 2E in single precision
  EXPECT_EQ(es(2, 2, 1), 0.0);
  // No force: the density is the smallest normal float, never zero.
  const Array es2 = array("ES02");
  EXPECT_EQ(es2(1, 1, 1), 0.0);
  EXPECT_EQ(es2(2, 1, 1), kFloat);
  EXPECT_EQ(analysis::ESTADO_RESULTADOS.HayEsfuerzos, 1);
  EXPECT_NE(std::find(status_.begin(), status_.end(), "Esfuerzos en los elementos ..."), status_.end());

  // A zero area or modulus is floored at 1.0E-12 in the density.
  for (int column : {1, 0}) {
    SCOPED_TRACE(column);
    materials({{column == 0 ? 0.0 : 100.0, 40, 0.3, 0}});
    properties({{column == 1 ? 0.0 : 0.5, 0, 0, 0, 0, 0}});
    run({8});
    const double A = column == 1 ? 1e-12 : 0.5, E = column == 0 ? 1e-12 : 100.0;
    const double w = (6.0 / A) * (6.0 / A) * 0.5 / E;
    const Array again = array("ES01");
    EXPECT_NEAR(again(1, 1, 1), -6.0, 1e-12);
    EXPECT_EQ(again(2, 1, 1), static_cast<double>(static_cast<float>(w)));
    EXPECT_TRUE(std::isfinite(again(2, 1, 1)));
  }
}

TEST_F(ElementForces, TriangleTrussForcesInCoreAndFromIERI) {
  for (bool two_groups : {false, true}) {
    SCOPED_TRACE(two_groups);
    triangle_truss(two_groups);
    point_loads(1, {{3, {0, -8, 0, 0, 0, 0}}});
    analyse();
    EXPECT_EQ(analysis::recuperacion_en_archivo(), two_groups);
    const Array es = array("ES01");
    expect_near({es(1, 1, 1), es(1, 2, 1), es(1, 1, 2), es(1, 2, 2), es(1, 1, 3), es(1, 2, 3)},
                {-3, 3, 5, -5, 5, -5});
  }
}

// Frames of bars along X (beam()): local axes are the global ones.
using FrameForces = Recovery;

TEST_F(FrameForces, CantileverWithATipLoad) {
  beam(1, {{1, kFixed}});
  point_loads(1, {{2, {0, -10, 0, 0, 0, 0}}});
  // An ES01 of another shape, left by an earlier model, is made anew.
  put_doubles("ES01", 2, 2, std::vector<double>(4, 7.0));
  analyse();
  const Array es = array("ES01");
  ASSERT_EQ(es.nf, 12);
  ASSERT_EQ(es.nc, 2);
  ASSERT_EQ(es.np, 1);
  expect_near(end_forces(es, 1), {0, 10, 0, 0, 0, 20, 0, -10, 0, 0, 0, 0});
}

TEST_F(FrameForces, FixedFixedBeamUnderAUniformLoad) {
  // Span 4 in two bars under q = 3 downwards: the fixed-end forces of the
  // load vectors complete the end forces: qS/2, qS²/12 at the supports, the
  // sagging moment qS²/24 and no shear at mid-span.
  beam(2, {{1, kFixed}, {3, kFixed}});
  std::array<double, 12> q{};
  q[1] = -3.0;  // qy over the whole bar (a = b = 0)
  bar_loads(1, {{1, 2, q}, {2, 2, q}});
  analyse();
  const Array es = array("ES01");
  expect_near(end_forces(es, 1), {0, 6, 0, 0, 0, 4, 0, 0, 0, 0, 0, 2});
  expect_near(end_forces(es, 2), {0, 0, 0, 0, 0, -2, 0, 6, 0, 0, 0, -4});
}

TEST_F(FrameForces, ReleasedEndCarriesNoMoment) {
  // Bar 2 hinged about z at its first end (node 2); both bars take half of
  // the load at node 2 (each 3EI/L^3), bar 1 takes the whole moment.
  beam(2, {{1, kFixed}, {3, kFixed}});
  releases(1, {{0, 0}, {1, 0}});
  point_loads(1, {{2, {0, -10, 0, 0, 0, 0}}});
  analyse();
  const Array es = array("ES01");
  expect_near(end_forces(es, 1), {0, 5, 0, 0, 0, 10, 0, -5, 0, 0, 0, 0});
  expect_near(end_forces(es, 2), {0, -5, 0, 0, 0, 0, 0, 5, 0, 0, 0, -10});
}

TEST_F(ElementForces, LoadedBarListsAndTheirOrder) {
  triangle_truss();
  point_loads(1, {{3, {0, -8, 0, 0, 0, 0}}});
  analyse();
  // Fixed-end axial forces of bar 2: N is reduced by the end-1 term
  // (scaled by the increment in the nonlinear analysis).
  put_ints("NA01", 1, 1, {2});
  put_doubles("FA01", 2, 1, {5, -5});
  run({8});
  EXPECT_NEAR(array("ES01")(1, 1, 2), 5.0 + 5.0, 1e-9);
  EXPECT_NEAR(array("ES01")(1, 1, 3), 5.0, 1e-9);
  input::ParamsAnalisis.TIPAN = "NOLI";
  analysis::ESTADO_ANALISIS.DeltaLambda = 0.5;
  int ok = 1;
  analysis::meste("ESFU", ok, 1);
  EXPECT_EQ(ok, 1);
  EXPECT_NEAR(array("ES01")(1, 1, 2), 5.0 + 2.5, 1e-9);
  input::ParamsAnalisis.TIPAN = "LINE";

  struct Case {
    std::vector<std::int32_t> list;
    int reported;  // the element named; 0: the list is missing
  };
  for (const Case& c : {Case{{2, 1}, 1}, Case{{2, 2}, 2}, Case{{}, 0}}) {
    SCOPED_TRACE(c.reported);
    core::STATUS = 0;
    if (c.list.empty()) {
      under_ulvo([] { core::BORRA("NA01"); });
    } else {
      put_ints("NA01", static_cast<int>(c.list.size()), 1, c.list);
      put_doubles("FA01", 2, static_cast<int>(c.list.size()), std::vector<double>(2 * c.list.size(), 1.0));
    }
    run({8});
    EXPECT_EQ(core::STATUS, 0);
    EXPECT_EQ(analysis::ESTADO_RESULTADOS.HayEsfuerzos, 0);
    const std::vector<std::string> e = err();
    ASSERT_GE(e.size(), 3u);
    if (c.reported == 0) {
      EXPECT_EQ(e[e.size() - 3], " ** ERROR ** En Esfuerzos en elementos");
      EXPECT_EQ(e[e.size() - 2], "    Falta informacion de barras articuladas cargadas");
      EXPECT_EQ(e.back(), "    Para el estado          1");
    } else {
      EXPECT_EQ(e[e.size() - 2], "    La informacion de cargas equivalentes esta desordenada");
      EXPECT_EQ(e.back(), "    Para el elemento           " + std::to_string(c.reported));
    }
  }
}

TEST_F(ElementForces, MixedModelReadsPastThePlaneRecords) {
  // A plane element (group 1) and a bar (group 2) pulled by 4 at node 5:
  // two groups, so the matrices are read back from IERI.
  nodes({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}});
  restraints({{1, {1, 1, 1, 1, 1, 1}}, {4, {1, 1, 1, 1, 1, 1}}, {2, {0, 0, 1, 1, 1, 1}},
              {3, {0, 0, 1, 1, 1, 1}}, {5, {0, 1, 1, 1, 1, 1}}});
  groups({{3, 4, {{1, 2, 3, 4}}, 1}, {1, 2, {{2, 5}}}});
  long_values({1.0, 1.0});
  materials({{1000, 400, 0.25, 0}});
  properties({{0.5, 0, 0, 0, 0, 0}});
  load_cases(1);
  point_loads(1, {{5, {4, 0, 0, 0, 0, 0}}});
  // An ES01 of the right shape is reused as it is: the plane element's
  // slice keeps what it held.
  put_doubles3("ES01", 2, 2, 2, std::vector<double>(8, 9.0));
  analyse();
  EXPECT_TRUE(analysis::recuperacion_en_archivo());
  const Array es = array("ES01");
  ASSERT_EQ(es.np, 2);
  expect_near({es(1, 1, 1), es(2, 1, 1), es(1, 1, 2), es(1, 2, 2), es(2, 2, 2)}, {9, 9, -4, 4, 0});
  // Force mode names the plane group it has nothing for.
  EXPECT_TRUE(err_has("    No hay Esfuerzos para elementos EPTP"));
  EXPECT_TRUE(err_has("    Para el grupo           1"));
  // Stress mode: TEnn for the plane group, and a bar-only node keeps zero nodal stresses.
  const Array te = array("TE01"), tn = array("TN01");
  EXPECT_EQ(te.nf, 10);
  EXPECT_EQ(te.nc, 9);
  EXPECT_EQ(te.np, 2);
  ASSERT_EQ(tn.nc, 5);
  EXPECT_NE(tn(1, 1), 0.0);
  for (int c = 1; c <= 10; ++c) EXPECT_EQ(tn(c, 5), 0.0) << c;
  for (int c = 1; c <= 10; ++c) EXPECT_EQ(te(c, 1, 2), 0.0) << c;  // nothing written for the bar
}

TEST_F(ElementForces, StressModeOfABarModelTouchesNothing) {
  triangle_truss();
  point_loads(1, {{3, {0, -8, 0, 0, 0, 0}}});
  analyse();
  EXPECT_FALSE(exists("TE01"));
  EXPECT_FALSE(exists("TN01"));
  EXPECT_EQ(analysis::ESTADO_RESULTADOS.HayTensiones, 1);
}

TEST_F(ElementForces, EquationNumberOutOfRangeInARecordFails) {
  triangle_truss();
  point_loads(1, {{3, {0, -8, 0, 0, 0, 0}}});
  analyse();
  ASSERT_FALSE(analysis::recuperacion_en_archivo());
  std::vector<std::int32_t> ml = ints("ML");
  const Array shape = array("ML");
  ml[4] = core::TAMMODELO.NumEcuaciones + 5;
  put_ints("ML", shape.nf, shape.nc, ml);
  for (int s : {8, 10}) {
    SCOPED_TRACE(s);
    run({s});
    EXPECT_EQ(core::STATUS, 0);
    EXPECT_EQ(err().back(), "    Falta informacion de matrices de los elementos");
  }
  EXPECT_EQ(analysis::ESTADO_RESULTADOS.HayEsfuerzos, 0);
  EXPECT_EQ(analysis::ESTADO_RESULTADOS.HayFuerzasNudos, 0);
}

TEST_F(ElementForces, EveryStepRestoresTheCallersPrefixOnFailure) {
  // An empty pool: every step fails at its first check.
  core::TAMMODELO.HayEPTP = 1;
  core::TAMMODELO.NumEstadosSimples = 1;
  struct Step {
    const char* name;
    void (*call)(int&);
  };
  for (const Step& s : {Step{"ESFU", [](int& ok) { analysis::meste("ESFU", ok, 1); }},
                        Step{"TENS", [](int& ok) { analysis::meste("TENS", ok, 1); }},
                        Step{"XXXX", [](int& ok) { analysis::meste("XXXX", ok, 1); }},
                        Step{"MTENU", [](int& ok) { analysis::MTENU(ok, 1); }},
                        Step{"MFUNU", [](int& ok) { analysis::MFUNU(ok, 1); }},
                        Step{"MCONU", [](int& ok) { analysis::MCONU(ok, 1); }}}) {
    SCOPED_TRACE(s.name);
    core::STATUS = 0;
    int ok = 1;
    s.call(ok);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(prefix(), "Vortane ");
  }
  const std::vector<std::string> e = err();
  EXPECT_TRUE(err_has("   Modo XXXX no valido"));
  EXPECT_TRUE(err_has(" ** ERROR ** En tensiones en nudos"));
}

}  // namespace
