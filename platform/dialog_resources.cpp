// Dialogs built from the dialog resources, and their answers.
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <iterator>
#include <optional>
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

// The state of a loaded dialog, or nullptr. The setters below do nothing on nullptr and the
// getters answer with a neutral default, so callers need not check that a dialog is loaded.
DialogState* loaded(int dialog) {
  auto& d = state().dialogs;
  const auto it = d.find(dialog);
  return it == d.end() ? nullptr : &it->second;
}

void dialog_event(int dialog, const std::string& what) {
  transcript_event("Dialogo", std::to_string(dialog) + " " + what);
}

// Finds a field's description in the resource; nullptr when the dialog has no resource or
// find_field finds no such field.
const FieldResource* resource_field(const DialogState& d, int field) {
  return d.resource ? find_field(*d.resource, field) : nullptr;
}

// The range of a spin: the program's, else its resource's.
std::pair<int, int> spin_range(const DialogState& d, int field) {
  // A range set by set_field_range hides the resource's for as long as this state lives; with
  // neither, the range is 0 to 0.
  const auto it = d.ranges.find(field);
  if (it != d.ranges.end()) return it->second;
  const FieldResource* f = resource_field(d, field);
  return f ? std::pair{f->range_min, f->range_max} : std::pair{0, 0};
}

