// The welded plate girder "VA10": a simply supported I girder of unequal
// flanges, with transverse stiffeners at a regular spacing and an optional
// longitudinal stiffener in the upper part of the web, under a uniform load
// and two point loads; cm and kp ("kg" in the listings).
//
// DATOS_VA10 reads nine labelled lines after "*PARAMETROS DE DISEÑO" (all
// 21 characters compared):
//   1 span L, distance to the first point load, distance between the point
//     loads, distance between braced points lb     2 q, P
//   3 load factors of q and P    4 E, Poisson's ratio, fy, specific weight
//   5 largest deflection / span  6 length of the longitudinal stiffener Ll
//   7 cost coefficients: web, flanges, transverse and longitudinal stiffeners
//   8, 9 the design-variable numbers of h, e, bs, bi / e1s, e1i, srt, hl, Ll
// Every quantity but Ll must have a design variable; Ll without one keeps
// the length of line 6.  The number of design variables is the largest
// number named, the number of constraints 2 x 15 + 5 = 35.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace problems {

inline constexpr int kRecuadrosVA10 = 15;                        // web panels checked
inline constexpr int kRestriccionesVA10 = 2 * kRecuadrosVA10 + 5;

// Quantities of the girder that the design variables give, in the order
// of their numbers on lines 8 and 9.
enum MagnitudVA10 { kH, kE, kBs, kBi, kE1s, kE1i, kSrt, kHl, kLl, kMagnitudesVA10 };

struct ParametrosVA10 {
  // Read.
  double L = 0, a1 = 0, d = 0, lb = 0;  // span, to the first point load, between them, braced points
  double q = 0, P = 0;                  // uniform load (kp/cm), point load (kp)
  double gG = 0, gQ = 0;                // load factors of q and P
  double E = 0, nu = 0, fy = 0, gs = 0; // modulus, Poisson's ratio, design strength, specific weight
  double flecha = 0;                    // largest deflection / span
  double LlDatos = 0;                   // length of the longitudinal stiffener read
  double cAlma = 0, cAlas = 0, cRt = 0, cRl = 0;  // cost coefficients
  std::array<int, kMagnitudesVA10> numeros{};      // design-variable numbers
  int recuadros = kRecuadrosVA10;

  // Derived from the design variables.
  double h = 0, e = 0, bs = 0, bi = 0, e1s = 0, e1i = 0, srt = 0, hl = 0, Ll = 0;
  double n = 0;                     // transverse stiffeners, L/srt + 1 (not rounded)
  double bt = 0, tt = 0, At = 0;    // transverse stiffener: width, thickness, area of a pair
  double bl = 0, tl = 0, Al = 0;    // longitudinal stiffener: width, thickness, area
  // The section (bottom flange at the bottom).
  double Ax = 0, ycg = 0, yi = 0, ys = 0;
  double Iz = 0, Wzs = 0, Wzi = 0, Iy = 0, Ia = 0, It = 0;
  double T = 0;                     // lateral-buckling term
  double Qz = 0, Qze1s = 0, Qze1i = 0;
  // The objective and the weight of the girder.
  double coste = 0, peso = 0;
};
inline ParametrosVA10 PARAMETROS_VA10;

// Reads the girder's parameters, echoes them and sets the problem's
// dimensions.  The block missing: the notice "No hay instrucción
// *PARAMETROS DE DISEÑO" and the fatal report "Datos_VA10"; a line short of
// a value or a quantity without its design variable: the fatal report
// "Datos_VA10"; the block service or the pool failing: "DATOS_VA10".
void DATOS_VA10();

// The design variables of the girder's quantities, once read: every
// dimension positive at its start and bounds, the stiffener's height hl
// not negative (0 removes the stiffener).
void VariablesVA10();

// The girder of a design: its dimensions and stiffeners from VDIS, then
// its section.  false (with the fatal report under `caller`) when a
// variable number lies beyond VDIS.
bool DerivaVA10(std::span<const double> VDIS, std::string_view caller);
// The section properties of the current dimensions.
void SeccionVA10();
// The cost (the objective) and the weight of the current girder.
void CosteVA10();

}  // namespace problems
