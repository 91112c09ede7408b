// The gradient-based methods on the truss examples, and the approximations'
// own arithmetic.
//
//   BM_Metodo       a whole run on the 10-, 25- or 72-bar example by
//                   DIEX-NLPQ, DIEX-VF13, DIAP-SHA (NLPQL sub-problems) or
//                   DUAP-MMA, from the example's start brought onto its
//                   constraints by one design scaling, ACC 1e-6, gradients by
//                   forward differences: analyses, gradients, sub-problems,
//                   final weight and wall time;
//   BM_NLopt        the same problem, start and evaluation (values and
//                   gradients through the program's FUNC and GRAD, the
//                   differences included) under NLopt's SLSQP or MMA (Debian's
//                   libnlopt-dev, in this benchmark only), ftol_rel 1e-6; its
//                   counter "analisis" is the figure to compare;
//   BM_Gradiente    one gradient of the 72-bar tower by forward, central and
//                   five-point differences (n, 2n and 4n analyses of the
//                   constraints);
//   BM_DIAPRO, BM_DUAPRO, BM_COEFMM   the hybrid approximation's values and
//                   derivatives, the dual of the moving asymptotes and their
//                   set-up at n 1000, m 5000, against BM_MatrizVector, one
//                   plain n x m product, the least any of them can cost.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/array_helpers.hpp"
#include "design/reader_support.hpp"
#include "optimisation/approximations.hpp"
#include "optimisation/design_scaling.hpp"
#include "optimisation/driver.hpp"
#include "optimisation/functions.hpp"
#include "tower_problem.hpp"

#ifdef VORTANE_NLOPT
#include <nlopt.h>
#endif

namespace {

constexpr int kFirstUnit = 80;
const char* const kEjemplos[] = {"diez_barras.dvt", "torre_25_barras.dvt", "torre_72_barras.dvt"};

bench_support::BenchFolder& folder() {
  static bench_support::BenchFolder f{"continuous", kFirstUnit};
  return f;
}

// Counts the analyses of a run by their end on the status bar.
int& analisis() {
  static int n = 0;
  return n;
}
void cuenta_analisis() {
  core::HOOKS.EscBarraEstado = [](int, std::string_view, std::string_view text, int) {
    if (text.find("Fin del an") != std::string_view::npos) ++analisis();
  };
}

void opcion(std::string_view name, std::string_view value) { core::ESCMDA(name, core::padded(value, 4), 4); }

// The example loaded with the options of the runs, its functions prepared
// and its start scaled onto the constraints.
bool carga(int example) {
  const std::string path = (folder().dir() / kEjemplos[example]).string();
  std::filesystem::copy_file(std::string(VORTANE_SOURCE_DIR) + "/examples/" + kEjemplos[example], path,
                             std::filesystem::copy_options::overwrite_existing);
  core::STATUS = 0;
  if (!bench_support::load_design_problem(folder().dir(), path)) {
    return false;
  }
  // The words of the drawing, which the program's load makes.
  int pos = 0;
  core::CREA_C("CABG", "A", 1, 1, 1, pos);
  core::CREA_C("REFU", "A", 1, 1, 1, pos);
  opcion("TLIMS", "VMAX"), opcion("COOS", "NO"), opcion("ESCALV", "NO");
  core::ESCMDD_1("ACC", 1e-6);
  core::ESCMDE_1("MAXS", 100);
  cuenta_analisis();
  optimisation::M_FUNCS(1);
  int code = 0;
  optimisation::M_ESCD(1, code);
  core::ESTADO_OPTIM.DisenoCambiado = 0;
  core::ESTADO_OPTIM.FuncionesPreparadas = 1;
  return core::STATUS == 0;
}

using bench_support::fobj;

struct Metodo {
  const char *meto, *algo, *apro;
};
constexpr Metodo kMetodos[] = {{"DIEX", "NLPQ", "SHA"}, {"DIEX", "VF13", "SHA"}, {"DIAP", "NLPQ", "SHA"},
                               {"DUAP", "VF13", "MMA"}};

void BM_Metodo(benchmark::State& state) {
  const int example = static_cast<int>(state.range(0));
  const Metodo& m = kMetodos[state.range(1)];
  state.SetLabel(std::string(kEjemplos[example]) + " " + m.meto + "-" + (m.meto[1] == 'I' && m.meto[2] == 'E' ? m.algo : m.apro));
  double weight = 0.0, wall = 0.0;
  int runs = 0, analyses = 0, subproblems = 0, iterations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!carga(example)) return state.SkipWithError("the problem was not loaded");
    opcion("METO", m.meto), opcion("ALGO", m.algo), opcion("APRO", m.apro);
    analisis() = 0;
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    optimisation::MPCONTI_PM();
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (core::STATUS != 0) return state.SkipWithError("the run failed");
    analyses += analisis(), subproblems += std::max(0, core::ESTADO_OPTIM.ITERSUB);
    iterations += core::ESTADO_OPTIM.Iteracion;
    weight = fobj();
    ++runs;
  }
  state.counters["analisis"] = analyses / static_cast<double>(runs);
  state.counters["subproblemas"] = subproblems / static_cast<double>(runs);
  state.counters["iteraciones"] = iterations / static_cast<double>(runs);
  state.counters["peso"] = weight;
  state.counters["segundos"] = wall / runs;
  core::CierraArchivosTrabajo();
}
BENCHMARK(BM_Metodo)->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3}})->Iterations(1)->Unit(benchmark::kMillisecond);

