// The analysis driver: order words, the analysis types, the linear
// sequence's flags, notices and status texts, and interruption.
#include "analysis/driver.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/banded_solver.hpp"
#include "analysis/solution.hpp"
#include "core/pool.hpp"
#include "driver_fixture.hpp"
#include "platform/message_box.hpp"

namespace {

using namespace core::literals;
using driver_test::EngineTest;

std::string S(std::string_view v) { return std::string(v); }
std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::vector<int> steps_on() {
  std::vector<int> on;
  for (int s = 1; s <= 15; ++s)
    if (analysis::PasosAnalisis[static_cast<std::size_t>(s)] != 0) on.push_back(s);
  return on;
}
void set_steps(std::initializer_list<int> steps) {
  analysis::PasosAnalisis.fill(0);
  for (int s : steps) analysis::PasosAnalisis[static_cast<std::size_t>(s)] = 1;
}

class Driver : public EngineTest {
 protected:
  std::string prefix() {
    std::string a(4, ' '), b(4, ' ');
    core::COGPREF(a, b);
    return a + b;
  }
  // A solved-ready in-core system of n uncoupled equations (pivots 2).
  void factor_of(int n) {
    analysis::SISTEMA = {1, n, 1, 1, 6, 21};
    core::TAMMODELO.NumEcuaciones = n;
    core::TAMMODELO.NumEstadosSimples = 1;
    analysis::BLOQUES.rga.assign(static_cast<std::size_t>(n), 2.0);
    put_ints("LOCO", n, 1, std::vector<std::int32_t>(static_cast<std::size_t>(n), 1));
    put_doubles("VC01", n, 1, std::vector<double>(static_cast<std::size_t>(n), 1.0));
  }
};

TEST_F(Driver, OrderWordsSetTheirSteps) {
  struct Case {
    const char* order;
    bool bars;
    std::vector<int> steps;
  };
  const std::vector<int> all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  const std::vector<Case> cases{
      {"TODO", false, all},
      {"ANALISIS", true, all},
      {"analisis", false, {1, 2, 3, 4, 5, 6, 7, 9, 10, 12, 13, 14, 15}},
      {"ANAL-RED", true, {3, 5, 6, 7, 8}},
      {"ANAL-RED", false, {3, 5, 6, 7}},
      {"OPT_", true, {2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 15}},
      {"OPT_ISO", false, {2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 15}},
      {"Opt_AG", false, {2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 15}},
      {"NADA", true, {}},
      {"ANALISIS-X", true, all},  // only the first eight characters count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    core::TAMMODELO.HayBNAE = 0;
    core::TAMMODELO.HayBNRE = c.bars ? 1 : 0;
    analysis::OrdenAnalisis("TODO");
    analysis::OrdenAnalisis(c.order);
    EXPECT_EQ(steps_on(), c.steps);
  }
  EXPECT_TRUE(avs().empty());
  EXPECT_TRUE(status_.empty());
}

TEST_F(Driver, UnknownOrderIsNoticedAndLeavesNoStep) {
  for (const char* order : {"OPT", ""}) {
    analysis::OrdenAnalisis("TODO");
    analysis::OrdenAnalisis(order);
    EXPECT_TRUE(steps_on().empty());
  }
  const std::vector<std::string> w = avs();
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0], S(" Orden de análisis no válida: OPT"_l1));
  EXPECT_EQ(w[1], S(" Orden de análisis no válida:"_l1));
  EXPECT_TRUE(platform::message_boxes().empty());
}

TEST_F(Driver, StressLawOrderRunsTheDriverAtOnce) {
  std::vector<std::string> laws;
  core::HOOKS.CalculoLeyesTensiones = [&](std::string_view c) { laws.emplace_back(c); };
  analysis::OrdenAnalisis("calcltenXYZ");
  EXPECT_EQ(laws, (std::vector<std::string>{"Todos"}));
  EXPECT_EQ(status_, (std::vector<std::string>{S("Análisis ..."_l1), S("Fin del análisis"_l1)}));
  EXPECT_TRUE(steps_on().empty());  // a finished run consumes its flags
  EXPECT_EQ(analysis::ESTADO_RESULTADOS.NuevosResultados, 1);
  EXPECT_EQ(analysis::ESTADO_RESULTADOS.TensionesLineales, 1);  // computed: not asked for again
  EXPECT_EQ(prefix(), "Vortane ");
}

