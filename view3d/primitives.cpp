#include "view3d/primitives.hpp"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <numbers>
#include <vector>

#include "core/colors.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/number_text.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "model/element_info.hpp"
#include "model/node_info.hpp"
#include "platform/gl_context.hpp"
#include "platform/gl_fonts.hpp"
#include "results/stress_info.hpp"
#include "view3d/bitmap_fonts.hpp"
#include "view3d/colour_range.hpp"
#include "view3d/list_chain.hpp"
#include "view3d/members.hpp"
#include "view3d/view_state.hpp"

namespace view3d {

using namespace core::literals;

namespace {

constexpr float kTolerancia = 9.999999974752427e-07f;
constexpr double kGrados = 180.0 / 3.14159265359;
constexpr float kEscalaContorno = 0.45454544f;
constexpr float kExtrusion = 0.1f;

constexpr GLushort kPatrones[5] = {0, 0xFFFF, 0xF0F0, 0xEBAE, 0xCCCC};

bool colour_ok(int c) { return c >= 0 && c < static_cast<int>(core::COLORES.rojo.size()); }

// The polygon mode of the drawing modes; false when none is on (after the
// notice).
bool polygon_mode() {
  const Interaccion& in = INTERACCION;
  if (in.ModeloSolido != 0) {
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT, GL_FILL);
    return true;
  }
  if (in.ModeloLineal != 0 || in.ModeloAlambrico != 0) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glPolygonMode(GL_FRONT, GL_LINE);
    return true;
  }
  if (in.ModeloPuntos != 0) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glPolygonMode(GL_FRONT, GL_POINT);
    return true;
  }
  core::AVISOS_T("SEGUIR", "Nada activado para polígonos"_l1);
  return false;
}

// The vertices without a closing repeat of the previous or the first one.
std::size_t used_vertices(std::span<const Vertice> v) {
  std::size_t n = v.size();
  auto same = [](const Vertice& a, const Vertice& b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) == 0.0f;
  };
  if (n >= 2 && (same(v[n - 1], v[n - 2]) || same(v[n - 1], v[0]))) --n;
  return n;
}

void outline_of(std::span<const Vertice> v, std::size_t n, std::string_view word) {
  const std::string_view w = core::trimmed(word);
  if (w != "peri" && w != "long") return;
  glLineWidth(ATRIB_DIBUJO.AnchoContorno);
  color_gl(ATRIB_DIBUJO.ColoresCapas[3]);
  glEnable(GL_LINE_SMOOTH);
  if (w == "peri") {
    glBegin(GL_LINE_LOOP);
    for (std::size_t i = 0; i < n; ++i) glVertex3fv(v[i].data());
    glEnd();
  } else if (n >= 4) {
    glBegin(GL_LINES);
    glVertex3fv(v[0].data());
    glVertex3fv(v[3].data());
    glVertex3fv(v[1].data());
    glVertex3fv(v[2].data());
    glEnd();
  }
}

