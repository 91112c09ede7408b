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
#include <functional>
#include <span>
#include <string>
#include <vector>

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

// The gradient of a constraint that is not active is left as it was (the
// driver's GRAD evaluates only the rows that "ACTI" asks for); when the
// constraints are scaled, the kept row must stay the scaled gradient and not
// be scaled again at every iteration.  With linear constraints a kept row is
// exact, so a run that skips the inactive rows is the run that evaluates them
// all, iterate for iterate.
TEST(NlpqlHS, FilaDeRestriccionInactivaConservadaNoSeReescala) {
  solvers::Problema p;
  p.n = 2;
  p.m = 2;
  p.xl = {-1.0e4, -1.0e4};
  p.xu = {1.0e4, 1.0e4};
  // 5000 − x1 − x2 (scaled by 1/√5000) is inactive at the start and binds at
  // the optimum (2500, 2500); x1 + 100 (scaled by 1/10) never binds.
  p.valores = [](std::span<const double> x, double& f, std::span<double> c) {
    f = std::pow(x[0] - 3000, 2) + std::pow(x[1] - 3000, 2);
    c[0] = 5000 - x[0] - x[1];
    c[1] = x[0] + 100;
  };
  const auto gradientes = [](bool todas) {
    return [todas](std::span<const double> x, std::span<double> df, const solvers::Jacobiano& dc,
                   const std::function<bool(int)>& activa) {
      df[0] = 2 * (x[0] - 3000);
      df[1] = 2 * (x[1] - 3000);
      if (todas || activa(1)) dc(1, 1) = -1, dc(1, 2) = -1;
      if (todas || activa(2)) dc(2, 1) = 1, dc(2, 2) = 0;
    };
  };
  for (int modo : {0, 2}) {
    solvers::Opciones o;
    o.modo = modo;
    p.gradientes = gradientes(true);
    const solvers::Solucion todas = solvers::nlpql::resuelve_nlpql(p, std::vector<double>{0.0, 0.0}, o);
    p.gradientes = gradientes(false);
    const solvers::Solucion activas = solvers::nlpql::resuelve_nlpql(p, std::vector<double>{0.0, 0.0}, o);
    const std::string donde = "mode " + std::to_string(modo);
    EXPECT_EQ(todas.codigo, 0) << donde;
    EXPECT_NEAR(todas.x[0], 2500.0, 1e-6) << donde;
    EXPECT_NEAR(todas.x[1], 2500.0, 1e-6) << donde;
    EXPECT_EQ(activas.codigo, todas.codigo) << donde;
    EXPECT_EQ(activas.iteraciones, todas.iteraciones) << donde;
    EXPECT_EQ(activas.evaluaciones, todas.evaluaciones) << donde;
    EXPECT_EQ(activas.x, todas.x) << donde;
    EXPECT_EQ(activas.f, todas.f) << donde;
  }
  core::ESTADO_OPTIM = {};
}