TEST_F(Driver, NumberingOnlyRun) {
  nodes({{0, 0, 0}, {1, 0, 0}});
  restraints({{1, {1, 1, 1, 1, 1, 1}}});
  int converted = 0;
  core::HOOKS.MCIA_ULVT = [&] {
    ++converted;
    EXPECT_EQ(prefix(), "Ulvo90  ");
  };
  set_steps({1});
  analysis::ULVOAN(0);
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(converted, 1);
  EXPECT_EQ(pumps_, 1);
  EXPECT_EQ(status_, (std::vector<std::string>{S("Numeración de ecuaciones ..."_l1),
                                               S("Cálculo números de ecuaciones ..."_l1),
                                               S("Fin de numeración de ecuaciones"_l1)}));
  EXPECT_EQ(core::TAMMODELO.NumEcuaciones, 6);
  EXPECT_EQ(core::ESTADO_MODELO.HayNumeracion, 1);
  EXPECT_TRUE(steps_on().empty());
  EXPECT_EQ(prefix(), "Vortane ");
}

TEST_F(Driver, EndingTheProcessAtTheFirstPumpSkipsToTheEnd) {
  nodes({{0, 0, 0}, {1, 0, 0}});
  restraints({{1, {1, 1, 1, 1, 1, 1}}});
  analysis::ESTADO_RESULTADOS.HayDesplazamientos = 1;  // from an earlier run
  on_pump_ = [](int) { core::STATUS = 10; };
  analysis::OrdenAnalisis("ANALISIS");
  analysis::ULVOAN(1);
  EXPECT_EQ(core::STATUS, 10);
  EXPECT_FALSE(exists("NECU"));
  EXPECT_EQ(analysis::ESTADO_RESULTADOS.HayDesplazamientos, 0);
  EXPECT_EQ(status_, (std::vector<std::string>{S("Análisis ..."_l1), S("Fin del análisis"_l1)}));
  EXPECT_TRUE(steps_on().empty());
}

TEST_F(Driver, FailedNumberingKeepsTheFlagsAndWritesNoEndText) {
  nodes({{0, 0, 0}, {1, 0, 0}});
  restraints({{1, {1, 1, 2, 1, 1, 1}}});
  set_steps({1, 2});
  analysis::ULVOAN(1);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(steps_on(), (std::vector<int>{1, 2}));
  EXPECT_EQ(status_.back(), S("Cálculo números de ecuaciones ..."_l1));
  // The driver's own notice for an AMEF execution.
  const auto& boxes = platform::message_boxes();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(rtrim(boxes.back().text), S("** ERROR ** en el análisis"_l1));
}

TEST_F(Driver, AnalysisTypes) {
  struct Case {
    const char* tipan;
    const char* tipej;
    std::vector<std::string> texts;
  };
  for (const Case& c : {Case{"ESTG", "AMEF    ", {S("Análisis de estabilidad global (ESTG) no disponible"_l1),
                                                   S("** ERROR ** en el análisis"_l1)}},
                        Case{"ESTG", "OPTI    ", {S("Análisis de estabilidad global (ESTG) no disponible"_l1)}},
                        Case{"XYZW", "AMEF    ", {S("Tipo de análisis *XYZW* no válido"_l1),
                                                   S("** ERROR ** en el análisis"_l1)}}}) {
    SCOPED_TRACE(c.tipan);
    platform::clear_message_boxes();
    core::STATUS = 0;
    input::ParamsAnalisis.TIPAN = c.tipan;
    input::ParamsCP.TIPEJ = c.tipej;
    set_steps({1});
    analysis::ULVOAN(1);
    EXPECT_EQ(core::STATUS, 1);
    EXPECT_TRUE(status_.empty());  // no step ran
    std::vector<std::string> texts;
    for (const auto& b : platform::message_boxes()) texts.push_back(rtrim(b.text));
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(prefix(), "Vortane ");
  }
}

