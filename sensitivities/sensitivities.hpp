// The analytic design sensitivities over the pool: MDEREF and the routines
// it runs for the current design of a pinned-bar structure, after its
// analysis.  They gather the model's arrays (prefix "Vort"+"ane ") and the
// answers of the information services between the orders "A_IM" and
// "C_IM", and leave
//   DCOO    D (NU, NDIM, NVG)   node-coordinate derivatives (MDCOOR)
//   D_AREA  D (slots, nvd)      design-property area derivatives (D_AREA)
//   DFOB    D (nvd)             objective derivatives (MDERAF)
//   DRES    D (nrc, nvd)        retained-constraint derivatives (MDERAR)
// with the flags of what was computed set to -1 in IDFO and IDRES.  The
// transformation to the optimisation variables and the scaling belong to
// the optimisation driver, which installs them as hooks.
//
// The axial force of a bar is taken as N = -FX1 (the first stored force of
// a pinned bar is -N), so that a compressed bar has N < 0.
#pragma once

#include <functional>

namespace sensitivities {

struct HooksSensibilidades {
  std::function<void()> MTRSDA;                       // DF, DG from DFOB, DRES
  std::function<void(int factors, int scale)> MESFDA;  // scales them
};
inline HooksSensibilidades HOOKS_SENS;

// Entry of the analytic derivatives; failures end in the fatal-error
// report of the routine that failed.
void MDEREF();

// Its steps, each 0 or 1 after its own fatal-error report.
int MDCOOR();
int D_AREA();
int MDERAF();
int MDERAR();

}  // namespace sensitivities
