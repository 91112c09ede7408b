// The whole run of a space truss: its load ("Cargar datos"), every step of
// "Analizar" and the data and results listings, at 12, 16, 20 and 24 bays,
// each phase timed on its own.
//
// The truss is that of tests/space_truss.hpp: a cube of n x n x n bays of
// pinned bars with a diagonal across every face and through every cell; at
// 20 bays 9261 nodes, 59,660 bars and 26,460 equations of band 1392.
//
//   BM_Celosia/vanos:n/hilos:h   the phases one after another on h threads
//                  (analysis::HILOS_CALCULO), one iteration; the counters
//                  give the seconds of each (carga: LECDAT; then the
//                  driver's steps as the analysis benchmark names them;
//                  listado: the data and results listings; cierre: what
//                  the program releases when it ends, the laws, the
//                  analysis module, the work files and the pool) and
//                  "total" their sum; F1 .. F7 group them into the phases
//                  of the run (load, assembly and factorisation,
//                  solution, recovery, laws, listing, shutdown).  The
//                  memory counters give, in MB, the peak resident memory
//                  of the process over the run ("pico_MB", from a
//                  reset of the peak just before the load) and what is
//                  resident at the end of each phase ("MB_F1" ..).
//
//   BM_Celosia_FueraDeMemoria/bloques:k   the whole linear analysis of the
//                  20-bay truss on 8 threads, in core and out of core in k
//                  blocks (4, 8, 15), in alternating rounds: the fastest
//                  round of each and their ratio.
//
// CalculiX, the reference of the whole run on the same spring system, is
// not installed on the machines the benchmarks run on: no deck is made.
//
// The data file is written once per size (not timed).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/driver.hpp"
#include "analysis/threads.hpp"
#include "core/pool.hpp"
#include "core/work_files.hpp"
#include "results/laws.hpp"
#include "bench_support.hpp"
#include "space_truss.hpp"
#include "model_input/reader.hpp"
#include "results/data_listing.hpp"
#include "results/results_listing.hpp"

