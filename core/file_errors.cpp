/*
 * Turns the result codes of file operations into Spanish reasons and tells the user when writing a
 * unit has failed. One group of functions builds text: the reason for a code, and lines cut to a
 * given width. The other flushes units, reads the write error recorded for them and passes name
 * and reason to a notice. The recorded errors are shared state: they are cleared around each
 * report, so that one failure is told once.
 */
#include "core/file_errors.hpp"

#include <algorithm>
#include <array>
#include <cerrno>

#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"

namespace core {

using namespace literals;

namespace {

constexpr int kAncho = 79;  // characters of a notice line
constexpr std::string_view kEscritura = "** ERROR ** en la escritura del archivo:";

struct Motivo {
  int ios;
  std::string_view text;
};

// The size must match the entries: a size too large would leave zero-filled entries, and code 0
// would then get an empty reason.
constexpr std::array<Motivo, 22> kMotivos{{
    {ENOSPC, "No queda espacio en el disco"},
    {EDQUOT, "Se ha superado la cuota de disco"},
    {EROFS, "El disco es de sólo lectura"_l1},
    {EACCES, "No hay permiso de acceso"},
    {EPERM, "No hay permiso de acceso"},
    {ENOENT, "No existe"},
    {EISDIR, "Es una carpeta, no un archivo"},
    {ENOTDIR, "Una parte del camino no es una carpeta"},
    {EFBIG, "El archivo es demasiado grande"},
    {ENAMETOOLONG, "El nombre es demasiado largo"},
    {EMFILE, "Hay demasiados archivos abiertos"},
    {ENFILE, "Hay demasiados archivos abiertos"},
    {EIO, "Error de lectura o escritura en el dispositivo"},
    {EBUSY, "El archivo está en uso"_l1},
    {ETXTBSY, "El archivo está en uso"_l1},
    {kIoNotOpen, "El archivo no está abierto"_l1},
    {kIoWrongForm, "El archivo está abierto con otra forma"_l1},
    {kIoBadUnit, "La unidad no se puede usar"},
    {kIoFileNotFound, "No existe"},
    {kIoFileExists, "Ya existe"},
    {kIoOpenElsewhere, "Ya está abierto en otra unidad"_l1},
    {kIoBadRecord, "Un registro está dañado o cortado"_l1},
}};

}  // namespace

// Code -1, the end of the file, is answered before the table; a code the table lacks is shown by
// its number, so 999 gives "Error del sistema 999".
std::string MotivoFallo(int ios) {
  if (ios == -1) return "Se ha llegado al final del archivo antes de tiempo";
  for (const Motivo& m : kMotivos)
    if (m.ios == ios) return std::string(m.text);
  return "Error del sistema " + std::to_string(ios);
}

// Wraps at blanks, with runs of blanks reduced to one. The leading blank counts in nc: with nc =
// 11 a word of 23 characters gives pieces of 10, 10 and 3, and the last piece stays open for the
// next word.
std::vector<std::string> LineasPartidas(std::string_view text, int nc) {
  const std::size_t room = static_cast<std::size_t>(std::max(nc - 1, 1));
  std::vector<std::string> out;
  std::string line;
  const auto flush = [&] {
    if (!line.empty()) out.push_back(" " + line);
    line.clear();
  };
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = text.find_first_not_of(' ', at);
    if (start == std::string_view::npos) break;
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(start, end - start);
    at = end;
    if (!line.empty() && line.size() + 1 + word.size() > room) flush();
    // The line is empty or has room for the whole word here, thanks to the flush above, so the
    // unsigned subtraction cannot wrap round.
    while (word.size() > room - line.size() - (line.empty() ? 0 : 1)) {
      if (!line.empty()) line += ' ';
      const std::size_t take = room - line.size();
      line += word.substr(0, take);
      word.remove_prefix(take);
      flush();
    }
    if (!word.empty()) {
      if (!line.empty()) line += ' ';
      line += word;
    }
  }
  flush();
  if (out.empty()) out.emplace_back(" ");
  return out;
}

// Cuts by position, not at blanks, so the name's inner blanks survive. With nc = 79, a name of 160
// characters gives pieces of 76, 76 and 8; an empty name still gives one line.
std::vector<std::string> LineasNombre(std::string_view name, int nc) {
  const std::string_view n = trimmed(name);
  const std::size_t room = static_cast<std::size_t>(std::max(nc - 3, 1));
  std::vector<std::string> out;
  for (std::size_t at = 0; at < n.size() || out.empty(); at += room)
    out.push_back("   " + std::string(n.substr(std::min(at, n.size()), room)));
  return out;
}

std::vector<std::string> NombreYMotivo(int unit, int ios, int nc) {
  std::vector<std::string> out = LineasNombre(unit_file_name(unit), nc);
  out.push_back("   " + MotivoFallo(ios));
  return out;
}

void AvisoArchivo(std::string_view mode, std::string_view heading, std::string_view name,
                  std::string_view reason) {
  std::vector<std::string> lines{std::string(heading)};
  for (std::string& l : LineasNombre(name, kAncho)) lines.push_back(std::move(l));
  lines.push_back("   " + std::string(reason));
  // The common width is that of the longest line, at most kAncho.
  std::size_t nc = 0;
  for (const std::string& l : lines) nc = std::max(nc, l.size());
  nc = std::min<std::size_t>(nc, kAncho);
  for (std::string& l : lines) l = padded(l, nc);
  AVISOS(mode, lines, static_cast<int>(nc), static_cast<int>(lines.size()));
}

int CompruebaEscritura(int unit) {
  if (unit <= 0 || unit == kScreenUnit || !unit_is_open(unit)) return 0;
  // Buffered records may fail only when they are written out, so the flush must precede the query.
  flush_unit(unit);
  const int ios = unit_write_error(unit);
  if (ios == 0) return 0;
  clear_unit_write_error(unit);
  const std::string name = unit_file_name(unit);
  call_hook(HOOKS.EscBarraEstado, 6, "TEXTO", "Fallo en la escritura de " + name, 0);
  AvisoArchivo("ERROR", kEscritura, name, MotivoFallo(ios));
  STATUS = 1;
  return ios;
}

bool CompruebaArchivosSalida() {
  const Fichses& f = FICHSES;
  const std::array<int, 4> units{f.IFSAL, f.IFEVD, f.IFERR, f.IFAVS};
  for (int u : units)
    if (u > 0 && u != kScreenUnit && unit_is_open(u)) flush_unit(u);
  const int first = first_failed_unit(units);
  if (first == 0) return false;
  // Several failing files give a single notice, for the first one.
  for (int u : units)
    if (u != first && u > 0) clear_unit_write_error(u);
  CompruebaEscritura(first);
  // The notice may not have reached a file that is failing too: that is
  // no new loss to tell.
  for (int u : units)
    if (u > 0) clear_unit_write_error(u);
  return true;
}

// Does no flush unless a failure is already recorded, so records still buffered go unchecked.
bool FalloEnArchivosSalida() {
  const Fichses& f = FICHSES;
  const std::array<int, 4> units{f.IFSAL, f.IFEVD, f.IFERR, f.IFAVS};
  return first_failed_unit(units) != 0 && CompruebaArchivosSalida();
}

}  // namespace core
