// The design-variable information service INF_VARS.
#include <gtest/gtest.h>

#include <string>

#include "core/pool.hpp"
#include "design/links.hpp"
#include "design/variable_info.hpp"
#include "design_fixture.hpp"
#include "model/info_services.hpp"

namespace {

using design_test::DesignTest;

// Variables 1 and 2 move a design property and a coordinate, 3 is fixed
// and 4 is inactive.
class VariableInfo : public DesignTest {
 protected:
  void SetUp() override {
    DesignTest::SetUp();
    // The first line is a range: variables 1 to 2 share the label V and the values 1.0, 2.0 and
    // 3.0. Variable 3 is fixed because its three values are equal.
    variables({"*VARIABLES DE DISEÑO", "1 A 2 V 1.0 2.0 3.0", "3 F 5.0 5.0 5.0", "4 M 1.0 2.0 3.0 INACTIVA",
               ">PROPIEDADES DE DISEÑO", "1 1 TUBV AREA 0.0 1", "1.0 1 1 1.0", ">COORDENADAS DE DISEÑO", "1 0.0 1",
               "1.0 1 2 1.0", "*FIN"});
    ASSERT_EQ(core::STATUS, 0);
    core::PONPREF("Vort", "ane ");
    design::MDIOA();
    ASSERT_EQ(core::STATUS, 0);
    int pos = 0;
    ASSERT_EQ(core::BUSCA("VOPT", pos), 0);
    // DA(pos) counts from zero, so entry 1 is the second optimisation variable. The 0.75 differs
    // from the initial design value 2.0, which shows that VARO answers from VOPT.
    core::DA(pos)[1] = 0.75;  // the optimisation variable of design variable 2
  }
  // The -99 stays in place when an order writes no integer; the release test relies on this.
  int entero(int id, std::string_view order) {
    int i = -99;
    double d = 0.0;
    std::string c;
    EXPECT_EQ(design::INF_VARS(id, order, i, d, c), 0) << order;
    return i;
  }
  // Starting from -99.0 keeps a true answer of 0.0, as VARO gives for variable 3, apart from no
  // answer at all.
  double real(int id, std::string_view order) {
    int i = 0;
    double d = -99.0;
    std::string c;
    EXPECT_EQ(design::INF_VARS(id, order, i, d, c), 0) << order;
    return d;
  }
  std::string texto(int id, std::string_view order) {
    int i = 0;
    double d = 0.0;
    std::string c;
    EXPECT_EQ(design::INF_VARS(id, order, i, d, c), 0) << order;
    return c;
  }
  static int registro() { return model::palabra_registro(model::RegMem::VarsDiseno); }
};

TEST_F(VariableInfo, AnswersEveryOrderOfItsTable) {
  EXPECT_EQ(entero(0, "NVD "), 4);
  EXPECT_EQ(texto(1, "TIPV"), "VPRO");
  EXPECT_EQ(texto(2, "TIPV"), "VGEO");
  EXPECT_EQ(entero(2, "IVL "), 1);
  // The state is -1 for a variable fixed by equal limits and 0 for one declared INACTIVA.
  EXPECT_EQ(entero(3, "ESTV"), -1);
  EXPECT_EQ(entero(4, "ESTV"), 0);
  EXPECT_EQ(entero(2, "IVA "), 2);
  EXPECT_EQ(entero(2, "IVO "), 2);
  EXPECT_EQ(entero(2, "IVD "), 2);
  // Variable 3 has no optimisation variable, yet these orders answer 0 and still return success.
  for (std::string_view o : {"IVA ", "IVO ", "IVD "}) EXPECT_EQ(entero(3, o), 0) << o;
  EXPECT_EQ(entero(0, "NVPA"), 1);
  EXPECT_EQ(real(3, "VDIS"), 5.0);
  EXPECT_EQ(real(1, "DMIN"), 1.0);
  EXPECT_EQ(real(1, "DMAX"), 3.0);
  EXPECT_EQ(real(2, "VARO"), 0.75);
  EXPECT_EQ(real(3, "VARO"), 0.0);
  EXPECT_EQ(entero(1, "VDPD"), 1);
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(VariableInfo, RefusesAnUnlinkedKindAVariableOutsideAndAnUnknownOrder) {
  int i = 0;
  double d = 0.0;
  std::string c;
  EXPECT_EQ(design::INF_VARS(3, "TIPV", i, d, c), 1);
  EXPECT_TRUE(in_order(errors(), {"** ERROR **", "Variable *           3 * no valida", "Orden solicitada TIPV",
                                  "Detectado en: INF_VARS"}));
  // STATUS is cleared by hand so that the next refusal does not start from the error of the last
  // one.
  core::STATUS = 0;
  EXPECT_EQ(design::INF_VARS(5, "VDIS", i, d, c), 1);
  core::STATUS = 0;
  EXPECT_EQ(design::INF_VARS(1, "XXXX", i, d, c), 1);
  // An unknown order is recorded among the warnings, while the refused variable above goes to the
  // errors.
  EXPECT_TRUE(in_order(warnings(), {"Orden *XXXX* no valida", "En INF_V"}));
}

TEST_F(VariableInfo, AfterTheCompactionTheIndexIsBuiltOnceAgainWithANotice) {
  // This read comes before the compaction so that the service already has an index when the arrays
  // move.
  EXPECT_EQ(real(1, "VDIS"), 2.0);
  ASSERT_EQ(core::COMPAD(), 0);  // the shrunk design arrays move down
  int pos = 0;
  ASSERT_EQ(core::BUSCA("VDIS", pos), 0);
  // The new value goes in through a fresh BUSCA, so a read at the old position would miss it.
  core::DA(pos)[0] = 2.5;
  EXPECT_EQ(real(1, "VDIS"), 2.5);
  // The second read finds the index up to date, which keeps the notice count at 1.
  EXPECT_EQ(real(1, "VDIS"), 2.5);
  const std::vector<std::string> e = errors();
  EXPECT_EQ(std::count(e.begin(), e.end(), "* ATENCION * Movimiento de memoria en inf_vars"), 1);
}

TEST_F(VariableInfo, TwoReleasesInARowRegisterThenRelease) {
  ASSERT_EQ(registro(), 0);
  // The same order does both jobs: with the word at 0 it registers, and with the word set it
  // releases. Neither call writes an integer.
  EXPECT_EQ(entero(0, "C_IM"), -99);
  EXPECT_NE(registro(), 0);
  EXPECT_EQ(entero(0, "C_IM"), -99);
  EXPECT_EQ(registro(), 0);
  EXPECT_EQ(entero(0, "A_IM"), -99);
  EXPECT_NE(registro(), 0);
}

}  // namespace
