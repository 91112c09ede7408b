// The surface charts: palette, gridding by spatial bins, and the software
// drawing of contour maps, surfaces and legends into a window's image.
#include "platform/surface_charts.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace platform {

namespace {

// The toolkit's own scale of 31 colours, blue to red through cyan, green
// and yellow.
std::array<std::int32_t, kInitialChartColours> initial_palette() {
  std::array<std::int32_t, kInitialChartColours> p{};
  for (int i = 0; i < kInitialChartColours; ++i) {
    // t runs from 0 to 4, its whole part choosing one of four ramps and its fraction the place in
    // it. For i = 8, t is 1.067: ramp 1, green full and blue 0.933, stored as 238. The last colour
    // has t = 4; the limit of 3 keeps it in the last ramp with f = 1, which is pure red.
    const double t = 4.0 * i / (kInitialChartColours - 1);
    const int s = std::min(3, static_cast<int>(t));
    const double f = t - s;
    double r = 0, g = 0, b = 0;
    switch (s) {
      case 0: b = 1, g = f; break;
      case 1: g = 1, b = 1 - f; break;
      case 2: g = 1, r = f; break;
      default: r = 1, g = 1 - f; break;
    }
    const auto c = [](double v) { return static_cast<int>(std::lround(v * 255.0)); };
    p[static_cast<std::size_t>(i)] = pack_rgb(c(r), c(g), c(b));
  }
  return p;
}

// Only the first size entries count. Those behind them may hold colours of an earlier, longer
// palette, so readers must check size first.
struct ChartPalette {
  std::array<std::int32_t, kChartPaletteEntries> entries{};
  int size = 0;
  ChartPalette() { reset(); }
  void reset() {
    const auto p = initial_palette();
    entries.fill(0);
    std::copy(p.begin(), p.end(), entries.begin());
    size = kInitialChartColours;
  }
};

// One palette serves the whole process; it is built with the initial scale on first use.
ChartPalette& palette() {
  static ChartPalette p;
  return p;
}

// Pixels outside the image are dropped here, so the drawing routines may pass coordinates beyond
// the edges. The packed colour holds red in its lowest byte, then green, then blue; the pixel
// becomes fully opaque.
void put(Raster& r, int x, int y, std::int32_t c) {
  if (x < 0 || y < 0 || x >= r.width || y >= r.height) return;
  std::uint8_t* p = &r.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(r.width) +
                             static_cast<std::size_t>(x)) * 4];
  p[0] = static_cast<std::uint8_t>(c & 0xFF);
  p[1] = static_cast<std::uint8_t>((c >> 8) & 0xFF);
  p[2] = static_cast<std::uint8_t>((c >> 16) & 0xFF);
  p[3] = 255;
}

// Three levels make four bands, 0 to 3. With fewer colours than bands the last colour serves the
// rest: given three colours, bands 2 and 3 both take colour 2. Without colours the result is 0,
// black.
std::int32_t colour_of(std::span<const double> levels, std::span<const std::int32_t> colours, double v) {
  if (colours.empty()) return 0;
  const auto b = static_cast<std::size_t>(band_of(levels, v));
  return colours[std::min(b, colours.size() - 1)];
}

// A filled triangle (pixel centres inside or on an edge), clipped.
void fill_triangle(Raster& r, double ax, double ay, double bx, double by, double cx, double cy, std::int32_t c) {
  // Twice the signed area: the sign tells the winding, and zero means the corners lie on one line,
  // so there is nothing to fill.
  const double area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
  if (area == 0.0) return;
  const int x0 = std::max(0, static_cast<int>(std::floor(std::min({ax, bx, cx}))));
  const int x1 = std::min(r.width - 1, static_cast<int>(std::ceil(std::max({ax, bx, cx}))));
  const int y0 = std::max(0, static_cast<int>(std::floor(std::min({ay, by, cy}))));
  const int y1 = std::min(r.height - 1, static_cast<int>(std::ceil(std::max({ay, by, cy}))));
  // Multiplying by the sign of the area makes the three edge values positive inside, whichever way
  // round the corners are given.
  const double s = area > 0 ? 1.0 : -1.0;
  // Slightly below zero, so that rounding does not leave unpainted pixels along an edge shared by
  // two triangles; such pixels may be painted twice.
  constexpr double eps = -1e-9;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      const double w0 = s * ((bx - ax) * (py - ay) - (by - ay) * (px - ax));
      const double w1 = s * ((cx - bx) * (py - by) - (cy - by) * (px - bx));
      const double w2 = s * ((ax - cx) * (py - cy) - (ay - cy) * (px - cx));
      if (w0 >= eps && w1 >= eps && w2 >= eps) put(r, x, y, c);
    }
}

