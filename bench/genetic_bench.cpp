// The genetic-algorithm engine at its limits against the analyses it
// stands for.
//
// A generation of the largest run (500 individuals of 60 parameters of 30
// bits, 1800 bits each, niching on, two children per pair, crossover and
// jump mutation) costs 500 evaluations of its designs; on a structure each
// is one linear analysis.  The engine's own share must be negligible.
//
//   BM_AnalisisTorre25   one linear analysis of the 25-bar tower of
//                        examples/torre_25_barras.dvt as a GA evaluation
//                        runs it (order "OPT_AG").
//   BM_GeneracionAG      the engine's time per generation with an
//                        evaluator of negligible cost: runs of 4
//                        generations less a run of none (the initial
//                        population and the store fall out), over 4; arg 0
//                        without the evolution lines, 1 with them.
//   BM_RazonAG           both; the counter "razon" is a generation's time
//                        over 500 analyses (the aim: below 0.01).
//   BM_AlmacenAG         "CREA" of the results store at the limits (1500 x
//                        500 x 60 single-precision values): "bytes" the
//                        store spans, "residentes" the bytes the system had
//                        to hand over for it, its time the creation's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "analysis/analysis_state.hpp"
#include "analysis/driver.hpp"
#include "bench_support.hpp"
#include "genetic/ga/evaluator.hpp"
#include "genetic/ga/param_ag.hpp"
#include "genetic/ga/run.hpp"
#include "graphs/ga_history.hpp"
#include "model_input/reader.hpp"

namespace {

constexpr int kPrimeraUnidad = 74;  // errors, warnings, evolution, results
constexpr int kEvaluacionesGeneracion = 500;

struct TorreFile {
  bench_support::BenchFolder folder{"genetic", kPrimeraUnidad};
  std::string path;
  TorreFile() {
    // The analysis blocks of the example.
    std::ifstream in(std::string(VORTANE_SOURCE_DIR) + "/examples/torre_25_barras.dvt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    const std::size_t from = all.find("*PARAMETROS DE ANALISIS");
    const std::size_t to = all.find(">CARACTERISTICAS");
    path = (folder.dir() / "torre25.dvt").string();
    std::ofstream(path, std::ios::binary) << all.substr(from, to - from) << "*FIN\n";
    std::filesystem::create_directories(folder.dir() / "Resultados");
    input::CARPETAS.DirResultados = (folder.dir() / "Resultados").string() + "/";
  }
};

std::unique_ptr<TorreFile> torre_file;
TorreFile& torre() {
  if (!torre_file) torre_file = std::make_unique<TorreFile>();
  return *torre_file;
}

void analiza() {
  analysis::OrdenAnalisis("OPT_AG");
  analysis::ULVOAN(0);
}

// The tower loaded, numbered and analysed once; false on failure.
bool prepara() {
  static bool ready = false;
  if (ready) return core::STATUS == 0;
  const TorreFile& f = torre();
  bench_support::load_data(f.folder, f.path);
  if (core::STATUS != 0 || core::TAMMODELO.NumElementos != 25) return false;
  analysis::OrdenAnalisis("NADA");
  analysis::PasosAnalisis[1] = 1;
  analysis::ULVOAN(0);
  analiza();
  ready = core::STATUS == 0;
  return ready;
}

// An evaluator that costs nothing beside the engine: a sum of the values.
struct Nulo : genetic::EvaluadorAG {
  genetic::EvaluacionAG Evalua(int, std::span<double> x) override {
    double f = 1.0;
    for (double v : x) f += v;
    return {f, f, 0.0, 0.0, 0.0, 0.0, 1, 0};
  }
};
Nulo nulo;

// The largest run: 500 x 60 parameters of 2^30 values (30 bits each).
void limites(int generaciones, bool salida) {
  genetic::IniParamAG();
  genetic::ParamAG& p = genetic::PARAM_AG;
  p.NPOPSIZ = genetic::kMaxPob;
  p.NPARAM = genetic::kMaxParam;
  for (int i = 0; i < genetic::kMaxParam; ++i) {
    p.PARMIN[static_cast<std::size_t>(i)] = 0.0;
    p.PARMAX[static_cast<std::size_t>(i)] = 1.0;
    p.NPOSIBL[static_cast<std::size_t>(i)] = genetic::kMaxPosibles;
    p.TDISAG[static_cast<std::size_t>(i)] = "CONT";
  }
  p.MAXGEN = generaciones;
  p.INICHE = 1;
  p.NCHILD = 2;
  p.PCROSS = 0.6;
  p.PMUTATE = 0.002;
  p.IELITE = 1;
  p.NOWRITE = 1;
  core::ESTADO.SalidaAG = salida ? 1 : 0;
  genetic::FijaEvaluadorAG(&nulo);
}

double segundos(auto&& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

constexpr int kGeneraciones = 4;
double segundos_generacion(bool salida) {
  const genetic::ServiciosAG s;  // no report, view or pictures
  limites(0, salida);
  const double none = segundos([&] { genetic::ejecutaAG(s); });
  limites(kGeneraciones, salida);
  const double many = segundos([&] { genetic::ejecutaAG(s); });
  return std::max(0.0, many - none) / kGeneraciones;
}

void BM_AnalisisTorre25(benchmark::State& state) {
  if (!prepara()) return state.SkipWithError("the tower was not loaded");
  for (auto _ : state) analiza();
  if (core::STATUS != 0) state.SkipWithError("the analysis failed");
}

void BM_GeneracionAG(benchmark::State& state) {
  torre();
  for (auto _ : state) state.SetIterationTime(segundos_generacion(state.range(0) != 0));
  if (core::STATUS != 0) state.SkipWithError("the run failed");
}

void BM_RazonAG(benchmark::State& state) {
  if (!prepara()) return state.SkipWithError("the tower was not loaded");
  double analisis = 0.0, generacion = 0.0;
  for (auto _ : state) {
    constexpr int kVeces = 200;
    analisis = segundos([] {
                 for (int k = 0; k < kVeces; ++k) analiza();
               }) /
               kVeces;
    generacion = segundos_generacion(false);
  }
  state.counters["analisis_s"] = analisis;
  state.counters["generacion_s"] = generacion;
  state.counters["razon"] = generacion / (kEvaluacionesGeneracion * analisis);
}

// Bytes of the process resident in memory.
double residentes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

void BM_AlmacenAG(benchmark::State& state) {
  double bytes = 0.0, resident = 0.0;
  for (auto _ : state) {
    graphs::MemResultadosAG("BORRA", 0, 0, 0);
    const double before = residentes();
    graphs::MemResultadosAG("CREA", genetic::kMaxGen, genetic::kMaxPob, genetic::kMaxParam);
    resident = residentes() - before;
    bytes = static_cast<double>(graphs::HISTORIAL_AG.bytes());
  }
  graphs::MemResultadosAG("BORRA", 0, 0, 0);
  state.counters["bytes"] = bytes;
  state.counters["residentes"] = resident;
}

BENCHMARK(BM_AnalisisTorre25)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GeneracionAG)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_RazonAG)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AlmacenAG)->Unit(benchmark::kMicrosecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  genetic::FijaEvaluadorAG(nullptr);
  torre_file.reset();
  return 0;
}
