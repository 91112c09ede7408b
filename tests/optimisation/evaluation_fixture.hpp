// Fixture of the evaluation tests: a design problem loaded as the program
// loads it (the methods' state reset, the words of the drawing made) (tests/design/loaded_problem.hpp), the analysis's conversions
// installed, and the calling protocol of the evaluation processor: the
// result arrays made ("MDIN"), then orders put, the constraints flagged and
// the processor run.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/array_helpers.hpp"
#include "design/loaded_problem.hpp"
#include "optimisation/evaluation.hpp"
#include "optimisation/method_state.hpp"

namespace evaluation_test {

class EvaluationTest : public design_test::LoadedProblem {
 protected:
  void SetUp() override {
    LoadedProblem::SetUp();
    core::ESTADO_OPTIM = {};
    optimisation::EVALUADORES = {};
  }
  void TearDown() override {
    optimisation::EVALUADORES = {};
    core::ESTADO_OPTIM = {};
    LoadedProblem::TearDown();
  }

  // Loads the lines and makes the result arrays; the prefix of the
  // program's data set stays current.
  void prepara(const std::vector<std::string>& lines) {
    optimisation::IniEstadoMetodos();
    carga(lines);
    ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
    core::PONPREF("Vort", "ane ");
    // The words of the drawing, which the load makes in the program's data set.
    int pos = 0;
    ASSERT_EQ(core::CREA_C("CABG", "A", 1, 1, 1, pos), 0);
    ASSERT_EQ(core::CREA_C("REFU", "A", 1, 1, 1, pos), 0);
    optimisation::ORDPRO("MPEFDA", "MDIN", "PO");
    optimisation::MPEFDA();
    optimisation::ORDPRO("MPEFDA", "MDIN", "AO");
    ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  }

  // The orders put and run, the objective and the constraints of the set
  // "RESD" flagged first, as the callers do.
  void evalua(std::initializer_list<std::string_view> orders) {
    core::ESCMDE_1("IFOB", 1);
    core::MRESTI("RESD");
    for (std::string_view o : orders) optimisation::ORDPRO("MPEFDA", o, "PO");
    optimisation::MPEFDA();
  }

  // The slots of the order vector.
  static std::vector<std::string> vector_ordenes() { return texts("OFDA", 4); }
};

}  // namespace evaluation_test
