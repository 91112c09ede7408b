// What the shell's tests share: a fresh installation folder as the working
// folder, the program's state blocks back at their start values, and file
// and transcript helpers.
#pragma once

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "core/editor_windows.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "shell/dispatcher.hpp"
#include "shell/messages.hpp"
#include "shell/program.hpp"
#include "shell/startup.hpp"
#include "shell/windows.hpp"
#include "graphs/graph_settings.hpp"
#include "input/configuration.hpp"
#include "input/files.hpp"
#include "input/logical_units.hpp"
#include "input/options.hpp"
#include "input/problem_control.hpp"
#include "platform/dialogs.hpp"
#include "platform/message_box.hpp"
#include "platform/toolkit.hpp"
#include "platform/transcript.hpp"
#include "view3d/view_state.hpp"

namespace shell_test {

namespace fs = std::filesystem;

inline std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// The lines of a results or evolution file with what changes from run to
// run masked: the date and time of the page headers and the processor times
// of the "*Tiempos*" lines.
inline std::vector<std::string> comparable(const std::string& text) {
  static const std::regex kStamp(R"([ 12]\d:[ 1-5]\d:[ 1-5]\d:[ \d]{2}\d [ 123]\d-[ 1]\d-\d{4}$)");
  std::vector<std::string> out = lines_of(text);
  for (std::string& line : out) {
    if (line.rfind("  *Tiempos* ", 0) == 0)
      line = line.substr(0, 20) + " <tiempos>";
    else
      line = std::regex_replace(line, kStamp, "<fecha>");
  }
  return out;
}

// Position of the first line that begins with prefix, at or after from;
// -1 when there is none.
inline int find_line(const std::vector<std::string>& lines, const std::string& prefix, int from = 0) {
  for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i)
    if (lines[static_cast<std::size_t>(i)].rfind(prefix, 0) == 0) return i;
  return -1;
}

// What follows prefix in each line that begins with it.
inline std::vector<std::string> with_prefix(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (l.rfind(prefix, 0) == 0) out.push_back(l.substr(prefix.size()));
  return out;
}

