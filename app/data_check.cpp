// The data check of the command line (--revisar-datos): the data file read
// through the data-line reader and its items, parameters, lists, block
// values and notices printed.  The output format is described in
// data_check.hpp.
//
// The check runs the program's own services, set up as a load sets them up
// (pool, owner prefix, reader state, empty tables), with its errors,
// warnings and evolution files in a temporary folder of its own.  The
// program ends itself after too many notices; here that ending is caught,
// reported and turned into an exit code.
#include "app/data_check.hpp"

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "input/block_services.hpp"
#include "input/data_line.hpp"
#include "input/expressions.hpp"
#include "input/files.hpp"
#include "input/general_params.hpp"
#include "input/line_items.hpp"
#include "input/logical_units.hpp"
#include "input/number_lists.hpp"
#include "platform/encoding.hpp"
#include "platform/message_box.hpp"
#include "platform/process.hpp"

namespace app {

using namespace core::literals;

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUsage =
    "uso: vortane --revisar-datos ARCHIVO [--bloque \"BLOQUE\" [--sub \">SUB\"] "
    "[--valor ID[:E|R|D|A]]...] [--evaluar \"EXPR\"]\n";

constexpr int kWordField = 12;        // text field of a word value
constexpr int kLongestField = 80;     // longest text field of a lookup
constexpr std::size_t kBlockColumns = 80;  // columns of a row of "BLOQUE"
constexpr std::size_t kShownNumbers = 40;  // numbers of a list printed
constexpr std::size_t kLongestFormula = 100;
constexpr std::string_view kFinalTexts = ".*.>.EOF.";

// ---- output -----------------------------------------------------------------

// One line of Latin-1 text on the standard output, as UTF-8.
void say(std::string_view latin1) {
  const std::string u = platform::latin1_to_utf8(latin1);
  std::fwrite(u.data(), 1, u.size(), stdout);
  std::fputc('\n', stdout);
}

// A command-line text (UTF-8) as the program's Latin-1.
std::string latin1(std::string_view utf8) { return platform::utf8_to_latin1(utf8); }

std::string trim_left(std::string_view s) {
  const std::size_t b = s.find_first_not_of(' ');
  return b == std::string_view::npos ? std::string() : std::string(s.substr(b));
}

std::string real_text(float v) {
  const double a = std::fabs(static_cast<double>(v));
  if (v == 0.0f || (a >= 1e-3 && a < 1e8)) {
    // F0.8 writes no zero before the point: ".50000000" becomes "0.50000000".
    std::string t = trim_left(core::fmt("(F0.8)", {v}));
    const std::size_t point = t.find('.');
    if (point == 0 || (point == 1 && t[0] == '-')) t.insert(point, "0");
    return t;
  }
  return trim_left(core::fmt("(1PE15.8)", {v}));
}

std::string double_text(double v) { return trim_left(core::fmt("(1PD23.15)", {v})); }

std::string integer_text(double v) {
  if (!(std::fabs(v) < 9.2e18)) return real_text(static_cast<float>(v));
  return std::to_string(static_cast<long long>(v));
}

// A value of the data language by its kind ("ENTE", "REAL", "DOBL").
std::string value_text(std::string_view kind, double v) {
  if (kind == "ENTE") return integer_text(v);
  if (kind == "REAL") return real_text(static_cast<float>(v));
  return double_text(v);
}

std::string numbers_text(const std::vector<std::int32_t>& numbers) {
  if (numbers.empty()) return std::string("(vacía)"_l1);
  std::string out;
  for (std::size_t i = 0; i < numbers.size() && i < kShownNumbers; ++i) {
    if (i > 0) out += ' ';
    out += std::to_string(numbers[i]);
  }
  if (numbers.size() > kShownNumbers)
    out += " ... (" + std::to_string(numbers.size()) + std::string(" números)"_l1);
  return out;
}

// The message boxes not printed yet, in the order they appeared; a check
// starts with none.
void print_new_boxes() {
  const auto& boxes = platform::message_boxes();
  for (std::size_t printed = 0; printed < boxes.size(); ++printed) {
    const platform::MessageBoxRecord& b = boxes[printed];
    std::string text;
    std::string_view rest = b.text;
    for (bool first = true;; first = false) {
      const std::size_t crlf = rest.find("\r\n");
      if (!first) text += " | ";
      text += core::trimmed(rest.substr(0, crlf));
      if (crlf == std::string_view::npos) break;
      rest.remove_prefix(crlf + 2);
    }
    say("Aviso: [" + b.title + "] " + text);
  }
  platform::clear_message_boxes();
}

// ---- the command line --------------------------------------------------------

struct Lookup {
  std::string shown;   // the identifier as given (UTF-8)
  std::string id;      // Latin-1
  char type = ' ';     // 'E', 'R', 'D', 'A', or ' ' for any
  int length = kWordField;  // text field of an 'A' lookup
};

struct Request {
  std::string file;  // as given (UTF-8)
  bool has_block = false, has_sub = false;
  std::string block, sub;  // as given (UTF-8)
  std::vector<Lookup> lookups;
  std::vector<std::string> expressions;  // as given (UTF-8)
};

// Messages of the command line go straight to the standard error, in UTF-8.
bool usage_error(std::string_view why) {
  std::fprintf(stderr, "vortane: %.*s\n%.*s", static_cast<int>(why.size()), why.data(),
               static_cast<int>(kUsage.size()), kUsage.data());
  return false;
}

// ID, ID:E, ID:R, ID:D, ID:A or ID:An with n from 1 to 80.
bool read_lookup(std::string_view text, Lookup& out) {
  out = {};
  std::string_view id = text;
  if (const std::size_t colon = text.rfind(':'); colon != std::string_view::npos) {
    id = text.substr(0, colon);
    const std::string_view t = text.substr(colon + 1);
    if (t.empty()) return false;
    const char letter = static_cast<char>(t[0] >= 'a' && t[0] <= 'z' ? t[0] - 'a' + 'A' : t[0]);
    if (letter != 'E' && letter != 'R' && letter != 'D' && letter != 'A') return false;
    out.type = letter;
    if (t.size() > 1) {
      if (letter != 'A' || t.size() > 3) return false;
      int n = 0;
      for (char c : t.substr(1)) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
      }
      if (n < 1 || n > kLongestField) return false;
      out.length = n;
    }
  }
  out.shown = std::string(id);
  out.id = latin1(id);
  return !core::trimmed(out.id).empty();
}

