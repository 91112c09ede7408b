// Nodal forces and reactions of the simple load states.
//
// For state nn, FUnn (D, NEQ + NR) gathers degree of freedom by degree of
// freedom the forces the elements exert at their ends, in global axes: the
// bars' end forces of ESnn turned to global axes, the plane elements' K·u.
// Entry q <= NEQ belongs to free equation q, entry NEQ + r to restrained
// degree of freedom r.  REnn (D, NR) holds the reactions: at restrained
// degree of freedom r the element end forces less the loads applied there
// (point loads, the bars' self-weight share), and REnn(r) = FUnn(NEQ + r).
// At a free equation FUnn equals the load applied there.
#pragma once

#include <span>

#include "analysis/element_forces.hpp"

namespace analysis {

// What one state's nodal forces are made from.
struct FuerzasNudos {
  int s = 0;
  std::span<double> FU;            // NEQ + NR values
  std::span<double> RE;            // NR values
  TablaD ES;                       // ESnn, empty when the state has none
  std::span<const double> D;       // DEnn (NEQ values), empty when absent
  bool hay_D = false;
  TablaE NECU, NUDI;
  TablaD PROM, PROE, LONG;
  int NE = 0, NEQ = 0, NR = 0, NU = 0, NUMNUD = 0, NBLOX = 1;
  bool en_archivo = false;
  int unit = 0;
};

// v to equation q: FU(q) for q > 0; REnn(-q) and FU(NEQ - q) for q < 0.
inline void reparte(const FuerzasNudos& f, int q, double v) {
  if (q > 0) {
    f.FU[static_cast<std::size_t>(q - 1)] += v;
  } else if (q < 0) {
    f.RE[static_cast<std::size_t>(-q - 1)] += v;
    f.FU[static_cast<std::size_t>(f.NEQ - q - 1)] += v;
  }
}

// Nodal forces and reactions of every simple load state.  ok is cleared on
// failure; with report 0 a failure is fatal (ErrorIrrecuperable "MFUNU").
void MFUNU(int& ok, int report);

// The element contributions of one state, group by group (BNAEF pinned
// bars, BNREF rigid-jointed bars, EPTDF plane elements).  0, or 1 after its
// message.
int MFUNKH(FuerzasNudos& f, const TablaE& IGRU, int NGE);

// The point loads FNnn on the nodes NCnn at restrained degrees of freedom
// are taken from the reactions.  0, or 1 after the message of a node out of
// range.
int fucnud(FuerzasNudos& f, const TablaD& FN, const TablaE& NC);

// The self-weight share of the bars (half the weight L·A·Rho at each end,
// translations) at restrained degrees of freedom is taken from the
// reactions, as the load step put it only on the free ones.  Data that
// cannot be had stop the correction with the notice "En fucoppro".
void fucoppro(FuerzasNudos& f, const TablaE& IGRU, int NGE);

}  // namespace analysis
