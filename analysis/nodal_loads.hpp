// Nodal point loads and self weight: the first two contributions to the
// load vector VCnn of a simple load case (load_vectors.hpp).
//
// Both add forces straight into the equations of the nodes and leave no
// fixed-end forces.  Point loads: FNnn (D, 6 x n: Fx, Fy, Fz, Mx, My, Mz in
// global axes) on the nodes NCnn (E, n node numbers as written).  Self
// weight: half the weight L x A x Rho of every bar (A column 1 of PROE, Rho
// column 4 of PROM) goes to each end node, times the gravity multipliers of
// the case (VGRA, NECS x 3), translations only: no end moments, also for
// rigid-jointed bars.  Components on restrained degrees of freedom are left
// out; they become reactions.
#pragma once

#include <cstdint>
#include <span>

#include "analysis/load_vectors.hpp"

namespace analysis {

// Adds the point loads of the case; 0, or 1 after the error lines.
int MCOCP(CasoCarga& caso);

// Kernel of MCOCP: the n loads FN (rows x n) on the nodes NC (n).  0, or 1
// after reporting a node that names no node.
int ECOCP(const CasoCarga& caso, std::span<const double> FN, int rows, std::span<const std::int32_t> NC,
          int n);

// Adds the self weight of the case; 0, or 1 after the error lines (a missing
// array, a group of a kind other than bars, a material, property set or
// node that does not exist).
int MCPPRO(CasoCarga& caso);

}  // namespace analysis
