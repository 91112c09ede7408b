// NLPQL under the common calling convention (see solve.hpp).
#include "solvers/nlpql/solve.hpp"

#include <algorithm>

#include "core/state.hpp"
#include "solvers/nlpql/iteration.hpp"

namespace solvers::nlpql {

// Folds several codes into one outcome. Codes not listed, among them the pending requests −1 and
// −2, end as invalid arguments.
Resultado resultado_nlpql(int IFAIL) {
  switch (IFAIL) {
    case 0: return Resultado::Optimo;
    case 1: return Resultado::LimiteIteraciones;
    case 2: return Resultado::DireccionNoDescenso;
    case 3:
    case 7: return Resultado::PerdidaDefinicion;
    case 4: return Resultado::BusquedaLineal;
    case 13: return Resultado::Inconsistente;
    case 11:
    case 12: return Resultado::ErrorSubproblema;
    default: return Resultado::ArgumentosNoValidos;
  }
}

Solucion resuelve_nlpql(const Problema& p, std::span<const double> x0, const Opciones& o) {
  const Dimensiones d{p.m, p.me, p.n};
  TrabajoNLPQL trabajo(d);
  const ArraysNLPQL a = trabajo.arrays();
  // The iteration works on its own arrays, so the caller's x0 and bounds stay unchanged; each must
  // hold at least p.n values.
  std::copy(x0.begin(), x0.begin() + p.n, a.X.begin());
  std::copy(p.xl.begin(), p.xl.begin() + p.n, a.XL.begin());
  std::copy(p.xu.begin(), p.xu.begin() + p.n, a.XU.begin());

  EstadoNLPQL s;
  s.dim = d;
  s.ACC = o.precision;
  s.SCBO = o.umbral_escala;
  s.MAXF = o.max_busqueda;
  s.MAXIT = o.max_iteraciones;
  // Values from 10 up lose the ten, so 12 runs as mode 2 and takes the loop below, where 12 itself
  // would not.
  s.MODE = o.modo >= 10 ? o.modo - 10 : o.modo;
  s.palabras = o.listado.palabras;
  s.unit_resultados = o.listado.resultados;
  s.unit_evolucion = o.listado.evolucion;
  s.unit_errores = o.listado.errores;

  Solucion sol;
  const int MMAX = d.MMAX();
  // Neighbouring constraints are one element apart and neighbouring variables MMAX apart, matching
  // the column storage of DG.
  const Jacobiano jac{a.DG.data(), 1, MMAX};
  const auto valores = [&](double& F, std::span<double> G) {
    ++sol.evaluaciones;
    p.valores(a.X, F, G.first(p.m));
  };
  // The second argument is ignored because jac already points into a.DG; gradients therefore land
  // there whatever span is passed. ACTI counts from 0 while the problem's constraint numbers count
  // from 1.
  const auto gradientes = [&](std::span<double> DF, std::span<double>, std::span<const std::int32_t> ACTI) {
    ++sol.gradientes;
    p.gradientes(a.X, DF.first(p.n), jac, [&ACTI](int j) { return ACTI[j - 1] != 0; });
  };
  const EvaluadorNLPQL ev{valores, gradientes};

  core::ESTADO_OPTIM.Iteracion = 0;
  s.IFAIL = -5;
  const bool inverso = s.MODE == 2 || s.MODE == 7;
  // Every constraint is flagged as active first, so that the initial gradient call fills all the
  // rows of DG.
  if (inverso) {
    // The caller evaluates at the starting point before the first call.
    for (int j = 1; j <= p.m; ++j) a.ACTI[j - 1] = 1;
    valores(*a.F, a.G);
    gradientes(a.DF, a.DG, a.ACTI);
  }
  // In the callback modes one call does the whole run. Otherwise −1 asks for values, −2 for
  // gradients, 9 for another call without any evaluation, and other codes end the run.
  for (;;) {
    NLPQL2(s, a, ev);
    if (!inverso) break;
    if (s.IFAIL == -1)
      valores(*a.F, a.G);
    else if (s.IFAIL == -2)
      gradientes(a.DF, a.DG, a.ACTI);
    else if (s.IFAIL != 9)
      break;
  }

  sol.resultado = resultado_nlpql(s.IFAIL);
  sol.codigo = s.IFAIL;
  sol.x.assign(a.X.begin(), a.X.end());
  sol.f = *a.F;
  sol.c.assign(a.G.begin(), a.G.begin() + p.m);
  sol.iteraciones = core::ESTADO_OPTIM.Iteracion;
  return sol;
}

}  // namespace solvers::nlpql
