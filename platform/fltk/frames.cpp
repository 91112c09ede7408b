// The windows of the windowed backend: the main toplevel with its menu bar,
// toolbar band and status bar; child windows with their title band, own
// menu and toolbar; panes; the content of each client area; cursors,
// floating menus and the rubber band.
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <vector>

#include "platform/fltk/windowed_internal.hpp"
#include "platform/menus.hpp"
#include "platform/resources.hpp"
#include "platform/toolkit_internal.hpp"

namespace platform::windowed {

namespace {

using detail::find_window;
using detail::state;

constexpr int kChildBand = 26;
constexpr int kChildBorder = 4;
constexpr int kMainButton = 28;   // a toolbar button of the main window
constexpr int kChildButton = 20;  // one in a child window's title band
constexpr int kToolbarGap = 8;    // a separator
constexpr int kCloseBox = 18;

// ---- menus ------------------------------------------------------------------------

// An FLTK menu made from a menu resource: items know their command by
// their user data; the labels live as long as the items.
struct MenuModel {
  int menu = 0;
  std::vector<Fl_Menu_Item> items;
  std::deque<std::string> labels;
  std::map<int, std::size_t> by_command;  // the item of each command

  void add_item(std::string_view text, int flags, int command, Fl_Callback* cb) {
    labels.push_back(utf8(text));
    Fl_Menu_Item item{};
    item.text = labels.back().c_str();
    item.flags = flags;
    item.callback_ = cb;
    item.user_data_ = reinterpret_cast<void*>(static_cast<std::intptr_t>(command));
    if (command != 0) by_command[command] = items.size();
    items.push_back(item);
  }
  void add_end() { items.push_back(Fl_Menu_Item{}); }

  void build(const std::vector<MenuEntry>& entries, Fl_Callback* cb) {
    for (const MenuEntry& e : entries) {
      switch (e.kind) {
        case MenuEntry::Kind::Item:
          add_item(e.text, 0, e.command, cb);
          break;
        case MenuEntry::Kind::Popup:
          add_item(e.text, FL_SUBMENU, 0, nullptr);
          build(e.children, cb);
          add_end();
          break;
        case MenuEntry::Kind::Separator:
          if (!items.empty() && items.back().text) items.back().flags |= FL_MENU_DIVIDER;
          break;
      }
    }
  }

  // The state and texts of the items as window win keeps them.
  void apply(int win) {
    for (const auto& [command, at] : by_command) {
      Fl_Menu_Item& item = items[at];
      if (item_enabled(win, command))
        item.activate();
      else
        item.deactivate();
      if (item_checked(win, command))
        item.flags |= FL_MENU_TOGGLE | FL_MENU_VALUE;
      else
        item.flags &= ~(FL_MENU_TOGGLE | FL_MENU_VALUE);
      const std::string text = menu_item_text(command);
      if (!text.empty()) {
        labels.push_back(utf8(text));
        item.text = labels.back().c_str();
      }
    }
  }
};

std::unique_ptr<MenuModel> menu_model(int menu, Fl_Callback* cb) {
  const MenuResource* res = find_menu(menu);
  if (!res) return nullptr;
  auto m = std::make_unique<MenuModel>();
  m->menu = menu;
  m->build(res->entries, cb);
  m->add_end();
  return m;
}

// The user chose an item of a window's menu bar: the menu bar's user data
// is the window.
void menu_chosen(Fl_Widget* bar, void* command) {
  const int win = static_cast<int>(reinterpret_cast<std::intptr_t>(bar->user_data()));
  REGMENSAJE msg;
  msg.win = win;
  msg.value1 = static_cast<int>(reinterpret_cast<std::intptr_t>(command));
  post_user(kMenu, msg);
  // FLTK flips a check item it picks; the item shows what the program says.
  sync_items(win);
}

// A menu bar that shows its window's menu.
class MenuBar : public Fl_Menu_Bar {
 public:
  MenuBar(int win, int x, int y, int w, int h) : Fl_Menu_Bar(x, y, w, h) {
    user_data(reinterpret_cast<void*>(static_cast<std::intptr_t>(win)));
    box(FL_FLAT_BOX);
  }
  void show_menu(int menu, int win) {
    if (menu <= 0) {
      model_.reset();
      Fl_Menu_Bar::menu(nullptr);
      redraw();
      return;
    }
    if (!model_ || model_->menu != menu) {
      model_ = menu_model(menu, menu_chosen);
      Fl_Menu_Bar::menu(model_ ? model_->items.data() : nullptr);
    }
    if (model_) model_->apply(win);
    redraw();
  }
  int shown_menu() const { return model_ ? model_->menu : 0; }

