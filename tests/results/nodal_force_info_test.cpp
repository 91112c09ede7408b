// The nodal force and reaction service on the truss of the displacement
// tests solved by the engine (node numbers with gaps, a combined state), a
// compaction between two calls, the refusals, and the critical load factor.
#include "results/nodal_force_info.hpp"

#include <array>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "model/info_services.hpp"
#include "results/info_fixture.hpp"

namespace {

using info_test::S;
using namespace core::literals;

// Apex 5 loaded by (18, -32) in case 1 and (36, 64) in case 2; bar 1 (from
// support 1) carries N = -5, bar 2 (from support 2) N = -35 in case 1.
class NodalForces : public info_test::InfoTest {
 protected:
  void SetUp() override {
    InfoTest::SetUp();
    two_bar_truss(2);
  }
  struct Answer {
    int rc = 0;
    std::array<std::int32_t, 7> flags{};
    std::array<double, 7> values{};
  };
  Answer ask(std::string_view order, int node, int state) {
    Answer a;
    a.flags.fill(-9);
    a.values.fill(-77.0);
    a.rc = results::inf_funu(node, state, order, a.flags, a.values);
    return a;
  }
};

TEST_F(NodalForces, TableOfOrders) {
  // The supports push the compressed bars back towards the apex: by
  // -N u = 5 (0.6, 0.8) at support 1 and 35 (-0.6, 0.8) at support 2; in
  // case 2 bar 1 is in tension, N = 70.
  struct Case {
    std::string_view order;
    int node, state;
    std::vector<double> values;
    std::vector<std::int32_t> flags;  // "REAC" only
  };
  const Case cases[] = {
      {"FUNU", 5, 1, {18, -32, 0, 0, 0, 0}, {}},
      {"REAC", 5, 1, {0, 0, 0, 0, 0, 0}, {0, 0, 1, 1, 1, 1}},
      {"FUNU", 1, 1, {3, 4, 0, 0, 0, 0}, {}},
      {"REAC", 1, 1, {3, 4, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1}},
      {"REAC", 2, 1, {-21, 28, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1}},
      {"FX", 5, 1, {18}, {}},
      {"FY", 5, 2, {64}, {}},
      {"FZ", 2, 1, {0}, {}},
      {"MZ", 5, 1, {0}, {}},
      {"FX", 5, 3, {36}, {}},
      {"FY", 1, 3, {4 - 0.5 * 70 * 0.8}, {}},
  };
  for (const Case& c : cases) {
    const Answer a = ask(c.order, c.node, c.state);
    EXPECT_EQ(a.rc, 0) << c.order << c.node << c.state;
    for (std::size_t k = 0; k < c.values.size(); ++k)
      EXPECT_NEAR(a.values[k], c.values[k], 1e-9) << c.order << " node " << c.node << " k " << k;
    EXPECT_EQ(a.values[c.values.size()], -77.0) << "nothing beyond";
    for (std::size_t k = 0; k < c.flags.size(); ++k) EXPECT_EQ(a.flags[k], c.flags[k]) << c.order << k;
    if (c.flags.empty()) {
      EXPECT_EQ(a.flags[0], -9);
    }
  }
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(prefix(), "Vortane ");
}

TEST_F(NodalForces, CompactionBetweenTwoCalls) {
  EXPECT_NEAR(ask("FX", 5, 1).values[0], 18.0, 1e-9);
  compact();
  EXPECT_NEAR(ask("FY", 5, 2).values[0], 64.0, 1e-9);
  const std::vector<std::string> w = avs();
  EXPECT_EQ(count(w, S(" En información de fuerzas en nudos. Orden: FY"_l1)), 1);
  EXPECT_EQ(count(w, " Movimiento de memoria. Orden: FY"), 1);
  EXPECT_EQ(count(w, S(" Se recuperan los nuevos índices"_l1)), 1);
}

TEST_F(NodalForces, Refusals) {
  const std::string title = S(" En información de fuerzas en nudos"_l1);
  struct Case {
    std::string_view order;
    int node, state;
    std::vector<std::string> notice;
  };
  const Case cases[] = {
      {"FUNU", 6, 1, {title, S("   Nudo:     6 > número del nudo más alto definido:     5"_l1)}},
      {"FUNU", 4, 1, {title, S("   Nudo:     4 no válido"_l1)}},
      {"REAC", 0, 1, {title, S("   Nudo:     0 no válido"_l1)}},
      {"funu", 5, 1, {title, S(" Orden:funu no válida"_l1)}},
      {"FUNU", 5, 0, {S(" Estado de carga:   0 no válido"_l1), S(" Número de Estados de carga:   3"_l1)}},
      {"FUNU", 5, 4, {S(" Estado de carga:   4 no válido"_l1), S(" Número de Estados de carga:   3"_l1)}},
  };
  for (const Case& c : cases) {
    core::STATUS = 0;
    const Answer a = ask(c.order, c.node, c.state);
    EXPECT_EQ(a.rc, 1) << c.order << c.node << c.state;
    EXPECT_EQ(core::STATUS, 1);
    EXPECT_EQ(a.values[0], -77.0);
    const std::vector<std::string> w = avs();
    ASSERT_GE(w.size(), c.notice.size() + 1);
    for (std::size_t i = 0; i < c.notice.size(); ++i) EXPECT_EQ(w[w.size() - 1 - c.notice.size() + i], c.notice[i]);
    EXPECT_EQ(w.back(), S(" En información de fuerzas en nudos. Orden: "_l1) + S(core::trimmed(model::orden4(c.order))));
    EXPECT_EQ(prefix(), "Vortane ");
  }
  // A flags array too short for "REAC", and a missing state array.
  core::STATUS = 0;
  std::array<std::int32_t, 2> flags{};
  std::array<double, 6> values{};
  EXPECT_EQ(results::inf_funu(5, 1, "REAC", flags, values), 1);
  erase(info_test::kUlvo, "FU03");
  EXPECT_EQ(results::inf_funu(5, 1, "A_IM", flags, values), 1);
  EXPECT_EQ(count(avs(), " Falta inf. fuerzas en nudos: FU03"), 1);
  EXPECT_EQ(prefix(), "Vortane ");
}

// Asked in a loop for a state other than 1, the notice comes once for each
// factor a computation leaves; the factor always.
TEST_F(NodalForces, CriticalLoadFactor) {
  const std::string notice = S(" Estado carga > 1. Sólo un fccrit"_l1);
  analysis::ESTADO_ANALISIS.FactorCritico = 3.25;
  double f = 0;
  results::inf_fccrit(1, f);
  EXPECT_EQ(f, 3.25);
  EXPECT_EQ(count(avs(), notice), 0);
  const int counted = core::ESTADO.CONTADOR_AVISOS;
  for (int i = 0; i < 2000; ++i) {
    f = 0;
    results::inf_fccrit(2, f);
    EXPECT_EQ(f, 3.25);
  }
  EXPECT_EQ(count(avs(), notice), 1);
  EXPECT_EQ(core::ESTADO.CONTADOR_AVISOS, counted + 1);
  analysis::ESTADO_ANALISIS.FactorCritico = 2.5;
  results::inf_fccrit(3, f);
  results::inf_fccrit(2, f);
  EXPECT_EQ(f, 2.5);
  EXPECT_EQ(count(avs(), notice), 2);
}

}  // namespace
