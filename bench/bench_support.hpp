// What the model benchmarks share: a temporary installation folder with the
// problem's output files open on their units, the program's state reset as
// a fresh load finds it, and a data file opened as the problem's data file.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

#include "analysis/analysis_state.hpp"
#include "analysis/driver.hpp"
#include "core/array_helpers.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "core/work_files.hpp"
#include "design/definitions.hpp"
#include "design/design_application.hpp"
#include "design/design_state.hpp"
#include "design/links.hpp"
#include "design/problem_load.hpp"
#include "input/data_line.hpp"
#include "input/files.hpp"
#include "input/general_params.hpp"
#include "input/line_items.hpp"
#include "input/logical_units.hpp"
#include "input/number_lists.hpp"
#include "input/options.hpp"
#include "input/problem_control.hpp"
#include "input/switches.hpp"
#include "analysis/analysis_state.hpp"
#include "model_input/line_grammar.hpp"
#include "model_input/design_characteristics.hpp"
#include "model_input/reader.hpp"
#include "results/conversion.hpp"
#include "results/data_listing.hpp"
#include "results/force_laws.hpp"
#include "results/stress_laws.hpp"
#include "load_support.hpp"

namespace bench_support {

// A folder below the system's temporary folder, named after the benchmark
// and the process, with the database and work-file folders and the errors,
// warnings, evolution and results files open on units first..first+3.
// Removed, with its files closed, when the object goes.
class BenchFolder {
 public:
  BenchFolder(const std::string& name, int first_unit) : first_(first_unit) {
    dir_ = std::filesystem::temp_directory_path() / ("vortane_bench_" + name + "_" + std::to_string(getpid()));
    for (const char* sub : {"Perfiles", "Materiales", "Temporales"}) std::filesystem::create_directories(dir_ / sub);
    const std::pair<int, const char*> units[] = {{first_, "err"}, {first_ + 1, "avs"}, {first_ + 2, "evd"}, {first_ + 3, "rst"}};
    for (const auto& [unit, file] : units)
      core::open_unit(unit, (dir_ / file).string(), core::OpenStatus::Replace, core::Form::Formatted);
    core::FICHSES.IFERR = first_;
    core::FICHSES.IFAVS = first_ + 1;
    core::FICHSES.IFEVD = first_ + 2;
    core::FICHSES.IFSAL = first_ + 3;
    input::CARPETAS.DirPerfiles = (dir_ / "Perfiles").string() + "/";
    input::CARPETAS.DirMateriales = (dir_ / "Materiales").string() + "/";
  }
  ~BenchFolder() {
    core::CierraArchivosTrabajo();
    input::reset_logical_units();
    for (int u = first_; u < first_ + 4; ++u) core::close_unit(u);
    std::filesystem::remove_all(dir_);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  int first_;
};

// An empty pool and the model's state as the program has it before a load;
// the hooks are those of the conversion into the program's model.
inline void reset_program_state() {
  core::INIMD();
  core::UNIMD();
  core::STATUS = 0;
  core::ORDENES = {};
  core::TAMMODELO = {};
  core::GDLNUDO = {};
  core::ESTADO = {};
  core::ESTADO_MODELO = {};
  core::HOOKS = {};
  core::HOOKS.MCI_ULVT = [] { results::MCI_ULVT(); };
  input::INTERRUPTORES = {};
  input::ParamsAnalisis = {};
  input::ParamsCP = {};
  model_input::IniCapacidades();
}

// The data file open as the problem's data file with the reader at its
// start, as the load road leaves it before LECDAT.
inline void open_data(const std::string& path) {
  if (core::FICHSES.IFENT > 0) input::CERRARARCH(core::FICHSES.NFENT);
  input::reset_logical_units();
  core::FICHSES.NFENT = input::name_field(path);
  input::ABRIRARCH(path, "F", core::FICHSES.IFENT);
  input::PARAM_GEN.clear();
  input::IniListas();
  input::IniLectorDatos();
  input::LINEA_DATOS.set_line("");
  input::AnalizaLinea();
}

// Loads a design problem as "Cargar datos" loads it, from an empty pool:
// the start-up's order tables and option arrays, the work-file table in
// the temporary folder, the readers the load's driver calls installed as
// the shell installs them (the analysis at load time numbers the equations
// only), then the control block and the design problem, whose initial
// design is applied.  false when it failed.
inline bool carga_diseno(const std::string& path, const std::filesystem::path& temporales) {
  const auto texto = [](std::string_view name, int n) {
    int pos = 0;
    core::CREA_C(name, "A", n, 1, 1, pos);
    for (int i = 0; i < n; ++i) core::put_field(core::CHA(pos + i), 4, "****");
  };
  reset_program_state();
  core::INICIF("VORT", temporales.string() + "/");
  core::PONPREF("####", "####");
  for (const char* t : {"ODER", "OSOP"}) texto(t, 15);
  if (!load_support::crea_tablas_evaluacion()) return false;
  input::DEFOPT();
  input::INIOPT();
  analysis::PasosAnalisis.fill(0);
  analysis::LiberaAnalisis();
  design::IniEstadoDiseno();
  load_support::instala_lectores(true);
  open_data(path);
  input::ParamsCP = {};
  input::LecParamsCP();
  core::PONPREF("####", "####");
  design::datos_vt();
  return core::STATUS == 0;
}

// The program's state reset, the work files started in the folder's
// "Temporales", the hooks of the analysis results, the analysis module
// released and the data file at path open, as the load road leaves it
// before LECDAT.
inline void open_for_load(const BenchFolder& folder, const std::string& path) {
  reset_program_state();
  core::INICIF("VORT", (folder.dir() / "Temporales").string() + "/");
  core::PONPREF("Vort", "ane ");
  core::HOOKS.MCIA_ULVT = [] { results::MCIA_ULVT(); };
  core::HOOKS.MCIR_ULVT = [] { results::MCIR_ULVT(); };
  analysis::LiberaAnalisis();
  open_data(path);
  core::PONPREF("Vort", "ane ");
  core::ORDENES.LecturaPendiente = 1;
}

// The data file at path read as "Cargar datos" reads it, from the state
// of open_for_load; the load's status is left in core::STATUS.
inline void load_data(const BenchFolder& folder, const std::string& path) {
  open_for_load(folder, path);
  model_input::LECDAT(0);
}

// The state before LECDAT of a model to analyse: open_for_load, with the
// laws that "Analizar" computes hooked in and the analysis steps, counters
// and memory limit at their start.
inline void prepare_analysis_load(const BenchFolder& folder, const std::string& path) {
  open_for_load(folder, path);
  core::HOOKS.CalculoLeyesEsfuerzos = [](std::string_view criterion) { results::CalculoLeyesEsfuerzos(criterion); };
  core::HOOKS.CalculoLeyesTensiones = [](std::string_view criterion) { results::CalculoLeyesTensiones(criterion); };
  analysis::PasosAnalisis.fill(0);
  analysis::CONTADORES_ANALISIS = {};
  analysis::LIMITE_MEMORIA = {};
}

}  // namespace bench_support
