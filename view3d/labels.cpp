/*
 * Compiles the display lists that hold the numbers and labels of the points, lines and polygons of
 * the drawing model. The two entry points, MNUMPU for points and MNUMEL for lines and polygons,
 * first validate the kind and mode words, then gather the sets to draw, look up the arrays by name
 * and write each set's texts into a single list for the family. Every set pairs a filter of
 * numbers with a style index into ATRIB_DIBUJO.Textos, so those styles must be filled before
 * either is called. The font is current state: it is created before the texts that use it.
 */
#include "view3d/labels.hpp"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/fatal.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/number_text.hpp"
#include "core/units.hpp"
#include "view3d/drawing_model.hpp"
#include "view3d/layers.hpp"
#include "view3d/view_state.hpp"
#include "view3d/views.hpp"

namespace view3d {

using namespace core::literals;

namespace {

constexpr double kPi = 3.14159265358979323846;
// Two degrees in radians, the band round 270 degrees in which angulo_texto_barra turns a text to
// 90.
constexpr double kDosGrados = 0.034906;
constexpr float kAspectoPuntos = 0.5f, kAspectoElementos = 0.45f;

// An array of the drawing model: its first position and shape.
struct Arreglo {
  int pos = 0, nf = 0, nc = 0;
};

// Returns false when the array does not exist or its shape or position cannot be read; the fields
// may then be partly filled. The columns are multiplied by np, counted as 1 at least, so a zero np
// does not wipe out the column count.
bool arreglo(std::string_view name, Arreglo& a) {
  if (!core::EXISTE_L(name)) return false;
  int np = 0, len = 0;
  std::string type;
  if (core::TAMANO(name, a.nf, a.nc, np, type, len) != 0 || core::BUSCA(name, a.pos) != 0) return false;
  a.nc *= std::max(np, 1);
  return true;
}

// Text (row, column) of an A8 array, without its blanks on either side: a
// number written right-justified is then placed by its digits.
std::string_view texto8(const Arreglo& a, int row, int column) {
  // Rows and columns count from 1 and the storage runs down the columns: row 2, column 3 of an
  // array with 10 rows is at offset 1 + 2 * 10 = 21. The product is widened to 64 bits before it
  // is added. The result is a view, not a copy.
  std::string_view t(core::CHA8(a.pos + (row - 1) + static_cast<std::int64_t>(column - 1) * a.nf), 8);
  t = core::trimmed(t);
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  return t;
}

float real(const Arreglo& a, int row, int column) {
  return core::RA(a.pos)[(row - 1) + static_cast<std::int64_t>(column - 1) * a.nf];
}

std::int32_t entero(const Arreglo& a, int row, int column = 1) {
  return core::IA(a.pos)[(row - 1) + static_cast<std::int64_t>(column - 1) * a.nf];
}

// One set of a family: the numbers it covers (sorted), or all.
struct Conjunto {
  bool todos = true;
  std::vector<int> numeros;
  int estilo = 0;  // 0-based index of the style
  bool cubre(int n) const { return todos || std::binary_search(numeros.begin(), numeros.end(), n); }
};

// The routine's texts: its error lines and the name of its fatal report.
struct Rutina {
  std::string_view nombre;
  std::string_view cabecera;     // "**ERROR**" or "** ERROR **"
  std::string_view modo1, modo2;  // prefixes of the mode and kind errors
};

void error_lines(std::initializer_list<std::string> lines) {
  // Without an error file the lines are dropped; callers still make their fatal report.
  if (core::FICHSES.IFERR <= 0) return;
  for (const std::string& l : lines) core::write_record(core::FICHSES.IFERR, l);
}

// The sets of a family for the mode; false after the fatal report.
bool conjuntos(const Rutina& r, std::string_view mode, std::string_view stem, int family,
               std::vector<Conjunto>& out) {
  const std::string_view m = core::trimmed(mode);
  const int c = ATRIB_DIBUJO.Textos[static_cast<std::size_t>(family)].Conjuntos;
  // This range is empty, so ULTI with no set defined yields no sets and still succeeds.
  int first = 0, last = -1;
  if (m == "TODO") {
    first = 1;
    last = std::clamp(std::max(c, 1), 1, FamiliaTextos::kConjuntos);
  } else if (m == "ULTI") {
    // With three sets defined only the third is taken, with its own style.
    if (c >= 1) first = last = std::min(c, FamiliaTextos::kConjuntos);
  } else {
    // The MNUMPU prefix already carries the error heading, so its message is one line instead of
    // two.
    if (r.nombre == "MNUMPU") {
      error_lines({std::string(r.modo1) + std::string(m) + "* no valido"});
    } else {
      error_lines({std::string(r.cabecera), std::string(r.modo1) + std::string(m) + "* no valido"});
    }
    core::ErrorIrrecuperable(r.nombre);
    return false;
  }
  for (int k = first; k <= last; ++k) {
    Conjunto s;
    s.estilo = k - 1;
    std::string name(8, ' ');
    if (core::NOMBRE(stem, k, name) != 0) {
      core::ErrorIrrecuperable(r.nombre);
      return false;
    }
    Arreglo a;
    if (arreglo(name, a)) {
      s.todos = false;
      const std::int32_t* v = core::IA(a.pos);
      // The numbers are copied out of the array, so sorting them leaves the stored order
      // untouched.
      s.numeros.assign(v, v + static_cast<std::ptrdiff_t>(a.nf) * std::max(a.nc, 1));
      std::sort(s.numeros.begin(), s.numeros.end());
    }
    out.push_back(std::move(s));
  }
  return true;
}

// Sets numbers to true for NUME and false for ETIQ; any other word is reported and returns false.
bool kind_of(const Rutina& r, std::string_view what, bool& numbers) {
  const std::string_view k = core::trimmed(what);
  numbers = k == "NUME";
  if (numbers || k == "ETIQ") return true;
  error_lines({std::string(r.cabecera), std::string(r.modo2) + std::string(k) + "* no valido"});
  core::ErrorIrrecuperable(r.nombre);
  return false;
}

// The font of a set with an alignment code and an angle (degrees).
void fuente(const FamiliaTextos& f, int style, int code, float angle, float aspect) {
  const auto i = static_cast<std::size_t>(style);
  const CodigosAlineacion a = codigos_alineacion(code);
  VtM_creaFuente(f.Fuente[i], f.Color[i], a.h, a.v, angle, f.Tamano[i], aspect);
}

// A display list open for the life of the object.
class Lista {
 public:
  // Opening a list discards what it held, so a scope that ends without drawing leaves it empty. GL
  // allows one open list at a time, hence one object must be gone before the next is made; copying
  // is barred so that the list is ended once.
  explicit Lista(unsigned list) { glNewList(list, GL_COMPILE); }
  ~Lista() { glEndList(); }
  Lista(const Lista&) = delete;
  Lista& operator=(const Lista&) = delete;
};

void TextosPuntos(const Conjunto& s, const FamiliaTextos& f, int column, const Arreglo& NUPU, const Arreglo& COPC,
                  const Arreglo& PUVI, const Arreglo& EPUN) {
  const auto i = static_cast<std::size_t>(s.estilo);
  // A negative style angle means no fixed angle; these texts are then written at 0 degrees.
  fuente(f, s.estilo, f.Alineacion[i], f.Angulo[i] >= 0 ? f.Angulo[i] : 0.0f, kAspectoPuntos);
  const std::int32_t* visible = core::LA(PUVI.pos);
  // Row j describes the same point in all four arrays, so the loop stops at the shortest of them
  // or at the model's point count.
  const int n = std::min({NUPU.nf, COPC.nf, PUVI.nf, EPUN.nf, MODELO_GRAFICO.NumPuntos});
  for (int j = 1; j <= n; ++j) {
    if (!s.cubre(entero(NUPU, j)) || visible[j - 1] == 0) continue;
    VtM_texto(real(COPC, j, 1), real(COPC, j, 2), real(COPC, j, 3), texto8(EPUN, j, column));
  }
}

void TextosLineas(const Conjunto& s, const FamiliaTextos& f, bool numbers, const Arreglo& COPC, const Arreglo& LINS,
                  const Arreglo& ELIN) {
  const auto i = static_cast<std::size_t>(s.estilo);
  fuente(f, s.estilo, f.Alineacion[i], 0.0f, kAspectoElementos);
  const int lines = std::min({LINS.nf, ELIN.nf, MODELO_GRAFICO.NumLineas});
  for (int j = 1; j <= lines; ++j) {
    // Columns 1 and 2 hold the rows of the end points in COPC and column 3 the number tested
    // against the set. Ends outside COPC skip the line.
    const int e = entero(LINS, j, 3);
    const int pi = entero(LINS, j, 1), pj = entero(LINS, j, 2);
    if (!s.cubre(e) || pi < 1 || pj < 1 || pi > COPC.nf || pj > COPC.nf) continue;
    const std::array<float, 3> I{real(COPC, pi, 1), real(COPC, pi, 2), real(COPC, pi, 3)};
    const std::array<float, 3> J{real(COPC, pj, 1), real(COPC, pj, 2), real(COPC, pj, 3)};
    // The first end is the one of larger x; end J when both x are equal.
    const bool i_first = I[0] > J[0];
    // Putting the larger x first gives angulo_texto_barra the order it expects, whichever way the
    // line was defined.
    const std::array<float, 3>& P1 = i_first ? I : J;
    const std::array<float, 3>& P2 = i_first ? J : I;
    double F = angulo_texto_barra(P1[0], P1[1], P2[0], P2[1]);
    // A style angle of 0 or more replaces the line's own. It goes to radians here because the font
    // call below converts F back to degrees.
    if (f.Angulo[i] >= 0) F = f.Angulo[i] * kPi / 180.0;
    // The font is made again for each line because the angle belongs to the font.
    fuente(f, s.estilo, f.Alineacion[i], static_cast<float>(F * 180.0 / kPi), kAspectoElementos);
    auto at = [](const std::array<float, 3>& a, const std::array<float, 3>& b, float t) {
      return std::array<float, 3>{a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2])};
    };
    if (numbers) {
      // Measured from the end of smaller x: with ends at x = 0 and x = 10 the number stands at 6,
      // even if the line runs from 10 to 0.
      const auto p = at(P2, P1, 0.6f);
      VtM_texto(p[0], p[1], p[2], texto8(ELIN, j, 1));
      continue;
    }
    for (const auto& [column, t] : {std::pair{2, 0.4f}, std::pair{3, 0.6f}}) {
      const std::string_view label = texto8(ELIN, j, column);
      if (label.empty() || label.front() == '*') continue;
      const auto p = at(I, J, t);
      VtM_texto(p[0], p[1], p[2], label);
    }
  }
}

