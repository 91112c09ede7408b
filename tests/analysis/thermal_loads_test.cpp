// Thermal loads: N_T = E A alpha dT on pinned and rigid-jointed bars, with
// releases, merged into the loaded-bar lists with the bar loads.
#include "analysis/thermal_loads.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "analysis/bar_loads.hpp"
#include "analysis/load_vectors.hpp"
#include "core/state.hpp"
#include "loads_fixture.hpp"
#include "platform/message_box.hpp"

namespace {

using loads_test::Barra;
using loads_test::CargaBarra;
using loads_test::has_line;

class ThermalLoads : public loads_test::LoadModel {
 protected:
  // E A alpha = 2e8 * 0.005 * 1.2e-5 = 12 per degree.
  void model(int kind, std::vector<Barra> bars, int nnodes = 2) {
    std::vector<std::array<double, 3>> xyz;
    for (int k = 0; k < nnodes; ++k) xyz.push_back({3.0 * k, 0, 0});
    nodes(xyz);
    number();
    materials({{2e8, 8e7, 0.3, 78.5, 1.2e-5}});
    properties({{0.005, 0.0, 0.0, 2e-5, 3e-5, 8e-5}});
    group(kind, bars);
    cases(1);
  }
  double vc(int j, int d) { return VC(1)[static_cast<std::size_t>(eq(j, d) - 1)]; }
};

TEST_F(ThermalLoads, APinnedBarIsPushedApartByARise) {
  for (double dT : {1.0, -1.0}) {
    SCOPED_TRACE(dT);
    TearDown();
    SetUp();
    model(1, {Barra{}});
    thermal_loads(1, {{1, dT}});
    ASSERT_EQ(analysis::MCVCAR(), 0);
    const double N = 12.0 * dT;
    EXPECT_NEAR(vc(1, 1), -N, 1e-9);
    EXPECT_NEAR(vc(2, 1), N, 1e-9);
    EXPECT_NEAR(vc(1, 2), 0.0, 1e-12);
    EXPECT_EQ(read_ints("NA01"), std::vector<std::int32_t>{1});
    const auto FA = read_doubles("FA01");
    ASSERT_EQ(FA.size(), 2u);
    EXPECT_NEAR(FA[0], N, 1e-9);
    EXPECT_NEAR(FA[1], -N, 1e-9);
  }
}

TEST_F(ThermalLoads, RigidBarsKeepOrLoseTheForceByTheirReleases) {
  struct Case {
    int lib1, lib2;
    double N1;  // axial fixed-end force at end 1 (end 2 is its opposite)
  };
  for (const Case& c : {Case{0, 0, 12.0}, Case{11, 11, 12.0}, Case{100000, 0, 0.0}, Case{0, 100000, 0.0}}) {
    SCOPED_TRACE(c.lib1 + c.lib2);
    TearDown();
    SetUp();
    Barra b;
    b.lib1 = c.lib1, b.lib2 = c.lib2;
    model(2, {b});
    thermal_loads(1, {{1, 1.0}});
    ASSERT_EQ(analysis::MCVCAR(), 0);
    const auto FR = read_doubles("FR01");
    ASSERT_EQ(FR.size(), 12u);
    EXPECT_NEAR(FR[0], c.N1, 1e-9);
    EXPECT_NEAR(FR[6], -c.N1, 1e-9);
    EXPECT_NEAR(vc(1, 1), -c.N1, 1e-9);
    EXPECT_NEAR(vc(2, 1), c.N1, 1e-9);
  }
}

TEST_F(ThermalLoads, BarAndThermalLoadsShareTheListInElementOrder) {
  // Eight pinned bars in a chain; FEMP on bars 5 and 7, heat on 3 and 5.
  std::vector<Barra> bars;
  for (int e = 1; e <= 8; ++e) bars.push_back(Barra{e, e + 1});
  model(1, bars, 9);
  bar_loads(1, {CargaBarra{5, analysis::kFEMP, {1, 0, 0, 0, 0, 0, -1}},
                CargaBarra{7, analysis::kFEMP, {2, 0, 0, 0, 0, 0, -2}}});
  thermal_loads(1, {{3, 1.0}, {5, 1.0}});
  ASSERT_EQ(analysis::MCVCAR(), 0);
  EXPECT_EQ(read_ints("NA01"), (std::vector<std::int32_t>{3, 5, 7}));
  const auto FA = read_doubles("FA01");
  const std::vector<double> expected{12, -12, 13, -13, 2, -2};
  ASSERT_EQ(FA.size(), expected.size());
  for (std::size_t k = 0; k < FA.size(); ++k) EXPECT_NEAR(FA[k], expected[k], 1e-9) << k;
  EXPECT_EQ(tica_value(5, 1), 3);
}

TEST_F(ThermalLoads, RigidBarsAreListedInElementOrderToo) {
  std::vector<Barra> bars;
  for (int e = 1; e <= 8; ++e) bars.push_back(Barra{e, e + 1});
  model(2, bars, 9);
  bar_loads(1, {CargaBarra{7, analysis::kUNIF, {0, -1}}});
  thermal_loads(1, {{4, 1.0}});
  ASSERT_EQ(analysis::MCVCAR(), 0);
  EXPECT_EQ(read_ints("NR01"), (std::vector<std::int32_t>{4, 7}));
  const auto FR = read_doubles("FR01");
  ASSERT_EQ(FR.size(), 24u);
  EXPECT_NEAR(FR[0], 12.0, 1e-9);         // bar 4: the thermal force
  EXPECT_NEAR(FR[1], 0.0, 1e-12);
  EXPECT_NEAR(FR[12 + 1], 1.5, 1e-12);    // bar 7: qL/2 of the uniform load
  EXPECT_NEAR(FR[12 + 0], 0.0, 1e-12);
}

TEST_F(ThermalLoads, RefusalsKeepTheStatus) {
  // A material that does not exist: reported, never read.
  Barra bad;
  bad.mat = 2;
  model(1, {bad});
  thermal_loads(1, {{1, 1.0}});
  EXPECT_EQ(analysis::MCVCAR(), 1);
  EXPECT_TRUE(has_line(errors(), "    Material fuera de rango (2)"));
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_TRUE(platform::message_boxes().empty());

  // A load on an element that belongs to no bar group.
  TearDown();
  SetUp();
  model(1, {Barra{}});
  thermal_loads(1, {{2, 1.0}});
  EXPECT_EQ(analysis::MCVCAR(), 1);
  EXPECT_TRUE(has_line(errors(), "    cargas termicas procesadas=     0"));
  EXPECT_TRUE(has_line(errors(), "    cargas termicas existentes=     1"));
  EXPECT_EQ(core::STATUS, 0);
}

}  // namespace