// An integer written in a text (blanks around it allowed).
std::optional<int> integer_in(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // from_chars takes a minus sign but not a plus, so one leading plus is dropped first: " +7 "
  // reads as 7.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be the number: "12a" is refused because parsing stops before the "a", and
  // so is a number too large for an int.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// The radio buttons of the group of a radio button, in resource order: the
// run of radio buttons round it, cut where one starts a new group.
std::vector<int> radio_group(const DialogState& d, int field) {
  // Stays empty when there is no resource, or when the field is unknown or not a radio button;
  // callers then have no group to go through.
  std::vector<int> out;
  if (!d.resource) return out;
  const std::vector<FieldResource>& fs = d.resource->fields;
  const auto it = std::find_if(fs.begin(), fs.end(), [&](const FieldResource& f) { return f.number == field; });
  if (it == fs.end() || it->kind != FieldKind::Radio) return out;
  // Walks back to the button that starts the group, then forward to the next start or the next
  // field that is no radio button. With radio buttons 10 (start), 11, 12 (start) and 13, asking
  // for 11 gives 10 and 11.
  auto first = it;
  while (!first->group_start && first != fs.begin() && std::prev(first)->kind == FieldKind::Radio) --first;
  // The search begins after the button itself, as its own group_start must not end the run at
  // once.
  auto last = std::next(it);
  while (last != fs.end() && last->kind == FieldKind::Radio && !last->group_start) ++last;
  for (auto f = first; f != last; ++f) out.push_back(f->number);
  return out;
}

// Sets or clears a check box or radio button; setting a radio button clears
// the others of its group.
void set_choice(DialogState& d, int field, bool on) {
  // The group includes the button being set, so the clearing has to come before the field gets its
  // own value. For a check box the group is empty and nothing else changes.
  if (on)
    for (int other : radio_group(d, field)) {
      d.values[other] = 0;
      d.texts[other] = "0";
    }
  // The number and the text are written together, so that field_integer and field_text agree.
  // Clearing a radio button chooses no other in its place.
  d.values[field] = on ? 1 : 0;
  d.texts[field] = on ? "1" : "0";
}

// The user puts a text into a field: a spin takes the integer it reads as,
// kept in its range; a check box or radio button is set or not; any other
// field keeps the text.
void user_text(DialogState& d, int field, std::string text) {
  const FieldResource* f = resource_field(d, field);
  if (f && f->kind == FieldKind::Spin) {
    const auto v = integer_in(text);
    // A text that is no integer leaves the spin with the value it had.
    if (!v) return;
    const auto [lo, hi] = spin_range(d, field);
    // std::clamp needs its low bound not above its high one, hence the max for a range the wrong
    // way round. In a range of 1 to 10, "25" becomes 10, and the text is rewritten as "10" to
    // match.
    d.values[field] = std::clamp(*v, lo, std::max(lo, hi));
    d.texts[field] = std::to_string(d.values[field]);
  } else if (f && (f->kind == FieldKind::Check || f->kind == FieldKind::Radio)) {
    // The accented form of "si" is the single byte of a Latin-1 text. Whatever else is given, the
    // empty text included, unsets the field.
    set_choice(d, field, text == "1" || text == "si" || text == "s\xED");
  } else {
    d.texts[field] = std::move(text);
  }
}

// Applies the next queued answer of the dialog: its field values now, and
// its button, which is returned.
std::optional<int> take_answer(int dialog, DialogState& d) {
  // Indexing creates an empty queue for a dialog that has none, so a dialog without answers takes
  // the early return.
  auto& queue = state().answers[dialog];
  if (queue.empty()) return std::nullopt;
  // The answer is moved out and popped before its fields are applied, so each one is used once.
  // The button may be missing, when only field texts were queued; the caller then gets nullopt
  // although the fields have changed.
  detail::DialogAnswer answer = std::move(queue.front());
  queue.pop_front();
  for (auto& [field, text] : answer.fields) user_text(d, field, std::move(text));
  return answer.button;
}

// Gives the grid one column of each kind, keeping the cells and row
// headings that still fit; headers go back to their kinds'.
void shape_grid(detail::GridState& g, std::span<const int> kinds) {
  std::vector<int> columns;
  // Kinds are numbered from 1; a number outside the grid's kinds falls back to kind 1.
  for (int k : kinds) columns.push_back(k >= 1 && k <= static_cast<int>(g.kinds.size()) ? k : 1);
  // Without kinds there is no kind 1 to fall back on, so the grid gets no columns and the header
  // lookup below has nothing to index.
  if (g.kinds.empty()) columns.clear();
  const std::size_t rows = static_cast<std::size_t>(std::max(g.rows, 0));
  const std::size_t old_cols = g.columns.size(), cols = columns.size();
  if (cols != old_cols) {
    // Cells are stored row after row, so a new column count moves them. Going from 3 columns to 2,
    // the first cell of the second row moves from index 3 to index 2, and the third column is
    // dropped.
    std::vector<detail::GridState::Cell> cells(cols * rows);
    // The old row count is taken from the cells, because the caller may already have changed
    // g.rows; the test on old_cols avoids dividing by zero.
    const std::size_t old_rows = old_cols ? g.cells.size() / old_cols : 0;
    for (std::size_t r = 0; r < std::min(old_rows, rows); ++r)
      for (std::size_t c = 0; c < std::min(old_cols, cols); ++c) cells[r * cols + c] = std::move(g.cells[r * old_cols + c]);
    g.cells = std::move(cells);
  } else {
    g.cells.resize(cols * rows);  // the rows that fit stay in place
  }
  // Kept at one heading for each row, which the row heading functions and tell_changes rely on
  // when they index by row.
  g.row_headers.resize(rows);
  g.columns = std::move(columns);
  g.headers.clear();
  for (int k : g.columns) g.headers.push_back(g.kinds[static_cast<std::size_t>(k - 1)].header);
  // A selection made on the old shape might lie outside the new one, so it is dropped.
  g.selection = {};
  g.touched = true;
}

// A short name for detail::find_grid, which is defined near the end and shared with the other
// users of the toolkit's internals.
detail::GridState* grid(int dialog, int field) { return detail::find_grid(dialog, field); }

// The cell (column, row) of a grid; nullptr outside it.
detail::GridState::Cell* cell(int dialog, int field, int column, int row) {
  // Columns and rows count from 1. The setters and getters of cells go through this check, so a
  // position outside the grid is ignored on writing and gives a default on reading.
  detail::GridState* g = grid(dialog, field);
  const int cols = g ? static_cast<int>(g->columns.size()) : 0;
  if (!g || column < 1 || column > cols || row < 1 || row > g->rows) return nullptr;
  return &g->at(column, row);
}

// The pages of a dialog's tab controls are seen while it is up and they
// are the page shown.
void show_pages(DialogState& d) {
  for (const auto& [tab, page] : d.pages)
    if (DialogState* p = loaded(page)) p->shown = d.shown;
}

// Each text is put in quotes with a blank before it, so the list can be joined straight to the
// word it follows; an empty list adds nothing.
std::string quoted_list(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& t : texts) out += " \"" + t + "\"";
  return out;
}

