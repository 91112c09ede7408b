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

namespace checks {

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
