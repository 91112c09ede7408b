// The foundation-action steps of a tower on two foundations ("COSC"): what
// reaches the evolution file, the fatal reports while the analysis leaves
// no reactions array, and the differences and chain rule once it does.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/encoding.hpp"
#include "problems_fixture.hpp"

namespace {

using namespace core::literals;
using problems::CIMENTACIONES_TORRE;
using problems_test::ProblemTest;

// Sets where the reactions start in CR: displacements fill indices 0 to 5, the four reactions 6 to
// 9.
constexpr int kNeq = 6;

class TwoFoundations : public ProblemTest {
 protected:
  // CR is deliberately not created here. Tests of the fatal reports rely on its absence, and the
  // others add it through reacciones. Iteration 7 is the number expected in the headings of the
  // evolution file.
  void SetUp() override {
    ProblemTest::SetUp();
    core::TAMMODELO.NumEcuaciones = kNeq;
    core::ESTADO_OPTIM.Iteracion = 7;
    crea("ICON", "E", 6);
    core::ESCMDE("ICON", std::vector<std::int32_t>{0, 0, 2, 0, 0, 0});
    crea("DF", "D", 2);
    core::ESCMDD("DF", std::vector<double>{0.25, -0.5});
    crea("SCFO", "D", 1);
    core::ESCMDD_1("SCFO", 2.0);
  }
  // fresh_state in the base fixture does not touch ESTADO_OPTIM, so the iteration number set above
  // is cleared here.
  void TearDown() override {
    core::ESTADO_OPTIM = {};
    ProblemTest::TearDown();
  }
  // A failed ASSERT leaves only this helper, not the test that called it.
  static void crea(std::string_view name, std::string_view type, int n) {
    int pos = 0;
    ASSERT_EQ(core::CREA_C(name, type, n, 1, 1, pos), 0) << name;
  }
  // The reactions of an analysis: x and z of the first support, then of
  // the second, after the NEQ displacements.
  static void reacciones(double x1, double z1, double x2, double z2) {
    std::vector<double> cr(kNeq + 4, 0.0);
    cr[kNeq] = x1, cr[kNeq + 1] = z1, cr[kNeq + 2] = x2, cr[kNeq + 3] = z2;
    int flag = 0;
    // The first call creates CR and later ones overwrite it, as successive analyses of the same
    // model would, so a test can change the reactions between the two steps of a difference.
    core::EXISTE("CR", flag);
    if (flag == 0) crea("CR", "D", kNeq + 4);
    core::ESCMDD("CR", cr);
  }
  std::vector<std::string> evolucion() { return stripped(reader_test::kEvd); }
  bool fatal(std::string_view routine) { return has_part(errors(), "Detectado en: " + std::string(routine)); }
};

TEST_F(TwoFoundations, WithoutReactionsTheCentralDifferencesEndInTheReportOfDreacs) {
  // The arguments are the step (1 forward, 2 backward), the reciprocal of the distance between
  // both steps, the variable counted from 1, and the number of variables.
  problems::DREACS(1, 0.5, 1, 2);
  EXPECT_EQ(core::STATUS, 1) << "the command unwinds; the program goes on";
  EXPECT_TRUE(fatal("DREACS"));
  EXPECT_TRUE(evolucion().empty());
  EXPECT_EQ(CIMENTACIONES_TORRE.componentes, 4);
  EXPECT_EQ(CIMENTACIONES_TORRE.variables, 2);
}

// DERCON goes on after the report of ESTFOB: the three headings that SENCON writes still follow.
// With no components or variables counted yet, there is nothing to chain and DF stays as it was.
TEST_F(TwoFoundations, WithoutReactionsTheStageEndsWithTheNoticeTheReportAndTheThreeHeadings) {
  problems::DERCON();
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(fatal("ESTFOB"));
  EXPECT_TRUE(in_order(evolucion(), {"**AVISO**, Hacen falta sensibilidades", "iteracion 7",
                                     "Sensibilidades (D) F. Obj. Torre  ( 7)",
                                     "Sensibilidades (P, en N) F. Obj. Cim. ( 7)",
                                     "Sensibilidades (D) F. Obj. Conj. ( 7)"}));
  EXPECT_EQ(evolucion().back(), "Sensibilidades (D) F. Obj. Conj. ( 7)") << "no values: the counts are 0";
  EXPECT_EQ(doubles("DF"), (std::vector<double>{0.25, -0.5}));
}

// The missing SCFO is reported before anything is written, hence the empty evolution file, and the
// report names DERCON itself instead of ESTFOB.
TEST_F(TwoFoundations, WithoutTheGradientDerconReportsItself) {
  core::BORRA("SCFO");
  problems::DERCON();
  EXPECT_TRUE(fatal("DERCON"));
  EXPECT_TRUE(evolucion().empty());
}

TEST_F(TwoFoundations, TheReactionsOfTheTwoStepsGiveTheCentralDifferencesOfTheActions) {
  // Variable 1 stepped by +0.1 and -0.1, variable 2 by +0.2 and -0.2.
  reacciones(10, -100, 20, -200);
  // Step 1 adds the reactions times the factor and step 2 subtracts its own, so the calls must
  // come in pairs with the same factor. For variable 1 the distance is 0.1 + 0.1 = 0.2, and z2
  // gives (-200 + 202) / 0.2 = 10.
  problems::DREACS(1, 1 / 0.2, 1, 2);
  reacciones(8, -96, 20, -202);
  problems::DREACS(2, 1 / 0.2, 1, 2);
  reacciones(11, -101, 23, -206);
  problems::DREACS(1, 1 / 0.4, 2, 2);
  reacciones(11, -99, 21, -202);
  problems::DREACS(2, 1 / 0.4, 2, 2);
  ASSERT_EQ(core::STATUS, 0);
  // Foundation 1 is the second support: T(1..4) = x2, z2, x1, z1.
  const auto& T = CIMENTACIONES_TORRE.T;
  EXPECT_NEAR(T[0][0], 0.0, 1e-12);
  EXPECT_NEAR(T[1][0], (-200 + 202) / 0.2, 1e-12);
  EXPECT_NEAR(T[2][0], (10 - 8) / 0.2, 1e-12);
  EXPECT_NEAR(T[3][0], (-100 + 96) / 0.2, 1e-12);
  EXPECT_NEAR(T[0][1], (23 - 21) / 0.4, 1e-12);
  EXPECT_NEAR(T[3][1], (-101 + 99) / 0.4, 1e-12);
  // T keeps the sign of the reactions while the printed table has that of the actions, which is
  // opposite. Rows are components and columns variables: z2 has T = 10 and -10, printed as -10 and
  // 10.
  const std::vector<std::string> e = evolucion();
  // The actions are the reactions of the first perturbed analysis, turned.
  EXPECT_TRUE(in_order(e, {".", ".", ".", ".", ".", ".", "ITERACION: 7", "*********", "", "Ftorre=   0.0000E+00",
                           "Fcimen=   0.0000E+00", "Ftotal=   0.0000E+00", "",
                           std::string("Acciones sobre la cimentación (N)"_l1), "==================================",
                           "Cim. 1 (2): Fx=  -0.2000E+02   Fz=   0.2000E+03",
                           "Cim. 2 (1): Fx=  -0.1000E+02   Fz=   0.1000E+03", "",
                           "Sensib. (X) Acciones sobre cim. (N) ( 7)", "0.0000E+00 -0.5000E+01",
                           "-0.1000E+02  0.1000E+02", "-0.1000E+02  0.0000E+00", "0.2000E+02  0.5000E+01"}));
  EXPECT_EQ(std::count(e.begin(), e.end(), "ITERACION: 7"), 1) << "only at the first perturbed analysis";
}

// The table has room for 17 variables, so number 18 is skipped with a notice and without a fatal
// report. T[0][0] stays at 3, which is x2 times the factor 1.0 from the single forward step of
// variable 1.
TEST_F(TwoFoundations, MoreVariablesThanTheTableHoldsAreLeftOutWithANotice) {
  reacciones(1, 2, 3, 4);
  problems::DREACS(1, 1.0, 1, 18);
  problems::DREACS(1, 1.0, 18, 18);
  problems::DREACS(2, 1.0, 18, 18);
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_TRUE(has_part(evolucion(), "DREACS: acciones derivadas de las 17 primeras variables"));
  EXPECT_EQ(CIMENTACIONES_TORRE.T[0][0], 3.0);
}

TEST_F(TwoFoundations, WithReactionsTheFoundationsCostStillWaitsForItsSensitivities) {
  reacciones(1, 2, 3, 4);
  // Having CR is not enough for ESTFOB: it still ends in its fatal report, now with a notice that
  // asks for fenul to be run.
  problems::ESTFOB(7);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(fatal("ESTFOB"));
  EXPECT_TRUE(in_order(evolucion(), {"**AVISO**, Hacen falta sensibilidades", "iteracion 7", "ejecutar fenul"}));
  // The program goes on: the next step runs.
  core::STATUS = 0;
  problems::DREACS(1, 1.0, 1, 2);
  EXPECT_EQ(core::STATUS, 0);
  // The joint objective keeps the tower's cost.
  crea("FOBJ", "D", 1);
  core::ESCMDD_1("FOBJ", 1234.0);
  problems::FOBCON();
  EXPECT_EQ(doubles("FOBJ"), std::vector<double>{1234.0});
}

TEST_F(TwoFoundations, TheJointGradientTakesTheFoundationsShareThroughTheActions) {
  reacciones(10, -100, 20, -200);
  problems::DREACS(1, 1 / 0.2, 1, 2);
  reacciones(8, -96, 20, -202);
  problems::DREACS(2, 1 / 0.2, 1, 2);
  // Equal reactions in both steps make the second column of T zero, so the foundations add nothing
  // to DF[1].
  reacciones(10, -100, 20, -200);
  problems::DREACS(1, 1.0, 2, 2);
  problems::DREACS(2, 1.0, 2, 2);
  // The cost sensitivities are planted by hand, since ESTFOB does not deliver them in these tests.
  // Their order must match the rows of T: x2, z2, x1, z1.
  CIMENTACIONES_TORRE.W = {1.0, 2.0, 3.0, 4.0};
  std::vector<double> DF{0.25, -0.5};
  problems::SENCON(DF, 2.0);
  const auto& T = CIMENTACIONES_TORRE.T;
  double share = 0.0;
  for (std::size_t k = 0; k < 4; ++k) share += T[k][0] * CIMENTACIONES_TORRE.W[k];
  // The share is subtracted because the actions are the reactions with their sign turned, and
  // divided by the scale 2.0 because DF is kept scaled. Column 0 of T is 0, 10, 10, -20, so the
  // share is 20 + 30 - 80 = -30 and DF[0] becomes 0.25 + 15 = 15.25.
  EXPECT_NEAR(DF[0], 0.25 - share / 2.0, 1e-12);
  EXPECT_NEAR(DF[1], -0.5, 1e-12) << "variable 2 moves no reaction";
  // The tower's row shows DF times the scale before the share is added: 0.25 * 2 = 0.5 and -0.5 *
  // 2 = -1.
  EXPECT_TRUE(in_order(evolucion(), {"Sensibilidades (D) F. Obj. Torre  ( 7)", "0.5000E+00 -0.1000E+01",
                                     "Sensibilidades (P, en N) F. Obj. Cim. ( 7)",
                                     "0.1000E+01  0.2000E+01  0.3000E+01  0.4000E+01",
                                     "Sensibilidades (D) F. Obj. Conj. ( 7)"}));
}

}  // namespace
