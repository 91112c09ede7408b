// What the tests under a display read back from the windowed backend: the
// screen, where windows lie on it, the main menu bar's labels, the X
// windows of the client areas.  (The dialogs' widgets: dialog_windows.cpp.)
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xutil.h>

#include "platform/fltk/windowed_internal.hpp"
#include "platform/windowed.hpp"

namespace platform {

int screen_image(Raster& image) {
  if (!windowed_backend_in_use() || !fl_display) return 1;
  Fl::check();
  XSync(fl_display, False);
  const Window root = RootWindow(fl_display, fl_screen);
  const int width = DisplayWidth(fl_display, fl_screen), height = DisplayHeight(fl_display, fl_screen);
  XImage* x = XGetImage(fl_display, root, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes,
                        ZPixmap);
  if (!x) return 1;
  image.width = width;
  image.height = height;
  image.rgba.assign(static_cast<std::size_t>(width) * height * 4, 255);
  // The masks of the visual say where each component lies in a pixel.
  auto component = [](unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    const unsigned long v = (pixel & mask) >> shift, top = mask >> shift;
    return static_cast<int>(v * 255 / top);
  };
  for (int y = 0; y < height; ++y)
    for (int px = 0; px < width; ++px) {
      const unsigned long p = XGetPixel(x, px, y);
      std::uint8_t* out = &image.rgba[(static_cast<std::size_t>(y) * width + px) * 4];
      out[0] = static_cast<std::uint8_t>(component(p, x->red_mask));
      out[1] = static_cast<std::uint8_t>(component(p, x->green_mask));
      out[2] = static_cast<std::uint8_t>(component(p, x->blue_mask));
    }
  XDestroyImage(x);
  windowed::restore_gl_current();
  return 0;
}

PixelRect screen_client_rect(int win) {
  Fl_Window* top = windowed::main_window();
  if (!windowed_backend_in_use() || !top || !windowed::main_shown() || !window_exists(win)) return {};
  PixelRect r = windowed::toplevel_rect(win);
  r.x += top->x_root();
  r.y += top->y_root();
  return r;
}

std::vector<std::string> menu_bar_labels() {
  std::vector<std::string> out;
  if (!windowed_backend_in_use()) return out;
  const Fl_Menu_Bar* bar = windowed::main_menu_bar();
  if (!bar) return out;
  for (const Fl_Menu_Item* m = bar->menu(); m && m->text; m = m->next()) out.emplace_back(m->text);
  return out;
}

unsigned long window_xid(int win) {
  if (!windowed_backend_in_use()) return 0;
  Fl_Widget* c = windowed::current_content(win);
  if (!c) return 0;
  Fl_Window* w = c->as_window() ? c->as_window() : c->window();
  return w && w->shown() ? fl_xid(w) : 0;
}

}  // namespace platform
