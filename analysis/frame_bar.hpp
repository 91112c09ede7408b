// Rigid-jointed bars (kind 2, "BNRE"): space frame members with shear
// deformation, stability functions and end releases.
//
// Twelve degrees of freedom: u, v, w, θx, θy, θz of end 1, then of end 2
// (global directions for the equation numbers, local axes for the local
// matrices).  Local axes: x from end 1 to end 2, y towards the reference
// point (a node, or the auxiliary point CAgg), z = x × y; R has these axes as
// rows (local = R·global).  Per bar: RIL the local stiffness K after the
// condensation of the releases, STRI = K·T, RIG = Tᵀ·K·T, T = diag(R,R,R,R).
//
// Bending coefficients (c12, c6, c4, c2) are (12, 6, 4, 2) for an elastic
// bar; with large axial forces ("FEST") they become the stability functions
// of λ = L·sqrt(|P|/EI): closed forms for λ >= kLambdaSerie and their series
// in ±λ² below it, where the closed forms lose their digits.  With "MRG" the
// elastic stiffness receives the consistent geometric stiffness of the axial
// force instead.
#pragma once

#include <array>
#include <span>

#include "analysis/element_matrices.hpp"

namespace analysis {

// The λ below which the stability functions are taken from their series.
inline constexpr double kLambdaSerie = 0.5;

// Material and section values of a bar: E, G and A, Ay, Az, It, Iy, Iz.
struct PropiedadesBarra {
  double E = 0, G = 0, A = 0, Ay = 0, Az = 0, It = 0, Iy = 0, Iz = 0;
};

// Bending coefficients of one plane.
struct CoeficientesFlexion {
  double c12 = 12, c6 = 6, c4 = 4, c2 = 2;
};

// Stability functions for λ >= 0; compression true for a compressed bar.
CoeficientesFlexion funciones_estabilidad(double lambda, bool compresion);
// The closed forms alone (for the tests of the switch).
CoeficientesFlexion funciones_estabilidad_cerradas(double lambda, bool compresion);
// The series alone, exact to rounding for λ <= kLambdaSerie.
CoeficientesFlexion funciones_estabilidad_serie(double lambda, bool compresion);

// Released degrees of freedom of one end from its code (weights 100000 .. 1).
std::array<bool, 6> gdl_liberados(int code);

// The full 12 x 12 local stiffness (row-major, symmetric) of a bar of length
// L with axial force P (compression positive), before the releases.
// FEST: stability functions when |P|/max(E·Iy, E·Iz) > 1.0E-6; MRG: the
// elastic matrix plus the consistent geometric stiffness.
void rigidez_local_barra(const PropiedadesBarra& s, double L, double P, RigidezAxil axil,
                         std::array<double, 144>& K);

// Static condensation of degree of freedom d (1..12) of a full 12 x 12 K:
// K(r,s) -= K(r,d)·K(d,s)/K(d,d), leaving row and column d zero.  false when
// K(d,d) <= 1.0E-12 (a rigid-body release): row and column d are then zeroed.
bool condensa_gdl(std::array<double, 144>& K, int d);

// Local axes of a bar from its ends and reference point: R rows x, y, z.
// 0; 1 coincident ends (|a|² <= 1.0E-20); 2 reference point on the bar's line.
// Lc receives |X2 - X1|.
int ejes_locales_barra(std::span<const double, 3> X1, std::span<const double, 3> X2,
                       std::span<const double, 3> Q, std::array<double, 9>& R, double& Lc);

// STRI = K·T (12 x 12, column-major) and RIG = Tᵀ·K·T and RIL = K (packed, 78).
void TRBNRE(const std::array<double, 144>& K, std::span<const double, 9> R_colmajor,
            std::span<double, 78> RIL, std::span<double, 78> RIG, std::span<double, 144> STRI);

// Equation numbers of row j of IEgg into the slot's ML (12 values).
// false when an end node names no node.
bool ECBNRE(const DatosElementos& d, const GrupoElementos& grp, int j, std::span<std::int32_t> ML);

// Local axes of bar e (row j) into ST (3 x 3, column-major), Lc out; the
// geometry errors are written to the errors file.  0 or 1.
int EJBNRE(const DatosElementos& d, const GrupoElementos& grp, std::span<const double> CA, int e, int j,
           std::span<double> ST, double& Lc);

// Local stiffness with the releases, then STRI and RIG, for bar e in slot c.
// 0, or 1 on a data error or a rigid-body release (reported).
int RLBNRE(const DatosElementos& d, const GrupoElementos& grp, std::span<const std::int32_t> LN, int e,
           int j, BloqueElementos& b, int c, double Lc, double P);

// The group routine: 0, or 1 when the group failed.
int MRBNRE(const DatosElementos& d, const GrupoElementos& grp);

}  // namespace analysis
