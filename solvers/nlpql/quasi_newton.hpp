// The quasi-Newton matrix of NLPQL: B = L·Dg·L', L unit lower triangular in
// the strict lower triangle of an N x N array LM (leading dimension LD), Dg
// positive on the diagonal; the upper triangle with the diagonal of the same
// array holds R = Dg^½·L', rebuilt after every update for the sub-problem.
#pragma once

#include <span>

namespace solvers::nlpql {

// Damped BFGS update after a step s = ALPHA·D: SBS holds d'B d on entry and
// s'B s on return; BS holds B d on entry (overwritten); GLN, GLO the gradients
// of the Lagrangian at the new and the old point; Q is a work vector.  When
// s'q < DAMP·s'B s, q becomes θ q + (1 − θ) B s with s'q = DAMP·s'B s.
void BFGSQL(int N, int LD, double ALPHA, double& SBS, double DAMP, std::span<double> BS, std::span<double> Q,
            std::span<const double> GLN, std::span<const double> GLO, std::span<const double> D,
            std::span<double> Dg, std::span<double> LM);

// L·Dg·L' := L·Dg·L' + Z Z' − W W' (the downdate floored at 1e-12); Z and W
// are overwritten.
void LDLTQL(int N, int LD, std::span<double> LM, std::span<double> Dg, std::span<double> Z, std::span<double> W);

// R := Dg^½·L' in the upper triangle of LM and V := R'⁻¹ G.  A diagonal √Dg(j)
// not above TOL sets IFAIL = 3 (with its line on the unit when INFA) and stops.
void FACTQL(int N, int LD, std::span<const double> Dg, double TOL, int& IFAIL, int INFA, std::span<double> LM,
            std::span<double> V, std::span<const double> G, int unit);

// OUT(i) = B(i) − U(M+i) − U(K+i), B = ALT when FLAG ≠ 0 else DF; with FLAG = 0
// also − Σ U(j)·DG(j, i) over the constraints whose U(j) is not 0.
void GLAGQL(int N, int M, int LDG, int K, std::span<const double> DF, std::span<const double> ALT,
            std::span<double> OUT, std::span<const double> U, std::span<const double> DG, int FLAG);

}  // namespace solvers::nlpql