TEST_F(Driver, FailedRecoveryGivesTheModuleNoticeOnlyWithTheReportFlag) {
  // No element groups: the element forces fail; the stresses of a model
  // without plane elements have nothing to do.
  // The combination step, had it run, would note in the evolution file
  // that the model has no combinations.
  const std::string no_combinations = " * ATENCION * No existen estados combinados";
  for (int report : {1, 0}) {
    SCOPED_TRACE(report);
    core::STATUS = 0;
    const std::size_t before = avs().size();
    set_steps({8, 9, 12});
    analysis::ULVOAN(report);
    EXPECT_EQ(analysis::ESTADO_RESULTADOS.HayEsfuerzos, 0);
    const std::vector<std::string> ev = evd();  // combinations only while nothing failed
    EXPECT_EQ(std::find(ev.begin(), ev.end(), no_combinations), ev.end());
    const std::vector<std::string> e = err(), said{"** ERROR ** En Esfuerzos en elementos",
                                                   "   Falta informacion de grupos de elementos"};
    EXPECT_NE(std::search(e.begin(), e.end(), said.begin(), said.end()), e.end());
    const std::vector<std::string> w = avs();
    const std::vector<std::string> shown(w.begin() + static_cast<long>(before), w.end());
    if (report == 0) {
      // The step reports the failure itself and the sequence stops there.
      EXPECT_EQ(core::STATUS, 1);
      EXPECT_EQ(analysis::ESTADO_RESULTADOS.HayTensiones, 0);
      EXPECT_EQ(shown, (std::vector<std::string>{S(" En Cálculo de Esfuerzos y Tensiones"_l1)}));
      continue;
    }
    EXPECT_EQ(core::STATUS, 0);
    EXPECT_EQ(analysis::ESTADO_RESULTADOS.HayTensiones, 1);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], S(" ***ERROR en análisis. Módulo: meste-Esfs"_l1));
    EXPECT_EQ(shown[1], "    Ver archivo:");
    EXPECT_EQ(shown[2], rtrim("    " + core::FICHSES.NFERR.substr(0, 77)));
    EXPECT_EQ(shown[3], "    Analisis finalizado");
  }
}

TEST_F(Driver, NewResultsAreRaisedTheFirstTimeOnly) {
  for (int expected : {1, 0}) {
    factor_of(4);  // "Analizar" gives the factor back after its solution
    set_steps({7});
    analysis::ULVOAN(1);
    EXPECT_EQ(core::STATUS, 0);
    EXPECT_EQ(analysis::ESTADO_RESULTADOS.HayDesplazamientos, 1);
    EXPECT_EQ(analysis::ESTADO_RESULTADOS.NuevosResultados, expected);
    EXPECT_EQ(doubles("DE01"), (std::vector<double>(4, 0.5)));
  }
}

TEST_F(Driver, EndingTheProcessInsideAStepLeavesNoResults) {
  // The solution serves the messages at equation 5000; the user ends there.
  factor_of(6000);
  analysis::ESTADO_RESULTADOS = {1, 1, 1, 1, 0, 0};  // results of an earlier run
  int laws = 0;
  core::HOOKS.CalculoLeyesEsfuerzos = [&](std::string_view) { ++laws; };
  on_pump_ = [](int) { core::STATUS = 10; };
  set_steps({7, 8, 10, 13});
  analysis::ULVOAN(1);
  EXPECT_NE(core::STATUS, 0);
  EXPECT_EQ(laws, 0);
  const auto shown = [&](std::string_view text) {
    return std::find(status_.begin(), status_.end(), text) != status_.end();
  };
  EXPECT_FALSE(shown("Esfuerzos en los elementos ..."));
  EXPECT_FALSE(shown("Fuerzas en los nudos ..."));
  const analysis::EstadoResultados& r = analysis::ESTADO_RESULTADOS;
  EXPECT_EQ(r.HayDesplazamientos + r.HayEsfuerzos + r.HayTensiones + r.HayFuerzasNudos + r.NuevosResultados, 0);
  EXPECT_FALSE(exists("DE01"));
  EXPECT_EQ(steps_on(), (std::vector<int>{7, 8, 10, 13}));
  EXPECT_NE(status_.back(), S("Fin del análisis"_l1));

  // An interruption inside a later step (the user ends the process while
  // the element forces run): its results and those after it go.
  core::STATUS = 0;
  on_pump_ = nullptr;
  factor_of(4);
  status_.clear();
  core::HOOKS.EscBarraEstado = [this](int part, std::string_view mode, std::string_view text, int) {
    if (part != 6 || mode != "TEXTO") return;
    status_.emplace_back(text);
    if (text == "Esfuerzos en los elementos ...") core::STATUS = 10;
  };
  set_steps({7, 8, 10});
  analysis::ULVOAN(1);
  EXPECT_EQ(core::STATUS, 10);
  EXPECT_EQ(r.HayDesplazamientos, 1);
  EXPECT_EQ(r.HayEsfuerzos, 0);
  EXPECT_EQ(r.HayFuerzasNudos, 0);
  EXPECT_TRUE(shown("Esfuerzos en los elementos ..."));
  EXPECT_FALSE(shown("Fuerzas en los nudos ..."));
  EXPECT_FALSE(exists("FU01"));
}

