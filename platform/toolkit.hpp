// The toolkit layer: windows, panes, menus, toolbars, the status bar,
// cursors, dialogs, the message queue and the timer.
//
// Its shape follows what the program asks of a GUI toolkit: windows are
// integer handles (0 is the main window), positions and sizes of child
// windows, panes and status-bar parts are relative units 0..9999 of the
// parent's client area, menu items and toolbar buttons are command numbers,
// dialogs and their fields are resource numbers, and every message is a kind
// with a record (REGMENSAJE).
//
// Only the headless backend exists: windows have sizes and rasters but are
// not shown; what a person would have seen goes to the transcript; the
// message queue is fed by a script (see script.hpp) and by post_message.
// Nothing outside platform/ may know which backend runs.
//
// Texts given to the layer are Latin-1.
//
// Headless geometry: the screen is 1280 x 1024 pixels.  The main window's
// frame is a top band of 60 pixels (title and menu bar, upper border
// included) and a border of 4 pixels on the other three sides, so its
// client area is (width - 8) x (height - 64).  A child window has a top
// band of 26 pixels and borders of 4.  The toolkit's default place of a
// child window is the top-left corner of the main window's client area.
// A split divides the client area of the window split with no splitter
// bar: the first pane takes position x extent / 9999 pixels (truncated),
// the second the rest.
//
// Transcript lines (platform/transcript.hpp), one per change a person would
// see; window numbers are handles, rectangles "X Y WIDTH HEIGHT" are client
// areas in pixels of the main window's client area, texts are quoted:
//   Ventana: 0 abierta principal [oculta]
//   Ventana: 0 colocada X Y WIDTH HEIGHT          (outer rectangle on the screen)
//   Ventana: 0 restaurada                         (a hidden main window shown)
//   Ventana: H abierta hija X Y WIDTH HEIGHT ["TITLE"]
//   Ventana: H abierta panel de W X Y WIDTH HEIGHT
//   Ventana: H cerrada
//   Ventana: H titulo "TITLE"                     (when it changes)
//   Ventana: H icono N                            (when it changes)
//   Menu: N instalado | Menu: N no existe
//   Menu: N instalado ventana W                   (a child window's own menu)
//   Menu: N flotante ventana W PX PY              (pixels inside the window)
//   Menu: C texto: TEXT                           (platform/menus.hpp)
//   Elemento: C ventana W activo|inactivo|marcado|desmarcado   (when it changes)
//   Herramientas: N ventana W posicion P          (when it changes; N 0 removes)
//   Herramientas: N ventana W posicion P no existe
//   Estado: partes W1 W2 ...                      (when the layout changes)
//   Estado: K "TEXT"                              (when the text seen changes;
//                                                  trailing blanks are not shown)
//   Cursor: N                                     (when it changes)
//   Dialogo: D mostrado no modal "CAPTION" [en X Y]
//   Dialogo: D mostrado modal "CAPTION"
//   Dialogo: D cerrado con el boton B
//   Dialogo: D descargado
//   Progreso: D F V                               (the value shown, when it changes)
//   Lista: D F "TEXT"                             (the entry shown, when it changes)
//   Dialogo: D pestana P                          (the page shown of a tab control, when it changes)
//   Rejilla: D F R filas, C columnas              (when the shape changes)
//   Rejilla: D F cabecera "H1" "H2" ...           (when a header changes)
//   Rejilla: D F fila R ["HEADING" |] "C1" "C2" ...   (when a visible row changes;
//                                                  a coloured cell is "TEXT"#COLOUR)
//   Rejilla: D F impresa "FILE" | Rejilla: D F no se pudo imprimir
//   Dialogo: Archivo "TITLE" filtro "FILTER" desde PATH   (platform/dialogs.hpp)
//   Dialogo: Guardar "TITLE" filtro "FILTER" desde PATH
//   Dialogo: Directorio "TITLE" desde PATH
//   Dialogo: Color "TITLE" desde R G B
//   Imagen: ventana W "NAME" WIDTH x HEIGHT | Imagen: ventana W portapapeles WIDTH x HEIGHT
//   Imagen: ventana W "NAME" no se pudo guardar | Imagen: ventana W no existe
//   Documento: "PATH"
//   Guion: fin, cierre de la ventana 0
//   Guion: el programa no se cierra; fin del proceso
// and, from the other services of the layer, "Caja:" (message boxes),
// "Editor:" (text editors, platform/editor.hpp) and "Pitido:" (beeps).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// ---- messages ---------------------------------------------------------------

