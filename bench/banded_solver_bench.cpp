// The banded triangularisation and solution against LAPACK's banded
// Cholesky dpbtrf and its solve dpbtrs on the same matrices.
//
// The engine's block layout (each equation's band terms together) is exactly
// LAPACK's lower band storage with LDAB = NBANDA, so both work on the same
// buffer.  The references are loaded at run time from the paths CMake found
// (VORTANE_REF_LAPACK/VORTANE_REF_BLAS: Debian's reference liblapack3 and
// libblas3; VORTANE_OPENBLAS: libopenblas0), since both export the same
// symbols and cannot be linked into one program; a missing one leaves its
// cases out (scripts/setup installs both).
//
// Cases: full bands (n, B) = (10000, 100), (20000, 300), (40000, 600); a
// skyline of the same band whose columns start at random heights (the
// profile LOCO skips what dpbtrf computes); the three bands on several threads
// and the band of the 20-bay space truss (26460, 1392) on 1 and 8; the
// solution (RedVecC and Desps against dpbtrs) of one load vector at the
// four sizes and of the truss's two load cases together, on 1 and 8
// threads (args: n, B, load vectors, threads), and each of its two passes
// alone (BM_Vortane_Paso); and the out-of-core
// factorisation and solution through their work files with 2, 4 and 8
// blocks; and the truss's band factorised and solved for two load cases
// out of core in 4, 8 and 15 blocks against in core, in alternating rounds
// (BM_Vortane_FueraDeMemoria_Cociente).  Flops are
// counted as n·(B-1)² for every factorisation and 4·n·B for a solution.
//
// Run with --benchmark_repetitions=N: the "min" row is the fastest
// repetition, its time and its GFLOP/s alike.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <span>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/banded_solver.hpp"
#include "analysis/solution.hpp"
#include "analysis/threads.hpp"
#include "core/state.hpp"
#include "core/units.hpp"

namespace {

using dpbtrf_t = void (*)(const char* uplo, const int* n, const int* kd, double* ab, const int* ldab,
                          int* info, std::size_t uplo_len);
using dpbtrs_t = void (*)(const char* uplo, const int* n, const int* kd, const int* nrhs, const double* ab,
                          const int* ldab, double* b, const int* ldb, int* info, std::size_t uplo_len);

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

// A load vector of n terms.
const std::vector<double>& cargas(int n) {
  static std::map<int, std::vector<double>> cache;
  auto& v = cache[n];
  if (!v.empty()) return v;
  std::mt19937 gen(54321);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  v.resize(static_cast<std::size_t>(n));
  for (double& x : v) x = u(gen);
  return v;
}

// GFLOP/s of the run, and the Gflop of one iteration (from which the
// report works out the rate of the fastest repetition).
void contadores(benchmark::State& state, double flops) {
  state.counters["GFLOPs"] =
      benchmark::Counter(flops * static_cast<double>(state.iterations()) / 1e9, benchmark::Counter::kIsRate);
  state.counters["Gflop"] = flops / 1e9;
}
double flops_factor(int n, int B) { return static_cast<double>(n) * (B - 1) * (B - 1); }
double flops_solucion(int n, int B) { return 4.0 * n * B; }

// The engine's thread count for the factorisation and the solution.
void pon_hilos(benchmark::State& state, int hilos) {
  analysis::HILOS_CALCULO.Hilos = hilos;
  state.counters["hilos"] = hilos;
}

// ---- the engine, in core ----------------------------------------------------------

// The factor of the in-core matrix, with its LOCO, kept per size.
struct Factor {
  std::vector<double> X;
  std::vector<std::int32_t> loco;
};
const Factor& factor(int n, int B) {
  static std::map<std::pair<int, int>, Factor> cache;
  Factor& f = cache[{n, B}];
  if (!f.X.empty()) return f;
  f.X = matriz(n, B, false);
  f.loco.assign(static_cast<std::size_t>(n + B - 1), 0);
  double pivmin = 0.0;
  int singular = 0;
  analysis::calcula_LOCO(f.X, n, B, f.loco);
  analysis::FacAA(f.X, 1.0e-14, pivmin, f.loco, n, B, 1, n, 1, singular, 1);
  return f;
}

void BM_Vortane_FacAA(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0)), B = static_cast<int>(state.range(1));
  const bool skyline = state.range(2) != 0;
  pon_hilos(state, static_cast<int>(state.range(3)));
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
  contadores(state, flops_factor(n, B));
}

