// Runs of the genetic algorithm on scripted and analytic evaluators: the
// edge cases of a run, its stops, the files and pictures it writes, and an
// optimisation that finds the known minimum of a function of discrete
// parameters.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "ga_fixture.hpp"
#include "genetic/ga/run.hpp"
#include "platform/message_box.hpp"

namespace {

using namespace core::literals;
using ga_test::eval;
using ga_test::GaTest;
using genetic::EvaluacionAG;
using genetic::PARAM_AG;

// Runs ejecutaAG from start to end on small problems and checks what it evaluates, writes and
// leaves in STATUS and IGEN. problema sets the problem, guion_ plays the evaluator, and the
// recording services count reports and refreshes and keep the picture names. The lines returned by
// evolution() pile up when a test runs twice, so such a test notes the earlier size and looks only
// past it. GaAnalytic builds on the same fixture with a function whose minimum is known.
class GaRun : public GaTest {
 protected:
  // Services that record what the run asks of the program.
  genetic::ServiciosAG servicios() {
    genetic::ServiciosAG s;
    s.resultados = [this] {
      ++reports_;
      // The hook runs in the middle of a run, which lets a test raise STATUS at a point the
      // evaluator cannot reach.
      if (on_report_) on_report_();
    };
    s.refresca = [this] { ++refreshes_; };
    // emplace_back makes a string of its own from the view, whose characters may not outlive the
    // call.
    s.guarda_imagen = [this](std::string_view f) { pictures_.emplace_back(f); };
    return s;
  }
  void run() { genetic::ejecutaAG(servicios()); }
  bool banner(const std::vector<std::string>& e, int g) const {
    const std::string b = core::fmt("('===================== Generación',I5,' =====================')"_l1, {g});
    return std::find(e.begin(), e.end(), b) != e.end();
  }
  static bool has(const std::vector<std::string>& e, std::string_view line) {
    return std::find(e.begin(), e.end(), line) != e.end();
  }

