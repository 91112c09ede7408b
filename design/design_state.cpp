// The design model's state between loads.
#include "design/design_state.hpp"

#include "core/state.hpp"

namespace design {

void IniEstadoDiseno() { core::ESTADO_OPTIM.DisenoCambiado = 1; }

}  // namespace design
