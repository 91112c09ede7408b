#include "dialogs/editors.hpp"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/colors.hpp"
#include "core/editor_windows.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "core/work_files.hpp"
#include "input/files.hpp"
#include "input/logical_units.hpp"
#include "platform/editor.hpp"
#include "platform/toolkit.hpp"

namespace dialogs {

using namespace core::literals;

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFiltroEditor =
    "Todos los archivos (*.*)|*.*|Datos Vortane (*.dvt)|*.dvt|Resultados (*.rst)|*.rst|Avisos (*.avs)|*.avs|"
    "Errores (*.err)|*.err|Temporales (*.tmp)|*.tmp||";
constexpr std::string_view kNuevo = "Nuevo";

// The problem files, in the order of VentanasArchivosProblema.
enum Archivo { kDatos, kResultados, kErrores, kEvolucion, kAvisos, kOtro };

struct ArchivoProblema {
  std::string core::Fichses::*nombre;
  int core::Fichses::*unidad;
  std::string_view titulo;
  std::string_view copia;  // the snapshot in the temporary folder ("" none)
};
// The words are Latin-1.
const std::array<ArchivoProblema, 5>& archivos() {
  static const std::array<ArchivoProblema, 5> a{{
      {&core::Fichses::NFENT, &core::Fichses::IFENT, "Datos", ""},
      {&core::Fichses::NFSAL, &core::Fichses::IFSAL, "Resultados", "DatosyResultados.TMP"},
      {&core::Fichses::NFERR, &core::Fichses::IFERR, "Errores", "Errores.TMP"},
      {&core::Fichses::NFEVD, &core::Fichses::IFEVD, "Evolución"_l1, "Evolución.TMP"_l1},
      {&core::Fichses::NFAVS, &core::Fichses::IFAVS, "Avisos", "Avisos.TMP"},
  }};
  return a;
}

// The menu items that open each problem file.
std::vector<int> elementos(int archivo) {
  switch (archivo) {
    case kDatos: return {40081};
    case kResultados: return {40092};
    case kErrores: return {40158};
    case kEvolucion: return {40082, 4008};
    case kAvisos: return {40037};
    default: return {};
  }
}

core::EdicionVentanas& edicion() { return core::VENTANAS_EDICION; }

bool abierta(int h) { return h > 0 && platform::window_exists(h); }

// Two names of one file: the same text, or the same file on the disk.
bool mismo_archivo(std::string_view a, std::string_view b) {
  const std::string_view x = core::trimmed(a), y = core::trimmed(b);
  if (x.empty() || y.empty()) return false;
  if (x == y) return true;
  std::error_code ec;
  return fs::equivalent(core::host_path(x), core::host_path(y), ec);
}

Archivo archivo_de(std::string_view name) {
  for (std::size_t k = 0; k < archivos().size(); ++k)
    if (mismo_archivo(name, core::FICHSES.*archivos()[k].nombre)) return static_cast<Archivo>(k);
  return kOtro;
}

std::string nombre_de(int archivo) { return std::string(core::trimmed(core::FICHSES.*archivos()[static_cast<std::size_t>(archivo)].nombre)); }

// The item of a problem file in the main window and in every editor window.
void elemento_activo(int item, bool active) {
  platform::set_item_enabled(platform::kMainWindow, item, active);
  for (int h : edicion().VentanasEdicion)
    if (abierta(h)) platform::set_item_enabled(h, item, active);
}

// The window stops showing the problem files recorded for it: their items
// are enabled again.
void libera_ventana(int window, int except) {
  auto& v = VENTANAS_ARCHIVOS_PROBLEMA.ventana;
  for (std::size_t k = 0; k < v.size(); ++k) {
    if (v[k] != window || static_cast<int>(k) == except) continue;
    v[k] = -1;
    for (int item : elementos(static_cast<int>(k))) elemento_activo(item, true);
  }
}

// Position (1-based) of a window in the editor list; 0 when absent.
int posicion(int window) {
  const auto& v = edicion().VentanasEdicion;
  for (std::size_t k = 0; k < v.size(); ++k)
    if (v[k] == window && window > 0) return static_cast<int>(k) + 1;
  return 0;
}

// The file a refresh request shows in a window; nothing when none belongs to it.
std::optional<std::string> archivo_refresco(int window) {
  core::EdicionVentanas& e = edicion();
  if (core::same_text(e.UltimoArchivoEdicion, kNuevo)) {
    e.UltimoArchivoEdicion = std::string(core::trimmed(core::FICHSES.NFENT));
    return e.UltimoArchivoEdicion;
  }
  const int p = posicion(window);
  if (e.PanelesEdicion == 0) {
    // A free window shows again the file it was opened for.
    for (int k = 0; k < e.NumArchivosEdicion; ++k)
      if (p > 0 && e.VentanaArchivo[static_cast<std::size_t>(k)] == p)
        return std::string(core::trimmed(e.ArchivosEdicion[static_cast<std::size_t>(k)]));
    return std::nullopt;
  }
  if (p < 1 || p > e.NumVentanasEdicion) return std::nullopt;
  constexpr std::array<int, 4> kPorPosicion{kDatos, kResultados, kEvolucion, kErrores};
  return nombre_de(kPorPosicion[static_cast<std::size_t>(p - 1)]);
}

// The pane of a split layout that shows a file: the window named when it is
// a pane, else the file's own pane, else the first; nothing when that pane is
// not open.
std::optional<int> panel(std::string_view file, int window) {
  const core::EdicionVentanas& e = edicion();
  const int n = e.NumVentanasEdicion;
  const int p = posicion(window);
  if (p >= 1 && p <= n) return window;
  int q = 1;
  switch (archivo_de(file)) {
    case kResultados: q = n >= 2 ? 2 : 1; break;
    case kAvisos: q = n >= 3 ? 3 : 1; break;
    case kErrores: q = n == 4 ? 4 : 1; break;
    default: break;
  }
  if (q < 1 || q > n || !abierta(e.VentanasEdicion[static_cast<std::size_t>(q - 1)])) return std::nullopt;
  return e.VentanasEdicion[static_cast<std::size_t>(q - 1)];
}

// Whether the window of an entry of the free-window table is open.
bool entrada_abierta(int k) {
  const core::EdicionVentanas& e = edicion();
  const int p = e.VentanaArchivo[static_cast<std::size_t>(k)];
  return p > 0 && abierta(e.VentanasEdicion[static_cast<std::size_t>(p - 1)]);
}

// The free window that shows a file already; nothing when none does.
std::optional<int> ventana_existente(const std::string& file) {
  core::EdicionVentanas& e = edicion();
  if (e.NumVentanasEdicion == 0) e.NumArchivosEdicion = 0;
  for (int k = 0; k < e.NumArchivosEdicion; ++k) {
    if (!entrada_abierta(k) || !core::same_text(e.ArchivosEdicion[static_cast<std::size_t>(k)], file)) continue;
    return e.VentanasEdicion[static_cast<std::size_t>(e.VentanaArchivo[static_cast<std::size_t>(k)] - 1)];
  }
  return std::nullopt;
}

// A new free window for a file at the first free position; nothing when
// none could be opened.
std::optional<int> ventana_nueva(const std::string& file) {
  core::EdicionVentanas& e = edicion();
  auto entry_open = [](int k) { return entrada_abierta(k); };

  // One entry per open window: a closed entry is taken again.
  int entry = 0;
  while (entry < e.NumArchivosEdicion && entry_open(entry)) ++entry;
  if (entry == e.NumArchivosEdicion) {
    if (e.NumArchivosEdicion >= core::kMaxArchivosEdicion) return std::nullopt;
    ++e.NumArchivosEdicion;
  }
  int p = 1;
  while (p <= core::kMaxVentanasEdicion && abierta(e.VentanasEdicion[static_cast<std::size_t>(p - 1)])) ++p;
  if (p > core::kMaxVentanasEdicion) return std::nullopt;

  const Lugar at = LugarVentanaEdicion(p);
  const int h = platform::open_child_window_pixels(kFlagsEditor, at.x, at.y, kAnchoEditor, kAltoEditor, "Editor");
  if (h < 0) return std::nullopt;
  platform::install_window_menu(h, kMenuEditor);
  platform::install_toolbar(h, 1, kBarraEditor);
  for (int k = 0; k < e.NumArchivosEdicion; ++k)
    if (e.VentanaArchivo[static_cast<std::size_t>(k)] == p) e.VentanaArchivo[static_cast<std::size_t>(k)] = -1;
  e.ArchivosEdicion[static_cast<std::size_t>(entry)] = input::name_field(file);
  e.VentanaArchivo[static_cast<std::size_t>(entry)] = p;
  e.VentanasEdicion[static_cast<std::size_t>(p - 1)] = h;
  ++e.NumVentanasEdicion;
  // The items of the problem files that are shown already stay disabled in
  // the new window's menu too.
  const auto& v = VENTANAS_ARCHIVOS_PROBLEMA.ventana;
  for (std::size_t k = 0; k < v.size(); ++k)
    if (abierta(v[k]))
      for (int item : elementos(static_cast<int>(k))) platform::set_item_enabled(h, item, false);
  platform::select_window(h);
  return h;
}

// The file the editor loads: for an output file, its snapshot (the real
// file closed, copied and opened again, the program writing on at its end).
std::optional<std::string> archivo_mostrado(Archivo archivo, const std::string& file) {
  if (archivo == kOtro || archivo == kDatos) {
    if (core::unit_of_file(file) > 0) input::CERRARARCH(file);
    return file;
  }
  const ArchivoProblema& a = archivos()[static_cast<std::size_t>(archivo)];
  const std::string real = nombre_de(archivo);
  const std::string copy = std::string(core::trimmed(input::CARPETAS.DirTemporales)) + std::string(a.copia);
  bool ok = input::CERRARARCH(real) == 0;
  if (ok) {
    std::error_code ec;
    fs::copy_file(core::host_path(real), core::host_path(copy), fs::copy_options::overwrite_existing, ec);
    // The real file is opened again whatever became of the copy.
    int unit = 0;
    ok = input::ABRIRARCH(real, "F", unit) == 0 && !ec;
    if (unit > 0) {
      core::FICHSES.*a.unidad = unit;
      core::wind_unit(unit);
      // The pool and the work-file table report on the units of the files.
      core::UNIMD();
      core::UNITF();
    }
  }
  if (!ok) {
    core::STATUS = 1;
    core::AVISOS_T("ATENCION_NoA", "** ERROR ** En EditarArchivo");
    return std::nullopt;
  }
  return copy;
}

}  // namespace

