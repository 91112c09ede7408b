// Window messages turned into actions, the message pump, the status-bar
// clocks and the passes of the event loop.
#include "shell/messages.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "core/fatal.hpp"
#include "shell/dispatcher.hpp"
#include "shell/program.hpp"
#include "shell/status_bar.hpp"
#include "shell/windows.hpp"
#include "graphs/graph_files.hpp"
#include "graphs/graph_settings.hpp"
#include "graphs/surfaces.hpp"
#include "platform/clock.hpp"
#include "shell_support.hpp"

namespace {

using namespace core::literals;
using platform::REGMENSAJE;

// The pointer defaults to (5000, 5000), so a test that doesn't care about position names only the
// window and value1. What value1 means depends on the kind posted with it: 2 is a button under
// kMouseDown, but it closes the floating toolbar under kPushButton.
REGMENSAJE record(int win, int value1, int value2 = 0, int x = 5000, int y = 5000) {
  REGMENSAJE m;
  m.win = win;
  m.value1 = value1;
  m.value2 = value2;
  m.x = x;
  m.y = y;
  return m;
}

// The transcript lines of one kind, in order ("Cursor: 2008" ...).
std::vector<std::string> events(std::string_view kind) {
  std::vector<std::string> out;
  // The colon and space belong to the prefix, so a kind that merely begins with the same letters
  // doesn't match, and the returned text starts right at the payload.
  const std::string prefix = std::string(kind) + ": ";
  for (const std::string& l : platform::transcript())
    if (l.rfind(prefix, 0) == 0) out.push_back(l.substr(prefix.size()));
  return out;
}

// Only the kind decides; m is there because the peek needs somewhere to put a message.
bool queue_empty() {
  int kind = 0;
  REGMENSAJE m;
  platform::peek_message(kind, m);
  return kind == platform::kNoMessage;
}

// The cast is to a reference, so it throws std::bad_cast if another clock is installed, and a
// timing test can't quietly run on real time.
platform::VirtualClock& virtual_clock() { return dynamic_cast<platform::VirtualClock&>(platform::clock()); }

// The main window with its status bar, and an idle program.
class Messages : public testing::Test {
 protected:
  // Clearing the transcript comes last: several tests compare whole event lists, and entries left
  // by the set-up calls would show up in them.
  void SetUp() override {
    shell_test::reset_program_state();
    platform::open_main_window(128);
    platform::place_main_window(0, 0, 808, 764, 30001, 167);
    shell::EscalaPantalla();
    shell::MideVentanaPrincipal();
    shell::DefBarraEstado(1);
    platform::clear_transcript();
  }
  // The tests write to globals such as core::STATUS, view3d::VISTA and shell::VENTANAS, so the
  // reset runs after each test as well as before it.
  void TearDown() override { shell_test::reset_program_state(); }

