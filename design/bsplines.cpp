// Rational B-spline curves: CALBS, its quadratic and cubic evaluators, and
// PRODMAT.
#include "design/bsplines.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/fatal.hpp"

namespace design {

namespace {

constexpr int kLista = 30;  // entries of the working lists h, w and f

// Lists indexed from 1 as the curve's points are.
using Lista = std::array<float, kLista + 2>;

int rechaza(std::string_view what, int capacity, int needed) {
  dimension_insuficiente(" ** ERROR ** ", what, capacity, " necesaria ", needed);
  core::ErrorIrrecuperable("CALBS");
  return 1;
}

// The interval list common to both kinds: the flags (uniform) or the chord
// lengths, h(1) = h(2) for chord lengths.
void intervalos(PuntosPlano CP, int n, int L, std::span<const float> f, Lista& h) {
  if (L > 0) {
    for (int k = 1; k <= n; ++k) h[k] = f[static_cast<std::size_t>(k - 1)];
    return;
  }
  for (int k = 2; k <= n; ++k) {
    const double dx = CP.x(k) - CP.x(k - 1), dy = CP.y(k) - CP.y(k - 1);
    const float sx = static_cast<float>(dx * dx), sy = static_cast<float>(dy * dy);
    h[k] = std::sqrt(sx + sy);
  }
  h[1] = n >= 2 ? h[2] : 0.0f;
}

void pesos(std::span<const double> WGTS, int n, Lista& w) {
  for (int k = 1; k <= n; ++k) w[k] = static_cast<float>(WGTS[static_cast<std::size_t>(k - 1)]);
}

// The samples of the spans of one curve: those of the mesh and of the
// drawing, and the junctions, with the capacities tested first.
class Muestreo {
 public:
  Muestreo(SalidaCurva& out, int& counter, int S, int N) : out_(out), counter_(counter), S_(S), N_(N) {}

  // Refuses the curve when its evaluated spans (of spans in all, the
  // first evaluated or not) and junction entries exceed an array.  0 or 1.
  int comprueba(int evaluated, int junctions) const {
    const int ps = counter_ + evaluated * N_ + 1;
    if (ps > out_.PS.cap) return rechaza("COOR_PS", out_.PS.cap, ps);
    const int bs = evaluated * (S_ + 1);
    if (bs > out_.BS.cap) return rechaza("COOR_BS", out_.BS.cap, bs);
    if (junctions > out_.KN.cap) return rechaza("COOR_KN", out_.KN.cap, junctions);
    return 0;
  }

  // One evaluated span of the point function p(u).
  template <class Punto>
  void tramo(Punto&& p, bool first) {
    for (int j = 0; j < N_; ++j) {
      const auto [x, y] = p(static_cast<float>(j) / static_cast<float>(N_));
      out_.PS.x(counter_ + j + 1) = x;
      out_.PS.y(counter_ + j + 1) = y;
    }
    counter_ += N_;
    for (int j = 0; j <= S_; ++j) {
      const auto [x, y] = p(static_cast<float>(j) / static_cast<float>(S_));
      out_.BS.x(out_.nbs + j + 1) = x;
      out_.BS.y(out_.nbs + j + 1) = y;
      if (first && j == 0) union_(x, y);
    }
    out_.nbs += S_ + 1;
    union_(out_.BS.x(out_.nbs), out_.BS.y(out_.nbs));
  }

  // A skipped quadratic span repeats the junction before it, or the
  // curve's first point when there is none.
  void repite(PuntosPlano CP) {
    if (out_.nkn > 0)
      union_(out_.KN.x(out_.nkn), out_.KN.y(out_.nkn));
    else
      union_(CP.x(1), CP.y(1));
  }

  // The end of the curve: one more mesh sample, at the last junction point
  // (the last control point when no span was evaluated).
  void termina(PuntosPlano CP, int n) {
    counter_ += 1;
    const bool any = out_.nkn > 0;
    out_.PS.x(counter_) = any ? out_.KN.x(out_.nkn) : CP.x(n);
    out_.PS.y(counter_) = any ? out_.KN.y(out_.nkn) : CP.y(n);
    out_.nps = counter_;
  }

