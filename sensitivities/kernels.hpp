// Geometric and stiffness derivative kernels of pinned-bar structures, over
// plain arrays.
//
// Layouts (first index fastest, indices from 1 in the comments):
//   COOR  (NU, NDIM)      node coordinates by node number
//   DC    (NU, NDIM)      one coordinate variable's column of DCOO:
//                         DC(n, d) = d x(n, d) / d x_v
//   dK    (12, 12)        bar stiffness derivative in global axes; row and
//                         column (n - 1) NGDL + d for end n (1 = a, 2 = b)
//
// Failures write their lines to the errors unit and end in the fatal-error
// report under the routine's name; they return 1.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "design/links.hpp"

namespace sensitivities {

inline constexpr int kLadoDK = 12;
inline constexpr int kPasadasCoordenadas = 50;

// Derivative of the chord a-b (of length l) along the column DC:
// sum_d (x_b,d - x_a,d) / l (DC(b, d) - DC(a, d)); 0 for l = 0 or NDIM <= 0.
double D_LONG(int a, int b, int NU, int NDIM, double l, std::span<const double> COOR, std::span<const double> DC);

// Stiffness derivative of bar a-b (length L, modulus E, area A) for one
// variable: kind "VPRO" (area derivative dA) or "VGEO" (coordinate column DC,
// length derivative dL).  dK has 144 entries; only the NDIM translational
// rows and columns of each end get values.  0; 1 for another kind.
int DKEBNA(std::span<const double> DC, int a, int b, int NU, int NDIM, double L, double E, double A,
           std::span<double> dK, std::string_view kind, int NGDL, double dA, double dL,
           std::span<const double> COOR);

// Derivative of the radius of gyration rg = sqrt(I / A) with I = c A^x, for
// an area derivative dA: (x - 1) c A^(x - 2) / (2 rg) dA.
double d_rgiro(double c, double x, double A, double rg, double dA);

// d value / d x_i of entry k of a link (sum of FAC(k, t) prod x^EXV), by
// the product rule: every factor holding x_i differentiated in turn, the
// other factors of its term kept.
double derivada_enlace(const design::Enlaces& link, int k, int i, std::span<const double> VDIS);

// D_AREA(q, i) = d area of design-property slot q / d x_i for every slot
// (link.entries rows) and variable i = 1..nvd.
void ED_AREA(std::span<const double> VDIS, int nvd, const design::Enlaces& link, std::span<double> D_AREA);

// DCOO (NU, NDIM, NVG) from the coordinate links: IVCN (NU, NDIM + 4) the
// link codes and their data, I_VDIS (nvd, 4) the variable kinds (2 =
// coordinate variable), COOR for the code-9 parameters taken from the
// geometry.  IVCN is only read.  0, or 1 after the report and the
// fatal-error report "EDCOOR".
int EDCOOR(std::span<const double> VDIS, int nvd, int NU, int NDIM, const design::Enlaces& link,
           std::span<const std::int32_t> IVCN, std::span<double> DCOO, int NVG, std::span<const std::int32_t> I_VDIS,
           std::span<const double> COOR, int errors_unit);

}  // namespace sensitivities
