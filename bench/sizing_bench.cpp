// The sizing methods' own work against what they wait for.
//
//   BM_IteracionStressRatio  one stress-ratio update (MESCV "srat") of a
//                            generated tower of NE bars and NHC load states,
//                            a stress row for every bar in every state: the
//                            ratios asked of the constraint service for
//                            every constraint, the variables updated and
//                            bounded, the table of factors written;
//   BM_AnalisisTorre         one analysis of the same tower (the optimisation
//                            steps), which every stress-ratio iteration runs
//                            once to evaluate its design.  The update should
//                            stay a small fraction of it.
//
//   BM_REDRES                the constraint reduction on nrest random values
//                            in [-0.1, 2) with room for a tenth of them, so
//                            that the threshold is searched for (up to 11
//                            times); no per-property minimum;
//   BM_Ordenacion            sorting the same values, the least a threshold
//                            search by counting can cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "core/array_helpers.hpp"
#include "optimisation/normalisation.hpp"
#include "optimisation/reduction.hpp"
#include "optimisation/stress_ratio.hpp"
#include "tower_problem.hpp"

namespace {

constexpr int kFirstUnit = 80;  // errors, warnings, evolution, results

bench_support::BenchFolder& folder() {
  static bench_support::BenchFolder f{"sizing", kFirstUnit};
  return f;
}

// The tower loaded, its variables normalised and its starting design
// evaluated; false when it failed.
bool torre(int ne, int nhc) {
  const std::string path = bench_support::tower_file(folder().dir(), ne, nhc, ">STRESS RATIO\nNITSR0 = 1\n", false);
  if (!bench_support::load_design_problem(folder().dir(), path)) return false;
  optimisation::MTRSVO();
  core::ESCMDE_1("IFOB", 1);
  core::MRESTI("RESD");
  for (std::string_view o : {"FOBD", "RESD", "BORR"}) optimisation::ORDPRO("MPEFDA", o, "PO");
  optimisation::MPEFDA();
  return core::STATUS == 0;
}

void BM_IteracionStressRatio(benchmark::State& state) {
  if (!torre(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))))
    return state.SkipWithError("the problem was not loaded");
  for (auto _ : state) optimisation::MESCV("srat", 0.0);
  if (core::STATUS != 0) state.SkipWithError("the update failed");
  core::CierraArchivosTrabajo();
}

void BM_AnalisisTorre(benchmark::State& state) {
  if (!torre(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))))
    return state.SkipWithError("the problem was not loaded");
  for (auto _ : state) {
    analysis::OrdenAnalisis("OPT_");
    analysis::ULVOAN(0);
  }
  if (core::STATUS != 0) state.SkipWithError("the analysis failed");
  core::CierraArchivosTrabajo();
}

// ---- the reduction ------------------------------------------------------------------------

std::vector<double> valores(int n) {
  std::mt19937 random(12345);
  std::uniform_real_distribution<double> u(-0.1, 2.0);
  std::vector<double> v(static_cast<std::size_t>(n));
  for (double& x : v) x = u(random);
  return v;
}

void BM_REDRES(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<double> rest = valores(n);
  std::vector<double> resta(rest.size());
  std::vector<std::int32_t> i_rest(4 * rest.size()), indr(rest.size()), indrep(rest.size()), indrco(rest.size());
  const optimisation::Reduccion r{.nrest = n, .nri = 0, .REST = rest, .I_REST = i_rest, .ld_irest = n,
                                  .INDR = indr, .RESTA = resta, .VMAXRO = 1.0, .NMINRO = 1, .NMAXRO = n / 10,
                                  .NMINRP = 0, .INDREP = indrep, .INDRCO = indrco, .IDPU = "CIM2"};
  core::STATUS = 0;
  int m = 0;
  double threshold = 0.0;
  for (auto _ : state) {
    optimisation::REDRES(r, m, threshold);
    benchmark::DoNotOptimize(threshold);
  }
  if (core::STATUS != 0) state.SkipWithError("the reduction failed");
  state.counters["retenidas"] = m;
}

void BM_Ordenacion(benchmark::State& state) {
  const std::vector<double> rest = valores(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::vector<double> v = rest;
    std::sort(v.begin(), v.end());
    benchmark::DoNotOptimize(v.data());
  }
}

BENCHMARK(BM_IteracionStressRatio)->Args({1000, 1})->Args({1000, 5})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalisisTorre)->Args({1000, 1})->Args({1000, 5})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_REDRES)->Arg(500)->Arg(1000)->Arg(2000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ordenacion)->Arg(500)->Arg(1000)->Arg(2000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
