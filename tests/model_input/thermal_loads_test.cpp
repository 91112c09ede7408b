// Thermal loads: merging and sorting by element, the opening lines,
// generation, offsets, warnings and the faults of a group.
#include "model_input/thermal_loads.hpp"

#include <gtest/gtest.h>

#include "loads_test_support.hpp"

namespace {

using namespace core::literals;
using loads_test::LoadsTest;
using loads_test::Thermal;

// Checks how the thermal lines of a load state become one sorted list of elements with their
// increments, and how faulty lines end the group. Two tables of cases drive the parameterised
// tests: one compares the stored list, the other the messages and the absence of the arrays. In
// both, state() reads the lines and leaves its result in rc_, which is looked at before any stored
// data. The remaining tests cover array shapes, warnings that let the load go on, and a data file
// that ends early.
struct ThermalCase {
  // The name becomes the suffix of the test's name, so it must be unique in its table and hold
  // only letters, digits and underscores, as googletest demands.
  const char* name;
  std::vector<std::string> lines;  // after the state header
  std::vector<Thermal> expected;
};

class ThermalGroups : public LoadsTest, public testing::WithParamInterface<ThermalCase> {};

TEST_P(ThermalGroups, StoreTheIncrementsSortedByElement) {
  state(GetParam().lines);
  ASSERT_EQ(rc_, 0) << testing::PrintToString(warnings());
  EXPECT_EQ(thermal(1), GetParam().expected);
  // Entry 3 of the state's TICA row counts the loaded elements after merging, not the lines read.
  EXPECT_EQ(tica(1)[3], static_cast<int>(GetParam().expected.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ThermalGroups,
    testing::Values(
        ThermalCase{"SameElementAdds", {"CARGAS TERMICAS", "3 25", "1 25", "3 5"}, {{1, 25}, {3, 30}}},
        ThermalCase{"OpenedByTheWordAlone", {"termicas", "2 -10"}, {{2, -10}}},
        ThermalCase{"LinearGeneration", {"CARGAS TERMICAS", "10 20 L 4 2 5"}, {{10, 20}, {12, 25}, {14, 30}, {16, 35}}},
        ThermalCase{"PlanarGeneration", {"TERMICAS", "1 10 L 2 1 1", "P 2 10 5"}, {{1, 10}, {2, 11}, {11, 15}, {12, 16}}},
        ThermalCase{"Offset", {"CARGAS TERMICAS", "MODI ELEM 10", "5 15"}, {{15, 15}}},
        ThermalCase{"SumAndFactor", {"TERMICAS", "FACT 2", "SUMA 1", "4 10", "FACT", "SUMA", "5 10"}, {{4, 21}, {5, 10}}},
        ThermalCase{"ListOfElements", {"TERMICAS", "{7 2} 40"}, {{2, 40}, {7, 40}}},
        ThermalCase{"NoValueIsZero", {"TERMICAS", "6"}, {{6, 0}}},
        ThermalCase{"SecondGroupIsMerged", {"TERMICAS", "3 10", "PESO PROPIO", "0 0 -1", "CARGAS TERMICAS", "3 5", "1 1"},
                    {{1, 1}, {3, 15}}}),
    [](const testing::TestParamInfo<ThermalCase>& info) { return std::string(info.param.name); });

using ThermalLoads = LoadsTest;

// Three loaded elements give NT01 an nf of 3 and FT01 an nc of 3, so the two arrays cannot be
// indexed alike.
TEST_F(ThermalLoads, ArraysRunAlongTheirOwnDimensions) {
  state({"TERMICAS", "2 1", "1 2", "5 3"});
  ASSERT_EQ(rc_, 0);
  EXPECT_EQ(shape("NT01").nf, 3);
  EXPECT_EQ(shape("NT01").nc, 1);
  EXPECT_EQ(shape("FT01").nf, 1);
  EXPECT_EQ(shape("FT01").nc, 3);
}

// A group without lines is no fault: it leaves a warning, no arrays and a count of 0.
TEST_F(ThermalLoads, GroupEndedByItsFirstLine) {
  state({"CARGAS TERMICAS", "PESO PROPIO", "0 0 -1"});
  ASSERT_EQ(rc_, 0);
  EXPECT_FALSE(exists("NT01"));
  EXPECT_EQ(tica(1), (std::vector<int>{0, 1, 0, 0, 0, 0}));
  EXPECT_TRUE(has(warnings(), std::string("* ATENCION * El estado    1 no incluye ninguna carga térmica"_l1)));
}

// None of these lines fails the load. The MODI without a number is ignored, the extra 20 is
// dropped, and element 3 is stored with 0.
TEST_F(ThermalLoads, WarningsOfTheLines) {
  state({"TERMICAS", "MODI ELEM", "2 10 20", "3", "4.7 5"});
  ASSERT_EQ(rc_, 0);
  EXPECT_EQ(thermal(1), (std::vector<Thermal>{{2, 10}, {3, 0}, {4, 5}}));
  const auto e = errors();
  EXPECT_TRUE(has(e, "* ATENCION * Faltan datos para MODIFICAR ELEMENTOS. Se ignora"));
  EXPECT_TRUE(has(e, std::string("* ATENCION * en Cargas Térmicas"_l1)));
  EXPECT_TRUE(has(e, "\tSe ignoran las sobrantes en la barra     2"));
  EXPECT_TRUE(has(e, "* ATENCION * No se ha introducido ninguna componente de la carga"));
  EXPECT_TRUE(has(warnings(), "El numero del elemento debe ser positivo")) << "4.7 is read as element 4";
}

struct ThermalFault {
  const char* name;
  std::string line;
  std::string notice;      // in the warnings file
  // When this is empty the errors file is not looked at, so it does not claim that the file has no
  // message.
  std::string error_line;  // in the errors file, empty for none
};

class ThermalFaults : public LoadsTest, public testing::WithParamInterface<ThermalFault> {};

TEST_P(ThermalFaults, FailTheGroupAndTheBlock) {
  // The last element is 20. The faulty line sits between two good ones, and NT01 must still be
  // missing although "1 10" was read before the fault.
  state({"TERMICAS", "1 10", GetParam().line, "2 10"}, 20);
  EXPECT_EQ(rc_, 1);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_FALSE(exists("NT01"));
  const auto w = warnings();
  EXPECT_TRUE(has(w, GetParam().notice)) << testing::PrintToString(w);
  EXPECT_EQ(w.back(), "** ERROR ** En lectura de cargas");
  if (!GetParam().error_line.empty()) {
    EXPECT_TRUE(has(errors(), GetParam().error_line));
  }
}

// The limit holds for generated elements too: 19 5 L 3 1 reaches 19, 20 and 21, and the third is
// above 20.
INSTANTIATE_TEST_SUITE_P(
    Lines, ThermalFaults,
    testing::Values(
        ThermalFault{"IncrementNotANumber", "3 X", "** ERROR ** En LTERM", "* ATENCION * La componente  1 de la carga no es un numero"},
        ThermalFault{"ElementAboveTheLast", "21 5",
                     std::string("Elemento cargado:    21, superior al elemento máximo:    20"_l1), ""},
        ThermalFault{"GeneratedElementAboveTheLast", "19 5 L 3 1", std::string("***ERROR en cargas térmicas"_l1), ""},
        ThermalFault{"ElementNotPositive", "0 5", "** ERROR ** En LTERM",
                     "* ATENCION * El numero del elemento debe ser positivo"}),
    [](const testing::TestParamInfo<ThermalFault>& info) { return std::string(info.param.name); });

// No line closes the group after "1 10", so the end of the data counts as a fault of the group and
// then of the whole block.
TEST_F(ThermalLoads, DataFileEndingInsideTheGroupEndsTheBlockAtOnce) {
  read({"ESTADO", "TERMICAS", "1 10"}, loads_test::first_nodes(2), 5, true, true);
  EXPECT_EQ(rc_, 1);
  const auto w = warnings();
  EXPECT_TRUE(has(w, "** ERROR ** En LTERM"));
  EXPECT_EQ(w.back(), "** ERROR ** En lectura de cargas");
}

}  // namespace
