// The genetic algorithm's population graphs: a redraw of every graph at
// 1000 generations with 999 constraint series, and the population graph
// of 500 individuals, each against one clear of a function window; the
// largest results store against a plain zeroed block of its size.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "bench_support.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "genetic/ga/graphs_ag.hpp"
#include "genetic/ga/param_ag.hpp"
#include "graphs/function_windows.hpp"
#include "graphs/ga_history.hpp"
#include "platform/toolkit.hpp"

namespace {

// At these sizes a generations x individuals x parameters block holds 1000 x 500 x 60 = 30,000,000
// values.
constexpr int kGen = 1000, kPob = 500, kPar = 60;

// Eleven function windows, graph k in window 1 + (k - 1) mod 11, and a
// store of kGen generations whose constraint rows are full.
struct Ventanas {
  std::array<int, 11> h{};
  Ventanas() {
    bench_support::reset_program_state();
    platform::reset_toolkit();
    platform::open_main_window(128);
    platform::place_main_window(128, 51, 1024, 819, 0, 167);
    for (int& w : h) w = platform::open_child_window(0, false, 0, 0, 3000, 3000, "");
    // The hook captures this, so the object must stay at its address while the hook is set. Window
    // numbers count from 1, and one outside 1 to 11 gives -1.
    graphs::HOOKS.VentanaFunciones = [this](int k) { return k >= 1 && k <= 11 ? h[static_cast<std::size_t>(k - 1)] : -1; };
    graphs::VENTANAS_FUNCIONES.NumVentanas = 11;
    // Graphs 12 and 13 wrap round to windows 1 and 2, which leaves window 10 with graph 10 only.
    for (int k = 1; k <= 13; ++k) graphs::VENTANAS_FUNCIONES.Graficos[static_cast<std::size_t>(k - 1)] = 1 + (k - 1) % 11;
    for (auto [name, v] : {std::pair<std::string_view, int>{"NVP", 30}, {"NVG", 30}, {"NRT", 999}, {"NRE", 999}, {"NRD", 999}}) {
      int pos = 0;
      core::CREA(name, "E", 1, 1, 1, pos);
      core::ESCMDE_1(name, v);
    }
    genetic::ParamAG& p = genetic::PARAM_AG;
    p.MAXGEN = kGen, p.NPOPSIZ = kPob, p.NPARAM = kPar, p.IGEN = kGen, p.PENCP = true;
    // The store must exist before the loops below, which take their bounds from its vectors and
    // write into its rows.
    graphs::MemResultadosAG("CREA", kGen, kPob, kPar);
    graphs::HistorialAG& s = graphs::HISTORIAL_AG;
    for (int f = 0; f < 4; ++f) {
      s.SeriesRest[static_cast<std::size_t>(f)] = 999;
      // The values repeat every 97 entries, from -0.5 up to 96/97 - 0.5, about 0.49, so the series
      // cross zero.
      for (std::size_t i = 0; i < s.RestAG[static_cast<std::size_t>(f)].v.size(); ++i)
        s.RestAG[static_cast<std::size_t>(f)].v[i] = static_cast<float>(i % 97) / 97.0f - 0.5f;
    }
    for (int g = 1; g <= kGen; ++g)
      for (int c = 1; c <= 11; ++c) *s.EstadisticasAG.at(g, c) = static_cast<float>(c + g % 7);
    for (int j = 0; j < kPob; ++j) {
      // 37 and 101 share no factor, so the first 101 individuals get distinct values from 100 to
      // 200 out of order: j = 3 gives 100 + 111 mod 101 = 110.
      p.FOBJPOB[static_cast<std::size_t>(j)] = 100.0 + (j * 37) % 101;
      p.PENPOB[static_cast<std::size_t>(j)] = (j * 13) % 17;
    }
    p.FPMIN1 = 100.0, p.FVOPT = 150.0;
  }
  // The hook is cleared here because it would otherwise point to a destroyed object.
  ~Ventanas() {
    graphs::MemResultadosAG("BORRA", 0, 0, 0);
    graphs::HOOKS.VentanaFunciones = nullptr;
    graphs::VENTANAS_FUNCIONES = {};
    genetic::IniParamAG();
    platform::reset_toolkit();
  }
};

void BM_LimpiezaVentana(benchmark::State& state) {
  const Ventanas v;
  for (auto _ : state) platform::clear_window(v.h[0], 1.0f, 1.0f, 1.0f, 1.0f);
}

void BM_DibFunsAG(benchmark::State& state) {
  const Ventanas v;
  for (auto _ : state) genetic::DibFunsAG(genetic::kTodasVentanasAG, "actv");
}

// Graph 10 alone: its window (10) redrawn with the population ordered again.
void BM_PoblacionAG(benchmark::State& state) {
  const Ventanas v;
  for (auto _ : state) genetic::DibFunsAG(v.h[9], "actv");
}

void BM_CreaAlmacenAG(benchmark::State& state) {
  for (auto _ : state) {
    // No "BORRA" comes between iterations, so from the second one on "CREA" meets the store of the
    // previous one; the single release follows the timed loop.
    graphs::MemResultadosAG("CREA", kGen, kPob, kPar);
    benchmark::DoNotOptimize(graphs::HISTORIAL_AG.poblacion.get());
  }
  graphs::MemResultadosAG("BORRA", 0, 0, 0);
}

void BM_BloqueCeros(benchmark::State& state) {
  // The cast comes first so that the whole product is computed in std::size_t.
  const std::size_t n = static_cast<std::size_t>(kGen) * kPob * kPar;
  for (auto _ : state) {
    // The block is freed at the end of each iteration, so the time covers both calloc and free.
    std::unique_ptr<float, void (*)(void*)> b(static_cast<float*>(std::calloc(n, sizeof(float))), std::free);
    benchmark::DoNotOptimize(b.get());
  }
}

BENCHMARK(BM_LimpiezaVentana)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DibFunsAG)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PoblacionAG)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreaAlmacenAG)->Unit(benchmark::kMicrosecond)->Iterations(5);
// The same unit and iteration count as the store's creation, so the two rows compare directly.
BENCHMARK(BM_BloqueCeros)->Unit(benchmark::kMicrosecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
