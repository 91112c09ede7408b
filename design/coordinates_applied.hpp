// The design coordinates and design materials applied to the model.
//
// MACOOR recomputes the node coordinates that follow the design (the
// program's COOR, one row per node number, 3 columns): first each
// independent coordinate m = 1..nc from its link (a variable not above 0.0
// contributes 1), then the direct coordinates (IVCN code 110000 + k: the
// value of k, negated for a negative k), then the dependent ones in passes
// (codes 2..10 of coordinates.hpp: mirrors, half turns, the point
// reflection, a point on a line, an intersection of two lines), each as
// soon as everything it reads is generated, at most 50 passes.  While a
// pass runs a generated coordinate's code is negative; every code is
// positive again when the application ends, whatever happened.
//
// MAPROM recomputes the material constants that follow the design:
// PROM(INMD(k), column of TIPM(k)) from the link of design material k.
#pragma once

#include <cstdint>
#include <span>

#include "design/links.hpp"

namespace design {

inline constexpr int kPasadasCoordenadas = 50;

// Applies every design coordinate.  A missing array or failed model query
// ends in the fatal-error report "MACOOR"; the worker's faults in "EACOOR".
void MACOOR();

// The worker.  COOR is the program's COOR (rows >= nu, 3 columns, column
// after column with leading dimension coor_rows), IVCN nu x (nd + 4).  The
// faults write their records on the errors file iferr, then the fatal-error
// report "EACOOR".  0 or 1.
int EACOOR(std::span<const double> VDIS, std::span<double> COOR, int coor_rows, int nu, int nd,
           const Enlaces& link, std::span<std::int32_t> IVCN, int iferr);

// Applies every design material; the fatal-error report "MAPROM" (pool,
// model queries) or "EAPROM" (a TIPM not one of the six constants, a
// material outside PROM).
void MAPROM();

// The worker: PROM is npm x ncol, column after column; INMD(k) = 0 marks a
// material number the data did not use.  0 or 1.
int EAPROM(std::span<const double> VDIS, std::span<double> PROM, int npm, int ncol, const Enlaces& link,
           std::span<const std::int32_t> INMD, const char* TIPM, int iferr);

}  // namespace design
