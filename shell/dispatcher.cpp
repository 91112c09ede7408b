// The menu-command dispatcher: the command table, which routes each command
// number to the function of its menu; the helpers that the menus share; and
// the small menus (data, selection, windows, tools, help).  The larger menus
// have files of their own: dispatcher_files.cpp, dispatcher_analysis.cpp,
// dispatcher_optimisation.cpp and dispatcher_view.cpp ("Ver" and "Modelo").
#include "shell/dispatcher.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "analysis/analysis_state.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "dialogs/analysis_types.hpp"
#include "dialogs/budget.hpp"
#include "dialogs/calculator.hpp"
#include "dialogs/command_editor.hpp"
#include "dialogs/materials_dialog.hpp"
#include "dialogs/model_display.hpp"
#include "dialogs/model_tables.hpp"
#include "dialogs/summaries.hpp"
#include "graphs/function_windows.hpp"
#include "input/files.hpp"
#include "input/problem_control.hpp"
#include "model/profile_dialog.hpp"
#include "platform/toolkit.hpp"
#include "results/data_listing.hpp"
#include "shell/dispatcher_menus.hpp"
#include "shell/menu_state.hpp"
#include "shell/result_maps.hpp"
#include "shell/windows.hpp"
#include "view3d/model_view.hpp"
#include "view3d/selection.hpp"
#include "view3d/view_state.hpp"