Lugar LugarVentanaEdicion(int n) {
  if (n <= 4) return {50 * n - 7, 50 * n - 21};
  return {50 * n - 32, 50 * n - 196};
}

void EditarArchivo(std::string_view name, int window) {
  core::EdicionVentanas& e = edicion();
  const bool paneles = e.PanelesEdicion != 0;

  std::string file;
  if (name.substr(0, 8) == "Refresco" || name.substr(0, 3) == "DEF") {
    const std::optional<std::string> f = archivo_refresco(window);
    if (!f) return;
    file = *f;
  } else {
    file = std::string(core::trimmed(name));
    e.UltimoArchivoEdicion = file;
  }

  // A pane of the layout, else the free window that shows the file, else a
  // new one while there are fewer than eight.
  bool opened = false;
  std::optional<int> target = paneles ? panel(file, window) : std::nullopt;
  if (!target) target = ventana_existente(file);
  if (!target) {
    if (e.NumVentanasEdicion >= core::kMaxVentanasEdicion) {
      core::AVISOS_T("ATENCION_NoA", "Número máximo de ventanas de edición abiertas"_l1);
      return;
    }
    target = ventana_nueva(file);
    if (!target) {
      core::STATUS = 1;
      return;
    }
    opened = true;
  }
  const int current = *target;
  platform::select_window(current);

  EditorVentana(e.NumVentanasEdicion, file, "ABRIR", current);
  if (core::STATUS != 0) {
    // A window opened for a file that is not there goes again.
    if (opened) {
      platform::close_window(current);
      if (const int p = posicion(current); p > 0) e.VentanasEdicion[static_cast<std::size_t>(p - 1)] = -1;
      --e.NumVentanasEdicion;
    }
    return;
  }

  const Archivo archivo = archivo_de(file);
  const std::string_view word = archivo == kOtro ? std::string_view("Edición"_l1) : archivos()[archivo].titulo;
  std::string version = core::fmt("('v',I2)", {window});
  version = std::string(core::trimmed(version));
  platform::set_window_title(current, std::string(word) + " (" + version + ")");
  if (archivo == kErrores) core::call_hook(core::HOOKS.EscBarraEstado, 3, "TEXTO", " ", 0);
  if (archivo == kAvisos) core::call_hook(core::HOOKS.EscBarraEstado, 2, "TEXTO", " ", 0);
  const core::Colores& c = core::COLORES;
  platform::clear_window(current, c.rojo[core::kFondoT], c.verde[core::kFondoT], c.azul[core::kFondoT], 1.0f);

  const std::optional<std::string> shown = archivo_mostrado(archivo, file);
  if (!shown) return;
  const bool nuevo = core::same_text(file, kNuevo);
  platform::editor_open(current, nuevo ? std::string_view(kNuevo) : std::string_view(*shown),
                        kOpcionesEditor | (nuevo ? platform::kEditorNewFile : 0), kFiltroEditor, kFuenteEditor,
                        kTamanoEditor);
}

