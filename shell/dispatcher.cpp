// The menu-command dispatcher: the command table, the roads of the long
// commands (load a data file, update the model from its file, analyse) and
// the view, drawing, selection, layout, colour, image, print and help
// commands.
#include "shell/dispatcher.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "analysis/analysis_state.hpp"
#include "analysis/driver.hpp"
#include "analysis/nonlinear.hpp"
#include "checks/steel_members.hpp"
#include "core/colors.hpp"
#include "core/editor_windows.hpp"
#include "core/fatal.hpp"
#include "core/file_errors.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "shell/menu_state.hpp"
#include "shell/messages.hpp"
#include "shell/result_maps.hpp"
#include "shell/startup.hpp"
#include "shell/status_bar.hpp"
#include "shell/windows.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "core/work_files.hpp"
#include "dialogs/analysis_types.hpp"
#include "dialogs/budget.hpp"
#include "dialogs/calculator.hpp"
#include "dialogs/command_editor.hpp"
#include "dialogs/editors.hpp"
#include "dialogs/file_selection.hpp"
#include "dialogs/materials_dialog.hpp"
#include "dialogs/matrices_dialog.hpp"
#include "dialogs/genetic_replay.hpp"
#include "dialogs/model_display.hpp"
#include "dialogs/model_tables.hpp"
#include "dialogs/result_viewers.hpp"
#include "dialogs/results_tables.hpp"
#include "dialogs/summaries.hpp"
#include "design/design_state.hpp"
#include "design/problem_load.hpp"
#include "genetic/ga/evaluator.hpp"
#include "genetic/ga/graphs_ag.hpp"
#include "genetic/ga/structure.hpp"
#include "genetic/ga/study.hpp"
#include "genetic/isolines.hpp"
#include "graphs/function_windows.hpp"
#include "graphs/graph_console.hpp"
#include "input/configuration.hpp"
#include "input/data_line.hpp"
#include "input/files.hpp"
#include "input/general_params.hpp"
#include "input/logical_units.hpp"
#include "input/number_lists.hpp"
#include "input/options.hpp"
#include "input/problem_control.hpp"
#include "model/profile_dialog.hpp"
#include "model_input/design_characteristics.hpp"
#include "model_input/reader.hpp"
#include "optimisation/driver.hpp"
#include "optimisation/method_state.hpp"
#include "results/data_listing.hpp"
#include "results/results_listing.hpp"
#include "platform/dialogs.hpp"
#include "platform/editor.hpp"
#include "platform/toolkit.hpp"
#include "view3d/colour_range.hpp"
#include "view3d/layers.hpp"
#include "view3d/model_view.hpp"
#include "view3d/view_state.hpp"
#include "platform/menus.hpp"

namespace shell {

using namespace core::literals;

namespace {

// Not built, within commands that run otherwise: the maximised graph and
// the dialog of the print options when their resources are missing.
constexpr std::string_view kOpcionesImpresion = "Opciones de impresión"_l1;

// Commands without an action: the dispatcher returns after the preamble.
constexpr std::array<int, 25> kSinAccion{40019, 40021, 40022, 40027, 40029, 40030, 40049, 40050, 40051,
                                         40053, 40054, 40055, 40056, 40057, 40066, 40080, 40127, 40128,
                                         40129, 40130, 40134, 40150, 40154, 40255, 40256};

// Items that every command disables before it runs.
constexpr std::array<int, 6> kPreamble{40039, 40147, 40148, 40150, 40154, 40151};

// ---- small helpers ------------------------------------------------------------------

// The busy cursor: remembers the shape shown and shows the busy cursor;
// restaura() shows the remembered shape again.
class Ocupado {
 public:
  Ocupado() : saved_(platform::cursor()) {
    core::ESTADO.CursorGuardado = saved_;
    platform::set_cursor(core::ESTADO.CursorOcupado);
  }
  void restaura() const { platform::set_cursor(saved_); }

