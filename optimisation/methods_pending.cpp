// The methods of the optimisation driver that are not part of this
// version yet: each says so and stops the run.
#include "design/design_state.hpp"
#include "optimisation/methods.hpp"

namespace optimisation {

void MREDIM(int, int, int) { design::RutinaNoDisponible("MREDIM"); }
void MOPT_SR() { design::RutinaNoDisponible("MOPT_SR"); }
void MRESB() { design::RutinaNoDisponible("MRESB"); }

}  // namespace optimisation
