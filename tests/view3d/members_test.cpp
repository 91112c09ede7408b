// The geometry of the member bodies without a window: section outlines,
// the bilinear colouring of their vertices, the member frame, the roll and
// the facet normals, the arrows of a distributed load.
#include "view3d/members.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "core/state.hpp"
#include "core/text.hpp"
#include "input/problem_control.hpp"
#include "standard_files.hpp"
#include "view3d/view_state.hpp"
#include "view3d/loads.hpp"

namespace {

using namespace core::literals;
using view3d::Contorno;
using view3d::Vertice;

constexpr int kErr = 51, kAvs = 52;

// I 16, half I 10, IPN 20, two IPN 2 x 20, rectangles 4 or 16.
TEST(SectionOutlines, PointCountsByShape) {
  Contorno c;
  struct Caso {
    const char* what;
    std::function<void(Contorno&)> build;
    int parts, points;
  };
  const std::vector<Caso> cases{
      {"I", [](Contorno& o) { view3d::ContornoPerfilI(0.15, 0.3, 0.2486, 0.0071, 0.0107, 0.015, 0.15, o, "Perf"); }, 1, 16},
      {"half I", [](Contorno& o) { view3d::ContornoPerfilI(0.15, 0.15, 0.1243, 0.0071, 0.0107, 0.015, 0.04, o, "MPer"); }, 1, 10},
      {"IPN", [](Contorno& o) { view3d::ContornoPerfilIPN(0.09, 0.2, 0.159, 0.0075, 0.008, 0.0075, 0.0045, 0.1, o, "Perf", "IPN "); }, 1, 20},
      {"half IPN", [](Contorno& o) { view3d::ContornoPerfilIPN(0.09, 0.1, 0.08, 0.0075, 0.008, 0.0075, 0.0045, 0.03, o, "MPer", "MIPN"); }, 1, 12},
      {"IPNC", [](Contorno& o) { view3d::ContornoPerfilIPN(0.09, 0.2, 0.159, 0.0075, 0.008, 0.0075, 0.0045, 0.1, o, "Perf", "IPNC"); }, 2, 20},
      {"box", [](Contorno& o) { view3d::ContornoRectangulo(0.2, 0.4, 2, 2, o); }, 1, 4},
      {"banded box", [](Contorno& o) { view3d::ContornoRectangulo(0.2, 0.4, 5, 5, o); }, 1, 16},
  };
  for (const Caso& k : cases) {
    SCOPED_TRACE(k.what);
    k.build(c);
    EXPECT_EQ(c.partes, k.parts);
    for (int p = 0; p < k.parts; ++p) EXPECT_EQ(c.puntos[static_cast<std::size_t>(p)], k.points);
  }
}

TEST(SectionOutlines, AnISectionRunsRoundItsFlangesAndWeb) {
  const double b = 0.15, h = 0.3, h1 = 0.2486, e = 0.0071, e1 = 0.0107, r = (h - h1 - 2 * e1) / 2;
  Contorno c;
  view3d::ContornoPerfilI(b, h, h1, e, e1, r, h / 2, c, "Perf");
  // The web face at the start of the chamfer, the flange tip, the outer face.
  EXPECT_FLOAT_EQ(c.y(0, 0), e / 2);
  EXPECT_FLOAT_EQ(c.z(0, 0), h1 / 2);
  EXPECT_FLOAT_EQ(c.y(0, 1), e / 2 + r);
  EXPECT_FLOAT_EQ(c.z(0, 1), h / 2 - e1);
  EXPECT_FLOAT_EQ(c.y(0, 3), b / 2);
  EXPECT_FLOAT_EQ(c.z(0, 3), h / 2);
  // The lower half mirrors the upper one in reverse order.
  for (int i = 0; i < 8; ++i) {
    EXPECT_FLOAT_EQ(c.y(0, 8 + i), c.y(0, 7 - i)) << i;
    EXPECT_FLOAT_EQ(c.z(0, 8 + i), -c.z(0, 7 - i)) << i;
  }
  // A half profile: the flange's outer face at z = ez, the web's free end at
  // ez - h.
  const double ez = 0.03, hh = 0.15;
  view3d::ContornoPerfilI(b, hh, h1 / 2, e, e1, hh - (h1 / 2 + e1), ez, c, "MPer");
  float top = -1e9f, bottom = 1e9f;
  for (int i = 0; i < c.puntos[0]; ++i) {
    top = std::max(top, c.z(0, i));
    bottom = std::min(bottom, c.z(0, i));
  }
  EXPECT_FLOAT_EQ(top, static_cast<float>(ez));
  EXPECT_FLOAT_EQ(bottom, static_cast<float>(ez - hh));
}

TEST(SectionOutlines, TwoIpnSideBySideTouchAtTheirFlangeTips) {
  Contorno c;
  const double b = 0.09;
  view3d::ContornoPerfilIPN(b, 0.2, 0.159, 0.0075, 0.008, 0.0075, 0.0045, 0.1, c, "Perf", "IPNC");
  float lo0 = 1e9f, hi0 = -1e9f, lo1 = 1e9f, hi1 = -1e9f;
  for (int i = 0; i < 20; ++i) {
    lo0 = std::min(lo0, c.y(0, i));
    hi0 = std::max(hi0, c.y(0, i));
    lo1 = std::min(lo1, c.y(1, i));
    hi1 = std::max(hi1, c.y(1, i));
    EXPECT_FLOAT_EQ(c.y(1, i), -c.y(0, i));
  }
  EXPECT_NEAR(lo0, 0.0f, 1e-7);
  EXPECT_NEAR(hi0, b, 1e-7);
  EXPECT_NEAR(lo1, -b, 1e-7);
  EXPECT_NEAR(hi1, 0.0f, 1e-7);
}

TEST(SectionOutlines, ABandedBoxStepsEvenlyRoundItsPerimeter) {
  Contorno c;
  view3d::ContornoRectangulo(0.2, 0.4, 5, 5, c);
  const std::vector<std::array<float, 2>> expected{
      {0.1f, 0.0f},   {0.1f, 0.1f},   {0.1f, 0.2f},   {0.05f, 0.2f},   {0.0f, 0.2f},   {-0.05f, 0.2f},
      {-0.1f, 0.2f},  {-0.1f, 0.1f},  {-0.1f, 0.0f},  {-0.1f, -0.1f},  {-0.1f, -0.2f}, {-0.05f, -0.2f},
      {0.0f, -0.2f},  {0.05f, -0.2f}, {0.1f, -0.2f},  {0.1f, -0.1f}};
  for (int i = 0; i < 16; ++i) {
    EXPECT_NEAR(c.y(0, i), expected[static_cast<std::size_t>(i)][0], 1e-7) << i;
    EXPECT_NEAR(c.z(0, i), expected[static_cast<std::size_t>(i)][1], 1e-7) << i;
  }
}

// Bilinear over the bounding rectangle from the four corners; |value| for
// the von Mises component.
TEST(SectionOutlines, VertexValuesInterpolateTheCornerLaws) {
  Contorno c;
  c.partes = 1;
  c.puntos[0] = 3;
  const double b = 0.2, h = 0.4;
  c.pon(0, 0, -b / 2, -h / 2);  // corner 1
  c.pon(0, 1, b / 2, h / 2);    // corner 3
  c.pon(0, 2, 0.05, -0.1);      // U = 0.75, V = 0.25
  const std::vector<float> c1{1, -10}, c2{2, -20}, c3{3, -30}, c4{4, -40};
  const std::array<std::span<const float>, 4> corners{c1, c2, c3, c4};
  std::vector<float> v(6);
  view3d::ValoresContorno(b, h, c, 0, corners, 0, v, "SxE ");
  const double U = 0.75, V = 0.25;
  const double inside = 1 * (1 - U) * (1 - V) + 2 * U * (1 - V) + 3 * U * V + 4 * (1 - U) * V;
  EXPECT_FLOAT_EQ(v[0], 1.0f);
  EXPECT_FLOAT_EQ(v[1], 3.0f);
  EXPECT_FLOAT_EQ(v[2], static_cast<float>(inside));
  EXPECT_FLOAT_EQ(v[3], -10.0f);  // the next station's ring
  EXPECT_FLOAT_EQ(v[5], static_cast<float>(-10 * inside));
  view3d::ValoresContorno(b, h, c, 0, corners, 0, v, "TEVM");
  EXPECT_FLOAT_EQ(v[3], 10.0f);
  EXPECT_FLOAT_EQ(v[5], static_cast<float>(10 * inside));
}

class MemberFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    files_.open();
    core::TAMMODELO = {};
    core::TAMMODELO.HayBNRE = 1;
    view3d::ESTADO_MIEMBROS = {};
    core::HOOKS.EscLineaVentanaTexto = [this](std::string_view t) { echoed_ += std::string(t) + "\n"; };
  }
  void TearDown() override {
    core::HOOKS = {};
    core::TAMMODELO = {};
    files_.close();
  }
  static void near(const std::array<float, 3>& a, const std::array<float, 3>& b) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[static_cast<std::size_t>(i)], b[static_cast<std::size_t>(i)], 1e-6) << i;
  }
  static int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  testsupport::StandardFiles files_{"vortane_frame", {.err = kErr, .avs = kAvs}};
  std::string echoed_;
};