#ifdef VORTANE_NLOPT
// The program's evaluation under NLopt: values and gradients at x, computed
// once for the objective and the constraints of the same point.
struct Evaluacion {
  int n = 0, m = 0, gradients = 0;
  std::vector<double> x, g, df, dg;
  double f = 0.0;
  bool valores = false, derivadas = false;
  void en(const double* p) {
    if (!x.empty() && std::equal(x.begin(), x.end(), p)) return;
    x.assign(p, p + n);
    int pos = 0;
    core::BUSCA("VOPT", pos);
    std::copy(x.begin(), x.end(), core::DA(pos));
    valores = derivadas = false;
  }
  void funciones() {
    if (valores) return;
    optimisation::intFUN();
    core::LECMDD_1("F", f);
    int pos = 0;
    core::BUSCA("G", pos);
    g.assign(core::DA(pos), core::DA(pos) + m);
    valores = true;
  }
  void gradientes() {
    if (derivadas) return;
    funciones();
    optimisation::intDER();
    ++gradients;
    int pos = 0, nf = 0, nc = 0, np = 0, len = 0;
    std::string type;
    core::BUSCA("DF", pos);
    df.assign(core::DA(pos), core::DA(pos) + n);
    core::BUSCA("DG", pos);
    core::TAMANO("DG", nf, nc, np, type, len);
    dg.assign(static_cast<std::size_t>(m) * n, 0.0);
    for (int j = 0; j < m; ++j)
      for (int i = 0; i < n; ++i) dg[static_cast<std::size_t>(j) * n + i] = core::DA(pos)[j + i * nf];
    derivadas = true;
  }
};

double objetivo(unsigned, const double* x, double* grad, void* data) {
  auto& e = *static_cast<Evaluacion*>(data);
  e.en(x);
  e.funciones();
  if (grad != nullptr) {
    e.gradientes();
    std::copy(e.df.begin(), e.df.end(), grad);
  }
  return e.f;
}

// NLopt's constraints are c(x) <= 0: c = -g.
void restricciones(unsigned m, double* result, unsigned n, const double* x, double* grad, void* data) {
  auto& e = *static_cast<Evaluacion*>(data);
  e.en(x);
  e.funciones();
  for (unsigned j = 0; j < m; ++j) result[j] = -e.g[j];
  if (grad == nullptr) return;
  e.gradientes();
  for (unsigned k = 0; k < m * n; ++k) grad[k] = -e.dg[k];
}

