/*
 * Feeds short scripts to the platform layer and checks what comes out: messages, dialog answers,
 * clock steps or a load error. The usual path is that load() parses the text, then wait() or
 * peek_kind() pulls messages one at a time for comparison in order. A wait goes on through
 * ordinary lines, while a peek takes "durante" lines whose turn has come and stops at an ordinary
 * one. The script, the enabled kinds and the transcript are state shared through the platform, so
 * the fixture resets the toolkit before each test, and the order of calls inside a test matters.
 */
#include "platform/script.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>

#include "platform/clock.hpp"
#include "platform/dialogs.hpp"
#include "platform/encoding.hpp"
#include "platform/process.hpp"
#include "platform/toolkit.hpp"
#include "platform/transcript.hpp"
#include "test_support.hpp"
#include "toolkit_test_support.hpp"

namespace {

using platform::REGMENSAJE;
using toolkit_test::Toolkit;

// One message as a flat record, so that an expected sequence can be written as a table and
// compared with ==. It leaves out value3, so a test that depends on that member must read the
// REGMENSAJE itself.
struct Seen {
  int kind, win, value1, value2, x, y;
  bool operator==(const Seen&) const = default;
};

// Lets GoogleTest print the fields in declaration order when a comparison fails; without it the
// report would show raw bytes.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << "{" << s.kind << ", " << s.win << ", " << s.value1 << ", " << s.value2 << ", "
            << s.x << ", " << s.y << "}";
}

// Joins the kind, which the platform returns apart from the record, with the fields the tests
// compare. After the script has run out it yields close requests and in the end throws
// ProcessExit, so one wait too many does not hang.
Seen wait() {
  int kind = 0;
  REGMENSAJE m;
  platform::wait_message(kind, m);
  return {kind, m.win, m.value1, m.value2, m.x, m.y};
}

// Polls once and returns kNoMessage when nothing is due. The record is copied to out even then, so
// it means something only when the returned kind says a message came.
int peek_kind(REGMENSAJE* out = nullptr) {
  int kind = 0;
  REGMENSAJE m;
  platform::peek_message(kind, m);
  if (out) *out = m;
  return kind;
}

// The fatal assertion leaves only this helper: the test is marked as failed, but its body runs on
// after the call.
void load(std::string_view text) {
  std::string error;
  ASSERT_TRUE(platform::load_script_text(text, error)) << error;
}

class Script : public Toolkit {
 protected:
  void SetUp() override {
    Toolkit::SetUp();
    // These kinds are off after a reset and lines of a disabled kind are passed over, so they are
    // turned on after the base SetUp has run, not before.
    for (int k : {platform::kMouseUp, platform::kMouseMove, 10, 11})
      platform::enable_message_kind(k);
  }
};

TEST_F(Script, EveryMessageInstruction) {
  load("# a comment line\n"
       "menu 40145\n"
       "menu 40003 ventana 2   # trailing comment\n"
       "boton 4001\n"
       "tecla 65 ventana 3\n"
       "tecla escape\n"
       "tecla \"\xC3\xB1\"\n"
       "raton pulsa 2 100 200 mods 1 ventana 3\n"
       "raton mueve 150 250 ventana 3 mods 1\n"
       "raton suelta 3 9999 0\n"
       "rueda arriba 2 ventana 3\n"
       "rueda abajo\n"
       "repintar 0\n"
       "redimensionar 4\n"
       "cerrar 3\n"
       "cerrar\n");
  using P = Seen;
  // Each row is kind, window, value1, value2, x, y. For the mouse, value1 is the button and value2
  // the "mods" number, whichever of "mods" and "ventana" the line gives first. The wheel arrives
  // as button 4 for up and 5 for down, one message per step, so "arriba 2" fills two rows. The
  // quoted key goes in as the UTF-8 bytes C3 B1 and comes out as the Latin-1 code F1.
  const std::vector<Seen> want = {
      P{platform::kMenu, 0, 40145, 0, 0, 0},
      P{platform::kMenu, 2, 40003, 0, 0, 0},
      P{platform::kPushButton, 0, 4001, 0, 0, 0},
      P{platform::kKey, 3, 65, 0, 0, 0},
      P{platform::kKey, 0, 27, 0, 0, 0},
      P{platform::kKey, 0, 0xF1, 0, 0, 0},
      P{platform::kMouseDown, 3, 2, 1, 100, 200},
      P{platform::kMouseMove, 3, 0, 1, 150, 250},
      P{platform::kMouseUp, 0, 3, 0, 9999, 0},
      P{platform::kMouseDown, 3, 4, 0, 9999, 0},  // the wheel at the last pointer place
      P{platform::kMouseDown, 3, 4, 0, 9999, 0},
      P{platform::kMouseDown, 0, 5, 0, 9999, 0},
      P{platform::kExpose, 0, 0, 0, 0, 0},
      P{platform::kResize, 4, 0, 0, 0, 0},
      P{platform::kCloseRequest, 3, 0, 0, 0, 0},
      P{platform::kCloseRequest, 0, 0, 0, 0, 0},
  };
  for (const Seen& s : want) EXPECT_EQ(wait(), s);
  EXPECT_TRUE(platform::script_finished());
}

