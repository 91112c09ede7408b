#include "view3d/function_primitives.hpp"

#include <GL/gl.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

#include "core/colors.hpp"
#include "core/fatal.hpp"
#include "core/notices.hpp"
#include "core/number_text.hpp"
#include "core/state.hpp"
#include "platform/gl_context.hpp"
#include "platform/gl_fonts.hpp"
#include "platform/toolkit.hpp"
#include "view3d/bitmap_fonts.hpp"

namespace view3d {

namespace {

constexpr std::array<std::string_view, 4> kCaras{"Roman", "Courier", "Arial", "Times New Roman"};
constexpr std::array<GLushort, 3> kPatrones{0xF0F0, 0xEBAE, 0xCCCC};  // line types 2, 3, 4

// The font asked for; no text is drawn before one is.
platform::GlFont fuente_f;
bool pedida_f = false;

using Rgb = std::array<float, 3>;

Rgb color(int colour) {
  const core::Colores& c = core::COLORES;
  const auto i = static_cast<std::size_t>(colour >= 0 && colour < static_cast<int>(c.rojo.size()) ? colour : 0);
  return {c.rojo[i], c.verde[i], c.azul[i]};
}

// One drawing primitive with what it draws with: the point of a marker or
// a text (its raster position), the points of a line or polygon, colour,
// symbol, line type or fill, line width, and the viewport and projection
// in force when it was kept (by their number in the window's list).
struct Primitiva {
  enum class Tipo : std::uint8_t { Marcador, Polilinea, Poligono, Texto };
  Tipo tipo = Tipo::Polilinea;
  int a = 0;
  float ancho = 1.0f, tam = 0.0f;
  Rgb rgb{};
  std::array<float, 2> punto{};
  std::vector<float> xy;
  platform::GlFont fuente{};
  std::string texto;
  std::uint32_t estado = 0;
};

// A viewport and projection of a window's kept primitives.
struct EstadoGL {
  std::array<GLint, 4> viewport{};
  std::array<GLfloat, 16> proyeccion{};
};

// Floats compare by their bits: a primitive kept is repeated only by one
// that gives OpenGL the very same numbers.
template <typename T>
bool mismos_bits(const T& a, const T& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
}

bool igual(const Primitiva& p, const Primitiva& q) {
  return p.tipo == q.tipo && p.a == q.a && std::bit_cast<std::uint32_t>(p.ancho) == std::bit_cast<std::uint32_t>(q.ancho) &&
         std::bit_cast<std::uint32_t>(p.tam) == std::bit_cast<std::uint32_t>(q.tam) && mismos_bits(p.rgb, q.rgb) &&
         mismos_bits(p.punto, q.punto) && mismos_bits(p.xy, q.xy) && p.fuente.face == q.fuente.face && p.fuente.bold == q.fuente.bold &&
         p.fuente.height == q.fuente.height && p.fuente.width == q.fuente.width &&
         p.fuente.escapement == q.fuente.escapement && p.texto == q.texto && p.estado == q.estado;
}

// The hash of what tells primitives apart.
std::size_t clave(const Primitiva& p) {
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ (static_cast<std::uint64_t>(p.tipo) << 32 | static_cast<std::uint32_t>(p.a));
  const auto mezcla = [&h](std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  };
  const auto flotante = [](float f) { return static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(f)); };
  mezcla(flotante(p.rgb[0]) << 32 | flotante(p.rgb[1]));
  mezcla(flotante(p.rgb[2]) << 32 | flotante(p.ancho));
  mezcla(flotante(p.punto[0]) << 32 | flotante(p.punto[1]));
  for (std::size_t i = 0; i + 1 < p.xy.size(); i += 2) mezcla(flotante(p.xy[i]) << 32 | flotante(p.xy[i + 1]));
  if (p.xy.size() % 2 != 0) mezcla(flotante(p.xy.back()));
  mezcla(p.estado);
  mezcla(std::hash<std::string>{}(p.texto) ^ static_cast<std::uint64_t>(p.fuente.height));
  return static_cast<std::size_t>(h);
}

// The primitives a window keeps, in the order they were given; a dropped
// one stays in place, marked, until the list is packed.
struct Guardadas {
  std::vector<Primitiva> lista;
  std::vector<char> viva;
  std::unordered_multimap<std::size_t, std::size_t> por_clave;
  std::vector<EstadoGL> estados;
  std::size_t muertas = 0, numeros = 0;
};
std::map<int, Guardadas> guardadas;
int grabando = -1;  // the window whose frame is being kept
// The viewport and projection of the frame being kept, read from OpenGL
// when they are set (their number in the window's list is looked up at
// the next primitive after either changes), and the line width in force.
EstadoGL estado_grabado{};
std::uint32_t numero_estado = 0;
bool estado_cambiado = true;
float ancho_grabado = 1.0f;

void lee_estado() {
  glGetIntegerv(GL_VIEWPORT, estado_grabado.viewport.data());
  glGetFloatv(GL_PROJECTION_MATRIX, estado_grabado.proyeccion.data());
  glGetFloatv(GL_LINE_WIDTH, &ancho_grabado);
  estado_cambiado = true;
}

// Past this many primitives, or numbers of their points, kept a window's
// picture is made at the end of its frame, so that a long run keeps a
// bounded list.
constexpr std::size_t kMaxPrimitivasGuardadas = 1u << 16;
constexpr std::size_t kMaxNumerosGuardados = 1u << 20;

void empaqueta(Guardadas& g) {
  std::vector<Primitiva> lista;
  lista.reserve(2 * (g.lista.size() - g.muertas));
  for (std::size_t i = 0; i < g.lista.size(); ++i)
    if (g.viva[i]) lista.push_back(std::move(g.lista[i]));
  g.lista = std::move(lista);
  g.viva.assign(g.lista.size(), 1);
  g.por_clave.clear();
  for (std::size_t i = 0; i < g.lista.size(); ++i) g.por_clave.emplace(clave(g.lista[i]), i);
  g.muertas = 0;
}

void guarda(Primitiva&& p) {
  Guardadas& g = guardadas[grabando];
  if (estado_cambiado) {
    const auto same = [](const EstadoGL& e) {
      return e.viewport == estado_grabado.viewport && mismos_bits(e.proyeccion, estado_grabado.proyeccion);
    };
    const auto it = std::find_if(g.estados.begin(), g.estados.end(), same);
    numero_estado = static_cast<std::uint32_t>(it - g.estados.begin());
    if (it == g.estados.end()) g.estados.push_back(estado_grabado);
    estado_cambiado = false;
  }
  p.estado = numero_estado;
  const std::size_t k = clave(p);
  const auto [from, to] = g.por_clave.equal_range(k);
  auto same = to;
  for (auto it = from; it != to && same == to; ++it)
    if (igual(g.lista[it->second], p)) same = it;
  if (same != to) {
    // The earlier copy is dropped and the entry points at the new one.
    g.viva[same->second] = 0;
    ++g.muertas;
    g.numeros -= g.lista[same->second].xy.size() + 2;
    g.lista[same->second] = Primitiva{};
    same->second = g.lista.size();
  } else {
    g.por_clave.emplace(k, g.lista.size());
  }
  g.numeros += p.xy.size() + 2;
  g.lista.push_back(std::move(p));
  g.viva.push_back(1);
  if (g.muertas > 4096 && 2 * g.muertas > g.lista.size()) empaqueta(g);
}

void dibuja(const Primitiva& p);

// Draws what window win keeps over its surface and reads the picture back
// into its raster, leaving the target that was current current again.
void haz_guardadas(int win) {
  const auto it = guardadas.find(win);
  if (it == guardadas.end()) return;
  const Guardadas g = std::move(it->second);
  guardadas.erase(it);
  if (win == grabando) estado_cambiado = true;
  const int previous = platform::gl_current_window();
  if (platform::gl_select_window(win) != 0) return;
  glPushAttrib(GL_VIEWPORT_BIT | GL_LINE_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT | GL_TRANSFORM_BIT);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  const Primitiva* last = nullptr;
  for (std::size_t i = 0; i < g.lista.size(); ++i) {
    if (!g.viva[i]) continue;
    const Primitiva& p = g.lista[i];
    if (!last || last->estado != p.estado) {
      const EstadoGL& e = g.estados[p.estado];
      glViewport(e.viewport[0], e.viewport[1], e.viewport[2], e.viewport[3]);
      glLoadMatrixf(e.proyeccion.data());
    }
    if (p.tipo == Primitiva::Tipo::Marcador) glLineWidth(p.ancho);
    dibuja(p);
    last = &p;
  }
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glPopAttrib();
  platform::gl_flush(win);
  if (previous >= 0 && previous != win) platform::gl_select_window(previous);
}

// A primitive of the current window: kept in a frame being kept, else
// drawn after what the window keeps.
void da(Primitiva&& p) {
  const int win = platform::gl_current_window();
  if (grabando >= 0 && win == grabando) return guarda(std::move(p));
  if (win >= 0 && platform::picture_pending(win) && guardadas.count(win) != 0) platform::update_picture(win);
  dibuja(p);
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
  if (grabando >= 0) {
    glGetIntegerv(GL_VIEWPORT, estado_grabado.viewport.data());
    estado_cambiado = true;
  }
}

void VtF_ortho(float xmin, float xmax, float ymin, float ymax) {
  PRIMITIVAS_F.Ventana = {xmin, xmax, ymin, ymax};
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(xmin, xmax, ymin, ymax, -1.0, 1.0);
  if (grabando >= 0) {
    glGetFloatv(GL_PROJECTION_MATRIX, estado_grabado.proyeccion.data());
    estado_cambiado = true;
  }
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
  Primitiva p;
  p.tipo = Primitiva::Tipo::Marcador;
  p.a = symbol;
  p.rgb = color(colour);
  p.tam = size;
  p.punto = {x, y};
  p.ancho = ancho_grabado;
  da(std::move(p));
}

void VtF_polilinea(int type, int colour, std::span<const float> xs, std::span<const float> ys, float width) {
  Primitiva p;
  p.tipo = Primitiva::Tipo::Polilinea;
  p.a = type;
  p.rgb = color(colour);
  p.ancho = width;
  const std::size_t n = vertices(xs, ys);
  p.xy.resize(2 * n);
  for (std::size_t i = 0; i < n; ++i) p.xy[2 * i] = xs[i], p.xy[2 * i + 1] = ys[i];
  // The width stays the context's, as a marker after the line finds it.
  if (grabando >= 0) {
    glLineWidth(width);
    ancho_grabado = width;
  }
  da(std::move(p));
}

void VtF_poligono(int fill, int colour, std::span<const float> xs, std::span<const float> ys) {
  Primitiva p;
  p.tipo = Primitiva::Tipo::Poligono;
  p.a = fill;
  p.rgb = color(colour);
  const std::size_t n = vertices(xs, ys);
  p.xy.resize(2 * n);
  for (std::size_t i = 0; i < n; ++i) p.xy[2 * i] = xs[i], p.xy[2 * i + 1] = ys[i];
  da(std::move(p));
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
  const CajaTextoF b = VtF_cajaTexto(x, y, static_cast<int>(text.size()));
  Primitiva t;
  t.tipo = Primitiva::Tipo::Texto;
  t.rgb = color(p.ColorTexto);
  // The start of the base line, a third of the way up the box's near side.
  t.punto = {b.x[0] + (b.x[3] - b.x[0]) / 3, b.y[0] + (b.y[3] - b.y[0]) / 3};
  t.fuente = fuente_f;
  t.texto = std::string(text);
  da(std::move(t));
}

void VtF_inicioMarco(int win) {
  grabando = -1;
  // Primitives the toolkit no longer waits to draw (their window closed,
  // cleared, or its picture made) are let go.
  std::erase_if(guardadas, [](const auto& kept) { return !platform::picture_pending(kept.first); });
  if (platform::pictures_on_request() && platform::gl_current_window() == win) {
    grabando = win;
    lee_estado();
  }
}

void VtF_finMarco(int win) {
  const bool kept = grabando == win;
  grabando = -1;
  if (!kept) {
    // A frame drawn at once goes over what the window still keeps.
    platform::update_picture(win);
    guardadas.erase(win);
    platform::gl_flush(win);
    return;
  }
  const auto it = guardadas.find(win);
  if (it == guardadas.end()) {
    // Nothing drawn: the picture is what the window shows already, unless
    // the toolkit still waits for an earlier one.
    return;
  }
  platform::set_pending_picture(win, [win] { haz_guardadas(win); });
  const Guardadas& g = it->second;
  if (g.lista.size() - g.muertas > kMaxPrimitivasGuardadas || g.numeros > kMaxNumerosGuardados)
    platform::update_picture(win);
}

std::size_t VtF_primitivasGuardadas(int win) {
  const auto it = guardadas.find(win);
  return it == guardadas.end() ? 0 : it->second.lista.size() - it->second.muertas;
}

namespace {

void dibuja(const Primitiva& p) {
  const std::size_t n = p.xy.size() / 2;
  glColor3f(p.rgb[0], p.rgb[1], p.rgb[2]);
  switch (p.tipo) {
    case Primitiva::Tipo::Marcador: {
      const float x = p.punto[0], y = p.punto[1], c = p.tam / 2;
      switch (p.a) {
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
      break;
    }
    case Primitiva::Tipo::Polilinea: {
      const bool stipple = p.a >= 2 && p.a <= 4;
      if (stipple) {
        glLineStipple(1, kPatrones[static_cast<std::size_t>(p.a - 2)]);
        glEnable(GL_LINE_STIPPLE);
      }
      glLineWidth(p.ancho);
      glBegin(GL_LINE_STRIP);
      for (std::size_t i = 0; i < n; ++i) glVertex2f(p.xy[2 * i], p.xy[2 * i + 1]);
      glEnd();
      if (stipple) glDisable(GL_LINE_STIPPLE);
      break;
    }
    case Primitiva::Tipo::Poligono:
      if (p.a != 1) glEnable(GL_POLYGON_STIPPLE);
      glBegin(GL_POLYGON);
      for (std::size_t i = 0; i < n; ++i) glVertex2f(p.xy[2 * i], p.xy[2 * i + 1]);
      glEnd();
      if (n >= 3) glRectf(p.xy[0], p.xy[1], p.xy[4], p.xy[5]);
      if (p.a != 1) glDisable(GL_POLYGON_STIPPLE);
      break;
    case Primitiva::Tipo::Texto:
      glRasterPos2f(p.punto[0], p.punto[1]);
      // One bitmap for the whole text (inside the compile of a list it
      // goes into that list).
      platform::gl_bitmap_label(p.fuente, p.texto);
      break;
  }
}

}  // namespace

}  // namespace view3d
