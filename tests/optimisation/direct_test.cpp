// Direct mathematical programming on the ten-bar truss: NLPQL and VF13 on
// the exact functions reach the classic optimum, an iteration budget of 0
// only prepares the design, and a stop asked for during the run keeps the
// last design and closes the progress strip.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "design/reader_support.hpp"
#include "dialogs/boxes/boxes.hpp"
#include "evaluation_fixture.hpp"
#include "optimisation/driver.hpp"
#include "platform/toolkit.hpp"

namespace {

// The lightest design of the ten-bar truss (stresses 25 ksi, displacements
// 2 in, areas from 0.1 in2), as the literature gives it.
constexpr double kPesoOptimo = 5060.85;

class Directo : public evaluation_test::EvaluationTest {
 protected:
  void SetUp() override {
    EvaluationTest::SetUp();
    prepara(example("diez_barras.dvt"));
  }
  static void opcion(std::string_view name, std::string_view value) {
    ASSERT_EQ(core::ESCMDA(name, core::padded(value, 4), 4), 0) << name;
  }
  static double peor_restriccion() {
    const std::vector<double> r = doubles("REST");
    return *std::min_element(r.begin(), r.end());
  }
};

TEST_F(Directo, BothSolversReachTheOptimumOfTheTenBarTruss) {
  for (std::string_view algo : {"NLPQ", "VF13"}) {
    prepara(example("diez_barras.dvt"));
    opcion("ALGO", algo);
    optimisation::MP_OPTIM("VARS_CONT");
    ASSERT_EQ(core::STATUS, 0) << algo << testing::PrintToString(errors());
    EXPECT_NEAR(D("FOBJ", 1), kPesoOptimo, 0.005 * kPesoOptimo) << algo;
    EXPECT_GE(peor_restriccion(), -1e-3) << algo;  // feasible to ACC
    EXPECT_FALSE(platform::dialog_loaded(boxes::kDialogoProgreso)) << algo;
    EXPECT_GT(core::ESTADO_OPTIM.Iteracion, 3) << algo;
  }
}

TEST_F(Directo, AnalyticDerivativesReachTheSameOptimum) {
  prepara(example("diez_barras.dvt"));
  const int oder = design::busca("ODER");
  design::pon_texto(oder, 4, 1, "ANA ");
  design::pon_texto(oder, 4, 2, "ANA ");
  optimisation::MP_OPTIM("VARS_CONT");
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  EXPECT_NEAR(D("FOBJ", 1), kPesoOptimo, 0.005 * kPesoOptimo);
  EXPECT_GE(peor_restriccion(), -1e-3);
}

TEST_F(Directo, AnIterationBudgetOfZeroOnlyPreparesTheDesign) {
  ASSERT_EQ(core::ESCMDE_1("MAXI", 0), 0);
  const std::vector<double> start = doubles("VDIS");
  optimisation::MP_OPTIM("VARS_CONT");
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  EXPECT_EQ(doubles("VDIS"), start);
  EXPECT_EQ(core::ESTADO_OPTIM.Iteracion, 0);
  EXPECT_FALSE(platform::dialog_loaded(boxes::kDialogoProgreso));
}

TEST_F(Directo, AStopDuringTheRunKeepsTheLastDesignAndClosesTheProgressStrip) {
  // "Finalizar proceso actual" arrives while iteration 3 is shown.
  core::HOOKS.EscBarraEstado = [](int part, std::string_view, std::string_view text, int) {
    if (part == 3 && text.starts_with("Iter:    3")) core::STATUS = 10;
  };
  optimisation::MP_OPTIM("VARS_CONT");
  EXPECT_EQ(core::STATUS, 10);
  EXPECT_FALSE(platform::dialog_loaded(boxes::kDialogoProgreso));
  EXPECT_LE(core::ESTADO_OPTIM.Iteracion, 4);
  // The design stands where the solver had taken it: moved, not back at the start.
  EXPECT_NE(D("VDIS", 1), 10.0);
}

}  // namespace
