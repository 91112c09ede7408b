// The plate girder "VA10": its data block read, the girder derived from a
// design, its cost and its constraints evaluated and listed.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/encoding.hpp"
#include "problems_fixture.hpp"

namespace {

using namespace core::literals;
using problems::Efda_VA10;
using problems::PARAMETROS_VA10;
using problems_test::kSinTocar;
using problems_test::kViga;
using problems_test::ProblemTest;

// Fixture of the "VA10" tests. lee_va10 comes first, then any change to PARAMETROS_VA10, then
// evalua or DerivaVA10, which fills the same structure with the girder derived from the design.
// The number of constraints is a constant here, whatever the girder.
class Girder : public ProblemTest {
 protected:
  void lee_va10(const std::vector<std::string>& lines = problems_test::va10()) { lee("VA10", lines); }
  static problems_test::Evaluacion evalua(const std::vector<double>& v, int impresion = 0) {
    return ProblemTest::evalua(Efda_VA10, v, problems::kRestriccionesVA10, impresion);
  }
  // A symmetric girder of span L with the two point loads P together at
  // mid-span and no uniform load: h = 20, e = 1, flanges 10 x 1.
  static void viga_simple(double L, double P, double lb) {
    // Changes only the data already read, so it has to follow lee_va10. With a1 = L/2 and d = 0
    // both loads fall on one section, and load factors of 1 let the results be compared with hand
    // formulas without conversion.
    problems::ParametrosVA10& p = PARAMETROS_VA10;
    p.L = L;
    p.a1 = L / 2;
    p.d = 0.0;
    p.lb = lb;
    p.q = 0.0;
    p.P = P;
    p.gG = p.gQ = 1.0;
  }
};

// In the order of the default variable numbers: web height and thickness, the two flange widths,
// the two flange thicknesses, stiffener spacing and longitudinal stiffener height.
const std::vector<double> kSimple{20.0, 1.0, 10.0, 10.0, 1.0, 1.0, 1000.0, 5.0};

// ---- the data --------------------------------------------------------------------

TEST_F(Girder, ReadsItsNineLinesEchoesThemAndSetsTheControlWords) {
  lee_va10();
  ASSERT_EQ(core::STATUS, 0);
  const problems::ParametrosVA10& p = PARAMETROS_VA10;
  EXPECT_EQ(p.L, 1000.0);
  EXPECT_EQ(p.lb, 250.0);
  EXPECT_EQ(p.gs, 0.00785);
  EXPECT_EQ(p.cRl, 1.5);
  // The nine variable numbers in the order of the block; the final 0 says that the stiffener's
  // length has no variable.
  EXPECT_EQ(p.numeros, (std::array<int, 9>{1, 2, 3, 4, 5, 6, 7, 8, 0}));
  EXPECT_EQ(input::ParamsCP.TIPP_OPT, "hbel");
  // The identifier is kept right-aligned in eight characters, so the blanks are part of the value.
  EXPECT_EQ(input::ParamsCP.ID_MOD, "    VA10");
  EXPECT_EQ(input::ParamsCP.PAEF, "VIGA");
  std::vector<std::string> r;
  for (const std::string& l : records(reader_test::kRes)) r.push_back(platform::latin1_to_utf8(l));
  EXPECT_TRUE(in_order(r, {"", "    Datos del problema de Vigas Armadas VA10", "    " + std::string(40, '*'),
                           "    Longitud de la viga                      1000. cm",
                           "    Carga uniformemente repartida           20.000 kp/cm",
                           "    Módulo de elasticidad longitudinal   0.2100E+07 kp/cm2",
                           "    Peso específico del acero              0.00785 kp/cm3",
                           "    Longitud rigidizador longitudinal      400.000", "",
                           "    Coef. de coste rig. longitudinal         1.500"}));
}

TEST_F(Girder, TheBlockHeaderMatchesInLatin1AndInUtf8Files) {
  // The same header once in UTF-8, as this source is written, and once with the single Latin-1
  // byte D1. Both must be recognised.
  for (std::string header : {std::string("*PARAMETROS DE DISEÑO"), std::string("*PARAMETROS DE DISE\xD1O")}) {
    lee_va10(problems_test::va10("NH 1 NE 2 NBS 3 NBI 4", "NE1S 5 NE1I 6 NSRT 7 NHL 8 NLL 0", header));
    EXPECT_EQ(core::STATUS, 0) << header;
  }
  // A plain N is not taken for the accented letter, so the block counts as missing.
  lee_va10(problems_test::va10("NH 1 NE 2 NBS 3 NBI 4", "NE1S 5 NE1I 6 NSRT 7 NHL 8 NLL 0", "*PARAMETROS DE DISENO"));
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(warnings().back(), std::string("No hay instrucción *PARAMETROS DE DISEÑO"_l1));
}

TEST_F(Girder, EveryQuantityButTheStiffenersLengthNeedsItsDesignVariable) {
  lee_va10();
  ASSERT_EQ(core::STATUS, 0);
  // Nine quantities but eight variables, as the length of the longitudinal stiffener has number 0
  // and takes none.
  EXPECT_EQ(ints("ICPD")[2], 8);
  // The length of the longitudinal stiffener keeps its data value.
  ASSERT_TRUE(problems::DerivaVA10(kViga, "prueba"));
  // The only quantity allowed the number 0: the design leaves it alone and the 400 of the data
  // stays in force.
  EXPECT_EQ(PARAMETROS_VA10.Ll, 400.0);

  lee_va10(problems_test::va10("NH 1 NE 0 NBS 3 NBI 4"));
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(warnings().back(),
            std::string("VA10: la magnitud e necesita una variable de diseño (número leído: 0)"_l1));
  lee_va10(problems_test::va10("NH 1 NE 2 NBS 3", "NE1S 5 NE1I 6 NSRT 7 NHL 8 NLL 0"));
  EXPECT_EQ(core::STATUS, 1) << "a line short of a number";
}

TEST_F(Girder, AVariableNumberBeyondTheDesignIsRefusedAtTheEvaluation) {
  // Reading accepts the 9, since it is a valid number by itself; only the evaluation can compare
  // it with the eight values of the design. It then stops before the objective is written, which
  // keeps its mark.
  lee_va10(problems_test::va10("NH 1 NE 2 NBS 3 NBI 9"));
  ASSERT_EQ(core::STATUS, 0);
  const auto e = evalua(kViga);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(e.FOBJ, kSinTocar);
}

// ---- the girder of a design ---------------------------------------------------

TEST_F(Girder, StiffenersFollowFromTheSpacingAndTheLongitudinalStiffenersHeight) {
  lee_va10();
  struct Case {
    double hl;
    double want_hl;
    bool stiffener;
  };
  // The height is kept below half the web: 48 becomes 0.499999 x 80 = 39.99992. At 0.0005 of the
  // web, 0.04, it counts as no stiffener: the height falls to 1.0e-8, and the area Al must be
  // zero.
  const Case cases[] = {{16.0, 16.0, true}, {0.6 * 80.0, 0.499999 * 80.0, true}, {0.0005 * 80.0, 1.0e-8, false}};
  for (const Case& c : cases) {
    std::vector<double> v = kViga;
    v[7] = c.hl;
    ASSERT_TRUE(problems::DerivaVA10(v, "prueba"));
    const problems::ParametrosVA10& p = PARAMETROS_VA10;
    EXPECT_DOUBLE_EQ(p.n, 11.0) << "L = 1000 and srt = 100, not rounded";
    EXPECT_DOUBLE_EQ(p.hl, c.want_hl);
    EXPECT_EQ(p.Al > 0.0, c.stiffener) << c.hl;
    // bt = min(h / 20.74, min(bs, bi) - e / 2), tt = bt / 15.
    EXPECT_DOUBLE_EQ(p.bt, 80.0 / 20.74);
    // A stiffener is a pair of plates, one bt x tt on either side of the web: 2 x 3.857 x 3.857 /
    // 15, about 1.984.
    EXPECT_DOUBLE_EQ(p.At, 2.0 * p.bt * p.bt / 15.0);
  }
}

TEST_F(Girder, TheCostAndTheWeightCountEveryPlate) {
  lee_va10();
  const auto e = evalua(kViga);
  const problems::ParametrosVA10& p = PARAMETROS_VA10;
  const double web = 1000.0 * 80.0 * 0.8, flanges = 1000.0 * (30.0 * 2.0 + 30.0 * 2.0);
  const double transverse = 11.0 * 80.0 * p.At, longitudinal = 400.0 * p.Al;
  // Cost and weight add the same plates, but the cost multiplies both kinds of stiffener by their
  // coefficient of 1.5. The 11 transverse stiffeners include those at the ends, 1000 / 100 + 1.
  EXPECT_NEAR(e.FOBJ, 0.00785 * (web + flanges + 1.5 * transverse + 1.5 * longitudinal), 1e-9);
  EXPECT_NEAR(p.peso, 0.00785 * (web + flanges + transverse + longitudinal), 1e-9);
}

// ---- the constraints -------------------------------------------------------------

TEST_F(Girder, ASmallGirdersStrengthAndDeflectionAsWorkedByHand) {
  lee_va10();
  viga_simple(400.0, 1000.0, 400.0);
  const auto e = evalua(kSimple);
  // Symmetric section of depth 22: ycg = 11, Iz = 2 (10/12 + 10 x 10.5^2) +
  // 20^3/12 = 8620/3.  The largest moment of the 60 points stands at x =
  // 400 x 29/59, next to mid-span: R x with R = P.
  const double Iz = 8620.0 / 3.0, M = 1000.0 * 400.0 * 29.0 / 59.0;
  // The sampled section stands at 400 x 29/59 = 196.6, so M is about 196610 and the stress about
  // 752.7. Against 2600 the constraint is about 0.71. Using the exact mid-span moment here would
  // miss the tight tolerance.
  EXPECT_NEAR(e.rest(1), 1.0 - M * 11.0 / Iz / 2600.0, 1e-12);
  // Both loads at mid-span: the deflection of 2P there, 2P L^3 / (48 E Iz).
  const double delta = 2.0 * 1000.0 * std::pow(400.0, 3) / (48.0 * 2.1e6 * Iz);
  // Unlike the moment, the deflection is that of mid-span itself: about 0.442 against a limit of
  // 0.004 x 400 = 1.6, which leaves about 0.724.
  EXPECT_NEAR(e.rest(2), 1.0 - delta / (0.004 * 400.0), 1e-12);
}

TEST_F(Girder, WebPanelsBeyondTheLastStiffenerAreSatisfied) {
  lee_va10();
  PARAMETROS_VA10.L = 200.0;  // n = 200/100 + 1 = 3: two panels
  const auto e = evalua(kViga);
  // Each web panel has two constraints, starting at 6: the two panels use 6 to 9. The places kept
  // for further panels must hold the satisfied value 1 and not stay unwritten.
  for (int i = 1; i <= 9; ++i) EXPECT_NE(e.rest(i), kSinTocar) << i;
  for (int i = 6; i <= 9; ++i) EXPECT_TRUE(std::isfinite(e.rest(i))) << i;
  for (int i = 10; i <= 35; ++i) EXPECT_EQ(e.rest(i), 1.0) << i;
}

TEST_F(Girder, PanelsInTheStiffenersZoneAreCheckedAboveAndBelowIt) {
  lee_va10();
  empty_results();
  evalua(kViga);
  // Ll = 400 in the middle of 1000: panels 4 to 7 (300 to 700) lie in its zone.
  std::vector<std::string> kinds;
  // Each panel writes its type twice, so ten panels give 20 entries, in panel order; the seven
  // characters cut off are the prefix itself.
  for (const std::string& l : results())
    if (l.rfind("Tipo = ", 0) == 0) kinds.push_back(l.substr(7));
  ASSERT_EQ(kinds.size(), 20u);
  for (int k = 1; k <= 10; ++k) {
    const bool zone = k >= 4 && k <= 7;
    // Inside the zone the part below the stiffener comes first, as "FSPT", and the part above it
    // second, as "COMP". Outside it both entries are the whole panel.
    EXPECT_EQ(kinds[static_cast<std::size_t>(2 * k - 2)], zone ? "FSPT" : "FSIM") << k;
    EXPECT_EQ(kinds[static_cast<std::size_t>(2 * k - 1)], zone ? "COMP" : "FSIM") << k;
  }
  // Without a longitudinal stiffener every panel is the whole web, twice.
  empty_results();
  std::vector<double> v = kViga;
  v[7] = 0.0005 * 80.0;
  const auto e = evalua(v);
  for (const std::string& l : results()) {
    if (l.rfind("Tipo = ", 0) == 0) {
      EXPECT_EQ(l, "Tipo = FSIM");
    }
  }
  // Both constraints of a panel now check the same plate, so they must agree exactly: 6 and 7 for
  // the first panel, 24 and 25 for the tenth.
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(e.rest(6 + 2 * (k - 1)), e.rest(7 + 2 * (k - 1))) << k;
}

TEST_F(Girder, TheLateralBucklingFactorJumpsAtHalf) {
  EXPECT_DOUBLE_EQ(problems::factor_zeta(0.75), 1.0 + 0.564000129699707 * 0.25);
  EXPECT_NEAR(problems::factor_zeta(0.75), 1.141, 1e-7);
  EXPECT_DOUBLE_EQ(problems::factor_zeta(0.6), 1.141 - 0.7279996871948242 * 0.15);
  EXPECT_DOUBLE_EQ(problems::factor_zeta(0.5), 1.0);
  EXPECT_GT(problems::factor_zeta(0.5000001), 0.959);
  // Through the girder: loads together at mid-span give psi = 1 - 2 lb / L.
  lee_va10();
  // A length lb of 125 gives psi = 0.75 and the factor 1.141. A length of 250 gives exactly 0.5,
  // which still belongs to the lower branch with 1.0; just above it the factor drops to about
  // 0.959.
  for (const auto& [lb, zeta] : {std::pair{125.0, 1.141}, std::pair{250.0, 1.0}}) {
    viga_simple(1000.0, 10000.0, lb);
    empty_results();
    evalua(kViga);
    EXPECT_NEAR(value_of("zeta = "), zeta, 1e-6) << lb;
  }
}

TEST_F(Girder, TheConstraintsKeepTheirSinglePrecisionConstants) {
  lee_va10();
  const auto e = evalua(kViga);
  const problems::ParametrosVA10& p = PARAMETROS_VA10;
  const double a = 100.0 / 80.0;
  // The last divisor is 1/12 in single precision. Replacing it by the double value would move the
  // result by about 1e-9, far more than the few units in the last place that this comparison
  // allows.
  EXPECT_DOUBLE_EQ(e.rest(5), 1.0 - (2.4 * a * a - 0.13) * 80.0 * std::pow(0.8, 3) /
                                        (std::pow(30.0, 3) * 2.0 * 0.0833333358168602));
  // k = lb / (0.8f lb): 1.25 to about seven digits.
  const double k = 250.0 / (0.800000011920929 * 250.0);
  EXPECT_DOUBLE_EQ(p.T, std::sqrt(250.0 * 250.0 * 0.039 * p.It / p.Iy + k * k * p.Ia / p.Iy));
}

TEST_F(Girder, TheConstraintListingIsWrittenWhateverThePrintCode) {
  lee_va10();
  empty_results();
  // Print code 0 silences the footing's listing but not this one. Panel 1 lies outside the
  // stiffener's zone and is listed whole, while panel 4 is listed in two parts, the lower one
  // first.
  evalua(kViga, 0);
  const std::vector<std::string> r = results();
  EXPECT_TRUE(in_order(r, {"Propiedades viga VA10", "Datos rigidizadores Viga armada VA10", "Pesos Viga armada",
                           std::string("Esfuerzos y tensiones máximas"_l1), std::string("Restricción de resistencia"_l1),
                           std::string("Restricción de flecha"_l1), std::string("Restricción de pandeo lateral"_l1),
                           "Condiciones de estabilidad del alma", "Recuadro   1 Tot.", "Recuadro   4 Inf.",
                           "Recuadro   4 Sup."}));
  EXPECT_NEAR(value_of("Peso total viga armada"), PARAMETROS_VA10.peso, 1e-6 * PARAMETROS_VA10.peso);
}

TEST_F(Girder, FyAndTheDeflectionRatioAreItsExchangeableParameters) {
  lee_va10();
  std::array<double, 2> v{};
  // Both parameters travel in one array, without an index as in the footing: fy first, then the
  // deflection ratio.
  problems::SOVA10(v, "VP=P", core::FICHSES.IFSAL);
  EXPECT_EQ(v, (std::array<double, 2>{2600.0, 0.004}));
  v = {2400.0, 0.005};
  problems::SOVA10(v, "P=VP", core::FICHSES.IFSAL);
  EXPECT_EQ(PARAMETROS_VA10.fy, 2400.0);
  EXPECT_EQ(core::STATUS, 0);
  // "INIP" is not an operation of this problem, although the footing answers it with its count;
  // here it must end in STATUS 1.
  problems::SOVA10(v, "INIP", core::FICHSES.IFSAL);
  EXPECT_EQ(core::STATUS, 1);
}

}  // namespace
