// The incremental nonlinear analysis "INCR": increments and load factors,
// the dialog's answers, the halving at a singular stiffness, the critical
// load factor of buckling columns, and the model given back on every way out.
#include "analysis/nonlinear.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/driver.hpp"
#include "analysis/nonlinear_state.hpp"
#include "core/pool.hpp"
#include "driver_fixture.hpp"
#include "platform/message_box.hpp"

namespace {

using namespace core::literals;
using driver_test::EngineTest;

std::string S(std::string_view v) { return std::string(v); }

class Nonlinear : public EngineTest {
 protected:
  // The dialog, as a test hook: every call recorded; each "ESPERAR" takes the
  // next scripted STATUS (0 "Analizar" when none is left).
  struct Call {
    std::string mode;
    double lambda;
    int step, increments;
  };
  std::vector<Call> calls_;
  std::deque<int> answers_;
  std::vector<double> shown_lambdas_;                       // λ at every redraw
  std::vector<std::vector<double>> shown_coor_;             // COOR at every redraw
  std::function<void(const std::string&)> on_dialog_;

  void SetUp() override {
    EngineTest::SetUp();
    calls_.clear();
    answers_.clear();
    shown_lambdas_.clear();
    shown_coor_.clear();
    on_dialog_ = nullptr;
    on_pump_ = nullptr;
    pumps_ = 0;
    status_.clear();
    core::HOOKS.RefrescarModelo = [this] {
      shown_lambdas_.push_back(analysis::ESTADO_NL.Lambda);
      shown_coor_.push_back(doubles("COOR"));
    };
    input::ParamsAnalisis.TIPAN = "NOLI";
    input::ParamsAnalisis.METAN = "INCR";
  }
  void with_dialog() {
    core::HOOKS.dia_AnalisisNL = [this](std::string_view mode, std::string_view title) {
      EXPECT_EQ(title.size(), 50u);
      const std::string m(mode);
      calls_.push_back({m, analysis::ESTADO_NL.Lambda, analysis::ESTADO_NL.Paso, analysis::ESTADO_NL.Incrementos});
      if (on_dialog_) on_dialog_(m);
      if (m == "ESPERAR" && !answers_.empty()) {
        core::STATUS = answers_.front();
        answers_.pop_front();
      }
    };
  }
  std::vector<std::string> modes() const {
    std::vector<std::string> out;
    for (const Call& c : calls_) out.push_back(c.mode);
    return out;
  }

  // A column of two rigid-jointed bars along X, L = 1, EIy = 1000 (the weak
  // plane), EIz = 2000, EA = 1e8, under an axial compression of 1000 at node
  // 3: pinned at both ends (pinned) or fixed at node 1 and free at node 3.
  static constexpr double kE = 1000.0, kIy = 1.0, kP = 1000.0;
  void column(bool pinned) {
    nodes({{0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}});
    if (pinned)
      restraints({{1, {1, 1, 1, 1, 0, 0}}, {3, {0, 1, 1, 1, 0, 0}}});
    else
      restraints({{1, {1, 1, 1, 1, 1, 1}}});
    const std::vector<Group> g{{2, 2, {{1, 2}, {2, 3}}}};
    groups(g);
    lengths(g);
    section(kE, 400.0, 1.0e5, 1.0, kIy, 2.0 * kIy);
    load_cases(1);
    point_loads(1, {{3, {-kP, 0, 0, 0, 0, 0}}});
  }
  // The Euler load factors of the two columns.
  static double euler(bool pinned) {
    const double pcr = std::numbers::pi * std::numbers::pi * kE * kIy / (pinned ? 1.0 : 4.0);
    return pcr / kP;
  }

  void run(int ninc, double facm, std::string_view gd = "NO", std::string_view gfa = "NO", double tolc = 0.001) {
    input::RegistroAnalisis& p = input::ParamsAnalisis;
    p.NINC = ninc;
    p.FACM = facm;
    p.GD = core::padded(gd, 4);
    p.GFA = core::padded(gfa, 4);
    p.TOLC = tolc;
    analysis::OrdenAnalisis("ANALISIS");
    analysis::ULVOAN(1);
  }

  // The linear solution of the model as it stands.
  std::vector<double> linear(std::string_view stem) {
    input::ParamsAnalisis.TIPAN = "LINE";
    analysis::OrdenAnalisis("ANALISIS");
    analysis::ULVOAN(1);
    input::ParamsAnalisis.TIPAN = "NOLI";
    EXPECT_EQ(core::STATUS, 0);
    return doubles(std::string(stem) + "01");
  }

