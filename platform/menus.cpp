// Menu item texts and state, installed menus and toolbars.
#include "platform/menus.hpp"

#include <map>

#include "platform/backend.hpp"
#include "platform/resources.hpp"
#include "platform/toolkit.hpp"
#include "platform/toolkit_internal.hpp"
#include "platform/transcript.hpp"

namespace platform {

namespace {
// Built on first use, so a call made while other statics are being initialised still finds a live
// map. The texts are keyed by command alone: windows and menus that hold the same command share
// one text.
std::map<int, std::string>& item_texts() {
  static std::map<int, std::string> texts;
  return texts;
}
}  // namespace

void set_menu_item_text(int command, std::string_view latin1_text) {
  item_texts()[command] = std::string(latin1_text);
  std::string event = std::to_string(command);
  event += " texto: ";
  event += latin1_text;
  transcript_event("Menu", event);
  // The text belongs to a command and not to one window, so -1 goes where a window number would.
  detail::backend().items_changed(-1);
}

// Looks up with find, since operator[] would add an empty entry for each command asked about.
std::string menu_item_text(int command) {
  const auto it = item_texts().find(command);
  return it == item_texts().end() ? std::string() : it->second;
}

void reset_menus() { item_texts().clear(); }

}  // namespace platform

// ---- menus and toolbars of the windows --------------------------------------------

namespace platform {

namespace {

using detail::find_window;
using detail::ItemState;
using detail::state;

void item_event(int win, int item, const char* what) {
  transcript_event("Elemento",
                   std::to_string(item) + " ventana " + std::to_string(win) + " " + what);
}

// The state of an item as the window shows it: what was set, or the
// installed menu's initial state for the main window.
ItemState current_item(int win, int item) {
  // An unknown window gives a default ItemState, which is also the answer for an item that the
  // installed menu does not hold.
  const detail::Window* w = find_window(win);
  if (!w) return {};
  // A state set on the window wins over the menu resource, so both install functions must clear
  // these entries.
  if (const auto it = w->items.find(item); it != w->items.end()) return it->second;
  ItemState s;
  // The main window's menu number is kept in the shared state, that of another window in its own
  // record.
  const int installed = win == kMainWindow ? state().menu : w->menu;
  if (installed > 0)
    if (const MenuResource* menu = find_menu(installed))
      if (const MenuEntry* e = find_menu_item(*menu, item)) {
        s.enabled = e->enabled;
        s.checked = e->checked;
      }
  return s;
}

// Sets one flag of an item's state; a change is written to the transcript
// with the word for the new value (on or off).
void set_item_flag(int win, int item, bool ItemState::*flag, bool value, const char* on, const char* off) {
  detail::Window* w = find_window(win);
  if (!w) return;
  // Starts from the whole state shown now, because the stored entry will hide the resource for
  // both flags. Checking an item that its menu declares inactive thus stores enabled false and
  // checked true; starting from a default state would lose the first.
  ItemState s = current_item(win, item);
  // Returns early only when an entry exists. Otherwise an equal value is still stored, but without
  // an event or a backend call.
  if (s.*flag == value && w->items.count(item)) return;
  const bool changed = s.*flag != value;
  s.*flag = value;
  w->items[item] = s;
  if (changed) {
    item_event(win, item, value ? on : off);
    detail::backend().items_changed(win);
  }
}

}  // namespace

void install_menu(int menu) {
  // Looked up before anything changes, so an unknown number leaves the old menu and its item
  // states in place.
  const MenuResource* res = find_menu(menu);
  if (!res) {
    transcript_event("Menu", std::to_string(menu) + " no existe");
    return;
  }
  state().menu = menu;
  // A new menu comes with all its items in their initial state.
  if (detail::Window* main = find_window(kMainWindow)) main->items.clear();
  transcript_event("Menu", std::to_string(menu) + " instalado");
  detail::backend().window_changed(kMainWindow);
}

int installed_menu() { return state().menu; }

// Refuses the main window, whose number lives in state().menu and is set by install_menu; a value
// written to w->menu would never be read for it.
void install_window_menu(int win, int menu) {
  detail::Window* w = find_window(win);
  if (!w || win == kMainWindow) return;
  if (!find_menu(menu)) {
    transcript_event("Menu", std::to_string(menu) + " no existe");
    return;
  }
  w->menu = menu;
  // The entries belong to the old menu. Left here, they would override the new menu's initial
  // states for commands found in both.
  w->items.clear();
  transcript_event("Menu", std::to_string(menu) + " instalado ventana " + std::to_string(win));
  detail::backend().window_changed(win);
}

// Gives 0 for an unknown window.
int window_menu(int win) {
  const detail::Window* w = find_window(win);
  return !w ? 0 : win == kMainWindow ? state().menu : w->menu;
}

void set_item_enabled(int win, int item, bool enabled) {
  set_item_flag(win, item, &ItemState::enabled, enabled, "activo", "inactivo");
}

void set_item_checked(int win, int item, bool checked) {
  set_item_flag(win, item, &ItemState::checked, checked, "marcado", "desmarcado");
}

bool item_enabled(int win, int item) { return current_item(win, item).enabled; }
bool item_checked(int win, int item) { return current_item(win, item).checked; }

// The position comes in units of the client area, where kUnits spans the full width or height: x
// equal to kUnits gives r.width. The transcript and the backend both get pixels.
void show_floating_menu(int menu, int win, int x, int y) {
  if (!find_menu(menu) || !find_window(win)) return;
  const PixelRect r = client_rect(win);
  // Widened before the product, which could overflow an int; the division then drops the fraction.
  const int px = static_cast<int>(static_cast<long long>(x) * r.width / detail::kUnits);
  const int py = static_cast<int>(static_cast<long long>(y) * r.height / detail::kUnits);
  transcript_event("Menu", std::to_string(menu) + " flotante ventana " + std::to_string(win) +
                               " " + std::to_string(px) + " " + std::to_string(py));
  detail::backend().floating_menu(menu, win, px, py);
}

void install_toolbar(int win, int position, int toolbar) {
  detail::Window* w = find_window(win);
  if (!w || position < 1 || position > 4) return;
  const std::string where =
      " ventana " + std::to_string(win) + " posicion " + std::to_string(position);
  // Number 0 needs no resource: it empties the position.
  if (toolbar != 0 && !find_toolbar(toolbar)) {
    transcript_event("Herramientas", std::to_string(toolbar) + where + " no existe");
    return;
  }
  // Positions run from 1 to 4 and the slots from 0 to 3; the range test above keeps the index
  // valid.
  int& slot = w->toolbars[static_cast<std::size_t>(position - 1)];
  // Installing the same bar again writes no event and does not disturb the window.
  if (slot == toolbar) return;
  slot = toolbar;
  transcript_event("Herramientas", std::to_string(toolbar) + where);
  detail::backend().window_changed(win);
}

// Gives 0 for an empty position, and also for an unknown window or a position outside 1 to 4.
int installed_toolbar(int win, int position) {
  const detail::Window* w = find_window(win);
  if (!w || position < 1 || position > 4) return 0;
  return w->toolbars[static_cast<std::size_t>(position - 1)];
}

}  // namespace platform