// The part of a polygon where lo <= value <= hi (values linear along the
// edges), clipped one bound after the other.
struct PuntoValor {
  Vertice p;
  double v;
};
std::vector<PuntoValor> clip(const std::vector<PuntoValor>& in, double bound, bool keep_above) {
  std::vector<PuntoValor> out;
  const std::size_t n = in.size();
  auto inside = [&](const PuntoValor& q) { return keep_above ? q.v >= bound : q.v <= bound; };
  for (std::size_t i = 0; i < n; ++i) {
    const PuntoValor& a = in[i];
    const PuntoValor& b = in[(i + 1) % n];
    const bool ia = inside(a), ib = inside(b);
    if (ia) out.push_back(a);
    if (ia != ib && b.v != a.v) {
      const double t = (bound - a.v) / (b.v - a.v);
      PuntoValor c;
      for (int k = 0; k < 3; ++k) {
        const float lo = std::min(a.p[k], b.p[k]), hi = std::max(a.p[k], b.p[k]);
        c.p[k] = std::clamp(static_cast<float>(a.p[k] + t * (b.p[k] - a.p[k])), lo, hi);
      }
      c.v = bound;
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

std::array<float, 4> rgba_gl(int colour, float alpha) {
  const core::Colores& c = core::COLORES;
  const auto i = static_cast<std::size_t>(colour_ok(colour) ? colour : 0);
  return {c.rojo[i], c.verde[i], c.azul[i], alpha};
}

void color_gl(int colour, float alpha) {
  const std::array<float, 4> c = rgba_gl(colour, alpha);
  glColor4f(c[0], c[1], c[2], c[3]);
}

void VtM_viewport(float x0, float x1, float y0, float y1) {
  PRIMITIVAS.Viewport = {x0, x1, y0, y1};
  glViewport(static_cast<GLint>(x0), static_cast<GLint>(y0), static_cast<GLsizei>(x1 - x0),
             static_cast<GLsizei>(y1 - y0));
}

void VtM_ortho(float xmin, float xmax, float ymin, float ymax) {
  PRIMITIVAS.Ventana2D = {xmin, xmax, ymin, ymax};
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(xmin, xmax, ymin, ymax, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
}

namespace {

// The font last asked for, and the lists of the outline fonts, one set for
// each face and weight (outline glyphs do not depend on size or angle),
// made once.  The bitmap fonts are kept by size (bitmap_fonts.hpp).
struct Fuentes {
  platform::GlFont pedida;
  bool contorno = false;
  bool pedida_alguna = false;  // no text is drawn before a font is asked for
  std::map<std::pair<int, bool>, unsigned> contornos;
  int grupo = 0;  // the share group the outline lists were made in
};
Fuentes fuente;

// A display list is being compiled.
bool compilando() {
  GLint list = 0;
  glGetIntegerv(GL_LIST_INDEX, &list);
  return list != 0;
}

void fallo_listas(bool outline, unsigned base, int rc) {
  // The device context has no meaning here: 0 stands in its place.
  const std::string line = core::fmt(outline ? "('Fallo en fwglUseFontOutLines. hdc,base,ios:',I15,I10,I4)"
                                             : "('Fallo en fwglUseFontBitMaps. hdc,base,ios:',I15,I10,I4)",
                                     {0, static_cast<int>(base), rc});
  core::AVISOS_T("IFAVS", line);
}

// The first list of the outline glyphs of a face and weight; with make,
// made when they are not yet (never inside the compile of a list).  0 when
// there are none.
unsigned base_contorno(const platform::GlFont& font, bool make) {
  if (fuente.grupo != platform::gl_share_group()) {
    fuente.contornos.clear();
    fuente.grupo = platform::gl_share_group();
  }
  const auto key = std::make_pair(font.face, font.bold);
  if (const auto it = fuente.contornos.find(key); it != fuente.contornos.end()) return it->second;
  if (!make) return 0;
  const unsigned base = glGenLists(platform::kFontGlyphs);
  if (base == 0) return 0;
  const int rc = platform::gl_outline_font(font, base, kExtrusion);
  if (rc != 0) {
    fallo_listas(true, base, rc);
    glDeleteLists(base, platform::kFontGlyphs);
    return 0;
  }
  fuente.contornos[key] = base;
  return base;
}

// The glyph lists of the font asked for, made unless they are already
// (never inside a compile); the bitmap lists' base, 0 when there are none.
unsigned construye_listas() {
  if (fuente.contorno) {
    base_contorno(fuente.pedida, !compilando());
    return 0;
  }
  int rc = 0;
  const unsigned base = listas_fuente(fuente.pedida, rc);
  if (rc == -1) core::AVISOS_T("ATENCION_NoA", "Fallo en VtM_creaFuente. No hay BASE");
  else if (rc != 0) fallo_listas(false, 0, rc);
  if (base != 0) PRIMITIVAS.Base = base;
  return base;
}

}  // namespace

void VtM_creaFuente(int kind, int colour, int justification, int alignment, float angle, float size, float aspect) {
  EstadoPrimitivas& p = PRIMITIVAS;
  p.ColorTexto = colour;
  p.Justificacion = justification;
  p.Alineacion = alignment;
  const int face = kind < 5 ? kind : kind / 10;
  if (face < 1 || face > 4) {
    std::string text = "Fuente de texto no definida (    )";
    core::eslii(face, 30, 4, text, "D");
    core::AVISOS_T("ATENCION_NoA", text);
    core::STATUS = 1;
    core::AVISOS_T("SEGUIR", "vtM_creaFuente");
    return;
  }
  const float viewport_height = p.Viewport[3] - p.Viewport[2];
  const int height = static_cast<int>(viewport_height * size + 0.5f);
  const int width = static_cast<int>(static_cast<float>(std::abs(height)) * aspect + 0.5f);
  p.TipoFuente = kind;
  p.Cara = face;
  p.Alto = height;
  p.Ancho = width;
  p.Aspecto = aspect;
  p.Escape = static_cast<int>(angle * 10.0f);
  platform::GlFont& font = fuente.pedida;
  font.face = face;
  font.bold = kind >= 5;
  font.height = height;
  font.width = width;
  font.escapement = p.Escape;
  fuente.contorno = ATRIB_DIBUJO.FuenteContorno != 0;
  fuente.pedida_alguna = true;
  // No list can be made while one is compiled: the glyph lists follow when
  // a text is next drawn outside the compile.
  if (!compilando()) construye_listas();
}

CajaTexto VtM_cajaTexto(float x, float y, int length) {
  const EstadoPrimitivas& p = PRIMITIVAS;
  const float span = p.Viewport[3] - p.Viewport[2];
  const float u = span != 0.0f ? (p.Ventana2D[3] - p.Ventana2D[2]) / span : 1.0f;
  const float l = static_cast<float>(length) * static_cast<float>(p.Ancho) * u;
  const float h = static_cast<float>(p.Alto) * u;
  CajaTexto b;
  b.ancho = l;
  b.alto = h;
  b.x = p.Justificacion <= 1 ? x : p.Justificacion == 2 ? x - l / 2 : x - l;
  switch (p.Alineacion) {
    case 1: b.y = y - h; break;
    case 2: b.y = y - 4 * h / 5; break;
    case 3: b.y = y - h / 2; break;
    case 4: b.y = y - h / 5; break;
    default: b.y = y; break;
  }
  return b;
}

namespace {

// The characters of a text at the raster position (or the origin, with
// outline fonts).  Inside the compile of a display list a bitmap text
// keeps its glyphs in that list, so that the list draws with the font it
// was compiled with whatever the glyph lists hold when it is called.
void call_text(std::string_view text) {
  if (text.empty() || !fuente.pedida_alguna) return;
  const bool compiling = compilando();
  unsigned base = compiling ? 0 : construye_listas();
  if (fuente.contorno) {
    base = base_contorno(fuente.pedida, false);
    if (base == 0) {
      // Outline glyphs not made yet inside a compile: bitmaps at the point.
      glRasterPos3f(0.0f, 0.0f, 0.0f);
      platform::gl_bitmap_text(fuente.pedida, text);
      return;
    }
  } else {
    platform::gl_bitmap_label(fuente.pedida, text);
    return;
  }
  glPushAttrib(GL_LIST_BIT);
  glListBase(base - 32);
  glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
  glPopAttrib();
}

// Moves the raster position from the anchor of a text to the start of its
// base line, by the text's box in pixels turned by the font's angle.
void justifica(int length) {
  const EstadoPrimitivas& p = PRIMITIVAS;
  const float l = static_cast<float>(length) * static_cast<float>(p.Ancho);
  const float h = static_cast<float>(p.Alto);
  const float dx = p.Justificacion <= 1 ? 0.0f : p.Justificacion == 2 ? -l / 2 : -l;
  float dy = 0.0f;
  switch (p.Alineacion) {
    case 1: dy = -h; break;
    case 2: dy = -4 * h / 5; break;
    case 3: dy = -h / 2; break;
    case 4: dy = -h / 5; break;
    default: break;
  }
  dy += h / 3;
  const double a = p.Escape / 10.0 / kGrados;
  const float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
  // An empty bitmap of one pixel: a display list keeps its move (one of
  // no size and no bits may be dropped when compiled).
  static constexpr GLubyte kNada[4] = {0, 0, 0, 0};
  glBitmap(1, 1, 0.0f, 0.0f, dx * c - dy * s, dx * s + dy * c, kNada);
}

}  // namespace

void VtM_texto2D(float x, float y, std::string_view text) {
  const CajaTexto b = VtM_cajaTexto(x, y, static_cast<int>(text.size()));
  color_gl(PRIMITIVAS.ColorTexto);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glRasterPos2f(b.x, b.y + b.alto / 3);
  call_text(text);
  glPopMatrix();
}

void VtM_texto(float x, float y, float z, std::string_view text) {
  color_gl(PRIMITIVAS.ColorTexto);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  if (ATRIB_DIBUJO.FuenteContorno != 0) {
    glTranslatef(x, y, z);
    glScalef(kEscalaContorno, kEscalaContorno, kEscalaContorno);
  } else {
    glRasterPos3f(x, y, z);
    justifica(static_cast<int>(text.size()));
  }
  call_text(text);
  glPopMatrix();
}

void VtM_textoReal(float x, float y, float z, float value) {
  VtM_texto(x, y, z, core::trimmed(core::TextoReal12(value)));
}

void VtM_textoFuente(float x, float y, float z, float scale, int colour, float size, std::string_view text,
                     std::string_view justification) {
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glTranslatef(x, y, z);
  color_gl(colour, 1.0f);
  const int outline = ATRIB_DIBUJO.FuenteContorno;
  ATRIB_DIBUJO.FuenteContorno = 1;
  VtM_creaFuente(3, colour, 1, 0, 0.0f, size, 0.0f);
  ATRIB_DIBUJO.FuenteContorno = outline;
  const float width = static_cast<float>(text.size()) * 0.55f * scale;
  if (justification.substr(0, 7) == "Derecha")
    glTranslatef(-width, 0, 0);
  else if (justification.substr(0, 9) != "Izquierda")
    glTranslatef(-width / 2, 0, 0);
  glPushMatrix();
  glScalef(scale, scale, scale);
  call_text(text);
  glPopMatrix();
  glPopMatrix();
}

void VtM_punto(int kind, int colour, float size, float x, float y, float z) {
  if (kind >= 2000) {
    std::string text = "Tipo de punto:      no definido";
    core::eslii(kind, 16, 4, text, "D");
    core::AVISOS_T("ATENCION", text);
    return;
  }
  if (kind <= 1000) return;
  glPointSize(size != 0.0f ? size : 0.5f);
  color_gl(colour);
  glBegin(GL_POINTS);
  glVertex3f(x, y, z);
  glEnd();
}

void VtM_linea(int type, int colour1, int colour2, const Vertice& p1, const Vertice& p2, float width) {
  const bool stipple = type >= 2 && type <= 4;
  if (stipple) {
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, kPatrones[type]);
  }
  glLineWidth(width);
  glBegin(GL_LINES);
  color_gl(colour1);
  glVertex3fv(p1.data());
  color_gl(colour2);
  glVertex3fv(p2.data());
  glEnd();
  if (stipple) glDisable(GL_LINE_STIPPLE);
}

void LoteSegmentos::linea(int colour1, int colour2, const Vertice& p1, const Vertice& p2, float width) {
  if (n_ > 0 && width != width_) dibuja();
  width_ = width;
  if (6 * (n_ + 1) > xyz_.size()) amplia(std::max<std::size_t>({2 * n_, n_ + 1, 1024}));
  // The segment's values are written in place: a map writes millions.
  float* xyz = xyz_.data() + 6 * n_;
  float* rgb = rgb_.data() + 6 * n_;
  xyz = std::copy(p1.begin(), p1.end(), xyz);
  std::copy(p2.begin(), p2.end(), xyz);
  const core::Colores& c = core::COLORES;
  for (const int colour : {colour1, colour2}) {
    const auto i = static_cast<std::size_t>(colour_ok(colour) ? colour : 0);
    *rgb++ = c.rojo[i];
    *rgb++ = c.verde[i];
    *rgb++ = c.azul[i];
  }
  ++n_;
  last_ = colour2;
}

void LoteSegmentos::amplia(std::size_t n) {
  core::ZeroedArray<float> xyz(6 * n), rgb(6 * n);
  if (n_ > 0) {
    std::copy_n(xyz_.data(), 6 * n_, xyz.data());
    std::copy_n(rgb_.data(), 6 * n_, rgb.data());
  }
  xyz_.swap(xyz);
  rgb_.swap(rgb);
}

namespace {

// The arrays of a batch's drawing that went (its list compiled again), kept
// for the next batch to fill instead of new memory: a map drawn again
// writes its segments where the last one had them, and no memory comes
// fresh from the system, page by page.  A batch that ends gives them up.
struct Repuesto {
  core::ZeroedArray<float> xyz, rgb;
};
constinit Repuesto repuesto;

// The drawing of a batch's arrays; its arrays go to the spare when it goes.
struct DibujoLote {
  core::ZeroedArray<float> xyz, rgb;
  std::size_t n = 0;
  float width = 0.0f;
  int last = 0;
  DibujoLote(core::ZeroedArray<float>&& x, core::ZeroedArray<float>&& c, std::size_t segments, float w, int l)
      : xyz(std::move(x)), rgb(std::move(c)), n(segments), width(w), last(l) {}
  DibujoLote(const DibujoLote&) = delete;
  DibujoLote& operator=(const DibujoLote&) = delete;
  ~DibujoLote() {
    if (xyz.size() <= repuesto.xyz.size()) return;
    repuesto.xyz = std::move(xyz);
    repuesto.rgb = std::move(rgb);
  }
  void operator()() const {
    glLineWidth(width);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, xyz.data());
    // Three components a colour: the fourth is 1, as VtM_linea's.
    glColorPointer(3, GL_FLOAT, 0, rgb.data());
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(2 * n));
    glPopClientAttrib();
    // The current colour after an array of colours is undefined: the last
    // segment's, as VtM_linea leaves it.
    color_gl(last);
  }
};

}  // namespace

LoteSegmentos::~LoteSegmentos() {
  dibuja();
  suelta_repuesto();
}

void LoteSegmentos::suelta_repuesto() { repuesto = Repuesto{}; }

void LoteSegmentos::reserva(std::size_t segments) {
  const std::size_t n = n_ + segments;
  if (6 * n <= xyz_.size()) return;
  if (n_ == 0 && repuesto.xyz.size() >= 6 * n) {
    xyz_ = std::move(repuesto.xyz);
    rgb_ = std::move(repuesto.rgb);
    repuesto = Repuesto{};
    return;
  }
  amplia(n);
}

void LoteSegmentos::dibuja() {
  if (n_ == 0) return;
  // A list keeps the arrays it draws from: no more room than they use.
  if (xyz_.size() > 12 * n_) amplia(n_);
  auto kept = std::make_shared<DibujoLote>(std::move(xyz_), std::move(rgb_), n_, width_, last_);
  n_ = 0;
  // While a chained list is compiled the segments are drawn from their
  // arrays between its pieces instead of being copied into it.
  if (!CortaCadena([kept] { (*kept)(); })) (*kept)();
}

void VtM_poligono(std::span<const int> colours, std::span<const Vertice> v, bool outline, std::string_view word) {
  const std::size_t n = used_vertices(v);
  const int largest = colours.empty() ? 0 : *std::max_element(colours.begin(), colours.begin() + static_cast<std::ptrdiff_t>(std::min(colours.size(), v.size())));
  if (largest != 0) {
    if (!polygon_mode()) return;
    const float alpha = PROYECCION.Alfa;
    glBegin(GL_POLYGON);
    for (std::size_t i = 0; i < n; ++i) {
      color_gl(colours[std::min(i, colours.size() - 1)], alpha);
      glVertex3fv(v[i].data());
    }
    glEnd();
  }
  if (outline) outline_of(v, n, word);
}

void VtM_poligonoBandas(std::span<const float> values, std::span<const Vertice> v, bool outline,
                        std::string_view word) {
  const std::size_t n = used_vertices(v);
  if (n == 0) return;
  const auto [lo, hi] = std::minmax_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n));
  int c0 = 0, b0 = 0, c1 = 0, b1 = 0;
  ColorValor(*lo, c0, b0);
  ColorValor(*hi, c1, b1);
  const AtribDibujo& a = ATRIB_DIBUJO;
  const int bands = a.NumColores - 3;
  if (b1 - b0 <= static_cast<int>(static_cast<float>(bands) / 3.0f)) {
    std::vector<int> colours(n);
    for (std::size_t i = 0; i < n; ++i) {
      int band = 0;
      ColorValor(values[i], colours[i], band);
    }
    VtM_poligono(colours, v.first(n), outline, word);
    return;
  }
  if (!polygon_mode()) return;
  std::vector<PuntoValor> whole(n);
  for (std::size_t i = 0; i < n; ++i) whole[i] = {v[i], values[i]};
  const int k_levels = a.NumColores - 2;
  auto level = [&](int j) { return static_cast<double>(a.Niveles[static_cast<std::size_t>(std::clamp(j, 1, k_levels) - 1)]); };
  const float alpha = PROYECCION.Alfa;
  for (int k = b0; k <= b1; ++k) {
    // Band k spans L(k) .. L(k+1); below the range and above it the
    // polygon runs to its own extremes.
    std::vector<PuntoValor> piece = whole;
    if (k >= 1) piece = clip(piece, level(k), true);
    if (k < k_levels && !piece.empty()) piece = clip(piece, level(k + 1), false);
    if (piece.size() < 3) continue;
    // The piece's colour is the band of the middle of its values.
    double pmin = piece.front().v, pmax = pmin;
    for (const PuntoValor& q : piece) {
      pmin = std::min(pmin, q.v);
      pmax = std::max(pmax, q.v);
    }
    int colour = 0, band = 0;
    ColorValor((pmin + pmax) / 2, colour, band);
    glBegin(GL_POLYGON);
    for (const PuntoValor& q : piece) {
      int c = colour;
      if (a.ColoresVertice != 0) ColorValor(q.v, c, band);
      color_gl(c, alpha);
      glVertex3fv(q.p.data());
    }
    glEnd();
  }
  if (outline) outline_of(v, n, word);
}

