// Thermal loads: the last contribution to the load vector VCnn of a simple
// load case (load_vectors.hpp).
//
// A thermal load is a uniform temperature change dT of one bar (NTnn: E, n
// element numbers ascending; FTnn: D, 1 x n, the increments).  Clamped at
// both ends the bar takes N_T = E A alpha dT (E column 1, alpha column 5 of
// PROM, A column 1 of PROE), compression for a rise: fixed-end forces
// (N_T, -N_T) axially, corrected for end releases on rigid-jointed bars.
// They join the bar's column of the loaded-bar lists, after any bar load of
// the same case, and their negatives in global axes enter VCnn.
#pragma once

#include "analysis/load_vectors.hpp"

namespace analysis {

// Adds the thermal loads of the case; 0, or 1 after the error lines.
int MCOTE(CasoCarga& caso);

}  // namespace analysis
