// The bodies and layers of the model view, each against a frame of the same
// model in the geometry view drawn with lines ("Lineal"), measured in the
// same run; the program is started in process, as the headless program
// runs, and the models are loaded and analysed through its commands.
//
//   BM_SolidoTEVM/...       a space frame of 5115 members (HEB 300 columns,
//                           IPE 400 beams) in "Sólido" with the von Mises
//                           stresses: every member cut into 20 pieces of 16
//                           facets, each facet split into the bands of its
//                           values; the whole frame, lists compiled and drawn.
//   BM_CargasCombinacion/.. the loads of a combination of 20 simple states
//                           on a grid of 10,201 nodes (each state loads 500
//                           nodes): every state drawn with the scale
//                           factors and colour range of the whole layer.
//   BM_FuerzasNudos/...     the nodal forces (FY) of a truss grid of 19,881
//                           nodes, the scale factors computed once for the
//                           layer.
//   .../Lineal              the reference frame of each model.
#include <benchmark/benchmark.h>

#include <ostream>
#include <string>

#include "program_bench_support.hpp"
#include "view3d/model_view.hpp"
#include "view3d/view_state.hpp"

namespace {

namespace fs = std::filesystem;

using program_bench::Instalacion;

Instalacion& instalacion() {
  static Instalacion i{"solid"};
  return i;
}

void header(std::ostream& out, const char* id, const char* type) {
  out << "*CONTROL DEL PROBLEMA\nIDPR = " << id << "\nTITU = \"" << id << "\"\nIDPU = TOEF\nTIPEJ = AMEF\nTIPEST = "
      << type << "\nPAEF = ULVO\nSISUNI = SI\n*PARAMETROS DE ANALISIS\n>TIPO DE ANALISIS\nTIPAN = LINE\n";
}

// The space frame: 10 x 10 bays of 5 m x 4 m, 15 floors of 3.5 m.
void space_frame(std::ostream& out) {
  constexpr int nx = 10, ny = 10, nz = 15;
  auto node = [](int i, int j, int k) { return 1 + i + (nx + 1) * j + (nx + 1) * (ny + 1) * k; };
  header(out, "PORTICO", "EE_NR");
  out << ">COORDENADAS\n";
  for (int k = 0; k <= nz; ++k)
    for (int j = 0; j <= ny; ++j)
      for (int i = 0; i <= nx; ++i) out << node(i, j, k) << ' ' << 5.0 * i << ' ' << 4.0 * j << ' ' << 3.5 * k << '\n';
  out << ">RESTRICCIONES\n";
  for (int j = 0; j <= ny; ++j)
    for (int i = 0; i <= nx; ++i) out << node(i, j, 0) << " DX DY DZ GX GY GZ\n";
  out << ">MATERIALES\n1 2.1E11 8.1E10 0.3 78500 1.2E-5 2.75E8\n>PROPIEDADES\n1 HEB 300\n2 IPE 400\n>ELEMENTOS\nGRUP BNR\n";
  int bars = 0;
  auto bar = [&](int a, int b, int p) { out << ++bars << ' ' << a << ' ' << b << " 1 " << p << '\n'; };
  for (int k = 0; k < nz; ++k)
    for (int j = 0; j <= ny; ++j)
      for (int i = 0; i <= nx; ++i) bar(node(i, j, k), node(i, j, k + 1), 1);
  const int columns = bars;
  for (int k = 1; k <= nz; ++k)
    for (int j = 0; j <= ny; ++j)
      for (int i = 0; i < nx; ++i) bar(node(i, j, k), node(i + 1, j, k), 2);
  for (int k = 1; k <= nz; ++k)
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i <= nx; ++i) bar(node(i, j, k), node(i, j + 1, k), 2);
  out << ">CARGAS\nESTADO \"G\"\nCARGAS EN BARRAS\nUNIF\n{" << columns + 1 << " A " << bars << "} 0 0 -10000\n"
      << "CARGAS EN NUDOS\n";
  for (int k = 1; k <= nz; ++k) out << node(0, 0, k) << " 5000 0 0\n";
  out << "*FIN\n";
}

