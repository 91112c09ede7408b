// Folders and the problem's standard files.
//
// The working folder comes from the executable's own path (an installed
// program keeps it in a folder of the user's); every other
// folder is a fixed sub-folder of it (the data folder may be replaced by
// the user's choice until the next call of iniFichsES).  The output files
// are "<folder><NOMPROG>.<ext>" in the results folder while the data folder
// is the default one, and in the data folder otherwise.
#include "input/files.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <utility>

#include "core/fatal.hpp"
#include "core/file_errors.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "core/work_files.hpp"
#include "input/logical_units.hpp"
#include "platform/encoding.hpp"

namespace input {

using namespace core::literals;

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kNameField = 256;
constexpr int kMaxDotPosition = 96;  // longest base name of a file name + 1

std::optional<std::string> working_folder_override;

// The four output files of FICHSES in the order results, evolution,
// errors, warnings.
struct OutputFile {
  std::string& name;
  int& unit;
};
std::array<OutputFile, 4> output_files() {
  core::Fichses& f = core::FICHSES;
  return {{{f.NFSAL, f.IFSAL}, {f.NFEVD, f.IFEVD}, {f.NFERR, f.IFERR}, {f.NFAVS, f.IFAVS}}};
}
constexpr std::array<std::string_view, 4> kExtensions{".rst", ".evd", ".err", ".avs"};
constexpr std::array<std::string_view, 4> kOutputKeys{"NFSAL", "NFEVD", "NFERR", "NFAVS"};

std::string with_final_slash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

fs::path share_of(const fs::path& exe);
void complete_once(const std::string& folder, const fs::path& share);

void find_working_folder() {
  if (working_folder_override) {
    CARPETAS.DirTrabajo = *working_folder_override;
    return;
  }
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return;  // the working folder keeps its value
  CARPETAS.DirEjecutable = platform::utf8_to_latin1(exe.string());
  const std::optional<std::string> user = user_working_folder(exe.string(), installation_home());
  CARPETAS.DirTrabajo = user ? *user : working_folder_for(exe.string());
  if (user) complete_once(*user, share_of(exe));
}

void set_sub_folders() {
  Carpetas& c = CARPETAS;
  const std::string& w = c.DirTrabajo;
  c.DirParametros = w + std::string("Parámetros/"_l1);
  c.DirPerfiles = w + "Perfiles/";
  c.DirMateriales = w + "Materiales/";
  c.DirDatosAnalisis = w + "Datos/Ulvo/";
  c.DirResultados = w + "Resultados/";
  c.DirImagenes = w + std::string("Imágenes/"_l1);
  c.DirTemporales = w + "Temporales/";
  c.DirAyuda = w + "Ayuda/";

  // A fresh installation tree gets its folders here, so that the program
  // can start in it.  A folder that cannot be made shows up when its first
  // file fails to open.
  for (const std::string* dir : {&c.DirParametros, &c.DirPerfiles, &c.DirMateriales,
                                 &c.DirDatosAnalisis, &c.DirResultados, &c.DirImagenes,
                                 &c.DirTemporales, &c.DirAyuda}) {
    std::error_code ec;
    fs::create_directories(core::host_path(*dir), ec);
  }
}

// The pool and the work-file table take the current units of the standard files.
void hand_units_over() {
  core::UNIMD();
  core::UNITF();
}

bool is_identifier_char(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  if (c == '_' || c == '-') return true;
  return c >= 0xC0 && c != 0xD7 && c != 0xF7;  // Latin-1 letters
}

}  // namespace

std::string_view console_data_name() { return IDIOMA == 2 ? "keyboard" : "teclado"; }

std::string name_field(std::string_view name) {
  return name.size() < kNameField ? core::padded(name, kNameField) : std::string(name);
}

