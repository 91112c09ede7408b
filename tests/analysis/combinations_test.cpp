// Combined load states: the weights on every result array of a solved
// truss, the recomputed energy of pinned bars and the recomputed plane
// stresses (element points and nodes), the factor-0 and missing-data paths,
// the notices of a model with no combinations or envelopes and the owner
// prefix.
#include "analysis/combinations.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/envelopes.hpp"
#include "core/state.hpp"
#include "platform/message_box.hpp"
#include "recovery_fixture.hpp"

namespace {

using namespace core::literals;
using recovery_test::Array;

class Combinations : public recovery_test::Recovery {
 protected:
  // ESCO: one row of factors per combination (NECS factors each).
  void coefficients(const std::vector<std::vector<double>>& rows) {
    const int nc = static_cast<int>(rows.size()), ns = static_cast<int>(rows.front().size());
    std::vector<double> esco(static_cast<std::size_t>(nc * ns));
    for (int i = 0; i < nc; ++i)
      for (int k = 0; k < ns; ++k) esco[static_cast<std::size_t>(k * nc + i)] = rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)];
    put_doubles("ESCO", nc, ns, esco);
    core::TAMMODELO.NumEstadosCombinados = nc;
  }
  void erase(std::string_view name) {
    under_ulvo([&] { ASSERT_EQ(core::BORRA(name), 0); });
  }

  // The truss of the fixture under two cases: -8 along Y at node 3; 5 along
  // X at node 3 with 3 along Y at node 2, on its restrained Y.
  void truss_two_cases() {
    triangle_truss(false, 2);
    point_loads(1, {{3, {0, -8, 0, 0, 0, 0}}});
    point_loads(2, {{3, {5, 0, 0, 0, 0, 0}}, {2, {0, 3, 0, 0, 0, 0}}});
  }

  // One square plane element (E 1000, nu 0.25, t 0.5) of a plane kind
  // pulled along X (case 1) and along Y (case 2): sigma 2 in each.
  void plane_square(int plane_kind) {
    nodes({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    restraints({{1, {1, 1, 1, 1, 1, 1}}, {2, {0, 1, 1, 1, 1, 1}}, {3, {0, 0, 1, 1, 1, 1}}, {4, {1, 0, 1, 1, 1, 1}}});
    groups({{3, 4, {{1, 2, 3, 4}}, plane_kind}});
    long_values({1.0});
    materials({{1000, 400, 0.25, 0}});
    properties({{0.5, 0, 0, 0, 0, 0}});
    load_cases(2);
    point_loads(1, {{2, {0.5, 0, 0, 0, 0, 0}}, {3, {0.5, 0, 0, 0, 0, 0}}});
    point_loads(2, {{3, {0, 0.5, 0, 0, 0, 0}}, {4, {0, 0.5, 0, 0, 0, 0}}});
  }
};

void expect_close(double got, double want, const std::string& what) {
  EXPECT_NEAR(got, want, 1e-11 * (1.0 + std::abs(want))) << what;
}

// Components 4..10 of a point from sigma X, sigma Y, tau XY, computed here
// from the textbook formulas (energy factor = quarter volume / 2E).
std::vector<double> derived(double sx, double sy, double txy, bool strain, double nu, double energy_factor) {
  const double R = std::sqrt(txy * txy + 0.25 * (sx - sy) * (sx - sy));
  const double s1 = 0.5 * (sx + sy) + R, s2 = 0.5 * (sx + sy) - R, s3 = strain ? nu * (sx + sy) : 0.0;
  const bool iso = std::abs(sx - sy) <= 1e-9 && std::abs(2 * txy) <= 1e-9;
  double angle = iso ? 45.0 : -0.5 * std::atan2(2 * txy, sx - sy) * 57.2957795;
  if (angle <= -90.0) angle += 180.0;  // the angle lies in (-90, 90]
  const double vm = std::sqrt(0.5 * ((s1 - s2) * (s1 - s2) + (s2 - s3) * (s2 - s3) + (s3 - s1) * (s3 - s1)));
  return {s1, s2, s3, R, angle, vm, (s1 * s1 + s2 * s2 + s3 * s3) * energy_factor};
}

TEST_F(Combinations, WeightsOnEveryResultArrayOfASolvedTruss) {
  truss_two_cases();
  coefficients({{1.35, 1.5}, {-1.0, 0.5}});
  analyse();
  EXPECT_NE(std::find(status_.begin(), status_.end(), "Estados combinados ..."), status_.end());
  const std::vector<std::vector<double>> w{{1.35, 1.5}, {-1.0, 0.5}};
  std::vector<double> first_run;
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    for (const char* stem : {"DE", "ES", "FU", "RE"}) {
      const Array a1 = array(family(stem, 1)), a2 = array(family(stem, 2));
      for (int i = 0; i < 2; ++i) {
        const Array c = array(family(stem, 3 + i));
        ASSERT_FALSE(c.empty()) << stem << 3 + i;
        ASSERT_EQ(c.v.size(), a1.v.size()) << stem;
        EXPECT_EQ(c.nf, a1.nf);
        EXPECT_EQ(c.nc, a1.nc);
        for (std::size_t j = 0; j < c.v.size(); ++j) {
          if (std::string(stem) == "ES" && j % 4 == 1) continue;  // the energy density, below
          expect_close(c.v[j], w[static_cast<std::size_t>(i)][0] * a1.v[j] + w[static_cast<std::size_t>(i)][1] * a2.v[j],
                       std::string(stem) + " entry " + std::to_string(j));
        }
      }
    }
    // The reaction of node 2 in case 2 carries the load put on it.
    const Array re2 = array("RE02");
    EXPECT_NE(re2.v, std::vector<double>(re2.v.size(), 0.0));
    // The energy density of a combined pinned bar comes from its combined
    // force (EA: A 0.5, E 1000), not from the sum of the cases' densities.
    const Array es1 = array("ES01"), es2 = array("ES02"), es3 = array("ES03");
    for (int e = 1; e <= 3; ++e) {
      const double N = -es3(1, 1, e);
      EXPECT_NEAR(N, 1.35 * -es1(1, 1, e) + 1.5 * -es2(1, 1, e), 1e-12);
      EXPECT_EQ(es3(2, 1, e), static_cast<double>(static_cast<float>((N / 0.5) * (N / 0.5) * 0.5 / 1000.0))) << e;
      EXPECT_NE(es3(2, 1, e), 1.35 * es1(2, 1, e) + 1.5 * es2(2, 1, e)) << e;
      EXPECT_EQ(es3(2, 2, e), 0.0);
    }
    // A model without plane elements gets no combined stresses and no notice.
    EXPECT_FALSE(exists("TE03"));
    EXPECT_FALSE(exists("TN03"));
    EXPECT_FALSE(err_has("No hay informacion de tensiones"));
    // A second analysis rebuilds the combined arrays instead of adding to them.
    if (run == 1) {
      first_run = array("DE03").v;
      analyse();
    } else {
      EXPECT_EQ(array("DE03").v, first_run);
    }
  }
}