 private:
  void union_(double x, double y) {
    ++out_.nkn;
    out_.KN.x(out_.nkn) = x;
    out_.KN.y(out_.nkn) = y;
  }

  SalidaCurva& out_;
  int& counter_;
  int S_, N_;
};

// Rational combination of power-form coefficients: numerator of x and y
// and denominator, coefficients of 1, u, u^2 and u^3.
struct PotenciasRacionales {
  std::array<float, 4> x{}, y{}, d{};
  // Adds a control point of weight w with the basis coefficients b.
  void suma(const std::array<float, 4>& b, float w, float px, float py) {
    for (std::size_t k = 0; k < 4; ++k) {
      x[k] = x[k] + b[k] * w * px;
      y[k] = y[k] + b[k] * w * py;
      d[k] = d[k] + b[k] * w;
    }
  }
  static float valor(const std::array<float, 4>& c, float u, bool cubic) {
    float v = c[1] * u + c[2] * (u * u);
    if (cubic) v = v + c[3] * (u * u * u);
    return v + c[0];
  }
  std::pair<double, double> punto(float u, bool cubic) const {
    const float den = valor(d, u, cubic);
    return {static_cast<double>(valor(x, u, cubic) / den), static_cast<double>(valor(y, u, cubic) / den)};
  }
};

}  // namespace

int CALBS(int& n, PuntosPlano CPBS, int kind, int rule, int closed, std::span<double> WGTS, int S, int N, int c,
          SalidaCurva& out) {
  const int total = closed == 1 ? n + 3 : n;
  if (total > CPBS.cap) return rechaza("parm", CPBS.cap, n);
  if (total > static_cast<int>(WGTS.size())) return rechaza("WGTS", static_cast<int>(WGTS.size()), total);
  std::array<float, kLista> f{};
  if (closed == 1) {
    for (int k = 1; k <= 3; ++k) {
      CPBS.x(n + k) = CPBS.x(k);
      CPBS.y(n + k) = CPBS.y(k);
    }
    n += 3;
    for (int k = 1; k <= n; ++k) {
      WGTS[static_cast<std::size_t>(k - 1)] = k % 2 == 1 ? 1.0 : 0.4;
      f[static_cast<std::size_t>(k - 1)] = k % 2 == 1 ? 0.0f : 1.0f;
    }
  } else {
    for (int k = 1; k <= n; ++k) f[static_cast<std::size_t>(k - 1)] = k == 1 || k == n ? 0.0f : 1.0f;
  }
  const int L = rule == 1 ? 0 : n;
  const std::span<const float> flags(f.data(), static_cast<std::size_t>(n));
  if (kind == kCuadratica) return CALBS2(CPBS, n, L, flags, WGTS, S, N, c, out);
  if (kind == kCubica) {
    if (n >= 2) f[1] = 0.0f;
    return CALBS3(CPBS, n, L, flags, WGTS, S, N, c, out);
  }
  return 0;
}

int CALBS2(PuntosPlano CP, int n, int L, std::span<const float> f, std::span<const double> WGTS, int S, int N,
           int c, SalidaCurva& out) {
  if (c == 1) CONTADORES_BS.cuadraticas = 0;
  Lista h{}, w{};
  intervalos(CP, n, L, f, h);
  if (n >= 3)
    for (int k = 2; k <= n - 1; ++k) h[k] = (h[k] + h[k + 1]) / 2.0f;
  if (L > 0) h[n + 1] = h[n];
  pesos(WGTS, n, w);

  out.nkn = out.nbs = 0;
  int evaluated = 0;
  for (int i = 1; i <= n - 2; ++i)
    if (h[i + 1] != 0.0f) ++evaluated;
  const bool first = n >= 3 && h[2] != 0.0f;
  Muestreo m(out, CONTADORES_BS.cuadraticas, S, N);
  if (m.comprueba(evaluated, std::max(n - 2, 0) + (first ? 1 : 0)) != 0) return 1;

  for (int i = 1; i <= n - 2; ++i) {
    if (h[i + 1] == 0.0f) {
      m.repite(CP);
      continue;
    }
    const float a = h[i + 1] / (h[i] + h[i + 1]);
    const float b = h[i + 1] / (h[i + 2] + h[i + 1]);
    PotenciasRacionales r;
    r.suma({a, -2.0f * a, a, 0.0f}, w[i], static_cast<float>(CP.x(i)), static_cast<float>(CP.y(i)));
    r.suma({1.0f - a, 2.0f * a, -a - b, 0.0f}, w[i + 1], static_cast<float>(CP.x(i + 1)),
           static_cast<float>(CP.y(i + 1)));
    r.suma({0.0f, 0.0f, b, 0.0f}, w[i + 2], static_cast<float>(CP.x(i + 2)), static_cast<float>(CP.y(i + 2)));
    m.tramo([&r](float u) { return r.punto(u, false); }, i == 1);
  }
  m.termina(CP, n);
  return 0;
}

int CALBS3(PuntosPlano CP, int n, int L, std::span<const float> f, std::span<const double> WGTS, int S, int N,
           int c, SalidaCurva& out) {
  if (c == 1) CONTADORES_BS.cubicas = 0;
  Lista h{}, w{};
  intervalos(CP, n, L, f, h);
  h[n + 1] = h[n];
  pesos(WGTS, n, w);

  out.nkn = out.nbs = 0;
  int evaluated = 0;
  for (int i = 1; i <= n - 3; ++i)
    if (h[i + 2] != 0.0f) ++evaluated;
  const bool first = n >= 4 && h[3] != 0.0f;
  Muestreo m(out, CONTADORES_BS.cubicas, S, N);
  if (m.comprueba(evaluated, evaluated + (first ? 1 : 0)) != 0) return 1;

  for (int i = 1; i <= n - 3; ++i) {
    const float d0 = h[i], d1 = h[i + 1], d2 = h[i + 2], d3 = h[i + 3], d4 = h[i + 4];
    if (d2 == 0.0f) continue;
    const float q = d2 * d2;
    const float A = q / ((d0 + d1 + d2) * (d1 + d2));
    const float B = q / ((d1 + d2) * (d1 + d2 + d3));
    const float C = q / ((d1 + d2 + d3) * (d2 + d3));
    const float D = q / ((d2 + d3 + d4) * (d2 + d3));
    const float E = d1 * d1 / ((d1 + d2) * (d1 + d2 + d3));
    const float F = 3.0f * d1 * d2 / ((d1 + d2) * (d1 + d2 + d3));
    PotenciasRacionales r;
    const std::array<std::array<float, 4>, 4> base{{{A, -3.0f * A, 3.0f * A, -A},
                                                    {1.0f - A - E, 3.0f * A - F, -3.0f * A - 3.0f * B, A + B + C},
                                                    {E, F, 3.0f * B, -B - C - D},
                                                    {0.0f, 0.0f, 0.0f, D}}};
    for (int k = 0; k < 4; ++k)
      r.suma(base[static_cast<std::size_t>(k)], w[i + k], static_cast<float>(CP.x(i + k)),
             static_cast<float>(CP.y(i + k)));
    m.tramo([&r](float u) { return r.punto(u, true); }, i == 1);
  }
  m.termina(CP, n);
  return 0;
}

void PRODMAT(std::span<float> C, std::span<const float> A, std::span<const float> B, int rows, int cols, int colsB) {
  const auto at = [](int i, int j, int ld) { return static_cast<std::size_t>((i - 1) + (j - 1) * ld); };
  for (int i = 1; i <= rows; ++i)
    for (int k = 1; k <= colsB; ++k) {
      float& c = C[at(i, k, rows)];
      c = 0.0f;
      for (int j = 1; j <= cols; ++j) c = c + A[at(i, j, rows)] * B[at(j, k, cols)];
    }
}

}  // namespace design
