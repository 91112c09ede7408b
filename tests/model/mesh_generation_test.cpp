/*
 * Checks the geometry and connectivity of generated meshes by writing a definition, running
 * GENMALLA and reading the global MALLA_GENERADA. Expected node and element counts follow from the
 * subdivisions, and signed areas show that the elements cover the region and turn
 * counter-clockwise. Further cases join superelements of equal and different types, pass midside
 * nodes to linear neighbours and choose the diagonal of a split cell. The last one goes past the
 * capacity limits and verifies that the previous model survives.
 */
#include "model/mesh_generation.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mesh_fixture.hpp"

namespace {

using mesh_test::Definicion;
using mesh_test::MeshTest;
using mesh_test::Sup;

using MeshGeneration = MeshTest;

// A trapezoid (0,0) (4,0) (3,2) (1,2) of area 6.
Definicion trapezoid(int rows, int cols, int type) {
  Definicion d;
  d.nodes = {{0, 0}, {4, 0}, {3, 2}, {1, 2}};
  d.sups.push_back(Sup{rows, cols, 2, {1, 2, 3, 4}, type});
  return d;
}

TEST_F(MeshGeneration, OneSuperelementOfEachTypeTilesTheRegion) {
  struct Case {
    int type, nodes, elements, nodes_per_element;
  };
  // For 2 x 2 cells, linear types have 3 x 3 = 9 nodes and six-node triangles 5 x 5 = 25. The
  // eight-node type drops the 4 cell centres from those 25 and has 21. Triangles give two elements
  // per cell, hence 8 against 4.
  for (const Case& c : std::vector<Case>{{1, 9, 8, 3}, {2, 9, 4, 4}, {3, 25, 8, 6}, {4, 25, 8, 6}, {5, 21, 4, 8}}) {
    SCOPED_TRACE("type " + std::to_string(c.type));
    write(trapezoid(2, 2, c.type));
    ASSERT_EQ(model::GENMALLA(), 0) << errors() << results();
    const model::MallaGenerada& g = model::MALLA_GENERADA;
    EXPECT_EQ(g.nudos, c.nodes);
    EXPECT_EQ(g.elementos, c.elements);
    for (int e = 1; e <= g.elementos; ++e) {
      EXPECT_EQ(g.nnodos[static_cast<std::size_t>(e - 1)], c.nodes_per_element);
      EXPECT_GT(area_elemento(e), 0.0) << "counter-clockwise, element " << e;
    }
    // The parallel sides measure 4 and 2 and lie 2 apart: (4 + 2) / 2 * 2 = 6.
    EXPECT_NEAR(area_malla(), 6.0, 1e-5);
  }
}

TEST_F(MeshGeneration, EightSupernodesWithStraightMidsidesGiveTheFourCornerMesh) {
  Definicion four = trapezoid(3, 2, 2);
  write(four);
  ASSERT_EQ(model::GENMALLA(), 0);
  // Copied, because the second run overwrites the global it is compared with.
  const model::MallaGenerada expected = model::MALLA_GENERADA;

  Definicion eight;
  // Corners and midsides alternate around the outline, with every midside at the exact middle of
  // its side: (3.5, 1) lies between (4, 0) and (3, 2). Only then do the sides stay straight and
  // match the four-corner mesh.
  eight.nodes = {{0, 0}, {2, 0}, {4, 0}, {3.5, 1}, {3, 2}, {2, 2}, {1, 2}, {0.5, 1}};
  eight.sups.push_back(Sup{3, 2, 1, {1, 2, 3, 4, 5, 6, 7, 8}, 2});
  write(eight);
  ASSERT_EQ(model::GENMALLA(), 0) << errors();
  const model::MallaGenerada& g = model::MALLA_GENERADA;
  // Must stop the test on failure, since the loop below indexes both meshes by the same count.
  ASSERT_EQ(g.nudos, expected.nudos);
  for (std::size_t n = 0; n < static_cast<std::size_t>(g.nudos); ++n) {
    EXPECT_NEAR(g.x[n], expected.x[n], 1e-6f);
    EXPECT_NEAR(g.y[n], expected.y[n], 1e-6f);
  }
  EXPECT_EQ(g.nodos, expected.nodos);
}

TEST_F(MeshGeneration, SharedSidesAreGeneratedOnceAndOtherTypesMergeByCoincidence) {
  // An L of three 2 x 2 squares: 1 at the corner, 2 to its right, 3 above it.
  const auto build = [](int type2) {
    Definicion d;
    d.nodes = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {4, 0}, {4, 2}, {2, 4}, {0, 4}};
    d.sups = {Sup{2, 2, 2, {1, 2, 3, 4}, 2}, Sup{2, 2, 2, {2, 5, 6, 3}, type2}, Sup{2, 2, 2, {4, 3, 7, 8}, 2}};
    d.tsal = "STAN";
    return d;
  };
  write(build(2));
  ASSERT_EQ(model::GENMALLA(), 0) << errors();
  // Three squares of 9 nodes make 27, less 3 for each of the two shared sides: 21.
  EXPECT_EQ(model::MALLA_GENERADA.nudos, 21);
  EXPECT_EQ(model::MALLA_GENERADA.elementos, 12);
  EXPECT_NEAR(area_malla(), 12.0, 1e-5);
  const std::string r = results();
  // The row of superelement 1 reads 0, 2, 3, 0: nothing at its first and fourth sides,
  // superelement 2 at the second and superelement 3 at the third.
  EXPECT_NE(r.find(" DATOS DE CONECTIVIDAD INTRODUCIDOS\n SUPERELEMENTO          1         2         3         4\n\n"
                   "     1                  0         2         3         0\n"),
            std::string::npos)
      << r;
  EXPECT_NE(r.find(" SUPER. FILAS COLUMN. MAT. GEOM.         NODOS\n\n"
                   "   1      2      2     1       1      1   2   3   4\n"),
            std::string::npos)
      << r;

