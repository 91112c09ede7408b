/*
 * Tracks which model window is current, turns the view held in VISTA into an OpenGL transform and
 * repaints that window. The key and mouse-move handlers alter VISTA and go through redraw_window
 * to VtM_pintar, which selects the window, loads its area into AREA_MODELO, applies the transform
 * and calls the display lists. AREA_MODELO holds one window's area at a time, so a window has to
 * be selected before its area is read, and later changes survive a switch when guarda_area_ventana
 * stores them. Dragging depends on an earlier button press, which records the reference point.
 */
#include "view3d/frame.hpp"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "core/colors.hpp"
#include "core/state.hpp"
#include "platform/gl_context.hpp"
#include "platform/toolkit.hpp"
#include "view3d/drawing_model.hpp"
#include "view3d/list_chain.hpp"
#include "view3d/model_view.hpp"
#include "view3d/view_state.hpp"
#include "view3d/views.hpp"

namespace view3d {

namespace {

constexpr double kRadianGrados = 57.29577951308232;
constexpr double kPi = 3.14159265358979323846;
constexpr int kCursorZoom = 2008;
constexpr int kEscape = 27, kArriba = 258, kAbajo = 259, kDerecha = 260, kIzquierda = 261;

// The model area of each model window, kept from its last measure.
std::map<int, AreaModelo>& areas() {
  static std::map<int, AreaModelo> a;
  return a;
}
// Handles listed by VentanasModelo are above 0, so -1 matches none and VentanaModeloActual falls
// back to the first open window.
int current_model_window = -1;

// The zoom step of the keys, in single precision: 1.02 and 1/1.02.
constexpr float kPasoZoom = 1.02f;
// The exact reciprocal makes one key up and one key down cancel out, apart from rounding.
const float kPasoZoomInverso = 1.0f / kPasoZoom;

bool dynamic_interaction() {
  const Interaccion& in = INTERACCION;
  return in.RotacionDinamica != 0 || in.TraslacionDinamica != 0 || in.ZoomDinamico != 0 || in.ZoomVentana != 0;
}

bool is_model_window(int win) {
  const std::vector<int> w = VentanasModelo();
  return std::find(w.begin(), w.end(), win) != w.end();
}

// The pointer of a message in integer pixels of its window.
std::pair<int, int> pixels(const platform::REGMENSAJE& msg) {
  const platform::PixelPoint p = platform::pointer_pixels(msg.win, msg.x, msg.y);
  return {p.x, p.y};
}

// Redraws the window of a message when it is a model window.
void redraw_window(int win) {
  // For a window outside the model list the current one stays as it was, and VtM_pintar still
  // repaints that current window.
  if (is_model_window(win)) current_model_window = win;
  VtM_pintar(1, -1, 1);
}

}  // namespace

std::vector<int> VentanasModelo() {
  // Without the hook the list is empty, VentanaModeloActual gives -1 and VtM_pintar returns before
  // touching OpenGL.
  if (!HOOKS.VentanasModelo) return {};
  std::vector<int> out;
  for (int h : HOOKS.VentanasModelo())
    if (h > 0 && platform::window_exists(h)) out.push_back(h);
  return out;
}

int VentanaModeloActual() {
  const std::vector<int> w = VentanasModelo();
  if (w.empty()) return -1;
  // The remembered handle is checked against the open windows each time, because its window may
  // have closed since it was last drawn.
  if (std::find(w.begin(), w.end(), current_model_window) != w.end()) return current_model_window;
  return w.front();
}

int SeleccionaVentanaModelo(int handle) {
  if (platform::gl_select_window(handle) != 0) return 1;
  current_model_window = handle;
  auto& a = areas();
  if (const auto it = a.find(handle); it != a.end()) {
    // A size that changed since the last measure measures again.
    const platform::PixelRect r = platform::client_rect(handle);
    // Dropping the entry also drops the margins stored with it; the block below then measures
    // afresh.
    if (it->second.W != static_cast<float>(r.width) || it->second.H != static_cast<float>(r.height))
      a.erase(it);
  }
  if (a.find(handle) == a.end()) {
    const std::vector<int> w = VentanasModelo();
    const auto at = std::find(w.begin(), w.end(), handle);
    // DimVentanaModelo takes the position in the list counted from 1, not the handle: the third
    // window gives 3. A handle missing from the list is measured as 1. The result is picked up
    // from AREA_MODELO.
    DimVentanaModelo(at == w.end() ? 1 : static_cast<int>(at - w.begin()) + 1);
    a[handle] = AREA_MODELO;
  }
  // The margins of the window's last frame stay with the window.
  AREA_MODELO = a[handle];
  return 0;
}

void guarda_area_ventana(int handle) { areas()[handle] = AREA_MODELO; }

void VtM_transformacion() {
  const VistaInteractiva& v = VISTA;
  glMatrixMode(GL_MODELVIEW);
  // The pop discards the transform of the previous paint and uncovers the base matrix; the push
  // keeps a copy of that base for the next paint. Without the pair each repaint would multiply
  // onto the last. It relies on a matrix having been pushed beforehand.
  glPopMatrix();
  glPushMatrix();
  glTranslated(v.tx, v.ty, v.tz);
  glScaled(v.sx, v.sy, v.sz);
  glRotated(v.Azimut, 0.0, 0.0, 1.0);
  const double a = v.Azimut / kRadianGrados;
  // The azimuth turn carries this axis onto the horizontal x axis, so the tilt stays about the
  // horizontal whatever the azimuth. With Azimut 90 the axis is (0, -1, 0), which a 90 degree turn
  // about z takes to (1, 0, 0).
  glRotated(v.Inclinacion, std::cos(a), -std::sin(a), 0.0);
  const auto& m = CAMARA.Motivo;
  glTranslated(-m[0], -m[1], -m[2]);
}

void VtM_pintar(int clear_mode, int list, int finish) {
  const int win = VentanaModeloActual();
  if (win < 0 || SeleccionaVentanaModelo(win) != 0) return;
  VtM_transformacion();
  const AreaModelo& m = AREA_MODELO;
  const GLint sx = static_cast<GLint>(m.x0);
  const GLint sy = static_cast<GLint>(m.y0 + m.MargenInferior);
  const GLsizei sw = static_cast<GLsizei>(m.x1 - ATRIB_DIBUJO.AnchoLeyenda);
  const GLsizei sh = static_cast<GLsizei>(m.y1 - std::max(m.AltoRotulo, m.AltoTextos));
  // glScissor rejects negative sizes, so a window smaller than its legend or title margins gets an
  // empty box instead.
  glScissor(sx, sy, std::max(0, sw), std::max(0, sh));
  const core::Colores& c = core::COLORES;
  glClearColor(c.rojo[core::kFondoM], c.verde[core::kFondoM], c.azul[core::kFondoM], 1.0f);
  if (clear_mode == 2) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (clear_mode == 1) {
    // Mode 1 draws straight to the front buffer and clears just the scissor box, which leaves the
    // legend and title margins on screen. Mode 2 clears without enabling the scissor test.
    glDrawBuffer(GL_FRONT);
    glEnable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  }
  // Shared by all windows: list 0 repeats the last positive list drawn, and draws nothing until
  // there has been one. Negative values leave it unchanged.
  static int remembered = 0;
  if (list > 0) {
    glCallList(static_cast<GLuint>(list));
    remembered = list;
  } else if (list < 0) {
    const AtribDibujo& a = ATRIB_DIBUJO;
    const Interaccion& in = INTERACCION;
    glEnable(GL_SCISSOR_TEST);
    LlamaCadena(kListaModelo);
    // The layers are called in table order after the model. Name flags in INTERACCION can switch
    // number layers on even when the drawing attributes have them off.
    const std::pair<unsigned, bool> layers[] = {
        {kListaEjes, a.EjesModelo != 0},
        {kListaNumerosNudos, a.NumerarNudos != 0 || in.NombresNudos != 0},
        {kListaNumerosLineas, a.NumerarBarras != 0 || in.NombresElementos != 0},
        {kListaNumerosPoligonos, a.NumerarElementosFinitos != 0 || in.NombresElementos != 0},
        {kListaEtiquetasNudos, a.EtiquetarNudos != 0},
        {kListaEtiquetasLineas, a.EtiquetarElementos != 0},
        {kListaEtiquetasPoligonos, a.EtiquetarElementosFinitos != 0},
        {kListaMalla, a.MallaPuntos != 0},
        {kListaCargas, a.Cargas != 0},
        {kListaDiagramas, a.DiagColores != 0 || a.DiagSolido != 0 || a.DiagLineal != 0},
    };
    for (const auto& [l, on] : layers)
      if (on) LlamaCadena(l);
    glDisable(GL_SCISSOR_TEST);
  } else if (remembered > 0) {
    glCallList(static_cast<GLuint>(remembered));
  }
  if (finish == 1) {
    if (ATRIB_DIBUJO.DobleBuffer == 0) {
      platform::gl_flush(win);
    } else if (clear_mode == 1) {
      platform::gl_flush(win);
      glDrawBuffer(GL_BACK);
    } else {
      platform::gl_swap_buffers(win);
    }
  }
}

std::array<double, 3> VtM_cartesianasEsfericas(const std::array<double, 3>& v) {
  const double r = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  // A vector along z has no azimuth of its own; -pi/2 is chosen so that VtM_vistaCoger turns it
  // into Azimut 0, where atan2(0, 0) would lead to -90.
  const double azimuth = v[0] == 0.0 && v[1] == 0.0 ? -kPi / 2 : std::atan2(v[1], v[0]);
  // A null vector gets polar angle 0, which avoids dividing by zero.
  const double polar = r == 0.0 ? 0.0 : std::acos(v[2] / r);
  return {r, azimuth, polar};
}

void VtM_vistaCoger() {
  const Camara& c = CAMARA;
  const auto s = VtM_cartesianasEsfericas({c.Ojo[0] - c.Motivo[0], c.Ojo[1] - c.Motivo[1], c.Ojo[2] - c.Motivo[2]});
  VistaInteractiva& v = VISTA;
  // An eye 10 units above the viewed point gives azimuth -pi/2 and polar 0, hence Azimut 90 - 90 =
  // 0, Inclinacion 0 and tz -10. An eye 10 units towards -y gives Azimut 0 and Inclinacion -90.
  v.Azimut = -s[1] * kRadianGrados - 90.0;
  v.Inclinacion = -s[2] * kRadianGrados;
  v.tx = v.ty = 0.0;
  v.tz = -s[0];
  v.sx = v.sy = v.sz = 1.0;
}

void VtM_vistas(std::string_view word) {
  VistaInteractiva& v = VISTA;
  // The order of these eight values must match the indices in put, or a recovered view would mix
  // angles, shifts and scales. Recovering does not repaint, and an unknown word changes nothing.
  const VistaInteractiva::Copia now{v.Azimut, v.Inclinacion, v.tx, v.ty, v.tz, v.sx, v.sy, v.sz};
  auto put = [&v](const VistaInteractiva::Copia& c) {
    v.Azimut = c[0];
    v.Inclinacion = c[1];
    v.tx = c[2];
    v.ty = c[3];
    v.tz = c[4];
    v.sx = c[5];
    v.sy = c[6];
    v.sz = c[7];
  };
  if (word == "GuardarVista") v.Guardada = now;
  else if (word == "RecuperarVista") put(v.Guardada);
  else if (word == "GuardarVistaInicial") v.Inicial = now;
  else if (word == "RecuperarVistaInicial") put(v.Inicial);
}

void VtM_teclado(const platform::REGMENSAJE& msg) {
  const int key = msg.value1;
  // Tested before the mode, so Escape cancels a selection even when the keyboard mode is 0.
  if (key == kEscape) {
    if (HOOKS.CancelaSeleccion) HOOKS.CancelaSeleccion();
    return;
  }
  VistaInteractiva& v = VISTA;
  const int mode = v.ModoTeclado;
  if (mode == 0) return;
  const bool updown = key == kArriba || key == kAbajo;
  const bool cursor = updown || key == kDerecha || key == kIzquierda;
  if (mode == 1) {
    if (key == kArriba) v.Inclinacion -= 1;
    if (key == kAbajo) v.Inclinacion += 1;
    if (key == kDerecha) v.Azimut += 1;
    if (key == kIzquierda) v.Azimut -= 1;
  } else if (mode == 2) {
    // One key press shifts the view by a hundredth of Mayor, so the step follows the model's size:
    // 0.5 when Mayor is 50.
    const double step = 0.01 * MODELO_GRAFICO.Mayor;
    if (key == kArriba) v.ty += step;
    if (key == kAbajo) v.ty -= step;
    if (key == kDerecha) v.tx += step;
    if (key == kIzquierda) v.tx -= step;
  } else if (mode >= 3 && mode <= 6) {
    const float f = key == kArriba ? kPasoZoom : key == kAbajo ? kPasoZoomInverso : 1.0f;
    if (mode == 3) {
      const int saved = platform::cursor();
      platform::set_cursor(kCursorZoom);
      v.sx *= f;
      v.sy *= f;
      v.sz *= f;
      platform::set_cursor(saved);
    } else {
      (mode == 4 ? v.sx : mode == 5 ? v.sy : v.sz) *= f;
    }
  } else {
    return;
  }
  // In the zoom modes the left and right keys give a factor of 1, so they cause no repaint.
  if ((mode <= 2 && cursor) || (mode >= 3 && updown)) redraw_window(msg.win);
}

void VtM_botonRaton(int kind, const platform::REGMENSAJE& msg) {
  const int previous = platform::current_window();
  platform::select_window(msg.win);
  const auto [x, y] = pixels(msg);
  VistaInteractiva& v = VISTA;
  const int b = msg.value1;
  if (b >= 1 && b <= 3) {
    const auto i = static_cast<std::size_t>(b - 1);
    if (kind == platform::kMouseDown) {
      v.Pulsado[i] = 1;
      v.RefX[i] = x;
      v.RefY[i] = y;
      // Must be read before the next line enables move messages, or it would always record 1.
      v.MovimientoHabilitado = platform::message_kind_enabled(platform::kMouseMove) ? 1 : 0;
      platform::enable_message_kind(platform::kMouseMove);
    } else if (kind == platform::kMouseUp) {
      v.Pulsado[i] = 0;
    }
  }
  if (dynamic_interaction()) v.Arrastrando = kind == platform::kMouseDown ? 1 : 0;
  platform::select_window(previous);
}

void VtM_movRaton(const platform::REGMENSAJE& msg) {
  const int previous = platform::current_window();
  platform::select_window(msg.win);
  VtM_estadoTeclas(msg);
  const auto [x, y] = pixels(msg);
  VistaInteractiva& v = VISTA;
  int button = -1;
  // With several buttons held, the lowest numbered one decides the mode and supplies the reference
  // point.
  for (int i = 0; i < 3; ++i)
    if (v.Pulsado[static_cast<std::size_t>(i)] != 0) {
      button = i;
      break;
    }
  if (button < 0) {
    platform::select_window(previous);
    return;
  }
  const auto i = static_cast<std::size_t>(button);
  const int m = v.ModoBoton[i];
  const double x0 = v.RefX[i], y0 = v.RefY[i];
  const double P = PROYECCION.TamPixel;
  switch (m) {
    case 1:
      v.Azimut += x - x0;
      v.Inclinacion += y - y0;
      break;
    case 2:
      v.tx += (x - x0) * P;
      v.ty -= (y - y0) * P;
      break;
    case 3: {
      const int saved = platform::cursor();
      platform::set_cursor(kCursorZoom);
      // Moving 200 pixels towards smaller y gives f = 1 / (200 * 0.005 + 1) = 0.5, which doubles
      // the scales or halves the distance tz. The same move the other way gives 2. Both branches
      // stay above zero, so the division below cannot fail.
      const double f = y < y0 ? 1.0 / ((y0 - y) * 0.005 + 1) : y > y0 ? (y - y0) * 0.005 + 1 : 1.0;
      if (v.ZoomPorEscala != 0) {
        v.sx /= f;
        v.sy /= f;
        v.sz /= f;
      } else {
        v.tz *= f;
      }
      platform::set_cursor(saved);
      break;
    }
    case 4:
    case 5:
    case 6: {
      // Here the factor multiplies one scale directly: 500 pixels towards smaller y give 2, and
      // 500 back give 0.5.
      const double g = y < y0 ? (y0 - y) * 0.002 + 1 : y > y0 ? 1.0 / ((y - y0) * 0.002 + 1) : 1.0;
      (m == 4 ? v.sx : m == 5 ? v.sy : v.sz) *= g;
      break;
    }
    case 11:
      v.Inclinacion += y - y0;
      break;
    case 12:
      v.Azimut += x - x0;
      break;
    case 21:
      v.tx += (x - x0) * P;
      break;
    case 22:
      v.ty += (y - y0) * P;
      break;
    default:
      break;
  }
  // The reference follows the pointer, so each message applies just the movement since the
  // previous one; keeping the press point would add the whole drag again every time.
  v.RefX[i] = x;
  v.RefY[i] = y;
  if (m == 1 || m == 2 || m == 3 || m == 11 || m == 12 || m == 21 || m == 22) redraw_window(msg.win);
  platform::select_window(previous);
}

}  // namespace view3d
