// File and folder selection: the toolkit's open-file and folder dialogs
// for the kinds of file the program asks for.
//
// Both report through STATUS: 0 chosen (the name given back), 1 the dialog
// failed, 2 the user cancelled; the name is blank unless one was chosen.
#pragma once

#include <string>
#include <string_view>

namespace dialogs {

// The filter and the start folder of the file dialog by kind (its first
// four characters): "DISE" data files in the data folder, "ANAL" analysis
// data in "Datos/Ulvo/", "GRAF" graph data in the results folder, any
// other (callers pass "TODO") every file, data and analysis files from the
// working folder.
struct TipoArchivos {
  std::string filtro;
  std::string carpeta;
};
TipoArchivos FiltroArchivos(std::string_view kind);

// The file dialog "Selección de archivos" for a kind of file.
void SeleccionArchivos(std::string_view kind, std::string& path);

// The folder dialog with a title, starting at the folder given (the current
// folder when it is blank); the whole path of the folder chosen comes back.
void SeleccionDirectorio(std::string& folder, std::string_view title);

}  // namespace dialogs
