// The windowed backend: the display, the user's message queue, the timer,
// and the calls of the layer handed to the views of its state.
#include <FL/Fl.H>
#include <FL/fl_ask.H>
#include <FL/x.H>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/encoding.hpp"
#include "platform/fltk/windowed_internal.hpp"
#include "platform/toolkit_internal.hpp"
#include "platform/windowed.hpp"

namespace platform {

namespace windowed {

namespace {

// Pictures of the rasters are shown at most this often while the program
// only peeks (a long computation pumps thousands of times a second).
constexpr auto kPeekRefresh = std::chrono::milliseconds(40);

struct Queue {
  std::deque<std::pair<int, REGMENSAJE>> messages;
  int active = kMainWindow;
  int timer_ms = 0;  // the period of the timeout that runs
};

Queue& queue() {
  static Queue q;
  return q;
}

void timer_tick(void*) {
  Queue& q = queue();
  if (q.timer_ms <= 0) return;
  post_user(kTimer, REGMENSAJE{});
  Fl::repeat_timeout(q.timer_ms / 1000.0, timer_tick);
}

bool take(int& kind, REGMENSAJE& msg) {
  auto& m = queue().messages;
  while (!m.empty()) {
    const auto [k, r] = m.front();
    m.pop_front();
    // A kind switched off since it was queued is not delivered.
    if (!message_kind_enabled(k)) continue;
    if (k == kMenu && !item_enabled(r.win, r.value1)) continue;
    kind = k;
    msg = r;
    return true;
  }
  return false;
}

class Windowed final : public detail::Backend {
 public:
  bool windowed() const override { return true; }

  void start() override {}
  void end() override {
    forget_dialogs();
    forget_windows();
    Fl::remove_timeout(timer_tick);
    queue() = Queue{};
    Fl::check();
  }
  void reset() override { end(); }

  int screen_width() const override { return Fl::w(); }
  int screen_height() const override { return Fl::h(); }

  bool next_message(bool waiting, int& kind, REGMENSAJE& msg) override {
    pump(waiting);
    if (scripted()) return detail::script_message(waiting, kind, msg);
    if (take(kind, msg)) return true;
    if (!waiting) return false;
    for (;;) {
      Fl::wait();
      restore_gl_current();
      if (take(kind, msg)) return true;
      // Every window gone: nothing can send a message any more.
      if (!Fl::first_window()) {
        kind = kCloseRequest;
        msg = REGMENSAJE{};
        return true;
      }
    }
  }

  void timer_changed() override {
    Queue& q = queue();
    Fl::remove_timeout(timer_tick);
    q.timer_ms = scripted() ? 0 : timer_period_ms();
    if (q.timer_ms > 0) Fl::add_timeout(q.timer_ms / 1000.0, timer_tick);
  }

  void window_changed(int win) override { sync_window(win); }
  void window_closed(int win) override { drop_window(win); }
  void window_painted(int /*win*/) override {}
  void items_changed(int win) override { sync_items(win); }
  void floating_menu(int menu, int win, int px, int py) override {
    if (!scripted()) popup_menu(menu, win, px, py);
  }
  void status_bar_changed() override { sync_status_bar(); }
  void cursor_changed() override { sync_cursor(); }

  void dialog_changed(int dialog) override { sync_dialog(dialog); }
  void dialog_shown(int dialog) override { show_dialog(dialog); }
  void dialog_unloaded(int dialog) override { drop_dialog(dialog); }
  int modal_dialog(int dialog, std::optional<int> answered, int fallback) override {
    return run_modal_dialog(dialog, answered, fallback);
  }

  void editor_changed(int win) override {
    if (Fl_Widget* view = content(win, Content::Editor)) sync_editor(*view, win);
  }

  std::optional<std::string> choose(detail::Chooser kind, std::string_view title, std::string_view filter,
                                    std::string_view start, detail::QueuedName queued) override {
    return run_chooser(kind, title, filter, start, std::move(queued));
  }
  std::optional<Rgb> choose_colour(std::string_view title, Rgb start, detail::QueuedColour queued) override {
    return run_colour_chooser(title, start, queued);
  }
  void message_box(std::string_view title, std::string_view text, BoxIcon icon) override {
    run_box(title, text, icon, false, std::nullopt, true);
  }
  bool question_box(std::string_view title, std::string_view text, BoxIcon icon, std::optional<bool> queued,
                    bool fallback) override {
    return run_box(title, text, icon, true, queued, fallback);
  }

