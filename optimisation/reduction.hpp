// The constraint reduction: the constraints a mathematical-programming
// method sees.  Before a method starts, MREDRE chooses from the values REST
// of the starting design the equality constraints, a guaranteed minimum of
// the most critical constraints of every design property (RESTMIN), and the
// constraints whose value does not exceed a threshold, the threshold moved
// until their number lies between the least and the greatest number asked
// for (NMINRO, NMAXRO of the reduction options PRPD).  The result is the
// list INDR of m constraints (ICON(1) = m, ICON(2) = nri), their values
// RESTA, the threshold VMAXRC, column 4 of I_REST (each constraint's place
// in INDR, 0 when left out) and the derivative arrays DRES and IDRES of m x
// nvd places.
//
// A value below 0 is violated, small values are critical, and 999.0 is a
// constraint that got no value.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace optimisation {

// Runs the reduction on the arrays of the problem.  A failing pool
// operation ends in the fatal-error report "MREDRE".
void MREDRE();

// What REDRES works on: nrest constraints of which the first nri are
// equalities; I_REST has ld_irest rows (at least nrest; column 4 is
// written), INDR and RESTA
// room for nrest; INDREP and INDRCO nrest flags of work.
struct Reduccion {
  int nrest = 0, nri = 0;
  std::span<const double> REST;
  std::span<std::int32_t> I_REST;
  int ld_irest = 0;
  std::span<std::int32_t> INDR;
  std::span<double> RESTA;
  double VMAXRO = 1.0;
  int NMINRO = 1, NMAXRO = 1, NMINRP = 1;
  bool REDRI = false;    // equal constraints are reduced
  double MAXDRI = 1.0e-8;
  bool IMPRED = false;   // the reduction listing on the evolution file
  std::span<std::int32_t> INDREP, INDRCO;
  std::string_view IDPU;
  int results_unit = -1, evolution_unit = -1, errors_unit = -1;
};

// The choice: m retained constraints in INDR (the equalities first, then
// the others in increasing number) and the threshold used.  0; or 1 after
// the records and the fatal-error report "REDRES" when 11 adjustments of
// the threshold do not bring the count within the limits.
int REDRES(const Reduccion& r, int& m, double& threshold);

// The per-property minimum of a general model ("TOEF"): for every design
// property the c = max(NMAXRO / NPD, NMINRP) most critical of its stress,
// buckling, slenderness and local-buckling constraints (the earlier of
// equal values first, none of 10.0 or more), flagged in INDRCO; count is
// how many.  Constraints flagged equal (INDREP) take no part.  Another
// problem has no such minimum.
void RESTMIN(std::string_view IDPU, std::span<const double> REST, int nrest, std::span<std::int32_t> INDRCO,
             int NMINRP, int NMAXRO, int& count, std::span<const std::int32_t> INDREP);

}  // namespace optimisation
