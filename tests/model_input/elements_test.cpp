// The elements block: groups and IGRU, element lines of pinned bars and
// plane elements, their generation and auxiliary points, the faults counted
// to the end of the block, and the checks of nodes, materials and property
// sets against what the earlier blocks defined.
#include "model_input/elements.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/data_line.hpp"
#include "model_input/coordinates.hpp"
#include "elements_test_support.hpp"

namespace {

using namespace core::literals;
using model_input::MLELEM;

// Drives the elements reader through small data files and checks the group table, the arrays of
// each group and the messages. Most tests hand nodes and element lines to read, which loads
// coordinates, materials and properties before MLELEM, so that references to them can be checked.
// Results are then looked up by group and by row within the group, not by element number. Some
// faults are counted while reading goes on and others end it early; the messages and the later
// groups tell them apart. Tests with several scenarios call TearDown and SetUp between them.
class Elements : public element_test::ElementBlockTest {
 protected:
  // Column g of IGRU.
  static std::vector<int> group(int g) {
    // IGRU holds four values per group, one group after another: type, highest row used, subtype
    // and nodes per element. Counting g from 1, group 2 starts at index 4; {3, 3, 1, 8} there
    // means type 3, rows up to 3, subtype 1 and eight nodes.
    const std::vector<int> t = ints("IGRU");
    return {t.begin() + 4 * (g - 1), t.begin() + 4 * g};
  }
  // The status, the count and the closing messages must all be present. The count is exact, so one
  // fault too many fails the test just as one missing does.
  bool failed_with_faults(int n) {
    const std::vector<std::string> w = warnings();
    return core::STATUS == 1 && has(w, "Detectados " + reader_test_num(n) + " fallos") &&
           has(w, "Ver archivo de errores:") && has(w, "En lectura de grupos de elementos (ELELEM)") &&
           has(w, "** ERROR ** En lectura de elementos");
  }
  // Right-aligns the number in four columns to match the message: 3 becomes three blanks and a 3.
  // The number must have at most four digits, as the padding is an unsigned difference.
  static std::string reader_test_num(int n) {
    std::string s = std::to_string(n);
    return std::string(4 - s.size(), ' ') + s;
  }
  // A square of side 2 with corners 1 to 4 and mid-side nodes 5 to 8. Bars along its sides
  // therefore have length 2, and plane elements on its corners have area 4.
  static std::vector<std::string> square_nodes() {
    return {"1 0 0 0", "2 2 0 0", "3 2 2 0", "4 0 2 0", "5 1 0 0", "6 2 1 0", "7 1 2 0", "8 0 1 0"};
  }
};

// A row of an IE array holds the nodes, then material, property set, axis item and design item,
// the last two being 0 when not given. Element 4 thus ends in 2, 1, 0, 0. CA02 is absent because
// the plane group stores no auxiliary points.
TEST_F(Elements, MixedGroupsFillIgruAndNumberElementsOnward) {
  read(square_nodes(),
       {"GRUP BNA", "1 1 2 1 1", "2 2 3 1 2",  //
        "GRUP EPTP 8", "3 1 2 3 4 5 6 7 8 1 1", "4 1 2 3 4 5 6 7 8 2 1", "5 1 2 3 4 5 6 7 8 1 2"});
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(warnings());
  const core::TamModelo& t = core::TAMMODELO;
  EXPECT_EQ(shape("IGRU").nc, 2);
  EXPECT_EQ(group(1), (std::vector<int>{1, 2, 0, 2}));
  EXPECT_EQ(group(2), (std::vector<int>{3, 3, 1, 8}));
  EXPECT_EQ(t.NumElementos, 5);
  EXPECT_EQ(t.NumGrupos, 2);
  EXPECT_EQ(t.MaxElemsGrupo, 3);
  EXPECT_EQ(t.HayBNAE, 1);
  EXPECT_EQ(t.HayEPTP, 1);
  EXPECT_EQ(t.HayBNRE + t.HayEPDP, 0);
  // These arrays count from 0, so index 1 is group 2; its type and subtype repeat the first and
  // third values of its IGRU column.
  EXPECT_EQ(t.TipoGrupo[1], 3);
  EXPECT_EQ(t.SubtipoGrupo[1], 1);
  // Elements 3, 4, 5 are rows 1..3 of group 2.
  EXPECT_EQ(shape("IE02").nf, 3);
  EXPECT_EQ(row("IE02", 2), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 2, 1, 0, 0}));
  EXPECT_EQ(row("IE01", 2), (std::vector<int>{2, 3, 1, 2, 0, 0}));
  EXPECT_FALSE(exists("CA02"));
  EXPECT_EQ(shape("CA01").nf, 2);
  // Lengths of the bars, areas of the plane elements.
  EXPECT_EQ(doubles("LONG"), (std::vector<double>{2, 2, 4, 4, 4}));
  EXPECT_EQ(core::ESTADO_MODELO.ElementosTratados, 1);
  // The line that ended the block is current for the next reader.
  EXPECT_EQ(input::LINEA_DATOS.item(1).text4(), ">CAR");
  EXPECT_EQ(status_bar_.back(), "Elementos ...");
}

