// Node types and node stiffness of a small frame of pinned bars, rigid bars
// and a plane element, nodes numbered with gaps; a plane model; the
// failures of both routines.
#include "model/node_types.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/state.hpp"
#include "model/node_info.hpp"
#include "platform/message_box.hpp"
#include "small_model.hpp"

namespace {

class NodeTypes : public small_model::ModelTest {
 protected:
  // The answer of an order for every node of the frame, by user number.
  static std::map<int, int> per_node(std::string_view order) {
    std::map<int, int> out;
    for (int n : {2, 5, 7, 9, 11, 13}) {
      std::vector<int> ires(1, -7);
      std::vector<double> dres(3);
      std::string cres;
      EXPECT_EQ(model::InfNudos(n, order, ires, dres, cres), 0) << order << " " << n;
      out[n] = ires[0];
    }
    return out;
  }
};

TEST_F(NodeTypes, KindsOfBarMeetingAtEachNode) {
  build();
  model::eDefTipoNudo();
  EXPECT_EQ(core::STATUS, 0);
  // Node 7 joins a pinned bar and two rigid bars; node 11 only the plane
  // element, which counts for no kind of bar.
  EXPECT_EQ(per_node("TIPN"), (std::map<int, int>{{2, 1}, {5, 1}, {7, 12}, {9, 2}, {11, 0}, {13, 2}}));
  EXPECT_EQ(status_bar_, std::vector<std::string>{"Tipos de nudos ..."});
}

TEST_F(NodeTypes, WhatHoldsEachNodeInPlace) {
  build();
  model::DefRigNudo();
  EXPECT_EQ(core::STATUS, 0);
  // 2 and 9: fully restrained (their bars not counted); 5: a steel bar and
  // the plane element (the bar of material E = 0 does not count); 7: loaded
  // and two stiff rigid bars; 11 and 13: one element each, as first or
  // second node (13 is the plane element's third node: not counted there).
  EXPECT_EQ(per_node("RIGN"), (std::map<int, int>{{2, 3}, {5, 2}, {7, 5}, {9, 3}, {11, 1}, {13, 1}}));
  EXPECT_EQ(status_bar_, (std::vector<std::string>{"Inicio DefRigNudo ...", "Fin DefRigNudo"}));
}

TEST_F(NodeTypes, APlaneModelTakesThePlaneKindEverywhere) {
  // Group 1 plane strain (element 1: nodes 1 2 3 4), group 2 a pinned bar 4-5.
  core::TamModelo& t = core::TAMMODELO;
  t.NumNudos = t.MaxNumNudo = 5;
  t.NumElementos = 2;
  t.NumGrupos = 2;
  ints("Ulvo", "NUDI", 5, 1, {1, 2, 3, 4, 5});
  const std::vector<double> coor{0, 1, 1, 0, 2, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0};
  doubles("Ulvo", "COOR", 5, 3, coor);
  program_nodes({1, 2, 3, 4, 5}, coor);
  ints("Ulvo", "IGRU", 4, 2, {3, 1, 2, 4, 1, 1, 0, 2});
  ints("Ulvo", "IE01", 1, 8, {1, 2, 3, 4, 1, 1, 0, 0});
  ints("Ulvo", "IE02", 1, 6, {4, 5, 1, 1, 0, 0});
  doubles("Ulvo", "CA02", 1, 3, {0, 1, 0});
  model::eDefTipoNudo();
  EXPECT_EQ(core::STATUS, 0);
  for (int n = 1; n <= 5; ++n) {
    std::vector<int> ires(1);
    std::vector<double> dres;
    std::string cres;
    ASSERT_EQ(model::InfNudos(n, "TIPN", ires, dres, cres), 0);
    EXPECT_EQ(ires[0], 4) << n;
  }
}

TEST_F(NodeTypes, NodeTypesFailWithTheirNotice) {
  build();
  // The node types of a model whose first group's table is missing.
  core::PONPREF("Ulvo", "90  ");
  ASSERT_EQ(core::BORRA("IE01"), 0);
  core::PONPREF("Vort", "ane ");
  model::eDefTipoNudo();
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_NE(warnings().find("En eDefTipoNudo\n"), std::string::npos) << warnings();
  EXPECT_EQ(per_node("TIPN")[7], 0);  // the table is there, zeroed
  EXPECT_EQ(prefix(), "Vortane ");
}

TEST_F(NodeTypes, StiffnessBeforeTheEquationNumberingFails) {
  build();
  ASSERT_EQ(core::BORRA("NECU"), 0);  // the program's NECU: no numbering converted yet
  model::DefRigNudo();
  EXPECT_EQ(core::STATUS, 1);
  ASSERT_EQ(platform::message_boxes().size(), 1u);
  EXPECT_NE(platform::message_boxes()[0].text.find("En DefTipoNudo"), std::string::npos);
  EXPECT_EQ(status_bar_, std::vector<std::string>{"Inicio DefRigNudo ..."});
  EXPECT_EQ(per_node("RIGN"), (std::map<int, int>{{2, 0}, {5, 0}, {7, 0}, {9, 0}, {11, 0}, {13, 0}}));
}

TEST_F(NodeTypes, AModelWithoutElementsHasNodesOfType0) {
  build();
  core::TAMMODELO.NumElementos = 0;
  model::eDefTipoNudo();
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(per_node("TIPN"), (std::map<int, int>{{2, 0}, {5, 0}, {7, 0}, {9, 0}, {11, 0}, {13, 0}}));
}

}  // namespace
