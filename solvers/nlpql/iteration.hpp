// NLPQL2: the sequential-quadratic-programming iteration of NLPQL.
//
// Each iteration takes a direction from the least-squares quadratic
// sub-problem (relaxed by a variable δ when it is inconsistent, or from the
// gradient of the merit function when that does not help), tests for
// convergence, raises the penalties of the augmented-Lagrangian merit
// function until the direction descends, searches along it, evaluates the
// gradients and updates B = L·D·L' by damped BFGS.  The problem data are
// scaled (OPTIM3) while the iteration works.
//
// The iteration is resumable: everything it keeps between calls lives in the
// arrays it is given (ArraysNLPQL) and in its state (EstadoNLPQL).  In modes 2
// and 7 it returns for every evaluation (IFAIL −1 values, −2 gradients) and
// after every iteration (9); in the other modes it calls the evaluator itself.
// The program's ITEROPT and EVPRUEBA (core::ESTADO_OPTIM) are its iteration
// counter and trial-point flag.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "solvers/nlpql/line_search.hpp"

namespace solvers::nlpql {

// Status codes (IFAIL) beyond those of the iteration's table: a resumed call
// (−1, −2, 9) that arrives with no run in progress is refused.
inline constexpr int kSinEjecucion = 5;

// Sizes of a problem of M constraints (the first ME equalities) in N variables.
struct Dimensiones {
  int M = 0, ME = 0, N = 0;
  int MMAX() const { return std::max(M, 1); }
  int N1() const { return N + 1; }
  int MNN() const { return M + 2 * N; }
  int MNN2() const { return M + 2 * N + 2; }
  int M3N() const { return M + 3 * N; }
  // The work vector: its 40 scalars and the sub-problem's workspace (with
  // δ, N + 1 variables), at least the classical length.
  int LWA() const;
  int LKWA() const { return M - ME + 2 * N + 110; }
};

// Positions of the six flags of the solver state ("VLOG").
enum BanderaNLPQL : int { kISCF = 0, kISCG, kHecho, kDelta, kAL, kInverso };

struct EstadoNLPQL {
  Dimensiones dim;
  double ACC = 1.0e-3, SCBO = 0.0;
  int MAXF = 10, MAXIT = 40, IMRO = 0, MODE = 0;
  int IFAIL = -5;
  int NFUN = 0, NGRA = 0, NQL = 0;
  std::array<int, 6> VLOG{};
  std::string palabras;  // the report words (15 of 4 characters); blank: no listing
  int unit_resultados = -1, unit_evolucion = -1, unit_errores = -1;
  bool en_curso = false;  // a run is in progress: a resumed call continues it
};

// The arrays of the iteration (in the pool for the entries, the solver's
// own vectors otherwise).  Sizes by Dimensiones: X, XL, XU, DLA, BDEL, ETA,
// XOLD, DLAO N; G, SCG, INDE MMAX; DF, CD, DEL, CLF, V, WOP N1; DG MMAX x N1;
// DCL N1 x N1; U MNN2; VMU, VMUO, PEN MNN; DPHI M3N; WA LWA; KWA LKWA; ACTI
// at least MMAX.
struct ArraysNLPQL {
  std::span<double> X, G, DF, DG, U, XL, XU, DCL, CD, VMU, DEL, DLA, CLF, BDEL, ETA, XOLD, DLAO, V, WOP, VMUO,
      DPHI, PEN, SCG, WA;
  std::span<std::int32_t> KWA, ACTI, INDE;
  double *F = nullptr, *PHI = nullptr, *DFDE = nullptr, *DBD = nullptr, *ALFM = nullptr, *ALF0 = nullptr,
         *PROD = nullptr, *SCF = nullptr;
  std::int32_t *ILIN = nullptr, *IFLI = nullptr, *NOPT = nullptr;
};

// The problem's evaluations at X (the array of ArraysNLPQL), for the modes
// without reverse communication.
struct EvaluadorNLPQL {
  FuncionNLPQL FUNC;  // F and G (M values)
  // DF (N) and DG (MMAX x N1, row j = constraint j) for the constraints whose
  // flag ACTI(j) is set.
  std::function<void(std::span<double> DF, std::span<double> DG, std::span<const std::int32_t> ACTI)> GRAD;
};

// The arrays held in the solver's own vectors (zeroed), with the scale
// factor SCF = 1.
class TrabajoNLPQL {
 public:
  explicit TrabajoNLPQL(const Dimensiones& d);
  ArraysNLPQL arrays();

 private:
  std::vector<double> X, G, DF, DG, U, XL, XU, DCL, CD, VMU, DEL, DLA, CLF, BDEL, ETA, XOLD, DLAO, V, WOP, VMUO,
      DPHI, PEN, SCG, WA;
  std::vector<std::int32_t> KWA, ACTI, INDE;
  std::array<double, 8> escalares{};
  std::array<std::int32_t, 3> enteros{};
};

// The penalty ρ of δ for a relaxed sub-problem after iteration 1, from the
// previous direction's ∇F·d and d'Bd and the current δ:
// 2·|DFDE·DBD| / ((1 − δ)·√DBD), taken between 1 and 1000 (the limits of the
// formula where it divides by zero: 1 without a step, 1000 at δ = 1).
double rho_delta(double DFDE, double DBD, double delta);

// One call of the iteration: starts a run (any IFAIL but −2, −1, 9) or
// resumes it, and returns with IFAIL −1, −2 or 9 (reverse communication) or a
// final code (0 solved, 1 MAXIT, 2 no descent, 3 factorisation underflow,
// 4 line search, 7 d'Bd underflow, 10 + k sub-problem failure k).
void NLPQL2(EstadoNLPQL& s, const ArraysNLPQL& a, const EvaluadorNLPQL& ev);

}  // namespace solvers::nlpql