TEST_F(Driver, SingularMatrixIsCountedFromRunToRun) {
  // K = [1 1; 1 1]: the second pivot is zero.
  analysis::SISTEMA = {2, 2, 1, 1, 6, 21};
  core::TAMMODELO.NumEcuaciones = 2;
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    core::STATUS = 0;
    analysis::BLOQUES.rga = {1.0, 1.0, 1.0, 0.0};
    set_steps({6, 7});
    analysis::ULVOAN(1);
    EXPECT_EQ(core::STATUS, 1);
    EXPECT_EQ(analysis::CONTADORES_ANALISIS.kms, run);
    EXPECT_EQ(steps_on(), (std::vector<int>{6, 7}));  // a stopped run keeps its flags
    EXPECT_EQ(analysis::ESTADO_RESULTADOS.HayDesplazamientos, 0);
    const std::vector<std::string> w = avs();
    const auto at = std::find(w.begin(), w.end(), S(" ** ERROR ** En la triangularización de la matriz de rigidez"_l1));
    // The pivot report comes first with the same heading; the sequence's three lines end the file.
    ASSERT_GE(w.size(), 3u);
    EXPECT_NE(at, w.end());
    EXPECT_EQ(w[w.size() - 3], S(" ** ERROR ** En la triangularización de la matriz de rigidez"_l1));
    EXPECT_EQ(w[w.size() - 2], "    Matriz singular (kms=    " + std::to_string(run) + ")");
    EXPECT_EQ(w[w.size() - 1], "    PivMin =   0.000000E+00");
  }
}

// Whole models through the linear sequence: the steps of every helper.
class WholeModel : public Driver {
 protected:
  using Loads = std::vector<std::pair<int, std::array<double, 6>>>;
  void model(const std::vector<Group>& g, double E, double G, double A, double It = 0, double Iy = 0,
             double Iz = 0) {
    groups(g);
    lengths(g);
    section(E, G, A, It, Iy, Iz);
  }
  void analyse() {
    core::STATUS = 0;
    analysis::OrdenAnalisis("ANALISIS");
    analysis::ULVOAN(1);
    ASSERT_EQ(core::STATUS, 0);
    EXPECT_EQ(analysis::ESTADO_RESULTADOS.HayDesplazamientos, 1);
    EXPECT_TRUE(steps_on().empty());
    EXPECT_EQ(status_.back(), S("Fin del análisis"_l1));
    EXPECT_EQ(prefix(), "Vortane ");
  }
  // MSENSI on the load vector VC01: 0 and its solved records, or 1 and none.
  int sensitivity(std::vector<std::vector<double>>& out) {
    constexpr int kIn = 81, kOut = 82;
    const std::vector<double> f = doubles("VC01");
    EXPECT_EQ(core::open_unit(kIn, path("in.bin"), core::OpenStatus::Replace, core::Form::Unformatted), 0);
    EXPECT_EQ(core::open_unit(kOut, path("out.bin"), core::OpenStatus::Replace, core::Form::Unformatted), 0);
    std::vector<std::byte> rec(12 + f.size() * 8);
    std::memcpy(rec.data() + 12, f.data(), f.size() * 8);
    EXPECT_EQ(core::write_binary(kIn, rec), 0);
    const int rc = analysis::MSENSI(kIn, kOut, 1);
    core::rewind_unit(kOut);
    out.clear();
    while (core::read_binary(kOut, rec) == 0) {
      out.emplace_back((rec.size() - 12) / 8);
      std::memcpy(out.back().data(), rec.data() + 12, out.back().size() * 8);
    }
    core::close_unit(kIn);
    core::close_unit(kOut);
    return rc;
  }
  static void expect_near(const std::vector<double>& got, const std::vector<double>& want, double tol = 1e-9) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tol * (1.0 + std::abs(want[i]))) << i;
  }
};

