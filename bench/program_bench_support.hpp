// The program started in process, as the headless program runs, for the
// benchmarks that drive it through its commands: an installation folder
// with the parameter file and the profile series, the windows open.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core/state.hpp"
#include "input/files.hpp"
#include "platform/dialogs.hpp"
#include "platform/toolkit.hpp"
#include "shell/dispatcher.hpp"
#include "shell/program.hpp"
#include "shell/startup.hpp"
#include "shell/windows.hpp"

namespace program_bench {

namespace fs = std::filesystem;

class Instalacion {
 public:
  explicit Instalacion(const std::string& name) {
    dir_ = fs::temp_directory_path() / ("vortane_bench_" + name + "_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "Parámetros");
    fs::create_directories(dir_ / "Datos");
    fs::copy(fs::path(VORTANE_SOURCE_DIR) / "Perfiles", dir_ / "Perfiles", fs::copy_options::recursive);
    std::ofstream(dir_ / "Parámetros" / "Vortane.par")
        << "PARAMETROS DE INSTALACION DE VORTANE\n\n\n\n\n" << std::string("Matrices en archivos de trabajo   NO\n\n");
    input::set_working_folder(dir_.string());
    shell::InstalaEnganches();
    shell::IniVortane();
    shell::PreparaVentanaPrincipal();
    shell::AbreVentanas("TODO");
  }
  ~Instalacion() { fs::remove_all(dir_); }
  Instalacion(const Instalacion&) = delete;
  Instalacion& operator=(const Instalacion&) = delete;

  static void command(int n) {
    platform::select_window(platform::kMainWindow);
    platform::REGMENSAJE m;
    m.value1 = n;
    shell::ProcesaMensajesMenu(m);
  }
  // Writes the data file and loads it; false when the load failed.
  bool load(const std::string& name, const std::function<void(std::ostream&)>& write) {
    this->write(name, write);
    return load_written(name);
  }
  // Writes a data file of the data folder.
  void write(const std::string& name, const std::function<void(std::ostream&)>& write) const {
    std::ofstream out(dir_ / "Datos" / name, std::ios::binary);
    write(out);
  }
  // Loads a data file already written; false when the load failed.
  bool load_written(const std::string& name) {
    platform::push_file_answer((dir_ / "Datos" / name).string());
    command(40145);
    return core::STATUS == 0 && core::ESTADO.ModeloDibujado == 1;
  }
  // Loads an example of the repository (a design problem is not drawn by
  // its load); false when the load failed.
  bool load_example(const std::string& name) {
    write(name, [&](std::ostream& out) {
      std::ifstream in(fs::path(VORTANE_SOURCE_DIR) / "examples" / name, std::ios::binary);
      out << in.rdbuf();
    });
    platform::push_file_answer((dir_ / "Datos" / name).string());
    command(40145);
    return core::STATUS == 0;
  }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

}  // namespace program_bench
