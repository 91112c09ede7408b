// The drawing model of the built-in problems: what the footing and the
// girder leave in the model view's arrays, and the guards of their counts.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/encoding.hpp"
#include "problems/drawings.hpp"
#include "problems_fixture.hpp"

namespace {

using namespace core::literals;
using problems_test::Cim2;
using problems_test::Cim5;
using problems_test::kPatas;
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

// ---- the separate-legs foundation ------------------------------------------------

// The design kPatas with some variables changed (k from 1).
std::vector<double> patas(std::initializer_list<std::pair<int, double>> changes) {
  std::vector<double> d = kPatas;
  for (const auto& [k, v] : changes) d.at(static_cast<std::size_t>(k - 1)) = v;
  return d;
}

class Sketch : public Drawings {
 protected:
  void dibuja(const std::vector<double>& d) {
    diseno(d);
    problems::mg_PU();
    ASSERT_EQ(core::STATUS, 0);
  }
  static double x(int p) { return xyz(p, 1); }
  static double y(int p) { return xyz(p, 2); }
};

TEST_F(Sketch, ThePlanAndTwoElevationsHave63PointsAnd65Lines) {
  lee("CIM5", Cim5{}.lines());
  ASSERT_EQ(core::STATUS, 0);
  dibuja(kPatas);
  EXPECT_EQ(shape("CPUN").nf, 63);
  EXPECT_EQ(shape("LINS").nf, 65);
  for (std::string_view name : {"IPOL", "INPE"}) EXPECT_FALSE(exists(name)) << name;
  EXPECT_EQ(view3d::MODELO_GRAFICO.NumPuntos, 63);
  sound();
  for (int p = 1; p <= 63; ++p) {
    EXPECT_EQ(I("NUPU", p), p);
    EXPECT_EQ(I("ITPU", p), 1);
    EXPECT_EQ(I("ICPU", p), 1);
    EXPECT_EQ(xyz(p, 3), 0.0f);
  }
  // Styles and colours by family: outlines, ground lines, anchors, local
  // axes, reference box.
  std::map<std::pair<int, int>, int> families;
  const std::vector<int> kinds = ints("ITLI"), colours = ints("ICLI");
  for (std::size_t j = 0; j < 65; ++j) {
    ++families[{kinds[j], colours[j]}];
    EXPECT_EQ(colours[j], colours[j + 65]) << "both ends alike";
  }
  EXPECT_EQ(families, (std::map<std::pair<int, int>, int>{{{1, 2}, 53}, {{1, 14}, 4}, {{4, 5}, 2}, {{3, 7}, 2},
                                                            {{1, 3}, 4}}));
  // a1 = b1 = 2.1, a2 = 1.1, a3 = 0.5; the elevations stand b1 + gap above
  // the plan, the yz one a1 + gap to the right (gap = 0.15 (a1 + b1)).
  const double gap = 0.15 * 4.2, ye = 2.1 + gap;
  EXPECT_FLOAT_EQ(x(2), 2.1f);
  EXPECT_FLOAT_EQ(y(12), 2.1f);
  EXPECT_FLOAT_EQ(x(3), 0.5f);
  EXPECT_FLOAT_EQ(x(5), 0.8f);
  EXPECT_NEAR(x(13) - x(5), (1.8 + 0.3) * std::tan(3 * 0.017453293), 1e-6) << "the shaft's top leans with it";
  EXPECT_FLOAT_EQ(y(18), static_cast<float>(ye));
  EXPECT_FLOAT_EQ(x(35), static_cast<float>(2.1 + gap));
  EXPECT_NEAR(y(32), ye + 2.5 + 0.3 + 0.1, 1e-6) << "the apex";
  EXPECT_LT(x(47), x(45)) << "the yz elevation is mirrored";
  EXPECT_GT(x(30), x(28));
  EXPECT_FLOAT_EQ(x(58), static_cast<float>(0.7 * 4.2));
  EXPECT_FLOAT_EQ(x(59) - x(58), static_cast<float>(0.9 * 0.5 * 4.2));
  EXPECT_FLOAT_EQ(y(60), static_cast<float>(0.5 * 4.2));
  for (int p = 1; p <= 61; ++p) {
    EXPECT_GT(x(p), x(62));
    EXPECT_GT(y(p), y(62));
    EXPECT_LT(x(p), x(63));
    EXPECT_LT(y(p), y(63));
  }
}

TEST_F(Sketch, AnUprightShaftStandsOverItsBaseAndATotalAnchorReachesTheBaseCover) {
  lee("CIM5", Cim5{}.lines());
  problems::PARAMETROS_CIM5.HPIR = 0.0;
  problems::PARAMETROS_CIM5.Z0 = 0.0;
  dibuja(patas({{19, 0.0}, {20, 0.0}}));
  for (auto [top, ground] : {std::pair{13, 5}, {14, 6}, {15, 7}, {16, 8}}) {
    EXPECT_FLOAT_EQ(x(top), x(ground)) << top;
    EXPECT_FLOAT_EQ(y(top), y(ground)) << top;
  }
  problems::IniDibujoCim5();
  dibuja(patas({{19, 4.0}, {20, 0.0}}));
  const double ye = y(18);
  EXPECT_NEAR(y(34) - ye, 0.1, 1e-6) << "RBASE above the base";
  EXPECT_NEAR((x(33) - x(34)) / (y(33) - y(34)), std::tan(4 * 0.017453293), 1e-6) << "along the shaft";
  EXPECT_NEAR(x(51), x(50), 1e-6) << "upright in yz";
}

TEST_F(Sketch, LaterDesignsAreDrawnInTheFirstOnesFrameUntilTheNextLoad) {
  lee("CIM5", Cim5{}.lines());
  dibuja(kPatas);
  const float x62 = static_cast<float>(x(62)), x63 = static_cast<float>(x(63)), y63 = static_cast<float>(y(63));
  const float cx = static_cast<float>((x(1) + x(12)) / 2);
  // A wider and deeper foundation: centred where the first one stood, at
  // the same scale, beyond the kept extents.
  const std::vector<double> larger = patas({{2, 1.0}, {9, 3.0}});
  dibuja(larger);
  EXPECT_EQ(x(62), x62);
  EXPECT_EQ(x(63), x63);
  EXPECT_EQ(y(63), y63);
  EXPECT_FLOAT_EQ(static_cast<float>((x(1) + x(12)) / 2), cx);
  EXPECT_GT(x(36), x(63)) << "the yz elevation's base runs out of the frame";
  EXPECT_GT(y(32), y(63)) << "and so does the apex";
  // A new load fixes a new frame.
  lee("CIM5", Cim5{}.lines());
  dibuja(larger);
  EXPECT_LT(x(36), x(63));
  EXPECT_LT(y(32), y(63));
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
