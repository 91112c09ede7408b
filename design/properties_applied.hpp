// The design properties applied to the element properties: every design
// property k gives one design value P(k) from its link (links.hpp) and
// writes row INPD(k) of PROE (np rows x 22 columns: A, Ay, Az, It, Iy, Iz,
// Iyz, Wx, Wy, Wz, Im, In, b, h, De, et, h1, e1, e, e2, ez, Beta) by the kind
// of its value TIPV(k):
//   "AREA", "INER", "ESP"  through the profile fits of its series TIPP(k)
//        (continuous), a real profile of its series (discrete: PROPD(k) 2
//        while DISCP), or between the two profiles around it (interpolated:
//        PROPD(k) 3, or every property for the execution kinds VINT, VDISCI
//        and OPTIMI);
//   "VARS"  the concrete-section model (MPROE_H), "VL_M" the profile data
//        (MPROEV), each run once per application.
// A discrete or interpolated property stores the chosen profile in IDPERF(k)
// and its first 8 characters as the second label of its property set in
// the analysis data set's EPRE.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "design/links.hpp"

namespace design {

// The element properties, np rows x 22 columns, column after column.
struct TablaPROE {
  std::span<double> v;
  int np = 0;
  double& at(int row, int column) const { return v[static_cast<std::size_t>((column - 1) * np + (row - 1))]; }
};

inline constexpr int kColumnasPROE = 22;

// Applies every design property.  A missing array or a failed model query:
// STATUS 1 and "En MAPROE" (mode "ATENCION_NoA"); an unknown TIPV: "Tipo
// variable independiente *kind* no válida" (mode "SEGUIR") as well, and the
// remaining design properties are not applied.
void MAPROE();

// Continuous: row ip from P(k) through the fits of TIPP(k) for TIPV(k)
// (both "ESP": only column 1, the thickness); a Beta of exactly +-90.0
// swaps the y and z pairs.  Stops at the first fault of the fits (STATUS 1).
void EAPROC(int ip, int k, std::span<const double> VDIS, const Enlaces& link, const TablaPROE& PROE,
            std::string_view TIPP, std::string_view TIPV, std::string_view SISUNI);

// Discrete: the next profile upward from P(k) by its area in series gama
// under condition cond; row ip takes its A, Iy, Iz, Wy, Wz, Im and In, and
// the design moves onto it: VDIS(INVP(k, 1, 1)) = ((A - SUMP(k)) /
// FACP(k, 1)) ^ (1 / EXVP(k, 1, 1)), or SUMP(k) = A for a link without a
// variable.  A link of more than one term or variable, a link that cannot
// be solved for its variable (factor or exponent 0, a root of a negative
// number, a result that is no number) and a failed profile search end in
// the fatal-error report "EAPROD".  The chosen profile goes to label (12
// characters).  0 or 1.
int EAPROD(int ip, int k, std::span<double> VDIS, const Enlaces& link, const TablaPROE& PROE,
           std::string_view SISUNI, std::string_view gama, std::string_view cond, std::string& label, int iferr);

// Interpolated: A = P(k); Iy, Iz, Wy, Wz, Im and In linear in the area
// between the profiles just below and just above it; the report of the
// property on the results file (its title and header with k = 1).  The
// link's limits and failures as EAPROD, named "EAPROI".  label receives the
// profile above.  0 or 1.
int EAPROI(int ip, int k, std::span<const double> VDIS, const Enlaces& link, const TablaPROE& PROE,
           std::string_view SISUNI, std::string_view gama, std::string_view cond, std::string& label,
           std::string_view TIPP, std::string_view TIPV, int iferr, int ifsal);

}  // namespace design
