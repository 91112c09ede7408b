// The line grammar shared by the readers of the model blocks: block
// location, the pending line, keywords, offsets, SUMA/FACT, the numbers of
// item 1, the generation continuation lines and the readers' messages.
#include "model_input/line_grammar.hpp"

#include <algorithm>
#include <cstdint>
#include <span>

#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/block_services.hpp"
#include "input/data_line.hpp"
#include "input/number_lists.hpp"
#include "input/switches.hpp"

namespace model_input {

// Every field goes back to the initializer written in the struct, so a capacity added there is
// restored here without further code.
void IniCapacidades() { CAPMODELO = CapacidadesModelo{}; }

// ---- owner prefix ---------------------------------------------------------------

// ---- blocks and lines -----------------------------------------------------------

BlockSearch LocateBlock(std::string_view short_form, std::string_view header, int length,
                        std::string_view mode) {
  const input::LineItem& first = input::LINEA_DATOS.item(1);
  // The current line is tried first because the reader of the previous block leaves the line that
  // ended it current; a search would read on past that line.
  if (first.text4() == core::padded(short_form, 4)) return BlockSearch::Found;
  core::Fichses& f = core::FICHSES;
  // Starts as not found: only a 0 set by BuscaBloque gives Found, while its return value
  // separately tells that the search itself failed.
  int status = 1;
  const std::string_view instruction = header.substr(0, static_cast<std::size_t>(length));
  if (input::BuscaBloque(f.NFENT, instruction, "//", "//", mode, f.IFENT, input::INTERRUPTORES.ECO,
                         status) != 0)
    return BlockSearch::Failed;
  return status == 0 ? BlockSearch::Found : BlockSearch::Absent;
}

int NextLine(bool& pending) {
  if (pending) {
    // The flag serves once. Left set, it would make every later call hand back the same line and a
    // reading loop would not advance.
    pending = false;
    return 0;
  }
  return input::LeeLineaDatos() == 0 ? 0 : 1;
}

void UpperItems(int n) {
  // Key words are compared in capitals; the name of a stored list and a
  // quoted text keep their letters, so that a list named in lower case is
  // still found by its name.
  for (int k = 1; k <= n && k <= input::kMaxItems; ++k) {
    // A reference, so the capitals stay in LINEA_DATOS and the ItemWord calls that follow see
    // them.
    input::LineItem& it = input::LINEA_DATOS.item(k);
    if (it.kind_is(input::kinds::LIST) || it.kind_is(input::kinds::TIRA)) continue;
    input::MAYUSC(std::span<char>(it.text.data(), 4));
  }
}

bool ItemWord(int k, std::string_view word) {
  // An item number outside the table answers false. The limit is the table size, not the number of
  // items on the line.
  if (k < 1 || k > input::kMaxItems) return false;
  return input::LINEA_DATOS.item(k).text4() == core::padded(word, 4);
}

bool ItemIsNumber(int k) {
  if (k < 1 || k > input::kMaxItems) return false;
  const input::LineItem& it = input::LINEA_DATOS.item(k);
  return it.kind_is(input::kinds::ENTE) || it.kind_is(input::kinds::REAL) || it.kind_is(input::kinds::DOBL);
}

bool IsBlockEnd() {
  const char c = input::LINEA_DATOS.item(1).text[0];
  return c == '*' || c == '>';
}

std::string_view CurrentLine(std::size_t n) {
  return input::LINEA_DATOS.line_text().substr(0, n);
}

// ---- offsets, translation and scale ------------------------------------------------

Modi ReadModi(std::string_view word, int& offset, int value_item) {
  if (!ItemWord(1, "MODI") || !ItemWord(2, word)) return Modi::None;
  // The offset of an earlier "MODI" line stays in force here.
  if (input::LINEA_DATOS.nitems < value_item) return Modi::Missing;
  // The new offset replaces the old one and is not added to it.
  offset = input::LINEA_DATOS.item(value_item).ival;
  return Modi::Set;
}

// With FACT all ones and SUMA all zeros, apply() returns values unchanged until a line sets them.
// components must not exceed 6, the size of both arrays, because take() writes up to n.
SumaFact::SumaFact(int components) : n(components) { FACT.fill(1.0); }

bool SumaFact::take() {
  const bool suma = ItemWord(1, "SUMA");
  if (!suma && !ItemWord(1, "FACT")) return false;
  std::array<double, 6>& v = suma ? SUMA : FACT;
  const int given = input::LINEA_DATOS.nitems - 1;
  // All n components are written, so nothing of an earlier line of the same word remains. With n =
  // 3, "FACT 2 3" gives given = 2 and the factors 2, 3, 1.
  for (int k = 1; k <= n; ++k)
    v[static_cast<std::size_t>(k - 1)] =
        k <= given ? input::LINEA_DATOS.item(k + 1).dval : (suma ? 0.0 : 1.0);
  return true;
}

// ---- numbers named by item 1 ---------------------------------------------------------

namespace {
// A number moved by the MODI offset; a sum beyond the 32-bit range is held
// at its end, where the callers' range checks refuse it.
std::int32_t shifted(std::int32_t v, int offset) {
  // The sum is formed in 64 bits, since 2147483647 + 1 would overflow in 32; here it is held at
  // 2147483647.
  const std::int64_t s = static_cast<std::int64_t>(v) + offset;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(s, INT32_MIN, INT32_MAX));
}
}  // namespace

