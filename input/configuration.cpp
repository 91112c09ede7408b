// The configuration file, the parameter file, the recent data files and the
// trace message.
//
// Both files use the fixed unit 1 and are closed again at once.  Reading the
// configuration file is forgiving: a line that is missing keeps its
// default, a count that is no number reads as 0, and the count is held to
// 0..4, so that a damaged file never puts wrong entries in the menu.
#include "input/configuration.hpp"

#include <algorithm>
#include <charconv>
#include <span>
#include <string>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "input/files.hpp"
#include "input/logical_units.hpp"
#include "platform/menus.hpp"

namespace input {

using namespace core::literals;

namespace {

constexpr int kFileUnit = 1;
constexpr int kConfigLines = 16;
constexpr int kParameterLines = 7;
constexpr std::size_t kPathColumns = 150;  // columns 5-154
constexpr std::size_t kUserFileColumns = 12;
constexpr int kMaxRecent = 4;

constexpr std::string_view kConfigName = "Vortconf.par";
constexpr std::string_view kParameterName = "Vortane.par";

constexpr std::string_view kLabelDefault = "Utilizar configuracion por defecto        <";
constexpr std::string_view kLabelUser = "Utilizar configuracion de usuario         <";
constexpr std::string_view kLabelFaults = "Avisar fallos en configuracion de usuario <";
constexpr std::string_view kLabelUserFile = "archivo de configuracion de usuario       <";
constexpr std::string_view kLabelFolder = "Path del directorio de trabajo del usuario";
constexpr std::string_view kLabelLastFile = "archivo de datos de laúltima ejecución   "_l1;
constexpr std::string_view kLabelRecent = "últimos cuatro archivos                   "_l1;

void failure_line(std::string_view what, std::string_view name, int code) {
  if (core::FICHSES.IFERR > 0)
    core::write_list(core::FICHSES.IFERR, {what, core::trimmed(name), " ", code});
}

// Columns from..from+n-1 (1-based) of a record, blank-padded.
std::string columns(const std::string& record, std::size_t from, std::size_t n) {
  return core::padded(record.size() >= from ? std::string_view(record).substr(from - 1) : "", n);
}

// A path between "<" in column 4 and its ">": columns 5-154, or further
// right up to the last ">" when the path was longer than 150 characters.
std::string path_of(const std::string& record) {
  const std::size_t close = record.rfind('>');
  if (close != std::string::npos && close > 4 + kPathColumns)
    return std::string(core::trimmed(std::string_view(record).substr(4, close - 4)));
  return std::string(core::trimmed(columns(record, 5, kPathColumns)));
}

int count_of(const std::string& record) {
  const std::string field = columns(record, 5, 4);
  const std::size_t first = field.find_first_not_of(' ');
  if (first == std::string::npos) return 0;
  const std::string_view digits = core::trimmed(std::string_view(field).substr(first));
  int n = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (ec != std::errc() || end != digits.data() + digits.size()) return 0;
  return std::clamp(n, 0, kMaxRecent);
}

// A text cut to the width of its field in the file, with a notice when
// something is lost.
std::string stored(std::string_view text, std::size_t width) {
  const std::string_view t = core::trimmed(text);
  if (t.size() <= width) return std::string(t);
  std::string first("* ATENCION * Texto de más de "_l1);
  first += std::to_string(width);
  first += " caracteres; se guarda cortado en ";
  first += kConfigName;
  const std::array<std::string, 2> lines{core::padded(first, 79),
                                         core::padded("   " + std::string(t), 79)};
  core::AVISOS("ATENCION_NoA", lines, 79, 2);
  return std::string(t.substr(0, width));
}

int write_path_line(std::string_view path) {
  const std::string p = stored(path, kConfigPathField);
  if (p.size() <= kPathColumns)
    return core::write_fmt(kFileUnit, "('   <',A150,'>')", {core::padded(p, kPathColumns)});
  return core::write_fmt(kFileUnit, "('   <',A,'>')", {p});
}

bool is_console_data_name(std::string_view name) {
  const std::string_view n = core::trimmed(name);
  return n == "teclado" || n == "keyboard";
}

// Opens the file on the configuration unit to read it, unless it is open
// there already; false, with the failure line, when it cannot be opened.
bool open_to_read(const std::string& name) {
  if (core::unit_of_file(name) == kFileUnit) return true;
  if (const int rc = core::open_unit(kFileUnit, name, core::OpenStatus::Old, core::Form::Formatted);
      rc != 0) {
    failure_line("*** Fallo en open de ", name, rc);
    return false;
  }
  return true;
}

// Reads the file's lines in order; a short file leaves the rest blank.
void read_lines(std::span<std::string> lines) {
  for (std::string& l : lines)
    if (core::read_record(kFileUnit, l) != 0) break;
}

}  // namespace

void set_configuration_defaults() {
  CONFIGURACION.UsarDefecto = "SI";
  CONFIGURACION.UsarUsuario = "NO";
  CONFIGURACION.AvisarFallos = "NO";
  CONFIGURACION.ArchivoUsuario = std::string(kConfigName);
  CARPETAS.DirDatos = CARPETAS.DirTrabajo + "Datos/";
  CARPETAS.NRecientes = 0;
  CARPETAS.Recientes.fill({});
}

void REPCON() {
  const std::string name = CARPETAS.DirParametros + std::string(kConfigName);
  const bool exists = core::file_exists(name);

  if (!exists) {
    set_configuration_defaults();
    GUACON();
    ArchivosRecientes("Act");
    return;
  }

  if (!open_to_read(name)) {
    core::ErrorIrrecuperable("REPCON");
    return;
  }

  std::array<std::string, kConfigLines> line;
  read_lines(line);
  auto has = [&line](int n) { return !line[static_cast<std::size_t>(n - 1)].empty(); };
  auto at = [&line](int n) -> const std::string& { return line[static_cast<std::size_t>(n - 1)]; };

  set_configuration_defaults();
  if (has(2)) CONFIGURACION.UsarDefecto = columns(at(2), 44, 2);
  if (has(4)) CONFIGURACION.UsarUsuario = columns(at(4), 44, 2);
  if (has(5)) CONFIGURACION.AvisarFallos = columns(at(5), 44, 2);
  if (has(6)) CONFIGURACION.ArchivoUsuario = std::string(core::trimmed(columns(at(6), 44, kUserFileColumns)));
  if (has(8)) CARPETAS.DirDatos = path_of(at(8));
  // The last data file is a setting of its own: the data file of the
  // program stays the console until a file is loaded.
  if (has(10)) CONFIGURACION.UltimoArchivo = path_of(at(10));
  CARPETAS.NRecientes = count_of(at(12));
  for (int k = 0; k < kMaxRecent; ++k)
    CARPETAS.Recientes[static_cast<std::size_t>(k)] = path_of(at(13 + k));

  if (const int rc = core::close_unit(kFileUnit); rc != 0) {
    failure_line("*** Fallo en close de ", name, rc);
    core::ErrorIrrecuperable("REPCON");
    return;
  }
  ArchivosRecientes("Act");
}

void GUACON() {
  const std::string name = std::string(core::trimmed(CARPETAS.DirParametros)) + std::string(kConfigName);

  if (core::unit_of_file(name) == kFileUnit) {
    core::rewind_unit(kFileUnit);
  } else if (const int rc = core::open_unit(kFileUnit, name, core::OpenStatus::Replace,
                                            core::Form::Formatted);
             rc != 0) {
    failure_line("*** Fallo en open de ", name, rc);
    core::ErrorIrrecuperable("GUACON");
    return;
  }

  // The data file of the program while one is loaded; the one remembered
  // from the last run while the data file is the console.
  const std::string_view current = core::trimmed(core::FICHSES.NFENT);
  if (!is_console_data_name(current) || CONFIGURACION.UltimoArchivo.empty())
    CONFIGURACION.UltimoArchivo = std::string(current);

  const Configuracion& c = CONFIGURACION;
  int rc = 0;
  auto put = [&rc](int r) {
    if (rc == 0) rc = r;
  };
  put(core::write_fmt(kFileUnit, "(A)", {"CONFIGURACION POR DEFECTO"}));
  put(core::write_fmt(kFileUnit, "(A,A2,'>')", {kLabelDefault, core::padded(c.UsarDefecto, 2)}));
  put(core::write_fmt(kFileUnit, "(A)", {"CONFIGURACION DE USUARIO"}));
  put(core::write_fmt(kFileUnit, "(A,A2,'>')", {kLabelUser, core::padded(c.UsarUsuario, 2)}));
  put(core::write_fmt(kFileUnit, "(A,A2,'>')", {kLabelFaults, core::padded(c.AvisarFallos, 2)}));
  put(core::write_fmt(kFileUnit, "(A,A12,'>')",
                      {kLabelUserFile, core::padded(stored(c.ArchivoUsuario, kUserFileColumns),
                                                    kUserFileColumns)}));
  put(core::write_fmt(kFileUnit, "(A)", {kLabelFolder}));
  put(write_path_line(CARPETAS.DirDatos));
  put(core::write_fmt(kFileUnit, "(A)", {kLabelLastFile}));
  put(write_path_line(c.UltimoArchivo));
  put(core::write_fmt(kFileUnit, "(A)", {kLabelRecent}));
  put(core::write_fmt(kFileUnit, "(4X,I4)", {CARPETAS.NRecientes}));
  for (const std::string& recent : CARPETAS.Recientes) put(write_path_line(recent));

  if (rc != 0) {
    // A file that could not be written whole is reported, not taken as saved.
    core::close_unit(kFileUnit);
    failure_line("*** Fallo en write de ", name, rc);
    core::ErrorIrrecuperable("GUACON");
    return;
  }
  if (const int close_rc = core::close_unit(kFileUnit); close_rc != 0) {
    failure_line("*** Fallo en close de ", name, close_rc);
    core::ErrorIrrecuperable("GUACON");
  }
}

void repopa() {
  REPCON();

  const std::string name = CARPETAS.DirParametros + std::string(kParameterName);
  auto failure_end = [] {
    core::ORDENES.MatricesEnArchivo = 0;
    core::STATUS = 1;
    core::AVISOS_T("ATENCION_NoA", "En repopa");
  };

  if (!core::file_exists(name)) {
    const std::string_view shown = core::trimmed(name);
    const std::array<std::string, 2> lines{
        core::padded("Falta el archivo de configuración:"_l1, 80),
        core::padded("   " + std::string(shown), 80)};
    const int width = std::max(40, static_cast<int>(shown.size()) + 3);
    core::AVISOS("ATENCION_NoA", lines, width, 2);
    failure_end();
    return;
  }

  if (!open_to_read(name)) {
    failure_end();
    return;
  }

  std::array<std::string, kParameterLines> line;
  read_lines(line);
  // Case-sensitive: only "SI" switches it on.
  core::ORDENES.MatricesEnArchivo = columns(line[5], 35, 2) == "SI" ? 1 : 0;

  if (const int rc = core::close_unit(kFileUnit); rc != 0) {
    failure_line("*** Fallo en close de ", name, rc);
    failure_end();
  }
}

void ArchivosRecientes(std::string_view name) {
  const std::string_view n = core::trimmed(name);
  auto& r = CARPETAS.Recientes;
  if (n != "Act" && !is_console_data_name(n)) {
    std::size_t k = 0;
    while (k < r.size() && !core::same_text(n, r[k])) ++k;
    if (k == r.size()) {
      CARPETAS.NRecientes = std::min(CARPETAS.NRecientes + 1, kMaxRecent);
      k = r.size() - 1;  // the oldest entry drops out
    }
    for (; k > 0; --k) r[k] = r[k - 1];
    r[0] = std::string(n);
  }

  for (std::size_t i = 0; i < r.size(); ++i) {
    std::string text = "  ";
    if (CARPETAS.NRecientes > static_cast<int>(i)) {
      text = std::to_string(i + 1) + " ";
      text += core::trimmed(r[i]);
    }
    platform::set_menu_item_text(kRecentFileCommands[i], text);
  }
}

void PasaPor(std::string_view text, int level) {
  if (level > 1) return;
  std::string line = "Pasa por: ";
  line += core::trimmed(text);
  line += "\r\n";
  core::AVISOS_T("SEGUIR", core::padded(line, 80));
  core::AVISOS_T("SEGUIR", " ");
}

}  // namespace input