// Message kinds.
inline constexpr int kKey = 1;           // key pressed; value1 the key code
inline constexpr int kMenu = 2;          // menu item chosen; value1 the command
inline constexpr int kPushButton = 3;    // toolbar or dialog push button; value1 the command
inline constexpr int kMouseDown = 4;     // value1 the button (1, 2, 3; 4 and 5 the wheel)
inline constexpr int kMouseUp = 5;
inline constexpr int kMouseMove = 6;
inline constexpr int kExpose = 7;        // window needs repainting
inline constexpr int kResize = 8;
inline constexpr int kCloseRequest = 9;
inline constexpr int kFieldChange = 10; // a dialog field changed; value1 the field left (the one
                                        // changed), value2 the field entered (value1 for a click
                                        // on a check box or radio button, 0 when unknown),
                                        // value3 the dialog
inline constexpr int kTabChange = 11;   // a page of a tab control entered; value1 the tab field,
                                        // value2 the page, value3 the dialog
inline constexpr int kGridSelection = 12;  // cells of a grid selected; value1 the grid, value3 the dialog
inline constexpr int kTimer = 13;
inline constexpr int kCommandEntered = 14;  // a command entered on an editor's command line
inline constexpr int kNoMessage = -1;    // peek found the queue empty

// The message record.
struct REGMENSAJE {
  int win = 0;     // the window the message concerns (0 the main window)
  int value1 = 0;  // command, key or button number
  int value2 = 0;  // key-state bits of mouse messages: 1 Shift, 2 Control, 4 Alt,
                   // 8 and 16 the other mouse buttons held
  int value3 = 0;  // the dialog of a dialog's push button
  int value4 = 0;
  int x = 0;       // pointer position, units 0..9999 of the window
  int y = 0;
};

// Waits for the next message.  Headless: the posted queue first, then the
// script; when the script is over, a close request on the main window.
void wait_message(int& kind, REGMENSAJE& msg);
// Takes the next message without waiting; kind kNoMessage when there is none.
// Headless: the posted queue, then script lines marked to arrive while the
// program is busy ("durante").
void peek_message(int& kind, REGMENSAJE& msg);
// Puts a message at the end of the queue.
void post_message(int kind, const REGMENSAJE& msg);
// Allows a message kind to be delivered (kinds 5, 6, 10, 11 start disabled).
void enable_message_kind(int kind);
// Stops a message kind from being delivered (the timer's, while a rubber
// band is tracked) until it is enabled again.
void disable_message_kind(int kind);
bool message_kind_enabled(int kind);
// Starts the repeating timer; each expiry is a kTimer message (headless:
// only as script time passes).  A period of 0 or less stops it.
void start_timer(int period_ms);
int timer_period_ms();

// The pointer position of a mouse message (units of window win) in integer
// pixels of the window's client area: x from the left, y from the top, each
// units x size / 9999 truncated.  OpenGL counts rows from the bottom: the
// same pixel there is row height - 1 - y.
struct PixelPoint {
  int x = 0, y = 0;
};
PixelPoint pointer_pixels(int win, int x, int y);

// The rubber band of an interactive selection: from a start point (units of
// window win, the button just pressed) the band follows the pointer while
// the user drags, and the release ends it.  Returns kBandCompleted with the
// end point (units) in x1, y1 when the drag was completed; 0 when it was
// cancelled (Escape, or any message other than a move or a release, which
// is kept for the program to read next), x1 and y1 then left.  Moves and the
// release reach the band whether or not their kinds are enabled.
// Headless: the script's moves and release are the drag; the transcript
// tells "Banda: ventana W rectangulo|elipse PX0 PY0 PX1 PY1" (pixels, y from
// the top) or "Banda: ventana W cancelada".
enum class BandShape { Rectangle, Ellipse };
inline constexpr int kBandCompleted = 5;
int rubber_band(int win, BandShape shape, int x0, int y0, int& x1, int& y1);

// ---- windows ------------------------------------------------------------------

inline constexpr int kMainWindow = 0;

// Screen information: 1 width, 2 height in pixels.
int screen_info(int which);

// Opens the main window; flag 128 opens it hidden.
void open_main_window(int flags);
// Places, sizes and shows the main window (pixels) with a menu installed.
void place_main_window(int x, int y, int width, int height, int menu, int flags);
// Restores the main window from a minimised or maximised state.
void restore_main_window();

struct WindowMetrics {
  int client_width = 0, client_height = 0;  // pixels
  int outer_x = 0, outer_y = 0;             // screen position of the outer top-left corner
  int client_x = 0, client_y = 0;           // screen position of the client top-left corner
};
WindowMetrics window_metrics(int win);

