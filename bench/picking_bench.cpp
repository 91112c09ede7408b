// Numbers and picking in the model view, each against one frame of the
// same model in the same run: the layer of the numbers of 10,000 elements
// (a font made for each of them, which the glyph cache turns into list
// calls), and the hover pick over a model of 10,000 nodes (the model drawn
// again in selection mode, in software on Mesa).
#include <benchmark/benchmark.h>

#include <array>

#include "core/state.hpp"
#include "view3d/layers.hpp"
#include "view3d/model_view.hpp"
#include "view3d/view_state.hpp"
#include "view_bench_support.hpp"

namespace {

// The frame of 10,000 bars (5,252 nodes) and the one of 20,000 bars
// (10,302 nodes), loaded and drawn once.
void model(benchmark::State& state) {
  const int bars = static_cast<int>(state.range(0));
  view_bench::frame(bars);
  view_bench::open_window();
  view_bench::draw_loaded(state);
}

void BM_DibujoModeloReferencia(benchmark::State& state) {
  model(state);
  for (auto _ : state) view3d::DibujoModelo();
}
BENCHMARK(BM_DibujoModeloReferencia)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_NumerosElementos(benchmark::State& state) {
  model(state);
  for (auto _ : state) view3d::MNUMEL("TODO", "NUME");
  state.counters["textos"] = static_cast<double>(view3d::MODELO_GRAFICO.NumLineas);
}
BENCHMARK(BM_NumerosElementos)->Arg(10000)->Unit(benchmark::kMillisecond);

// One pick under the pointer, as each move of the hover does it, in the
// middle of the frame.
void BM_PicadoRaton(benchmark::State& state) {
  model(state);
  const view3d::AreaModelo& a = view3d::AREA_MODELO;
  const int x = static_cast<int>((a.x0 + a.x1) / 2), y = static_cast<int>((a.y0 + a.y1) / 2);
  std::array<int, 10> names{};
  int hits = 0;
  for (auto _ : state) {
    view3d::SeleccionGL(16, 16, x, y, "NUEL", names, hits);
    benchmark::DoNotOptimize(names[0]);
  }
  state.counters["registros"] = hits;
}
BENCHMARK(BM_PicadoRaton)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
