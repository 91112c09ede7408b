// The approximation loop on the ten-bar truss: primal sub-problems by both
// solvers and the dual of the hybrid and moving-asymptote forms reach the
// classic optimum; the limit of sub-problems asks its question; NLPQL
// failing inside a sub-problem starts again from its last point, and the
// moving asymptotes' history carries across such a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dialogs/boxes/boxes.hpp"
#include "optimisation/direct.hpp"
#include "optimisation/driver.hpp"
#include "solvers/nlpql/entries.hpp"
#include "platform/message_box.hpp"
#include "platform/toolkit.hpp"
#include "ten_bar_fixture.hpp"

namespace {

using ten_bar_test::kPesoOptimo;

class BucleAproximado : public ten_bar_test::TenBar {
 protected:
  void carga(std::string_view meto, std::string_view algo, std::string_view apro) {
    prepara(example("diez_barras.dvt"));
    opcion("METO", meto);
    opcion("ALGO", algo);
    opcion("APRO", apro);
    // The start violates the displacements by 97 %: a design scaling
    // brings it to the boundary before the first sub-problem.
    opcion("ESCALV", "SI");
    // Move limits of a tenth of the range: the smaller areas fall to
    // their bound in a few sub-problems, not by a tenth of their value each.
    opcion("TLIMS", "VMAX");
    // The sub-problems solved to a tighter accuracy than the one-in-a-
    // thousand of the default, which would stop them at their start
    // once the weight changes less than that.
    ASSERT_EQ(core::ESCMDD_1("ACC", 1e-6), 0);
    // The swings of the moving asymptotes are theirs to damp.
    opcion("COOS", "NO");
  }
  void TearDown() override {
    optimisation::PASOS_DIRECTO = {};
    TenBar::TearDown();
  }
  std::vector<std::string> evolution() { return stripped(reader_test::kEvd); }
  static void codigo(int c) {
    int pos = 0;
    core::BUSCA("ICON", pos);
    core::IA(pos)[4] = c;
  }
  int continuaciones() {
    const std::vector<std::string> e = evolution();
    return static_cast<int>(
        std::count(e.begin(), e.end(), std::string("Continuacion (dise\xF1o inicial el \xFAltimo alcanzado)")));
  }
};

TEST_F(BucleAproximado, EachFormReachesTheOptimumOfTheTenBarTruss) {
  struct Case {
    std::string_view meto, algo, apro;
  };
  for (const Case c : {Case{"DIAP", "NLPQ", "SHA"}, Case{"DIAP", "VF13", "SHA"}, Case{"DUAP", "VF13", "SHA"},
                       Case{"DIAP", "NLPQ", "MMA"}, Case{"DUAP", "VF13", "MMA"}}) {
    const std::string name = std::string(c.meto) + "-" + std::string(c.algo) + "-" + std::string(c.apro);
    carga(c.meto, c.algo, c.apro);
    optimisation::MP_OPTIM("VARS_CONT");
    ASSERT_EQ(core::STATUS, 0) << name << testing::PrintToString(errors());
    EXPECT_EQ(I("ICON", 5), 0) << name;
    EXPECT_NEAR(D("FOBJ", 1), kPesoOptimo, 0.01 * kPesoOptimo) << name;
    EXPECT_GE(peor_restriccion(), -1e-3) << name;
    EXPECT_FALSE(platform::dialog_loaded(boxes::kDialogoProgreso)) << name;
    EXPECT_TRUE(has(evolution(), "Subproblema    1")) << name;
    EXPECT_TRUE(has(evolution(), "Satisfecho el criterio de convergencia en las variables") ||
                has(evolution(), "Satisfecho el criterio de convergencia en la funcion objetivo"))
        << name;
  }
}

TEST_F(BucleAproximado, TheLimitOfSubproblemsAsksWhetherToFinish) {
  carga("DIAP", "NLPQ", "SHA");
  ASSERT_EQ(core::ESCMDE_1("MAXS", 1), 0);
  platform::push_box_answer(false);  // No: keep the design reached
  optimisation::MP_OPTIM("VARS_CONT");
  EXPECT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  EXPECT_EQ(I("ICON", 5), 1);
  ASSERT_FALSE(platform::message_boxes().empty());
  EXPECT_EQ(platform::message_boxes().back().text, "**ERROR** Numero maximo de subproblemas\r\nFinalizar Si / No ?");
  EXPECT_TRUE(has(errors(), "Numero maximo de subproblemas"));
  EXPECT_FALSE(platform::dialog_loaded(boxes::kDialogoProgreso));
  EXPECT_EQ(core::ESTADO_OPTIM.ITERSUB, 1);

  // Yes ends the command.
  carga("DIAP", "NLPQ", "SHA");
  ASSERT_EQ(core::ESCMDE_1("MAXS", 1), 0);
  platform::push_box_answer(true);
  optimisation::MP_OPTIM("VARS_CONT");
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(has(errors(), "Detectado en: MP_OPTIM_APRO")) << testing::PrintToString(errors());
  EXPECT_FALSE(platform::dialog_loaded(boxes::kDialogoProgreso));
}

TEST_F(BucleAproximado, NlpqlFailingInsideASubproblemStartsAgainThenAsks) {
  struct Case {
    int code;
    bool finish;
    int steps, restarts;
    const char* question;
  };
  // A failure code restarts NLPQL from its last point up to the tenth
  // start; any other code asks at once.  Yes ends the command.
  for (const Case c : {Case{4, false, 10, 9, "** ERROR ** En alg. de optimizacion NLPQL"},
                       Case{8, true, 1, 0, "**ERROR** En alg. de optimizacion NLPQL"}}) {
    carga("DIAP", "NLPQ", "SHA");
    ASSERT_EQ(core::ESCMDE_1("MAXS", 1), 0);
    const int before = continuaciones();
    int steps = 0;
    optimisation::PASOS_DIRECTO.DIREQL = [&] {
      ++steps;
      codigo(c.code);
    };
    platform::clear_message_boxes();
    platform::push_box_answer(c.finish);
    platform::push_box_answer(false);  // the limit of sub-problems: keep the design
    optimisation::MP_OPTIM("VARS_CONT");
    EXPECT_EQ(steps, c.steps) << c.code;
    EXPECT_EQ(continuaciones() - before, c.restarts) << c.code;
    std::vector<std::string> questions;
    for (const auto& box : platform::message_boxes())
      if (box.text.find("NLPQL") != std::string::npos) questions.push_back(box.text);
    EXPECT_EQ(questions, std::vector<std::string>{std::string(c.question) + "\r\nFinalizar Si / No ?"}) << c.code;
    EXPECT_EQ(core::STATUS, c.finish ? 1 : 0) << c.code;
    EXPECT_EQ(has_part(errors(), "Detectado en: PRIMAL"), c.finish) << c.code;
    EXPECT_FALSE(platform::dialog_loaded(boxes::kDialogoProgreso)) << c.code;
    core::STATUS = 0;
  }
}

TEST_F(BucleAproximado, TheMovingAsymptotesCarryTheirHistoryAcrossARestart) {
  carga("DIAP", "NLPQ", "MMA");
  // NLPQL fails once, after its first iteration in sub-problem 3; the
  // solver starts again on the same expansion point and the set-up runs
  // again.
  struct Vista {
    std::vector<double> xo, l, u, x1, x2;
  };
  const auto vista = [] {
    return Vista{doubles("XO"), doubles("LMM"), doubles("UMM"), doubles("XO1"), doubles("XO2")};
  };
  std::vector<Vista> tercero;
  bool failed = false;
  optimisation::PASOS_DIRECTO.DIREQL = [&] {
    const core::EstadoOptimizacion& st = core::ESTADO_OPTIM;
    const bool third = st.ITERSUB == 3;
    // The first step of each start, right after its set-up.
    if (third && st.Iteracion == 0 && tercero.size() == static_cast<std::size_t>(failed ? 1 : 0))
      tercero.push_back(vista());
    solvers::nlpql::DIREQL();
    int pos = 0;
    core::BUSCA("ICON", pos);
    if (third && !failed && st.Iteracion >= 1 && core::IA(pos)[4] != 0) {
      failed = true;
      codigo(4);
    }
  };
  optimisation::MP_OPTIM("VARS_CONT");
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  ASSERT_EQ(tercero.size(), 2u) << "the run reached a third sub-problem and started it twice";
  EXPECT_EQ(continuaciones(), 1);
  const Vista& a = tercero[0];
  const Vista& b = tercero[1];
  EXPECT_EQ(b.xo, a.xo) << "the restart keeps the expansion point";
  // The history already moved on at the first set-up: it holds x0 twice,
  // no variable swings, and every distance grows once more by 1 / RL.
  EXPECT_EQ(a.x1, a.xo);
  EXPECT_EQ(b.x1, a.xo);
  EXPECT_EQ(b.x2, a.xo);
  const double rl = D("RLMM", 1);
  for (std::size_t i = 0; i < a.xo.size(); ++i) {
    EXPECT_NEAR(b.l[i], a.xo[i] - (a.xo[i] - a.l[i]) / rl, 1e-12 * (1 + std::fabs(a.xo[i]))) << i;
    EXPECT_NEAR(b.u[i], a.xo[i] + (a.u[i] - a.xo[i]) / rl, 1e-12 * (1 + std::fabs(a.xo[i]))) << i;
  }
  EXPECT_NEAR(D("FOBJ", 1), kPesoOptimo, 0.01 * kPesoOptimo);
}

}  // namespace
