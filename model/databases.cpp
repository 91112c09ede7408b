// Profile-series and material databases: the file reader, the working
// arrays in the pool, the lookup of one value and the choice of profiles by
// a property value.
//
// A database file is read line by line through the data language's line
// analyser, so that a value may be a general parameter or an expression; the
// caller's current data line is saved around the read and put back, since
// the readers of the model blocks call the lookups while they are in the
// middle of a line of their own.
#include "model/databases.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

#include "core/fatal.hpp"
#include "core/file_errors.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "input/data_line.hpp"
#include "input/files.hpp"
#include "input/line_items.hpp"
#include "input/units_systems.hpp"
#include "platform/encoding.hpp"

namespace model {

using namespace core::literals;

namespace {

constexpr int kFileUnit = 1;         // fixed unit of the database files
constexpr std::size_t kLineChars = 100;
constexpr std::size_t kSeriesChars = 8;
constexpr std::size_t kMagnitudeChars = 8;
// For a positive value asked for, these give a relative margin of one part in ten million: 100
// accepts properties from 99.99999 to 100.00001, so rounding in a unit conversion does not lose a
// profile.
constexpr double kBelow = 0.9999999;  // tolerances of the choice by value
constexpr double kAbove = 1.0000001;

const std::string kBlank4(4, ' ');

// ---- small helpers ------------------------------------------------------------

// One list-directed record to the errors file.
void record(std::initializer_list<core::FmtArg> items) {
  // Without an errors unit the record is dropped; the status codes do not depend on it.
  if (core::FICHSES.IFERR > 0) core::write_list(core::FICHSES.IFERR, items);
}

// These two names stand for the label of a row, which has no column of values and no unit. The
// choice by value marks them with column 0.
bool is_label_keyword(std::string_view property) {
  const std::string p = core::padded(property, kNameChars);
  return p == "PERF" || p == "CALI";
}

// Writes element k, counted from 1, of a packed text array: k = 3 with width 4 starts at character
// 8. The caller must have checked k against the size of the array.
void put(std::span<char> a, int k, int width, std::string_view text) {
  core::put_field(a.data() + static_cast<std::size_t>((k - 1) * width), static_cast<std::size_t>(width),
                  text);
}

// Restores the caller's owner prefix on every way out.
class PrefixGuard {
 public:
  // Must be built before the prefix is changed, as it keeps whatever is in force at that moment.
  PrefixGuard() { core::COGPREF(half1_, half2_); }
  ~PrefixGuard() { core::PONPREF(half1_, half2_); }
  // A copy would put the prefix back a second time when it goes away, so copying is ruled out.
  PrefixGuard(const PrefixGuard&) = delete;
  PrefixGuard& operator=(const PrefixGuard&) = delete;

 private:
  std::string half1_ = kBlank4, half2_ = kBlank4;
};

// Keeps the caller's current data line and its items while a database file
// is analysed on the same line state, and switches the assignments of the
// data language off (a database does not set the model's parameters).
class SavedDataLine {
 public:
  SavedDataLine()
      : line_(L().line),
        items_(L().items),
        nitems_(L().nitems),
        dirty_(L().dirty_items),
        consumed_(L().consumed),
        list_definition_(L().list_definition),
        assignments_off_(L().assignments_off) {
    // Done in the body, after the initialisers have taken the caller's own setting; otherwise the
    // restored value would be this 1.
    L().assignments_off = 1;
  }
  // Line, items and counters go back together, since they describe each other. This runs after a
  // format error as well as after a complete read.
  ~SavedDataLine() {
    L().line = line_;
    L().items = items_;
    L().nitems = nitems_;
    L().dirty_items = dirty_;
    L().consumed = consumed_;
    L().list_definition = list_definition_;
    L().assignments_off = assignments_off_;
  }
  SavedDataLine(const SavedDataLine&) = delete;
  SavedDataLine& operator=(const SavedDataLine&) = delete;

 private:
  // The analyser works on one global line state, which is why reading a database would otherwise
  // destroy the line its caller is in the middle of.
  static input::LineaDatos& L() { return input::LINEA_DATOS; }
  input::LineText line_;
  std::array<input::LineItem, input::kMaxItems> items_;
  int nitems_, dirty_, consumed_, list_definition_, assignments_off_;
};

// Closes the database unit on every way out, keeping the file.
struct UnitCloser {
  ~UnitCloser() { core::close_unit(kFileUnit); }
};

// ---- the reader ------------------------------------------------------------------

class FileReader {
 public:
  // Keeps a view of the path and references to the arrays and the status, so all three must
  // outlive the reader. The status is written only on failure.
  FileReader(std::string_view path, DatabaseArrays& t, int& status)
      : path_(core::trimmed(path)), t_(t), status_(status) {}

  // true after a complete read.
  bool read() {
    // The order is fixed by the file and by the line in hand: read_relations stops with the first
    // line that is not a relation already analysed, and read_rows begins with that line instead of
    // reading another.
    clear();
    if (!read_header()) return false;
    if (!read_relations()) return false;
    return read_rows();
  }

 private:
  static input::LineaDatos& L() { return input::LINEA_DATOS; }
  static const input::LineItem& item(int k) { return input::LINEA_DATOS.item(k); }

  void clear() {
    // Wipes what the previous database left, over the full capacity and not just its used rows.
    // The relations are not wiped; their count decides how many are valid.
    std::fill_n(t_.PRPE.begin(), static_cast<std::size_t>(t_.maxPer) * t_.maxProp, 0.0);
    std::fill_n(t_.IPER.begin(), static_cast<std::size_t>(t_.maxPer) * kLabelChars, ' ');
    std::fill_n(t_.IPRO.begin(), static_cast<std::size_t>(t_.maxProp) * kNameChars, ' ');
    std::fill_n(t_.IDUN.begin(), static_cast<std::size_t>(t_.maxProp) * kUnitChars, ' ');
  }