void BM_NLopt(benchmark::State& state) {
  const int example = static_cast<int>(state.range(0));
  const bool mma = state.range(1) != 0;
  state.SetLabel(std::string(kEjemplos[example]) + (mma ? " NLopt-MMA" : " NLopt-SLSQP"));
  double weight = 0.0;
  int analyses = 0, gradients = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!carga(example)) return state.SkipWithError("the problem was not loaded");
    opcion("METO", "DIEX");
    optimisation::ASMEOP();
    int pos = 0;
    core::BUSCA("ICON", pos);
    Evaluacion e;
    e.m = core::IA(pos)[0], e.n = core::IA(pos)[2];
    std::vector<double> x(static_cast<std::size_t>(e.n)), xl(x), xu(x), tol(static_cast<std::size_t>(e.m), 1e-6);
    const auto lee = [](std::string_view name, std::vector<double>& v) {
      int p = 0;
      core::BUSCA(name, p);
      std::copy(core::DA(p), core::DA(p) + v.size(), v.begin());
    };
    lee("VOPT", x), lee("XLV", xl), lee("XUV", xu);
    analisis() = 0;
    state.ResumeTiming();
    nlopt_opt opt = nlopt_create(mma ? NLOPT_LD_MMA : NLOPT_LD_SLSQP, static_cast<unsigned>(e.n));
    nlopt_set_lower_bounds(opt, xl.data());
    nlopt_set_upper_bounds(opt, xu.data());
    nlopt_set_min_objective(opt, objetivo, &e);
    nlopt_add_inequality_mconstraint(opt, static_cast<unsigned>(e.m), restricciones, &e, tol.data());
    nlopt_set_ftol_rel(opt, 1e-6);
    nlopt_set_maxeval(opt, 500);
    double f = 0.0;
    nlopt_optimize(opt, x.data(), &f);
    nlopt_destroy(opt);
    state.PauseTiming();
    // The weight of the design reached.
    e.en(x.data());
    e.funciones();
    weight = fobj();
    analyses = analisis(), gradients = e.gradients;
    state.ResumeTiming();
  }
  state.counters["analisis"] = analyses;
  state.counters["gradientes"] = gradients;
  state.counters["peso"] = weight;
  core::CierraArchivosTrabajo();
}
BENCHMARK(BM_NLopt)->ArgsProduct({{0, 1, 2}, {0, 1}})->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

void BM_Gradiente(benchmark::State& state) {
  static const char* const kTipos[] = {"DFF ", "DFC ", "DFX "};
  const char* kind = kTipos[state.range(0)];
  state.SetLabel(std::string("72 barras ") + kind);
  if (!carga(2)) return state.SkipWithError("the problem was not loaded");
  int pos = 0;
  core::BUSCA("ODER", pos);
  design::pon_texto(pos, 4, 1, kind);
  design::pon_texto(pos, 4, 2, kind);
  analisis() = 0;
  int calls = 0;
  for (auto _ : state) {
    optimisation::intDER();
    ++calls;
  }
  if (core::STATUS != 0) state.SkipWithError("the gradient failed");
  state.counters["analisis"] = analisis() / static_cast<double>(calls);
  core::CierraArchivosTrabajo();
}
BENCHMARK(BM_Gradiente)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// ---- the approximations at n 1000, m 5000 ---------------------------------------------

constexpr int kN = 1000, kM = 5000;

