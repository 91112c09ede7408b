// The nodal force and reaction information service inf_funu, and the
// critical load factor inf_fccrit.
//
// inf_funu answers the forces at one node in one load state: the nodal
// force of every degree of freedom, the reactions of the restrained ones
// with a flag each, or one component.  Arrays of the analysis data set
// ("Ulvo"+"90  "):
//   FU01 .. FUnn  D (NEQ + NR)  nodal forces of each load state: entry e for
//                               free equation e, entry NEQ + r for restrained
//                               degree of freedom r (NECU entry -r)
//   NECU          E (NU, 6)     equation numbers of the internal nodes
//   NUDI          E (NUMNUD)    internal index of each node number
// With F(e) = FU(e) for e >= 1 and FU(NEQ - e) for e <= -1; a degree of
// freedom whose NECU entry is 0 has none and answers 0.
//
// Orders (exact, 4 characters):
//   "FUNU"  results(k) = F(e_k), k = 1 .. GDLNUDO (the reaction where restrained)
//   "REAC"  flags(k) = 1 and results(k) = the reaction where degree of
//           freedom k is restrained; flags(k) = 0 and results(k) = 0 elsewhere
//   "FX" "FY" "FZ" "MX" "MY" "MZ"  results(1) = F(e_k), k = 1 .. 6
//   "A_IM" "C_IM"  memory orders
// Forces and moments are in the units of the analysis.  text is not used.
//
// Failures (STATUS 1, result 1, the failure text "En información de fuerzas
// en nudos. Orden: " + order in mode "ATENCION_NoA"): NECU, NUDI or a
// state's array missing or too short; a state outside 1 .. N; a node number
// below 1, above the highest node number or that names no node; an unknown
// order; a results or flags array too short; a pool failure.  The caller's
// owner prefix is in force again on every return.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace results {

int inf_funu(int node, int state, std::string_view order, std::span<std::int32_t> flags, std::span<double> results,
             std::string_view text = "    ");

// The executor on plain arrays: FU of the asked state (neq + nr values),
// NECU (nu x ngdl, node index fastest), NUDI (numnud).  0 answered, 1
// refused after its notice (mode "ATENCION_NoA", STATUS 1).
int eInfFunu(int node, std::string_view order4, std::span<std::int32_t> flags, std::span<double> results,
             std::span<const double> FU, int neq, std::span<const std::int32_t> NECU, int nu, int ngdl,
             std::span<const std::int32_t> NUDI, int numnud);

// factor := the critical load factor of the last nonlinear analysis
// (analysis::ESTADO_ANALISIS.FactorCritico).  A state other than 1 gives
// the notice "Estado carga > 1. Sólo un fccrit" (mode "ATENCION_NoA") once
// for each factor a computation leaves, since there is only the one.
void inf_fccrit(int state, double& factor);

}  // namespace results
