// The reader and writer of the name = value parameter groups.
#include "input/namelist.hpp"

#include <array>
#include <cctype>
#include <cmath>
#include <charconv>
#include <cstdlib>
#include <optional>

#include "core/text.hpp"
#include "core/units.hpp"

namespace input {

namespace {

// Reads a parameter group from a stream of lines into the caller's own variables, and writes such
// a group as text. Reading has two stages: the lines up to the closing slash are gathered into one
// string without their comments, then Cuerpo walks that string with a single cursor, taking in
// turn an entry's head and its values. Values go straight into the spans of the matching entry, so
// the storage behind them must outlive the call. Writing doubles the apostrophes that the parser
// folds back into one.
bool letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool name_char(char c) { return letter(c) || (c >= '0' && c <= '9') || c == '_'; }
bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool quote(char c) { return c == '\'' || c == '"'; }

// Whether a line opens the group: its first word is "&" + the name.
std::optional<std::size_t> group_start(std::string_view line, std::string_view group) {
  std::size_t i = 0;
  while (i < line.size() && blank(line[i])) ++i;
  if (i >= line.size() || line[i] != '&') return std::nullopt;
  ++i;
  std::size_t j = i;
  while (j < line.size() && name_char(line[j])) ++j;
  // j has run over the whole word, so a longer name does not match by its beginning: for group GA
  // the line "  &GA X=1" gives i = 3 and j = 5, while "&GAS" yields GAS and is passed over.
  if (core::upper_az(line.substr(i, j - i)) != core::upper_az(core::trimmed(group))) return std::nullopt;
  return j;
}

// Appends the part of a line that belongs to the group to text: comments
// dropped; true once the closing slash is reached (text then ends before it).
bool gather(std::string_view line, std::string& text, char& in_quote) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (in_quote != 0) {
      // Inside a text '!' and '/' are plain characters, so this test must come before those for
      // comment and slash.
      text += c;
      if (c == in_quote) in_quote = 0;  // a doubled mark reopens at once
      continue;
    }
    if (quote(c)) {
      in_quote = c;
      text += c;
    } else if (c == '!') {
      break;
    } else if (c == '/') {
      return true;
    } else {
      text += c;
    }
  }
  // Without this reset a mark left open would hide the closing slash on a later line; the line end
  // added below lets token notice the unclosed text.
  in_quote = 0;  // a text does not run on to the next line
  text += '\n';
  return false;
}

// The parser of a group's body.
class Cuerpo {
 public:
  Cuerpo(std::string_view text, std::span<const EntradaGrupo> entries) : t_(text), entries_(entries) {}

  // values returns 0 at the end of the text or with the cursor on another head, so each turn of
  // the loop starts where an entry should.
  LecturaGrupo lee() {
    LecturaGrupo r;
    r.encontrado = true;
    for (;;) {
      skip(true);
      if (at_end()) return r;
      std::string name;
      int first = 1;
      if (!entry_head(name, first)) return fault(r, kGrupoSintaxis, name);
      const EntradaGrupo* e = find(name);
      if (!e) return fault(r, kGrupoNombre, name);
      if (const int rc = values(*e, first); rc != 0) return fault(r, rc, name);
    }
  }

 private:
  static LecturaGrupo fault(LecturaGrupo& r, int code, std::string_view name) {
    r.iostat = code;
    r.nombre = core::upper_az(name);
    return r;
  }

  bool at_end() const { return p_ >= t_.size(); }
  void skip(bool commas) {
    while (!at_end() && (blank(t_[p_]) || (commas && t_[p_] == ','))) ++p_;
  }

  // "NAME [(i)] =" at position q; the position after the '=' or nullopt.
  std::optional<std::size_t> head_at(std::size_t q, std::string& name, int& first) const {
    // Works on its own position and leaves p_ alone, so values can use it to look ahead. The '='
    // decides: in "MODO = FAST N = 3" the word FAST is followed by N and is a value, while N is
    // followed by '=' and opens an entry.
    if (q >= t_.size() || !letter(t_[q])) return std::nullopt;
    std::size_t j = q;
    while (j < t_.size() && name_char(t_[j])) ++j;
    name = std::string(t_.substr(q, j - q));
    while (j < t_.size() && blank(t_[j])) ++j;
    first = 1;
    if (j < t_.size() && t_[j] == '(') {
      const std::size_t close = t_.find(')', j);
      if (close == std::string_view::npos) return std::nullopt;
      const std::string_view inside = core::trimmed(t_.substr(j + 1, close - j - 1));
      const auto [end, ec] = std::from_chars(inside.data(), inside.data() + inside.size(), first);
      // The index must be one whole integer: "(2)" passes, "(1:3)" leaves characters unread and is
      // no head. Its range is checked later, in store.
      if (ec != std::errc{} || end != inside.data() + inside.size()) return std::nullopt;
      j = close + 1;
      while (j < t_.size() && blank(t_[j])) ++j;
    }
    if (j >= t_.size() || t_[j] != '=') return std::nullopt;
    return j + 1;
  }

