// Dialogs built from the dialog resources, and their answers.
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "platform/toolkit.hpp"
#include "platform/toolkit_internal.hpp"
#include "platform/transcript.hpp"

namespace platform {

namespace {

using detail::DialogState;
using detail::state;

DialogState* loaded(int dialog) {
  auto& d = state().dialogs;
  const auto it = d.find(dialog);
  return it == d.end() ? nullptr : &it->second;
}

void dialog_event(int dialog, const std::string& what) {
  transcript_event("Dialogo", std::to_string(dialog) + " " + what);
}

// Applies the next queued answer of the dialog: its field values now, and
// its button, which is returned.
std::optional<int> take_answer(int dialog, DialogState& d) {
  auto& queue = state().answers[dialog];
  if (queue.empty()) return std::nullopt;
  detail::DialogAnswer answer = std::move(queue.front());
  queue.pop_front();
  for (auto& [field, text] : answer.fields) d.texts[field] = std::move(text);
  return answer.button;
}

// Gives the grid one column of each kind, keeping the cells that still fit;
// headers go back to their kinds'.
void shape_grid(detail::GridState& g, std::span<const int> kinds) {
  std::vector<int> columns;
  for (int k : kinds) columns.push_back(k >= 1 && k <= static_cast<int>(g.kinds.size()) ? k : 1);
  if (g.kinds.empty()) columns.clear();
  const std::size_t old_cols = g.columns.size(), cols = columns.size();
  std::vector<detail::GridState::Cell> cells(cols * static_cast<std::size_t>(std::max(g.rows, 0)));
  const std::size_t old_rows = old_cols ? g.cells.size() / old_cols : 0;
  for (std::size_t r = 0; r < std::min(old_rows, static_cast<std::size_t>(std::max(g.rows, 0))); ++r)
    for (std::size_t c = 0; c < std::min(old_cols, cols); ++c) cells[r * cols + c] = g.cells[r * old_cols + c];
  g.columns = std::move(columns);
  g.cells = std::move(cells);
  g.headers.clear();
  for (int k : g.columns) g.headers.push_back(g.kinds[static_cast<std::size_t>(k - 1)].header);
  g.touched = true;
}

detail::GridState* grid(int dialog, int field) {
  DialogState* d = loaded(dialog);
  if (!d) return nullptr;
  const auto it = d->grids.find(field);
  return it == d->grids.end() ? nullptr : &it->second;
}

// The cell (column, row) of a grid; nullptr outside it.
detail::GridState::Cell* cell(int dialog, int field, int column, int row) {
  detail::GridState* g = grid(dialog, field);
  const int cols = g ? static_cast<int>(g->columns.size()) : 0;
  if (!g || column < 1 || column > cols || row < 1 || row > g->rows) return nullptr;
  return &g->cells[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(cols) +
                   static_cast<std::size_t>(column - 1)];
}

std::string quoted_list(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& t : texts) out += " \"" + t + "\"";
  return out;
}

// The transcript lines of what changed in one dialog's lists and grids.
void tell_changes(int number, DialogState& d) {
  if (!d.resource) return;
  const std::string head = std::to_string(number) + " ";
  for (const FieldResource& f : d.resource->fields) {
    if (f.kind == FieldKind::Progress) {
      const int value = d.values[f.number];
      const auto seen = d.values_seen.find(f.number);
      if (seen != d.values_seen.end() && seen->second == value) continue;
      d.values_seen[f.number] = value;
      transcript_event("Progreso", head + std::to_string(f.number) + " " + std::to_string(value));
    } else if (f.kind == FieldKind::List) {
      const auto it = d.texts.find(f.number);
      const std::string shown = it == d.texts.end() ? std::string() : it->second;
      const auto seen = d.lists_seen.find(f.number);
      if (seen != d.lists_seen.end() ? seen->second == shown : shown.empty()) continue;
      d.lists_seen[f.number] = shown;
      transcript_event("Lista", head + std::to_string(f.number) + " \"" + shown + "\"");
    } else if (f.kind == FieldKind::Grid) {
      detail::GridState& g = d.grids[f.number];
      if (!g.touched) continue;
      g.touched = false;
      const std::string at = head + std::to_string(f.number) + " ";
      const int cols = static_cast<int>(g.columns.size());
      if (g.rows != g.rows_told || cols != g.columns_told) {
        transcript_event("Rejilla", at + std::to_string(g.rows) + " filas, " + std::to_string(cols) + " columnas");
        g.rows_told = g.rows;
        g.columns_told = cols;
      }
      if (g.headers != g.headers_told) {
        transcript_event("Rejilla", at + "cabecera" + quoted_list(g.headers));
        g.headers_told = g.headers;
      }
      g.rows_text_told.resize(static_cast<std::size_t>(g.rows));
      for (int r = 1; r <= g.rows; ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < cols; ++c)
          row.push_back(g.cells[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c)].text);
        const std::string line = "fila " + std::to_string(r) + quoted_list(row);
        if (line == g.rows_text_told[static_cast<std::size_t>(r - 1)]) continue;
        transcript_event("Rejilla", at + line);
        g.rows_text_told[static_cast<std::size_t>(r - 1)] = line;
      }
    }
  }
}

