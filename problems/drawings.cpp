// The drawing model of the built-in design problems: the arrays, their
// filling by the problem's geometry, and their trimming.
#include "problems/drawings.hpp"

#include <algorithm>
#include <string>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/problem_control.hpp"
#include "view3d/drawing_model.hpp"
#include "view3d/view_state.hpp"

namespace problems {

using namespace core::literals;

namespace {

// Builds the drawing model of the current built-in design and hands it to the 3D view. Control
// runs from mg_PU, which sets the view's kind and clears the old model, to Mp_Graficos_PU, which
// creates the pool arrays at full capacity, lets D_Graficos_Cims pick the geometry by problem
// identifier, and then trims. The geometries receive the spans of ArraysDibujo and report through
// ContadoresDibujo; Trazado offers bounded insertion over that same pair. Trimming must come last,
// since Trazado uses the capacities as strides.
constexpr std::string_view kMp = "Mp_Graficos_PU";

struct Arreglo {
  std::string_view name, type;
  // Extents of up to three dimensions, first index fastest; nf is also the stride between columns,
  // so it has to equal the capacity Trazado indexes with.
  int nf, nc, np;
};
// Mp_Graficos_PU picks these entries by number, for instance pp[5] for IEPU and pp[6] for EPUN, so
// reordering here means renumbering there.
constexpr Arreglo kPuntos[] = {{"CPUN", "R", kCapPuntos, 3, 1}, {"COPC", "R", kCapPuntos, 3, 1},
                               {"NUPU", "E", kCapPuntos, 1, 1}, {"ITPU", "E", kCapPuntos, 1, 1},
                               {"ICPU", "E", kCapPuntos, 1, 1}, {"IEPU", "R", kCapPuntos, 1, 1},
                               {"EPUN", "A8", kCapPuntos, 2, 1}};
constexpr Arreglo kLineas[] = {{"LINS", "E", kCapLineas, 3, 1}, {"ITLI", "E", kCapLineas, 1, 1},
                               {"ICLI", "E", kCapLineas, 2, 1}, {"IELI", "R", kCapLineas, 1, 1},
                               {"ELIN", "A8", kCapLineas, 3, 1}};
// IPOL has to stay first: it is sized by vertices, not polygons, and recorta applies its separate
// count to entry 0.
constexpr Arreglo kPoligonos[] = {{"IPOL", "E", kCapVertices, 1, 1}, {"INPO", "E", kCapPoligonos, 6, 1},
                                  {"NUPO", "E", kCapPoligonos, 1, 1}, {"ICPO", "E", kCapPoligonos, 4, 1},
                                  {"EPOL", "A8", kCapPoligonos, 2, 1}};
constexpr Arreglo kSolidos[] = {{"INPE", "E", kCapSolidos, kCarasSolido, kVerticesCara},
                                {"ICPE", "E", kCapSolidos, kCarasSolido, kVerticesCara},
                                {"ETPE", "A8", kCapSolidos, 1, 1}};

// Counts elements, not characters: INPE gives 1000 * 6 * 4 = 24000, while EPUN gives 2000 and its
// span needs eight times that, 16000 characters.
std::size_t elementos(const Arreglo& r) { return static_cast<std::size_t>(r.nf) * r.nc * r.np; }

// Creates (or clears) the arrays of a family; their positions, or false.
template <std::size_t N>
bool crea(const Arreglo (&family)[N], std::array<int, N>& pos) {
  // Stops at the first failure; arrays created before it are left in place.
  for (std::size_t i = 0; i < N; ++i)
    if (core::CREA_C(family[i].name, family[i].type, family[i].nf, family[i].nc, family[i].np, pos[i]) != 0)
      return false;
  return true;
}

// Cuts a family to `used` of its first dimension (`used_first` for the
// first array when it counts otherwise), or deletes it when nothing was
// filled.
template <std::size_t N>
bool recorta(const Arreglo (&family)[N], int used, int used_first = -1) {
  for (std::size_t i = 0; i < N; ++i) {
    // Entry 0 alone may follow its own count. With 12 polygons and 40 vertices, IPOL loses 4000 -
    // 40 = 3960 entries and the other polygon arrays 1000 - 12 = 988.
    const int u = i == 0 && used_first >= 0 ? used_first : used;
    // An empty family goes entirely, IPOL included whatever its vertex count.
    if (used == 0 || u == 0) {
      if (core::BORRA(family[i].name) != 0) return false;
    } else if (u < family[i].nf) {
      if (core::REDUCE(family[i].name, family[i].nf - std::max(u, 0), 0, 0) != 0) return false;
    }
  }
  return true;
}

struct Geometria {
  std::string_view id;
  void (*dibuja)(std::span<const double>, const ArraysDibujo&, ContadoresDibujo&);
};
// Identifiers are four characters long, as D_Graficos_Cims compares them with one padded to four.
constexpr Geometria kGeometrias[] = {{"CIM2", DibujoCim2}, {"CIM5", Dibujo_CIM5}, {"VA10", DibujoVA10}};

}  // namespace

void mg_PU() {
  core::GuardaPrefijo prefix;
  if (!prefix.ok()) return core::ErrorIrrecuperable("mg_PU");
  view3d::TIPO_RESUL.Tipo = "GEOM";
  view3d::ATRIB_DIBUJO.TipoVista = "GEOM";
  view3d::MODELO_GRAFICO.TipoEfectivo = "GEOM";
  view3d::BorraModelo();
  if (core::STATUS != 0) return;
  Mp_Graficos_PU();
  if (prefix.restore() != 0) return core::ErrorIrrecuperable("mg_PU");
  // Framing needs the finished model, so it comes last and is skipped after an error.
  if (core::STATUS == 0) view3d::MCajaCentro();
}

void Mp_Graficos_PU() {
  core::GuardaPrefijo prefix;
  if (!prefix.ok() || prefix.set("####", "####") != 0) return core::ErrorIrrecuperable(kMp);
  std::array<int, 7> pp{};
  std::array<int, 5> pl{}, pg{};
  std::array<int, 3> ps{};
  if (!crea(kPuntos, pp) || !crea(kLineas, pl) || !crea(kPoligonos, pg) || !crea(kSolidos, ps))
    return core::ErrorIrrecuperable(kMp);
  // The spans hold addresses rather than names, so the change of prefix below does not affect
  // them. They are taken once all twenty arrays exist and are not used after recorta starts
  // shrinking.
  const ArraysDibujo a{
      .CPUN = {core::RA(pp[0]), elementos(kPuntos[0])},
      .COPC = {core::RA(pp[1]), elementos(kPuntos[1])},
      .IEPU = {core::RA(pp[5]), elementos(kPuntos[5])},
      .IELI = {core::RA(pl[3]), elementos(kLineas[3])},
      .NUPU = {core::IA(pp[2]), elementos(kPuntos[2])},
      .ITPU = {core::IA(pp[3]), elementos(kPuntos[3])},
      .ICPU = {core::IA(pp[4]), elementos(kPuntos[4])},
      .LINS = {core::IA(pl[0]), elementos(kLineas[0])},
      .ITLI = {core::IA(pl[1]), elementos(kLineas[1])},
      .ICLI = {core::IA(pl[2]), elementos(kLineas[2])},
      .IPOL = {core::IA(pg[0]), elementos(kPoligonos[0])},
      .INPO = {core::IA(pg[1]), elementos(kPoligonos[1])},
      .NUPO = {core::IA(pg[2]), elementos(kPoligonos[2])},
      .ICPO = {core::IA(pg[3]), elementos(kPoligonos[3])},
      .INPE = {core::IA(ps[0]), elementos(kSolidos[0])},
      .ICPE = {core::IA(ps[1]), elementos(kSolidos[1])},
      .EPUN = {core::CHA8(pp[6]), 8 * elementos(kPuntos[6])},
      .ELIN = {core::CHA8(pl[4]), 8 * elementos(kLineas[4])},
      .EPOL = {core::CHA8(pg[4]), 8 * elementos(kPoligonos[4])},
      .ETPE = {core::CHA8(ps[2]), 8 * elementos(kSolidos[2])},
  };

  // The problem's design, under the caller's prefix.
  if (prefix.restore() != 0) return core::ErrorIrrecuperable(kMp);
  int picpd = 0, pvdis = 0, nf = 0, nc = 0, np = 0, words = 0;
  std::string type;
  if (core::BUSCA("ICPD", picpd) != 0 || core::BUSCA("VDIS", pvdis) != 0 ||
      core::TAMANO("VDIS", nf, nc, np, type, words) != 0)
    return core::ErrorIrrecuperable(kMp);
  const int nvd = core::IA(picpd)[2];
  const std::span<const double> vdis(core::DA(pvdis), static_cast<std::size_t>(std::max(0, nf * nc * np)));
  ContadoresDibujo n;
  // The count is clamped to what VDIS holds: with 10 stored values, a count of 6 passes 6, a count
  // of 12 passes 10 and a negative one passes an empty span.
  D_Graficos_Cims(vdis.first(std::min(vdis.size(), static_cast<std::size_t>(std::max(0, nvd)))), nvd, a, n);
  // On an error the arrays keep full capacity and the counts in MODELO_GRAFICO are not updated.
  if (core::STATUS != 0) return;

  // recorta finds the arrays by name, so the prefix they were created under has to be current
  // again.
  if (prefix.set("####", "####") != 0) return core::ErrorIrrecuperable(kMp);
  if (!recorta(kPuntos, n.puntos) || !recorta(kLineas, n.lineas) ||
      !recorta(kPoligonos, n.poligonos, n.vertices) || !recorta(kSolidos, n.solidos))
    return core::ErrorIrrecuperable(kMp);
  view3d::ModeloGrafico& m = view3d::MODELO_GRAFICO;
  m.NumPuntos = n.puntos;
  m.NumLineas = n.lineas;
  m.NumPoligonos = n.poligonos;
  m.NumVertices = n.vertices;
}

void D_Graficos_Cims(std::span<const double> VDIS, int /*NVD*/, const ArraysDibujo& a, ContadoresDibujo& n) {
  const std::string id = core::padded(input::ParamsCP.IDPU, 4);
  for (const Geometria& g : kGeometrias)
    if (id == g.id) return g.dibuja(VDIS, a, n);
  const int unit = core::FICHSES.IFERR;
  core::write_list(unit, {" **ERROR**"});
  // No geometry matched; the first letters choose only the wording of the message.
  if (id.starts_with("CIM"))
    core::write_list(unit, {std::string(" Tipo de cimentación *"_l1) + id + std::string("* no válido"_l1)});
  else if (id.starts_with("VA"))
    core::write_list(unit, {" Tipo de viga armada *" + id + std::string("* no válido"_l1)});
  else
    core::write_list(unit, {" Tipo de problema *" + id + std::string("* no válido"_l1)});
  core::ErrorIrrecuperable("D_Graficos_Cims");
}

// ---- Trazado ---------------------------------------------------------------------

int Trazado::punto(double x, double y, double z, int kind, int colour) {
  // The 1000th point is stored at index 999 and returns 1000; the next returns 0 and leaves the
  // count alone.
  if (n_.puntos >= kCapPuntos) return 0;
  const int k = n_.puntos++;
  const auto i = static_cast<std::size_t>(k);
  for (int c = 0; c < 3; ++c) {
    // Both coordinate arrays get the same single-precision value. Column c starts at c * 1000, so
    // y of point 5 sits at 4 + 1000 = 1004.
    const float v = static_cast<float>(c == 0 ? x : c == 1 ? y : z);
    a_.CPUN[i + static_cast<std::size_t>(c) * kCapPuntos] = v;
    a_.COPC[i + static_cast<std::size_t>(c) * kCapPuntos] = v;
  }
  a_.ITPU[i] = kind;
  a_.ICPU[i] = colour;
  return k + 1;
}

void Trazado::mueve(int p, double x, double y, double z) {
  // The limit is the number of points drawn so far, not the capacity; the 0 of a full punto is
  // ignored here.
  if (p < 1 || p > n_.puntos) return;
  const auto i = static_cast<std::size_t>(p - 1);
  const double v[3] = {x, y, z};
  for (std::size_t c = 0; c < 3; ++c) {
    a_.CPUN[i + c * kCapPuntos] = static_cast<float>(v[c]);
    a_.COPC[i + c * kCapPuntos] = static_cast<float>(v[c]);
  }
}

double Trazado::coordenada(int p, int c) const {
  // No range check: p has to be the number of a drawn point and c 1, 2 or 3.
  return a_.CPUN[static_cast<std::size_t>(p - 1) + static_cast<std::size_t>(c - 1) * kCapPuntos];
}

void Trazado::linea(int p1, int p2, int kind, double value, int colour) {
  if (p1 < 1 || p2 < 1 || n_.lineas >= kCapLineas) return;
  const auto j = static_cast<std::size_t>(n_.lineas++);
  a_.LINS[j] = p1;
  a_.LINS[j + kCapLineas] = p2;
  a_.LINS[j + 2 * kCapLineas] = 0;
  a_.ITLI[j] = kind;
  a_.ICLI[j] = colour;
  a_.ICLI[j + kCapLineas] = colour;
  a_.IELI[j] = static_cast<float>(value);
}

int Trazado::solido(const std::array<std::array<int, kVerticesCara>, kCarasSolido>& faces, int colour,
                    std::string_view text) {
  if (n_.solidos >= kCapSolidos) return 0;
  // All 24 entries are checked before the count moves, so a refused solid writes nothing and uses
  // up no number. Zero passes, as it marks an unused vertex.
  for (const auto& f : faces)
    for (int v : f)
      if (v < 0 || v > n_.puntos) return 0;
  const auto g = static_cast<std::size_t>(n_.solidos++);
  for (std::size_t f = 0; f < kCarasSolido; ++f)
    for (std::size_t k = 0; k < kVerticesCara; ++k) {
      // Solid fastest, then face, then vertex: solid 2, face 3, vertex 4 gives 1 + 2 * 1000 + 3 *
      // 6000 = 20001.
      const std::size_t at = g + f * kCapSolidos + k * kCapSolidos * kCarasSolido;
      a_.INPE[at] = faces[f][k];
      a_.ICPE[at] = colour;
    }
  // Each text field has eight characters, so solid 3 starts at character 16; an empty text leaves
  // the field as it was.
  if (!text.empty()) core::put_field(a_.ETPE.data() + 8 * g, 8, text);
  return static_cast<int>(g) + 1;
}

// Fills the whole capacity, so a call after punto replaces the colours given there.
void Trazado::colores_puntos(int v) { std::fill(a_.ICPU.begin(), a_.ICPU.end(), v); }

void Trazado::lineas_y_solidos(int v) {
  std::fill(a_.ITLI.begin(), a_.ITLI.end(), v);
  std::fill(a_.ICLI.begin(), a_.ICLI.end(), v);
  std::fill(a_.ICPE.begin(), a_.ICPE.end(), v);
}

void Trazado::textos_en_blanco() {
  // Wipes the four text arrays whole, so it belongs before any solido call that gives a text.
  for (std::span<char> t : {a_.EPUN, a_.ELIN, a_.EPOL, a_.ETPE}) std::fill(t.begin(), t.end(), ' ');
}

}  // namespace problems
