// The data listing: the model held in the analysis data set ("Ulvo"+"90  ")
// written into the results file as fixed-column tables, one after another,
// each on a new page (listing_format.hpp).
//
// UlvoEscDatos writes it while the data-listing switch is on
// (core::ORDENES.ListarDatos, or the first data-listing order flag of
// ORDENES_LISTADOS) and turns the switch off on every call.  The tables are
// appended at the current position of the results file; the caller's owner
// prefix is in force again afterwards, whatever happened.  Notes of missing
// arrays go to the errors file, those of a model without combinations or
// envelopes to the evolution file; a table whose arrays are missing is left
// out and the listing goes on.  A failure of the pool ends the routine that
// met it with the fatal-error report under its name (STATUS 1), and the
// listing goes on with the next table.  A write that fails (a full disk)
// ends the listing: the notice names the results file and the reason, and
// STATUS is 1 (core/file_errors.hpp).
#pragma once

namespace results {

// The sections below run under the analysis data set's prefix, which the
// driver sets.

// The driver: the general parameters (input::ListaParamsG) and the control
// table, then MENUME, MECOOR, MEREST, MEPROM, MEPROE, MEELEM, MECARG,
// MECOMB and MEENVO.
void UlvoEscDatos();

// The control counts of the model and its units system.
void TablaControl();
// User node numbers against internal indices (NUDI), two pairs per line.
void MENUME();
// Node coordinates (COOR through NUDI), by node number.
void MECOOR();
// Restrained degrees of freedom (NUDR, IGDR), in the order of NUDR.
void MEREST();
// Materials (PROM): values 1 to 6 of each.
void MEPROM();
// Geometric property sets (PROE, EPRE): labels, area and inertias.
void MEPROE();
// The element groups (IGRU, IEgg, CAgg, LNgg), one table per group; bar
// lengths from COOR when it exists.
void MEELEM();
// The loads of every simple load state (TIHC, TICA, VGRA, NCnn/FNnn,
// NBnn/FBnn, NTnn/FTnn).
void MECARG();
// The combined load states (ESCO): the non-zero coefficients.
void MECOMB();
// The envelopes (CRIT, LEnn): included states and criteria.
void MEENVO();

}  // namespace results