 private:
  std::unique_ptr<MenuModel> model_;
};

// ---- toolbars ---------------------------------------------------------------------

// The face of a toolbar button without a picture: the initials of its
// tip's first two words.
std::string face_of(std::string_view tip) {
  std::string face;
  bool start = true;
  for (char c : tip) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || static_cast<unsigned char>(c) >= 0xC0;
    if (letter && start && face.size() < 2) face += face.empty() ? c : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    start = !letter && c != '/';
  }
  return utf8(face.empty() ? std::string("?") : face);
}

void button_pressed(Fl_Widget* button, void* command) {
  REGMENSAJE msg;
  msg.win = static_cast<int>(reinterpret_cast<std::intptr_t>(button->parent()->user_data()));
  msg.value1 = static_cast<int>(reinterpret_cast<std::intptr_t>(command));
  post_user(kPushButton, msg);
}

// The buttons of a window's toolbars in one row; the group's user data is
// the window.
class Toolbar : public Fl_Group {
 public:
  Toolbar(int win, int x, int y, int w, int h) : Fl_Group(x, y, w, h), win_(win) {
    user_data(reinterpret_cast<void*>(static_cast<std::intptr_t>(win)));
    box(FL_FLAT_BOX);
    end();
  }
  ~Toolbar() override {
    buttons_.clear();
    images_.clear();
  }

  // The toolbars installed at positions 1..4, laid out from the left (or
  // from the right end when `from_right`), buttons of `size` pixels.
  void show_toolbars(const std::array<int, 4>& installed, int size, bool from_right) {
    if (installed != shown_ || size != size_) {
      buttons_.clear();
      images_.clear();
      commands_.clear();
      shown_ = installed;
      size_ = size;
      std::vector<std::pair<int, const ToolbarButton*>> layout;  // x offset, button
      int at = 2;
      for (int number : installed) {
        const ToolbarResource* res = number > 0 ? find_toolbar(number) : nullptr;
        if (!res) continue;
        for (const ToolbarButton& b : res->buttons) {
          if (b.command == 0) {
            at += kToolbarGap;
            continue;
          }
          layout.emplace_back(at, &b);
          at += size;
        }
        at += kToolbarGap;
      }
      const int shift = from_right ? std::max(0, w() - at) : 0;
      const GroupScope in(this);
      for (const auto& [offset, b] : layout) {
        auto button = std::make_unique<Fl_Button>(x() + shift + offset, y() + (h() - size) / 2, size, size);
        // The command's picture, scaled to the button less its frame; the
        // tip tells what the button does.
        const PictureResource* pic = find_button_picture(b->command);
        if (auto image = pic ? image_of(pic->pixels) : nullptr) {
          const int side = std::max(8, size - 6);
          images_.emplace_back(static_cast<Fl_RGB_Image*>(image->copy(side, side)));
          button->image(images_.back().get());
          button->deimage(nullptr);
        } else {
          button->copy_label(face_of(b->text).c_str());
        }
        button->copy_tooltip(utf8(b->text).c_str());
        button->labelsize(size > kChildButton ? 12 : 10);
        button->box(FL_THIN_UP_BOX);
        button->down_box(FL_THIN_DOWN_BOX);
        button->clear_visible_focus();
        button->callback(button_pressed, reinterpret_cast<void*>(static_cast<std::intptr_t>(b->command)));
        commands_.push_back(b->command);
        buttons_.push_back(std::move(button));
      }
    }
    apply();
    redraw();
  }

  // Each button shows the state of the menu item of its command.
  void apply() {
    for (std::size_t k = 0; k < buttons_.size(); ++k) {
      Fl_Button& b = *buttons_[k];
      if (item_enabled(win_, commands_[k]))
        b.activate();
      else
        b.deactivate();
      b.value(item_checked(win_, commands_[k]) ? 1 : 0);
    }
  }

 private:
  int win_;
  std::array<int, 4> shown_{};
  int size_ = 0;
  std::vector<int> commands_;
  std::vector<std::unique_ptr<Fl_Button>> buttons_;
  std::vector<std::unique_ptr<Fl_RGB_Image>> images_;  // the buttons' pictures, scaled
};

// ---- the status bar -------------------------------------------------------------------

class StatusBar : public Fl_Group {
 public:
  StatusBar(int x, int y, int w, int h) : Fl_Group(x, y, w, h) {
    box(FL_FLAT_BOX);
    end();
  }
  ~StatusBar() override { parts_.clear(); }

