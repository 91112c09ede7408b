// The single-precision simplex kernels (see simplex.hpp).
#include "solvers/kernels/simplex.hpp"

#include <algorithm>
#include <cmath>

#include "core/format.hpp"
#include "core/units.hpp"

namespace solvers::kernels {

namespace {
// Indices run from 1 and the column stride is 150 whatever MROW is, so t(2, 3) is T[301].
float& t(int i, int j) { return SIMPLEX.T[(i - 1) + static_cast<std::size_t>(j - 1) * kFilasSimplex]; }
constexpr int kSalida = core::kScreenUnit;
}  // namespace

// Comes first of all: BASSPX needs the tableau and candidates set here, and SIMPLX needs the BASIS
// and INBAS that BASSPX leaves.
int LlenaSimplex(int NCOL, int MROW, int ITMAX, std::span<const float> T, std::span<const float> XB,
                 std::span<const int> CAND) {
  if (MROW < 1 || MROW > kFilasSimplex || NCOL < 1) return 1;
  ModuloSimplex& s = SIMPLEX;
  // Frees the old vectors, so the spans passed in must not view SIMPLEX itself.
  s = ModuloSimplex{};
  s.NCOL = NCOL, s.MROW = MROW, s.ITMAX = ITMAX;
  s.T.assign(static_cast<std::size_t>(kFilasSimplex) * NCOL, 0.0f);
  for (int j = 1; j <= NCOL; ++j)
    for (int i = 1; i <= MROW; ++i) t(i, j) = T[(i - 1) + static_cast<std::size_t>(j - 1) * MROW];
  for (int i = 0; i < MROW; ++i) s.XB[i] = XB[i];
  // One entry more than the columns, so that INBAS is indexed by the column number from 1.
  s.INBAS.assign(NCOL + 1, 0);
  s.CAND.assign(CAND.begin(), CAND.end());
  return 0;
}

// With the column number as i this is the cost of a basic variable, since column j costs j per
// unit.
float MULSPX(int i, float r) { return static_cast<float>(i) * r; }

// Turns column c into a unit column with its 1 in row r and carries XB along. The pivot must not
// be zero, and BASIS and INBAS are left for the caller to update.
void PIVSPX(int r, int c) {
  ModuloSimplex& s = SIMPLEX;
  const float p = t(r, c);
  for (int j = 1; j <= s.NCOL; ++j) t(r, j) /= p;
  s.XB[r - 1] /= p;
  for (int i = 1; i <= s.MROW; ++i) {
    if (i == r) continue;
    // Copied because t(i, c) becomes zero within the loop that still needs the factor.
    const float f = t(i, c);
    if (f == 0.0f) continue;
    for (int j = 1; j <= s.NCOL; ++j) {
      if (t(r, j) == 0.0f) continue;
      t(i, j) -= t(r, j) * f;
      // Rounding residue is cut to an exact zero, which the comparisons with 0.0f here and in
      // SIMPLX rely on.
      if (std::abs(t(i, j)) < s.PTOL) t(i, j) = 0.0f;
    }
    s.XB[i - 1] -= s.XB[r - 1] * f;
    if (std::abs(s.XB[i - 1]) < s.ZTOL) s.XB[i - 1] = 0.0f;
  }
}

int BASSPX() {
  ModuloSimplex& s = SIMPLEX;
  float mayor_xb = 0.0f;
  for (int i = 0; i < s.MROW; ++i) mayor_xb = std::max(mayor_xb, std::abs(s.XB[i]));
  // Taken from XB before any pivot: a largest value of 200 gives a tolerance of 0.002.
  s.ZTOL = 1.0e-5f * mayor_xb;
  std::fill(s.INBAS.begin(), s.INBAS.end(), 0);
  std::vector<bool> usada(s.MROW + 1, false);
  float grande = 0.0f, chico = 0.0f;
  for (int k = 1; k <= s.MROW; ++k) {
    float mayor = 0.0f;
    int fila = 0, cand = -1;
    for (int i = 1; i <= s.MROW; ++i) {
      if (usada[i]) continue;
      for (std::size_t c = 0; c < s.CAND.size(); ++c) {
        const int j = s.CAND[c];
        if (j == 0) continue;
        if (std::abs(t(i, j)) > mayor) {
          mayor = std::abs(t(i, j));
          fila = i, cand = static_cast<int>(c);
        }
      }
    }
    // Also reached when the candidates run out before every row has a basic column.
    if (mayor == 0.0f) {
      core::write_fmt(kSalida, "(' *** Singular submatrix *** at M = ',I4)", {k});
      return 1;
    }
    if (k == 1) {
      grande = chico = mayor;
      // Must be set before the first PIVSPX call, which already uses it.
      s.PTOL = 1.0e-5f * mayor;
    } else {
      grande = std::max(grande, mayor);
      chico = std::min(chico, mayor);
      // Pivots of 50 and 0.0004 have the ratio 8e-6 and stop the routine.
      if (chico / grande < 1.0e-5f) {
        core::write_fmt(kSalida, "(' *** Almost singular *** at M = ',I4)", {k});
        return 1;
      }
    }
    const int columna = s.CAND[cand];
    PIVSPX(fila, columna);
    s.BASIS[fila - 1] = columna;
    s.INBAS[columna] = fila;
    usada[fila] = true;
    // A used candidate is struck out, so another run needs LlenaSimplex to supply the list again.
    s.CAND[cand] = 0;
  }
  core::write_fmt(kSalida, "(' Numerical pivotrange = ',2E12.5)", {chico, grande});
  return 0;
}

void SIMPLX() {
  ModuloSimplex& s = SIMPLEX;
  int ceros = 0, entro_antes = 0, salio_antes = 0;
  for (int it = 1; it <= s.ITMAX; ++it) {
    float z = 0.0f;
    for (int i = 0; i < s.MROW; ++i) z += MULSPX(s.BASIS[i], s.XB[i]);
    core::write_fmt(kSalida, "(I4,' . basis solution with objective value = ',E12.5)", {it, z});
    float mejor = 1.0e30f, theta_mejor = 0.0f;
    int entra = 0, fila_mejor = 0, sigma_mejor = 1;
    for (int j = 1; j <= s.NCOL; ++j) {
      if (s.INBAS[j] != 0) continue;
      // A column may enter with a positive or a negative value; sigma is that sign.
      for (const int sigma : {1, -1}) {
        // Ratio test over the rows whose basic value the step decreases.
        float theta = 1.0e30f;
        int fila = 0;
        for (int i = 1; i <= s.MROW; ++i) {
          const float a = t(i, j);
          if (a == 0.0f || s.XB[i - 1] * a * sigma < 0.0f) continue;
          // Keeps the last exchange from being undone at once. Both numbers are 0 in the first
          // iteration, so nothing is excluded then.
          if (j == salio_antes && s.BASIS[i - 1] == entro_antes) continue;
          // A basic value of zero counts as a step of ZTOL instead of 0. For XB = (6, 4) and a
          // column (2, 1) the ratios are 3 and 4, so row 1 leaves.
          const float r = s.XB[i - 1] == 0.0f ? s.ZTOL : std::abs(s.XB[i - 1] / a);
          if (r < theta) {
            theta = r;
            fila = i;
          }
        }
        if (theta == 1.0e30f) break;  // unbounded: the other direction is not tried
        // The change is the new objective less z. With basis columns 3 and 5 at values 6 and 4, z
        // is 38; column 1 entering at 3 leaves 0 and 1, so the change is 3 - 38 + 5 = -30.
        float cambio = theta * sigma * j - z;
        for (int i = 1; i <= s.MROW; ++i) {
          float xt = s.XB[i - 1] - t(i, j) * theta * sigma;
          if (std::abs(xt) < s.ZTOL) xt = 0.0f;
          // XT is overwritten by each trial, so it ends with the last one tried and not with the
          // best.
          s.XT[i - 1] = xt;
          cambio += MULSPX(s.BASIS[i - 1], xt);
        }
        if (cambio < mejor) {
          mejor = cambio;
          entra = j, fila_mejor = fila, sigma_mejor = sigma, theta_mejor = theta;
        }
      }
    }
    if (entra == 0 || mejor > 0.0f) {
      core::write_fmt(kSalida, "(I4,' iterations and normal return')", {it});
      return;
    }
    // Counts steps that hardly lower the cost. The counter is not reset by a good step, so the
    // sixth one ends the run even when they are not consecutive.
    if (mejor > -1.0e-7f * z && ++ceros > 5) {
      core::write_fmt(kSalida, "(I4,'  iterations and max. zeros')", {it});
      return;
    }
    const int sale = s.BASIS[fila_mejor - 1];
    // The leaving column is released before its BASIS entry is overwritten below.
    s.INBAS[sale] = 0;
    PIVSPX(fila_mejor, entra);
    s.BASIS[fila_mejor - 1] = entra;
    s.INBAS[entra] = fila_mejor;
    entro_antes = entra, salio_antes = sale;
    core::write_fmt(kSalida, "(6X,'in:',I4,' out:',I4,' cost change ',E12.4,' value in =',E12.4)",
                    {entra, sale, mejor, theta_mejor * sigma_mejor});
  }
  core::write_fmt(kSalida, "(I4,'  iterations is. max. iterations')", {s.ITMAX});
}

}  // namespace solvers::kernels