// Opens a child window of the main window.  With default_place the toolkit
// chooses where (and, when width or height is not positive, half the client
// area as its size); otherwise x, y, width, height are units of the main
// window's client area.  Returns its handle (> 0, the lowest free one), or
// -1 on failure (no main window, no size).
int open_child_window(int flags, bool default_place, int x, int y, int width, int height,
                      std::string_view title);
// Opens a child window placed in pixels of the main window's client area
// (the free-standing windows).
int open_child_window_pixels(int flags, int x, int y, int width, int height,
                             std::string_view title);
void close_window(int win);
bool window_exists(int win);
void select_window(int win);
int current_window();
void set_window_title(int win, std::string_view title);
std::string window_title(int win);
void set_window_icon(int win, int icon);
int window_icon(int win);

// Splits a window (the main window or a pane) in two panes, side by side
// (left/right) or one above the other (top/bottom), at a position in units
// along the split; each pane gets a style.  Returns the two pane handles.
void split_window(int win, bool side_by_side, int position, int style_first, int style_second,
                  int& first, int& second);

// The pane's or window's client rectangle in pixels, inside the main window.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
};
PixelRect client_rect(int win);

// Clears a window's colour and depth buffers to a colour (0..1 reals).
void clear_window(int win, float red, float green, float blue, float alpha);

// Pictures made when they are asked for.  Where nobody sees a window until
// its picture is read (the headless backend), a drawing layer may keep
// what it drew and hand the toolkit the drawing that makes it: the toolkit
// calls it once, and forgets it, before anything reads or replaces the
// window's picture (its raster, a saved image, a clear, a new placement of
// the windows).  A window that closes forgets its drawing unmade.
// pictures_on_request is false while windows are shown on a screen: they
// draw each frame at once.
bool pictures_on_request();
void set_pending_picture(int win, std::function<void()> draw);
bool picture_pending(int win);
// Makes the kept drawing of a window now, when it has one.
void update_picture(int win);

// Packs three 0..255 components into the toolkit's colour value.
std::int32_t pack_rgb(int red, int green, int blue);

// ---- menus and toolbars ---------------------------------------------------------

// Installs a menu resource on the main window.
void install_menu(int menu);
int installed_menu();
// Item state, kept per window; setting an item that a window does not show
// is harmless.
void set_item_enabled(int win, int item, bool enabled);
void set_item_checked(int win, int item, bool checked);
bool item_enabled(int win, int item);
bool item_checked(int win, int item);
// Shows a floating menu over a window at a point in units.
void show_floating_menu(int menu, int win, int x, int y);
// Installs a menu resource as a child window's own menu bar; its items
// start in their resource state, kept for that window.
void install_window_menu(int win, int menu);
int window_menu(int win);
// Installs a toolbar resource at position 1..4 of a window.
void install_toolbar(int win, int position, int toolbar);
int installed_toolbar(int win, int position);

// ---- status bar -----------------------------------------------------------------

// Lays the main window's status bar out in parts of the given widths (units).
void define_status_bar(std::span<const int> widths);
int status_bar_parts();
std::vector<int> status_bar_widths();
// Writes a text into part k (1-based).
void set_status_text(int part, std::string_view text);
std::string status_text(int part);

// ---- cursors --------------------------------------------------------------------

// Toolkit shapes 0 (arrow) and 6 (pan), or a cursor resource number
// (2006 rotation, 2008 zoom, 2013 busy, 2014 window zoom, 2017 hover pick,
// 2018 selection window).
void set_cursor(int shape);
int cursor();

// ---- dialogs ----------------------------------------------------------------------

// The close box of a dialog, sent as its push button.
inline constexpr int kDialogCloseBox = 2;

