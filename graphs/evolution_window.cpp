// The evolution window of the nonlinear analysis and the evolution graph it
// draws into its raster.
#include "graphs/evolution_window.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/nonlinear.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/text.hpp"
#include "graphs/raster_drawing.hpp"
#include "platform/toolkit.hpp"

namespace graphs {

using namespace core::literals;

namespace {

// Separate from the variable of the same name in the curve chart, since each sits in its own
// unnamed namespace. It keeps the figures of the last evolution graph.
GraficoEvolucion ultimo;

// The three-line notice of a count cut to the matrix.
void aviso_recorte(std::string_view what, int given, int room) {
  // The name is spliced into the format text itself, so "Sets" yields "nSets = ... > mSets = ...".
  // It must not contain a quote, which would end the literal.
  const std::vector<std::string> lines{
      core::padded("¡ ATENCION ! En graficosEvolucion"_l1, 50),
      core::padded(core::fmt("('  n" + std::string(what) + " = ',I4,' > m" + std::string(what) + " = ',I4)", {given, room}), 50),
      core::padded(core::fmt("('  Se continua con n" + std::string(what) + " = m" + std::string(what) + " = ',I4)", {room}), 50)};
  core::AVISOS("SEGUIR", lines, 50, 3);
}

// Truncation of y/s to three decimals, as the graph shows its values.
float tres_decimales(double y, double s) { return static_cast<float>(std::trunc(1000.0 * y / s) / 1000.0); }

// λ and Δλ of the analysis as single-precision values.
void fila(int r) {
  // Row r counts from 1. The first column holds λ, and Δλ lies kFilasEvolucionANL cells further
  // on, the same stride that dibuja passes as leading dimension.
  VentanaEvolucionANL& v = VENTANA_EVOL_ANL;
  v.puntos[static_cast<std::size_t>(r - 1)] = static_cast<float>(analysis::ESTADO_NL.Lambda);
  v.puntos[static_cast<std::size_t>(kFilasEvolucionANL + r - 1)] =
      static_cast<float>(analysis::ESTADO_ANALISIS.DeltaLambda);
}

// graficosEvolucion draws into whichever window is current, so the evolution window is selected
// for the drawing and the earlier selection is restored afterwards.
void dibuja(int n) {
  VentanaEvolucionANL& v = VENTANA_EVOL_ANL;
  const int previa = platform::current_window();
  platform::select_window(v.ventana);
  graficosEvolucion(v.puntos, kFilasEvolucionANL, n, 2, 2, "ANL ", core::padded("Evolución análisis no lineal"_l1, 30),
                    core::padded("Iteración"_l1, 20), core::padded("Factor de carga", 20));
  // The window that was current may have been closed in the meantime, for instance when the
  // evolution window is reopened; the main window then takes its place.
  platform::select_window(platform::window_exists(previa) ? previa : platform::kMainWindow);
}

}  // namespace

const GraficoEvolucion& ultimo_grafico_evolucion() { return ultimo; }

void graficosEvolucion(std::span<const float> values, int ld, int npts, int mcols, int nseries,
                       std::string_view /*mode*/, std::string_view title, std::string_view xtitle,
                       std::string_view ytitle) {
  // 1. Counts.
  if (nseries > mcols) {
    aviso_recorte("Sets", nseries, mcols);
    nseries = mcols;
  }
  if (npts > ld) {
    aviso_recorte("Values", npts, ld);
    npts = ld;
  }
  // Follows the cuts because a negative mcols or ld would pass on its sign.
  npts = std::max(npts, 0);
  nseries = std::max(nseries, 0);
  // Never past the values handed over.
  const auto at = [&](int i, int k) -> double {
    const std::size_t idx = static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(std::max(ld, 0)) +
                            static_cast<std::size_t>(i - 1);
    return idx < values.size() ? values[idx] : 0.0;
  };

  const int win = platform::current_window();
  platform::Raster& ras = platform::window_raster(win);
  // 2. Background.
  rellena(ras, color_fondo());
  // 4. Range.
  double ymin = 0.0, ymax = 0.0;
  // Makes the first value set both limits; otherwise the initial zeros would always belong to the
  // range.
  bool first = true;
  for (int k = 1; k <= nseries; ++k)
    for (int i = 1; i <= npts; ++i) {
      const double y = at(i, k);
      if (first || y < ymin) ymin = y;
      if (first || y > ymax) ymax = y;
      first = false;
    }
  // No points, or only zeros, would give a flat range, so the graph shows -1 to 1.
  if (ymin == 0.0 && ymax == 0.0) ymin = -1.0, ymax = 1.0;
  // The lower limit always lies between -2 and -0.2: a minimum of 0.5 becomes -0.2, one of -5
  // becomes -2, and -1 stays. It also keeps M at 0.2 or more, so the logarithm below is finite.
  ymin = std::max(-2.0, std::min(ymin, -0.2));
  // 5. Scale.
  const double M = std::max(std::fabs(ymin), std::fabs(ymax));
  // Used only when M exceeds 100. For M = 2500 the truncation gives p = 3, s = 1000 and the text
  // "/1.0E+03", and 2500 is drawn as 2.5.
  const int p = static_cast<int>(std::log10(M));
  double s = 1.0;
  std::string escala = "   ";
  if (M > 100.0) {
    s = std::pow(10.0, p);
    escala = core::fmt("('/1.0E+',I2.2)", {p});
  }
  // The limits are truncated exactly like the points, so the largest value falls on the upper
  // edge.
  const float y0 = tres_decimales(ymin, s), y1 = tres_decimales(ymax, s);
  // Stored before the raster size is tested, so the figures are available even if nothing can be
  // drawn.
  ultimo = GraficoEvolucion{win, npts, nseries, y0, y1, static_cast<float>(s), escala,
                            std::string(core::trimmed(title)) + (M > 100.0 ? escala : std::string()),
                            std::string(core::trimmed(xtitle)), std::string(core::trimmed(ytitle))};
  // 6. Axes in the plotting area (0.14 .. 0.975 of the width, 0.2 .. 0.85 of the height).
  if (ras.width <= 0 || ras.height <= 0) return;
  const int xa = static_cast<int>(0.14 * ras.width), xb = static_cast<int>(0.975 * ras.width);
  // Rows count downwards, hence the fractions taken from 1; ya is the bottom of the area and yb
  // the top.
  const int ya = static_cast<int>((1.0 - 0.2) * ras.height), yb = static_cast<int>((1.0 - 0.85) * ras.height);
  // Equal limits, such as a constant series of -1, would otherwise divide by zero in py.
  const double span_y = y1 > y0 ? static_cast<double>(y1 - y0) : 1.0;
  const auto py = [&](double y) { return static_cast<int>(std::lround(ya + (y - y0) / span_y * (yb - ya))); };
  const auto px = [&](int i) {
    // The first point lies on the left axis and the last on the right end. A single point has no
    // interval to divide by and stays at xa.
    return npts > 1 ? static_cast<int>(std::lround(xa + static_cast<double>(i - 1) / (npts - 1) * (xb - xa))) : xa;
  };
  const Rgb negro{};
  linea(ras, xa, ya, xb, ya, negro);
  linea(ras, xa, ya, xa, yb, negro);
  // The grey zero line appears only when zero lies strictly inside the range.
  if (y0 < 0.0f && y1 > 0.0f) linea(ras, xa, py(0.0), xb, py(0.0), Rgb{128, 128, 128});
  // 7. One polyline per series.
  if (npts < 2) return;
  for (int k = 1; k <= nseries; ++k) {
    // Twelve colours, palette entries 16 to 192, then the cycle repeats.
    const Rgb c = color_paleta(16 * (1 + (k - 1) % 12));
    for (int i = 2; i <= npts; ++i)
      linea(ras, px(i - 1), py(tres_decimales(at(i - 1, k), s)), px(i), py(tres_decimales(at(i, k), s)), c);
  }
}

bool ventana_evolucion_abierta() {
  VentanaEvolucionANL& v = VENTANA_EVOL_ANL;
  // The window can disappear without passing through "CERRAR". The stored flag is corrected here,
  // so callers ask this function before using the handle.
  if (v.abierta && !platform::window_exists(v.ventana)) {
    v.abierta = false;
    v.ventana = -1;
  }
  return v.abierta;
}

void VentEvolANL(std::string_view mode) {
  VentanaEvolucionANL& v = VENTANA_EVOL_ANL;
  // Case and surrounding blanks do not matter: "abrir" becomes "ABRIR ", six characters like
  // "CERRAR". Any mode other than these two records a point.
  const std::string m = core::padded(core::upper_az(core::trimmed(mode)), 6);
  if (m == "ABRIR ") {
    // Opening again replaces the window instead of leaving a second one behind.
    if (ventana_evolucion_abierta()) platform::close_window(v.ventana);
    v.ventana = platform::open_child_window(0, false, 5000, 300, 3000, 3000, "");
    if (v.ventana < 0) {
      // A failed opening resets the whole state, points included, so no invalid handle remains.
      v = VentanaEvolucionANL{};
      return;
    }
    platform::set_window_title(v.ventana, "Evolución Análisis No Lineal"_l1);
    v.abierta = true;
    v.n = 0;
    // A new window starts a new curve. The single zero point drawn next gives empty axes from -1
    // to 1 with the zero line.
    v.puntos.fill(0.0f);
    dibuja(1);
    return;
  }
  if (m == "CERRAR") {
    if (ventana_evolucion_abierta()) platform::close_window(v.ventana);
    v.abierta = false;
    v.ventana = -1;
    platform::select_window(platform::kMainWindow);
    return;
  }
  // A point: a closed window draws nothing (it has no raster to draw in).
  if (v.n < kFilasEvolucionANL) ++v.n;
  // The point is stored whether or not the window is open. Once the table is full, v.n stays at
  // its limit and each new point overwrites the last row.
  fila(v.n);
  if (ventana_evolucion_abierta()) dibuja(v.n);
}

}  // namespace graphs
