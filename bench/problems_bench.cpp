// Benchmarks of the built-in design problems' evaluations, which the
// optimisers (and the genetic algorithm above all) call thousands of times.
//
//   BM_EvaluacionCIM2   Efda_CIM2 at print code 0: cost and all 31
//        constraints of the example footing (two load states); the counter
//        "x_dimensiones" is its time per call over that of the derivation
//        of the dimensions alone, timed in the same run.
//   BM_EvaluacionVA10   Efda_VA10 with no results unit: cost and the 35
//        constraints of the example girder; "x_derivacion" over the
//        derivation of the girder and its section alone.
//   BM_EvaluacionVA10Listado  the same writing the listing the girder writes
//        at every call into the results file; "bytes_por_evaluacion" is how
//        much the file grows with each call.
//   BM_EvaluacionCIM5   Efda_CIM5 at print code 0: cost and all 294
//        constraints of the example's separate-legs foundation with 15
//        leg-load entries (compressed and pulled up); "fraccion_secciones"
//        is the share of its time spent in the reinforced-concrete section
//        checks (against a run whose checks answer at once), and
//        "secciones_por_evaluacion" how many checks one evaluation calls.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <vector>

#include "bench_support.hpp"
#include "problems/footing_data.hpp"
#include "problems/footing_evaluation.hpp"
#include "problems/girder_data.hpp"
#include "problems/girder_evaluation.hpp"
#include "problems/legs_data.hpp"
#include "problems/legs_evaluation.hpp"
#include "problems/problem_frame.hpp"

