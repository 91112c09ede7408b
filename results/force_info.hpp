// The element force information service inf_esfs.
//
// Answers the end forces of one element in one load state from the
// program's model copy of the element forces (results/conversion.hpp):
//   ESF  "####"+"####"  D (NE, NMES, N)  ESF(e, k, s), element fastest
// For bars the components of end i and then of end j, local axes, in the
// order N, Vy, Vz, T, My, Mz; a pinned bar holds its end-i force -N
// (tension positive N) and, second, its strain-energy density; plane
// elements hold the equivalent stress at the centre and at the four
// integration points (components 1 .. 5).  The element's analysis type
// ("BNAE", "BNRE", plane) comes from the group table IGRU of the analysis
// data set and gives h, the components stored, and m, those of one end:
// "BNAE" 1 and 1, "BNRE" 12 and 6, any other NMES and (NMES + 1) / 2.
//
// Orders (first 4 characters; the mixed-case aliases are distinct words):
//   "ESFE"           BNAE: (ESF1, -ESF1); else ESF(1 .. h)
//   "ESF1" "EsfI"    BNAE: ESF1; else ESF(1 .. m)
//   "ESF2" "EsfJ"    BNAE: -ESF1; else, when m > 1, ESF(m+1 .. 2m)
//   "FX1" "Ni"  "FY1" "Vyi"  "FZ1" "Vzi"  "MX1" "Ti"  "MY1" "Myi"
//                    ESF(1) .. ESF(5);  "MZ1" "Mzi" ESF(6) when h = 12
//   "FX2" "Nj"       BNAE: -ESF1; else, when m > 1, ESF(m+1)
//   "FY2" "Vyj"  "FZ2" "Vzj"  "MX2" "Tj"  "MY2" "Myj"  ESF(m+2) .. ESF(m+5);
//                    "MZ2" "Mzj" ESF(m+6) when h = 12
//   "DEDN"           BNAE: ESF(2), the strain-energy density; else 0
//   "TEVM"           ESF(1 .. 5);  "TVMG" ESF(2 .. 5)
//   "NHC"            count = the load states held (no element or state check)
//   "A_IM" "C_IM"    memory orders
// "MZ1", "MZ2" without h = 12 and "ESF2", "FX2" with m = 1 write nothing and
// answer 0.  A pinned bar has no shear, torsion or bending components: its
// "FY1" .. "MY1" and "FY2" .. "MY2" are refused, as is every component past
// NMES.  Values are in the units of the analysis.  text is not used.
//
// This service never sets STATUS: it returns 1 and the caller decides.
// Refusals: an element outside 1 .. NE or a state outside 1 .. N (three
// lines, mode "ATENCION_NoA": the failure text "En información de
// esfuerzos. Orden: " + order and the two numbers), an element of unknown
// type, an unknown order or a component the element does not store
// ("En eInfEsfs"), a results array too short, a missing ESF or a pool
// failure (no notice).  The caller's owner prefix is in force again on
// every return.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>

namespace results {

int inf_esfs(int element, int state, std::string_view order, int& count, std::span<double> results,
             std::string_view text = "    ");

// The element forces the last call of inf_esfs answered from, while they
// are still those of the model where the pool keeps them (false otherwise:
// the next call looks them up again).  For a computation that reads the
// end forces of many elements at once, on several threads, through
// eInfEsfs: the data stay valid while the pool keeps its arrays in place
// and the model stays the same.
struct EsfuerzosVigentes {
  std::span<const double> ESF;  // ne x nmes x nstates, element fastest
  int ne = 0, nmes = 0, nstates = 0;
  std::function<std::string_view(int element)> tipo;  // the element's analysis type
  // The slab of state s (1 .. nstates).
  std::span<const double> estado(int s) const {
    const std::size_t size = static_cast<std::size_t>(ne) * static_cast<std::size_t>(nmes);
    return ESF.subspan(static_cast<std::size_t>(s - 1) * size, size);
  }
};
bool esfuerzos_vigentes(EsfuerzosVigentes& v);

// The executor on the slab ESF(., ., state) of ne x nmes values, nstates
// load states being held, for an element of analysis type tipo (empty when
// unknown).  0 answered, 1 refused after its notices.
int eInfEsfs(int element, std::string_view order4, int& count, std::span<double> results, std::string_view text,
             std::span<const double> slab, int ne, int nmes, int nstates, std::string_view tipo);

}  // namespace results
