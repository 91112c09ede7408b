// The state of the optimisation methods between loads.
#include "optimisation/method_state.hpp"

#include "optimisation/derivatives.hpp"

namespace optimisation {

void IniEstadoMetodos() {
  ESTADO_METODOS = EstadoMetodos{};
  IniReferenciasDiferencias();
}

}  // namespace optimisation
