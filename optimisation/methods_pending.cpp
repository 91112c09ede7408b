// The methods of the optimisation driver that are not part of this
// version yet: each says so and stops the run.
#include "design/design_state.hpp"
#include "optimisation/methods.hpp"

namespace optimisation {

void MVDISC(int) { design::RutinaNoDisponible("MVDISC"); }

}  // namespace optimisation
