// State of the headless toolkit shared by its source files.  Nothing
// outside platform/ includes this header.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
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
inline constexpr int kScreenWidth = 1280;
inline constexpr int kScreenHeight = 1024;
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
  std::array<int, 4> toolbars{};
  std::map<int, ItemState> items;
};

// A grid field's cells, row by row, and what the transcript told of it last.
struct GridState {
  std::vector<GridKindResource> kinds;  // of the resource
  std::vector<int> columns;             // kind (1-based) of each column
  int rows = 0;
  std::vector<std::string> headers;
  struct Cell {
    std::string text;
    double value = 0.0;
  };
  std::vector<Cell> cells;              // rows x columns, row by row
  bool touched = true;  // set since the transcript was last told
  int rows_told = -1, columns_told = -1;
  std::vector<std::string> headers_told, rows_text_told;
};

struct DialogState {
  const DialogResource* resource = nullptr;
  int width = 0, height = 0;
  std::map<int, std::string> texts;
  std::map<int, int> bitmaps;
  std::map<int, GridState> grids;
  std::map<int, std::string> lists_seen;  // list fields: the entry the transcript told last
  bool shown = false;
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
// The user changes a field of a loaded dialog to a text (a list: chooses
// that entry); false when the dialog is not loaded.
bool user_changes_field(int dialog, int field, const std::string& text);

}  // namespace platform::detail