// The spatial bins of a point set: the points of bin (i, j) are
// order[start[k] .. start[k + 1]) with k = j * bx + i.
struct Bins {
  int bx = 1, by = 1;
  double x0 = 0, y0 = 0, wx = 1, wy = 1;
  std::vector<int> start, order;
  // A coordinate outside the extent falls into the nearest edge bin. The clamp comes before the
  // conversion because a double too large for an int has no defined result.
  static int index(double f, int n) { return static_cast<int>(std::clamp(std::floor(f), 0.0, n - 1.0)); }
  int ix(double x) const { return index((x - x0) / wx, bx); }
  int iy(double y) const { return index((y - y0) / wy, by); }
};

constexpr int kMostBins = 1024;

// The bins cover the points' own extent (not the axes', which a fixed
// scale may make far wider), at most 1024 a side, no narrower than the
// radii, and no more of them than points.
Bins make_bins(std::span<const float> x, std::span<const float> y, std::size_t n, double rx, double ry) {
  Bins b;
  // Needs at least one point, since the extremes are dereferenced, and positive radii;
  // grid_scattered sees to both before calling.
  const auto [xa, xb] = std::minmax_element(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n));
  const auto [ya, yb] = std::minmax_element(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(n));
  const double x0 = *xa, y0 = *ya;
  const double sx = static_cast<double>(*xb) - x0, sy = static_cast<double>(*yb) - y0;
  // An extent of 100 with a radius of 8 gives 12.5, later cut to 12 bins of width 8.33. Cutting
  // downwards is what keeps a bin from being narrower than the radius.
  double fx = std::clamp(sx / rx, 1.0, static_cast<double>(kMostBins));
  double fy = std::clamp(sy / ry, 1.0, static_cast<double>(kMostBins));
  // About one point a bin at most: sparse points in fine bins would make
  // the search for the nearest one walk many empty rings.
  if (fx * fy > static_cast<double>(n)) {
    // Both sides shrink by the same factor. With 100 points and 40 by 40 bins the factor is
    // sqrt(100 / 1600) = 0.25, which leaves 10 by 10.
    const double shrink = std::sqrt(static_cast<double>(n) / (fx * fy));
    fx = std::max(1.0, fx * shrink);
    fy = std::max(1.0, fy * shrink);
  }
  b.bx = static_cast<int>(fx);
  b.by = static_cast<int>(fy);
  b.x0 = x0, b.y0 = y0;
  // When all points share one coordinate the extent is zero; a width of 1 keeps index from
  // dividing by zero.
  b.wx = sx > 0 ? sx / b.bx : 1.0;
  b.wy = sy > 0 ? sy / b.by : 1.0;
  const auto cells = static_cast<std::size_t>(b.bx) * static_cast<std::size_t>(b.by);
  std::vector<int> cell(n);
  // A counting sort: each bin's count goes one place further on, so that the running sum turns the
  // counts into start positions. Counts 2, 0, 3 are held as 0, 2, 0, 3 and become 0, 2, 2, 5; the
  // empty bin has equal start and end.
  b.start.assign(cells + 1, 0);
  for (std::size_t p = 0; p < n; ++p) {
    const int k = b.iy(y[p]) * b.bx + b.ix(x[p]);
    cell[p] = k;
    ++b.start[static_cast<std::size_t>(k) + 1];
  }
  std::partial_sum(b.start.begin(), b.start.end(), b.start.begin());
  b.order.resize(n);
  // The next free place of each bin. It is a copy because the placing advances it, while start
  // must stay as it is for the searches.
  std::vector<int> fill(b.start.begin(), b.start.end() - 1);
  for (std::size_t p = 0; p < n; ++p) b.order[static_cast<std::size_t>(fill[static_cast<std::size_t>(cell[p])]++)] =
      static_cast<int>(p);
  return b;
}

}  // namespace

