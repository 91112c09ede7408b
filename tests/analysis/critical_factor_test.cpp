// The critical load factor by bisection ("INC1", "INC2"): Euler loads of
// columns, the shape of the accumulated forces, a singular first step, the
// closing notice, and the model given back.
#include "analysis/critical_factor.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/driver.hpp"
#include "analysis/nonlinear.hpp"
#include "core/pool.hpp"
#include "driver_fixture.hpp"

namespace {

using namespace core::literals;
using driver_test::EngineTest;

std::string S(std::string_view v) { return std::string(v); }

class Bisection : public EngineTest {
 protected:
  static constexpr double kE = 1000.0, kIy = 1.0, kP = 1000.0;

  void SetUp() override {
    EngineTest::SetUp();
    core::HOOKS.RefrescarModelo = [this] {
      int nf = 0, nc = 0, np = 0, len = 0;
      std::string type;
      under_ulvo([&] { core::TAMANO("ESF_A", nf, nc, np, type, len); });
      shapes_.push_back({nf, nc, np});
      lambdas_.push_back(analysis::ESTADO_NL.Lambda);
    };
    input::ParamsAnalisis.TIPAN = "NOLI";
  }

  // A column of n rigid-jointed bars along X, L = 1, EIy = 1000 (the weak
  // plane), EIz = 2000, EA = 1e8, compressed by 1000 at its top: pinned at
  // both ends, or fixed at the bottom and free at the top.
  void column(bool pinned, int n = 2) {
    std::vector<std::array<double, 3>> xyz;
    std::vector<std::vector<int>> bars;
    for (int i = 0; i <= n; ++i) xyz.push_back({double(i) / n, 0, 0});
    for (int i = 1; i <= n; ++i) bars.push_back({i, i + 1});
    nodes(xyz);
    if (pinned)
      restraints({{1, {1, 1, 1, 1, 0, 0}}, {n + 1, {0, 1, 1, 1, 0, 0}}});
    else
      restraints({{1, {1, 1, 1, 1, 1, 1}}});
    const std::vector<Group> g{{2, 2, bars}};
    groups(g);
    lengths(g);
    section(kE, 400.0, 1.0e5, 1.0, kIy, 2.0 * kIy);
    load_cases(1);
    point_loads(1, {{n + 1, {-kP, 0, 0, 0, 0, 0}}});
  }
  static double euler(bool pinned) {
    return std::numbers::pi * std::numbers::pi * kE * kIy / (pinned ? 1.0 : 4.0) / kP;
  }

  void run(std::string_view method, int ninc, double facm, std::string_view gfa = "FEST") {
    input::RegistroAnalisis& p = input::ParamsAnalisis;
    p.METAN = std::string(method);
    p.NINC = ninc;
    p.FACM = facm;
    p.GFA = core::padded(gfa, 4);
    analysis::OrdenAnalisis("ANALISIS");
    analysis::ULVOAN(1);
  }

