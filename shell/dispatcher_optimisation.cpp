// The "Optimización" menu of the dispatcher: the methods of mathematical
// programming, the genetic algorithm and the iso-line method, each run in
// the layout of its function windows.
#include "shell/dispatcher.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "dialogs/genetic_replay.hpp"
#include "dialogs/summaries.hpp"
#include "genetic/ga/evaluator.hpp"
#include "genetic/ga/structure.hpp"
#include "genetic/ga/study.hpp"
#include "genetic/isolines.hpp"
#include "graphs/function_windows.hpp"
#include "input/problem_control.hpp"
#include "optimisation/driver.hpp"
#include "platform/toolkit.hpp"
#include "shell/dispatcher_menus.hpp"
#include "shell/menu_state.hpp"
#include "shell/result_maps.hpp"
#include "shell/windows.hpp"
#include "view3d/model_view.hpp"
#include "view3d/view_state.hpp"

namespace shell::comandos {

using namespace core::literals;

namespace {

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

}  // namespace

// ---- the menu "Optimización" ----------------------------------------------------------

void menu_optimizacion(const platform::REGMENSAJE& msg) {
  const int n = msg.value1;

  switch (n) {
    // -- the methods
    case 40039:
      return Optimizar(n, "SUPE_RESP");
    case 40040:
      return Optimizar(n, "ESCA_DISE");
    case 40041:
      return Optimizar(n, "REDI     ");
    case 40118:
      return Optimizar(n, "AUTO     ");
    case 40042:
      return Optimizar(n, "VARS_CONT");
    case 40043:
      return Optimizar(n, "VARS_DISC");
    case 40121:
      OptimizarAG();
      return;
    case 40156:
      return Optimizar(n, "CRIT_OPTI");
    case 40329:
      OptimizarIsolineas();
      return;

    // -- design variables and constraints shown
    case 40153:
      view3d::TIPO_RESUL.Tipo = "PROP";
      R1();
      return;
    case 40149:
      view3d::TIPO_RESUL.Tipo = "REST";
      R1();
      return;

    // -- dialogs
    case 40052:
      dialogs::dia_ParametrosStressRatio();
      return;
    case 40008:
      dialogs::dia_ModelosAG();
      return;

    default:
      SeleccionMapaResultados(n);
      return;
  }
}

}  // namespace shell::comandos
