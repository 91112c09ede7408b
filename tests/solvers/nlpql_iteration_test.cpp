// The NLPQL iteration on its own arrays: the reverse-communication protocol
// as a scripted caller sees it, the stopping rules and the relaxed and
// augmented-Lagrangian directions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/state.hpp"
#include "hs_problems.hpp"
#include "solver_fixture.hpp"
#include "solvers/nlpql/iteration.hpp"

namespace {

using solvers::nlpql::ArraysNLPQL;
using solvers::nlpql::Dimensiones;
using solvers::nlpql::EstadoNLPQL;
using solvers::nlpql::NLPQL2;
using solvers::nlpql::TrabajoNLPQL;

// One call's answer as the caller sees it.
struct Retorno {
  int ifail, evprueba, ilin;
};

// A run of the iteration on a problem of the set, its arrays kept for the
// checks after the run.
class Ejecucion {
 public:
  Ejecucion(const hs::ProblemaHS& p, int modo, int maxit = 100, double acc = 1e-7)
      : p_(p), d_{p.m, p.me, p.n}, trabajo_(d_), a_(trabajo_.arrays()) {
    std::copy(p.x0.begin(), p.x0.end(), a_.X.begin());
    std::copy(p.xl.begin(), p.xl.end(), a_.XL.begin());
    std::copy(p.xu.begin(), p.xu.end(), a_.XU.begin());
    s_.dim = d_;
    s_.ACC = acc;
    s_.SCBO = 1000.0;
    s_.MAXIT = maxit;
    s_.MODE = modo;
    s_.unit_resultados = core::FICHSES.IFSAL;
    s_.unit_evolucion = core::FICHSES.IFEVD;
    s_.unit_errores = core::FICHSES.IFERR;
    ev_.FUNC = [this](double& f, std::span<double> g) { valores(f, g); };
    ev_.GRAD = [this](std::span<double> df, std::span<double>, std::span<const std::int32_t>) { gradientes(df); };
  }

  // The whole run; every call's answer is recorded.
  void corre() {
    core::ESTADO_OPTIM.Iteracion = 0;
    s_.IFAIL = -5;
    const bool inverso = s_.MODE == 2 || s_.MODE == 7;
    if (inverso) {
      for (int j = 0; j < p_.m; ++j) a_.ACTI[j] = 1;
      valores(*a_.F, a_.G);
      gradientes(a_.DF);
    }
    for (;;) {
      NLPQL2(s_, a_, ev_);
      retornos.push_back({s_.IFAIL, core::ESTADO_OPTIM.EVPRUEBA, *a_.ILIN});
      if (!inverso) break;
      if (s_.IFAIL == -1)
        valores(*a_.F, a_.G);
      else if (s_.IFAIL == -2)
        gradientes(a_.DF);
      else if (s_.IFAIL != 9)
        break;
    }
  }

  EstadoNLPQL& estado() { return s_; }
  const ArraysNLPQL& arrays() const { return a_; }
  std::vector<Retorno> retornos;
  int evaluaciones = 0, gradientes_pedidos = 0;

 private:
  void valores(double& f, std::span<double> g) {
    ++evaluaciones;
    p_.valores(a_.X.data(), f, g.data());
  }
  void gradientes(std::span<double> df) {
    ++gradientes_pedidos;
    p_.gradientes(a_.X.data(), df.data(), solvers::Jacobiano{a_.DG.data(), 1, d_.MMAX()});
  }

