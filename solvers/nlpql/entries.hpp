// The NLPQL entries of the optimisation driver: the iteration on the named
// arrays of the pool, under the owner prefix current at the call.
//
//   NLPQL   the design problem ("EXACTOS"): "F", "G", "DF", "DG", "VOPT"
//           between "XLV" and "XUV", iteration limit "ICON"(6)
//   DIREQL  the approximate primal sub-problem ("APROXI"): "FA", "GA", "DFA",
//           "DGA" copied into the solver's "FQL", "GQL", "DFQL", "DGQL", "VOPT"
//           between the tighter of the move limits and the approximation's
//           bounds, iteration limit "MAXI"
//
// Both talk to the driver through "ICON"(5) (IFAIL): −5 starts a run, −1 asks
// for the values at "VOPT", −2 for the gradients, 9 ends an iteration; 0 and
// the positive codes end the run.  "MODE" 12 (the default) is used as 2, and
// DIREQL always works by reverse communication (mode 2, or 7 for modes from
// 5), since the approximation reaches it only that way.  In the other modes
// NLPQL calls the driver's FUNC and GRAD (HOOKS_NLPQL): the iteration then
// runs on copies of the arrays, and no pool position is held across them.
//
// The solver's arrays (ASDIQL) live in the pool from the first call of a run
// (or from SUBPRO's "CREAR") until they are deleted or made again.  Its own
// constraint scale factors are "SCGQL" (the driver's "SCG" holds the user's
// factors): the user's, for the retained constraints, when "SCBO" < 0, else 1.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "solvers/nlpql/iteration.hpp"

namespace solvers::nlpql {

// The driver's evaluations, installed by the optimisation driver: FUNC the
// objective and the constraints at "VOPT", GRAD their gradients (the rows
// whose ACTI flag is set).
struct EvaluacionesNLPQL {
  std::function<void(int M, int ME, int MMAX, int N, double& F, std::span<double> G)> FUNC;
  std::function<void(int M, int ME, int MMAX, int N, double& F, std::span<double> G, std::span<double> DF,
                     std::span<double> DG, std::span<const double> X, std::span<const std::int32_t> ACTI)>
      GRAD;
};
inline EvaluacionesNLPQL HOOKS_NLPQL;

// Positions of the arrays of a run (REDIQL) and its sizes.
struct PosicionesNLPQL {
  Dimensiones dim;
  int WA = 0, KWA = 0, U = 0, DCL = 0, CD = 0, PHI = 0, DFDE = 0, DBD = 0, ALFM = 0, ALF0 = 0, PROD = 0, VMU = 0,
      DEL = 0, DLA = 0, CLF = 0, BDEL = 0, ETA = 0, XOLD = 0, DLAO = 0, V = 0, WOP = 0, VMUO = 0, DPHI = 0,
      PEN = 0, WAQL = 0, VLOG = 0, NFUN = 0, NGRA = 0, NQL = 0, ILIN = 0, IFLI = 0, NOPT = 0, ACTI = 0, INDE = 0,
      NRIT = 0, SCBO = 0, ACC = 0, SCG = 0, SCF = 0, VOPT = 0;
  int ICON = 0, MAXF = 0, MAXI = 0, IMRO = 0, MODE = 0;
  // The problem as the iteration sees it, and in "APROXI" mode its sources.
  int F = 0, G = 0, DF = 0, DG = 0, XL = 0, XU = 0;
  int FA = 0, GA = 0, DFA = 0, DGA = 0, XUMI = 0, XUMA = 0, XAMI = 0, XAMA = 0;
};

// The entries.
void NLPQL();
void DIREQL();

// Deletes ("CREAR", "BORRAR") and creates ("CREAR") the solver's arrays for
// the mode word ("EXACTOS", "APROXI"); any other order does nothing.  0, or
// 1 after the fatal-error report "ASDIQL".
int ASDIQL(std::string_view orden, std::string_view modo);

// Locates every array of a run; 0, or 1 after the fatal-error report "REDIQL".
int REDIQL(std::string_view modo, PosicionesNLPQL& p);

// Copies the approximate problem into the solver's arrays by the status of
// the call: −1 and −5 the values, −2 and −5 the gradients (of the
// constraints that take part), always the bounds.
void PREPQL(const PosicionesNLPQL& p, int IFAIL);

// The iteration's views of the arrays of a run.
ArraysNLPQL vistas(const PosicionesNLPQL& p);

}  // namespace solvers::nlpql
