// The element pass of the drawing model: each drawn element's values,
// labels, line kind and colours for the display kind, appended as a line
// (bars) or a polygon (plane elements).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "analysis/plane_element.hpp"
#include "core/colors.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/number_text.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "model/node_table.hpp"
#include "results/constraint_info.hpp"
#include "results/law_values.hpp"
#include "results/stress_info.hpp"
#include "view3d/colour_range.hpp"
#include "view3d/drawing_model.hpp"
#include "view3d/layers.hpp"
#include "view3d/view_state.hpp"

namespace view3d {

using namespace core::literals;

// Turns the elements of the model into drawable lines and polygons for one display kind.
// AsignaPropiedadesDibujo checks the results it needs, sizes the arrays from the group table and
// walks the elements up to twice: a scan for the automatic colour range, then the pass that
// appends. In both passes element_values works out an element's values and labels; in the second
// ELELI stores a bar and ELEPO a plane element. The counts in MODELO_GRAFICO serve as the append
// positions, and one Paso carries tables, array positions and once-only notice flags between the
// helpers. The drawing points must exist beforehand, because elements refer to them through
// PuntoDeNudo.
std::string with_number_text(std::string_view text, int number, int column, int width);

namespace {

// Marks an element without a value to show: it is drawn in the colour of ColoresCapas[0] and kept
// out of the colour range.
constexpr int kLineaInactiva = 3;

// One element group. IE is stored by columns of n elements: x node columns, then the material,
// then the property. With n = 10 and x = 2, element 3 has its second node at offset 2 + 10 = 12,
// its material at 22 and its property at 32. IE stays null until the group tables are looked up,
// so node(), material() and property() must wait for that.
struct Grupo {
  // first is the global number of the group's element 1; the local i runs from 1 to n.
  int kind = 0, n = 0, x = 0, first = 1;
  const std::int32_t* IE = nullptr;  // n x (x + 4), element fastest
  int node(int i, int k) const { return IE[(i - 1) + static_cast<std::ptrdiff_t>(k - 1) * n]; }
  int material(int i) const { return IE[(i - 1) + static_cast<std::ptrdiff_t>(x) * n]; }
  int property(int i) const { return IE[(i - 1) + static_cast<std::ptrdiff_t>(x + 1) * n]; }
  bool bar() const { return kind == 1 || kind == 2; }
};

// A D table (rows, columns), row fastest.
struct TablaD {
  const double* v = nullptr;
  int nf = 0, nc = 0, np = 1;
  // Indices count from 1 and are not checked, so callers compare them with nf, nc and np first. In
  // a 6 x 2 table, (3, 2, 4) is at 2 + 6 + 3 * 12 = 44.
  double operator()(int i, int j, int k = 1) const {
    return v[(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * nf + static_cast<std::ptrdiff_t>(k - 1) * nf * nc];
  }
};

// v is set last, only when each lookup succeeded. Readers therefore test v, and not the sizes, to
// know whether the table is there.
bool table(std::string_view name, TablaD& t) {
  int len = 0, pos = 0;
  std::string type;
  if (!core::EXISTE_L(name) || core::TAMANO(name, t.nf, t.nc, t.np, type, len) != 0 || core::BUSCA(name, pos) != 0)
    return false;
  t.v = core::DA(pos);
  return true;
}

// The positions of the line and polygon arrays and their capacities.
struct Salida {
  // M and P are capacities and also the column strides of the arrays: column c (from 0) of line j
  // is at j + c * M. k is the largest node count of a plane element and gives the columns of ICPO
  // and VAPO.
  int M = 0, P = 0, k = 1;
  int LINS = 0, ELIN = 0, ITLI = 0, ICLI = 0, IELI = 0, VALI = 0, NULI = 0;
  int IPOL = 0, INPO = 0, EPOL = 0, ICPO = 0, VAPO = 0, NUPO = 0, IEPU = 0, NPUNTOS = 0;
  // An array that does not exist leaves its position at 0 and is no failure, as a model of bars
  // alone has no polygon arrays. Call it after the arrays are created and under their prefix, or
  // they would stay at 0.
  bool find() {
    auto f = [](std::string_view name, int& pos) { return !core::EXISTE_L(name) || core::BUSCA(name, pos) == 0; };
    pos_clear();
    return f("LINS", LINS) && f("ELIN", ELIN) && f("ITLI", ITLI) && f("ICLI", ICLI) && f("IELI", IELI) &&
           f("VALI", VALI) && f("NULI", NULI) && f("IPOL", IPOL) && f("INPO", INPO) && f("EPOL", EPOL) &&
           f("ICPO", ICPO) && f("VAPO", VAPO) && f("NUPO", NUPO) && f("IEPU", IEPU);
  }
  void pos_clear() { LINS = ELIN = ITLI = ICLI = IELI = VALI = NULI = IPOL = INPO = EPOL = ICPO = VAPO = NUPO = IEPU = 0; }
};

// What one element shows: up to 9 values, two labels, its line kind.
struct ValoresElemento {
  std::array<double, 9> v{};
  int count = 0;
  std::string label1 = std::string(8, ' '), label2 = std::string(8, ' ');
  int kind = 1;
  float size = 0;
};

// The display kinds the element pass tells apart.
enum class Clase { Geom, Mate, Prop, Esfu, Tens, Rest, Otra };

// Kinds without an entry here, such as DESP, FUNU and REAC, give Otra, for which elements carry
// labels but no values.
Clase clase_de(std::string_view kind) {
  const std::pair<std::string_view, Clase> kinds[] = {{"GEOM", Clase::Geom}, {"MATE", Clase::Mate},
                                                      {"PROP", Clase::Prop}, {"ESFU", Clase::Esfu},
                                                      {"TENS", Clase::Tens}, {"REST", Clase::Rest}};
  for (const auto& [name, c] : kinds)
    if (core::same_text(kind, name)) return c;
  return Clase::Otra;
}

// State of one run of the pass. The notice flags live here so that a message repeated by many
// elements, or by both passes, is given once a run.
struct Paso {
  std::string kind;
  Clase clase = Clase::Otra;  // of kind, found once for every element
  std::vector<Grupo> groups;
  TablaD PROM, PROE, ES, TE, TN;
  const char* EPRE = nullptr;
  int EPRE_rows = 0;
  model::NodeTable nodes;
  int state = 1;
  bool notice_given = false;     // LEEKEL's messages appear once per build
  bool missing_point_told = false;
  Salida out;
  // Running numbers of the bars and of the plane elements, kept apart because NULI and NUPO are
  // indexed by them and not by the global element number.
  int bars_seen = 0, planes_seen = 0;
};

// The text in a field of 8, cut or filled with blanks.
void put8(char* at, std::string_view text) {
  // No terminator is written: the A8 arrays are contiguous fields of 8, and a ninth byte would
  // fall in the next label.
  const std::size_t n = std::min<std::size_t>(8, text.size());
  std::memcpy(at, text.data(), n);
  std::memset(at + n, ' ', 8 - n);
}

// Decides between value colours and a plain colour. GEOM has no values, and an inactive element
// must not look as if it had one.
bool coloured(const Paso& p, int line_kind) {
  return MODELO_GRAFICO.ColorearValores != 0 && p.clase != Clase::Geom && line_kind != kLineaInactiva;
}

int colour_of(double v) {
  int c = 0, b = 0;
  ColorValor(v, c, b);
  return c;
}

// ELELI: appends one line; false on failure.
bool ELELI(Paso& p, int e, int bar, const Grupo& g, int i, const ValoresElemento& val) {
  ModeloGrafico& m = MODELO_GRAFICO;
  Salida& o = p.out;
  // Checked before anything is written, since j below indexes arrays of M rows.
  if (m.NumLineas >= o.M) {
    core::AVISOS_T("ATENCION_NoA", "Demasiados elementos (lineas)");
    return false;
  }
  // Nodes outside PuntoDeNudo count as not drawn, just like those whose entry is 0. The test on p1
  // and p2 must come first, as they are used below as 1-based indices.
  const int n1 = g.node(i, 1), n2 = g.node(i, 2);
  auto point = [&](int n) {
    return n >= 1 && n < static_cast<int>(m.PuntoDeNudo.size()) ? m.PuntoDeNudo[static_cast<std::size_t>(n)] : 0;
  };
  const int p1 = point(n1), p2 = point(n2);
  if (p1 == 0 || p2 == 0) {
    // A bar whose end is not drawn has no line; told once a build.
    if (!p.missing_point_told) {
      const std::array<std::string, 2> lines{
          core::fmt("('* ATENCION * Elemento ',I8,' conectado')", {e}),
          core::fmt("('           a nudo no dibujado (',I8,')')", {p1 == 0 ? n1 : n2})};
      core::AVISOS("ATENCION", lines, 80, 2);
      p.missing_point_told = true;
    }
    // Skipping the bar is not a failure: true lets the pass go on with the next element.
    return true;
  }
  // j counts from 0 for the offsets, while NULI receives j + 1, so that 0 can stand for a bar
  // without a line. With M = 100, the first line fills LINS at 0, 100 and 200.
  const int j = m.NumLineas++;
  const int M = o.M;
  std::int32_t* LINS = core::IA(o.LINS);
  LINS[j] = p1;
  LINS[j + M] = p2;
  LINS[j + 2 * M] = e;
  char* ELIN = core::CHA8(o.ELIN);
  put8(ELIN + 8 * j, etiqueta_numero(e));
  put8(ELIN + 8 * (j + M), val.label1);
  put8(ELIN + 8 * (j + 2 * M), val.label2);
  core::IA(o.NULI)[bar - 1] = j + 1;
  core::IA(o.ITLI)[j] = val.kind;
  std::int32_t* ICLI = core::IA(o.ICLI);
  float* VALI = core::RA(o.VALI);
  if (coloured(p, val.kind)) {
    // An element with a single value shows it at both ends.
    const double v1 = val.v[0], v2 = val.count > 1 ? val.v[1] : val.v[0];
    VALI[j] = static_cast<float>(v1);
    VALI[j + M] = static_cast<float>(v2);
    ICLI[j] = colour_of(v1);
    ICLI[j + M] = v2 == v1 ? ICLI[j] : colour_of(v2);
  } else {
    const int c = val.kind == kLineaInactiva ? ATRIB_DIBUJO.ColoresCapas[0] : core::kElemento;
    ICLI[j] = ICLI[j + M] = c;
    VALI[j] = VALI[j + M] = 0.0f;
  }
  core::RA(o.IELI)[j] = val.size;
  float* IEPU = core::RA(o.IEPU);
  // Several bars may meet at a point, so the largest size wins whatever the order: 0.3 followed by
  // 0.2 leaves 0.3.
  IEPU[p1 - 1] = std::max(IEPU[p1 - 1], val.size);
  IEPU[p2 - 1] = std::max(IEPU[p2 - 1], val.size);
  return true;
}

// ELEPO: appends one polygon; false on failure (a node that is not there
// skips the element with its notice).
bool ELEPO(Paso& p, int e, int plane, const Grupo& g, int i, const ValoresElemento& val,
           const std::vector<double>& vertex_values) {
  ModeloGrafico& m = MODELO_GRAFICO;
  Salida& o = p.out;
  if (m.NumPoligonos >= o.P) {
    const std::array<std::string, 2> lines{
        core::fmt("('* ATENCION * Número de elementos (',I6,')')"_l1, {m.NumPoligonos + 1}),
        core::fmt("('             superior al máximo de polígonos (',I6,')')"_l1, {o.P})};
    core::AVISOS("ATENCION", lines, 80, 2);
    return false;
  }
  const int n = g.x;
  // Each node is tested before a count moves, so a skipped element leaves no half-written polygon
  // and no stray vertices in IPOL. Unlike ELELI, the notice comes for each such element.
  for (int k = 1; k <= n; ++k) {
    const int node = g.node(i, k);
    const bool defined = p.nodes.defined(node);
    const int point = defined && node < static_cast<int>(m.PuntoDeNudo.size()) ? m.PuntoDeNudo[static_cast<std::size_t>(node)] : 0;
    if (point == 0) {
      const std::array<std::string, 2> lines{
          with_number_text("* ATENCION * Elemento         conectado", e, 23, 8),
          with_number_text("           a nudo no definido (        )", node, 32, 8)};
      core::AVISOS("ATENCION", lines, 80, 2);
      return true;
    }
  }
  const int q = m.NumPoligonos++;
  const int P = o.P, k = o.k;
  std::int32_t* INPO = core::IA(o.INPO);
  INPO[q] = n;
  // The start is 1-based and must be taken before the vertices are appended: after two polygons of
  // 8 nodes NumVertices is 16 and the third starts at 17.
  INPO[q + P] = m.NumVertices + 1;
  for (int c = 1; c <= 4; ++c) INPO[q + (1 + c) * P] = g.node(i, c);
  // IPOL, ICPO and VAPO follow the perimeter, whereas vertex_values follows the local node
  // numbers. local makes the link: with 8 nodes the second perimeter place is local node 5, whose
  // value is vertex_values[4].
  const std::vector<int> order = orden_perimetro(n);
  std::int32_t* IPOL = core::IA(o.IPOL);
  std::int32_t* ICPO = core::IA(o.ICPO);
  float* VAPO = core::RA(o.VAPO);
  const bool by_value = coloured(p, val.kind);
  for (std::size_t s = 0; s < order.size(); ++s) {
    const int local = order[s];
    const int node = g.node(i, local);
    IPOL[m.NumVertices++] = m.PuntoDeNudo[static_cast<std::size_t>(node)];
    const double v = local - 1 < static_cast<int>(vertex_values.size()) ? vertex_values[static_cast<std::size_t>(local - 1)] : 0.0;
    // Row q, column s of a table with P rows; s stays below k because k is the largest node count
    // among the plane groups.
    const auto at = static_cast<std::size_t>(q) + static_cast<std::size_t>(s) * static_cast<std::size_t>(P);
    if (by_value) {
      VAPO[at] = static_cast<float>(v);
      ICPO[at] = colour_of(v);
    } else {
      VAPO[at] = 0.0f;
      ICPO[at] = val.kind == kLineaInactiva ? ATRIB_DIBUJO.ColoresCapas[0] : core::kElemento;
    }
  }
  (void)k;
  char* EPOL = core::CHA8(o.EPOL);
  put8(EPOL + 8 * q, etiqueta_numero(e));
  put8(EPOL + 8 * (q + P), val.label1);
  core::IA(o.NUPO)[plane - 1] = q + 1;
  return true;
}

}  // namespace

namespace {

// LEEKEL for a plane element: the value of each local node.
std::vector<double> plane_values(Paso& p, const Grupo& g, int i, int e) {
  // Starts at zero and keeps that size on each early return, so the element is still drawn, with
  // zeros, when its values cannot be had.
  std::vector<double> out(static_cast<std::size_t>(g.x), 0.0);
  if (p.clase == Clase::Esfu) {
    if (!p.notice_given) {
      core::AVISOS_T("ATENCION", "No hay esfuerzos para Elementos EPTP.");
      core::write_list(core::FICHSES.IFERR, {" Elemento: ", e});
      p.notice_given = true;
    }
    return out;
  }
  const int c = TIPO_RESUL.CompTension;
  if (c < 1 || c > 10) {
    if (!p.notice_given) {
      core::AVISOS_T("ATENCION", core::fmt("('Tension ',I8,' no valida. (Elementos EPTP)')", {c}));
      p.notice_given = true;
    }
    return out;
  }
  const float f = MODELO_GRAFICO.FactorValores;
  const TablaD& TE = p.TE;
  // TE is read as (component, point, element). Column 1 is the single value of the element,
  // columns 2 to 5 the corner points and columns 6 onwards the nodes. A column or element beyond
  // the table reads as 0.
  auto te = [&](int point) { return TE.v && point <= TE.nc && e <= TE.np ? TE(c, point, e) : 0.0; };
  switch (ATRIB_DIBUJO.RepTensiones) {
    case 1:
      std::fill(out.begin(), out.end(), te(1));
      break;
    case 2: {
      // The integration points at the corners; a mid-side node between
      // the two corners it joins.
      for (int k = 1; k <= std::min(4, g.x); ++k) out[static_cast<std::size_t>(k - 1)] = te(1 + k);
      // Node 5 is the mean of corners 1 and 2, node 6 of 2 and 3, node 7 of 3 and 4; for node 8
      // the remainder (8 - 4) % 4 = 0 wraps round to corner 1. The corners must be filled first.
      for (int k = 5; k <= g.x; ++k)
        out[static_cast<std::size_t>(k - 1)] = (out[static_cast<std::size_t>(k - 5)] + out[static_cast<std::size_t>((k - 4) % 4)]) / 2;
      break;
    }
    case 4:
      for (int k = 1; k <= g.x; ++k) out[static_cast<std::size_t>(k - 1)] = te(5 + k);
      break;
    // Values at the nodes: TN is indexed by the position of the node in the node table, not by its
    // number, so elements that share a node get the same value there. Without TN the values are 0.
    default:
      for (int k = 1; k <= g.x; ++k) {
        const int index = p.nodes.index(g.node(i, k));
        out[static_cast<std::size_t>(k - 1)] = p.TN.v && index > 0 && index <= p.TN.nc ? p.TN(c, index) : 0.0;
      }
      break;
  }
  // The factor is applied once, here; the stored tables stay as they are.
  for (double& v : out) v *= f;
  return out;
}

}  // namespace

std::array<double, 2> valores_barra(int kind, std::string_view display, int component,
                                    std::span<const double> forces) {
  std::array<double, 2> v{0, 0};
  auto at = [&](int k) { return k >= 1 && k <= static_cast<int>(forces.size()) ? forces[static_cast<std::size_t>(k - 1)] : 0.0; };
  if (core::same_text(display, "ESFU")) {
    if (kind == 1) {
      // A pinned bar keeps -N at end i: the axial force is N at both ends,
      // tension positive; entry 2 is its strain-energy density.
      if (component == 1) v = {-at(1), -at(1)};
      else if (component == 2) v = {at(2), at(2)};
      return v;
    }
    // Components 7 to 12 are the same components as 1 to 6.
    const int c = component > 6 ? component - 6 : component;
    // End J lies 6 entries after end I. The signs are chosen so that opposite end forces read as
    // one value along the bar: for component 1, stored -30 and 30 give 30 and 30; for component 2,
    // stored 12 and -12 give 12 and 12.
    const double fi = at(c), fj = at(c + 6);
    if (c == 1 || c == 4 || c == 6) v = {-fi, fj};
    else v = {fi, -fj};
    return v;
  }
  // Stresses: end i then end j, of as many components as forces holds halves.
  const int half = static_cast<int>(forces.size()) / 2;
  if (component >= 1 && component <= half) v = {at(component), at(half + component)};
  return v;
}

namespace {

// LEEKEL for a bar: its two end values.
std::array<double, 2> bar_values(Paso& p, const Grupo& g, int e) {
  const bool esfu = p.clase == Clase::Esfu;
  const TipoResul& t = TIPO_RESUL;
  const int c = esfu ? t.CompEsfuerzo : t.CompTension;
  const float f = MODELO_GRAFICO.FactorValores;
  std::array<double, 2> v{0, 0};
  // A rigid bar accepts 12 force components, a pinned one 2; both accept 6 stresses. A pinned bar
  // outside its range gives zeros without a notice.
  if (g.kind == 2) {
    const bool bad = esfu ? (c < 1 || c > 12) : (c < 1 || c > 6);
    if (bad) {
      if (!p.notice_given) {
        core::AVISOS_T("ATENCION", esfu ? core::fmt("('Esfuerzo ',I3,' no valido. (Elementos BNRE)')", {c})
                                        : core::fmt("('Tension ',I4,' no valida. (Elementos BNRE)')", {c}));
        p.notice_given = true;
      }
      return v;
    }
  } else if (esfu ? (c < 1 || c > 2) : (c < 1 || c > 6)) {
    return v;
  }
  if (MODELO_GRAFICO.Leyes != 0) {
    double mx = 0, mn = 0;
    const int cc = esfu && c > 6 ? c - 6 : c;
    const int rc = esfu ? results::ExtLeyEsfs(e, p.state, cc, mx, mn) : results::ExtLeyTens(e, p.state, cc, mx, mn);
    if (rc == 0) return {mx * f, mn * f};
    return v;
  }
  if (esfu) {
    if (!p.ES.v || e > p.ES.np) return v;
    std::vector<double> forces(static_cast<std::size_t>(p.ES.nf * p.ES.nc));
    // ES keeps (components, ends, elements): the end-i components first.
    for (int k = 1; k <= p.ES.nf; ++k) {
      forces[static_cast<std::size_t>(k - 1)] = p.ES(k, 1, e);
      if (p.ES.nc > 1 && g.kind == 1) forces[static_cast<std::size_t>(p.ES.nf + k - 1)] = p.ES(k, 2, e);
    }
    if (g.kind == 2) forces.resize(12);
    v = valores_barra(g.kind, "ESFU", c, forces);
  } else {
    std::array<double, 24> stresses{};
    int flag = 0;
    // A bar without stresses shows zeros; STATUS is cleared so that this one element does not
    // count as an error of the build.
    if (results::inf_Tens(e, p.state, "TENE", flag, stresses) != 0) {
      core::STATUS = 0;
      return v;
    }
    // TEN holds 6 (or 4) components an end.
    const int half = core::TAMMODELO.HayBNRE != 0 || core::TAMMODELO.HayBNAE != 0 ? 6 : 4;
    v = valores_barra(g.kind, "TENS", c, std::span<const double>(stresses.data(), static_cast<std::size_t>(2 * half)));
  }
  return {v[0] * f, v[1] * f};
}

// Labels are fields of 8 stored by columns: with 5 rows, property 2 in column 2 starts at
// character 8 * (1 + 5) = 48. A missing table or a property out of range gives 8 blanks, so
// callers need no test.
std::string epre(const Paso& p, int property, int column) {
  if (!p.EPRE || property < 1 || property > p.EPRE_rows) return std::string(8, ' ');
  return std::string(p.EPRE + 8 * ((property - 1) + (column - 1) * p.EPRE_rows), 8);
}

// The values and labels of element i of group g (global number e) by kind.
bool element_values(Paso& p, const Grupo& g, int i, int e, ValoresElemento& out, std::vector<double>& vertex) {
  // Fills only what the kind needs and does not reset out: GEOM and the nodal kinds leave v and
  // count as they came. A caller that stores the result must pass a fresh ValoresElemento.
  const AtribDibujo& a = ATRIB_DIBUJO;
  const int mat = g.material(i), prop = g.property(i);
  // The first property column is the size of a bar. Plane elements get 0, as do bars whose
  // property has no row in PROE.
  out.size = g.bar() && p.PROE.v && prop >= 1 && prop <= p.PROE.nf ? static_cast<float>(p.PROE(prop, 1)) : 0.0f;
  vertex.clear();
  // Kinds with one value per element fill the nine entries, so a reader finds it whichever end or
  // vertex it asks for. middle only affects the decimals of the label.
  auto all = [&](double v, double middle = 1000.0) {
    out.v.fill(v);
    out.count = 9;
    out.label1 = out.label2 = etiqueta_valor(v, middle);
  };
  if (p.clase == Clase::Geom) {
    out.label1 = epre(p, prop, 1);
    out.label2 = epre(p, prop, 2);
  } else if (p.clase == Clase::Mate) {
    const int row = std::max(1, a.PropiedadMaterial);
    const double value = p.PROM.v && mat >= 1 && mat <= p.PROM.nf && row <= p.PROM.nc ? p.PROM(mat, row) : 0.0;
    all(value);
    if (analysis::ISOLINEAS.EnCurso != 0) {
      // While isolines are in course, the first four values are scaled by the factors of the
      // element; the labels keep the unscaled value.
      for (int k = 1; k <= 4; ++k) out.v[static_cast<std::size_t>(k - 1)] = analysis::ISOLINEAS.factor(e, k) * value;
      out.count = 4;
    }
  } else if (p.clase == Clase::Prop) {
    const int row = std::max(1, a.PropiedadSeccion);
    all(p.PROE.v && prop >= 1 && prop <= p.PROE.nf && row <= p.PROE.nc ? p.PROE(prop, row) : 0.0, 10000.0);
  } else if (p.clase == Clase::Esfu || p.clase == Clase::Tens) {
    if (g.bar()) {
      const auto v = bar_values(p, g, e);
      out.v[0] = v[0];
      out.v[1] = v[1];
      out.count = 2;
      // A pinned bar shows one value at both ends: its label is written once.
      out.label1 = etiqueta_valor(v[0]);
      out.label2 = v[1] == v[0] ? out.label1 : etiqueta_valor(v[1]);
    } else {
      vertex = plane_values(p, g, i, e);
      out.count = static_cast<int>(std::min<std::size_t>(9, vertex.size()));
      for (int k = 0; k < out.count; ++k) out.v[static_cast<std::size_t>(k)] = vertex[static_cast<std::size_t>(k)];
      // One label stands for the whole polygon, so it shows the mean of the nodes: 10, 20, 30 and
      // 40 are labelled with 25.
      double mean = 0;
      for (double v : vertex) mean += v / static_cast<double>(vertex.size());
      out.label1 = out.label2 = etiqueta_valor(mean);
    }
  } else if (p.clase == Clase::Rest) {
    int constraint = 0, state = 0;
    double value = 0;
    std::string word;
    int iv = 0;
    double rv = 0;
    // Three lookups in a chain: MRTE gives the constraint of the element, ESTR its state and RESD
    // its value. If one fails, or the state is not 1, the element is drawn as inactive.
    if (results::inf_rests(e, 0, "MRTE", iv, rv, word) == 0) constraint = iv;
    if (constraint > 0 && results::inf_rests(constraint, 0, "ESTR", state, rv, word) == 0 && state == 1 &&
        results::inf_rests(constraint, 0, "RESD", iv, value, word) == 0) {
      // Set although 1 is the default: in the range scan out still holds the previous element,
      // which may have been inactive.
      out.kind = 1;
      all(value);
    } else {
      out.kind = kLineaInactiva;
      out.label1 = out.label2 = core::padded("no act.", 8);
    }
    core::PONPREF("Ulvo", "90  ");
  } else {
    out.label1 = out.label2 = epre(p, prop, 2);
  }
  // ELEPO wants a value per node, so a plane element without nodal values repeats its first one.
  if (!g.bar() && vertex.empty()) vertex.assign(static_cast<std::size_t>(g.x), out.v[0]);
  return true;
}

// Whether element e is drawn (the drawn selection and its filters).
bool drawn(int e) {
  const ModeloGrafico& m = MODELO_GRAFICO;
  if (!ElemSeleccionado(e, "Dibujo")) return false;
  if (m.ListaElementos.empty()) return true;
  return std::binary_search(m.ListaElementos.begin(), m.ListaElementos.end(), e);
}

}  // namespace

// Works on a copy, so the message literal can be reused. In ELEPO's second line, column 32 and
// width 8 are the blanks between the parentheses.
std::string with_number_text(std::string_view text, int number, int column, int width) {
  std::string t(text);
  core::eslii(number, column, width, t, "D");
  return t;
}

bool AsignaPropiedadesDibujo(std::string_view kind) {
  // The counts of lines, polygons and vertices are not reset here, so they must be 0 on entry. On
  // failure the arrays already created stay behind for the caller to delete.
  ModeloGrafico& m = MODELO_GRAFICO;
  if (m.NumPuntos == 0) {
    const std::array<std::string, 2> lines{std::string("En asignación de líneas a elementos (MElems)"_l1), "No hay nudos del modelo"};
    core::AVISOS("ATENCION_NoA", lines, 80, 2);
    return false;
  }
  if (!core::EXISTE_L("IGRU")) {
    core::AVISOS_T("ERROR", "Falta informacion de grupos de elementos (IGRU)");
    return false;
  }
  Paso p;
  p.kind = std::string(core::trimmed(kind));
  p.clase = clase_de(p.kind);
  p.state = std::max(1, ATRIB_DIBUJO.EstadoCarga);
  const core::TamModelo& t = core::TAMMODELO;
  const bool plane_model = t.HayEPTP != 0 || t.HayEPDP != 0;
  std::string es(4, ' '), te(4, ' '), tn(4, ' ');
  core::NOMBRE("ES", p.state, es);
  core::NOMBRE("TE", p.state, te);
  core::NOMBRE("TN", p.state, tn);
  if (p.kind == "ESFU" && !table(es, p.ES)) {
    core::AVISOS_T("SEGUIR", std::string("Falta información de esfuerzos ("_l1) + es + ")");
    return false;
  }
  if (p.kind == "TENS" && plane_model) {
    if (!table(te, p.TE)) {
      core::AVISOS_T("SEGUIR", std::string("Falta información de tensiones en elementos ("_l1) + te + ")");
      return false;
    }
    // TN is demanded only for the representation at nodes; the others read TE alone.
    if (ATRIB_DIBUJO.RepTensiones == 3 && !table(tn, p.TN)) {
      core::AVISOS_T("SEGUIR", "Falta informacion de tensiones en nudos (" + tn + ")");
      return false;
    }
  }
  // The groups.
  int nf = 0, nc = 0, np = 0, len = 0, pos = 0;
  std::string type;
  if (core::TAMANO("IGRU", nf, nc, np, type, len) != 0 || core::BUSCA("IGRU", pos) != 0) return false;
  // The group count of the model is limited to the columns IGRU really has; when it is 0, the
  // columns decide.
  const int ngroups = std::min(t.NumGrupos > 0 ? t.NumGrupos : nc, nc);
  const std::int32_t* IGRU = core::IA(pos);
  int first = 1, bars = 0, planes = 0, k = 1;
  // Elements are numbered through the groups in order: after a group of 10, the next starts at 11.
  // The capacities count whole groups, whatever the filters, so they are upper bounds that the end
  // of the pass trims.
  for (int gi = 1; gi <= ngroups; ++gi) {
    Grupo g;
    g.kind = IGRU[4 * (gi - 1)];
    g.n = IGRU[4 * (gi - 1) + 1];
    g.x = IGRU[4 * (gi - 1) + 3];
    g.first = first;
    first += g.n;
    if (g.bar()) bars += g.n;
    else {
      planes += g.n;
      k = std::max(k, g.x);
    }
    p.groups.push_back(g);
  }
  if (p.groups.empty() && p.kind == "TENS") {
    core::AVISOS_T("SEGUIR", "No hay tensiones para Elementos BNR.");
    return false;
  }
  if (p.kind == "ESFU" && bars == 0) {
    core::AVISOS_T("SEGUIR", "No hay esfuerzos para Elementos Planos.");
    return false;
  }
  p.out.M = bars;
  p.out.P = planes;
  p.out.k = k;
  auto fail_pool = [] {
    core::AVISOS_T("ATENCION_NoA", " En asignación de propiedades a elementos"_l1);
    return false;
  };
  {
    core::GuardaPrefijo prefix;
    if (prefix.set("####", "####") != 0) return fail_pool();
    auto c = [](std::string_view name, std::string_view tp, int a, int b) {
      int q = 0;
      // Sizes are raised to at least 1, so an array is never asked for with a zero dimension.
      return core::CREA_C(name, tp, std::max(1, a), std::max(1, b), 1, q) == 0;
    };
    const int M = std::max(1, bars), P = std::max(1, planes);
    if (bars > 0 && !(c("NULI", "E", bars, 1) && c("LINS", "E", M, 3) && c("ELIN", "A8", M, 3) &&
                      c("ITLI", "E", M, 1) && c("ICLI", "E", M, 2) && c("IELI", "R", M, 1) && c("VALI", "R", M, 2)))
      return fail_pool();
    if (planes > 0 && !(c("NUPO", "E", planes, 1) && c("IPOL", "E", k * P, 1) && c("INPO", "E", P, 6) &&
                        c("EPOL", "A8", P, 2) && c("ICPO", "E", P, k) && c("VAPO", "R", P, k)))
      return fail_pool();
    if (!p.out.find()) return fail_pool();
  }
  if (p.nodes.load() != 0) return fail_pool();
  // Results are ignored on purpose: without PROM or PROE the values and sizes read as 0 and the
  // drawing still goes on.
  table("PROM", p.PROM);
  table("PROE", p.PROE);
  if (core::EXISTE_L("EPRE") && core::TAMANO("EPRE", nf, nc, np, type, len) == 0 && core::BUSCA("EPRE", pos) == 0) {
    p.EPRE = core::CHA8(pos);
    p.EPRE_rows = nf;
  }
  // Find the group tables.
  for (std::size_t gi = 0; gi < p.groups.size(); ++gi) {
    std::string ie(4, ' ');
    core::NOMBRE("IE", static_cast<int>(gi) + 1, ie);
    if (core::BUSCA(ie, pos) != 0) {
      core::AVISOS_T("ATENCION", with_number_text("*ERROR* No hay grupo    de elementos", static_cast<int>(gi) + 1, 20, 3));
      return false;
    }
    p.groups[gi].IE = core::IA(pos);
  }

  // MELEKG: the automatic range from every drawn element's values first.
  // The nodal kinds have theirs from the points (LNUDOS): their elements
  // hold no values of their own and would set the range to 0 to 0.
  ModeloGrafico& mg = MODELO_GRAFICO;
  const bool nodal_kind = p.kind == "DESP" || p.kind == "FUNU" || p.kind == "REAC";
  ValoresElemento val;
  std::vector<double> vertex;
  const int nmat = t.NumMateriales, nprop = t.NumPropiedades;
  // GrupoElegido counts groups from 1, gi from 0.
  auto chosen = [&](std::size_t gi) { return mg.GrupoElegido == 0 || mg.GrupoElegido == static_cast<int>(gi) + 1; };
  // The scan has to finish before the second loop, which turns values into colours as it stores
  // them.
  if (core::same_text(mg.ModoRango, "AUTO") && mg.RangoActivo != 0 && !nodal_kind) {
    double mn = 0, mx = 0;
    bool any = false;
    for (std::size_t gi = 0; gi < p.groups.size(); ++gi) {
      if (!chosen(gi)) continue;
      const Grupo& g = p.groups[gi];
      for (int i = 1; i <= g.n; ++i) {
        const int e = g.first + i - 1;
        if (nprop > 0 && g.property(i) > nprop) {
          const std::array<std::string, 2> lines{
              core::fmt("('Número de propiedad geométrica (',I4,') del elemento ',I5)"_l1, {g.property(i), e}),
              core::fmt("('Superior al máximo número de propiedades geométricas definidas ',I4)"_l1, {nprop})};
          core::AVISOS("ATENCION_NoA", lines, 80, 2);
          core::STATUS = 1;
          return false;
        }
        if (!drawn(e)) continue;
        element_values(p, g, i, e, val, vertex);
        // val is not cleared between elements of the scan, so an inactive one may still hold the
        // numbers of its predecessor; testing kind keeps them out. GEOM leaves count at 0 and adds
        // nothing.
        if (val.kind == kLineaInactiva || val.count == 0) continue;
        for (int v = 0; v < val.count; ++v) {
          const double x = val.v[static_cast<std::size_t>(v)];
          // The first value opens the range. For TENS the minimum starts no higher than 0: values
          // 5 and 8 give 0 to 8, while -3 and -8 give -8 to -3.
          if (!any) {
            mx = mn = x;
            if (p.kind == "TENS") mn = std::min(0.0, x);
            any = true;
          }
          mx = std::max(mx, x);
          mn = std::min(mn, x);
        }
      }
    }
    RangoUniforme(mx, mn, 0.0, p.kind);
  }
  for (std::size_t gi = 0; gi < p.groups.size(); ++gi) {
    if (!chosen(gi)) continue;
    const Grupo& g = p.groups[gi];
    for (int i = 1; i <= g.n; ++i) {
      const int e = g.first + i - 1;
      // Counted before drawn() is asked, so an element that the filter leaves out still uses up
      // its number and the later ones keep theirs.
      if (g.bar()) ++p.bars_seen;
      else ++p.planes_seen;
      // Material and property are checked for undrawn elements too. A number above the highest
      // defined one ends the build with STATUS 1.
      if (nmat > 0 && g.material(i) > nmat) {
        const std::array<std::string, 3> lines{core::fmt("('** ERROR ** en el material del elemento',I6)", {e}),
                                               core::fmt("('   Número del material: ',I4)"_l1, {g.material(i)}),
                                               core::fmt("('   superior al número más alto definido: ',I4)"_l1, {nmat})};
        core::AVISOS("SEGUIR", lines, 80, 3);
        core::STATUS = 1;
        return false;
      }
      if (nprop > 0 && g.property(i) > nprop) {
        const std::array<std::string, 3> lines{
            core::fmt("('** ERROR ** en las propiedades del elemento',I6)", {e}),
            core::fmt("('   Número de las propiedades geométricas: ',I4)"_l1, {g.property(i)}),
            core::fmt("('   superior al número más alto definido: ',I4)"_l1, {nprop})};
        core::AVISOS("SEGUIR", lines, 80, 3);
        core::STATUS = 1;
        return false;
      }
      if (!drawn(e)) continue;
      // Cleared for each element, so that values, labels or the inactive kind of the previous one
      // are not stored with this one.
      val = ValoresElemento{};
      element_values(p, g, i, e, val, vertex);
      const bool ok = g.bar() ? ELELI(p, e, p.bars_seen, g, i, val) : ELEPO(p, e, p.planes_seen, g, i, val, vertex);
      if (!ok) return false;
    }
  }

  // The arrays shrink to what they hold; an empty kind goes.
  core::GuardaPrefijo prefix;
  if (prefix.set("####", "####") != 0) return fail_pool();
  // With 100 rows and 60 in use, 100 - 60 = 40 are taken off; with none in use the array is
  // deleted. An array that was not created counts as done.
  auto shrink = [](std::string_view name, int rows) {
    int a = 0, b = 0, c = 0, l = 0;
    std::string tp;
    if (!core::EXISTE_L(name)) return true;
    if (core::TAMANO(name, a, b, c, tp, l) != 0) return false;
    if (rows <= 0) return core::BORRA(name) == 0;
    return rows >= a || core::REDUCE(name, a - rows, 0, 0) == 0;
  };
  bool ok = true;
  for (std::string_view name : {"LINS", "ELIN", "ITLI", "ICLI", "IELI", "VALI"}) ok = ok && shrink(name, mg.NumLineas);
  // NULI and NUPO have a row per element, not per line or polygon, so they are not shortened; they
  // go only when nothing of their kind was drawn.
  if (mg.NumLineas == 0) ok = ok && shrink("NULI", 0);
  for (std::string_view name : {"INPO", "EPOL", "ICPO", "VAPO"}) ok = ok && shrink(name, mg.NumPoligonos);
  // IPOL was sized for k points per polygon: with k = 8, ten polygons of 4 nodes use 40 of 80
  // places.
  ok = ok && shrink("IPOL", mg.NumVertices);
  if (mg.NumPoligonos == 0) ok = ok && shrink("NUPO", 0);
  if (!ok) return fail_pool();
  return true;
}

}  // namespace view3d