bool read_request(std::span<char* const> args, Request& r) {
  bool has_file = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    const bool with_value = a == "--bloque" || a == "--sub" || a == "--valor" || a == "--evaluar";
    if (with_value && i + 1 >= args.size())
      return usage_error("falta el texto de " + std::string(a));
    if (a == "--bloque" || a == "--sub") {
      bool& given = a == "--bloque" ? r.has_block : r.has_sub;
      if (given) return usage_error(std::string(a) + " repetido");
      given = true;
      (a == "--bloque" ? r.block : r.sub) = args[++i];
    } else if (a == "--valor") {
      Lookup l;
      if (!read_lookup(args[++i], l))
        return usage_error("--valor no válido: " + std::string(args[i]) +
                           " (ID, ID:E, ID:R, ID:D, ID:A o ID:An)");
      r.lookups.push_back(std::move(l));
    } else if (a == "--evaluar") {
      r.expressions.emplace_back(args[++i]);
    } else if (a.starts_with("--")) {
      return usage_error("opción desconocida: " + std::string(a));
    } else if (has_file) {
      return usage_error("sobra el argumento " + std::string(a));
    } else {
      r.file = std::string(a);
      has_file = true;
    }
  }
  if (!has_file) return usage_error("falta el archivo de datos");
  if (!r.has_block && (r.has_sub || !r.lookups.empty()))
    return usage_error("--sub y --valor van con --bloque");
  if (r.has_block && core::trimmed(r.block).empty()) return usage_error("el texto de --bloque es blanco");
  if (r.has_sub && core::trimmed(r.sub).empty()) return usage_error("el texto de --sub es blanco");
  for (const std::string& e : r.expressions)
    if (core::trimmed(e).empty()) return usage_error("la expresión de --evaluar es blanca");
  return true;
}

// ---- the standard files of the check --------------------------------------

// The errors, warnings and evolution files of the check, in a temporary
// folder that goes when the check ends.
class CheckFiles {
 public:
  CheckFiles() = default;
  CheckFiles(const CheckFiles&) = delete;
  CheckFiles& operator=(const CheckFiles&) = delete;
  ~CheckFiles() {
    close();
    if (!folder_.empty()) {
      std::error_code ec;
      fs::remove_all(folder_, ec);
    }
  }

