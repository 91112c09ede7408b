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

namespace {

// A plane frame of rigid-jointed bars in XY: a grid of n bars in all, each
// row of nodes joined along and across.
void frame(int bars) {
  core::INIMD();
  core::PONPREF("Ulvo", "90  ");
  const int cols = 100;
  const int rows = (bars / 2) / cols + 2;
  const int nodes = rows * (cols + 1);
  int pos = 0;
  core::CREA("COOR", "D", nodes, 3, 1, pos);
  double* coor = core::DA(pos);
  core::CREA("NUDI", "E", nodes, 1, 1, pos);
  std::int32_t* nudi = core::IA(pos);
  for (int i = 0; i < nodes; ++i) {
    coor[i] = i % (cols + 1);
    coor[i + nodes] = i / (cols + 1);
    coor[i + 2 * nodes] = 0;
    nudi[i] = i + 1;
  }
  std::vector<std::array<int, 2>> ends;
  for (int r = 0; r < rows && static_cast<int>(ends.size()) < bars; ++r)
    for (int c = 0; c < cols && static_cast<int>(ends.size()) < bars; ++c) {
      const int n = r * (cols + 1) + c + 1;
      ends.push_back({n, n + 1});
      if (r + 1 < rows && static_cast<int>(ends.size()) < bars) ends.push_back({n, n + cols + 1});
    }
  const int ne = static_cast<int>(ends.size());
  core::CREA("IGRU", "E", 4, 1, 1, pos);
  std::int32_t* igru = core::IA(pos);
  igru[0] = 2;
  igru[1] = ne;
  igru[2] = 0;
  igru[3] = 2;
  core::CREA("IE01", "E", ne, 6, 1, pos);
  std::int32_t* ie = core::IA(pos);
  for (int e = 0; e < ne; ++e) {
    ie[e] = ends[static_cast<std::size_t>(e)][0];
    ie[e + ne] = ends[static_cast<std::size_t>(e)][1];
    ie[e + 2 * ne] = 1;
    ie[e + 3 * ne] = 1;
  }
  core::CREA("PROE", "D", 1, 12, 1, pos);
  core::DA(pos)[0] = 0.01;
  core::TAMMODELO = {};
  core::TAMMODELO.NumNudos = core::TAMMODELO.MaxNumNudo = nodes;
  core::TAMMODELO.NumElementos = ne;
  core::TAMMODELO.NumGrupos = 1;
  core::TAMMODELO.NumPropiedades = 1;
  core::TAMMODELO.NumMateriales = 1;
  core::TAMMODELO.HayBNRE = 1;
  core::ESTADO_MODELO = {};
  core::ESTADO_MODELO.ElementosTratados = 1;
  core::PONPREF("####", "####");
  input::ParamsCP = {};
  core::IniColores();
  view3d::IniEstadoDibujo();
  view3d::IniInteraccion();
  view3d::IniDibujoModelo();
}

void BM_CreaModeloGrafico(benchmark::State& state) {
  frame(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    view3d::CreaModeloGrafico();
    benchmark::DoNotOptimize(view3d::MODELO_GRAFICO.NumLineas);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CreaModeloGrafico)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// One model window of 800 x 600 pixels.
int open_window() {
  platform::reset_toolkit();
  platform::open_main_window(128);
  platform::place_main_window(0, 0, 1024, 768, 0, 167);
  const int h = platform::open_child_window_pixels(0, 0, 0, 808, 630, "");
  view3d::HOOKS.VentanasModelo = [h] { return std::vector<int>{h}; };
  return h;
}

void BM_DibujoModelo(benchmark::State& state) {
  frame(static_cast<int>(state.range(0)));
  open_window();
  core::ESTADO_MODELO.ModeloCargado = 1;
  view3d::RefrescarModelo();
  for (auto _ : state) view3d::DibujoModelo();
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DibujoModelo)->Arg(100000)->Unit(benchmark::kMillisecond);

// An interaction frame: the lists already compiled, called again.
void BM_Interaccion(benchmark::State& state) {
  frame(static_cast<int>(state.range(0)));
  open_window();
  core::ESTADO_MODELO.ModeloCargado = 1;
  view3d::RefrescarModelo();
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
  core::ESTADO_MODELO.ModeloCargado = 1;
  view3d::RefrescarModelo();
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
