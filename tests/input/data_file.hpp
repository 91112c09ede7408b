// Data files of the reader tests, written from lines and opened as the
// problem's data file.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/state.hpp"
#include "input/logical_units.hpp"
#include "reader_state.hpp"

namespace input_test {

// Writes the lines (each ended by '\n') to the file at path and makes it the
// current data file, closing the one that was.
template <class Line>
void open_data_file(const std::string& path, const std::vector<Line>& lines) {
  if (core::FICHSES.IFENT > 0) input::CERRARARCH(core::FICHSES.NFENT);
  {
    std::ofstream out(path, std::ios::binary);
    for (const Line& l : lines) out << l << '\n';
  }
  core::FICHSES.NFENT = path;
  ASSERT_EQ(input::ABRIRARCH(path, "F", core::FICHSES.IFENT), 0);
}

}  // namespace input_test
