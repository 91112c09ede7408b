// Rigid-jointed bar groups ("GRUP BNR") of the ">ELEMENTOS" block.
//
// A rigid-jointed bar carries, besides the data of a pinned bar, the end
// releases of its two ends and always an auxiliary point that fixes its
// local axes.  MLBNRE reads one group into three arrays (nn = the group
// number in two digits, row e for element F + e - 1, first index fastest):
//   IEnn ("E", n x 6): node i, node j, material, property set, auxiliary
//        node of the local axes (0 when absent or when the point is written
//        on the line), design-information number;
//   CAnn ("D", n x 3): the auxiliary point of each bar;
//   LNnn ("E", n x 2): the release masks of end i and end j.
// A release mask has one decimal digit per degree of freedom d = 1..6 (X,
// Y, Z displacements, then the rotations), with place value 10^(6-d), 1 when
// that degree of freedom is released: releasing the rotations about Y and Z
// gives 11, the displacement along X 100000, nothing 0.
//
// Lines of a group (keywords on their first four characters, upper-cased):
//     MODI ELEM|CONE|MATE|PROP|INFO EJES|INFO DISE k ...
//     TRAS a b c                 translation added to the auxiliary points
//     N i j mat prop [aux [dis]] [CA|CAR x y z] [LIBE ci cj] [L cnt dN di dj]
//     P cnt dN di dj             second direction of a generation
//     E cnt dN di dj             third direction
// A release code names the released degrees of freedom of one end by their
// numbers, one digit each ("LIBE 0 456": the three rotations of end j).
//
// User node numbers go through NUDI before any coordinate is read; a node
// that names no node stops the group.  Faulty items are written to the
// errors file and counted (the block fails at its end); element numbers
// must run without gaps or repeats, or the load fails.
#pragma once

#include <cstdint>

namespace model_input {

// Reads the lines of rigid-jointed bar group g, whose first element number
// is F, into IEnn, CAnn and LNnn; n (out) is the number of bars read, x the
// nodes per element (2).  Failure sets STATUS to 1.
void MLBNRE(int g, int F, int& n, int x, int& faults, bool& LineaPendiente);

// The release mask of a release code: each digit 1..6 of the code sets its
// degree of freedom.  A digit out of range (a code of more than six digits,
// a negative code) or given twice is written to the errors file (unit
// iferr), counted in faults and left out.
void CODLIB(int iferr, std::int64_t code, std::int32_t& mask, int& faults);

}  // namespace model_input
