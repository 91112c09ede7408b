/*
 * Resets the listing flags held here together with the two in core::ORDENES.
 */
#include "results/listing_orders.hpp"

#include "core/state.hpp"

namespace results {

void clear_listing_orders() {
  ORDENES_LISTADOS = OrdenesListados{};
  core::ORDENES.ListarDatos = 0;
  core::ORDENES.ListarResultados = 0;
}

}  // namespace results
