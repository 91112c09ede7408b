// The diagram layer of the model window (list 2312): the descriptor of
// what each element shows, the laws at its stations, the diagram scale and
// the three diagram styles drawn in the member's frame.
#include "view3d/diagrams.hpp"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/fatal.hpp"
#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "model/element_info.hpp"
#include "results/constraint_info.hpp"
#include "results/displacement_info.hpp"
#include "results/force_laws.hpp"
#include "results/laws.hpp"
#include "results/stress_laws.hpp"
#include "view3d/colour_range.hpp"
#include "view3d/drawing_model.hpp"
#include "view3d/layers.hpp"
#include "view3d/list_chain.hpp"
#include "view3d/members.hpp"
#include "view3d/view_state.hpp"
#include "view3d/views.hpp"

namespace view3d {

using namespace core::literals;

namespace {

// Bounds of the largest value in EscalasDiagramas: the lower one keeps a range of zeros from
// dividing by zero, the upper one caps the divisor.
constexpr float kMinF = 1.0e-12f;
constexpr float kMaxF = 1.0e12f;

// Names of the section properties (PROE rows) and material values (PROM
// rows) a view shows.
constexpr std::string_view kPropiedades[] = {"A",  "Ay", "Az", "Ix", "Iy", "Iz", "Iyz", "Wx", "Wy", "Wz", "Im",
                                             "In", "b",  "h",  "De", "et", "h1", "e1",  "e",  "e2", "ez", "Beta"};
constexpr std::string_view kMateriales[] = {"E", "G", "Nu", "Rho", "Alfa", "SigP"};
// The position from 1 is the component number in the force laws, and the same holds for the
// stresses below; reordering a list would show another law under the name.
constexpr std::string_view kEsfuerzos[] = {"N", "Vy", "Vz", "T", "My", "Mz"};
constexpr std::string_view kTensiones[] = {"SxE", "Pa1E", "Pa2E", "TxyE", "TxzE", "TEVM"};

// Counts from 1, so that 0 is free to mean that the name is not in the list.
template <std::size_t N>
int index_of(const std::string_view (&names)[N], std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (core::same_text(name, names[i])) return static_cast<int>(i) + 1;
  return 0;
}

// A row outside the list gives its first or last name, never a read beyond it.
template <std::size_t N>
std::string_view name_at(const std::string_view (&names)[N], int row) {
  return names[static_cast<std::size_t>(std::clamp(row, 1, static_cast<int>(N)) - 1)];
}

enum class Estilo { Ninguno, Graduadas, Lineales, Solidos };

// The style a mode draws: the first whose switch is on ("Activos"), or the
// one the mode names when its switch is on.
Estilo style_of(std::string_view mode) {
  const AtribDibujo& a = ATRIB_DIBUJO;
  const std::string_view m = core::trimmed(mode);
  // With several switches on, the graduated lines win over the linear diagrams and these over the
  // solid ones: one call draws one style.
  if (m == "Activos") {
    if (a.DiagColores != 0) return Estilo::Graduadas;
    if (a.DiagLineal != 0) return Estilo::Lineales;
    if (a.DiagSolido != 0) return Estilo::Solidos;
    return Estilo::Ninguno;
  }
  if (m == "LineasGraduadas") return a.DiagColores != 0 ? Estilo::Graduadas : Estilo::Ninguno;
  if (m == "DiagramasLineales") return a.DiagLineal != 0 ? Estilo::Lineales : Estilo::Ninguno;
  if (m == "DiagramasSolidos") return a.DiagSolido != 0 ? Estilo::Solidos : Estilo::Ninguno;
  return Estilo::Ninguno;
}

// The kind the view shows; the design view shows the kind its drawing
// model was built with (constraints, or properties without them).
std::string shown_kind() {
  const std::string_view t = core::trimmed(TIPO_RESUL.Tipo);
  if (t == "DISE") return std::string(core::trimmed(MODELO_GRAFICO.TipoEfectivo));
  return std::string(t);
}

// The displacement value a node shows: |D| of the translations, or one
// component.
bool displacement_value(int node, int state, double& v) {
  // Components 1 to 6 pick one entry; another number takes the length of the three translations,
  // (3, 4, 0) giving 5. On failure v is left as it was.
  std::array<double, 6> d{};
  int flag = 0;
  if (results::inf_desp(node, state, "DESN", flag, d) != 0) return false;
  const int c = TIPO_RESUL.CompDesplazamiento;
  v = c <= 0 || c > 6 ? std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) : d[static_cast<std::size_t>(c - 1)];
  return true;
}

// The colours of the values at the stations; a station of the same value
// as the one before has its colour.
void colours_of(std::span<const float> v, std::span<int> c) {
  // A constant law costs one colour search instead of one per station. The colours follow the
  // default band order, and c must be at least as long as v.
  for (std::size_t j = 0; j < v.size(); ++j) {
    if (j > 0 && v[j] == v[j - 1]) {
      c[j] = c[j - 1];
      continue;
    }
    int band = 0;
    ColorValor(v[j], c[j], band);
  }
}

void line(int c1, int c2, float x1, float y1, float x2, float y2, float width) {
  VtM_linea(1, c1, c2, {x1, y1, 0.0f}, {x2, y2, 0.0f}, width);
}

}  // namespace

