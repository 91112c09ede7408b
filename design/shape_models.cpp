// The shape models of a shape-design problem.
#include "design/shape_models.hpp"

#include "design/design_state.hpp"

namespace design {

void DF_ACTUA() { RutinaNoDisponible("Modelo de forma del diseño (DF_ACTUA)"); }

}  // namespace design
