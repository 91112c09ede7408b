// Fixture of the tests of the working folder and the configuration: a fresh
// installation tree ("inst/" in a temporary folder) as the working folder,
// the standard files closed and the program's records at their start values.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "core/state.hpp"
#include "core/units.hpp"
#include "input/files.hpp"
#include "input/logical_units.hpp"
#include "platform/message_box.hpp"
#include "platform/transcript.hpp"

namespace input_test {

class InstallationTest : public testing::Test {
 protected:
  explicit InstallationTest(std::string_view tag) : tag_(tag) {}

  void SetUp() override {
    static int serial = 0;
    root_ = std::filesystem::temp_directory_path() /
            (tag_ + "_" + std::to_string(getpid()) + "_" + std::to_string(++serial));
    std::filesystem::create_directories(root_ / "inst");
    work_ = root_.string() + "/inst/";
    reset();
    input::set_working_folder(work_);
  }
  void TearDown() override {
    reset();
    input::set_working_folder("");
    std::filesystem::remove_all(root_);
  }

  // The records a test of the installation starts from; reset_more() adds
  // those of the fixture.
  void reset() {
    input::reset_logical_units();
    core::close_unit(1);
    core::FICHSES = {};
    core::STATUS = 0;
    core::ESTADO = {};
    input::CARPETAS = {};
    input::NOMPROG = "VORTANE ";
    reset_more();
    platform::clear_message_boxes();
    platform::clear_transcript();
  }
  virtual void reset_more() {}

  std::filesystem::path root_;
  std::string work_;

 private:
  std::string tag_;
};

}  // namespace input_test