  void show_parts() {
    const auto& s = state();
    const int client = w();
    if (s.status_widths != widths_ || client != laid_out_) {
      parts_.clear();
      widths_ = s.status_widths;
      laid_out_ = client;
      const GroupScope in(this);
      int at = x();
      for (int units : widths_) {
        const int width = static_cast<int>(static_cast<long long>(units) * client / 9999);
        auto part = std::make_unique<Fl_Box>(at, y() + 2, std::max(1, width - 2), h() - 4);
        part->box(FL_THIN_DOWN_BOX);
        part->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
        part->labelsize(12);
        at += width;
        parts_.push_back(std::move(part));
      }
    }
    for (std::size_t k = 0; k < parts_.size(); ++k) {
      std::string text = k < s.status_texts.size() ? s.status_texts[k] : std::string();
      while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
      // "@" starts a symbol in an FLTK label: doubled it is itself.
      std::string shown;
      for (char c : utf8(text)) {
        shown += c;
        if (c == '@') shown += '@';
      }
      parts_[k]->copy_label(shown.c_str());
    }
    redraw();
  }

  // The texts of the parts as shown, for the tests.
  int parts() const { return static_cast<int>(parts_.size()); }

 private:
  std::vector<int> widths_;
  int laid_out_ = -1;
  std::vector<std::unique_ptr<Fl_Box>> parts_;
};

// ---- the contents ---------------------------------------------------------------------

// A window's raster, as it stands.
class RasterView : public Fl_Widget {
 public:
  RasterView(int win, PixelRect r) : Fl_Widget(r.x, r.y, r.width, r.height), win_(win) { box(FL_NO_BOX); }
  void draw() override { draw_raster(win_, x(), y(), w(), h()); }
  int handle(int event) override {
    const int used = user_event(win_, event, *this);
    return used ? used : Fl_Widget::handle(event);
  }

 private:
  int win_;
};

// ---- child windows ------------------------------------------------------------------------

// The frame of a child window: its title band (icon, own menu, title,
// toolbar, close box) and its border; the client area is its content's.
class ChildFrame : public Fl_Group {
 public:
  ChildFrame(int win, int x, int y, int w, int h)
      : Fl_Group(x, y, w, h), win_(win), tools_(win, x, y, w, kChildBand) {
    box(FL_NO_BOX);
    tools_.box(FL_NO_BOX);
    end();
  }
  ~ChildFrame() override { bar_.reset(); }

  void show_state(const detail::Window& w) {
    title_ = utf8(w.title);
    if (w.icon != icon_number_) {
      icon_number_ = w.icon;
      const PictureResource* pic = find_icon(w.icon);
      icon_ = pic ? image_of(pic->pixels) : nullptr;
      if (icon_) {
        std::unique_ptr<Fl_Image> small(icon_->copy(16, 16));
        icon_.reset(static_cast<Fl_RGB_Image*>(small.release()));
      }
    }
    const int menu = w.menu;
    if (menu > 0 && !bar_) {
      const GroupScope in(this);
      bar_ = std::make_unique<MenuBar>(win_, 0, 0, 10, kChildBand - 4);
    }
    if (bar_) bar_->show_menu(menu, win_);
    tools_.show_toolbars(w.toolbars, kChildButton, true);
    layout();
    redraw();
  }

  void show_items() {
    if (bar_) bar_->show_menu(bar_->shown_menu(), win_);
    tools_.apply();
  }

  void resize(int x, int y, int w, int h) override {
    // The children are placed by layout(), not stretched.
    Fl_Widget::resize(x, y, w, h);
    layout();
  }

  void draw() override {
    const int bx = x(), by = y(), bw = w();
    fl_push_clip(x(), y(), w(), h());
    fl_draw_box(FL_UP_BOX, bx, by, bw, h(), FL_BACKGROUND_COLOR);
    const bool active = active_window() == win_;
    fl_rectf(bx + 2, by + 2, bw - 4, kChildBand - 4, active ? fl_rgb_color(40, 80, 150) : fl_rgb_color(120, 120, 130));
    int tx = bx + 6;
    if (icon_) {
      icon_->draw(tx, by + (kChildBand - 16) / 2);
      tx += 20;
    }
    if (bar_) tx = bar_->x() + bar_->w() + 4;
    fl_color(FL_WHITE);
    fl_font(FL_HELVETICA_BOLD, 12);
    fl_push_clip(tx, by, std::max(0, first_tool_x() - tx - 4), kChildBand);
    fl_draw(title_.c_str(), tx, by + kChildBand / 2 + 4);
    fl_pop_clip();
    const int cx = close_left(), cy = by + (kChildBand - kCloseBox) / 2;
    fl_draw_box(FL_THIN_UP_BOX, cx, cy, kCloseBox, kCloseBox, FL_BACKGROUND_COLOR);
    fl_color(FL_BLACK);
    fl_line(cx + 5, cy + 5, cx + kCloseBox - 6, cy + kCloseBox - 6);
    fl_line(cx + kCloseBox - 6, cy + 5, cx + 5, cy + kCloseBox - 6);
    draw_children();
    fl_pop_clip();
  }