  int reports_ = 0, refreshes_ = 0;
  std::function<void()> on_report_;
  std::vector<std::string> pictures_;
};

TEST_F(GaRun, NoGenerationWritesOnlyTheSummaryHeading) {
  problema(2, 0.0, 3.0, 4, 4, 0);
  run();
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_TRUE(guion_.indices.empty());
  EXPECT_EQ(evolution(), (std::vector<std::string>{"", "Resumen de resultados:",
                                                   "  Gener.  Evals. Ajuste medio  Mejor ajuste          Fobj"}));
  // IGEN ends one past the last generation done, so 1 means that none was.
  EXPECT_EQ(PARAM_AG.IGEN, 1);
  EXPECT_FALSE(platform::dialog_loaded(boxes::kDialogoProgreso));
}

TEST_F(GaRun, APopulationOfOneOrChosenIndividualsIsASingleEvaluation) {
  problema(2, 0.0, 3.0, 4, 1, 5);
  run();
  EXPECT_EQ(guion_.indices, std::vector<int>{1});
  EXPECT_EQ(reports_, 0);
  std::vector<std::string> e = evolution();
  // Four possible values need 2 bits, and two parameters make the four bits.
  EXPECT_TRUE(has(e, "   1 " + bits(false, 1)));  // j and its four bits, after its values
  EXPECT_FALSE(has(e, "Resumen de resultados:"));
  EXPECT_FALSE(platform::dialog_loaded(boxes::kDialogoProgreso));

  problema(2, 0.0, 3.0, 4, 5, 5);
  // Equal bounds select individual 3 alone, and the run then does one generation although five are
  // allowed.
  PARAM_AG.ISKIP = PARAM_AG.IEND = 3;
  // The recorded indices also pile up from run to run, so the first run's entry is dropped here.
  guion_.indices.clear();
  const std::size_t before = evolution().size();
  run();
  EXPECT_EQ(guion_.indices, std::vector<int>{3});
  e = evolution();
  EXPECT_EQ(e[before + 3], "   3 " + bits(false, 3));
  EXPECT_EQ(PARAM_AG.IGEN, 1);
}

TEST_F(GaRun, TwoChildrenPerPairFillTheOddPopulationWithThreePairs) {
  problema(2, 0.0, 3.0, 4, 5, 2);
  PARAM_AG.NCHILD = 2;
  // With certain crossover every pair counts: five individuals at two children per pair need three
  // pairs, and the line must show 3 in both generations.
  PARAM_AG.PCROSS = 1.0;
  run();
  EXPECT_EQ(core::STATUS, 0);
  const std::vector<std::string> e = evolution();
  EXPECT_EQ(count(e, std::string(" Número de cruces                 3"_l1)), 2);
  EXPECT_EQ(guion_.indices.size(), 10u);
  EXPECT_TRUE(has(e, "Resumen de resultados:"));
  EXPECT_EQ(PARAM_AG.IGEN, 3);
  EXPECT_EQ(reports_, 2);
}

TEST_F(GaRun, AStopRequestEndsTheRunWithoutItsSummary) {
  problema(2, 0.0, 3.0, 4, 4, 5);
  // During an evaluation of generation 2.
  int calls = 0;
  guion_.f = [&](int, std::span<double>) {
    EvaluacionAG r = eval(1.0, 1.0, 1);
    // Generation 1 uses calls 1 to 4, so the sixth is the second individual of generation 2.
    if (++calls == 6) r.status = 10;
    return r;
  };
  run();
  EXPECT_EQ(core::STATUS, 10);
  EXPECT_EQ(PARAM_AG.IGEN, 2);
  std::vector<std::string> e = evolution();
  EXPECT_TRUE(banner(e, 2));
  EXPECT_FALSE(has(e, "Resumen de resultados:"));
  EXPECT_FALSE(platform::dialog_loaded(boxes::kDialogoProgreso));

  // During the report of generation 1: the run ends at the progress update.
  core::STATUS = 0;
  // Starting far below zero keeps the evaluator from asking for its own stop: five generations of
  // four make 20 calls at most, which never reach 6.
  calls = -100;
  on_report_ = [] { core::STATUS = 10; };
  const std::size_t before = evolution().size();
  run();
  EXPECT_EQ(core::STATUS, 10);
  e = evolution();
  // The first run did write the banner of generation 2, so its lines must go before checking that
  // this run did not.
  e.erase(e.begin(), e.begin() + static_cast<long>(before));
  EXPECT_TRUE(banner(e, 1));
  EXPECT_FALSE(banner(e, 2));
  EXPECT_FALSE(has(e, "Resumen de resultados:"));
}

TEST_F(GaRun, SettingsTheRunCannotUseAreRefusedBeforeItStarts) {
  problema(2, 0.0, 3.0, 4, 4, 5);
  // Index 1 is the second parameter, which the message numbers from 1 as nposibl(2); one possible
  // value is below the minimum of 2.
  PARAM_AG.NPOSIBL[1] = 1;
  run();
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(warnings(), std::vector<std::string>{std::string(" ERROR datos AG: nposibl(2)=           1 no válido (2 .. 1073741824)"_l1)});
  PARAM_AG.NPOSIBL[1] = 4;
  PARAM_AG.NPOPSIZ = 600;  // a population a parameter study may ask for
  // STATUS has to be cleared before each run, or the 1 of the previous refusal would make the
  // check pass by itself.
  core::STATUS = 0;
  run();
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(guion_.indices.empty());
  // The missing file shows that the refusal comes before any output is opened.
  EXPECT_FALSE(std::filesystem::exists(files_.dir() / "Resultados" / "datosxyz.grf"));
  // Without an evaluator there is nothing to run.
  PARAM_AG.NPOPSIZ = 4;
  // The settings are valid again at this point, so the missing evaluator is the only reason left
  // for the refusal.
  genetic::FijaEvaluadorAG(nullptr);
  core::STATUS = 0;
  run();
  EXPECT_EQ(core::STATUS, 1);
}

TEST_F(GaRun, TheGraphDataFileStartsAfreshOnItsOwnUnit) {
  const std::filesystem::path grf = files_.dir() / "Resultados" / "datosxyz.grf";
  std::ofstream(grf) << "records of an earlier run\n";
  problema(2, 0.0, 3.0, 4, 4, 1);
  run();
  EXPECT_EQ(core::unit_of_file(grf.string()), genetic::kUnidadGrafAG);
  // Text still in the unit's buffer would not count in the file size, so it is written out before
  // measuring.
  core::flush_unit(genetic::kUnidadGrafAG);
  EXPECT_EQ(std::filesystem::file_size(grf), 0u);
  // No work file can take its unit.
  EXPECT_TRUE(genetic::kUnidadGrafAG < core::kFirstWorkUnit ||
              genetic::kUnidadGrafAG >= core::kFirstWorkUnit + core::kWorkUnits);
}

TEST_F(GaRun, PicturesAreNamedByTitleRunAndGenerationInsideTheImagesFolder) {
  problema(2, 0.0, 3.0, 4, 4, 7);
  PARAM_AG.IMAGENESGENS = true;
  PARAM_AG.NEJECAG = 2;
  input::ParamsCP.TITU = core::padded("Torre", 80);
  run();
  ASSERT_EQ(pictures_.size(), 7u);
  EXPECT_EQ(pictures_.back(), files_.path("Imagenes") + "/Torre_000002_000007.png");
  // A title must not lead out of the images folder: each pair of points becomes one underscore, as
  // do the slash, colon and asterisk, so "../x/y:z*.." turns into "__x_y_z__". Inner blanks stay.
  input::ParamsCP.TITU = core::padded("../x/y:z*..", 80);
  EXPECT_EQ(genetic::NombreImagenAG(3), files_.path("Imagenes") + "/__x_y_z__" + "_000002_000003.png");
  EXPECT_EQ(genetic::NombreArchivoSeguro("Torre de 25 barras"), "Torre de 25 barras");
}

// f = 1 + sum (x_i - c_i)^2 on the integers 0 .. 15: its minimum 1 at c.
class GaAnalytic : public GaRun {
 protected:
  void SetUp() override {
    GaRun::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so it has to be asked for
    // here before going on.
    ASSERT_FALSE(HasFatalFailure());
    // Sixteen values on 0 .. 15 give a step of 1, so c can be hit exactly. There are 65536
    // combinations and 30 * 60 = 1800 evaluations, so enumeration cannot explain finding it.
    problema(4, 0.0, 15.0, 16, 30, 60);
    genetic::ParamAG& p = PARAM_AG;
    p.PCROSS = 0.8;
    p.PMUTATE = 0.03;
    p.IELITE = 1;
    p.NCHILD = 2;
    p.IDUM = -10000;
    guion_.f = [](int, std::span<double> x) {
      const double c[] = {3.0, 7.0, 12.0, 5.0};
      double f = 1.0;
      for (std::size_t i = 0; i < 4; ++i) f += (x[i] - c[i]) * (x[i] - c[i]);
      return eval(f, f, 1);
    };
  }
};

TEST_F(GaAnalytic, AFixedSeedFindsTheMinimumAndElitismNeverLosesTheBest) {
  run();
  ASSERT_EQ(core::STATUS, 0);
  const genetic::ParamAG& p = PARAM_AG;
  // Comparing exactly is sound here: the terms are squares of small integers, which a double holds
  // without rounding.
  EXPECT_EQ(p.FVOPT, 1.0);
  EXPECT_GE(p.GENFVOPT, 1);
  EXPECT_EQ(graphs::HISTORIAL_AG.valor(p.GENFVOPT, p.POSFVOPT, 1), 3.0f);
  EXPECT_EQ(graphs::HISTORIAL_AG.valor(p.GENFVOPT, p.POSFVOPT, 3), 12.0f);
  // Fitness grows as the objective falls, so keeping the best means that this history never goes
  // down.
  for (int g = 2; g <= p.MAXGEN; ++g)
    EXPECT_GE(p.HistMejor[static_cast<std::size_t>(g - 1)], p.HistMejor[static_cast<std::size_t>(g - 2)]) << g;
  EXPECT_EQ(p.IGEN, p.MAXGEN + 1);
  EXPECT_EQ(reports_, p.MAXGEN);
  EXPECT_EQ(refreshes_, p.MAXGEN);
}

TEST_F(GaAnalytic, TwoRunsWithOneSeedWriteIdenticalFiles) {
  PARAM_AG.MAXGEN = 8;
  PARAM_AG.ICREEP = 1;
  PARAM_AG.PCREEP = 0.1;
  PARAM_AG.NOWRITE = 0;
  run();
  const std::vector<std::string> first = evolution();
  EXPECT_EQ(PARAM_AG.IDUM, 1);
  // The run leaves IDUM at 1, so the seed must be given again; without it the second run would
  // start from another state.
  PARAM_AG.IDUM = -10000;
  run();
  std::vector<std::string> second = evolution();
  second.erase(second.begin(), second.begin() + static_cast<long>(first.size()));
  EXPECT_EQ(first, second);
  // Two empty outputs would be equal as well; the minimum length rules that out.
  EXPECT_GT(first.size(), 100u);
}

}  // namespace
