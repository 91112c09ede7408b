// The entry of the solid members: a bar drawn as a body by its element
// type and profile series, and the body primitives the other layers draw
// with (round rods, cylinders, tapered cylinders, 3-D arrows); with the
// element and node data they read.
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "core/colors.hpp"
#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "model/element_info.hpp"
#include "model/info_services.hpp"
#include "model/node_info.hpp"
#include "results/displacement_info.hpp"
#include "results/laws.hpp"
#include "view3d/colour_range.hpp"
#include "view3d/diagrams.hpp"
#include "view3d/drawing_model.hpp"
#include "view3d/members.hpp"
#include "view3d/quadric.hpp"
#include "view3d/view_state.hpp"

namespace view3d {

using namespace core::literals;

namespace {

constexpr double kPi = 3.14159265359;
constexpr float kGradosF = 180.0f / 3.1415927f;
// RepElems3D refuses lengths below this one. CosenosDirectores has its own, larger limit of 1e-4,
// so a very short member can pass here and still be reported there.
constexpr float kLongitudCero = 1.0e-12f;
constexpr int kFacetasGradiente = 40;  // most facets of a member with a colour gradient

bool one_of(std::string_view s, std::initializer_list<std::string_view> words) {
  for (std::string_view w : words)
    if (core::same_text(s, w)) return true;
  return false;
}

// Quadric style for the drawing mode. Whatever is neither solid nor points, including no mode at
// all, comes out as lines.
GLenum draw_style() {
  switch (modo_dibujo()) {
    case 'S': return GLU_FILL;
    case 'P': return GLU_POINT;
    default: return GLU_LINE;
  }
}

void colour_alpha(int colour) { color_gl(colour, PROYECCION.Alfa); }

}  // namespace

float factor_seccion() { return ATRIB_DIBUJO.EscalaPerfiles * ATRIB_DIBUJO.FactorTamano; }

// The flags are tested in a fixed order, so when several are set the first wins: solid and points
// together give 'S'. With none set the result is 0, for which RepTroncoCono draws nothing.
char modo_dibujo() {
  const Interaccion& in = INTERACCION;
  if (in.ModeloSolido != 0) return 'S';
  if (in.ModeloAlambrico != 0) return 'A';
  if (in.ModeloPuntos != 0) return 'P';
  if (in.ModeloLineal != 0) return 'L';
  return 0;
}

// ---- element and node data ----------------------------------------------------

namespace {
bool tipos_retenidos(int element, int& kind, std::string& type);
}  // namespace

// Answers from the table kept during a drawing when there is one, otherwise asks the services.
// kind is 1 for pinned bars, 2 for rigid bars and 3 for the rest; tablas_elementos applies the
// same rule when it fills its table, and the two must stay alike.
int tipo_de_elemento(int element, int& kind, std::string& type) {
  if (tipos_retenidos(element, kind, type)) return 0;
  if (results::tipo_elemento(element, type) != 0) return 1;
  kind = results::es_barra_articulada(type) ? 1 : results::es_barra_rigida(type) ? 2 : 3;
  return 0;
}

// One section value of an element by name, padded to the four characters passed to the service.
// Returns 1 on failure and leaves `value` as it was.
int dato_seccion(int element, std::string_view name, double& value) {
  std::array<std::int32_t, 1> i{};
  std::array<double, 1> d{};
  std::string text;
  if (model::Inf_elems(element, core::padded(name, 4), i, d, text) != 0) return 1;
  value = d[0];
  return 0;
}

// K is written only on success. RepBarraCircular relies on that: it ignores the result, and its K,
// still at the origin, is read by CosenosDirectores as "no auxiliary point".
int punto_auxiliar(int element, Vertice& K) {
  std::array<std::int32_t, 1> i{};
  std::array<double, 3> d{};
  std::string text;
  if (model::Inf_elems(element, "CAVT", i, d, text) != 0) return 1;
  K = {static_cast<float>(d[0]), static_cast<float>(d[1]), static_cast<float>(d[2])};
  return 0;
}

namespace {

// The positions found while a PosicionesRetenidas lives, for one state and
// factor: a node's, once `found` holds it.
struct Retenidas {
  // Set only while a PosicionesRetenidas lives. The readers below check it first, and without it
  // each question goes to the services.
  bool active = false;
  int state = 0;
  float factor = 0.0f;
  std::vector<Vertice> at;
  // Parallel to `at` and indexed by node number, so slot 0 belongs to node 0. Both grow together
  // in posicion_nudo.
  std::vector<char> found;
  // The kind words of every element ("BNAE" ...), four characters each,
  // once asked for; empty when the whole table could not be had.
  bool types_tried = false;
  std::string types;
  std::vector<char> kinds;  // each element's group kind (1 pinned, 2 rigid, 3 other), from its word
  // The nodes of every element (all the first nodes, then all the second
  // ones ...), asked for with the kinds; empty when the table could not be
  // had.
  std::vector<std::int32_t> element_nodes;
  // The type of every node number, once asked for (-1: no node).
  bool node_types_tried = false;
  std::vector<std::int32_t> node_types;
};
Retenidas retenidas;

// A service's whole table (asked with the word "VECT") into ints and words;
// false when it cannot be had, the status left as it was.
bool tabla_entera(int (*service)(int, std::string_view, std::span<std::int32_t>, std::span<double>, std::string&),
                  std::string_view order, std::vector<std::int32_t>& ints, std::string& words) {
  std::array<double, 1> d{};
  words = "VECT";
  // Failing to get the whole table is no error for the drawing, since the callers fall back on
  // single questions; the global status is therefore put back whatever happens.
  const int status = core::STATUS;
  const bool ok = service(1, order, ints, d, words) == 0;
  core::STATUS = status;
  return ok;
}

// Every group of the table has a kind the element service names: then the
// table of all the kinds answers as each element's own question would.
bool groups_named(int& first_nodes) {
  int nf = 0, nc = 0, np = 0, len = 0, pos = 0;
  std::string tp;
  // The groups belong to the analysis data set.
  core::GuardaPrefijo prefix;
  if (prefix.set(model::ConjuntoUlvo.half1, model::ConjuntoUlvo.half2) != 0) return false;
  if (!core::EXISTE_L("IGRU") || core::TAMANO("IGRU", nf, nc, np, tp, len) != 0 || core::BUSCA("IGRU", pos) != 0 ||
      nf < 4)
    return false;
  const core::TamModelo& t = core::TAMMODELO;
  // The loop below reads one column of IGRU per group, so the group count must fit in the columns
  // the table has.
  if (t.NumGrupos < 1 || t.NumGrupos > nc) return false;
  const std::int32_t* IGRU = core::IA(pos);
  long long elements = 0;
  // The node count of the first group, the table of nodes' width.
  first_nodes = IGRU[0] == 1 || IGRU[0] == 2 ? 2 : IGRU[3];
  for (int g = 0; g < t.NumGrupos; ++g) {
    const std::int32_t* row = IGRU + static_cast<std::ptrdiff_t>(nf) * g;
    const int kind = row[0], n = row[1], subkind = row[2];
    // Empty groups may have any kind, as no element would ask for it. One non-empty group of
    // another kind is enough to give up the tables.
    if (n > 0 && !(kind == 1 || kind == 2 || (kind == 3 && (subkind == 1 || subkind == 2)))) return false;
    elements += std::max(n, 0);
  }
  // The groups must account for every element: groups of 10 and 5 are accepted only in a model of
  // 15.
  return elements == t.NumElementos;
}

// The element tables of a drawing that keeps them, looked up at its first
// question: null outside such a drawing or for a number beyond the
// elements.
const Retenidas* tablas_elementos(int element) {
  Retenidas& r = retenidas;
  const int NE = core::TAMMODELO.NumElementos;
  if (!r.active || element < 1 || element > NE) return nullptr;
  if (!r.types_tried) {
    // Set before the attempt, so that a failure isn't repeated for each element of the drawing.
    // The tables then stay empty, and their readers return false.
    r.types_tried = true;
    int width = 0;
    if (groups_named(width)) {
      std::vector<std::int32_t> kinds(static_cast<std::size_t>(NE));
      std::string words;
      // Four characters per element are needed, since the readers cut the string at 4·(element -
      // 1) without another check: element 3 takes characters 8 to 11.
      if (tabla_entera(model::Inf_elems, "TIPA", kinds, words) && words.size() >= 4 * static_cast<std::size_t>(NE)) {
        r.types = std::move(words);
        r.kinds.resize(static_cast<std::size_t>(NE));
        for (std::size_t e = 0; e < r.kinds.size(); ++e) {
          const std::string_view type(r.types.data() + 4 * e, 4);
          r.kinds[e] = results::es_barra_articulada(type) ? 1 : results::es_barra_rigida(type) ? 2 : 3;
        }
      }
      std::vector<std::int32_t> nodes(static_cast<std::size_t>(NE) * static_cast<std::size_t>(std::max(width, 2)));
      // Kept apart from the types: either table can be missing while the other is used. `words`
      // may have been moved from above, which does no harm because tabla_entera assigns it anew.
      if (width >= 2 && tabla_entera(model::Inf_elems, "NUDS", nodes, words)) r.element_nodes = std::move(nodes);
    }
  }
  return &r;
}

bool tipos_retenidos(int element, int& kind, std::string& type) {
  const Retenidas* r = tablas_elementos(element);
  if (!r || r->types.empty()) return false;
  type.assign(r->types, 4 * static_cast<std::size_t>(element - 1), 4);
  kind = r->kinds[static_cast<std::size_t>(element - 1)];
  return true;
}

// The first two nodes of an element from the table of every element's
// nodes, while a drawing keeps it.
bool nudos_retenidos(int element, std::int32_t& first, std::int32_t& second) {
  const Retenidas* r = tablas_elementos(element);
  if (!r || r->element_nodes.empty()) return false;
  const auto NE = static_cast<std::size_t>(core::TAMMODELO.NumElementos);
  first = r->element_nodes[static_cast<std::size_t>(element - 1)];
  // The second nodes start after NE first ones: with 10 elements, element 3 has its nodes in
  // entries 2 and 12.
  second = r->element_nodes[static_cast<std::size_t>(element - 1) + NE];
  return true;
}

int busca_posicion(int node, int state, float factor, Vertice& P);

}  // namespace

// Type of a node, from a table of all nodes asked for once per drawing. Nodes past the end of the
// table or with a negative entry go on to the single question, which decides whether the node
// fails.
int tipo_de_nudo(int node, int& type) {
  Retenidas& r = retenidas;
  if (r.active && !r.node_types_tried) {
    r.node_types_tried = true;
    // Sized by the larger of the model's node count and the node index of the drawing model, so
    // that a node number found in either has its place.
    const std::size_t n = std::max<std::size_t>(static_cast<std::size_t>(std::max(core::TAMMODELO.NumNudos, 0)),
                                                MODELO_GRAFICO.PuntoDeNudo.size());
    std::vector<std::int32_t> types(n);
    std::string words;
    if (n > 0 && tabla_entera(model::InfNudos, "TIPN", types, words)) r.node_types = std::move(types);
  }
  if (r.active && node >= 1 && static_cast<std::size_t>(node) <= r.node_types.size() &&
      r.node_types[static_cast<std::size_t>(node - 1)] >= 0) {
    type = r.node_types[static_cast<std::size_t>(node - 1)];
    return 0;
  }
  std::array<std::int32_t, 1> i{};
  std::array<double, 1> d{};
  std::string text;
  if (model::InfNudos(node, "TIPN", i, d, text) != 0) return 1;
  type = i[0];
  return 0;
}

// Only the outermost object owns the store. One created while another lives, for instance in a
// routine called by a drawing, finds it active and neither starts nor clears it.
PosicionesRetenidas::PosicionesRetenidas() : owner_(!retenidas.active) {
  if (owner_) retenidas.active = true;
}
PosicionesRetenidas::~PosicionesRetenidas() {
  // Drops positions, element tables and node types together, so nothing kept in one drawing is
  // used in the next, when the model may have changed.
  if (owner_) retenidas = Retenidas{};
}

// A node's position for a state and deformation factor, remembered while a PosicionesRetenidas
// lives. Only successful lookups are stored; a node that fails is asked for again the next time.
int posicion_nudo(int node, int state, float factor, Vertice& P) {
  Retenidas& r = retenidas;
  // Nodes are the rows of the coordinates: others are looked up as ever.
  if (!r.active || node < 0 || node > core::TAMMODELO.NumNudos) return busca_posicion(node, state, factor, P);
  // The store holds one state and factor at a time, and a change of either empties it, so code
  // that alternates between two gains nothing from it. The factor is compared by its bits, so a
  // NaN factor matches itself and doesn't empty the store at every call.
  if (r.state != state || std::memcmp(&r.factor, &factor, sizeof factor) != 0) {
    r.at.clear();
    r.found.clear();
    r.state = state;
    r.factor = factor;
  }
  const auto k = static_cast<std::size_t>(node);
  if (k < r.found.size() && r.found[k] != 0) {
    P = r.at[k];
    return 0;
  }
  if (busca_posicion(node, state, factor, P) != 0) return 1;
  if (k >= r.found.size()) {
    r.found.resize(k + 1, 0);
    r.at.resize(k + 1);
  }
  r.at[k] = P;
  r.found[k] = 1;
  return 0;
}

namespace {

int busca_posicion(int node, int state, float factor, Vertice& P) {
  std::array<std::int32_t, 1> i{};
  std::array<double, 3> c{};
  std::string text;
  if (model::InfNudos(node, "COOR", i, c, text) != 0) return 1;
  // With a factor of 0 or less the displacements aren't even asked for, so the undeformed shape
  // can be drawn without results. Otherwise each coordinate moves by factor times its
  // displacement: 2.0 with 0.003 and a factor of 100 gives 2.3.
  if (factor > 0.0f) {
    std::array<double, 6> d{};
    int flag = 0;
    if (results::inf_desp(node, state, "DESN", flag, d) != 0) return 1;
    for (std::size_t k = 0; k < 3; ++k) c[k] += factor * d[k];
  }
  P = {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2])};
  return 0;
}

}  // namespace

