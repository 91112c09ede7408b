// VF13's relaxed sub-problem and its core, driven by scripted evaluators.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "hs_check.hpp"
#include "solver_fixture.hpp"
#include "solvers/vf13/core.hpp"
#include "solvers/vf13/quadratic.hpp"
#include "solvers/vf13/solve.hpp"

namespace {

using solvers::vf13::RETENIDO_VF13;
using solvers::vf13::SUBQVF;
using solvers::vf13::VF13AD;

// SUBQVF on one variable and one constraint c + cn·d ≥ 0 (relaxed by ξ when
// c < 0), from B = I and g = 1.
struct Relajado {
  int codigo;
  double xi, cota_xi;
};
Relajado relajado(double c, double cn) {
  const int n = 1, m = 1, n1 = 2;
  std::vector<double> g = {1.0}, cv = {c}, cns = {cn, 0.0}, lambda(1), B = {1.0, 0.0, 0.0, 0.0}, d(n1), xu(n1),
                      xl(n1), q(n1), w(solvers::vf13::longitud_trabajo_qpvf(n1, m));
  std::vector<std::int32_t> iact(n1);
  const int codigo = SUBQVF(n, m, 0, g, cv, cns, n1, lambda, B, d, xu, xl, q, iact, w, true);
  return {codigo, d[1], xu[1]};
}

TEST(SUBQVF, VariableDeRelajacion) {
  // Consistent: ξ = 1 with its bound active, in one solve.
  Relajado r = relajado(-1.0, 1.0);
  EXPECT_EQ(r.codigo, 0);
  EXPECT_EQ(r.xi, 1.0);
  EXPECT_EQ(r.cota_xi, 1.0);
  // A weak gradient (1e-7·d ≥ ξ) settles ξ inside its bounds, at 9.99e-5
  // (d = 999): solved again with the bound 0.9·ξ, which then holds.
  r = relajado(-1.0, 1.0e-7);
  EXPECT_EQ(r.codigo, 0);
  EXPECT_NEAR(r.cota_xi, 0.9 * 9.99e-5, 1e-12);
  EXPECT_EQ(r.xi, r.cota_xi);
  // A constant violated constraint: ξ = 0, inconsistent at once.
  r = relajado(-1.0, 0.0);
  EXPECT_EQ(r.codigo, 5);
  EXPECT_EQ(r.cota_xi, 1.0);
}

// A scripted run of the core: the evaluator gives f, g, c and cn at x.
class Nucleo : public solvers_test::SolverTest {
 protected:
  using Evaluador = std::function<void(const std::vector<double>& x, double& f, std::vector<double>& g,
                                       std::vector<double>& c, std::vector<double>& cn)>;
  void prepara(int n, int m, Evaluador ev, std::vector<double> x0) {
    n_ = n, m_ = m, ev_ = std::move(ev);
    x = std::move(x0);
    g.assign(n, 0.0), c.assign(std::max(m, 1), 0.0), cn.assign((n + 1) * std::max(m, 1), 0.0);
    w.assign(solvers::vf13::longitud_trabajo_vf13(n, m), 0.0);
    iw.assign(n + 1, 0);
    ev_(x, f, g, c, cn);
    info = -5;
  }
  // One call; the evaluator runs again when the core asks for it.
  int llama(int maxfun = 100, double acc = 1e-8) {
    VF13AD(n_, m_, 0, x, f, g, c, cn, n_ + 1, maxfun, acc, 0, info, w, static_cast<int>(w.size()), iw, kErr, kEvd);
    if (info == 0) ev_(x, f, g, c, cn);
    return info;
  }
  int hasta_el_final(int maxfun = 100, double acc = 1e-8) {
    for (int k = 0; k < 1000; ++k)
      if (llama(maxfun, acc) != 0) return info;
    return 99;
  }

