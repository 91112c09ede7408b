// Set-up shared by the tests that write through the standard output files:
// a fresh folder of the test, the errors, warnings, evolution and results
// files opened there on the units a test chooses and named in FICHSES, and
// their records read back.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "core/work_files.hpp"

namespace testsupport {

// The units of the standard files a test opens (0: that file stays closed).
struct StandardUnits {
  int err = 0, avs = 0, evd = 0, sal = 0;
};

// How the file of a unit is named in the folder: prefix, unit number and
// suffix, or, by kind, "p.err", "p.avs", "p.evd" and "p.rst".
struct Leaves {
  Leaves(std::string leaf_prefix = "out", std::string leaf_suffix = "", bool kinds = false)
      : prefix(std::move(leaf_prefix)), suffix(std::move(leaf_suffix)), by_kind(kinds) {}
  std::string prefix, suffix;
  bool by_kind;
};
inline const Leaves kLeavesByKind{"", "", true};

// The lines of a file, without their line ends.
inline std::vector<std::string> file_lines(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The standard files of one test.  open() makes a new folder (unique to the
// process and the call: ctest runs the tests in parallel processes) and
// opens the files there; close() closes them and removes the folder.
class StandardFiles {
 public:
  StandardFiles(std::string_view tag, StandardUnits units, Leaves leaves = {})
      : tag_(tag), units_(units), leaves_(std::move(leaves)) {}
  StandardFiles(const StandardFiles&) = delete;
  StandardFiles& operator=(const StandardFiles&) = delete;

  // Opens the files afresh in a new folder and sets IFERR, IFAVS, IFEVD and
  // IFSAL of FICHSES to their units (the other fields are left as they are);
  // with name_errors_file, NFERR holds the path of the errors file.
  void open(bool name_errors_file = false) {
    static int serial = 0;
    dir_ = std::filesystem::temp_directory_path() /
           (tag_ + "_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    for (int u : units())
      ASSERT_EQ(core::open_unit(u, path(u), core::OpenStatus::Replace, core::Form::Formatted), 0) << path(u);
    if (units_.err) core::FICHSES.IFERR = units_.err;
    if (units_.avs) core::FICHSES.IFAVS = units_.avs;
    if (units_.evd) core::FICHSES.IFEVD = units_.evd;
    if (units_.sal) core::FICHSES.IFSAL = units_.sal;
    if (name_errors_file) core::FICHSES.NFERR = core::padded(path(units_.err), 256);
  }

  // Closes the files and removes the folder (nothing when none is open).
  void close() {
    if (dir_.empty()) return;
    for (int u : units()) core::close_unit(u);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    dir_.clear();
  }

  const std::filesystem::path& dir() const { return dir_; }
  // The path of a file of the folder.
  std::string path(std::string_view leaf) const { return (dir_ / leaf).string(); }
  // The path of the file of a standard unit.
  std::string path(int unit) const { return path(leaf(unit)); }
  // The records written so far on a standard unit.
  std::vector<std::string> records(int unit) const {
    core::flush_unit(unit);
    return file_lines(path(unit));
  }
  // The records written so far on a standard unit without their trailing
  // blanks, each ended by '\n'.
  std::string text(int unit) const {
    std::string all;
    for (const std::string& r : records(unit)) all += std::string(core::trimmed(r)) + "\n";
    return all;
  }

 private:
  std::vector<int> units() const {
    std::vector<int> out;
    for (int u : {units_.err, units_.avs, units_.evd, units_.sal})
      if (u) out.push_back(u);
    return out;
  }
  std::string leaf(int unit) const {
    if (!leaves_.by_kind) return leaves_.prefix + std::to_string(unit) + leaves_.suffix;
    return unit == units_.err ? "p.err" : unit == units_.avs ? "p.avs" : unit == units_.evd ? "p.evd" : "p.rst";
  }

  std::string tag_;
  StandardUnits units_;
  Leaves leaves_;
  std::filesystem::path dir_;
};

// A fresh pool under the program's own prefix, with the work files in a
// "Temporales" folder of the test's folder.
inline void fresh_pool_with_work_files(const StandardFiles& files) {
  std::filesystem::create_directories(files.dir() / "Temporales");
  core::INIMD();
  core::UNIMD();
  core::INICIF("VORT", files.path("Temporales") + "/");
  core::PONPREF("Vort", "ane ");
}

}  // namespace testsupport
