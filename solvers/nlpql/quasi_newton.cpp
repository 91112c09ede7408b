// The damped BFGS update on L·D·L' factors (see quasi_newton.hpp).
#include "solvers/nlpql/quasi_newton.hpp"

#include <cmath>

#include "core/format.hpp"
#include "solvers/dense.hpp"

namespace solvers::nlpql {

namespace {
Vec vec(std::span<double> s) { return {s.data()}; }
// Vec holds a mutable pointer, so the const is cast away here. Views made from const spans must be
// read and not written, or the caller's input changes.
Vec vec(std::span<const double> s) { return {const_cast<double*>(s.data())}; }
}  // namespace

// Turns the data for d into data for the step s, damps q if needed, and scales both vectors so
// that the update B + q q'/s'q − B s s'B/s'B s becomes one plain rank-one addition and one
// subtraction.
void BFGSQL(int N, int LD, double ALPHA, double& SBS, double DAMP, std::span<double> BSs, std::span<double> Qs,
            std::span<const double> GLNs, std::span<const double> GLOs, std::span<const double> Ds,
            std::span<double> Dg, std::span<double> LM) {
  const Vec BS = vec(BSs), Q = vec(Qs), GLN = vec(GLNs), GLO = vec(GLOs), D = vec(Ds);
  // From d'B d to s'B s the factor is ALPHA squared, while B d takes it once: with ALPHA = 0.5, an
  // SBS of 8 becomes 2.
  SBS = ALPHA * ALPHA * SBS;
  double QS = 0.0;
  for (int i = 1; i <= N; ++i) {
    BS(i) = ALPHA * BS(i);
    Q(i) = GLN(i) - GLO(i);
    QS += ALPHA * D(i) * Q(i);
  }
  if (QS < DAMP * SBS) {
    // With DAMP = 0.2, SBS = 1 and QS = −1, theta is 0.8/2 = 0.4 and the mixed q gives 0.6·1 −
    // 0.4·1 = 0.2, exactly DAMP·SBS. The new s'q is therefore positive, as the square root below
    // needs.
    const double theta = (SBS - DAMP * SBS) / (SBS - QS);
    for (int i = 1; i <= N; ++i) Q(i) = (1.0 - theta) * BS(i) + theta * Q(i);
    QS = DAMP * SBS;
  }
  const double fb = std::sqrt(1.0 / SBS), fq = std::sqrt(1.0 / QS);
  for (int i = 1; i <= N; ++i) {
    BS(i) *= fb;
    Q(i) *= fq;
  }
  // Q is added and BS subtracted; LDLTQL adds first, so the matrix stays positive definite before
  // the subtraction.
  LDLTQL(N, LD, LM, Dg, Qs, BSs);
}

void LDLTQL(int N, int LD, std::span<double> LMs, std::span<double> Dgs, std::span<double> Zs,
            std::span<double> Ws) {
  const Mat L{LMs.data(), LD};
  const Vec Dg = vec(Dgs), Z = vec(Zs), W = vec(Ws);
  // Rank-one update with Z.
  double t = 1.0;
  for (int j = 1; j <= N; ++j) {
    const double p = Z(j), d = Dg(j);
    // The running scalar t carries the effect of the earlier columns. For the first column with d
    // = 2 and p = 2, tb = 3 and the new diagonal is 6, which is d + p².
    const double tb = t + p * p / d;
    const double dn = d * tb / t;
    if (j < N) {
      const double beta = p / (d * tb);
      // Both branches give the same L(k, j) in exact arithmetic, since 1 − beta·p = t/tb. When the
      // diagonal grows more than fourfold that factor is small, and forming it as gamma avoids the
      // cancellation of the other form.
      if (dn > 4.0 * d) {
        const double gamma = t / tb;
        for (int k = j + 1; k <= N; ++k) {
          const double l = L(k, j);
          L(k, j) = beta * Z(k) + gamma * l;
          Z(k) -= p * l;
        }
      } else {
        for (int k = j + 1; k <= N; ++k) {
          Z(k) -= p * L(k, j);
          L(k, j) += beta * Z(k);
        }
      }
    }
    Dg(j) = dn;
    t = tb;
  }
  // Rank-one downdate with W: L p = W, then the backward recurrence.
  double s = 0.0;
  // Forward substitution leaves p in Z and sums s = W'B⁻¹W. The subtraction keeps B positive
  // definite as long as s stays below 1.
  for (int j = 1; j <= N; ++j) {
    double zj = W(j);
    for (int i = 1; i < j; ++i) zj -= L(j, i) * Z(i);
    Z(j) = zj;
    s += zj * zj / Dg(j);
  }
  t = 1.0 - s;
  if (t <= 1.0e-12) t = 1.0e-12;
  // Runs from the last column because t starts from 1 − s and grows back towards 1. Each diagonal
  // is multiplied by a positive ratio, so it keeps its sign; W collects the partial sums that the
  // columns further left need.
  for (int j = N; j >= 1; --j) {
    const double p = Z(j), d = Dg(j);
    const double tn = p * p / d + t;
    W(j) = p;
    Dg(j) = (t / tn) * d;
    if (j < N) {
      const double beta = -p / (d * t);
      for (int k = j + 1; k <= N; ++k) {
        const double l = L(k, j);
        L(k, j) = l + beta * W(k);
        W(k) += p * l;
      }
    }
    t = tn;
  }
}

void FACTQL(int N, int LD, std::span<const double> Dgs, double TOL, int& IFAIL, int INFA, std::span<double> LMs,
            std::span<double> Vs, std::span<const double> Gs, int unit) {
  const Mat LM{LMs.data(), LD};
  const Vec Dg = vec(Dgs), V = vec(Vs), G = vec(Gs);
  for (int j = 1; j <= N; ++j) {
    const double e = std::sqrt(Dg(j));
    if (e <= TOL) {
      IFAIL = 3;
      if (INFA) core::write_fmt(unit, "(8X,'*\"UNDERFLOW\" en actualizaci',A,'n BFGS')", {"\xA2"});
      return;
    }
    // Copies column j below the diagonal into row j above it. L stays intact, its unit diagonal
    // being implied, so the next update can start from it.
    for (int k = j + 1; k <= N; ++k) LM(j, k) = LM(k, j) * e;
    LM(j, j) = e;
  }
  V(1) = G(1) / LM(1, 1);
  for (int k = 2; k <= N; ++k) {
    double s = G(k);
    for (int i = 1; i < k; ++i) s -= LM(i, k) * V(i);
    V(k) = s / LM(k, k);
  }
}

void GLAGQL(int N, int M, int LDG, int K, std::span<const double> DFs, std::span<const double> ALTs,
            std::span<double> OUTs, std::span<const double> Us, std::span<const double> DGs, int FLAG) {
  const Vec DF = vec(DFs), ALT = vec(ALTs), OUT = vec(OUTs), U = vec(Us);
  const Mat DG{const_cast<double*>(DGs.data()), LDG};
  for (int i = 1; i <= N; ++i) OUT(i) = (FLAG != 0 ? ALT(i) : DF(i)) - U(M + i) - U(K + i);
  // With FLAG set, DF and DG are not read: the constraint terms must already be in ALT if they are
  // wanted.
  if (FLAG != 0) return;
  for (int j = 1; j <= M; ++j) {
    // Row j of DG is not touched for a zero multiplier, so its contents do not matter.
    if (U(j) == 0.0) continue;
    for (int i = 1; i <= N; ++i) OUT(i) -= U(j) * DG(j, i);
  }
}

}  // namespace solvers::nlpql
