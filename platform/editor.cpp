// The text editor of the headless toolkit: the text of a window, its file,
// its command line and its own commands.
#include "platform/editor.hpp"

#include <algorithm>
#include <fstream>

#include "platform/dialogs.hpp"
#include "platform/encoding.hpp"
#include "platform/toolkit.hpp"
#include "platform/toolkit_internal.hpp"
#include "platform/transcript.hpp"

namespace platform {

namespace {

using detail::EditorState;
using detail::state;

EditorState* editor(int win) {
  auto& e = state().editors;
  const auto it = e.find(win);
  return it == e.end() ? nullptr : &it->second;
}

void event(int win, const std::string& what) { transcript_event("Editor", std::to_string(win) + " " + what); }

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The lines of a text the program put in: one transcript line each, CR LF
// or LF ending them.
void tell_lines(int win, std::string_view text) {
  // A line end at the close of the text adds no empty line: "a\r\nb\n" tells "a" and "b", and an
  // empty text tells nothing. An empty line in the middle is told as "".
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    const bool last = end == std::string_view::npos;
    if (last) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    event(win, "+ " + quoted(line));
    pos = end + 1;
  }
}

// Reads the whole file in binary, opened at its end so that tellg gives the size. The utf8 flag is
// set only after the read succeeds, and write_file later uses it to save in the encoding the file
// came in.
bool read_file(std::string_view file, std::string& text, bool& utf8) {
  std::ifstream in(system_path(file), std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 0) return false;
  text.resize(static_cast<std::size_t>(size));
  in.seekg(0);
  if (!in.read(text.data(), size)) return false;
  utf8 = is_utf8_with_non_ascii(text);
  if (utf8) text = utf8_to_latin1(text);
  return true;
}

bool write_file(std::string_view file, std::string_view latin1, bool utf8) {
  std::ofstream out(system_path(file), std::ios::binary | std::ios::trunc);
  if (!out) return false;
  const std::string text = utf8 ? latin1_to_utf8(latin1) : std::string(latin1);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing flushes the buffer, so a late write error shows in the stream state returned below.
  out.close();
  return static_cast<bool>(out);
}

// Keeps the selection inside the text.
void clamp_selection(EditorState& e) {
  // The end is cut first because the beginning is then held to it, which gives begin <= end <=
  // size: with 5 characters, a selection 8..10 becomes 5..5. The substr calls on the selection
  // rely on this, since they throw on a start past the end.
  e.selection_end = std::min(e.selection_end, e.text.size());
  e.selection_begin = std::min(e.selection_begin, e.selection_end);
}

// A change of the text by the user, which "Deshacer" can take back.
void user_change(EditorState& e, std::string text) {
  // The old text moves to the undo stack before the new one takes its place; a fresh change drops
  // the redo texts, which no longer follow from it. The new text comes by value, so callers build
  // it as a copy and leave e.text whole until here.
  e.undo.push_back(std::move(e.text));
  e.redo.clear();
  e.text = std::move(text);
  e.modified = true;
  clamp_selection(e);
}

void tell_command_line(int win, EditorState& e) {
  if (e.prompt == e.prompt_told && e.command == e.command_told) return;
  e.prompt_told = e.prompt;
  e.command_told = e.command;
  event(win, "linea de ordenes " + quoted(e.prompt) + " " + quoted(e.command));
}

int save_to(int win, EditorState& e, std::string_view to) {
  const std::string file(to);  // to may be the editor's own file name
  if (!write_file(file, e.text, e.utf8)) {
    event(win, quoted(file) + " no se pudo guardar");
    return 1;
  }
  // Reached only after the write succeeded: a failed save keeps the old file name, the new-file
  // option and the modified mark.
  e.file = file;
  e.options &= ~kEditorNewFile;
  e.modified = false;
  event(win, "guardado " + quoted(file));
  return 0;
}

void print(int win, const EditorState& e, bool selection) {
  const std::string name = next_print_name();
  const std::string_view text =
      selection ? std::string_view(e.text).substr(e.selection_begin, e.selection_end - e.selection_begin)
                : std::string_view(e.text);
  if (name.empty() || !write_file(name, text, false)) {
    event(win, "no se pudo imprimir");
    return;
  }
  event(win, "impreso " + quoted(name));
}

// Selects the next occurrence of the text to find from a position, going
// round to the start; false when there is none.
bool find_from(EditorState& e, std::size_t from) {
  if (e.find.empty()) return false;
  // In "ana ana", looking for "ana" from 3 selects 4..7; from 7 nothing is left, so the second
  // search starts at 0 and selects 0..3.
  std::size_t at = e.text.find(e.find, std::min(from, e.text.size()));
  if (at == std::string::npos) at = e.text.find(e.find);
  if (at == std::string::npos) return false;
  e.selection_begin = at;
  e.selection_end = at + e.find.size();
  return true;
}

int line_of(const std::string& text, std::size_t pos) {
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(std::min(pos, text.size())), '\n'));
}

}  // namespace

