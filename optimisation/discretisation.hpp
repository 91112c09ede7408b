// Profile discretisation: the continuous optimum of a problem whose section
// properties come from profile series turned into a design of real
// profiles (MVDISC in methods.hpp, with its switch):
//   round-up (1)  one continuous optimisation, then every property takes
//                 the profile of its series at or above its value; the
//                 property labels EPRE, which carry the chosen profiles, go
//                 to the evolution file;
//   iterative (0) one continuous optimisation, then up to five passes: the
//                 properties already on a profile keep it as their lower
//                 bound, the others are raised to the next profile in the
//                 order of their estimated cost (the objective's derivative
//                 times the rise), and the rest of the design is optimised
//                 again, until every property is on a profile and the
//                 design is feasible.  Each pass writes its report
//                 ("Discretización: ") to the results file; five passes
//                 without a discrete design end with STATUS 10 and
//                 "Número máximo (5) de iteraciones de discretización.".
// The stress-ratio options NITSR0, NITSR1 and SRDISC are off during the
// iterative form; they, and the work arrays of the run, are given back on
// every way out, a failure or a stop included.  The bounds DMIN and DMAX of
// the properties fixed on a profile stay changed afterwards: they describe
// the discrete design.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace optimisation {

inline constexpr int kPasadasDiscretizacion = 5;

// The methods the discretisation runs: empty members mean the program's
// own (the continuous control MPCONTI, the mathematical programming
// MPCONTI_PM, resizing MREDIM with its switches); the tests put stand-ins
// there.
struct PasosDiscretizacion {
  std::function<void()> continua, reoptimiza;
  std::function<void(int, int, int)> redimensiona;
};
inline PasosDiscretizacion PASOS_DISCRETIZACION;

// One pass: on pass 1 the continuous optimum kept (FOBJ in FCONT, VDIS in
// VCONT), then EVDISC.  done 1 when the pass ends the method.
void MPERFI(int& done, int pass);

// The pass itself on the work arrays of MVDISC; its report to the results
// unit, the discrete design's lines to both units.  A failed pool operation
// or profile search: the fatal-error report "EVDISC".
void EVDISC(int& done, int pass, int results_unit, int evolution_unit);

// The properties not on a profile (INDPD 0) numbered in the order they are
// raised: sweeps over k = 1..n, each raising a property whose estimated cost
// VINC no other unraised property beats strictly, until none is left; count
// goes on from the properties already numbered.  The raised properties, in
// their order (1-based).
std::vector<int> orden_subida(std::span<const double> VINC, std::span<std::int32_t> INDPD, int& count);

}  // namespace optimisation
