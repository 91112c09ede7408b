// The model view and the function windows against the work they show, in
// the program started in process (the headless program, Mesa's software
// renderer), each measured as a ratio in one run with the two sides in
// alternating rounds:
//
//   BM_Automatico         "Automático" on the 10-bar truss: the time of the
//                         run over its analyses, against one whole analysis
//                         of the example as "Analizar" runs it (order,
//                         analysis and listings, no drawing); the function
//                         windows are drawn at every iteration.
//   BM_CelosiaGeometria   the drawing of the 20 x 20 x 20 space truss's
//                         geometry after the load (59,660 bars), against the
//                         same segments drawn by the benchmark in one
//                         begin/end pair in the same window.
//   BM_CelosiaMapa        its axial-force map after "Analizar" (20 pieces a
//                         bar), against the same coloured segments drawn
//                         from vertex arrays by the benchmark.
//   BM_CelosiaRepintado   a repaint of that map (the window exposed).
//   BM_CelosiaCorrida     the truss's whole run, its load and "Analizar":
//                         the two drawings (geometry after the load, axial-
//                         force map after the analysis, each from its
//                         preprocess to the end of its drawing) against the
//                         whole run; the process's resident memory before
//                         each drawing and its peak during it, the drawing
//                         thread's processor time and the page faults of
//                         each drawing, and the peak of the run.  Run it alone (--benchmark_filter) for
//                         the memory to mean that run.
//   BM_ModeloGrande       the load and first drawing of a model of n nodes
//                         and 2n bars with every node restrained in DZ;
//                         peak memory of the process as a counter.  Run it
//                         alone (--benchmark_filter) for the memory to mean
//                         that model.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <functional>
#include <string_view>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/driver.hpp"
#include "core/colors.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "platform/gl_context.hpp"
#include "program_bench_support.hpp"
#include "results/data_listing.hpp"
#include "results/results_listing.hpp"
#include "space_truss.hpp"
#include "shell/messages.hpp"
#include "view3d/drawing_model.hpp"
#include "view3d/frame.hpp"
#include "view3d/model_view.hpp"
#include "view3d/view_state.hpp"

namespace {

using program_bench::Instalacion;
using Clock = std::chrono::steady_clock;

Instalacion& instalacion() {
  static Instalacion i{"view_speed"};
  return i;
}

double seconds_since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }


// The analyses of a run, timed where they run: from the status text that
// opens one to the one that closes it.
struct Analisis {
  int count = 0;
  double seconds = 0;
  Clock::time_point opened{};
  bool open = false;
};

// One analysis of the loaded model as "Analizar" runs it, without its
// drawing: the order, the analysis and the listings of data and results.
void analisis_completo() {
  analysis::OrdenAnalisis("ANALISIS");
  core::ORDENES.AnalisisPedido = 1;
  analysis::ULVOAN(1);
  if (core::STATUS != 0) return;
  core::ORDENES.ListarDatos = 1;
  results::UlvoEscDatos();
  if (core::STATUS != 0) return;
  core::ORDENES.ListarResultados = 1;
  results::ULVORE();
}

// Each round runs "Automático" on the loaded example, then, on the example
// loaded again, the same number of whole analyses alone.  The ratio is the
// time per analysis inside the loop over that of one analysis alone; the
// analyses as timed inside the loop (their own status texts) are shown too.
void BM_Automatico(benchmark::State& state) {
  Instalacion& in = instalacion();
  Analisis a;
  const auto shown = core::HOOKS.EscBarraEstado;
  core::HOOKS.EscBarraEstado = [&a, shown](int part, std::string_view mode, std::string_view text, int n) {
    if (text.rfind("Fin del an", 0) == 0 && a.open) {
      ++a.count;
      a.seconds += seconds_since(a.opened);
      a.open = false;
    } else if (text.rfind("An", 0) == 0 && text.find("lisis ...") == 3) {
      a.opened = Clock::now();
      a.open = true;
    }
    if (shown) shown(part, mode, text, n);
  };
  double run = 0, alone = 0, inside = 0;
  int rounds = 0, analyses = 0, alone_count = 0;
  // One round first, untimed: what the process does once, at the first
  // drawing of any window (the renderer's driver loaded, its first
  // context), is not a cost of the loop's analyses.
  if (!in.load_example("diez_barras.dvt")) return state.SkipWithError("the example was not loaded");
  Instalacion::command(40118);
  if (core::STATUS != 0) return state.SkipWithError("the run failed");
  for (auto _ : state) {
    if (!in.load_example("diez_barras.dvt")) return state.SkipWithError("the example was not loaded");
    a.count = 0;
    a.seconds = 0;
    const auto t0 = Clock::now();
    Instalacion::command(40118);
    run += seconds_since(t0);
    if (core::STATUS != 0) return state.SkipWithError("the run failed");
    ++rounds;
    analyses += a.count;
    inside += a.seconds;
    state.PauseTiming();
    if (!in.load_example("diez_barras.dvt")) return state.SkipWithError("the example was not loaded");
    const int n = std::max(a.count, 1);
    const auto t1 = Clock::now();
    for (int k = 0; k < n; ++k) analisis_completo();
    alone += seconds_since(t1);
    alone_count += n;
    if (core::STATUS != 0) return state.SkipWithError("the analysis alone failed");
    state.ResumeTiming();
  }
  core::HOOKS.EscBarraEstado = shown;
  const double per_run = analyses > 0 ? run / analyses : 0.0, per_alone = alone_count > 0 ? alone / alone_count : 0.0;
  state.counters["analisis_por_ronda"] = rounds > 0 ? static_cast<double>(analyses) / rounds : 0.0;
  state.counters["ms_por_analisis_automatico"] = 1e3 * per_run;
  state.counters["ms_analisis_solo"] = 1e3 * per_alone;
  state.counters["ms_analisis_en_el_bucle"] = analyses > 0 ? 1e3 * inside / analyses : 0.0;
  state.counters["cociente"] = per_alone > 0 ? per_run / per_alone : 0.0;
}
BENCHMARK(BM_Automatico)->Iterations(5)->Unit(benchmark::kMillisecond);

