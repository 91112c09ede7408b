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

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "analysis/threads.hpp"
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

// The items of the records of one row, kept from row to row (one set a
// thread when the rows are formatted on threads).
struct ItemsFila {
  std::vector<core::FmtArg> a, b;
};

// A table whose rows add up to at least this many lines formats them on the
// computation's threads; a smaller one on the calling thread.
inline constexpr int kLineasEnHilos = 4096;

// The line counter of one table: after each page start (CABPAG mode 0) it
// holds the header's lines plus the table's constant (its title and
// heading), and each row adds the lines it writes.  The page headers, the
// headings and the rows are gathered and reach the unit in blocks, and when
// the table ends; rows formatted ahead on threads reach it from their own
// buffers.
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
  // A line of the table's title and heading, after a page start.
  void linea(std::string_view format, std::initializer_list<core::FmtArg> items) {
    core::append_fmt(filas_, format, items);
  }
  // The title and heading are the same on every page: the first page
  // writes them (linea) and keeps them (guarda_cabecera, which takes what
  // was written since the page start); repite_cabecera writes the kept ones
  // again, false when none are kept yet.
  void guarda_cabecera() {
    cabecera_.assign(filas_.text().substr(inicio_pagina_));
    guardada_ = true;
  }
  bool repite_cabecera() {
    if (guardada_) filas_.append_text(cabecera_);
    return guardada_;
  }
  // When `due`, starts a page and writes the title and heading: those
  // head(*this) writes on the first page, the kept ones after it.
  template <class Cabecera>
  void pagina_si(bool due, Cabecera&& head) {
    if (!due) return;
    nueva_pagina();
    if (!repite_cabecera()) {
      head(*this);
      guarda_cabecera();
    }
  }
  // A write of the rows has failed.
  bool fallida() const { return filas_.failed() || tramo_fallido_; }

  // The rows 1 .. count of the table, each of `lines` lines, up to a failed
  // write.  A row k for which toma(k) is false is left out; before each
  // other row a page starts (pagina_si with cabecera) when none has been
  // started yet or the counter has reached `llena` lines, and then
  // formatea(block, k, items) appends the row's records to the block (true)
  // or leaves it without records (false: no lines are counted).
  //
  // A large table formats its rows ahead on the computation's threads, in
  // chunks of rows into buffers of their own, while the calling thread
  // places the chunks before in order: the page tests, the page starts
  // (each with its own time stamp) and the headings are the calling
  // thread's, so the records are those of one thread.  toma and formatea
  // then run on any thread: they may only read (the pool's arrays in place,
  // the items they are given).  A chunk whose rows all take part with
  // records is placed a page at a time: the rows up to the next page start
  // go as one piece of its buffer.
  template <class Toma, class Cabecera, class Formatea>
  void filas(int count, int lines, int llena, Toma&& toma, Cabecera&& cabecera, Formatea&& formatea);

 private:
  int unit_;
  int constante_;
  int lineas_ = 0;
  bool empezada_ = false;
  // A page is due before the next row.
  bool pagina_debida(int llena) const { return !empezada_ || lineas_ >= llena; }
  // Records of rows formatted ahead that follow those of filas_, in their
  // chunk's buffer; written before anything more is gathered.
  void anade_tramo(std::string_view rows) {
    if (!tramo_.empty() && tramo_.data() + tramo_.size() == rows.data()) {
      tramo_ = {tramo_.data(), tramo_.size() + rows.size()};
      return;
    }
    escribe_tramo();
    tramo_ = rows;
  }
  void escribe_tramo();

  core::RecordBlock filas_;
  std::size_t inicio_pagina_ = 0;  // where the last page's title and heading start in filas_
  std::string_view tramo_;
  bool tramo_fallido_ = false;
  std::string cabecera_;
  bool guardada_ = false;
};

// The rows of a table formatted ahead: chunk c of a batch holds rows
// first + c * per_chunk on, each with the end of its records in the
// chunk's block and how it takes part (escritas: all of them with records).
template <class Toma, class Formatea>
struct LoteFilas {
  enum Parte : char { Omitida, Vacia, Escrita };
  struct Trozo {
    core::RecordBlock block;
    std::vector<std::size_t> ends;
    std::vector<Parte> partes;
    bool escritas = true;
    ItemsFila items;
  };
  Toma* toma = nullptr;
  Formatea* formatea = nullptr;
  int first = 1, last = 0, per_chunk = 1;
  std::unique_ptr<Trozo[]> trozos;

