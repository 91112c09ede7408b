// Fixture of the work-file and saved-array tests: the evolution, errors and
// warnings files in a temporary folder of the test, a fresh pool under the
// global prefix and the work-file table in the same folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/units.hpp"
#include "core/work_files.hpp"

namespace work_files_test {

inline constexpr int kEvoUnit = 31, kErrUnit = 32, kAvsUnit = 33;

class WorkFilesTest : public testing::Test {
 protected:
  // The folder is named after the tag, the process and the test.
  explicit WorkFilesTest(std::string_view tag) : tag_(tag) {}

  void SetUp() override {
    using namespace core;
    dir = std::filesystem::temp_directory_path() /
          (tag_ + "_" + std::to_string(::getpid()) + "_" +
           testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    folder = dir.string() + "/";
    ASSERT_EQ(open_unit(kEvoUnit, folder + "p.evd", OpenStatus::Replace, Form::Formatted), 0);
    ASSERT_EQ(open_unit(kErrUnit, folder + "p.err", OpenStatus::Replace, Form::Formatted), 0);
    ASSERT_EQ(open_unit(kAvsUnit, folder + "p.avs", OpenStatus::Replace, Form::Formatted), 0);
    FICHSES.IFEVD = kEvoUnit;
    FICHSES.IFERR = kErrUnit;
    FICHSES.IFAVS = kAvsUnit;
    ASSERT_EQ(INIMD(), 0);
    ASSERT_EQ(PONPREF("####", "####"), 0);
    ASSERT_EQ(UNIMD(), 0);
    ASSERT_EQ(INICIF("VORT", folder), 0);
  }
  void TearDown() override {
    core::close_all_units();
    core::FICHSES.IFEVD = core::FICHSES.IFERR = core::FICHSES.IFAVS = -1;
    std::filesystem::remove_all(dir);
  }

  std::string file(std::string_view leaf) const { return folder + std::string(leaf); }

  // The records of a file (the standard files are flushed first).
  static std::vector<std::string> lines(const std::string& path) {
    for (int u : {kEvoUnit, kErrUnit, kAvsUnit}) core::flush_unit(u);
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  // The whole text of a file of the folder, every record ended by '\n'.
  std::string text_of(std::string_view leaf) const {
    std::string all;
    for (const auto& l : lines(file(leaf))) all += l + "\n";
    return all;
  }
  // The notices of the warnings file, one line each.
  std::string notices() const {
    std::string all;
    for (const auto& l : lines(file("p.avs"))) all += l.substr(std::min<std::size_t>(1, l.size()));
    return all;
  }

  std::filesystem::path dir;
  std::string folder;

 private:
  std::string tag_;
};

}  // namespace work_files_test
