/*
 * Runs the whole mesh command on small definitions and checks what reaches the program model. A
 * test writes a definition file, calls GENMALLA, and compares the generated mesh and its numbering
 * with the INFE and COOR arrays read back by copia(). The mesh and the numbering are globals that
 * the next run overwrites, so a test that compares two runs copies the first before starting the
 * second. The cases cover the order of superelements, renumbering, the row layout of the element
 * kinds, reuse of arrays and a copy that fails for lack of room.
 */
#include "model/mesh_driver.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mesh_fixture.hpp"

namespace {

using mesh_test::Definicion;
using mesh_test::MeshTest;
using mesh_test::Sup;

using MeshDriver = MeshTest;

// The program-model arrays as SD_ULVO left them.
struct Copia {
  // Both sizes belong to INFE. The rows of COOR are not kept; they equal coor.size() / 3.
  int nf = 0, nc = 0;
  std::vector<int> infe;     // column by column
  std::vector<double> coor;  // column by column
};

// Reads the two arrays under the prefix in force, so call it before changing to another. Item j of
// element e, both from zero, is infe[j * nf + e]; with N nodes, the y of node n is coor[N + n -
// 1].
Copia copia() {
  Copia c;
  int pos = 0, np = 0, words = 0, cnf = 0, cnc = 0;
  std::string type;
  EXPECT_EQ(core::TAMANO("INFE", c.nf, c.nc, np, type, words), 0);
  EXPECT_EQ(core::BUSCA("INFE", pos), 0);
  for (int k = 0; k < c.nf * c.nc; ++k) c.infe.push_back(*core::IA(pos + k));
  EXPECT_EQ(core::TAMANO("COOR", cnf, cnc, np, type, words), 0);
  EXPECT_EQ(cnc, 3);
  EXPECT_EQ(core::BUSCA("COOR", pos), 0);
  for (int k = 0; k < cnf * 3; ++k) c.coor.push_back(*core::DA(pos + k));
  return c;
}

// A strip of 1 x n squares numbered across its length: a poor band.
Definicion strip(int n, int oren, std::string tsal) {
  Definicion d;
  d.nodes = {{0, 0}, {static_cast<double>(n), 0}, {static_cast<double>(n), 1}, {0, 1}};
  // One row of n cells given by its four corners. Generation numbers the upper side 1 to n + 1 and
  // then the lower one, so a cell spans a difference of n + 2: with n = 10 there are 22 nodes and
  // the difference is 12.
  d.sups.push_back(Sup{1, n, 2, {1, 2, 3, 4}, 2});
  d.oren = oren;
  d.tsal = std::move(tsal);
  return d;
}

TEST_F(MeshDriver, SuperelementsAreOrderedBreadthFirstThroughSharedCorners) {
  // 1 and 3 share the corner (1,1), 3 and 2 the corner (2,2); 1 and 2 nothing.
  Definicion d;
  d.nodes = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {2, 2}, {3, 2}, {3, 3}, {2, 3}, {2, 1}, {1, 2}};
  d.sups = {Sup{1, 1, 2, {1, 2, 3, 4}, 2}, Sup{1, 1, 2, {5, 6, 7, 8}, 2}, Sup{1, 1, 2, {3, 9, 5, 10}, 2}};
  write(d);
  // The definition has to be read before the order is asked for, because OrdenSuperelementos works
  // on the global that EDMALLA fills.
  ASSERT_EQ(model::EDMALLA("inter"), 0);
  const auto order = model::OrdenSuperelementos(model::DEFINICION_MALLA);
  EXPECT_EQ((std::array<int, 3>{order[0], order[1], order[2]}), (std::array<int, 3>{1, 3, 2}));
  ASSERT_EQ(model::GENMALLA(), 0) << errors();
  const model::MallaGenerada& g = model::MALLA_GENERADA;
  // Three squares of 4 corners share 2 of them: 12 - 2 = 10.
  EXPECT_EQ(g.nudos, 10);
  // The first square gives nodes 1 to 4. The next one shares a corner and adds three, at indices 4
  // to 6, which must lie in the square from (1,1) to (2,2) if superelement 3 was taken second.
  for (std::size_t n = 4; n < 7; ++n) {  // the second superelement generated is 3
    EXPECT_GE(g.x[n], 1.0f);
    EXPECT_LE(g.x[n], 2.0f);
    EXPECT_LE(g.y[n], 2.0f);
  }

