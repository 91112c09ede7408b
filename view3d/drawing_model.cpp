// The drawing model: its arrays, the points of the drawn nodes, the box of
// the points.
#include "view3d/drawing_model.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <cmath>
#include <limits>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "core/colors.hpp"
#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/number_text.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "model/info_services.hpp"
#include "model/node_info.hpp"
#include "model/node_table.hpp"
#include "results/displacement_info.hpp"
#include "results/nodal_force_info.hpp"
#include "view3d/colour_range.hpp"
#include "view3d/layers.hpp"
#include "view3d/view_state.hpp"

namespace view3d {

using namespace core::literals;

namespace {

// BorraModelo deletes by this list, so an array added to the drawing model has to be named here to
// be removed with the rest. The first eight are the point arrays, the same as in kPointArrays.
constexpr std::string_view kArrays[] = {"NUPU", "CPUN", "COPC", "PUVI", "EPUN", "ITPU", "ICPU", "IEPU",
                                        "LINS", "ELIN", "ITLI", "ICLI", "IELI", "VALI", "NULI", "IPOL",
                                        "INPO", "EPOL", "ICPO", "VAPO", "NUPO"};
// The order is binding: LNUDOS looks the arrays up by place in this list and takes, for example, 0
// for NUPU, 4 for EPUN and 7 for IEPU.
constexpr std::string_view kPointArrays[] = {"NUPU", "CPUN", "COPC", "PUVI", "EPUN", "ITPU", "ICPU", "IEPU"};

// The kinds that need a finished analysis; CreaModeloGrafico refuses them while there are no
// displacements.
bool result_kind(std::string_view k) {
  for (std::string_view r : {"DESP", "FUNU", "REAC", "ESFU", "TENS"})
    if (core::same_text(k, r)) return true;
  return false;
}

void notice(std::string_view mode, std::string_view text) { core::AVISOS_T(mode, text); }

// The text with the blanks of its parenthesis filled by the number, right-aligned.
std::string with_number(std::string_view text, int number, int column, int width) {
  // Columns count from 1 and belong to the wording: in "Estado de cargas (    )" the first blank
  // is column 19. A changed text needs its column changed at the call.
  std::string t(text);
  core::eslii(number, column, width, t, "D");
  return t;
}

std::string with_name(std::string_view before, std::string_view name, std::string_view after) {
  return std::string(before) + core::padded(name, 4) + std::string(after);
}

// Load states are numbered from 1 to this sum, which PuntosModeloGrafico uses as the upper limit
// of the state asked for.
int load_states() {
  const core::TamModelo& t = core::TAMMODELO;
  return t.NumEstadosSimples + t.NumEstadosCombinados + t.NumEnvolventes;
}

// The nodal value of a node for DESP, FUNU, REAC and nodal TENS; false when
// the kind has none.
struct FuenteValores {
  std::string_view kind;
  int state = 1;
  // Set when the state has its displacement array. Without it displacements count as zero and the
  // nodes are drawn undeformed.
  bool desplazamientos = false;
  // Nodal stresses, ten per node. It stays empty unless PuntosModeloGrafico finds that they apply,
  // and an empty span means no stress value at the nodes.
  std::span<const double> TN;
};

// The node number serves displacements, forces and reactions; index, the node's place in the table
// from 1, serves only the stresses. v is written only when the result is true.
bool nodal_value(const FuenteValores& f, int node, int index, double& v) {
  const TipoResul& t = TIPO_RESUL;
  if (core::same_text(f.kind, "DESP")) {
    std::array<double, 6> d{};
    int flag = 0;
    // With no displacement array the query is skipped and d keeps its zeros, so the value is a
    // valid 0 and not a missing one.
    if (f.desplazamientos && results::inf_desp(node, f.state, "DESN", flag, d) != 0) return false;
    const int c = t.CompDesplazamiento;
    // Component 0 is the length of the first three displacements: (3, 4, 0) gives 5. Components 1
    // to 6 are read directly, with no clamp, because PuntosModeloGrafico has already rejected
    // others.
    v = c == 0 ? std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) : d[static_cast<std::size_t>(c - 1)];
    return true;
  }
  if (core::same_text(f.kind, "FUNU") || core::same_text(f.kind, "REAC")) {
    const bool reac = core::same_text(f.kind, "REAC");
    std::array<double, 6> d{};
    std::array<std::int32_t, 6> flags{};
    if (results::inf_funu(node, f.state, reac ? "REAC" : "FUNU", flags, d) != 0) return false;
    const int c = std::clamp(reac ? t.CompReaccion : t.CompFuerzaNudo, 1, 6);
    v = d[static_cast<std::size_t>(c - 1)];
    return true;
  }
  if (core::same_text(f.kind, "TENS") && !f.TN.empty()) {
    const int c = std::clamp(t.CompTension, 1, 10);
    // Both c and index count from 1: component 3 of the second node is at 2 + 10 = 12.
    const std::size_t at = static_cast<std::size_t>(c - 1) + 10 * static_cast<std::size_t>(index - 1);
    if (at >= f.TN.size()) return false;
    v = f.TN[at];
    return true;
  }
  return false;
}

bool create(std::string_view name, std::string_view type, int nf, int nc, int& pos) {
  return core::CREA_C(name, type, nf, nc, 1, pos) == 0;
}

// LNUDOS: one point per drawn node.  count in and out; false on failure.
bool LNUDOS(std::string_view kind, const model::NodeTable& nodes, const FuenteValores& f, int capacity, int base,
            float factor, int& count) {
  ModeloGrafico& m = MODELO_GRAFICO;
  const int largest = nodes.max_number();
  // The automatic range needs all drawn values before the first point is coloured, hence a
  // separate pass over the nodes ahead of the main loop.
  const bool auto_range = core::same_text(m.ModoRango, "AUTO") &&
                          (core::same_text(kind, "DESP") || core::same_text(kind, "FUNU") ||
                           core::same_text(kind, "REAC"));
  if (auto_range) {
    double mn = 0, mx = 0;
    bool first = true;
    for (int n = 1; n <= largest; ++n) {
      if (!nodes.defined(n) || !NudoSeleccionado(n, "Dibujo")) continue;
      double v = 0;
      // A value that cannot be had stops the whole model here, whereas in the main loop it only
      // leaves the label "-".
      if (!nodal_value(f, n, nodes.index(n), v)) return false;
      // The first value sets both extremes, so the initial zeros do not widen the range. They are
      // passed on only when no node is drawn.
      if (first) mn = mx = v;
      mn = std::min(mn, v);
      mx = std::max(mx, v);
      first = false;
    }
    RangoUniforme(mx, mn, 0.0, kind);
  }
  int p[8];
  for (int i = 0; i < 8; ++i)
    if (core::BUSCA(kPointArrays[i], p[i]) != 0) return false;
  std::int32_t* NUPU = core::IA(p[0]);
  float* CPUN = core::RA(p[1]);
  float* COPC = core::RA(p[2]);
  std::int32_t* ITPU = core::IA(p[5]);
  std::int32_t* ICPU = core::IA(p[6]);
  float* IEPU = core::RA(p[7]);
  const bool restraints = core::ESTADO_MODELO.HayNumeracion != 0;
  const bool deformed = f.desplazamientos && factor != 0.0f;
  const bool coloured = core::same_text(kind, "DESP");
  // Indexed directly by node number, hence the extra place for the unused 0. It holds the point
  // number from 1, and 0 for a node that is not drawn.
  m.PuntoDeNudo.assign(static_cast<std::size_t>(largest) + 1, 0);
  std::string text;
  // The restraints of all the nodes at once; a node the table does not
  // answer for asks on its own.
  std::vector<std::int32_t> rest;
  if (restraints) {
    rest.resize(6 * static_cast<std::size_t>(std::max(largest, 0)));
    std::array<double, 3> d{};
    std::string word = "VECT";
    // On failure the table is emptied, which sends each node to its own query below.
    if (rest.empty() || model::InfNudos(1, "REST", rest, d, word) != 0) rest.clear();
  }
  for (int n = 1; n <= largest; ++n) {
    if (!NudoSeleccionado(n, "Dibujo") || !nodes.defined(n)) continue;
    // The arrays are stored by columns of capacity rows, so one point too many would write into
    // the next column.
    if (count >= capacity) {
      notice("ATENCION", with_number("* ATENCION * Demasiandos nudos (      )", count, 33, 6));
      return false;
    }
    const int j = nodes.index(n);
    const int i = count++;
    std::array<double, 3> xyz{};
    // Coordinates the model does not have stay 0, so a model with two per node lies in the plane z
    // = 0.
    for (int c = 1; c <= std::min(3, core::GDLNUDO.CoordsNudo); ++c)
      xyz[static_cast<std::size_t>(c - 1)] = nodes.coord_of_index(j, c);
    if (deformed) {
      std::array<double, 6> d{};
      int flag = 0;
      if (results::inf_desp(n, f.state, "DESN", flag, d) != 0) return false;
      // Only the first three displacements move the point; the other three do not affect the
      // shape. CPUN and COPC both receive the moved position.
      for (int c = 0; c < 3; ++c) xyz[static_cast<std::size_t>(c)] += factor * d[static_cast<std::size_t>(c)];
    }
    for (int c = 0; c < 3; ++c) {
      // Column storage with capacity as the stride: with capacity 20, the point i = 3 has x at 3,
      // y at 23 and z at 43.
      CPUN[i + c * capacity] = static_cast<float>(xyz[static_cast<std::size_t>(c)]);
      COPC[i + c * capacity] = CPUN[i + c * capacity];
    }
    const std::string label = etiqueta_numero(n);
    std::string value_label = core::padded("-", 8);
    double v = 0;
    const bool has_value = nodal_value(f, n, j, v);
    if (has_value) value_label = etiqueta_valor(v);
    // The first column of EPUN takes the number labels and the second the value labels. Exactly 8
    // characters are copied, so the label functions must return at least that many.
    std::copy_n(label.data(), 8, core::CHA8(p[4] + i));
    std::copy_n(value_label.data(), 8, core::CHA8(p[4] + capacity + i));
    std::array<int, 6> r{};
    const auto at = static_cast<std::size_t>(n - 1);
    // A negative first entry marks a node the joint query did not answer for. The table keeps one
    // block of largest entries per restraint: with largest 100, the third restraint of node 7 is
    // at 6 + 200 = 206.
    if (restraints && !rest.empty() && rest[at] >= 0) {
      for (std::size_t k = 0; k < 6; ++k) r[k] = rest[at + k * static_cast<std::size_t>(largest)];
    } else if (restraints) {
      std::array<std::int32_t, 6> ires{};
      std::array<double, 3> d{};
      // If this query fails too, r stays at zero and the node is drawn as unrestrained.
      if (model::InfNudos(n, "REST", ires, d, text) == 0)
        for (int k = 0; k < 6; ++k) r[static_cast<std::size_t>(k)] = ires[static_cast<std::size_t>(k)];
    }
    const int code = codigo_punto(base, r);
    ITPU[i] = code;
    NUPU[i] = n;
    IEPU[i] = 0.0f;
    m.PuntoDeNudo[static_cast<std::size_t>(n)] = i + 1;
    // Only displacements colour the points by value. Forces, reactions and stresses give them a
    // value label but keep the plain colour.
    if (coloured && has_value) {
      int colour = 0, band = 0;
      ColorValor(v, colour, band);
      ICPU[i] = colour;
    } else {
      // A code above 1000 base means at least one restraint is set; such a point gets colour 0 and
      // a free one the node colour.
      ICPU[i] = code > 1000 * base ? 0 : core::kNudos;
    }
  }
  return true;
}

// PuntosModeloGrafico: the point arrays and their points.  false on failure.
bool PuntosModeloGrafico(std::string_view kind, float factor, int base) {
  ModeloGrafico& m = MODELO_GRAFICO;
  const int s = ATRIB_DIBUJO.EstadoCarga;
  const bool shape_kind =
      core::same_text(kind, "GEOM") || core::same_text(kind, "MATE") || core::same_text(kind, "PROP");
  // Shape kinds do not depend on a load state, and the check is also skipped while loads are
  // drawn.
  if (!shape_kind && ATRIB_DIBUJO.Cargas == 0) {
    int flag = 0;
    std::array<double, 1> none{};
    results::inf_desp(1, 1, "A_IM", flag, none);
    if (s < 1 || s > load_states()) {
      notice("ATENCION", with_number("Estado de cargas (    ) no definido.", s, 19, 4));
      return false;
    }
  }
  const int c = TIPO_RESUL.CompDesplazamiento;
  // Checked whatever the kind; nodal_value relies on it when it indexes with c - 1.
  if (c < 0 || c > 6) {
    notice("ATENCION", with_number("Grado de Libertad (   ) no valido.", c, 20, 3));
    return false;
  }
  for (std::string_view name : {"COOR", "NUDI"})
    if (!core::EXISTE_L(name)) {
      notice("ATENCION_NoA", with_name("Falta información de nudos ("_l1, name, ")"));
      return false;
    }
  std::string de(4, ' '), tn(4, ' ');
  core::NOMBRE("DE", s, de);
  core::NOMBRE("TN", s, tn);
  FuenteValores f;
  f.kind = kind;
  f.state = s;
  f.desplazamientos = s >= 1 && core::EXISTE_L(de);
  const core::TamModelo& t = core::TAMMODELO;
  const bool plane = t.HayEPTP != 0 || t.HayEPDP != 0;
  // When any of these conditions fails TN stays empty and the points of a stress drawing are
  // labelled "-".
  if (core::same_text(kind, "TENS") && ATRIB_DIBUJO.RepTensiones == 3 && plane) {
    // Nodal stresses exist for plane elements only: bars show theirs by element.
    if (!core::EXISTE_L(tn)) {
      notice("ATENCION_NoA", with_name("Falta informacion de tensiones (", tn, ")"));
      return false;
    }
    int nf = 0, nc = 0, np = 0, len = 0, pos = 0;
    std::string type;
    if (core::TAMANO(tn, nf, nc, np, type, len) != 0 || core::BUSCA(tn, pos) != 0) return false;
    f.TN = std::span<const double>(core::DA(pos), static_cast<std::size_t>(nf) * nc * np);
  }
  model::NodeTable nodes;
  if (nodes.load() != 0) return false;
  // Sized for every node of the table plus ten, since the number that pass the selection is known
  // only after LNUDOS.
  const int capacity = nodes.count() + 10;
  {
    core::GuardaPrefijo prefix;
    if (prefix.set("####", "####") != 0) return false;
    int pos = 0;
    if (!create("NUPU", "E", capacity, 1, pos) || !create("CPUN", "R", capacity, 3, pos) ||
        !create("COPC", "R", capacity, 3, pos) || !create("PUVI", "L", capacity, 1, pos) ||
        !create("EPUN", "A8", capacity, 2, pos) || !create("ITPU", "E", capacity, 1, pos) ||
        !create("ICPU", "E", capacity, 1, pos) || !create("IEPU", "R", capacity, 1, pos))
      return false;
  }
  // The pool may have moved nothing the table looks at, but the prefix is
  // the analysis one again: look up once more.
  if (nodes.load() != 0) return false;
  int count = 0;
  if (!LNUDOS(kind, nodes, f, capacity, base, factor, count)) return false;
  core::GuardaPrefijo prefix;
  if (prefix.set("####", "####") != 0) return false;
  int pos = 0;
  if (core::BUSCA("PUVI", pos) != 0) return false;
  std::fill_n(core::LA(pos), count, 1);
  m.NumPuntos = count;
  for (std::string_view name : kPointArrays) {
    // Trimming makes the row count equal the number of points, which MCajaCentro relies on. With
    // 12 nodes in the table and 5 drawn, 17 of the 22 rows go; with none drawn the arrays are
    // deleted.
    if (count == 0) {
      if (core::BORRA(name) != 0) return false;
    } else if (count < capacity) {
      if (core::REDUCE(name, capacity - count, 0, 0) != 0) return false;
    }
  }
  return true;
}

}  // namespace