TEST_F(WholeModel, TwoBarTrussMatchesTheHandSolution) {
  // Bars of length 5 from the supports (-3,-4) and (3,-4) to the apex:
  // EA/L = 25; the apex's stiffness is 18 along X and 32 along Y.
  nodes({{-3, -4, 0}, {3, -4, 0}, {0, 0, 0}});
  restraints({{1, {1, 1, 1, 1, 1, 1}}, {2, {1, 1, 1, 1, 1, 1}}, {3, {0, 0, 1, 1, 1, 1}}});
  model({{1, 2, {{1, 3}, {2, 3}}}}, 1.25e4, 5e3, 0.01);
  load_cases(1);
  point_loads(1, {{3, {18, -32, 0, 0, 0, 0}}});
  analyse();
  EXPECT_EQ(core::TAMMODELO.NumEcuaciones, 2);
  EXPECT_EQ(analysis::SISTEMA.NBANDA, 2);
  EXPECT_EQ(analysis::ESTADO_RESULTADOS.NuevosResultados, 1);
  expect_near(doubles("DE01"), {1.0, -1.0});
  EXPECT_EQ(status_.front(), S("Análisis ..."_l1));
}

// The factor outlives the solution only for the optimisers' orders, whose
// design sensitivities solve with it; "Analizar" gives its memory back, and
// a sensitivity solve after it finds no factor rather than a freed one.
TEST_F(WholeModel, OnlyAnOptimisersAnalysisKeepsTheFactorForTheSensitivities) {
  two_bar_truss();
  std::vector<std::vector<double>> out;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    analyse();
    EXPECT_EQ(analysis::BLOQUES.FactorEnMemoria, 0);
    EXPECT_TRUE(analysis::BLOQUES.rga.empty());
    EXPECT_TRUE(analysis::BLOQUES.rgb.empty());
    EXPECT_EQ(sensitivity(out), 1);
    EXPECT_TRUE(out.empty());
    const std::vector<std::string> e = err();
    ASSERT_GE(e.size(), 2u);
    EXPECT_EQ(e[e.size() - 2], " ** ERROR ** En sensibilidades");
    EXPECT_EQ(e[e.size() - 1], "    Falta informacion de matriz triangularizada");

    // An optimiser's evaluation of the same design: the sensitivity solve
    // of its load vector is its displacement to the bit.
    for (const char* order : {"OPT_", "OPT_ISO", "OPT_AG"}) {
      SCOPED_TRACE(order);
      analysis::OrdenAnalisis(order);
      analysis::ULVOAN(0);
      ASSERT_EQ(core::STATUS, 0);
      EXPECT_EQ(analysis::BLOQUES.FactorEnMemoria, 1);
      ASSERT_EQ(sensitivity(out), 0);
      ASSERT_EQ(out.size(), 1u);
      EXPECT_EQ(out[0], doubles("DE01"));
      expect_near(out[0], {1.0, -1.0});
    }
  }
  // The design-results run lists and draws: no sensitivities follow it.
  analysis::OrdenAnalisis("TODO");
  analysis::ULVOAN(0);
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_TRUE(analysis::BLOQUES.rga.empty());
  EXPECT_EQ(sensitivity(out), 1);
}