// RedVecC and Desps of range(2) load vectors together with the in-core factor.
void BM_Vortane_Solucion(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0)), B = static_cast<int>(state.range(1));
  const int nrhs = static_cast<int>(state.range(2));
  pon_hilos(state, static_cast<int>(state.range(3)));
  Factor f = factor(n, B);
  const std::vector<double>& b = cargas(n);
  std::vector<std::vector<double>> v(static_cast<std::size_t>(nrhs), b);
  std::vector<std::span<double>> vs(v.begin(), v.end());
  for (auto _ : state) {
    state.PauseTiming();
    for (auto& x : v) std::copy(b.begin(), b.end(), x.begin());
    state.ResumeTiming();
    analysis::RedVecC(f.X, vs, f.loco, n, 0, n, B, 1, 0);
    analysis::Desps(f.X, vs, f.loco, n, 0, n, B, 1, 0);
    benchmark::DoNotOptimize(v[0].data());
  }
  contadores(state, nrhs * flops_solucion(n, B));
}

// One pass of the solution alone, of one load vector: range(2) 0 is the
// forward reduction (RedVecC), 1 the back substitution (Desps) of the
// reduced vector.
void BM_Vortane_Paso(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0)), B = static_cast<int>(state.range(1));
  const bool atras = state.range(2) != 0;
  pon_hilos(state, static_cast<int>(state.range(3)));
  Factor f = factor(n, B);
  std::vector<double> b = cargas(n);
  if (atras) analysis::RedVecC(f.X, b, f.loco, n, 0, n, B, 1, 0);
  std::vector<double> v(b);
  for (auto _ : state) {
    state.PauseTiming();
    std::copy(b.begin(), b.end(), v.begin());
    state.ResumeTiming();
    if (atras)
      analysis::Desps(f.X, v, f.loco, n, 0, n, B, 1, 0);
    else
      analysis::RedVecC(f.X, v, f.loco, n, 0, n, B, 1, 0);
    benchmark::DoNotOptimize(v.data());
  }
  contadores(state, flops_solucion(n, B) / 2);
}

// ---- LAPACK's dpbtrf and dpbtrs, reference and OpenBLAS -------------------------------

struct Referencia {
  dpbtrf_t dpbtrf = nullptr;
  dpbtrs_t dpbtrs = nullptr;
  void (*hilos)(int) = nullptr;  // openblas_set_num_threads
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
    r.dpbtrs = reinterpret_cast<dpbtrs_t>(dlsym(lapack, "dpbtrs_"));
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
  // One thread from the start, so that no idle OpenBLAS thread competes with
  // the other cases; the multithreaded rows raise the count for their run.
  setenv("OPENBLAS_NUM_THREADS", "1", 1);
  void* h = dlopen(VORTANE_OPENBLAS, RTLD_NOW | RTLD_LOCAL);
  if (h) {
    r.dpbtrf = reinterpret_cast<dpbtrf_t>(dlsym(h, "dpbtrf_"));
    r.dpbtrs = reinterpret_cast<dpbtrs_t>(dlsym(h, "dpbtrs_"));
    r.hilos = reinterpret_cast<void (*)(int)>(dlsym(h, "openblas_set_num_threads"));
    if (r.hilos) r.hilos(1);
    r.what = VORTANE_OPENBLAS;
  }
#endif
  return r;
}

void corre_dpbtrf(benchmark::State& state, const Referencia& ref) {
  const int n = static_cast<int>(state.range(0)), B = static_cast<int>(state.range(1));
  const bool skyline = state.range(2) != 0;
  const int hilos = static_cast<int>(state.range(3));
  if (ref.hilos) ref.hilos(hilos);
  state.counters["hilos"] = hilos;
  const std::vector<double>& A = matriz(n, B, skyline);
  std::vector<double> X(A.size());
  const int kd = B - 1, ldab = B;
  for (auto _ : state) {
    state.PauseTiming();
    X = A;
    state.ResumeTiming();
    int info = 0;
    ref.dpbtrf("L", &n, &kd, X.data(), &ldab, &info, 1);
    benchmark::DoNotOptimize(X.data());
    if (info != 0) state.SkipWithError("dpbtrf info != 0");
  }
  if (ref.hilos) ref.hilos(1);
  contadores(state, flops_factor(n, B));
}