  // The next line that is not a comment line, analysed: 0, -1 at the end of
  // the file, the read status of a failed read.
  int next_line() {
    for (;;) {
      std::string rec;
      const int ios = core::read_record(kFileUnit, rec);
      if (ios != 0) {
        // A negative status is the end of the file and a positive one a failed read. The
        // difference is remembered because where() words its message by it.
        ended_ = ios < 0;
        return ios;
      }
      // Comment lines are counted too, so the number given in a message is the line's place in the
      // file.
      ++line_;
      // The record is brought to the fixed width before the analysis.
      L().set_line(core::padded(rec, kLineChars));
      input::AnalizaLinea();
      if (!item(1).kind_is(input::kinds::COMN)) return 0;
    }
  }

  // ---- sections ----

  bool read_header() {
    // The label keyword is looked for only in the first line of names. On later ones PERF or CALI
    // would be stored as an ordinary property name.
    bool first = true;
    for (;;) {
      int ios = next_line();
      if (ios > 0) return read_error(ios);
      if (ios < 0) return no_rows();
      const int n = L().nitems;
      // A closing & announces another pair of lines, names and then units. It is not a name
      // itself, so the loop below stops one item earlier.
      const bool more = item(n).text[0] == '&';
      const int last = more ? n - 1 : n;
      for (int k = 1; k <= last; ++k) {
        const std::string_view name = item(k).text4();
        if (first && label_pos_ < 0 && (name == "PERF" || name == "CALI")) {
          // Remembers how many values precede the label in each row, and gives the label no
          // column. "A Iy PERF Wy" gives 2 and the columns A, Iy, Wy; "PERF A Iy" gives 0.
          label_pos_ = nprop_;
          continue;
        }
        // Checked before the name is stored, so a table with exactly maxProp names is accepted.
        if (nprop_ == t_.maxProp) return too_many_names();
        put(t_.IPRO, ++nprop_, kNameChars, name);
      }
      if (first && label_pos_ < 0) return no_label_keyword();
      first = false;

      ios = next_line();
      if (ios > 0) return read_error(ios);
      if (ios < 0) return no_units();
      // The counts run over all the pairs read so far, so names and units must agree after each
      // pair and not just at the end. The label needs no unit: "PERF A Iy" is followed by two.
      if (nunits_ + L().nitems != nprop_) return units_differ(nunits_ + L().nitems);
      for (int k = 1; k <= L().nitems; ++k) put(t_.IDUN, ++nunits_, kUnitChars, item(k).text_w(kUnitChars));
      if (!more) break;
    }
    if (nprop_ == 0) return no_names();
    return true;
  }

  bool read_relations() {
    for (;;) {
      const int ios = next_line();
      if (ios > 0) return read_error(ios);
      if (ios < 0) return no_rows();
      // Leaves without reading on: this line is the first of the table of rows.
      if (item(1).text4() != "RELA") return true;
      if (nrel_ >= t_.maxRel) return too_many_relations();
      const int n = L().nitems;
      // A line with the keyword alone adds nothing.
      if (n < 2) continue;
      // Seven items make (7 + 1) / 3 = 2 relations, with names in items 2 and 4, then 5 and 7. Six
      // items also make 2, and the second is left without a target. The item between the two names
      // is not examined.
      const int count = (n + 1) / 3;  // relations of three items after the keyword
      // The whole line is checked against the room left before any of its relations is stored.
      if (count > t_.maxRel - nrel_) return too_many_relations();
      for (int r = 1; r <= count; ++r) {
        ++nrel_;
        // IREL is two columns of maxRel names one after the other: the aliases first, then their
        // targets. Relation r therefore has its target at r + maxRel, and a missing target is
        // stored blank.
        put(t_.IREL, nrel_, kNameChars, item(3 * r - 1).text4());
        put(t_.IREL, nrel_ + t_.maxRel, kNameChars, 3 * r + 1 <= n ? item(3 * r + 1).text4() : kBlank4);
      }
    }
  }

  // The current line starts the first row.
  bool read_rows() {
    int nper = 0;
    for (;;) {
      // Reached with a line in hand that would begin another row, so a file with exactly maxPer
      // rows is still accepted.
      if (nper == t_.maxPer) return too_many_rows();
      ++nper;
      int nval = 0;
      bool labelled = false;
      // A row may go on over several lines; it ends when it has a value for every property name.
      for (;;) {
        for (int k = 1; k <= L().nitems; ++k) {
          // The item after the first label_pos_ values is the label. The flag is needed because a
          // label does not advance nval, so the next item would otherwise be taken for a label
          // again. With label_pos_ = 2, items 1 and 2 are values, 3 is the label and 4 is value 3.
          if (nval == label_pos_ && !labelled) {
            put(t_.IPER, nper, kLabelChars, item(k).text12());
            labelled = true;
          } else {
            // Tested before storing, so surplus items on the line end the read instead of running
            // into another column.
            if (nval == nprop_) return too_many_values();
            t_.value(nper, ++nval) = item(k).dval;
          }
        }
        if (nval == nprop_) break;
        // Values are still missing here, so the end of the file is an error, unlike after a
        // complete row.
        if (next_line() != 0) return row_incomplete();
      }
      if (next_line() != 0) break;  // the end of the file ends the table
    }
    // The counts are stored only once the whole table has been read. After a failure they keep
    // their earlier values although the arrays were wiped, so callers must go by loaded or status
    // before using the table.
    t_.nPer = nper;
    t_.nProp = nprop_;
    t_.nRel = nrel_;
    return true;
  }

