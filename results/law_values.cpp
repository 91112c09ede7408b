// Values and extremes of the laws.
#include "results/law_values.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>

#include "model/element_info.hpp"
#include "results/laws.hpp"

namespace results {

namespace {

constexpr double kTolerancia = 1.0e-6;  // relative to L: a station this close to a law point is on it
constexpr double kMayorReal = std::numeric_limits<float>::max();

// The length of element e; false when it cannot be had.
bool longitud(int e, double& L) {
  std::array<std::int32_t, 1> IRES{};
  std::array<double, 1> DRES{};
  std::string CRES;
  if (model::Inf_elems(e, "LONG", IRES, DRES, CRES) != 0) return false;
  L = DRES[0];
  return true;
}

// vmax and vmin widened by the values of the scratch vector.
void extremos(std::span<const float> work, double& vmax, double& vmin) {
  for (const float x : work) {
    const double v = x;
    if (v > vmax) vmax = v;
    if (v < vmin) vmin = v;
  }
}

// The station r of n: its x and the law points it lies between.  i is the
// first law point not before the station; t = 0 when the station is on it,
// else its fraction past point i-1 (the values are then v(i-1) + (v(i) -
// v(i-1))·t).  false when the station lies beyond the last law point.
bool estacion(int r, int n, int npts, double L, double& x, int& i, double& t) {
  x = n < 2 ? 0.0 : static_cast<double>(r - 1) * L / static_cast<double>(n - 1);
  const double tol = kTolerancia * L;
  const double dx = L / static_cast<double>(npts - 1);
  for (i = 1; i <= npts; ++i) {
    const double xi = static_cast<double>(i - 1) * L / static_cast<double>(npts - 1);
    if (xi < x - tol) continue;
    if (std::fabs(xi - x) <= tol) {
      t = 0.0;
      return true;
    }
    if (i == 1) return false;  // before end I: no law point lies behind it
    const double xp = static_cast<double>(i - 2) * L / static_cast<double>(npts - 1);
    t = (x - xp) / dx;
    return true;
  }
  return false;
}

double interpola(double a, double b, double t) { return t == 0.0 ? b : a + (b - a) * t; }

}  // namespace

int ValLeyEsfs(int e, int s, int r, int n, std::span<double, 6> values, double& x) {
  const LeyesEsfuerzos& LE = LEYES.LeyEsfs;
  if (!LE.dentro(e, s) || r < 1) return 1;
  double L = 0.0;
  if (!longitud(e, L)) return 1;
  int i = 0;
  double t = 0.0;
  if (!estacion(r, n, LE.puntos(), L, x, i, t)) return 1;
  for (int c = 1; c <= kComponentesLey; ++c)
    values[static_cast<std::size_t>(c - 1)] =
        interpola(t == 0.0 ? 0.0 : LE(e, s, c, i - 1), LE(e, s, c, i), t);
  return 0;
}

int ValLeyTens(int e, int s, int r, int n, int mode, std::span<double> values, double& x) {
  const LeyesTensiones& LT = LEYES.LeyTens;
  if (!LT.dentro(e, s) || r < 1) return 1;
  const std::size_t need = mode == 4 ? 24 : mode == 2 ? 12 : mode == 1 ? 6 : 0;
  if (values.size() < need) return 1;
  double L = 0.0;
  if (!longitud(e, L)) return 1;
  int i = 0;
  double t = 0.0;
  if (!estacion(r, n, LT.puntos(), L, x, i, t)) return 1;
  std::array<double, 24> all{};
  for (int k = 1; k <= kPuntosSeccion; ++k)
    for (int c = 1; c <= kComponentesLey; ++c)
      all[static_cast<std::size_t>(6 * (k - 1) + c - 1)] =
          interpola(t == 0.0 ? 0.0 : LT(e, s, c, i - 1, k), LT(e, s, c, i, k), t);
  if (mode == 4) {
    std::copy(all.begin(), all.end(), values.begin());
    return 0;
  }
  if (mode != 2 && mode != 1) return 0;
  for (int c = 1; c <= kComponentesLey; ++c) {
    double mx = -std::numeric_limits<double>::infinity(), mn = std::numeric_limits<double>::infinity();
    for (int k = 1; k <= kPuntosSeccion; ++k) {
      const double v = all[static_cast<std::size_t>(6 * (k - 1) + c - 1)];
      if (v > mx) mx = v;
      if (v < mn) mn = v;
    }
    if (mode == 2) {
      values[static_cast<std::size_t>(c - 1)] = mx;
      values[static_cast<std::size_t>(c + 5)] = mn;
    } else {
      values[static_cast<std::size_t>(c - 1)] = std::fabs(mx) > std::fabs(mn) ? mx : mn;
    }
  }
  return 0;
}

int ExtLeyEsfs(int e, int s, int c, double& vmax, double& vmin) {
  vmax = -kMayorReal;
  vmin = kMayorReal;
  const LeyesEsfuerzos& LE = LEYES.LeyEsfs;
  std::vector<float>& work = LEYES.VecExtEsf;
  if (!LE.dentro(e, s, c) || work.size() < static_cast<std::size_t>(LE.puntos())) return 1;
  for (int i = 1; i <= LE.puntos(); ++i) work[static_cast<std::size_t>(i - 1)] = LE(e, s, c, i);
  extremos(std::span<const float>(work).first(static_cast<std::size_t>(LE.puntos())), vmax, vmin);
  return 0;
}

int ExtLeyTens(int e, int s, int c, double& vmax, double& vmin) {
  vmax = -kMayorReal;
  vmin = kMayorReal;
  const LeyesTensiones& LT = LEYES.LeyTens;
  std::vector<float>& work = LEYES.VecExtTen;
  const int np = LT.puntos();
  if (!LT.dentro(e, s, c) || work.size() < static_cast<std::size_t>(np) * kPuntosSeccion) return 1;
  for (int k = 1; k <= kPuntosSeccion; ++k)
    for (int i = 1; i <= np; ++i)
      work[static_cast<std::size_t>((k - 1) * np + i - 1)] = LT(e, s, c, i, k);
  extremos(std::span<const float>(work).first(static_cast<std::size_t>(np) * kPuntosSeccion), vmax, vmin);
  return 0;
}

}  // namespace results