void corre_dpbtrs(benchmark::State& state, const Referencia& ref) {
  const int n = static_cast<int>(state.range(0)), B = static_cast<int>(state.range(1));
  const int hilos = static_cast<int>(state.range(3));
  if (ref.hilos) ref.hilos(hilos);
  state.counters["hilos"] = hilos;
  // The Cholesky factor of the same matrix, made once per size.
  static std::map<std::pair<int, int>, std::vector<double>> factores;
  std::vector<double>& L = factores[{n, B}];
  const int kd = B - 1, ldab = B, nrhs = static_cast<int>(state.range(2));
  if (L.empty()) {
    L = matriz(n, B, false);
    int info = 0;
    ref.dpbtrf("L", &n, &kd, L.data(), &ldab, &info, 1);
  }
  const std::vector<double>& b = cargas(n);
  std::vector<double> v(b.size() * static_cast<std::size_t>(nrhs));
  for (auto _ : state) {
    state.PauseTiming();
    for (int j = 0; j < nrhs; ++j) std::copy(b.begin(), b.end(), v.begin() + static_cast<std::ptrdiff_t>(j) * n);
    state.ResumeTiming();
    int info = 0;
    ref.dpbtrs("L", &n, &kd, &nrhs, L.data(), &ldab, v.data(), &n, &info, 1);
    benchmark::DoNotOptimize(v.data());
  }
  if (ref.hilos) ref.hilos(1);
  contadores(state, nrhs * flops_solucion(n, B));
}

// ---- the engine, out of core ------------------------------------------------------

namespace fs = std::filesystem;
constexpr int kRibl = 61, kAux1 = 62, kAux2 = 63, kRitb = 64;

fs::path carpeta() {
  static const fs::path dir = fs::temp_directory_path() / ("vortane_band_bench_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir;
}

// The unit on an empty file of its own.  Opened again on the same file, a
// unit would stay as it is (the file's records kept), so the file of an
// earlier round goes first: a round writes RIBL from its start and RITB
// into an empty file, as the analysis, which makes both anew, does.
void abre(int unit, const char* leaf) {
  core::close_unit(unit, true);
  core::open_unit(unit, (carpeta() / leaf).string(), core::OpenStatus::Replace, core::Form::Unformatted);
}

// The matrix in nbloqs blocks of neqb equations on RIBL (rewound).
void escribe_RIBL(const std::vector<double>& A, int neqb, int B, int nbloqs, std::vector<double>& rga) {
  abre(kRibl, "RIBL");
  const std::size_t block = static_cast<std::size_t>(neqb) * B;
  for (int b = 0; b < nbloqs; ++b) {
    std::fill(rga.begin(), rga.end(), 0.0);
    const std::size_t from = static_cast<std::size_t>(b) * block;
    const std::size_t to = std::min(A.size(), from + block);
    std::copy(A.begin() + static_cast<std::ptrdiff_t>(from), A.begin() + static_cast<std::ptrdiff_t>(to), rga.begin());
    analysis::escribe_bloque(kRibl, rga);
  }
  core::rewind_unit(kRibl);
}

// RIBL as escribe_RIBL leaves it, and the empty AUX1, AUX2 and RITB.
void prepara_archivos(const std::vector<double>& A, int neqb, int B, int nbloqs, std::vector<double>& rga) {
  escribe_RIBL(A, neqb, B, nbloqs, rga);
  abre(kAux1, "AUX1");
  abre(kAux2, "AUX2");
  abre(kRitb, "RITB");
}

// ETRIAN through the files RIBL, AUX1, AUX2 and RITB in a temporary folder.
void BM_Vortane_ETRIAN_FueraDeMemoria(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0)), B = static_cast<int>(state.range(1));
  const int nbloqs = static_cast<int>(state.range(2));
  pon_hilos(state, static_cast<int>(state.range(3)));
  const int neqb = (n + nbloqs - 1) / nbloqs;
  const std::vector<double>& A = matriz(n, B, false);
  const std::size_t block = static_cast<std::size_t>(neqb) * B;
  std::vector<double> rga(block), rgb(block);
  std::vector<std::int32_t> loco(static_cast<std::size_t>(neqb + B - 1));
  for (auto _ : state) {
    state.PauseTiming();
    prepara_archivos(A, neqb, B, nbloqs, rga);
    state.ResumeTiming();
    double pivmin = 0.0;
    int f = kAux1, g = kAux2, ierr = 0;
    const int rc = analysis::ETRIAN(rga, rgb, 1.0e-14, pivmin, kRibl, kRitb, loco, n, neqb, B, nbloqs,
                                    analysis::bloques_alcanzados(neqb, B), f, g, 1, ierr);
    core::flush_unit(kRitb);
    if (rc != 0) state.SkipWithError("ETRIAN failed");
  }
  for (int u : {kRibl, kAux1, kAux2, kRitb}) core::close_unit(u, true);
  contadores(state, flops_factor(n, B));
}