// The segments of the drawing model's lines, cut into `pieces` each, with a
// colour per vertex from the band of the line's end colours.
struct Segmentos {
  std::vector<float> xyz, rgb;
};
Segmentos segmentos(int pieces) {
  Segmentos s;
  int pl = 0, pc = 0, pi = 0;
  if (core::BUSCA("LINS", pl) != 0 || core::BUSCA("CPUN", pc) != 0 || core::BUSCA("ICLI", pi) != 0) return s;
  const int m = view3d::MODELO_GRAFICO.NumLineas, n = view3d::MODELO_GRAFICO.NumPuntos;
  const std::int32_t* LINS = core::IA(pl);
  const float* CPUN = core::RA(pc);
  const std::int32_t* ICLI = core::IA(pi);
  const core::Colores& c = core::COLORES;
  s.xyz.reserve(static_cast<std::size_t>(m) * pieces * 6);
  s.rgb.reserve(s.xyz.capacity());
  for (int j = 0; j < m; ++j) {
    const int a = LINS[j] - 1, b = LINS[j + m] - 1;
    for (int k = 0; k < pieces; ++k)
      for (int end = 0; end < 2; ++end) {
        const float t = static_cast<float>(k + end) / static_cast<float>(pieces);
        for (int d = 0; d < 3; ++d) s.xyz.push_back(CPUN[a + d * n] + t * (CPUN[b + d * n] - CPUN[a + d * n]));
        const auto colour = static_cast<std::size_t>(ICLI[j + (t < 0.5f ? 0 : m)]);
        s.rgb.insert(s.rgb.end(), {c.rojo[colour], c.verde[colour], c.azul[colour]});
      }
  }
  return s;
}

// The segments drawn by the benchmark in the model window with the view's
// transform, the frame ended as the view ends its own.
void dibujo_directo(const Segmentos& s, bool arrays) {
  const int win = shell::VENTANAS.ihModelo[0];
  platform::gl_select_window(win);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  view3d::VtM_transformacion();
  const std::size_t n = s.xyz.size() / 3;
  if (arrays) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, s.xyz.data());
    glColorPointer(3, GL_FLOAT, 0, s.rgb.data());
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(n));
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
  } else {
    glBegin(GL_LINES);
    for (std::size_t i = 0; i < n; ++i) {
      glColor3fv(&s.rgb[3 * i]);
      glVertex3fv(&s.xyz[3 * i]);
    }
    glEnd();
  }
  platform::gl_swap_buffers(win);
}

constexpr int kVanos = 20;
constexpr int kPiezas = 20;

bool carga_celosia() {
  static bool loaded = false;
  if (loaded) return true;
  const testsupport::CelosiaEspacial c = testsupport::celosia_espacial(kVanos, "CELOSIA");
  loaded = instalacion().load("celosia.dvt", [&](std::ostream& o) { o << c.text; });
  return loaded;
}

bool analiza_celosia() {
  static bool analysed = false;
  if (analysed) return true;
  if (!carga_celosia()) return false;
  Instalacion::command(shell::kComandoAnalizar);
  analysed = core::STATUS == 0;
  return analysed;
}

