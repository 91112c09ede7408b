// Message boxes and the file, folder and colour choosers of the windowed
// backend.  An answer that waits (the script's, or one queued) is shown in
// the box or chooser, which comes up and goes at once; under a script
// without one, the box or chooser comes and goes with the headless answer
// (the default button, a cancel); otherwise the user answers.
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Color_Chooser.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_Return_Button.H>
#include <FL/fl_draw.H>

#include <algorithm>

#include "platform/encoding.hpp"
#include "platform/fltk/windowed_internal.hpp"
#include "platform/toolkit_internal.hpp"

namespace platform::windowed {

namespace {

// Builds each box or chooser as a local window, with no current group, and turns what happens in
// it into a return value. When the user is to answer, an event loop runs until a callback has
// stored an answer or the window is hidden, and the code after the loop reads the result. The
// texts handed to FLTK as labels must live as long as the widgets, since label() keeps the
// pointer. The program's OpenGL context is made current again once the window is gone.
constexpr int kBoxMargin = 12;
constexpr int kIconSize = 40;
constexpr int kButtonWidth = 90, kButtonHeight = 26;

// FLTK reads "@" in a label as the start of a symbol, so it is doubled, and carriage returns are
// dropped: "a@b\r\n" becomes "a@@b\n". Going byte by byte is fine in UTF-8, because neither
// character occurs inside a longer sequence.
std::string label_of(std::string_view latin1_text) {
  std::string out;
  for (char c : utf8(latin1_text)) {
    if (c == '\r') continue;
    out += c;
    if (c == '@') out += '@';
  }
  return out;
}

// Comes up over the middle of the main window, or of the screen.
void centre(Fl_Window& w) {
  const WindowMetrics m = window_metrics(kMainWindow);
  // A main window without a client width gives no usable middle, so the screen's is taken instead.
  const bool main = window_exists(kMainWindow) && m.client_width > 0;
  const int cx = main ? m.client_x + m.client_width / 2 : Fl::w() / 2;
  const int cy = main ? m.client_y + m.client_height / 2 : Fl::h() / 2;
  // With a client area at x 100 and 800 wide, cx is 500 and a box 400 wide goes to x 300. The
  // lower bound of 0 keeps the title and left edge on the screen when the box is larger than the
  // window under it.
  w.position(std::max(0, cx - w.w() / 2), std::max(0, cy - w.h() / 2));
}

// Shown, drawn, and taken off again.
void flash(Fl_Window& w) {
  // The first check() lets the window be drawn, the second lets its removal take effect. No answer
  // is read here: the callers already have it.
  w.show();
  Fl::check();
  w.hide();
  Fl::check();
  restore_gl_current();
}

class BoxWindow : public Fl_Double_Window {
 public:
  // The window starts at a dummy size because the real one depends on the measured text, so
  // measuring, sizing and making the widgets must stay in this order.
  BoxWindow(std::string_view title, std::string_view text, BoxIcon icon, bool question)
      : Fl_Double_Window(10, 10, 10, 10), title_(label_of(title)), text_(label_of(text)) {
    // fl_measure() uses the current font, which therefore has to match the size 14 given to the
    // message label below.
    fl_font(FL_HELVETICA, 14);
    // On the way in tw is the width to wrap at, on the way out the width of the widest line. A
    // word that cannot be broken may come out wider than 360, which the clamp allows up to 760.
    int tw = 360, th = 0;
    fl_measure(text_.c_str(), tw, th);
    tw = std::clamp(tw, 200, 760);
    th = std::max(th, kIconSize);
    // Three margins: left of the icon, between icon and text, and right of the text. A text 360
    // wide gives 36 + 40 + 360 = 436; one 40 high gives a height of 36 + 40 + 26 = 102.
    const int width = 3 * kBoxMargin + kIconSize + tw;
    const int height = 3 * kBoxMargin + th + kButtonHeight;
    size(width, height);
    make_widgets(icon, question, width, height, tw, th);
    end();
    label(title_.c_str());
    set_modal();
    // This replaces FLTK's default callback, which would hide the window; here the close box just
    // stores an answer.
    callback(close_box);
    centre(*this);
  }
  // A widget leaves its parent as it is destroyed. The group's own destructor, which runs
  // afterwards, then finds no children that it would delete a second time.
  ~BoxWindow() override {
    no_.reset();
    yes_.reset();
    message_.reset();
    icon_.reset();
  }

  // 1 yes (or OK), 2 no; 0 while unanswered.
  int answer() const { return answer_; }
  void default_button(int button) {
    // An OK box has no second button, so there a fallback of "no" changes nothing.
    if (button == 2 && no_) no_->take_focus();
  }

