// The built-in shape models m1, m3 and m4 (m2 is built by the
// sensitivities, shape_models.hpp).
//
//   m1  a plate 200 x 90 with a stepped right part whose inner corner is a
//       B-spline curve of 4 control points (2 move, by VDIS 2 and 3); four
//       8-node superelements.
//   m3  a plate with a hole of radius 10 centred at (0, 130), bounded by two
//       B-spline curves of 19 and 11 control points (30 control points, VDIS
//       1 .. 17); eighteen superelements.
//   m4  a plate whose lower edge has a semicircular notch of radius 7.5
//       centred at (67.5, 0), its outer boundary one B-spline curve of 9
//       control points (VDIS 2 .. 8); six superelements.
//
// Every builder reads the curve options from characters 4 to 7 of ID_MOD
// (kind "2" quadratic or "3" cubic; weighted, chord-length intervals and
// closed, each "0" or "1"), creates its arrays under the prefix in force,
// fills them, writes NPT_BS and runs MACT_PC before it stores the mesh
// tables.  The weights are 1.0, and 1.5 at the model's two positions when
// weighted; a closed curve needs three weights more than its control
// points, and WGTS is made long enough for it.  A pool failure ends in the
// fatal-error report with the builder's name; the arrays made stay.
#pragma once

#include <string_view>

namespace design {

// The curve options of a model identifier (characters 4 to 7).
struct OpcionesCurva {
  int tipo = 2;       // 2 quadratic, 3 cubic
  int ponderada = 0;  // 1: the model's weights 1.5
  int cuerdas = 0;    // 1: chord-length intervals, 0 uniform
  int cerrada = 0;    // 1: closed curve
};
// The options of an identifier whose characters 4 to 7 hold listed values.
OpcionesCurva LeeOpcionesCurva(std::string_view id);

void MD_M1();
void MD_M3();
void MD_M4();

}  // namespace design
