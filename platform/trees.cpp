// Tree fields filled from menu resources, and dialogs held in panes.
#include "platform/trees.hpp"

#include <string>

#include "platform/backend.hpp"
#include "platform/resources.hpp"
#include "platform/toolkit.hpp"
#include "platform/toolkit_internal.hpp"
#include "platform/transcript.hpp"

namespace platform {

namespace {

using detail::DialogState;
using detail::TreeState;

// The pointer stays good while other dialogs come and go, since map entries do not move; it dies
// with the dialog's own entry.
DialogState* loaded(int dialog) {
  auto& all = detail::state().dialogs;
  const auto it = all.find(dialog);
  return it == all.end() ? nullptr : &it->second;
}

bool is_tree(const DialogState& d, int field) {
  const FieldResource* f = d.resource ? find_field(*d.resource, field) : nullptr;
  return f && f->kind == FieldKind::Tree;
}

// Also null for a tree field that has no entry in trees yet, so callers treat an unfilled tree
// like a missing one.
TreeState* tree(int dialog, int field) {
  DialogState* d = loaded(dialog);
  if (!d) return nullptr;
  const auto it = d->trees.find(field);
  return it == d->trees.end() ? nullptr : &it->second;
}

// The text of a node as the tree shows it: without the access-key marks.
std::string shown_text(const std::string& text) {
  std::string out;
  for (std::size_t k = 0; k < text.size(); ++k) {
    // A mark goes when another character follows it: "&Abrir" gives "Abrir". In "A&&B" the first
    // "&" stays and the second goes, giving "A&B". A "&" at the very end is kept.
    if (text[k] == '&' && k + 1 < text.size() && text[k + 1] != '&') continue;
    out += text[k];
  }
  return out;
}

void tree_event(int dialog, int field, const std::string& what) {
  transcript_event("Arbol", std::to_string(dialog) + " " + std::to_string(field) + " " + what);
}

}  // namespace

bool fill_tree_from_menu(int dialog, int field, int menu) {
  DialogState* d = loaded(dialog);
  if (!d || !is_tree(*d, field) || !find_menu(menu)) return false;
  // Replaces what the field held before, so a selection from an earlier menu cannot outlive it.
  d->trees[field] = TreeState{menu, 0};
  tree_event(dialog, field, "menu " + std::to_string(menu));
  detail::backend().dialog_changed(dialog);
  return true;
}

int tree_selection(int dialog, int field) {
  const TreeState* t = tree(dialog, field);
  return t ? t->selection : 0;
}

int tree_menu(int dialog, int field) {
  const TreeState* t = tree(dialog, field);
  return t ? t->menu : 0;
}

// The program's own selection: unlike user_chooses_tree_node it writes no transcript line.
void set_tree_selection(int dialog, int field, int command) {
  TreeState* t = tree(dialog, field);
  if (!t) return;
  const MenuResource* m = find_menu(t->menu);
  // Command 0 clears the selection and needs no node; any other must be in the menu the tree was
  // filled from.
  if (command != 0 && !(m && find_menu_item(*m, command))) return;
  if (t->selection == command) return;
  t->selection = command;
  detail::backend().dialog_changed(dialog);
}

void show_dialog_in_pane(int dialog, int pane) {
  if (!loaded(dialog) && !load_dialog(dialog)) return;
  if (!window_exists(pane)) return;
  DialogState& d = *loaded(dialog);
  d.shown = true;
  d.pane = pane;
  // The windowed backend places it over the pane.
  const WindowMetrics main = window_metrics(kMainWindow);
  const PixelRect r = client_rect(pane);
  // client_rect counts from the main window's client area, while position is on the screen, so the
  // main client origin is added. With that origin at 36, 92, a pane at 100, 0 puts the dialog at
  // 136, 92.
  d.position = std::pair{main.client_x + r.x, main.client_y + r.y};
  transcript_event("Dialogo", std::to_string(dialog) + " mostrado en el panel " + std::to_string(pane) + " \"" +
                                  dialog_title(dialog) + "\"");
  detail::backend().dialog_shown(dialog);
}

int dialog_pane(int dialog) {
  const DialogState* d = loaded(dialog);
  return d ? d->pane : -1;
}

namespace detail {

bool user_chooses_tree_node(int dialog, int field, int command) {
  TreeState* t = tree(dialog, field);
  const MenuResource* m = t ? find_menu(t->menu) : nullptr;
  const MenuEntry* item = m ? find_menu_item(*m, command) : nullptr;
  // Each lookup above passes a null on, so this one test covers a missing dialog, tree, menu or
  // node.
  if (!item) {
    tree_event(dialog, field, "no tiene el nodo " + std::to_string(command));
    return false;
  }
  t->selection = command;
  tree_event(dialog, field, "elegido " + std::to_string(command) + " \"" + shown_text(item->text) + "\"");
  backend().dialog_changed(dialog);
  return true;
}

void pane_closed(int pane) {
  // Numbers are gathered first because unloading a dialog may change the map being walked.
  std::vector<int> held;
  for (const auto& [number, d] : state().dialogs)
    if (d.pane == pane) held.push_back(number);
  for (int number : held) unload_dialog(number);
}

}  // namespace detail

}  // namespace platform
