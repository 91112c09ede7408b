// Direct mathematical programming ("DIEX", MP_OPTIM_DIRE in methods.hpp):
// the solver steps it takes.  Empty members mean the program's own NLPQL
// and VF13; the tests put a scripted step there to walk the method through
// the solvers' status codes.
#pragma once

#include <functional>

namespace optimisation {

struct PasosSolverDirecto {
  std::function<void()> NLPQL, VF13;
};
inline PasosSolverDirecto PASOS_DIRECTO;

}  // namespace optimisation
