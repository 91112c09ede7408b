// The curve chart of the function windows (GraficoCurvas): several series
// over the same points, stacked, in the current window's raster.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/format.hpp"
#include "core/text.hpp"
#include "graphs/evolution_window.hpp"
#include "graphs/raster_drawing.hpp"
#include "platform/toolkit.hpp"

namespace graphs {

namespace {

// Describes the last chart as computed: counts, scaled range and texts. Each call of GraficoCurvas
// overwrites it, even when the raster has no area to draw in.
GraficoEvolucion ultimo;

}  // namespace

const GraficoEvolucion& ultimo_grafico_curvas() { return ultimo; }

void GraficoCurvas(std::span<const float> values, int ld, int npts, int /*mcols*/, int nseries,
                   std::string_view /*mode*/, std::string_view title, std::string_view xtitle,
                   std::string_view ytitle, double ymaxgiven) {
  // Points beyond the leading dimension would run into the next series, so they are dropped
  // without a notice.
  npts = std::clamp(npts, 0, std::max(ld, 0));
  nseries = std::max(nseries, 0);
  const auto at = [&](int i, int k) -> double {
    const std::size_t idx = static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(ld) +
                            static_cast<std::size_t>(i - 1);
    // A table shorter than the counts promise reads as 0 past its end.
    return idx < values.size() ? values[idx] : 0.0;
  };

  // 1. Range: the smallest value and the largest sum at one point.
  double ymin = 1.0e12, ysum = -1.0e12;
  // The bars are stacked, so the top comes from the sum at a point. Values 30 and 20 at the same
  // point give 1.1 * 50 = 55, and the bottom is 0.9 * 20 = 18.
  for (int i = 1; i <= npts; ++i) {
    double sum = 0.0;
    for (int k = 1; k <= nseries; ++k) {
      ymin = std::min(ymin, at(i, k));
      sum += at(i, k);
    }
    ysum = std::max(ysum, sum);
  }
  double bottom = 0.9 * ymin, top = 1.1 * ysum;
  // Zero means that the top is taken from the data.
  if (ymaxgiven != 0.0) top = ymaxgiven;

  // 3. Scale of the values and its text.
  double s = 1.0;
  std::string escala;
  if (top > 0.0) {
    if (top > 1000.0) {
      // The scale moves in steps of a thousand. A top of 55000 has log10 = 4.74, so e = 1, s =
      // 1000, the text is "/1.0E+3" and the axis ends at 55.
      const int e = static_cast<int>(std::log10(top) / 3.0);
      s = std::pow(10.0, 3 * e);
      escala = core::fmt("('/1.0E+',I1)", {3 * e});
    } else if (top < 0.001) {
      // The cast truncates towards zero: a top of 0.0005 gives -3.3 / 3, hence -1, q = -3, and the
      // axis ends at 0.5.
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

  // 2. Background; 4. axes in the plotting area; 5. the stacked bars.
  platform::Raster& ras = platform::window_raster(win);
  rellena(ras, color_fondo());
  if (ras.width <= 0 || ras.height <= 0) return;
  const int xa = static_cast<int>(0.14 * ras.width), xb = static_cast<int>(0.975 * ras.width);
  // Raster rows grow downwards, so the lower axis has the larger number: a height of 500 gives ya
  // = 400 and yb = 75.
  const int ya = static_cast<int>(0.8 * ras.height), yb = static_cast<int>(0.15 * ras.height);
  // Ordered here because bottom can exceed top, as it does with no points, and std::clamp needs lo
  // <= hi.
  const double lo = std::min(bottom, top), hi = std::max(bottom, top);
  const double span_y = hi > lo ? hi - lo : 1.0;
  const auto py = [&](double y) {
    // The clamp keeps bars inside the plotting area. A stack higher than a given maximum is cut at
    // the top, and a base of 0 below the range starts on the axis.
    return static_cast<int>(std::lround(ya + (std::clamp(y, lo, hi) - lo) / span_y * (yb - ya)));
  };
  const Rgb negro{};
  linea(ras, xa, ya, xb, ya, negro);
  linea(ras, xa, ya, xa, yb, negro);
  if (npts < 1) return;
  const double dx = static_cast<double>(xb - xa) / npts;
  for (int i = 1; i <= npts; ++i) {
    // Leaves a gap between neighbouring bars. With dx = 8.35 the first bar covers xa + 1 to xa +
    // 7; very narrow slots still get one pixel column through the max below.
    const int x0 = xa + static_cast<int>((i - 1) * dx) + 1, x1 = xa + static_cast<int>(i * dx) - 1;
    double base = 0.0;
    for (int k = 1; k <= nseries; ++k) {
      const double v = at(i, k) / s;
      // Six colours, palette entries 16 to 176, repeating from the seventh series.
      const Rgb c = color_paleta(16 + 32 * ((k - 1) % 6));
      for (int x = x0; x <= std::max(x0, x1); ++x) linea(ras, x, py(base), x, py(base + v), c);
      // The next series starts where this one ended, which is what stacks them.
      base += v;
    }
  }
}

}  // namespace graphs
