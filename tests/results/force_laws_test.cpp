// The member force laws: a portal frame solved by the engine (a uniform
// load, a beam with both ends hinged, a thermal load, a combination and an
// envelope) against hand results; a truss's laws; the models without laws;
// the criteria and envelopes on given end forces; the failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/bar_loads.hpp"
#include "laws_fixture.hpp"
#include "results/force_laws.hpp"
#include "results/laws.hpp"

namespace {

using namespace core::literals;
using laws_test::Laws;
using laws_test::Seccion;

constexpr int N = 1, Vy = 2, Vz = 3, T = 4, My = 5, Mz = 6;

// The portal: columns 1-2 and 4-3 of height H clamped at their feet, beam
// 2-3 of span L hinged (about its z) at both ends, all in the XY plane.
// Case 1: a uniform load q down the beam.  Case 2: a temperature rise dT of
// the beam, which the two columns (cantilevers) hold back.  State 3 = 1.5
// case 1 + case 2; state 4 the envelope of 1 and 2.
class Portal : public Laws {
 protected:
  static constexpr double H = 4, L = 6, q = 2;
  static constexpr double E = 2000, G = 800, A = 0.5, I = 0.2, alpha = 1e-3, dT = 10;

  void build() {
    nodes({{0, 0, 0}, {0, H, 0}, {L, H, 0}, {L, 0, 0}});
    const std::array<int, 6> plane{0, 0, 1, 1, 1, 0}, clamped{1, 1, 1, 1, 1, 1};
    restraints({{1, clamped}, {2, plane}, {3, plane}, {4, clamped}});
    const std::vector<Group> g{{2, 2, {{1, 2}, {2, 3}, {4, 3}}}};
    groups(g);
    lengths(g);
    aux_points(1, {{1, 0, 0}, {0, H + 1, 0}, {L + 1, 0, 0}});  // columns: y along X; beam: y along Y
    releases(1, {{0, 0}, {1, 1}, {0, 0}});
    material(E, G, alpha);
    sections({{A, 0, 0, 0.1, I, I, 0.3, 0.4, 0, 0}});
    states(2, {{1.5, 1.0}}, 1);
    envelopes({{"MINIMAXIMAXIMAXIMAXIABMAMINIMAXIMAXIMAXIMAXIABMA", {1, 2}}});
    BarLoad udl;
    udl.element = 2;
    udl.kind = analysis::kUNIF;
    udl.v[1] = -q;
    bar_loads(1, {udl});
    thermal(2, {{2, dT}});
  }
  // The force with which the columns hold the beam back.
  static double thrust() { return alpha * dT * L / (L / (E * A) + 2 * H * H * H / (3 * E * I)); }
};

TEST_F(Portal, LawsMatchTheHandSolution) {
  build();
  analyse();
  ASSERT_TRUE(results::LEYES.LeyEsfs.existe());
  const double F = thrust();
  const double tol = 1e-5;
  for (int i = 1; i <= 21; ++i) {
    const double xb = xi(i, L), xc = xi(i, H);
    SCOPED_TRACE(i);
    // Case 1: the beam is simply supported; the columns carry half the load each.
    EXPECT_NEAR(law(2, 1, N)[i - 1], 0.0, tol);
    EXPECT_NEAR(law(2, 1, Vy)[i - 1], q * L / 2 - q * xb, tol);
    EXPECT_NEAR(law(2, 1, Mz)[i - 1], q * xb * (L - xb) / 2, tol);
    for (int col : {1, 3}) {
      EXPECT_NEAR(law(col, 1, N)[i - 1], -q * L / 2, tol);
      EXPECT_NEAR(law(col, 1, Vy)[i - 1], 0.0, tol);
      EXPECT_NEAR(law(col, 1, Mz)[i - 1], 0.0, tol);
    }
    // Case 2: the beam is compressed by the thrust; the columns bend as cantilevers.
    EXPECT_NEAR(law(2, 2, N)[i - 1], -F, tol);
    EXPECT_NEAR(law(2, 2, Mz)[i - 1], 0.0, tol);
    EXPECT_NEAR(law(1, 2, Vy)[i - 1], F, tol);
    EXPECT_NEAR(law(1, 2, Mz)[i - 1], -F * (H - xc), tol);
    EXPECT_NEAR(law(3, 2, Vy)[i - 1], -F, tol);
    EXPECT_NEAR(law(3, 2, Mz)[i - 1], F * (H - xc), tol);
    // Combination and envelope.
    EXPECT_NEAR(law(2, 3, Mz)[i - 1], 1.5 * q * xb * (L - xb) / 2, tol);
    EXPECT_NEAR(law(2, 3, N)[i - 1], -F, tol);
    EXPECT_NEAR(law(1, 3, N)[i - 1], -1.5 * q * L / 2, tol);
    EXPECT_NEAR(law(2, 4, N)[i - 1], -F, tol);                   // MINI
    EXPECT_NEAR(law(2, 4, Vy)[i - 1], std::max(q * L / 2 - q * xb, 0.0), tol);  // MAXI
    EXPECT_NEAR(law(1, 4, Mz)[i - 1], F * (H - xc), tol);        // ABMA
    // Out of the plane nothing.
    for (int c : {Vz, T, My}) EXPECT_NEAR(law(2, 1, c)[i - 1], 0.0, tol);
  }
  const std::array<float, 6> signs{1, 1, 1, 1, -1, -1};
  EXPECT_EQ(results::LEYES.SignoDiagEsf, signs);
  EXPECT_EQ(std::count(status_.begin(), status_.end(), "Leyes de esfuerzos ..."), 1);

  // The stresses of the beam at midspan (lever b/2 for Mz, β = 0): the
  // combination's from its own force laws, the envelope's by the criteria
  // of the force components (SxE by MINI, TEVM by ABMA).
  ASSERT_EQ(results::LEYES.TensionesCalculadas, 1);
  const results::LeyesTensiones& LT = results::LEYES.LeyTens;
  const double Sz = [](double M) { return 0.15 * M / I; }(q * L * L / 8);
  EXPECT_NEAR(LT(2, 1, 1, 11, 1), Sz, 1e-4);
  EXPECT_NEAR(LT(2, 1, 1, 11, 2), -Sz, 1e-4);
  EXPECT_NEAR(LT(2, 2, 1, 11, 1), -F / A, 1e-5);
  EXPECT_NEAR(LT(2, 3, 1, 11, 1), -F / A + 1.5 * Sz, 1e-4);
  EXPECT_NEAR(LT(2, 4, 1, 11, 1), -F / A, 1e-5);
  EXPECT_NEAR(LT(2, 4, 6, 11, 1), Sz, 1e-4);
}

}  // namespace

