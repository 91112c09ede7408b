// The start and the end of a test that reads through the logical units and
// writes to the standard files (the input, model and reader tests).
#pragma once

#include <gtest/gtest.h>

#include "core/state.hpp"
#include "input/logical_units.hpp"
#include "standard_files.hpp"

namespace input_test {

// The state a reader test starts from: no unit handed out, the status, the
// general state and the page header cleared, and the standard files open.
inline void start_reader_test(testsupport::StandardFiles& files) {
  core::FICHSES = {};
  core::ESTADO = {};
  core::STATUS = 0;
  core::CABECERA = {};
  input::reset_logical_units();
  ASSERT_NO_FATAL_FAILURE(files.open());
}

// The end of a reader test: every unit back and the standard files closed.
inline void finish_reader_test(testsupport::StandardFiles& files) {
  input::reset_logical_units();
  files.close();
  core::FICHSES = {};
  core::STATUS = 0;
  core::CABECERA = {};
}

}  // namespace input_test
