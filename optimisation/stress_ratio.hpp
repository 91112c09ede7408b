// Stress ratio, the sizing method that runs a design problem end to end:
// each iteration takes, for every element property with a design variable,
// a multiplier from the worst ratio 1 - g of its stress and buckling
// constraints ("TENS", "PAND"), the worst squared ratio of its slenderness
// constraints ("ESBE") and the worst displacement ("DESP") and global
// stability (1 / (g + 1), "ESTG") ratios of the whole structure, each
// raised to its exponent (EXPRT, EXPRE, EXPRD, EXPR_EG), multiplies the
// variable by it, clips it to its bounds and evaluates the new design.  The
// same update with the method code "esca" and every exponent 1 gives the
// design scaling, whose one factor for all properties is the largest ratio
// of all.  Only the constraints of the load states in which a family is
// active (ESTC_RTP, ESTC_RE, ESTC_RD, ESTC_REG) count.
//
// After every update the table of factors goes to the results file:
//   " Factores de Escalado. Método: srat Variables continuas"
//   " kpg   fac_t   fac_e   fac_d  fac_eg   fac_m  fac_rc"
// and one row per element property (its multiplier fac_m and the ratio
// fac_rc of its variable's new value to its old one, after the bounds); the
// discrete form (SRDISC) adds the ratio fac_rd after the catalogue profile.
#pragma once

#include <string_view>

namespace optimisation {

// The stress-ratio command: NITSR0 iterations, then the notice
// "Realizadas nnn iteraciones de Stress Ratio" with the iterations run.
void MP_StressRatio();

// The iterations: evaluate_first evaluates the current design first (its
// printing and redraws with it), n iterations with the minimum multiplier,
// evaluate_after also evaluates the last updated design.  Returns the
// iterations run (the oscillation control or a stop request may end the
// loop early).  Missing arrays end in the fatal-error report "StressRatio".
int StressRatio(int evaluate_first, int evaluate_after, int n, double minimum);

// One update by the method code ("srat" or "esca"), VOPT following VDIS.
// A failure: the fatal-error report of "MESCV" or "EESCV".
void MESCV(std::string_view method, double minimum);

}  // namespace optimisation