  int handle(int event) override {
    if (event == FL_PUSH && Fl::event_y() < y() + kChildBand) {
      set_active_window(win_);
      redraw();
      const int cx = close_left();
      if (Fl::event_x() >= cx && Fl::event_x() < cx + kCloseBox) {
        REGMENSAJE msg;
        msg.win = win_;
        post_user(kCloseRequest, msg);
        return 1;
      }
    }
    return Fl_Group::handle(event);
  }

 private:
  int close_left() const { return x() + w() - kChildBorder - kCloseBox - 2; }
  int first_tool_x() const {
    int first = close_left();
    for (int k = 0; k < tools_.children(); ++k) first = std::min(first, tools_.child(k)->x());
    return first;
  }
  void layout() {
    int left = x() + 6 + (icon_ ? 20 : 0);
    if (bar_) {
      // The menu bar takes the width of its labels.
      int width = 8;
      fl_font(bar_->textfont(), bar_->textsize());
      for (const Fl_Menu_Item* m = bar_->menu(); m && m->text; m = m->next()) width += static_cast<int>(fl_width(m->text)) + 16;
      bar_->resize(left, y() + 2, std::min(width, std::max(0, w() / 2)), kChildBand - 4);
    }
    tools_.resize(x() + kChildBorder, y(), std::max(0, close_left() - x() - kChildBorder - 2), kChildBand);
    tools_.show_toolbars(shown_toolbars(), kChildButton, true);
  }
  std::array<int, 4> shown_toolbars() const {
    const detail::Window* w = find_window(win_);
    return w ? w->toolbars : std::array<int, 4>{};
  }

  int win_;
  Toolbar tools_;
  std::unique_ptr<MenuBar> bar_;
  std::string title_;
  int icon_number_ = 0;
  std::unique_ptr<Fl_RGB_Image> icon_;
};

// ---- the main window ---------------------------------------------------------------------

// The client area: the windows' frames and contents, later ones on top.
class Desk : public Fl_Group {
 public:
  Desk(int x, int y, int w, int h) : Fl_Group(x, y, w, h) {
    box(FL_FLAT_BOX);
    color(fl_rgb_color(128, 128, 128));
    clip_children(1);
    resizable(nullptr);
    end();
  }
  void resize(int x, int y, int w, int h) override { Fl_Widget::resize(x, y, w, h); }
};

class MainFrame : public Fl_Double_Window {
 public:
  MainFrame(int x, int y, int w, int h)
      : Fl_Double_Window(x, y, w, h),
        bar_(kMainWindow, 0, 0, w, kMenuBarHeight),
        tools_(kMainWindow, 0, kMenuBarHeight, w, kToolbarHeight),
        desk_(0, kTopBand, w, std::max(0, h - kTopBand - kStatusHeight)),
        status_(0, std::max(0, h - kStatusHeight), w, kStatusHeight) {
    end();
    resizable(nullptr);
    xclass("vortane");
    callback(close_box);
  }

  MenuBar& bar() { return bar_; }
  Toolbar& tools() { return tools_; }
  Desk& desk() { return desk_; }
  StatusBar& status() { return status_; }

  // Places the bands round a client area of the given size.
  void place(int x, int y, int client_w, int client_h) {
    placing_ = true;
    resize(x, y, client_w, kTopBand + client_h + kStatusHeight);
    bar_.resize(0, 0, client_w, kMenuBarHeight);
    tools_.resize(0, kMenuBarHeight, client_w, kToolbarHeight);
    desk_.resize(0, kTopBand, client_w, client_h);
    status_.resize(0, kTopBand + client_h, client_w, kStatusHeight);
    placing_ = false;
  }

  void resize(int x, int y, int w, int h) override {
    const bool moved_by_user = !placing_ && shown();
    Fl_Double_Window::resize(x, y, w, h);
    if (moved_by_user) user_placed(x, y, w, h);
  }

  int handle(int event) override {
    // Keys no widget took are the active window's.
    if (event == FL_KEYDOWN || event == FL_SHORTCUT) {
      if (Fl_Double_Window::handle(event)) return 1;
      if (event == FL_KEYDOWN) return user_event(active_window(), event, *this);
      return 0;
    }
    return Fl_Double_Window::handle(event);
  }

