// Windows, panes, their rectangles and rasters, images and documents of the
// toolkit.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/backend.hpp"
#include "platform/dialogs.hpp"
#include "platform/encoding.hpp"
#include "platform/gl_context.hpp"
#include "platform/images.hpp"
#include "platform/menus.hpp"
#include "platform/toolkit.hpp"
#include "platform/toolkit_internal.hpp"
#include "platform/transcript.hpp"

namespace platform {

namespace detail {

// Built on first use, so it is ready whatever the order in which source files are initialised.
ToolkitState& state() {
  static ToolkitState s;
  return s;
}

// The pointer survives the opening and closing of other windows, as map entries do not move, but
// dangles once this window is erased.
Window* find_window(int win) {
  auto& w = state().windows;
  const auto it = w.find(win);
  return it == w.end() ? nullptr : &it->second;
}

}  // namespace detail

namespace {

using detail::find_window;
using detail::kUnits;
using detail::state;
using detail::Window;

// Order in which windows were opened, so that later windows lie on top.
std::map<int, long>& open_order() {
  static std::map<int, long> order;
  return order;
}
// Grows with each window added and restarts only in reset_toolkit. Handles cannot give the order,
// since free_handle uses closed ones again.
long next_order = 0;

std::string rect_text(const PixelRect& r) {
  return std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " " +
         std::to_string(r.height);
}

void window_event(int win, const std::string& what) {
  transcript_event("Ventana", std::to_string(win) + " " + what);
}

// Turns units of 0 to 9999 into pixels, rounding down: 5000 units of 792 pixels give 396, and 9999
// give all 792. The product is taken in long long so that large values do not overflow.
int scale(int units, int pixels) {
  return static_cast<int>(static_cast<long long>(units) * pixels / kUnits);
}

// Its corner is 0, 0 because client_rect measures every other window from here. The opening size
// of 800 x 600 leaves 792 x 536: 4 pixels off each side, 60 off the top and 4 off the bottom.
// Empty when there is no main window.
PixelRect main_client() {
  const Window* m = find_window(kMainWindow);
  if (!m) return {};
  return {0, 0, std::max(0, m->width - 2 * detail::kMainBorder),
          std::max(0, m->height - detail::kMainTopBand - detail::kMainBorder)};
}

// The lowest free number from 1 up; 0 belongs to the main window.
int free_handle() {
  int h = 1;
  while (state().windows.count(h)) ++h;
  return h;
}

int add_window(int handle, Window w) {
  state().windows[handle] = std::move(w);
  open_order()[handle] = next_order++;
  return handle;
}

// Children and panes that lie inside a window, nearest first.
std::vector<int> descendants(int win) {
  std::vector<int> out;
  for (const auto& [h, w] : state().windows)
    if (h != win && w.parent == win) {
      // A window is listed before everything inside it, so code that closes windows walks the list
      // backwards to reach the innermost first.
      out.push_back(h);
      const auto below = descendants(h);
      out.insert(out.end(), below.begin(), below.end());
    }
  return out;
}

// Drops one window and what hangs on it. Dialogs held in it are unloaded while it still exists;
// the transcript and the backend hear of it once the state no longer has it. Windows inside it and
// the split of its parent are left to close_window. Pointers to the window are dead afterwards.
void forget_window(int win) {
  detail::pane_closed(win);
  gl_release_window(win);
  state().windows.erase(win);
  state().editors.erase(win);
  open_order().erase(win);
  if (state().current == win) state().current = kMainWindow;
  window_event(win, "cerrada");
  detail::backend().window_closed(win);
}

int open_child(int flags, int x, int y, int width, int height, std::string_view title) {
  // Sizes are in pixels here. A child needs an open main window and a size above zero; otherwise
  // the answer is -1 and nothing is recorded.
  if (!find_window(kMainWindow) || width <= 0 || height <= 0) return -1;
  Window w;
  w.kind = Window::Kind::Child;
  w.parent = kMainWindow;
  w.flags = flags;
  w.x = x;
  w.y = y;
  w.width = width;
  w.height = height;
  w.title = std::string(title);
  const int h = add_window(free_handle(), std::move(w));
  // The event tells the client area, not the outer rectangle: a child of 395 x 267 at 0, 0 is told
  // as "4 26 387 237".
  std::string event = "abierta hija " + rect_text(client_rect(h));
  if (!title.empty()) {
    event += " \"";
    event += title;
    event += "\"";
  }
  window_event(h, event);
  detail::backend().window_changed(h);
  return h;
}

// Every pixel of a raster set to one colour, a word at a time.
void fill_pixels(Raster& r, const std::array<std::uint8_t, 4>& rgba) {
  // Copying bytes in and out of the word keeps the order red, green, blue, alpha on any machine
  // and asks no alignment of the buffer.
  std::uint32_t word;
  std::memcpy(&word, rgba.data(), 4);
  std::uint8_t* p = r.rgba.data();
  const std::size_t n = r.rgba.size() / 4;
  for (std::size_t i = 0; i < n; ++i) std::memcpy(p + 4 * i, &word, 4);
}

void ensure_raster(int win) {
  Window* w = find_window(win);
  if (!w) return;
  const PixelRect r = client_rect(win);
  Raster& ras = w->raster;
  // Only a change of size touches the pixels: the raster is then wholly reset to opaque black. A
  // window that merely moves keeps its picture.
  if (ras.width != r.width || ras.height != r.height) {
    ras.width = r.width;
    ras.height = r.height;
    ras.rgba.resize(static_cast<std::size_t>(r.width) * r.height * 4);
    fill_pixels(ras, {0, 0, 0, 255});
  }
}

// Makes the kept drawings of every window: the windows are about to be
// placed anew.
void update_all_pictures() {
  // Handles are collected before any drawing runs, since a drawing may open or close windows and
  // upset the walk. update_picture ignores a handle that has gone meanwhile.
  std::vector<int> pending;
  for (const auto& [h, w] : state().windows)
    if (w.pending_picture) pending.push_back(h);
  for (int h : pending) update_picture(h);
}

// Copies pixels with their alpha, without blending. The offset may be negative and the source may
// overhang the target; what falls outside is skipped.
void blit(Raster& dst, const Raster& src, int dx, int dy) {
  for (int y = 0; y < src.height; ++y) {
    const int ty = dy + y;
    if (ty < 0 || ty >= dst.height) continue;
    for (int x = 0; x < src.width; ++x) {
      const int tx = dx + x;
      if (tx < 0 || tx >= dst.width) continue;
      std::copy_n(&src.rgba[(static_cast<std::size_t>(y) * src.width + x) * 4], 4,
                  &dst.rgba[(static_cast<std::size_t>(ty) * dst.width + tx) * 4]);
    }
  }
}

// The loop limits clip the rectangle to the raster, so one partly or wholly outside is harmless.
void fill(Raster& dst, PixelRect r, std::uint8_t grey) {
  for (int y = std::max(0, r.y); y < std::min(dst.height, r.y + r.height); ++y)
    for (int x = std::max(0, r.x); x < std::min(dst.width, r.x + r.width); ++x) {
      std::uint8_t* p = &dst.rgba[(static_cast<std::size_t>(y) * dst.width + x) * 4];
      p[0] = p[1] = p[2] = grey;
      p[3] = 255;
    }
}

// What the window shows: its own raster with its panes and child windows
// painted over it in the order they were opened.
Raster composed_image(int win) {
  // Kept drawings run before anything is copied, or the image would show stale rasters.
  update_picture(win);
  for (int h : descendants(win)) update_picture(h);
  ensure_raster(win);
  // A copy, so that painting the inner windows over it leaves the window's own raster untouched.
  Raster out = find_window(win)->raster;
  const PixelRect origin = client_rect(win);
  std::vector<int> inside = descendants(win);
  // A pane or child is always added after the window it lies in, so this order also paints
  // containers before their contents.
  std::sort(inside.begin(), inside.end(),
            [](int a, int b) { return open_order()[a] < open_order()[b]; });
  for (int h : inside) {
    const Window* w = find_window(h);
    // Grey covers the whole outer rectangle of a child; the client raster painted next leaves it
    // visible only as the frame. Panes have no frame. Positions count from the main client area,
    // hence the subtraction of origin.
    if (w->kind == Window::Kind::Child)
      fill(out, {w->x - origin.x, w->y - origin.y, w->width, w->height}, 192);
    ensure_raster(h);
    const PixelRect r = client_rect(h);
    blit(out, w->raster, r.x - origin.x, r.y - origin.y);
  }
  return out;
}

std::string lower_extension(const std::string& path) {
  const auto dot = path.rfind('.');
  const auto slash = path.rfind('/');
  // A dot before the last slash belongs to a directory: "a.b/c" has no extension, while
  // "x/Foto.PNG" gives ".png".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext;
}

}  // namespace

// ---- screen and main window -----------------------------------------------------

int screen_info(int which) {
  if (which == 1) return detail::backend().screen_width();
  if (which == 2) return detail::backend().screen_height();
  return 0;
}

// Does nothing when the main window is already open. Bit 128 of flags opens it hidden, until
// restore_main_window or place_main_window shows it.
void open_main_window(int flags) {
  if (find_window(kMainWindow)) return;
  Window w;
  w.kind = Window::Kind::Main;
  w.flags = flags;
  w.hidden = (flags & 128) != 0;
  w.x = 32;
  w.y = 32;
  w.width = 800;
  w.height = 600;
  add_window(kMainWindow, std::move(w));
  state().current = kMainWindow;
  window_event(kMainWindow, (flags & 128) ? "abierta principal oculta" : "abierta principal");
  detail::backend().window_changed(kMainWindow);
}

void place_main_window(int x, int y, int width, int height, int menu, int flags) {
  // Placing shows the window, so the hidden bit is masked out when it has to be opened first.
  if (!find_window(kMainWindow)) open_main_window(flags & ~128);
  // Must come before the new size is stored: ensure_raster blanks a raster whose size changed, and
  // the drawings belong to the old one.
  update_all_pictures();
  Window& w = *find_window(kMainWindow);
  w.x = x;
  w.y = y;
  w.width = std::max(0, width);
  w.height = std::max(0, height);
  w.flags = flags;
  w.hidden = false;
  window_event(kMainWindow, "colocada " + std::to_string(x) + " " + std::to_string(y) + " " +
                                std::to_string(w.width) + " " + std::to_string(w.height));
  detail::backend().window_changed(kMainWindow);
  // Zero or less leaves the installed menu as it is.
  if (menu > 0) install_menu(menu);
}

void restore_main_window() {
  Window* w = find_window(kMainWindow);
  if (!w || !w->hidden) return;
  update_all_pictures();
  w->hidden = false;
  window_event(kMainWindow, "restaurada");
  detail::backend().window_changed(kMainWindow);
}

// Gives places on the screen, whereas client_rect counts from the main client area. With the main
// window at 32, 32 its client area starts at 36, 92; a child at 10, 20 then has its outer corner
// at 46, 112 and its client corner at 50, 138. All zero when the window or the main window is
// missing.
WindowMetrics window_metrics(int win) {
  const Window* w = find_window(win);
  const Window* m = find_window(kMainWindow);
  if (!w || !m) return {};
  const PixelRect c = client_rect(win);
  const int main_client_x = m->x + detail::kMainBorder;
  const int main_client_y = m->y + detail::kMainTopBand;
  WindowMetrics out;
  out.client_width = c.width;
  out.client_height = c.height;
  switch (w->kind) {
    case Window::Kind::Main:
      out.outer_x = m->x;
      out.outer_y = m->y;
      out.client_x = main_client_x;
      out.client_y = main_client_y;
      break;
    case Window::Kind::Child:
      out.outer_x = main_client_x + w->x;
      out.outer_y = main_client_y + w->y;
      out.client_x = main_client_x + c.x;
      out.client_y = main_client_y + c.y;
      break;
    case Window::Kind::Pane:
      // A pane has no frame, so both corners coincide.
      out.outer_x = out.client_x = main_client_x + c.x;
      out.outer_y = out.client_y = main_client_y + c.y;
      break;
  }
  return out;
}

// ---- child windows and panes ----------------------------------------------------

int open_child_window(int flags, bool default_place, int x, int y, int width, int height,
                      std::string_view title) {
  // Place and size are in units of the main client area. Without a main window that area is empty,
  // the scaled size is 0 and open_child answers -1; so does a size too small to reach one pixel.
  const PixelRect m = main_client();
  if (default_place) {
    x = 0;
    y = 0;
    // The default place keeps a usable size from the caller; if either side is missing, both
    // become 4999 units, which is 395 x 267 in a client area of 792 x 536.
    if (width <= 0 || height <= 0) {
      width = kUnits / 2;
      height = kUnits / 2;
    }
  }
  return open_child(flags, scale(x, m.width), scale(y, m.height), scale(width, m.width),
                    scale(height, m.height), title);
}

int open_child_window_pixels(int flags, int x, int y, int width, int height,
                             std::string_view title) {
  return open_child(flags, x, y, width, height, title);
}

// Closes everything inside the window first, innermost first, then the window itself. The main
// window takes all others with it, so no split needs mending there.
void close_window(int win) {
  Window* w = find_window(win);
  if (!w) return;
  if (win == kMainWindow) {
    auto inside = descendants(win);
    for (auto it = inside.rbegin(); it != inside.rend(); ++it) forget_window(*it);
    forget_window(win);
    return;
  }
  const auto inside = descendants(win);
  for (auto it = inside.rbegin(); it != inside.rend(); ++it) forget_window(*it);
  if (w->kind == Window::Kind::Pane) {
    // The side that closes is marked -1, and the split goes once both sides have. A pane left
    // alone keeps its half, since client_rect looks only at the position and the side.
    if (Window* parent = find_window(w->parent); parent && parent->split) {
      if (parent->split->first == win) parent->split->first = -1;
      if (parent->split->second == win) parent->split->second = -1;
      if (parent->split->first < 0 && parent->split->second < 0) parent->split.reset();
    }
  }
  forget_window(win);
}

bool window_exists(int win) { return find_window(win) != nullptr; }

void select_window(int win) {
  if (find_window(win)) state().current = win;
}

int current_window() { return state().current; }

void set_window_title(int win, std::string_view title) {
  Window* w = find_window(win);
  // An unchanged title causes no event and no call to the backend.
  if (!w || w->title == title) return;
  w->title = std::string(title);
  std::string event = "titulo \"";
  event += title;
  event += "\"";
  window_event(win, event);
  detail::backend().window_changed(win);
}

std::string window_title(int win) {
  const Window* w = find_window(win);
  return w ? w->title : std::string();
}

void set_window_icon(int win, int icon) {
  Window* w = find_window(win);
  if (!w || w->icon == icon) return;
  w->icon = icon;
  window_event(win, "icono " + std::to_string(icon));
  detail::backend().window_changed(win);
}

int window_icon(int win) {
  const Window* w = find_window(win);
  return w ? w->icon : 0;
}

void split_window(int win, bool side_by_side, int position, int style_first, int style_second,
                  int& first, int& second) {
  // Both stay -1 when the window does not exist, so the caller can tell.
  first = second = -1;
  if (!find_window(win)) return;
  update_all_pictures();
  // A copy is needed: close_window edits the window's split and finally resets it, while both old
  // handles are still wanted here.
  if (const auto old = find_window(win)->split) {
    // A new split replaces the old one and its panes.
    if (old->first >= 0) close_window(old->first);
    if (old->second >= 0) close_window(old->second);
    find_window(win)->split.reset();
  }
  detail::Split split;
  split.side_by_side = side_by_side;
  split.position = std::clamp(position, 0, kUnits);
  Window pane;
  pane.kind = Window::Kind::Pane;
  pane.parent = win;
  pane.style = style_first;
  pane.first_pane = true;
  // The pane is passed by copy, so the same object serves for the second one. The first is already
  // in the map when free_handle runs again, which keeps the two handles distinct.
  split.first = add_window(free_handle(), pane);
  pane.style = style_second;
  pane.first_pane = false;
  split.second = add_window(free_handle(), pane);
  // Stored before the events below: until the parent has its split, client_rect gives a pane an
  // empty rectangle.
  find_window(win)->split = split;
  first = split.first;
  second = split.second;
  for (int h : {first, second})
    window_event(h, "abierta panel de " + std::to_string(win) + " " + rect_text(client_rect(h)));
  for (int h : {win, first, second}) detail::backend().window_changed(h);
}

// The result is in pixels of the main window's client area, whatever the kind of window. Nothing
// is cached: a pane works its rectangle out from its parent's, level by level, so resizing an
// outer window carries through to the panes within.
PixelRect client_rect(int win) {
  const Window* w = find_window(win);
  if (!w) return {};
  switch (w->kind) {
    case Window::Kind::Main:
      return main_client();
    case Window::Kind::Child:
      return {w->x + detail::kChildBorder, w->y + detail::kChildTopBand,
              std::max(0, w->width - 2 * detail::kChildBorder),
              std::max(0, w->height - detail::kChildTopBand - detail::kChildBorder)};
    case Window::Kind::Pane: {
      const Window* parent = find_window(w->parent);
      if (!parent || !parent->split) return {};
      const PixelRect p = client_rect(w->parent);
      const detail::Split& s = *parent->split;
      if (s.side_by_side) {
        // The second pane takes what the first leaves, so the two fill the parent despite the
        // rounding: position 4999 of 792 pixels gives 395 and 397.
        const int cut = scale(s.position, p.width);
        return w->first_pane ? PixelRect{p.x, p.y, cut, p.height}
                             : PixelRect{p.x + cut, p.y, p.width - cut, p.height};
      }
      const int cut = scale(s.position, p.height);
      return w->first_pane ? PixelRect{p.x, p.y, p.width, cut}
                           : PixelRect{p.x, p.y + cut, p.width, p.height - cut};
    }
  }
  return {};
}

// ---- rasters ----------------------------------------------------------------------

void clear_window(int win, float red, float green, float blue, float alpha) {
  if (!find_window(win)) return;
  // A drawing left pending would run later and paint over the cleared raster, so it is made now.
  update_picture(win);
  ensure_raster(win);
  auto level = [](float v) {
    // Adding 0.5 rounds to the nearest level after clamping: 0.5 becomes 128, and anything above 1
    // becomes 255.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  fill_pixels(find_window(win)->raster, {level(red), level(green), level(blue), level(alpha)});
  gl_clear_window(win, red, green, blue, alpha);
  detail::backend().window_painted(win);
}

// Red is the lowest byte and blue the third: 255, 128, 0 gives 255 + 32768 = 33023. Parts outside
// 0 to 255 are clamped so that they cannot spill into a neighbour.
std::int32_t pack_rgb(int red, int green, int blue) {
  auto c = [](int v) { return std::clamp(v, 0, 255); };
  return c(red) + 256 * c(green) + 65536 * c(blue);
}

bool pictures_on_request() { return !detail::backend().windowed(); }

// Replaces an earlier drawing that has not run, which is then never made. For a window that does
// not exist the drawing is dropped.
void set_pending_picture(int win, std::function<void()> draw) {
  if (Window* w = find_window(win)) w->pending_picture = std::move(draw);
}

bool picture_pending(int win) {
  const Window* w = find_window(win);
  return w && w->pending_picture;
}

void update_picture(int win) {
  Window* w = find_window(win);
  if (!w || !w->pending_picture) return;
  // Dropped before it runs: the drawing reads the raster back itself.
  const std::function<void()> draw = std::move(w->pending_picture);
  // Moving from a function does not promise to empty it, so this does; otherwise a drawing that
  // asks for the raster could start itself again. It runs from the local copy, and w is not used
  // afterwards because the drawing may close the window.
  w->pending_picture = nullptr;
  draw();
}

// Brings the picture and the size up to date before handing out the raster. The reference lasts as
// long as the window. A missing window gets a shared raster, emptied on each call so that nothing
// written to it earlier shows up.
Raster& window_raster(int win) {
  static Raster none;
  if (!find_window(win)) {
    none = Raster{};
    return none;
  }
  update_picture(win);
  ensure_raster(win);
  return find_window(win)->raster;
}

// Returns 0 on success and 1 on failure, and each outcome is told in the transcript.
int save_window_image(int win, std::string_view path) {
  if (!find_window(win)) {
    transcript_event("Imagen", "ventana " + std::to_string(win) + " no existe");
    return 1;
  }
  std::string name(path);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
  const Raster image = composed_image(win);
  const std::string size = std::to_string(image.width) + " x " + std::to_string(image.height);
  const std::string who = "ventana " + std::to_string(win) + " ";
  // A name that is empty once trailing blanks and NULs are gone stands for the clipboard: the size
  // is told and no file is written.
  if (name.empty()) {
    transcript_event("Imagen", who + "portapapeles " + size);
    return 0;
  }
  std::string file = latin1_to_utf8(name);
  // Program paths may use backslashes; lower_extension and the file writers get forward slashes.
  std::replace(file.begin(), file.end(), '\\', '/');
  const std::string ext = lower_extension(file);
  // Stays 1 for any extension other than the three below, so such a name counts as a failed save.
  int status = 1;
  if (ext == ".png") status = write_png(file, image);
  else if (ext == ".jpg" || ext == ".jpeg") status = write_jpeg(file, image);
  // Tells the name as the program gave it, still Latin-1, because transcript_event does the
  // conversion itself.
  transcript_event("Imagen", who + "\"" + name + "\" " +
                                 (status == 0 ? size : std::string("no se pudo guardar")));
  return status;
}

// ---- documents --------------------------------------------------------------------

void open_document(std::string_view path) {
  std::string event = "\"";
  event += path;
  event += "\"";
  transcript_event("Documento", event);
  detail::backend().open_document(path);
}

// ---- start and end ------------------------------------------------------------------

void init_toolkit() { detail::backend().start(); }

// Frees the GL side and the pixels but keeps the windows in the state. Drawings still pending are
// discarded without being run.
void end_toolkit() {
  gl_release_all();
  for (auto& [h, w] : state().windows) {
    w.raster = Raster{};
    w.pending_picture = nullptr;
  }
  detail::backend().end();
}

// Returns everything to the state before the first window. The backend and the GL side let go
// first, while the windows are still in the state.
void reset_toolkit() {
  detail::backend().reset();
  gl_release_windows();
  // Assigned in place, so references from state() stay good, but pointers to windows, dialogs or
  // editors do not.
  state() = detail::ToolkitState{};
  open_order().clear();
  next_order = 0;
  reset_menus();
  clear_dialog_answers();
  detail::reset_script();
}

}  // namespace platform
