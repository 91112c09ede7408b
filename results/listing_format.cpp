/*
 * Finds arrays in the pool, reads their elements as numbers or text, and gathers a table's pages
 * before they are written. A look-up fills an Arreglo with position, dimensions and type word; its
 * accessors then turn indices into pool positions at each read, so it holds no elements itself.
 * Paginacion gathers records in the block filas_ and keeps one further piece, tramo_, that points
 * into another buffer. The block must reach the unit before that piece, or the records would
 * change order.
 */
#include "results/listing_format.hpp"

#include <algorithm>

#include "core/fatal.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"

namespace results {

namespace {

constexpr std::size_t kEtiqueta = 6;       // characters of a unit label
constexpr std::size_t kDescripcion = 31;   // characters of a missing-array description

}  // namespace

std::string etiqueta(std::string_view label) { return core::padded(label, kEtiqueta); }

std::string_view etiqueta_recortada(std::string_view label) { return core::trimmed(label); }

// A negative k gives an empty rule; cast unclamped, it would become a huge length.
std::string raya(int k, char c) { return std::string(static_cast<std::size_t>(std::max(k, 0)), c); }

std::string texto_pool(const char* p, std::size_t n) {
  std::string s(p, n);
  std::replace(s.begin(), s.end(), '\0', ' ');
  return s;
}

// ---- arrays ---------------------------------------------------------------------

namespace {

// Offset from the first element, counted from 0: in a 3 x 2 array, element (2, 2, 1) lies at 1 + 1
// * 3 = 4. The casts come before the products so that these are formed in 64 bits.
std::int64_t desplazamiento(const Arreglo& a, int i, int j, int k) {
  return static_cast<std::int64_t>(i - 1) + static_cast<std::int64_t>(j - 1) * a.nf +
         static_cast<std::int64_t>(k - 1) * a.nf * a.nc;
}

}  // namespace

std::int32_t Arreglo::E(int i, int j, int k) const {
  return dentro(i, j, k) ? *core::IA(pos + desplazamiento(*this, i, j, k)) : 0;
}

double Arreglo::D(int i, int j, int k) const {
  return dentro(i, j, k) ? *core::DA(pos + desplazamiento(*this, i, j, k)) : 0.0;
}

const double* Arreglo::columna_D(int j, int k) const {
  return dentro(1, j, k) ? core::DA(pos + desplazamiento(*this, 1, j, k)) : nullptr;
}

std::int32_t Arreglo::E_lineal(std::int64_t l) const {
  return l >= 1 && l <= size() ? *core::IA(pos + l - 1) : 0;
}

double Arreglo::D_lineal(std::int64_t l) const {
  return l >= 1 && l <= size() ? *core::DA(pos + l - 1) : 0.0;
}

// Every type word but "A8" is read as 4 characters.
std::string Arreglo::A(int i, int j) const {
  const std::size_t n = tipo == "A8" ? 8 : 4;
  if (!dentro(i, j)) return std::string(n, ' ');
  const std::int64_t e = pos + desplazamiento(*this, i, j, 1);
  return texto_pool(n == 8 ? core::CHA8(e) : core::CHA(e), n);
}

// The array is emptied on entry and after each later failure, so with a result other than
// Encontrado its accessors give 0 or blanks.
Busqueda localiza(std::string_view name, std::string_view tipo, Arreglo& a) {
  a = {};
  int flag = 0;
  if (core::EXISTE(name, flag) != 0) return Busqueda::FalloPool;
  if (flag == 0) return Busqueda::Ausente;
  int words = 0;
  std::string type(4, ' ');
  if (core::TAMANO(name, a.nf, a.nc, a.np, type, words) != 0 || core::BUSCA(name, a.pos) != 0) {
    a = {};
    return Busqueda::FalloPool;
  }
  a.tipo = std::string(core::trimmed(type));
  if (a.tipo != core::trimmed(tipo)) {
    a = {};
    return Busqueda::Ausente;
  }
  // Two negative dimensions would multiply to a positive size(): -2 x -3 x 1 gives 6, and the
  // linear accessors would then read.
  a.nf = std::max(a.nf, 0);
  a.nc = std::max(a.nc, 0);
  a.np = std::max(a.np, 0);
  return Busqueda::Encontrado;
}

std::string nombre_estado(std::string_view stem, int s) {
  std::string name(4, ' ');
  if (core::NOMBRE(stem, s, name) != 0) return {};
  return name;
}

// ---- load-state titles --------------------------------------------------------------

std::string TitulosEstados::titulo(int s, int words) const {
  std::string t;
  t.reserve(static_cast<std::size_t>(4 * words));
  for (int w = 1; w <= words; ++w) t += TIHC.A(s, w);
  return t;
}

// ---- notes -------------------------------------------------------------------------------

void nota_falta_informacion(std::string_view descripcion) {
  core::write_fmt(core::FICHSES.IFERR, "(' * ATENCION * Falta informacion de ',A31)",
                  {core::padded(descripcion, kDescripcion)});
}

// ---- page control ------------------------------------------------------------------------

void Paginacion::nueva_pagina() {
  escribe_tramo();
  // The first page's title and heading are kept from the block: it holds
  // nothing before the page header then.
  if (!guardada_) filas_.flush();
  int lines = 0;
  core::CABPAG(filas_, lines);
  // Taken after the page header, so that guarda_cabecera keeps only the title and heading.
  inicio_pagina_ = filas_.size();
  // The title and heading are counted here, before the caller writes them.
  lineas_ = lines + constante_;
  empezada_ = true;
}

void Paginacion::escribe_tramo() {
  if (tramo_.empty()) return;
  // The piece goes straight to the unit, so the gathered records are flushed first. If that flush
  // fails the piece is dropped, and fallida() reports the failure through filas_.
  if (filas_.flush() == 0 && !filas_.failed() && core::write_records(unit_, tramo_) != 0) tramo_fallido_ = true;
  tramo_ = {};
}

// ---- records -----------------------------------------------------------------------------

int escribe(int unit, std::string_view format, std::span<const core::FmtArg> items) {
  return core::write_fmt(unit, format, items);
}

bool salida_fallida() { return core::unit_write_error(core::FICHSES.IFSAL) != 0; }

}  // namespace results
