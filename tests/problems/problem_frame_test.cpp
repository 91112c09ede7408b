// The frame of the built-in problems: which identifiers are read, the
// problem dimensions and the response-function scalars every reader leaves.
#include <gtest/gtest.h>

#include "platform/encoding.hpp"
#include "problems_fixture.hpp"

namespace {

using namespace core::literals;
using problems_test::Cim2;
using problems_test::ProblemTest;

using Frame = ProblemTest;

// lee puts the identifier straight into ParamsCP, and the block passed is the same CIM2 text in
// every case, so the family named in the message can only come from the identifier.
TEST_F(Frame, IdentifiersOutsideTheTableAreRefusedWithTheirFamilysText) {
  struct Case {
    std::string id, kind;
  };
  const Case cases[] = {{"CIM1", "Tipo de cimentación * "},
                        {"CIM3", "Tipo de cimentación * "},
                        {"CIM4", "Tipo de cimentación * "},
                        {"CIM6", "Tipo de cimentación * "},
                        {"VA11", "Tipo de viga armada * "},
                        {"XYZ1", "Tipo de problema de usuario * "}};
  for (const Case& c : cases) {
    // Boxes from earlier cases would otherwise add up and break the count of exactly one below.
    platform::clear_message_boxes();
    lee(c.id, Cim2{}.lines());
    EXPECT_EQ(core::STATUS, 1) << c.id;
    const std::vector<std::string> w = warnings();
    // The general error and the family's own text close the refusal, so both are addressed from
    // the end and warnings before them do not matter.
    ASSERT_GE(w.size(), 2u) << c.id;
    EXPECT_EQ(w[w.size() - 2], "** ERROR ** en Datos_PU") << c.id;
    EXPECT_EQ(w.back(), platform::utf8_to_latin1(c.kind) + c.id + std::string(" * no válido"_l1)) << c.id;
    ASSERT_EQ(platform::message_boxes().size(), 1u) << c.id;
    EXPECT_EQ(platform::message_boxes()[0].title, std::string("Atención"_l1));
    // ICPD is the array that a successful read leaves with the dimensions, so a refused identifier
    // must not create it.
    EXPECT_FALSE(exists("ICPD")) << c.id;
  }
}

TEST_F(Frame, EveryReaderLeavesTheDimensionsAndTheScalarsOfItsProblem) {
  struct Case {
    std::string id;
    std::vector<std::string> lines;
    int constraints, variables;
  };
  Cim2 grouped;
  grouped.agrupa = "SI";
  grouped.cargas.assign(5, "3000.0 0.0 -20000.0 0.0 1500.0 0.0");
  Cim2 apart;
  apart.cargas.assign(3, "0.0 3000.0 10000.0 1500.0 0.0 0.0");
  problems_test::Cim5 legs;
  legs.agrupa = "SI";
  // The last VA10 case moves one variable from number 4 to 12. The expected count becomes 12
  // although only eight nonzero numbers are given, so the dimension follows the highest number and
  // not how many there are.
  const Case cases[] = {{"CIM2", grouped.lines(), 27, 7},
                        {"CIM2", apart.lines(), 35, 7},
                        {"CIM5", legs.lines(), 56, 20},
                        {"VA10", problems_test::va10(), 35, 8},
                        {"VA10", problems_test::va10("NH 1 NE 2 NBS 3 NBI 12"), 35, 12}};
  for (const Case& c : cases) {
    ASSERT_EQ(core::INIMD(), 0);
    core::UNIMD();
    // A second load into the same pool leaves the same arrays, not copies.
    for (int load = 1; load <= 2; ++load) {
      lee(c.id, c.lines);
      ASSERT_EQ(core::STATUS, 0) << c.id << " " << c.constraints;
      // Constraints come first and variables third, so the first case gives 27, 0, 7, 0, 0, 0.
      EXPECT_EQ(ints("ICPD"), (std::vector<int>{c.constraints, 0, c.variables, 0, 0, 0})) << c.id;
      for (std::string_view name : {"NREST", "NRGU"}) EXPECT_EQ(ints(name), std::vector<int>{c.constraints}) << name;
      EXPECT_EQ(ints("NVGU"), std::vector<int>{c.variables});
      for (std::string_view name : {"NVP", "NVG", "NVM", "NPD", "NRT", "NRE", "NRD", "NREG", "LPESOM"})
        EXPECT_EQ(ints(name), std::vector<int>{0}) << name;
      EXPECT_EQ(texts("TFUN", 4), std::vector<std::string>{""});
    }
  }
}

}  // namespace