int editor_open(int win, std::string_view file, int options, std::string_view filter, int font, int size) {
  if (!window_exists(win)) return 1;
  EditorState e;
  e.filter = std::string(filter);
  e.options = options;
  e.font = font;
  e.size = size;
  std::string name(file);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  int rc = 0;
  // A new file is neither read nor recorded in e.file; the empty name is what makes editor_save
  // ask for one.
  if ((options & kEditorNewFile) != 0) {
    event(win, "abierto " + quoted(name) + " nuevo");
  } else if (name.empty()) {
    event(win, "abierto vacio");
  } else if (read_file(name, e.text, e.utf8)) {
    e.file = name;
    event(win, "abierto " + quoted(name));
  } else {
    event(win, quoted(name) + " no se puede leer");
    rc = 1;
  }
  // Stored even when the file could not be read, and in place of the whole earlier state, undo
  // texts and bookmarks included.
  state().editors[win] = std::move(e);
  return rc;
}

bool editor_exists(int win) { return editor(win) != nullptr; }

std::string editor_file(int win) {
  const EditorState* e = editor(win);
  return e ? e->file : std::string();
}

int editor_options(int win) {
  const EditorState* e = editor(win);
  return e ? e->options : 0;
}

bool editor_modified(int win) {
  const EditorState* e = editor(win);
  return e && e->modified;
}

std::string editor_text(int win) {
  const EditorState* e = editor(win);
  return e ? e->text : std::string();
}

// A change by the program bypasses user_change: it marks the text modified but adds no undo step.
void editor_set_text(int win, std::string_view text) {
  EditorState* e = editor(win);
  if (!e) return;
  e->text = std::string(text);
  e->modified = true;
  clamp_selection(*e);
  event(win, "vaciado");
  tell_lines(win, text);
}

void editor_insert(int win, int position, std::string_view text) {
  EditorState* e = editor(win);
  if (!e) return;
  // Turns the 1-based position into an index inside the text: for "abc", 0 gives index 0 and 9
  // gives index 3, the end. The selection needs no clamping afterwards, as the text only grows.
  const std::size_t at = static_cast<std::size_t>(std::clamp(position, 1, static_cast<int>(e->text.size()) + 1) - 1);
  e->text.insert(at, text);
  e->modified = true;
  tell_lines(win, text);
}

void editor_append(int win, std::string_view text) { editor_insert(win, editor_length(win) + 1, text); }

void editor_clear(int win) {
  EditorState* e = editor(win);
  if (!e) return;
  e->text.clear();
  e->modified = true;
  clamp_selection(*e);
  event(win, "vaciado");
}

int editor_length(int win) {
  const EditorState* e = editor(win);
  return e ? static_cast<int>(e->text.size()) : 0;
}

int editor_reload(int win) {
  EditorState* e = editor(win);
  if (!e || e->file.empty()) return 1;
  // Read into a local text first, so a failed read leaves the editor's text and undo history as
  // they were.
  std::string text;
  if (!read_file(e->file, text, e->utf8)) {
    event(win, quoted(e->file) + " no se puede leer");
    return 1;
  }
  e->text = std::move(text);
  e->modified = false;
  e->undo.clear();
  e->redo.clear();
  clamp_selection(*e);
  event(win, "abierto " + quoted(e->file));
  return 0;
}

int editor_save(int win) {
  EditorState* e = editor(win);
  if (!e) return 1;
  if (e->file.empty()) {
    std::string chosen;
    if (select_save_file("Guardar como", e->filter, chosen) != kDialogChosen) return 1;
    return save_to(win, *e, chosen);
  }
  return save_to(win, *e, e->file);
}

int editor_save_as(int win, std::string_view file) {
  EditorState* e = editor(win);
  return e ? save_to(win, *e, file) : 1;
}

void editor_set_prompt(int win, std::string_view prompt) {
  EditorState* e = editor(win);
  if (!e) return;
  e->prompt = std::string(prompt);
  tell_command_line(win, *e);
}

void editor_set_command(int win, std::string_view text) {
  EditorState* e = editor(win);
  if (!e) return;
  e->command = std::string(text.substr(0, std::min(text.size(), kCommandLineLength)));
  tell_command_line(win, *e);
}

std::string editor_command(int win) {
  const EditorState* e = editor(win);
  return e ? e->command : std::string();
}

void editor_clear_command(int win) { editor_set_command(win, ""); }

