// Benchmarks of the reinforced-concrete checks.
//
//   BM_SeccionHormigon/<routine>  calls of one section check (CMFSSR,
//        CMFRSR, CMFESR, CMFRSC, RCORT_H) on a varying design force; the
//        counter "x_RCORT_H" is its time per call over that of the closed
//        form RCORT_H, both timed in the same run.  CMFRSC runs twice: with
//        the depth of the previous call as its start (as the member check
//        carries it from end 1 to end 2) and from no start; "INTSCI" is the
//        section integrations per call.
//   BM_PasadaRestricciones  one constraint pass of an optimisation step over
//        1,000 concrete members (250 of each kind) x 10 load states: the
//        three dispatchers DTENN_H, DTENT_H and DTENTO_H for every member
//        and state, INF_E_H bracketed by "A_IM" and "C_IM"; per iteration.
//   BM_LecturaEsfuerzos  the reference of the pass: the same end forces
//        read through inf_esfs (three readings of "ESFE" per member and
//        state), per iteration.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_support.hpp"
#include "checks/concrete_bending.hpp"
#include "checks/concrete_circular.hpp"
#include "checks/concrete_compound_bending.hpp"
#include "checks/concrete_info.hpp"
#include "checks/concrete_members.hpp"
#include "checks/concrete_shear_torsion.hpp"
#include "concrete_model.hpp"
#include "results/force_info.hpp"

namespace {

constexpr int kFirstUnit = 84;  // errors, warnings, evolution, results
constexpr double kB = 0.3, kH = 0.5, kR = 0.05;
constexpr double kFck = 2.5e6, kCmh = 1.5, kFyk = 4.1e7, kCma = 1.15;  // kp/m²
constexpr int kMiembros = 1000, kEstados = 10;

// The design force of call i: it wanders over a range so that no two
// calls repeat one another.
double variacion(int i) { return 1.0 + 0.3 * std::sin(0.37 * i); }

enum class Rutina { CMFSSR, CMFRSR, CMFESR, CMFRSC_arrastre, CMFRSC, RCORT_H };

// One call of the routine on the i-th design force; the INTSCI evaluations
// of CMFRSC into evaluations.
double llamada(Rutina r, int i, double& x, int& evaluations) {
  const double k = variacion(i);
  double out = 0, other = 0;
  switch (r) {
    case Rutina::CMFSSR:
      checks::CMFSSR(kB, kH, kR, kFyk, kCma, kFck, kCmh, 0.001 * k, 0.0004, out);
      break;
    case Rutina::CMFRSR:
      checks::CMFRSR(kB, kH, kR, kFyk, kCma, kFck, kCmh, 2, 2, 0.002, 1e5 * k, 1.5e4 / k, out);
      break;
    case Rutina::CMFESR:
      checks::CMFESR(kB, kH, kR, kFyk, kCma, kFck, kCmh, 3, 3, 0.002, 1e5 * k, 1.5e4 / k, 4e3 * k, out);
      break;
    case Rutina::CMFRSC_arrastre:
      checks::CMFRSC(0.6, 0.05, kFyk, kCma, kFck, kCmh, 8, 0.005, 3e5 * k, 4e4 / k, out, x, &evaluations);
      break;
    case Rutina::CMFRSC: {
      double start = 0;
      checks::CMFRSC(0.6, 0.05, kFyk, kCma, kFck, kCmh, 8, 0.005, 3e5 * k, 4e4 / k, out, start, &evaluations);
      break;
    }
    case Rutina::RCORT_H:
      checks::RCORT_H(kB, kH, kR, kFyk, kCma, kFck * k, kCmh, 0.0005, out, other);
      break;
  }
  return out + other;
}

// Seconds of n calls of the routine from call `first` on.
double segundos(Rutina r, int first, int n) {
  double x = 0, sink = 0;
  int evaluations = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = first; i < first + n; ++i) sink += llamada(r, i, x, evaluations);
  const auto t1 = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(sink);
  return std::chrono::duration<double>(t1 - t0).count();
}

// The time per call of the routine over that of RCORT_H, measured in
// alternating rounds so that both see the same machine load.
double relativo_RCORT_H(Rutina r) {
  constexpr int kRounds = 40, kCalls = 1000;
  double t = 0, ref = 0;
  for (int k = 0; k < kRounds; ++k) {
    t += segundos(r, k * kCalls, kCalls);
    ref += segundos(Rutina::RCORT_H, k * kCalls, kCalls);
  }
  return t / ref;
}

// The output files and the program's state, once for the whole run.
struct Instalacion {
  bench_support::BenchFolder folder{"concrete_checks", kFirstUnit};
  Instalacion() {
    bench_support::reset_program_state();
    core::FICHSES.IFERR = kFirstUnit;
    core::FICHSES.IFAVS = kFirstUnit + 1;
    core::FICHSES.IFEVD = kFirstUnit + 2;
    core::FICHSES.IFSAL = kFirstUnit + 3;
    input::ParamsCP.SISUNI = "mkp ";
  }
};
void instala() { static Instalacion instalacion; }