  // The head of the next entry; on failure name holds the word found there.
  bool entry_head(std::string& name, int& first) {
    const auto after = head_at(p_, name, first);
    if (!after) {
      std::size_t q = p_;
      while (q < t_.size() && name_char(t_[q])) ++q;
      name = std::string(t_.substr(p_, q - p_));
      return false;
    }
    p_ = *after;
    return true;
  }

  const EntradaGrupo* find(std::string_view name) const {
    // Just the sought name is raised to upper case, so an entry whose nombre holds lower-case
    // letters would not be found.
    const std::string upper = core::upper_az(name);
    for (const EntradaGrupo& e : entries_)
      if (e.nombre == upper) return &e;
    return nullptr;
  }

  // One value token: a quoted text or a run of characters up to a
  // separator.
  bool token(std::string& out, bool& quoted) {
    // The caller must make sure that p_ is inside the text. The enclosing marks are left out of
    // the result, and 'it''s' gives it's: at the doubled mark one is kept and the cursor moves by
    // two.
    out.clear();
    quoted = false;
    if (quote(t_[p_])) {
      const char q = t_[p_++];
      quoted = true;
      for (;;) {
        if (at_end() || t_[p_] == '\n') return false;  // the text is not closed on its line
        if (t_[p_] == q) {
          if (p_ + 1 < t_.size() && t_[p_ + 1] == q) {
            out += q;
            p_ += 2;
            continue;
          }
          ++p_;
          return true;
        }
        out += t_[p_++];
      }
    }
    while (!at_end() && !blank(t_[p_]) && t_[p_] != ',') out += t_[p_++];
    return true;
  }

  static std::optional<int> to_int(std::string_view s) {
    // from_chars takes a minus but no plus sign, hence the removal. A number beyond the range of
    // int is refused, not wrapped.
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
  }
  static std::optional<double> to_real(std::string_view s) {
    std::string w(s);
    for (char& c : w)
      if (c == 'D' || c == 'd') c = 'E';
    // strtod would also take words such as INF and NAN; the first character keeps them out, and
    // isfinite below refuses a signed infinity and an overflow such as 1E999.
    if (w.empty() || !(std::isdigit(static_cast<unsigned char>(w[0])) || w[0] == '+' || w[0] == '-' || w[0] == '.'))
      return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(w.c_str(), &end);
    if (end != w.c_str() + w.size() || !std::isfinite(v)) return std::nullopt;
    return v;
  }
  static std::optional<bool> to_logical(std::string_view s) {
    std::string w = core::upper_az(s);
    // .TRUE. loses both points and is judged by its T; T1 fails, since what remains must be
    // letters alone.
    if (!w.empty() && w[0] == '.') w.erase(0, 1);
    if (!w.empty() && w.back() == '.') w.pop_back();
    if (w.empty() || (w[0] != 'T' && w[0] != 'F')) return std::nullopt;
    for (char c : w)
      if (c < 'A' || c > 'Z') return std::nullopt;
    return w[0] == 'T';
  }

  // Stores one value at element k (1-based) of the setting; 0, or an error.
  static int store(const EntradaGrupo& e, int k, std::string_view v, bool quoted) {
    return std::visit(
        [&](auto span) -> int {
          using T = typename decltype(span)::element_type;
          // Tested before the slot is formed, so a surplus value writes nothing.
          if (k < 1 || static_cast<std::size_t>(k) > span.size()) return kGrupoDemasiados;
          T& slot = span[static_cast<std::size_t>(k - 1)];
          if constexpr (std::is_same_v<T, std::string>) {
            // With largo 8, OPTIMISATION is stored as OPTIMISA and GA is followed by six blanks.
            slot = core::padded(v.substr(0, std::min<std::size_t>(v.size(), static_cast<std::size_t>(e.largo))),
                                static_cast<std::size_t>(e.largo));
            return 0;
          } else {
            if (quoted) return kGrupoValor;
            if constexpr (std::is_same_v<T, int>) {
              const auto x = to_int(v);
              if (!x) return kGrupoValor;
              slot = *x;
            } else if constexpr (std::is_same_v<T, bool>) {
              const auto x = to_logical(v);
              if (!x) return kGrupoValor;
              slot = *x;
            } else {
              const auto x = to_real(v);
              if (!x) return kGrupoValor;
              slot = static_cast<T>(*x);
            }
            return 0;
          }
        },
        e.destino);
  }

