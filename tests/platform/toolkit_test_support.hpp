// Shared fixture of the toolkit tests: a fresh toolkit, transcript and
// script, and a main window placed as the program places it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dialogs.hpp"
#include "platform/toolkit.hpp"
#include "platform/transcript.hpp"

namespace toolkit_test {

class Toolkit : public testing::Test {
 protected:
  void SetUp() override {
    platform::reset_toolkit();
    platform::clear_transcript();
  }
  void TearDown() override { platform::reset_toolkit(); }

  // The main window at 10 %, 5 % of the 1280 x 1024 screen, 80 % x 80 %:
  // 1024 x 819 outside, 1016 x 755 inside.
  static void open_main() {
    platform::open_main_window(128);
    platform::place_main_window(128, 51, 1024, 819, 0, 167);
  }

  static std::vector<std::string> lines_of(std::string_view kind) {
    std::vector<std::string> out;
    const std::string prefix = std::string(kind) + ": ";
    for (const std::string& l : platform::transcript())
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }

  static bool has_line(std::string_view line) {
    const auto& t = platform::transcript();
    return std::find(t.begin(), t.end(), line) != t.end();
  }
};

}  // namespace toolkit_test
