/*
 * Puts the shared graph settings back to their member defaults.
 */
#include "graphs/graph_settings.hpp"

namespace graphs {

void IniConsolaGraficos() { AJUSTES_GRAFICOS = AjustesGraficos{}; }

}  // namespace graphs
