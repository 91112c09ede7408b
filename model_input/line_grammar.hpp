// The line grammar that the readers of the model blocks share.
//
// Every block of the analysis data (coordinates, restraints, materials,
// properties, elements, loads ...) is read line by line through the
// data-line reader (input/data_line.hpp) and speaks the same small
// language:
//
//   - a block is found by its short form on the current line (">COO") or
//     searched for by its header, and ends at the first line whose first
//     item begins with "*" or ">", which stays current for the next reader;
//   - words are compared in their first four characters after upper-casing;
//   - "MODI" + a word + k shifts the numbers written on the following lines;
//   - "SUMA" a b c / "FACT" f g h translate and scale the values that follow;
//   - item 1 names one number, a list in braces or a stored list;
//   - a line may carry the letter "L" with a count, a number step and
//     per-item increments (a linear generation), continued by a line "P"
//     (second direction) and then a line "E" (third direction); every count
//     includes the generating line's own entity;
//   - a reader that meets a line it does not own leaves it current and sets
//     its pending flag, so that the next reader examines it instead of
//     reading one.
//
// This header also holds the model-size capacities the readers check
// against and the owner-prefix guard that every routine switching the
// prefix uses.  The node-number mapping through NUDI is in nodes.hpp.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "model/node_table.hpp"

namespace model_input {

using model::NodeTable;

// ---- model-size capacities --------------------------------------------------

// CAPMODELO, the largest model the readers and builders accept.  The model
// view's LimSeleccion derives it from four settings (nodes, pinned bars,
// rigid-jointed bars, plane elements) at start-up and at every load, before
// the model is read; until then it keeps the values below (IniCapacidades
// restores them).
struct CapacidadesModelo {
  int MaxNudos = 1'000'000;           // largest node number and most nodes
  int MaxBarrasArticuladas = 1'000'000;  // pinned bars
  int MaxBarrasRigidas = 1'000'000;      // rigid-jointed bars
  int MaxElementosPlanos = 1'000'000;    // plane elements
  // B, the larger bar capacity: bar and thermal loads, and the offset of
  // the OpenGL names of nodes (B + node number) above the element numbers.
  int MaxBarras = 1'000'000;
  int MaxElementos = 1'000'000; // most elements one group's arrays are made for
  int MaxMatProp = 1000;        // most materials and property sets: min(1000, B)
  int MaxEstados = 99;          // load states: simple, combined and envelopes together
  int MaxVariablesDiseno = 1000;  // first dimension of the design arrays
  int MaxListasDiseno = 5000;     // the design reader's other arrays
  int UmbralProducto = 60000;     // assembly and load vectors change path above it
};
inline CapacidadesModelo CAPMODELO;

// Restores the built-in capacities.
void IniCapacidades();

// ---- owner prefix -------------------------------------------------------------

// The owner prefix of the analysis data set, and the shared one.
inline constexpr std::string_view kPrefijoUlvo1 = "Ulvo";
inline constexpr std::string_view kPrefijoUlvo2 = "90  ";
inline constexpr std::string_view kPrefijoComun = "####";

// Saves the current owner prefix when made and puts it back when it goes out
// of scope, on every way out.
using PrefixGuard = core::GuardaPrefijo;

// ---- blocks and lines ---------------------------------------------------------

enum class BlockSearch { Found, Absent, Failed };

// Makes the block ready to be read.  When the first four characters of item
// 1 of the current line equal short_form (">COO"), reading goes on from that
// line; otherwise the header is sought in the data file with BuscaBloque
// (the first `length` characters of header, in mode "TEXTO", "TEXTOC" or
// "LINEA", no initial or final texts).  Failed when the search itself fails.
BlockSearch LocateBlock(std::string_view short_form, std::string_view header, int length,
                        std::string_view mode);

// The next line of a block into LINEA_DATOS: when pending is set the current
// line is taken again and pending is cleared; otherwise LeeLineaDatos reads
// one.  0, or 1 when no line can be read (the end of the file included).
int NextLine(bool& pending);

// Upper-cases the first four characters of items 1..n of the current line,
// but for names of stored lists and quoted texts.
void UpperItems(int n);

// The first four characters of item k equal word, blank-padded to 4 (as
// they stand: call UpperItems first for a keyword).
bool ItemWord(int k, std::string_view word);

// Item k is a number: of kind "ENTE", "REAL" or "DOBL".  (Judged by the
// kind, which survives the list analysis of a braced list; the numeric flag
// of the item does not.)
bool ItemIsNumber(int k);

// Item 1 begins with "*" or ">": the line ends the block.
bool IsBlockEnd();

// The first n characters of the current data line (blank-padded).
std::string_view CurrentLine(std::size_t n = 100);

// ---- offsets, translation and scale ---------------------------------------------

enum class Modi { None, Set, Missing };

// A line "MODI" + word (both already upper-cased): with at least value_item
// items the offset becomes the integer value of that item (Set); with fewer
// it is kept (Missing: the caller gives its own notice).  None for any other
// line.
Modi ReadModi(std::string_view word, int& offset, int value_item = 3);

// The "SUMA" and "FACT" vectors of a block or group (n components, at most 6).
struct SumaFact {
  explicit SumaFact(int components = 3);
  int n;
  std::array<double, 6> SUMA{};
  std::array<double, 6> FACT{};
  // When item 1 (upper-cased) is "SUMA" or "FACT", sets that vector from the
  // double values of items 2.. that are present (the others take 0 for
  // SUMA, 1 for FACT) and returns true; otherwise false.
  bool take();
  // value x FACT(k) + SUMA(k), k from 1.
  double apply(int k, double value) const { return value * FACT[k - 1] + SUMA[k - 1]; }
};

// ---- numbers named by item 1 --------------------------------------------------

enum class NumbersResult { Ok, ListFailed, NotNumbers };

// The numbers named by item 1 of the current line, each plus offset, in the
// order given, into out: one integer (kind "ENTE"), a list in braces
// ("LISA", through LeeListaLlaves: a faulty list is reported by the list
// analysis and the numbers delivered are used) or a stored list ("LIST",
// named by the first 8 characters of item 1, through RecuperaLista: at most
// the 100000 numbers of the list buffer).  ListFailed when the stored list
// cannot be fetched (RecuperaLista has given its notices and set STATUS);
// NotNumbers when item 1 is of another kind (out is then empty).
NumbersResult ItemNumbers(int offset, std::vector<std::int32_t>& out);

// ---- generation -----------------------------------------------------------------

// Position of the first item, from item `from` on, that is the word "L" in
// any case; 0 when there is none.  more = the number of further such items.
int FindLetter(int from, int& more);

inline constexpr int kMaxIncrements = 8;  // per-item increments of one direction

// One direction of a generation: how many entities (the first included),
// the step of their numbers and the increments of their values.
struct GenDirection {
  int count = 1;
  int step = 0;
  std::array<double, kMaxIncrements> inc{};
};

// A linear generation ("L"), with a second ("P") and third ("E") direction
// when those lines followed.
struct Generation {
  int directions = 1;  // 1, 2 with a "P" line, 3 with an "E" line after it
  std::array<GenDirection, 3> dir;

