// Point and support glyphs: every point of the drawing model as a sphere or
// a point sized by the members that meet there, and, while the restraints
// are shown, its supports: a roller for each single restrained translation,
// a pinned support when all three translations are held, a fixed support
// when all six degrees of freedom are held in a rigid-jointed structure,
// and a square ring round the axis of each restrained rotation.
// glMultiDrawArrays (GL 1.4) is declared with the extension prototypes.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/colors.hpp"
#include "core/notices.hpp"
#include "core/number_text.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/problem_control.hpp"
#include "model/node_info.hpp"
#include "platform/gl_context.hpp"
#include "view3d/members.hpp"
#include "view3d/quadric.hpp"
#include "view3d/tessellation.hpp"
#include "view3d/view_state.hpp"
#include "view3d/visibility.hpp"
#include "view3d/list_chain.hpp"

namespace view3d {

namespace {

constexpr double kPi = 3.14159265359;
constexpr int kSeleccionado = 2500;  // kind of a selected or shown node

void colour(int c) { color_gl(c, PROYECCION.Alfa); }

// The joint kind ("NA", "NR", "EF") and the plane ("XY", ...) of the
// structure type.
std::string_view joint() { return std::string_view(input::ParamsCP.TIPEST).substr(3, 2); }
std::string_view plane() { return std::string_view(input::ParamsCP.TIPEST).substr(6, 2); }

// Restraint flags of the three axes: translations t, rotations r.
struct Marcas {
  std::array<int, 3> t{}, r{};
};

// Clears the flags that the structure type cannot show.
void filter(Marcas& m) {
  const std::string_view type = core::trimmed(input::ParamsCP.TIPEST);
  auto keep = [&m](std::array<int, 3> t, std::array<int, 3> r) {
    for (std::size_t i = 0; i < 3; ++i) {
      m.t[i] &= t[i];
      m.r[i] &= r[i];
    }
  };
  const std::string_view head = type.substr(0, std::min<std::size_t>(6, type.size()));
  const std::string_view p = plane();
  if (type == "EP_EF_XY") return keep({1, 1, 0}, {0, 0, 0});
  if (head == "EP_NA_") {
    if (p == "XY") return keep({1, 1, 0}, {0, 0, 0});
    if (p == "XZ") return keep({1, 0, 1}, {0, 0, 0});
    if (p == "YZ") return keep({0, 1, 1}, {0, 0, 0});
  }
  if (head == "EP_NR_") {
    if (p == "XY") return keep({1, 1, 0}, {0, 0, 1});
    if (p == "XZ") return keep({1, 0, 1}, {0, 1, 0});
    if (p == "YZ") return keep({0, 1, 1}, {1, 0, 0});
  }
  if (head == "EM_NR_") {
    if (p == "XY") return keep({0, 0, 1}, {1, 1, 0});
    if (p == "XZ") return keep({0, 1, 0}, {1, 0, 1});
    if (p == "YZ") return keep({1, 0, 0}, {0, 1, 1});
  }
  if (type == "EE_NA") return keep({1, 1, 1}, {0, 0, 0});
}

// The square ring round the axis of a restrained rotation.
void ring(const Cuadrica& q, int axis, float x, float y, float z, float S) {
  colour(core::kAzulM);
  glPushMatrix();
  glTranslatef(x, y, z);
  if (axis == 0) glRotatef(-90.0f, 0.0f, 1.0f, 0.0f);
  if (axis == 1) glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
  glRotatef(45.0f, 0.0f, 0.0f, 1.0f);
  if (axis != 2) glTranslatef(0.0f, 0.0f, -S / 8);
  q.cilindro(S, S, S / 4, 4, 1);
  glPopMatrix();
}

// The two ways a support body is made: drawn by GL with GLU's quadrics, or
// tessellated once into arrays in the same primitives.
struct PintorGL {
  Cuadrica q{GLU_FILL};
  void traslada(float x, float y, float z) const { glTranslatef(x, y, z); }
  void gira(float a, float x, float y, float z) const { glRotatef(a, x, y, z); }
  void guarda() const { glPushMatrix(); }
  void recupera() const { glPopMatrix(); }
  void color(int c) const { colour(c); }
  void normal(float x, float y, float z) const { glNormal3f(x, y, z); }
  void estilo(bool lines) const { q.estilo(lines ? GLU_LINE : GLU_FILL); }
  void cilindro(double r1, double r2, double h, int slices, int stacks) const { q.cilindro(r1, r2, h, slices, stacks); }
  void disco(double inner, double outer, int slices, int loops) const { q.disco(inner, outer, slices, loops); }
  void esfera(double r, int slices, int stacks) const { q.esfera(r, slices, stacks); }
};

struct PintorTeselado {
  Teselador t;
  float alpha = 0.0f;
  void traslada(float x, float y, float z) { t.traslada(x, y, z); }
  void gira(float a, float x, float y, float z) { t.gira(a, x, y, z); }
  void guarda() { t.guarda(); }
  void recupera() { t.recupera(); }
  void color(int c) {
    const core::Colores& k = core::COLORES;
    const auto i = static_cast<std::size_t>(c);
    t.color({k.rojo[i], k.verde[i], k.azul[i], alpha});
  }
  void normal(float x, float y, float z) { t.normal(x, y, z); }
  void estilo(bool lines) { t.estilo(lines); }
  void cilindro(double r1, double r2, double h, int slices, int stacks) { t.cilindro(r1, r2, h, slices, stacks); }
  void disco(double inner, double outer, int slices, int loops) { t.disco(inner, outer, slices, loops); }
  void esfera(double r, int slices, int stacks) { t.esfera(r, slices, stacks); }
};

// The pyramid with its apex at the node, filled and outlined.
template <class P>
void pyramid(P& p, float S) {
  p.traslada(0.0f, 0.0f, -S);
  p.estilo(false);
  p.color(core::kGrisB);
  p.cilindro(S, 0.0, S, 4, 1);
  p.estilo(true);
  p.color(core::kGrisO);
  p.cilindro(S, 0.0, S, 4, 1);
  p.estilo(false);
}

// A square plate of half-diagonal R and thickness S/10 from the current z
// up, both faces closed.
template <class P>
void plate(P& p, float R, float S) {
  p.normal(0.0f, 0.0f, -1.0f);
  p.disco(0.0, R, 4, 1);
  p.cilindro(R, R, 0.1 * S, 4, 1);
  p.traslada(0.0f, 0.0f, 0.1f * S);
  p.normal(0.0f, 0.0f, -1.0f);
  p.disco(0.0, R, 4, 1);
}

bool vertical_y_axis() { return core::trimmed(CAMARA.EjeArriba) == "EjeY"; }

// The body of a support at the origin (SimbolosApoyos without its move).
template <class P>
void cuerpo_apoyo(P& p, Apoyo kind, float S) {
  p.guarda();
  const bool vertical_y = vertical_y_axis();
  switch (kind) {
    case Apoyo::RodilloX: p.gira(90.0f, 0.0f, 1.0f, 0.0f); break;
    case Apoyo::RodilloY: p.gira(90.0f, -1.0f, 0.0f, 0.0f); break;
    case Apoyo::RodilloZ: break;
    case Apoyo::Articulado:
      if (vertical_y) p.gira(-90.0f, 1.0f, 0.0f, 0.0f);
      break;
    case Apoyo::Empotrado: {
      const std::string_view pl = plane();
      const bool planar = std::string_view(input::ParamsCP.TIPEST).substr(0, 2) != "EE";
      if (planar && pl == "XY")
        p.gira(-90.0f, 1.0f, 0.0f, 0.0f);
      else if (!planar && vertical_y)
        p.gira(-90.0f, 1.0f, 0.0f, 0.0f);
      break;
    }
  }
  if (kind == Apoyo::Empotrado) {
    p.traslada(0.0f, 0.0f, -1.5f * S);
    p.gira(45.0f, 0.0f, 0.0f, 1.0f);
    p.color(core::kGrisB);
    p.cilindro(S, S, 1.5 * S, 4, 1);
    p.estilo(true);
    p.color(core::kGrisO);
    p.cilindro(S, S, 1.5 * S, 4, 1);
    p.estilo(false);
    p.traslada(0.0f, 0.0f, 1.5f * S);
    p.normal(0.0f, 0.0f, 1.0f);
    p.disco(0.0, S, 4, 1);
    p.traslada(0.0f, 0.0f, -1.6f * S);
    plate(p, 1.25f * S, S);
    p.recupera();
    return;
  }
  p.gira(45.0f, 0.0f, 0.0f, 1.0f);
  pyramid(p, S);
  if (kind == Apoyo::Articulado) {
    // A block under the pyramid on a wide plate.
    p.traslada(0.0f, 0.0f, -S / 2);
    p.estilo(true);
    p.color(core::kGrisO);
    p.cilindro(S, S, S / 2, 4, 1);
    p.estilo(false);
    p.color(core::kGrisB);
    p.cilindro(S, S, S / 2, 4, 1);
    p.traslada(0.0f, 0.0f, -0.1f * S);
    p.color(core::kGrisO);
    plate(p, 1.5f * S, S);
    p.recupera();
    return;
  }
  // A roller: the pyramid's base, a plate, and four balls between them.
  p.color(core::kGrisO);
  p.normal(0.0f, 0.0f, -1.0f);
  p.disco(0.0, S, 4, 1);
  p.traslada(0.0f, 0.0f, -0.6f * S);
  p.cilindro(1.25 * S, 1.25 * S, 0.1 * S, 4, 1);
  p.normal(0.0f, 0.0f, -1.0f);
  p.disco(0.0, 1.25 * S, 4, 1);
  p.traslada(0.0f, 0.0f, 0.35f * S);
  p.color(core::kGrisB);
  const float d = 0.35f * S;
  for (const auto& [bx, by] : {std::pair{d, d}, std::pair{-d, d}, std::pair{-d, -d}, std::pair{d, -d}}) {
    p.guarda();
    p.traslada(bx, by, 0.0f);
    p.esfera(0.25 * S, 8, 4);
    p.recupera();
  }
  p.recupera();
}

// The support bodies of the frame being drawn, tessellated once for each
// kind at the size and transparency its supports take (before the model
// list): each support is then a copy of its kind's body moved to its node,
// and the copies of a run of points are drawn together.
struct Glifos {
  float S = 0.0f, alpha = 0.0f;
  bool vertical_y = false;
  std::string tipest;
  std::array<CuerpoTeselado, 5> cuerpos;  // by Apoyo
  bool hechos = false;

