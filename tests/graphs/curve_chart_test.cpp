// The curve chart of the function windows: its y range, its scale and its title.
#include <gtest/gtest.h>

#include <vector>

#include "graphs/evolution_window.hpp"
#include "platform/toolkit.hpp"

namespace {

class CurveChart : public testing::Test {
 protected:
  void SetUp() override {
    platform::reset_toolkit();
    platform::open_main_window(128);
    platform::place_main_window(128, 51, 1024, 819, 0, 167);
    window_ = platform::open_child_window(0, false, 0, 0, 4000, 4000, "");
    platform::select_window(window_);
  }
  void TearDown() override { platform::reset_toolkit(); }
  int window_ = -1;
};

TEST_F(CurveChart, RangeCoversTheSeriesTakenTogether) {
  // Two series of 100 rows whose sum reaches 50 at point 2.
  std::vector<float> v(200, 0.0f);
  v[0] = 10, v[1] = 30, v[2] = 5;
  v[100] = 2, v[101] = 20, v[102] = 1;
  graphs::GraficoCurvas(v, 100, 3, 2, 2, "FM02", "Histograma   ", "x", "Valor %");
  const graphs::GraficoEvolucion& g = graphs::ultimo_grafico_curvas();
  EXPECT_EQ(g.ventana, window_);
  EXPECT_FLOAT_EQ(g.ymax, 55.0f);
  EXPECT_FLOAT_EQ(g.ymin, 0.9f * 1.0f);
  EXPECT_EQ(g.titulo, "Histograma");
  EXPECT_EQ(g.ytitulo, "Valor %");
  // A given top replaces the computed one.
  graphs::GraficoCurvas(v, 100, 3, 2, 2, "FM02", "t", "x", "y", 80.0);
  EXPECT_FLOAT_EQ(graphs::ultimo_grafico_curvas().ymax, 80.0f);
}

TEST_F(CurveChart, LargeAndSmallValuesAreScaledByPowersOfAThousand) {
  struct Case {
    float top;
    float scale;
    const char* title;
  };
  for (const Case& c : {Case{2.0e6f, 1.0e6f, "t /1.0E+6"}, Case{5.0e-4f, 1.0e-3f, "t /1.0E-3"},
                        Case{500.0f, 1.0f, "t"}}) {
    const std::vector<float> v{c.top / 1.1f, 0.0f};
    graphs::GraficoCurvas(v, 2, 2, 1, 1, "FM02", "t", "x", "y");
    const graphs::GraficoEvolucion& g = graphs::ultimo_grafico_curvas();
    EXPECT_FLOAT_EQ(g.escala, c.scale) << c.top;
    EXPECT_EQ(g.titulo, c.title);
    EXPECT_NEAR(g.ymax, c.top / c.scale, 1e-3 * c.top / c.scale);
  }
  // No points: the empty range, unscaled, nothing drawn but the frame.
  graphs::GraficoCurvas({}, 100, 0, 1, 1, "FM02", "t", "x", "y");
  EXPECT_FLOAT_EQ(graphs::ultimo_grafico_curvas().ymin, 9.0e11f);
  EXPECT_FLOAT_EQ(graphs::ultimo_grafico_curvas().ymax, -1.1e12f);
  EXPECT_EQ(graphs::ultimo_grafico_curvas().titulo, "t");
}

}  // namespace
