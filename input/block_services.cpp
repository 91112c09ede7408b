// Block services: header searches, sub-block copies into "BLOQUE" and the
// lookups of values by identifier.
//
// A text is sought in a line by comparing it with every window of as many
// consecutive columns, from column 1 rightwards.  The searches differ in the
// windows they try and in where they give up on a line (at a comment or a
// quote), and initial texts and instructions must also satisfy the location
// mode.  Searches position the file with three operations only: sequential
// reads, rewind, and a step back over the last line read.
#include "input/block_services.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "input/data_line.hpp"
#include "input/line_items.hpp"
#include "input/logical_units.hpp"
#include "input/switches.hpp"

namespace input {

using namespace core::literals;

namespace {

constexpr std::size_t kColumns = 80;       // columns of a record seen by the services
constexpr std::size_t kListMax = 80;       // characters of a text list
constexpr std::size_t kListMin = 2;
constexpr std::size_t kListTexts = 5;      // texts taken from a list
constexpr std::size_t kTextMax = 40;       // characters of one list text
constexpr std::size_t kIdentifierKey = 8;  // significant characters of an identifier
constexpr std::size_t kWordValue = 12;     // characters of an unquoted text value
constexpr std::string_view kBloque = "BLOQUE";

// ---- errors and notices -------------------------------------------------

void error_line(std::initializer_list<core::FmtArg> items) {
  if (core::FICHSES.IFERR > 0) core::write_list(core::FICHSES.IFERR, items);
}

void error_heading(int code) {
  error_line({core::fmt("(A,I4,')')", {"** ERROR ** En unidades lógicas ("_l1, code})});
}

// Notices of things not found: plain lines of the errors file.
void notice(std::initializer_list<std::string> lines) {
  for (const std::string& line : lines) error_line({line});
}

// ---- text lists -----------------------------------------------------------

struct TextList {
  std::vector<std::string> texts;  // in list order; an empty text is never sought
  bool eof = false;                // "EOF" was taken out of the list

  bool has_texts() const {
    return std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return !t.empty(); });
  }
  // Two blanks, then every text followed by " , ".
  std::string line() const {
    std::string out = "  ";
    for (const std::string& t : texts)
      if (!t.empty()) out += t + " , ";
    return out;
  }
};

int split_list(std::string_view list, TextList& out) {
  out = {};
  const std::string_view l = core::trimmed(list);
  if (l.size() > kListMax || l.size() < kListMin) {
    error_heading(1600);
    error_line({"   Texto, fuera de rango:"});
    error_line({"  " + std::string(list)});
    return 1;
  }
  const char separator = l.front();
  std::size_t from = 1;
  while (out.texts.size() < kListTexts) {
    const std::size_t to = l.find(separator, from);
    if (to == std::string_view::npos) break;  // a piece after the last separator is not taken
    const std::string_view piece = l.substr(from, to - from);
    if (piece.size() > kTextMax) {
      error_heading(1550);
      error_line({"   Subtexto", static_cast<int>(out.texts.size()) + 1, " fuera de rango"});
      return 1;
    }
    out.texts.emplace_back(piece);
    from = to + 1;
  }
  return 0;
}

// The first text beginning "EOF" or "eof" leaves the list of final texts:
// the end of the file then ends the copy normally.
void take_out_eof(TextList& finals) {
  for (std::string& t : finals.texts) {
    const std::string_view head = std::string_view(t).substr(0, 3);
    if (head == "EOF" || head == "eof") {
      t.clear();
      finals.eof = true;
      return;
    }
  }
}

// ---- matching -------------------------------------------------------------

enum class Scan {
  Initial,      // gives up at a window ending in "!" or a double quote
  Instruction,  // gives up at a window beginning with "!"
  FinalSearch,  // never gives up
  FinalCopy,    // gives up at a window beginning with "!" or a double quote; ends by column 79
};

enum class Match { No, Yes, BadMode };

bool mode_is_valid(std::string_view mode) {
  const std::string_view m = core::trimmed(mode);
  return m == "TEXTO" || m == "TEXTOC" || m == "LINEA";
}

bool is_separator(char c) { return c == ' ' || c == ',' || c == '\t' || c == '\0'; }