struct Grande {
  std::vector<double> x, x0, DF, G, DG, DFA, GA, DGA, lo, hi, ami, ama, L, U, X1, X2, PF, QF, PG, QG, RG, W1, W2,
      MUL, DLG, AUXP, AUXQ;
  double F = 1.0, FA = 0.0, RF = 0.0, LG = 0.0;
  Grande() {
    std::mt19937 r(7);
    std::uniform_real_distribution<double> u(-1.0, 1.0), p(0.5, 2.0);
    const auto n = static_cast<std::size_t>(kN), m = static_cast<std::size_t>(kM);
    for (std::size_t i = 0; i < n; ++i) x.push_back(p(r)), x0.push_back(p(r)), DF.push_back(u(r));
    for (std::size_t j = 0; j < m; ++j) G.push_back(u(r)), MUL.push_back(std::fabs(u(r)));
    DG.resize(m * n);
    for (double& d : DG) d = u(r);
    DFA.resize(n), GA.resize(m), DGA.resize(n * m), lo.assign(n, 0.1), hi.assign(n, 5.0), ami = lo, ama = hi;
    L.resize(n), U.resize(n), X1 = x0, X2 = x0, PF.resize(n), QF.resize(n), PG.resize(n * m), QG.resize(n * m);
    RG.resize(m), W1.resize(n), W2.resize(n), DLG.resize(m), AUXP.resize(n), AUXQ.resize(n);
  }
  optimisation::Aproximacion a(const char* apro) {
    optimisation::Aproximacion r;
    r.apro = apro, r.n = kN, r.m = kM, r.ld_dg = kM, r.k = 3;
    r.x = x, r.x0 = x0, r.DF = DF, r.G = G, r.DG = DG, r.F = &F, r.FA = &FA, r.DFA = DFA, r.GA = GA, r.DGA = DGA;
    r.XUMI = lo, r.XUMA = hi, r.XAMI = ami, r.XAMA = ama, r.L = L, r.U = U, r.X1 = X1, r.X2 = X2, r.PF = PF;
    r.QF = QF, r.PG = PG, r.QG = QG, r.RG = RG, r.W1 = W1, r.W2 = W2, r.RF = &RF, r.MUL = MUL, r.DLG = DLG;
    r.AUXP = AUXP, r.AUXQ = AUXQ, r.LG = &LG;
    return r;
  }
};

Grande& grande() {
  static Grande g;
  return g;
}

void BM_DIAPRO(benchmark::State& state) {
  optimisation::Aproximacion a = grande().a("SHA ");
  for (auto _ : state) {
    optimisation::evalua_primal(a, true, true);
    benchmark::DoNotOptimize(*a.FA);
  }
}
BENCHMARK(BM_DIAPRO)->Unit(benchmark::kMillisecond);

void BM_DUAPRO(benchmark::State& state) {
  optimisation::Aproximacion a = grande().a("MMA ");
  optimisation::COEFMM(a);
  for (auto _ : state) {
    optimisation::dual_mma(a, true, false);
    benchmark::DoNotOptimize(*a.LG);
  }
}
BENCHMARK(BM_DUAPRO)->Unit(benchmark::kMillisecond);

void BM_COEFMM(benchmark::State& state) {
  optimisation::Aproximacion a = grande().a("MMA ");
  for (auto _ : state) {
    optimisation::COEFMM(a);
    benchmark::DoNotOptimize(*a.RF);
  }
}
BENCHMARK(BM_COEFMM)->Unit(benchmark::kMillisecond);

void BM_MatrizVector(benchmark::State& state) {
  Grande& g = grande();
  for (auto _ : state) {
    for (int j = 0; j < kM; ++j) g.GA[static_cast<std::size_t>(j)] = 0.0;
    for (int i = 0; i < kN; ++i) {
      const double xi = g.x[static_cast<std::size_t>(i)];
      for (int j = 0; j < kM; ++j) g.GA[static_cast<std::size_t>(j)] += g.DG[static_cast<std::size_t>(j) + static_cast<std::size_t>(i) * kM] * xi;
    }
    benchmark::DoNotOptimize(g.GA.data());
  }
}
BENCHMARK(BM_MatrizVector)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
