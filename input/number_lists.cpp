// Number lists: the list analyser, the two ways of storing a list and the
// table of named lists.
//
// A list is analysed from the items of the reader's current line; a list
// written between braces is first moved to the start of the line and split
// again, with the reader's line saved around it.  Continuation words ("&",
// ":") make the analyser read on through the data-line reader.
#include "input/number_lists.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/number_text.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/data_line.hpp"
#include "input/line_items.hpp"

namespace input {

using namespace core::literals;

// Turns the items of the reader's current line into sorted lists of integers, stores them in the
// pool or in the reader's own list, and records the named ones in a table. AnalizaLista does the
// reading for the others: MLISTA stores its result as a pool array, DefineLista calls MLISTA and
// notes name and size, and LeeListaLlaves fills L.list instead. They share LINEA_DATOS, which
// continuation lines overwrite, so for a text between braces the line is saved first, and line and
// flags are put back afterwards.
ListasNum::ListasNum() {
  for (Entry& e : entries) {
    e.name.fill(' ');
    e.size = 0;
  }
}

namespace {

// A warning line with the number k right-aligned in columns c..c+w-1.
std::string with_number(std::string_view text, std::size_t length, int k, int c, int w) {
  std::string line = core::padded(text, length);
  core::eslii(k, c, w, line, "D");
  return line;
}

void warn_too_long(int capacity) {
  const std::string lines[2] = {"* ATENCION * Lista demasiado larga",
                                with_number("  Solo caben       numeros", 60, capacity, 14, 6)};
  core::AVISOS("SEGUIR", lines, 60, 2);
}

void warn_misplaced(int k) {
  const std::string line = with_number("* ATENCION * Dato    no es entero", 40, k, 19, 3);
  core::AVISOS("SEGUIR", std::span(&line, 1), 40, 1);
}

void warn_missing_end(int k) {
  const std::string line = with_number("* ATENCION * Dato    no es entero.", 40, k, 19, 3);
  core::AVISOS("SEGUIR", std::span(&line, 1), 40, 1);
}

void warn_backward(int k) {
  const std::string line = with_number("* ATENCION * Datos contiguos del    mal", 50, k, 34, 3);
  core::AVISOS("SEGUIR", std::span(&line, 1), 50, 1);
}

void warn_item(int k, std::string_view kind) {
  const std::string text = "* ATENCION * Dato    (" + std::string(kind) + std::string(") no válido. Se omite."_l1);
  const std::string lines[2] = {with_number(text, 60, k, 18, 3),
                                std::string("Línea: "_l1) + std::string(LINEA_DATOS.line_text())};
  core::AVISOS("SEGUIR", lines, 60, 2);
}

void warn_unclosed() {
  const std::string lines[2] = {"* ATENCION * Lista sin cerrar: falta }",
                                std::string("Línea: "_l1) + std::string(LINEA_DATOS.line_text())};
  core::AVISOS("SEGUIR", lines, 60, 2);
}

// Takes 64 bits so that a value outside the 32-bit range is pinned to a limit, not wrapped; lower
// must not exceed upper, as std::clamp requires.
std::int32_t clamp(std::int64_t v, std::int32_t lower, std::int32_t upper) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, lower, upper));
}

std::string upper4(const LineItem& it) { return core::upper_az(it.text4()); }

// The reader's state that a nested analysis of a list text changes and the
// spare copy does not hold.
struct ReaderFlags {
  int nitems, consumed, list_definition;
  static ReaderFlags save() {
    const LineaDatos& L = LINEA_DATOS;
    // The values fill the fields by position, so this order must match their declaration.
    return {L.nitems, L.consumed, L.list_definition};
  }
  void restore() const {
    LineaDatos& L = LINEA_DATOS;
    L.nitems = nitems;
    L.consumed = consumed;
    L.list_definition = list_definition;
  }
};