// Colours beyond kChartPaletteEntries are ignored. An empty span leaves a palette of size 0, whose
// colours all read as 0.
void set_chart_palette(std::span<const std::int32_t> packed) {
  ChartPalette& p = palette();
  const std::size_t n = std::min<std::size_t>(packed.size(), kChartPaletteEntries);
  std::copy_n(packed.begin(), n, p.entries.begin());
  p.size = static_cast<int>(n);
}

void reset_chart_palette() { palette().reset(); }
int chart_palette_size() { return palette().size; }

// Colours are numbered from 1; a number outside 1..size gives 0.
std::int32_t chart_palette_colour(int i) {
  const ChartPalette& p = palette();
  return i >= 1 && i <= p.size ? p.entries[static_cast<std::size_t>(i - 1)] : 0;
}

// Bilinear interpolation between the four surrounding nodes; positions outside the grid take the
// value at its edge. With five columns over 0..10, x = 6 gives fx = 2.4, so columns 2 and 3 are
// mixed with weights 0.6 and 0.4.
double SurfaceGrid::value(double x, double y) const {
  if (nx <= 0 || ny <= 0 || z.empty()) return 0.0;
  const double fx = nx > 1 && x1 != x0 ? std::clamp((x - x0) / (x1 - x0), 0.0, 1.0) * (nx - 1) : 0.0;
  const double fy = ny > 1 && y1 != y0 ? std::clamp((y - y0) / (y1 - y0), 0.0, 1.0) * (ny - 1) : 0.0;
  // The limit nx - 2 keeps a right-hand neighbour for x = x1, which becomes the last cell with u =
  // 1. In a grid of a single column both i and i1 are 0.
  const int i = std::min(static_cast<int>(fx), std::max(0, nx - 2));
  const int j = std::min(static_cast<int>(fy), std::max(0, ny - 2));
  const int i1 = std::min(i + 1, nx - 1), j1 = std::min(j + 1, ny - 1);
  const double u = fx - i, v = fy - j;
  return (1 - u) * (1 - v) * at(i, j) + u * (1 - v) * at(i1, j) + (1 - u) * v * at(i, j1) + u * v * at(i1, j1);
}