  bool vigentes(float size) const {
    return hechos && S == size && alpha == PROYECCION.Alfa && vertical_y == vertical_y_axis() &&
           tipest == input::ParamsCP.TIPEST;
  }
};
Glifos glifos;

// The supports waiting to be drawn together: the nodes of each kind.
struct Apoyos {
  std::array<std::vector<float>, 5> nudos;  // x, y, z of each support, by Apoyo
  int ultimo = -1;  // the kind of the last support when nothing was drawn after it
};
// The points of the drawing model waiting to be drawn together, and the
// colour and normal that the calls made for each in its turn would have
// left current.
struct PuntoLote {
  std::array<float, 3> xyz{};
  std::array<float, 4> rgba{};
  std::array<float, 3> normal{};
};
struct Puntos {
  std::vector<PuntoLote> puntos;
  std::size_t heredan = 0;  // the leading points, lit by the normal current before them
  std::array<float, 4> color{};
  std::array<float, 3> normal{};
  bool normal_conocida = false;                      // `normal` is the current normal
  bool color_pendiente = false, normal_pendiente = false;  // not yet given to GL
};
struct LoteApoyos {
  bool activo = false;
  bool puntos_activos = false;
  Apoyos apoyos;
  Puntos puntos;
};
LoteApoyos lote;
bool puntos_juntos = true;

// A primitive of a body as independent triangles or lines over its own
// vertices: a fan as the triangles round its first vertex, a strip of quads
// as two triangles a quad on the diagonal from its first vertex, each with
// the vertex that colours the quad in flat shading last; a strip of lines
// as its segments.
std::pair<GLenum, std::vector<GLuint>> piezas(const PrimitivaCuerpo& p) {
  const auto n = static_cast<GLuint>(p.cuenta);
  std::vector<GLuint> out;
  switch (p.modo) {
    case GL_TRIANGLE_FAN:
      for (GLuint i = 1; i + 1 < n; ++i) out.insert(out.end(), {0, i, i + 1});
      return {GL_TRIANGLES, out};
    case GL_QUAD_STRIP:
      for (GLuint i = 0; i + 3 < n; i += 2) out.insert(out.end(), {i, i + 1, i + 3, i + 2, i, i + 3});
      return {GL_TRIANGLES, out};
    case GL_LINE_STRIP:
      for (GLuint i = 0; i + 1 < n; ++i) out.insert(out.end(), {i, i + 1});
      return {GL_LINES, out};
    default:
      for (GLuint i = 0; i < n; ++i) out.push_back(i);
      return {p.modo, out};
  }
}

// The box of a primitive's vertices.
CajaCuerpo caja_primitiva(const CuerpoTeselado& body, const PrimitivaCuerpo& p) {
  CajaCuerpo box{{HUGE_VALF, HUGE_VALF, HUGE_VALF}, {-HUGE_VALF, -HUGE_VALF, -HUGE_VALF}};
  for (int v = 0; v < p.cuenta; ++v) {
    const VerticeNormal& c = body.vertices[static_cast<std::size_t>(p.primero + v)];
    for (std::size_t d = 0; d < 3; ++d) {
      box.min[d] = std::min(box.min[d], c[d]);
      box.max[d] = std::max(box.max[d], c[d]);
    }
  }
  return box;
}

// Draws the copies of a body at the nodes, one primitive of the body over
// all the nodes at a time, in runs of nodes held in one array; a copy of a
// primitive that would leave nothing in the frame is left out, the others
// keep their order.
// The copies left out are added to `omitted`.
void dibuja_copias(const CuerpoTeselado& body, std::span<const float> nodes, VisibilidadMarco& frame,
                   std::size_t& omitted) {
  constexpr std::size_t kTramo = 8192;
  const std::size_t n = nodes.size() / 3;
  if (n == 0 || body.primitivas.empty()) return;
  std::vector<VerticeNormal> copies;
  std::vector<GLuint> index;
  std::vector<std::size_t> shown;
  shown.reserve(n);
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  for (const PrimitivaCuerpo& p : body.primitivas) {
    shown.clear();
    if (frame.activa()) {
      frame.caja(caja_primitiva(body, p));
      for (std::size_t k = 0; k < n; ++k)
        if (!frame.oculta(&nodes[3 * k])) shown.push_back(k);
      omitted += n - shown.size();
    } else {
      for (std::size_t k = 0; k < n; ++k) shown.push_back(k);
    }
    glColor4fv(p.rgba.data());
    const auto size = static_cast<std::size_t>(p.cuenta);
    const auto [mode, local] = piezas(p);
    for (std::size_t from = 0; from < shown.size(); from += kTramo) {
      const std::size_t m = std::min(kTramo, shown.size() - from);
      copies.resize(m * size);
      index.resize(m * local.size());
      for (std::size_t k = 0; k < m; ++k) {
        const float* at = &nodes[3 * shown[from + k]];
        for (std::size_t v = 0; v < size; ++v) {
          VerticeNormal c = body.vertices[static_cast<std::size_t>(p.primero) + v];
          c[0] += at[0];
          c[1] += at[1];
          c[2] += at[2];
          copies[k * size + v] = c;
        }
        const auto base = static_cast<GLuint>(k * size);
        for (std::size_t i = 0; i < local.size(); ++i) index[k * local.size() + i] = base + local[i];
      }
      glVertexPointer(3, GL_FLOAT, sizeof(VerticeNormal), copies.data());
      glNormalPointer(GL_FLOAT, sizeof(VerticeNormal), copies.data()->data() + 3);
      glDrawElements(mode, static_cast<GLsizei>(index.size()), GL_UNSIGNED_INT, index.data());
    }
  }
  glPopClientAttrib();
}

// Fewer points than this go into the list as they come.
constexpr std::size_t kMinimoPuntos = 64;

// The points of a run in their order, as 2-pixel points from arrays; the
// colour and normal of the last stay current.
void dibuja_puntos(const std::vector<PuntoLote>& points, std::size_t inherit) {
  if (points.empty()) return;
  const auto stride = static_cast<GLsizei>(sizeof(PuntoLote));
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(3, GL_FLOAT, stride, points.front().xyz.data());
  glColorPointer(4, GL_FLOAT, stride, points.front().rgba.data());
  glPointSize(2.0f);
  if (inherit > 0) glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(inherit));
  if (inherit < points.size()) {
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, stride, points.front().normal.data());
    glDrawArrays(GL_POINTS, static_cast<GLint>(inherit), static_cast<GLsizei>(points.size() - inherit));
  }
  glPopClientAttrib();
  glColor4fv(points.back().rgba.data());
  if (inherit < points.size()) glNormal3fv(points.back().normal.data());
}

