// OpenGL targets of the windowed backend: each window that draws with
// OpenGL gets an Fl_Gl_Window over its client area (RGBA, 8 bits a
// component, a 24-bit depth buffer, double-buffered) and a GLX context of
// its own, all made sharing with one root context, so that every window
// calls the lists compiled in any other; the fixed list numbers are held
// as in the headless backend.  Making a window current stands for the
// toolkit's selection of its OpenGL target.
//
// The end of each frame reads the picture back into the window's raster,
// so that saved images are what the window shows.  A buffer swap first
// puts the frame into the front buffer too: drawing into the front buffer
// (an interaction frame) then goes over the frame on the screen, as on a
// display whose front buffer is what it shows, whatever the driver does
// with its front buffer at a swap.
#include <FL/Fl_Gl_Window.H>
#include <FL/x.H>
#include <GL/glx.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "platform/fltk/windowed_internal.hpp"
#include "platform/toolkit_internal.hpp"

namespace platform::windowed {

namespace {

constexpr GLuint kFirstFixedList = 2302;
constexpr GLuint kLastFixedList = 2312;

// The visual of every OpenGL window, and of the contexts made for them.
const int kAttributes[] = {GLX_RGBA, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, GLX_ALPHA_SIZE, 8,
                           GLX_DEPTH_SIZE, 24, GLX_DOUBLEBUFFER, None};

using WindowPosFn = void (*)(GLint, GLint);

struct Target {
  GLXContext context = nullptr;
  int width = 0, height = 0;
};

struct Glx {
  bool tried = false;
  bool ok = false;
  XVisualInfo* visual = nullptr;
  GLXContext root = nullptr;
  bool fixed_lists = false;
  WindowPosFn window_pos = nullptr;
  std::map<int, Target> targets;
  int current = -1;
};

Glx& glx() {
  static Glx g;
  return g;
}

Display* display() { return fl_display; }

bool start() {
  Glx& g = glx();
  if (g.tried) return g.ok;
  g.tried = true;
  if (!display()) return false;
  int error_base = 0, event_base = 0;
  if (!glXQueryExtension(display(), &error_base, &event_base)) return false;
  g.visual = glXChooseVisual(display(), fl_screen, const_cast<int*>(kAttributes));
  if (!g.visual) return false;
  g.root = glXCreateContext(display(), g.visual, nullptr, True);
  if (!g.root) return false;
  g.window_pos = reinterpret_cast<WindowPosFn>(glXGetProcAddress(reinterpret_cast<const GLubyte*>("glWindowPos2i")));
  g.ok = g.window_pos != nullptr;
  return g.ok;
}

// Draws a window's raster into a buffer of the current context, touching
// no state the program keeps.
void paint_raster(int win, GLenum buffer, int width, int height) {
  const detail::Window* w = detail::find_window(win);
  if (!w || w->raster.width <= 0 || w->raster.height <= 0) return;
  const Raster& r = w->raster;
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  for (GLenum cap : {GL_DEPTH_TEST, GL_SCISSOR_TEST, GL_BLEND, GL_LIGHTING, GL_TEXTURE_2D, GL_FOG, GL_STENCIL_TEST,
                     GL_ALPHA_TEST, GL_COLOR_LOGIC_OP})
    glDisable(cap);
  glDrawBuffer(buffer);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, r.width);
  glPixelZoom(1.0f, -1.0f);
  const int h = std::min(height, r.height);
  glx().window_pos(0, height);
  glDrawPixels(std::min(width, r.width), h, GL_RGBA, GL_UNSIGNED_BYTE, r.rgba.data());
  glPopClientAttrib();
  glPopAttrib();
}

// The surface of a window: its Fl_Gl_Window.  FLTK's own drawing (an
// expose) shows the window's last frame again from its raster.
class GlView : public Fl_Gl_Window {
 public:
  GlView(int win, PixelRect r) : Fl_Gl_Window(r.x, r.y, std::max(1, r.width), std::max(1, r.height)), win_(win) {
    mode(kAttributes);
    end();
  }
  ~GlView() override { glx_targets().release(win_); }

  void draw() override {}
  void flush() override {
    Glx& g = glx();
    const auto it = g.targets.find(win_);
    if (it == g.targets.end() || !shown()) return;
    const GLXContext was = glXGetCurrentContext();
    const GLXDrawable on = glXGetCurrentDrawable();
    if (!glXMakeCurrent(display(), fl_xid(this), it->second.context)) return;
    paint_raster(win_, GL_FRONT, w(), h());
    glFlush();
    if (was) glXMakeCurrent(display(), on, was);
    else glXMakeCurrent(display(), None, nullptr);
  }
  int handle(int event) override {
    const int used = user_event(win_, event, *this);
    return used ? used : Fl_Gl_Window::handle(event);
  }

