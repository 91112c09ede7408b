// The nonlinear-analysis dialog 140: what it shows, its buttons, the
// evolution graph, foreign messages, and the analysis driven through it.
#include "dialogs/nonlinear_dialog.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/driver.hpp"
#include "analysis/nonlinear.hpp"
#include "analysis/driver_fixture.hpp"
#include "core/state.hpp"
#include "graphs/evolution_window.hpp"
#include "input/problem_control.hpp"
#include "platform/dialogs.hpp"
#include "platform/message_box.hpp"
#include "platform/resources.hpp"
#include "platform/toolkit.hpp"
#include "platform/transcript.hpp"

namespace {

using namespace core::literals;
using dialogs::kDialogoAnalisisNL;

// Makes a std::string of a literal's view, so that it can be compared with and searched for in the
// strings the platform returns.
std::string S(std::string_view v) { return std::string(v); }

// Answers are scripted: a test queues them with answer() and then calls the dialog, which takes
// them in that order. Nothing answers a call that is already running, so the queue must be filled
// first.
class NonlinearDialog : public driver_test::EngineTest {
 protected:
  void SetUp() override {
    // The base engine comes up before the toolkit and goes down after it; TearDown keeps the
    // reverse order.
    EngineTest::SetUp();
    platform::reset_toolkit();
    platform::clear_transcript();
    platform::open_main_window(128);
    // The place of the main window is fixed because the dialog is positioned relative to it, and
    // the transcript records that position.
    platform::place_main_window(128, 51, 1024, 819, 0, 167);
    dialogs::DIALOGO_NL = {};
    graphs::VENTANA_EVOL_ANL = {};
    // The tests of the dialog alone call dia_AnalisisNL directly. Those that run the analysis call
    // only the driver, and reach the dialog through this hook.
    core::HOOKS.dia_AnalisisNL = [](std::string_view mode, std::string_view title) {
      dialogs::dia_AnalisisNL(mode, title);
    };
    analysis::ESTADO_NL = {};
    // MaxPasos and NINC are also the ceilings of the two stop fields: "= max" sets them to 100 and
    // 10, and a typed increment of 99 comes back as 10.
    analysis::ESTADO_NL.MaxPasos = 100;
    input::ParamsAnalisis.NINC = 10;
    input::ParamsAnalisis.TIPAN = "NOLI";
  }
  void TearDown() override {
    // Answers that a test left unused would otherwise be taken by the next test's dialog.
    platform::clear_dialog_answers();
    graphs::VENTANA_EVOL_ANL = {};
    platform::reset_toolkit();
    EngineTest::TearDown();
  }
  static std::string field(int f) { return platform::field_text(kDialogoAnalisisNL, f); }
  // The texts are queued before the button, so that they are already in the fields when the press
  // is served.
  static void answer(int button, std::vector<std::pair<int, std::string>> fields = {}) {
    for (auto& [f, t] : fields) platform::push_dialog_field_answer(kDialogoAnalisisNL, f, t);
    platform::push_dialog_button_answer(kDialogoAnalisisNL, button);
  }
  static bool loaded() { return platform::dialog_loaded(kDialogoAnalisisNL); }
};

TEST_F(NonlinearDialog, ShowsTheStateOfTheAnalysis) {
  analysis::EstadoAnalisisNL& nl = analysis::ESTADO_NL;
  nl.Incrementos = 3, nl.Paso = 4, nl.Lambda = 1.5;
  analysis::ESTADO_ANALISIS.DeltaLambda = 0.5;
  analysis::ESTADO_ANALISIS.PivMin = 0.0;
  analysis::ESTADO_ANALISIS.NumCon = 1.0e14;
  // The title is padded to 50 characters. DIALOGO_NL.titulo keeps the padding, while the caption
  // and the transcript show the text without it.
  const std::string title = core::padded("ANL: Grandes desplazamientos", 50);
  EXPECT_TRUE(platform::resource_errors().empty());
  dialogs::dia_AnalisisNL("ABRIR", title);
  EXPECT_TRUE(loaded());
  dialogs::dia_AnalisisNL("SEGUIR", title);  // nothing to serve: back at once
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(field(dialogs::kCampoIncremento), "3");
  EXPECT_EQ(field(dialogs::kCampoNINC), "10");
  EXPECT_EQ(field(dialogs::kCampoPaso), "4");
  EXPECT_EQ(field(dialogs::kCampoMaxPasos), "100");
  // Real values fill twelve characters, right-aligned: six decimals for the load factors, three
  // decimals and an exponent for the pivot and the condition figure.
  EXPECT_EQ(field(dialogs::kCampoDeltaLambda), "    0.500000");
  EXPECT_EQ(field(dialogs::kCampoLambda), "    1.500000");
  EXPECT_EQ(field(dialogs::kCampoPivMin), "   0.000E+00");
  EXPECT_EQ(field(dialogs::kCampoNumCon), "   1.000E+14");
  // The test sets neither stop value; 1 is the lowest the dialog accepts, as the out-of-range case
  // of the next test shows.
  EXPECT_EQ(field(dialogs::kCampoPararIncremento), "1");
  EXPECT_EQ(field(dialogs::kCampoPararPaso), "1");
  // A pivot of exactly 0 is highlighted; a condition figure of exactly 1e14 is not.
  EXPECT_TRUE(dialogs::DIALOGO_NL.pivote_resaltado);
  EXPECT_FALSE(dialogs::DIALOGO_NL.condicion_resaltada);
  // Highlighted is white on red; the other field keeps the toolkit's colours.
  EXPECT_EQ(platform::field_text_colour(kDialogoAnalisisNL, dialogs::kCampoPivMin), 16777215);
  // A colour holds red in its lowest byte, so 255 is pure red and 16777215, all three bytes full,
  // is white.
  EXPECT_EQ(platform::field_background_colour(kDialogoAnalisisNL, dialogs::kCampoPivMin), 255);
  EXPECT_EQ(platform::field_text_colour(kDialogoAnalisisNL, dialogs::kCampoNumCon), platform::kDefaultColour);
  EXPECT_EQ(platform::field_background_colour(kDialogoAnalisisNL, dialogs::kCampoNumCon), platform::kDefaultColour);
  EXPECT_EQ(dialogs::DIALOGO_NL.titulo, title);
  // The caption is the analysis's title, not the resource's.
  const platform::WindowMetrics m = platform::window_metrics(platform::kMainWindow);
  // The dialog opens 10 to the right of and 45 below the outer corner of the main window, so the
  // expected line is computed from the window's metrics.
  const std::string shown = "Dialogo: 140 mostrado no modal \"ANL: Grandes desplazamientos\" en " +
                            std::to_string(m.outer_x + 10) + " " + std::to_string(m.outer_y + 45);
  // A reference, not a copy: the later checks on t, t.back() among them, must see the lines added
  // after this point.
  const auto& t = platform::transcript();
  EXPECT_NE(std::find(t.begin(), t.end(), shown), t.end());
  EXPECT_EQ(platform::dialog_title(kDialogoAnalisisNL), "ANL: Grandes desplazamientos");
  // Another analysis, another title (the transcript is UTF-8).
  dialogs::dia_AnalisisNL("SEGUIR", core::padded("¡¡¡ Análisis lineal !!!"_l1, 50));
  EXPECT_EQ(platform::dialog_title(kDialogoAnalisisNL), S("¡¡¡ Análisis lineal !!!"_l1));
  EXPECT_NE(t.back().find("mostrado no modal \"¡¡¡ Análisis lineal !!!\""), std::string::npos) << t.back();
  // "Ops. Mostrar" has no dialog to open: it is greyed out and cannot be pressed.
  EXPECT_FALSE(platform::field_enabled(kDialogoAnalisisNL, 1296));
  EXPECT_TRUE(platform::field_enabled(kDialogoAnalisisNL, dialogs::kBotonAnalizar));
  // Pressing the greyed button only leaves a line in the transcript; the dialog stays open and
  // STATUS stays 0.
  answer(1296);
  dialogs::dia_AnalisisNL("SEGUIR", title);
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_TRUE(loaded());
  EXPECT_NE(std::find(t.begin(), t.end(), "Dialogo: 140 boton 1296 inactivo, no se pulsa"), t.end());
  dialogs::dia_AnalisisNL("CERRAR", title);
  EXPECT_FALSE(loaded());
}

TEST_F(NonlinearDialog, ButtonsAnswerThroughStatus) {
  struct Case {
    const char* what;
    // The presses in order, each with its button and the (field, text) pairs typed before it.
    std::vector<std::pair<int, std::vector<std::pair<int, std::string>>>> answers;
    int status;
    bool still_loaded;
    // The stop values expected afterwards; 1 and 1 mean that the case left the starting values
    // alone.
    int stop_increment, stop_step;
  };
  // Field 1282 is the stop increment and 1457 the stop step. Text that is no number leaves the
  // value at 1, and numbers are brought into range: 99 becomes NINC, 10, and 0 becomes 1. The
  // three "=" buttons only fill in fields and do not end the wait, so an Analizar follows them.
  // Salir still takes over the typed values, 2 and 5.
  const std::vector<Case> cases{
      {"Analizar", {{dialogs::kBotonAnalizar, {{1282, "3"}, {1457, "7"}}}}, 0, true, 3, 7},
      {"Analizar, no number", {{dialogs::kBotonAnalizar, {{1282, "abc"}}}}, 0, true, 1, 1},
      {"Analizar, out of range", {{dialogs::kBotonAnalizar, {{1282, "99"}, {1457, "0"}}}}, 0, true, 10, 1},
      {"= max, Analizar", {{dialogs::kBotonMax, {}}, {dialogs::kBotonAnalizar, {}}}, 0, true, 10, 100},
      {"= nInc, Analizar", {{dialogs::kBotonNInc, {}}, {dialogs::kBotonAnalizar, {}}}, 0, true, 10, 1},
      {"= mIter, Analizar", {{dialogs::kBotonMIter, {}}, {dialogs::kBotonAnalizar, {}}}, 0, true, 1, 100},
      {"Salir", {{dialogs::kBotonSalir, {{1282, "2"}, {1457, "5"}}}}, -2, false, 2, 5},
      {"Acabar", {{dialogs::kBotonAcabar, {}}}, 1, false, 1, 1},
      {"Cancelar", {{dialogs::kBotonCancelar, {}}}, 3, false, 1, 1},
      {"close box", {{platform::kDialogCloseBox, {}}}, 3, false, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case may have left -2, 1 or 3 here.
    core::STATUS = 0;
    analysis::ESTADO_NL.PararEnIncremento = analysis::ESTADO_NL.PararEnPaso = 1;
    // "ABRIR" keeps this 2. The 6 set after it tells the two outcomes apart: status 3 must bring
    // back 2, any other must leave 6.
    analysis::ESTADO_NL.Paso = 2;
    dialogs::dia_AnalisisNL("ABRIR", "t");
    analysis::ESTADO_NL.Paso = 6;  // the analysis went on meanwhile
    for (const auto& [b, f] : c.answers) answer(b, f);
    dialogs::dia_AnalisisNL("ESPERAR", "t");
    EXPECT_EQ(core::STATUS, c.status);
    EXPECT_EQ(loaded(), c.still_loaded);
    EXPECT_EQ(analysis::ESTADO_NL.PararEnIncremento, c.stop_increment);
    EXPECT_EQ(analysis::ESTADO_NL.PararEnPaso, c.stop_step);
    // Cancelling puts back the values kept at "ABRIR".
    EXPECT_EQ(analysis::ESTADO_NL.Paso, c.status == 3 ? 2 : 6);
    // Closes the dialog where the case left it loaded, so that the next "ABRIR" starts afresh.
    dialogs::dia_AnalisisNL("CERRAR", "t");
  }
}

TEST_F(NonlinearDialog, TheGraphButtonOpensTheEvolutionWindow) {
  dialogs::dia_AnalisisNL("ABRIR", "t");
  // The graph button does not end the wait; the Analizar queued behind it lets "ESPERAR" return.
  answer(dialogs::kBotonGrafico);
  answer(dialogs::kBotonAnalizar);
  analysis::ESTADO_NL.Paso = 1;
  dialogs::dia_AnalisisNL("ESPERAR", "t");
  ASSERT_TRUE(graphs::ventana_evolucion_abierta());
  // The handle is copied now because it is needed after "CERRAR", to check that the window itself
  // is gone.
  const int h = graphs::VENTANA_EVOL_ANL.ventana;
  EXPECT_EQ(graphs::VENTANA_EVOL_ANL.n, 1);  // the step shown when it opened
  // Each refresh with a new step plots one point; the same step plots none.
  analysis::ESTADO_NL.Paso = 2;
  analysis::ESTADO_NL.Lambda = 0.25;
  dialogs::dia_AnalisisNL("SEGUIR", "t");
  dialogs::dia_AnalisisNL("SEGUIR", "t");
  EXPECT_EQ(graphs::VENTANA_EVOL_ANL.n, 2);
  // The points are stored as float; 0.25 is exact in binary, so plain equality holds.
  EXPECT_EQ(graphs::VENTANA_EVOL_ANL.puntos[1], 0.25f);
  dialogs::dia_AnalisisNL("CERRAR", "t");  // closes the graph too
  EXPECT_FALSE(platform::window_exists(h));
  EXPECT_FALSE(loaded());
}

TEST_F(NonlinearDialog, ForeignMessagesGoToTheMainHandler) {
  std::vector<int> served;
  // Stands in for the main handler: it records each command, and for 40099 sets STATUS to 10,
  // which the dialog must turn into its own 1.
  core::HOOKS.LeerMensaje = [&](int& kind, platform::REGMENSAJE& msg) {
    served.push_back(msg.value1);
    if (kind == platform::kMenu && msg.value1 == 40099) core::STATUS = 10;  // "Finalizar proceso actual"
  };
  dialogs::dia_AnalisisNL("ABRIR", "t");
  platform::REGMENSAJE msg;
  msg.value1 = 40001;
  platform::post_message(platform::kMenu, msg);
  // Command 40001 does not end the wait, so this answer is what lets the call return.
  answer(dialogs::kBotonAnalizar);
  dialogs::dia_AnalisisNL("ESPERAR", "t");
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(served, (std::vector<int>{40001}));
  EXPECT_TRUE(loaded());
  // A command that stops the process ends the dialog with STATUS 1.
  msg.value1 = 40099;
  platform::post_message(platform::kMenu, msg);
  // No button is queued this time: the command alone has to end the wait.
  dialogs::dia_AnalisisNL("ESPERAR", "t");
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_FALSE(loaded());
}

// The incremental analysis driven through the dialog, on a two-bar truss
// whose linear displacement is (1, -1).
class AnalysisThroughTheDialog : public NonlinearDialog {
 protected:
  void SetUp() override {
    // Must follow the base SetUp, which sets NINC to 10; here the ceiling of the stop increment
    // becomes 4.
    NonlinearDialog::SetUp();
    two_bar_truss();
    input::RegistroAnalisis& p = input::ParamsAnalisis;
    p.METAN = "INCR";
    p.NINC = 4;
    p.FACM = 2.0;
  }
  // Both calls return only when the analysis has ended, so every answer must be queued before
  // run().
  void run() {
    analysis::OrdenAnalisis("ANALISIS");
    analysis::ULVOAN(1);
  }
};

TEST_F(AnalysisThroughTheDialog, EqualsMaxRunsToTheEndWithoutWaiting) {
  // "= max" moves the stops to the last increment and step, so one Analizar carries the analysis
  // through all 4 increments.
  answer(dialogs::kBotonMax);
  answer(dialogs::kBotonAnalizar);
  // Ensures that the last box read below comes from this run.
  platform::clear_message_boxes();
  run();
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(analysis::ESTADO_ANALISIS.FactorCritico, 2.0);
  EXPECT_EQ(analysis::ESTADO_NL.Incrementos, 4);
  const std::vector<double> de = doubles("DE01");
  ASSERT_EQ(de.size(), 2u);
  // The linear displacement (1, -1) times the final factor FACM = 2 gives (2, -2).
  EXPECT_NEAR(de[0], 2.0, 1e-12);
  EXPECT_NEAR(de[1], -2.0, 1e-12);
  EXPECT_FALSE(loaded());
  ASSERT_FALSE(platform::message_boxes().empty());
  EXPECT_NE(platform::message_boxes().back().text.find(S("Factor de carga crítico:   2.000000"_l1)),
            std::string::npos);
}

TEST_F(AnalysisThroughTheDialog, SalirAtTheFirstWait) {
  answer(dialogs::kBotonSalir);
  run();
  // The dialog answers Salir with -2, but the analysis ends with STATUS 0: no step taken, a
  // critical factor of 0 and no CARGA_T left behind.
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(analysis::ESTADO_NL.Paso, 0);
  EXPECT_EQ(analysis::ESTADO_ANALISIS.FactorCritico, 0.0);
  EXPECT_FALSE(loaded());
  EXPECT_FALSE(exists("CARGA_T"));
}

TEST_F(AnalysisThroughTheDialog, CancelAtTheSecondStep) {
  input::ParamsAnalisis.GD = "SI  ";
  // Kept to be compared exactly, without a tolerance: a cancelled analysis must leave the
  // coordinates as they were.
  const std::vector<double> coor = doubles("COOR");
  // Every showing takes the next answer: the start, the two refreshes of
  // step 1, then the wait of step 2.
  for (int k = 0; k < 3; ++k) answer(dialogs::kBotonAnalizar);
  answer(dialogs::kBotonCancelar);
  run();
  // Unlike the -2 of Salir, the 3 of a cancel reaches the caller unchanged.
  EXPECT_EQ(core::STATUS, 3);
  EXPECT_EQ(doubles("COOR"), coor);
  EXPECT_EQ(core::ESTADO.AvisosAnalisis, 1);
  EXPECT_EQ(core::ESTADO.AvisosPivote, 1);
  EXPECT_FALSE(exists("CARGA_T"));
  EXPECT_FALSE(loaded());
}

}  // namespace
