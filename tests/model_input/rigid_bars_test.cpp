// Rigid-jointed bar groups: release codes, auxiliary points and TRAS, the
// offsets, the generation in three directions with nodes numbered with
// gaps, the failures of the group, and the node types after a whole read.
#include "model_input/rigid_bars.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/data_line.hpp"
#include "model/node_info.hpp"
#include "model_input/reader.hpp"
#include "elements_test_support.hpp"

namespace {

using namespace core::literals;

// Checks how the lines of a GRUP BNR block become the stored arrays of a rigid-jointed bar group.
// Most tests give node lines and element lines to read(), look at core::STATUS, and then compare
// rows of the IE, LN and CA arrays (ends and property numbers, release masks, auxiliary points) or
// search the errors and warnings files. Tests that loop over cases call TearDown() and SetUp()
// themselves, since one test body has one fixture. Some input goes round read(): release codes go
// straight to CODLIB, and the last test runs the whole reader.
class RigidBars : public element_test::ElementBlockTest {};

// A digit d from 1 to 6 sets the decimal digit of the mask worth 10^(6-d), so 456 gives 100 + 10 +
// 1 = 111, in whatever order the digits come. A repeated or out-of-range digit costs one fault and
// two lines in the errors file, but the other digits still count: 445 gives 110.
TEST_F(RigidBars, ReleaseCodesBecomeMasks) {
  struct Case {
    std::int64_t code;
    // The mask is a decimal number made of zeros and ones, not a bit pattern: 111 here is one
    // hundred and eleven.
    std::int32_t mask;
    int faults;
    std::vector<std::string> lines;  // the errors file
  };
  const std::string omitted(" Se omite el dato erróneo"_l1.substr(1));
  const Case cases[] = {
      {0, 0, 0, {}},
      {456, 111, 0, {}},
      {4, 100, 0, {}},
      {1, 100000, 0, {}},
      {123456, 111111, 0, {}},
      {654321, 111111, 0, {}},
      {56, 11, 0, {}},
      {445, 110, 1, {"* ATENCION * Codigo de liberacion repetido (          4)", omitted}},
      {7, 0, 1, {"* ATENCION * Codigo de liberacion fuera de rango (          7)", omitted}},
      // More than six digits: the leading "digit" is 12.
      {1234567, 1111, 2,
       {"* ATENCION * Codigo de liberacion fuera de rango (         12)", omitted,
        "* ATENCION * Codigo de liberacion fuera de rango (          7)", omitted}},
      {-45, 0, 2,
       {"* ATENCION * Codigo de liberacion fuera de rango (         -4)", omitted,
        "* ATENCION * Codigo de liberacion fuera de rango (         -5)", omitted}},
  };
  // The whole errors file is compared below, so each case needs a fresh fixture; lines left by an
  // earlier case would make the comparison fail.
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    // Starting from -1 shows that CODLIB writes the mask even when the result is 0, as for codes
    // 0, 7 and -45.
    std::int32_t mask = -1;
    int faults = 0;
    model_input::CODLIB(reader_test::kErr, c.code, mask, faults);
    EXPECT_EQ(mask, c.mask) << c.code;
    EXPECT_EQ(faults, c.faults) << c.code;
    EXPECT_EQ(errors(), c.lines) << c.code;
  }
}

