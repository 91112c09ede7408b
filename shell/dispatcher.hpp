// The menu-command dispatcher: every menu item, toolbar button,
// floating-menu item and floating-toolbar button carries a command number,
// and this is where it becomes an action.
//
// A command runs to its end here, the longest included: loading a data
// file, updating the model from its file, running the analysis.  Every
// command first disables the items 40039, 40147, 40148, 40150, 40154 and
// 40151 (and none enables them again: they stay out of reach while a long
// command may call the dispatcher again through the message pump).  Then
// the command table (dispatcher.cpp) hands the command to the function of
// its menu (dispatcher_menus.hpp); a number that names no command of the
// dispatcher goes to the result-map selection (result_maps.hpp).  There is
// no common tail: each command refreshes what it changed.
//
// Files the commands write:
//   images (40096 the main window, 20006 the model window): the images
//     folder + problem name + "_" + counter + ".png", the image counter of
//     core::ESTADO raised by one first and written with at least three
//     digits ("VIGA_001.png", ..., "VIGA_1000.png");
//   printed pages (40110): there is no printer, so the page image goes to a
//     PNG file beside the results: the results folder of the problem +
//     problem name + "_impresion_" + counter + ".png", the print counter of
//     ESTADO_MENUS written the same way.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/toolkit.hpp"

namespace shell {

inline constexpr int kComandoSalir = 40124;             // "&Salir"
inline constexpr int kComandoFinalizarProceso = 4001;    // "Finalizar proceso actual"
inline constexpr int kComandoActualizarModelo = 40159;  // "Actualizar &modelo"
inline constexpr int kComandoAnalizar = 40120;          // "&Analizar"
inline constexpr int kMenuPrincipal = 30001;            // the main menu of a loaded model

// The print and image options dialog shown by 40111 and before printing;
// button 1 confirms, any other button cancels.
inline constexpr int kDialogoImpresion = 180;
inline constexpr int kBotonImprimir = 1;

// State the dispatcher keeps between commands.
// A background colour kept aside by "Fondo blanco".
struct FondoGuardado {
  float rojo = 0.0f, verde = 0.0f, azul = 0.0f;
  std::int32_t empaquetado = 0;
};

struct EstadoMenus {
  // The file-name buffer: the data file of the last load ("Nuevo" before any).
  std::string NombreArchivo = "Nuevo";
  // A load has begun changing the pool since start-up: the next load and the
  // model update start from a fresh pool.
  bool ModeloCargado = false;
  // Pages printed since start-up or the last load.
  int ContadorImpresiones = 0;
  // "Fondo blanco" made every background white; the colours they had, in
  // the order frame, model, function and text windows.
  bool FondoBlanco = false;
  std::array<FondoGuardado, 4> FondosGuardados{};
};
inline EstadoMenus ESTADO_MENUS;

// Runs the command of msg.value1 to its end.  Never stops the program by
// itself: "Salir" sets STATUS -1.  The command-line start hands over the
// load command 40145 with STATUS -5: the data file is then the start-file
// buffer CARPETAS.ArchivoInicio.
void ProcesaMensajesMenu(const platform::REGMENSAJE& msg);

// The notice of a command or step not available: "<text>: no disponible en
// esta versión", mode "INFORMACION".
void AvisoNoDisponible(std::string_view text);

// File of the n-th saved image and of the n-th printed page (program paths).
std::string NombreImagen(int n);
std::string NombreImpresion(int n);
// The same for a printed text page ("_impresion_NNN.txt").
std::string NombreImpresionTexto(int n);

}  // namespace shell
