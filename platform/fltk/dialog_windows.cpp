// The dialogs of the windowed backend: each loaded dialog, when it is
// first shown, gets a window with a widget for each field of its resource
// at the resource's place and size, the pages of its tab controls inside
// their tabs.  The widgets show the dialog's state and give the user's
// changes to it: a modal dialog runs its own loop until a button (or its
// close box) ends it; a modeless one sends its push buttons, list, check
// box and spin changes, pages and grid selections as messages.
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Multiline_Input.H>
#include <FL/Fl_Progress.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Spinner.H>
#include <FL/Fl_Value_Slider.H>
#include <FL/Fl_Table.H>
#include <FL/Fl_Tabs.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "platform/fltk/windowed_internal.hpp"
#include "platform/resources.hpp"
#include "platform/toolkit_internal.hpp"
#include "platform/trees.hpp"
#include "platform/windowed.hpp"

namespace platform::windowed {

namespace {

// Keeps a window for each dialog that has been shown and moves values both ways between its
// widgets and the layer's dialog state. build() makes the widgets once, apply() copies the state
// into them, and field_changed() carries the user's edits back and then posts a message or, in a
// modal run, notes the button. Changes reported through sync_dialog() are gathered and drawn
// together by sync_dialogs(). Fields of tab pages lie in the same flat list as the dialog's own,
// and a page's number leads to its parent's window. Hidden windows stay in the map, so a later
// showing reuses them.
constexpr int kTabHeight = 25;
constexpr int kTextSize = 12;

// A label shows "@" as itself.
std::string label_text(std::string_view latin1_text) {
  std::string out;
  for (char c : utf8(latin1_text)) {
    out += c;
    if (c == '@') out += '@';
  }
  return out;
}

// A multi-line text without its carriage returns, and back.
std::string shown_lines(std::string_view latin1_text) {
  std::string out;
  for (char c : latin1_text)
    if (c != '\r') out += c;
  return utf8(out);
}

// Undoes shown_lines(): "a\nb" becomes "a\r\nb". Because the two match, a text just typed compares
// equal to the state in apply() and is not written into the widget again.
std::string kept_lines(const char* utf8_text) {
  std::string out;
  for (char c : latin1(utf8_text)) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

Fl_Color colour_of(int rgb) {
  // Red is in the lowest byte: 0xff8040 gives red 0x40, green 0x80 and blue 0xff.
  return fl_rgb_color(static_cast<uchar>(rgb & 0xff), static_cast<uchar>((rgb >> 8) & 0xff),
                      static_cast<uchar>((rgb >> 16) & 0xff));
}

const detail::DialogState* dialog_state(int dialog) {
  const auto& d = detail::state().dialogs;
  const auto it = d.find(dialog);
  // The pointer leads into the state's own map, so it is looked up afresh for each use and not
  // kept; null means that the dialog is not loaded.
  return it == d.end() ? nullptr : &it->second;
}

// Images of the bitmap resources, made once.
Fl_RGB_Image* bitmap_image(int number) {
  // A widget keeps just the pointer to its image, so the images stay here for the whole run of the
  // program and may be shared by several fields.
  static std::map<int, std::unique_ptr<Fl_RGB_Image>> images;
  if (number <= 0) return nullptr;
  auto& slot = images[number];
  // A number without a bitmap leaves the slot empty, so it is looked up again the next time.
  if (!slot)
    if (const PictureResource* pic = find_bitmap(number)) slot = image_of(pic->pixels);
  return slot.get();
}

// A grid field: the cells of its state, drawn as they are seen.
class GridTable : public Fl_Table {
 public:
  // The table holds the numbers of its dialog and field and no cells; it finds the grid's state
  // again at each use. Fl_Table is a group, and end() keeps widgets made later from landing in it.
  GridTable(int dialog, int field, int x, int y, int w, int h) : Fl_Table(x, y, w, h), dialog_(dialog), field_(field) {
    col_header(1);
    row_header(1);
    row_header_width(60);
    col_header_height(kGridRowPixels);
    row_height_all(kGridRowPixels);
    end();
  }

  // Fits the table's row and column counts to the state; the texts are read later, in draw_cell().
  // A grid without state is shown with no rows and columns.
  void show_state() {
    const detail::GridState* g = detail::find_grid(dialog_, field_);
    const int r = g ? g->rows : 0, c = g ? static_cast<int>(g->columns.size()) : 0;
    if (rows() != r) rows(r);
    if (cols() != c) {
      cols(c);
      // A table 400 wide with 4 columns gives each (400 - 60 - 20) / 4 = 80; with 8 columns the
      // result of 40 is raised to 60. Widths are set anew just when the number of columns changes.
      if (c > 0) col_width_all(std::max(60, (w() - row_header_width() - 20) / c));
    }
    // Rows just added may come with another height, so the height is set for all of them each
    // time.
    row_height_all(kGridRowPixels);
    redraw();
  }

  // A press in the heading strip selects a whole column, or the whole grid from the corner, writes
  // that into the state and posts a message. Other events, and presses under a script, go on to
  // Fl_Table.
  int handle(int event) override {
    if (event == FL_PUSH && !scripted()) {
      detail::GridState* g = detail::find_grid(dialog_, field_);
      const bool in_headings = Fl::event_y() < y() + col_header_height();
      if (g && in_headings) {
        const bool corner = Fl::event_x() < x() + row_header_width();
        // Columns count from 1 here, as in the state; 0 means that the press hit none.
        int column = 0;
        if (!corner) {
          int at = x() + row_header_width() - col_scroll_position(0);
          for (int k = 0; k < cols(); ++k) {
            if (Fl::event_x() >= at && Fl::event_x() < at + col_width(k)) column = k + 1;
            at += col_width(k);
          }
        }
        if (corner || column > 0) {
          // In a grid of 3 columns and 5 rows, the heading of column 2 selects columns 2 to 2 and
          // rows 1 to 5, the corner columns 1 to 3 and the same rows. Without rows the range is 0
          // to 0.
          g->selection = corner ? GridRange{1, static_cast<int>(g->columns.size()), g->rows > 0 ? 1 : 0, g->rows}
                                : GridRange{column, column, g->rows > 0 ? 1 : 0, g->rows};
          REGMENSAJE msg;
          msg.value1 = field_;
          msg.value3 = dialog_;
          post_user(kGridSelection, msg);
          redraw();
          // Taking the event here keeps Fl_Table from treating the same press in its own way.
          return 1;
        }
      }
    }
    return Fl_Table::handle(event);
  }

 protected:
  // Fl_Table counts rows and columns from 0, the grid's cells and selection from 1, hence the + 1
  // below.
  void draw_cell(TableContext context, int R, int C, int X, int Y, int W, int H) override {
    const detail::GridState* g = detail::find_grid(dialog_, field_);
    switch (context) {
      // Fl_Table asks for this once before it draws the cells, so the font set here serves them
      // all.
      case CONTEXT_STARTPAGE:
        fl_font(FL_HELVETICA, kTextSize);
        return;
      case CONTEXT_COL_HEADER:
      case CONTEXT_ROW_HEADER: {
        // Each clip pushed has to be popped before returning, or later drawing would stay cut to
        // this cell.
        fl_push_clip(X, Y, W, H);
        fl_draw_box(FL_THIN_UP_BOX, X, Y, W, H, FL_BACKGROUND_COLOR);
        std::string text;
        // There may be fewer headings than columns; those without one are drawn empty.
        if (g && context == CONTEXT_COL_HEADER && C < static_cast<int>(g->headers.size()))
          text = g->headers[static_cast<std::size_t>(C)];
        if (g && context == CONTEXT_ROW_HEADER && R < static_cast<int>(g->row_headers.size()))
          text = g->row_headers[static_cast<std::size_t>(R)];
        fl_color(FL_BLACK);
        fl_draw(utf8(text).c_str(), X + 2, Y, W - 4, H, FL_ALIGN_CENTER | FL_ALIGN_CLIP);
        fl_pop_clip();
        return;
      }
      case CONTEXT_CELL: {
        // The state can shrink before show_state() has fitted the table to it, so a cell may be
        // asked for that no longer exists.
        if (!g || R >= g->rows || C >= static_cast<int>(g->columns.size())) return;
        const detail::GridState::Cell& cell = g->at(C + 1, R + 1);
        const GridRange& s = g->selection;
        // A first column of 0 stands for no selection.
        const bool selected = C + 1 >= s.first_column && C + 1 <= s.last_column && R + 1 >= s.first_row &&
                              R + 1 <= s.last_row && s.first_column > 0;
        fl_push_clip(X, Y, W, H);
        fl_color(selected ? fl_rgb_color(200, 215, 240) : FL_WHITE);
        fl_rectf(X, Y, W, H);
        fl_color(cell.colour == kDefaultColour ? FL_BLACK : colour_of(cell.colour));
        // Columns of any kind but text are set to the right, so that their digits line up.
        const bool number = g->kind_of(C + 1) != GridColumnKind::Text;
        fl_draw(utf8(cell.text).c_str(), X + 3, Y, W - 6, H,
                (number ? FL_ALIGN_RIGHT : FL_ALIGN_LEFT) | FL_ALIGN_CLIP);
        fl_color(fl_rgb_color(210, 210, 210));
        fl_rect(X, Y, W, H);
        fl_pop_clip();
        return;
      }
      default:
        return;
    }
  }

 private:
  int dialog_, field_;
};

// One field's widget.
struct FieldView {
  int dialog = 0, field = 0;
  FieldKind kind = FieldKind::Label;
  // Not owned here: DialogWindow::widgets_ holds the widget.
  Fl_Widget* widget = nullptr;
  int origin_x = 0, origin_y = 0;  // of the dialog or page it lies in
  // The widget's own colours as it was made, to go back to when the state asks for the default
  // colour.
  Fl_Color text_colour = FL_FOREGROUND_COLOR, background = FL_BACKGROUND_COLOR;
  std::vector<std::string> items;  // lists: the entries shown
  std::vector<int> pages;          // tabs: the page dialog of each group
  // Runs parallel to pages: entry k of both belongs to the same tab.
  std::vector<Fl_Group*> page_groups;
  int tree_menu = 0;               // trees: the menu shown, and the command of each line
  std::vector<int> tree_nodes;
};

// The lines of a tree filled from a menu: popups and items indented by depth.
void tree_lines(const std::vector<MenuEntry>& entries, int depth, Fl_Hold_Browser& b, std::vector<int>& nodes) {
  for (const MenuEntry& e : entries) {
    // A separator gets neither a line nor a node, which keeps line n of the browser matched to
    // nodes[n - 1].
    if (e.kind == MenuEntry::Kind::Separator) continue;
    std::string text;
    for (char c : e.text)
      if (c != '&') text += c;
    b.add((std::string(static_cast<std::size_t>(depth) * 4, ' ') + label_text(text)).c_str());
    // A popup's line carries 0, by which field_changed() knows that it is not a choice.
    nodes.push_back(e.kind == MenuEntry::Kind::Item ? e.command : 0);
    if (e.kind == MenuEntry::Kind::Popup) tree_lines(e.children, depth + 1, b, nodes);
  }
}

class DialogWindow : public Fl_Double_Window {
 public:
  // The window's group is closed at once and entered again just for build(), so nothing made later
  // falls into it. A dialog without a resource gives an empty window.
  explicit DialogWindow(int dialog) : Fl_Double_Window(10, 10, 10, 10), dialog_(dialog) {
    end();
    callback(close_box);
    if (const detail::DialogState* d = dialog_state(dialog); d && d->resource) {
      const GroupScope in(this);
      build(*d->resource, dialog, 0, 0);
    }
  }
  // A group deletes the children it still holds. Taking the widgets from the back destroys each
  // child first, as it was made after its group, and so nothing is deleted twice. The views go
  // before them because they point at the widgets.
  ~DialogWindow() override {
    fields_.clear();
    // The widgets inside a group go before it.
    while (!widgets_.empty()) widgets_.pop_back();
  }

  int dialog() const { return dialog_; }
  bool owns(int dialog) const {
    return dialog == dialog_ || std::any_of(fields_.begin(), fields_.end(), [&](const FieldView& f) { return f.dialog == dialog; });
  }

  // Brings the whole window up to date, pages included, since their fields are in the same list. A
  // size of 0 from the state leaves the window as it is.
  void show_state() {
    const detail::DialogState* d = dialog_state(dialog_);
    if (!d) return;
    copy_label(label_text(dialog_title(dialog_)).c_str());
    const auto [width, height] = dialog_size(dialog_);
    if (width > 0 && height > 0 && (width != w() || height != h())) size(width, height);
    for (FieldView& f : fields_) apply(f);
    redraw();
  }

  // Modal: run until a button or the close box ends the showing.
  int run_modal() {
    // The window is reused between showings, so a button left from the last run would end this one
    // at once.
    pressed_ = 0;
    // While this is set, the callbacks store the button in pressed_ instead of posting messages.
    modal_ = true;
    run_until([this] { return pressed_ != 0 || !shown(); });
    modal_ = false;
    // A window that was hidden without a button counts as closed by its close box.
    return pressed_ != 0 ? pressed_ : kDialogCloseBox;
  }

  std::vector<FieldWidget> widgets_of(int dialog) const {
    std::vector<FieldWidget> out;
    for (const FieldView& f : fields_) {
      if (f.dialog != dialog) continue;
      FieldWidget w;
      w.field = f.field;
      // Places are given relative to the dialog or page the field lies in. For a tab at (10, 20)
      // the page's origin is (10, 45), so a widget at (18, 53) is reported at (8, 8).
      w.x = f.widget->x() - f.origin_x;
      w.y = f.widget->y() - f.origin_y;
      w.width = f.widget->w();
      w.height = f.widget->h();
      w.text = shown_text(f);
      out.push_back(std::move(w));
    }
    return out;
  }

 private:
  // Makes a widget, keeps it in widgets_ and returns a plain pointer for setting it up. FLTK adds
  // it to the current group by itself, so the caller's GroupScope decides its parent.
  template <typename W, typename... A>
  W* make(A&&... args) {
    auto w = std::make_unique<W>(std::forward<A>(args)...);
    W* raw = w.get();
    widgets_.push_back(std::move(w));
    return raw;
  }

  // Makes a widget for each field, offset by the origin, and calls itself for the pages of a tab.
  // The values are not set here: apply() does that before the window is shown.
  void build(const DialogResource& res, int dialog, int ox, int oy) {
    for (const FieldResource& f : res.fields) {
      FieldView v;
      // For a field on a page this is the page's number, not that of the window, and messages and
      // state lookups use it.
      v.dialog = dialog;
      v.field = f.number;
      v.kind = f.kind;
      v.origin_x = ox;
      v.origin_y = oy;
      // A resource may give a field no size; the widget is at least one pixel each way.
      const int x = ox + f.x, y = oy + f.y, w = std::max(1, f.width), h = std::max(1, f.height);
      Fl_Widget* widget = nullptr;
      switch (f.kind) {
        case FieldKind::Label: {
          auto* b = make<Fl_Box>(x, y, w, h);
          b->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP | FL_ALIGN_CLIP);
          widget = b;
          break;
        }
        case FieldKind::Edit: {
          auto* in = make<Fl_Input>(x, y, w, h);
          in->readonly(f.read_only ? 1 : 0);
          // The callback comes with each edit, so the state follows the typing and is up to date
          // when a button is pressed.
          in->when(FL_WHEN_CHANGED);
          in->textsize(kTextSize);
          widget = in;
          break;
        }
        case FieldKind::MultiLine: {
          auto* in = make<Fl_Multiline_Input>(x, y, w, h);
          in->readonly(f.read_only ? 1 : 0);
          in->when(FL_WHEN_CHANGED);
          in->textsize(kTextSize);
          widget = in;
          break;
        }
        case FieldKind::Picture:
          widget = make<Fl_Box>(x, y, w, h);
          break;
        case FieldKind::Button:
          // The return button also answers the Enter key.
          widget = f.is_default ? make<Fl_Return_Button>(x, y, w, h) : make<Fl_Button>(x, y, w, h);
          break;
        case FieldKind::List: {
          auto* c = make<Fl_Choice>(x, y, w, h);
          c->textsize(kTextSize);
          widget = c;
          break;
        }
        case FieldKind::Grid:
          widget = make<GridTable>(dialog, f.number, x, y, w, h);
          break;
        case FieldKind::Progress: {
          auto* p = make<Fl_Progress>(x, y, w, h);
          p->minimum(static_cast<float>(f.range_min));
          p->maximum(static_cast<float>(f.range_max));
          p->selection_color(fl_rgb_color(60, 120, 200));
          widget = p;
          break;
        }
        case FieldKind::Spin: {
          auto* s = make<Fl_Spinner>(x, y, w, h);
          s->type(FL_INT_INPUT);
          s->step(1);
          s->textsize(kTextSize);
          widget = s;
          break;
        }
        case FieldKind::Trackbar: {
          // A position in its range, like a spin, moved in whole steps.
          auto* t = make<Fl_Value_Slider>(x, y, w, h);
          t->type(FL_HOR_NICE_SLIDER);
          t->step(1);
          t->textsize(kTextSize);
          widget = t;
          break;
        }
        case FieldKind::Check:
          widget = make<Fl_Check_Button>(x, y, w, h);
          break;
        case FieldKind::Tree: {
          auto* b = make<Fl_Hold_Browser>(x, y, w, h);
          b->textsize(kTextSize);
          widget = b;
          break;
        }
        case FieldKind::Radio:
          // The layer keeps the group: only the button chosen is on.
          widget = make<Fl_Round_Button>(x, y, w, h);
          break;
        case FieldKind::Tab: {
          auto* tabs = make<Fl_Tabs>(x, y, w, h);
          // The constructor of a group makes it the current one; it is closed here, and the scope
          // below then rules where the pages go.
          tabs->end();
          const GroupScope in(tabs);
          for (const TabPageResource& page : f.pages) {
            // The page starts below the strip of tabs, and a control lower than the strip still
            // gets a page one pixel high.
            auto* g = make<Fl_Group>(x, y + kTabHeight, w, std::max(1, h - kTabHeight));
            g->end();
            g->copy_label(label_text(page.text).c_str());
            v.pages.push_back(page.dialog);
            v.page_groups.push_back(g);
            // A page that names the dialog being built would recurse without end. A page whose
            // dialog is not found stays an empty tab.
            if (const DialogResource* p = find_dialog(page.dialog); p && page.dialog != dialog) {
              const GroupScope inside(g);
              build(*p, page.dialog, x, y + kTabHeight);
            }
          }
          widget = tabs;
          break;
        }
      }
      widget->labelsize(kTextSize);
      // The index of the view pushed below. It must be taken after the pages are built, since
      // their fields are already in the list: a first field with two pages of three plain fields
      // each gets index 6. Setting the callback afterwards leaves it in place.
      widget->user_data(reinterpret_cast<void*>(static_cast<std::intptr_t>(fields_.size())));
      widget->callback(field_changed);
      v.widget = widget;
      // Taken before apply() first changes the colours.
      v.text_colour = widget->labelcolor();
      v.background = widget->color();
      fields_.push_back(std::move(v));
    }
  }

  // Copies the state of one field into its widget. It runs again for each refresh, so what would
  // disturb the user, such as a new text, list or tab, is set just when it differs.
  void apply(FieldView& f) {
    Fl_Widget& w = *f.widget;
    if (field_enabled(f.dialog, f.field))
      w.activate();
    else
      w.deactivate();
    const int text_rgb = field_text_colour(f.dialog, f.field), back_rgb = field_background_colour(f.dialog, f.field);
    const Fl_Color text = text_rgb == kDefaultColour ? f.text_colour : colour_of(text_rgb);
    const Fl_Color back = back_rgb == kDefaultColour ? f.background : colour_of(back_rgb);
    w.labelcolor(text);
    w.color(back);
    const std::string value = field_text(f.dialog, f.field);
    switch (f.kind) {
      case FieldKind::Label:
      case FieldKind::Check:
      case FieldKind::Radio:
        if (f.kind != FieldKind::Label) {
          // Check and round buttons both derive from Fl_Light_Button, so one cast serves the two.
          static_cast<Fl_Light_Button&>(w).value(field_checked(f.dialog, f.field) ? 1 : 0);
          const detail::DialogState* d = dialog_state(f.dialog);
          const FieldResource* r = d && d->resource ? find_field(*d->resource, f.field) : nullptr;
          // The caption comes from the resource, not from the field's text, which is shown just
          // for labels.
          w.copy_label(label_text(r ? r->text : std::string()).c_str());
        } else {
          w.copy_label(label_text(value).c_str());
        }
        break;
      case FieldKind::Edit: {
        auto& in = static_cast<Fl_Input&>(w);
        in.textcolor(text);
        const std::string shown = utf8(value);
        // Setting the text moves the cursor. While the user types, the state already holds the
        // same text, so the cursor stays where it is.
        if (shown != in.value()) in.value(shown.c_str());
        break;
      }
      case FieldKind::MultiLine: {
        auto& in = static_cast<Fl_Multiline_Input&>(w);
        in.textcolor(text);
        const std::string shown = shown_lines(value);
        if (shown != in.value()) in.value(shown.c_str());
        break;
      }
      case FieldKind::Picture:
        w.image(bitmap_image(field_bitmap(f.dialog, f.field)));
        break;
      case FieldKind::Button:
        w.copy_label(label_text(value).c_str());
        w.image(bitmap_image(field_bitmap(f.dialog, f.field)));
        break;
      case FieldKind::List: {
        auto& c = static_cast<Fl_Choice&>(w);
        const std::vector<std::string> items = list_items(f.dialog, f.field);
        if (items != f.items) {
          // The entries are kept as the state has them, so that a choice gives back the text
          // itself and not the label with its doubled "@".
          f.items = items;
          c.clear();
          for (const std::string& item : items) c.add(label_text(item).c_str(), 0, nullptr, nullptr, 0);
        }
        // With equal entries the first is shown as chosen; a value that is not in the list leaves
        // none chosen.
        const auto at = std::find(items.begin(), items.end(), value);
        if (at == items.end())
          c.value(static_cast<const Fl_Menu_Item*>(nullptr));
        else
          c.value(static_cast<int>(at - items.begin()));
        break;
      }
      case FieldKind::Grid:
        static_cast<GridTable&>(w).show_state();
        break;
      case FieldKind::Tree: {
        auto& b = static_cast<Fl_Hold_Browser&>(w);
        const int menu = tree_menu(f.dialog, f.field);
        // Refilling would lose the scroll position and the highlight, so it is done just for
        // another menu. An unknown menu leaves the tree empty.
        if (menu != f.tree_menu) {
          f.tree_menu = menu;
          f.tree_nodes.clear();
          b.clear();
          if (const MenuResource* m = find_menu(menu)) tree_lines(m->entries, 0, b, f.tree_nodes);
        }
        const int chosen = tree_selection(f.dialog, f.field);
        const auto at = std::find(f.tree_nodes.begin(), f.tree_nodes.end(), chosen);
        // Browser lines count from 1, and 0 clears the highlight. Without the test for 0, a tree
        // with nothing chosen would highlight its first popup, whose node is 0 too.
        b.value(chosen != 0 && at != f.tree_nodes.end() ? static_cast<int>(at - f.tree_nodes.begin()) + 1 : 0);
        break;
      }
      case FieldKind::Progress:
        static_cast<Fl_Progress&>(w).value(static_cast<float>(field_value(f.dialog, f.field)));
        break;
      case FieldKind::Spin: {
        auto& s = static_cast<Fl_Spinner&>(w);
        const auto [lo, hi] = field_range(f.dialog, f.field);
        // A range whose end lies below its start shrinks to the start: 5 to 3 becomes 5 to 5.
        s.range(lo, std::max(lo, hi));
        s.value(field_integer(f.dialog, f.field));
        break;
      }
      case FieldKind::Trackbar: {
        auto& t = static_cast<Fl_Value_Slider&>(w);
        const auto [lo, hi] = field_range(f.dialog, f.field);
        t.bounds(lo, std::max(lo, hi));
        t.value(field_integer(f.dialog, f.field));
        break;
      }
      case FieldKind::Tab: {
        auto& tabs = static_cast<Fl_Tabs&>(w);
        const int page = tab_page(f.dialog, f.field);
        // A page that is not among the tabs leaves the tab on view unchanged.
        for (std::size_t k = 0; k < f.pages.size(); ++k)
          if (f.pages[k] == page && tabs.value() != f.page_groups[k]) tabs.value(f.page_groups[k]);
        break;
      }
    }
    // Focus is moved just in a window on the screen and never under a script.
    if (field_focus(f.dialog) == f.field && shown() && !scripted()) w.take_focus();
    w.redraw();
  }

  // Reads the widget and not the state, so the result tells what is really on view. Check and
  // radio buttons give "1" or "0", numbers are cut to whole ones, and kinds without a case give
  // their label.
  std::string shown_text(const FieldView& f) const {
    Fl_Widget& w = *f.widget;
    switch (f.kind) {
      case FieldKind::Edit:
      case FieldKind::MultiLine:
        return static_cast<Fl_Input&>(w).value();
      case FieldKind::List: {
        const Fl_Menu_Item* m = static_cast<Fl_Choice&>(w).mvalue();
        return m && m->text ? m->text : "";
      }
      case FieldKind::Spin:
        return std::to_string(static_cast<int>(static_cast<Fl_Spinner&>(w).value()));
      case FieldKind::Trackbar:
        return std::to_string(static_cast<int>(static_cast<Fl_Value_Slider&>(w).value()));
      case FieldKind::Progress:
        return std::to_string(static_cast<int>(static_cast<Fl_Progress&>(w).value()));
      case FieldKind::Check:
      case FieldKind::Radio:
        return static_cast<Fl_Light_Button&>(w).value() ? "1" : "0";
      default:
        return w.label() ? w.label() : "";
    }
  }

  // The user changed or pressed a field.
  static void field_changed(Fl_Widget* w, void* index) {
    // Pages are groups and not windows, so window() leads from a field on a page to the same
    // DialogWindow.
    auto* self = dynamic_cast<DialogWindow*>(w->window());
    if (!self || scripted()) return;
    const FieldView& f = self->fields_[static_cast<std::size_t>(reinterpret_cast<std::intptr_t>(index))];
    // The field goes in value1 and its dialog in value3; value2 is filled just for trees and tabs.
    REGMENSAJE msg;
    msg.value1 = f.field;
    msg.value3 = f.dialog;
    switch (f.kind) {
      case FieldKind::Button:
        // In a modal run the number is what run_modal() waits for, and no message is sent.
        if (self->modal_)
          self->pressed_ = f.field;
        else
          post_user(kPushButton, msg);
        return;
      case FieldKind::Edit:
        detail::user_changes_field(f.dialog, f.field, latin1(static_cast<Fl_Input*>(w)->value()));
        // Typed text changes the state without a message, unlike the kinds that break out of the
        // switch and reach the end.
        return;
      case FieldKind::MultiLine:
        detail::user_changes_field(f.dialog, f.field, kept_lines(static_cast<Fl_Input*>(w)->value()));
        return;
      case FieldKind::List: {
        const int at = static_cast<Fl_Choice*>(w)->value();
        // No entry is chosen, or the index is outside the entries kept: nothing to report.
        if (at < 0 || at >= static_cast<int>(f.items.size())) return;
        detail::user_changes_field(f.dialog, f.field, f.items[static_cast<std::size_t>(at)]);
        break;
      }
      case FieldKind::Check:
      case FieldKind::Radio:
        detail::user_changes_field(f.dialog, f.field, static_cast<Fl_Light_Button*>(w)->value() ? "1" : "0");
        break;
      case FieldKind::Spin:
        detail::user_changes_field(f.dialog, f.field,
                                   std::to_string(static_cast<int>(static_cast<Fl_Spinner*>(w)->value())));
        break;
      case FieldKind::Trackbar:
        detail::user_changes_field(f.dialog, f.field,
                                   std::to_string(static_cast<int>(static_cast<Fl_Value_Slider*>(w)->value())));
        break;
      case FieldKind::Tree: {
        // A leaf chosen: its command becomes the selection.
        const int line = static_cast<Fl_Hold_Browser*>(w)->value();
        if (line < 1 || line > static_cast<int>(f.tree_nodes.size())) return;
        const int command = f.tree_nodes[static_cast<std::size_t>(line - 1)];
        // A popup's line, or a command that the layer turns down, ends here without a message.
        if (command == 0 || !detail::user_chooses_tree_node(f.dialog, f.field, command)) return;
        msg.value2 = f.field;
        break;
      }
      case FieldKind::Tab: {
        const Fl_Widget* shown = static_cast<Fl_Tabs*>(w)->value();
        for (std::size_t k = 0; k < f.page_groups.size(); ++k)
          if (f.page_groups[k] == shown) {
            // The layer learns of the new page in a modal run too; just the message is left out
            // there. A result of 0 also means no message.
            const int tab = detail::user_enters_page(f.dialog, f.pages[k]);
            if (tab == 0 || self->modal_) return;
            // The tab number returned by the layer replaces the field number set above, and value2
            // names the page entered.
            msg.value1 = tab;
            msg.value2 = f.pages[k];
            post_user(kTabChange, msg);
          }
        return;
      }
      default:
        return;
    }
    // In a modal run the change is kept in the state and the program gets no message for it.
    if (!self->modal_) post_user(kFieldChange, msg);
  }

  // The close box: button 2 of the dialog.
  static void close_box(Fl_Widget* w, void*) {
    // The window itself is not hidden here. A modal showing ends through its loop, and a modeless
    // dialog stays up until the program acts on the message.
    auto* self = static_cast<DialogWindow*>(w);
    if (scripted()) return;
    if (self->modal_) {
      self->pressed_ = kDialogCloseBox;
      return;
    }
    REGMENSAJE msg;
    msg.value1 = kDialogCloseBox;
    msg.value3 = self->dialog_;
    post_user(kPushButton, msg);
  }

  int dialog_;
  std::vector<std::unique_ptr<Fl_Widget>> widgets_;  // in the order made
  // The widgets carry their index into this list, so its order must not change once it is built.
  std::vector<FieldView> fields_;
  int pressed_ = 0;
  bool modal_ = false;
};

struct Dialogs {
  std::map<int, std::unique_ptr<DialogWindow>> windows;  // by the dialog shown
  // The dialogs and pages whose state changed since the last refresh; a set, so repeated changes
  // count once.
  std::set<int> changed;
};

Dialogs& dialogs() {
  static Dialogs d;
  return d;
}

// The window of a dialog, made when missing; of a page, its dialog's.
DialogWindow* window_for(int dialog, bool make) {
  Dialogs& ds = dialogs();
  // A page has no window of its own, so its number is exchanged for its parent's before the map is
  // searched.
  if (const detail::DialogState* d = dialog_state(dialog); d && d->parent != 0) dialog = d->parent;
  const auto it = ds.windows.find(dialog);
  if (it != ds.windows.end()) return it->second.get();
  // Without a loaded state there is nothing to build from, and callers must be ready for null.
  if (!make || !dialog_state(dialog)) return nullptr;
  // A dialog made while some group is current would become part of that group's window.
  const GroupScope none(nullptr);
  auto& slot = ds.windows[dialog];
  slot = std::make_unique<DialogWindow>(dialog);
  return slot.get();
}

// A dialog comes up over the middle of the main window, or at the place asked.
void place(DialogWindow& w, std::optional<std::pair<int, int>> at) {
  if (at) {
    // A place that was asked for is used as it is, without the limits applied below.
    w.position(at->first, at->second);
    return;
  }
  const WindowMetrics m = window_metrics(kMainWindow);
  const int cx = m.client_x + m.client_width / 2, cy = m.client_y + m.client_height / 2;
  const int x = window_exists(kMainWindow) ? cx - w.w() / 2 : (Fl::w() - w.w()) / 2;
  const int y = window_exists(kMainWindow) ? cy - w.h() / 2 : (Fl::h() - w.h()) / 2;
  // A dialog larger than the area under it still shows its title and left edge.
  w.position(std::max(0, x), std::max(0, y));
}

}  // namespace

// Just notes the number. The window is refreshed at the next sync_dialogs(), so many changes in a
// row cost one redraw.
void sync_dialog(int dialog) { dialogs().changed.insert(dialog); }

void sync_dialogs() {
  Dialogs& ds = dialogs();
  if (ds.changed.empty()) return;
  // Several changed pages may share a window, which the set refreshes once. Hidden windows are
  // passed over, since both ways of showing a dialog call show_state() first.
  std::set<DialogWindow*> shown;
  for (int d : ds.changed)
    if (DialogWindow* w = window_for(d, false); w && w->shown()) shown.insert(w);
  // Cleared before the windows are refreshed, so a change noted during the refresh waits for the
  // next round.
  ds.changed.clear();
  for (DialogWindow* w : shown) w->show_state();
}

void show_dialog(int dialog) {
  DialogWindow* w = window_for(dialog, true);
  if (!w) return;
  w->show_state();
  // A dialog already on the screen is refreshed and keeps its place; position and modality are set
  // just before a new showing.
  if (!w->shown()) {
    const detail::DialogState* d = dialog_state(dialog);
    place(*w, d ? d->position : std::nullopt);
    w->set_non_modal();
    w->show();
  }
  Fl::check();
  restore_gl_current();
}

// Shows the dialog and returns the button that ended it. The same window serves modal and modeless
// showings, and it stays in the map, hidden, for the next one.
int run_modal_dialog(int dialog, std::optional<int> answered, int fallback) {
  DialogWindow* w = window_for(dialog, true);
  // A dialog that is not loaded cannot be shown, but the caller still gets an answer.
  if (!w) return answered.value_or(fallback);
  w->show_state();
  // Modality is applied when a window is shown, so one that is already up as modeless has to be
  // taken off first.
  if (w->shown()) w->hide();
  place(*w, std::nullopt);
  w->set_modal();
  w->show();
  Fl::check();
  int button = answered.value_or(fallback);
  // A script, or an answer waiting, answers; otherwise the user does.
  if (!answered && !scripted()) button = w->run_modal();
  w->hide();
  Fl::check();
  restore_gl_current();
  return button;
}

void drop_dialog(int dialog) {
  Dialogs& ds = dialogs();
  // Destroys the window with its widgets. A page's number has no entry here, so dropping a page
  // leaves its parent's window alone.
  ds.windows.erase(dialog);
  // Forgets a pending refresh of the dialog as well.
  ds.changed.erase(dialog);
}

void forget_dialogs() {
  dialogs().windows.clear();
  dialogs().changed.clear();
}

}  // namespace platform::windowed

namespace platform {

std::vector<FieldWidget> dialog_widgets(int dialog) {
  if (!windowed_backend_in_use()) return {};
  // Asking must not create a window, so a dialog that was never shown gives an empty list, as does
  // the headless backend. For a page's number the parent's window is searched and just the page's
  // fields are returned.
  const windowed::DialogWindow* w = windowed::window_for(dialog, false);
  return w ? w->widgets_of(dialog) : std::vector<FieldWidget>{};
}

}  // namespace platform
