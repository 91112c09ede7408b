// The data that choosing catalogue profiles needs, made when a method first
// asks for discrete profiles: the series, the label condition and the chosen
// profile of every design property (GAMAD, COND, IDPERF) and the profile
// database opened.  The load makes them only for the discrete execution
// kinds; a continuous problem ("OPTIM") gets them here the first time a
// discrete application, the discrete stress ratio, resizing or the profile
// discretisation runs.
#pragma once

namespace optimisation {

// Makes GAMAD, COND and IDPERF (in the program's data set, where the load
// makes them) and opens the profile database when GAMAD does not exist yet;
// nothing when it does.  0; or 1 after the fatal-error report of the failed
// step ("CONDIS", "PERFIL", or "asegura_perfiles_discretos").
int asegura_perfiles_discretos();

}  // namespace optimisation
