// Tower members by the ASCE rules on analysed models in kp and cm: the
// bars met at an X crossing and along a leg, the slenderness and effective
// slenderness, the stress and slenderness checks, the bolt counts and the
// maintenance load.
#include "checks/tower_members.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "analysed_model.hpp"
#include "checks/tower_bars.hpp"
#include "checks/tower_bolts.hpp"

namespace {

using namespace core::literals;

using checks_test::kSerie;

// The cross and the leg of the fixture, the leg of angle T1.
class Tower : public checks_test::AnalysedModel {
 protected:
  void SetUp() override {
    AnalysedModel::SetUp();
    database("Perfiles/LT.PER", kSerie);
    analyse(checks_test::cruce_y_pata(1), "cmkp");
  }
  // The bolt data of design profile 1 (property set 1) and the bolts of
  // every element.
  static void tornillos(int n) {
    enteros("NPD", 1, 1, {1});
    enteros("INPD", 1, 1, {1});
    enteros("NTOR", 8, 1, std::vector<int>(8, n));
    dobles("DTOR", 1, 1, {1.6});
    dobles("EPER", 1, 1, {0.6});
    dobles("BPER", 1, 1, {6.0});
  }
  struct Esbeltez {
    int rc = -1;
    double l1 = 0, l = 0, klr = 0;
  };
  static Esbeltez esbeltez(int e, int s, int ind1, int ind2) {
    Esbeltez r;
    r.rc = checks::EsbeltezASCE(e, s, ind1, ind2, "test", r.l1, r.l, r.klr);
    return r;
  }
};

TEST_F(Tower, BarsMetAtTheCrossingAndAlongTheLeg) {
  double LC = 0.0;
  int JB = 0;
  ASSERT_EQ(checks::BARRAS_CR_OLD(1, LC, JB), 0);
  EXPECT_NEAR(LC, 150.0, 1e-9) << "the other half of the diagonal";
  EXPECT_EQ(JB, 3) << "the first half of the crossing diagonal";
  ASSERT_EQ(checks::BARRAS_CR_OLD(3, LC, JB), 0);
  EXPECT_EQ(JB, 1);
  double LA = 0.0;
  ASSERT_EQ(checks::BARRAS_ALI_OLD(7, LA), 0);
  EXPECT_NEAR(LA, 200.0, 1e-9) << "the longer continuation of the two ends";
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(Tower, ReportsOfTheBarSearches) {
  double LC = 0.0, LA = 0.0;
  int JB = 0;
  EXPECT_EQ(checks::BARRAS_CR_OLD(5, LC, JB), 1) << "bars of another class are no candidates";
  EXPECT_TRUE(in_order(errors(), {"*ERROR*", "No hay barra alineada con la barra            5"}))
      << testing::PrintToString(errors());
  tipo(3, 1111);  // bar 3 leaves the class: one bracing bar is left
  EXPECT_EQ(checks::BARRAS_CR_OLD(1, LC, JB), 1);
  EXPECT_TRUE(has_part(errors(), "Solo hay una barra arriostrantede la barra            1"))
      << testing::PrintToString(errors());
  EXPECT_EQ(checks::BARRAS_ALI_OLD(5, LA), 1);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(has_part(errors(), "BARRAS_ALI_OLD"));
}

TEST_F(Tower, EffectiveSlendernessOfTheClasses) {
  tornillos(2);
  // Bar 1: lambda1 = 150 / 1 governs (2 x 150 / 2.5 = 120): restrained at one end.
  Esbeltez r = esbeltez(1, 1, 2, 2);
  ASSERT_EQ(r.rc, 0);
  EXPECT_NEAR(r.l1, 150.0, 1e-9);
  EXPECT_NEAR(r.l, 150.0, 1e-9);
  EXPECT_NEAR(r.klr, 28.6 + 0.762 * 150.0, 1e-9);
  EXPECT_NEAR(r.klr, 142.9, 1e-9);
  tornillos(1);
  EXPECT_NEAR(esbeltez(1, 1, 2, 2).klr, 150.0, 1e-9) << "one bolt";
  EXPECT_NEAR(esbeltez(1, 1, 1, 1).klr, 150.0, 1e-9) << "class 1: KL/r = lambda";
  // The bracing bar's tension halves the crossing length: bar 3 (ry = 1)
  // braced by bar 1, compressed in state 1, stretched in state 2.
  EXPECT_NEAR(esbeltez(3, 1, 2, 2).l, 300.0, 1e-9);
  EXPECT_NEAR(esbeltez(3, 2, 2, 2).l, 225.0, 1e-9);
  EXPECT_NEAR(esbeltez(3, 1, 2, 5).l, 225.0, 1e-9);
  // The leg: its continuation (200) on ry.
  EXPECT_NEAR(esbeltez(7, 1, 1, 4).l, 150.0, 1e-9) << "(150 + 200) / 2.5 = 140 does not govern";
  tornillos(2);
  EXPECT_EQ(esbeltez(1, 1, 1, 5).rc, 1);
  EXPECT_TRUE(in_order(errors(), {"**ERROR** en ind1= 1", "Indice ind2=            5  no valido"}))
      << testing::PrintToString(errors());
}

TEST_F(Tower, AtASlendernessOf120TheLongColumnIsTaken) {
  tornillos(2);
  // Bar 1 on a radius of 1.25 in place of 1: lambda1 = 150 / 1.25 = 120,
  // and the crossing's (150 + 150) / 2.5 = 120 as well, restrained at one end.
  core::PONPREF("####", "####");
  int pos = 0;
  ASSERT_EQ(core::BUSCA("PROE", pos), 0);
  int nf = 0, nc = 0, np = 0, words = 0;
  std::string type;
  ASSERT_EQ(core::TAMANO("PROE", nf, nc, np, type, words), 0);
  *core::DA(pos + (12 - 1) * nf) = 4.0 * 1.25 * 1.25;  // In of set 1
  core::PONPREF("Vort", "ane ");
  mueve_arrays();  // the element service looks its arrays up again
  const Esbeltez r = esbeltez(1, 1, 2, 2);
  EXPECT_EQ(r.l, 120.0);
  EXPECT_NEAR(r.klr, 28.6 + 0.762 * 120.0, 1e-12) << "not 60 + 0.5 x 120";
}

TEST_F(Tower, StressAndSlendernessChecks) {
  tornillos(2);
  // The leg bar 6 as a member of class 1 (1111): 500 kp of compression in
  // state 1, of tension in state 2.
  const double N = fx1(6, 1);
  ASSERT_NEAR(N, 500.0, 1e-9);
  tipo(4, 1111);
  double v = 0.0;
  checks::RESTT_ASCE(6, 1, v);
  // KL/r = 100 / 1: Fa = 2400 (1 - 100^2 / (2 Cc^2)), Cc = pi sqrt(2 E / SIGC).
  const double Cc = 3.1415926536 * std::sqrt(2.0 * 2.1e6 / 2400.0);
  const double Fa = 2400.0 * (1.0 - 100.0 * 100.0 / (2.0 * Cc * Cc));
  EXPECT_NEAR(Fa, 1705.2, 0.05);
  EXPECT_NEAR(v, 1.0 - 500.0 / (4.0 * Fa), 1e-12) << "a compressed pinned bar: the critical stress";
  checks::RESTT_ASCE(6, 2, v);
  EXPECT_NEAR(v, 1.0 - (500.0 / (4.0 - 1.6 * 0.6)) / 2600.0, 1e-12) << "in tension: the section less one hole";

  checks::RESTE_ASCE(6, 2, 300.0f, 200.0f, v);
  EXPECT_NEAR(v, 1.0 - 100.0 / 300.0, 1e-12) << "tension: L / rn on ESBT";
  checks::RESTE_ASCE(6, 1, 300.0f, 200.0f, v);
  EXPECT_NEAR(v, 1.0 - 100.0 / 200.0, 1e-12);
  tipo(4, 0);
  v = 0.0;
  checks::RESTE_ASCE(6, 1, 300.0f, 200.0f, v);
  EXPECT_EQ(v, 1.0) << "no structural type";
  checks::TENCR_ASCE(6, 1, v);
  EXPECT_EQ(v, 1.0);
  EXPECT_EQ(core::STATUS, 0);

  tipo(4, 3311);
  checks::TENCR_ASCE(6, 1, v);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(in_order(errors(), {"Tipo estructural ASCE no valido", "Tipo introducido: 3311", "Tipos decodificados:",
                                  "ind1= 3 ind2= 3 ind3=1 ind4= 1"}))
      << testing::PrintToString(errors());
  core::STATUS = 0;
  tipo(4, 5211);
  checks::RESTE_ASCE(6, 1, 300.0f, 200.0f, v);
  EXPECT_EQ(core::STATUS, 1) << "a class the curves do not know";
  EXPECT_TRUE(has_part(errors(), "Tipo introducido: 5211"));
}

TEST_F(Tower, StressOfTheMaintenanceLoad) {
  dobles("PESOM", 1, 1, {100.0});
  dobles("DIRPM", 3, 1, {0.0, 1.0, 0.0});
  double s = 0.0;
  checks::REST_PM(6, s);  // a leg bar along the load
  EXPECT_NEAR(s, 100.0 / (2.0 * 4.0), 1e-6);
  dobles("DIRPM", 3, 1, {1.0, 0.0, 0.0});
  checks::REST_PM(6, s);  // at right angles
  EXPECT_NEAR(s, 100.0 * 100.0 / (4.0 * 10.0), 1e-6);
  EXPECT_EQ(core::STATUS, 0);
}

// Four bars of 100 between nodes fixed at x = 0 and held across at x = 100,
// pulled with 1000, 1000, 10000 and 10000 kp; types 2111, 1111, 1111 and
// 2112 (double shear).  Bolts of 1.6 cm through 0.6 cm, tensile stress 2600.
class Bolts : public checks_test::AnalysedModel {
 protected:
  void SetUp() override {
    AnalysedModel::SetUp();
    database("Perfiles/LT.PER", kSerie);
    analyse({">COORDENADAS", "1 0 0 0", "2 100 0 0", "3 0 50 0", "4 100 50 0", "5 0 100 0", "6 100 100 0",
             "7 0 150 0", "8 100 150 0", ">RESTRICCIONES", "TODO DZ GX GY GZ", "1 DX DY", "3 DX DY", "5 DX DY",
             "7 DX DY", "2 DY", "4 DY", "6 DY", "8 DY", ">MATERIALES", "1 2.1E6 8.1E5 0.3", ">PROPIEDADES",
             "1 LT T1", ">ELEMENTOS", "GRUP BNA", "1 1 2 1 1 0 1", "2 3 4 1 1 0 2", "3 5 6 1 1 0 3",
             "4 7 8 1 1 0 4", ">CARGAS", "ESTADO \"Traccion\"", "CARGAS EN NUDOS", "2 1000 0 0", "4 1000 0 0",
             "6 10000 0 0", "8 10000 0 0", ">CARACTERISTICAS DE DISEÑO", "TIPOS ESTRUCTURALES", "1 2111", "2 1111",
             "3 1111", "4 2112", "TENSIONES MAXIMAS", "1 2600.0 2400.0 2400.0", "*FIN"},
            "cmkp");
    enteros("NPD", 1, 1, {1});
    enteros("INPD", 1, 1, {1});
    textos("GAMAD", 8, {"LT"});
    textos("COND", 12, {"LT"});
    textos("IDPERF", 12, {""});
    mueve_arrays();  // the element service looks the design data up
  }
  static void tiptor(std::string_view t) {
    core::PONPREF("####", "####");
    textos("TIPTOR", 8, {std::string(t)});
    core::PONPREF("Vort", "ane ");
  }
  static std::vector<int> ntor() {
    std::vector<std::int32_t> v(8, 0);
    core::LECMDE("NTOR", v);
    return {v.begin(), v.begin() + 4};
  }
};

TEST_F(Bolts, BoltCountsOfTheMembers) {
  tiptor("ORD 4t");
  ASSERT_EQ(checks::MTORNIL(), 0) << testing::PrintToString(errors()) << testing::PrintToString(warnings());
  EXPECT_DOUBLE_EQ(en("DTOR", 1), 1.6);
  EXPECT_DOUBLE_EQ(en("EPER", 1), 0.6);
  EXPECT_DOUBLE_EQ(en("BPER", 1), 6.0);
  std::vector<std::string> label(1, std::string(12, ' '));
  // Shear 0.65 x 1.6^2 x 0.785398 x 2400 = 3136.6 against bearing 2 x 1.6 x
  // 0.6 x 2400 = 4608: 1000 needs 1 bolt (2 in class 1), 10000 needs 4;
  // in double shear the bearing (4608) governs: 3.
  EXPECT_EQ(ntor(), (std::vector<int>{1, 2, 4, 3}));
  EXPECT_EQ(dato(3, "DTOR"), 1.6) << "the element service answers the bolt data";

  tiptor("CAL 5t");
  ASSERT_EQ(checks::MTORNIL(), 0);
  // Shear 0.8 x 2.56 x 0.785398 x 3000 = 4825.5, bearing 2.5 x 0.96 x 2600 =
  // 6240: 10000 needs 3 (4 in class 1); in double shear the bearing: 2.
  EXPECT_EQ(ntor(), (std::vector<int>{1, 2, 4, 2}));
}

TEST_F(Bolts, FaultsOfTheBoltData) {
  tiptor("ORD 6t");
  EXPECT_EQ(checks::MTORNIL(), 1);
  EXPECT_TRUE(in_order(errors(), {"**ERROR**", "Tipo de tornillo *ORD 6t  * no valido"}))
      << testing::PrintToString(errors());
  core::STATUS = 0;
  // A profile without bolt diameter carries nothing: no division by zero.
  std::vector<std::string> serie = kSerie;
  serie[7] = "T1             6.0       0.6       0.0       4.0      10.0";
  database("Perfiles/LT.PER", serie);
  tiptor("ORD 4t");
  EXPECT_EQ(checks::MTORNIL(), 1);
  EXPECT_TRUE(has_part(errors(), "Capacidad de tornillo o esfuerzo no validos"));
  EXPECT_EQ(core::STATUS, 1);
}

}  // namespace
