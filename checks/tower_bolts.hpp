// The bolts of the members of a bolted tower.
//
// For every design profile: the bolt diameter, the angle's thickness and
// its leg width from the profile series (the profile of the series, under
// its condition, whose area "A" is the largest not above the design
// profile's; the series' properties "d", "e" and "b"); each series file is
// read once per call.  For every element with a structural type: the
// number of bolts its end connection needs over all load states, from the
// shear capacity of one bolt k D^2 pi/4 fub (doubled in double shear,
// ind4 = 2) and its bearing capacity alpha D t min(SIGT, fub):
//   kind (TIPTOR characters 1-3)  "ORD" k 0.65, alpha 2.0; "CAL" 0.8, 2.5
//   grade (characters 5-6)        "4t" fub 2400 kp/cm2; "5t" 3000 kp/cm2
// n = int(|N| / F) + 1, F the smaller capacity; members of class 1 take at
// least 2 bolts and an even number.
//
// Arrays, under the caller's owner prefix, created when absent: NTOR (E,
// one per element), DTOR, EPER, BPER (D, one per design profile).  Read:
// NPD, GAMAD (A8, the series of each design profile), COND (A12, its
// condition), IDPERF (A12, the label of the profile found, written), and
// TIPTOR (A8).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "checks/steel_queries.hpp"

namespace checks {

// The bolt of a TIPTOR word: its shear factor k, its bearing factor alpha
// and its ultimate stress fub in the units of the model's system.
struct Tornillo {
  double k = 0.0, alpha = 0.0, fub = 0.0;
};

// The bolt of TIPTOR (kind in characters 1-3, grade in 5-6).  0; 1 for a
// kind or a grade not known (nothing reported); -1 when the unit factors
// could not be had (after their own report).
int TornilloDe(std::string_view tiptor, Tornillo& b);

// " **ERROR**", " Tipo de tornillo *TIPTOR* no valido" on the errors file
// and the fatal report of q's routine; 1.
int TornilloNoValido(Consultas& q, std::string_view tiptor);

// The shear capacity k D^2 pi/4 fub of one bolt of diameter D (doubled in
// double shear, planes 2) and its bearing capacity alpha D t min(sigt, fub)
// in a leg of thickness t.  False after " Tipo estructural: ind4=..." and
// the fatal report of q's routine when planes is neither 1 nor 2.
bool CapacidadTornillo(Consultas& q, const Tornillo& b, int planes, double D, double t, double sigt, double& Fv,
                       double& Fb);

// Finds or creates the arrays and fills them (ETORNIL).  0; or 1 after the
// fatal-error report "MTORNIL" or "ETORNIL".
int MTORNIL();

// The work of MTORNIL on its arrays: ne elements, npd design profiles;
// GAMAD 8 and COND, IDPERF 12 characters a profile.  0; or 1 after the
// report (a bolt type or a shear digit not valid, a capacity that is not
// positive, a force that is not a number) and the fatal report "ETORNIL".
int ETORNIL(std::span<std::int32_t> NTOR, int ne, std::span<const char> GAMAD, std::span<const char> COND, int npd,
            std::span<double> DTOR, std::span<double> EPER, std::span<double> BPER, std::span<char> IDPERF);

}  // namespace checks