  static void tarea(void* context, int c) {
    auto& l = *static_cast<LoteFilas*>(context);
    Trozo& t = l.trozos[static_cast<std::size_t>(c)];
    t.block.clear();
    t.ends.clear();
    t.partes.clear();
    t.escritas = true;
    const int from = l.first + c * l.per_chunk;
    const int to = std::min(l.last, from + l.per_chunk - 1);
    for (int k = from; k <= to; ++k) {
      Parte p = Omitida;
      if ((*l.toma)(k)) p = (*l.formatea)(t.block, k, t.items) ? Escrita : Vacia;
      t.partes.push_back(p);
      t.escritas = t.escritas && p == Escrita;
      t.ends.push_back(t.block.size());
    }
  }
};

template <class Toma, class Cabecera, class Formatea>
void Paginacion::filas(int count, int lines, int llena, Toma&& toma, Cabecera&& cabecera, Formatea&& formatea) {
  const int hilos = static_cast<std::int64_t>(count) * lines >= kLineasEnHilos ? analysis::hilos_en_uso() : 1;
  if (hilos <= 1) {
    ItemsFila items;
    for (int k = 1; k <= count; ++k) {
      if (fallida()) return;
      if (!toma(k)) continue;
      pagina_si(pagina_debida(llena), cabecera);
      if (formatea(filas_, k, items)) suma(lines);
    }
    return;
  }
  // Two batches of a chunk a thread: the threads format the next while
  // this thread places the one before.  Chunks of a few hundred lines keep
  // the first batch, which nothing overlaps, short.
  using Lote = LoteFilas<std::remove_reference_t<Toma>, std::remove_reference_t<Formatea>>;
  constexpr int kLineasTrozo = 256;
  const int per_chunk = std::max(1, kLineasTrozo / std::max(lines, 1));
  const int chunks = hilos;
  const int per_batch = per_chunk * chunks;
  std::array<Lote, 2> lotes;
  for (Lote& l : lotes) {
    l.toma = &toma;
    l.formatea = &formatea;
    l.per_chunk = per_chunk;
    l.trozos = std::make_unique<typename Lote::Trozo[]>(static_cast<std::size_t>(chunks));
  }
  const auto inicia = [&](Lote& l, int first) {
    l.first = first;
    l.last = std::min(count, first + per_batch - 1);
    const int n = (l.last - first) / per_chunk + 1;
    analysis::reparte_inicia(n, nullptr, &Lote::tarea, &l);
  };
  inicia(lotes[0], 1);
  for (int b = 0;; ++b) {
    analysis::reparte_espera();
    Lote& l = lotes[b % 2];
    const bool otro = l.last < count;
    if (otro) inicia(lotes[(b + 1) % 2], l.last + 1);
    const int n = (l.last - l.first) / per_chunk + 1;
    for (int c = 0; c < n; ++c) {
      const typename Lote::Trozo& t = l.trozos[static_cast<std::size_t>(c)];
      const std::string_view text = t.block.text();
      const std::size_t rows = t.partes.size();
      std::size_t start = 0;
      for (std::size_t r = 0; r < rows;) {
        if (fallida()) {
          if (otro) analysis::reparte_espera();
          return;
        }
        // The row, and when every row of the chunk has records, the rows
        // after it that its page still holds (while the counter stays
        // below llena), as one piece.
        std::size_t run = 1;
        if (t.partes[r] != Lote::Omitida) pagina_si(pagina_debida(llena), cabecera);
        if (t.escritas) {
          const int room = llena - lineas_ - lines;  // lines left below llena after the first row
          std::size_t more = 0;
          if (lines <= 0)
            more = lineas_ < llena ? rows : 0;
          else if (room > 0)
            more = static_cast<std::size_t>((room + lines - 1) / lines);
          run = std::min(rows - r, 1 + more);
        }
        const std::size_t end = t.ends[r + run - 1];
        if (t.partes[r] == Lote::Escrita) {
          anade_tramo(text.substr(start, end - start));
          suma(static_cast<int>(run) * lines);
        }
        start = end;
        r += run;
      }
      escribe_tramo();  // the chunk's buffer is formatted again two batches on
    }
    if (!otro) return;
  }
}

// ---- a failed write -----------------------------------------------------------------------

// A write of the results file has failed: the listing stops there (the
// unit writes nothing more after a lost record) and its caller reports it.
bool salida_fallida();

// ---- records with a variable number of values ---------------------------------------------

// Writes the records of the format with the items on the unit; 0, or the
// I/O status of the failed write.
int escribe(int unit, std::string_view format, std::span<const core::FmtArg> items);

}  // namespace results
