// The drawing of the charts into a window's raster: palette colours, the
// function-window background, pixels and straight lines, clipped to the
// raster.  Shared by the chart routines of the function windows.
#pragma once

#include <cstdint>
#include <string_view>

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

// The colour of series k of a chart (1-based) from the palette list of the
// colour table: 16·(1 + (k-1) mod 12) for the evolution charts, 16 +
// 32·((k-1) mod 6) for the curve charts.
Rgb color_serie_evolucion(int k);
Rgb color_serie_curvas(int k);

// Point symbol n (1..20) centred at (x, y), a few pixels across.
void simbolo(platform::Raster& r, int n, int x, int y, Rgb c);

// The plotting area of a chart in pixels of its raster: x from xa to xb,
// y from ya (the bottom) up to yb.
struct AreaGrafico {
  int xa = 0, xb = 0, ya = 0, yb = 0;
  double x0 = 0, x1 = 1, y0 = 0, y1 = 1;  // the axes' ranges
  int px(double x) const;
  int py(double y) const;
};

// The frame of a chart: the plotting area at 0.14..0.975 of the width and
// 0.2..0.85 of the height, the axes with ticks and numbers, the main title
// centred above in black, the x title below and the y title upwards at the
// left.  Texts in the Latin-1 of the program.
AreaGrafico marco_grafico(platform::Raster& r, double x0, double x1, double y0, double y1, std::string_view title,
                          std::string_view xtitle, std::string_view ytitle);

}  // namespace graphs
