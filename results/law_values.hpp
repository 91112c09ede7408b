// Values and extremes of the force and stress laws, for the result tables
// and the colour maps.  The queries read the laws as they stand (laws.hpp)
// and never compute missing ones.
//
// Stations: station r (1..n) of a bar of length L lies at x = (r-1)·L/(n-1)
// from end I (x = 0 when n < 2).  A station within 1e-6·L of a law point
// takes that point's values; between two law points the values are
// interpolated linearly, in double.  Every query checks the element, state
// and component against the laws' dimensions: outside them, or with no
// laws, it writes no values and returns 1.
#pragma once

#include <span>

namespace results {

// The six force components (N, Vy, Vz, T, My, Mz) of element e in state s
// at station r of n, and the station's distance x from end I.  0; 1 when
// nothing was written (no length, no laws, indices outside them, r < 1),
// or when the station lies beyond the bar (x written, values not).
int ValLeyEsfs(int e, int s, int r, int n, std::span<double, 6> values, double& x);

// The stresses of element e in state s at station r of n, by mode:
//   4  all 24 values, (section point k, component c) at 6(k-1) + c
//   2  1..6 the maximum over the section points of components 1..6, 7..12 the minimum
//   1  1..6 the value of largest magnitude over the section points
//   other  x only.
// values must hold what the mode writes.  0 or 1 as ValLeyEsfs.
int ValLeyTens(int e, int s, int r, int n, int mode, std::span<double> values, double& x);

// The maximum and minimum of force component c (1..6) of element e in
// state s over the law points (copied into VecExtEsf).  Without laws, or
// outside them: -3.4028235e38 and 3.4028235e38, and 1.
int ExtLeyEsfs(int e, int s, int c, double& vmax, double& vmin);

// The same for stress component c over the law points and the four section
// points (copied into VecExtTen).
int ExtLeyTens(int e, int s, int c, double& vmax, double& vmin);

}  // namespace results