 private:
  int saved_;
};

void bh(int item, std::string_view mode) { ActElementosBH(item, mode); }
void flip(int& flag) { flag = flag != 0 ? 0 : 1; }

view3d::AtribDibujo& atrib() { return view3d::ATRIB_DIBUJO; }
view3d::Interaccion& inter() { return view3d::INTERACCION; }

bool results_exist() { return analysis::ESTADO_RESULTADOS.HayDesplazamientos != 0; }
int first_group_kind() { return core::TAMMODELO.TipoGrupo[0]; }
bool bar_model() { return first_group_kind() == 1 || first_group_kind() == 2; }

// The result kind and the display kind together.
void show_kind(std::string_view kind) {
  view3d::TIPO_RESUL.Tipo = std::string(kind);
  atrib().TipoVista = std::string(kind);
}

void menus_resultados_todo() { ActMenusResultados("ActivarTodo"); }

// Refresh patterns: R1 result menus and a new drawing model, R2 a new
// drawing model, R3 the drawing model already prepared, V re-framing first.
void R2() {
  const Ocupado busy;
  view3d::RefrescarModelo();
  busy.restaura();
}
void R1() {
  ActMenusResultados("Actualizar");
  R2();
}
void R3() {
  const Ocupado busy;
  view3d::DibujoModelo();
  busy.restaura();
}
void V() {
  inter().Reencuadrar = 1;
  R2();
}

std::string counter_text(int n) {
  std::array<char, 16> b{};
  std::snprintf(b.data(), b.size(), "%03d", n);
  return b.data();
}

std::string problem_name() { return std::string(core::trimmed(input::NOMPROG)); }

// Windows open among a list of handles.
template <std::size_t N>
void each_open(const std::array<int, N>& handles, auto&& f) {
  for (int h : handles)
    if (h > 0 && platform::window_exists(h)) f(h);
}

// ---- the load road and the model update ---------------------------------------------

enum class Lectura { Carga, Actualizacion };

void fatal() { core::ErrorIrrecuperable("ProcesaMensajesMenu"); }

bool is_data_file(std::string_view name) { return core::upper_az(name).find(".DVT") != std::string::npos; }

// Two lines: the text and the name after three blanks, both nc wide.
void notice_with_name(std::string_view text, std::string_view name, int nc) {
  const std::array<std::string, 2> lines{core::padded(text, static_cast<std::size_t>(nc)),
                                         core::padded("   " + std::string(core::trimmed(name)),
                                                      static_cast<std::size_t>(nc))};
  core::AVISOS("ATENCION_NoA", lines, nc, 2);
}

// The program back at the state of a fresh start, before another data file
// is read: the data file closed, the work files closed and their temporary
// files deleted, the pool emptied with the global arrays "CABG" and "REFU"
// created again, the module states, the work-file table "VORT", the
// selections, the order arrays, the option blocks, the model view and its
// texts, the window state (only for a load: the model update keeps the
// windows the user is working in), the counters and the number lists.
// false after the fatal-error report.
bool reinicia(bool ventanas) {
  core::Fichses& f = core::FICHSES;
  if (core::unit_of_file(core::trimmed(f.NFENT)) > 0 && input::CERRARARCH(f.NFENT) == 1) {
    fatal();
    return false;
  }
  // The data file is the console until the new one is assigned, so that a
  // file of the same name is opened afresh.
  f.NFENT = input::name_field(input::console_data_name());
  f.IFENT = core::kKeyboardUnit;

  // The table of the work files lives in the pool: its files are closed
  // and the temporary ones deleted before the pool is emptied.
  core::CierraArchivosTrabajo();
  core::INIMD();
  if (core::PONPREF("####", "####") == 1) {
    fatal();
    return false;
  }
  int pos = 0;
  if (core::CREA_C("CABG", "A", 1, 1, 1, pos) == 1 || core::CREA_C("REFU", "A", 1, 1, 1, pos) == 1) {
    fatal();
    return false;
  }
  IniTamModelo();
  IniEstadoGeneral();
  design::IniEstadoDiseno();
  optimisation::IniEstadoMetodos();
  // The individuals of an earlier run are not replayed on another model.
  genetic::FijaEvaluadorAG(nullptr);
  checks::IniTrazaPandeo();
  core::UNIMD();
  if (core::INICIF("VORT", input::CARPETAS.DirTemporales) == 1) {
    fatal();
    return false;
  }
  view3d::LimSeleccion();
  iniOrdenes();
  if (core::STATUS != 0) return false;
  input::LecturaConfig();
  view3d::IniVistaModelo();
  dialogs::IniOpcionesVista();
  if (ventanas) {
    // The model update keeps the editor windows and the files they show;
    // a load closes them with the layout.
    view3d::IniTextosModelo();
    dialogs::reset_editores();
    // The main window stays where it is, with the main menu of the load:
    // only a window never opened is placed (with the start menu).
    const int opened = CONTROL_GEN.VentanaAbierta;
    IniControlGeneral();
    CONTROL_GEN.VentanaAbierta = opened;
  }
  view3d::IniSeleccion();
  IniContadores();
  input::IniListas();
  ESTADO_MENUS.ContadorImpresiones = 0;
  return true;
}

// Equation numbering only: the one step of the analysis a load runs.
void numeracion_ecuaciones() {
  analysis::OrdenAnalisis("NADA");
  analysis::PasosAnalisis[1] = 1;
  core::ORDENES.AnalisisPedido = 1;
  analysis::ULVOAN(0);
}

// The results file from its start with the first page header.
void cabecera_resultados() {
  const int unit = core::FICHSES.IFSAL;
  if (unit <= 0) return;
  core::rewind_unit(unit);
  int lines = 0;
  core::CABPAG(unit, lines, 1);
  core::CABPAG(unit, lines, 0);
  results::UlvoEscDatos();
}

bool opt_iso() { return core::same_text(input::ParamsCP.TIPEJ, "OPT_ISO"); }

// The analysis data of an "ANAL" problem: the model blocks, the equation
// numbering, the results file, and the menus of a loaded model.
void lectura_analisis(Lectura modo, const Ocupado& busy) {
  const bool carga = modo == Lectura::Carga;
  if (carga) {
    if (AbreVentanas("TODO") != 0) core::AVISOS_T("ATENCION_NoA", "Fallo en activacion de ventanas. Menu barra");
    if (core::STATUS != 0) return;
    bh(40081, "Activo");
  } else {
    show_kind("GEOM");
  }

  core::ORDENES.LecturaPendiente = 1;
  model_input::LECDAT(0);
  if (carga && opt_iso() && core::STATUS == 0) genetic::LecDatosOptimIso("SI");
  if (core::STATUS != 0) return;
  // A model read without error can be drawn.
  core::ESTADO_MODELO.ModeloCargado = 1;

  numeracion_ecuaciones();
  cabecera_resultados();
  // The design characteristics write their tables into the results file
  // after the page header.
  if (core::STATUS == 0) model_input::ECARDI();
  // A load whose listing or notices did not reach their files fails.
  if (core::STATUS == 0) core::CompruebaArchivosSalida();
  if (core::STATUS != 0) return;

  if (!carga) EscBarraEstado(1, "LIMPIA", "", 0);
  ActMenusBH(carga ? "CargarArchivoDatos" : "ActualizarModelo");
  if (carga) view3d::DimVentanaModelo(1);
  ActMenusVentanas("DesactivarTodo");
  ActMenusVentanas("ActivarUlvo");
  ActMenusResultados("ActivarDatos");
  for (int item : {40092, 4008}) bh(item, "Inactivo");
  if (carga) {
    for (int item : {40158, 40037, 40082}) bh(item, "Inactivo");
    bh(kComandoAnalizar, "Activo");
    show_kind("GEOM");
    ActMenusResultados("Actualizar");
    if (opt_iso()) CONTROL_GEN.ConfVent = core::padded("OPT_ISO", 8);
    atrib().MallaElementos = 0;
  } else {
    bh(40081, "Activo");
    bh(kComandoAnalizar, "Activo");
  }
  ActMenusVentanas("Actualizar");
  view3d::RefrescarModelo();
  if (carga) view3d::RefrescoVentanasTexto();
  busy.restaura();
}

// The optimisation commands: only a loaded design problem runs them.
constexpr std::array<int, 7> kComandosOptimizacion{40118, 40121, 40156, 40040, 40041, 40042, 40043};
void sin_optimizacion() {
  for (int item : kComandosOptimizacion) bh(item, "Inactivo");
}

// The design data of a "DISE" problem, which read the model too; then the
// menus, toolbars and drawing of a design problem.
void lectura_diseno(const Ocupado& busy) {
  design::datos_vt();
  if (core::STATUS != 0) {
    // A design block cut short by the end of the file says so.
    if (input::LINEA_DATOS.fin_de_datos != 0) {
      const std::array<std::string, 2> lines{
          core::padded("El archivo de datos termina dentro de un bloque de diseño (falta *FIN)"_l1, 80),
          core::padded("   " + std::string(core::trimmed(core::FICHSES.NFENT)), 80)};
      core::AVISOS("ATENCION", lines, 79, 2);
    }
    return fatal();
  }
  core::Fichses& f = core::FICHSES;
  if (core::unit_of_file(core::trimmed(f.NFENT)) > 0 && input::CERRARARCH(f.NFENT) == 1) return fatal();

  const bool toef = core::same_text(input::ParamsCP.IDPU, "TOEF");
  // A built-in problem read without error can be drawn: its model is the
  // program's own.
  if (!toef) core::ESTADO_MODELO.ModeloCargado = 1;
  bh(40081, "Activo");
  ActMenusVentanas("ActivarTodo");
  for (int item : {40101, 40118, 40042, 40043}) bh(item, "Activo");
  if (core::same_text(input::ParamsCP.TIPEJ, "OPT_AG")) bh(40121, "Activo");
  if (CONTROL_GEN.iMFlag) bh(40122, "Pulsado");
  if (CONTROL_GEN.iFFlag) bh(40101, "Pulsado");
  if (CONTROL_GEN.iTFlag) bh(40103, "Pulsado");
  if (toef) {
    ActMenusResultados("ActivarDatos");
    for (int item : {40072, 40157, 40156, 40040, 40041, 40153, 40125}) bh(item, "Activo");
    inter().Iluminacion = 0;
    inter().OcultarPartes = 0;
    if (bar_model()) {
      atrib().SolidoBordes = 0;
      atrib().MallaElementos = 0;
    } else if (first_group_kind() == 3) {
      bh(40141, "Activo");
      bh(40141, "Pulsado");
    }
  }
  for (int item : {40245, 40093}) bh(item, "Activo");
  show_kind("PROP");
  inter().ModeloLineal = 1;
  inter().ModeloSolido = 0;
  if (toef) {
    inter().OcultarPartes = 0;
    inter().Iluminacion = 0;
    inter().Transparencia = 0;
    EstadoModeloDibujo("Actualizar");
  }
  ActMenusResultados("Actualizar");
  ActMenusBH("DiseñoOptimo"_l1);
  view3d::DimVentanaModelo(1);
  ActMenusVentanas("Actualizar");
  V();
  busy.restaura();
  if (toef) atrib().EstadoCarga = 0;
}

// The menus of a program that holds no model, as at start-up: a load that
// failed leaves none, since the pool was emptied for it.
void menus_sin_modelo() {
  // The load may have opened the child windows: the menus are the main
  // window's.
  platform::select_window(platform::kMainWindow);
  platform::install_menu(kMenuInicio);
  ActMenusVentanas("DesactivarTodo");
  ActMenusVentanas("ActivarMin");
  ActMenusVentanas("Actualizar");
  ActMenusResultados("DesactivarTodo");
  ActMenusOptimizacion("DesactivarTodo");
  sin_optimizacion();
}

// Reads the data file `name` in place of the model loaded before (the road
// of "Cargar datos" from step 5 on, and of "Actualizar modelo").
void lee_archivo_datos(const std::string& name, Lectura modo, const Ocupado& busy) {
  const bool carga = modo == Lectura::Carga;
  if (ESTADO_MENUS.ModeloCargado && !reinicia(carga)) return;
  ESTADO_MENUS.ModeloCargado = true;
  ESTADO_MENUS.NombreArchivo = name;

  platform::install_menu(kMenuPrincipal);
  EscBarraEstado(1, "LIMPIA", "", 0);
  int status = 0;
  input::ASIGES("NFENT", name, status);
  if (status == 1) return;
  input::IniLectorDatos();

  input::ArchivosRecientes(name);
  input::GUACON();
  if (!carga)
    for (int item : {40158, 40037, 40082}) bh(item, "Inactivo");
  // The control block names the output files and the owner of the work
  // files: it is read before either is set up.
  input::LecParamsCP();
  if (core::STATUS != 0) return;
  // A problem that another running program works on is not taken.
  if (input::BloqueaProblema() != 0) return;

  if (core::INICIF(input::ParamsCP.IDPU, input::CARPETAS.DirTemporales) == 1) {
    fatal();
    return;
  }
  if (carga) {
    PreparaVentanaPrincipal();
    MideVentanaPrincipal();
  }
  input::iniFichsES("FSal");
  if (core::STATUS != 0) return;
  input::LecParamsG("INIP");
  if (core::STATUS != 0) return;

  TitulosVentanas("VMARCO");
  if (carga) view3d::IniSeleccion();

  const std::string_view kind = core::trimmed(input::ParamsCP.TIPPROB);
  // The optimisation commands wait for a design problem read whole; the
  // update of a design problem's model keeps them.
  if (carga || kind != "DISE") sin_optimizacion();
  // The model update reads the analysis blocks of any problem again.
  if (kind == "ANAL" || !carga) {
    lectura_analisis(modo, busy);
  } else if (kind == "DISE") {
    ActMenusBH("CargarArchivoDatos");
    ActMenusOptimizacion("DesactivarTodo");
    if (AbreVentanas("TODO") != 0) {
      core::AVISOS_T("ATENCION_NoA", "Fallo en activacion de ventanas. Menu barra");
      return;
    }
    if (core::STATUS != 0) return;
    lectura_diseno(busy);
  }
  // A number the reader refused was read as 0: the model is not the file's.
  if (core::STATUS == 0 && input::LINEA_DATOS.fuera_de_rango > 0) {
    const std::array<std::string, 2> lines{
        core::padded(" * ATENCION * En LECTURA. Dato fuera de rango:", 80),
        core::padded(input::LINEA_DATOS.dato_fuera_de_rango, 80)};
    core::AVISOS("ATENCION", lines, 79, 2);
    core::STATUS = 1;
  }
}

// "Cargar datos" (40145), the recent files and the command-line start.
void CargarDatos() {
  const Ocupado busy;
  std::string name;
  if (core::STATUS == -5) {
    name = std::string(core::trimmed(input::CARPETAS.ArchivoInicio));
    core::STATUS = 0;
  } else {
    dialogs::SeleccionArchivos("TODO", name);
    if (core::STATUS == 1) core::AVISOS_T("ATENCION_NoA", "Error al abrir el archivo de datos del modelo");
    if (core::STATUS != 0) {
      core::STATUS = 0;
      busy.restaura();
      return;
    }
  }

  // The model loaded before stays as it is until the new file is accepted.
  if (!is_data_file(name)) {
    notice_with_name("El archivo que se quiere cargar no es de datos", name, 80);
    busy.restaura();
    return;
  }
  CierraVentanas("AVIS");
  lee_archivo_datos(name, Lectura::Carga, busy);
  if (core::STATUS != 0) menus_sin_modelo();
}

// "Actualizar modelo" (40159, from an editor window's menu): the editor's
// text is saved and the data file is read again in place of the model, the
// windows staying as they are.  An edited data file other than the model's
// is copied over the model's data file first; an edited file that is no
// data file (an output file's snapshot) never is.
void ActualizarModelo(int window) {
  const std::string name = ESTADO_MENUS.NombreArchivo;
  if (core::same_text(name, "Nuevo")) return;
  const Ocupado busy;
  CierraVentanas("AVIS");
  actMenuBH_SelRaton("Ini+NoPulsado_Todo");
  core::Fichses& f = core::FICHSES;
  if (core::unit_of_file(core::trimmed(f.NFENT)) > 0 && input::CERRARARCH(f.NFENT) == 1) {
    fatal();
    return;
  }
  const bool edited = platform::editor_exists(window) && platform::editor_save(window) == 0;
  if (!is_data_file(name)) {
    notice_with_name("El archivo que se quiere actualizar no es de datos", name, 80);
    busy.restaura();
    return;
  }
  const std::string copy = edited ? platform::editor_file(window) : std::string();
  if (!copy.empty() && is_data_file(copy) && !core::same_text(copy, name)) {
    std::error_code ec;
    std::filesystem::copy_file(core::host_path(copy), core::host_path(name),
                               std::filesystem::copy_options::overwrite_existing, ec);
  }
  lee_archivo_datos(name, Lectura::Actualizacion, busy);
  if (core::STATUS != 0) menus_sin_modelo();
}

// The commands that open a problem file in its editor window: the notice
// when the editor could not show it.
void abre_archivo(std::string_view file, int window, std::string_view error) {
  const Ocupado busy;
  dialogs::EditarArchivo(core::trimmed(file), window);
  if (core::STATUS != 0) {
    core::AVISOS_T("ATENCION_NoA", error);
    core::STATUS = 0;
  }
  busy.restaura();
}

// "Datos Modelo" (40081, and "Datos" of the editor menu).
void abre_datos() {
  const std::string_view data = core::trimmed(core::FICHSES.NFENT);
  if (data == input::console_data_name()) {
    core::AVISOS_T("ATENCION_NoA", "No hay archivo de datos del modelo más reciente"_l1);
    return;
  }
  abre_archivo(data, core::VENTANAS_EDICION.VentanasEdicion[0],
               "Error al abrir el archivo de datos del modelo más reciente"_l1);
}

// "Abrir archivo" (40073): any file in an editor window.
void AbrirArchivo() {
  const Ocupado busy;
  std::string name;
  dialogs::SeleccionArchivos("TODO", name);
  if (core::STATUS == 1) core::AVISOS_T("ATENCION_NoA", "Error al seleccionar archivo");
  if (core::STATUS != 0) {
    core::STATUS = 0;
    busy.restaura();
    return;
  }
  dialogs::EditarArchivo(name, 0);
  if (core::STATUS != 0) {
    core::AVISOS_T("ATENCION_NoA", "Error al editar archivo");
    core::STATUS = 0;
  }
  busy.restaura();
}

// A recent-files entry (index 0..3).
void ArchivoReciente(std::size_t k) {
  input::Carpetas& c = input::CARPETAS;
  c.ArchivoInicio = c.Recientes[k];
  const std::string_view name = core::trimmed(c.ArchivoInicio);
  if (name.empty() || !core::file_exists(name)) {
    notice_with_name("No existe el archivo de datos más reciente:"_l1, name, 60);
    return;
  }
  core::STATUS = -5;
  CargarDatos();
}

// ---- the analysis -----------------------------------------------------------------

// Results that the analysis produced but that did not reach the results
// file are not offered: the flags cleared and the menus those of a model
// just loaded, "Analizar" still active.
void resultados_perdidos() {
  analysis::resultados_no_validos();
  ActMenusResultados("DesactivarTodo");
  ActMenusResultados("ActivarDatos");
  for (int item : {20014, 40092, 4008}) bh(item, "Inactivo");
  ActMenusResultados("Actualizar");
}

// A step of "Analizar" that failed after the analysis (a write that did
// not reach its file, core/file_errors.hpp, or a listing that failed): the
// results are no longer offered and the command ends as a failed analysis.
// true when it had failed.
bool analisis_perdido(const Ocupado& busy) {
  if (core::STATUS == 0 && !core::CompruebaArchivosSalida()) return false;
  resultados_perdidos();
  bh(kComandoAnalizar, "NoPulsado");
  busy.restaura();
  return true;
}

void Analizar() {
  bh(20014, "Activo");
  ActMenusBH("ResultadosUlvo");
  menus_resultados_todo();
  ActMenusResultados("Actualizar");
  bh(kComandoAnalizar, "Pulsado");
  const Ocupado busy;
  core::PAUSA(0.1f);

  // The user's own analysis reports what went wrong and where (the
  // failing module, the zero pivots, the steps with nothing to do) instead
  // of ending in the fatal-error report.
  analysis::OrdenAnalisis("ANALISIS");
  core::ORDENES.AnalisisPedido = 1;
  analysis::ULVOAN(1);
  if (core::STATUS != 0) {
    // A failed or stopped analysis that left no displacements offers no
    // results command.
    if (!results_exist()) resultados_perdidos();
    bh(kComandoAnalizar, "NoPulsado");
    busy.restaura();
    return;
  }
  if (analisis_perdido(busy)) return;

  bh(40329, opt_iso() ? "Activo" : "Inactivo");
  if (const int unit = core::FICHSES.IFSAL; unit > 0) {
    core::rewind_unit(unit);
    int lines = 0;
    core::CABPAG(unit, lines, 1);
  }
  core::ORDENES.ListarDatos = 1;
  results::UlvoEscDatos();
  if (core::STATUS == 0) {
    core::ORDENES.ListarResultados = 1;
    results::ULVORE();
  }
  if (analisis_perdido(busy)) return;
  // The results file is shown again in its text pane.
  if (CONTROL_GEN.iTFlag == 1 && core::VENTANAS_EDICION.NumVentanasEdicion >= 2) {
    dialogs::EditarArchivo(core::trimmed(core::FICHSES.NFSAL), core::VENTANAS_EDICION.VentanasEdicion[1]);
    if (core::STATUS != 0) {
      core::AVISOS_T("ATENCION_NoA", "Error al abrir el archivo de resultados");
      core::STATUS = 0;
    }
  }

  // An analysed model is not analysed again until it is loaded again.
  bh(kComandoAnalizar, "NoPulsado");
  bh(kComandoAnalizar, "Inactivo");
  bh(40092, "Activo");
  bh(4008, "Activo");

  view3d::TipoResul& r = view3d::TIPO_RESUL;
  switch (first_group_kind()) {
    case 3:
      r.Tipo = "TENS";
      r.CompTension = 9;
      inter().ModeloSolido = 1;
      inter().ModeloLineal = inter().ModeloAlambrico = inter().ModeloPuntos = 0;
      break;
    case 2:
      r.Tipo = "ESFU";
      r.CompEsfuerzo = 6;
      break;
    case 1:
      r.Tipo = "ESFU";
      r.CompEsfuerzo = 1;
      break;
    default:
      break;
  }
  ActMenusResultados("Actualizar");
  atrib().RangoColores = 1;
  ActMenusVentanas("Actualizar");
  atrib().TipoVista = r.Tipo;
  view3d::RefrescarModelo();
  busy.restaura();
}

// "Algoritmos genéticos" (40121): the genetic algorithm on the structure,
// one run or a parameter study, in the layout of its function windows
// beside the model.  Every individual is evaluated on the model through the
// structure's evaluator, installed by the command and kept until the next
// load, so that the individuals of the run can be replayed (40008); the
// first evaluation evaluates the initial structure.
void OptimizarAG() {
  bh(40121, "Pulsado");
  genetic::EVAL_AG.PrimeraEval = 1;
  const int first = VENTANAS.ihFunciones[0];
  const bool abrir =
      first <= 0 || !platform::window_exists(first) || !core::same_text(CONTROL_GEN.ConfVent, "OPT_AG");
  // The window of each population graph, from the problem's counts; the
  // graphs are drawn while the function windows are switched on.
  graphs::DefVentanasFunciones("AG  ");
  if (core::STATUS != 0) {
    bh(40121, "NoPulsado");
    return;
  }
  graphs::VENTANAS_FUNCIONES.Activas = 1;
  if (abrir) {
    CONTROL_GEN.ConfVent = core::padded("OPT_AG", 8);
    if (AbreVentanas("TODO") != 0) {
      core::AVISOS_T("ATENCION_NoA", "Fallo en activacion de ventanas. Menu barra");
      bh(40121, "NoPulsado");
      return;
    }
  }
  ActMenusBH("DiseñoOptimo"_l1);
  if (core::same_text(input::ParamsCP.IDPU, "TOEF")) ActMenusResultados("Actualizar");
  view3d::RefrescarModelo();
  static genetic::EvaluadorEstructuraAG evaluador(genetic::ProcesoProgramaAG());
  genetic::FijaEvaluadorAG(&evaluador);
  const Ocupado busy;
  genetic::nOptimAG();
  busy.restaura();
  bh(40121, "NoPulsado");
}

// "Optimizar con isolíneas" (40329): the iso-line method in the layout of
// its eleven function windows beside the model.  Afterwards the model can
// be analysed as it stands again (the run leaves the results of its last,
// optimised design).
void OptimizarIsolineas() {
  const int first = VENTANAS.ihFunciones[0];
  if (first <= 0 || !platform::window_exists(first) || !core::same_text(CONTROL_GEN.ConfVent, "OPT_ISO")) {
    graphs::DefVentanasFunciones("ISO ");
    if (AbreVentanas("TODO") != 0) {
      core::AVISOS_T("ATENCION_NoA", "Fallo en activacion de ventanas. Menu barra");
      return;
    }
  }
  ActMenusResultados("Actualizar");
  view3d::RefrescarModelo();
  const Ocupado busy;
  genetic::OptIsolineas();
  busy.restaura();
  bh(kComandoAnalizar, "Activo");
  ActMenusResultados("Actualizar");
}

// The optimisation commands: the item checked, the function windows
// switched on and the method's running flag set while it runs (the windows
// are drawn while one is); the function windows of mathematical
// programming defined and opened when they are not open; for the general
// model the constraint map chosen (bar models), or the von Mises stresses
// (plane elements); the driver runs the order.  "Automático" keeps its
// running flag after the run and shows the map of the optimum when it ends
// well.  The continuous and discrete variables (40042, 40043) choose no map
// and keep the busy cursor after a failed run.
void Optimizar(int command, std::string_view order) {
  const bool automatico = command == 40118;
  constexpr std::array<int, graphs::kMetodosOptim> kComandos{40039, 40040, 40041, 40156, 40118, 40042, 40043};
  graphs::VentanasFunciones& f = graphs::VENTANAS_FUNCIONES;
  int& running = f.Ejecutando[static_cast<std::size_t>(
      std::find(kComandos.begin(), kComandos.end(), command) - kComandos.begin())];
  bh(command, "Pulsado");
  f.Activas = 1;
  running = 1;
  if (automatico) CONTROL_GEN.iFCount = 1;
  const int first = VENTANAS.ihFunciones[0];
  if (first <= 0 || !platform::window_exists(first)) {
    // Defined again each time: a load in between has laid out its own windows.
    graphs::DefVentanasFunciones("PMNL");
    if (AbreVentanas("TODO") != 0) {
      core::AVISOS_T("ATENCION_NoA", "Fallo en activacion de ventanas. Menu barra");
      bh(command, "NoPulsado");
      return;
    }
  }
  const bool toef = core::same_text(input::ParamsCP.IDPU, "TOEF");
  // The continuous and discrete variables: only the windows and the run.
  const bool variables = command == 40042 || command == 40043;
  const auto resultados_optimo = [] {
    ActMenusResultados("ActivarTodo");
    bh(40149, "Activo");
    bh(20014, "Activo");
  };
  if (!automatico && !variables && toef) {
    resultados_optimo();
    view3d::TipoResul& r = view3d::TIPO_RESUL;
    if (first_group_kind() == 3) {
      r.Tipo = "TENS";
      if (r.CompTension == 0) r.CompTension = 9;
    } else {
      r.Tipo = "REST";
    }
  }
  const Ocupado busy;
  optimisation::MP_OPTIM(order);
  // Resizing keeps its running flag after the run, and the busy cursor
  // after a failed one.
  const bool redimensionado = command == 40041;
  if ((!redimensionado && !variables) || core::STATUS == 0) busy.restaura();
  if (!automatico && !redimensionado) running = 0;
  bh(command, "NoPulsado");
  if (automatico && core::STATUS == 0 && toef) {
    TipoMapaOptimo("OpDefO");
    resultados_optimo();
  }
}

// ---- images and printing --------------------------------------------------------------

void GuardarImagen(int window) {
  const std::string name = NombreImagen(++core::ESTADO.ContadorImagenes);
  if (platform::save_window_image(window, name) != 0)
    core::AVISOS_T("ATENCION_NoA", "No se ha podido guardar la imagen " + name);
}

// The print and image options; true when the user confirms.
bool OpcionesImpresion() {
  if (!platform::load_dialog(kDialogoImpresion)) {
    AvisoNoDisponible(kOpcionesImpresion);
    return false;
  }
  platform::show_dialog_modal(kDialogoImpresion);
  const bool confirmed = platform::dialog_exit_button(kDialogoImpresion) == kBotonImprimir;
  platform::unload_dialog(kDialogoImpresion);
  return confirmed;
}

// The screen as a printed page: a PNG file beside the results.
void ImprimirPantalla() {
  if (!OpcionesImpresion()) return;
  view3d::VtM_pintar();
  graphs::DibFunciones();
  const std::string name = NombreImpresion(++ESTADO_MENUS.ContadorImpresiones);
  if (platform::save_window_image(platform::kMainWindow, name) != 0)
    core::AVISOS_T("ATENCION_NoA", "No se ha podido imprimir la pantalla en " + name);
  view3d::DibujoModelo();
}

// The function window to print: the current one when it is a function
// window, else the first that is open; -1 none.
int ventana_funciones_a_imprimir() {
  const int current = platform::current_window();
  for (int k = 1; k <= kMaxFunciones; ++k)
    if (graphs::VentanaFunciones(k) == current && current > 0) return current;
  for (int k = 1; k <= kMaxFunciones; ++k)
    if (const int h = graphs::VentanaFunciones(k); h > 0) return h;
  return -1;
}

// A function window as a printed page: a PNG beside the results.  A
// genetic-algorithm run draws its graphs of the window onto the page (the
// charts then keep what is on it) and redraws the window afterwards; other
// runs print the window's image.
void ImprimirGraficaMaximizada() {
  if (!OpcionesImpresion()) return;
  const int h = ventana_funciones_a_imprimir();
  if (h < 0) return;
  const bool ag = core::same_text(input::ParamsCP.TIPEJ, "OPT_AG");
  if (ag) {
    graphs::DIBUJO_F.Imprimiendo = 1;
    genetic::DibFunsAG(h, "actv");
  }
  const std::string name = NombreImpresion(++ESTADO_MENUS.ContadorImpresiones);
  const int rc = platform::save_window_image(h, name);
  graphs::DIBUJO_F.Imprimiendo = 0;
  if (rc != 0) core::AVISOS_T("ATENCION_NoA", std::string("No se ha podido imprimir la gráfica en "_l1) + name);
  if (ag) genetic::DibFunsAG(h, "rege");
}

// ---- views, drawing models and attributes -------------------------------------------------

void nombre_vista(std::string_view name) {
  atrib().NombreVista = core::padded(name, 16);
  EstadoModeloDibujo("Actualizar");
  V();
}

// A dynamic mode of the mouse (rotation, zoom, pan) or the window zoom:
// switched on it ends the other interactions and shows its cursor.
void modo_raton(int item, int view3d::Interaccion::*flag, int shape, int drag) {
  view3d::Interaccion& in = inter();
  if (in.*flag == 0) {
    actMenuBH_SelRaton("Ini+NoPulsado_Todo");
    in.*flag = 1;
    if (drag > 0) view3d::VISTA.ModoBoton[0] = drag;
    platform::set_cursor(shape);
    bh(item, "Pulsado");
  } else {
    in.*flag = 0;
    if (drag > 0) view3d::VISTA.ModoBoton[0] = 0;
    bh(item, "NoPulsado");
    CursorModoRaton();
  }
  in.ModoSeleccion = 0;
  V();
}

// Drawing models: each says whether it changed anything.
bool modelo_lineal() {
  view3d::Interaccion& in = inter();
  if (in.ModeloLineal != 0) return false;
  in.ModeloLineal = 1;
  in.ModeloSolido = in.ModeloAlambrico = in.ModeloPuntos = 0;
  atrib().SolidoBordes = 0;
  return true;
}
bool modelo_alambrico() {
  view3d::Interaccion& in = inter();
  if (in.ModeloAlambrico != 0) return modelo_lineal();
  in.ModeloAlambrico = 1;
  in.ModeloSolido = in.ModeloPuntos = in.ModeloLineal = 0;
  return true;
}
bool modelo_puntos() {
  view3d::Interaccion& in = inter();
  if (in.ModeloPuntos == 0) {
    in.ModeloPuntos = 1;
    in.ModeloSolido = in.ModeloAlambrico = in.ModeloLineal = 0;
    return true;
  }
  in.ModeloPuntos = 0;
  modelo_alambrico();
  return true;
}
void solido_on(bool edges) {
  view3d::Interaccion& in = inter();
  in.ModeloSolido = 1;
  atrib().SolidoBordes = edges ? 1 : 0;
  in.ModeloAlambrico = in.ModeloPuntos = in.ModeloLineal = 0;
  if (bar_model()) in.OcultarPartes = in.Iluminacion = 1;
}
bool modelo_solido() {
  view3d::Interaccion& in = inter();
  if (in.ModeloSolido == 0 || atrib().SolidoBordes != 0) {
    solido_on(false);
    return true;
  }
  in.ModeloSolido = 0;
  if (bar_model()) in.OcultarPartes = in.Iluminacion = 0;
  modelo_lineal();
  return true;
}
bool solido_bordes() {
  if (inter().ModeloSolido != 0 && atrib().SolidoBordes != 0) return modelo_lineal();
  solido_on(true);
  return true;
}
void modelo_dibujo(bool changed) {
  if (!changed) return;
  EstadoModeloDibujo("Actualizar");
  R3();
}

// One of the three diagram styles; choosing the active one returns to the
// geometry.  The solid diagrams are drawn with hidden-part removal.
void diagrama(int view3d::AtribDibujo::*style) {
  view3d::AtribDibujo& a = atrib();
  const bool active = a.*style != 0;
  a.DiagColores = a.DiagSolido = a.DiagLineal = 0;
  if (active || !results_exist()) a.TipoVista = "GEOM";
  if (!active) a.*style = 1;
  EstadoModeloDibujo("Actualizar");
  if (style == &view3d::AtribDibujo::DiagSolido) {
    const int hidden = inter().OcultarPartes;
    inter().OcultarPartes = 1;
    R3();
    inter().OcultarPartes = hidden;
  } else {
    R3();
  }
}

// Load state shown: down, up (cyclic over the simple, combined and
// envelope states), or state 1.
void estado_carga(int step) {
  const core::TamModelo& t = core::TAMMODELO;
  const int n = t.NumEstadosSimples + t.NumEstadosCombinados + t.NumEnvolventes;
  int& s = atrib().EstadoCarga;
  if (step == 0) {
    s = 1;
  } else if (n > 0) {
    s += step;
    if (s > n) s = 1;
    if (s < 1) s = n;
  }
  R2();
}

// The next property of a cycle over count properties (1 when there are none).
int next_property(int p, int count) { return p + 1 > count ? 1 : p + 1; }

void limpiar_modelo() {
  view3d::AtribDibujo& a = atrib();
  a.EstadoCarga = 0;
  a.EscalaPerfiles = 1.0f;
  for (int* f : {&a.NumerarNudos, &a.NumerarBarras, &a.NumerarElementosFinitos, &a.EtiquetarNudos,
                 &a.EtiquetarElementos, &a.EtiquetarElementosFinitos, &a.Cargas, &a.Valores, &a.Valores2,
                 &a.Restricciones, &a.EjesModelo, &a.EjesElementos, &a.DiagColores, &a.DiagSolido,
                 &a.DiagLineal})
    *f = 0;
  inter().Iluminacion = 0;
  inter().ModeloSolido = 0;
  inter().ModeloLineal = 1;
  view3d::IniSeleccion();
  show_kind("GEOM");
  ActMenusTodo("Actualizar");
  R2();
}

// ---- colours -------------------------------------------------------------------------

// The colour dialog for a role colour; true when a colour was chosen.
bool elige_color(std::string_view title, int role) {
  core::Colores& c = core::COLORES;
  const auto i = static_cast<std::size_t>(role);
  int r = static_cast<int>(c.rojo[i] * 255.0f);
  int g = static_cast<int>(c.verde[i] * 255.0f);
  int b = static_cast<int>(c.azul[i] * 255.0f);
  if (platform::select_colour(title, r, g, b) != platform::kDialogChosen) return false;
  c.rojo[i] = static_cast<float>(r) / 255.0f;
  c.verde[i] = static_cast<float>(g) / 255.0f;
  c.azul[i] = static_cast<float>(b) / 255.0f;
  c.empaquetado[i] = platform::pack_rgb(r, g, b);
  return true;
}

// The windows of a background cleared again with its colour.
void limpia_fondo(int role) {
  switch (role) {
    case core::kFondoVM:
      LimpiaVentana(platform::kMainWindow, role);
      break;
    case core::kFondoM:
      each_open(VENTANAS.ihModelo, [&](int h) { LimpiaVentana(h, role); });
      break;
    case core::kFondoF:
      each_open(VENTANAS.ihFunciones, [&](int h) { LimpiaVentana(h, role); });
      break;
    default:
      each_open(core::VENTANAS_EDICION.VentanasEdicion, [&](int h) { LimpiaVentana(h, role); });
      break;
  }
}

// A background colour: the windows of that background cleared again and redrawn.
void color_fondo(std::string_view title, int role) {
  if (!elige_color(title, role)) return;
  const int current = platform::current_window();
  limpia_fondo(role);
  platform::select_window(platform::window_exists(current) ? current : platform::kMainWindow);
  if (role == core::kFondoM) R2();
  if (role == core::kFondoF) graphs::DibFunciones();
  if (role == core::kFondoT) view3d::RefrescoVentanasTexto();
}

constexpr std::array<int, 4> kFondos{core::kFondoVM, core::kFondoM, core::kFondoF, core::kFondoT};
constexpr int kComandoFondoBlanco = 40260;

// The end of the colour commands: every window cleared with its background,
// the model and the function windows drawn again.
void redibuja_colores() {
  const int current = platform::current_window();
  view3d::IniAtributosDibujo();
  for (int role : kFondos) limpia_fondo(role);
  platform::select_window(platform::window_exists(current) ? current : platform::kMainWindow);
  R2();
  graphs::DibFunciones();
}

// "Fondo blanco": every background white, and "Recuperar fondo" brings back
// the colours they had.
void fondo_blanco() {
  core::Colores& c = core::COLORES;
  EstadoMenus& m = ESTADO_MENUS;
  for (std::size_t k = 0; k < kFondos.size(); ++k) {
    const auto i = static_cast<std::size_t>(kFondos[k]);
    FondoGuardado& saved = m.FondosGuardados[k];
    if (!m.FondoBlanco) {
      saved = {c.rojo[i], c.verde[i], c.azul[i], c.empaquetado[i]};
      c.rojo[i] = c.verde[i] = c.azul[i] = 1.0f;
      c.empaquetado[i] = platform::pack_rgb(255, 255, 255);
    } else {
      c.rojo[i] = saved.rojo, c.verde[i] = saved.verde, c.azul[i] = saved.azul;
      c.empaquetado[i] = saved.empaquetado;
    }
  }
  m.FondoBlanco = !m.FondoBlanco;
  platform::set_menu_item_text(kComandoFondoBlanco, m.FondoBlanco ? "Recuperar fondo" : "Fondo blanco");
  redibuja_colores();
}

// "Colores iniciales": the colour table and the drawing state as at start;
// the backgrounds are no longer the white ones of "Fondo blanco".
void colores_iniciales() {
  core::IniColores();
  view3d::IniEstadoDibujo();
  if (ESTADO_MENUS.FondoBlanco) {
    ESTADO_MENUS.FondoBlanco = false;
    platform::set_menu_item_text(kComandoFondoBlanco, "Fondo blanco");
  }
  redibuja_colores();
}

// ---- layouts --------------------------------------------------------------------------

void distribucion(std::string_view code) {
  if (core::same_text(CONTROL_GEN.ConfVent, code)) return;
  const Ocupado busy;
  CONTROL_GEN.ConfVent = core::padded(code, 8);
  ConfVentanas_RZK();
  view3d::RefrescoVentanasTexto();
  inter().Reencuadrar = 1;
  view3d::RefrescarModelo();
  busy.restaura();
}

// Opens or closes the model, function or text windows.
void abre_cierra(int item, std::string_view kind, int& flag) {
  if (flag != 0) {
    CierraVentanas(kind);
    flag = 0;
    bh(item, "NoPulsado");
  } else {
    flag = 1;
    AbreVentanas(kind);
    bh(item, "Pulsado");
  }
  ActMenusVentanas("Actualizar");
  R2();
  // Function windows opened again show their plots, as their repaint would.
  if (flag != 0 && kind == "FUNC") graphs::DibFunciones();
}

// ---- tables ------------------------------------------------------------------------------

// The first of count nodes or elements that the selection holds; 1 when it holds none.
int primero_seleccionado(int count, bool (*selected)(int, std::string_view)) {
  for (int i = 1; i <= count; ++i)
    if (selected(i, "Seleccion")) return i;
  return 1;
}

// ---- help -------------------------------------------------------------------------------

void ayuda(std::string_view document) { platform::open_document(input::CARPETAS.DirAyuda + std::string(document)); }

// ---- the command table ---------------------------------------------------------------------

void ejecuta(const platform::REGMENSAJE& msg) {
  view3d::AtribDibujo& a = atrib();
  view3d::Interaccion& in = inter();
  const int n = msg.value1;

  switch (n) {
    // -- files
    case 20011:
      input::iniFichsES("DirT");
      return;
    case 40145:
      CargarDatos();
      return;
    case 40204:
      ArchivoReciente(0);
      return;
    case 40216:
      ArchivoReciente(1);
      return;
    case 40217:
      ArchivoReciente(2);
      return;
    case 40218:
      ArchivoReciente(3);
      return;
    case 40111:
      OpcionesImpresion();
      return;
    case 40110:
      ImprimirPantalla();
      return;
    case 40012:
      ImprimirGraficaMaximizada();
      return;
    case 40094:
      platform::save_window_image(platform::kMainWindow, "");
      return;
    case 40327:
      platform::save_window_image(VENTANAS.ihModelo[0], "");
      return;
    case 40096:
      GuardarImagen(platform::kMainWindow);
      return;
    case 20006:
      GuardarImagen(VENTANAS.ihModelo[0]);
      return;
    case kComandoSalir:
      core::STATUS = -1;
      return;
    case kComandoActualizarModelo:
      ActualizarModelo(msg.win);
      return;
    case 40073:
      AbrirArchivo();
      return;
    case 40081:
    case 20008:
      abre_datos();
      return;
    case 40092:
      return abre_archivo(core::FICHSES.NFSAL, core::VENTANAS_EDICION.VentanasEdicion[1],
                          "Error al abrir el archivo de resultados");
    case 4008:
      return abre_archivo(core::FICHSES.NFEVD, core::VENTANAS_EDICION.VentanasEdicion[2],
                          "Error al abrir el archivo de evolución"_l1);
    case 40082:
      return abre_archivo(core::FICHSES.NFEVD, 0, "Error al abrir el archivo de evolución"_l1);
    case 40158:
      return abre_archivo(core::FICHSES.NFERR, 0, "Error al abrir el archivo de errores");
    case 40037:
      return abre_archivo(core::FICHSES.NFAVS, 0, "Error al abrir el archivo de avisos");
    case 40243:
      dialogs::EditorComandos();
      return;
    case 4012:
      BarraFlotante("Abrir");
      return;

    // -- analysis
    case kComandoAnalizar:
      Analizar();
      return;

    // -- what the model view shows
    case 40061:
      dialogs::dia_OpcionesModelos();
      return;
    case 40116:
      dialogs::dia_Deformada("DEFE", 0, 1000);
      return;
    case 20018:
      dialogs::dia_OpcionesMostrarDatos();
      return;
    case 20014:
      dialogs::dia_ResulAnalisisDiag();
      view3d::RefrescarModelo();
      return;
    case 40244:
      dialogs::dia_SeleccionarModelos();
      view3d::RefrescarModelo();
      return;
    case 40335:
      dialogs::dia_VisualizarAtributos();
      return;
    case 40008:
      dialogs::dia_ModelosAG();
      return;
    case 1355:
      graphs::ConsolaGraficos({VENTANAS.UnidadesX, VENTANAS.UnidadesY, VENTANAS.BordeHU, VENTANAS.BordeVU});
      return;

    // -- tables of data and results
    case 40185:
      dialogs::dia_TablasResultados();
      return;
    case 20004:
      if (dialogs::dia_ResultadosNudos(primero_seleccionado(core::TAMMODELO.MaxNumNudo, view3d::NudoSeleccionado)) != 0)
        core::STATUS = 1;
      return;
    case 20003:
      if (dialogs::dia_ResultadosElementos(primero_seleccionado(core::TAMMODELO.NumElementos, view3d::ElemSeleccionado)) != 0)
        core::STATUS = 1;
      return;
    case 40191:
      dialogs::dia_DatosModelo();
      return;
    case 40075:
      dialogs::dia_ParametrosGenerales();
      return;
    case 40333:
      dialogs::dia_Matrices();
      return;

    // -- summaries, options and tools
    case 40157:
      dialogs::dia_ResumenDatosAnalisis();
      return;
    case 40093:
      dialogs::dia_DatosOptim();
      return;
    case 40052:
      dialogs::dia_ParametrosStressRatio();
      return;
    case 40208:
      dialogs::dia_TiposAnalisis();
      return;
    case 40200:
      dialogs::dia_Calculadora();
      return;
    case 20020:
      dialogs::dia_BaseDatosMateriales();
      return;
    case 20021:
      dialogs::dia_Presupuesto();
      return;

    // -- views
    case 40058:
      in.Reencuadrar = 1;
      a.EstadoCarga = 0;
      a.EscalaPerfiles = 1.0f;
      V();
      return;
    case 40210:
      view3d::VISTA.sx = view3d::VISTA.sy = view3d::VISTA.sz = 1.0;
      R3();
      return;
    case 40032: {
      const Ocupado busy;
      bh(40032, "Pulsado");
      view3d::DibujoModelo();
      graphs::DibFunciones();
      view3d::RefrescoVentanasTexto();
      bh(40032, "NoPulsado");
      busy.restaura();
      return;
    }
    case 40077:
      return nombre_vista("VistaYZ");
    case 40257:
      return nombre_vista("VistaYZN");
    case 40078:
      return nombre_vista("VistaXY");
    case 40258:
      return nombre_vista("VistaXYN");
    case 40079:
      return nombre_vista("VistaXZ");
    case 40259:
      return nombre_vista("VistaXZN");
    case 40311:
      return nombre_vista("VistaXYZ1");
    case 20022:
      return nombre_vista("VistaXYZ2");
    case 20023:
      return nombre_vista("VistaXYZ3");
    case 20024:
      return nombre_vista("VistaXYZ4");
    case 40160:
    case 40099:
      flip(a.ProyeccionOrtogonal);
      EstadoModeloDibujo("Actualizar");
      V();
      return;
    case 40067:
      R2();
      return;
    case 40070:
      return modo_raton(40070, &view3d::Interaccion::ZoomVentana, 2014, 0);
    case 40102:
      return modo_raton(40102, &view3d::Interaccion::RotacionDinamica, kCursorRotacion, 1);
    case 40104:
      return modo_raton(40104, &view3d::Interaccion::ZoomDinamico, kCursorZoom, 3);
    case 40106:
      return modo_raton(40106, &view3d::Interaccion::TraslacionDinamica, kCursorTraslacion, 2);

    // -- drawing models
    case 40163:
      return modelo_dibujo(modelo_lineal());
    case 40162:
      return modelo_dibujo(modelo_alambrico());
    case 40152:
      return modelo_dibujo(modelo_puntos());
    case 40209:
      return modelo_dibujo(modelo_solido());
    case 40237:
      return modelo_dibujo(solido_bordes());

    // -- drawing attributes
    case 40069:
      flip(in.OcultarPartes);
      EstadoModeloDibujo("Actualizar");
      R3();
      return;
    case 40161:
      flip(in.Iluminacion);
      EstadoModeloDibujo("Actualizar");
      R3();
      return;
    case 40165:
      flip(in.Transparencia);
      EstadoModeloDibujo("Actualizar");
      R3();
      return;
    case 40245:
      flip(a.EjesModelo);
      ActMenusVentanas("Actualizar");
      R2();
      return;
    case 40252:
      flip(a.EjesElementos);
      R1();
      return;
    case 40332:
      flip(a.Implosion);
      R1();
      return;
    case 40123:
      flip(a.Indeformada);
      R1();
      return;
    case 40125:
      flip(a.Restricciones);
      R1();
      return;
    case 40141:
      flip(a.MallaElementos);
      a.SolidoBordes = a.MallaElementos;
      R1();
      return;
    case 40250:
      flip(a.RangoColores);
      view3d::DimVentanaModelo(1);
      ActMenusVentanas("Actualizar");
      R2();
      return;
    case 40263:
      return diagrama(&view3d::AtribDibujo::DiagColores);
    case 40297:
      return diagrama(&view3d::AtribDibujo::DiagSolido);
    case 40299:
      return diagrama(&view3d::AtribDibujo::DiagLineal);
    case 40300:
      flip(a.Cargas);
      a.TipoVista = a.Cargas != 0 ? std::string("CARG") : view3d::TIPO_RESUL.Tipo;
      ActMenusResultados("Actualizar");
      EstadoModeloDibujo("Actualizar");
      R2();
      return;
    case 40307:
      show_kind("GEOM");
      a.DiagColores = a.DiagSolido = a.DiagLineal = 0;
      ActMenusResultados("Actualizar");
      EstadoModeloDibujo("Actualizar");
      R2();
      return;
    case 40329:
      OptimizarIsolineas();
      return;
    case 40121:
      OptimizarAG();
      return;
    case 40328:
      flip(a.PaletaGrises);
      view3d::ColoresModelo();
      ActMenusVentanas("Actualizar");
      R2();
      return;
    case 40331:
      flip(a.ColoresSuavizados);
      ActMenusVentanas("Actualizar");
      R2();
      return;
    case 40336:
      flip(a.Valores);
      flip(a.Valores2);
      R1();
      return;
    case 40312:
    case 40315:
      if (in.ModeloAlambrico == 0 && in.ModeloPuntos == 0 && in.ModeloSolido == 0) return;
      a.EscalaPerfiles = n == 40315 ? a.EscalaPerfiles * 1.2f : std::max(0.01f, a.EscalaPerfiles / 1.2f);
      view3d::DibujoModelo();
      return;
    case 40334:
      a.EscalaPerfiles = 1.0f;
      view3d::DibujoModelo();
      return;
    case 40318:
      view3d::ESCALAS = view3d::EscalasSimbolos{};
      R3();
      return;
    case 40319:
    case 40320: {
      const float f = n == 40320 ? 1.25f : 1.0f / 1.25f;
      view3d::EscalasSimbolos& e = view3d::ESCALAS;
      e.Cargas *= f;
      e.Diagramas *= f;
      e.FuerzasNudos *= f;
      R3();
      return;
    }
    case 40180:
      return estado_carga(-1);
    case 40206:
      return estado_carga(1);
    case 4024:
      return estado_carga(0);
    case 4003:
      flip(a.NumerarBarras);
      R1();
      return;
    case 4006:
      flip(a.NumerarElementosFinitos);
      R1();
      return;
    case 4005:
      flip(a.NumerarNudos);
      if (a.NumerarNudos != 0) a.EtiquetarNudos = 0;
      R1();
      return;
    case 4009:
    case 4011:
      flip(a.EtiquetarElementos);
      a.EtiquetarElementosFinitos = a.EtiquetarElementos;
      R1();
      return;
    case 4010:
      flip(a.EtiquetarNudos);
      if (a.EtiquetarNudos != 0) a.NumerarNudos = 0;
      R1();
      return;
    case 4027:
      flip(a.Nudos3D);
      EstadoModeloDibujo("Actualizar");
      R2();
      return;
    case 40023:
      flip(a.MallaPuntos);
      EstadoModeloDibujo("Actualizar");
      R3();
      return;
    case 40155:
      show_kind("PROP");
      a.PropiedadSeccion = next_property(a.PropiedadSeccion, core::TAMMODELO.NumPropsElem);
      R1();
      return;
    case 40168:
      show_kind("MATE");
      a.PropiedadMaterial = next_property(a.PropiedadMaterial, core::TAMMODELO.NumPropsMat);
      R1();
      return;
    case 40149:
      view3d::TIPO_RESUL.Tipo = "REST";
      R1();
      return;
    case 40153:
      view3d::TIPO_RESUL.Tipo = "PROP";
      R1();
      return;
    case 4025:
      return limpiar_modelo();

    // -- interaction and selection
    case 40261:
      if (in.SeleccionVentana == 0) {
        in.SeleccionVentana = 1;
        in.ModoSeleccion = 1;
        platform::set_cursor(2018);
        bh(40261, "Pulsado");
      } else {
        in.SeleccionVentana = 0;
        in.ModoSeleccion = in.SeleccionPuntero;
        bh(40261, "NoPulsado");
        CursorModoRaton();
      }
      return;
    case 40290:
      if (in.SeleccionPuntero == 0) {
        in.SeleccionPuntero = 1;
        in.ModoSeleccion = 1;
        platform::set_cursor(2017);
        bh(40290, "Pulsado");
      } else {
        in.SeleccionPuntero = 0;
        in.ModoSeleccion = in.SeleccionVentana;
        view3d::SELECCION.NudoMostrado = 0;
        view3d::SELECCION.ElemMostrado = 0;
        bh(40290, "NoPulsado");
        CursorModoRaton();
      }
      return;
    case 40293:
    case 40289:
      in.FormaSeleccion = core::padded(n == 40293 ? "Rectangular" : "Eliptica", 12);
      bh(n, "Pulsado");
      bh(n == 40293 ? 40289 : 40293, "NoPulsado");
      return;
    case 4014:
      view3d::IniSeleccion();
      R3();
      return;
    case 40264:
      view3d::actSelecNudos("SelT");
      view3d::actSelecElems("SelT");
      R3();
      return;
    case 40295:
    case 40287: {
      const std::string_view mode = n == 40295 ? "InvertirSeleccion" : "SeleccionPrecedente";
      view3d::actSelecElems(mode);
      view3d::actSelecNudos(mode);
      R3();
      return;
    }
    case 40294:
      if (view3d::SELECCION.HaySelElems == 0) {
        core::AVISOS_T("ATENCION_NoA", "No hay elementos seleccionados");
        return;
      }
      // The selected elements with their nodes, and only they, are drawn.
      view3d::SelecNudosDependientes();
      view3d::actSelecNudos("SeleccionADibujo");
      view3d::actSelecElems("SeleccionADibujo");
      R2();
      return;
    case 40281:
      CancelaSeleccion();
      return;

    // -- layouts
    case 20005:
      return distribucion("M");
    case 4000:
      return distribucion("MVTM");
    case 4004:
      return distribucion("MHMT");
    case 4007:
      return distribucion("MHMT2");
    case 4013:
      return distribucion("MVT2M");
    case 4016:
      return distribucion("TMTTT");
    case 20007: {
      const std::string_view initial = core::trimmed(CONTROL_GEN.ConfVentIni);
      for (std::string_view code : {"M", "MVTM", "MHMT", "TMTTT"})
        if (initial == code) return distribucion(code);
      return;
    }
    case 40122:
      return abre_cierra(40122, "MODE", CONTROL_GEN.iMFlag);
    case 40101:
      return abre_cierra(40101, "FUNC", CONTROL_GEN.iFFlag);
    case 40103:
      return abre_cierra(40103, "TEXT", CONTROL_GEN.iTFlag);

    // -- redraws, colours, tools, help
    case 40059:
      view3d::RefrescarModelo();
      return;
    case 40060:
      graphs::DibFunciones();
      return;
    case 40071:
      view3d::RefrescoVentanasTexto();
      return;
    case 20027:
      if (elige_color("Color de los nudos", core::kNudos)) R2();
      return;
    case 20028:
      if (elige_color("Color de los elementos", core::kElemento)) R2();
      return;
    case 40088:
      return color_fondo("Fondo ventana marco", core::kFondoVM);
    case 40089:
      return color_fondo("Fondo modelo", core::kFondoM);
    case 40172:
      return color_fondo("Fondo funciones", core::kFondoF);
    case 40087:
      return color_fondo("Fondo textos", core::kFondoT);
    case kComandoFondoBlanco:
      return fondo_blanco();
    case 40305:
      return colores_iniciales();
    case 40292:
      core::VUELCA("TCM ", core::FICHSES.IFAVS);
      return;
    case 40072:
      core::ORDENES.ListarDatos = 1;
      results::UlvoEscDatos();
      return;
    case 40100:
      core::ORDENES.ListarResultados = 1;
      results::ULVORE();
      return;
    case 20019:
      model::VerSeriePerfiles();
      return;
    case 40156:
      return Optimizar(n, "CRIT_OPTI");
    case 40040:
      return Optimizar(n, "ESCA_DISE");
    case 40039:
      return Optimizar(n, "SUPE_RESP");
    case 40041:
      return Optimizar(n, "REDI     ");
    case 40118:
      return Optimizar(n, "AUTO     ");
    case 40042:
      return Optimizar(n, "VARS_CONT");
    case 40043:
      return Optimizar(n, "VARS_DISC");
    case kComandoFinalizarProceso:
      core::STATUS = 10;
      core::AVISOS_T("ATENCION_NoA", "Proceso interrumpido");
      return;
    case 20025:
      return ayuda("Análisis/Introducción_vortane.pdf"_l1);
    case 20001:
      return ayuda("Análisis/Ayuda_vortane-Análisis.chm"_l1);
    case 40251:
      return ayuda("Análisis/ManualUsuario_vortane-Análisis.pdf"_l1);
    case 20000:
      return ayuda("Optimización/ManualUsuario_vortane-Optimización.pdf"_l1);
    case 40003:
      platform::show_dialog_modal(103);
      platform::unload_dialog(103);
      return;

    default:
      if (std::find(kSinAccion.begin(), kSinAccion.end(), n) != kSinAccion.end()) return;
      SeleccionMapaResultados(n);
      return;
  }
}

}  // namespace

// -------------------------------------------------------------------------------------------------

void AvisoNoDisponible(std::string_view text) {
  core::AVISOS_T("INFORMACION", std::string(text) + std::string(": no disponible en esta versión"_l1));
}

std::string NombreImagen(int n) {
  return input::CARPETAS.DirImagenes + problem_name() + "_" + counter_text(n) + ".png";
}

std::string NombreImpresion(int n) {
  const input::Carpetas& c = input::CARPETAS;
  const std::string& folder = c.DatosPorDefecto ? c.DirResultados : c.DirDatos;
  return folder + problem_name() + "_impresion_" + counter_text(n) + ".png";
}

std::string NombreImpresionTexto(int n) {
  std::string name = NombreImpresion(n);
  return name.replace(name.size() - 4, 4, ".txt");
}

void ProcesaMensajesMenu(const platform::REGMENSAJE& msg) {
  const int window = platform::current_window();
  for (int item : kPreamble) platform::set_item_enabled(window, item, false);
  ejecuta(msg);
}

}  // namespace shell