// The transcript lines of what changed in one dialog's lists and grids.
void tell_changes(int number, DialogState& d) {
  // Compares each field with what was last told and writes only the differences, then remembers
  // them. Calling it again without a change therefore writes nothing.
  if (!d.resource) return;
  const std::string head = std::to_string(number) + " ";
  for (const FieldResource& f : d.resource->fields) {
    if (f.kind == FieldKind::Progress) {
      const int value = d.values[f.number];
      const auto seen = d.values_seen.find(f.number);
      // A progress bar not told before is always written, even at its lowest value; after that
      // only a new value is.
      if (seen != d.values_seen.end() && seen->second == value) continue;
      d.values_seen[f.number] = value;
      transcript_event("Progreso", head + std::to_string(f.number) + " " + std::to_string(value));
    } else if (f.kind == FieldKind::List) {
      const auto it = d.texts.find(f.number);
      const std::string shown = it == d.texts.end() ? std::string() : it->second;
      const auto seen = d.lists_seen.find(f.number);
      // A list that was never told and is empty gets no line, but one that becomes empty after
      // being told does.
      if (seen != d.lists_seen.end() ? seen->second == shown : shown.empty()) continue;
      d.lists_seen[f.number] = shown;
      transcript_event("Lista", head + std::to_string(f.number) + " \"" + shown + "\"");
    } else if (f.kind == FieldKind::Grid) {
      detail::GridState& g = d.grids[f.number];
      // The flag spares comparing a grid that nothing has written to since the last call. A
      // function that changes what the grid shows must set it, or the change stays out of the
      // transcript.
      if (!g.touched) continue;
      g.touched = false;
      const std::string at = head + std::to_string(f.number) + " ";
      const int cols = static_cast<int>(g.columns.size());
      // The size goes first, then the headers, then the rows, so that a reader knows the shape
      // before its contents.
      if (g.rows != g.rows_told || cols != g.columns_told) {
        transcript_event("Rejilla", at + std::to_string(g.rows) + " filas, " + std::to_string(cols) + " columnas");
        g.rows_told = g.rows;
        g.columns_told = cols;
      }
      if (g.headers != g.headers_told) {
        transcript_event("Rejilla", at + "cabecera" + quoted_list(g.headers));
        g.headers_told = g.headers;
      }
      // Only the rows a person sees: a big grid's transcript stays short.
      const int shown = std::min(g.rows, g.visible_rows);
      // Rows added here start with an empty told text, which no line equals, so they are written
      // the first time. Rows cut off are forgotten and told again if they come back.
      g.rows_text_told.resize(static_cast<std::size_t>(shown));
      for (int r = 1; r <= shown; ++r) {
        std::string line = "fila " + std::to_string(r);
        const std::string& heading = g.row_headers[static_cast<std::size_t>(r - 1)];
        if (!heading.empty()) line += " \"" + heading + "\" |";
        for (int c = 1; c <= cols; ++c) {
          const detail::GridState::Cell& cell = g.at(c, r);
          line += " \"" + cell.text + "\"";
          // The colour is added only when it is not the default, and since it is part of the line,
          // a change of colour alone also makes the row be told again.
          if (cell.colour != kDefaultColour) line += "#" + std::to_string(cell.colour);
        }
        if (line == g.rows_text_told[static_cast<std::size_t>(r - 1)]) continue;
        transcript_event("Rejilla", at + line);
        g.rows_text_told[static_cast<std::size_t>(r - 1)] = line;
      }
    }
  }
}

std::string caption(const DialogState& d) {
  // A title set by the program wins over the resource's caption even when it is empty, because
  // d.title is an optional.
  return "\"" + (d.title ? *d.title : d.resource ? d.resource->caption : std::string()) + "\"";
}

// The answered button of a showing, unless it is disabled: a greyed-out
// button cannot be pressed.
std::optional<int> pressable(int dialog, const DialogState& d, std::optional<int> button) {
  // Only the press is refused. The field texts of the same answer were applied by take_answer
  // before this is called, and they stay.
  if (button && d.disabled.count(*button)) {
    dialog_event(dialog, "boton " + std::to_string(*button) + " inactivo, no se pulsa");
    return std::nullopt;
  }
  return button;
}

}  // namespace

