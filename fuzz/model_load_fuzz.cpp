// Fuzz target of the whole model load: every input is a model data file,
// loaded in this process as "Cargar datos" loads it (control block, general
// parameters, every analysis block, the conversions into the program's model
// and the equation numbering) in a program started once, headless, in an
// installation of its own.
//
// Built and run by fuzz/build and fuzz/run (libFuzzer, AddressSanitizer and
// UndefinedBehaviorSanitizer).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/state.hpp"
#include "input/files.hpp"
#include "platform/clock.hpp"
#include "platform/message_box.hpp"
#include "platform/process.hpp"
#include "platform/transcript.hpp"
#include "shell/dispatcher.hpp"
#include "shell/program.hpp"
#include "shell/startup.hpp"
#include "shell/windows.hpp"

namespace {

namespace fs = std::filesystem;

fs::path& installation() {
  static fs::path dir;
  return dir;
}

// The program started as for a first load: hooks, start-up, main window.
void start() {
  core::STATUS = 0;
  shell::ESTADO_MENUS = {};
  shell::InstalaEnganches();
  shell::IniVortane();
  shell::PreparaVentanaPrincipal();
  core::STATUS = 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string folder = "/tmp/vortane_fuzz_carga_XXXXXX";
  if (::mkdtemp(folder.data()) == nullptr) std::abort();
  installation() = folder;
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(installation(), ec);
  });
  // The installation: its parameter file and databases, from the repository.
  const fs::path source(VORTANE_SOURCE_DIR);
  for (const char* sub : {"Parámetros", "Perfiles", "Materiales"})
    fs::copy(source / sub, installation() / sub, fs::copy_options::recursive);
  fs::create_directories(installation() / "Datos");
  input::set_working_folder(installation().string());
  // No pause of the program takes real time; an ending of the program
  // (too many notices) comes back here.
  static platform::VirtualClock clock;
  platform::set_clock(&clock);
  platform::throw_on_exit();
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
  start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path file = installation() / "Datos" / "entrada.dvt";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    input::CARPETAS.ArchivoInicio = file.string();
    core::STATUS = -5;
    platform::REGMENSAJE load;
    load.value1 = shell::kComandoCargarDatos;
    shell::ProcesaMensajesMenu(load);
  } catch (const platform::ProcessExit&) {
    start();  // the program ended itself: it starts again
  }
  core::STATUS = 0;
  platform::clear_message_boxes();
  platform::clear_transcript();
  return 0;
}
