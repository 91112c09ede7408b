// Stress and slenderness checks of tower members (single angles joined by
// bolts) by the ASCE rules for latticed steel structures, and the stress of
// a maintenance load at mid-length.
//
// The structural type of a member (Inf_elems "TIPE") is a four-digit code
// ind1 ind2 ind3 ind4: ind1 the class that chooses the slenderness curves
// (1 to 4), ind2 how the slenderness is formed (class 1: 1-4; 2: 1-5; 3 and
// 4: 1, 2, 4), ind3 carried (1-4), ind4 single (1) or double (2) shear of
// the bolts.  Type 0: no ASCE member, every value 1.
//
// FX1 is the end-1 force component of the force service, positive in
// compression: FX1 > 0 is the critical-stress case, FX1 <= 1.0E-8 the
// tension case of the slenderness, and a bracing bar is in tension when
// its own FX1 is negative.
//
// Every value is 1 - demand / capacity (>= 0 passes).  Failed questions,
// invalid types, and areas, moduli, radii or strengths that are not
// positive where they divide end in the fatal-error report of the routine.
#pragma once

#include <string_view>

namespace checks {

// The stress value of element ne in load state ihc: a pinned bar by
// TENCR_ASCE when compressed, TENSIO_ASCE otherwise; a rigid-jointed bar by
// TENSIO_F_ASCE.
void RESTT_ASCE(int ne, int ihc, double& valor);

// Tension on the net section, the area less one bolt hole: 1 - |FX1| /
// ((A - DTOR t) SIGT).
void TENSIO_ASCE(int ne, int ihc, double& valor);

// Compression against the critical stress Fa of the effective slenderness
// KL/r: 1 - FX1 / (A Fa).
void TENCR_ASCE(int ne, int ihc, double& valor);

// Axial force with the biaxial bending of a rigid-jointed equal-leg angle,
// about its principal axes, at both ends.
void TENSIO_F_ASCE(int ne, int ihc, double& valor);

// The slenderness value against the limits ESBT (tension) and ESBC
// (compression, on KL/r).
void RESTE_ASCE(int ne, int ihc, float ESBT, float ESBC, double& valor);

// The critical stress Fa of the effective slenderness klr: SIGC (1 -
// klr^2 / (2 Cc^2)) up to Cc = pi sqrt(2 E / SIGC), the Euler stress
// pi^2 E / klr^2 beyond it.  E and SIGC are positive.
double TensionCriticaASCE(double klr, double E, double SIGC);

// 0 when the structural type code is valid; 1 after its lines in the
// errors file and the fatal report "CHECKTIPO".
int CHECKTIPO(int tipe);

// The stress of the maintenance load PESOM along DIRPM on element ne: half
// its axial part on the area, and the moment P L / 4 of its transverse part
// on Wy.  A failure ends in the fatal report "REST_PM".
void REST_PM(int ne, double& SIGPM);

// The slenderness of the ASCE rules of element ne in load state ihc:
// lambda1 = L / rn, lambda of the member's case ind2, and the effective
// slenderness KL/r of its class.  0; or 1 after the fatal report of
// routine.
int EsbeltezASCE(int ne, int ihc, int ind1, int ind2, std::string_view routine, double& lambda1, double& lambda,
                 double& klr);

}  // namespace checks
