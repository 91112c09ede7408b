// Closed-form shear, torsion and punching strengths of reinforced-concrete
// sections.
//
// Shear and punching strengths are forces and torsion strengths moments,
// in the caller's units ("mt" or "mkp", as the simple-bending checks of
// checks/concrete_bending.hpp).  Each returns 0, or 1 after its report and
// the fatal-error report, its results then left as they were.
//
// The torsion strengths work on the equivalent hollow section of wall he
// (from the model's ESPEF_R, ESPEF_C, ESPEF_T, given back to the caller):
// T1 of the concrete struts, τ·A·he with τ = 0.36·fck/cmh up to 90 kp/cm²;
// T2 of the transverse bars at (area at over the length st), 2·A·at·fytd/st;
// T3 of the longitudinal bars Al, 2·A·Al·fyd/ue; A the wall area and ue the
// length of its mid-line.
#pragma once

namespace checks {

// Concrete and stirrup shear strengths of a rectangle b × h (d = h − r),
// At the stirrup area per unit length: Vcu = 5500·√(fcd in kp/cm²)·b·d,
// Vsu = fyd·At·d.
int RCORT_H(double b, double h, double r, double fyk, double cma, double fck, double cmh, double At, double& Vcu,
            double& Vsu);

// The same for a circular column of diameter Diam and cover Cr.
int RCORTC_H(double Diam, double Cr, double fck, double cmh, double fyk, double cma, double At, double& Vcu,
             double& Vsu);

// Torsion strengths of a rectangular beam (longitudinal as, ai), a
// rectangular column (Al), a circular column and a T beam (flange b × hf,
// web bw; hew and hef the web and flange walls).
int RTORS_H_VHSR(double h, double b, double as, double ai, double at, double& he, double st, double fyk, double cma,
                 double fck, double cmh, double fykt, double& T1, double& T2, double& T3);
int RTORS_H_PHSR(double h, double b, double Al, double at, double& he, double st, double fyk, double cma, double fck,
                 double cmh, double fykt, double& T1, double& T2, double& T3);
int RTORS_H_PHSC(double Diam, double Al, double at, double& he, double st, double fyk, double cma, double fck,
                 double cmh, double fykt, double& T1, double& T2, double& T3);
int RTORS_H_VHST(double h, double hf, double b, double bw, double as, double ai, double at, double& hew, double& hef,
                 double st, double fyk, double cma, double fck, double cmh, double fykt, double& T1, double& T2,
                 double& T3);

// Punching strength Vu of a slab or footing a2 × b2 of depth h (d = h − r)
// round a column a1 × b1, ha and hb the depths of the critical section on
// its faces parallel to a and to b.  Zero data give Vu = 0.
int CMPUNZ(double a2, double b2, double a1, double b1, double h, double r, double ha, double hb, double fck,
           double cmh, double& Vu);

}  // namespace checks
