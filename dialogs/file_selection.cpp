#include "dialogs/file_selection.hpp"

#include <filesystem>
#include <system_error>

#include "core/state.hpp"
#include "core/text.hpp"
#include "input/files.hpp"
#include "platform/dialogs.hpp"
#include "platform/encoding.hpp"

namespace dialogs {

using namespace core::literals;

namespace {

// The dialog's exit code as the program's status word.
int status_of(int rc) {
  switch (rc) {
    case platform::kDialogChosen: return 0;
    case platform::kDialogCancelled: return 2;
    default: return 1;
  }
}

}  // namespace

TipoArchivos FiltroArchivos(std::string_view kind) {
  const std::string k = core::padded(kind.substr(0, std::min<std::size_t>(4, kind.size())), 4);
  const input::Carpetas& c = input::CARPETAS;
  if (k == "DISE") return {"Datos Vortane (*.dvt)|*.dvt||", c.DirDatos};
  if (k == "ANAL") return {"Datos Ulvo (*.ulv)|*.ulv||", c.DirDatosAnalisis};
  if (k == "GRAF") return {std::string("Datos gráficos (*.grf)|*.grf||"_l1), c.DirResultados};
  // Every other kind starts in the data folder, which "Directorio de trabajo"
  // chooses, so that a data file is looked for where the user said.
  return {"Todos los archivos (*.*)|*.*|Datos Vortane (*.dvt)|*.dvt|Datos Ulvo (*.ulv)|*.ulv||",
          c.DirDatos.empty() ? c.DirTrabajo : c.DirDatos};
}

void SeleccionArchivos(std::string_view kind, std::string& path) {
  const TipoArchivos tipo = FiltroArchivos(kind);
  std::string chosen(core::trimmed(tipo.carpeta));
  const int rc = platform::select_file("Selección de archivos"_l1, tipo.filtro, chosen);
  core::STATUS = status_of(rc);
  path = core::STATUS == 0 ? std::string(core::trimmed(chosen)) : std::string();
}

void SeleccionDirectorio(std::string& folder, std::string_view title) {
  std::string start(core::trimmed(folder));
  if (start.empty()) {
    std::error_code ec;
    start = platform::utf8_to_latin1(std::filesystem::current_path(ec).string());
  }
  const int rc = platform::select_folder(title, start);
  core::STATUS = status_of(rc);
  folder = core::STATUS == 0 ? std::string(core::trimmed(start)) : std::string();
}

}  // namespace dialogs
