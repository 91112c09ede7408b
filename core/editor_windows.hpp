// The editor windows: the text panes of the window layouts and the free
// editor windows of the problem's files, with the table of the files that
// the free windows show.
//
// The window layouts fill positions 1 to NumVentanasEdicion of the list with
// their text panes and set PanelesEdicion; without text panes the editor
// windows are free child windows, one per open position.  The list belongs
// to the window state of the shell; it lives here because the editors and
// the model view's text-window services below the shell read it too.
// IniControlGeneral clears the count and the flag, IniTextosModelo the table
// of the free windows.
#pragma once

#include <array>
#include <string>

namespace core {

inline constexpr int kMaxVentanasEdicion = 8;
inline constexpr int kMaxArchivosEdicion = 9;

struct EdicionVentanas {
  // Handles of the editor windows, positions 1..8 (-1 free).
  std::array<int, kMaxVentanasEdicion> VentanasEdicion{-1, -1, -1, -1, -1, -1, -1, -1};
  int NumVentanasEdicion = 0;  // editor windows open (the text panes of a split layout)
  int PanelesEdicion = 0;      // the layout splits the main window into text panes

  // Free windows: the file each one was opened for (256 characters), the
  // position of its window in VentanasEdicion (-1 none), the entries in use,
  // and the last file asked for ("Nuevo" after a reset).  At most one entry
  // holds a position.
  std::array<std::string, kMaxArchivosEdicion> ArchivosEdicion{};
  std::array<int, kMaxArchivosEdicion> VentanaArchivo{-1, -1, -1, -1, -1, -1, -1, -1, -1};
  int NumArchivosEdicion = 0;
  std::string UltimoArchivoEdicion = "Nuevo";
};
inline EdicionVentanas VENTANAS_EDICION;

}  // namespace core