  // One not reached through corners comes after the others.
  d.nodes.insert(d.nodes.end(), {{9, 9}, {10, 9}, {10, 10}, {9, 10}});
  // Inserting in second place moves the old superelements 2 and 3 to numbers 3 and 4, so the chain
  // that was 1, 3, 2 now reads 1, 4, 3 and the isolated one, number 2, closes the list.
  d.sups.insert(d.sups.begin() + 1, Sup{1, 1, 2, {11, 12, 13, 14}, 2});
  write(d);
  ASSERT_EQ(model::EDMALLA("inter"), 0);
  const auto order2 = model::OrdenSuperelementos(model::DEFINICION_MALLA);
  EXPECT_EQ((std::array<int, 4>{order2[0], order2[1], order2[2], order2[3]}), (std::array<int, 4>{1, 4, 3, 2}));
}

TEST_F(MeshDriver, TheBandReducingNumberingNarrowsTheBandAndKeepsTheMesh) {
  for (const int oren : {1, 2}) {
    SCOPED_TRACE(oren);
    // Reopening with Replace empties the results file, so the texts searched below come from this
    // turn of the loop and not from the one before.
    core::close_unit(mesh_test::kRes);
    ASSERT_EQ(core::open_unit(mesh_test::kRes, path(mesh_test::kRes), core::OpenStatus::Replace,
                              core::Form::Formatted), 0);
    write(strip(10, 0, "STAN"));
    ASSERT_EQ(model::GENMALLA(), 0);
    // A copy and not a reference: the second GENMALLA overwrites the global, and the old numbers
    // are needed to follow each corner to its new one.
    const model::MallaGenerada before = model::MALLA_GENERADA;
    const Copia initial = copia();
    EXPECT_EQ(diferencia(before), 12);

    write(strip(10, oren, "STAN"));
    ASSERT_EQ(model::GENMALLA(), 0);
    const model::MallaGenerada& g = model::MALLA_GENERADA;
    EXPECT_EQ(model::NUMERACION_MALLA.mantenida, 1);
    const Copia c = copia();
    ASSERT_EQ(c.nf, g.elementos);
    ASSERT_EQ(c.nc, 8);
    // Every element keeps its corners (the same points) under new numbers,
    // whose largest difference is the one reported, below the old one.
    int width = 0;
    for (int e = 0; e < c.nf; ++e) {
      for (int j = 0; j < 4; ++j) {
        const int n = c.infe[static_cast<std::size_t>(j * c.nf + e)];
        const int old = before.nodos[static_cast<std::size_t>(e)][static_cast<std::size_t>(j)];
        // The numbering table is indexed by the old number less one and holds new numbers counted
        // from 1.
        EXPECT_EQ(model::NUMERACION_MALLA.nuevo[static_cast<std::size_t>(old - 1)], n);
        EXPECT_EQ(c.coor[static_cast<std::size_t>(n - 1)], static_cast<double>(before.x[static_cast<std::size_t>(old - 1)]));
        // The strip has 22 nodes, so the y column of COOR starts at offset 22.
        EXPECT_EQ(c.coor[static_cast<std::size_t>(22 + n - 1)], static_cast<double>(before.y[static_cast<std::size_t>(old - 1)]));
        for (int k = 0; k < 4; ++k)
          width = std::max(width, std::abs(n - c.infe[static_cast<std::size_t>(k * c.nf + e)]));
      }
    }
    EXPECT_EQ(width, g.diferencia);
    EXPECT_LT(width, diferencia(before));
    // Numbering the strip across its width gives pairs 1-2, 3-4 and so on, and a cell then spans
    // at most 3.
    EXPECT_LE(width, 3);
    const std::string r = results();
    EXPECT_NE(r.find(" DIFERENCIA ENTRE NUDOS ORIGINAL:  12\n DIFERENCIA ENTRE NUDOS DESPUES DE RENUMERAR:   " +
                     std::to_string(width) + "\n\n\n"),
              std::string::npos)
        << r;
    EXPECT_NE(r.find(" NUMERO DE NUDOS GENERADOS=   22\n NUMERO DE ELEMENTOS GENERADOS=   10\n1\n\n\n               " +
                     std::string(oren == 1 ? "ESQUEMA DE NUMERACION OPTIMA" : "ESQUEMA DE NUMERACION INICIAL") +
                     "\n      NODO       X-COORD        Y-COORD        Z-COORD\n"
                     " Elemento                    Nudos               Material     Geom.\n\n"),
              std::string::npos)
        << r;
    EXPECT_NE(initial.infe, c.infe);
  }
}

