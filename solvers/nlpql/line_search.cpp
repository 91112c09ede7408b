// Merit function, scaling and line search of NLPQL (see line_search.hpp).
#include "solvers/nlpql/line_search.hpp"

#include <algorithm>
#include <cmath>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/text.hpp"
#include "solvers/dense.hpp"

using namespace core::literals;

namespace solvers::nlpql {

namespace {

Vec vec(std::span<double> s) { return {s.data()}; }
// The cast only lets a read-only span use the same 1-based view, so nothing may be written through
// a Vec built from a const span.
Vec vec(std::span<const double> s) { return {const_cast<double*>(s.data())}; }

// Scales (or, with divide, unscales) F, G and, with gradients, DF and the
// rows of DG by the factors in force.
void escala(bool divide, bool gradientes, int N, int M, int MMAX, double& F, std::span<double> Gs,
            std::span<double> DFs, std::span<double> DGs, double SCF, std::span<double> SCGs, int ISCF,
            int ISCG) {
  // Factors multiply to scale and divide to undo. SCF and SCG are read only when their flags are
  // set, and row j of DG takes the same factor as G(j), so it stays the gradient of the scaled
  // constraint.
  if (ISCF) {
    F = divide ? F / SCF : F * SCF;
    if (gradientes) {
      const Vec DF = vec(DFs);
      for (int i = 1; i <= N; ++i) DF(i) = divide ? DF(i) / SCF : DF(i) * SCF;
    }
  }
  if (ISCG && M > 0) {
    const Vec G = vec(Gs), SCG = vec(SCGs);
    const Mat DG{DGs.data(), MMAX};
    for (int j = 1; j <= M; ++j) {
      const double s = SCG(j);
      G(j) = divide ? G(j) / s : G(j) * s;
      if (gradientes)
        for (int i = 1; i <= N; ++i) DG(j, i) = divide ? DG(j, i) / s : DG(j, i) * s;
    }
  }
}

}  // namespace

// Mode 2 updates the penalties R, mode 3 computes the merit value PHI, mode 4 its gradient DPHI,
// and any other mode sets the flags ACT.
void MERIQL(int mode, int M, int ME, int MMAX, int N, int MB, double ACC, std::span<double> Rs, double F,
            std::span<const double> DFs, std::span<const double> Gs, std::span<const double> DGs,
            std::span<const double> Vs, std::span<const double> Us, std::span<const double> Xs,
            std::span<const double> XLs, std::span<const double> XUs, double& PHI, std::span<double> DPHIs,
            std::span<std::int32_t> ACTs, std::span<const double> Ws, std::span<std::int32_t> IWs) {
  const Vec R = vec(Rs), G = vec(Gs), V = vec(Vs), U = vec(Us);
  if (mode == 2) {
    const Vec W = vec(Ws);
    const double s = W(1) > 1.0e-70 ? 2.0 * M / ((1.0 - W(2)) * W(1)) : W(3);
    for (int j = 1; j <= MB; ++j) {
      const double d = U(j) - V(j);
      const double a = std::min(d * d * s, W(3));
      // The new penalty is the larger of a, which grows with the squared multiplier change and is
      // capped at W(3), and b, which lets an old penalty shrink once it exceeds W(4)². With W(4) =
      // 2, R = 100 may fall to 20, while R = 1 keeps its value.
      const double b = std::min(R(j), W(4) * std::sqrt(R(j)));
      R(j) = a >= b ? a : b;
    }
    return;
  }
  if (mode != 3 && mode != 4) {
    const IVec ACT{ACTs.data()};
    // An inequality is left out only when its multiplier is exactly zero and its value clears ACC.
    // Flags 1..ME are not written here.
    for (int j = ME + 1; j <= M; ++j) ACT(j) = (V(j) == 0.0 && G(j) > ACC) ? 0 : 1;
    return;
  }
  const Vec X = vec(Xs), XL = vec(XLs), XU = vec(XUs);
  const IVec IW{IWs.data()};
  // Modes 3 and 4 both rebuild IW from the current G, V and R, so neither depends on the other
  // having run first. R must be nonzero.
  for (int j = 1; j <= M; ++j) IW(j) = (j <= ME || !(G(j) > V(j) / R(j))) ? 1 : 0;
  if (mode == 3) {
    double phi = F;
    // The two branches meet at G = V/R, which keeps the merit function continuous: with V = 2 and
    // R = 4 the switch is at 0.5, and both terms give 0.5.
    for (int j = 1; j <= M; ++j)
      phi -= IW(j) ? (V(j) - 0.5 * R(j) * G(j)) * G(j) : 0.5 * V(j) * V(j) / R(j);
    // Each bound counts as one more inequality, whose value is the distance to it; multipliers and
    // penalties for lower bounds start at M + 1, for upper bounds at M + N + 1.
    const auto cota = [&](double g, int k) {
      phi -= g <= V(k) / R(k) ? (V(k) - 0.5 * R(k) * g) * g : 0.5 * V(k) * V(k) / R(k);
    };
    for (int i = 1; i <= N; ++i) {
      cota(X(i) - XL(i), M + i);
      cota(XU(i) - X(i), M + N + i);
    }
    PHI = phi;
    return;
  }
  const Vec DF = vec(DFs), DPHI = vec(DPHIs);
  const Mat DG{const_cast<double*>(DGs.data()), MMAX};
  for (int i = 1; i <= N; ++i) DPHI(i) = DF(i);
  for (int j = 1; j <= M; ++j) {
    if (IW(j)) {
      // DPHI holds N derivatives in x, then M + 2N in the multipliers. DG is read only for rows
      // with IW set; given the same V, R > 0 and ACC ≥ 0, a row mode 1 left out has G > 0 = V/R
      // and is skipped.
      const double f = V(j) - R(j) * G(j);
      for (int i = 1; i <= N; ++i) DPHI(i) -= f * DG(j, i);
      DPHI(N + j) = -G(j);
    } else {
      DPHI(N + j) = -V(j) / R(j);
    }
  }
  for (int i = 1; i <= N; ++i) {
    const int kl = M + i, ku = M + N + i;
    const double gl = X(i) - XL(i), gu = XU(i) - X(i);
    if (gl <= V(kl) / R(kl)) {
      DPHI(i) = DPHI(i) - V(kl) + R(kl) * gl;
      DPHI(N + kl) = -gl;
    } else {
      DPHI(N + kl) = -V(kl) / R(kl);
    }
    if (gu <= V(ku) / R(ku)) {
      // The distance to an upper bound falls as X(i) grows, hence the signs opposite to those of
      // the lower bound.
      DPHI(i) = DPHI(i) + V(ku) - R(ku) * gu;
      DPHI(N + ku) = -gu;
    } else {
      DPHI(N + ku) = -V(ku) / R(ku);
    }
  }
}

// IND 1 chooses the factors and applies them; 2, 4 and 5 scale, and 3, 7 and 6 undo them in that
// order. A call must match the present state of the data, or a factor is applied twice.
void OPTIM3(int IND, int N, int M, int MMAX, double& F, std::span<double> Gs, std::span<double> DFs,
            std::span<double> DGs, std::span<double> Us, double SCBO, double& SCF, std::span<double> SCGs,
            int& ISCF, int& ISCG, int imprime, int unit, int unit_errores) {
  const Vec G = vec(Gs), U = vec(Us), SCG = vec(SCGs);
  switch (IND) {
    case 1: {
      ISCF = 0;
      ISCG = 0;
      // A negative SCBO makes this test always true and keeps the SCF supplied by the caller. With
      // SCBO = 100, F = 400 gets the factor 1/20 and becomes 20.
      if (std::abs(F) >= SCBO) {
        // An objective of 0 has no automatic factor: it stays unscaled.
        if (SCBO < 0.0) {
          ISCF = 1;
        } else if (F != 0.0) {
          ISCF = 1;
          SCF = 1.0 / std::sqrt(std::abs(F));
        }
      }
      bool grande = false;
      for (int j = 1; j <= M && !grande; ++j) grande = std::abs(G(j)) >= SCBO;
      if (grande) {
        ISCG = 1;
        // One large constraint switches scaling on for all of them, but the maximum with 1 leaves
        // small values alone: 400 gets 1/20, 0.25 gets 1.
        if (SCBO > 0.0)
          for (int j = 1; j <= M; ++j) SCG(j) = 1.0 / std::max(1.0, std::sqrt(std::abs(G(j))));
      }
      escala(false, true, N, M, MMAX, F, Gs, DFs, DGs, SCF, SCGs, ISCF, ISCG);
      if (imprime && (ISCF || ISCG)) {
        const std::string_view que = ISCF && ISCG ? " de funcion objetivo y restricciones"
                                     : ISCF       ? " de la funcion objetivo"
                                                  : " de las restricciones";
        core::write_fmt(unit, "(/,5X,A,A)", {"\"Scaling\"", que});
      }
      return;
    }
    case 2:
    case 3: {
      const bool divide = IND == 3;
      if (ISCF) F = divide ? F / SCF : F * SCF;
      if (M > 0 && (ISCF || ISCG)) {
        const double sf = ISCF ? SCF : 1.0;
        for (int j = 1; j <= M; ++j) {
          const double sg = ISCG ? SCG(j) : 1.0;
          // Multipliers carry the units of objective over constraint, so they change even when
          // only F is scaled. With SCF = 0.5 and SCG = 0.1, U = 2 becomes 10, and U·G keeps pace
          // with F.
          U(j) = divide ? U(j) * sg / sf : U(j) * sf / sg;
          if (ISCG) G(j) = divide ? G(j) / SCG(j) : G(j) * SCG(j);
        }
      }
      return;
    }
    case 4: escala(false, true, N, M, MMAX, F, Gs, DFs, DGs, SCF, SCGs, ISCF, ISCG); return;
    case 5: escala(false, false, N, M, MMAX, F, Gs, DFs, DGs, SCF, SCGs, ISCF, ISCG); return;
    case 6: escala(true, false, N, M, MMAX, F, Gs, DFs, DGs, SCF, SCGs, ISCF, ISCG); return;
    case 7: escala(true, true, N, M, MMAX, F, Gs, DFs, DGs, SCF, SCGs, ISCF, ISCG); return;
    default:
      core::write_list(unit_errores, {"**ERROR**"});
      core::write_list(unit_errores, {"Indice *", IND, "* no valido"});
      core::ErrorIrrecuperable("OPTIM3");
  }
}

// IFLAG −1 means a search is under way; any other value starts one. WL(1) keeps the starting
// merit, so WL must survive between calls.
void PASOQL(double& ALPHA, double ALPHA0, double PHI, double& DPHI, double MU, double BETA, int& NSTEPS, int MAXF,
            int& IFLAG, std::span<double> WLs) {
  const Vec WL = vec(WLs);
  if (IFLAG != -1) {
    WL(1) = PHI;
    NSTEPS = 1;
    ALPHA = ALPHA0;
    WL(2) = ALPHA0;
    // From here DPHI is the slope times the current ALPHA, the change predicted for the step; each
    // reduction below rescales both together.
    DPHI = ALPHA0 * DPHI;
    IFLAG = -1;
    return;
  }
  // The count is tested before the descent, so with MAXF = 10 a step can be accepted only among
  // the first nine trials.
  if (NSTEPS >= MAXF) {
    IFLAG = 1;
    return;
  }
  const double diff = PHI - WL(1);
  if (diff <= MU * DPHI) {
    IFLAG = 0;
    return;
  }
  // Minimiser of the parabola through the starting value, its slope and the trial value, as a
  // fraction of the step. With DPHI = −1 and diff = 1 it gives 0.25; BETA stops the step
  // collapsing. A negative DPHI and MU below 0.5 keep the fraction under 1.
  double f = 0.5 * DPHI / (DPHI - diff);
  if (BETA >= f) f = BETA;
  WL(2) = f;
  ALPHA = f * ALPHA;
  ++NSTEPS;
  DPHI = f * DPHI;
}

void BULIQL(int N, int M, int ME, int MMAX, int MB, double& F, double& ALPHA, double ALPHA0, double& PHI,
            double& DPHI, double MU, double ACC, double SCBO, double& SCF, std::span<double> SCG,
            std::span<double> DPHIV, double BETA, int& NSTEPS, int& NFUN, int MAXF, int& IFAIL, int INFA,
            int& IFLAG, int& hecho, int inverso, int& ISCF, int& ISCG, std::span<double> XTs,
            std::span<const double> XL, std::span<const double> XU, std::span<const double> Xs,
            std::span<const double> Ds, std::span<double> VTs, std::span<const double> Vs,
            std::span<const double> Us, std::span<double> G, std::span<double> DF, std::span<double> DG,
            std::span<double> R, std::span<std::int32_t> ACT, std::span<double> W, std::span<std::int32_t> IW,
            int unit_resultados, int unit_evolucion, int unit_errores, const FuncionNLPQL& FUNC) {
  const bool hecho_al_entrar = hecho != 0;
  const Vec XT = vec(XTs), X = vec(Xs), D = vec(Ds), VT = vec(VTs), V = vec(Vs), U = vec(Us);
  for (;;) {
    // PHI must hold the merit of the last trial point when a search is resumed. Elements 6 and 7
    // of W carry the state of PASOQL.
    PASOQL(ALPHA, ALPHA0, PHI, DPHI, MU, BETA, NSTEPS, MAXF, IFLAG, W.subspan(5, 2));
    for (int i = 1; i <= N; ++i) XT(i) = X(i) + ALPHA * D(i);
    // The merit function depends on x and the multipliers together, so both move by the same
    // ALPHA.
    for (int j = 1; j <= MB; ++j) VT(j) = V(j) + ALPHA * (U(j) - V(j));
    if (IFLAG == 0) {
      hecho = 1;
      if (INFA) {
        if (NSTEPS == 1)
          core::write_fmt(unit_resultados, "(/,4X,'Busqueda lineal Util en un paso: Alfa = 1.')", {});
        else
          core::write_fmt(unit_resultados, "(/,4X,'Busqueda lineal Util en ',I3,' pasos:',' Alfa =',D13.4)",
                          {NSTEPS, ALPHA});
      }
      return;
    }
    if (IFLAG == 1) {
      IFAIL = 4;
      core::write_fmt(unit_evolucion,
                      "(/,4X,'**AVISO**',/,'  Numero máximo de evaluaciones de función',' en busqueda lineal')"_l1,
                      {});
      return;
    }
    // The trial point is already in XT and VT; IFLAG stays −1, so the next call judges the merit
    // the caller has put in PHI.
    if (inverso) {
      IFAIL = -1;
      return;
    }
    FUNC(F, G);
    ++NFUN;
    // FUNC returns unscaled values, which must be scaled before they enter the merit function. IND
    // 5 does not touch U, so an empty span will do.
    OPTIM3(5, N, M, MMAX, F, G, DF, DG, std::span<double>(), SCBO, SCF, SCG, ISCF, ISCG, INFA, unit_resultados,
           unit_errores);
    MERIQL(3, M, ME, MMAX, N, MB, ACC, R, F, DF, G, DG, VTs, Us, XTs, XL, XU, PHI, DPHIV, ACT, W, IW);
    // When hecho was set on entry, control returns after one evaluation, with the search still
    // open.
    if (hecho_al_entrar) return;
  }
}

}  // namespace solvers::nlpql
