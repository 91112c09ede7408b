// The mathematical-programming solvers on the Hock-Schittkowski set of the
// solver tests (tests/solvers/hs_problems.hpp), from the standard starting
// points, against NLopt's SLSQP at the same accuracy (VF13 on the problems
// without equalities); and the solvers' quadratic programs alone.
//
// Every solver runs under the solvers' common convention: one callback for
// the values, one for the gradients.  SLSQP (NLopt's public C interface,
// libnlopt-dev, benchmark only) evaluates the objective with or without its
// gradient in one call; its evaluations are its objective calls, its
// gradient evaluations those that asked for the gradient.  Its stopping test
// is the relative change of f and x (ftol_rel = xtol_rel = 1e-10); NLPQL's
// final accuracy is 1e-7.  Both then meet the tests' accuracy on f
// (1e-5·(1 + |f*|)); the column "ok" says whether each did.
//
// After the benchmarks a table gives per problem the evaluations and the
// time of one solve of each solver (timed here, in the same run) and the
// ratios NLPQL/SLSQP; a problem where NLPQL needs twice SLSQP's evaluations
// is marked "**".
//
// SUBPQL(N, M): a random sub-problem with N variables and M inequality rows
// (about N/2 of them active at the solution), bounds ±1; QPVF(n, m) on the
// same programs, and a last table of their times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/state.hpp"
#include "hs_problems.hpp"
#include "solvers/nlpql/least_distance.hpp"
#include "solvers/nlpql/solve.hpp"
#include "solvers/vf13/quadratic.hpp"
#include "solvers/vf13/solve.hpp"

#if defined(VORTANE_NLOPT)
#include <nlopt.h>
#endif

