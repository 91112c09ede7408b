// The VF13 entries on the pool: the driver's arrays, a driver loop on "INF",
// the bounds as constraints, the dual mode and the report of a call.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/fatal.hpp"
#include "core/pool.hpp"
#include "hs_check.hpp"
#include "solver_fixture.hpp"
#include "solvers/vf13/core.hpp"
#include "solvers/vf13/entries.hpp"

namespace {

using namespace solvers::vf13;

int& ITEROPT() { return core::ESTADO_OPTIM.Iteracion; }

class EntradasVF13 : public solvers_test::SolverTest {
 protected:
  void crea(std::string_view n, std::string_view t, int nf, int nc = 1) {
    int pos = 0;
    ASSERT_EQ(core::CREA(n, t, nf, nc, 1, pos), 0) << n;
  }
  std::vector<double> lee(std::string_view n, int k) {
    std::vector<double> v(k);
    int pos = 0;
    if (core::BUSCA(n, pos) == 0) std::copy(core::DA(pos), core::DA(pos) + k, v.begin());
    return v;
  }
  int inf() {
    int v = 0;
    core::LECMDE_1("INF", v);
    return v;
  }
  // The driver's arrays of the design problem (or of its approximation).
  void prepara(const hs::ProblemaHS& p, bool aproximado = false, int maxi = 300, int imro = 0) {
    p_ = p;
    aproximado_ = aproximado;
    const int N = p.n, MC = p.m, MMAX = std::max(MC, 1);
    crea("ICON", "E", 6);
    core::ESCMDE("ICON", std::vector<std::int32_t>{MC, 0, N, 0, 0, 0});
    crea("INF", "E", 1), crea("MAXI", "E", 1), crea("ACC", "D", 1), crea("IMRO", "E", 1);
    core::ESCMDE_1("MAXI", maxi), core::ESCMDD_1("ACC", 1e-7), core::ESCMDE_1("IMRO", imro);
    crea("VOPT", "D", N);
    core::ESCMDD("VOPT", p.x0);
    if (!aproximado) {
      crea("F", "D", 1), crea("DF", "D", N + 1), crea("G", "D", MMAX), crea("DG", "D", MMAX, N + 1);
      crea("XLV", "D", N), crea("XUV", "D", N);
      core::ESCMDD("XLV", p.xl), core::ESCMDD("XUV", p.xu);
    } else {
      crea("FA", "D", 1), crea("DFA", "D", N), crea("GA", "D", MMAX), crea("DGA", "D", N, MMAX);
      for (const char* n : {"XUMI", "XAMI"}) crea(n, "D", N), core::ESCMDD(n, p.xl);
      for (const char* n : {"XUMA", "XAMA"}) crea(n, "D", N), core::ESCMDD(n, p.xu);
    }
  }
  void evalua() {
    const std::vector<double> x = lee("VOPT", p_.n);
    double f = 0.0;
    int pf = 0, pdf = 0, pg = 0, pdg = 0;
    core::BUSCA(aproximado_ ? "FA" : "F", pf), core::BUSCA(aproximado_ ? "DFA" : "DF", pdf);
    core::BUSCA(aproximado_ ? "GA" : "G", pg), core::BUSCA(aproximado_ ? "DGA" : "DG", pdg);
    p_.valores(x.data(), f, core::DA(pg));
    *core::DA(pf) = f;
    const solvers::Jacobiano jac = aproximado_ ? solvers::Jacobiano{core::DA(pdg), p_.n, 1}
                                               : solvers::Jacobiano{core::DA(pdg), 1, std::max(p_.m, 1)};
    p_.gradientes(x.data(), core::DA(pdf), jac);
  }
  // The driver's loop: −5, then evaluate and call while "INF" is 0.
  int corre(void (*entrada)()) {
    ITEROPT() = 0;
    core::ESCMDE_1("INF", -5);
    for (int k = 0; k < 2000; ++k) {
      evalua();
      entrada();
      if (inf() != 0) return inf();
    }
    return 99;
  }

