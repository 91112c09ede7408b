// Reinforced-concrete sections from design variables.
//
// A design property of kind "VARS" (TIPV) is a concrete member section whose
// dimensions and reinforcement are design variables.  Its section data
// DATSEC hold one term per field, DATSEC(k) = FACP(s,k) * VDIS(INVP(s,k,1))
// ** EXVP(s,k,1), for the fields of its kind (TIPP(s)):
//   "VHSR" rectangular beam   H, B, AS, AI, AT
//   "VHST" T beam             H, HF, B, BW, AS, AI, AT
//   "PHSR" rectangular column H, B, AL, AT
//   "PHSC" circular column    D, AL, AT
// MPROE_H writes the gross-section properties A, Ay, Az, It, Iy, Iz into
// columns 1 to 6 of row s of PROE (Ay = Az = 0; the torsion constant is that
// of a closed box of wall one sixth of the governing dimension).  The
// concrete checks read DATSEC through EDATSEC_H and the effective wall
// thicknesses of the torsion checks through ESPEF_R, ESPEF_C and ESPEF_T.
#pragma once

#include <span>
#include <string_view>

#include "model/profile_geometry.hpp"
#include "model/thin_walled.hpp"

namespace model {

inline constexpr int kDatosSeccion = 7;  // room of DATSEC

// Gross-section properties of a concrete section.
struct PropHormigon {
  double A = 0, Ay = 0, Az = 0, It = 0, Iy = 0, Iz = 0;
};

// For every design property s = 1..NPD of kind "VARS", MPPROP_H(s).  0, or
// 1 after the fatal-error report.
int MPROE_H();
// The same loop over given arrays (npd design properties, 4 characters each in TIPV).
int EPROE_H(int npd, std::span<const char> TIPV);
// Section data of s into DATSEC, then its properties into row s of PROE.
int MPPROP_H(int s);

// The section data of design property s (DATSEC holds at least 7 values).
// 0, or 1 after the fatal-error report "EDATSEC_H".
int EDATSEC_H(int s, std::span<double> DATSEC);
// The terms of kind `kind` for design property s; 0, or 1 after the
// errors-file lines and the fatal-error report "EDATSEC_H".
int datsec_h(int s, std::span<double> DATSEC, std::string_view kind, const TerminosDiseno& td);

// A, Ay, Az, It, Iy, Iz of a section of kind `kind` into row s of PROE
// (rows x at least 6).  0, or 1 after the fatal-error report "EPPROP_H".
int EPPROP_H(int s, std::string_view kind, std::span<const double> DATSEC, const Tabla<double>& PROE, int rows);

// The properties of each kind from its DATSEC.
void PROPH_VHSR(std::span<const double> DATSEC, PropHormigon& p);  // A = HB, Iy = HB^3/12, Iz = H^3B/12
void PROPH_VHST(std::span<const double> DATSEC, PropHormigon& p);  // T beam: web and flange
void PROPH_PHSR(std::span<const double> DATSEC, PropHormigon& p);  // as VHSR with Iy, Iz exchanged
void PROPH_PHSC(std::span<const double> DATSEC, PropHormigon& p);  // A = pi D^2/4, Iy = Iz = pi D^4/64

// Effective wall thicknesses of the torsion checks.
void ESPEF_R(double& t, double a, double b);  // t = min(a, b)/6
void ESPEF_C(double& t, double d);            // t = d/6
// t_f = min(HF, B)/6, t_w = min(BW, H - HF)/6
void ESPEF_T(double& t_f, double& t_w, double H, double HF, double B, double BW);

}  // namespace model
