// The critical load factor by bisection: the nonlinear methods "INC1" and
// "INC2" (UlvoNLIncV) on load case 1.
//
// Load case 1 is applied in increments Δλ0 = FACM / NINC, without dialog or
// initial linear analysis; once the tangent stiffness has failed for the
// first time (any failure flag of the triangularisation, or an assembly
// found ill-conditioned) the increment is halved at every further step and
// a failure undoes the last accepted increment, so λ closes in on the
// critical load factor.  "INC1" recovers the element forces of an increment
// with the matrices it was solved with and then moves the nodes by its whole
// displacement.  "INC2" moves the nodes by half the increment's
// displacements, forms and factorises the tangent stiffness at that
// mid-point geometry, solves the increment again there and recovers its
// element forces with those matrices, then moves the nodes from where the
// step began by the second solution; a mid-point stiffness that is not
// positive definite halves the increment as a failed step does.
// The working arrays (nonlinear_state.hpp) are CARGA_T, VC_A, VC_AV,
// DESP_A, DESP_AV, ESF_A, ESF_AV (in the shape of ES01), COOR_0, COOR_AV.
#pragma once

#include <string>

namespace analysis {

// Bisection limit: the analysis ends when Δλ/Δλ0 is no more than this.
inline constexpr double kLimiteBiseccion = 1.0e-6;
// λ is final once it is above FACM less this.
inline constexpr double kToleranciaFinal = 1.0e-6;

// The "INC1" / "INC2" method (METAN).  0 when it ended normally or was
// stopped by the user; 1 when the element matrices, the assembly, a
// recovery or an update failed.  The critical load factor receives λ.
int UlvoNLIncV();

// The closing notice line (65 characters): the step count in columns 6-9,
// the full-size increments in 24-27 and λ from column 56 (8 columns, 3
// decimals); "... crítico >= " when λ reached FACM.
std::string TextoFactorCritico(int steps, int increments, double lambda, double FACM);

}  // namespace analysis
