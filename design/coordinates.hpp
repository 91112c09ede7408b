// The design coordinates of a general design problem: the block
// ">COORDENADAS DE DISEÑO".
//
// First the independent coordinates, numbered 1, 2, ... in order, each a
// link of design variables (links.hpp):
//     k SUM nt                 then nt term lines  factor n (var exp) x n
// then sub-blocks, in any order and repeated, that say how node coordinates
// follow.  IVCN (NU x (NDIM + 4), column after column) holds per node a
// code for each direction d (columns 1..NDIM) and the reference data of the
// node (columns NDIM + 1..NDIM + 4):
//   "COORDENADAS DIRECTAS"      n X k [Y k] [Z k]  code 110000 + k (the pair
//                               1, k packed by CODI2E "COD_4"); k = -1..-NCD
//                               takes the value with its sign changed
//                               (code 210000 + |k|)
//   "COORDENADAS SIMETRICAS"    n dirs kind r  codes 2 PXY, 3 PXZ, 4 PYZ
//                               (mirrors), 5 EX, 6 EY, 7 EZ (half turns), 8
//                               OSC (through the origin); r in column NDIM + d
//   "COORDENADAS INTERPOLADAS"  n dirs ni nf factor  code 9; ni, nf and the
//                               factor's code (CODIRE "CODIF", or -1, -2, -3
//                               for FAC_X, FAC_Y, FAC_Z) in columns NDIM + 1..3
//   "COORDENADAS INTERSECCION DE RECTAS"  n i1 f1 i2 f2  code 10 in every
//                               direction; the four nodes in NDIM + 1..4
// Node numbers, independent-coordinate numbers, variables, the counts of
// terms and variables and the interpolation factor (0 to 21.47, what its
// code holds) are checked before anything is stored.  Every data error
// writes its records to the errors file and ends in the fatal-error report
// "EGEODI".
#pragma once

#include <cstdint>
#include <span>

#include "design/links.hpp"

namespace design {

// Reads the block.  Returns NCD (the independent coordinates), the greatest
// numbers of terms and of variables met; NVG the distinct variables used.
Leido EGEODI(const Enlaces& c, std::span<std::int32_t> IVCN, int nu, int ndim, int nvd, std::span<std::int32_t> IVAR,
             std::span<std::int32_t> I_VDIS, int& NVG);

}  // namespace design
