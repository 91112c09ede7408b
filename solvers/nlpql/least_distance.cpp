// The least-distance kernels of the NLPQL sub-problem (see least_distance.hpp).
#include "solvers/nlpql/least_distance.hpp"

#include <algorithm>
#include <cmath>

#include "core/format.hpp"
#include "solvers/dense.hpp"

namespace solvers::nlpql {

namespace {

// The Fortran SIGN(a, b): |a| with the sign of b.
double con_signo(double a, double b) { return b >= 0.0 ? std::abs(a) : -std::abs(a); }

// Back substitution of the triangle of the NNLS columns in P: z(1..nsetp)
// holds the right-hand side on entry and the solution on return.
void resuelve_triangulo(const Mat& A, const IVec& index, int nsetp, const Vec& z) {
  int jj = 0;
  for (int L = 1; L <= nsetp; ++L) {
    const int ip = nsetp + 1 - L;
    if (L != 1)
      for (int ii = 1; ii <= ip; ++ii) z(ii) -= A(ii, jj) * z(ip + 1);
    jj = index(ip);
    z(ip) /= A(ip, jj);
  }
}

}  // namespace

int longitud_trabajo_subpql(int M, int ME, int N) {
  const int LG = M - ME + 2 * N, LC = ME + 1;
  const int base = LG * N + LG + LC * N + (ME + 1) + N + 1;
  const int reducidas = std::max(N - ME, 0);
  return base + ME + (reducidas + 1) * (LG + 2) + 2 * LG;
}

void GIVCQL(double a, double b, double& cos, double& sin, double& sig) {
  if (std::abs(a) > std::abs(b)) {
    const double r = b / a, q = std::sqrt(1.0 + r * r);
    cos = con_signo(1.0 / q, a);
    sin = cos * r;
    sig = std::abs(a) * q;
  } else if (b != 0.0) {
    const double r = a / b, q = std::sqrt(1.0 + r * r);
    sin = con_signo(1.0 / q, b);
    cos = sin * r;
    sig = std::abs(b) * q;
  } else {
    sig = 0.0;
    cos = 0.0;
    sin = 1.0;
  }
}

void GIVAQL(double cos, double sin, double& x, double& y) {
  const double xr = cos * x + sin * y;
  y = cos * y - sin * x;
  x = xr;
}

void HOUSQL(int mode, int lpivot, int l1, int m, double* u, int iue, double& up, double* c, int ice, int icv,
            int ncv) {
  if (lpivot <= 0 || lpivot >= l1 || l1 > m) return;
  const Vec uv{u, iue};
  double cl = std::abs(uv(lpivot));
  if (mode == 1) {
    for (int j = l1; j <= m; ++j) cl = std::max(std::abs(uv(j)), cl);
    if (cl <= 0.0) return;
    const double clinv = 1.0 / cl;
    double sm = (uv(lpivot) * clinv) * (uv(lpivot) * clinv);
    for (int j = l1; j <= m; ++j) sm += (uv(j) * clinv) * (uv(j) * clinv);
    // The norm in double precision: a root taken in single precision leaves
    // the reflection orthogonal to 7 digits only, and the dual of the
    // least-distance problem magnifies that error until the sub-problem's
    // steps break their own linearised constraints near a solution.
    cl *= std::sqrt(sm);
    if (uv(lpivot) > 0.0) cl = -cl;
    up = uv(lpivot) - cl;
    uv(lpivot) = cl;
  } else if (cl <= 0.0) {
    return;
  }
  if (ncv <= 0) return;
  double b = up * uv(lpivot);
  if (b >= 0.0) return;
  b = 1.0 / b;
  // Element i of vector k: c[(k−1)·icv + (i−1)·ice].
  for (int k = 1; k <= ncv; ++k) {
    const Vec cv{c + static_cast<std::ptrdiff_t>(k - 1) * icv, ice};
    double sm = cv(lpivot) * up;
    for (int i = l1; i <= m; ++i) sm += cv(i) * uv(i);
    if (sm == 0.0) continue;
    sm *= b;
    cv(lpivot) += sm * up;
    for (int i = l1; i <= m; ++i) cv(i) += sm * uv(i);
  }
}

void NNLS(double* a, int MDA, int M, int N, double* bp, double* xp, double& rnorm, double* wp, double* zp,
          std::int32_t* indexp, int& mode, int unit, int itmax) {
  mode = 1;
  if (M < 1 || N < 1) {
    mode = 2;
    return;
  }
  const Mat A{a, MDA};
  const Vec b{bp}, x{xp}, w{wp}, z{zp};
  const IVec index{indexp};
  for (int i = 1; i <= N; ++i) {
    x(i) = 0.0;
    index(i) = i;
  }
  if (itmax <= 0) itmax = 3 * N;
  int iter = 0, iz1 = 1, nsetp = 0, npp1 = 1;
  const int iz2 = N;

  for (;;) {
    // Main loop: a variable of Z with the largest positive dual value enters P.
    if (iz1 > iz2 || nsetp >= M) break;
    for (int iz = iz1; iz <= iz2; ++iz) {
      const int j = index(iz);
      double sm = 0.0;
      for (int L = npp1; L <= M; ++L) sm += A(L, j) * b(L);
      w(j) = sm;
    }
    int j = 0, iz = 0;
    double up = 0.0;
    bool accepted = false;
    for (;;) {
      double wmax = 0.0;
      int izmax = 0;
      for (int k = iz1; k <= iz2; ++k) {
        const int jj = index(k);
        if (w(jj) > wmax) {
          wmax = w(jj);
          izmax = k;
        }
      }
      if (wmax <= 0.0) break;
      iz = izmax;
      j = index(iz);
      // The candidate column must not be dependent on those of P, and its
      // coefficient must come out positive.
      const double asave = A(npp1, j);
      HOUSQL(1, npp1, npp1 + 1, M, A.at(1, j), 1, up, nullptr, 1, 1, 0);
      double unorm = 0.0;
      for (int L = 1; L <= nsetp; ++L) unorm += A(L, j) * A(L, j);
      unorm = std::sqrt(unorm);
      if ((unorm + std::abs(A(npp1, j)) * 0.01) - unorm > 0.0) {
        for (int L = 1; L <= M; ++L) z(L) = b(L);
        HOUSQL(2, npp1, npp1 + 1, M, A.at(1, j), 1, up, zp, 1, 1, 1);
        if (z(npp1) / A(npp1, j) > 0.0) {
          accepted = true;
          break;
        }
      }
      A(npp1, j) = asave;
      w(j) = 0.0;
    }
    if (!accepted) break;

    for (int L = 1; L <= M; ++L) b(L) = z(L);
    index(iz) = index(iz1);
    index(iz1) = j;
    ++iz1;
    nsetp = npp1;
    ++npp1;
    for (int jz = iz1; jz <= iz2; ++jz) {
      const int jj = index(jz);
      HOUSQL(2, nsetp, npp1, M, A.at(1, j), 1, up, A.at(1, jj), 1, MDA, 1);
    }
    if (nsetp != M)
      for (int L = npp1; L <= M; ++L) A(L, j) = 0.0;
    w(j) = 0.0;
    resuelve_triangulo(A, index, nsetp, z);

    // Inner loop: move towards the new solution, dropping the variables of P
    // that would turn negative.
    bool limit = false;
    for (;;) {
      if (iter >= itmax) {
        mode = 3;
        core::write_list(unit, {"NNLS Excesivo numero de iteraciones."});
        limit = true;
        break;
      }
      ++iter;
      double alpha = 2.0;
      int jj = 0;
      for (int ip = 1; ip <= nsetp; ++ip) {
        const int L = index(ip);
        if (z(ip) <= 0.0) {
          const double t = -x(L) / (z(ip) - x(L));
          if (alpha > t) {
            alpha = t;
            jj = ip;
          }
        }
      }
      if (alpha == 2.0) break;
      for (int ip = 1; ip <= nsetp; ++ip) {
        const int L = index(ip);
        x(L) += alpha * (z(ip) - x(L));
      }
      int i = index(jj);
      for (;;) {
        // Variable i leaves P; Givens rotations restore the triangle.
        x(i) = 0.0;
        if (jj != nsetp) {
          ++jj;
          for (int jp = jj; jp <= nsetp; ++jp) {
            const int ii = index(jp);
            index(jp - 1) = ii;
            double cc = 0.0, ss = 0.0, sig = 0.0;
            GIVCQL(A(jp - 1, ii), A(jp, ii), cc, ss, sig);
            A(jp - 1, ii) = sig;
            A(jp, ii) = 0.0;
            for (int L = 1; L <= N; ++L)
              if (L != ii) GIVAQL(cc, ss, A(jp - 1, L), A(jp, L));
            GIVAQL(cc, ss, b(jp - 1), b(jp));
          }
        }
        npp1 = nsetp;
        --nsetp;
        --iz1;
        index(iz1) = i;
        // Any other variable of P that rounding has left non-positive goes too.
        bool again = false;
        for (jj = 1; jj <= nsetp; ++jj) {
          i = index(jj);
          if (x(i) <= 0.0) {
            again = true;
            break;
          }
        }
        if (!again) break;
      }
      for (int L = 1; L <= M; ++L) z(L) = b(L);
      resuelve_triangulo(A, index, nsetp, z);
    }
    if (limit) break;
    for (int ip = 1; ip <= nsetp; ++ip) x(index(ip)) = z(ip);
  }

  double sm = 0.0;
  if (npp1 <= M) {
    for (int L = npp1; L <= M; ++L) sm += b(L) * b(L);
  } else {
    for (int j = 1; j <= N; ++j) w(j) = 0.0;
  }
  rnorm = std::sqrt(sm);
}

void LDPQL(const double* g, int LG, int MG, int N, const double* hp, double* xp, double& xnorm, double* W,
           std::int32_t* JW, int& mode, double* Up, int unit, int limite_nnls) {
  if (N < 1) {
    mode = 2;
    return;
  }
  const Vec x{xp}, U{Up};
  const Mat G{const_cast<double*>(g), LG};
  const Vec h{const_cast<double*>(hp)};
  for (int i = 1; i <= N; ++i) x(i) = 0.0;
  xnorm = 0.0;
  if (MG < 1) {
    mode = 1;
    return;
  }
  // The dual's last residual, 1 − h'y, is 1/(1 + ‖x‖²): a solution far from
  // the origin (an ill-conditioned quasi-Newton matrix puts it at 1e8 and
  // more) leaves it within the rounding of the sum, and x = G'y/(1 − h'y)
  // with it: consistent rows come out incompatible, or with a solution that
  // breaks them.  Rows of unit length and h divided by its largest value
  // bring the solution near the unit sphere; the problem is homogeneous in h,
  // so x and the multipliers scale back with it.
  const auto norma_fila = [&](int j) {
    double s = 0.0;
    for (int i = 1; i <= N; ++i) s += G(j, i) * G(j, i);
    return s > 0.0 ? std::sqrt(s) : 1.0;
  };
  double escala = 0.0;
  for (int j = 1; j <= MG; ++j) escala = std::max(escala, h(j) / norma_fila(j));
  if (escala <= 0.0) escala = 1.0;
  // The dual problem: E (N+1 rows, MG columns), column j = (G(j, ·),
  // h(j)/escala) divided by the row's norm, and f = (0, ..., 0, 1).
  const int n1 = N + 1;
  const Mat E{W, n1};
  for (int j = 1; j <= MG; ++j) {
    const double r = norma_fila(j);
    for (int i = 1; i <= N; ++i) E(i, j) = G(j, i) / r;
    E(n1, j) = h(j) / r / escala;
  }
  double* f = W + static_cast<std::ptrdiff_t>(n1) * MG;
  double* z = f + n1;
  double* y = z + n1;
  double* dual = y + MG;
  for (int i = 0; i < N; ++i) f[i] = 0.0;
  f[N] = 1.0;
  double rnorm = 0.0;
  NNLS(W, n1, n1, MG, f, y, rnorm, dual, z, JW, mode, unit, limite_nnls);
  if (mode != 1) return;
  if (rnorm <= 0.0) {
    mode = 4;
    return;
  }
  const Vec yv{y};
  double fac = 1.0;
  for (int j = 1; j <= MG; ++j) fac -= h(j) / norma_fila(j) / escala * yv(j);
  if (fac <= 0.0) {
    mode = 4;
    return;
  }
  for (int j = 1; j <= MG; ++j) U(j) = escala * yv(j) / (fac * norma_fila(j));
  for (int i = 1; i <= N; ++i) {
    double s = 0.0;
    for (int j = 1; j <= MG; ++j) s += G(j, i) * U(j);
    x(i) = s;
  }
  xnorm = norma2(x, N);
  mode = 1;
}

void DMINQL(double* c, int LC, int MC, int N, double* ep, double* g, int LG, int MG, double* hp, double* xp,
            double& xnorm, double* W, std::int32_t* JW, int& mode, double* Up, int unit, int limite_nnls) {
  const Vec x{xp}, e{ep}, h{hp}, U{Up};
  for (int i = 1; i <= N; ++i) x(i) = 0.0;
  if (MG == 0 && MC == 0) {
    xnorm = 0.0;
    mode = 1;
    return;
  }
  if (MC == 0) {
    LDPQL(g, LG, MG, N, hp, xp, xnorm, W, JW, mode, Up, unit, limite_nnls);
    return;
  }
  if (MC >= N) {
    mode = 2;
    return;
  }
  const Mat C{c, LC}, G{g, LG};
  const Vec up{W};
  // Householder transformations from the right make C lower triangular in
  // its first MC columns: C·Q = [L 0].  The inequality rows take the same
  // transformations, G·Q = [G1 G2].
  for (int i = 1; i <= MC; ++i) {
    HOUSQL(1, i, i + 1, N, C.at(i, 1), LC, up(i), (i < MC ? C.at(i + 1, 1) : nullptr), LC, 1, MC - i);
    if (MG > 0) HOUSQL(2, i, i + 1, N, C.at(i, 1), LC, up(i), G.at(1, 1), LG, 1, MG);
  }
  // L z1 = e.
  for (int j = 1; j <= MC; ++j) {
    if (C(j, j) == 0.0) {
      mode = 2;
      return;
    }
    double s = e(j);
    for (int k = 1; k < j; ++k) s -= C(j, k) * x(k);
    x(j) = s / C(j, j);
    e(j) = x(j);
  }
  // The reduced least-distance problem in z2: G2 z2 ≥ h − G1 z1.
  for (int r = 1; r <= MG; ++r) {
    double s = 0.0;
    for (int k = 1; k <= MC; ++k) s += G(r, k) * x(k);
    h(r) -= s;
  }
  double norma_reducida = 0.0;
  LDPQL(G.at(1, MC + 1), LG, MG, N - MC, hp, x.p + MC, norma_reducida, W + MC, JW, mode, Up + MC, unit,
        limite_nnls);
  if (mode != 1) return;
  // Equality multipliers from z1 = L'λ + G1'μ.
  for (int j = 1; j <= MC; ++j) {
    double s = 0.0;
    for (int r = 1; r <= MG; ++r) s += G(r, j) * U(MC + r);
    e(j) -= s;
  }
  for (int j = MC; j >= 1; --j) {
    double s = e(j);
    for (int k = j + 1; k <= MC; ++k) s -= C(k, j) * U(k);
    U(j) = s / C(j, j);
  }
  // x = Q z.
  for (int i = MC; i >= 1; --i) HOUSQL(2, i, i + 1, N, C.at(i, 1), LC, up(i), xp, 1, 1, 1);
  xnorm = norma2(x, N);
  mode = 1;
}

void SUBPQL(int M, int ME, int MMAX, int N, int LDR, std::span<const double> Rs, std::span<const double> vs,
            std::span<const double> As, std::span<const double> cs, std::span<const double> ls,
            std::span<const double> us, std::span<double> ds, std::span<double> Us, int& MODE,
            std::span<double> Ws, std::span<std::int32_t> JW, int unit, int limite_nnls) {
  MODE = 0;
  const int MI = M - ME, LG = MI + 2 * N, LC = ME + 1;
  const Mat R{const_cast<double*>(Rs.data()), LDR};
  const Mat A{const_cast<double*>(As.data()), MMAX};
  const Vec v{const_cast<double*>(vs.data())}, c{const_cast<double*>(cs.data())};
  const Vec l{const_cast<double*>(ls.data())}, u{const_cast<double*>(us.data())};
  const Vec d{ds.data()};
  double* W = Ws.data();
  const Mat G{W, LG};
  const Vec h{W + static_cast<std::ptrdiff_t>(LG) * N};
  const Mat C{W + static_cast<std::ptrdiff_t>(LG) * (N + 1), LC};
  double* ep = C.p + static_cast<std::ptrdiff_t>(LC) * N;
  const Vec e{ep};
  double* yp = ep + ME + 1;
  const Vec y{yp};
  double& ynorm = yp[N];
  double* resto = yp + N + 1;

  std::fill(W, W + static_cast<std::ptrdiff_t>(LG) * N, 0.0);
  // Rows MI+1..MI+N: R⁻¹, row by row (row i is zero left of the diagonal).
  for (int i = 1; i <= N; ++i) {
    const int r = MI + i;
    for (int j = i; j <= N; ++j) {
      double s = (i == j) ? 1.0 : 0.0;
      for (int k = i; k < j; ++k) s -= G(r, k) * R(k, j);
      G(r, j) = s / R(j, j);
    }
  }
  for (int i = 1; i <= N; ++i)
    for (int j = i; j <= N; ++j) G(MI + N + i, j) = -G(MI + i, j);
  // Constraint rows times R⁻¹: inequalities into G, equalities into C.
  const auto por_inversa = [&](int fila_a, const Mat& T, int fila_t) {
    for (int j = 1; j <= N; ++j) {
      double s = A(fila_a, j);
      for (int k = 1; k < j; ++k) s -= T(fila_t, k) * R(k, j);
      T(fila_t, j) = s / R(j, j);
    }
  };
  for (int i = 1; i <= MI; ++i) por_inversa(ME + i, G, i);
  for (int i = 1; i <= ME; ++i) por_inversa(i, C, i);
  // Right-hand sides.
  for (int i = 1; i <= MI; ++i) {
    double s = 0.0;
    for (int k = 1; k <= N; ++k) s += G(i, k) * v(k);
    h(i) = s - c(ME + i);
  }
  for (int i = 1; i <= N; ++i) {
    double t = 0.0;
    for (int k = i; k <= N; ++k) t += G(MI + i, k) * v(k);
    h(MI + i) = l(i) + t;
    h(MI + N + i) = -t - u(i);
  }
  for (int i = 1; i <= ME; ++i) {
    double s = 0.0;
    for (int k = 1; k <= N; ++k) s += C(i, k) * v(k);
    e(i) = s - c(i);
  }

  int mode = 0;
  DMINQL(C.p, LC, ME, N, ep, G.p, LG, LG, h.p, yp, ynorm, resto, JW.data(), mode, Us.data(), unit, limite_nnls);
  MODE = mode - 1;

  // R d = y − v, whatever the mode: the caller tests MODE first.
  d(N) = (y(N) - v(N)) / R(N, N);
  for (int i = N - 1; i >= 1; --i) {
    double s = y(i) - v(i);
    for (int k = i + 1; k <= N; ++k) s -= R(i, k) * d(k);
    d(i) = s / R(i, i);
  }
}

}  // namespace solvers::nlpql
