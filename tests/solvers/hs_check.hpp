// The check of a solver's run on the Hock-Schittkowski set, shared by the
// tests of both solvers and of their pool entries.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "hs_problems.hpp"

namespace hs {

// Σ|c_j| over the equalities and Σ max(0, −c_j) over the inequalities.
inline double violacion(const ProblemaHS& p, std::span<const double> c) {
  double v = 0.0;
  for (int j = 0; j < p.m; ++j) v += j < p.me ? std::abs(c[j]) : std::max(0.0, -c[j]);
  return v;
}

struct Final {
  bool optimo;          // the solver claims the optimality conditions
  bool inconsistente;   // it claims the linearised constraints inconsistent
  double f;
  std::span<const double> c, x;
};

// A run from the standard start.  When the solver reaches the problem's
// optimum (alcanza) it ends there, optimal.  Whether it reaches it or not, an
// optimum it claims lies at f*, inside the bounds and feasible to holgura;
// and it never claims the linearised constraints inconsistent: every problem
// of the set is feasible, and a sub-problem relaxed towards the current
// point always has a solution.
inline void comprueba(const ProblemaHS& p, bool alcanza, const Final& r, double holgura, const std::string& donde) {
  if (alcanza) {
    EXPECT_TRUE(r.optimo) << donde;
  }
  EXPECT_FALSE(r.inconsistente) << donde;
  if (!r.optimo) return;
  EXPECT_NEAR(r.f, p.fopt, 1e-5 * (1 + std::abs(p.fopt))) << donde;
  EXPECT_LE(violacion(p, r.c), holgura) << donde;
  for (int i = 0; i < p.n; ++i) {
    EXPECT_GE(r.x[i], p.xl[i] - 1e-9) << donde << " x" << i + 1;
    EXPECT_LE(r.x[i], p.xu[i] + 1e-9) << donde << " x" << i + 1;
  }
}

}  // namespace hs
