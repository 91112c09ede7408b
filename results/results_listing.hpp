// The results listing: the results of the analysis data set ("Ulvo"+"90  ")
// written into the results file as fixed-column tables with page control
// (listing_format.hpp), load state after load state: the displacements, the
// element forces and the element stresses group by group, the reactions and
// the nodal forces.
//
// ULVORE writes it while the results-listing switch is on
// (core::ORDENES.ListarResultados, or the first results-listing order flag
// of ORDENES_LISTADOS) and turns the switch off on every call.  The tables
// are appended at the current position of the results file and the
// caller's owner prefix is in force again afterwards, whatever happened.
// Notes of missing arrays go to the errors file and the listing goes on; a
// failure of the pool ends the routine that met it with the fatal-error
// report under its name (STATUS 1).  A section that sets STATUS does not
// stop the sections after it; a write that fails (a full disk) does: the
// notice names the results file and the reason, and STATUS is 1.
#pragma once

#include <string_view>

namespace results {

// The sections below run under the analysis data set's prefix, which the
// driver sets.

// The driver: MESDE, MEESTE("ESFU"), MEESTE("TENS"), MESFU("REAC"),
// MESFU("FUER").
void ULVORE();

// The displacement tables of all load states (DEnn through NECU).  A state
// without DEnn gives the "ERROR" notice, STATUS 1, and ends the section.
void MESDE();

// The element tables of all load states: kind "ESFU" the element forces
// (ESnn), "TENS" the element stresses (TEnn, with TNnn at the nodes of plane
// elements).  A state without the array has no table.
void MEESTE(std::string_view kind);

// The node tables of all load states: kind "REAC" the reactions (REnn; a
// node gets a row only when one of its reactions is not 0), "FUER" the
// nodal forces (FUnn).
void MESFU(std::string_view kind);

}  // namespace results