  // Everything a nonlinear analysis must give back.
  void expect_model_given_back(const std::vector<double>& coor, const std::vector<double>& load) {
    EXPECT_EQ(doubles("COOR"), coor);
    EXPECT_EQ(doubles("VC01"), load);
    for (const char* a : {"CARGA_T", "VC_A", "VC_A0", "COOR_0", "ESF_A", "DESP_A"}) EXPECT_FALSE(exists(a)) << a;
    EXPECT_EQ(core::ESTADO.AvisosAnalisis, 1);
    EXPECT_EQ(core::ESTADO.AvisosPivote, 1);
    EXPECT_EQ(input::ParamsAnalisis.TIPAN, "NOLI");
  }
  static void expect_near(const std::vector<double>& got, const std::vector<double>& want, double tol) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tol * (1.0 + std::abs(want[i]))) << i;
  }
  std::vector<std::string> boxes() {
    std::vector<std::string> out;
    for (const auto& b : platform::message_boxes()) out.push_back(b.text);
    return out;
  }
};

TEST_F(Nonlinear, TitleFollowsTheOptions) {
  EXPECT_EQ(analysis::TituloAnalisisNL("SI", "NO"), core::padded("ANL: Grandes desplazamientos", 50));
  EXPECT_EQ(analysis::TituloAnalisisNL("SI", "FEST"), core::padded("ANL: Grandes desplazamientos y fuerzas Axiales", 50));
  EXPECT_EQ(analysis::TituloAnalisisNL("NO", "MRG"), core::padded("ANL: Grandes fuerzas axiales", 50));
  EXPECT_EQ(analysis::TituloAnalisisNL("NO", "NO"), core::padded("¡¡¡ Análisis lineal !!!"_l1, 50));
}

TEST_F(Nonlinear, OneIncrementOfALinearSettingIsTheLinearSolution) {
  two_bar_truss();
  const std::vector<double> coor = doubles("COOR");
  const std::vector<double> es = linear("ES"), vc = doubles("VC01");
  with_dialog();
  platform::clear_message_boxes();
  run(1, 1.0);
  ASSERT_EQ(core::STATUS, 0);
  expect_near(doubles("DE01"), {1.0, -1.0}, 1e-12);
  expect_near(doubles("ES01"), es, 1e-12);
  EXPECT_EQ(analysis::ESTADO_NL.Incrementos, 1);
  EXPECT_EQ(analysis::ESTADO_NL.Paso, 1);
  EXPECT_EQ(analysis::ESTADO_ANALISIS.FactorCritico, 1.0);
  EXPECT_EQ(modes(), (std::vector<std::string>{"ABRIR", "ESPERAR", "SEGUIR", "SEGUIR", "CERRAR"}));
  ASSERT_FALSE(boxes().empty());
  const std::string report = boxes().back();
  EXPECT_NE(report.find(S("Finalizado el análisis no lineal"_l1)), std::string::npos);
  EXPECT_NE(report.find("Realizados:    1 incrementos de carga"), std::string::npos);
  EXPECT_NE(report.find("Realizadas:    1 iteraciones"), std::string::npos);
  EXPECT_NE(report.find(S("Factor de carga crítico:   1.000000"_l1)), std::string::npos);
  expect_model_given_back(coor, vc);
  EXPECT_TRUE(exists("DESP_A0") && exists("ESF_A0") && exists("COOR_A0"));  // they stay
  EXPECT_EQ(analysis::ESTADO_RESULTADOS.HayDesplazamientos, 1);
}