TEST_F(WholeModel, NodalForcesAreFlaggedOnlyWhenComputed) {
  nodes({{-3, -4, 0}, {3, -4, 0}, {0, 0, 0}});
  restraints({{1, {1, 1, 1, 1, 1, 1}}, {2, {1, 1, 1, 1, 1, 1}}, {3, {0, 0, 1, 1, 1, 1}}});
  model({{1, 2, {{1, 3}, {2, 3}}}}, 1.25e4, 5e3, 0.01);
  load_cases(1);
  point_loads(1, {{3, {18, -32, 0, 0, 0, 0}}});
  analyse();
  EXPECT_EQ(analysis::ESTADO_RESULTADOS.HayFuerzasNudos, 1);
  // A point load on a node that does not exist: the nodal forces fail.
  put_ints("NC01", 1, 1, {9});
  set_steps({10});
  analysis::ULVOAN(1);
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(analysis::ESTADO_RESULTADOS.HayFuerzasNudos, 0);
  const std::vector<std::string> e = err();
  ASSERT_GE(e.size(), 2u);
  EXPECT_EQ(e[e.size() - 2], "    Carga en nudo fuera de rango (          9)");
}

// A result that is no finite number is a failed analysis, never a result:
// the notice names the quantity and the load state.
TEST_F(WholeModel, ResultsThatAreNotFiniteFailTheAnalysis) {
  struct Case {
    double load, area;
    std::string what;
  };
  for (const Case& c : {Case{1e300, 1e-10, "    Esfuerzos en los elementos del estado de carga   1"},
                        Case{std::numeric_limits<double>::infinity(), 0.01, "    Desplazamientos del estado de carga   1"}}) {
    SCOPED_TRACE(c.what);
    nodes({{-3, -4, 0}, {3, -4, 0}, {0, 0, 0}});
    restraints({{1, {1, 1, 1, 1, 1, 1}}, {2, {1, 1, 1, 1, 1, 1}}, {3, {0, 0, 1, 1, 1, 1}}});
    model({{1, 2, {{1, 3}, {2, 3}}}}, 1.25e4, 5e3, c.area);
    load_cases(1);
    point_loads(1, {{3, {0, -c.load, 0, 0, 0, 0}}});
    platform::clear_message_boxes();
    status_.clear();
    core::STATUS = 0;
    analysis::OrdenAnalisis("ANALISIS");
    analysis::ULVOAN(1);
    EXPECT_EQ(core::STATUS, 1);
    EXPECT_EQ(analysis::ESTADO_RESULTADOS.HayDesplazamientos, 0);
    EXPECT_EQ(analysis::ESTADO_RESULTADOS.HayTensiones, 0);
    EXPECT_NE(status_.back(), S("Fin del análisis"_l1));
    const std::vector<std::string> w = err();
    EXPECT_NE(std::find(w.begin(), w.end(), S(" ** ERROR ** en el análisis: resultados que no son números finitos"_l1)),
              w.end());
    EXPECT_NE(std::find(w.begin(), w.end(), c.what), w.end()) << testing::PrintToString(w);
    ASSERT_FALSE(platform::message_boxes().empty());
    core::STATUS = 0;
    ASSERT_NO_FATAL_FAILURE(TearDown());
    ASSERT_NO_FATAL_FAILURE(SetUp());
  }
}