// The mode's condition on the window s..e (columns from 1) of the line.
bool mode_holds(std::string_view line, std::size_t s, std::size_t e, std::string_view mode) {
  const std::string_view m = core::trimmed(mode);
  const auto col = [&](std::size_t c) { return line[c - 1]; };
  const bool examine_after = e < kColumns - 1;  // nothing is examined after column 79 or 80
  if (m == "TEXTOC") {
    if (s > 1 && col(s - 1) != ' ') return false;
    return !examine_after || col(e + 1) == ' ';
  }
  if (m == "LINEA") {
    for (std::size_t c = 1; c < s; ++c)
      if (!is_separator(col(c))) return false;
    if (examine_after)
      for (std::size_t c = e + 1; c <= kColumns; ++c)
        if (!is_separator(col(c))) return false;
  }
  return true;
}

// Seeks text in an 80-column line.  mode applies to initial texts and
// instructions only.  One scan: the windows are tried only where the line
// holds the text's first character, up to the window where the search gives
// up on the line.
Match find_in_line(std::string_view line, std::string_view text, Scan scan,
                   std::string_view mode = {}) {
  const std::size_t L = text.size();
  if (L == 0) return Match::No;
  const std::size_t last = scan == Scan::FinalCopy ? kColumns - 1 : kColumns;
  if (L > last) return Match::No;
  // Windows s = 1 .. s_end - 1 are tried.
  std::size_t s_end = last - L + 2;
  auto first_of = [&](std::size_t from, std::size_t to, std::string_view chars) {
    for (std::size_t c = from; c < to; ++c)
      if (chars.find(line[c - 1]) != std::string_view::npos) return c;
    return to;
  };
  switch (scan) {
    case Scan::Initial:  // a window ending in "!" or a double quote ends the search
      s_end = std::min(s_end, first_of(L, s_end + L - 1, "!\"") - L + 1);
      break;
    case Scan::Instruction:  // a window beginning with "!"
      s_end = first_of(1, s_end, "!");
      break;
    case Scan::FinalCopy:  // a window beginning with "!" or a double quote
      s_end = first_of(1, s_end, "!\"");
      break;
    case Scan::FinalSearch:
      break;
  }
  const char head = text[0];
  for (std::size_t s = 1; s < s_end; ++s) {
    const void* at = std::memchr(line.data() + (s - 1), head, s_end - s);
    if (at == nullptr) break;
    s = static_cast<std::size_t>(static_cast<const char*>(at) - line.data()) + 1;
    if (std::memcmp(line.data() + s, text.data() + 1, L - 1) != 0) continue;
    if (scan == Scan::FinalSearch || scan == Scan::FinalCopy) return Match::Yes;
    if (!mode_is_valid(mode)) return Match::BadMode;
    if (mode_holds(line, s, s + L - 1, mode)) return Match::Yes;
  }
  return Match::No;
}

bool holds_any(std::string_view line, const TextList& list, Scan scan) {
  for (const std::string& t : list.texts)
    if (!t.empty() && find_in_line(line, t, scan) == Match::Yes) return true;
  return false;
}

// ---- file access ------------------------------------------------------------

// Reads the next record as 80 columns: 0, -1 at the end of the file, or the
// I/O status of a failure.
int read_line(int unit, std::string& line) {
  std::string record;
  const int ios = core::read_record(unit, record);
  if (ios == 0) line = core::padded(record, kColumns);
  return ios;
}

std::string file_name(std::string_view file) { return std::string(core::trimmed(file)); }

// Leaves the reader's first item a word that no reader takes for a header.
void mark_reader_line() {
  LineItem& first = LINEA_DATOS.item(1);
  first.clear();
  first.set_kind(kinds::ALFA);
  first.set_text("XXXX");
  if (LINEA_DATOS.nitems < 1) LINEA_DATOS.nitems = 1;
}