TEST_F(MemberFrame, AxesFollowTheAuxiliaryPointOrTheHorizontalWithout) {
  struct Caso {
    const char* what;
    Vertice J, K, x, y, z;
  };
  const std::vector<Caso> cases{
      {"along +x, no K", {4, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"along +y, no K", {0, 3, 0}, {0, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
      {"up, no K: y' is +X", {0, 0, 3}, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {"down, no K", {0, 0, -3}, {0, 0, 0}, {0, 0, -1}, {1, 0, 0}, {0, -1, 0}},
      {"K below", {4, 0, 0}, {2, 0, -1}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {"up, K on +Y", {0, 0, 3}, {0, 5, 1}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
  };
  for (const Caso& c : cases) {
    SCOPED_TRACE(c.what);
    const view3d::EjesLocales a = view3d::CosenosDirectores({0, 0, 0}, c.J, c.K, 1);
    ASSERT_TRUE(a.completos);
    near(a.e[0], c.x);
    near(a.e[1], c.y);
    near(a.e[2], c.z);
  }
  EXPECT_EQ(files_.text(kAvs), "");
}

TEST_F(MemberFrame, TheAngleFromOneVectorToAnotherTurnsTowardsPlusZ) {
  struct Caso {
    Vertice u, v;
    float angle;
  };
  const float s = std::sqrt(0.5f);
  const std::vector<Caso> cases{{{0, 1, 0}, {0, 1, 0}, 0.0f},     {{0, 0, 1}, {0, 1, 0}, 90.0f},
                                {{0, -1, 0}, {0, 1, 0}, 180.0f},  {{0, 0, -1}, {0, 1, 0}, 270.0f},
                                {{0, -s, -s}, {0, 1, 0}, 225.0f}, {{0, s, s}, {0, 1, 0}, 45.0f}};
  for (const Caso& c : cases) EXPECT_NEAR(view3d::AnguloVectores(c.u, c.v), c.angle, 1e-3) << c.angle;
  // A horizontal member whose K lies straight below it rolls by 270.
  EXPECT_NEAR(view3d::AnguloGiro({0, 0, 0}, {4, 0, 0}, {2, 0, -1}, {0, 1, 0}, 1), 270.0f, 1e-3);
  EXPECT_NEAR(view3d::AnguloGiro({0, 0, 0}, {4, 0, 0}, {0, 0, 0}, {0, 1, 0}, 1), 0.0f, 1e-3);
  // The rolls of vertical members are finite, without K as with it.
  float roll = 0, elevation = 0, azimuth = 0;
  view3d::VtM_angulosSegmento({0, 0, 0}, {0, 0, 3}, {0, 0, 0}, 1, roll, elevation, azimuth);
  EXPECT_TRUE(std::isfinite(roll));
  EXPECT_FLOAT_EQ(elevation, -90.0f);
  EXPECT_NEAR(roll, -90.0f, 1e-3);  // the frame's y turned onto +X
}

// A member pointing down is turned with the frame's roll, one pointing up
// against it: both put their local y on the y' of the member frame.
TEST_F(MemberFrame, VerticalMembersRollTheirYOntoTheFrames) {
  for (float dz : {3.0f, -3.0f}) {
    SCOPED_TRACE(dz);
    const Vertice J{0, 0, dz}, K{0, 5, 1};
    float roll = 0, elevation = 0, azimuth = 0;
    view3d::VtM_angulosSegmento({0, 0, 0}, J, K, 1, roll, elevation, azimuth);
    // y of the drawing frame after the azimuth (0), the elevation about y and
    // the roll about x: (sin e sin g, cos g, cos e sin g).
    const double e = elevation * std::numbers::pi / 180, g = roll * std::numbers::pi / 180;
    const std::array<float, 3> y{static_cast<float>(std::sin(e) * std::sin(g)), static_cast<float>(std::cos(g)),
                                 static_cast<float>(std::cos(e) * std::sin(g))};
    near(y, view3d::CosenosDirectores({0, 0, 0}, J, K, 1).e[1]);
  }
}

TEST_F(MemberFrame, AZeroLengthAndAnAlignedKAreReportedAndLeaveNoAxes) {
  EXPECT_FALSE(view3d::CosenosDirectores({1, 1, 1}, {1, 1, 1}, {0, 0, 0}, 7).completos);
  const std::string avs = files_.text(kAvs);
  EXPECT_NE(avs.find("Error en CosDir"), std::string::npos);
  EXPECT_NE(avs.find("Longitud cero"), std::string::npos);
  EXPECT_NE(avs.find("   Linea =    7"), std::string::npos);
  // 32 aligned points: the 31st report is followed by the excess notice,
  // later ones go to the warnings file alone.
  for (int i = 0; i < 32; ++i) EXPECT_FALSE(view3d::CosenosDirectores({0, 0, 0}, {4, 0, 0}, {2, 0, 0}, i).completos);
  const std::string all = files_.text(kAvs);
  EXPECT_EQ(count(all, "Punto auxiliar K alineado con eje x del elemento"), 32);
  EXPECT_EQ(count(all, std::string("*** Número excesivo de errores. Ver archivo de avisos"_l1)), 1);
  const std::size_t excess = all.find(std::string("*** Número excesivo"_l1));
  std::size_t at = 0;
  for (int i = 0; i < 31; ++i) at = all.find("Punto auxiliar K alineado", at) + 1;
  EXPECT_LT(at, excess);
  EXPECT_GT(all.find("Punto auxiliar K alineado", at), excess);
  EXPECT_EQ(count(echoed_, "Punto auxiliar K alineado"), 31);
  EXPECT_EQ(view3d::ESTADO_MIEMBROS.ErroresCosDir, 31);
}

TEST_F(MemberFrame, FacetNormals) {
  Vertice n{0, 0, 0};
  view3d::NormalCara({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, n, 1);
  near(n, {0, 0, 1});
  view3d::NormalCara({0, 0, 0}, {0, 0, 2}, {0, 3, 0}, n, 1);
  near(n, {-1, 0, 0});
  // A vertex repeated: reported, the normal in force stays.
  view3d::NormalCara({1, 2, 3}, {1, 2, 3}, {0, 1, 0}, n, 9);
  near(n, {-1, 0, 0});
  const std::string avs = files_.text(kAvs);
  EXPECT_NE(avs.find("Error en ProdVec"), std::string::npos);
  EXPECT_NE(avs.find(std::string("Linea/polígono/cara =    9"_l1)), std::string::npos);
  EXPECT_NE(avs.find("v1  =    0.000   0.000   0.000"), std::string::npos);
  // Three points on a line: flat ones face +z, others keep the normal.
  view3d::NormalCara({0, 0, 1}, {1, 1, 1}, {2, 2, 1}, n, 0);
  near(n, {0, 0, 1});
  view3d::NormalCara({0, 0, 0}, {1, 0, 1}, {2, 0, 2}, n, 0);
  near(n, {0, 0, 1});
  EXPECT_TRUE(std::isfinite(n[0]) && std::isfinite(n[2]));
}

// 2 arrows for the end forces or a short load, int(U) + 1 below 14, else 15.
TEST(LoadArrows, CountFollowsTheLoadedLengthOverTheArrowLength) {
  struct Caso {
    int type;
    double S, q1, q2, s;
    int n;
  };
  const std::vector<Caso> cases{{6, 10, 1, 1, 1, 2},      {2, 1.5, 1, 1, 1, 2},   {2, 10, 1, 1, 1, 11},
                                {2, 10, 1000, 1000, 1, 11}, {2, 10, 0.1, 0.1, 1, 15}, {2, 13.9, 1, 1, 1, 14},
                                {2, 100, 1, 1, 1, 15},   {3, 10, 0, 2, 1, 11}};
  for (const Caso& c : cases)
    EXPECT_EQ(view3d::numero_flechas(c.type, c.S, c.q1, c.q2, c.s, 1.0), c.n) << c.type << " " << c.S << " " << c.q1;
  // A model in centimetres: a metre is 100 units.
  EXPECT_EQ(view3d::numero_flechas(2, 1000, 100, 100, 1, 100.0), 11);
}

}  // namespace

namespace {

using view3d::Apoyo;
using view3d::SimboloApoyo;

SimboloApoyo roller(Apoyo a) { return {a, false, 0}; }
SimboloApoyo ring(int axis) { return {Apoyo::RodilloX, true, axis}; }

// Which bodies the restraint digits of a point draw: decided on the
// unfiltered counts, drawn by the flags the structure type shows.
TEST(SupportSymbols, DecidedByTheRestraintsAndTheStructureType) {
  struct Caso {
    int kind;
    const char* type;
    int filter;
    std::vector<SimboloApoyo> drawn;
  };
  const std::vector<Caso> cases{
      {2123, "EE_NR   ", 1, {roller(Apoyo::RodilloX), ring(1), roller(Apoyo::RodilloZ), ring(2)}},
      {2111, "EE_NA   ", 1, {{Apoyo::Articulado, false, 0}}},
      {2111, "EP_NA_XY", 1, {{Apoyo::Articulado, false, 0}}},
      {2333, "EE_NR   ", 1, {{Apoyo::Empotrado, false, 0}}},
      {2333, "EP_NR_XY", 0, {{Apoyo::Empotrado, false, 0}}},
      // A pinned node of a plane frame: its out-of-plane restraints hide.
      {2331, "EP_NR_XY", 1, {{Apoyo::Articulado, false, 0}}},
      {2331, "EP_NR_XY", 0,
       {roller(Apoyo::RodilloX), ring(0), roller(Apoyo::RodilloY), ring(1), roller(Apoyo::RodilloZ)}},
      {2010, "EP_NA_XY", 1, {roller(Apoyo::RodilloY)}},
      {2001, "EP_NA_XY", 1, {}},
      {2500, "EE_NR   ", 1, {}},
  };
  for (const Caso& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + c.type);
    input::ParamsCP.TIPEST = c.type;
    view3d::ATRIB_DIBUJO.FiltroRestricciones = c.filter;
    EXPECT_EQ(view3d::simbolos_apoyo(c.kind), c.drawn);
  }
  input::ParamsCP = {};
  view3d::ATRIB_DIBUJO = {};
}

}  // namespace