 private:
  void make_widgets(BoxIcon icon, bool question, int width, int height, int tw, int th) {
    const GroupScope in(this);
    icon_ = std::make_unique<Fl_Box>(kBoxMargin, kBoxMargin, kIconSize, kIconSize);
    icon_->box(FL_THIN_UP_BOX);
    icon_->labelfont(FL_TIMES_BOLD);
    icon_->labelsize(28);
    switch (icon) {
      case BoxIcon::Stop:
        icon_->label("X");
        icon_->labelcolor(FL_RED);
        break;
      case BoxIcon::Exclamation:
        icon_->label("!");
        icon_->labelcolor(fl_rgb_color(200, 140, 0));
        break;
      case BoxIcon::Information:
        icon_->label("i");
        icon_->labelcolor(FL_BLUE);
        break;
    }
    message_ = std::make_unique<Fl_Box>(2 * kBoxMargin + kIconSize, kBoxMargin, tw, th);
    message_->label(text_.c_str());
    message_->labelsize(14);
    message_->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
    const int by = height - kBoxMargin - kButtonHeight;
    if (question) {
      // With a width of 436 the buttons start at 122 and 224, which leaves 12 pixels between them
      // around the middle. The label is written as UTF-8 bytes, as FLTK expects.
      yes_ = std::make_unique<Fl_Button>(width / 2 - kButtonWidth - 6, by, kButtonWidth, kButtonHeight, "S\xC3\xAD");
      no_ = std::make_unique<Fl_Button>(width / 2 + 6, by, kButtonWidth, kButtonHeight, "No");
      // The button's number travels in the pointer argument itself; nothing is allocated or
      // dereferenced.
      yes_->callback(answer, reinterpret_cast<void*>(1));
      no_->callback(answer, reinterpret_cast<void*>(2));
    } else {
      yes_ = std::make_unique<Fl_Return_Button>((width - kButtonWidth) / 2, by, kButtonWidth, kButtonHeight, "Aceptar");
      yes_->callback(answer, reinterpret_cast<void*>(1));
    }
  }

  static void answer(Fl_Widget* w, void* which) {
    // The buttons are direct children of the box, so window() is the BoxWindow.
    auto* self = static_cast<BoxWindow*>(w->window());
    self->answer_ = static_cast<int>(reinterpret_cast<std::intptr_t>(which));
  }
  static void close_box(Fl_Widget* w, void*) {
    // Closing a question box is its "no"; an OK box's is its OK.
    auto* self = static_cast<BoxWindow*>(w);
    self->answer_ = self->no_ ? 2 : 1;
  }

