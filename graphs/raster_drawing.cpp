// Pixels, lines and colours of the chart rasters.
#include "graphs/raster_drawing.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <cstdio>
#include <string>

#include "core/colors.hpp"
#include "core/format.hpp"
#include "platform/gl_fonts.hpp"
#include "platform/surface_charts.hpp"
#include "core/text.hpp"

namespace graphs {

// The index is spread over six hue sectors, with one channel full, one at zero and x rising or
// falling between them. Full brightness is 200, not 255. Index 64 gives h = 1.5 and x = 0.5, so
// sector 1 returns (100, 200, 0). Index 0 and below return black, and 256 wraps round to the start
// of the wheel.
Rgb color_paleta(int index) {
  if (index <= 0) return {};
  const double h = std::fmod(index / 256.0 * 6.0, 6.0);
  const double x = 1.0 - std::fabs(std::fmod(h, 2.0) - 1.0);
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(h)) {
    case 0: r = 1, g = x; break;
    case 1: r = x, g = 1; break;
    case 2: g = 1, b = x; break;
    case 3: g = x, b = 1; break;
    case 4: r = x, b = 1; break;
    default: r = 1, b = x; break;
  }
  const auto c = [](double v) { return static_cast<std::uint8_t>(std::lround(v * 200.0)); };
  return {c(r), c(g), c(b)};
}

Rgb color_fondo() {
  const core::Colores& c = core::COLORES;
  if (core::trimmed(c.nombre[core::kFondoF]).empty()) return {255, 255, 255};
  // The clamp keeps the product within a byte, and the added 0.5 makes the cast round to nearest:
  // 0.5 becomes 128.
  const auto v = [](float f) { return static_cast<std::uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return {v(c.rojo[core::kFondoF]), v(c.verde[core::kFondoF]), v(c.azul[core::kFondoF])};
}

void rellena(platform::Raster& r, Rgb c) {
  // Testing i + 3 stops before an incomplete last pixel and skips an empty buffer.
  for (std::size_t i = 0; i + 3 < r.rgba.size(); i += 4) {
    r.rgba[i] = c.r, r.rgba[i + 1] = c.g, r.rgba[i + 2] = c.b, r.rgba[i + 3] = 255;
  }
}

void pixel(platform::Raster& r, int x, int y, Rgb c) {
  // Pixels outside the raster are dropped, so a marker can overlap an edge without its caller
  // checking.
  if (x < 0 || y < 0 || x >= r.width || y >= r.height) return;
  std::uint8_t* p = &r.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(r.width) + static_cast<std::size_t>(x)) * 4];
  p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
}

void linea(platform::Raster& r, int x0, int y0, int x1, int y1, Rgb c) {
  platform::draw_line(r, x0, y0, x1, y1, platform::pack_rgb(c.r, c.g, c.b));
}

