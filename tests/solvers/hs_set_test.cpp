// The Hock-Schittkowski set itself: its gradients agree with central
// differences of its values at the starting point and at a shifted point,
// so that a solver test that fails points at the solver, not at the data.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "hs_problems.hpp"

namespace {

TEST(ConjuntoHS, GradientesConcuerdanConDiferenciasCentrales) {
  for (const hs::ProblemaHS& p : hs::conjunto()) {
    for (double desplazamiento : {0.0, 0.37}) {
      std::vector<double> x = p.x0;
      for (double& v : x) v += desplazamiento;
      std::vector<double> df(p.n), dc(std::max(p.m, 1) * p.n), c(std::max(p.m, 1));
      const solvers::Jacobiano jac{dc.data(), 1, std::max(p.m, 1)};
      p.gradientes(x.data(), df.data(), jac);
      for (int i = 0; i < p.n; ++i) {
        const double h = 1e-6 * std::max(1.0, std::abs(x[i]));
        std::vector<double> xp = x, xm = x, cp(c.size()), cm(c.size());
        xp[i] += h;
        xm[i] -= h;
        double fp = 0, fm = 0;
        p.valores(xp.data(), fp, cp.data());
        p.valores(xm.data(), fm, cm.data());
        const double tol = 1e-5 * (1 + std::abs(df[i]));
        EXPECT_NEAR(df[i], (fp - fm) / (2 * h), tol) << p.nombre << " df " << i + 1;
        for (int j = 1; j <= p.m; ++j)
          EXPECT_NEAR(jac(j, i + 1), (cp[j - 1] - cm[j - 1]) / (2 * h), 1e-5 * (1 + std::abs(jac(j, i + 1))))
              << p.nombre << " dc " << j << "," << i + 1;
      }
    }
  }
}

}  // namespace