  // Declared before the widgets, so the strings whose pointers the labels hold are destroyed after
  // them.
  std::string title_, text_;
  std::unique_ptr<Fl_Box> icon_, message_;
  std::unique_ptr<Fl_Button> yes_, no_;
  int answer_ = 0;
};

// "Datos Vortane (*.dvt)|*.dvt|Todos|*.*||" as FLTK's filter: one
// "description (pattern)" a line, tab-separated; "*.*" is every file and
// ";" separates patterns.
std::string chooser_filter(std::string_view filter) {
  std::vector<std::string> parts;
  std::size_t pos = 0;
  // The "<=" lets a trailing bar yield one last empty part: "A|B||" splits into "A", "B", "" and
  // "".
  while (pos <= filter.size()) {
    const std::size_t bar = filter.find('|', pos);
    const std::size_t end = bar == std::string_view::npos ? filter.size() : bar;
    parts.emplace_back(filter.substr(pos, end - pos));
    if (bar == std::string_view::npos) break;
    pos = bar + 1;
  }
  std::string out;
  // Parts are taken in pairs of description and patterns; a last part without a partner is
  // ignored.
  for (std::size_t k = 0; k + 1 < parts.size(); k += 2) {
    // The empty pair made by the closing "||" ends the list.
    if (parts[k].empty() && parts[k + 1].empty()) break;
    std::string pattern;
    std::vector<std::string> alternatives;
    std::size_t at = 0;
    const std::string& p = parts[k + 1];
    while (at <= p.size()) {
      const std::size_t semi = p.find(';', at);
      std::string one = p.substr(at, semi == std::string::npos ? std::string::npos : semi - at);
      // As a plain pattern "*.*" would ask for a dot in the name and hide files without an
      // extension.
      if (one == "*.*") one = "*";
      if (!one.empty()) alternatives.push_back(one);
      if (semi == std::string::npos) break;
      at = semi + 1;
    }
    // A description without any pattern gets no line in the chooser.
    if (alternatives.empty()) continue;
    if (alternatives.size() == 1) {
      pattern = alternatives.front();
    } else {
      // Several patterns become one in braces: "*.a;*.b" turns into "{*.a,*.b}".
      pattern = "{";
      for (std::size_t a = 0; a < alternatives.size(); ++a) pattern += (a ? "," : "") + alternatives[a];
      pattern += "}";
    }
    std::string description = utf8(parts[k]);
    // The description names its pattern already, or gets it.
    if (description.find('(') == std::string::npos) description += " (" + pattern + ")";
    else description = description.substr(0, description.find('(')) + "(" + pattern + ")";
    if (!out.empty()) out += '\t';
    out += description;
  }
  return out.empty() ? std::string("*") : out;
}

}  // namespace

// A queued answer wins over the fallback, and the fallback answers for a script without one. For
// the user, the fallback is the button that starts with the focus and the result if the window
// disappears unanswered.
bool run_box(std::string_view title, std::string_view text, BoxIcon icon, bool question, std::optional<bool> queued,
             bool fallback) {
  // FLTK puts a new widget into the current group; inside one, the box would become a child of
  // that window.
  const GroupScope none(nullptr);
  BoxWindow box(title, text, icon, question);
  if (queued || scripted()) {
    flash(box);
    return queued.value_or(fallback);
  }
  box.default_button(fallback ? 1 : 2);
  box.show();
  run_until([&] { return box.answer() != 0 || !box.shown(); });
  box.hide();
  Fl::check();
  restore_gl_current();
  // An OK box has one outcome, however it was closed.
  if (!question) return true;
  return box.answer() == 0 ? fallback : box.answer() == 1;
}

// The queued name has two levels: no outer value means that no answer waits, an outer value
// without an inner one is a cancel, and both together are a name.
std::optional<std::string> run_chooser(detail::Chooser kind, std::string_view title, std::string_view filter,
                                       std::string_view start, detail::QueuedName queued) {
  const GroupScope none(nullptr);
  const int type = kind == detail::Chooser::Folder ? Fl_File_Chooser::DIRECTORY
                   : kind == detail::Chooser::Save ? Fl_File_Chooser::CREATE
                                                   : Fl_File_Chooser::SINGLE;
  const std::string from = system_path(start);
  // A folder chooser ignores the caller's filter.
  const std::string patterns = kind == detail::Chooser::Folder ? std::string("*") : chooser_filter(filter);
  const std::string caption = utf8(title);
  Fl_File_Chooser chooser(from.empty() ? "." : from.c_str(), patterns.c_str(), type, caption.c_str());
  chooser.preview(0);
  if (queued || scripted()) {
    // The answer is seen in the chooser as it comes and goes.
    if (queued && *queued) chooser.value(system_path(**queued).c_str());
    chooser.show();
    Fl::check();
    chooser.hide();
    Fl::check();
    restore_gl_current();
    // The queued name is returned as it was given, not read back from the chooser, which may have
    // altered it.
    return queued.value_or(std::nullopt);
  }
  // The chooser hides itself when it is accepted or cancelled, so shown() is all the loop has to
  // watch.
  chooser.show();
  while (chooser.shown()) Fl::wait();
  restore_gl_current();
  const char* chosen = chooser.value();
  // A missing or empty name counts as a cancel.
  if (!chosen || !*chosen) return std::nullopt;
  return latin1(chosen);
}

std::optional<Rgb> run_colour_chooser(std::string_view title, Rgb start, detail::QueuedColour queued) {
  const GroupScope none(nullptr);
  const std::string caption = utf8(title);
  Fl_Double_Window window(10, 10, 300, 230);
  // 0 while open, 1 for OK, 2 for cancel or the close box. The callbacks write through its
  // address, so it has to outlive the loop.
  int answer = 0;
  std::unique_ptr<Fl_Color_Chooser> chooser;
  std::unique_ptr<Fl_Button> ok, cancel;
  {
    const GroupScope in(&window);
    chooser = std::make_unique<Fl_Color_Chooser>(10, 10, 280, 170);
    ok = std::make_unique<Fl_Return_Button>(100, 192, 90, 26, "Aceptar");
    cancel = std::make_unique<Fl_Button>(200, 192, 90, 26, "Cancelar");
  }
  window.end();
  window.label(caption.c_str());
  window.set_modal();
  centre(window);
  // The layer counts colours from 0 to 255, FLTK's chooser from 0 to 1.
  auto rgb = [&](const Rgb& c) { chooser->rgb(c.red / 255.0, c.green / 255.0, c.blue / 255.0); };
  rgb(start);
  if (queued || scripted()) {
    if (queued && *queued) rgb(**queued);
    flash(window);
    cancel.reset();
    ok.reset();
    chooser.reset();
    return queued.value_or(std::nullopt);
  }
  // A callback is a plain function pointer, so the lambdas capture nothing and get the address of
  // the answer as their argument.
  ok->callback([](Fl_Widget*, void* a) { *static_cast<int*>(a) = 1; }, &answer);
  cancel->callback([](Fl_Widget*, void* a) { *static_cast<int*>(a) = 2; }, &answer);
  window.callback([](Fl_Widget*, void* a) { *static_cast<int*>(a) = 2; }, &answer);
  window.show();
  run_until([&] { return answer != 0 || !window.shown(); });
  window.hide();
  Fl::check();
  restore_gl_current();
  // Read before the chooser is destroyed below. The added 0.5 rounds: 128 may come back as
  // 127.9999, which plain truncation would make 127.
  std::optional<Rgb> chosen;
  if (answer == 1)
    chosen = Rgb{static_cast<int>(chooser->r() * 255.0 + 0.5), static_cast<int>(chooser->g() * 255.0 + 0.5),
                 static_cast<int>(chooser->b() * 255.0 + 0.5)};
  cancel.reset();
  ok.reset();
  chooser.reset();
  return chosen;
}

}  // namespace platform::windowed