namespace {

constexpr int kFirstUnit = 84;  // errors, warnings, evolution, results

// The design of call i: it wanders so that no two calls repeat one another.
std::vector<double> variado(const std::vector<double>& base, int i) {
  std::vector<double> v = base;
  for (std::size_t k = 0; k < v.size(); ++k) v[k] *= 1.0 + 0.05 * std::sin(0.37 * i + static_cast<double>(k));
  return v;
}

void zapata() {
  problems::ParametrosCim2 p;
  p.NPATAS = 4;
  p.LADOA0 = p.LADOB0 = 1.2;
  p.TIPANC = "MINIMO  ";
  p.LANCMIN = 1.5;
  p.ANGXZ = p.ANGYZ = 0.1;
  p.HS = 0.3;
  p.HP = 0.2;
  p.RLIXZ = p.RLIYZ = 0.15;
  p.RLSXZ = p.RLSYZ = 0.1;
  p.RBASE = 0.1;
  p.GAMH = 2400.0;
  p.TIPTER = "COHESI  ";
  p.GAMT = 1800.0;
  p.PADM1 = 20000.0;
  p.PADM05 = 10000.0;
  p.PHI = 0.5236;
  p.CCOMPT = 8.0e6;
  p.CCOMCO = 4.0e6;
  p.LEYCC = "CONST.  ";
  p.FCOSTE = 1.0;
  p.CUH = 60.0;
  p.CUE = 10.0;
  p.CUA = 5.0;
  p.CUC = 4.0;
  p.CUEN = 12.0;
  p.A1MAX = p.B1MAX = 5.0;
  p.A1MIN = p.B1MIN = 1.0;
  p.A2MAX = p.B2MAX = 4.0;
  p.A2MIN = p.B2MIN = 0.8;
  p.R1MAX = p.R2MAX = 2.0;
  p.R1MIN = p.R2MIN = 0.5;
  p.HMAX = 3.0;
  p.HMIN = 0.5;
  p.AGRUP = "NO  ";
  problems::PARAMETROS_CIM2 = p;
  problems::CARGAS_CIM = {};
  problems::CARGAS_CIM.NHIP = 2;
  problems::CARGAS_CIM.CARGAS[0] = {3000.0, 0.0, -20000.0, 0.0, 1500.0, 0.0};
  problems::CARGAS_CIM.CARGAS[1] = {0.0, 3000.0, 10000.0, 1500.0, 0.0, 0.0};
}

void viga() {
  problems::ParametrosVA10 p;
  p.L = 1000.0;
  p.a1 = 400.0;
  p.d = 200.0;
  p.lb = 250.0;
  p.q = 20.0;
  p.P = 10000.0;
  p.gG = 1.35;
  p.gQ = 1.5;
  p.E = 2.1e6;
  p.nu = 0.3;
  p.fy = 2600.0;
  p.gs = 0.00785;
  p.flecha = 0.004;
  p.LlDatos = p.Ll = 400.0;
  p.cAlma = p.cAlas = 1.0;
  p.cRt = p.cRl = 1.5;
  p.numeros = {1, 2, 3, 4, 5, 6, 7, 8, 0};
  problems::PARAMETROS_VA10 = p;
}

// The example's foundation of separate legs (examples/cimentacion_cim5.dvt)
// with 15 leg-load entries, none merged: three legs pressed down, two
// pulled up, under three winds.
void patas() {
  problems::ParametrosCim5 p;
  p.NPATAS = 4;
  p.LADOA0 = p.LADOB0 = 6.0;
  p.Z0 = 0.1;
  p.TANCLA = "TOTAL   ";
  p.LANCMIN = 1.5;
  p.APXZ = p.APYZ = 0.12;
  p.HSOB = 0.3;
  p.HPIR = 0.1;
  p.RPA = p.RPB = 0.15;
  p.REA = p.REB = 0.1;
  p.RFA = p.RFB = 0.08;
  p.RBASE = 0.1;
  p.RMF = p.RME = p.RMP = 0.05;
  p.NRA3 = p.NRB3 = 4;
  p.EC = 2.7e9;
  p.GH = 2500.0;
  p.FCK = 2.5e6;
  p.GAMC = 1.5;
  p.ES = 2.1e10;
  p.GS = 7850.0;
  p.FYK = 5.1e7;
  p.GAMS = 1.15;
  p.FEMP = 0.5;
  p.METPRES = "AREAEF  ";
  p.FCOE = p.FCOP = 0.5;
  p.FDFE = p.FDFP = 1.0;
  p.DVC = p.DVA = 1.0;
  p.FEXC = 1.0;
  p.TIPOT = "ARCILLAS";
  p.GT = 1800.0;
  p.PHI = 30.0;
  p.COH = 2000.0;
  p.SADM = 20000.0;
  p.ANGCONO = 20.0;
  p.HCONO = "HTOT    ";
  p.NF = 2.0;
  p.GTS = 1000.0;
  p.GHS = 1400.0;
  p.REDU = "NO  ";
  p.CSE = 1.5;
  p.CSA = 1.5;
  p.CSC = 1.0;
  p.CSVA = p.CSVC = 1.5;
  p.FCOSTE = 1.0;
  p.CHOR = 60.0;
  p.CEXC = 10.0;
  p.CCOMP = 4.0;
  p.CANC = 5.0;
  p.CENC = 12.0;
  p.CAL = p.CAT = 1.0;
  p.A1MAX = p.B1MAX = 4.0;
  p.A1MIN = p.B1MIN = 1.0;
  p.A2MAX = p.B2MAX = 3.0;
  p.A2MIN = p.B2MIN = 0.6;
  p.R1MAX = p.R2MAX = p.R3MAX = 1.5;
  p.R1MIN = p.R2MIN = p.R3MIN = 0.67;
  p.CGP = p.CGE = 0.0009;
  p.CGF = 0.004;
  p.AGRUPA = "NO  ";
  problems::PARAMETROS_CIM5 = p;
  problems::CARGAS_CIM = {};
  problems::CARGAS_CIM.NHIP = problems::CARGAS_CIM.NHIP_lectura = problems::kMaxEstadosCarga;
  for (int k = 0; k < problems::kMaxEstadosCarga; ++k) {
    const double viento = 1.0 + 0.25 * (k / 5), signo = k % 5 < 3 ? -1.0 : 1.0;
    problems::CARGAS_CIM.CARGAS[static_cast<std::size_t>(k)] = {
        1500.0 * viento, 1200.0 * viento, signo * (20000.0 + 2000.0 * k), 800.0 * viento, -600.0 * viento, 50.0};
    problems::PARAMETROS_CIM5.IPATA[static_cast<std::size_t>(k)] = k % 4 + 1;
  }
}

// What one evaluation needs: the arrays of the evaluation processor.
struct Arrays {
  explicit Arrays(int n, int nv)
      : REST(static_cast<std::size_t>(n)), IRES(static_cast<std::size_t>(n), 1), DFOB(static_cast<std::size_t>(nv)),
        IDFO(static_cast<std::size_t>(nv)), DRES(static_cast<std::size_t>(n) * nv),
        IDRES(static_cast<std::size_t>(n) * nv) {}
  std::vector<double> REST;
  std::vector<std::int32_t> IRES;
  std::vector<double> DFOB;
  std::vector<std::int32_t> IDFO;
  std::vector<double> DRES;
  std::vector<std::int32_t> IDRES;
  double FOBJ = 0.0;
};

// The seconds per call of f over `calls` calls.
template <class F>
double per_call(int calls, F f) {
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < calls; ++i) f(i);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / calls;
}

