// Fixture of the pool tests: an empty pool whose report unit (the errors
// file) and warnings file are temporary files the test can read back.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/pool.hpp"
#include "core/pool_internal.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"

namespace pool_test {

inline constexpr int kErrUnit = 77;
inline constexpr int kAvsUnit = 78;

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The saved pool's folder keeps only its first 60 characters: a longer
    // folder would put the pool's files beside it, where nothing removes them.
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dir_ = std::filesystem::temp_directory_path() /
           ("vortane_pool_" + std::to_string(::getpid()) + "_" + name.substr(0, 16));
    ASSERT_LT(dir_.string().size(), 60u) << dir_;
    std::filesystem::create_directories(dir_);
    saved_ = core::FICHSES;
    ASSERT_EQ(core::open_unit(kErrUnit, err_path(), core::OpenStatus::Replace, core::Form::Formatted), 0);
    ASSERT_EQ(core::open_unit(kAvsUnit, avs_path(), core::OpenStatus::Replace, core::Form::Formatted), 0);
    core::FICHSES.IFERR = kErrUnit;
    core::FICHSES.IFAVS = kAvsUnit;
    core::INIMD();
    core::UNIMD();
  }

  void TearDown() override {
    core::close_unit(kErrUnit);
    core::close_unit(kAvsUnit);
    core::FICHSES = saved_;
    core::INIMD();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::string err_path() const { return (dir_ / "pool.err").string(); }
  std::string avs_path() const { return (dir_ / "pool.avs").string(); }
  std::filesystem::path dir() const { return dir_; }

  static std::vector<std::string> read_lines(int unit, const std::string& path) {
    core::flush_unit(unit);
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }

  // Lines written to the errors file (the pool's report unit) since the
  // last call.
  std::vector<std::string> err() { return since(read_lines(kErrUnit, err_path()), err_seen_); }
  // Lines written to the warnings file since the last call.
  std::vector<std::string> avs() { return since(read_lines(kAvsUnit, avs_path()), avs_seen_); }

  // The expected list-directed error line of the pool: heading, then text.
  static std::string error_text(const std::string& rest) {
    return " " + std::string(core::pool::error_heading()) + rest;
  }

  static void expect_invariants() {
    std::string why;
    EXPECT_TRUE(core::pool_invariants_hold(&why)) << why;
  }

  int create(std::string_view name, std::string_view type, int nf, int nc = 1, int np = 1) {
    int pos = 0;
    EXPECT_EQ(core::CREA(name, type, nf, nc, np, pos), 0) << name;
    return pos;
  }

  static core::pool::Entry entry_of(std::string_view name) {
    std::int32_t top = 0;
    EXPECT_EQ(core::pool::search(name, top), core::pool::Search::Found) << name;
    return core::pool::raw_entry(top);
  }

  static core::pool::Entry entry_at(int k) { return core::pool::raw_entry(core::pool::top_of(k)); }

 private:
  static std::vector<std::string> since(std::vector<std::string> all, std::size_t& seen) {
    std::vector<std::string> out(all.begin() + static_cast<std::ptrdiff_t>(std::min(seen, all.size())), all.end());
    seen = all.size();
    return out;
  }

  std::filesystem::path dir_;
  core::Fichses saved_;
  std::size_t err_seen_ = 0, avs_seen_ = 0;
};

}  // namespace pool_test
