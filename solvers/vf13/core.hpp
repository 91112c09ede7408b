// VF13AD, the core of VF13: sequential quadratic programming by reverse
// communication for
//
//     minimise f(x)  subject to  c_i(x) = 0 (i ≤ meq),  c_i(x) ≥ 0 (i > meq).
//
// Each step comes from SUBQVF's quadratic program; the line search works on
// the exact penalty ψ = f + Σ μ_i v_i (v_i the violation of c_i) with a
// watchdog: a step may be accepted without reducing ψ, and after two such
// iterations the run returns to the best (base) point.  B, the quasi-Newton
// matrix of the Lagrangian, gets a damped BFGS update (damping 0.1/0.9).
//
// The core never evaluates a function: every call goes on from where the
// last one stopped until it needs f, g, c and cn at a new x, writes that x
// and returns with info 0.  A run starts with info −5 and ends with a code:
// 1 converged, 2 maxfun evaluations, 3 twenty trial points in one line
// search, 4 an uphill direction, 5 inconsistent linearised constraints,
// 6 d'Bd ≤ 0, 7 workspace too short, 8 bad n, m or meq.  On the final return
// x is the best point found, and the caller's values are those at it.
//
// Workspace w (lw ≥ n(5n+43)/2 + 6m + 14): the penalties, the program's
// bounds, the multipliers, the base point, B, the line search's start and
// the program's own workspace, in the order VF13's workspace has always had.
// The rest of the state (RETENIDO_VF13) is one set for the program: one run
// at a time.
#pragma once

#include <cstdint>
#include <span>

namespace solvers::vf13 {

constexpr int longitud_trabajo_vf13(int n, int m) { return n * (5 * n + 43) / 2 + 6 * m + 14; }

// What the core keeps between the calls of a run.
struct RetenidoVF13 {
  int estado = 0;          // < 0 starting, −1 back at the base point, 0 iterating, 1..6 ended
  int it = 0;              // accepted steps
  int nfun = 0;            // evaluations asked for
  int nfun_busqueda = 0;   // nfun at the start of the current line search
  int it_base = 0;         // iteration of the base point
  int it_retorno = -10;    // iteration of the last return to the base point
  int estricta = 1;        // the line search accepts only ratios of 0.1 or more
  double f_base = 0, psi_base = 0, psi = 0;
  double psi0 = 0, f0 = 0, lag0 = 0;  // at the start of the line search
  double alpha = 0, gd = 0, dBd = 0, reduccion = 0;
  double phi = 0;          // predicted merit at the trial point
  double referencia = 0;   // watchdog reference merit
};
inline RetenidoVF13 RETENIDO_VF13;

// One call.  cn: one column (at least n + 1 rows, leading dimension ic) per
// constraint; row n + 1 is the program's.  iprint < 0 silences the messages,
// which go to the errors unit; the evolution line of every step goes to the
// evolution unit.  iw holds n + 1 integers.
void VF13AD(int n, int m, int meq, std::span<double> x, double f, std::span<const double> g,
            std::span<const double> c, std::span<double> cn, int ic, int maxfun, double acc, int iprint, int& info,
            std::span<double> w, int lw, std::span<std::int32_t> iw, int unit_errores, int unit_evolucion);

}  // namespace solvers::vf13
