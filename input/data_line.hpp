// The data-line reader: the one door through which the data file is read.
//
// Every reader of the blocks of a data file gets its lines from
// LeeLineaDatos.  Each call delivers the next line that is in force, already
// split into items (line_items.hpp).  On the way the reader hides what
// belongs to the data language rather than to the model: comment and blank
// lines, assignments, list definitions, and the control statements
// IF ... GOTO / -1 CONTINUE, IF ... THEN / ELSEIF / ELSE / ENDIF and
// DO / EXIT / CYCLE / ENDDO, which it carries out itself.  A DO loop stores
// its body (at most 100 lines) and delivers it again once per pass; the
// file itself is only ever read forwards.
//
// LINEA_DATOS holds the one current line and its items, shared by the whole
// program.  A routine that analyses a text of its own while a block is being
// read saves the line first and restores it afterwards (EstadoLinea), and
// restores the item count itself.
//
// Invariants: the current line never holds a "!" after PreparaLinea; the
// items describe the current line, except after a restore from the spare
// copy (the item count is then the caller's); body_count <= kMaxBodyLines;
// replaying implies body_count > 0; collecting and replaying are never both
// set.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "input/line_items.hpp"

namespace input {

inline constexpr int kRecordLength = 150;      // characters read of a data-file record
inline constexpr int kListBuffer = 100000;     // numbers of the reader's list buffer
inline constexpr int kMaxBodyLines = 100;      // lines of a DO body

using LineText = std::array<char, kLineLength>;

struct LineaDatos {
  // ---- current line and its items ----
  LineText line;                              // blank-padded
  int nitems = 0;                             // 1..30 after an analysis
  std::array<LineItem, kMaxItems> items;      // items[0] is item 1
  // Slots past dirty_items are blank, so that an analysis clears only the
  // slots in use.  Code that writes a slot past item 1 other than through
  // AnalizaLinea or EstadoLinea sets it to kMaxItems.
  int dirty_items = kMaxItems;

  // ---- list buffer, filled by LeeListaLlaves and RecuperaLista ----
  std::array<std::int32_t, kListBuffer> list{};
  std::int32_t nlist = 0;

  // ---- flags (non-zero true) ----
  int executing = 1;        // the analysis may carry out assignments
  int consumed = 0;         // the last analysis carried out an assignment
  int list_definition = 0;  // the last line analysed was a LIST definition
  int assignments_off = 0;  // callers' switch: name = value is not an assignment
  int active = 1;           // lines are in force (false while an IF or GOTO skips)

  // ---- DO loop (one at a time) ----
  int collecting = 0;       // the body is being stored
  int replaying = 0;        // the body is being delivered
  int refused = 0;          // the loop was refused: its body is collected and dropped
  std::array<char, 8> loop_var;  // loop variable name
  int loop_index = 0;       // its entry in PARAM_GEN (1-based)
  std::int32_t loop_next = 0, loop_end = 0, loop_step = 1, loop_current = 0;
  int body_count = 0;       // stored lines
  int replay_pos = 0;       // last delivered stored line (1-based), 0 before the first
  std::array<LineText, kMaxBodyLines> body;

  // ---- spare copy of EstadoLinea: the line and, per slot, kind, values, text ----
  // The numeric class and tag are saved with the kind: restoring the kind
  // without them would leave a restored number looking like a word.
  struct SavedItem {
    std::array<char, 4> kind;
    std::array<char, 4> num_class;
    std::array<char, 4> num_tag;
    std::int32_t ival;
    float rval;
    double dval;
    std::array<char, kItemText> text;
  };
  LineText saved_line;
  std::array<SavedItem, kMaxItems> saved_items;

  // ---- numbers refused since the reader was started (IniLectorDatos) ----
  // A number beyond the double range is read as 0 after its record on the
  // errors file; the load that read it fails on it.
  int fuera_de_rango = 0;
  std::string dato_fuera_de_rango;  // the record of the first, the number between "<" and ">"
  // A read met the end of the data file (a reader that then fails was cut
  // short by it).
  int fin_de_datos = 0;

  LineaDatos() {
    line.fill(' ');
    loop_var.fill(' ');
    saved_line.fill(' ');
    for (auto& b : body) b.fill(' ');
    for (auto& s : saved_items) {
      s.kind.fill(' ');
      s.ival = 0;
      s.rval = 0.0f;
      s.dval = 0.0;
      s.text.fill(' ');
    }
  }

  std::string_view line_text() const { return {line.data(), line.size()}; }
  // The text becomes the current line: cut or blank-padded to 100.
  void set_line(std::string_view text);
  // Item k, 1-based (1..30).
  LineItem& item(int k) { return items[static_cast<std::size_t>(k - 1)]; }
  const LineItem& item(int k) const { return items[static_cast<std::size_t>(k - 1)]; }
};

inline LineaDatos LINEA_DATOS;

// Delivers the next data line in force: 0 when one is ready in LINEA_DATOS,
// 1 at the end of the data file (after the end-of-data notice) or when the
// read fails.  Reads the unit FICHSES.IFENT from its current position.
int LeeLineaDatos();

// "GUARDAR" copies the current line and its items (not the count, not the
// flags) into the spare copy; "RECUPERAR" copies them back; any other mode
// does nothing.
void EstadoLinea(std::string_view mode);

// Turns a record into a line of line.size() characters: the comment after
// the first "!" is cut, blanks are put around "=", and a line of more
// significant characters than the target is cut with the long-line notice.
void PreparaLinea(std::string_view record, std::span<char> line);

// Delivers the next stored line of the DO body into the current line;
// done = 1 when the loop ended without a line to deliver (EXIT, or a CYCLE
// that ended the last pass), so that the reader goes back to the file.
void RepiteBucle(std::string_view loop_var, int& done);

// The reader's state for a new data file: lines in force, assignments
// carried out, no loop, no saved flags.  Called at each load.
void IniLectorDatos();

}  // namespace input
