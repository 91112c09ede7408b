// One evaluation of a design against the analysis it needs, and the
// derivatives carried through the variable transformation.
//
// The problems are generated: square space towers of four-node levels
// (2 m apart, 4 m wide), each panel braced by legs, rings and crossed face
// diagonals, NE pinned bars in all, NHC load states of nodal loads at the
// top; one design variable (a round tube's area) per leg, ring and diagonal
// kind of every 50 levels, the weight as objective, and a stress row for
// every bar in every state, reduced to one constraint per property and state
// (so that NE x NHC rows are evaluated within the 5000 constraints a
// problem may have).
//
//   BM_Analisis     the analysis of one evaluation alone (the optimisation
//                   steps, every load state);
//   BM_Evaluacion   one evaluation through the processor ("FOBJ", "REST"):
//                   the design applied, the same analysis, the objective and
//                   the constraints, their scaling.  Counters: the seconds of
//                   each part per evaluation ("aplicar", "analisis",
//                   "funciones", measured on the same steps run one by one),
//                   "diseno" the share of the design side (applying and
//                   functions) in the whole, and "ns_fila" the functions'
//                   nanoseconds per stress row, which stays flat when the
//                   rows grow with NE x NHC.
//
//   BM_MTRSDA       DG = DRES x MTRS through MTRSDA for a diagonal MTRS of
//                   m retained constraints and n variables;
//   BM_ProductoDenso the same product as three plain loops over every
//                   coefficient.  The ratio is what skipping the zeros gives.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/driver.hpp"
#include "bench_support.hpp"
#include "tower_problem.hpp"
#include "core/array_helpers.hpp"
#include "core/text.hpp"
#include "core/work_files.hpp"
#include "design/definitions.hpp"
#include "design/design_application.hpp"
#include "design/design_state.hpp"
#include "design/links.hpp"
#include "design/problem_load.hpp"
#include "input/options.hpp"
#include "input/problem_control.hpp"
#include "model_input/design_characteristics.hpp"
#include "model_input/reader.hpp"
#include "optimisation/evaluation.hpp"
#include "optimisation/objective.hpp"
#include "optimisation/scaling.hpp"
#include "results/conversion.hpp"
#include "results/data_listing.hpp"

namespace {

constexpr int kFirstUnit = 80;  // errors, warnings, evolution, results

bench_support::BenchFolder& folder() {
  static bench_support::BenchFolder f{"evaluation", kFirstUnit};
  return f;
}

// The tower of bench/tower_problem.hpp loaded, then the optimisers'
// interface arrays for every constraint.  false when it failed.
bool carga(int ne, int nhc) {
  if (!bench_support::load_design_problem(folder().dir(), bench_support::tower_file(folder().dir(), ne, nhc)))
    return false;
  using bench_support::crea;
  int nrest = 0, nvo = 0;
  core::LECMDE_1("NREST", nrest);
  int pos = 0;
  core::BUSCA("ICON", pos);
  nvo = core::IA(pos)[2];
  for (auto [name, n] : {std::pair<std::string_view, int>{"F", 1}, {"G", nrest}, {"DF", nvo}}) crea(name, "D", n);
  crea("INDR", "E", nrest);
  core::BUSCA("INDR", pos);
  for (int i = 0; i < nrest; ++i) core::IA(pos)[i] = i + 1;
  return core::STATUS == 0;
}

void flags() {
  core::ESCMDE_1("IFOB", 1);
  core::MRESTI("RESD");
}

void analisis() {
  analysis::OrdenAnalisis("OPT_");
  analysis::ULVOAN(0);
}

void BM_Analisis(benchmark::State& state) {
  if (!carga(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))))
    return state.SkipWithError("the problem was not loaded");
  for (auto _ : state) analisis();
  if (core::STATUS != 0) state.SkipWithError("the analysis failed");
  // The work files of the analysis go now, not at the end of the process.
  core::CierraArchivosTrabajo();
}