// RedVecC and Desps of one load vector with the factor in RITB.
void BM_Vortane_Solucion_FueraDeMemoria(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0)), B = static_cast<int>(state.range(1));
  const int nbloqs = static_cast<int>(state.range(2));
  pon_hilos(state, static_cast<int>(state.range(3)));
  const int neqb = (n + nbloqs - 1) / nbloqs;
  const std::size_t block = static_cast<std::size_t>(neqb) * B;
  std::vector<double> rga(block), rgb(block);
  std::vector<std::int32_t> loco(static_cast<std::size_t>(neqb + B - 1));
  {  // the factor, once
    prepara_archivos(matriz(n, B, false), neqb, B, nbloqs, rga);
    double pivmin = 0.0;
    int f = kAux1, g = kAux2, ierr = 0;
    if (analysis::ETRIAN(rga, rgb, 1.0e-14, pivmin, kRibl, kRitb, loco, n, neqb, B, nbloqs,
                         analysis::bloques_alcanzados(neqb, B), f, g, 1, ierr) != 0)
      state.SkipWithError("ETRIAN failed");
    core::flush_unit(kRitb);
  }
  const std::vector<double>& b = cargas(n);
  std::vector<double> v(b.size());
  for (auto _ : state) {
    state.PauseTiming();
    v = b;
    core::rewind_unit(kRitb);
    state.ResumeTiming();
    if (analysis::RedVecC(rga, v, loco, n, kRitb, neqb, B, nbloqs, 0) != 0 ||
        analysis::Desps(rga, v, loco, n, kRitb, neqb, B, nbloqs, 0) != 0)
      state.SkipWithError("the solution failed");
    benchmark::DoNotOptimize(v.data());
  }
  for (int u : {kRibl, kAux1, kAux2, kRitb}) core::close_unit(u, true);
  contadores(state, flops_solucion(n, B));
}

