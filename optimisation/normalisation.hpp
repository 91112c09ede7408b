// The normalisation of the optimisation variables: before an optimiser
// starts, every design variable it moves is mapped onto an optimisation
// variable of magnitude near 1 or range near [0, 1] or [-1, 1],
//
//     VDIS = MTRS x VOPT + VCD0,
//
// by the kind of transformation of the problem (TRSVAR):
//   "OM1T"    VOPT 1 at the start: MTRS(i, j) = |VDIS(i)|, or failing that
//             half of |DMIN + DMAX|, DMAX or -DMIN, or 1;
//   "OM1D0T"  range [-1, 1]: VCD0 the middle of the bounds, MTRS half their span;
//   "int01"   range [0, 1]: VCD0 = DMIN, MTRS the span (1 for a span of 0);
//   "NULA"    the identity;
//   "DATO"    the diagonal and constants read with the problem, the diagonal
//             entries moved once per problem into the optimisation
//             variables' columns.
// A design variable no optimisation variable carries keeps its value in
// VCD0.  Every active design variable outside its bounds is reported and
// brought back (bounds that cross are made one), and so is an optimisation
// variable outside its normalised bounds XLV, XUV.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace optimisation {

// The arrays of ETRSVO; MTRS has leading dimension ld (at least nvd) and
// cols columns (at least nvo; nvd while a "DATO" matrix is unmoved), and
// I_VDIS leading dimension ld_ivdis.
struct Normalizacion {
  int nvd = 0, nvo = 0, cols = 0;
  std::span<double> VDIS, DMIN, DMAX, VCD0, MTRS, VOPT, XLV, XUV;
  std::span<const std::int32_t> INDV, I_VDIS;
  int ld = 0, ld_ivdis = 0;
  std::string_view TRSVAR, IMPTRSV;
  int results_unit = -1, errors_unit = -1;
};

// Finds the arrays, runs ETRSVO, shrinks MTRS to nvo columns and records
// that VOPT holds the normalised design.  A failing pool operation: the
// fatal-error report "MTRSVO".
void MTRSVO();

// The worker.  dato_moved is the state of a "DATO" matrix: false moves its
// entries (and becomes true), true leaves the matrix as it is.  0; or 1
// after the records and the fatal-error report "ETRSVO" (an unknown kind,
// an active design variable that no optimisation variable carries).
int ETRSVO(const Normalizacion& n, bool& dato_moved);

}  // namespace optimisation