 private:
  static void close_box(Fl_Widget*, void*) {
    REGMENSAJE msg;
    msg.win = kMainWindow;
    post_user(kCloseRequest, msg);
  }

  // The user moved or sized the toplevel: the main window takes the outer
  // rectangle it stands for, its windows follow, and a size change is a
  // resize message.
  void user_placed(int x, int y, int w, int h) {
    detail::Window* m = find_window(kMainWindow);
    // A script is the user: the window stays where the script has it.
    if (!m || scripted()) return;
    const int width = w + 2 * kHeadlessBorder;
    const int height = h - kTopBand - kStatusHeight + kHeadlessTopBand + kHeadlessBorder;
    const bool sized = width != m->width || height != m->height;
    m->x = x - kHeadlessBorder;
    m->y = y - (kHeadlessTopBand - kTopBand);
    m->width = width;
    m->height = height;
    if (!sized) return;
    placing_ = true;
    bar_.resize(0, 0, w, kMenuBarHeight);
    tools_.resize(0, kMenuBarHeight, w, kToolbarHeight);
    desk_.resize(0, kTopBand, w, std::max(0, h - kTopBand - kStatusHeight));
    status_.resize(0, std::max(0, h - kStatusHeight), w, kStatusHeight);
    placing_ = false;
    sync_window(kMainWindow);
    REGMENSAJE msg;
    msg.win = kMainWindow;
    post_user(kResize, msg);
  }

  MenuBar bar_;
  Toolbar tools_;
  Desk desk_;
  StatusBar status_;
  bool placing_ = false;
};

// ---- the views of the windows -------------------------------------------------------------

struct View {
  std::unique_ptr<ChildFrame> frame;    // child windows
  std::unique_ptr<Fl_Widget> content;
  Content kind = Content::Raster;
  std::uint64_t shown_sum = 0;          // the raster's checksum when last drawn
};

struct Views {
  // Declared first, destroyed last: the views' widgets leave it before.
  std::unique_ptr<MainFrame> main;
  std::unique_ptr<Fl_RGB_Image> main_icon;
  int main_icon_number = 0;
  std::map<int, View> views;
  std::vector<int> order;  // handles in the order their views were made
  int cursor = -1;
  std::unique_ptr<Fl_RGB_Image> cursor_image;
  // The band drawn last, to take it off again.
  struct Band {
    int win = -1;
    BandShape shape = BandShape::Rectangle;
    int x = 0, y = 0, w = 0, h = 0;
  } band;

