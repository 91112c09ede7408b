// The linear analysis of a space frame of 10 x 10 x 10 bays of
// rigid-jointed bars (1331 nodes, 3410 bars, 7260 equations), written once
// as a data file and loaded through the analysis data reader, with four simple load states (self
// weight and uniform beam loads; wind at the nodes of one face; point and
// triangular loads on beams; a temperature change of the columns), two
// combinations and one envelope.
//
//   BM_AnalisisLineal  the whole sequence of "Analizar" (all the steps of
//                      the order "ANALISIS", with the conversions into the
//                      program's model and the laws, as the program's hooks
//                      install them), per iteration.
//   BM_Pasos           the same steps one at a time, each run alone
//                      through the driver with only its flag set, in the
//                      driver's order; the counters give the seconds of each
//                      step (numeracion, parametros, matrices, cargas,
//                      ensamblaje, triangulacion, solucion, esfuerzos,
//                      tensiones, fuerzas_nudos, componentes, combinaciones,
//                      envolventes, leyes_esfuerzos and leyes_tensiones (the
//                      force and stress laws along the bars), and the
//                      conversion of the results into the program's model,
//                      which the driver runs after the recovery) and "total"
//                      their sum, the reference against which each step
//                      reads as a share.
//
// Each iteration starts from a freshly loaded model (not timed).
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/driver.hpp"
#include "bench_support.hpp"
#include "model_input/reader.hpp"

namespace {

constexpr int kBays = 10;
constexpr int kSide = kBays + 1;  // nodes per line
constexpr int kNodes = kSide * kSide * kSide;
constexpr int kFirstUnit = 74;  // errors, warnings, evolution, results

int node(int i, int j, int k) { return 1 + i + kSide * j + kSide * kSide * k; }

struct FrameFile {
  bench_support::BenchFolder folder{"analysis", kFirstUnit};
  std::string path;
  int bars = 0;

  FrameFile() {
    path = (folder.dir() / "portico3d.dvt").string();
    std::ofstream out(path, std::ios::binary);
    out << "*PARAMETROS DE ANALISIS\n>TIPO DE ANALISIS\nTIPAN = LINE\n>COORDENADAS\n";
    for (int k = 0; k < kSide; ++k)
      for (int j = 0; j < kSide; ++j)
        for (int i = 0; i < kSide; ++i)
          out << node(i, j, k) << ' ' << 5.0 * i << ' ' << 4.0 * j << ' ' << 3.5 * k << '\n';
    out << ">RESTRICCIONES\n";
    for (int j = 0; j < kSide; ++j)
      for (int i = 0; i < kSide; ++i) out << node(i, j, 0) << " DX DY DZ GX GY GZ\n";
    out << ">MATERIALES\n1 2.1E11 8.1E10 0.3 78500 1.2E-5 2.75E8\n"
        << ">PROPIEDADES\n1 1.06E-2 0 0 1.03E-6 1.126E-4 3.923E-5 0.24 0.24\n"
        << "2 7.27E-3 0 0 3.7E-7 1.627E-4 1.043E-5 0.36 0.17\n"
        << ">ELEMENTOS\nGRUP BNR\n";
    std::vector<int> beams;
    auto bar = [&](int a, int b, int property) { out << ++bars << ' ' << a << ' ' << b << " 1 " << property << '\n'; };
    for (int k = 0; k < kBays; ++k)  // columns
      for (int j = 0; j < kSide; ++j)
        for (int i = 0; i < kSide; ++i) bar(node(i, j, k), node(i, j, k + 1), 1);
    const int columns = bars;
    for (int k = 1; k < kSide; ++k)  // beams along X, then along Y
      for (int j = 0; j < kSide; ++j)
        for (int i = 0; i < kBays; ++i) bar(node(i, j, k), node(i + 1, j, k), 2);
    for (int k = 1; k < kSide; ++k)
      for (int j = 0; j < kBays; ++j)
        for (int i = 0; i < kSide; ++i) bar(node(i, j, k), node(i, j + 1, k), 2);
    out << ">CARGAS\n"
        << "ESTADO \"Permanentes\"\nPESO PROPIO\n0 0 -1\nCARGAS EN BARRAS\nUNIF\n{" << columns + 1 << " A " << bars
        << "} 0 0 -10000\n"
        << "ESTADO \"Viento\"\nCARGAS EN NUDOS\n";
    for (int k = 1; k < kSide; ++k)
      for (int j = 0; j < kSide; ++j) out << node(0, j, k) << " 5000 0 0\n";
    out << "ESTADO \"Sobrecarga\"\nCARGAS EN BARRAS\nPUNT 2.0 0\n{" << columns + 1 << " A " << bars
        << " SALTA 3} 0 0 -20000\nTRIA CREC 0 0\n{" << columns + 2 << " A " << bars << " SALTA 3} 0 0 -8000\n"
        << "ESTADO \"Temperatura\"\nCARGAS TERMICAS\n{1 A " << columns << "} 20\n"
        << ">COMBINACIONES\nESTADO \"ELU\"\n1 1.35 2 1.5 3 1.5\nESTADO \"Servicio\"\n1 1.0 2 1.0 3 1.0 4 1.0\n"
        << ">ENVOLVENTES\nESTADO \"Envolvente\"\n1 A 6\n";
    for (int c = 0; c < 12; ++c) out << "MAXA ";
    out << "\n*FIN\n";
  }
};

FrameFile& frame_file() {
  static FrameFile f;
  return f;
}

// A fresh pool with the frame loaded as "Cargar datos" loads it; false when
// the load failed.
bool load_frame() {
  const FrameFile& f = frame_file();
  bench_support::prepare_analysis_load(f.folder, f.path);
  model_input::LECDAT(0);
  return core::STATUS == 0 && core::TAMMODELO.NumNudos == kNodes && core::TAMMODELO.NumElementos == f.bars &&
         core::TAMMODELO.NumEstadosSimples == 4;
}

// The analysis as "Analizar" runs it, under the analysis prefix.
void analyse() {
  analysis::PrefijoAnalisis prefix;
  analysis::AnalisisLineal(0);
}

bool analysed() {
  const analysis::EstadoResultados& r = analysis::ESTADO_RESULTADOS;
  return core::STATUS == 0 && r.HayDesplazamientos != 0 && r.HayEsfuerzos != 0 && r.HayFuerzasNudos != 0;
}

// Untimed start of an iteration: the frame freshly loaded and the order
// "ANALISIS" given; false (the benchmark marked failed) when the load failed.
bool prepare(benchmark::State& state) {
  if (!load_frame()) {
    state.SkipWithError("the frame was not loaded");
    return false;
  }
  analysis::OrdenAnalisis("ANALISIS");
  return true;
}

void BM_AnalisisLineal(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    if (!prepare(state)) break;
    state.ResumeTiming();
    analyse();
    state.PauseTiming();
    if (!analysed()) state.SkipWithError("the analysis failed");
    state.ResumeTiming();
  }
}

