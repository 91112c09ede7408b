// The surface graphs: DibSuperficie3D on 10^3, 10^4 and 2.5 10^5 points,
// with discrete variables (20 x 15 distinct values, so that most points
// fall on others) and with continuous ones (every x and y distinct, the
// grid capped at 512 a side), in 3-D and in 2-D, against reading the same
// points from "datosxyz.grf"; and the minimum filter over the repeated
// points of the discrete set.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/colors.hpp"
#include "core/units.hpp"
#include "graphs/graph_files.hpp"
#include "graphs/graph_settings.hpp"
#include "graphs/surfaces.hpp"
#include "platform/message_box.hpp"
#include "platform/toolkit.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kUnidad = 62;

// Three parallel columns: entry k of x, y and z together is point k.
struct Puntos {
  std::vector<float> x, y, z;
};

// The seed is fixed, so equal arguments give the same points in every benchmark. In the discrete
// set x is one of 0 to 19 and y one of 0 to 14, at most 300 places, so 10,000 points put about 33
// on each.
Puntos puntos(int n, bool continuos) {
  std::mt19937 gen(12345);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  Puntos p;
  for (int k = 0; k < n; ++k) {
    const float a = continuos ? 20.0f * u(gen) : static_cast<float>(gen() % 20);
    const float b = continuos ? 15.0f * u(gen) : static_cast<float>(gen() % 15);
    // The random part of z makes points that share x and y differ in height, which gives the
    // minimum filter something to choose between.
    p.x.push_back(a);
    p.y.push_back(b);
    p.z.push_back(100.0f + 50.0f * u(gen) + 3.0f * a - 2.0f * b);
  }
  return p;
}

// A window to draw into and the graph settings at their defaults.
struct Ventana {
  int h = -1;
  // The child window has to exist and be selected before anything is drawn; h keeps its handle.
  Ventana() {
    platform::reset_toolkit();
    platform::open_main_window(128);
    platform::place_main_window(0, 0, 1280, 1024, 0, 167);
    h = platform::open_child_window_pixels(0, 0, 0, 708, 630, "");
    platform::select_window(h);
    core::IniColores();
    graphs::IniConsolaGraficos();
  }
  // Puts the settings back, so a Grafico3D or FiltroMinimo set by one benchmark does not reach the
  // next.
  ~Ventana() {
    graphs::IniConsolaGraficos();
    platform::clear_message_boxes();
    platform::reset_toolkit();
  }
};

void BM_DibSuperficie3D(benchmark::State& state) {
  const Ventana v;
  const Puntos p = puntos(static_cast<int>(state.range(0)), state.range(1) != 0);
  // Set after v is built, because its constructor runs IniConsolaGraficos over these same
  // settings.
  graphs::AJUSTES_GRAFICOS.Grafico3D = state.range(2) != 0 ? 1 : 0;
  for (auto _ : state) {
    // The call gets a fresh, writable copy of z and fresh limits in each round, so nothing it
    // might change carries over. The copy is part of the measured time.
    std::vector<float> z = p.z;
    float zmin = 100.0f, zmax = 210.0f;
    graphs::DibSuperficie3D(static_cast<int>(z.size()), p.x, p.y, z, "Superficie", "VD 1", "VD 2", "Fp", zmin, zmax);
    benchmark::DoNotOptimize(graphs::UltimaSuperficie().malla.z.data());
  }
  state.counters["gx"] = graphs::UltimaSuperficie().gx;
  state.counters["gy"] = graphs::UltimaSuperficie().gy;
}

void BM_FiltroMinimo(benchmark::State& state) {
  const Ventana v;
  const Puntos p = puntos(static_cast<int>(state.range(0)), false);
  graphs::AJUSTES_GRAFICOS.FiltroMinimo = 1;
  graphs::AJUSTES_GRAFICOS.Grafico3D = 0;
  for (auto _ : state) {
    std::vector<float> z = p.z;
    float zmin = 100.0f, zmax = 210.0f;
    graphs::DibSuperficie3D(static_cast<int>(z.size()), p.x, p.y, z, "Superficie", "VD 1", "VD 2", "Fp", zmin, zmax);
  }
}

void BM_LeeArchivoXYZ(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  // The process number in the folder name keeps two runs at the same time from writing over each
  // other's file.
  const fs::path dir = fs::temp_directory_path() / ("vortane_surfaces_bench_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string file = (dir / "datosxyz.grf").string();
  const Puntos p = puntos(n, state.range(1) != 0);
  core::open_unit(kUnidad, file, core::OpenStatus::Replace, core::Form::Formatted);
  // The two sizes multiply to the number of records that follow: 250,000 points are announced as
  // 2,500 by 100.
  graphs::EscCabeceraXYZ(kUnidad, n / 100, 100, 2);
  for (int k = 0; k < n; ++k) {
    const std::vector<double> x{p.x[static_cast<std::size_t>(k)], p.y[static_cast<std::size_t>(k)]};
    graphs::EscRegistroXYZ(kUnidad, k + 1, x, p.z[static_cast<std::size_t>(k)], 1.0e9);
  }
  // The unit is closed before the timed loop opens the same file by name, so the reader finds it
  // complete.
  core::close_unit(kUnidad);
  for (auto _ : state) {
    graphs::DatosXYZ d;
    graphs::LeeArchivoXYZ(file, d);
    benchmark::DoNotOptimize(d.z.data());
  }
  // With an error code remove_all reports a failure instead of throwing, so a folder left behind
  // does not stop the run.
  std::error_code ec;
  fs::remove_all(dir, ec);
}

// Arguments are size, continuous or not, and 3-D or not, read back as range(0) to range(2); the
// loops register 3 x 2 x 2 = 12 cases.
void casos(benchmark::internal::Benchmark* b) {
  for (int n : {1000, 10000, 250000})
    for (int continuos : {0, 1}) b->Args({n, continuos, 1})->Args({n, continuos, 0});
}

BENCHMARK(BM_DibSuperficie3D)->Apply(casos)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FiltroMinimo)->Arg(10000)->Arg(250000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeeArchivoXYZ)
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({250000, 0})
    ->Args({250000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