TEST_F(WholeModel, CantileverFrameMatchesTheBeamFormulas) {
  // Two rigid-jointed bars along X, L = 2, fixed at node 1; EA = 500,
  // EIy = 30, EIz = 50, GIt = 8.
  nodes({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  restraints({{1, {1, 1, 1, 1, 1, 1}}});
  model({{2, 2, {{1, 2}, {2, 3}}}}, 1000, 400, 0.5, 0.02, 0.03, 0.05);
  load_cases(2);
  point_loads(1, {{3, {10, 3, 2, 1, 0, 0}}});
  point_loads(2, {{3, {0, 0, 0, 0, 0, 4}}});
  analyse();
  EXPECT_EQ(core::TAMMODELO.NumEcuaciones, 12);
  const std::vector<double> u1 = doubles("DE01"), u2 = doubles("DE02");
  ASSERT_EQ(u1.size(), 12u);
  // Tip: u = NL/EA, v = PL^3/3EIz, w = QL^3/3EIy, rotations TL/GIt,
  // -QL^2/2EIy, PL^2/2EIz; mid node: v = 5PL^3/48EIz, theta z = 3PL^2/8EIz.
  expect_near({u1.begin() + 6, u1.end()}, {0.04, 0.16, 16.0 / 90.0, 0.25, -8.0 / 60.0, 0.12});
  expect_near({u1[1], u1[5]}, {0.05, 0.09});
  // A tip moment: theta = ML/EIz, v = ML^2/2EIz.
  expect_near({u2[7], u2[11]}, {0.16, 0.16});
}

// A plane Warren truss of n panels (bottom nodes b0..bn, top nodes
// t0..t(n-1), numbered b0, t0, b1, t1, ...), pinned at b0 and on a roller
// at bn, with its stiffness assembled here independently.
class WarrenTruss : public WholeModel {
 protected:
  int kPanels = 12;
  static constexpr double kEA = 2.0e5;
  std::vector<std::array<double, 3>> xyz;
  std::vector<std::vector<int>> bars;

  void build() {
    for (int i = 0; i <= kPanels; ++i) {
      xyz.push_back({double(i), 0, 0});
      if (i < kPanels) xyz.push_back({i + 0.5, 0.8, 0});
    }
    const auto b = [](int i) { return 2 * i + 1; };
    const auto t = [](int i) { return 2 * i + 2; };
    for (int i = 0; i < kPanels; ++i) {
      bars.push_back({b(i), b(i + 1)});
      bars.push_back({b(i), t(i)});
      bars.push_back({t(i), b(i + 1)});
      if (i + 1 < kPanels) bars.push_back({t(i), t(i + 1)});
    }
    nodes(xyz);
    std::vector<std::pair<int, std::array<int, 6>>> r;
    for (int n = 1; n <= static_cast<int>(xyz.size()); ++n) {
      std::array<int, 6> c{0, 0, 1, 1, 1, 1};
      if (n == b(0)) c[0] = c[1] = 1;
      if (n == b(kPanels)) c[1] = 1;
      r.push_back({n, c});
    }
    restraints(r);
    model({{1, 2, bars}}, kEA, kEA / 2.6, 1.0);
    load_cases(2);
    Loads one, two;
    for (int i = 0; i < kPanels; ++i) one.push_back({t(i), {0, -10.0 - i, 0, 0, 0, 0}});
    one.push_back({b(kPanels), {25, 0, 0, 0, 0, 0}});
    two.push_back({t(3), {4, -7, 0, 0, 0, 0}});
    point_loads(1, one);
    point_loads(2, two);
  }

  // The displacements of case nn by a dense solve of the truss.
  std::vector<double> reference(int nn) {
    const int neq = core::TAMMODELO.NumEcuaciones, nu = static_cast<int>(xyz.size());
    const std::vector<std::int32_t> necu = ints("NECU");
    const auto eq = [&](int node, int d) { return necu[static_cast<std::size_t>(d * nu + node - 1)]; };
    std::vector<double> K(static_cast<std::size_t>(neq * neq), 0.0), f(static_cast<std::size_t>(neq), 0.0);
    for (const auto& bar : bars) {
      const auto& p = xyz[static_cast<std::size_t>(bar[0] - 1)];
      const auto& q = xyz[static_cast<std::size_t>(bar[1] - 1)];
      const double dx = q[0] - p[0], dy = q[1] - p[1], L = std::hypot(dx, dy);
      const double c[2] = {dx / L, dy / L}, k = kEA / L;
      for (int a = 0; a < 2; ++a)
        for (int i = 0; i < 2; ++i)
          for (int bb = 0; bb < 2; ++bb)
            for (int j = 0; j < 2; ++j) {
              const int r = eq(bar[static_cast<std::size_t>(a)], i), s = eq(bar[static_cast<std::size_t>(bb)], j);
              if (r < 1 || s < 1) continue;
              K[static_cast<std::size_t>((r - 1) * neq + (s - 1))] += (a == bb ? 1 : -1) * k * c[i] * c[j];
            }
    }
    std::string NC(4, ' '), FN(4, ' ');
    core::NOMBRE("NC", nn, NC);
    core::NOMBRE("FN", nn, FN);
    const std::vector<std::int32_t> nc = ints(NC);
    const std::vector<double> fn = doubles(FN);
    for (std::size_t l = 0; l < nc.size(); ++l)
      for (int d = 0; d < 2; ++d)
        if (eq(nc[l], d) > 0) f[static_cast<std::size_t>(eq(nc[l], d) - 1)] += fn[6 * l + static_cast<std::size_t>(d)];
    return driver_test::dense_solve(K, f);
  }
};

TEST_F(WarrenTruss, InCoreAndOutOfCoreGiveTheDenseSolution) {
  build();
  analyse();
  const int neq = core::TAMMODELO.NumEcuaciones, B = analysis::SISTEMA.NBANDA;
  ASSERT_EQ(neq, 2 * static_cast<int>(xyz.size()) - 3);
  EXPECT_EQ(analysis::SISTEMA.NBLOQS, 1);
  const std::vector<double> r1 = reference(1), r2 = reference(2);
  expect_near(doubles("DE01"), r1);
  expect_near(doubles("DE02"), r2);

  // Blocks of k equations from a capped memory: 40 % of AV for 3 and 8
  // blocks; for 2 the pool words leave room for the displacements' share.
  // The block buffers kept from one analysis to the next are of the last
  // plan: fewer and larger blocks after more and smaller ones, then in core.
  struct Case {
    int blocks, neqb;
    analysis::LimiteMemoria cap;
  };
  const int half = (neq + 1) / 2, third = (neq + 2) / 3, eighth = (neq + 7) / 8;
  const auto bytes_for = [&](int neqb) { return static_cast<std::int64_t>((neqb + 0.5) * 8 * B / 0.4); };
  const Case two{2, half, {0, half + (B - 1) + 2 * neq + 2 * neq * 2}};
  for (const Case& c : {two, Case{3, third, {bytes_for(third), 0}}, Case{8, eighth, {bytes_for(eighth), 0}}, two,
                        Case{1, neq, {}}}) {
    SCOPED_TRACE(c.blocks);
    analysis::LIMITE_MEMORIA = c.cap;
    analyse();
    EXPECT_EQ(analysis::SISTEMA.NEQB, c.neqb);
    EXPECT_EQ(analysis::SISTEMA.NBLOQS, c.blocks);
    expect_near(doubles("DE01"), r1);
    expect_near(doubles("DE02"), r2);
    // "Analizar" keeps no block buffer; out of core the factor on RITB
    // still serves a sensitivity solve, each block read into a buffer of its own.
    EXPECT_TRUE(analysis::BLOQUES.rga.empty());
    std::vector<std::vector<double>> out;
    ASSERT_EQ(sensitivity(out), c.blocks == 1 ? 1 : 0);
    if (c.blocks > 1) {
      ASSERT_EQ(out.size(), 1u);
      EXPECT_EQ(out[0], doubles("DE01"));
    }
  }
}

TEST_F(WarrenTruss, EndingTheProcessAtAnyPumpLeavesNoResults) {
  // Over 5000 bars and equations: every long step serves the messages, in
  // core and in three blocks.
  kPanels = 1300;
  build();
  for (int blocks : {1, 3}) {
    SCOPED_TRACE(blocks);
    analysis::LIMITE_MEMORIA = {};
    if (blocks == 3) {
      const int neqb = (core::TAMMODELO.NumEcuaciones + 2) / 3, B = analysis::SISTEMA.NBANDA;
      analysis::LIMITE_MEMORIA.MaxBytes = static_cast<std::int64_t>((neqb + 0.5) * 8 * B / 0.4);
    }
    pumps_ = 0;
    on_pump_ = nullptr;
    analyse();
    EXPECT_EQ(analysis::SISTEMA.NBLOQS, blocks);
    const int pumps = pumps_;
    // The two load cases are solved in one pass, which serves the messages
    // once at each of its progress points.
    ASSERT_GE(pumps, 8);
    for (int k = 1; k <= pumps; ++k) {
      SCOPED_TRACE(k);
      pumps_ = 0;
      on_pump_ = [k](int n) {
        if (n == k) core::STATUS = 10;
      };
      analysis::ESTADO_RESULTADOS.HayDesplazamientos = 1;  // results of the run before
      analysis::OrdenAnalisis("ANALISIS");
      analysis::ULVOAN(1);
      EXPECT_NE(core::STATUS, 0);
      EXPECT_EQ(analysis::ESTADO_RESULTADOS.HayDesplazamientos, 0);
      EXPECT_EQ(analysis::ESTADO_RESULTADOS.NuevosResultados, 0);
      EXPECT_EQ(pumps_, k);  // nothing ran on after the user ended it
      core::STATUS = 0;
    }
  }
}

}  // namespace