namespace shell {

using namespace core::literals;

namespace {

using namespace comandos;

// Items that every command disables before it runs.
constexpr std::array<int, 6> kPreamble{40039, 40147, 40148, 40150, 40154, 40151};

// ---- the command table ---------------------------------------------------------------------

// Each command number and the function of the menu that runs it, menu by
// menu, with the item's text beside it (or the toolbar button's tip, for
// the commands that are no menu item).  A number that is not in the table
// goes to the result-map selection (result_maps.hpp).
struct Comando {
  int numero;
  void (*ejecuta)(const platform::REGMENSAJE&);
};

// Commands without an action: the dispatcher returns after the preamble.
void sin_accion(const platform::REGMENSAJE&) {}

constexpr auto kComandos = std::to_array<Comando>({
    // Archivo
    {20011, menu_archivo},                          // "&Directorio de trabajo ..."
    {40145, menu_archivo},                          // "&Cargar datos..."
    {40204, menu_archivo},                          // recent file "1"
    {40216, menu_archivo},                          // recent file "2"
    {40217, menu_archivo},                          // recent file "3"
    {40218, menu_archivo},                          // recent file "4"
    {kComandoActualizarModelo, menu_archivo},       // "Actualizar &modelo" (editor menu)
    {40073, menu_archivo},                          // "A&brir archivo ..."
    {40081, menu_archivo},                          // "&Datos Modelo"
    {20008, menu_archivo},                          // "&Datos" (editor menu)
    {40092, menu_archivo},                          // "Datos y &Resultados Análisis"
    {4008, menu_archivo},                           // "&Información evolución"
    {40082, menu_archivo},                          // "Datos y Resultados &Optimización"
    {40158, menu_archivo},                          // "&Errores"
    {40037, menu_archivo},                          // "&Avisos"
    {40111, menu_archivo},                          // "C&onfigurar impresora ..."
    {40110, menu_archivo},                          // "&Imprimir pantalla"
    {40012, menu_archivo},                          // "Imprimir &gráfica maximizada"
    {40094, menu_archivo},                          // "Cap&turar pantalla"
    {40327, menu_archivo},                          // "Capturar ventana &modelo"
    {40096, menu_archivo},                          // "&Guardar pantalla"
    {20006, menu_archivo},                          // "Guardar &ventana modelo"
    {4012, menu_archivo},                           // toolbar "Barra flotante"
    {kComandoSalir, menu_archivo},                  // "&Salir"
    // Datos
    {40075, menu_datos},                            // "&Parámetros generales"
    {40157, menu_datos},                            // "Análisis" (data summary)
    {40093, menu_datos},                            // "&Optimización" (data summary)
    {40191, menu_datos},                            // "&Análisis ..." (data tables)
    {20018, menu_datos},                            // "Diagramas ..." (data)
    {40072, menu_datos},                            // "&Análisis" (write data)
    {40208, menu_datos},                            // "&Tipos análisis ..."
    // Análisis
    {kComandoAnalizar, menu_analisis},              // "&Analizar"
    {40185, menu_analisis},                         // "&Análisis ..." (result tables)
    {40333, menu_analisis},                         // "&Matrices ..." (result tables)
    {20003, menu_analisis},                         // "&Elementos ..." (result tables)
    {20004, menu_analisis},                         // "&Nudos ..." (result tables)
    {20014, menu_analisis},                         // "&Diagramas ..." (results)
    {40116, menu_analisis},                         // toolbar "Abrir diálogo estructura deformada"
    {40100, menu_analisis},                         // "&Análisis ..." (write results)
    {1355, menu_analisis},                          // "Representación de &superficies ..."
    // Optimización
    {40039, menu_optimizacion},                     // "&Superficies de respuesta"
    {40040, menu_optimizacion},                     // "&Escalado del diseño"
    {40041, menu_optimizacion},                     // "&Redimensionado"
    {40118, menu_optimizacion},                     // "&Automático (SR+E+PMNL)"
    {40042, menu_optimizacion},                     // "Opt. Variables c&ontinuas"
    {40043, menu_optimizacion},                     // "Opt. Variables &discretas"
    {40121, menu_optimizacion},                     // "Algoritmos &genéticos"
    {40156, menu_optimizacion},                     // toolbar "Stress ratio"
    {40329, menu_optimizacion},                     // toolbar "Optimizar con isolíneas"
    {40153, menu_optimizacion},                     // "Variables de propiedades"
    {40149, menu_optimizacion},                     // "Restricciones de tensión"
    {40052, menu_optimizacion},                     // "&Stress Ratio ---"
    {40008, menu_optimizacion},                     // "Representación de Modelos AG ..."
    {40150, sin_accion},                            // "Restricciones de esbeltez"
    {40154, sin_accion},                            // "Restricciones de desplazamiento"
    // Ver
    {40058, menu_ver},                              // "Vista &inicial modelo"
    {40210, menu_ver},                              // "&Ajustar a ventana"
    {40067, menu_ver},                              // "Vista &previa modelo"
    {40077, menu_ver},                              // "Vista YZ-&Fro"
    {40257, menu_ver},                              // "Vista YZ-&Tra"
    {40078, menu_ver},                              // "Vista XY-&Sup"
    {40258, menu_ver},                              // "Vista XY-&Inf"
    {40079, menu_ver},                              // "Vista XZ-&Der"
    {40259, menu_ver},                              // "Vista XZ-&Izq"
    {40311, menu_ver},                              // "Vista XYZ-&1"
    {20022, menu_ver},                              // "Vista XYZ-&2"
    {20023, menu_ver},                              // "Vista XYZ-&3"
    {20024, menu_ver},                              // "Vista XYZ-&4"
    {40160, menu_ver},                              // "&Ortogonal"
    {40099, menu_ver},                              // "&Cónica"
    {40070, menu_ver},                              // "Zoom &ventana"
    {40102, menu_ver},                              // "&Rotación 3D"
    {40104, menu_ver},                              // "&Zoom 3D"
    {40106, menu_ver},                              // "&Panorámico"
    {40059, menu_ver},                              // "&Modelos" (redraw)
    {40060, menu_ver},                              // "&Funciones" (redraw)
    {40071, menu_ver},                              // "&Textos" (redraw)
    {40032, menu_ver},                              // "&Regenerar" (floating menu)
    // Modelo
    {40163, menu_modelo},                           // "&Lineal"
    {40162, menu_modelo},                           // "&Alámbrico"
    {40152, menu_modelo},                           // "&Puntos"
    {40209, menu_modelo},                           // "&Sólido"
    {40237, menu_modelo},                           // "Sólido+&Bordes"
    {40069, menu_modelo},                           // "Vistas y &ocultas"
    {40161, menu_modelo},                           // "I&luminación"
    {40165, menu_modelo},                           // "&Transparencias"
    {40245, menu_modelo},                           // "Ejes del modelo"
    {40252, menu_modelo},                           // "Ejes de los elementos"
    {40332, menu_modelo},                           // "&Malla implosionada"
    {40123, menu_modelo},                           // toolbar "A/D estructura no deformada"
    {40125, menu_modelo},                           // toolbar "A/D restricciones en los nodos"
    {40141, menu_modelo},                           // toolbar "A/D malla de elementos finitos"
    {40250, menu_modelo},                           // toolbar "A/D rango de colores"
    {40263, menu_modelo},                           // toolbar "A/D diagramas de líneas graduadas en colores"
    {40297, menu_modelo},                           // toolbar "A/D diagramas sólidos"
    {40299, menu_modelo},                           // toolbar "A/D diagramas lineales"
    {40300, menu_modelo},                           // toolbar "A/D representar las cargas"
    {40307, menu_modelo},                           // toolbar "Activar geometría del modelo"
    {40328, menu_modelo},                           // toolbar "A/D gama de grises"
    {40331, menu_modelo},                           // toolbar "Activar/desactivar los colores suavizados"
    {40336, menu_modelo},                           // toolbar "A/D la representación de valores"
    {40312, menu_modelo},                           // toolbar "Reducir el tamaño de los perfiles"
    {40315, menu_modelo},                           // toolbar "Ampliar el tamaño de los perfiles"
    {40334, menu_modelo},                           // toolbar "Tamaño inicial de los perfiles"
    {40318, menu_modelo},                           // toolbar "Recuperar los tamaños iniciales de los diagramas"
    {40319, menu_modelo},                           // toolbar "Reducir el tamaño de los diagramas"
    {40320, menu_modelo},                           // toolbar "Incrementar el tamaño de los diagramas"
    {40180, menu_modelo},                           // toolbar "Reducir el estado de carga (cíclico)"
    {40206, menu_modelo},                           // toolbar "Incrementar el estado de carga (cíclico)"
    {4024, menu_modelo},                            // toolbar "Activar el estado de carga 1"
    {4003, menu_modelo},                            // toolbar "A/D numerar elementos lineales"
    {4006, menu_modelo},                            // toolbar "A/D numerar elementos finitos"
    {4005, menu_modelo},                            // toolbar "A/D numerar nudos"
    {4009, menu_modelo},                            // toolbar "A/D etiquetar elementos"
    {4011, menu_modelo},                            // toolbar "A/D etiquetar elementos"
    {4010, menu_modelo},                            // toolbar "A/D etiquetar nudos"
    {4027, menu_modelo},                            // toolbar "A/D la representación de nudos 3D"
    {40023, menu_modelo},                           // toolbar "A/D la malla de puntos en pantalla (2D)"
    {40155, menu_modelo},                           // toolbar "Propiedades geométricas de las secciones (cíclico)"
    {40168, menu_modelo},                           // toolbar "Propiedades de los materiales (cíclico)"
    {4025, menu_modelo},                            // toolbar "Limpiar modelo"
    {40061, menu_modelo},                           // "&Opciones modelos ..."
    {40335, menu_modelo},                           // "&Visualizar atributos modelo ..."
    {20027, menu_modelo},                           // "Nudos" (colour)
    {20028, menu_modelo},                           // "Elementos" (colour)
    {40088, menu_modelo},                           // "Fondo &ventana marco ..."
    {40089, menu_modelo},                           // "Fondo &modelo ..."
    {40172, menu_modelo},                           // "Fondo &funciones ..."
    {40087, menu_modelo},                           // "Fondo &textos ..."
    {kComandoFondoBlanco, menu_modelo},             // "Fondo blanco"
    {40305, menu_modelo},                           // "Colores iniciales"
    // Selección
    {40261, menu_seleccion},                        // "&Ventana"
    {40293, menu_seleccion},                        // "Ventana &rectangular"
    {40289, menu_seleccion},                        // "Ventana &elíptica"
    {40264, menu_seleccion},                        // "Seleccionar todo"
    {4014, menu_seleccion},                         // "&Anular selección"
    {40295, menu_seleccion},                        // "Invertir selección"
    {40287, menu_seleccion},                        // "Selección precedente"
    {40294, menu_seleccion},                        // "&Mostrar lo seleccionado"
    {40244, menu_seleccion},                        // "Seleccionar ..."
    {40281, menu_seleccion},                        // "&Cancelar" (floating menu)
    {40290, menu_seleccion},                        // toolbar "A/D mostrar/seleccionar por puntero"
    // Ventanas
    {20005, menu_ventanas},                         // "Ventana de &modelo"
    {4000, menu_ventanas},                          // "Mosaico &vertical textos-modelo"
    {4004, menu_ventanas},                          // "Mosaico &horizontal modelo-textos"
    {4007, menu_ventanas},                          // toolbar "Mosáico horizontal modelo-2 textos"
    {4013, menu_ventanas},                          // toolbar "Mosáico vertical 2 textos-modelo"
    {4016, menu_ventanas},                          // "M&osaico múltiple"
    {20007, menu_ventanas},                         // "&Configuración inicial"
    {40122, menu_ventanas},                         // toolbar "Abrir/Cerrar Ventanas de modelos"
    {40101, menu_ventanas},                         // toolbar "Abrir/Cerrar Ventanas de funciones"
    {40103, menu_ventanas},                         // toolbar "Abrir/Cerrar Ventanas de Textos"
    // Herramientas
    {40200, menu_herramientas},                     // "&Calculadora ..."
    {40243, menu_herramientas},                     // "Editor &Comandos"
    {20019, menu_herramientas},                     // "Base de datos de perfiles ..."
    {20020, menu_herramientas},                     // "Base de datos de materiales ..."
    {20021, menu_herramientas},                     // "Presupuesto ..."
    {40292, menu_herramientas},                     // "Volcado &Memoria Dinámica"
    {kComandoFinalizarProceso, menu_herramientas},  // toolbar "Finalizar proceso actual"
    // Ayuda
    {20025, menu_ayuda},                            // "&Introducción al programa vortane"
    {20001, menu_ayuda},                            // "Ayuda de &Análisis"
    {40251, menu_ayuda},                            // "Manual del &usuario de Análisis"
    {20000, menu_ayuda},                            // "Manual del usuario de &Optimización"
    {40003, menu_ayuda},                            // "Acerca de &vortane"
    // Commands without an action
    {40019, sin_accion}, {40021, sin_accion}, {40022, sin_accion}, {40027, sin_accion}, {40029, sin_accion},
    {40030, sin_accion}, {40049, sin_accion}, {40050, sin_accion}, {40051, sin_accion}, {40053, sin_accion},
    {40054, sin_accion}, {40055, sin_accion}, {40056, sin_accion}, {40057, sin_accion}, {40066, sin_accion},
    {40080, sin_accion}, {40127, sin_accion}, {40128, sin_accion}, {40129, sin_accion}, {40130, sin_accion},
    {40134, sin_accion}, {40255, sin_accion}, {40256, sin_accion},
});

// Each number names one command.
constexpr bool numeros_unicos() {
  for (std::size_t i = 0; i < kComandos.size(); ++i)
    for (std::size_t j = i + 1; j < kComandos.size(); ++j)
      if (kComandos[i].numero == kComandos[j].numero) return false;
  return true;
}
static_assert(numeros_unicos(), "a command number appears twice in the command table");

void ejecuta(const platform::REGMENSAJE& msg) {
  const int n = msg.value1;
  const auto c = std::find_if(kComandos.begin(), kComandos.end(), [n](const Comando& k) { return k.numero == n; });
  if (c == kComandos.end()) {
    SeleccionMapaResultados(n);
    return;
  }
  c->ejecuta(msg);
}

std::string counter_text(int n) {
  std::array<char, 16> b{};
  std::snprintf(b.data(), b.size(), "%03d", n);
  return b.data();
}

std::string problem_name() { return std::string(core::trimmed(input::NOMPROG)); }

}  // namespace

namespace comandos {

// ---- what the menus share ---------------------------------------------------------------

void bh(int item, std::string_view mode) { ActElementosBH(item, mode); }
void flip(int& flag) { flag = flag != 0 ? 0 : 1; }

view3d::AtribDibujo& atrib() { return view3d::ATRIB_DIBUJO; }
view3d::Interaccion& inter() { return view3d::INTERACCION; }

bool results_exist() { return analysis::ESTADO_RESULTADOS.HayDesplazamientos != 0; }
int first_group_kind() { return core::TAMMODELO.TipoGrupo[0]; }
bool bar_model() { return first_group_kind() == 1 || first_group_kind() == 2; }
bool opt_iso() { return core::same_text(input::ParamsCP.TIPEJ, "OPT_ISO"); }

// The result kind and the display kind together.
void show_kind(std::string_view kind) {
  view3d::TIPO_RESUL.Tipo = std::string(kind);
  atrib().TipoVista = std::string(kind);
}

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

namespace {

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

// ---- help -------------------------------------------------------------------------------

void ayuda(std::string_view document) { platform::open_document(input::CARPETAS.DirAyuda + std::string(document)); }

}  // namespace

// ---- the menu "Datos" -----------------------------------------------------------------

void menu_datos(const platform::REGMENSAJE& msg) {
  const int n = msg.value1;

  switch (n) {
    case 40075:
      dialogs::dia_ParametrosGenerales();
      return;
    case 40157:
      dialogs::dia_ResumenDatosAnalisis();
      return;
    case 40093:
      dialogs::dia_DatosOptim();
      return;
    case 40191:
      dialogs::dia_DatosModelo();
      return;
    case 20018:
      dialogs::dia_OpcionesMostrarDatos();
      return;
    case 40072:
      core::ORDENES.ListarDatos = 1;
      results::UlvoEscDatos();
      return;
    case 40208:
      dialogs::dia_TiposAnalisis();
      return;

    default:
      SeleccionMapaResultados(n);
      return;
  }
}

// ---- the menu "Selección" -------------------------------------------------------------

void menu_seleccion(const platform::REGMENSAJE& msg) {
  view3d::Interaccion& in = inter();
  const int n = msg.value1;

  switch (n) {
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
    case 40293:
    case 40289:
      in.FormaSeleccion = core::padded(n == 40293 ? "Rectangular" : "Eliptica", 12);
      bh(n, "Pulsado");
      bh(n == 40293 ? 40289 : 40293, "NoPulsado");
      return;
    case 40264:
      view3d::actSelecNudos("SelT");
      view3d::actSelecElems("SelT");
      R3();
      return;
    case 4014:
      view3d::IniSeleccion();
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
    case 40244:
      dialogs::dia_SeleccionarModelos();
      view3d::RefrescarModelo();
      return;
    case 40281:
      CancelaSeleccion();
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

    default:
      SeleccionMapaResultados(n);
      return;
  }
}

// ---- the menu "Ventanas" --------------------------------------------------------------

void menu_ventanas(const platform::REGMENSAJE& msg) {
  const int n = msg.value1;

  switch (n) {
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

    default:
      SeleccionMapaResultados(n);
      return;
  }
}

// ---- the menu "Herramientas" ----------------------------------------------------------

void menu_herramientas(const platform::REGMENSAJE& msg) {
  const int n = msg.value1;

  switch (n) {
    case 40200:
      dialogs::dia_Calculadora();
      return;
    case 40243:
      dialogs::EditorComandos();
      return;
    case 20019:
      model::VerSeriePerfiles();
      return;
    case 20020:
      dialogs::dia_BaseDatosMateriales();
      return;
    case 20021:
      dialogs::dia_Presupuesto();
      return;
    case 40292:
      core::VUELCA("TCM ", core::FICHSES.IFAVS);
      return;
    case kComandoFinalizarProceso:
      core::STATUS = 10;
      core::AVISOS_T("ATENCION_NoA", "Proceso interrumpido");
      return;

    default:
      SeleccionMapaResultados(n);
      return;
  }
}

// ---- the menu "Ayuda" -----------------------------------------------------------------

void menu_ayuda(const platform::REGMENSAJE& msg) {
  const int n = msg.value1;

  switch (n) {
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
      SeleccionMapaResultados(n);
      return;
  }
}

}  // namespace comandos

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
