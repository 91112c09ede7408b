// The backend of the toolkit layer: what shows the layer's state to a
// person and where the user's messages come from.
//
// The layer keeps every window, menu, dialog, grid and editor itself
// (toolkit_internal.hpp) and writes the transcript from that state, so that
// what the program sees and what the transcript tells do not depend on the
// backend.  A backend is told of each change and shows it; the headless
// backend shows nothing and takes its messages from the script, the
// windowed one (platform/windowed.hpp) mirrors the state in real windows
// and turns what the user does there into the same state changes and
// messages.  Nothing outside platform/ includes this header.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dialogs.hpp"
#include "platform/message_box.hpp"
#include "platform/toolkit.hpp"

namespace platform::detail {

// The OpenGL targets of the windows: what gl_context.hpp promises, for one
// kind of surface.
class GlTargets {
 public:
  virtual ~GlTargets() = default;
  virtual bool available() = 0;
  // Begins what available() does where it can go on while the caller works
  // on; nothing where it cannot.
  virtual void prepare() {}
  virtual int select(int win) = 0;
  virtual int current() const = 0;
  // The end of a frame of the current window: a buffer swap, or a flush of
  // what was drawn into the front buffer.  The window's raster takes the
  // frame's pixels either way.
  virtual void end_frame(int win, bool swap) = 0;
  // The window was cleared to a colour: its surface, when it has one, too.
  virtual void clear(int win, float red, float green, float blue, float alpha) = 0;
  virtual void release(int win) = 0;
  virtual void release_windows() = 0;
  virtual void release_all() = 0;
};

// Offscreen targets: EGL pbuffers on Mesa (gl_context.cpp).
GlTargets& offscreen_gl();

// The standard choosers of dialogs.hpp.
enum class Chooser { Open, Save, Folder };

// A queued answer of a chooser or a box: absent when none waits; a
// chooser's inner nullopt is a cancel.
using QueuedName = std::optional<std::optional<std::string>>;
using QueuedColour = std::optional<std::optional<Rgb>>;

class Backend {
 public:
  virtual ~Backend() = default;
  Backend() = default;
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;

  virtual bool windowed() const { return false; }
  // init_toolkit, end_toolkit (after the OpenGL targets are freed) and
  // reset_toolkit (before the state is forgotten).
  virtual void start() {}
  virtual void end() {}
  virtual void reset() {}
  // The screen's size in pixels (headless: 1280 x 1024).
  virtual int screen_width() const { return 1280; }
  virtual int screen_height() const { return 1024; }

  // The next message that the program did not post itself: headless, the
  // script's (script.hpp).  waiting: the program waits for it; otherwise it
  // only peeks.  False when there is none.
  virtual bool next_message(bool waiting, int& kind, REGMENSAJE& msg);
  // The period of the timer changed (timer_period_ms).
  virtual void timer_changed() {}

  // What changed in the state.  A window: opened, placed, shown, its title,
  // icon, split, menu or toolbars; closed (it is gone from the state); its
  // raster painted by the layer.  Items: the state or text of menu items of
  // a window (-1: of every window).
  virtual void window_changed(int /*win*/) {}
  virtual void window_closed(int /*win*/) {}
  virtual void window_painted(int /*win*/) {}
  virtual void items_changed(int /*win*/) {}
  // A floating menu over a window at a point in pixels of its client area.
  virtual void floating_menu(int /*menu*/, int /*win*/, int /*px*/, int /*py*/) {}
  virtual void status_bar_changed() {}
  virtual void cursor_changed() {}

  // Dialogs: anything of a loaded dialog changed (its fields, grids, pages,
  // title or size); a modeless one is up; unloaded.
  virtual void dialog_changed(int /*dialog*/) {}
  virtual void dialog_shown(int /*dialog*/) {}
  virtual void dialog_unloaded(int /*dialog*/) {}
  // A modal showing of a loaded dialog whose answered fields are already in
  // its state; the button that closes it: the answered one, or the default
  // button when nobody answers.
  virtual int modal_dialog(int /*dialog*/, std::optional<int> answered, int fallback) {
    return answered.value_or(fallback);
  }

  // The editor of a window: opened, its text, file or command line changed.
  virtual void editor_changed(int /*win*/) {}

  // The choosers and boxes; the queued answer when one waits, else what the
  // user chooses (headless: a cancel, or the box's default button).
  virtual std::optional<std::string> choose(Chooser, std::string_view /*title*/, std::string_view /*filter*/,
                                            std::string_view /*start*/, QueuedName queued) {
    return queued.value_or(std::nullopt);
  }
  virtual std::optional<Rgb> choose_colour(std::string_view /*title*/, Rgb /*start*/, QueuedColour queued) {
    return queued.value_or(std::nullopt);
  }
  virtual void message_box(std::string_view /*title*/, std::string_view /*text*/, BoxIcon) {}
  virtual bool question_box(std::string_view /*title*/, std::string_view /*text*/, BoxIcon,
                            std::optional<bool> queued, bool fallback) {
    return queued.value_or(fallback);
  }

  // The rubber band of a window between two points (pixels, y from the
  // top); shown false takes it off the screen.
  virtual void band(int /*win*/, BandShape, PixelPoint /*from*/, PixelPoint /*to*/, bool /*shown*/) {}

  virtual void open_document(std::string_view /*path*/) {}
  virtual void beep(int /*hertz*/, int /*milliseconds*/) {}

  virtual GlTargets& gl() { return offscreen_gl(); }
};

Backend& backend();
// Makes a backend the toolkit's (the toolkit is reset first); nullptr puts
// the headless backend back.
void install_backend(std::unique_ptr<Backend> backend);
// Whether a script was loaded (script.hpp): its lines are the user.
bool script_loaded();

}  // namespace platform::detail
