// The element force service on the program's copy ESF of a frame and a
// truss solved by the engine: the table of orders and aliases, the orders
// that write nothing, the refused components of a pinned bar, the range
// checks, a compaction between two calls and a combined state.
#include "results/force_info.hpp"

#include <array>
#include <vector>

#include "results/info_fixture.hpp"

namespace {

using info_test::S;
using namespace core::literals;

// The values an order of the service gives (results beyond them stay -77).
struct Answer {
  int rc = 0;
  std::vector<double> values;
};
Answer ask(std::string_view order, int element, int state, int width = 12) {
  std::array<double, 14> r;
  r.fill(-77.0);
  int count = -5;
  Answer a;
  a.rc = results::inf_esfs(element, state, order, count, r);
  int n = 0;
  while (n < 14 && r[static_cast<std::size_t>(n)] != -77.0) ++n;
  a.values.assign(r.begin(), r.begin() + std::min(n, width));
  return a;
}

// A cantilever of two rigid-jointed bars along X, fixed at node 1, with a
// tip load (case 1) and a tip moment (case 2).
class FrameForces : public info_test::InfoTest {
 protected:
  void SetUp() override {
    InfoTest::SetUp();
    nodes({{1, {0, 0, 0}}, {2, {1, 0, 0}}, {3, {2, 0, 0}}});
    restraints({{1, {1, 1, 1, 1, 1, 1}}});
    groups({group(2, 2, {{1, 2}, {2, 3}})});
    section(1000, 400, 0.3, 0.5, 0.02, 0.03, 0.05);
    load_cases(2);
    point_loads(1, {{3, {10, 3, 2, 1, 0, 0}}});
    point_loads(2, {{3, {0, 0, 0, 0, 0, 4}}});
    combinations({{2.0, -1.0}});
    analyse();
  }
  // Component k of element e in state s as the engine left it (ESnn).
  double es(int k, int e, int s) {
    const std::vector<double> v = doubles(info_test::kUlvo, name("ES", s));
    return v[static_cast<std::size_t>((k - 1) + 24 * (e - 1))];
  }
  std::vector<double> es_range(int first, int last, int e, int s) {
    std::vector<double> out;
    for (int k = first; k <= last; ++k) out.push_back(es(k, e, s));
    return out;
  }
};

TEST_F(FrameForces, TableOfOrdersAndAliases) {
  // The tip bar: the tip load acts on its end j, its end i carries the
  // load back with the moments of its arm.
  EXPECT_NEAR(es(7, 2, 1), 10.0, 1e-9);
  EXPECT_NEAR(es(1, 2, 1), -10.0, 1e-9);
  struct Case {
    std::string_view order, alias;
    int first, last;  // components of ESnn
  };
  const Case cases[] = {
      {"FX1", "Ni", 1, 1},    {"FY1", "Vyi", 2, 2},   {"FZ1", "Vzi", 3, 3},    {"MX1", "Ti", 4, 4},
      {"MY1", "Myi", 5, 5},   {"MZ1", "Mzi", 6, 6},   {"FX2", "Nj", 7, 7},     {"FY2", "Vyj", 8, 8},
      {"FZ2", "Vzj", 9, 9},   {"MX2", "Tj", 10, 10},  {"MY2", "Myj", 11, 11},  {"MZ2", "Mzj", 12, 12},
      {"ESF1", "EsfI", 1, 6}, {"ESF2", "EsfJ", 7, 12}, {"ESFE", "ESFE", 1, 12},
  };
  for (int e = 1; e <= 2; ++e)
    for (int s = 1; s <= 3; ++s)
      for (const Case& c : cases) {
        const Answer a = ask(c.order, e, s), b = ask(c.alias, e, s);
        EXPECT_EQ(a.rc, 0) << c.order;
        EXPECT_EQ(a.values, es_range(c.first, c.last, e, s)) << c.order << " e" << e << " s" << s;
        EXPECT_EQ(b.values, a.values) << c.alias;
      }
  EXPECT_EQ(ask("DEDN", 1, 1).values, std::vector<double>{0.0});
  EXPECT_EQ(ask("TVMG", 1, 1).values, es_range(2, 5, 1, 1));
  // The lower-case word is not the alias.
  EXPECT_EQ(ask("ni", 1, 1).rc, 1);
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(prefix(), "Vortane ");
}

TEST_F(FrameForces, CombinedStateAndCompaction) {
  int held = 0;
  std::array<double, 12> r{};
  ASSERT_EQ(results::inf_esfs(0, 0, "NHC", held, r), 0);
  EXPECT_EQ(held, 3);
  EXPECT_NEAR(ask("MZ1", 1, 3).values.at(0), 2 * es(6, 1, 1) - es(6, 1, 2), 1e-9);
  compact();
  EXPECT_NEAR(ask("MZ2", 2, 3).values.at(0), 2 * es(12, 2, 1) - es(12, 2, 2), 1e-9);
  EXPECT_NEAR(ask("FX1", 2, 1).values.at(0), -10.0, 1e-9);
  EXPECT_EQ(count(err(), "  * ATENCION * Movimiento de memoria en inf_esfs"), 1);
}

// The two-bar truss of the displacement tests: bar 1 carries N = -5, bar 2
// N = -35; the stored force is -N.
class TrussForces : public info_test::InfoTest {
 protected:
  void SetUp() override {
    InfoTest::SetUp();
    two_bar_truss(1);
  }
};

TEST_F(TrussForces, TableOfOrders) {
  struct Case {
    std::string_view order;
    int element;
    std::vector<double> values;
  };
  // Energy density N^2 / (2 A^2 E): 10 and 490.
  const Case cases[] = {
      {"FX1", 1, {5}},   {"Ni", 2, {35}},       {"FX2", 1, {-5}},     {"Nj", 2, {-35}},     {"ESF1", 1, {5}},
      {"EsfI", 2, {35}}, {"ESF2", 1, {-5}},     {"ESFE", 1, {5, -5}}, {"ESFE", 2, {35, -35}}, {"DEDN", 1, {10}},
      {"DEDN", 2, {490}}, {"MZ1", 1, {}},       {"Mzj", 2, {}},
  };
  for (const Case& c : cases) {
    const Answer a = ask(c.order, c.element, 1);
    EXPECT_EQ(a.rc, 0) << c.order;
    ASSERT_EQ(a.values.size(), c.values.size()) << c.order;
    for (std::size_t k = 0; k < c.values.size(); ++k) EXPECT_NEAR(a.values[k], c.values[k], 1e-9) << c.order;
  }
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(TrussForces, Refusals) {
  const std::string fallo = S(" En información de esfuerzos. Orden: FX1"_l1);
  struct Case {
    std::string_view order;
    int element, state;
    std::vector<std::string> notice;  // the last lines of the warnings file
  };
  const Case cases[] = {
      {"FX1", 0, 1, {fallo, S(" Elemento:   0 no válido"_l1), S(" Número máximo:   2"_l1)}},
      {"FX1", 3, 1, {fallo, S(" Elemento:   3 no válido"_l1), S(" Número máximo:   2"_l1)}},
      {"FX1", 1, 0, {fallo, S(" Estado de carga:   0 no válido"_l1), S(" Número de Estados de carga:   1"_l1)}},
      {"FX1", 1, 2, {fallo, S(" Estado de carga:   2 no válido"_l1), S(" Número de Estados de carga:   1"_l1)}},
      {"fx1", 1, 1, {S("    Orden: fx1  no válida"_l1), " En eInfEsfs"}},
      // A pinned bar stores no shear, torsion or bending force.
      {"FY1", 1, 1, {S("    Orden: FY1  no válida"_l1), "    Elemento:     1 (BNAE), componente:  2 de  1", " En eInfEsfs"}},
      {"MY2", 2, 1, {S("    Orden: MY2  no válida"_l1), "    Elemento:     2 (BNAE), componente:  6 de  1", " En eInfEsfs"}},
  };
  for (const Case& c : cases) {
    const Answer a = ask(c.order, c.element, c.state);
    EXPECT_EQ(a.rc, 1) << c.order << c.element << c.state;
    EXPECT_TRUE(a.values.empty());
    const std::vector<std::string> w = avs();
    ASSERT_GE(w.size(), c.notice.size());
    for (std::size_t i = 0; i < c.notice.size(); ++i) EXPECT_EQ(w[w.size() - c.notice.size() + i], c.notice[i]);
  }
  // The service leaves STATUS to its caller, and the prefix as it found it.
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(prefix(), "Vortane ");
  // "NHC" needs no element or state.
  int held = 0;
  std::array<double, 1> r{};
  EXPECT_EQ(results::inf_esfs(-3, 99, "NHC ", held, r), 0);
  EXPECT_EQ(held, 1);
  // Without ESF nothing can be answered.
  erase(info_test::kComun, "ESF");
  EXPECT_EQ(ask("A_IM", 0, 0).rc, 1);
  EXPECT_EQ(ask("FX1", 1, 1).rc, 1);
  EXPECT_EQ(prefix(), "Vortane ");
}

}  // namespace