  // ---- format errors ----

  // The common end of a format error.
  bool failed(int error_number = 0) {
    // The error number is replaced only by formats that have one; the others leave it alone. The
    // result is always false, so a check can return this call directly and end the read.
    if (error_number != 0) core::ESTADO.NERROR = error_number;
    core::STATUS = 1;
    status_ = 1;
    core::AvisoArchivo("SEGUIR", "** ERROR ** En Carga de propiedades geométricas"_l1, path_, where());
    return false;
  }

  // Where the file went wrong, in words.
  std::string where() const {
    // No record read and the end met means an empty file, for which a line number would say
    // nothing.
    if (line_ == 0 && ended_) return std::string("El archivo está vacío"_l1);
    const std::string n = std::to_string(line_);
    return ended_ ? std::string("El archivo se acaba antes de tiempo, tras la línea "_l1) + n
                  : std::string("Formato no válido en la línea "_l1) + n;
  }

  bool read_error(int ios) {
    record({" ** ERROR ** Fallo en archivo ", "de perfiles ", path_, " (IOS=", ios, ")"});
    return failed(950);
  }
  bool too_many_names() {
    record({" **ERROR**"});
    record({" Demasiadas propiedades en", " archivo de perfiles *", path_, " * Maximo *", t_.maxProp, "*"});
    return failed();
  }
  bool no_label_keyword() {
    record({" **ERROR**"});
    record({" Falta PERF o CALI en la primera linea", " del archivo de perfiles *", path_, "*"});
    return failed();
  }
  bool no_units() {
    record({" **ERROR**"});
    record({" Faltan unidades", " en archivo de perfiles *", path_, "*"});
    return failed(930);
  }
  bool units_differ(int units) {
    // The wording depends on which count is larger; both counts are totals since the start of the
    // header.
    const std::string last =
        units > nprop_
            ? "   Hay " + core::fmt("(I4)", {units}) + ", unidades y " + core::fmt("(I4)", {nprop_}) + " propiedades"
            : "   Hay kuni = " + core::fmt("(I4)", {units}) + " < " + " kpro = " + core::fmt("(I4)", {nprop_});
    const std::string lines[3] = {"** ERROR **. Faltan unidades en archivo de perfiles:",
                                  "      " + std::string(path_), last};
    core::AVISOS("SEGUIR", lines, 80, 3);
    return failed();
  }
  bool no_names() {
    record({" ** ERROR **"});
    record({" No hay propiedades, en archivo de perfiles *", path_, "*"});
    return failed();
  }
  bool no_rows() {
    record({" **ERROR**"});
    record({" Faltan identificadores", " en archivo de perfiles *", path_, "*"});
    return failed(920);
  }
  // Gives its own notice and sets both status values here, without passing through failed(), so no
  // second notice with the line number follows.
  bool too_many_relations() {
    core::AVISOS_T("ERROR", "Demasiadas relaciones en la gama de perfiles: " + std::string(path_));
    core::STATUS = 1;
    status_ = 1;
    return false;
  }
  bool too_many_rows() {
    record({" **ERROR**"});
    record({" Demasiados perfiles en", " archivo de perfiles *", path_, " * Maximo *", t_.maxPer, "*"});
    return failed();
  }
  bool row_incomplete() {
    record({" ** ERROR **"});
    record({"    Faltan propiedades, en archivo de perfiles *", path_, "*"});
    return failed(940);
  }
  bool too_many_values() {
    record({" ** ERROR **"});
    record({"    Hay mas propiedades que", " identificadores, en el archivo", " de perfiles *", path_, "*"});
    return failed(870);
  }

