// General parameters: the named numbers (variables) of a data file.
//
// A data file names numbers in the block "*PARAMETROS GENERALES" and by
// assignment lines anywhere (name = value); DO loops add their loop
// variables to the same table.  The line analyser and the expression
// evaluator look names up here; the results listing prints the table.
//
// Invariants: 0 <= N <= kMaxParams; entries 1..N are in order of creation;
// a removed entry that is not the last keeps its place with "*" as the first
// character of its name; the first entry of a name hides later ones.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace input {

inline constexpr int kMaxParams = 100;

struct ParamGen {
  struct Entry {
    std::array<char, 8> name;  // blank-padded; case counts
    std::array<char, 4> type;  // "ENTE", "REAL" or "DOBL"
    double value = 0.0;

    std::string_view name_text() const { return {name.data(), name.size()}; }
    std::string_view type_text() const { return {type.data(), type.size()}; }
  };

  int N = 0;                             // entries in use
  std::array<Entry, kMaxParams> entries;  // entries[0] is entry 1

  ParamGen() { clear(); }
  // Empties the table: count 0, names and types blank, values 0.
  void clear();
  Entry& entry(int i) { return entries[static_cast<std::size_t>(i - 1)]; }
  const Entry& entry(int i) const { return entries[static_cast<std::size_t>(i - 1)]; }
};

inline ParamGen PARAM_GEN;

// "INIP" empties the table and reads the block "*PARAMETROS_GENERALES" (or
// "*PARAMETROS GENERALES") of the data file; any other mode ("VARS") takes
// the current line of the data-line reader as one definition.  Failures set
// STATUS to 1 with their notices.
void LecParamsG(std::string_view mode);

// The first entry whose name equals the first 8 characters of name (trailing
// blanks ignored): found 1, its index (1-based), type and value; else found
// 0, index 0 and value 0, type untouched.
void BuscaParamG(std::string_view name, int& found, int& index, std::string& type, double& value);
// The index (1-based) of the entry BuscaParamG finds, 0 when none.
int IndiceParamG(std::string_view name);

// Removes the first entry of that name: the last entry is dropped, any other
// keeps its place under a name beginning with "*".
void BorraParamG(std::string_view name);

// Appends an entry without the name checks of LecParamsG (a DO loop
// variable).  0, or 1 after error E (the table is full; label names the
// thing defined in the message, "Variable" or "Parámetro General").
int AnadeParamG(std::string_view name, std::string_view type, double value, std::string_view label);

// Writes the table into the results file (nothing when it is empty).
void ListaParamsG();

}  // namespace input