  std::vector<std::array<int, 3>> shapes_;
  std::vector<double> lambdas_;
};

TEST_F(Bisection, CriticalLoadOfColumnsIsEuler) {
  struct Case {
    const char* method;
    bool pinned;
    int ninc;
    double facm_over_critical;
  };
  // The last two have the critical load inside the first increment, and the
  // second reaches FACM: after the first failure the accumulated forces must
  // still soften the bars, and FACM is not reached.
  for (const Case& c : {Case{"INC1", true, 10, 2.0}, Case{"INC1", false, 7, 2.0}, Case{"INC2", true, 7, 2.0},
                        Case{"INC2", false, 5, 2.0}, Case{"INC1", true, 2, 3.0}, Case{"INC1", false, 2, 3.0}}) {
    SCOPED_TRACE(std::string(c.method) + (c.pinned ? " pinned " : " cantilever ") + std::to_string(c.ninc));
    TearDown();
    SetUp();
    column(c.pinned);
    const std::vector<double> coor = doubles("COOR"), vc = [&] {
      input::ParamsAnalisis.TIPAN = "LINE";
      analysis::OrdenAnalisis("ANALISIS");
      analysis::ULVOAN(1);
      input::ParamsAnalisis.TIPAN = "NOLI";
      return doubles("VC01");
    }();
    const double cr = euler(c.pinned);
    run(c.method, c.ninc, c.facm_over_critical * cr);
    ASSERT_EQ(core::STATUS, 0);
    const double got = analysis::ESTADO_ANALISIS.FactorCritico;
    EXPECT_NEAR(got, cr, 0.01 * cr);
    EXPECT_LT(got, c.facm_over_critical * cr);
    // The accumulated forces keep the shape of the element forces (12 x 2 x NE).
    ASSERT_FALSE(shapes_.empty());
    for (const auto& sh : shapes_) EXPECT_EQ(sh, (std::array<int, 3>{12, 2, 2}));
    // The case keeps the accumulated forces: the bars carry about λ·P.
    const std::vector<double> es = doubles("ES01");
    ASSERT_EQ(es.size(), 48u);
    EXPECT_NEAR(std::abs(es[0]), got * kP, 0.01 * got * kP);
    // Given back: the initial geometry and the case's load vector; no working array is left.
    EXPECT_EQ(doubles("COOR"), coor);
    EXPECT_EQ(doubles("VC01"), vc);
    for (const char* a : {"CARGA_T", "VC_A", "VC_AV", "COOR_0", "COOR_AV", "ESF_AV", "DESP_AV", "ESF_A", "DESP_A"})
      EXPECT_FALSE(exists(a)) << a;
    EXPECT_EQ(input::ParamsAnalisis.TIPAN, "NOLI");
  }
}

// Columns that bend from the first increment on: a small lateral load at
// the middle (or at the top of the cantilever), or a crooked axis.  Both
// methods must still find the Euler load, and every bar must end carrying
// the compression λ·P: recovering an increment with other matrices than it
// was solved with put the middle of a bending column in tension and kept
// its stiffness positive past the Euler load.
TEST_F(Bisection, BendingColumnsBuckleAtTheEulerLoad) {
  struct Case {
    const char* method;
    bool pinned;
    int ninc;
    double lateral, crook;  // the lateral load (Z), and the crook at mid-height
  };
  constexpr int n = 4;
  for (const Case& c : {Case{"INC2", true, 10, 1.0, 0}, Case{"INC2", true, 40, 1.0, 0},
                        Case{"INC2", false, 10, 0.5, 0}, Case{"INC2", true, 10, 0, 0.002},
                        Case{"INC1", true, 10, 1.0, 0}, Case{"INC1", false, 20, 0.5, 0}}) {
    SCOPED_TRACE(std::string(c.method) + (c.pinned ? " pinned " : " cantilever ") + std::to_string(c.ninc) +
                 (c.crook > 0 ? " crooked" : " lateral load"));
    TearDown();
    SetUp();
    column(c.pinned, n);
    if (c.crook > 0) {
      std::vector<std::array<double, 3>> xyz;
      for (int i = 0; i <= n; ++i)
        xyz.push_back({double(i) / n, 0, c.crook * std::sin(std::numbers::pi * i / n)});
      nodes(xyz);
    }
    if (c.lateral > 0)
      point_loads(1, {{n + 1, {-kP, 0, 0, 0, 0, 0}}, {c.pinned ? n / 2 + 1 : n + 1, {0, 0, c.lateral, 0, 0, 0}}});
    const double cr = euler(c.pinned);
    run(c.method, c.ninc, 2.0 * cr);
    ASSERT_EQ(core::STATUS, 0);
    const double got = analysis::ESTADO_ANALISIS.FactorCritico;
    EXPECT_NEAR(got, cr, 0.01 * cr);
    const std::vector<double> es = doubles("ES01");
    ASSERT_EQ(es.size(), 24u * n);
    for (int e = 0; e < n; ++e) EXPECT_NEAR(es[24 * static_cast<std::size_t>(e)], got * kP, 0.01 * got * kP) << e + 1;
  }
}

TEST_F(Bisection, AStableStructureReachesTheFinalFactor) {
  column(true);
  run("INC1", 4, 0.5 * euler(true));
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(analysis::ESTADO_ANALISIS.FactorCritico, 0.5 * euler(true));
  EXPECT_EQ(analysis::ESTADO_NL.Incrementos, 4);
  ASSERT_EQ(lambdas_.size(), 4u);  // no halving
  const std::vector<std::string> w = avs();
  ASSERT_FALSE(w.empty());
  EXPECT_EQ(w.back(), " " + analysis::TextoFactorCritico(4, 4, 0.5 * euler(true), 0.5 * euler(true)).substr(0, 63));
  EXPECT_NE(w.back().find(S("crítico >="_l1)), std::string::npos);
}

TEST_F(Bisection, ASingularFirstStepGivesZero) {
  // Node 2 of a two-bar truss free along Z: the stiffness is singular at once.
  nodes({{-3, -4, 0}, {0, 0, 0}, {3, -4, 0}});
  restraints({{1, {1, 1, 1, 1, 1, 1}}, {3, {1, 1, 1, 1, 1, 1}}, {2, {0, 0, 0, 1, 1, 1}}});
  const std::vector<Group> g{{1, 2, {{1, 2}, {3, 2}}}};
  groups(g);
  lengths(g);
  section(1.25e4, 5e3, 0.01);
  load_cases(1);
  point_loads(1, {{2, {18, -32, 0, 0, 0, 0}}});
  const std::vector<double> coor = doubles("COOR");
  run("INC1", 2, 1.0, "MRG");
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(analysis::ESTADO_ANALISIS.FactorCritico, 0.0);
  EXPECT_EQ(analysis::ESTADO_NL.Incrementos, 0);
  EXPECT_TRUE(lambdas_.empty());
  EXPECT_EQ(doubles("COOR"), coor);
  for (double d : doubles("DE01")) EXPECT_EQ(d, 0.0);
  const std::vector<std::string> w = avs();
  ASSERT_FALSE(w.empty());
  EXPECT_NE(w.back().find(S("Iter:  21 , inc. carga:   0, factor de carga crítico =     .000"_l1)), std::string::npos);
}

TEST_F(Bisection, TheClosingNoticeFollowsTheSecondSwitch) {
  column(false);
  core::ESTADO.AvisosPivote = 0;
  run("INC1", 10, 2.0 * euler(false));
  ASSERT_EQ(core::STATUS, 0);
  for (const std::string& l : avs()) EXPECT_EQ(l.find("Iter:"), std::string::npos);
  EXPECT_EQ(core::ESTADO.AvisosPivote, 0);
}

TEST_F(Bisection, NoticeTextPlacesItsNumbers) {
  EXPECT_EQ(analysis::TextoFactorCritico(27, 4, 9.869604, 20.0),
            core::padded("Iter:  27 , inc. carga:   4, factor de carga crítico =    9.869"_l1, 65));
  EXPECT_EQ(analysis::TextoFactorCritico(4, 4, 20.0, 20.0),
            core::padded("Iter:   4 , inc. carga:   4, factor de carga crítico >=  20.000"_l1, 65));
}

}  // namespace

