// The cost objective of the reinforced-concrete members ("COSH").
//
// The cost of every element with a concrete design profile: transverse
// steel, longitudinal steel, formwork and concrete, each with its unit cost
// of the profile (COSH, five single-precision columns of NPD values: c1
// overall factor, c2 concrete per volume, c3 formwork per area, c4
// longitudinal and c5 transverse steel per weight), times c1.  Steel weighs
// the density of INF_E_H ("ROA"); the formwork and the bars of each kind:
//   "VHSR" c5·AT·(B + H − 2·B/12)·ρ·L, c4·(AS + AI)·ρ·L,
//          c3·(min(B, H) + 2·max(B, H))·L, c2·A·L
//   "VHST" c5·AT·(H + BW − 4·BW/12)·ρ·L, c4·(AS + AI)·ρ·L, c3·(2·H + B)·L, c2·A·L
//   "PHSR" c5·AT·(H + B − 2·B/12)·ρ·L, c4·AL·ρ·L, 2·c3·(H + B)·L, c2·A·L
//   "PHSC" c5·π·AT·(D − 2·D/12)·ρ·L, c4·AL·ρ·L, c3·π·D·L, c2·π·D²/4·L
// with L the element's length and A its area.  An element of another kind
// (or without a design profile) costs nothing.
#pragma once

#include <span>

namespace checks {

// FOBJ := the cost of the current design, from the design data FOBJ, TIPP,
// COSH and NPD.  0, or 1 after the fatal-error report.
int FOBJ_H();

// The sum over the model's elements into FOBJ[0].  0, or 1 after the
// fatal-error report.
int EFOBJ_H(std::span<double> FOBJ, std::span<const char> TIPP, int NPD, std::span<const float> COSH);

}  // namespace checks
