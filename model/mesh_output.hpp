// The mesh generator's lines on the results file (unit IFSAL): nothing is
// written while that file is not open.
#pragma once

#include <initializer_list>
#include <string_view>

#include "core/format.hpp"
#include "core/state.hpp"
#include "core/units.hpp"

namespace model::mesh_output {

// The results file's unit, 0 or less when there is none.
inline int salida() { return core::FICHSES.IFSAL; }

// One formatted record on the results file.
inline void escribe(std::string_view format, std::initializer_list<core::FmtArg> items) {
  if (salida() > 0) core::write_fmt(salida(), format, items);
}

// n blank records on the results file.
inline void blancos(int n) {
  if (salida() > 0)
    for (int i = 0; i < n; ++i) core::write_record(salida(), "");
}

}  // namespace model::mesh_output
