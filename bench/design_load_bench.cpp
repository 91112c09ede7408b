// Loading a design problem against loading the same model as an analysis
// problem, and the design-variable information service against a direct
// read of the array it answers from.
//
// The data file is generated once: a square space tower of 313 levels of
// four nodes (2 m apart, 4 m wide), its panels braced by legs, rings and
// crossed face diagonals and a few plan diagonals, 5000 pinned bars in all,
// and 10 load states of nodal loads at the top.  Its design data are one
// design variable per leg, ring and diagonal kind of every 50 levels, the
// weight, and a stress row for every element in every load state (50,000
// rows, ten times the 5,000 constraints a problem may have: the load reads
// every block and is then refused at the total, as the program does).
//
//   BM_CargaAnalisis  the analysis road of "Cargar datos": the analysis
//                     blocks (LECDAT), the equation numbering, the design
//                     characteristics;
//   BM_CargaDiseno    the design road: datos_vt (options, design variables,
//                     then through DatosTOEF the same analysis reading, the
//                     links and the objective and constraints).
// The figures to read are the ratio of the two times and the counter
// "palabras": the pool words the load touched (resident pages of the store
// after the load, the store emptied before it).
//
//   BM_INF_VARS       "VDIS" of every design variable through INF_VARS, its
//                     index kept between calls;
//   BM_LecturaDirecta the same values read from VDIS through a span.
// The ratio is the service's cost per call over the array read: constant,
// whatever the number of variables.
#include <benchmark/benchmark.h>
#include <sys/mman.h>
#include <unistd.h>

#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/driver.hpp"
#include "bench_support.hpp"
#include "core/text.hpp"
#include "design/definitions.hpp"
#include "design/links.hpp"
#include "design/problem_load.hpp"
#include "design/variable_info.hpp"
#include "design/variables.hpp"
#include "input/options.hpp"
#include "model_input/design_characteristics.hpp"
#include "model_input/reader.hpp"
#include "results/data_listing.hpp"

namespace {

constexpr int kLevels = 313;  // 1252 nodes
constexpr int kBars = 5000;
constexpr int kStates = 10;
constexpr int kFirstUnit = 80;  // errors, warnings, evolution, results

struct TowerFile {
  bench_support::BenchFolder folder{"design_load", kFirstUnit};
  std::string path;

