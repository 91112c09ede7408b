// The derivatives of the objective and of the retained constraints with
// respect to the optimisation variables, for the gradient-based methods:
// MP_EDER chooses per function (objective, constraints) by the two kinds
// of ODER:
//
//   "ANA "  analytic sensitivities (a general problem "TOEF" only)
//   "DFF "  forward differences        "ANAF"  analytic part, then forward
//   "DFC "  central differences        "ANAC"  analytic part, then central
//   "DFX "  five-point differences     "ANAX"  analytic part, then five-point
//
// The differences work on VOPT and give DF and DG; MTRSDER turns them into
// the design-variable derivatives DFOB and DRES.  The design (VDIS), the
// objective (F) and the constraint vector (REST) are left as they were.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace optimisation {

// MP_EDER itself is declared with the other methods (methods.hpp).

// The analytic parts the evaluation processor can give ("DFOB", "DRES"):
// its derivatives, then every state -1 left in IDFO and IDRES made 0.
void DPANA(int nvd, int m, bool objective, bool constraints);

// DFOB and DRES from DF and DG through the transformation MTRS and the
// scale factors; the fatal-error report "MTRSDER" when an array is missing.
void MTRSDER();
// DFOB(v) = SCFO sum DF(q) / MTRS(v, q), DRES(r, v) = SCRE(INDR(r)) sum
// DG(r, q) / MTRS(v, q), over the q with MTRS(v, q) != 0 (0 when none).
void ETRSDER(int nvd, std::span<double> DFOB, std::span<double> DRES, std::span<const double> MTRS, int nvo,
             int m, std::span<const double> DF, std::span<const double> DG, std::span<const std::int32_t> INDR,
             double SCFO, std::span<const double> SCRE, int ld_dg);

// What the difference routines do besides the gradients: the report of
// the displacement derivatives (DDESP "SI"; forward and central
// differences), and the foundation actions of a tower on two foundations
// (the reactions flag; central differences).
struct ExtrasDiferencias {
  bool desplazamientos = false, reacciones = false;
};

// The three difference routines on the pool, for the objective, the
// constraints or both.
void DPDFF(bool objective, bool constraints, ExtrasDiferencias extras = {});
void DPDFC(bool objective, bool constraints, ExtrasDiferencias extras = {});
void DPDFX(bool objective, bool constraints, ExtrasDiferencias extras = {});

// The displacement derivatives of optimisation variable i (1..nvo) from
// the displacements of load state 1 of the latest analysis: mode 1 keeps
// them, mode 2 makes D = (D - u) factor.  After the call for i = nvo in
// the final mode the table of every variable goes to the results file.
// A failing query gives the fatal-error report "DDESPS".
void DDESPS(int mode, double factor, int i, int nvo, int final_mode);

// Each difference routine keeps the objective's state read back after its
// last evaluation; a load starts them afresh.
void IniReferenciasDiferencias();

// ---- the difference quotients themselves ----------------------------------------

enum class Diferencias { Adelante, Centradas, CincoPuntos };

// Default relative step of each kind (used when EPSD <= 0).
double paso_por_defecto(Diferencias kind);

// What the quotients need: the point (changed while they run, restored at
// the end), its bounds, the relative step, which derivatives are wanted, and
// the two evaluations (the objective; the constraints, the wanted rows
// flagged, into g of m values).  DF gets n values, DG a row per constraint
// with ld rows.
struct ProblemaDiferencias {
  std::span<double> x;
  std::span<const double> xl, xu;
  double c = 0.0;
  int m = 0;
  double f0 = 0.0;               // the functions at the point, for forward quotients
  std::span<const double> g0;
  std::function<bool(int i)> quiere_f;         // variable i from 0
  std::function<bool(int j, int i)> quiere_g;  // constraint j, variable i
  std::function<double(std::span<const double> x)> objetivo;
  std::function<void(std::span<const double> x, std::span<const int> rows, std::span<double> g)> restricciones;
  std::span<double> DF, DG;
  int ld = 0;
  // After each point of forward (pass 1, s = 1/h) and central differences
  // (pass 1 up, pass 2 down, s = 1/(h+ + h-)) of variable i from 0;
  // analysed says whether the constraints, and so the analysis, were
  // evaluated there.  A variable its bounds hold still gets both passes
  // with s = 0 and no evaluation.  false stops the quotients.
  std::function<bool(int pass, double s, int i, bool analysed)> tras_paso;
};

// The quotients of the kind.  Forward: h = c max(1, |x|), cut to the
// distance to the upper bound when that is positive and shorter.  Central:
// one step up and one down, each cut at its bound, over their sum; a
// variable that cannot move (the sum 0) gets the derivative 0.  Five-point:
// h = c max(1, |x|) with no bound check.  Returns the evaluations made.
int cocientes(Diferencias kind, const ProblemaDiferencias& p);

}  // namespace optimisation
