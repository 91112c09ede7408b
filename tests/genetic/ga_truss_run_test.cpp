// A run of the genetic algorithm on the ten-bar truss of examples/, loaded
// as the program loads it: the best valid design of the run, analysed
// again, satisfies every constraint.
#include <algorithm>
#include <limits>
#include <vector>

#include "genetic/ga/param_ag.hpp"
#include "genetic/ga/run.hpp"
#include "genetic/ga/structure.hpp"
#include "optimisation/evaluation_fixture.hpp"

namespace {

// The structure's evaluator, every valid individual's design kept.
struct Registro : genetic::EvaluadorAG {
  genetic::EvaluadorEstructuraAG estructura{genetic::ProcesoProgramaAG()};
  std::vector<double> mejor;
  double fobj = std::numeric_limits<double>::max();
  int validos = 0;
  genetic::EvaluacionAG Evalua(int ind, std::span<double> x) override {
    const genetic::EvaluacionAG r = estructura.Evalua(ind, x);
    if (r.valido == 1) {
      ++validos;
      if (r.fobj < fobj) fobj = r.fobj, mejor.assign(x.begin(), x.end());
    }
    return r;
  }
};

class TrussRun : public evaluation_test::EvaluationTest {
 protected:
  void TearDown() override {
    genetic::FijaEvaluadorAG(nullptr);
    genetic::IniEvalAG();
    genetic::IniParamAG();
    EvaluationTest::TearDown();
  }
};

TEST_F(TrussRun, TheBestValidDesignSatisfiesEveryConstraintWhenAnalysedAgain) {
  prepara(example("diez_barras_ag.dvt"));
  genetic::IniParamAG();
  genetic::LecDatosAG();
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  genetic::LimVarAG();
  ASSERT_EQ(genetic::PARAM_AG.NPARAM, 10);
  core::ESTADO.SalidaAG = 0;
  Registro registro;
  genetic::FijaEvaluadorAG(&registro);
  genetic::IniEvalAG();
  genetic::EVAL_AG.PrimeraEval = 1;
  genetic::ejecutaAG(genetic::ServiciosAG{});
  core::ESTADO.SalidaAG = 1;
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  ASSERT_GT(registro.validos, 0);
  EXPECT_LT(registro.fobj, genetic::EVAL_AG.FOBJ0 * 5.0);

  // The design written and analysed again: no constraint below the tolerance.
  ASSERT_EQ(core::ESCMDD("VOPT", registro.mejor), 0);
  evalua({"FOBJ", "REST", "BORR"});
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  const std::vector<double> rest = doubles("REST");
  ASSERT_EQ(rest.size(), 18u);
  EXPECT_GT(*std::min_element(rest.begin(), rest.end()), -genetic::PARAM_AG.TOLT);
  double fobj = 0.0;
  core::LECMDD_1("FOBJ", fobj);
  EXPECT_NEAR(fobj, registro.fobj, 1.0e-9 * registro.fobj);
}

}  // namespace