namespace {

// A truss: N constant at its tension-positive value, component 2 the
// energy density (no rigid-jointed groups), components 3 to 6 zero, and the
// sign factors of those components untouched.
TEST_F(Laws, TrussLawsAreConstantNormalForceAndEnergyDensity) {
  triangle_truss();
  states(1);
  point_loads(1, {{3, {0, -8, 0, 0, 0, 0}}});
  results::LEYES.SignoDiagEsf.fill(7.0f);
  analyse();
  const recovery_test::Array es = array("ES01");
  const double expected_N[] = {3, -5, -5};
  for (int e = 1; e <= 3; ++e) {
    for (int i = 1; i <= 21; ++i) {
      EXPECT_NEAR(law(e, 1, N)[i - 1], expected_N[e - 1], 1e-5);
      EXPECT_EQ(law(e, 1, Vy)[i - 1], static_cast<float>(es(2, 1, e)));
      for (int c = Vz; c <= Mz; ++c) EXPECT_EQ(law(e, 1, c)[i - 1], 0.0f);
    }
  }
  const std::array<float, 6> signs{1, 1, 7, 7, 7, 7};
  EXPECT_EQ(results::LEYES.SignoDiagEsf, signs);
}

// Given end forces: one rigid-jointed bar 1-2 of length 10 along X.
class GivenForces : public Laws {
 protected:
  static constexpr double L = 10;
  // nhc states; forces[s] holds the twelve end forces of state s+1.
  void bar(const std::vector<std::array<double, 12>>& forces, const std::vector<std::vector<double>>& combos = {},
           int envs = 0) {
    nodes({{0, 0, 0}, {L, 0, 0}});
    const std::vector<Group> g{{2, 2, {{1, 2}}}};
    groups(g);
    lengths(g);
    material(1000, 400);
    sections({{1, 0, 0, 1, 1, 1, 1, 1, 0, 0}});
    const int simple = static_cast<int>(forces.size()) - static_cast<int>(combos.size()) - envs;
    states(simple, combos, envs);
    std::vector<double> v;
    for (const auto& f : forces) v.insert(v.end(), f.begin(), f.end());
    esf(1, 12, static_cast<int>(forces.size()), v);
  }
  static std::array<double, 12> axial(double n) { return {-n, 0, 0, 0, 0, 0, n, 0, 0, 0, 0, 0}; }
};

TEST_F(GivenForces, EndValuesAndLinearPart) {
  // FX1 FY1 FZ1 MX1 MY1 MZ1 | FX2 FY2 FZ2 MX2 MY2 MZ2 of a bar in equilibrium.
  bar({{-4, 3, -2, 5, 7, -11, 4, -3, 2, -5, 13, -19}});
  results::CalculoLeyesEsfuerzos("Todos");
  ASSERT_EQ(core::STATUS, 0);
  // N = -N_I; Vy, Vz, T = their end I values; My from My_I to -My_J; Mz from -Mz_I to Mz_J.
  const double u[] = {4, 3, -2, 5, 7, 11}, w[] = {4, 3, -2, 5, -13, -19};
  for (int c = 1; c <= 6; ++c) {
    const std::vector<double> l = law(1, 1, c);
    EXPECT_EQ(l[0], u[c - 1]) << c;
    EXPECT_NEAR(l[20], w[c - 1], 1e-5) << c;
    EXPECT_NEAR(l[10], (u[c - 1] + w[c - 1]) / 2, 1e-5) << c;
  }
}

// Laws computed again with the same dimensions start cleared: the bar's
// forces now only axial, its Vy .. Mz laws read zero where the earlier
// forces gave values.
TEST_F(GivenForces, LawsComputedAgainStartCleared) {
  bar({{-4, 3, -2, 5, 7, -11, 4, -3, 2, -5, 13, -19}});
  results::CalculoLeyesEsfuerzos("Todos");
  ASSERT_EQ(core::STATUS, 0);
  ASSERT_NE(law(1, 1, Mz)[0], 0.0);
  esf(1, 12, 1, {-4, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0});
  results::CalculoLeyesEsfuerzos("Todos");
  ASSERT_EQ(core::STATUS, 0);
  const std::vector<double> n = law(1, 1, N);
  EXPECT_EQ(n.front(), 4.0);
  EXPECT_EQ(n.back(), 4.0);
  for (int c = Vy; c <= Mz; ++c)
    for (int i = 1; i <= 21; ++i) EXPECT_EQ(law(1, 1, c)[i - 1], 0.0) << c << " " << i;
}

TEST_F(GivenForces, CombinationsAndEnvelopes) {
  // Simple states 1..4: N = 3, -5, -2, 3.  Combinations 5, 6; envelopes 7..10.
  const std::array<double, 12> none{};
  bar({axial(3), axial(-5), axial(-2), axial(3), none, none, none, none, none, none},
      {{1, 0, 0, -1}, {2, 0.5, 0, 0}}, 4);
  envelopes({{"MAXIMAXIMAXIMAXIMAXIMAXI", {2}},
             {"ABMAABMAABMAABMAABMAABMA", {2}},
             {"MAXPMAXPMAXPMAXPMAXPMAXP", {2, 3}},
             {"MAXPMAXPMAXPMAXPMAXPMAXP", {2, 1}}});
  results::CalculoLeyesEsfuerzos("Todos");
  ASSERT_EQ(core::STATUS, 0);
  for (int i : {1, 8, 21}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(law(1, 5, N)[i - 1], 0.0f);                  // equal cases with 1 and -1
    EXPECT_NEAR(law(1, 6, N)[i - 1], 2 * 3 - 0.5 * 5, 1e-6);
    EXPECT_EQ(law(1, 7, N)[i - 1], -5.0f);                 // one member: its law
    EXPECT_EQ(law(1, 8, N)[i - 1], 5.0f);                  // ABMA of one member: its magnitude
    EXPECT_EQ(law(1, 9, N)[i - 1], -5.0f);                 // MAXP over negatives keeps the first member
    EXPECT_EQ(law(1, 10, N)[i - 1], 3.0f);                 // MAXP takes the positive one
  }
}

// Envelope criteria over member values, E starting as the first member's value
// (so a sign-restricted criterion keeps it when no later member is smaller).
TEST(EnvelopeStep, Criteria) {
  struct Case {
    const char* word;
    std::vector<float> members;
    float expected;
  };
  const Case cases[] = {
      {"MAXI", {-3, -5}, -3}, {"MINI", {-3, -5}, -5},   {"MAXA", {2, -5, 5}, -5}, {"MINA", {2, -1, 1}, -1},
      {"ABMA", {2, -5, 3}, 5}, {"ABMI", {-2, 5, 3}, 2}, {"MAXP", {-1, 0, 4, 2}, 4}, {"MINP", {-1, 0, 4, 2}, -1},
      {"MAXN", {3, -2, -7}, 3}, {"MINN", {3, -2, -7}, -7}, {"MAXN", {-3, -2, -7}, -2}, {"MINP", {4, 2, 6}, 2},
  };
  for (const Case& c : cases) {
    float E = c.members.front();
    for (float M : c.members) EXPECT_TRUE(results::paso_envolvente(c.word, E, M));
    EXPECT_EQ(E, c.expected) << c.word;
  }
  float E = 1;
  EXPECT_FALSE(results::paso_envolvente("    ", E, 4));
  EXPECT_EQ(E, 1);
}

}  // namespace