  // Visits every point (i, m, q), indices from 0, in the nested order: for
  // each i of the first direction the point (i, 0, 0); inside it, with a
  // second direction, for each m the point (i, m, 0) when m > 0, and inside
  // that, with a third direction, the points (i, m, q) with q > 0.  Each
  // point is visited once; (0, 0, 0) is the generating line's own entity.  A
  // count below 1 visits nothing in its direction and the directions inside.
  template <class Visit>
  void for_each(Visit&& visit) const {
    for (int i = 0; i < dir[0].count; ++i) {
      visit(i, 0, 0);
      if (directions < 2) continue;
      for (int m = 0; m < dir[1].count; ++m) {
        if (m > 0) visit(i, m, 0);
        if (directions < 3) continue;
        for (int q = 1; q < dir[2].count; ++q) visit(i, m, q);
      }
    }
  }
  // The number of point (i, m, q): first + i step1 + m step2 + q step3.
  std::int64_t number(std::int64_t first, int i, int m, int q) const {
    return first + std::int64_t{i} * dir[0].step + std::int64_t{m} * dir[1].step +
           std::int64_t{q} * dir[2].step;
  }
  // Value c (from 1) of point (i, m, q), added direction by direction as
  // the nested generation does: ((start + i inc1) + m inc2) + q inc3.
  double value(double start, int c, int i, int m, int q) const {
    const auto k = static_cast<std::size_t>(c - 1);
    return ((start + i * dir[0].inc[k]) + m * dir[1].inc[k]) + q * dir[2].inc[k];
  }
};

// Reads the continuation lines of a generation, after the line with "L":
// the next line (through NextLine); when its item 1, upper-cased, is "P",
// on_line(2) takes its items (the caller fills its Generation) and the next
// line is read; when that one is "E", on_line(3).  A line that is not the
// expected continuation is left current with pending set.  An on_line that
// returns bool may return false to stop there (after a fault it reported):
// no further line is read.  0, or 1 when a line cannot be read.
int ReadContinuationLines(bool& pending, const std::function<bool(int direction)>& on_line);
template <class OnLine>
int ReadContinuations(bool& pending, OnLine&& on_line) {
  if constexpr (std::is_void_v<std::invoke_result_t<OnLine&, int>>) {
    return ReadContinuationLines(pending, [&](int direction) {
      on_line(direction);
      return true;
    });
  } else {
    return ReadContinuationLines(pending, [&](int direction) { return static_cast<bool>(on_line(direction)); });
  }
}

// ---- messages ---------------------------------------------------------------------

// Writes the text into part 6 of the status bar (mode "TEXTO").
void BarraEstado(std::string_view text);
// One notice of the given lines, each 80 characters, in mode "SEGUIR".
void ShowLines(std::initializer_list<std::string_view> lines);
// One text in mode "SEGUIR", cut into lines of 80 (AVISOS_T).
void Show(std::string_view text);
// Writes one record, exactly as given, to the errors file.
void WriteError(std::string_view line);
// Writes one record, exactly as given, to the results file when it is open.
void WriteResult(std::string_view line);
// n right-justified in a field of w characters (asterisks when it does not fit).
std::string Num(std::int64_t n, int w);

// An array a reader looks up for every line (the table of materials or of
// property sets, to check a reference): where the last look-up found it,
// kept while the pool's directory and the owner prefix stay as they were.
struct ArregloRecordado {
  std::uint64_t generation = ~std::uint64_t{0};
  std::string prefix;
  bool existe = false;  // EXISTE, TAMANO and BUSCA found it
  int nf = 0, pos = 0;
};
// The array of that name under the current prefix, looked up again (EXISTE,
// TAMANO, BUSCA) when the pool has changed since the last look-up, and on
// every call while the pool's trace is on, so that the trace is the same.
const ArregloRecordado& recuerda_arreglo(std::string_view name, ArregloRecordado& a);

}  // namespace model_input
