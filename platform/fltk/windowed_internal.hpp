// The windowed backend's own parts, shared by its source files: FLTK 1.3
// widgets that show the toolkit's state (toolkit_internal.hpp).  Only the
// files of platform/fltk/ include this header.
//
// The main window is an X toplevel: the menu bar and the toolbar band over
// the client area, the status bar under it.  The client area has the size
// and the pixel rules of the headless backend, and lies where that
// backend's window_metrics puts it on the screen; child windows and panes
// are drawn inside it (a title band of 26 pixels and borders of 4 round a
// child window's client area, as headless), each client area filled by
// its content: the window's raster, its OpenGL surface or its editor.
#pragma once

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Widget.H>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/backend.hpp"
#include "platform/toolkit.hpp"

class Fl_Menu_Bar;
class Fl_Window;

namespace platform::windowed {

// The bands of the main toplevel round its client area, pixels.
inline constexpr int kMenuBarHeight = 25;
inline constexpr int kToolbarHeight = 30;
inline constexpr int kTopBand = kMenuBarHeight + kToolbarHeight;
inline constexpr int kStatusHeight = 24;
// The part of the headless top band that lies above the toplevel: the
// client area sits at the same place on the screen.
inline constexpr int kHeadlessTopBand = 60;
inline constexpr int kHeadlessBorder = 4;

// Makes a group the one that widgets made in its life join (nullptr: none),
// and gives the one before back: a widget made while FLTK builds another
// group would join that group.
class GroupScope {
 public:
  explicit GroupScope(Fl_Group* group) : saved_(Fl_Group::current()) { Fl_Group::current(group); }
  ~GroupScope() { Fl_Group::current(saved_); }
  GroupScope(const GroupScope&) = delete;
  GroupScope& operator=(const GroupScope&) = delete;

 private:
  Fl_Group* saved_;
};

// Latin-1 inside the layer, UTF-8 in the widgets.
std::string utf8(std::string_view latin1);
std::string latin1(std::string_view utf8);

// A pixel of a window's client area in the layer's units (the inverse of
// the pixel rule: units x extent / 9999 truncated gives the pixel back).
int to_units(int pixel, int extent);

// Whether a script is the user: widgets then take no input of their own.
bool scripted();
// A message of the user: queued for wait_message, unless a script is the
// user.  A move replaces a move of the same window still waiting, so that
// a slow frame does not fall behind.
void post_user(int kind, const REGMENSAJE& msg);
// The window that gets the keys typed outside any text field.
void set_active_window(int win);
int active_window();

// An image of a raster (copied), for icons, pictures and cursors.
std::unique_ptr<Fl_RGB_Image> image_of(const Raster& raster);
// The current X display of FLTK, as Xlib's Display.
struct _XDisplay* x_display();

// ---- windows (frames.cpp) ------------------------------------------------------------

// The view of a window follows its state: made, placed, titled ...; the
// view of a window that is no longer in the state goes.  sync_window(0)
// places every window, as the main window's size moves them all.
void sync_window(int win);
void drop_window(int win);
// Item states and texts of a window's menu and toolbars (-1: every window).
void sync_items(int win);
void sync_status_bar();
void sync_cursor();
// A floating menu at a point of a window (pixels): the user's choice is a
// menu message.
void popup_menu(int menu, int win, int px, int py);
// The rubber band drawn over a window's client area, XOR, or taken off.
void draw_band(int win, BandShape shape, PixelPoint from, PixelPoint to, bool shown);
// Shows the rasters that changed since they were last shown.
void refresh_rasters();
// Every window view goes (the toolkit is reset or ends).
void forget_windows();
// The main toplevel and its menu bar, nullptr when it is not made.
Fl_Window* main_window();
Fl_Menu_Bar* main_menu_bar();
bool main_shown();

// What fills a window's client area.
enum class Content { Raster, Gl, Editor };
// The content widget of a window, made of that kind (in place of another)
// when it is not; nullptr when the window has no view.
Fl_Widget* content(int win, Content kind);
// The content widget a window has now; nullptr when none.
Fl_Widget* current_content(int win);
// The client area of a window in coordinates of the main toplevel.
PixelRect toplevel_rect(int win);
// Events of a content widget that are the user's pointer and keys:
// messages of window win.  1 when taken.
int user_event(int win, int event, Fl_Widget& widget);
// The content widget was redrawn by FLTK (an expose): nothing else to do
// unless a raster is shown.
void draw_raster(int win, int x, int y, int width, int height);

// ---- OpenGL (gl_windows.cpp) ---------------------------------------------------------

std::unique_ptr<Fl_Widget> make_gl_view(int win, PixelRect r);
detail::GlTargets& glx_targets();
// Makes the context of the window that the program had current again
// (FLTK's drawing of another window may have taken it).
void restore_gl_current();

// ---- editors (editor_view.cpp) -------------------------------------------------------

std::unique_ptr<Fl_Widget> make_editor_view(int win, PixelRect r);
// The editor view shows the editor state of its window.
void sync_editor(Fl_Widget& view, int win);

// ---- dialogs, boxes and choosers (dialog_windows.cpp, boxes.cpp) ----------------------

void sync_dialog(int dialog);
void show_dialog(int dialog);
int run_modal_dialog(int dialog, std::optional<int> answered, int fallback);
void drop_dialog(int dialog);
void sync_dialogs();  // those that changed since they were last shown
void forget_dialogs();

std::optional<std::string> run_chooser(detail::Chooser kind, std::string_view title, std::string_view filter,
                                       std::string_view start, detail::QueuedName queued);
std::optional<Rgb> run_colour_chooser(std::string_view title, Rgb start, detail::QueuedColour queued);
bool run_box(std::string_view title, std::string_view text, BoxIcon icon, bool question,
             std::optional<bool> queued, bool fallback);

// Runs the event loop until done() is true (a modal window of our own).
template <typename Done>
void run_until(Done done) {
  while (!done() && Fl::first_window()) Fl::wait();
}

}  // namespace platform::windowed