void VtM_isolineas(std::string_view quantity, double level, int colour, float width) {
  color_gl(colour);
  glLineWidth(width);
  std::string_view order;
  if (quantity.substr(0, 8) == "TEVM-VMN")
    order = "TVMN";
  else if (quantity.substr(0, 7) == "EDN-VMN")
    order = "EDN ";
  else {
    core::AVISOS_T("ATENCION", "En Curvas de nivel. Valor de referencia: " + std::string(quantity) + std::string(" no válido"_l1));
    return;
  }
  const int ne = core::TAMMODELO.NumElementos;
  if (ne <= 0) return;
  std::vector<double> corners(static_cast<std::size_t>(ne) * 4);
  int flag = 0;
  if (results::inf_Tens(1, std::max(1, ATRIB_DIBUJO.EstadoCarga), order, flag, corners, "VECT") != 0) return;
  std::string text;
  for (int e = 1; e <= ne; ++e) {
    std::array<double, 4> val{};
    for (int j = 0; j < 4; ++j) val[static_cast<std::size_t>(j)] = corners[static_cast<std::size_t>(e - 1 + j * ne)];
    const auto [mn, mx] = std::minmax_element(val.begin(), val.end());
    if (level < *mn || level > *mx) continue;
    std::array<std::int32_t, 8> nodes{};
    std::array<double, 3> d{};
    if (model::Inf_elems(e, "NUDS", nodes, d, text) != 0) return;
    std::array<std::array<double, 3>, 4> xyz{};
    for (int j = 0; j < 4; ++j) {
      std::array<double, 3> c{};
      std::array<std::int32_t, 1> i{};
      if (model::InfNudos(nodes[static_cast<std::size_t>(j)], "COOR", i, c, text) != 0) return;
      xyz[static_cast<std::size_t>(j)] = c;
    }
    std::array<double, 3> centre{};
    double vc = 0;
    for (int j = 0; j < 4; ++j) {
      for (int k = 0; k < 3; ++k) centre[static_cast<std::size_t>(k)] += xyz[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)] / 4;
      vc += val[static_cast<std::size_t>(j)] / 4;
    }
    for (int j = 0; j < 4; ++j) {
      const std::array<std::array<double, 3>, 3> p{xyz[static_cast<std::size_t>(j)], xyz[static_cast<std::size_t>((j + 1) % 4)], centre};
      const std::array<double, 3> w{val[static_cast<std::size_t>(j)], val[static_cast<std::size_t>((j + 1) % 4)], vc};
      std::vector<std::array<double, 3>> cut;
      for (int s = 0; s < 3; ++s) {
        const double wa = w[static_cast<std::size_t>(s)], wb = w[static_cast<std::size_t>((s + 1) % 3)];
        if ((wa - level) * (wb - level) > 0 || wa == wb) continue;
        const double t = (level - wa) / (wb - wa);
        std::array<double, 3> q{};
        for (int k = 0; k < 3; ++k)
          q[static_cast<std::size_t>(k)] = p[static_cast<std::size_t>(s)][static_cast<std::size_t>(k)] +
                                           t * (p[static_cast<std::size_t>((s + 1) % 3)][static_cast<std::size_t>(k)] -
                                                p[static_cast<std::size_t>(s)][static_cast<std::size_t>(k)]);
        cut.push_back(q);
      }
      if (cut.size() < 2) continue;
      glBegin(GL_LINE_STRIP);
      for (const auto& q : cut) glVertex3dv(q.data());
      glEnd();
    }
  }
}

