// The main program of Vortane: it starts the toolkit, reads the command
// line, shows the banner and the splash while the start-up runs, sets up
// the main window and runs the one event loop until the program is asked
// to end; then the shutdown saves what must be kept.
#include "shell/program.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "core/fatal.hpp"
#include "core/file_errors.hpp"
#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "core/work_files.hpp"
#include "shell/dispatcher.hpp"
#include "shell/menu_state.hpp"
#include "shell/messages.hpp"
#include "shell/startup.hpp"
#include "shell/status_bar.hpp"
#include "shell/windows.hpp"
#include "input/configuration.hpp"
#include "input/files.hpp"
#include "input/logical_units.hpp"
#include "input/options.hpp"
#include "platform/encoding.hpp"
#include "analysis/analysis_state.hpp"
#include "analysis/driver.hpp"
#include "dialogs/boxes/boxes.hpp"
#include "dialogs/editors.hpp"
#include "dialogs/file_selection.hpp"
#include "design/definitions.hpp"
#include "design/design_application.hpp"
#include "design/design_state.hpp"
#include "design/links.hpp"
#include "graphs/function_windows.hpp"
#include "graphs/surfaces.hpp"
#include "genetic/ga/evaluator.hpp"
#include "dialogs/nonlinear_dialog.hpp"
#include "genetic/ga/graphs_ag.hpp"
#include "genetic/ga/param_ag.hpp"
#include "dialogs/genetic_replay.hpp"
#include "genetic/ga/record.hpp"
#include "genetic/isolines.hpp"
#include "platform/editor.hpp"
#include "optimisation/evaluation.hpp"
#include "problems/drawings.hpp"
#include "sensitivities/shape_m2.hpp"
#include "problems/legs_evaluation.hpp"
#include "problems/problem_frame.hpp"
#include "analysis/renumbering.hpp"
#include "checks/buckling.hpp"
#include "model_input/design_characteristics.hpp"
#include "model_input/reader.hpp"
#include "results/conversion.hpp"
#include "results/data_listing.hpp"
#include "results/force_laws.hpp"
#include "results/laws.hpp"
#include "results/stress_laws.hpp"
#include "view3d/diagrams.hpp"
#include "view3d/model_view.hpp"
#include "view3d/view_state.hpp"

