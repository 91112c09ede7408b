// The stress service: the bar orders on TEN in both end layouts, the nodal
// orders on a plate solved by the engine (one element, every element with
// "VECT", one state after another, a combined state), a compaction between
// two calls, and the refusals.
#include "results/stress_info.hpp"

#include <array>
#include <vector>

#include "results/info_fixture.hpp"

namespace {

using info_test::S;
using namespace core::literals;

struct Answer {
  int rc = 0;
  std::vector<double> values;
};
Answer ask(std::string_view order, int element, int state, std::string_view text = "XXXX", std::size_t size = 16) {
  std::vector<double> r(size, -77.0);
  int flag = 0;
  Answer a;
  a.rc = results::inf_Tens(element, state, order, flag, r, text);
  std::size_t n = 0;
  while (n < r.size() && r[n] != -77.0) ++n;
  a.values.assign(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(n));
  return a;
}

// Two bars; TEN(e, k, s) = 1000 s + 10 k + e with C components an end.
class BarStresses : public info_test::InfoTest {
 protected:
  void build(int C) {
    nodes({{1, {0, 0, 0}}, {2, {1, 0, 0}}, {3, {2, 0, 0}}});
    groups({group(2, 2, {{1, 2}, {2, 3}})});
    core::TAMMODELO.NumEstadosSimples = 2;
    std::vector<double> ten;
    for (int s = 1; s <= 2; ++s)
      for (int k = 1; k <= 2 * C; ++k)
        for (int e = 1; e <= 2; ++e) ten.push_back(1000.0 * s + 10.0 * k + e);
    put_doubles(info_test::kComun, "TEN", 2, 2 * C, 2, ten);
  }
  static double T(int e, int k, int s) { return 1000.0 * s + 10.0 * k + e; }
};

TEST_F(BarStresses, StressLawLayout) {
  build(6);
  // An end: SxE Pa1E Pa2E TxyE TxzE TEVM.
  struct Case {
    std::string_view order, alias;
    std::vector<int> k;  // components of TEN
  };
  const Case cases[] = {
      {"TENE", "TenE", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {"TEN1", "TenI", {1, 2, 3, 4, 5, 6}},
      {"TEN2", "TenJ", {7, 8, 9, 10, 11, 12}},
      {"SX1", "SxI", {1}},
      {"PXY1", "PxyI", {2}},
      {"PXZ1", "PxzI", {3}},
      {"TVM1", "TVMI", {6}},
      {"SX2", "SxJ", {7}},
      {"PXY2", "PxyJ", {8}},
      {"PXZ2", "PxzJ", {9}},
      {"TVM2", "TVMJ", {12}},
      {"SXE", "SxE", {1, 7}},
      {"Pa1E", "Pa1E", {2, 8}},
      {"Pa2E", "Pa2E", {3, 9}},
      {"TxyE", "TxyE", {4, 10}},
      {"TxzE", "TxzE", {5, 11}},
      {"TEVM", "TEVM", {6, 12}},
  };
  for (int e = 1; e <= 2; ++e)
    for (int s = 1; s <= 2; ++s)
      for (const Case& c : cases) {
        std::vector<double> want;
        for (int k : c.k) want.push_back(T(e, k, s));
        const Answer a = ask(c.order, e, s), b = ask(c.alias, e, s);
        EXPECT_EQ(a.rc, 0) << c.order;
        EXPECT_EQ(a.values, want) << c.order << " e" << e << " s" << s;
        EXPECT_EQ(b.values, want) << c.alias;
      }
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(prefix(), "Vortane ");
}

TEST_F(BarStresses, FourComponentLayout) {
  build(4);
  // An end: SX PXZ PXY TVM, no shear stresses.
  EXPECT_EQ(ask("TENE", 2, 1).values.size(), 8u);
  EXPECT_EQ(ask("PXZ1", 1, 2).values, std::vector<double>{T(1, 2, 2)});
  EXPECT_EQ(ask("Pa2E", 1, 1).values, (std::vector<double>{T(1, 2, 1), T(1, 6, 1)}));
  EXPECT_EQ(ask("Pa1E", 2, 1).values, (std::vector<double>{T(2, 3, 1), T(2, 7, 1)}));
  EXPECT_EQ(ask("TEVM", 2, 2).values, (std::vector<double>{T(2, 4, 2), T(2, 8, 2)}));
  EXPECT_EQ(ask("TxzE", 2, 2).values, (std::vector<double>{0.0, 0.0}));
}

TEST_F(BarStresses, Refusals) {
  build(6);
  const auto refused = [&](std::string_view order, int e, int s, std::vector<std::string> notice) {
    core::STATUS = 0;
    const Answer a = ask(order, e, s);
    EXPECT_EQ(a.rc, 1) << order << e << s;
    EXPECT_TRUE(a.values.empty());
    EXPECT_EQ(core::STATUS, 1);
    notice.push_back(" En inf_Tens");
    const std::vector<std::string> w = avs();
    ASSERT_GE(w.size(), notice.size());
    for (std::size_t i = 0; i < notice.size(); ++i)
      EXPECT_EQ(w[w.size() - notice.size() + i].substr(0, notice[i].size()), notice[i]) << order;
    EXPECT_EQ(prefix(), "Vortane ");
  };
  refused("TEN1", 0, 1, {"     Num. elemento: ", "     Num. estado de carga: "});
  refused("TEN1", 3, 1, {"     Num. elemento: ", "     Num. estado de carga: "});
  refused("TEN1", 1, 3, {"     Num. elemento: ", "     Num. estado de carga: "});
  refused("ten1", 1, 1,
          {S(" ** ERROR ** en Información de tensiones"_l1), S("    Orden: ten1 no válida"_l1), " En eInf_Tens"});
  // A model without plane elements has no nodal stresses.
  refused("SIG1", 1, 1, {" En eInf_Tens"});
  // An element whose group is unknown.
  put_ints(info_test::kUlvo, "IGRU", 4, 1, 1, {7, 2, 0, 2});
  EXPECT_EQ(ask("A_IM", 0, 0).rc, 0);
  refused("TEN1", 1, 1, {" En eInf_Tens"});
}

// Two square plane-stress elements side by side, nodes 1 2 3 along y = 0 and
// 4 5 7 along y = 1 (6 not in use), the left edge fixed; case 1 pulls the
// right edge along X, case 2 pushes node 7 down, state 3 adds them.
class PlateStresses : public info_test::InfoTest {
 protected:
  void SetUp() override {
    InfoTest::SetUp();
    nodes({{1, {0, 0, 0}}, {2, {1, 0, 0}}, {3, {2, 0, 0}}, {4, {0, 1, 0}}, {5, {1, 1, 0}}, {7, {2, 1, 0}}});
    std::vector<std::pair<int, std::array<int, 6>>> r;
    for (int n : {1, 2, 3, 4, 5, 7}) r.push_back({n, {n == 1 || n == 4, n == 1 || n == 4, 1, 1, 1, 1}});
    restraints(r);
    groups({group(3, 4, {{1, 2, 5, 4}, {2, 3, 7, 5}}, 1)});
    section(1000, 400, 0.3, 0.1);
    load_cases(2);
    point_loads(1, {{3, {10, 0, 0, 0, 0, 0}}, {7, {10, 0, 0, 0, 0, 0}}});
    point_loads(2, {{7, {0, -5, 0, 0, 0, 0}}});
    combinations({{1.0, 1.0}});
    analyse();
  }
  // Component c of TNs at node number n.
  double tn(int c, int n, int s) {
    const std::vector<double> v = doubles(info_test::kUlvo, name("TN", s));
    const std::vector<std::int32_t> nudi = ints(info_test::kUlvo, "NUDI");
    return v.at(static_cast<std::size_t>(10 * (nudi.at(static_cast<std::size_t>(n - 1)) - 1) + c - 1));
  }
  const std::vector<std::vector<int>> corners{{1, 2, 5, 4}, {2, 3, 7, 5}};
};

TEST_F(PlateStresses, NodalOrders) {
  struct Case {
    std::string_view order;
    int component;
  };
  const Case cases[] = {{"SIG1", 4}, {"SIG2", 5}, {"TVMN", 9}, {"EDN", 10}};
  // One state after the other, without "A_IM": each from its own nodal stresses.
  for (int s = 1; s <= 3; ++s)
    for (const Case& c : cases)
      for (int e = 1; e <= 2; ++e) {
        std::vector<double> want;
        for (int n : corners[static_cast<std::size_t>(e - 1)]) want.push_back(tn(c.component, n, s));
        const Answer a = ask(c.order, e, s);
        EXPECT_EQ(a.rc, 0) << c.order;
        EXPECT_EQ(a.values, want) << c.order << " e" << e << " s" << s;
      }
  EXPECT_NE(tn(9, 3, 1), tn(9, 3, 2));
  EXPECT_NE(tn(9, 3, 3), tn(9, 3, 1));

  // "VECT": every element at once, element fastest.
  const Answer all = ask("TVMN", 1, 2, "VECT", 8);
  ASSERT_EQ(all.rc, 0);
  ASSERT_EQ(all.values.size(), 8u);
  for (int e = 1; e <= 2; ++e)
    for (int j = 1; j <= 4; ++j)
      EXPECT_EQ(all.values[static_cast<std::size_t>(e - 1 + 2 * (j - 1))],
                tn(9, corners[static_cast<std::size_t>(e - 1)][static_cast<std::size_t>(j - 1)], 2));
  // A results array that cannot hold the map.
  EXPECT_EQ(ask("EDN", 1, 1, "VECT", 7).rc, 1);
  core::STATUS = 0;

  // A compaction between two calls.
  compact();
  const Answer again = ask("SIG1", 2, 1);
  EXPECT_EQ(again.values.at(2), tn(4, 7, 1));
  EXPECT_EQ(count(avs(), " Movimiento de memoria en Inf_Tens. Orden:SIG1. Se actualiza"), 1);
  EXPECT_EQ(prefix(), "Vortane ");
}

TEST_F(PlateStresses, StateWithoutNodalStresses) {
  erase(info_test::kUlvo, "TN02");
  EXPECT_EQ(ask("A_IM", 0, 0).rc, 0);
  EXPECT_EQ(ask("SIG2", 1, 1).rc, 0);
  EXPECT_EQ(ask("SIG2", 1, 2).rc, 1);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(prefix(), "Vortane ");
}

}  // namespace
