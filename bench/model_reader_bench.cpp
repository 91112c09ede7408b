// Reading the coordinates block of a model of 100,000 nodes, against reading
// the same file's lines alone through the data-line reader.
//
// The node numbers are scattered over 1..100,003 (so NUDI has gaps and the
// nodes arrive out of order) and the coordinates are reals.  Both
// benchmarks read the whole file once per iteration; the ratio of the
// MLCOOR figure to the lines-only figure is the cost of the block reader
// (registering, ordering and storing the nodes) over the cost of the lines.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/units.hpp"
#include "input/data_line.hpp"
#include "input/general_params.hpp"
#include "input/number_lists.hpp"
#include "model_input/coordinates.hpp"
#include "model_input/line_grammar.hpp"
#include "reader_bench_support.hpp"

namespace {

constexpr int kNodes = 100000;
using reader_bench::kData;

struct ModelFile {
  reader_bench::ReaderFolder folder{"model"};
  std::string path;

  ModelFile() {
    path = folder.path("modelo.dvt");
    std::ofstream out(path, std::ios::binary);
    out << ">COORDENADAS\n";
    for (long k = 1; k <= kNodes; ++k) {
      const long n = (k * 7919) % 100003 + 1;  // distinct: 7919 and 100003 are prime
      out << n << "  " << (k % 317) * 0.25 << "  " << (k / 317) * 0.5 << "  " << (k % 11) << ".125\n";
    }
    out << "*FIN\n";
  }
};

ModelFile& model_file() {
  static ModelFile f;
  return f;
}

void open_data() {
  reader_bench::open_data_file(model_file().path);
}

void start_reading() {
  core::rewind_unit(kData);
  input::IniLectorDatos();
  input::IniListas();
  input::PARAM_GEN.clear();
}

void BM_LinesOnly(benchmark::State& state) {
  open_data();
  std::int64_t lines = 0;
  for (auto _ : state) {
    start_reading();
    while (input::LeeLineaDatos() == 0) {
      benchmark::DoNotOptimize(input::LINEA_DATOS.items[0].dval);
      if (input::LINEA_DATOS.item(1).text[0] == '*') break;
    }
    lines += kNodes;
  }
  state.SetItemsProcessed(lines);
}

void BM_MLCOOR(benchmark::State& state) {
  open_data();
  std::int64_t lines = 0;
  for (auto _ : state) {
    state.PauseTiming();
    core::INIMD();
    core::UNIMD();
    core::PONPREF("Ulvo", "90  ");
    core::TAMMODELO = {};
    core::STATUS = 0;
    state.ResumeTiming();
    start_reading();
    input::LeeLineaDatos();  // the header becomes the current line, as after the block before it
    model_input::MLCOOR();
    if (core::STATUS != 0 || core::TAMMODELO.NumNudos != kNodes) state.SkipWithError("coordinates not read");
    lines += kNodes;
  }
  state.SetItemsProcessed(lines);
}

BENCHMARK(BM_LinesOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MLCOOR)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