// Loads a dialog resource (its fields take their initial texts and
// bitmaps); false when no such dialog exists.
bool load_dialog(int dialog);
void unload_dialog(int dialog);
bool dialog_loaded(int dialog);
// A negative width or height keeps that extent.
void set_dialog_size(int dialog, int width, int height);
std::pair<int, int> dialog_size(int dialog);
// The caption of a loaded dialog: its resource's until the program gives it
// a title (trailing blanks are not shown).
void set_dialog_title(int dialog, std::string_view title);
std::string dialog_title(int dialog);
// Whether the user can use a field of a loaded dialog: every field can
// unless its resource says "inactivo" or the program disabled it.  A
// disabled button cannot be pressed: an answer that presses it is dropped
// ("Dialogo: N boton B inactivo, no se pulsa" in the transcript).
void set_field_enabled(int dialog, int field, bool enabled);
bool field_enabled(int dialog, int field);
// Shows a loaded dialog: modeless at a pixel position (or the default
// position), or modal (loaded first when it is not).  Headless: the next
// queued answer of the dialog (push_dialog_*_answer, the script's "dialogo"
// lines) fills its fields when it is shown; its button closes a modal
// dialog, and for a modeless one arrives as a push-button message (value1
// the button, value3 the dialog).  A modal dialog with no answered button
// closes with its default button, or with the close box when it has none.
void show_dialog_modeless(int dialog, std::optional<std::pair<int, int>> position);
void show_dialog_modal(int dialog);
// The same shown at a pixel position ("Dialogo: D mostrado modal "CAPTION" en X Y").
void show_dialog_modal(int dialog, std::pair<int, int> position);
// The button that closed the last modal showing of a loaded dialog.
int dialog_exit_button(int dialog);
// Queues field values and the closing button of the next showing of a
// dialog: field answers gather until a button answer ends the showing.  A
// button answer for a modeless dialog that is up, with nothing queued
// before it, is pressed at once (a push-button message).
void push_dialog_field_answer(int dialog, int field, std::string text);
void push_dialog_button_answer(int dialog, int button);
// Field values of a loaded dialog.
void set_field_bitmap(int dialog, int field, int bitmap);
int field_bitmap(int dialog, int field);
void set_field_text(int dialog, int field, std::string_view text);
std::string field_text(int dialog, int field);
// The value of a progress bar, kept inside the range of its resource.
void set_field_value(int dialog, int field, int value);
int field_value(int dialog, int field);
// The field that has the input focus of a loaded dialog.
void set_field_focus(int dialog, int field);
int field_focus(int dialog);

// Integer spins hold a value: the program puts any value; what the user
// types is kept inside the field's range (that of its resource until the
// program sets another; a range whose highest is below its lowest is the
// lowest alone), and text that is no integer leaves the value as it was.
void set_field_range(int dialog, int field, int lowest, int highest);
std::pair<int, int> field_range(int dialog, int field);
void set_field_integer(int dialog, int field, int value);
int field_integer(int dialog, int field);
// Check boxes: ticked or not (the user's texts "1"/"si" tick, "0"/"no" untick).
// Radio buttons are set or not alike, and setting one clears the others of
// its group (the run of radio buttons of the resource it belongs to).
void set_field_checked(int dialog, int field, bool checked);
bool field_checked(int dialog, int field);
// Trackbars hold a position in their range like a spin: set_field_range,
// set_field_integer and field_integer serve them, and the user moving one
// sends a field-change message (value1 the trackbar).
// Sets a radio button and clears the others of its group.
void set_radio_button(int dialog, int field);
// The radio button that is set in the group of a radio button; 0 none.
int radio_button(int dialog, int field);
// Colours of a field's text and background (r + 256 g + 65536 b), or
// kDefaultColour for the toolkit's own.
inline constexpr int kDefaultColour = -1;
void set_field_colours(int dialog, int field, int text, int background);
int field_text_colour(int dialog, int field);
int field_background_colour(int dialog, int field);

// Tab controls: each page is a dialog resource of its own (a child dialog
// with its own fields), loaded and unloaded with the dialog that holds the
// tab control and seen while it is up and its page is the one shown.  The
// first page is shown at loading; the user entering another page sends a
// kTabChange message.
void set_tab_page(int dialog, int tab, int page);
int tab_page(int dialog, int tab);

