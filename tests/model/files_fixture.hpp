// Fixture of the model tests that need the standard files and, as they ask,
// an empty pool under the program's model prefix.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "platform/message_box.hpp"
#include "standard_files.hpp"

namespace model_test {

// What a test starts from besides the files: nothing more, an empty pool,
// or an empty pool and the model's size and degree-of-freedom blocks reset.
enum class Start { FilesOnly, Pool, ModelAndPool };

class FilesTest : public testing::Test {
 protected:
  FilesTest(std::string_view tag, testsupport::StandardUnits units, Start start,
            testsupport::Leaves leaves = {})
      : files_(tag, units, std::move(leaves)), start_(start) {}

  void SetUp() override {
    core::FICHSES = {};
    core::ESTADO = {};
    if (start_ == Start::ModelAndPool) {
      core::TAMMODELO = {};
      core::GDLNUDO = {};
    }
    core::STATUS = 0;
    ASSERT_NO_FATAL_FAILURE(files_.open());
    if (start_ != Start::FilesOnly) {
      ASSERT_EQ(core::INIMD(), 0);
      core::UNIMD();
      core::PONPREF("Vort", "ane ");
    }
    platform::clear_message_boxes();
  }
  void TearDown() override {
    files_.close();
    core::FICHSES = {};
    core::STATUS = 0;
    if (start_ != Start::FilesOnly) core::INIMD();
  }

  std::string path(int unit) const { return files_.path(unit); }
  // The records of a standard file so far, trailing blanks dropped, one per line.
  std::string text(int unit) { return files_.text(unit); }
  static bool has(const std::string& all, std::string_view part) { return all.find(part) != std::string::npos; }

 private:
  testsupport::StandardFiles files_;
  Start start_;
};

}  // namespace model_test
