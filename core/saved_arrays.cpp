// Saved arrays: one writer (GUARDA, COPIAF) and one reader (REPONE,
// COPIAM) of named arrays in files of the work folder, registered in the
// work-file table as entries of kind M.
//
// The reader never writes past the array it creates: it takes at most as
// many elements as the array holds, whatever the file announces.  Unit 1 is
// closed again on every path, and an array that could not be read back is
// removed from the pool rather than left there half filled.
#include "core/saved_arrays.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "core/work_files.hpp"

namespace core {

namespace {

// Both directions share this single unit, so a save and a restore cannot overlap, and every exit
// after a successful open has to release it.
constexpr int kUnit = kTableFileUnit;
// 4 name bytes, four 4-byte integers and 4 type bytes: 4 + 16 + 4 = 24. The array's words start at
// this offset.
constexpr std::size_t kHeaderBytes = 24;  // name, D1, D2, D3, S, type word
constexpr std::string_view kLine1 = "(1X,A4,4I11,1X,A4)";
// Bounds the memory used for formatting: an "E" array goes out in batches of 5 * 512 = 2560
// elements.
constexpr std::size_t kLinesPerWrite = 512;  // records formatted per call

enum class Element { Int4, Int2, Real4, Real8, Logical, Text };

// The formatted layout of a type word.
struct Layout {
  std::string_view type;  // blank-padded to 4
  Element element;
  int per_line;
  std::string_view format;
  int width;  // columns of a numeric field
  int lead;   // blanks before a text
  int chars;  // characters of a text
  int decimals;
};

// per_line and width must agree with the format string, because the writer uses the format and the
// reader cuts columns by the numbers: "D" gives 3 fields of 25 columns, 75 in all. "E" and "E2"
// share a format but differ in pool view and accepted range.
constexpr Layout kLayouts[] = {
    {"E   ", Element::Int4, 5, "(5I12)", 12, 0, 0, 0},
    {"E2  ", Element::Int2, 5, "(5I12)", 12, 0, 0, 0},
    {"R   ", Element::Real4, 5, "(5E15.8)", 15, 0, 0, 8},
    {"D   ", Element::Real8, 3, "(3D25.18)", 25, 0, 0, 18},
    {"L   ", Element::Logical, 20, "(20L4)", 4, 0, 0, 0},
    {"A   ", Element::Text, 1, "(1X,A4)", 0, 1, 4, 0},
    {"A8  ", Element::Text, 1, "(2X,A8)", 0, 2, 8, 0},
    {"A12 ", Element::Text, 1, "(3X,A12)", 0, 3, 12, 0},
    {"A40 ", Element::Text, 1, "(A40)", 0, 0, 40, 0},
    {"A80 ", Element::Text, 1, "(A80)", 0, 0, 80, 0},
};

// Padding lets "E" and "E   " find the same row. A null result means the type has no formatted
// layout, and both callers must test for it.
const Layout* layout_of(std::string_view type) {
  const std::string t = padded(type, 4);
  for (const Layout& l : kLayouts)
    if (l.type == t) return &l;
  return nullptr;
}

// Element size in bytes of a type word that the pool accepted.
int element_size(std::string_view type) {
  const char letter = type.empty() ? 'E' : type.front();
  int size = 0;
  for (char c : type.substr(std::min<std::size_t>(1, type.size())))
    if (c >= '0' && c <= '9') size = size * 10 + (c - '0');
  if (size != 0) return size;
  return letter == 'D' ? 8 : 4;
}

// The first byte of an array at position pos of its own view.
std::byte* array_bytes(int size, int pos) {
  switch (size) {
    case 2: return reinterpret_cast<std::byte*>(IA2(pos));
    case 8: return reinterpret_cast<std::byte*>(DA(pos));
    case 12: return reinterpret_cast<std::byte*>(CHA12(pos));
    case 40: return reinterpret_cast<std::byte*>(CHA40(pos));
    case 80: return reinterpret_cast<std::byte*>(CHA80(pos));
    default: return reinterpret_cast<std::byte*>(IA(pos));
  }
}

// The characters carry no terminator, so callers pass the length chars along with the pointer.
char* text_at(int chars, std::int64_t e) {
  switch (chars) {
    case 8: return CHA8(e);
    case 12: return CHA12(e);
    case 40: return CHA40(e);
    case 80: return CHA80(e);
    default: return CHA(e);
  }
}

// Filled from the table entry or from the file's own header. With a table entry, size stays 0; the
// restore takes the word count from the file instead.
struct Header {
  std::string name = "    ";
  std::int32_t d1 = 0, d2 = 0, d3 = 0, size = 0;
  std::string type = "    ";
};

// The line is padded to 1 + 4 + 44 + 1 + 4 = 54 columns, so lost trailing blanks cannot put a
// substr out of range. The integers start at offsets 5, 16, 27 and 38, the type word at 50. On
// false, h may be partly filled.
bool parse_line1(std::string_view line, Header& h) {
  const std::string l = padded(line, 54);
  const std::string_view v(l);
  h.name = l.substr(1, 4);
  h.type = l.substr(50, 4);
  return read_integer_field(v.substr(5, 11), h.d1) && read_integer_field(v.substr(16, 11), h.d2) &&
         read_integer_field(v.substr(27, 11), h.d3) && read_integer_field(v.substr(38, 11), h.size);
}

// Only the length is checked; the dimensions and S are taken as they stand, in the machine's byte
// order, so callers must limit them.
bool parse_binary_header(const std::vector<std::byte>& rec, Header& h) {
  if (rec.size() < kHeaderBytes) return false;
  h.name.assign(reinterpret_cast<const char*>(rec.data()), 4);
  std::memcpy(&h.d1, rec.data() + 4, 4);
  std::memcpy(&h.d2, rec.data() + 8, 4);
  std::memcpy(&h.d3, rec.data() + 12, 4);
  std::memcpy(&h.size, rec.data() + 16, 4);
  h.type.assign(reinterpret_cast<const char*>(rec.data()) + 20, 4);
  return true;
}

// Reads the first record of the unformatted file on unit 1 (at its
// beginning), after checking that its length marker fits the file, so that
// a file of another kind cannot ask for an absurd amount of memory.
int read_first_binary(std::string_view fname, std::vector<std::byte>& rec) {
  std::uint32_t marker = 0;
  if (int ios = read_stream(kUnit, std::as_writable_bytes(std::span(&marker, 1)))) return ios;
  std::error_code ec;
  const auto file_size = std::filesystem::file_size(host_path(fname), ec);
  // A record has a 4-byte length before and after its data, hence the 8: ten words need 24 + 40 =
  // 64 data bytes and a file of at least 72. The widening cast keeps the sum from wrapping.
  if (ec || static_cast<std::uintmax_t>(marker) + 8 > file_size) return kIoBadRecord;
  // The marker has already been consumed, and read_binary must start from it again.
  if (int ios = rewind_unit(kUnit)) return ios;
  return read_binary(kUnit, rec);
}

// Only the first letter after blanks and an optional point decides, so "T", ".TRUE." and "f" are
// accepted. A blank field is an error, and value is then left unchanged.
bool read_logical_field(std::string_view field, std::int32_t& value) {
  std::size_t i = field.find_first_not_of(' ');
  if (i == std::string_view::npos) return false;
  if (field[i] == '.') ++i;
  if (i >= field.size()) return false;
  const char c = field[i];
  if (c == 'T' || c == 't') {
    value = 1;
    return true;
  }
  if (c == 'F' || c == 'f') {
    value = 0;
    return true;
  }
  return false;
}

// Reads a real field as a Fortran E, D or F edit descriptor with d decimals
// does: blanks are ignored, the exponent may be written with E, D or Q or
// with its sign alone, and a field without a point has d implied decimals.
template <typename T>
bool read_real_field(std::string_view field, int d, T& value) {
  std::string s;
  for (char c : field)
    if (c != ' ') s += c;
  if (s.empty()) {
    value = 0;
    return true;
  }
  std::size_t i = 0;
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
  // These words contain no digits, so they must be recognised before the digit scan, which would
  // reject them.
  const std::string rest = upper_az(s.substr(i));
  if (rest == "INF" || rest == "INFINITY" || rest == "NAN") {
    value = rest == "NAN" ? std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::infinity();
    if (negative) value = -value;
    return true;
  }
  std::string digits_int, digits_frac;
  bool point = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      (point ? digits_frac : digits_int) += c;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      // A second point also ends the scan. It is no exponent mark, so "1.2.3" fails in the
      // exponent loop below.
      break;
    }
  }
  if (digits_int.empty() && digits_frac.empty()) return false;
  long exponent = 0;
  if (i < s.size()) {
    // The letter is optional: "1.5-3" goes straight to the sign and means 1.5e-3. Any other
    // character reaches the digit loop and is refused there.
    char c = s[i];
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q') {
      ++i;
      if (i >= s.size()) return false;
      c = s[i];
    }
    bool exp_negative = false;
    if (c == '+' || c == '-') {
      exp_negative = c == '-';
      ++i;
    }
    if (i >= s.size()) return false;
    for (; i < s.size(); ++i) {
      if (s[i] < '0' || s[i] > '9') return false;
      // Stops growing once it has six digits, which prevents overflow of the long while still
      // lying far outside the range of a double.
      if (exponent < 100000) exponent = exponent * 10 + (s[i] - '0');
    }
    if (exp_negative) exponent = -exponent;
  }
  // With d = 2, "12345" becomes "123.45". With fewer digits than d, the shortfall goes to the
  // exponent: "5" with d = 8 becomes "0.5e-7", which is 5e-8.
  if (!point) {
    // Implied decimals: the last d digits are the fraction.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(d), digits_int.size());
    exponent -= static_cast<long>(static_cast<std::size_t>(d) - n);
    digits_frac = digits_int.substr(digits_int.size() - n);
    digits_int.resize(digits_int.size() - n);
  }
  std::string text = negative ? "-" : "";
  text += digits_int.empty() ? "0" : digits_int;
  text += '.';
  text += digits_frac.empty() ? "0" : digits_frac;
  text += 'e';
  text += std::to_string(exponent);
  T v{};
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars leaves v unmodified on a range error, so strtod has to supply the value.
  if (r.ec == std::errc::result_out_of_range) {
    v = static_cast<T>(std::strtod(text.c_str(), nullptr));  // overflow or underflow
  } else if (r.ec != std::errc()) {
    return false;
  }
  value = v;
  return true;
}

