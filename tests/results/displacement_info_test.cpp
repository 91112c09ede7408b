// The displacement service and the common frame of the result services: a
// truss with gaps in its node numbers solved by the engine, a combined
// state, a pool compaction between two calls, the memory orders, a full
// position registry, a model without equations, and the refusals.
#include "results/displacement_info.hpp"

#include <array>
#include <vector>

#include "model/info_services.hpp"
#include "results/info_fixture.hpp"

namespace {

using info_test::S;
using namespace core::literals;

// Two bars of length 5 from the supports, nodes 1 (-3,-4) and 2 (3,-4), to
// the apex, node 5 (0,0); numbers 3 and 4 are not in use.  EA/L = 25: the
// apex is 18 stiff along X and 32 along Y.  Case 1 moves it by (1, -1),
// case 2 by (2, 2); state 3 combines 1 x case 1 + 0.5 x case 2.
class Displacements : public info_test::InfoTest {
 protected:
  void SetUp() override {
    InfoTest::SetUp();
    two_bar_truss(2);
  }

  // One value of a component order.
  double ask(std::string_view order, int node, int state) {
    int flag = -1;
    std::array<double, 1> r{-77.0};
    EXPECT_EQ(results::inf_desp(node, state, order, flag, r), 0) << order << " " << node << " " << state;
    EXPECT_EQ(flag, 0);
    return r[0];
  }
};

TEST_F(Displacements, TableOfOrders) {
  struct Case {
    std::string_view order;
    int node, state;
    double value;
  };
  const Case cases[] = {
      {"DX", 5, 1, 1.0},   {"DY  ", 5, 1, -1.0}, {"DZ", 5, 1, 0.0},  {"GX", 5, 1, 0.0}, {"GY", 5, 1, 0.0},
      {"GZ", 5, 1, 0.0},   {"DX", 1, 1, 0.0},    {"DY", 2, 2, 0.0},  {"DX", 5, 2, 2.0}, {"DY", 5, 2, 2.0},
      {"DX", 5, 3, 2.0},   {"DY", 5, 3, 0.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(ask(c.order, c.node, c.state), c.value, 1e-12) << c.order << c.state;

  // "DESN" fills exactly GDLNUDO values.
  std::array<double, 8> r;
  r.fill(-77.0);
  int flag = -1;
  ASSERT_EQ(results::inf_desp(5, 2, "DESN", flag, r), 0);
  const std::array<double, 8> want{2, 2, 0, 0, 0, 0, -77, -77};
  for (std::size_t k = 0; k < r.size(); ++k) EXPECT_NEAR(r[k], want[k], 1e-12) << k;
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(prefix(), "Vortane ");
}

TEST_F(Displacements, CompactionBetweenTwoCallsIsFollowed) {
  EXPECT_NEAR(ask("DX", 5, 1), 1.0, 1e-12);
  compact();
  EXPECT_NEAR(ask("DX", 5, 1), 1.0, 1e-12);
  EXPECT_NEAR(ask("DY", 5, 3), 0.0, 1e-12);
  const std::vector<std::string> w = avs();
  EXPECT_EQ(count(w, " Movimiento de memoria. Orden: DX"), 1);
  EXPECT_EQ(count(w, S(" Se recuperan los nuevos índices"_l1)), 1);
}

TEST_F(Displacements, MemoryOrders) {
  int& word = model::palabra_registro(model::RegMem::Desplazamientos);
  int flag = 0;
  std::array<double, 6> r{};
  // A first call without "A_IM" rebuilds by itself and registers.
  ASSERT_EQ(results::inf_desp(5, 1, "DX", flag, r), 0);
  const int registered = word;
  EXPECT_NE(registered, 0);
  // "C_IM" twice: the first releases; the second finds no registration,
  // rebuilds and registers again.
  EXPECT_EQ(results::inf_desp(0, 0, "C_IM", flag, r), 0);
  EXPECT_EQ(word, 0);
  int moved = 0;
  core::PUNTMD("TEST", "IMMD", registered, moved);
  EXPECT_EQ(moved, 1) << "the registry no longer holds it";
  EXPECT_EQ(results::inf_desp(0, 0, "C_IM", flag, r), 0);
  EXPECT_NE(word, 0);
  EXPECT_EQ(results::inf_desp(0, 0, "A_IM", flag, r), 0);
  EXPECT_NE(word, 0);
  EXPECT_NEAR(ask("DY", 5, 2), 2.0, 1e-12);
  EXPECT_EQ(core::STATUS, 0);
}

// The registry has ten entries for twelve services: a service left without
// one still answers every call, and rebuilds silently.
TEST_F(Displacements, FullRegistryFailsNothing) {
  fill_registry();
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(ask("DX", 5, 1), 1.0, 1e-12);
  EXPECT_EQ(model::palabra_registro(model::RegMem::Desplazamientos), 0);
  compact();
  EXPECT_NEAR(ask("DY", 5, 1), -1.0, 1e-12);
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(count(avs(), " Movimiento de memoria. Orden: DX"), 0);
}

TEST_F(Displacements, Refusals) {
  struct Case {
    std::string_view order;
    int node, state;
    std::vector<std::string> notice;  // the lines before the failure text
  };
  const std::string title = S(" **ERROR** en información de desplazamientos"_l1);
  const Case cases[] = {
      {"DX", 6, 1, {title, S("   Nudo:     6 > número del nudo más alto definido:     5"_l1)}},
      {"DX", 3, 1, {title, S("   Nudo:     3 no válido"_l1)}},
      {"DX", 0, 1, {title, S("   Nudo:     0 no válido"_l1)}},
      {"DX", -4, 1, {title, S("   Nudo:    -4 no válido"_l1)}},
      {"dx", 5, 1, {S(" En información de desplazamientos"_l1), S(" Orden:dx   no válida"_l1)}},
      {"DXX", 5, 1, {S(" En información de desplazamientos"_l1), S(" Orden:DXX  no válida"_l1)}},
      {"DX", 5, 0, {S(" Estado de carga:    0 no válido"_l1)}},
      {"DX", 5, 4, {S(" Estado de carga:    4 no válido"_l1)}},
  };
  for (const Case& c : cases) {
    core::STATUS = 0;
    std::array<double, 6> r;
    r.fill(-77.0);
    int flag = -1;
    EXPECT_EQ(results::inf_desp(c.node, c.state, c.order, flag, r), 1) << c.order << c.node << c.state;
    EXPECT_EQ(core::STATUS, 1);
    EXPECT_EQ(r[0], -77.0);
    const std::vector<std::string> w = avs();
    ASSERT_GE(w.size(), c.notice.size() + 1);
    for (std::size_t i = 0; i < c.notice.size(); ++i) EXPECT_EQ(w[w.size() - 1 - c.notice.size() + i], c.notice[i]);
    EXPECT_EQ(w.back(), S(" En información de desplazamientos. Orden: "_l1) + S(core::trimmed(model::orden4(c.order))));
    EXPECT_EQ(prefix(), "Vortane ");
  }
  // A results array too short for "DESN".
  core::STATUS = 0;
  std::array<double, 3> short_r{};
  int flag = 0;
  EXPECT_EQ(results::inf_desp(5, 1, "DESN", flag, short_r), 1);
  EXPECT_EQ(core::STATUS, 1);
}

TEST_F(Displacements, MissingArrays) {
  int flag = 0;
  std::array<double, 6> r{};
  erase(info_test::kUlvo, "DE02");
  EXPECT_EQ(results::inf_desp(5, 1, "A_IM", flag, r), 1);
  EXPECT_EQ(count(avs(), S(" Falta información de desplazamientos (DE02)"_l1)), 1);
  erase(info_test::kUlvo, "NECU");
  core::STATUS = 0;
  EXPECT_EQ(results::inf_desp(5, 1, "DX", flag, r), 1);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(count(avs(), S(" Falta información de números de ecuaciones (NECU)"_l1)), 1);
  EXPECT_EQ(prefix(), "Vortane ");
}

// Every degree of freedom restrained: no equations and no displacement
// arrays; known nodes and orders answer 0, the others are still refused.
using NoEquations = info_test::InfoTest;

TEST_F(NoEquations, AnswerZeroAndStillCheck) {
  nodes({{1, {0, 0, 0}}, {3, {1, 0, 0}}});
  restraints({{1, {1, 1, 1, 1, 1, 1}}, {3, {1, 1, 1, 1, 1, 1}}});
  groups({group(1, 2, {{1, 3}})});
  section(1e4, 4e3, 0.3, 0.01);
  load_cases(1);
  analyse();
  ASSERT_EQ(core::TAMMODELO.NumEcuaciones, 0);
  int flag = -1;
  std::array<double, 6> r;
  r.fill(-77.0);
  EXPECT_EQ(results::inf_desp(3, 1, "DESN", flag, r), 0);
  for (double v : r) EXPECT_EQ(v, 0.0);
  EXPECT_EQ(results::inf_desp(1, 1, "GZ", flag, r), 0);
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(results::inf_desp(2, 1, "DX", flag, r), 1);
  EXPECT_EQ(results::inf_desp(1, 1, "DW", flag, r), 1);
}

}  // namespace
