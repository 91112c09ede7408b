// What the tests of the windowed backend share: a virtual X server of
// their own (Xvfb, 1280 x 1024 x 24), started once per test process and
// named in DISPLAY, and the windowed backend made the toolkit's.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/toolkit.hpp"
#include "platform/windowed.hpp"

namespace windows_test {

namespace fs = std::filesystem;

// An X server of the test process's own, on a display number it chooses
// (so that tests running at once never share one); its log keeps every
// client's connection.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    log_ = fs::temp_directory_path() / ("vortane_xvfb_" + std::to_string(getpid()) + ".log");
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      const int out = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
      }
      execl(VORTANE_XVFB, "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
            "-audit", "2", "-ac", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  ~VirtualDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    std::error_code ec;
    fs::remove(log_, ec);
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  const std::string& name() const { return name_; }
  // How many clients have connected so far.
  int connections() const {
    std::ifstream in(log_);
    int n = 0;
    for (std::string line; std::getline(in, line);)
      if (line.find(" connected from ") != std::string::npos) ++n;
    return n;
  }

 private:
  pid_t pid_ = -1;
  std::string name_;
  fs::path log_;
};

// The display of this test process, started at its first use and named in
// DISPLAY for the process and the programs it runs.
inline VirtualDisplay& display() {
  static VirtualDisplay d;
  setenv("DISPLAY", d.name().c_str(), 1);
  return d;
}

// A fresh toolkit under the windowed backend.
class Windowed : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(display().name().empty()) << "no virtual X server";
    ASSERT_TRUE(platform::use_windowed_backend()) << "the display " << display().name() << " does not open";
    platform::reset_toolkit();
  }
  void TearDown() override { platform::reset_toolkit(); }
};

}  // namespace windows_test