// Rounds of the view's work on the truss, each followed by the benchmark's
// own drawing of the drawing model's lines cut into `pieces`.
void contra_directo(benchmark::State& state, std::string_view kind, int pieces, bool arrays,
                    const std::function<void()>& view_work) {
  view3d::TIPO_RESUL.Tipo = std::string(kind);
  view3d::RefrescarModelo();
  const Segmentos s = segmentos(pieces);
  double view = 0, direct = 0;
  for (auto _ : state) {
    view3d::TIPO_RESUL.Tipo = std::string(kind);
    auto t0 = Clock::now();
    view_work();
    view += seconds_since(t0);
    t0 = Clock::now();
    dibujo_directo(s, arrays);
    direct += seconds_since(t0);
  }
  const double r = static_cast<double>(state.iterations());
  state.counters["segmentos"] = static_cast<double>(s.xyz.size() / 6);
  state.counters["s_vista"] = view / r;
  state.counters["s_directo"] = direct / r;
  state.counters["cociente"] = direct > 0 ? view / direct : 0.0;
}

void BM_CelosiaGeometria(benchmark::State& state) {
  if (!carga_celosia()) return state.SkipWithError("the truss was not loaded");
  contra_directo(state, "GEOM", 1, false, [] { view3d::RefrescarModelo(); });
}
BENCHMARK(BM_CelosiaGeometria)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_CelosiaMapa(benchmark::State& state) {
  if (!analiza_celosia()) return state.SkipWithError("the truss was not analysed");
  contra_directo(state, "ESFU", kPiezas, true, [] { view3d::RefrescarModelo(); });
}
BENCHMARK(BM_CelosiaMapa)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_CelosiaRepintado(benchmark::State& state) {
  if (!analiza_celosia()) return state.SkipWithError("the truss was not analysed");
  contra_directo(state, "ESFU", kPiezas, true, [] {
    platform::REGMENSAJE m;
    m.win = shell::VENTANAS.ihModelo[0];
    shell::MensajeVentanaModelo(platform::kExpose, m);
  });
}
BENCHMARK(BM_CelosiaRepintado)->Iterations(3)->Unit(benchmark::kMillisecond);

// The resident memory of the process now and its peak since the last
// reset, in MB (the kernel's counters; the peak is reset by writing 5 to
// clear_refs, where the kernel allows it).
struct Residente {
  double ahora = 0, pico = 0;
};
Residente residente() {
  Residente r;
  std::ifstream in("/proc/self/status");
  std::string key;
  double kb = 0;
  while (in >> key) {
    if (key == "VmRSS:" && in >> kb) r.ahora = kb / 1024.0;
    else if (key == "VmHWM:" && in >> kb) r.pico = kb / 1024.0;
  }
  return r;
}
void reinicia_pico() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The calling thread's processor time (user and system, s) and the
// process's minor page faults so far.
struct Hilo {
  double cpu = 0, faltas = 0;
  Hilo operator-(const Hilo& o) const { return {cpu - o.cpu, faltas - o.faltas}; }
};
Hilo hilo() {
  rusage t{}, p{};
  getrusage(RUSAGE_THREAD, &t);
  getrusage(RUSAGE_SELF, &p);
  const auto s = [](const timeval& v) { return static_cast<double>(v.tv_sec) + 1e-6 * static_cast<double>(v.tv_usec); };
  return {s(t.ru_utime) + s(t.ru_stime), static_cast<double>(p.ru_minflt)};
}

