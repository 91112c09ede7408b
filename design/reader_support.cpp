// What the readers of a design problem's data share.
#include "design/reader_support.hpp"

#include <algorithm>
#include <string>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/block_services.hpp"
#include "input/data_line.hpp"
#include "input/switches.hpp"

namespace design {

// Gives the readers of a design problem a thin layer over the data-line reader, the record writer
// and the array pool. The item tests look at the one current line in LINEA_DATOS, which
// lee_linea_bloque replaces with each read, so a line has to be examined before the next is asked
// for. The pool helpers turn the pool's status codes into a position, a count or a flag, and keep
// no position between calls.
const input::LineItem& item(int k) { return input::LINEA_DATOS.item(k); }
int nitems() { return input::LINEA_DATOS.nitems; }

namespace {
// Items count from 1. The tests below ask this first and && stops there, so a caller may ask about
// an item past the end of a short line and gets false.
bool presente(int k) { return k >= 1 && k <= nitems(); }
}  // namespace

bool es_palabra(int k) { return presente(k) && item(k).kind_is(input::kinds::ALFA); }
bool es_entero(int k) { return presente(k) && item(k).kind_is(input::kinds::ENTE); }
bool es_real(int k) {
  return presente(k) && (item(k).kind_is(input::kinds::REAL) || item(k).kind_is(input::kinds::DOBL));
}
bool es_numero(int k) { return es_entero(k) || es_real(k); }
bool empieza(int k, std::string_view w) { return presente(k) && item(k).begins_with(w); }
// The padding makes a short word match whole: "SI" is compared as "SI" and two blanks, so an item
// "SIGMA" is refused here although empieza would accept it.
bool palabra4(int k, std::string_view w) { return presente(k) && item(k).text4() == core::padded(w, 4); }

std::string linea(std::size_t n) { return core::padded(input::LINEA_DATOS.line_text(), n); }

// Items after the last word are not looked at, so a title line that carries further text still
// matches.
bool es_titulo(std::initializer_list<std::string_view> words) {
  int k = 0;
  for (std::string_view w : words) {
    ++k;
    if (!presente(k) || core::upper_az(item(k).text8()) != core::upper_az(core::padded(w, 8))) return false;
  }
  return true;
}

int busca_texto(std::string_view text) {
  core::Fichses& f = core::FICHSES;
  int status = 0;
  if (input::BuscaBloque(f.NFENT, text, "//", "//", "TEXTO", f.IFENT, 0, status) != 0) return -1;
  return status == 0 ? 0 : 1;
}

int valor_clave(int k, std::string_view key) {
  if (!presente(k)) return 0;
  const std::string_view t = core::trimmed(item(k).text80());
  // The length test refuses a longer word with the same start: for the key "NORMA", "NORMAL="
  // fails. Neither form checks that the value itself is there, so the index returned may lie past
  // the last item; the es_ tests accept such an index and answer false.
  if (t.size() == key.size() + 1 && t.substr(0, key.size()) == key && t.back() == '=') return k + 1;
  if (t == key && presente(k + 1) && core::trimmed(item(k + 1).text80()) == "=") return k + 2;
  return 0;
}

int lee_linea_bloque(std::span<const std::string_view> keywords) {
  input::LineaDatos& L = input::LINEA_DATOS;
  for (;;) {
    const int previous = L.assignments_off;
    L.assignments_off = 1;
    const int rc = input::LeeLineaDatos();
    // Put back before rc is examined, so a failed read does not leave the assignments switched off
    // for the other readers.
    L.assignments_off = previous;
    if (rc != 0) return rc;
    // A line such as "REDIM = 2 3" has four items and goes to the caller as data, whatever its
    // name.
    const bool assignment = L.nitems == 3 && L.item(2).begins_with("=");
    if (!assignment) return 0;
    const std::string_view name = core::trimmed(L.item(1).text80());
    if (std::find(keywords.begin(), keywords.end(), name) != keywords.end()) return 0;
    // An assignment of the data language inside the block: carried out as
    // the reader does with every other such line.
    input::AnalizaLinea();
    if (core::STATUS != 0) return 1;
  }
}

// The search status is dropped, so an absent identifier also gives true; a caller that must tell
// the two apart presets v.
bool valor(std::string_view id, std::int32_t& v) {
  int status = 0;
  return input::VarBloqueE(id, v, input::INTERRUPTORES.VA, status) == 0;
}
bool valor(std::string_view id, double& v) {
  int status = 0;
  return input::VarBloqueD(id, v, input::INTERRUPTORES.VA, status) == 0;
}
// The size v has on entry is the width of the field, so it must be set before the call.
bool valor(std::string_view id, std::string& v) {
  int status = 0;
  return input::VarBloqueA(id, std::span<char>(v.data(), v.size()), input::INTERRUPTORES.VA, status) == 0;
}

void error(std::initializer_list<core::FmtArg> items) {
  if (core::FICHSES.IFERR > 0) core::write_list(core::FICHSES.IFERR, items);
}

void aviso(std::initializer_list<core::FmtArg> items) {
  if (core::FICHSES.IFAVS > 0) core::write_list(core::FICHSES.IFAVS, items);
}

void resultado(std::string_view format, std::initializer_list<core::FmtArg> items) {
  if (core::FICHSES.IFSAL > 0) core::write_fmt(core::FICHSES.IFSAL, format, items);
}

void resultado(std::string_view line) { resultado("(A)", {line}); }

std::string regla(std::string_view title, char c) {
  const std::string_view t = core::trimmed(title);
  // The size test keeps the unsigned subtraction from wrapping on an empty title.
  return " " + std::string(t.size() > 1 ? t.size() - 1 : 0, c);
}

int crea(std::string_view name, std::string_view type, int nf, int nc, int np) {
  int pos = 0;
  return core::CREA_C(name, type, nf, nc, np, pos) == 0 ? pos : 0;
}

int busca(std::string_view name) {
  int pos = 0;
  return core::BUSCA(name, pos) == 0 ? pos : 0;
}

int filas(std::string_view name) {
  int nf = 0, nc = 0, np = 0, words = 0;
  std::string type;
  return core::TAMANO(name, nf, nc, np, type, words) == 0 ? nf : -1;
}

int ajusta(std::string_view name, int rows, int cols, int slices) {
  int nf = 0, nc = 0, np = 0, words = 0;
  std::string type;
  if (core::TAMANO(name, nf, nc, np, type, words) != 0) return 1;
  // REDUCE takes the amounts to remove: 10 rows cut to 7 give dr = 3, and a negative cols or
  // slices leaves that extent alone. Growth is refused before the pool is touched.
  const int dr = nf - rows, dc = cols < 0 ? 0 : nc - cols, ds = slices < 0 ? 0 : np - slices;
  if (dr < 0 || dc < 0 || ds < 0) return 1;
  return core::REDUCE(name, dr, dc, ds);
}

bool existe(std::string_view name) {
  int flag = 0;
  return core::EXISTE(name, flag) == 0 && flag == 1;
}

int borra(std::string_view name) { return existe(name) ? core::BORRA(name) : 0; }

bool busca_arreglo(std::string_view name, Arreglo& a) {
  int words = 0;
  std::string type;
  return core::BUSCA(name, a.pos) == 0 && core::TAMANO(name, a.nf, a.nc, a.np, type, words) == 0;
}

namespace {
char* elemento(int pos, int w, int i) {
  // Both pos and i count from 1, hence the -1: pos 41 and i 3 give element 43. The sum is made in
  // 64 bits.
  const std::int64_t e = static_cast<std::int64_t>(pos) + i - 1;
  switch (w) {
    case 8:
      return core::CHA8(e);
    case 12:
      return core::CHA12(e);
    case 40:
      return core::CHA40(e);
    case 80:
      return core::CHA80(e);
    default:
      return core::CHA(e);
  }
}
}  // namespace

void pon_texto(int pos, int w, int i, std::string_view text) {
  core::put_field(elemento(pos, w, i), static_cast<std::size_t>(w), text);
}

// Returns a copy of all w characters, padding blanks included, so trim it before comparing with a
// shorter word.
std::string lee_texto(int pos, int w, int i) { return std::string(elemento(pos, w, i), static_cast<std::size_t>(w)); }

}  // namespace design
