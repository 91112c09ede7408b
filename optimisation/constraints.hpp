// The constraint vector of a general design problem, from the analysis of
// the current design and the constraint definitions of the problem.
//
// MRESTS fills REST family by family, in this order, each taking the next
// slots of the vector:
//   1 stress and member buckling  NRT rows, or NPG slots for every state in
//                                 which the family is evaluated when it is
//                                 reduced to one constraint per property
//   2 element buckling, 3 local buckling  (the member checks' families)
//   4 slenderness                 NRE rows, or NPG slots when reduced (its
//                                 states share the slots, the worst kept)
//   5 displacements               one slot per row in an evaluated state
//   6 global stability            the critical load factor - 1
// and checks that the slots used are NREST, the problem's total.  A value
// of 0 or more is satisfied.  I_REST(k) holds the kind code, the index in
// the family (the property when reduced) and the load state of slot k;
// IRESV(k) is 1 when slot k got a value in this evaluation: a slot the
// evaluation passes over (a constraint not asked for, a property without a
// constraint in a state) keeps 0 there, whatever its value.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace optimisation {

// The constraint vector as the families write it.
struct VectorRestricciones {
  std::span<double> REST;
  std::span<std::int32_t> I_REST;        // nrest x 4, column after column
  std::span<std::int32_t> IRESV;         // nrest: 1 = valued in this evaluation
  std::span<const std::int32_t> IRES;    // nrest: 1 = evaluate this constraint now
  int nrest = 0;

  std::int32_t& irest(int k, int c) const { return I_REST[static_cast<std::size_t>((k - 1) + (c - 1) * nrest)]; }
  bool valorada(int k) const { return IRESV[static_cast<std::size_t>(k - 1)] != 0; }
  bool pedida(int k) const { return IRES[static_cast<std::size_t>(k - 1)] == 1; }
  double& valor(int k) const { return REST[static_cast<std::size_t>(k - 1)]; }
  // REST(k) = g, and slot k valued.
  void pon(int k, double g) const {
    REST[static_cast<std::size_t>(k - 1)] = g;
    IRESV[static_cast<std::size_t>(k - 1)] = 1;
  }
  // Slot k out of the vector: false.
  bool cabe(int k) const { return k >= 1 && k <= nrest; }
};

// The evaluation: the services' indices opened, the buckling macro-element
// lengths and the bolt data brought up to date when they must be, ERESTS,
// the indices closed.  A missing array or a failed service: the fatal-error
// report "MRESTS".
void MRESTS();

// Clears the vector and runs the families whose count is above 0; the
// count mismatch writes its two records and ends in the fatal-error report
// "ERESTS".  0 or 1.
int ERESTS(int NRT, int NRE, int NRPG, int NRPL, int NRD, int NREG, const VectorRestricciones& v, bool LASCE,
           std::string_view NORMA, int iferr);

// The families: values from slot k + 1 on, k left at the last slot used.
// 0, or 1 after their reports (the fatal-error report of the routine).
int MRESTT(const VectorRestricciones& v, int NRT, int& k, bool LASCE, std::string_view NORMA);
int MRESTE(const VectorRestricciones& v, int NRE, int& k);
int MRESTD(const VectorRestricciones& v, int NRD, int& k);
int MREST_EG(const VectorRestricciones& v, int NREG, int& k);

// One stress or member-buckling constraint of kind "TENS", "PAND" or
// "PANO": by the NBE-MV member check when the norm is "NBE-MV", else by the
// bar checks of the element's type (pinned bars and the ASCE rules TENART,
// plane rigid-jointed bars TENRIP, space ones TENRIE).  type is the
// element's "TIPA", method its buckling method.
int TENSIO(int element, int state, std::string_view kind, std::string_view method, std::string_view type,
           double& value, bool erector, bool LASCE, std::string_view NORMA);

// The slenderness limit of a bar from its first stored force fx1 (-N for a
// bar in tension, N tension positive): the compression limit when N is
// below -1e-6, the tension limit otherwise.
double limite_esbeltez(double fx1, double tension_limit, double compression_limit);

}  // namespace optimisation
