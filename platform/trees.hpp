// Tree fields of dialogs, and dialogs held in a pane of a window.
//
// A tree field ("arbol" in the dialog resources) shows the popups and items
// of a menu resource as branches and leaves; the node the user selects is
// read back as the command number of its item.  Selecting a leaf sends a
// field-change message (kind 10, value1 and value2 the tree field, value3
// the dialog), as a click on a check box does.  The script selects a node
// with "arbol D F N" (platform/script.hpp).
//
// A dialog held in a pane is shown inside that pane instead of a window of
// its own; it is unloaded when the pane closes.
//
// Transcript lines:
//   Arbol: D F menu M              (the tree filled from menu M)
//   Arbol: D F elegido N "TEXT"    (the user selected the node of command N)
//   Arbol: D F no tiene el nodo N  (a script line names a node the tree lacks)
//   Dialogo: D mostrado en el panel W "CAPTION"
#pragma once

#include <vector>

namespace platform {

// Fills a tree field of a loaded dialog from a menu resource; no node is
// selected.  False when the dialog, the tree field or the menu is missing.
bool fill_tree_from_menu(int dialog, int field, int menu);
// The command of the selected node (0 when none is, or for a branch).
int tree_selection(int dialog, int field);
// Selects the node of a command (0 none); a command the tree lacks is ignored.
void set_tree_selection(int dialog, int field, int command);
// The menu resource a tree was filled from (0 none).
int tree_menu(int dialog, int field);

// Shows a dialog (loaded first when it is not) inside a pane of a window.
void show_dialog_in_pane(int dialog, int pane);
// The pane that holds a loaded dialog; -1 when it is in none.
int dialog_pane(int dialog);

}  // namespace platform
