// Carrying the evaluation's results to the optimisers: the derivatives
// through the variable transformation, and the scaling of the objective,
// of the retained constraints and of the objective's derivatives.
//
// Sizes: nvd = ICPD(3) design variables, nvo = ICON(3) optimisation
// variables, nrest = ICPD(1) constraints, nret = ICON(1) retained ones
// (INDR).  State words: IDFO and IDRES 1 requested, -1 computed and not yet
// scaled, 0 scaled; IFOB and IRES above 0 a value newer than its scaled
// copy, 0 scaled.  The state of optimisation variable j's objective
// derivative DF(j) is kept in slot INDV(j) of IDFO, the slot of its design
// variable: MTRSDA sets it, MESFDA reads and clears it, so that a
// derivative is scaled exactly once.
#pragma once

namespace optimisation {

// DF(j) = sum over i of MTRS(i, j) DFOB(i), when every design variable
// with a coefficient in column j has its derivative computed (state -1),
// else DF(j) stands and its state is 1; DG(r, j) = sum over i of MTRS(i, j)
// DRES(r, i) for every retained constraint r whose IDRES(r, INDV(j)) is -1.
// The sums skip the coefficients of 0.  A missing array: the fatal-error
// report "MTRSDA".
void MTRSDA();

// With factors: the scale factors SCFO of the objective (1, or with ESFO
// "SI" 1 / FE_FO, or |FOBJ| not below 1e-4) and SCRE of every constraint (1,
// or with ESRE "SI" |REST(i)| not below 1e-4).  With scale: F = FOBJ / SCFO,
// DF(j) / SCFO, G(r) = REST(INDR(r)) / SCRE, each only when newer than its
// scaled copy, and their states to 0.  A missing array: the fatal-error
// report "MESFDA".
void MESFDA(int factors, int scale);

}  // namespace optimisation
