// Line items: the words of a data line and what each of them is.
//
// AnalizaLinea splits the current line of the data-line reader (LINEA_DATOS,
// data_line.hpp) at blanks, commas, tabs and NULs into at most 30 items and
// decides for each one whether it is a number, a quoted text, a list, the
// name of a stored list, a variable, an expression or a plain word.  It is
// also where the data language's assignments (name = value) and list
// definitions (LISTxxx ...) are carried out.  Every block reader works on
// these items; other routines put a text of their own into the current line
// and call AnalizaLinea to split it the same way.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace input {

inline constexpr int kMaxItems = 30;     // item slots of a line
inline constexpr int kLineLength = 100;  // characters of the current line
inline constexpr int kItemText = 80;     // characters kept of an item's text

// The item kinds of the data language (4 characters each).
namespace kinds {
inline constexpr std::string_view ENTE = "ENTE";  // integer number, variable or expression
inline constexpr std::string_view REAL = "REAL";  // single-precision real
inline constexpr std::string_view DOBL = "DOBL";  // double-precision real
inline constexpr std::string_view TIRA = "TIRA";  // quoted text of at least two characters
inline constexpr std::string_view COMN = "COMN";  // shorter quoted text; the item of a blank line
inline constexpr std::string_view LISA = "LISA";  // list written between braces
inline constexpr std::string_view LIST = "LIST";  // name of a stored list; item 1 beginning "LIST"
inline constexpr std::string_view ALFA = "ALFA";  // any other word; an item beginning with "="
inline constexpr std::string_view NONE = "    ";  // a word of 80 characters or more
}  // namespace kinds

// One item of the current line.  Texts are blank-padded fixed fields; the
// six widths of the item text (4, 8, 12, 24, 48, 80) are prefixes of text.
struct LineItem {
  std::array<char, 4> kind;       // one of kinds::..., or blank
  std::array<char, 4> num_class;  // "ENTE" for ENTE, "REAL" for REAL and DOBL, else blank
  std::array<char, 4> num_tag;    // "NUME" for ENTE, REAL and DOBL, else blank
  std::int32_t ival = 0;          // integer value
  float rval = 0.0f;              // single-precision value (for TIRA: length + (column+0.5)/100)
  double dval = 0.0;              // double-precision value
  std::array<char, kItemText> text;  // as written; a TIRA keeps its opening quote, a LISA its "{"

  LineItem() { clear(); }
  void clear();

  std::string_view kind_text() const { return {kind.data(), kind.size()}; }
  bool kind_is(std::string_view k) const { return kind_text() == k; }
  // Kind ENTE, REAL or DOBL.
  bool is_number() const { return num_tag[0] == 'N'; }

  // The text in one of its widths: text_w(4), text_w(8) ... text_w(80).
  std::string_view text_w(std::size_t width) const { return {text.data(), width}; }
  std::string_view text4() const { return text_w(4); }
  std::string_view text8() const { return text_w(8); }
  std::string_view text12() const { return text_w(12); }
  std::string_view text80() const { return text_w(80); }
  // The first characters of the text equal w exactly (case counts).
  bool begins_with(std::string_view w) const { return text80().substr(0, w.size()) == w; }

  void set_kind(std::string_view k);  // cut or blank-padded to 4
  void set_text(std::string_view t);  // cut or blank-padded to 80
};

// Analyses the current line of LINEA_DATOS into its items; may carry out an
// assignment or a list definition.
void AnalizaLinea();

// Reads columns first..last (1-based) of line as a number: 0 and the kind
// and values when they hold one, 1 when they do not.  A number beyond the
// double range (decimal exponent beyond 307) is reported on unit and gives
// kind DOBL with zero values and the result 0.
int LeeNumero(int unit, std::string_view line, int first, int last, std::array<char, 4>& kind,
              std::int32_t& ival, float& rval, double& dval);

// Upper case (lower case) of the letters a..z (A..Z) in place; every other
// character, accented letters included, stays as it is.
void MAYUSC(std::span<char> text);
void MINUSC(std::span<char> text);
inline void MAYUSC(std::string& text) { MAYUSC(std::span<char>(text.data(), text.size())); }
inline void MINUSC(std::string& text) { MINUSC(std::span<char>(text.data(), text.size())); }

// match = 1 when every word of text equals the word in the same position of
// reference (first 8 characters, case ignored), else 0.  0, or 1 when either
// holds a word that is no plain word or is longer than 100 characters.  The
// current line and its items are as they were afterwards.
int LeeItemTexto(std::string_view text, std::string_view reference, int& match);

// The value that follows an identifier among the items of the current line
// (directly, after a separate "=", or after the identifier written with "=").
// letter "E", "R", "D" or "A" tells which output was filled, blank when none;
// status 0 found, 1 not found or unusable.  switch_on != 0 reports what was
// not found to the errors file.  The text output is the caller's field.
int BuscaVarLinea(std::string_view identifier, std::int32_t& ival, float& rval, double& dval,
                  std::span<char> text, char& letter, int switch_on, int& status);
// Typed forms: a value of another type gives the wrong-type notice (with the
// switch on) and status 1, and leaves the value untouched.
int VarLineaE(std::string_view identifier, std::int32_t& value, int switch_on, int& status);
int VarLineaR(std::string_view identifier, float& value, int switch_on, int& status);
int VarLineaD(std::string_view identifier, double& value, int switch_on, int& status);
int VarLineaA(std::string_view identifier, std::span<char> value, int switch_on, int& status);

}  // namespace input
