// The last accepted design of a run: the design of the last evaluation a
// method listed (every method lists each design it accepts), kept so that
// a run that fails or is stopped can put it back and list it.
#pragma once

namespace optimisation {

// At the start of a run: the design as it stands is the one accepted, not
// yet analysed by the run.
void inicia_diseno_aceptado();

// After a listed evaluation: the current design (VDIS) accepted.
void guarda_diseno_aceptado();

// The accepted design back in VDIS and VOPT; true when it was analysed
// during the run (false: the design the run started from).
bool repone_diseno_aceptado();

// The iteration counter of the method that runs, by its method word (CABG).
int iteracion_del_metodo();

}  // namespace optimisation
