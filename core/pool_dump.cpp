// MEMDIN: the pool's report on itself (VUELCA): the occupation summary, the
// table of contents of the directory, the contents of chosen arrays and a
// dump of every word.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "core/pool_internal.hpp"
#include "core/text.hpp"
#include "core/units.hpp"

namespace core {

using namespace pool;

namespace {

// Entry i labels figure i of the array that figures() fills; figure_lines pairs the two by index
// alone, so a change of order must be made in both places.
constexpr std::array<std::string_view, 9> kFigureLabels = {
    " Longitud total         =", " Numero de subtiras     =", " Ocupacion de la T.C.   =",
    " Memoria ocupada        =", " Memoria disponible     =", " Numero de huecos       =",
    " Memoria total en huecos=", " Mayor hueco            =", " Memoria utilizada      =",
};

// Writes the records of a formatted write; 0 or the I/O status.
int put(int unit, std::string_view format, std::span<const FmtArg> items) {
  // The first record that fails ends the loop and its status is returned; the records written
  // before it stay on the unit.
  for (const std::string& r : fmt_records(format, items))
    if (int rc = write_record(unit, r)) return rc;
  return 0;
}
int put(int unit, std::string_view format, std::initializer_list<FmtArg> items) {
  // The list's storage lasts only until the call ends, so the span must not be kept beyond it.
  return put(unit, format, std::span<const FmtArg>(items.begin(), items.size()));
}

void blank(int unit) { write_record(unit, ""); }

// The nine figures of the occupation; false when a type word is refused.
bool figures(std::array<std::int64_t, 9>& f) {
  const PoolState& s = state().pub;
  std::int64_t holes = 0, hole_words = 0, largest = 0;
  // Only holes are decoded here, so a refused type word in an ordinary array does not make this
  // return false. On failure f keeps its previous values, since it is assigned only after the
  // loop.
  for (std::int64_t k = 1; k <= s.entries; ++k) {
    if (!is_hole(k)) continue;
    Entry e;
    if (read_entry(top_of(k), e) != 0) return false;
    ++holes;
    hole_words += e.length;
    largest = std::max(largest, e.length);
  }
  // The order is that of kFigureLabels. Each directory entry takes nine words, counted apart from
  // last_word: with 10 entries, last_word 1000 and 200 words in holes, the directory takes 90,
  // kPoolWords - 1090 remain available and 800 are in use.
  f = {kPoolWords,
       s.entries,
       9LL * s.entries,
       s.last_word,
       kPoolWords - 9LL * s.entries - s.last_word,
       holes,
       hole_words,
       largest,
       s.last_word - hole_words};
  return true;
}

void figure_lines(int unit, const std::array<std::int64_t, 9>& f) {
  for (std::size_t i = 0; i < f.size(); ++i) put(unit, "(A,I11)", {kFigureLabels[i], num(f[i])});
}

void table_of_contents(int unit, const std::array<std::int64_t, 9>& f) {
  blank(unit);
  put(unit, "(A/1X,A/)", {" Tabla de Contenidos de la MEMORIA DINAMICA", std::string(42, '_')});
  figure_lines(unit, f);
  blank(unit);
  put(unit, "('  NUM.  PREFIJO ',14X,'MATRIZ',19X,'    TIPO   OCUPAC.','    POSIC.   PUNTERO')", {});
  put(unit, "(42X,'MEMORIA INICIAL')", {});
  // The widths follow the row format of table_rows: the name (8) and the bracketed dimensions (34)
  // make the 42 dashes, then come the type and three columns of ten.
  put(unit, "(' ----- -------- ',A,' ----',3('   -------'))", {std::string(42, '-')});
  blank(unit);
}

// The rows of the table of contents; false when a type word is refused.
bool table_rows(int unit) {
  const PoolState& s = state().pub;
  // Unlike figures, this decodes every entry, holes included, so it can fail after some rows have
  // already been written.
  for (std::int64_t k = 1; k <= s.entries; ++k) {
    Entry e;
    if (read_entry(top_of(k), e) != 0) return false;
    put(unit, "(1X,I5,1X,2A4,1X,A8,'(',I10,',',I10,',',I10,')',1X,A4,3I10)",
        {num(k), e.prefix1(), e.prefix2(), e.name_text(), e.nf, e.nc, e.np, e.type_text(), num(e.length),
         e.start, num(e.position)});
  }
  return true;
}

void summary(int unit, const std::array<std::int64_t, 9>& f) {
  blank(unit);
  put(unit, "(A/1X,A/)", {" Resumen de Contenidos de la MEMORIA DINAMICA", std::string(44, '_')});
  figure_lines(unit, f);
}

void word_dump(int unit, const std::array<std::int64_t, 9>& f) {
  blank(unit);
  put(unit, "(A/1X,A/)", {" Volcado de la MEMORIA DINAMICA", std::string(30, '-')});
  figure_lines(unit, f);
  blank(unit);
  put(unit, "(' Posic.',6X,'IA2',15X,'IA',9X,'RA',13X,'DA',5X,'LA',2X,'CHA')", {});
  put(unit, "(1X,A,1X,A,1X,A,1X,A,1X,A,1X,A,1X,A,1X,A)",
      {std::string(6, '-'), std::string(6, '-'), std::string(6, '-'), std::string(11, '-'),
       std::string(14, '-'), std::string(14, '-'), std::string(2, '-'), std::string(4, '-')});
  blank(unit);
  // Forty million lines: a unit that stops taking them ends the dump.
  for (std::int64_t w = 1; w < kPoolWords; w += 2) {
    if (put(unit, "(1X,I6,1X,I6,1X,I6,1X,I11,1X,E15.8,1X,D15.8,1X,L2,1X,A4)",
            {num(w), *IA2(2 * w - 1), *IA2(2 * w), *IA(w), *RA(w), *DA((w + 1) / 2), *LA(w) != 0,
             std::string_view(CHA(w), 4)}) != 0)
      return;
    if (put(unit, "(1X,I6,1X,I6,1X,I6,1X,I11,1X,E15.8,16X,L2,1X,A4)",
            {num(w + 1), *IA2(2 * w + 1), *IA2(2 * w + 2), *IA(w + 1), *RA(w + 1), *LA(w + 1) != 0,
             std::string_view(CHA(w + 1), 4)}) != 0)
      return;
  }
}

// Layout of the contents of an array of one type.
struct ContentsLayout {
  // Must equal the repeat count in both formats below, since contents passes up to this many
  // column numbers, and as many elements after the row number.
  int columns;                   // columns per group
  std::string_view column_head;  // "   F/C" and the column numbers
  std::string_view row;          // a row of elements
};

ContentsLayout layout_for(char letter, int size) {
  switch (letter) {
    case 'E':
      if (size == 2) return {10, "(/'   F/C',10I7)", "(1X,I5,10I7)"};
      return {5, "(/'   F/C',5I12)", "(1X,I5,5I12)"};
    case 'R': return {5, "(/'   F/C',5(I11,4X))", "(1X,I5,5E15.8)"};
    case 'D': return {5, "(/'   F/C',5(I11,4X))", "(1X,I5,5D15.8)"};
    case 'L': return {10, "(/'   F/C',10I4)", "(1X,I5,10L4)"};
    default:
      // Character arrays are laid out by element size: short ones share a line, while sizes of 40
      // and those not listed get one element per line.
      switch (size) {
        case 4: return {10, "(/'   F/C',10(1X,I4))", "(1X,I5,10(1X,A4))"};
        case 8:
        case 12: return {5, "(/'   F/C',5(9X,I4))", "(1X,I5,5(1X,A12))"};
        case 40: return {1, "(/'   F/C',35X,I5)", "(1X,I5,1X,A40)"};
        default: return {1, "(/'   F/C',35X,I5)", "(1X,I5,1X,A70)"};
      }
  }
}

// Element number n (from 0) of the array as an output item.
FmtArg element(const Entry& e, std::int64_t n) {
  // The position is already an index in units of the array's own element type, so n is added
  // without scaling.
  const std::int64_t p = e.position + n;
  switch (e.letter) {
    case 'E': return e.size == 2 ? FmtArg(*IA2(p)) : FmtArg(*IA(p));
    case 'R': return FmtArg(*RA(p));
    case 'D': return FmtArg(*DA(p));
    case 'L': return FmtArg(*LA(p) != 0);
    // Character elements are counted from the start of the pool in steps of their size: with size
    // 8, p = 3 begins 16 characters after CHA(1).
    default: return FmtArg(std::string_view(CHA(1) + (p - 1) * e.size, static_cast<std::size_t>(e.size)));
  }
}

void contents(int unit, const Entry& e) {
  // The leading '1' is the Fortran carriage control for a new page.
  put(unit, "('1Contenido de la matriz',3(1X,A8),'(',I5,',',I5,',',I5,')')",
      {e.prefix1(), e.prefix2(), e.name_text(), e.nf, e.nc, e.np});
  const ContentsLayout layout = layout_for(e.letter, e.size);
  const std::int64_t nf = e.nf, nc = e.nc;
  std::vector<FmtArg> items;
  for (std::int64_t k = 1; k <= e.np; ++k) {
    put(unit, "(//' Plano numero ',I5,' de la matriz ',3(1X,A8))", {num(k), e.prefix1(), e.prefix2(), e.name_text()});
    // Wide planes are split into column groups, each with its own heading and all the rows: 12
    // columns in fives give 1-5, 6-10 and 11-12. With no columns, only the plane's title appears.
    for (std::int64_t j0 = 1; j0 <= nc; j0 += layout.columns) {
      const std::int64_t j1 = std::min(nc, j0 + layout.columns - 1);
      items.clear();
      for (std::int64_t j = j0; j <= j1; ++j) items.push_back(num(j));
      put(unit, layout.column_head, items);
      for (std::int64_t i = 1; i <= nf; ++i) {
        items.clear();
        items.push_back(num(i));
        // Elements are stored by columns, then by planes, with the first index varying fastest: in
        // a 3 x 4 array, row 2, column 3 of plane 2 is 1 + 6 + 12 = 19, counted from 0.
        for (std::int64_t j = j0; j <= j1; ++j) items.push_back(element(e, (i - 1) + (j - 1) * nf + (k - 1) * nf * nc));
        put(unit, layout.row, items);
      }
    }
  }
}

// Turns the first four characters of a key into the type letter of a class of arrays; 0 means that
// the key is to be taken as an array name.
char class_letter(std::string_view key4) {
  if (key4 == "ENTE") return 'E';
  if (key4 == "REAL") return 'R';
  if (key4 == "DOBL") return 'D';
  if (key4 == "ALFA") return 'A';
  if (key4 == "LOGI") return 'L';
  return 0;
}

}  // namespace

int VUELCA(std::string_view key, int unit) {
  trace_line({" Operacion VUELCA para ", key});
  if (!unit_usable(unit)) return 0;
  const std::string key8 = padded(key, 8);
  // A view into key8, which must therefore outlive it. The padding lets the three-letter key "TCM"
  // match "TCM " below.
  const std::string_view key4 = std::string_view(key8).substr(0, 4);
  const PoolState& s = state().pub;
  auto refused = [&] {
    failure_line("VUELCA", key8);
    return 1;
  };
  // The empty pool is answered before the key is examined, so any key gives these same three
  // lines.
  if (s.entries == 0) {
    write_list(unit, {" * ATENCION * MEMORIA VACIA"});
    write_list(unit, {"   Numero de subtiras      = 0"});
    write_list(unit, {"   Ultima posicion ocupada = 0"});
    return 0;
  }
  std::array<std::int64_t, 9> f{};
  if (key4 == "TODO" || key4 == "TCM " || key4 == "RTCM") {
    if (!figures(f)) return refused();
    if (key4 == "TODO") {
      word_dump(unit, f);
    } else if (key4 == "RTCM") {
      summary(unit, f);
    } else {
      table_of_contents(unit, f);
      // The heading and the figures are already on the unit if a row is refused here.
      if (!table_rows(unit)) return refused();
    }
    return 0;
  }
  const char wanted = class_letter(key4);
  bool any = false;
  for (std::int64_t k = 1; k <= s.entries; ++k) {
    // The raw entry is enough for choosing; only chosen entries go through read_entry, so a
    // refused type word elsewhere does not stop the report.
    const Entry raw = raw_entry(top_of(k));
    // A name is compared without its prefix, so arrays of the same name under different prefixes
    // are all printed.
    const bool selected = wanted != 0 ? raw.type[0] == wanted : raw.name_text() == key8;
    if (!selected) continue;
    Entry e;
    if (read_entry(top_of(k), e) != 0) return refused();
    contents(unit, e);
    any = true;
  }
  if (!any) write_list(unit, {" * ATENCION * No se ha encontrado la informacion pedida (", key8, ")"});
  return 0;
}

}  // namespace core