// A wrong group number is a notice and not a fault: the status stays 0, and the group is stored
// under its place in the block, so its array is IE01 and not IE05.
TEST_F(Elements, GroupNumberOtherThanItsOrderIsReplaced) {
  read(square_nodes(), {"GRUP 5 BNA", "1 1 2 1 1"});
  ASSERT_EQ(core::STATUS, 0);
  const std::vector<std::string> w = warnings();
  EXPECT_TRUE(has(w, "* ATENCION * La numeracion del grupo es incorrecta (   5)")) << testing::PrintToString(w);
  EXPECT_TRUE(has(w, "Se adopta el número correcto (   1)"_l1));
  EXPECT_EQ(group(1), (std::vector<int>{1, 1, 0, 2}));
  EXPECT_TRUE(exists("IE01"));
}

// EPDP shares type 3 with EPTP and differs only in the subtype, 2 instead of 1, so both IGRU and
// the flag HayEPDP are checked.
TEST_F(Elements, PlaneStrainWithoutCountHasFourNodes) {
  read(square_nodes(), {"GRUP EPDP", "1 1 2 3 4 1 1"});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(group(1), (std::vector<int>{3, 1, 2, 4}));
  EXPECT_EQ(core::TAMMODELO.HayEPDP, 1);
  EXPECT_EQ(core::TAMMODELO.SubtipoGrupo[0], 2);
}