SurfaceGrid grid_scattered(std::span<const float> x, std::span<const float> y, std::span<const float> z, int nx,
                           int ny, double x0, double x1, double y0, double y1, double rx, double ry) {
  SurfaceGrid g;
  g.nx = std::max(nx, 1);
  g.ny = std::max(ny, 1);
  g.x0 = x0, g.x1 = x1, g.y0 = y0, g.y1 = y1;
  g.z.assign(static_cast<std::size_t>(g.nx) * static_cast<std::size_t>(g.ny), 0.0f);
  // Only points that have all three values take part; with none the grid stays at zero.
  const std::size_t n = std::min({x.size(), y.size(), z.size()});
  if (n == 0) return g;
  // Written as a negation so that a NaN radius is replaced too. The axis range then serves as the
  // radius, or 1 if that range is not positive.
  if (!(rx > 0.0) || !std::isfinite(rx)) rx = x1 > x0 ? x1 - x0 : 1.0;
  if (!(ry > 0.0) || !std::isfinite(ry)) ry = y1 > y0 ? y1 - y0 : 1.0;
  const Bins b = make_bins(x, y, n, rx, ry);
  // How many bins the radius reaches on each side: never more than there
  // are, however far beyond the points a radius goes.
  const auto reach = [](double radius, double width, int bins) {
    // The limit is applied before the conversion, so a huge radius cannot overflow the int. A
    // radius of 8 over bins 8.33 wide reaches one bin to each side.
    return static_cast<int>(std::min(std::ceil(radius / width), static_cast<double>(bins)));
  };
  const int reach_x = reach(rx, b.wx, b.bx), reach_y = reach(ry, b.wy, b.by);
  // The normalised distance that a bin ring r surely exceeds.
  const double ring_step = std::min(b.wx / rx, b.wy / ry);
  for (int j = 0; j < g.ny; ++j) {
    const double yn = g.ny > 1 ? y0 + (y1 - y0) * j / (g.ny - 1) : y0;
    for (int i = 0; i < g.nx; ++i) {
      const double xn = g.nx > 1 ? x0 + (x1 - x0) * i / (g.nx - 1) : x0;
      // A node outside the points' extent starts from the nearest edge bin; the distances below
      // still use its true position.
      const int ci = b.ix(xn), cj = b.iy(yn);
      double wsum = 0, zsum = 0, exact_sum = 0;
      int exact = 0;
      for (int bj = std::max(0, cj - reach_y); bj <= std::min(b.by - 1, cj + reach_y); ++bj)
        for (int bi = std::max(0, ci - reach_x); bi <= std::min(b.bx - 1, ci + reach_x); ++bi) {
          const auto k = static_cast<std::size_t>(bj * b.bx + bi);
          for (int q = b.start[k]; q < b.start[k + 1]; ++q) {
            const auto p = static_cast<std::size_t>(b.order[static_cast<std::size_t>(q)]);
            const double u = (x[p] - xn) / rx, v = (y[p] - yn) / ry;
            const double d2 = u * u + v * v;
            // A point practically on the node would make 1 / d2 explode. Such points are averaged
            // among themselves, and the weighted sums are then ignored.
            if (d2 < 1e-18) {
              exact_sum += z[p];
              ++exact;
            } else if (d2 <= 1.0) {
              // The weight is the inverse square of the distance measured in radii. Values 10 at
              // d2 = 0.25 and 20 at d2 = 1 weigh 4 and 1, giving 60 / 5 = 12.
              wsum += 1.0 / d2;
              zsum += z[p] / d2;
            }
          }
        }
      double value = 0.0;
      if (exact > 0) {
        value = exact_sum / exact;
      } else if (wsum > 0.0) {
        value = zsum / wsum;
      } else {
        // No point within the radii: the nearest one, ring by ring of bins.
        double best = std::numeric_limits<double>::infinity();
        // The larger side is enough rings to cover all bins from any starting bin, so a point is
        // found, as there is at least one.
        const int rings = std::max(b.bx, b.by);
        for (int ring = 0; ring <= rings; ++ring) {
          for (int bj = cj - ring; bj <= cj + ring; ++bj) {
            if (bj < 0 || bj >= b.by) continue;
            // Only the border of the ring is visited, since its inside was searched in earlier
            // rounds: the top and bottom rows in full, the rows between only at their two ends, 2
            // * ring apart.
            const bool edge_row = bj == cj - ring || bj == cj + ring;
            for (int bi = ci - ring; bi <= ci + ring; bi += edge_row ? 1 : std::max(1, 2 * ring)) {
              if (bi < 0 || bi >= b.bx) continue;
              const auto k = static_cast<std::size_t>(bj * b.bx + bi);
              for (int q = b.start[k]; q < b.start[k + 1]; ++q) {
                const auto p = static_cast<std::size_t>(b.order[static_cast<std::size_t>(q)]);
                const double u = (x[p] - xn) / rx, v = (y[p] - yn) / ry;
                const double d2 = u * u + v * v;
                if (d2 < best) best = d2, value = z[p];
              }
            }
          }
          // A point found in this ring need not be the nearest, as one in the next ring may lie
          // just across a bin border. The search stops once unvisited bins cannot be closer: with
          // a ring_step of 1.2 and a best distance of 1.5, ring 1 (1.2) goes on and ring 2 (2.4)
          // ends it.
          if (std::isfinite(best) && std::sqrt(best) <= ring * ring_step) break;
        }
      }
      g.z[static_cast<std::size_t>(j) * static_cast<std::size_t>(g.nx) + static_cast<std::size_t>(i)] =
          static_cast<float>(value);
    }
  }
  return g;
}

