// The command editor: its window and loop, the commands and their answers.
#include "dialogs/command_editor.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.hpp"
#include "core/text.hpp"
#include "input/data_line.hpp"
#include "platform/editor.hpp"
#include "platform/message_box.hpp"
#include "platform/script.hpp"
#include "platform/toolkit.hpp"
#include "platform/transcript.hpp"

namespace {

constexpr std::string_view kAyuda =
    "Comandos:\r\n\tVars _iX1 _iX2\r\n\tayuda/?/a\tMostrar esta ayuda \r\n\tb\t\tBorrar historia de comandos.\r\n"
    "\tsalir/s\tSalir del editor de comandos.";

class CommandEditor : public testing::Test {
 protected:
  void SetUp() override {
    platform::reset_toolkit();
    platform::clear_transcript();
    platform::clear_message_boxes();
    core::STATUS = 0;
    core::FICHSES.IFERR = core::FICHSES.IFAVS = -1;
    core::ESTADO = {};
    dialogs::EDITOR_COMANDOS = {};
    platform::open_main_window(128);
    platform::place_main_window(128, 51, 1024, 819, 0, 167);
    // The main handler, as the shell installs it: here it only records.
    core::HOOKS.LeerMensaje = [this](int& kind, platform::REGMENSAJE& msg) {
      handled_.push_back(kind == platform::kMenu ? msg.value1 : -kind);
    };
  }
  void TearDown() override {
    core::HOOKS.LeerMensaje = nullptr;
    platform::reset_toolkit();
    platform::clear_message_boxes();
  }
  int window() {
    const int h = platform::open_child_window_pixels(1, 200, 100, 400, 200, "Editor de comandos");
    platform::editor_open(h, "", dialogs::kOpcionesEditorComandos, "", 4, 8);
    return h;
  }
  std::vector<int> handled_;
};

TEST_F(CommandEditor, EachCommandIsEchoedAndAnswered) {
  const int h = window();
  struct Case {
    std::string command;
    std::string text;  // the window's text after it
  };
  const std::vector<Case> cases{
      {"VARS 3 7", "VARS 3 7\r\nComando a procesar\r\n"},
      {"Ayuda", "Ayuda\r\n" + std::string(kAyuda) + "\r\n"},
      {"ayud", "ayud\r\nComando a procesar\r\n"},
      {"   ", ""},  // a blank line is dropped
      {"vars 5", "vars 5\r\nComando a procesar\r\n"},
      {"b", ""},  // the echo of "b" goes too
      {"?  ", "?\r\n" + std::string(kAyuda) + "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    platform::editor_clear(h);
    platform::editor_set_command(h, c.command);
    dialogs::OrdenEditorComandos(h, c.command);
    EXPECT_EQ(platform::editor_text(h), c.text);
    // A command taken empties the command line; a blank one is left there.
    EXPECT_EQ(platform::editor_command(h), core::trimmed(c.command).empty() ? c.command : "");
  }
  // Only "vars" with two numbers answers with a notice.
  ASSERT_EQ(platform::message_boxes().size(), 1u);
  EXPECT_EQ(core::trimmed(platform::message_boxes()[0].text), "iX1 =     3 iX2 =     7");
  EXPECT_TRUE(handled_.empty());
}

TEST_F(CommandEditor, AxialForcesRunTheirMenuCommand) {
  const int h = window();
  dialogs::OrdenEditorComandos(h, "n");
  dialogs::OrdenEditorComandos(h, "AXILES");
  EXPECT_EQ(handled_, (std::vector<int>{dialogs::kComandoAxiles, dialogs::kComandoAxiles}));
}

// Only the first 100 characters are split into items: a third number past
// them does not count.
TEST_F(CommandEditor, ALongCommandIsSplitOnItsFirstHundredCharacters) {
  const int h = window();
  const std::string command = "vars 3 7" + std::string(100, ' ') + "9 x";
  ASSERT_EQ(command.size(), 111u);
  dialogs::OrdenEditorComandos(h, command);
  ASSERT_EQ(platform::message_boxes().size(), 1u);
  EXPECT_EQ(core::trimmed(platform::message_boxes()[0].text), "iX1 =     3 iX2 =     7");
  EXPECT_EQ(platform::editor_text(h), command + "\r\nComando a procesar\r\n");
}

TEST_F(CommandEditor, TheWindowRunsUntilItIsClosed) {
  std::string error;
  // The editor's window is the first child window: handle 1.
  ASSERT_TRUE(platform::load_script_text("menu 40120\n"
                                         "repintar 0\n"
                                         "comando 1 \"ayuda\"\n"
                                         "comando 1 \"salir\"\n"
                                         "menu 40124\n",
                                         error))
      << error;
  dialogs::EditorComandos();
  EXPECT_FALSE(platform::window_exists(1));
  EXPECT_EQ(dialogs::EDITOR_COMANDOS.ventana, -1);
  EXPECT_EQ(dialogs::EDITOR_COMANDOS.salida, kAyuda);  // kept for the next opening
  EXPECT_EQ(handled_, (std::vector<int>{-platform::kExpose}));  // the menu is not served meanwhile
  const auto& t = platform::transcript();
  EXPECT_NE(std::find(t.begin(), t.end(), "Ventana: 1 abierta hija 204 126 392 170 \"Editor de comandos\""), t.end());
  EXPECT_NE(std::find(t.begin(), t.end(), "Editor: 1 linea de ordenes \"Comando\" \"ayuda\""), t.end());

  // Its close box closes it too.
  ASSERT_TRUE(platform::load_script_text("cerrar 1\n", error)) << error;
  dialogs::EditorComandos();
  EXPECT_FALSE(platform::window_exists(1));
}

}  // namespace
