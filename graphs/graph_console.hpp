// The graph console: a child window "Gráficos" with the tree of graphs
// (dialog 116, filled from menu 30004), a graphics pane and a text editor
// whose command line takes the commands that set how the surfaces are drawn
// (AjustesGraficos, graph_settings.hpp).  The console runs its own message
// loop until it is closed; ElegirGraficoAG turns a graph of the tree into a
// drawing.
#pragma once

#include <string>
#include <string_view>

namespace graphs {

// The dialog of the tree, its fields and the menu it shows.
inline constexpr int kDialogoConsola = 116;
inline constexpr int kArbolConsola = 1355;
inline constexpr int kBotonActualizar = 1353;
inline constexpr int kBotonSalirConsola = 1354;
inline constexpr int kMenuGraficos = 30004;
// The graph current at each opening ("Valores óptimos"), and the tree's
// "Seleccionar archivo de datos", which never becomes the current graph.
inline constexpr int kGraficoInicial = 40324;
inline constexpr int kSeleccionarArchivo = 40316;
// The split of the second pane into graphics and editor (units), and the
// first split: the tree's pane beside the rest.
inline constexpr int kDivisionGraficos = 7500;
inline constexpr int kDivisionArbol = 2500;
// The longest command line taken, and the output text kept.
inline constexpr std::size_t kLargoOrdenConsola = 80;
inline constexpr std::size_t kLargoSalidaConsola = 900;

// The state of an open console: its window and panes (-1 when closed), the
// current graph, the last selection read from the tree and the output text
// (written by AyudaConsolaGraficos, shown after the command that wrote it
// and then blanked).
struct ConsolaGraficosEstado {
  int ventana = -1;
  int panel_arbol = -1;
  int panel_graficos = -1;
  int panel_editor = -1;
  int grafico = kGraficoInicial;
  int seleccion = 0;
  std::string salida;
};
inline ConsolaGraficosEstado CONSOLA_GRAFICOS;

// The measures of the main window that place the console (units): the
// width W and height H of its layout and its horizontal and vertical margins.
struct MarcoVentanaPrincipal {
  int ancho = 9999, alto = 9999;
  int margen_h = 0, margen_v = 0;
};

// Opens the console at x 0.1 W + 0.5 a, y 2.7 b, width 0.8 W - 2 a and height
// H - 1.75 b - a, runs its loop and returns when it is closed ("salir", the
// button "Salir", its close box, or the program asked to end).
void ConsolaGraficos(const MarcoVentanaPrincipal& marco);

// The output text becomes the list of commands: 23 lines after "Comandos:",
// each a tab, the command, one tab (two for the short ones) and what it does,
// joined by CR LF with no line end after the last.
void AyudaConsolaGraficos();

// Carries out one command line of the console's editor; false when the
// console is to close ("salir", "s").
bool OrdenConsolaGraficos(std::string_view command);

// The name of a graph of the tree as the status bar shows it ("Pasa" for a
// number outside the table).
std::string_view NombreGraficoAG(int command);

// Clears the console's graphics pane (when the console is open and selects
// it), draws the graph of a tree command and writes "Función: " and the
// graph's name into part 1 of the status bar.
void ElegirGraficoAG(int command);

}  // namespace graphs
