// The order flags of the two listings of the results subsystem: the eleven
// parts of the data listing (UlvoEscDatos) and the seven parts of the
// results listing (ULVORE).  A caller sets the first flag of a listing
// before it asks for it; the order set-up of the start-up and of every load
// clears them all.
#pragma once

#include <array>

namespace results {

struct OrdenesListados {
  std::array<int, 11> Datos{};       // parts of the data listing
  std::array<int, 7> Resultados{};   // parts of the results listing
};
inline OrdenesListados ORDENES_LISTADOS;

// Clears every order flag of both listings.
void clear_listing_orders();

}  // namespace results
