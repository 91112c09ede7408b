// Window messages turned into actions, and the message pump of long
// computations.
//
// Keys and mouse actions go to the model view (the wheel scales the view,
// button 2 drags a zoom, rotation or pan, button 3 opens the floating
// menu), menu selections and toolbar buttons to the menu-command
// dispatcher, the timer to the status-bar clocks, and window messages to the
// handler of the window they concern.
#pragma once

#include <string_view>

#include "platform/toolkit.hpp"

namespace shell {

inline constexpr int kMenuFlotante = 30002;
inline constexpr int kBarraFlotante = 203;
inline constexpr int kCursorZoom = 2008, kCursorRotacion = 2006, kCursorTraslacion = 6;

// Mode "LeerMensaje" waits for the next message into kind and msg; any
// other mode ("ProcesarMensaje") dispatches the message already there.
void LeerMensaje(int& kind, platform::REGMENSAJE& msg, std::string_view mode);

// Handles every message waiting in the queue, without waiting, then
// refreshes the processor-time part of the status bar.
void ProcesarMensaje();

// Routes a window message to the handler of its window: the main window,
// a model window, a function window, a text window (or the messages
// window), any other window.
void RepintaVentana(const platform::REGMENSAJE& msg, int kind);

// Window handlers, each by the message kind (7 repaint, 8 resize, 9 close).
void MensajeVentanaPrincipal(int kind, const platform::REGMENSAJE& msg);
void MensajeVentanaModelo(int kind, const platform::REGMENSAJE& msg);
void MensajeVentanaFunciones(int kind, const platform::REGMENSAJE& msg);
void MensajeVentanaTextos(int kind, const platform::REGMENSAJE& msg);
void MensajeVentanaGraficos(int kind, const platform::REGMENSAJE& msg);

// "TOTAL": part 1 of the status bar shows the elapsed time "TT: hhhh:mm:ss"
// (at most one refresh per 101 ms); "CPU": part 2 the processor time
// "CPU: hhhh:mm:ss.mmm".  Another mode: nothing.
void TiemposBarraEstado(std::string_view mode);
// Forgets the start of the elapsed time (a new program run, tests).
void reset_elapsed_clock();

// The floating toolbar (dialog 203): "Abrir", "Cerrar", "Activar".
void BarraFlotante(std::string_view mode);

}  // namespace shell