namespace shell {

using namespace core::literals;

namespace {

constexpr std::size_t kPathLength = 256;      // the program's own path
constexpr std::size_t kArgumentLength = 250;  // one command-line argument
constexpr int kJoinedArguments = 4;           // arguments that may make up the data-file name

constexpr int kSplash = 201;
constexpr int kSplashWidth = 477, kSplashHeight = 250;
constexpr int kSplashPicture = 1013, kSplashBitmap = 519;
constexpr float kSplashSeconds = 4.0f;
constexpr int kHiddenMainWindow = 128;
constexpr int kTimerMs = 100;

constexpr std::string_view kCredits = "Análisis y optimización de estructuras"_l1;
constexpr std::size_t kBannerWidth = 55;

std::string cut(std::string_view s, std::size_t n) { return std::string(s.substr(0, std::min(n, s.size()))); }

void write_banner() {
  const std::string stars(kBannerWidth, '*');
  core::write_list(core::kScreenUnit, {stars});
  core::write_list(core::kScreenUnit, {core::padded(kVersion, kBannerWidth)});
  core::write_list(core::kScreenUnit, {core::padded(kCredits, kBannerWidth)});
  core::write_list(core::kScreenUnit, {stars});
  core::write_list(core::kScreenUnit, {" "});

  int day = 0, month = 0, year = 0, hour = 0, minutes = 0, seconds = 0, ms = 0;
  core::FechaHora(day, month, year, hour, minutes, seconds, ms);
  core::write_fmt(core::kScreenUnit, "(1X,I4,':',I2,':',I2,'.',I3,' ',I2,'-',I2,'-',I4)",
                  {hour, minutes, seconds, ms, day, month, year});
  core::flush_unit(core::kScreenUnit);
}

// The emergency end after too many notices: what the shutdown would keep.
// A notice given on the way (a file that cannot be written) ends the
// program again; that second end must not start the saving over.
void emergency_shutdown() {
  static bool running = false;
  if (running) return;
  struct Running {
    Running() { running = true; }
    ~Running() { running = false; }
  } guard;
  input::GUACON();
  core::CierraArchivosTrabajo();
  core::ACABAF();
}

}  // namespace

void InstalaEnganches() {
  core::HOOKS.ActElementosBH = [](int command, std::string_view mode) { ActElementosBH(command, mode); };
  core::HOOKS.EscLineaVentanaTexto = [](std::string_view text) { view3d::EscLineaVentanaTexto(text); };
  core::HOOKS.CierreEmergencia = emergency_shutdown;
  core::HOOKS.EscBarraEstado = [](int part, std::string_view mode, std::string_view text, int number) {
    EscBarraEstado(part, mode, text, number);
  };
  core::HOOKS.DefBarraEstado = [](int layout) { DefBarraEstado(layout); };
  core::HOOKS.ProcesarMensaje = [] { ProcesarMensaje(); };
  core::HOOKS.RefrescarModelo = [] { view3d::RefrescarModelo(); };
  core::HOOKS.RENUME = [](int report) { analysis::RENUME(report); };
  core::HOOKS.LECDAT = [](int report) { model_input::LECDAT(report); };
  // A design run's data are read with the equation numbering, the one step
  // of the analysis a load runs: every later evaluation analyses from it.
  core::HOOKS.ULVOAN = [](int report) {
    analysis::OrdenAnalisis("NADA");
    analysis::PasosAnalisis[1] = 1;
    analysis::ULVOAN(report);
  };
  core::HOOKS.MCI_ULVT = [] { results::MCI_ULVT(); };
  core::HOOKS.MCIA_ULVT = [] { results::MCIA_ULVT(); };
  core::HOOKS.MCIR_ULVT = [] { results::MCIR_ULVT(); };
  core::HOOKS.ECARDI = [] { model_input::ECARDI(); };
  core::HOOKS.UlvoEscDatos = [] { results::UlvoEscDatos(); };
  core::HOOKS.CalculoLeyesEsfuerzos = [](std::string_view criterion) { results::CalculoLeyesEsfuerzos(criterion); };
  core::HOOKS.CalculoLeyesTensiones = [](std::string_view criterion) { results::CalculoLeyesTensiones(criterion); };
  core::HOOKS.LiberaLeyes = [] { results::LiberaLeyes(); };
  core::HOOKS.LiberaFactorE = [] { genetic::LiberaFactorE(); };
  graphs::HOOKS.VentanaFunciones = [](int k) {
    if (k < 1 || k > std::min(CONTROL_GEN.iFCount, kMaxFunciones)) return -1;
    return VENTANAS.ihFunciones[static_cast<std::size_t>(k - 1)];
  };
  graphs::HOOKS.ConfVent = [](std::string_view code) { CONTROL_GEN.ConfVent = core::padded(code, 8); };
  graphs::HOOKS.PenalizacionesAG = [] {
    const genetic::ParamAG& p = genetic::PARAM_AG;
    return p.PENCP || p.PENCPP || p.PENDNV || p.PENRP;
  };
  graphs::HOOKS.ResultadosAG = [] { genetic::ResultadosAG(); };
  graphs::HOOKS_SUPERFICIES.VentanaSuperficie = [](int& handle) { VentanaSuperficie(handle); };
  graphs::HOOKS_SUPERFICIES.SeleccionArchivos = [](std::string_view kind, std::string& path) {
    dialogs::SeleccionArchivos(kind, path);
  };
  graphs::HOOKS_SUPERFICIES.FuncionAG = [](std::span<double> x) { return genetic::ag_EvalIndiv(0, x).Fp; };
  core::HOOKS.IniEscalaDiagramas = [] { view3d::IniEscalaDiagramas(); };
  core::HOOKS.dia_AnalisisNL = [](std::string_view mode, std::string_view title) {
    dialogs::dia_AnalisisNL(mode, title);
  };
  core::HOOKS.ActMenusResultados = [](std::string_view mode) { ActMenusResultados(mode); };
  core::HOOKS.LeerMensaje = [](int& kind, platform::REGMENSAJE& msg) { LeerMensaje(kind, msg, "ProcesarMensaje"); };
  core::HOOKS.RepintaVentana = [](const platform::REGMENSAJE& m, int kind) { RepintaVentana(m, kind); };
  view3d::HOOKS.actMenuBH_SelRaton = [](std::string_view mode) { actMenuBH_SelRaton(mode); };
  view3d::HOOKS.ActMenusVentanas = [](std::string_view mode) { ActMenusVentanas(mode); };
  view3d::HOOKS.EstadoModeloDibujo = [](std::string_view mode) { EstadoModeloDibujo(mode); };
  view3d::HOOKS.CancelaSeleccion = [] { CancelaSeleccion(); };
  view3d::HOOKS.VentanasModelo = [] {
    std::vector<int> handles;
    if (CONTROL_GEN.iMFlag != 1) return handles;
    for (int i = 0; i < std::min(CONTROL_GEN.iMCount, kMaxModelo); ++i)
      if (VENTANAS.ihModelo[static_cast<std::size_t>(i)] > 0) handles.push_back(VENTANAS.ihModelo[static_cast<std::size_t>(i)]);
    return handles;
  };
  view3d::HOOKS.VentanaAvisos = [] {
    VentanaAvisos();
    if (VENTANAS.ihAvisos < 0) return -1;
    CONTROL_GEN.VentMensajesAbierta = 1;
    return VENTANAS.ihAvisos;
  };
  view3d::HOOKS.DibFunciones = [] { graphs::DibFunciones(); };
  core::HOOKS.EditarArchivo = [](std::string_view name, int window) { dialogs::EditarArchivo(name, window); };
  core::HOOKS.SeleccionDirectorio = [](std::string& folder, std::string_view title) {
    dialogs::SeleccionDirectorio(folder, title);
  };
  core::HOOKS.DiaTexto = [](std::string_view mode, std::string_view title, std::span<const std::string> lines,
                            int width, int count) { boxes::DiaTexto(mode, title, lines, width, count); };
  // A page the editors print goes beside the results, numbered with the screens printed.
  platform::set_editor_print_namer([] { return NombreImpresionTexto(++ESTADO_MENUS.ContadorImpresiones); });
  // The design-problem load: the links and the definitions of the design
  // model, the initial design applied to the model, the data and the
  // drawing of the built-in problems, and the genetic algorithm's data.
  core::HOOKS.MDIOA = [] { design::MDIOA(); };
  core::HOOKS.MDIAO = [] { design::MDIAO(); };
  core::HOOKS.IntOA = [] { design::IntOA(); };
  design::HOOKS.Datos_PU = [] { problems::Datos_PU(); };
  design::HOOKS.Variables_PU = [] { problems::Variables_PU(); };
  view3d::HOOKS.mg_PU = [] { problems::mg_PU(); };
  // The genetic algorithm's parameter group and its parameters from the design variables.
  design::HOOKS.LecDatosAG = [] { genetic::LecDatosAG(); };
  // The built-in shape model m2 lives with the analytic sensitivities.
  design::HOOKS.MD_M2 = [] { sensitivities::MD_M2(); };
  // The replay dialog shows each stored individual through the genetic algorithm's replay.
  dialogs::MostrarIndividuosAG = [](int g1, int g2, int i1, int i2, double pause) {
    genetic::MostrarIndividuosAG(g1, g2, i1, i2, static_cast<float>(pause));
  };
  design::HOOKS.LimVarAG = [] { genetic::LimVarAG(); };
  // The evaluation of a separate-legs foundation for the optimisers: the
  // constraints it was asked for are the ones it gave a value.
  optimisation::EVALUADORES.Efda_CIM5 = [](const optimisation::EvaluacionPredefinida& e) {
    std::span<double> none;
    std::span<std::int32_t> no_flags;
    problems::Efda_CIM5(static_cast<int>(e.VDIS.size()), e.VDIS, e.nrest, e.nri, *e.FOBJ, *e.IFOB, e.REST, e.IRES,
                        e.DFOB, e.IDFO, none, no_flags, e.objective, e.constraints, e.objective_derivatives,
                        e.constraint_derivatives, e.call_state, e.print, e.results_unit);
    if (core::STATUS != 0 || !e.constraints) return;
    for (std::size_t i = 0; i < e.IRESV.size() && i < e.IRES.size(); ++i)
      if (e.IRES[i] > 0) e.IRESV[i] = 1;
  };
  // The buckling coefficients of the stress laws come from the member checks.
  results::ENGANCHES_LEYES.Inf_Pandeo = [](int element, std::string_view order, int& IERR, double& value,
                                           std::string& text) {
    if (checks::Inf_Pandeo(element, order, IERR, value, text) != 0) IERR = 1;
  };
}

void LeeLineaOrdenes(std::span<const std::string> arguments) {
  input::Carpetas& c = input::CARPETAS;
  ORDEN_INICIO = OrdenInicio{};
  if (!arguments.empty()) c.DirEjecutable = cut(platform::utf8_to_latin1(arguments[0]), kPathLength);

  const std::size_t n = arguments.size() > 0 ? arguments.size() - 1 : 0;
  if (n < 1) return;

  const std::string first = cut(platform::utf8_to_latin1(arguments[1]), kArgumentLength);
  if (first.compare(0, 5, "Error") == 0) {
    core::STATUS = -2;
    return;
  }
  ORDEN_INICIO.registro.value1 = kComandoCargarDatos;
  ORDEN_INICIO.archivo = true;
  std::string name(core::trimmed(first));
  for (std::size_t k = 2; k <= std::min<std::size_t>(n, kJoinedArguments); ++k) {
    const std::string more = cut(platform::utf8_to_latin1(arguments[k]), kArgumentLength);
    name = std::string(core::trimmed(name)) + " " + std::string(core::trimmed(more));
  }
  c.ArchivoInicio = cut(name, kPathLength);
}

void Principal(std::span<const std::string> arguments) {
  platform::init_toolkit();
  core::STATUS = 0;
  platform::set_cursor(0);
  InstalaEnganches();

  int h = 0, m = 0, s = 0, ms = 0;
  core::CRONO("INICIO", h, m, s, ms);

  LeeLineaOrdenes(arguments);

  write_banner();

  platform::open_main_window(kHiddenMainWindow);
  CONTROL_GEN.AnchoPantalla = platform::screen_info(1);
  CONTROL_GEN.AltoPantalla = platform::screen_info(2);

  if (platform::load_dialog(kSplash)) {
    platform::set_dialog_size(kSplash, kSplashWidth, kSplashHeight);
    platform::set_field_bitmap(kSplash, kSplashPicture, kSplashBitmap);
    platform::show_dialog_modeless(kSplash, std::nullopt);
  }

  core::PAUSA(kSplashSeconds);

  IniVortane();

  // The headless toolkit keeps no graphics state to reset after the splash.
  platform::unload_dialog(kSplash);

  PreparaVentanaPrincipal();

  {
    int kind = 0;
    platform::REGMENSAJE dropped;
    platform::peek_message(kind, dropped);
  }

  input::ArchivosRecientes("Act");

  for (int kind : {platform::kMouseUp, platform::kMouseMove, 10, 11}) platform::enable_message_kind(kind);
  platform::start_timer(kTimerMs);

  if (ORDEN_INICIO.archivo) {
    core::STATUS = -5;
    ProcesaMensajesMenu(ORDEN_INICIO.registro);
  }

  BuclePrincipal();
}

bool PasoBucle() {
  const int status = core::STATUS;
  switch (status) {
    case 0: {
      int kind = 0;
      platform::REGMENSAJE msg;
      LeerMensaje(kind, msg, "LeerMensaje");
      return true;
    }
    case -1:
      CierrePrograma();
      return false;
    case -2:
    case 3:
    case 10:
      core::STATUS = 0;
      return true;
    default:
      // 1 and 2 after a failed command, a -5 left by a load: back to idle
      // with the arrow cursor.
      platform::set_cursor(0);
      core::STATUS = 0;
      return true;
  }
}

void BuclePrincipal() {
  while (PasoBucle()) {
  }
}

void CierrePrograma() {
  core::TIEMPOS("TODO");

  const int warnings = core::FICHSES.IFAVS;
  core::write_list(warnings, {"Estado de la memoria dinamica desde ERROR"});
  core::write_list(warnings, {std::string(41, '-')});
  core::VUELCA("TCM ", warnings);
  core::write_list(warnings, {"Estado de la tabla de archivos al cierre"});
  core::write_list(warnings, {std::string(40, '-')});
  core::TABLAF();

  input::GUACON();

  // The work files are closed and the temporary ones deleted, then the
  // table is saved, while the pool still holds it; only then is the pool
  // emptied.
  core::CierraArchivosTrabajo();
  core::ACABAF();
  core::LIMPIA("TODO");

  // What the run wrote last (the tables above) must have reached its files
  // too: a failure is told before they close.
  const int status = core::STATUS;
  core::CompruebaArchivosSalida();
  CierraArchivosES();
  core::STATUS = status;

  platform::end_toolkit();
}

int CierraArchivosES() {
  core::Fichses& f = core::FICHSES;
  struct StandardFile {
    std::string& name;
    int& unit;
  };
  const std::array<StandardFile, 5> files{{{f.NFENT, f.IFENT},
                                           {f.NFSAL, f.IFSAL},
                                           {f.NFEVD, f.IFEVD},
                                           {f.NFERR, f.IFERR},
                                           {f.NFAVS, f.IFAVS}}};
  for (const StandardFile& file : files) {
    if (file.unit > 0) {
      if (input::CERRARARCH(file.name) == 1) return 1;
      file.unit = 0;
    }
  }
  return 0;
}

}  // namespace shell
