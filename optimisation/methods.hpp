// The methods and stages that the optimisation driver and the preparation
// of the functions run, beyond stress ratio and design scaling: direct
// mathematical programming ("DIEX"), the approximation loop ("DIAP",
// "DUAP"), resizing, profile discretisation, response surfaces, the
// bolted-member report and the derivatives of the functions.
#pragma once

namespace optimisation {

// Direct mathematical programming: NLPQL or VF13 on the exact functions.
void MP_OPTIM_DIRE();
// The approximation-based loop.
void MP_OPTIM_APRO();
// Resizing with its three switches: evaluate first, redraw, report.
void MREDIM(int evaluate_first, int redraw, int report);
// Profile discretisation; round_up 1 the round-up form, 0 the iterative one.
void MVDISC(int round_up);
// The response-surface method.
void MOPT_SR();
// The report of the bolted members.
void MRESB();
// The derivatives requested in IDFO and IDRES, transformed and scaled into
// DF and DG.
void MP_EDER();

}  // namespace optimisation
