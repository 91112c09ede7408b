/*
 * Plays the user for windows of another client by sending synthetic events through the X server.
 * Each call opens a connection of its own to the named display, builds one event structure, sends
 * it and closes the connection on return, so no connection is kept between calls. Pointer events
 * share one builder, which turns screen points into window coordinates. If the display can't be
 * opened, the senders return silently and the window search gives 0.
 */
#include "x_events.hpp"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <memory>

namespace windows_test {

namespace {

struct Closer {
  void operator()(Display* d) const { XCloseDisplay(d); }
};
using Connection = std::unique_ptr<Display, Closer>;

// An event to a window that has just gone is no fault of the test: the
// server's error is ignored instead of ending the process.
int ignore_error(Display*, XErrorEvent*) { return 0; }

// A busy server may turn a connection away for a moment: try again.
Connection open(const std::string& name) {
  // Xlib keeps one error handler for the whole process, so this also covers its other Xlib
  // connections and stays set after this one closes.
  XSetErrorHandler(ignore_error);
  // Twenty tries 50 ms apart: about a second of waiting before giving up with null.
  for (int k = 0; k < 20; ++k) {
    if (Display* d = XOpenDisplay(name.c_str())) return Connection(d);
    usleep(50'000);
  }
  return nullptr;
}

// The mask selects the clients that receive the event. XSync waits until the server has handled
// the request, before the caller closes the connection.
void send(Display* d, Window w, XEvent& e, long mask) {
  XSendEvent(d, w, True, mask, &e);
  XFlush(d);
  XSync(d, False);
}

// A pointer event at a point of the screen, as the server gives it to a
// top-level window: in the window's coordinates, with the child window
// under the point.
XEvent pointer_event(Display* d, Window w, int type, int screen_x, int screen_y, unsigned state) {
  XEvent e{};
  e.xbutton.type = type;
  e.xbutton.display = d;
  e.xbutton.window = w;
  e.xbutton.root = DefaultRootWindow(d);
  e.xbutton.time = CurrentTime;
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(d, DefaultRootWindow(d), w, screen_x, screen_y, &x, &y, &child);
  e.xbutton.subwindow = child;
  e.xbutton.x = x;
  e.xbutton.y = y;
  e.xbutton.x_root = screen_x;
  e.xbutton.y_root = screen_y;
  e.xbutton.state = state;
  e.xbutton.same_screen = True;
  return e;
}

// Bits 0..2 stand for buttons 1..3: held = 5 gives Button1Mask | Button3Mask.
unsigned button_mask(int held) {
  unsigned m = 0;
  if (held & 1) m |= Button1Mask;
  if (held & 2) m |= Button2Mask;
  if (held & 4) m |= Button3Mask;
  return m;
}

}  // namespace

// Looks only at direct children of the root and compares the instance part of WM_CLASS.
unsigned long find_toplevel(const std::string& display_name, const std::string& name) {
  const Connection c = open(display_name);
  if (!c) return 0;
  Display* d = c.get();
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return 0;
  for (unsigned k = 0; k < count && !found; ++k) {
    XClassHint hint{};
    XWindowAttributes a{};
    // A window may go after the tree was read; these calls then return zero and it is skipped.
    if (XGetWindowAttributes(d, children[k], &a) && a.map_state == IsViewable && XGetClassHint(d, children[k], &hint)) {
      if (hint.res_name && name == hint.res_name) found = children[k];
      if (hint.res_name) XFree(hint.res_name);
      if (hint.res_class) XFree(hint.res_class);
    }
  }
  if (children) XFree(children);
  return found;
}

void send_close(const std::string& display_name, unsigned long window) {
  const Connection c = open(display_name);
  if (!c) return;
  Display* d = c.get();
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // With an empty mask the event goes to the client that created the window.
  send(d, window, e, NoEventMask);
}

void send_key(const std::string& display_name, unsigned long window, const std::string& key) {
  const Connection c = open(display_name);
  if (!c) return;
  Display* d = c.get();
  XEvent e{};
  e.xkey.type = KeyPress;
  e.xkey.display = d;
  e.xkey.window = window;
  e.xkey.root = DefaultRootWindow(d);
  e.xkey.time = CurrentTime;
  e.xkey.same_screen = True;
  // The state stays zero, so a symbol that needs Shift arrives as its unshifted key.
  e.xkey.keycode = XKeysymToKeycode(d, XStringToKeysym(key.c_str()));
  send(d, window, e, KeyPressMask);
  e.xkey.type = KeyRelease;
  send(d, window, e, KeyReleaseMask);
}

void send_button(const std::string& display_name, unsigned long window, int button, bool press, int x, int y) {
  const Connection c = open(display_name);
  if (!c) return;
  Display* d = c.get();
  // A release names the button that was held.
  XEvent e = pointer_event(d, window, press ? ButtonPress : ButtonRelease, x, y, press ? 0 : button_mask(1 << (button - 1)));
  e.xbutton.button = static_cast<unsigned>(button);
  send(d, window, e, press ? ButtonPressMask : ButtonReleaseMask);
}

void send_motion(const std::string& display_name, unsigned long window, int held, int x, int y) {
  const Connection c = open(display_name);
  if (!c) return;
  Display* d = c.get();
  XEvent e = pointer_event(d, window, MotionNotify, x, y, button_mask(held));
  // Set after the builder, because the motion and button layouts differ after state.
  e.xmotion.is_hint = NotifyNormal;
  send(d, window, e, PointerMotionMask | ButtonMotionMask);
}

}  // namespace windows_test
