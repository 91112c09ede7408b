// Fixture of the data-reader tests: the standard files in a temporary
// folder, a fresh pool, an empty variable table and lists, and the reader in
// its load state; data files are written from lines.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "data_file.hpp"
#include "input/data_line.hpp"
#include "input/general_params.hpp"
#include "input/logical_units.hpp"
#include "input/number_lists.hpp"
#include "input/switches.hpp"
#include "platform/message_box.hpp"
#include "standard_files.hpp"

namespace input_test {

class ReaderTest : public testing::Test {
 protected:
  // With h1 and h2 the reader works under that prefix; without, under the
  // one the fresh pool has.
  ReaderTest(std::string_view tag, testsupport::StandardUnits units, std::string_view h1 = "",
             std::string_view h2 = "")
      : files_(tag, units), avs_(units.avs), h1_(h1), h2_(h2) {}

  void SetUp() override {
    core::FICHSES = {};
    core::ESTADO = {};
    core::STATUS = 0;
    input::reset_logical_units();
    ASSERT_NO_FATAL_FAILURE(files_.open());
    ASSERT_EQ(core::INIMD(), 0);
    core::UNIMD();
    if (!h1_.empty()) core::PONPREF(h1_, h2_);
    input::PARAM_GEN.clear();
    input::IniListas();
    input::IniLectorDatos();
    input::INTERRUPTORES = {};
    platform::clear_message_boxes();
  }
  void TearDown() override {
    input::reset_logical_units();
    files_.close();
    core::FICHSES = {};
    core::STATUS = 0;
    input::IniLectorDatos();
    input::IniListas();
    input::PARAM_GEN.clear();
  }

  std::string out_path(int unit) const { return files_.path(unit); }

  // Writes the lines to a new data file of the folder and makes it the
  // current data file.
  void load(const std::vector<std::string>& lines) {
    open_data_file(files_.path("datos" + std::to_string(++loads_) + ".dvt"), lines);
  }
  // Every line delivered until the end of the file, without trailing blanks.
  std::vector<std::string> read_all() {
    std::vector<std::string> out;
    while (input::LeeLineaDatos() == 0) out.emplace_back(core::trimmed(input::LINEA_DATOS.line_text()));
    return out;
  }

  // The records of an output file, without trailing blanks, joined by '\n'.
  std::string file_text(int unit) { return files_.text(unit); }
  std::string warnings() { return file_text(avs_); }
  static bool has(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

  testsupport::StandardFiles files_;

 private:
  int avs_;
  int loads_ = 0;
  std::string h1_, h2_;
};

}  // namespace input_test