TEST_F(RigidBars, BarsWithAuxiliaryPointsReleasesAndTras) {
  read({"1 0 0 0", "2 0 0 5", "3 2 2 2", "4 4 0 0"},
       {"GRUP BNR",  //
        "1 1 2 1 1",                              // along Z: the point along Y
        "2 1 4 1 2 0 0 LIBE 0 456",               // releases at end j
        "3 4 1 2 1 3",                            // auxiliary node 3
        "TRAS 0 0 1",                             //
        "4 1 4 1 1 3",                            // node 3 moved up by TRAS
        "5 1 4 1 1 0 0 CAR 0 1 0 LIBE 156 0",     // a point written from node i, and TRAS
        "6 4 2 1 1 0 5 CA 7 7 7"});
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(warnings()) << testing::PrintToString(errors());
  // Each group takes four entries of IGRU, and the second is its number of bars, 6 here.
  EXPECT_EQ(ints("IGRU"), (std::vector<int>{2, 6, 0, 2}));
  EXPECT_EQ(core::TAMMODELO.HayBNRE, 1);
  EXPECT_EQ(shape("IE01").nf, 6);
  EXPECT_EQ(shape("LN01").nf, 6);
  EXPECT_EQ(row("IE01", 1), (std::vector<int>{1, 2, 1, 1, 0, 0}));
  EXPECT_EQ(row("LN01", 1), (std::vector<int>{0, 0}));
  // With no point given, it lies along Y from node i at the bar's own length: 5 for bar 1, and 4
  // for bar 2 below, both starting at the origin.
  EXPECT_EQ(point("CA01", 1), (std::vector<double>{0, 5, 0}));
  EXPECT_EQ(row("LN01", 2), (std::vector<int>{0, 111}));
  EXPECT_EQ(point("CA01", 2), (std::vector<double>{0, 4, 0}));
  EXPECT_EQ(row("IE01", 3), (std::vector<int>{4, 1, 2, 1, 3, 0}));
  EXPECT_EQ(point("CA01", 3), (std::vector<double>{2, 2, 2}));
  // TRAS acts on the lines after it: bar 3 took node 3 as it stands, (2, 2, 2), while bar 4 gets
  // (2, 2, 2) + (0, 0, 1).
  EXPECT_EQ(point("CA01", 4), (std::vector<double>{2, 2, 3}));
  EXPECT_EQ(row("IE01", 5)[4], 0);
  // CAR counts from node i, here the origin, and TRAS is added on top: (0, 0, 0) + (0, 1, 0) + (0,
  // 0, 1).
  EXPECT_EQ(point("CA01", 5), (std::vector<double>{0, 1, 1}));
  EXPECT_EQ(row("LN01", 5), (std::vector<int>{100011, 0}));
  EXPECT_EQ(row("IE01", 6), (std::vector<int>{4, 2, 1, 1, 0, 5}));
  // CA is absolute, unlike CAR: node i lies at (4, 0, 0), yet x stays 7. TRAS still lifts z from 7
  // to 8.
  EXPECT_EQ(point("CA01", 6), (std::vector<double>{7, 7, 8}));
  // Lengths as for every bar.
  EXPECT_EQ(doubles("LONG")[0], 5.0);
  EXPECT_EQ(input::LINEA_DATOS.item(1).text4(), ">CAR");
}

TEST_F(RigidBars, GenerationInThreeDirectionsThroughGappedNumbers) {
  // Nodes 1..4, 11..14, 101..104, 111..114 (16 nodes, numbers up to 114).
  std::vector<std::string> nodes;
  // The hundreds digit of a node number gives z, the tens digit y and the units digit x, so node
  // 112 lies at (2, 1, 1). The expected points below are worked out from the number alone in the
  // same way.
  for (int base : {0, 10, 100, 110})
    for (int k = 1; k <= 4; ++k) {
      const int n = base + k;
      nodes.push_back(std::to_string(n) + " " + std::to_string(k) + " " + std::to_string(base % 100 / 10) + " " +
                      std::to_string(base / 100));
    }
  // L makes 3 bars in a line, P makes 2 such lines and E makes 2 such planes: 3 * 2 * 2 = 12. The
  // first step of each is for the bar number, the others for nodes i and j. The last bar is 2 +
  // 2*1 + 1*3 + 1*6 = 13, from node 1 + 2 + 10 + 100 = 113 to 114.
  read(nodes, {"GRUP BNA", "1 1 2 1 1",  // a group before: the bars start at 2
               "GRUP BNR", "2 1 2 1 1 0 0 CA 1 1 1 LIBE 0 456 L 3 1 1 1", "P 2 3 10 10", "E 2 6 100 100"});
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(warnings()) << testing::PrintToString(errors());
  const std::vector<int> igru = ints("IGRU");
  // The first four entries belong to the BNA group, so they are skipped.
  EXPECT_EQ(std::vector<int>(igru.begin() + 4, igru.end()), (std::vector<int>{2, 12, 0, 2}));
  ASSERT_EQ(shape("IE02").nf, 12);
  const int ends[12][2] = {{1, 2},     {2, 3},     {3, 4},     {11, 12},   {12, 13},   {13, 14},
                           {101, 102}, {102, 103}, {103, 104}, {111, 112}, {112, 113}, {113, 114}};
  for (int e = 1; e <= 12; ++e) {
    const int i = ends[e - 1][0], j = ends[e - 1][1];
    // Rows count from 1 within the group, so row e holds the bar numbered e + 1 in the model.
    EXPECT_EQ(row("IE02", e), (std::vector<int>{i, j, 1, 1, 0, 0})) << e;
    EXPECT_EQ(row("LN02", e), (std::vector<int>{0, 111})) << e;
    // The point keeps its offset (1, 1, 1) from node i, read through NUDI.
    const double x = i % 10, y = i % 100 / 10 + 1.0, z = i / 100 + 1.0;
    // For the bar from node 112, at (2, 1, 1), the expected point is (2, 2, 2).
    EXPECT_EQ(point("CA02", e), (std::vector<double>{x, y, z})) << e;
  }
  // The first point is the one written: node 1 lies at (1, 0, 0).
  EXPECT_EQ(point("CA02", 1), (std::vector<double>{1, 1, 1}));
}

