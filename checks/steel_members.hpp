// Steel member checks by element type: the allowable-stress checks of a
// bar in tension, in pure compression and in compression with bending, and
// the von Mises check of an element.
//
// Each gives one constraint value g = 1 - s / s_adm for one element and
// one load state (g >= 0 passes), reading the element's section and
// allowable stresses from Inf_elems, its end forces from inf_esfs and its
// omega factors from Inf_PandeoElem.  The axial force of a bar is N = -FX1
// for both bar kinds (FX1 is the end-1 force component, positive in
// compression); N >= 0 is tension.  The constraint kinds:
//   "TENS"  no buckling factor
//   "PAND"  omega WMAX in pure compression, W1 and W2 with bending
//   "PANO"  (and any other word) omega WMAX in pure compression, 1 with bending
// A moment of at most 1.0E-8 in absolute value counts as absent.  Every
// evaluation writes its trace lines to the evolution file.
//
// A failed question, a force that is not a number, and an area, section
// modulus or allowable stress that is not positive where it divides end in
// the fatal-error report of the routine; value is then left as it was.
// The buckling data asked only for the trace lines (coefficients, radii of
// gyration, slenderness) need the model's structural types: without them
// the trace leaves them out, with one notice until the next load.
#pragma once

#include <string_view>

namespace checks {

inline constexpr double kMomentoNulo = 1.0e-8;

// The notice of the trace without buckling data given again (at every load).
void IniTrazaPandeo();

// The check of a bar: tension (rest_pm_t) or compression (rest_pm_c).
void REST_PM_TP(int element, int state, std::string_view kind, double& value);

// Tension: the largest N / A + |My| / Wy + |Mz| / Wz over the ends against
// SIGT; type is the element type from "TIPA" (a pinned bar has one end).
void rest_pm_t(int element, int state, std::string_view type, double& value);

// Compression: pure compression when every end moment is absent, else
// compression with bending.
void rest_pm_c(int element, int state, std::string_view type, std::string_view kind, double& value);

// Pure compression: |FX1| / A, times WMAX unless the kind is "TENS", against SIGC.
void rest_pm_cc(int element, int state, std::string_view kind, double& value);

// Compression with bending against SIGC; see the case table in the code.
void rest_pm_ce(int element, int state, std::string_view kind, double& value);

// Von Mises: 1 - TVMG / SIGT, TVMG the largest von Mises stress of the
// element's points.
void dten_eb(int element, int state, double& value);

}  // namespace checks
