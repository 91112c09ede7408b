// The eleven graphs of an iso-line run in the function windows: nine
// evolution graphs of the history and the two nodal histograms.
#include <algorithm>
#include <string>

#include "core/colors.hpp"
#include "core/format.hpp"
#include "core/text.hpp"
#include "genetic/isolines.hpp"
#include "graphs/evolution_window.hpp"
#include "graphs/function_windows.hpp"
#include "input/configuration.hpp"
#include "input/problem_control.hpp"
#include "platform/toolkit.hpp"

namespace genetic {

using namespace core::literals;

namespace {

// Turns the history and histograms held in OPTIMISO into graph records and draws them in the
// function windows. GraficosOptimIso builds the records without drawing, and DibFunsOptimIso sends
// the k-th record to window k, so the order in which records are added decides where each one
// appears. Nothing here writes to OPTIMISO: the history row of the current iteration and both
// histograms must be filled before the call.
constexpr int kVentanasIso = 11;
constexpr int kLargoLeyenda = 80;

std::string F(double v) { return core::fmt("(F6.2)", {v}); }
std::string G(double v) { return core::fmt("(G12.3)", {v}); }

bool opt_iso() { return core::same_text(input::ParamsCP.TIPEJ, "OPT_ISO"); }

// An evolution graph of n points whose series are the given columns of
// the history, each value through `value` (the caps).
template <class Value>
GraficoIso evolucion(int n, std::initializer_list<int> columns, int nseries, std::string caption,
                     std::string_view ylabel, Value value, std::string_view mode = "FM02") {
  GraficoIso g;
  g.titulo = std::string("Evolución"_l1);
  g.leyenda = core::padded(caption, kLargoLeyenda);
  g.ld = n;
  g.npts = n;
  g.mcols = 4;
  g.nseries = nseries;
  g.modo = std::string(mode);
  g.xtitulo = std::string("Iteración"_l1);
  g.ytitulo = std::string(ylabel);
  // The table is zero-filled with room for four columns whatever the number of series, so the
  // column list may hold at most four entries.
  g.valores.assign(static_cast<std::size_t>(n) * 4, 0.0f);
  int k = 0;
  for (int c : columns) {
    // Columns lie one after another, n values each: with n = 5, iteration 3 of the second column
    // (k = 1) goes to index 7.
    for (int i = 1; i <= n; ++i) g.valores[static_cast<std::size_t>(k * n + i - 1)] = value(i, c);
    ++k;
  }
  return g;
}

GraficoIso histograma(int q, std::string_view title, std::string_view caption) {
  const OptimIso& o = OPTIMISO;
  GraficoIso g;
  g.titulo = std::string(title);
  g.leyenda = core::padded(caption, kLargoLeyenda);
  // The leading dimension is the full class capacity of the table, while only the first NDIVH
  // classes are plotted.
  g.ld = kClasesHistograma;
  g.npts = o.NDIVH;
  g.mcols = 2;
  g.nseries = 1;
  g.xtitulo = core::padded(std::string(core::trimmed(o.REFISO)) + " (% de Ma)", 18);
  g.ytitulo = "Valor %";
  g.curvas = true;
  // Histogram q is one column of the shared table, counted from 1, so q = 2 starts
  // kClasesHistograma values in.
  g.valores.assign(o.HistOptIso.begin() + (q - 1) * kClasesHistograma,
                   o.HistOptIso.begin() + q * kClasesHistograma);
  return g;
}

}  // namespace

std::vector<GraficoIso> GraficosOptimIso() {
  const OptimIso& o = OPTIMISO;
  // The last row, n, supplies the figures in the captions; with no rows there is nothing to index,
  // hence the empty result.
  const int n = std::min(o.IterIso, o.MITER);
  if (n <= 0) return {};
  const auto at = [&](int c) { return static_cast<double>(o.evol(n, c)); };
  const auto plain = [&](int i, int c) { return o.evol(i, c); };
  const auto capped = [&](float cap) {
    // The cap is captured by value because the returned function outlives this call.
    return [&o, cap](int i, int c) { return std::min(o.evol(i, c), cap); };
  };
  const std::string refiso = core::padded(o.REFISO, 8);
  std::vector<GraficoIso> out;

  out.push_back(evolucion(n, {1}, 1, "FracVol (" + F(at(1)) + "/" + F(100.0 - o.MAXREDV) + " % i)", "Valor %", plain));
  // MAXINCREDV is printed beside the percentage it limits: column 2, relative to the previous
  // volume, when INCREDVA is set, otherwise column 3, relative to the initial volume.
  const std::string cap2 = o.INCREDVA
                               ? "RedFracVol (" + F(at(2)) + "/" + F(o.MAXINCREDV) + " % a" + F(at(3)) + " % i)"
                               : "RedFracVol (" + F(at(2)) + " % a" + F(at(3)) + "/" + F(o.MAXINCREDV) + " % i)";
  out.push_back(evolucion(n, {2, 3}, 2, cap2, "Valor", plain));
  // Early peaks would flatten the rest of the curve, so values are cut at this cap. With a last
  // reference value of 10 and a last mean of 12 the cap is 15; a last mean of 20 raises it to 20.
  const float c3 = static_cast<float>(std::max(1.5 * at(4), at(5)));
  out.push_back(evolucion(n, {4, 5}, 2, refiso + "(VR:" + G(at(4)) + ", VMd:" + G(at(5)) + ") ", "Valor %",
                          capped(c3)));
  GraficoIso g4 = evolucion(n, {6}, 1, "Inc" + refiso + " (" + G(at(6)) + ") ", "Valor", plain);
  g4.npts = o.IterIso;
  out.push_back(std::move(g4));
  out.push_back(evolucion(n, {7, 8}, 2, "cRF+FR (" + F(at(7)) + " % a," + F(at(8)) + " % i)", "Valor %", plain,
                          "VARS"));
  out.push_back(evolucion(n, {9, 10, 11, 12}, 2, "cRF (" + F(at(9)) + " % a), cFR (" + F(at(10)) + " % a)",
                          "Valor %", plain, "VARS"));
  out.push_back(histograma(1, "Histograma TEVM en nodos", "TEVM (" + F(o.PORFILT) + " % nodos activos)"));
  out.push_back(histograma(2, "Histograma ED en nodos", "EDN (" + F(o.PORFILT) + " % nodos activos)"));
  // The cap is 10 % above the first iteration, or the latest value if larger: a first value of 100
  // and a last of 105 give 110.
  const float c11 = static_cast<float>(std::max(1.1 * o.evol(1, 11), at(11)));
  out.push_back(evolucion(n, {11}, 1, "DespR*Vol (" + G(at(11)) + ")", "Valor", capped(c11)));
  const float c12 = static_cast<float>(std::max(1.1 * o.evol(1, 12), at(12)));
  out.push_back(evolucion(n, {12}, 1, "TEVMMd*Vol (" + G(at(12)) + ")", "Valor", capped(c12)));
  // The column list only makes one series here; the function ignores its column and multiplies
  // columns 11 and 12.
  out.push_back(evolucion(n, {11}, 1, "TEVMMd*DespR*Vol (" + G(at(11) * at(12)) + ")", "Valor",
                          [&](int i, int) { return o.evol(i, 11) * o.evol(i, 12); }));
  return out;
}

void DibFunsOptimIso(std::string_view mode) {
  if (!opt_iso()) return;
  const OptimIso& o = OPTIMISO;
  const int n = std::min(o.IterIso, o.MITER);
  const int previa = platform::current_window();
  const auto back = [&] {
    // The window selected before may no longer exist, in which case the main window is selected.
    platform::select_window(platform::window_exists(previa) ? previa : platform::kMainWindow);
  };
  // Without history the windows are cleared to the background colour, whatever the mode.
  if (n <= 0) {
    const core::Colores& c = core::COLORES;
    for (int k = 1; k <= kVentanasIso; ++k) {
      const int h = graphs::VentanaFunciones(k);
      if (h < 0) continue;
      platform::select_window(h);
      platform::clear_window(h, c.rojo[core::kFondoF], c.verde[core::kFondoF], c.azul[core::kFondoF], 1.0f);
    }
    back();
    return;
  }
  const std::string m = core::upper_az(core::trimmed(mode));
  // Another mode draws nothing and only reaches the trace call at the end.
  if (m == "TODO" || m == "GLOBAL") {
    const std::vector<GraficoIso> graphs = GraficosOptimIso();
    for (int k = 1; k <= static_cast<int>(graphs.size()); ++k) {
      const int h = graphs::VentanaFunciones(k);
      // A negative handle skips this graph only; the others keep their own window numbers.
      if (h < 0) continue;
      const GraficoIso& g = graphs[static_cast<std::size_t>(k - 1)];
      platform::select_window(h);
      platform::set_window_title(h, g.titulo);
      if (g.curvas)
        graphs::GraficoCurvas(g.valores, g.ld, g.npts, g.mcols, g.nseries, g.modo, g.leyenda, g.xtitulo, g.ytitulo);
      else
        graphs::graficosEvolucion(g.valores, g.ld, g.npts, g.mcols, g.nseries, g.modo, g.leyenda, g.xtitulo,
                                  g.ytitulo);
    }
    back();
  }
  input::PasaPor("DibFunsOptimIso", 1);
}

}  // namespace genetic
