// Number lists: sets of nodes, elements or properties given by number.
//
// A list is written as whole numbers, ranges ("1 A 9", with an optional
// step "SALTA 2") or the word "TODO", either between braces inside a data
// line ({1 5 A 9 20}) or over the items of a line and its continuation
// lines (after "&" or ":").  A list can be stored under a name, as a named
// integer array of the pool under the global prefix, and referred to by that
// name in later data lines.
//
// Error codes of an analysis: 0 none; 2 a step word without a step; 3 a
// range against its step (or with a step of 0); 4 a range word without
// whole numbers around it; 5 an item that cannot be part of a list (or a
// brace list that is not closed); 6 the list is longer than its capacity.
// Later errors overwrite earlier ones.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace input {

inline constexpr int kMaxNamedLists = 100;    // names of LISTAS_NUM
inline constexpr int kMaxStoredList = 5000;   // numbers of a stored list
inline constexpr std::int32_t kListLow = -2147483647;
inline constexpr std::int32_t kListHigh = 2147483647;

// The named lists defined in the data file.
struct ListasNum {
  struct Entry {
    std::array<char, 8> name;
    std::int32_t size = 0;
  };
  int count = 0;
  std::array<Entry, kMaxNamedLists> entries;

  ListasNum();
};

inline ListasNum LISTAS_NUM;

// Analyses the items of the current line from item first on (reading
// continuation lines when asked) into out (its size is the capacity); count
// numbers, sorted ascending, clamped into [lower, upper].  mode "SI" gives
// the warnings.
void AnalizaLista(int first, std::span<std::int32_t> out, int& count, std::int32_t lower,
                  std::int32_t upper, std::string_view mode, int& error);

// The list between the first "{" and the first "}" of the current line into
// the reader's list buffer (LINEA_DATOS.list, nlist); the current line, its
// items and its count stay as they were.
void LeeListaLlaves(int first, std::string_view mode, int& error);

// Stores the list of the current line (between braces when the line has
// them, otherwise the items from first on) as the named integer array name
// under the prefix "####"; an empty list leaves no array.  0, or 1 after a
// pool failure (reported through the fatal-error report).
int MLISTA(int first, std::string_view name, std::int32_t lower, std::int32_t upper,
           std::string_view mode, int& error);

// Stores the list of the current line under the name of its item 1 and
// records it in LISTAS_NUM.
void DefineLista(std::string_view mode, int& error);

// The first entry of LISTAS_NUM of that name: found 1, index, size; else 0s.
void BuscaLista(std::string_view name, int& found, int& index, int& size);

// Copies the stored list name into buffer; count its numbers.  0, or 1 with
// STATUS 1 when it is missing or larger than the buffer.
int RecuperaLista(std::string_view name, std::span<std::int32_t> buffer, int& count);

// Empties LISTAS_NUM.
void IniListas();

}  // namespace input
