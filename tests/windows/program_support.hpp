// Runs the program of the build in an installation folder of its own, with
// or without the test process's display.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "shell_support.hpp"
#include "windows_support.hpp"

namespace windows_test {

using shell_test::lines_of;
using shell_test::new_installation;
using shell_test::read_file;

struct Outcome {
  int code = -1;
  std::string out, err;
};

// Runs ./vortane with the arguments in dir, its output in salida.txt and
// errores.txt; without_display takes DISPLAY away from it.  A run that
// does not end within the time given is ended.
inline Outcome run_program(const fs::path& dir, const std::string& arguments, bool without_display = false,
                           int seconds = 120) {
  const std::string command = "cd '" + dir.string() + "' && " + (without_display ? "env -u DISPLAY " : "") +
                              "timeout " + std::to_string(seconds) + " ./vortane " + arguments +
                              " > salida.txt 2> errores.txt";
  const int status = std::system(command.c_str());
  Outcome o;
  o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  o.out = read_file(dir / "salida.txt");
  o.err = read_file(dir / "errores.txt");
  return o;
}

}  // namespace windows_test