TEST_F(Script, DisabledKindsAreNotDelivered) {
  // This undoes what SetUp enabled, so the move and the release are passed over and the first wait
  // already returns the menu command.
  platform::reset_toolkit();  // kinds 5, 6, 10 and 11 disabled again
  load("raton mueve 10 10\nraton suelta 1 10 10\nmenu 7\n");
  EXPECT_EQ(wait().kind, platform::kMenu);
  platform::enable_message_kind(platform::kMouseMove);
  EXPECT_TRUE(platform::message_kind_enabled(platform::kMouseMove));
  EXPECT_FALSE(platform::message_kind_enabled(platform::kMouseUp));
}

// A disabled menu item cannot be chosen: its line is passed over, as the
// toolkit would not send the command, and the transcript says so.
TEST_F(Script, DisabledMenuItemsAreNotChosen) {
  if (!platform::window_exists(platform::kMainWindow)) platform::open_main_window(128);
  platform::set_item_enabled(platform::kMainWindow, 40120, false);
  load("menu 40120\nmenu 40124\n");
  EXPECT_EQ(wait().value1, 40124);
  const auto& t = platform::transcript();
  EXPECT_NE(std::find(t.begin(), t.end(), "Guion: menu 40120 inactivo, no se elige"), t.end());
  platform::set_item_enabled(platform::kMainWindow, 40120, true);
  load("menu 40120\n");
  EXPECT_EQ(wait().value1, 40120);
}

// The script line is loaded before the message is posted, yet the posted one comes out first and
// the line is kept for the next wait.
TEST_F(Script, PostedMessagesComeFirst) {
  load("menu 1\n");
  REGMENSAJE m;
  m.value1 = 40145;
  platform::post_message(platform::kMenu, m);
  EXPECT_EQ(wait().value1, 40145);
  EXPECT_EQ(wait().value1, 1);
}

