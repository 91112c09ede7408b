// The report of the bolted members of a lattice design: for every element
// with a structural type, its governing tension on the net section, its
// governing compression on the effective slenderness of its bracing
// arrangement, the capacity of its bolt group and the smallest ratio of
// capacity to force.  MRESB (methods.hpp) writes the headings and walks the
// design properties and their elements; ERESB writes one element's line.
//
// Forces are the end-1 axial component "FX1 " of the force service, which a
// pinned bar gives positive in compression: N = -FX1 is the tension.  Only
// the load states in which the stress constraints are active (ESTC_RTP)
// are examined.  Radii are the element service's "rn  " and "ry  ".
//
// Line of an element on the results file (columns):
//   element, nodes, class letter (M leg, D diagonal, H horizontal, C other);
//   tension: load state, net area, force, capacity;
//   compression: load state, length, KL/r, force, capacity;
//   bolts: number, label ("M" and the diameter in mm), group capacity;
//   the safety factor, 999.99 at most.
// A member never in tension shows load state 0, net area 0 and ratio 999.99;
// one never in compression load state 0 and KL/r 0.
#pragma once

#include <cstdint>
#include <span>

namespace optimisation {

inline constexpr double kFactorMaximoTornillos = 999.99;

// Writes the line of element e (nothing when its structural type is 0);
// NHC load states, ESTC_RTP one flag a state (1 active).  0; or 1 after
// the reports and the fatal report "ERESB": an arrangement not allowed for
// the member's class, a bolt kind or shear planes not known, a failed
// question to the services.
int ERESB(int e, int NHC, int unit, std::span<const std::int32_t> ESTC_RTP);

}  // namespace optimisation
