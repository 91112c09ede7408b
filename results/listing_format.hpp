// What the data listing (data_listing.hpp) and the results listing
// (results_listing.hpp) share: the unit labels of their headings, the texts
// they read from the pool, the look-up of the arrays they list, the titles
// of the load states, the note of a missing array and the page control of
// the results tables.
//
// Every record itself is written through the program's one formatter
// (core/format.hpp) in Fortran edit descriptors.  Two habits of that
// formatter matter here: a scale factor (1P) stays in force for the rest of
// the record, so an F field after 1PE fields is written as 0PFw.d; and a
// record stops at its first value field without a value, which the listings
// use for rows with fewer values than fields.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "core/format.hpp"

namespace results {

// Page length of the results tables, in lines.
inline constexpr int kLineasPagina = 60;

// ---- unit labels -----------------------------------------------------------------

// A label placed as stored: its 6 characters, trailing blanks included.
std::string etiqueta(std::string_view label);
// A label placed trimmed: without its trailing blanks (an A field then
// right-aligns it, or cuts it to the field width).
std::string_view etiqueta_recortada(std::string_view label);

// k copies of a character (the rules of the headings).
std::string raya(int k, char c = '-');

// ---- texts held in the pool --------------------------------------------------------

// n characters from p; NUL bytes (a row of a text array that no line
// defined) read as blanks, so that no NUL reaches a listing.
std::string texto_pool(const char* p, std::size_t n);

// ---- arrays ---------------------------------------------------------------------

// An array of the pool found for listing: its position and dimensions, and
// element accessors (indices from 1, first index fastest) that give 0 or
// blanks outside the array instead of reading past it.
struct Arreglo {
  int pos = 0;
  int nf = 0, nc = 0, np = 0;
  std::string tipo;  // the type word, trailing blanks removed

  std::int64_t size() const { return static_cast<std::int64_t>(nf) * nc * np; }
  bool dentro(int i, int j = 1, int k = 1) const {
    return i >= 1 && i <= nf && j >= 1 && j <= nc && k >= 1 && k <= np;
  }
  // Element (i, j, k) of an integer array.
  std::int32_t E(int i, int j = 1, int k = 1) const;
  // Element (i, j, k) of a double array.
  double D(int i, int j = 1, int k = 1) const;
  // The nf elements (1, j, k) .. (nf, j, k) of a double array, in place;
  // null outside the array.
  const double* columna_D(int j, int k = 1) const;
  // Element l (from 1) of the array taken as one column: 0 outside.
  std::int32_t E_lineal(std::int64_t l) const;
  double D_lineal(std::int64_t l) const;
  // Element (i, j) of a text array of 4 ("A") or 8 ("A8") characters, NULs
  // as blanks; blanks outside.
  std::string A(int i, int j = 1) const;
};

enum class Busqueda { Encontrado, Ausente, FalloPool };

// Looks an array up under the current prefix (EXISTE, TAMANO, BUSCA).  An
// array of another type than `tipo` ("E", "D", "A", "A8") counts as absent.
Busqueda localiza(std::string_view name, std::string_view tipo, Arreglo& a);

// The name of the array of load state s in a family: the stem and s in two
// digits ("DE", 7 gives "DE07").  Empty when the pool's NOMBRE fails.
std::string nombre_estado(std::string_view stem, int s);

// ---- load-state titles --------------------------------------------------------------

// The titles of TIHC: word w of state s is TIHC(s, w), 4 characters.
struct TitulosEstados {
  Arreglo TIHC;
  // Words 1 to `words` of the title of state s (4 * words characters;
  // blanks where TIHC has no such row or word).
  std::string titulo(int s, int words) const;
};

// ---- notes -------------------------------------------------------------------------------

// The results listing's note of a missing array on the errors file:
// " * ATENCION * Falta informacion de " and the 31-character description,
// trailing blanks included.
void nota_falta_informacion(std::string_view descripcion);

// ---- page control of the results tables ---------------------------------------------------

// The line counter of one table: after each page start (CABPAG mode 0) it
// holds the header's lines plus the table's constant (its title and
// heading), and each row adds the lines it writes.  The rows are gathered
// and reach the unit in blocks: before each page start and when the table
// ends.
class Paginacion {
 public:
  Paginacion(int unit, int constante) : unit_(unit), constante_(constante), filas_(unit) {}
  // Starts a page after the rows written so far; the caller writes the
  // title and heading after it.
  void nueva_pagina();
  void suma(int lines) { lineas_ += lines; }
  int lineas() const { return lineas_; }
  // No page has been started yet.
  bool primera() const { return !empezada_; }
  // The records of a row of the table.
  void fila(const core::CompiledFormat& format, std::span<const core::FmtArg> items) {
    format.append(filas_, items);
  }
  void fila(std::string_view record) { filas_.append(record); }
  // A line of the table's title and heading, after a page start.
  void linea(std::string_view format, std::initializer_list<core::FmtArg> items) {
    core::append_fmt(filas_, format, items);
  }
  // The title and heading are the same on every page: the first page
  // writes them (linea) and keeps them (guarda_cabecera, which takes what
  // was written since the page start); repite_cabecera writes the kept ones
  // again, false when none are kept yet.
  void guarda_cabecera() {
    cabecera_.assign(filas_.text());
    guardada_ = true;
  }
  bool repite_cabecera() {
    if (guardada_) filas_.append_text(cabecera_);
    return guardada_;
  }
  // A write of the rows has failed.
  bool fallida() const { return filas_.failed(); }

 private:
  int unit_;
  int constante_;
  int lineas_ = 0;
  bool empezada_ = false;
  core::RecordBlock filas_;
  std::string cabecera_;
  bool guardada_ = false;
};

// ---- a failed write -----------------------------------------------------------------------

// A write of the results file has failed: the listing stops there (the
// unit writes nothing more after a lost record) and its caller reports it.
bool salida_fallida();

// ---- records with a variable number of values ---------------------------------------------

// Writes the records of the format with the items on the unit; 0, or the
// I/O status of the failed write.
int escribe(int unit, std::string_view format, std::span<const core::FmtArg> items);

}  // namespace results
