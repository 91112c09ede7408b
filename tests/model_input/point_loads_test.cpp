// Point loads and the load-line grammar: offsets, sums and factors, lists,
// generation grids, merging, and the faults of a group.
#include "model_input/point_loads.hpp"

#include <gtest/gtest.h>

#include "loads_test_support.hpp"

namespace {

using namespace core::literals;
using loads_test::LoadsTest;
using loads_test::Point;

// One run of the load-line grammar: the lines of a single point-load group and the nodes and load
// vectors that must come out of it.
struct GrammarCase {
  const char* name;
  std::vector<std::string> lines;  // after CARGAS EN NUDOS
  // Order counts, since the vectors are compared element by element. Nodes stand in the order in
  // which they are first loaded, not sorted: SameNodeAdds expects 12 before 3, and in
  // StoredListAfterAGeneration node 2 keeps its earlier place while 4, although first in the list,
  // goes to the end.
  std::vector<Point> expected;
};

class PointGrammar : public LoadsTest, public testing::WithParamInterface<GrammarCase> {};

// Puts the heading before the case's lines and reads them as one load state, then checks two
// things that must agree: the stored points and the first entry of the state's tica row, which
// holds their number. A node loaded twice counts once there.
TEST_P(PointGrammar, StoresTheLoadsOfTheGroup) {
  std::vector<std::string> lines{"CARGAS EN NUDOS"};
  lines.insert(lines.end(), GetParam().lines.begin(), GetParam().lines.end());
  state(lines);
  ASSERT_EQ(rc_, 0) << testing::PrintToString(warnings()) << testing::PrintToString(errors());
  EXPECT_EQ(points(1), GetParam().expected);
  EXPECT_EQ(tica(1)[0], static_cast<int>(GetParam().expected.size()));
}

// Generated loads run with the last direction given fastest: in
// SpatialGridWithIncrementsPerDirection E changes first, then P, then L, giving 1, 21, 11, 31, 2
// and so on. Node steps and load increments add up over the directions, so the last point is node
// 1+1+10+20 = 32 with 1+0.5+0+2 = 3.5. Factors act on the value with its increments and the sum is
// added afterwards: FACT 1 1 2 with SUMA 0 0 1 gives 1*2+1 = 3 at node 4 and (1+1)*2+1 = 5 at node
// 5. SUMA without values drops the sum again.
INSTANTIATE_TEST_SUITE_P(
    Lines, PointGrammar,
    testing::Values(
        GrammarCase{"SameNodeAdds", {"12 0 0 -5", "3 1", "12 1 0 -3"}, {{12, {1, 0, -8, 0, 0, 0}}, {3, {1, 0, 0, 0, 0, 0}}}},
        GrammarCase{"OffsetForTheRestOfTheGroup", {"MODI NUDO 10", "5 1", "6 0 1"},
                    {{15, {1, 0, 0, 0, 0, 0}}, {16, {0, 1, 0, 0, 0, 0}}}},
        GrammarCase{"SumThenReset", {"SUMA 0 0 -10", "1 1 2 3", "SUMA", "2 1 2 3"},
                    {{1, {1, 2, -7, 0, 0, 0}}, {2, {1, 2, 3, 0, 0, 0}}}},
        GrammarCase{"Factor", {"FACT 2", "1 1 2 3"}, {{1, {2, 2, 3, 0, 0, 0}}}},
        GrammarCase{"BracedList", {"{1 3 5} 0 0 -5"},
                    {{1, {0, 0, -5, 0, 0, 0}}, {3, {0, 0, -5, 0, 0, 0}}, {5, {0, 0, -5, 0, 0, 0}}}},
        GrammarCase{"LinearGeneration", {"7 0 0 -5 L 3 2 0 0 -1"},
                    {{7, {0, 0, -5, 0, 0, 0}}, {9, {0, 0, -6, 0, 0, 0}}, {11, {0, 0, -7, 0, 0, 0}}}},
        GrammarCase{"PlanarGrid",
                    {"7 0 0 -5 L 3 2 0 0 -1", "P 2 10 0 0 0"},
                    {{7, {0, 0, -5, 0, 0, 0}},
                     {17, {0, 0, -5, 0, 0, 0}},
                     {9, {0, 0, -6, 0, 0, 0}},
                     {19, {0, 0, -6, 0, 0, 0}},
                     {11, {0, 0, -7, 0, 0, 0}},
                     {21, {0, 0, -7, 0, 0, 0}}}},
        GrammarCase{"SpatialGridWithIncrementsPerDirection",
                    {"1 1 L 2 1 0.5", "P 2 10 0", "E 2 20 2"},
                    {{1, {1, 0, 0, 0, 0, 0}},
                     {21, {3, 0, 0, 0, 0, 0}},
                     {11, {1, 0, 0, 0, 0, 0}},
                     {31, {3, 0, 0, 0, 0, 0}},
                     {2, {1.5, 0, 0, 0, 0, 0}},
                     {22, {3.5, 0, 0, 0, 0, 0}},
                     {12, {1.5, 0, 0, 0, 0, 0}},
                     {32, {3.5, 0, 0, 0, 0, 0}}}},
        GrammarCase{"FactorScalesIncrementsButNoSum", {"FACT 1 1 2", "SUMA 0 0 1", "4 0 0 1 L 2 1 0 0 1"},
                    {{4, {0, 0, 3, 0, 0, 0}}, {5, {0, 0, 5, 0, 0, 0}}}},
        GrammarCase{"StoredListAfterAGeneration",
                    {"apoyos = {4 2}", "1 1 L 2 1", "apoyos 0 0 -5"},
                    {{1, {1, 0, 0, 0, 0, 0}}, {2, {1, 0, -5, 0, 0, 0}}, {4, {0, 0, -5, 0, 0, 0}}}},
        GrammarCase{"NineValuesKeepSix", {"3 1 2 3 4 5 6 7 8 9"}, {{3, {1, 2, 3, 4, 5, 6}}}},
        GrammarCase{"NoValueIsAZeroLoad", {"8"}, {{8, {0, 0, 0, 0, 0, 0}}}},
        GrammarCase{"OtherWordsAreSkipped", {"COMENTARIO 1 2", "2 0 1"}, {{2, {0, 1, 0, 0, 0, 0}}}}),
    [](const testing::TestParamInfo<GrammarCase>& info) { return std::string(info.param.name); });

using PointLoads = LoadsTest;

// Each line here has something to complain about, yet the group is accepted and rc_ stays 0. The
// last line holds three faults at once: a count that is not a whole number, an increment X that is
// not a number, and a second L on the same load.
TEST_F(PointLoads, WarningsOfTheGrammar) {
  state({"CARGAS EN NUDOS", "MODI NUDO", "3 1 2 3 4 5 6 7", "8", "1 0 0 1 L 2.5 1 X L 2"});
  ASSERT_EQ(rc_, 0);
  const auto e = errors();
  EXPECT_TRUE(has(e, "* ATENCION * Faltan datos para MODIFICAR NUDOS. Se ignora"));
  EXPECT_TRUE(has(e, "* ATENCION * No se ha introducido ninguna componente de  la carga"));
  EXPECT_TRUE(has(e, "Se considera carga nula"));
  EXPECT_TRUE(has(e, std::string("* ATENCION * No se puede incluir más de una generacion lineal con cada carga"_l1)));
  EXPECT_TRUE(has(e, "* ATENCION * El numero de cargas nudos     a generar debe ser entero"));
  EXPECT_TRUE(has(e, "* ATENCION * El incremento de la componente  X"));
  EXPECT_TRUE(has(e, "en la direccion 1 debe ser real"));
  // The notice about too many components goes to the warnings file, unlike those above, which are
  // looked for in the errors file. Node 3 triggers it with seven values where six are kept.
  const auto w = warnings();
  EXPECT_TRUE(has(w, "Se han introducido mas componentes de carga que GDL tiene el nudo."));
  EXPECT_TRUE(has(w, "Se ignoran las restantes."));
  // Nodes 3 and 8, and a count of 2.5 taken as 2: nodes 1 and 2.
  EXPECT_EQ(points(1).size(), 4u);
}

// The first ESTADO has no groups, so the empty point-load group belongs to state 2, and the notice
// must carry that number. The next heading, PESO PROPIO, ends the group. It is only a notice: the
// state is still stored, with 0 point loads and a 1 for its self-weight group, and no FN02 array
// is made.
TEST_F(PointLoads, GroupWithoutLoadsNamesTheState) {
  read({"ESTADO", "ESTADO", "CARGAS EN NUDOS", "PESO PROPIO", "0 0 -1"});
  ASSERT_EQ(rc_, 0);
  EXPECT_TRUE(has(errors(), "* ATENCION * El estado    2 no incluye cargas en nudos"));
  EXPECT_EQ(tica(2), (std::vector<int>{0, 1, 0, 0, 0, 0}));
  EXPECT_FALSE(exists("FN02"));
}

// A state may open its point-load group again after another group. The second group adds to what
// is stored instead of replacing it: node 2 gets 1+1 = 2 in its second component, node 3 is
// appended, and the count becomes 3 rather than the 4 lines read.
TEST_F(PointLoads, SecondGroupOfAStateIsMergedIntoTheFirst) {
  state({"CARGAS EN NUDOS", "1 1", "2 0 1", "PESO PROPIO", "0 0 -1", "CARGAS EN NUDOS", "2 0 1", "3 0 0 1"});
  ASSERT_EQ(rc_, 0);
  EXPECT_EQ(points(1), (std::vector<Point>{{1, {1, 0, 0, 0, 0, 0}}, {2, {0, 2, 0, 0, 0, 0}}, {3, {0, 0, 1, 0, 0, 0}}}));
  EXPECT_EQ(tica(1)[0], 3);
}

// A load line that must be refused, the nodes that exist when it is read, and the messages it has
// to leave.
struct Fault {
  const char* name;
  std::vector<std::int32_t> nodes;
  std::string line;
  std::vector<std::string> notices;  // in the warnings file, in order
  std::string error_line;            // in the errors file, empty for none
};

class PointFaults : public LoadsTest, public testing::WithParamInterface<Fault> {};

// The bad line stands between two good ones, and a further ESTADO follows. Nothing of the group
// may survive, not even the load on node 1 read before the fault, and no state is counted. The
// failure shows both in the return code and in core::STATUS.
TEST_P(PointFaults, FailTheGroupAndTheBlock) {
  std::vector<int> nodes(GetParam().nodes.begin(), GetParam().nodes.end());
  read({"ESTADO", "CARGAS EN NUDOS", "1 5", GetParam().line, "2 1", "ESTADO"}, nodes);
  EXPECT_EQ(rc_, 1);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(states(), 0);
  EXPECT_FALSE(exists("NC01")) << "a failed group stores nothing";
  const auto w = warnings();
  // Only the relative order of the case's notices is fixed; other lines may stand between them.
  ASSERT_TRUE(in_order(w, GetParam().notices));
  EXPECT_TRUE(has(w, "** ERROR ** En MLCARP"));
  // The notice of the whole loads block must come last, after those of the line and of MLCARP.
  EXPECT_EQ(w.back(), "** ERROR ** En lectura de cargas");
  if (!GetParam().error_line.empty()) {
    EXPECT_TRUE(has(errors(), GetParam().error_line));
  }
}

// Node numbers are checked in two ways: 50 is beyond the last node 30, while 7 lies below it but
// was never defined, and each has its own message. Generated nodes are checked too: "2 1 L 3 1"
// gives 2, 3 and 4, and 4 is beyond the last node 3. In "2 0 X 1" the leading 2 is the node, so X
// is component 2. A quoted text in place of the node is a fault, whereas the bare word of
// OtherWordsAreSkipped is passed over.
INSTANTIATE_TEST_SUITE_P(
    Lines, PointFaults,
    testing::Values(
        Fault{"NodeAboveTheLast",
              {1, 2, 30},
              "50 0 1",
              {"***ERROR en cargas en nudos", std::string("Nodo cargado:    50, superior al nodo máximo:    30"_l1)},
              ""},
        Fault{"NodeInAGap",
              {1, 2, 30},
              "7 0 1",
              {"***ERROR en cargas en nudos", "Nodo cargado:     7, que no tiene coordenadas definidas"},
              ""},
        Fault{"GeneratedNodeWithoutCoordinates",
              {1, 2, 3},
              "2 1 L 3 1",
              {"***ERROR en cargas en nudos", std::string("Nodo cargado:     4, superior al nodo máximo:     3"_l1)},
              ""},
        Fault{"ValueNotANumber",
              {1, 2},
              "2 0 X 1",
              {"** ERROR ** En Lectura de Cargas Puntuales", std::string("Línea: 2 0 X 1"_l1)},
              "* ATENCION * La componente 2 del vector de cargas no es un numero"},
        Fault{"NodesNotANumber",
              {1, 2},
              "\"uno\" 0 1",
              {std::string("El número de los nudos cargados debe ser entero."_l1), "** ERROR ** En Lectura de Cargas Puntuales"},
              ""},
        Fault{"NodeNotPositive",
              {1, 2},
              "-1 0 1",
              {std::string("El número del nudo debe ser positivo"_l1), "** ERROR ** En Lectura de Cargas Puntuales"},
              ""}),
    [](const testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

}  // namespace