// Draws the points waiting, before anything else is drawn: together when
// there are many, else as the calls each would have made; then gives GL the
// colour and normal still owed to it.
void suelta_puntos() {
  Puntos& p = lote.puntos;
  if (p.puntos.size() >= kMinimoPuntos) {
    auto run = std::make_shared<const std::vector<PuntoLote>>(std::move(p.puntos));
    const std::size_t inherit = p.heredan;
    if (!CortaCadena([run, inherit] { dibuja_puntos(*run, inherit); })) dibuja_puntos(*run, inherit);
  } else {
    for (std::size_t i = 0; i < p.puntos.size(); ++i) {
      const PuntoLote& q = p.puntos[i];
      if (i >= p.heredan) glNormal3fv(q.normal.data());
      glColor4fv(q.rgba.data());
      glPointSize(2.0f);
      glBegin(GL_POINTS);
      glVertex3f(q.xyz[0], q.xyz[1], q.xyz[2]);
      glEnd();
    }
  }
  p.puntos.clear();
  p.heredan = 0;
  if (p.normal_pendiente) glNormal3fv(p.normal.data());
  if (p.color_pendiente) glColor4fv(p.color.data());
  p.color_pendiente = p.normal_pendiente = false;
}

}  // namespace

float tamano_apoyos() { return static_cast<float>(1.8 * (7.0 * PROYECCION.TamPixel)); }

