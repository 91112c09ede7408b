// NLPQL on the Hock-Schittkowski set from the standard starting points:
// every problem ends with IFAIL 0 and f within 1e-5·(1 + |f*|), with the
// evaluations called from inside the iteration (mode 0), by reverse
// communication (mode 2, the driver's way), and with every direction taken
// from the relaxed sub-problem (mode 5).  The pool entries run the same set
// in nlpql_entries_test.cpp.
#include <gtest/gtest.h>

#include <cmath>

#include "core/state.hpp"
#include "hs_problems.hpp"
#include "solvers/nlpql/solve.hpp"

namespace {

TEST(NlpqlHS, ConjuntoCompletoEnCadaModo) {
  for (int modo : {0, 2, 5}) {
    for (const hs::ProblemaHS& p : hs::conjunto()) {
      solvers::Opciones o;
      o.modo = modo;
      const solvers::Solucion s = solvers::nlpql::resuelve_nlpql(p.problema(), p.x0, o);
      EXPECT_EQ(s.resultado, solvers::Resultado::Optimo) << p.nombre << " mode " << modo << ": " << s.codigo;
      EXPECT_NEAR(s.f, p.fopt, 1e-5 * (1 + std::abs(p.fopt))) << p.nombre << " mode " << modo;
      // The bounds hold at the end, also for a start outside them.
      for (int i = 0; i < p.n; ++i) {
        EXPECT_GE(s.x[i], p.xl[i] - 1e-9) << p.nombre;
        EXPECT_LE(s.x[i], p.xu[i] + 1e-9) << p.nombre;
      }
    }
  }
  core::ESTADO_OPTIM = {};
}

}  // namespace
