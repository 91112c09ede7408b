// An X server of a process's own (Xvfb, 1280 x 1024 x 24), for the tests
// and the benchmarks of the windowed backend.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace windows_test {

// An X server of the test process's own, on a display number it chooses
// (so that tests running at once never share one); its log keeps every
// client's connection.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    log_ = std::filesystem::temp_directory_path() / ("vortane_xvfb_" + std::to_string(getpid()) + ".log");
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
    std::filesystem::remove(log_, ec);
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
  std::filesystem::path log_;
};

}  // namespace windows_test