namespace {

constexpr int kFirstUnit = 74;  // errors, warnings, evolution, results

// A line "name:  value kB" of /proc/self/status, in MB (0 where there is none).
double memoria_MB(const char* name) {
  std::ifstream status("/proc/self/status");
  const std::string key = std::string(name) + ":";
  for (std::string line; std::getline(status, line);)
    if (line.rfind(key, 0) == 0) return std::strtod(line.c_str() + key.size(), nullptr) / 1024.0;
  return 0.0;
}
// The peak resident memory starts again from what is resident now.
void reinicia_pico() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct TrussFile {
  std::unique_ptr<bench_support::BenchFolder> folder;
  std::string path;
  int nodes = 0, bars = 0;
};

// The files of the sizes run; emptied at the end of main, while the unit
// table their folders close files in still stands.
std::map<int, TrussFile>& truss_files() {
  static std::map<int, TrussFile> files;
  return files;
}

TrussFile& truss_file(int n) {
  TrussFile& f = truss_files()[n];
  if (!f.path.empty()) return f;
  f.folder = std::make_unique<bench_support::BenchFolder>("celosia" + std::to_string(n), kFirstUnit);
  f.path = (f.folder->dir() / "celosia.dvt").string();
  const testsupport::CelosiaEspacial c = testsupport::celosia_espacial(n, "CELOSIA");
  std::ofstream(f.path, std::ios::binary) << c.text;
  f.nodes = c.nodes;
  f.bars = c.bars;
  return f;
}

struct Fase {
  int flag;  // driver step; 0 the conversion, -1 the load, -2 the listings
  const char* name;
};
constexpr int kCierre = -3;
constexpr Fase kFases[] = {{-1, "carga"},          {1, "numeracion"},    {2, "parametros"},   {3, "matrices"},
                           {4, "cargas"},          {5, "ensamblaje"},    {6, "triangulacion"}, {7, "solucion"},
                           {8, "esfuerzos"},       {9, "tensiones"},     {10, "fuerzas_nudos"}, {11, "componentes"},
                           {12, "combinaciones"},  {15, "envolventes"},  {0, "conversion"},    {13, "leyes_esfuerzos"},
                           {14, "leyes_tensiones"}, {-2, "listado"},     {kCierre, "cierre"}};

// The phases of the whole run, each the sum of the steps it names.
struct Grupo {
  const char* name;
  std::vector<std::string> steps;
};
const Grupo kGrupos[] = {
    {"F1_carga", {"carga"}},
    {"F2_ensamblaje_y_triangulacion", {"numeracion", "parametros", "matrices", "cargas", "ensamblaje", "triangulacion"}},
    {"F3_solucion", {"solucion"}},
    {"F4_recuperacion", {"esfuerzos", "tensiones", "fuerzas_nudos", "componentes", "combinaciones", "envolventes",
                         "conversion"}},
    {"F5_leyes", {"leyes_esfuerzos", "leyes_tensiones"}},
    {"F6_listado", {"listado"}},
    {"F7_cierre", {"cierre"}}};

void BM_Celosia(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  analysis::HILOS_CALCULO.Hilos = static_cast<int>(state.range(1));
  TrussFile& f = truss_file(n);
  std::vector<double> seconds(std::size(kFases), 0.0), resident(std::size(kFases), 0.0);
  double peak = 0.0;
  for (auto _ : state) {
    bench_support::prepare_analysis_load(*f.folder, f.path);
    reinicia_pico();
    std::array<int, 16> order{};
    std::function<void()> convert;
    const char* failed = nullptr;
    for (std::size_t p = 0; p < std::size(kFases) && failed == nullptr; ++p) {
      const int flag = kFases[p].flag;
      if (flag > 0 && order[static_cast<std::size_t>(flag)] == 0) continue;
      if (flag == kCierre && analysis::ESTADO_RESULTADOS.HayDesplazamientos == 0) {
        failed = "results";
        break;
      }
      const auto t0 = std::chrono::steady_clock::now();
      if (flag == -1) {
        model_input::LECDAT(0);
      } else if (flag == -2) {
        analysis::PrefijoAnalisis prefix;
        core::ORDENES.ListarDatos = 1;
        core::ORDENES.ListarResultados = 1;
        results::UlvoEscDatos();
        if (core::STATUS == 0) results::ULVORE();
      } else if (flag == kCierre) {
        // What the program releases when it ends: the laws, the analysis
        // module, the work files and the pool.
        results::LiberaLeyes();
        analysis::LiberaAnalisis();
        core::CierraArchivosTrabajo();
        core::ACABAF();
        core::LIMPIA("TODO");
      } else if (flag == 0) {
        analysis::PrefijoAnalisis prefix;
        convert();
      } else {
        analysis::PasosAnalisis.fill(0);
        analysis::PasosAnalisis[static_cast<std::size_t>(flag)] = 1;
        analysis::PrefijoAnalisis prefix;
        analysis::AnalisisLineal(0);
      }
      seconds[p] += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      resident[p] = memoria_MB("VmRSS");
      peak = std::max(peak, memoria_MB("VmHWM"));
      if (core::STATUS != 0) failed = kFases[p].name;
      if (flag == -1 && failed == nullptr) {
        if (core::TAMMODELO.NumNudos != f.nodes || core::TAMMODELO.NumElementos != f.bars) failed = "the model";
        analysis::OrdenAnalisis("ANALISIS");
        order = analysis::PasosAnalisis;
        // Run alone, the early steps would find the combined states still
        // empty: the conversion runs once, in its place.
        convert = core::HOOKS.MCIR_ULVT;
        core::HOOKS.MCIR_ULVT = nullptr;
      }
    }
    if (failed != nullptr) {
      state.SkipWithError((std::string("phase failed: ") + failed).c_str());
      break;
    }
  }
  double total = 0.0;
  for (std::size_t p = 0; p < std::size(kFases); ++p) {
    state.counters[kFases[p].name] = benchmark::Counter(seconds[p], benchmark::Counter::kAvgIterations);
    total += seconds[p];
  }
  for (const Grupo& g : kGrupos) {
    double sum = 0.0, last = 0.0;
    for (std::size_t p = 0; p < std::size(kFases); ++p)
      if (std::find(g.steps.begin(), g.steps.end(), kFases[p].name) != g.steps.end()) {
        sum += seconds[p];
        last = resident[p];
      }
    state.counters[g.name] = benchmark::Counter(sum, benchmark::Counter::kAvgIterations);
    state.counters["MB_" + std::string(g.name).substr(0, 2)] = last;
  }
  state.counters["pico_MB"] = peak;
  state.counters["total"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
  state.counters["ecuaciones"] = core::TAMMODELO.NumEcuaciones;
  state.counters["banda"] = analysis::SISTEMA.NBANDA;
}

BENCHMARK(BM_Celosia)
    ->ArgsProduct({{12, 16, 20, 24}, {1, 8}})
    ->ArgNames({"vanos", "hilos"})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

// What the program releases when it ends (the phase "cierre" above).
void cierra_analisis() {
  results::LiberaLeyes();
  analysis::LiberaAnalisis();
  core::CierraArchivosTrabajo();
  core::ACABAF();
  core::LIMPIA("TODO");
}

// The system memory that leaves blocks of ceil(NEQ / nbloqs) equations of
// band B: the plan gives a block 40 % of it.
std::string memoria_para_bloques(int neq, int B, int nbloqs) {
  const int neqb = (neq + nbloqs - 1) / nbloqs;
  return std::to_string(static_cast<long long>((neqb + 0.5) * 8.0 * B / 0.4));
}

// The whole linear analysis of the 20-bay truss ("Analizar": every step of
// OrdenAnalisis("ANALISIS") in one AnalisisLineal) on 8 threads, in core
// and out of core in range(0) blocks, in alternating rounds.  Out of core
// as a user with less memory meets it: VORTANE_MEMORIA_ANALISIS caps the
// memory of the plan so that the band goes in that many blocks.  The load
// (LECDAT) and what the program releases at its end are not timed.  The
// counters give the fastest round of each, in seconds, and "ratio" out of
// core over in core.
void BM_Celosia_FueraDeMemoria(benchmark::State& state) {
  constexpr int kVanos = 20;
  const int nbloqs = static_cast<int>(state.range(0));
  analysis::HILOS_CALCULO.Hilos = 8;
  TrussFile& f = truss_file(kVanos);
  const char* previa = std::getenv("VORTANE_MEMORIA_ANALISIS");
  const std::string antes = previa ? previa : "";
  double dentro = 1e30, fuera = 1e30;
  std::string fallo;
  int neq = 0, banda = 0;
  for (auto _ : state) {
    for (const bool en_bloques : {false, true}) {
      if (en_bloques)
        setenv("VORTANE_MEMORIA_ANALISIS", memoria_para_bloques(neq, banda, nbloqs).c_str(), 1);
      else
        unsetenv("VORTANE_MEMORIA_ANALISIS");
      bench_support::prepare_analysis_load(*f.folder, f.path);
      model_input::LECDAT(0);
      if (core::STATUS != 0) fallo = "the load";
      analysis::OrdenAnalisis("ANALISIS");
      const auto t0 = std::chrono::steady_clock::now();
      if (fallo.empty()) {
        analysis::PrefijoAnalisis prefix;
        analysis::AnalisisLineal(0);
      }
      const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      if (fallo.empty() && (core::STATUS != 0 || analysis::ESTADO_RESULTADOS.HayDesplazamientos == 0))
        fallo = "the analysis";
      if (fallo.empty() && analysis::SISTEMA.NBLOQS != (en_bloques ? nbloqs : 1))
        fallo = "the plan made " + std::to_string(analysis::SISTEMA.NBLOQS) + " blocks";
      neq = core::TAMMODELO.NumEcuaciones;
      banda = analysis::SISTEMA.NBANDA;
      cierra_analisis();
      (en_bloques ? fuera : dentro) = std::min(en_bloques ? fuera : dentro, s);
    }
    if (!fallo.empty()) break;
  }
  if (previa)
    setenv("VORTANE_MEMORIA_ANALISIS", antes.c_str(), 1);
  else
    unsetenv("VORTANE_MEMORIA_ANALISIS");
  if (!fallo.empty()) {
    state.SkipWithError(("failed: " + fallo).c_str());
    return;
  }
  state.counters["dentro_s"] = dentro;
  state.counters["fuera_s"] = fuera;
  state.counters["ratio"] = fuera / dentro;
}

BENCHMARK(BM_Celosia_FueraDeMemoria)
    ->Arg(4)
    ->Arg(8)
    ->Arg(15)
    ->ArgName("bloques")
    ->Unit(benchmark::kSecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  truss_files().clear();
  return 0;
}
