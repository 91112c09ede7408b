// Direct mathematical programming ("DIEX", MP_OPTIM_DIRE in methods.hpp):
// the solver steps it takes, and the NLPQL step of the approximate
// sub-problems (DIREQL, in PRIMAL).  Empty members mean the program's own
// NLPQL and VF13; the tests put a scripted step there to walk the methods
// through the solvers' status codes.
#pragma once

#include <functional>

namespace optimisation {

struct PasosSolverDirecto {
  std::function<void()> NLPQL, VF13, DIREQL;
};
inline PasosSolverDirecto PASOS_DIRECTO;

}  // namespace optimisation
