// The global state blocks that the core services read and write.
//
// STATUS is the status word of the event loop; ESTADO holds the general
// state words beside it; FICHSES the five standard files of the problem.
// The core services (notices, the fatal-error report, the pool's report
// unit) need these, so they live at the bottom of the program even where the
// routines that fill them (start-up, the folder service) sit higher up.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace platform {
struct REGMENSAJE;
}

namespace core {

// The status word: 0 wait for a message; -1 shut down; -2 enter the loop
// without loading; 1 or 2 abandon the current command; 3 and 10 end the
// current process; -5 take the data-file name from the start-file buffer.
inline int STATUS = 0;

// General state words (reset by the start-up's IniEstadoGeneral, at
// start-up and at every load; the counters by IniContadores).
struct Estado {
  int CONTADOR_AVISOS = 0;  // counted notices since start-up or the last load
  int NERROR = -1;          // last error number for the fatal-error report; -1 none
  int CursorOcupado = 2013; // cursor resource shown while the program is busy
  int CursorGuardado = 0;   // shape to restore after the busy cursor
  int ModeloDibujado = 0;   // the model view has drawn the model since the last load
  int FuncionesDibujadas = 0;      // the function windows have been drawn since the last load
  int VentanaMensajesAbierta = 0;  // the messages text window has been opened
  int EcoVentanaMensajes = 1;      // lines reach the messages text window only while set
  int AvisosAnalisis = 1;   // the analysis gives its warnings (assembly, numbering)
  int AvisosPivote = 1;     // the analysis reports singular pivots
  int SalidaAG = 1;         // output of the genetic algorithm's evaluations
  int Optimizando = 1;      // switch of the optimisation drivers
  std::array<int, 6> PalabrasOptimizacion{};            // words of the optimisation drivers
  std::array<int, 3> DibujoFunciones{1, 0, -1};         // words of the function-window drawing
  int ModeloNuevo = 1;      // the next preprocess of the model view stores the initial view
  float Pausa = 0.0f;       // seconds an information line stays before the program goes on
  std::array<int, 12> RegMem{};  // pool positions registered by the information services
  int PalabraPerfiles = 0;       // level of the section-profile routine
  int PosicionPerfiles = 0;      // pool position registered by the profile database (0 none)
  std::string SeriePerfiles = std::string(100, ' ');  // profile-series name, 100 characters
  // Counters of IniContadores.
  int ContadorImagenes = 0;        // images saved
  int CicloDesplazamientos = -1;   // component of the last displacement map
  int CicloFuerzasNudos = 0;       // component of the last nodal-force map
  int CicloReacciones = 0;         // component of the last reaction map
};
inline Estado ESTADO;

// Optimisation state (reset by IniEstadoOptimizacion at start-up only;
// DisenoCambiado also by the design model's reset at every load).
struct EstadoOptimizacion {
  int Iteracion = 0;             // ITEROPT: iteration of the running optimisation, shown by the function windows
  int ITERSUB = -1;              // number of the current approximate sub-problem
  int ITERSR = -1;               // stress-ratio iteration counter
  int ITERESC = -1;              // design-scaling counter
  int PasadaDiscretizacion = -1; // pass counter of the profile discretisation
  int DisenoCambiado = 1;        // the current design still needs an evaluation
  int FuncionesPreparadas = 0;   // the optimisation functions have been prepared
  int ValoresNuevos = 0;         // the function values are newer than their scaled copies
  int DerivadasNuevas = 0;       // the derivatives are newer than their scaled copies
  // EVPRUEBA: 1 while NLPQL asks for a trial point beyond the first step of
  // a line search (not a new iterate); the driver records iterations only at 0.
  int EVPRUEBA = 0;
};
inline EstadoOptimizacion ESTADO_OPTIM;

// Degrees of freedom and coordinates per node of the model.
struct GdlNudo {
  int CoordsNudo = 3;
  int GdlNudo = 6;
};
inline GdlNudo GDLNUDO;

// Model-size counters: set by the readers of the model blocks, reset to 0
// at start-up and at every load (IniTamModelo).
struct TamModelo {
  int NumNudos = 0;           // nodes (rows of COOR)
  int MaxNumNudo = 0;         // largest node number
  int NumNudosRest = 0;       // restrained nodes
  int NumMateriales = 0, NumPropsMat = 0;
  int NumPropiedades = 0, NumPropsElem = 0;
  int NumElementos = 0;
  int NumGrupos = 0;          // element groups
  int MaxElemsGrupo = 0;      // most elements in one group
  int NumEstadosSimples = 0, NumEstadosCombinados = 0, NumEnvolventes = 0;
  int NumEcuaciones = 0;      // equations (set by the equation numbering)
  int NumGdlRestringidos = 0; // restrained degrees of freedom
  std::array<int, 20> TipoGrupo{};     // kind of groups 1..20: 1 pinned bars, 2 rigid-jointed bars, 3 plane
  std::array<int, 20> SubtipoGrupo{};  // plane subtype of groups 1..20
  int HayBNAE = 0;  // a group of pin-jointed bars was read
  int HayBNRE = 0;  // a group of rigid-jointed bars was read
  int HayEPTP = 0;  // a group of plane-stress elements was read
  int HayEPDP = 0;  // a group of plane-strain elements was read
};
inline TamModelo TAMMODELO;

// Flags of the model-data module (cleared by IniEstadoModelo before every
// read of the model).
struct EstadoModelo {
  int ModeloCargado = 0;      // a model was read without error and can be drawn
  int CoordenadasLeidas = 0;  // the coordinates block was read
  int ElementosTratados = 0;  // the elements block was handled; the drawing uses the elements
  int HayNumeracion = 0;      // the equation numbering NECU exists (read by the node drawing)
  std::array<int, 4> Otras{}; // further flags of the module
};
inline EstadoModelo ESTADO_MODELO;

// Clears the flags of the model-data module; the start-up, every load and
// the reader of the model blocks run it.
inline void IniEstadoModelo() { ESTADO_MODELO = EstadoModelo{}; }

// The five standard files: data, results, evolution, errors, warnings.
// A unit is -1 while its file is not open.
struct Fichses {
  std::string NFENT, NFSAL, NFEVD, NFERR, NFAVS;  // 256-character names
  int IFENT = -1, IFSAL = -1, IFEVD = -1, IFERR = -1, IFAVS = -1;
};
inline Fichses FICHSES;

// Order flags shared by the readers and drivers of several subsystems.
struct Ordenes {
  int LecturaPendiente = 0;   // the analysis-data reader must read the model blocks
  int MatricesEnArchivo = 0;  // results of each load state kept in work files (parameter file)
  int ListarDatos = 0;        // the data listing is requested
  int ListarResultados = 0;   // the results listing is requested
  int AnalisisPedido = 0;     // an analysis of the model just read is requested (set just before ULVOAN)
};
inline Ordenes ORDENES;

// Texts of the page header of the listings.
struct CabeceraPagina {
  std::string titulo;  // header title, 32 characters (the main window shows it too)
  std::string TITU;    // problem title of the control block, 80 characters
};
inline CabeceraPagina CABECERA;

// Hooks through which the core services reach the layers above them.  The
// shell installs them at start-up; until then they do nothing.
struct Hooks {
  // Appends a text (lines joined by CR LF) to the messages text window.
  std::function<void(std::string_view)> EscLineaVentanaTexto;
  // Sets the state of a menu item and its toolbar button ("Activo", ...).
  std::function<void(int command, std::string_view mode)> ActElementosBH;
  // Runs before the program ends itself after too many notices: the layers
  // above save what must not be lost (the configuration file).
  std::function<void()> CierreEmergencia;
  // Writes into the main window's status bar (part, mode "TEXTO", "NUMERO",
  // "TEXNUM" or "LIMPIA", text, number).
  std::function<void(int part, std::string_view mode, std::string_view text, int number)>
      EscBarraEstado;
  // Lays the status bar out in one of its layouts (1 or 2) and clears it.
  std::function<void(int layout)> DefBarraEstado;
  // The message pump of long computations: serves every pending window
  // message without waiting.
  std::function<void()> ProcesarMensaje;
  // Redraws the model in every model window with a new drawing model.
  std::function<void()> RefrescarModelo;
  // Repaints the window named by a window message (kind 7) that arrived
  // while a dialog ran its own message loop.
  std::function<void(const platform::REGMENSAJE& msg, int kind)> RepintaVentana;
  // Node renumbering of the analysis model (before the equation numbering).
  std::function<void(int)> RENUME;  // its argument: the band-width report switch
  // Conversion of the analysis data set into the program's model.
  std::function<void()> MCI_ULVT;
  // Copies the equation numbers and gravity vectors into the program's model.
  std::function<void()> MCIA_ULVT;
  // Copies the element forces and stresses of every load state into the program's model.
  std::function<void()> MCIR_ULVT;
  // Force laws of the bars for a criterion ("Todos", ...).
  std::function<void(std::string_view criterion)> CalculoLeyesEsfuerzos;
  // Stress laws of the bars for a criterion ("Todos", ...).
  std::function<void(std::string_view criterion)> CalculoLeyesTensiones;
  // Releases the arrays of the force and stress laws.
  std::function<void()> LiberaLeyes;
  // Resets the user's scale of the result diagrams to 1.
  std::function<void()> IniEscalaDiagramas;
  // Releases the iso-line method's element factors and drawing switches
  // (the release of the analysis state clears the engine's factors itself).
  std::function<void()> LiberaFactorE;
  // Readers and drivers of a design run's data (DatosTOEF, input/design_run.hpp):
  // the analysis-data reader (argument 0)
  std::function<void(int)> LECDAT;
  // the analysis driver (argument 0)
  std::function<void(int)> ULVOAN;
  // the data listing of the model on the results file
  std::function<void()> UlvoEscDatos;
  // the design-characteristics block
  std::function<void()> ECARDI;
  // the design-variable definitions
  std::function<void()> MDIOA;
  // the objective and the constraint blocks
  std::function<void()> MDIAO;
  // the transfer of the current design values into the model
  std::function<void()> IntOA;
  // The nonlinear-analysis dialog 140 (dialogs/nonlinear_dialog.hpp): mode
  // "ABRIR", "ESPERAR", "SEGUIR", "CERRAR-C" or "CERRAR", and the title.
  std::function<void(std::string_view mode, std::string_view title)> dia_AnalisisNL;
  // The main message handler for one message already read (LeerMensaje in
  // mode "ProcesarMensaje"): what a modeless dialog does not serve itself.
  std::function<void(int& kind, platform::REGMENSAJE& msg)> LeerMensaje;
  // The editor windows (dialogs/editors.hpp): a file, or "Refresco", shown
  // in an editor window (name, window handle or 0).
  std::function<void(std::string_view name, int window)> EditarArchivo;
  // The folder dialog (dialogs/file_selection.hpp): the folder in and out,
  // the title; STATUS 0 chosen, 1 failure, 2 cancelled.
  std::function<void(std::string& folder, std::string_view title)> SeleccionDirectorio;
  // The text box 107 (dialogs/boxes/boxes.hpp): mode, title, lines, shown
  // width, count.
  std::function<void(std::string_view mode, std::string_view title, std::span<const std::string> lines,
                     int width, int count)>
      DiaTexto;
};

// Calls a hook when it is installed.
template <class F, class... A>
void call_hook(const F& hook, A&&... args) {
  if (hook) hook(std::forward<A>(args)...);
}
inline Hooks HOOKS;

// The exit code of a program that ended itself after too many notices.
inline constexpr int kExitTooManyNotices = 3;

// Ends the program after too many notices: runs the emergency hook, closes
// every open file in order (so nothing written is lost) and exits with
// kExitTooManyNotices.
[[noreturn]] void emergency_exit();

}  // namespace core