// Finds the line holding one of the initial texts, cyclically from the
// current position: status 0 found (the file stands after that line), 2 not
// found.  Result 0, or 1 after an error.
int seek_initial(int unit, std::string_view file, const TextList& initial, std::string_view mode,
                 int message, int& status) {
  int ends = 0;
  std::string line;
  for (;;) {
    const int ios = read_line(unit, line);
    if (ios == -1) {
      if (++ends == 2) break;
      if (const int rc = core::rewind_unit(unit); rc != 0) {
        error_heading(1581);
        error_line({"   Fallo en reposicionado de " + file_name(file)});
        error_line({"   Durante la localizacion de los textos iniciales "});
        error_line({initial.line()});
        error_line({"   (ios=", rc, ")"});
        return 1;
      }
      continue;
    }
    if (ios != 0) {
      error_heading(1580);
      error_line({"   Fallo en lectura de " + file_name(file)});
      error_line({"   Durante la localizacion de los textos iniciales"});
      error_line({initial.line()});
      return 1;
    }
    for (const std::string& t : initial.texts) {
      if (t.empty()) continue;
      const Match m = find_in_line(line, t, Scan::Initial, mode);
      if (m == Match::BadMode) {
        error_line({std::string("**ERROR**. Parámetro "_l1) + std::string(mode) + " incorrecto."});
        error_line({" Válidos TEXTO, TEXTOC"_l1, " LINEA"});
        return 1;
      }
      if (m == Match::Yes) {
        status = 0;
        return 0;
      }
    }
  }

  status = 2;
  if (message != 0)
    notice({" * ATENCION * Textos iniciales no encontrados", initial.line(),
            "   en el archivo " + file_name(file)});
  if (const int rc = core::backspace_unit(unit); rc != 0) {
    error_heading(1582);
    error_line({"   Fallo en reposicionado de " + file_name(file)});
    error_line({"   Tras la localizacion de los textos iniciales"});
    error_line({initial.line()});
    error_line({"   (ios=", rc, ")"});
    return 1;
  }
  return 0;
}

// ---- remembered lines ---------------------------------------------------------
// For the file open on a unit, the lines where each text sought stands, found
// in one pass over the file's records (core::unit_records) the first time the
// text is sought in a way, and remembered while the file stays as it was
// read.  A search then goes straight to its line, and one for a text the
// file does not hold reads nothing: the unit is left where the reads of the
// search would have left it.

using Lines = std::vector<std::int32_t>;  // record numbers from 0, ascending

struct Remembered {
  std::shared_ptr<const core::FileRecords> records;
  std::map<std::tuple<std::string, int, std::string>, Lines> lines;
};

std::map<int, Remembered>& remembered() {
  static std::map<int, Remembered> by_unit;
  return by_unit;
}

bool remembering = true;

// The records where text is found by the scan (in mode, for initial texts and
// instructions).  The records that hold the text's part before its trailing
// blanks are found in the joined text; each is then tried as the search
// tries a line.
const Lines& lines_holding(Remembered& r, std::string_view text, Scan scan, std::string_view mode) {
  const bool with_mode = scan == Scan::Initial || scan == Scan::Instruction;
  auto [it, fresh] = r.lines.try_emplace({std::string(text), static_cast<int>(scan),
                                          with_mode ? std::string(core::trimmed(mode)) : std::string()});
  Lines& out = it->second;
  if (!fresh) return out;
  const core::FileRecords& recs = *r.records;
  std::string line(kColumns, ' ');
  auto try_record = [&](std::size_t i) {
    const std::string_view rec = recs.record(i);
    const std::size_t n = std::min(rec.size(), kColumns);
    std::memcpy(line.data(), rec.data(), n);
    std::memset(line.data() + n, ' ', kColumns - n);
    if (find_in_line(line, text, scan, mode) == Match::Yes) out.push_back(static_cast<std::int32_t>(i));
  };
  std::string_view core_text = text;
  while (!core_text.empty() && core_text.back() == ' ') core_text.remove_suffix(1);
  if (core_text.empty() || core_text.find('\n') != std::string_view::npos) {
    for (std::size_t i = 0; i < recs.size(); ++i) try_record(i);
    return out;
  }
  const std::string_view all = recs.text;
  for (std::size_t at = all.find(core_text); at != std::string_view::npos;) {
    const auto next = std::upper_bound(recs.starts.begin(), recs.starts.end(), at);
    const auto i = static_cast<std::size_t>(next - recs.starts.begin()) - 1;
    try_record(i);
    at = all.find(core_text, *next);
  }
  return out;
}