  int n_ = 0, m_ = 0, info = -5;
  Evaluador ev_;
  double f = 0.0;
  std::vector<double> x, g, c, cn, w;
  std::vector<std::int32_t> iw;
};

TEST_F(Nucleo, ArgumentosNoValidosCodigos7Y8) {
  prepara(2, 1, [](auto&, double& f, auto&, auto&, auto&) { f = 0; }, {0, 0});
  w.resize(10);
  EXPECT_EQ(llama(), 7);
  w.resize(solvers::vf13::longitud_trabajo_vf13(2, 1));
  info = -5;
  VF13AD(2, 1, 2, x, f, g, c, cn, 3, 100, 1e-8, 0, info, w, static_cast<int>(w.size()), iw, kErr, kEvd);
  EXPECT_EQ(info, 8);
  EXPECT_EQ(lineas(kErr), (std::vector<std::string>{
                              " ERROR return FROM VF13AD BECAuse W SHOULD HAVE LENGTH AT LEAST      73",
                              " ERROR return FROM VF13AD BECAuse N=     2   M=     1   MEQ=     2"}));
}

TEST_F(Nucleo, MaxfunUnoDaCodigo2) {
  prepara(1, 0, [](const auto& x, double& f, auto& g, auto&, auto&) { f = x[0] * x[0], g[0] = 2 * x[0]; }, {1.0});
  EXPECT_EQ(llama(1), 2);
  EXPECT_EQ(lineas(kErr), (std::vector<std::string>{"", "     ERROR return FROM VF13AD DUE TO    1 CALLS OF VF13AD"}));
}

// A first trial point whose merit falls by exactly a tenth of the predicted
// fall is accepted; a little less is not.
TEST_F(Nucleo, CocienteDeUnDecimoSeAcepta) {
  for (const double prueba : {-0.1, -0.0999}) {
    restart();
    int llamadas = 0;
    prepara(1, 0,
            [&](const auto& x, double& f, auto& g, auto&, auto&) {
              f = llamadas++ == 0 ? 0.0 : (x[0] == -1.0 ? prueba : 0.5 * x[0] * x[0] + x[0]);
              g[0] = 1.0;
            },
            {0.0});
    EXPECT_EQ(llama(), 0);
    EXPECT_EQ(x[0], -1.0);  // d = −g with B = I
    EXPECT_EQ(llama(), 0);
    EXPECT_EQ(RETENIDO_VF13.it, prueba == -0.1 ? 1 : 0) << prueba;
  }
}

// Twenty rejected trial points end the line search: code 3 after one more
// evaluation, at the base point.
TEST_F(Nucleo, VeintePruebasRechazadasDanCodigo3) {
  prepara(1, 0, [](const auto& x, double& f, auto& g, auto&, auto&) { f = x[0] == 0.0 ? 0.0 : 100.0, g[0] = 1.0; }, {0.0});
  int pruebas = 0;
  while (llama() == 0 && x[0] != 0.0) ++pruebas;
  EXPECT_EQ(pruebas, 20);
  EXPECT_EQ(x[0], 0.0);  // the base point, evaluated once more
  EXPECT_EQ(info, 0);
  EXPECT_EQ(llama(), 3);
  EXPECT_EQ(lineas(kErr),
            (std::vector<std::string>{"", "     ERROR return FROM VF13AD DUE TO   20 CALLS OF VF13AD IN A LINE SEARCH"}));
}

TEST_F(Nucleo, DireccionCuestaArribaDaCodigo4) {
  // The predicted fall is lost in f itself: φ = ψ0.
  prepara(1, 0, [](auto&, double& f, auto& g, auto&, auto&) { f = 1e20, g[0] = 1e-3; }, {0.0});
  EXPECT_EQ(hasta_el_final(), 4);
  EXPECT_EQ(lineas(kErr),
            (std::vector<std::string>{"", "     ERROR return FROM VF13AD DUE to AN UPHILL SEARCH DIRECTION"}));
}

TEST_F(Nucleo, RestriccionesInconsistentesDanCodigo5) {
  prepara(1, 1,
          [](auto&, double& f, auto& g, auto& c, auto& cn) { f = 0, g[0] = 1, c[0] = -1, cn[0] = 0; }, {0.0});
  EXPECT_EQ(hasta_el_final(), 5);
  EXPECT_EQ(lineas(kErr), (std::vector<std::string>{
                              "", "     ERROR return FROM VF13AD BECAuse THE CONSTRAINTS SEEM to BE INCONSISTENT"}));
}

TEST_F(Nucleo, PerdidaDeDefinicionDaCodigo6) {
  // No step at all (g = 0) and an accuracy no point meets: d'Bd = 0.
  prepara(1, 0, [](auto&, double& f, auto& g, auto&, auto&) { f = 0, g[0] = 0; }, {0.0});
  EXPECT_EQ(hasta_el_final(100, -1.0), 6);
  EXPECT_EQ(lineas(kErr), (std::vector<std::string>{"", "     ERROR return FROM VF13AD DUE to LOSS OF",
                                                    "     POSITIVE DEFINITENESS.  THE SOLUTION MAY BE UNBOUNDED"}));
}

// The watchdog: with the base point's merit out of reach (set so until the
// return), the third accepted step beyond it returns to the base point; the
// steps accepted in the ten iterations after that return use the strict
// search.
TEST_F(Nucleo, VueltaAlPuntoBaseYBusquedaEstricta) {
  const hs::ProblemaHS& p = hs::conjunto()[0];  // HS1
  prepara(2, 0, [&p](const auto& x, double& f, auto& g, auto&, auto&) {
    std::vector<double> dc(1);
    p.valores(x.data(), f, nullptr);
    p.gradientes(x.data(), g.data(), solvers::Jacobiano{dc.data(), 1, 1});
  }, p.x0);
  ASSERT_EQ(llama(), 0);
  RETENIDO_VF13.psi_base = -1e30;
  bool volvio = false;
  int retorno = -100, estrictas = 0;
  for (int k = 0; k < 60 && info == 0; ++k) {
    const int it = RETENIDO_VF13.it;
    llama();
    // A step accepted (it grew) within ten iterations after the return.
    if (volvio && RETENIDO_VF13.it > it && it < retorno + 10) {
      EXPECT_EQ(RETENIDO_VF13.estricta, 1) << it;
      ++estrictas;
    }
    if (RETENIDO_VF13.estado == -1 && !volvio) {
      volvio = true;
      retorno = RETENIDO_VF13.it_retorno;
      EXPECT_EQ(retorno, RETENIDO_VF13.it_base + 3);
      EXPECT_EQ(x, std::vector<double>(p.x0));  // back at the base point
      // From here the base point's true merit (f: no constraints).
      RETENIDO_VF13.psi_base = RETENIDO_VF13.psi = RETENIDO_VF13.f_base;
    }
    if (!volvio) RETENIDO_VF13.psi_base = -1e30;
  }
  EXPECT_TRUE(volvio);
  EXPECT_GT(estrictas, 0);
}

// The convergence test met at a point worse than the base point ends
// nothing: the run goes on.  x⁴ from 1: the second trial point (x = 0.6)
// is accepted; the accuracy given then (10) makes the test hold there.
TEST_F(Nucleo, ConvergenciaEnUnPuntoPeorSigue) {
  for (const bool peor : {false, true}) {
    restart();
    prepara(1, 0, [](const auto& x, double& f, auto& g, auto&, auto&) { f = std::pow(x[0], 4), g[0] = 4 * std::pow(x[0], 3); },
            {1.0});
    ASSERT_EQ(llama(), 0);
    ASSERT_EQ(llama(), 0);
    ASSERT_NEAR(x[0], 0.6, 1e-15);
    if (peor) RETENIDO_VF13.psi_base = -1.0;  // a base point better than anything here
    EXPECT_EQ(llama(100, 10.0), peor ? 0 : 1) << peor;
    if (peor) {
      EXPECT_EQ(RETENIDO_VF13.estado, 0);
    }
  }
}

// The whole set, equalities included, through the common calling
// convention: the problems VF13 reaches end with INF 1 at f*, and an optimum
// it claims is feasible to the accuracy asked, also at 1e-12 (HS6 once
// ended "optimal" where its equality was −24.96: its objective is
// stationary all along x1 = 1).
TEST(Vf13HS, ConjuntoCompletoConIgualdadesEnElNucleo) {
  for (const double acc : {1e-7, 1e-12}) {
    for (const hs::ProblemaHS& p : hs::conjunto()) {
      solvers::Opciones o;
      o.max_iteraciones = 300;
      o.precision = acc;
      const solvers::Solucion s = solvers::vf13::resuelve_vf13(p.problema(), p.x0, o);
      hs::comprueba(p, p.alcanza_vf13 && acc == 1e-7,
                    {s.codigo == 1, s.codigo == 5, s.f, s.c, s.x}, acc,
                    p.nombre + " ACC " + std::to_string(acc) + ": INF " + std::to_string(s.codigo));
    }
  }
}

}  // namespace
