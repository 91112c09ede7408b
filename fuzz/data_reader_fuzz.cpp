// Fuzz target of the data-file reader: every input is a data file, checked
// in this process by the data check of the command line (--revisar-datos),
// which reads it line by line through the data-line reader with its control
// statements, assignments, lists and expressions, as a load reads it.
//
// Built and run by fuzz/build and fuzz/run (libFuzzer, AddressSanitizer and
// UndefinedBehaviorSanitizer).  What the check prints goes nowhere.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/data_check.hpp"

namespace {

std::string& data_file() {
  static std::string path;
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
  std::string folder = "/tmp/vortane_fuzz_datos_XXXXXX";
  if (::mkdtemp(folder.data()) == nullptr) std::abort();
  data_file() = folder + "/entrada.dvt";
  std::atexit([] { std::filesystem::remove_all(std::filesystem::path(data_file()).parent_path()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream out(data_file(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::string path = data_file();
  std::vector<char*> argv{path.data()};
  app::run_data_check(argv);
  return 0;
}
