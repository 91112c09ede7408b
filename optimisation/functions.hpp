// The optimisation functions as every method sees them: their preparation
// (normalised variables, the evaluation of the starting design, the
// retained constraints, the method's arrays, the scale factors), their cheap
// re-evaluation, the application of a continuous or a discrete design, and
// the two callbacks through which the sequential-quadratic-programming
// solvers ask for values (FUNC) and gradients (GRAD) of the design held in
// VOPT.
//
// The interface arrays of mathematical programming (ASMEOP), with n =
// ICON(3) optimisation variables, m = ICON(1) retained constraints and mm =
// max(m, 1):  F D 1, G D mm, DF D n + 1, DG D mm x (n + 1) (a row per
// constraint), ACTI L mm + 5 (the first m true).
#pragma once

#include <cstdint>
#include <span>

namespace optimisation {

// force 0 re-evaluates the current design (FOBJ and the constraints of
// "RESD", scaled with the factors of the last preparation) once the
// functions are prepared for the problem loaded; any other force, the
// first call after a load, and every call after a preparation that did not
// end (an error, a stop request), prepare them fully: MTRSVO, the starting design
// evaluated, MREDRE, the method's arrays (ASMEOP for "DIEX", ASMEAP for
// "DIAP" and "DUAP"), and the scale factors with the scaled F and G.  A
// method other than those: "Método de optimización: <METO> no válido"
// (mode "ERROR") and STATUS 1.
void M_FUNCS(int force);

// The design properties applied as continuous values, VOPT from VDIS.
void M_VCONT();
// The design properties applied as catalogue profiles (DISCP and PROPD 2),
// VOPT from the design the profiles moved; keep 0 puts the continuous state
// back afterwards (DISCP false, PROPD 0).  A problem whose load made no
// profile data gets them first (asegura_perfiles_discretos).
void M_VDISC(int keep);
// The discrete state of the design properties: DISCP, and every entry of
// PROPD (2 a catalogue profile, 1 or 0 continuous).  false when an array is
// missing.
bool estado_discreto(bool discp, int propd);

// f and the m scaled retained constraints g of the design in VOPT.  m <= 0
// evaluates the objective alone, with the notice " * ATENCION * No hay
// restricciones de optimizacion. m = " on the evolution file.
void FUNC(int m, int me, int mmax, int n, double& f, std::span<double> g, std::span<const double> x);
// The derivatives of the objective (every optimisation variable) and of
// the retained constraints whose active flag is not 0: df (n values) and dg
// (the array DG, a row per constraint) from the derivative computation.
void GRAD(int m, int me, int mmax, int n, double& f, std::span<const double> g, std::span<double> df,
          std::span<double> dg, std::span<const double> x, std::span<const std::int32_t> active);

// FUNC and GRAD on the program's own arrays F, G, DF, DG and ACTI.
void intFUN();
void intDER();

// The interface arrays of mathematical programming, made or cleared.  A
// failure: the fatal-error report "ASMEOP".
void ASMEOP();
// The arrays of the approximation methods ("DIAP", "DUAP", and "MMA"
// approximations), the interface arrays among them.  first != 0 makes the
// arrays kept across cycles afresh; they are made anew as well when missing
// or when the problem's sizes changed.  A failure: the fatal-error report
// "ASMEAP".
void ASMEAP(int first);
// With LASCE true the bolt data of the members are to be computed (LTOR).
void OPER_SUB();

// Installs FUNC and GRAD as the solvers' evaluations.
void InstalaEvaluacionesSolvers();

}  // namespace optimisation