void TextosPoligonos(const Conjunto& s, const FamiliaTextos& f, int column, const Arreglo& COPC,
                     const Arreglo& INPO, const Arreglo& IPOL, const Arreglo& EPOL) {
  const auto i = static_cast<std::size_t>(s.estilo);
  fuente(f, s.estilo, f.Alineacion[i], f.Angulo[i] >= 0 ? f.Angulo[i] : 0.0f, kAspectoElementos);
  const int polygons = std::min({INPO.nf, EPOL.nf, MODELO_GRAFICO.NumPoligonos});
  const std::int32_t* vertices = core::IA(IPOL.pos);
  for (int q = 1; q <= polygons; ++q) {
    // The number is read from the text of column 1 even when another column is drawn; a text that
    // does not start with a number gives 0.
    const int e = std::atoi(std::string(texto8(EPOL, q, 1)).c_str());
    if (!s.cubre(e)) continue;
    const int n = entero(INPO, q, 1), start = entero(INPO, q, 2);
    // The start counts from 1. With 10 entries in IPOL, 4 vertices from 7 end at 10 and pass; from
    // 8 they would end at 11 and the polygon is skipped.
    if (n < 1 || start < 1 || start - 1 + n > IPOL.nf) continue;
    double x = 0, y = 0;
    for (int k = 0; k < n; ++k) {
      const int p = vertices[start - 1 + k];
      if (p < 1 || p > COPC.nf) continue;
      // Summing x / n builds the mean of the vertices: a square with corners at 0 and 2 gets its
      // text at (1, 1), at z = 0.
      x += real(COPC, p, 1) / n;
      y += real(COPC, p, 2) / n;
    }
    VtM_texto(static_cast<float>(x), static_cast<float>(y), 0.0f, texto8(EPOL, q, column));
  }
}

