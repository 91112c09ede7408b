// A built-in design problem evaluated through the evaluation processor with
// the evaluators the program installs at start-up: the example's
// separate-legs foundation loaded, its initial design costed and its
// constraints valued, none of them left "without a value".
#include <gtest/gtest.h>

#include <cmath>

#include "optimisation/evaluation_fixture.hpp"
#include "problems/legs_data.hpp"
#include "problems/problem_frame.hpp"
#include "shell/program.hpp"

namespace {

class BuiltInEvaluation : public evaluation_test::EvaluationTest {
 protected:
  void SetUp() override {
    EvaluationTest::SetUp();
    problems::PARAMETROS_CIM5 = {};
    problems::CARGAS_CIM = {};
  }
  void TearDown() override {
    design::HOOKS = {};
    problems::PARAMETROS_CIM5 = {};
    problems::CARGAS_CIM = {};
    EvaluationTest::TearDown();
  }
};

TEST_F(BuiltInEvaluation, TheSeparateLegsFoundationGivesItsCostAndEveryConstraint) {
  design::HOOKS.Datos_PU = [] { problems::Datos_PU(); };
  prepara(example("cimentacion_cim5.dvt"));
  ASSERT_EQ(I("ICPD", 1), 107);
  // Only the evaluators of the start-up, with the fixture's readers kept.
  shell::InstalaEnganches();
  const optimisation::EvaluadoresPredefinidos installed = optimisation::EVALUADORES;
  core::HOOKS = {};
  ASSERT_TRUE(installed.Efda_CIM5);

  evalua({"FOBD", "RESD", "BORR"});
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  EXPECT_GT(D("FOBJ", 1), 0.0);
  EXPECT_EQ(D("FOBJ", 1), problems::PARAMETROS_CIM5.coste);
  const std::vector<double> rest = doubles("REST");
  ASSERT_EQ(rest.size(), 107u);
  for (std::size_t i = 0; i < rest.size(); ++i) {
    EXPECT_TRUE(std::isfinite(rest[i])) << i + 1;
    EXPECT_NE(rest[i], optimisation::kSinValor) << i + 1 << ": no value";
  }
  EXPECT_EQ(ints("IRESV"), std::vector<int>(107, 1));
}

}  // namespace
