// Global stiffness assembly: the element stiffness matrices (pool arrays "ML"
// and "RIG" in core, or the records of the work file IERI) added into the
// symmetric banded matrix, block by block, in the row layout of
// banded_solver.hpp.  One block (NBLOQS = 1): the matrix stays in
// BLOQUES.rga for the triangularisation.  More blocks: they are assembled in
// pairs M, M + 1 (rga, rgb) and written in block order to the work file RIBL.
// The diagonal is checked and the condition estimated (ESTADO_ANALISIS:
// PivMin, PivMax with their equations, sumDiag, NumCon).
#pragma once

#include <cstdint>
#include <span>

namespace analysis {

// Largest NBANDA·NEQ for which the pool copy "Kred" (NEQ x NBANDA, column
// layout) of the assembled matrix is kept for the matrix query.
inline constexpr int LIMCOP = 60000;

// The assembly step (sizes from SISTEMA and TAMMODELO, prefix set by the
// caller).  ok := 0 on failure, with STATUS := 1 (report 0 also gives the
// fatal-error report "mEnsamMRE").
void mEnsamMRE(int& ok, int report);

// Assembles the matrix from NE element columns: ML (m1 x NBLOX, equation
// numbers) and RIG (m2 x NBLOX, packed upper triangles) are the pool arrays
// holding every element in core, or the buffers the records of IERI are read
// into (on_file).  rga and rgb hold NEQB·NBANDA doubles (rgb one double with
// one block); marks NE integers, zero.  zeroed: rga and rgb are zero already,
// so the first pair is not cleared.  0 success (also when interrupted), 1
// failure (message given).
int ENSAM(std::span<double> rga, std::span<double> rgb, std::span<double> RIG, int NEQ, int NEQB,
          int NBANDA, int NBLOQS, int ribl_unit, int ieri_unit, bool on_file, int NBLOX,
          std::span<std::int32_t> marks, int NE, std::span<std::int32_t> ML, int m1, int m2,
          int report, bool zeroed = false);

// Adds element column j (1-based; m1 degrees of freedom, ML and RIG with
// leading dimensions m1 and m2) into the pair of blocks M, M + 1 (rga, rgb):
// the rows of the element's free equations that fall in the pair.  done := 1
// when every free row was inside the pair, else 0.
void EnsamElem(int M, std::span<double> rga, std::span<double> rgb, int NEQB, int NBANDA,
               std::span<const std::int32_t> ML, int m1, int j, std::span<const double> RIG, int m2,
               int& done);

}  // namespace analysis
