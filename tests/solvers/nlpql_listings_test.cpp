// The NLPQL listing: the report words, and a whole run of a small problem
// with every word against its golden results and evolution files (byte for
// byte: the code-page bytes E4, ED and A2 among Latin-1 texts), the page
// headers' dates apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fatal.hpp"
#include "hs_problems.hpp"
#include "solver_fixture.hpp"
#include "solvers/nlpql/listings.hpp"
#include "solvers/nlpql/solve.hpp"

namespace {

using solvers::nlpql::InformeNLPQL;
using solvers::nlpql::PARINL;

std::string palabras(std::string s) {
  s.resize(60, ' ');
  return s;
}

TEST(PARINL, PalabrasYSupresiones) {
  struct Caso {
    std::string palabras;
    int iter;
    int any, vars, infa, resf, ievo;
  };
  const std::vector<Caso> casos = {
      {"", 0, 0, 0, 0, 0, 0},
      {"VARSINFA", 3, 1, 1, 1, 0, 0},
      {"RESFIEVO", 0, 1, 0, 0, 1, 1},
      {"ITNIVARSINFA", 0, 0, 0, 0, 0, 0},      // ITNI silences everything
      {"VARSITFIRESF", 0, 1, 1, 0, 1, 0},      // ITFI lets iteration 0 through
      {"VARSITFIRESF", 1, 0, 0, 0, 0, 0},      // and nothing after it
      {"ITINIEVO", 2, 0, 0, 0, 0, 0},
      {"ITIFIEVO", 0, 1, 0, 0, 0, 1},
      {"vars", 0, 0, 0, 0, 0, 0},              // words are compared exactly
  };
  for (const Caso& c : casos) {
    const InformeNLPQL f = PARINL(palabras(c.palabras), c.iter);
    EXPECT_EQ(f.ANY, c.any) << c.palabras << " " << c.iter;
    EXPECT_EQ(f.VARS, c.vars) << c.palabras;
    EXPECT_EQ(f.INFA, c.infa) << c.palabras;
    EXPECT_EQ(f.RESF, c.resf) << c.palabras;
    EXPECT_EQ(f.IEVO, c.ievo) << c.palabras;
  }
}

class Listado : public solvers_test::SolverTest {
 protected:
  void SetUp() override {
    SolverTest::SetUp();
    core::FICHSES.IFSAL = kSal;  // the first page of the results file
    int lineas = 0;
    core::CABPAG(kSal, lineas, 1);
  }
  // HS14 (an equality and an inequality) with the report words given.
  solvers::Solucion corre(const std::string& p) {
    const hs::ProblemaHS& hs14 = hs::conjunto()[10];
    EXPECT_EQ(hs14.nombre, "HS14");
    solvers::Opciones o;
    o.listado = {palabras(p), kSal, kEvd, kErr};
    return solvers::nlpql::resuelve_nlpql(hs14.problema(), hs14.x0, o);
  }
};

TEST_F(Listado, TodasLasPalabrasContraSuListadoDorado) {
  const solvers::Solucion s = corre("VARSFOBJRESTMULTDFOBDRESPARPINFARESFIEVO");
  ASSERT_EQ(s.codigo, 0);
  // The letters of the final report are Latin-1 ("cuadráticos", not the
  // code-page-850 byte A0 that showed as a blank).
  const std::string texto = texto_sin_cabeceras(kSal);
  EXPECT_NE(texto.find(" Numero de subproblemas cuadr\xE1ticos    ."), std::string::npos);
  EXPECT_EQ(texto.find('\xA0'), std::string::npos);
  compara_con_dorado(texto, "nlpql_hs14.rst");
  compara_con_dorado(texto_sin_cabeceras(kEvd), "nlpql_hs14.evd");
}

TEST_F(Listado, ItniSilenciaTodo) {
  const solvers::Solucion s = corre("VARSFOBJRESTMULTDFOBDRESPARPINFARESFIEVOITNI");
  ASSERT_EQ(s.codigo, 0);
  EXPECT_TRUE(records(kSal).empty());
  EXPECT_TRUE(records(kEvd).empty());
}

}  // namespace
