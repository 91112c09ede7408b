// The shape-model update of a design against the mesh generation and the
// analysis of the same design, on model m3 (the largest built-in model:
// two curves of 19 and 11 control points, 18 superelements, 90
// superelement nodes).
//
// The problem is made here: the mesh the generator gives for the design
// below is written as the model of a shape-design data file ("m3-3000",
// the feet of the plate fixed, a load at the top of the hole), which is
// then loaded as "Cargar datos" loads it, its initial design applied.
//
//   BM_ActualizacionForma  the update without the generator: control points,
//                          the curve pass, interpolated points, superelement
//                          nodes and "fichgen.dat".  Counters: the pool
//                          entries and words added by the passes after the
//                          first one that follows the load ("arreglos_nuevos",
//                          "palabras_nuevas"), 0 when only the curve-pass
//                          arrays are made anew, in the places the pass before
//                          left; and the words the first of them adds as it
//                          settles them ("palabras_primera").
//   BM_GeneracionMalla     the mesh generator on that file, the mesh copied
//                          into the model;
//   BM_Analisis            the analysis of the design (the optimisation
//                          steps).
//   BM_DF_ACTUA            the whole update, the generator included; counter
//                          "parte_forma": the share of the update without
//                          the generator in the update plus the analysis.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/driver.hpp"
#include "bench_support.hpp"
#include "core/array_helpers.hpp"
#include "core/text.hpp"
#include "core/work_files.hpp"
#include "design/design_application.hpp"
#include "design/definitions.hpp"
#include "design/design_state.hpp"
#include "design/links.hpp"
#include "design/mesh_file.hpp"
#include "design/problem_load.hpp"
#include "design/shape_drawing.hpp"
#include "design/shape_models.hpp"
#include "input/options.hpp"
#include "input/problem_control.hpp"
#include "model/mesh_driver.hpp"
#include "model_input/design_characteristics.hpp"
#include "model_input/reader.hpp"
#include "results/conversion.hpp"
#include "results/data_listing.hpp"

