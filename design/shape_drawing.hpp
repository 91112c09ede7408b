// The curve pass of a shape model and the drawing set it leaves for the
// view.
//
// DF_REPF throws away the arrays derived from the curves, evaluates every
// item of the curve list (segments, B-spline curves, arcs), refreshes the
// interpolated points and the superelement nodes, and builds a drawing set
// of at most 500 points and 500 lines:
//   CPUN1 R (np, 2)  drawing points, single precision
//   TPUN1 E (np)     their kinds: 0 curve drawing sample, 1 geometry point
//                    or control point, 2 segment end or arc point, 3
//                    superelement node, 4 base point, 5 curve mesh sample
//   CLIN1 E (nl, 2)  lines: their two end points in CPUN1
//   TLIN1 E (nl)     their kinds: 9 superelement edge, 10 segment, arc
//                    chord or piece of a curve, 12 move of a control point
// The arrays of every pass, made anew each time: COOR_KN (90 x 2), COOR_KBS
// (270 x 2), COOR_BS (540 x 2), COOR_PS (27 NPT_BS x 2), CPBS (22 x 2),
// COOR_SE (rows of INF_N_SE x 2).
#pragma once

#include <span>

#include "design/shape_arrays.hpp"

namespace design {

inline constexpr int kMaxDibujo = 500;   // points, and lines, of the drawing set
inline constexpr int kUnionesPase = 270;  // COOR_KBS
inline constexpr int kPuntosArco = 24;

// The curve pass with three switches (0 off, other on): curves drawn,
// control-point moves drawn, superelement outlines drawn.  A pool failure,
// or a drawing set beyond 500 points or lines (" **ERROR**", "  Dimension de
// puntos insuficiente" or "... de lineas ...", "  Actual " 500 " Necesario "
// and the number needed), ends in the fatal-error report "DF_REPF".
void DF_REPF(int curves, int moves, int outlines);

// The arrays of one pass, as DF_REPF finds or makes them.
struct ArreglosPase {
  PuntosPlano PG, PC, PF, KN, KBS, BS, PS, CPBS;
  TablaEnteros CC, REC, BS_INF, ARCO, PC_INF, SE;
  std::span<double> WGTS;
  int NPT = 0;
  // The drawing set and its capacity.
  float* CPUN = nullptr;
  std::int32_t *TPUN = nullptr, *CLIN = nullptr, *TLIN = nullptr;
  int cap = kMaxDibujo;
};

// The executor: fills the drawing set and returns the numbers of points and
// lines needed (only the first cap of each are stored).  0, or 1 after a
// step's fatal-error report.
int EDF_REPF(ArreglosPase& a, int curves, int moves, int outlines, int& npoints, int& nlines);

// n points evenly spaced from A to B (only the ends when n is below 3),
// rows 1..n of P.  Nothing calls it.
void DIVREC(PuntosPlano P, int n, double ax, double ay, double bx, double by);

// n points of the arc of a circle as the curve pass draws an arc; closed is
// 'c' for a closed circle and 'a' otherwise.  Nothing calls it.
void DIVARCO(PuntosPlano P, int n, double radius, double cx, double cy, double from, double to, char& closed);

}  // namespace design