float ancho_diagramas() { return ATRIB_DIBUJO.Factores[5] * static_cast<float>(ATRIB_DIBUJO.FactorLineas); }
float ancho_ejes_diagramas() { return ATRIB_DIBUJO.Factores[3] * static_cast<float>(ATRIB_DIBUJO.FactorLineas); }
int color_ejes_diagramas() { return ATRIB_DIBUJO.ColoresCapas[8]; }

void fuente_etiquetas(int kind, int colour) {
  VtM_creaFuente(kind, colour, 2, 3, 0.0f, ATRIB_DIBUJO.AlturasTexto[0], 0.5f);
}

// Back to a neutral multiplier; EscalasDiagramas has to run again before it shows in the scale.
void IniEscalaDiagramas() { ESCALAS.Diagramas = 1.0f; }

// Makes the largest value of the range as high as a fifth of Media or 50 pixels, whichever is
// less, times the user's multiplier. With Media 10, a pixel of 0.02 and a largest value of 200 the
// height is min(2, 1) = 1 and the scale 0.005. It reads the first and last levels, so
// RangoUniforme must have set them for the kind shown.
void EscalasDiagramas() {
  const AtribDibujo& a = ATRIB_DIBUJO;
  const int last = std::clamp(a.NumColores - 3, 0, static_cast<int>(a.Niveles.size()) - 1);
  float F = std::max({std::abs(a.Niveles[0]), std::abs(a.Niveles[static_cast<std::size_t>(last)]), kMinF});
  if (F > kMaxF) F = kMaxF;
  const double L = MODELO_GRAFICO.Media;
  const double px = PROYECCION.TamPixel;
  ESCALA_DIAGRAMAS.Escala = static_cast<float>(ESCALAS.Diagramas * std::min(L / 5.0, 50.0 * px) / F);
}

