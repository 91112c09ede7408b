// The NLPQL entries on the pool: the arrays of the driver made as the
// optimisation driver makes them, a driver loop that evaluates what
// "ICON"(5) asks for, and the entries' own arrays.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/pool.hpp"
#include "hs_check.hpp"
#include "solver_fixture.hpp"
#include "solvers/nlpql/entries.hpp"

namespace {

using solvers::nlpql::ASDIQL;
using solvers::nlpql::DIREQL;
using solvers::nlpql::NLPQL;

int& ITEROPT() { return core::ESTADO_OPTIM.Iteracion; }

class Entradas : public solvers_test::SolverTest {
 protected:
  // The driver's arrays for a problem of the set; mode is "MODE".
  void prepara(const hs::ProblemaHS& p, int modo, int maxit = 100, double scbo = 1000.0) {
    p_ = p;
    const int M = p.m, N = p.n, MMAX = std::max(M, 1);
    int pos = 0;
    const auto crea = [&](std::string_view n, std::string_view t, int nf, int nc = 1) {
      ASSERT_EQ(core::CREA(n, t, nf, nc, 1, pos), 0) << n;
    };
    crea("ICON", "E", 6);
    crea("ACTI", "L", MMAX + 5);
    crea("VOPT", "D", N), crea("XLV", "D", N), crea("XUV", "D", N);
    crea("F", "D", 1), crea("G", "D", MMAX), crea("DF", "D", N + 1), crea("DG", "D", MMAX, N + 1);
    crea("SCF", "D", 1), crea("SCBO", "D", 1), crea("ACC", "D", 1);
    crea("MAXF", "E", 1), crea("MAXI", "E", 1), crea("IMRO", "E", 1), crea("MODE", "E", 1), crea("NRIT", "E", 1);
    crea("DAT_IRO", "A", 15);
    core::ESCMDE("ICON", std::vector<std::int32_t>{M, p.me, N, 0, -5, maxit});
    std::vector<std::int32_t> acti(MMAX + 5, 0);
    for (int j = 0; j < M; ++j) acti[j] = 1;
    core::ESCMDL("ACTI", acti);
    core::ESCMDD("VOPT", p.x0), core::ESCMDD("XLV", p.xl), core::ESCMDD("XUV", p.xu);
    core::ESCMDD_1("SCF", 1.0), core::ESCMDD_1("SCBO", scbo), core::ESCMDD_1("ACC", 1e-7);
    core::ESCMDE_1("MAXF", 10), core::ESCMDE_1("MAXI", maxit), core::ESCMDE_1("IMRO", 0);
    core::ESCMDE_1("MODE", modo), core::ESCMDE_1("NRIT", 10);
    core::ESCMDA("DAT_IRO", std::string(60, ' '), 4);
  }
  // The approximate problem's arrays, holding the exact problem: the move
  // limits and the approximation's bounds both the problem's bounds.
  void prepara_aproximado(const hs::ProblemaHS& p, int modo) {
    prepara(p, modo);
    const int M = p.m, N = p.n;
    int pos = 0;
    for (const char* n : {"FA"}) ASSERT_EQ(core::CREA(n, "D", 1, 1, 1, pos), 0);
    ASSERT_EQ(core::CREA("GA", "D", std::max(M, 1), 1, 1, pos), 0);
    ASSERT_EQ(core::CREA("DFA", "D", N, 1, 1, pos), 0);
    ASSERT_EQ(core::CREA("DGA", "D", N, std::max(M, 1), 1, pos), 0);
    for (const char* n : {"XUMI", "XAMI"}) {
      ASSERT_EQ(core::CREA(n, "D", N, 1, 1, pos), 0);
      core::ESCMDD(n, p.xl);
    }
    for (const char* n : {"XUMA", "XAMA"}) {
      ASSERT_EQ(core::CREA(n, "D", N, 1, 1, pos), 0);
      core::ESCMDD(n, p.xu);
    }
    aproximado_ = true;
  }

  std::vector<double> lee(std::string_view n, int k) {
    std::vector<double> v(k);
    int pos = 0;
    if (core::BUSCA(n, pos) == 0) std::copy(core::DA(pos), core::DA(pos) + k, v.begin());
    return v;
  }
  int icon(int k) {
    int pos = 0;
    core::BUSCA("ICON", pos);
    return core::IA(pos)[k - 1];
  }
  void pon_icon(int k, int v) {
    int pos = 0;
    core::BUSCA("ICON", pos);
    core::IA(pos)[k - 1] = v;
  }

