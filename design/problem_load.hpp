// The load of a design problem: datos_vt.
//
// "Cargar datos" hands a problem of kind "DISE" to datos_vt once the
// control block and the general parameters are read.  It reads the option
// blocks of the data file (and lists them on the evolution file), then by
// the problem identifier IDPU:
//   "TOEF"          the design variables (datosg_vt), then the model and the
//                   rest of the optimisation data through DatosTOEF (the
//                   analysis data, the design characteristics, MDIOA, MDIAO,
//                   IntOA: input/design_run.hpp);
//   "CIM...", "VA..." the built-in problem's data (HOOKS.Datos_PU), then the
//                   design variables;
// and for the execution kind "OPT_AG" the genetic algorithm's parameters
// and variable limits (HOOKS.LecDatosAG, HOOKS.LimVarAG).  Last the pool is
// compacted, closing the holes the shrunk design arrays left.  The options
// are read under the program's data set ("Vort" + "ane "), the design
// variables made under "####"; the caller's prefix is in force again
// afterwards.
#pragma once

namespace design {

// STATUS 0 when the design problem is loaded; 1 when a reader failed or
// the identifier is not valid.
void datos_vt();

}  // namespace design