NumbersResult ItemNumbers(int offset, std::vector<std::int32_t>& out) {
  out.clear();
  input::LineaDatos& L = input::LINEA_DATOS;
  const input::LineItem& first = L.item(1);
  if (first.kind_is(input::kinds::ENTE)) {
    out.push_back(shifted(first.ival, offset));
    return NumbersResult::Ok;
  }
  if (first.kind_is(input::kinds::LISA)) {
    int error = 0;
    input::LeeListaLlaves(1, "SI", error);
  } else if (first.kind_is(input::kinds::LIST)) {
    // Both list branches leave their numbers in L.list and L.nlist, so one loop below shifts
    // either kind, keeping order and duplicates.
    if (input::RecuperaLista(core::trimmed(first.text8()), std::span<std::int32_t>(L.list), L.nlist) != 0)
      return NumbersResult::ListFailed;
  } else {
    return NumbersResult::NotNumbers;
  }
  out.reserve(static_cast<std::size_t>(L.nlist));
  for (std::int32_t i = 0; i < L.nlist; ++i) out.push_back(shifted(L.list[static_cast<std::size_t>(i)], offset));
  return NumbersResult::Ok;
}

// ---- generation ------------------------------------------------------------------------

int FindLetter(int from, int& more) {
  more = 0;
  int found = 0;
  const input::LineaDatos& L = input::LINEA_DATOS;
  for (int k = std::max(from, 1); k <= L.nitems; ++k) {
    const input::LineItem& it = L.item(k);
    // The kind test passes over a quoted "L", and the padded comparison passes over longer words
    // such as "LIST". For the items 1 2 3 L 5 the result is 4 with more = 0.
    if (!it.kind_is(input::kinds::ALFA) || core::upper_az(it.text4()) != "L   ") continue;
    if (found == 0)
      found = k;
    else
      ++more;
  }
  return found;
}

int ReadContinuationLines(bool& pending, const std::function<bool(int direction)>& on_line) {
  if (NextLine(pending) != 0) return 1;
  UpperItems(1);
  if (!ItemWord(1, "P")) {
    // The line belongs to whoever reads next, and having no continuation is a normal end, hence 0.
    // An "E" line without a "P" line before it also ends up here.
    pending = true;
    return 0;
  }
  // After a refusal pending stays false, so the "P" line counts as used and the caller's next
  // NextLine reads a new one.
  if (!on_line(2)) return 0;
  if (NextLine(pending) != 0) return 1;
  UpperItems(1);
  if (!ItemWord(1, "E")) {
    pending = true;
    return 0;
  }
  // The result is not needed: no direction follows the third, so reading stops either way.
  on_line(3);
  return 0;
}

// ---- messages ------------------------------------------------------------------------------

void BarraEstado(std::string_view text) {
  core::call_hook(core::HOOKS.EscBarraEstado, 6, std::string_view("TEXTO"), text, 0);
}

void ShowLines(std::initializer_list<std::string_view> lines) {
  std::vector<std::string> buffer;
  buffer.reserve(lines.size());
  for (std::string_view l : lines) buffer.push_back(core::padded(l, 80));
  core::AVISOS("SEGUIR", buffer, 80, static_cast<int>(buffer.size()));
}

void Show(std::string_view text) { core::AVISOS_T("SEGUIR", text); }

void WriteError(std::string_view line) {
  // Without an open unit number the record is dropped silently.
  if (core::FICHSES.IFERR > 0) core::write_fmt(core::FICHSES.IFERR, "(A)", {line});
}

void WriteResult(std::string_view line) {
  if (core::FICHSES.IFSAL > 0) core::write_fmt(core::FICHSES.IFSAL, "(A)", {line});
}

std::string Num(std::int64_t n, int w) {
  // The width becomes part of a Fortran format: w = 4 gives "(I4)", and 7 comes out as three
  // blanks and the digit.
  return core::fmt("(I" + std::to_string(w) + ")", {n});
}

const ArregloRecordado& recuerda_arreglo(std::string_view name, ArregloRecordado& a) {
  const core::PoolState& pool = core::pool_state();
  // The name is not compared, so each ArregloRecordado must serve one array name only; shared
  // between two, it would return the first array's position for the second.
  if (!pool.trace && a.generation == pool.generation && a.prefix == core::current_prefix()) return a;
  a = ArregloRecordado{};
  int flag = 0, nc = 0, np = 0, words = 0;
  std::string type;
  // The chain stops at the first call that fails, leaving existe false. nf may already be filled
  // by then, so callers must test existe before using nf or pos.
  if (core::EXISTE(name, flag) == 0 && flag != 0 && core::TAMANO(name, a.nf, nc, np, type, words) == 0 &&
      core::BUSCA(name, a.pos) == 0)
    a.existe = true;
  // Recorded also when the array was not found, so its absence is remembered until the generation
  // or prefix changes.
  a.generation = pool.generation;
  a.prefix = std::string(core::current_prefix());
  return a;
}

}  // namespace model_input
