// Stress ratio and design scaling against closed forms on a statically
// determinate truss, whose bar forces do not depend on the areas: the
// stress of a bar is N/A, so one update with exponent p takes its area A to
// A (A*/A)^p, A* = |N|/sigma the fully stressed area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/text.hpp"
#include "evaluation_fixture.hpp"
#include "optimisation/design_scaling.hpp"
#include "optimisation/reduction.hpp"
#include "optimisation/stress_ratio.hpp"
#include "platform/message_box.hpp"

namespace {

using evaluation_test::EvaluationTest;
using namespace core::literals;

// The triangle: bar 1-2 (4 m) in tension P/3, bars 2-3 and 3-1 (sqrt(13) m)
// in compression P sqrt(13)/6, P = 12 kN down at node 3; each bar its own
// property and design variable (area) within [lo, hi]; 100 MPa allowed in
// tension and in compression.
constexpr double kP = 12000.0, kSigma = 1.0e8;
const std::vector<double> kFullyStressed{kP / 3.0 / kSigma, kP * std::sqrt(13.0) / 6.0 / kSigma,
                                         kP * std::sqrt(13.0) / 6.0 / kSigma};

struct Triangulo {
  double exponent = 1.0;
  int iterations = 1;
  std::string lo = "1.0E-6", start = "1.0E-3", hi = "1.0E-2";
  // The variable of each property's area.
  std::array<int, 3> variables{1, 2, 3};
  // All three bars of property 1, the one design property.
  bool one_property = false;
};

std::vector<std::string> datos(const Triangulo& t) {
  const std::string p2 = t.one_property ? "1" : "2", p3 = t.one_property ? "1" : "3";
  std::vector<std::string> d{
      "*CONTROL DEL PROBLEMA", "IDPR = TRES", "IDPU = TOEF", "TIPEJ = OPTIM", "TIPEST = EE_NA", "SISUNI = SI",
      "*PARAMETROS DE ANALISIS", ">TIPO DE ANALISIS", "TIPAN = LINE", ">COORDENADAS", "1 0 0 0", "2 4 0 0",
      "3 2 3 0", ">RESTRICCIONES", "TODO GX GY GZ DZ", "1 DX DY", "2 DY", ">MATERIALES", "1 2.1E11 0 0.3 78500",
      ">PROPIEDADES", "{1 A 3} " + t.start, ">ELEMENTOS", "GRUP BNA", "1 1 2 1 1", "2 2 3 1 " + p2, "3 3 1 1 " + p3,
      ">CARGAS", "ESTADO \"P\"", "CARGAS EN NUDOS", "3 0 -12000 0", ">CARACTERISTICAS DE DISEÑO",
      "TENSIONES MAXIMAS", "1 A 3 1.0E8 1.0E8 1.0E8", "*VARIABLES DE DISEÑO",
      "1 A 3 A " + t.lo + " " + t.start + " " + t.hi, ">PROPIEDADES DE DISEÑO"};
  for (int p = 1; p <= (t.one_property ? 1 : 3); ++p) {
    d.push_back(std::to_string(p) + " " + std::to_string(p) + " TUBV AREA 0.0 1");
    d.push_back("1.0 1 " + std::to_string(t.variables[static_cast<std::size_t>(p - 1)]) + " 1.0");
  }
  for (const std::string& l :
       {std::string(">REDUCCION DEL PROBLEMA DE DISEÑO"), std::string("VMAXRO = 1.0"), std::string("NMINRO = 1"),
        std::string("NMAXRO = 3"), std::string(">TRANSFORMACION DE VARIABLES"), std::string("TRSV = OM1T"),
        std::string(">FUNCION OBJETIVO"), std::string("TIPF = PESO"), std::string(">RESTRICCIONES DE TENSION"),
        std::string("ELEMENTOS RESTRINGIDOS"), std::string("TIPO = TENSION ELEMENTOS = 1 A 3"),
        std::string(">STRESS RATIO"), "NITSR0 = " + std::to_string(t.iterations),
        "EXPRT = " + std::to_string(t.exponent), std::string("*FIN")})
    d.push_back(l);
  return d;
}

class Sizing : public EvaluationTest {
 protected:
  std::vector<double> areas() {
    std::vector<double> v = doubles("VDIS");
    v.resize(3);
    return v;
  }
  // The texts of the boxes shown, CR LF as " | ".
  static std::vector<std::string> cajas() {
    std::vector<std::string> out;
    for (const platform::MessageBoxRecord& b : platform::message_boxes()) {
      std::string t = b.text;
      for (std::size_t i; (i = t.find("\r\n")) != std::string::npos;) t.replace(i, 2, " | ");
      out.emplace_back(core::trimmed(t));
    }
    return out;
  }
};

// ---- stress ratio ----------------------------------------------------------------------

TEST_F(Sizing, StressRatioApproachesTheFullyStressedDesignByItsExponent) {
  // A_k = A* (A0/A*)^((1 - p)^k): exponent 1 reaches A* in one iteration.
  struct Case {
    double exponent;
    int iterations;
  };
  for (const Case c : {Case{1.0, 1}, Case{0.75, 1}, Case{0.75, 3}}) {
    SCOPED_TRACE(testing::Message() << c.exponent << " " << c.iterations);
    prepara(datos({.exponent = c.exponent, .iterations = c.iterations}));
    platform::clear_message_boxes();
    optimisation::MP_StressRatio();
    ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
    const double power = std::pow(1.0 - c.exponent, c.iterations);
    for (std::size_t i = 0; i < 3; ++i) {
      const double a = kFullyStressed[i];
      EXPECT_NEAR(areas()[i], a * std::pow(1.0e-3 / a, power), 1e-12 * a) << i;
    }
    // The last design is evaluated: the stresses of the areas reached.
    if (c.exponent == 1.0) {
      for (int k = 1; k <= 3; ++k) EXPECT_NEAR(D("REST", k), 0.0, 1e-12) << k;
    }
    EXPECT_EQ(cajas(), (std::vector<std::string>{"Realizadas   " + std::to_string(c.iterations) +
                                                 "  iteraciones de Stress Ratio"}));
  }
  // The factor table of the last iteration: stress ratio and multiplier
  // fac_m, and the ratio of the new to the old value fac_rc.
  const std::vector<std::string> r = results();
  EXPECT_TRUE(in_order(r, {std::string("Iteración Stress Ratio número    3"_l1), "===================================",
                           std::string("Factores de Escalado. Método: srat Variables continuas"_l1),
                           "kpg   fac_t   fac_e   fac_d  fac_eg   fac_m  fac_rc",
                           std::string(51, '=')}))
      << testing::PrintToString(r);
}

TEST_F(Sizing, TheBoundsClipTheUpdateExactly) {
  // A* is 4E-5 for bar 1, 7.2E-5 for bars 2 and 3: bar 1 stops at the lower
  // bound, the others at the upper one; fac_rc shows the bounded ratio.
  prepara(datos({.lo = "5.0E-5", .start = "6.0E-5", .hi = "7.0E-5"}));
  optimisation::MP_StressRatio();
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  EXPECT_EQ(areas(), (std::vector<double>{5.0e-5, 7.0e-5, 7.0e-5}));
  EXPECT_TRUE(has(results(), "1   0.667   0.000   0.000   0.000   0.667   0.833")) << testing::PrintToString(results());
  EXPECT_TRUE(has(results(), "2   1.202   0.000   0.000   0.000   1.202   1.167"));
}

TEST_F(Sizing, NoIterationsStillTellTheCount) {
  prepara(datos({.iterations = 0}));
  platform::clear_message_boxes();
  optimisation::MP_StressRatio();
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(areas(), (std::vector<double>(3, 1.0e-3)));
  EXPECT_EQ(cajas(), (std::vector<std::string>{"Realizadas   0  iteraciones de Stress Ratio"}));
}

TEST_F(Sizing, AVariableOfTwoPropertiesStopsTheUpdate) {
  prepara(datos({.variables = {1, 2, 2}}));
  optimisation::MP_StressRatio();
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(in_order(errors(), {"**ERROR**", std::string("La variable de diseño            2  afecta a varias propiedades."_l1),
                                  "La segunda afectada es kpd=            3", "Detectado en: EESCV"}))
      << testing::PrintToString(errors());
}

TEST_F(Sizing, EachDesignPropertyKeepsItsMostCriticalConstraints) {
  // c = 2 places for the one property: of 0.3, 0.1, 0.3 the 0.1 and the
  // first 0.3, whatever the order of the constraints.
  prepara(datos({.one_property = true}));
  evalua({"RESD", "BORR"});
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  const std::vector<double> rest{0.3, 0.1, 0.3};
  std::vector<std::int32_t> flagged(3, -1);
  const std::vector<std::int32_t> equal(3, 0);
  int count = -1;
  optimisation::RESTMIN("TOEF", rest, 3, flagged, 2, 2, count, equal);
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  EXPECT_EQ(count, 2);
  EXPECT_EQ(flagged, (std::vector<std::int32_t>{1, 1, 0}));
  EXPECT_TRUE(in_order(results(), {"Restricciones obligatorias", "1      2     0.10000      1     0.30000"}))
      << testing::PrintToString(results());
}

// ---- design scaling ----------------------------------------------------------------------

TEST_F(Sizing, OneScalingMakesTheWorstStressConstraintZero) {
  // The feasible start (all stresses below the allowed) is scaled all the
  // same: every area by the worst ratio, 0.072.
  prepara(datos({}));
  platform::clear_message_boxes();
  optimisation::mp_EscalV();
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(areas()[i], kFullyStressed[1], 1e-15);
  EXPECT_NEAR(std::min({D("REST", 1), D("REST", 2), D("REST", 3)}), 0.0, 1e-12);
  // The largest violation is 0 to rounding, of either sign.
  ASSERT_EQ(cajas().size(), 1u);
  EXPECT_TRUE(cajas()[0].starts_with("Se ha obtenido un diseño con violación máxima:  "_l1)) << cajas()[0];
  EXPECT_TRUE(cajas()[0].ends_with("0.0000      | en  1 iteraciones de Escalado de Diseño"_l1)) << cajas()[0];
  EXPECT_TRUE(has(results(), "Factores de Escalado. Método: esca Variables continuas"_l1));
  EXPECT_TRUE(has(results(), "Modulo de comprobacion de restricciones"));
}

TEST_F(Sizing, TenScalingsEndTheRunWithAWarningThatNeverStopsTheProgram) {
  // The upper bound keeps bars 2 and 3 above their allowed stress.
  prepara(datos({.start = "1.0E-5", .hi = "5.0E-5"}));
  platform::clear_message_boxes();
  const std::string warning{"Realizado el número máximo de iteraciones (10) en Escalado de Diseño"_l1};
  for (int run = 1; run <= 30; ++run) {
    int code = -1;
    optimisation::M_ESCD(1, code);
    ASSERT_EQ(core::STATUS, 0) << run;
    EXPECT_EQ(code, 0);
  }
  EXPECT_EQ(core::ESTADO_OPTIM.ITERESC, 10);
  EXPECT_EQ(areas(), (std::vector<double>(3, 5.0e-5)));
  // Boxes for the first counted notices, every one on the warnings file.
  ASSERT_FALSE(cajas().empty());
  EXPECT_EQ(cajas().front(), warning);
  const std::vector<std::string> n = notices();
  EXPECT_EQ(std::count(n.begin(), n.end(), warning), 30);
}

}  // namespace