  // The values after "NAME =": until the next entry's head or the end.
  int values(const EntradaGrupo& e, int k) {
    // Starting at k = 1, "1,,3" stores 1 in element 1 and k becomes 2; the first comma ends that
    // place, the second finds expect true and moves k to 3, so element 2 keeps its value.
    bool expect = true;  // a comma now leaves a place empty
    for (;;) {
      skip(false);
      if (at_end()) return 0;
      if (t_[p_] == ',') {
        if (expect) ++k;
        expect = true;
        ++p_;
        continue;
      }
      std::string name;
      int first = 0;
      // The next head must be looked for before a token is taken, or its name would be stored as a
      // value of this setting. The cursor stays on it for lee.
      if (head_at(p_, name, first)) return 0;
      if (t_[p_] == '=' || t_[p_] == '(' || t_[p_] == ')') return kGrupoSintaxis;
      std::string tok;
      bool quoted = false;
      if (!token(tok, quoted)) return kGrupoSintaxis;
      // "r*value" or "r*": r repetitions.
      int repeat = 1;
      if (!quoted) {
        // The first '*' of an unquoted token is the repeat sign: 3*0.5 gives repeat = 3 and leaves
        // 0.5. A text that holds an asterisk needs its marks, since A*B has no count in front and
        // is refused.
        if (const std::size_t star = tok.find('*'); star != std::string::npos) {
          const auto r = to_int(std::string_view(tok).substr(0, star));
          if (!r || *r < 1) return kGrupoSintaxis;
          repeat = *r;
          tok.erase(0, star + 1);
          if (tok.empty()) {
            if (!at_end() && quote(t_[p_])) {
              if (!token(tok, quoted)) return kGrupoSintaxis;
            } else {
              // From k = 1, "2*,7" moves k to 3 and clears expect, so the comma is a mere
              // separator and 7 goes to element 3.
              k += repeat;  // r places left as they are
              expect = false;
              continue;
            }
          }
        }
      }
      // A repeat beyond the setting's size stops at the first element that does not exist, with
      // those before it already written.
      for (int i = 0; i < repeat; ++i)
        if (const int rc = store(e, k++, tok, quoted); rc != 0) return rc;
      expect = false;
    }
  }

  std::string_view t_;
  std::span<const EntradaGrupo> entries_;
  std::size_t p_ = 0;
};

// The shortest text that reads back to the same value, with a point or
// an exponent ("2.5", "10.0", "1E-06").
template <class T>
std::string real_text(T v) {
  std::array<char, 64> buf{};
  const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v);
  std::string out(buf.data(), ec == std::errc{} ? end : buf.data());
  for (char& c : out)
    if (c == 'e') c = 'E';
  if (out.find_first_of(".EN") == std::string::npos) out += ".0";
  return out;
}

std::string quoted_text(std::string_view v) {
  std::string out = "'";
  for (char c : v) {
    out += c;
    if (c == '\'') out += c;
  }
  return out + "'";
}

}  // namespace

LecturaGrupo LeeGrupo(const std::function<int(std::string&)>& next_line, std::string_view group,
                      std::span<const EntradaGrupo> entries) {
  std::string line;
  std::string body;
  char in_quote = 0;
  for (;;) {
    if (next_line(line) != 0) return {-1, false, {}};
    if (const auto start = group_start(line, group)) {
      bool closed = gather(std::string_view(line).substr(*start), body, in_quote);
      while (!closed) {
        if (next_line(line) != 0) {
          // The group runs to the end of the file: what was read still counts.
          LecturaGrupo r = Cuerpo(body, entries).lee();
          // A fault found by the parser outranks the early end, so -1 is set just when the entries
          // themselves gave no error.
          if (r.iostat == 0) r.iostat = -1;
          return r;
        }
        closed = gather(line, body, in_quote);
      }
      return Cuerpo(body, entries).lee();
    }
  }
}

LecturaGrupo LeeGrupoUnidad(int unit, std::string_view group, std::span<const EntradaGrupo> entries) {
  return LeeGrupo([unit](std::string& line) { return core::read_record(unit, line); }, group, entries);
}

std::vector<std::string> TextoGrupo(std::string_view group, std::span<const EntradaGrupo> entries) {
  std::vector<std::string> out{"&" + core::upper_az(core::trimmed(group))};
  for (const EntradaGrupo& e : entries) {
    std::string line = " " + std::string(e.nombre) + " =";
    std::visit(
        [&](auto span) {
          using T = typename decltype(span)::element_type;
          for (std::size_t i = 0; i < span.size(); ++i) {
            line += i == 0 ? " " : ", ";
            if constexpr (std::is_same_v<T, std::string>) {
              line += quoted_text(core::padded(span[i], static_cast<std::size_t>(e.largo)));
            } else if constexpr (std::is_same_v<T, bool>) {
              line += span[i] ? "T" : "F";
            } else if constexpr (std::is_same_v<T, int>) {
              line += std::to_string(span[i]);
            } else {
              line += real_text(span[i]);
            }
          }
        },
        e.destino);
    // On reading, the closing comma does no more than end the last place, as values stops at the
    // next head or at the end of the text.
    out.push_back(line + ",");
  }
  out.emplace_back("/");
  return out;
}

}  // namespace input