TEST_F(Combinations, PlaneStressesAreRecomputedFromTheCombinedComponents) {
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind == 1 ? "plane stress" : "plane strain");
    plane_square(kind);
    coefficients({{1.0, 1.0}, {1.0, -1.0}});
    analyse();
    const bool strain = kind == 2;
    const double factor = 0.25 * 1.0 * 0.5 / (2.0 * 1000.0);  // quarter volume / 2E
    const Array t1 = array("TE01"), t2 = array("TE02"), n1 = array("TN01"), n2 = array("TN02");
    ASSERT_EQ(t1.nc, 9);
    if (!strain) {
      EXPECT_NEAR(t1(1, 1, 1), 2.0, 1e-9);  // 1 over the edge of thickness 0.5
      EXPECT_NEAR(t2(2, 1, 1), 2.0, 1e-9);
    }
    const std::vector<double> sign{1.0, -1.0};
    for (int i = 0; i < 2; ++i) {
      const double w2 = sign[static_cast<std::size_t>(i)];
      const Array te = array(family("TE", 3 + i)), tn = array(family("TN", 3 + i));
      ASSERT_EQ(te.v.size(), t1.v.size());
      ASSERT_FALSE(tn.empty()) << "the combined state has nodal stresses";
      ASSERT_EQ(tn.nc, 4);
      for (int p = 1; p <= 9; ++p) {
        std::vector<double> c(3);
        for (int k = 1; k <= 3; ++k) {
          c[static_cast<std::size_t>(k - 1)] = t1(k, p, 1) + w2 * t2(k, p, 1);
          expect_close(te(k, p, 1), c[static_cast<std::size_t>(k - 1)], "TE comp " + std::to_string(k));
        }
        const std::vector<double> d = derived(c[0], c[1], c[2], strain, 0.25, factor);
        for (int k = 4; k <= 10; ++k)
          expect_close(te(k, p, 1), d[static_cast<std::size_t>(k - 4)], "TE point " + std::to_string(p) + " comp " + std::to_string(k));
      }
      // Nodal stresses: the weighted sums of the cases' smoothed values, with
      // the derived components recomputed (the energy over the node's share).
      for (int n = 1; n <= 4; ++n) {
        std::vector<double> c(3);
        for (int k = 1; k <= 3; ++k) {
          c[static_cast<std::size_t>(k - 1)] = n1(k, n) + w2 * n2(k, n);
          expect_close(tn(k, n), c[static_cast<std::size_t>(k - 1)], "TN comp " + std::to_string(k));
        }
        const std::vector<double> d = derived(c[0], c[1], c[2], strain, 0.25, factor);
        for (int k = 4; k <= 10; ++k)
          expect_close(tn(k, n), d[static_cast<std::size_t>(k - 4)], "TN node " + std::to_string(n) + " comp " + std::to_string(k));
      }
    }
    // Plane stress: von Mises 2 in each case; the combined states have 2
    // (equal tension both ways) and sqrt(12), not the sums 4 and 0.
    if (!strain) {
      EXPECT_NEAR(t1(9, 1, 1), 2.0, 1e-9);
      EXPECT_NEAR(array("TE03")(9, 1, 1), 2.0, 1e-9);
      EXPECT_NEAR(array("TE04")(9, 1, 1), std::sqrt(12.0), 1e-9);
      EXPECT_NEAR(array("TN04")(9, 3), std::sqrt(12.0), 1e-9);
    }
  }
}

