// Optimum sensitivities on a built-in problem with a closed-form optimum:
// one bar of area A under a load P with an allowed stress sigma, weight 2 A
// (length times density), 1 - P / (sigma A) >= 0.  A* = P / sigma, so
// dA*/dP = 1 / sigma and dA*/dsigma = -P / sigma^2; the stress constraint
// stays active, its sensitivities 0.  The problem takes the place of the
// separate-legs foundation, whose reader and evaluator the program
// installs rather than links: the test installs its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/text.hpp"
#include "design/design_state.hpp"
#include "evaluation_fixture.hpp"
#include "input/problem_control.hpp"
#include "optimisation/optimum_sensitivities.hpp"
#include "problems/problem_frame.hpp"
#include "problems/problem_parameters.hpp"

namespace {

using evaluation_test::EvaluationTest;
using namespace core::literals;

constexpr double kP = 1000.0, kSigma = 100.0;

class OptimumSensitivities : public EvaluationTest {
 protected:
  void TearDown() override {
    design::HOOKS = {};
    EvaluationTest::TearDown();
  }

  // The bar loaded, its two parameters declared (or none), its evaluator
  // installed; the options of the analysis.
  void carga_barra(std::string_view type, bool parameters = true) {
    design::HOOKS.Datos_PU = [parameters] {
      if (!problems::FijaDimensiones("Datos_Barra", 1, 1)) return;
      if (parameters) problems::DeclaraParametros(std::array{kP, kSigma});
    };
    optimisation::EVALUADORES.Efda_CIM5 = [this](const optimisation::EvaluacionPredefinida& e) {
      const std::span<const double> p = problems::ParametrosProblema();
      const double P = p.size() > 0 ? p[0] : kP, sigma = p.size() > 1 ? p[1] : kSigma, A = e.VDIS[0];
      if (e.objective) *e.FOBJ = 2.0 * A;
      if (e.constraints) {
        e.REST[0] = 1.0 - P / (sigma * A);
        e.IRESV[0] = 1;
      }
      printing = std::max({printing, I("IMRD", 1), I("IMRO", 1)});
    };
    prepara({"*CONTROL DEL PROBLEMA", "IDPR = BARRA", "IDPU = CIM5", "TIPEJ = OPTIM", "SISUNI = SI",
             "*VARIABLES DE DISEÑO", "1 Ar 0.5 5.0 100.0", "*FIN"});
    core::ESCMDD_1("ACC", 1e-12);
    core::ESCMDD_1("EPSO", 1e-4);
    core::ESCMDE_1("IMRD", 2);
    core::ESCMDE_1("IMRO", 3);
    palabra("OSOP", 2, type);
    palabra("OSOP", 3, "IMPF");
    palabra("OSOP", 4, "IMPV");
    palabra("OSOP", 5, "IMPR");
  }
  static void palabra(std::string_view name, int i, std::string_view w) {
    int pos = 0;
    ASSERT_EQ(core::BUSCA(name, pos), 0);
    core::put_field(core::CHA(pos + i - 1), 4, w);
  }

