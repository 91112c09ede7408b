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
  struct Problema {
    std::string_view file;
    double weight;  // lb
  };
  struct Metodo {
    std::string_view meto, algo, apro;
  };
  // Ten bars (min. area 0.1 in2), the 25-bar tower (0.01 in2) and the
  // 72-bar tower (0.1 in2).
  for (const Problema p : {Problema{"diez_barras.dvt", 5060.85}, Problema{"torre_25_barras.dvt", 545.22},
                           Problema{"torre_72_barras.dvt", 379.62}}) {
    for (const Metodo m : {Metodo{"DIEX", "NLPQ", "SHA"}, Metodo{"DIAP", "NLPQ", "SHA"}, Metodo{"DUAP", "VF13", "MMA"}}) {
      const std::string name = std::string(p.file) + " " + std::string(m.meto) + "-" + std::string(m.apro);
      prepara(example(std::string(p.file)));
      // The method chosen; every other option is the example's own: a
      // starting design far outside the constraints scaled onto them first
      // (ESCV), move limits of a tenth of the range (TIPL VMAX), sub-problems
      // solved tightly (ACC) without oscillation control over the
      // asymptotes' own damping, and room for the sub-problems of the dual
      // of the asymptotes, which creeps on the smallest areas of the 25-bar
      // tower (MAXISU).
      opcion("METO", m.meto), opcion("ALGO", m.algo), opcion("APRO", m.apro);
      optimisation::MP_OPTIM("VARS_CONT");
      EXPECT_EQ(core::STATUS, 0) << name << testing::PrintToString(errors());
      EXPECT_NEAR(D("FOBJ", 1), p.weight, 0.005 * p.weight) << name;
      EXPECT_GE(peor_restriccion(), -1e-3) << name;
    }
  }
}

}  // namespace
