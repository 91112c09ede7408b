// What the readers of a design problem's data share: the items of the
// current data line, their records on the standard files, the reading of
// lines whose keywords are written with "=", and the pool arrays they make.
//
// The design readers read the data file through the data-line reader
// (input/data_line.hpp) and compare keywords as written (case counts)
// unless a reader says otherwise.  Error records go to the errors file
// list-directed (each record begins with a blank); listings go to the
// results file as formatted records.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "core/format.hpp"
#include "input/line_items.hpp"

namespace design {

// ---- items of the current line ----------------------------------------------

const input::LineItem& item(int k);
int nitems();
// Item k is present and a word (kind "ALFA").
bool es_palabra(int k);
// Item k is present and an integer (kind "ENTE").
bool es_entero(int k);
// Item k is present and written as a real (kind "REAL" or "DOBL").
bool es_real(int k);
// Item k is present and a number of any kind.
bool es_numero(int k);
// Item k is present and its text begins with w (as written).
bool empieza(int k, std::string_view w);
// Item k is present and its first four characters equal w blank-padded to 4
// (the reader's 4-character form, as written).
bool palabra4(int k, std::string_view w);
// The first n characters of the current line.
std::string linea(std::size_t n = 80);
// The words of title, compared with items 1, 2 ... of the current line on
// their first 8 characters, case ignored: the line is that title.
bool es_titulo(std::initializer_list<std::string_view> words);

// ---- blocks ------------------------------------------------------------------------

// Positions the data file just after the first line that holds text (mode
// "TEXTO", searched from the current position and then from the start):
// 0 found, 1 absent, -1 when the block service failed.
int busca_texto(std::string_view text);

// ---- lines of blocks with keywords written "NAME=" ------------------------------

// Where the value of a keyword stands on the current line: item k holds the
// keyword with "=" attached ("NORMA=") and the value is item k + 1, or item
// k is the keyword and item k + 1 a separate "=" (the data-line reader puts
// blanks around every "="), the value item k + 2.  0 when item k is not
// that keyword.
int valor_clave(int k, std::string_view key);

// The next data line of a block whose lines begin with its own keywords
// followed by "=" (">RESTRICCIONES ...", ">STRESS RATIO", ...).  Such a line
// of three items ("REDIM = SI") would be taken by the data-line reader as
// the assignment of a variable of that name: the line is read with the
// assignments switched off, so that a line whose item 1 is one of the
// block's keywords comes as data.  Any other line of the form name = value
// is an assignment all the same and is carried out as the reader does
// everywhere, and the next line is read.  0, or 1 when no line can be read.
int lee_linea_bloque(std::span<const std::string_view> keywords);

// ---- values of "BLOQUE" ------------------------------------------------------------

// The value of an identifier in the block buffer (VarBloqueE, VarBloqueD,
// VarBloqueA into a text of the width of v); an identifier the block does
// not hold leaves v as it was.  false when the block service failed, so
// that a chain of lookups joined by && stops at the first failure.
bool valor(std::string_view id, std::int32_t& v);
bool valor(std::string_view id, double& v);
bool valor(std::string_view id, std::string& v);

// ---- records ----------------------------------------------------------------------

// One list-directed record on the errors file (when it is open).
void error(std::initializer_list<core::FmtArg> items);
// One list-directed record on the warnings file (when it is open).
void aviso(std::initializer_list<core::FmtArg> items);
// One formatted record on the results file (when it is open).
void resultado(std::string_view format, std::initializer_list<core::FmtArg> items);
// One record on the results file, exactly as given.
void resultado(std::string_view line);
// Records of "=" or "-" under a title: one blank and as many characters as
// the title has after its leading blank.
std::string regla(std::string_view title, char c);

// ---- pool -------------------------------------------------------------------------

// CREA_C of an array; its position, or 0 after the pool's report.
int crea(std::string_view name, std::string_view type, int nf, int nc = 1, int np = 1);
// BUSCA; the position, or 0 when the array is missing (after the pool's report).
int busca(std::string_view name);
// First dimension of an array (its row count); -1 when it is missing.
int filas(std::string_view name);
// Shrinks an array to rows x cols x slices (REDUCE by the differences); 0 or 1.
int ajusta(std::string_view name, int rows, int cols = -1, int slices = -1);
// The array exists under the current prefix.
bool existe(std::string_view name);
// Deletes the array when it exists; 0, or 1 on a pool failure.
int borra(std::string_view name);

// A named array found in the pool: its first element and extents.
struct Arreglo {
  int pos = 0, nf = 0, nc = 0, np = 0;
  std::size_t size() const { return static_cast<std::size_t>(nf) * static_cast<std::size_t>(nc) * np; }
};
// BUSCA and TAMANO of an array; false when it is missing (after the pool's report).
bool busca_arreglo(std::string_view name, Arreglo& a);

// A blank-padded text of width w written into element i (from 1) of a
// character array of that width at position pos of its view.
void pon_texto(int pos, int w, int i, std::string_view text);
std::string lee_texto(int pos, int w, int i);

}  // namespace design
