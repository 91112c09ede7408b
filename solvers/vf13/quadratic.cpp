// The quadratic programs of VF13 (see quadratic.hpp).
#include "solvers/vf13/quadratic.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

#include "solvers/dense.hpp"

namespace solvers::vf13 {

namespace {

constexpr double kPequeno = 1.0e-30;
constexpr double kInfinito = std::numeric_limits<double>::infinity();

// A Givens rotation that takes (a, b) to (r, 0).
struct Giros {
  double c = 1.0, s = 0.0;
  static Giros de(double a, double b, double& r) {
    Giros g;
    r = std::hypot(a, b);
    if (r > 0.0) {
      g.c = a / r;
      g.s = b / r;
    }
    return g;
  }
  void aplica(double& x, double& y) const {
    const double t = c * x + s * y;
    y = -s * x + c * y;
    x = t;
  }
};

// Significance of a value v against the rounding bound e of its computation:
// v is not lost in e when v·f1 + e > e and v·f2 + e > v·f1 + e.
bool significativo(double v, double e, double f1, double f2) {
  const double a = std::abs(v);
  return a * f1 + e > e && a * f2 + e > a * f1 + e;
}

class Programa {
 public:
  Programa(int n, int m, int meq, std::span<const double> xl, std::span<const double> xu,
           std::span<const double> a, int ia, std::span<const double> b, std::span<const double> grad,
           std::span<double> G, int ig, std::span<double> x, std::span<std::int32_t> iact, std::span<double> w)
      : n_(n), m_(m), meq_(meq), xl_{const_cast<double*>(xl.data())}, xu_{const_cast<double*>(xu.data())},
        A_{const_cast<double*>(a.data()), ia}, b_{const_cast<double*>(b.data())},
        g_{const_cast<double*>(grad.data())}, G_{G.data(), ig}, x_{x.data()}, iact_{iact.data()},
        u_{w.data()}, Z_{w.data() + n, n}, Rp_(w.data() + n + n * n),
        res_{w.data() + n * (n + 1) + n * (n + 3) / 2}, gdiag_{res_.p + n}, xs_{gdiag_.p + n},
        escala_{xs_.p + n}, sigma_(n + 1, 1), d_(n), z_(n), r_(n) {}

  void resuelve(int& nact, int& info, double& diag);

 private:
  int total() const { return m_ + 2 * n_; }
  bool es_igualdad(int k) const { return k <= meq_; }
  double& R(int i, int j) { return Rp_[(j - 1) * j / 2 + i - 1]; }
  double residuo(int k) const;
  double cota(int k) const;
  double lado_derecho(int k, int sigma) const;
  void por_normal(int k, int sigma);  // d = Z' (σ·normal of k)
  bool factoriza(double& diag);
  void punto_activo();
  void multiplicadores_exactos();
  double medida() const;
  double f2(const Vec& v, double& cota) const;
  void quita(int l);
  bool anade(int p, int sigma, int& info);

