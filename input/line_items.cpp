// Line items: splitting the current line and deciding what each item is.
//
// The order of the kind rules matters for speed as much as for meaning:
// numbers are recognised first, so that the lines of numbers that make up
// most of a data file never reach the list table, the variable table or the
// expression evaluator.
#include "input/line_items.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "input/data_line.hpp"
#include "input/expressions.hpp"
#include "input/general_params.hpp"
#include "input/number_lists.hpp"

namespace input {

using namespace core::literals;

namespace {

constexpr double kMaxSingle = 3.4028234663852886e38;  // largest single-precision value
constexpr double kMaxInt = 2147483647.0;

void fill4(std::array<char, 4>& f, std::string_view s) { core::put_field(f.data(), f.size(), s); }
// A kind word, always of four characters.
void kind4(std::array<char, 4>& f, std::string_view k) { std::memcpy(f.data(), k.data(), 4); }

// Exact powers of ten up to the largest a double holds exactly.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// 0.d1 d2 ... dn times 10 to exp10, correctly rounded: with few digits and a
// small exponent one exact integer and one exact power of ten give it in one
// rounded operation; otherwise the decimal text is converted.
double decimal_value(const char* digits, int n, int exp10) {
  const int q = exp10 - n;  // value = d1 d2 ... dn times 10 to q
  if (n <= 15 && q >= -22 && q <= 22) {
    std::int64_t m = 0;
    for (int i = 0; i < n; ++i) m = m * 10 + (digits[i] - '0');
    const double md = static_cast<double>(m);  // exact below 2 to the 53
    return q >= 0 ? md * kPow10[q] : md / kPow10[-q];
  }
  char text[128];
  int t = 0;
  text[t++] = '0';
  text[t++] = '.';
  std::memcpy(text + t, digits, static_cast<std::size_t>(n));
  t += n;
  text[t++] = 'e';
  const auto r = std::to_chars(text + t, text + sizeof(text), exp10);
  double value = 0.0;
  std::from_chars(text, r.ptr, value);
  return value;
}

bool is_separator(char c) { return c == ' ' || c == ',' || c == '\t' || c == '\0'; }

// Values of a variable or an expression result, as the kind rules give them.
void set_values_from(LineItem& it, double v) {
  it.dval = v;
  it.rval = std::fabs(v) < kMaxSingle ? static_cast<float>(v) : 0.0f;
  it.ival = std::fabs(v) < kMaxInt ? static_cast<std::int32_t>(std::trunc(v)) : 0;
}

// The notice for a line of more than 30 items.
void too_many_items() {
  const std::string lines[2] = {
      std::string(" * ATENCION * En Lectura de línea"_l1),
      std::string("Demasiados datos (núm. máximo "_l1) + core::fmt("(I3)", {kMaxItems})};
  core::AVISOS("SEGUIR", lines, 60, 2);
}

// The report of a number beyond the double range: the number between "<"
// and ">" with some of the line around it.
void out_of_range(int unit, std::string_view line, int first, int last) {
  constexpr int kBefore = 20, kAfter = 10, kWidth = 72;
  const int b = std::max(1, first - kBefore);
  const int a = std::min(static_cast<int>(line.size()), last + kAfter);
  std::string rec = "  ";
  rec.append(line.substr(static_cast<std::size_t>(b - 1), static_cast<std::size_t>(first - b)));
  rec += '<';
  rec.append(line.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1)));
  rec += '>';
  if (a > last) rec.append(line.substr(static_cast<std::size_t>(last), static_cast<std::size_t>(a - last)));
  if (rec.size() > kWidth) rec.resize(kWidth);
  core::write_record(unit, " * ATENCION * En LECTURA. Dato fuera de rango:");
  core::write_record(unit, rec);
  LineaDatos& L = LINEA_DATOS;
  if (L.fuera_de_rango++ == 0) L.dato_fuera_de_rango = rec;
}

}  // namespace

namespace {
// A cleared item, copied over the slots at the start of each analysis.
LineItem blank_item() {
  LineItem it;
  it.clear();
  return it;
}
const LineItem kBlankItem = blank_item();
}  // namespace

void LineItem::clear() {
  kind.fill(' ');
  num_class.fill(' ');
  num_tag.fill(' ');
  ival = 0;
  rval = 0.0f;
  dval = 0.0;
  text.fill(' ');
}