  ~Views() {
    views.clear();
    main.reset();
  }
};

Views& views() {
  static Views v;
  return v;
}

View* view_of(int win) {
  auto& v = views().views;
  const auto it = v.find(win);
  return it == v.end() ? nullptr : &it->second;
}

std::uint64_t checksum(const Raster& r) {
  std::uint64_t h = 1469598103934665603ull ^ static_cast<std::uint64_t>(r.width) << 32 ^ static_cast<std::uint64_t>(r.height);
  const std::size_t words = r.rgba.size() / 8;
  const auto* p = r.rgba.data();
  for (std::size_t k = 0; k < words; ++k) {
    std::uint64_t w = 0;
    std::memcpy(&w, p + 8 * k, 8);
    h = (h ^ w) * 1099511628211ull;
  }
  return h;
}

// The place of a new widget in the desk: after the widgets of the windows
// made before it, so that later windows lie on top.
void place_in_desk(Fl_Widget& w, int win, bool frame) {
  Views& v = views();
  Desk& desk = v.main->desk();
  int index = desk.children();
  // Right after the window's own frame when there is one (its content), or
  // before the first widget of a window made after it.
  const auto pos = std::find(v.order.begin(), v.order.end(), win);
  for (auto it = pos == v.order.end() ? v.order.end() : pos + 1; it != v.order.end(); ++it) {
    const View* later = view_of(*it);
    if (!later) continue;
    Fl_Widget* first = later->frame ? static_cast<Fl_Widget*>(later->frame.get()) : later->content.get();
    if (!first) continue;
    const int at = desk.find(first);
    if (at < desk.children()) {
      index = at;
      break;
    }
  }
  if (!frame)
    if (const View* own = view_of(win); own && own->frame)
      index = std::min(index, desk.find(own->frame.get()) + 1);
  desk.insert(w, index);
}

std::unique_ptr<Fl_Widget> make_content(int win, Content kind, PixelRect r) {
  switch (kind) {
    case Content::Gl:
      return make_gl_view(win, r);
    case Content::Editor:
      return make_editor_view(win, r);
    case Content::Raster:
      break;
  }
  return std::make_unique<RasterView>(win, r);
}

void show_subwindow(Fl_Widget& w) {
  if (Fl_Window* sub = w.as_window(); sub && main_shown()) sub->show();
}

// Places a window's frame and content as its state says.
void place_view(int win) {
  View* v = view_of(win);
  const detail::Window* w = find_window(win);
  if (!v || !w) return;
  const PixelRect r = toplevel_rect(win);
  if (v->frame) {
    v->frame->resize(w->x, w->y + kTopBand, w->width, w->height);
    v->frame->show_state(*w);
  }
  if (v->content) {
    if (v->content->x() != r.x || v->content->y() != r.y || v->content->w() != r.width ||
        v->content->h() != r.height)
      v->content->resize(r.x, r.y, std::max(1, r.width), std::max(1, r.height));
    v->content->redraw();
  }
}

void ensure_view(int win) {
  Views& vs = views();
  const detail::Window* w = find_window(win);
  if (!w || !vs.main || view_of(win)) return;
  View& v = vs.views[win];
  vs.order.push_back(win);
  const PixelRect r = toplevel_rect(win);
  const GroupScope none(nullptr);
  if (w->kind == detail::Window::Kind::Child) {
    v.frame = std::make_unique<ChildFrame>(win, w->x, w->y + kTopBand, w->width, w->height);
    place_in_desk(*v.frame, win, true);
  }
  v.content = make_content(win, Content::Raster, r);
  place_in_desk(*v.content, win, false);
  set_active_window(win);
}

void show_main_state() {
  Views& vs = views();
  const detail::Window* m = find_window(kMainWindow);
  if (!m) return;
  if (!vs.main) {
    const GroupScope none(nullptr);
    vs.main = std::make_unique<MainFrame>(0, 0, 100, 100);
    View& v = vs.views[kMainWindow];
    vs.order.insert(vs.order.begin(), kMainWindow);
    const PixelRect r = toplevel_rect(kMainWindow);
    v.content = std::make_unique<RasterView>(kMainWindow, r);
    vs.main->desk().insert(*v.content, 0);
  }
  MainFrame& f = *vs.main;
  const PixelRect c = client_rect(kMainWindow);
  f.place(m->x + kHeadlessBorder, m->y + kHeadlessTopBand - kTopBand, std::max(1, c.width), std::max(1, c.height));
  f.copy_label(utf8(m->title).c_str());
  if (m->icon != vs.main_icon_number) {
    vs.main_icon_number = m->icon;
    const PictureResource* pic = find_icon(m->icon);
    vs.main_icon = pic ? image_of(pic->pixels) : nullptr;
    f.icon(vs.main_icon.get());
  }
  f.bar().show_menu(state().menu, kMainWindow);
  f.tools().show_toolbars(m->toolbars, kMainButton, false);
  f.status().show_parts();
  if (m->hidden) {
    if (f.shown()) f.hide();
  } else if (!f.shown()) {
    f.show();
    // The subwindows (OpenGL surfaces) of the desk come up with it.
    for (const auto& [h, v] : vs.views)
      if (v.content) show_subwindow(*v.content);
    Fl::check();
  }
}

}  // namespace

// ---- what the backend calls ----------------------------------------------------------------

Fl_Window* main_window() { return views().main.get(); }
Fl_Menu_Bar* main_menu_bar() { return views().main ? &views().main->bar() : nullptr; }
bool main_shown() { return views().main && views().main->shown(); }

PixelRect toplevel_rect(int win) {
  PixelRect r = client_rect(win);
  r.y += kTopBand;
  return r;
}

void sync_window(int win) {
  if (!find_window(win)) {
    drop_window(win);
    return;
  }
  if (win == kMainWindow || !views().main) {
    show_main_state();
    if (!views().main) return;
    // Every window lies in the main window's client area.
    for (int h : std::vector<int>(views().order))
      if (h != kMainWindow) place_view(h);
    place_view(kMainWindow);
    if (win == kMainWindow) return;
  }
  ensure_view(win);
  place_view(win);
  // A split moves the panes of the window split.
  for (const auto& [h, w] : state().windows)
    if (w.kind == detail::Window::Kind::Pane && w.parent == win && view_of(h)) place_view(h);
}

void drop_window(int win) {
  Views& vs = views();
  if (win == kMainWindow) {
    forget_windows();
    return;
  }
  if (vs.band.win == win) vs.band.win = -1;
  vs.views.erase(win);
  vs.order.erase(std::remove(vs.order.begin(), vs.order.end(), win), vs.order.end());
  if (vs.main) vs.main->desk().redraw();
}

