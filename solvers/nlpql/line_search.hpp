// NLPQL's line search on an augmented-Lagrangian merit function, the merit
// function itself and the scaling of the problem data.
//
// Merit function at (x, v) with penalties r (one per multiplier: M
// constraints, N lower bounds, N upper bounds):
//
//     Φ = F − Σ_J (v_j − ½ r_j g_j) g_j − Σ_notJ ½ v_j²/r_j − (the same for the bounds),
//
// j in J when j ≤ ME or g_j ≤ v_j/r_j; the bounds are g = x − xl and xu − x.
// The line search moves x along d and the estimates v towards the
// sub-problem's multipliers u, and accepts the first step with
// Φ(α) − Φ(0) ≤ μ·α·Φ'(0) (Armijo), interpolating otherwise.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace solvers::nlpql {

// Evaluation of the objective and the constraints at the current point (the
// array that the line search receives as its trial point).
using FuncionNLPQL = std::function<void(double& F, std::span<double> G)>;

// The merit function by mode: 1 active-constraint flags into ACT (ACT(j) = 0
// for an inequality whose V(j) is exactly 0 and G(j) > ACC), 2 penalty update
// of R from W(1..4), 3 merit value into PHI, 4 merit gradient (N + MB values)
// into DPHI.  IW receives, in modes 3 and 4, 1 for the constraints in J.
void MERIQL(int mode, int M, int ME, int MMAX, int N, int MB, double ACC, std::span<double> R, double F,
            std::span<const double> DF, std::span<const double> G, std::span<const double> DG,
            std::span<const double> V, std::span<const double> U, std::span<const double> X,
            std::span<const double> XL, std::span<const double> XU, double& PHI, std::span<double> DPHI,
            std::span<std::int32_t> ACT, std::span<const double> W, std::span<std::int32_t> IW);

// Scaling by index: 1 choose the factors and scale F, DF, G, DG; 2 scale F,
// G and the constraint multipliers; 3 undo 2; 4 scale F, DF, G, DG; 5 scale
// F, G; 6 undo 5; 7 undo 4.  Any other index: its lines on the error unit and
// the fatal-error report "OPTIM3".
void OPTIM3(int IND, int N, int M, int MMAX, double& F, std::span<double> G, std::span<double> DF,
            std::span<double> DG, std::span<double> U, double SCBO, double& SCF, std::span<double> SCG, int& ISCF,
            int& ISCG, int imprime, int unit, int unit_errores);

// The step-length rule: IFLAG −1 evaluate at the new ALPHA, 0 accepted,
// 1 evaluation limit.  WL is W(6), W(7) of the iteration's work array.
void PASOQL(double& ALPHA, double ALPHA0, double PHI, double& DPHI, double MU, double BETA, int& NSTEPS, int MAXF,
            int& IFLAG, std::span<double> WL);

// The line search: trial points XT = X + α D and estimates VT = V + α (U − V)
// until the rule accepts or gives up; with the reverse-communication flag it
// returns IFAIL −1 for every trial point instead of calling FUNC.
void BULIQL(int N, int M, int ME, int MMAX, int MB, double& F, double& ALPHA, double ALPHA0, double& PHI,
            double& DPHI, double MU, double ACC, double SCBO, double& SCF, std::span<double> SCG,
            std::span<double> DPHIV, double BETA, int& NSTEPS, int& NFUN, int MAXF, int& IFAIL, int INFA,
            int& IFLAG, int& hecho, int inverso, int& ISCF, int& ISCG, std::span<double> XT,
            std::span<const double> XL, std::span<const double> XU, std::span<const double> X,
            std::span<const double> D, std::span<double> VT, std::span<const double> V, std::span<const double> U,
            std::span<double> G, std::span<double> DF, std::span<double> DG, std::span<double> R,
            std::span<std::int32_t> ACT, std::span<double> W, std::span<std::int32_t> IW, int unit_resultados,
            int unit_evolucion, int unit_errores, const FuncionNLPQL& FUNC);

}  // namespace solvers::nlpql