  hs::ProblemaHS p_;
  bool aproximado_ = false;
};

TEST_F(EntradasVF13, DesigualdadesDelConjuntoHS) {
  for (const hs::ProblemaHS& p : hs::conjunto()) {
    if (!p.sin_igualdades()) continue;
    restart();
    prepara(p);
    const int codigo = corre(VF13);
    hs::comprueba(p, p.alcanza_vf13, {codigo == 1, codigo == 5, lee("FVF", 1)[0], lee("G", p.m), lee("VOPT", p.n)},
                  1e-7, p.nombre + ": INF " + std::to_string(codigo));
  }
}

TEST_F(EntradasVF13, SubproblemaAproximado) {
  const hs::ProblemaHS& p = hs::conjunto()[19];  // HS100
  prepara(p, true);
  ASSERT_EQ(ASDIVF("CREAR"), 0);
  EXPECT_EQ(corre(DIREVF), 1);
  EXPECT_NEAR(lee("FVF", 1)[0], p.fopt, 1e-5 * (1 + std::abs(p.fopt)));
  ASSERT_EQ(ASDIVF("BORRAR"), 0);
  int hay = 1;
  core::EXISTE("IW", hay);
  EXPECT_EQ(hay, 0);
  EXPECT_EQ(ASDIVF("BORRAR"), 0);  // nothing left to delete: nothing done
  EXPECT_TRUE(lineas(kErr).empty());
}

// The bounds as constraints: bounds 0 and 2 give x − 0 (derivative 1) and
// 1 − x/2 (derivative −0.5); a bound above 1 scales, one of 1 or less does
// not; the tighter of the approximation's two pairs; row N + 1 zero.
TEST_F(EntradasVF13, CotasComoRestricciones) {
  hs::ProblemaHS p = hs::conjunto()[0];  // HS1: no general constraint (MC = 0)
  p.x0 = {0.5, 3.0};
  p.xl = {0.0, -4.0};
  p.xu = {2.0, 1.0};
  prepara(p, true);
  core::ESCMDD("XAMI", std::vector<double>{-1.0, 1.5});  // tighter for x2: L = 1.5
  core::ESCMDD("XAMA", std::vector<double>{3.0, 8.0});
  ASSERT_EQ(ASDIVF("CREAR"), 0);
  evalua();
  PosicionesVF13 pos;
  ASSERT_EQ(REDIVF("APROXI", pos), 0);
  EXPECT_EQ(pos.M, 4);
  PREPVF(pos, "APROXI");
  const std::vector<double> gvf = lee("GVF", 4), dgvf = lee("DGVF", 12);
  EXPECT_EQ(gvf, (std::vector<double>{0.5, 1.0 - 0.5 / 2.0, 3.0 / 1.5 - 1.0, 1.0 - 3.0}));
  // Columns of 3 rows (N + 1): only the bound's own variable, then row 3 = 0.
  EXPECT_EQ(dgvf, (std::vector<double>{1.0, 0.0, 0.0, -0.5, 0.0, 0.0, 0.0, 1.0 / 1.5, 0.0, 0.0, -1.0, 0.0}));
}

// The dual: the core maximises "LG" by minimising its negative, and the
// changed signs stay; INDUVF starts from multipliers 1 and unit columns.
TEST_F(EntradasVF13, ModoDual) {
  const int mc = 2;
  crea("ICON", "E", 6);
  core::ESCMDE("ICON", std::vector<std::int32_t>{mc, 0, 3, 0, 0, 0});
  crea("INF", "E", 1), crea("MAXI", "E", 1), crea("ACC", "D", 1), crea("IMRO", "E", 1);
  core::ESCMDE_1("MAXI", 100), core::ESCMDD_1("ACC", 1e-8), core::ESCMDE_1("IMRO", 0);
  crea("LG", "D", 1), crea("DLG", "D", mc), crea("MUL", "D", mc);
  ASSERT_EQ(ASDUVF("CREAR"), 0);
  INDUVF();
  EXPECT_EQ(lee("MUL", 2), (std::vector<double>{1.0, 1.0}));
  EXPECT_EQ(lee("DDUC", 6), (std::vector<double>{1, 0, 0, 0, 1, 0}));
  // A concave dual: LG(μ) = 3μ1 + μ2 − μ1² − μ2², maximum at (1.5, 0.5).
  const auto dual = [this] {
    const std::vector<double> mu = lee("MUL", 2);
    core::ESCMDD_1("LG", 3 * mu[0] + mu[1] - mu[0] * mu[0] - mu[1] * mu[1]);
    core::ESCMDD("DLG", std::vector<double>{3 - 2 * mu[0], 1 - 2 * mu[1]});
  };
  ITEROPT() = 7;  // the dual does not reset it
  core::ESCMDE_1("INF", -5);
  dual();
  const double antes = lee("LG", 1)[0];
  DUALVF();
  EXPECT_EQ(lee("LG", 1)[0], -antes);
  EXPECT_EQ(ITEROPT(), 8);
  for (int k = 0; k < 200 && inf() == 0; ++k) {
    dual();
    DUALVF();
  }
  EXPECT_EQ(inf(), 1);
  const std::vector<double> mu = lee("MUL", 2);
  EXPECT_NEAR(mu[0], 1.5, 1e-6);
  EXPECT_NEAR(mu[1], 0.5, 1e-6);
}

// A run that ended with code 2 is not resumed by a call that makes the
// arrays again (ITEROPT 0): that call starts a new run.
TEST_F(EntradasVF13, TrasElCodigo2UnaLlamadaNuevaEmpiezaOtraEjecucion) {
  prepara(hs::conjunto()[11], false, 3);  // HS21, three evaluations
  EXPECT_EQ(corre(VF13), 2);
  const std::vector<double> x2 = lee("VOPT", 2);
  core::ESCMDE_1("MAXI", 300);
  ITEROPT() = 0;  // the driver's continuation: "INF" keeps 2
  evalua();
  VF13();
  EXPECT_EQ(inf(), 0);
  EXPECT_EQ(RETENIDO_VF13.nfun, 2);  // a fresh run asked for its first trial point
  for (int k = 0; k < 300 && inf() == 0; ++k) {
    evalua();
    VF13();
  }
  EXPECT_EQ(inf(), 1);
  EXPECT_NE(lee("VOPT", 2), x2);
}

TEST_F(EntradasVF13, ArregloQueFaltaEsFatal) {
  prepara(hs::conjunto()[11]);
  ASSERT_EQ(core::BORRA("XUV"), 0);
  core::ESCMDE_1("INF", -5);
  VF13();
  EXPECT_TRUE(fatal_report("REDIVF"));
  EXPECT_EQ(inf(), -5);
}

TEST(NIVEVF, InterruptoresPorNivel) {
  EXPECT_EQ(NIVEVF(0), (std::array<int, 7>{}));
  EXPECT_EQ(NIVEVF(1), (std::array<int, 7>{1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(NIVEVF(2), (std::array<int, 7>{1, 1, 0, 1, 0, 0, 0}));
  EXPECT_EQ(NIVEVF(3), (std::array<int, 7>{1, 1, 1, 1, 0, 1, 1}));
  EXPECT_EQ(NIVEVF(9), (std::array<int, 7>{1, 1, 1, 1, 1, 1, 1}));
}

// The report of the first call of HS21 (one general constraint and two
// variables) at levels 1, 2 and 3, and of HS1 (none) at level 3, against
// their golden files; page headers apart.
TEST_F(EntradasVF13, InformeDeUnaLlamadaPorNivel) {
  struct Caso {
    int problema, nivel;
    const char* hoja;
  };
  for (const Caso c : {Caso{11, 1, "escivf_1.rst"}, Caso{11, 2, "escivf_2.rst"}, Caso{11, 3, "escivf_3.rst"},
                       Caso{0, 3, "escivf_sin_restricciones.rst"}}) {
    restart();
    core::FICHSES.IFSAL = kSal;
    int lineas_pagina = 0;
    core::CABPAG(kSal, lineas_pagina, 1);
    prepara(hs::conjunto()[c.problema], false, 300, c.nivel);
    ITEROPT() = 0;
    core::ESCMDE_1("INF", -5);
    evalua();
    VF13();
    compara_con_dorado(texto_sin_cabeceras(kSal), c.hoja);
  }
}

}  // namespace
