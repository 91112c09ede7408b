// The bounds of a variable as two of VF13's constraints c ≥ 0, each scaled
// by its bound when the bound exceeds 1 (a bound between 0 and 1, or a
// negative one, gives the plain difference).  An infinite bound is no
// bound: it counts as one at 1e30, which no variable reaches.
#pragma once

#include <algorithm>

namespace solvers::vf13 {

inline constexpr double kSinCota = 1.0e30;

inline double cota_finita(double b) { return std::clamp(b, -kSinCota, kSinCota); }

struct RestriccionCota {
  double valor, derivada;
};

// x ≥ L: x/L − 1 (derivative 1/L) when L > 1, else x − L (derivative 1).
inline RestriccionCota cota_inferior(double x, double L) {
  L = cota_finita(L);
  return L > 1.0 ? RestriccionCota{x / L - 1.0, 1.0 / L} : RestriccionCota{x - L, 1.0};
}

// x ≤ U: 1 − x/U (derivative −1/U) when U > 1, else U − x (derivative −1).
inline RestriccionCota cota_superior(double x, double U) {
  U = cota_finita(U);
  return U > 1.0 ? RestriccionCota{1.0 - x / U, -1.0 / U} : RestriccionCota{U - x, -1.0};
}

}  // namespace solvers::vf13
