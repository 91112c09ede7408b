/*
 * Frames the model and records the display list that draws it. When a re-frame is requested,
 * VISTASMODEL has VistaAutomatica choose the view from the bounding box in MODELO_GRAFICO and
 * leave the extents E1, E2 and D in PROYECCION. ProyeccionModelo turns these into an OpenGL
 * projection, so it must run after them. EstadoGL and IluminacionGL put the render state into the
 * list ahead of the geometry. The steps pass results through the global view state, and
 * core::STATUS decides whether the remaining rebuilds and draws happen.
 */
#include "view3d/views.hpp"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "core/fatal.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/problem_control.hpp"
#include "view3d/camera.hpp"
#include "view3d/drawing_model.hpp"
#include "view3d/frame.hpp"
#include "view3d/layers.hpp"
#include "view3d/list_chain.hpp"
#include "view3d/primitives.hpp"
#include "view3d/view_state.hpp"

namespace view3d {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kUnGrado = 0.017453292519944444;
// Fraction of the largest extent that an axis must exceed to count as spanned: 0.2 against 10 is
// 0.02, so that axis is flat.
constexpr double kSpan = 0.025;
constexpr double kCos30 = 0.8660247921943665;

constexpr std::string_view kVistasPlanas[] = {"VistaXY", "VistaXYN", "VistaXZ", "VistaXZN", "VistaYZ", "VistaYZN"};

bool named_view_set(std::string_view name) {
  const std::string_view n = core::trimmed(name);
  for (std::string_view v : kVistasPlanas)
    if (n == v) return true;
  return n.substr(0, std::min<std::size_t>(8, n.size())) == "VistaXYZ" && n.size() >= 8 && n != "VistaXYZ";
}

}  // namespace

// Derives the view, the up axis and the width E1 and height E2 to fit from the spanned axes.
// Extents 10, 4 and 0.2 leave X and Y, giving VistaXY with E1 = 10 and E2 = 4. With no spanned
// axis the names are empty, which VistaAutomatica tests for.
EleccionVista eleccion_vista(double dx, double dy, double dz, const double mins[3], const double maxs[3]) {
  const double L = std::max({dx, dy, dz});
  const double d[3] = {dx, dy, dz};
  bool span[3];
  for (int i = 0; i < 3; ++i)
    span[i] = L > 0 && d[i] / L > kSpan && !(mins[i] == 0 && maxs[i] == 0) && mins[i] != maxs[i];
  const bool X = span[0], Y = span[1], Z = span[2];
  // From a corner both horizontal extents share the picture's width: dx = dy = 10 gives E1 of
  // about 12.99.
  if (X && Y && Z) return {"VistaXYZ4", "EjeZ", (dx + dy) * 0.75 * kCos30, dz};
  if (X && Y) return {"VistaXY", "EjeY", dx, dy};
  if (X && Z) return {"VistaXZN", "EjeZ", dx, dz};
  if (Y && Z) return {"VistaYZ", "EjeZ", dy, dz};
  // A model along one line gets a tenth of its length as the other extent, so neither side is
  // zero.
  if (X) return {"VistaXY", "EjeY", dx, dx / 10};
  if (Y) return {"VistaXY", "EjeY", dy / 10, dy};
  if (Z) return {"VistaYZ", "EjeZ", dz / 10, dz};
  return {"", "", 0.0, 0.0};
}

