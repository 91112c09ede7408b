// Profiled members drawn with their real cross-section: the outline of the
// section built from the element's section data (I, IPN, round and
// rectangular tubes, rectangles), the member cut into pieces along its
// length, and the value or colour of every outline vertex, so that the
// solid members carry the bands of the result shown along the member and,
// for stresses, across the section.
#include <cmath>
#include <string>
#include <vector>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/number_text.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "results/laws.hpp"
#include "view3d/diagrams.hpp"
#include "view3d/members.hpp"
#include "view3d/view_state.hpp"

namespace view3d {

namespace {

constexpr int kFilasPerfil = 36;  // row capacity of the I and IPN outlines
constexpr int kFilasTubo = 32;    // of the tubes and rectangles
constexpr double kDosPi = 6.28318530718;

// The corner laws of a member: m stations, each corner's values.
struct LeyesEsquinas {
  int m = 2;
  std::array<std::vector<float>, 4> c;
  std::array<std::span<const float>, 4> spans() const { return {c[0], c[1], c[2], c[3]}; }
};

// Kind, component and the corner laws of the element for the section
// renderers: the end values at both ends for the kinds without laws; for
// stresses one law per corner (the normal stress of that corner for TEVM);
// for forces and displacements one law at every corner.
LeyesEsquinas corner_laws(int element, const DescriptorDiagrama& d, const std::array<float, 2>& ends) {
  LeyesEsquinas L;
  const bool tens = core::same_text(d.tipo, "TENS");
  const bool laws = tens || core::same_text(d.tipo, "ESFU") || core::same_text(d.tipo, "DESP");
  if (!laws) {
    for (auto& c : L.c) c = {ends[0], ends[1]};
    return L;
  }
  L.m = results::NPtsEsf;
  const int state = ATRIB_DIBUJO.EstadoCarga;
  for (auto& c : L.c) c.assign(static_cast<std::size_t>(L.m), 0.0f);
  if (tens) {
    const std::string_view comp = core::same_text(d.componente, "TEVM") ? std::string_view("SxE ") : d.componente;
    for (int w = 1; w <= 4; ++w) DatosLeyes(d.tipo, comp, element, state, L.c[static_cast<std::size_t>(w - 1)], w);
  } else {
    DatosLeyes(d.tipo, d.componente, element, state, L.c[0], 1);
    for (int w = 1; w < 4; ++w) L.c[static_cast<std::size_t>(w)] = L.c[0];
  }
  return L;
}

// Pieces take the bands of their values, except in the geometry and for
// the selected or shown element, which keep their colours.
bool by_values(const DescriptorDiagrama& d) {
  return !core::same_text(d.tipo, "GEOM") && !core::same_text(d.tipo, "SELE");
}

// What to do after a piece: nothing, or stop with the notice of the renderer.
enum class Tras { Nada, Perfil, Tubo };

struct Miembro {
  int element = 0;
  Vertice I{}, J{}, K{};
  std::array<int, 2> colours{};
  std::array<float, 2> values{};
};

// Cuts the member into the pieces between its stations and extrudes every
// part of the outline along each; false when STATUS stopped it.
bool pieces(const Miembro& m, const Contorno& c, double b, double h, const DescriptorDiagrama& d,
            const LeyesEsquinas& L, bool caps, bool values_switch, Tras after) {
  const int n = L.m;
  std::vector<int> colours;
  std::vector<float> values;
  for (int p = 0; p < c.partes; ++p) {
    const int k = c.puntos[static_cast<std::size_t>(p)];
    colours.assign(static_cast<std::size_t>(2 * k), 0);
    values.assign(static_cast<std::size_t>(2 * k), 0.0f);
    for (int i = 0; i < n - 1; ++i) {
      Vertice S{}, E{};
      for (std::size_t q = 0; q < 3; ++q) {
        const float span = m.J[q] - m.I[q];
        S[q] = m.I[q] + span * static_cast<float>(i) / static_cast<float>(n - 1);
        E[q] = m.I[q] + span * static_cast<float>(i + 1) / static_cast<float>(n - 1);
      }
      if (n == 2) {
        std::fill_n(colours.begin(), k, m.colours[0]);
        std::fill_n(colours.begin() + k, k, m.colours[1]);
        std::fill_n(values.begin(), k, m.values[0]);
        std::fill_n(values.begin() + k, k, m.values[1]);
      } else {
        ValoresContorno(b, h, c, p, L.spans(), i, values, d.componente);
      }
      RepPerfilExtruido(S, E, m.K, c, p, colours, values, m.element, caps && i == 0, caps && i == n - 2,
                        n > 2 || values_switch, true);
      if (after != Tras::Nada && core::STATUS != 0) {
        std::string text;
        if (after == Tras::Perfil) {
          text = "Elemento    con longitud cero";
          core::eslii(m.element, 9, 4, text, "D");
        } else {
          text = core::fmt("('Elemento:',I6,' tiene longitud cero)')", {m.element});
        }
        core::AVISOS_T("SEGUIR", text);
        return false;
      }
    }
  }
  return true;
}

// The edges switch set for the drawing of one member, put back on every
// way out.
class Bordes {
 public:
  explicit Bordes(bool off) : saved_(ATRIB_DIBUJO.SolidoBordes) {
    if (off) ATRIB_DIBUJO.SolidoBordes = 0;
  }
  ~Bordes() { ATRIB_DIBUJO.SolidoBordes = saved_; }
  Bordes(const Bordes&) = delete;
  Bordes& operator=(const Bordes&) = delete;
  int saved() const { return saved_; }