using Reloj = std::chrono::steady_clock;
double segundos(Reloj::time_point a, Reloj::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void BM_Evaluacion(benchmark::State& state) {
  const int ne = static_cast<int>(state.range(0)), nhc = static_cast<int>(state.range(1));
  if (!carga(ne, nhc)) return state.SkipWithError("the problem was not loaded");
  double apply = 0, analysis_time = 0, functions = 0;
  for (auto _ : state) {
    flags();
    for (std::string_view o : {"FOBJ", "REST", "BORR"}) optimisation::ORDPRO("MPEFDA", o, "PO");
    optimisation::MPEFDA();

    // The same steps one by one, timed apart.
    state.PauseTiming();
    flags();
    const Reloj::time_point t0 = Reloj::now();
    design::IntOA();
    const Reloj::time_point t1 = Reloj::now();
    analisis();
    const Reloj::time_point t2 = Reloj::now();
    int pos = 0;
    core::BUSCA("OIAO", pos);
    core::put_field(core::CHA(pos), 4, "FUNV");
    core::put_field(core::CHA(pos + 1), 4, "RESV");
    core::put_field(core::CHA(pos + 2), 4, "BORR");
    optimisation::IntAO();
    const Reloj::time_point t3 = Reloj::now();
    apply += segundos(t0, t1), analysis_time += segundos(t1, t2), functions += segundos(t2, t3);
    state.ResumeTiming();
  }
  if (core::STATUS != 0) state.SkipWithError("the evaluation failed");
  core::CierraArchivosTrabajo();
  const double n = static_cast<double>(state.iterations());
  state.counters["aplicar"] = apply / n;
  state.counters["analisis"] = analysis_time / n;
  state.counters["funciones"] = functions / n;
  state.counters["diseno"] = (apply + functions) / (apply + analysis_time + functions);
  state.counters["ns_fila"] = functions / n / (static_cast<double>(ne) * nhc) * 1e9;
}

// ---- the derivatives through the transformation --------------------------------------------

// m retained constraints, n design (= optimisation) variables, MTRS diagonal.
void derivadas(int m, int n) {
  bench_support::reset_program_state();
  core::PONPREF("####", "####");
  const auto d = [](std::string_view name, int nf, int nc, double v) {
    int pos = 0;
    core::CREA_C(name, "D", nf, nc, 1, pos);
    std::fill(core::DA(pos), core::DA(pos) + static_cast<std::ptrdiff_t>(nf) * nc, v);
    return pos;
  };
  const auto e = [](std::string_view name, int nf, int nc, int v) {
    int pos = 0;
    core::CREA_C(name, "E", nf, nc, 1, pos);
    std::fill(core::IA(pos), core::IA(pos) + static_cast<std::ptrdiff_t>(nf) * nc, v);
    return pos;
  };
  const int icpd = e("ICPD", 6, 1, 0), icon = e("ICON", 6, 1, 0);
  core::IA(icpd)[0] = m, core::IA(icpd)[2] = n;
  core::IA(icon)[0] = m, core::IA(icon)[2] = n;
  const int mtrs = d("MTRS", n, n, 0.0);
  for (int i = 0; i < n; ++i) core::DA(mtrs)[i + static_cast<std::ptrdiff_t>(i) * n] = 0.5 + i;
  const int indv = e("INDV", n, 1, 0);
  for (int j = 0; j < n; ++j) core::IA(indv)[j] = j + 1;
  d("DFOB", n, 1, 1.0), e("IDFO", n, 1, -1), d("DF", n, 1, 0.0);
  const int dres = d("DRES", m, n, 0.0);
  for (std::ptrdiff_t k = 0; k < static_cast<std::ptrdiff_t>(m) * n; ++k) core::DA(dres)[k] = 1.0 + static_cast<double>(k % 7);
  e("IDRES", m, n, -1), d("DG", m, n, 0.0);
}

void BM_MTRSDA(benchmark::State& state) {
  derivadas(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    int pos = 0;
    core::BUSCA("IDFO", pos);
    std::fill(core::IA(pos), core::IA(pos) + state.range(1), -1);
    optimisation::MTRSDA();
  }
  if (core::STATUS != 0) state.SkipWithError("MTRSDA failed");
}

void BM_ProductoDenso(benchmark::State& state) {
  const int m = static_cast<int>(state.range(0)), n = static_cast<int>(state.range(1));
  derivadas(m, n);
  int pm = 0, pd = 0, pg = 0;
  core::BUSCA("MTRS", pm), core::BUSCA("DRES", pd), core::BUSCA("DG", pg);
  const double *M = core::DA(pm), *R = core::DA(pd);
  double* G = core::DA(pg);
  for (auto _ : state)
    for (int j = 0; j < n; ++j)
      for (int r = 0; r < m; ++r) {
        double s = 0.0;
        for (int i = 0; i < n; ++i) s += M[i + static_cast<std::ptrdiff_t>(j) * n] * R[r + static_cast<std::ptrdiff_t>(i) * m];
        G[r + static_cast<std::ptrdiff_t>(j) * m] = s;
      }
  benchmark::DoNotOptimize(G[0]);
}

void tamanos(benchmark::internal::Benchmark* b) {
  for (int ne : {100, 1000, 5000})
    for (int nhc : {1, 10}) b->Args({ne, nhc});
}

BENCHMARK(BM_Analisis)->Apply(tamanos)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Evaluacion)->Apply(tamanos)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MTRSDA)->Args({500, 100})->Args({5000, 100})->Args({5000, 1000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductoDenso)->Args({500, 100})->Args({5000, 100})->Args({5000, 1000})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
