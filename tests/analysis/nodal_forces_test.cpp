// Nodal forces and reactions: applied loads at free equations, reactions
// balancing the loads (point loads at restrained degrees of freedom and
// self weight included), frames with fixed-end forces, plane elements, and
// point loads on nodes out of range.
#include "analysis/nodal_forces.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "core/format.hpp"

#include "recovery_fixture.hpp"

namespace {

using recovery_test::Array;
using recovery_test::Recovery;

class NodalForces : public Recovery {
 protected:
  // FU and RE of state s with the checks every state must pass: their
  // sizes and RE(r) = FU(NEQ + r).
  void read(int s) {
    FU = doubles(family("FU", s));
    RE = doubles(family("RE", s));
    NEQ = core::TAMMODELO.NumEcuaciones;
    NR = core::TAMMODELO.NumGdlRestringidos;
    ASSERT_EQ(FU.size(), static_cast<std::size_t>(NEQ + NR));
    ASSERT_EQ(RE.size(), static_cast<std::size_t>(NR));
    for (int r = 1; r <= NR; ++r) EXPECT_EQ(RE[static_cast<std::size_t>(r - 1)], FU[static_cast<std::size_t>(NEQ + r - 1)]) << r;
  }
  // The nodal force (free) or reaction (restrained) of dof d of node n.
  double at(int n, int d) {
    const int q = eq(n, d);
    return q > 0 ? FU[static_cast<std::size_t>(q - 1)] : RE[static_cast<std::size_t>(-q - 1)];
  }
  std::vector<double> node(int n) {
    std::vector<double> v;
    for (int d = 1; d <= 6; ++d) v.push_back(at(n, d));
    return v;
  }
  static void expect_near(const std::vector<double>& got, const std::vector<double>& want, double tol = 1e-9) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tol * (1.0 + std::abs(want[i]))) << i;
  }
  std::vector<double> FU, RE;
  int NEQ = 0, NR = 0;
};

TEST_F(NodalForces, TrussLoadsAndReactionsInCoreAndFromIERI) {
  for (bool two_groups : {false, true}) {
    SCOPED_TRACE(two_groups);
    triangle_truss(two_groups, 2);
    // State 1: -8 at node 3 and -7 straight onto node 2's support; state 2:
    // the self weight (Rho = 2, A = 0.5: bars of weight 6, 5 and 5).
    point_loads(1, {{3, {0, -8, 0, 0, 0, 0}}, {2, {0, -7, 0, 0, 0, 0}}});
    gravity(2, {0, -1, 0});
    analyse();
    ASSERT_EQ(analysis::ESTADO_RESULTADOS.HayFuerzasNudos, 1);
    read(1);
    expect_near(node(3), {0, -8, 0, 0, 0, 0});  // free X, Y: the loads; the rest reactions of nothing
    expect_near({at(2, 1)}, {0});
    // Reactions: the element end forces less the load applied at the support.
    expect_near(node(1), {0, 4, 0, 0, 0, 0});
    expect_near(node(2), {0, 4 + 7, 0, 0, 0, 0});
    EXPECT_NEAR(std::accumulate(RE.begin(), RE.end(), 0.0), 15.0, 1e-9);
    read(2);
    expect_near({at(3, 1), at(3, 2), at(2, 1)}, {0, -5, 0});  // the weight at the free equations
    expect_near({at(1, 2), at(2, 2), at(1, 1)}, {8, 8, 0});    // half the weight 16 on each support
  }
}

// Bars along X of length 2 (beam()).
using FrameNodalForces = NodalForces;

TEST_F(FrameNodalForces, CantileverTipLoad) {
  beam(1, {{1, kFixed}});
  point_loads(1, {{2, {1, -10, 0, 0, 0, 3}}});
  analyse();
  read(1);
  expect_near(node(2), {1, -10, 0, 0, 0, 3});
  expect_near(node(1), {-1, 10, 0, 0, 0, 20 - 3});
}

