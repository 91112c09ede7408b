// The text editor of the toolkit: a window's text and file, its own
// commands served on the way to the program, its command line and the
// script lines of the user's editing, the question box, child-window menus
// and progress bars.
#include "platform/editor.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/message_box.hpp"
#include "platform/script.hpp"
#include "test_support.hpp"
#include "toolkit_test_support.hpp"

namespace {

using toolkit_test::Toolkit;

// Reads in binary, so that the bytes compared are those on the disk. A file that cannot be opened
// gives an empty string.
std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The stream is a temporary that closes at the end of the statement, so the text is on the disk
// before the next call reads it. An existing file is replaced.
void write(const std::string& path, std::string_view text) { std::ofstream(path, std::ios::binary) << text; }

// A failed ASSERT returns from this helper only; the test that called it is marked as failed but
// goes on.
void load(std::string_view text) {
  std::string error;
  ASSERT_TRUE(platform::load_script_text(text, error)) << error;
}

// Opens the main window and a child window, but no editor: each test that needs one calls
// editor_open on win_ itself.
class Editor : public Toolkit {
 protected:
  void SetUp() override {
    Toolkit::SetUp();
    open_main();
    win_ = platform::open_child_window_pixels(295, 43, 29, 659, 420, "Editor");
  }
  int win_ = -1;
  testsupport::TempDir dir_{"editor"};
};

// The text is Latin-1 in memory and UTF-8 on the disk. The test follows it both ways and also
// checks which file the editor holds after each step.
TEST_F(Editor, ShowsAFileChangesItAndSavesIt) {
  const std::string file = dir_.file("datos.dvt");
  write(file, "l\xC3\xADnea 1\n");  // written by a UTF-8 editor
  // The blanks after the name are dropped: editor_file gives the path without them.
  ASSERT_EQ(platform::editor_open(win_, file + "   ", 0x800060, "", 4, 8), 0);
  EXPECT_EQ(platform::editor_text(win_), "l\xEDnea 1\n");
  EXPECT_EQ(platform::editor_file(win_), file);
  EXPECT_FALSE(platform::editor_modified(win_));

  // Positions count from 1, so this goes in front of the first character.
  platform::editor_insert(win_, 1, "0\n");
  platform::editor_append(win_, "fin");
  platform::editor_insert(win_, 999, "!");  // past the end: at the end
  EXPECT_EQ(platform::editor_text(win_), "0\nl\xEDnea 1\nfin!");
  // Counted in Latin-1 characters: 2 for "0" and its line end, 8 for the accented line with its
  // own, 4 for "fin!". The saved file is one byte longer, as the accented letter takes two there.
  EXPECT_EQ(platform::editor_length(win_), 14);
  EXPECT_TRUE(platform::editor_modified(win_));

  ASSERT_EQ(platform::editor_save(win_), 0);
  EXPECT_EQ(read(file), "0\nl\xC3\xADnea 1\nfin!");  // in UTF-8, as it was
  const std::string other = dir_.file("copia.dvt");
  // Saving under another name also makes that file the editor's own, so the reload below reads the
  // copy and not the first file.
  ASSERT_EQ(platform::editor_save_as(win_, other), 0);
  EXPECT_EQ(platform::editor_file(win_), other);

  write(other, "de fuera");
  ASSERT_EQ(platform::editor_reload(win_), 0);
  EXPECT_EQ(platform::editor_text(win_), "de fuera");
  EXPECT_TRUE(has_line("Editor: " + std::to_string(win_) + " + \"fin\""));
  EXPECT_TRUE(has_line("Editor: " + std::to_string(win_) + " guardado \"" + other + "\""));

  platform::close_window(win_);
  EXPECT_FALSE(platform::editor_exists(win_));
}

TEST_F(Editor, AFileThatCannotBeReadLeavesAnEmptyEditor) {
  // The return value 1 tells of the unreadable file, yet the editor is made. For a window that
  // does not exist the value is also 1, but no editor is left behind.
  EXPECT_EQ(platform::editor_open(win_, dir_.file("no.txt"), 0, "", 4, 8), 1);
  EXPECT_TRUE(platform::editor_exists(win_));
  EXPECT_EQ(platform::editor_text(win_), "");
  EXPECT_EQ(platform::editor_open(99, "", 0, "", 4, 8), 1);  // no such window
  EXPECT_FALSE(platform::editor_exists(99));
  // A new file has no name until its first save asks for one.
  ASSERT_EQ(platform::editor_open(win_, "Nuevo", platform::kEditorNewFile, "", 4, 8), 0);
  EXPECT_EQ(platform::editor_file(win_), "");
  // The first save gets its name from the file dialog, so the answer has to be queued before it.
  platform::push_file_answer(dir_.file("nuevo.dvt"));
  EXPECT_EQ(platform::editor_save(win_), 0);
  EXPECT_EQ(platform::editor_file(win_), dir_.file("nuevo.dvt"));
}

// The editor's own commands never reach the program; "Salir" comes back
// as the window's close request.
TEST_F(Editor, ItsCommandsAreServedOnTheWayToTheProgram) {
  platform::editor_open(win_, "", 0, "", 4, 8);
  const std::string w = std::to_string(win_);
  // Cutting everything and pasting twice doubles the text, and the undo takes it back to one copy.
  // The replace then changes both "uno", giving "tres dos\ntres". The doubled backslash leaves \n
  // for the script to turn into a line end.
  load("editor " + w + " texto \"uno dos\\nuno\"\n"
       "menu 32127 ventana " + w + "\n"   // select all
       "menu 32125 ventana " + w + "\n"   // cut
       "menu 32124 ventana " + w + "\n"   // paste
       "menu 32124 ventana " + w + "\n"   // paste again
       "menu 32121 ventana " + w + "\n"   // undo the second paste
       "editor " + w + " buscar \"uno\" \"tres\"\n"
       "menu 32143 ventana " + w + "\n"   // replace
       "menu 32108 ventana " + w + "\n"   // exit
       "menu 40124\n");
  int kind = 0;
  platform::REGMENSAJE msg;
  // One wait runs every line up to the exit; the commands served before it do not end the wait.
  platform::wait_message(kind, msg);
  EXPECT_EQ(kind, platform::kCloseRequest);
  EXPECT_EQ(msg.win, win_);
  EXPECT_EQ(platform::editor_text(win_), "tres dos\ntres");
  platform::wait_message(kind, msg);
  EXPECT_EQ(kind, platform::kMenu);
  EXPECT_EQ(msg.value1, 40124);

  // Undo and redo walk the user's changes.
  platform::editor_run_command(win_, platform::kEditorUndo);
  EXPECT_EQ(platform::editor_text(win_), "uno dos\nuno");
  platform::editor_run_command(win_, platform::kEditorRedo);
  EXPECT_EQ(platform::editor_text(win_), "tres dos\ntres");
  // False means that the command is not one of the editor's own, which leaves it to the program.
  EXPECT_FALSE(platform::editor_run_command(win_, 40124));
}

TEST_F(Editor, PrintingWritesThePageTheNamerGives) {
  platform::editor_open(win_, "", 0, "", 4, 8);
  platform::editor_set_text(win_, "p\xE1gina");
  // Without a namer there is no page to write to, so the print fails and says so in the
  // transcript.
  platform::set_editor_print_namer({});
  platform::editor_run_command(win_, platform::kEditorPrint);
  EXPECT_TRUE(has_line("Editor: " + std::to_string(win_) + " no se pudo imprimir"));
  const std::string page = dir_.file("impresion_001.txt");
  platform::set_editor_print_namer([&] { return page; });
  platform::editor_run_command(win_, platform::kEditorPrint);
  // The namer holds a reference to the local page, so it must be removed before the test ends.
  platform::set_editor_print_namer({});
  // The printed page keeps the Latin-1 byte, unlike a saved file, which is written in UTF-8.
  EXPECT_EQ(read(page), "p\xE1gina");
}

TEST_F(Editor, TheCommandLineIsTypedAndEnteredFromTheScript) {
  platform::editor_open(win_, "", 0xC00030, "", 4, 8);
  platform::editor_set_prompt(win_, "Comando");
  platform::editor_set_command(win_, "ayuda");
  EXPECT_TRUE(has_line("Editor: " + std::to_string(win_) + " linea de ordenes \"Comando\" \"ayuda\""));
  const std::string w = std::to_string(win_);
  // The 1100 characters are longer than the command line takes, so only the first
  // kCommandLineLength of them are kept.
  load("comando " + w + " \"" + std::string(1100, 'x') + "\"\ncomando 77 \"nada\"\nmenu 1\n");
  int kind = 0;
  platform::REGMENSAJE msg;
  platform::wait_message(kind, msg);
  EXPECT_EQ(kind, platform::kCommandEntered);
  EXPECT_EQ(msg.win, win_);
  EXPECT_EQ(platform::editor_command(win_), std::string(platform::kCommandLineLength, 'x'));
  platform::editor_clear_command(win_);
  EXPECT_EQ(platform::editor_command(win_), "");
  platform::wait_message(kind, msg);  // the window without an editor gets nothing
  EXPECT_EQ(kind, platform::kMenu);
  EXPECT_TRUE(has_line("Guion: comando: la ventana 77 no tiene editor"));
}

// The last argument is the default button, 1 for yes and 2 for no. The two queued answers go
// against their defaults, so they cannot be mistaken for them; the last two questions find no
// answer and return the default.
TEST_F(Editor, TheQuestionBoxTakesTheScriptsAnswerOrItsDefault) {
  platform::clear_message_boxes();
  load("caja no\ncaja si\n");
  int kind = 0;
  platform::REGMENSAJE msg;
  platform::wait_message(kind, msg);  // the answers are queued as the lines run
  EXPECT_FALSE(platform::question_box("Vortane", "una\r\ndos", platform::BoxIcon::Exclamation, 1));
  EXPECT_TRUE(platform::question_box("Vortane", "otra", platform::BoxIcon::Exclamation, 2));
  EXPECT_TRUE(platform::question_box("Vortane", "sin respuesta", platform::BoxIcon::Exclamation, 1));
  EXPECT_FALSE(platform::question_box("Vortane", "sin respuesta", platform::BoxIcon::Exclamation, 2));
  const auto boxes = lines_of("Caja");
  // Four questions, each with a line for the box and one for its answer, so the questions sit at
  // the even indices. The line break inside a text is told as " | ".
  ASSERT_EQ(boxes.size(), 8u);
  EXPECT_EQ(boxes[0], "Caja: [Vortane] (exclamation, si/no) una | dos");
  EXPECT_EQ(boxes[1], "Caja: respuesta no");
  EXPECT_EQ(boxes[3], "Caja: respuesta si");
}

// A child window's own menu gives its items their initial state, and the
// script cannot choose an item disabled in that window.
TEST_F(Editor, AChildWindowsMenuIsItsOwn) {
  platform::install_window_menu(win_, 30003);
  EXPECT_EQ(platform::window_menu(win_), 30003);
  EXPECT_TRUE(platform::item_enabled(win_, 40159));
  // The state belongs to the window: the same item stays enabled in the main window.
  platform::set_item_enabled(win_, 40092, false);
  EXPECT_TRUE(platform::item_enabled(platform::kMainWindow, 40092));
  load("menu 40092 ventana " + std::to_string(win_) + "\nmenu 40159 ventana " + std::to_string(win_) + "\n");
  int kind = 0;
  platform::REGMENSAJE msg;
  // The disabled item sends no message, so the first to arrive is already the second script
  // line's.
  platform::wait_message(kind, msg);
  EXPECT_EQ(msg.value1, 40159);
  EXPECT_TRUE(has_line("Guion: menu 40092 inactivo, no se elige"));
}

// Showing the bar tells its starting 0, and each peek follows one change. The 5000 is held to the
// top of the range, 1000, and field 1007 takes no value and tells nothing.
TEST_F(Editor, AProgressBarKeepsItsRangeAndShowsItsChanges) {
  ASSERT_TRUE(platform::load_dialog(148));
  platform::show_dialog_modeless(148, std::make_pair(734, 741));
  platform::set_field_value(148, 1324, 400);
  platform::set_field_value(148, 1007, 5);  // not a progress bar
  int kind = 0;
  platform::REGMENSAJE msg;
  platform::peek_message(kind, msg);
  platform::set_field_value(148, 1324, 5000);
  platform::peek_message(kind, msg);
  EXPECT_EQ(platform::field_value(148, 1324), 1000);
  EXPECT_EQ(platform::field_value(148, 1007), 0);
  EXPECT_EQ(lines_of("Progreso"),
            (std::vector<std::string>{"Progreso: 148 1324 0", "Progreso: 148 1324 400", "Progreso: 148 1324 1000"}));
}

}  // namespace
