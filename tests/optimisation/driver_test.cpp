// The optimisation driver's orders and automatic sequence, and the
// preparation and re-evaluation of the optimisation functions with the
// solvers' callbacks, on the ten-bar truss of the examples.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text.hpp"
#include "evaluation_fixture.hpp"
#include "input/problem_control.hpp"
#include "model_input/reader_test_support.hpp"
#include "optimisation/driver.hpp"
#include "optimisation/functions.hpp"
#include "optimisation/method_state.hpp"

namespace {

using evaluation_test::EvaluationTest;
using optimisation::Etapa;
using namespace core::literals;

class Driver : public EvaluationTest {
 protected:
  std::vector<std::string> evolution() { return stripped(reader_test::kEvd); }
  static void pon_tipej(std::string_view kind) { input::ParamsCP.TIPEJ = core::padded(kind, 8); }
};

TEST(DriverOrders, EachOrderSetsItsOneStage) {
  struct Case {
    std::string_view order;
    Etapa stage;
  };
  // Upper-cased before the comparison, character 5 not read.
  for (const Case c : {Case{"auto", optimisation::kAuto}, Case{"AUTO     ", optimisation::kAuto},
                       Case{"crit_opti", optimisation::kStressRatio}, Case{"SUPE RESP", optimisation::kSuperficies},
                       Case{"REDI", optimisation::kRedimensionado}, Case{"ESCA-DISE", optimisation::kEscalado},
                       Case{"VARS_CONT", optimisation::kContinuas}, Case{"VARS_DISC", optimisation::kDiscretas},
                       Case{"CONT", optimisation::kDisenoContinuo}, Case{"DISC_XXXX", optimisation::kDisenoDiscreto},
                       Case{"EVAL_FUNC", optimisation::kEvaluacion}, Case{"repr_graf", optimisation::kRedibujo}}) {
    optimisation::EtapasOptimizacion flags{};
    flags.fill(7);
    core::STATUS = 0;
    optimisation::oopti(c.order, flags);
    EXPECT_EQ(core::STATUS, 0) << c.order;
    optimisation::EtapasOptimizacion want{};
    want[static_cast<std::size_t>(c.stage)] = 1;
    EXPECT_EQ(flags, want) << c.order;
  }
}

TEST_F(Driver, AnUnknownOrderIsFatal) {
  prepara(example("diez_barras.dvt"));
  optimisation::MP_OPTIM("EVAL_NADA");
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(in_order(errors(), {"**ERROR** Orden *EVAL_NADA* no valida", "Detectado en: oopti"}))
      << testing::PrintToString(errors());
}

TEST_F(Driver, TheAutomaticSequenceFollowsTheExecutionKind) {
  prepara(example("diez_barras.dvt"));
  const std::vector<double> start = doubles("VDIS");

  // "TEST": no stage, only the checks after it; nothing is prepared.
  pon_tipej("TEST");
  optimisation::MP_OPTIM("AUTO");
  EXPECT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  EXPECT_FALSE(optimisation::ESTADO_METODOS.FuncionesListas);
  EXPECT_EQ(doubles("VDIS"), start);

  // "VARS_DISC" runs nothing for a continuous kind.
  pon_tipej("OPTIM");
  optimisation::MP_OPTIM("VARS_DISC");
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(doubles("VDIS"), start);

  // The joint optimisation is refused.
  pon_tipej("OPTCON");
  optimisation::MP_OPTIM("AUTO");
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(has(notices(), "En MPOPTI: Optimizacion conjunta NO INCLUIDA")) << testing::PrintToString(notices());
  EXPECT_FALSE(optimisation::ESTADO_METODOS.FuncionesListas);

  core::STATUS = 0;
  pon_tipej("NADA");
  optimisation::MP_OPTIM("AUTO");
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(has(errors(), "** ERROR ** Tipo de ejecucion *NADA     * no valido")) << testing::PrintToString(errors());
}

TEST_F(Driver, TheContinuousControlPreparesTheFunctionsBeforeTheMethod) {
  // "OPTIM": the functions prepared, then the method of METO ("DIEX").
  prepara(example("diez_barras.dvt"));
  optimisation::MP_OPTIM("AUTO");
  EXPECT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  EXPECT_TRUE(optimisation::ESTADO_METODOS.FuncionesListas);
  EXPECT_EQ(core::ESTADO_OPTIM.FuncionesPreparadas, 1);
  EXPECT_TRUE(has(results(), "Consideradas    18 restricciones, del total de    18."))
      << testing::PrintToString(results());
  EXPECT_LT(D("FOBJ", 1), 5100.0);  // the weight of the optimum, not of the start
}

// ---- the functions ------------------------------------------------------------------------

TEST_F(Driver, TheFirstCallPreparesAndLaterOnesReevaluateWithTheOldFactors) {
  prepara(example("diez_barras.dvt"));
  // Whatever its force, the first call of a problem is a full preparation.
  optimisation::M_FUNCS(0);
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  EXPECT_TRUE(has(results(), "Consideradas    18 restricciones, del total de    18."));
  const double scfo = D("SCFO", 1), f0 = D("FOBJ", 1);
  EXPECT_DOUBLE_EQ(D("F", 1), f0 / scfo);
  EXPECT_EQ(I("ICON", 1), 18);

  // Areas doubled: the weight doubles, scaled by the factor of the start.
  int pos = 0;
  ASSERT_EQ(core::BUSCA("VDIS", pos), 0);
  for (int i = 0; i < 10; ++i) core::DA(pos)[i] *= 2.0;
  ASSERT_EQ(core::BUSCA("VOPT", pos), 0);
  for (int i = 0; i < 10; ++i) core::DA(pos)[i] *= 2.0;
  optimisation::M_FUNCS(0);
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  EXPECT_DOUBLE_EQ(D("SCFO", 1), scfo);
  EXPECT_NEAR(D("FOBJ", 1), 2.0 * f0, 1e-9 * f0);

  // Another load prepares the functions again.
  prepara(example("diez_barras.dvt"));
  EXPECT_FALSE(optimisation::ESTADO_METODOS.FuncionesListas);
  optimisation::M_FUNCS(0);
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_TRUE(has(results(), "Consideradas    18 restricciones, del total de    18."));
  EXPECT_DOUBLE_EQ(D("F", 1), f0 / scfo);
}

TEST_F(Driver, AnUnknownMethodIsRefusedAndThePreparationMadeAgain) {
  prepara(example("diez_barras.dvt"));
  core::ESCMDA("METO", "DUEX", 4);
  optimisation::M_FUNCS(1);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(has(errors(), "Método de optimización: DUEX no válido"_l1)) << testing::PrintToString(errors());
  // A preparation that did not end is made again by the next call, which
  // would otherwise re-evaluate on arrays the preparation never made.
  EXPECT_FALSE(optimisation::ESTADO_METODOS.FuncionesListas);
  core::STATUS = 0;
  core::ESCMDA("METO", "DIEX", 4);
  optimisation::M_FUNCS(0);
  EXPECT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  EXPECT_TRUE(optimisation::ESTADO_METODOS.FuncionesListas);
  EXPECT_DOUBLE_EQ(D("F", 1), D("FOBJ", 1) / D("SCFO", 1));
}

TEST_F(Driver, TheCallbacksWithoutConstraints) {
  prepara(example("diez_barras.dvt"));
  optimisation::M_FUNCS(1);
  ASSERT_EQ(core::STATUS, 0);
  // FUNC with m = 0: the objective alone, and the notice.
  double f = -1.0;
  std::vector<double> g(18, -7.0);
  optimisation::FUNC(0, 0, 1, 10, f, g, {});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_DOUBLE_EQ(f, D("F", 1));
  EXPECT_TRUE(has_part(evolution(), "* ATENCION * No hay restricciones de optimizacion. m =")) << testing::PrintToString(evolution());

  // GRAD with no active constraint asks for the objective's derivatives
  // only (the derivative step itself is not in this version).
  std::vector<double> df(11), dg(18 * 11);
  const std::vector<std::int32_t> active(18, 0);
  optimisation::GRAD(18, 0, 18, 10, f, g, df, dg, {}, active);
  EXPECT_EQ(ints("IDRES"), std::vector<int>(ints("IDRES").size(), 0));
  const std::vector<int> idfo = ints("IDFO");
  EXPECT_EQ(std::vector<int>(idfo.begin(), idfo.begin() + 10), std::vector<int>(10, 1));
}

}  // namespace