std::string caption(const DialogState& d) {
  return "\"" + (d.title ? *d.title : d.resource ? d.resource->caption : std::string()) + "\"";
}

// The answered button of a showing, unless it is disabled: a greyed-out
// button cannot be pressed.
std::optional<int> pressable(int dialog, const DialogState& d, std::optional<int> button) {
  if (button && d.disabled.count(*button)) {
    dialog_event(dialog, "boton " + std::to_string(*button) + " inactivo, no se pulsa");
    return std::nullopt;
  }
  return button;
}

}  // namespace

bool load_dialog(int dialog) {
  const DialogResource* res = find_dialog(dialog);
  if (!res) return false;
  DialogState d;
  d.resource = res;
  d.width = res->width;
  d.height = res->height;
  for (const FieldResource& f : res->fields) {
    if (f.disabled) d.disabled.insert(f.number);
    if (!f.text.empty()) d.texts[f.number] = f.text;
    if (f.bitmap) d.bitmaps[f.number] = f.bitmap;
    if (f.kind == FieldKind::Progress) d.values[f.number] = f.range_min;
    if (f.kind == FieldKind::Grid) {
      detail::GridState& g = d.grids[f.number];
      g.kinds = f.grid_kinds;
      std::vector<int> kinds;
      for (std::size_t k = 1; k <= g.kinds.size(); ++k) kinds.push_back(static_cast<int>(k));
      g.rows = f.grid_rows;
      shape_grid(g, kinds);
    }
  }
  state().dialogs[dialog] = std::move(d);
  return true;
}

void unload_dialog(int dialog) {
  if (state().dialogs.erase(dialog)) dialog_event(dialog, "descargado");
}

bool dialog_loaded(int dialog) { return loaded(dialog) != nullptr; }

void set_dialog_size(int dialog, int width, int height) {
  DialogState* d = loaded(dialog);
  if (!d) return;
  if (width >= 0) d->width = width;
  if (height >= 0) d->height = height;
}

void set_dialog_title(int dialog, std::string_view title) {
  while (!title.empty() && title.back() == ' ') title.remove_suffix(1);
  if (DialogState* d = loaded(dialog)) d->title = std::string(title);
}

std::string dialog_title(int dialog) {
  const DialogState* d = loaded(dialog);
  if (!d) return {};
  return d->title ? *d->title : d->resource ? d->resource->caption : std::string();
}

std::pair<int, int> dialog_size(int dialog) {
  const DialogState* d = loaded(dialog);
  return d ? std::pair{d->width, d->height} : std::pair{0, 0};
}

void set_field_enabled(int dialog, int field, bool enabled) {
  DialogState* d = loaded(dialog);
  if (!d) return;
  if (enabled)
    d->disabled.erase(field);
  else
    d->disabled.insert(field);
}

bool field_enabled(int dialog, int field) {
  const DialogState* d = loaded(dialog);
  return d && !d->disabled.count(field);
}

void show_dialog_modeless(int dialog, std::optional<std::pair<int, int>> position) {
  DialogState* d = loaded(dialog);
  if (!d) return;
  d->shown = true;
  std::string event = "mostrado no modal " + caption(*d);
  if (position)
    event += " en " + std::to_string(position->first) + " " + std::to_string(position->second);
  dialog_event(dialog, event);
  tell_changes(dialog, *d);
  // A button answer is the user pressing it once the dialog is up.
  if (const auto button = pressable(dialog, *d, take_answer(dialog, *d))) {
    REGMENSAJE msg;
    msg.value1 = *button;
    msg.value3 = dialog;
    post_message(kPushButton, msg);
  }
}

void show_dialog_modal(int dialog) {
  if (!loaded(dialog) && !load_dialog(dialog)) return;
  DialogState& d = *loaded(dialog);
  dialog_event(dialog, "mostrado modal " + caption(d));
  int button = kDialogCloseBox;
  if (const auto answered = pressable(dialog, d, take_answer(dialog, d))) {
    button = *answered;
  } else if (d.resource) {
    for (const FieldResource& f : d.resource->fields)
      if (f.kind == FieldKind::Button && f.is_default) button = f.number;
  }
  tell_changes(dialog, d);
  d.exit_button = button;
  d.shown = false;
  dialog_event(dialog, "cerrado con el boton " + std::to_string(button));
}

int dialog_exit_button(int dialog) {
  const DialogState* d = loaded(dialog);
  return d ? d->exit_button : 0;
}

void set_field_bitmap(int dialog, int field, int bitmap) {
  if (DialogState* d = loaded(dialog)) d->bitmaps[field] = bitmap;
}

int field_bitmap(int dialog, int field) {
  const DialogState* d = loaded(dialog);
  if (!d) return 0;
  const auto it = d->bitmaps.find(field);
  return it == d->bitmaps.end() ? 0 : it->second;
}

void set_field_text(int dialog, int field, std::string_view text) {
  if (DialogState* d = loaded(dialog)) d->texts[field] = std::string(text);
}

