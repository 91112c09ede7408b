// The quadratic sub-problem of NLPQL in least-squares form.
//
//     minimise ½‖R d + v‖²   (= ½ d'B d + g'd + const, B = R'R, R'v = g)
//     subject to A(j)·d + c(j) = 0  (j = 1..ME),  A(j)·d + c(j) ≥ 0  (j = ME+1..M),
//                l ≤ d ≤ u.
//
// SUBPQL turns it into a least-distance problem in y = R d + v (minimise
// ½‖y‖² under C y = e and G y ≥ h, with C = A_eq·R⁻¹, G = [A_in·R⁻¹; R⁻¹; −R⁻¹]),
// solves it (DMINQL, LDPQL through the dual non-negative least-squares problem
// NNLS) and recovers d and the multipliers.  Equality rows are eliminated by
// Householder transformations of C from the right; the inequality and bound
// rows, transformed alike, form a reduced least-distance problem in the
// remaining components, so that every row holds together.
//
// Pure kernels: no pool, no file, except the one line NNLS writes to the unit
// it is given when it gives up.  Matrices by columns from 1 with explicit
// leading dimensions; every output is left as computed so far on failure.
#pragma once

#include <cstdint>
#include <span>

namespace solvers::nlpql {

// Workspace of SUBPQL for a sub-problem of M rows (ME equalities) in N
// variables: its own layout plus the least-distance solver's.
int longitud_trabajo_subpql(int M, int ME, int N);

// The sub-problem.  R is LDR x N (upper triangle with the diagonal read; no
// zero diagonal element), A is MMAX x N (row j = constraint j), c has M values,
// l and u the bounds of d.  Out: d (N), U (multipliers: M constraints, then N
// lower bounds, then N upper bounds; positions a case does not reach keep their
// values), MODE 0 solved, 1 bad dimensions (ME ≥ N) or a zero pivot of the
// equality rows, 2 NNLS iteration limit, 3 incompatible rows.  W holds at least
// longitud_trabajo_subpql(M, ME, N) values, JW one integer per inequality row
// (M − ME + 2N).  limite_nnls > 0 replaces the NNLS limit of 3 passes per row.
void SUBPQL(int M, int ME, int MMAX, int N, int LDR, std::span<const double> R, std::span<const double> v,
            std::span<const double> A, std::span<const double> c, std::span<const double> l,
            std::span<const double> u, std::span<double> d, std::span<double> U, int& MODE, std::span<double> W,
            std::span<std::int32_t> JW, int unit, int limite_nnls = 0);

// min ½‖x‖² subject to C x = e (MC rows, leading dimension LC) and G x ≥ h
// (MG rows, leading dimension LG).  mode 1 solved, 2 bad dimensions (MC ≥ N)
// or a zero pivot, otherwise the mode of LDPQL.  U receives the MC equality
// multipliers, then the MG inequality multipliers.  C, e, G and h are
// overwritten; W holds the least-distance workspace plus MC values.
void DMINQL(double* C, int LC, int MC, int N, double* e, double* G, int LG, int MG, double* h, double* x,
            double& xnorm, double* W, std::int32_t* JW, int& mode, double* U, int unit, int limite_nnls = 0);

// min ½‖x‖² subject to G x ≥ h (MG rows, leading dimension LG): mode 1 solved,
// 2 N < 1, 3 NNLS iteration limit, 4 incompatible rows.  U(1..MG) the
// multipliers.  W holds (N+1)·(MG+2) + 2·MG values, JW MG integers.
void LDPQL(const double* G, int LG, int MG, int N, const double* h, double* x, double& xnorm, double* W,
           std::int32_t* JW, int& mode, double* U, int unit, int limite_nnls = 0);

// min ‖A x − b‖ subject to x ≥ 0, A of M rows and N columns (leading
// dimension MDA); A and b are overwritten, w receives the dual vector, z
// (M values) and index (N integers) are workspace.  mode 1 solved, 2 bad
// dimensions, 3 iteration limit (itmax passes, 3·N when 0), which writes
// " NNLS Excesivo numero de iteraciones." to the unit.
void NNLS(double* A, int MDA, int M, int N, double* b, double* x, double& rnorm, double* w, double* z,
          std::int32_t* index, int& mode, int unit, int itmax = 0);

// Householder transformation: mode 1 constructs it from the vector u (element
// k at u[(k−1)·iue]) with pivot lpivot and the elements l1..m, and applies it
// to ncv vectors of c; mode 2 applies one constructed earlier.  up holds its
// extra value.  Vector k of c starts icv·(k−1) after c, its elements ice apart.
void HOUSQL(int mode, int lpivot, int l1, int m, double* u, int iue, double& up, double* c, int ice, int icv,
            int ncv);

// Givens rotation of (a, b): cos, sin and the norm sig.
void GIVCQL(double a, double b, double& cos, double& sin, double& sig);
// Applies it: x' = cos·x + sin·y, y' = cos·y − sin·x.
void GIVAQL(double cos, double sin, double& x, double& y);

}  // namespace solvers::nlpql
