// Nodal point loads and self weight assembled into the load vector by
// equation, and their refusals.
#include "analysis/nodal_loads.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "analysis/load_vectors.hpp"
#include "core/state.hpp"
#include "loads_fixture.hpp"
#include "platform/message_box.hpp"

namespace {

using loads_test::Barra;
using loads_test::has_line;

class NodalLoads : public loads_test::LoadModel {
 protected:
  // Nodes numbered 10, 20, 30 (indices 1, 2, 3) along X; node 20 fixed in Z.
  void model() {
    nodes({{0, 0, 0}, {4, 0, 0}, {8, 0, 0}}, {10, 20, 30});
    restrain(2, {3});
    number();
    cases(2);
  }
  double vc(int i, int j, int d) {
    const int e = eq(j, d);
    return e > 0 ? VC(i)[static_cast<std::size_t>(e - 1)] : 0.0;
  }
};

TEST_F(NodalLoads, PointLoadsGoToTheEquationsOfTheirNodes) {
  model();
  point_loads(1, {{30, {1, 2, 3, 4, 5, 6}}, {30, {1, 0, 0, 0, 0, -6}}, {20, {0, 7, 10, 0, 0, 0}}});
  ASSERT_EQ(analysis::MCVCAR(), 0);
  const std::vector<double> v = VC(1);
  ASSERT_EQ(v.size(), 17u);
  // Node 30 (index 3): the two loads add up, the moment about Z cancels.
  EXPECT_EQ(vc(1, 3, 1), 2.0);
  EXPECT_EQ(vc(1, 3, 2), 2.0);
  EXPECT_EQ(vc(1, 3, 4), 4.0);
  EXPECT_EQ(vc(1, 3, 6), 0.0);
  // Node 20 (index 2): Y enters, Z is restrained and left to the reactions.
  EXPECT_EQ(vc(1, 2, 2), 7.0);
  double sum = 0.0;
  for (double x : v) sum += x;
  EXPECT_EQ(sum, 2 + 2 + 3 + 4 + 5 + 7.0);
  // The case without loads is all zeros; no loaded-bar arrays.
  for (double x : VC(2)) EXPECT_EQ(x, 0.0);
  EXPECT_FALSE(exists("NA02"));
  EXPECT_FALSE(exists("NR02"));
}

TEST_F(NodalLoads, ALoadedNodeThatDoesNotExistIsRefused) {
  for (int node : {15, 31, 0, -3}) {  // a gap in the numbering, beyond the highest, not positive
    SCOPED_TRACE(node);
    TearDown();
    SetUp();
    model();
    point_loads(1, {{10, {1, 0, 0, 0, 0, 0}}, {node, {1, 0, 0, 0, 0, 0}}});
    EXPECT_EQ(analysis::MCVCAR(), 1);
    EXPECT_TRUE(has_line(errors(), "    Nudo cargado fuera de rango (" + std::to_string(node) + ")"));
    EXPECT_TRUE(has_line(errors(), "    Para el estado     1"));
    EXPECT_EQ(core::STATUS, 0);
  }
}

class SelfWeight : public loads_test::LoadModel {
 protected:
  // A horizontal bar of length 4, area 0.01, specific weight 7.85.
  void bar(int kind, std::initializer_list<int> restrained_at_2 = {}) {
    nodes({{0, 0, 0}, {4, 0, 0}});
    restrain(2, restrained_at_2);
    number();
    materials({{2.1e8, 8.1e7, 0.3, 7.85, 1.2e-5}});
    properties({{0.01, 0.0, 0.0, 2e-5, 3e-5, 8e-5}});
    group(kind, {Barra{}});
    cases(1);
  }
  double vc(int j, int d) {
    const int e = eq(j, d);
    return e > 0 ? VC(1)[static_cast<std::size_t>(e - 1)] : 0.0;
  }
};

TEST_F(SelfWeight, HalfTheWeightOfABarGoesToEachFreeEnd) {
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    TearDown();
    SetUp();
    bar(kind, {3});
    self_weight(1, {0, 0, -1});
    ASSERT_EQ(analysis::MCVCAR(), 0);
    EXPECT_NEAR(vc(1, 3), -0.157, 1e-12);
    EXPECT_EQ(eq(2, 3), -1);  // the restrained end keeps none
    int nonzero = 0;
    for (double x : VC(1)) nonzero += x != 0.0;
    EXPECT_EQ(nonzero, 1);  // no moments, also for rigid-jointed bars
    EXPECT_FALSE(exists("NR01"));
    EXPECT_FALSE(exists("NA01"));
  }
}

TEST_F(SelfWeight, GravityMultipliersScaleEachDirection) {
  bar(2);
  self_weight(1, {0.5, 0, -2});
  ASSERT_EQ(analysis::MCVCAR(), 0);
  EXPECT_NEAR(vc(1, 1), 0.5 * 0.157, 1e-12);
  EXPECT_NEAR(vc(2, 1), 0.5 * 0.157, 1e-12);
  EXPECT_NEAR(vc(2, 3), -2 * 0.157, 1e-12);
}

TEST_F(SelfWeight, RefusalsFailTheStepWithoutEndingTheProgram) {
  struct Case {
    const char* name;
    Barra b;
    const char* line;
    const char* element_line;
  };
  Barra bad_material, bad_property, bad_node;
  bad_material.mat = 3;
  bad_property.prop = 0;
  bad_node.n2 = 7;
  for (const Case& c : {Case{"material", bad_material, "    Material fuera de rango (3)", "    Para el elemento 2"},
                        Case{"property set", bad_property, "    Propiedades fuera de rango (0)", "    Para el elemento 2"},
                        Case{"node", bad_node, "    esta conectado a un nudo no definido 7", "    El elemento 2"}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    nodes({{0, 0, 0}, {4, 0, 0}});
    number();
    materials({{2.1e8, 8.1e7, 0.3, 7.85, 1.2e-5}});
    properties({{0.01, 0.0, 0.0, 2e-5, 3e-5, 8e-5}});
    group(1, {Barra{}, c.b});
    cases(1);
    self_weight(1, {0, 0, -1});
    EXPECT_EQ(analysis::MCVCAR(), 1);
    EXPECT_TRUE(has_line(errors(), c.line));
    EXPECT_TRUE(has_line(errors(), c.element_line));
    EXPECT_EQ(core::STATUS, 0);
    EXPECT_TRUE(platform::message_boxes().empty());
  }
}

TEST_F(SelfWeight, PlaneElementsAndMissingArraysAreReported) {
  nodes({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  number();
  materials({{2.1e8, 8.1e7, 0.3, 7.85, 1.2e-5}});
  properties({{0.01, 0.0, 0.0, 2e-5, 3e-5, 8e-5}});
  group(3, {}, {{1, 2, 3, 4}});
  cases(1);
  self_weight(1, {0, 0, -1});
  EXPECT_EQ(analysis::MCVCAR(), 1);
  EXPECT_TRUE(has_line(errors(), "    contiene un identificador desconocido (3)"));

  // Zero multipliers add nothing but still need the tables.
  TearDown();
  SetUp();
  nodes({{0, 0, 0}, {4, 0, 0}});
  number();
  materials({{2.1e8, 8.1e7, 0.3, 7.85, 1.2e-5}});
  group(1, {Barra{}});
  cases(1);
  self_weight(1, {0, 0, 0});
  EXPECT_EQ(analysis::MCVCAR(), 1);
  EXPECT_TRUE(has_line(errors(), "    Falta informacion de props. de elementos"));
}

}  // namespace