void forget_windows() {
  Views& vs = views();
  vs.band.win = -1;
  vs.views.clear();
  vs.order.clear();
  vs.main.reset();
  vs.main_icon.reset();
  vs.main_icon_number = 0;
  vs.cursor = -1;
  vs.cursor_image.reset();
}

void sync_items(int win) {
  Views& vs = views();
  if (!vs.main) return;
  if (win == kMainWindow || win < 0) {
    vs.main->bar().show_menu(vs.main->bar().shown_menu(), kMainWindow);
    vs.main->tools().apply();
  }
  for (auto& [h, v] : vs.views)
    if (v.frame && (win < 0 || win == h)) v.frame->show_items();
}

void sync_status_bar() {
  if (views().main) views().main->status().show_parts();
}

void sync_cursor() {
  Views& vs = views();
  const int shape = cursor();
  if (!vs.main || shape == vs.cursor) return;
  vs.cursor = shape;
  vs.cursor_image.reset();
  if (shape == 0) {
    vs.main->cursor(FL_CURSOR_DEFAULT);
  } else if (shape == 6) {
    vs.main->cursor(FL_CURSOR_MOVE);
  } else if (const PictureResource* pic = find_cursor(shape)) {
    vs.cursor_image = image_of(pic->pixels);
    vs.main->cursor(vs.cursor_image.get(), pic->hot_x, pic->hot_y);
  } else {
    vs.main->cursor(FL_CURSOR_DEFAULT);
  }
  Fl::flush();
}

void popup_menu(int menu, int win, int px, int py) {
  Views& vs = views();
  if (!main_shown()) return;
  std::unique_ptr<MenuModel> m = menu_model(menu, nullptr);
  if (!m) return;
  m->apply(win);
  const PixelRect r = toplevel_rect(win);
  vs.main->make_current();
  const Fl_Menu_Item* picked = m->items.data()->popup(r.x + px, r.y + py);
  if (picked && picked->user_data_) {
    REGMENSAJE msg;
    msg.win = win;
    msg.value1 = static_cast<int>(reinterpret_cast<std::intptr_t>(picked->user_data_));
    post_user(kMenu, msg);
  }
}

Fl_Widget* current_content(int win) {
  View* v = view_of(win);
  return v ? v->content.get() : nullptr;
}

Fl_Widget* content(int win, Content kind) {
  View* v = view_of(win);
  if (!v || !views().main) return nullptr;
  if (v->content && v->kind == kind) return v->content.get();
  const PixelRect r = toplevel_rect(win);
  const GroupScope none(nullptr);
  std::unique_ptr<Fl_Widget> made = make_content(win, kind, r);
  Desk& desk = views().main->desk();
  const int at = v->content ? desk.find(v->content.get()) : desk.children();
  desk.insert(*made, at);
  v->content = std::move(made);  // the old one leaves the desk as it goes
  v->kind = kind;
  show_subwindow(*v->content);
  v->content->redraw();
  return v->content.get();
}

void draw_raster(int win, int x, int y, int width, int height) {
  const detail::Window* w = find_window(win);
  const Raster* r = w ? &w->raster : nullptr;
  if (!r || r->width <= 0 || r->height <= 0) {
    fl_rectf(x, y, width, height, FL_BLACK);
    return;
  }
  fl_push_clip(x, y, width, height);
  fl_draw_image(r->rgba.data(), x, y, std::min(width, r->width), std::min(height, r->height), 4,
                r->width * 4);
  if (r->width < width) fl_rectf(x + r->width, y, width - r->width, height, FL_BLACK);
  if (r->height < height) fl_rectf(x, y + r->height, width, height - r->height, FL_BLACK);
  fl_pop_clip();
  if (View* v = view_of(win)) v->shown_sum = checksum(*r);
}

void refresh_rasters() {
  for (auto& [win, v] : views().views) {
    if (v.kind != Content::Raster || !v.content) continue;
    const detail::Window* w = find_window(win);
    if (w && checksum(w->raster) != v.shown_sum) v.content->redraw();
  }
}

namespace {

// Where the last pointer message of the user went.
struct LastPointer {
  int win = -1, x = 0, y = 0;
} last_pointer;

}  // namespace