int extremos_elemento(int element, int state, float factor, Vertice& I, Vertice& J) {
  std::array<std::int32_t, 8> n{};
  std::array<double, 1> d{};
  std::string text;
  if (!nudos_retenidos(element, n[0], n[1]) && model::Inf_elems(element, "NUDS", n, d, text) != 0) return 1;
  return posicion_nudo(n[0], state, factor, I) != 0 || posicion_nudo(n[1], state, factor, J) != 0 ? 1 : 0;
}

// ---- the entry -------------------------------------------------------------------

void RepElems3D(int element, const Vertice& I, const Vertice& J, int kind, float size,
                const std::array<int, 2>& colours, const std::array<float, 2>& values, int& error) {
  error = 0;
  int group = 0;
  std::string type = "    ", series = "XXXX";
  // Kinds 10 and 11, the arrow and the cylinder, need only the two points, so no element data is
  // asked for and `element` matters just for the messages.
  if (kind < 10) {
    if (tipo_de_elemento(element, group, type) != 0) {
      core::ErrorIrrecuperable("RepElems3D");
      error = 1;
      return;
    }
    // Only pinned and rigid bars have their series looked up. A failed question or a "-" leaves
    // "XXXX", which matches no series below, and the shape is then chosen from the section's
    // dimensions.
    if (group == 1 || group == 2) {
      std::array<std::int32_t, 1> i{};
      std::array<double, 1> d{};
      std::string text;
      if (model::Inf_elems(element, "GAMA", i, d, text) == 0) {
        const std::string name = core::padded(std::string_view(text).substr(0, std::min<std::size_t>(4, text.size())), 4);
        if (!core::same_text(name, "-")) series = name;
      }
    }
  }
  // A NaN in any coordinate makes the sum NaN, so one test covers all six. It has to come before
  // the length test, which a NaN length would pass.
  const float sum = I[0] + I[1] + I[2] + J[0] + J[1] + J[2];
  if (std::isnan(sum)) {
    core::AVISOS_T("INFORMACION_NoA", "En RepElems3D. Ver iferr");
    const std::array<std::string, 2> records{core::fmt("('coorI,coorJ= ',3G14.6)", {I[0], I[1], I[2]}),
                                             core::fmt("(13X,3G14.6)", {J[0], J[1], J[2]})};
    core::AVISOS("IFERR", records, 80, 2);
    error = 1;
    return;
  }
  const float dx = J[0] - I[0], dy = J[1] - I[1], dz = J[2] - I[2];
  const float L = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (L < kLongitudCero) {
    const std::array<std::string, 5> lines{"** ERROR ** Error en RepElems3D", "   Longitud de la linea cero",
                                           core::fmt("('   Linea = ',I4)", {element}),
                                           core::fmt("('   coorI = ',3G14.6)", {I[0], I[1], I[2]}),
                                           core::fmt("('   coorF = ',3G14.6)", {J[0], J[1], J[2]})};
    core::AVISOS("SEGUIR", lines, 80, 5);
    error = 1;
    return;
  }
  const char mode = modo_dibujo();
  const int slices = mode == 'S' ? INTERACCION.Facetas : 12;
  const int stacks = mode == 'P' ? 4 : 1;
  if (kind == 10) {
    RepFlecha3D("2D", I, J, size, 0.25f, 2.0f, colours[0]);
    return;
  }
  if (kind == 11) {
    RepCilindro(I, J, size, size, slices, stacks, colours);
    return;
  }
  // Other kinds draw nothing and still leave error at 0, as do the bar types not named below.
  if (kind != 1) return;
  const bool bar = core::same_text(type, "BNAE") || core::same_text(type, "BNRE");
  if (!bar) return;
  // Known series are tried first, each with its own drawing routine; what remains is drawn from
  // its dimensions, in an order that depends on the bar type.
  if (one_of(series, {"IPE", "HEA", "HEB", "HEM", "MIPE", "MHE"})) {
    RepPerfilesE(element, I, J, colours, values, series);
    return;
  }
  if (one_of(series, {"IPN", "MIPN", "IPNC"})) {
    RepPerfilIPN(element, I, J, colours, values, series);
    return;
  }
  if (one_of(series, {"CIRC", "SHR", "SHRC"})) {
    RepPerfilesTubulares(element, I, J, colours, values, series);
    return;
  }
  double b = 0, h = 0, De = 0, et = 0;
  if (one_of(series, {"TUBV", "SHC"})) {
    // De and et are read only to make sure the section has them; the routine that draws the tube
    // gets the element and finds its own data.
    if (dato_seccion(element, "De", De) != 0 || dato_seccion(element, "et", et) != 0) return;
    RepPerfilesTubulares(element, I, J, colours, values, series);
    return;
  }
  auto box = [&](double bb, double hh) { RepPerfilRECT(element, I, J, size, bb, hh, colours, values); };
  if (core::same_text(series, "RECT")) {
    if (dato_seccion(element, "b", b) != 0 || dato_seccion(element, "h", h) != 0) return;
    box(b, h);
    return;
  }
  if (core::same_text(type, "BNRE")) {
    // Rigid bars try the rectangle b × h first and the round section next. Pinned bars, below, go
    // the other way round. A dimension that can't be read ends the drawing of the bar, while one
    // that reads as zero only moves on to the next shape.
    if (dato_seccion(element, "b", b) != 0 || dato_seccion(element, "h", h) != 0) return;
    if (b > 0 && h > 0) return box(b, h);
    if (dato_seccion(element, "De", De) != 0 || dato_seccion(element, "et", et) != 0) return;
    if (De > 0 && et > 0) return RepBarraCircular(element, group, I, J, size, De, et, slices, stacks, colours, values);
    return box(0.0, 0.0);
  }
  if (dato_seccion(element, "De", De) != 0 || dato_seccion(element, "et", et) != 0) return;
  if (De > 0 && et > 0) return RepBarraCircular(element, group, I, J, size, De, et, slices, stacks, colours, values);
  if (dato_seccion(element, "b", b) != 0 || dato_seccion(element, "h", h) != 0) return;
  if (b > 0 && h > 0) return box(b, h);
  // Neither shape has dimensions: the zeros make RepBarraCircular work out a diameter from size.
  RepBarraCircular(element, group, I, J, size, 0.0, 0.0, slices, stacks, colours, values);
}