// A label column beyond the array's columns: the notice.
void columnas(const Arreglo& a, int column, std::string_view mode) {
  if (a.nc >= column) return;
  std::string text = "* ATENCION * etiquetas no definidas (    )";
  // The column goes into the four blanks that start at position 38 of the text, so the wording and
  // this position must change together.
  core::eslii(column, 38, 4, text, "D");
  const std::array<std::string, 1> lines{text};
  core::AVISOS_C(mode, lines, 80, 1);
}

// The texts of the sets on the lines: their arrays checked (a missing one
// is told in the warnings file and leaves the list empty), the label
// columns counted, every set into the family's list.
void MNUMLI(bool numbers, const std::vector<Conjunto>& sets, const FamiliaTextos& f) {
  Arreglo NULI, COPC, LINS, ELIN;
  bool all = true;
  for (const auto& [name, a] : std::array<std::pair<std::string_view, Arreglo*>, 4>{
           {{"NULI", &NULI}, {"COPC", &COPC}, {"LINS", &LINS}, {"ELIN", &ELIN}}}) {
    // The loop goes on after a missing array so that each one gets its warning. NULI is only
    // tested for existence.
    if (arreglo(name, *a)) continue;
    core::AVISOS_T("IFAVS", "* ATENCION * No existe " + std::string(name));
    all = false;
  }
  const Lista open(numbers ? kListaNumerosLineas : kListaEtiquetasLineas);
  if (!all) return;
  columnas(ELIN, numbers ? 1 : 3, "ATENCION");
  for (const Conjunto& s : sets) TextosLineas(s, f, numbers, COPC, LINS, ELIN);
}