// A view name or up axis already chosen is kept, but E1 and E2 still follow the model's box.
void VistaAutomatica() {
  AtribDibujo& a = ATRIB_DIBUJO;
  Camara& c = CAMARA;
  ModeloGrafico& m = MODELO_GRAFICO;
  Proyeccion& p = PROYECCION;
  const bool named = named_view_set(a.NombreVista);
  const bool axis = core::trimmed(c.EjeArriba) != "????";

  double zoom = 1.0, fx = 0.0, fy = 0.0, angle = kUnGrado;
  VTM_ZOOM("PONER", zoom);
  VTM_ENCUADRE("PONER", fx, fy);
  VTM_ANGULO("PONER", angle);
  c.Ojo = {0, 0, 1};
  c.Motivo = {0, 0, 0};
  c.Arriba = {0, 1, 0};
  double tx = m.Centro[0], ty = m.Centro[1], tz = m.Centro[2];
  VTM_MOTIVO("PONER", tx, ty, tz);

  const double dx = std::abs(m.Max[0] - m.Min[0]), dy = std::abs(m.Max[1] - m.Min[1]),
               dz = std::abs(m.Max[2] - m.Min[2]);
  const EleccionVista e = eleccion_vista(dx, dy, dz, m.Min.data(), m.Max.data());
  // Without any extent the limits become the last kept box times 1e-4 (10 becomes 0.001), and the
  // view name and axis stay. E1, E2 and D are then 0, which puts the eye on the viewed point;
  // ProyeccionModelo substitutes 1 for a zero size.
  if (e.vista.empty()) {
    for (int i = 0; i < 3; ++i) {
      m.Min[static_cast<std::size_t>(i)] = p.CajaGuardada[static_cast<std::size_t>(i)] * 1.0e-4;
      m.Max[static_cast<std::size_t>(i)] = p.CajaGuardada[static_cast<std::size_t>(i + 3)] * 1.0e-4;
    }
  } else {
    p.CajaGuardada = {m.Min[0], m.Min[1], m.Min[2], m.Max[0], m.Max[1], m.Max[2]};
    if (!named) a.NombreVista = core::padded(e.vista, 16);
    if (!axis) c.EjeArriba = std::string(e.eje);
  }
  p.E1 = e.E1;
  p.E2 = e.E2;
  p.D = p.E1 >= p.E2 ? p.E1 : p.E2;

  const std::string_view up_axis = core::trimmed(c.EjeArriba);
  double ux = 0, uy = 0, uz = 1;
  if (up_axis == "EjeX") ux = 1, uz = 0;
  else if (up_axis == "EjeY") uy = 1, uz = 0;
  VTM_UP("PONER", ux, uy, uz);

  // Distance at which D just fills the view angle: D = 10 at one degree gives about 573.
  const double k = p.D * 0.5 / std::tan(angle / 2);
  const std::string_view v = core::trimmed(a.NombreVista);
  std::array<double, 3> offset{0, 0, 0};
  const double r3 = std::sqrt(3.0);
  // Flat views move the eye by k along one axis, corner views by about 1.16 k in all. An unmatched
  // name leaves it on the centre.
  if (v == "VistaXY") offset = {0, 0, k};
  else if (v == "VistaXYN") offset = {0, 0, -k};
  else if (v == "VistaXZ") offset = {0, k, 0};
  else if (v == "VistaXZN") offset = {0, -k, 0};
  else if (v == "VistaYZ") offset = {k, 0, 0};
  else if (v == "VistaYZN") offset = {-k, 0, 0};
  else if (v == "VistaXYZ1") offset = {1.5 * k / r3, 1.25 * k / r3, 0.5 * k / r3};
  else if (v == "VistaXYZ2") offset = {-1.5 * k / r3, 1.25 * k / r3, 0.5 * k / r3};
  else if (v == "VistaXYZ3") offset = {-1.5 * k / r3, -1.25 * k / r3, 0.5 * k / r3};
  else if (v == "VistaXYZ4") offset = {1.5 * k / r3, -1.25 * k / r3, 0.5 * k / r3};
  double ex = tx + offset[0], ey = ty + offset[1], ez = tz + offset[2];
  VTM_CAMARA("PONER", ex, ey, ez);
}

void IluminacionGL(int flag) {
  if (flag == 0) {
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glDisable(GL_COLOR_MATERIAL);
    return;
  }
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  const GLfloat ambient[] = {0.8f, 0.8f, 0.8f, 1.0f}, diffuse[] = {0.8f, 0.8f, 0.8f, 1.0f},
                specular[] = {1.0f, 1.0f, 1.0f, 1.0f}, position[] = {1.0f, 1.0f, 1.0f, 1.0f};
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  // Under lighting OpenGL ignores glColor unless colour tracking is on; this keeps the drawn
  // colours as ambient and diffuse material.
  glEnable(GL_COLOR_MATERIAL);
  glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
  glMaterialf(GL_FRONT, GL_SHININESS, 40.0f);
}

// Both modes read the flags afresh, so Transparencia and OcultarPartes must not change between
// Activar and Desactivar. Other words do nothing.
void EstadoGL(std::string_view modo) {
  const Interaccion& in = INTERACCION;
  const std::string_view m = core::trimmed(modo);
  if (m == "Activar") {
    // The model list starts from the line width of a new context: the
    // glyphs drawn in lines (the outlines of the supports) would otherwise
    // take the width the last lines of the previous frame left.
    glLineWidth(1.0f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (in.Transparencia != 0) {
      glEnable(GL_BLEND);
      // Takes effect at once, even while the surrounding gl calls are being compiled into a list,
      // so geometry recorded next can read it.
      PROYECCION.Alfa = 0.8f;
    }
    glShadeModel(in.SombreadoSuave == 0 ? GL_FLAT : GL_SMOOTH);
    if (in.OcultarPartes != 0) {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LESS);
      glClearDepth(1.0);
      glDepthRange(0.0, 1.0);
    }
    IluminacionGL(in.Iluminacion);
  } else if (m == "Desactivar") {
    if (in.Transparencia != 0) {
      glDisable(GL_BLEND);
      PROYECCION.Alfa = 0.0f;
    }
    if (in.OcultarPartes != 0) glDisable(GL_DEPTH_TEST);
  }
}

