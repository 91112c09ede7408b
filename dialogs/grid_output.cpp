// Printing, saving and sorting the tables of the table dialogs.
#include "dialogs/grid_output.hpp"

#include <algorithm>

#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/files.hpp"

namespace dialogs {

// Gives the table dialogs their common output, sorting, row writer and message loops. BucleTabla
// turns a dialog's buttons into orders for its callback, which can hand them to SalidaRejilla to
// print or to save under the name built here. EscritorRejilla keeps the current row between calls:
// empieza first, then fila before the cells of each row, and termina last. EsperaMensaje lies
// under both BucleTabla and MensajeDialogo, so a close request of the main window ends either kind
// of loop.
std::string ArchivoTabla(std::string_view name, std::string_view extension) {
  return input::CARPETAS.DirResultados + std::string(core::trimmed(input::NOMPROG)) + "_" + std::string(name) +
         std::string(extension);
}

void SalidaRejilla(std::string_view order, int page, int grid, int first_column, int last_column, int first_row,
                   int last_row, std::string_view title, std::string_view name) {
  const std::string_view o = core::trimmed(order);
  const platform::GridRange range{first_column, last_column, first_row, last_row};
  if (o == "Imprimir") {
    platform::print_grid(page, grid, range, title);
    return;
  }
  const bool html = o == "GuardarHTML";
  // Unknown orders leave here, before a file name is built; from this point on, not HTML means
  // text.
  if (!html && o != "Guardar") return;
  const std::string file = ArchivoTabla(core::trimmed(name), html ? ".html" : ".rst");
  const int status = html ? platform::export_grid_html(page, grid, range, title, file)
                          : platform::export_grid_text(page, grid, range, file);
  if (status != 0) {
    core::AVISOS_T("ATENCION_NoA", "No se ha podido guardar " + file);
    return;
  }
  core::AVISOS_T("INFORMACION_NoA", "Guardado en: " + file);
}

// The caller keeps clicks between calls. It is one count for the table, not one per column: after
// a first click on column 1 (ascending), a click on column 2 makes it 2 and sorts descending.
void SeleccionRejilla(int page, int grid, int rows, int columns, int& clicks, int& whole) {
  whole = 0;
  const platform::GridRange s = platform::grid_selection(page, grid);
  if (rows < 1 || columns < 1 || s.first_column < 1) return;
  const bool all_rows = s.first_row == 1 && s.last_row == rows;
  // Tested before the sort, since a whole-table selection also covers all the rows. The selection
  // is then cleared, and with clicks at 0 the next heading click sorts ascending.
  if (all_rows && s.first_column == 1 && s.last_column == columns) {
    clicks = 0;
    whole = 1;
    platform::set_grid_selection(page, grid, {});
    return;
  }
  if (!all_rows) return;
  ++clicks;
  platform::sort_grid(page, grid, s.first_column, clicks % 2 == 1 ? platform::kSortAscending : platform::kSortDescending);
}

// ---- the writer -------------------------------------------------------------------

void EscritorRejilla::empieza(int rows) {
  const int most = platform::grid_max_rows(page_, grid_);
  // A most of 0 or less counts as no limit. Asking for 500 rows where the grid takes 200 gives
  // 200; a negative count gives 0.
  capacidad_ = std::max(0, most > 0 ? std::min(rows, most) : rows);
  platform::clear_grid(page_, grid_);
  platform::set_grid_rows(page_, grid_, capacidad_);
  fila_ = 0;
  lleno_ = false;
}

bool EscritorRejilla::fila() {
  // lleno_ is set when a row is refused, not when the last one is taken, so a table that fits
  // exactly does not report itself full.
  if (fila_ >= capacidad_) {
    lleno_ = true;
    return false;
  }
  ++fila_;
  return true;
}

void EscritorRejilla::entero(int column, int value) const { platform::set_grid_integer(page_, grid_, column, fila_, value); }

void EscritorRejilla::real(int column, double value, std::string_view format) const {
  // An empty format falls back on the column's own, and when that is empty too the value is
  // written list-directed.
  const std::string f = format.empty() ? platform::grid_column_format(page_, grid_, column) : std::string(format);
  platform::set_grid_real(page_, grid_, column, fila_, value, f.empty() ? core::list_directed({value}) : core::fmt(f, {value}));
}

void EscritorRejilla::texto(int column, std::string_view text) const {
  platform::set_grid_text(page_, grid_, column, fila_, text);
}

void EscritorRejilla::color(int column, int colour) const {
  platform::set_grid_cell_colour(page_, grid_, column, fila_, colour);
}

void EscritorRejilla::cabecera(std::string_view text) const { platform::set_grid_row_header(page_, grid_, fila_, text); }

// With no row taken this leaves the grid with none.
void EscritorRejilla::termina() const { platform::set_grid_rows(page_, grid_, fila_); }

// ---- the loops ----------------------------------------------------------------------

void BucleTabla(int dialog, const BotonesTabla& b, const std::function<void(std::string_view)>& salida,
                const std::function<bool(int)>& campo, const std::function<void(int)>& pagina,
                const std::function<bool()>& otra) {
  for (bool sigue = true; sigue;) {
    int kind = 0;
    platform::REGMENSAJE msg;
    // Leaves the loop but still reaches the unload below, so a dialog is not left open while the
    // program closes.
    if (EsperaMensaje(kind, msg)) break;
    if (kind == platform::kPushButton && msg.value3 == dialog) {
      const int n = msg.value1;
      // Settled before the orders run; a button that is none of these keeps the loop going.
      sigue = n != platform::kDialogCloseBox && n != b.salir;
      if (n == b.imprimir) salida("Imprimir");
      if (n == b.guardar) salida("Guardar");
      if (n == b.guardar_html) salida("GuardarHTML");
    } else if (kind == platform::kExpose) {
      core::call_hook(core::HOOKS.RepintaVentana, msg, kind);
    } else if (kind == platform::kFieldChange && msg.value3 == dialog) {
      sigue = campo(msg.value1);
    } else if (kind == platform::kTabChange && msg.value3 == dialog) {
      pagina(msg.value2);
    } else {
      sigue = otra();
    }
  }
  platform::unload_dialog(dialog);
}

bool EsperaMensaje(int& kind, platform::REGMENSAJE& msg) {
  platform::wait_message(kind, msg);
  if (kind == platform::kCloseRequest && msg.win == platform::kMainWindow) {
    // Put back unchanged, so the caller must stop waiting once it gets true, or it would meet the
    // same request again.
    platform::post_message(kind, msg);
    return true;
  }
  return false;
}

// The result has the opposite sense to EsperaMensaje: true here means there is a message to
// handle.
bool MensajeDialogo(int& kind, platform::REGMENSAJE& msg) {
  for (;;) {
    if (EsperaMensaje(kind, msg)) return false;
    if (kind != platform::kExpose) return true;
    core::call_hook(core::HOOKS.RepintaVentana, msg, kind);
  }
}

}  // namespace dialogs
