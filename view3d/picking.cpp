// Picking in the model windows: OpenGL selection-mode rendering of the
// drawing model under the pointer, the hover pick and its description in
// the status bar, the click that selects what is shown, the area dragged
// with a rubber band, and the zoom onto a dragged window.
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <array>
#include <string>
#include <vector>

#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "model/element_info.hpp"
#include "model/node_info.hpp"
#include "model_input/line_grammar.hpp"
#include "platform/toolkit.hpp"
#include "view3d/frame.hpp"
#include "view3d/model_view.hpp"
#include "view3d/selection.hpp"
#include "view3d/view_state.hpp"
#include "view3d/views.hpp"

namespace view3d {

namespace {

constexpr int kRegionRaton = 16;     // pixels of the hover pick's region
constexpr int kRegionDefecto = 4;    // pixels of a region without width or height
constexpr int kMinRegistros = 4096;  // hit records the selection buffer holds at least

// The names of nodes start above the element capacity.
int base_nombres() { return model_input::CAPMODELO.MaxBarras; }

// The naming flags, put back when the object goes.
class Nombrado {
 public:
  Nombrado() : nodes_(INTERACCION.NombresNudos), elements_(INTERACCION.NombresElementos) {}
  ~Nombrado() {
    INTERACCION.NombresNudos = nodes_;
    INTERACCION.NombresElementos = elements_;
  }
  Nombrado(const Nombrado&) = delete;
  Nombrado& operator=(const Nombrado&) = delete;

 private:
  int nodes_, elements_;
};

bool is_model_window(int win) {
  const std::vector<int> w = VentanasModelo();
  return std::find(w.begin(), w.end(), win) != w.end();
}

// The list operation of a selection from the modifier keys of the last
// mouse message: Control adds, Shift toggles, neither replaces.
std::string palabra_lista() {
  const VistaInteractiva& v = VISTA;
  return core::padded(v.Tecla2 != 0 ? "ListaMas" : v.Tecla1 != 0 ? "ListaInvMas" : "ListaT", 12);
}

// The pointer of a message in OpenGL pixels of its window (y up).
platform::PixelPoint gl_pixel(int win, int x, int y) {
  const platform::PixelPoint p = platform::pointer_pixels(win, x, y);
  return {p.x, platform::client_rect(win).height - 1 - p.y};
}

// Splits picked names into elements and nodes, up to the first name below 1.
void separa(std::span<const int> names, std::vector<int>& nodes, std::vector<int>& elements) {
  const int B = base_nombres();
  for (const int name : names) {
    if (name < 1) break;
    if (name <= B) elements.push_back(name);
    else nodes.push_back(name - B);
  }
}

// The rubber band from the pointer of a press, with the timer's messages
// held meanwhile; false when it was cancelled or did not move.
bool banda(const platform::REGMENSAJE& msg, platform::BandShape shape, int& ex, int& ey) {
  const bool timer = platform::message_kind_enabled(platform::kTimer);
  platform::disable_message_kind(platform::kTimer);
  const int status = platform::rubber_band(msg.win, shape, msg.x, msg.y, ex, ey);
  if (timer) platform::enable_message_kind(platform::kTimer);
  return status == platform::kBandCompleted && (ex != msg.x || ey != msg.y);
}

// A request of an information service that must not end the command in
// progress when it fails: the status word is put back.
class Consulta {
 public:
  Consulta() : status_(core::STATUS) {}
  ~Consulta() { core::STATUS = status_; }
  Consulta(const Consulta&) = delete;
  Consulta& operator=(const Consulta&) = delete;

