// OpenGL targets of the headless backend: EGL on Mesa's surfaceless
// platform, one pbuffer and one context per window, one share group; and
// the layer's OpenGL calls, which go to the targets of the backend in use.
#include "platform/gl_context.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

#include "platform/backend.hpp"
#include "platform/heap.hpp"
#include "platform/toolkit.hpp"

namespace platform {

namespace {

// The fixed display lists of the model view, kept out of glGenLists.
constexpr GLuint kFirstFixedList = 2302;
constexpr GLuint kLastFixedList = 2312;

struct Target {
  EGLContext context = EGL_NO_CONTEXT;
  EGLSurface surface = EGL_NO_SURFACE;
  int width = 0, height = 0;
};

struct Gl {
  bool tried = false;
  bool ok = false;
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLConfig config = nullptr;
  // The context that holds the share group while windows come and go, with
  // a surface of one pixel to be current on.
  EGLContext root = EGL_NO_CONTEXT;
  EGLSurface root_surface = EGL_NO_SURFACE;
  std::map<int, Target> targets;
  int current = -1;
};

Gl& estado() {
  static Gl g;
  return g;
}

// The start of the display (the driver and its compiler loaded, the share
// group made) may run on a thread of its own while the program reads a
// model; the first use of the targets waits for it.  The thread's context
// is released before it ends, so the drawing thread can take it.
thread_local bool en_arranque = false;
struct Arranque {
  std::thread hilo;
  ~Arranque() {
    if (hilo.joinable()) hilo.join();
  }
};
Arranque& arranque() {
  static Arranque a;
  return a;
}

Gl& gl() {
  Gl& g = estado();
  if (!en_arranque && arranque().hilo.joinable()) arranque().hilo.join();
  return g;
}

EGLSurface make_surface(int width, int height) {
  const EGLint attributes[] = {EGL_WIDTH, std::max(1, width), EGL_HEIGHT, std::max(1, height), EGL_NONE};
  return eglCreatePbufferSurface(gl().display, gl().config, attributes);
}

EGLDisplay open_display() {
  auto get_platform_display =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (get_platform_display) {
    EGLDisplay d = get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d != EGL_NO_DISPLAY) return d;
  }
  return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

bool open_targets() {
  Gl& g = gl();
  g.display = open_display();
  EGLint major = 0, minor = 0;
  if (g.display == EGL_NO_DISPLAY || !eglInitialize(g.display, &major, &minor)) return false;
  conserva_monton_libre();
  if (!eglBindAPI(EGL_OPENGL_API)) return false;
  const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8,
                           EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_DEPTH_SIZE, 24,
                           EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
  EGLint count = 0;
  if (!eglChooseConfig(g.display, wanted, &g.config, 1, &count) || count < 1) return false;
  g.root = eglCreateContext(g.display, g.config, EGL_NO_CONTEXT, nullptr);
  g.root_surface = make_surface(1, 1);
  if (g.root == EGL_NO_CONTEXT || g.root_surface == EGL_NO_SURFACE) return false;
  if (!eglMakeCurrent(g.display, g.root_surface, g.root_surface, g.root)) return false;
  // Empty lists hold the fixed numbers, so that no font takes them.
  for (GLuint list = kFirstFixedList; list <= kLastFixedList; ++list) {
    glNewList(list, GL_COMPILE);
    glEndList();
  }
  eglMakeCurrent(g.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  g.ok = true;
  return true;
}

bool start() {
  Gl& g = gl();
  if (!g.tried) {
    g.tried = true;
    open_targets();
  }
  // The API a context is made for is chosen per thread, and the display
  // may have been opened on another one.
  thread_local bool bound = false;
  if (g.ok && !bound) bound = eglBindAPI(EGL_OPENGL_API) == EGL_TRUE;
  return g.ok;
}

// Begins the start on a thread; the targets' first use joins it.
void start_early() {
  Gl& g = gl();
  if (g.tried) return;
  g.tried = true;
  // The holder, made after the state, ends first at exit and joins.
  Arranque& a = arranque();
  a.hilo = std::thread([] {
    en_arranque = true;
    open_targets();
  });
}

bool make_current(int win, const Target& t) {
  if (!eglMakeCurrent(gl().display, t.surface, t.surface, t.context)) {
    gl().current = -1;
    return false;
  }
  gl().current = win;
  return true;
}

void destroy(Target& t) {
  Gl& g = gl();
  if (t.surface != EGL_NO_SURFACE) eglDestroySurface(g.display, t.surface);
  if (t.context != EGL_NO_CONTEXT) eglDestroyContext(g.display, t.context);
  t = Target{};
}

void unbind() {
  eglMakeCurrent(gl().display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  gl().current = -1;
}

// Copies the current surface of win into its raster, top row first.
void copy_to_raster(int win) {
  const auto it = gl().targets.find(win);
  if (it == gl().targets.end() || gl().current != win) return;
  glFinish();
  Raster& r = window_raster(win);
  const int w = std::min(r.width, it->second.width);
  const int h = std::min(r.height, it->second.height);
  if (w <= 0 || h <= 0) return;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, it->second.height - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // Rows bottom first in the surface, top first in the raster; a window's
  // picture is opaque whatever alpha the drawing left.
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = &r.rgba[static_cast<std::size_t>(y) * r.width * 4];
    std::memcpy(row, &pixels[static_cast<std::size_t>(h - 1 - y) * w * 4], static_cast<std::size_t>(w) * 4);
    for (int x = 0; x < w; ++x) row[4 * x + 3] = 255;
  }
}

// A surface just made starts from the window's picture, so that what the
// window showed (a background it was cleared to, a retained plot) is what
// later drawing goes over.
void load_raster(int win, const Target& t) {
  const Raster& r = window_raster(win);
  if (r.width != t.width || r.height != t.height || r.rgba.empty()) return;
  // A picture of one colour (a window just opened or cleared) is a clear.
  const std::uint8_t* p = r.rgba.data();
  bool uniform = true;
  for (std::size_t i = 4; i < r.rgba.size() && uniform; i += 4) uniform = std::memcmp(p, p + i, 4) == 0;
  if (uniform) {
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glPopAttrib();
    return;
  }
  const std::size_t row = static_cast<std::size_t>(r.width) * 4;
  std::vector<std::uint8_t> pixels(r.rgba.size());
  for (int y = 0; y < r.height; ++y)
    std::memcpy(&pixels[static_cast<std::size_t>(r.height - 1 - y) * row], &r.rgba[static_cast<std::size_t>(y) * row], row);
  glPushAttrib(GL_ENABLE_BIT | GL_VIEWPORT_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, t.width, t.height);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glRasterPos2f(-1.0f, -1.0f);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glDrawPixels(t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopClientAttrib();
  glPopAttrib();
}

// The targets of the headless backend.
class Offscreen final : public detail::GlTargets {
 public:
  bool available() override { return start(); }
  void prepare() override { start_early(); }
  int select(int win) override;
  int current() const override { return gl().current; }
  void end_frame(int win, bool) override { copy_to_raster(win); }
  void clear(int win, float red, float green, float blue, float alpha) override;
  void release(int win) override;
  void release_windows() override;
  void release_all() override;
};

void Offscreen::clear(int win, float red, float green, float blue, float alpha) {
  Gl& g = gl();
  const auto it = g.targets.find(win);
  if (it == g.targets.end() || it->second.surface == EGL_NO_SURFACE) return;
  const int previous = g.current;
  if (previous != win && !make_current(win, it->second)) return;
  glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_SCISSOR_BIT);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(red, green, blue, alpha);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glPopAttrib();
  if (previous == win) return;
  const auto back = g.targets.find(previous);
  if (back == g.targets.end() || !make_current(previous, back->second)) unbind();
}

int Offscreen::select(int win) {
  if (!window_exists(win) || !start()) return 1;
  const PixelRect area = client_rect(win);
  if (area.width <= 0 || area.height <= 0) return 1;
  Gl& g = gl();
  Target& t = g.targets[win];
  if (t.context == EGL_NO_CONTEXT) {
    t.context = eglCreateContext(g.display, g.config, g.root, nullptr);
    if (t.context == EGL_NO_CONTEXT) {
      g.targets.erase(win);
      return 1;
    }
  }
  const bool fresh = t.surface == EGL_NO_SURFACE;
  if (!fresh && (t.width != area.width || t.height != area.height)) {
    if (g.current == win) unbind();
    eglDestroySurface(g.display, t.surface);
    t.surface = EGL_NO_SURFACE;
  }
  const bool made = t.surface == EGL_NO_SURFACE;
  if (made) {
    t.surface = make_surface(area.width, area.height);
    t.width = area.width;
    t.height = area.height;
    if (t.surface == EGL_NO_SURFACE) {
      destroy(t);
      g.targets.erase(win);
      return 1;
    }
  }
  if (!make_current(win, t)) return 1;
  if (fresh) {
    // A base entry under the view transform's pop and push.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glPushMatrix();
    glViewport(0, 0, t.width, t.height);
  }
  if (made) load_raster(win, t);
  return 0;
}

void Offscreen::release(int win) {
  Gl& g = gl();
  const auto it = g.targets.find(win);
  if (it == g.targets.end()) return;
  if (g.current == win) unbind();
  destroy(it->second);
  g.targets.erase(it);
}

void Offscreen::release_windows() {
  Gl& g = gl();
  if (!g.ok) return;
  unbind();
  for (auto& [win, t] : g.targets) destroy(t);
  g.targets.clear();
}

void Offscreen::release_all() {
  Gl& g = gl();
  if (!g.tried) return;
  if (g.ok) {
    unbind();
    for (auto& [win, t] : g.targets) destroy(t);
    g.targets.clear();
    if (g.root_surface != EGL_NO_SURFACE) eglDestroySurface(g.display, g.root_surface);
    if (g.root != EGL_NO_CONTEXT) eglDestroyContext(g.display, g.root);
  }
  // The display stays initialised: the driver keeps its caches for the
  // process, and a display terminated and opened again in one process
  // would load it twice.
  eglMakeCurrent(g.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  g.root = EGL_NO_CONTEXT;
  g.root_surface = EGL_NO_SURFACE;
  g.ok = false;
}

}  // namespace

namespace detail {

GlTargets& offscreen_gl() {
  static Offscreen targets;
  return targets;
}

}  // namespace detail

// The targets of the backend in use.
bool gl_available() { return detail::backend().gl().available(); }
void gl_prepare() { detail::backend().gl().prepare(); }
int gl_select_window(int win) { return detail::backend().gl().select(win); }
int gl_current_window() { return detail::backend().gl().current(); }
int gl_resize_window(int win) { return gl_select_window(win); }
void gl_swap_buffers(int win) { detail::backend().gl().end_frame(win, true); }
void gl_flush(int win) { detail::backend().gl().end_frame(win, false); }
void gl_clear_window(int win, float red, float green, float blue, float alpha) {
  detail::backend().gl().clear(win, red, green, blue, alpha);
}
void gl_release_window(int win) { detail::backend().gl().release(win); }
void gl_release_windows() { detail::backend().gl().release_windows(); }
namespace {
int share_group = 1;
}  // namespace
void gl_release_all() {
  detail::backend().gl().release_all();
  ++share_group;
}
int gl_share_group() { return share_group; }

}  // namespace platform

// Mesa's driver and fontconfig keep caches for the life of the process and
// never free them; the leak checker of a sanitised build is told so.  Our
// own allocations stay checked.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\n"
         "leak:libgallium\n"
         "leak:libLLVM\n"
         "leak:libEGL_mesa.so\n"
         "leak:libglapi.so\n"
         "leak:libfontconfig.so\n";
}