constexpr int kReferencia = 20000;

void BM_EvaluacionCIM2(benchmark::State& state) {
  bench_support::BenchFolder folder("problems", kFirstUnit);
  bench_support::reset_program_state();
  zapata();
  const std::vector<double> base{0.4, 0.4, 0.6, 1.0, 1.0, 0.8, 0.01};
  const int n = problems::restricciones_cim2();
  Arrays a(n, 7);
  int i = 0;
  for (auto _ : state) {
    const std::vector<double> v = variado(base, i++);
    problems::Efda_CIM2(7, v, n, 0, a.FOBJ, 1, a.REST, a.IRES, a.DFOB, a.IDFO, a.DRES, a.IDRES, 1, 1, 0, 0, 0, 0,
                        core::FICHSES.IFSAL);
    benchmark::DoNotOptimize(a.REST.data());
  }
  const double reference = per_call(kReferencia, [&](int k) {
    const std::vector<double> v = variado(base, k);
    problems::DimensionesCim2(v, "bench");
    benchmark::DoNotOptimize(problems::PARAMETROS_CIM2.h);
  });
  const double evaluation = per_call(kReferencia, [&](int k) {
    const std::vector<double> v = variado(base, k);
    problems::Efda_CIM2(7, v, n, 0, a.FOBJ, 1, a.REST, a.IRES, a.DFOB, a.IDFO, a.DRES, a.IDRES, 1, 1, 0, 0, 0, 0,
                        core::FICHSES.IFSAL);
  });
  state.counters["x_dimensiones"] = evaluation / reference;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvaluacionCIM2);

