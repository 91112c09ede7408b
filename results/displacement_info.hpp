// The displacement information service inf_desp.
//
// Answers the nodal displacements of one load state of the last analysis:
// one component of one node, or all of them.  Load states are numbered
// 1 .. N, N = simple cases + combinations + envelopes, in that order; state
// s reads DEs (NOMBRE "DE" + two digits), one value per equation.  Arrays of
// the analysis data set ("Ulvo"+"90  "):
//   DE01 .. DEnn  D (max(1, NEQ))   displacements of each load state
//   NECU          E (NU, 6)         equation of each degree of freedom of each
//                                   internal node (below 1: no equation)
//   NUDI          E (NUMNUD)        internal index of each node number
// The DE arrays are needed only when the model has equations; without
// equations every component is 0.
//
// Orders (exact, 4 characters):
//   "DX" "DY" "DZ" "GX" "GY" "GZ"  results(1) = that component of the node
//   "DESN"  results(1 .. GDLNUDO) = DX DY DZ GX GY GZ (nothing beyond)
//   "A_IM" rebuild the cache now; "C_IM" release its registration
// A degree of freedom with no equation answers 0.  Values are in the units
// of the analysis; nothing is converted.  flag is set to 0 on every answered
// data order; text is not used.
//
// Failures (STATUS 1, result 1, after the failure text "En información de
// desplazamientos. Orden: " + order in mode "SEGUIR"): NECU, NUDI or a
// state's array missing; a state outside 1 .. N; a node number below 1,
// above the highest node number or that names no node; an unknown order; a
// results array too short; a pool failure.  The caller's owner prefix is in
// force again on every return.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace results {

int inf_desp(int node, int state, std::string_view order, int& flag, std::span<double> results,
             std::string_view text = "    ");

// The executor on plain arrays: DE of the asked state (neq values; empty
// when neq is 0), NECU (nu x ngdl, node index fastest), NUDI (numnud).
// 0 answered, 1 refused after its notice (mode "ATENCION_NoA", STATUS 1).
int eInfDesp(int node, std::string_view order4, int& flag, std::span<double> results, std::span<const double> DE,
             int neq, std::span<const std::int32_t> NECU, int nu, int ngdl, std::span<const std::int32_t> NUDI,
             int numnud);

}  // namespace results
