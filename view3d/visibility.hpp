// What a drawing can still change in the frame being drawn: read once before
// many small bodies are drawn at once (the copies of the support glyphs), so
// that a body that would leave nothing in the frame is not sent to GL at
// all.  A body leaves nothing when the box round it projects wholly outside
// the pixels GL may write (the surface, within the scissor box while the
// scissor test is on), or, while the depth test rejects what lies behind, when
// every pixel that box covers already holds something nearer than the nearest
// point of the box.  The depth buffer only comes nearer while such a test is
// on, so a body hidden when the frame is read stays hidden to its end, and
// leaving it out changes no pixel.  The decision keeps margins (pixels round
// the box's outline for the width of lines and points and the rasterizer's
// rounding; a depth step well above that of the 24-bit buffer and of the
// interpolation) so that it errs only towards drawing.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace view3d {

// A box of a body's own coordinates: its least and its greatest corner.
struct CajaCuerpo {
  std::array<float, 3> min{}, max{};
};

class VisibilidadMarco {
 public:
  // Reads the current frame's state (and its depth buffer when the depth
  // test is of use) when `vertices` vertices are about to be drawn in
  // bodies; fewer than a reading costs leave it inactive: everything drawn.
  explicit VisibilidadMarco(std::size_t vertices);
  bool activa() const { return activa_; }
  // Takes a box for the bodies that follow (moved to each place asked).
  void caja(const CajaCuerpo& box);
  // Whether the box last given, moved by (x, y, z), would leave nothing.
  bool oculta(const float* at) const;

 private:
  // The greatest depth held over the pixels [x0, x1] x [y0, y1] (within the
  // surface), or more: the cells of a level of maxima that cover them.
  float profundidad_maxima(int x0, int y0, int x1, int y1) const;

  bool activa_ = false, profundidad_ = false, recorte_ = true, paralela_ = false;
  std::array<double, 16> mvp_{};  // projection x model-view, column-major
  std::array<double, 4> viewport_{};
  double cerca_ = 0.0, lejos_ = 1.0;
  int ancho_ = 0, alto_ = 0, margen_ = 2;
  // Depth maxima: level 0 the pixels (those GL may not write at -1), each
  // level above the maxima of 2 x 2 cells of the one below.
  std::vector<std::vector<float>> niveles_;
  std::vector<std::array<int, 2>> tamanos_;
  // The box's eight corners as offsets in clip coordinates.
  std::array<std::array<double, 4>, 8> esquinas_{};
  // Under a parallel projection (w the same everywhere): the least and the
  // greatest offsets of the corners in normalised device coordinates.
  std::array<double, 3> desde_{}, hasta_{};
};

// Whether the copies of the support glyphs that would leave nothing in the
// frame are left out (on unless switched off; the pictures are the same).
void OcultacionApoyos(bool on);
bool OcultacionApoyosActiva();
// How many copies of a primitive of the support glyphs the last run of
// supports drawn left out.
std::size_t CopiasApoyosOmitidas();
void CuentaCopiasApoyosOmitidas(std::size_t n);

}  // namespace view3d
