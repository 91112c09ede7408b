// One function plot: ranges and tick steps, the tick labels and the power
// of ten, the pixels of frame, zero line, grid, curve and bars in a window
// of 1000 x 803, bars between two curves, value labels, pictures that build
// up, and the plots that draw nothing.
#include "graphs/function_plot.hpp"

#include <array>
#include <string>
#include <vector>

#include "function_fixture.hpp"
#include "graphs/iteration_histories.hpp"

namespace {

using function_test::FunctionTest;
using graphs::AJUSTES_FUNCION;
using graphs::PrimitivaF;
using graphs::VtF_orden;
using Tipo = graphs::PrimitivaF::Tipo;

class FunctionPlot : public FunctionTest {
 protected:
  void SetUp() override {
    FunctionTest::SetUp();
    graphs::VtF_reinicio("TODO");
    graphs::OrdenesComunes(0);
  }

  // Draws the first n points of the curves of table (VARFUN) in area.
  int plot(std::string_view table, std::vector<int> curves, int n, int area, int changed = 1) {
    std::vector<int> points(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) points[static_cast<std::size_t>(i)] = i + 1;
    int ierr = -7;
    graphs::MFUNBO(table, "VARFUN", static_cast<int>(curves.size()), curves, n, points, "ORDEN ", area, 1.0f, changed,
                   ierr);
    return ierr;
  }
  // The grid lines drawn: vertical ones at their x, horizontal ones at their y.
  std::vector<float> grid(bool vertical) const {
    std::vector<float> out;
    for (const PrimitivaF& p : of(Tipo::Polilinea))
      if (p.color == core::kGrisM && p.xs.size() == 2 && (vertical ? p.xs[0] == p.xs[1] : p.ys[0] == p.ys[1]))
        out.push_back(vertical ? p.xs[0] : p.ys[0]);
    return out;
  }
};

TEST_F(FunctionPlot, TickStepsAreTwoFiveOrTenTimesAPowerOfTen) {
  struct Case {
    float from, to, requested, step;
  };
  for (const Case& c : {Case{-0.15f, 3.15f, -1, 0.5f}, Case{-1.01f, 1.01f, -1, 0.5f}, Case{1, 10, 1, 1},
                        Case{1, 15, 1, 2}, Case{0, 20, 0, 20}, Case{0, 20, -1, 2}, Case{0, 100, 50, 50},
                        Case{0, 0.003f, -1, 0.0005f}, Case{0, 0, -1, 0}})
    EXPECT_FLOAT_EQ(graphs::PasoEje(c.from, c.to, c.requested), c.step) << c.from << ".." << c.to;
}

TEST_F(FunctionPlot, AutomaticAndGivenRangesAndTheirTicks) {
  target();
  // A constant 3 under an automatic y range: from 0, widened by 5 %.
  put_reals("TRES", 3, 1, {3, 3, 3});
  VtF_orden("RANX", 0, {1.0f, 3.0f}, "");
  VtF_orden("TR_Y", 0, {}, "AUTO");
  EXPECT_EQ(plot("TRES", {1}, 3, 1), 0);
  EXPECT_FLOAT_EQ(AJUSTES_FUNCION.Y[0], -0.15f);
  EXPECT_FLOAT_EQ(AJUSTES_FUNCION.Y[1], 3.15f);

  // -1.01 .. 1.01 with the step 0.5: grid and labels at -1 .. 1, the zero line of width 2.
  calls_.clear();
  put_reals("CURVA", 10, 1, {0.5f, -0.5f, 0.2f, 0.1f, 0.0f, 0.0f, 0.3f, 0.4f, 0.5f, 0.6f});
  VtF_orden("RANX", 0, {1.0f, 10.0f}, "");
  VtF_orden("RANY", 0, {-1.01f, 1.01f}, "");
  EXPECT_EQ(plot("CURVA", {1}, 10, 1), 0);
  const std::vector<float> rows = grid(false);
  ASSERT_EQ(rows.size(), 5u);  // one line per tick (no segment across x = 0: it lies outside)
  EXPECT_FLOAT_EQ(rows.front(), -1.0f);
  EXPECT_FLOAT_EQ(rows.back(), 1.0f);
  int zero_lines = 0;
  for (const PrimitivaF& p : of(Tipo::Polilinea))
    if (p.ancho == 2.0f && p.ys.size() == 2 && p.ys[0] == 0.0f && p.ys[1] == 0.0f) ++zero_lines;
  EXPECT_EQ(zero_lines, 1);
  for (std::string_view label : {"    -1", "  -.50", "     0", "   .50", "     1"}) EXPECT_TRUE(drew_text(label)) << label;
  // x 1..10 with INGX 1: integral labels 1 to 10.
  for (std::string_view label : {" 1", " 5", "10"}) EXPECT_TRUE(drew_text(label)) << label;
  EXPECT_EQ(grid(true).size(), 10u + 10u);

  // INGX 0: one interval, the ticks are the multiples of the width (0 and 20).
  calls_.clear();
  VtF_orden("INGX", 0, {0.0f, 0.0f}, "");
  VtF_orden("RANX", 0, {0.0f, 20.0f}, "");
  EXPECT_EQ(plot("CURVA", {1}, 10, 1), 0);
  const std::vector<float> columns = grid(true);
  ASSERT_EQ(columns.size(), 4u);
  EXPECT_FLOAT_EQ(columns[0], 0.0f);
  EXPECT_FLOAT_EQ(columns[2], 20.0f * AJUSTES_FUNCION.SX);
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(FunctionPlot, TickLabelsByTheirRoomDigitsAndPowerOfTen) {
  // The y labels of a plot whose world window is 1 high and whose right
  // margin has room for c characters (v = 0.03).
  struct Case {
    float from, to, step;
    float margin;  // MX SX
    std::vector<std::string> labels;
  };
  const std::vector<Case> cases{
      // 100000 .. 900000 in 5 characters: written as 0.1 .. 0.9 with "*10" "+6".
      {100000, 900000, 100000, 0.155f, {"  .100", "  .200", "  .500", "  .900", "*10", "+6"}},
      // 0.1 .. 0.8 in 9 characters: 6 decimals.
      {0.1f, 0.8f, 0.1f, 0.3f, {" .100000", " .500000", " .800000"}},
      // Integral values keep their digits.
      {0, 40, 10, 0.3f, {" 0", "10", "40"}},
  };
  for (const Case& c : cases) {
    graphs::AjustesFuncion& a = AJUSTES_FUNCION;
    a.Y = {c.from, c.to};
    a.X = {0.0f, 1.0f};
    a.PasoY = c.step;
    a.SX = 1.0f;
    a.SY = 1.0f;
    a.MX = c.margin;
    a.Mundo = {0.0f, 2.0f, 0.0f, 1.0f};
    calls_.clear();
    graphs::ETEJE("Y");
    for (const std::string& l : c.labels) EXPECT_TRUE(drew_text(l)) << c.from << " " << l;

    const bool power = std::find(c.labels.begin(), c.labels.end(), "*10") != c.labels.end();
    EXPECT_EQ(drew_text("*10"), power) << c.from;
  }
  // Another axis letter.
  graphs::ETEJE("Z");
  EXPECT_EQ(core::STATUS, 1);
  const std::vector<std::string> e = errors();
  ASSERT_GE(e.size(), 2u);
  EXPECT_EQ(e[0], " **ERROR**");
  EXPECT_EQ(e[1], " Eje *Z* no definido");
}

TEST_F(FunctionPlot, FrameZeroLineGridCurveAndBarsAtTheirPixels) {
  target();
  // Area 1 (x 0..490, y 603..803): a curve from -0.5 to 0.5 over -1.01..1.01.
  put_reals("CURVA", 10, 1, {-0.5f, -0.25f, 0.0f, 0.25f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
  VtF_orden("RANX", 0, {1.0f, 10.0f}, "");
  VtF_orden("RANY", 0, {-1.01f, 1.01f}, "");
  ASSERT_EQ(plot("CURVA", {1}, 10, 1), 0);
  const graphs::AjustesFuncion a1 = AJUSTES_FUNCION;
  // Area 5: three bars of 0.5 from the base line, fill green 13 inside a cyan 16 outline.
  put_reals("BARRAS", 3, 1, {0.5f, 0.5f, 0.5f});
  VtF_orden("RANX", 0, {0.0f, 4.0f}, "");
  VtF_orden("RANY", 0, {0.0f, 1.0f}, "");
  VtF_orden("TCFU", 0, {}, "");
  VtF_orden("TBFU", 1, {}, "");
  VtF_orden("CBFU", core::kVerdeM, {}, "");
  VtF_orden("CCFU", core::kCianoM, {}, "");
  ASSERT_EQ(plot("BARRAS", {1}, 3, 5), 0);
  const graphs::AjustesFuncion a5 = AJUSTES_FUNCION;
  show();

  AJUSTES_FUNCION = a1;
  // The frame's corners are black, the world outside it the background.
  const auto [x0, y0] = pixel(1, a1.X[0] * a1.SX, a1.Y[0]);
  const auto [x1, y1] = pixel(1, a1.X[1] * a1.SX, a1.Y[1]);
  EXPECT_GT(count(x0 - 1, y0 - 1, x0 + 1, y0 + 1, core::kNegro), 0);
  EXPECT_GT(count(x1 - 1, y1 - 1, x1 + 1, y1 + 1, core::kNegro), 0);
  EXPECT_TRUE(is(x0 - 10, y0 - 10, core::kFondoF));
  // The zero line is two pixels thick, a grid line (y = -0.5, right of the
  // curve's rise) one, in grey 4.
  const int xm = (x0 + x1) / 2 + 3;  // between two vertical grid lines
  const auto [zx, zy] = pixel(1, 0.0f, 0.0f);
  (void)zx;
  EXPECT_EQ(count(xm, zy - 3, xm, zy + 3, core::kNegro), 2);
  const auto [gx, gy] = pixel(1, 0.0f, -0.5f);
  (void)gx;
  EXPECT_EQ(count(xm + 40, gy - 2, xm + 40, gy + 2, core::kGrisM), 1);

  // The curve in colour 7 halfway between its points 1 and 2.
  const auto [cx, cy] = pixel(1, 1.5f * a1.SX, -0.375f);
  EXPECT_GT(count(cx - 1, cy - 1, cx + 1, cy + 1, core::kRojoM), 0);

  AJUSTES_FUNCION = a5;
  // Bar 2 (x = 2): filled inside, outlined at its top edge.
  const auto [bx, by] = pixel(5, 2.0f * a5.SX, 0.25f);
  EXPECT_TRUE(is(bx, by, core::kVerdeM));
  const auto [tx, ty] = pixel(5, 2.0f * a5.SX, 0.5f);
  (void)tx;
  EXPECT_GT(count(bx, ty - 1, bx, ty + 1, core::kCianoM), 0);
  EXPECT_TRUE(is(bx, ty + 4, core::kFondoF));
}

TEST_F(FunctionPlot, BarsBetweenTwoCurvesAndASingleBar) {
  target();
  put_reals("PAR", 3, 2, {1, 2, 3, 4, 5, 6});
  VtF_orden("RANX", 0, {0.0f, 4.0f}, "");
  VtF_orden("RANY", 0, {0.0f, 10.0f}, "");
  VtF_orden("TPFU", 4, {}, "");
  VtF_orden("TCFU", 0, {}, "");
  VtF_orden("TBFU", 2, {}, "");
  ASSERT_EQ(plot("PAR", {1, 2}, 3, 1), 0);
  // One set of floating bars from the first curve to the second, whose
  // points get no markers of their own.
  const std::vector<PrimitivaF> bars = of(Tipo::Poligono);
  ASSERT_EQ(bars.size(), 1u + 3u);  // the background and three bars
  EXPECT_FLOAT_EQ(bars[1].ys[0], 1.0f);
  EXPECT_FLOAT_EQ(bars[1].ys[2], 4.0f);
  EXPECT_EQ(of(Tipo::Marcador).size(), 3u);

  // A bottom above its top stops the bars there.
  calls_.clear();
  put_reals("PAR", 3, 2, {1, 8, 3, 4, 5, 6});
  ASSERT_EQ(plot("PAR", {1, 2}, 3, 1), 0);
  EXPECT_EQ(of(Tipo::Poligono).size(), 1u + 1u);
  const std::vector<std::string> w = warnings();
  ASSERT_FALSE(w.empty());
  EXPECT_EQ(w.back(), " * ATENCION * Minimo mayor que el maximo(    8.0000,    5.0000");

  // One point with its line switched on: no polyline, a bar 0.05 of the x range wide.
  calls_.clear();
  put_reals("UNO", 1, 1, {2});
  VtF_orden("TCFU", 1, {}, "");
  VtF_orden("TBFU", 1, {}, "");
  VtF_orden("TPFU", 0, {}, "");
  ASSERT_EQ(plot("UNO", {1}, 1, 1, 0), 0);
  const std::vector<PrimitivaF> one = of(Tipo::Poligono);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_NEAR(one[0].xs[1] - one[0].xs[0], 0.8f * 0.05f * 4.0f * AJUSTES_FUNCION.SX, 1e-5f);
  for (const PrimitivaF& p : of(Tipo::Polilinea)) EXPECT_NE(p.color, core::kRojoM);  // no curve line

  // No points: no bars, and the notice of each bar form with the number.
  calls_.clear();
  ASSERT_EQ(plot("UNO", {1}, 0, 1, 0), 0);
  VtF_orden("TBFU", 2, {}, "");
  ASSERT_EQ(plot("PAR", {1, 2}, 0, 1, 0), 0);
  EXPECT_TRUE(of(Tipo::Poligono).empty());
  const std::vector<std::string> none = warnings();
  ASSERT_GE(none.size(), 2u);
  EXPECT_EQ(none[none.size() - 2], " * ATENCION * Numero de barras mal !   0");
  EXPECT_EQ(none.back(), " * ATENCION * Numero de barras mal (   0)");
}

TEST_F(FunctionPlot, LabelsOfTheListedPointsOnly) {
  target();
  put_reals("CURVA", 5, 1, {0.5f, 1.5f, 2.5f, 3.5f, 4.5f});
  VtF_orden("RANX", 0, {1.0f, 5.0f}, "");
  VtF_orden("RANY", 0, {0.0f, 5.0f}, "");
  VtF_orden("ETIQ", 0, {}, "SI");
  VtF_orden("EJES", 0, {}, "NO");
  int pos = 0;
  ASSERT_EQ(core::CREA("LIPU", "E", 2, 1, 1, pos), 0);
  core::IA(pos)[0] = 2;
  core::IA(pos)[1] = 4;
  ASSERT_EQ(plot("CURVA", {1}, 5, 1), 0);
  EXPECT_EQ(texts(), (std::vector<std::string>{"  1.5000", "  3.5000"}));
  EXPECT_FALSE(exists("LIPU"));

  // A point list that skips numbers: a pool left dirty by an earlier array
  // does not give labels to the numbers missing from the list.
  int dirty = 0;
  ASSERT_EQ(core::CREA("SUCIO", "E", 5, 1, 1, dirty), 0);
  for (int i = 0; i < 5; ++i) core::IA(dirty)[i] = 1;
  ASSERT_EQ(core::BORRA("SUCIO"), 0);
  calls_.clear();
  std::vector<int> curves{1}, points{1, 3, 5};
  int ierr = 0;
  graphs::MFUNBO("CURVA", "VARFUN", 1, curves, 3, points, "ORDEN", 1, 1.0f, 0, ierr);
  EXPECT_EQ(texts(), (std::vector<std::string>{"  .50000", "  2.5000", "  4.5000"}));
}

TEST_F(FunctionPlot, PicturesBuildUpUntilAPlotChanges) {
  target();
  VtF_orden("EJES", 0, {}, "NO");
  VtF_orden("TPFU", 4, {}, "");
  VtF_orden("TCFU", 0, {}, "");
  VtF_orden("RANX", 0, {1.0f, 3.0f}, "");
  VtF_orden("RANY", 0, {0.0f, 1.0f}, "");
  put_reals("A", 3, 1, {0.2f, 0.2f, 0.2f});
  put_reals("B", 3, 1, {0.8f, 0.8f, 0.8f});
  ASSERT_EQ(plot("A", {1}, 3, 1, 1), 0);
  ASSERT_EQ(plot("B", {1}, 3, 1, 0), 0);
  show();
  const auto [ax, ay] = pixel(1, 2.0f * AJUSTES_FUNCION.SX, 0.2f);
  const auto [bx, by] = pixel(1, 2.0f * AJUSTES_FUNCION.SX, 0.8f);
  EXPECT_TRUE(is(ax, ay, core::kRojoM));
  EXPECT_TRUE(is(bx, by, core::kRojoM));
  ASSERT_EQ(plot("B", {1}, 3, 1, 1), 0);
  show();
  EXPECT_TRUE(is(ax, ay, core::kFondoF));
  EXPECT_TRUE(is(bx, by, core::kRojoM));
}

TEST_F(FunctionPlot, PlotsThatDrawNothing) {
  target();
  put_reals("CURVA", 3, 1, {1, 2, 3});
  // Every switch off and nothing changed: nothing made, drawn or set.
  for (std::string_view o : {"EJES", "FUNC", "ETIQ"}) VtF_orden(o, 0, {}, "NO");
  EXPECT_EQ(plot("CURVA", {1}, 3, 1, 0), -7);
  EXPECT_TRUE(calls_.empty());
  EXPECT_FALSE(exists("COFU"));

  // Every point at one x under an automatic x range: no scale factor.
  for (std::string_view o : {"EJES", "FUNC"}) VtF_orden(o, 0, {}, "SI");
  put_reals("X", 3, 1, {0, 0, 0});
  VtF_orden("TR_X", 0, {}, "AUTO");
  VtF_orden("RANY", 0, {0.0f, 4.0f}, "");
  std::vector<int> curves{1}, points{1, 2, 3};
  int ierr = 0;
  graphs::MFUNBO("CURVA", "VARFUN", 1, curves, 3, points, "X", 1, 1.0f, 1, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_TRUE(of(Tipo::Ortho).empty());
  EXPECT_TRUE(of(Tipo::Poligono).empty());
  const std::vector<std::string> e = errors();
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[0], "  **ERROR**. Factor de escala en x mal");
  EXPECT_EQ(e[1], "  Funcion: *CURVA*");
  for (std::string_view name : {"COFU", "TPFU", "CPFU", "IPLI", "IBAR", "CXPC", "CYPC"}) EXPECT_FALSE(exists(name)) << name;
  EXPECT_EQ(core::STATUS, 0);
}

}  // namespace
