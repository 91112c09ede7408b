// An independent evaluation of rational B-spline curves for the tests of the
// shape models: de Boor's recursion in homogeneous coordinates, in double
// precision.
#pragma once

#include <cstddef>
#include <vector>

namespace design_test {

struct Pt {
  double x, y;
};

// The point of the rational B-spline of degree p with control points P and
// weights w on the knots T (P.size() + p + 1 of them), at t in the knot span
// [T[k], T[k + 1]].
inline Pt de_boor(int p, const std::vector<double>& T, const std::vector<Pt>& P, const std::vector<double>& w, int k,
                  double t) {
  struct H {
    double x, y, w;
  };
  const auto at = [](int i) { return static_cast<std::size_t>(i); };
  std::vector<H> d(at(p + 1));
  for (int j = 0; j <= p; ++j) {
    const std::size_t i = at(j + k - p);
    d[at(j)] = {w[i] * P[i].x, w[i] * P[i].y, w[i]};
  }
  for (int r = 1; r <= p; ++r)
    for (int j = p; j >= r; --j) {
      const double lo = T[at(j + k - p)], hi = T[at(j + 1 + k - r)];
      const double a = (t - lo) / (hi - lo);
      H& dj = d[at(j)];
      const H& dm = d[at(j - 1)];
      dj = {(1 - a) * dm.x + a * dj.x, (1 - a) * dm.y + a * dj.y, (1 - a) * dm.w + a * dj.w};
    }
  return {d[at(p)].x / d[at(p)].w, d[at(p)].y / d[at(p)].w};
}

}  // namespace design_test