 private:
  int saved_;
};

// Section values times the section size factor; false (after the fatal
// report) when one cannot be had.
bool read_section(int element, std::string_view who, std::initializer_list<std::pair<std::string_view, double*>> items) {
  const float f = factor_seccion();
  for (const auto& [name, out] : items) {
    if (dato_seccion(element, name, *out) != 0) {
      core::ErrorIrrecuperable(who);
      return false;
    }
    *out *= f;
  }
  return true;
}

bool auxiliary(Miembro& m, std::string_view who) {
  if (punto_auxiliar(m.element, m.K) != 0) {
    core::ErrorIrrecuperable(who);
    return false;
  }
  return true;
}

Miembro member(int element, const Vertice& I, const Vertice& J, const std::array<int, 2>& colours,
               const std::array<float, 2>& values) {
  return Miembro{element, I, J, {}, colours, values};
}

bool half_profile(std::string_view series) { return !series.empty() && series[0] == 'M'; }

// The outline of an I-shaped section from its upper half (web face round
// the upper flange to the other web face): a half profile closes it across
// the web's free end and shifts it so that the flange's outer face lies
// `shift` lower; a whole one mirrors it below the y axis.
void complete(Contorno& c, std::span<const std::array<double, 2>> upper, double e, bool half, double shift) {
  const int n = static_cast<int>(upper.size());
  for (int i = 0; i < n; ++i) c.pon(0, i, upper[static_cast<std::size_t>(i)][0], upper[static_cast<std::size_t>(i)][1]);
  c.partes = 1;
  if (half) {
    c.pon(0, n, -e / 2, 0.0);
    c.pon(0, n + 1, e / 2, 0.0);
    for (int i = 0; i < n + 2; ++i) c.pon(0, i, c.y(0, i), c.z(0, i) - shift);
    c.puntos[0] = n + 2;
    return;
  }
  for (int i = 0; i < n; ++i) {
    const auto& p = upper[static_cast<std::size_t>(n - 1 - i)];
    c.pon(0, n + i, p[0], -p[1]);
  }
  c.puntos[0] = 2 * n;
}

}  // namespace

// ---- outlines --------------------------------------------------------------------

void ContornoPerfilI(double b, double h, double h1, double e, double e1, double r, double u, Contorno& c,
                     std::string_view form) {
  const bool half = core::same_text(form, "MPer");
  const double H = half ? 2 * h : h, H1 = half ? 2 * h1 : h1;
  c.limpia();
  c.filas = kFilasPerfil;
  const std::array<std::array<double, 2>, 8> upper{{{e / 2, H1 / 2},
                                                    {e / 2 + r, H / 2 - e1},
                                                    {b / 2, H / 2 - e1},
                                                    {b / 2, H / 2},
                                                    {-b / 2, H / 2},
                                                    {-b / 2, H / 2 - e1},
                                                    {-e / 2 - r, H / 2 - e1},
                                                    {-e / 2, H1 / 2}}};
  complete(c, upper, e, half, H / 2 - u);
}

void ContornoPerfilIPN(double b, double h, double h1, double e, double e2, double r, double t, double u,
                       Contorno& c, std::string_view form, std::string_view series) {
  const bool half = core::same_text(form, "MPer");
  const double H = half ? 2 * h : h, H1 = half ? 2 * h1 : h1;
  c.limpia();
  c.filas = kFilasPerfil;
  const double root = 0.95 * H1 / 2;
  const std::array<std::array<double, 2>, 5> right{{{e / 2, root},
                                                    {e / 2 + r, root + 0.6 * r},
                                                    {b / 2 - t / 2, H / 2 - e2 - 0.6 * t},
                                                    {b / 2, H / 2 - e2},
                                                    {b / 2, H / 2}}};
  std::array<std::array<double, 2>, 10> upper{};
  for (std::size_t i = 0; i < 5; ++i) {
    upper[i] = right[i];
    upper[9 - i] = {-right[i][0], right[i][1]};
  }
  complete(c, upper, e, half, H / 2 - u);
  if (half) return;
  if (core::same_text(series, "IPNC")) {
    // Two IPN side by side, their flange tips touching on the axis.
    for (int i = 0; i < 20; ++i) {
      const double y = c.y(0, i) + b / 2;
      c.pon(0, i, y, c.z(0, i));
      c.pon(1, i, -y, c.z(0, i));
    }
    c.partes = 2;
    c.puntos[1] = 20;
  }
}

void ContornoRectangulo(double b, double h, int nb, int nh, Contorno& c) {
  c.limpia();
  c.filas = kFilasTubo;
  c.partes = 1;
  if (nb == 2 && nh == 2) {
    c.pon(0, 0, b / 2, h / 2);
    c.pon(0, 1, -b / 2, h / 2);
    c.pon(0, 2, -b / 2, -h / 2);
    c.pon(0, 3, b / 2, -h / 2);
    c.puntos[0] = 4;
    return;
  }
  const int q = std::max(nh / 2, 1), s = std::max(nb / 2, 1);
  // Round the perimeter from (b/2, 0): up the right side, along the top,
  // down the left side, along the bottom, up to the start; each point the
  // start of a step of h/(2q) or b/(2s).
  struct Lado {
    int steps;
    double y0, z0, dy, dz;
  };
  const std::array<Lado, 5> sides{Lado{q, b / 2, 0.0, 0.0, h / (2 * q)}, Lado{2 * s, b / 2, h / 2, -b / (2 * s), 0.0},
                                   Lado{2 * q, -b / 2, h / 2, 0.0, -h / (2 * q)},
                                   Lado{2 * s, -b / 2, -h / 2, b / (2 * s), 0.0},
                                   Lado{q, b / 2, -h / 2, 0.0, h / (2 * q)}};
  int n = 0;
  for (const Lado& l : sides)
    for (int j = 0; j < l.steps && n < c.filas; ++j, ++n) c.pon(0, n, l.y0 + j * l.dy, l.z0 + j * l.dz);
  c.puntos[0] = n;
}

bool ContornoTuboCircular(int element, float factor, Contorno& c) {
  double De = 0, et = 0;
  if (dato_seccion(element, "De", De) != 0 || dato_seccion(element, "et", et) != 0) return false;
  c.limpia();
  c.filas = kFilasTubo;
  const double R = De * factor / 2, w = et * factor;
  const int k = std::min(c.filas / 2, 12);
  const double inner = R != 0.0 ? (R - w) / R : 0.0;
  for (int j = 0; j < k; ++j) {
    const double t = j * kDosPi / k;
    c.pon(0, j, R * std::cos(t), R * std::sin(t));
    c.pon(1, j, inner * R * std::cos(t), inner * R * std::sin(t));
  }
  c.partes = 2;
  c.puntos = {k, k};
  return true;
}

bool ContornoTuboRectangular(int element, float factor, Contorno& c) {
  double b = 0, h = 0, e = 0;
  if (dato_seccion(element, "b", b) != 0 || dato_seccion(element, "h", h) != 0 || dato_seccion(element, "e", e) != 0)
    return false;
  b *= factor;
  h *= factor;
  e *= factor;
  c.limpia();
  c.filas = kFilasTubo;
  const std::array<std::array<double, 2>, 8> outer{{{b / 2, h / 2 - e},
                                                    {b / 2 - e, h / 2},
                                                    {-(b / 2 - e), h / 2},
                                                    {-b / 2, h / 2 - e},
                                                    {-b / 2, -(h / 2 - e)},
                                                    {-(b / 2 - e), -h / 2},
                                                    {b / 2 - e, -h / 2},
                                                    {b / 2, -(h / 2 - e)}}};
  const double fy = b != 0.0 ? (b - e) / b : 0.0, fz = h != 0.0 ? (h - e) / h : 0.0;
  for (int j = 0; j < 8; ++j) {
    const auto& p = outer[static_cast<std::size_t>(j)];
    c.pon(0, j, p[0], p[1]);
    c.pon(1, j, p[0] * fy, p[1] * fz);
  }
  c.partes = 2;
  c.puntos = {8, 8};
  return true;
}

void ValoresContorno(double b, double h, const Contorno& c, int part, const std::array<std::span<const float>, 4>& corners,
                     int i, std::span<float> values, std::string_view component) {
  const int k = c.puntos[static_cast<std::size_t>(part)];
  const bool absolute = core::same_text(component, "TEVM");
  for (int ring = 0; ring < 2; ++ring) {
    const auto station = static_cast<std::size_t>(i + ring);
    std::array<double, 4> v{};
    for (std::size_t w = 0; w < 4; ++w) v[w] = station < corners[w].size() ? corners[w][station] : 0.0;
    for (int j = 0; j < k; ++j) {
      const double U = b != 0.0 ? (c.y(part, j) + b / 2) / b : 0.5;
      const double V = h != 0.0 ? (c.z(part, j) + h / 2) / h : 0.5;
      double x = v[0] * (1 - U) * (1 - V) + v[1] * U * (1 - V) + v[2] * U * V + v[3] * (1 - U) * V;
      if (absolute) x = std::abs(x);
      const auto at = static_cast<std::size_t>(ring * k + j);
      if (at < values.size()) values[at] = static_cast<float>(x);
    }
  }
}

// ---- renderers -------------------------------------------------------------------

void RepPerfilesE(int element, const Vertice& I, const Vertice& J, const std::array<int, 2>& colours,
                  const std::array<float, 2>& values, std::string_view series) {
  const bool half = half_profile(series);
  double b = 0, h = 0, h1 = 0, e = 0, e1 = 0, ez = 0;
  if (!read_section(element, "RepPerfilesE", {{"b", &b}, {"h", &h}, {"h1", &h1}, {"e", &e}, {"e1", &e1}})) return;
  if (half && !read_section(element, "RepPerfilesE", {{"ez", &ez}})) return;
  const double r = half ? h - (h1 + e1) : (h - h1 - 2 * e1) / 2;
  const double u = half ? ez : h / 2;
  Contorno c;
  ContornoPerfilI(b, h, h1, e, e1, r, u, c, half ? "MPer" : "Perf");
  Miembro m = member(element, I, J, colours, values);
  if (!auxiliary(m, "RepPerfilesE")) return;
  const DescriptorDiagrama d = FactoresDiagramas(element);
  pieces(m, c, b, h, d, corner_laws(element, d, values), false, by_values(d), Tras::Perfil);
}

void RepPerfilIPN(int element, const Vertice& I, const Vertice& J, const std::array<int, 2>& colours,
                  const std::array<float, 2>& values, std::string_view series) {
  const bool half = half_profile(series);
  double b = 0, h = 0, h1 = 0, e = 0, e1 = 0, e2 = 0, ez = 0;
  if (!read_section(element, "RepPerfilIPN", {{"b", &b}, {"h", &h}, {"h1", &h1}, {"e", &e}, {"e1", &e1}, {"e2", &e2}}))
    return;
  if (half && !read_section(element, "RepPerfilIPN", {{"ez", &ez}})) return;
  const double r = half ? h - (h1 + e1) : (h - h1 - 2 * e1) / 2;
  const double u = half ? ez : h / 2;
  Contorno c;
  ContornoPerfilIPN(b, h, h1, e, e2, r, 0.6 * r, u, c, half ? "MPer" : "Perf", series);
  Miembro m = member(element, I, J, colours, values);
  if (!auxiliary(m, "RepPerfilIPN")) return;
  const DescriptorDiagrama d = FactoresDiagramas(element);
  // Two IPN side by side span twice the width.
  const double width = core::same_text(series, "IPNC") ? 2 * b : b;
  pieces(m, c, width, h, d, corner_laws(element, d, values), false, by_values(d), Tras::Perfil);
}

void RepPerfilesTubulares(int element, const Vertice& I, const Vertice& J, const std::array<int, 2>& colours,
                          const std::array<float, 2>& values, std::string_view series) {
  const bool round = core::same_text(series, "TUBV") || core::same_text(series, "SHC") || core::same_text(series, "CIRC");
  const bool rectangular = core::same_text(series, "SHR") || core::same_text(series, "SHRC");
  if (!round && !rectangular) {
    core::AVISOS_T("SEGUIR", "** ERROR ** en RepPerfilesTubulares. Gama:" + core::padded(series, 8) + " no existe");
    core::STATUS = 1;
    return;
  }
  const float f = factor_seccion();
  Contorno c;
  if (!(round ? ContornoTuboCircular(element, f, c) : ContornoTuboRectangular(element, f, c))) return;
  Miembro m = member(element, I, J, colours, values);
  if (!auxiliary(m, "RepPerfilesTubulares")) return;
  const DescriptorDiagrama d = FactoresDiagramas(element);
  const LeyesEsquinas L = corner_laws(element, d, values);
  // A round tube shows no facet edges.
  const Bordes edges(round);
  double b = 0, h = 0;
  if (round) {
    if (!read_section(element, "RepPerfilesTubulares", {{"De", &b}})) return;
    h = b;
  } else if (!read_section(element, "RepPerfilesTubulares", {{"b", &b}, {"h", &h}})) {
    return;
  }
  pieces(m, c, b, h, d, L, false, by_values(d), Tras::Tubo);
}

void RepPerfilRECT(int element, const Vertice& I, const Vertice& J, float size, double& b, double& h,
                   const std::array<int, 2>& colours, const std::array<float, 2>& values) {
  if (b == 0.0 || h == 0.0) {
    // A box of the section's area, twice as deep as wide.
    b = std::sqrt(static_cast<double>(size) / 2);
    h = 2 * b;
  }
  const float f = factor_seccion();
  b *= f;
  h *= f;
  const std::string_view shown = TIPO_RESUL.Tipo;
  const bool plain = core::same_text(shown, "GEOM") || core::same_text(shown, "PROP") || core::same_text(shown, "MATE");
  Contorno c;
  ContornoRectangulo(b, h, plain ? 2 : 5, plain ? 2 : 5, c);
  Miembro m = member(element, I, J, colours, values);
  if (!auxiliary(m, "RepPerfilRECT")) return;
  const DescriptorDiagrama d = FactoresDiagramas(element);
  const LeyesEsquinas L = corner_laws(element, d, values);
  const bool values_switch = by_values(d);
  bool edges_on = false;
  {
    const Bordes edges(L.m >= 3);
    pieces(m, c, b, h, d, L, true, values_switch, Tras::Nada);
    edges_on = edges.saved() != 0;
  }
  if (!edges_on) return;
  // The box's edges over its subdivided faces: the four corners, both caps,
  // colour 0 at every vertex, so that only the outlines are drawn.
  ContornoRectangulo(b, h, 2, 2, c);
  LeyesEsquinas edge;
  for (auto& v : edge.c) v = {0.0f, 0.0f};
  Miembro bare = m;
  bare.colours = {0, 0};
  bare.values = {0.0f, 0.0f};
  pieces(bare, c, b, h, d, edge, true, false, Tras::Nada);
}

}  // namespace view3d
