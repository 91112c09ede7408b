// The "Archivo" menu of the dispatcher: the load road, the model update
// from an editor window, the problem's files in editor windows, the recent
// files, printing and images.
#include "shell/dispatcher.hpp"

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "analysis/analysis_state.hpp"
#include "analysis/driver.hpp"
#include "checks/steel_members.hpp"
#include "core/editor_windows.hpp"
#include "core/fatal.hpp"
#include "core/file_errors.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "core/work_files.hpp"
#include "design/design_state.hpp"
#include "design/problem_load.hpp"
#include "dialogs/editors.hpp"
#include "dialogs/file_selection.hpp"
#include "dialogs/model_display.hpp"
#include "genetic/ga/evaluator.hpp"
#include "genetic/ga/graphs_ag.hpp"
#include "genetic/isolines.hpp"
#include "graphs/function_windows.hpp"
#include "input/configuration.hpp"
#include "input/data_line.hpp"
#include "input/files.hpp"
#include "input/general_params.hpp"
#include "input/logical_units.hpp"
#include "input/number_lists.hpp"
#include "input/options.hpp"
#include "input/problem_control.hpp"
#include "model_input/design_characteristics.hpp"
#include "model_input/reader.hpp"
#include "optimisation/method_state.hpp"
#include "platform/editor.hpp"
#include "platform/gl_context.hpp"
#include "platform/toolkit.hpp"
#include "results/data_listing.hpp"
#include "shell/dispatcher_menus.hpp"
#include "shell/menu_state.hpp"
#include "shell/messages.hpp"
#include "shell/result_maps.hpp"
#include "shell/startup.hpp"
#include "shell/status_bar.hpp"
#include "shell/windows.hpp"
#include "view3d/model_view.hpp"
#include "view3d/view_state.hpp"

namespace shell::comandos {

using namespace core::literals;

namespace {


// Not built, within commands that run otherwise: the maximised graph and
// the dialog of the print options when their resources are missing.
constexpr std::string_view kOpcionesImpresion = "Opciones de impresión"_l1;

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

// The analysis data of an "ANAL" problem: the model blocks, the equation
// numbering, the results file, and the menus of a loaded model.
void lectura_analisis(Lectura modo, const Ocupado& busy) {
  const bool carga = modo == Lectura::Carga;
  if (carga) {
    if (AbreVentanas("TODO") != 0) core::AVISOS_T("ATENCION_NoA", "Fallo en activacion de ventanas. Menu barra");
    if (core::STATUS != 0) return;
    bh(40081, "Activo");
    // The view draws the model once it is read: OpenGL opens meanwhile.
    platform::gl_prepare();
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

}  // namespace

// ---- the menu "Archivo" ---------------------------------------------------------------

void menu_archivo(const platform::REGMENSAJE& msg) {
  const int n = msg.value1;

  switch (n) {
    // -- data files and the model update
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
    case kComandoActualizarModelo:
      ActualizarModelo(msg.win);
      return;

    // -- files in editor windows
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

    // -- printing and images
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

    // -- the floating toolbar and the end
    case 4012:
      BarraFlotante("Abrir");
      return;
    case kComandoSalir:
      core::STATUS = -1;
      return;

    default:
      SeleccionMapaResultados(n);
      return;
  }
}

}  // namespace shell::comandos
