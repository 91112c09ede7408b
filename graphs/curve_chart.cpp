// The curve chart of the function windows (GraficoCurvas): several series
// over the same points, stacked, in the current window's raster.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/format.hpp"
#include "graphs/function_windows.hpp"
#include "core/text.hpp"
#include "graphs/evolution_window.hpp"
#include "graphs/raster_drawing.hpp"
#include "platform/toolkit.hpp"

namespace graphs {

namespace {

GraficoEvolucion ultimo;

}  // namespace

const GraficoEvolucion& ultimo_grafico_curvas() { return ultimo; }

void GraficoCurvas(std::span<const float> values, int ld, int npts, int /*mcols*/, int nseries,
                   std::string_view /*mode*/, std::string_view title, std::string_view xtitle,
                   std::string_view ytitle, double ymaxgiven) {
  npts = std::clamp(npts, 0, std::max(ld, 0));
  nseries = std::max(nseries, 0);
  const auto at = [&](int i, int k) -> double {
    const std::size_t idx = static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(ld) +
                            static_cast<std::size_t>(i - 1);
    return idx < values.size() ? values[idx] : 0.0;
  };

  // 1. Range: the smallest value and the largest sum at one point.
  double ymin = 1.0e12, ysum = -1.0e12;
  for (int i = 1; i <= npts; ++i) {
    double sum = 0.0;
    for (int k = 1; k <= nseries; ++k) {
      ymin = std::min(ymin, at(i, k));
      sum += at(i, k);
    }
    ysum = std::max(ysum, sum);
  }
  double bottom = 0.9 * ymin, top = 1.1 * ysum;
  if (ymaxgiven != 0.0) top = ymaxgiven;

  // 3. Scale of the values and its text.
  double s = 1.0;
  std::string escala;
  if (top > 0.0) {
    if (top > 1000.0) {
      const int e = static_cast<int>(std::log10(top) / 3.0);
      s = std::pow(10.0, 3 * e);
      escala = core::fmt("('/1.0E+',I1)", {3 * e});
    } else if (top < 0.001) {
      const int q = 3 * static_cast<int>(std::log10(top) / 3.0);
      s = std::pow(10.0, q);
      escala = core::fmt("('/1.0E',I2)", {q});
    }
  }
  bottom /= s;
  top /= s;
  const int win = platform::current_window();
  ultimo = GraficoEvolucion{win,
                            npts,
                            nseries,
                            static_cast<float>(bottom),
                            static_cast<float>(top),
                            static_cast<float>(s),
                            escala,
                            std::string(core::trimmed(title)) + (escala.empty() ? std::string() : " " + escala),
                            std::string(core::trimmed(xtitle)),
                            std::string(core::trimmed(ytitle))};

  // 2. Background; 4. axes, numbers and titles; 5. the stacked bars.
  platform::Raster& ras = platform::window_raster(win);
  if (DIBUJO_F.Imprimiendo == 0) rellena(ras, color_fondo());
  if (ras.width <= 0 || ras.height <= 0) return;
  const AreaGrafico a = marco_grafico(ras, 0.5, std::max(npts, 1) + 0.5, std::min(bottom, top), std::max(bottom, top),
                                      ultimo.titulo, ultimo.xtitulo, ultimo.ytitulo);
  if (npts < 1) return;
  for (int i = 1; i <= npts; ++i) {
    const int x0 = a.px(i - 0.4), x1 = a.px(i + 0.4);
    double base = 0.0;
    for (int k = 1; k <= nseries; ++k) {
      const double v = at(i, k) / s;
      const Rgb c = color_serie_curvas(k);
      const int ya = a.py(base), yb = a.py(base + v);
      if (ya != yb)
        for (int x = x0; x <= std::max(x0, x1); ++x) linea(ras, x, ya, x, yb, c);
      base += v;
    }
  }
}

}  // namespace graphs
