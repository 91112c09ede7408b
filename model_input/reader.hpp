// The analysis data reader: "Cargar datos" reads the model's analysis blocks
// from the data file into the analysis data set ("Ulvo"+"90  ").
//
// LECDAT runs the block readers in one fixed order (analysis type,
// coordinates, restraints, materials, properties, elements, loads,
// combinations, envelopes), stopping at the first that fails, then
// renumbers the nodes when the file asks for it, converts the nodes and
// elements into the program's model, redraws, lists what the model still
// lacks and records which listings the file asks for.  Blocks written in
// that order are read in one pass; others are found by search.
#pragma once

namespace model_input {

// Reads the analysis blocks when ORDENES.LecturaPendiente is set (callers
// set it just before), then the steps after them.  report_switch is handed
// to the renumbering (its band-width report).  Outcome in STATUS: 0, or 1
// after "** ERROR ** En la lectura de datos de análisis".  The caller's
// owner prefix is restored on every way out.
void LECDAT(int report_switch = 0);

// The final checks: STATUS = 0, then one notice for each kind of datum the
// model lacks (nodes, restraints, elements, property sets, materials,
// simple load states), in that order.
void ChequeoFinal();

// The loads block (loads.hpp).  The combinations and envelopes blocks are
// read by MLCOMB (combinations.hpp) and MLENVO (envelopes.hpp).
int MLCARG();

}  // namespace model_input
