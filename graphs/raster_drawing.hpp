// The drawing of the charts into a window's raster: palette colours, the
// function-window background, pixels and straight lines, clipped to the
// raster.  Shared by the chart routines of the function windows.
#pragma once

#include <cstdint>

#include "platform/toolkit.hpp"

namespace graphs {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};

// The colour of a palette index 0..255: a hue wheel, index 0 black.
Rgb color_paleta(int index);
// The function-window background "FondoF"; white while the colour table is not set up.
Rgb color_fondo();
// The whole raster in one colour.
void rellena(platform::Raster& r, Rgb c);
void pixel(platform::Raster& r, int x, int y, Rgb c);
// A straight line between two pixels (Bresenham), clipped to the raster.
void linea(platform::Raster& r, int x0, int y0, int x1, int y1, Rgb c);

}  // namespace graphs
