// Load terms of the force laws: the contribution of one bar load to one
// force component at the law points.
//
// A force law is the linear law of the bar's end forces plus one term per
// load acting along the bar.  The shear, normal-force and torque terms are
// the running sum of the load from end I; the bending terms of point,
// uniform, triangular and trapezoidal loads are the moment of the load on a
// simply supported span (0 at both ends), so that the law keeps the end
// moments its linear part carries.
//
// A load record is the kind and the twelve values D1..D12 of the bar load
// (local axes of the bar):
//   1 point        D1..D6 Px Py Pz Mx My Mz, D7 a (distance from end I)
//   2 uniform      D1..D6 qx qy qz mx my mz per length, D7 a, D8 c
//   3 triangular   D1..D3 intensities at the end of the stretch (0 at its start), D7 a, D8 c
//   4 triangular   D1..D3 intensities at its start (0 at its end), D7 a, D8 c
//   5 trapezoidal  D1..D3 at the start, D4..D6 at the end, D7 a, D8 c
//   6 fixed-end    D1..D6 Fx Fy Fz Mx My Mz at end I, D7..D12 at end J
// a is the start of the loaded stretch from end I, c the distance from its
// end to end J: the stretch is [a, L - c].
//
// Every term fills W (one float per law point, law point i at
// x = (i-1)·L/(npts-1)) after setting it to 0; values are worked out in
// double and stored in single precision.  A component a term does not
// handle gives the notice " Leyes de función: " + name + " no implementadas
// para CP" (CU, CTRA, FEP) in mode "SEGUIR" and no term.  A bar of no
// length, fewer than two points or a stretch of no length add nothing.
// The truss bars' "DEDN" law takes no fixed-end-force term (the energy
// density is constant along a pinned bar).
#pragma once

#include <span>
#include <string_view>

namespace results {

// Kinds of bar load.
inline constexpr int kCargaPuntual = 1, kCargaUniforme = 2, kCargaTriangularCreciente = 3,
                     kCargaTriangularDecreciente = 4, kCargaTrapezoidal = 5, kCargaFEP = 6;

// ---- the terms of one load record -------------------------------------------------

// Point load (kind 1).  A law point at x >= a carries the load.
void termino_puntual(std::span<const double> D, std::string_view name, int npts, double L, std::span<float> W);
// Uniform load on a stretch (kind 2).
void termino_uniforme(std::span<const double> D, std::string_view name, int npts, double L, std::span<float> W);
// Triangular and trapezoidal loads (kinds 3, 4, 5).
void termino_trapezoidal(int kind, std::span<const double> D, std::string_view name, int npts, double L,
                         std::span<float> W);
// Fixed-end forces (kind 6): W_i = x_i·S/L with S by component.
void termino_FEP(std::span<const double> D, std::string_view name, int npts, double L, std::span<float> W);

// Whether termino_carga has a term for loads of the kind (1..6).
bool carga_con_termino(int kind);
// Whether termino_carga, for a load of a kind it has a term for, gives on
// the law component of that name the notice " Leyes de función: " name "
// no implementadas para " routine and a zero term (a name that is none of
// N, Vy, Vz, T, My, Mz; the energy density takes no fixed-end term, and no
// notice for it).
bool termino_con_aviso(int kind, std::string_view name);

// The term of a load of any kind.  false for a kind outside 1..6 (W is 0).
bool termino_carga(int kind, std::span<const double> D, std::string_view name, int npts, double L,
                   std::span<float> W);

// ---- the load terms of a load of the model -----------------------------------------

// The term of load j (1..NCAE) of element e in simple state s, read with the
// load service ("TDCAE").  When the load cannot be read: STATUS := 1, the
// routine's error notice (mode "SEGUIR") and no term.
void LeyCargaPuntual(int e, int s, int j, std::string_view name, int npts, double L, std::span<float> W);
void LeyCargaUniforme(int e, int s, int j, std::string_view name, int npts, double L, std::span<float> W);
void LeyCargaTrapezoidal(int e, int s, int j, std::string_view name, int npts, double L, std::span<float> W);
void LeyCargaFEP(int e, int s, int j, std::string_view name, int npts, double L, std::span<float> W);

}  // namespace results
