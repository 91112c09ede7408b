// The explicit approximations of the approximation loop: around the
// expansion point x0 (XO) of a sub-problem, the objective and the retained
// constraints (g >= 0 satisfied) are replaced by separable functions built
// from their values and first derivatives there.  APRO chooses the kind:
//
//   "SLA"  linear                "SIA"  reciprocal
//   "SHA"  hybrid: per term linear or reciprocal, whichever is the more
//          conservative at the trial point
//   "GPA"  a power of the variable (exponent PGPA; 0 linear, 1 logarithmic,
//          2 reciprocal)       "GHA"  two powers (PMIN, PMAX) by the sign
//          of the derivative
//   "MMA"  moving asymptotes: terms in 1/(U - x) and 1/(x - L), the
//          asymptotes closing on a variable that oscillates and opening on
//          one that moves steadily
//
// DIAPRO evaluates the primal approximation at the solver's trial point
// (VOPT); DUAPRO evaluates the dual of "SHA" or "MMA" at the multipliers
// MUL, and DUAL maximises it with VF13.  Every form but the linear one
// needs positive variables at the expansion point: a sub-problem whose
// x0 has a value of 0 or less is refused when it is set up.
//
// Layouts: DF n (+1), G mm, DG mm x (n + 1) a row per constraint; FA, DFA
// n, GA m, DGA n x m a column per constraint; PGMM, QGMM n x m.
#pragma once

#include <span>
#include <string>

namespace optimisation {

// The approximation's data: the kind and its parameters, and views of its
// arrays (those of the pool, or of a test).
struct Aproximacion {
  std::string apro;  // 4 characters
  int n = 0, m = 0, ld_dg = 1;
  int k = 1;           // the sub-problem's number (ITERSUB)
  bool limov = true;   // move limits on
  double pgpa = 1.0, pmin = 0.0, pmax = 2.0, tmm = 0.25, stmm = 0.75, rlmm = 0.75;
  std::span<double> x, x0, DF, G, DG;
  double* F = nullptr;
  double* FA = nullptr;
  std::span<double> DFA, GA, DGA;
  std::span<double> XUMI, XUMA, XAMI, XAMA;
  // Moving asymptotes.
  std::span<double> L, U, X1, X2, PF, QF, PG, QG, RG, W1, W2;
  double* RF = nullptr;
  // The dual: multipliers, its value and gradient, the Lagrangian's
  // coefficients of the moving asymptotes.
  std::span<double> MUL, DLG, AUXP, AUXQ;
  double* LG = nullptr;
  int evolution_unit = -1;

  double dg(int j, int i) const { return DG[static_cast<std::size_t>(j) + static_cast<std::size_t>(i) * ld_dg]; }
};

// The primal approximation at x: values (FA, GA) and/or derivatives (DFA,
// DGA) of the kinds "SLA", "SIA", "SHA", "GPA" and "GHA".
void evalua_primal(const Aproximacion& a, bool values, bool derivatives);

// The moving asymptotes of sub-problem k, the approximation limits XAMI
// and XAMA (inside the asymptotes also with the move limits off) and the
// coefficients; the history XO1, XO2 moves on.
void COEFMM(Aproximacion& a);
// The moving-asymptote approximation at x (the set-up first when first).
void APROMM(Aproximacion& a, bool values, bool derivatives, bool first);

// The dual at MUL: the primal point x(λ) into x; with value the dual
// function into LG and its gradient into DLG.  "SHA" (the hybrid form, a
// term's kind by the sign of its derivative) or "MMA" (set up first when
// first).
void dual_sha(const Aproximacion& a, bool value);
void dual_mma(Aproximacion& a, bool value, bool first);

// The pool's routines.  mode 0 values and derivatives, 1 values, 2
// derivatives; an unknown kind: " Aproximacion <APRO> no implementada."
// and the fatal-error report.
void DIAPRO(int mode);
void DUAPRO(int mode);
// Maximises the dual with VF13 ("VF13" is the only algorithm); VOPT holds
// the primal point of the last multipliers.
void DUAL(std::string_view algorithm);

// The views of the pool's arrays for the kind in use; false after the
// fatal-error report of the routine named.
bool ASMEDI(Aproximacion& a, bool dual, std::string_view routine);

// Refuses, with its records and the fatal-error report "SUBPRO", a kind
// that needs positive variables when x0 has one of 0 or less; true when the
// sub-problem can be built.
bool variables_positivas(const Aproximacion& a, bool dual);

}  // namespace optimisation
