// Global and local buckling of buckling macro-elements: the omega-method
// stress, the chain of a macro-element, the plate checks with their hand
// values, and both constraint families over two load states of an analysed
// beam-column on fixture design arrays.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysed_model.hpp"
#include "checks/steel_global_buckling.hpp"
#include "checks/steel_local_buckling.hpp"
#include "checks/steel_stresses.hpp"

namespace {

using namespace core::literals;

// omega of slenderness lambda by the global buckling's pi^2 = 9.8696044.
double omega(double lambda, double E, double sw) {
  if (lambda <= 0.0) return 1.0;
  const double scr = 9.8696044 * E / (lambda * lambda), x = sw / scr, k = 0.65 * x + 0.5;
  return k + std::sqrt(k * k - x);
}

class Buckling : public checks_test::AnalysedModel {};

// Lambda 100 (L 100, i 1), E 210000, sigma_w = sigma_adm = 275, N = -100 kN
// on A = 1000 mm2.
TEST_F(Buckling, OmegaStressOfAMacroElement) {
  const auto sstar = [](std::string_view type, double b1, double b2, double N, double Mz, double My) {
    double s = -1.0;
    EXPECT_EQ(checks::PANDGE(type, 100.0, b1, b2, 1000.0, 4.0e4, 3.0e4, 1.0e4, 2.0e4, 1.0, 1.0, N, 0.0, Mz, My,
                             210000.0, 275.0, s),
              0);
    return s;
  };
  const double w = omega(100.0, 210000.0, 275.0);
  EXPECT_NEAR(1.0 - sstar("BNAE", 1, 1, -100000.0, 0, 0) / 275.0, 0.2400, 5e-5);
  EXPECT_EQ(sstar("BNAE", 1, 1, 100000.0, 0, 0), 0.0) << "a macro-element in tension";
  EXPECT_NEAR(sstar("BNAE", 0, 0, -100000.0, 0, 0), 100.0, 1e-12) << "beta 0: omega 1";
  // Bending about y only: with omega of plane 1, its modulus by the sign of My.
  EXPECT_NEAR(sstar("BNRE", 1, 0, -100000.0, 0, 1.0e6), std::max(0.9 * 1.0e6 / 1.0e4 + w * 100.0, w * 100.0), 1e-9);
  EXPECT_NEAR(sstar("BNRE", 1, 0, -100000.0, 0, -1.0e6), 0.9 * 1.0e6 / 2.0e4 + w * 100.0, 1e-9);
  EXPECT_NEAR(sstar("BNRE", 0, 1, -100000.0, 0, 1.0e6), w * 100.0, 1e-9) << "never below the pure check";
  EXPECT_NEAR(sstar("BNRE", 1, 1, -100000.0, 1.0e6, 1.0e6), 1.0e6 / 3.0e4 + 1.0e6 / 1.0e4 + w * 100.0, 1e-9);

  double s = 0.0;
  EXPECT_EQ(checks::PANDGE("EPTP", 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, -1, 0, 0, 0, 1, 1, s), 1);
  EXPECT_TRUE(in_order(errors(), {std::string("Tipo de elemento EPTP no válido"_l1), "Tipos posibles: BNAE, BNRE"}));
  EXPECT_EQ(core::STATUS, 1);
}

TEST_F(Buckling, TheChainOfAMacroElement) {
  // Elements 1 (1-2) and 3 (2-3) of macro-element 1, element 2 of another.
  std::vector<std::int32_t> infe{1, 5, 2, 2, 6, 3, 1, 1, 1, 1, 1, 1};
  std::vector<std::int32_t> imep{1, 2, 1};
  checks::DatosMacroelementos d;
  d.NE = 3;
  d.INFE = infe;
  d.ncINFE = 4;
  d.IMEP = imep;
  d.NMEP = 2;
  checks::IndexaMacroelementos(d);
  int first = 0, a = 0, b = 0;
  EXPECT_EQ(checks::ExtremosMacroelemento(1, d, "ESFMEP", first, a, b), 0);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 3);
  // Elements 1 (1-2) and 3 (4-5) touch only through element 5 (2-4), later.
  infe = {1, 9, 4, 9, 2, 2, 9, 5, 9, 4};
  imep = {1, 0, 1, 0, 1};
  d.INFE = infe;
  d.IMEP = imep;
  d.NE = 5;
  d.ncINFE = 2;
  checks::IndexaMacroelementos(d);
  EXPECT_EQ(checks::ExtremosMacroelemento(1, d, "ESFMEP", first, a, b), 1);
  EXPECT_TRUE(in_order(errors(), {"**ERROR** en detecci\xA2n de los", "extremos del macroelemento            1"}))
      << testing::PrintToString(errors());
}

