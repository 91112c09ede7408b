// What the gradient-based methods show while they run: the elapsed time in
// part 1 of the status bar, the iteration and the objective in part 3, the
// progress strip, and the two-line question that ends or continues a run.
#pragma once

#include <string>
#include <string_view>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/state.hpp"
#include "dialogs/boxes/boxes.hpp"

namespace optimisation {

// "T-CPU: hhh:mm:ss.mmm" in part 1, from the clock of the run.
inline void barra_tiempo() {
  int h = 0, m = 0, s = 0, ms = 0;
  core::CRONO("TIEMPO", h, m, s, ms);
  core::call_hook(core::HOOKS.EscBarraEstado, 1, "TEXTO",
                  core::fmt("('T-CPU: ',I3,':',I2,':',I2,'.',I3)", {h, m, s, ms}), 0);
}

// "Iter: " I4, then the label and the objective in 15 characters with 6
// decimals, in part 3.
inline void barra_iteracion(int iteration, double fobj, std::string_view label = ", Fobj = ") {
  core::call_hook(core::HOOKS.EscBarraEstado, 3, "TEXTO",
                  core::fmt("('Iter: ',I4,A,G15.6)", {iteration, std::string(label), fobj}), 0);
}

// The progress strip: i of n with the objective twice (single precision).
inline void progreso(int i, int n, double value, std::string_view caption = "") {
  boxes::dia_ProgresoIter(i, n, static_cast<float>(value), static_cast<float>(value), caption);
}

// The question of two lines of the width; true for "Si".
inline bool pregunta(std::string_view first, std::string_view second, int width) {
  const std::string lines[2] = {std::string(first), std::string(second)};
  bool yes = false;
  boxes::dia_MensajeLineas(lines, width, 2, yes);
  return yes;
}

}  // namespace optimisation