// The first of the lines at or after line from; none: n.
std::int32_t first_from(const Lines& lines, std::int32_t from, std::int32_t n) {
  const auto it = std::lower_bound(lines.begin(), lines.end(), from);
  return it == lines.end() ? n : *it;
}

// The first line at or after from holding one of the texts; none: n.
std::int32_t first_of_list(Remembered& r, const TextList& list, Scan scan, std::string_view mode,
                           std::int32_t from, std::int32_t n) {
  std::int32_t best = n;
  for (const std::string& t : list.texts)
    if (!t.empty()) best = std::min(best, first_from(lines_holding(r, t, scan, mode), from, n));
  return best;
}

// BuscaBloque on the remembered lines, from the line the unit stands at:
// false when it cannot be made so (the file's records cannot be read, the
// unit does not stand at the start of a record, the location mode is not
// valid) and the file must be read instead.
bool find_remembered(int unit, std::string_view file, std::string_view text, const TextList& initials,
                     const TextList& finals, std::string_view mode, int message, int& status) {
  if (!remembering || !mode_is_valid(mode)) return false;
  const std::shared_ptr<const core::FileRecords> recs = core::unit_records(unit);
  if (!recs) return false;
  Remembered& r = remembered()[unit];
  if (r.records != recs) r = Remembered{recs, {}};
  core::UnitPosition at;
  if (core::unit_position(unit, at) != 0) return false;
  const auto n = static_cast<std::int32_t>(recs->size());
  const std::int64_t end = n == 0 ? 0 : recs->ends.back();
  std::int32_t from = 0;
  if (at.at_end || at.offset == end) {
    from = n;
  } else if (at.offset != 0) {
    const auto it = std::lower_bound(recs->ends.begin(), recs->ends.end(), at.offset);
    if (it == recs->ends.end() || *it != at.offset) return false;
    from = static_cast<std::int32_t>(it - recs->ends.begin()) + 1;
  }
  auto after = [&](std::int32_t line) { return core::UnitPosition{recs->ends[static_cast<std::size_t>(line)], false}; };
  auto before = [&](std::int32_t line) {
    return core::UnitPosition{line == 0 ? 0 : recs->ends[static_cast<std::size_t>(line - 1)], false};
  };
  auto stand = [&](const core::UnitPosition& p) { return core::set_unit_position(unit, p) == 0; };

  // The initial texts, cyclically from here: on to the end, then from the start.
  const bool with_initials = initials.has_texts();
  if (with_initials) {
    std::int32_t line = first_of_list(r, initials, Scan::Initial, mode, from, n);
    if (line == n) line = first_of_list(r, initials, Scan::Initial, mode, 0, n);
    if (line == n) {
      status = 2;
      if (message != 0)
        notice({" * ATENCION * Textos iniciales no encontrados", initials.line(),
                "   en el archivo " + file_name(file)});
      return stand({end, false});
    }
    from = line + 1;
  }

  // The instruction, before any line holding a final text: from here to the
  // end, and without initial texts once more from the start.
  const Lines& hits = lines_holding(r, text, Scan::Instruction, mode);
  std::int32_t final_line = n;
  auto pass = [&](std::int32_t start) {
    const std::int32_t found = first_from(hits, start, n);
    final_line = finals.has_texts() ? first_of_list(r, finals, Scan::FinalSearch, {}, start, n) : n;
    return found < final_line ? found : n;  // a line holding both is a final line
  };
  std::int32_t found = pass(from);
  if (found == n && !with_initials) found = pass(0);
  if (found < n) {
    status = 0;
    return stand(after(found));
  }
  status = 1;
  if (message != 0)
    notice({" * ATENCION * Texto " + std::string(text) + " no encontrado en el archivo:", "  " + file_name(file)});
  // Before the final line, or at the end of the file after reading it.
  return stand(final_line < n ? before(final_line) : core::UnitPosition{end, true});
}

enum class Bloque { Read, Absent, Failed };