TEST_F(Buckling, ReferenceStressOfThePlateLimitsByUnits) {
  const struct {
    std::string_view units;
    double sref;
  } cases[] = {{"cmkp", 2400}, {"mt", 24000}, {"SI", 2.4e8}, {"mkN", 2.4e5}, {"mmkN", 0.24}, {"mkp", 2.4e7}};
  for (const auto& c : cases) {
    input::ParamsCP.SISUNI = core::padded(c.units, 4);
    double s = 0.0;
    ASSERT_TRUE(checks::TensionReferenciaPlacas(s)) << c.units;
    EXPECT_NEAR(s / c.sref, 1.0, 1e-12) << c.units << ": 2400 kp/cm2";
  }
}

TEST_F(Buckling, BucklingCoefficientsOfAnInternalPlate) {
  double ks = 0, kt = 0;
  ASSERT_TRUE(checks::CoeficientesAbolladura(1.0, 1.5, ks, kt));
  EXPECT_NEAR(ks, 10.5 / 2.1, 1e-12) << "uniform compression";
  EXPECT_NEAR(ks, 5.0, 1e-12);
  EXPECT_NEAR(kt, 5.0 / 2.25 + 6.66, 1e-12);
  ASSERT_TRUE(checks::CoeficientesAbolladura(-1.0, 1.5, ks, kt));
  EXPECT_EQ(ks, 29.9) << "pure bending";
  EXPECT_FALSE(checks::CoeficientesAbolladura(1.5, 1.5, ks, kt));
}

// The I of h 300, b 150, flanges 10, web 7 under uniform compression, 3000
// long, S1 = 2400 kp/cm2 in "cmkp": the web (b/t = 290/7, restrained at
// each edge by two flange halves of 75/10: K = 15 + 15) governs.
TEST_F(Buckling, CompressionCheckOfThePlatesAtTheSlendernessLimit) {
  core::PONPREF("Vort", "ane ");
  perfiles({{"DTDS", {300, 150, 10, 7}}});
  input::ParamsCP.SISUNI = "cmkp";
  ASSERT_EQ(model::DATPER(1), 0);
  const double r = (290.0 / 7.0) / 30.0;
  for (double lambda : {75.0, 75.0 + 1e-9, 120.0}) {
    double value = 0.0;
    int plate = 0;
    ASSERT_EQ(checks::PLCOMP(model::GEOMSEC.seccion(), 3000.0, 2400.0, lambda, value, plate), 0);
    const double k = lambda <= 75.0 ? 52.5 - 7.5 * r * r : (0.7 - 0.1 * r * r) * lambda;
    EXPECT_NEAR(value, 1.0 - (290.0 / 7.0) / k, 1e-12) << lambda;
    EXPECT_EQ(plate, 5) << lambda;
  }
  // With a web of 29 the flange halves govern: outstands restrained by the
  // web alone (the other half is in line), K = 290/29.
  model::GeomSec g = model::GEOMSEC;
  g.espesores[4] = 29.0;
  double value = 0.0;
  int plate = 0;
  ASSERT_EQ(checks::PLCOMP(g.seccion(), 3000.0, 2400.0, 75.0, value, plate), 0);
  const double rf = 7.5 / 10.0, alpha = 3000.0 / 75.0;
  EXPECT_NEAR(value, 1.0 - 7.5 / (25.5 - (10.5 - 15.0 / (alpha * alpha)) * rf * rf), 1e-12);
  EXPECT_EQ(plate, 1) << "the first plate of the four equal ones";

  g = model::GEOMSEC;
  g.puntos[0] = g.puntos[1];  // plate 1 of no width
  EXPECT_EQ(checks::PLCOMP(g.seccion(), 3000.0, 2400.0, 75.0, value, plate), 1);
  EXPECT_TRUE(has_part(errors(), "demasiado peque\xA4o")) << "code page 850";
  EXPECT_EQ(core::STATUS, 1);
}

// A beam-column of two rigid-jointed bars along X (macro-element 1, 6000
// mm), fixed at node 1, in kN and mm: 100 kN of compression in state 1; 50
// kN of tension and 1 kN across at the tip in state 2.  Its profile is the
// I of design variables; allowable stresses 0.30 in tension, 0.20 in
// compression, 0.275 for omega.
// The allowable stresses as the block keeps them, in single precision.
constexpr double kSt = static_cast<double>(0.30f), kSc = static_cast<double>(0.20f), kSw = static_cast<double>(0.275f);

