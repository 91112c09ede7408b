// Node renumbering: the band of badly numbered models narrows, it never
// widens, and refused models keep their numbering, with the messages.
#include "analysis/renumbering.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "core/state.hpp"
#include "core/text.hpp"
#include "loads_fixture.hpp"

namespace {

using namespace core::literals;
using loads_test::Barra;
using loads_test::has_line;

// The band of a numbering: the largest index difference across an element.
int band(const std::vector<std::pair<int, int>>& edges, const std::vector<int>& index) {
  // Starts at 0, so a graph without edges has band 0. Nodes count from 1, so the number of node u
  // sits at index[u - 1].
  int b = 0;
  for (auto [u, v] : edges)
    b = std::max(b, std::abs(index[static_cast<std::size_t>(u - 1)] - index[static_cast<std::size_t>(v - 1)]));
  return b;
}

// Adjacency lists of a graph of nu nodes in the layout of INIADY/ADYAC.
void adjacency(int nu, const std::vector<std::pair<int, int>>& edges, std::vector<int>& ini, std::vector<int>& ady) {
  // One slot more than there are nodes, so that a node number indexes its list directly; slot 0
  // stays empty.
  std::vector<std::vector<int>> lists(static_cast<std::size_t>(nu) + 1);
  for (auto [u, v] : edges) {
    // Each edge goes into the lists of both its ends. An edge given twice leaves a repeated
    // neighbour in each.
    lists[static_cast<std::size_t>(u)].push_back(v);
    lists[static_cast<std::size_t>(v)].push_back(u);
  }
  ini.clear(), ady.clear();
  for (int n = 1; n <= nu; ++n) {
    // The entry is the 1-based position in ady where the neighbours of n start. Edges 1-2 and 2-3
    // give ini = 1, 2, 4, 5 and ady = 2, 1, 3, 2.
    ini.push_back(static_cast<int>(ady.size()) + 1);
    for (int m : lists[static_cast<std::size_t>(n)]) ady.push_back(m);
  }
  // The closing entry lets the last node's list end like the others, just before the next start.
  ini.push_back(static_cast<int>(ady.size()) + 1);
}

TEST(RenumberingKernel, NeverWidensTheBandAndGivesAPermutation) {
  std::mt19937 rng(12345);
  for (int trial = 0; trial < 200; ++trial) {
    const int nu = 2 + static_cast<int>(rng() % 30);
    // A random spanning tree (connected) plus a few random edges.
    std::vector<std::pair<int, int>> edges;
    // Node n hangs from one of 1..n-1, which keeps the graph connected; starting at 2 also keeps
    // the modulus above zero.
    for (int n = 2; n <= nu; ++n) edges.push_back({n, 1 + static_cast<int>(rng() % static_cast<unsigned>(n - 1))});
    // Up to nine tries: loops on one node are dropped, but an edge may repeat one already there.
    for (int k = static_cast<int>(rng() % 10); k > 0; --k) {
      const int u = 1 + static_cast<int>(rng() % static_cast<unsigned>(nu)), v = 1 + static_cast<int>(rng() % static_cast<unsigned>(nu));
      if (u != v) edges.push_back({u, v});
    }
    // Scramble the numbering so that there is something to gain.
    std::vector<int> perm(static_cast<std::size_t>(nu));
    std::iota(perm.begin(), perm.end(), 1);
    std::shuffle(perm.begin(), perm.end(), rng);
    // The bindings are references, so the edges themselves are relabelled; the graph keeps its
    // shape and stays connected.
    for (auto& [u, v] : edges) u = perm[static_cast<std::size_t>(u - 1)], v = perm[static_cast<std::size_t>(v - 1)];

    std::vector<int> ini, ady;
    adjacency(nu, edges, ini, ady);
    std::vector<int> identity(static_cast<std::size_t>(nu));
    std::iota(identity.begin(), identity.end(), 1);
    // The kernel starts from the identity, which is why d0 must equal the band of the edges as
    // they stand.
    std::vector<int> numnue = identity;
    int d0 = 0, best = 0, last = 0;
    ASSERT_EQ(analysis::ERENU(ini, ady, nu, numnue, d0, best, last), 0);
    EXPECT_EQ(d0, band(edges, identity));
    std::vector<int> sorted = numnue;
    std::sort(sorted.begin(), sorted.end());
    // Checked before the bands, because repeated numbers could fake a narrow one: all nodes
    // numbered alike would give band 0.
    ASSERT_EQ(sorted, identity) << "not a permutation";
    const int after = band(edges, numnue);
    EXPECT_LE(after, d0);
    EXPECT_LE(after, best);  // the reported band bounds the true one
    EXPECT_LE(best, d0);
    if (best == d0) {
      EXPECT_EQ(numnue, identity);  // nothing better: the numbering stays
    }
  }
}

class Renumbering : public loads_test::LoadModel {
 protected:
  // A chain of bars through the nodes in the order given, node k at x = position.
  void chain(const std::vector<int>& order, int extra_nodes = 0) {
    const int n = static_cast<int>(order.size()) + extra_nodes;
    std::vector<std::array<double, 3>> xyz(static_cast<std::size_t>(n));
    // The position along the chain becomes x: with order 1, 3, 2, 4, node 3 lies at x = 1 and node
    // 2 at x = 2.
    for (std::size_t k = 0; k < order.size(); ++k) xyz[static_cast<std::size_t>(order[k] - 1)] = {static_cast<double>(k), 0, 0};
    // The extra nodes take the numbers after the chain's, and no bar reaches them.
    for (int k = static_cast<int>(order.size()); k < n; ++k) xyz[static_cast<std::size_t>(k)] = {0, 5, 0};
    nodes(xyz);
    std::vector<Barra> bars;
    for (std::size_t k = 0; k + 1 < order.size(); ++k) bars.push_back(Barra{order[k], order[k + 1]});
    group(2, bars);
  }
  std::vector<std::int32_t> nudi() { return read_ints("NUDI"); }
  // Goes through NUDI to the node's current index and reads COOR there, so it finds the right x
  // only if both were reordered together.
  double x_of(int node) {
    const auto coor = read_doubles("COOR");
    return coor[static_cast<std::size_t>(nudi()[static_cast<std::size_t>(node - 1)] - 1)];
  }
};

TEST_F(Renumbering, AChainNumberedAcrossBecomesConsecutive) {
  // The bars 1-3, 3-2 and 2-4 differ by 2, 1 and 2, hence an initial band of 2. With node 3 at
  // index 2 and node 2 at index 3 each bar differs by 1.
  chain({1, 3, 2, 4});
  analysis::RENUME(1);
  EXPECT_TRUE(has_line(warnings(), "Renumeración: difNodInicial =      2, difNodFinal =      1"_l1));
  EXPECT_EQ(nudi(), (std::vector<std::int32_t>{1, 3, 2, 4}));
  for (int node : {1, 2, 3, 4}) EXPECT_EQ(x_of(node), std::vector<double>({0, 2, 1, 3})[static_cast<std::size_t>(node - 1)]);
  EXPECT_EQ(status_texts_, (std::vector<std::string>{std::string("Renumeración ..."_l1), std::string("Fin Renumeración"_l1)}));
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(Renumbering, ALongZigZagChainGetsBandOne) {
  // 40 nodes visited 1, 40, 2, 39, 3, 38 ...: band 39 as read.
  std::vector<int> order;
  // The two ends close in until k = 20 and l = 21. The inner test would matter for an odd count,
  // where the middle node must enter once.
  for (int k = 1, l = 40; k <= l; ++k, --l) {
    order.push_back(k);
    if (k != l) order.push_back(l);
  }
  chain(order);
  analysis::RENUME(1);
  EXPECT_TRUE(has_line(warnings(), "Renumeración: difNodInicial =     39, difNodFinal =      1"_l1));
  // Along the chain the new indices differ by one.
  const auto idx = nudi();
  for (std::size_t k = 0; k + 1 < order.size(); ++k)
    EXPECT_EQ(std::abs(idx[static_cast<std::size_t>(order[k] - 1)] - idx[static_cast<std::size_t>(order[k + 1] - 1)]), 1);
}

TEST_F(Renumbering, AWellNumberedModelStaysAndReportZeroIsSilent) {
  chain({1, 2, 3, 4});
  analysis::RENUME(1);
  EXPECT_TRUE(has_line(warnings(), "Renumeración: difNodInicial =      1, difNodFinal =      1"_l1));
  EXPECT_EQ(nudi(), (std::vector<std::int32_t>{1, 2, 3, 4}));

  // Rebuilds the fixture for a second model within the same test; the check for no warnings needs
  // the first model's report gone.
  TearDown();
  SetUp();
  chain({1, 3, 2, 4});
  analysis::RENUME(0);
  EXPECT_TRUE(warnings().empty());
  // Report 0 drops the message, not the work: the chain is renumbered just as with report 1.
  EXPECT_EQ(nudi(), (std::vector<std::int32_t>{1, 3, 2, 4}));
}

TEST_F(Renumbering, RefusedModelsKeepTheirNumbering) {
  struct Case {
    const char* name;
    std::vector<int> chain1, chain2;
    int extra;
    const char* errors_line;
    const char* warnings_line;
  };
  // The first model has four chained nodes and a loose fifth; the second has bars 1-3 and 2-4 with
  // nothing joining them. Each would have a band of 2 to improve if it were accepted.
  const Case table[] = {
      {"a node no element uses", {1, 3, 2, 4}, {}, 1, "", "Nudo 5 no conectado a elementos"},
      {"two separate structures", {1, 3}, {2, 4}, 0, "    Incoherencia en la conexion de nudos:", ""},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    const int n = static_cast<int>(c.chain1.size() + c.chain2.size()) + c.extra;
    std::vector<std::array<double, 3>> xyz;
    for (int k = 0; k < n; ++k) xyz.push_back({static_cast<double>(k), 0, 0});
    nodes(xyz);
    std::vector<Barra> bars;
    // A chain with fewer than two nodes adds no bars, so the empty second chain of the first case
    // needs no special treatment.
    for (const auto* ch : {&c.chain1, &c.chain2})
      for (std::size_t k = 0; k + 1 < ch->size(); ++k) bars.push_back(Barra{(*ch)[k], (*ch)[k + 1]});
    group(1, bars);
    // Taken before the call, so the comparison shows that the refusal left NUDI as it was,
    // whatever it held.
    const auto before = nudi();
    analysis::RENUME(1);
    EXPECT_EQ(nudi(), before);
    if (*c.errors_line) {
      EXPECT_TRUE(has_line(errors(), c.errors_line));
    }
    if (*c.warnings_line) {
      EXPECT_TRUE(has_line(warnings(), c.warnings_line));
      EXPECT_TRUE(has_line(warnings(), "No se renumeran los nudos de la estructura"));
    }
    // The band report belongs to a completed renumbering, so a refused model must not print it;
    // the closing status text still comes.
    EXPECT_FALSE(has_line(warnings(), "difNodFinal"));
    EXPECT_EQ(core::STATUS, 0);
    EXPECT_EQ(status_texts_.back(), std::string("Fin Renumeración"_l1));
  }
}

// The bar runs from node 1 to node 7 in a model of two nodes. The error is reported, yet the
// numbering stays and STATUS remains 0.
TEST_F(Renumbering, AnElementOnAnUndefinedNodeIsReported) {
  nodes({{0, 0, 0}, {1, 0, 0}});
  group(1, {Barra{1, 7}});
  analysis::RENUME(1);
  EXPECT_TRUE(has_line(errors(), "    esta conectado a un nudo no definido 7"));
  EXPECT_EQ(nudi(), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(core::STATUS, 0);
}

}  // namespace
