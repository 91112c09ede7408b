// The work-file table: registration, units, names and the listing of every
// scratch file of the program (see work_files.hpp for the entry layout).
//
// The table lives in the pool as "TCF1"; the service keeps beside it the
// entry count, the owner key, the work folder and the pool of units 10..29.
// Every path that takes a unit gives it back when it fails, and a unit is
// only closed by this service when the table holds it (flagged in use) and
// the file it holds is the entry's, so units opened by other parts of the
// program are never touched.
#include "core/work_files.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/file_errors.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"

namespace core {

using namespace literals;

namespace {

constexpr std::string_view kHeader = "** ERROR ** En gestión de archivos "_l1;
constexpr std::string_view kTable = "TCF1";
constexpr std::string_view kBlank4 = "    ";

// Layout of the listing (also the layout of the table's own file).
constexpr std::string_view kListingHead =
    "(/' TABLA DE archivoS EN DISCO'/1X,26('=')/' Raiz (base)         = ',A4/"
    "' Numero de elementos =',I5//)";
constexpr std::string_view kListingTitles =
    "(' archivo Tipo Unidad','   Filas  Colum.  Planos Tipo Forma'/1X,54('='))";
constexpr std::string_view kListingEntry = "(4X,A4,4X,A1,1X,I6,3(2X,I6),1X,A4,5X,A1)";

WorkFileState make_initial_state() {
  WorkFileState s;
  for (int i = 0; i < kWorkUnits; ++i) s.units[static_cast<std::size_t>(i)] = kFirstWorkUnit + i;
  return s;
}

WorkFileState& st() {
  static WorkFileState s = make_initial_state();
  return s;
}

bool is_pool_unit(int u) { return u >= kFirstWorkUnit && u < kFirstWorkUnit + kWorkUnits; }
int& slot(int u) { return st().units[static_cast<std::size_t>(u - kFirstWorkUnit)]; }
bool in_use(int u) { return is_pool_unit(u) && slot(u) < 0; }
void mark_in_use(int u) { slot(u) = -u; }

// The first unit free in the pool and not held by any other part of the
// program (the mesh generator keeps unit 22 open, for one).
int take_unit() {
  for (int v : st().units)
    if (v > 0 && !unit_is_open(v)) return v;
  return 0;
}

char first_char(std::string_view s) { return s.empty() ? ' ' : s.front(); }

std::int32_t word_of_text(std::string_view t) {
  char c[4];
  put_field(c, 4, t);
  std::int32_t w;
  std::memcpy(&w, c, 4);
  return w;
}

std::string text_of_word(std::int32_t w) {
  char c[4];
  std::memcpy(c, &w, 4);
  return std::string(c, 4);
}

// Word j of row i of the table at position pos.
std::int32_t& word(int pos, int i, int j, int rows = kWorkFileRows) {
  return *IA(static_cast<std::int64_t>(pos) + (i - 1) + static_cast<std::int64_t>(j - 1) * rows);
}

WorkFileEntry entry_at(int pos, int i) {
  WorkFileEntry e;
  e.key = text_of_word(word(pos, i, 1));
  e.kind = text_of_word(word(pos, i, 2))[0];
  e.unit = word(pos, i, 3);
  e.rows = word(pos, i, 4);
  e.columns = word(pos, i, 5);
  e.layers = word(pos, i, 6);
  e.type = text_of_word(word(pos, i, 7));
  e.form = text_of_word(word(pos, i, 8))[0];
  return e;
}

void put_entry(int pos, int i, const WorkFileEntry& e) {
  word(pos, i, 1) = word_of_text(e.key);
  word(pos, i, 2) = word_of_text(std::string(1, e.kind));
  word(pos, i, 3) = e.unit;
  word(pos, i, 4) = e.rows;
  word(pos, i, 5) = e.columns;
  word(pos, i, 6) = e.layers;
  word(pos, i, 7) = word_of_text(e.type);
  word(pos, i, 8) = word_of_text(std::string(1, e.form));
}

bool table_exists() {
  int flag = 0;
  EXISTE(kTable, flag);
  return flag == 1;
}

// First k characters of an entry's key against the key's.
bool key_matches(std::string_view entry_key, std::string_view key, std::size_t k) {
  return padded(entry_key, 4).substr(0, k) == padded(key, 4).substr(0, k);
}

int find_row(int pos, std::string_view key, std::size_t k) {
  for (int i = 1; i <= st().count; ++i)
    if (key_matches(text_of_word(word(pos, i, 1)), key, k)) return i;
  return 0;
}

// The name of a key, with no side effect; empty for a blank key.
std::string name_of(std::string_view key) {
  if (trimmed(key).empty()) return {};
  const auto c = static_cast<std::size_t>(std::count_if(key.begin(), key.end(), [](char ch) {
    return ch != ' ';
  }));
  std::string name(trimmed(st().folder));
  name += st().owner;
  name += key.substr(0, c);
  return name;
}

// Closes a work file still open on the unit the entry records, when the
// pool holds that unit for this very file, and frees the unit.
int release_unit_of(std::string_view key, int unit) {
  if (!in_use(unit)) return 0;
  const std::string name = name_of(key);
  if (name.empty() || unit_of_file(name) != unit) return 0;
  const int ios = close_unit(unit);
  LIBERAF(unit);
  return ios;
}

void close_unit1_if(std::string_view name) {
  if (unit_is_open(kTableFileUnit) && unit_file_name(kTableFileUnit) == name)
    close_unit(kTableFileUnit);
}

std::string list_text(std::initializer_list<FmtArg> items) { return list_directed(items); }

void notice_cierra(std::string_view key, int unit, int ios) {
  AVISOS_T("SEGUIR",
           list_text({"Operacion CIERRA. Nombre,unidad,ios =", key, unit, ios}));
}

// Reads the table's own file into TCF1 (its name is current); 0 or 1.  A
// file that cannot be read as a table (empty or cut short by a full disk,
// or damaged) sets `damage` to the read's status and gives 0: the caller
// starts the table anew.
int reread_table(std::string_view name, int& damage) {
  damage = 0;
  int ios = open_unit(kTableFileUnit, name, OpenStatus::Old, Form::Formatted);
  if (ios != 0) {
    FALLOF("3001 ", ios);
    return 1;
  }
  auto fail_read = [&](int status) {
    close_unit1_if(name);
    damage = status;
    return 0;
  };
  std::string rec;
  std::string rec5;
  for (int r = 1; r <= 5; ++r) {
    if ((ios = read_record(kTableFileUnit, rec)) != 0) return fail_read(ios);
    if (r == 5) rec5 = rec;
  }
  std::int32_t n = 0;
  if (!read_integer_field(padded(rec5, 27).substr(22, 5), n)) return fail_read(kIoBadRecord);
  // A count beyond the capacity is a corrupt file: nothing is written past row 100.
  if (n < 0 || n > kWorkFileRows) return fail_read(kIoBadRecord);
  if (n > 0) {
    for (int r = 6; r <= 9; ++r)
      if ((ios = read_record(kTableFileUnit, rec)) != 0) return fail_read(ios);
    int pos = 0;
    if (BUSCA(kTable, pos) != 0) {
      close_unit1_if(name);
      return 1;
    }
    for (int i = 1; i <= n; ++i) {
      if ((ios = read_record(kTableFileUnit, rec)) != 0) return fail_read(ios);
      const std::string l = padded(rec, 55);
      WorkFileEntry e;
      e.key = l.substr(4, 4);
      e.kind = l[12];
      e.type = l.substr(45, 4);
      e.form = l[54];
      if (!read_integer_field(std::string_view(l).substr(14, 6), e.unit) ||
          !read_integer_field(std::string_view(l).substr(22, 6), e.rows) ||
          !read_integer_field(std::string_view(l).substr(30, 6), e.columns) ||
          !read_integer_field(std::string_view(l).substr(38, 6), e.layers))
        return fail_read(kIoBadRecord);
      put_entry(pos, i, e);
      st().count = i;
    }
  }
  if ((ios = close_unit(kTableFileUnit)) != 0) {
    FALLOF("3004 ", ios);
    return 1;
  }
  return 0;
}

}  // namespace

// ---- shared steps -------------------------------------------------------

const WorkFileState& work_file_state() { return st(); }

void work_file_line(std::initializer_list<FmtArg> items) {
  write_record(st().error_unit, list_directed(items));
}

void work_file_error(std::initializer_list<FmtArg> items) {
  std::vector<FmtArg> all;
  all.reserve(items.size() + 1);
  all.emplace_back(kHeader);
  all.insert(all.end(), items.begin(), items.end());
  write_record(st().error_unit, list_directed(all));
}

void work_file_trace(std::string_view operation, std::string_view key) {
  if (!st().trace) return;
  if (key.empty())
    write_fmt(st().error_unit, "(2A)", {" Operacion ", operation});
  else
    write_fmt(st().error_unit, "(4A)", {" Operacion ", operation, " para el elemento ", key});
}

void FALLOF(std::string_view code, int iostat) {
  // The failure with the whole file name, broken between words into lines
  // of 80 characters, then its reason in words.
  constexpr int kLinea = 80;
  std::vector<std::string> lines =
      LineasPartidas(list_text({kHeader, code, trimmed(st().current_name), " ", iostat}), kLinea);
  lines.push_back("   " + MotivoFallo(iostat));
  for (std::string& l : lines) l = padded(l, kLinea);
  AVISOS("SEGUIR", lines, kLinea, static_cast<int>(lines.size()));
}

bool read_integer_field(std::string_view field, std::int32_t& value) {
  std::int64_t v = 0;
  bool negative = false, sign_seen = false, digit_seen = false;
  for (char c : field) {
    if (c == ' ') continue;  // blanks are ignored
    if ((c == '+' || c == '-') && !sign_seen && !digit_seen) {
      sign_seen = true;
      negative = c == '-';
    } else if (c >= '0' && c <= '9') {
      digit_seen = true;
      v = v * 10 + (c - '0');
      if (v > 2147483648LL) return false;
    } else {
      return false;
    }
  }
  if (sign_seen && !digit_seen) return false;
  if (negative) v = -v;
  if (v > 2147483647LL) return false;
  value = static_cast<std::int32_t>(v);
  return true;
}

int NOMBREF(std::string_view key, std::string& name) {
  if (trimmed(key).empty()) {
    work_file_error({"3010 ", " *", key, "*"});
    return 1;
  }
  name = name_of(key);
  st().current_name = name;
  return 0;
}

int LIBERAF(int unit) {
  if (!is_pool_unit(unit)) return 1;
  slot(unit) = unit;
  return 0;
}

int BUSCAF(std::string_view key, int& entry) {
  if (!table_exists()) return 2;
  int pos = 0;
  if (BUSCA(kTable, pos) != 0) return 2;
  entry = find_row(pos, key, std::min<std::size_t>(key.size(), 4));
  return entry == 0 ? 1 : 0;
}

int read_work_file_entry(int i, WorkFileEntry& e) {
  if (i < 1 || i > st().count || !table_exists()) return 1;
  int pos = 0;
  if (BUSCA(kTable, pos) != 0) return 1;
  e = entry_at(pos, i);
  return 0;
}

int append_work_file_entry(const WorkFileEntry& e) {
  int pos = 0;
  if (!table_exists() || BUSCA(kTable, pos) != 0) return 1;
  if (st().count >= kWorkFileRows) return 2;
  ++st().count;
  put_entry(pos, st().count, e);
  return 0;
}

int QUITAF(int i) {
  int pos = 0;
  if (i < 1 || i > st().count || BUSCA(kTable, pos) != 0) return 1;
  const WorkFileEntry e = entry_at(pos, i);
  if (e.kind == 'L' && e.unit > 0) release_unit_of(e.key, e.unit);
  const int n = st().count;
  for (int r = i; r < n; ++r)
    for (int j = 1; j <= kWorkFileWords; ++j) word(pos, r, j) = word(pos, r + 1, j);
  for (int j = 1; j <= kWorkFileWords; ++j) word(pos, n, j) = 0;
  st().count = n - 1;
  return 0;
}

// ---- the table's life -----------------------------------------------------

int CAMIFD(std::string_view folder) {
  const std::size_t n = std::min(folder.size(), kWorkFolderLength);
  st().folder = std::string(trimmed(folder.substr(0, n)));
  return 0;
}

int UNITF() {
  st().listing_unit = FICHSES.IFEVD;
  st().error_unit = FICHSES.IFERR;
  return 0;
}

int CierraArchivosTrabajo() {
  work_file_trace("CierraArchivosTrabajo");
  int rc = 0;
  if (table_exists()) {
    if (CIERRA("TODO") != 0) rc = 1;
    if (BORRAF("TODO") != 0) rc = 1;
  }
  // Work files still open with no entry (the pool was emptied under the
  // table) are scratch files of this service too.
  for (int u = kFirstWorkUnit; u < kFirstWorkUnit + kWorkUnits; ++u) {
    if (in_use(u) && unit_is_open(u)) close_unit(u, true);
    LIBERAF(u);
  }
  return rc;
}

int INICIF(std::string_view owner, std::string_view folder) {
  // The files of the table held until now are closed and deleted before it
  // is discarded, so that no unit handed out again is still connected.
  CierraArchivosTrabajo();

  WorkFileState& s = st();
  s.trace = false;
  auto failure = [&] {
    work_file_line({"999 Operacion INICIF"});
    return 1;
  };
  if (CAMIFD(folder) != 0) return failure();
  s.listing_unit = FICHSES.IFEVD;
  s.error_unit = FICHSES.IFERR;
  s.owner = padded(owner.substr(0, std::min<std::size_t>(owner.size(), 4)), 4);
  for (int u = kFirstWorkUnit; u < kFirstWorkUnit + kWorkUnits; ++u) LIBERAF(u);
  s.count = 0;

  if (table_exists() && BORRA(kTable) != 0) return failure();
  int pos = 0;
  if (CREA(kTable, "E", kWorkFileRows, kWorkFileWords, 1, pos) != 0) return failure();

  std::string name;
  if (NOMBREF(kTable, name) != 0) return failure();
  if (!file_exists(name)) return 0;
  int damage = 0;
  if (reread_table(name, damage) != 0) return failure();
  if (damage == 0) return 0;
  // The damaged table is rebuilt empty: the work files it listed are made
  // again when they are asked for.
  if (BORRA(kTable) != 0 || CREA(kTable, "E", kWorkFileRows, kWorkFileWords, 1, pos) != 0) return failure();
  s.count = 0;
  delete_file(name);
  AvisoArchivo("ATENCION", "* ATENCION * La tabla de archivos de trabajo estaba dañada y se ha rehecho:"_l1, name,
               MotivoFallo(damage));
  return 0;
}

int ACABAF() {
  work_file_trace("ACABAF");
  auto failure = [] {
    work_file_line({"999 Operacion ACABAF"});
    return 1;
  };
  if (!table_exists()) {
    int pos = 0;
    if (CREA(kTable, "E", kWorkFileRows, kWorkFileWords, 1, pos) != 0) return failure();
    st().count = 0;
  }
  std::string name;
  if (NOMBREF(kTable, name) != 0) return failure();
  int ios = open_unit(kTableFileUnit, name, OpenStatus::Replace, Form::Formatted);
  if (ios != 0) {
    FALLOF("3001 ", ios);
    return failure();
  }
  if (ESCRIU(kTableFileUnit, st().error_unit, kTable, st().count, kWorkFileRows, st().owner,
             kHeader) != 0) {
    close_unit1_if(name);
    return failure();
  }
  if ((ios = close_unit(kTableFileUnit)) != 0) {
    st().current_name = name;
    FALLOF("3004 ", ios);
    return failure();
  }
  if (BORRA(kTable) != 0) return failure();
  st().count = 0;
  return 0;
}

// ---- work files -----------------------------------------------------------

int CONECTAF(std::string_view key, std::string_view form, ConnectMode mode, int& unit,
             int record_length) {
  unit = 0;
  if (padded(key, 4) == "TODO") {
    work_file_error({" 2350"});
    return 1;
  }
  std::string name;
  if (NOMBREF(key, name) != 0) return 2;
  const bool exists = file_exists(name);
  int pos = 0;
  if (BUSCA(kTable, pos) != 0) return 2;

  int row = find_row(pos, key, 4);
  if (row != 0) {
    const WorkFileEntry e = entry_at(pos, row);
    if (mode == ConnectMode::Open) record_length = e.rows;
    if (!exists) {
      if (QUITAF(row) != 0) return 2;
      row = 0;
    } else if (e.kind != 'L') {
      work_file_error({"2300 ", key});
      return 1;
    }
  }
  // Not registered: the file is created, or an existing one opened, and
  // registered either way, so that CIERRA gives its unit back.

  const int u = take_unit();
  if (u == 0) {
    work_file_error({"2352 ", key});
    return 1;
  }
  const char f = first_char(form);
  if (f != 'U' && f != 'F') {
    work_file_error({"2354 ", key, " ", std::string_view(&f, 1)});
    return 1;
  }
  // A full table is found before anything is opened or created.
  if (row == 0 && st().count >= kWorkFileRows) return 2;

  const int ios =
      open_unit(u, name, OpenStatus::Unknown, f == 'U' ? Form::Unformatted : Form::Formatted);
  if (ios != 0) {
    FALLOF("3001 ", ios);
    return 2;
  }
  mark_in_use(u);
  unit = u;
  if (row != 0) {
    word(pos, row, 3) = u;
    return 0;
  }
  WorkFileEntry e;
  e.key = padded(key, 4);
  e.kind = 'L';
  e.unit = u;
  e.rows = record_length;
  e.form = f;
  append_work_file_entry(e);
  return 0;
}

int CREAF(std::string_view key, std::string_view form, int& unit, int record_length) {
  work_file_trace("CREAF", key);
  const int r = CONECTAF(key, form, ConnectMode::Create, unit, record_length);
  if (r == 2)
    AVISOS_T("SEGUIR", list_text({"Operacion CREAF. Nombre,forma,numu,recl =", key,
                                  std::string_view(form.substr(0, std::min<std::size_t>(form.size(), 1))),
                                  unit, record_length}));
  return r == 0 ? 0 : 1;
}

int ABRE(std::string_view key, std::string_view form, int& unit) {
  work_file_trace("ABRE", key);
  const int r = CONECTAF(key, form, ConnectMode::Open, unit, 0);
  if (r == 2) work_file_line({"999 Operacion ABRE"});
  return r == 0 ? 0 : 1;
}

int CIERRA(std::string_view key) {
  work_file_trace("CIERRA", key);
  if (padded(key, 4) == "TODO") {
    int rc = 0;
    int pos = 0;
    if (table_exists() && BUSCA(kTable, pos) == 0) {
      for (int i = 1; i <= st().count; ++i) {
        const WorkFileEntry e = entry_at(pos, i);
        if (e.kind != 'L' || e.unit <= 0) continue;
        st().current_name = name_of(e.key);
        const int ios = release_unit_of(e.key, e.unit);
        word(pos, i, 3) = -e.unit;
        if (ios != 0) {
          FALLOF("3004 ", ios);
          notice_cierra(e.key, e.unit, ios);
          rc = 1;
        }
      }
    } else {
      rc = 1;
    }
    for (int u = kFirstWorkUnit; u < kFirstWorkUnit + kWorkUnits; ++u) {
      if (in_use(u) && unit_is_open(u)) close_unit(u);
      LIBERAF(u);
    }
    return rc;
  }

  std::string name;
  if (NOMBREF(key, name) != 0) {
    notice_cierra(key, 0, 0);
    return 1;
  }
  const bool exists = file_exists(name);
  const int connected = unit_of_file(name);
  int pos = 0;
  if (BUSCA(kTable, pos) != 0) {
    notice_cierra(key, 0, 0);
    return 1;
  }
  const int row = find_row(pos, key, 4);
  if (row != 0) {
    const WorkFileEntry e = entry_at(pos, row);
    if (!exists) return QUITAF(row);
    if (e.kind != 'L') {
      work_file_error({"2400 ", key});
      return 1;
    }
    // An entry already closed stays closed; a unit recorded by an earlier
    // run (re-read table) is not this file's and is left alone.
    if (e.unit <= 0) return 0;
    word(pos, row, 3) = -e.unit;
    const int ios = connected == e.unit ? release_unit_of(e.key, e.unit) : 0;
    if (ios != 0) {
      FALLOF("3004 ", ios);
      notice_cierra(key, e.unit, ios);
      return 1;
    }
    return 0;
  }
  // Not registered: only a unit of the pool that holds the file is closed.
  if (!exists || !in_use(connected)) return 0;
  const int ios = close_unit(connected);
  LIBERAF(connected);
  if (ios != 0) {
    FALLOF("3004 ", ios);
    notice_cierra(key, connected, ios);
    return 1;
  }
  return 0;
}

int EXISTF(std::string_view key, int& answer) {
  work_file_trace("EXISTF", key);
  answer = 0;
  auto failure = [] {
    work_file_line({"999 Operacion EXISTF"});
    return 1;
  };
  std::string name;
  if (NOMBREF(key, name) != 0) return failure();
  const bool exists = file_exists(name);
  int pos = 0;
  if (BUSCA(kTable, pos) != 0) return failure();
  const int row = find_row(pos, key, std::min<std::size_t>(key.size(), 4));
  if (row == 0) return 0;
  if (exists) {
    answer = 1;
    return 0;
  }
  if (QUITAF(row) != 0) return failure();
  return 0;
}

int BORRAF(std::string_view key) {
  work_file_trace("BORRAF");
  auto failure = [] {
    work_file_line({"999 Operacion BORRAF"});
    return 1;
  };
  int pos = 0;
  if (BUSCA(kTable, pos) != 0) return failure();
  const bool all = padded(key, 4) == "TODO";
  const std::size_t k = std::min<std::size_t>(key.size(), 4);
  for (int i = st().count; i >= 1; --i) {
    const WorkFileEntry e = entry_at(pos, i);
    if (!all && !key_matches(e.key, key, k)) continue;
    std::string name;
    if (NOMBREF(e.key, name) != 0) return failure();
    const int connected = unit_of_file(name);
    int ios = 0;
    if (connected != 0)
      ios = close_unit(connected, true);
    else if (file_exists(name))
      ios = delete_file(name);
    if (ios != 0) {
      FALLOF("3004 ", ios);
      return failure();
    }
    QUITAF(i);
    if (connected != 0) LIBERAF(connected);
  }
  return 0;
}

// ---- listings and switches ---------------------------------------------

int ESCRIU(int unit, int error_unit, std::string_view table_name, int count, int rows,
           std::string_view owner, std::string_view header) {
  int pos = 0;
  if (BUSCA(table_name, pos) != 0) {
    write_list(error_unit, {"Operacion ESCRIU"});
    return 1;
  }
  auto write_failed = [unit](int ios) {
    st().current_name = unit_file_name(unit);
    FALLOF("3003 ", ios);
    return 1;
  };
  if (int ios = write_fmt(unit, kListingHead, {padded(owner, 4), count})) return write_failed(ios);
  if (count == 0) return 0;
  if (int ios = write_fmt(unit, kListingTitles, {})) return write_failed(ios);
  const int n = std::clamp(count, 0, rows);
  for (int i = 1; i <= n; ++i) {
    const std::string key = text_of_word(word(pos, i, 1, rows));
    const std::string kind(1, text_of_word(word(pos, i, 2, rows))[0]);
    const std::string form(1, text_of_word(word(pos, i, 8, rows))[0]);
    int ios = 0;
    if (kind == "L") {
      ios = write_fmt(unit, kListingEntry,
                      {key, kind, word(pos, i, 3, rows), 0, 0, 0, kBlank4, form});
    } else if (kind == "M") {
      ios = write_fmt(unit, kListingEntry,
                      {key, kind, 0, word(pos, i, 4, rows), word(pos, i, 5, rows),
                       word(pos, i, 6, rows), text_of_word(word(pos, i, 7, rows)), form});
    } else {
      write_list(error_unit, {header, "2800 ", key, " ", kind});
      return 1;
    }
    if (ios != 0) return write_failed(ios);
  }
  return 0;
}

int TABLAF() {
  work_file_trace("TABLAF");
  // Without an evolution file there is nowhere to list the table.
  if (!unit_is_open(st().listing_unit)) return 0;
  return ESCRIU(st().listing_unit, st().error_unit, kTable, st().count, kWorkFileRows, st().owner,
                kHeader);
}

int ACTIVF(int& flag, std::string& owner) {
  work_file_trace("ACTIVF");
  flag = table_exists() ? 1 : 0;
  owner = flag ? st().owner : std::string(kBlank4);
  return 0;
}

int TRAZAF(std::string_view onoff) {
  work_file_trace("TRAZAF");
  const std::string t = padded(onoff, 2);
  if (t == "SI") {
    st().trace = true;
  } else if (t == "NO") {
    st().trace = false;
  } else {
    work_file_error({"2900 ", onoff});
    return 1;
  }
  return 0;
}

}  // namespace core
