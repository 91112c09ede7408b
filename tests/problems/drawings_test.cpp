// The drawing model of the built-in problems: what the footing and the
// girder leave in the model view's arrays, and the guards of their counts.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/encoding.hpp"
#include "problems/drawings.hpp"
#include "problems_fixture.hpp"

namespace {

using namespace core::literals;
using problems_test::Cim2;
using problems_test::kViga;
using problems_test::ProblemTest;

class Drawings : public ProblemTest {
 protected:
  static std::vector<float> reals(std::string_view name) {
    const Shape s = shape(name);
    std::vector<float> v(static_cast<std::size_t>(s.nf) * s.nc * s.np);
    core::LECMDR(name, std::span<float>(v.data(), v.size()));
    return v;
  }
  // Coordinate c (1 x, 2 y, 3 z) of point p.
  static double xyz(int p, int c) {
    return reals("CPUN").at(static_cast<std::size_t>((p - 1) + (c - 1) * shape("CPUN").nf));
  }
  static void counts(int points, int lines, int solids) {
    EXPECT_EQ(shape("CPUN").nf, points);
    EXPECT_EQ(shape("LINS").nf, lines);
    EXPECT_EQ(shape("INPE").nf, solids);
    EXPECT_EQ(shape("INPE").nc, 6);
    EXPECT_EQ(shape("INPE").np, 4);
    for (std::string_view name : {"IPOL", "INPO", "NUPO", "ICPO", "EPOL"}) EXPECT_FALSE(exists(name)) << name;
    EXPECT_EQ(view3d::MODELO_GRAFICO.NumPuntos, points);
    EXPECT_EQ(view3d::MODELO_GRAFICO.NumLineas, lines);
  }
  // Every coordinate finite and every face vertex a point drawn.
  static void sound() {
    for (float v : reals("CPUN")) EXPECT_TRUE(std::isfinite(v));
    const int n = shape("CPUN").nf;
    for (int p : ints("INPE")) EXPECT_TRUE(p >= 0 && p <= n) << p;
    if (!exists("LINS")) return;
    for (int p : ints("LINS")) EXPECT_TRUE(p >= 0 && p <= n) << p;
  }
};

TEST_F(Drawings, TheFootingStandsWithItsApexAtGroundLevel) {
  Cim2 c;
  c.anclaje = "TOTAL";
  lee("CIM2", c.lines());
  ASSERT_EQ(core::STATUS, 0);
  diseno({0.4, 0.4, 0.6, 1.0, 1.0, 0.8, 0.01});
  problems::mg_PU();
  ASSERT_EQ(core::STATUS, 0);
  counts(49, 24, 4);
  sound();
  const double drop = 0.3 + 0.2;  // Hs + Hp
  EXPECT_FLOAT_EQ(xyz(21, 3), 0.0f);
  EXPECT_FLOAT_EQ(xyz(5, 3), static_cast<float>(-(drop + 0.6 + 0.8)));
  EXPECT_FLOAT_EQ(xyz(5, 1), -1.4f);  // a1 = 2.8
  EXPECT_FLOAT_EQ(xyz(1, 3), static_cast<float>(-(drop + 3.0)));  // the largest admissible depth
  // A "TOTAL" anchor runs down to the base cover; the third step of a leg
  // is its point on the pedestal's top.
  for (int p = 26; p <= 29; ++p) EXPECT_NEAR(xyz(p, 3), -(drop + 1.4 - 0.1), 1e-6) << p;
  EXPECT_NEAR(xyz(38, 1), -0.6, 1e-6);
  EXPECT_NEAR(xyz(38, 3), 0.3 - drop, 1e-6);
  for (int k : ints("ITLI")) EXPECT_EQ(k, 11);
  for (int k : ints("ICLI")) EXPECT_EQ(k, 19);
  const std::vector<int> colours = ints("ICPE");
  for (int g = 0; g < 4; ++g) EXPECT_EQ(colours.at(static_cast<std::size_t>(g)), g < 3 ? 4 : 26) << g;
  // The pyramid's faces are triangles.
  EXPECT_EQ(ints("INPE").at(2 + 4 * 6 * 3), 0);
  EXPECT_EQ(view3d::TIPO_RESUL.Tipo, "GEOM");
  EXPECT_EQ(view3d::INTERACCION.ModeloSolido, 1);
  EXPECT_EQ(view3d::INTERACCION.Transparencia, 1);
  EXPECT_NEAR(view3d::MODELO_GRAFICO.Max[2], xyz(46, 3), 1e-6) << "framed on the points drawn";
}

TEST_F(Drawings, TheGirderHasItsSolidsBracedPointsStiffenersAndLoads) {
  lee("VA10", problems_test::va10());
  ASSERT_EQ(core::STATUS, 0);
  diseno(kViga);
  view3d::ATRIB_DIBUJO.EscalaPerfiles = 3.0f;
  problems::mg_PU();
  ASSERT_EQ(core::STATUS, 0);
  // nb = 4, m = 10, nq = 10.
  counts(241, 13, 26);
  sound();
  // The section drawn three times as large; the girder itself untouched.
  EXPECT_FLOAT_EQ(xyz(16, 2), 3.0f * (40.0f + 2.0f));
  EXPECT_FLOAT_EQ(xyz(17, 1), 1000.0f);
  const problems::ParametrosVA10& p = problems::PARAMETROS_VA10;
  EXPECT_EQ((std::array<double, 7>{p.h, p.e, p.bs, p.bi, p.e1s, p.e1i, p.hl}),
            (std::array<double, 7>{80.0, 0.8, 30.0, 30.0, 2.0, 2.0, 16.0}));
  EXPECT_EQ(texts("ETPE", 8).at(0), "PE 00001");
  EXPECT_EQ(I("ITPU", 33), 1111);
  EXPECT_EQ(I("ITPU", 34), 1011);
  EXPECT_EQ(I("ITPU", 35), 1001);
  EXPECT_EQ(core::trimmed(view3d::CAMARA.EjeArriba), "EjeY");
  EXPECT_EQ(view3d::INTERACCION.OcultarPartes, 0);
}

TEST_F(Drawings, AGirderShorterThanItsSpacingsDrawsOneOfEachAtTheSupport) {
  lee("VA10", problems_test::va10());
  problems::PARAMETROS_VA10.L = 40.0;  // nb = m = nq = 0
  problems::PARAMETROS_VA10.P = 0.0;   // and no point load to size the arrows by
  diseno(kViga);
  problems::mg_PU();
  ASSERT_EQ(core::STATUS, 0);
  counts(34 + 1 + 16 + 4 + 2, 3, 4 + 2);
  sound();
  EXPECT_FLOAT_EQ(xyz(35, 1), 0.0f);
}

TEST_F(Drawings, NoFamilyIsFilledBeyondItsCapacity) {
  lee("VA10", problems_test::va10());
  diseno({80.0, 0.8, 30.0, 30.0, 2.0, 2.0, 1.0, 16.0});  // a stiffener every centimetre
  problems::mg_PU();
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_LE(shape("CPUN").nf, 1000);
  EXPECT_LE(shape("INPE").nf, 1000);
  sound();
}

TEST_F(Drawings, AnIdentifierWithoutAGeometryIsReported) {
  lee("CIM2", Cim2{}.lines());
  diseno({0.4, 0.4, 0.6, 1.0, 1.0, 0.8, 0.01});
  input::ParamsCP.IDPU = "CIM7";
  problems::mg_PU();
  EXPECT_EQ(core::STATUS, 1);
  std::vector<std::string> e;
  for (const std::string& l : errors()) e.push_back(platform::latin1_to_utf8(l));
  EXPECT_TRUE(in_order(e, {"**ERROR**", "Tipo de cimentación *CIM7* no válido"}));
}

}  // namespace