namespace {

// The CMake build folder an executable lies in (an ancestor folder holds
// CMakeCache.txt); empty when it lies in none.
fs::path build_tree_of(const fs::path& executable) {
  std::error_code ec;
  for (fs::path d = executable.parent_path(); !d.empty(); d = d.parent_path()) {
    if (fs::exists(d / "CMakeCache.txt", ec)) return d;
    if (d == d.parent_path()) break;
  }
  return {};
}

// The installation's files that a working folder takes copies of.
constexpr std::array<std::string_view, 3> kInstalledCopies{"Parámetros", "Perfiles", "Materiales"};

// The installation's folder of shared files of an executable in
// <prefix>/bin, empty when the executable is not installed.
fs::path share_of(const fs::path& exe) {
  if (!build_tree_of(exe).empty()) return {};
  const fs::path share = exe.parent_path().parent_path() / "share" / "vortane";
  std::error_code ec;
  if (!fs::exists(share / fs::path("Parámetros") / "Vortane.par", ec)) return {};
  return share;
}

// True when the user's copy must be made again: it is missing, or it is
// the installation's file cut short (empty, or the start of it only), as a
// full disk leaves it.  A copy the user edited is kept.
bool copy_wanted(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (!fs::exists(to, ec)) return true;
  if (!fs::is_regular_file(to, ec)) return false;
  const std::uintmax_t have = fs::file_size(to, ec);
  if (ec) return false;
  if (have == 0) return true;
  const std::uintmax_t whole = fs::file_size(from, ec);
  if (ec || have >= whole) return false;
  std::ifstream a(from, std::ios::binary), b(to, std::ios::binary);
  std::string head(static_cast<std::size_t>(have), '\0'), own(static_cast<std::size_t>(have), '\0');
  a.read(head.data(), static_cast<std::streamsize>(have));
  b.read(own.data(), static_cast<std::streamsize>(have));
  return a && b && head == own;
}

// Copies one file through a temporary file beside it, so that a failed copy
// leaves no part of the file under its name; the error of a failure.
std::error_code copy_one(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::create_directories(to.parent_path(), ec);
  if (ec) return ec;
  fs::path part = to;
  part += ".copia";
  fs::copy_file(from, part, fs::copy_options::overwrite_existing, ec);
  if (!ec) fs::permissions(part, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
  if (!ec) fs::rename(part, to, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(part, ignored);
  }
  return ec;
}

}  // namespace

std::vector<FailedCopy> complete_user_folder(const std::filesystem::path& folder,
                                             const std::filesystem::path& share) {
  std::vector<FailedCopy> failed;
  for (std::string_view sub : kInstalledCopies) {
    std::error_code ec;
    const fs::path from_dir = share / fs::path(sub);
    if (!fs::is_directory(from_dir, ec)) continue;
    for (const auto& e : fs::recursive_directory_iterator(from_dir, ec)) {
      if (!e.is_regular_file(ec)) continue;
      const fs::path to = folder / fs::path(sub) / fs::relative(e.path(), from_dir, ec);
      if (!copy_wanted(e.path(), to)) continue;
      if (const std::error_code why = copy_one(e.path(), to)) failed.push_back({to, why.value()});
    }
  }
  return failed;
}

namespace {

// A working folder of an installed program has every file of the
// installation it lacks, at every start; a copy that failed is told.
void complete_once(const std::string& folder, const fs::path& share) {
  static bool done = false;
  if (std::exchange(done, true)) return;
  for (const FailedCopy& f : complete_user_folder(core::host_path(folder), share))
    core::AvisoArchivo("ERROR", "** ERROR ** No se ha podido copiar de la instalación el archivo:"_l1,
                       platform::utf8_to_latin1(f.file.string()), core::MotivoFallo(f.error));
}

}  // namespace

std::string working_folder_for(std::string_view executable) {
  const fs::path own = fs::path(executable).parent_path();
  const fs::path tree = build_tree_of(fs::path(executable));
  const fs::path folder = tree.empty() ? own : tree.parent_path();
  if (folder.empty()) return {};
  return with_final_slash(platform::utf8_to_latin1(folder.string()));
}

UserHome installation_home() {
  UserHome h;
  if (const char* v = std::getenv("VORTANE_CARPETA")) h.chosen = v;
  if (const char* v = std::getenv("HOME")) h.home = v;
  return h;
}

std::optional<std::string> user_working_folder(std::string_view executable, const UserHome& home) {
  if (share_of(fs::path(executable)).empty()) return std::nullopt;
  fs::path folder;
  if (!home.chosen.empty())
    folder = home.chosen;
  else if (!home.home.empty())
    folder = fs::path(home.home) / "Vortane";
  else
    return std::nullopt;
  return with_final_slash(platform::utf8_to_latin1(folder.string()));
}

std::string working_folder_problem(std::string_view executable, const UserHome& home) {
  if (share_of(fs::path(executable)).empty()) return {};
  const std::optional<std::string> folder = user_working_folder(executable, home);
  if (!folder) return "no se puede crear la carpeta de trabajo: ni VORTANE_CARPETA ni HOME nombran una carpeta";
  std::error_code ec;
  fs::create_directories(core::host_path(*folder), ec);
  if (ec || !fs::is_directory(core::host_path(*folder), ec))
    return "no se puede crear la carpeta de trabajo " + *folder + ": " +
           core::MotivoFallo(ec ? ec.value() : ENOTDIR);
  return {};
}

void set_working_folder(std::string_view folder) {
  if (folder.empty())
    working_folder_override.reset();
  else
    working_folder_override = with_final_slash(std::string(folder));
}

void iniFichsES(std::string_view mode) {
  const std::string m = core::padded(mode, 4);
  const bool dirt = m == "DirT";
  const bool fent = m == "FEnt";

  find_working_folder();

  std::string data = CARPETAS.DirTrabajo + "Datos";
  if (dirt) {
    // Only a confirmed choice changes anything: a cancelled or failed
    // dialog leaves the folders and the open files as they are.
    std::string chosen = data;
    core::STATUS = 2;  // without the folder dialog nothing is chosen
    core::call_hook(core::HOOKS.SeleccionDirectorio, chosen, "Directorio de trabajo");
    if (core::STATUS != 0) return;
    data = std::string(core::trimmed(chosen));
    while (data.size() > 1 && data.back() == '/') data.pop_back();
  }
  CARPETAS.DirDatos = with_final_slash(data);
  set_sub_folders();

  CARPETAS.DatosPorDefecto = CARPETAS.DirDatos == CARPETAS.DirTrabajo + "Datos/";
  CARPETAS.DirDatosDiseno = CARPETAS.DirDatos;
  {
    std::error_code ec;
    if (CARPETAS.DatosPorDefecto) fs::create_directories(core::host_path(CARPETAS.DirDatos), ec);
  }

  // The output names come from the data file's identifier: refuse one that
  // could lead outside the output folder before any file is touched.
  const std::string_view base = core::trimmed(NOMPROG);
  if (CompruebaIdentificador("IDPR", base) == 1) return;
  core::ESTADO.NERROR = 1;
  const std::string& folder = CARPETAS.DatosPorDefecto ? CARPETAS.DirResultados : CARPETAS.DirDatos;
  std::array<std::string, 4> names;
  for (std::size_t i = 0; i < names.size(); ++i)
    names[i] = folder + std::string(base) + std::string(kExtensions[i]);

  auto outputs = output_files();
  if (dirt) {
    // A folder that leaves the output names as they are keeps the files
    // open: what was written to them stays.
    bool same = core::FICHSES.IFENT > 0;
    for (std::size_t i = 0; i < names.size(); ++i)
      same = same && core::same_text(outputs[i].name, names[i]);
    if (same) {
      hand_units_over();
      return;
    }
  }

  if (core::FICHSES.IFENT > 0) {
    if (fent && CERRARARCH(core::FICHSES.NFENT) == 1) {
      core::ErrorIrrecuperable("iniFichsES");
      return;
    }
    for (const OutputFile& f : outputs) {
      // A file that could not be opened (its failure told then) is not
      // there to close: closing it by name would only report it missing.
      if (core::unit_of_file(core::trimmed(f.name)) == 0) continue;
      if (CERRARARCH(f.name) == 1) {
        core::ErrorIrrecuperable("iniFichsES");
        return;
      }
    }
  }

  if (fent) {
    core::FICHSES.NFENT = name_field(console_data_name());
    if (CREARARCH(core::FICHSES.NFENT, "F", core::FICHSES.IFENT) == 1) {
      core::ErrorIrrecuperable("iniFichsES");
      return;
    }
  }

  for (std::size_t i = 0; i < names.size(); ++i) {
    outputs[i].name = name_field(names[i]);
    if (fent) core::delete_file(names[i]);
    if (CREARARCH(names[i], "F", outputs[i].unit) == 1) {
      core::ErrorIrrecuperable("iniFichsES");
      return;
    }
  }

  hand_units_over();
}

void ASIGES(std::string_view key, std::string_view name, int& status) {
  const std::string k = core::padded(key, 5);
  const std::string_view n = core::trimmed(name);
  core::Fichses& f = core::FICHSES;

  if (k == "NFENT") {
    if (core::same_text(n, f.NFENT)) return;
    if (core::unit_of_file(core::trimmed(f.NFENT)) > 0 && CERRARARCH(f.NFENT) == 1) {
      core::ErrorIrrecuperable("ASIGES");
      status = 1;
      return;
    }
    f.NFENT = name_field(n);
    if (ABRIRARCH(n, "F", f.IFENT) == 1) {
      // No data file is left half-assigned: the data file is the console
      // again, so that no later close trips over a file that is not there.
      f.NFENT = name_field(console_data_name());
      f.IFENT = core::kKeyboardUnit;
      core::ErrorIrrecuperable("ASIGES");
      status = 1;
      return;
    }
    hand_units_over();
    return;
  }

  std::size_t self = kOutputKeys.size();
  for (std::size_t i = 0; i < kOutputKeys.size(); ++i)
    if (k == kOutputKeys[i]) self = i;
  if (self == kOutputKeys.size()) {
    if (f.IFERR > 0) core::write_list(f.IFERR, {"*** archivo ", key, " no definido"});
    core::ErrorIrrecuperable("ASIGES");
    status = 1;
    return;
  }

  auto outputs = output_files();
  OutputFile& me = outputs[self];
  if (core::same_text(n, me.name)) return;

  bool shared = false;
  for (std::size_t i = 0; i < outputs.size(); ++i)
    if (i != self && core::same_text(me.name, outputs[i].name)) shared = true;
  if (!shared && CERRARARCH(me.name) == 1) {
    core::ErrorIrrecuperable("ASIGES");
    status = 1;
    return;
  }

  for (std::size_t i = 0; i < outputs.size(); ++i) {
    if (i != self && core::same_text(n, outputs[i].name)) {
      me.name = outputs[i].name;
      me.unit = outputs[i].unit;
      hand_units_over();
      return;
    }
  }
  me.name = name_field(n);
  if (CREARARCH(n, "F", me.unit) == 1) {
    core::ErrorIrrecuperable("ASIGES");
    status = 1;
    return;
  }
  hand_units_over();
}

namespace {

// The lock this process holds on its problem: a file in the temporary
// folder holding the process id, removed when another problem is taken and
// at the program's end.
class ProblemLock {
 public:
  ProblemLock() = default;
  ProblemLock(const ProblemLock&) = delete;
  ProblemLock& operator=(const ProblemLock&) = delete;
  ~ProblemLock() { release(); }