  bool open() {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "vortane_revisar_XXXXXX").string();
    if (ec || ::mkdtemp(pattern.data()) == nullptr) return false;
    folder_ = pattern;
    core::Fichses& f = core::FICHSES;
    return open_one("VORTANE.err", f.NFERR, f.IFERR) && open_one("VORTANE.avs", f.NFAVS, f.IFAVS) &&
           open_one("VORTANE.evd", f.NFEVD, f.IFEVD);
  }

  // No notice is written after this: the files are closed, their units
  // given back, and the notice service falls back to boxes.
  void close() {
    core::Fichses& f = core::FICHSES;
    for (auto [name, unit] : {std::pair{&f.NFERR, &f.IFERR}, std::pair{&f.NFAVS, &f.IFAVS},
                              std::pair{&f.NFEVD, &f.IFEVD}}) {
      const int u = *unit;
      *unit = -1;
      if (u > 0 && input::CERRARARCH(*name) != 0) core::close_unit(u);
    }
  }

  // The lines a file received so far, trailing blanks cut.
  std::vector<std::string> lines(std::string_view which) const {
    for (int unit : {core::FICHSES.IFERR, core::FICHSES.IFAVS})
      if (unit > 0) core::flush_unit(unit);
    std::vector<std::string> out;
    std::ifstream in(fs::path(folder_) / std::string("VORTANE.").append(which), std::ios::binary);
    for (std::string l; std::getline(in, l);) out.emplace_back(core::trimmed(l));
    return out;
  }

 private:
  bool open_one(std::string_view name, std::string& field, int& unit) {
    const std::string program_name = latin1((fs::path(folder_) / std::string(name)).string());
    int u = 0;
    if (input::CREARARCH(program_name, "F", u) != 0) return false;
    field = input::name_field(program_name);
    unit = u;
    return true;
  }

  std::string folder_;
};

// The warnings without the end-of-data notice that closes every read (its
// first line and the two after it); found tells whether it was there.
std::vector<std::string> without_end_of_data(const std::vector<std::string>& lines, bool& found) {
  std::vector<std::string> out;
  found = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!found && trim_left(lines[i]).starts_with("Fin de archivo de datos de lectura.")) {
      found = true;
      i += 2;
      continue;
    }
    out.push_back(lines[i]);
  }
  return out;
}

// A warning that speaks of an error (the notices of the data language say
// "** ERROR **" or "Error ..."); the lines that quote a data line do not count.
bool tells_an_error(std::string_view line) {
  const std::string l = trim_left(line);
  if (l.starts_with("Línea"_l1) || l.starts_with("Linea") || l.starts_with("archivo:")) return false;
  return l.find("ERROR") != std::string::npos || l.find("Error") != std::string::npos;
}

void print_recorded(std::string_view heading, const std::vector<std::string>& lines) {
  say(heading);
  if (lines.empty()) say("  ninguno");
  for (const std::string& l : lines) say("  " + (l.starts_with(' ') ? l.substr(1) : l));
}

// ---- items --------------------------------------------------------------------

// The numbers of a list written between braces, as the block readers get
// them; the reader's current line and flags are left as they were.
struct ListNumbers {
  enum class Kind { Numbers, All, Continued, NotAnalysed } kind = Kind::Numbers;
  std::vector<std::int32_t> numbers;
  int error = 0;
};

std::vector<std::int32_t>& list_buffer() {
  static std::vector<std::int32_t> buffer(input::kListBuffer);
  return buffer;
}