  write(build(5));  // the 8-node square regenerates the side it shares with 1
  ASSERT_EQ(model::GENMALLA(), 0) << errors();
  // The first square gives 9 nodes. The eight-node one has 21, of which 3 coincide with nodes
  // already on the common side, leaving 18; the third adds 9 - 3 = 6.
  EXPECT_EQ(model::MALLA_GENERADA.nudos, 9 + 18 + 6);
  EXPECT_EQ(model::MALLA_GENERADA.elementos, 12);
  EXPECT_NEAR(area_malla(), 12.0, 1e-5);
}

TEST_F(MeshGeneration, LinearElementsAlongAFlaggedSideReceiveTheMidsideNodes) {
  struct Case {
    int linear, quadratic, received;  // elements that receive one node
  };
  // The common side x = 2 is divided in two, so two linear elements touch it and each should
  // receive one node. The pairs are quadrilaterals against eight-node squares and triangles
  // against six-node triangles.
  for (const Case& c : std::vector<Case>{{2, 5, 2}, {1, 3, 2}}) {
    for (int timp : {0, 1}) {
      SCOPED_TRACE(std::to_string(c.linear) + "/" + std::to_string(c.quadratic) + " TIMP " + std::to_string(timp));
      Definicion d;
      d.nodes = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {4, 0}, {4, 2}};
      d.sups = {Sup{2, 2, 2, {1, 2, 3, 4}, c.linear}, Sup{2, 2, 2, {2, 5, 6, 3}, c.quadratic}};
      d.timp = timp;
      write(d);
      ASSERT_EQ(model::GENMALLA(), 0) << errors();
      const model::MallaGenerada& g = model::MALLA_GENERADA;
      int received = 0;
      for (std::size_t e = 0; e < static_cast<std::size_t>(g.elementos); ++e) {
        // Quadratic elements have their midside nodes by definition, so only types 1 and 2 can
        // show a received one.
        if (g.tipo[e] > 2) continue;
        const int corners = g.tipo[e] == 1 ? 3 : 4;
        if (g.nnodos[e] == corners) continue;
        ++received;
        ASSERT_EQ(g.nnodos[e], corners + 1);
        // The received node lies halfway between its neighbours on x = 2.
        for (std::size_t p = 0; p < static_cast<std::size_t>(g.nnodos[e]); ++p) {
          const std::size_t n = static_cast<std::size_t>(g.nodos[e][p] - 1);
          // Along x = 2 the corners have whole y values (0, 1, 2), so a fractional one, 0.5 or
          // 1.5, marks the received node.
          if (g.x[n] != 2.0f || std::fmod(g.y[n], 1.0f) == 0.0f) continue;
          // The neighbours are found cyclically. Adding the count before subtracting 1 keeps the
          // index from going below zero when the received node is first in the list.
          const std::size_t a = static_cast<std::size_t>(g.nodos[e][(p + g.nnodos[e] - 1) % g.nnodos[e]] - 1);
          const std::size_t b = static_cast<std::size_t>(g.nodos[e][(p + 1) % g.nnodos[e]] - 1);
          EXPECT_EQ(g.x[a], 2.0f);
          EXPECT_EQ(g.x[b], 2.0f);
          EXPECT_NEAR(g.y[n], 0.5f * (g.y[a] + g.y[b]), 1e-6f);
        }
      }
      // With TIMP 0 the linear elements must keep just their corners, even beside the quadratic
      // ones.
      EXPECT_EQ(received, timp == 0 ? 0 : c.received);
    }
  }
}

