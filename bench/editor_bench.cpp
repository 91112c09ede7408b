// The results file in an editor window: a results file of 500,000 lines
// shown as the user asks for it (the real file closed, copied to its
// snapshot, opened again at its end, the snapshot loaded into the editor),
// against a plain copy of the same file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/editor_windows.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "dialogs/editors.hpp"
#include "input/files.hpp"
#include "input/logical_units.hpp"
#include "platform/editor.hpp"
#include "platform/toolkit.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kLines = 500000;

// An installation with its standard files open and a results file of
// kLines listing lines; removed when it goes.
class Installation {
 public:
  Installation() {
    dir_ = fs::temp_directory_path() / ("vortane_bench_editor_" + std::to_string(getpid()));
    fs::create_directories(dir_);
    input::set_working_folder(dir_.string());
    input::iniFichsES("FEnt");
    const std::string line = core::padded("    12  -1.234567E-03   4.567890E+02   0.000000E+00   7.654321E-01", 100);
    for (int k = 0; k < kLines; ++k) core::write_record(core::FICHSES.IFSAL, line);
    core::flush_unit(core::FICHSES.IFSAL);
    platform::open_main_window(128);
    platform::place_main_window(128, 51, 1024, 819, 0, 167);
  }
  ~Installation() {
    input::reset_logical_units();
    platform::reset_toolkit();
    input::set_working_folder("");
    fs::remove_all(dir_);
  }
  std::string results() const { return std::string(core::trimmed(core::FICHSES.NFSAL)); }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

// One installation for the whole run: the benchmarks are run several times.
Installation& installation() {
  static Installation inst;
  return inst;
}

void BM_ResultsInAnEditorWindow(benchmark::State& state) {
  const Installation& inst = installation();
  core::EdicionVentanas& e = core::VENTANAS_EDICION;
  for (auto _ : state) {
    dialogs::EditarArchivo(inst.results(), 0);
    const int h = e.VentanasEdicion[0];
    if (platform::editor_length(h) < kLines) {
      state.SkipWithError("the results file was not shown");
      break;
    }
    state.PauseTiming();
    platform::close_window(h);
    dialogs::EditorVentana(e.NumVentanasEdicion, "", "CERRAR", h);
    e.VentanasEdicion[0] = -1;
    --e.NumVentanasEdicion;
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(fs::file_size(core::host_path(inst.results()))));
}
BENCHMARK(BM_ResultsInAnEditorWindow)->Unit(benchmark::kMillisecond);

// The reference: the same file copied, as the snapshot alone would be.
void BM_PlainCopyOfTheFile(benchmark::State& state) {
  const Installation& inst = installation();
  const fs::path from = core::host_path(inst.results());
  const fs::path to = inst.dir() / "copia.TMP";
  for (auto _ : state) fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(fs::file_size(from)));
}
BENCHMARK(BM_PlainCopyOfTheFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