// The same on the polygons; their missing arrays are no notice.
void MNUMPO(bool numbers, const std::vector<Conjunto>& sets, const FamiliaTextos& f, int column) {
  Arreglo NUPO, COPC, INPO, IPOL, EPOL;
  // The lookup stops at the first missing array. NUPO is needed but not read.
  const bool all = arreglo("NUPO", NUPO) && arreglo("COPC", COPC) && arreglo("INPO", INPO) &&
                   arreglo("IPOL", IPOL) && arreglo("EPOL", EPOL);
  const Lista open(numbers ? kListaNumerosPoligonos : kListaEtiquetasPoligonos);
  if (!all) return;
  columnas(EPOL, column, "ATENCION_NoA");
  for (const Conjunto& s : sets) TextosPoligonos(s, f, column, COPC, INPO, IPOL, EPOL);
}

}  // namespace

// Turns an alignment code into its horizontal and vertical codes. Codes 11 to 35 are split into
// digits, so 23 gives 2 and 3; a code outside the table and that range takes the defaults of the
// struct.
CodigosAlineacion codigos_alineacion(int code) {
  switch (code) {
    case 0: return {2, 3};
    case 1: return {3, 5};
    case 2: return {2, 5};
    case 3: return {1, 5};
    case -1: return {3, 1};
    case -2: return {2, 1};
    case -3: return {1, 1};
    default: break;
  }
  if (code >= 11 && code <= 35) return {code / 10, code % 10};
  return {};
}

