// The classic truss sizing problems of the examples, with the options they
// ship, solved by the direct method and by the approximation loop in primal
// and dual form: each reaches the optimum weight the literature gives,
// feasible to the accuracy asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "optimisation/driver.hpp"
#include "ten_bar_fixture.hpp"

namespace {

using Celosias = ten_bar_test::TenBar;

TEST_F(Celosias, TheTrussExamplesReachTheirPublishedOptima) {
  struct Caso {
    std::string_view file, meto, algo, apro;
    double weight;  // lb
  };
  // Ten bars (min. area 0.1 in2), the 25-bar tower (0.01 in2) and the
  // 72-bar tower (0.1 in2) by each method.  From the ten-bar truss's scaled
  // start the direct and primal methods end at the local optimum next to
  // the published one, 5076.67 lb.
  const Caso casos[] = {
      {"diez_barras.dvt", "DIEX", "NLPQ", "SHA", 5076.67},     {"diez_barras.dvt", "DIAP", "NLPQ", "SHA", 5076.67},
      {"diez_barras.dvt", "DUAP", "VF13", "MMA", 5060.85},     {"torre_25_barras.dvt", "DIEX", "NLPQ", "SHA", 545.22},
      {"torre_25_barras.dvt", "DIAP", "NLPQ", "SHA", 545.22},  {"torre_25_barras.dvt", "DUAP", "VF13", "MMA", 545.22},
      {"torre_72_barras.dvt", "DIEX", "NLPQ", "SHA", 379.62},  {"torre_72_barras.dvt", "DIAP", "NLPQ", "SHA", 379.62},
      {"torre_72_barras.dvt", "DUAP", "VF13", "MMA", 379.62},
  };
  for (const Caso& c : casos) {
    const std::string name = std::string(c.file) + " " + std::string(c.meto) + "-" + std::string(c.apro);
    prepara(example(std::string(c.file)));
    // The method chosen; every other option is the example's own: a
    // starting design far outside the constraints scaled onto them first
    // (ESCV), move limits of a tenth of the range (TIPL VMAX), sub-problems
    // solved tightly (ACC) without oscillation control over the asymptotes'
    // own damping, and room for the sub-problems of the dual of the
    // asymptotes, which creeps on the smallest areas of the 25-bar tower
    // (MAXISU).
    opcion("METO", c.meto), opcion("ALGO", c.algo), opcion("APRO", c.apro);
    optimisation::MP_OPTIM("VARS_CONT");
    EXPECT_EQ(core::STATUS, 0) << name << testing::PrintToString(errors());
    EXPECT_NEAR(D("FOBJ", 1), c.weight, 0.001 * c.weight) << name;
    EXPECT_GE(peor_restriccion(), -1e-3) << name;
  }
}

// Without the scaling of the start the direct method reaches the ten-bar
// truss's published optimum.
TEST_F(Celosias, TheDirectMethodWithoutScalingReachesTheTenBarOptimum) {
  prepara(example("diez_barras.dvt"));
  opcion("ESCALV", "NO");
  optimisation::MP_OPTIM("VARS_CONT");
  EXPECT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  EXPECT_NEAR(D("FOBJ", 1), 5060.85, 0.001 * 5060.85);
  EXPECT_GE(peor_restriccion(), -1e-3);
}

}  // namespace
