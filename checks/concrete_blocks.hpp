// The parabola–rectangle block of the rectangular concrete sections, by
// strain domain of the relative neutral-axis depth xi = x/d:
//   2a  the tension steel at 0.01, top fibre below 0.002
//   2b  the tension steel at 0.01, top fibre from 0.002 to 0.0035
//   3-4 the top fibre at 0.0035 (xi from 0.2593)
// The compressive resultant is psi·x·b·fcd (psi carries the 0.85) at
// lambda·x below the compressed fibre; the top-fibre strain is f/10⁴, kept
// here as f/xi, which stays finite at xi = 0.
#pragma once

namespace checks {

struct Bloque {
  double psi = 0, lambda = 0, f_sobre_xi = 0;
};

// The bound between domains 2a and 2b of the simple-bending check and of
// the compound-bending integration.
inline constexpr double kLimite2aFlexionSimple = 0.16667;
inline constexpr double kLimite2aFlexionCompuesta = 0.1667;
inline constexpr double kLimite2b = 0.2593;

// The block at xi; with upper_inclusive each domain keeps its upper bound
// (0 ≤ xi ≤ 2a bound, ... ≤ 0.2593), else its lower one.
inline Bloque bloque_parabola_rectangulo(double xi, double limite_2a, bool upper_inclusive) {
  const bool en_2a = upper_inclusive ? xi <= limite_2a : xi < limite_2a;
  const bool en_2b = upper_inclusive ? xi <= kLimite2b : xi < kLimite2b;
  if (en_2a)
    return {4.25 * xi * (3 - 8 * xi) / (3 * (1 - xi) * (1 - xi)), (4 - 9 * xi) / (12 - 32 * xi), 100 / (1 - xi)};
  if (en_2b)
    return {0.85 * (16 * xi - 1) / (15 * xi), (171 * xi * xi - 22 * xi + 1) / (320 * xi * xi - 20 * xi),
            100 / (1 - xi)};
  return {0.688095, 0.415966, 35 / xi};
}

}  // namespace checks
