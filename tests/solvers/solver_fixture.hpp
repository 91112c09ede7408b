// Fixture of the solver tests that write listings or use the pool: the
// standard files of the problem in a temporary folder, a fresh pool under the
// global prefix, the optimisation state and the solvers' hooks reset.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/output_fixture.hpp"
#include "core/state.hpp"
#include "solvers/nlpql/entries.hpp"

namespace solvers_test {

class SolverTest : public core_test::OutputTest {
 protected:
  static constexpr int kErr = 81, kAvs = 82, kEvd = 83, kSal = 84;

  SolverTest() : OutputTest("vortane_solvers", {.err = kErr, .avs = kAvs, .evd = kEvd, .sal = kSal}, true) {}

  void SetUp() override {
    OutputTest::SetUp();
    core::ESTADO_OPTIM = {};
    solvers::nlpql::HOOKS_NLPQL = {};
  }
  void TearDown() override {
    solvers::nlpql::HOOKS_NLPQL = {};
    core::ESTADO_OPTIM = {};
    OutputTest::TearDown();
  }

  // The records of a standard file, as written (Latin-1).
  std::vector<std::string> lineas(int unit) { return records(unit); }
};

}  // namespace solvers_test
