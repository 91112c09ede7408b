// The evaluation of the plate girder "VA10": its cost and its 35
// constraints.
//
//   1        strength: the largest of the normal stress at the extreme
//            fibre, the web's shear and the combined stresses of the web at
//            both flanges, at 60 points along the span, against fy
//   2        deflection under the point loads against span / ratio
//   3        lateral-torsional buckling of the braced length at mid-span
//   4        local buckling of the compressed (top) flange
//   5        the bottom flange as a very stiff stiffener
//   6 .. 35  two per web panel between transverse stiffeners, for the first
//            min(int(n) - 1, 15) panels (the sub-panels below and above the
//            longitudinal stiffener inside its zone, the whole panel twice
//            outside it); those beyond the last panel are 1.
// No derivatives are computed.  The constraint listing is written at every
// call, whatever the print code.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace problems {

// Bending moment and shear of the girder at a section.
struct EsfuerzosVA10 {
  double M = 0, V = 0;
};
// The design loads (P gQ and q gG) at x from the left support, the two
// point loads taken as placed symmetrically for the reaction.
EsfuerzosVA10 SeccionViga(double x);
// The moment and the shear of largest magnitude at the nine points 0,
// L/8 ... L, each found apart (the first wins a tie).
EsfuerzosVA10 MaximosViga();

// The evaluation routine (the nineteen arguments of problem_frame.hpp).
void Efda_VA10(int NVD, std::span<const double> VDIS, int NRES, int NREI, double& FOBJ, int IFOB,
               std::span<double> REST, std::span<const std::int32_t> IRES, std::span<double> DFOB,
               std::span<std::int32_t> IDFO, std::span<double> DRES, std::span<std::int32_t> IDRES, int pide_fobj,
               int pide_rest, int pide_dfob, int pide_dres, int ILLA, int impresion, int unidad);

// The constraints of the current girder (every i with IRES(i) > 0) and
// their listing on the unit.
void RestriccionesVA10(std::span<const std::int32_t> IRES, std::span<double> REST, int unidad);

// The lateral-buckling factor zeta of the moment ratio psi.
double factor_zeta(double psi);

// Access to the two exchangeable parameters, fy and the largest deflection
// ratio: "VP=P" gives them in values, "P=VP" sets them; any other
// operation is written to the unit and gives the fatal report "SOVA10".
void SOVA10(std::span<double> values, std::string_view operation, int unidad);

}  // namespace problems