// The band's factorisation and the solution of two load cases together, in
// core and out of core in nbloqs blocks, in alternating rounds (args: n, B,
// blocks, threads): the counters give the fastest round of each, in
// seconds, and "ratio" out of core over in core, with the ratios of the
// factorisation and of the solution alone.  Writing RIBL (the
// assembly's part) is not timed; the factor is read back for the solution
// from RITB, through the triangularisation's two block buffers.
void BM_Vortane_FueraDeMemoria_Cociente(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0)), B = static_cast<int>(state.range(1));
  const int nbloqs = static_cast<int>(state.range(2));
  pon_hilos(state, static_cast<int>(state.range(3)));
  const int neqb = (n + nbloqs - 1) / nbloqs;
  const std::vector<double>& A = matriz(n, B, false);
  const std::vector<double>& b = cargas(n);
  std::vector<std::vector<double>> v(2, b);
  std::vector<std::span<double>> vs(v.begin(), v.end());
  const std::size_t block = static_cast<std::size_t>(neqb) * B;
  std::vector<double> rga(block), rgb(block), X(A.size()), uno(1);
  std::vector<std::int32_t> loco(static_cast<std::size_t>(neqb + B - 1)), loco_n(static_cast<std::size_t>(n + B - 1));
  using reloj = std::chrono::steady_clock;
  // The fastest round of each: the factorisation, the solution, and both.
  struct Tiempos {
    double factor = 1e30, solucion = 1e30, total = 1e30;
    void anota(reloj::time_point t0, reloj::time_point t1, reloj::time_point t2) {
      factor = std::min(factor, std::chrono::duration<double>(t1 - t0).count());
      solucion = std::min(solucion, std::chrono::duration<double>(t2 - t1).count());
      total = std::min(total, std::chrono::duration<double>(t2 - t0).count());
    }
  } dentro, fuera;
  bool fallo = false;
  for (auto _ : state) {
    // In core.
    std::copy(A.begin(), A.end(), X.begin());
    for (auto& x : v) std::copy(b.begin(), b.end(), x.begin());
    auto t0 = reloj::now();
    double pivmin = 0.0;
    int f = 0, g = 0, ierr = 0;
    fallo |= analysis::ETRIAN(X, uno, 1.0e-14, pivmin, 0, 0, loco_n, n, n, B, 1, 1, f, g, 1, ierr) != 0;
    auto t1 = reloj::now();
    fallo |= analysis::RedVecC(X, vs, loco_n, n, 0, n, B, 1, 0) != 0;
    fallo |= analysis::Desps(X, vs, loco_n, n, 0, n, B, 1, 0) != 0;
    dentro.anota(t0, t1, reloj::now());
    // Out of core.
    prepara_archivos(A, neqb, B, nbloqs, rga);
    for (auto& x : v) std::copy(b.begin(), b.end(), x.begin());
    t0 = reloj::now();
    f = kAux1, g = kAux2;
    fallo |= analysis::ETRIAN(rga, rgb, 1.0e-14, pivmin, kRibl, kRitb, loco, n, neqb, B, nbloqs,
                              analysis::bloques_alcanzados(neqb, B), f, g, 1, ierr) != 0;
    core::rewind_unit(kRitb);
    t1 = reloj::now();
    fallo |= analysis::RedVecC(rga, vs, loco, n, kRitb, neqb, B, nbloqs, 0, rgb) != 0;
    fallo |= analysis::Desps(rga, vs, loco, n, kRitb, neqb, B, nbloqs, 0, rgb) != 0;
    fuera.anota(t0, t1, reloj::now());
    benchmark::DoNotOptimize(v[0].data());
  }
  for (int u : {kRibl, kAux1, kAux2, kRitb}) core::close_unit(u, true);
  if (fallo) state.SkipWithError("the factorisation or the solution failed");
  state.counters["dentro_s"] = dentro.total;
  state.counters["fuera_s"] = fuera.total;
  state.counters["ratio"] = fuera.total / dentro.total;
  state.counters["ratio_factor"] = fuera.factor / dentro.factor;
  state.counters["ratio_solucion"] = fuera.solucion / dentro.solucion;
}

// The fastest repetition: on a shared machine the least disturbed one.
double minimo(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }

