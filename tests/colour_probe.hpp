// Probes of a window's pixels against the colour table.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "core/colors.hpp"
#include "platform/toolkit.hpp"

namespace testsupport {

// Whether pixel (x, y counted up from the bottom) of window win's raster
// has colour index c of COLORES, within two levels in each component.
inline bool has_colour(int win, int x, int y, int c) {
  const platform::Raster& r = platform::window_raster(win);
  if (x < 0 || y < 0 || x >= r.width || y >= r.height) return false;
  const std::uint8_t* p = &r.rgba[(static_cast<std::size_t>(r.height - 1 - y) * r.width + x) * 4];
  const auto level = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
  const core::Colores& k = core::COLORES;
  const auto i = static_cast<std::size_t>(c);
  return std::abs(p[0] - level(k.rojo[i])) <= 2 && std::abs(p[1] - level(k.verde[i])) <= 2 &&
         std::abs(p[2] - level(k.azul[i])) <= 2;
}

// How many pixels of the rectangle x0..x1, y0..y1 (inclusive) have colour c.
inline int count_colour(int win, int x0, int y0, int x1, int y1, int c) {
  int n = 0;
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y) n += has_colour(win, x, y, c) ? 1 : 0;
  return n;
}

}  // namespace testsupport
