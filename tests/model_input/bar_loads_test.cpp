// Bar loads: the kind lines and their distances, merging of equal loads,
// the stable sort by element, generation, and the faults of a group.
#include "model_input/bar_loads.hpp"

#include <gtest/gtest.h>

#include "loads_test_support.hpp"

namespace {

using namespace core::literals;
using loads_test::Bar;
using loads_test::LoadsTest;

using BarLoads = LoadsTest;

// Twelve values from the first ones given.
std::array<double, 12> v(std::initializer_list<double> first) {
  // The braces set the whole array to zero, so v({0, -1}) stands for a load whose other ten values
  // are 0. The copy has no bounds check: a list of more than twelve values would write past the
  // end.
  std::array<double, 12> out{};
  std::copy(first.begin(), first.end(), out.begin());
  return out;
}

// The three values of the line fill the first places of the load, and a kind line without
// distances leaves 0 in v[6] and v[7]. The third number of tica counts the bar loads of the state,
// here 1. FB01 has twelve rows even for a uniform load, which uses fewer.
TEST_F(BarLoads, UniformLoadOnOneElement) {
  state({"CARGAS EN BARRAS", "UNIF", "12 0 -5 0"});
  ASSERT_EQ(rc_, 0);
  EXPECT_EQ(bars(1), (std::vector<Bar>{{12, 2, v({0, -5, 0, 0, 0, 0, 0, 0})}}));
  EXPECT_EQ(tica(1), (std::vector<int>{0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(shape("NB01").nf, 2);
  EXPECT_EQ(shape("FB01").nf, 12);
}

// Loads merge when element, kind and distances agree: -10 and -5 under PUNT 2.5 0 become one entry
// of -15, and the distance stays 2.5 instead of being summed. The load at 1.0 gets its own entry,
// although element and kind are the same.
TEST_F(BarLoads, EqualLoadsAddAndOtherDistancesTakeANewEntry) {
  state({"CARGAS EN ELEMENTOS", "PUNT 2.5 0", "4 0 -10", "4 0 -5", "PUNT 1.0 0", "4 0 -1"});
  ASSERT_EQ(rc_, 0);
  EXPECT_EQ(bars(1), (std::vector<Bar>{{4, 1, v({0, -15, 0, 0, 0, 0, 2.5, 0})}, {4, 1, v({0, -1, 0, 0, 0, 0, 1.0, 0})}}));
}

// Element 9 is read first as UNIF (code 2) and later as PUNT (code 1). It must come out in that
// order, so the kind code may not serve as a second sort key.
TEST_F(BarLoads, SortedByElementKeepingTheOrderOfEachElement) {
  state({"CARGAS EN BARRAS", "UNIF", "9 0 -1", "3 0 -1", "PUNT 1 0", "9 0 -2", "UNIF", "1 0 -3"});
  ASSERT_EQ(rc_, 0);
  const auto b = bars(1);
  ASSERT_EQ(b.size(), 4u);
  std::vector<std::pair<int, int>> order;
  for (const Bar& x : b) order.emplace_back(x.elem, x.kind);
  EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{1, 2}, {3, 2}, {9, 2}, {9, 1}}));
  // The value has to move with its entry: the -2 of the PUNT line must still belong to the last
  // element 9 load after sorting.
  EXPECT_EQ(b[3].v[1], -2);
}

struct KindCase {
  std::string kind_line;
  int code;  // 0: no kind
  // Expected in v[6] and v[7]; a distance left out of the kind line is 0.
  double d1, d2;
};

class BarKinds : public LoadsTest, public testing::WithParamInterface<KindCase> {};

// The load line carries twelve different values, so the test can tell which are stored. For codes
// 1 to 5 the distances take places 7 and 8 and the last four stay 0; code 6 has no distances and
// needs all twelve places.
TEST_P(BarKinds, KindLineGivesTheCodeAndItsDistances) {
  state({"CARGAS EN BARRAS", GetParam().kind_line, "5 1 2 3 4 5 6 7 8 9 10 11 12"});
  ASSERT_EQ(rc_, 0) << testing::PrintToString(warnings());
  const auto b = bars(1);
  // An unrecognised kind line is no failure: rc_ stays 0, but the load line after it stores
  // nothing and the state is reported as having no bar loads.
  if (GetParam().code == 0) {
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(tica(1)[2], 0);
    EXPECT_TRUE(has(warnings(), "El estado    1 no tiene cargas en barras"));
    return;
  }
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].kind, GetParam().code);
  if (GetParam().code == 6) {
    EXPECT_EQ(b[0].v, v({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})) << "fixed-end forces keep all twelve";
  } else {
    EXPECT_EQ(b[0].v, v({1, 2, 3, 4, 5, 6, GetParam().d1, GetParam().d2}));
  }
  EXPECT_TRUE(errors().empty()) << testing::PrintToString(errors());
}