  // Values and gradients at "VOPT" into the problem's arrays (the
  // approximation's when the sub-problem is run).
  void evalua_valores() {
    const std::vector<double> x = lee("VOPT", p_.n);
    double f = 0.0;
    std::vector<double> c(std::max(p_.m, 1));
    p_.valores(x.data(), f, c.data());
    core::ESCMDD_1(aproximado_ ? "FA" : "F", f);
    int pos = 0;
    core::BUSCA(aproximado_ ? "GA" : "G", pos);
    std::copy(c.begin(), c.begin() + p_.m, core::DA(pos));
  }
  void evalua_gradientes() {
    const std::vector<double> x = lee("VOPT", p_.n);
    int pf = 0, pg = 0;
    core::BUSCA(aproximado_ ? "DFA" : "DF", pf);
    core::BUSCA(aproximado_ ? "DGA" : "DG", pg);
    // "DG" has a row per constraint, "DGA" a column.
    const solvers::Jacobiano jac = aproximado_ ? solvers::Jacobiano{core::DA(pg), p_.n, 1}
                                               : solvers::Jacobiano{core::DA(pg), 1, std::max(p_.m, 1)};
    p_.gradientes(x.data(), core::DA(pf), jac);
  }
  // The driver's loop: evaluate what the status asks for and call again,
  // until a final code.
  int sigue(void (*entrada)()) {
    for (int llamadas = 0; llamadas < 10000; ++llamadas) {
      const int ifail = icon(5);
      if (ifail == -1)
        evalua_valores();
      else if (ifail == -2)
        evalua_gradientes();
      else if (ifail != 9)
        return ifail;
      entrada();
    }
    return 99;
  }
  // A run: −5 with the values and gradients at the starting point.
  int corre(void (*entrada)()) {
    ITEROPT() = 0;
    pon_icon(5, -5);
    evalua_valores();
    evalua_gradientes();
    entrada();
    return sigue(entrada);
  }
  // The hooks of the driver for the modes without reverse communication:
  // they evaluate at "VOPT" as the driver's FUNC and GRAD do.
  void instala_funciones() {
    solvers::nlpql::HOOKS_NLPQL.FUNC = [this](int, int, int, int, double& F, std::span<double> G) {
      ++llamadas_func;
      const std::vector<double> x = lee("VOPT", p_.n);
      p_.valores(x.data(), F, G.data());
      if (al_evaluar) al_evaluar();
    };
    solvers::nlpql::HOOKS_NLPQL.GRAD = [this](int, int, int MMAX, int, double&, std::span<double>,
                                               std::span<double> DF, std::span<double> DG,
                                               std::span<const double> X, std::span<const std::int32_t>) {
      const std::vector<double> x = lee("VOPT", p_.n);
      for (int i = 0; i < p_.n; ++i) EXPECT_EQ(x[i], X[i]);
      p_.gradientes(x.data(), DF.data(), solvers::Jacobiano{DG.data(), 1, MMAX});
    };
  }

