// The parameters of a built-in design problem: the given values of the
// problem (a load, a strength, a dimension that is not designed) that the
// optimum-sensitivity analysis moves to see how the optimum follows.
//
// A problem that offers them declares them in its reader: their reference
// values go into the pool array PSOP (one double each, made under the
// prefix of the design load so that every subsystem sees it; the next load
// empties the pool with it).  Its evaluator reads them there at every
// evaluation, so that a value changed in PSOP reaches the next
// optimisation.  A problem that declares none has none.
#pragma once

#include <span>

namespace problems {

// PSOP made (or replaced) with the values; 0, or 1 after the fatal-error
// report "DeclaraParametros".
int DeclaraParametros(std::span<const double> values);

// The values in PSOP: empty when the problem declared none.
std::span<double> ParametrosProblema();

}  // namespace problems