// Does nothing when unit 1 is closed or holds another file, so error paths can call it even after
// a failed open.
void close_unit1_if(std::string_view fname) {
  if (unit_is_open(kUnit) && unit_file_name(kUnit) == fname) close_unit(kUnit);
}

// Writes the elements of an array in its formatted layout.
int write_elements(const Layout& l, int pos, std::int64_t n) {
  std::vector<FmtArg> items;
  // A multiple of per_line, so only the last batch can end in a short line: 12 "E" elements give
  // lines of 5, 5 and 2. An n of zero or less writes nothing.
  const std::int64_t chunk = static_cast<std::int64_t>(l.per_line) * kLinesPerWrite;
  for (std::int64_t first = 0; first < n; first += chunk) {
    const std::int64_t last = std::min(n, first + chunk);
    items.clear();
    for (std::int64_t e = first; e < last; ++e) {
      const std::int64_t p = pos + e;
      switch (l.element) {
        case Element::Int4: items.emplace_back(*IA(p)); break;
        case Element::Int2: items.emplace_back(*IA2(p)); break;
        case Element::Real4: items.emplace_back(*RA(p)); break;
        case Element::Real8: items.emplace_back(*DA(p)); break;
        case Element::Logical: items.emplace_back(*LA(p) != 0); break;
        case Element::Text:
          items.emplace_back(std::string_view(text_at(l.chars, p), static_cast<std::size_t>(l.chars)));
          break;
      }
    }
    for (const std::string& rec : fmt_records(l.format, items))
      if (int ios = write_record(kUnit, rec)) return ios;
  }
  return 0;
}

