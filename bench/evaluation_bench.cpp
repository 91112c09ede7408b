// One evaluation of a design against the analysis it needs, and the
// derivatives carried through the variable transformation.
//
// The problems are generated: square space towers of four-node levels
// (2 m apart, 4 m wide), each panel braced by legs, rings and crossed face
// diagonals, NE pinned bars in all, NHC load states of nodal loads at the
// top; one design variable (a round tube's area) per leg, ring and diagonal
// kind of every 50 levels, the weight as objective, and a stress row for
// every bar in every state, reduced to one constraint per property and state
// (so that NE x NHC rows are evaluated within the 5000 constraints a
// problem may have).
//
//   BM_Analisis     the analysis of one evaluation alone (the optimisation
//                   steps, every load state);
//   BM_Evaluacion   one evaluation through the processor ("FOBJ", "REST"):
//                   the design applied, the same analysis, the objective and
//                   the constraints, their scaling.  Counters: the seconds of
//                   each part per evaluation ("aplicar", "analisis",
//                   "funciones", measured on the same steps run one by one),
//                   "diseno" the share of the design side (applying and
//                   functions) in the whole, and "ns_fila" the functions'
//                   nanoseconds per stress row, which stays flat when the
//                   rows grow with NE x NHC.
//
//   BM_EvaluacionAG the genetic algorithm's evaluation of an individual
//                   on the 25-bar tower of examples/ (arg 25) and on a
//                   generated tower of 192 bars (arg 200), the stress
//                   constraints penalized by the family form "Coef" (second
//                   arg 0) or bar by bar, "RepB" (1).  Counter "razon": its
//                   time over the plain analysis of the same tower (the
//                   penalties and bookkeeping should add under a tenth).
//   BM_RepB         the per-bar penalty of the stress family alone on the
//                   192-bar tower, with the services' positions registered
//                   once per evaluation (arg 0) or looked up by name at
//                   every question (arg 1); "ns_barra" per bar.
//
//   BM_MTRSDA       DG = DRES x MTRS through MTRSDA for a diagonal MTRS of
//                   m retained constraints and n variables;
//   BM_ProductoDenso the same product as three plain loops over every
//                   coefficient.  The ratio is what skipping the zeros gives.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/driver.hpp"
#include "bench_support.hpp"
#include "tower_problem.hpp"
#include "core/array_helpers.hpp"
#include "core/text.hpp"
#include "core/work_files.hpp"
#include "design/definitions.hpp"
#include "design/design_application.hpp"
#include "design/design_state.hpp"
#include "design/links.hpp"
#include "design/problem_load.hpp"
#include "genetic/ga/param_ag.hpp"
#include "genetic/ga/penalties.hpp"
#include "genetic/ga/structure.hpp"
#include "input/options.hpp"
#include "input/problem_control.hpp"
#include "model/info_services.hpp"
#include "model_input/design_characteristics.hpp"
#include "model_input/reader.hpp"
#include "optimisation/element_queries.hpp"
#include "optimisation/evaluation.hpp"
#include "optimisation/objective.hpp"
#include "optimisation/scaling.hpp"
#include "results/constraint_info.hpp"
#include "results/conversion.hpp"
#include "results/data_listing.hpp"

namespace {

constexpr int kFirstUnit = 80;  // errors, warnings, evolution, results

bench_support::BenchFolder& folder() {
  static bench_support::BenchFolder f{"evaluation", kFirstUnit};
  return f;
}

// The tower of bench/tower_problem.hpp loaded, then the optimisers'
// interface arrays for every constraint.  false when it failed.
bool carga_archivo(const std::string& path) {
  if (!bench_support::load_design_problem(folder().dir(), path)) return false;
  using bench_support::crea;
  int nrest = 0, nvo = 0;
  core::LECMDE_1("NREST", nrest);
  int pos = 0;
  core::BUSCA("ICON", pos);
  nvo = core::IA(pos)[2];
  for (auto [name, n] : {std::pair<std::string_view, int>{"F", 1}, {"G", nrest}, {"DF", nvo}}) crea(name, "D", n);
  crea("INDR", "E", nrest);
  core::BUSCA("INDR", pos);
  for (int i = 0; i < nrest; ++i) core::IA(pos)[i] = i + 1;
  return core::STATUS == 0;
}
bool carga(int ne, int nhc) { return carga_archivo(bench_support::tower_file(folder().dir(), ne, nhc)); }

void flags() {
  core::ESCMDE_1("IFOB", 1);
  core::MRESTI("RESD");
}

void analisis() {
  analysis::OrdenAnalisis("OPT_");
  analysis::ULVOAN(0);
}

void BM_Analisis(benchmark::State& state) {
  if (!carga(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))))
    return state.SkipWithError("the problem was not loaded");
  for (auto _ : state) analisis();
  if (core::STATUS != 0) state.SkipWithError("the analysis failed");
  // The work files of the analysis go now, not at the end of the process.
  core::CierraArchivosTrabajo();
}

