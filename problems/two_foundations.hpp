// A tower on two foundations whose objective ("COSC") is the joint cost of
// the tower and the foundations: the steps that the derivative stage of a
// general-model problem runs to carry the cost of the foundations through
// the actions the tower puts on them.
//
//   DREACS  after each perturbed analysis of the central differences: the
//           support reactions of the analysis (the array CR, NEQ + 1 ..
//           NEQ + 4: x and z of the first support, x and z of the second)
//           and their differences, the derivatives of the foundation
//           actions;
//   DERCON  at the end of the stage: ESTFOB, then SENCON;
//   ESTFOB  the foundations' cost from their sensitivities to the actions;
//   SENCON  the joint gradient: the tower's DF minus, through the actions,
//           the foundations' part.
//
// Every report goes to the evolution file.  The analysis leaves no CR as
// yet, and the sensitivities of the foundations come from a separate
// foundation program that the system does not read: DREACS and ESTFOB end
// in their fatal reports, and SENCON writes the tower's gradient unchanged.
#pragma once

#include <array>
#include <span>

namespace problems {

inline constexpr int kComponentesAcciones = 4;  // Fx and Fz of each foundation
inline constexpr int kVariablesAcciones = 17;   // optimisation variables the table holds

// The module state of these steps (zero at start).
struct CimentacionesTorre {
  int componentes = 0;   // 4 once DREACS has run
  int variables = 0;     // ICON(3) as DREACS found it
  double Ftorre = 0.0, Fcimen = 0.0;
  std::array<double, kComponentesAcciones> W{};  // foundation cost per action component
  std::array<double, kComponentesAcciones> R{};  // reactions of the latest analysis
  // T(k, i): the reaction k after the forward step of variable i, then the
  // central difference of the two steps.
  std::array<std::array<double, kVariablesAcciones>, kComponentesAcciones> T{};
};
inline CimentacionesTorre CIMENTACIONES_TORRE;

// step 1 (forward) or 2 (backward) of optimisation variable `variable`
// (1..count) with factor = 1/(h+ + h-).  Failures (ICON, NEQ, CR) give the
// fatal report "DREACS"; a variable beyond the 17 the table holds is left
// out with a notice in the evolution file.  variable is never changed.
void DREACS(int step, double factor, int variable, int count);

// ESTFOB with the optimisation iteration, then SENCON with DF and SCFO
// (also after a failure of ESTFOB, so that the three blocks are written).
// A missing DF or SCFO gives the fatal report "DERCON".
void DERCON();

// Writes the notice that the sensitivities are missing; a failure of NEQ
// or a missing CR gives the fatal report "ESTFOB".  With CR there, the
// sensitivities are still missing: the evolution file tells the user to
// run the foundation program, and the fatal report "ESTFOB" follows.
void ESTFOB(int iteration);

// The three gradient blocks on the evolution file and the chain rule
// DF(i) -= sum_k T(k, i) W(k) / SCFO.
void SENCON(std::span<double> DF, double SCFO);

// The joint objective: FOBJ := tower cost + foundation cost.  A missing
// FOBJ gives the fatal report "FOBCON".
void FOBCON();

}  // namespace problems
