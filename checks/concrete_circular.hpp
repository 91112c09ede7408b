// Circular reinforced-concrete column sections under an axial compression
// and bending: CMFRSC, with the section integration INTSCI and the closed
// forms of the circular-segment integrals ICIRC0 .. ICIRC3.
//
// The concrete stresses (parabola–rectangle of peak fcd, no 0.85 factor)
// are integrated exactly over the compressed segment.  A fibre at the
// distance u from the neutral axis (positive towards the compressed fibre)
// lies at s = u + R − x from the centre (R = Diam/2, x the neutral-axis
// depth from the compressed fibre); the half-chord there is
// c(u) = √(R² − s²), 0 outside the circle.  Conventions as the simple-
// bending checks (checks/concrete_bending.hpp).
#pragma once

#include <span>

namespace checks {

// Ultimate axial force at the eccentricity |Md|/Nd of a circle of diameter
// Diam with nrs equal bars (total area Aat) on the circle of radius
// Diam/2 − r.  x in: a positive value is the starting neutral-axis depth
// (otherwise Diam/2); out, on success: the depth found, the start of the
// next call.  evaluations, when given, receives the count of INTSCI
// evaluations of the call.
int CMFRSC(double Diam, double r, double fyk, double cma, double fck, double cmh, int nrs, double Aat, double Nd,
           double Md, double& Nult, double& x, int* evaluations = nullptr);

// Axial force N and moment M (about the centre) at the depth x, internal
// units; y the bar positions from the centre, towards the compressed side.
void INTSCI(double x, double Diam, double r, double fyk, double cma, double fck, double cmh, int nrs, double Aat,
            std::span<const double> y, double& N, double& M);

// Ik(a, b) = ∫ from u = a to b of u^k·c(u) du, in closed form.
double ICIRC0(double Diam, double x, double a, double b);
double ICIRC1(double Diam, double x, double a, double b);
double ICIRC2(double Diam, double x, double a, double b);
double ICIRC3(double Diam, double x, double a, double b);

}  // namespace checks
