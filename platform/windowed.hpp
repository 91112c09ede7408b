// The windowed backend of the toolkit layer: real windows on the X display.
//
// The program starts with the headless backend; the program's entry point
// chooses this one before the toolkit starts.  Under it the windows, menus,
// toolbars, status bar, dialogs, boxes, choosers and editors of the layer
// are shown as they are kept, and what the user does there becomes the
// layer's messages.  When a script is loaded (script.hpp) its lines stay
// the user: they become the same messages and answers as headless, the
// real windows show what they do, and the transcript is the same.
#pragma once

#include <string>
#include <vector>

#include "platform/toolkit.hpp"

namespace platform {

// Whether the program was built with the windowed backend.
bool windowed_backend_built();
// Whether a display can be opened (the one DISPLAY names).
bool display_available();
// Opens the display and makes the windowed backend the toolkit's (the
// toolkit is reset); false, with the headless backend left in place, when
// no display can be opened.
bool use_windowed_backend();
// Puts the headless backend back (the toolkit is reset).
void use_headless_backend();
// Whether the windowed backend is the toolkit's.
bool windowed_backend_in_use();

// ---- what the tests under a display read back -------------------------------------

// The whole screen as the X server holds it (RGBA, top row first); 0, or 1
// without the windowed backend.
int screen_image(Raster& image);

// Where a window's client area lies on the screen, pixels; all 0 when the
// window is not shown.
PixelRect screen_client_rect(int win);

// The widgets of a loaded dialog's fields as they stand (the dialog's
// window made when it was first shown): the field, its place and size in
// the dialog, and the text it shows (UTF-8).
struct FieldWidget {
  int field = 0;
  int x = 0, y = 0, width = 0, height = 0;
  std::string text;
};
std::vector<FieldWidget> dialog_widgets(int dialog);

// The labels of the main window's menu bar, in order (UTF-8, "&" kept).
std::vector<std::string> menu_bar_labels();

// The X window of a window's client area (for events the tests send); 0
// when it is not shown.
unsigned long window_xid(int win);

}  // namespace platform
