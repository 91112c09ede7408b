// The small pool reads and records that the optimisation routines share:
// scalars of the program's data set by name, the error records, and the
// fatal-error report with its result.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "design/reader_support.hpp"

namespace optimisation {

// One list-directed record on the errors file (when it is open).
template <class... T>
void registro(T&&... items) {
  if (core::FICHSES.IFERR > 0) core::write_list(core::FICHSES.IFERR, {core::FmtArg(items)...});
}

// The fatal-error report of the routine; 1.
inline int fatal(std::string_view routine) {
  core::ErrorIrrecuperable(routine);
  return 1;
}

// Element 1 of a named scalar; false when it cannot be read.
inline bool entero(std::string_view name, int& v) {
  std::int32_t x = 0;
  if (core::LECMDE_1(name, x) != 0) return false;
  v = x;
  return true;
}
inline bool doble(std::string_view name, double& v) { return core::LECMDD_1(name, v) == 0; }
inline bool logico(std::string_view name, bool& v) { return core::LECMDL_1(name, v) == 0; }
// A logical scalar that may be absent (false then).
inline bool logico_opcional(std::string_view name) {
  bool v = false;
  return design::existe(name) && core::LECMDL_1(name, v) == 0 && v;
}
// Element 1 of a character array, blank-padded to width; false when it
// cannot be read.
inline bool texto(std::string_view name, int width, std::string& v) {
  std::string t(static_cast<std::size_t>(width), ' ');
  if (core::LECMDA_1(name, t, width) != 0) return false;
  v = core::padded(t, static_cast<std::size_t>(width));
  return true;
}

// The words the drawing of the model and of the function windows read:
// the method running ("CABG") and the state of its run ("REFU").  false
// when they cannot be written.
inline bool palabras_dibujo(std::string_view cabg, std::string_view refu) {
  return core::ESCMDA("CABG", core::padded(cabg, 4), 4) == 0 && core::ESCMDA("REFU", core::padded(refu, 4), 4) == 0;
}

}  // namespace optimisation
