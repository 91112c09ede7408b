#include "view3d/visibility.hpp"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/gl_context.hpp"
#include "platform/toolkit.hpp"

namespace view3d {

namespace {

// Below this many vertices drawing them costs less than reading the frame.
constexpr std::size_t kMinimoVertices = 200000;
// The depth step kept between what a pixel holds and the nearest point of a
// box: some 800 steps of a 24-bit buffer, far above the rounding of the
// depth a triangle interpolates.
constexpr double kMargenProfundidad = 5e-5;
// Clip coordinates w at or below this (a corner at or behind the eye) leave
// the box's outline unknown.
constexpr double kMinimoW = 1e-9;
// The depth clamp (GL 3.2), which lets depths beyond the planes through.
constexpr GLenum kDepthClamp = 0x864F;

bool ocultacion = true;
std::size_t omitidas = 0;

bool enabled(GLenum cap) { return glIsEnabled(cap) == GL_TRUE; }

}  // namespace

void OcultacionApoyos(bool on) { ocultacion = on; }
bool OcultacionApoyosActiva() { return ocultacion; }
std::size_t CopiasApoyosOmitidas() { return omitidas; }
void CuentaCopiasApoyosOmitidas(std::size_t n) { omitidas = n; }

VisibilidadMarco::VisibilidadMarco(std::size_t vertices) {
  if (!ocultacion || vertices < kMinimoVertices) return;
  GLint mode = GL_RENDER, list = 0;
  glGetIntegerv(GL_RENDER_MODE, &mode);
  glGetIntegerv(GL_LIST_INDEX, &list);
  // A pick counts every body, and a list being compiled draws later.
  if (mode != GL_RENDER || list != 0) return;
  const int win = platform::gl_current_window();
  if (win < 0) return;
  const platform::PixelRect surface = platform::client_rect(win);
  if (surface.width <= 0 || surface.height <= 0) return;
  ancho_ = surface.width;
  alto_ = surface.height;

  std::array<double, 16> m{}, p{};
  glGetDoublev(GL_MODELVIEW_MATRIX, m.data());
  glGetDoublev(GL_PROJECTION_MATRIX, p.data());
  for (std::size_t c = 0; c < 4; ++c)
    for (std::size_t f = 0; f < 4; ++f) {
      double s = 0.0;
      for (std::size_t k = 0; k < 4; ++k) s += p[k * 4 + f] * m[c * 4 + k];
      mvp_[c * 4 + f] = s;
    }
  GLint vp[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, vp);
  for (std::size_t k = 0; k < 4; ++k) viewport_[k] = vp[k];
  GLdouble range[2] = {0.0, 1.0};
  glGetDoublev(GL_DEPTH_RANGE, range);
  cerca_ = range[0];
  lejos_ = range[1];
  GLfloat line = 1.0f, point = 1.0f;
  glGetFloatv(GL_LINE_WIDTH, &line);
  glGetFloatv(GL_POINT_SIZE, &point);
  margen_ = 2 + static_cast<int>(std::ceil(std::max({line, point, 1.0f}) / 2.0f));

  // The pixels GL may write.
  int rx0 = 0, ry0 = 0, rx1 = ancho_ - 1, ry1 = alto_ - 1;
  if (enabled(GL_SCISSOR_TEST)) {
    GLint box[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    rx0 = std::max(rx0, box[0]);
    ry0 = std::max(ry0, box[1]);
    rx1 = std::min(rx1, box[0] + box[2] - 1);
    ry1 = std::min(ry1, box[1] + box[3] - 1);
  }

  GLint func = GL_LESS, depth_bits = 0;
  glGetIntegerv(GL_DEPTH_FUNC, &func);
  glGetIntegerv(GL_DEPTH_BITS, &depth_bits);
  recorte_ = !enabled(kDepthClamp);
  // (An implementation without the clamp flags its name as an error.)
  for (int k = 0; k < 8 && glGetError() != GL_NO_ERROR; ++k) {
  }
  profundidad_ = enabled(GL_DEPTH_TEST) && (func == GL_LESS || func == GL_LEQUAL) && depth_bits > 0 &&
                 recorte_ && !enabled(GL_STENCIL_TEST) && !enabled(GL_POLYGON_OFFSET_FILL) &&
                 !enabled(GL_POLYGON_OFFSET_LINE) && !enabled(GL_POLYGON_OFFSET_POINT);

  const auto w = static_cast<std::size_t>(ancho_), h = static_cast<std::size_t>(alto_);
  std::vector<float> base(w * h, -1.0f);
  if (profundidad_) {
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_PACK_LSB_FIRST, GL_FALSE);
    glReadPixels(0, 0, ancho_, alto_, GL_DEPTH_COMPONENT, GL_FLOAT, base.data());
    glPopClientAttrib();
    if (glGetError() != GL_NO_ERROR) {
      profundidad_ = false;
      base.assign(w * h, -1.0f);
    }
  }
  // Outside the pixels GL may write nothing can change: they count as
  // nearer than anything.  Without the depth test every pixel inside may
  // change.
  for (int y = 0; y < alto_; ++y)
    for (int x = 0; x < ancho_; ++x) {
      float& d = base[static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)];
      if (x < rx0 || x > rx1 || y < ry0 || y > ry1) d = -1.0f;
      else if (!profundidad_) d = 2.0f;
    }
  niveles_.push_back(std::move(base));
  tamanos_.push_back({ancho_, alto_});
  while (tamanos_.back()[0] > 1 || tamanos_.back()[1] > 1) {
    const auto [bw, bh] = tamanos_.back();
    const int nw = (bw + 1) / 2, nh = (bh + 1) / 2;
    const std::vector<float>& below = niveles_.back();
    std::vector<float> up(static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh), -1.0f);
    for (int y = 0; y < bh; ++y)
      for (int x = 0; x < bw; ++x) {
        float& u = up[static_cast<std::size_t>(y / 2) * static_cast<std::size_t>(nw) + static_cast<std::size_t>(x / 2)];
        u = std::max(u, below[static_cast<std::size_t>(y) * static_cast<std::size_t>(bw) + static_cast<std::size_t>(x)]);
      }
    niveles_.push_back(std::move(up));
    tamanos_.push_back({nw, nh});
  }
  paralela_ = mvp_[3] == 0.0 && mvp_[7] == 0.0 && mvp_[11] == 0.0 && mvp_[15] > kMinimoW;
  activa_ = true;
}

