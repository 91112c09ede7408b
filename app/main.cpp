// vortane: the program's entry point.
//
//   vortane [--ventanas | --sin-ventanas] [--guion FILE] [--transcripcion FILE] [--eco]
//           [--hilos N] [data file ...]
//
// runs the program.  It shows real windows when a display can be opened and
// no script is given, or with --ventanas (which, without a display, ends with
// "vortane: no se puede abrir la pantalla" and exit code 2); otherwise, or
// with --sin-ventanas, it runs headless.  A script (--guion) is the user
// under either: its lines are the messages (a script that ends closes the
// program as the close button would), and the transcript keeps what a
// person would have seen; while a script runs the program's clock is
// virtual, so that its pauses and timers take no real time.  --hilos sets the
// threads of the factorisation and the solution (0, the default, the cores
// available; 1 a single thread).  Up to four
// data-file arguments are joined with one blank.
//
//   vortane --pool-script FILE
//
// runs a script of pool operations: each line of the script is one
// operation on the named-array pool, and VUELCA lines print the pool's
// reports on the screen.  Errors and notices go to VORTANE.err and
// VORTANE.avs in the current folder.
//
//   vortane --revisar-datos FILE [options]
//
// checks a data file's language without loading it (app/data_check.hpp).
//
//   vortane --help | --version
//
// print the switches, one line each, or the banner's version line, and
// end.  Any other word beginning with "--" is an unknown switch: it is
// named with the usage on the standard error, exit code 2.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/threads.hpp"
#include "app/data_check.hpp"
#include "core/fatal.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/units.hpp"
#include "input/files.hpp"
#include "shell/program.hpp"
#include "platform/clock.hpp"
#include "platform/encoding.hpp"
#include "platform/script.hpp"
#include "platform/transcript.hpp"
#include "platform/windowed.hpp"

namespace {

constexpr int kErrorsUnit = 31, kWarningsUnit = 32, kEvolutionUnit = 33;

int open_standard_files() {
  using core::FICHSES;
  FICHSES.NFERR = "VORTANE.err";
  FICHSES.NFAVS = "VORTANE.avs";
  FICHSES.NFEVD = "VORTANE.evd";
  if (core::open_unit(kErrorsUnit, FICHSES.NFERR, core::OpenStatus::Replace, core::Form::Formatted) ||
      core::open_unit(kWarningsUnit, FICHSES.NFAVS, core::OpenStatus::Replace, core::Form::Formatted) ||
      core::open_unit(kEvolutionUnit, FICHSES.NFEVD, core::OpenStatus::Replace, core::Form::Formatted))
    return 1;
  FICHSES.IFERR = kErrorsUnit;
  FICHSES.IFAVS = kWarningsUnit;
  FICHSES.IFEVD = kEvolutionUnit;
  return 0;
}

// Runs one script line; returns the operation's status.
int run_line(const std::string& line) {
  std::istringstream in(line);
  std::string op;
  in >> op;
  std::string a, b, type;
  int i = 0, j = 0, k = 0, pos = 0;
  if (op == "CREA") {
    in >> a >> type >> i >> j >> k;
    return core::CREA(a, type, i, j, k, pos);
  }
  if (op == "BORRA") {
    in >> a;
    return core::BORRA(a);
  }
  if (op == "AMPLIA" || op == "REDUCE") {
    in >> a >> i >> j >> k;
    return op == "AMPLIA" ? core::AMPLIA(a, i, j, k) : core::REDUCE(a, i, j, k);
  }
  if (op == "CAMBIA") {
    in >> a >> b;
    return core::CAMBIA(a, b);
  }
  if (op == "COMPAD") return core::COMPAD();
  if (op == "PREFIJO") {
    in >> a >> b;
    return core::PONPREF(a, b);
  }
  if (op == "VUELCA") {
    in >> a;
    return core::VUELCA(a == "TCM" ? "TCM " : a, core::kScreenUnit);
  }
  std::cerr << "vortane: operacion desconocida: " << line << "\n";
  return 1;
}

int run_pool_script(const char* path) {
  std::ifstream script(path);
  if (!script) {
    std::cerr << "vortane: no se puede abrir el guion " << path << "\n";
    return 2;
  }
  if (open_standard_files() != 0) {
    std::cerr << "vortane: no se pueden crear los archivos VORTANE.err, .avs y .evd\n";
    return 2;
  }
  core::INIMD();
  core::UNIMD();
  core::PONPREF("####", "####");
  std::string line;
  int failures = 0;
  while (std::getline(script, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (run_line(line) != 0) {
      ++failures;
      std::cout << " (falla: " << line << ")\n";
    }
  }
  core::close_all_units();
  return failures == 0 ? 0 : 1;
}

constexpr std::string_view kUsage =
    "uso: vortane [--ventanas | --sin-ventanas] [--guion GUION] [--transcripcion ARCHIVO] [--eco]\n"
    "             [--hilos N] [archivo de datos ...]\n"
    "     vortane --pool-script GUION\n"
    "     vortane --revisar-datos ARCHIVO [--bloque BLOQUE [--sub SUB] [--valor ID[:T]]...] [--evaluar EXPR]\n"
    "     vortane --help | --version\n"
    "  --ventanas               ventanas en la pantalla, también con un guion\n"
    "  --sin-ventanas           sin ventanas, también con una pantalla\n"
    "  --guion GUION            los mensajes del usuario, de un guion\n"
    "  --transcripcion ARCHIVO  lo que el usuario habría visto, en un archivo\n"
    "  --eco                    la transcripción, en la salida de errores\n"
    "  --hilos N                hilos de la factorización y la solución (0: todos los núcleos)\n"
    "  --pool-script GUION      un guion de operaciones de la memoria dinámica\n"
    "  --revisar-datos ARCHIVO  el lenguaje de un archivo de datos, sin cargarlo\n"
    "  --help                   estas líneas\n"
    "  --version                la versión del programa\n";

// The switches that print and end: --help and --version, or an unknown
// word beginning with "--".  The exit code, or -1 when the program runs.
int switches_that_end(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--help") {
      std::cout << kUsage;
      return 0;
    }
    if (a == "--version") {
      std::cout << shell::kVersion << "\n";
      return 0;
    }
    // The words a switch takes are its own.
    if (a == "--guion" || a == "--transcripcion" || a == "--hilos") {
      ++i;
      continue;
    }
    if (a.substr(0, 2) == "--" && a != "--eco" && a != "--ventanas" && a != "--sin-ventanas") {
      std::cerr << "vortane: opción desconocida: " << a << "\n" << kUsage;
      return 2;
    }
  }
  return -1;
}