// Reads n elements of the formatted layout into the array at pos.
int read_elements(const Layout& l, int pos, std::int64_t n) {
  std::string line;
  std::int64_t e = 0;
  while (e < n) {
    if (int ios = read_record(kUnit, line)) return ios;
    if (l.element == Element::Text) {
      const std::string field = padded(line, static_cast<std::size_t>(l.lead + l.chars));
      std::memcpy(text_at(l.chars, pos + e), field.data() + l.lead, static_cast<std::size_t>(l.chars));
      ++e;
      continue;
    }
    // Restores trailing blanks missing from the line, so that each substr below covers a full
    // field.
    const std::string padded_line =
        padded(line, static_cast<std::size_t>(l.per_line) * static_cast<std::size_t>(l.width));
    // j and e advance together, so the last line may be used only in part: n = 12 with 5 per line
    // takes 2 fields from the third.
    for (int j = 0; j < l.per_line && e < n; ++j, ++e) {
      const std::string_view f = std::string_view(padded_line).substr(
          static_cast<std::size_t>(j) * static_cast<std::size_t>(l.width),
          static_cast<std::size_t>(l.width));
      const std::int64_t p = pos + e;
      bool ok = true;
      switch (l.element) {
        case Element::Int4: ok = read_integer_field(f, *IA(p)); break;
        // Read through a 32-bit value first, so that a number such as 40000 is reported as a bad
        // record instead of being cut to 16 bits.
        case Element::Int2: {
          std::int32_t v = 0;
          ok = read_integer_field(f, v) && v >= INT16_MIN && v <= INT16_MAX;
          if (ok) *IA2(p) = static_cast<std::int16_t>(v);
          break;
        }
        case Element::Real4: ok = read_real_field(f, l.decimals, *RA(p)); break;
        case Element::Real8: ok = read_real_field(f, l.decimals, *DA(p)); break;
        case Element::Logical: ok = read_logical_field(f, *LA(p)); break;
        case Element::Text: break;
      }
      if (!ok) return kIoBadRecord;
    }
  }
  return 0;
}

}  // namespace

