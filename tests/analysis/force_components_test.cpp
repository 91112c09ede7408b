// Force components at the nodes of pinned-bar models: the rows of bar ends
// and point loads, their stable order by node, models mixing rigid-jointed
// bars, models without pinned bars, and the failures.
#include "analysis/force_components.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "recovery_fixture.hpp"

namespace {

using recovery_test::Array;
using recovery_test::Recovery;

struct Row {
  int node, element;
  double value, dx, dy, dz;
};

class ForceComponents : public Recovery {
 protected:
  std::vector<Row> rows(int s) {
    const Array en = array(family("EN", s)), nn = array(family("NN", s));
    EXPECT_EQ(en.nc, 4);
    EXPECT_EQ(nn.nc, 2);
    EXPECT_EQ(en.nf, nn.nf);
    std::vector<Row> out;
    for (int r = 1; r <= en.nf; ++r)
      out.push_back({static_cast<int>(nn(r, 1)), static_cast<int>(nn(r, 2)), en(r, 1), en(r, 2), en(r, 3), en(r, 4)});
    return out;
  }
  static void expect_rows(const std::vector<Row>& got, const std::vector<Row>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t r = 0; r < got.size(); ++r) {
      SCOPED_TRACE(r);
      EXPECT_EQ(got[r].node, want[r].node);
      EXPECT_EQ(got[r].element, want[r].element);
      EXPECT_NEAR(got[r].value, want[r].value, 1e-9);
      EXPECT_NEAR(got[r].dx, want[r].dx, 1e-12);
      EXPECT_NEAR(got[r].dy, want[r].dy, 1e-12);
      EXPECT_NEAR(got[r].dz, want[r].dz, 1e-12);
    }
  }
};

TEST_F(ForceComponents, TrussRowsSortedByNodeBarsBeforeLoads) {
  // N = 3, -5, -5 under -8 at node 3; a second state with a pure moment.
  triangle_truss(false, 2);
  point_loads(1, {{3, {0, -8, 0, 0, 0, 0}}});
  point_loads(2, {{3, {0, 0, 0, 0, 0, 5}}});
  analyse();
  expect_rows(rows(1), {{1, 1, -3, 1, 0, 0},
                        {1, 2, 5, 0.6, 0.8, 0},
                        {2, 1, -3, -1, 0, 0},
                        {2, 3, 5, -0.6, 0.8, 0},
                        {3, 2, 5, -0.6, -0.8, 0},
                        {3, 3, 5, 0.6, -0.8, 0},
                        {3, 0, 8, 0, -1, 0}});
  // Value times direction of the bar rows at a node is its nodal force.
  const std::vector<Row> r = rows(1);
  EXPECT_NEAR(r[4].value * r[4].dy + r[5].value * r[5].dy, -8.0, 1e-9);
  EXPECT_NEAR(r[0].value * r[0].dy + r[1].value * r[1].dy, doubles("RE01")[static_cast<std::size_t>(-eq(1, 2) - 1)], 1e-9);
  // A load without force: value and direction 0.
  const std::vector<Row> m = rows(2);
  ASSERT_EQ(m.size(), 7u);
  EXPECT_EQ(m.back().node, 3);
  EXPECT_EQ(m.back().element, 0);
  EXPECT_EQ(m.back().value, 0.0);
  EXPECT_EQ(m.back().dx + m.back().dy + m.back().dz, 0.0);
}

TEST_F(ForceComponents, RigidJointedBarsLeaveNodeZeroRowsFirst) {
  // A frame cantilever 1-2 (group 1) carrying a pinned bar 2-3 (group 2)
  // pulled by 4 along X at node 3: two groups, read from IERI.
  nodes({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}});
  restraints({{1, {1, 1, 1, 1, 1, 1}}, {3, {0, 1, 1, 1, 1, 1}}});
  const std::vector<Group> g{{2, 2, {{1, 2}}}, {1, 2, {{2, 3}}}};
  groups(g);
  lengths(g);
  section(1000, 400, 0.5, 0.02, 0.03, 0.05);
  load_cases(1);
  point_loads(1, {{3, {4, 0, 0, 0, 0, 0}}});
  analyse();
  expect_rows(rows(1), {{0, 0, 0, 0, 0, 0},
                        {0, 0, 0, 0, 0, 0},
                        {2, 2, -4, 1, 0, 0},
                        {3, 2, -4, -1, 0, 0},
                        {3, 0, 4, 1, 0, 0}});
}

TEST_F(ForceComponents, ModelWithoutPinnedBarsKeepsNoLists) {
  nodes({{0, 0, 0}, {2, 0, 0}});
  restraints({{1, {1, 1, 1, 1, 1, 1}}});
  const std::vector<Group> g{{2, 2, {{1, 2}}}};
  groups(g);
  lengths(g);
  section(1000, 400, 0.5, 0.02, 0.03, 0.05);
  load_cases(1);
  point_loads(1, {{2, {0, -1, 0, 0, 0, 0}}});
  put_doubles("EN01", 3, 4, std::vector<double>(12, 1.0));  // left by an earlier model
  put_ints("NN01", 3, 2, std::vector<std::int32_t>(6, 1));
  analyse();
  ASSERT_EQ(analysis::PasosAnalisis[11], 0);  // the run consumed its flags, step 11 among them
  EXPECT_FALSE(exists("EN01"));
  EXPECT_FALSE(exists("NN01"));
}

TEST_F(ForceComponents, Failures) {
  triangle_truss();
  point_loads(1, {{3, {0, -8, 0, 0, 0, 0}}});
  analyse();
  struct Case {
    const char* what;
    std::vector<std::string> lines;
  };
  for (const Case& c : {Case{"load on node 9",
                             {" ** ERROR ** En componentes de fuerzas en nudos", "    Existe informacion sobre una carga",
                              "    (del estado de cargas           1)", "    en un nudo fuera de rango (          9)"}},
                        Case{"no ES01",
                             {" ** ERROR ** En componentes de fuerzas en nudos",
                              "    Falta informacion de esfuerzos en elementos",
                              "    Para el estado de cargas           1"}}}) {
    SCOPED_TRACE(c.what);
    if (c.lines.size() == 4)
      put_ints("NC01", 1, 1, {9});
    else
      under_ulvo([] { core::BORRA("ES01"); });
    int ok = 1;
    analysis::MCONU(ok, 1);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(core::STATUS, 0);
    EXPECT_EQ(prefix(), "Vortane ");
    const std::vector<std::string> e = err();
    ASSERT_GE(e.size(), c.lines.size());
    EXPECT_EQ(std::vector<std::string>(e.end() - static_cast<long>(c.lines.size()), e.end()), c.lines);
  }
}

}  // namespace
