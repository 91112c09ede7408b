// The editor windows of the problem's files: the data file, the results,
// evolution, errors and warnings files, and any file the user opens.
//
// A split window layout shows the files in its text panes (positions 1 to
// NumVentanasEdicion of core::VENTANAS_EDICION); otherwise each file gets
// a free child window with the editor's menu and toolbar, at most eight,
// cascading from the main window's corner.  The output files are shown as
// snapshots in the temporary folder, so that the program goes on writing
// the real files; while a problem file is shown, the menu item that opens
// it is disabled.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace dialogs {

// The windows recorded for the problem files, in the order data (NFENT),
// results (NFSAL), errors (NFERR), evolution (NFEVD), warnings (NFAVS);
// -1 none.  A window is recorded for at most one file.
struct VentanasArchivosProblema {
  std::array<int, 5> ventana{-1, -1, -1, -1, -1};
};
inline VentanasArchivosProblema VENTANAS_ARCHIVOS_PROBLEMA;

// Free editor windows: flags, menu, toolbar and size.
inline constexpr int kFlagsEditor = 295;
inline constexpr int kMenuEditor = 30003;
inline constexpr int kBarraEditor = 30105;
inline constexpr int kAnchoEditor = 659, kAltoEditor = 420;
// The editor's options, font and size.
inline constexpr int kOpcionesEditor = 0x800060;
inline constexpr int kFuenteEditor = 4, kTamanoEditor = 8;

// Where the free editor window at position n (1..8) stands, in pixels of
// the main window's client area.
struct Lugar {
  int x = 0, y = 0;
};
Lugar LugarVentanaEdicion(int n);

// Shows a file in an editor window (window: the handle the caller names,
// as a rule one of the editor list, or 0), or with a name beginning
// "Refresco" (or "DEF") shows again in the window the file that belongs to
// it.  STATUS 1 when the file could not be shown.
void EditarArchivo(std::string_view name, int window);

// The bookkeeping of an editor window: "ABRIR" checks that the file exists
// (a missing file: a notice and STATUS 1), records the window under the
// problem file it shows and disables the item that opens that file;
// "CERRAR" (the window closes) enables the items of the files it showed
// again.  count is NumVentanasEdicion; another mode does nothing.
void EditorVentana(int count, std::string_view file, std::string_view mode, int window);

// Forgets the windows recorded for the problem files (a fresh start, tests).
void reset_editores();

}  // namespace dialogs