using Reloj = std::chrono::steady_clock;
double segundos(Reloj::time_point a, Reloj::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void BM_Evaluacion(benchmark::State& state) {
  const int ne = static_cast<int>(state.range(0)), nhc = static_cast<int>(state.range(1));
  if (!carga(ne, nhc)) return state.SkipWithError("the problem was not loaded");
  double apply = 0, analysis_time = 0, functions = 0;
  for (auto _ : state) {
    flags();
    for (std::string_view o : {"FOBJ", "REST", "BORR"}) optimisation::ORDPRO("MPEFDA", o, "PO");
    optimisation::MPEFDA();

    // The same steps one by one, timed apart.
    state.PauseTiming();
    flags();
    const Reloj::time_point t0 = Reloj::now();
    design::IntOA();
    const Reloj::time_point t1 = Reloj::now();
    analisis();
    const Reloj::time_point t2 = Reloj::now();
    int pos = 0;
    core::BUSCA("OIAO", pos);
    core::put_field(core::CHA(pos), 4, "FUNV");
    core::put_field(core::CHA(pos + 1), 4, "RESV");
    core::put_field(core::CHA(pos + 2), 4, "BORR");
    optimisation::IntAO();
    const Reloj::time_point t3 = Reloj::now();
    apply += segundos(t0, t1), analysis_time += segundos(t1, t2), functions += segundos(t2, t3);
    state.ResumeTiming();
  }
  if (core::STATUS != 0) state.SkipWithError("the evaluation failed");
  core::CierraArchivosTrabajo();
  const double n = static_cast<double>(state.iterations());
  state.counters["aplicar"] = apply / n;
  state.counters["analisis"] = analysis_time / n;
  state.counters["funciones"] = functions / n;
  state.counters["diseno"] = (apply + functions) / (apply + analysis_time + functions);
  state.counters["ns_fila"] = functions / n / (static_cast<double>(ne) * nhc) * 1e9;
}

// ---- the genetic algorithm's evaluation ---------------------------------------------------

// The tower of the argument loaded as a design problem.
bool carga_ag(int which) {
  if (which == 25) return carga_archivo(std::string(VORTANE_SOURCE_DIR) + "/examples/torre_25_barras.dvt");
  return carga_archivo(bench_support::tower_file(
      folder().dir(), which, 1, ">REDUCCION DEL PROBLEMA DE DISEÑO\nVMAXRO = 1.0\nNMINRO = 1\nNMAXRO = 5000\n", false));
}

// The settings of a run of the stress family's form, the initial
// structure evaluated; x the design that stands.  false on a failure.
bool prepara_ag(bool repb, std::vector<double>& x) {
  genetic::IniParamAG();
  genetic::IniEvalAG();
  genetic::ParamAG& p = genetic::PARAM_AG;
  p.TIPOFT = p.TIPOFE = p.TIPOFD = repb ? "RepB" : "Coef";
  p.TIPORT = p.TIPORE = p.TIPORD = "RMV ";
  p.TIPOPEN = -2;
  p.FACT = p.FACE = p.FACD = 10.0;
  p.SUMT = p.SUME = p.SUMD = 1.0;
  p.EXPT = p.EXPE = p.EXPD = 2.0;
  p.EXPF = 1.0;
  p.NPOPSIZ = 20;
  p.MAXGEN = 10;
  p.IGEN = 1;
  p.TDISAG[0] = "CONT";
  core::ESTADO.SalidaAG = 0;
  // The design that stands, as the optimisation variables hold it.
  genetic::ProcesoProgramaAG().evalua_inicial();
  if (core::STATUS != 0) return false;
  int pos = 0, n = 0;
  if (core::BUSCA("ICON", pos) != 0) return false;
  n = core::IA(pos)[2];
  if (core::BUSCA("VOPT", pos) != 0) return false;
  x.assign(core::DA(pos), core::DA(pos) + n);
  p.NPARAM = n;
  genetic::EVAL_AG.PrimeraEval = 1;
  return true;
}

void BM_EvaluacionAG(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  std::vector<double> x;
  if (!carga_ag(which)) return state.SkipWithError("not loaded");
  if (!prepara_ag(state.range(1) == 1, x)) return state.SkipWithError("the functions were not prepared");
  // The plain analysis of the tower, for the ratio.
  const Reloj::time_point a0 = Reloj::now();
  constexpr int kAnalisis = 20;
  for (int i = 0; i < kAnalisis; ++i) analisis();
  const double t_analisis = segundos(a0, Reloj::now()) / kAnalisis;
  genetic::EvaluadorEstructuraAG evaluador(genetic::ProcesoProgramaAG());
  genetic::EvaluacionAG r = evaluador.Evalua(1, x);  // the initial structure
  if (core::STATUS != 0) return state.SkipWithError("the initial structure failed");
  int ind = 1;
  for (auto _ : state) {
    ind = ind % 20 + 1;
    r = evaluador.Evalua(ind, x);
    benchmark::DoNotOptimize(r.Fp);
  }
  if (core::STATUS != 0) state.SkipWithError("an evaluation failed");
  core::CierraArchivosTrabajo();
  state.counters["evals_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["analisis_s"] = t_analisis;
  state.counters["razon"] = benchmark::Counter(static_cast<double>(state.iterations()) * t_analisis,
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The program's answers with the positions looked up again at every question.
struct PorNombre : genetic::ConsultasAG {
  genetic::ConsultasAG& q = genetic::ConsultasProgramaAG();
  static void olvida() {
    int i = 0;
    double d = 0.0;
    std::string c;
    optimisation::memoria_elementos(model::kOrdenCIM);
    results::inf_rests(1, 0, model::kOrdenCIM, i, d, c);
  }
  int num_elementos() override { return q.num_elementos(); }
  int num_propiedades() override { return q.num_propiedades(); }
  bool tipo_elemento(int e, int& t) override { return olvida(), q.tipo_elemento(e, t); }
  bool restriccion(char f, int e, int& k) override { return olvida(), q.restriccion(f, e, k); }
  bool clase_tension(int k, std::string& w) override { return olvida(), q.clase_tension(k, w); }
  bool metodo_pandeo(int k, std::string& w) override { return olvida(), q.metodo_pandeo(k, w); }
  bool metodo_esbeltez(int k, std::string& w) override { return olvida(), q.metodo_esbeltez(k, w); }
  bool minimo_elemento(char f, int e, double& v) override { return olvida(), q.minimo_elemento(f, e, v); }
  bool propiedad(int e, int& k) override { return olvida(), q.propiedad(e, k); }
  bool area(int e, double& a) override { return olvida(), q.area(e, a); }
  bool densidad(int e, double& r) override { return olvida(), q.densidad(e, r); }
  bool longitud(int e, double& l) override { return olvida(), q.longitud(e, l); }
  bool serie(int e, std::string& s) override { return olvida(), q.serie(e, s); }
  bool cota_superior(int e, double& u) override { return olvida(), q.cota_superior(e, u); }
  bool exponente(std::string_view s, std::string_view p, double& x) override { return q.exponente(s, p, x); }
  bool densidad_energia(int e, double& d) override { return olvida(), q.densidad_energia(e, d); }
};

void BM_RepB(benchmark::State& state) {
  std::vector<double> x;
  if (!carga_ag(200) || !prepara_ag(true, x)) return state.SkipWithError("not loaded");
  genetic::EvaluadorEstructuraAG evaluador(genetic::ProcesoProgramaAG());
  evaluador.Evalua(1, x);
  if (core::STATUS != 0) return state.SkipWithError("the initial structure failed");
  const int nrt = genetic::EVAL_AG.NRT, ne = core::TAMMODELO.NumElementos;
  int pos = 0;
  core::BUSCA("REST", pos);
  const std::vector<double> g(core::DA(pos), core::DA(pos) + nrt);
  std::vector<double> gamp(static_cast<std::size_t>(nrt)), pelem(static_cast<std::size_t>(ne));
  PorNombre por_nombre;
  genetic::ConsultasAG& q = state.range(0) == 0 ? genetic::ConsultasProgramaAG() : por_nombre;
  const genetic::FamiliaAG f{"ResT", "RepB", "RMV ", 10.0, 1.0, 2.0, 0.0, 0.0, false};
  genetic::EstadoFamiliaAG s;
  const Reloj::time_point t0 = Reloj::now();
  for (auto _ : state) {
    if (state.range(0) == 0) genetic::PreparaConsultasAG();
    std::fill(pelem.begin(), pelem.end(), 0.0);
    double P = 0.0;
    genetic::ag_restX(f, g, 1.0, 1.0, 0, s, P, gamp, pelem, q);
    benchmark::DoNotOptimize(pelem.data());
  }
  const double t = segundos(t0, Reloj::now());
  if (core::STATUS != 0) state.SkipWithError("the penalty failed");
  core::CierraArchivosTrabajo();
  state.counters["ns_barra"] = t / (static_cast<double>(state.iterations()) * ne) * 1e9;
}

// ---- the derivatives through the transformation --------------------------------------------

// m retained constraints, n design (= optimisation) variables, MTRS diagonal.
void derivadas(int m, int n) {
  bench_support::reset_program_state();
  core::PONPREF("####", "####");
  const auto d = [](std::string_view name, int nf, int nc, double v) {
    int pos = 0;
    core::CREA_C(name, "D", nf, nc, 1, pos);
    std::fill(core::DA(pos), core::DA(pos) + static_cast<std::ptrdiff_t>(nf) * nc, v);
    return pos;
  };
  const auto e = [](std::string_view name, int nf, int nc, int v) {
    int pos = 0;
    core::CREA_C(name, "E", nf, nc, 1, pos);
    std::fill(core::IA(pos), core::IA(pos) + static_cast<std::ptrdiff_t>(nf) * nc, v);
    return pos;
  };
  const int icpd = e("ICPD", 6, 1, 0), icon = e("ICON", 6, 1, 0);
  core::IA(icpd)[0] = m, core::IA(icpd)[2] = n;
  core::IA(icon)[0] = m, core::IA(icon)[2] = n;
  const int mtrs = d("MTRS", n, n, 0.0);
  for (int i = 0; i < n; ++i) core::DA(mtrs)[i + static_cast<std::ptrdiff_t>(i) * n] = 0.5 + i;
  const int indv = e("INDV", n, 1, 0);
  for (int j = 0; j < n; ++j) core::IA(indv)[j] = j + 1;
  d("DFOB", n, 1, 1.0), e("IDFO", n, 1, -1), d("DF", n, 1, 0.0);
  const int dres = d("DRES", m, n, 0.0);
  for (std::ptrdiff_t k = 0; k < static_cast<std::ptrdiff_t>(m) * n; ++k) core::DA(dres)[k] = 1.0 + static_cast<double>(k % 7);
  e("IDRES", m, n, -1), d("DG", m, n, 0.0);
}

void BM_MTRSDA(benchmark::State& state) {
  derivadas(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    int pos = 0;
    core::BUSCA("IDFO", pos);
    std::fill(core::IA(pos), core::IA(pos) + state.range(1), -1);
    optimisation::MTRSDA();
  }
  if (core::STATUS != 0) state.SkipWithError("MTRSDA failed");
}

void BM_ProductoDenso(benchmark::State& state) {
  const int m = static_cast<int>(state.range(0)), n = static_cast<int>(state.range(1));
  derivadas(m, n);
  int pm = 0, pd = 0, pg = 0;
  core::BUSCA("MTRS", pm), core::BUSCA("DRES", pd), core::BUSCA("DG", pg);
  const double *M = core::DA(pm), *R = core::DA(pd);
  double* G = core::DA(pg);
  for (auto _ : state)
    for (int j = 0; j < n; ++j)
      for (int r = 0; r < m; ++r) {
        double s = 0.0;
        for (int i = 0; i < n; ++i) s += M[i + static_cast<std::ptrdiff_t>(j) * n] * R[r + static_cast<std::ptrdiff_t>(i) * m];
        G[r + static_cast<std::ptrdiff_t>(j) * m] = s;
      }
  benchmark::DoNotOptimize(G[0]);
}

void tamanos(benchmark::internal::Benchmark* b) {
  for (int ne : {100, 1000, 5000})
    for (int nhc : {1, 10}) b->Args({ne, nhc});
}

BENCHMARK(BM_Analisis)->Apply(tamanos)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Evaluacion)->Apply(tamanos)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvaluacionAG)->Args({25, 0})->Args({25, 1})->Args({200, 0})->Args({200, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepB)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MTRSDA)->Args({500, 100})->Args({5000, 100})->Args({5000, 1000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductoDenso)->Args({500, 100})->Args({5000, 100})->Args({5000, 1000})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
