// Point and support glyphs: every point of the drawing model as a sphere or
// a point sized by the members that meet there, and, while the restraints
// are shown, its supports: a roller for each single restrained translation,
// a pinned support when all three translations are held, a fixed support
// when all six degrees of freedom are held in a rigid-jointed structure,
// and a square ring round the axis of each restrained rotation.
#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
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
#include "view3d/view_state.hpp"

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

// The pyramid with its apex at the node, filled and outlined.
void pyramid(const Cuadrica& q, float S) {
  glTranslatef(0.0f, 0.0f, -S);
  q.estilo(GLU_FILL);
  colour(core::kGrisB);
  q.cilindro(S, 0.0, S, 4, 1);
  q.estilo(GLU_LINE);
  colour(core::kGrisO);
  q.cilindro(S, 0.0, S, 4, 1);
  q.estilo(GLU_FILL);
}

// A square plate of half-diagonal R and thickness S/10 from the current z
// up, both faces closed.
void plate(const Cuadrica& q, float R, float S) {
  glNormal3f(0.0f, 0.0f, -1.0f);
  q.disco(0.0, R, 4, 1);
  q.cilindro(R, R, 0.1 * S, 4, 1);
  glTranslatef(0.0f, 0.0f, 0.1f * S);
  glNormal3f(0.0f, 0.0f, -1.0f);
  q.disco(0.0, R, 4, 1);
}

// The support glyphs of the frame being compiled, one display list for each
// kind, made before the model list at the size and transparency its
// supports take: each support is then a call of its kind's list at its
// node, not a new set of quadrics.  The lists of the previous size go
// when the next ones are made (the model list that called them is being
// compiled again).
struct Glifos {
  float S = 0.0f, alpha = 0.0f;
  bool vertical_y = false;
  std::string tipest;
  std::array<unsigned, 5> listas{};  // by Apoyo; 0 none
  int grupo = 0;
};
Glifos glifos;

bool vertical_y_axis() { return core::trimmed(CAMARA.EjeArriba) == "EjeY"; }

// The body of a support at the origin (SimbolosApoyos without its move).
void cuerpo_apoyo(Apoyo kind, float S);

}  // namespace

float tamano_apoyos() { return static_cast<float>(1.8 * (7.0 * PROYECCION.TamPixel)); }

void PreparaGlifosApoyos(float S, float alpha) {
  Glifos& g = glifos;
  const bool same_group = g.grupo == platform::gl_share_group();
  const bool same = same_group && g.S == S && g.alpha == alpha && g.vertical_y == vertical_y_axis() &&
                    g.tipest == input::ParamsCP.TIPEST;
  if (same && g.listas[0] != 0) return;
  if (same_group && g.listas[0] != 0) glDeleteLists(g.listas[0], static_cast<GLsizei>(g.listas.size()));
  g.listas.fill(0);
  g.grupo = platform::gl_share_group();
  g.S = S;
  g.alpha = alpha;
  g.vertical_y = vertical_y_axis();
  g.tipest = input::ParamsCP.TIPEST;
  GLint compiling = 0;
  glGetIntegerv(GL_LIST_INDEX, &compiling);
  if (compiling != 0 || !(S > 0.0f)) return;
  const unsigned base = glGenLists(static_cast<GLsizei>(g.listas.size()));
  if (base == 0) return;
  const float saved = PROYECCION.Alfa;
  PROYECCION.Alfa = alpha;
  for (std::size_t k = 0; k < g.listas.size(); ++k) {
    g.listas[k] = base + static_cast<unsigned>(k);
    glNewList(g.listas[k], GL_COMPILE);
    cuerpo_apoyo(static_cast<Apoyo>(k), S);
    glEndList();
  }
  PROYECCION.Alfa = saved;
}

void SimbolosApoyos(Apoyo kind, float x, float y, float z, float S) {
  const Glifos& g = glifos;
  const auto k = static_cast<std::size_t>(kind);
  const bool made = g.grupo == platform::gl_share_group() && g.listas[k] != 0 && g.S == S &&
                    g.alpha == PROYECCION.Alfa && g.vertical_y == vertical_y_axis() && g.tipest == input::ParamsCP.TIPEST;
  // A pick (selection mode) draws the bodies themselves: Mesa's software
  // selection faults when it calls these lists.
  GLint mode = GL_RENDER;
  if (made) glGetIntegerv(GL_RENDER_MODE, &mode);
  glPushMatrix();
  glTranslatef(x, y, z);
  if (made && mode == GL_RENDER) glCallList(g.listas[k]);
  else cuerpo_apoyo(kind, S);
  glPopMatrix();
}