// List fields (combo boxes) hold the entries of their resource; the entry
// shown is the field's text (set_field_text chooses it, field_text reads
// it).  Grid fields hold rows x columns cells; each column is of one of the
// column kinds of the grid's resource, a text, a real or an integer column
// with its first header and the default format of its numbers.  Columns and
// rows are numbered from 1; cells and headers outside the grid are ignored
// (and read empty).  A number cell keeps its value and shows the text the
// program made of it (set_grid_text on a number column keeps the number
// the text reads as).  A grid's resource may give it a most rows: more are
// not given.  Rows have headings of their own (empty until set) and each
// cell a text colour (kDefaultColour until set).  The headless backend
// records what changed in the lists and grids of a dialog that is up each
// time the program shows it or asks for a message (the "Lista:" and
// "Rejilla:" lines above); of a grid only its visible rows, those that fit
// its height under the headings (one row per kGridRowPixels).
enum class GridColumnKind { Text, Real, Integer };
inline constexpr int kGridRowPixels = 18;
std::vector<std::string> list_items(int dialog, int field);
// The program may give a list field entries of its own in place of its
// resource's (until the dialog is unloaded); the entry shown becomes the
// first.  The selected entry by position (1-based; 0 none or not an entry).
void set_list_items(int dialog, int field, std::span<const std::string> items);
int list_selection(int dialog, int field);
void set_list_selection(int dialog, int field, int index);
void set_grid_rows(int dialog, int field, int rows);
int grid_max_rows(int dialog, int field);
// One column of each kind given (1-based kinds of the resource); headers
// go back to their kind's.
void set_grid_columns(int dialog, int field, std::span<const int> kinds);
int grid_rows(int dialog, int field);
int grid_columns(int dialog, int field);
GridColumnKind grid_column_kind(int dialog, int field, int column);
void set_grid_header(int dialog, int field, int column, std::string_view text);
std::string grid_header(int dialog, int field, int column);
void set_grid_text(int dialog, int field, int column, int row, std::string_view text);
void set_grid_real(int dialog, int field, int column, int row, double value, std::string_view shown);
std::string grid_text(int dialog, int field, int column, int row);
double grid_real(int dialog, int field, int column, int row);
// The default format of a column's kind ("(en12.3)"; empty when none).
std::string grid_column_format(int dialog, int field, int column);
void set_grid_integer(int dialog, int field, int column, int row, int value);
void set_grid_row_header(int dialog, int field, int row, std::string_view text);
std::string grid_row_header(int dialog, int field, int row);
void set_grid_cell_colour(int dialog, int field, int column, int row, int colour);
int grid_cell_colour(int dialog, int field, int column, int row);
// Empties every cell, row heading and colour, and the selection; the shape
// and the column headings stay.
void clear_grid(int dialog, int field);

// A range of cells; all 0 when nothing is selected.
struct GridRange {
  int first_column = 0, last_column = 0, first_row = 0, last_row = 0;
};
// The cells the user selected: a heading click selects its column's rows,
// the top-left corner the whole grid.  Sorting and clearing forget it.
GridRange grid_selection(int dialog, int field);
void set_grid_selection(int dialog, int field, GridRange range);
// Sorts the rows (cells, row headings and colours together) by a column,
// stably: kSortAscending or kSortDescending, numbers by value and texts by
// their characters, empty cells last either way.
inline constexpr int kSortDescending = 4, kSortAscending = 5;
void sort_grid(int dialog, int field, int column, int code);
// Writes a range of a grid to a file (Latin-1): tab-separated text, a line
// of headings then a line per row, or an HTML page with the title and a
// table (its charset declared); a first column of row headings when a row
// of the range has one.  0, or 1 when the file cannot be written.
int export_grid_text(int dialog, int field, GridRange range, std::string_view path);
int export_grid_html(int dialog, int field, GridRange range, std::string_view title, std::string_view path);
// Prints a range of a grid under the title: headless, a text page into the
// file the print namer gives (set_print_namer); 0, or 1 when it cannot.
int print_grid(int dialog, int field, GridRange range, std::string_view title);

// ---- images -------------------------------------------------------------------------

// Saves a window's image to a file whose extension chooses the format
// (".png", ".jpg"/".jpeg"); an empty name copies it to the clipboard.  0, or
// 1 on failure.
int save_window_image(int win, std::string_view path);
// The pixels of a window (RGBA, top row first), for the drawing layers.
struct Raster {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};
Raster& window_raster(int win);

// ---- folders ------------------------------------------------------------------------

// Folders of the program, by their program paths (Latin-1, '/' or '\\').
bool folder_exists(std::string_view path);
// Makes a folder and the folders above it that are missing; 0, or 1 on failure.
int make_folder(std::string_view path);
// Removes a folder with everything in it, only when it lies strictly inside
// the folder `within` (a folder reached through a link does not count as
// inside).  0 removed or absent, 1 refused or failed.
int remove_folder(std::string_view path, std::string_view within);

// ---- random numbers -------------------------------------------------------------------

// A uniform random number in [0, 1) from the toolkit's own generator, apart
// from every generator of the computations; its seed can be fixed (tests do).
double uniform_random();
void seed_uniform_random(std::uint32_t seed);

// ---- documents ----------------------------------------------------------------------

// Opens a document with the desktop's viewer; headless it is only recorded.
void open_document(std::string_view path);

// The name of the file into which the next printed page goes (Latin-1): the
// pages of the grids and of the text editors.
void set_print_namer(std::function<std::string()> namer);
std::string next_print_name();

// ---- start and end --------------------------------------------------------------------

void init_toolkit();
// Releases the drawing resources and ends the toolkit's graphics.
void end_toolkit();
// Forgets every window, menu, dialog, message and state (tests).
void reset_toolkit();

}  // namespace platform
