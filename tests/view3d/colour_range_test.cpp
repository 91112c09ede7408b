// The colour range: levels, tolerance, the colour of a value in either band
// order, and the legend's boxes and scale.
#include "view3d/colour_range.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "core/colors.hpp"
#include "core/state.hpp"
#include "platform/message_box.hpp"
#include "view3d/view_state.hpp"

namespace {

class ColourRange : public testing::Test {
 protected:
  void SetUp() override {
    core::FICHSES = {};
    core::STATUS = 0;
    platform::clear_message_boxes();
    core::IniColores();
    view3d::IniEstadoDibujo();
    view3d::ColoresModelo();
  }
  void TearDown() override {
    core::STATUS = 0;
    view3d::IniEstadoDibujo();
  }
  static int colour(double v, int order = 0) {
    int c = 0, b = 0;
    view3d::ColorValor(v, c, b, order);
    return c;
  }
  static int band(double v, int order = 0) {
    int c = 0, b = 0;
    view3d::ColorValor(v, c, b, order);
    return b;
  }
  static int C(int i) { return view3d::ATRIB_DIBUJO.ColoresBanda[static_cast<std::size_t>(i)]; }
};

TEST_F(ColourRange, ZeroToSeventyTwoGivesWholeLevelsAndItsTolerance) {
  EXPECT_EQ(view3d::RangoUniforme(72.0, 0.0, 0.0, "ESFU"), 0);
  const auto& L = view3d::ATRIB_DIBUJO.Niveles;
  for (int k = 0; k < 73; ++k) EXPECT_FLOAT_EQ(L[static_cast<std::size_t>(k)], static_cast<float>(k)) << k;
  EXPECT_FLOAT_EQ(view3d::ATRIB_DIBUJO.Tolerancia, 7.2e-5f);
  // Band edges: L1 - tol is in band 1, below it band 0 in white.
  const float tol = view3d::ATRIB_DIBUJO.Tolerancia;
  EXPECT_EQ(band(-tol), 1);
  EXPECT_EQ(colour(-tol), C(2));
  EXPECT_EQ(band(-2 * tol), 0);
  EXPECT_EQ(colour(-2 * tol), core::kBlanco);
  // Inside the range C2 .. C(n-2) from the lowest up; at the top C(n-1); black never.
  EXPECT_EQ(colour(0.5), C(2));
  EXPECT_EQ(colour(71.5), C(73));
  EXPECT_EQ(colour(72.0), C(73));
  EXPECT_EQ(colour(73.0), C(74));
  for (double v = -1; v < 80; v += 0.25) EXPECT_NE(colour(v), core::kNegro) << v;
}

// The colour and band of a value are those of the scan of the thresholds
// from the lowest up to the first the value is below, whatever the levels
// (rising, with repeats, not in order, one not a number), the tolerance, the number of
// colours, the order, and values on, beside and outside the thresholds.
TEST_F(ColourRange, TheBandIsTheRunOfThresholdsPassedForAnyLevels) {
  auto scan = [](double v, std::span<const float> L, std::span<const int> C, int n, int order, double tol) {
    std::pair<int, int> out{C[1], 0};  // colour, band
    if (n < 3) return out;
    const int k = n - 2;
    if (v >= L[0] - tol) out = order == 1 ? std::pair{C[2], 1} : std::pair{C[static_cast<std::size_t>(k)], k};
    for (int j = 1; j <= k - 1; ++j) {
      if (v < L[static_cast<std::size_t>(j)] + (j == k - 1 ? tol : 0.0)) break;
      out = order == 1 ? std::pair{C[static_cast<std::size_t>(j + 2)], j + 1} : std::pair{C[static_cast<std::size_t>(k - j)], k - j};
    }
    return out;
  };
  view3d::AtribDibujo& a = view3d::ATRIB_DIBUJO;
  a.Uniforme = 0;
  std::array<int, 76> colores{};
  for (std::size_t i = 0; i < colores.size(); ++i) colores[i] = 100 + static_cast<int>(i);
  unsigned seed = 12345;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8 & 0xFFFF; };
  for (int caso = 0; caso < 400; ++caso) {
    const int n = 3 + caso % 73;
    std::array<float, 75> L{};
    float level = -50.0f;
    for (int j = 0; j < n; ++j) {
      const unsigned r = next();
      if (caso % 5 == 4) level = static_cast<float>(r % 100) - 50.0f;  // not in order
      else if (r % 4 != 0) level += static_cast<float>(r % 7) * 0.75f;  // rising, some repeated
      L[static_cast<std::size_t>(j)] = level;
    }
    if (caso % 11 == 6) L[static_cast<std::size_t>(n / 2)] = std::nanf("");  // a level that is no number
    const double tol = caso % 7 == 3 ? -0.5 : caso % 7 == 5 ? 0.0 : 1e-3 * (1 + caso % 3);
    a.Tolerancia = static_cast<float>(tol);
    const double t = static_cast<double>(a.Tolerancia);
    std::vector<double> values{std::nan(""), 1e30, -1e30, L[0] - t, L[0] - 2 * t};
    for (int j = 0; j < n; ++j)
      for (const double d : {-t, 0.0, t, -1e-7, 0.3}) values.push_back(static_cast<double>(L[static_cast<std::size_t>(j)]) + d);
    for (const int order : {1, 2}) {
      a.OrdenBandas = order;
      for (const double v : values) {
        int c = 0, b = 0;
        view3d::ColorValor(v, c, b, L, colores, n, 0);
        EXPECT_EQ(std::pair(c, b), scan(v, L, colores, n, order, t)) << "case " << caso << " value " << v;
      }
    }
  }
}