namespace {

// The colour of a palette index 0..255: the result palette's entry when
// the palette has one, else the hue wheel.
Rgb entrada_paleta(int index) {
  const core::Paleta& p = core::PALETA;
  // Palette index k is read from element k + 1, so both the loaded count and the table size are
  // tested first; anything outside falls back to the wheel.
  if (index < 0 || index >= p.n || index + 1 > core::kPaletteSize) return color_paleta(index);
  const auto k = static_cast<std::size_t>(index + 1);
  const auto v = [](float f) { return static_cast<std::uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return {v(p.rojo[k]), v(p.verde[k]), v(p.azul[k])};
}

// A number of an axis: at most four significant digits, no trailing zeros.
std::string numero(double v) {
  // Rounding residue near zero would otherwise print as a tiny exponent, and negative zero as
  // "-0".
  if (std::fabs(v) < 1e-12) v = 0.0;
  char b[32];
  std::snprintf(b, sizeof b, "%.4g", v);
  return b;
}

constexpr Rgb kNegro{};

}  // namespace

// k counts from 1 and the colours repeat after twelve series: 1 gives index 16, 12 gives 192, 13
// gives 16 again.
Rgb color_serie_evolucion(int k) { return entrada_paleta(16 * (1 + (k - 1) % 12)); }
// Wider steps, repeating after six curves: indices 16, 48 and so on up to 176.
Rgb color_serie_curvas(int k) { return entrada_paleta(16 + 32 * ((k - 1) % 6)); }

void simbolo(platform::Raster& r, int n, int x, int y, Rgb c) {
  constexpr int d = 3;
  // Numbers are held to 1..20 and share five shapes in rotation, so 7 draws the same cross as 2.
  switch ((std::clamp(n, 1, 20) - 1) % 5) {
    case 0:  // square
      for (int i = -d; i <= d; ++i) pixel(r, x + i, y - d, c), pixel(r, x + i, y + d, c), pixel(r, x - d, y + i, c),
          pixel(r, x + d, y + i, c);
      break;
    case 1:  // cross
      linea(r, x - d, y - d, x + d, y + d, c);
      linea(r, x - d, y + d, x + d, y - d, c);
      break;
    case 2:  // plus
      linea(r, x - d, y, x + d, y, c);
      linea(r, x, y - d, x, y + d, c);
      break;
    case 3:  // diamond
      linea(r, x - d, y, x, y - d, c), linea(r, x, y - d, x + d, y, c);
      linea(r, x + d, y, x, y + d, c), linea(r, x, y + d, x - d, y, c);
      break;
    default:  // filled square
      for (int i = -d + 1; i < d; ++i) linea(r, x - d + 1, y + i, x + d - 1, y + i, c);
      break;
  }
}

int AreaGrafico::px(double x) const {
  // An empty range maps to the left axis. Unlike py, x is not clamped, so a value outside the
  // range lands outside the frame.
  const double s = x1 > x0 ? (x - x0) / (x1 - x0) : 0.0;
  return static_cast<int>(std::lround(xa + s * (xb - xa)));
}

int AreaGrafico::py(double y) const {
  // Values beyond the range are drawn on the frame's edge. Since ya is the lower edge and has the
  // larger row number, growing y moves up the raster.
  const double s = y1 > y0 ? (std::clamp(y, y0, y1) - y0) / (y1 - y0) : 0.0;
  return static_cast<int>(std::lround(ya + s * (yb - ya)));
}

AreaGrafico marco_grafico(platform::Raster& r, double x0, double x1, double y0, double y1, std::string_view title,
                          std::string_view xtitle, std::string_view ytitle) {
  AreaGrafico a;
  a.xa = static_cast<int>(0.14 * r.width);
  a.xb = static_cast<int>(0.975 * r.width);
  a.ya = static_cast<int>((1.0 - 0.2) * r.height);
  a.yb = static_cast<int>((1.0 - 0.85) * r.height);
  // A reversed y range is swapped, while a reversed x range collapses to the single value x0.
  a.x0 = x0, a.x1 = std::max(x1, x0), a.y0 = std::min(y0, y1), a.y1 = std::max(y0, y1);
  // The area is already complete here, so px and py still work on the returned value when there is
  // nothing to draw on.
  if (r.width <= 0 || r.height <= 0) return a;
  // Texts of 0.03 of the width by 0.06 of the height, halved for the cell.
  platform::GlFont f;
  f.face = 3;
  f.height = std::max(8, static_cast<int>(0.03 * r.height));
  f.width = std::max(4, static_cast<int>(0.015 * r.width));
  platform::GlFont v = f;
  v.escapement = 900;
  const auto texto = [&](const platform::GlFont& font, int x, int y, std::string_view t) {
    platform::raster_text(r, font, x, y, t, kNegro.r, kNegro.g, kNegro.b);
  };
  const auto centrado = [&](int x, int y, std::string_view t) { texto(f, x - platform::text_advance(f, t) / 2, y, t); };
  linea(r, a.xa, a.ya, a.xb, a.ya, kNegro);
  linea(r, a.xa, a.ya, a.xa, a.yb, kNegro);
  // Ticks and numbers: five divisions of y, at most ten of x.
  for (int i = 0; i <= 5; ++i) {
    const double y = a.y0 + (a.y1 - a.y0) * i / 5.0;
    const int py = a.py(y);
    linea(r, a.xa - 4, py, a.xa, py, kNegro);
    const std::string t = numero(y);
    texto(f, a.xa - 6 - platform::text_advance(f, t), py + f.height / 3, t);
  }
  const double span = a.x1 - a.x0;
  // Whole steps of at least 1: a span of 25 gives a step of 3, with ticks at offsets 0 to 24.
  const int paso = std::max(1, static_cast<int>(std::ceil(span / 10.0)));
  // The small tolerance keeps the last tick when x1 carries a rounding error.
  for (double x = a.x0; x <= a.x1 + 1e-9; x += paso) {
    const int px = a.px(x);
    linea(r, px, a.ya, px, a.ya + 4, kNegro);
    centrado(px, a.ya + 6 + f.height, numero(x));
  }
  centrado((a.xa + a.xb) / 2, a.yb - f.height, core::trimmed(title));
  centrado((a.xa + a.xb) / 2, a.ya + 8 + 2 * f.height + f.height / 2, core::trimmed(xtitle));
  const std::string_view yt = core::trimmed(ytitle);
  // The turned title runs upwards, so it starts half its length below the middle of the axis.
  texto(v, a.xa / 3, (a.ya + a.yb) / 2 + platform::text_advance(v, yt) / 2, yt);
  return a;
}

}  // namespace graphs
