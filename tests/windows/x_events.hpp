// Events the tests send through the X server, as a person's keys, buttons
// and close boxes reach the windows (Xlib stays in x_events.cpp: its macros
// clash with GoogleTest's).
#pragma once

#include <string>

namespace windows_test {

// The mapped top-level window whose class is `name` on a display; 0 when
// there is none.
unsigned long find_toplevel(const std::string& display_name, const std::string& name);
// The window manager's close request (WM_DELETE_WINDOW) to a top-level window.
void send_close(const std::string& display_name, unsigned long window);
// A key press and release of an X key symbol ("Right", "Up", "a") in a window.
void send_key(const std::string& display_name, unsigned long window, const std::string& key);
// A button press or release, or a move with buttons held (a mask of
// buttons 1..3 in bits 0..2), at a point of the screen, to the top-level
// window under it.
void send_button(const std::string& display_name, unsigned long window, int button, bool press, int screen_x,
                 int screen_y);
void send_motion(const std::string& display_name, unsigned long window, int held, int screen_x, int screen_y);

}  // namespace windows_test