// ---- body primitives -------------------------------------------------------------

void RepBarraCircular(int element, int kind, const Vertice& I, const Vertice& J, float size, double De, double et,
                      int slices, int stacks, const std::array<int, 2>& colours, const std::array<float, 2>& values) {
  std::array<int, 2> c = colours;
  const DescriptorDiagrama f = FactoresDiagramas(element);
  if (core::same_text(f.tipo, "ESFU")) {
    // The drawing model holds the values as the legend reads them (N
    // tension positive): the rod takes the colour of its end I value.
    int band = 0;
    ColorValor(values[0], c[0], band);
    c[1] = c[0];
  }
  const double px = PROYECCION.TamPixel;
  // Without section data the rod gets the diameter of a circle of area 5·size: size 0.05 gives
  // sqrt(20·0.05/π) = 0.564.
  double D = De != 0.0 && et != 0.0 ? De : std::sqrt(20.0 * size / kPi);
  // The limit of 30 pixels applies before the section scale, so a scale above 1 can still make the
  // rod thicker than that. With TamPixel 0.01 the 0.564 above becomes 0.3 times the scale.
  D = std::min(D, 30.0 * px) * factor_seccion();
  const double r = D / 2;
  // Rods thinner than a thousandth of a pixel in radius are skipped. The first test also protects
  // the division from a TamPixel of zero or NaN.
  if (!(px > 0.0) || r / px < 0.001) return;
  Vertice K{};
  punto_auxiliar(element, K);
  glPushMatrix();
  const double L = marco_miembro(I, J, K, element);
  // marco_miembro lays x along the member, but the rod's pieces grow along z; this turn brings z
  // onto the member.
  glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
  if (kind == 1 && ATRIB_DIBUJO.NudosEsfericos != 0) {
    // Room for the node spheres: the rod starts r after node I and ends r
    // before node J, tapered at both ends.
    glTranslated(0.0, 0.0, r);
    RepTroncoCono(r / 2, r, r, slices, 1, c[0], c[0]);
    glTranslated(0.0, 0.0, r);
    // The pieces add up to the length: a gap r, a taper r, the body L - 4r, a taper r and a gap r.
    // With L = 10 and r = 0.5 the body runs from 1 to 9 and the rod from 0.5 to 9.5.
    RepTroncoCono(r, r, L - 4 * r, slices, stacks, c[0], c[1]);
    glTranslated(0.0, 0.0, L - 4 * r);
    RepTroncoCono(r, r / 2, r, slices, 1, c[1], c[1]);
  } else {
    RepTroncoCono(r, r, L, slices, stacks, c[0], c[1]);
  }
  glPopMatrix();
}