// One round: the truss loaded afresh and analysed, the drawings timed and
// measured from the status texts that open and close them.
void BM_CelosiaCorrida(benchmark::State& state) {
  struct Dibujo {
    double segundos = 0, antes = 0, pico = 0;
    Clock::time_point desde{};
    // The drawing thread's own processor time and the process's page
    // faults: less sensitive than the clock to a machine shared with
    // other work.
    Hilo hilo{};
  };
  Instalacion& in = instalacion();
  std::vector<Dibujo> dibujos;
  bool open = false;
  const auto shown = core::HOOKS.EscBarraEstado;
  core::HOOKS.EscBarraEstado = [&](int part, std::string_view mode, std::string_view text, int n) {
    if (part == 6 && text.rfind("Preproceso del modelo ...", 0) == 0 && !open) {
      Dibujo d;
      d.antes = residente().ahora;
      reinicia_pico();
      d.desde = Clock::now();
      d.hilo = hilo();
      dibujos.push_back(d);
      open = true;
    } else if (part == 6 && text.rfind("Fin de Dibujo del modelo", 0) == 0 && open) {
      Dibujo& d = dibujos.back();
      d.segundos = seconds_since(d.desde);
      d.hilo = hilo() - d.hilo;
      d.pico = residente().pico;
      open = false;
    }
    if (shown) shown(part, mode, text, n);
  };
  const testsupport::CelosiaEspacial c = testsupport::celosia_espacial(kVanos, "CELOSIA");
  in.write("corrida.dvt", [&](std::ostream& o) { o << c.text; });
  double run = 0, drawings = 0, peak = 0;
  std::array<double, 2> before{}, during{}, seconds{}, cpu{}, faults{};
  for (auto _ : state) {
    dibujos.clear();
    const auto t0 = Clock::now();
    if (!in.load_written("corrida.dvt")) {
      core::HOOKS.EscBarraEstado = shown;
      return state.SkipWithError("the truss was not loaded");
    }
    Instalacion::command(shell::kComandoAnalizar);
    run += seconds_since(t0);
    if (core::STATUS != 0 || dibujos.size() < 2) {
      core::HOOKS.EscBarraEstado = shown;
      return state.SkipWithError("the run did not draw twice");
    }
    for (const Dibujo& d : dibujos) drawings += d.segundos;
    // The first drawing after the load, the last after the analysis.
    const Dibujo* ends[2] = {&dibujos.front(), &dibujos.back()};
    for (std::size_t k = 0; k < 2; ++k) {
      seconds[k] += ends[k]->segundos;
      cpu[k] += ends[k]->hilo.cpu;
      faults[k] += ends[k]->hilo.faltas;
      before[k] = std::max(before[k], ends[k]->antes);
      during[k] = std::max(during[k], ends[k]->pico);
    }
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    peak = std::max(peak, static_cast<double>(u.ru_maxrss) / 1024.0);
  }
  core::HOOKS.EscBarraEstado = shown;
  const double r = static_cast<double>(state.iterations());
  state.counters["s_dibujos"] = drawings / r;
  state.counters["s_geometria"] = seconds[0] / r;
  state.counters["s_mapa"] = seconds[1] / r;
  state.counters["cpu_geometria"] = cpu[0] / r;
  state.counters["cpu_mapa"] = cpu[1] / r;
  state.counters["faltas_geometria"] = faults[0] / r;
  state.counters["faltas_mapa"] = faults[1] / r;
  state.counters["s_corrida"] = run / r;
  state.counters["cociente"] = run > 0 ? drawings / run : 0.0;
  state.counters["MB_antes_geometria"] = before[0];
  state.counters["MB_pico_geometria"] = during[0];
  state.counters["MB_antes_mapa"] = before[1];
  state.counters["MB_pico_mapa"] = during[1];
  state.counters["MB_pico"] = peak;
}
BENCHMARK(BM_CelosiaCorrida)->Iterations(1)->Unit(benchmark::kMillisecond);

// A plane grid of n nodes in XY (rows of 250) joined along and across, and
// diagonals up to 2n bars; every node restrained in DZ, the first row held.
void malla(std::ostream& out, int n) {
  constexpr int row = 250;
  const int rows = n / row;
  out << "*CONTROL DEL PROBLEMA\nIDPR = MALLA\nTITU = \"Malla\"\nIDPU = TOEF\nTIPEJ = AMEF\nTIPEST = EE_NA\n"
         "PAEF = ULVO\nSISUNI = SI\n*PARAMETROS DE ANALISIS\n>TIPO DE ANALISIS\nTIPAN = LINE\n>COORDENADAS\n";
  auto node = [](int i, int j) { return 1 + i + row * j; };
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < row; ++i) out << node(i, j) << ' ' << i << ' ' << j << " 0\n";
  out << ">RESTRICCIONES\nTODO GX GY GZ\n{1 A " << rows * row << "} DZ\n{1 A " << row << "} DX DY\n"
      << ">MATERIALES\n1 2.1E11 0 0.3 78500\n>PROPIEDADES\n1 0.002\n>ELEMENTOS\nGRUP BNA\n";
  int bars = 0;
  const int wanted = 2 * rows * row;
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < row; ++i) {
      if (i + 1 < row) out << ++bars << ' ' << node(i, j) << ' ' << node(i + 1, j) << " 1 1\n";
      if (j + 1 < rows) out << ++bars << ' ' << node(i, j) << ' ' << node(i, j + 1) << " 1 1\n";
    }
  for (int j = 0; j + 1 < rows && bars < wanted; ++j)
    for (int i = 0; i + 1 < row && bars < wanted; ++i) out << ++bars << ' ' << node(i, j) << ' ' << node(i + 1, j + 1) << " 1 1\n";
  out << ">CARGAS\nESTADO \"G\"\nPESO PROPIO\n0 0 -1\n*FIN\n";
}

void BM_ModeloGrande(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  double seconds = 0;
  instalacion().write("malla.dvt", [n](std::ostream& o) { malla(o, n); });
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (!instalacion().load_written("malla.dvt")) return state.SkipWithError("the model was not loaded");
    seconds += seconds_since(t0);
  }
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  state.counters["s_carga_y_dibujo"] = seconds / static_cast<double>(state.iterations());
  state.counters["MB_pico"] = static_cast<double>(u.ru_maxrss) / 1024.0;
  state.counters["barras"] = static_cast<double>(view3d::MODELO_GRAFICO.NumLineas);
}
BENCHMARK(BM_ModeloGrande)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