void PreparaGlifosApoyos(float S, float alpha) {
  Glifos& g = glifos;
  const float saved = PROYECCION.Alfa;
  PROYECCION.Alfa = alpha;
  const bool same = g.vigentes(S);
  PROYECCION.Alfa = saved;
  if (same) return;
  g.S = S;
  g.alpha = alpha;
  g.vertical_y = vertical_y_axis();
  g.tipest = input::ParamsCP.TIPEST;
  g.hechos = S > 0.0f;
  for (std::size_t k = 0; k < g.cuerpos.size(); ++k) {
    PintorTeselado p;
    p.alpha = alpha;
    if (g.hechos) cuerpo_apoyo(p, static_cast<Apoyo>(k), S);
    g.cuerpos[k] = std::move(p.t.cuerpo());
  }
}

void SimbolosApoyos(Apoyo kind, float x, float y, float z, float S) {
  const auto k = static_cast<std::size_t>(kind);
  if (lote.activo && glifos.vigentes(S)) {
    lote.apoyos.nudos[k].insert(lote.apoyos.nudos[k].end(), {x, y, z});
    lote.apoyos.ultimo = static_cast<int>(k);
    return;
  }
  if (lote.puntos_activos) suelta_puntos();
  glPushMatrix();
  glTranslatef(x, y, z);
  PintorGL p;
  cuerpo_apoyo(p, kind, S);
  glPopMatrix();
  // The quadrics leave a normal of their own.
  lote.puntos.normal_conocida = false;
}

