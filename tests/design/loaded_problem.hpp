// Fixture of the tests that need a design problem loaded as "Cargar datos"
// loads it: the design fixture, the work files, the option arrays and the
// order tables of the start-up, the analysis engine reset, and the readers
// the load's driver calls installed as the shell installs them (the
// analysis at load time numbers the equations only).  IntOA is left to the
// test.  The data come from lines or from a file of examples/.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/driver.hpp"
#include "core/work_files.hpp"
#include "design/definitions.hpp"
#include "design/design_state.hpp"
#include "design/links.hpp"
#include "design/problem_load.hpp"
#include "design_fixture.hpp"
#include "input/options.hpp"
#include "input/options_fixture.hpp"
#include "load_support.hpp"
#include "model/databases.hpp"
#include "model_input/design_characteristics.hpp"
#include "model_input/reader.hpp"
#include "results/conversion.hpp"
#include "results/data_listing.hpp"

namespace design_test {

class LoadedProblem : public DesignTest {
 protected:
  void SetUp() override {
    DesignTest::SetUp();
    std::filesystem::create_directories(dir_ / "Temporales");
    analysis::PasosAnalisis.fill(0);
    analysis::LiberaAnalisis();
    design::IniEstadoDiseno();
  }
  void TearDown() override {
    core::CierraArchivosTrabajo();
    analysis::LiberaAnalisis();
    analysis::PasosAnalisis.fill(0);
    core::HOOKS = {};
    design::IniEstadoDiseno();
    DesignTest::TearDown();
  }

  // The lines of a file of the repository's examples/.
  static std::vector<std::string> example(const std::string& name) {
    std::ifstream in(std::filesystem::path(VORTANE_SOURCE_DIR) / "examples" / name, std::ios::binary);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }

  // Loads the lines as a design problem from an empty pool, as the load
  // road does: the control block, then the design problem; STATUS tells how
  // it went.
  void carga(const std::vector<std::string>& lines) {
    core::STATUS = 0;
    core::CierraArchivosTrabajo();
    core::INIMD();
    core::UNIMD();
    core::INICIF("VORT", (dir_ / "Temporales").string() + "/");
    core::TAMMODELO = {};
    core::ORDENES = {};
    analysis::LiberaAnalisis();
    design::IniEstadoDiseno();
    core::PONPREF("####", "####");
    input_test::crea_tablas_orden();
    tablas_evaluacion();
    input::DEFOPT();
    input::INIOPT();
    load_support::instala_lectores(false);
    load(lines);
    input::ParamsCP = {};
    input::LecParamsCP();
    if (core::STATUS != 0) return;
    core::PONPREF("####", "####");
    design::datos_vt();
  }

  // The order tables of the evaluation processor, as the start-up makes them.
  static void tablas_evaluacion() {
    ASSERT_TRUE(load_support::crea_tablas_evaluacion());
    core::ESCMDE_1("ILLA", 1);
  }

  // Element (i, j) of a double array, 1-based, first index fastest.
  static double D2(std::string_view name, int i, int j) {
    return doubles(name).at(static_cast<std::size_t>((i - 1) + (j - 1) * shape(name).nf));
  }
};

}  // namespace design_test
