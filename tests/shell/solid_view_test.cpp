// The bodies, glyphs and layers of the model view drawn: member solids and
// their sections, supports, axes, loads, nodal forces and diagrams, probed
// in the pixels of model window 1 where points of the members' frames
// project.
#include <cmath>
#include <functional>
#include <limits>

#include "model_view_support.hpp"
#include "results/laws.hpp"
#include "results/nodal_force_info.hpp"
#include "view3d/diagrams.hpp"
#include "view3d/frame.hpp"
#include "view3d/loads.hpp"
#include "view3d/members.hpp"
#include "view3d/views.hpp"

namespace {

namespace fs = std::filesystem;
using view_test::colour_of;
using view_test::Rgb;
using P3 = std::array<double, 3>;

class SolidView : public view_test::ModelView {
 protected:
  void SetUp() override {
    ModelView::SetUp();
    view3d::ESCALAS = {};
  }
  void TearDown() override {
    view3d::ESCALAS = {};
    ModelView::TearDown();
  }
  static double px() { return view3d::PROYECCION.TamPixel; }
  // The 3 x 3 pixels round a model point, each against a test.
  static bool every(const P3& p, const std::function<bool(const Rgb&)>& test) {
    const auto c = pixel_of(p[0], p[1], p[2]);
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (!test(at(c[0] + dx, c[1] + dy))) return false;
    return true;
  }
  static bool filled(const P3& p) {
    return every(p, [](const Rgb& c) { return !near(c, background()); });
  }
  static bool empty(const P3& p) {
    return every(p, [](const Rgb& c) { return near(c, background()); });
  }
  static bool shows(const P3& p, int colour) { return ModelView::shows(p[0], p[1], p[2], colour_of(colour)); }
  // Something drawn in the 3 x 3 pixels round a model point.
  static bool ink(const P3& p) { return !empty(p); }
  // Pixels of a colour in a box of w x h pixels whose lower left corner is
  // the pixel of a model point.
  static int count(const P3& p, int w, int h, const Rgb& colour) {
    const auto c = pixel_of(p[0], p[1], p[2]);
    int n = 0;
    for (int x = c[0]; x < c[0] + w; ++x)
      for (int y = c[1] - 3; y < c[1] + h; ++y) n += near(at(x, y), colour) ? 1 : 0;
    return n;
  }
  static P3 plus(const P3& a, const P3& b, double f = 1.0) { return {a[0] + f * b[0], a[1] + f * b[1], a[2] + f * b[2]}; }
  // The profile series of the program, for the members that name them.
  void install_profiles() {
    fs::copy(fs::path(VORTANE_SOURCE_DIR) / "Perfiles", dir_ / "Perfiles", fs::copy_options::recursive);
  }
  static void lighting_off() {
    view3d::INTERACCION.Iluminacion = 0;
    view3d::DibujoModelo();
  }
};

// Seven members 4 m long along X, one every metre in Y: boxes of b x h with
// K beside (width b seen from above) and above (width h), boxes from the
// area of a rigid-jointed bar, a rod of De, and pinned rods from their
// area, the last one capped at 30 pixels.
constexpr const char* kMiembros =
    "*CONTROL DEL PROBLEMA\nIDPR = MIEMBROS\nTITU = \"Miembros\"\nIDPU = TOEF\nTIPEJ = AMEF\nTIPEST = EE_NR\n"
    "PAEF = ULVO\nSISUNI = SI\n*PARAMETROS DE ANALISIS\n>TIPO DE ANALISIS\nTIPAN = LINE\n>COORDENADAS\n"
    "1 0 0 0 L 7 2 0 1 0\n2 4 0 0 L 7 2 0 1 0\n>RESTRICCIONES\n1 DX DY DZ GX GY GZ\n>MATERIALES\n"
    "1 2.1E11 8.1E10 0.3 78500\n>PROPIEDADES\n1 0.18 0 0 1E-3 1E-3 1E-3 0.3 0.6\n2 0.08 0 0 1E-3 1E-3 1E-3\n"
    "3 0.05 0 0 1E-3 1E-3 1E-3 0 0 0.3 0.02\n4 0.005\n5 0.05\n>ELEMENTOS\nGRUP BNR\n1 1 2 1 1 0 0\n"
    "2 3 4 1 1 0 0 CAR 0 0 1\n3 5 6 1 2 0 0\n4 7 8 1 2 0 0 CAR 0 0 1\n5 9 10 1 3 0 0\nGRUP BNA\n6 11 12 1 4 0 0\n"
    "7 13 14 1 5 0 0\n*FIN\n";

TEST_F(SolidView, MembersAreBodiesOfTheirSections) {
  load_text("miembros.dvt", kMiembros);
  command(40209);
  ASSERT_EQ(view3d::INTERACCION.ModeloSolido, 1);
  const double box = std::sqrt(0.08 / 2);
  struct Caso {
    const char* what;
    double half;  // half the width seen from above, model units
  };
  const double cap = 15 * px();
  const std::vector<Caso> cases{{"b x h, K beside", 0.15},
                                {"b x h, K above", 0.30},
                                {"rigid bar from its area", box / 2},
                                {"rigid bar from its area, K above", box},
                                {"rod of De", 0.15},
                                {"pinned rod from its area", std::sqrt(20 * 0.005 / std::numbers::pi) / 2},
                                {"pinned rod capped at 30 pixels", cap}};
  ASSERT_LT(cases[5].half, cap);
  for (std::size_t j = 0; j < cases.size(); ++j) {
    SCOPED_TRACE(cases[j].what);
    const double y = static_cast<double>(j), w = cases[j].half;
    for (double side : {1.0, -1.0}) {
      EXPECT_TRUE(filled({2, y + side * (w - 3 * px()), 0}));
      EXPECT_TRUE(empty({2, y + side * (w + 3 * px()), 0}));
    }
  }
}

TEST_F(SolidView, WireFrameAndPointsDrawTheEdgesAndTheMidSection) {
  load_text("miembros.dvt", kMiembros);
  command(40162);
  ASSERT_EQ(view3d::INTERACCION.ModeloAlambrico, 1);
  // The box is its edges: the faces stay open.
  EXPECT_TRUE(empty({2, 0, 0}));
  EXPECT_TRUE(shows({2, 0.15, 0}, core::kElemento));
  command(40152);
  ASSERT_EQ(view3d::INTERACCION.ModeloPuntos, 1);
  // Points: the vertices of the ends' outlines and of the mid-section only.
  EXPECT_TRUE(shows({4, 0.15, 0}, core::kElemento));
  EXPECT_TRUE(empty({4, 0.075, 0}));
  EXPECT_TRUE(empty({1, 0.15, 0}));
  // The mid-section faces the member's axis: seen from an octant its four
  // corners show, and nothing a quarter along.
  command(40311);
  int corners = 0;
  for (double y : {-0.15, 0.15})
    for (double z : {-0.3, 0.3}) {
      corners += shows({2, y, z}, core::kElemento) ? 1 : 0;
      EXPECT_TRUE(empty({1, y, z}));
    }
  EXPECT_GE(corners, 3);
}

// IPE 600 members: b 220, h 600; the section turned by Beta 90, by K below
// the member (a roll of 270) and by both (back where it was).
TEST_F(SolidView, AProfileIsItsOutlineTurnedByBetaAndByTheRoll) {
  install_profiles();
  load_text("perfiles.dvt",
            "*CONTROL DEL PROBLEMA\nIDPR = PERFILES\nTITU = \"Perfiles\"\nIDPU = TOEF\nTIPEJ = AMEF\nTIPEST = EE_NR\n"
            "PAEF = ULVO\nSISUNI = SI\n*PARAMETROS DE ANALISIS\n>TIPO DE ANALISIS\nTIPAN = LINE\n>COORDENADAS\n"
            "1 0 0 0 L 4 2 0 1 0\n2 4 0 0 L 4 2 0 1 0\n>RESTRICCIONES\n1 DX DY DZ GX GY GZ\n>MATERIALES\n"
            "1 2.1E11 8.1E10 0.3 78500\n>PROPIEDADES\n1 IPE 600\n2 IPE 600 90\n>ELEMENTOS\nGRUP BNR\n"
            "1 1 2 1 1 0 0\n2 3 4 1 2 0 0\n3 5 6 1 1 0 0 CAR 0 0 -1\n4 7 8 1 2 0 0 CAR 0 0 -1\n*FIN\n");
  const double b = 0.22, h = 0.6;
  command(40209);
  const std::array<double, 4> widths{b, h, h, b};
  for (std::size_t j = 0; j < widths.size(); ++j) {
    SCOPED_TRACE(j);
    const double y = static_cast<double>(j), w = widths[j] / 2;
    EXPECT_TRUE(filled({2, y + w - 3 * px(), 0}));
    EXPECT_TRUE(empty({2, y + w + 3 * px(), 0}));
    EXPECT_TRUE(filled({2, y - w + 3 * px(), 0}));
  }
  // Seen as points, the vertices of the end's outline lie where the
  // outline puts them: the flange tips, or, turned, the flanges' faces,
  // with nothing between them and the web.
  command(40152);
  for (std::size_t j : {0u, 3u}) {
    SCOPED_TRACE(j);
    const double y = static_cast<double>(j);
    for (double side : {1.0, -1.0}) {
      EXPECT_TRUE(ink({4, y + side * b / 2, 0}));
      EXPECT_TRUE(empty({4, y + side * b / 4, 0}));
    }
  }
  for (std::size_t j : {1u, 2u}) {
    SCOPED_TRACE(j);
    const double y = static_cast<double>(j);
    for (double side : {1.0, -1.0}) {
      EXPECT_TRUE(ink({4, y + side * h / 2, 0}));
      EXPECT_TRUE(empty({4, y + side * h / 4, 0}));
    }
  }
}

// The pinned support of node 1 of the truss stands under it (the view's up
// axis is Y), 12.6 pixels high to its block and plate; node 2's rollers
// along Y and Z, node 3's along Z.
TEST_F(SolidView, SupportsStandAwayFromTheirNodesAtTheirSize) {
  load_example("celosia.dvt");
  ASSERT_EQ(core::trimmed(view3d::CAMARA.EjeArriba), "EjeY");
  const double S = 12.6 * px();
  const P3 n1{0, 0, 0}, n2{4, 0, 0}, n3{2, 3, 0};
  EXPECT_TRUE(filled(plus(n1, {0, -0.5 * S, 0})));
  EXPECT_TRUE(empty(plus(n1, {0, 0.5 * S, 0})));
  // The pinned support's plate, 1.5 S from the node, 1.06 S to each side.
  EXPECT_TRUE(shows(plus(n1, {0.9 * S, -1.55 * S, 0}), core::kGrisO));
  EXPECT_TRUE(empty(plus(n1, {1.3 * S, -1.55 * S, 0})));
  EXPECT_TRUE(empty(plus(n1, {0, -1.6 * S - 3 * px(), 0})));
  // One pin: nothing of a roller along Z round node 1.
  const P3 beside{0.6 * S, 0.3 * S, 0};
  EXPECT_TRUE(empty(plus(n1, beside)));
  // Node 2: the roller along Y under it, the one along Z seen from its
  // apex, a square round the node.
  EXPECT_TRUE(filled(plus(n2, {0, -0.5 * S, 0})));
  EXPECT_TRUE(filled(plus(n2, beside)));
  EXPECT_TRUE(filled(plus(n3, beside)));
  EXPECT_TRUE(empty(plus(n3, {0, -1.2 * S, 0})));
}

TEST_F(SolidView, AFixedBaseIsABlockAndAPinnedOneAPyramid) {
  load_example("portico.dvt");
  const double S = 12.6 * px();
  // Node 1 is fixed (2333), node 3 pinned (its out-of-plane restraints
  // aside): 0.5 S beside the axis, 0.3 S under the node, only the block.
  EXPECT_TRUE(filled({0.5 * S, -0.3 * S, 0}));
  EXPECT_TRUE(empty({12 + 0.5 * S, -0.3 * S, 0}));
  EXPECT_TRUE(filled({12, -0.3 * S, 0}));
}

TEST_F(SolidView, ModelAxesAndElementAxes) {
  load_example("portico.dvt");
  command(40300);  // no loads
  command(40245);
  ASSERT_EQ(view3d::ATRIB_DIBUJO.EjesModelo, 1);
  const Rgb red = colour_of(core::kRojoM);
  // X: a shaft of 65 pixels, a head of 19.5 to 84.5, its label beyond.
  EXPECT_TRUE(ModelView::shows(40 * px(), 0, 0, red));
  EXPECT_TRUE(ModelView::shows(70 * px(), 0, 0, red));
  EXPECT_FALSE(ModelView::shows(90 * px(), 0, 0, red));
  EXPECT_GT(count({84.5 * px(), 0, 0}, 14, 14, colour_of(core::kGrisO)), 3);
  // The element axes of beam 4 (node 4 at (0, 4) to node 5 at (6, 4)):
  // half as long, from a fifth of its length; its y axis up.
  const P3 origin{1.2, 4, 0};
  EXPECT_FALSE(ModelView::shows(1.2 + 20 * px(), 4, 0, red));
  EXPECT_TRUE(empty(plus(origin, {0, 20 * px(), 0})));
  command(40252);
  ASSERT_EQ(view3d::ATRIB_DIBUJO.EjesElementos, 1);
  EXPECT_TRUE(ModelView::shows(1.2 + 20 * px(), 4, 0, red));
  EXPECT_FALSE(ModelView::shows(1.2 + 50 * px(), 4, 0, red));
  EXPECT_TRUE(shows(plus(origin, {0, 20 * px(), 0}), core::kVerdeM));
  EXPECT_TRUE(empty(plus(origin, {0, 50 * px(), 0})));
}

// Two pinned bars from node 1 (fixed): along X to node 2 and along Y to
// node 3.  States: FY -800 at node 2; FX 400 at node 3; thermal -15 on bar
// 1 and 20 on bar 2.  Combinations 1 + 2, 1 + 2 x 2 and 1 + 2 x 1e-7; an
// envelope of 1 and 2.
constexpr const char* kCargas =
    "*CONTROL DEL PROBLEMA\nIDPR = CARGAS\nTITU = \"Cargas\"\nIDPU = TOEF\nTIPEJ = AMEF\nTIPEST = EE_NA\n"
    "PAEF = ULVO\nSISUNI = SI\n*PARAMETROS DE ANALISIS\n>TIPO DE ANALISIS\nTIPAN = LINE\n>COORDENADAS\n"
    "1 0 0 0\n2 4 0 0\n3 0 3 0\n>RESTRICCIONES\nTODO DZ\n1 DX DY\n2 DY\n3 DX\n>MATERIALES\n1 2.1E11 8.1E10 0.3 78500 1.2E-5\n"
    ">PROPIEDADES\n1 1E-6\n>ELEMENTOS\nGRUP BNA\n1 1 2 1 1\n2 1 3 1 1\n>CARGAS\nESTADO \"A\"\nCARGAS EN NUDOS\n"
    "2 0 -800 0\nESTADO \"B\"\nCARGAS EN NUDOS\n3 400 0 0\nESTADO \"T\"\nCARGAS TERMICAS\n1 -15\n2 20\n"
    ">COMBINACIONES\nESTADO \"A+B\"\n1 1.0 2 1.0\nESTADO \"A+2B\"\n1 1.0 2 2.0\nESTADO \"A+0B\"\n1 1.0 2 1.0E-7\n"
    ">ENVOLVENTES\nESTADO \"E\"\n1 2\nMAXI MAXI MAXI MAXI MAXI MAXI MAXI MAXI MAXI MAXI MAXI MAXI\n*FIN\n";

class Loads : public SolidView {
 protected:
  void show_state(int s) {
    view3d::ATRIB_DIBUJO.EstadoCarga = s;
    view3d::DibujoModelo();
    ASSERT_EQ(core::STATUS, 0);
  }
  // Along the arrow of state 1 at node 2 and of state 2 at node 3, at a
  // share of 0.25 L (L the mean model extent) from the node.
  static P3 arrow_a(double share) { return {4, share * 0.25 * L(), 0}; }
  static P3 arrow_b(double share) { return {-share * 0.25 * L(), 3, 0}; }
  static double L() { return view3d::MODELO_GRAFICO.Media; }
  // The pixels that the value labels of loads add round a point.
  int label_ink(int state, const P3& at) {
    const Rgb red = colour_of(view3d::ATRIB_DIBUJO.ColoresCapas[6]);
    view3d::ATRIB_DIBUJO.Valores = 1;
    show_state(state);
    const int with = count(at, 60, 14, red);
    view3d::ATRIB_DIBUJO.Valores = 0;
    show_state(state);
    const int without = count(at, 60, 14, red);
    view3d::ATRIB_DIBUJO.Valores = 1;
    return with - without;
  }
};

TEST_F(Loads, ASimpleStateIsDrawnAlone) {
  load_text("cargas.dvt", kCargas);
  command(40209);
  lighting_off();
  show_state(1);
  EXPECT_NEAR(L(), 7.0 / 3.0, 1e-6);
  EXPECT_TRUE(shows(arrow_a(0.5), value_colour(-800)));
  EXPECT_TRUE(empty(arrow_a(1.1)));
  EXPECT_TRUE(empty(arrow_b(0.35)));
  // Its factor: the largest nodal force a quarter of L; families without
  // loads divide by 1e-12; self weight L / 5.
  const view3d::EscalasCargas& e = view3d::ESCALAS_CARGAS;
  EXPECT_FLOAT_EQ(e.FuerzasNudos, static_cast<float>(0.25 * L() / 800));
  EXPECT_FLOAT_EQ(e.MomentosNudos, static_cast<float>(L() / 12 / 1e-12));
  EXPECT_FLOAT_EQ(e.Repartidas, static_cast<float>(0.125 * L() / 1e-12));
  EXPECT_FLOAT_EQ(e.PesoPropio, static_cast<float>(L() / 5));
  // The label of the value, while the value labels of loads are on.
  EXPECT_GT(label_ink(1, arrow_a(0.5)), 5);
  // The enlarging command multiplies the factors by 1.25.
  command(40320);
  show_state(1);
  EXPECT_FLOAT_EQ(e.FuerzasNudos, static_cast<float>(1.25 * 0.25 * L() / 800));
  EXPECT_TRUE(shows(arrow_a(1.2), value_colour(-800)));
}

TEST_F(Loads, ACombinationDrawsItsStatesTimesTheirCoefficients) {
  load_text("cargas.dvt", kCargas);
  command(40209);
  lighting_off();
  // 1 + 2: the largest is state 1's 800, state 2's arrow half as long.
  show_state(4);
  EXPECT_TRUE(shows(arrow_a(0.5), value_colour(-800)));
  EXPECT_TRUE(shows(arrow_b(0.35), value_colour(400)));
  EXPECT_TRUE(empty(arrow_b(0.75)));
  // 1 + 2 x 2: both 800, both arrows of a quarter of L, state 2 labelled
  // with 800.
  show_state(5);
  EXPECT_TRUE(shows(arrow_b(0.75), value_colour(400)));
  EXPECT_GT(label_ink(5, arrow_b(0.5)), 5);
  // A coefficient below 1e-6 leaves its state out.
  show_state(6);
  EXPECT_TRUE(shows(arrow_a(0.5), value_colour(-800)));
  EXPECT_TRUE(empty(arrow_b(0.35)));
  // An envelope draws no loads.
  show_state(7);
  EXPECT_TRUE(empty(arrow_a(0.5)));
  EXPECT_TRUE(empty(arrow_b(0.35)));
}

TEST_F(Loads, OnlyPositiveThermalLoadsAreDrawn) {
  load_text("cargas.dvt", kCargas);
  command(40209);
  lighting_off();
  show_state(3);
  // A bar 4.5 pixels wide along bar 2 (20); none along bar 1 (-15).
  EXPECT_TRUE(filled({1.0 * px(), 1.5, 0}));
  EXPECT_TRUE(empty({2, 2.5 * px(), 0}));
  double tmin = 0, tmax = 0;
  view3d::ValsExtsCT(3, tmin, tmax);
  EXPECT_EQ(tmin, 0.0);
  EXPECT_EQ(tmax, 20.0);
}

// A simply supported beam of 6 m under 10 kN/m (Mz = wL^2/8 = 45 kN m at
// mid-span) and, above it, a pinned bar pulled by 1 kN.
constexpr const char* kViga =
    "*CONTROL DEL PROBLEMA\nIDPR = VIGA\nTITU = \"Viga\"\nIDPU = TOEF\nTIPEJ = AMEF\nTIPEST = EE_NR\n"
    "PAEF = ULVO\nSISUNI = SI\n*PARAMETROS DE ANALISIS\n>TIPO DE ANALISIS\nTIPAN = LINE\n>COORDENADAS\n"
    "1 0 0 0\n2 6 0 0\n3 0 3 0\n4 6 3 0\n>RESTRICCIONES\nTODO DZ GX GY\n1 DX DY\n2 DY\n3 DX DY GZ\n4 DY GZ\n"
    ">MATERIALES\n1 2.1E11 8.1E10 0.3 78500\n>PROPIEDADES\n1 0.01 0.005 0.005 1E-6 1E-5 1E-4 0.2 0.4\n2 0.001\n"
    ">ELEMENTOS\nGRUP BNR\n1 1 2 1 1 0 0\nGRUP BNA\n2 3 4 1 2 0 0\n>CARGAS\nESTADO \"Q\"\nCARGAS EN BARRAS\nUNIF\n"
    "1 0 -10000 0\nCARGAS EN NUDOS\n4 1000 0 0\n*FIN\n";

class Diagrams : public SolidView {
 protected:
  void SetUp() override {
    SolidView::SetUp();
    load_text("viga.dvt", kViga);
    command(shell::kComandoAnalizar);
    ASSERT_EQ(core::STATUS, 0);
    view3d::MODELO_GRAFICO.Leyes = 1;  // the range spans the laws, not only the ends
    view3d::ATRIB_DIBUJO.Cargas = 0;
  }
  // The law of Mz at mid-span and the height its diagram has there.
  static double mid_moment() { return results::LEYES.LeyEsfs(1, 1, 6, 11); }
  static double height() {
    view3d::FactoresDiagramas(1);
    return view3d::ESCALA_DIAGRAMAS.EnVigor * mid_moment();
  }
  static void styles(int graded, int lines, int solid) {
    view3d::AtribDibujo& a = view3d::ATRIB_DIBUJO;
    a.DiagColores = graded;
    a.DiagLineal = lines;
    a.DiagSolido = solid;
    view3d::DibujoModelo();
  }
};

TEST_F(Diagrams, ASolidMomentDiagramReachesItsScaledHeightOnTheSideOfItsSign) {
  command(40132);  // Mz
  command(40297);  // solid diagrams
  ASSERT_EQ(view3d::TIPO_RESUL.CompEsfuerzo, 6);
  ASSERT_EQ(view3d::ATRIB_DIBUJO.DiagSolido, 1);
  EXPECT_NEAR(std::abs(mid_moment()), 45000.0, 1.0);
  // The scale: min(L/5, 50 pixels) for the largest band level.
  const view3d::AtribDibujo& a = view3d::ATRIB_DIBUJO;
  const double F = std::max(std::abs(a.Niveles[0]), std::abs(a.Niveles[72]));
  EXPECT_NEAR(F, 45000.0, 1.0);
  EXPECT_FLOAT_EQ(view3d::ESCALA_DIAGRAMAS.Escala,
                  static_cast<float>(std::min(view3d::MODELO_GRAFICO.Media / 5, 50 * px()) / F));
  // Moments are drawn with the opposite sign.
  EXPECT_EQ(results::LEYES.SignoDiagEsf[5], -1.0f);
  const double y = height();
  EXPECT_LT(y * mid_moment(), 0.0);
  EXPECT_NEAR(std::abs(y), std::min(view3d::MODELO_GRAFICO.Media / 5, 50 * px()), 1e-6);
  EXPECT_TRUE(filled({3, 0.9 * y, 0}));
  EXPECT_TRUE(empty({3, y + 3 * px() * (y > 0 ? 1 : -1), 0}));
  EXPECT_TRUE(empty({3, -0.5 * y, 0}));
  // The diagram-size commands scale it by 1.25.
  command(40320);
  EXPECT_TRUE(filled({3, 1.1 * y, 0}));
}

TEST_F(Diagrams, TheActiveStyleIsTheFirstSwitchedOn) {
  command(40132);
  const double y = height();
  // Between two stations (0.3 m apart) at mid-span the law is 0.9975 of
  // its largest.
  const double x = 3.15, top = 0.9975 * y;
  // Graduated lines before line diagrams: only the axis is drawn.
  styles(1, 1, 0);
  EXPECT_FALSE(empty({x, 0, 0}));
  EXPECT_TRUE(empty({x, top, 0}));
  // Line diagrams: the outline at the height of the law, no fill.
  styles(0, 1, 0);
  EXPECT_FALSE(empty({x, top, 0}));
  EXPECT_TRUE(empty({x, 0.5 * y, 0}));
  // Solid diagrams are filled.
  styles(0, 0, 1);
  EXPECT_TRUE(filled({x, 0.5 * y, 0}));
  // In the solid drawing mode graduated lines draw nothing, and stand
  // before the solid diagrams.
  command(40209);
  styles(1, 0, 1);
  EXPECT_TRUE(empty({x, 0.5 * y, 0}));
  styles(0, 0, 1);
  EXPECT_TRUE(filled({x, 0.5 * y, 0}));
}

TEST_F(Diagrams, StressDiagramsShowTheLargestAndTheSmallestSectionPoint) {
  command(40167);  // normal stresses
  ASSERT_EQ(view3d::TIPO_RESUL.Tipo, "TENS");
  command(40297);
  view3d::FactoresDiagramas(1);
  const float sc = view3d::ESCALA_DIAGRAMAS.EnVigor;
  float hi = -1e30f, lo = 1e30f;
  for (int k = 1; k <= 4; ++k) {
    hi = std::max(hi, results::LEYES.LeyTens(1, 1, 1, 11, k));
    lo = std::min(lo, results::LEYES.LeyTens(1, 1, 1, 11, k));
  }
  ASSERT_GT(hi, 0.0f);
  ASSERT_LT(lo, 0.0f);
  EXPECT_TRUE(filled({3, 0.5 * sc * hi, 0}));
  EXPECT_TRUE(filled({3, 0.5 * sc * lo, 0}));
}

TEST_F(Diagrams, LabelsStandAtBothEndsAndMidSpanAndOnlyMidSpanOnAPinnedBar) {
  command(40131);  // N
  command(40299);  // line diagrams
  const Rgb ink = colour_of(view3d::ATRIB_DIBUJO.ColoresCapas[4]);
  // The labels are centred on their points: a box of 50 x 14 pixels round each.
  auto labels = [&](double x, double y) { return count({x - 25 * px(), y - 4 * px(), 0}, 50, 14, ink); };
  ASSERT_EQ(labels(3, 3), 0);
  command(40336);  // value labels of forces and diagrams
  ASSERT_EQ(view3d::ATRIB_DIBUJO.Valores2, 1);
  view3d::FactoresDiagramas(2);
  const double h2 = view3d::ESCALA_DIAGRAMAS.EnVigor * results::LEYES.LeyEsfs(2, 1, 1, 11);
  EXPECT_GT(labels(3, 3 + h2), 3);
  EXPECT_EQ(labels(0.3, 3 + h2), 0);
  // The rigid beam carries no axial force: its labels stand on its axis.
  EXPECT_GT(labels(0.3, 0), 3);
  EXPECT_GT(labels(3, 0), 3);
  EXPECT_GT(labels(6 - 0.6, 0), 3);
}

TEST_F(Diagrams, ReactionsAndNodalForcesAreArrowsAtTheNodes) {
  view3d::ATRIB_DIBUJO.Restricciones = 0;
  command(40313);  // reactions, FX
  command(40313);  // FY
  ASSERT_EQ(view3d::TIPO_RESUL.Tipo, "REAC");
  ASSERT_EQ(view3d::TIPO_RESUL.CompReaccion, 2);
  // The beam's supports hold half of its 60 kN each.
  std::array<double, 6> r{};
  std::array<std::int32_t, 6> flags{};
  ASSERT_EQ(results::inf_funu(1, 1, "REAC", flags, r), 0);
  ASSERT_NEAR(r[1], 30000.0, 1e-6);
  float s = 0;
  char axis = ' ';
  ASSERT_TRUE(view3d::FactoresRepFuerzas("FY", s, axis, 1));
  EXPECT_EQ(axis, 'Y');
  EXPECT_FLOAT_EQ(s, static_cast<float>(0.25 * view3d::MODELO_GRAFICO.Media / 30000));
  // The arrow ends at the node and starts s |v| away, on the side the force
  // comes from.
  const double len = s * 30000.0;
  EXPECT_TRUE(shows({0, -0.5 * len, 0}, value_colour(30000)));
  EXPECT_TRUE(empty({0, -1.2 * len, 0}));
  EXPECT_TRUE(empty({0, 0.5 * len, 0}));
  // Nodal forces: FY at node 2, its reaction.
  command(40314);
  command(40314);
  ASSERT_EQ(view3d::TIPO_RESUL.Tipo, "FUNU");
  ASSERT_EQ(view3d::TIPO_RESUL.CompFuerzaNudo, 2);
  EXPECT_TRUE(shows({6, -0.5 * len, 0}, value_colour(30000)));
  EXPECT_TRUE(empty({6, 0.5 * len, 0}));
}

// The round and rectangular tubes read their own sections: 12 + 12 and
// 8 + 8 points.
TEST_F(SolidView, TubesReadTheirSectionsFromTheProfiles) {
  install_profiles();
  load_text("tubos.dvt",
            "*CONTROL DEL PROBLEMA\nIDPR = TUBOS\nTITU = \"Tubos\"\nIDPU = TOEF\nTIPEJ = AMEF\nTIPEST = EE_NR\n"
            "PAEF = ULVO\nSISUNI = SI\n*PARAMETROS DE ANALISIS\n>TIPO DE ANALISIS\nTIPAN = LINE\n>COORDENADAS\n"
            "1 0 0 0\n2 4 0 0\n3 0 1 0\n4 4 1 0\n>RESTRICCIONES\n1 DX DY DZ GX GY GZ\n>MATERIALES\n"
            "1 2.1E11 8.1E10 0.3 78500\n>PROPIEDADES\n1 TUBV 139.7x5\n2 SHR 200x100x8\n>ELEMENTOS\nGRUP BNR\n"
            "1 1 2 1 1 0 0\n2 3 4 1 2 0 0\n*FIN\n");
  view3d::Contorno c;
  ASSERT_TRUE(view3d::ContornoTuboCircular(1, 1.0f, c));
  EXPECT_EQ(c.partes, 2);
  EXPECT_EQ(c.puntos, (std::array<int, 2>{12, 12}));
  EXPECT_NEAR(c.y(0, 0), 0.1397 / 2, 1e-6);
  EXPECT_NEAR(c.y(1, 0), 0.1397 / 2 - 0.005, 1e-6);
  ASSERT_TRUE(view3d::ContornoTuboRectangular(2, 1.0f, c));
  EXPECT_EQ(c.puntos, (std::array<int, 2>{8, 8}));
  command(40209);
  EXPECT_TRUE(filled({2, 0.1397 / 2 - 3 * px(), 0}));
  EXPECT_TRUE(empty({2, 0.1397 / 2 + 3 * px(), 0}));
}

}  // namespace