namespace {

// FactoresDiagramas and DatosLeyes for an element whose kind (group 1
// articulated bar, 2 rigid bar, 3 other) the caller has already found;
// group 0 when it has not.
DescriptorDiagrama factores(int element, int group, std::string type) {
  EscalaDiagramas& s = ESCALA_DIAGRAMAS;
  // Starts each element from the unsigned scale; otherwise the sign given to the last element's
  // force would carry over to this one.
  s.EnVigor = s.Escala;
  DescriptorDiagrama d;
  // Selected and shown elements get the kind "SELE" whatever the view shows, and neither component
  // nor type is looked up.
  if (ElemSeleccionado(element, "Seleccion") || ElemSeleccionado(element, "Mostrado")) {
    d.tipo = d.componente = "SELE";
    d.plano = 'x';
    return d;
  }
  const std::string kind = shown_kind();
  const TipoResul& t = TIPO_RESUL;
  const AtribDibujo& a = ATRIB_DIBUJO;
  d.tipo = core::padded(kind, 4);
  d.componente = "-   ";
  if (kind == "DISE" || kind == "GEOM") return d;
  if (kind == "PROP" || kind == "MATE") {
    d.componente = core::padded(kind == "PROP" ? name_at(kPropiedades, a.PropiedadSeccion)
                                               : name_at(kMateriales, a.PropiedadMaterial),
                                4);
    return d;
  }
  if (kind == "REAC" || kind == "FUNU") {
    d.componente = "    ";
    return d;
  }
  if (kind == "DESP" || kind == "REST") {
    // A displacement varies between the end nodes and a constraint is drawn with the same full set
    // of stations.
    d.uniforme = 0;
    return d;
  }
  if (kind != "ESFU" && kind != "TENS") {
    core::AVISOS_T("ATENCION_NoA", std::string(" Función: "_l1) + kind + " no implementada");
    return d;
  }
  // The kinds above need no element type, so the look-up is paid only for forces and stresses, and
  // only if the caller has not made it.
  if (group == 0 && tipo_de_elemento(element, group, type) != 0) {
    core::AVISOS_T("ATENCION_NoA", "En FactoresDiagramas");
    return d;
  }
  if (kind == "ESFU") {
    // Numbers 7 to 12 name the same six forces again: 8 becomes 2, Vy. The clamp then keeps the
    // index inside kEsfuerzos.
    int c = t.CompEsfuerzo;
    if (c > 6) c -= 6;
    c = std::clamp(c, 1, 6);
    d.uniforme = 0;
    // Component 2 of a pinned bar goes by the name "DEDN"; leyes() turns it back into law 2 for
    // that group alone.
    d.componente = core::padded(c == 2 && group == 1 ? "DEDN" : kEsfuerzos[c - 1], 4);
    // Vz and My are drawn in the member's z plane, the other forces in y. diagrama_elemento turns
    // the frame for 'z'.
    d.plano = c == 3 || c == 5 ? 'z' : 'y';
    // The sign of the component goes into the scale and not into the values, so the diagram
    // changes side while its colours and labels keep the value's own sign.
    s.EnVigor = s.Escala * results::LEYES.SignoDiagEsf[static_cast<std::size_t>(c - 1)];
    return d;
  }
  if (group != 1 && group != 2) {
    core::AVISOS_T("ATENCION_NoA", " Tipo de elemento: " + core::padded(type, 4) + std::string(" no válido"_l1));
    // Raising STATUS also ends the element loop of RepDiagramas.
    core::STATUS = 1;
    core::AVISOS_T("ATENCION_NoA", "En FactoresDiagramas");
    return d;
  }
  const int c = std::clamp(t.CompTension, 1, 6);
  d.componente = core::padded(kTensiones[c - 1], 4);
  // A pinned bar's stress is the same along its length, which lets diagrama_elemento use two
  // stations for it.
  d.uniforme = group == 1 ? 1 : 0;
  return d;
}

int leyes(std::string_view kind, std::string_view component, int element, int group, int state,
          std::span<float> values, int selector) {
  // Zeros first: stations outside the law arrays, an element without an active constraint and the
  // kinds without values are all left at 0.
  std::fill(values.begin(), values.end(), 0.0f);
  const int n = static_cast<int>(values.size());
  std::string type;
  if (group == 0 && tipo_de_elemento(element, group, type) != 0) {
    core::ErrorIrrecuperable("DatosLeyes");
    return 1;
  }
  const std::string_view k = core::trimmed(kind);
  const core::TamModelo& tm = core::TAMMODELO;
  const int NHC = tm.NumEstadosSimples + tm.NumEstadosCombinados + tm.NumEnvolventes;
  results::ModuloLeyes& laws = results::LEYES;
  // Law point of station i of n: every point with 21 stations, the two
  // ends with two.
  auto point = [n](int i) { return n == results::NPtsEsf ? i + 1 : n <= 1 ? 1 : 1 + i * (results::NPtsEsf - 1) / (n - 1); };
  if (k == "ESFU") {
    // The laws are worked out for the whole model when they are out of date, so the first element
    // asked for pays and the following ones find them ready.
    if (!results::leyes_esfuerzos_actuales(tm.NumElementos, NHC)) {
      core::AVISOS_T("SEGUIR", "En DatosLeyes: Leyes de esfuerzos no calculadas. Se calculan");
      results::CalculoLeyesEsfuerzos("Todos");
    }
    int c = index_of(kEsfuerzos, component);
    // For a group other than 1 "DEDN" is not a known component and ends in the notice below.
    if (core::same_text(component, "DEDN") && group == 1) c = 2;
    if (c == 0) {
      core::AVISOS_T("ATENCION_NoA",
                     "En DatosLeyes. Leyes de esfuerzos tipo: " + std::string(component) + " no implementadas");
      return 1;
    }
    // With 21 stations these are points 1 to 21, with two stations points 1 and 21.
    for (int i = 0; i < n; ++i)
      if (laws.LeyEsfs.dentro(element, state, c, point(i)))
        values[static_cast<std::size_t>(i)] = laws.LeyEsfs(element, state, c, point(i));
    return 0;
  }
  if (k == "TENS") {
    if (!laws.LeyTens.existe() || laws.TensionesCalculadas == 0) {
      core::AVISOS_T("SEGUIR", "En Datos leyes; Tensiones no calculadas. Se calculan ahora");
      results::CalculoLeyesTensiones("Todos");
    }
    const int c = index_of(kTensiones, component);
    if (c == 0) {
      core::AVISOS_T("ATENCION_NoA", "En Datos Leyes: Tensiones tipo: " + std::string(component) + " no implementadas");
      return 1;
    }
    for (int i = 0; i < n; ++i) {
      const int p = point(i);
      if (!laws.LeyTens.dentro(element, state, c, p)) continue;
      // Four stresses are kept at each point. Selectors 1 to 4 take one of them, -1 the highest,
      // -2 the lowest, and another number the one of greatest size with its sign: 10, -30, 5, 0
      // gives 10, -30 and -30 for -1, -2 and 0. On equal sizes the highest wins.
      std::array<float, 4> s{};
      for (int q = 1; q <= 4; ++q) s[static_cast<std::size_t>(q - 1)] = laws.LeyTens(element, state, c, p, q);
      const float hi = *std::max_element(s.begin(), s.end()), lo = *std::min_element(s.begin(), s.end());
      float v = 0.0f;
      if (selector >= 1 && selector <= 4) v = s[static_cast<std::size_t>(selector - 1)];
      else if (selector == -1) v = hi;
      else if (selector == -2) v = lo;
      else v = std::abs(hi) >= std::abs(lo) ? hi : lo;
      values[static_cast<std::size_t>(i)] = v;
    }
    return 0;
  }
  if (k == "GEOM" || k == "CARG") return 0;
  if (k == "PROP" || k == "MATE") {
    // One value holds for the whole element, so every station gets it.
    double v = 0;
    if (dato_seccion(element, component, v) != 0) {
      core::ErrorIrrecuperable("DatosLeyes");
      return 1;
    }
    std::fill(values.begin(), values.end(), static_cast<float>(v));
    return 0;
  }
  if (k == "REST") {
    // The value is reached in steps: element to entry, entry to constraint, constraint to its
    // state, and only then to its value. No entry, or a state other than 1, is no error and leaves
    // zeros; a failing query is fatal.
    int entry = 0, constraint = 0, active = 0, unused = 0;
    double value = 0.0, none = 0.0;
    std::string word;
    if (results::inf_rests(element, 0, "NRTE", entry, none, word) != 0) {
      core::ErrorIrrecuperable("DatosLeyes");
      return 1;
    }
    if (entry <= 0) return 0;
    if (results::inf_rests(entry, 0, "RDRT", constraint, none, word) != 0 ||
        results::inf_rests(constraint, 0, "ESTR", active, none, word) != 0) {
      core::ErrorIrrecuperable("DatosLeyes");
      return 1;
    }
    if (active != 1) return 0;
    if (results::inf_rests(constraint, 0, "RESD", unused, value, word) != 0) {
      core::ErrorIrrecuperable("DatosLeyes");
      return 1;
    }
    std::fill(values.begin(), values.end(), static_cast<float>(value));
    return 0;
  }
  if (k == "DESP") {
    // The displacements of the element's end nodes, linear between them,
    // as the nodes show them.
    std::array<std::int32_t, 8> nodes{};
    std::array<double, 1> d{};
    std::string text;
    double v1 = 0, v2 = 0;
    if (model::Inf_elems(element, "NUDS", nodes, d, text) != 0 || !displacement_value(nodes[0], state, v1) ||
        !displacement_value(nodes[1], state, v2)) {
      core::ErrorIrrecuperable("DatosLeyes");
      return 1;
    }
    // The value shown is interpolated, not the displacement vector: with sizes 2 and 6 at the
    // ends, station 5 of 0 to 20 gets 2 + 0.25 * 4 = 3. A single station takes the first node's
    // value.
    for (int i = 0; i < n; ++i) {
      const double t = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
      values[static_cast<std::size_t>(i)] = static_cast<float>(v1 + t * (v2 - v1));
    }
    return 0;
  }
  // Kinds without a law here, "SELE" among them, end with a notice and the zeros set at the start.
  core::AVISOS_T("SEGUIR", "En DatosLeyes: Funciones tipo: " + std::string(kind) + " no implementadas");
  return 1;
}

}  // namespace

