// Carrying the results to the optimisers: the scale factors, the scaled
// values and derivatives, and the derivatives through the transformation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "design/design_fixture.hpp"
#include "optimisation/scaling.hpp"

namespace {

using design_test::DesignTest;

class Scaling : public DesignTest {
 protected:
  void SetUp() override {
    DesignTest::SetUp();
    core::PONPREF("####", "####");
  }
  static void put(std::string_view name, const std::vector<double>& v, int nc = 1) {
    int pos = 0;
    const int nf = static_cast<int>(v.size()) / nc;
    ASSERT_EQ(core::CREA_C(name, "D", std::max(1, nf), nc, 1, pos), 0);
    if (!v.empty()) core::ESCMDD(name, std::span<const double>(v.data(), v.size()));
  }
  static void put(std::string_view name, const std::vector<int>& v, int nc = 1) {
    int pos = 0;
    const int nf = static_cast<int>(v.size()) / nc;
    ASSERT_EQ(core::CREA_C(name, "E", std::max(1, nf), nc, 1, pos), 0);
    if (!v.empty()) core::ESCMDE(name, std::span<const std::int32_t>(v.data(), v.size()));
  }
  static void put(std::string_view name, std::string_view text) {
    int pos = 0;
    ASSERT_EQ(core::CREA_C(name, "A", 1, 1, 1, pos), 0);
    core::put_field(core::CHA(pos), 4, text);
  }
  static void put1(std::string_view name, double v) { put(name, std::vector<double>{v}); }

