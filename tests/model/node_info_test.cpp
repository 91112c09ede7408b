// The node information service on a small model numbered with gaps: every
// order by node number, the refusals, the program's model as the source of
// its answers, and the orders that need the equation numbering.
#include "model/node_info.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "platform/message_box.hpp"
#include "small_model.hpp"

namespace {

using namespace core::literals;
using model::InfNudos;

class NodeInfo : public small_model::ModelTest {
 protected:
  // One question with room for 8 integers and 40 doubles.
  static Answer ask(int node, std::string_view order, std::string cres = "    ") {
    return ask_service(InfNudos, node, order, 8, 40, std::move(cres));
  }
  // Writes value v at (row, column) of a double array of the program's model.
  static void set_program(std::string_view name, int row, int col, double v) {
    int nf = 0, nc = 0, np = 0, words = 0, pos = 0;
    std::string type;
    ASSERT_EQ(core::TAMANO(name, nf, nc, np, type, words), 0);
    ASSERT_EQ(core::BUSCA(name, pos), 0);
    *core::DA(pos + (row - 1) + (col - 1) * nf) = v;
  }
};

TEST_F(NodeInfo, AnswersByNodeNumber) {
  build();
  struct Case {
    int node;
    const char* order;
    std::vector<int> ires;
    std::vector<double> dres;
    std::string cres;
    std::string in = "    ";
  };
  const Case cases[] = {
      {7, "NUDI", {4}, {}, ""},
      {13, "NUDI", {5}, {}, ""},
      {3, "NUDI", {0}, {}, ""},  // within the numbering, no node has it
      {7, "COOR", {}, {4, 3, 0}, ""},
      {11, "CX  ", {}, {8}, ""},
      {9, "CY  ", {}, {3}, ""},
      {5, "CZ  ", {}, {0}, ""},
      // The whole table, one row per number 1..13 (nodes 2, 5, 7, 9, 11, 13).
      {2, "COOR", {}, {0, 0, 0, 0, 4, 0, 4, 0, 0, 0, 8, 0, 8, /*Y*/ 0, 0, 0, 0, 0, 0, 3, 0, 3, 0, 0, 0, 3,
                       /*Z*/ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "", "VECT"},
      {5, "GDLN", {-13, -14, 1, 2, 3, -15}, {}, ""},
      {5, "REST", {1, 1, 0, 0, 0, 1}, {}, ""},
      {7, "REST", {0, 0, 0, 0, 0, 0}, {}, ""},
      {5, "RESC", {}, {}, "DXDYGZ      "},
      {2, "RESC", {}, {}, "DXDYDZGXGYGZ"},
      {11, "RESC", {}, {}, "            "},
      {7, "TIPN", {1}, {}, ""},  // no node types yet
      {3, "A_IM", {}, {}, ""},   // memory orders: no range check
      {-4, "C_IM", {}, {}, ""},
  };
  for (const Case& c : cases) {
    const Answer a = ask(c.node, c.order, c.in);
    const std::string what = std::string(c.order) + " " + std::to_string(c.node);
    EXPECT_EQ(a.rc, 0) << what << warnings();
    if (!c.ires.empty()) {
      EXPECT_EQ(first(a.ires, c.ires.size()), c.ires) << what;
    }
    if (!c.dres.empty()) {
      EXPECT_EQ(first(a.dres, c.dres.size()), c.dres) << what;
    }
    if (!c.cres.empty()) {
      EXPECT_EQ(a.cres, c.cres) << what;
    }
    EXPECT_EQ(prefix(), "Vortane ") << what;
  }
  EXPECT_EQ(errors(), "");
  EXPECT_TRUE(platform::message_boxes().empty());
}

TEST_F(NodeInfo, RefusesNumbersThatNameNoNodeAndUnknownOrders) {
  build();
  struct Case {
    int node;
    const char* order;
    std::string_view notice;
  };
  const Case cases[] = {
      {3, "COOR", "Orden: COOR, nudo     3 no válido"_l1},  // a gap of the numbering
      {14, "NUDI", "Orden: NUDI, nudo    14 no válido"_l1},
      {0, "TIPN", "Orden: TIPN, nudo     0 no válido"_l1},
      {-1, "CX  ", "Orden: CX  , nudo    -1 no válido"_l1},
      {6, "GDLN", "Orden: GDLN, nudo     6 no válido"_l1},  // six nodes, but no node 6
      {7, "NU  ", "Orden: NU   no válida"_l1},
      {7, "NDIM", "Orden: NDIM no válida"_l1},
      {7, "cx  ", "Orden: cx   no válida"_l1},
  };
  for (const Case& c : cases) {
    platform::clear_message_boxes();
    EXPECT_EQ(ask(c.node, c.order).rc, 1) << c.order;
    EXPECT_EQ(prefix(), "Vortane ") << c.order;
    EXPECT_NE(warnings().find("En Informacion de nudos\n" + std::string(c.notice) + "\n"), std::string::npos)
        << c.order << "\n"
        << warnings();
    ASSERT_EQ(platform::message_boxes().size(), 1u) << c.order;
    EXPECT_NE(platform::message_boxes()[0].text.find("En Información de nudos (einf_nudos)"_l1), std::string::npos);
  }
  // The stiffness indicator before it was built.
  EXPECT_EQ(ask(7, "RIGN").rc, 1);
  EXPECT_NE(errors().find(" ** ERROR ** en InfNudos\n    Orden *RIGN* no válida. No existe RigNudo\n"_l1),
            std::string::npos)
      << errors();
  // A result larger than the caller's array.
  std::vector<int> three(3, -7);
  std::vector<double> none;
  std::string cres;
  EXPECT_EQ(InfNudos(7, "GDLN", three, none, cres), 1);
  EXPECT_EQ(three, (std::vector<int>{-7, -7, -7}));
}

TEST_F(NodeInfo, AnswersFromTheProgramsModel) {
  build();
  // A node moved in the program's model (as a shape design moves it before
  // converting back): the service answers where the program has it.
  set_program("COOR", 7, 2, 3.5);
  EXPECT_EQ(first(ask(7, "COOR").dres, 3), (std::vector<double>{4, 3.5, 0}));
  EXPECT_EQ(ask(7, "CY  ").dres[0], 3.5);
  // The analysis data set still has the equation numbers, the program's
  // model not yet: the equation orders cannot answer.
  ASSERT_EQ(core::BORRA("NECU"), 0);
  EXPECT_EQ(ask(5, "GDLN").rc, 1);
  EXPECT_NE(errors().find(" ** ERROR ** en InfNudos\n    Orden *GDLN* no válida. No existe NECU\n"_l1),
            std::string::npos)
      << errors();
  // A model not converted has no program COOR: nothing answers, "NUDI"
  // included.
  ASSERT_EQ(core::BORRA("COOR"), 0);
  for (const char* order : {"COOR", "NUDI", "TIPN"}) EXPECT_EQ(ask(7, order).rc, 1) << order;
  EXPECT_EQ(prefix(), "Vortane ");
}

// The whole tables of types and restraints hold each number's own answer,
// and -1 for the numbers no node has, beyond the largest one too; without
// the equation numbering the restraints cannot answer.
TEST_F(NodeInfo, WholeTablesOfTypesAndRestraintsHoldEachNodesAnswer) {
  build();
  constexpr int M = 15;
  const Answer types = ask_service(InfNudos, 1, "TIPN", M, 1, "VECT");
  const Answer rests = ask_service(InfNudos, 1, "REST", 6 * M, 1, "VECT");
  ASSERT_EQ(types.rc, 0) << warnings();
  ASSERT_EQ(rests.rc, 0) << warnings();
  int nodes = 0;
  for (int n = 1; n <= M; ++n) {
    SCOPED_TRACE(n);
    const auto at = static_cast<std::size_t>(n - 1);
    const Answer type = ask(n, "TIPN"), rest = ask(n, "REST");
    EXPECT_EQ(type.rc, rest.rc);
    if (type.rc != 0) {
      EXPECT_EQ(types.ires[at], -1);
      for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(rests.ires[at + k * M], -1);
      continue;
    }
    ++nodes;
    EXPECT_EQ(types.ires[at], type.ires[0]);
    for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(rests.ires[at + k * M], rest.ires[k]) << k;
  }
  EXPECT_EQ(nodes, 6);
  ASSERT_EQ(core::BORRA("NECU"), 0);
  EXPECT_EQ(ask_service(InfNudos, 1, "REST", 6 * M, 1, "VECT").rc, 1);
}

TEST_F(NodeInfo, EquationOrdersNeedTheNumbering) {
  build();
  ASSERT_EQ(core::BORRA("NECU"), 0);  // the program's NECU, under "Vort"+"ane "
  for (const char* order : {"GDLN", "REST", "RESC"}) {
    EXPECT_EQ(ask(7, order).rc, 1) << order;
    EXPECT_NE(errors().find(std::string(" ** ERROR ** en InfNudos\n    Orden *") + order +
                            std::string("* no válida. No existe NECU\n"_l1)),
              std::string::npos)
        << errors();
    EXPECT_EQ(prefix(), "Vortane ");
  }
  // The rest still answers.
  EXPECT_EQ(ask(7, "COOR").dres[1], 3.0);
  // Without the node numbering the service cannot answer at all.
  core::PONPREF("Ulvo", "90  ");
  ASSERT_EQ(core::BORRA("NUDI"), 0);
  core::PONPREF("Vort", "ane ");
  EXPECT_EQ(ask(7, "COOR").rc, 1);
  EXPECT_EQ(prefix(), "Vortane ");
}

}  // namespace
