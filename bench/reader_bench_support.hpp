// What the two reader benchmarks share: a folder below the system's
// temporary folder, named after the benchmark and the process, with the
// errors and warnings files open, an empty pool, and one of its data files
// open as the problem's data file.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/units.hpp"

namespace reader_bench {

inline constexpr int kErr = 61, kAvs = 62, kData = 63;

// The folder, the errors and warnings files on kErr and kAvs and an empty
// pool; the files are closed and the folder removed when the object goes.
class ReaderFolder {
 public:
  explicit ReaderFolder(const std::string& name) {
    dir_ = std::filesystem::temp_directory_path() / ("vortane_bench_" + name + "_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    core::open_unit(kErr, path("err"), core::OpenStatus::Replace, core::Form::Formatted);
    core::open_unit(kAvs, path("avs"), core::OpenStatus::Replace, core::Form::Formatted);
    core::FICHSES.IFERR = kErr;
    core::FICHSES.IFAVS = kAvs;
    core::INIMD();
    core::UNIMD();
  }
  ~ReaderFolder() {
    core::close_unit(kData);
    core::close_unit(kErr);
    core::close_unit(kAvs);
    std::filesystem::remove_all(dir_);
  }
  ReaderFolder(const ReaderFolder&) = delete;
  ReaderFolder& operator=(const ReaderFolder&) = delete;

  // The path of a file of the folder.
  std::string path(const std::string& leaf) const { return (dir_ / leaf).string(); }

 private:
  std::filesystem::path dir_;
};

// Opens the file on kData (closing what was there) as the problem's data file.
inline void open_data_file(const std::string& path) {
  core::close_unit(kData);
  core::open_unit(kData, path, core::OpenStatus::Old, core::Form::Formatted);
  core::FICHSES.IFENT = kData;
  core::FICHSES.NFENT = path;
}

}  // namespace reader_bench
