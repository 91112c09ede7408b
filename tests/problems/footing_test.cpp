// The stepped footing "CIM2": its data block read and echoed, its cost and
// its constraints evaluated and listed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/encoding.hpp"
#include "problems_fixture.hpp"

namespace {

using namespace core::literals;
using problems::CARGAS_CIM;
using problems::Efda_CIM2;
using problems::PARAMETROS_CIM2;
using problems_test::Cim2;
using problems_test::kSinTocar;
using problems_test::ProblemTest;

// A design: overhangs of the lower step, its height, half-sides of the
// upper step, its height, the rotation.
const std::vector<double> kDiseno{0.4, 0.4, 0.6, 1.0, 1.0, 0.8, 0.01};

// Fixture of the "CIM2" tests. A test loads the data block with lee_cim2, may then overwrite
// PARAMETROS_CIM2 or the load states, and calls evalua last. That order matters: a new load puts
// the data values back over anything changed by hand.
class Footing : public ProblemTest {
 protected:
  // Reads the data; the lines replaced first (each pair: old, new).
  void lee_cim2(Cim2 c = {}, const std::vector<std::pair<std::string, std::string>>& changes = {}) {
    std::vector<std::string> lines = c.lines();
    for (const auto& [from, to] : changes) {
      // A line is found by its whole text, so a changed default in Cim2 must be changed here too.
      // When it is not found, the assertion leaves only this helper: nothing is loaded and the
      // calling test runs on.
      auto at = std::find(lines.begin(), lines.end(), from);
      ASSERT_NE(at, lines.end()) << from;
      *at = to;
    }
    lee("CIM2", lines);
  }
  // The records of the results file in UTF-8, trailing blanks dropped.
  std::vector<std::string> echo() {
    std::vector<std::string> out;
    for (const std::string& r : records(reader_test::kRes)) out.push_back(platform::latin1_to_utf8(r));
    return out;
  }
  // Loads of the given states, replacing those read.
  static void cargas(const std::vector<std::array<double, 6>>& states) {
    // Only the first NHIP rows of the table count, so an empty list means no load states at all.
    // The list must fit the table, whose limit when the data are read is 15 states.
    CARGAS_CIM.NHIP = static_cast<int>(states.size());
    for (std::size_t k = 0; k < states.size(); ++k) CARGAS_CIM.CARGAS[k] = states[k];
  }
  static problems_test::Evaluacion evalua(const std::vector<double>& v, int impresion = 0) {
    // The number of constraints is asked for at each call, because it depends on the data now in
    // force: 23 for the shape plus 4 per load state, or 27 in all when the states are grouped.
    return ProblemTest::evalua(Efda_CIM2, v, problems::restricciones_cim2(), impresion);
  }
};

// ---- the data --------------------------------------------------------------------

TEST_F(Footing, EchoesItsDataLabelledIn39ColumnsWithTheLoadTable) {
  lee_cim2();
  ASSERT_EQ(core::STATUS, 0);
  const std::vector<std::string> r = echo();
  ASSERT_GE(r.size(), 3u);
  // The heading is looked for only in the first three records, since a page mark further down
  // would not show that the echo opened a page.
  EXPECT_TRUE(has_part({r.begin(), r.begin() + 3}, "Página")) << "the echo begins a page";
  EXPECT_TRUE(in_order(r, {"  Datos Cimentación Escalonada (CIM2)",
                           "  ***********************************",
                           "  Número de patas de la torre                     4",
                           "  Separación de patas en el plano xz          1.200 m.",
                           "  Coordenada z, punto anclaje                 0.000 m.",
                           "",
                           "  Altura sobre el terreno                     0.300 m.",
                           "  Tipo de anclaje de la torre              MINIMO",
                           "  Angulo del anclaje en el plano yz           0.100 rad.",
                           "  Peso Específico del hormigón             2400.000 kp/m3.",
                           "  Presión admisible del terreno (1 O 1.5) 20000.000 kp/m2.",
                           "  Coeficiente de compresibilidad terreno",
                           "     a 2 metros de profundidad            0.80000E+07 kp/m3.",
                           "  Coeficiente de compresibilidad terreno",
                           "     compactado                           0.40000E+07 kp/m3.",
                           "  Forma de variación coef. comp. terreno   CONST.",
                           "  Número de Estados de Carga                 2",
                           "  Fuerzas (kp) y Momentos (kp*m)",
                           "  (Acciones exteriores sobre la cimentación, a nivel cero)",
                           "  EC     Fx         Fy         Fz         Mx         My         Mz",
                           "  " + std::string(68, '-'),
                           "   1     3000.0        0.0   -20000.0        0.0     1500.0        0.0",
                           "   2        0.0     3000.0    10000.0     1500.0        0.0        0.0",
                           "  Reducción de estados de carga \"iguales\"      NO",
                           "  Factor de coste de la cimentación           1.000",
                           "  coste unitario del encofrado               12.000 uc/m2.",
                           "  Agrupamiento de restricciones                NO",
                           "  Anchura mínima escalón superior             0.800 m",
                           "  Relación mínima entre lados a2 y b2         0.500",
                           "  Altura mínima de la cimentación             0.500 m"}));
  // The echo shows what was printed; these two lines check that the loads also reached the common
  // table. Row 1, column 2 is Fz of the second state, 10000, an uplift.
  EXPECT_EQ(CARGAS_CIM.NHIP, 2);
  EXPECT_EQ(CARGAS_CIM.CARGAS[1][2], 10000.0);
}

// The reader goes by position: the words between the numbers are skipped whatever they say. The
// changed values, 1.7, 1.9 and 0.12, differ from the defaults, so a value left over from the usual
// data would be noticed.
TEST_F(Footing, LabelsAreFreeWordsAndTheCountMayStandAlone) {
  Cim2 c;
  c.cuenta = "2";
  lee_cim2(c, {{"NPATAS 4 LADOA0 1.20 LADOB0 1.20", "XXXX 4 A 1.7 B 1.9"}, {"RBASE 0.10", "Q 0.12"}});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(PARAMETROS_CIM2.NPATAS, 4);
  EXPECT_EQ(PARAMETROS_CIM2.LADOA0, 1.7);
  EXPECT_EQ(PARAMETROS_CIM2.LADOB0, 1.9);
  EXPECT_EQ(PARAMETROS_CIM2.RBASE, 0.12);
  EXPECT_EQ(CARGAS_CIM.NHIP, 2);
}

// The whole block is read before anything is written. With the soil section gone the load sets
// STATUS to 1, names the missing text, and leaves neither an echo in the results nor the array
// ICPD.
TEST_F(Footing, AMissingSectionStopsTheLoadBeforeAnyEcho) {
  Cim2 c;
  c.terreno_presente = false;
  lee_cim2(c);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(results().empty());
  EXPECT_TRUE(has_part(errors(), "Texto >TERRENO no encontrado en el archivo:"));
  EXPECT_FALSE(exists("ICPD"));
}

TEST_F(Footing, ALineShortOfAValueOrWithAWordForANumberIsRefused) {
  // The three ways a line can fail: its last number missing, a word where a number belongs, and a
  // whole label and number pair missing at the end.
  const std::pair<std::string, std::string> cases[] = {
      {"HS 0.30 HP 0.20", "HS 0.30 HP"}, {"GAMH 2400.0", "GAMH mucho"}, {"A2MAX 4.0 A2MIN 0.8", "A2MAX 4.0"}};
  for (const auto& c : cases) {
    // Each round starts from the default data with a single line replaced, so a refusal can only
    // come from that line.
    lee_cim2({}, {c});
    EXPECT_EQ(core::STATUS, 1) << c.second;
    EXPECT_TRUE(has_part(errors(), "** ERROR ** Línea incompleta o con un dato no válido en"_l1)) << c.second;
    EXPECT_TRUE(results().empty()) << c.second;
    EXPECT_FALSE(exists("ICPD")) << c.second;
  }
}

TEST_F(Footing, LoadStatesBeyondTheTableOrInBothPlanesAreRefused) {
  struct Case {
    std::vector<std::string> loads;
    std::string notice;
  };
  // Fx and My act in the xz plane, Fy and Mx in the yz plane. The second case mixes the planes by
  // forces in its second state, the third by moments alone, and the notice has to give the number
  // of the offending state.
  const Case cases[] = {
      {std::vector<std::string>(16, "3000.0 0.0 -20000.0 0.0 1500.0 0.0"),
       "Número de estados de carga (    16) fuera de los límites 0 a 15"},
      {{"3000.0 0.0 -20000.0 0.0 1500.0 0.0", "1000.0 500.0 -20000.0 0.0 0.0 0.0"},
       "Estado de carga  2: cargas en los planos xz e yz a la vez, no admitido en CIM2"},
      {{"0.0 0.0 -20000.0 800.0 1500.0 0.0"},
       "Estado de carga  1: cargas en los planos xz e yz a la vez, no admitido en CIM2"}};
  for (const Case& c : cases) {
    Cim2 d;
    d.cargas = c.loads;
    lee_cim2(d);
    EXPECT_EQ(core::STATUS, 1) << c.notice;
    // The notice is compared with the last warning written, after conversion, because the program
    // writes Latin-1 and the literals here are UTF-8.
    EXPECT_EQ(platform::latin1_to_utf8(warnings().back()), c.notice);
    EXPECT_EQ(CARGAS_CIM.NHIP, 0) << "the table is written only when the block is whole";
  }
}

// ---- the cost ----------------------------------------------------------------------

TEST_F(Footing, TheFormworkOfTheUpperStepGrowsWithTheOverhang) {
  lee_cim2();
  problems::ParametrosCim2& p = PARAMETROS_CIM2;
  // With the other unit costs at zero and formwork at 1 per square metre, the objective is the
  // formwork area S itself.
  p.CUH = p.CUE = p.CUA = p.CUC = 0.0;
  p.CUEN = 1.0;
  // Without this height the upper step has no formwork above the ground, and S is left with the
  // buried faces alone.
  p.HS = 0.0;
  // Overhang 0.01 m in x, none in y: S = 2 t2 b2 Ba; b2 = t2 = 1.
  struct Case {
    double overhang, Ba;
  };
  for (const Case c : {Case{0.01, 0.75}, Case{0.03, 1.0}}) {
    // The design holds half the overhang, since a1 - a2 is twice the first variable. With b2 = 2 x
    // 0.5 = 1 and t2 = 1, an overhang of 0.01 gives 2 x 0.75 = 1.5 and one of 0.03 gives 2 x 1 =
    // 2.
    const auto e = evalua({c.overhang / 2, 0.0, 0.6, 0.5, 0.5, 1.0, 0.01});
    EXPECT_NEAR(e.FOBJ, 2.0 * c.Ba, 1e-12) << c.overhang;
  }
}

TEST_F(Footing, TheObjectiveListingGivesTheDimensionsVolumesAndCosts) {
  lee_cim2();
  // The echo of the data is dropped first, so that the lines searched below come from the
  // evaluation alone.
  empty_results();
  const auto e = evalua(kDiseno, 4);
  // a1 = 2.8, b1 = 2.8, a2 = b2 = 2, t1 = 0.6, t2 = 0.8.
  const double Vh = 2.0 * 2.0 * (0.8 + 0.3 + 0.2 / 3) + 2.8 * 2.8 * 0.6;
  // Excavation is the full base over both steps, 7.84 x 1.4 = 10.976; the fill is what the upper
  // step leaves free, 3.84 x 0.8 = 3.072; the formwork is 2.4 above ground plus 6.4 below, 8.8.
  // The lower step adds no formwork.
  const double Ve = 2.8 * 2.8 * 1.4, Vc = (2.8 * 2.8 - 4.0) * 0.8, S = 2 * 4.0 * 0.3 + 2 * 0.8 * 2 * 2;
  // With the concrete at about 9.371 m3 the sum is 562.24 + 109.76 + 7.5 + 12.288 + 105.6 =
  // 797.388. The weighting factor of the default data is 1, so it does not show here.
  EXPECT_NEAR(e.FOBJ, 60 * Vh + 10 * Ve + 5 * 1.5 + 4 * Vc + 12 * S, 1e-9);
  const std::vector<std::string> r = results();
  EXPECT_TRUE(in_order(r, {"RESULTADOS CIMENTACION ESCALONADA (CIM2)", std::string(40, '='),
                           std::string("Longitud escalón inferior (a1)       2.800 m"_l1),
                           std::string("Giro cimentación          (alfa)     0.010 rad."_l1)}));
  // The listing holds a rounded number, hence a tolerance far wider than that of the computed
  // value above.
  EXPECT_NEAR(value_of("Coste Total Ponderado"), e.FOBJ, 1e-3);
  // Print code 4 lists the cost only.
  EXPECT_EQ(line_of("ANALISIS CIMENTACION CIM2"), "");
}

// ---- the constraints -------------------------------------------------------------

TEST_F(Footing, TheUpperStepsSlendernessCountsOnlyInAPlaneWithLoads) {
  lee_cim2();
  struct Case {
    std::vector<std::array<double, 6>> loads;
    double r1, r2;
  };
  // t2 = a2 = 1, b2 = 2.
  const Case cases[] = {{{{3000, 0, -20000, 0, 1500, 0}}, 4.0, 1.0},
                        {{{0, 3000, -20000, 1500, 0, 0}}, 1.0, 9.0},
                        {{}, 1.0, 1.0}};
  for (const Case& c : cases) {
    cargas(c.loads);
    const auto e = evalua({0.4, 0.4, 0.6, 0.5, 1.0, 1.0, 0.01});
    // The check t2/a2 <= 5 is held as 5 / (t2/a2) - 1: with a ratio of 1 that is 4, and in the
    // other plane 1/2 gives 9. A plane that no state loads gets the satisfied value 1, whatever
    // its slenderness.
    EXPECT_DOUBLE_EQ(e.rest(1), c.r1);
    EXPECT_DOUBLE_EQ(e.rest(2), c.r2);
  }
}

TEST_F(Footing, WithoutLoadStatesOnlyTheShapeIsChecked) {
  for (std::string agrupa : {"NO", "SI"}) {
    Cim2 c;
    c.cargas.clear();
    c.agrupa = agrupa;
    lee_cim2(c);
    ASSERT_EQ(core::STATUS, 0);
    const int n = problems::restricciones_cim2();
    // Grouping reserves its four places even with no states to fill them, so 23 + 4 = 27; without
    // grouping the count is 23 + 4 x 0, and the second loop below does not run.
    EXPECT_EQ(n, agrupa == "SI" ? 27 : 23);
    const auto e = evalua(kDiseno);
    // The first four constraints depend on a plane being loaded, so without states they all hold
    // the satisfied value.
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(e.rest(i), 1.0) << i;
    // Grouped constraints no state reaches have nothing to check.
    for (int i = 24; i <= n; ++i) EXPECT_EQ(e.rest(i), 1.0) << i;
  }
}

TEST_F(Footing, GroupedLoadStateConstraintsHoldTheSmallestValue) {
  // Without weights the vertical force is -Fz; Ct = 1e6, tan(alfa) = 0.01,
  // b1 = 2 and an allowable pressure of 30000 at h = 1.4: a maximum ground
  // pressure constraint v needs Fv = b1 (sigma / 1.41 Ct tan(alfa))^2 Ct tan(alfa),
  // sigma = (1 - v) 4/3 30000.
  const auto fv = [](double v) {
    // Inverts the pressure check, so that a chosen constraint value gives the load that produces
    // it. For v = 0.3, sigma = 0.7 x 40000 = 28000 and Fv is about 78869; for v = -0.1, sigma =
    // 44000 and Fv is about 194759.
    const double sigma = (1.0 - v) * 4.0 / 3.0 * 30000.0, ct = 1.0e6 * 0.01;
    return 2.0 * (sigma / (1.41 * ct)) * (sigma / (1.41 * ct)) * ct;
  };
  // Both half-sides add up to 0.2 + 0.8 = 1, so b1 = 2, and the steps give h = 0.8 + 0.6 = 1.4.
  // The rotation is the arc tangent of 0.01 so that its tangent is the round number used in fv.
  const std::vector<double> v{0.2, 0.8, 0.8, 0.2, 0.2, 0.6, std::atan(0.01)};
  problems_test::Evaluacion apart, grouped;
  for (std::string agrupa : {"NO", "SI"}) {
    Cim2 c;
    c.agrupa = agrupa;
    lee_cim2(c);
    // These values must be set after the load and again in each round, because reading the data
    // restores the ones in the block.
    problems::ParametrosCim2& p = PARAMETROS_CIM2;
    p.GAMH = p.GAMT = 0.0;
    p.CCOMPT = 1.0e6;
    p.PADM1 = 30000.0;
    // fv gives a downward force, so Fz takes it with a minus sign. Both states act in xz and
    // differ in Fx as well, so that the grouped minimum has two different states to choose from.
    cargas({{2000, 0, -fv(0.3), 0, 30000, 0}, {4000, 0, -fv(-0.1), 0, 30000, 0}});
    (agrupa == "SI" ? grouped : apart) = evalua(v);
  }
  // Apart, the first state fills constraints 24 to 27 and the second 28 to 31, with the pressure
  // check last in each four.
  EXPECT_NEAR(apart.rest(27), 0.3, 1e-9);
  EXPECT_NEAR(apart.rest(31), -0.1, 1e-9);
  ASSERT_EQ(grouped.REST.size(), 27u);
  for (int k = 1; k <= 4; ++k)
    EXPECT_DOUBLE_EQ(grouped.rest(23 + k), std::min(apart.rest(23 + k), apart.rest(27 + k))) << k;
  // A violated state must not be hidden by a satisfied one: the smaller of 0.3 and -0.1 is kept.
  EXPECT_NEAR(grouped.rest(27), -0.1, 1e-9);
}

TEST_F(Footing, TheAllowablePressureFollowsTheSoilAndTheDepth) {
  struct Case {
    std::string soil;
    double h, sadm;
  };
  // "(1 O 1.5)" 20000, "(0.5)" 10000, soil weight 1800.
  const Case cases[] = {{"NOCOHE", 0.4, 10000.0},
                        {"NOCOHE", 0.75, 15000.0},
                        {"NOCOHE", 1.2, 20000.0 + 0.2 * 2.5 * 1800.0},
                        {"COHESI", 1.2, 20000.0},
                        {"COHESI", 2.0, 20000.0 + 0.5 * 1800.0}};
  // Cohesionless soil keeps the "(0.5)" value down to 0.5 m and goes linearly to the other at 1 m:
  // at 0.75 that is halfway, 15000. Below 1 m it gains 2.5 x 1800 per metre, 20900 at 1.2.
  // Cohesive soil gains 1800 per metre only below 1.5 m.
  for (const Case& c : cases) {
    Cim2 d;
    d.terreno = c.soil;
    d.cargas = {"3000.0 0.0 -20000.0 0.0 1500.0 0.0"};
    lee_cim2(d);
    empty_results();
    // The depth is the sum of the two steps, so each gets half of h. Print code 1 writes the
    // constraint listing, from which the pressure is read back.
    evalua({0.4, 0.4, c.h / 2, 1.0, 1.0, c.h / 2, 0.01}, 1);
    EXPECT_NEAR(value_of("Presión admisible a la cota h="_l1), c.sadm, 1e-6 * c.sadm) << c.soil << " " << c.h;
  }
}

TEST_F(Footing, UndefinedChecksGiveAViolatedFiniteValueNeverANaN) {
  lee_cim2();
  PARAMETROS_CIM2.GAMH = PARAMETROS_CIM2.GAMT = 0.0;  // Fv = -Fz
  struct Case {
    std::array<double, 6> load;
    double alfa;
    std::array<double, 4> want;  // constraints 24 to 27; NaN: any finite value
  };
  // NaN serves as a mark in the table, not as an expected result. It equals nothing, itself
  // included, so the comparison below has to test it with isnan.
  const double any = std::nan("");
  const Case cases[] = {
      {{3000, 0, 0, 0, 1500, 0}, 0.01, {any, -1, -1, -1}},         // no vertical force
      {{3000, 0, 1000, 0, 1500, 0}, 0.01, {any, -1, -1, -1}},      // uplift
      {{3000, 0, -20000, 0, 1500, 0}, 0.0, {any, 1, -1, -1}},      // no rotation
      {{0, 3000, -20000, 1500, 0, 0}, 0.0, {any, 1, -1, -1}},      // the same in yz
      {{0, 0, -20000, 0, 0, 0}, 0.01, {1, 1, 1, 1}},               // nothing horizontal to turn it
      {{3000, 0, -20000, 0, 0, 0}, 0.01, {any, 1, any, any}}};     // no moment: d = 0
  for (const Case& c : cases) {
    cargas({c.load});
    std::vector<double> v = kDiseno;
    v[6] = c.alfa;
    const auto e = evalua(v);
    // One state is loaded per round: 23 + 4 = 27 constraints, and constraint 24 is the first of
    // that state.
    ASSERT_EQ(e.REST.size(), 27u);
    // All 27 are tested for being finite, which also covers the places marked as free in the
    // table.
    for (int i = 1; i <= 27; ++i) EXPECT_TRUE(std::isfinite(e.rest(i))) << i << " load Fz " << c.load[2];
    for (int k = 0; k < 4; ++k) {
      if (!std::isnan(c.want[static_cast<std::size_t>(k)])) {
        EXPECT_EQ(e.rest(24 + k), c.want[static_cast<std::size_t>(k)]) << 24 + k << " load Fz " << c.load[2];
      }
    }
  }
}

TEST_F(Footing, DerivativesAreLeftToTheOptimisersFiniteDifferences) {
  lee_cim2();
  const auto e = evalua(kDiseno);
  // A flag of 1 leaves the derivative to the optimiser. The derivative arrays must still hold the
  // mark kSinTocar, which shows that the problem wrote nothing into them.
  EXPECT_TRUE(std::all_of(e.IDFO.begin(), e.IDFO.end(), [](int f) { return f == 1; }));
  EXPECT_TRUE(std::all_of(e.IDRES.begin(), e.IDRES.end(), [](int f) { return f == 1; }));
  EXPECT_TRUE(std::all_of(e.DFOB.begin(), e.DFOB.end(), [](double d) { return d == kSinTocar; }));
  EXPECT_TRUE(std::all_of(e.DRES.begin(), e.DRES.end(), [](double d) { return d == kSinTocar; }));
}

TEST_F(Footing, OnlyTheConstraintsAskedForAreComputed) {
  lee_cim2();
  problems_test::Evaluacion e;
  const int n = problems::restricciones_cim2();
  // The routine is called directly here, because the request flags are to be chosen one by one.
  // The values start at the mark kSinTocar, so a constraint that was computed can be told from one
  // that was passed over.
  e.REST.assign(static_cast<std::size_t>(n), kSinTocar);
  e.IRES.assign(static_cast<std::size_t>(n), 0);
  // The flags count from 0 and the constraints from 1: these are constraint 1, of the shape, and
  // constraint 27, the last of the first load state.
  e.IRES[0] = e.IRES[26] = 1;
  double fobj = kSinTocar;
  std::vector<double> none;
  std::vector<std::int32_t> no_flags;
  Efda_CIM2(7, kDiseno, n, 0, fobj, 1, e.REST, e.IRES, none, no_flags, none, no_flags, 0, 1, 0, 0, 0, 0, 0);
  // The objective was not asked for in this call, so its variable must keep the mark.
  EXPECT_EQ(fobj, kSinTocar);
  for (int i = 1; i <= n; ++i)
    EXPECT_EQ(e.rest(i) != kSinTocar, i == 1 || i == 27) << i;
}

TEST_F(Footing, TheConstraintListingNamesEachConditionInLatin1Signs) {
  lee_cim2();
  empty_results();
  const auto e = evalua(kDiseno, 3);
  const std::vector<std::string> r = results();
  // The records are compared as they stand, in Latin-1, so the literals are converted instead. The
  // default states give constraints 24 to 27 for the xz plane and 28 onwards for yz. The first
  // value is 5 / 0.4 - 1 = 11.5.
  EXPECT_TRUE(in_order(r, {"ANALISIS CIMENTACION CIM2", std::string(25, '='), std::string("Restricción  1. Condición  t2/a2 <= 5"_l1),
                           "t2/a2 =  4.000000E-01", "rest(  1) =  1.150000E+01",
                           std::string("Restricción  5. Condición  h >= hmín"_l1),
                           std::string("Restricción 24. Condición  d/t >= 5. Cargas en plano xz"_l1),
                           std::string("Restricción 27. Condición  presión máxima. Cargas en plano xz"_l1),
                           std::string("Restricción 28. Condición  d/t >= 5. Cargas en plano yz"_l1)}));
  EXPECT_NEAR(e.rest(1), 11.5, 1e-12);
  // Print code 3 lists the cost as well; 0 lists nothing.
  EXPECT_NE(line_of("RESULTADOS CIMENTACION ESCALONADA (CIM2)"), "");
  empty_results();
  evalua(kDiseno, 0);
  EXPECT_TRUE(results().empty());
}

TEST_F(Footing, AnUnknownLawOrSoilEndsTheEvaluationWithItsReport) {
  struct Case {
    std::string law, soil, line;
  };
  const Case cases[] = {{"EXPON", "COHESI", "Forma de variación = EXPON = no válida"},
                        {"CONST.", "ROCA", "Tipo de terreno = ROCA"}};
  for (const Case& c : cases) {
    Cim2 d;
    d.ley = c.law;
    d.terreno = c.soil;
    lee_cim2(d);
    // The first case leaves STATUS at 1, so this also needs the next load to start again from 0.
    ASSERT_EQ(core::STATUS, 0) << "the data are read: the law and the soil are met by the constraints";
    empty_results();
    evalua(kDiseno);
    EXPECT_EQ(core::STATUS, 1) << c.line;
    std::vector<std::string> r;
    for (const std::string& l : results()) r.push_back(platform::latin1_to_utf8(l));
    EXPECT_TRUE(in_order(r, {"** ERROR **", c.line})) << c.line;
  }
}

TEST_F(Footing, TheLegSeparationsAreItsExchangeableParameters) {
  lee_cim2();
  int index = 0;
  double value = 0.0;
  // "INIP" returns the number of parameters in the index. "VP=P" then copies the parameter with
  // that index into value, and "P=VP" copies value into the parameter.
  problems::SO_CIM2(index, value, "INIP");
  EXPECT_EQ(index, 2);
  index = 1;
  problems::SO_CIM2(index, value, "VP=P");
  EXPECT_EQ(value, 1.2);
  index = 2;
  value = 2.5;
  problems::SO_CIM2(index, value, "P=VP");
  EXPECT_EQ(PARAMETROS_CIM2.LADOB0, 2.5);
  EXPECT_EQ(core::STATUS, 0);
  // A word that is none of the three operations is reported through STATUS; the check just before
  // shows that the valid ones had left it at 0.
  problems::SO_CIM2(index, value, "XXXX");
  EXPECT_EQ(core::STATUS, 1);
}

}  // namespace