// Cylinder or cone between any two points, with no roll since the shape is round. Angle a is the
// direction in plan and b the tilt from +z; a step of (1, 0, 1) gives a = 0 and b = 45.
void RepCilindro(const Vertice& P1, const Vertice& P2, float r1, float r2, int slices, int stacks,
                 const std::array<int, 2>& colours) {
  const float dx = P2[0] - P1[0], dy = P2[1] - P1[1], dz = P2[2] - P1[2];
  const float rho = std::sqrt(dx * dx + dy * dy);
  const float L = std::sqrt(dx * dx + dy * dy + dz * dz);
  const float a = dx == 0.0f && dy == 0.0f ? 0.0f : std::atan2(dy, dx) * kGradosF;
  const float b = dz == 0.0f && rho == 0.0f ? 0.0f : std::atan2(rho, dz) * kGradosF;
  glPushMatrix();
  glTranslatef(P1[0], P1[1], P1[2]);
  // The tilt about y acts on the points first and the turn about z second, which together carry +z
  // onto the direction from P1 to P2.
  glRotatef(a, 0.0f, 0.0f, 1.0f);
  glRotatef(b, 0.0f, 1.0f, 0.0f);
  RepTroncoCono(r1, r2, L, slices, stacks, colours[0], colours[1]);
  glPopMatrix();
}

