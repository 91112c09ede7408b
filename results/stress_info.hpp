// The stress information service inf_Tens.
//
// Answers the stresses at the two ends of a bar in a load state, from the
// program's model copy of the element end stresses (results/conversion.hpp),
// and a nodal stress quantity at the four nodes of a plane element (or of
// every element at once), from the nodal stresses of the analysis data set:
//   TEN   "####"+"####"  D (NE, 2C, N)  components 1 .. C end i, C+1 .. 2C end j
//   TNnn  "Ulvo"+"90  "  D (10, NU)     nodal stresses of state nn, by node index
//   NUDI  "Ulvo"+"90  "  E (NUMNUD)     node index of each node number
// With C = 6 (as the conversion writes TEN from the stress laws) the
// components of an end are SxE, Pa1E, Pa2E, TxyE, TxzE, TEVM: the normal
// stress, the normal stress with the buckling coefficient of plane 1 and of
// plane 2, the two shear stresses, the equivalent stress.  A TEN of 4
// components an end holds SX, PXZ (plane 2), PXY (plane 1), TVM.  TN
// arrays exist only in models with plane-element groups and only for the
// states that have nodal stresses.
//
// Orders (T(k) = TEN(element, k, state)):
//   "TENE" "TenE"  results(1 .. 2C), both ends;  "TEN1" "TenI" end i;
//   "TEN2" "TenJ"  end j (C values each)
//   "SX1" "SxI"  "PXZ1" "PxzI"  "PXY1" "PxyI"  "TVM1" "TVMI"  one value, end i
//   "SX2" "SxJ"  "PXZ2" "PxzJ"  "PXY2" "PxyJ"  "TVM2" "TVMJ"  one value, end j
//   "SXE" "SxE"  "Pa1E"  "Pa2E"  "TEVM"  "TxyE"  "TxzE"   (end i, end j)
//                 ("TxyE", "TxzE" are zeros with a 4-component TEN)
//   "SIG1" "SIG2" "TVMN" "EDN"  sigma 1, sigma 2, von Mises, strain energy
//                 (TN components 4, 5, 9, 10) at the element's first four
//                 nodes; with text "VECT" at those of every element,
//                 results(e + (j-1) NE), elements other than plane ones 0
//   "A_IM" "C_IM"  memory orders
// flag is not used.  Stresses are in the units of the analysis.
//
// Failures (STATUS 1, result 1, notice "En inf_Tens" in mode
// "ATENCION_NoA"): TEN missing; an element or state outside TEN's
// dimensions; an element of unknown type; a plane-element order in a model
// or state without nodal stresses, or for an element that is not a plane
// element; a node that cannot be found; an unknown order; a results array
// too short; a pool failure.  The caller's owner prefix is in force again
// on every return.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "results/result_services.hpp"

namespace results {

int inf_Tens(int element, int state, std::string_view order, int& flag, std::span<double> results,
             std::string_view text = "XXXX");

// What the executor reads for one state.
struct DatosTension {
  std::span<const double> TEN;  // TEN(., ., state): ne x nc values
  int ne = 0, nc = 0;
  std::span<const double> TN;   // TN of the state (tn_nf x nodes), empty when it has none
  int tn_nf = 0;
  std::span<const std::int32_t> NUDI;
  const TiposElementos* tipos = nullptr;
};

// The executor: 0 answered, 1 refused after its notices ("En eInf_Tens",
// STATUS 1).
int eInf_Tens(int element, std::string_view order4, std::span<double> results, std::string_view text,
              const DatosTension& d);

}  // namespace results
