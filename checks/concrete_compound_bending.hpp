// Rectangular reinforced-concrete column sections under an axial
// compression and bending: CMFRSR about one axis, CMFESR about both.
//
// Both give the ultimate axial force Nult that the section carries at the
// eccentricity of the design forces (compression positive), in the
// caller's units; conventions as the simple-bending checks
// (checks/concrete_bending.hpp).  The bars are equal and symmetric: nrb on
// each face parallel to b (corners included) and nrh layers over the depth
// h (the two faces included), 2·(nrb + nrh − 2) bars of total area Aat.
#pragma once

#include <span>

namespace checks {

// Ultimate axial force at the eccentricity |Md|/Nd (at least the minimum
// eccentricity max(h/20, 0.02·h/b, 0.02 m)); the neutral axis by a secant
// search matching M/N with e (N/M with 1/e when e > h).
int CMFRSR(double b, double h, double r, double fyk, double cma, double fck, double cmh, int nrb, int nrh,
           double Aat, double Nd, double Md, double& Nult);

// Biaxial bending, reduced to CMFRSR about one axis with an eccentricity
// enlarged by the coefficient beta of the axial ratio.  Mx bends the
// section in the direction of h, My in the direction of b; Nd ≥ 0.  The
// units system is "mkp " for the nested check and comes back as it was on
// every way out.
int CMFESR(double b, double h, double r, double fyk, double cma, double fck, double cmh, int nrb, int nrh,
           double Aat, double Nd, double Mx, double My, double& Nult);

// One layer of bars: its distance from the centroid (positive towards the
// compressed face) and its bar count.
struct CapaBarras {
  double y = 0;
  int n = 0;
};

// Axial force N and moment M (about the centroid) of the section at the
// neutral-axis depth x from the compressed face, internal units; d = h − r;
// the layers as CMFRSR builds them.  A depth below 1e-14 becomes 1e-14.
void INTSRE(double& x, double b, double h, double d, double fyd, double fcd, int nrb, int nrh, double Aat,
            std::span<const CapaBarras> capas, double& N, double& M);

}  // namespace checks
