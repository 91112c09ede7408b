// Rational B-spline curves of the shape models: CALBS evaluates one curve
// of quadratic or cubic kind into its mesh samples (COOR_PS, N per span),
// its drawing samples (COOR_BS, S + 1 per span) and the junction points of
// its spans (COOR_KN).
//
// The curve's control points are given in order; its parameter intervals
// are uniform (from a flag list that pins the curve to its end points) or
// chord lengths; the weight of its k-th control point is WGTS(k).  A closed
// curve repeats its first three control points at its end and takes the
// weights 1.0, 0.4, 1.0, 0.4 ...  All curve arithmetic is single precision,
// the results are stored as doubles: the mesh follows the digits the
// program has always produced.
//
// The mesh samples of all curves of one curve pass are numbered in curve
// order: a running counter per kind, restarted by the first curve (c = 1)
// of each pass.  An open curve of n control points gives N (n - 2) + 1
// samples when quadratic and N (n - 3) + 1 when cubic.
#pragma once

#include <array>
#include <span>

#include "design/shape_arrays.hpp"

namespace design {

// Curve kinds.
inline constexpr int kCuadratica = 2, kCubica = 3;
// Capacities of the curve arrays.
inline constexpr int kPuntosControl = 22;    // CPBS: control points, the repeated ones of a closed curve included
inline constexpr int kMuestrasDibujo = 540;  // COOR_BS
inline constexpr int kUniones = 90;          // COOR_KN
inline constexpr int kTramosMalla = 27;      // COOR_PS holds 27 x N mesh samples
inline constexpr int kPasosDibujo = 6;       // drawing steps per span given by the curve pass

// The running counters of mesh samples, one per kind (cleared at start-up
// and at every load with the shape model's state).
struct ContadoresBSpline {
  int cuadraticas = 0;
  int cubicas = 0;
};
inline ContadoresBSpline CONTADORES_BS;

// The outputs of one curve: arrays (capacities in their views) and counts.
struct SalidaCurva {
  PuntosPlano KN;  // junction points of this curve
  PuntosPlano BS;  // drawing samples of this curve
  PuntosPlano PS;  // mesh samples of every curve of the pass
  int nkn = 0;     // junction points written
  int nbs = 0;     // drawing samples written
  int nps = 0;     // mesh samples of the pass so far (in and out)
};

// Evaluates curve number c of the pass, whose n control points are rows
// 1..n of CPBS (capacity CPBS.cap), of the kind (2 or 3), interval rule (1
// chord lengths, otherwise uniform) and closed flag (1 closed), with S
// drawing steps and N mesh samples per span.  A closed curve gets its three
// repeated points in CPBS, n + 3 returned in n, and its weights rewritten in
// WGTS.  Too many control points for CPBS or weights for WGTS, or more
// samples or junctions than their arrays hold, are refused before anything
// is stored: the records on the errors file and the fatal-error report
// "CALBS".  0, or 1 after the report.
int CALBS(int& n, PuntosPlano CPBS, int kind, int rule, int closed, std::span<double> WGTS, int S, int N, int c,
          SalidaCurva& out);

// The two evaluators, on the interval-list length L (n for the uniform rule,
// 0 for chord lengths) and the flag list f(1..n) at f[k - 1].  0, or 1
// after the refusal of an array too small.
int CALBS2(PuntosPlano CP, int n, int L, std::span<const float> f, std::span<const double> WGTS, int S, int N,
           int c, SalidaCurva& out);
int CALBS3(PuntosPlano CP, int n, int L, std::span<const float> f, std::span<const double> WGTS, int S, int N,
           int c, SalidaCurva& out);

// C = A x B in single precision: A rows x cols, B cols x colsB, each column
// after column; C cleared and accumulated term by term.
void PRODMAT(std::span<float> C, std::span<const float> A, std::span<const float> B, int rows, int cols, int colsB);

}  // namespace design
