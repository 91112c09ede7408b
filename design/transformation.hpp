// The transformation between the optimisation variables VOPT, which the
// optimisers move, and the design variables VDIS, from which sections,
// coordinates and materials follow:
//
//     VDIS = MTRS x VOPT + VCD0
//
// MTRS is nvdis x nvopt (nvdis = ICPD(3), nvopt = ICON(3)), column after
// column with a leading dimension of its own rows (at least nvdis): row i
// holds the coefficients of design variable i.  An inactive or fixed design
// variable keeps its value through a zero row and its constant in VCD0.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace design {

// VDIS := MTRS VOPT + VCD0, every design variable.  The fatal-error report
// "MTRSXD" when an array is missing or smaller than the counts.
void MTRSXD();

// The optimisation variables from the design variables: the array named
// opt_name from the array named design_name (every caller passes "VDIS" and
// "VOPT"; the lengths are those of the names).  The fatal-error report
// "MTRSDX" when an array is missing or smaller than the counts.
void MTRSDX(std::string_view design_name, std::string_view opt_name, int design_length, int opt_length);

// The worker: for every active design variable i (I_VDIS(i, 3) = 1) and
// every optimisation variable j with MTRS(i, j) not 0, X(j) = (D(i) -
// VCD0(i)) / MTRS(i, j); entries no active row reaches keep their value.
// An active row of zeros writes its five records to the errors file, dumps
// MTRS to the evolution file and ends in the fatal-error report "ETRSDX".
// ld and ld_ivdis are the leading dimensions of MTRS and of I_VDIS.  0 or 1.
int ETRSDX(int nvdis, std::span<const double> D, std::span<const double> VCD0, std::span<const double> MTRS,
           int ld, int nvopt, std::span<double> X, std::span<const std::int32_t> I_VDIS, int ld_ivdis, int iferr);

}  // namespace design
