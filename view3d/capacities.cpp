// The model capacities: the largest model the readers accept, set at
// start-up and before every load.
#include <algorithm>

#include "model_input/line_grammar.hpp"
#include "view3d/model_view.hpp"

namespace view3d {

namespace {

constexpr int kMaxMateriales = 1000;

}  // namespace

void LimSeleccion() {
  // The four settings (nodes, pinned bars, rigid-jointed bars, plane
  // elements) stand in the block; the rest follows from them.
  model_input::CapacidadesModelo& c = model_input::CAPMODELO;
  c.MaxBarras = std::max(c.MaxBarrasArticuladas, c.MaxBarrasRigidas);
  // One group's arrays hold bars or plane elements.
  c.MaxElementos = std::max(c.MaxBarras, c.MaxElementosPlanos);
  c.MaxMatProp = std::min(c.MaxBarras, kMaxMateriales);
  c.MaxEstados = 99;
  c.MaxVariablesDiseno = 1000;
  c.MaxListasDiseno = 5000;
  c.UmbralProducto = 60000;
}

}  // namespace view3d