  // Posts the messages and handles the first as the event loop would.
  static void handle(std::initializer_list<std::pair<int, REGMENSAJE>> messages) {
    // Everything is queued before the single read below. A wheel or drag handler goes on reading
    // the queue itself, so the list must already hold its later steps and the message that ends
    // it.
    for (const auto& [kind, msg] : messages) platform::post_message(kind, msg);
    int kind = 0;
    REGMENSAJE msg;
    shell::LeerMensaje(kind, msg, "LeerMensaje");
  }
};

TEST_F(Messages, WheelScalesTheViewOncePerStepAndHandsOnTheMessageThatEndsIt) {
  platform::set_cursor(2013);
  // Drops the entry of the set_cursor call above, leaving only the cursor changes made by the
  // handler.
  platform::clear_transcript();
  const REGMENSAJE out = record(0, 4);
  handle({{platform::kMouseDown, out}, {platform::kMouseDown, out}, {platform::kMouseDown, out},
          {platform::kMenu, record(0, shell::kComandoFinalizarProceso)}});
  // Three steps multiply up to 1.331; the scale is compounded, not raised by 0.1 a step.
  const double f = 1.1 * 1.1 * 1.1;
  EXPECT_DOUBLE_EQ(view3d::VISTA.sx, f);
  EXPECT_DOUBLE_EQ(view3d::VISTA.sy, f);
  EXPECT_DOUBLE_EQ(view3d::VISTA.sz, f);
  EXPECT_EQ(core::STATUS, 10);  // the fourth message was dispatched
  // 2008 shows while the wheel turns, then the cursor found at the start, 2013, comes back.
  EXPECT_EQ(events("Cursor"), (std::vector<std::string>{"2008", "2013"}));
  EXPECT_TRUE(queue_empty());

  // Back to the default scale of 1, otherwise the 0.81 expected below would be multiplied by the
  // 1.331 left from the first half.
  view3d::VISTA = {};
  const REGMENSAJE in = record(0, 5);
  // Here a plain mouse move ends the run of steps. It is taken off the queue as well, which the
  // empty-queue check confirms.
  handle({{platform::kMouseDown, in}, {platform::kMouseDown, in}, {platform::kMouseMove, record(0, 0)}});
  EXPECT_DOUBLE_EQ(view3d::VISTA.sx, 0.9 * 0.9);
  EXPECT_TRUE(queue_empty());
}

TEST_F(Messages, DragWithTheSecondButtonTakesItsModeFromTheModifiers) {
  struct Case {
    int modifiers;
    const char* cursor;
    // A pointer to member lets each row name the flag it expects, so one loop body checks all
    // three modes.
    int view3d::Interaccion::*flag;
    int mode;
  };
  // Modifier 3 combines 1 and 2 and gives the same result as 1 alone: zoom wins over rotation.
  for (const Case& c : {Case{0, "6", &view3d::Interaccion::TraslacionDinamica, 2},
                        Case{1, "2008", &view3d::Interaccion::ZoomDinamico, 3},
                        Case{2, "2006", &view3d::Interaccion::RotacionDinamica, 1},
                        Case{3, "2008", &view3d::Interaccion::ZoomDinamico, 3}}) {
    SCOPED_TRACE(c.modifiers);
    // The dynamic mode outlives the drag, so without this reset a flag set by an earlier row could
    // satisfy a later one.
    view3d::INTERACCION = {};
    view3d::VISTA = {};
    platform::clear_transcript();
    handle({{platform::kMouseDown, record(0, 2, c.modifiers)},
            {platform::kMouseMove, record(0, 0, c.modifiers, 6000, 6000)},
            {platform::kMouseMove, record(0, 0, c.modifiers, 7000, 7000)},
            {platform::kMouseUp, record(0, 2, c.modifiers, 7000, 7000)}});
    // One cursor for the mode during the drag, then 0 on release; the two moves add no entries of
    // their own.
    EXPECT_EQ(events("Cursor"), (std::vector<std::string>{c.cursor, "0"}));
    EXPECT_EQ(view3d::INTERACCION.*c.flag, 1);  // the dynamic mode stays on
    // The array counts from zero, so the second button is index 1.
    EXPECT_EQ(view3d::VISTA.ModoBoton[1], c.mode);
    EXPECT_TRUE(queue_empty());
  }
}

TEST_F(Messages, ThirdButtonOpensTheFloatingMenuAtThePointer) {
  // The press and the release use swapped coordinates. The two menu entries must differ, which
  // fails if the pointer position is ignored.
  handle({{platform::kMouseDown, record(0, 3, 0, 5000, 2500)}});
  handle({{platform::kMouseUp, record(0, 3, 0, 2500, 5000)}});
  const std::vector<std::string> menus = events("Menu");
  ASSERT_EQ(menus.size(), 2u);
  // Finding the prefix at index 0 means "starts with"; the rest of the entry depends on the
  // position and is left open.
  EXPECT_EQ(menus[0].rfind("30002 flotante ventana 0 ", 0), 0u);
  EXPECT_EQ(menus[1].rfind("30002 flotante ventana 0 ", 0), 0u);
  EXPECT_NE(menus[0], menus[1]);
}

TEST_F(Messages, PushButtonTwoClosesTheFloatingToolbarAndOthersAreCommands) {
  shell::BarraFlotante("Abrir");
  ASSERT_TRUE(platform::dialog_loaded(shell::kBarraFlotante));
  handle({{platform::kPushButton, record(0, 2)}});
  EXPECT_FALSE(platform::dialog_loaded(shell::kBarraFlotante));
  EXPECT_EQ(core::STATUS, 0);
  // Any value other than the toolbar's 2 is checked here through the exit command, which reaches
  // the dispatcher and sets the status to -1.
  handle({{platform::kPushButton, record(0, shell::kComandoSalir)}});
  EXPECT_EQ(core::STATUS, -1);
}

TEST_F(Messages, EveryCommandFirstDisablesTheSameItems) {
  constexpr int kPreamble[] = {40039, 40147, 40148, 40150, 40154, 40151};
  // Items start enabled so that finding them disabled afterwards proves something. The entries
  // this writes are cleared on the next line.
  for (int item : kPreamble) platform::set_item_enabled(platform::kMainWindow, item, true);
  platform::clear_transcript();
  handle({{platform::kMenu, record(0, 40999)}});
  EXPECT_EQ(core::STATUS, 0);
  std::vector<std::string> expected;
  for (int item : kPreamble) {
    EXPECT_FALSE(platform::item_enabled(platform::kMainWindow, item)) << item;
    expected.push_back(std::to_string(item) + " ventana 0 inactivo");
  }
  // The command itself (here the result-map selection) may change items
  // afterwards: the preamble is the first six changes.
  std::vector<std::string> first = events("Elemento");
  // Must be fatal: with fewer entries, the resize below would pad the list with empty strings.
  ASSERT_GE(first.size(), expected.size());
  first.resize(expected.size());
  EXPECT_EQ(first, expected);
}

TEST_F(Messages, EndingTheCurrentProcessIsStatusTenWithANotice) {
  handle({{platform::kMenu, record(0, shell::kComandoFinalizarProceso)}});
  EXPECT_EQ(core::STATUS, 10);
  ASSERT_EQ(platform::message_boxes().size(), 1u);
  // The first 20 characters are exactly "Proceso interrumpido"; whatever follows in the notice is
  // not pinned.
  EXPECT_EQ(platform::message_boxes()[0].text.substr(0, 20), "Proceso interrumpido");
}

TEST_F(Messages, OnlyACloseRequestOnTheMainWindowEndsTheProgram) {
  // Handed straight to the window handler, the exit command does nothing. Only the kind
  // kCloseRequest on the main window sets -1.
  shell::RepintaVentana(record(0, shell::kComandoSalir), platform::kMenu);
  EXPECT_EQ(core::STATUS, 0);
  shell::RepintaVentana(record(0, 0), 11);
  EXPECT_EQ(core::STATUS, 0);
  shell::RepintaVentana(record(0, 0), platform::kCloseRequest);
  EXPECT_EQ(core::STATUS, -1);
}

TEST_F(Messages, ResizeOfTheMainWindowLaysItOutAgain) {
  // A one-part bar is put in first, so the six parts found below can only come from the resize.
  platform::define_status_bar(std::vector<int>{9999});
  shell::RepintaVentana(record(0, 0), platform::kResize);
  EXPECT_EQ(platform::status_bar_parts(), 6);
  EXPECT_GT(shell::VENTANAS.ihModelo[0], 0);  // layout "M": the model window
  EXPECT_TRUE(platform::window_exists(shell::VENTANAS.ihModelo[0]));
  EXPECT_EQ(platform::current_window(), platform::kMainWindow);
}

TEST_F(Messages, ClosingAModelWindowClosesOnlyThatWindow) {
  // The resize is what creates the model window that this test then closes.
  shell::RepintaVentana(record(0, 0), platform::kResize);
  const int model = shell::VENTANAS.ihModelo[0];
  ASSERT_GT(model, 0);
  platform::select_window(platform::kMainWindow);
  handle({{platform::kCloseRequest, record(model, 0)}});
  EXPECT_FALSE(platform::window_exists(model));
  EXPECT_TRUE(platform::window_exists(platform::kMainWindow));
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(platform::current_window(), platform::kMainWindow);
}

TEST_F(Messages, ClosingTextWindowsFreesTheirPlaces) {
  const int messages = platform::open_child_window(391, true, 0, 0, 0, 0, "Avisos");
  const int editor = platform::open_child_window(151, true, 0, 0, 0, 0, "Textos");
  // The window's handle, open flag and menu check mark are set by hand, because closing must undo
  // all three together.
  shell::VENTANAS.ihAvisos = messages;
  shell::CONTROL_GEN.VentMensajesAbierta = 1;
  core::VENTANAS_EDICION.VentanasEdicion[0] = editor;
  core::VENTANAS_EDICION.NumVentanasEdicion = 1;
  shell::CONTROL_GEN.iTFlag = 1;
  platform::set_item_checked(platform::kMainWindow, 40103, true);

  shell::RepintaVentana(record(messages, 0), platform::kCloseRequest);
  EXPECT_FALSE(platform::window_exists(messages));
  EXPECT_EQ(shell::VENTANAS.ihAvisos, -1);
  EXPECT_EQ(shell::CONTROL_GEN.VentMensajesAbierta, 0);
  EXPECT_FALSE(platform::item_checked(platform::kMainWindow, 40103));

  shell::RepintaVentana(record(editor, 0), platform::kCloseRequest);
  EXPECT_FALSE(platform::window_exists(editor));
  // The freed slot goes back to -1 and the count drops from 1 to 0; both must change together.
  EXPECT_EQ(core::VENTANAS_EDICION.VentanasEdicion[0], -1);
  EXPECT_EQ(core::VENTANAS_EDICION.NumVentanasEdicion, 0);
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(Messages, WindowHandlersGiveTheCurrentWindowBack) {
  const int a = platform::open_child_window(151, true, 0, 0, 0, 0, "A");
  const int b = platform::open_child_window(151, true, 0, 0, 0, 0, "B");
  platform::select_window(a);
  // The message is for b while a is current, so a handler that selects its target must restore a
  // afterwards.
  shell::RepintaVentana(record(b, 0), platform::kExpose);
  EXPECT_EQ(platform::current_window(), a);
  shell::RepintaVentana(record(platform::kMainWindow, 0), platform::kExpose);
  EXPECT_EQ(platform::current_window(), a);
}

TEST_F(Messages, TheSurfaceWindowRepaintsItsStudyGraphAndNeverAsksForAFile) {
  shell::InstalaEnganches();
  int h = -1;
  shell::VentanaSuperficie(h);
  ASSERT_GT(h, 0);
  graphs::VentanasGraficos& g = graphs::VENTANAS_GRAFICOS;
  g.Superficie = h;
  g.GraficosParametricos = 1;
  g.SuperficiesAjuste = 1;  // the fit surfaces no longer go to this window
  const std::string file = testing::TempDir() + "vortane_repaint_study.grf";
  // A path that doesn't exist: the repaint must neither open a dialog nor draw.
  g.ArchivoParametrico = file + ".missing";
  platform::clear_transcript();
  shell::RepintaVentana(record(h, 0), platform::kExpose);
  EXPECT_TRUE(events("Dialogo").empty());
  EXPECT_FALSE(graphs::UltimaSuperficie().dibujada);
  // With its file there the repaint draws "FVOpt" from it.
  graphs::RegistroEstudio r;
  r.FVOpt = 7.0;
  // The stream is a temporary, closed at the end of this statement, so the file is complete on
  // disk before the repaint reads it.
  std::ofstream(file) << graphs::CabeceraEstudio(1, 1, "A", "B", "Estudio", false) << "\n"
                      << graphs::LineaEstudio(r) << "\n";
  g.ArchivoParametrico = file;
  shell::RepintaVentana(record(h, 0), platform::kResize);
  EXPECT_TRUE(events("Dialogo").empty());
  EXPECT_TRUE(graphs::UltimaSuperficie().dibujada);
  EXPECT_EQ(graphs::UltimaSuperficie().ztitulo, "f(x)");
  std::remove(file.c_str());
}

TEST_F(Messages, ElapsedTimeIsRefreshedAtMostEvery101Milliseconds) {
  platform::VirtualClock& clock = virtual_clock();
  shell::TiemposBarraEstado("TOTAL");  // the start
  EXPECT_EQ(core::trimmed(platform::status_text(1)), "");
  // Exactly 100 ms is still too soon; the further 1 ms below reaches 101 and the first text
  // appears.
  clock.advance(0.100);
  shell::TiemposBarraEstado("TOTAL");
  EXPECT_EQ(core::trimmed(platform::status_text(1)), "");
  clock.advance(0.001);
  shell::TiemposBarraEstado("TOTAL");
  EXPECT_EQ(platform::status_text(1), "TT:    0: 0: 0");
  // The total is 0.101 + 3723.5 = 3723.601 s, that is 1 h 2 min 3 s with the fraction dropped.
  clock.advance(3723.5);
  shell::TiemposBarraEstado("TOTAL");
  EXPECT_EQ(platform::status_text(1), "TT:    1: 2: 3");
  shell::TiemposBarraEstado("OTRO");
  EXPECT_EQ(platform::status_text(1), "TT:    1: 2: 3");
}

TEST_F(Messages, ElapsedTimeGoesOnPastMidnight) {
  platform::VirtualClock& clock = virtual_clock();
  const platform::WallTime w = clock.wall_now();
  // 86340 is 23:59:00 in seconds of the day. At 23:59:30 the difference is -30, and adding 86400
  // moves on to 23:59 of the next day.
  const double to_2359 = 86340.0 - ((w.hour * 60.0 + w.minute) * 60.0 + w.second + w.millisecond / 1000.0);
  clock.advance(to_2359 > 0 ? to_2359 : to_2359 + 86400.0);
  shell::TiemposBarraEstado("TOTAL");  // the start, at 23:59
  // Measured by time of day alone the difference would be 90 - 86340, a negative number; the
  // expected text is the true 150 s, 2:30.
  clock.advance(150.0);                // 00:01:30
  shell::TiemposBarraEstado("TOTAL");
  EXPECT_EQ(platform::status_text(1), "TT:    0: 2:30");
}

TEST_F(Messages, TimerRefreshesBothClocks) {
  int h = 0, m = 0, s = 0, ms = 0;
  core::CRONO("INICIO", h, m, s, ms);
  // Processor time advances apart from wall time: 61.25 s reads as 1 min 1.250 s, while the
  // elapsed clock stays at zero.
  virtual_clock().advance_cpu(61.25);
  shell::TiemposBarraEstado("TOTAL");
  // 200 ms is past the 101 ms limit, so the timer message does refresh the elapsed time.
  virtual_clock().advance(0.2);
  handle({{platform::kTimer, record(0, 0)}});
  EXPECT_EQ(platform::status_text(1), "TT:    0: 0: 0");
  EXPECT_EQ(platform::status_text(2), "CPU:    0: 1: 1.250");
}

TEST_F(Messages, PumpHandlesWhatWaitsAndNeverWaits) {
  // A marker text: if it survives, the elapsed-time part was not rewritten.
  platform::set_status_text(1, "x");
  shell::ProcesarMensaje();  // an empty queue: only the processor time
  EXPECT_EQ(platform::status_text(1), "x");
  EXPECT_EQ(platform::status_text(2).rfind("CPU: ", 0), 0u);

  platform::post_message(platform::kMenu, record(0, shell::kComandoFinalizarProceso));
  // One call must drain both messages: the first leaves status 10, the second opens the floating
  // menu counted below.
  platform::post_message(platform::kMouseUp, record(0, 3));
  shell::ProcesarMensaje();
  EXPECT_EQ(core::STATUS, 10);
  EXPECT_EQ(events("Menu").size(), 1u);
  EXPECT_TRUE(queue_empty());
}

TEST_F(Messages, LoopResetsTheStatusWordAndTheCursorByItsTable) {
  struct Case {
    int status;
    bool arrow;
  };
  for (const Case& c : {Case{1, true}, Case{2, true}, Case{-5, true}, Case{-2, false}, Case{3, false},
                        Case{10, false}}) {
    SCOPED_TRACE(c.status);
    // Set to a nonzero cursor for every row, so that 0 afterwards shows a reset and 2013 shows it
    // was left alone.
    platform::set_cursor(2013);
    core::STATUS = c.status;
    EXPECT_TRUE(shell::PasoBucle());
    EXPECT_EQ(core::STATUS, 0);
    EXPECT_EQ(platform::cursor(), c.arrow ? 0 : 2013);
  }
  // 0 reads and handles one message.
  platform::post_message(platform::kMenu, record(0, shell::kComandoSalir));
  // The pass that handles the exit command still returns true; the -1 it leaves is in the status
  // word.
  EXPECT_TRUE(shell::PasoBucle());
  EXPECT_EQ(core::STATUS, -1);
}

}  // namespace