TEST_F(MeshDriver, WithoutRenumberingOrWhenItCannotImproveTheGenerationNumbersStay) {
  write(strip(10, 0, "STAN"));
  ASSERT_EQ(model::GENMALLA(), 0);
  const Copia plain = copia();
  const std::string r = results();
  // With OREN 0 the two difference lines must be absent altogether, not printed with equal values.
  EXPECT_EQ(r.find("DIFERENCIA ENTRE NUDOS"), std::string::npos);
  EXPECT_NE(r.find("               ESQUEMA DE NUMERACION INICIAL\n"), std::string::npos);
  for (int j = 0; j < 4; ++j)
    EXPECT_EQ(plain.infe[static_cast<std::size_t>(j * plain.nf)], model::MALLA_GENERADA.nodos[0][static_cast<std::size_t>(j)]);

  // A single quadrilateral cannot do better than 3; with "ULVO" the lines still come.
  Definicion one;
  one.sups.push_back(MeshTest::square(one, 0, 0, 1, 1, 1, 2));
  one.oren = 1;
  write(one);
  ASSERT_EQ(model::GENMALLA(), 0);
  // Four nodes numbered 1 to 4 in one element differ by 3 under any numbering, so there is nothing
  // to gain: the flag is 0 and INFE keeps the generation numbers 3, 4, 2, 1.
  EXPECT_EQ(model::NUMERACION_MALLA.mantenida, 0);
  EXPECT_NE(results().find("\n\n     ESQUEMA DE NUMERACION ORIGINAL MANTENIDO\n     SEMIANCHO DE BANDO SE MANTIENE\n\n"),
            std::string::npos);
  const Copia c = copia();
  EXPECT_EQ(c.infe, (std::vector<int>{3, 4, 2, 1, 1, 1, 0, 0}));
}