// A MODI offset is added to the number written and holds until the next MODI of its kind. ELEM -4
// turns bars 5 to 8 into 1 to 4, and CONE 10 20 turns nodes 1 and 2 into 11 and 22. MATE 1 and
// PROP 1 let the lines write 0 for both sets.
TEST_F(RigidBars, OffsetsOfTheGroup) {
  read(row_of_nodes(30), {"GRUP BNR", "MODI ELEM -4", "MODI CONE 10 20", "MODI MATE 1", "MODI PROP 1", "5 1 2 0 0",
                          "MODI CONE 5", "6 1 2 0 0", "MODI INFO EJES 7", "MODI INFO DISE 2", "7 1 2 0 0 1 1",
                          "MODI CONE 3 4", "8 1 2 0 0"});
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(warnings()) << testing::PrintToString(errors());
  EXPECT_EQ(row("IE01", 1), (std::vector<int>{11, 22, 1, 1, 0, 0}));
  // "MODI CONE 5", one number: node i's offset becomes 0, node j keeps its 20.
  EXPECT_EQ(row("IE01", 2), (std::vector<int>{1, 22, 1, 1, 0, 0}));
  // EJES is added to the fifth column and DISE to the sixth: 1 + 7 = 8 and 1 + 2 = 3. Bar 8 writes
  // neither number and gets the bare offsets, 7 and 2.
  EXPECT_EQ(row("IE01", 3), (std::vector<int>{1, 22, 1, 1, 8, 3}));
  EXPECT_EQ(row("IE01", 4), (std::vector<int>{4, 6, 1, 1, 7, 2}));
}

// Bars 1, 2 and 4 are three definitions with a highest number of 4. That mismatch is reported in
// both files and counts as one fault, enough to fail the load.
TEST_F(RigidBars, NumberingGapsFailTheLoad) {
  read(row_of_nodes(5), {"GRUP BNR", "1 1 2 1 1", "2 2 3 1 1", "4 3 4 1 1"});
  EXPECT_EQ(core::STATUS, 1);
  const std::vector<std::string> e = errors();
  EXPECT_TRUE(has(e, "* ATENCION * Se han definido     3 elementos, habiendose numerado hasta el      4"))
      << testing::PrintToString(e);
  EXPECT_TRUE(has(e, "Se debe comprobar la numeracion"));
  const std::vector<std::string> w = warnings();
  EXPECT_TRUE(has(w, "Se han definido      3 elementos BNRE,")) << testing::PrintToString(w);
  EXPECT_TRUE(has(w, "habiendose numerado hasta el      4"));
  EXPECT_TRUE(has(w, "Compruebe la numeracion"));
  EXPECT_TRUE(has(w, "Detectados    1 fallos"));
  EXPECT_TRUE(has(w, "** ERROR ** En lectura de elementos"));
}

// A faulty item does not end the reading: the errors file holds messages from all five lines, and
// the load fails in the end.
TEST_F(RigidBars, FaultyItemsAreCounted) {
  read(row_of_nodes(5), {"GRUP BNR", "1 1.5 2 1 1", "2 2 -3 1 1", "3 3 4 A 1 0 0 LIBE 0 7", "4 4 5 1 9",
                         "0 4 5 1 1"});
  EXPECT_EQ(core::STATUS, 1);
  const std::vector<std::string> e = errors();
  for (const char* line : {"* ATENCION * El numero del nudo inicial debe ser entero",
                           "* ATENCION * El numero del nudo final debe ser positivo",
                           "* ATENCION * El numero de conjunto de propiedades de material debe ser entero",
                           "* ATENCION * Codigo de liberacion fuera de rango (          7)",
                           "* ATENCION * El numero del elemento debe ser positivo"})
    EXPECT_TRUE(has(e, line)) << line << testing::PrintToString(e);
  EXPECT_TRUE(has_part(e, "usa el conjunto de propiedades      9"));
  // Element 0 is taken as element 1: the line overwrites bar 1.
  EXPECT_EQ(row("IE01", 1), (std::vector<int>{4, 5, 1, 1, 0, 0}));
}