// The number of levels not above the value; levels must be in ascending order. With levels 1, 2, 3
// the value 0.5 gives band 0, 2 gives band 2 and 3 gives band 3: a value equal to a level belongs
// to the band above it.
int band_of(std::span<const double> levels, double value) {
  return static_cast<int>(std::upper_bound(levels.begin(), levels.end(), value) - levels.begin());
}

// Both corners are included. The limits are clipped before the loops, so a rectangle far larger
// than the image costs no extra time.
void fill_rect(Raster& r, int left, int top, int right, int bottom, std::int32_t colour) {
  for (int y = std::max(0, top); y <= std::min(r.height - 1, bottom); ++y)
    for (int x = std::max(0, left); x <= std::min(r.width - 1, right); ++x) put(r, x, y, colour);
}

// Bresenham's line, both ends included. From (0,0) to (4,2) it sets (0,0), (1,1), (2,1), (3,2) and
// (4,2).
void draw_line(Raster& r, int x0, int y0, int x1, int y1, std::int32_t colour) {
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  // Bounds the work at 65536 steps; pixels outside the image count as steps, so a longer line ends
  // early.
  for (int guard = 0; guard < 1 << 16; ++guard) {
    put(r, x0, y0, colour);
    if (x0 == x1 && y0 == y1) return;
    // Taken once before both tests, so that the x step does not influence the y decision and a
    // diagonal move stays possible.
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

void draw_filled_contours(Raster& r, const SurfaceGrid& g, std::span<const double> levels,
                          std::span<const std::int32_t> colours, ChartBox box) {
  // Positions are measured from the whole box, while the loops visit only its part inside the
  // image; a box partly outside is cut, not squeezed.
  const int w = box.right - box.left, h = box.bottom - box.top;
  if (w <= 0 || h <= 0) return;
  for (int py = std::max(0, box.top); py <= std::min(r.height - 1, box.bottom); ++py) {
    // Image rows count downwards and data y upwards, so the bottom row of the box shows y0 and the
    // top row y1.
    const double y = g.y0 + (g.y1 - g.y0) * (box.bottom - py) / h;
    for (int px = std::max(0, box.left); px <= std::min(r.width - 1, box.right); ++px) {
      const double x = g.x0 + (g.x1 - g.x0) * (px - box.left) / w;
      put(r, px, py, colour_of(levels, colours, g.value(x, y)));
    }
  }
}

SurfaceCorners draw_surface_contours(Raster& r, const SurfaceGrid& g, std::span<const double> levels,
                                     std::span<const std::int32_t> colours, double zmin, double zmax,
                                     double rotation, double elevation, ChartBox box) {
  SurfaceCorners corners;
  if (g.nx < 1 || g.ny < 1 || box.right <= box.left || box.bottom <= box.top) return corners;
  constexpr double kRad = 3.14159265358979323846 / 180.0;
  const double ct = std::cos(rotation * kRad), st = std::sin(rotation * kRad);
  const double ce = std::cos(elevation * kRad), se = std::sin(elevation * kRad);
  // A flat or reversed range counts as 1, which spares unit_z a division by zero.
  const double zspan = zmax > zmin ? zmax - zmin : 1.0;
  // Unit cube coordinates: x, y in -0.5..0.5, z in -0.3..0.3.
  struct P {
    double u, v, depth;
  };
  const auto project = [&](double X, double Y, double Z) {
    // Rotation 90 puts x to the right and y away from the viewer.
    const double u = X * st - Y * ct;
    // The distance away from the viewer before the tilt.
    const double w = X * ct + Y * st;
    // A larger depth is farther away. At elevation 0 the height on screen is Z and the depth w; at
    // 90 the view is from straight above, the height is w and higher points are nearer.
    return P{u, Z * ce + w * se, w * ce - Z * se};
  };
  // For a range of 0 to 10, z = 5 lands at 0 and z = 12 is held at the top, 0.3.
  const auto unit_z = [&](double z) { return (std::clamp(z, zmin, zmin + zspan) - zmin) / zspan * 0.6 - 0.3; };
  // Fit the cube into the box, keeping its proportions.
  double umin = 1e9, umax = -1e9, vmin = 1e9, vmax = -1e9;
  for (double X : {-0.5, 0.5})
    for (double Y : {-0.5, 0.5})
      for (double Z : {-0.3, 0.3}) {
        const P p = project(X, Y, Z);
        umin = std::min(umin, p.u), umax = std::max(umax, p.u), vmin = std::min(vmin, p.v), vmax = std::max(vmax, p.v);
      }
  // The smaller of the two ratios, so that the cube fits in both directions. The extent is that of
  // all eight corners, not of the data, so the size does not depend on the values.
  const double scale = std::min((box.right - box.left) / (umax - umin), (box.bottom - box.top) / (vmax - vmin));
  const double cu = 0.5 * (box.left + box.right), cv = 0.5 * (box.top + box.bottom);
  const double mu = 0.5 * (umin + umax), mv = 0.5 * (vmin + vmax);
  const auto sx = [&](const P& p) { return cu + (p.u - mu) * scale; };
  const auto sy = [&](const P& p) { return cv - (p.v - mv) * scale; };

  // The base of the cube, under everything.
  constexpr std::int32_t kGrey = 0x808080;
  const std::array<std::array<double, 2>, 4> base{{{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}}};
  for (std::size_t k = 0; k < 4; ++k) {
    // The corners go round the base from (x0, y0) by (x1, y0) and (x1, y1) to (x0, y1); the caller
    // receives them in this order, in pixels.
    const P p = project(base[k][0], base[k][1], -0.3);
    corners.x[k] = static_cast<int>(std::lround(sx(p)));
    corners.y[k] = static_cast<int>(std::lround(sy(p)));
  }
  for (std::size_t k = 0; k < 4; ++k)
    draw_line(r, corners.x[k], corners.y[k], corners.x[(k + 1) % 4], corners.y[(k + 1) % 4], kGrey);

  // Facets: each grid cell cut into s x s pieces, so that a coarse grid
  // still shows its bands; drawn from the farthest to the nearest.
  // A fine grid is drawn on at most 256 facets a side, finer than the box
  // shows, and without its lines, which would only darken it.
  constexpr int kMostFacets = 256, kMostMeshLines = 64;
  const int cells_x = std::max(1, g.nx - 1), cells_y = std::max(1, g.ny - 1);
  // Ten by five nodes are 9 by 4 cells; s = 96 / 9 = 10 makes 90 by 40 facets. Above 96 cells the
  // division gives 0, which is raised to 1.
  const int s = std::max(1, 96 / std::max(cells_x, cells_y));
  const int fx = std::min(cells_x * s, kMostFacets), fy = std::min(cells_y * s, kMostFacets);
  // With at most 64 cells a side, cells times s stays within 96 and the limit of 256 facets does
  // not apply. The tests with % s below depend on this: only then does every s-th facet edge lie
  // on a grid line.
  const bool mesh = cells_x <= kMostMeshLines && cells_y <= kMostMeshLines;
  const auto X_of = [&](int i) { return -0.5 + static_cast<double>(i) / fx; };
  const auto Y_of = [&](int j) { return -0.5 + static_cast<double>(j) / fy; };
  const auto data_x = [&](int i) { return g.x0 + (g.x1 - g.x0) * i / fx; };
  const auto data_y = [&](int j) { return g.y0 + (g.y1 - g.y0) * j / fy; };
  const auto vertex = [&](int i, int j) {
    return project(X_of(i), Y_of(j), unit_z(g.value(data_x(i), data_y(j))));
  };
  // Vertices are projected once and shared by neighbouring facets. There is one more a side than
  // facets, hence the row length fx + 1 in vi.
  std::vector<P> verts(static_cast<std::size_t>(fx + 1) * static_cast<std::size_t>(fy + 1));
  const auto vi = [&](int i, int j) { return static_cast<std::size_t>(j) * static_cast<std::size_t>(fx + 1) +
                                             static_cast<std::size_t>(i); };
  for (int j = 0; j <= fy; ++j)
    for (int i = 0; i <= fx; ++i) verts[vi(i, j)] = vertex(i, j);
  // The depth is the sum over the four corners, not the mean; for sorting that is equivalent.
  struct Facet {
    double depth;
    int i, j;
  };
  std::vector<Facet> facets;
  facets.reserve(static_cast<std::size_t>(fx) * static_cast<std::size_t>(fy));
  for (int j = 0; j < fy; ++j)
    for (int i = 0; i < fx; ++i)
      facets.push_back({verts[vi(i, j)].depth + verts[vi(i + 1, j)].depth + verts[vi(i, j + 1)].depth +
                            verts[vi(i + 1, j + 1)].depth,
                        i, j});
  // There is no depth buffer: nearer facets simply paint over farther ones, so this order decides
  // what is hidden.
  std::sort(facets.begin(), facets.end(), [](const Facet& a, const Facet& b) { return a.depth > b.depth; });
  for (const Facet& f : facets) {
    const P& a = verts[vi(f.i, f.j)];
    const P& b = verts[vi(f.i + 1, f.j)];
    const P& c = verts[vi(f.i + 1, f.j + 1)];
    const P& d = verts[vi(f.i, f.j + 1)];
    // A facet has one flat colour, taken from the value at its middle, so a band's border follows
    // the facet edges.
    const double zc = g.value(0.5 * (data_x(f.i) + data_x(f.i + 1)), 0.5 * (data_y(f.j) + data_y(f.j + 1)));
    const std::int32_t colour = colour_of(levels, colours, zc);
    // The four corners need not lie in one plane, so the facet is drawn as two triangles that
    // share the diagonal from a to c.
    fill_triangle(r, sx(a), sy(a), sx(b), sy(b), sx(c), sy(c), colour);
    fill_triangle(r, sx(a), sy(a), sx(c), sy(c), sx(d), sy(d), colour);
    // The grid's own lines along the facets' edges that lie on them.
    constexpr std::int32_t kMesh = 0x404040;
    if (!mesh) continue;
    // The lines are drawn together with their facet, not afterwards, so that nearer facets can
    // cover them. With s = 10 only rows 0, 10, 20 and so on get one.
    if (f.j % s == 0)
      draw_line(r, static_cast<int>(sx(a)), static_cast<int>(sy(a)), static_cast<int>(sx(b)),
                static_cast<int>(sy(b)), kMesh);
    if (f.i % s == 0)
      draw_line(r, static_cast<int>(sx(a)), static_cast<int>(sy(a)), static_cast<int>(sx(d)),
                static_cast<int>(sy(d)), kMesh);
  }
  return corners;
}

void draw_legend_boxes(Raster& r, std::span<const LegendBox> boxes, const GlFont& font) {
  for (const LegendBox& b : boxes) {
    const int left = static_cast<int>(b.x * r.width);
    const int right = static_cast<int>((b.x + b.width) * r.width);
    // Box positions are fractions of the image, y counted from the bottom. In an image 100 high, y
    // = 0.25 and height = 0.5 fill rows 25 to 74. The + 1 in top keeps a box stacked above, which
    // ends at row 24, from overlapping this one.
    const int bottom = r.height - 1 - static_cast<int>(b.y * r.height);
    const int top = r.height - 1 - static_cast<int>((b.y + b.height) * r.height) + 1;
    fill_rect(r, left, top, right, bottom, b.colour);
    // The label starts 4 pixels right of the box, a quarter of its height above the bottom: row 62
    // for rows 25 to 74.
    if (!b.label.empty())
      raster_text(r, font, right + 4, bottom - (bottom - top) / 4, b.label, 0, 0, 0);
  }
}

}  // namespace platform