// Drops any old table entry, writes the file, registers it and only then deletes the array. The
// order matters: a failure before the last step leaves the array in the pool.
int ESCMATF(std::string_view name, std::string_view form, bool delete_array,
            std::string_view operation) {
  work_file_trace(operation, name);
  auto failure = [&] {
    work_file_line({"Operacion ", operation});
    return 1;
  };

  int entry = 0;
  const int found = BUSCAF(name, entry);
  if (found == 2) return failure();
  // The entry is appended anew at the end, so the old one must go or the name would be registered
  // twice.
  if (found == 0) QUITAF(entry);

  int d1 = 0, d2 = 0, d3 = 0, size = 0, pos = 0;
  std::string type;
  if (TAMANO(name, d1, d2, d3, type, size) != 0 || BUSCA(name, pos) != 0) return failure();
  type = padded(type, 4);

  std::string fname;
  if (NOMBREF(name, fname) != 0) return 1;
  // An empty form becomes a blank, which the next test refuses. Only the first character counts.
  const char f = form.empty() ? ' ' : form.front();
  if (f != 'U' && f != 'F') {
    work_file_error({"2602 ", operation, " ", name, " ", std::string_view(&f, 1)});
    return 1;
  }
  int ios = open_unit(kUnit, fname, OpenStatus::Replace,
                      f == 'U' ? Form::Unformatted : Form::Formatted);
  if (ios != 0) {
    FALLOF("3001 ", ios);
    return failure();
  }
  auto write_failed = [&](int status) {
    FALLOF("3003 ", status);
    close_unit1_if(fname);
    return failure();
  };

  const std::string name4 = padded(name, 4);
  if (f == 'U') {
    // S counts 4-byte words, not elements: ten "D" values are 20 words, so the record has 24 + 80
    // = 104 bytes.
    std::vector<std::byte> rec(kHeaderBytes + static_cast<std::size_t>(size) * 4);
    std::memcpy(rec.data(), name4.data(), 4);
    std::memcpy(rec.data() + 4, &d1, 4);
    std::memcpy(rec.data() + 8, &d2, 4);
    std::memcpy(rec.data() + 12, &d3, 4);
    std::memcpy(rec.data() + 16, &size, 4);
    std::memcpy(rec.data() + 20, type.data(), 4);
    if (size > 0)
      std::memcpy(rec.data() + kHeaderBytes, array_bytes(element_size(type), pos),
                  static_cast<std::size_t>(size) * 4);
    if ((ios = write_binary(kUnit, rec)) != 0) return write_failed(ios);
  } else {
    if ((ios = write_fmt(kUnit, kLine1, {name4, d1, d2, d3, size, type})) != 0)
      return write_failed(ios);
    const Layout* l = layout_of(type);
    if (l == nullptr) {
      close_unit1_if(fname);
      work_file_error({"2600 ", operation, " ", name, " ", type});
      return 1;
    }
    // The cast on the first factor makes the whole product 64-bit.
    const std::int64_t n = static_cast<std::int64_t>(d1) * d2 * d3;
    if ((ios = write_elements(*l, pos, n)) != 0) return write_failed(ios);
  }
  // Closing comes before registration, so a write error that shows up only at the close keeps the
  // file out of the table.
  if ((ios = close_unit(kUnit)) != 0) {
    FALLOF("3004 ", ios);
    return failure();
  }

  const int count = work_file_state().count;
  if (count >= kWorkFileRows) {
    work_file_error({"3100 ", "TCF1", " ", count});
    return failure();
  }
  WorkFileEntry e;
  e.key = name4;
  e.kind = 'M';
  e.rows = d1;
  e.columns = d2;
  e.layers = d3;
  e.type = type;
  e.form = f;
  if (append_work_file_entry(e) != 0) return failure();

  if (delete_array && BORRA(name) != 0) return failure();
  return 0;
}

