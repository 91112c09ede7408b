// The iso-line optimisation command against a scripted analysis: the
// reference value, the retries, the convergence, growth mode, the limits
// of a run, its stops and failures, its pictures and folder; after every
// ending nothing of the run stays active.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "core/state.hpp"
#include "iso_fixture.hpp"

namespace {

using iso_test::Guion;
using iso_test::IsoTest;
namespace fs = std::filesystem;

// Settings that keep a run short and free of retries and relaxation.
void quiet(int miter) {
  genetic::OptimIso& o = genetic::OPTIMISO;
  o.MITER = miter;
  o.MAXINCREDV = 1.0e9;
  o.MITERC = 1;  // every modulus change counts as converged
  o.IMAGENESOPTIMISO = false;
}

// The number after `key` in a status text.
double number_after(const std::string& text, const std::string& key) {
  const std::size_t at = text.find(key);
  return at == std::string::npos ? std::nan("") : std::atof(text.c_str() + at + key.size());
}

class IsoRun : public IsoTest {};

// Four elements: corner values 1 everywhere but one corner of 100 (element
// 4, node 3): mean 115/16, maximum 100.
double tall_corner(int, int e, int j) { return e == 4 && j == 3 ? 100.0 : 1.0; }

TEST_F(IsoRun, FirstReferenceValueInRemovalAndGrowthMode) {
  constexpr double mean = 115.0 / 16.0;
  for (bool growth : {false, true}) {
    SCOPED_TRACE(growth ? "growth" : "removal");
    genetic::IniOptimIso();
    quiet(2);
    genetic::OPTIMISO.CRECER = growth;
    Guion g(4);
    g.tvmn = tall_corner;
    genetic::OptIsolineas(g.servicios());
    const genetic::OptimIso& o = genetic::OPTIMISO;
    const double step = 0.01 * mean;
    // Row 2 holds the value left by iteration 1 and the change it applied.
    if (!growth) {
      // The lowest value (0.1 VRef0, above the field's minimum taken from 0) plus a step.
      EXPECT_NEAR(o.evol(2, 4), 0.1 * mean + step, 1e-5);
      EXPECT_NEAR(o.evol(2, 6), step, 1e-6);
    } else {
      // The highest value is the field's maximum (above 10 VRef0) less a
      // step, lowered by one more at the converged iteration.
      EXPECT_NEAR(o.evol(2, 4), 100.0 - 2 * step, 1e-4);
      EXPECT_EQ(o.evol(2, 6), 0.0f);
    }
    EXPECT_NEAR(o.evol(1, 5), mean, 1e-5);  // the process field's active mean
    EXPECT_EQ(o.evol(1, 1), 100.0f);
    EXPECT_EQ(g.analyses, 3);  // two iterations and the final analysis
    expect_released();
  }
}

TEST_F(IsoRun, RetriesUndoTheChangeWithoutAnalysisUpToTheirLimit) {
  quiet(1);
  genetic::OptimIso& o = genetic::OPTIMISO;
  o.MAXINCREDV = 1.0e-9;  // every change is too large
  o.MITERREDV = 3;
  o.FACITERREDV = 0.2;
  Guion g(2);
  // Zero at node 1 of each element: that corner loses material at any
  // positive reference value, so every retry is too large again.
  g.tvmn = [](int, int, int j) { return j == 1 ? 0.0 : 10.0; };
  genetic::OptIsolineas(g.servicios());
  EXPECT_EQ(g.analyses, 2);  // the iteration's and the final one: none for the retries
  const double mean = 7.5, step = 0.01 * mean, lowest = 0.1 * mean;
  EXPECT_EQ(part(5).size(), 4u);  // the move and three retries
  EXPECT_NEAR(o.ValRefIso, lowest + step - 3 * 0.2 * step, 1e-12);
  // The third retry is accepted whatever its size.
  const std::vector<std::string> volumes = part(4);
  ASSERT_FALSE(volumes.empty());
  EXPECT_NE(volumes.back().find(" % /"), std::string::npos) << volumes.back();
  EXPECT_GT(number_after(volumes.back(), "incRedV:"), 0.0);
  // A retry never goes below the lowest reference value.
  genetic::IniOptimIso();
  quiet(1);
  o.MAXINCREDV = 1.0e-9;
  o.MITERREDV = 10;
  status_.clear();
  g.analyses = 0;
  genetic::OptIsolineas(g.servicios());
  EXPECT_NEAR(o.ValRefIso, lowest, 1e-12);
  expect_released();
}

TEST_F(IsoRun, ConvergenceByTheShareOfChangedCorners) {
  // Element 1 at 0, element 2 at 100: the first move voids the four corners
  // of element 1 (half of the active ones); after it nothing changes.
  for (double maxcambio : {60.0, 10.0}) {
    SCOPED_TRACE(maxcambio);
    genetic::IniOptimIso();
    quiet(3);
    genetic::OPTIMISO.MITERC = 10;
    genetic::OPTIMISO.MAXCAMBIO = maxcambio;
    status_.clear();
    Guion g(2);
    g.tvmn = [](int, int e, int) { return e == 1 ? 0.0 : 100.0; };
    genetic::OptIsolineas(g.servicios());
    std::vector<double> iterC;
    for (const std::string& t : part(3)) iterC.push_back(number_after(t, "iterC:"));
    // 50 % changed at iteration 1: converged within 60 %, not within 10 %.
    const std::vector<double> want = maxcambio > 50.0 ? std::vector<double>{1, 1, 1} : std::vector<double>{1, 2, 1};
    EXPECT_EQ(iterC, want);
    if (maxcambio < 50.0) {
      EXPECT_EQ(genetic::OPTIMISO.evol(2, 7), 50.0f);  // CambioN of iteration 1
    }
    expect_released();
  }
  // Never converging: iterC stops at MITERC.
  genetic::IniOptimIso();
  quiet(6);
  genetic::OPTIMISO.MAXCAMBIO = -1.0;
  genetic::OPTIMISO.MITERC = 2;
  status_.clear();
  Guion g(2);
  g.tvmn = [](int iteration, int, int j) { return (j + iteration) % 2 == 0 ? 0.0 : 100.0; };
  genetic::OptIsolineas(g.servicios());
  std::vector<double> iterC;
  for (const std::string& t : part(3)) iterC.push_back(number_after(t, "iterC:"));
  EXPECT_EQ(iterC, (std::vector<double>{1, 2, 1, 2, 1, 2}));
}

TEST_F(IsoRun, GrowthModeEndsAfterItsClosingIterationsAtTheLowestValue) {
  quiet(50);
  genetic::OptimIso& o = genetic::OPTIMISO;
  o.CRECER = true;
  o.FACINCVALREF = 1.0;  // steps of VRef0
  o.MITERREDV = 3;
  Guion g(2);  // a uniform field of 1: VRef0 1, highest 10, lowest 0.1
  genetic::OptIsolineas(g.servicios());
  // 9, 7, 5, 3, 1 at the moves, each converged iteration lowering once
  // more, then below the lowest value: three closing iterations at 0.1
  // with no step.
  EXPECT_EQ(g.analyses, 10);
  const std::vector<float> before{8, 6, 4, 2, 0.1f, 0.1f, 0.1f, 0.1f};
  for (int i = 2; i <= 9; ++i) EXPECT_NEAR(o.evol(i, 4), before[static_cast<std::size_t>(i - 2)], 1e-6) << i;
  EXPECT_NEAR(o.ValRefIso, 0.1, 1e-12);
  EXPECT_EQ(o.IterIso, o.MITER);
  expect_released();
}

TEST_F(IsoRun, OneIterationRunsOneAnalysisWritesItsRowAndEndsWithTheFinalAnalysis) {
  quiet(1);
  Guion g(3);
  genetic::OptIsolineas(g.servicios());
  const genetic::OptimIso& o = genetic::OPTIMISO;
  EXPECT_EQ(g.analyses, 2);
  EXPECT_EQ(o.FilasEvol, 1);
  EXPECT_EQ(o.IterIso, 1);
  EXPECT_EQ(o.evol(1, 1), 100.0f);
  EXPECT_FLOAT_EQ(o.evol(1, 11), 0.5f * 3.0f);  // |dy| x the volume analysed
  EXPECT_EQ(layouts_, std::vector<int>{2});
  EXPECT_FALSE(platform::dialog_loaded(boxes::kDialogoProgreso));
  EXPECT_EQ(g.refreshes, 1);  // the final redraw
  ASSERT_FALSE(part(1).empty());
  EXPECT_EQ(part(1).front().rfind("T-CPU: 000:00:", 0), 0u);
  EXPECT_EQ(part(6).front().rfind("huecoMD = ", 0), 0u);
  expect_released();
}

TEST_F(IsoRun, AStopAtAMessagePumpEndsTheRunWithoutTheFinalAnalysis) {
  quiet(20);
  view3d::TIPO_RESUL.Tipo = "TENS";
  view3d::ATRIB_DIBUJO.PaletaGrises = 1;
  int pumps = 0;
  core::HOOKS.ProcesarMensaje = [&] {
    if (++pumps == 3) core::STATUS = 10;  // "Finalizar proceso actual"
  };
  Guion g(2);
  // The analysis pumps messages; the factors are in force meanwhile.
  int active_seen = 0;
  g.on_analysis = [&](int) {
    active_seen += analysis::ISOLINEAS.EnCurso;
    core::call_hook(core::HOOKS.ProcesarMensaje);
  };
  genetic::OptIsolineas(g.servicios());
  EXPECT_EQ(core::STATUS, 10);
  EXPECT_EQ(g.analyses, 3);
  EXPECT_EQ(active_seen, 3);
  EXPECT_TRUE(platform::dialog_loaded(boxes::kDialogoProgreso));  // left as it is
  expect_released("TENS", 1);
  core::STATUS = 0;
}

TEST_F(IsoRun, FailuresEndTheRunAndReleaseItsState) {
  quiet(5);
  genetic::OPTIMISO.FUNREF = "maximo  ";
  Guion g(2);
  genetic::OptIsolineas(g.servicios());
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(g.analyses, 1);
  const std::vector<std::string> w = warnings();
  EXPECT_NE(std::find(w.begin(), w.end(), std::string("En OptIsolineas. funref no v\xE1lida")), w.end());
  expect_released();
  core::STATUS = 0;
  // A failing service: its own notice, then the same release.
  quiet(5);
  genetic::OPTIMISO.FUNREF = "medVRef ";
  genetic::ServiciosIso s = g.servicios();
  s.desplazamiento_y = [](int, double&) {
    core::STATUS = 1;
    return 1;
  };
  genetic::OptIsolineas(s);
  EXPECT_EQ(core::STATUS, 1);
  expect_released();
  core::STATUS = 0;
  // An element without principal stresses where the weighted stress is
  // asked: its refusal ends the run; not asked (not a design element, an
  // energy-density representation and process), the run goes on.
  g.kinds[1] = 1;
  g.analyses = 0;
  genetic::OptIsolineas(g.servicios());
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(g.analyses, 1);
  expect_released();
  core::STATUS = 0;
  quiet(2);
  g.infd[1] = 0;
  genetic::OPTIMISO.NUTEER = 10;
  genetic::OPTIMISO.REFISO = "EDN-VMN ";
  g.analyses = 0;
  genetic::OptIsolineas(g.servicios());
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(g.analyses, 3);
}

TEST_F(IsoRun, PicturesOfTheFieldEveryIterationAndOfTheMaterialAtConvergedMultiples) {
  quiet(12);
  genetic::OptimIso& o = genetic::OPTIMISO;
  o.IMAGENESOPTIMISO = true;
  Guion g(2);
  genetic::OptIsolineas(g.servicios());
  const std::string folder = images_.string() + "/PLACA/PLACA_Opt_";
  EXPECT_EQ(g.images.size(), 13u);  // T-1 .. T-12 and M-10
  const auto has = [&](const std::string& leaf) {
    return std::find(g.images.begin(), g.images.end(), folder + leaf) != g.images.end();
  };
  EXPECT_TRUE(has("T-000012.png"));
  EXPECT_TRUE(has("T-000010.png"));
  EXPECT_TRUE(has("M-000010.png"));
  EXPECT_FALSE(has("M-000012.png"));
  EXPECT_TRUE(fs::is_directory(images_ / "PLACA"));
  // The view: the field at every iteration (INCREPVALS 1) and after the
  // change at 10 (INCREPREDV); the material at 10 and at the end.
  EXPECT_EQ(g.views, 13);
  EXPECT_EQ(g.refreshes, 2);
  EXPECT_EQ(genetic::NombreImagenIso('M', 7), folder + "M-000007.png");
}

TEST_F(IsoRun, TheNextRunEmptiesThePictureFolderButNeverTheImagesFolder) {
  quiet(1);
  fs::create_directories(images_ / "PLACA");
  std::ofstream(images_ / "PLACA" / "old.png") << "x";
  std::ofstream(images_ / "other.png") << "x";
  Guion g(2);
  genetic::OptIsolineas(g.servicios());
  EXPECT_FALSE(fs::exists(images_ / "PLACA" / "old.png"));
  EXPECT_TRUE(fs::is_directory(images_ / "PLACA"));
  // A blank problem identifier names no folder of its own: nothing goes.
  input::NOMPROG = "        ";
  genetic::OptIsolineas(g.servicios());
  EXPECT_TRUE(fs::exists(images_ / "other.png"));
  EXPECT_TRUE(fs::is_directory(images_ / "PLACA"));
}

// The reference node is the general parameter named by PGNUDOREF; the
// scripted displacement service is asked for it.
TEST_F(IsoRun, TheReferenceNodeComesFromItsGeneralParameter) {
  for (const auto& [defined, want] : {std::pair{true, 17}, std::pair{false, 1}}) {
    input::PARAM_GEN.clear();
    if (defined) {
      ASSERT_EQ(input::AnadeParamG("NudoRef", "ENTE", 17.6, "Variable"), 0);
    }
    quiet(1);
    Guion g(2);
    genetic::ServiciosIso s = g.servicios();
    int asked = 0;
    s.desplazamiento_y = [&](int node, double& dy) {
      asked = node;
      dy = 0.0;
      return 0;
    };
    genetic::OptIsolineas(s);
    EXPECT_EQ(asked, want);
  }
}

}  // namespace
