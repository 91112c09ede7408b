// The population graphs of the genetic algorithm in the function windows.
#include "genetic/ga/graphs_ag.hpp"

#include <array>
#include <string>
#include <vector>

#include "graphs/evolution_window.hpp"
#include "graphs/function_windows.hpp"
#include "ga_fixture.hpp"

namespace {

using namespace core::literals;
using ga_test::GaTest;

// Fixture with three child windows standing in for the function windows and a history sized for 3
// generations, 4 individuals and 2 parameters. No graph has a window at first: a test assigns
// graphs with slot, fills the tables and then draws.
class GaGraphs : public GaTest {
 protected:
  void SetUp() override {
    GaTest::SetUp();
    genetic::IniGraficosAG();
    // The window state is global, so it is emptied here, before NumVentanas is set, and again in
    // TearDown.
    graphs::VENTANAS_FUNCIONES = {};
    for (int k = 0; k < 3; ++k) win_[static_cast<std::size_t>(k)] = platform::open_child_window(0, false, 0, 0, 2000, 2000, "");
    graphs::VENTANAS_FUNCIONES.NumVentanas = 3;
    // Window numbers run from 1; another number gives -1. The lambda keeps a pointer to this
    // fixture, so TearDown has to remove the hook before the object is destroyed.
    graphs::HOOKS.VentanaFunciones = [this](int k) { return k >= 1 && k <= 3 ? win_[static_cast<std::size_t>(k - 1)] : -1; };
    // NRD stays 0: the two series expected of graph 11 rest on there being no displacement
    // constraints.
    for (auto [name, v] : {std::pair<std::string_view, int>{"NVP", 0}, {"NVG", 0}, {"NRT", 4}, {"NRE", 2}, {"NRD", 0}}) {
      int pos = 0;
      core::CREA(name, "E", 1, 1, 1, pos);
      core::ESCMDE_1(name, v);
    }
    genetic::ParamAG& p = genetic::PARAM_AG;
    p.MAXGEN = 3, p.NPOPSIZ = 4, p.NPARAM = 2;
    graphs::MemResultadosAG("CREA", 3, 4, 2);
  }
  void TearDown() override {
    graphs::HOOKS.VentanaFunciones = nullptr;
    graphs::VENTANAS_FUNCIONES = {};
    GaTest::TearDown();
  }
  // Graph k shown in function window w (1..3).
  static void slot(int k, int w) { graphs::VENTANAS_FUNCIONES.Graficos[static_cast<std::size_t>(k - 1)] = w; }
  std::array<int, 3> win_{};
};

TEST_F(GaGraphs, NoGenerationClearsEveryWindowAndDrawsNothing) {
  slot(8, 1);
  genetic::DibFunsAG(genetic::kTodasVentanasAG, "actv");
  EXPECT_EQ(genetic::GRAFICOS_AG.S, 0);
  for (int h : win_) EXPECT_EQ(platform::window_title(h), "");
}

TEST_F(GaGraphs, ClippedObjectivesUnclippedTitleAndARepaintOfOneWindow) {
  graphs::TablaAG& r = graphs::HISTORIAL_AG.ResumenAG;
  // One row per generation with Fo, Fp and Fv, written to columns 2 to 4. Both 120 and 250 lie
  // above the ymax of 100 expected below, so both have to be clipped, while the title keeps 250.
  const std::array<std::array<float, 3>, 2> fo_fp_fv{{{90, 120, 100}, {80, 250, 95}}};
  for (int g = 1; g <= 2; ++g)
    for (int c = 0; c < 3; ++c) *r.at(g, c + 2) = fo_fp_fv[static_cast<std::size_t>(g - 1)][static_cast<std::size_t>(c)];
  graphs::TablaAG& e = graphs::HISTORIAL_AG.EstadisticasAG;
  for (int g = 1; g <= 2; ++g) *e.at(g, 3) = 90.0f, *e.at(g, 4) = 80.0f;
  slot(8, 1);
  slot(11, 2);
  slot(10, 3);
  genetic::PARAM_AG.IGEN = 2;
  genetic::DibFunsAG(genetic::kTodasVentanasAG, "actv");
  EXPECT_EQ(platform::window_title(win_[0]), "Evolución"_l1);
  EXPECT_EQ(platform::window_title(win_[2]), "Datos Población"_l1);

  // Only window 1 is drawn again: graph 8, Fp of generation 2 drawn at 100.
  platform::set_window_title(win_[1], "");
  // Window 2 has just lost its title, so a title there would show that the repaint went beyond the
  // handle it was given.
  genetic::DibFunsAG(win_[0], "rege");
  EXPECT_EQ(platform::window_title(win_[1]), "");
  const graphs::GraficoEvolucion& g8 = graphs::ultimo_grafico_evolucion();
  EXPECT_EQ(g8.ventana, win_[0]);
  EXPECT_EQ(g8.ymax, 100.0f);
  EXPECT_EQ(g8.titulo, "Fo(  80.000E+00) Fp( 250.000E+00) Fv(  95.000E+00)");

  // Graph 11 without displacement constraints: two series, the same title at every redraw.
  for (int i = 0; i < 2; ++i) {
    genetic::DibFunsAG(win_[1], "rege");
    const graphs::GraficoEvolucion& g11 = graphs::ultimo_grafico_evolucion();
    EXPECT_EQ(g11.nseries, 2);
    EXPECT_EQ(g11.titulo, "DVT( 90.0) DVE( 80.0) %");
  }
}

TEST_F(GaGraphs, PopulationOrderedByFunctionValueUnderTheCap) {
  genetic::ParamAG& p = genetic::PARAM_AG;
  p.IGEN = 1;
  p.FVOPT = 20.0;
  p.FPMIN1 = 10.0;  // cap min(25, 50) = 25
  // The function value is objective plus penalty: 5 + 1 = 6, 8 + 30 = 38, 6 + 0 = 6 and 7 + 2 = 9.
  // In descending order that is 38, 9, 6, 6, and the cap cuts 38 to 25 in B, while A holds the
  // objectives in the same order.
  const std::array<double, 4> fobj{5, 8, 6, 7}, pen{1, 30, 0, 2};
  for (std::size_t j = 0; j < 4; ++j) p.FOBJPOB[j] = fobj[j], p.PENPOB[j] = pen[j];
  slot(10, 1);
  genetic::DibFunsAG(genetic::kTodasVentanasAG, "actv");
  const genetic::GraficosAG& st = genetic::GRAFICOS_AG;
  EXPECT_EQ(st.Tope, 25.0f);
  EXPECT_EQ((std::array<float, 4>{st.A[0], st.A[1], st.A[2], st.A[3]}), (std::array<float, 4>{8, 7, 5, 6}));  // a tie: the first individual first
  EXPECT_EQ((std::array<float, 4>{st.B[0], st.B[1], st.B[2], st.B[3]}), (std::array<float, 4>{25, 9, 6, 6}));
  EXPECT_EQ(graphs::ultimo_grafico_curvas().ymax, 25.0f);
}

}  // namespace