TEST_F(Script, BadLinesAreReportedWithTheirNumber) {
  struct Case {
    const char* line;
    const char* part;  // expected in the message
  };
  // Several rows sit just past a limit: X 10000 fails where 9999 loads in the test above, and a
  // blue of 256 is one more than a byte holds. The part is only a fragment of the message, so the
  // rest of the wording may change freely.
  const Case cases[] = {
      {"menuu 40145", "instrucci\xC3\xB3n desconocida: menuu"},
      {"menu", "falta"},
      {"menu 40145 extra", "dato inesperado"},
      {"menu abc", "no v\xC3\xA1lido"},
      {"raton pulsa 6 10 10", "bot\xC3\xB3n no v\xC3\xA1lido"},
      {"raton pulsa 1 10000 10", "X no v\xC3\xA1lido"},
      {"raton salta 1 10 10", "pulsa, suelta o mueve"},
      {"raton mueve 1 1 mods 32", "estado de teclas"},
      {"rueda lado", "arriba o abajo"},
      {"tiempo -1", "segundos"},
      {"tiempo", "faltan los segundos"},
      {"archivo sin_comillas", "comillas"},
      {"carpeta \"abierta", "comillas sin cerrar"},
      {"color 1 2", "falta el azul"},
      {"color 1 2 256", "azul no v\xC3\xA1lido"},
      {"dialogo 107 campo 1272", "texto entre comillas"},
      {"dialogo 107 pulsa 2", "campo, boton"},
      {"dialogo 107 campo 1272", "el texto entre comillas"},
      {"imagen 0", "el nombre"},
      {"durante", "falta la instrucci\xC3\xB3n"},
      {"durante durante menu 1", "durante repetido"},
      {"redimensionar 3 100 100", "ventana 0"},
      {"tecla ab", "tecla no v\xC3\xA1lida"},
      {"\"menu\" 1", "instrucci\xC3\xB3n desconocida"},
  };
  for (const Case& c : cases) {
    std::string error;
    // The bad line is the fourth because the blank line and the comment count too. That keeps the
    // reported number equal to the one an editor shows.
    const std::string text = std::string("menu 1\n\n# comment\n") + c.line + "\nmenu 2\n";
    EXPECT_FALSE(platform::load_script_text(text, error)) << c.line;
    EXPECT_NE(error.find("l\xC3\xADnea 4: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.part), std::string::npos) << c.line << " -> " << error;
    EXPECT_NE(error.find(c.line), std::string::npos) << "the line is quoted: " << error;
  }
  // A script that fails to load leaves the one before in place.
  load("menu 40003\n");
  std::string error;
  EXPECT_FALSE(platform::load_script_text("menu x\n", error));
  EXPECT_EQ(wait().value1, 40003);
  EXPECT_FALSE(platform::load_script("/no/such/guion.txt", error));
  EXPECT_NE(error.find("/no/such/guion.txt"), std::string::npos);
}

TEST_F(Script, DuringLinesReachTheMessagePump) {
  // The first peek finds the ordinary "menu 40039" in front and gets nothing. Once a wait has
  // taken it, two peeks take the two busy lines, and the next one stops at "menu 40124".
  load("menu 40039\n"
       "durante menu 4001\n"
       "durante raton mueve 10 20\n"
       "menu 40124\n"
       "durante menu 4001\n");
  EXPECT_EQ(peek_kind(), platform::kNoMessage) << "an ordinary line stops a peek";
  EXPECT_EQ(wait().value1, 40039);
  REGMENSAJE m;
  EXPECT_EQ(peek_kind(&m), platform::kMenu);
  EXPECT_EQ(m.value1, 4001);
  EXPECT_EQ(peek_kind(&m), platform::kMouseMove);
  EXPECT_EQ(m.x, 10);
  EXPECT_EQ(peek_kind(), platform::kNoMessage);
  EXPECT_EQ(wait().value1, 40124);
  // A busy message the program never peeks for still arrives when it waits.
  EXPECT_EQ(wait().value1, 4001);
}

// A busy message can wait for its moment: the n-th pump, or the first
// pump after a status text.  While it waits it holds the lines after it.
TEST_F(Script, DuringLinesCanWaitForTheirPumpOrAStatusText) {
  const std::array<int, 6> widths{999, 1636, 1636, 1454, 2454, 1820};
  platform::define_status_bar(widths);
  load("menu 40120\n"
       "durante 3 menu 4001\n"
       "durante tras \"Triangulaci\xC3\xB3n\" menu 4002\n"
       "durante menu 4003\n"
       "menu 40124\n"
       "durante 5 menu 4004\n");
  EXPECT_EQ(wait().value1, 40120);
  REGMENSAJE m;
  // Pumps are counted from the moment the line reaches the front: two peeks come back empty and
  // the third delivers 4001.
  EXPECT_EQ(peek_kind(), platform::kNoMessage);
  EXPECT_EQ(peek_kind(), platform::kNoMessage);
  EXPECT_EQ(peek_kind(&m), platform::kMenu);  // the third pump
  EXPECT_EQ(m.value1, 4001);
  // A text shown before the line's turn does not count; one after it does,
  // at the next pump.
  EXPECT_EQ(peek_kind(), platform::kNoMessage);
  platform::set_status_text(6, "Ensamblaje ...");
  EXPECT_EQ(peek_kind(), platform::kNoMessage);
  // The script gave the word in UTF-8 and the status text holds it in Latin-1, so the match works
  // across encodings. It also needs only part of the text, as the " ..." shows.
  platform::set_status_text(6, "Triangulaci\xF3n ...");
  EXPECT_EQ(peek_kind(&m), platform::kMenu);
  EXPECT_EQ(m.value1, 4002);
  EXPECT_EQ(peek_kind(&m), platform::kMenu);  // a plain "durante": the same pump
  EXPECT_EQ(m.value1, 4003);
  EXPECT_EQ(peek_kind(), platform::kNoMessage);
  EXPECT_EQ(wait().value1, 40124);
  // The computation ends before the fifth pump: the program's wait takes it.
  EXPECT_EQ(peek_kind(), platform::kNoMessage);
  EXPECT_EQ(wait().value1, 4004);

  std::string error;
  // Rejected at load: a count of zero, "tras" without a text or with an empty one, a count with no
  // instruction after it, and a nested "durante".
  for (const char* bad : {"durante 0 menu 1\n", "durante tras menu 1\n", "durante tras \"\" menu 1\n",
                          "durante 3\n", "durante 2 durante menu 1\n"})
    EXPECT_FALSE(platform::load_script_text(bad, error)) << bad;
}

TEST_F(Script, ThePumpTakesTheWheelStepsAndTimeOfADuringLine) {
  platform::start_timer(100);
  // With a 100 ms period, 0.25 s holds expiries at 0.1 and 0.2 and leaves 50 ms over. Two wheel
  // steps and two timer messages make four peeks, and the fifth stops at "menu 2".
  load("menu 1\ndurante rueda arriba 2\ndurante tiempo 0.25\nmenu 2\n");
  EXPECT_EQ(wait().value1, 1);
  int kinds[5];
  for (int& k : kinds) k = peek_kind();
  EXPECT_EQ(kinds[0], platform::kMouseDown);
  EXPECT_EQ(kinds[1], platform::kMouseDown);
  EXPECT_EQ(kinds[2], platform::kTimer);
  EXPECT_EQ(kinds[3], platform::kTimer);
  EXPECT_EQ(kinds[4], platform::kNoMessage);
  EXPECT_EQ(wait().value1, 2);
}

TEST_F(Script, TimeMovesTheClockAndDeliversOneTimerMessagePerPeriod) {
  // The cast to a reference throws std::bad_cast if the clock in use is not the virtual one. Times
  // are then measured from start, so the clock need not begin at zero.
  auto& vc = dynamic_cast<platform::VirtualClock&>(platform::clock());
  const double start = vc.monotonic_seconds();
  platform::start_timer(100);
  EXPECT_EQ(platform::timer_period_ms(), 100);
  load("tiempo 1\nmenu 5\ntiempo 0.05\ntiempo 0.06\nmenu 6\n");
  // The clock advances expiry by expiry, not in one jump to the end of the line, so a handler sees
  // 0.1 s after the first message and 0.2 s after the second.
  for (int k = 1; k <= 10; ++k) {
    EXPECT_EQ(wait().kind, platform::kTimer) << k;
    EXPECT_NEAR(vc.monotonic_seconds() - start, 0.1 * k, 1e-9) << "the clock at each expiry";
  }
  EXPECT_EQ(wait().value1, 5);
  // 50 ms and 60 ms more: one expiry at 100 ms, 10 ms left over.
  EXPECT_EQ(wait().kind, platform::kTimer);
  EXPECT_EQ(wait().value1, 6);
  // The clock stands at the end of the "tiempo" lines, 1 + 0.05 + 0.06 = 1.11, and not at the last
  // expiry, 1.1.
  EXPECT_NEAR(vc.monotonic_seconds() - start, 1.11, 1e-9);

  // Without the timer time passes with no messages.
  platform::start_timer(0);
  load("tiempo 2.5\nmenu 7\n");
  EXPECT_EQ(wait().value1, 7);
  EXPECT_NEAR(vc.monotonic_seconds() - start, 3.61, 1e-9);
}

TEST_F(Script, AnswersAreQueuedWhenTheirLineIsReached) {
  const testsupport::TempDir tmp("vortane_script_answers");
  const auto& dir = tmp.path();
  const std::string data = (dir / "viga.dvt").string();
  std::ofstream(data) << "x\n";
  // Each wait queues the answers it passes before it stops at a menu line. The first wait reaches
  // only the "archivo" line with the path; the second passes all the other answers on its way to
  // the last line.
  load("archivo \"" + data + "\"\n"
       "menu 40145\n"
       "archivo cancelar\n"
       "carpeta \"" + dir.string() + "\"\n"
       "color 12 34 56\n"
       "color cancelar\n"
       "dialogo 107 campo 1272 \"Ca\xC3\xB1\xC3\xB3n\"\n"
       "dialogo 107 boton 1273\n"
       "menu 40145\n");
  EXPECT_EQ(wait().value1, 40145);
  std::string path;
  EXPECT_EQ(platform::select_file("t", "", path), platform::kDialogChosen);
  EXPECT_EQ(path, data);
  EXPECT_EQ(platform::select_file("t", "", path), platform::kDialogCancelled)
      << "the next answer is not reached yet";
  EXPECT_EQ(wait().value1, 40145);
  EXPECT_EQ(platform::select_file("t", "", path), platform::kDialogCancelled);
  std::string folder;
  EXPECT_EQ(platform::select_folder("t", folder), platform::kDialogChosen);
  EXPECT_EQ(folder, dir.string());
  int r = 0, g = 0, b = 0;
  EXPECT_EQ(platform::select_colour("t", r, g, b), platform::kDialogChosen);
  EXPECT_EQ(r + g + b, 12 + 34 + 56);
  EXPECT_EQ(platform::select_colour("t", r, g, b), platform::kDialogCancelled);
  // The modal dialog uses up both queued answers: the field text is stored, converted to Latin-1,
  // and the button ends the dialog.
  platform::show_dialog_modal(107);
  EXPECT_EQ(platform::dialog_exit_button(107), 1273);
  EXPECT_EQ(platform::field_text(107, 1272), platform::utf8_to_latin1("Cañón"));
}

TEST_F(Script, ResizingTheMainWindowChangesItsSize) {
  open_main();
  // The size is that of the outer frame, which takes 8 pixels of the width and 64 of the height,
  // so 808 x 564 leaves 800 x 500 inside.
  load("redimensionar 0 808 564\n");
  const Seen s = wait();
  EXPECT_EQ(s.kind, platform::kResize);
  EXPECT_EQ(s.win, 0);
  const auto m = platform::window_metrics(platform::kMainWindow);
  EXPECT_EQ(m.client_width, 800);
  EXPECT_EQ(m.client_height, 500);
  EXPECT_EQ(m.outer_x, 128) << "the window stays where it was";
}

TEST_F(Script, TheEndIsACloseRequestRepeatedABoundedNumberOfTimes) {
  load("menu 1\n");
  EXPECT_EQ(wait().value1, 1);
  // Five close requests are allowed; the sixth wait ends the process by throwing. The transcript
  // records the end of the script once, not once per request.
  for (int k = 0; k < 5; ++k) {
    const Seen s = wait();
    EXPECT_EQ(s.kind, platform::kCloseRequest);
    EXPECT_EQ(s.win, platform::kMainWindow);
  }
  EXPECT_EQ(peek_kind(), platform::kNoMessage) << "a peek never closes";
  try {
    wait();
    ADD_FAILURE() << "the process was not ended";
  } catch (const platform::ProcessExit& e) {
    EXPECT_EQ(e.code, 1);
  }
  EXPECT_EQ(lines_of("Guion"),
            (std::vector<std::string>{"Guion: fin, cierre de la ventana 0",
                                      "Guion: el programa no se cierra; fin del proceso"}));
}

TEST_F(Script, WithoutAScriptTheQueueEndsAsAnEndedScript) {
  EXPECT_TRUE(platform::script_finished());
  EXPECT_EQ(wait().kind, platform::kCloseRequest);
}

TEST_F(Script, ScriptFilesAreReadAsUtf8) {
  const testsupport::TempDir tmp("vortane_guion");
  const auto file = tmp.path() / "guion.txt";
  // Binary mode keeps the bytes as written on every platform. The byte order mark must be dropped,
  // or the first word would not be "menu", and the carriage returns must not become part of the
  // numbers.
  std::ofstream(file, std::ios::binary) << "\xEF\xBB\xBFmenu 40145\r\nboton 4001\r\n";
  std::string error;
  ASSERT_TRUE(platform::load_script(file.string(), error)) << error;
  EXPECT_EQ(wait().value1, 40145);
  EXPECT_EQ(wait().value1, 4001);

}

}  // namespace
