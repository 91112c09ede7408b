// Node types and node stiffness: the two node tables of the node service
// (TABLAS_NUDOS, node_info.hpp), which it answers as "TIPN" and "RIGN".
//
// eDefTipoNudo classifies every node by the kinds of bar that end at it:
// the analysis data reader runs it at the end of every read, and the model
// view asks "TIPN" to choose node symbols.  A model whose first element is
// a plane element is a plane model: every node gets 3 (plane stress) or 4
// (plane strain).
//
// DefRigNudo records for every node whether anything holds it in place:
// all six degrees of freedom restrained (3), a point load in some simple
// load state (3), plus one for every element whose first or second node it
// is and whose E x A is positive.  The analysis engine runs it after the
// equation numbering and asks "RIGN" during the assembly.
//
// Both ask the element and node services (and the load-state service for
// the point loads); the elements met at a node come from one node-to-element
// incidence built per run, with the answers of the per-pair questions.
#pragma once

namespace model {

// Builds TipoNudo, and frees RigNudo (a new read has no stiffness
// indicator until its analysis).  A failing element question sets STATUS
// to 1 with the notice "En eDefTipoNudo"; the table is then left zeroed.
void eDefTipoNudo();

// Builds RigNudo.  A failing node or element question sets STATUS to 1
// with the notice "En DefTipoNudo" and ends at once: the nodes not reached
// keep 0.
void DefRigNudo();

}  // namespace model