inline fs::path new_folder(const std::string& stem) {
  static int serial = 0;
  const fs::path dir = fs::temp_directory_path() /
                       ("vortane_" + stem + "_" + std::to_string(getpid()) + "_" + std::to_string(++serial));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The parameter file of an installation ("NO" in columns 35-36 of line 6).
inline void write_parameter_file(const fs::path& dir) {
  fs::create_directories(dir / "Parámetros");
  std::ofstream out(dir / "Parámetros" / "Vortane.par");
  out << "PARAMETROS DE INSTALACION DE VORTANE\n\n\n\n\n";
  out << std::string("Matrices en archivos de trabajo").append(3, ' ') << "NO\n\n";
}

// A short configuration file of an installation (thirteen lines): the
// default configuration, the installation's Datos/ as the user's working
// folder, no last data file and one recent file.
inline void write_configuration_with_recent(const fs::path& dir, const std::string& recent) {
  auto path_line = [](const std::string& p) { return "   <" + p + std::string(150 - p.size(), ' ') + ">"; };
  std::ofstream out(dir / "Parámetros" / "Vortconf.par");
  out << "CONFIGURACION POR DEFECTO\n"
      << "Utilizar configuracion por defecto        <SI>\n"
      << "CONFIGURACION DE USUARIO\n"
      << "Utilizar configuracion de usuario         <NO>\n"
      << "Avisar fallos en configuracion de usuario <NO>\n"
      << "archivo de configuracion de usuario       <Vortconf.par>\n"
      << "Path del directorio de trabajo del usuario\n"
      << path_line(dir.string() + "/Datos/") << "\n"
      << "archivo de datos de la última ejecución\n"
      << path_line("") << "\n"
      << "últimos cuatro archivos\n"
      << "       1\n"
      << path_line(recent) << "\n";
}

// The toolkit, the notices (boxes with their first line, no errors file)
// and the blocks of the windows and the menus back at their start values.
inline void reset_window_state() {
  platform::reset_toolkit();
  platform::clear_message_boxes();
  core::FICHSES.IFERR = -1;
  core::STATUS = 0;
  core::TAMMODELO = {};
  analysis::ESTADO_RESULTADOS = {};
  view3d::ATRIB_DIBUJO = {};
  view3d::INTERACCION = {};
  view3d::TIPO_RESUL = {};
  shell::CONTROL_GEN = {};
  shell::VENTANAS = {};
  core::VENTANAS_EDICION = {};
}

#ifdef VORTANE_BINARY
// A fresh installation folder holding the program and its parameter file.
// The program is a hard link to the built one where the folders share a
// file system (the program finds its installation through the name it was
// started by), a copy elsewhere: a sanitizer build is some hundred
// megabytes, and every test makes its own installation.
inline fs::path new_installation(const std::string& stem) {
  const fs::path dir = new_folder(stem);
  std::error_code linked;
  fs::create_hard_link(VORTANE_BINARY, dir / "vortane", linked);
  if (linked) fs::copy_file(VORTANE_BINARY, dir / "vortane");
  fs::permissions(dir / "vortane", fs::perms::owner_all, fs::perm_options::add);
  write_parameter_file(dir);
  return dir;
}
#endif

// Runs the program installed in dir headless on the script (guion.txt),
// its transcript in transcripcion.txt, its standard output in salida.txt
// and its standard error in errores.txt; gives its exit code (-1 when it did
// not exit).
inline int run_installed(const fs::path& dir, const std::string& script, const std::string& arguments) {
  { std::ofstream(dir / "guion.txt", std::ios::binary) << script; }
  const std::string command = "cd '" + dir.string() +
                              "' && ./vortane --guion guion.txt --transcripcion transcripcion.txt " +
                              arguments + " > salida.txt 2> errores.txt";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

#ifdef VORTANE_BINARY
// An installation with one example of examples/ in its Datos folder, run
// headless on scripts.
class InstalledExample : public testing::Test {
 protected:
  explicit InstalledExample(std::string example) : example_(std::move(example)) {}
  void SetUp() override {
    dir_ = new_installation(fs::path(example_).stem().string());
    fs::create_directories(dir_ / "Datos");
    fs::copy_file(examples() / example_, dir_ / "Datos" / example_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static fs::path examples() { return fs::path(VORTANE_SOURCE_DIR) / "examples"; }
  int run(const std::string& script) { return run_installed(dir_, script, "Datos/" + example_); }
  std::vector<std::string> transcript() const { return lines_of(read_file(dir_ / "transcripcion.txt")); }

  std::string example_;
  fs::path dir_;
};
#endif

// A small file system mounted on a folder for as long as the object lives
// (tmpfs; it needs root, and a machine that lets it mount).
class SmallFileSystem {
 public:
  SmallFileSystem(const fs::path& at, const std::string& size, unsigned long flags = 0) : at_(at) {
    fs::create_directories(at);
    if (::geteuid() == 0) mounted_ = ::mount("tmpfs", at.c_str(), "tmpfs", flags, ("size=" + size).c_str()) == 0;
  }
  ~SmallFileSystem() {
    if (mounted_) ::umount(at_.c_str());
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;
  bool mounted() const { return mounted_; }
  // The mounted file system read-only from now on, its files kept.
  bool make_read_only() const {
    return mounted_ && ::mount("tmpfs", at_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

 private:
  fs::path at_;
  bool mounted_ = false;
};

// A bar of n pinned elements along X, pulled at its end: with 5000, 5000
// equations, so that the assembly, the triangularisation and the solution
// each serve the messages (every 5000 elements or equations).
inline std::string long_bar(int n = 5000) {
  std::string t = "*CONTROL DEL PROBLEMA\nIDPR = BARRA\nTITU = \"Barra larga\"\nIDPU = TOEF\nTIPEJ = AMEF\n"
                  "TIPEST = EE_NA\nPAEF = ULVO\nSISUNI = SI\n*PARAMETROS DE ANALISIS\n>TIPO DE ANALISIS\n"
                  "TIPAN = LINE\n>COORDENADAS\n";
  for (int i = 0; i <= n; ++i) t += std::to_string(i + 1) + " " + std::to_string(i) + " 0 0\n";
  t += ">RESTRICCIONES\nTODO DY DZ GX GY GZ\n1 DX\n>MATERIALES\n1 2.1E11 0 0.3\n>PROPIEDADES\n1 0.001\n"
       ">ELEMENTOS\nGRUP BNA\n";
  for (int i = 1; i <= n; ++i) t += std::to_string(i) + " " + std::to_string(i) + " " + std::to_string(i + 1) + " 1 1\n";
  return t + ">CARGAS\nESTADO \"Tiro\"\nCARGAS EN NUDOS\n" + std::to_string(n + 1) + " 1000 0 0\n*FIN\n";
}

// Every state block the shell touches, back at its start values.
inline void reset_program_state() {
  input::reset_logical_units();
  core::close_all_units();
  core::STATUS = 0;
  core::ESTADO = {};
  core::ESTADO_OPTIM = {};
  core::FICHSES = {};
  core::HOOKS = {};
  core::TAMMODELO = {};
  core::GDLNUDO = {};
  core::ESTADO_MODELO = {};
  input::CARPETAS = {};
  input::CONFIGURACION = {};
  input::NOMPROG = "VORTANE ";
  core::HOOKS.EscBarraEstado = nullptr;
  shell::CONTROL_GEN = {};
  shell::VENTANAS = {};
  core::VENTANAS_EDICION = {};
  view3d::ATRIB_DIBUJO = {};
  view3d::INTERACCION = {};
  view3d::VISTA = {};
  view3d::TIPO_RESUL = {};
  view3d::SELECCION = {};
  view3d::HOOKS = {};
  graphs::VENTANAS_GRAFICOS = {};
  platform::reset_toolkit();
  platform::clear_transcript();
  platform::clear_message_boxes();
  shell::reset_elapsed_clock();
}

// Runs menu command n from the main window, as its menu item would.
inline void command(int n) {
  platform::select_window(platform::kMainWindow);
  platform::REGMENSAJE m;
  m.value1 = n;
  shell::ProcesaMensajesMenu(m);
}

// What the commands keep between them (the dispatcher's state, the results
// flags, the control and analysis blocks, the dialog answers) at its start.
inline void reset_command_state() {
  shell::ESTADO_MENUS = {};
  analysis::ESTADO_RESULTADOS = {};
  input::ParamsCP = {};
  input::ParamsAnalisis = {};
  platform::clear_dialog_answers();
}

// A fresh installation (with its parameter file) as the working folder.
class InstalledFolder : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = new_folder("shell");
    write_parameter_file(dir_);
    reset_program_state();
    input::set_working_folder(dir_.string());
  }
  void TearDown() override {
    reset_program_state();
    input::set_working_folder("");
    fs::remove_all(dir_);
  }

  // A file of the installation, its standard units flushed first.
  std::string file(const std::string& relative) const {
    for (int u : {core::FICHSES.IFSAL, core::FICHSES.IFEVD, core::FICHSES.IFERR, core::FICHSES.IFAVS})
      if (u > 0) core::flush_unit(u);
    return read_file(dir_ / relative);
  }

  fs::path dir_;
};

// The program started in a fresh installation: its hooks, its start-up, the
// main window and every model window open, a data folder "Datos"; menu
// commands are sent as the main window sends them.
class StartedProgram : public InstalledFolder {
 protected:
  void SetUp() override {
    InstalledFolder::SetUp();
    reset_command_state();
    shell::InstalaEnganches();
    shell::IniVortane();
    shell::PreparaVentanaPrincipal();
    shell::AbreVentanas("TODO");
    fs::create_directories(dir_ / "Datos");
  }
  void TearDown() override {
    reset_command_state();
    InstalledFolder::TearDown();
  }
  static void command(int n) {
    platform::select_window(platform::kMainWindow);
    platform::REGMENSAJE m;
    m.value1 = n;
    shell::ProcesaMensajesMenu(m);
  }
};

}  // namespace shell_test