class BeamColumn : public checks_test::AnalysedModel {
 protected:
  void SetUp() override {
    AnalysedModel::SetUp();
    analyse({">COORDENADAS", "1 0 0 0", "2 3000 0 0", "3 6000 0 0", ">RESTRICCIONES", "TODO DZ GX GY",
             "1 DX DY GZ", ">MATERIALES", "1 210 81 0.3", ">PROPIEDADES", "1 5030 0 0 133157 77326917 5633289",
             ">ELEMENTOS", "GRUP BNR", "1 1 2 1 1", "2 2 3 1 1", ">CARGAS", "ESTADO \"Compresion\"",
             "CARGAS EN NUDOS", "3 -100 0 0", "ESTADO \"Traccion y flexion\"", "CARGAS EN NUDOS", "3 50 -1 0",
             ">CARACTERISTICAS DE DISEÑO", "MACROELEMENTOS DE PANDEO", "1 2 1 2", "TENSIONES MAXIMAS",
             "1 0.30 0.20 0.275", "*FIN"},
            "mmkN");
    perfiles({{"DTDS", {300, 150, 10, 7}}});
    enteros("NCD", 1, 1, {0});
    // One constraint of each family in each state, on macro-element 1.
    enteros("I_RPG", 2, 4, {1, 1, 1, 2, 1, 1, 0, 0});
    enteros("I_RPL", 2, 4, {1, 1, 1, 2, 1, 1, 0, 0});
  }
  static constexpr int kNREST = 4;
  std::vector<double> REST = std::vector<double>(kNREST, -9.0);
  std::vector<std::int32_t> I_REST = std::vector<std::int32_t>(4 * kNREST, 0);
  std::vector<std::int32_t> fila(int c) const {
    return {I_REST[static_cast<std::size_t>(c - 1)], I_REST[static_cast<std::size_t>(c - 1 + kNREST)],
            I_REST[static_cast<std::size_t>(c - 1 + 2 * kNREST)]};
  }
};

TEST_F(BeamColumn, BothBucklingFamiliesOverTwoLoadStates) {
  std::int32_t nmep = 0;
  ASSERT_EQ(core::LECMDE_1("NMEP", nmep), 0);
  EXPECT_EQ(nmep, 1) << "one member of two bars: the count of the block's members";
  int nc = 0;
  checks::MRESTPG_V(REST, I_REST, kNREST, 2, nc);
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  checks::mrestpl_v(REST, I_REST, kNREST, 2, nc);
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  ASSERT_EQ(nc, 4);
  EXPECT_EQ(fila(1), (std::vector<std::int32_t>{5, 1, 1}));
  EXPECT_EQ(fila(2), (std::vector<std::int32_t>{5, 1, 2}));
  EXPECT_EQ(fila(3), (std::vector<std::int32_t>{5, 1, 1}));
  EXPECT_EQ(fila(4), (std::vector<std::int32_t>{5, 2, 2})) << "local buckling names the row";

  // Global, state 1: omega of the larger slenderness over the whole member.
  const double A = en("PROPEP", 1, 1), i2 = en("PROPEP", 1, 14), i1 = en("PROPEP", 1, 15);
  const double w = std::max(omega(6000.0 / i1, 210.0, kSw), omega(6000.0 / i2, 210.0, kSw));
  EXPECT_NEAR(REST[0], 1.0 - w * 100.0 / A / kSc, 1e-9);
  EXPECT_EQ(REST[1], 1.0) << "in tension";

  // Local, state 1: compression; the web by the slenderness rule above 75,
  // with sigma_ref 0.24 kN/mm2.
  const double lambda = std::max(6000.0 / i1, 6000.0 / i2), r = (290.0 / 7.0) / 30.0;
  ASSERT_GT(lambda, 75.0);
  EXPECT_NEAR(REST[2], 1.0 - (290.0 / 7.0) / (std::sqrt(0.24 / kSt) * (0.7 - 0.1 * r * r) * lambda), 1e-9);
  // Local, state 2: the bending check of the plates; a flange edge is compressed.
  EXPECT_LT(REST[3], 1.0);
  EXPECT_GT(REST[3], 0.0);
}

TEST_F(BeamColumn, MeanForceAndMemberStressesReadTheEndForcesAsSectionForces) {
  checks::DatosMacroelementos d;
  model::Tabla<const std::int32_t> rows;
  ASSERT_EQ(checks::DatosPandeoMacro("test", "I_RPG", d, rows), 0);
  for (const auto& [s, N0] : {std::pair{1, -100.0}, {2, 50.0}}) {
    double N = 0, zero = 0, Mz = 0, My = 0;
    ASSERT_EQ(checks::ESFMEP(s, 1, d, N, zero, Mz, My), 0);
    EXPECT_NEAR(N, N0, 1e-9) << "tension positive";
  }
  // Pure compression, both ends: measured against the compressive stress.
  double g = 0.0;
  checks::MRESTT_V(1, 1, "TENS", g);
  EXPECT_NEAR(g, 1.0 - (100.0 / en("PROPEP", 1, 1)) / kSc, 1e-9);
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(BeamColumn, RowsOfAnotherStateNoLongerStopTheConstraints) {
  // The rows of state 2 first, as a design may lay them out.
  enteros("I_RPG", 2, 4, {1, 1, 2, 1, 1, 1, 0, 0});
  int nc = 0;
  checks::MRESTPG_V(REST, I_REST, kNREST, 2, nc);
  EXPECT_EQ(core::STATUS, 0);
  ASSERT_EQ(nc, 2);
  EXPECT_EQ(fila(1)[2], 1) << "state by state";
  EXPECT_EQ(fila(2)[2], 2);

  // A macro-element the model does not have.
  enteros("I_RPG", 1, 4, {2, 1, 1, 0});
  nc = 0;
  checks::MRESTPG_V(REST, I_REST, kNREST, 1, nc);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(has_part(errors(), "Macroelemento de pandeo no valido"));
}

}  // namespace