void VisibilidadMarco::caja(const CajaCuerpo& box) {
  desde_ = {HUGE_VAL, HUGE_VAL, HUGE_VAL};
  hasta_ = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  for (std::size_t c = 0; c < 8; ++c) {
    const double x = (c & 1) != 0 ? box.max[0] : box.min[0];
    const double y = (c & 2) != 0 ? box.max[1] : box.min[1];
    const double z = (c & 4) != 0 ? box.max[2] : box.min[2];
    for (std::size_t f = 0; f < 4; ++f) esquinas_[c][f] = mvp_[f] * x + mvp_[4 + f] * y + mvp_[8 + f] * z;
    // Under a parallel projection the corners' offsets in normalised
    // coordinates are the same wherever the box is moved.
    for (std::size_t f = 0; f < 3; ++f) {
      desde_[f] = std::min(desde_[f], esquinas_[c][f] / mvp_[15]);
      hasta_[f] = std::max(hasta_[f], esquinas_[c][f] / mvp_[15]);
    }
  }
}

float VisibilidadMarco::profundidad_maxima(int x0, int y0, int x1, int y1) const {
  std::size_t k = 0;
  while (k + 1 < niveles_.size() && ((x1 >> k) - (x0 >> k) > 3 || (y1 >> k) - (y0 >> k) > 3)) ++k;
  const auto [w, h] = tamanos_[k];
  const std::vector<float>& level = niveles_[k];
  float most = -1.0f;
  for (int y = y0 >> k; y <= std::min(y1 >> k, h - 1); ++y)
    for (int x = x0 >> k; x <= std::min(x1 >> k, w - 1); ++x)
      most = std::max(most, level[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)]);
  return most;
}

bool VisibilidadMarco::oculta(const float* at) const {
  if (!activa_) return false;
  std::array<double, 4> p{};
  for (std::size_t f = 0; f < 4; ++f)
    p[f] = mvp_[f] * at[0] + mvp_[4 + f] * at[1] + mvp_[8 + f] * at[2] + mvp_[12 + f];
  // The box's extent in normalised device coordinates.
  std::array<double, 3> menor{}, mayor{};
  if (paralela_) {
    for (std::size_t f = 0; f < 3; ++f) {
      menor[f] = p[f] / p[3] + desde_[f];
      mayor[f] = p[f] / p[3] + hasta_[f];
    }
  } else {
    menor.fill(HUGE_VAL);
    mayor.fill(-HUGE_VAL);
    for (const auto& e : esquinas_) {
      const double w = p[3] + e[3];
      if (!(w > kMinimoW)) return false;
      for (std::size_t f = 0; f < 3; ++f) {
        menor[f] = std::min(menor[f], (p[f] + e[f]) / w);
        mayor[f] = std::max(mayor[f], (p[f] + e[f]) / w);
      }
    }
  }
  const double xmin = menor[0], xmax = mayor[0], ymin = menor[1], ymax = mayor[1], zmin = menor[2], zmax = mayor[2];
  // Wholly beyond the far or the near plane: clipped away.
  if (recorte_ && (zmin > 1.0 + kMargenProfundidad || zmax < -1.0 - kMargenProfundidad)) return true;
  const double sx = viewport_[2] / 2.0, sy = viewport_[3] / 2.0;
  const double wx0 = viewport_[0] + (xmin + 1.0) * sx, wx1 = viewport_[0] + (xmax + 1.0) * sx;
  const double wy0 = viewport_[1] + (ymin + 1.0) * sy, wy1 = viewport_[1] + (ymax + 1.0) * sy;
  if (!(std::isfinite(wx0) && std::isfinite(wx1) && std::isfinite(wy0) && std::isfinite(wy1))) return false;
  // The pixels the box may reach, within the surface.
  const double lo = -static_cast<double>(margen_), hx = ancho_ - 1 + margen_, hy = alto_ - 1 + margen_;
  if (wx1 < lo || wy1 < lo || wx0 > hx || wy0 > hy) return true;
  // (Clamped before they become integers: a box may reach far outside.)
  const double m = margen_;
  const int x0 = static_cast<int>(std::max(0.0, std::floor(wx0) - m));
  const int y0 = static_cast<int>(std::max(0.0, std::floor(wy0) - m));
  const int x1 = static_cast<int>(std::min(hx - m, std::floor(wx1) + m));
  const int y1 = static_cast<int>(std::min(hy - m, std::floor(wy1) + m));
  if (x0 > x1 || y0 > y1) return true;
  auto depth = [this](double z) { return cerca_ + (lejos_ - cerca_) * (z + 1.0) / 2.0; };
  const double nearest = std::min(depth(zmin), depth(zmax));
  return static_cast<double>(profundidad_maxima(x0, y0, x1, y1)) < nearest - kMargenProfundidad;
}

}  // namespace view3d
