// The model view: the drawing model of a generated frame of bars from
// 10,000 to 100,000 elements (it must grow linearly), and one frame of a
// model window against a bare display list of the same segments, both
// rendered offscreen on Mesa's software renderer in the same run.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <vector>

#include "core/colors.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "input/problem_control.hpp"
#include "platform/gl_context.hpp"
#include "platform/toolkit.hpp"
#include "view3d/drawing_model.hpp"
#include "view3d/model_view.hpp"
#include "view3d/view_state.hpp"
#include "view_bench_support.hpp"

namespace {

using view_bench::frame;
using view_bench::open_window;

void BM_CreaModeloGrafico(benchmark::State& state) {
  frame(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    view3d::CreaModeloGrafico();
    benchmark::DoNotOptimize(view3d::MODELO_GRAFICO.NumLineas);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CreaModeloGrafico)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_DibujoModelo(benchmark::State& state) {
  frame(static_cast<int>(state.range(0)));
  open_window();
  view_bench::draw_loaded(state);
  for (auto _ : state) view3d::DibujoModelo();
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DibujoModelo)->Arg(100000)->Unit(benchmark::kMillisecond);

// An interaction frame: the lists already compiled, called again.
void BM_Interaccion(benchmark::State& state) {
  frame(static_cast<int>(state.range(0)));
  open_window();
  view_bench::draw_loaded(state);
  for (auto _ : state) {
    view3d::VISTA.Azimut += 1;
    view3d::VtM_pintar(1, -1, 1);
  }
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Interaccion)->Arg(100000)->Unit(benchmark::kMillisecond);

// The reference: the same segments in one display list, compiled and
// called in the same window.
void BM_ListaDesnuda(benchmark::State& state) {
  frame(static_cast<int>(state.range(0)));
  const int h = open_window();
  view_bench::draw_loaded(state);
  int pl = 0, pc = 0, nf = 0, nc = 0, np = 0, len = 0;
  std::string type;
  core::BUSCA("LINS", pl);
  core::BUSCA("CPUN", pc);
  core::TAMANO("CPUN", nf, nc, np, type, len);
  const int m = view3d::MODELO_GRAFICO.NumLineas;
  const std::int32_t* L = core::IA(pl);
  const float* P = core::RA(pc);
  for (auto _ : state) {
    platform::gl_select_window(h);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glNewList(1, GL_COMPILE);
    glBegin(GL_LINES);
    for (int j = 0; j < m; ++j)
      for (int i : {L[j], L[j + m]}) glVertex3f(P[i - 1], P[i - 1 + nf], P[i - 1 + 2 * nf]);
    glEnd();
    glEndList();
    glCallList(1);
    platform::gl_swap_buffers(h);
  }
}
BENCHMARK(BM_ListaDesnuda)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
