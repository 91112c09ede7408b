// The data-reading driver of a design run.
//
// When a data file describes a design problem, the design-data input hands
// the reading of the model to DatosTOEF, which reads, in a fixed order and
// under the owner prefix of the program's data set ("Vort" + "ane "), what
// the optimisation needs: the analysis data, an analysis of the initial
// design, the data listing, the design characteristics, the design
// variables, the objective and the constraints, and the transfer of the
// initial design into the model.  The readers and drivers belong to layers
// above this one and are reached through core::HOOKS (LECDAT, ULVOAN,
// UlvoEscDatos, ECARDI, MDIOA, MDIAO, IntOA), which the shell installs.
#pragma once

namespace input {

// Runs the steps in order and stops at the first that leaves STATUS other
// than 0 (that step has given its own messages); the caller's prefix is put
// back in every case.  Sets ORDENES.LecturaPendiente just before the
// analysis data are read and ORDENES.AnalisisPedido just before the
// analysis.  A failure to save, set or restore the prefix is the notice
// "En DatosTOEF" and STATUS 1; when the prefix cannot be saved or set no
// step runs.
void DatosTOEF();

}  // namespace input