// Draws from z = 0 to z = h in the current matrix, so callers place and turn it beforehand. The
// mode may override the caller's slices and stacks, and in the line mode or with no mode nothing
// is drawn.
void RepTroncoCono(double r1, double r2, double h, int slices, int stacks, int colour1, int colour2) {
  const char mode = modo_dibujo();
  if (mode == 'S') {
    ++stacks;
  } else if (mode == 'A') {
    slices = 12;
    ++stacks;
  } else if (mode == 'P') {
    slices = 12;
    stacks = 4;
  } else {
    return;
  }
  // One colour can be set once for a whole quadric. Two colours need a colour at each vertex,
  // hence the prism below.
  if (colour1 == colour2) {
    const Cuadrica q(draw_style());
    colour_alpha(colour1);
    q.cilindro(r1, r2, h, slices, stacks);
    return;
  }
  // A colour gradient along the member: a prism of facets, each facet
  // from colour 1 at z = 0 to colour 2 at z = h.
  const int n = std::min(slices, kFacetasGradiente);
  if (n <= 0) return;
  const float step = static_cast<float>(2.0 * std::numbers::pi / n);
  std::vector<Vertice> ring0(static_cast<std::size_t>(n)), ring1(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    // Starts at 45 degrees, so that with few facets the prism sits square to the axes: with n = 4
    // the corners fall at 45, 135, 225 and 315 degrees.
    const float t = static_cast<float>(i) * step + 0.7853982f;
    ring0[static_cast<std::size_t>(i)] = {static_cast<float>(r1 * std::cos(t)), static_cast<float>(r1 * std::sin(t)), 0.0f};
    ring1[static_cast<std::size_t>(i)] = {static_cast<float>(r2 * std::cos(t)), static_cast<float>(r2 * std::sin(t)),
                                          static_cast<float>(h)};
  }
  // Same order as the facet's vertices below: two at z = 0, then two at z = h.
  const std::array<int, 4> cs{colour1, colour1, colour2, colour2};
  Vertice normal{0.0f, 0.0f, 1.0f};
  for (int k = 0; k < n; ++k) {
    const auto a = static_cast<std::size_t>(k), b = static_cast<std::size_t>((k + 1) % n);
    const std::array<Vertice, 4> v{ring0[a], ring0[b], ring1[b], ring1[a]};
    NormalCara(v[0], v[1], v[2], normal, 0);
    glNormal3fv(normal.data());
    VtM_poligono(cs, v, false, "");
  }
}

