// Profile discretisation on the 25-bar tower of the examples with its eight
// areas taken from the L series (angles):
//
//   BM_Continua     one continuous optimisation (the continuous control of
//                   the automatic sequence), the reference;
//   BM_RoundUp      the round-up form: that optimisation, then every area
//                   up to its profile;
//   BM_Iterativa    the iterative form: that optimisation, then the passes
//                   (resizing on the first, an optimisation after each
//                   pass that leaves a property between profiles).
//
// Counters: analyses, passes and analyses per pass, the final weight, wall
// time, and "razon", the wall time over that of the continuous run measured
// first in the same process.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "optimisation/discretisation.hpp"
#include "optimisation/driver.hpp"
#include "optimisation/methods.hpp"
#include "tower_problem.hpp"

namespace {

constexpr int kFirstUnit = 84;

// The folder of the runs, made and removed by main while the program's
// state still stands.
bench_support::BenchFolder* g_folder = nullptr;
bench_support::BenchFolder& folder() { return *g_folder; }

int& analisis() {
  static int n = 0;
  return n;
}

// The tower with L angles and the execution kind, loaded as the program
// loads it.
bool carga(std::string_view tipej) {
  const std::filesystem::path dir = folder().dir();
  std::filesystem::copy_file(std::string(VORTANE_SOURCE_DIR) + "/Perfiles/L.PER", dir / "Perfiles" / "L.PER",
                             std::filesystem::copy_options::overwrite_existing);
  const std::string path = (dir / "torre_25_L.dvt").string();
  {
    std::ifstream in(std::string(VORTANE_SOURCE_DIR) + "/examples/torre_25_barras.dvt", std::ios::binary);
    std::ofstream out(path, std::ios::binary);
    for (std::string l; std::getline(in, l);) {
      if (l.starts_with("TIPEJ")) l = "TIPEJ = " + std::string(tipej);
      if (const std::size_t at = l.find(" TUBV "); at != std::string::npos) l.replace(at, 6, " LS00 ");
      out << l << '\n';
    }
  }
  core::STATUS = 0;
  if (!bench_support::load_design_problem(dir, path)) return false;
  int pos = 0;
  core::CREA_C("CABG", "A", 1, 1, 1, pos);
  core::CREA_C("REFU", "A", 1, 1, 1, pos);
  core::HOOKS.EscBarraEstado = [](int, std::string_view, std::string_view text, int) {
    if (text.find("Fin del an") != std::string_view::npos) ++analisis();
  };
  return core::STATUS == 0;
}

// The weight of the design as it stands (a round-up applies profiles
// without evaluating them).
double fobj() {
  optimisation::ORDPRO("MPEFDA", "FOBJ", "PO");
  optimisation::ORDPRO("MPEFDA", "BORR", "PO");
  core::ESCMDE_1("IFOB", 1);
  optimisation::MPEFDA();
  double f = 0.0;
  core::LECMDD_1("FOBJ", f);
  return f;
}

struct Medida {
  double seconds = 0.0, weight = 0.0;
  int analyses = 0;
  bool ok = false;
};

// One run of the stage on a fresh load.
template <class Stage>
Medida mide(std::string_view tipej, Stage stage) {
  Medida m;
  if (!carga(tipej)) return m;
  analisis() = 0;
  core::ESTADO_OPTIM.PasadaDiscretizacion = -1;
  const auto t0 = std::chrono::steady_clock::now();
  stage();
  m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  m.ok = core::STATUS == 0;
  m.analyses = analisis();
  if (m.ok) m.weight = fobj();
  core::CierraArchivosTrabajo();
  return m;
}

// The continuous run of the reference, measured once per process.
const Medida& referencia() {
  static const Medida m = mide("OPTIM", [] { optimisation::MPCONTI(); });
  return m;
}

void informa(benchmark::State& state, const Medida& m, int passes) {
  state.counters["analisis"] = m.analyses;
  state.counters["pasadas"] = passes;
  if (passes > 0) state.counters["analisis_por_pasada"] = static_cast<double>(m.analyses - referencia().analyses) / passes;
  state.counters["peso"] = m.weight;
  state.counters["segundos"] = m.seconds;
  if (referencia().seconds > 0.0) state.counters["razon"] = m.seconds / referencia().seconds;
}

void BM_Continua(benchmark::State& state) {
  Medida m;
  for (auto _ : state) m = mide("OPTIM", [] { optimisation::MPCONTI(); });
  if (!m.ok) return state.SkipWithError("the continuous optimisation failed");
  informa(state, m, 0);
}
BENCHMARK(BM_Continua)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RoundUp(benchmark::State& state) {
  Medida m;
  for (auto _ : state) m = mide("VDISC_RU", [] { optimisation::MVDISC(1); });
  if (!m.ok) return state.SkipWithError("the round-up discretisation failed");
  informa(state, m, 1);
}
BENCHMARK(BM_RoundUp)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Iterativa(benchmark::State& state) {
  Medida m;
  int passes = 0;
  for (auto _ : state) {
    m = mide("VDISC", [] { optimisation::MVDISC(0); });
    passes = core::ESTADO_OPTIM.PasadaDiscretizacion;
  }
  if (!m.ok) return state.SkipWithError("the iterative discretisation stopped (resizing missing, or five passes)");
  informa(state, m, passes);
}
BENCHMARK(BM_Iterativa)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench_support::BenchFolder f{"discretisation", kFirstUnit};
  g_folder = &f;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_folder = nullptr;
  return 0;
}