std::string field_text(int dialog, int field) {
  const DialogState* d = loaded(dialog);
  if (!d) return {};
  const auto it = d->texts.find(field);
  return it == d->texts.end() ? std::string() : it->second;
}

void set_field_value(int dialog, int field, int value) {
  DialogState* d = loaded(dialog);
  if (!d || !d->resource) return;
  const FieldResource* f = find_field(*d->resource, field);
  if (!f || f->kind != FieldKind::Progress) return;
  d->values[field] = std::clamp(value, f->range_min, f->range_max);
}

int field_value(int dialog, int field) {
  const DialogState* d = loaded(dialog);
  if (!d) return 0;
  const auto it = d->values.find(field);
  return it == d->values.end() ? 0 : it->second;
}

void set_field_focus(int dialog, int field) {
  if (DialogState* d = loaded(dialog)) d->focus = field;
}

int field_focus(int dialog) {
  const DialogState* d = loaded(dialog);
  return d ? d->focus : 0;
}

void push_dialog_field_answer(int dialog, int field, std::string text) {
  auto& queue = state().answers[dialog];
  if (queue.empty() || queue.back().button) queue.emplace_back();
  queue.back().fields.emplace_back(field, std::move(text));
}

void push_dialog_button_answer(int dialog, int button) {
  auto& queue = state().answers[dialog];
  if (queue.empty() || queue.back().button) queue.emplace_back();
  queue.back().button = button;
  // A modeless dialog that is up and has no answer pending takes the press
  // at once.
  DialogState* d = loaded(dialog);
  if (d && d->shown && queue.size() == 1) {
    const std::optional<int> pressed = pressable(dialog, *d, take_answer(dialog, *d));
    if (!pressed) return;
    REGMENSAJE msg;
    msg.value1 = *pressed;
    msg.value3 = dialog;
    post_message(kPushButton, msg);
  }
}

std::vector<std::string> list_items(int dialog, int field) {
  const DialogState* d = loaded(dialog);
  if (!d || !d->resource) return {};
  const FieldResource* f = find_field(*d->resource, field);
  return f ? f->items : std::vector<std::string>{};
}

void set_grid_rows(int dialog, int field, int rows) {
  detail::GridState* g = grid(dialog, field);
  if (!g || rows < 0) return;
  g->rows = rows;
  const std::vector<int> kinds = g->columns;
  const std::vector<std::string> headers = g->headers;
  shape_grid(*g, kinds);
  g->headers = headers;
}

void set_grid_columns(int dialog, int field, std::span<const int> kinds) {
  if (detail::GridState* g = grid(dialog, field)) shape_grid(*g, kinds);
}

int grid_rows(int dialog, int field) {
  const detail::GridState* g = grid(dialog, field);
  return g ? g->rows : 0;
}

int grid_columns(int dialog, int field) {
  const detail::GridState* g = grid(dialog, field);
  return g ? static_cast<int>(g->columns.size()) : 0;
}

GridColumnKind grid_column_kind(int dialog, int field, int column) {
  const detail::GridState* g = grid(dialog, field);
  if (!g || column < 1 || column > static_cast<int>(g->columns.size())) return GridColumnKind::Text;
  return g->kinds[static_cast<std::size_t>(g->columns[static_cast<std::size_t>(column - 1)] - 1)].kind;
}

void set_grid_header(int dialog, int field, int column, std::string_view text) {
  detail::GridState* g = grid(dialog, field);
  if (!g || column < 1 || column > static_cast<int>(g->headers.size())) return;
  g->headers[static_cast<std::size_t>(column - 1)] = std::string(text);
  g->touched = true;
}

std::string grid_header(int dialog, int field, int column) {
  const detail::GridState* g = grid(dialog, field);
  if (!g || column < 1 || column > static_cast<int>(g->headers.size())) return {};
  return g->headers[static_cast<std::size_t>(column - 1)];
}

void set_grid_text(int dialog, int field, int column, int row, std::string_view text) {
  set_grid_real(dialog, field, column, row, 0.0, text);
}

void set_grid_real(int dialog, int field, int column, int row, double value, std::string_view shown) {
  detail::GridState::Cell* c = cell(dialog, field, column, row);
  if (!c) return;
  c->value = value;
  c->text = std::string(shown);
  grid(dialog, field)->touched = true;
}

std::string grid_text(int dialog, int field, int column, int row) {
  const detail::GridState::Cell* c = cell(dialog, field, column, row);
  return c ? c->text : std::string();
}

double grid_real(int dialog, int field, int column, int row) {
  const detail::GridState::Cell* c = cell(dialog, field, column, row);
  return c ? c->value : 0.0;
}

namespace detail {

void tell_dialog_changes() {
  for (auto& [number, d] : state().dialogs)
    if (d.shown) tell_changes(number, d);
}

bool user_changes_field(int dialog, int field, const std::string& text) {
  DialogState* d = loaded(dialog);
  if (!d) return false;
  d->texts[field] = text;
  return true;
}

}  // namespace detail

}  // namespace platform
