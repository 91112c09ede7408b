// The stress and buckling checks of steel bars outside the NBE-MV rules:
// one constraint value g = 1 - sigma / sigma_adm of one bar in one load
// state (g >= 0 satisfied), for the check kinds "TENS", "PAND" and "PANO".
//
// The axial force: for pinned and rigid-jointed bars alike the first stored
// force "FX1 " is the force acting on the bar at its first end, -N for a
// bar in tension (N tension positive); every check here reads N = -FX1, so
// that tension is tension and compression compression whatever the type.
//
//   TENART  pinned bars, and every bar under the ASCE rules: the axial
//           stress N / A against SIGT (tension) or SIGC (compression),
//           with buckling ("PAND") by the critical stresses ("PANE"), the
//           buckling coefficients ("PANW") or the ASCE rules ("ASCE"), and
//           the erector load when it applies.  "PANO" (no buckling) is
//           checked as "TENS".
//   TENRIP  plane rigid-jointed bars: axial force and bending about z.
//   TENRIE  space rigid-jointed bars: axial force and bending about y and z,
//           combined as a vector for circular sections and added for I and
//           rectangular hollow sections.
// A bar of no area, or a bending moment over a section of no modulus, is
// refused (a zero moment over a zero modulus counts 0).
#pragma once

#include <string_view>

namespace optimisation {

// 0, or 1 after "En TENART" (mode "ATENCION_NoA") and STATUS 1: a failed
// query, an area not above 0 ("Area elemento: e cero", mode "SEGUIR"), a
// buckling method none of the three.  value is written only on success.
int TENART(int element, int state, std::string_view kind, std::string_view method, double& value, bool LASCE,
           bool erector);

// What TENART reads of a bar that does not change with the load state.
struct BarraTENART {
  double A = 0.0, SIGT = 0.0, SIGC = 0.0;
};
// The bar's data through the element service; false after "En TENART".
bool datos_TENART(int element, BarraTENART& bar);
// TENART on data already read and the bar's first stored force fx1 (the
// constraint evaluation reads both once, not once per constraint).
int TENART(int element, int state, std::string_view kind, std::string_view method, double& value, bool LASCE,
           bool erector, const BarraTENART& bar, double fx1);

// 0, or 1 after the records and the fatal-error report "TENRIP" / "TENRIE":
// a failed query, buckling by a method other than "PANW", an area or a
// modulus of 0, and (TENRIE) a section kind it has no rule for (STATUS 10
// first, then the report).
int TENRIP(int element, int state, std::string_view kind, std::string_view method, double& value);
int TENRIE(int element, int state, std::string_view kind, std::string_view method, double& value);

}  // namespace optimisation