// The whole block as one text of rows of 80 characters.
Bloque read_bloque(std::string& rows, int& count) {
  int flag = 0;
  core::EXISTE(kBloque, flag);
  if (flag == 0) return Bloque::Absent;
  int nf = 0, nc = 0, np = 0, length = 0;
  std::string type;
  if (core::TAMANO(kBloque, nf, nc, np, type, length) != 0) return Bloque::Failed;
  count = std::max(0, nf * std::max(nc, 1) * std::max(np, 1));
  rows.assign(static_cast<std::size_t>(count) * kColumns, ' ');
  if (count > 0 && core::LECMDA(kBloque, std::span<char>(rows.data(), rows.size()),
                                static_cast<int>(kColumns)) != 0)
    return Bloque::Failed;
  return Bloque::Read;
}

void fill_field(std::span<char> field, std::string_view text) {
  core::put_field(field.data(), field.size(), text);
}

// The value echo of the data check (CHEDAT).
void echo_value(std::string_view identifier, char type, std::int32_t integer, float real,
                double double_value, std::span<const char> text) {
  const int unit = core::FICHSES.IFEVD;
  if (unit <= 0) return;
  const std::string id(identifier);
  switch (type) {
    case 'E':
      core::write_fmt(unit, "(1X,A8,'= ',I5,T30,'(D)')", {id, integer});
      break;
    case 'R':
      core::write_fmt(unit, "(1X,A8,'= ',E15.8,T30,'(D)')", {id, real});
      break;
    case 'D':
      core::write_fmt(unit, "(1X,A8,'= ',D15.8,T30,'(D)')", {id, double_value});
      break;
    case 'A':
      core::write_fmt(unit, "(1X,A8,'= ',A12,T30,'(D)')",
                      {id, std::string_view(text.data(), text.size())});
      break;
    default:
      break;
  }
}

}  // namespace

void RecordarLineas(bool on) {
  remembering = on;
  remembered().clear();
}

int BuscaBloque(std::string_view file, std::string_view instruction, std::string_view initial,
                std::string_view final_texts, std::string_view mode, int& unit, int message,
                int& status) {
  if (ABRIRARCH(file, "F", unit) != 0) return 1;
  TextList initials, finals;
  if (split_list(initial, initials) != 0 || split_list(final_texts, finals) != 0) return 1;
  mark_reader_line();

  const std::string_view text = core::trimmed(instruction);
  if (text.empty()) {
    error_heading(1540);
    error_line({"   El texto a localizar es blanco"});
    return 1;
  }
  if (text.size() > kColumns) {
    error_heading(1500);
    error_line({"   Texto a localizar, muy largo:"});
    error_line({"  " + std::string(text)});
    return 1;
  }

  if (find_remembered(unit, file, text, initials, finals, mode, message, status)) return 0;

  const bool with_initials = initials.has_texts();
  if (with_initials) {
    if (seek_initial(unit, file, initials, mode, message, status) != 0) return 1;
    if (status == 2) return 0;
  }

  const bool with_finals = finals.has_texts();
  std::string line;
  for (int pass = 1;; ++pass) {
    bool at_final = false;
    for (;;) {
      const int ios = read_line(unit, line);
      if (ios == -1) break;
      if (ios != 0) {
        error_heading(1590);
        error_line({"   Fallo en lectura de " + file_name(file)});
        error_line({"   Durante la localizacion de " + std::string(text)});
        return 1;
      }
      if (with_finals && holds_any(line, finals, Scan::FinalSearch)) {
        at_final = true;
        break;
      }
      const Match m = find_in_line(line, text, Scan::Instruction, mode);
      if (m == Match::BadMode) {
        error_line({"** ERROR **. Parametro " + std::string(mode) + " incorrecto."});
        error_line({"   Validos TEXTO, TEXTOC, LINEA"});
        return 1;
      }
      if (m == Match::Yes) {
        status = 0;
        return 0;
      }
    }

    if (!with_initials && pass == 1) {
      if (const int rc = core::rewind_unit(unit); rc != 0) {
        error_heading(1591);
        error_line({"   Fallo en reposicionado de " + file_name(file)});
        error_line({"   Durante la localizacion de " + std::string(text)});
        error_line({"   (ios=", rc, ")"});
        return 1;
      }
      continue;
    }

    status = 1;
    if (message != 0)
      notice({" * ATENCION * Texto " + std::string(text) + " no encontrado en el archivo:",
              "  " + file_name(file)});
    if (at_final) {
      if (const int rc = core::backspace_unit(unit); rc != 0) {
        error_heading(1592);
        error_line({"   Fallo en reposicionado de " + file_name(file)});
        error_line({"   Tras la localizacion de " + std::string(text)});
        error_line({"   (ios=", rc, ")"});
        return 1;
      }
    }
    return 0;
  }
}