 private:
  int status_;
};

void status(int part, std::string_view text) { core::call_hook(core::HOOKS.EscBarraEstado, part, "TEXTO", text, 0); }

std::string sin_blancos(std::string_view t) {
  t = core::trimmed(t);
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  return std::string(t);
}

// The world length of one pixel at the viewed point before the view's
// scales, from the projection and the viewport of the current window, and
// the viewport's centre (pixels), about which the scales act.
struct Escala {
  double pixel = 0, cx = 0, cy = 0;
};
Escala escala_vista() {
  GLfloat P[16];
  GLint viewport[4];
  glGetFloatv(GL_PROJECTION_MATRIX, P);
  glGetIntegerv(GL_VIEWPORT, viewport);
  Escala e;
  e.cx = viewport[0] + viewport[2] / 2.0;
  e.cy = viewport[1] + viewport[3] / 2.0;
  if (P[0] == 0.0f || viewport[2] <= 0) return e;
  const bool orthographic = P[11] == 0.0f;
  const double distance = orthographic ? 1.0 : std::max(-VISTA.tz, 0.0);
  e.pixel = 2.0 * distance / P[0] / viewport[2];
  return e;
}

}  // namespace

void SeleccionGL(int w, int h, int x, int y, std::string_view kind, std::span<int> result, int& hits) {
  hits = 0;
  std::fill(result.begin(), result.end(), 0);
  if (result.empty() || DibujoEnCurso()) return;
  if (w == 0 || h == 0) w = h = kRegionDefecto;
  const Nombrado keep;
  Interaccion& in = INTERACCION;
  const std::string_view k = core::trimmed(kind);
  if (k == "NUDO") in.NombresNudos = 1;
  else if (k == "ELEM") in.NombresElementos = 1;
  else if (k == "NUEL" || k == "TODO") in.NombresNudos = in.NombresElementos = 1;

  // A dense model under a small region still fits: the walk below keeps
  // only what the result holds.
  const std::size_t words = 4 * std::max<std::size_t>(result.size(), kMinRegistros);
  std::vector<GLuint> buffer(words, 0);
  {
    const PasadaDibujo drawing;
    glSelectBuffer(static_cast<GLsizei>(words), buffer.data());
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glRenderMode(GL_SELECT);
    in.RenderSeleccion = 1;
    glMatrixMode(GL_PROJECTION);
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glPushMatrix();
    glLoadIdentity();
    gluPickMatrix(x, y, w, h, viewport);
    glMultMatrixf(projection);
    glMatrixMode(GL_MODELVIEW);
    // Nothing is drawn in selection mode; the window's picture stays.  The
    // pick pass is drawn as it goes, into no display list: list 2302 keeps
    // the whole model of the last frame, and no list is played back in
    // selection mode, where Mesa's software renderer fails on the fans and
    // quad strips of the spheres and glyphs that a list holds.
    VtM_transformacion();
    EstadoGL("Activar");
    mDiModel();
    EstadoGL("Desactivar");
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glFlush();
    hits = glRenderMode(GL_RENDER);
    glMatrixMode(GL_MODELVIEW);
    in.RenderSeleccion = 0;
  }

  // The hit records: count of names, depths, names; the name is the top
  // of the stack.  Names of 0 or less (nothing named) are passed over.
  const int B = base_nombres();
  std::size_t at = 0, stored = 0;
  for (int i = 0; i < hits && at + 3 <= words; ++i) {
    const GLuint count = buffer[at];
    if (count == 0 || at + 3 + count > words) {
      at += 3 + count;
      continue;
    }
    const int name = static_cast<std::int32_t>(buffer[at + 2 + count]);
    at += 3 + count;
    if (name <= 0) continue;
    if (k == "NUEL") {
      result[0] = name;
      if (name > B) break;
    } else if (k == "ELEM" && name <= B) {
      result[0] = name;
      break;
    } else if (k == "NUDO" && name > B) {
      result[0] = name;
      break;
    } else if (k == "TODO") {
      result[stored++] = name;
      if (stored == result.size()) break;
    } else {
      core::AVISOS_T("ATENCION_NoA", "Modo de selección no válido");
    }
  }
}

void SeleccionarRaton(std::string_view mode, const platform::REGMENSAJE& msg, int& kind, int& number) {
  kind = number = 0;
  Seleccion& s = SELECCION;
  if (core::trimmed(mode) == "Seleccionar") {
    if (s.NudoMostrado != 0) {
      kind = 1;
      number = s.NudoMostrado;
    } else if (s.ElemMostrado != 0) {
      kind = 2;
      number = s.ElemMostrado;
    }
    const std::string word = palabra_lista();
    if (!s.NudosPicados.empty() && s.NudoMostrado != 0) actSelecNudos(word, std::array<int, 1>{s.NudoMostrado});
    if (!s.ElemsPicados.empty() && s.ElemMostrado != 0) actSelecElems(word, std::array<int, 1>{s.ElemMostrado});
    DibujoModelo();
    s.NudoMostrado = s.ElemMostrado = s.NudoPrevio = s.ElemPrevio = 0;
    // The next move shows again what is under the pointer, also the item
    // just selected.
    s.NombresPrevios.fill(0);
    return;
  }

  if (!is_model_window(msg.win) || core::ESTADO.ModeloDibujado == 0 || DibujoEnCurso()) return;
  if (SeleccionaVentanaModelo(msg.win) != 0) return;
  const platform::PixelPoint p = gl_pixel(msg.win, msg.x, msg.y);
  const Interaccion& in = INTERACCION;
  const std::string_view what =
      in.NombresNudos != 0 && in.NombresElementos == 0   ? "NUDO"
      : in.NombresElementos != 0 && in.NombresNudos == 0 ? "ELEM"
                                                         : "NUEL";
  std::array<int, 10> names{};
  int hits = 0;
  SeleccionGL(kRegionRaton, kRegionRaton, p.x, p.y, what, names, hits);
  s.Nombres = names;
  // The picked nodes and elements stay those of the last pick that found
  // something new, so that a click after the pointer moved over the same
  // item selects it.
  if (hits <= 0 || names[0] < 1) {
    s.NudosPicados.clear();
    s.ElemsPicados.clear();
    bool cleared = false;
    if (s.ElemPrevio != 0 && !ElemSeleccionado(s.ElemPrevio, "Seleccion")) {
      s.ElemMostrado = s.ElemPrevio = 0;
      cleared = true;
    }
    if (s.NudoPrevio != 0 && !NudoSeleccionado(s.NudoPrevio, "Seleccion")) {
      s.NudoMostrado = s.NudoPrevio = 0;
      cleared = true;
    }
    if (cleared) {
      DibujoModelo();
      s.NombresPrevios.fill(0);
    }
    return;
  }
  const auto n = static_cast<std::size_t>(std::min<int>(hits, static_cast<int>(names.size())));
  if (std::equal(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(n), s.NombresPrevios.begin())) return;
  s.NombresPrevios = names;

  s.NudosPicados.clear();
  s.ElemsPicados.clear();
  s.NudoMostrado = s.ElemMostrado = 0;
  separa(std::span<const int>(names).first(n), s.NudosPicados, s.ElemsPicados);
  if (!s.ElemsPicados.empty()) {
    s.ElemMostrado = s.ElemsPicados.front();
    TextoInfoElem(s.ElemMostrado, 5);
  }
  if (!s.NudosPicados.empty()) {
    s.NudoMostrado = s.NudosPicados.front();
    TextoInfoNudo(s.NudoMostrado, 4);
  }
  number = names[0] > base_nombres() ? names[0] - base_nombres() : names[0];
  bool changed = false;
  if (s.ElemMostrado != s.ElemPrevio && !ElemSeleccionado(s.ElemMostrado, "Seleccion")) {
    s.ElemPrevio = s.ElemMostrado;
    changed = true;
  }
  if (s.NudoMostrado != s.NudoPrevio && !NudoSeleccionado(s.NudoMostrado, "Seleccion")) {
    s.NudoPrevio = s.NudoMostrado;
    changed = true;
  }
  if (changed) DibujoModelo();
}

void SeleccionArea(int type, const platform::REGMENSAJE& msg) {
  if (type != platform::kMouseDown || !is_model_window(msg.win)) return;
  const platform::BandShape shape = core::same_text(INTERACCION.FormaSeleccion, "Eliptica")
                                        ? platform::BandShape::Ellipse
                                        : platform::BandShape::Rectangle;
  const std::string word = palabra_lista();
  if (SeleccionaVentanaModelo(msg.win) != 0) return;
  int ex = 0, ey = 0;
  if (!banda(msg, shape, ex, ey)) return;
  // The corners in OpenGL pixels; an elliptical band selects what its
  // bounding rectangle holds.
  const platform::PixelPoint a = gl_pixel(msg.win, msg.x, msg.y), b = gl_pixel(msg.win, ex, ey);
  const int x1 = std::min(a.x, b.x), x2 = std::max(a.x, b.x), y1 = std::min(a.y, b.y), y2 = std::max(a.y, b.y);
  const int cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
  if (SeleccionaVentanaModelo(msg.win) != 0) return;

  const Nombrado keep;
  INTERACCION.NombresNudos = INTERACCION.NombresElementos = 1;
  const core::TamModelo& t = core::TAMMODELO;
  std::vector<int> names(static_cast<std::size_t>(std::max(1, t.NumNudos + t.NumElementos)), 0);
  int hits = 0;
  SeleccionGL(x2 - x1, y2 - y1, cx, cy, "TODO", names, hits);
  if (hits <= 0) return;
  std::vector<int> nodes, elements;
  separa(names, nodes, elements);
  SELECCION.LlenadoInicialDialogo = 0;
  actSelecNudos(word, nodes);
  actSelecElems(word, elements);
  if (ex > msg.x) EliminaElemsParciales();
  Interaccion& in = INTERACCION;
  const int box = in.RecalcularCaja;
  in.RecalcularCaja = 0;
  DibujoModelo();
  in.RecalcularCaja = box;
}

void ZoomVentana(int type, const platform::REGMENSAJE& msg) {
  if (type != platform::kMouseDown || !is_model_window(msg.win)) return;
  if (SeleccionaVentanaModelo(msg.win) != 0) return;
  int ex = 0, ey = 0;
  if (!banda(msg, platform::BandShape::Rectangle, ex, ey)) return;
  const platform::PixelRect r = platform::client_rect(msg.win);
  const platform::PixelPoint a = gl_pixel(msg.win, msg.x, msg.y), b = gl_pixel(msg.win, ex, ey);
  const int dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
  if (dx <= 0 || dy <= 0) return;
  const double W = r.width, H = r.height;
  const double s = std::min(W / dx, H / dy);
  VistaInteractiva& v = VISTA;
  // The translation comes before the scales in the view transform: it is
  // scaled with them, so that the centre of the window dragged comes to
  // the centre of the picture also after a pan.
  const Escala e = escala_vista();
  const double cx = (a.x + b.x) / 2, cy = (a.y + b.y) / 2;
  v.tx = s * (v.tx + (e.cx - cx) * e.pixel);
  v.ty = s * (v.ty + (e.cy - cy) * e.pixel);
  v.sx *= s;
  v.sy *= s;
  v.sz *= s;
  VtM_pintar(1, -1, 1);
}

void TextoInfoNudo(int node, int part) {
  const Consulta keep;
  std::string rests;
  std::array<std::int32_t, 6> ires{};
  std::array<double, 6> dres{};
  if (model::InfNudos(node, "RESC", ires, dres, rests) == 0 && !core::trimmed(rests).empty())
    rests = "rests.: " + sin_blancos(rests);
  else
    rests.clear();
  status(part, "N: " + sin_blancos(core::fmt("(I8)", {node})) + ", " + rests);
}

void TextoInfoElem(int element, int part) {
  const Consulta keep;
  std::array<std::int32_t, 8> ires{};
  std::array<double, 4> dres{};
  std::string type, series, profile, text;
  if (model::Inf_elems(element, "TIPA", ires, dres, text) == 0) {
    type = sin_blancos(text.substr(0, std::min<std::size_t>(4, text.size())));
    if (model::Inf_elems(element, "GAMA", ires, dres, text) == 0 && sin_blancos(text) != "-") {
      series = sin_blancos(text);
      if (model::Inf_elems(element, "PERF", ires, dres, text) == 0) profile = sin_blancos(text);
    }
  }
  std::string release_i, release_j;
  if (type == "BNRE") {
    if (model::Inf_elems(element, "LIBI", ires, dres, text) == 0)
      release_i = "LibsI.: " + std::string(text.substr(0, std::min<std::size_t>(6, text.size())));
    if (model::Inf_elems(element, "LIBJ", ires, dres, text) == 0)
      release_j = "LibsJ.: " + std::string(text.substr(0, std::min<std::size_t>(6, text.size())));
  }
  std::string length;
  if (model::Inf_elems(element, "LONG", ires, dres, text) == 0) length = sin_blancos(core::fmt("(F12.3)", {dres[0]}));
  status(part, "E: " + sin_blancos(core::fmt("(I8)", {element})) + ", " + type + ", " + series + " " + profile + ", " +
                   sin_blancos(release_i) + ", " + sin_blancos(release_j) + ", " + "L = " + length);
}

}  // namespace view3d
