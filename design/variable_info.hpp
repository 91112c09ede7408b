// The design-variable information service INF_VARS and its executor INF_V.
//
// Answers one question about a design variable (id 1..NVD) or the set of
// them by a 4-character order, in the caller's owner prefix:
//   "NVD " i NVD                     "TIPV" c "VPRO" / "VGEO" / "VMAT" (link kind)
//   "IVL " i order among its kind    "ESTV" i state (1 active, 0 inactive, -1 fixed)
//   "IVA ", "IVO " i its optimisation variable (0 none)
//   "IVD " i the place j with INDV(j) = id (0 none)
//   "NVPA" i the active variables linked to design properties
//   "VDIS", "DMIN", "DMAX" d its value and bounds
//   "VARO" d VOPT of its optimisation variable (0.0 when it has none)
//   "VDPD" i the first variable of the first term of design property id
//          (0 for a problem without design properties)
// and the memory orders "A_IM" (index rebuilt and registered now) and
// "C_IM" (registered when nothing was; released when it was and the pool
// has not moved since; rebuilt and registered when it has).
//
// The service keeps the positions of the design arrays between calls and
// learns from the pool's position registry (name "VARS") when a compaction
// moved them: it then writes " * ATENCION * Movimiento de memoria en
// inf_vars" to the errors file once and answers from the new positions.
// An order outside the table, a variable outside 1..NVD ("TIPV" also one
// without a link) or a design array that cannot be found ends in the
// fatal-error report "INF_VARS".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace design {

// 0 answered; 1 after the fatal-error report.
int INF_VARS(int id, std::string_view order, int& ires, double& dres, std::string& cres);

// The index INF_VARS keeps: positions turned into pointers, and sizes.
struct IndiceVariables {
  int nvd = 0, nopt = 0;
  const std::int32_t* I_VDIS = nullptr;  // nvd x 4
  const double* VDIS = nullptr;
  const double* DMIN = nullptr;
  const double* DMAX = nullptr;
  const double* VOPT = nullptr;          // nopt
  const std::int32_t* INDV = nullptr;    // nopt
  const std::int32_t* INVP = nullptr;    // npd x terms x vars; nullptr when there is none
  int npd = 0;
};

// The executor: 0 answered, 1 refused (its records, the notice "En INF_V",
// STATUS 1).
int INF_V(int id, std::string_view order4, int& ires, double& dres, std::string& cres, const IndiceVariables& x);

}  // namespace design