// Short and long spellings, and lower case, must lead to the same code, as TRC and TRIA CREC both
// give 3. TRIA alone does not say whether the load rises or falls, so it gives no kind.
INSTANTIATE_TEST_SUITE_P(Lines, BarKinds,
                         testing::Values(KindCase{"PUNT 0.5", 1, 0.5, 0}, KindCase{"uniforme 1 2", 2, 1, 2},
                                         KindCase{"TRC", 3, 0, 0}, KindCase{"TRIA CREC 0 0", 3, 0, 0},
                                         KindCase{"TRIA CRECIENTE 0.5 1.0", 3, 0.5, 1.0},
                                         KindCase{"TRD 1", 4, 1, 0}, KindCase{"TRIA DECR", 4, 0, 0},
                                         KindCase{"TRAPECIAL 0 3", 5, 0, 3}, KindCase{"FEMP", 6, 0, 0},
                                         KindCase{"FUERZAS DE EMPOTRAMIENTO", 6, 0, 0}, KindCase{"TRIA", 0, 0, 0}));

// Both distances are reported, yet the load is kept. The negative -1 is stored as given in v[6],
// while X, being no number, leaves 0 in v[7].
TEST_F(BarLoads, DistanceWarningsTakeTheValue) {
  state({"CARGAS EN BARRAS", "UNIF -1 X", "2 0 -1"});
  ASSERT_EQ(rc_, 0);
  EXPECT_EQ(bars(1), (std::vector<Bar>{{2, 2, v({0, -1, 0, 0, 0, 0, -1, 0})}}));
  const auto e = errors();
  EXPECT_TRUE(has(e, "* ATENCION * La distancia del nudo final hasta el punto final de la carga"));
  EXPECT_TRUE(has(e, "debe ser un numero"));
  EXPECT_TRUE(has(e, "* ATENCION * La distancia del nudo inicial hasta el punto de comienzo de la carga"));
  EXPECT_TRUE(has(e, "no puede ser negativa"));
}

// The count after L includes the starting element: 5 with L 3 1 gives 5, 6 and 7 with -2, -3 and
// -4. For the list {1 20} both elements get the load, but generation goes on from 20 alone, giving
// 21 and no 2.
TEST_F(BarLoads, LinearGenerationFromTheLastListedElement) {
  state({"CARGAS EN BARRAS", "UNIF", "5 0 -2 0 L 3 1 0 -1 0", "{1 20} 0 0 -1 L 2 1 0 0 -1"});
  ASSERT_EQ(rc_, 0);
  std::vector<std::pair<int, double>> got;
  // The first line loads the second component and the other line the third, so their sum shows the
  // loaded one in either case.
  for (const Bar& b : bars(1)) got.emplace_back(b.elem, b.v[1] + b.v[2]);
  EXPECT_EQ(got, (std::vector<std::pair<int, double>>{{1, -1}, {5, -2}, {6, -3}, {7, -4}, {20, -1}, {21, -2}}));
}

// The factor is applied before the sum: the second value is 1 * 2 + 1 = 3, where the reverse order
// would give 4. The offset turns element 1 into 11. The next UNIF line clears all three settings,
// so its load stays on element 1 with values 1 and 1.
TEST_F(BarLoads, OffsetSumAndFactorBelongToOneKindLine) {
  state({"CARGAS EN BARRAS", "UNIF", "MODI ELEM 10", "FACT 2 2", "SUMA 0 1", "1 1 1", "UNIF 0 1", "1 1 1"});
  ASSERT_EQ(rc_, 0);
  EXPECT_EQ(bars(1), (std::vector<Bar>{{1, 2, v({1, 1, 0, 0, 0, 0, 0, 1})}, {11, 2, v({2, 3, 0, 0, 0, 0, 0, 0})}}));
}

// A line with an element but no values still makes an entry, a zero load, which is why three loads
// are expected. Values 7 and 8 on element 3 must not land in v[6] and v[7], where they would be
// taken for distances. The thirteenth value on element 5 is reported with the element number.
TEST_F(BarLoads, ValueCountWarnings) {
  state({"CARGAS EN BARRAS", "UNIF", "3 1 2 3 4 5 6 7 8", "4", "5 1 2 3 4 5 6 7 8 9 10 11 12 13"});
  ASSERT_EQ(rc_, 0);
  const auto b = bars(1);
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[0].v, v({1, 2, 3, 4, 5, 6})) << "values 7 and 8 are not stored";
  EXPECT_EQ(b[1].v, v({}));
  const auto e = errors();
  EXPECT_TRUE(has(e, "* ATENCION * No se ha introducido ninguna componente de la carga"));
  EXPECT_TRUE(has(e, "Se asigna carga nula"));
  EXPECT_TRUE(has(e, "* ATENCION * en Cargas en Barras"));
  EXPECT_TRUE(has(e, "\tSe han introducido mas componentes de carga que las necesarias"));
  EXPECT_TRUE(has(e, "Se ignoran las sobrantes en la barra     5"));
}