ListNumbers brace_list(std::string_view inner) {
  using input::LINEA_DATOS;
  ListNumbers out;
  // A first word "LIST..." would define a list; no list can be made of it.
  const std::size_t start = inner.find_first_not_of(std::string_view(" ,\t\0", 4));
  if (start != std::string_view::npos && inner.substr(start, 4) == "LIST") {
    out.kind = ListNumbers::Kind::NotAnalysed;
    return out;
  }
  input::LineaDatos& L = LINEA_DATOS;
  input::EstadoLinea("GUARDAR");
  const int nitems = L.nitems, consumed = L.consumed, list_definition = L.list_definition,
            assignments_off = L.assignments_off;
  L.set_line(inner);
  L.assignments_off = 1;
  input::AnalizaLinea();

  const input::LineItem& first = L.item(1);
  bool continued = false;
  for (int k = 1; k <= L.nitems; ++k)
    continued = continued || L.item(k).text[0] == ':' || L.item(k).text[0] == '&';
  if (first.kind_is(input::kinds::COMN)) {
    // An empty list.
  } else if (first.text[0] == 'T' || first.text[0] == 't') {
    out.kind = ListNumbers::Kind::All;
  } else if (continued) {
    out.kind = ListNumbers::Kind::Continued;
  } else {
    std::vector<std::int32_t>& buffer = list_buffer();
    int count = 0;
    input::AnalizaLista(1, buffer, count, input::kListLow, input::kListHigh, "NO", out.error);
    out.numbers.assign(buffer.begin(), buffer.begin() + count);
  }

  input::EstadoLinea("RECUPERAR");
  L.nitems = nitems;
  L.consumed = consumed;
  L.list_definition = list_definition;
  L.assignments_off = assignments_off;
  return out;
}

std::string_view list_warning(int error) {
  switch (error) {
    case 2: return "salto sin valor: se toma 1";
    case 3: return "rango contrario a su salto";
    case 4: return "rango sin enteros a sus lados";
    case 5: return "dato no válido en la lista"_l1;
    case 6: return "lista demasiado larga";
    default: return "";
  }
}

std::string brace_list_text(std::string_view line, std::size_t at) {
  const std::size_t close = line.find('}', at + 1);
  const std::string_view inner =
      line.substr(at + 1, close == std::string_view::npos ? std::string_view::npos : close - at - 1);
  if (close == std::string_view::npos)
    return "{" + std::string(core::trimmed(inner)) + std::string(" (sin cerrar: falta })"_l1);
  std::string out = "{" + std::string(inner) + "}";
  const ListNumbers l = brace_list(inner);
  switch (l.kind) {
    case ListNumbers::Kind::All: out += " = TODO"; break;
    case ListNumbers::Kind::Continued: out += std::string(" (sigue en la línea siguiente)"_l1); break;
    case ListNumbers::Kind::NotAnalysed: break;
    case ListNumbers::Kind::Numbers:
      out += " = " + numbers_text(l.numbers);
      if (l.error != 0 && l.error != 1) out += " [" + std::string(list_warning(l.error)) + "]";
      break;
  }
  return out;
}

// The numbers of the stored list name (none when there is no array).
std::vector<std::int32_t> stored_list(std::string_view name) {
  const std::string nm = core::padded(name, 8);
  std::vector<std::int32_t> numbers;
  int exists = 0, nf = 0, nc = 0, np = 0, length = 0;
  std::string type;
  if (core::EXISTE(nm, exists) != 0 || !exists) return numbers;
  if (core::TAMANO(nm, nf, nc, np, type, length) != 0) return numbers;
  numbers.resize(static_cast<std::size_t>(std::max(0, nf * std::max(nc, 1) * std::max(np, 1))));
  if (!numbers.empty() && core::LECMDE(nm, numbers) != 0) numbers.clear();
  return numbers;
}

