/*
 * Factorises one random band matrix reps times, restoring it before each pass; the fixed seed
 * repeats the same matrix between runs.
 */
#include "analysis/banded_solver.hpp"
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>
using namespace analysis;
int main(int argc, char** argv) {
  int n = atoi(argv[1]), B = atoi(argv[2]), reps = atoi(argv[3]);
  std::vector<double> A((size_t)n * B);
  std::mt19937 g(1); std::uniform_real_distribution<double> u(-1, 1);
  // The diagonal 2B exceeds the off-diagonal sum: for B = 3, 6 against at most 4.
  for (int r = 0; r < n; ++r) { for (int k = 1; k < B; ++k) A[(size_t)r*B+k] = (r+k<n)? u(g):0; A[(size_t)r*B] = 2.0*B; }
  std::vector<int32_t> loco(n + B - 1);
  auto X = A;
  for (int rep = 0; rep < reps; ++rep) {
    std::copy(A.begin(), A.end(), X.begin());
    double pm = 0; int sing = 0;
    calcula_LOCO(X, n, B, loco);
    FacAA(X, 1e-14, pm, loco, n, B, 1, n, 1, sing, 1);
  }
}