int codigo_punto(int base, const std::array<int, 6>& r) {
  // With flags of 0 or 1 each of the last three digits pairs two restraints: 1 for the one in
  // r[0..2], 2 for its partner in r[3..5], 3 for both. Base 2 with r = {1,1,1,0,0,1} gives 2113.
  return 1000 * base + 100 * r[0] + 10 * r[1] + r[2] + 200 * r[3] + 20 * r[4] + 2 * r[5];
}

// Puts each mid-side node after the corner it follows: n = 8 gives 1 5 2 6 3 7 4 8, n = 6 gives 1
// 5 2 6 3 4. The four corners are returned whatever n is.
std::vector<int> orden_perimetro(int n) {
  std::vector<int> out;
  for (int corner = 1; corner <= 4; ++corner) {
    out.push_back(corner);
    if (n > 3 + corner) out.push_back(4 + corner);
  }
  return out;
}

namespace {

// The label of a value in fixed point, written as the real inserter writes
// it into a field of 8 (cut, not rounded, to d decimals; no zero before the
// point below 1; asterisks when it does not fit), for the values it writes
// so: false for the others (zeros, the exponent form, past 10^6, no number),
// which the inserter itself writes.
bool etiqueta_fija(float x, int d, std::string& text) {
  constexpr int w = 8;
  const float ax = std::fabs(x);
  // Written as a negation so that a NaN is turned away together with zero.
  if (!(ax > 0.0f) || ax >= 1.0e6f) return false;
  // 10^k as the inserter makes it, for the k of the fields of 8.
  static const std::array<float, 19> powers = [] {
    std::array<float, 19> p{};
    for (int k = -9; k <= 9; ++k) p[static_cast<std::size_t>(k + 9)] = static_cast<float>(std::pow(10.0, k));
    return p;
  }();
  const auto ten = [](int k) { return powers[static_cast<std::size_t>(std::clamp(k, -9, 9) + 9)]; };
  // Limits of the fixed form: with d = 3 a positive value must be below 10^4 and a negative one
  // below 10^3, as the sign takes a place. Below 1 the magnitude must exceed 10^-d, or no digit
  // would be left.
  if (ax >= 1.0f ? !(ax < (x >= 0.0f ? ten(w - d - 1) : ten(w - d - 2))) : !(ax > ten(-d))) return false;
  const bool neg = x < 0.0f;
  const auto n = static_cast<std::int64_t>(x);
  int k = 1;
  for (std::uint64_t m = static_cast<std::uint64_t>(n < 0 ? -n : n); m >= 10; m /= 10) ++k;
  // Width really needed: integer digits, decimals, point and sign. For -12.5 with d = 3 it is 2 +
  // 3 + 1 + 1 = 7.
  const int v = (ax < 1.0f ? 0 : k) + d + 1 + (neg ? 1 : 0);
  text.assign(static_cast<std::size_t>(w), ' ');
  if (v > w) {
    text.assign(static_cast<std::size_t>(w), '*');
    return true;
  }
  const float scale = ten(d);
  // Cuts in single precision before the digits are made, so the rounding of to_chars cannot raise
  // the last decimal: 1234.5678 with d = 3 becomes 1234.567.
  const float y = std::trunc(x * scale) / scale;
  // The digits of |y| rounded to d decimals, and the edit of its field of v.
  char digits[64];
  const auto r = std::to_chars(digits, digits + sizeof digits, std::fabs(static_cast<double>(y)), std::chars_format::fixed, d);
  if (r.ec != std::errc{}) return false;
  std::string_view t(digits, static_cast<std::size_t>(r.ptr - digits));
  const std::size_t point = t.find('.');
  const std::string_view whole = t.substr(0, point), decimals = point == std::string_view::npos ? "" : t.substr(point + 1);
  const std::size_t lead = std::min(whole.find_first_not_of('0'), whole.size());
  const std::string_view integer = whole.substr(lead);
  const bool sign = std::signbit(y);
  std::size_t len = (sign ? 1 : 0) + integer.size() + 1 + static_cast<std::size_t>(d);
  // The zero before the point returns only if the field has room: 0.5 with d = 6 has v = 7,
  // already filled by ".500000", so none is written.
  const bool zero = integer.empty() && (d == 0 || len + 1 <= static_cast<std::size_t>(v));
  if (zero) ++len;
  // The field of v ends at the right edge of the 8 characters, so -12.5 with d = 3 comes out as
  // one blank and "-12.500".
  char* out = text.data() + (w - v);
  if (len > static_cast<std::size_t>(v)) {
    std::fill_n(out, v, '*');
    return true;
  }
  out += static_cast<std::size_t>(v) - len;
  if (sign) *out++ = '-';
  if (zero) *out++ = '0';
  out = std::copy(integer.begin(), integer.end(), out);
  *out++ = '.';
  std::copy(decimals.begin(), decimals.end(), out);
  return true;
}

}  // namespace

