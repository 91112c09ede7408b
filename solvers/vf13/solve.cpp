// VF13 under the common calling convention (see solve.hpp).
#include "solvers/vf13/solve.hpp"

#include <algorithm>
#include <vector>

#include "solvers/vf13/bounds.hpp"
#include "solvers/vf13/core.hpp"

namespace solvers::vf13 {

// Any code outside 1 to 6, including 0 and negatives, becomes ArgumentosNoValidos.
Resultado resultado_vf13(int INF) {
  switch (INF) {
    case 1: return Resultado::Optimo;
    case 2: return Resultado::LimiteIteraciones;
    case 3: return Resultado::BusquedaLineal;
    case 4: return Resultado::DireccionNoDescenso;
    case 5: return Resultado::Inconsistente;
    case 6: return Resultado::PerdidaDefinicion;
    default: return Resultado::ArgumentosNoValidos;
  }
}

// Runs the core by reverse communication: each return with info 0 asks for fresh values at the x
// it left, and any other info ends the loop and becomes the outcome.
Solucion resuelve_vf13(const Problema& p, std::span<const double> x0, const Opciones& o) {
  const int n = p.n, mc = p.m, M = mc + 2 * n, ic = n + 1;
  // Columns of cn have n + 1 rows because SUBQVF writes row n + 1.
  std::vector<double> x(x0.begin(), x0.begin() + n), g(n), c(M), cn(static_cast<std::size_t>(ic) * M);
  const int lw = longitud_trabajo_vf13(n, M);
  std::vector<double> w(lw);
  std::vector<std::int32_t> iw(n + 1);
  Solucion sol;
  double f = 0.0;
  const auto evalua = [&] {
    ++sol.evaluaciones;
    ++sol.gradientes;
    p.valores(x, f, std::span<double>(c).first(mc));
    // Clearing comes first because each bound column receives just one entry below, in row i.
    std::fill(cn.begin(), cn.end(), 0.0);
    p.gradientes(x, g, Jacobiano{cn.data(), ic, 1}, [](int) { return true; });
    for (int i = 0; i < n; ++i) {
      const RestriccionCota lo = cota_inferior(x[i], p.xl[i]), up = cota_superior(x[i], p.xu[i]);
      // Bounds follow the mc own constraints in lower, upper pairs: with mc = 3, i = 1 uses c[5]
      // and c[6].
      c[mc + 2 * i] = lo.valor;
      c[mc + 2 * i + 1] = up.valor;
      cn[i + static_cast<std::size_t>(mc + 2 * i) * ic] = lo.derivada;
      cn[i + static_cast<std::size_t>(mc + 2 * i + 1) * ic] = up.derivada;
    }
  };
  // The first core call already needs f, g, c and cn at x0.
  evalua();
  int info = -5;
  for (;;) {
    VF13AD(n, M, p.me, x, f, g, c, cn, ic, o.max_iteraciones, o.precision, 0, info, w, lw, iw,
           o.listado.errores, o.listado.evolucion);
    if (info != 0) break;
    evalua();
  }
  sol.resultado = resultado_vf13(info);
  sol.codigo = info;
  sol.x = x;
  sol.f = f;
  // Drops the 2n bound values, leaving the problem's own constraints.
  sol.c.assign(c.begin(), c.begin() + mc);
  sol.iteraciones = RETENIDO_VF13.it;
  return sol;
}

}  // namespace solvers::vf13