int CopiaBloque(std::string_view file, std::string_view target, std::string_view initial,
                std::string_view final_texts, std::string_view mode, int message, int& status) {
  int unit = 0;
  if (ABRIRARCH(file, "F", unit) != 0) return 1;

  const bool to_bloque = core::padded(target, 8) == core::padded(kBloque, 8);
  int target_unit = 0;
  if (to_bloque) {
    int flag = 0;
    core::EXISTE(kBloque, flag);
    if (flag != 0 && core::BORRA(kBloque) != 0) return 1;
  } else if (ABRIRARCH(target, "F", target_unit) != 0) {
    return 1;
  }

  TextList initials, finals;
  if (split_list(initial, initials) != 0 || split_list(final_texts, finals) != 0) return 1;
  take_out_eof(finals);
  mark_reader_line();

  const std::string target_name = file_name(target);
  const auto rewind_failure = [&](int rc) {
    error_heading(1651);
    error_line({"   Fallo en reposicionado de " + file_name(file)});
    error_line({"   Durante la copia del archivo " + target_name});
    error_line({"   ios=", rc, ")"});
    return 1;
  };

  if (initials.has_texts()) {
    if (seek_initial(unit, file, initials, mode, message, status) != 0) return 1;
    if (status == 2) return 0;
  } else if (const int rc = core::rewind_unit(unit); rc != 0) {
    return rewind_failure(rc);
  }

  const bool with_finals = finals.has_texts();
  std::string rows;  // the lines copied into "BLOQUE", 80 characters each
  int copied = 0;
  std::string line;
  for (;;) {
    const int ios = read_line(unit, line);
    if (ios == -1) {
      if (!with_finals || finals.eof) {
        status = 0;
      } else {
        status = 3;
        if (message != 0)
          notice({" * ATENCION * Textos finales no encontrados", finals.line(),
                  "  en el archivo " + file_name(file)});
      }
      if (const int rc = core::rewind_unit(unit); rc != 0) return rewind_failure(rc);
      break;
    }
    if (ios != 0) {
      error_heading(1640);
      error_line({"   Fallo en lectura de " + file_name(file)});
      error_line({"   Durante la copia en el archivo " + target_name});
      return 1;
    }
    if (with_finals && holds_any(line, finals, Scan::FinalCopy)) {
      if (const int rc = core::backspace_unit(unit); rc != 0) {
        error_heading(1652);
        error_line({"   Fallo en reposicionado de " + file_name(file)});
        error_line({"   Tras la copia del archivo " + target_name});
        error_line({"   (ios=", rc, ")"});
        return 1;
      }
      status = 0;
      break;
    }
    if (to_bloque) {
      rows += line;
      ++copied;
    } else if (core::write_record(target_unit, line) != 0) {
      error_heading(1650);
      error_line({"   Fallo en escritura de " + target_name});
      error_line({"   Durante la copia del archivo " + file_name(file)});
      return 1;
    }
  }

  // "BLOQUE" holds exactly the rows copied; a copy of no row leaves none.
  if (to_bloque && copied > 0) {
    int pos = 0;
    if (core::CREA(kBloque, "A80", copied, 1, 1, pos) != 0) return 1;
    if (core::ESCMDA(kBloque, rows, static_cast<int>(kColumns)) != 0) return 1;
  }
  return 0;
}

