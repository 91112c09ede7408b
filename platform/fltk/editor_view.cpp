// The editor windows of the windowed backend: the text of a window's
// editor in an FLTK text editor over the client area, with its command line
// under it while it has a prompt or a command.  What the user types goes
// into the editor's state at once (one change that "Deshacer" takes back
// for each run of typing), as does the selection.
#include <FL/Fl_Box.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Editor.H>

#include <algorithm>
#include <cstdlib>

#include "platform/fltk/windowed_internal.hpp"
#include "platform/toolkit_internal.hpp"

namespace platform::windowed {

namespace {

constexpr int kCommandHeight = 24;
constexpr int kPromptWidth = 120;

detail::EditorState* editor_state(int win) {
  auto& e = detail::state().editors;
  const auto it = e.find(win);
  return it == e.end() ? nullptr : &it->second;
}

// Character positions of the Latin-1 text and byte offsets of its UTF-8
// form.
int byte_offset(const std::string& latin1_text, std::size_t chars) {
  int bytes = 0;
  for (std::size_t k = 0; k < std::min(chars, latin1_text.size()); ++k)
    bytes += static_cast<unsigned char>(latin1_text[k]) < 0x80 ? 1 : 2;
  return bytes;
}

std::size_t char_offset(const char* utf8_text, int bytes) {
  std::size_t chars = 0;
  for (int k = 0; k < bytes && utf8_text[k]; ++k)
    if ((static_cast<unsigned char>(utf8_text[k]) & 0xC0) != 0x80) ++chars;
  return chars;
}

// The command line: Enter gives its text to the editor's state and sends
// the "command entered" message.
class CommandLine : public Fl_Input {
 public:
  CommandLine(int win, int x, int y, int w, int h) : Fl_Input(x, y, w, h), win_(win) {}
  int handle(int event) override {
    if (event == FL_KEYDOWN && (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) {
      if (scripted()) return 1;
      detail::user_enters_command(win_, latin1(value()));
      REGMENSAJE msg;
      msg.win = win_;
      post_user(kCommandEntered, msg);
      return 1;
    }
    return Fl_Input::handle(event);
  }

 private:
  int win_;
};

class TextEditor : public Fl_Text_Editor {
 public:
  TextEditor(int x, int y, int w, int h, std::function<void()> after) : Fl_Text_Editor(x, y, w, h), after_(std::move(after)) {}
  int handle(int event) override {
    const int used = Fl_Text_Editor::handle(event);
    // The cursor and the selection move with keys and the pointer.
    if (event == FL_KEYDOWN || event == FL_PUSH || event == FL_DRAG || event == FL_RELEASE) after_();
    return used;
  }

 private:
  std::function<void()> after_;
};

class EditorView : public Fl_Group {
 public:
  EditorView(int win, PixelRect r)
      : Fl_Group(r.x, r.y, r.width, r.height),
        win_(win),
        editor_(r.x, r.y, r.width, r.height, [this] { pull_selection(); }),
        prompt_(r.x, r.y + r.height - kCommandHeight, kPromptWidth, kCommandHeight),
        command_(win, r.x + kPromptWidth, r.y + r.height - kCommandHeight, std::max(1, r.width - kPromptWidth),
                 kCommandHeight) {
    end();
    editor_.buffer(buffer_);
    editor_.textfont(FL_COURIER);
    prompt_.box(FL_FLAT_BOX);
    prompt_.align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
    buffer_.add_modify_callback(modified, this);
    resizable(nullptr);
    layout();
  }
  ~EditorView() override {
    buffer_.remove_modify_callback(modified, this);
    editor_.buffer(nullptr);
  }

  void show_state() {
    const detail::EditorState* e = editor_state(win_);
    if (!e) return;
    syncing_ = true;
    typing_ = false;
    if (e->text != shown_) {
      buffer_.text(utf8(e->text).c_str());
      shown_ = e->text;
    }
    const int begin = byte_offset(e->text, e->selection_begin), end = byte_offset(e->text, e->selection_end);
    if (begin != end)
      buffer_.select(begin, end);
    else
      buffer_.unselect();
    editor_.textsize(e->size > 0 ? std::clamp(e->size, 8, 40) : 14);
    const bool line = !e->prompt.empty() || !e->command.empty();
    if (line != command_line_) {
      command_line_ = line;
      layout();
    }
    std::string prompt;
    for (char c : utf8(e->prompt)) {
      prompt += c;
      if (c == '@') prompt += '@';
    }
    prompt_.copy_label(prompt.c_str());
    const std::string command = utf8(e->command);
    if (command != command_.value()) command_.value(command.c_str());
    syncing_ = false;
    redraw();
  }

  void resize(int x, int y, int w, int h) override {
    Fl_Widget::resize(x, y, w, h);
    layout();
  }

 private:
  void layout() {
    const int text_h = command_line_ ? std::max(1, h() - kCommandHeight) : h();
    editor_.resize(x(), y(), w(), text_h);
    prompt_.resize(x(), y() + h() - kCommandHeight, std::min(kPromptWidth, w()), kCommandHeight);
    command_.resize(x() + kPromptWidth, y() + h() - kCommandHeight, std::max(1, w() - kPromptWidth), kCommandHeight);
    if (command_line_) {
      prompt_.show();
      command_.show();
    } else {
      prompt_.hide();
      command_.hide();
    }
  }

  // The user's change of the text or of its selection.
  static void modified(int, int inserted, int deleted, int, const char*, void* self) {
    auto* v = static_cast<EditorView*>(self);
    if (v->syncing_ || scripted()) return;
    if (inserted || deleted) v->pull_text();
    v->pull_selection();
  }

  void pull_text() {
    detail::EditorState* e = editor_state(win_);
    if (!e) return;
    std::unique_ptr<char, decltype(&std::free)> text(buffer_.text(), &std::free);
    std::string now = latin1(text.get());
    if (!typing_) {
      e->undo.push_back(e->text);
      e->redo.clear();
      typing_ = true;
    }
    e->text = now;
    e->modified = true;
    shown_ = std::move(now);
  }

  void pull_selection() {
    detail::EditorState* e = editor_state(win_);
    if (!e || syncing_ || scripted()) return;
    std::unique_ptr<char, decltype(&std::free)> text(buffer_.text(), &std::free);
    int start = 0, end = 0;
    if (!buffer_.selection_position(&start, &end)) start = end = editor_.insert_position();
    e->selection_begin = std::min(char_offset(text.get(), start), e->text.size());
    e->selection_end = std::min(char_offset(text.get(), end), e->text.size());
    if (e->selection_begin > e->selection_end) std::swap(e->selection_begin, e->selection_end);
  }

  int win_;
  Fl_Text_Buffer buffer_;  // outlives the editor that shows it
  TextEditor editor_;
  Fl_Box prompt_;
  CommandLine command_;
  std::string shown_;      // the state's text last put into the buffer (Latin-1)
  bool syncing_ = false;
  bool typing_ = false;    // a run of typing whose start "Deshacer" keeps
  bool command_line_ = false;
};

}  // namespace

std::unique_ptr<Fl_Widget> make_editor_view(int win, PixelRect r) {
  auto view = std::make_unique<EditorView>(win, r);
  view->show_state();
  return view;
}

void sync_editor(Fl_Widget& view, int win) {
  if (auto* e = dynamic_cast<EditorView*>(&view)) {
    (void)win;
    e->show_state();
  }
}

}  // namespace platform::windowed