  // A problem of nvd design variables, nvo optimisation variables (INDV)
  // and the constraints rest, all retained.
  void problem(int nvd, std::vector<int> indv, std::vector<double> rest) {
    const int nvo = static_cast<int>(indv.size()), n = static_cast<int>(rest.size());
    put("ICPD", std::vector<int>{n, 0, nvd, 0, 0, 0});
    put("ICON", std::vector<int>{n, 0, nvo, 0, 0, 0});
    put("INDV", indv);
    std::vector<int> indr;
    for (int i = 1; i <= n; ++i) indr.push_back(i);
    put("INDR", indr);
    put("REST", rest);
    put("IRES", std::vector<int>(static_cast<std::size_t>(n), 1));
    put("SCRE", std::vector<double>(static_cast<std::size_t>(n), 0.0));
    put("G", std::vector<double>(static_cast<std::size_t>(n), 0.0));
    put("DFOB", std::vector<double>(static_cast<std::size_t>(nvd), 0.0));
    put("IDFO", std::vector<int>(static_cast<std::size_t>(nvd), 0));
    put("DF", std::vector<double>(static_cast<std::size_t>(nvo), 0.0));
    for (std::string_view name : {"FOBJ", "SCFO", "F", "FE_FO"}) put1(name, 0.0);
    put("IFOB", std::vector<int>{1});
    put("ESFO", "SI");
    put("ESRE", "SI");
  }
};

TEST_F(Scaling, TheObjectiveScale) {
  struct Case {
    std::string esfo;
    double fe_fo, fobj, scfo;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const Case& c : {Case{"SI", 2.5, 7.0, 0.4}, Case{"SI", 0.0, -3.0e-6, 1.0e-4}, Case{"SI", 0.0, -250.0, 250.0},
                        Case{"SI", 0.0, nan, 1.0e-4}, Case{"NO", 2.5, 7.0, 1.0}}) {
    problem(1, {1}, {});
    core::ESCMDA("ESFO", core::padded(c.esfo, 4), 4);
    core::ESCMDD_1("FE_FO", c.fe_fo);
    core::ESCMDD_1("FOBJ", c.fobj);
    optimisation::MESFDA(1, 1);
    ASSERT_EQ(core::STATUS, 0);
    EXPECT_DOUBLE_EQ(D("SCFO", 1), c.scfo) << c.esfo << " " << c.fe_fo << " " << c.fobj;
    if (!std::isnan(c.fobj)) {
      EXPECT_DOUBLE_EQ(D("F", 1), c.fobj / c.scfo);
    }
    EXPECT_EQ(I("IFOB", 1), 0);
  }
  // FE_FO 2.5: F = 2.5 FOBJ.
  problem(1, {1}, {});
  core::ESCMDD_1("FE_FO", 2.5);
  core::ESCMDD_1("FOBJ", 4.0);
  optimisation::MESFDA(1, 1);
  EXPECT_DOUBLE_EQ(D("F", 1), 10.0);
}

TEST_F(Scaling, TheConstraintScalesAndTheScaledValues) {
  problem(1, {1}, {999.0, 5.0e-5, -0.25, 0.5});
  optimisation::MESFDA(1, 0);
  // Every constraint, retained or not; a value without value (999.0) keeps its size.
  EXPECT_EQ(doubles("SCRE"), (std::vector<double>{999.0, 1.0e-4, 0.25, 0.5}));
  // A retained constraint whose value is not newer keeps its scaled value.
  int pos = 0;
  ASSERT_EQ(core::BUSCA("IRES", pos), 0);
  core::IA(pos)[3] = 0;
  core::ESCMDD("G", std::vector<double>{0, 0, 0, 42.0});
  optimisation::MESFDA(0, 1);
  EXPECT_EQ(doubles("G"), (std::vector<double>{1.0, 0.5, -1.0, 42.0}));
  EXPECT_EQ(ints("IRES"), (std::vector<int>{0, 0, 0, 0}));
  // Scaling again without a new evaluation changes nothing.
  core::ESCMDD("REST", std::vector<double>{1, 2, 3, 4});
  optimisation::MESFDA(0, 1);
  EXPECT_EQ(doubles("G"), (std::vector<double>{1.0, 0.5, -1.0, 42.0}));
  // Without automatic scaling every factor is 1.
  core::ESCMDA("ESRE", "NO  ", 4);
  optimisation::MESFDA(1, 0);
  EXPECT_EQ(doubles("SCRE"), (std::vector<double>{1, 1, 1, 1}));
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(Scaling, EachDerivativeIsCarriedAndScaledOnce) {
  // Design variable 1 is fixed: optimisation variables 1 and 2 are design
  // variables 2 and 3 (INDV 2, 3), with coefficients 2 and 4.
  problem(3, {2, 3}, {});
  put("MTRS", std::vector<double>{0, 2, 0, 0, 0, 4}, 2);
  core::ESCMDD("DFOB", std::vector<double>{100.0, 10.0, 30.0});
  core::ESCMDE("IDFO", std::vector<std::int32_t>{0, -1, -1});
  optimisation::MTRSDA();
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(doubles("DF"), (std::vector<double>{20.0, 120.0}));
  EXPECT_EQ(ints("IDFO"), (std::vector<int>{0, -1, -1}));
  core::ESCMDD_1("SCFO", 4.0);
  core::ESCMDE("IFOB", std::vector<std::int32_t>{0});
  optimisation::MESFDA(0, 1);
  EXPECT_EQ(doubles("DF"), (std::vector<double>{5.0, 30.0}));
  EXPECT_EQ(ints("IDFO"), (std::vector<int>{0, 0, 0}));
  optimisation::MESFDA(0, 1);
  EXPECT_EQ(doubles("DF"), (std::vector<double>{5.0, 30.0}));

  // A derivative not computed leaves DF as it is, requested.
  core::ESCMDE("IDFO", std::vector<std::int32_t>{0, 1, -1});
  optimisation::MTRSDA();
  EXPECT_EQ(doubles("DF"), (std::vector<double>{5.0, 120.0}));
  EXPECT_EQ(ints("IDFO"), (std::vector<int>{0, 1, -1}));
}

TEST_F(Scaling, ConstraintDerivativesThroughTheTransformation) {
  problem(3, {2, 3}, {0.5, 0.25});
  put("MTRS", std::vector<double>{0, 2, 0, 0, 0, 4}, 2);
  // DRES: 2 retained constraints x 3 design variables; IDRES the same shape.
  put("DRES", std::vector<double>{9, 9, 1, 3, 2, 5}, 3);
  put("IDRES", std::vector<int>{0, 0, -1, -1, -1, 0}, 3);
  put("DG", std::vector<double>{-7, -7, -7, -7}, 2);
  optimisation::MTRSDA();
  ASSERT_EQ(core::STATUS, 0);
  // DG(r, j) = MTRS(INDV(j), j) DRES(r, INDV(j)) where IDRES(r, INDV(j)) is -1.
  EXPECT_EQ(doubles("DG"), (std::vector<double>{2.0, 6.0, 8.0, -7.0}));
}

}  // namespace