// The driver's steps in its order, with the names of the counters; flag 0
// is the conversion of the results into the program's model, which the
// driver runs between the envelopes and the laws.
struct Paso {
  int flag;
  const char* name;
};
constexpr Paso kPasos[] = {{1, "numeracion"},     {2, "parametros"},      {3, "matrices"},     {4, "cargas"},
                           {5, "ensamblaje"},     {6, "triangulacion"},   {7, "solucion"},     {8, "esfuerzos"},
                           {9, "tensiones"},      {10, "fuerzas_nudos"},  {11, "componentes"}, {12, "combinaciones"},
                           {15, "envolventes"},   {0, "conversion"},      {13, "leyes_esfuerzos"},
                           {14, "leyes_tensiones"}};

void BM_Pasos(benchmark::State& state) {
  std::vector<double> seconds(std::size(kPasos), 0.0);
  for (auto _ : state) {
    state.PauseTiming();
    if (!prepare(state)) break;
    const std::array<int, 16> order = analysis::PasosAnalisis;
    // The driver converts the results after every run that has element
    // forces; run alone, the early steps would find the combined states
    // still empty, so the conversion runs once, in its place.
    const auto convert = core::HOOKS.MCIR_ULVT;
    core::HOOKS.MCIR_ULVT = nullptr;
    state.ResumeTiming();
    const char* failed = nullptr;
    for (std::size_t p = 0; p < std::size(kPasos) && failed == nullptr; ++p) {
      const auto flag = static_cast<std::size_t>(kPasos[p].flag);
      if (flag != 0 && order[flag] == 0) continue;
      const auto t0 = std::chrono::steady_clock::now();
      if (flag == 0) {
        analysis::PrefijoAnalisis prefix;
        convert();
      } else {
        analysis::PasosAnalisis.fill(0);
        analysis::PasosAnalisis[flag] = 1;
        analyse();
      }
      seconds[p] += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      if (core::STATUS != 0) failed = kPasos[p].name;
    }
    if (failed == nullptr && !analysed()) failed = "results";
    if (failed != nullptr) {
      state.SkipWithError((std::string("step failed: ") + failed).c_str());
      break;
    }
  }
  double total = 0.0;
  for (std::size_t p = 0; p < std::size(kPasos); ++p) {
    state.counters[kPasos[p].name] = benchmark::Counter(seconds[p], benchmark::Counter::kAvgIterations);
    total += seconds[p];
  }
  state.counters["total"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_AnalisisLineal)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Pasos)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