// Builds a fresh state from the resource and stores it over one already there, so loading a dialog
// again discards its texts, ranges, colours and grid cells. False means that there is no such
// resource, and then nothing is changed.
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
    if (f.kind == FieldKind::Spin) {
      // A spin starts at the low end of its resource range, replacing a text the resource may
      // give, so that number and text agree from the start.
      d.values[f.number] = f.range_min;
      d.texts[f.number] = std::to_string(f.range_min);
    }
    if (f.kind == FieldKind::Check || f.kind == FieldKind::Radio) d.values[f.number] = f.checked ? 1 : 0;
    // A tab control starts on the first page listed for it; one without pages gets no entry, and
    // tab_page answers 0 for it.
    if (f.kind == FieldKind::Tab && !f.pages.empty()) d.pages[f.number] = f.pages.front().dialog;
    if (f.kind == FieldKind::Grid) {
      detail::GridState& g = d.grids[f.number];
      g.kinds = f.grid_kinds;
      g.max_rows = f.grid_max_rows;
      // The height of one row is taken off before dividing, so a field as high as five rows shows
      // four. The max keeps at least one row for low fields.
      g.visible_rows = std::max(1, (f.height - kGridRowPixels) / kGridRowPixels);
      std::vector<int> kinds;
      // One column of each kind, in order: three kinds give columns 1, 2, 3.
      for (std::size_t k = 1; k <= g.kinds.size(); ++k) kinds.push_back(static_cast<int>(k));
      // A maximum of 0 or less means no limit, here as in set_grid_rows.
      g.rows = g.max_rows > 0 ? std::min(f.grid_rows, g.max_rows) : f.grid_rows;
      shape_grid(g, kinds);
    }
  }
  // The state must be stored before the pages load, as each page stores its own in the same
  // container. A page that names this very dialog is skipped, which would otherwise load itself
  // without end. The parent is set after the page is loaded, because loading replaces the page's
  // whole state.
  state().dialogs[dialog] = std::move(d);
  // The pages of its tab controls come with it.
  for (const FieldResource& f : res->fields)
    for (const TabPageResource& page : f.pages)
      if (page.dialog != dialog && load_dialog(page.dialog)) state().dialogs[page.dialog].parent = dialog;
  return true;
}

void unload_dialog(int dialog) {
  auto& all = state().dialogs;
  const auto it = all.find(dialog);
  if (it == all.end()) return;
  // Taken before the erase, which destroys the state the pointer is read from; the resource itself
  // is not part of that state.
  const DialogResource* res = it->second.resource;
  all.erase(it);
  if (res)
    for (const FieldResource& f : res->fields)
      for (const TabPageResource& page : f.pages) {
        const auto p = all.find(page.dialog);
        // Only pages that came with this dialog go with it; a page whose parent is another dialog,
        // or that was loaded by itself, stays.
        if (p != all.end() && p->second.parent == dialog) all.erase(p);
      }
  dialog_event(dialog, "descargado");
}

bool dialog_loaded(int dialog) { return loaded(dialog) != nullptr; }

void set_dialog_size(int dialog, int width, int height) {
  DialogState* d = loaded(dialog);
  if (!d) return;
  // A negative width or height leaves that measure as it is, so one can be changed without the
  // other.
  if (width >= 0) d->width = width;
  if (height >= 0) d->height = height;
}

void set_dialog_title(int dialog, std::string_view title) {
  while (!title.empty() && title.back() == ' ') title.remove_suffix(1);
  // A title of blanks only becomes an empty title, which still replaces the caption.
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
  // A dialog that is not loaded has no enabled fields, while an unknown field of a loaded one
  // counts as enabled, since only the disabled ones are recorded.
  return d && !d->disabled.count(field);
}

void show_dialog_modeless(int dialog, std::optional<std::pair<int, int>> position) {
  DialogState* d = loaded(dialog);
  if (!d) return;
  // The flag is set before show_pages, which copies it to the pages being shown.
  d->shown = true;
  show_pages(*d);
  std::string event = "mostrado no modal " + caption(*d);
  if (position)
    event += " en " + std::to_string(position->first) + " " + std::to_string(position->second);
  dialog_event(dialog, event);
  tell_changes(dialog, *d);
  // The pages are dialogs of their own, with their own lists and grids, so what they contain is
  // told under their own numbers.
  for (const auto& [tab, page] : d->pages)
    if (DialogState* p = loaded(page)) tell_changes(page, *p);
  // A button answer is the user pressing it once the dialog is up.
  if (const auto button = pressable(dialog, *d, take_answer(dialog, *d))) {
    // A modeless dialog does not wait: the press becomes a message with the button in value1 and
    // the dialog in value3, for the program to find when it next reads its messages.
    REGMENSAJE msg;
    msg.value1 = *button;
    msg.value3 = dialog;
    post_message(kPushButton, msg);
  }
}

