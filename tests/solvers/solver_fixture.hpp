// Fixture of the solver tests that write listings or use the pool: the
// standard files of the problem in a temporary folder, a fresh pool under the
// global prefix, the optimisation state and the solvers' hooks reset.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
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

  // The records of a unit joined by '\n', each page header's two lines
  // replaced by "#PAGINA" and "#FECHA" (their date and time vary).
  std::string texto_sin_cabeceras(int unit) {
    std::string out;
    bool fecha = false;
    for (const std::string& r : records(unit)) {
      if (fecha) {
        out += "#FECHA\n";
        fecha = false;
      } else if (r.find("P\xE1gina") != std::string::npos) {
        out += "#PAGINA\n";
        fecha = true;
      } else {
        out += r + "\n";
      }
    }
    return out;
  }

  // A text against its golden file in tests/solvers/golden/ (rewritten
  // first when VORTANE_DORADOS is set).
  static void compara_con_dorado(const std::string& texto, const std::string& hoja) {
    const std::string ruta = std::string(VORTANE_SOURCE_DIR) + "/tests/solvers/golden/" + hoja;
    if (std::getenv("VORTANE_DORADOS")) std::ofstream(ruta, std::ios::binary) << texto;
    std::ifstream in(ruta, std::ios::binary);
    std::ostringstream dorado;
    dorado << in.rdbuf();
    EXPECT_EQ(texto, dorado.str()) << hoja;
  }
};

}  // namespace solvers_test