  const std::string& path() const { return path_; }
  void hold(std::string path) {
    if (path != path_) release();
    path_ = std::move(path);
  }
  void release() {
    if (path_.empty()) return;
    if (holder_of(path_) == ::getpid()) ::unlink(path_.c_str());
    path_.clear();
  }

  // The process id a lock file names; 0 when it names none.
  static pid_t holder_of(const std::string& path) {
    std::ifstream in(path);
    long pid = 0;
    if (!(in >> pid) || pid <= 0) return 0;
    return static_cast<pid_t>(pid);
  }

 private:
  std::string path_;
};

ProblemLock& problem_lock() {
  static ProblemLock lock;
  return lock;
}

bool process_alive(pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

// Makes the lock file with this process's id; false when it is there.
bool create_lock(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) return false;
  const std::string pid = std::to_string(::getpid()) + "\n";
  const bool written = ::write(fd, pid.data(), pid.size()) == static_cast<ssize_t>(pid.size());
  ::close(fd);
  if (!written) ::unlink(path.c_str());
  return written;
}

}  // namespace

int BloqueaProblema() {
  const std::string_view base = core::trimmed(NOMPROG);
  if (base.empty() || CARPETAS.DirTemporales.empty()) return 0;
  const std::string path = core::host_path(CARPETAS.DirTemporales + std::string(base) + ".bloqueo");
  if (problem_lock().path() == path && ProblemLock::holder_of(path) == ::getpid()) return 0;
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (create_lock(path)) {
      problem_lock().hold(path);
      return 0;
    }
    const pid_t holder = ProblemLock::holder_of(path);
    if (holder == ::getpid()) {
      problem_lock().hold(path);
      return 0;
    }
    if (process_alive(holder)) {
      const std::array<std::string, 2> lines{
          core::padded("* ATENCION * El problema " + std::string(base) + std::string(" está en uso en otro"_l1) +
                           " programa",
                       79),
          core::padded("   (proceso " + std::to_string(holder) + "): no se carga, sus archivos son los de ese programa",
                       79)};
      core::AVISOS("ATENCION", lines, 79, 2);
      core::STATUS = 1;
      return 1;
    }
    // The process that held it is gone: its lock is taken over.
    ::unlink(path.c_str());
  }
  // A lock that cannot be made (a read-only temporary folder) does not keep
  // the problem from loading: its files tell their own failures.
  return 0;
}

