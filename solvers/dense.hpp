// Dense views of the solvers' arrays, indexed from 1 as the algorithms are
// written: a vector (optionally strided) and a matrix stored by columns with
// an explicit leading dimension.  They borrow the caller's storage and own
// nothing; the kernels take spans (or pointers into them) and look at them
// through these views.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace solvers {

// v(i) = p[(i - 1)·step]: a column, or a row of a matrix by columns (step = ld).
struct Vec {
  double* p;
  std::ptrdiff_t step = 1;
  double& operator()(int i) const { return p[(i - 1) * step]; }
};

// A(i, j) = p[(i - 1) + (j - 1)·ld].
struct Mat {
  double* p;
  int ld;
  double& operator()(int i, int j) const { return p[(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * ld]; }
  // Address of element (i, j): the start of a column from row i, or of a row
  // (stride ld) from column j.
  double* at(int i, int j) const { return &(*this)(i, j); }
  Vec row(int i) const { return {at(i, 1), ld}; }
};

// Integer vector from 1 (also the logical arrays, 0 false and 1 true).
struct IVec {
  std::int32_t* p;
  std::int32_t& operator()(int i) const { return p[i - 1]; }
};

// Euclidean norm of v(1..n).
inline double norma2(const Vec& v, int n) {
  double s = 0.0;
  for (int i = 1; i <= n; ++i) s += v(i) * v(i);
  return std::sqrt(s);
}

}  // namespace solvers