// Angle in radians of a text along a line, the first end being the one of larger x. Level lines
// give 0, and lines rising to the right an angle up to 90 degrees: (4, 3) to (0, 0) gives 36.87.
// Falling ones get a full turn added to their negative angle: (4, 0) to (0, 3) gives 323.13.
double angulo_texto_barra(double x1, double y1, double x2, double y2) {
  double F = 0.0;
  if (y1 > y2) F = x1 == x2 ? kPi / 2 : std::atan((y1 - y2) / (x1 - x2));
  else if (y1 < y2) F = x1 == x2 ? kPi / 2 : std::atan((y1 - y2) / (x1 - x2)) + 2 * kPi;
  // A steep falling line is written upwards like a vertical one: (0.01, 0) to (0, 1) gives about
  // 270.6 degrees and becomes 90.
  if (std::abs(F - 3 * kPi / 2) <= kDosGrados) F = kPi / 2;
  return F;
}

void MNUMPU(std::string_view sets, std::string_view what) {
  const Rutina r{"MNUMPU", "**ERROR**", "**ERROR**. Modo 1 *", "Modo 2 *"};
  bool numbers = false;
  // Both checks come before the list is opened, so a false return leaves the earlier texts in
  // place.
  if (!kind_of(r, what, numbers)) return;
  const int family = numbers ? kNumerosNudos : kEtiquetasNudos;
  std::vector<Conjunto> list;
  if (!conjuntos(r, sets, numbers ? "LIPUNU" : "LIPUET", family, list)) return;
  const unsigned display = numbers ? kListaNumerosNudos : kListaEtiquetasNudos;
  Arreglo NUPU, COPC, PUVI, EPUN;
  const std::array<std::pair<std::string_view, Arreglo*>, 4> needed{
      {{"NUPU", &NUPU}, {"COPC", &COPC}, {"PUVI", &PUVI}, {"EPUN", &EPUN}}};
  for (const auto& [name, a] : needed) {
    if (arreglo(name, *a)) continue;
    const std::string text = std::string("Falta información de dibujo ( "_l1) + core::padded(std::string(name) + ")", 10) +
                             (numbers ? ", para numerar." : ", para etiquetar.");
    const std::array<std::string, 1> lines{text};
    core::AVISOS_C("ATENCION", lines, 80, 1);
    // Opened and closed at once, which clears texts of an earlier call. Only the first missing
    // array is told.
    const Lista empty(display);
    return;
  }
  const FamiliaTextos& f = ATRIB_DIBUJO.Textos[static_cast<std::size_t>(family)];
  const Lista open(display);
  for (const Conjunto& s : list) TextosPuntos(s, f, numbers ? 1 : 2, NUPU, COPC, PUVI, EPUN);
}

void MNUMEL(std::string_view sets, std::string_view what) {
  const Rutina r{"MNUMEL", "** ERROR **", "   Modo 1 *", "   Modo 2 *"};
  bool numbers = false;
  if (!kind_of(r, what, numbers)) return;
  const int family = numbers ? kNumerosElementos : kEtiquetasElementos;
  std::vector<Conjunto> list;
  if (!conjuntos(r, sets, numbers ? "LILINU" : "LILIET", family, list)) return;
  const FamiliaTextos& f = ATRIB_DIBUJO.Textos[static_cast<std::size_t>(family)];
  // The list of the lines is closed when this returns, before the one of the polygons opens. Both
  // use the same sets and styles.
  MNUMLI(numbers, list, f);
  MNUMPO(numbers, list, f, numbers ? 1 : 2);
}

void IniAtributosDibujo() {
  for (FamiliaTextos& f : ATRIB_DIBUJO.Textos) {
    f.Fuente.fill(3);
    f.Color.fill(f.ColorDefecto);
    f.Alineacion.fill(-2);
    f.Tamano.fill(0.015f);
    // The negative angle lets line texts follow their line and leaves the others level.
    f.Angulo.fill(-1.0f);
  }
}

}  // namespace view3d
