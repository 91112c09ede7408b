// Pixels, lines and colours of the chart rasters.
#include "graphs/raster_drawing.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/colors.hpp"
#include "core/text.hpp"

namespace graphs {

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
  const auto v = [](float f) { return static_cast<std::uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return {v(c.rojo[core::kFondoF]), v(c.verde[core::kFondoF]), v(c.azul[core::kFondoF])};
}

void rellena(platform::Raster& r, Rgb c) {
  for (std::size_t i = 0; i + 3 < r.rgba.size(); i += 4) {
    r.rgba[i] = c.r, r.rgba[i + 1] = c.g, r.rgba[i + 2] = c.b, r.rgba[i + 3] = 255;
  }
}

void pixel(platform::Raster& r, int x, int y, Rgb c) {
  if (x < 0 || y < 0 || x >= r.width || y >= r.height) return;
  std::uint8_t* p = &r.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(r.width) + static_cast<std::size_t>(x)) * 4];
  p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
}

void linea(platform::Raster& r, int x0, int y0, int x1, int y1, Rgb c) {
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (int guard = 0; guard < 1 << 16; ++guard) {
    pixel(r, x0, y0, c);
    if (x0 == x1 && y0 == y1) return;
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

}  // namespace graphs
