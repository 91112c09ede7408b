// State of the toolkit shared by its source files and its backends
// (backend.hpp).  Nothing outside platform/ includes this header.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/resources.hpp"
#include "platform/toolkit.hpp"

namespace platform::detail {

// The main window's frame: a band of title and menu bar over the client
// area, and a border round the rest.
inline constexpr int kMainTopBand = 60;
inline constexpr int kMainBorder = 4;
// A child window's frame: its title bar and border.
inline constexpr int kChildTopBand = 26;
inline constexpr int kChildBorder = 4;
inline constexpr int kUnits = 9999;

struct ItemState {
  bool enabled = true;
  bool checked = false;
};

// A window divided in two panes.
struct Split {
  bool side_by_side = true;
  int position = 5000;  // units along the split
  int first = -1, second = -1;
};

struct Window {
  enum class Kind { Main, Child, Pane };
  Kind kind = Kind::Main;
  int parent = -1;          // panes: the window split; children: 0
  bool first_pane = true;   // panes: the left or top half
  int style = 0;            // panes
  int flags = 0;
  bool hidden = false;
  // Main window: outer rectangle on the screen.  Child window: outer
  // rectangle in pixels of the main window's client area.
  int x = 0, y = 0, width = 0, height = 0;
  std::optional<Split> split;
  std::string title;
  int icon = 0;
  Raster raster;
  // The drawing that brings the raster up to date, kept until the picture
  // is asked for (set_pending_picture).
  std::function<void()> pending_picture;
  std::array<int, 4> toolbars{};
  int menu = 0;             // child windows: the menu resource of their own menu bar
  std::map<int, ItemState> items;
};

// The text editor of a window (editor.cpp).
struct EditorState {
  std::string file;        // program path of the file shown; "" none
  std::string filter;      // of its open and save dialogs
  std::string text;        // Latin-1
  bool utf8 = false;       // the file is UTF-8 on the disk, and is written back so
  int options = 0;
  int font = 0, size = 0;
  bool modified = false;
  std::string prompt, command;                // the command line
  std::string prompt_told, command_told;      // what the transcript told of it last
  std::size_t selection_begin = 0, selection_end = 0;  // 0-based, [begin, end)
  std::vector<std::string> undo, redo;         // texts before and after changes
  std::string find, replace;                   // the texts of the search commands
  std::set<int> bookmarks;                     // marked lines, 1-based
};

// A grid field's cells, row by row, and what the transcript told of it last.
// Invariants: cells.size() == rows * columns.size(); row_headers.size() ==
// rows; 0 <= rows <= max_rows when max_rows > 0.
struct GridState {
  std::vector<GridKindResource> kinds;  // of the resource
  std::vector<int> columns;             // kind (1-based) of each column
  int rows = 0;
  int max_rows = 0;                     // 0: no limit
  std::vector<std::string> headers;
  std::vector<std::string> row_headers;
  struct Cell {
    std::string text;
    double value = 0.0;
    std::int32_t colour = kDefaultColour;
  };
  std::vector<Cell> cells;              // rows x columns, row by row
  GridRange selection;
  int visible_rows = 1;                 // the rows its height shows
  bool touched = true;  // set since the transcript was last told
  int rows_told = -1, columns_told = -1;
  std::vector<std::string> headers_told, rows_text_told;