void LineItem::set_kind(std::string_view k) { fill4(kind, k); }
void LineItem::set_text(std::string_view t) { core::put_field(text.data(), text.size(), t); }

// ---------------------------------------------------------------------------

int LeeNumero(int unit, std::string_view line, int first, int last, std::array<char, 4>& kind,
              std::int32_t& ival, float& rval, double& dval) {
  const int end = std::min(last, static_cast<int>(line.size()));
  int p = first - 1;
  if (p < 0 || p >= end) return 1;

  bool negative = false, point = false;
  if (line[p] == '+') {
    ++p;
  } else if (line[p] == '-') {
    negative = true;
    ++p;
  } else if (line[p] == '.') {
    point = true;
    ++p;
  }

  // The number is read as 0.d1 d2 d3 ... times 10 to exp10.
  constexpr int kMaxDigits = 100;  // significant digits kept for the conversion
  char digits[kMaxDigits];
  int nsig = 0;
  int exp10 = 0;
  bool any_digit = false;
  char letter = 0;
  for (; p < end; ++p) {
    const char c = line[p];
    if (c >= '0' && c <= '9') {
      any_digit = true;
      if (nsig == 0 && c == '0') {
        if (point) --exp10;
        continue;
      }
      if (nsig < kMaxDigits) digits[nsig] = c;
      ++nsig;
      if (!point) ++exp10;
    } else if (c == '.') {
      if (point) return 1;
      point = true;
    } else if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
      letter = (c == 'E' || c == 'e') ? 'E' : 'D';
      ++p;
      bool exp_negative = false;
      if (p < end && (line[p] == '+' || line[p] == '-')) {
        exp_negative = line[p] == '-';
        ++p;
      }
      int e = 0;
      for (; p < end; ++p) {
        const char d = line[p];
        if (d < '0' || d > '9') return 1;
        if (e < 100000) e = e * 10 + (d - '0');
      }
      exp10 += exp_negative ? -e : e;
      break;
    } else {
      return 1;
    }
  }
  // A sign or a point alone (or before an exponent) is no number.
  if (!any_digit) return 1;

  double value = nsig > 0 ? decimal_value(digits, std::min(nsig, kMaxDigits), exp10) : 0.0;
  if (negative) value = -value;

  if (!point && letter == 0 && std::fabs(value) <= kMaxInt) {
    kind4(kind, kinds::ENTE);
    ival = static_cast<std::int32_t>(std::llround(value));
    rval = static_cast<float>(ival);
    dval = rval;
    return 0;
  }

  bool real = letter == 'E' || (letter == 0 && nsig < 9);
  if (real && std::abs(exp10) > 37) real = false;
  kind4(kind, real ? kinds::REAL : kinds::DOBL);
  if (!real && std::abs(exp10) > 307) {
    ival = 0;
    rval = 0.0f;
    dval = 0.0;
    out_of_range(unit, line, first, end);
    return 0;
  }
  dval = value;
  rval = std::abs(exp10) <= 37 ? static_cast<float>(value) : 0.0f;
  ival = std::fabs(value) <= kMaxInt ? static_cast<std::int32_t>(std::trunc(value)) : 0;
  return 0;
}

// ---------------------------------------------------------------------------

