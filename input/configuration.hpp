// What the program remembers between runs: the configuration file
// "Vortconf.par" (the user's settings, the data folder, the last data file
// and the recent data files) and the parameter file "Vortane.par" (the
// installation's results-in-work-files switch), both in the parameters
// folder; the recent-files menu entries; the trace message PasaPor.
//
// "Vortconf.par" is 16 fixed-column Latin-1 lines.  A path of up to 150
// characters fills columns 5-154 between "<" and ">"; a longer one is kept
// whole (up to the 256 characters of a path field) and its ">" moves right.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace input {

// The settings of the configuration file.  The data folder and the recent
// files are kept in CARPETAS (input/files.hpp).
struct Configuracion {
  std::string UsarDefecto = "SI";                // "SI": option blocks start from their initial values
  std::string UsarUsuario = "NO";                // "SI": option blocks read from the user configuration file
  std::string AvisarFallos = "NO";               // stored and written back only
  std::string ArchivoUsuario = "Vortconf.par";   // user configuration file, 12 characters
  std::string UltimoArchivo;                     // last data file loaded (line 10)
};
inline Configuracion CONFIGURACION;

// Commands of the four recent-files menu items, entry 1 first.
inline constexpr std::array<int, 4> kRecentFileCommands{40204, 40216, 40217, 40218};

// Longest path the configuration file stores (a path field of the program).
inline constexpr std::size_t kConfigPathField = 256;

// The defaults of a missing configuration file: "SI", "NO", "NO",
// "Vortconf.par", the data folder below the working folder and an empty
// recent list.  The last data file is left as it is.
void set_configuration_defaults();

// Reads the configuration file (REPCON), then the parameter file's switch
// into ORDENES.MatricesEnArchivo; a missing or unreadable parameter file is
// a notice and STATUS 1, with the switch off.
void repopa();

// Reads the configuration file, or creates it with the defaults, and
// refreshes the recent-files menu entries.
void REPCON();

// Writes the configuration file from the current settings.
void GUACON();

// Enters a loaded data file at the top of the recent list (not "Act" nor the
// console data file, which only refresh) and sets the four menu texts.
void ArchivosRecientes(std::string_view name);

// At level 1 or less, the notice "Pasa por: <text>" and a blank line
// (mode "SEGUIR"); above 1 nothing.
void PasaPor(std::string_view text, int level);

}  // namespace input
