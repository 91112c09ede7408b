// Buckling coefficients of a bar from its structural type, and the
// slenderness and omega formulas.
//
// The buckling length of a bar is beta times its length, beta1 for
// buckling plane 1 (the second moment about z, about n for angles) and
// beta2 for plane 2 (about y, about m).  The structural type of the bar
// (element order "TIPE") is a five-digit code d1 d2 d3 d4 d5 whose first
// digit chooses the family:
//   1 pieces of constant section (d2 = 1: constant compression, by d3)
//   2 lattice members (beta1 by d2, beta2 by d3: continuation, crossing bar)
//   3 single-storey frames (not computed)
//   4 columns of frames (d2 bracing: 1, 4 beta 1; 2 braced and 3 sway with
//     rigid nodes, by the end conditions d3 and the degrees of fixity)
//   5 coefficient 1
// and 0 means no structural type (beta 1).
//
// The forces of the lattice rules are the end-1 components "FX1 " of the
// force service: positive in compression for both bar kinds.
#pragma once

namespace checks {

inline constexpr double kPi2Pandeo = 9.869604401090658;  // pi squared of these rules
inline constexpr double kSinValor = 1.0e30;             // no finite coefficient

// i = sqrt(I / A), Lp = L beta, lambda = L beta / i; A <= 0 gives the notice
// "Area <= cero en sub. Esbeltez" and i = 1.0e-30.
void Esbeltez(double L, double A, double I, double beta, double& i, double& Lp, double& lambda);

// The omega coefficient of slenderness lambda for the stress sigma and the
// modulus E: sigma_cr = E pi^2 / lambda^2, k = 0.65 sigma / sigma_cr + 0.5,
// omega = k + sqrt(k^2 - sigma / sigma_cr); lambda 0 gives 1; sigma_cr <= 0
// the notice "SigmaCri <= 0.0 en CoefPandeoOmega" and 1.0e30.
double CoefPandeoOmega(double lambda, double sigma, double E);

// Checks the five digits against the families' table.  0 valid; 1 after
// the notice "** ERROR ** en el chequeo del Tipo estructural", its lines in
// the errors file and STATUS = 1.
int ChequeoTipoEstructural(int d1, int d2, int d3, int d4, int d5);

// beta of a piece of constant section under constant compression (type
// 11d3x): d3 1 -> 1.0, 2 -> 0.5, 3 -> 0.7, 4 -> 1.0, 5 -> 2.0.  0; or 1
// after the fatal report "beta_psc_ccu".
int beta_psc_ccu(int tipe, double& beta);

// beta1, beta2 of lattice member e in load state s (type 2xxxx).  0; or 1
// after the fatal report "beta_bet".
int beta_bet(int e, int s, int tipe, double& beta1, double& beta2);

// beta1, beta2 of column e (type 4xxxx).  0; or 1 after the fatal report
// "beta_pil".
int beta_pil(int e, int tipe, double& beta1, double& beta2);

// The degrees of fixity k1 (plane 1, moments about z) and k2 (plane 2,
// about y) of end `end` (1 or 2) of column e: at the end's node, the bar
// collinear with the column (within 0.001) continues it, and the first two
// other bars are its beams; K = I / L of each, 0 for one that is absent;
// k = (K_B + K_C) / (K_A + K_column + K_B + K_C).  0; or 1 after the fatal
// report "GradoEmpotramiento".
int GradoEmpotramiento(int e, int end, double& k1, double& k2);

// beta of a column with rigid nodes, bracing 2 (braced) or 3 (sway), from
// the degrees of fixity of its two ends.  A sway column pinned at both ends
// is a mechanism, and another bracing is not valid: a notice and 1.0e30.
double beta_pil_nudrig(int bracing, double eta1, double eta2);

// The coefficients of element e in load state s from its structural type
// tipe, by the first digit; type 0 gives 1 and 1 unchecked.  0; or 1 after
// the notices of an invalid type or a family not computed (STATUS = 1), or
// after the fatal report of a rule.
int CoeficientesTipoEstructural(int e, int s, int tipe, double& beta1, double& beta2);

}  // namespace checks