TEST_F(RigidBars, BarsToNodesThatDoNotExistStopTheGroup) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string_view> notices;
  };
  // The nodes are 1, 2, 3 and 7, so a number can be missing inside the range or lie above it, and
  // each has its own notice. In the last case the bars run 1-2, 2-3 and 3-4, and it is the third
  // that meets the absent node 4.
  const Case cases[] = {
      // Node 5 lies in a gap of the numbering 1, 2, 3, 7.
      {{"1 1 5 1 1"},
       {"Número/s de nudo/s (     1     5) sin coordenadas definidas"_l1,
        "** ERROR ** En lectura de datos de elementos de nudos rígidos"_l1, "Línea: 1 1 5 1 1"_l1}},
      {{"1 1 9 1 1"}, {"Número/s de nudo/s (     1     9) > numPN =     7"_l1}},
      // A generated bar reaching past the last node.
      {{"1 1 2 1 1 0 0 L 3 1 1 1"},
       {"Nodo de conexión generado:      4 para elemento:      3"_l1, "que no tiene coordenadas definidas",
        "** ERROR **  En CALBRG"}},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    std::vector<std::string> lines{"GRUP BNR"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    read({"1 0 0 0", "2 1 0 0", "3 2 0 0", "7 3 0 0"}, lines);
    EXPECT_EQ(core::STATUS, 1) << c.lines[0];
    const std::vector<std::string> w = warnings();
    for (const std::string_view n : c.notices) EXPECT_TRUE(has(w, n)) << n << testing::PrintToString(w);
    EXPECT_TRUE(has(w, "** ERROR ** En lectura de elementos"));
  }
}

TEST_F(RigidBars, FullGroupAndMissingCoordinates) {
  // Room for two bars makes the third line the one that fails.
  model_input::CAPMODELO.MaxElementos = 2;
  read(row_of_nodes(5), {"GRUP BNR", "1 1 2 1 1", "2 2 3 1 1", "3 3 4 1 1"});
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(has(errors(), "Memoria insuficiente para almacenar      3 elementos")) << testing::PrintToString(errors());
  EXPECT_TRUE(has(errors(), "Numero maximo de elementos admisibles =      2"));
  EXPECT_TRUE(has(warnings(), "** ERROR ** En lectura de datos de elementos de nudos rígidos"_l1));

  // A group read before any node.
  TearDown();
  SetUp();
  // MLELEM is called without reading any coordinates block first, which the reader of the group
  // must notice by itself.
  load({">ELEMENTOS", "GRUP BNR", "1 1 2 1 1", ">CARGAS"});
  model_input::MLELEM();
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(errors(), (std::vector<std::string>{"** ERROR ** En lectura de datos",
                                                "Falta informacion de coordenadas de nudos",
                                                "Durante la lectura y generacion de datos",
                                                "de elementos barra de nudos rigidos"}));
  EXPECT_TRUE(has(warnings(), "** ERROR ** En MLBNRE"));
}

TEST_F(RigidBars, AReadGivesTheNodeTypes) {
  load({">COORDENADAS", "10 0 0 0", "20 4 0 0", "30 4 3 0", "40 8 3 0", ">MATERIALES", "1 2.1E7 0 0.3",
        ">PROPIEDADES", "1 10", ">ELEMENTOS", "GRUP BNA", "1 10 20 1 1", "GRUP BNR", "2 20 30 1 1", "3 30 40 1 1", "*FIN"});
  core::ORDENES.LecturaPendiente = 1;
  model_input::LECDAT();
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(warnings());
  // Nodes 10, 20, 30, 40 have the internal indices 1 to 4.
  ASSERT_TRUE(model::TABLAS_NUDOS.TipoNudo.has_value());
  // A node met only by the BNA bar gets 1, one met only by BNR bars gets 2, and node 20, where
  // both kinds meet, gets 12.
  EXPECT_EQ(*model::TABLAS_NUDOS.TipoNudo, (std::vector<std::int32_t>{1, 12, 2, 2}));
  EXPECT_TRUE(has(status_bar_, "Tipos de nudos ..."));
  EXPECT_EQ(status_bar_.back(), "Fin de la entrada de datos");
}

}  // namespace
