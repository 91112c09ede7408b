// The stresses of a steel profile at its stress points, and the member
// stress constraint built on them.
//
// MPTENS evaluates, for the forces on a section of a profile described by
// DATPER, the normal stress, the shear stress of the shear forces, the
// shear stress of torsion and the equivalent stress: at every stress point
// of the description (mode "SECC", each component the signed value of
// largest magnitude over the points, the earlier point on equal
// magnitudes) or at one point of the caller's (mode "PUNT", 0 when it lies
// on no plate).  The point geometry is steel_section_points.hpp.
//
// For one call MPTENS keeps in the pool, under the caller's owner prefix,
// the order vector ORDTEN ("A", 5 words, "****" the empty ones; an existing
// one is used with its length, entry 1 becomes "TODO") and the work arrays
// VECTEN, POSPUN, PUNT, LONGE, DIST, VLOC, AREAI, COORY, COORZ, GRAFA,
// GRAFB, ESTNUD, SYELE, SZELE; all of them, ORDTEN included, are deleted
// before it returns.  It reads PROPEP, PROPEG and PROAUX there too.
//
// The orders of ORDTEN (OPTENS): "NORM" normal stress, "CORT" shear of the
// shear forces, "TORS" shear of torsion, "EQUI" equivalent stress, "TODO"
// the four, "IMPR" the listing of every point to the results file, "BORR"
// every entry back to "****" once read.  A component not asked is 0.
#pragma once

#include <span>
#include <string_view>

#include "checks/steel_section_points.hpp"
#include "model/profile_geometry.hpp"

namespace checks {

// The stresses sigma, tau_V, tau_T, sigma_eq (result, nres = 4) of profile
// row kp under the forces F (N, Vy, Vz, T, My, Mz, in SEJESF axes: "SEJPRI"
// or "SEJCDG"); n6 is not read.  (yP, zP) and SEJPUN give the point of mode
// "PUNT".  0; or 1 after the fatal-error report (of "MPTENS", or of the
// routine that detected the fault: a pool failure, an unknown mode "EPTENS"
// with its four lines, an order "OPTENS", an axis name, a section whose
// parts do not hold together).
int MPTENS(int kp, int n6, std::span<const double, 6> F, std::string_view SEJESF, std::span<double> result, int nres,
           std::string_view mode, double yP, double zP, std::string_view SEJPUN);

// Reads the nord orders of ORDTEN (4 characters each) into the switches.
// 0; or 1 after the lines of an unknown order or of no order at all on unit
// and the fatal report "OPTENS".
int OPTENS(int nord, std::span<char> ORDTEN, Componentes& c, int unit);

// The driver of MPTENS on the profile description g of profile row kp, the
// property tables and the work arrays (w, POSPUN): the stresses of the
// points of mode "SECC" or of the caller's point of mode "PUNT" into
// result.  0; or 1 after the fatal-error report.
int EPTENS(const model::GeomSec& g, int kp, std::span<const double, 6> F, std::string_view SEJESF,
           const model::Tabla<const double>& PROPEP, const model::Tabla<const double>& PROPEG,
           const model::Tabla<const double>& PROAUX, std::span<char> ORDTEN, int nord, TrabajoPunto& w,
           std::span<double> POSPUN, std::span<double> result, std::string_view mode, double yP, double zP,
           std::string_view SEJPUN);

// The member stress constraint of element `element` in load state `state`:
// at each end the normal stress of largest magnitude over the stress points
// (MPTENS "SECC", principal axes) against SIGT when it is tensile and SIGC
// when compressive, g = 1 - |sigma / S|; value = the smaller of the two
// ends.  The section forces of end 1 are the negatives of its force
// components "ESF1", those of end 2 the components "ESF2".  kind is not
// read.  A failure ends in the fatal-error report "MRESTT_V".
void MRESTT_V(int element, int state, std::string_view kind, double& value);

}  // namespace checks
