#include "graphs/graph_console.hpp"

#include <algorithm>
#include <array>

#include "core/colors.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "graphs/function_windows.hpp"
#include "graphs/graph_settings.hpp"
#include "graphs/surfaces.hpp"
#include "input/data_line.hpp"
#include "input/line_items.hpp"
#include "platform/editor.hpp"
#include "platform/toolkit.hpp"
#include "platform/trees.hpp"

namespace graphs {

using namespace core::literals;

namespace {

constexpr std::string_view kFinLinea = "\r\n";
constexpr int kFlagsConsola = 0;
// The editor of the command pane: no file, a small fixed font.
constexpr int kOpcionesEditor = 0;
constexpr int kFuenteEditor = 4, kTamanoEditor = 8;
constexpr std::size_t kLargoNombre = 8;  // of a graph name in the status bar

// ---- the graphs of the tree ------------------------------------------------------

enum class Dibujo { Nada, Ajuste, Parametrico, Archivo };

struct Grafico {
  int orden;
  std::string_view nombre;
  Dibujo dibujo;
  std::string_view modo;  // of SuperficiesAjusteAG or GraficosParamsAG
};

constexpr auto kGraficos = std::to_array<Grafico>({
    {40223, "FObj", Dibujo::Nada, ""},
    {40225, "Rests_T", Dibujo::Nada, ""},
    {40230, "Vars_M", Dibujo::Nada, ""},
    {40231, "Rests_D", Dibujo::Nada, ""},
    {40232, "Vars_U", Dibujo::Nada, ""},
    {40234, "Vars_P", Dibujo::Nada, ""},
    {40235, "Vars_G", Dibujo::Nada, ""},
    {40236, "Rests_U", Dibujo::Nada, ""},
    {40239, "SAXY", Dibujo::Ajuste, "SAXY"},
    {40240, "SPXY", Dibujo::Ajuste, "SPXY"},
    {40241, "SAGP", Dibujo::Ajuste, "SAGP"},
    {40242, "SPGP", Dibujo::Ajuste, "SPGP"},
    {40316, "FVOpt", Dibujo::Archivo, "FVOpt"},
    {40322, "NIterDV", Dibujo::Parametrico, "NIterDV"},
    {40324, "FVOpt", Dibujo::Parametrico, "FVOpt"},
    {40325, "FPMedia", Dibujo::Parametrico, "FPMedia"},
    {40326, "MedFVOpt", Dibujo::Parametrico, "MedFVOpt"},
});

const Grafico* grafico(int orden) {
  const auto it = std::find_if(kGraficos.begin(), kGraficos.end(), [&](const Grafico& g) { return g.orden == orden; });
  return it == kGraficos.end() ? nullptr : &*it;
}

// ---- the command line ------------------------------------------------------------

// Appends a text and a line end at the end of the editor's text.
void anade(int editor, std::string_view text) {
  platform::editor_insert(editor, platform::editor_length(editor) + 1,
                          std::string(core::trimmed(text)) + std::string(kFinLinea));
}

// A settings command of the console: its keyword (compared on as many
// characters as it has), its number of items (0: any) and what it sets
// from the values of items 2 and 3.
struct Ajuste {
  std::string_view palabra;
  int items;
  void (*aplica)(AjustesGraficos& a, const input::LineItem& i2, const input::LineItem& i3);
};

constexpr auto kAjustes = std::to_array<Ajuste>({
    {"v", 3, [](AjustesGraficos& a, const input::LineItem& i2, const input::LineItem& i3) {
       a.xi = i2.ival;
       a.xj = i3.ival;
     }},
    {"gvpx", 2, [](AjustesGraficos& a, const input::LineItem& i2, const input::LineItem&) { a.InterpolacionX = i2.rval; }},
    {"gvpy", 2, [](AjustesGraficos& a, const input::LineItem& i2, const input::LineItem&) { a.InterpolacionY = i2.rval; }},
    {"gvp", 2, [](AjustesGraficos& a, const input::LineItem& i2, const input::LineItem&) {
       a.InterpolacionX = a.InterpolacionY = i2.rval;
     }},
    {"g2d", 1, [](AjustesGraficos& a, const input::LineItem&, const input::LineItem&) { a.Grafico3D = 0; }},
    {"g3d", 1, [](AjustesGraficos& a, const input::LineItem&, const input::LineItem&) { a.Grafico3D = 1; }},
    {"escx", 3, [](AjustesGraficos& a, const input::LineItem& i2, const input::LineItem& i3) {
       a.EscalaX = 1;
       a.EscalaXmin = i2.rval;
       a.EscalaXmax = i3.rval;
     }},
    {"escy", 3, [](AjustesGraficos& a, const input::LineItem& i2, const input::LineItem& i3) {
       a.EscalaY = 1;
       a.EscalaYmin = i2.rval;
       a.EscalaYmax = i3.rval;
     }},
    {"escz", 3, [](AjustesGraficos& a, const input::LineItem& i2, const input::LineItem& i3) {
       a.EscalaZ = 1;
       a.EscalaZmin = i2.rval;
       a.EscalaZmax = i3.rval;
     }},
    {"esc0", 0, [](AjustesGraficos& a, const input::LineItem&, const input::LineItem&) {
       a.EscalaX = a.EscalaY = a.EscalaZ = 0;
     }},
    {"filx", 3, [](AjustesGraficos& a, const input::LineItem& i2, const input::LineItem& i3) {
       a.FiltroX = 1;
       a.FiltroXmin = i2.rval;
       a.FiltroXmax = i3.rval;
     }},
    {"filminz", 1, [](AjustesGraficos& a, const input::LineItem&, const input::LineItem&) { a.FiltroMinimo = 1; }},
    {"filmaxz", 1, [](AjustesGraficos& a, const input::LineItem&, const input::LineItem&) { a.FiltroMaximo = 1; }},
    {"fily", 3, [](AjustesGraficos& a, const input::LineItem& i2, const input::LineItem& i3) {
       a.FiltroY = 1;
       a.FiltroYmin = i2.rval;
       a.FiltroYmax = i3.rval;
     }},
    {"filz", 3, [](AjustesGraficos& a, const input::LineItem& i2, const input::LineItem& i3) {
       a.FiltroZ = 1;
       a.FiltroZmin = i2.rval;
       a.FiltroZmax = i3.rval;
     }},
    {"facz", 2, [](AjustesGraficos& a, const input::LineItem& i2, const input::LineItem&) { a.FactorZ = i2.rval; }},
    {"fil0", 1, [](AjustesGraficos& a, const input::LineItem&, const input::LineItem&) {
       a.FiltroX = a.FiltroY = a.FiltroZ = a.FiltroMinimo = a.FiltroMaximo = 0;
     }},
    {"angrot", 2, [](AjustesGraficos& a, const input::LineItem& i2, const input::LineItem&) { a.AnguloRotacion = i2.rval; }},
    {"angele", 2, [](AjustesGraficos& a, const input::LineItem& i2, const input::LineItem&) { a.AnguloElevacion = i2.rval; }},
    {"incangro", 2, [](AjustesGraficos& a, const input::LineItem& i2, const input::LineItem&) {
       a.AnguloRotacion += i2.rval;
     }},
    {"incangel", 2, [](AjustesGraficos& a, const input::LineItem& i2, const input::LineItem&) {
       a.AnguloElevacion += i2.rval;
     }},
    {"ang0", 1, [](AjustesGraficos& a, const input::LineItem&, const input::LineItem&) {
       a.AnguloRotacion = 90.0f;
       a.AnguloElevacion = 22.5f;
     }},
});

// Splits a settings command as a data line and applies the first keyword
// that matches with its number of items; false when none does.
bool ajusta(std::string_view orden) {
  input::LineaDatos& linea = input::LINEA_DATOS;
  linea.set_line(orden.substr(0, std::min(kLargoOrdenConsola, orden.size())));
  input::AnalizaLinea();
  const int n = linea.nitems;
  if (n < 1) return false;
  const input::LineItem& first = linea.item(1);
  for (const Ajuste& a : kAjustes) {
    if (!first.begins_with(a.palabra) || (a.items != 0 && a.items != n)) continue;
    const input::LineItem none;
    a.aplica(AJUSTES_GRAFICOS, n >= 2 ? linea.item(2) : none, n >= 3 ? linea.item(3) : none);
    return true;
  }
  return false;
}

// ---- the loop --------------------------------------------------------------------

void cierra() {
  ConsolaGraficosEstado& c = CONSOLA_GRAFICOS;
  if (c.ventana >= 0) platform::close_window(c.ventana);
  c.ventana = c.panel_arbol = c.panel_graficos = c.panel_editor = -1;
  // What the closing left pending (the windows it uncovered) is served now.
  core::call_hook(core::HOOKS.ProcesarMensaje);
}

// A push button of the tree's dialog or a choice in its tree.
void eleccion(int control) {
  ConsolaGraficosEstado& c = CONSOLA_GRAFICOS;
  // "Salir" and the dialog's close box close the console, as "salir" does.
  if (control == kBotonSalirConsola || control == platform::kDialogCloseBox) {
    cierra();
    return;
  }
  if (control == kBotonActualizar) {
    ElegirGraficoAG(c.grafico);
    return;
  }
  c.seleccion = platform::tree_selection(kDialogoConsola, kArbolConsola);
  // Choosing a file is no graph of its own: the current graph stays.
  if (c.seleccion != kSeleccionarArchivo) c.grafico = c.seleccion;
  ElegirGraficoAG(c.seleccion);
}

}  // namespace

std::string_view NombreGraficoAG(int command) {
  const Grafico* g = grafico(command);
  return g ? g->nombre : "Pasa";
}

namespace {

// The graph of a tree command into the cleared graphics pane.  A repaint
// never asks for a file: a study graph without its file draws nothing then.
void dibuja(int command, bool repintado) {
  const ConsolaGraficosEstado& c = CONSOLA_GRAFICOS;
  if (c.panel_graficos >= 0 && platform::window_exists(c.panel_graficos)) {
    platform::select_window(c.panel_graficos);
    const auto i = static_cast<std::size_t>(core::kFondoF);
    platform::clear_window(c.panel_graficos, core::COLORES.rojo[i], core::COLORES.verde[i], core::COLORES.azul[i], 1.0f);
  }
  const Grafico* g = grafico(command);
  if (g) {
    const AjustesGraficos& a = AJUSTES_GRAFICOS;
    switch (g->dibujo) {
      case Dibujo::Nada:
        break;
      case Dibujo::Ajuste:
        SuperficiesAjusteAG(g->modo, a.xi, a.xj);
        break;
      case Dibujo::Archivo:
        // The graph of the file chosen; none when the dialog was left.
        if (EligeArchivoParametrico()) GraficosParamsAG(g->modo);
        break;
      case Dibujo::Parametrico:
        if (!repintado || core::file_exists(VENTANAS_GRAFICOS.ArchivoParametrico)) GraficosParamsAG(g->modo);
        break;
    }
  }
  const std::string texto = std::string("Función: "_l1) + core::padded(NombreGraficoAG(command), kLargoNombre);
  core::call_hook(core::HOOKS.EscBarraEstado, 1, "TEXTO", texto, 0);
}

}  // namespace

void ElegirGraficoAG(int command) { dibuja(command, false); }

void AyudaConsolaGraficos() {
  struct Linea {
    std::string_view orden;
    bool corta;  // two tabs before the description
    std::string_view que;
  };
  static constexpr auto kLineas = std::to_array<Linea>({
      {"ayuda/ay/?", false, "Mostrar esta ayuda "},
      {"vars,xi,xj", false, "Números de variables"_l1},
      {"filx,xmin,xmax", false, "Filtro valores x"},
      {"fily,ymin,ymax", false, "Filtro valores y"},
      {"filz,zmin,zmax", false, "Filtro valores z"},
      {"fil0", true, "Todos los valores"},
      {"filminz", true, "Filtro mínimos"_l1},
      {"filmaxz", true, "Filtro máximos"_l1},
      {"facz,zmin,zmax", false, "Factor valores z"},
      {"escx,xmin,xmax", false, "Escala eje x"},
      {"escy,ymin,ymax", false, "Escala eje y"},
      {"escz,zmin,zmax", false, "Escala eje z"},
      {"esc0", true, "Escala automática"_l1},
      {"g2d", true, "Gráficos2D"_l1},
      {"g3d", true, "Gráficos3D"_l1},
      {"gvp,ival", false, "Grado de interpolación"_l1},
      {"angrot,val", false, "Ángulo de rotación"_l1},
      {"angele,val", false, "Ángulo de elevación"_l1},
      {"incangrot,val", false, "Incremento angulo de rotación"_l1},
      {"incangele,val", false, "Incremento ángulo de elevación"_l1},
      {"ang0", true, "Ángulos iniciales"_l1},
      {"a", true, "Actualizar gráfico"_l1},
      {"salir/s", false, "Salir del editor de comandos"},
  });
  std::string s = "Comandos:";
  s += kFinLinea;
  for (std::size_t k = 0; k < kLineas.size(); ++k) {
    if (k > 0) s += kFinLinea;
    s += '\t';
    s += kLineas[k].orden;
    s += kLineas[k].corta ? "\t\t" : "\t";
    s += kLineas[k].que;
  }
  CONSOLA_GRAFICOS.salida = s.substr(0, std::min(s.size(), kLargoSalidaConsola));
}

bool OrdenConsolaGraficos(std::string_view command) {
  ConsolaGraficosEstado& c = CONSOLA_GRAFICOS;
  const int editor = c.panel_editor;
  const std::string_view linea = command.substr(0, std::min(command.size(), kLargoOrdenConsola));
  const std::string_view texto = core::trimmed(linea.substr(std::min(linea.find_first_not_of(' '), linea.size())));
  if (texto.empty()) return true;
  platform::editor_clear_command(editor);
  anade(editor, texto);

  const std::string orden = core::lower_az(texto);
  if (orden == "a") {
    ElegirGraficoAG(c.grafico);
  } else if (orden == "ba") {
    platform::editor_clear(editor);
    c.salida.clear();
  } else if (orden == "ayuda" || orden == "ay" || orden == "?") {
    AyudaConsolaGraficos();
  } else if (orden == "salir" || orden == "s") {
    return false;
  } else if (!ajusta(orden)) {
    anade(editor, "Comando desconocido");
  }
  // The output text is shown once: later commands do not repeat it.
  if (!core::trimmed(c.salida).empty()) anade(editor, c.salida);
  c.salida.clear();
  return true;
}

void ConsolaGraficos(const MarcoVentanaPrincipal& marco) {
  ConsolaGraficosEstado& c = CONSOLA_GRAFICOS;
  c.grafico = kGraficoInicial;
  c.seleccion = 0;
  c.salida.clear();

  const float W = static_cast<float>(marco.ancho), H = static_cast<float>(marco.alto);
  const float a = static_cast<float>(marco.margen_h), b = static_cast<float>(marco.margen_v);
  const int x = static_cast<int>(0.1f * W + 0.5f * a), y = static_cast<int>(2.7f * b);
  const int ancho = static_cast<int>(0.8f * W - 2.0f * a), alto = static_cast<int>(H - 1.75f * b - a);
  const int ventana = platform::open_child_window(kFlagsConsola, false, x, y, ancho, alto, "Gráficos"_l1);
  if (ventana < 0) return;
  c.ventana = ventana;

  int resto = -1;
  platform::split_window(ventana, true, kDivisionArbol, 0, 0, c.panel_arbol, resto);
  platform::show_dialog_in_pane(kDialogoConsola, c.panel_arbol);
  platform::fill_tree_from_menu(kDialogoConsola, kArbolConsola, kMenuGraficos);
  platform::split_window(resto, false, kDivisionGraficos, 0, 0, c.panel_graficos, c.panel_editor);
  platform::editor_open(c.panel_editor, "", kOpcionesEditor, "", kFuenteEditor, kTamanoEditor);

  // A choice in the tree arrives as a field change.
  platform::enable_message_kind(platform::kFieldChange);
  c.seleccion = platform::tree_selection(kDialogoConsola, kArbolConsola);
  ElegirGraficoAG(c.seleccion);
  platform::editor_set_prompt(c.panel_editor, "Comando: ");

  while (c.ventana == ventana) {
    int kind = 0;
    platform::REGMENSAJE msg;
    platform::wait_message(kind, msg);
    switch (kind) {
      case platform::kPushButton:
      case platform::kFieldChange:
        if (msg.value3 == kDialogoConsola) eleccion(msg.value1);
        break;
      case platform::kExpose:
      case platform::kResize:
        // The graphics pane shows the current graph again; a repaint never
        // runs the file selection of "Seleccionar archivo de datos".
        if (msg.win == c.panel_graficos)
          dibuja(c.grafico, true);
        else
          core::call_hook(core::HOOKS.RepintaVentana, msg, kind);
        break;
      case platform::kCloseRequest:
        // Another window's close request goes to the main handler, which
        // closes it with its own bookkeeping; the main window's closes the
        // console first, since the program is asked to end.
        if (msg.win == ventana || msg.win == platform::kMainWindow) cierra();
        if (msg.win != ventana) core::call_hook(core::HOOKS.LeerMensaje, kind, msg);
        break;
      case platform::kCommandEntered:
        if (msg.win == c.panel_editor && !OrdenConsolaGraficos(platform::editor_command(c.panel_editor))) cierra();
        break;
      default:
        break;
    }
    if (core::STATUS == -1 && c.ventana == ventana) cierra();
  }
}

}  // namespace graphs