namespace {

void cuerpo_apoyo(Apoyo kind, float S) {
  const Cuadrica q(GLU_FILL);
  glPushMatrix();
  const bool vertical_y = vertical_y_axis();
  switch (kind) {
    case Apoyo::RodilloX: glRotatef(90.0f, 0.0f, 1.0f, 0.0f); break;
    case Apoyo::RodilloY: glRotatef(90.0f, -1.0f, 0.0f, 0.0f); break;
    case Apoyo::RodilloZ: break;
    case Apoyo::Articulado:
      if (vertical_y) glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
      break;
    case Apoyo::Empotrado: {
      const std::string_view p = plane();
      const bool planar = std::string_view(input::ParamsCP.TIPEST).substr(0, 2) != "EE";
      if (planar && p == "XY")
        glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
      else if (!planar && vertical_y)
        glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
      break;
    }
  }
  if (kind == Apoyo::Empotrado) {
    glTranslatef(0.0f, 0.0f, -1.5f * S);
    glRotatef(45.0f, 0.0f, 0.0f, 1.0f);
    colour(core::kGrisB);
    q.cilindro(S, S, 1.5 * S, 4, 1);
    q.estilo(GLU_LINE);
    colour(core::kGrisO);
    q.cilindro(S, S, 1.5 * S, 4, 1);
    q.estilo(GLU_FILL);
    glTranslatef(0.0f, 0.0f, 1.5f * S);
    glNormal3f(0.0f, 0.0f, 1.0f);
    q.disco(0.0, S, 4, 1);
    glTranslatef(0.0f, 0.0f, -1.6f * S);
    plate(q, 1.25f * S, S);
    glPopMatrix();
    return;
  }
  glRotatef(45.0f, 0.0f, 0.0f, 1.0f);
  pyramid(q, S);
  if (kind == Apoyo::Articulado) {
    // A block under the pyramid on a wide plate.
    glTranslatef(0.0f, 0.0f, -S / 2);
    q.estilo(GLU_LINE);
    colour(core::kGrisO);
    q.cilindro(S, S, S / 2, 4, 1);
    q.estilo(GLU_FILL);
    colour(core::kGrisB);
    q.cilindro(S, S, S / 2, 4, 1);
    glTranslatef(0.0f, 0.0f, -0.1f * S);
    colour(core::kGrisO);
    plate(q, 1.5f * S, S);
    glPopMatrix();
    return;
  }
  // A roller: the pyramid's base, a plate, and four balls between them.
  colour(core::kGrisO);
  glNormal3f(0.0f, 0.0f, -1.0f);
  q.disco(0.0, S, 4, 1);
  glTranslatef(0.0f, 0.0f, -0.6f * S);
  q.cilindro(1.25 * S, 1.25 * S, 0.1 * S, 4, 1);
  glNormal3f(0.0f, 0.0f, -1.0f);
  q.disco(0.0, 1.25 * S, 4, 1);
  glTranslatef(0.0f, 0.0f, 0.35f * S);
  colour(core::kGrisB);
  const float d = 0.35f * S;
  for (const auto& [bx, by] : {std::pair{d, d}, std::pair{-d, d}, std::pair{-d, -d}, std::pair{d, -d}}) {
    glPushMatrix();
    glTranslatef(bx, by, 0.0f);
    q.esfera(0.25 * S, 8, 4);
    glPopMatrix();
  }
  glPopMatrix();
}

}  // namespace

void SimbolosPuntos(int node, int kind, int colour_index, float size, float x, float y, float z) {
  if (kind == 0) return;
  const bool general = core::same_text(input::ParamsCP.IDPU, "TOEF");
  int node_type = 0;
  if (general) {
    std::array<std::int32_t, 1> i{};
    std::array<double, 1> d{};
    std::string text;
    if (model::InfNudos(node, "TIPN", i, d, text) != 0) {
      core::STATUS = 1;
      return;
    }
    node_type = i[0];
  }
  const Interaccion& in = INTERACCION;
  const char mode = modo_dibujo();
  int slices = 12, stacks = in.PilasEsfera;
  if (mode == 'S') slices = in.Facetas;
  else if (mode == 'L') slices = 6;
  else if (mode == 'P') stacks = 12;
  colour(colour_index > 0 ? colour_index : core::kNudos);
  const double px = PROYECCION.TamPixel;
  const double f = factor_seccion();
  double R = 2.0 * f * std::sqrt(5.0 * size / kPi);
  R = std::max(R, px);
  if (node_type == 1) R = core::TAMMODELO.HayBNRE == 0 ? std::min(R, 10.0 * px) : std::min(R, 6.0 * px / f);
  const int code = std::abs(kind);
  if (code == kSeleccionado) R = std::min(R, 3.0 * px / f);
  const Cuadrica q(mode == 'S' ? GLU_FILL : mode == 'P' ? GLU_POINT : GLU_LINE);
  auto sphere = [&](double r) {
    glPushMatrix();
    glTranslatef(x, y, z);
    q.esfera(r, slices, stacks);
    glPopMatrix();
  };
  if (ATRIB_DIBUJO.NudosEsfericos != 0) {
    sphere(mode == 'L' ? std::min(R, 3.0 * px / f) : R);
  } else if (code == kSeleccionado) {
    sphere(R);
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
    if (k.anillo)
      ring(q, k.eje, x, y, z, S);
    else
      SimbolosApoyos(k.apoyo, x, y, z, S);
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