namespace {

constexpr int kFirstUnit = 80;  // errors, warnings, evolution, results

bench_support::BenchFolder& folder() {
  static bench_support::BenchFolder f{"shape", kFirstUnit};
  return f;
}

// The design: the hole's ring 20 wide, the arch's sides 15 from the axis,
// the outer side 15 beyond them.
const std::vector<double> kDiseno{0, 20, 1, 1, 20, 22, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15};

void temporales() { input::CARPETAS.DirTemporales = (folder().dir() / "Temporales").string() + "/"; }

void cierra_malla() {
  for (std::string_view f : {model::kFicheroDefinicionMalla, model::kFicheroInformeMalla})
    if (const int u = core::unit_of_file(model::RutaFicheroMalla(f)); u > 0) core::close_unit(u);
  input::reset_logical_units();
}

// The mesh of the design from the shape model alone, written as the model
// of a shape-design data file.
std::string datos() {
  bench_support::reset_program_state();
  temporales();
  design::IniEstadoDiseno();
  core::PONPREF("####", "####");
  int pos = 0;
  core::CREA_C("VDIS", "D", static_cast<int>(kDiseno.size()), 1, 1, pos);
  core::ESCMDD("VDIS", kDiseno);
  core::PONPREF("Vort", "ane ");
  input::ParamsCP.ID_MOD = "m3-3000";
  design::DF_ACTUA();
  cierra_malla();
  if (core::STATUS != 0) return "";

  const int N = core::TAMMODELO.NumNudos, NE = core::TAMMODELO.NumElementos;
  int pc = 0, pe = 0;
  core::BUSCA("COOR", pc);
  core::PONPREF("####", "####");
  int nf = 0, nc = 0, np = 0, words = 0;
  std::string type;
  core::BUSCA("INFE", pe);
  core::TAMANO("INFE", nf, nc, np, type, words);
  const std::string path = (folder().dir() / "forma_m3.dvt").string();
  std::ofstream out(path, std::ios::binary);
  out << "*CONTROL DEL PROBLEMA\nIDPR = FORMAM3\nIDPU = TOEF\nTIPEJ = OPTIM\nTIPEST = EP_EF_XY\nPAEF = ULVO\n"
      << "SISUNI = mmkN\nTIPP_OPT = DOFM\nID_MOD = m3-3000\n*PARAMETROS DE ANALISIS\n>TIPO DE ANALISIS\n"
      << "TIPAN = LINE\n>COORDENADAS\n";
  const auto x = [&](int n) { return *core::DA(pc + n - 1); };
  const auto y = [&](int n) { return *core::DA(pc + N + n - 1); };
  int top = 1;
  for (int n = 1; n <= N; ++n) {
    out << n << ' ' << x(n) << ' ' << y(n) << " 0\n";
    if (std::hypot(x(n), y(n) - 140.0) < std::hypot(x(top), y(top) - 140.0)) top = n;
  }
  out << ">RESTRICCIONES\nTODO DZ GX GY GZ\n";
  for (int n = 1; n <= N; ++n)
    if (std::abs(y(n)) < 1e-3) out << n << " DX DY\n";
  out << ">MATERIALES\n1 210 0 0.3 7.85E-8\n>PROPIEDADES\n1 10.0\n>ELEMENTOS\nGRUP EPTP 4\n";
  for (int e = 1; e <= NE; ++e) {
    out << e;
    for (int j = 1; j <= 4; ++j) out << ' ' << *core::IA(pe + (j - 1) * nf + e - 1);
    out << " 1 1\n";
  }
  out << ">CARGAS\nESTADO \"Carga en el ojo\"\nCARGAS EN NUDOS\n" << top << " 0 -10 0\n*VARIABLES DE DISEÑO\n";
  for (std::size_t k = 0; k < kDiseno.size(); ++k)
    out << k + 1 << " V" << k + 1 << ' ' << kDiseno[k] - 1 << ' ' << kDiseno[k] << ' ' << kDiseno[k] + 5 << '\n';
  out << ">REDUCCION DEL PROBLEMA DE DISEÑO\nVMAXRO = 1.0\nNMINRO = 1\nNMAXRO = 1\n"
      << ">TRANSFORMACION DE VARIABLES\nTRSV = OM1T\n>COORDENADAS DE DISEÑO\n";
  for (std::size_t k = 1; k <= kDiseno.size(); ++k) out << k << " 0.0 1\n1.0 1 " << k << " 1.0\n";
  out << ">FUNCION OBJETIVO\nTIPF = PESO\n>RESTRICCIONES DE DESPLAZAMIENTO\n" << top << " 2 1.0 1.0\n*FIN\n";
  return path;
}

// Loads the problem as "Cargar datos" loads a design problem: its initial
// design is applied, the shape model built and the mesh made.  false when
// it failed.
bool carga() {
  static const std::string path = datos();
  if (path.empty()) return false;
  temporales();
  const bool ok = bench_support::carga_diseno(path, folder().dir() / "Temporales");
  core::PONPREF("Vort", "ane ");
  return ok && design::MODELO_FORMA.ModeloCreado;
}

void actualizacion() {
  design::MACT_PC();
  design::DF_REPF(1, 0, 0);
  design::MCOOR_PD();
  design::MACT_CS();
  design::MGENFICH();
}

void analisis() {
  analysis::OrdenAnalisis("OPT_");
  analysis::ULVOAN(0);
}

void termina(benchmark::State& state, std::string_view what) {
  if (core::STATUS != 0) state.SkipWithError((std::string(what) + " failed").c_str());
  core::CierraArchivosTrabajo();
  cierra_malla();
}

void BM_ActualizacionForma(benchmark::State& state) {
  if (!carga()) return state.SkipWithError("the problem was not loaded");
  // The first pass after the load settles the curve-pass arrays into the
  // places the pass before left; from then on every pass takes the same.
  const core::PoolState load = core::pool_state();
  actualizacion();
  const core::PoolState before = core::pool_state();
  for (auto _ : state) actualizacion();
  const core::PoolState after = core::pool_state();
  state.counters["arreglos_nuevos"] = after.entries - before.entries;
  state.counters["palabras_nuevas"] = after.last_word - before.last_word;
  state.counters["palabras_primera"] = before.last_word - load.last_word;
  termina(state, "the update");
}

void BM_GeneracionMalla(benchmark::State& state) {
  if (!carga()) return state.SkipWithError("the problem was not loaded");
  for (auto _ : state) model::GENMALLA();
  state.counters["nudos"] = core::TAMMODELO.NumNudos;
  state.counters["elementos"] = core::TAMMODELO.NumElementos;
  termina(state, "the mesh generation");
}

void BM_Analisis(benchmark::State& state) {
  if (!carga()) return state.SkipWithError("the problem was not loaded");
  for (auto _ : state) analisis();
  termina(state, "the analysis");
}

using Reloj = std::chrono::steady_clock;
double segundos(Reloj::time_point a, Reloj::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void BM_DF_ACTUA(benchmark::State& state) {
  if (!carga()) return state.SkipWithError("the problem was not loaded");
  double shape = 0, mesh = 0, solve = 0;
  for (auto _ : state) {
    design::DF_ACTUA();
    state.PauseTiming();
    const Reloj::time_point t0 = Reloj::now();
    actualizacion();
    const Reloj::time_point t1 = Reloj::now();
    model::GENMALLA();
    const Reloj::time_point t2 = Reloj::now();
    analisis();
    const Reloj::time_point t3 = Reloj::now();
    shape += segundos(t0, t1), mesh += segundos(t1, t2), solve += segundos(t2, t3);
    state.ResumeTiming();
  }
  state.counters["parte_forma"] = shape / (shape + mesh + solve);
  termina(state, "the update");
}

BENCHMARK(BM_ActualizacionForma)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GeneracionMalla)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Analisis)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DF_ACTUA)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
