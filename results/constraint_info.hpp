// The constraint information service inf_rests.
//
// Answers questions about the design constraints of the optimisation
// problem from the tables of the design model and the optimisation driver,
// all under the program's model prefix ("Vort"+"ane "):
//   I_REST  E (R, 4)    per constraint: 1 kind code, 2 entry index in the
//                       kind's table, 3 third integer ("KHC"), 4 index into ACTI
//   REST    D (R)       constraint values;  IRES E (R) evaluation flags
//   G       D (nG)      values of the retained constraints; INDR E (nG) their numbers
//   ACTI    L           active-constraint flags, indexed by I_REST(., 4)
//   I_RT    E (nt, >=3) stress entries: 1 element, 3 kind code
//   I_RE    E (ne, >=3) slenderness entries: 1 element, 3 kind code
//   I_RPL   E (nl, >=1) local-buckling entries: 1 element
//   LRED LREDE LREDPL   L scalars: the stress, slenderness, local-buckling
//                       entries are reduced; then IRED, IREDE, IREDPL E
//                       (entries, reductions) give the element of entry i
//                       in reduction k
//   ACC     D scalar    tolerance of the constraint state ("ESTA")
// Only I_REST, REST and IRES must exist; an absent entry table has no
// entries, an absent G counts one value, an absent ACC is 0.
//
// Kind codes and the words of "TIPR" / "TIPP" / "TIPE" (others refused):
//   1 TENS/PANO  4 DESP  5 PL_M  6 TN_H  7 TT_H  8 TO_H  9 ESTG  17 TEVM
//   21 PAND/PANE  22 PAND/PANW  23 PAND/ASCE  31 ESBE/-/NORM  32 ESBE/-/ASCE
// Stress kinds: 1, 6, 7, 8, 17, 21, 22, 23; slenderness kinds: 31, 32.
//
// Orders (index: constraint, entry, element or group by order; second: the
// reduction of "NERT", "NERE", "KERL"):
//   "NRD" ivalue = R;  "NRO" the retained constraints (nG, 1 without G)
//   "EVRD" IRES(index);  "ESTR" 1 when the constraint is active (ACTI, or
//          no ACTI), 0 when not or when it has no ACTI entry
//   "TIPR" "TIPP" "TIPE" word for I_REST(index, 1);  "T_TP" "T_RP" word for
//          I_RT(index, 3);  "T_RE" word for I_RE(index, 3)
//   "NERT" "NERE" "KERL" element of an entry (from IRED.. when reduced);
//          "NERT" below 1 is refused
//   "NRTE" "NREE" "KRLE" first entry of element index (0 when none)
//   "MRTE" "MREE" rvalue = least REST over the element's stress (slenderness)
//          entries, each entry's first constraint of that kind, 1E20 when
//          none; "MRTE" ivalue = the last constraint taken
//   "RTPG" the same over the stress entries whose element's property set
//          ("KPG", Inf_elems) is index; ivalue = the last "KPG" asked
//   "IRL" I_REST(index, 2);  "KHC" "IHC" I_REST(index, 3);  "IRA" I_REST(index, 4)
//   "IRD" position of index in INDR (0 when absent)
//   "RDRT" "RDRE" first constraint of entry index of a stress (slenderness) kind
//   "RESD" rvalue = REST(index);  "RESO" rvalue = G(index)
//   "ESTA" rvalue = REST(index); ivalue 0 above ACC, -1 below -ACC, else 1
//   "A_IM" "C_IM" memory orders
// "RDRT", "RDRE" and "IRL" answering 0 are refused.
//
// This service never changes STATUS: it returns 1 and the caller decides.
// An index below 1 (except for "NRD", "NRO", "NRTE") or past the table the
// order reads gives the "krest" notice (mode "ERROR"); other refusals are
// reported to the errors file; every refusal ends with " Fallo en peticion
// de informacion (INF_R)".  The caller's owner prefix is in force again on
// every return.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "results/result_services.hpp"

namespace results {

int inf_rests(int index, int second, std::string_view order, int& ivalue, double& rvalue, std::string& word);

// The tables INF_R answers from (absent ones empty).
struct TablasRestricciones {
  Vista<std::int32_t> I_REST, IRES, INDR, ACTI, I_RT, I_RE, I_RPL, IRED, IREDE, IREDPL;
  Vista<double> REST, G;
  bool LRED = false, LREDE = false, LREDPL = false;
  double ACC = 0.0;
};

// The tables of inf_rests brought up to date (rebuilt when the pool moved
// them), for a loop that asks INF_R many questions without a look-up each:
// they hold until the pool next moves arrays.  0, or 1 when a required
// table is missing (after the pool's notice).
int tablas_rests(const TablasRestricciones*& tables);

// The executor: 0 answered, 1 refused after its report.
int INF_R(int index, int second, std::string_view order4, int& ivalue, double& rvalue, std::string& word,
          const TablasRestricciones& t);

}  // namespace results