int user_event(int win, int event, Fl_Widget& widget) {
  auto bits = [](int own_button) {
    const int s = Fl::event_state();
    int v = 0;
    if (s & FL_SHIFT) v |= 1;
    if (s & FL_CTRL) v |= 2;
    if (s & FL_ALT) v |= 4;
    if ((s & FL_BUTTON1) && own_button != 1) v |= 8;
    if ((s & FL_BUTTON3) && own_button != 3) v |= 16;
    return v;
  };
  auto pointer = [&](REGMENSAJE& msg) {
    const bool own_window = widget.as_window() != nullptr;
    const int px = Fl::event_x() - (own_window ? 0 : widget.x());
    const int py = Fl::event_y() - (own_window ? 0 : widget.y());
    const PixelRect r = client_rect(win);
    msg.win = win;
    msg.x = to_units(px, r.width);
    msg.y = to_units(py, r.height);
  };
  REGMENSAJE msg;
  switch (event) {
    case FL_ENTER:
    case FL_LEAVE:
    case FL_FOCUS:
    case FL_UNFOCUS:
      return 1;
    case FL_PUSH:
    case FL_RELEASE: {
      if (event == FL_PUSH) {
        set_active_window(win);
        if (widget.visible_focus()) widget.take_focus();
      }
      pointer(msg);
      // FLTK hands the moves of one pump over after its presses and
      // releases: a pointer that moved since the last move first goes
      // there, so that a drag ends where the button comes up.
      if (last_pointer.win != win || last_pointer.x != msg.x || last_pointer.y != msg.y) {
        REGMENSAJE move = msg;
        move.value2 = bits(0);
        post_user(kMouseMove, move);
      }
      last_pointer = {win, msg.x, msg.y};
      msg.value1 = Fl::event_button();
      msg.value2 = bits(msg.value1);
      post_user(event == FL_PUSH ? kMouseDown : kMouseUp, msg);
      return 1;
    }
    case FL_DRAG:
    case FL_MOVE:
      pointer(msg);
      // The move FLTK hands over late, to where a release already went.
      if (last_pointer.win == win && last_pointer.x == msg.x && last_pointer.y == msg.y) return 1;
      last_pointer = {win, msg.x, msg.y};
      msg.value2 = bits(0);
      post_user(kMouseMove, msg);
      return 1;
    case FL_MOUSEWHEEL: {
      const int dy = Fl::event_dy();
      if (dy == 0) return 0;
      pointer(msg);
      msg.value1 = dy < 0 ? 4 : 5;
      msg.value2 = bits(0);
      for (int k = 0; k < std::abs(dy); ++k) post_user(kMouseDown, msg);
      return 1;
    }
    case FL_KEYDOWN: {
      int code = -1;
      switch (Fl::event_key()) {
        case FL_Up: code = 258; break;
        case FL_Down: code = 259; break;
        case FL_Right: code = 260; break;
        case FL_Left: code = 261; break;
        case FL_Escape: code = 27; break;
        case FL_Enter:
        case FL_KP_Enter: code = 13; break;
        case FL_Tab: code = 9; break;
        case FL_BackSpace: code = 8; break;
        default: {
          const std::string ch = latin1(std::string_view(Fl::event_text(), static_cast<std::size_t>(Fl::event_length())));
          if (ch.size() == 1) code = static_cast<unsigned char>(ch[0]);
        }
      }
      if (code < 0) return 0;
      msg.win = win;
      msg.value1 = code;
      post_user(kKey, msg);
      return 1;
    }
    default:
      return 0;
  }
}

void draw_band(int win, BandShape shape, PixelPoint from, PixelPoint to, bool shown) {
  Views& vs = views();
  Fl_Widget* c = current_content(win);
  if (!c || !main_shown()) return;
  Fl_Window* target = c->as_window() ? c->as_window() : c->window();
  if (!target || !target->shown()) return;
  const int ox = c->as_window() ? 0 : c->x(), oy = c->as_window() ? 0 : c->y();
  auto paint = [&](const Views::Band& b) {
    target->Fl_Window::make_current();
    XSetFunction(fl_display, fl_gc, GXxor);
    XSetForeground(fl_display, fl_gc, 0xffffff);
    if (b.shape == BandShape::Rectangle)
      XDrawRectangle(fl_display, fl_window, fl_gc, b.x, b.y, static_cast<unsigned>(b.w), static_cast<unsigned>(b.h));
    else
      XDrawArc(fl_display, fl_window, fl_gc, b.x, b.y, static_cast<unsigned>(b.w), static_cast<unsigned>(b.h), 0, 360 * 64);
    XSetFunction(fl_display, fl_gc, GXcopy);
  };
  if (vs.band.win == win) paint(vs.band);  // XOR again takes it off
  vs.band.win = -1;
  if (shown) {
    Views::Band b;
    b.win = win;
    b.shape = shape;
    b.x = ox + std::min(from.x, to.x);
    b.y = oy + std::min(from.y, to.y);
    b.w = std::abs(to.x - from.x);
    b.h = std::abs(to.y - from.y);
    paint(b);
    vs.band = b;
  }
  XFlush(fl_display);
}

}  // namespace platform::windowed
