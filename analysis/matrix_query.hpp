// The matrices of the last linear analysis, expanded for display: element
// matrices while they stay in core, the assembled banded matrix Kred and the
// load vectors VCnnA.
#pragma once

#include <span>
#include <string_view>

namespace analysis {

// Fills out (n rows x ncols columns, column by column, leading dimension n)
// for the order, under the analysis data set's prefix (the caller's restored):
//   "kij"  local stiffness of element e (RIL), n = ncols = its dofs
//   "Kij"  global stiffness of element e (RIG)
//   "Rij"  orientation R of element e (ST), 3 x 3; for a pinned bar the axes
//          of the default auxiliary point (y towards global Y, or ∓X for a
//          bar along Y)
//   "Kred" the leading n x ncols block of the assembled stiffness matrix
//   "Pred" the first n entries of the load vectors of the simple cases 1 .. ncols
// Zeros where nothing is available.  An element order refused because the
// matrices are not in core gives an "ATENCION_NoA" notice and STATUS 1.
// out must hold n·ncols values (fewer: nothing is written).
void MatricesElem(int e, std::string_view order, std::span<double> out, int n, int ncols);

// The block of rows i0 .. i0+n-1 and columns j0 .. j0+ncols-1 (1-based) of
// the assembled stiffness matrix, expanded from the band of Kred, column by
// column into out (n·ncols values); entries outside the matrix are zero.
// 0, or 1 when Kred or its sizes are not available.
int Kred_bloque(int i0, int j0, int n, int ncols, std::span<double> out);

}  // namespace analysis
