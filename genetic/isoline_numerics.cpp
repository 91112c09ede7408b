// The two numeric routines of the iso-line method: the share of an element
// quadrant above the iso-value, and the nodal histograms.
#include <algorithm>
#include <vector>

#include "analysis/plane_element.hpp"
#include "genetic/isolines.hpp"

namespace genetic {

double AreaCuadranteIso(int p, double hx, double hy, double f1, double f2, double f3, double f4, double r,
                        double h) {
  const double vmin = std::min({f1, f2, f3, f4});
  if (vmin > r) return hx * hy;
  const double vmax = std::max({f1, f2, f3, f4});
  if (vmax < r) return 0.0;
  // A cell crossed by the iso-line at the resolution limit counts as below.
  if (hx <= h || hy <= h) return 0.0;

  const double c = (f1 + f2 + f3 + f4) / 4.0;
  const double m12 = (f1 + f2) / 2.0, m23 = (f2 + f3) / 2.0, m34 = (f3 + f4) / 2.0, m14 = (f1 + f4) / 2.0;
  double g1 = 0, g2 = 0, g3 = 0, g4 = 0;
  switch (p) {
    case 1: g1 = f1, g2 = m12, g3 = c, g4 = m14; break;
    case 2: g1 = m12, g2 = f2, g3 = m23, g4 = c; break;
    case 3: g1 = c, g2 = m23, g3 = f3, g4 = m34; break;
    case 4: g1 = m14, g2 = c, g3 = m34, g4 = f4; break;
    default: return 0.0;
  }
  const double hx2 = hx / 2.0, hy2 = hy / 2.0;
  double sum = 0.0;
  for (int q = 1; q <= 4; ++q) sum += AreaCuadranteIso(q, hx2, hy2, g1, g2, g3, g4, r, h);
  return sum;
}

void HistogramaNodos(std::span<const int> infd, std::span<const double> field, double porfilt, double& fmax,
                     int q) {
  OptimIso& o = OPTIMISO;
  const analysis::EstadoIsolineas& iso = analysis::ISOLINEAS;
  const int ne = static_cast<int>(infd.size());
  const int n = std::clamp(o.NDIVH, 1, kClasesHistograma);
  const auto counts = [&](int e, int k) {
    return infd[static_cast<std::size_t>(e - 1)] == 1 && (o.REPFICT || iso.factor(e, k) > o.FACEMIN);
  };
  const auto value = [&](int e, int k) { return field[static_cast<std::size_t>((k - 1) * ne + e - 1)]; };

  // 1. Range and class width.
  double lo = 0.0, hi = 0.0;
  for (int e = 1; e <= ne; ++e)
    for (int k = 1; k <= 4; ++k)
      if (counts(e, k)) {
        lo = std::min(lo, value(e, k));
        hi = std::max(hi, value(e, k));
      }
  const double w = n > 1 ? (hi - lo) / (n - 1) : 0.0;
  // 2. Upper bounds of the classes (lo not among them).
  std::vector<double> bound(static_cast<std::size_t>(n));
  bound[0] = w / 2.0;
  for (int k = 2; k <= n; ++k) bound[static_cast<std::size_t>(k - 1)] = bound[static_cast<std::size_t>(k - 2)] + w;
  // 3, 4. Counting into the first class whose bound is at or above the value.
  std::vector<int> count(static_cast<std::size_t>(n), 0);
  int total = 0;
  for (int e = 1; e <= ne; ++e)
    for (int k = 1; k <= 4; ++k) {
      if (!counts(e, k)) continue;
      const auto it = std::lower_bound(bound.begin(), bound.end(), value(e, k));
      if (it == bound.end()) continue;
      ++count[static_cast<std::size_t>(it - bound.begin())];
      ++total;
    }
  // 5. Percentages.
  const double divisor = total < 2 ? 1.0 : static_cast<double>(total);
  for (int k = 1; k <= n; ++k)
    o.hist_ref(k, q) = static_cast<float>(100.0 * count[static_cast<std::size_t>(k - 1)] / divisor);
  // 6. The filtered maximum.
  double running = 0.0;
  for (int k = 1; k <= n; ++k) {
    running += static_cast<double>(o.hist(k, q));
    if (running >= porfilt) {
      fmax = bound[static_cast<std::size_t>(k - 1)];
      return;
    }
  }
}

}  // namespace genetic
