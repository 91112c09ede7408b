// The node information service InfNudos, and the node tables it answers.
//
// Answers one question about one node per call, by a 4-character order
// compared exactly: its coordinates, the internal index of its number, its
// equation numbers and restrained degrees of freedom, its node type and its
// stiffness indicator.
//
// A node is named by its number, the number the data file gives it and the
// element records, restraints and loads refer to (the element service's
// "NUDS", a drawing point's number).  That number is the node's row in the
// program's model ("Vort"+"ane "), whose COOR and NECU the conversion writes
// one row per node number 1..largest number, and they are what the service
// reads; a number must lie in 1..largest number and belong to a node.  The
// analysis data set's internal index of a node (its row in the engine's
// arrays, moved by the band-width renumbering) comes only from "NUDI".
// NUDI is looked up under "Ulvo"+"90  ", COOR and NECU under "Vort"+"ane ",
// on every call; their highest position is registered with the pool's
// position registry ("NUDS"), and a registration the registry refuses never
// fails a call.
//
// Orders:
//   "NUDI"  IRES(1) = the internal index of node number NUDO (NUDO in
//           1..largest number; 0 for a number no node has)
//   "COOR"  DRES(1..3) the coordinates; with CRES "VECT" on entry, the
//           whole program COOR: DRES(n + (c-1) M) for every number n = 1..M,
//           M the largest number (rows of numbers no node has are 0)
//   "CX  " "CY  " "CZ  "  DRES(1) one coordinate
//   "GDLN"  IRES(1..6) equation numbers (positive free, else restrained)
//   "REST"  IRES(1..6) 1 for a restrained degree of freedom, else 0; with
//           CRES "VECT" on entry, IRES(n + (k-1) M) for every number n = 1..M,
//           M a sixth of the size of IRES, -1 for a number no node has
//   "RESC"  CRES(1..12) the names ("DX".."GZ") of the restrained degrees of
//           freedom one after the other, blank-padded
//   "TIPN"  IRES(1) the node type (TipoNudo), 1 while there is no table;
//           with CRES "VECT" on entry, IRES(n) for every number n up to the
//           size of IRES, -1 for a number no node has
//   "RIGN"  IRES(1) the stiffness indicator (RigNudo)
//   "A_IM" "C_IM"  look the arrays up and register, answering nothing
// Result 0 answered, 1 failed: a number that names no node, an unknown
// order ("NU  " and "NDIM" included), the program's COOR missing (the model
// was not converted), NECU or RigNudo missing for the orders that read them
// (the program's NECU comes with the equation numbering), a result larger
// than the caller's array, a pool failure.  The caller's owner prefix is in
// force again on every return.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace model {

// The two node tables of the node service's module, one entry per node by
// internal index (entry j for the node of index j, j from 1 at [j - 1]).
//   TipoNudo: 0 no element ends at the node, 1 only pinned bars, 2 only
//     rigid-jointed bars, 12 both, 3 a plane-stress model, 4 a plane-strain
//     model (eDefTipoNudo, node_types.hpp);
//   RigNudo: 3 for a node restrained in all six degrees of freedom;
//     otherwise 3 when it carries a point load in a simple load state, plus
//     1 for every element that ends at it with E x A > 0 (DefRigNudo).
struct TablasNudos {
  std::optional<std::vector<std::int32_t>> TipoNudo;
  std::optional<std::vector<std::int32_t>> RigNudo;
};
inline TablasNudos TABLAS_NUDOS;

// Frees both tables: a model read anew or updated has neither.
void LiberaTablasNudos();

// The six degree-of-freedom names, in the order of the degrees of freedom.
inline constexpr std::string_view NOMGDL[6] = {"DX", "DY", "DZ", "GX", "GY", "GZ"};

// The arrays einf_nudos answers from: the analysis NUDI and the program's
// COOR and NECU, whose rows are node numbers.  NECU is empty before the
// equation numbering.
struct DatosNudos {
  std::span<const std::int32_t> NUDI;  // (largest node number): internal index of each number
  std::span<const double> COOR;        // (filas, coordinates), first index fastest
  int filas = 0, coords = 3;           // filas: rows of the program's COOR
  std::span<const std::int32_t> NECU;  // (filas, degrees of freedom)
  int gdl = 6;
  bool hay_NECU = false;
};

// Asks one order about node number NUDO; see above.  IRES and
// DRES are the caller's arrays; CRES is the caller's text, grown as the
// answer needs.  0 answered, 1 failed.
int InfNudos(int NUDO, std::string_view order, std::span<std::int32_t> IRES, std::span<double> DRES,
             std::string& CRES);

// The executor: answers the order (its first 4 characters) from the arrays
// and the node tables.  0, or 1 after its notices.
int einf_nudos(int NUDO, std::string_view order4, std::span<std::int32_t> IRES, std::span<double> DRES,
               std::string& CRES, const DatosNudos& d);

}  // namespace model