// How the program shows itself: as the display and the script say, or as
// a switch forces it.
enum class Windows { Automatic, Shown, Hidden };

struct Options {
  Windows windows = Windows::Automatic;
  std::string script;
  std::string transcript;
  bool echo = false;
  int threads = 0;  // of the factorisation and the solution; 0 the cores available
  std::vector<std::string> arguments;  // the program's path, then the data-file words
};

// false (with a message) when the command line cannot be understood.
bool read_options(int argc, char** argv, Options& o) {
  o.arguments.push_back(argv[0]);
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--guion" || a == "--transcripcion") && i + 1 < argc) {
      (a == "--guion" ? o.script : o.transcript) = argv[++i];
    } else if (a == "--eco") {
      o.echo = true;
    } else if (a == "--ventanas" || a == "--sin-ventanas") {
      o.windows = a == "--ventanas" ? Windows::Shown : Windows::Hidden;
    } else if (a == "--hilos") {
      const std::string n = i + 1 < argc ? argv[++i] : "";
      int value = -1;
      const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), value);
      if (n.empty() || ec != std::errc() || end != n.data() + n.size() || value < 0 ||
          value > analysis::kMaxHilos) {
        std::cerr << "vortane: número de hilos no válido: " << n << " (de 0 a " << analysis::kMaxHilos << ")\n"
                  << kUsage;
        return false;
      }
      o.threads = value;
    } else if (a == "--guion" || a == "--transcripcion") {
      std::cerr << "vortane: falta el archivo de " << a << "\n" << kUsage;
      return false;
    } else {
      o.arguments.push_back(a);
    }
  }
  return true;
}

// Chooses the toolkit's backend: real windows with --ventanas, or when a
// display can be opened and no script is given.  False when --ventanas
// finds no display.
bool choose_backend(const Options& o) {
  if (o.windows == Windows::Hidden) return true;
  if (o.windows == Windows::Automatic && (!o.script.empty() || !platform::display_available())) return true;
  const bool opened = platform::use_windowed_backend();
  return opened || o.windows == Windows::Automatic;
}

// The installed program works only in a working folder of the user's: without
// one it ends at once, saying why.
bool have_working_folder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return true;
  const std::string problem = input::working_folder_problem(exe.string(), input::installation_home());
  if (problem.empty()) return true;
  std::cerr << "vortane: " << platform::latin1_to_utf8(problem) << "\n";
  return false;
}

int run_program(const Options& o) {
  if (!have_working_folder()) return 2;
  if (!choose_backend(o)) {
    std::cerr << "vortane: no se puede abrir la pantalla\n";
    return 2;
  }
  analysis::HILOS_CALCULO.Hilos = o.threads;
  // A scripted run is a replay: its clock only moves as the script says,
  // from the date and time at which the run starts.
  platform::VirtualClock virtual_clock(platform::clock().wall_now());
  virtual_clock.use_process_cpu_time(true);
  if (!o.script.empty()) {
    std::string error;
    if (!platform::load_script(o.script, error)) {
      std::cerr << "vortane: " << error << "\n";
      return 2;
    }
    platform::set_clock(&virtual_clock);
  }
  if (!o.transcript.empty() && !platform::set_transcript_file(o.transcript)) {
    std::cerr << "vortane: no se puede crear la transcripcion " << o.transcript << "\n";
    return 2;
  }
  // The echo shows the transcript on the standard error as it is written;
  // with a transcript file the file takes it and the echo comes at the end.
  if (o.echo && o.transcript.empty()) platform::set_transcript_file("/dev/stderr");

  shell::Principal(o.arguments);

  if (o.echo && !o.transcript.empty())
    for (const std::string& line : platform::transcript()) std::cerr << line << "\n";
  platform::set_transcript_file("");
  platform::set_clock(nullptr);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "--pool-script") {
    if (argc == 3) return run_pool_script(argv[2]);
    std::cerr << kUsage;
    return 2;
  }
  if (argc >= 2 && std::string(argv[1]) == "--revisar-datos")
    return app::run_data_check({argv + 2, static_cast<std::size_t>(argc - 2)});
  if (const int rc = switches_that_end(argc, argv); rc >= 0) return rc;
  Options o;
  if (!read_options(argc, argv, o)) return 2;
  return run_program(o);
}
