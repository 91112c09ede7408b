// The menu-command dispatcher: every menu item, toolbar button and
// floating-menu item carries a command number, and this is where it
// becomes an action.
#pragma once

#include "platform/toolkit.hpp"

namespace shell {

inline constexpr int kComandoSalir = 40124;           // "&Salir"
inline constexpr int kComandoFinalizarProceso = 4001;  // "Finalizar proceso actual"

// Runs the command of msg.value1.  Every command first disables the items
// 40039, 40147, 40148, 40150, 40154 and 40151; "Salir" sets STATUS -1,
// "Finalizar proceso actual" STATUS 10 with the notice "Proceso
// interrumpido"; any other number goes to SeleccionMapaResultados.
void ProcesaMensajesMenu(const platform::REGMENSAJE& msg);

// The result-map commands, and a refresh of the menus for any other number.
void SeleccionMapaResultados(const platform::REGMENSAJE& msg);

}  // namespace shell