TEST_F(MeshDriver, EveryNodeOfEveryElementKindReachesTheModel) {
  struct Case {
    int type, width;
    std::vector<int> first;  // the first element's row
  };
  // A row holds the element's nodes and four more entries: 8 for four nodes, 10 for six and 12 for
  // eight. The three-node triangle repeats its first node to fill four places. The two ones match
  // the default mat and geom of Sup, and two zeros close the row.
  const std::vector<Case> cases{
      {1, 8, {3, 4, 2, 3, 1, 1, 0, 0}},                 // a triangle closes its outline
      {2, 8, {3, 4, 2, 1, 1, 1, 0, 0}},
      {4, 10, {7, 9, 3, 8, 6, 5, 1, 1, 0, 0}},
      {5, 12, {6, 7, 8, 5, 3, 2, 1, 4, 1, 1, 0, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.type);
    Definicion d;
    d.sups.push_back(MeshTest::square(d, 0, 0, 1, 1, 1, k.type));
    write(d);
    ASSERT_EQ(model::GENMALLA(), 0) << errors();
    EXPECT_EQ(prefix(), "Vortane ");
    const Copia c = copia();
    EXPECT_EQ(c.nc, k.width);
    std::vector<int> row;
    for (int j = 0; j < c.nc; ++j) row.push_back(c.infe[static_cast<std::size_t>(j * c.nf)]);
    EXPECT_EQ(row, k.first);
    EXPECT_EQ(core::TAMMODELO.NumElementos, c.nf);
    EXPECT_EQ(core::TAMMODELO.NumNudos, model::MALLA_GENERADA.nudos);
  }
  // INFE is the shared one, as the conversion makes it; COOR is the program's own.
  core::PONPREF("Ulvo", "90  ");
  // Existence is tested under "Ulvo90  ", where INFE must be found and COOR must not. The prefix
  // is changed only here because copia() above needs the program's own.
  int flag = 0;
  core::EXISTE("INFE", flag);
  EXPECT_EQ(flag, 1);
  core::EXISTE("COOR", flag);
  EXPECT_EQ(flag, 0);
}

TEST_F(MeshDriver, ArraysOfTheSameShapeAreWrittenInPlace) {
  write(strip(4, 0, "ULVO"));
  ASSERT_EQ(model::GENMALLA(), 0);
  int coor = 0, infe = 0, again = 0;
  ASSERT_EQ(core::BUSCA("COOR", coor), 0);
  ASSERT_EQ(core::BUSCA("INFE", infe), 0);
  // The same strip stretched from length 4 to 8. The array sizes do not change, so both positions
  // must stay the same while the contents do.
  Definicion moved = strip(4, 0, "ULVO");
  moved.nodes[1].first = 8;
  moved.nodes[2].first = 8;
  write(moved);
  ASSERT_EQ(model::GENMALLA(), 0);
  ASSERT_EQ(core::BUSCA("COOR", again), 0);
  EXPECT_EQ(again, coor);
  ASSERT_EQ(core::BUSCA("INFE", again), 0);
  EXPECT_EQ(again, infe);
  // The fifth generated node is the right end of the upper side, whose x goes from 4 to 8. This
  // proves that the array was rewritten and not just left where it was.
  EXPECT_EQ(*core::DA(coor + 4), 8.0);
  // A fifth cell changes the shape, so the arrays cannot be reused as they are and must come out
  // with 5 element rows.
  write(strip(5, 0, "ULVO"));
  ASSERT_EQ(model::GENMALLA(), 0);
  EXPECT_EQ(copia().nf, 5);
}

TEST_F(MeshDriver, AFailedCopyLeavesTheCallersPrefixInForce) {
  write(strip(2, 0, "ULVO"));
  core::PONPREF("Ulvo", "90  ");
  // Fill the pool so that COOR cannot be made.
  for (int k = 0; k < 6; ++k) {
    // Takes the gap HUECO reports as one integer array and asks again, until none is left or six
    // have been taken. NOMBRE gives each filler its own name from the turn number.
    int count = 0, pos = 0;
    if (core::HUECO("E", count, pos) != 0 || count < 1) break;
    std::string name(4, ' ');
    core::NOMBRE("LL", k + 1, name);
    core::CREA(name, "E", count, 1, 1, pos);
  }
  EXPECT_EQ(model::GENMALLA(), 1);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_NE(errors().find("Detectado en: SD_ULVO\n"), std::string::npos);
  // The prefix is the one set by this test, not the fixture's, so a routine that restored a fixed
  // prefix would fail here.
  EXPECT_EQ(prefix(), "Ulvo90  ");
  EXPECT_EQ(core::TAMMODELO.NumNudos, 0);
}

}  // namespace
