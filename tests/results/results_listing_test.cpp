// The results listing: whole tables of a small truss, a frame group and a
// plane group against texts laid out by hand from the record layouts; page
// breaks; reaction rows; the faults that stop a section and those that do
// not; and the listing of a truss solved by the real engine.
#include "results/results_listing.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <set>

#include "analysis/analysis_state.hpp"
#include "analysis/driver.hpp"
#include "analysis/threads.hpp"
#include "listing_fixture.hpp"
#include "platform/clock.hpp"

namespace listing_test {
namespace {

// Holds the small truss and the call that lists it. truss() writes model arrays and hand-made
// results into the pool without running the analysis, so the expected tables follow from the
// numbers given here. listing() then goes through ULVORE, the entry that takes the sections in
// turn; tests of a single section call MESDE, MEESTE or MESFU themselves.
class ResultsListing : public ListingTest {
 protected:
  // The truss of the data-listing tests, with the results of one state:
  // node 2 moves along X and Y, the rest is fixed.
  void truss() {
    // Node numbers jump from 2 to 5, so a table that printed the position of a node instead of its
    // number would show 3 in the last row.
    nodes({{1, {0, 0, 0}}, {2, {4, 0, 0}}, {5, {0, 3, 0}}});
    // One row of six codes per node, in the order X, Y, Z and the three rotations: 0 marks a free
    // direction, 1 a held one. That gives 2 equations, both at node 2, and 6 + 4 + 6 = 16 held
    // directions, which fix the lengths of DE01, RE01 and FU01 below.
    equations({{1, 1, 1, 1, 1, 1}, {0, 0, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}});
    group_table({{1, 2, 0, 2}});
    // The first two values of a row are the end nodes by number, not by position: bar 2 runs from
    // node 5 to node 2.
    element_rows(1, {{1, 2, 1, 1, 0, 1}, {5, 2, 1, 1, 0, 2}});
    titles({"CARGA VERTICAL"});
    core::TAMMODELO.NumEstadosSimples = 1;
    put_doubles("DE01", 2, 1, 1, {1.5e-4, -2.5e-3});
    // Four values per bar, of which the table shows the first. Bar 1 starts at value 1 (-1333.3)
    // and bar 2 at value 5 (1666.7); the 0.5 and 0.7 beside them must not appear.
    put_doubles("ES01", 2, 2, 2, {-1333.3, 0.5, 1333.3, 0.0, 1666.7, 0.7, -1666.7, 0.0});
    // Twelve values per bar. The four columns come from positions 1, 2, 3 and 6; the 9s in
    // positions 4 and 5 would show up at once if a column were taken from the wrong place.
    put_doubles("TE01", 6, 2, 2,
                {1.3333e5, 1.3333e5, 1.3333e5, 9, 9, 1.3333e5, 0, 0, 0, 0, 0, 0,
                 -1.6667e5, -2.5e5, -3.0e5, 9, 9, 1.6667e5, 0, 0, 0, 0, 0, 0});
    // Reactions are stored by held direction, node after node. Node 1 takes places 0 to 5, node 2
    // places 6 to 9 and node 5 places 10 to 15, so re[10] and re[11] are X and Y of node 5.
    std::vector<double> re(16, 0.0);
    re[0] = 1333.3;
    re[10] = -1333.3;
    re[11] = 1000.0;
    // Nodal forces hold the 2 equations first and the 16 held directions after them, 18 values in
    // all. The -1000 is therefore the second equation, Y at node 2, and the rest repeats the
    // reactions.
    std::vector<double> fu{0.0, -1000.0};
    fu.insert(fu.end(), re.begin(), re.end());
    put_doubles("RE01", 16, 1, 1, re);
    put_doubles("FU01", 18, 1, 1, fu);
  }
  // The switch has to be set before each call, because ULVORE sets it back to 0. The caller's
  // prefix stays in force here; ULVORE finds the data set by itself.
  void listing() {
    core::ORDENES.ListarResultados = 1;
    results::ULVORE();
  }
};

TEST_F(ResultsListing, SmallTrussAsLaidOut) {
  truss();
  listing();
  // The sections come in a fixed order, each on a new page: displacements, bar forces, stresses,
  // reactions, nodal forces. rst() gives the page headers as #PAGINA and #FECHA marks and drops
  // trailing blanks, so neither the time of the run nor the padding matters. Node 2 has no row
  // among the reactions, since its four are zero, but it does have one among the nodal forces.
  const Lines expected{
      "#PAGINA 1",
      "#FECHA",
      "",
      " Estado de cargas  1: CARGA VERTICAL",
      "                      D E S P L A Z A M I E N T O S (SCG)",
      " ------------------------------------------------------------------------------",
      "   Nudo              Traslaciones                           Giros",
      "             DX          DY          DZ          GX          GY          GZ",
      "           (  m)       (  m)       (  m)       (rad)       (rad)       (rad)",
      " ------------------------------------------------------------------------------",
      "      1  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00",
      "      2  1.5000E-04 -2.5000E-03  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00",
      "      5  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00",
      "",
      "",
      "#PAGINA 2",
      "#FECHA",
      "",
      " Estado de cargas  1: CARGA VERTICAL",
      "                    E S F U E R Z O S   E N   E L E M E N T O S (SCL)",
      " Grupo  1   Elementos Barra de Nudos Articulados",
      " -----------------------------------------------",
      "  Elem. Nudo Nudo    Esfuerzo",
      "                        Axial",
      "                     (N     )",
      " ----------------------------",
      "      1    1    2  -1.333E+03",
      "      2    5    2   1.667E+03",
      "",
      "",
      "#PAGINA 3",
      "#FECHA",
      "",
      " Estado de cargas  1: CARGA VERTICAL",
      "                    T E N S I O N E S   E N   E L E M E N T O S (Tracción +)",
      " Grupo  1   Elementos Barra de Nudos Articulados",
      " ---------------------------------------------------------------",
      " Elem. Nudo Nudo     Tensión      Pandeo      Pandeo        TEVM",
      "                      Normal     Plano 1     Plano 2",
      "                    (N/m2  )    (N/m2  )    (N/m2  )    (N/m2  )",
      " ---------------------------------------------------------------",
      "      1    1    2   1.333E+05   1.333E+05   1.333E+05   1.333E+05",
      "      2    5    2  -1.667E+05  -2.500E+05  -3.000E+05   1.667E+05",
      "",
      "",
      "#PAGINA 4",
      "#FECHA",
      "",
      " Estado de cargas  1: CARGA VERTICAL",
      "                        R E A C C I O N E S (SCG)",
      " ------------------------------------------------------------------------------",
      "   Nudo               Fuerzas                            Momentos",
      "             FX          FY          FZ          MX          MY          MZ",
      "           (N     )    (N     )    (N     )    (N*m   )    (N*m   )    (N*m   )",
      " ------------------------------------------------------------------------------",
      "      1  1.3333E+03  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00",
      "      5 -1.3333E+03  1.0000E+03  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00",
      "",
      "",
      "#PAGINA 5",
      "#FECHA",
      "",
      " Estado de cargas  1: CARGA VERTICAL",
      "                    F U E R Z A S   E N   N U D O S (SCG)",
      " ------------------------------------------------------------------------------",
      "   Nudo                Fuerzas                            Momentos",
      "              X           Y           Z           X           Y           Z",
      "           (N     )    (N     )    (N     )    (N*m   )    (N*m   )    (N*m   )",
      " ------------------------------------------------------------------------------",
      "      1  1.3333E+03  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00",
      "      2  0.0000E+00 -1.0000E+03  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00",
      "      5 -1.3333E+03  1.0000E+03  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00",
  };
  EXPECT_EQ(rst(), expected) << joined(rst());
  EXPECT_TRUE(err().empty()) << joined(err());
  // The order is used up by the call, no error is left behind, and the prefix in force before the
  // call is back.
  EXPECT_EQ(core::ORDENES.ListarResultados, 0);
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(prefix(), "Vortane ");
}

TEST_F(ResultsListing, HeadingTextsKeepTheirTrailingBlanks) {
  truss();
  listing();
  // With true, rst() keeps the trailing blanks that the comparison of whole tables leaves out.
  const Lines out = rst(true);
  EXPECT_TRUE(contains_block(out, {"  Elem. Nudo Nudo    Esfuerzo   ", "                        Axial   "}));
  EXPECT_TRUE(contains_block(out, {" Elem. Nudo Nudo     Tensión      Pandeo      Pandeo        TEVM   ",
                                   "                      Normal     Plano 1     Plano 2   "}));
  // The title is written with all its 16 words.
  EXPECT_TRUE(contains_block(out, {" Estado de cargas  1: CARGA VERTICAL" + std::string(50, ' ')}));
}

// Two switches can ask for the listing, and either is enough. With both off the file stays empty;
// after a run both are 0, so a second call without a new order would write nothing.
TEST_F(ResultsListing, SwitchOffWritesNothingAndEveryCallClearsIt) {
  truss();
  results::ULVORE();
  EXPECT_TRUE(rst().empty());
  results::ORDENES_LISTADOS.Resultados[0] = 1;
  results::ULVORE();
  EXPECT_FALSE(rst().empty());
  EXPECT_EQ(results::ORDENES_LISTADOS.Resultados[0], 0);
  EXPECT_EQ(core::ORDENES.ListarResultados, 0);
}

TEST_F(ResultsListing, RigidJointedBarTables) {
  nodes({{1, {0, 0, 0}}, {2, {0, 0, 3}}, {3, {4, 0, 3}}});
  group_table({{2, 2, 0, 2}});
  element_rows(1, {{1, 2, 1, 2, 0, 0}, {2, 3, 1, 1, 1, 3}});
  titles({"PESO", "VIENTO"});
  core::TAMMODELO.NumEstadosSimples = 2;
  // Each bar has 2 columns of 12 values, so bar 2 starts at 24. In the first column, values 1 to 6
  // belong to the first node and 7 to 12 to the second. Bar 2 holds -10 to -120: its second row
  // begins with value 7, -70. The second columns stay zero.
  std::vector<double> es(48, 0.0);
  for (int v = 0; v < 12; ++v) {
    es[static_cast<std::size_t>(v)] = v + 1.0;
    es[static_cast<std::size_t>(24 + v)] = -10.0 * (v + 1);
  }
  // Results are stored for state 2 alone, so the first page must already carry the title VIENTO.
  put_doubles("ES02", 12, 2, 2, es);
  put_doubles("TE02", 6, 2, 2, {1.0e6, 2.0e6, 3.0e6, 9, 9, 4.0e6, 0, 0, 0, 0, 0, 0,
                                -5.0e6, -6.0e6, -7.0e6, 9, 9, 8.0e6, 0, 0, 0, 0, 0, 0});
  // State 1 has neither forces nor stresses: no table and no note.
  under(kUlvo, [] { results::MEESTE("ESFU"); });
  // MEESTE works with the prefix in force, so a test that calls it directly has to put the one of
  // the data set first. The page count carries on from the force table, which is why the stresses
  // are on page 2.
  under(kUlvo, [] { results::MEESTE("TENS"); });
  const Lines expected{
      "#PAGINA 1",
      "#FECHA",
      "",
      " Estado de cargas  2: VIENTO",
      "               E S F U E R Z O S   E N   E L E M E N T O S (SCL)",
      " Grupo  1   Elementos Barra de Nudos Rígidos",
      " ------------------------------------------------------------------------------",
      " Elem. Nudo              Fuerzas                           Momentos",
      "                 Axial  Cortante-Y Cortante-Z      Torsor  Flector-Y  Flector-Z",
      "               (N     )   (N     )   (N     )   (N*m   )   (N*m   )   (N*m   )",
      " ------------------------------------------------------------------------------",
      "     1    1   1.000E+00  2.000E+00  3.000E+00   4.000E+00  5.000E+00  6.000E+00",
      "          2   7.000E+00  8.000E+00  9.000E+00   1.000E+01  1.100E+01  1.200E+01",
      "     2    2  -1.000E+01 -2.000E+01 -3.000E+01  -4.000E+01 -5.000E+01 -6.000E+01",
      "          3  -7.000E+01 -8.000E+01 -9.000E+01  -1.000E+02 -1.100E+02 -1.200E+02",
      "",
      "",
      "#PAGINA 2",
      "#FECHA",
      "",
      " Estado de cargas  2: VIENTO",
      "     T E N S I O N E S   E N   E L E M E N T O S (tracción +)",
      " Grupo  1   Elementos Barra de Nudos Rígidos",
      " ---------------------------------------------------------------",
      " Elem. Nudo Nudo     Tensión      Pandeo      Pandeo        TEVM",
      "                      Normal     Plano 1     Plano 2",
      "                    (N/m2  )    (N/m2  )    (N/m2  )    (N/m2  )",
      " ---------------------------------------------------------------",
      "     1    1    2   1.000E+06   2.000E+06   3.000E+06   4.000E+06",
      "     2    2    3  -5.000E+06  -6.000E+06  -7.000E+06   8.000E+06",
  };
  EXPECT_EQ(rst(), expected) << joined(rst());
  EXPECT_TRUE(err().empty()) << joined(err());
}

// Adds a plane element whose stored values tell their own position, so a wrong row or column in
// the table can be recognised from the number printed. The stress table joins two sources: TE01 by
// element and point, and TN01 by node index.
class PlaneListing : public ResultsListing {
 protected:
  // One four-node plane-stress element on nodes 1, 2, 4, 3 (node 3 has
  // index 4, node 4 index 3), its points filled with recognisable values.
  void plane(int elements = 1) {
    // Number and index differ for the last two nodes on purpose. The element lists its nodes by
    // number, while the nodal stresses are stored by index, so the listing has to convert one into
    // the other.
    nodes({{1, {0, 0, 0}}, {2, {2, 0, 0}}, {4, {0, 1, 0}}, {3, {2, 1, 0}}});
    group_table({{3, elements, 1, 4}});
    // The same four nodes serve for each element, so a larger count lengthens the table without
    // needing more nodes or nodal stresses.
    element_rows(1, std::vector<std::vector<int>>(static_cast<std::size_t>(elements), {1, 2, 4, 3, 1, 1, 0, 0}));
    titles({"PESO"});
    core::TAMMODELO.NumEstadosSimples = 1;
    // 999 fills the places that the table must not print: positions 6, 7 and 10 of each point.
    std::vector<double> te(static_cast<std::size_t>(90 * elements), 999.0);
    for (int e = 0; e < elements; ++e)
      for (int p = 1; p <= 9; ++p) {
        // Ten values per point and nine points per element. Point 2 of the first element starts at
        // 10 and holds 201 to 205, then the angle 20.3 in position 8 and 209 in position 9; it is
        // printed as row G1.
        double* r = &te[static_cast<std::size_t>(90 * e + 10 * (p - 1))];
        for (int c = 1; c <= 5; ++c) r[c - 1] = 100.0 * p + c;
        r[7] = 10.0 * p + 0.3;
        r[8] = 100.0 * p + 9;
      }
    put_doubles("TE01", 10, 9, elements, te);
    std::vector<double> tn(40, 999.0);
    // Here j is the node index. Node 4 has index 3, so its row must show -3001 and so on, and node
    // 3, with index 4, must show -4001. The negative sign sets these rows apart from those of
    // TE01.
    for (int j = 1; j <= 4; ++j) {
      double* r = &tn[static_cast<std::size_t>(10 * (j - 1))];
      for (int c = 1; c <= 5; ++c) r[c - 1] = -1000.0 * j - c;
      r[7] = -5.0 * j;
      r[8] = -1000.0 * j - 9;
    }
    put_doubles("TN01", 10, 4, 1, tn);
  }
};

TEST_F(PlaneListing, PlaneStressTable) {
  plane();
  // ESFU comes first so that the empty file proves it wrote nothing, not even a page header. The
  // stress table that follows can then start at page 1.
  under(kUlvo, [] { results::MEESTE("ESFU"); });  // plane groups have no force table
  EXPECT_TRUE(rst().empty());
  under(kUlvo, [] { results::MEESTE("TENS"); });
  // Point 1 is row M., points 2 to 5 are G1 to G4 and points 6 to 9 the corners in the order of
  // the element, 1, 2, 4, 3. The four corners then come a second time with the nodal stresses, and
  // a blank line closes the element: 14 lines.
  const Lines expected{
      "#PAGINA 1",
      "#FECHA",
      "",
      " Estado de cargas  1: PESO",
      "                    T E N S I O N E S   E N   E L E M E N T O S (Tracción +)",
      " Grupo  1   Elementos a Tensión Plana",
      " --------------------------------------------------------------------------------",
      "  Num.Punto           Tensiones           Tensiones Principales Angu.  Von-Mises",
      "   de             (Sistema Global)",
      " Elem.     Sigma-X    Sigma-Y     Tau-XY    Sigma 1   Sigma 2  X-Sig1",
      "          (N/m2  )   (N/m2  )   (N/m2  )   (N/m2  )  (N/m2  )  (º sexa)  (N/m2  )",
      " --------------------------------------------------------------------------------",
      "      1 M.  1.010E+02  1.020E+02  1.030E+02  1.040E+02  1.050E+02  10.3  1.090E+02",
      "      G1  2.010E+02  2.020E+02  2.030E+02  2.040E+02  2.050E+02  20.3  2.090E+02",
      "      G2  3.010E+02  3.020E+02  3.030E+02  3.040E+02  3.050E+02  30.3  3.090E+02",
      "      G3  4.010E+02  4.020E+02  4.030E+02  4.040E+02  4.050E+02  40.3  4.090E+02",
      "      G4  5.010E+02  5.020E+02  5.030E+02  5.040E+02  5.050E+02  50.3  5.090E+02",
      "       1  6.010E+02  6.020E+02  6.030E+02  6.040E+02  6.050E+02  60.3  6.090E+02",
      "       2  7.010E+02  7.020E+02  7.030E+02  7.040E+02  7.050E+02  70.3  7.090E+02",
      "       4  8.010E+02  8.020E+02  8.030E+02  8.040E+02  8.050E+02  80.3  8.090E+02",
      "       3  9.010E+02  9.020E+02  9.030E+02  9.040E+02  9.050E+02  90.3  9.090E+02",
      "       1 -1.001E+03 -1.002E+03 -1.003E+03 -1.004E+03 -1.005E+03  -5.0 -1.009E+03",
      "       2 -2.001E+03 -2.002E+03 -2.003E+03 -2.004E+03 -2.005E+03 -10.0 -2.009E+03",
      "       4 -3.001E+03 -3.002E+03 -3.003E+03 -3.004E+03 -3.005E+03 -15.0 -3.009E+03",
      "       3 -4.001E+03 -4.002E+03 -4.003E+03 -4.004E+03 -4.005E+03 -20.0 -4.009E+03",
      "",
  };
  EXPECT_EQ(rst(), expected) << joined(rst());
}

TEST_F(PlaneListing, FourNodeElementsStartANewPageWhenTheCounterExceeds51) {
  // 15 lines after a page start, 14 per element: 15, 29, 43, 57 > 51.
  plane(5);
  // Elements 1, 2 and 3 begin with the counter at 15, 29 and 43, all within the limit. The fourth
  // would begin at 57, so it opens page 2, and the fifth follows it there.
  under(kUlvo, [] { results::MEESTE("TENS"); });
  const Lines out = rst();
  std::vector<int> page_of_element;
  int page = 0;
  for (const std::string& l : out) {
    if (l.rfind("#PAGINA", 0) == 0) ++page;
    // The M. row opens each element: the element number fills the first 7 characters and the mark
    // comes right after. The length is checked first because compare() throws when the start lies
    // beyond the end of the string.
    if (l.size() > 9 && l.compare(7, 3, " M.") == 0) page_of_element.push_back(page);
  }
  EXPECT_EQ(page_of_element, (std::vector<int>{1, 1, 1, 2, 2}));
  // The group heading is repeated on the second page.
  EXPECT_EQ(std::count(out.begin(), out.end(), " Grupo  1   Elementos a Tensión Plana"), 2);
}

TEST_F(PlaneListing, NodalRowsWithoutNodalStressesShowTheNodesAlone) {
  plane();
  erase("TN01");
  under(kUlvo, [] { results::MEESTE("TENS"); });
  const Lines out = rst();
  // 12 lines of header and heading, 9 points, 4 nodal rows and the closing blank make 26. Without
  // TN01 the nodal rows keep their place but show just the node number, so the length of an
  // element, and with it the page breaks, stays the same.
  ASSERT_EQ(out.size(), 26u) << joined(out);
  EXPECT_EQ(out[20], "       3  9.010E+02  9.020E+02  9.030E+02  9.040E+02  9.050E+02  90.3  9.090E+02");
  EXPECT_EQ((Lines(out.begin() + 21, out.end())), (Lines{"       1", "       2", "       4", "       3", ""}));
}

TEST_F(ResultsListing, DisplacementPagesHoldFortySevenNodes) {
  std::vector<std::pair<int, std::array<double, 3>>> list;
  for (int n = 1; n <= 50; ++n) list.push_back({n, {double(n), 0, 0}});
  nodes(list);
  // Only X is free at each node, so there are 50 equations and equation q belongs to node q. Each
  // displacement equals its node number, which makes a shifted row visible.
  equations(std::vector<std::array<int, 6>>(50, {0, 1, 1, 1, 1, 1}));
  titles({"UNO"});
  core::TAMMODELO.NumEstadosSimples = 1;
  std::vector<double> de(50);
  for (int q = 0; q < 50; ++q) de[static_cast<std::size_t>(q)] = q + 1.0;
  put_doubles("DE01", 50, 1, 1, de);
  under(kUlvo, [] { results::MESDE(); });
  const Lines out = rst();
  // Page 1: header (3), title and heading (7), nodes 1..47; page 2 repeats
  // the title and heading before node 48.
  ASSERT_GE(out.size(), 58u);
  EXPECT_EQ(out[10], "      1  1.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00");
  EXPECT_EQ(out[56], "     47  4.7000E+01  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00");
  EXPECT_EQ((Lines(out.begin() + 57, out.begin() + 63)), (Lines{"", "", "#PAGINA 2", "#FECHA", "",
                                                                 " Estado de cargas  1: UNO"}));
  EXPECT_EQ(out[69], "     48  4.8000E+01  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00");
  EXPECT_EQ(out.size(), 72u);
}

TEST_F(ResultsListing, BarForcePagesHoldFortySixBars) {
  std::vector<std::pair<int, std::array<double, 3>>> list;
  for (int n = 1; n <= 48; ++n) list.push_back({n, {double(n), 0, 0}});
  nodes(list);
  std::vector<std::vector<int>> rows;
  // Bar e joins nodes e and e + 1, so 47 bars need 48 nodes, and each row shows which bar it is by
  // its nodes as well.
  for (int e = 1; e <= 47; ++e) rows.push_back({e, e + 1, 1, 1, 0, 0});
  group_table({{1, 47, 0, 2}});
  element_rows(1, rows);
  titles({"UNO"});
  core::TAMMODELO.NumEstadosSimples = 1;
  put_doubles("ES01", 2, 2, 47, std::vector<double>(4 * 47, 1.0));
  under(kUlvo, [] { results::MEESTE("ESFU"); });
  // The heading of this table is one line longer than that of the displacements, because it names
  // the group. One bar fewer therefore fits on a page: 46 instead of 47.
  const Lines out = rst();
  // Header 3, title and heading 8, bars 1..46 (lines 11..56), then page 2.
  ASSERT_EQ(out.size(), 3u + 8u + 46u + 2u + 3u + 8u + 1u) << joined(out);
  EXPECT_EQ(out[56], "     46   46   47   1.000E+00");
  EXPECT_EQ(out[59], "#PAGINA 2");
  EXPECT_EQ(out.back(), "     47   47   48   1.000E+00");
}

TEST_F(ResultsListing, ReactionRowsOnlyWhereAReactionIsNotZero) {
  truss();
  // Zeros take the place of the reactions that truss() stored. The array is still there, so this
  // is the case of no reaction, not of missing information, and no note is due.
  std::vector<double> re(16, 0.0);
  put_doubles("RE01", 16, 1, 1, re);
  under(kUlvo, [] { results::MESFU("REAC"); });
  const Lines out = rst();
  // No reaction at all: one page with its title and heading, no rows.
  ASSERT_EQ(out.size(), 10u) << joined(out);
  EXPECT_EQ(out[3], " Estado de cargas  1: CARGA VERTICAL");
  EXPECT_EQ(out[9], " " + std::string(78, '-'));
}

TEST_F(ResultsListing, MissingDisplacementsOfAStateStopOnlyTheDisplacements) {
  truss();
  titles({"UNO", "DOS", "TRES"});
  // Three states, with displacements for 1 and 2 and bar forces for all three. DE03 is missing,
  // which is an error; the missing stresses, reactions and nodal forces of states 2 and 3 do not
  // stop the run.
  core::TAMMODELO.NumEstadosSimples = 3;
  put_doubles("DE02", 2, 1, 1, {0.0, 0.0});
  for (std::string_view s : {"ES02", "ES03"}) put_doubles(s, 2, 2, 2, std::vector<double>(8, 0.0));
  listing();
  const Lines out = rst();
  const auto count = [&](std::string_view t) { return std::count(out.begin(), out.end(), std::string(t)); };
  EXPECT_EQ(count("                      D E S P L A Z A M I E N T O S (SCG)"), 2);
  EXPECT_EQ(count("                    E S F U E R Z O S   E N   E L E M E N T O S (SCL)"), 3);
  // The title of state 3 appears once, over its bar forces. The displacement section stops before
  // it writes a title for the state it cannot list, and the sections without data write none
  // either.
  EXPECT_EQ(count(" Estado de cargas  3: TRES"), 1);
  ASSERT_FALSE(platform::message_boxes().empty());
  const std::string box = platform::message_boxes().front().text;
  EXPECT_NE(box.find(" ** ERROR ** en mEsDeH"), std::string::npos) << box;
  EXPECT_NE(box.find("    del estado de carga:   3"), std::string::npos) << box;
  // FU02, RE02 ... are missing: their notes, and the listing goes on.
  EXPECT_TRUE(contains_block(err(), {" * ATENCION * Falta informacion de reacciones", "   para el estado    2"}));
  EXPECT_TRUE(contains_block(err(), {" * ATENCION * Falta informacion de fuerzas en nudos", "   para el estado    3"}));
  // The failed section leaves STATUS at 1, while the switch is cleared as after a good run.
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(core::ORDENES.ListarResultados, 0);
  // The caller's prefix is back although a section failed.
  EXPECT_EQ(prefix(), "Vortane ");
}

TEST_F(ResultsListing, NoEquationsNoDisplacementSection) {
  truss();
  // With no equations there is nothing to list, so MESDE must end before it looks for NECU. The
  // array is deleted to show this: asking for it would leave a note in the error file.
  core::TAMMODELO.NumEcuaciones = 0;
  erase("NECU");
  under(kUlvo, [] { results::MESDE(); });
  EXPECT_TRUE(rst().empty());
  EXPECT_TRUE(err().empty());
}

TEST_F(ResultsListing, MissingCommonArraysGiveTheNotes) {
  // Nothing but the equation count is set, so each of the five sections gives its own note about
  // the missing titles. The first is spelt with an accent and the other four without; err(true)
  // compares them letter by letter.
  core::TAMMODELO.NumEcuaciones = 3;
  listing();
  EXPECT_EQ(err(true), (Lines{" * ATENCION * Falta informacion de títulos de los estados de carga",
                              " * ATENCION * Falta informacion de titulos de los estados de carga",
                              " * ATENCION * Falta informacion de titulos de los estados de carga",
                              " * ATENCION * Falta informacion de titulos de los estados de carga",
                              " * ATENCION * Falta informacion de titulos de los estados de carga"}));
  core::TAMMODELO.NumEcuaciones = 3;
  titles({"UNO"});
  // Titles, groups and nodes now exist and only the equation numbers are missing. The group has 0
  // elements, so the force and stress sections have nothing to ask for. The three sections that
  // work by node add one note each, and 5 + 3 = 8 lines stand in the file.
  put_ints("IGRU", 4, 1, 1, {1, 0, 0, 2});
  put_ints("NUDI", 1, 1, 1, {1});
  listing();
  const Lines e = err(true);
  ASSERT_EQ(e.size(), 8u);
  EXPECT_EQ(e[5], " * ATENCION * Falta informacion de números de ecuaciones          ");
  EXPECT_EQ(e[6], " * ATENCION * Falta informacion de numeros de ecuaciones          ");
  EXPECT_EQ(e[7], " * ATENCION * Falta informacion de numeros de ecuaciones          ");
  // Missing arrays of this kind give notes, not errors.
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(ResultsListing, MissingGroupArraysAndUnknownKinds) {
  truss();
  // Kind 9 is not known to the listing. It gives a note with the kind and the group number, and
  // does not raise the fault as an error box would.
  group_table({{1, 2, 0, 2}, {9, 0, 0, 2}});
  put_ints("IE02", 1, 6, 1, {0, 0, 0, 0, 0, 0});
  under(kUlvo, [] { results::MEESTE("ESFU"); });
  EXPECT_EQ(err(), (Lines{"", " * ATENCION * La informacion de grupos", "   contiene un identificador desconocido (   9)",
                          "   para el grupo    2"}));
  // The note for group 1 is now the last line: nothing about group 2 follows it, although its kind
  // is still unknown.
  erase("IE01");
  under(kUlvo, [] { results::MEESTE("ESFU"); });
  EXPECT_EQ(err().back(), " * ATENCION * Falta informacion de los elementos del grupo    1");
}

// A clock whose wall time moves on a millisecond at every reading: each page
// header of a listing shows a time of its own.
class TickingClock final : public platform::Clock {
 public:
  // The time is read before the clock moves on, so the first reading gives the starting time and
  // two readings never agree. Replacing the clock by a new one starts the same series of times
  // again.
  platform::WallTime wall_now() override {
    const platform::WallTime t = clock_.wall_now();
    clock_.advance(0.001);
    return t;
  }
  double monotonic_seconds() override { return clock_.monotonic_seconds(); }
  double cpu_seconds() override { return clock_.cpu_seconds(); }
  void sleep_ms(std::int64_t ms) override { clock_.sleep_ms(ms); }

 private:
  platform::VirtualClock clock_;
};

// Compares listings of one model written with different thread counts. The ticking clock makes the
// order of the page headers visible in the text: a header started out of turn would carry another
// time.
class ThreadedListing : public ResultsListing {
 protected:
  void SetUp() override {
    ResultsListing::SetUp();
    // Installed after the base set-up, and by address: clock_ may be assigned a new value later
    // and stays the clock in use.
    platform::set_clock(&clock_);
  }
  void TearDown() override {
    // clock_ belongs to the fixture and ends with it, so the platform must let go of it first. The
    // thread count and the write failure are global too and would otherwise reach the next test.
    platform::set_clock(nullptr);
    analysis::HILOS_CALCULO.Hilos = 0;
    core::inject_write_failure("", 0, 0);
    ResultsListing::TearDown();
  }
  // Tables large enough to be formatted on threads, in several batches of
  // chunks: node numbers with gaps (left out), reactions at some nodes only
  // (nodes with a page test and no row), pinned bars, rigid-jointed bars and
  // four-node plane elements, with values of every magnitude and sign.
  void model() {
    constexpr int kNodes = 6000, kBars = 20000, kRigid = 3000, kPlane = 700;
    std::vector<std::pair<int, std::array<double, 3>>> list;
    std::vector<std::array<int, 6>> codes;
    for (int n = 1; n <= kNodes; ++n) {
      // Leaves out 857 of the 6000 numbers, so 5143 nodes remain and number and index drift
      // further apart along the list.
      if (n % 7 == 0) continue;
      list.push_back({n, {double(n), 0, 0}});
      // X is held at multiples of 5 and free elsewhere; Y is free at each node and the other four
      // directions are held.
      codes.push_back({n % 5 == 0, 0, 1, 1, 1, 1});
    }
    nodes(list);
    equations(codes);
    const int nu = static_cast<int>(list.size());
    // The two counts are read after equations() has numbered the directions; the three result
    // arrays take their lengths from them.
    const int neq = core::TAMMODELO.NumEcuaciones, nr = core::TAMMODELO.NumGdlRestringidos;
    // The power runs from 10^-11 (i % 23 = 0) to 10^11 (i % 23 = 22) and the sine changes the
    // sign. The different factors and offsets in the calls below keep the arrays from holding the
    // same series.
    const auto value = [](int i) { return std::sin(0.37 * i) * std::pow(10.0, i % 23 - 11); };
    std::vector<double> de(static_cast<std::size_t>(neq)), re(static_cast<std::size_t>(nr)),
        fu(static_cast<std::size_t>(neq + nr));
    for (std::size_t i = 0; i < de.size(); ++i) de[i] = value(static_cast<int>(i));
    for (std::size_t i = 0; i < re.size(); ++i) re[i] = i % 4 == 0 ? 0.0 : value(static_cast<int>(3 * i + 1));
    for (std::size_t i = 0; i < fu.size(); ++i) fu[i] = value(static_cast<int>(5 * i + 2));
    put_doubles("DE01", neq, 1, 1, de);
    put_doubles("RE01", nr, 1, 1, re);
    put_doubles("FU01", neq + nr, 1, 1, fu);

    group_table({{1, kBars, 0, 2}, {2, kRigid, 0, 2}, {3, kPlane, 1, 4}});
    // Wraps round at the end of the list, since 20000 bars need more nodes than the 5143 there
    // are. It gives the node number, not the index, as the element rows require.
    const auto node = [&](int i) { return list[static_cast<std::size_t>(i % nu)].first; };
    std::vector<std::vector<int>> bars, rigid, plane;
    for (int e = 0; e < kBars; ++e) bars.push_back({node(e), node(e + 1), 1, 1, 0, 0});
    for (int e = 0; e < kRigid; ++e) rigid.push_back({node(e), node(e + 3), 1, 1, 0, 0});
    for (int e = 0; e < kPlane; ++e) plane.push_back({node(e), node(e + 1), node(e + 2), node(e + 3), 1, 1, 0, 0});
    element_rows(1, bars);
    element_rows(2, rigid);
    element_rows(3, plane);
    // The result arrays count the elements of the three groups in one series, so their last
    // dimension is the sum, 23700.
    const int ne = kBars + kRigid + kPlane;
    std::vector<double> es(static_cast<std::size_t>(12 * ne)), te(static_cast<std::size_t>(90 * ne)),
        tn(static_cast<std::size_t>(10 * nu));
    for (std::size_t i = 0; i < es.size(); ++i) es[i] = value(static_cast<int>(7 * i + 3));
    for (std::size_t i = 0; i < te.size(); ++i) te[i] = value(static_cast<int>(11 * i + 5));
    for (std::size_t i = 0; i < tn.size(); ++i) tn[i] = value(static_cast<int>(13 * i + 6));
    put_doubles("ES01", 6, 2, ne, es);
    put_doubles("TE01", 10, 9, ne, te);
    put_doubles("TN01", 10, nu, 1, tn);
    titles({"HILOS"});
    core::TAMMODELO.NumEstadosSimples = 1;
  }
  // The results file written on `threads` threads from its beginning, with
  // its pages numbered from 1.
  Lines listed(int threads) {
    analysis::HILOS_CALCULO.Hilos = threads;
    // Back to the start of the file, so that each run writes over the one before. CABPAG then
    // begins with page 1 again; without it the page numbers would carry on and no two runs could
    // be equal.
    EXPECT_EQ(core::rewind_unit(kRst), 0);
    int header = 0;
    core::CABPAG(kRst, header, 1);
    listing();
    // The records must have reached the file before it is read back. They are read with their
    // trailing blanks, so the padding is compared too.
    core::flush_unit(kRst);
    return lines(kRst, true);
  }

  TickingClock clock_;
};

TEST_F(ThreadedListing, ThreadsWriteTheRecordsOfOneThread) {
  model();
  const Lines one = listed(1);
  EXPECT_EQ(core::STATUS, 0) << joined(err());
  EXPECT_EQ(core::unit_write_error(kRst), 0);
  // Every page header has its own time: the pages are started one after
  // another, in order, whatever the thread count.
  std::set<std::string> stamps;
  std::size_t pages = 0;
  // The time stands on the line after the page number, hence the bound i + 1. As many different
  // times as pages means that no header repeats another.
  for (std::size_t i = 0; i + 1 < one.size(); ++i)
    if (one[i].find("Página ") != std::string::npos) {
      ++pages;
      stamps.insert(one[i + 1]);
    }
  ASSERT_GT(pages, 500u);
  EXPECT_EQ(stamps.size(), pages);
  for (int threads : {2, 5}) {
    // Starts the times again from the same value, so that the headers of this run can equal those
    // of the first.
    clock_ = TickingClock();
    const Lines many = listed(threads);
    EXPECT_EQ(core::STATUS, 0) << joined(err());
    ASSERT_EQ(many.size(), one.size()) << threads << " threads";
    // Stops at the first line that differs instead of printing two whole listings.
    for (std::size_t i = 0; i < one.size(); ++i) ASSERT_EQ(many[i], one[i]) << "line " << i << ", " << threads << " threads";
  }
}

TEST_F(ThreadedListing, AFailedWriteStopsAtTheSameRecordOnThreads) {
  model();
  // Records of the first pages, of the middle of the bar table and of the
  // plane table.
  for (long records : {30L, 25'017L, 60'000L}) {
    Lines files[2];
    for (int t = 0; t < 2; ++t) {
      clock_ = TickingClock();
      // The write error stays with the unit until it is cleared, so each run begins without one;
      // the failure is set afterwards and counts from the first record of the run.
      core::clear_unit_write_error(kRst);
      core::inject_write_failure("p.rst", records, ENOSPC);
      files[t] = listed(t == 0 ? 1 : 4);
      core::inject_write_failure("", 0, 0);
      EXPECT_EQ(core::unit_write_error(kRst), ENOSPC);
      core::clear_unit_write_error(kRst);
      core::STATUS = 0;
    }
    // Exactly the records accepted before the failure are in the file. Threads may have formatted
    // later ones already, but none of them may be written.
    EXPECT_EQ(files[0].size(), static_cast<std::size_t>(records));
    EXPECT_EQ(files[1], files[0]) << records << " records";
  }
}

// A truss solved by the real engine: the listing shows its equation
// numbering, and the reactions balance the load.
TEST_F(ResultsListing, TrussSolvedByTheEngine) {
  nodes({{1, {0, 0, 0}}, {2, {4, 0, 0}}, {3, {0, 3, 0}}});
  put_ints("NUDR", 1, 3, 1, {1, 2, 3});
  // Six codes for each of the nodes in NUDR, in the same order: nodes 1 and 3 are held in full and
  // node 2 is free in X and Y.
  put_ints("IGDR", 6, 3, 1, {1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  core::TAMMODELO.NumNudosRest = 3;
  put_doubles("PROM", 1, 8, 1, {2.0e11, 8.0e10, 0.3, 0, 0, 0, 0, 0}, kComun);
  core::TAMMODELO.NumMateriales = 1;
  std::vector<double> proe(22, 0.0);
  proe[0] = 1.0e-3;
  put_doubles("PROE", 1, 22, 1, proe, kComun);
  core::TAMMODELO.NumPropiedades = 1;
  group_table({{1, 2, 0, 2}});
  core::TAMMODELO.HayBNAE = 1;
  core::TAMMODELO.MaxElemsGrupo = 2;
  core::TAMMODELO.TipoGrupo[0] = 1;
  element_rows(1, {{1, 2, 1, 1, 0, 0}, {3, 2, 1, 1, 0, 0}});
  put_doubles("CA01", 2, 3, 1, {0, 0, 0, 1, 1, 1});
  put_doubles("LONG", 2, 1, 1, {4.0, 5.0}, kComun);
  titles({"CARGA"});
  core::TAMMODELO.NumEstadosSimples = 1;
  put_ints("TICA", 6, 1, 1, {1, 0, 0, 0, 0, 0}, kComun);
  put_doubles("VGRA", 1, 3, 1, {0, 0, 0});
  put_ints("NC01", 1, 1, 1, {2});
  // A load of -3000 in Y on node 2, the node named in NC01.
  put_doubles("FN01", 6, 1, 1, {0, -3000.0, 0, 0, 0, 0});
  // Parameters, steps and state of the analysis are global, so they are cleared before the order
  // is given; ULVOAN then carries out that order.
  input::ParamsAnalisis = {};
  analysis::PasosAnalisis.fill(0);
  analysis::LiberaAnalisis();
  analysis::OrdenAnalisis("ANALISIS");
  analysis::ULVOAN(1);
  ASSERT_EQ(core::STATUS, 0) << joined(err());
  listing();
  EXPECT_EQ(core::STATUS, 0) << joined(err());
  const Lines out = rst();
  // Bar 2 (3-4-5 triangle) carries 5000 N in tension: ES(1,1) = -N.
  EXPECT_NE(std::find(out.begin(), out.end(), "      2    3    2  -5.000E+03"), out.end()) << joined(out);
  // Bar 2 drops 3 over a length of 5, so 5000 x 3/5 = 3000 carries the load and 5000 x 4/5 = 4000
  // pushes bar 1. Bar 1 is in compression, N = -4000, and the table shows +4000.
  EXPECT_NE(std::find(out.begin(), out.end(), "      1    1    2   4.000E+03"), out.end()) << joined(out);
  // Reactions at nodes 1 and 3 only (node 2 is held in Z and rotations
  // with no reaction).
  const auto title = std::find(out.begin(), out.end(), "                        R E A C C I O N E S (SCG)");
  ASSERT_NE(title, out.end());
  // The title is followed by 5 heading lines, so the first row is at + 6. The X reactions cancel,
  // 4000 - 4000, and the 3000 in Y at node 3 balances the load.
  EXPECT_EQ(*(title + 6), "      1  4.0000E+03  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00");
  EXPECT_EQ(*(title + 7), "      3 -4.0000E+03  3.0000E+03  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00");
  EXPECT_EQ(*(title + 8), "");
  analysis::LiberaAnalisis();
}

}  // namespace
}  // namespace listing_test
