// The force components at the nodes of models with pinned bars: for every
// simple load state, one row per pinned-bar end and one per point load,
// sorted by node.
//
//   ENnn (D, ncomp x 4)  value, then the direction X, Y, Z
//   NNnn (E, ncomp x 2)  node number, element number (0 for a point load)
//
// ncomp = 2·NE + the point loads of the state.  A bar end's value is
// ESnn(1,1,e) = -N and its direction the negated direction entries of that
// end (value times direction is the bar's share of the nodal force); a point
// load's value is the length of its force and the direction its unit
// vector (0 for a load without force).  Rows not filled (the ends of other
// bars) keep node 0 and zeros; the stable sort brings them first and keeps,
// at each node, the bar ends in element order before the loads.
#pragma once

#include "analysis/element_forces.hpp"

namespace analysis {

// The component lists of one state and their row counter.
struct ComponentesEstado {
  int s = 0;
  TablaD EN;      // ncomp x 4
  TablaE NN;      // ncomp x 2
  int filas = 0;  // rows filled
  TablaD ES;      // ESnn
  int NE = 0, NUMNUD = 0, NEQ = 0, NR = 0, NBLOX = 1;
  bool en_archivo = false;
  int unit = 0;
};

// Force components of every simple load state.  ok is cleared on failure;
// with report 0 a failure is fatal (ErrorIrrecuperable "MCONU").  A model
// without pinned bars is left without ENnn and NNnn.
void MCONU(int& ok, int report);

// The bar-end rows of one state, group by group (BNAECO for each pinned-bar
// group).  0, or 1 after its message.
int MCONKH(ComponentesEstado& c, const TablaE& IGRU, int NGE);

// The rows of the point loads FNnn on the nodes NCnn.  0, or 1 after the
// message of a node out of range.
int CONCNU(ComponentesEstado& c, const TablaD& FN, const TablaE& NC);

// Sorts the rows by node number, stably, moving the four values and the
// element number with each.
void ordena_componentes(ComponentesEstado& c);

}  // namespace analysis