// A refused group counts as one fault but keeps its number: its IGRU column stays zero, no IE01 is
// created, and the next group is stored as 2. The skipped lines do not advance the element
// numbering, so the bar of group 2 can be element 1.
TEST_F(Elements, RefusedGroupKindsFailTheLoad) {
  struct Case {
    const char* grup;
    std::string_view notice;
    std::vector<int> column;  // IGRU column of the refused group
  };
  const Case cases[] = {
      {"GRUP EPDP 9", "* ATENCION * Número de nudos fuera de rango      9 para el grupo    1"_l1, {0, 0, 0, 0}},
      {"GRUP EPXX", "* ATENCION * Tipo de elemento plano no valido (EPXX) para el grupo    1", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Each case needs its own start: read requires status 0 after the earlier blocks, and the case
    // before has left it at 1.
    TearDown();
    SetUp();
    // The refused group's lines are skipped; the next "GRUP" line is group 2.
    read(square_nodes(), {c.grup, "1 1 2 3 4 1 1", "GRUP BNA", "1 1 2 1 1"});
    EXPECT_TRUE(has(errors(), c.notice)) << c.grup << testing::PrintToString(errors());
    EXPECT_TRUE(failed_with_faults(1)) << c.grup << testing::PrintToString(warnings());
    EXPECT_EQ(group(1), c.column) << c.grup;
    EXPECT_EQ(group(2), (std::vector<int>{1, 1, 0, 2})) << c.grup;
    EXPECT_FALSE(exists("IE01"));
    EXPECT_EQ(core::TAMMODELO.NumGrupos, 2);
    EXPECT_EQ(core::ESTADO_MODELO.ElementosTratados, 0);
  }
}

// BNAE is not a known group word. Unlike a refused plane type, whose group is skipped, it ends the
// block, and the current line stays at that GRUP line instead of moving on to the next block.
TEST_F(Elements, UnknownTypeWordEndsTheBlockAndFailsTheLoad) {
  read(square_nodes(), {"GRUP BNA", "1 1 2 1 1", "GRUP BNAE", "2 1 2 1 1", "GRUP BNA", "3 1 2 1 1"});
  EXPECT_TRUE(has(errors(), "* ATENCION * Tipo de elementos sin especificar, o inexistente"));
  EXPECT_TRUE(failed_with_faults(1)) << testing::PrintToString(warnings());
  EXPECT_EQ(group(1), (std::vector<int>{1, 1, 0, 2}));
  EXPECT_FALSE(exists("IE03"));  // the following groups are not read
  EXPECT_EQ(input::LINEA_DATOS.item(1).text4(), "GRUP");
}

// Three faults in two lines: the node A, the material 1.5 and MODI ELEM without a value. The
// material message goes to the warnings file and the other two to the errors file, yet all three
// enter the same count.
TEST_F(Elements, FaultyItemsAreCountedToTheEndOfTheBlock) {
  read(square_nodes(), {"GRUP BNA", "1 A 2 1.5 1", "MODI ELEM", "GRUP BNA", "2 1 2 1 1"});
  const std::vector<std::string> e = errors();
  EXPECT_TRUE(has(e, "* ATENCION * El numero de nudo debe ser entero")) << testing::PrintToString(e);
  EXPECT_TRUE(has(e, "* ATENCION * Faltan datos para MODIFICAR ELEMENTOS. Se ignora"));
  EXPECT_TRUE(has(warnings(), "El numero del material debe ser entero"));
  EXPECT_TRUE(failed_with_faults(3)) << testing::PrintToString(warnings());
  // The errors file ends with a blank line; the second group was still read.
  ASSERT_FALSE(e.empty());
  EXPECT_EQ(e.back(), "");
  EXPECT_EQ(group(2), (std::vector<int>{1, 1, 0, 2}));
  // The letter leaves node 0, and the material 1.5 is cut to 1.
  EXPECT_EQ(row("IE01", 1), (std::vector<int>{0, 2, 1, 1, 0, 0}));  // stored as read
}

// When no point is given, these bars get their first node plus the bar's vector turned a quarter
// turn, (x, y) to (-y, x). Element 6 runs from (0, 3) to (0, 0): its vector (0, -3) turns into (3,
// 0), which gives (3, 3, 0). CAR or CA sets the point by coordinates, and a node number in the
// axis item takes that node's position.
TEST_F(Elements, AuxiliaryPointsOfPinnedBars) {
  read({"1 0 0 0", "2 4 0 0", "3 0 3 0"},
       {"GRUP BNA", "1 1 2 1 1", "2 1 3 1 1", "3 1 2 1 1 0 0 CAR 0 0 1", "4 1 2 1 1 0 0 CA 5 5 5", "5 1 2 1 1 3",
        "6 3 1 1 1"});
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(warnings());
  EXPECT_EQ(row("IE01", 1), (std::vector<int>{1, 2, 1, 1, 0, 0}));
  EXPECT_EQ(point("CA01", 1), (std::vector<double>{0, 4, 0}));   // along X: d along Y
  EXPECT_EQ(point("CA01", 2), (std::vector<double>{-3, 0, 0}));  // along +Y: d along -X
  EXPECT_EQ(point("CA01", 3), (std::vector<double>{0, 0, 1}));
  EXPECT_EQ(row("IE01", 3)[4], 0);
  EXPECT_EQ(point("CA01", 4), (std::vector<double>{5, 5, 5}));
  EXPECT_EQ(row("IE01", 5)[4], 3);
  EXPECT_EQ(point("CA01", 5), (std::vector<double>{0, 3, 0}));   // the auxiliary node
  EXPECT_EQ(point("CA01", 6), (std::vector<double>{3, 3, 0}));   // along -Y: d along +X
}

// L 4 1 1 1 makes four elements, the written one included, stepping the element and both nodes by
// 1. P 3 10 10 10 makes three such rows, 10 apart: 1 to 4, 11 to 14 and 21 to 24. Element 24 joins
// nodes 24 and 25, which is why 25 nodes are defined.
TEST_F(Elements, LinearAndPlanarGenerationWithTheCountNotice) {
  read(row_of_nodes(25), {"GRUP BNA", "1 1 2 1 1 0 0 L 4 1 1 1", "P 3 10 10 10"});
  const std::vector<std::string> w = warnings();
  EXPECT_TRUE(has(w, "Se han definido      12 elementos, y se ha numerado hasta el      24"))
      << testing::PrintToString(w);
  // The second IGRU value follows the highest number, 24, and not the 12 elements defined.
  EXPECT_EQ(group(1)[1], 24);
  for (int base : {0, 10, 20})
    for (int i = 1; i <= 4; ++i) {
      const int e = base + i;
      EXPECT_EQ(row("IE01", e), (std::vector<int>{e, e + 1, 1, 1, 0, 0})) << e;
      EXPECT_EQ(point("CA01", e), (std::vector<double>{double(e), 1, 0})) << e;  // same offset from node 1
    }
  // Elements 5 to 10 were never written: their rows stay zero, and the
  // lengths then refuse them, which fails the load.
  EXPECT_EQ(row("IE01", 5), (std::vector<int>{0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(has(w, "kEl =     5, nudoI =     0, nudoJ =     0"));
  EXPECT_TRUE(has(w, "** ERROR ** En lectura de elementos"));
  EXPECT_EQ(core::STATUS, 1);
}

// The counts multiply, 2 x 2 x 2 = 8, and the element steps 1, 2 and 4 fill 1 to 8 without a gap,
// so the load succeeds. Element 8 starts at node 1 + 1 + 10 + 100 = 112. Node 1 is at (1, 0, 0),
// so the written point (1, 1, 1) is offset by (0, 1, 1), and each copy gets (n, 1, 1).
TEST_F(Elements, SpatialGenerationKeepsTheWrittenPointOffset) {
  read(row_of_nodes(113), {"GRUP BNA", "1 1 2 1 1 0 0 CA 1 1 1 L 2 1 1 1", "P 2 2 10 10", "E 2 4 100 100"});
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(warnings());
  EXPECT_EQ(group(1)[1], 8);
  const int first_node[] = {1, 2, 11, 12, 101, 102, 111, 112};
  for (int e = 1; e <= 8; ++e) {
    const int n = first_node[e - 1];
    EXPECT_EQ(row("IE01", e), (std::vector<int>{n, n + 1, 1, 1, 0, 0})) << e;
    EXPECT_EQ(point("CA01", e), (std::vector<double>{double(n), 1, 1})) << e;
  }
  EXPECT_EQ(doubles("LONG"), std::vector<double>(8, 1.0));
}

// MODI values are added to the lines that follow: element 1 + 100, nodes 1 + 10 and 2 + 20,
// material and property set 1 + 1, and 3 and 4 onto the zero axis and design items. They end with
// their group: in the next one element 102 lands in row 1 with material 1, so the earlier ELEM and
// MATE offsets no longer act.
TEST_F(Elements, OffsetsOfModiLines) {
  read(row_of_nodes(25),
       {"GRUP BNA", "MODI ELEM 100", "MODI CONE 10 20", "MODI MATE 1", "MODI PROP 1", "MODI INFO EJES 3",
        "MODI INFO DISE 4", "1 1 2 1 1 0 0",  //
        "GRUP EPTP", "MODI CONE 5", "102 1 2 3 4 1 1", "103 1 2 3 4 1 1 0 0 Q"});
  const std::vector<std::string> w = warnings();
  // Element 101 in row 101, nodes 11 and 22; the numbering gap gives the notice.
  EXPECT_EQ(group(1)[1], 101);
  EXPECT_EQ(row("IE01", 101), (std::vector<int>{11, 22, 2, 2, 3, 4}));
  EXPECT_TRUE(has(w, "Se han definido       1 elementos, y se ha numerado hasta el     101"));
  // Only the first node of the plane element is shifted.
  EXPECT_EQ(row("IE02", 1), (std::vector<int>{6, 2, 3, 4, 1, 1, 0, 0}));
  // A word after the design item: a fault, and the element is still stored.
  EXPECT_TRUE(has(w, "Dato incorrecto en lectura de elementos: Q")) << testing::PrintToString(w);
  EXPECT_TRUE(has(w, "Después de la información de diseño sólo se puede"_l1));
  EXPECT_EQ(row("IE02", 2), (std::vector<int>{6, 2, 3, 4, 1, 1, 0, 0}));
  EXPECT_TRUE(failed_with_faults(1));
}

// Elements refer to nodes by number, not by place in the data. Nodes 5 and 8 fall in gaps below
// the highest number, 10, and node 11 lies above it; each gives one fault, the auxiliary node
// included.
TEST_F(Elements, NodeNumbersGoThroughNudi) {
  // Nodes 10, 3 and 7: rows 3, 1 and 2 of COOR.
  read({"10 0 0 0", "3 4 0 0", "7 0 3 0"},
       {"GRUP BNA", "1 10 3 1 1", "2 10 7 1 1 3",  //
        "3 10 5 1 1", "4 10 3 1 1 8", "5 10 11 1 1"});
  const std::vector<std::string> e = errors();
  EXPECT_EQ(point("CA01", 1), (std::vector<double>{0, 4, 0}));
  EXPECT_EQ(point("CA01", 2), (std::vector<double>{4, 0, 0}));  // auxiliary node 3 is at (4, 0, 0)
  EXPECT_TRUE(has(e, "* ATENCION * El elemento      3 usa el nudo      5, que no está definido"_l1))
      << testing::PrintToString(e);
  EXPECT_TRUE(has(e, "* ATENCION * El elemento      4 usa el nudo auxiliar      8, que no está definido"_l1));
  EXPECT_TRUE(has(e, "* ATENCION * El elemento      5 usa el nudo     11, que no está definido"_l1));
  EXPECT_TRUE(failed_with_faults(3));
}

// The first line generates nodes 4 and 8 for element 2, and 4 is below the highest number, 10, but
// undefined. With steps of 4 the first node becomes 7, which exists, and the second 11, which is
// above 10. Both end with the CALNNG message.
TEST_F(Elements, GeneratedNodesMustBeNodes) {
  struct Case {
    const char* line;
    std::string_view first, second;
  };
  const Case cases[] = {
      {"1 3 7 1 1 0 0 L 2 1 1 1", "Nodo de conexión generado:      4 para elemento:      2"_l1,
       "que no tiene coordenadas definidas"},
      {"1 3 7 1 1 0 0 L 2 1 4 4", "Nodo de conexión generado:     11 para elemento:      2"_l1,
       "superior al nodo más alto definido:     10"_l1},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    read({"10 0 0 0", "3 4 0 0", "7 0 3 0"}, {"GRUP BNA", c.line});
    const std::vector<std::string> w = warnings();
    EXPECT_TRUE(has(w, c.first)) << testing::PrintToString(w);
    EXPECT_TRUE(has(w, c.second));
    EXPECT_TRUE(has(w, "** ERROR ** En CALNNG"));
    EXPECT_EQ(core::STATUS, 1);
  }
}

// By default read defines materials and property sets 1 and 2. Zero is refused just like a number
// above them. Element 1 is correct and each of the other four has one bad reference, hence 4
// faults.
TEST_F(Elements, MaterialsAndPropertySetsMustBeDefined) {
  read(square_nodes(), {"GRUP BNA", "1 1 2 1 1", "2 1 2 3 1", "3 1 2 0 2", "4 1 2 1 0", "5 1 2 2 9"});
  const std::vector<std::string> e = errors();
  EXPECT_TRUE(has(e, "* ATENCION * El elemento      2 usa el material      3, que no está definido"_l1))
      << testing::PrintToString(e);
  EXPECT_TRUE(has(e, "* ATENCION * El elemento      3 usa el material      0, que no está definido"_l1));
  EXPECT_TRUE(has(e, "* ATENCION * El elemento      4 usa el conjunto de propiedades      0, que no está definido"_l1));
  EXPECT_TRUE(has(e, "* ATENCION * El elemento      5 usa el conjunto de propiedades      9, que no está definido"_l1));
  EXPECT_TRUE(failed_with_faults(4));
}

// The limit applies to the element's row, not to how many were read: with room for 3, element 4 is
// refused although it is only the second line.
TEST_F(Elements, CapacityOfAGroup) {
  model_input::CAPMODELO.MaxElementos = 3;
  read(square_nodes(), {"GRUP BNA", "1 1 2 1 1", "4 1 2 1 1"});
  const std::vector<std::string> e = errors();
  EXPECT_TRUE(has(e, "** ERROR ** El lectura de datos")) << testing::PrintToString(e);
  EXPECT_TRUE(has(e, "Memoria insuficiente para almacenar      4 elementos"));
  EXPECT_TRUE(has(e, "Numero máximo de elementos admisibles =      3"_l1));
  EXPECT_TRUE(has(warnings(), "En LLNOD"));
  EXPECT_EQ(core::STATUS, 1);

  TearDown();
  SetUp();
  model_input::CAPMODELO.MaxElementos = 3;
  // Here the fourth element comes from generation, so CALNNG reports the limit, with a wording of
  // its own.
  read(square_nodes(), {"GRUP BNA", "1 1 2 1 1 0 0 L 4 0 0 0"});
  EXPECT_TRUE(has(errors(), "Numero maximo de elementos admisible=           3")) << testing::PrintToString(errors());
  EXPECT_TRUE(has(warnings(), "** ERROR ** En CALNNG"));
  EXPECT_EQ(core::STATUS, 1);
}

// Group 2 starts at element 2, and a row is the number minus the first of the group plus 1.
// Element 1 would fall on row 0, so it is counted as a fault; element 2 takes row 1, and the row
// of group 1 is left as it was.
TEST_F(Elements, ElementBeforeTheFirstOfItsGroupIsNotStored) {
  read(square_nodes(), {"GRUP BNA", "1 1 2 1 1", "GRUP BNA", "1 2 3 1 1", "2 3 4 1 1"});
  EXPECT_TRUE(has(errors(), "* ATENCION * El numero del elemento      1 es menor que el primero del grupo (     2)"))
      << testing::PrintToString(errors());
  EXPECT_EQ(row("IE01", 1), (std::vector<int>{1, 2, 1, 1, 0, 0}));
  EXPECT_EQ(row("IE02", 1), (std::vector<int>{3, 4, 1, 1, 0, 0}));
  EXPECT_TRUE(failed_with_faults(1));
}

// These scenarios call load and MLELEM directly, because read adds an elements header and a block
// after it in each file.
TEST_F(Elements, MissingEmptyAndUnendedBlocks) {
  // No elements block: a notice and no error.
  core::IniEstadoModelo();
  load({">COORDENADAS", "1 0 0 0", ">CARGAS"});
  MLELEM();
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_TRUE(has(warnings(), "No se ha encontrado la instrucción >ELEMENTOS"_l1));
  // An absent block still marks the elements as treated, whereas a load with a refused group
  // leaves this at 0.
  EXPECT_EQ(core::ESTADO_MODELO.ElementosTratados, 1);
  EXPECT_FALSE(exists("IGRU"));

  // A block without groups; found by search from another line.
  TearDown();
  SetUp();
  load({">COORDENADAS", "1 0 0 0", ">ELEMENTOS", "1 1 2 1 1", ">CARGAS"});
  MLELEM();
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(has(warnings(), "No se han definido elementos"));
  EXPECT_TRUE(has(warnings(), "** ERROR ** En lectura de elementos"));

  // The file ends inside a group.
  TearDown();
  SetUp();
  load({">COORDENADAS", "1 0 0 0", "2 1 0 0", ">ELEMENTOS", "GRUP BNA", "1 1 2 1 1"});
  // The coordinates are read first so that nodes 1 and 2 of the bar exist. The failure then comes
  // from LLNOD, as neither a GRUP line nor a block header follows the bar.
  model_input::MLCOOR();
  MLELEM();
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(has(warnings(), "En LLNOD"));
  EXPECT_TRUE(has(warnings(), "** ERROR ** En lectura de elementos"));
}

}  // namespace