void evaluacion_va10(benchmark::State& state, bool listing) {
  bench_support::BenchFolder folder(listing ? "problems_listado" : "problems", kFirstUnit);
  bench_support::reset_program_state();
  viga();
  const std::vector<double> base{80.0, 0.8, 30.0, 30.0, 2.0, 2.0, 100.0, 16.0};
  const int n = problems::kRestriccionesVA10;
  const int unit = listing ? core::FICHSES.IFSAL : 0;
  Arrays a(n, 8);
  const auto size = [&] {
    core::flush_unit(core::FICHSES.IFSAL);
    return static_cast<double>(std::filesystem::file_size(folder.dir() / "rst"));
  };
  const double before = size();
  int i = 0;
  for (auto _ : state) {
    const std::vector<double> v = variado(base, i++);
    problems::Efda_VA10(8, v, n, 0, a.FOBJ, 1, a.REST, a.IRES, a.DFOB, a.IDFO, a.DRES, a.IDRES, 1, 1, 0, 0, 0, 0,
                        unit);
    benchmark::DoNotOptimize(a.REST.data());
  }
  if (listing) {
    state.counters["bytes_por_evaluacion"] = (size() - before) / static_cast<double>(state.iterations());
  } else {
    const double reference = per_call(kReferencia, [&](int k) {
      const std::vector<double> v = variado(base, k);
      problems::DerivaVA10(v, "bench");
      benchmark::DoNotOptimize(problems::PARAMETROS_VA10.Iz);
    });
    const double evaluation = per_call(kReferencia, [&](int k) {
      const std::vector<double> v = variado(base, k);
      problems::Efda_VA10(8, v, n, 0, a.FOBJ, 1, a.REST, a.IRES, a.DFOB, a.IDFO, a.DRES, a.IDRES, 1, 1, 0, 0, 0, 0,
                          0);
    });
    state.counters["x_derivacion"] = evaluation / reference;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_EvaluacionVA10(benchmark::State& state) { evaluacion_va10(state, false); }
void BM_EvaluacionVA10Listado(benchmark::State& state) { evaluacion_va10(state, true); }
BENCHMARK(BM_EvaluacionVA10);
BENCHMARK(BM_EvaluacionVA10Listado);

void BM_EvaluacionCIM5(benchmark::State& state) {
  bench_support::BenchFolder folder("problems_cim5", kFirstUnit);
  bench_support::reset_program_state();
  patas();
  const std::vector<double> base{0.5,    0.5,    0.4,    0.3,    0.3,    0.3,    0.25, 0.25, 1.8, 0.0016,
                                 0.0005, 0.0008, 0.0008, 0.0010, 0.0010, 0.0015, 0.0015, 0.0, 3.0, 3.0};
  const int n = problems::restricciones_cim5();
  Arrays a(n, problems::kVariablesCim5);
  const auto evalua = [&](int k) {
    const std::vector<double> v = variado(base, k);
    problems::Efda_CIM5(problems::kVariablesCim5, v, n, 0, a.FOBJ, 1, a.REST, a.IRES, a.DFOB, a.IDFO, a.DRES,
                        a.IDRES, 1, 1, 0, 0, 0, 0, core::FICHSES.IFSAL);
    benchmark::DoNotOptimize(a.REST.data());
  };
  int i = 0;
  for (auto _ : state) evalua(i++);

  // The same evaluations with checks that answer at once, counting calls.
  const problems::SeccionesCim5 real = problems::SECCIONES_CIM5;
  long calls = 0;
  problems::SeccionesCim5& s = problems::SECCIONES_CIM5;
  s.CMFSSR = [&](double, double, double, double, double, double, double, double, double, double& Mu) {
    ++calls;
    Mu = 1.0e5;
    return 0;
  };
  s.CMFSST = s.CMFSTI = [&](double, double, double, double, double, double, double, double, double, double, double,
                            double& Mu) {
    ++calls;
    Mu = 1.0e5;
    return 0;
  };
  s.RCORT_H = [&](double, double, double, double, double, double, double, double, double& Vcu, double& Vsu) {
    ++calls;
    Vcu = 1.0e5;
    Vsu = 0.0;
    return 0;
  };
  s.CMPUNZ = [&](double, double, double, double, double, double, double, double, double, double, double& Vpu) {
    ++calls;
    Vpu = 1.0e5;
    return 0;
  };
  s.CMFESR = [&](double, double, double, double, double, double, double, int, int, double, double, double, double,
                 double& Nu) {
    ++calls;
    Nu = 1.0e6;
    return 0;
  };
  constexpr int kMuestra = 2000;
  const double sin_secciones = per_call(kMuestra, evalua);
  const double llamadas = static_cast<double>(calls) / kMuestra;
  problems::SECCIONES_CIM5 = real;
  const double con_secciones = per_call(kMuestra, evalua);
  state.counters["fraccion_secciones"] = 1.0 - sin_secciones / con_secciones;
  state.counters["secciones_por_evaluacion"] = llamadas;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvaluacionCIM5);

}  // namespace

BENCHMARK_MAIN();