  hs::ProblemaHS p_;
  Dimensiones d_;
  TrabajoNLPQL trabajo_;
  ArraysNLPQL a_;
  EstadoNLPQL s_;
  solvers::nlpql::EvaluadorNLPQL ev_;
};

const hs::ProblemaHS& problema(const std::string& nombre) {
  for (const hs::ProblemaHS& p : hs::conjunto())
    if (p.nombre == nombre) return p;
  throw std::runtime_error(nombre);
}

// A problem of one variable whose only constraint is a constant −1 (so its
// linearisation is inconsistent whatever the step) and whose objective is
// flat: every direction is zero.
hs::ProblemaHS sin_salida() {
  return {"constante", hs::Clase::Desigualdades, 1, 1, 0, {0.5}, {-10}, {10}, 0.0,
          [](const double*, double& f, double* c) {
            f = 0.0;
            c[0] = -1.0;
          },
          [](const double*, double* df, const solvers::Jacobiano& dc) {
            df[0] = 0.0;
            dc(1, 1) = 0.0;
          }};
}

class Iteracion : public solvers_test::SolverTest {};

// In mode 2 every iteration answers −1 (one or more trial points), −2 and 9,
// in this order; EVPRUEBA is 1 exactly for the trial points beyond the first
// of a line search.
TEST_F(Iteracion, ComunicacionInversaPorIteracion) {
  for (const char* nombre : {"HS1", "HS43", "HS71"}) {
    Ejecucion e(problema(nombre), 2);
    e.corre();
    ASSERT_GE(e.retornos.size(), 4u);
    EXPECT_EQ(e.retornos.back().ifail, 0) << nombre;
    bool varias_pruebas = false;
    std::size_t k = 0;
    int iteraciones = 0;
    while (k + 1 < e.retornos.size()) {
      ASSERT_EQ(e.retornos[k].ifail, -1) << nombre << " call " << k;
      EXPECT_EQ(e.retornos[k].evprueba, 0);
      ++k;
      while (e.retornos[k].ifail == -1) {
        EXPECT_EQ(e.retornos[k].evprueba, 1);
        EXPECT_GT(e.retornos[k].ilin, 1);
        varias_pruebas = true;
        ++k;
      }
      ASSERT_EQ(e.retornos[k].ifail, -2) << nombre << " call " << k;
      EXPECT_EQ(e.retornos[k].evprueba, 0);
      ASSERT_EQ(e.retornos[++k].ifail, 9) << nombre << " call " << k;
      EXPECT_EQ(e.retornos[k].evprueba, 0);
      ++k;
      ++iteraciones;
    }
    // The call after the last 9 gives the final code.
    EXPECT_EQ(k + 1, e.retornos.size());
    EXPECT_EQ(iteraciones + 1, core::ESTADO_OPTIM.Iteracion) << nombre;
    if (std::string(nombre) == "HS1") {
      EXPECT_TRUE(varias_pruebas);
    }
  }
}

TEST_F(Iteracion, MaxitUnoParaAntesDeLaPrimeraDireccion) {
  Ejecucion e(problema("HS43"), 2, 1);
  e.corre();
  ASSERT_EQ(e.retornos.size(), 1u);
  EXPECT_EQ(e.retornos[0].ifail, 1);
  EXPECT_EQ(e.estado().NFUN, 1);
  EXPECT_EQ(e.estado().NGRA, 1);
  EXPECT_EQ(e.estado().NQL, 0);
  EXPECT_EQ(lineas(kSal), (std::vector<std::string>{"", " Numero maximo de iteraciones", ""}));
  EXPECT_TRUE(lineas(kEvd).empty());  // only with INFA
}

TEST_F(Iteracion, MaxitCuarentaPermiteTreintaYNueveDirecciones) {
  // x⁴ from 1: the iterates approach 0 only linearly, far from 1e-60.
  const hs::ProblemaHS p = {"cuarta", hs::Clase::SinRestricciones, 1, 0, 0, {1.0}, {-10}, {10}, 0.0,
                            [](const double* x, double& f, double*) { f = std::pow(x[0], 4); },
                            [](const double* x, double* df, const solvers::Jacobiano&) {
                              df[0] = 4 * std::pow(x[0], 3);
                            }};
  Ejecucion e(p, 0, 40, 1e-60);
  e.corre();
  EXPECT_EQ(e.estado().IFAIL, 1);
  EXPECT_EQ(core::ESTADO_OPTIM.Iteracion, 40);
  EXPECT_EQ(e.estado().NQL, 39);
}

TEST_F(Iteracion, PuntoInicialOptimoAcabaEnLaPrimeraIteracion) {
  hs::ProblemaHS p = problema("HS4");
  p.x0 = {1.0, 0.0};  // the optimum, both bounds active
  Ejecucion e(p, 0);
  e.corre();
  EXPECT_EQ(e.estado().IFAIL, 0);
  EXPECT_EQ(e.estado().NFUN, 1);
  EXPECT_EQ(e.estado().NGRA, 1);
  EXPECT_EQ(e.estado().NQL, 1);
  EXPECT_EQ(core::ESTADO_OPTIM.Iteracion, 1);
}

// An active upper bound enters the Lagrangian gradient with its sign: at
// the optimum of HS5's neighbour min −x1 − x2 (x ≤ 1) the gradient vanishes.
TEST_F(Iteracion, GradienteDelLagrangianoConCotaSuperiorActiva) {
  hs::ProblemaHS p = {"cota superior", hs::Clase::Cotas, 2, 0, 0, {0, 0}, {-5, -5}, {1, 1}, -2.0,
                      [](const double* x, double& f, double*) { f = -x[0] - x[1] + 0.1 * x[0] * x[0]; },
                      [](const double* x, double* df, const solvers::Jacobiano&) {
                        df[0] = -1 + 0.2 * x[0];
                        df[1] = -1;
                      }};
  Ejecucion e(p, 0);
  e.corre();
  ASSERT_EQ(e.estado().IFAIL, 0);
  EXPECT_DOUBLE_EQ(e.arrays().X[0], 1.0);
  EXPECT_DOUBLE_EQ(e.arrays().X[1], 1.0);
  EXPECT_GT(e.arrays().U[0 + 2 + 0], 0.5);  // upper-bound multipliers
  EXPECT_NEAR(e.arrays().DLA[0], 0.0, 1e-9);
  EXPECT_NEAR(e.arrays().DLA[1], 0.0, 1e-9);
}

// A constraint that no step can satisfy: the plain sub-problem fails, δ
// stays at 1 for ρ = 1, 10, 100 and 1000, then ρ becomes 10000 and the
// augmented-Lagrangian direction (not counted among the sub-problems) is
// zero again: IFAIL 7 with its line.
TEST_F(Iteracion, SinDireccionPosibleAcabaEnSubdesbordamiento) {
  for (int modo : {0, 5}) {
    restart();
    Ejecucion e(sin_salida(), modo);
    e.estado().palabras = "IEVO" + std::string(56, ' ');
    e.estado().unit_resultados = kSal;
    e.estado().unit_evolucion = kEvd;
    e.corre();
    EXPECT_EQ(e.estado().IFAIL, 7) << modo;
    EXPECT_EQ(e.estado().NQL, modo == 0 ? 5 : 4);
    EXPECT_EQ(e.arrays().DCL[1 + 1 * 2], 10000.0);
    const std::vector<std::string> evd = lineas(kEvd);
    ASSERT_FALSE(evd.empty());
    EXPECT_EQ(evd.back(), " *\"Underflow\" en D(T)*B*D e iteracion imposible X");
  }
}

TEST_F(Iteracion, ProblemaInconsistenteAcabaConSuCodigo) {
  // x ≥ 1 and x ≤ 0: the plain sub-problem is incompatible; relaxed by δ it
  // is not (δ = 1, d = 0 holds every row), so its code never ends the run:
  // the augmented-Lagrangian direction does, finding no descent (IFAIL 2).
  hs::ProblemaHS p = {"inconsistente", hs::Clase::Desigualdades, 1, 2, 0, {0.5}, {-10}, {10}, 0.0,
                      [](const double* x, double& f, double* c) {
                        f = x[0] * x[0];
                        c[0] = x[0] - 1;
                        c[1] = -x[0];
                      },
                      [](const double* x, double* df, const solvers::Jacobiano& dc) {
                        df[0] = 2 * x[0];
                        dc(1, 1) = 1;
                        dc(2, 1) = -1;
                      }};
  Ejecucion e(p, 0);
  e.corre();
  EXPECT_EQ(e.estado().IFAIL, 2);
}

TEST_F(Iteracion, ContinuacionSinEjecucionEnCursoSeRechaza) {
  for (int ifail : {-1, -2, 9}) {
    Ejecucion e(problema("HS12"), 2);
    e.estado().IFAIL = ifail;
    NLPQL2(e.estado(), e.arrays(), {});
    EXPECT_EQ(e.estado().IFAIL, solvers::nlpql::kSinEjecucion) << ifail;
  }
  const std::vector<std::string> err = lineas(kErr);
  ASSERT_FALSE(err.empty());
  EXPECT_NE(err[0].find("sin una optimizaci\xF3n en curso"), std::string::npos) << err[0];
}

TEST(RhoDelta, LimitesDeLaFormulaEntreSusCotas) {
  struct Caso {
    double dfde, dbd, delta, rho;
  };
  for (const Caso c : {Caso{-0.5, 4.0, 0.5, 4.0}, Caso{-1e-6, 1e-4, 0.2, 1.0}, Caso{-1e3, 1e4, 0.0, 1000.0},
                       Caso{-0.5, 0.0, 0.5, 1.0}, Caso{-0.5, 4.0, 1.0, 1000.0}, Caso{0.0, 4.0, 1.0, 1.0},
                       Caso{0.0, 0.0, 1.0, 1.0}}) {
    const double r = solvers::nlpql::rho_delta(c.dfde, c.dbd, c.delta);
    EXPECT_DOUBLE_EQ(r, c.rho) << c.dfde << " " << c.dbd << " " << c.delta;
  }
}

}  // namespace