// Arrow from P1 to its tip at P2. The form "L" is a plain line, "2D" a six-sided wire arrow in
// whatever mode, and "3D" follows the drawing mode; other words draw nothing. head is the share of
// the length taken by the head.
void RepFlecha3D(std::string_view form, const Vertice& P1, const Vertice& P2, float width, float head, float factor,
                 int colour) {
  const char mode = modo_dibujo();
  int slices = 6, stacks = 1;
  GLenum style = GLU_LINE;
  if (mode == 'S') {
    slices = INTERACCION.Facetas;
    style = GLU_FILL;
  } else if (mode == 'P') {
    stacks = 4;
    style = GLU_POINT;
  } else if (mode == 'L') {
    // Thinner in the line drawing; the caller's width stays as it is.
    width /= 3.0f;
  }
  const std::string_view f = core::trimmed(form);
  if (f == "2D") {
    slices = 6;
    stacks = 1;
    style = GLU_LINE;
  }
  const double s = factor_seccion() * width;
  colour_alpha(colour);
  if (f == "L") {
    color_gl(colour, 1.0f);
    // Here width is a line width in pixels, without the section scale that the solid forms use.
    glLineWidth(width);
    glBegin(GL_LINES);
    glVertex3fv(P1.data());
    glVertex3fv(P2.data());
    glEnd();
    return;
  }
  if (f != "3D" && f != "2D") return;
  const double r = s / 2;
  // The head's base radius is factor·k·r. With factor 2 and r = 0.5 it is 2 in the solid and wire
  // modes and 4 in the others, where the shaft is drawn with lines or points, or is thinner.
  const double k = mode == 'A' || mode == 'S' ? 2.0 : 4.0;
  const double dx = static_cast<double>(P2[0]) - P1[0], dy = static_cast<double>(P2[1]) - P1[1],
               dz = static_cast<double>(P2[2]) - P1[2];
  const double rho = std::sqrt(dx * dx + dy * dy);
  const double L = std::sqrt(dx * dx + dy * dy + dz * dz);
  const double a = dx == 0.0 && dy == 0.0 ? 0.0 : std::atan2(dy, dx) * 180.0 / kPi;
  const double b = dz == 0.0 && rho == 0.0 ? 0.0 : std::atan2(rho, dz) * 180.0 / kPi;
  const Cuadrica q(style);
  glPushMatrix();
  glTranslatef(P1[0], P1[1], P1[2]);
  glRotated(a, 0.0, 0.0, 1.0);
  glRotated(b, 0.0, 1.0, 0.0);
  // Shaft and head add up to L, so the tip falls on P2: with L = 4 and head 0.25 the shaft takes 3
  // and the head 1.
  const double shaft = L - static_cast<double>(head) * L;
  q.cilindro(r, r, shaft, slices, stacks);
  glTranslated(0.0, 0.0, shaft);
  q.cilindro(factor * k * r, 0.0, static_cast<double>(head) * L, slices, stacks);
  glPopMatrix();
}

}  // namespace view3d