// Runs the whole showing at once: it loads the dialog if needed, applies the queued answer,
// settles the exit button and closes. The program reads the result afterwards with
// dialog_exit_button and the field getters.
void show_dialog_modal(int dialog) {
  if (!loaded(dialog) && !load_dialog(dialog)) return;
  DialogState& d = *loaded(dialog);
  dialog_event(dialog, "mostrado modal " + caption(d));
  // The button is the answered one if it can be pressed, else the resource's default button, else
  // the close box. An answer with field texts only, or with a disabled button, also falls through
  // to the default.
  int button = kDialogCloseBox;
  if (const auto answered = pressable(dialog, d, take_answer(dialog, d))) {
    button = *answered;
  } else if (d.resource) {
    for (const FieldResource& f : d.resource->fields)
      if (f.kind == FieldKind::Button && f.is_default) button = f.number;
  }
  // Told after the answer is applied, so the lines show the fields as the user left them.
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

void set_field_range(int dialog, int field, int lowest, int highest) {
  // A high end below the low one is raised to it: 10 and 3 are stored as 10 and 10. The stored
  // pair is then always in order for the clamp in user_text.
  if (DialogState* d = loaded(dialog)) d->ranges[field] = {lowest, std::max(lowest, highest)};
}

std::pair<int, int> field_range(int dialog, int field) {
  const DialogState* d = loaded(dialog);
  return d ? spin_range(*d, field) : std::pair{0, 0};
}

void set_field_integer(int dialog, int field, int value) {
  DialogState* d = loaded(dialog);
  if (!d) return;
  // The value is stored as given, without applying the range, which limits only what the user
  // enters.
  d->values[field] = value;
  d->texts[field] = std::to_string(value);
}

int field_integer(int dialog, int field) {
  const DialogState* d = loaded(dialog);
  if (!d) return 0;
  // A stored number comes first; the text is read only for fields that have none, such as an edit
  // field, and counts as 0 when it is not an integer.
  if (const auto it = d->values.find(field); it != d->values.end()) return it->second;
  const auto t = d->texts.find(field);
  return t == d->texts.end() ? 0 : integer_in(t->second).value_or(0);
}

void set_field_checked(int dialog, int field, bool checked) {
  if (DialogState* d = loaded(dialog)) set_choice(*d, field, checked);
}

bool field_checked(int dialog, int field) { return field_integer(dialog, field) != 0; }

void set_radio_button(int dialog, int field) {
  if (DialogState* d = loaded(dialog)) set_choice(*d, field, true);
}

int radio_button(int dialog, int field) {
  const DialogState* d = loaded(dialog);
  if (!d) return 0;
  // Any button of the group may be given: the one that is set is returned, or 0 when none is.
  for (int f : radio_group(*d, field))
    if (const auto it = d->values.find(f); it != d->values.end() && it->second != 0) return f;
  return 0;
}

void set_field_colours(int dialog, int field, int text, int background) {
  if (DialogState* d = loaded(dialog)) d->colours[field] = {text, background};
}

namespace {

// The text and background colours of a field.
std::pair<int, int> colours_of(int dialog, int field) {
  const DialogState* d = loaded(dialog);
  if (!d) return {kDefaultColour, kDefaultColour};
  const auto it = d->colours.find(field);
  return it == d->colours.end() ? std::pair{kDefaultColour, kDefaultColour} : it->second;
}

}  // namespace

int field_text_colour(int dialog, int field) { return colours_of(dialog, field).first; }

int field_background_colour(int dialog, int field) { return colours_of(dialog, field).second; }

void set_tab_page(int dialog, int tab, int page) {
  DialogState* d = loaded(dialog);
  const FieldResource* f = d ? resource_field(*d, tab) : nullptr;
  if (!f || f->kind != FieldKind::Tab) return;
  // Only a page the resource lists for this tab control can be shown; other numbers are ignored.
  if (std::none_of(f->pages.begin(), f->pages.end(), [&](const TabPageResource& p) { return p.dialog == page; })) return;
  // A reference into the map, so the old page must be hidden through it before the new number is
  // written over it.
  int& current = d->pages[tab];
  if (current == page) return;
  if (DialogState* old = loaded(current)) old->shown = false;
  current = page;
  // The new page is seen only if the dialog itself is up. On a dialog not yet shown the choice is
  // just kept, without a transcript line, and show_pages applies it later.
  if (DialogState* now = loaded(page)) now->shown = d->shown;
  if (d->shown) dialog_event(dialog, "pestana " + std::to_string(page));
}

int tab_page(int dialog, int tab) {
  const DialogState* d = loaded(dialog);
  if (!d) return 0;
  const auto it = d->pages.find(tab);
  return it == d->pages.end() ? 0 : it->second;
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
  // Kept within the resource's range: with 0 to 100, a value of 130 is stored as 100. The
  // transcript line comes later, from tell_changes.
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
  // Field texts gather in the last answer until it gets a button, which completes it. Field 5,
  // field 6, button 1, field 5 makes two answers, the second still open.
  if (queue.empty() || queue.back().button) queue.emplace_back();
  queue.back().fields.emplace_back(field, std::move(text));
}

void push_dialog_button_answer(int dialog, int button) {
  auto& queue = state().answers[dialog];
  // Two buttons in a row make two answers, the second without field texts.
  if (queue.empty() || queue.back().button) queue.emplace_back();
  queue.back().button = button;
  // A modeless dialog that is up and has no answer pending takes the press
  // at once.
  DialogState* d = loaded(dialog);
  // A size of 1 means that the answer just completed is the only one, so none queued earlier is
  // overtaken. Taking it also applies its field texts, before the message is posted.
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
  // A copy of the resource's items, so the caller may keep it after the dialog is unloaded.
  return f ? f->items : std::vector<std::string>{};
}

void set_grid_rows(int dialog, int field, int rows) {
  detail::GridState* g = grid(dialog, field);
  if (!g || rows < 0) return;
  g->rows = g->max_rows > 0 ? std::min(rows, g->max_rows) : rows;
  const std::vector<int> kinds = g->columns;
  // shape_grid puts the headers back to those of the column kinds; changing only the row count
  // must not lose headers set by the program, so they are saved and restored round it.
  const std::vector<std::string> headers = g->headers;
  shape_grid(*g, kinds);
  g->headers = headers;
}

int grid_max_rows(int dialog, int field) {
  const detail::GridState* g = grid(dialog, field);
  return g ? g->max_rows : 0;
}

void set_grid_columns(int dialog, int field, std::span<const int> kinds) {
  // Unlike a change of rows, this resets the headers, as they belong to the columns being
  // replaced.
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
  return g->kind_of(column);
}

std::string grid_column_format(int dialog, int field, int column) {
  const detail::GridState* g = grid(dialog, field);
  if (!g || column < 1 || column > static_cast<int>(g->columns.size())) return {};
  // Two steps, both counted from 1: the column gives its kind and the kind gives the format. With
  // columns of kinds 1 and 3, column 2 reads the third kind.
  return g->kinds[static_cast<std::size_t>(g->columns[static_cast<std::size_t>(column - 1)] - 1)].format;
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
  double value = 0.0;
  // In a text column the value stays 0. A column outside the grid also counts as text here, and
  // the cell check in set_grid_real then drops the write.
  if (grid_column_kind(dialog, field, column) != GridColumnKind::Text) {
    // A number column keeps the number the text reads as.
    const std::string t(text);
    char* end = nullptr;
    // strtod needs a text ended by a null, which a string_view does not promise, hence the copy.
    // It reads as far as it can: "12 kg" gives 12, and "abc" leaves the value at 0. The cell shows
    // the text as given in both cases.
    const double v = std::strtod(t.c_str(), &end);
    if (end != t.c_str()) value = v;
  }
  set_grid_real(dialog, field, column, row, value, text);
}

void set_grid_integer(int dialog, int field, int column, int row, int value) {
  set_grid_real(dialog, field, column, row, value, std::to_string(value));
}

void set_grid_row_header(int dialog, int field, int row, std::string_view text) {
  detail::GridState* g = grid(dialog, field);
  if (!g || row < 1 || row > g->rows) return;
  g->row_headers[static_cast<std::size_t>(row - 1)] = std::string(text);
  g->touched = true;
}

std::string grid_row_header(int dialog, int field, int row) {
  const detail::GridState* g = grid(dialog, field);
  if (!g || row < 1 || row > g->rows) return {};
  return g->row_headers[static_cast<std::size_t>(row - 1)];
}

void set_grid_cell_colour(int dialog, int field, int column, int row, int colour) {
  if (detail::GridState::Cell* c = cell(dialog, field, column, row)) {
    c->colour = colour;
    // The cell was found, so the grid exists and needs no second check.
    grid(dialog, field)->touched = true;
  }
}

int grid_cell_colour(int dialog, int field, int column, int row) {
  const detail::GridState::Cell* c = cell(dialog, field, column, row);
  return c ? c->colour : kDefaultColour;
}

void clear_grid(int dialog, int field) {
  detail::GridState* g = grid(dialog, field);
  if (!g) return;
  // Resets text, number and colour together. The row count, the columns and their headers stay.
  for (detail::GridState::Cell& c : g->cells) c = {};
  for (std::string& h : g->row_headers) h.clear();
  g->selection = {};
  g->touched = true;
}

GridRange grid_selection(int dialog, int field) {
  const detail::GridState* g = grid(dialog, field);
  return g ? g->selection : GridRange{};
}

void set_grid_selection(int dialog, int field, GridRange range) {
  // Stored as given, without a check against the grid's size. It does not mark the grid as
  // touched, since the transcript does not tell selections.
  if (detail::GridState* g = grid(dialog, field)) g->selection = range;
}

// The write behind set_grid_text and set_grid_integer too. The number and the shown text are
// stored side by side, so grid_real returns the full value even when the text is rounded, such as
// 2.345 shown as "2.35".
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

// Goes through every loaded dialog, but tells only those that are up; changes in a hidden one
// wait, still marked, until it is shown.
void tell_dialog_changes() {
  for (auto& [number, d] : state().dialogs)
    if (d.shown) tell_changes(number, d);
}

// Applies the text under the same rules as a queued answer. True means only that the dialog is
// loaded: a spin that refuses the text still gives true.
bool user_changes_field(int dialog, int field, const std::string& text) {
  DialogState* d = loaded(dialog);
  if (!d) return false;
  user_text(*d, field, text);
  return true;
}

bool user_clicks_field(int dialog, int field) {
  DialogState* d = loaded(dialog);
  const FieldResource* f = d ? resource_field(*d, field) : nullptr;
  // Other kinds of field have nothing to toggle, so the caller learns from false that the click
  // was not used here.
  if (!f || (f->kind != FieldKind::Check && f->kind != FieldKind::Radio)) return false;
  // A click ticks or unticks a check box, and sets a radio button.
  set_choice(*d, field, f->kind == FieldKind::Radio || d->values[field] == 0);
  return true;
}

bool field_is_choice(int dialog, int field) {
  const DialogState* d = loaded(dialog);
  const FieldResource* f = d ? resource_field(*d, field) : nullptr;
  return f && (f->kind == FieldKind::Check || f->kind == FieldKind::Radio);
}

// The pointer leads into the dialog's state, so it must not be kept across loading or unloading
// that dialog.
GridState* find_grid(int dialog, int field) {
  DialogState* d = loaded(dialog);
  if (!d) return nullptr;
  const auto it = d->grids.find(field);
  return it == d->grids.end() ? nullptr : &it->second;
}

// Finds which tab control owns the page and turns to it, through the same function the program
// uses. Returns the number of that control, even if the page was already the current one, or 0
// when no tab control of the dialog lists it.
int user_enters_page(int dialog, int page) {
  DialogState* d = loaded(dialog);
  if (!d || !d->resource) return 0;
  for (const FieldResource& f : d->resource->fields)
    for (const TabPageResource& p : f.pages)
      if (p.dialog == page) {
        set_tab_page(dialog, f.number, page);
        return f.number;
      }
  return 0;
}

}  // namespace detail

}  // namespace platform
