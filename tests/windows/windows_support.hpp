// What the tests of the windowed backend share: a virtual X server of
// their own (Xvfb, 1280 x 1024 x 24), started once per test process and
// named in DISPLAY.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/toolkit.hpp"
#include "platform/windowed.hpp"
#include "virtual_display.hpp"

namespace windows_test {

namespace fs = std::filesystem;

// The display of this test process, started at its first use and named in
// DISPLAY for the process and the programs it runs.
inline VirtualDisplay& display() {
  static VirtualDisplay d;
  setenv("DISPLAY", d.name().c_str(), 1);
  return d;
}

}  // namespace windows_test