// Kind lines alone create no NB01 table, and the group ends without error at the next header. The
// self-weight that follows is still read and shows as the second number of tica.
TEST_F(BarLoads, GroupWithKindLinesButNoLoads) {
  state({"CARGAS EN BARRAS", "UNIF", "PUNT 1", "PESO PROPIO", "0 0 -1"});
  ASSERT_EQ(rc_, 0);
  EXPECT_FALSE(exists("NB01"));
  EXPECT_EQ(tica(1), (std::vector<int>{0, 1, 0, 0, 0, 0}));
  EXPECT_TRUE(has(warnings(), "El estado    1 no tiene cargas en barras"));
}

// Merging and sorting cover the whole state, not one group. The two loads on element 3 add up to
// -3 across the thermal group between them, and element 1 from the later group moves to the front.
// The count is therefore 2, not 3.
TEST_F(BarLoads, SecondGroupOfAStateIsMergedIntoTheFirst) {
  state({"CARGAS EN BARRAS", "UNIF", "3 0 -1", "CARGAS TERMICAS", "3 10", "CARGAS EN BARRAS", "UNIF", "3 0 -2",
         "1 0 -1"});
  ASSERT_EQ(rc_, 0);
  EXPECT_EQ(bars(1), (std::vector<Bar>{{1, 2, v({0, -1})}, {3, 2, v({0, -3})}}));
  EXPECT_EQ(tica(1), (std::vector<int>{0, 0, 2, 1, 0, 0}));
}

struct BarFault {
  // Becomes part of the test's name, so it must be unique and made of characters GoogleTest
  // accepts.
  const char* name;
  std::string line;
  std::vector<std::string> notices;
  // Looked for among errors() instead of warnings(); an empty string skips the check.
  std::string error_line;
};

class BarFaults : public LoadsTest, public testing::WithParamInterface<BarFault> {};

TEST_P(BarFaults, FailTheGroupAndTheBlock) {
  // The faulty line stands between valid ones, and 30 is the highest element number allowed. The
  // valid load on element 1 comes before the fault, yet NB01 must not exist afterwards: a failed
  // group stores nothing.
  state({"CARGAS EN BARRAS", "UNIF", "1 0 -1", GetParam().line, "2 0 -1", "PUNT", "3 0 1"}, 30);
  EXPECT_EQ(rc_, 1);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_FALSE(exists("NB01"));
  const auto w = warnings();
  ASSERT_TRUE(in_order(w, GetParam().notices));
  EXPECT_EQ(w.back(), "** ERROR ** En lectura de cargas");
  if (!GetParam().error_line.empty()) {
    EXPECT_TRUE(has(errors(), GetParam().error_line));
  }
}

// The generated case starts at 29, which is allowed, and reaches 31 at the third element, so the
// limit has to be tested for generated elements too. In the first case X is the second value after
// the element, hence component 2 in the message.
INSTANTIATE_TEST_SUITE_P(
    Lines, BarFaults,
    testing::Values(
        BarFault{"ValueNotANumber",
                 "4 0 X 0",
                 {"Error en la lectura de Cargas en Barras, linea:", "4 0 X 0",
                  std::string("La componente  2  de la carga no es un número: (ALFA)"_l1), "** ERROR ** En LCARB"},
                 ""},
        BarFault{"ElementAboveTheLast",
                 "31 0 -1",
                 {"***ERROR en cargas en barras", std::string("Elemento cargado:    31, superior al elemento máximo:    30"_l1),
                  "** ERROR ** En LCARB"},
                 ""},
        BarFault{"GeneratedElementAboveTheLast",
                 "29 0 -1 L 3 1",
                 {"***ERROR en cargas en barras", std::string("Elemento cargado:    31, superior al elemento máximo:    30"_l1)},
                 ""},
        BarFault{"ElementNotPositive", "-2 0 -1", {"** ERROR ** En LCARB"},
                 "* ATENCION * El numero del elemento debe ser positivo"},
        BarFault{"ElementsNotANumber", "2.5 0 -1", {"El numero del elemento debe ser entero", "2.5 0 -1", "** ERROR ** En LCARB"},
                 ""}),
    [](const testing::TestParamInfo<BarFault>& info) { return std::string(info.param.name); });

}  // namespace