void AnalizaLinea() {
  LineaDatos& L = LINEA_DATOS;
  std::fill(L.items.begin(), L.items.begin() + std::clamp(L.dirty_items, 1, kMaxItems), kBlankItem);
  L.dirty_items = kMaxItems;  // until this analysis is complete
  L.nitems = 0;
  L.consumed = 0;

  // Split: columns [b, e) of each item.  No item begins in the blanks that
  // pad the line, which are passed over eight at a time.
  const char* s = L.line.data();
  int significant = kLineLength;
  for (std::uint64_t w; significant >= 8; significant -= 8) {
    std::memcpy(&w, s + significant - 8, 8);
    if (w != 0x2020202020202020ull) break;
  }
  while (significant > 0 && s[significant - 1] == ' ') --significant;
  int b_col[kMaxItems], e_col[kMaxItems];
  int n = 0;
  for (int i = 0; i < significant;) {
    const char c = s[i];
    if (is_separator(c)) {
      ++i;
      continue;
    }
    if (c == '!') break;
    if (n == kMaxItems) {
      too_many_items();
      break;
    }
    int e = i + 1;
    if (c == '"' || c == '{') {
      const char close = c == '"' ? '"' : '}';
      while (e < kLineLength && s[e] != close) ++e;
      b_col[n] = i;
      e_col[n] = e;
      i = e + 1;
    } else {
      while (e < kLineLength && !is_separator(s[e]) && s[e] != '!') ++e;
      b_col[n] = i;
      e_col[n] = e;
      i = e;
    }
    ++n;
  }

  if (n == 0) {
    L.nitems = 1;
    L.items[0].set_kind(kinds::COMN);
    L.dirty_items = 1;
    return;
  }
  L.nitems = n;
  L.dirty_items = n;

  int assigned_var = 0;  // index of the variable that is item 1 of a three-item line
  bool list_line = false;
  std::string kind_buf;
  for (int k = 0; k < n; ++k) {
    LineItem& it = L.items[static_cast<std::size_t>(k)];
    const int b = b_col[k], e = e_col[k];
    // The slot is blank already: the item's characters are all it needs.
    std::memcpy(it.text.data(), s + b, static_cast<std::size_t>(std::min(e - b, kItemText)));
    const char c = s[b];

    if ((c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9')) &&
        LeeNumero(core::FICHSES.IFERR, L.line_text(), b + 1, e, it.kind, it.ival, it.rval, it.dval) == 0)
      continue;
    if (c == '"') {
      // A quoted text is a text however short: a title "a" is the title a.
      // Only the empty one ("") is no text, so that a line beginning with it
      // stays a comment line.
      const int len = e - b - 1;
      if (len >= 1) {
        it.set_kind(kinds::TIRA);
        const int column = b + 2;  // 1-based column of the first character after the quote
        it.rval = static_cast<float>(len) + (static_cast<float>(column) + 0.5f) / 100.0f;
      } else {
        it.set_kind(kinds::COMN);
      }
      continue;
    }
    if (c == '{') {
      it.set_kind(kinds::LISA);
      continue;
    }
    if (c == '=') {
      it.set_kind(kinds::ALFA);
      continue;
    }
    if (k == 0 && it.text4() == "LIST") {
      it.set_kind(kinds::LIST);
      L.list_definition = 1;
      list_line = true;
      continue;
    }
    {
      int found = 0, index = 0, size = 0;
      BuscaLista(it.text8(), found, index, size);
      if (found) {
        it.set_kind(kinds::LIST);
        continue;
      }
    }
    if (const int index = IndiceParamG(it.text12()); index > 0) {
      const ParamGen::Entry& p = PARAM_GEN.entry(index);
      it.kind = p.type;
      set_values_from(it, p.value);
      if (n == 3 && k == 0) assigned_var = index;
      continue;
    }
    if (e - b >= kItemText) {
      it.set_kind(kinds::NONE);
      continue;
    }
    int status = 0;
    double value = 0.0;
    InterpretaFuncs(it.text80(), status, kind_buf, value, 0);
    if (status == 1) {
      it.set_kind(kind_buf);
      set_values_from(it, value);
    } else {
      it.set_kind(kinds::ALFA);
    }
  }

  for (int k = 0; k < n; ++k) {
    LineItem& it = L.items[static_cast<std::size_t>(k)];
    if (it.kind_is(kinds::ENTE)) {
      kind4(it.num_class, kinds::ENTE);
    } else if (it.kind_is(kinds::REAL) || it.kind_is(kinds::DOBL)) {
      kind4(it.num_class, kinds::REAL);
    } else {
      continue;
    }
    kind4(it.num_tag, "NUME");
  }

  // Assignment: name = value.  The definition paths may analyse other texts
  // (a list between braces, continuation lines), so the flags that tell the
  // reader what this line was are set again afterwards.
  if (L.executing && !L.assignments_off && n == 3 && L.items[1].begins_with("=")) {
    L.consumed = 1;
    if (assigned_var > 0)
      PARAM_GEN.entry(assigned_var).value = L.items[2].dval;
    else
      LecParamsG("VARS");
    L.consumed = 1;
  }

  if (list_line) {
    int error = 0;
    DefineLista("SI", error);
    if (error != 0) core::STATUS = 1;
    L.list_definition = 1;
  }
}

// ---------------------------------------------------------------------------

void MAYUSC(std::span<char> text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

void MINUSC(std::span<char> text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

// ---------------------------------------------------------------------------

namespace {

// The position of the first item of the current line that is not a plain
// word, or 0.
int first_non_word() {
  const LineaDatos& L = LINEA_DATOS;
  for (int k = 1; k <= L.nitems; ++k)
    if (!L.item(k).kind_is(kinds::ALFA)) return k;
  return 0;
}

void not_a_word(int k, std::string_view label, std::string_view text) {
  const int unit = core::FICHSES.IFERR;
  core::write_list(unit, {" **ERROR** Dato", k, " no alfanumerico"});
  core::write_list(unit, {label, core::trimmed(text), ")"});
}

}  // namespace

int LeeItemTexto(std::string_view text, std::string_view reference, int& match) {
  const std::string_view t = core::trimmed(text);
  const std::string_view r = core::trimmed(reference);
  if (r.size() > static_cast<std::size_t>(kLineLength)) {
    const std::string lines[2] = {"** ERROR ** Linea demasiado larga", "   " + std::string(r)};
    core::AVISOS("SEGUIR", lines, 80, 2);
    return 1;
  }
  if (t.size() > static_cast<std::size_t>(kLineLength)) {
    const std::string lines[2] = {"** ERROR ** Texto demasiado largo", "   " + std::string(t)};
    core::AVISOS("SEGUIR", lines, 80, 2);
    return 1;
  }

  LineaDatos& L = LINEA_DATOS;
  const LineText saved = L.line;
  const int saved_off = L.assignments_off;
  L.assignments_off = 1;  // these texts are phrases, not data-language lines
  auto restore = [&] {
    L.line = saved;
    AnalizaLinea();
    L.assignments_off = saved_off;
  };

  if (core::padded(r, kLineLength) != L.line_text()) {
    L.set_line(r);
    AnalizaLinea();
  }
  if (const int k = first_non_word(); k > 0) {
    not_a_word(k, "(Referencia=", r);
    restore();
    return 1;
  }
  const int nref = L.nitems;
  std::array<std::array<char, 8>, kMaxItems> ref_words;
  for (int k = 1; k <= nref; ++k) {
    std::memcpy(ref_words[static_cast<std::size_t>(k - 1)].data(), L.item(k).text.data(), 8);
    MAYUSC(ref_words[static_cast<std::size_t>(k - 1)]);
  }

  L.set_line(t);
  AnalizaLinea();
  if (const int k = first_non_word(); k > 0) {
    not_a_word(k, "(texto=", t);
    restore();
    return 1;
  }
  match = 0;
  if (L.nitems <= nref) {
    match = 1;
    for (int k = 1; k <= L.nitems; ++k) {
      std::array<char, 8> w;
      std::memcpy(w.data(), L.item(k).text.data(), 8);
      MAYUSC(w);
      if (w != ref_words[static_cast<std::size_t>(k - 1)]) {
        match = 0;
        break;
      }
    }
  }
  restore();
  return 0;
}

// ---------------------------------------------------------------------------

namespace {

void line_notice(int switch_on, std::string_view text, bool with_line = false) {
  if (!switch_on) return;
  if (with_line) {
    const std::string lines[2] = {std::string(text),
                                  std::string(core::trimmed(LINEA_DATOS.line_text()))};
    core::AVISOS("IFERR", lines, 79, 2);
  } else {
    core::AVISOS_T("IFERR", text);
  }
}

void wrong_type(std::string_view identifier, char letter, int switch_on) {
  std::string t = "* ATENCION * Variable asociada al identificador ";
  t += core::trimmed(identifier);
  t += " de tipo incorrecto (";
  t += letter;
  t += ')';
  line_notice(switch_on, t);
}

}  // namespace

int BuscaVarLinea(std::string_view identifier, std::int32_t& ival, float& rval, double& dval,
                  std::span<char> text, char& letter, int switch_on, int& status) {
  letter = ' ';
  status = 1;
  const std::string_view id = core::trimmed(identifier);
  if (id.empty()) {
    core::write_list(core::FICHSES.IFERR, {"** ERROR ** En unidades lógicas ("_l1, 1700, ")"});
    core::write_list(core::FICHSES.IFERR, {"   El identificador de variable es blanco"});
    return 1;
  }
  std::string key1, key2;
  if (id.size() <= 7) {
    key1 = core::padded(id, 8);
    key2 = id.back() == '=' ? key1 : core::padded(std::string(id) + "=", 8);
  } else {
    key1 = key2 = core::padded(id.substr(0, 8), 8);
  }

  const LineaDatos& L = LINEA_DATOS;
  for (int k = 1; k <= L.nitems; ++k) {
    const LineItem& it = L.item(k);
    if (!it.kind_is(kinds::ALFA) || (it.text8() != key1 && it.text8() != key2)) continue;
    int v = k + 1;
    if (v <= L.nitems && core::trimmed(L.item(v).text8()) == "=") ++v;
    if (v > L.nitems) {
      line_notice(switch_on, "* ATENCION * No hay variable asociada al identificador " + std::string(id));
      return 0;
    }
    const LineItem& val = L.item(v);
    if (val.kind_is(kinds::ENTE)) {
      letter = 'E';
      ival = val.ival;
    } else if (val.kind_is(kinds::REAL)) {
      letter = 'R';
      rval = val.rval;
      dval = static_cast<double>(val.rval);
    } else if (val.kind_is(kinds::DOBL)) {
      letter = 'D';
      dval = val.dval;
      rval = val.rval;
    } else if (val.kind_is(kinds::ALFA)) {
      if (text.empty() || text.size() > 12) {
        core::write_list(core::FICHSES.IFERR,
                         {"**ERROR**. Longitud", " de AVATO mal:", static_cast<int>(text.size())});
        return 1;
      }
      letter = 'A';
      core::put_field(text.data(), text.size(), val.text12());
    } else if (val.kind_is(kinds::TIRA)) {
      letter = 'A';
      const int len = static_cast<int>(val.rval);
      const int column = static_cast<int>((val.rval - static_cast<float>(len)) * 100.0f);
      const std::string_view line = L.line_text();
      std::string_view quoted;
      if (column >= 1 && column <= kLineLength)
        quoted = line.substr(static_cast<std::size_t>(column - 1),
                             std::min<std::size_t>(static_cast<std::size_t>(len),
                                                   line.size() - static_cast<std::size_t>(column - 1)));
      core::put_field(text.data(), text.size(), quoted);
    } else {
      line_notice(switch_on, "* ATENCION * Variable asociada al identificador " + std::string(id) +
                                 " de tipo desconocido");
      return 0;
    }
    status = 0;
    return 0;
  }
  line_notice(switch_on,
              "* ATENCION * Identificador de variable " + std::string(id) + " no encontrado en linea:",
              true);
  return 0;
}

namespace {

// What BuscaVarLinea gives back, one field per type letter.
struct FoundValue {
  std::int32_t i = 0;
  float r = 0.0f;
  double d = 0.0;
  char letter = ' ';
};

// Looks the identifier up and refuses (status 1, notice) a type letter not in `accepted`.
int typed_lookup(std::string_view identifier, std::string_view accepted, std::span<char> text,
                 FoundValue& found, int switch_on, int& status) {
  if (BuscaVarLinea(identifier, found.i, found.r, found.d, text, found.letter, switch_on, status) != 0)
    return 1;
  if (status != 0) return 0;
  if (accepted.find(found.letter) == std::string_view::npos) {
    wrong_type(identifier, found.letter, switch_on);
    status = 1;
  }
  return 0;
}

// A numeric lookup: the field of the value found that the accepted letters give.
template <typename T>
int numeric_lookup(std::string_view identifier, std::string_view accepted, T FoundValue::*field, T& value,
                   int switch_on, int& status) {
  char t[12];
  FoundValue found;
  if (typed_lookup(identifier, accepted, t, found, switch_on, status) != 0) return 1;
  if (status == 0) value = found.*field;
  return 0;
}

}  // namespace

int VarLineaE(std::string_view identifier, std::int32_t& value, int switch_on, int& status) {
  return numeric_lookup(identifier, "E", &FoundValue::i, value, switch_on, status);
}

int VarLineaR(std::string_view identifier, float& value, int switch_on, int& status) {
  return numeric_lookup(identifier, "RD", &FoundValue::r, value, switch_on, status);
}

int VarLineaD(std::string_view identifier, double& value, int switch_on, int& status) {
  return numeric_lookup(identifier, "DR", &FoundValue::d, value, switch_on, status);
}

int VarLineaA(std::string_view identifier, std::span<char> value, int switch_on, int& status) {
  std::string t(value.size(), ' ');
  FoundValue found;
  if (typed_lookup(identifier, "A", t, found, switch_on, status) != 0) return 1;
  if (status == 0) std::memcpy(value.data(), t.data(), value.size());
  return 0;
}

}  // namespace input
