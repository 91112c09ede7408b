// The eleven graphs of an iso-line run: what each plotter receives, and
// where they are drawn.
#include "graphs/evolution_window.hpp"
#include "iso_fixture.hpp"

namespace {

using namespace core::literals;
using iso_test::IsoTest;

std::string S(std::string_view v) { return std::string(v); }

class IsoGraphs : public IsoTest {
 protected:
  // A history of n rows: column c of row i holds 10·c + i, but for the
  // values a test sets.
  static void history(int n, int miter = 5) {
    genetic::OptimIso& o = genetic::OPTIMISO;
    o.MITER = miter;
    o.FilasEvol = miter;
    o.EvolOptIso.assign(static_cast<std::size_t>(miter) * genetic::kColumnasEvolIso, 0.0f);
    for (int i = 1; i <= n; ++i)
      for (int c = 1; c <= genetic::kColumnasEvolIso; ++c) o.evol_ref(i, c) = static_cast<float>(10 * c + i);
    o.IterIso = n;
  }
  static float value(const genetic::GraficoIso& g, int i, int series) {
    return g.valores[static_cast<std::size_t>((series - 1) * g.ld + i - 1)];
  }
};

TEST_F(IsoGraphs, CaptionsTitlesSeriesAndLabels) {
  history(3);
  genetic::OptimIso& o = genetic::OPTIMISO;
  o.evol_ref(3, 1) = 87.5f;
  o.evol_ref(3, 4) = 2.0f, o.evol_ref(3, 5) = 4.0f;  // cap of window 3: max(1.5 x 2, 4) = 4
  o.evol_ref(1, 4) = 9.0f;
  const std::vector<genetic::GraficoIso> g = genetic::GraficosOptimIso();
  ASSERT_EQ(g.size(), 11u);
  const std::vector<std::string> captions{
      "FracVol ( 87.50/  0.10 % i)",
      "RedFracVol ( 23.00/  1.00 % a 33.00 % i)",
      "TEVM-VMN(VR:    2.00    , VMd:    4.00    ) ",
      "IncTEVM-VMN (    63.0    ) ",
      "cRF+FR ( 73.00 % a, 83.00 % i)",
      "cRF ( 93.00 % a), cFR (103.00 % a)",
      "TEVM ( 99.00 % nodos activos)",
      "EDN ( 99.00 % nodos activos)",
      "DespR*Vol (    113.    )",
      "TEVMMd*Vol (    123.    )",
      "TEVMMd*DespR*Vol (   0.139E+05)"};
  for (std::size_t k = 0; k < g.size(); ++k) {
    SCOPED_TRACE(k + 1);
    EXPECT_EQ(std::string(core::trimmed(g[k].leyenda)), std::string(core::trimmed(captions[k])));
    EXPECT_EQ(g[k].leyenda.size(), 80u);
    const bool histogram = k == 6 || k == 7;
    EXPECT_EQ(g[k].curvas, histogram);
    EXPECT_EQ(g[k].titulo, histogram ? (k == 6 ? "Histograma TEVM en nodos" : "Histograma ED en nodos")
                                     : S("Evolución"_l1));
    EXPECT_EQ(g[k].npts, histogram ? 100 : 3);
    EXPECT_EQ(g[k].nseries, k == 1 || k == 2 || k == 4 || k == 5 ? 2 : 1);
    EXPECT_EQ(g[k].modo, k == 4 || k == 5 ? "VARS" : "FM02");
    if (!histogram) {
      EXPECT_EQ(g[k].xtitulo, S("Iteración"_l1));
    }
  }
  EXPECT_EQ(g[6].xtitulo, "TEVM-VMN (% de Ma)");
  EXPECT_EQ(g[0].ytitulo, "Valor %");
  EXPECT_EQ(g[1].ytitulo, "Valor");
  // Window 3: values above the cap are drawn at it.
  EXPECT_EQ(value(g[2], 1, 1), 4.0f);
  EXPECT_EQ(value(g[2], 3, 2), 4.0f);
  EXPECT_EQ(value(g[2], 3, 1), 2.0f);
  // Window 6 carries columns 11 and 12 behind its two series.
  EXPECT_EQ(value(g[5], 2, 3), 112.0f);
  // Window 11: the product of columns 11 and 12.
  EXPECT_EQ(value(g[10], 2, 1), 112.0f * 122.0f);
  // The other form of window 2's caption.
  o.INCREDVA = false;
  EXPECT_EQ(std::string(core::trimmed(genetic::GraficosOptimIso()[1].leyenda)),
            "RedFracVol ( 23.00 % a 33.00/  1.00 % i)");
}

TEST_F(IsoGraphs, TheCapsOfWindowsNineAndTenFollowTheFirstRow) {
  history(2);
  genetic::OptimIso& o = genetic::OPTIMISO;
  o.evol_ref(1, 11) = 10.0f, o.evol_ref(2, 11) = 5.0f;  // cap max(11, 5)
  o.evol_ref(1, 12) = 1.0f, o.evol_ref(2, 12) = 30.0f;  // cap max(1.1, 30)
  const std::vector<genetic::GraficoIso> g = genetic::GraficosOptimIso();
  EXPECT_EQ(value(g[8], 1, 1), 10.0f);
  EXPECT_EQ(value(g[9], 2, 1), 30.0f);
  o.evol_ref(1, 11) = 40.0f;
  EXPECT_EQ(value(genetic::GraficosOptimIso()[8], 1, 1), 40.0f);
  // One row: a single point per graph.
  history(1);
  for (const genetic::GraficoIso& one : genetic::GraficosOptimIso())
    if (!one.curvas) {
      EXPECT_EQ(one.npts, 1);
    }
  // Before the first iteration there is nothing to draw.
  history(0);
  EXPECT_TRUE(genetic::GraficosOptimIso().empty());
}

TEST_F(IsoGraphs, DrawnIntoTheFunctionWindowsOnlyForAnIsoLineProblem) {
  std::vector<int> windows;
  for (int k = 0; k < 11; ++k) windows.push_back(platform::open_child_window(0, false, 100 * k, 0, 800, 800, ""));
  graphs::HOOKS.VentanaFunciones = [&](int k) { return windows[static_cast<std::size_t>(k - 1)]; };
  history(2);
  input::ParamsCP.TIPEJ = "AMEF    ";
  genetic::DibFunsOptimIso("TODO");
  EXPECT_EQ(platform::window_title(windows[0]), "");
  input::ParamsCP.TIPEJ = "OPT_ISO ";
  genetic::DibFunsOptimIso("NADA");
  EXPECT_EQ(platform::window_title(windows[0]), "");
  genetic::DibFunsOptimIso("GLOBAL");
  EXPECT_EQ(platform::window_title(windows[0]), S("Evolución"_l1));
  EXPECT_EQ(platform::window_title(windows[7]), "Histograma ED en nodos");
  EXPECT_EQ(graphs::ultimo_grafico_curvas().ventana, windows[7]);
  EXPECT_EQ(graphs::ultimo_grafico_evolucion().ventana, windows[10]);
  EXPECT_EQ(graphs::ultimo_grafico_evolucion().titulo, "TEVMMd*DespR*Vol (   0.137E+05)/1.0E+04");
  // The trace of a call with points, once per call.
  const std::vector<std::string> w = warnings();
  EXPECT_EQ(std::count_if(w.begin(), w.end(), [](const std::string& l) { return l.rfind("Pasa por: DibFunsOptimIso", 0) == 0; }), 2);
  EXPECT_EQ(platform::current_window(), platform::kMainWindow);
}

}  // namespace
