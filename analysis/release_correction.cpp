// End-release correction of fixed-end forces (RILOLI): the bar's local
// stiffness with shear deformation, condensed one released degree of
// freedom at a time, with the same elimination applied to the forces.
#include "analysis/release_correction.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"

namespace analysis {

using namespace core::literals;

namespace {

// Builds a bar's 12 x 12 local stiffness and removes the released degrees of freedom from it and
// from the fixed-end forces. RILOLI first has rigidez_local_liberaciones fill the packed matrix,
// then eliminates one release at a time, each working on the matrix the previous one left. A
// release with no stiffness left ends in a notice and STATUS 1.
constexpr int kN = 12;

// Packed position (0-based) of (i,k), 1-based, either order.
constexpr int packed(int i, int k) {
  // Upper triangle stored by rows, 78 values in all: (1,1) is at 0, (2,2) at 12, (3,3) at 23 and
  // (12,12) at 77.
  if (i > k) std::swap(i, k);
  return (i - 1) * kN - (i - 1) * (i - 2) / 2 + (k - i + 1) - 1;
}

// Place values of the digits of a release code, N first.
constexpr std::array<int, 6> kPlaces{100000, 10000, 1000, 100, 10, 1};

void rigid_body_notice(int M) {
  std::vector<std::string> lines{
      std::string(" ** ERROR ** en datos para el análisis"_l1),
      "    Posibilidad de movimiento de solido rigido",
      core::fmt("(A,I5)", {"    Para el elemento:", M}),
  };
  std::size_t width = 0;
  // AVISOS takes one width for the whole block, so the lines are padded to the longest.
  for (const auto& l : lines) width = std::max(width, l.size());
  for (auto& l : lines) l = core::padded(l, width);
  core::AVISOS("ERROR", lines, static_cast<int>(width), static_cast<int>(lines.size()));
}

}  // namespace

void rigidez_local_liberaciones(const SeccionBarra& s, std::span<double> RILO) {
  // Only the nonzero couplings are set below, so the rest must be cleared first.
  for (double& v : RILO.first(78)) v = 0.0;
  const double L = s.L, E = s.E, G = s.G;
  const double L2 = L * L;
  // Ratio of bending to shear flexibility. Without shear stiffness it is set to 0, which leaves
  // the plain bending terms 12EI/L³, 6EI/L², 4EI/L and 2EI/L.
  const double phiy = G * s.Ay != 0.0 ? 12.0 * E * s.Iz / (G * s.Ay * L2) : 0.0;
  const double phiz = G * s.Az != 0.0 ? 12.0 * E * s.Iy / (G * s.Az * L2) : 0.0;
  const double kz = E * s.Iz / (L2 * (1.0 + phiy));
  const double ky = E * s.Iy / (L2 * (1.0 + phiz));
  auto set = [&](int i, int k, double v) { RILO[static_cast<std::size_t>(packed(i, k))] = v; };

  const double ea = E * s.A / L;
  set(1, 1, ea), set(7, 7, ea), set(1, 7, -ea);
  set(2, 2, 12.0 * kz / L), set(8, 8, 12.0 * kz / L), set(2, 8, -12.0 * kz / L);
  set(2, 6, 6.0 * kz), set(2, 12, 6.0 * kz), set(6, 8, -6.0 * kz), set(8, 12, -6.0 * kz);
  set(3, 3, 12.0 * ky / L), set(9, 9, 12.0 * ky / L), set(3, 9, -12.0 * ky / L);
  set(3, 5, -6.0 * ky), set(3, 11, -6.0 * ky), set(5, 9, 6.0 * ky), set(9, 11, 6.0 * ky);
  const double gt = G * s.It / L;
  set(4, 4, gt), set(10, 10, gt), set(4, 10, -gt);
  set(5, 5, (4.0 + phiz) * ky * L), set(11, 11, (4.0 + phiz) * ky * L), set(5, 11, (2.0 - phiz) * ky * L);
  set(6, 6, (4.0 + phiy) * kz * L), set(12, 12, (4.0 + phiy) * kz * L), set(6, 12, (2.0 - phiy) * kz * L);
}

int RILOLI(const SeccionBarra& s, int code1, int code2, std::span<double> RILO, std::span<double> F,
           int M) {
  rigidez_local_liberaciones(s, RILO);
  if (code1 == 0 && code2 == 0) return 0;

  const std::array<int, 2> codes{code1, code2};
  for (int end = 1; end <= 2; ++end) {
    int remaining = codes[static_cast<std::size_t>(end - 1)];
    for (int digit = 1; digit <= 6; ++digit) {
      const int place = kPlaces[static_cast<std::size_t>(digit - 1)];
      // Peels the digits off by subtraction, which relies on each being 0 or 1. Code 11 at end 2
      // skips to place 10, then 1, releasing 11 and 12.
      if (remaining < place) continue;
      remaining -= place;
      const int r = 6 * (end - 1) + digit;
      const double pivot = RILO[static_cast<std::size_t>(packed(r, r))];
      // Releasing the axial force at both ends gets here: eliminating 1 leaves K(7,7) = ea -
      // ea²/ea = 0. On this return RILO and F stay partly reduced.
      if (pivot <= kPivotoLiberacion) {
        rigid_body_notice(M);
        core::STATUS = 1;
        return 1;
      }
      // Eliminate r: K(p,q) -= K(p,r) K(r,q) / K(r,r), F(p) -= K(p,r) F(r) / K(r,r).
      std::array<double, kN + 1> col{};
      // Column r and F(r) are copied because the loop changes them at p = r, while later rows
      // still need the old values.
      for (int p = 1; p <= kN; ++p) col[static_cast<std::size_t>(p)] = RILO[static_cast<std::size_t>(packed(p, r))];
      const double fr = F[static_cast<std::size_t>(r - 1)];
      for (int p = 1; p <= kN; ++p) {
        const double f = col[static_cast<std::size_t>(p)] / pivot;
        if (f == 0.0) continue;
        // Half the matrix is enough by symmetry. Without shear, releasing 6 turns K(12,12) from
        // 4EI/L into 4 - 2·2/4 = 3EI/L, and half of F(6) is taken from F(12).
        for (int q = p; q <= kN; ++q)
          RILO[static_cast<std::size_t>(packed(p, q))] -= f * col[static_cast<std::size_t>(q)];
        F[static_cast<std::size_t>(p - 1)] -= f * fr;
      }
      // Row and column r and F(r) are zero now, exactly.
      for (int p = 1; p <= kN; ++p) RILO[static_cast<std::size_t>(packed(p, r))] = 0.0;
      F[static_cast<std::size_t>(r - 1)] = 0.0;
    }
  }
  return 0;
}

}  // namespace analysis
