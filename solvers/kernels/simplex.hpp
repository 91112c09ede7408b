// A small simplex method in single precision on module storage: the linear
// program is a tableau T (rows = constraints, columns = variables) with the
// basic values XB; the cost of column j is j itself.  BASSPX builds a
// starting basis from candidate columns, SIMPLX iterates, PIVSPX is one pivot
// step.  Their lines go to the standard output (unit 6).  No routine of the
// program calls them; LlenaSimplex sets a program into the storage.
#pragma once

#include <array>
#include <span>
#include <vector>

namespace solvers::kernels {

inline constexpr int kFilasSimplex = 150;  // rows of the tableau

// The module storage.  T is 150 rows by NCOL columns, by columns.
struct ModuloSimplex {
  int NCOL = 0, MROW = 0, ITMAX = 0;
  std::vector<float> T;
  std::array<float, kFilasSimplex> XB{}, XT{};
  std::array<int, kFilasSimplex> BASIS{};
  std::vector<int> INBAS;  // per column: its row in the basis, 0 when not basic
  std::vector<int> CAND;   // candidate columns for the starting basis (0 skipped)
  float ZTOL = 0.0f, PTOL = 0.0f;
};
inline ModuloSimplex SIMPLEX;

// Sets the program: T (MROW x NCOL by columns), XB (MROW), the candidates
// and the iteration limit.  0, or 1 when MROW is outside 1..150 or NCOL < 1
// (the storage is then left as it was).
int LlenaSimplex(int NCOL, int MROW, int ITMAX, std::span<const float> T, std::span<const float> XB,
                 std::span<const int> CAND);

// A pivot step at (row, column).
void PIVSPX(int fila, int columna);
// The starting basis from the candidates; 0, or 1 after its "Singular" or
// "Almost singular" line (the routine stops there).
int BASSPX();
// The simplex iterations; they stop after their closing line.
void SIMPLX();
// i·r in single precision.
float MULSPX(int i, float r);

}  // namespace solvers::kernels
