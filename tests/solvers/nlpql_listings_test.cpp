// The NLPQL listing: the report words, and a whole run of a small problem
// with every word against its golden results and evolution files (byte for
// byte: the code-page bytes E4, ED, A0 and A2 among Latin-1 texts), the
// page headers' dates apart.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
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
  // The file of a unit with each page header's two lines replaced.
  std::string texto(int unit) {
    std::string out;
    bool fecha = false;
    for (const std::string& r : records(unit)) {
      if (fecha) {
        out += "#FECHA\n";
        fecha = false;
      } else if (r.find("P\xE1gina") != std::string::npos && r.size() > 70) {
        out += "#PAGINA\n";
        fecha = true;
      } else {
        out += r + "\n";
      }
    }
    return out;
  }
  static std::string dorado(const std::string& hoja) {
    return std::string(VORTANE_SOURCE_DIR) + "/tests/solvers/golden/" + hoja;
  }
  static std::string lee(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(Listado, TodasLasPalabrasContraSuListadoDorado) {
  const solvers::Solucion s = corre("VARSFOBJRESTMULTDFOBDRESPARPINFARESFIEVO");
  ASSERT_EQ(s.codigo, 0);
  const std::string rst = texto(kSal), evd = texto(kEvd);
  if (std::getenv("VORTANE_DORADOS")) {  // rewrites the golden files
    std::ofstream(dorado("nlpql_hs14.rst"), std::ios::binary) << rst;
    std::ofstream(dorado("nlpql_hs14.evd"), std::ios::binary) << evd;
  }
  EXPECT_EQ(rst, lee(dorado("nlpql_hs14.rst")));
  EXPECT_EQ(evd, lee(dorado("nlpql_hs14.evd")));
}

TEST_F(Listado, ItniSilenciaTodo) {
  const solvers::Solucion s = corre("VARSFOBJRESTMULTDFOBDRESPARPINFARESFIEVOITNI");
  ASSERT_EQ(s.codigo, 0);
  EXPECT_TRUE(records(kSal).empty());
  EXPECT_TRUE(records(kEvd).empty());
}

}  // namespace