void PuntosJuntos(bool on) { puntos_juntos = on; }

void EmpiezaLoteApoyos() {
  // A pick (selection or feedback) draws each body where its name is.
  GLint mode = GL_RENDER;
  glGetIntegerv(GL_RENDER_MODE, &mode);
  lote.activo = mode == GL_RENDER;
  // The points go together while no name is loaded between them.
  lote.puntos_activos = puntos_juntos && lote.activo && INTERACCION.NombresNudos == 0;
  lote.puntos = Puntos{};
}

namespace {

// The supports of a run, leaving the colour and normal that drawing each
// in its turn leaves: the last support's when it was the last thing drawn.
void dibuja_tramo(const std::array<CuerpoTeselado, 5>& bodies, const Apoyos& a) {
  std::size_t vertices = 0;
  for (std::size_t k = 0; k < a.nudos.size(); ++k) vertices += a.nudos[k].size() / 3 * bodies[k].vertices.size();
  VisibilidadMarco frame(vertices);
  std::size_t omitted = 0;
  glPushAttrib(GL_CURRENT_BIT);
  for (std::size_t k = 0; k < a.nudos.size(); ++k) dibuja_copias(bodies[k], a.nudos[k], frame, omitted);
  CuentaCopiasApoyosOmitidas(omitted);
  glPopAttrib();
  if (a.ultimo < 0) return;
  const CuerpoTeselado& last = bodies[static_cast<std::size_t>(a.ultimo)];
  glColor4fv(last.rgba_final.data());
  glNormal3fv(last.normal_final.data());
}

}  // namespace

