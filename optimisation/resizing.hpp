// Resizing ("REDIMENSIONADO"), the catalogue sizing of the design
// properties: every free property variable starts at its lower bound with
// the smallest profile of its series at or above it; while some stress,
// buckling or slenderness constraint ("TENS", "PAND", "ESBE") of a scanned
// load state (ESTC_RTP or ESTC_RE 1, and chosen by the ESTADOS line of the
// ">REDIMENSIONADO" block, ESTC_RED) is below -2 |ACC|, the properties that
// carry them grow to the next profile of their series (the variable x
// 1.001, then the profile at or above it), the constraints re-evaluated on
// the forces of the last analysis; then the design is analysed and checked
// (MREVRE; with a choice of states, only their constraints count).  A
// violated design starts the next cycle from the lower bounds
// with the new forces; a feasible one is kept when it is the first or the
// lightest so far, and the first cycle that does not improve ends the run
// with the best design.
//
// A growth step that selects no property ends its growth loop, and the
// cycles are bounded by the length of the longest series in use (plus the
// cycle that confirms the design): at the bound the notice says so and the
// best feasible design met is put back.  A stop request ("Finalizar proceso
// actual") puts back the best design met as well (or the starting one).
//
// Each reported cycle writes the table
//   " REDIMENSIONADO. Iteracion numero " I4 / 37 "*" /
//   " kpg  kpd        Perfil        area" / 34 "=" /
//   one row per design property: kpg I3, kpd I3, profile A12, area E12.5
// to the results file.
#pragma once

#include <cstdint>
#include <span>

namespace optimisation {

// MREDIM(evaluate_first, redraw, report) is declared with the other methods
// in methods.hpp.

// One step on the property variables: mode 1 starts every free property at
// its lower bound, mode 0 grows the properties with violated constraints.
// change = 1 when a scanned constraint is violated.  The number of design
// properties enlarged (0 in mode 1).  Failures: the fatal-error report of
// "MPROPS_V" or "EPROPS_V", STATUS set.
int MPROPS_V(int& change, int mode);

// The step on the arrays: INDPV (NPD entries, all 0) receives the
// properties selected; t the tolerance; ESTC_RTP, ESTC_RE the scanned load
// states of NHC; ESTC_RED the states chosen for resizing (empty: every
// state).  Returns the properties enlarged.
int EPROPS_V(std::span<double> VDIS, std::span<const double> DMIN, std::span<const double> DMAX, int NPD,
             std::span<std::int32_t> INDPV, int& change, int mode, double t, int NHC,
             std::span<const std::int32_t> ESTC_RTP, std::span<const std::int32_t> ESTC_RE,
             std::span<const std::int32_t> ESTC_RED);

// The most cycles a run makes: the longest series (its profiles eligible
// under the condition) of the design properties, plus one.
int ciclos_redimensionado();

}  // namespace optimisation