namespace {

// The search of the block services' lookups: the row of "BLOQUE" that holds
// the identifier, analysed into LINEA_DATOS, and the item of its value (0
// when the identifier is there without a value).  1 after an error of the
// search itself; status 1 with its notice when the identifier is missing.
int find_identifier(std::string_view identifier, int message, int& status, int& v) {
  v = 0;
  const std::string id(core::trimmed(identifier));
  if (id.empty()) {
    error_heading(1700);
    error_line({"   El identificador de variable es blanco"});
    return 1;
  }

  // Identifiers are significant to 8 characters and may carry their "=".
  std::string key1, key2;
  if (id.size() < kIdentifierKey) {
    key1 = core::padded(id, kIdentifierKey);
    key2 = id.back() == '=' ? key1 : core::padded(id + "=", kIdentifierKey);
  } else {
    key1 = key2 = id.substr(0, kIdentifierKey);
  }

  std::string rows;
  int count = 0;
  const Bloque got = read_bloque(rows, count);
  if (got == Bloque::Failed) return 1;
  if (got == Bloque::Absent) {
    error_heading(1720);
    error_line({"   Bloque alfanumerico " + std::string(kBloque) + " no definido"});
    return 1;
  }

  const int previous_off = LINEA_DATOS.assignments_off;
  for (int r = 0; r < count; ++r) {
    const std::string_view row = std::string_view(rows).substr(static_cast<std::size_t>(r) * kColumns, kColumns);
    LINEA_DATOS.set_line(std::string(row) + std::string(20, ' '));
    LINEA_DATOS.assignments_off = 1;
    AnalizaLinea();
    LINEA_DATOS.assignments_off = previous_off;

    const int n = LINEA_DATOS.nitems;
    for (int k = 1; k <= n; ++k) {
      const LineItem& it = LINEA_DATOS.item(k);
      if (!it.kind_is(kinds::ALFA) || (it.text8() != key1 && it.text8() != key2)) continue;
      int w = k + 1;
      if (w <= n && core::trimmed(LINEA_DATOS.item(w).text80()) == "=") ++w;
      if (w > n) {
        status = 1;
        if (message != 0) notice({"* ATENCION * No hay variable asociada al identificador " + id});
        return 0;
      }
      v = w;
      status = 0;
      return 0;
    }
  }

  status = 1;
  if (message != 0)
    notice({"* ATENCION * Identificador de variable " + id +
            " no encontrado en el bloque alfanumerico" + std::string(kBloque)});
  return 0;
}

// The text of a quoted item: what follows its opening quote up to the
// closing one.
std::string_view quoted_item_text(const LineItem& value) { return core::trimmed(value.text80().substr(1)); }

}  // namespace

int VarBloque(std::string_view identifier, std::int32_t& integer, float& real,
              double& double_value, std::span<char> text, char& type, int message, int& status) {
  type = ' ';
  const std::string id(core::trimmed(identifier));
  int v = 0;
  if (find_identifier(identifier, message, status, v) != 0) return 1;
  if (v == 0) return 0;
  const LineItem& value = LINEA_DATOS.item(v);
  if (value.kind_is(kinds::ENTE)) {
    type = 'E';
    integer = value.ival;
  } else if (value.kind_is(kinds::REAL)) {
    type = 'R';
    real = value.rval;
    double_value = static_cast<double>(value.rval);
  } else if (value.kind_is(kinds::DOBL)) {
    type = 'D';
    double_value = value.dval;
    real = value.rval;
  } else if (value.kind_is(kinds::ALFA)) {
    if (text.empty() || text.size() > kWordValue) {
      error_line({"**ERROR**. Longitud de AVATO mal:", static_cast<int>(text.size())});
      return 1;
    }
    type = 'A';
    fill_field(text, value.text12());
  } else if (value.kind_is(kinds::TIRA)) {
    type = 'A';
    fill_field(text, quoted_item_text(value));
  } else {
    status = 1;
    if (message != 0)
      notice({"* ATENCION * Variable asociada al identificador " + id + " de tipo desconocido"});
    return 0;
  }

  status = 0;
  if (INTERRUPTORES.CHEDAT != 0) echo_value(id, type, integer, real, double_value, text);
  return 0;
}