// True when the item's text is a number as written (not a variable or an
// expression that gave a number).
bool written_as_number(std::string_view text) {
  const char c = text.empty() ? ' ' : text[0];
  if (!(c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9'))) return false;
  std::array<char, 4> kind{};
  std::int32_t i = 0;
  float r = 0.0f;
  double d = 0.0;
  return input::LeeNumero(-1, text, 1, static_cast<int>(text.size()), kind, i, r, d) == 0;
}

// One item: its kind and its value.  at is where its text starts in line
// (npos when it was not found there).
std::string item_text(const input::LineItem& it, std::string_view line, std::size_t at) {
  using namespace input::kinds;
  const std::string text(core::trimmed(it.text80()));
  const std::string_view kind = it.kind_text();
  std::string value;
  if (it.is_number()) {
    value = kind == ENTE   ? std::to_string(it.ival)
            : kind == REAL ? real_text(it.rval)
                           : double_text(it.dval);
    if (!written_as_number(text)) value += " (" + text + ")";
  } else if ((kind == TIRA || kind == COMN) && at != std::string_view::npos) {
    const std::size_t close = line.find('"', at + 1);
    value = close == std::string_view::npos ? std::string(core::trimmed(line.substr(at))) + " (sin cerrar)"
                                            : std::string(line.substr(at, close - at + 1));
  } else if (kind == LISA && at != std::string_view::npos) {
    value = brace_list_text(line, at);
  } else if (kind == LIST) {
    value = text + " = " + numbers_text(stored_list(it.text8()));
  } else {
    value = text;
  }
  return std::string(kind == NONE ? "----" : kind) + " " + value;
}

void print_line(int number) {
  const input::LineaDatos& L = input::LINEA_DATOS;
  const std::string line(L.line_text());  // kept: a list analysis uses the current line
  say(std::string("Línea "_l1) + std::to_string(number) + ": " + std::string(core::trimmed(line)));
  std::size_t from = 0;
  for (int k = 1; k <= L.nitems; ++k) {
    const input::LineItem& it = L.item(k);
    const std::string_view text = core::trimmed(it.text80());
    const std::size_t at = text.empty() ? std::string::npos : line.find(text, from);
    if (at != std::string::npos) from = at + 1;
    say(core::fmt("(I3)", {k}) + " " + item_text(it, line, at));
  }
}

// ---- the parts of the check -------------------------------------------------

// The blocks whose lines the program reads through the block services, as
// pairs of identifiers and values, never through the data-line reader: in
// them a line "NINC = 10" is no assignment.
constexpr std::array<std::string_view, 13> kServiceBlocks{
    "*CONTROL DEL PROBLEMA",      "*PARAMETROS_CONTROL_PROBLEMA", "*PARAMETROS DE ANALISIS",
    "*PARAMETROS_ANALISIS",       "*CONTROL DE LA EJECUCION",     "*PARAMETROS DE DISE",
    ">TIPO DE ANALISIS",          ">STRESS RATIO",                ">METODO DE OPTIMIZACION",
    ">PROGRAMACION MATEMATICA",   ">CONTROL DE LA OPTIMIZACION",  ">SENSIBILIDADES DEL DISE",
    ">SENSIBILIDADES DEL OPTIMO"};

// A header line ("*..." or ">...") sets whether the lines after it, up to
// the next header, may be assignments: not in a block of the services.
void follow_header(std::string_view line, const std::vector<std::string>& requested) {
  const std::string t = trim_left(core::trimmed(line));
  if (t.empty() || (t[0] != '*' && t[0] != '>')) return;
  const auto heads = [&](std::string_view h) { return !h.empty() && t.starts_with(h); };
  const bool services = std::any_of(kServiceBlocks.begin(), kServiceBlocks.end(), heads) ||
                        std::any_of(requested.begin(), requested.end(), heads);
  input::LINEA_DATOS.assignments_off = services ? 1 : 0;
}

std::string lines_delivered(int n) {
  return std::to_string(n) + std::string(n == 1 ? " línea entregada"_l1 : " líneas entregadas"_l1);
}

// Reads the file to its end; returns the lines delivered.  requested holds
// the headers of the block and sub-block asked for (Latin-1), read by the
// services too.
int read_file(bool listing, const std::vector<std::string>& requested) {
  int delivered = 0;
  for (;;) {
    const int rc = input::LeeLineaDatos();
    print_new_boxes();
    if (rc != 0) break;
    ++delivered;
    if (listing) print_line(delivered);
    follow_header(input::LINEA_DATOS.line_text(), requested);
  }
  input::LINEA_DATOS.assignments_off = 0;
  return delivered;
}

void print_parameters() {
  const input::ParamGen& p = input::PARAM_GEN;
  say(std::string("Parámetros generales: "_l1) + std::to_string(p.N));
  for (int i = 1; i <= p.N; ++i) {
    const input::ParamGen::Entry& e = p.entry(i);
    say("  " + std::string(e.name_text()) + " " + std::string(e.type_text()) + " " +
        value_text(e.type_text(), e.value));
  }
  const input::ListasNum& l = input::LISTAS_NUM;
  say("Listas con nombre: " + std::to_string(l.count));
  for (int i = 0; i < l.count; ++i) {
    const std::string_view name(l.entries[static_cast<std::size_t>(i)].name.data(), 8);
    say("  " + std::string(name) + " = " + numbers_text(stored_list(name)));
  }
}

// A text list of one text, with a separator that the text does not hold.
std::string one_text_list(std::string_view text) {
  for (char s : std::string_view("./|#%@~^"))
    if (text.find(s) == std::string_view::npos) return std::string(1, s) + std::string(text) + s;
  return "." + std::string(text) + ".";
}

std::vector<std::string> bloque_rows() {
  int exists = 0, nf = 0, nc = 0, np = 0, length = 0;
  std::string type;
  std::vector<std::string> rows;
  if (core::EXISTE("BLOQUE", exists) != 0 || !exists) return rows;
  if (core::TAMANO("BLOQUE", nf, nc, np, type, length) != 0) return rows;
  const std::size_t n = static_cast<std::size_t>(std::max(0, nf * std::max(nc, 1) * std::max(np, 1)));
  std::string all(n * kBlockColumns, ' ');
  if (n == 0 || core::LECMDA("BLOQUE", all, static_cast<int>(kBlockColumns)) != 0) return rows;
  for (std::size_t r = 0; r < n; ++r)
    rows.emplace_back(core::trimmed(std::string_view(all).substr(r * kBlockColumns, kBlockColumns)));
  return rows;
}

// One lookup in "BLOQUE": its line of output; failed on a service error.
std::string lookup_text(const Lookup& l, bool& failed) {
  const std::string shown = latin1(l.shown);
  std::int32_t i = 0;
  float r = 0.0f;
  double d = 0.0;
  std::string text(static_cast<std::size_t>(l.type == 'A' ? l.length : kWordField), ' ');
  char found = ' ';
  int status = 1, rc = 0;
  switch (l.type) {
    case 'E': rc = input::VarBloqueE(l.id, i, 0, status); found = 'E'; break;
    case 'R': rc = input::VarBloqueR(l.id, r, 0, status); found = 'R'; break;
    case 'D': rc = input::VarBloqueD(l.id, d, 0, status); found = 'D'; break;
    case 'A': rc = input::VarBloqueA(l.id, text, 0, status); found = 'A'; break;
    default: rc = input::VarBloque(l.id, i, r, d, text, found, 0, status); break;
  }
  const std::string head = shown + (l.type == ' ' ? std::string() : " (" + std::string(1, l.type) + ")");
  if (rc != 0) {
    failed = true;
    return head + ": error en la consulta";
  }
  if (status != 0) {
    // Found with another type letter, or not there at all.
    std::int32_t pi = 0;
    float pr = 0.0f;
    double pd = 0.0;
    std::string pt(kWordField, ' ');
    char other = ' ';
    int ps = 1;
    if (l.type != ' ' && input::VarBloque(l.id, pi, pr, pd, pt, other, 0, ps) == 0 && ps == 0 && other != ' ')
      return head + ": de tipo incorrecto (" + std::string(1, other) + ")";
    return head + ": no encontrado";
  }
  std::string value;
  switch (found) {
    case 'E': value = std::to_string(i); break;
    case 'R': value = real_text(r); break;
    case 'D': value = double_text(d); break;
    default: value = std::string(core::trimmed(text)); break;
  }
  return shown + " (" + std::string(1, found) + ") = " + value;
}

// Finds the block and copies its sub-block; prints the rows and the values.
// False when the block or the sub-block was not found or a service failed.
bool check_block(const Request& rq) {
  core::Fichses& f = core::FICHSES;
  const std::string block = latin1(rq.block);
  say("Bloque: " + block);
  int unit = 0, status = 1;
  if (input::BuscaBloque(f.NFENT, block, "//", "//", "TEXTO", unit, 1, status) != 0) {
    say("  ** ERROR ** en la búsqueda del bloque"_l1);
    return false;
  }
  if (status != 0) {
    say("  no encontrado");
    return false;
  }

  std::string initial, mode;
  if (rq.has_sub) {
    const std::string sub = latin1(rq.sub);
    say("Sub-bloque: " + sub);
    initial = one_text_list(core::trimmed(sub));
    mode = "LINEA";
  } else {
    // The lines after the header just found: the copy starts from that line.
    core::backspace_unit(unit);
    initial = one_text_list(core::trimmed(block));
    mode = "TEXTO";
  }
  if (input::CopiaBloque(f.NFENT, "BLOQUE", initial, kFinalTexts, mode, 1, status) != 0) {
    say("  ** ERROR ** en la copia del bloque");
    return false;
  }
  if (status == 2) {
    say("  no encontrado");
    return false;
  }

  const std::vector<std::string> rows = bloque_rows();
  say("Filas copiadas: " + std::to_string(rows.size()));
  for (const std::string& row : rows) say(row.empty() ? "  |" : "  | " + row);
  bool failed = false;
  for (const Lookup& l : rq.lookups) {
    if (rows.empty()) {
      say(latin1(l.shown) + ": no encontrado");
      continue;
    }
    say(lookup_text(l, failed));
    print_new_boxes();
  }
  int deleted = 0;
  input::BorraBloque(0, deleted);
  return !failed;
}

// Evaluates one expression over the general parameters; false when it is
// no expression.
bool evaluate(std::string_view expression) {
  const std::string text = latin1(expression);
  say(std::string("Expresión: "_l1) + text);
  if (core::trimmed(text).size() > kLongestFormula) {
    say("  ALFA: más de 100 caracteres"_l1);
    return false;
  }
  int status = 0;
  std::string kind;
  double value = 0.0;
  input::InterpretaFuncs(text, status, kind, value, 0);
  print_new_boxes();
  if (status == 1) {
    say("  " + kind + " " + value_text(kind, value));
    return true;
  }
  const std::string& why = input::evaluator_message();
  say(std::string("  ALFA: no es una expresión"_l1) + (why.starts_with("OK") ? "" : " (" + why + ")"));
  return false;
}

}  // namespace

int run_data_check(std::span<char* const> arguments) {
  Request rq;
  if (!read_request(arguments, rq)) return 2;

  // Every check starts afresh, as the program does: no file on a logical
  // unit, the status word and the notice counter at zero, no box shown.
  // One process may so run check after check.
  struct Fresh {
    Fresh() { reset(); }
    ~Fresh() { reset(); }
    static void reset() {
      input::reset_logical_units();
      core::close_all_units();
      core::FICHSES = {};
      core::STATUS = 0;
      core::ESTADO = {};
      platform::clear_message_boxes();
    }
  } fresh;

  const std::string name = latin1(rq.file);
  if (!core::file_exists(name)) {
    std::fprintf(stderr, "vortane: no existe el archivo de datos %s\n", rq.file.c_str());
    return 2;
  }
  CheckFiles files;
  if (!files.open()) {
    std::fprintf(stderr, "vortane: no se pueden crear los archivos de errores y avisos\n");
    return 2;
  }
  core::Fichses& f = core::FICHSES;
  f.NFENT = input::name_field(name);
  if (input::ABRIRARCH(name, "F", f.IFENT) != 0) {
    std::fprintf(stderr, "vortane: no se puede abrir el archivo de datos %s\n", rq.file.c_str());
    return 2;
  }

  // The state of a load: an empty pool under the program's prefix, no
  // parameters or lists, the reader at its start.
  core::INIMD();
  core::UNIMD();
  core::PONPREF("####", "####");
  input::PARAM_GEN.clear();
  input::IniListas();
  input::IniLectorDatos();
  platform::throw_on_exit();

  say("Archivo de datos: " + name);
  bool failed = false;
  try {
    std::vector<std::string> requested;
    if (rq.has_block) requested.emplace_back(core::trimmed(latin1(rq.has_sub ? rq.sub : rq.block)));
    const int delivered = read_file(!rq.has_block, requested);
    bool ended = false;
    without_end_of_data(files.lines("avs"), ended);
    if (ended) {
      say("Fin del archivo de datos: " + lines_delivered(delivered));
    } else {
      say("** ERROR ** Fallo de lectura del archivo de datos tras " + lines_delivered(delivered));
      failed = true;
    }
    if (rq.has_block) {
      failed = !check_block(rq) || failed;
    } else {
      print_parameters();
    }
    for (const std::string& e : rq.expressions) failed = !evaluate(e) || failed;
  } catch (const platform::ProcessExit&) {
    print_new_boxes();
    say("** ERROR ** Demasiados avisos: el programa terminaría aquí"_l1);
    failed = true;
  }
  print_new_boxes();

  const std::vector<std::string> errors = files.lines("err");
  bool ended = false;
  const std::vector<std::string> warnings = without_end_of_data(files.lines("avs"), ended);
  files.close();
  core::close_all_units();

  print_recorded("Errores:", errors);
  print_recorded("Avisos:", warnings);
  const bool error_given = failed || core::STATUS != 0 || !errors.empty() ||
                           std::any_of(warnings.begin(), warnings.end(), tells_an_error);
  say(error_given ? "Resultado: con errores" : "Resultado: sin errores");
  std::fflush(stdout);
  return error_given ? 1 : 0;
}

}  // namespace app