// Group 0 tells factores() to find the element type itself if the kind needs it. Besides returning
// the descriptor, it sets the scale in force for this element.
DescriptorDiagrama FactoresDiagramas(int element) { return factores(element, 0, {}); }

int DatosLeyes(std::string_view kind, std::string_view component, int element, int state, std::span<float> values,
               int selector) {
  return leyes(kind, component, element, 0, state, values, selector);
}

namespace {

// Joins stations of one colour into one segment in the batch; when off, each pair of neighbouring
// stations gives its own segment.
bool tramos_juntos = true;

// RepDiagramaElemento for an element whose kind the caller may have found
// (known_group 0 when it has not).
void diagrama_elemento(std::string_view mode, int state, int element, int known_group, std::string_view known_type,
                       LoteSegmentos* lote) {
  // The steps below depend on their order: the descriptor sets the number of stations and the
  // signed scale, the checks that can fail come before the matrix push, and only then is anything
  // drawn. Without a batch, graduated lines are drawn in the member's frame too.
  const AtribDibujo& a = ATRIB_DIBUJO;
  if (shown_kind() == "GEOM") return;
  const Estilo style = style_of(mode);
  if (style == Estilo::Ninguno) return;
  const bool solid_mode = INTERACCION.ModeloSolido != 0;
  // The solid members carry the colours of the graduated lines.
  if (core::trimmed(mode) == "Activos" && style == Estilo::Graduadas && solid_mode) return;
  int group = known_group;
  std::string type(known_type);
  const DescriptorDiagrama d = factores(element, group, type);
  // A uniform law needs just its two ends, but the short form is taken only while the solid
  // diagrams are switched on; otherwise each law point is a station.
  const int n = d.uniforme != 0 && a.DiagSolido != 0 ? 2 : results::NPtsEsf;
  // Stress diagrams are drawn as two outlines, the highest and the lowest of the four values at
  // each station. Graduated lines have a single line to colour and take the one of greatest size.
  const bool twice = core::same_text(d.tipo, "TENS") && style != Estilo::Graduadas;
  // Graduated lines without labels go into the batch along the axis: they
  // need neither the member's frame nor its length.
  const bool batched = lote && style == Estilo::Graduadas && !twice && a.Valores2 == 0;
  Vertice I{}, J{}, K{};
  double length = 0;
  const float factor = TIPO_RESUL.FactorDeformada;
  // The type is found first because group is used further down. A failure returns here with the
  // matrix stack untouched.
  if ((group == 0 && tipo_de_elemento(element, group, type) != 0) ||
      extremos_elemento(element, state, factor, I, J) != 0 ||
      (!batched && (dato_seccion(element, "LONG", length) != 0 || punto_auxiliar(element, K) != 0))) {
    core::AVISOS_T("SEGUIR", "** ERROR ** en representación de Diagramas"_l1);
    return;
  }
  const std::array<int, 2> selectors = twice ? std::array<int, 2>{-1, -2} : std::array<int, 2>{0, 0};
  const int passes = twice ? 2 : 1;
  // The values and colours of the stations, at most a law's points.
  std::array<float, results::NPtsEsf> values{};
  std::array<int, results::NPtsEsf> colours{};
  // Views of the first n entries of fixed arrays, so no memory is taken per element; n is never
  // above NPtsEsf.
  const std::span<float> v(values.data(), static_cast<std::size_t>(n));
  const std::span<int> c(colours.data(), static_cast<std::size_t>(n));
  const float w = ancho_diagramas();
  if (batched) {
    // Station s of the member's axis is I + s/L (J - I) in the model's axes.
    const float dx = J[0] - I[0], dy = J[1] - I[1], dz = J[2] - I[2];
    const float L = std::sqrt(dx * dx + dy * dy + dz * dz);
    const float l = L / static_cast<float>(n - 1);
    auto at = [&](float s) {
      const float t = L > 0 ? s / L : 0.0f;
      return Vertice{I[0] + t * dx, I[1] + t * dy, I[2] + t * dz};
    };
    leyes(d.tipo, d.componente, element, group, state, v, 0);
    colours_of(v, c);
    // A run of stations of one colour is one segment of that colour along
    // the axis: a bar whose law is constant (the axial force of a pinned
    // bar) is drawn as one segment instead of one per station.
    for (int j = 0; j + 1 < n;) {
      // A run ends at the last station of its colour, and the step to the next colour is a segment
      // of its own with both colours. Stations coloured 5, 5, 5, 7, 7 give 0 to 2 in 5, 2 to 3
      // from 5 to 7, and 3 to 4 in 7: three segments instead of four.
      int k = j + 1;
      while (tramos_juntos && k + 1 < n && c[static_cast<std::size_t>(k + 1)] == c[static_cast<std::size_t>(j)] &&
             c[static_cast<std::size_t>(k)] == c[static_cast<std::size_t>(j)])
        ++k;
      // The end is computed as the start of the last step plus l, exactly as for a single step, so
      // joined and separate segments end on the same coordinates.
      const float s = static_cast<float>(j) * l, e = static_cast<float>(k - 1) * l + l;
      lote->linea(c[static_cast<std::size_t>(j)], c[static_cast<std::size_t>(k)], at(s), at(e), w);
      j = k;
    }
    return;
  }
  // What the batch holds comes first.
  if (lote) lote->dibuja();
  // From here coordinates are the member's own, x along its axis from I. The batch holds points in
  // the model's axes, which is why it had to be emptied before this matrix changes. The pop at the
  // end of the function matches this push.
  glPushMatrix();
  const float L = marco_miembro(I, J, K, element);
  // A quarter turn about the axis carries local y onto the member's z, so the drawing below can
  // use y for both planes.
  if (d.plano == 'z') glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
  // The value factores() left for this element, with the sign of its force; a call for another
  // element in between would replace it.
  const float sc = ESCALA_DIAGRAMAS.EnVigor;
  const float l = L / static_cast<float>(n - 1);
  for (int pass = 0; pass < passes; ++pass) {
    leyes(d.tipo, d.componente, element, group, state, v, selectors[static_cast<std::size_t>(pass)]);
    colours_of(v, c);
    for (int j = 0; j + 1 < n; ++j) {
      const auto u = static_cast<std::size_t>(j);
      const float s = static_cast<float>(j) * l, s2 = s + l;
      const float h1 = sc * v[u], h2 = sc * v[u + 1];
      if (style == Estilo::Graduadas) {
        line(c[u], c[u + 1], s, 0.0f, s2, 0.0f, w);
      } else if (style == Estilo::Lineales) {
        // The outline is built step by step: an ordinate at each station, thicker at the two ends
        // than inside, and the line joining the tops. The last ordinate is drawn with the last
        // step, since the loop starts no step at the final station.
        if (j == 0)
          line(c[0], c[std::min<std::size_t>(1, c.size() - 1)], 0.0f, 0.0f, 0.0f, h1, 0.5f * w);
        else
          line(c[u + 1], c[u + 1], s, 0.0f, s, h1, 0.25f * w);
        if (j == n - 2) line(c[u], c[u + 1], s2, 0.0f, s2, h2, 0.5f * w);
        line(c[u], c[u + 1], s, h1, s2, h2, 0.5f * w);
        // The axis line is left out when the members themselves are drawn solid.
        if (!solid_mode)
          line(color_ejes_diagramas(), color_ejes_diagramas(), s, 0.0f, s2, 0.0f, ancho_ejes_diagramas());
      } else {
        const std::array<Vertice, 4> q{Vertice{s, 0.0f, 0.0f}, Vertice{s2, 0.0f, 0.0f}, Vertice{s2, h2, 0.0f},
                                       Vertice{s, h1, 0.0f}};
        const std::array<int, 4> qc{c[u], c[u + 1], c[u + 1], c[u]};
        // The quad between axis and diagram is drawn under the solid switch even in a wire or
        // point view; the four switches are put back at once, as the rest of the drawing reads
        // them.
        Interaccion& in = INTERACCION;
        const std::array<int, 4> saved{in.ModeloSolido, in.ModeloAlambrico, in.ModeloPuntos, in.ModeloLineal};
        in.ModeloSolido = 1;
        in.ModeloAlambrico = in.ModeloPuntos = in.ModeloLineal = 0;
        VtM_poligono(qc, q, false, "");
        in.ModeloSolido = saved[0];
        in.ModeloAlambrico = saved[1];
        in.ModeloPuntos = saved[2];
        in.ModeloLineal = saved[3];
        if (!solid_mode) line(color_ejes_diagramas(), color_ejes_diagramas(), s, 0.0f, s2, 0.0f, w);
      }
    }
    // Goes on to the next pass and not out of the function: the second stress outline may still be
    // due and the matrix has to be popped.
    if (a.Valores2 == 0) continue;
    // Value labels: at the height of the diagram, on the axis for graduated
    // lines.
    const bool on_axis = style == Estilo::Graduadas;
    // The height uses the scaled value, the text the value itself.
    auto label = [&](float x, float value) { VtM_textoReal(x, on_axis ? 0.0f : sc * value, 0.0f, value); };
    // Two stations mean a constant law, so one label in the middle is enough, with the mean of the
    // two ends.
    if (n == 2) {
      label(0.5f * l, (v[0] + v[1]) / 2);
      continue;
    }
    // With 21 stations the middle one is number 10. The end labels stand inwards by 5% and 10% of
    // the length; pinned bars get the middle one only.
    const int mid = (n - 1) / 2;
    if (group != 1) label(0.05f * static_cast<float>(length), v.front());
    label(static_cast<float>(mid) * l, v[static_cast<std::size_t>(mid)]);
    if (group != 1) label(L - 0.1f * static_cast<float>(length), v.back());
  }
  glPopMatrix();
}

}  // namespace

