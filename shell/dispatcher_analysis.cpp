// The "Análisis" menu of the dispatcher: the analysis road and the tables,
// diagrams and listing of the results.
#include "shell/dispatcher.hpp"

#include <string_view>

#include "analysis/analysis_state.hpp"
#include "analysis/driver.hpp"
#include "analysis/nonlinear.hpp"
#include "core/editor_windows.hpp"
#include "core/fatal.hpp"
#include "core/file_errors.hpp"
#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "dialogs/editors.hpp"
#include "dialogs/matrices_dialog.hpp"
#include "dialogs/model_display.hpp"
#include "dialogs/result_viewers.hpp"
#include "dialogs/results_tables.hpp"
#include "graphs/graph_console.hpp"
#include "platform/toolkit.hpp"
#include "results/data_listing.hpp"
#include "results/results_listing.hpp"
#include "shell/dispatcher_menus.hpp"
#include "shell/menu_state.hpp"
#include "shell/result_maps.hpp"
#include "shell/windows.hpp"
#include "view3d/model_view.hpp"
#include "view3d/selection.hpp"
#include "view3d/view_state.hpp"

namespace shell::comandos {

using namespace core::literals;

namespace {

void menus_resultados_todo() { ActMenusResultados("ActivarTodo"); }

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

// ---- tables ------------------------------------------------------------------------------

// The first of count nodes or elements that the selection holds; 1 when it holds none.
int primero_seleccionado(int count, bool (*selected)(int, std::string_view)) {
  for (int i = 1; i <= count; ++i)
    if (selected(i, "Seleccion")) return i;
  return 1;
}

}  // namespace

// ---- the menu "Análisis" --------------------------------------------------------------

void menu_analisis(const platform::REGMENSAJE& msg) {
  const int n = msg.value1;

  switch (n) {
    case kComandoAnalizar:
      Analizar();
      return;

    // -- tables, diagrams and listing of the results
    case 40185:
      dialogs::dia_TablasResultados();
      return;
    case 40333:
      dialogs::dia_Matrices();
      return;
    case 20003:
      if (dialogs::dia_ResultadosElementos(primero_seleccionado(core::TAMMODELO.NumElementos, view3d::ElemSeleccionado)) != 0)
        core::STATUS = 1;
      return;
    case 20004:
      if (dialogs::dia_ResultadosNudos(primero_seleccionado(core::TAMMODELO.MaxNumNudo, view3d::NudoSeleccionado)) != 0)
        core::STATUS = 1;
      return;
    case 20014:
      dialogs::dia_ResulAnalisisDiag();
      view3d::RefrescarModelo();
      return;
    case 40116:
      dialogs::dia_Deformada("DEFE", 0, 1000);
      return;
    case 40100:
      core::ORDENES.ListarResultados = 1;
      results::ULVORE();
      return;

    // -- the graphs of the optimisation
    case 1355:
      graphs::ConsolaGraficos({VENTANAS.UnidadesX, VENTANAS.UnidadesY, VENTANAS.BordeHU, VENTANAS.BordeVU});
      return;

    default:
      SeleccionMapaResultados(n);
      return;
  }
}

}  // namespace shell::comandos