std::string etiqueta_numero(int n) {
  std::string text(8, ' ');
  char digits[16];
  const auto r = std::to_chars(digits, digits + sizeof digits, n);
  const auto len = static_cast<std::size_t>(r.ptr - digits);
  // The minus sign counts as a character, so -12345678 also becomes asterisks.
  if (len > text.size()) return std::string(8, '*');
  std::copy(digits, r.ptr, text.end() - static_cast<std::ptrdiff_t>(len));
  return text;
}

std::string etiqueta_valor(double v, double middle) {
  const double a = std::abs(v);
  // Fewer decimals as the magnitude grows, to stay within 8 characters: six below 1, three below
  // middle, one from there on.
  const int d = a < 1.0 ? 6 : a < middle ? 3 : 1;
  std::string text(8, ' ');
  if (etiqueta_fija(static_cast<float>(v), d, text)) return text;
  // etiqueta_fija may have written to text before giving up, so the field is blanked again for
  // eslir.
  text.assign(8, ' ');
  core::eslir(static_cast<float>(v), 1, 8, d, text, "D");
  return text;
}

// Missing arrays are passed over, so it can be called on an empty or half-built model. On an error
// it returns before the counters are reset.
void BorraModelo() {
  core::GuardaPrefijo prefix;
  if (prefix.set("####", "####") != 0) {
    core::ErrorIrrecuperable("BorraModelo");
    return;
  }
  for (std::string_view name : kArrays) {
    int flag = 0;
    if (core::EXISTE(name, flag) != 0) {
      core::ErrorIrrecuperable("BorraModelo");
      return;
    }
    if (flag == 1 && core::BORRA(name) != 0) {
      core::ErrorIrrecuperable("BorraModelo");
      return;
    }
  }
  ModeloGrafico& m = MODELO_GRAFICO;
  m.NumPuntos = m.NumLineas = m.NumPoligonos = m.NumVertices = 0;
  m.PuntoDeNudo.clear();
}

