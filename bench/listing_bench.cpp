// The results listing ("ULVORE") against writing the same bytes, on two
// models analysed once before the rounds (not timed):
//
//   BM_ListadoResultados/modelo:0   the space truss of 20 bays of
//                  tests/space_truss.hpp (9261 nodes, 59,660 bars, two
//                  load states)
//   BM_ListadoResultados/modelo:1   a plate in plane stress of 50 x 2000
//                  four-node elements (100,000 elements, 102,051 nodes,
//                  one load state)
//
// One iteration runs kRondas rounds, each the listing and then the
// reference: the listing rewinds the results unit, lists and flushes it;
// the reference writes the bytes the listing wrote (read back once, after
// the first round) to another file of the same folder in one fwrite and
// closes it.  Alternating the two within each round lets both meet the same
// load of the machine, which is shared with other work: the counters give
// the fastest round of each (listado, escritura, in seconds), their ratio
// (the goal is at most 2) and the megabytes written.
//
// Both sides handle their file alike: each writes over its own copy of the
// previous round, of the same size, and cuts it to nothing first inside the
// timed part (the listing's first write after the rewind truncates the
// results file; the reference opens its copy truncating), so both pay for
// the page cache the old bytes leave.  The reference's copy is written once
// before the rounds, untimed, so that its first round finds one too.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "analysis/analysis_state.hpp"
#include "analysis/driver.hpp"
#include "bench_support.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/work_files.hpp"
#include "core/units.hpp"
#include "model_input/reader.hpp"
#include "results/laws.hpp"
#include "results/results_listing.hpp"
#include "space_truss.hpp"

namespace {

constexpr int kFirstUnit = 74;  // errors, warnings, evolution, results
constexpr int kRondas = 5;

// The data file of the plate: nx x ny elements of 1 m, nx along X, fixed
// along its lower edge, loaded on its upper edge: one load state, since the
// stresses of a second one would not fit in the pool beside the first.
std::string placa(int nx, int ny) {
  const int s = nx + 1;  // nodes per row
  const int top = ny * s + 1;
  const std::string borde = "{" + std::to_string(top) + " A " + std::to_string(top + nx) + "}";
  return "*CONTROL DEL PROBLEMA\nIDPR = PLACA\nTITU = \"Placa\"\nIDPU = TOEF\nTIPEJ = AMEF\nTIPEST = EP_EF_XY\n"
         "PAEF = ULVO\nSISUNI = SI\n*PARAMETROS DE ANALISIS\n>TIPO DE ANALISIS\nTIPAN = LINE\n>COORDENADAS\n"
         "1 0 0 0 L " + std::to_string(s) + " 1 1 0 0\nP " + std::to_string(ny + 1) + " " + std::to_string(s) +
         " 0 1 0\n>RESTRICCIONES\nTODO DZ GX GY GZ\n{1 A " + std::to_string(s) +
         "} DX DY\n>MATERIALES\n1 2.1E11 0 0.3 78500\n>PROPIEDADES\n1 0.01\n>ELEMENTOS\nGRUP EPTP 4\n1 1 2 " +
         std::to_string(s + 2) + " " + std::to_string(s + 1) + " 1 1 0 0 L " + std::to_string(nx) +
         " 1 1 1 1 1\nP " + std::to_string(ny) + " " + std::to_string(nx) + " " + std::to_string(s) + " " +
         std::to_string(s) + " " + std::to_string(s) + " " + std::to_string(s) +
         "\n>CARGAS\nESTADO \"Viento\"\nCARGAS EN NUDOS\n" + borde + " 1000 -2000 0\n*FIN\n";
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The folders of the models, kept to the end of main, while the unit table
// their files close in still stands (a load finds the data file of the
// previous one by its name).
std::map<int, std::unique_ptr<bench_support::BenchFolder>>& folders() {
  static std::map<int, std::unique_ptr<bench_support::BenchFolder>> f;
  return f;
}

void BM_ListadoResultados(benchmark::State& state) {
  const bool plate = state.range(0) == 1;
  auto& kept = folders()[static_cast<int>(state.range(0))];
  kept = std::make_unique<bench_support::BenchFolder>(plate ? "listado_placa" : "listado_celosia", kFirstUnit);
  const bench_support::BenchFolder& folder = *kept;
  const std::string path = (folder.dir() / "modelo.dvt").string();
  std::ofstream(path, std::ios::binary) << (plate ? placa(50, 2000) : testsupport::celosia_espacial(20, "CELOSIA").text);
  bench_support::prepare_analysis_load(folder, path);
  model_input::LECDAT(0);
  if (core::STATUS != 0) return state.SkipWithError("the model was not loaded");
  analysis::OrdenAnalisis("ANALISIS");
  {
    analysis::PrefijoAnalisis prefix;
    analysis::AnalisisLineal(0);
  }
  if (core::STATUS != 0 || analysis::ESTADO_RESULTADOS.HayTensiones == 0)
    return state.SkipWithError("the analysis failed");

  const int sal = core::FICHSES.IFSAL;
  const std::string copia = (folder.dir() / "copia").string();
  std::string bytes;
  const auto escribe_copia = [&] {
    std::FILE* f = std::fopen(copia.c_str(), "wb");
    const bool ok = f != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return f != nullptr && std::fclose(f) == 0 && ok;
  };
  double listado = std::numeric_limits<double>::infinity();
  double escritura = listado;
  for (auto _ : state) {
    for (int r = 0; r < kRondas; ++r) {
      auto t0 = std::chrono::steady_clock::now();
      core::rewind_unit(sal);
      {
        analysis::PrefijoAnalisis prefix;
        core::ORDENES.ListarResultados = 1;
        results::ULVORE();
      }
      core::flush_unit(sal);
      listado = std::min(listado, seconds_since(t0));
      if (core::STATUS != 0 || core::unit_write_error(sal) != 0) return state.SkipWithError("the listing failed");
      if (bytes.empty()) {
        std::ifstream in(folder.dir() / "rst", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        if (!escribe_copia()) return state.SkipWithError("the reference write failed");
      }

      t0 = std::chrono::steady_clock::now();
      const bool ok = escribe_copia();
      escritura = std::min(escritura, seconds_since(t0));
      if (!ok) return state.SkipWithError("the reference write failed");
    }
  }
  std::remove(copia.c_str());
  // What the program releases when it ends, so that the next model loads
  // as into a fresh program.
  results::LiberaLeyes();
  analysis::LiberaAnalisis();
  core::CierraArchivosTrabajo();
  core::ACABAF();
  core::LIMPIA("TODO");
  state.counters["listado"] = listado;
  state.counters["escritura"] = escritura;
  state.counters["razon"] = listado / escritura;
  state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
}

BENCHMARK(BM_ListadoResultados)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("modelo")
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  folders().clear();
  return 0;
}
