// The approximation loop on the ten-bar truss: primal sub-problems by both
// solvers and the dual of the hybrid and moving-asymptote forms reach the
// classic optimum; the limit of sub-problems asks its question.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/boxes/boxes.hpp"
#include "optimisation/driver.hpp"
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
  std::vector<std::string> evolution() { return stripped(reader_test::kEvd); }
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

}  // namespace