TEST_F(ColourRange, DescendingOrderColoursFromTheTop) {
  view3d::RangoUniforme(72.0, 0.0, 0.0, "REST");
  view3d::TipoRangoCol("REST");
  EXPECT_EQ(view3d::ATRIB_DIBUJO.OrdenBandas, 2);
  EXPECT_EQ(colour(0.5), C(73));  // the lowest band takes C(n-2)
  EXPECT_EQ(colour(71.5), C(2));  // the highest inside the range C2
  EXPECT_EQ(colour(80.0), core::kBlanco);
  // Each legend box shows the band in its place, top (lowest level) first.
  for (int i = 1; i <= 72; ++i) EXPECT_EQ(view3d::color_caja_leyenda(i), colour(i - 0.5)) << i;
  view3d::TipoRangoCol("ESFU");
  for (int i = 1; i <= 72; ++i) EXPECT_EQ(view3d::color_caja_leyenda(i), colour(i - 0.5)) << i;
}

TEST_F(ColourRange, OneValueIsUniformAndEverythingTakesTheSecondColour) {
  EXPECT_EQ(view3d::RangoUniforme(5.0, 5.0, 0.0, "DESP"), 1);
  const auto& L = view3d::ATRIB_DIBUJO.Niveles;
  EXPECT_FLOAT_EQ(L[0], 5.0f);  // 5 - 1e-12 in single precision
  EXPECT_FLOAT_EQ(L[40], 5.0f);
  for (double v : {-100.0, 5.0, 1e9}) {
    EXPECT_EQ(colour(v), C(2));
    EXPECT_EQ(band(v), 1);
  }
  EXPECT_EQ(view3d::color_caja_leyenda(7), C(2));
}

TEST_F(ColourRange, KeptRangesComeBackByKindAndUnknownKindsFallBackToGeometry) {
  view3d::RangoUniforme(10.0, -2.0, 0.0, "TENS");
  view3d::RangoUniforme(1.0, 0.0, 0.0, "DESP");
  view3d::RangoUniforme(0.0, 0.0, 0.0, "RecuTENS");
  EXPECT_FLOAT_EQ(view3d::ATRIB_DIBUJO.Niveles[0], -2.0f);
  EXPECT_FLOAT_EQ(view3d::ATRIB_DIBUJO.Niveles[72], 10.0f);
  view3d::RangoUniforme(3.0, 1.0, 0.0, "XXXX");
  ASSERT_FALSE(platform::message_boxes().empty());
  EXPECT_NE(platform::message_boxes().back().text.find("Modo (XXXX) no v"), std::string::npos);
  EXPECT_EQ(view3d::ATRIB_DIBUJO.ExtremosTipo[0][0], 3.0);
}

TEST_F(ColourRange, BandOrderByKindAndTheDesignViewKind) {
  view3d::ATRIB_DIBUJO.Cargas = 0;
  for (const char* k : {"GEOM", "MATE", "PROP", "DESP", "FUNU", "REAC", "ESFU", "TENS"}) {
    view3d::TipoRangoCol(k);
    EXPECT_EQ(view3d::ATRIB_DIBUJO.OrdenBandas, 1) << k;
  }
  EXPECT_EQ(core::STATUS, 0);
  view3d::TipoRangoCol("CARG");
  EXPECT_EQ(core::STATUS, 1);
  core::STATUS = 0;
  view3d::ATRIB_DIBUJO.Cargas = 1;
  view3d::TipoRangoCol("CARG");
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(ColourRange, LegendScaleLabelsAndWidth) {
  struct Case {
    double A;
    double scale;
    const char* text;
  };
  for (const Case& c : {Case{0.05, 1.0e-3, "*1.0E-3 "}, Case{5.0e-6, 1.0e-8, "*1.0E-8 "}, Case{999.0, 1.0, ""},
                        Case{5.0e4, 1.0e3, "*1.0E+3 "}, Case{2.0e13, 1.0e12, "*1.0E+12"},
                        Case{1.0e25, 1.0e30, "*1.0E+30"}}) {
    std::string_view text;
    EXPECT_EQ(view3d::escala_leyenda(c.A, text), c.scale) << c.A;
    EXPECT_EQ(text, c.text);
  }
  EXPECT_EQ(view3d::decimales_etiqueta(50.0), 2);
  EXPECT_EQ(view3d::decimales_etiqueta(0.0005), 5);
  EXPECT_EQ(view3d::decimales_etiqueta(5000.0), 0);
  // A model area 1000 pixels wide: 55 is below the least legend of 90.
  view3d::AREA_MODELO = {1000, 800, 0, 1000, 0, 800};
  const view3d::GeometriaLeyenda g = view3d::geometria_leyenda();
  EXPECT_EQ(g.wL, 90.0f);
  EXPECT_EQ(g.m, 8);
  EXPECT_NEAR(g.xL, 1000 - 56.7, 1e-3);
  EXPECT_NEAR(g.yT, 800 - 0.15 * 800, 1e-3);
}

}  // namespace
