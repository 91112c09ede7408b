// The program's resources as the toolkit layer reads them: menus,
// toolbars, dialogs with their fields, bitmaps, icons and cursors.
//
// They are text files compiled into the program (resources/); the first
// look-up parses all of them.  Texts are Latin-1 here.
#pragma once

#include <string>
#include <vector>

#include "platform/toolkit.hpp"

namespace platform {

// ---- menus ------------------------------------------------------------------

struct MenuEntry {
  enum class Kind { Item, Popup, Separator };
  Kind kind = Kind::Item;
  int command = 0;                  // items only
  std::string text;                 // items and popups
  bool enabled = true;              // initial state of an item
  bool checked = false;
  std::vector<MenuEntry> children;  // popups only
};

struct MenuResource {
  int number = 0;
  std::vector<MenuEntry> entries;
};

const MenuResource* find_menu(int number);
// The item of a command anywhere in the menu's tree; nullptr when absent.
const MenuEntry* find_menu_item(const MenuResource& menu, int command);
// Every command of the menu's items, in menu order.
std::vector<int> menu_commands(const MenuResource& menu);

// ---- toolbars -----------------------------------------------------------------

struct ToolbarButton {
  int command = 0;  // 0 for a separator
  std::string text;
};

struct ToolbarResource {
  int number = 0;
  std::string name;
  std::vector<ToolbarButton> buttons;
};

const ToolbarResource* find_toolbar(int number);

// ---- dialogs --------------------------------------------------------------------

enum class FieldKind { Label, Edit, MultiLine, Picture, Button, List, Grid, Progress, Tab, Spin, Check, Radio, Trackbar, Tree };

// A column kind of a grid field: its cells, its first header and the
// default format of its numbers ("(en12.3)"; empty: none).
struct GridKindResource {
  GridColumnKind kind = GridColumnKind::Text;
  std::string header;
  std::string format;
};

// A page of a tab control: the dialog resource it shows and its tab's text.
struct TabPageResource {
  int dialog = 0;
  std::string text;
};

struct FieldResource {
  int number = 0;
  FieldKind kind = FieldKind::Label;
  int x = 0, y = 0, width = 0, height = 0;
  std::string text;
  int bitmap = 0;          // picture fields and buttons
  bool is_default = false; // the default button
  bool read_only = false;
  bool disabled = false;   // "inactivo": greyed out until the program enables it
  std::vector<std::string> items;           // list fields: the entries, in order
  std::vector<GridKindResource> grid_kinds; // grid fields: the column kinds
  int grid_rows = 0;                        // grid fields: rows at loading
  int grid_max_rows = 0;                    // grid fields: most rows (0: no limit)
  int range_min = 0, range_max = 100;       // progress bars, spins and trackbars: the range of their value
  bool checked = false;                     // check boxes and radio buttons: set at loading
  bool group_start = false;                 // radio buttons: the first of a new group
  std::vector<TabPageResource> pages;       // tab controls: their pages, in order
};

struct DialogResource {
  int number = 0;
  std::string caption;
  int width = 0, height = 0;
  std::vector<FieldResource> fields;
};

const DialogResource* find_dialog(int number);
const FieldResource* find_field(const DialogResource& dialog, int field);

// ---- pictures -------------------------------------------------------------------

struct PictureResource {
  enum class Kind { Bitmap, Icon, Cursor, Button };
  Kind kind = Kind::Bitmap;
  int number = 0;
  std::string name;
  int hot_x = 0, hot_y = 0;  // cursors
  int frames = 1;            // animated cursors
  Raster pixels;             // RGBA, top row first
};

const PictureResource* find_bitmap(int number);
const PictureResource* find_icon(int number);
const PictureResource* find_cursor(int number);
// The picture of the toolbar buttons of a command ("boton" in pictures.txt).
const PictureResource* find_button_picture(int command);

// Faults found while parsing the resource files ("menus.txt, línea 3: ...",
// UTF-8); empty when every file is sound.
const std::vector<std::string>& resource_errors();

}  // namespace platform
