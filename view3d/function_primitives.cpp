#include "view3d/function_primitives.hpp"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "core/colors.hpp"
#include "core/fatal.hpp"
#include "core/notices.hpp"
#include "core/number_text.hpp"
#include "core/state.hpp"
#include "platform/gl_fonts.hpp"
#include "view3d/bitmap_fonts.hpp"

namespace view3d {

namespace {

constexpr std::array<std::string_view, 4> kCaras{"Roman", "Courier", "Arial", "Times New Roman"};
constexpr std::array<GLushort, 3> kPatrones{0xF0F0, 0xEBAE, 0xCCCC};  // line types 2, 3, 4

// The font asked for; no text is drawn before one is.
platform::GlFont fuente_f;
bool pedida_f = false;

void color(int colour) {
  const core::Colores& c = core::COLORES;
  const auto i = static_cast<std::size_t>(colour >= 0 && colour < static_cast<int>(c.rojo.size()) ? colour : 0);
  glColor3f(c.rojo[i], c.verde[i], c.azul[i]);
}

bool compilando() {
  GLint list = 0;
  glGetIntegerv(GL_LIST_INDEX, &list);
  return list != 0;
}

// The glyph lists of the current font, made when they are not yet (never
// inside the compile of another list): 0 when there are none.
unsigned listas() {
  int rc = 0;
  const unsigned base = listas_fuente(fuente_f, rc);
  if (rc == -1) {
    core::AVISOS_T("ATENCION", "Fallo en VtF_creaFuente. No hay BASE");
    core::STATUS = 1;
    core::ErrorIrrecuperable("vtF_creaFuente");
  }
  if (base != 0) PRIMITIVAS_F.Base = base;
  return base;
}

// Runs of n vertices.
std::size_t vertices(std::span<const float> xs, std::span<const float> ys) { return std::min(xs.size(), ys.size()); }

}  // namespace

void VtF_viewport(float x0, float x1, float y0, float y1) {
  PRIMITIVAS_F.Viewport = {x0, x1, y0, y1};
  glViewport(static_cast<GLint>(x0), static_cast<GLint>(y0), static_cast<GLsizei>(x1 - x0),
             static_cast<GLsizei>(y1 - y0));
}

void VtF_ortho(float xmin, float xmax, float ymin, float ymax) {
  PRIMITIVAS_F.Ventana = {xmin, xmax, ymin, ymax};
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(xmin, xmax, ymin, ymax, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
}

void VtF_marcador(int symbol, int colour, float size, float x, float y) {
  if (symbol == 0) return;
  if (symbol < 0 || symbol > 6) {
    std::string text = "* ATENCION * Tipo de punto    no definido";
    core::eslii(symbol, 28, 2, text, "D");
    const std::array<std::string, 1> lines{text};
    core::AVISOS_C("ATENCION", lines, 80, 1);
    return;
  }
  color(colour);
  const float c = size / 2;
  switch (symbol) {
    case 1:
      glBegin(GL_POINTS);
      glVertex2f(x, y);
      glEnd();
      break;
    case 2:
      glBegin(GL_LINES);
      glVertex2f(x - c, y);
      glVertex2f(x + c, y);
      glVertex2f(x, y - c);
      glVertex2f(x, y + c);
      glEnd();
      break;
    case 3:
    case 5:
      glBegin(GL_LINE_LOOP);
      glVertex2f(x - c, y - c);
      glVertex2f(x + c, y - c);
      glVertex2f(x + c, y + c);
      glVertex2f(x - c, y + c);
      glEnd();
      break;
    default:
      glRectf(x - c, y - c, x + c, y + c);
      break;
  }
}

void VtF_polilinea(int type, int colour, std::span<const float> xs, std::span<const float> ys, float width) {
  const bool stipple = type >= 2 && type <= 4;
  if (stipple) {
    glLineStipple(1, kPatrones[static_cast<std::size_t>(type - 2)]);
    glEnable(GL_LINE_STIPPLE);
  }
  glLineWidth(width);
  color(colour);
  glBegin(GL_LINE_STRIP);
  for (std::size_t i = 0; i < vertices(xs, ys); ++i) glVertex2f(xs[i], ys[i]);
  glEnd();
  if (stipple) glDisable(GL_LINE_STIPPLE);
}

void VtF_poligono(int fill, int colour, std::span<const float> xs, std::span<const float> ys) {
  if (fill != 1) glEnable(GL_POLYGON_STIPPLE);
  color(colour);
  const std::size_t n = vertices(xs, ys);
  glBegin(GL_POLYGON);
  for (std::size_t i = 0; i < n; ++i) glVertex2f(xs[i], ys[i]);
  glEnd();
  if (n >= 3) glRectf(xs[0], ys[0], xs[2], ys[2]);
  if (fill != 1) glDisable(GL_POLYGON_STIPPLE);
}

void vtF_creaFuente(int face, int colour, int horizontal, int vertical, float angle, float size, float ratio) {
  EstadoPrimitivasF& p = PRIMITIVAS_F;
  if (face >= 1 && face <= 4) {
    p.Cara = face;
    p.NombreCara = std::string(kCaras[static_cast<std::size_t>(face - 1)]);
  } else {
    std::string text = "Fuente de texto no definido (    )";
    core::eslii(face, 30, 4, text, "D");
    core::AVISOS_T("ATENCION", text);
  }
  p.ColorTexto = colour;
  p.AlineacionH = horizontal;
  p.AlineacionV = vertical;
  p.Alto = static_cast<int>((p.Viewport[3] - p.Viewport[2]) * size + 0.5f);
  p.Ancho = static_cast<int>(static_cast<float>(p.Alto) * ratio);
  p.Relacion = ratio;
  p.Escape = static_cast<int>(angle * 10.0f);
  fuente_f = platform::GlFont{p.Cara, false, p.Alto, p.Ancho, p.Escape};
  pedida_f = true;
  if (!compilando()) listas();
}

CajaTextoF VtF_cajaTexto(float x, float y, int n) {
  const EstadoPrimitivasF& p = PRIMITIVAS_F;
  // World units of a pixel across and up: a text keeps its box in a graph
  // whose two axes have different scales.
  const float px = p.Viewport[1] - p.Viewport[0], py = p.Viewport[3] - p.Viewport[2];
  const float ux = px != 0 ? (p.Ventana[1] - p.Ventana[0]) / px : 1.0f;
  const float uy = py != 0 ? (p.Ventana[3] - p.Ventana[2]) / py : 1.0f;
  // The box in pixels along the text (u) and across it (v) from the point,
  // turned by the font's angle about it.
  const float w = static_cast<float>(n) * static_cast<float>(p.Ancho);
  const float h = static_cast<float>(p.Alto);
  float us = 0.0f;
  if (p.AlineacionH == 2) us = -w / 2;
  else if (p.AlineacionH == 3) us = -w;
  float vs = 0.0f;
  switch (p.AlineacionV) {
    case 1: vs = -h; break;
    case 2: vs = -4 * h / 5; break;
    case 3: vs = -h / 2; break;
    case 4: vs = -h / 5; break;
    default: break;
  }
  const double a = p.Escape / 10.0 * 3.14159265358979323846 / 180.0;
  const float c = p.Escape == 0 ? 1.0f : static_cast<float>(std::cos(a));
  const float s = p.Escape == 0 ? 0.0f : static_cast<float>(std::sin(a));
  CajaTextoF b;
  const std::array<float, 4> us4{us, us + w, us + w, us}, vs4{vs, vs, vs + h, vs + h};
  for (std::size_t i = 0; i < 4; ++i) {
    b.x[i] = x + (us4[i] * c - vs4[i] * s) * ux;
    b.y[i] = y + (us4[i] * s + vs4[i] * c) * uy;
  }
  return b;
}

void VtF_texto(float x, float y, std::string_view text) {
  const EstadoPrimitivasF& p = PRIMITIVAS_F;
  if (!pedida_f || text.empty()) return;
  color(p.ColorTexto);
  const CajaTextoF b = VtF_cajaTexto(x, y, static_cast<int>(text.size()));
  // The start of the base line, a third of the way up the box's near side.
  glRasterPos2f(b.x[0] + (b.x[3] - b.x[0]) / 3, b.y[0] + (b.y[3] - b.y[0]) / 3);
  // One bitmap for the whole text (inside the compile of a list it goes
  // into that list).
  platform::gl_bitmap_label(fuente_f, text);
}

}  // namespace view3d