  std::string_view path_;
  DatabaseArrays& t_;
  int& status_;
  int nprop_ = 0, nunits_ = 0, nrel_ = 0;
  int label_pos_ = -1;  // values of a row before its label; -1 until PERF/CALI is seen
  int line_ = 0;        // records read so far (the line in hand)
  bool ended_ = false;  // the end of the file was met
};

// ---- working arrays --------------------------------------------------------------

struct ArrayDef {
  std::string_view name, type;
  int d1, d2;
};
// The order must match that of positions(): PERMEM walks both lists with the same index, and a
// swap would store the position of one array under another.
constexpr std::array<ArrayDef, 6> kWorkingArrays{{{"PRPE", "D", kMaxPer, kMaxProp},
                                                   {"IPER", "A12", kMaxPer, 1},
                                                   {"IPRO", "A", kMaxProp, 1},
                                                   {"IDUN", "A8", kMaxProp, 1},
                                                   {"IREL", "A", kMaxRel, 2},
                                                   {"LCON", "L", kMaxPer, 1}}};

WorkingArrays kept;  // the positions PERMEM found last

// Pointers into w, so creating or finding an array writes straight into the caller's record.
std::array<int*, 6> positions(WorkingArrays& w) { return {&w.PRPE, &w.IPER, &w.IPRO, &w.IDUN, &w.IREL, &w.LCON}; }

// The largest start position in 4-byte words.
int largest_word(const WorkingArrays& w) {
  // Positions count elements of each array's own size, so they are brought to a common unit first:
  // 8-byte reals and texts count 2 words, 12-character labels 3, the rest 1. PRPE at 50 is word
  // 100 and IPER at 40 is word 120, so 120 wins over those two.
  return std::max({2 * w.PRPE, 3 * w.IPER, w.IPRO, 2 * w.IDUN, w.IREL, w.LCON});
}

// Registers the positions; a full registry leaves them unregistered, so
// that every lookup finds the arrays by name.
void register_positions(const WorkingArrays& w) {
  int flag = 0;
  const int word = largest_word(w);
  core::PUNTMD("PE", "PPMD", word, flag);
  // Zero stands for not registered, which makes PERMEM search by name at the next call.
  core::ESTADO.PosicionPerfiles = flag == 0 ? word : 0;
}

void unregister_positions() {
  int& reg = core::ESTADO.PosicionPerfiles;
  // Harmless to call with nothing registered; the registry is told only when there is an entry to
  // withdraw.
  if (reg != 0) {
    int flag = 0;
    core::PUNTMD("PE", "QPMD", reg, flag);
  }
  reg = 0;
}

int permem_fails() {
  core::ErrorIrrecuperable("PERMEM");
  return 1;
}

// ---- choice helpers ----------------------------------------------------------------

// The first n characters of a packed array of texts of width w, element i
// from 0; blank when the array is too short.
std::string element_text(std::string_view packed, int i, std::size_t w) {
  // A text that is cut short at the end of the array is filled with blanks. Element 2 of width 8
  // starts at character 16.
  const std::size_t from = static_cast<std::size_t>(i) * w;
  if (from >= packed.size()) return std::string(w, ' ');
  return core::padded(packed.substr(from, w), w);
}

// The factor between a property's unit in a system and the unit of its
// column; 1 for the label.
int column_factor(const DatabaseArrays& t, int column, const std::string& system_unit, bool into_column,
                  double& factor) {
  factor = 1.0;
  // Column 0 is the label. It has no unit, so the factor stays 1 and this is not an error.
  if (column <= 0) return 0;
  const std::string column_unit(t.unit(column));
  // The value asked for is converted into the unit of the column, so that it can be compared with
  // the table; the value found goes the other way, into the unit of the caller's system.
  return into_column ? input::FACUNI(system_unit, column_unit, factor)
                     : input::FACUNI(column_unit, system_unit, factor);
}

}  // namespace

// ---- DatabaseBuffers ------------------------------------------------------------------

DatabaseBuffers::DatabaseBuffers(int maxPer, int maxProp, int maxRel)
    : prpe_(static_cast<std::size_t>(maxPer) * maxProp, 0.0),
      iper_(static_cast<std::size_t>(maxPer) * kLabelChars, ' '),
      ipro_(static_cast<std::size_t>(maxProp) * kNameChars, ' '),
      idun_(static_cast<std::size_t>(maxProp) * kUnitChars, ' '),
      irel_(static_cast<std::size_t>(maxRel) * 2 * kNameChars, ' ') {
  // The view refers to the vectors owned by this object, so these must keep their size as long as
  // the view is in use.
  view_.PRPE = prpe_;
  view_.IPER = iper_;
  view_.IPRO = ipro_;
  view_.IDUN = idun_;
  view_.IREL = irel_;
  view_.maxPer = maxPer;
  view_.maxProp = maxProp;
  view_.maxRel = maxRel;
}

// ---- LEEPER -------------------------------------------------------------------------

void LEEPER(std::string_view path, DatabaseArrays& t, int& loaded, int& status, std::string_view notice) {
  // status is written only on failure, here or in the reader, so the caller sets it to 0
  // beforehand. loaded becomes 1 only after a complete read.
  loaded = 0;
  const std::string_view p = core::trimmed(path);
  if (const int rc = core::open_unit(kFileUnit, p, core::OpenStatus::Old, core::Form::Formatted); rc != 0) {
    status = 1;
    // notice governs only the messages of a file that cannot be opened. Errors of format are
    // reported by the reader in any case.
    if (core::same_text(notice, "SI")) {
      // Something of that name that cannot be read is not a missing file:
      // the file whole and the reason.
      if (core::path_exists(p)) {
        core::AvisoArchivo("SEGUIR", "* ATENCION * No se puede leer el archivo de perfiles o materiales", p,
                           core::MotivoFallo(rc));
      } else {
        std::vector<std::string> lines{"* ATENCION * No existe el archivo de perfiles o materiales",
                                       "  para la gama o material: " + std::string(p)};
        if (lines[1].size() > 79) {  // a long path on lines of its own, whole
          lines[1] = "  para la gama o material:";
          for (std::string& l : core::LineasNombre(p, 79)) lines.push_back(std::move(l));
        }
        core::AVISOS("SEGUIR", lines, 80, static_cast<int>(lines.size()));
      }
    }
    return;
  }
  // The objects are destroyed in reverse order: the caller's data line comes back first, then the
  // unit is closed. Both happen whether the read succeeds or not.
  const UnitCloser closer;
  const SavedDataLine saved;
  FileReader reader(p, t, status);
  if (reader.read()) loaded = 1;
}

std::string database_path(std::string_view name, std::string_view extension, int& status, bool notice) {
  // The extension decides the folder, and its case matters. Any other one ends with status 1 and
  // an empty path, without a notice.
  const std::string ext = core::padded(extension, 4);
  const std::string* folder = nullptr;
  if (ext == ".PER")
    folder = &input::CARPETAS.DirPerfiles;
  else if (ext == ".BDM")
    folder = &input::CARPETAS.DirMateriales;
  if (folder == nullptr) {
    status = 1;
    return {};
  }

  // The name's length: 8 less the blanks among its characters 2 to 8.
  const std::string name8 = core::padded(name, kSeriesChars);
  const auto blanks = std::count(name8.begin() + 1, name8.end(), ' ');
  // "IPE" padded to eight has five blanks after the first character, so three characters remain.
  // The first character is not counted, so the piece has at least one even for a blank name.
  const std::string piece = name8.substr(0, kSeriesChars - static_cast<std::size_t>(blanks));
  // A separator or two dots could lead out of the configured folder, so such a name gives status 1
  // and an empty path, and with notice false it does so silently.
  if (piece.find_first_of("/\\") != std::string::npos || piece.find("..") != std::string::npos) {
    status = 1;
    if (!notice) return {};
    const std::string lines[2] = {std::string("* ATENCION * Nombre no válido de archivo de perfiles o materiales"_l1),
                                  "  para la gama o material: " + std::string(core::trimmed(piece))};
    core::AVISOS("SEGUIR", lines, 80, 2);
    status = 1;
    return {};
  }

  const std::string file = piece + ext;
  std::string path = *folder + file;
  // The exact name wins; the folder is searched only when there is no such file.
  if (core::file_exists(path)) return path;

  // A file whose name differs only in the case of a..z (data written for a
  // file system that ignores case).
  namespace fs = std::filesystem;
  const std::string host_folder = folder->empty() ? std::string(".") : core::host_path(*folder);
  // Names are Latin-1 inside the program and UTF-8 in the folder listing, so the comparison is
  // made in UTF-8 and the name found is converted back below.
  const std::string wanted = core::upper_az(platform::latin1_to_utf8(file));
  std::string found;
  std::error_code ec;
  // The error code keeps an unreadable folder from throwing: the loop ends and whatever was found
  // until then counts.
  for (fs::directory_iterator it(host_folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string candidate = it->path().filename().string();
    // Among several matches the first in character order is taken, so the result does not depend
    // on the order in which the folder lists them: "Ipe.PER" goes before "ipe.PER".
    if (core::upper_az(candidate) == wanted && (found.empty() || candidate < found)) found = candidate;
  }
  // With no match the original path is returned without setting status; it is the attempt to open
  // it that reports the missing file.
  if (!found.empty()) path = *folder + platform::utf8_to_latin1(found);
  return path;
}

// ---- PERFIL / PERMEM -------------------------------------------------------------------

int PERFIL(std::string_view operation) {
  // Counts nested openings. ABRE, ABRE, CIER, CIER takes it through 1, 2, 1, 0: the arrays are
  // created by the first call and deleted by the last, and the calls between only count.
  int& level = core::ESTADO.PalabraPerfiles;
  const std::string op = core::padded(operation, 4);
  WorkingArrays w;
  if (op == "ABRE") {
    // The count goes up before the arrays are made, so a failure must set it back to 0; otherwise
    // the next ABRE would believe that they exist.
    if (level++ == 0 && PERMEM("ABRE", w) != 0) {
      level = 0;
      return 1;
    }
    return 0;
  }
  if (op == "CIER") {
    --level;
    if (level == 0) return PERMEM("CIER", w);
    // One CIER too many is recorded and the count returns to 0, so that the next ABRE creates the
    // arrays again. It is not treated as a failure.
    if (level < 0) {
      record({" * ATENCION * (en sub. PERFIL)"});
      record({" Operacion *CIER* no valida"});
      record({" Nivel ", level});
      level = 0;
    }
    return 0;
  }
  record({" **ERROR**"});
  record({" Operacion *", operation, "* no valida"});
  core::ErrorIrrecuperable("PERFIL");
  return 1;
}

int PERMEM(std::string_view operation, WorkingArrays& w) {
  w.maxPer = kMaxPer;
  w.maxProp = kMaxProp;
  w.maxRel = kMaxRel;
  const std::string op = core::padded(operation, 4);
  int& reg = core::ESTADO.PosicionPerfiles;

  // The short way for lookups: while the registry reports the arrays unmoved, the positions kept
  // from the last call are still right. If they have moved, the call goes on to find each array by
  // name and registers it anew.
  if (op == "BUSC" && reg != 0) {
    int moved = 0;
    core::PUNTMD("PE", "IMMD", reg, moved);
    if (moved == 0) {
      w = kept;
      return 0;
    }
  }
  if (op != "ABRE" && op != "BUSC" && op != "CIER") {
    record({" **ERROR**"});
    record({" Operacion *", operation, "* no valida"});
    return permem_fails();
  }

  // Has to come before PONPREF so that it keeps the caller's prefix. The arrays are created, found
  // and deleted under the same fixed prefix, which makes them common to all callers.
  const PrefixGuard guard;
  if (core::PONPREF("####", "####") != 0) return permem_fails();
  const std::array<int*, 6> pos = positions(w);
  for (std::size_t a = 0; a < kWorkingArrays.size(); ++a) {
    const ArrayDef& d = kWorkingArrays[a];
    int failed = 0;
    if (op == "ABRE")
      failed = core::CREA(d.name, d.type, d.d1, d.d2, 1, *pos[a]);
    else if (op == "BUSC")
      failed = core::BUSCA(d.name, *pos[a]);
    else
      failed = core::BORRA(d.name);
    // Stops at the first array that fails. The guard still gives the caller its prefix back.
    if (failed != 0) return permem_fails();
  }
  // The old entry is withdrawn before a new one is made, and after CIER it would point at arrays
  // that are gone.
  unregister_positions();
  if (op == "CIER") {
    kept = WorkingArrays{};
    return 0;
  }
  register_positions(w);
  // The kept positions and the registered word must come from the same call, since the short way
  // above trusts one on the strength of the other.
  kept = w;
  return 0;
}

// Builds views onto the pool and copies nothing, so they hold only as long as the arrays stay
// where they are. The capacities come from w; the counts of rows, properties and relations are
// stored by the reader.
DatabaseArrays pool_arrays(const WorkingArrays& w) {
  DatabaseArrays t;
  t.PRPE = {core::DA(w.PRPE), static_cast<std::size_t>(w.maxPer) * w.maxProp};
  t.IPER = {core::CHA12(w.IPER), static_cast<std::size_t>(w.maxPer) * kLabelChars};
  t.IPRO = {core::CHA(w.IPRO), static_cast<std::size_t>(w.maxProp) * kNameChars};
  t.IDUN = {core::CHA8(w.IDUN), static_cast<std::size_t>(w.maxProp) * kUnitChars};
  t.IREL = {core::CHA(w.IREL), static_cast<std::size_t>(w.maxRel) * 2 * kNameChars};
  t.maxPer = w.maxPer;
  t.maxProp = w.maxProp;
  t.maxRel = w.maxRel;
  return t;
}

// One entry per possible row; row k of the table is entry k - 1.
std::span<int> pool_eligibility(const WorkingArrays& w) {
  return {core::LA(w.LCON), static_cast<std::size_t>(w.maxPer)};
}

// ---- BUSPROP / CARPRO / BUSMAG -------------------------------------------------------------

void BUSPROP(std::string_view name, std::string_view label, std::string_view property,
             std::string_view system, std::string_view notice, int& status, double& value,
             std::string_view extension) {
  // Needed because the path and the reader write status only when they fail.
  status = 0;
  value = 0.0;
  WorkingArrays w;
  if (PERMEM("BUSC", w) != 0) {
    status = 1;
    return;
  }
  // The arrays are located first and the file read into them afterwards, so each call reads its
  // database again and replaces the one loaded before.
  const std::string path = database_path(name, extension, status);
  if (status != 0) return;
  DatabaseArrays t = pool_arrays(w);
  int loaded = 0;
  LEEPER(path, t, loaded, status, notice);
  // The lookup runs only on a completely read table. Its own outcomes are 2 for an unknown label
  // and 3 for a property without a column.
  if (status == 0) CARPRO(label, name, property, system, notice, status, value, t);
}

void CARPRO(std::string_view label, std::string_view name, std::string_view property,
            std::string_view system, std::string_view notice, int& status, double& value,
            const DatabaseArrays& t) {
  value = 0.0;
  constexpr std::string_view kNotice = "** ERROR ** En carga de propiedades geometricas de perfiles (CARPRO)";

  const std::string label12 = core::padded(label, kLabelChars);
  int row = 0;
  // The first row with the label wins; both texts have the full label width, so trailing blanks do
  // not matter.
  for (int i = 1; i <= t.nPer && row == 0; ++i)
    if (t.label(i) == label12) row = i;
  if (row == 0) {
    status = 2;
    if (core::same_text(notice, "SI")) {
      core::STATUS = 1;
      const std::string n(core::trimmed(name));
      // The notice names the last profile of the table as a hint to where the series ends; an
      // empty table leaves it blank.
      const std::string last = t.nPer > 0 ? std::string(core::trimmed(t.label(t.nPer))) : std::string();
      const std::string lines[2] = {
          "No existe el perfil     :" + core::padded(n + " " + std::string(core::trimmed(label12)), 16),
          std::string("Último perfil de la gama:"_l1) + core::padded(n + " " + last, 16)};
      core::AVISOS("SEGUIR", lines, 80, 2);
      core::AVISOS_T("SEGUIR", kNotice);
    }
    return;
  }

  std::string resolved = core::padded(property, kNameChars);
  for (int j = 1; j <= t.nRel; ++j)
    if (t.alias(j) == resolved) {
      resolved = std::string(t.target(j));
      // The first relation found is applied and the search ends, so relations are not followed
      // from one to the next: with h to b and b to d, asking for h reads column b.
      break;
    }
  // A name starting with the digit 0 has no column to look for: the value stays 0.0 and the status
  // is not changed.
  if (resolved[0] == '0') return;

  int column = 0;
  for (int m = 1; m <= t.nProp && column == 0; ++m)
    if (t.name(m) == resolved) column = m;
  if (column == 0) {
    status = 3;
    return;
  }

  std::string magnitude;
  BUSMAG(resolved, magnitude);
  double factor = 1.0;
  // BUSMAG fills the name with blanks to its fixed width, hence the trimming. A dimensionless
  // property keeps the factor 1 and needs no unit.
  if (core::trimmed(magnitude) != "Adim") {
    std::string unit;
    // The factor leads from the unit of the column to that of the requested system. If the column
    // is in cm2 and the system in m2, 28.5 becomes 0.00285.
    if (input::UNISIS(system, magnitude, unit) != 0 ||
        input::FACUNI(t.unit(column), unit, factor) != 0) {
      core::STATUS = 1;
      core::AVISOS_T("SEGUIR", kNotice);
      return;
    }
  }
  value = factor * t.value(row, column);
}

int BUSMAG(std::string_view property, std::string& magnitude) {
  struct Entry {
    std::initializer_list<std::string_view> names;
    std::string_view magnitude;
  };
  // Case matters in these names: "E" is a stress and "e" a length. A property missing from the
  // table cannot be converted, so a new column name needs an entry here.
  static const std::array<Entry, 8> kTable{{
      {{"A", "Ay", "Az", "Aef"}, "AREA"},
      {{"Iy", "Iz", "It", "Im", "In"}, "MOM_INER"},
      {{"Wy", "Wz", "Wm", "Wn"}, "MOD_RESI"},
      {{"ry", "rz", "rm", "rn", "h", "b", "e", "e1", "e2", "ez", "r", "h1", "d", "De", "et"}, "LONGITUD"},
      {{"p"}, "PESO_UL"},
      {{"E", "G", "SigE", "SigT", "SigC", "SigP"}, "TENSION"},
      {{"Nu", "Alfa"}, "Adim"},
      {{"Rho"}, "PESO_ESP"},
  }};
  // Stays blank for the two label keywords, which return 0, and for an unknown name, which returns
  // 1.
  magnitude = std::string(kMagnitudeChars, ' ');
  const std::string p = core::padded(property, kNameChars);
  if (p == "PERF" || p == "CALI") return 0;
  for (const Entry& e : kTable)
    for (std::string_view n : e.names)
      if (core::padded(n, kNameChars) == p) {
        magnitude = core::padded(e.magnitude, kMagnitudeChars);
        return 0;
      }
  core::AVISOS_T("SEGUIR", " Propiedad de entrada " + std::string(core::trimmed(p)) + std::string(" no válida"_l1));
  core::STATUS = 1;
  core::AVISOS_T("ATENCION_NoA", "En BUSMAG");
  return 1;
}

// ---- BUSPER / SELPRO / ACCOND / ELIPER -------------------------------------------------------

int BUSPER(std::string_view series, std::string_view conditions, int count, std::string_view mode,
           std::string_view property_in, std::span<const double> values_in,
           std::string_view system_in, std::string_view property_out,
           std::span<double> values_out, std::string_view system_out, std::span<char> labels) {
  WorkingArrays w;
  if (PERMEM("BUSC", w) != 0) return 1;

  // The unit of each property in its own system.
  std::string unit_in, unit_out;
  for (auto [property, system, unit] :
       {std::tuple{property_in, system_in, &unit_in}, std::tuple{property_out, system_out, &unit_out}}) {
    // The label has no unit; its text stays empty, and column_factor does not read it because the
    // column is 0.
    if (is_label_keyword(property)) continue;
    std::string magnitude;
    BUSMAG(property, magnitude);
    if (input::UNISIS(system, magnitude, *unit) != 0) {
      core::ErrorIrrecuperable("BUSPER");
      return 1;
    }
  }

  // One set of arrays serves every series in turn. Each pass overwrites the table of the one
  // before, so everything needed from a series must be taken out within its pass.
  DatabaseArrays t = pool_arrays(w);
  const std::span<int> lcon = pool_eligibility(w);
  // A failure at any entry ends the call with 1; labels and values of the earlier entries have
  // been written by then.
  for (int i = 0; i < count; ++i) {
    const std::string name = element_text(series, i, kSeriesChars);
    const std::string condition = element_text(conditions, i, kLabelChars);
    int status = 0;
    const std::string path = database_path(name, ".PER", status);
    if (status != 0) return 1;
    int loaded = 0;
    LEEPER(path, t, loaded, status, "SI");
    if (loaded == 0) return 1;

    int column_in = 0, column_out = 0;
    if (SELPRO(path, t, property_in, property_out, column_in, column_out) != 0) return 1;
    double factor_in = 1.0, factor_out = 1.0;
    if (column_factor(t, column_in, unit_in, true, factor_in) != 0 ||
        column_factor(t, column_out, unit_out, false, factor_out) != 0)
      return 1;

    if (ACCOND(path, t, name, condition, lcon) != 0) return 1;
    const std::size_t at = static_cast<std::size_t>(i);
    // Stands in when labels is too short for this entry. It is blank on entry, and the label
    // chosen is then lost while the value can still be returned.
    std::array<char, kLabelChars> spare;
    spare.fill(' ');
    const std::span<char> label = (at + 1) * kLabelChars <= labels.size()
                                      ? labels.subspan(at * kLabelChars, kLabelChars)
                                      : std::span<char>(spare);
    // An entry beyond the values given is looked up with 0, and below a result beyond values_out
    // goes into a dummy.
    const double v_in = at < values_in.size() ? values_in[at] : 0.0;
    double dummy = 0.0;
    double& v_out = at < values_out.size() ? values_out[at] : dummy;
    if (ELIPER(mode, t, label, lcon, column_in, column_out, v_in, factor_in, v_out, path, property_in,
               condition) != 0)
      return 1;
    // ELIPER returns the value in the unit of the column. When the output is the label, the factor
    // is 1 and the caller's value is unchanged.
    v_out *= factor_out;
  }
  return 0;
}

int SELPRO(std::string_view path, const DatabaseArrays& t, std::string_view property_in,
           std::string_view property_out, int& column_in, int& column_out) {
  const auto resolve = [&t](std::string_view property) {
    std::string resolved = core::padded(property, kNameChars);
    const std::string p = resolved;
    // The comparison uses the original name p and not the name found so far, so a relation is not
    // applied to the result of another. If an alias is repeated, the last one counts.
    for (int j = 1; j <= t.nRel; ++j)
      if (t.alias(j) == p) resolved = std::string(t.target(j));
    return resolved;
  };
  const auto column_of = [&t](const std::string& resolved) {
    int column = 0;
    // Goes through all the columns, so the last of that name is taken; 0 means that there is none.
    for (int m = 1; m <= t.nProp; ++m)
      if (t.name(m) == resolved) column = m;
    return column;
  };
  const auto relation_records = [&t] {
    for (int j = 1; j <= t.nRel; ++j) record({" irel(", j, "1)=", t.alias(j), " irel(", j, "2)=", t.target(j)});
  };
  const std::string_view p = core::trimmed(path);

  // Column 0 tells ELIPER to work with the label. A property that is neither a label keyword nor
  // in the file cannot pass with 0, since it ends in the fatal report.
  column_in = 0;
  column_out = 0;
  if (!is_label_keyword(property_in)) {
    const std::string resolved = resolve(property_in);
    column_in = column_of(resolved);
    if (column_in == 0) {
      record({" **ERROR**"});
      record({" Propiedad de entrada *", core::padded(property_in, kNameChars), "* no incluida en archivo *", p, "*"});
      record({" Propiedad equivalente*", resolved, "*"});
      record({" Propiedad de salida *", core::padded(property_out, kNameChars), "*"});
      relation_records();
      core::ErrorIrrecuperable("SELPRO");
      return 1;
    }
  }
  if (!is_label_keyword(property_out)) {
    const std::string resolved = resolve(property_out);
    column_out = column_of(resolved);
    if (column_out == 0) {
      record({" **ERROR**"});
      record({" Propiedad de salida *", core::padded(property_out, kNameChars), "* no incluida en archivo *", p, "*"});
      record({" Propiedad equivalente*", resolved, "*"});
      record({" Propiedad de entrada *", core::padded(property_in, kNameChars), "*"});
      relation_records();
      // The dump is asked for by array name, and only when there is an errors unit to receive it.
      if (core::FICHSES.IFERR > 0) core::VUELCA("IREL", core::FICHSES.IFERR);
      core::ErrorIrrecuperable("SELPRO");
      return 1;
    }
  }
  return 0;
}

int ACCOND(std::string_view path, const DatabaseArrays& t, std::string_view series,
           std::string_view condition, std::span<int> LCON) {
  const std::string cond12 = core::padded(condition, kLabelChars);
  // The length is 12 less all the blanks, which for "200" leaves three characters. It fits a
  // condition without blanks inside.
  const std::size_t length = kLabelChars - static_cast<std::size_t>(std::count(cond12.begin(), cond12.end(), ' '));
  const std::string_view wanted = std::string_view(cond12).substr(0, length);
  // A blank condition, or one that is just the name of the series, admits every row.
  const bool all = core::same_text(cond12, series) || length == 0;

  int eligible = 0;
  for (int k = 1; k <= t.nPer; ++k) {
    bool ok = all;
    if (!ok) {
      // Series name and label, of which the condition must lie in the first 12 characters.
      const std::string text = core::padded(
          std::string(core::trimmed(series)) + std::string(core::trimmed(t.label(k))), 20);
      // Series "IPE" with label "200" gives "IPE200", so "IPE2", "200" or "20" all admit it. The
      // match may begin anywhere in the first 12 characters.
      ok = std::string_view(text).substr(0, kLabelChars).find(wanted) != std::string_view::npos;
    }
    // Every row of the table gets its mark, so nothing is left over from the series handled
    // before; marks beyond nPer are not written and must not be read.
    LCON[static_cast<std::size_t>(k - 1)] = ok ? 1 : 0;
    if (ok) ++eligible;
  }
  if (eligible == 0) {
    record({" ** ERROR **"});
    record({"    No hay perfiles con condicion *", condition, "*"});
    record({"    en el archivo de perfiles *", core::trimmed(path), "*"});
    core::ErrorIrrecuperable("ACCOND");
    return 1;
  }
  return 0;
}

int ELIPER(std::string_view mode, const DatabaseArrays& t, std::span<char> label,
           std::span<const int> LCON, int column_in, int column_out, double value_in,
           double factor_in, double& value_out, std::string_view path,
           std::string_view property_in, std::string_view condition) {
  // From here the value is in the unit of the column and can be compared with the table directly.
  const double v = value_in * factor_in;
  const std::string m = core::padded(mode, 4);
  // Copied now because label is both the text looked for and the place where the chosen one is
  // written at the end.
  const std::string label12 = core::padded(std::string_view(label.data(), label.size()), kLabelChars);

  int chosen = 0;
  for (int k = 1; k <= t.nPer; ++k) {
    if (LCON[static_cast<std::size_t>(k - 1)] == 0) continue;
    // Without an input column the profile is chosen by its label, and mode and value play no part.
    if (column_in == 0) {
      if (t.label(k) == label12) chosen = k;
      continue;
    }
    const double p = t.value(k, column_in);
    if (m == "PACT") {
      // The last eligible row within the margin is kept. With properties 100, 150 and 200, a value
      // of 150 finds the second and a value of 120 finds none.
      if (v * kBelow <= p && p <= v * kAbove) chosen = k;
    } else if (m == "PSUP") {
      // The smallest property not below the value: among 100, 150 and 200, 120 chooses 150. The
      // strict comparison keeps the earlier row when two are equal.
      if (p >= v * kBelow && (chosen == 0 || p < t.value(chosen, column_in))) chosen = k;
    } else if (m == "PINF") {
      // The counterpart from below: 120 chooses 100. The margin lets a property count that exceeds
      // the value only by rounding.
      if (p <= v * kAbove && (chosen == 0 || p > t.value(chosen, column_in))) chosen = k;
    }
  }

  // Also reached with a mode that is none of the three, since no row is then chosen. Label and
  // value are left as they were.
  if (chosen == 0) {
    const std::string_view p = core::trimmed(path);
    record({" **ERROR**"});
    record({" En el archivo *", p, "*"});
    if (column_in == 0) {
      record({" No hay perfil con etiqueta *", label12, "* y condicion de diseno *", condition, "*"});
    } else {
      record({" No hay perfil con propiedad *", core::padded(property_in, kNameChars), "* y condicion de diseno *",
              condition, "*"});
      std::string_view word = mode;
      if (m == "PSUP") word = "superior";
      if (m == "PINF") word = "inferior";
      if (m == "PACT") word = "igual";
      // The value shown is the converted one, in the unit of the column and not in that of the
      // caller.
      record({word, " al valor (", v, ")"});
    }
    return 1;
  }
  core::put_field(label.data(), label.size(), t.label(chosen));
  // Without an output column the result is the label alone and value_out is not touched.
  if (column_out > 0) value_out = t.value(chosen, column_out);
  return 0;
}

}  // namespace model
