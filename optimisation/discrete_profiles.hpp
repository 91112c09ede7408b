// The profile search data that the discrete methods need: for every design
// property its series and condition (GAMAD, COND) and the profile chosen
// (IDPERF), and the working arrays of the profile look-ups.  The load makes
// them only for the discrete execution kinds; a discrete method run on any
// other problem (resizing an "OPTIM" problem) makes them the first time it
// asks for profiles.
#pragma once

namespace optimisation {

// CONDIS and the profile look-ups opened when GAMAD, COND or IDPERF is
// missing; nothing when the three stand.  A failure leaves STATUS set
// (the fatal-error report of CONDIS, ECONDIS or PERFIL).
void asegura_perfiles_discretos();

}  // namespace optimisation
