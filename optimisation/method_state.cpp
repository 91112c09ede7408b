// The state of the optimisation methods between loads.
#include "optimisation/method_state.hpp"

namespace optimisation {

void IniEstadoMetodos() { ESTADO_METODOS = EstadoMetodos{}; }

}  // namespace optimisation