// ld is the distance between the x, y and z columns, n the points read. With n = 0 the limits keep
// their inverted starting values, so at least one point is needed.
void CajaCentroPuntos(std::span<const float> xyz, int ld, int n) {
  ModeloGrafico& m = MODELO_GRAFICO;
  constexpr double kBig = 3.4028235e38;
  m.Min = {kBig, kBig, kBig};
  m.Max = {-kBig, -kBig, -kBig};
  for (int i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c) {
      const double v = xyz[static_cast<std::size_t>(i + c * ld)];
      auto& lo = m.Min[static_cast<std::size_t>(c)];
      auto& hi = m.Max[static_cast<std::size_t>(c)];
      if (v < lo) lo = v;
      if (v > hi) hi = v;
    }
  for (int c = 0; c < 3; ++c) {
    const auto k = static_cast<std::size_t>(c);
    m.Centro[k] = (m.Min[k] + m.Max[k]) / 2;
    m.Lados[k] = m.Max[k] - m.Min[k];
  }
  const double dx = m.Lados[0], dy = m.Lados[1], dz = m.Lados[2];
  double largest = dy >= dz ? dy : dz;
  if (dx >= largest) largest = dx;
  // For sides 3, 4 and 12 the largest is 12, the diagonal 13 and the mean 19/3, about 6.33.
  m.Mayor = m.Mayor2 = largest;
  m.Diagonal = std::sqrt(dx * dx + dy * dy + dz * dz);
  m.Media = (dx + dy + dz) / 3;
}

