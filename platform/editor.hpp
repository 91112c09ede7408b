// The text editor of the toolkit: an editor attached to a window (a child
// window or a pane) that shows a file or a text, with its own commands
// (file, edit, search, format) and an optional command line.
//
// One editor per window; it goes when its window closes.  Texts are
// Latin-1; a file that is valid UTF-8 with non-ASCII characters is read
// through utf8_to_latin1 and written back in UTF-8, any other file is
// written as Latin-1.  Positions are
// 1-based character positions of the text.
//
// The editor's commands 32101-32162 arrive as menu selections of the
// editor's window and are carried out by the editor itself: the program
// never sees them (wait_message and peek_message serve them on the way).
// "Salir" (32108) closes the window: it arrives at the program as the
// window's close request.  Printing writes the text as a page into the file
// that the print namer gives (set_editor_print_namer).
//
// Transcript lines (one per change a person would see):
//   Editor: W abierto "FILE" [nuevo] | Editor: W abierto vacio
//   Editor: W "FILE" no se puede leer
//   Editor: W + "LINE"                 (a line the program put into the text)
//   Editor: W vaciado
//   Editor: W guardado "FILE" | Editor: W "FILE" no se pudo guardar
//   Editor: W impreso "FILE"
//   Editor: W orden N                  (an editor command carried out)
//   Editor: W linea de ordenes "PROMPT" "TEXT"   (when the command line changes)
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Option of editor_open: a new file, not yet saved (the editor starts empty
// and asks for a name on its first save).
inline constexpr int kEditorNewFile = 0x1000000;

// The first and last of the editor's own command numbers.
inline constexpr int kEditorFirstCommand = 32101;
inline constexpr int kEditorLastCommand = 32162;
inline constexpr int kEditorNew = 32101, kEditorOpen = 32102, kEditorSave = 32103,
                     kEditorSaveAs = 32104, kEditorPrint = 32105, kEditorPrintSelection = 32106,
                     kEditorClose = 32107, kEditorExit = 32108, kEditorUndo = 32121,
                     kEditorRedo = 32122, kEditorCopy = 32123, kEditorPaste = 32124,
                     kEditorCut = 32125, kEditorSelectAll = 32127, kEditorFind = 32141,
                     kEditorFindNext = 32142, kEditorReplace = 32143, kEditorFont = 32161,
                     kEditorBookmark = 32162;

// The longest text the command line gives back.
inline constexpr std::size_t kCommandLineLength = 1024;

// Opens the editor in a window on a file (a program path; blank: an empty
// text), replacing an editor already there.  The filter is that of its open
// and save dialogs; font and size those of its text.  0, or 1 when the window
// does not exist or the file cannot be read (the editor is then empty).
int editor_open(int win, std::string_view file, int options, std::string_view filter, int font,
                int size);
bool editor_exists(int win);
// The file the editor shows ("" for none) and its options.
std::string editor_file(int win);
int editor_options(int win);
// True when the text was changed since it was read or saved.
bool editor_modified(int win);

// The whole text; the text in place of it; text inserted before a position
// (a position past the end appends); the text emptied.
std::string editor_text(int win);
void editor_set_text(int win, std::string_view text);
void editor_insert(int win, int position, std::string_view text);
void editor_append(int win, std::string_view text);
void editor_clear(int win);
// The number of characters of the text: the last position.
int editor_length(int win);

// Reads the editor's file again (0, or 1 when it cannot be read); writes
// the text into its file or into another, which becomes its file (0, or 1).
int editor_reload(int win);
int editor_save(int win);
int editor_save_as(int win, std::string_view file);

// The command line under the text: its prompt, its text (the first
// kCommandLineLength characters), and emptied.
void editor_set_prompt(int win, std::string_view prompt);
void editor_set_command(int win, std::string_view text);
std::string editor_command(int win);
void editor_clear_command(int win);

// Carries out one of the editor's own commands in a window; false when the
// window has no editor or the number is not an editor command.
bool editor_run_command(int win, int command);

// The user's actions of the headless backend: the user replaces the text,
// sets the texts to find and to put in place of them.
void editor_user_text(int win, std::string_view text);
void editor_user_search(int win, std::string_view find, std::string_view replace);

// The name of the file into which the next printed page goes (Latin-1);
// the same namer as the grids' (set_print_namer, platform/toolkit.hpp).
void set_editor_print_namer(std::function<std::string()> namer);

}  // namespace platform