namespace {

using namespace core::literals;

// A member that cannot be drawn is reported and skipped, and a stop or a
// failure already set in the pass stays set.
TEST_F(SolidView, AMemberOfZeroLengthOrOfNoNumberIsReportedAndTheStatusWordKept) {
  load_text("miembros.dvt", kMiembros);
  const std::string before = file("Resultados/MIEMBROS.avs");
  int error = 0;
  core::STATUS = 10;  // "Finalizar proceso actual" served meanwhile
  view3d::RepElems3D(1, {1, 2, 3}, {1, 2, 3}, 1, 0.18f, {37, 37}, {0, 0}, error);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(core::STATUS, 10);
  const std::string avs = file("Resultados/MIEMBROS.avs").substr(before.size());
  for (const char* line : {"** ERROR ** Error en RepElems3D", "   Longitud de la linea cero", "   Linea =    1",
                           "   coorI = ", "   coorF = "})
    EXPECT_NE(avs.find(line), std::string::npos) << line;
  core::STATUS = 0;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  view3d::RepElems3D(1, {nan, 0, 0}, {4, 0, 0}, 1, 0.18f, {37, 37}, {0, 0}, error);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_NE(file("Resultados/MIEMBROS.err").find("coorI,coorJ= "), std::string::npos);
  bool boxed = false;
  for (const auto& b : platform::message_boxes()) boxed = boxed || b.text.find("En RepElems3D. Ver iferr") != std::string::npos;
  EXPECT_TRUE(boxed);
}

// A profiled member stopped after its first piece says so and draws no more.
TEST_F(SolidView, AProfiledMemberStoppedAfterAPieceSaysSo) {
  install_profiles();
  load_text("ipe.dvt",
            "*CONTROL DEL PROBLEMA\nIDPR = IPE\nTITU = \"IPE\"\nIDPU = TOEF\nTIPEJ = AMEF\nTIPEST = EE_NR\n"
            "PAEF = ULVO\nSISUNI = SI\n*PARAMETROS DE ANALISIS\n>TIPO DE ANALISIS\nTIPAN = LINE\n>COORDENADAS\n"
            "1 0 0 0\n2 4 0 0\n>RESTRICCIONES\n1 DX DY DZ GX GY GZ\n>MATERIALES\n1 2.1E11 8.1E10 0.3 78500\n"
            ">PROPIEDADES\n1 IPE 300\n>ELEMENTOS\nGRUP BNR\n1 1 2 1 1 0 0\n*FIN\n");
  int error = 0;
  core::STATUS = 10;
  view3d::RepElems3D(1, {0, 0, 0}, {4, 0, 0}, 1, 0.0054f, {37, 37}, {0, 0}, error);
  EXPECT_EQ(core::STATUS, 10);
  EXPECT_NE(file("Resultados/IPE.avs").find("Elemento   1con longitud cero"), std::string::npos);
  core::STATUS = 0;
}

TEST_F(SolidView, AFailedCombinationLeavesNoListOpen) {
  load_text("cargas.dvt", kCargas);
  core::PONPREF("Ulvo", "90  ");
  ASSERT_EQ(core::BORRA("ESCO"), 0);
  core::PONPREF("Vort", "ane ");
  view3d::ATRIB_DIBUJO.EstadoCarga = 4;
  ASSERT_EQ(view3d::SeleccionaVentanaModelo(window()), 0);
  view3d::RepCargas();
  EXPECT_EQ(core::STATUS, 1);
  GLint open = -1;
  glGetIntegerv(GL_LIST_INDEX, &open);
  EXPECT_EQ(open, 0);
  core::STATUS = 0;
}

TEST_F(Diagrams, ARoundMemberTakesTheColourOfItsTensionAsTheLegendReadsIt) {
  command(40131);  // N: the pinned bar in tension, 1000
  command(40209);
  lighting_off();
  EXPECT_TRUE(shows({3, 3, 0}, value_colour(1000)));
  EXPECT_NE(value_colour(1000), value_colour(-1000));
}

TEST_F(Diagrams, UncomputedLawsAreComputedWhenAsked) {
  results::LiberaLeyes();
  ASSERT_FALSE(results::LEYES.LeyEsfs.existe());
  std::vector<float> v(21);
  EXPECT_EQ(view3d::DatosLeyes("ESFU", "Mz  ", 1, 1, v, 0), 0);
  EXPECT_TRUE(results::LEYES.LeyEsfs.existe());
  EXPECT_NEAR(std::abs(v[10]), 45000.0f, 1.0f);
  EXPECT_NE(file("Resultados/VIGA.avs").find("En DatosLeyes: Leyes de esfuerzos no calculadas. Se calculan"),
            std::string::npos);
  // The diagram multiplier goes back to 1 with the analysis state, as a
  // model is loaded.
  view3d::ESCALAS.Diagramas = 3.0f;
  load_text("viga.dvt", kViga);
  EXPECT_EQ(view3d::ESCALAS.Diagramas, 1.0f);
}

}  // namespace

