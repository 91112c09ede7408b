// The member's local frame (direction cosines from I, J and the auxiliary
// point K, the roll about the member's axis), the extrusion of a section
// outline along a member in that frame, facet normals, the face groups of
// the built-in drawings and the axes glyphs of the model and the elements.
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/colors.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/fatal.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "view3d/members.hpp"
#include "view3d/quadric.hpp"
#include "view3d/view_state.hpp"
#include "view3d/views.hpp"

namespace view3d {

using namespace core::literals;

namespace {

// Compared with squared lengths in CosenosDirectores, so there it stands for a length of 1e-4: a
// member of 0.0001 has L2 = 1e-8, which isn't greater, and counts as zero length. The test for a
// vertical member uses it directly on a cosine.
constexpr double kTope = 1.0e-8;
constexpr float kTopeF = 1.0e-8f;
constexpr double kGrados = 180.0 / 3.14159265359;
constexpr int kMaxInformes = 31;  // reports of an aligned K shown before they go to the warnings file only

std::string coords(std::string_view head, const Vertice& p) {
  return core::fmt("(A,3G14.6)", {head, p[0], p[1], p[2]});
}

void notice(std::string_view mode, std::span<const std::string> lines) {
  core::AVISOS(mode, lines, 80, static_cast<int>(lines.size()));
}

}  // namespace

EjesLocales CosenosDirectores(const Vertice& I, const Vertice& J, const Vertice& K, int line) {
  EjesLocales a;
  const std::array<double, 3> d{static_cast<double>(J[0]) - I[0], static_cast<double>(J[1]) - I[1],
                                static_cast<double>(J[2]) - I[2]};
  const double L2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  // Written as a negated comparison so that a NaN coordinate also lands in the error branch
  // instead of reaching the division by L.
  if (!(L2 > kTope)) {
    const std::array<std::string, 5> lines{
        "Error en CosDir", std::string("   En cálculo de cosenos directores eje x. Longitud cero"_l1),
        core::fmt("('   Linea = ',I4)", {line}), coords("   coI = ", I), coords("   coJ = ", J)};
    notice("SEGUIR", lines);
    return a;
  }
  const double L = std::sqrt(L2);
  const std::array<double, 3> x{d[0] / L, d[1] / L, d[2] / L};
  std::array<double, 3> y{}, z{};
  // The global origin stands for "no auxiliary point". A K within 1e-8 of it in all three
  // coordinates takes the default orientation, so the origin can't serve as a real K.
  const bool no_k = std::abs(K[0]) < kTopeF && std::abs(K[1]) < kTopeF && std::abs(K[2]) < kTopeF;
  if (no_k) {
    const double s = std::sqrt(x[0] * x[0] + x[1] * x[1]);
    if (s < kTope) {
      // A vertical member without K: y' is global +X (the horizontal rule
      // has no direction to go by).
      y = {1.0, 0.0, 0.0};
      z = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
    } else {
      // Without K, y' is kept horizontal and z' = x' × y' gets the vertical component s, which is
      // positive, so z' points upward. A member along +X gives y' = (0,1,0) and z' = (0,0,1).
      y = {-x[1] / s, x[0] / s, 0.0};
      z = {-x[0] * x[2] / s, -x[1] * x[2] / s, s};
    }
  } else {
    const std::array<double, 3> k{static_cast<double>(K[0]) - I[0], static_cast<double>(K[1]) - I[1],
                                  static_cast<double>(K[2]) - I[2]};
    // The cross product of the member and I-K is normal to the plane that holds both; it becomes
    // z', and y' = z' × x' then lies in that plane on K's side. For a member along +X with K
    // towards +Y, z' is +Z and y' is +Y.
    const std::array<double, 3> n{d[1] * k[2] - d[2] * k[1], d[2] * k[0] - d[0] * k[2], d[0] * k[1] - d[1] * k[0]};
    const double n2 = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
    // n2 is the square of the member's length times K's distance from its axis, so a K on the axis
    // gives zero and leaves no plane to orient the section by. With a length of 10, a distance of
    // 1e-5 is already refused.
    if (!(n2 > kTope)) {
      int& count = ESTADO_MIEMBROS.ErroresCosDir;
      const std::array<std::string, 7> lines{
          std::string("** ERROR ** En cálculo de cosenos directores de RepElementos3D"_l1),
          "            Punto auxiliar K alineado con eje x del elemento",
          core::fmt("('   Linea = ',I4)", {line}),
          coords("   coI   =", I),
          coords("   coJ   =", J),
          coords("   coK   =", K),
          core::fmt("('   dlony2 = ',G14.6,' <= topeR = ',G14.6)", {n2, kTope})};
      // The count lives in ESTADO_MIEMBROS and carries over from one member to the next. Counts 0
      // to 30 are shown, the one at 30 followed by the "too many" notice; from then on the count
      // stands still at 31 and reports go out with the mode IFAVS.
      if (count < kMaxInformes) {
        notice("SEGUIR", lines);
        if (count == kMaxInformes - 1)
          core::AVISOS_T("SEGUIR", "*** Número excesivo de errores. Ver archivo de avisos"_l1);
        ++count;
      } else {
        notice("IFAVS", lines);
      }
      return a;
    }
    const double nl = std::sqrt(n2);
    z = {n[0] / nl, n[1] / nl, n[2] / nl};
    y = {z[1] * x[2] - z[2] * x[1], z[2] * x[0] - z[0] * x[2], z[0] * x[1] - z[1] * x[0]};
  }
  for (std::size_t i = 0; i < 3; ++i) {
    a.e[0][i] = static_cast<float>(x[i]);
    a.e[1][i] = static_cast<float>(y[i]);
    a.e[2][i] = static_cast<float>(z[i]);
  }
  a.completos = true;
  return a;
}

float AnguloVectores(const Vertice& u, const Vertice& v) {
  float q = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
  // Rounding can carry the product of two unit vectors just past 1, where acos would return NaN.
  q = std::clamp(q, -1.0f, 1.0f);
  if (q == 0.0f) return u[2] > 0.0f ? 90.0f : 270.0f;
  const float a = static_cast<float>(std::acos(q) * kGrados);
  return u[2] >= 0.0f ? a : static_cast<float>(360.0 - a);
}

// Roll of the member about its own axis, in degrees, read from where y' of CosenosDirectores ends
// up. Gives 0 when the frame can't be formed, so the caller gets a usable angle but no sign of the
// failure beyond the notice.
float AnguloGiro(const Vertice& I, const Vertice& J, const Vertice& K, const Vertice& reference, int line) {
  const EjesLocales a = CosenosDirectores(I, J, K, line);
  if (!a.completos) return 0.0f;
  const auto& x = a.e[0];
  const auto& y = a.e[1];
  float roll = 0.0f;
  // For a vertical member y' is horizontal, so its height can't tell the two half turns apart as
  // AnguloVectores needs. The angle is measured from global +Y instead, with the sign of y'[0]: y'
  // = (1,0,0) gives 90 and (-1,0,0) gives -90.
  if (std::abs(x[0]) <= kTopeF && std::abs(x[1]) <= kTopeF && std::abs(x[2]) >= 1.0f - kTopeF) {
    roll = static_cast<float>(std::acos(std::clamp(y[1], -1.0f, 1.0f)) * kGrados);
    if (y[0] < 0.0f) roll = -roll;
  } else {
    roll = AnguloVectores(y, reference);
  }
  return std::isfinite(roll) ? roll : 0.0f;
}

// Unit normal of (P1 - P0) × (P2 - P0), so points that run counterclockwise to the viewer give a
// normal towards the viewer. `normal` is input as well as output: on most failures it keeps its
// value, and so the loops over faces start it at +z and carry it from one facet to the next.
void NormalCara(const Vertice& P0, const Vertice& P1, const Vertice& P2, Vertice& normal, int number) {
  const Vertice A{P1[0] - P0[0], P1[1] - P0[1], P1[2] - P0[2]};
  const Vertice B{P2[0] - P0[0], P2[1] - P0[1], P2[2] - P0[2]};
  auto zero = [](const Vertice& v) { return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f; };
  if (zero(A) || zero(B)) {
    auto three = [](std::string_view head, const Vertice& v) { return core::fmt("(A,3F8.3)", {head, v[0], v[1], v[2]}); };
    const std::array<std::string, 8> lines{"Error en ProdVec",
                                           std::string("Puntos no válidos para producto vectorial"_l1),
                                           core::fmt("('Linea/polígono/cara = ',I4)"_l1, {number}),
                                           three("cP0 = ", P0),
                                           three("cP1 = ", P1),
                                           three("cP2 = ", P2),
                                           three("v1  = ", A),
                                           three("v2  = ", B)};
    notice("SEGUIR", lines);
    return;
  }
  const Vertice n{A[1] * B[2] - A[2] * B[1], A[2] * B[0] - A[0] * B[2], A[0] * B[1] - A[1] * B[0]};
  if (zero(n)) {
    // Three points on a line: a flat facet faces +z; any other has no
    // normal to give, and the one in force stays.
    if (P0[2] == P1[2] && P1[2] == P2[2]) normal = {0.0f, 0.0f, 1.0f};
    return;
  }
  const float l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  // n can be non-zero and still have a float length of 0, because the squares underflow
  // (components near 1e-25), or an infinite one when they overflow. The previous normal is kept in
  // both cases.
  if (!(l > 0.0f) || !std::isfinite(l)) return;
  normal = {n[0] / l, n[1] / l, n[2] / l};
}

float marco_miembro(const Vertice& I, const Vertice& J, const Vertice& K, int element, float extra_roll) {
  float roll = 0, elevation = 0, azimuth = 0;
  VtM_angulosSegmento(I, J, K, element, roll, elevation, azimuth);
  roll += extra_roll;
  if (!std::isfinite(roll)) roll = 0.0f;
  // OpenGL applies the last call first: a point is rolled about x, raised about y, turned about z
  // and then moved to I. In another order the roll would no longer be about the member's axis.
  glTranslatef(I[0], I[1], I[2]);
  glRotatef(azimuth, 0.0f, 0.0f, 1.0f);
  glRotatef(elevation, 0.0f, 1.0f, 0.0f);
  glRotatef(roll, 1.0f, 0.0f, 0.0f);
  const float dx = J[0] - I[0], dy = J[1] - I[1], dz = J[2] - I[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void RepPerfilExtruido(const Vertice& start, const Vertice& end, const Vertice& K, const Contorno& c, int part,
                       std::span<const int> colours, std::span<const float> values, int element, bool start_cap,
                       bool end_cap, bool by_values, bool closed) {
  const int k = c.puntos[static_cast<std::size_t>(part)];
  if (k <= 0) return;
  const float dx = end[0] - start[0], dy = end[1] - start[1], dz = end[2] - start[2];
  const float L = std::sqrt(dx * dx + dy * dy + dz * dz);
  // The first k points are the outline at the start, the next k the same outline at x = L. colours
  // and values follow the same numbering: with k = 4, outline point 1 is entry 1 at the start and
  // entry 5 at the end.
  std::vector<Vertice> ring(static_cast<std::size_t>(2 * k));
  for (int j = 0; j < k; ++j) {
    ring[static_cast<std::size_t>(j)] = {0.0f, c.y(part, j), c.z(part, j)};
    ring[static_cast<std::size_t>(k + j)] = {L, c.y(part, j), c.z(part, j)};
  }
  double beta = 0;
  // Read before glPushMatrix, so that the early return leaves the matrix stack balanced.
  if (dato_seccion(element, "Beta", beta) != 0) {
    core::ErrorIrrecuperable("RepPerfilExtruido");
    return;
  }
  glPushMatrix();
  marco_miembro(start, end, K, element, static_cast<float>(beta));
  const bool edges = ATRIB_DIBUJO.SolidoBordes != 0;
  std::vector<Vertice> v;
  std::vector<int> cs;
  std::vector<float> vs;
  // One polygon through the vertices of the buffer listed in `at`.
  auto polygon = [&](std::span<const int> at, std::string_view word) {
    v.clear();
    cs.clear();
    vs.clear();
    for (int i : at) {
      const auto u = static_cast<std::size_t>(i);
      v.push_back(ring[u]);
      // Spans shorter than 2k are accepted: a point beyond their end takes colour 0 and value 0.
      cs.push_back(u < colours.size() ? colours[u] : 0);
      vs.push_back(u < values.size() ? values[u] : 0.0f);
    }
    if (by_values)
      VtM_poligonoBandas(vs, v, edges, word);
    else
      VtM_poligono(cs, v, edges, word);
  };
  std::vector<int> at;
  if (start_cap) {
    at.clear();
    // Walked backwards, opposite to the end cap, so that the two caps face opposite ways along the
    // member.
    for (int j = k - 1; j >= 0; --j) at.push_back(j);
    polygon(at, "peri");
  }
  Vertice normal{0.0f, 0.0f, 1.0f};
  // A closed outline has one more side, from its last point back to the first. With k = 4 and j =
  // 3 the side is {3, 0, 4, 7}; an open outline stops at j = 2.
  const int sides = closed ? k : k - 1;
  for (int j = 0; j < sides; ++j) {
    const int n = (j + 1) % k;
    const std::array<int, 4> f{j, n, k + n, k + j};
    NormalCara(ring[static_cast<std::size_t>(f[0])], ring[static_cast<std::size_t>(f[1])],
               ring[static_cast<std::size_t>(f[2])], normal, element);
    glNormal3fv(normal.data());
    polygon(f, "long");
  }
  if (end_cap) {
    at.clear();
    for (int j = 0; j < k; ++j) at.push_back(k + j);
    polygon(at, "peri");
  }
  if (modo_dibujo() == 'P') {
    // The mid-section of the piece.
    v.assign(static_cast<std::size_t>(k), {});
    cs.assign(static_cast<std::size_t>(k), 0);
    vs.assign(static_cast<std::size_t>(k), 0.0f);
    for (int j = 0; j < k; ++j) {
      const auto a = static_cast<std::size_t>(j), b = static_cast<std::size_t>(k + j);
      for (std::size_t q = 0; q < 3; ++q) v[a][q] = (ring[a][q] + ring[b][q]) / 2;
      const int c1 = a < colours.size() ? colours[a] : 0, c2 = b < colours.size() ? colours[b] : 0;
      // Integer mean of the two end colour numbers, rounded down: 5 and 8 give 6.
      cs[a] = (c1 + c2) / 2;
      vs[a] = ((a < values.size() ? values[a] : 0.0f) + (b < values.size() ? values[b] : 0.0f)) / 2;
    }
    if (by_values)
      VtM_poligonoBandas(vs, v, edges, "long");
    else
      VtM_poligono(cs, v, edges, "long");
  }
  glPopMatrix();
}

// Draws faces from tables stored by columns: CPUN holds all x, then all y, then all z, and `table`
// and `colours` hold the first vertex of every face, then the second ones. With 6 faces, vertex 1
// of face 2 (both from 0) is entry 2 + 1·6 = 8. Point numbers in the table start at 1.
void RepCarasPoligonos(int points, int faces, int vertices, std::span<const float> CPUN, std::span<const int> table,
                       std::span<const int> colours) {
  Proyeccion& p = PROYECCION;
  Interaccion& in = INTERACCION;
  const float alpha = p.Alfa;
  const int transparency = in.Transparencia;
  // Alfa is shared drawing state that colour_alpha in members.cpp also reads, so the caller's
  // value is kept above and put back after the last face.
  p.Alfa = 0.75f;
  const char mode = modo_dibujo();
  if (mode == 'S')
    glPolygonMode(GL_BACK, GL_FILL);
  else if (mode == 'A')
    glPolygonMode(GL_BACK, GL_LINE);
  else if (mode == 'P')
    glPolygonMode(GL_BACK, GL_POINT);
  std::vector<Vertice> v;
  std::vector<int> cs;
  Vertice normal{0.0f, 0.0f, 1.0f};
  for (int f = 0; f < faces; ++f) {
    auto entry = [&](std::span<const int> t, int i) {
      const auto at = static_cast<std::size_t>(f) + static_cast<std::size_t>(i) * static_cast<std::size_t>(faces);
      return at < t.size() ? t[at] : 0;
    };
    // A negative first colour marks a face to be blended; the sign is only a flag and is dropped
    // by the abs when the colours are collected.
    const bool blend = entry(colours, 0) < 0;
    if (blend) glEnable(GL_BLEND);
    v.clear();
    cs.clear();
    for (int i = 0; i < vertices; ++i) {
      const int point = entry(table, i);
      // A number outside 1 to points ends the face, so faces with fewer vertices can share the
      // table: a triangle in a table four wide has 0 in its last column.
      if (point < 1 || point > points) break;
      const auto r = static_cast<std::size_t>(point - 1), n = static_cast<std::size_t>(points);
      if (r + 2 * n >= CPUN.size()) break;
      v.push_back({CPUN[r], CPUN[r + n], CPUN[r + 2 * n]});
      cs.push_back(std::abs(entry(colours, i)));
    }
    if (v.empty()) {
      if (blend) glDisable(GL_BLEND);
      // A face without vertices ends the whole drawing, not just that face, so the filled faces
      // must come first in the table. Blending is switched off before leaving.
      break;
    }
    if (v.size() >= 3) {
      // Uses the first, second and last vertices, that is, the two edges that meet at the first
      // one.
      NormalCara(v[0], v[1], v.back(), normal, 0);
      glNormal3fv(normal.data());
    }
    VtM_poligono(cs, v, false, "long");
    if (blend) glDisable(GL_BLEND);
  }
  p.Alfa = alpha;
  in.Transparencia = transparency;
}

// Sizes are multiples of TamPixel, so the glyph doesn't grow with the model. For "Modelo" the
// shaft is 65 long, the head 19.5 long with radius 7.8; otherwise 32.5, 13 and 6.5. The model's
// glyph is compiled into a list, the other is drawn at once in the current frame.
void EjesGlifo(std::string_view what) {
  const bool model = core::trimmed(what) == "Modelo";
  const double s = 65.0 * PROYECCION.TamPixel;
  const double A = model ? s : s / 2;
  const double H = model ? 0.3 * A : 0.4 * A;
  const double R = model ? 0.4 * H : 0.5 * H;
  const double shaft = 0.35 * R;
  if (model) {
    VtM_creaFuente(30, core::kGrisO, 1, 4, 0.0f, 1.2f * ATRIB_DIBUJO.AlturasTexto[0], 0.5f);
    // GL_COMPILE records without drawing, so the glyph appears only when the list is called. The
    // sizes are recorded as numbers: a change of TamPixel shows only after the list is compiled
    // again.
    glNewList(kListaEjes, GL_COMPILE);
  }
  {
    const Cuadrica q(GLU_FILL);
    struct Eje {
      int colour;
      float angle, rx, ry;  // the turn that lays local +z along the axis
      std::array<double, 3> head;
      int head_stacks;
    };
    // Cylinders grow along local +z: 90 degrees about y lays it along X, -90 about x lays it along
    // Y, and Z needs no turn.
    const std::array<Eje, 3> axes{Eje{core::kRojoM, 90.0f, 0.0f, 1.0f, {A, 0, 0}, 1},
                                  Eje{core::kVerdeM, -90.0f, 1.0f, 0.0f, {0, A, 0}, 3},
                                  Eje{core::kAzulM, 0.0f, 0.0f, 0.0f, {0, 0, A}, 1}};
    for (const Eje& e : axes) {
      color_gl(e.colour, 1.0f);
      glPushMatrix();
      if (e.angle != 0.0f) glRotatef(e.angle, e.rx, e.ry, 0.0f);
      q.cilindro(shaft, shaft, A, 12, 1);
      glPopMatrix();
      glPushMatrix();
      // The translation comes before the turn, so head is given in the glyph's own axes and not in
      // the turned ones.
      glTranslated(e.head[0], e.head[1], e.head[2]);
      if (e.angle != 0.0f) glRotatef(e.angle, e.rx, e.ry, 0.0f);
      q.cilindro(R, 0.0, H, 12, e.head_stacks);
      glPopMatrix();
    }
  }
  if (model) {
    const auto t = static_cast<float>(A + H);
    VtM_texto(t, 0.0f, 0.0f, "X");
    VtM_texto(0.0f, t, 0.0f, "Y");
    VtM_texto(0.0f, 0.0f, t, "Z");
    glEndList();
  }
}

void EjesElementos(int element) {
  if (ATRIB_DIBUJO.EjesElementos == 0) return;
  const int state = ATRIB_DIBUJO.EstadoCarga;
  // State 0 means no load state, and the factor 0 then makes posicion_nudo return the undeformed
  // positions.
  const float factor = state >= 1 ? TIPO_RESUL.FactorDeformada : 0.0f;
  Vertice I{}, J{}, K{};
  if (extremos_elemento(element, state, factor, I, J) != 0 || punto_auxiliar(element, K) != 0) {
    core::ErrorIrrecuperable("EjesElementos");
    return;
  }
  glPushMatrix();
  const float L = marco_miembro(I, J, K, element);
  // The frame already has x along the member, so this sets the glyph at a fifth of its length from
  // I.
  glTranslatef(0.2f * L, 0.0f, 0.0f);
  EjesGlifo("Elementos");
  glPopMatrix();
}

}  // namespace view3d