TEST_F(Combinations, FactorZeroAndMissingCaseArrays) {
  triangle_truss(false, 3);
  point_loads(1, {{3, {0, -8, 0, 0, 0, 0}}});
  point_loads(2, {{3, {4, 0, 0, 0, 0, 0}}});
  point_loads(3, {{3, {1, 1, 0, 0, 0, 0}}});
  analyse();
  // Case 3's results are gone: a factor 0 does not even look for them.
  for (const char* name : {"DE03", "ES03", "FU03", "RE03"}) erase(name);
  coefficients({{2.0, -0.5, 0.0}, {0.0, 0.0, 0.0}});
  ASSERT_EQ(analysis::COMBI(1), 0);
  EXPECT_EQ(core::STATUS, 0);
  const Array de1 = array("DE01"), de2 = array("DE02"), de4 = array("DE04"), de5 = array("DE05");
  for (std::size_t j = 0; j < de1.v.size(); ++j) expect_close(de4.v[j], 2.0 * de1.v[j] - 0.5 * de2.v[j], "DE04");
  EXPECT_EQ(de5.v, std::vector<double>(de1.v.size(), 0.0));  // all factors 0: zeros
  EXPECT_EQ(array("RE05").v, std::vector<double>(array("RE01").v.size(), 0.0));

  // A used case without displacements: the message, and nothing further is
  // combined (the second combination is not formed, no forces are made).
  for (const char* name : {"DE05", "ES04", "ES05"}) erase(name);
  coefficients({{1.0, 0.0, 0.0}, {0.0, 0.0, 1.0}});
  EXPECT_EQ(analysis::COMBI(1), 1);
  EXPECT_EQ(core::STATUS, 0);
  const std::vector<std::string> e = err();
  ASSERT_GE(e.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(e.end() - 4, e.end()),
            (std::vector<std::string>{" ** ERROR ** En estados combinados", "    Falta informacion de desplazamientos",
                                      "    Para el estado          3", ""}));
  EXPECT_TRUE(exists("DE04"));
  EXPECT_TRUE(exists("DE05"));  // created, then its sum failed
  EXPECT_FALSE(exists("ES04"));
  // With report 0 the failure is fatal.
  EXPECT_EQ(analysis::COMBI(0), 1);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(err_has("    Detectado en: COMBI"));
  core::STATUS = 0;

  // The reactions are looked for after the nodal forces.
  coefficients({{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}});
  erase("RE02");
  EXPECT_EQ(analysis::COMBI(1), 1);
  const std::vector<std::string> f = err();
  EXPECT_EQ(std::vector<std::string>(f.end() - 3, f.end()),
            (std::vector<std::string>{" ** ERROR ** En estados combinados", "    Falta informacion de reacciones",
                                      "    Para el estado          2"}));
}

