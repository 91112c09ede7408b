// The evolution window of the nonlinear analysis and its evolution graph.
#include "graphs/evolution_window.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/nonlinear.hpp"
#include "core/text.hpp"
#include "platform/toolkit.hpp"
#include "platform/transcript.hpp"
#include "test_support.hpp"

namespace {

using namespace core::literals;

// Makes an owning string, so that a Latin-1 literal and the stored titles are compared as the same
// type.
std::string S(std::string_view v) { return std::string(v); }

// The window record and the two analysis states are globals that outlive a test, so each test
// starts by resetting them. The main window has to be open and placed before a test sends ABRIR,
// because the evolution window takes its place from the main window's client area.
class EvolutionWindow : public testing::Test {
 protected:
  void SetUp() override {
    platform::reset_toolkit();
    platform::clear_transcript();
    platform::open_main_window(128);
    platform::place_main_window(128, 51, 1024, 819, 0, 167);
    graphs::VENTANA_EVOL_ANL = {};
    analysis::ESTADO_NL = {};
    analysis::ESTADO_ANALISIS = {};
  }
  void TearDown() override {
    // Forgets the window before the toolkit drops it, so that no stale handle is left for the next
    // test.
    graphs::VENTANA_EVOL_ANL = {};
    platform::reset_toolkit();
  }
  // Plays one step of the analysis. SEGUIR gets no values as arguments: it reads the load factor
  // and its increment from the two globals, which must therefore be set first. They end up in
  // columns 1 and 2 of the row.
  static void point(double lambda, double dl) {
    analysis::ESTADO_NL.Lambda = lambda;
    analysis::ESTADO_ANALISIS.DeltaLambda = dl;
    graphs::VentEvolANL("SEGUIR");
  }
  // Rows and columns count from 1 and the columns are stored one after the other, so row(1, 2) is
  // element kFilasEvolucionANL of the vector.
  static float row(int r, int c) {
    return graphs::VENTANA_EVOL_ANL.puntos[static_cast<std::size_t>((c - 1) * graphs::kFilasEvolucionANL + r - 1)];
  }
};

TEST_F(EvolutionWindow, OpensTitledAtItsPlaceWithOnePoint) {
  graphs::VentEvolANL("ABRIR");
  const graphs::VentanaEvolucionANL& v = graphs::VENTANA_EVOL_ANL;
  ASSERT_TRUE(v.abierta);
  ASSERT_GT(v.ventana, 0);
  EXPECT_EQ(platform::window_title(v.ventana), S("Evolución Análisis No Lineal"_l1));
  // The place: (5000, 300), 3000 x 3000 units of the main window's client area.
  const platform::PixelRect r = platform::client_rect(v.ventana);
  // A second window opened with the same units gives the expected pixels, which keeps the
  // toolkit's conversion and frame sizes out of the test.
  const int other = platform::open_child_window(0, false, 5000, 300, 3000, 3000, "");
  const platform::PixelRect want = platform::client_rect(other);
  EXPECT_EQ(std::make_tuple(r.x, r.y, r.width, r.height), std::make_tuple(want.x, want.y, want.width, want.height));
  platform::close_window(other);
  // The opening point (0, 0) is drawn but not counted: n stays 0 while the graph has one point,
  // which lets the first SEGUIR write over row 1.
  EXPECT_EQ(v.n, 0);
  EXPECT_EQ(row(1, 1), 0.0f);
  EXPECT_EQ(graphs::ultimo_grafico_evolucion().npts, 1);
  EXPECT_EQ(graphs::ultimo_grafico_evolucion().ventana, v.ventana);
  EXPECT_EQ(graphs::ultimo_grafico_evolucion().titulo, S("Evolución análisis no lineal"_l1));
  EXPECT_EQ(graphs::ultimo_grafico_evolucion().xtitulo, S("Iteración"_l1));
  EXPECT_EQ(graphs::ultimo_grafico_evolucion().ytitulo, "Factor de carga");
  // Drawing leaves the window that was current before.
  EXPECT_EQ(platform::current_window(), platform::kMainWindow);
}

TEST_F(EvolutionWindow, PointsReplaceTheFirstAndStopAtOneHundredRows) {
  graphs::VentEvolANL("ABRIR");
  point(0.5, 0.5);
  EXPECT_EQ(graphs::VENTANA_EVOL_ANL.n, 1);  // the first point replaces (0, 0)
  EXPECT_EQ(row(1, 1), 0.5f);
  // All the values used here are exact in binary, so the floats can be compared with EXPECT_EQ;
  // point 100 has the load factor 0.5 * 100 = 50.
  for (int k = 2; k <= 100; ++k) point(0.5 * k, 0.5);
  EXPECT_EQ(graphs::VENTANA_EVOL_ANL.n, 100);
  EXPECT_EQ(row(100, 1), 50.0f);
  point(123.25, 0.125);  // the 101st
  point(124.5, 0.0625);  // the 102nd
  EXPECT_EQ(graphs::VENTANA_EVOL_ANL.n, 100);
  EXPECT_EQ(row(99, 1), 49.5f);  // only row 100 follows the analysis
  // Row 100 held 50, then 123.25, and now holds the last point, 124.5.
  EXPECT_EQ(row(100, 1), 124.5f);
  EXPECT_EQ(row(100, 2), 0.0625f);
  EXPECT_EQ(graphs::ultimo_grafico_evolucion().npts, 100);
  EXPECT_EQ(graphs::ultimo_grafico_evolucion().nseries, 2);
  // The curves are in the raster, and the window's image can be saved.
  const platform::Raster& ras = platform::window_raster(graphs::VENTANA_EVOL_ANL.ventana);
  // Black, white and grey have three equal channels, so the axes and titles add nothing to this
  // count.
  std::size_t coloured = 0;
  for (std::size_t i = 0; i + 3 < ras.rgba.size(); i += 4)
    if (!(ras.rgba[i] == ras.rgba[i + 1] && ras.rgba[i + 1] == ras.rgba[i + 2])) ++coloured;
  EXPECT_GT(coloured, 100u);
  testsupport::TempDir dir("evol");
  EXPECT_EQ(platform::save_window_image(graphs::VENTANA_EVOL_ANL.ventana, dir.file("evol.png")), 0);
  EXPECT_TRUE(std::filesystem::exists(dir.file("evol.png")));
}

TEST_F(EvolutionWindow, CloseAndClosedWindow) {
  graphs::VentEvolANL("CERRAR");  // not open: only the graphics target is reset
  EXPECT_EQ(platform::current_window(), platform::kMainWindow);
  graphs::VentEvolANL("ABRIR");
  // Kept aside so that the closed window can still be asked for after CERRAR.
  const int h = graphs::VENTANA_EVOL_ANL.ventana;
  graphs::VentEvolANL("CERRAR");
  EXPECT_FALSE(platform::window_exists(h));
  EXPECT_FALSE(graphs::VENTANA_EVOL_ANL.abierta);
  EXPECT_EQ(platform::current_window(), platform::kMainWindow);
  const int drawn = graphs::ultimo_grafico_evolucion().npts;
  point(1.0, 1.0);  // a closed window draws nothing
  EXPECT_EQ(graphs::ultimo_grafico_evolucion().npts, drawn);
  // A window the user closed is no longer open.
  graphs::VentEvolANL("ABRIR");
  // This goes past VentEvolANL, so the flag set by ABRIR cannot answer alone; the query has to
  // notice that the window is gone.
  platform::close_window(graphs::VENTANA_EVOL_ANL.ventana);
  EXPECT_FALSE(graphs::ventana_evolucion_abierta());
}

TEST_F(EvolutionWindow, TheYAxisOfTheGraph) {
  struct Case {
    std::vector<float> values;
    float ymin, ymax;
    std::string scale;
  };
  // The top is the largest value after scaling: 25000 / 1.0E+04 = 2.5. Three blanks mean no
  // scaling. The bottom need not be the smallest value, as 0..1 and 0..0.05 both start at -0.2,
  // and a series of zeros gets -1..1 so that the axis keeps a height.
  const std::vector<Case> cases{
      {{0.0f, 0.5f, 1.0f}, -0.2f, 1.0f, "   "},
      {{-5.0f, 0.0f, 3.0f}, -2.0f, 3.0f, "   "},
      {{0.0f, 10000.0f, 25000.0f}, -0.0f, 2.5f, "/1.0E+04"},
      {{0.0f, 0.0f, 0.0f}, -1.0f, 1.0f, "   "},
      {{0.0f, 0.02f, 0.05f}, -0.2f, 0.05f, "   "},
  };
  const int w = platform::open_child_window(0, false, 0, 0, 3000, 3000, "");
  // graficosEvolucion takes no window argument and draws into the current one.
  platform::select_window(w);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    graphs::graficosEvolucion(c.values, 3, 3, 1, 1, "ANL ", "T", "X", "Y");
    const graphs::GraficoEvolucion& g = graphs::ultimo_grafico_evolucion();
    EXPECT_FLOAT_EQ(g.ymin, c.ymin);
    EXPECT_FLOAT_EQ(g.ymax, c.ymax);
    EXPECT_EQ(g.escala_texto, c.scale);
    // The factor is appended to the title only when there is one, as in "T/1.0E+04".
    EXPECT_EQ(g.titulo, c.scale == "   " ? "T" : "T" + c.scale);
  }
  // Counts above the matrix are cut to it.
  graphs::graficosEvolucion(std::vector<float>(6, 1.0f), 3, 5, 2, 4, "ANL ", "T", "X", "Y");
  // The matrix has 3 rows and 2 columns, but 5 points of 4 series were asked for; without the cut
  // the reads would run past its 6 values.
  EXPECT_EQ(graphs::ultimo_grafico_evolucion().npts, 3);
  EXPECT_EQ(graphs::ultimo_grafico_evolucion().nseries, 2);
}

}  // namespace
