// Loading a model of 100,000 nodes and 200,000 pinned bars through the
// analysis data reader (LECDAT, the reading of "Cargar datos": every block,
// the conversion into the program's model, the node types), against reading
// the same file's lines alone through the data-line reader.
//
// The data file is generated once into a temporary folder: a flat grid of
// 500 x 200 nodes at unit spacing, one bar to the right and one upwards from
// every node that has that neighbour, and 700 diagonals to make up 200,000
// bars, written one line each (no generation letters), with restraints, a
// material, a property set and one load state of nodal loads.  It has none
// of the optional instructions (combinations, envelopes, renumbering,
// listings), so the reader searches the whole file for each of them, as the
// load of such a file does.  The figures to read are the ratio of BM_LECDAT
// to BM_LinesOnly, what the block readers and the steps after them cost over
// the lines themselves, and the ratio of BM_LinesOnly to BM_GetlineStrtod,
// the data-line reader against the plainest reading of the same lines
// (std::getline and strtod of every number).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "bench_support.hpp"
#include "model_input/reader.hpp"

namespace {

constexpr int kColumns = 500, kRows = 200;  // 100,000 nodes
constexpr int kNodes = kColumns * kRows;
constexpr int kBars = 200000;
constexpr int kFirstUnit = 70;  // errors, warnings, evolution, results

struct ModelFile {
  bench_support::BenchFolder folder{"load", kFirstUnit};
  std::string path;
  long lines = 0;

  ModelFile() {
    path = (folder.dir() / "modelo.dvt").string();
    std::ofstream out(path, std::ios::binary);
    auto line = [&](const std::string& text) {
      out << text << '\n';
      ++lines;
    };
    line("*CONTROL DEL PROBLEMA");
    line("IDPR = MALLA");
    line("TIPEST = EE_NA");
    line("*PARAMETROS DE ANALISIS");
    line(">TIPO DE ANALISIS");
    line("TIPAN = LINE");
    line(">COORDENADAS");
    auto node = [](int i, int j) { return 1 + i + kColumns * j; };
    for (int j = 0; j < kRows; ++j)
      for (int i = 0; i < kColumns; ++i)
        line(std::to_string(node(i, j)) + " " + std::to_string(i) + ".0 " + std::to_string(j) + ".0 0.0");
    line(">RESTRICCIONES");
    line("TODO DZ");
    line("1 DX DY");
    line(std::to_string(kColumns) + " DY");
    line(">MATERIALES");
    line("1 2.1E11 0 0.3 78500");
    line(">PROPIEDADES");
    line("1 0.001");
    line(">ELEMENTOS");
    line("GRUP BNA");
    int bar = 0;
    auto bar_line = [&](int a, int b) {
      line(std::to_string(++bar) + " " + std::to_string(a) + " " + std::to_string(b) + " 1 1");
    };
    for (int j = 0; j < kRows; ++j)
      for (int i = 0; i < kColumns; ++i) {
        if (i + 1 < kColumns) bar_line(node(i, j), node(i + 1, j));
        if (j + 1 < kRows) bar_line(node(i, j), node(i, j + 1));
      }
    for (int d = 0; bar < kBars; ++d) {  // diagonals up to the right
      const int i = d % (kColumns - 1), j = d / (kColumns - 1);
      bar_line(node(i, j), node(i + 1, j + 1));
    }
    line(">CARGAS");
    line("ESTADO \"Cargas en la fila superior\"");
    line("CARGAS EN NUDOS");
    std::string top = "{";
    top += std::to_string(node(0, kRows - 1)) + " A " + std::to_string(node(kColumns - 1, kRows - 1)) + "} 0 -1000 0";
    line(top);
    line("*FIN");
  }
};

ModelFile& model_file() {
  static ModelFile f;
  return f;
}

void open_data() { bench_support::open_data(model_file().path); }

void BM_LinesOnly(benchmark::State& state) {
  // The reader delivers every line but the assignments of the control
  // block and of the analysis type (IDPR, TIPEST, TIPAN), which it carries out.
  const long expected = model_file().lines - 3;
  std::int64_t lines = 0;
  for (auto _ : state) {
    state.PauseTiming();
    open_data();
    state.ResumeTiming();
    long n = 0;
    while (input::LeeLineaDatos() == 0) {
      benchmark::DoNotOptimize(input::LINEA_DATOS.items[0].dval);
      ++n;
    }
    if (n != expected) state.SkipWithError("not every line was read");
    lines += n;
  }
  state.SetItemsProcessed(lines);
}

// The same lines read with std::getline, every blank-separated word that is
// a number converted with strtod.
void BM_GetlineStrtod(benchmark::State& state) {
  std::int64_t lines = 0;
  for (auto _ : state) {
    std::ifstream in(model_file().path, std::ios::binary);
    double sum = 0.0;
    for (std::string line; std::getline(in, line); ++lines) {
      const char* p = line.c_str();
      while (*p != '\0') {
        while (*p == ' ') ++p;
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        if (end != p) {
          sum += v;
          p = end;
        } else {
          while (*p != '\0' && *p != ' ') ++p;
        }
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(lines);
}

void BM_LECDAT(benchmark::State& state) {
  std::int64_t lines = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench_support::reset_program_state();
    open_data();
    core::PONPREF("####", "####");
    core::ORDENES.LecturaPendiente = 1;
    state.ResumeTiming();

    model_input::LECDAT(0);

    state.PauseTiming();
    if (core::STATUS != 0 || core::TAMMODELO.NumNudos != kNodes || core::TAMMODELO.NumElementos != kBars)
      state.SkipWithError("the model was not read");
    lines += model_file().lines;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(lines);
}

BENCHMARK(BM_GetlineStrtod)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinesOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LECDAT)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
