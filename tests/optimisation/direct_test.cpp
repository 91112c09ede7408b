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
#include "optimisation/direct.hpp"
#include "optimisation/driver.hpp"
#include "platform/message_box.hpp"
#include "platform/toolkit.hpp"
#include "ten_bar_fixture.hpp"

namespace {

using ten_bar_test::kPesoOptimo;
using Directo = ten_bar_test::TenBar;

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
  // Without the example's scaling of the start onto the constraints.
  opcion("ESCALV", "NO");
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

// ---- the status table, with a scripted solver ------------------------------------------

class TablaEstados : public ten_bar_test::TenBar {
 protected:
  void TearDown() override {
    optimisation::PASOS_DIRECTO = {};
    TenBar::TearDown();
  }
  // Each step returns the next code (the last one again once they run out)
  // and records whether the design was flagged as changed when it was called.
  void guion(std::vector<int> codes) {
    codes_ = std::move(codes);
    optimisation::PASOS_DIRECTO.NLPQL = [this] {
      cambiado_.push_back(core::ESTADO_OPTIM.DisenoCambiado);
      const int c = codes_[std::min(llamadas_++, codes_.size() - 1)];
      int pos = 0;
      core::BUSCA("ICON", pos);
      core::IA(pos)[4] = c;
      ++core::ESTADO_OPTIM.Iteracion;
    };
  }
  int bloques_de_error() {
    const std::vector<std::string> e = stripped(reader_test::kEvd);
    return static_cast<int>(std::count(e.begin(), e.end(), std::string("\xCDndice de Error    4")));
  }
  std::vector<int> codes_, cambiado_;
  std::size_t llamadas_ = 0;
};

TEST_F(TablaEstados, ValuesGradientsAndANewIterationUntilConvergence) {
  guion({-1, -2, 9, 0});
  optimisation::MP_OPTIM("VARS_CONT");
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  EXPECT_EQ(llamadas_, 4u);
  // -1 evaluates and clears the flag; 9 sets it for the next step.
  EXPECT_EQ(cambiado_, (std::vector<int>{0, 0, 0, 1}));
  EXPECT_FALSE(platform::dialog_loaded(boxes::kDialogoProgreso));
}

TEST_F(TablaEstados, FailuresRestartWithinTheBudgetThenAsk) {
  // MODE 12: every failure charges NRITR (10) to MAXIT (40); three
  // restarts, then the question.  No: the method finishes.
  guion({4});
  platform::push_box_answer(false);
  optimisation::MP_OPTIM("VARS_CONT");
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  EXPECT_EQ(llamadas_, 4u);
  EXPECT_EQ(bloques_de_error(), 3);
  EXPECT_EQ(I("ICON", 6), 0);
  ASSERT_FALSE(platform::message_boxes().empty());
  EXPECT_EQ(platform::message_boxes().back().text,
            "  Realizado el n\xFAmero m\xE1ximo de iteraciones\r\n  \xBF" "Finalizar Si / No ?");
  EXPECT_FALSE(platform::dialog_loaded(boxes::kDialogoProgreso));

  // MODE 2: a failure ends the method at once.
  prepara(example("diez_barras.dvt"));
  llamadas_ = 0;
  ASSERT_EQ(core::ESCMDE_1("MODE", 2), 0);
  const int before = bloques_de_error();
  optimisation::MP_OPTIM("VARS_CONT");
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(llamadas_, 1u);
  EXPECT_EQ(bloques_de_error(), before);
}