void EditorVentana(int count, std::string_view file, std::string_view mode, int window) {
  const int previous = platform::current_window();
  auto back = [&] {
    if (previous == platform::kMainWindow || platform::window_exists(previous)) platform::select_window(previous);
  };
  auto& v = VENTANAS_ARCHIVOS_PROBLEMA.ventana;

  if (core::same_text(mode, "ABRIR")) {
    platform::select_window(window);
    const std::string_view name = core::trimmed(file);
    if (!core::file_exists(name) && name != kNuevo) {
      if (name == input::console_data_name())
        core::AVISOS_T("ATENCION_NoA", "No hay archivo de datos del modelo más reciente"_l1);
      else
        core::AVISOS_T("ATENCION_NoA", "No existe el archivo de datos: " + std::string(name));
      core::STATUS = 1;
      back();
      return;
    }
    const Archivo archivo = archivo_de(name);
    libera_ventana(window, archivo);
    if (archivo != kOtro) {
      v[archivo] = window;
      if (archivo != kDatos)
        for (int item : elementos(archivo)) elemento_activo(item, false);
    }
    back();
  } else if (core::same_text(mode, "CERRAR")) {
    const bool recorded = std::find(v.begin(), v.end(), window) != v.end();
    const auto& list = core::VENTANAS_EDICION.VentanasEdicion;
    const bool listed = window > 0 && std::find(list.begin(), list.end(), window) != list.end();
    if (!recorded && !listed) {
      core::AVISOS_T("ATENCION_NoA", "No hay archivo asociado a ventana: " + core::fmt("(I4)", {window}));
      core::STATUS = 1;
      return;
    }
    (void)count;
    libera_ventana(window, -1);
    back();
  }
}

void reset_editores() { VENTANAS_ARCHIVOS_PROBLEMA = {}; }

}  // namespace dialogs