namespace {

// The face groups of a drawing: one quadrilateral between the first two
// members, in its colour, and blended over what lies behind it when its
// first colour is negative.
TEST_F(SolidView, FaceGroupsAreFilledAndANegativeColourIsBlended) {
  load_text("miembros.dvt", kMiembros);
  command(40209);
  lighting_off();
  ASSERT_TRUE(empty({2, 0.5, 0}));
  const auto& point = view3d::MODELO_GRAFICO.PuntoDeNudo;
  auto make = [&](int colour) {
    core::GuardaPrefijo prefix;
    prefix.set("####", "####");
    int pos = 0;
    for (const char* name : {"INPE", "ICPE"})
      if (core::EXISTE_L(name)) core::BORRA(name);
    ASSERT_EQ(core::CREA("INPE", "E", 1, 1, 4, pos), 0);
    const std::array<int, 4> nodes{1, 2, 4, 3};
    for (int k = 0; k < 4; ++k) core::IA(pos)[k] = point[static_cast<std::size_t>(nodes[static_cast<std::size_t>(k)])];
    ASSERT_EQ(core::CREA("ICPE", "E", 1, 1, 4, pos), 0);
    for (int k = 0; k < 4; ++k) core::IA(pos)[k] = colour;
  };
  make(core::kRojoM);
  view3d::DibujoModelo();
  EXPECT_TRUE(all(2, 0.5, 0, colour_of(core::kRojoM)));
  make(-core::kRojoM);
  view3d::DibujoModelo();
  const auto c = pixel_of(2, 0.5, 0);
  const Rgb blended = at(c[0], c[1]);
  EXPECT_FALSE(near(blended, colour_of(core::kRojoM)));
  EXPECT_FALSE(near(blended, background()));
  // Three quarters of the face's red over the background.
  EXPECT_NEAR(blended[0], 0.75 * colour_of(core::kRojoM)[0] + 0.25 * background()[0], 3);
}

}  // namespace
