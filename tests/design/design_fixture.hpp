// Fixture of the design-model tests: the block-reader fixture (standard
// files, fresh pool, reader state), a model of the sizes a test names, as
// the analysis reader leaves its counters, and the data files of a design
// problem.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "design/design_state.hpp"
#include "design/variables.hpp"
#include "input/problem_control.hpp"
#include "model_input/reader_test_support.hpp"
#include "platform/message_box.hpp"

namespace design_test {

using reader_test::kRes;

class DesignTest : public reader_test::ResultsReaderTest {
 protected:
  void SetUp() override {
    ResultsReaderTest::SetUp();
    core::ESTADO_OPTIM = {};
    design::HOOKS = {};
    platform::clear_message_boxes();
    input::ParamsCP.IDPU = "TOEF";
    model(4, 4, 4, 1);
  }
  void TearDown() override {
    design::HOOKS = {};
    ResultsReaderTest::TearDown();
  }

  // The model's sizes: elements, nodes, property sets, load states,
  // materials and restrained degrees of freedom (6 per node).
  static void model(int ne, int nu, int npg, int nhc, int npm = 1, int nr = 0) {
    core::TamModelo& t = core::TAMMODELO;
    t.NumElementos = ne;
    t.NumNudos = nu;
    t.NumPropiedades = npg;
    t.NumEstadosSimples = nhc;
    t.NumMateriales = npm;
    t.NumGdlRestringidos = nr;
    core::GDLNUDO.GdlNudo = 6;
  }

  // Empties the pool and the standard files, writes the data file and
  // reads its design variables as the load does (under "####"); STATUS
  // tells how it went.
  void variables(const std::vector<std::string>& lines) {
    core::STATUS = 0;
    for (int u : {reader_test::kErr, reader_test::kAvs, reader_test::kEvd, kRes}) {
      core::close_unit(u);
      ASSERT_EQ(core::open_unit(u, out_path(u), core::OpenStatus::Replace, core::Form::Formatted), 0);
    }
    core::INIMD();
    core::UNIMD();
    load(lines);
    core::PONPREF("####", "####");
    design::datosg_vt();
  }

  // The lines of a problem with n design variables V-1..V-n (1 <= 2 <= 3),
  // followed by the given lines.
  static std::vector<std::string> con_variables(int n, std::vector<std::string> rest) {
    std::vector<std::string> out{"*VARIABLES DE DISEÑO", "1 A " + std::to_string(n) + " V 1.0 2.0 3.0"};
    out.insert(out.end(), rest.begin(), rest.end());
    out.push_back("*FIN");
    return out;
  }

  // The results file, each record without its leading and trailing blanks.
  std::vector<std::string> results() { return stripped(kRes); }
  static int I(std::string_view name, int k) { return ints(name).at(static_cast<std::size_t>(k - 1)); }
  static double D(std::string_view name, int k) { return doubles(name).at(static_cast<std::size_t>(k - 1)); }
  // Element (i, j) of an integer array, 1-based, first index fastest.
  static int I2(std::string_view name, int i, int j) {
    return ints(name).at(static_cast<std::size_t>((i - 1) + (j - 1) * shape(name).nf));
  }
  // The notices given: the records of the warnings file.
  std::vector<std::string> notices() { return warnings(); }
};

}  // namespace design_test
