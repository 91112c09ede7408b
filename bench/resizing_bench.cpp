// Resizing on the 25-bar tower of the examples with its eight groups made
// of L angles (its stress constraints only: resizing sizes by stresses, and
// the tower's displacement limits would make it invalid), against one
// continuous optimisation of the same problem from the same start
// (DIEX-NLPQ, the weight through the angles' area fits).
//
//   BM_Continua         the reference run: analyses, weight, wall time;
//   BM_Redimensionado   MREDIM(1, 0, 1): analyses, cycles, analyses per
//                       cycle, weight and wall time, and the
//                       ratios of its analyses and its time to those of the
//                       reference, measured once in the same process.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "design/reader_support.hpp"
#include "optimisation/driver.hpp"
#include "optimisation/functions.hpp"
#include "optimisation/methods.hpp"
#include "tower_problem.hpp"

namespace {

constexpr int kFirstUnit = 80;

bench_support::BenchFolder& folder() {
  static bench_support::BenchFolder f{"resizing", kFirstUnit};
  return f;
}

// The analyses of a run, counted by their end on the status bar, and the
// highest cycle met while they ran.
struct Cuenta {
  int analisis = 0, ciclos = 0;
};
Cuenta& cuenta() {
  static Cuenta c;
  return c;
}
void cuenta_analisis() {
  core::HOOKS.EscBarraEstado = [](int, std::string_view, std::string_view text, int) {
    if (text.find("Fin del an") != std::string_view::npos) ++cuenta().analisis;
    cuenta().ciclos = std::max(cuenta().ciclos, core::ESTADO_OPTIM.Iteracion);
  };
}

// The tower's data with angles for tubes and without its displacement block.
std::string torre_angulares() {
  const std::string path = (folder().dir() / "torre_25_angulares.dvt").string();
  std::ifstream in(std::string(VORTANE_SOURCE_DIR) + "/examples/torre_25_barras.dvt", std::ios::binary);
  std::ostringstream out;
  bool displacements = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(">RESTRICCIONES DE DESPLAZAMIENTO", 0) == 0 || line.rfind("! Los tres desplazamientos", 0) == 0)
      displacements = true;
    else if (line.rfind("*FIN", 0) == 0)
      displacements = false;
    if (displacements) continue;
    if (const auto at = line.find("TUBV"); at != std::string::npos) line.replace(at, 4, "LS00");
    if (line.rfind("NMAXRO", 0) == 0) line = "NMAXRO = 50";
    out << line << '\n';
  }
  std::ofstream(path, std::ios::binary) << out.str();
  std::filesystem::copy_file(std::string(VORTANE_SOURCE_DIR) + "/Perfiles/L.PER", folder().dir() / "Perfiles" / "L.PER",
                             std::filesystem::copy_options::overwrite_existing);
  return path;
}

bool carga() {
  static const std::string path = torre_angulares();
  core::STATUS = 0;
  if (!bench_support::load_design_problem(folder().dir(), path)) return false;
  // The words of the drawing, which the program's load makes.
  int pos = 0;
  core::CREA_C("CABG", "A", 1, 1, 1, pos);
  core::CREA_C("REFU", "A", 1, 1, 1, pos);
  core::ESCMDA("METO", "DIEX", 4);
  core::ESCMDA("ALGO", "NLPQ", 4);
  cuenta_analisis();
  cuenta() = {};
  return core::STATUS == 0;
}

using bench_support::fobj;

struct Medida {
  int analisis = 0;
  double segundos = 0.0, peso = 0.0;
};

// One continuous optimisation from the loaded start.
bool continua(Medida& m) {
  if (!carga()) return false;
  const auto t0 = std::chrono::steady_clock::now();
  optimisation::M_FUNCS(1);
  if (core::STATUS == 0) optimisation::MPCONTI_PM();
  m.segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  m.analisis = cuenta().analisis;
  m.peso = fobj();
  return core::STATUS == 0;
}

const Medida& referencia() {
  static Medida m;
  static const bool done = continua(m);
  (void)done;
  return m;
}

void BM_Continua(benchmark::State& state) {
  Medida m;
  for (auto _ : state)
    if (!continua(m)) return state.SkipWithError("the continuous run failed");
  state.counters["analisis"] = m.analisis;
  state.counters["peso"] = m.peso;
  state.counters["segundos"] = m.segundos;
  core::CierraArchivosTrabajo();
}
BENCHMARK(BM_Continua)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Redimensionado(benchmark::State& state) {
  const Medida ref = referencia();
  Medida m;
  int ciclos = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!carga()) return state.SkipWithError("the problem was not loaded");
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    optimisation::MREDIM(1, 0, 1);
    m.segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (core::STATUS != 0) return state.SkipWithError("resizing failed");
    m.analisis = cuenta().analisis;
    ciclos = cuenta().ciclos;
    m.peso = fobj();
  }
  state.counters["analisis"] = m.analisis;
  state.counters["ciclos"] = ciclos;
  state.counters["analisis_por_ciclo"] = ciclos > 0 ? static_cast<double>(m.analisis) / ciclos : 0.0;
  state.counters["peso"] = m.peso;
  state.counters["segundos"] = m.segundos;
  state.counters["ratio_analisis"] = ref.analisis > 0 ? static_cast<double>(m.analisis) / ref.analisis : 0.0;
  state.counters["ratio_segundos"] = ref.segundos > 0.0 ? m.segundos / ref.segundos : 0.0;
  core::CierraArchivosTrabajo();
}
BENCHMARK(BM_Redimensionado)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