TEST_F(Combinations, MissingCoefficientsAreNamedInTheAnalysisSummary) {
  // Combinations announced without their coefficients: the displacements
  // name what is missing, the analysis ends with the module notice and the
  // envelopes are not formed on top of the missing states.
  truss_two_cases();
  core::TAMMODELO.NumEstadosCombinados = 1;
  analyse();
  const std::vector<std::string> e = err();
  const std::vector<std::string> said{" ** ERROR ** En estados combinados",
                                      "    Falta informacion de coeficientes de ponderacion",
                                      "    durante el calculo de desplazamientos"};
  EXPECT_NE(std::search(e.begin(), e.end(), said.begin(), said.end()), e.end());
  const std::vector<std::string> w = avs();
  EXPECT_NE(std::find(w.begin(), w.end(), std::string(" ***ERROR en análisis. Módulo: COMBI"_l1)), w.end());
  const std::vector<std::string> v = evd();
  EXPECT_EQ(std::find(v.begin(), v.end(), " * ATENCION * No existen estados envolventes"), v.end());
}

TEST_F(Combinations, NoticesWhenThereAreNoCombinationsOrEnvelopes) {
  struct Case {
    int (*step)(int);
    const char* notice;
  };
  triangle_truss();
  for (const Case& c : {Case{analysis::COMBI, " * ATENCION * No existen estados combinados"},
                        Case{analysis::ENVOL, " * ATENCION * No existen estados envolventes"}}) {
    for (int report : {0, 1}) {
      SCOPED_TRACE(std::string(c.notice) + " report " + std::to_string(report));
      const std::size_t before = evd().size();
      status_.clear();
      EXPECT_EQ(c.step(report), 0);
      EXPECT_EQ(core::STATUS, 0);
      const std::vector<std::string> v = evd();
      const std::vector<std::string> added(v.begin() + static_cast<long>(before), v.end());
      EXPECT_EQ(added, report == 1 ? std::vector<std::string>{c.notice} : std::vector<std::string>{});
      EXPECT_TRUE(status_.empty());
    }
  }
  EXPECT_FALSE(exists("DE02"));
}

TEST_F(Combinations, TheCallersPrefixComesBackOnEveryWayOut) {
  truss_two_cases();
  analyse();
  struct Case {
    const char* what;
    bool with_coefficients;
    int expected;
  };
  for (const Case& c : {Case{"formed", true, 0}, Case{"missing coefficients", false, 1}}) {
    SCOPED_TRACE(c.what);
    if (c.with_coefficients)
      coefficients({{1.0, 1.0}});
    else
      erase("ESCO");
    core::PONPREF("Vort", "ane ");
    EXPECT_EQ(analysis::COMBI(1), c.expected);
    EXPECT_EQ(prefix(), "Vortane ");
    for (int (*routine)() : {analysis::MSDESE, analysis::MSESFE, analysis::MSTENE, analysis::MSFNUE}) {
      routine();
      EXPECT_EQ(prefix(), "Vortane ");
    }
  }
}

}  // namespace
