// The progress plots of an optimisation run in one function window of
// 1000 x 800 pixels, drawn offscreen with OpenGL, on a built-in problem of
// 75 design variables and 75 constraints whose histories hold 100 rows.
//
//   BM_RedibujoFunciones  one iteration's redraw ("IVFS", the counter at
//                         its last row): the eight areas with the variable,
//                         range, objective, constraint and derivative plots,
//                         75 curves over 100 points in the variable and
//                         derivative plots, the picture copied out at the end.
//   BM_LimpiaVentana      one clear of the window to its background and the
//                         copy of its picture, the yardstick of the redraw.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "bench_support.hpp"
#include "core/colors.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "graphs/function_windows.hpp"
#include "graphs/iteration_histories.hpp"
#include "input/problem_control.hpp"
#include "platform/gl_context.hpp"
#include "platform/toolkit.hpp"

namespace {

constexpr int kAncho = 1000, kAlto = 800;
constexpr int kVariables = 75, kRestricciones = 75;
constexpr int kPrimeraUnidad = 74;

void doubles(std::string_view name, const std::vector<double>& v) {
  int pos = 0;
  core::CREA_C(name, "D", static_cast<int>(v.size()), 1, 1, pos);
  std::copy(v.begin(), v.end(), core::DA(pos));
}

void entero(std::string_view name, int value) {
  int pos = 0;
  core::CREA_C(name, "E", 1, 1, 1, pos);
  core::IA(pos)[0] = value;
}

void peticion(std::string_view refu) {
  int pos = 0;
  core::BUSCA("REFU", pos);
  std::copy_n(refu.data(), 4, core::CHA(pos));
}

// The design of iteration i: every value moves a little, so that the
// curves are not flat.
void diseno(int i) {
  int pos = 0;
  core::BUSCA("VDIS", pos);
  for (int k = 0; k < kVariables; ++k) core::DA(pos)[k] = 10.0 + k + 0.01 * ((i * (k + 3)) % 50);
  core::BUSCA("REST", pos);
  for (int k = 0; k < kRestricciones; ++k) core::DA(pos)[k] = 0.5 - 0.01 * ((i + k) % 90);
  core::BUSCA("FOBJ", pos);
  core::DA(pos)[0] = 1000.0 - i;
}

// The window, the problem and 100 iterations already recorded.
struct Ventana {
  bench_support::BenchFolder folder{"function_windows", kPrimeraUnidad};
  int win = -1;
  bool ok = false;

  Ventana() {
    platform::reset_toolkit();
    platform::open_main_window(128);
    platform::place_main_window(0, 0, 1280, 1024, 0, 167);
    // A child window's frame is 8 pixels across and 30 down.
    win = platform::open_child_window_pixels(0, 0, 0, kAncho + 8, kAlto + 30, "");
    if (!platform::gl_available()) return;
    bench_support::reset_program_state();
    core::ESTADO_OPTIM = {};
    core::IniColores();
    core::INICIF("VORT", (folder.dir() / "Temporales").string() + "/");
    core::PONPREF("####", "####");
    int pos = 0;
    core::CREA_C("REFU", "A", 1, 1, 1, pos);
    core::PONPREF("Vort", "ane ");
    input::ParamsCP.IDPU = "CIM2";
    input::ParamsCP.TIPEJ = "OPTIM   ";
    const std::vector<double> ones(kVariables, 1.0);
    doubles("VDIS", std::vector<double>(kVariables, 10.0));
    doubles("DMIN", ones);
    doubles("DMAX", std::vector<double>(kVariables, 100.0));
    doubles("VOPT", ones);
    doubles("FOBJ", {1000.0});
    std::vector<double> dfob(kVariables);
    for (int k = 0; k < kVariables; ++k) dfob[static_cast<std::size_t>(k)] = k % 2 == 0 ? 1.0 + k : -0.5 * k;
    doubles("DFOB", dfob);
    doubles("DF", ones);
    doubles("REST", std::vector<double>(kRestricciones, 0.5));
    doubles("DRES", {0.0});
    doubles("DG", {0.0});
    for (auto [name, value] : {std::pair<std::string_view, int>{"NREST", kRestricciones}, {"NRGU", kRestricciones},
                               {"NVGU", kVariables}, {"NREG", 0}, {"NRD", 0}, {"NVP", 0}, {"NVG", 0}})
      entero(name, value);

    graphs::IniFunciones();
    graphs::HOOKS.VentanaFunciones = [this](int k) { return k == 1 ? win : -1; };
    graphs::PosVentanasFunciones(kAncho, kAlto);
    graphs::VENTANAS_FUNCIONES.NumVentanas = 1;
    graphs::VENTANAS_FUNCIONES.Activas = 1;
    graphs::VENTANAS_FUNCIONES.Ejecutando[0] = 1;
    for (int i = 1; i <= 100; ++i) {
      diseno(i);
      peticion("IVFS");
      graphs::DibFunciones();
    }
    ok = core::STATUS == 0 && graphs::ContadorIteraciones() == 100;
  }
  ~Ventana() {
    graphs::HOOKS = {};
    graphs::IniFunciones();
    core::INIMD();
    platform::reset_toolkit();
  }
};

std::unique_ptr<Ventana> ventana;

Ventana* prepara(benchmark::State& state) {
  if (!ventana) ventana = std::make_unique<Ventana>();
  if (!ventana->ok) {
    state.SkipWithError("no OpenGL, or the histories could not be recorded");
    return nullptr;
  }
  return ventana.get();
}

void BM_RedibujoFunciones(benchmark::State& state) {
  if (prepara(state) == nullptr) return;
  int i = 100;
  for (auto _ : state) {
    diseno(++i);
    peticion("IVFS");
    graphs::DibFunciones();
  }
  if (core::STATUS != 0) state.SkipWithError("the redraw failed");
}
BENCHMARK(BM_RedibujoFunciones)->Unit(benchmark::kMillisecond);

void BM_LimpiaVentana(benchmark::State& state) {
  Ventana* v = prepara(state);
  if (v == nullptr) return;
  const core::Colores& c = core::COLORES;
  constexpr auto fondo = static_cast<std::size_t>(core::kFondoF);
  for (auto _ : state) {
    platform::select_window(v->win);
    platform::gl_select_window(v->win);
    platform::clear_window(v->win, c.rojo[fondo], c.verde[fondo], c.azul[fondo], 1.0f);
    platform::gl_flush(v->win);
  }
}
BENCHMARK(BM_LimpiaVentana)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  ventana.reset();
  benchmark::Shutdown();
  return 0;
}
