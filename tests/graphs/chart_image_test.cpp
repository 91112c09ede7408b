// What the charts put into a window's image: the series in their colours
// on their lines, the axes and titles in black, the stacked bars in the
// colours of their series, and a chart printed onto a page that it does
// not clear.
#include <gtest/gtest.h>

#include <vector>

#include "graphs/evolution_window.hpp"
#include "graphs/function_windows.hpp"
#include "graphs/raster_drawing.hpp"
#include "platform/toolkit.hpp"

namespace {

class ChartImage : public testing::Test {
 protected:
  void SetUp() override {
    platform::reset_toolkit();
    platform::open_main_window(128);
    platform::place_main_window(128, 51, 1024, 819, 0, 167);
    window_ = platform::open_child_window(0, false, 0, 0, 4000, 4000, "");
    platform::select_window(window_);
    ASSERT_GT(ras().width, 100);
  }
  void TearDown() override {
    graphs::DIBUJO_F = {};
    platform::reset_toolkit();
  }
  platform::Raster& ras() { return platform::window_raster(window_); }
  graphs::Rgb at(int x, int y) {
    const std::uint8_t* p = &ras().rgba[(static_cast<std::size_t>(y) * ras().width + x) * 4];
    return {p[0], p[1], p[2]};
  }
  static bool same(graphs::Rgb a, graphs::Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
  // The rows of column x, from the top, whose pixel has colour c.
  std::vector<int> rows_of(int x, graphs::Rgb c) {
    std::vector<int> out;
    for (int y = 0; y < ras().height; ++y)
      if (same(at(x, y), c)) out.push_back(y);
    return out;
  }
  int count(int y0, int y1, graphs::Rgb c) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < ras().width; ++x) n += same(at(x, y), c);
    return n;
  }
  int window_ = -1;
};

TEST_F(ChartImage, EvolutionSeriesOnTheirLinesAxesAndTitles) {
  // Series 1 constant at 0.8, series 2 constant at 0.2, over 10 points.
  std::vector<float> v(20);
  for (int i = 0; i < 10; ++i) v[static_cast<std::size_t>(i)] = 0.8f, v[static_cast<std::size_t>(10 + i)] = 0.2f;
  graphs::graficosEvolucion(v, 10, 10, 2, 2, "VARS", "Titulo", "Generacion", "Valor");
  const int W = ras().width, H = ras().height, mid = W / 2;
  const std::vector<int> s1 = rows_of(mid, graphs::color_serie_evolucion(1));
  const std::vector<int> s2 = rows_of(mid, graphs::color_serie_evolucion(2));
  ASSERT_FALSE(s1.empty());
  ASSERT_FALSE(s2.empty());
  EXPECT_LT(s1.front(), s2.front());  // 0.8 above 0.2
  // The axes: the y axis at 0.14 of the width, the x axis at 0.2 of the height from the bottom.
  EXPECT_TRUE(same(at(static_cast<int>(0.14 * W), H / 2), graphs::Rgb{}));
  EXPECT_TRUE(same(at(mid, static_cast<int>(0.8 * H)), graphs::Rgb{}));
  // Black text in the title band above the plotting area and below the x axis.
  EXPECT_GT(count(0, static_cast<int>(0.15 * H), graphs::Rgb{}), 0);
  EXPECT_GT(count(static_cast<int>(0.82 * H), H, graphs::Rgb{}), 0);
}

TEST_F(ChartImage, StackedBarsInTheColoursOfTheirSeries) {
  // One point of two series: 10 below, 30 above.
  const std::vector<float> v{10.0f, 30.0f};
  graphs::GraficoCurvas(v, 1, 1, 2, 2, "VARS", "t", "x", "y");
  const int mid = (static_cast<int>(0.14 * ras().width) + static_cast<int>(0.975 * ras().width)) / 2;
  const std::vector<int> lower = rows_of(mid, graphs::color_serie_curvas(1));
  const std::vector<int> upper = rows_of(mid, graphs::color_serie_curvas(2));
  ASSERT_FALSE(lower.empty());
  ASSERT_FALSE(upper.empty());
  EXPECT_LT(upper.back(), lower.front());   // series 2 on top of series 1
  EXPECT_GT(upper.size(), 2 * lower.size());  // 30 against 10 above the axis at 9
}

TEST_F(ChartImage, APrintedChartDoesNotClearThePage) {
  const graphs::Rgb mark{1, 2, 3};
  graphs::pixel(ras(), 2, 2, mark);
  const std::vector<float> v{1.0f, 2.0f};
  graphs::DIBUJO_F.Imprimiendo = 1;
  graphs::graficosEvolucion(v, 2, 2, 1, 1, "VARS", "t", "x", "y");
  EXPECT_TRUE(same(at(2, 2), mark));
  graphs::DIBUJO_F.Imprimiendo = 0;
  graphs::graficosEvolucion(v, 2, 2, 1, 1, "VARS", "t", "x", "y");
  EXPECT_FALSE(same(at(2, 2), mark));
}

}  // namespace