// Logs the command, then carries it out on the window's editor. True means that the number was an
// editor command for a window with an editor, not that it had an effect: a cancelled dialog or an
// empty undo stack also gives true.
bool editor_run_command(int win, int command) {
  EditorState* e = editor(win);
  if (!e || command < kEditorFirstCommand || command > kEditorLastCommand) return false;
  event(win, "orden " + std::to_string(command));
  const std::string selected = e->text.substr(e->selection_begin, e->selection_end - e->selection_begin);
  switch (command) {
    case kEditorNew:
    case kEditorClose:
      // Close empties the editor just as New does; the editor itself stays attached to the window,
      // with its filter, options and command line.
      e->text.clear();
      e->file.clear();
      e->utf8 = false;
      e->modified = false;
      e->undo.clear();
      e->redo.clear();
      clamp_selection(*e);
      break;
    case kEditorOpen: {
      std::string chosen = e->file;
      if (select_file("Abrir", e->filter, chosen) == kDialogChosen) {
        std::string text;
        if (read_file(chosen, text, e->utf8)) {
          e->text = std::move(text);
          e->file = chosen;
          e->modified = false;
          e->undo.clear();
          e->redo.clear();
          clamp_selection(*e);
          event(win, "abierto " + quoted(chosen));
        }
      }
      break;
    }
    case kEditorSave:
      editor_save(win);
      break;
    case kEditorSaveAs: {
      std::string chosen = e->file;
      if (select_save_file("Guardar como", e->filter, chosen) == kDialogChosen) save_to(win, *e, chosen);
      break;
    }
    case kEditorPrint:
    case kEditorPrintSelection:
      print(win, *e, command == kEditorPrintSelection);
      break;
    case kEditorExit: {
      REGMENSAJE msg;
      msg.win = win;
      post_message(kCloseRequest, msg);
      break;
    }
    case kEditorUndo:
      if (!e->undo.empty()) {
        // Undo and redo mirror each other, the current text going to the opposite stack: after a
        // change from A to B, undo shows A and keeps B for redo. Both mark the text modified, even
        // when it again equals the saved one.
        e->redo.push_back(std::move(e->text));
        e->text = std::move(e->undo.back());
        e->undo.pop_back();
        e->modified = true;
        clamp_selection(*e);
      }
      break;
    case kEditorRedo:
      if (!e->redo.empty()) {
        e->undo.push_back(std::move(e->text));
        e->text = std::move(e->redo.back());
        e->redo.pop_back();
        e->modified = true;
        clamp_selection(*e);
      }
      break;
    case kEditorCopy:
      if (!selected.empty()) state().clipboard = selected;
      break;
    case kEditorCut:
      if (!selected.empty()) {
        state().clipboard = selected;
        std::string text = e->text;
        text.erase(e->selection_begin, selected.size());
        e->selection_end = e->selection_begin;
        user_change(*e, std::move(text));
      }
      break;
    case kEditorPaste: {
      std::string text = e->text;
      // With an empty selection this is a plain insertion. In "abcd" with 1..3 selected, pasting
      // "XYZ" gives "aXYZd" and a selection 4..4, just after the pasted text; user_change clamps
      // it against the new text, not the old.
      text.replace(e->selection_begin, selected.size(), state().clipboard);
      e->selection_begin += state().clipboard.size();
      e->selection_end = e->selection_begin;
      user_change(*e, std::move(text));
      break;
    }
    case kEditorSelectAll:
      e->selection_begin = 0;
      e->selection_end = e->text.size();
      break;
    case kEditorFind:
      find_from(*e, 0);
      break;
    case kEditorFindNext:
      find_from(*e, e->selection_end);
      break;
    case kEditorReplace:
      // Replaces every occurrence in one undo step. Copying into a new text keeps the replacement
      // from being searched again: "a" by "aa" turns "aba" into "aabaa". An empty text to find
      // must be kept out, as the loop would never advance.
      if (!e->find.empty() && e->text.find(e->find) != std::string::npos) {
        std::string text;
        std::size_t pos = 0;
        for (std::size_t at; (at = e->text.find(e->find, pos)) != std::string::npos; pos = at + e->find.size())
          text.append(e->text, pos, at - pos).append(e->replace);
        text.append(e->text, pos, std::string::npos);
        e->selection_begin = e->selection_end = 0;
        user_change(*e, std::move(text));
      }
      break;
    case kEditorBookmark: {
      const int line = line_of(e->text, e->selection_begin);
      // erase returns 0 when the line had no mark, so the command sets a mark and the next one on
      // the same line removes it.
      if (!e->bookmarks.erase(line)) e->bookmarks.insert(line);
      break;
    }
    default:  // the font and the other commands change nothing the program keeps
      break;
  }
  return true;
}

void editor_user_text(int win, std::string_view text) {
  if (EditorState* e = editor(win)) user_change(*e, std::string(text));
}

// Only stores the two texts; the find and replace commands use them when they run.
void editor_user_search(int win, std::string_view find, std::string_view replace) {
  if (EditorState* e = editor(win)) {
    e->find = std::string(find);
    e->replace = std::string(replace);
  }
}

void set_editor_print_namer(std::function<std::string()> namer) { set_print_namer(std::move(namer)); }

namespace detail {

// False leaves the message to the caller: it is no menu selection, its number is outside the
// editor's range, or its window has no editor.
bool serve_editor_command(int kind, const REGMENSAJE& msg) {
  if (kind != kMenu || msg.value1 < kEditorFirstCommand || msg.value1 > kEditorLastCommand) return false;
  return editor_run_command(msg.win, msg.value1);
}

// Sets the command directly instead of through editor_set_command, so the user's typing writes no
// transcript line.
bool user_enters_command(int win, const std::string& text) {
  EditorState* e = editor(win);
  if (!e) return false;
  e->command = text.substr(0, std::min(text.size(), kCommandLineLength));
  return true;
}

}  // namespace detail

}  // namespace platform