void ProyeccionModelo() {
  const AtribDibujo& a = ATRIB_DIBUJO;
  Proyeccion& p = PROYECCION;
  const AreaModelo& area = AREA_MODELO;
  const double w = area.x1 - area.x0, h = area.y1 - area.y0;
  VtM_viewport(area.x0, area.x1, area.y0, area.y1);
  double angle = 0;
  if (a.ProyeccionOrtogonal == 0) VTM_ANGULO("COGER", angle);
  glMatrixMode(GL_MODELVIEW);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  const double z = a.FactorZoomProyeccion;
  // The distance from the camera to the viewed point (a camera on the
  // point still gets a depth range).
  double d = -VISTA.tz;
  if (d <= 0) d = std::max(p.D, 1.0);
  if (a.ProyeccionOrtogonal == 0) {
    // The angle is in radians, gluPerspective takes degrees. One degree with z = 1.5 opens 1.5
    // degrees, about 1.5 D high at distance k.
    p.Fovy = z * angle * 180.0 / kPi;
    p.Aspecto = h > 0 ? w / h : 1.0;
    p.Cerca = 0.001 * d;
    p.Lejos = 100.0 * d;
    gluPerspective(p.Fovy, p.Aspecto, p.Cerca, p.Lejos);
    // The world length of one pixel at the viewed point.
    p.TamPixel = h > 0 ? 2.0 * d * std::tan(p.Fovy * kPi / 180.0 / 2.0) / h / VISTA.sx : 0.0;
  } else {
    double s = 0;
    // The side needing more world length per pixel sets the scale. For 800 x 400 pixels, E1 = 10
    // and E2 = 4, 0.0125 beats 0.01: s = 15, the box is 15 x 7.5 and a pixel is 0.01875 at sx = 1.
    if (h > 0 && w > 0 && p.E1 / w >= p.E2 / h) {
      s = z * p.E1;
      // glOrtho rejects a box of zero width.
      if (s <= 0) s = 1;
      p.Izquierda = -s / 2;
      p.Abajo = p.Izquierda * h / w;
      p.TamPixel = s / w / VISTA.sx;
    } else {
      s = z * p.E2;
      if (s <= 0) s = 1;
      p.Abajo = -s / 2;
      p.Izquierda = h > 0 ? p.Abajo * w / h : p.Abajo;
      p.TamPixel = h > 0 ? s / h / VISTA.sy : 0.0;
    }
    p.Lado = s;
    // A negative near plane lies behind the camera, so parts of the model behind the eye are still
    // drawn.
    p.Cerca = -(100 * s * 0.5 + d);
    glOrtho(p.Izquierda, -p.Izquierda, p.Abajo, -p.Abajo, p.Cerca, -p.Cerca);
  }
  glMatrixMode(GL_MODELVIEW);
}

void VISTASMODEL() {
  core::GuardaPrefijo prefix;
  if (!prefix.ok() || prefix.set("####", "####") != 0) {
    core::ErrorIrrecuperable("VISTASMODEL");
    return;
  }
  Interaccion& in = INTERACCION;
  AtribDibujo& a = ATRIB_DIBUJO;
  // Must precede ProyeccionModelo, which reads the new extents; clearing the flag makes each
  // request act once.
  if (in.Reencuadrar != 0) {
    VistaAutomatica();
    VtM_vistaCoger();
    in.Reencuadrar = 0;
  }
  ProyeccionModelo();
  // The supports are drawn with the transparency the model list sets.
  PreparaGlifosApoyos(tamano_apoyos(), in.Transparencia != 0 ? 0.8f : PROYECCION.Alfa);

  EmpiezaCadena(kListaModelo);
  glNewList(kListaModelo, GL_COMPILE);
  // Called after glNewList, so the list carries its own render state and replays it with the
  // geometry.
  EstadoGL("Activar");
  if (!core::same_text(input::ParamsCP.IDPU, "TOEF")) {
    mDiModel();
  } else {
    TipoResul& t = TIPO_RESUL;
    if (t.FactorDeformada > 0) {
      if (a.Indeformada != 0) {
        // The undeformed shape goes into the same list first, as a line model built with factor 0.
        // The model is then rebuilt with the real factor for the main drawing.
        const int solid = in.ModeloSolido, linear = in.ModeloLineal;
        in.ModeloSolido = 0;
        in.ModeloLineal = 1;
        const float factor = t.FactorDeformada;
        t.FactorDeformada = 0;
        CreaModeloGrafico();
        // Put back before STATUS is tested, so a failed build cannot leave the factor at 0.
        t.FactorDeformada = factor;
        if (core::STATUS == 0) mDiModel();
        in.ModeloSolido = solid;
        in.ModeloLineal = linear;
      }
      if (core::STATUS == 0) CreaModeloGrafico();
    }
    // The main drawing runs with this flag at 0, unlike the undeformed pass above, and the user's
    // setting returns afterwards.
    const int undeformed = a.Indeformada;
    a.Indeformada = 0;
    if (core::STATUS == 0) mDiModel();
    a.Indeformada = undeformed;
  }
  // Reached on failure too, so the list is closed and the prefix restored even when STATUS stopped
  // the drawing.
  glEndList();
  EstadoGL("Desactivar");
  if (a.EjesModelo != 0) EjesGlifo("Modelo");
  if (prefix.restore() != 0) core::ErrorIrrecuperable("VISTASMODEL");
}

}  // namespace view3d
