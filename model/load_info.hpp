// The load-state information service InfCargas.
//
// Answers one question about the load states of the analysis data set per
// call.  Load states are numbered in one sequence: 1..NECS the simple
// states, NECS+1..NECS+NECC the combinations, then NECE envelopes (the
// counts NumEstadosSimples, NumEstadosCombinados, NumEnvolventes).  The
// service reads, under "Ulvo"+"90  " (the shared arrays are seen there too):
//   TIHC (titles, rows x 20 words), VGRA (NECS x 3 gravity vectors),
//   NCkk/FNkk (point loads), NBkk/FBkk (bar loads), NTkk/FTkk (thermal loads)
//   of state kk, ESCO (NECC x NECS combination coefficients), CRIT (NECE x 12
//   criteria words) and LEkk (members of envelope kk).
// It looks them up on every call and registers their highest position with
// the pool's position registry ("CARG"); a registration the registry
// refuses never fails a call.  The caller's owner prefix is in force again
// on every return.
//
// Orders (case counts; compared over the characters given, the order's
// trailing blanks dropped, at most 20 characters):
//   "NECS" "NECC" "NECE" (whole order)  IRES(1) = the count
//   "NHC"   IRES(1) = NECS + NECC + NECE
//   "TIHC"  CRES = the 80-character title of state ICAR (any state)
//   "VGRA"  DRES(1..3) = gravity vector of simple state ICAR
//   "NTCAN" IRES(1) = loaded nodes of state ICAR
//   "DCAN"  IRES(1) = 1 and DRES(1..6) = the load of node IE in state ICAR;
//           IRES(1) = 0 and zeros when the node has none
//   "NTCAE" IRES(1) = bar loads of state ICAR (a notice for a state that is
//           not simple, answered 0)
//   "NCAE"  IRES(1) = bar loads of element IE in state ICAR
//   "TDCAE" IRES(1) = kind, DRES(1..12) = values of the K-th of them
//   "NTCTE" IRES(1) = thermal loads of state ICAR
//   "DCTE"  DRES(1) = thermal increment of element IE (0 without one)
//   "Combinaciones" DRES(1..NECS) = coefficients of combination ICAR
//   "Envolventes"   IRES(1) = 1, DRES(1) = 1.0
//   "NECEE" IRES(1) = member states of envelope ICAR (1 for another state)
//   "ECEE"  IRES(1..m) = the member states of envelope ICAR
//   "CRIT"  IRES(1..12) = the criteria words of envelope ICAR (each word's
//           four characters as the bytes of one integer); nothing without
//           envelopes
// A state out of the range an order takes (the numbered states for the
// per-state orders, the simple ones for "VGRA", the combinations for
// "Combinaciones", the envelopes for "ECEE" and "CRIT"), a K out of the
// element's bar loads for "TDCAE", an unknown order (the memory orders
// "A_IM" and "C_IM" included) and a result larger than the caller's array
// fail with a notice.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace model {

inline constexpr int kLongitudOrdenCargas = 20;  // characters of an order
inline constexpr int kCriteriosEnvolvente = 12;  // criteria of an envelope

// The arrays eInfCargas answers from, as views over the pool.  An absent
// array is an empty view (its count 0).
struct DatosCargas {
  int NECS = 0, NECC = 0, NECE = 0;
  std::span<const char> TIHC;  // filas_tihc x 20 words of 4 characters
  int filas_tihc = 0;
  std::span<const double> VGRA;  // filas_vgra x 3
  int filas_vgra = 0;
  std::span<const std::int32_t> NC;  // nodes of the point loads of the state
  std::span<const double> FN;        // 6 x NC.size()
  std::span<const std::int32_t> NB;  // 2 x bar loads
  std::span<const double> FB;        // 12 x bar loads
  std::span<const std::int32_t> NT;  // elements of the thermal loads
  std::span<const double> FT;        // their increments
  std::span<const double> ESCO;      // filas_esco x NECS
  int filas_esco = 0;
  std::span<const char> CRIT;  // filas_crit x criterios words of 4 characters
  int filas_crit = 0, criterios = 1;
  std::span<const std::int32_t> LE;  // members of the envelope asked about
  bool hay_LE = false;               // LEkk was looked up (a state beyond the combinations)
};

// Answers one order: IE an element or node number, ICAR a load state, K an
// item index ("TDCAE").  IRES needs room for 99 entries for "ECEE" (12 for
// "CRIT"), DRES for 12 ("TDCAE") or NECS ("Combinaciones"); CRES becomes 80
// characters for "TIHC".  IERR = 0 answered, 1 failed.
void InfCargas(int IE, int ICAR, int K, std::string_view order, std::span<std::int32_t> IRES, std::span<double> DRES,
               std::string& CRES, int& IERR);

// The executor: answers the order (trailing blanks dropped) from the arrays.
void eInfCargas(int IE, int ICAR, int K, std::string_view order, std::span<std::int32_t> IRES,
                std::span<double> DRES, std::string& CRES, const DatosCargas& d, int& IERR);

}  // namespace model
