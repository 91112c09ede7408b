// The start-up sequence and the resets of the module states.
//
// IniVortane brings the program from nothing to an empty model ready for a
// load.  The resets it is made of are separate routines because the load
// roads run most of them again before each new model.
#pragma once

namespace shell {

// The start-up sequence: errors file not open, the clocks, the colour
// table, the folders and standard files, the parameter and configuration
// files, the pool with the global prefix, the model sizes, "CABG" and
// "REFU", the general and optimisation states, the pool's report unit, the
// work-file table "VORT", the selection tables, the order arrays, the option
// blocks, the window state, the model view, the graph console, the model
// texts, the counters, the number lists and the data-line reader.  A failure
// of the prefix, of the two arrays or of the work-file table ends it with
// the fatal-error report naming "IniVortane".
void IniVortane();

// The general state words to their start values (not the counters).
void IniEstadoGeneral();
// Optimisation iteration 0 and the four driver words -1.
void IniEstadoOptimizacion();
// Image counter 0; displacement, nodal-force and reaction map cycles -1, 0, 0.
void IniContadores();
// Model sizes 0 (3 coordinates and 6 degrees of freedom per node), then the
// model state (core::IniEstadoModelo), the load-display scale, the
// analysis module and the state of the concrete member checks.
void IniTamModelo();

// Creates the order arrays in the pool: "IMRO", "IMRD", "REPG", "ILLA",
// "KRES" (integers, "ILLA" = 1) and "OSIS", "OOPT", "OFDA" (25) and "OIAO",
// "ODER", "OSOP", "ORDA" (15) of 4 characters, all "****"; clears the
// order flags of the listings and gives the analysis order "NADA".  A
// failure is the fatal-error report naming "iniOrdenes".
void iniOrdenes();

}  // namespace shell
