// Helpers shared by the test binaries.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

// A fresh folder under the system's temporary folder, unique to this
// process and test (ctest runs tests of one binary in parallel processes),
// removed when it goes out of scope.
class TempDir {
 public:
  explicit TempDir(std::string_view tag = "vortane") {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string leaf(tag);
    leaf += "_" + std::to_string(::getpid());
    if (info) leaf += std::string("_") + info->test_suite_name() + "_" + info->name();
    for (char& c : leaf)
      if (c == '/') c = '_';
    path_ = std::filesystem::temp_directory_path() / leaf;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string file(std::string_view leaf) const { return (path_ / leaf).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace testsupport
