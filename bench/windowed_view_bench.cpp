// The interaction frame of the model view (VtM_pintar 1, -1, 1) of a
// generated frame of 100,000 bars, first in the headless backend's
// offscreen pbuffer, then in a real model window on a virtual X server of
// the benchmark's own; the windowed frame gives its time as a ratio to the
// pbuffer frame of the same run ("respecto_pbuffer").
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/gl_context.hpp"
#include "platform/script.hpp"
#include "platform/toolkit.hpp"
#include "platform/windowed.hpp"
#include "view3d/model_view.hpp"
#include "view3d/view_state.hpp"
#include "view_bench_support.hpp"
#include "windows/virtual_display.hpp"

namespace {

using view_bench::frame;
using view_bench::open_window;

// Seconds per frame of the pbuffer run; 0 before it ran.
double pbuffer_frame = 0.0;

// Times the interaction frames of the model in the window; seconds per frame.
double interaction_frames(benchmark::State& state) {
  frame(static_cast<int>(state.range(0)));
  const int h = open_window();
  // A script is the user: a notice of the drawing is shown and goes on its
  // own instead of waiting for a click.
  std::string error;
  platform::load_script_text("# the benchmark\n", error);
  core::ESTADO_MODELO.ModeloCargado = 1;
  view3d::RefrescarModelo();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    view3d::VISTA.Azimut += 1;
    view3d::VtM_pintar(1, -1, 1);
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // The renderer that drew, to read the ratio by.
  platform::gl_select_window(h);
  if (const GLubyte* renderer = glGetString(GL_RENDERER)) state.SetLabel(reinterpret_cast<const char*>(renderer));
  return state.iterations() > 0 ? took.count() / static_cast<double>(state.iterations()) : 0.0;
}

void BM_InteraccionPbuffer(benchmark::State& state) {
  platform::use_headless_backend();
  pbuffer_frame = interaction_frames(state);
}
BENCHMARK(BM_InteraccionPbuffer)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_InteraccionVentana(benchmark::State& state) {
  static windows_test::VirtualDisplay display;
  if (display.name().empty()) {
    state.SkipWithError("no virtual X server (Xvfb)");
    return;
  }
  setenv("DISPLAY", display.name().c_str(), 1);
  if (!platform::use_windowed_backend()) {
    state.SkipWithError("the virtual X server does not open");
    return;
  }
  const double windowed = interaction_frames(state);
  if (pbuffer_frame > 0.0) state.counters["respecto_pbuffer"] = windowed / pbuffer_frame;
  platform::use_headless_backend();
}
BENCHMARK(BM_InteraccionVentana)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