int CompruebaNombreArchivo(std::string_view name, int& position, int& length,
                           std::string_view answer, int& code) {
  const auto n = static_cast<int>(name.size());
  // The rule is about the file's own name: its folders ("../", a long path)
  // are no part of it.
  const std::size_t slash = name.rfind('/');
  const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  const std::string_view own = name.substr(start);
  const std::size_t dot = own.find('.');
  const std::size_t blank = own.find(' ');
  int p = static_cast<int>(own.size()) + 1;
  if (dot != std::string_view::npos)
    p = static_cast<int>(dot) + 1;
  else if (blank != std::string_view::npos)
    p = static_cast<int>(blank) + 1;
  position = static_cast<int>(start) + p;
  length = n;
  if (p >= 2 && p <= kMaxDotPosition) {
    code = 0;
    return 0;
  }
  code = p > kMaxDotPosition ? 2 : 3;
  if (core::padded(answer, 2) == "SI") {
    std::string text = "* ATENCION * Nombre del archivo (";
    text += core::trimmed(name);
    text += code == 2 ? ") demasiado largo" : ") demasiado corto";
    core::AVISOS_CT("ATENCION", core::padded(text, 80));
  }
  return 1;
}

int CompruebaIdentificador(std::string_view label, std::string_view identifier, std::size_t longest) {
  const std::string_view id = core::trimmed(identifier);
  bool ok = !id.empty();
  for (char c : id) ok = ok && is_identifier_char(static_cast<unsigned char>(c));
  const bool too_long = longest > 0 && id.size() > longest;
  if (ok && !too_long) return 0;

  std::string shown(id);
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  std::string first = "** ERROR ** Identificador ";
  first += label;
  first += " (";
  first += shown;
  first += ") no válido como nombre de archivo"_l1;
  // Cut to its field it would name another problem's files.
  const std::string second = ok ? "   Tiene m\xE1s de " + std::to_string(longest) + " caracteres"
                                : std::string("   Solo se admiten letras, cifras, \"_\" y \"-\"");
  const std::array<std::string, 2> lines{core::padded(first, 79), core::padded(second, 79)};
  core::AVISOS("ERROR", lines, 79, 2);
  core::STATUS = 1;
  return 1;
}

}  // namespace input