// A square grid of pinned bars in XY, n x n nodes a metre apart, held at
// its bottom row; `states` simple states, each loading `loaded` nodes, and
// their combination.
void grid(std::ostream& out, int n, int states, int loaded) {
  header(out, "MALLA", "EP_NA_XY");
  out << ">COORDENADAS\n1 0 0 0 L " << n << " 1 1 0 0\nP " << n << ' ' << n << " 0 1 0\n>RESTRICCIONES\nTODO DZ GX GY GZ\n";
  for (int i = 1; i <= n; ++i) out << i << " DX DY\n";
  out << ">MATERIALES\n1 2.1E11 8.1E10 0.3 78500\n>PROPIEDADES\n1 0.001\n>ELEMENTOS\nGRUP BNA\n";
  int bars = 0;
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      const int a = 1 + c + n * r;
      if (c + 1 < n) out << ++bars << ' ' << a << ' ' << a + 1 << " 1 1\n";
      if (r + 1 < n) out << ++bars << ' ' << a << ' ' << a + n << " 1 1\n";
      if (c + 1 < n && r + 1 < n) out << ++bars << ' ' << a << ' ' << a + n + 1 << " 1 1\n";
    }
  out << ">CARGAS\n";
  const int nodes = n * n;
  for (int s = 1; s <= states; ++s) {
    out << "ESTADO \"S" << s << "\"\nCARGAS EN NUDOS\n";
    for (int j = 0; j < loaded; ++j) out << 1 + (j * 37 + s * 101) % nodes << ' ' << 100.0 * s << ' ' << -50.0 * j << " 0\n";
  }
  if (states > 1) {
    out << ">COMBINACIONES\nESTADO \"Todos\"\n";
    for (int s = 1; s <= states; ++s) out << s << ' ' << 1.0 + 0.1 * s << '\n';
  }
  out << "*FIN\n";
}

void frames(benchmark::State& state) {
  for (auto _ : state) view3d::DibujoModelo();
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The geometry view in lines, loads off: the reference of each model.
void reference(benchmark::State& state) {
  Instalacion::command(40163);
  view3d::ATRIB_DIBUJO.Cargas = 0;
  Instalacion::command(40307);
  frames(state);
}

bool frame_ready = false;
bool load_frame() {
  if (frame_ready) return true;
  Instalacion& i = instalacion();
  frame_ready = i.load("portico.dvt", space_frame);
  if (!frame_ready) return false;
  Instalacion::command(shell::kComandoAnalizar);
  frame_ready = core::STATUS == 0;
  return frame_ready;
}

void BM_SolidoTEVM(benchmark::State& state) {
  if (!load_frame()) return state.SkipWithError("the frame did not load");
  if (state.range(0) == 0) return reference(state);
  view3d::ATRIB_DIBUJO.Cargas = 0;
  Instalacion::command(40169);  // von Mises
  Instalacion::command(40209);  // "Sólido"
  if (view3d::INTERACCION.ModeloSolido == 0) return state.SkipWithError("not in the solid mode");
  frames(state);
}
BENCHMARK(BM_SolidoTEVM)->ArgName("Solido")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CargasCombinacion(benchmark::State& state) {
  frame_ready = false;
  if (!instalacion().load("malla.dvt", [](std::ostream& o) { grid(o, 101, 20, 500); }))
    return state.SkipWithError("the grid did not load");
  if (state.range(0) == 0) return reference(state);
  Instalacion::command(40163);
  view3d::ATRIB_DIBUJO.Cargas = 1;
  view3d::ATRIB_DIBUJO.EstadoCarga = 21;  // the combination
  frames(state);
}
BENCHMARK(BM_CargasCombinacion)->ArgName("Cargas")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FuerzasNudos(benchmark::State& state) {
  frame_ready = false;
  if (!instalacion().load("celosia.dvt", [](std::ostream& o) { grid(o, 141, 1, 141); }))
    return state.SkipWithError("the truss did not load");
  Instalacion::command(shell::kComandoAnalizar);
  if (core::STATUS != 0) return state.SkipWithError("the truss was not analysed");
  if (state.range(0) == 0) return reference(state);
  view3d::ATRIB_DIBUJO.Cargas = 0;
  Instalacion::command(40163);
  Instalacion::command(40314);  // nodal forces, FX
  Instalacion::command(40314);  // FY
  frames(state);
}
BENCHMARK(BM_FuerzasNudos)->ArgName("FUNU")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