namespace {

// ---- the solvers under one shape -------------------------------------------------

struct Medida {
  int evaluaciones = 0, gradientes = 0;
  double f = 0.0;
  bool ok = false;
};

using Resolutor = std::function<Medida(const hs::ProblemaHS&)>;

bool exacto(const hs::ProblemaHS& p, double f) { return std::abs(f - p.fopt) <= 1e-5 * (1 + std::abs(p.fopt)); }

Medida nlpql(const hs::ProblemaHS& p) {
  solvers::Opciones o;
  const solvers::Solucion s = solvers::nlpql::resuelve_nlpql(p.problema(), p.x0, o);
  return {s.evaluaciones, s.gradientes, s.f, s.resultado == solvers::Resultado::Optimo && exacto(p, s.f)};
}

Medida vf13(const hs::ProblemaHS& p) {
  solvers::Opciones o;
  o.max_iteraciones = 300;
  const solvers::Solucion s = solvers::vf13::resuelve_vf13(p.problema(), p.x0, o);
  return {s.evaluaciones, s.gradientes, s.f, s.resultado == solvers::Resultado::Optimo && exacto(p, s.f)};
}

#if defined(VORTANE_NLOPT)
struct DatosNlopt {
  const hs::ProblemaHS* p;
  Medida* m;
  std::vector<double> c;
};

double objetivo_nlopt(unsigned, const double* x, double* grad, void* data) {
  auto* d = static_cast<DatosNlopt*>(data);
  ++d->m->evaluaciones;
  double f = 0.0;
  d->p->valores(x, f, d->c.data());
  if (grad) {
    ++d->m->gradientes;
    std::vector<double> dc(std::max(d->p->m, 1) * d->p->n);
    d->p->gradientes(x, grad, solvers::Jacobiano{dc.data(), 1, std::max(d->p->m, 1)});
  }
  return f;
}

// NLopt's constraints: fc(x) ≤ 0 for ours c(x) ≥ 0, h(x) = 0 for the
// equalities; gradients row by constraint.
template <bool Igualdades>
void restricciones_nlopt(unsigned m, double* result, unsigned n, const double* x, double* grad, void* data) {
  auto* d = static_cast<DatosNlopt*>(data);
  const hs::ProblemaHS& p = *d->p;
  double f = 0.0;
  std::vector<double> c(std::max(p.m, 1));
  p.valores(x, f, c.data());
  const int primera = Igualdades ? 0 : p.me;
  const double signo = Igualdades ? 1.0 : -1.0;
  for (unsigned j = 0; j < m; ++j) result[j] = signo * c[primera + j];
  if (grad) {
    std::vector<double> df(n), dc(std::max(p.m, 1) * n);
    p.gradientes(x, df.data(), solvers::Jacobiano{dc.data(), static_cast<std::ptrdiff_t>(n), 1});
    for (unsigned j = 0; j < m; ++j)
      for (unsigned i = 0; i < n; ++i) grad[j * n + i] = signo * dc[(primera + j) * n + i];
  }
}

Medida slsqp(const hs::ProblemaHS& p) {
  Medida m;
  DatosNlopt d{&p, &m, std::vector<double>(std::max(p.m, 1))};
  nlopt_opt opt = nlopt_create(NLOPT_LD_SLSQP, p.n);
  std::vector<double> xl = p.xl, xu = p.xu, x = p.x0;
  for (double& v : xl)
    if (v <= -hs::kSinCota) v = -HUGE_VAL;
  for (double& v : xu)
    if (v >= hs::kSinCota) v = HUGE_VAL;
  for (int i = 0; i < p.n; ++i) x[i] = std::clamp(x[i], xl[i], xu[i]);  // SLSQP starts inside its bounds
  nlopt_set_lower_bounds(opt, xl.data());
  nlopt_set_upper_bounds(opt, xu.data());
  nlopt_set_min_objective(opt, objetivo_nlopt, &d);
  const std::vector<double> tol(std::max(p.m, 1), 1e-10);
  if (p.me > 0) nlopt_add_equality_mconstraint(opt, p.me, restricciones_nlopt<true>, &d, tol.data());
  if (p.m > p.me) nlopt_add_inequality_mconstraint(opt, p.m - p.me, restricciones_nlopt<false>, &d, tol.data());
  nlopt_set_ftol_rel(opt, 1e-10);
  nlopt_set_xtol_rel(opt, 1e-10);
  nlopt_set_maxeval(opt, 2000);
  double f = 0.0;
  const nlopt_result r = nlopt_optimize(opt, x.data(), &f);
  nlopt_destroy(opt);
  m.f = f;
  m.ok = r > 0 && exacto(p, f);
  return m;
}
#endif

struct Entrada {
  const char* nombre;
  Resolutor resolutor;
  bool con_igualdades;  // takes problems with equality constraints
};

const std::vector<Entrada>& resolutores() {
  static const std::vector<Entrada> r = {
      {"NLPQL", nlpql, true},
      {"VF13", vf13, false},  // the inequality problems (its entries pass no equality)
#if defined(VORTANE_NLOPT)
      {"SLSQP", slsqp, true},
#endif
  };
  return r;
}

void BM_Resolutor(benchmark::State& state, const Entrada& e, const hs::ProblemaHS& p) {
  Medida m;
  for (auto _ : state) {
    m = e.resolutor(p);
    benchmark::DoNotOptimize(m);
  }
  state.counters["evaluaciones"] = m.evaluaciones;
  state.counters["gradientes"] = m.gradientes;
  state.counters["ok"] = m.ok;
}

// Seconds of one solve, timed over repetitions of at least 20 ms.
double tiempo(const Resolutor& r, const hs::ProblemaHS& p) {
  using reloj = std::chrono::steady_clock;
  int veces = 0;
  const auto t0 = reloj::now();
  double s = 0.0;
  do {
    benchmark::DoNotOptimize(r(p));
    ++veces;
    s = std::chrono::duration<double>(reloj::now() - t0).count();
  } while (s < 0.02);
  return s / veces;
}

void tabla_de_razones() {
  const std::vector<Entrada>& rs = resolutores();
  const char* referencia = rs.size() > 2 ? rs.back().nombre : nullptr;
  std::printf("\nEvaluations (f, gradients), time of one solve and ratios to %s\n", referencia ? referencia : "-");
  std::printf("%-7s", "problem");
  for (const Entrada& e : rs) std::printf(" | %-6s   nf   ng   t(us) ok", e.nombre);
  if (referencia)
    for (std::size_t k = 0; k + 1 < rs.size(); ++k) std::printf(" | %-5s nf/ t/ ", rs[k].nombre);
  std::printf("\n");
  for (const hs::ProblemaHS& p : hs::conjunto()) {
    std::printf("%-7s", p.nombre.c_str());
    std::vector<Medida> ms;
    std::vector<double> ts;
    for (const Entrada& e : rs) {
      if (!e.con_igualdades && p.me > 0) {
        std::printf(" | %-6s %4s %4s %7s %2s", "", "-", "-", "-", "-");
        ms.push_back({});
        ts.push_back(0);
        continue;
      }
      ms.push_back(e.resolutor(p));
      ts.push_back(tiempo(e.resolutor, p));
      std::printf(" | %-6s %4d %4d %7.1f %2s", "", ms.back().evaluaciones, ms.back().gradientes, 1e6 * ts.back(),
                  ms.back().ok ? "si" : "NO");
    }
    if (referencia)
      for (std::size_t k = 0; k + 1 < rs.size(); ++k) {
        if (ms[k].evaluaciones == 0) {
          std::printf(" | %5s %5s  ", "-", "-");
          continue;
        }
        const double rnf = double(ms[k].evaluaciones) / ms.back().evaluaciones;
        std::printf(" | %5.2f %5.2f%s", rnf, ts[k] / ts.back(), rnf >= 2.0 ? "**" : "  ");
      }
    std::printf("\n");
  }
}

// ---- the sub-problem alone --------------------------------------------------------

struct Subproblema {
  int N = 0, M = 0;
  std::vector<double> R, v, A, c, l, u, d, U, W;
  std::vector<std::int32_t> JW;
};

Subproblema subproblema(int N, int M) {
  std::mt19937 gen(1234 + N * 7919 + M);
  std::uniform_real_distribution<double> u11(-1.0, 1.0);
  Subproblema s;
  s.N = N;
  s.M = M;
  s.R.assign(static_cast<std::size_t>(N) * N, 0.0);
  for (int j = 0; j < N; ++j)
    for (int i = 0; i <= j; ++i) s.R[i + static_cast<std::size_t>(j) * N] = i == j ? 1.0 + std::abs(u11(gen)) : 0.1 * u11(gen);
  s.v.resize(N);
  for (double& x : s.v) x = 3.0 * u11(gen);
  s.A.resize(static_cast<std::size_t>(M) * N);
  for (double& x : s.A) x = u11(gen);
  // Rows through a feasible point z, about N/2 of them tight there.
  std::vector<double> z(N);
  for (double& x : z) x = 0.3 * u11(gen);
  s.c.resize(M);
  for (int k = 0; k < M; ++k) {
    double t = 0.0;
    for (int i = 0; i < N; ++i) t += s.A[k + static_cast<std::size_t>(i) * M] * z[i];
    s.c[k] = -t + (k < N / 2 ? 0.0 : 0.5 + std::abs(u11(gen)));
  }
  s.l.assign(N, -1.0);
  s.u.assign(N, 1.0);
  s.d.resize(N);
  s.U.resize(M + 2 * N + 2);
  s.W.resize(solvers::nlpql::longitud_trabajo_subpql(M, 0, N));
  s.JW.resize(M + 2 * N);
  return s;
}

void BM_SUBPQL(benchmark::State& state) {
  Subproblema s = subproblema(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  int mode = 0;
  for (auto _ : state) {
    solvers::nlpql::SUBPQL(s.M, 0, s.M, s.N, s.N, s.R, s.v, s.A, s.c, s.l, s.u, s.d, s.U, mode, s.W, s.JW, -1);
    benchmark::DoNotOptimize(s.d.data());
  }
  state.counters["MODE"] = mode;
}
// The same program in QPVF's form: G = R'R, grad = R'v, a_k = A(k, ·), b = −c.
struct ProgramaQPVF {
  std::vector<double> G, grad, a, b, xl, xu, x, w;
  std::vector<std::int32_t> iact;
};

ProgramaQPVF programa_qpvf(const Subproblema& s) {
  const int N = s.N, M = s.M;
  ProgramaQPVF q;
  q.G.assign(static_cast<std::size_t>(N) * N, 0.0);
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j) {
      double v = 0.0;
      for (int k = 0; k <= std::min(i, j); ++k) v += s.R[k + static_cast<std::size_t>(i) * N] * s.R[k + static_cast<std::size_t>(j) * N];
      q.G[i + static_cast<std::size_t>(j) * N] = v;
    }
  q.grad.assign(N, 0.0);
  for (int j = 0; j < N; ++j)
    for (int k = 0; k <= j; ++k) q.grad[j] += s.R[k + static_cast<std::size_t>(j) * N] * s.v[k];
  q.a.resize(static_cast<std::size_t>(N) * M);
  for (int k = 0; k < M; ++k)
    for (int i = 0; i < N; ++i) q.a[i + static_cast<std::size_t>(k) * N] = s.A[k + static_cast<std::size_t>(i) * M];
  q.b.resize(M);
  for (int k = 0; k < M; ++k) q.b[k] = -s.c[k];
  q.xl = s.l, q.xu = s.u;
  q.x.resize(N);
  q.w.resize(solvers::vf13::longitud_trabajo_qpvf(N, M));
  q.iact.resize(N + 1);
  return q;
}

void resuelve_qpvf(const Subproblema& s, ProgramaQPVF& q) {
  int nact = 0, info = 0;
  double diag = 0.0;
  solvers::vf13::QPVF(s.N, s.M, 0, q.xl, q.xu, q.a, s.N, q.b, q.grad, q.G, s.N, q.x, nact, q.iact, info, diag, q.w);
}

void BM_QPVF(benchmark::State& state) {
  const Subproblema s = subproblema(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  ProgramaQPVF q = programa_qpvf(s);
  for (auto _ : state) {
    resuelve_qpvf(s, q);
    benchmark::DoNotOptimize(q.x.data());
  }
}
BENCHMARK(BM_QPVF)->ArgsProduct({{10, 50, 100, 200}, {100, 500, 2000}})->Unit(benchmark::kMillisecond);

// QPVF against SUBPQL on the same programs, timed here.
void tabla_qp() {
  using reloj = std::chrono::steady_clock;
  const auto mide = [](const std::function<void()>& f) {
    int veces = 0;
    const auto t0 = reloj::now();
    double s = 0.0;
    do {
      f();
      ++veces;
      s = std::chrono::duration<double>(reloj::now() - t0).count();
    } while (s < 0.05);
    return s / veces;
  };
  std::printf("\nQPVF against SUBPQL on the same programs (ms per solve)\n%5s %5s %10s %10s %8s\n", "n", "m", "QPVF",
              "SUBPQL", "ratio");
  for (int n : {10, 50, 100, 200})
    for (int m : {100, 500, 2000}) {
      Subproblema s = subproblema(n, m);
      ProgramaQPVF q = programa_qpvf(s);
      int mode = 0;
      const double tq = mide([&] { resuelve_qpvf(s, q); });
      const double ts = mide([&] {
        solvers::nlpql::SUBPQL(s.M, 0, s.M, s.N, s.N, s.R, s.v, s.A, s.c, s.l, s.u, s.d, s.U, mode, s.W, s.JW, -1);
      });
      std::printf("%5d %5d %10.3f %10.3f %8.2f\n", n, m, 1e3 * tq, 1e3 * ts, tq / ts);
    }
}

BENCHMARK(BM_SUBPQL)
    ->ArgsProduct({{10, 50, 100, 200}, {10, 100, 1000, 5000}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  for (const Entrada& e : resolutores())
    for (const hs::ProblemaHS& p : hs::conjunto())
      if (e.con_igualdades || p.me == 0)
        benchmark::RegisterBenchmark((std::string("BM_") + e.nombre + "/" + p.nombre).c_str(), BM_Resolutor, e, p)
            ->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  tabla_de_razones();
  tabla_qp();
  core::ESTADO_OPTIM = {};
  return 0;
}