  Cell& at(int column, int row) {
    return cells[static_cast<std::size_t>(row - 1) * columns.size() + static_cast<std::size_t>(column - 1)];
  }
  const Cell& at(int column, int row) const {
    return cells[static_cast<std::size_t>(row - 1) * columns.size() + static_cast<std::size_t>(column - 1)];
  }
  GridColumnKind kind_of(int column) const {
    return kinds[static_cast<std::size_t>(columns[static_cast<std::size_t>(column - 1)] - 1)].kind;
  }
};

// A tree field: the menu resource it was filled from and the command of
// the node selected (0 none).
struct TreeState {
  int menu = 0;
  int selection = 0;
};

struct DialogState {
  const DialogResource* resource = nullptr;
  int width = 0, height = 0;
  std::set<int> disabled;  // fields the user cannot use
  std::map<int, std::string> texts;
  std::map<int, int> bitmaps;
  std::map<int, GridState> grids;
  std::map<int, std::vector<std::string>> list_entries;  // list fields: entries the program gave
  std::map<int, std::string> lists_seen;  // list fields: the entry the transcript told last
  std::optional<std::string> title;  // set by the program in place of the resource's caption
  std::map<int, int> values;       // progress bars, spins and check boxes
  std::map<int, int> values_seen;  // progress bars: the value the transcript told last
  std::map<int, std::pair<int, int>> ranges;   // spins: the range the program set
  std::map<int, std::pair<int, int>> colours;  // text and background of fields
  std::map<int, int> pages;        // tab controls: the page shown
  int parent = 0;                  // a page of a tab control: the dialog that holds it
  int pane = -1;                   // the pane that holds it (show_dialog_in_pane), -1 none
  std::map<int, TreeState> trees;  // tree fields
  int focus = 0;                   // the field that has the input focus
  bool shown = false;
  std::optional<std::pair<int, int>> position;  // a modeless showing's place on the screen
  int exit_button = 0;
};

// Field values and the closing button for one showing of a dialog.
struct DialogAnswer {
  std::vector<std::pair<int, std::string>> fields;
  std::optional<int> button;
};

struct ToolkitState {
  std::map<int, Window> windows;  // 0 is the main window, when open
  int current = 0;
  int menu = 0;
  std::vector<int> status_widths;
  std::vector<std::string> status_texts;
  int cursor = 0;
  std::map<int, DialogState> dialogs;
  std::map<int, std::deque<DialogAnswer>> answers;
  std::deque<std::pair<int, REGMENSAJE>> posted;
  std::set<int> disabled_kinds{kMouseUp, kMouseMove, 10, 11};
  int timer_ms = 0;
  std::int64_t timer_phase_ms = 0;  // time since the last expiry
  std::map<int, EditorState> editors;  // by window
  std::string clipboard;               // the editors' cut and copied text
};

ToolkitState& state();
Window* find_window(int win);

// The script's share of the message queue (script.cpp).  waiting: the
// program waits (every script line may run) or only peeks (only the lines
// marked "durante").  True when a message was produced.
bool script_message(bool waiting, int& kind, REGMENSAJE& msg);
void reset_script();
// A status text the program shows (Latin-1): the moment of a "durante tras" line.
void script_status_text(std::string_view text);

// Writes to the transcript what changed in the lists and grids of the
// dialogs that are up (dialog_resources.cpp).
void tell_dialog_changes();
// The grid field of a loaded dialog; nullptr when there is none.
GridState* find_grid(int dialog, int field);
// The user enters a page of a tab control of a loaded dialog: the tab field
// that holds it, or 0 when no tab of the dialog has that page.
int user_enters_page(int dialog, int page);
// The user changes a field of a loaded dialog to a text (a list: chooses
// that entry); false when the dialog is not loaded.
bool user_changes_field(int dialog, int field, const std::string& text);
// The user clicks a check box (ticking or unticking it) or a radio button
// (setting it) of a loaded dialog; false when the field is neither.
bool user_clicks_field(int dialog, int field);
// Whether a field of a loaded dialog is a check box or a radio button.
bool field_is_choice(int dialog, int field);
// The user selects the node of a command in a tree field of a loaded
// dialog (trees.cpp); false when there is no such tree or node.
bool user_chooses_tree_node(int dialog, int field, int command);
// A pane closes: the dialogs it holds are unloaded with it (trees.cpp).
void pane_closed(int pane);

// Carries out an editor command that arrived as a menu selection of a window
// with an editor (editor.cpp); false when the message is no such command.
bool serve_editor_command(int kind, const REGMENSAJE& msg);
// The user types a line into the command line of a window's editor (the
// "command entered" message is the caller's): false when it has none.
bool user_enters_command(int win, const std::string& text);

}  // namespace platform::detail
