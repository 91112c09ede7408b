/*
 * Tests the intersection of two lines given by two points each (intERE) and two searches among the
 * bars that meet at the ends of a bar: BARRAS_ALI looks for the bar that continues it, and
 * BARRAS_CR also for the pair that braces it there. The searches read the model from the pool, so
 * the Bars fixture first writes a small one: nodes, connectivity, lengths and structural types. An
 * outcome is checked by its status code and by the text left in the errors file, which is emptied
 * between runs where the whole text is compared.
 */
#include "model/bar_geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "small_model.hpp"

namespace {

using model::Punto;

// ---- intERE ------------------------------------------------------------------------

using Intersection = small_model::ModelTest;

// The codes are 0 for a common point, 1 for a line given by two equal points, 2 for parallel lines
// and 3 for lines that pass each other in space. Collinear lines give 0 when they share a given
// point and 2 when they do not.
TEST_F(Intersection, CodesAndPointsOfTheLinePairs) {
  struct Case {
    const char* what;
    Punto P1, P2, P3, P4;
    int ndim, code;
    Punto R;
  };
  const std::vector<Case> cases{
      {"crossing at the origin", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 2, 0}, 3, 0, {0, 0, 0}},
      {"parallel", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, 3, 2, {0, 0, 0}},
      {"skew", {0, 0, 0}, {1, 0, 0}, {0, 1, 1}, {0, 2, 1}, 3, 3, {0, 0, 0}},
      {"touching at their first points, coincident", {1, 2, 3}, {2, 2, 3}, {1, 2, 3}, {3, 2, 3}, 3, 0, {1, 2, 3}},
      {"collinear, apart", {0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}, 3, 2, {0, 0, 0}},
      {"touching at an end", {0, 0, 0}, {2, 1, 0}, {4, 0, 0}, {2, 1, 0}, 3, 0, {2, 1, 0}},
      {"both constant in Z", {1, 0, 0}, {2, 2, 0}, {0, 3, 0}, {3, 0, 0}, 3, 0, {5.0 / 3, 4.0 / 3, 0}},
      {"the same in 2 dimensions", {1, 0, 0}, {2, 2, 0}, {0, 3, 0}, {3, 0, 0}, 2, 0, {5.0 / 3, 4.0 / 3, 0}},
      {"two constants and none", {0, 0, 5}, {1, 0, 5}, {0, -1, 4}, {2, 1, 6}, 3, 0, {1, 0, 5}},
      {"none and none", {0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {0, 1, 1}, 3, 0, {0.5, 0.5, 0.5}},
      {"one and one, different constants", {0, 0, 2}, {1, 1, 2}, {3, 1, 0}, {3, 2, 1}, 3, 0, {3, 3, 2}},
      {"a point for line 1", {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, {1, 0, 0}, 3, 1, {0, 0, 0}},
      {"a point for line 2", {0, 0, 0}, {1, 0, 0}, {2, 2, 2}, {2, 2, 2}, 3, 1, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The nines show that R is written in every case: the codes other than 0 must leave it at
    // zero, not as it came.
    Punto R{9, 9, 9};
    EXPECT_EQ(model::intERE(c.P1, c.P2, c.P3, c.P4, c.ndim, R, 0), c.code);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(R[i], c.R[i], 1e-12);
  }
  EXPECT_EQ(errors(), "") << "report 0 writes nothing";
}

TEST_F(Intersection, MessagesAndTheFatalReport) {
  Punto R{};
  EXPECT_EQ(model::intERE({0, 0, 0}, {1, 0, 0}, {0, 1, 1}, {0, 2, 1}, 3, R, 1), 3);
  EXPECT_EQ(model::intERE({0, 0, 0}, {1, 0, 0}, {3, 3, 3}, {3, 3, 3}, 3, R, 1), 1);
  EXPECT_EQ(model::intERE({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, 3, R, 1), 2);
  EXPECT_EQ(core::STATUS, 0);
  const std::string e = errors();
  EXPECT_NE(e.find(" **ERROR**\n   Las rectas se cruzan\n   minima distancia=    1.0000000000000000       distancia admisible="),
            std::string::npos)
      << e;
  EXPECT_NE(e.find(" **ERROR**\n Recta            2  dada por dos puntos iguales\n"), std::string::npos) << e;
  EXPECT_NE(e.find(" **ERROR**\n   Rectas paralelas o coincidentes\n"), std::string::npos) << e;

  // The last argument sets the report: 0 is silent, 1 writes the message and leaves STATUS at 0,
  // and 2 also makes the error fatal, which sets STATUS to 1 and names the routine.
  EXPECT_EQ(model::intERE({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, 3, R, 2), 2);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_NE(errors().find("Detectado en: INTERE\n"), std::string::npos);
}

// ---- the bar searches ------------------------------------------------------------------

// A plane lattice of pinned bars, numbered as the list gives them, each of
// structural type 1100 (class 11) unless said otherwise.
class Bars : public small_model::ModelTest {
 protected:
  // Builds the whole model anew, sizes and pool included, so one test may call it several times.
  // Bars and nodes are numbered from 1, and a list of types shorter than the bars leaves the rest
  // at 1100.
  void lattice(const std::vector<std::pair<int, int>>& bars, const std::vector<int>& types = {}) {
    // Node n is entry n - 1. Node 2, at (1, 0, 0), is the joint where most cases meet; node 12
    // lies just off the X axis, to try the tolerance of the alignment.
    static const std::vector<Punto> kNodes{{0, 0, 0},  {1, 0, 0},  {2, 0, 0},  {1, 1, 0},
                                           {1, -1, 0}, {2, -1, 0}, {-1, 0, 0}, {-2, 0, 0},
                                           {0, 1, 0},  {0, -1, 0}, {3, 0, 0},  {2, 0.002, 0}};
    const int N = static_cast<int>(kNodes.size()), NE = static_cast<int>(bars.size());
    core::TamModelo& t = core::TAMMODELO;
    t = {};
    t.NumNudos = t.MaxNumNudo = N;
    t.NumElementos = t.MaxElemsGrupo = NE;
    t.NumGrupos = 1;
    t.HayBNAE = 1;
    core::INIMD();
    core::UNIMD();
    std::vector<int> nudi;
    std::vector<double> coor(static_cast<std::size_t>(3 * N));
    for (int n = 0; n < N; ++n) {
      nudi.push_back(n + 1);
      // Stored by columns: coordinate c of node n is at c * N + n, both from 0. With 12 nodes the
      // Y of node 4 is at 12 + 3 = 15 and holds 1.
      for (int c = 0; c < 3; ++c) coor[static_cast<std::size_t>(c * N + n)] = kNodes[static_cast<std::size_t>(n)][static_cast<std::size_t>(c)];
    }
    ints("Ulvo", "NUDI", N, 1, nudi);
    doubles("Ulvo", "COOR", N, 3, coor);
    program_nodes(nudi, coor);
    ints("Ulvo", "IGRU", 4, 1, {1, NE, 0, 2});
    // Six columns of NE values, one row per bar: the end nodes are in the first two and the row of
    // I_CARD in the last. With three bars the second node of bar 2 is at 3 + 1 = 4.
    std::vector<int> ie(static_cast<std::size_t>(6 * NE), 0);
    std::vector<double> lengths;
    std::vector<int> card;
    for (int e = 0; e < NE; ++e) {
      const auto [a, b] = bars[static_cast<std::size_t>(e)];
      ie[static_cast<std::size_t>(e)] = a;
      ie[static_cast<std::size_t>(NE + e)] = b;
      ie[static_cast<std::size_t>(2 * NE + e)] = 1;
      ie[static_cast<std::size_t>(3 * NE + e)] = 1;
      ie[static_cast<std::size_t>(5 * NE + e)] = e + 1;  // its row of I_CARD
      const Punto& p = kNodes[static_cast<std::size_t>(a - 1)];
      const Punto& q = kNodes[static_cast<std::size_t>(b - 1)];
      // Taken from the same coordinates as COOR, so that length and end nodes cannot disagree when
      // a node is moved.
      lengths.push_back(std::hypot(q[0] - p[0], q[1] - p[1], q[2] - p[2]));
      card.push_back(static_cast<std::size_t>(e) < types.size() ? types[static_cast<std::size_t>(e)] : 1100);
    }
    ints("Ulvo", "IE01", NE, 6, ie);
    doubles("####", "LONG", NE, 1, lengths);
    ints("####", "I_CARD", NE, 1, card);
  }
};

// "f" looks at the second node of the bar and "I" at the first. The status is 0 for one
// continuation, 1 for none and 2 for several. The answer argument goes in and out: it turns to
// "SI" after a 0 or a 1 and stays as given after a 2.
TEST_F(Bars, AlignedBarStatuses) {
  int found = -1, status = 0;
  std::string answer = "NO";
  lattice({{1, 2}, {2, 3}, {2, 4}});
  ASSERT_EQ(model::BARRAS_ALI(1, "f", found, status, answer), 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(found, 2);
  EXPECT_EQ(answer, "SI");
  answer = "NO";
  ASSERT_EQ(model::BARRAS_ALI(1, "I", found, status, answer), 0);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(answer, "SI");
  EXPECT_NE(errors().find(" *ERROR*\n  No hay barra alineada con la barra            1  (Por su extremo I)\n"),
            std::string::npos)
      << errors();
  found = -1;
  status = 2;
  ASSERT_EQ(model::BARRAS_ALI(1, "f", found, status, answer), 0);
  EXPECT_EQ(status, 2) << "a 2 on entry stays";
  EXPECT_EQ(found, -1);

  // 0.002 off the line, or of another class: no continuation.
  for (const auto& [bars, types] : std::vector<std::pair<std::vector<std::pair<int, int>>, std::vector<int>>>{
           {{{1, 2}, {2, 12}}, {}}, {{{1, 2}, {2, 3}}, {1100, 2100}}, {{{1, 2}, {2, 3}}, {1100, 1200}}}) {
    // The bar to node 12 rises 0.002 over a length of 1, which is already too much to count as
    // aligned. The other two lists keep the geometry straight and change only the type of bar 2.
    lattice(bars, types);
    status = 0;
    ASSERT_EQ(model::BARRAS_ALI(1, "f", found, status, answer), 0);
    EXPECT_EQ(status, 1);
  }

  // Two continuations: the message only when asked for on entry.
  lattice({{1, 2}, {2, 3}, {11, 2}});
  // Bar 3 is written from node 11 to node 2, against the direction of bar 2, and still counts: the
  // order of the end nodes does not matter.
  for (const std::string in : {"NO", "SI"}) {
    answer = in;
    status = 0;
    core::close_unit(small_model::kErr);
    ASSERT_EQ(core::open_unit(small_model::kErr, path(small_model::kErr), core::OpenStatus::Replace,
                              core::Form::Formatted), 0);
    ASSERT_EQ(model::BARRAS_ALI(1, "f", found, status, answer), 0);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(answer, in);
    EXPECT_EQ(errors(), in == "NO" ? ""
                                   : " *ERROR*\n Hay mas de una barra alineada con la barra            1\n"
                                     " (Barras alineadas:           2           3 )\n");
  }
}

// The letter of the end is case-sensitive: "f" is valid and "F" is refused with a fatal error.
TEST_F(Bars, AnUnknownEndIsAFatalReport) {
  lattice({{1, 2}, {2, 3}});
  int found = 0, status = 0;
  std::string answer = "SI";
  EXPECT_EQ(model::BARRAS_ALI(1, "F", found, status, answer), 1);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_NE(errors().find(" *ERROR*\n extremo F no valido\n"), std::string::npos) << errors();
  EXPECT_NE(errors().find("Detectado en: BARRAS_ALI\n"), std::string::npos) << errors();
}

// The status tells how far the search got: 1 no aligned bar, 2 more than one, 3 no bracing bar, 4
// a single one, 5 two that do not lie on one line, and 0 when all are found. The bar numbers are
// handed back only with 0; otherwise they are 0 even if the message names the aligned bar.
TEST_F(Bars, BracingBarStatuses) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> bars;
    int status, aligned;
    std::array<int, 2> bracing;
    std::string message;
  };
  // In the second case bar 1 starts at node 2, where everything is found; at node 1 bars 5 and 6
  // are both aligned with it and would give status 2 if that end were tried. In the last case node
  // 1 has an aligned bar but no bracing, and what is reported is the failure at node 2.
  const std::vector<Case> cases{
      {"found at the second end", {{1, 2}, {2, 3}, {4, 2}, {2, 5}}, 0, 2, {3, 4}, ""},
      {"found at the first end, the second never looked at", {{2, 1}, {2, 3}, {4, 2}, {2, 5}, {1, 7}, {1, 8}}, 0, 2, {3, 4}, ""},
      {"no aligned bar", {{1, 2}, {4, 2}, {2, 5}}, 1, 0, {0, 0},
       " *ERROR*\n No hay barra alineada con la barra            1\n"},
      {"two aligned bars", {{1, 2}, {2, 3}, {2, 11}}, 2, 0, {0, 0},
       "  **ERROR**\n  Mas de una barra alineada con la barra            1\n"
       "  Primera barra:           2 , Ultima: barra            3\n"},
      {"no bracing bar", {{1, 2}, {2, 3}}, 3, 0, {0, 0},
       " **ERROR**\n   No hay barras arriostrantes de la            1\n"
       "   Barra            2  alineada con la            1\n"},
      {"one bracing bar", {{1, 2}, {2, 3}, {4, 2}}, 4, 0, {0, 0},
       " **ERROR**\n   Solo hay una barra arriostrantede la barra            1  (           3 )\n"
       "   Barra            2  alineada con la            1\n"},
      {"bracing bars off one line", {{1, 2}, {2, 3}, {4, 2}, {2, 6}}, 5, 0, {0, 0},
       " **ERROR**\n   Las barras arriostrantes de la barra            1  no estan alineadas\n"
       "   Barra arriost. 1=            3\n   Barra arriost. 2=            4\n"
       "   Barra            2  alineada con la            1\n"},
      {"a failure at the first end is forgotten", {{1, 2}, {7, 1}, {2, 3}, {4, 2}}, 4, 0, {0, 0},
       " **ERROR**\n   Solo hay una barra arriostrantede la barra            1  (           4 )\n"
       "   Barra            3  alineada con la            1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The answer decides only whether the message is written; codes and bar numbers must be the
    // same with "NO" and "SI".
    for (const std::string answer : {"NO", "SI"}) {
      lattice(c.bars);
      core::close_unit(small_model::kErr);
      ASSERT_EQ(core::open_unit(small_model::kErr, path(small_model::kErr), core::OpenStatus::Replace,
                                core::Form::Formatted), 0);
      int aligned = 0, status = -1;
      std::array<int, 2> bracing{};
      ASSERT_EQ(model::BARRAS_CR(1, aligned, bracing, answer, status), 0);
      EXPECT_EQ(status, c.status);
      EXPECT_EQ(aligned, c.aligned);
      EXPECT_EQ(bracing, c.bracing);
      EXPECT_EQ(errors(), answer == "SI" ? c.message : "");
    }
  }
}

}  // namespace