 private:
  int win_;
};

// Copies the frame of the current window into its raster, top row first,
// from the buffer given.
void read_frame(int win, const Target& t, GLenum buffer) {
  Raster& r = window_raster(win);
  const int w = std::min(r.width, t.width);
  const int h = std::min(r.height, t.height);
  if (w <= 0 || h <= 0) return;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
  GLint read = 0;
  glGetIntegerv(GL_READ_BUFFER, &read);
  glReadBuffer(buffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, t.height - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glReadBuffer(static_cast<GLenum>(read));
  // A window's picture is opaque whatever alpha the drawing left.
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = &r.rgba[static_cast<std::size_t>(y) * r.width * 4];
    std::memcpy(row, &pixels[static_cast<std::size_t>(h - 1 - y) * w * 4], static_cast<std::size_t>(w) * 4);
    for (int x = 0; x < w; ++x) row[4 * x + 3] = 255;
  }
}

class GlxTargets final : public detail::GlTargets {
 public:
  bool available() override { return start(); }

  int select(int win) override {
    if (!window_exists(win) || !start()) return 1;
    const PixelRect area = client_rect(win);
    if (area.width <= 0 || area.height <= 0 || !main_shown()) return 1;
    auto* view = dynamic_cast<GlView*>(content(win, Content::Gl));
    if (!view) return 1;
    if (!view->shown()) view->show();
    const Window xid = fl_xid(view);
    if (!xid) return 1;
    Glx& g = glx();
    Target& t = g.targets[win];
    const bool fresh = t.context == nullptr;
    if (fresh) {
      t.context = glXCreateContext(display(), g.visual, g.root, True);
      if (!t.context) {
        g.targets.erase(win);
        return 1;
      }
    }
    if (!glXMakeCurrent(display(), xid, t.context)) {
      g.current = -1;
      return 1;
    }
    g.current = win;
    if (!g.fixed_lists) {
      // Empty lists hold the fixed numbers, so that no font takes them.
      for (GLuint list = kFirstFixedList; list <= kLastFixedList; ++list) {
        glNewList(list, GL_COMPILE);
        glEndList();
      }
      g.fixed_lists = true;
    }
    if (fresh) {
      // A base entry under the view transform's pop and push.
      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
      glPushMatrix();
    }
    if (fresh || t.width != area.width || t.height != area.height) {
      t.width = area.width;
      t.height = area.height;
      glViewport(0, 0, t.width, t.height);
      // A surface just made or sized starts from the window's picture.
      paint_raster(win, GL_BACK, t.width, t.height);
    }
    return 0;
  }

  int current() const override { return glx().current; }

  void end_frame(int win, bool swap) override {
    Glx& g = glx();
    const auto it = g.targets.find(win);
    if (it == g.targets.end() || g.current != win) return;
    const Target& t = it->second;
    GLint draw = GL_BACK;
    glGetIntegerv(GL_DRAW_BUFFER, &draw);
    glFinish();
    auto* view = dynamic_cast<GlView*>(current_content(win));
    if (swap || draw != GL_FRONT) {
      // The frame is in the back buffer: read it, show it in the front
      // buffer, then swap.
      read_frame(win, t, GL_BACK);
      paint_raster(win, GL_FRONT, t.width, t.height);
      glFlush();
      if (swap && view && view->shown()) glXSwapBuffers(display(), fl_xid(view));
    } else {
      glFlush();
      read_frame(win, t, GL_FRONT);
    }
  }

  void clear(int win, float red, float green, float blue, float alpha) override {
    Glx& g = glx();
    const auto it = g.targets.find(win);
    auto* view = dynamic_cast<GlView*>(current_content(win));
    if (it == g.targets.end() || !view || !view->shown()) return;
    const GLXContext was = glXGetCurrentContext();
    const GLXDrawable on = glXGetCurrentDrawable();
    if (!glXMakeCurrent(display(), fl_xid(view), it->second.context)) return;
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_SCISSOR_BIT);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(red, green, blue, alpha);
    glDrawBuffer(GL_FRONT_AND_BACK);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPopAttrib();
    glFlush();
    if (was)
      glXMakeCurrent(display(), on, was);
    else
      glXMakeCurrent(display(), None, nullptr);
  }

  void release(int win) override {
    Glx& g = glx();
    const auto it = g.targets.find(win);
    if (it == g.targets.end()) return;
    if (g.current == win || glXGetCurrentContext() == it->second.context) {
      glXMakeCurrent(display(), None, nullptr);
      g.current = -1;
    }
    glXDestroyContext(display(), it->second.context);
    g.targets.erase(it);
  }

  void release_windows() override {
    Glx& g = glx();
    if (!g.ok) return;
    glXMakeCurrent(display(), None, nullptr);
    g.current = -1;
    for (auto& [win, t] : g.targets) glXDestroyContext(display(), t.context);
    g.targets.clear();
  }

  void release_all() override {
    Glx& g = glx();
    release_windows();
    if (g.root) glXDestroyContext(display(), g.root);
    if (g.visual) XFree(g.visual);
    g = Glx{};
  }
};

}  // namespace

std::unique_ptr<Fl_Widget> make_gl_view(int win, PixelRect r) { return std::make_unique<GlView>(win, r); }

detail::GlTargets& glx_targets() {
  static GlxTargets targets;
  return targets;
}

void restore_gl_current() {
  Glx& g = glx();
  const auto it = g.targets.find(g.current);
  if (it == g.targets.end() || glXGetCurrentContext() == it->second.context) return;
  auto* view = dynamic_cast<GlView*>(current_content(g.current));
  if (view && view->shown()) glXMakeCurrent(display(), fl_xid(view), it->second.context);
}

}  // namespace platform::windowed