  TowerFile() {
    path = (folder.dir() / "torre.dvt").string();
    std::ofstream out(path, std::ios::binary);
    auto node = [](int level, int corner) { return 1 + 4 * level + corner; };
    out << "*CONTROL DEL PROBLEMA\nIDPR = TORRE\nIDPU = TOEF\nTIPEJ = OPTIM\nTIPEST = EE_NA\n"
        << "*PARAMETROS DE ANALISIS\n>TIPO DE ANALISIS\nTIPAN = LINE\n>COORDENADAS\n";
    const double x[4] = {0, 4, 4, 0}, y[4] = {0, 0, 4, 4};
    for (int l = 0; l < kLevels; ++l)
      for (int c = 0; c < 4; ++c) out << node(l, c) << ' ' << x[c] << ' ' << y[c] << ' ' << 2.0 * l << '\n';
    out << ">RESTRICCIONES\nTODO GX GY GZ\n{1 A 4} DX DY DZ\n>MATERIALES\n1 2.1E11 0 0.3 78500\n";
    // One property set per kind of bar and band of 50 levels.
    const int bands = (kLevels + 49) / 50, sets = 4 * bands;
    out << ">PROPIEDADES\n{1 A " << sets << "} 0.001 0 0 0 1.0E-6 1.0E-6\n>ELEMENTOS\nGRUP BNA\n";
    int bar = 0;
    auto line = [&](int a, int b, int kind, int level) {
      if (bar < kBars) out << ++bar << ' ' << a << ' ' << b << " 1 " << 1 + kind + 4 * (level / 50) << '\n';
    };
    for (int l = 0; l + 1 < kLevels; ++l)
      for (int c = 0; c < 4; ++c) {
        const int d = (c + 1) % 4;
        line(node(l, c), node(l + 1, c), 0, l);       // leg
        line(node(l + 1, c), node(l + 1, d), 1, l);   // ring
        line(node(l, c), node(l + 1, d), 2, l);       // face diagonals
        line(node(l, d), node(l + 1, c), 3, l);
      }
    for (int l = kLevels - 1; bar < kBars; --l) {  // plan diagonals from the top down
      line(node(l, 0), node(l, 2), 1, l);
      line(node(l, 1), node(l, 3), 1, l);
    }
    out << ">CARGAS\n";
    for (int s = 1; s <= kStates; ++s)
      out << "ESTADO \"Estado " << s << "\"\nCARGAS EN NUDOS\n{" << node(kLevels - 1, 0) << " A "
          << node(kLevels - 1, 3) << "} " << 100.0 * s << " " << 50.0 * s << " -1000\n";
    out << "*VARIABLES DE DISEÑO\n1 A " << sets << " A 0.0001 0.001 0.01\n"
        << ">REDUCCION DEL PROBLEMA DE DISEÑO\nNMAXRO = 5000\n>TRANSFORMACION DE VARIABLES\nTRSV = OM1T\n"
        << ">PROPIEDADES DE DISEÑO\n";
    for (int p = 1; p <= sets; ++p) out << p << ' ' << p << " TUBV AREA 0.0 1\n1.0 1 " << p << " 1.0\n";
    out << ">FUNCION OBJETIVO\nTIPF = PESO\n>RESTRICCIONES DE TENSION\nELEMENTOS RESTRINGIDOS\n"
        << "TIPO = TENSION ELEMENTOS = TODOS\n*FIN\n";
  }
};

TowerFile& tower() {
  static TowerFile f;
  return f;
}

// The pool words the pages written since the store was last emptied hold.
std::int64_t palabras_tocadas() {
  const long page = sysconf(_SC_PAGESIZE);
  auto* base = reinterpret_cast<unsigned char*>(core::pool_word(1));
  const std::size_t bytes = static_cast<std::size_t>(core::kPoolWords) * 4;
  std::vector<unsigned char> resident((bytes + static_cast<std::size_t>(page) - 1) / static_cast<std::size_t>(page));
  if (mincore(base, bytes, resident.data()) != 0) return -1;
  std::int64_t pages = 0;
  for (unsigned char r : resident) pages += r & 1;
  return pages * page / 4;
}

// The program's state before a load, with the option arrays and order
// tables that the start-up leaves.
void estado_inicial() {
  bench_support::reset_program_state();
  core::PONPREF("####", "####");
  for (const char* table : {"ODER", "OSOP"}) {
    int pos = 0;
    core::CREA(table, "A4", 15, 1, 1, pos);
    for (int i = 0; i < 15; ++i) core::put_field(core::CHA(pos + i), 4, "****");
  }
  input::DEFOPT();
  input::INIOPT();
  analysis::PasosAnalisis.fill(0);
  analysis::LiberaAnalisis();
}

void numeracion() {
  analysis::OrdenAnalisis("NADA");
  analysis::PasosAnalisis[1] = 1;
  core::ORDENES.AnalisisPedido = 1;
  analysis::ULVOAN(0);
}

void BM_CargaAnalisis(benchmark::State& state) {
  std::int64_t words = 0;
  for (auto _ : state) {
    state.PauseTiming();
    estado_inicial();
    bench_support::open_data(tower().path);
    core::PONPREF("Vort", "ane ");
    core::ORDENES.LecturaPendiente = 1;
    state.ResumeTiming();

    model_input::LECDAT(0);
    numeracion();
    model_input::ECARDI();

    state.PauseTiming();
    if (core::STATUS != 0 || core::TAMMODELO.NumElementos != kBars) state.SkipWithError("the model was not read");
    words = palabras_tocadas();
    state.ResumeTiming();
  }
  state.counters["palabras"] = static_cast<double>(words);
}

void BM_CargaDiseno(benchmark::State& state) {
  std::int64_t words = 0;
  int refused = 0;
  for (auto _ : state) {
    state.PauseTiming();
    estado_inicial();
    core::Hooks& h = core::HOOKS;
    h.LECDAT = [](int report) { model_input::LECDAT(report); };
    h.ULVOAN = [](int) { numeracion(); };
    h.UlvoEscDatos = [] { results::UlvoEscDatos(); };
    h.ECARDI = [] { model_input::ECARDI(); };
    h.MDIOA = [] { design::MDIOA(); };
    h.MDIAO = [] { design::MDIAO(); };
    bench_support::open_data(tower().path);
    input::ParamsCP.IDPU = "TOEF";
    input::ParamsCP.TIPEJ = "OPTIM   ";
    core::PONPREF("####", "####");
    state.ResumeTiming();

    design::datos_vt();

    state.PauseTiming();
    if (core::TAMMODELO.NumElementos != kBars) state.SkipWithError("the model was not read");
    // 50,000 stress rows are read and refused at the total.
    refused = core::STATUS != 0;
    words = palabras_tocadas();
    state.ResumeTiming();
  }
  state.counters["palabras"] = static_cast<double>(words);
  state.counters["rechazado"] = refused;
}

// ---- the information service -----------------------------------------------------

constexpr int kVariables = 1000;

struct Variables {
  bench_support::BenchFolder folder{"design_vars", kFirstUnit + 4};
  Variables() {
    const std::string path = (folder.dir() / "variables.dvt").string();
    {
      std::ofstream out(path, std::ios::binary);
      out << "*VARIABLES DE DISEÑO\n1 A " << kVariables << " V 1.0 2.0 3.0\n*FIN\n";
    }
    bench_support::reset_program_state();
    bench_support::open_data(path);
    input::ParamsCP.IDPU = "TOEF";
    core::PONPREF("####", "####");
    design::datosg_vt();
  }
};

void BM_INF_VARS(benchmark::State& state) {
  static Variables v;
  if (core::STATUS != 0) state.SkipWithError("the variables were not read");
  int ires = 0;
  double sum = 0.0;
  std::string cres;
  for (auto _ : state)
    for (int k = 1; k <= kVariables; ++k) {
      double d = 0.0;
      design::INF_VARS(k, "VDIS", ires, d, cres);
      sum += d;
    }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * kVariables);
}

void BM_LecturaDirecta(benchmark::State& state) {
  static Variables v;
  int pos = 0;
  core::BUSCA("VDIS", pos);
  const std::span<const double> vdis(core::DA(pos), kVariables);
  double sum = 0.0;
  for (auto _ : state)
    for (int k = 1; k <= kVariables; ++k) {
      sum += vdis[static_cast<std::size_t>(k - 1)];
      benchmark::DoNotOptimize(sum);
    }
  state.SetItemsProcessed(state.iterations() * kVariables);
}

BENCHMARK(BM_CargaAnalisis)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CargaDiseno)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_INF_VARS);
BENCHMARK(BM_LecturaDirecta);

}  // namespace

BENCHMARK_MAIN();