  const int n_, m_, meq_;
  const Vec xl_, xu_;
  const Mat A_;
  const Vec b_, g_;
  const Mat G_;
  const Vec x_;
  const IVec iact_;
  const Vec u_;
  const Mat Z_;
  double* const Rp_;
  const Vec res_, gdiag_, xs_, escala_;
  std::vector<int> sigma_;  // orientation of each active constraint (±1)
  std::vector<double> d_, z_, r_;
  int nact_ = 0;
};

double Programa::residuo(int k) const {
  if (k <= m_) {
    double s = -b_(k);
    for (int j = 1; j <= n_; ++j) s += A_(j, k) * x_(j);
    return s;
  }
  if (k <= m_ + n_) return x_(k - m_) - xl_(k - m_);
  return xu_(k - m_ - n_) - x_(k - m_ - n_);
}

// Rounding bound of the residual.
double Programa::cota(int k) const {
  if (k <= m_) {
    double e = std::abs(b_(k));
    for (int j = 1; j <= n_; ++j) e += std::abs(A_(j, k) * x_(j));
    return e;
  }
  if (k <= m_ + n_) return std::abs(x_(k - m_)) + std::abs(xl_(k - m_));
  return std::abs(x_(k - m_ - n_)) + std::abs(xu_(k - m_ - n_));
}

double Programa::lado_derecho(int k, int sigma) const {
  if (k <= m_) return sigma * b_(k);
  if (k <= m_ + n_) return xl_(k - m_);
  return -xu_(k - m_ - n_);
}

void Programa::por_normal(int k, int sigma) {
  for (int i = 1; i <= n_; ++i) {
    double s = 0.0;
    if (k <= m_) {
      for (int l = 1; l <= n_; ++l) s += Z_(l, i) * A_(l, k);
      s *= sigma;
    } else if (k <= m_ + n_) {
      s = Z_(k - m_, i);
    } else {
      s = -Z_(k - m_ - n_, i);
    }
    d_[i - 1] = s;
  }
}

// Shift, Cholesky factor U (G = U'U) in Z's place, then Z = U⁻¹.
bool Programa::factoriza(double& diag) {
  for (int i = 1; i <= n_; ++i) gdiag_(i) = G_(i, i);
  diag = 0.0;
  for (int i = 1; i <= n_; ++i) {
    diag = std::max(diag, kPequeno - G_(i, i));
    for (int j = i + 1; j <= n_; ++j) {
      const double den = std::abs(G_(i, i) - G_(j, j)) + std::abs(G_(i, j));
      if (den > 0.0) diag = std::max(diag, -std::min(G_(i, i), G_(j, j)) + G_(i, j) * G_(i, j) / den);
    }
  }
  const auto desplaza = [&] {
    for (int i = 1; i <= n_; ++i) G_(i, i) = gdiag_(i) + diag;
  };
  if (diag > 0.0) {
    diag *= 2.0;
    desplaza();
  }
  for (;;) {
    bool rehacer = false;
    for (int j = 1; j <= n_ && !rehacer; ++j) {
      for (int i = 1; i < j; ++i) {
        double s = G_(i, j);
        for (int k = 1; k < i; ++k) s -= Z_(k, i) * Z_(k, j);
        Z_(i, j) = s / Z_(i, i);
      }
      double t = G_(j, j);
      for (int k = 1; k < j; ++k) t -= Z_(k, j) * Z_(k, j);
      if (t < kPequeno) {
        // v with v_j = 1 and U(1..j−1) v(1..j−1) = −U(1..j−1, j): v'G v = t.
        std::vector<double> v(j, 0.0);
        v[j - 1] = 1.0;
        double vv = 1.0;
        for (int i = j - 1; i >= 1; --i) {
          double s = -Z_(i, j);
          for (int k = i + 1; k < j; ++k) s -= Z_(i, k) * v[k - 1];
          v[i - 1] = s / Z_(i, i);
          vv += v[i - 1] * v[i - 1];
        }
        diag = 2.0 * (diag + kPequeno - t / vv);
        desplaza();
        rehacer = true;
      } else {
        Z_(j, j) = std::sqrt(t);
      }
    }
    if (!rehacer) break;
  }
  // Z = U⁻¹, upper triangular, column by column.
  for (int j = 1; j <= n_; ++j) {
    for (int i = j + 1; i <= n_; ++i) Z_(i, j) = 0.0;
  }
  for (int j = n_; j >= 1; --j) {
    // Column j of U⁻¹: U·y = e_j; U's column j is still in place above the diagonal.
    std::vector<double> y(j, 0.0);
    y[j - 1] = 1.0 / Z_(j, j);
    for (int i = j - 1; i >= 1; --i) {
      double s = 0.0;
      for (int k = i + 1; k <= j; ++k) s += Z_(i, k) * y[k - 1];
      y[i - 1] = -s / Z_(i, i);
    }
    for (int i = 1; i <= j; ++i) Z_(i, j) = y[i - 1];
  }
  return true;
}

// The minimiser of the quadratic on the active set and its multipliers:
// x = Z1 α − Z2 Z2'grad with R'α = b_A; u = R⁻¹(α + Z1'grad).
void Programa::punto_activo() {
  std::vector<double> gz(n_), alfa(nact_);
  for (int i = 1; i <= n_; ++i) {
    double s = 0.0;
    for (int l = 1; l <= n_; ++l) s += Z_(l, i) * g_(l);
    gz[i - 1] = s;
  }
  for (int j = 1; j <= nact_; ++j) {
    double s = lado_derecho(iact_(j), sigma_[j - 1]);
    for (int i = 1; i < j; ++i) s -= R(i, j) * alfa[i - 1];
    alfa[j - 1] = s / R(j, j);
  }
  for (int l = 1; l <= n_; ++l) {
    double s = 0.0;
    for (int i = 1; i <= nact_; ++i) s += Z_(l, i) * alfa[i - 1];
    for (int i = nact_ + 1; i <= n_; ++i) s -= Z_(l, i) * gz[i - 1];
    x_(l) = s;
  }
  for (int j = nact_; j >= 1; --j) {
    double s = alfa[j - 1] + gz[j - 1];
    for (int k = j + 1; k <= nact_; ++k) s -= R(j, k) * u_(k);
    u_(j) = s / R(j, j);
  }
}

// The multipliers from the residual grad + G x computed afresh.
void Programa::multiplicadores_exactos() {
  for (int i = 1; i <= n_; ++i) {
    double s = g_(i);
    for (int j = 1; j <= n_; ++j) s += G_(i, j) * x_(j);
    res_(i) = s;
  }
  for (int j = nact_; j >= 1; --j) {
    double s = 0.0;
    for (int l = 1; l <= n_; ++l) s += Z_(l, j) * res_(l);
    for (int k = j + 1; k <= nact_; ++k) s -= R(j, k) * u_(k);
    u_(j) = s / R(j, j);
  }
}

double Programa::medida() const {
  double s = 0.0;
  for (int j = 1; j <= n_; ++j) {
    const double a = std::abs(x_(j));
    s += a > 1.0e20 ? a : a * (std::abs(x_(j) * G_(j, j)) + std::abs(g_(j)));
  }
  return s;
}

// 2·f(v) = v'Gv + 2 grad'v, and its rounding bound.
double Programa::f2(const Vec& v, double& e) const {
  double s = 0.0;
  e = 0.0;
  for (int i = 1; i <= n_; ++i) {
    double gv = 0.0, ge = 0.0;
    for (int j = 1; j <= n_; ++j) {
      gv += G_(i, j) * v(j);
      ge += std::abs(G_(i, j) * v(j));
    }
    s += v(i) * gv + 2.0 * g_(i) * v(i);
    e += std::abs(v(i)) * ge + 2.0 * std::abs(g_(i) * v(i));
  }
  return s;
}

// Drops the active constraint at position l: its column leaves R and
// rotations of rows (and of Z's columns) restore the triangle.
void Programa::quita(int l) {
  const int k = iact_(l);
  escala_(k) = std::abs(escala_(k));
  // R without its column l is upper Hessenberg from column l on; the packed
  // triangle has no room for the subdiagonal, so the work is done on a copy.
  const int q = nact_;
  std::vector<double> H(static_cast<std::size_t>(q) * q, 0.0);
  const auto h = [&](int i, int j) -> double& { return H[(i - 1) + static_cast<std::size_t>(j - 1) * q]; };
  for (int j = 1, c = 1; c <= q; ++c) {
    if (c == l) continue;
    for (int i = 1; i <= c; ++i) h(i, j) = R(i, c);
    ++j;
  }
  for (int j = l; j < q; ++j) {
    iact_(j) = iact_(j + 1);
    u_(j) = u_(j + 1);
    sigma_[j - 1] = sigma_[j];
  }
  nact_ = q - 1;
  for (int i = l; i <= nact_; ++i) {
    double r = 0.0;
    const Giros gr = Giros::de(h(i, i), h(i + 1, i), r);
    h(i, i) = r;
    h(i + 1, i) = 0.0;
    for (int j = i + 1; j <= nact_; ++j) gr.aplica(h(i, j), h(i + 1, j));
    for (int s = 1; s <= n_; ++s) gr.aplica(Z_(s, i), Z_(s, i + 1));
  }
  for (int j = 1; j <= nact_; ++j)
    for (int i = 1; i <= j; ++i) R(i, j) = h(i, j);
}

// Adds constraint p (orientation σ), dropping active inequalities that
// limit the step.  false when its normal depends on the active ones and no
// inequality can make room.
bool Programa::anade(int p, int sigma, int& info) {
  double up = 0.0;
  for (;;) {
    por_normal(p, sigma);
    // Primal direction z = Z2 d2 and dual direction r = R⁻¹ d1.
    double dd = 0.0;
    bool independiente = false;
    for (int i = nact_ + 1; i <= n_; ++i) dd += d_[i - 1] * d_[i - 1];
    for (int l = 1; l <= n_; ++l) {
      double s = 0.0, e = 0.0;
      for (int i = nact_ + 1; i <= n_; ++i) {
        s += Z_(l, i) * d_[i - 1];
        e += std::abs(Z_(l, i) * d_[i - 1]);
      }
      z_[l - 1] = s;
      independiente |= significativo(s, e, 0.1, 0.2);
    }
    for (int j = nact_; j >= 1; --j) {
      double s = d_[j - 1];
      for (int k = j + 1; k <= nact_; ++k) s -= R(j, k) * r_[k - 1];
      r_[j - 1] = s / R(j, j);
    }
    // The step at which an active inequality's multiplier reaches 0.
    double t1 = kInfinito;
    int l = 0;
    for (int j = 1; j <= nact_; ++j) {
      if (es_igualdad(iact_(j)) || r_[j - 1] <= 0.0) continue;
      const double t = u_(j) / r_[j - 1];
      if (t < t1) {
        t1 = t;
        l = j;
      }
    }
    if (!independiente) {
      info = -p;
      if (l == 0) return false;
      for (int j = 1; j <= nact_; ++j) u_(j) -= t1 * r_[j - 1];
      up += t1;
      quita(l);
      continue;
    }
    const double t2 = -sigma * residuo(p) / dd;
    const double t = std::min(t1, t2);
    for (int s = 1; s <= n_; ++s) x_(s) += t * z_[s - 1];
    for (int j = 1; j <= nact_; ++j) u_(j) -= t * r_[j - 1];
    up += t;
    if (t2 <= t1) {
      // Full step: p joins; rotations zero d below position nact + 1.
      for (int i = n_; i >= nact_ + 2; --i) {
        double r = 0.0;
        const Giros gr = Giros::de(d_[i - 2], d_[i - 1], r);
        d_[i - 2] = r;
        d_[i - 1] = 0.0;
        for (int s = 1; s <= n_; ++s) gr.aplica(Z_(s, i - 1), Z_(s, i));
      }
      ++nact_;
      for (int i = 1; i <= nact_; ++i) R(i, nact_) = d_[i - 1];
      iact_(nact_) = p;
      u_(nact_) = up;
      sigma_[nact_ - 1] = sigma;
      escala_(p) = -std::abs(escala_(p));
      return true;
    }
    quita(l);
  }
}

void Programa::resuelve(int& nact, int& info, double& diag) {
  nact = nact_ = 0;
  info = 0;
  diag = 0.0;
  for (int k = 1; k <= m_; ++k) {
    double s = 0.0;
    for (int j = 1; j <= n_; ++j) s += A_(j, k) * A_(j, k);
    if (s > 0.0) {
      escala_(k) = 1.0 / std::sqrt(s);
      continue;
    }
    escala_(k) = 0.0;  // a zero normal: ignored, or a constraint that cannot hold
    if (b_(k) != 0.0) {
      info = -k;
      if (es_igualdad(k) || b_(k) > 0.0) return;
    }
  }
  for (int k = m_ + 1; k <= total(); ++k) escala_(k) = 1.0;
  factoriza(diag);

  int iteracion = 1, crecimiento = -std::max(10, n_);
  bool refinando = false;
  double medida_max = 0.0;
  punto_activo();
  for (;;) {
    // Size check: a point much smaller than it was is computed afresh.
    const double med = medida();
    medida_max = std::max(medida_max, med);
    if (med < 0.01 * medida_max) punto_activo();
    // Active inequalities whose multipliers turned negative leave.
    for (bool quitada = true; quitada;) {
      quitada = false;
      for (int j = 1; j <= nact_; ++j)
        if (!es_igualdad(iact_(j)) && u_(j) < 0.0) {
          quita(j);
          punto_activo();
          quitada = true;
          break;
        }
    }
    if (refinando) multiplicadores_exactos();
    // The most violated constraint, by its scaled violation.
    int p = 0;
    double mayor = 0.0, rp = 0.0;
    for (int k = 1; k <= total(); ++k) {
      if (escala_(k) <= 0.0) continue;  // active (negative) or ignored (0)
      const double r = residuo(k);
      const double v = es_igualdad(k) ? std::abs(r) * escala_(k) : -r * escala_(k);
      if (v > mayor && significativo(r, cota(k), 1.0, 1.5)) {
        mayor = v;
        p = k;
        rp = r;
      }
    }
    info = iteracion;
    bool para = p == 0;
    if (!para) {
      // The objective must keep growing from one addition to the next.
      if (crecimiento == -1) {
        for (int i = 1; i <= n_; ++i) xs_(i) = x_(i);
        crecimiento = 0;
      } else if (crecimiento == 2) {
        double e1 = 0.0, e2 = 0.0;
        const double cambio = f2(x_, e1) - f2(xs_, e2);
        const double e = e1 + e2;
        info = 0;
        if (cambio + e <= e || 1.5 * cambio + e <= cambio + e) {
          para = true;
        } else {
          for (int i = 1; i <= n_; ++i) xs_(i) = x_(i);
          crecimiento = 0;
        }
      } else {
        ++crecimiento;
      }
    }
    if (!para) {
      ++iteracion;
      const int sigma = es_igualdad(p) && rp > 0.0 ? -1 : 1;
      para = !anade(p, sigma, info);
    }
    if (!para) continue;
    if (refinando) break;
    // One refinement pass from the exact residual.
    refinando = true;
    crecimiento = -1;
    multiplicadores_exactos();
  }
  for (int i = 1; i <= n_; ++i) G_(i, i) = gdiag_(i);
  for (int j = 1; j <= nact_; ++j) {
    const int k = iact_(j);
    if (k > m_ && k <= m_ + n_) x_(k - m_) = xl_(k - m_);
    if (k > m_ + n_) x_(k - m_ - n_) = xu_(k - m_ - n_);
    if (sigma_[j - 1] < 0) u_(j) = -u_(j);
  }
  nact = nact_;
}

}  // namespace

void QPVF(int n, int m, int meq, std::span<const double> xl, std::span<const double> xu,
          std::span<const double> a, int ia, std::span<const double> b, std::span<const double> grad,
          std::span<double> G, int ig, std::span<double> x, int& nact, std::span<std::int32_t> iact, int& info,
          double& diag, std::span<double> w) {
  Programa(n, m, meq, xl, xu, a, ia, b, grad, G, ig, x, iact, w).resuelve(nact, info, diag);
}

int SUBQVF(int n, int m, int meq, std::span<const double> g, std::span<const double> c, std::span<double> cn,
           int ic, std::span<double> lambda, std::span<double> B, std::span<double> d, std::span<double> xu,
           std::span<double> xl, std::span<double> q, std::span<std::int32_t> iact, std::span<double> w,
           bool primera) {
  const int n1 = n + 1;
  const Mat CN{cn.data(), ic}, BM{B.data(), n1};
  if (primera) {
    for (int j = 0; j < n; ++j) {
      xu[j] = 1.0e6;
      xl[j] = -1.0e6;
    }
    xl[n] = 0.0;
    for (int i = 1; i <= n1; ++i) BM(n1, i) = BM(i, n1) = 0.0;
  }
  for (int j = 0; j < n; ++j) q[j] = g[j];
  q[n] = -1.0e10;
  for (int i = 1; i <= m; ++i) {
    if (i > meq && c[i - 1] >= 0.0) {
      CN(n1, i) = 0.0;
      lambda[i - 1] = -c[i - 1];
    } else {
      CN(n1, i) = c[i - 1];
      lambda[i - 1] = 0.0;
    }
  }
  xu[n] = 1.0;
  const int cota_xi = m + 2 * n1;  // the bound ξ ≤ xu(n+1)
  int nact = 0, info = 0;
  double diag = 0.0;
  const auto resuelve = [&] {
    QPVF(n1, m, meq, xl, xu, cn, ic, lambda, q, B, n1, d, nact, iact, info, diag, w);
    const double xi = d[n];
    bool activa = false;
    for (int k = 0; k < nact; ++k) activa |= iact[k] == cota_xi;
    return std::pair<double, bool>{xi, activa};
  };
  auto [xi, activa] = resuelve();
  if (xi > 1.0e-6 && !activa) {
    xu[n] = 0.9 * xi;
    std::tie(xi, activa) = resuelve();
  }
  if (!(xi > 1.0e-6 && activa)) return 5;
  for (int i = 0; i < m; ++i) lambda[i] = 0.0;
  for (int k = 0; k < nact; ++k)
    if (iact[k] <= m) lambda[iact[k] - 1] = w[k];
  return 0;
}

}  // namespace solvers::vf13