// The console table, with the GFLOP/s of a "min" row worked out from its
// time, the fastest repetition's (the statistic itself would give the
// slowest rate).
class Informe : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& reports) override {
    std::vector<Run> runs = reports;
    for (Run& r : runs) {
      const auto rate = r.counters.find("GFLOPs"), work = r.counters.find("Gflop");
      if (r.run_type != Run::RT_Aggregate || r.aggregate_name != "min" || rate == r.counters.end() ||
          work == r.counters.end())
        continue;
      const double seconds = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
      if (seconds > 0.0) rate->second.value = work->second.value / seconds;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

const std::vector<std::pair<int, int>> kTamanos{{10000, 100}, {20000, 300}, {40000, 600}};

// The thread counts of the multithreaded rows: 2, 4, 8 and the cores.
std::vector<int> hilos_probados() {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::vector<int> h;
  for (int t : {2, 4, 8})
    if (t <= cores) h.push_back(t);
  if (h.empty() || h.back() != cores) h.push_back(cores);
  return h;
}

void registra() {
  auto comun = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", minimo);
  };
  // Factorisations: the sizes and the skyline single thread; (40000, 600) on threads.
  auto factorizaciones = [&](benchmark::internal::Benchmark* b, bool multihilo) {
    for (auto [n, B] : kTamanos) b->Args({n, B, 0, 1});
    b->Args({20000, 300, 1, 1});  // skyline
    if (multihilo) {
      // The two narrower bands on threads: never slower than on one.
      for (int t : hilos_probados()) b->Args({10000, 100, 0, t});
      for (int t : hilos_probados()) b->Args({20000, 300, 0, t});
      for (int t : hilos_probados()) b->Args({40000, 600, 0, t});
      // The band of the 20-bay space truss (26,460 equations).
      for (int t : {1, 8}) b->Args({26460, 1392, 0, t});
    }
    comun(b);
  };
  // Solutions: the four sizes (the three and the truss's band) on 1 and 8
  // threads, one load vector, and the truss's two load cases together.
  auto soluciones = [&](benchmark::internal::Benchmark* b) {
    for (int t : {1, 8}) {
      for (auto [n, B] : kTamanos) b->Args({n, B, 1, t});
      b->Args({26460, 1392, 1, t});
      b->Args({26460, 1392, 2, t});
    }
    comun(b);
  };
  factorizaciones(benchmark::RegisterBenchmark("BM_Vortane_FacAA", BM_Vortane_FacAA), true);
  soluciones(benchmark::RegisterBenchmark("BM_Vortane_Solucion", BM_Vortane_Solucion));
  auto* pasos = benchmark::RegisterBenchmark("BM_Vortane_Paso", BM_Vortane_Paso);
  for (int t : {1, 8})
    for (int atras : {0, 1}) {
      for (auto [n, B] : kTamanos) pasos->Args({n, B, atras, t});
      pasos->Args({26460, 1392, atras, t});
    }
  comun(pasos);

  static const Referencia ref = carga_referencia();
  if (ref.dpbtrf && ref.dpbtrs) {
    std::fprintf(stderr, "reference LAPACK: %s\n", ref.what.c_str());
    factorizaciones(benchmark::RegisterBenchmark("BM_LAPACK_dpbtrf", [](benchmark::State& s) { corre_dpbtrf(s, ref); }),
                    false);
    soluciones(benchmark::RegisterBenchmark("BM_LAPACK_dpbtrs", [](benchmark::State& s) { corre_dpbtrs(s, ref); }));
  }
  static const Referencia obl = carga_openblas();
  if (obl.dpbtrf && obl.dpbtrs) {
    std::fprintf(stderr, "OpenBLAS: %s\n", obl.what.c_str());
    factorizaciones(
        benchmark::RegisterBenchmark("BM_OpenBLAS_dpbtrf", [](benchmark::State& s) { corre_dpbtrf(s, obl); }),
        obl.hilos != nullptr);
    soluciones(benchmark::RegisterBenchmark("BM_OpenBLAS_dpbtrs", [](benchmark::State& s) { corre_dpbtrs(s, obl); }));
  }
  auto* ooc = benchmark::RegisterBenchmark("BM_Vortane_ETRIAN_FueraDeMemoria", BM_Vortane_ETRIAN_FueraDeMemoria);
  for (int blocks : {2, 4, 8}) ooc->Args({20000, 300, blocks, 1});
  comun(ooc);
  auto* sol = benchmark::RegisterBenchmark("BM_Vortane_Solucion_FueraDeMemoria", BM_Vortane_Solucion_FueraDeMemoria);
  for (int blocks : {2, 4, 8}) sol->Args({20000, 300, blocks, 1});
  comun(sol);
  // The truss's band in 4, 8 and 15 blocks on 8 threads, each round in core
  // then out of core.
  auto* cociente =
      benchmark::RegisterBenchmark("BM_Vortane_FueraDeMemoria_Cociente", BM_Vortane_FueraDeMemoria_Cociente);
  for (int blocks : {4, 8, 15}) cociente->Args({26460, 1392, blocks, 8});
  cociente->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
}

}  // namespace

int main(int argc, char** argv) {
  registra();
  benchmark::Initialize(&argc, argv);
  Informe informe;
  benchmark::RunSpecifiedBenchmarks(&informe);
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(carpeta(), ec);
  return 0;
}
