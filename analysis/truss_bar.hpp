// Pin-jointed bars (kind 1, "BNAE"): axial stiffness only.
//
// Six degrees of freedom, the three translations of end 1 then of end 2.
// Per bar: ST = (s, -s) with s the unit vector from end 2 to end 1; the local
// stiffness RIL has k = E·A/L at (1,1), (4,4) and -k at (1,4); STRI = k·ST
// gives the axial force (tension positive) from the global displacements;
// RIG = k·ST·STᵀ, plus (N/L)(I - s·sᵀ) in the end blocks (minus in the
// coupling blocks) when the nonlinear analysis asks for the geometric term.
// L is the element length LONG(e); the node distance only gives the direction.
#pragma once

#include <span>

#include "analysis/element_matrices.hpp"

namespace analysis {

// Direction of the bar from its end coordinates: ST = (s, -s), s = (X1 - X2)/|X1 - X2|.
// Returns the distance Lc; with Lc <= 1.0E-12 the direction is left zero.
double direccion_barra(std::span<const double, 3> X1, std::span<const double, 3> X2,
                       std::span<double, 6> ST);

// The bar's matrices from E·A/L, the axial force N (tension positive) and ST:
// RIL (21, packed), STRI (6) and RIG (21, packed); geometric adds (N/L)(I - s·sᵀ).
void matrices_barra_articulada(double E, double A, double L, double N, bool geometrica,
                               std::span<const double, 6> ST, std::span<double, 21> RIL,
                               std::span<double, 6> STRI, std::span<double, 21> RIG);

// ST of slot c from the coordinates of element e (row j of IEgg), Lc out.
// A distance <= 1.0E-12 gives the "INFORMACION" notice of coincident nodes.  0.
int STBNAE(const DatosElementos& d, const GrupoElementos& grp, int e, int j, std::span<double, 6> ST,
           double& Lc);

// Checks the material and section of bar e and forms its matrices in slot c.
// 0, or 1 when the material or property number is out of range (the notice
// given and the slot left zero).
int mrBNAE2(const DatosElementos& d, const GrupoElementos& grp, int e, int j, BloqueElementos& b,
            int c, double L, double N);

// The group routine: 0, or 1 when a bar's material or property number was out
// of range, an end node names no node or LONG(e) is not positive (every bar
// is still handled and reported), or IERI could not be written.
int MRBNAE(const DatosElementos& d, const GrupoElementos& grp);

}  // namespace analysis