void DibujaLoteApoyos() {
  if (lote.puntos_activos) suelta_puntos();
  lote.puntos_activos = false;
  lote.activo = false;
  auto a = std::make_shared<const Apoyos>(std::move(lote.apoyos));
  lote.apoyos = Apoyos{};
  if (std::all_of(a->nudos.begin(), a->nudos.end(), [](const auto& v) { return v.empty(); })) return;
  // While the model list is compiled the copies are drawn from their arrays
  // between its pieces, with the bodies they were queued with.
  auto bodies = std::make_shared<const std::array<CuerpoTeselado, 5>>(glifos.cuerpos);
  if (!CortaCadena([a, bodies] { dibuja_tramo(*bodies, *a); })) dibuja_tramo(*bodies, *a);
}

void SimbolosPuntos(int node, int kind, int colour_index, float size, float x, float y, float z) {
  if (kind == 0) return;
  const bool general = core::same_text(input::ParamsCP.IDPU, "TOEF");
  int node_type = 0;
  if (general && tipo_de_nudo(node, node_type) != 0) {
    core::STATUS = 1;
    return;
  }
  const Interaccion& in = INTERACCION;
  const char mode = modo_dibujo();
  int slices = 12, stacks = in.PilasEsfera;
  if (mode == 'S') slices = in.Facetas;
  else if (mode == 'L') slices = 6;
  else if (mode == 'P') stacks = 12;
  if (lote.activo && lote.apoyos.ultimo >= 0) {
    // What is drawn now follows the support waiting, and takes up the
    // colour and normal it would have left (a point is lit by the normal).
    const CuerpoTeselado& last = glifos.cuerpos[static_cast<std::size_t>(lote.apoyos.ultimo)];
    if (lote.puntos_activos) {
      // (The colour is set again just below.)
      lote.puntos.normal = {last.normal_final[0], last.normal_final[1], last.normal_final[2]};
      lote.puntos.normal_conocida = lote.puntos.normal_pendiente = true;
    } else {
      glColor4fv(last.rgba_final.data());
      glNormal3fv(last.normal_final.data());
    }
    lote.apoyos.ultimo = -1;
  }
  const int shade = colour_index > 0 ? colour_index : core::kNudos;
  if (lote.puntos_activos) {
    lote.puntos.color = rgba_gl(shade, PROYECCION.Alfa);
    lote.puntos.color_pendiente = true;
  } else {
    colour(shade);
  }
  const double px = PROYECCION.TamPixel;
  const double f = factor_seccion();
  double R = 2.0 * f * std::sqrt(5.0 * size / kPi);
  R = std::max(R, px);
  if (node_type == 1) R = core::TAMMODELO.HayBNRE == 0 ? std::min(R, 10.0 * px) : std::min(R, 6.0 * px / f);
  const int code = std::abs(kind);
  if (code == kSeleccionado) R = std::min(R, 3.0 * px / f);
  const Cuadrica q(mode == 'S' ? GLU_FILL : mode == 'P' ? GLU_POINT : GLU_LINE);
  auto sphere = [&](double r) {
    if (lote.puntos_activos) suelta_puntos();
    glPushMatrix();
    glTranslatef(x, y, z);
    q.esfera(r, slices, stacks);
    glPopMatrix();
    lote.puntos.normal_conocida = false;
  };
  if (ATRIB_DIBUJO.NudosEsfericos != 0) {
    sphere(mode == 'L' ? std::min(R, 3.0 * px / f) : R);
  } else if (code == kSeleccionado) {
    sphere(R);
  } else if (((code >= 1000 && code < 4000) || (code >= 4000 && mode == 'L')) && lote.puntos_activos) {
    Puntos& p = lote.puntos;
    p.puntos.push_back({{x, y, z}, p.color, p.normal});
    if (!p.normal_conocida) ++p.heredan;
    // The point's own calls give GL its colour; the normal stays owed.
    p.color_pendiente = false;
  } else if ((code >= 1000 && code < 4000) || (code >= 4000 && mode == 'L')) {
    glPointSize(2.0f);
    glBegin(GL_POINTS);
    glVertex3f(x, y, z);
    glEnd();
  } else if (code >= 4000) {
    std::string text = "* ATENCION * Tipo de punto     no definido";
    core::eslii(code, 28, 4, text, "D");
    core::AVISOS_T("ATENCION_NoA", text);
  }
  if (ATRIB_DIBUJO.Restricciones == 0) return;
  const float S = tamano_apoyos();
  for (const SimboloApoyo& k : simbolos_apoyo(code)) {
    if (k.anillo) {
      if (lote.puntos_activos) suelta_puntos();
      ring(q, k.eje, x, y, z, S);
      lote.puntos.normal_conocida = false;
      lote.apoyos.ultimo = -1;
    } else {
      SimbolosApoyos(k.apoyo, x, y, z, S);
    }
  }
}

