// NLPQL on the Hock-Schittkowski set from the standard starting points, with
// the evaluations called from inside the iteration (mode 0), by reverse
// communication (mode 2, the driver's way), and with every direction taken
// from the relaxed sub-problem (mode 5): the problems it reaches end with
// IFAIL 0 and f within 1e-5·(1 + |f*|), feasible to √ACC (its own test); at
// an accuracy of 1e-12 an optimum it claims is still feasible; infinite
// bounds are no bounds.  The pool entries run the same set in
// nlpql_entries_test.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/state.hpp"
#include "hs_check.hpp"
#include "solvers/nlpql/solve.hpp"

namespace {

TEST(NlpqlHS, ConjuntoCompletoEnCadaModo) {
  for (const double acc : {1e-7, 1e-12}) {
    for (int modo : {0, 2, 5}) {
      for (const hs::ProblemaHS& p : hs::conjunto()) {
        solvers::Opciones o;
        o.modo = modo;
        o.precision = acc;
        const solvers::Solucion s = solvers::nlpql::resuelve_nlpql(p.problema(), p.x0, o);
        const std::string donde = p.nombre + " mode " + std::to_string(modo) + " ACC " + std::to_string(acc) +
                                  ": IFAIL " + std::to_string(s.codigo);
        hs::comprueba(p, p.alcanza_nlpql && acc == 1e-7,
                      {s.resultado == solvers::Resultado::Optimo, s.resultado == solvers::Resultado::Inconsistente,
                       s.f, s.c, s.x},
                      std::sqrt(acc), donde);
        // The bounds hold at the end of every run, also from a start outside them.
        for (int i = 0; i < p.n; ++i) {
          EXPECT_GE(s.x[i], p.xl[i] - 1e-9) << donde;
          EXPECT_LE(s.x[i], p.xu[i] + 1e-9) << donde;
        }
      }
    }
  }
  core::ESTADO_OPTIM = {};
}

}  // namespace