void BM_SeccionHormigon(benchmark::State& state) {
  instala();
  const auto r = static_cast<Rutina>(state.range(0));
  double x = 0;
  int evaluations = 0, i = 0;
  long total_evaluations = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(llamada(r, i++, x, evaluations));
    total_evaluations += evaluations;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["x_RCORT_H"] = relativo_RCORT_H(r);
  if (r == Rutina::CMFRSC || r == Rutina::CMFRSC_arrastre)
    state.counters["INTSCI"] = static_cast<double>(total_evaluations) / static_cast<double>(state.iterations());
  state.SetLabel(std::array<const char*, 6>{"CMFSSR", "CMFRSR", "CMFESR", "CMFRSC (x arrastrada)", "CMFRSC (sin x)",
                                            "RCORT_H"}[static_cast<std::size_t>(state.range(0))]);
}
BENCHMARK(BM_SeccionHormigon)->DenseRange(0, 5);

// 1,000 members of the four kinds, ten profiles of each kind, with forces
// that every check accepts: beams bent about z with shear and torsion,
// columns compressed and bent.
concrete_model::Modelo modelo_grande() {
  concrete_model::Modelo m;
  m.estados = kEstados;
  const float fck = static_cast<float>(kFck), fyk = static_cast<float>(kFyk);
  for (int k = 0; k < 10; ++k) {
    const double s = 1 + 0.05 * k;
    m.perfiles.push_back({"VHSR", {0.5 * s, 0.3, 0.0006, 0.0012, 0.0005}, fck, fyk, fyk, {1, 100, 10, 1, 1}});
    m.perfiles.push_back({"VHST", {0.8 * s, 0.15, 1.2, 0.3, 0.0008, 0.002, 0.0005}, fck, fyk, fyk, {1, 100, 10, 1, 1}});
    m.perfiles.push_back({"PHSR", {0.4 * s, 0.4, 0.0032, 0.0004}, fck, fyk, fyk, {1, 100, 10, 1, 1}});
    m.perfiles.push_back({"PHSC", {0.6 * s, 0.0048, 0.0004}, fck, fyk, fyk, {1, 100, 10, 1, 1}});
  }
  for (int e = 0; e < kMiembros; ++e) {
    const int kind = e % 4, profile = 4 * ((e / 4) % 10) + kind + 1;
    concrete_model::Barra b{profile + 1, 4.0, 0.15, {}};
    for (int st = 0; st < kEstados; ++st) {
      const double f = variacion(e * kEstados + st);
      std::array<double, 12> F{};
      if (kind < 2) {  // beams: shear, torsion, moments about z of both signs
        F = {0, 3000 * f, 1000, 1500 * f, 0, -8000 * f, 0, -2000, 500, -1500 * f, 0, 6000 * f};
      } else {  // columns: compression and moments about both axes
        F = {2e5 * f, 2000, 1000, 300 * f, 6000 * f, 3000, -1.9e5 * f, 2000, 1000, -300 * f, -4000, 2000 * f};
      }
      b.esfuerzos.push_back(F);
    }
    m.barras.push_back(b);
  }
  return m;
}

// The model of the pass, written once.
void modelo_escrito() {
  static const bool escrito = [] {
    instala();
    return concrete_model::escribe(modelo_grande());
  }();
  if (!escrito) std::abort();
}

void BM_PasadaRestricciones(benchmark::State& state) {
  modelo_escrito();
  int ires = 0;
  double dres = 0, v = 0, sum = 0;
  std::string cres;
  for (auto _ : state) {
    checks::INF_E_H(0, "A_IM", ires, dres, cres);
    for (int st = 1; st <= kEstados; ++st)
      for (int e = 1; e <= kMiembros; ++e) {
        checks::DTENN_H(e, st, v);
        sum += v;
        checks::DTENT_H(e, st, v);
        sum += v;
        checks::DTENTO_H(e, st, v);
        sum += v;
      }
    checks::INF_E_H(0, "C_IM", ires, dres, cres);
  }
  benchmark::DoNotOptimize(sum);
  if (core::STATUS != 0) state.SkipWithError("a check failed");
  state.SetItemsProcessed(state.iterations() * kMiembros * kEstados * 3);
}
BENCHMARK(BM_PasadaRestricciones)->Unit(benchmark::kMillisecond);

void BM_LecturaEsfuerzos(benchmark::State& state) {
  modelo_escrito();
  std::array<double, 12> F{};
  int count = 0;
  double sum = 0;
  for (auto _ : state) {
    for (int st = 1; st <= kEstados; ++st)
      for (int e = 1; e <= kMiembros; ++e)
        for (int k = 0; k < 3; ++k) {
          results::inf_esfs(e, st, "ESFE", count, F);
          sum += F[0];
        }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * kMiembros * kEstados * 3);
}
BENCHMARK(BM_LecturaEsfuerzos)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
