// The banded triangularisation against LAPACK's banded Cholesky dpbtrf on the
// same matrices, single thread.
//
// The engine's block layout (each equation's band terms together) is exactly
// LAPACK's lower band storage with LDAB = NBANDA, so both factorise the same
// buffer.  The references are loaded at run time from the paths CMake found
// (VORTANE_REF_LAPACK/VORTANE_REF_BLAS: Debian's reference liblapack3 and
// libblas3; VORTANE_OPENBLAS: libopenblas0), since both export the same
// symbols and cannot be linked into one program; a missing one leaves its
// cases out.  To have them: apt-get install liblapack-dev libopenblas-dev.
// OpenBLAS runs with OPENBLAS_NUM_THREADS=1.
//
// Cases: full bands (n, B) = (10000, 100), (20000, 300), (40000, 600); a
// skyline of the same band whose columns start at random heights (the
// profile LOCO skips what dpbtrf computes); and the out-of-core
// factorisation through its work files with 2, 4 and 8 blocks.  Flops are
// counted as n·(B-1)² for every case.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/banded_solver.hpp"
#include "core/state.hpp"
#include "core/units.hpp"

namespace {

using dpbtrf_t = void (*)(const char* uplo, const int* n, const int* kd, double* ab, const int* ldab,
                          int* info, std::size_t uplo_len);

// A diagonally dominant SPD band in the engine's layout.  Skyline: column c
// starts at row first(c) = max(first(c - 1), c - h), h random in [B/8, B - 1]
// (a profile that never steps back, as a well-numbered mesh gives).
const std::vector<double>& matriz(int n, int B, bool skyline) {
  static std::map<std::tuple<int, int, bool>, std::vector<double>> cache;
  auto& X = cache[{n, B, skyline}];
  if (!X.empty()) return X;
  X.assign(static_cast<std::size_t>(n) * B, 0.0);
  std::mt19937 gen(12345);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::uniform_int_distribution<int> h(B / 8, B - 1);
  std::vector<int> first(static_cast<std::size_t>(n), 0);
  for (int c = 1; c < n && skyline; ++c)
    first[static_cast<std::size_t>(c)] = std::max(first[static_cast<std::size_t>(c - 1)], c - h(gen));
  for (int r = 0; r < n; ++r) {
    X[static_cast<std::size_t>(r) * B] = 2.0 * B;
    for (int k = 1; k < B && r + k < n; ++k)
      if (r >= first[static_cast<std::size_t>(r + k)]) X[static_cast<std::size_t>(r) * B + k] = u(gen);
  }
  return X;
}

void contadores(benchmark::State& state, int n, int B) {
  const double flops = static_cast<double>(n) * (B - 1) * (B - 1);
  state.counters["GFLOPs"] =
      benchmark::Counter(flops * static_cast<double>(state.iterations()) / 1e9, benchmark::Counter::kIsRate);
}

// ---- the engine, in core ----------------------------------------------------------

void BM_Vortane_FacAA(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0)), B = static_cast<int>(state.range(1));
  const bool skyline = state.range(2) != 0;
  const std::vector<double>& A = matriz(n, B, skyline);
  std::vector<double> X(A.size());
  std::vector<std::int32_t> loco(static_cast<std::size_t>(n + B - 1));
  for (auto _ : state) {
    state.PauseTiming();
    X = A;
    state.ResumeTiming();
    double pivmin = 0.0;
    int singular = 0;
    analysis::calcula_LOCO(X, n, B, loco);
    analysis::FacAA(X, 1.0e-14, pivmin, loco, n, B, 1, n, 1, singular, 1);
    benchmark::DoNotOptimize(X.data());
    if (singular != 0) state.SkipWithError("singular");
  }
  contadores(state, n, B);
}

// ---- LAPACK's dpbtrf, reference and OpenBLAS -----------------------------------------

struct Referencia {
  dpbtrf_t dpbtrf = nullptr;
  std::string what;
};

Referencia carga_referencia() {
  Referencia r;
#if defined(VORTANE_REF_LAPACK) && defined(VORTANE_REF_BLAS)
  // The reference BLAS first, so that the reference LAPACK binds to it
  // (same soname) whatever the system's BLAS alternative is.
  void* blas = dlopen(VORTANE_REF_BLAS, RTLD_NOW | RTLD_LOCAL);
  void* lapack = blas ? dlopen(VORTANE_REF_LAPACK, RTLD_NOW | RTLD_LOCAL) : nullptr;
  if (lapack) {
    r.dpbtrf = reinterpret_cast<dpbtrf_t>(dlsym(lapack, "dpbtrf_"));
    Dl_info info{};
    void* dgemm = dlsym(lapack, "dgemm_");
    r.what = std::string(VORTANE_REF_LAPACK) + " with dgemm_ from " +
             (dgemm && dladdr(dgemm, &info) && info.dli_fname ? info.dli_fname : "?");
  }
#endif
  return r;
}