  hs::ProblemaHS p_;
  bool aproximado_ = false;
  int llamadas_func = 0;
  std::function<void()> al_evaluar;
};

// The final point as the pool holds it, against the set's check.
void espera_optimo(const hs::ProblemaHS& p, int ifail, double f, const std::vector<double>& g,
                   const std::vector<double>& x) {
  hs::comprueba(p, p.alcanza_nlpql, {ifail == 0, ifail == 13, f, g, x}, std::sqrt(1e-7),
                p.nombre + ": IFAIL " + std::to_string(ifail));
}

TEST_F(Entradas, ConjuntoHSPorComunicacionInversa) {
  for (const hs::ProblemaHS& p : hs::conjunto()) {
    restart();
    prepara(p, 12);
    const int ifail = corre(NLPQL);
    espera_optimo(p, ifail, lee("F", 1)[0], lee("G", p.m), lee("VOPT", p.n));
  }
}

TEST_F(Entradas, ConjuntoHSComoSubproblemaAproximado) {
  for (const hs::ProblemaHS& p : hs::conjunto()) {
    restart();
    prepara_aproximado(p, 0);  // DIREQL takes mode 0 as 2
    ASSERT_EQ(ASDIQL("CREAR", "APROXI"), 0);
    const int ifail = corre(DIREQL);
    espera_optimo(p, ifail, lee("FQL", 1)[0], lee("GQL", p.m), lee("VOPT", p.n));
    ASSERT_EQ(ASDIQL("BORRAR", "APROXI"), 0);
    int hay = 1;
    core::EXISTE("WA", hay);
    EXPECT_EQ(hay, 0);
  }
}

// Without reverse communication the entry calls the driver's FUNC and GRAD,
// whose analyses may move the pool: here the first evaluation frees a hole
// below the solver's arrays and compacts the pool.
TEST_F(Entradas, SinComunicacionInversaConElPoolMovido) {
  int pos = 0;
  ASSERT_EQ(core::CREA("HUECO", "D", 5000, 1, 1, pos), 0);
  prepara(hs::conjunto()[19], 9);  // HS100
  instala_funciones();
  al_evaluar = [this] {
    int hay = 0;
    core::EXISTE("HUECO", hay);
    if (hay) {
      core::BORRA("HUECO");
      core::COMPAD();
    }
  };
  ITEROPT() = 0;
  pon_icon(5, -5);
  NLPQL();
  const int ifail = icon(5);
  espera_optimo(p_, ifail, lee("F", 1)[0], lee("G", p_.m), lee("VOPT", p_.n));
  EXPECT_GT(llamadas_func, 1);
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(Entradas, SinFuncionesDelDriverEsFatal) {
  prepara(hs::conjunto()[0], 0);
  NLPQL();
  EXPECT_TRUE(fatal_report("NLPQL"));
  EXPECT_EQ(icon(5), -5);
}

// "MODE" 12 works as 2 and 17 as 7 (the relaxed sub-problem first: its
// line appears with INFA), 9 stays 9 (one call does the whole run).
TEST_F(Entradas, ModoReducidoEnDiez) {
  struct Caso {
    int modo;
    bool inverso, delta;
  };
  for (const Caso c : {Caso{12, true, false}, Caso{17, true, true}, Caso{9, false, true}}) {
    restart();
    prepara(hs::conjunto()[11], c.modo);  // HS21
    core::ESCMDA("DAT_IRO", "INFA" + std::string(56, ' '), 4);
    instala_funciones();
    ITEROPT() = 0;
    pon_icon(5, -5);
    evalua_valores();
    evalua_gradientes();
    NLPQL();
    EXPECT_EQ(icon(5) == -1, c.inverso) << c.modo;
    if (c.inverso) sigue(NLPQL);
    bool linea_delta = false;
    for (const std::string& l : lineas(kSal)) linea_delta |= l.find("Prevencion de inconsistencia") != std::string::npos;
    EXPECT_EQ(linea_delta, c.delta) << c.modo;
    EXPECT_EQ(icon(5), 0) << c.modo;
  }
}

TEST_F(Entradas, DireqlSiempreInverso) {
  prepara_aproximado(hs::conjunto()[11], 9);
  ASSERT_EQ(ASDIQL("CREAR", "APROXI"), 0);
  ITEROPT() = 0;
  pon_icon(5, -5);
  evalua_valores();
  evalua_gradientes();
  DIREQL();
  EXPECT_EQ(icon(5), -1);
  EXPECT_FALSE(fatal_report("DIREQL"));
}

// PREPQL by the status of the call: −5 everything, −1 the values, −2 the
// gradients (rows of constraints that take part), and always the bounds,
// the tighter of the move limits and the approximation's bounds.
TEST_F(Entradas, PrepqlCopiaSegunElEstado) {
  const hs::ProblemaHS& p = hs::conjunto()[10];  // HS14: N = 2, M = 2
  prepara_aproximado(p, 2);
  ASSERT_EQ(ASDIQL("CREAR", "APROXI"), 0);
  core::ESCMDD_1("FA", 3.0);
  core::ESCMDD("GA", std::vector<double>{1.0, 2.0});
  core::ESCMDD("DFA", std::vector<double>{4.0, 5.0});
  core::ESCMDD("DGA", std::vector<double>{6.0, 7.0, 8.0, 9.0});  // column j = gradient of j
  core::ESCMDD("XUMI", std::vector<double>{-1.0, std::numeric_limits<double>::quiet_NaN()});
  core::ESCMDD("XAMI", std::vector<double>{-2.0, -3.0});
  core::ESCMDD("XUMA", std::vector<double>{5.0, 1.0});
  core::ESCMDD("XAMA", std::vector<double>{4.0, 2.0});
  std::vector<std::int32_t> acti(7, 0);
  acti[0] = 1;  // the second constraint takes no part
  core::ESCMDL("ACTI", acti);
  struct Caso {
    int ifail;
    bool valores, gradientes;
  };
  for (const Caso c : {Caso{9, false, false}, Caso{-1, true, false}, Caso{-2, false, true}, Caso{-5, true, true}}) {
    for (const char* n : {"FQL", "GQL", "DFQL", "DGQL", "XOMI", "XOMA"}) {
      int pos = 0, nf = 0, nc = 0, np = 0, len = 0;
      std::string tipo;
      core::BUSCA(n, pos);
      core::TAMANO(n, nf, nc, np, tipo, len);
      std::fill(core::DA(pos), core::DA(pos) + nf * nc, -1.0);
    }
    solvers::nlpql::PosicionesNLPQL pos;
    ASSERT_EQ(solvers::nlpql::REDIQL("APROXI", pos), 0);
    solvers::nlpql::PREPQL(pos, c.ifail);
    const double v = c.valores ? 3.0 : -1.0;
    EXPECT_EQ(lee("FQL", 1), std::vector<double>{v}) << c.ifail;
    EXPECT_EQ(lee("GQL", 2), (c.valores ? std::vector<double>{1, 2} : std::vector<double>{-1, -1}));
    EXPECT_EQ(lee("DFQL", 3), (c.gradientes ? std::vector<double>{4, 5, -1} : std::vector<double>{-1, -1, -1}));
    // DGQL (2 x 3 by columns): row 1 = (6, 7) when copied, row 2 untouched.
    EXPECT_EQ(lee("DGQL", 6), (c.gradientes ? std::vector<double>{6, -1, 7, -1, -1, -1}
                                            : std::vector<double>{-1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(lee("XOMI", 2), (std::vector<double>{-1.0, -3.0}));  // a NaN limit gives way
    EXPECT_EQ(lee("XOMA", 2), (std::vector<double>{4.0, 1.0}));
  }
}

// The work arrays come in their order (each above the one before it in a
// pool without holes) and go all together; "BORRAR" without them does
// nothing; "CREAR" of the design problem after a sub-problem that was not
// deleted leaves the sub-problem's own six arrays.
TEST_F(Entradas, OrdenDeLosArreglosDeTrabajo) {
  prepara_aproximado(hs::conjunto()[10], 2);
  ASSERT_EQ(ASDIQL("BORRAR", "EXACTOS"), 0);
  EXPECT_TRUE(lineas(kErr).empty());
  ASSERT_EQ(ASDIQL("CREAR", "APROXI"), 0);
  const std::vector<std::pair<const char*, char>> orden = {
      {"WA", 'D'},   {"KWA", 'E'},  {"U", 'D'},    {"DCL", 'D'},   {"CD", 'D'},    {"PHI", 'D'},  {"DFDE", 'D'},
      {"DBD", 'D'},  {"ALFM", 'D'}, {"ALF0", 'D'}, {"PROD", 'D'},  {"VMU", 'D'},   {"DEL", 'D'},  {"DLA", 'D'},
      {"CLF", 'D'},  {"BDEL", 'D'}, {"ETA", 'D'},  {"XOLD", 'D'},  {"DLAO", 'D'},  {"V", 'D'},    {"WOP", 'D'},
      {"VMUO", 'D'}, {"DPHI", 'D'}, {"PEN", 'D'},  {"WAQL", 'D'},  {"VLOG", 'L'},  {"NFUN", 'E'}, {"NGRA", 'E'},
      {"NQL", 'E'},  {"ILIN", 'E'}, {"IFLI", 'E'}, {"NOPT", 'E'},  {"INDE", 'L'},  {"SCGQL", 'D'}, {"FQL", 'D'},
      {"GQL", 'D'},  {"DFQL", 'D'}, {"DGQL", 'D'}, {"XOMI", 'D'},  {"XOMA", 'D'}};
  int anterior = 0;
  for (const auto& [nombre, tipo] : orden) {
    int pos = 0;
    ASSERT_EQ(core::BUSCA(nombre, pos), 0) << nombre;
    const int palabra = tipo == 'D' ? 2 * pos - 1 : pos;
    EXPECT_GT(palabra, anterior) << nombre;
    anterior = palabra;
  }
  ASSERT_EQ(ASDIQL("CREAR", "EXACTOS"), 0);
  for (const auto& [nombre, tipo] : orden) {
    int hay = 0;
    core::EXISTE(nombre, hay);
    EXPECT_EQ(hay, 1) << nombre;
  }
  ASSERT_EQ(ASDIQL("BORRAR", "APROXI"), 0);
  for (const auto& [nombre, tipo] : orden) {
    int hay = 1;
    core::EXISTE(nombre, hay);
    EXPECT_EQ(hay, 0) << nombre;
  }
}

TEST_F(Entradas, SinRestriccionesLosArreglosTienenUnElemento) {
  prepara(hs::conjunto()[0], 2);  // HS1: M = 0
  ASSERT_EQ(ASDIQL("CREAR", "EXACTOS"), 0);
  for (const char* n : {"INDE", "SCGQL"}) {
    int nf = 0, nc = 0, np = 0, len = 0;
    std::string tipo;
    ASSERT_EQ(core::TAMANO(n, nf, nc, np, tipo, len), 0);
    EXPECT_EQ(nf * nc * np, 1) << n;
  }
  const int ifail = corre(NLPQL);
  espera_optimo(p_, ifail, lee("F", 1)[0], lee("G", p_.m), lee("VOPT", p_.n));
}

// The solver's scale factors are its own: the user's "SCG" stays, and gives
// the factors of the retained constraints when "SCBO" < 0.
TEST_F(Entradas, EscalasPropiasDeLasRestricciones) {
  for (const double scbo : {-1.0, 1000.0}) {
    restart();
    int pos = 0;
    ASSERT_EQ(core::CREA("SCG", "D", 5000, 1, 1, pos), 0);
    std::fill(core::DA(pos), core::DA(pos) + 5000, 0.5);
    prepara(hs::conjunto()[10], 2, 100, scbo);
    ASSERT_EQ(ASDIQL("CREAR", "EXACTOS"), 0);
    EXPECT_EQ(lee("SCGQL", 2), (scbo < 0 ? std::vector<double>{0.5, 0.5} : std::vector<double>{1.0, 1.0}));
    EXPECT_EQ(lee("SCG", 1)[0], 0.5);
    const int ifail = corre(NLPQL);
  espera_optimo(p_, ifail, lee("F", 1)[0], lee("G", p_.m), lee("VOPT", p_.n));
  }
}

// Modes 1 and 6 take the starting matrix and multipliers from the solver's
// arrays; made in the same call, they hold nothing (here NaN left in the
// hole they take): the run starts from the identity and zero multipliers.
TEST_F(Entradas, Modos1Y6EmpiezanDeLaIdentidad) {
  for (const int modo : {11, 16}) {
    restart();
    int pos = 0;
    ASSERT_EQ(core::CREA("BASURA", "D", 20000, 1, 1, pos), 0);
    std::fill(core::DA(pos), core::DA(pos) + 20000, std::numeric_limits<double>::quiet_NaN());
    ASSERT_EQ(core::BORRA("BASURA"), 0);
    prepara(hs::conjunto()[16], modo);  // HS43
    instala_funciones();
    ITEROPT() = 0;
    pon_icon(5, -5);
    NLPQL();
    const int ifail = icon(5);
    espera_optimo(p_, ifail, lee("F", 1)[0], lee("G", p_.m), lee("VOPT", p_.n));
  }
}

TEST_F(Entradas, ContinuacionSinEjecucionSeRechaza) {
  prepara(hs::conjunto()[10], 2);
  ITEROPT() = 0;
  pon_icon(5, -1);
  NLPQL();
  EXPECT_EQ(icon(5), solvers::nlpql::kSinEjecucion);
  // A run that ended cannot be resumed either.
  restart();
  prepara(hs::conjunto()[10], 2);
  ASSERT_EQ(corre(NLPQL), 0);
  pon_icon(5, 9);
  NLPQL();
  EXPECT_EQ(icon(5), solvers::nlpql::kSinEjecucion);
}

TEST_F(Entradas, ArregloQueFaltaEsFatalYNoTocaElEstado) {
  prepara(hs::conjunto()[10], 2);
  ASSERT_EQ(core::BORRA("NRIT"), 0);
  ITEROPT() = 0;
  pon_icon(5, -5);
  NLPQL();
  EXPECT_TRUE(fatal_report("REDIQL"));
  EXPECT_EQ(icon(5), -5);
}

}  // namespace