void MCajaCentro() {
  // A model without points has no CPUN; the former box then stays in force.
  if (!core::EXISTE_L("CPUN")) return;
  int nf = 0, nc = 0, np = 0, len = 0, pos = 0;
  std::string type;
  if (core::TAMANO("CPUN", nf, nc, np, type, len) != 0 || core::BUSCA("CPUN", pos) != 0) {
    core::ErrorIrrecuperable("MCajaCentro");
    return;
  }
  // The row count serves both as stride and as number of points, which holds because the array has
  // been trimmed.
  CajaCentroPuntos(std::span<const float>(core::RA(pos), static_cast<std::size_t>(nf) * 3), nf, nf);
}

// Settles the kind to draw, deletes the old model, builds the points, then assigns the drawing
// properties and renews the box. Failure is reported through STATUS = 1.
void CreaModeloGrafico() {
  core::GuardaPrefijo prefix;
  AtribDibujo& a = ATRIB_DIBUJO;
  ModeloGrafico& m = MODELO_GRAFICO;
  std::string kind = std::string(core::trimmed(TIPO_RESUL.Tipo));
  if (kind == "GEOM") a.RangoColores = 0;
  // DISE is drawn as another kind: REST if that array exists under this prefix, otherwise PROP.
  // The choice also changes the shared component or section property, which keep their new values
  // afterwards.
  if (kind == "DISE") {
    prefix.set("Vort", "ane ");
    if (core::EXISTE_L("REST")) {
      int type = 0;
      double d = 0;
      std::string word;
      model::inf_pc_a(1, "T_EL", type, d, word);
      kind = "REST";
      TIPO_RESUL.CompTension = core::same_text(word, "BNAE") || core::same_text(word, "BNRE") ? 1 : 9;
    } else {
      kind = "PROP";
      a.PropiedadSeccion = 1;
    }
  }
  // Keeps the kind really drawn, since TIPO_RESUL.Tipo still says DISE after the replacement.
  m.TipoEfectivo = kind;
  // This return comes before BorraModelo, so the previous model is still there.
  if (result_kind(kind) && analysis::ESTADO_RESULTADOS.HayDesplazamientos == 0) {
    notice("ATENCION_NoA", "No hay resultados del análisis"_l1);
    core::STATUS = 1;
    return;
  }
  // Values are coloured by the band order of their kind.
  const int status = core::STATUS;
  TipoRangoCol(kind);
  core::STATUS = status;
  if (prefix.set("Ulvo", "90  ") != 0) {
    core::STATUS = 1;
    return;
  }
  BorraModelo();
  if (core::STATUS != 0) return;
  const core::TamModelo& t = core::TAMMODELO;
  // Thousands digit of the point codes. The order of the tests decides in mixed models: plane
  // elements win over the solid attribute, and that over BNRE and BNAE.
  int base = 2;
  if (t.HayEPTP != 0 || t.HayEPDP != 0) base = 0;
  else if (a.ModeloSolidoAtributo != 0) base = 2;
  else if (t.HayBNRE != 0) base = 3;
  else if (t.HayBNAE != 0) base = 2;
  bool ok = PuntosModeloGrafico(kind, TIPO_RESUL.FactorDeformada, base);
  if (ok && core::STATUS == 0 && core::ESTADO_MODELO.ElementosTratados != 0) ok = AsignaPropiedadesDibujo(kind);
  if (!ok || core::STATUS != 0) {
    core::STATUS = 1;
    BorraModelo();
    // Set again after the cleanup so that the caller sees the failure whatever BorraModelo left in
    // STATUS.
    core::STATUS = 1;
  }
  prefix.restore();
  if (core::STATUS != 0) {
    core::STATUS = 1;
  } else if (INTERACCION.RecalcularCaja != 0) {
    MCajaCentro();
  }
}

}  // namespace view3d