Referencia carga_openblas() {
  Referencia r;
#if defined(VORTANE_OPENBLAS)
  setenv("OPENBLAS_NUM_THREADS", "1", 1);
  void* h = dlopen(VORTANE_OPENBLAS, RTLD_NOW | RTLD_LOCAL);
  if (h) {
    r.dpbtrf = reinterpret_cast<dpbtrf_t>(dlsym(h, "dpbtrf_"));
    if (auto set = reinterpret_cast<void (*)(int)>(dlsym(h, "openblas_set_num_threads"))) set(1);
    r.what = VORTANE_OPENBLAS;
  }
#endif
  return r;
}

void corre_dpbtrf(benchmark::State& state, dpbtrf_t dpbtrf) {
  const int n = static_cast<int>(state.range(0)), B = static_cast<int>(state.range(1));
  const bool skyline = state.range(2) != 0;
  const std::vector<double>& A = matriz(n, B, skyline);
  std::vector<double> X(A.size());
  const int kd = B - 1, ldab = B;
  for (auto _ : state) {
    state.PauseTiming();
    X = A;
    state.ResumeTiming();
    int info = 0;
    dpbtrf("L", &n, &kd, X.data(), &ldab, &info, 1);
    benchmark::DoNotOptimize(X.data());
    if (info != 0) state.SkipWithError("dpbtrf info != 0");
  }
  contadores(state, n, B);
}

// ---- the engine, out of core ------------------------------------------------------

// ETRIAN through the files RIBL, AUX1, AUX2 and RITB in a temporary folder.
void BM_Vortane_ETRIAN_FueraDeMemoria(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0)), B = static_cast<int>(state.range(1));
  const int nbloqs = static_cast<int>(state.range(2));
  const int neqb = (n + nbloqs - 1) / nbloqs;
  const std::vector<double>& A = matriz(n, B, false);
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("vortane_band_bench_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  constexpr int kRibl = 61, kAux1 = 62, kAux2 = 63, kRitb = 64;
  auto open = [&](int unit, const char* leaf) {
    core::open_unit(unit, (dir / leaf).string(), core::OpenStatus::Replace, core::Form::Unformatted);
  };
  const std::size_t block = static_cast<std::size_t>(neqb) * B;
  std::vector<double> rga(block), rgb(block);
  std::vector<std::int32_t> loco(static_cast<std::size_t>(neqb + B - 1));
  for (auto _ : state) {
    state.PauseTiming();
    open(kRibl, "RIBL");
    open(kAux1, "AUX1");
    open(kAux2, "AUX2");
    open(kRitb, "RITB");
    for (int b = 0; b < nbloqs; ++b) {
      std::fill(rga.begin(), rga.end(), 0.0);
      const std::size_t from = static_cast<std::size_t>(b) * block;
      const std::size_t to = std::min(A.size(), from + block);
      std::copy(A.begin() + static_cast<std::ptrdiff_t>(from), A.begin() + static_cast<std::ptrdiff_t>(to),
                rga.begin());
      analysis::escribe_bloque(kRibl, rga);
    }
    core::rewind_unit(kRibl);
    state.ResumeTiming();
    double pivmin = 0.0;
    int f = kAux1, g = kAux2, ierr = 0;
    const int rc = analysis::ETRIAN(rga, rgb, 1.0e-14, pivmin, kRibl, kRitb, loco, n, neqb, B, nbloqs,
                                    analysis::bloques_alcanzados(neqb, B), f, g, 1, ierr);
    core::flush_unit(kRitb);
    if (rc != 0) state.SkipWithError("ETRIAN failed");
  }
  for (int u : {kRibl, kAux1, kAux2, kRitb}) core::close_unit(u, true);
  fs::remove_all(dir);
  contadores(state, n, B);
}

// The fastest repetition: on a shared machine the least disturbed one.
double minimo(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }

void registra() {
  static const std::vector<std::pair<int, int>> sizes{{10000, 100}, {20000, 300}, {40000, 600}};
  auto args = [](benchmark::internal::Benchmark* b) {
    for (auto [n, B] : sizes) b->Args({n, B, 0});
    b->Args({20000, 300, 1});  // skyline
    b->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", minimo);
  };
  args(benchmark::RegisterBenchmark("BM_Vortane_FacAA", BM_Vortane_FacAA));

  static const Referencia ref = carga_referencia();
  if (ref.dpbtrf) {
    std::fprintf(stderr, "reference LAPACK: %s\n", ref.what.c_str());
    args(benchmark::RegisterBenchmark("BM_LAPACK_dpbtrf",
                                      [](benchmark::State& s) { corre_dpbtrf(s, ref.dpbtrf); }));
  }
  static const Referencia obl = carga_openblas();
  if (obl.dpbtrf) {
    std::fprintf(stderr, "OpenBLAS: %s (1 thread)\n", obl.what.c_str());
    args(benchmark::RegisterBenchmark("BM_OpenBLAS_dpbtrf",
                                      [](benchmark::State& s) { corre_dpbtrf(s, obl.dpbtrf); }));
  }
  auto* ooc = benchmark::RegisterBenchmark("BM_Vortane_ETRIAN_FueraDeMemoria", BM_Vortane_ETRIAN_FueraDeMemoria);
  for (int blocks : {2, 4, 8}) ooc->Args({20000, 300, blocks});
  ooc->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", minimo);
}

}  // namespace

int main(int argc, char** argv) {
  registra();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
