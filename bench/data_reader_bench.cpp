// Reading a data file through the data-line reader, against a plain read of
// the same file's records.
//
// Two files of 100,000 lines: one of numbers only (a coordinates block) and
// one that mixes numbers with variables, expressions, assignments, comments
// and a DO loop.  Each benchmark reads its whole file once per iteration;
// the ratio of a reader figure to the plain figure of the same file is the
// cost of the data language per line.  Items per second count the records
// of the file in both.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/units.hpp"
#include "input/data_line.hpp"
#include "input/general_params.hpp"
#include "input/number_lists.hpp"
#include "reader_bench_support.hpp"

namespace {

constexpr int kLines = 100000;
using reader_bench::kData;

enum FileKind { kNumbers = 0, kMixed = 1 };

struct Files {
  reader_bench::ReaderFolder folder{"reader"};
  std::string path[2];

  Files() {
    path[kNumbers] = folder.path("numeros.dvt");
    std::ofstream numbers(path[kNumbers], std::ios::binary);
    for (int k = 1; k <= kLines; ++k)
      numbers << k << "  " << k * 0.25 << "  -1.5  " << (k % 7) << ".125E+01\n";

    path[kMixed] = folder.path("mezcla.dvt");
    std::ofstream mixed(path[kMixed], std::ios::binary);
    int written = 0;
    mixed << "DO i 1 1000\n  i luz*i alto/2\n  n = n+1\nENDDO\n";
    written += 4;
    for (int k = 1; written < kLines; ++k, ++written) {
      switch (k % 5) {
        case 0: mixed << k << " " << k * 0.5 << " 0.0 1.25     ! nudo de apoyo\n"; break;
        case 1: mixed << k << " luz*2 alto/3 n\n"; break;
        case 2: mixed << "n = n+1\n"; break;
        case 3: mixed << k << " luz alto 0.5D0 sqrt(alto)\n"; break;
        default: mixed << "   ! comentario\n"; break;
      }
    }
  }
};

Files& files() {
  static Files f;
  return f;
}

void open_data(FileKind kind) {
  reader_bench::open_data_file(files().path[kind]);
}

void BM_PlainRecords(benchmark::State& state) {
  open_data(static_cast<FileKind>(state.range(0)));
  std::string record;
  std::int64_t lines = 0;
  for (auto _ : state) {
    core::rewind_unit(kData);
    while (core::read_record(kData, record) == 0) ++lines;
    benchmark::DoNotOptimize(record.data());
  }
  state.SetItemsProcessed(lines);
}

void BM_DataReader(benchmark::State& state) {
  open_data(static_cast<FileKind>(state.range(0)));
  std::int64_t lines = 0;
  for (auto _ : state) {
    core::rewind_unit(kData);
    input::IniLectorDatos();
    input::IniListas();
    input::PARAM_GEN.clear();
    input::AnadeParamG("luz", "REAL", 6.0, "Variable");
    input::AnadeParamG("alto", "DOBL", 3.5, "Variable");
    input::AnadeParamG("n", "ENTE", 0, "Variable");
    while (input::LeeLineaDatos() == 0) benchmark::DoNotOptimize(input::LINEA_DATOS.items[0].dval);
    lines += kLines;
  }
  state.SetItemsProcessed(lines);  // records of the file, as for the plain read
}

BENCHMARK(BM_PlainRecords)->Arg(kNumbers)->Arg(kMixed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataReader)->Arg(kNumbers)->Arg(kMixed)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
