// Profile geometry from design variables: DATPER and the record GEOMSEC.
//
// In a design problem a design property of kind "VL_M" is a thin-walled
// steel profile whose dimensions are functions of the design variables.
// DATPER turns design property s into the mid-line geometry of its profile:
// six points, five straight wall segments with their thicknesses, the
// calculation axes and the stress points of the member checks, all in the
// record GEOMSEC, which the section calculator and the member checks read
// right after the call.  (The member checks call the record SECCPERFIL.)
//
// Profile types (TIPP(s), first four characters, compared exactly):
//   "DTDS" doubly symmetric I: h, b, tf, tw
//   "DTSS" mono-symmetric I: h, top width, bottom width, top tf, bottom tf, tw
//   "DTAT" asymmetric I: bottom flange left and right of the web, top flange
//          left and right, distance between flange mid-lines, 5 thicknesses
//   "ZETA" lipped Z: bottom flange, bottom lip, distance between flange
//          mid-lines, top flange, top lip, 5 thicknesses
// Dimension j is the sum of two terms, D_j = T_(2j-1) + T_(2j), and term k
// of design property s is T_k = FACP(s,k) * VDIS(INVP(s,k,1)) ** EXVP(s,k,1)
// (the design model's links, found under the caller's prefix).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/thin_walled.hpp"

namespace model {

inline constexpr int kPuntosPerfil = 6;       // points of a profile
inline constexpr int kSegmentosPerfil = 5;    // wall segments of a profile
inline constexpr int kPuntosTensionMax = 10;  // room for stress points

// The geometry of the profile last described by DATPER.
struct GeomSec {
  std::array<std::array<std::int32_t, 2>, kSegmentosPerfil> incidencias{};  // points of each segment
  std::array<std::array<double, 2>, kPuntosPerfil> puntos{};                // (y, z), reference axes
  std::array<double, kSegmentosPerfil> espesores{};
  // In: origin y, origin z and angle of the calculation axes; out: centroid
  // YGO, ZGO and principal angle BETA, written by the section calculator.
  std::array<double, 6> ejes{};
  std::array<std::array<double, 2>, kPuntosTensionMax> puntos_tension{};  // (y, z), reference axes
  int npuntos_tension = 0;          // stress points the type defines (6, 6, 8 or 10); the rest keep earlier values
  std::string ejes_puntos = "SEJREF  ";  // axes of the points and stress points (8 characters)

  // The record as a section for the thin-walled routines.
  SeccionPared seccion() const;
};
inline GeomSec GEOMSEC;

// The design model's term arrays (INVP, FACP, EXVP, VDIS, TIPP), found once
// under the caller's prefix and read with their bounds checked.
class TerminosDiseno {
 public:
  // Finds the arrays; 0, or 1 when one is missing (the pool has reported it).
  int buscar();
  // The 4-character type of design property s; "" when s has none.
  std::string_view tipo(int s) const;
  // T_k of design property s; exact integer powers when `entera` and the
  // exponent is whole (else the library power).  0, or 1 after the
  // errors-file lines of a term or variable that does not exist.
  int termino(int s, int k, bool entera, double& T, std::string_view rutina) const;

 private:
  int filas_ = 0, terminos_ = 0;  // first two dimensions of INVP
  std::span<const std::int32_t> invp_;
  std::span<const float> facp_, exvp_;
  std::span<const double> vdis_;
  std::span<const char> tipp_;
};

// Fills GEOMSEC with the profile of design property s.  0, or 1 after the
// fatal-error report "DATPER" (unknown type, missing array, bad term).
int DATPER(int s);

// The type routines: the profile of design property s into g.  0, or 1 after
// the errors-file lines of a bad term (the caller makes the fatal report).
int DATPER_DTDS(int s, const TerminosDiseno& td, GeomSec& g);
int DATPER_DTSS(int s, const TerminosDiseno& td, GeomSec& g);
int DATPER_DTAT(int s, const TerminosDiseno& td, GeomSec& g);
int DATPER_ZETA(int s, const TerminosDiseno& td, GeomSec& g);

}  // namespace model