namespace {

// A model of plane elements has no laws and says nothing; in a model of
// bars and plane elements, in either order of the groups, the bars have
// their laws and the plane elements zero laws.
TEST_F(Laws, PlaneElements) {
  nodes({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  groups({{3, 4, {{1, 2, 3, 4}}, 1}});
  states(1);
  results::CalculoLeyesEsfuerzos("Todos");
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_FALSE(results::LEYES.LeyEsfs.existe());
  EXPECT_TRUE(avs().empty());
  EXPECT_TRUE(status_.empty());

  for (const bool bar_first : {true, false}) {
    SCOPED_TRACE(bar_first ? "bar first" : "plane element first");
    const Group bar{2, 2, {{1, 2}}}, plate{3, 4, {{1, 2, 3, 4}}, 1};
    const std::vector<Group> g = bar_first ? std::vector<Group>{bar, plate} : std::vector<Group>{plate, bar};
    groups(g);
    lengths(g);
    material(1000, 400);
    sections({{1}});
    const int b = bar_first ? 1 : 2, p = 3 - b;
    // The bar's N at end I is 5: its law is -5 all along.
    std::vector<double> forces(24, 0.0);
    forces[static_cast<std::size_t>(b - 1)] = 5.0;
    esf(2, 12, 1, forces);
    results::CalculoLeyesEsfuerzos("Todos");
    EXPECT_EQ(core::STATUS, 0);
    ASSERT_TRUE(results::LEYES.LeyEsfs.existe());
    EXPECT_EQ(law(b, 1, N), std::vector<double>(21, -5.0));
    for (int c = N; c <= Mz; ++c) EXPECT_EQ(law(p, 1, c), std::vector<double>(21, 0.0)) << c;
    EXPECT_EQ(avs_count(" Tipo de elemento: EPTP no válido"_l1), 0);
  }
}

// A second computation of the same model reuses the arrays and gives the
// same laws; other dimensions reallocate them.
TEST_F(GivenForces, ReuseAndReallocation) {
  bar({axial(3), {-1, 2, 0, 0, 0, 4, 1, -2, 0, 0, 0, 16}});
  results::CalculoLeyesEsfuerzos("Todos");
  const float* first = &results::LEYES.LeyEsfs(1, 1, 1, 1);
  const std::vector<double> before = law(1, 2, Mz);
  results::CalculoLeyesEsfuerzos("Todos");
  EXPECT_EQ(&results::LEYES.LeyEsfs(1, 1, 1, 1), first);
  EXPECT_EQ(law(1, 2, Mz), before);
  bar({axial(3), axial(4), axial(5)});
  results::CalculoLeyesEsfuerzos("Todos");
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(results::LEYES.LeyEsfs.NHC(), 3);
  EXPECT_EQ(law(1, 3, N)[20], 5.0f);
  EXPECT_TRUE(law(1, 4, N).empty());
}

// Failures leave no laws (not even those of an earlier computation), say
// so, and give the caller its prefix back.
TEST_F(GivenForces, Failures) {
  const char* what[] = {"no end forces", "unknown criterion", "envelope member out of range"};
  for (int c = 0; c < 3; ++c) {
    SCOPED_TRACE(what[c]);
    if (c == 2) {
      bar({axial(1), {}}, {}, 1);
      envelopes({{"MAXI", {1, 9}}});
    } else {
      bar({axial(1)});
    }
    if (c == 0) {
      shared([] { core::BORRA("ESF"); });
    } else {
      results::CalculoLeyesEsfuerzos("Simples");
      ASSERT_TRUE(results::LEYES.LeyEsfs.existe());
    }
    results::CalculoLeyesEsfuerzos(c == 1 ? "Nada" : "Todos");
    EXPECT_EQ(core::STATUS, 1);
    EXPECT_FALSE(results::LEYES.LeyEsfs.existe());
    EXPECT_EQ(avs_count("** ERROR ** En Cálculo de las Leyes de Esfuerzos"_l1), c + 1);
    EXPECT_EQ(prefix(), "Vortane ");
    core::STATUS = 0;
  }
}

// A criterion word that is not one of the ten (blank: not given) is
// reported once per envelope and component, not at every member and point.
TEST_F(GivenForces, UnknownEnvelopeCriterionIsReportedOnce) {
  bar({axial(1), axial(2), {}}, {}, 1);
  envelopes({{"MAXI", {1, 2}}});
  results::CalculoLeyesEsfuerzos("Todos");
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(law(1, 3, N)[4], 2.0f);
  EXPECT_EQ(avs_count("Criterio de envolventes de esfuerzos      no implemantado"), 5);
  EXPECT_EQ(prefix(), "Vortane ");
}

}  // namespace