TEST_F(Nonlinear, IncrementsReachTheFinalFactorExactly) {
  struct Case {
    int ninc;
    double facm;
    std::vector<double> lambdas;
  };
  const std::vector<Case> cases{
      {4, 2.0, {0.5, 1.0, 1.5, 2.0}},
      // 0.1 added ten times falls short of 1 by a rounding: the tenth is the last.
      {10, 1.0, {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ninc);
    TearDown();
    SetUp();
    two_bar_truss();
    const std::vector<double> vc = linear("VC");
    shown_lambdas_.clear();
    run(c.ninc, c.facm);
    ASSERT_EQ(core::STATUS, 0);
    expect_near(shown_lambdas_, c.lambdas, 1e-12);
    EXPECT_EQ(analysis::ESTADO_NL.Incrementos, c.ninc);
    EXPECT_EQ(analysis::ESTADO_ANALISIS.FactorCritico, c.facm);
    // A linear setting: the accumulated displacement is FACM times the linear one.
    expect_near(doubles("DE01"), {c.facm, -c.facm}, 1e-12);
    EXPECT_EQ(doubles("VC01"), vc);
  }
}

TEST_F(Nonlinear, AMechanismHalvesDownToTheToleranceAndGivesZero) {
  two_bar_truss(/*z_free=*/true);  // the apex has no stiffness along Z
  const std::vector<double> coor = doubles("COOR");
  with_dialog();
  platform::clear_message_boxes();
  run(2, 1.0, "SI");
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(analysis::ESTADO_ANALISIS.FactorCritico, 0.0);
  EXPECT_EQ(analysis::ESTADO_NL.Incrementos, 0);
  // Δλ0 = 0.5 halves ten times to 0.5/1024 <= 0.001·Δλ0: eleven failed steps.
  EXPECT_EQ(analysis::ESTADO_NL.Paso, 11);
  EXPECT_DOUBLE_EQ(analysis::ESTADO_ANALISIS.DeltaLambda, 0.5 / 1024);
  const std::string report = boxes().back();
  EXPECT_NE(report.find("Realizados:    0 incrementos de carga"), std::string::npos);
  EXPECT_NE(report.find(S("Factor de carga crítico:   0.000000"_l1)), std::string::npos);
  EXPECT_EQ(doubles("COOR"), coor);
  for (double d : doubles("DE01")) EXPECT_EQ(d, 0.0);
  // The silenced switches kept the singular-matrix notices out of the way.
  EXPECT_EQ(core::ESTADO.AvisosPivote, 1);
}

TEST_F(Nonlinear, SalirAtTheFirstWaitFinishesWithoutAStep) {
  two_bar_truss();
  const std::vector<double> coor = doubles("COOR"), vc = linear("VC");
  with_dialog();
  answers_ = {-2};
  run(2, 1.0, "SI");
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(modes(), (std::vector<std::string>{"ABRIR", "ESPERAR"}));
  EXPECT_EQ(analysis::ESTADO_NL.Paso, 0);
  EXPECT_EQ(analysis::ESTADO_ANALISIS.FactorCritico, 0.0);
  EXPECT_TRUE(shown_lambdas_.empty());
  expect_model_given_back(coor, vc);
}

TEST_F(Nonlinear, SalirLaterGoesOnWithoutTheDialog) {
  two_bar_truss();
  with_dialog();
  answers_ = {0, -2};  // the start, then the first wait of step 2
  run(4, 2.0);
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(modes(), (std::vector<std::string>{"ABRIR", "ESPERAR", "SEGUIR", "SEGUIR", "ESPERAR"}));
  EXPECT_EQ(analysis::ESTADO_ANALISIS.FactorCritico, 2.0);
  expect_near(doubles("DE01"), {2.0, -2.0}, 1e-12);
}

TEST_F(Nonlinear, LargeDisplacementsMoveTheNodesAndGiveThemBack) {
  two_bar_truss();
  const std::vector<double> coor = doubles("COOR"), vc = linear("VC");
  run(2, 1.0, "SI");
  ASSERT_EQ(core::STATUS, 0);
  ASSERT_EQ(shown_coor_.size(), 2u);
  // After the first increment the apex (row 3) has moved by half the linear displacement.
  EXPECT_NEAR(shown_coor_[0][2] - coor[2], 0.5, 1e-12);
  EXPECT_NEAR(shown_coor_[0][5] - coor[5], -0.5, 1e-12);
  EXPECT_EQ(shown_coor_[0][8], coor[8]);  // Z is restrained
  expect_model_given_back(coor, vc);
}

// "Acabar" and "Cancelar" after some steps give the model back (the
// geometry, the load vector and the notice switches) and leave no results.
TEST_F(Nonlinear, AbandonAndCancelGiveTheModelBack) {
  for (int stop : {1, 3}) {
    SCOPED_TRACE(stop);
    TearDown();
    SetUp();
    two_bar_truss();
    const std::vector<double> coor = doubles("COOR"), vc = linear("VC");
    with_dialog();
    answers_ = {0, stop};  // the start, then the wait of step 2
    run(4, 2.0, "SI");
    EXPECT_EQ(core::STATUS, stop);
    ASSERT_EQ(shown_coor_.size(), 1u);
    EXPECT_NE(shown_coor_.back(), coor);  // the nodes had moved
    EXPECT_EQ(modes().back(), "ESPERAR");  // the dialog closed itself
    expect_model_given_back(coor, vc);
    EXPECT_EQ(analysis::ESTADO_RESULTADOS.HayDesplazamientos, 0);
    EXPECT_EQ(analysis::ESTADO_RESULTADOS.HayEsfuerzos, 0);
    EXPECT_EQ(analysis::ESTADO_ANALISIS.FactorCritico, 0.0);
  }
}

TEST_F(Nonlinear, TheUsersStopInTheLinearAnalysisEndsIt) {
  two_bar_truss();
  const std::vector<double> coor = doubles("COOR"), vc = linear("VC");
  // "Finalizar proceso actual" at the pump of the nonlinear analysis's own
  // linear analysis (the first is that of the load vectors before it).
  pumps_ = 0;
  on_pump_ = [](int n) {
    if (n == 2) core::STATUS = 10;
  };
  with_dialog();
  run(4, 2.0, "SI");
  EXPECT_EQ(core::STATUS, 10);
  EXPECT_TRUE(calls_.empty());
  expect_model_given_back(coor, vc);
  EXPECT_EQ(analysis::ESTADO_RESULTADOS.HayDesplazamientos, 0);
}

// "Finalizar proceso actual" at any message pump of a nonlinear analysis,
// whichever the method and the report flag: the analysis ends without
// results and gives the model back, and the user's stop is never reported as
// a failure of the program.  The long bar has 5000 elements and equations,
// so that the assembly, the triangularisation and the solution of every
// increment serve the messages too.
TEST_F(Nonlinear, AUsersStopAtAnyPumpIsNeverAFatalError) {
  const auto long_bar = [this] {
    constexpr int kBars = 5000;
    std::vector<std::array<double, 3>> xyz;
    std::vector<std::pair<int, std::array<int, 6>>> fixed;
    Group g{1, 2, {}};
    for (int i = 0; i <= kBars; ++i) {
      xyz.push_back({static_cast<double>(i), 0, 0});
      fixed.push_back({i + 1, {i == 0 ? 1 : 0, 1, 1, 1, 1, 1}});
      if (i > 0) g.elements.push_back({i, i + 1});
    }
    nodes(xyz);
    restraints(fixed);
    groups({g});
    lengths({g});
    section(1.0e4, 5e3, 0.01);
    load_cases(1);
    point_loads(1, {{kBars + 1, {10, 0, 0, 0, 0, 0}}});
  };
  for (const bool big : {false, true}) {
    for (const char* method : {"INCR", "INC2"}) {
      if (big && method[3] == '2') continue;  // the long steps are those of "INCR"
      for (int report : {1, 0}) {
        const std::string what = std::string(big ? "long bar " : "truss ") + method + " report " + std::to_string(report);
        const auto start = [&] {
          TearDown();
          SetUp();
          big ? long_bar() : two_bar_truss();
          platform::clear_message_boxes();
          pumps_ = 0;
        };
        const auto analyse = [&] {
          input::RegistroAnalisis& p = input::ParamsAnalisis;
          p.METAN = method;
          p.NINC = 2;
          p.FACM = 2.0;
          p.GD = core::padded(big ? "NO" : "SI", 4);
          p.GFA = core::padded("FEST", 4);
          analysis::OrdenAnalisis("ANALISIS");
          analysis::ULVOAN(report);
        };
        start();
        const std::vector<double> coor = doubles("COOR");
        analyse();
        ASSERT_EQ(core::STATUS, 0) << what;
        const int pumps = pumps_;
        ASSERT_GE(pumps, big ? 8 : 1) << what;
        for (int k = 1; k <= pumps; ++k) {
          SCOPED_TRACE(what + " pump " + std::to_string(k));
          start();
          on_pump_ = [k](int n) {
            if (n == k) core::STATUS = 10;
          };
          analyse();
          EXPECT_NE(core::STATUS, 0);  // the command ends (a step turns the stop into 1)
          for (const std::string& b : boxes()) EXPECT_EQ(b.find("irrecuperable"), std::string::npos) << b;
          EXPECT_EQ(core::ESTADO.NERROR, -1);
          EXPECT_EQ(analysis::ESTADO_RESULTADOS.HayDesplazamientos, 0);
          EXPECT_EQ(doubles("COOR"), coor);
          EXPECT_EQ(pumps_, k);  // nothing ran on after the stop
        }
      }
    }
  }
}

TEST_F(Nonlinear, CriticalLoadOfColumnsIsEuler) {
  for (bool pinned : {true, false}) {
    SCOPED_TRACE(pinned ? "pinned" : "cantilever");
    TearDown();
    SetUp();
    column(pinned);
    const double cr = euler(pinned);
    with_dialog();
    platform::clear_message_boxes();
    run(10, 2.0 * cr, "NO", "FEST");
    ASSERT_EQ(core::STATUS, 0);
    const double got = analysis::ESTADO_ANALISIS.FactorCritico;
    EXPECT_NEAR(got, cr, 0.01 * cr);
    EXPECT_GT(analysis::ESTADO_NL.Incrementos, 0);
    EXPECT_LE(analysis::ESTADO_NL.Paso, analysis::ESTADO_NL.MaxPasos);
    EXPECT_NE(boxes().back().find(S("Factor de carga crítico:"_l1)), std::string::npos);
    // The element forces kept at the end are those of λ: the bars carry λ·P.
    const std::vector<double> es = doubles("ES01");
    ASSERT_EQ(es.size(), 48u);
    EXPECT_NEAR(std::abs(es[0]), got * kP, 0.02 * got * kP);
  }
}

TEST_F(Nonlinear, UpdatesOfTheAccumulatedState) {
  two_bar_truss();
  linear("DE");
  const std::vector<double> coor = doubles("COOR");
  under_ulvo([&] {
    // Two halves move the nodes as the whole; the restrained ones stay.
    ASSERT_EQ(analysis::MCOOR_A(1, 0.5), 0);
    ASSERT_EQ(analysis::MCOOR_A(1, 0.5), 0);
  });
  std::vector<double> want = coor;
  want[2] += 1.0, want[5] -= 1.0;  // the apex, row 3 of the 3 x 3 table
  expect_near(doubles("COOR"), want, 1e-15);
  expect_near(doubles("DE01"), {1.0, -1.0}, 1e-12);  // the displacements are not changed
  // Missing data: result 1 and a notice naming the array.
  under_ulvo([&] {
    EXPECT_EQ(analysis::MCOOR_A(5, 1.0), 1);
    EXPECT_EQ(analysis::MDESP_A(5), 1);
    EXPECT_EQ(analysis::MESF_A(5), 1);
  });
  EXPECT_EQ(doubles("COOR"), want);
  const std::vector<std::string> w = avs();
  for (const std::string& line : {S(" * ATENCION * Falta información de desplazamientos (DE05)"_l1),
                                  S(" ** ATENCION Faltan desplazamientos (DE05)"), S(" ** ATENCION Faltan esfuerzos (ES05)")})
    EXPECT_NE(std::find(w.begin(), w.end(), line), w.end()) << line;
}

// The first geometric stiffness takes the linear forces of the first
// increment: the bars' fixed-end terms are scaled by Δλ as the nodal loads are.
TEST_F(Nonlinear, TheFirstIncrementsForcesScaleTheBarLoads) {
  column(false);
  // A uniform load of 30 along local y on the lower bar.
  put_ints("NB01", 2, 1, {1, 2});
  put_doubles("FB01", 12, 1, {0, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  std::vector<std::int32_t> tica = ints("TICA");
  tica[2] = 1;
  put_ints("TICA", 6, 1, tica);
  const std::vector<double> full = linear("ES");
  std::vector<double> first;
  with_dialog();
  on_dialog_ = [&](const std::string& mode) {
    if (mode == "SEGUIR" && first.empty()) first = doubles("ESF_A");
  };
  run(4, 1.0, "NO", "FEST");
  ASSERT_EQ(core::STATUS, 0);
  std::vector<double> want = full;
  for (double& v : want) v *= 0.25;
  expect_near(first, want, 1e-9);
}

TEST_F(Nonlinear, BadControlsAreRefused) {
  two_bar_truss();
  input::ParamsAnalisis.NEC = 2;  // only one load case
  const auto shown = [this](const std::string& text) {
    for (const std::string& b : boxes())
      if (b.find(text) != std::string::npos) return true;
    return false;
  };
  run(1, 1.0);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(shown(S("estado de carga no válido: 2"_l1)));
  input::ParamsAnalisis.NEC = 1;
  core::STATUS = 0;
  run(0, 1.0);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(shown("(NINC)"));
  input::ParamsAnalisis.METAN = "XXXX";
  core::STATUS = 0;
  run(1, 1.0);
  EXPECT_EQ(core::STATUS, 1);
  const std::vector<std::string> e = err();
  EXPECT_NE(std::find(e.begin(), e.end(), S("    Método de análisis *XXXX* no válido"_l1)), e.end());
}

}  // namespace
