// Dense elimination with complete pivoting for a small square system
// (N from 1 to 4).  No routine of the program calls it.
#pragma once

#include <span>

namespace solvers::kernels {

// Solves A x = B (A N x N by columns, not changed) and leaves x in B.
// INFO 0 solved; k when the pivot of step k was not above 1e-5 times the
// first (the elimination goes on); −1 for a zero matrix, a zero remaining
// block, or N outside 1..4 (then B is untouched).
void ELIMPC(std::span<double> B, std::span<const double> A, int N, int& INFO);

}  // namespace solvers::kernels
