// The data that choosing catalogue profiles needs, made when a method first
// asks for discrete profiles: the series, the label condition and the chosen
// profile of every design property (GAMAD, COND, IDPERF) and the profile
// look-ups opened.  The load makes them only for the discrete execution
// kinds; a continuous problem ("OPTIM") gets them here the first time a
// discrete application, the discrete stress ratio, resizing or the profile
// discretisation runs.
#pragma once

namespace optimisation {

// CONDIS (in the program's model, beside the design properties) and the
// profile look-ups opened when GAMAD, COND or IDPERF is missing; nothing
// when the three stand.  0; or 1 after the fatal-error report of the failed
// step ("CONDIS", "ECONDIS" or "PERFIL").
int asegura_perfiles_discretos();

}  // namespace optimisation
