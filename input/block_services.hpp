// Block services: finding block headers in a text file, lifting a sub-block
// into the character array "BLOQUE" and fetching values from it by
// identifier.
//
// Files are read as records of 80 columns.  Texts to seek are passed as
// separator-led lists: the first character is the separator and the texts
// are the pieces between consecutive separators (at most 5, each at most 40
// characters; "//" is the empty list, ".*.>.EOF." the texts "*" and ">" with
// the end of the file allowed to end a copy).  Initial texts and
// instructions are located in a mode:
//   "TEXTO"   anywhere in the line;
//   "TEXTOC"  with a blank (or the line's edge) on each side;
//   "LINEA"   with nothing but blanks, commas, tabs or NULs around it.
// A "!" or a double quote ends the part of a line where initial texts and
// the final texts of a copy are sought, so headers in comments are not seen.
//
// Every operation returns 0 when it ran and 1 when an error stopped it (the
// error is written to the errors file).  Whether the thing sought was there
// is told by status:
//   0 found or copied; 1 instruction or identifier not found (or found
//   without a usable value); 2 initial texts not found; 3 end of file before
//   a final text; 4 "BLOQUE" does not exist.
// A non-zero message switch writes the notices of things not found to the
// errors file.
//
// "BLOQUE" (type "A80", one row per copied line) is created under the
// current owner prefix by CopiaBloque and lives until the next copy into it
// or BorraBloque.  Searches and copies leave the data-line reader's first
// item as the word "XXXX", so that a header line they read is never taken
// for the reader's current line.  Lookups analyse the rows in the reader's
// current line: they must not run while another block is being analysed.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace input {

// Opens file (ABRIRARCH; an open file is used at its current position) and
// leaves it just after the first line that holds instruction (up to its last
// non-blank character), in mode, before any line holding a final text.  With
// initial texts, the line holding one of them is found first (cyclically,
// from the current position); without them a search that fails from the
// current position runs once more from the first line.  unit receives the
// file's unit.  status 0 found, 1 instruction not found, 2 initial texts not
// found.
int BuscaBloque(std::string_view file, std::string_view instruction, std::string_view initial,
                std::string_view final_texts, std::string_view mode, int& unit, int message,
                int& status);

// The searches of BuscaBloque remember, for the file open on a unit, the
// lines where each text they sought stands (read once, while the file stays
// as it was read), so that no search reads the file twice and one for a
// text the file lacks reads nothing.  Off (for the tests and benchmarks that
// compare the two), every search reads the file; on by default.
void RecordarLineas(bool on);

// Copies the lines after the line holding one of the initial texts (from the
// first line when there are none) up to the next line holding a final text,
// or to the end of the file, into target: "BLOQUE" or a text file opened
// with ABRIRARCH and written from its current position.  A copy ended by a
// final text leaves the file before that line; one ended by the end of the
// file leaves it rewound.  status 0 copied, 2 initial texts not found (no
// "BLOQUE" left), 3 end of file before a final text ("EOF" not in the list;
// the rows read are kept).  A copy of no row leaves no "BLOQUE".
int CopiaBloque(std::string_view file, std::string_view target, std::string_view initial,
                std::string_view final_texts, std::string_view mode, int message, int& status);

// Looks identifier (significant to 8 characters, matched as written; it may
// be written with "=" attached) up in the rows of "BLOQUE" and returns the
// value after it (directly, or after a separate "=").  By the value's kind:
//   "ENTE" type 'E': integer;
//   "REAL" type 'R': real, and its double form in double_value;
//   "DOBL" type 'D': double_value, and its real form in real;
//   a word type 'A': its first 12 characters into text, which must then be
//     1 to 12 characters long;
//   a quoted text type 'A': the characters between the quotes into text,
//     blank-padded (for texts longer than 12, such as an 80-character title).
// type is ' ' when nothing was found.  With CHEDAT = "SI" a found value is
// echoed to the evolution file.  status 0 found, 1 not found or unusable.
int VarBloque(std::string_view identifier, std::int32_t& integer, float& real,
              double& double_value, std::span<char> text, char& type, int message, int& status);

// The whole text of an identifier's value, as written: a quoted text
// between its quotes; a word after an identifier written without "=" (the
// row then alternates identifiers and values); after "=", the words up to
// the next identifier with its "=" or the end of the row, joined by one
// blank.  What a typed lookup cuts to its field (a 12-character word,
// an 8-character identifier) or leaves on the row is all there.  Status as
// VarBloque.
int VarBloqueTexto(std::string_view identifier, std::string& value, int message, int& status);

// Typed lookups: VarBloque accepting the type letters "E"; "R" or "D"; "D"
// or "R"; "A".  Another letter gives status 1 (and the wrong-type notice
// with the switch on) and leaves value untouched.  A text value fills the
// whole field, blank-padded.
int VarBloqueE(std::string_view identifier, std::int32_t& value, int message, int& status);
int VarBloqueR(std::string_view identifier, float& value, int message, int& status);
int VarBloqueD(std::string_view identifier, double& value, int message, int& status);
int VarBloqueA(std::string_view identifier, std::span<char> value, int message, int& status);

// Deletes "BLOQUE"; when it does not exist status = 4 (with a notice when
// the switch is on), otherwise status is left as it was.
int BorraBloque(int message, int& status);

// Writes every row of "BLOQUE" to the evolution file (a blank and the 80
// columns); an absent array as in BorraBloque.
int ListaBloque(int message, int& status);

}  // namespace input