std::vector<SimboloApoyo> simbolos_apoyo(int kind) {
  const int m = std::abs(kind) % 1000;
  const std::array<int, 3> digit{m / 100, (m / 10) % 10, m % 10};
  Marcas flags;
  for (std::size_t i = 0; i < 3; ++i) {
    flags.t[i] = digit[i] == 1 || digit[i] == 3 ? 1 : 0;
    flags.r[i] = digit[i] == 2 || digit[i] == 3 ? 1 : 0;
  }
  // The counts decide before the filter clears what the structure cannot show.
  const int nT = flags.t[0] + flags.t[1] + flags.t[2];
  const int nR = flags.r[0] + flags.r[1] + flags.r[2];
  if (ATRIB_DIBUJO.FiltroRestricciones != 0) filter(flags);
  const std::string_view j = joint();
  if (nT + nR == 6 && j == "NR") return {{Apoyo::Empotrado, false, 0}};
  const bool free_rotations = flags.r[0] + flags.r[1] + flags.r[2] == 0;
  if (nT == 3 && ((free_rotations && j == "NR") || j == "NA" || j == "EF")) return {{Apoyo::Articulado, false, 0}};
  static constexpr Apoyo kRodillos[] = {Apoyo::RodilloX, Apoyo::RodilloY, Apoyo::RodilloZ};
  std::vector<SimboloApoyo> out;
  for (std::size_t i = 0; i < 3; ++i) {
    if (flags.t[i] != 0) out.push_back({kRodillos[i], false, 0});
    if (flags.r[i] != 0) out.push_back({Apoyo::RodilloX, true, static_cast<int>(i)});
  }
  return out;
}

}  // namespace view3d