void VtM_angulosSegmento(const Vertice& p1, const Vertice& p2, const Vertice& k, int member, float& roll,
                         float& elevation, float& azimuth) {
  const float dx = p2[0] - p1[0], dy = p2[1] - p1[1], dz = p2[2] - p1[2];
  const float L = std::sqrt(dx * dx + dy * dy);
  const bool vertical = std::abs(dx) <= kTolerancia && std::abs(dy) <= kTolerancia;
  azimuth = vertical ? 0.0f : static_cast<float>(std::atan2(dy, dx) * kGrados);
  elevation = std::abs(dz) <= kTolerancia && L <= kTolerancia ? 0.0f : static_cast<float>(-std::atan2(dz, L) * kGrados);
  roll = 0.0f;
  if (core::TAMMODELO.HayBNAE == 0 && core::TAMMODELO.HayBNRE == 0) return;
  if (vertical) {
    elevation = dz >= 0 ? -90.0f : 90.0f;
    // The elevation of -90 (member up) turns the roll about x against the
    // sense the member frame measures it in, the elevation of 90 (member
    // down) with it: a member pointing up takes the opposite of the
    // frame's roll, one pointing down the roll itself.
    const float g = AnguloGiro(p1, p2, k, {0.0f, 1.0f, 0.0f}, member);
    roll = dz >= 0 ? -g : g;
  } else {
    const double a = std::atan2(dy, dx);
    roll = AnguloGiro(p1, p2, k, {static_cast<float>(std::cos(std::numbers::pi / 2 + a)),
                                  static_cast<float>(std::cos(a)), 0.0f},
                      member);
  }
  if (!std::isfinite(roll)) roll = 0.0f;
}

}  // namespace view3d