int VarBloqueTexto(std::string_view identifier, std::string& value, int message, int& status) {
  value.clear();
  int v = 0;
  if (find_identifier(identifier, message, status, v) != 0) return 1;
  if (v == 0) return 0;
  const LineaDatos& L = LINEA_DATOS;
  if (L.item(v).kind_is(kinds::TIRA)) {
    value = std::string(quoted_item_text(L.item(v)));
    return 0;
  }
  // Written without "=", identifiers and values alternate on the row: the
  // value is one word.  With "=", the words up to the next identifier with
  // its "=" (another assignment on the row) or the end of the row.
  const bool with_equals = v >= 2 && (core::trimmed(L.item(v - 1).text80()) == "=" ||
                                      core::trimmed(L.item(v - 1).text80()).ends_with('='));
  if (!with_equals) {
    value = std::string(core::trimmed(L.item(v).text80()));
    return 0;
  }
  for (int k = v; k <= L.nitems; ++k) {
    const std::string_view word = core::trimmed(L.item(k).text80());
    const bool next_assignment = k > v && (word.ends_with('=') ||
                                           (k < L.nitems && core::trimmed(L.item(k + 1).text80()) == "="));
    if (next_assignment) break;
    if (!value.empty()) value += ' ';
    value += word;
  }
  return 0;
}

namespace {

// What VarBloque gives back, one field per type letter.
struct FoundValue {
  std::int32_t i = 0;
  float r = 0.0f;
  double d = 0.0;
  char type = ' ';
};

// The typed lookups: a value of another type letter is refused.
int typed_lookup(std::string_view identifier, std::string_view accepted, int message, int& status,
                 std::span<char> text, FoundValue& found) {
  if (VarBloque(identifier, found.i, found.r, found.d, text, found.type, message, status) != 0)
    return 1;
  if (status != 0) return 0;
  if (accepted.find(found.type) == std::string_view::npos) {
    status = 1;
    if (message != 0)
      notice({"* ATENCION * Variable asociada al identificador " +
              std::string(core::trimmed(identifier)) + " de tipo incorrecto (" +
              std::string(1, found.type) + ")"});
  }
  return 0;
}

// A numeric lookup: the field of the value found that the accepted letters give.
template <typename T>
int numeric_lookup(std::string_view identifier, std::string_view accepted, T FoundValue::*field, T& value,
                   int message, int& status) {
  std::array<char, kWordValue> t{};
  FoundValue found;
  if (typed_lookup(identifier, accepted, message, status, t, found) != 0) return 1;
  if (status == 0) value = found.*field;
  return 0;
}

}  // namespace

int VarBloqueE(std::string_view identifier, std::int32_t& value, int message, int& status) {
  return numeric_lookup(identifier, "E", &FoundValue::i, value, message, status);
}

int VarBloqueR(std::string_view identifier, float& value, int message, int& status) {
  return numeric_lookup(identifier, "RD", &FoundValue::r, value, message, status);
}

int VarBloqueD(std::string_view identifier, double& value, int message, int& status) {
  return numeric_lookup(identifier, "DR", &FoundValue::d, value, message, status);
}

int VarBloqueA(std::string_view identifier, std::span<char> value, int message, int& status) {
  // The text is looked up into a copy: a value of another type leaves the
  // caller's field untouched.
  std::string t(value.data(), value.size());
  FoundValue found;
  if (typed_lookup(identifier, "A", message, status, t, found) != 0) return 1;
  if (status == 0) std::copy(t.begin(), t.end(), value.begin());
  return 0;
}

int BorraBloque(int message, int& status) {
  int flag = 0;
  core::EXISTE(kBloque, flag);
  if (flag == 0) {
    status = 4;
    if (message != 0) notice({" * ATENCION * Bloque no encontrado " + std::string(kBloque)});
    return 0;
  }
  return core::BORRA(kBloque) == 0 ? 0 : 1;
}

int ListaBloque(int message, int& status) {
  std::string rows;
  int count = 0;
  const Bloque got = read_bloque(rows, count);
  if (got == Bloque::Failed) return 1;
  if (got == Bloque::Absent) {
    status = 4;
    if (message != 0) notice({" * ATENCION * Bloque no encontrado " + std::string(kBloque)});
    return 0;
  }
  if (core::FICHSES.IFEVD <= 0) return 0;
  for (int r = 0; r < count; ++r)
    core::write_list(core::FICHSES.IFEVD,
                     {std::string_view(rows).substr(static_cast<std::size_t>(r) * kColumns, kColumns)});
  return 0;
}

}  // namespace input
