// The start-up and the end of the real program, as a user meets them: the
// vortane binary run headless on a script that loads the space truss of
// tests/space_truss.hpp ("Cargar datos"), analyses it ("Analizar", which
// writes the data and results listings) and closes it ("Salir").
//
//   BM_ProcesoCelosia/vanos:n   one run of the program; the counters give
//                  the seconds of
//                    arranque  from the start of the process until it asks
//                              for its first message (ready for the user)
//                    trabajo   the load, the analysis and the drawing
//                    cierre    from "Salir" until the process has ended
//                              (every file closed, the lock and the work
//                              files removed, the memory given back)
//                  and "cierre_arranque", the end over the start-up, both
//                  measured in the same run.
//
// The times are read from outside the program: its transcript goes to a
// pipe, and the script writes a marker into it (the image of a window that
// does not exist, which the program reports at once) when the program asks
// for its first message and again just before "Salir"; the end is the
// moment the waiting for the process returns.
//
// The data file and the installation are made once per size (not timed).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "space_truss.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The marker the script writes: an image of a window that does not exist.
constexpr std::string_view kMarker = "Imagen: ventana 99 no existe";

// An installation folder holding the program (a hard link, or a copy where
// the folders are on different file systems: the program finds its
// installation through the path it runs from), its parameter file and the
// truss's data file.
class Instalacion {
 public:
  explicit Instalacion(int n) {
    dir_ = fs::temp_directory_path() / ("vortane_bench_salida_" + std::to_string(n) + "_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "Parámetros");
    fs::create_directories(dir_ / "Datos");
    std::error_code linked;
    fs::create_hard_link(VORTANE_BINARY, dir_ / "vortane", linked);
    if (linked) fs::copy_file(VORTANE_BINARY, dir_ / "vortane");
    std::ofstream(dir_ / "Parámetros" / "Vortane.par")
        << "PARAMETROS DE INSTALACION DE VORTANE\n\n\n\n\n" << std::string("Matrices en archivos de trabajo   NO\n\n");
    std::ofstream(dir_ / "Datos" / "celosia.dvt", std::ios::binary) << testsupport::celosia_espacial(n, "CELOSIA").text;
    std::ofstream(dir_ / "guion.txt") << "imagen 99 \"\"\narchivo \"Datos/celosia.dvt\"\nmenu 40145\nmenu 40120\n"
                                         "imagen 99 \"\"\nmenu 40124\n";
    fifo_ = dir_ / "transcripcion";
    mkfifo(fifo_.c_str(), 0600);
  }
  ~Instalacion() { fs::remove_all(dir_); }
  Instalacion(const Instalacion&) = delete;
  Instalacion& operator=(const Instalacion&) = delete;

  struct Tiempos {
    bool ok = false;
    double arranque = 0, trabajo = 0, cierre = 0;
  };

  // One run of the program.
  Tiempos run() const {
    Tiempos t;
    // The pipe is opened for reading first, without waiting, and held open
    // for writing too until the program has opened it, so that no read
    // finds it without a writer before the program starts writing.
    const int in = open(fifo_.c_str(), O_RDONLY | O_NONBLOCK);
    const int hold = open(fifo_.c_str(), O_WRONLY);
    fcntl(in, F_SETFL, 0);
    const std::string program = (dir_ / "vortane").string();
    const std::string script = (dir_ / "guion.txt").string();
    std::vector<std::string> words = {program, "--guion", script, "--transcripcion", fifo_.string()};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, in);
    posix_spawn_file_actions_addclose(&actions, hold);
    posix_spawn_file_actions_addchdir_np(&actions, dir_.c_str());
    pid_t pid = 0;
    const auto start = Clock::now();
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      close(in);
      close(hold);
      return t;
    }
    std::vector<Clock::time_point> marks;
    std::string pending;
    char buffer[65536];
    bool held = true;
    int status = 0;
    bool ended = false;
    for (;;) {
      // A program that ends before it writes (a failed start) is seen by
      // its exit, since the pipe is still held for writing here.
      pollfd ready{in, POLLIN, 0};
      if (held && poll(&ready, 1, 100) == 0) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
          ended = true;
          break;
        }
        continue;
      }
      const ssize_t got = read(in, buffer, sizeof buffer);
      if (got <= 0) break;
      const auto now = Clock::now();
      if (held) {
        close(hold);  // the program holds the pipe now
        held = false;
      }
      pending.append(buffer, static_cast<std::size_t>(got));
      for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1))
        if (std::string_view(pending).substr(0, nl) == kMarker) marks.push_back(now);
    }
    if (held) close(hold);
    close(in);
    if (!ended) waitpid(pid, &status, 0);
    const auto end = Clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || marks.size() != 2) return t;
    auto seconds = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); };
    t.ok = true;
    t.arranque = seconds(start, marks[0]);
    t.trabajo = seconds(marks[0], marks[1]);
    t.cierre = seconds(marks[1], end);
    return t;
  }

 private:
  fs::path dir_, fifo_;
};

void BM_ProcesoCelosia(benchmark::State& state) {
  const Instalacion inst(static_cast<int>(state.range(0)));
  Instalacion::Tiempos sum;
  for (auto _ : state) {
    const Instalacion::Tiempos t = inst.run();
    if (!t.ok) {
      state.SkipWithError("the program did not run to its end");
      return;
    }
    sum.arranque += t.arranque;
    sum.trabajo += t.trabajo;
    sum.cierre += t.cierre;
  }
  using benchmark::Counter;
  state.counters["arranque"] = Counter(sum.arranque, Counter::kAvgIterations);
  state.counters["trabajo"] = Counter(sum.trabajo, Counter::kAvgIterations);
  state.counters["cierre"] = Counter(sum.cierre, Counter::kAvgIterations);
  state.counters["cierre_arranque"] = sum.cierre / sum.arranque;
}

BENCHMARK(BM_ProcesoCelosia)->Arg(4)->Arg(20)->ArgName("vanos")->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
