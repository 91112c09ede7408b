// The main program: start, the event loop on STATUS, and the shutdown.
//
// The loop reads STATUS once per pass: 0 reads and dispatches one message;
// -1 runs the shutdown and ends; -2, 3 and 10 are reset to 0; any other
// value (1 and 2 after a failed command, a -5 left by a load) is reset to 0
// with the arrow cursor.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/toolkit.hpp"

namespace shell {

// The version line of the start-up banner.
inline constexpr std::string_view kVersion = "vortane, 2025 v25.20, 30 de agosto de 2025";

inline constexpr int kComandoCargarDatos = 40145;

// The record that carries the load command for a data file named on the
// command line (its first value 40145), and whether one was named.
struct OrdenInicio {
  platform::REGMENSAJE registro;
  bool archivo = false;
};
inline OrdenInicio ORDEN_INICIO;

// The whole life of the program.  arguments[0] is the program's path, the
// next ones are the command line's (UTF-8): a first argument beginning with
// "Error" loads nothing; otherwise arguments 1 to 4, joined with one blank,
// name the data file loaded before the first message is read.
void Principal(std::span<const std::string> arguments);

// Reads the command line into the folder block and the start record:
// CARPETAS.DirEjecutable, STATUS -2 for "Error...", CARPETAS.ArchivoInicio
// and ORDEN_INICIO for a data file.
void LeeLineaOrdenes(std::span<const std::string> arguments);

// Installs the routines that the lower layers reach through hooks: the
// notices' menu items and text window, the status bar of the option
// set-up, the mouse items of the model view's reset and the emergency
// shutdown after too many notices.
void InstalaEnganches();

// One pass of the event loop; false once the shutdown has run.
bool PasoBucle();
// Passes of the event loop until the shutdown has run.
void BuclePrincipal();

// The shutdown: processor times, the state of the pool and of the
// work-file table on the warnings and evolution files, the configuration
// file, the work files closed and the temporary ones deleted, the table
// saved, the pool emptied, the standard files closed, the toolkit ended.
void CierrePrograma();

// Closes the data, results, evolution, errors and warnings files in this
// order (units set to 0); 1 at the first that cannot be closed, else 0.
int CierraArchivosES();

}  // namespace shell