TEST_F(FrameNodalForces, FixedEndForcesOfABarLoadReachTheSupportsOnly) {
  // q = 3 downwards over the span 4 (two bars): no nodal load at node 2,
  // reactions qS/2 and the fixed-end moments qS²/12.
  beam(2, {{1, kFixed}, {3, kFixed}});
  std::array<double, 12> q{};
  q[1] = -3.0;
  bar_loads(1, {{1, 2, q}, {2, 2, q}});
  analyse();
  read(1);
  expect_near(node(2), {0, 0, 0, 0, 0, 0});
  expect_near(node(1), {0, 6, 0, 0, 0, 4});
  expect_near(node(3), {0, 6, 0, 0, 0, -4});
}

TEST_F(NodalForces, PlaneElementUnderSelfEquilibratedLoads) {
  // The unit square in plane stress (t = 0.5) under the edge loads of a
  // uniform stress (3, -1, 2), held at node 1 (X, Y) and node 2 (Y): K·u
  // gives the loads at the free equations; the supports carry nothing, the
  // loads written on them being taken off.
  nodes({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  restraints({{1, {1, 1, 1, 1, 1, 1}}, {2, {0, 1, 1, 1, 1, 1}}, {3, {0, 0, 1, 1, 1, 1}}, {4, {0, 0, 1, 1, 1, 1}}});
  groups({{3, 4, {{1, 2, 3, 4}}, 1}});
  long_values({1.0});
  materials({{1000, 400, 0.25, 0}});
  properties({{0.5, 0, 0, 0, 0, 0}});
  load_cases(1);
  const double sX = 3, sY = -1, t = 2, h = 0.25;
  const std::vector<std::pair<int, std::array<double, 6>>> loads{
      {1, {-(sX + t) * h, -(t + sY) * h, 0, 0, 0, 0}},
      {2, {(sX - t) * h, (t - sY) * h, 0, 0, 0, 0}},
      {3, {(sX + t) * h, (t + sY) * h, 0, 0, 0, 0}},
      {4, {(-sX + t) * h, (-t + sY) * h, 0, 0, 0, 0}}};
  point_loads(1, loads);
  analyse();
  read(1);
  expect_near({at(2, 1), at(3, 1), at(3, 2), at(4, 1), at(4, 2)},
              {loads[1].second[0], loads[2].second[0], loads[2].second[1], loads[3].second[0], loads[3].second[1]});
  for (double r : RE) EXPECT_NEAR(r, 0.0, 1e-12);
}

TEST_F(NodalForces, PointLoadOnANodeOutOfRange) {
  triangle_truss();
  point_loads(1, {{3, {0, -8, 0, 0, 0, 0}}});
  analyse();
  // Node numbers 1..4, number 4 not in use.
  put_ints("NUDI", 4, 1, {1, 2, 3, 0});
  core::TAMMODELO.MaxNumNudo = 4;
  for (int node : {9, 4, 0}) {
    SCOPED_TRACE(node);
    put_ints("NC01", 1, 1, {node});
    for (int report : {1, 0}) {
      core::STATUS = 0;
      int ok = 1;
      analysis::MFUNU(ok, report);
      EXPECT_EQ(ok, 0);
      EXPECT_EQ(core::STATUS, report == 0 ? 1 : 0);  // report 0: the fatal report
      EXPECT_EQ(prefix(), "Vortane ");
    }
    EXPECT_TRUE(err_has("    Carga en nudo fuera de rango (" + core::fmt("(I11)", {node}) + ")"));
    EXPECT_TRUE(err_has("    Para el estado           1"));
    EXPECT_TRUE(err_has("MFUNU"));
  }
}

TEST_F(NodalForces, MissingGravityOnlyStopsTheSelfWeightCorrection) {
  triangle_truss();
  point_loads(1, {{3, {0, -8, 0, 0, 0, 0}}});
  analyse();
  under_ulvo([] { core::BORRA("VGRA"); });
  run({10});
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(analysis::ESTADO_RESULTADOS.HayFuerzasNudos, 1);
  const std::vector<std::string> w = avs();
  EXPECT_NE(std::find(w.begin(), w.end(), " En fucoppro"), w.end());
  read(1);
  expect_near(node(1), {0, 4, 0, 0, 0, 0});
}

}  // namespace