// Finds the form and dimensions, creates the array, then fills it from the file. pos is set only
// on full success.
int LEEMATF(std::string_view name, int& pos, bool remove_file, std::string_view operation) {
  work_file_trace(operation, name);
  // Failures that do not come from file access are reported with iostat 0.
  auto failure = [&](int ios) {
    work_file_line({"Operacion ", operation, " (iostat=", ios, ")"});
    return 1;
  };

  std::string fname;
  if (NOMBREF(name, fname) != 0) return 1;
  int flag = 0;
  EXISTE(name, flag);
  if (flag == 1 && BORRA(name) != 0) return failure(0);
  if (!file_exists(fname)) {
    work_file_error({"2704 ", operation, " ", name});
    return 1;
  }

  int entry = 0;
  const int found = BUSCAF(name, entry);
  if (found == 2) return failure(0);
  Header h;
  char form = ' ';
  int ios = 0;
  if (found == 0) {
    WorkFileEntry e;
    read_work_file_entry(entry, e);
    h.d1 = e.rows;
    h.d2 = e.columns;
    h.d3 = e.layers;
    h.type = e.type;
    form = e.form;
    if (form != 'U' && form != 'F') {
      work_file_error({"2700 ", operation, " ", name, " ", std::string_view(&form, 1)});
      return 1;
    }
    ios = open_unit(kUnit, fname, OpenStatus::Old,
                    form == 'U' ? Form::Unformatted : Form::Formatted);
    if (ios != 0) {
      FALLOF("3001 ", ios);
      return failure(ios);
    }
  } else {
    // Not registered: the file tells its own form.
    std::vector<std::byte> rec;
    // The unformatted form is tried first because its marker can be checked. A formatted file
    // starting " ABC" yields a marker of about 541 million or 1.13 billion, depending on byte
    // order, which an ordinary file is too short for.
    ios = open_unit(kUnit, fname, OpenStatus::Old, Form::Unformatted);
    if (ios == 0) ios = read_first_binary(fname, rec);
    if (ios == 0 && parse_binary_header(rec, h)) {
      form = 'U';
    } else {
      close_unit1_if(fname);
      std::string line;
      ios = open_unit(kUnit, fname, OpenStatus::Old, Form::Formatted);
      if (ios == 0) ios = read_record(kUnit, line);
      if (ios == 0 && parse_line1(line, h)) form = 'F';
    }
    if (form == ' ') {
      // Neither form: nothing can be restored, and the caller must know.
      if (ios == 0) ios = kIoBadRecord;
      FALLOF("3002 ", ios);
      close_unit1_if(fname);
      return failure(ios);
    }
    // The probe consumed the header, and both restore branches below read it again from the
    // beginning.
    if ((ios = rewind_unit(kUnit)) != 0) {
      FALLOF("3002 ", ios);
      close_unit1_if(fname);
      return failure(ios);
    }
    const int count = work_file_state().count;
    if (count >= kWorkFileRows) {
      work_file_error({"3100 ", "TCF1", " ", count});
      close_unit1_if(fname);
      return failure(0);
    }
    WorkFileEntry e;
    e.key = padded(name, 4);
    e.kind = 'M';
    e.rows = h.d1;
    e.columns = h.d2;
    e.layers = h.d3;
    e.type = h.type;
    e.form = form;
    if (append_work_file_entry(e) != 0) {
      close_unit1_if(fname);
      return failure(0);
    }
  }

  int p = 0;
  if (CREA(name, trimmed(h.type), h.d1, h.d2, h.d3, p) != 0) {
    close_unit1_if(fname);
    return failure(0);
  }
  // From here on a failure leaves no half-read array behind.
  auto read_failed = [&](int status) {
    FALLOF("3002 ", status);
    close_unit1_if(fname);
    BORRA(name);
    return failure(status);
  };
  // The size of the array actually created sets the limits below, independently of what the file's
  // header says.
  int a1 = 0, a2 = 0, a3 = 0, words = 0;
  std::string atype;
  TAMANO(name, a1, a2, a3, atype, words);

  if (form == 'U') {
    std::vector<std::byte> rec;
    Header r;
    if ((ios = read_first_binary(fname, rec)) != 0) return read_failed(ios);
    if (!parse_binary_header(rec, r)) return read_failed(kIoBadRecord);
    // parse_binary_header has ensured at least 24 bytes, so the unsigned subtraction cannot wrap.
    const std::int64_t in_record = static_cast<std::int64_t>(rec.size() - kHeaderBytes) / 4;
    // The smallest of three counts wins: S = 30, 20 words in the record and room for 24 gives 20.
    // A negative S gives 0.
    const std::int64_t n = std::clamp<std::int64_t>(std::min<std::int64_t>(r.size, in_record), 0, words);
    if (n > 0)
      std::memcpy(array_bytes(element_size(h.type), p), rec.data() + kHeaderBytes,
                  static_cast<std::size_t>(n) * 4);
  } else {
    std::string line;
    Header r;
    if ((ios = read_record(kUnit, line)) != 0) return read_failed(ios);
    if (!parse_line1(line, r)) return read_failed(kIoBadRecord);
    // Uses the type the array was created with, not the one in the line just read, so elements are
    // stored through the matching view.
    const Layout* l = layout_of(h.type);
    if (l == nullptr) {
      close_unit1_if(fname);
      BORRA(name);
      work_file_error({"2702 ", operation, " ", name, " ", h.type});
      return 1;
    }
    const std::int64_t announced = static_cast<std::int64_t>(r.d1) * r.d2 * r.d3;
    // A file announcing 4 x 3 x 1 = 12 elements for an array of 10 restores 10; a negative product
    // restores none.
    const std::int64_t n =
        std::clamp<std::int64_t>(announced, 0, static_cast<std::int64_t>(a1) * a2 * a3);
    if ((ios = read_elements(*l, p, n)) != 0) return read_failed(ios);
  }

  if (!remove_file) {
    if ((ios = close_unit(kUnit)) != 0) {
      FALLOF("3004 ", ios);
      return failure(ios);
    }
  } else {
    if ((ios = close_unit(kUnit, true)) != 0) {
      FALLOF("3004 ", ios);
      return failure(ios);
    }
    // Looked up again because an entry appended during this call never set the index. The entry
    // goes only after the close with removal has succeeded.
    if (BUSCAF(name, entry) == 0) QUITAF(entry);
  }
  pos = p;
  return 0;
}

int GUARDA(std::string_view name, std::string_view form) { return ESCMATF(name, form, true, "GUARDA"); }

int COPIAF(std::string_view name, std::string_view form) { return ESCMATF(name, form, false, "COPIAF"); }

int REPONE(std::string_view name, int& pos) { return LEEMATF(name, pos, true, "REPONE"); }

int COPIAM(std::string_view name, int& pos) { return LEEMATF(name, pos, false, "COPIAM"); }

}  // namespace core