TEST_F(MeshGeneration, ASquareCellSplitsAlongC1C3AndALongerOneAlongC2C4) {
  // A shift of 0 gives equal diagonals, and the cell splits along c1-c3. With 0.03 the squared
  // lengths are 1.03 * 1.03 + 1 = 2.0609 for c1-c3 and 0.97 * 0.97 + 1 = 1.9409 for c2-c4, so the
  // shorter c2-c4 is taken.
  for (const double s : {0.0, 0.03}) {
    Definicion d;
    d.nodes = {{0, 0}, {1, 0}, {1 + s, 1}, {s, 1}};
    d.sups.push_back(Sup{1, 1, 2, {1, 2, 3, 4}, 1});
    write(d);
    ASSERT_EQ(model::GENMALLA(), 0);
    // Generation numbers: 1 (s,1), 2 (1+s,1), 3 (0,0), 4 (1,0): c1 3, c2 4, c3 2, c4 1.
    const auto& n = model::MALLA_GENERADA.nodos;
    if (s == 0.0) {
      // Both triangles contain nodes 3 and 2, that is c1 and c3, the ends of the common diagonal.
      // In the other branch the shared nodes are 4 and 1, c2 and c4.
      EXPECT_EQ((std::array<int, 3>{n[0][0], n[0][1], n[0][2]}), (std::array<int, 3>{3, 4, 2}));
      EXPECT_EQ((std::array<int, 3>{n[1][0], n[1][1], n[1][2]}), (std::array<int, 3>{3, 2, 1}));
    } else {
      EXPECT_EQ((std::array<int, 3>{n[0][0], n[0][1], n[0][2]}), (std::array<int, 3>{3, 4, 1}));
      EXPECT_EQ((std::array<int, 3>{n[1][0], n[1][1], n[1][2]}), (std::array<int, 3>{4, 2, 1}));
    }
  }
}

// Limits exceeded are reported and abandon the command; the program goes on
// and the model keeps its arrays.
TEST_F(MeshGeneration, ExceededCapacitiesAbandonTheCommandInsteadOfEndingTheProgram) {
  // A valid mesh of 4 nodes comes first, so that there is a model for the failing commands to
  // leave alone.
  write(trapezoid(1, 1, 2));
  ASSERT_EQ(model::GENMALLA(), 0);
  int pos = 0;
  ASSERT_EQ(core::BUSCA("COOR", pos), 0);
  const double before = *core::DA(pos + 1);

  struct Case {
    std::string name;
    Definicion d;
    std::string message;
  };
  std::vector<Case> cases;
  {
    Definicion d;
    // Each 20 x 20 square has 21 x 21 = 441 nodes: two make 882 and the third passes 1000. The
    // elements stand at 800 after two squares, so the node limit is the one met first.
    for (int k = 0; k < 3; ++k) d.sups.push_back(MeshTest::square(d, 10.0 * k, 0, 1, 20, 20, 2));
    cases.push_back({"nodes", d, " Numero de nodos generados    (1001)\n superior al maximo permitido (1000)\n"});
  }
  {
    Definicion d;
    // Two squares of triangles need 2 * 800 = 1600 elements but only 882 nodes, so this case
    // reaches the element limit alone.
    for (int k = 0; k < 2; ++k) d.sups.push_back(MeshTest::square(d, 10.0 * k, 0, 1, 20, 20, 1));
    cases.push_back({"elements", d, " Numero de elementos a generar (1001)\n superior al maximo permitido (1000)\n"});
  }
  const std::string subdivisions =
      "\n\n     NUMERO DE SUBDIVISIONES EN UN SUPERELEMENTO      EXCEDE LO PERMITIDO. PROGRAMA TERMINADO\n";
  // A six-node type has two points per subdivision: 11 rows need 2 * 11 + 1 = 23 points. The
  // linear type needs 21 + 1 = 22 for 21 columns. Both exceed the 21 allowed along a side.
  cases.push_back({"rows 11 of type 3", trapezoid(11, 1, 3), subdivisions});
  cases.push_back({"columns 21 of type 1", trapezoid(1, 21, 1), subdivisions});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The failure of the previous case leaves the status at 1, so it is cleared for the later
    // check to prove that this case sets it.
    core::STATUS = 0;
    // The results file is emptied for each case because the whole text is compared with the
    // message, which also shows that nothing else was printed.
    core::close_unit(mesh_test::kRes);
    ASSERT_EQ(core::open_unit(mesh_test::kRes, path(mesh_test::kRes), core::OpenStatus::Replace,
                              core::Form::Formatted), 0);
    write(c.d);
    EXPECT_EQ(model::GENMALLA(), 1);
    EXPECT_EQ(core::STATUS, 1);
    EXPECT_EQ(results(), c.message);
    EXPECT_NE(errors().find("Detectado en: MESH\n"), std::string::npos);
    // The array is looked up again rather than trusting the earlier position, and its second value
    // and the node count must be those of the first mesh.
    ASSERT_EQ(core::BUSCA("COOR", pos), 0);
    EXPECT_EQ(*core::DA(pos + 1), before);
    EXPECT_EQ(core::TAMMODELO.NumNudos, 4);
  }
  // At the limits: 21 points of type 3 and of type 1 along a side.
  for (const Definicion& d : {trapezoid(10, 1, 3), trapezoid(1, 20, 1)}) {
    write(d);
    EXPECT_EQ(model::GENMALLA(), 0) << results();
  }
}

}  // namespace