  int printing = 0;
};

TEST_F(OptimumSensitivities, BothDifferencesGiveTheClosedForm) {
  for (std::string_view type : {"DFF", "DFC"}) {
    SCOPED_TRACE(type);
    carga_barra(type);
    printing = 0;
    optimisation::MP_ESOP();
    ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());

    // Column 1 the load, column 2 the allowed stress.
    const double dA_dP = 1.0 / kSigma, dA_ds = -kP / (kSigma * kSigma);
    EXPECT_NEAR(D("SVDP", 1), dA_dP, 1e-3 * dA_dP);
    EXPECT_NEAR(D("SVDP", 2), dA_ds, 1e-3 * std::abs(dA_ds));
    EXPECT_NEAR(D("SFOP", 1), 2.0 * dA_dP, 2e-3 * dA_dP);
    EXPECT_NEAR(D("SFOP", 2), 2.0 * dA_ds, 2e-3 * std::abs(dA_ds));
    EXPECT_NEAR(D("SREP", 1), 0.0, 1e-4);
    EXPECT_NEAR(D("SREP", 2), 0.0, 1e-4);

    // Afterwards the parameters and the design are those of the reference
    // optimum, and the printing is as before; none while it ran.
    EXPECT_EQ(doubles("PSOP"), (std::vector<double>{kP, kSigma}));
    EXPECT_NEAR(D("VDIS", 1), kP / kSigma, 1e-6);
    EXPECT_NEAR(D("FOBJ", 1), 2.0 * kP / kSigma, 1e-6);
    EXPECT_EQ(printing, 0);
    EXPECT_EQ(I("IMRD", 1), 2);
    EXPECT_EQ(I("IMRO", 1), 3);
    EXPECT_FALSE(exists("X0") || exists("D0") || exists("R0"));

    const std::vector<std::string> r = results();
    EXPECT_TRUE(in_order(r, {"SENSIBILIDADES DEL OPTIMO", std::string(25, '='),
                             std::string("Sensibilidades Función Objetivo"_l1),
                             "Sensibilidades Variables", "Sensibilidades Restricciones"}))
        << testing::PrintToString(r);
    // Four values to a record, each E18.10 after five blanks.
    const auto title = std::find(r.rbegin(), r.rend(), "Sensibilidades Variables");  // this run's
    ASSERT_NE(title, r.rend());
    ASSERT_LT(title.base() + 1, r.end());
    const std::string& values = *(title.base() + 1);
    EXPECT_EQ(values.size(), 2u * 18u - 2u) << values;  // two values, the leading blanks stripped
    std::istringstream in(values);
    double v1 = 0.0, v2 = 0.0;
    in >> v1 >> v2;
    EXPECT_NEAR(v1, D("SVDP", 1), 1e-10 * std::abs(v1)) << values;
    EXPECT_NEAR(v2, D("SVDP", 2), 1e-10 * std::abs(v2)) << values;
  }
}

TEST_F(OptimumSensitivities, OnlyTheOutputsAskedForAreWritten) {
  carga_barra("DFF");
  palabra("OSOP", 3, "NO");
  palabra("OSOP", 5, "NO");
  optimisation::MP_ESOP();
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  EXPECT_FALSE(has(results(), "Sensibilidades Función Objetivo"_l1));
  EXPECT_TRUE(has(results(), "Sensibilidades Variables"));
  EXPECT_FALSE(has(results(), "Sensibilidades Restricciones"));
}

TEST_F(OptimumSensitivities, RefusalsEndInTheFatalReport) {
  struct Case {
    std::string name, type;
    bool parameters;
    std::string idpu;
    std::vector<std::string> records;
  };
  const std::vector<Case> cases{
      {"unknown type", "DFX", true, "", {std::string("Tipo de sensibilidades del óptimo *DFX* no válido"_l1),
                                          std::string("Tipos válidos: DFF y DFC"_l1), "Detectado en: MP_ESOP"}},
      {"no parameters", "DFF", false, "", {"**ERROR**", "Detectado en: INSOPD"}},
      {"general model", "DFF", true, "TOEF", {"**ERROR**", "Problema TOEF     no existe", "Detectado en: INSOPD"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    carga_barra(c.type, c.parameters);
    if (!c.idpu.empty()) input::ParamsCP.IDPU = c.idpu;
    optimisation::MP_ESOP();
    EXPECT_EQ(core::STATUS, 1);
    EXPECT_TRUE(in_order(errors(), c.records));
    EXPECT_FALSE(has(results(), "SENSIBILIDADES DEL OPTIMO"));
    EXPECT_EQ(I("IMRO", 1), 3);
    EXPECT_FALSE(exists("X0"));
  }
}

}  // namespace
