// The mesh generator's definition of a shape model: MGENFICH writes
// "fichgen.dat" from the superelement nodes (COOR_SE) and the superelements
// (INF_SE), in the layout the mesh generator reads (model/mesh_input.hpp):
//   >TITULO / "   Modelo" / >DATOS DE CONTROL
//   "   NSUP=" nSE "   NNUD=" nN "  NSIST=" 0               (I5 each)
//   "   TIMP=" 1 "   OREN=" 0 "  TSAL= " "ULVO"             (I5 each)
//   >SISTEMAS DE COORDENADAS (empty) / >COORDENADAS
//   " 0" k, 3 blanks, x, 3 blanks, y for every node          (I5, E13.6)
//   >DATOS DE SUPERELEMENTOS
//   e, INF_SE(e,12), INF_SE(e,13), INF_SE(e,1..11), INF_SE(e,14)  (15 I4)
// The file lives where the mesh generator reads it: in the temporary folder,
// on the unit the generator's definition is open on, rewound and written
// from its first record at every update, so that it holds one design only.
#pragma once

#include "design/shape_arrays.hpp"

namespace design {

// Writes "fichgen.dat" and leaves its unit open after the last record.  A
// file that cannot be opened or written, or INF_SE or COOR_SE missing, ends
// in the fatal-error report "MGENFICH".
void MGENFICH();

// The records on the unit.  0, or the status of the first failed write.
int EGENFICH(int unit, int nSE, int nN, int NSIST, int TIMP, int OREN, TablaEnteros INF_SE, PuntosPlano COOR_SE);

}  // namespace design
