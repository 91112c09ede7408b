// Geometric and stiffness derivative kernels of pinned-bar structures.
#include "sensitivities/kernels.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "core/digit_codes.hpp"
#include "core/fatal.hpp"
#include "core/format.hpp"

namespace sensitivities {

namespace {

// (n, d) of an (NU, NDIM) array.
std::size_t nd(int n, int d, int NU) { return static_cast<std::size_t>((n - 1) + (d - 1) * NU); }

}  // namespace

// The chord's unit vector is projected on the difference of the end derivatives, so movement
// across the bar adds nothing. For a = (0, 0), b = (3, 4), l = 5 and a DC that moves only b by 1
// in x, the result is 3/5 · 1 = 0.6.
double D_LONG(int a, int b, int NU, int NDIM, double l, std::span<const double> COOR, std::span<const double> DC) {
  if (NDIM <= 0 || l == 0.0) return 0.0;
  double s = 0.0;
  for (int d = 1; d <= NDIM; ++d)
    s += (COOR[nd(b, d, NU)] - COOR[nd(a, d, NU)]) / l * (DC[nd(b, d, NU)] - DC[nd(a, d, NU)]);
  return s;
}

// Each end block is B = (E A / L) e eᵀ with e the unit vector of the bar, differentiated by the
// product rule: k (de eᵀ + e deᵀ) + s e eᵀ, where s is the derivative of E A / L. L must not be 0,
// and NGDL + NDIM must stay within kLadoDK.
int DKEBNA(std::span<const double> DC, int a, int b, int NU, int NDIM, double L, double E, double A,
           std::span<double> dK, std::string_view kind, int NGDL, double dA, double dL,
           std::span<const double> COOR) {
  // The clearing comes before the kind is checked, so a refused kind leaves zeros, and rotational
  // rows and columns stay zero on success.
  std::fill(dK.begin(), dK.begin() + kLadoDK * kLadoDK, 0.0);
  const bool geo = kind == "VGEO";
  if (!geo && kind != "VPRO") {
    core::ErrorIrrecuperable("DKEBNA");
    return 1;
  }
  double e[3] = {0, 0, 0}, de[3] = {0, 0, 0};
  for (int d = 1; d <= NDIM; ++d) e[d - 1] = (COOR[nd(b, d, NU)] - COOR[nd(a, d, NU)]) / L;
  double s = 0.0;
  if (geo) {
    // dL has to be the length derivative for this same DC, as D_LONG gives it; otherwise de would
    // keep a component along the bar and would no longer be the derivative of a unit vector.
    for (int d = 1; d <= NDIM; ++d) de[d - 1] = (DC[nd(b, d, NU)] - DC[nd(a, d, NU)] - e[d - 1] * dL) / L;
    s = -E * A * dL / (L * L);
  } else {
    // An area change does not turn the bar, so de stays zero and only the s term of B remains.
    s = E * dA / L;
  }
  const double k = E * A / L;
  const auto at = [&](int i, int j) -> double& { return dK[static_cast<std::size_t>((i - 1) + (j - 1) * kLadoDK)]; };
  for (int d = 1; d <= NDIM; ++d)
    for (int c = 1; c <= NDIM; ++c) {
      const double B = k * (de[d - 1] * e[c - 1] + e[d - 1] * de[c - 1]) + s * e[d - 1] * e[c - 1];
      at(d, c) = B;
      // The signs follow from the bar responding only to the relative movement of its ends: blocks
      // of the same end take +B, blocks across ends take -B.
      at(d + NGDL, c) = -B;
      at(d, c + NGDL) = -B;
      at(d + NGDL, c + NGDL) = B;
    }
  return 0;
}

// With c = 1, x = 2 and A = 4, I = 16 and rg = 2, so dA = 1 gives 1 · 4^0 / 4 = 0.25, the slope of
// sqrt(A) at 4. A zero rg or a non-positive A gives 0 instead of a division or power that is
// undefined.
double d_rgiro(double c, double x, double A, double rg, double dA) {
  if (rg == 0.0 || A <= 0.0) return 0.0;
  return (x - 1.0) * c * std::pow(A, x - 2.0) / (2.0 * rg) * dA;
}

double derivada_enlace(const design::Enlaces& link, int k, int i, std::span<const double> VDIS) {
  const auto x = [&](int v) { return VDIS[static_cast<std::size_t>(v - 1)]; };
  double w = 0.0;
  for (int t = 1; t <= link.terms; ++t) {
    const double fac = link.fac(k, t);
    if (fac == 0.0f) continue;
    double term = 0.0;
    for (int s = 1; s <= link.vars; ++s) {
      // A variable may stand in several factors of one term, and each occurrence adds its own
      // product. For x^1 · x^2 at x = 2 the two passes give 1 · 4 and 2 · 2 · 2, together 12 =
      // 3x².
      if (link.inv(k, t, s) != i) continue;
      const double ex = link.exv(k, t, s);
      double p = ex * std::pow(x(i), ex - 1.0);
      for (int s2 = 1; s2 <= link.vars; ++s2) {
        const int v = link.inv(k, t, s2);
        // A variable number below 1 marks an unused factor, which counts as 1; a second factor
        // holding x_i is kept here like any other.
        if (s2 != s && v >= 1) p *= std::pow(x(v), static_cast<double>(link.exv(k, t, s2)));
      }
      term += p;
    }
    w += fac * term;
  }
  return w;
}

// The slots of one variable lie together, so reune can hand each variable its column as one
// contiguous piece.
void ED_AREA(std::span<const double> VDIS, int nvd, const design::Enlaces& link, std::span<double> D_AREA) {
  const int nq = link.entries;
  for (int i = 1; i <= nvd; ++i)
    for (int q = 1; q <= nq; ++q)
      D_AREA[static_cast<std::size_t>((q - 1) + (i - 1) * nq)] = derivada_enlace(link, q, i, VDIS);
}

namespace {

// The sign of a mirror code 2..8 for direction d.
int signo_espejo(int code, int d) {
  // Codes 2 to 4 reverse one direction, 5 to 7 two, and 8 all three; code 4 with d = 1 reads row 2
  // and gives -1. The index is not checked, so a code outside 2..8 must be filtered out before the
  // call, as EDCOOR does.
  static constexpr int kSignos[7][3] = {{1, 1, -1}, {1, -1, 1}, {-1, 1, 1}, {1, -1, -1},
                                        {-1, 1, -1}, {-1, -1, 1}, {-1, -1, -1}};
  return kSignos[code - 2][d - 1];
}

}  // namespace

// For each coordinate variable, the independent coordinates take their link derivative first, then
// the dependent ones are derived from their reference nodes in repeated passes. Coordinates that
// no link ties to the variable keep the initial zero.
int EDCOOR(std::span<const double> VDIS, int nvd, int NU, int NDIM, const design::Enlaces& link,
           std::span<const std::int32_t> IVCN, std::span<double> DCOO, int NVG, std::span<const std::int32_t> I_VDIS,
           std::span<const double> COOR, int errors_unit) {
  const auto fatal = [] {
    core::ErrorIrrecuperable("EDCOOR");
    return 1;
  };
  const std::size_t slab = static_cast<std::size_t>(NU) * NDIM;
  std::fill(DCOO.begin(), DCOO.begin() + static_cast<std::ptrdiff_t>(slab * std::max(0, NVG)), 0.0);
  const int NVC = link.entries;
  const auto code = [&](int n, int c) { return IVCN[static_cast<std::size_t>((n - 1) + (c - 1) * NU)]; };
  const auto x = [&](int n, int d) { return COOR[nd(n, d, NU)]; };
  std::vector<double> w(static_cast<std::size_t>(std::max(0, NVC)), 0.0);
  std::vector<char> resolved(slab, 0);
  const auto no_derivables = [&](int n, int d) {
    core::write_list(errors_unit, {"**ERROR** En derivadas de coordenadas"});
    core::write_list(errors_unit, {"Existen coordenadas no derivables"});
    core::write_list(errors_unit, {"Despues de ", kPasadasCoordenadas, " iteraciones"});
    core::write_list(errors_unit, {"Falta derivar nudo ", n, " dim.", d});
    return fatal();
  };

  int g = 0;
  for (int i = 1; i <= nvd; ++i) {
    if (I_VDIS[static_cast<std::size_t>(i - 1)] != 2) continue;
    for (int q = 1; q <= NVC; ++q) w[static_cast<std::size_t>(q - 1)] = derivada_enlace(link, q, i, VDIS);
    // g numbers the coordinate variables among themselves, in variable order, and selects the slab
    // of DCOO; with kinds 1, 2, 2 the third variable fills slab 2.
    ++g;
    if (g > NVG) return fatal();
    const std::span<double> col = DCOO.subspan(slab * static_cast<std::size_t>(g - 1), slab);
    std::fill(resolved.begin(), resolved.end(), 0);
    // Independent coordinates.
    for (int n = 1; n <= NU; ++n)
      for (int d = 1; d <= NDIM; ++d) {
        std::int32_t c = code(n, d), status = 0, item = 0;
        if (c < 10000) continue;
        if (core::CODI2E(status, item, c, "DEC_4") != 0) return fatal();
        if (status != 1) continue;
        if (item == 0 || std::abs(item) > NVC) {
          core::write_list(errors_unit, {"**ERROR**"});
          core::write_list(errors_unit, {"  Coord. indep. ", item, " no valida. Max. ", NVC});
          core::write_list(errors_unit, {"  Nudo ", n, " dim. ", d});
          return fatal();
        }
        // The sign of item lets a coordinate follow the negative of a link entry, so its
        // derivative changes sign too.
        col[nd(n, d, NU)] = (item < 0 ? -1.0 : 1.0) * w[static_cast<std::size_t>(std::abs(item) - 1)];
        resolved[nd(n, d, NU)] = 1;
      }
    // Dependent coordinates, pass after pass until none waits.
    const auto available = [&](int n, int d) {
      // A reference with code 0 is fixed, and its zero derivative can be used at once; other
      // references must have been resolved for this variable.
      return n >= 1 && n <= NU && (code(n, d) == 0 || resolved[nd(n, d, NU)] != 0);
    };
    // Values found in a pass serve later nodes of the same pass. If node 1 follows node 2 and node
    // 2 follows fixed node 3, node 1 waits in pass 1 and resolves in pass 2. References that form
    // a circle never resolve and end at the pass limit.
    for (int pass = 1;; ++pass) {
      int pending_n = 0, pending_d = 0;
      for (int n = 1; n <= NU; ++n)
        for (int d = 1; d <= NDIM; ++d) {
          const int c = code(n, d);
          if (resolved[nd(n, d, NU)] != 0 || c < 2 || c > 9) continue;
          if (c <= 8) {
            const int r = code(n, NDIM + d);
            if (!available(r, d)) {
              pending_n = n, pending_d = d;
              continue;
            }
            col[nd(n, d, NU)] = signo_espejo(c, d) * col[nd(r, d, NU)];
          } else {
            // Code 9 puts the node on the line through A and B, at the parameter t held in the
            // third data column.
            const int A = code(n, NDIM + 1), B = code(n, NDIM + 2);
            if (!available(A, d) || !available(B, d)) {
              pending_n = n, pending_d = d;
              continue;
            }
            std::int32_t p = code(n, NDIM + 3);
            double t = 0.0;
            if (core::CODIRE(t, p, "DECOD") != 0) return fatal();
            // A negative t means that |p| names the direction from which t is measured in the
            // current geometry; equal A and B coordinates there would divide by zero.
            if (t < 0.0) {
              const int m = std::abs(p);
              if (m < 1 || m > NDIM || x(B, m) == x(A, m)) return no_derivables(n, d);
              t = (x(n, m) - x(A, m)) / (x(B, m) - x(A, m));
            }
            // t is held constant in the differentiation. With A at 2, B at 6 and the node at 3, t
            // = 0.25, so a unit derivative at B alone gives 0.25 here.
            col[nd(n, d, NU)] = col[nd(A, d, NU)] + t * (col[nd(B, d, NU)] - col[nd(A, d, NU)]);
          }
          resolved[nd(n, d, NU)] = 1;
        }
      if (pending_n == 0) break;
      if (pass >= kPasadasCoordenadas) return no_derivables(pending_n, pending_d);
    }
  }
  return 0;
}

}  // namespace sensitivities
