// The evaluation of the stepped footing "CIM2": its dimensions from the
// seven design variables, its cost and its constraints.
//
//   a1 = 2 (V1 + V4)   a2 = 2 V4   b1 = 2 (V2 + V5)   b2 = 2 V5
//   t1 = V3   t2 = V6   alfa = V7 (the small rotation of the stability checks)
//   h = t1 + t2; anchor length L = (Hs + h - base cover) / cos(angle xz) /
//   cos(angle yz) for the anchor "TOTAL", else the minimum anchor length.
//
// Constraints 1 to 23 bound the shape (slenderness of the upper step, the
// lower step's height, the sizes and their ratios, the covers of the
// anchors, the depth of the anchorage); then four per load state (or four
// shared by all of them, each the smallest over the states, with the
// grouping "SI"): d/t >= 5, a compressed base, stability against
// overturning, the largest ground pressure.  A value of 0 or more is
// satisfied; a check without meaning for a design (no compressed base, no
// rotation) gives -1.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace problems {

// The dimensions of a design into PARAMETROS_CIM2; false (with the fatal
// report under `caller`) when VDIS holds fewer than seven values.
bool DimensionesCim2(std::span<const double> VDIS, std::string_view caller);

// The parts of the cost of the current dimensions.
struct CosteCim2 {
  double Vh = 0, Ve = 0, Vc = 0, S = 0;  // volumes of concrete, excavation, compaction; formwork area
  double Ba = 0, Bb = 0;                 // formwork factors of the upper step's faces
  double hormigon = 0, excavacion = 0, anclaje = 0, compactacion = 0, encofrado = 0;
  double total = 0, ponderado = 0;       // the sum, and times the cost factor (the objective)
};
CosteCim2 CosteCim2Actual();
// The formwork factor of an overhang d: 1 beyond 0.02, else d/0.01 - (d/0.02)^2.
double factor_encofrado(double overhang);

// The evaluation routine (the nineteen arguments of problem_frame.hpp).
// Print codes 1, 3 and 4 list the objective, 1 and 3 the constraints.
void Efda_CIM2(int NVD, std::span<const double> VDIS, int NRES, int NREI, double& FOBJ, int IFOB,
               std::span<double> REST, std::span<const std::int32_t> IRES, std::span<double> DFOB,
               std::span<std::int32_t> IDFO, std::span<double> DRES, std::span<std::int32_t> IDRES, int pide_fobj,
               int pide_rest, int pide_dfob, int pide_dres, int ILLA, int impresion, int unidad);

// Computes every constraint i with IRES(i) > 0 into REST(i) for the
// current dimensions; with print code 1 or 3 lists them on the unit.  A
// law of the coefficients other than "CONST." and "LINEAL", a soil other
// than "COHESI" and "NOCOHE" or a state loaded in both planes gives the
// fatal report "RS_CIM2".
void RS_CIM2(std::span<const std::int32_t> IRES, std::span<double> REST, int impresion, int unidad);

// Access to the two exchangeable parameters (the leg separations in xz and
// yz): "INIP" sets index to 2, "VP=P" gives parameter index in value, "P=VP"
// sets it; any other operation is written to the screen and gives the
// fatal report "SO_CIM2".
void SO_CIM2(int& index, double& value, std::string_view operation);

}  // namespace problems