  void band(int win, BandShape shape, PixelPoint from, PixelPoint to, bool shown) override {
    draw_band(win, shape, from, to, shown);
  }

  // The desktop's viewer opens the document; a script only records it.
  void open_document(std::string_view path) override {
    if (scripted()) return;
    const std::string file = system_path(path);
    // The path is one argument of the viewer: no shell reads it.  The
    // viewer runs in a grandchild, so that no process is left to collect.
    const pid_t child = fork();
    if (child == 0) {
      if (fork() == 0) {
        execlp("xdg-open", "xdg-open", file.c_str(), static_cast<char*>(nullptr));
        _exit(127);
      }
      _exit(0);
    }
    if (child > 0) waitpid(child, nullptr, 0);
  }

  void beep(int /*hertz*/, int /*milliseconds*/) override {
    if (!scripted()) fl_beep();
  }

  detail::GlTargets& gl() override { return glx_targets(); }

 private:
  // Lets the windows draw what changed: dialogs, rasters, then FLTK's own
  // work; the program's OpenGL window stays current.
  void pump(bool waiting) {
    const auto now = std::chrono::steady_clock::now();
    if (!waiting && now - last_pump_ < kPeekRefresh) {
      Fl::check();
      restore_gl_current();
      return;
    }
    last_pump_ = now;
    sync_dialogs();
    refresh_rasters();
    Fl::check();
    restore_gl_current();
  }

  std::chrono::steady_clock::time_point last_pump_{};
};

}  // namespace

bool scripted() { return detail::script_loaded(); }

void post_user(int kind, const REGMENSAJE& msg) {
  // Whether its kind is switched on is asked when the message is taken: a
  // press and its release may come in one pump, before the press has
  // switched the releases on.
  if (scripted()) return;
  auto& m = queue().messages;
  if (kind == kMouseMove && !m.empty() && m.back().first == kMouseMove && m.back().second.win == msg.win) {
    m.back().second = msg;
    return;
  }
  m.emplace_back(kind, msg);
}

void set_active_window(int win) { queue().active = win; }
int active_window() { return window_exists(queue().active) ? queue().active : kMainWindow; }

std::string utf8(std::string_view text) { return latin1_to_utf8(text); }
std::string latin1(std::string_view text) { return utf8_to_latin1(text); }

int to_units(int pixel, int extent) {
  if (extent <= 0) return 0;
  const long long u = (static_cast<long long>(std::max(0, pixel)) * 9999 + extent - 1) / extent;
  return static_cast<int>(std::min<long long>(u, 9999));
}

std::unique_ptr<Fl_RGB_Image> image_of(const Raster& r) {
  if (r.width <= 0 || r.height <= 0) return nullptr;
  auto image = std::make_unique<Fl_RGB_Image>(r.rgba.data(), r.width, r.height, 4);
  // The raster may go before the image: the image keeps a copy.
  std::unique_ptr<Fl_RGB_Image> copy(static_cast<Fl_RGB_Image*>(image->copy()));
  return copy;
}

_XDisplay* x_display() { return fl_display; }

}  // namespace windowed

// ---- the choice of backend ------------------------------------------------------------

bool windowed_backend_built() { return true; }

namespace {

// Opens the display that DISPLAY names.  A busy server may turn a
// connection away for a moment (its socket's queue is full): a few more
// tries over a second tell that from a display that is not there.
Display* open_display() {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) return nullptr;
  constexpr int kTries = 20;
  for (int k = 0; k < kTries; ++k) {
    if (Display* d = XOpenDisplay(nullptr)) return d;
    usleep(50'000);
  }
  return nullptr;
}

}  // namespace

bool display_available() {
  if (fl_display) return true;
  Display* d = open_display();
  if (!d) return false;
  XCloseDisplay(d);
  return true;
}

bool use_windowed_backend() {
  if (windowed_backend_in_use()) return true;
  if (!fl_display) {
    Display* d = open_display();
    if (!d) return false;
    fl_open_display(d);
  }
  Fl::visual(FL_RGB);
  Fl::scheme("gtk+");
  detail::install_backend(std::make_unique<windowed::Windowed>());
  return true;
}

void use_headless_backend() {
  if (windowed_backend_in_use()) detail::install_backend(nullptr);
}

bool windowed_backend_in_use() { return detail::backend().windowed(); }

}  // namespace platform
