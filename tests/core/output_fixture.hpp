// Fixture of the core tests whose routines write notices: the standard
// files in a temporary folder, a fresh state and a fresh pool under the
// global prefix.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "platform/message_box.hpp"
#include "standard_files.hpp"

namespace core_test {

class OutputTest : public testing::Test {
 protected:
  // The files are named "f<unit>.txt"; with name_errors_file NFERR holds
  // the path of the errors file.
  OutputTest(std::string_view tag, testsupport::StandardUnits units, bool name_errors_file)
      : files_(tag, units, {"f", ".txt"}), units_(units), name_errors_file_(name_errors_file) {}

  void SetUp() override {
    core::FICHSES = {};
    ASSERT_NO_FATAL_FAILURE(files_.open(name_errors_file_));
    core::STATUS = 0;
    core::ESTADO = {};
    core::HOOKS = {};
    platform::clear_message_boxes();
    core::INIMD();
    core::UNIMD();
    core::PONPREF("####", "####");
  }
  void TearDown() override {
    files_.close();
    core::FICHSES = {};
    core::ESTADO = {};
    core::STATUS = 0;
  }

  // A clean start for the next case of a table.
  void restart() {
    TearDown();
    SetUp();
  }

  std::string file(int unit) const { return files_.path(unit); }
  std::vector<std::string> records(int unit) { return files_.records(unit); }
  // The fatal-error report names the routine in its errors-file heading.
  bool fatal_report(const std::string& routine) {
    const std::string tag =
        "** ERROR ** irrecuperable: " + std::string(12 - routine.size(), ' ') + routine;
    for (const std::string& r : records(units_.err))
      if (r.find(tag) != std::string::npos) return core::STATUS == 1;
    return false;
  }
  // The first records of the errors file.
  std::vector<std::string> first_errors(std::size_t n) {
    std::vector<std::string> r = records(units_.err);
    r.resize(std::min(n, r.size()));
    return r;
  }

 private:
  testsupport::StandardFiles files_;
  testsupport::StandardUnits units_;
  bool name_errors_file_;
};

}  // namespace core_test
