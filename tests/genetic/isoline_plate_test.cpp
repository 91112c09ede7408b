// The iso-line factors in the real analysis of the example plate
// (examples/placa_isolineas.dvt): the engine scales the moduli, and a run
// with the program's services leaves the model to analyse as it stands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "analysis/analysis_state.hpp"
#include "analysis/driver.hpp"
#include "analysis/plane_element.hpp"
#include "analysis/renumbering.hpp"
#include "core/work_files.hpp"
#include "genetic/isolines.hpp"
#include "model_input/reader.hpp"
#include "model_input/reader_test_support.hpp"
#include "results/conversion.hpp"
#include "results/displacement_info.hpp"
#include "view3d/primitives.hpp"
#include "view3d/view_state.hpp"

namespace {

// Loads the example plate through the real reader and analyses it with and without iso-line
// factors, comparing the DY displacement of one node. The factors travel through the global
// analysis::ISOLINEAS, which a test fills directly or leaves to OptIsolineas. SetUp must finish
// the load and the equation numbering before analyse() can run, and tip() reads the result of the
// latest analysis. Each test therefore takes its full-stiffness value first, before any factor is
// set.
constexpr int kTip = 69;  // the loaded node, at the middle of the free edge

class Plate : public reader_test::ResultsReaderTest {
 protected:
  void SetUp() override {
    ResultsReaderTest::SetUp();
    // The folder is made first because INICIF receives its path for the work files.
    std::filesystem::create_directories(dir_ / "Temporales");
    core::INICIF("VORT", (dir_ / "Temporales").string() + "/");
    core::HOOKS.RENUME = [](int report) { analysis::RENUME(report); };
    core::HOOKS.MCI_ULVT = [] { results::MCI_ULVT(); };
    core::HOOKS.MCIA_ULVT = [] { results::MCIA_ULVT(); };
    core::HOOKS.MCIR_ULVT = [] { results::MCIR_ULVT(); };
    core::HOOKS.LiberaFactorE = [] { genetic::LiberaFactorE(); };
    genetic::IniOptimIso();
    analysis::LiberaAnalisis();

    std::ifstream in(std::filesystem::path(VORTANE_SOURCE_DIR) / "examples" / "placa_isolineas.dvt", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // A file that cannot be opened gives no lines and no error of its own; this check stops the
    // test there.
    ASSERT_GT(lines.size(), 10u);
    load(lines);
    core::PONPREF("####", "####");
    input::LecParamsCP();
    input::LecParamsG("INIP");
    core::PONPREF("####", "####");
    core::ORDENES.LecturaPendiente = 1;
    model_input::LECDAT(0);
    ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(warnings());
    // The equation numbering of the load.
    analysis::OrdenAnalisis("NADA");
    analysis::PasosAnalisis[1] = 1;
    analysis::ULVOAN(0);
    // A fatal failure in SetUp keeps the test body from running on a half-loaded model.
    ASSERT_EQ(core::STATUS, 0);
  }
  void TearDown() override {
    analysis::LiberaAnalisis();
    genetic::IniOptimIso();
    core::CierraArchivosTrabajo();
    ResultsReaderTest::TearDown();
  }

  // An ASSERT returns only from this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
  // stop as well.
  static void analyse() {
    analysis::OrdenAnalisis("OPT_ISO");
    analysis::ULVOAN(0);
    ASSERT_EQ(core::STATUS, 0);
  }
  static double tip() {
    int flag = 0;
    std::array<double, 1> v{};
    EXPECT_EQ(results::inf_desp(kTip, 1, "DY  ", flag, v), 0);
    return v[0];
  }
};

// In linear elasticity under a fixed load the displacements go with 1/E: a factor of 0.5 turns a
// tip value of -0.001 into -0.002.
TEST_F(Plate, HalfTheModulusEverywhereDoublesTheDisplacements) {
  ASSERT_NO_FATAL_FAILURE(analyse());
  const double full = tip();
  // Rules out a plate that does not move, for which twice zero would pass the comparison below.
  ASSERT_LT(full, -1e-5);
  analysis::EstadoIsolineas& iso = analysis::ISOLINEAS;
  const int ne = core::TAMMODELO.NumElementos;
  ASSERT_EQ(ne, 128);
  for (bool gauss : {false, true}) {
    SCOPED_TRACE(gauss ? "Gauss points" : "mean");
    iso.EnCurso = 1;
    iso.NumFactores = ne;
    // Four corner factors per element, 512 values here. As all are equal, their mean and their
    // values at the Gauss points are both 0.5, so both settings of EGAUSS must give the same
    // result.
    iso.F.assign(static_cast<std::size_t>(4 * ne), 0.5);
    iso.EGAUSS = gauss;
    ASSERT_NO_FATAL_FAILURE(analyse());
    EXPECT_NEAR(tip(), 2.0 * full, 1e-12 * std::abs(full));
  }
  // The release of the analysis state ends the scaling.
  genetic::OPTIMISO.DIBISO = true;
  analysis::LiberaAnalisis();
  EXPECT_EQ(iso.EnCurso, 0);
  EXPECT_TRUE(iso.F.empty());
  EXPECT_FALSE(genetic::OPTIMISO.DIBISO);
}

TEST_F(Plate, ARunWithTheProgramsServicesLeavesTheFullPlateToAnalyse) {
  ASSERT_NO_FATAL_FAILURE(analyse());
  const double full = tip();
  genetic::OptimIso& o = genetic::OPTIMISO;
  o.MITER = 4;
  o.IMAGENESOPTIMISO = false;
  genetic::ServiciosIso s = genetic::servicios_programa();
  int analyses = 0;
  // The program's service is copied before it is replaced; calling s.analiza from inside the new
  // function would recurse without end.
  const auto analiza = s.analiza;
  s.analiza = [&] {
    ++analyses;
    analiza();
  };
  s.vista_tensiones = [](int, double, double) {};
  s.refresca = [] {};
  genetic::OptIsolineas(s);
  EXPECT_EQ(core::STATUS, 0) << testing::PrintToString(warnings());
  // Four iterations, as set by MITER, and the final analysis.
  EXPECT_EQ(analyses, 5);
  // Material went: the last analysis, of the optimised design, is softer.
  EXPECT_LT(o.evol(4, 1), 100.0f);
  // Both displacements are negative, so the softer plate has the lower value.
  EXPECT_LT(tip(), full);
  EXPECT_GT(o.evol(1, 11), 0.0f);
  EXPECT_EQ(analysis::ISOLINEAS.EnCurso, 0);
  ASSERT_NO_FATAL_FAILURE(analyse());
  // Any factor still in force would change this value, so it must match the first analysis to
  // within rounding.
  EXPECT_DOUBLE_EQ(tip(), full);
}

}  // namespace
