// Surface charts drawn into a window's image: the chart palette, the
// gridding of scattered points, a filled contour map, a 3-D surface with
// its contour bands seen from a rotation and an elevation, and a column of
// legend boxes.
//
// Colours are packed as pack_rgb makes them.  A chart's bands: n levels
// split the values into n + 1 bands, band b (0-based) holding the values
// from level b - 1 (inclusive) to level b; each band has its colour.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/gl_fonts.hpp"
#include "platform/toolkit.hpp"

namespace platform {

// ---- the chart palette ------------------------------------------------------------

inline constexpr int kChartPaletteEntries = 256;
inline constexpr int kInitialChartColours = 31;

// The chart palette's entries 1..n from packed colours (at most 256).
void set_chart_palette(std::span<const std::int32_t> packed);
// The palette back to its initial entries: 31 colours from blue to red.
void reset_chart_palette();
int chart_palette_size();
// Entry i (1-based); black outside the palette.
std::int32_t chart_palette_colour(int i);

// ---- gridding -----------------------------------------------------------------------

// Values on nx x ny nodes spread evenly over x0..x1 and y0..y1; node (i, j)
// at z[j * nx + i].
struct SurfaceGrid {
  int nx = 0, ny = 0;
  double x0 = 0.0, x1 = 1.0, y0 = 0.0, y1 = 1.0;
  std::vector<float> z;
  float at(int i, int j) const {
    return z[static_cast<std::size_t>(j) * static_cast<std::size_t>(nx) + static_cast<std::size_t>(i)];
  }
  // The bilinear value at (x, y), clamped to the grid.
  double value(double x, double y) const;
};

// Grids scattered points: each node takes the inverse-square-distance mean
// of the points within the ellipse of radii rx, ry around it (a point on
// the node gives its own value), or, with none there, the value of the
// nearest point in that metric.  The points, all finite, are sorted into spatial bins
// first, so that a node looks only at the bins about it.  Nodes stay 0
// without points.  A radius that is not positive becomes the whole range.
SurfaceGrid grid_scattered(std::span<const float> x, std::span<const float> y, std::span<const float> z, int nx,
                           int ny, double x0, double x1, double y0, double y1, double rx, double ry);

// ---- charts -------------------------------------------------------------------------

// A rectangle of the image in pixels, top row first (top < bottom).
struct ChartBox {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The band (0-based) of a value among ascending levels.
int band_of(std::span<const double> levels, double value);

// The grid as a filled contour map over the box: x to the right, y up,
// each pixel in the colour of its band.
void draw_filled_contours(Raster& r, const SurfaceGrid& g, std::span<const double> levels,
                          std::span<const std::int32_t> colours, ChartBox box);

// The grid as a 3-D surface inside the box, each small facet in the colour
// of its band, the grid's lines over it and the base of the chart's cube
// under it; z from zmin to zmax fills 0.6 of the cube's width.  Rotation
// is about the vertical axis (90: x runs to the right), elevation the
// angle of the view above the x-y plane, both in degrees.  The screen
// positions of the cube's base corners (x0,y0), (x1,y0), (x1,y1), (x0,y1)
// come back for the axis titles.
struct SurfaceCorners {
  std::array<int, 4> x{}, y{};
};
SurfaceCorners draw_surface_contours(Raster& r, const SurfaceGrid& g, std::span<const double> levels,
                                     std::span<const std::int32_t> colours, double zmin, double zmax,
                                     double rotation, double elevation, ChartBox box);

// A box of a legend: its lower left corner and size as fractions of the
// image (y up from the bottom), its colour and a label written to its right.
struct LegendBox {
  double x = 0.0, y = 0.0, width = 0.0, height = 0.0;
  std::int32_t colour = 0;
  std::string label;
};
void draw_legend_boxes(Raster& r, std::span<const LegendBox> boxes, const GlFont& font);

// A filled rectangle of the image, clipped; a line between two pixels.
void fill_rect(Raster& r, int left, int top, int right, int bottom, std::int32_t colour);
void draw_line(Raster& r, int x0, int y0, int x1, int y1, std::int32_t colour);

}  // namespace platform
