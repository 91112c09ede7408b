// Elimination with complete pivoting (see elimination.hpp).
#include "solvers/kernels/elimination.hpp"

#include <array>
#include <cmath>
#include <utility>

namespace solvers::kernels {

// Gaussian elimination on a local copy of A: each step brings the row of the largest remaining
// element into place and only notes its column, and back substitution then follows the noted
// columns. B is overwritten step by step.
void ELIMPC(std::span<double> B, std::span<const double> A, int N, int& INFO) {
  constexpr int kMax = 4;  // the local copy holds 4 x 4 values
  INFO = -1;
  if (N < 1 || N > kMax) return;
  std::array<double, kMax * kMax> a{};
  const auto at = [&a](int i, int j) -> double& { return a[(i - 1) + (j - 1) * kMax]; };
  for (int j = 1; j <= N; ++j)
    for (int i = 1; i <= N; ++i) at(i, j) = A[(i - 1) + (j - 1) * N];
  INFO = 0;
  // The largest element (the first of equal ones, by columns).
  int pr = 1, pc = 1;
  double mayor = 0.0;
  for (int j = 1; j <= N; ++j)
    for (int i = 1; i <= N; ++i)
      if (std::abs(at(i, j)) > mayor) {
        mayor = std::abs(at(i, j));
        pr = i, pc = j;
      }
  if (mayor <= 0.0) {
    INFO = -1;
    return;
  }
  const double primero = mayor;
  std::array<int, kMax + 1> columna{};
  std::array<bool, kMax + 1> usada{};
  for (int k = 1; k <= N; ++k) {
    const double piv = at(pr, pc);
    // Only the first weak pivot is recorded: after a first pivot of 1000, one of 0.01 or less puts
    // its step number in INFO.
    if (INFO == 0 && std::abs(piv) - 1.0e-5 * primero <= 0.0) INFO = k;
    for (int j = 1; j <= N; ++j) std::swap(at(pr, j), at(k, j));
    std::swap(B[pr - 1], B[k - 1]);
    columna[k] = pc;
    usada[pc] = true;
    for (int j = 1; j <= N; ++j) at(k, j) /= piv;
    B[k - 1] /= piv;
    mayor = 0.0;
    int nr = 0, nc = 0;
    for (int i = k + 1; i <= N; ++i) {
      // Saved first, because the loop below turns at(i, pc) itself into zero.
      const double f = at(i, pc);
      for (int j = 1; j <= N; ++j) {
        at(i, j) -= f * at(k, j);
        if (!usada[j] && std::abs(at(i, j)) > mayor) {
          mayor = std::abs(at(i, j));
          nr = i, nc = j;
        }
      }
      B[i - 1] -= f * B[k - 1];
    }
    // No rows are left below the last one, so mayor is 0 here without meaning a singular matrix.
    if (k == N) break;
    if (mayor <= 0.0) {
      INFO = -1;
      return;
    }
    pr = nr, pc = nc;
  }
  // Back substitution, each unknown to its own place.
  std::array<double, kMax + 1> x{};
  // For rows (1, 2), (3, 4) and B = (5, 11) the pivots are 4 and -0.5 and columna is 2, 1: x(1) =
  // 1 comes first, then x(2) = 2.75 - 0.75 * 1 = 2.
  for (int k = N; k >= 1; --k) {
    double s = B[k - 1];
    for (int j = k + 1; j <= N; ++j) s -= at(k, columna[j]) * x[columna[j]];
    x[columna[k]] = s;
  }
  for (int i = 1; i <= N; ++i) B[i - 1] = x[i];
}

}  // namespace solvers::kernels