// Acts on diagrams drawn from now on; a display list already compiled keeps its segments.
void TramosJuntos(bool on) { tramos_juntos = on; }

void RepDiagramaElemento(std::string_view mode, int state, int element, LoteSegmentos* lote) {
  diagrama_elemento(mode, state, element, 0, {}, lote);
}

void RepDiagramas(std::string_view mode) {
  const AtribDibujo& a = ATRIB_DIBUJO;
  const core::TamModelo& tm = core::TAMMODELO;
  const std::string kind = shown_kind();
  const std::string_view m = core::trimmed(mode);
  const bool any = a.DiagColores != 0 || a.DiagLineal != 0 || a.DiagSolido != 0;
  // Nothing is drawn without elements or bars, for plain geometry, with all diagram switches off,
  // or for a named style that is off; the graduated lines by name also need drawing mode 'L'.
  const bool off = tm.NumElementos <= 0 || (tm.HayBNAE == 0 && tm.HayBNRE == 0) || kind == "GEOM" ||
                   (m == "LineasGraduadas" && modo_dibujo() != 'L') || !any ||
                   (m != "Activos" && style_of(mode) == Estilo::Ninguno);
  EmpiezaCadena(kListaDiagramas);
  if (off) {
    // The list stays, empty, so that a diagram switch shows nothing stale.
    glNewList(kListaDiagramas, GL_COMPILE);
    glEndList();
    return;
  }
  // Brings back the range last kept for this kind, since the levels may belong to another kind by
  // now. It has to precede EscalasDiagramas, which takes the largest value from the levels.
  RangoUniforme(0.0, 0.0, 0.0, "Recu" + core::padded(kind, 4));
  // Asked for before the list is opened, because a font not yet made needs lists of its own and
  // none can be made inside another.
  if (a.Valores2 != 0) fuente_etiquetas(3, a.ColoresCapas[4]);
  glNewList(kListaDiagramas, GL_COMPILE);
  const int state = a.EstadoCarga;
  // Loads and reactions belong to nodes, so they bypass the element loop and the diagram scale.
  if (kind == "FUNU" || kind == "REAC") {
    RepFuerzasNudos(state);
  } else {
    EscalasDiagramas();
    const PosicionesRetenidas posiciones;
    LoteSegmentos lote;
    // Room for the longest case, one segment per step of each element, so the batch need not grow
    // during the loop: 100 elements with 21 stations make 2000.
    lote.reserva(static_cast<std::size_t>(std::max(tm.NumElementos, 0)) * (results::NPtsEsf - 1));
    for (int e = 1; e <= tm.NumElementos && core::STATUS == 0; ++e) {
      // Selected elements are left out here; for them factores() would give "SELE", which has no
      // law.
      if (!ElemSeleccionado(e, "Dibujo") || ElemSeleccionado(e, "Seleccion")) continue;
      int group = 0;
      std::string type;
      // Leaves the loop and not the function: the batch must still be drawn and the list closed.
      if (tipo_de_elemento(e, group, type) != 0) break;
      if (group != 1 && group != 2) continue;
      diagrama_elemento(mode, state, e, group, type, &lote);
    }
    // Draws what is left in the batch while the list is still open; after glEndList the segments
    // would not be part of it.
    lote.dibuja();
  }
  glEndList();
}

}  // namespace view3d
