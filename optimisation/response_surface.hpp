// Response surfaces: one geometric design variable optimised over resized
// designs.  For every trial value of the first geometric variable (number
// NVP + 1, after the property variables) the sections are resized to a
// feasible profile design and the objective of that design is the
// response; a parabola through three responses gives the next trial value,
// at most kMaxAjustes fits, clipped to the variable's bounds.  The records
// of each fit go to the results file:
//   " Iter=" n " xoptc=" vertex " xopt=" clipped " xmin=" xl " xmax=" xu
//   " Iter=" n " fint=" fm " fmin=" fl " fmax=" fu
// and the run ends with " Fin optimizacion con superficies de respuesta"
// between two rules of asterisks.  A fit without a minimum (its curvature
// not positive, equal responses or a straight line among them) or with
// coincident abscissae stops the search with a notice; in every case the
// design left is the best one evaluated, resized again when the last trial
// was worse.  A problem without a geometric variable, or without a free
// property variable for the resizing to size, is left alone with a notice.
//
// MOPT_SR, the method itself, is declared with the driver's methods
// (methods.hpp).
#pragma once

#include <functional>

namespace optimisation {

inline constexpr int kMaxAjustes = 4;

// The resizing through which the method takes each response: the sections
// of the design in VDIS resized to a feasible profile design, evaluated,
// FOBJ its objective; the three switches are those of MREDIM (evaluate
// first, redraw, report).  Left empty, the program's MREDIM runs.
struct RedimensionadoSuperficies {
  std::function<void(int evaluate_first, int redraw, int report)> MREDIM;
};
inline RedimensionadoSuperficies REDIMENSIONADO_SR;

}  // namespace optimisation
