// The quadratic programs of VF13.
//
// QPVF: minimise ½ x'G x + grad'x subject to a_k'x ≥ b_k (k = 1..m, the
// first meq as equalities) and xl ≤ x ≤ xu, by a dual active-set method: from
// the unconstrained minimum it adds the most violated constraint (scaled by
// its normal's length) one at a time and drops active inequalities whose
// multipliers would turn negative, so that every iterate minimises the
// quadratic on its active set.  The factorisation G = U'U gives Z = U⁻¹
// (G⁻¹ = Z Z'); the active normals N satisfy Z'N = [R; 0], R upper
// triangular, both kept by Givens rotations as constraints come and go.  G
// need not be positive definite: a multiple of the identity, diag, is added
// to its diagonal for the solve and taken off before the return.
//
// SUBQVF: VF13's step from such a program in the step and a relaxation
// variable ξ that scales the violated linearised constraints, so that the
// program always has a solution; ξ tells whether the constraints are
// consistent.
//
// Constraint numbers (iact): k ≤ m general, m + j the lower bound of x_j,
// m + n + j its upper bound.
#pragma once

#include <cstdint>
#include <span>

namespace solvers::vf13 {

// Length of QPVF's workspace: 1.5 n² + 7.5 n + m.
constexpr int longitud_trabajo_qpvf(int n, int m) { return (3 * n * n + 15 * n) / 2 + m; }

// a: columns of at least n rows (leading dimension ia), one per general
// constraint; G: n x n (leading dimension ig), its diagonal restored on
// return.  Out: x, nact and iact(1..nact) the active constraints, w(1..nact)
// their multipliers (in the orientation of their constraints), info the
// number of iterations (0 after a stop of the growth test, −k when
// constraint k has a zero normal that cannot hold or is dependent on the
// active ones), diag the shift.  w holds longitud_trabajo_qpvf(n, m) values.
void QPVF(int n, int m, int meq, std::span<const double> xl, std::span<const double> xu,
          std::span<const double> a, int ia, std::span<const double> b, std::span<const double> grad,
          std::span<double> G, int ig, std::span<double> x, int& nact, std::span<std::int32_t> iact, int& info,
          double& diag, std::span<double> w);

// The step of one VF13 iteration: d (n + 1 values, the last ξ) and the
// multipliers lambda (m; scratch for the right-hand sides on entry).  cn has
// columns of leading dimension ic ≥ n + 1 (row n + 1 written here); B is
// (n + 1) x (n + 1); xl, xu and q the step's bounds and linear term (n + 1
// each); w the program's workspace.  primera: the first step of a run (the
// bounds and B's last row and column are set then).  Returns 0, or 5 when
// the linearised constraints seem inconsistent.
int SUBQVF(int n, int m, int meq, std::span<const double> g, std::span<const double> c, std::span<double> cn,
           int ic, std::span<double> lambda, std::span<double> B, std::span<double> d, std::span<double> xu,
           std::span<double> xl, std::span<double> q, std::span<std::int32_t> iact, std::span<double> w,
           bool primera);

}  // namespace solvers::vf13