// Moves the text between the first "{" and the "}" after it to the start
// of the current line.  False when the line holds no such pair.
bool isolate_braces() {
  LineaDatos& L = LINEA_DATOS;
  const std::string_view line = L.line_text();
  const auto open = line.find('{');
  if (open == std::string_view::npos) return false;
  const auto close = line.find('}', open + 1);
  if (close == std::string_view::npos) return false;
  // The inner text is copied because line is a view and set_line is about to change the line. From
  // "X = {1 A 5}" the new line is "1 A 5".
  const std::string inner(line.substr(open + 1, close - open - 1));
  L.set_line(inner);
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------

void AnalizaLista(int first, std::span<std::int32_t> out, int& count, std::int32_t lower,
                  std::int32_t upper, std::string_view mode, int& error) {
  LineaDatos& L = LINEA_DATOS;
  const int capacity = static_cast<int>(out.size());
  const bool warn = core::trimmed(mode) == "SI";
  std::fill(out.begin(), out.end(), 0);
  count = 0;
  // Holds the latest fault, since a later one overwrites it. A bad item does not end the analysis,
  // so numbers and a non-zero error can come back together.
  error = 0;

  int k = first;
  // A comment item here means that the numbers begin on the next line; if none can be read, the
  // list is empty and error stays 0.
  if (k >= 1 && k <= kMaxItems && L.item(k).kind_is(kinds::COMN)) {
    if (LeeLineaDatos() != 0) return;
    k = 1;
  }

  if (k >= 1 && k <= L.nitems && (L.item(k).text[0] == 'T' || L.item(k).text[0] == 't')) {
    // A first word that begins with T stands for the whole range. The difference is formed in 64
    // bits, as limits far apart would overflow an int. With limits 1 and 10 and room for 4, n is
    // 10, m is 4, the list is 1 to 4 and error is 6.
    const std::int64_t n = upper >= lower ? static_cast<std::int64_t>(upper) - lower + 1 : 0;
    const int m = static_cast<int>(std::min<std::int64_t>(n, capacity));
    for (int i = 0; i < m; ++i) out[static_cast<std::size_t>(i)] = lower + i;
    count = m;
    if (n > capacity) {
      error = 6;
      if (warn) warn_too_long(capacity);
    }
    return;
  }

  auto full = [&] {
    error = 6;
    if (warn) warn_too_long(capacity);
  };
  int line_first = k;  // the first item analysed on the current line
  bool stop = false;
  while (!stop && k <= L.nitems) {
    const LineItem& it = L.item(k);
    if (it.kind_is(kinds::ENTE)) {
      if (count == capacity) {
        full();
        break;
      }
      out[static_cast<std::size_t>(count++)] = clamp(it.ival, lower, upper);
      ++k;
      continue;
    }
    if (it.kind_is(kinds::ALFA) && upper4(it) == "A   ") {
      // A range takes its start from the number just stored, which must stand right before it on
      // the same line. The test of line_first also keeps k - 1 from reaching item 0. Just the word
      // is passed over; a number after it is taken by itself.
      if (k == line_first || !L.item(k - 1).kind_is(kinds::ENTE) || count == 0) {
        error = 4;
        if (warn) warn_misplaced(k);
        ++k;
        continue;
      }
      if (k + 1 > L.nitems || !L.item(k + 1).kind_is(kinds::ENTE)) {
        error = 4;
        if (warn) warn_missing_end(k);
        // The start was already stored as a single number and is taken out again with the failed
        // range.
        if (count > 0) --count;
        ++k;
        continue;
      }
      std::int64_t step = 1;
      // Counts the items from the range word on: 2 for "A 10", 4 for "A 10 SALT 3".
      int used = 2;
      if (k + 2 <= L.nitems && upper4(L.item(k + 2)) == "SALT") {
        if (k + 3 <= L.nitems && L.item(k + 3).kind_is(kinds::ENTE)) {
          step = L.item(k + 3).ival;
          used = 4;
        } else {
          error = 2;
          if (warn) core::AVISOS_T("SEGUIR", "* ATENCION * Se asigna Salto = 1");
        }
      }
      const std::int64_t s = out[static_cast<std::size_t>(count - 1)];
      const std::int64_t t = L.item(k + 1).ival;
      // A step of 0 would never reach the end: it is refused like a range
      // that goes against its step.
      if (step != 0 && ((s <= t && step >= 0) || (t <= s && step < 1))) {
        // The start is already in out, so the loop adds what follows it. "1 A 10 SALT 3" gives m =
        // 9 / 3 = 3 and adds 4, 7 and 10; "10 A 1 SALT -4" gives m = 2 and adds 6 and 2. The end
        // is clamped first, so with upper = 6 the range "1 A 1000" adds just 2 to 6.
        const std::int64_t e = clamp(t, lower, upper);
        const std::int64_t m = (e - s) / step;
        for (std::int64_t j = 1; j <= m; ++j) {
          if (count == capacity) {
            full();
            // The break leaves the inner loop alone; stop ends the outer one, and the numbers
            // stored so far are still sorted.
            stop = true;
            break;
          }
          out[static_cast<std::size_t>(count++)] = static_cast<std::int32_t>(s + j * step);
        }
      } else {
        error = 3;
        if (warn) warn_backward(k);
        --count;
      }
      k += used;
      continue;
    }
    if (it.text[0] == ':' || it.text[0] == '&') {
      if (LeeLineaDatos() != 0) break;  // the end of the file ends the list
      // The numbers gathered so far stay. With line_first back at 1, a range cannot take its start
      // from the line before.
      k = 1;
      line_first = 1;
      continue;
    }
    error = 5;
    if (warn) warn_item(k, it.kind_text());
    ++k;
  }

  // Puts a falling range in rising order; repeated numbers are kept.
  std::stable_sort(out.begin(), out.begin() + count);
}

// ---------------------------------------------------------------------------

void LeeListaLlaves(int first, std::string_view mode, int& error) {
  LineaDatos& L = LINEA_DATOS;
  const ReaderFlags flags = ReaderFlags::save();
  EstadoLinea("GUARDAR");
  if (!isolate_braces()) {
    // Cleared so that an earlier list is not taken for this one; isolate_braces has not changed
    // the line when it returns false.
    L.nlist = 0;
    error = 5;
    if (core::trimmed(mode) == "SI") warn_unclosed();
    return;
  }
  int count = 0;
  error = 0;
  // "{}" is an empty list; analysed as a line it would be a comment line,
  // which the list analysis takes as "the numbers follow on the next line".
  if (!core::trimmed(L.line_text()).empty()) {
    // The line now holds other text and must be split again before its items are read; first
    // counts within the text between the braces.
    AnalizaLinea();
    AnalizaLista(first, std::span<std::int32_t>(L.list), count, kListLow, kListHigh, mode, error);
  }
  L.nlist = count;
  EstadoLinea("RECUPERAR");
  flags.restore();
}

int MLISTA(int first, std::string_view name, std::int32_t lower, std::int32_t upper,
           std::string_view mode, int& error) {
  const std::string nm = core::padded(name, 8);
  auto fatal = [] {
    core::ErrorIrrecuperable("MLISTA");
    return 1;
  };

  int exists = 0;
  if (core::EXISTE(nm, exists) != 0) return fatal();
  // The old array goes before the numbers are read, so a definition that turns out empty does not
  // bring the earlier one back.
  if (exists && core::BORRA(nm) != 0) return fatal();

  int n = 0, pos = 0;
  if (core::HUECO("E", n, pos) != 0) return fatal();
  // The final length is not known yet, so the array is made with this upper bound and cut back at
  // the end.
  n = std::min(n, kMaxStoredList);
  std::string half1(4, ' '), half2(4, ' ');
  if (core::COGPREF(half1, half2) != 0) return fatal();
  if (core::PONPREF("####", "####") != 0) return fatal();
  const int created = core::CREA(nm, "E", n, 1, 1, pos);
  // The prefix is put back before created is judged, so a failed creation does not leave #### in
  // force.
  if (core::PONPREF(half1, half2) != 0 || created != 0) return fatal();

  // The numbers are gathered apart and copied in at the end: continuation
  // lines may define other lists on the way.
  std::vector<std::int32_t> numbers(static_cast<std::size_t>(n));
  int count = 0;
  EstadoLinea("GUARDAR");
  const std::string_view line = LINEA_DATOS.line_text();
  const auto open = line.find('{');
  if (open != std::string_view::npos && line.find('}', open + 1) != std::string_view::npos) {
    const ReaderFlags flags = ReaderFlags::save();
    isolate_braces();
    if (!core::trimmed(LINEA_DATOS.line_text()).empty()) {  // "{}" is an empty list
      AnalizaLinea();
      AnalizaLista(1, numbers, count, lower, upper, mode, error);
    }
    EstadoLinea("RECUPERAR");
    flags.restore();
  } else {
    AnalizaLista(first, numbers, count, lower, upper, mode, error);
  }

  // An empty list is no failure: the array made above is removed and 0 returned, so a caller has
  // to ask EXISTE whether there is one.
  if (count == 0) {
    if (core::BORRA(nm) != 0) return fatal();
    return 0;
  }
  // REDUCE gets the number of places to drop, not the number that remain: 488 for n = 500 and 12
  // numbers.
  if (count < n && core::REDUCE(nm, n - count, 0, 0) != 0) return fatal();
  if (core::ESCMDE(nm, std::span<const std::int32_t>(numbers.data(), static_cast<std::size_t>(count))) != 0)
    return fatal();
  return 0;
}

// ---------------------------------------------------------------------------

void DefineLista(std::string_view mode, int& error) {
  // The name is copied out because MLISTA may read further lines, after which item 1 is another
  // one. The numbers start at item 3.
  const std::string name(LINEA_DATOS.item(1).text8());
  int known = 0;
  for (int i = LISTAS_NUM.count; i >= 1; --i)
    if (core::same_text(std::string_view(LISTAS_NUM.entries[static_cast<std::size_t>(i - 1)].name.data(), 8),
                        name)) {
      known = i;
      break;
    }

  if (MLISTA(3, name, kListLow, kListHigh, mode, error) != 0) return;

  int exists = 0, nf = 0, nc = 0, np = 0, length = 0;
  std::string type;
  core::EXISTE(name, exists);
  const bool sized = exists && core::TAMANO(name, nf, nc, np, type, length) == 0;
  // An empty list has no array, so its size is 0 and STATUS becomes 1 below, though its name is
  // still entered if there is room.
  const std::int32_t size = sized ? nf : 0;

  if (known > 0) {
    LISTAS_NUM.entries[static_cast<std::size_t>(known - 1)].size = size;
  } else if (LISTAS_NUM.count >= kMaxNamedLists) {
    // The numbers are already in the pool here; what is refused is the table entry, so BuscaLista
    // will not find the list.
    core::AVISOS_T("SEGUIR", "** ERROR ** Número excesivo de listas"_l1);
    core::STATUS = 1;
  } else {
    ListasNum::Entry& e = LISTAS_NUM.entries[static_cast<std::size_t>(LISTAS_NUM.count++)];
    core::put_field(e.name.data(), e.name.size(), name);
    e.size = size;
  }
  if (!sized) core::STATUS = 1;
}

void BuscaLista(std::string_view name, int& found, int& index, int& size) {
  found = index = size = 0;
  // The sought name is cut to eight characters and loses its trailing blanks, so a long
  // blank-padded field finds the same entry as the bare name. index counts from 1; found and index
  // stay 0 when there is none.
  const std::string_view sought = core::trimmed(name.substr(0, std::min<std::size_t>(8, name.size())));
  for (int i = 1; i <= LISTAS_NUM.count; ++i) {
    const ListasNum::Entry& e = LISTAS_NUM.entries[static_cast<std::size_t>(i - 1)];
    if (core::trimmed(std::string_view(e.name.data(), e.name.size())) == sought) {
      found = 1;
      index = i;
      size = e.size;
      return;
    }
  }
}

int RecuperaLista(std::string_view name, std::span<std::int32_t> buffer, int& count) {
  const std::string nm = core::padded(name, 8);
  const std::string shown(core::trimmed(nm));
  auto failed = [] {
    core::AVISOS_T("SEGUIR", "** ERROR ** En recuperación de listas"_l1);
    core::STATUS = 1;
    return 1;
  };
  int exists = 0;
  if (core::EXISTE(nm, exists) != 0) return failed();
  if (!exists) {
    core::AVISOS_T("SEGUIR", "No existe la lista:" + shown);
    return failed();
  }
  int nf = 0, nc = 0, np = 0, length = 0;
  std::string type;
  if (core::TAMANO(nm, nf, nc, np, type, length) != 0) return failed();
  // Formed in 64 bits, as the product could overflow an int before it is compared with the room in
  // buffer.
  const std::int64_t size = static_cast<std::int64_t>(nf) * nc * np;
  if (size > static_cast<std::int64_t>(buffer.size())) {
    core::AVISOS_T("SEGUIR", std::string("Tamaño insuficiente para la lista:"_l1) + shown);
    return failed();
  }
  if (core::LECMDE(nm, buffer.first(static_cast<std::size_t>(size))) != 0) return failed();
  // Set after a good read, so on a failure the caller's count stays as it was.
  count = static_cast<int>(size);
  return 0;
}

void IniListas() {
  // Old names stay in the entries, but the searches run up to count and no longer reach them. The
  // arrays in the pool are not removed here.
  LISTAS_NUM.count = 0;
  for (ListasNum::Entry& e : LISTAS_NUM.entries) e.size = 0;
}

}  // namespace input
