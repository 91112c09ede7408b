// The small boxes: the progress strip, the question box, the text box and
// the information boxes.
#include "dialogs/boxes/boxes.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/state.hpp"
#include "core/text.hpp"
#include "platform/message_box.hpp"
#include "platform/script.hpp"
#include "platform/toolkit.hpp"
#include "platform/transcript.hpp"

namespace {

using namespace core::literals;

// Every test starts from an empty toolkit, transcript and message box list, with STATUS at 0. The
// tests lean on this: they count message boxes from zero and read STATUS as the outcome of their
// own calls.
class Boxes : public testing::Test {
 protected:
  void SetUp() override {
    platform::reset_toolkit();
    platform::clear_transcript();
    platform::clear_message_boxes();
    boxes::reset_boxes();
    core::STATUS = 0;
    core::FICHSES.IFERR = -1;
    core::FICHSES.IFAVS = -1;
    core::ESTADO = {};
    // A main window whose client area is 1280 x 800 pixels.
    platform::open_main_window(128);
    // The progress strip's expected place, 734 741, is a fixed number checked against this window,
    // so changing the placement means revisiting it.
    platform::place_main_window(0, 0, 1288, 864, 0, 167);
  }
  // The state is shared by the whole process and some tests end with a dialog still loaded, such
  // as the strip reopened for "vR/fV:", so it is dropped here as well.
  void TearDown() override {
    platform::reset_toolkit();
    platform::clear_message_boxes();
    core::STATUS = 0;
  }
  // Matches a whole line exactly. The transcript keeps growing during a test, so true means the
  // line was written at some point since SetUp, not that it is the latest.
  static bool has_line(const std::string& line) {
    const auto& t = platform::transcript();
    return std::find(t.begin(), t.end(), line) != t.end();
  }
};

// The iteration number drives the strip: 0 opens it, 1 to n update it, -1 is ignored and a number
// past n closes it.
TEST_F(Boxes, TheProgressStripShowsTheIteration) {
  constexpr int D = boxes::kDialogoProgreso;
  boxes::dia_ProgresoIter(0, 5, 0.0f, 0.0f, "    ");
  ASSERT_TRUE(platform::dialog_loaded(D));
  EXPECT_TRUE(has_line("Dialogo: 148 mostrado no modal \"\" en 734 741"));
  EXPECT_EQ(platform::field_text(D, boxes::kEtiquetaProgreso), "Fp/Fv:");  // a blank label keeps it

  struct Case {
    int i, n, bar;
  };
  // The bar runs from 0 to 1000 and its position is cut, not rounded: 2 of 3 gives 666, where
  // rounding would give 667.
  for (const Case& c : {Case{1, 5, 200}, Case{2, 5, 400}, Case{5, 5, 1000}, Case{1, 3, 333}, Case{2, 3, 666}}) {
    boxes::dia_ProgresoIter(c.i, c.n, 1234.5f, -0.00125f, "");
    EXPECT_EQ(platform::field_value(D, boxes::kBarraProgreso), c.bar) << c.i << "/" << c.n;
    EXPECT_EQ(platform::field_text(D, boxes::kCampoIteracion), std::to_string(c.i));
    EXPECT_EQ(platform::field_text(D, boxes::kCampoUltimaIteracion), std::to_string(c.n));
  }
  // These are the values of the last pass of the loop, each in 12 characters with three decimals.
  // 1234.5 lies halfway between 1.234E+03 and 1.235E+03 and comes out as the even one.
  EXPECT_EQ(platform::field_text(D, boxes::kCampoValor1), "   1.234E+03");
  EXPECT_EQ(platform::field_text(D, boxes::kCampoValor2), "  -1.250E-03");

  boxes::dia_ProgresoIter(-1, 5, 0.0f, 0.0f, "");  // nothing
  EXPECT_TRUE(platform::dialog_loaded(D));
  boxes::dia_ProgresoIter(6, 5, 0.0f, 0.0f, "");
  EXPECT_FALSE(platform::dialog_loaded(D));

  // Iteration 0 opens the strip again after it was closed, this time with a label that is not
  // blank and so replaces the default.
  boxes::dia_ProgresoIter(0, 10, 0.0f, 0.0f, "vR/fV:");
  EXPECT_EQ(platform::field_text(D, boxes::kEtiquetaProgreso), "vR/fV:");
}

TEST_F(Boxes, TheQuestionJoinsItsLinesAndAnswersYesOrNo) {
  // The lines come as 80-character fields, but the call passes a width of 40, so each is cut to 40
  // characters and keeps its trailing blanks in the joined text.
  const std::array<std::string, 2> lines{core::padded("Iteraciones agotadas", 80),
                                         core::padded("Finalizar Si / No ? ", 80)};
  platform::push_box_answer(false);
  // Starts as the opposite of the queued answer, so the false below can only have been written by
  // the call. The second call works the same way in reverse, starting from false.
  bool answer = true;
  boxes::dia_MensajeLineas(lines, 40, 2, answer);
  EXPECT_FALSE(answer);
  ASSERT_EQ(platform::message_boxes().size(), 1u);
  EXPECT_EQ(platform::message_boxes()[0].title, "Vortane");
  EXPECT_EQ(platform::message_boxes()[0].text,
            core::padded("Iteraciones agotadas", 40) + "\r\n" + core::padded("Finalizar Si / No ? ", 40));
  boxes::dia_MensajeLineas(lines, 40, 2, answer);  // no answer: the first button
  EXPECT_TRUE(answer);
}

TEST_F(Boxes, LinesAreCutAtTheWidthAndNeverPastEighty) {
  const std::array<std::string, 2> lines{std::string(100, 'a'), "bc"};
  // The arguments after the lines are the width and the number of lines. A width of 120 is limited
  // to 80, and "bc" is not padded up to it.
  EXPECT_EQ(boxes::LineasMensaje(lines, 120, 2), std::string(80, 'a') + "\r\nbc");
  EXPECT_EQ(boxes::LineasMensaje(lines, 1, 2), "a\r\nb");
  // With a count of 1 the second line is left out, and no line break follows the first.
  EXPECT_EQ(boxes::LineasMensaje(lines, 10, 1), std::string(10, 'a'));
}

TEST_F(Boxes, TheInformationBoxTakesTheDialogOfItsWidth) {
  struct Case {
    int width, dialog;
  };
  const std::array<std::string, 1> line{"Calculando"};
  // The widths sit on both sides of each limit: up to 25 takes dialog 106, 26 to 50 takes 105, and
  // from 51 on 101.
  for (const Case& c : {Case{25, 106}, Case{26, 105}, Case{50, 105}, Case{51, 101}, Case{200, 101}}) {
    boxes::dia_Inf("ABRIR", "Vortane", line, c.width, 1);
    EXPECT_TRUE(platform::dialog_loaded(c.dialog)) << c.width;
    EXPECT_EQ(platform::dialog_title(c.dialog), "Vortane");
    EXPECT_EQ(platform::field_bitmap(c.dialog, boxes::kCampoInfImagen), 2009);
    boxes::dia_Inf("ESCRI", "Vortane", line, c.width, 1);
    EXPECT_EQ(platform::field_text(c.dialog, boxes::kCampoInfTexto), "Calculando");
    boxes::dia_Inf("CERRAR", "Vortane", line, c.width, 1);
    EXPECT_FALSE(platform::dialog_loaded(c.dialog)) << c.width;
  }
  // Below the main window's reference point, at the default horizontal place.
  const int y = platform::window_metrics(platform::kMainWindow).client_y + 1000;
  EXPECT_TRUE(has_line("Dialogo: 101 mostrado no modal \"Vortane\" en -1 " + std::to_string(y)));
}

TEST_F(Boxes, UnknownModesAreReported) {
  const std::array<std::string, 1> line{"x"};
  boxes::DiaTexto("MOSTRAR", "t", line, 10, 1);
  EXPECT_EQ(core::STATUS, 1);
  // Cleared so that the next check proves dia_Inf sets the status itself.
  core::STATUS = 0;
  boxes::dia_Inf("BORRAR", "t", line, 10, 1);
  EXPECT_EQ(core::STATUS, 1);
  ASSERT_EQ(platform::message_boxes().size(), 2u);
  EXPECT_EQ(core::trimmed(platform::message_boxes()[0].text), "** ERROR ** Modo incorrecto (MOSTRAR) en DiaTexto");
  EXPECT_EQ(core::trimmed(platform::message_boxes()[1].text), "** ERROR ** Modo incorrecto (BORRAR) en dia_Inf");
}

TEST_F(Boxes, TheTextBoxShowsWaitsAndCloses) {
  constexpr int D = boxes::kDialogoTexto;
  const std::array<std::string, 2> lines{"primera", "segunda"};
  boxes::DiaTexto("ABRIR", "ESPERE", {}, 0, 0);
  EXPECT_TRUE(platform::dialog_loaded(D));
  EXPECT_FALSE(has_line("Dialogo: 107 mostrado no modal \"Texto\""));  // loaded, not shown

  const int height = platform::dialog_size(D).second;
  // "SEGUIR" shows the loaded box for the first time, replacing its title and text, fitting its
  // height to the two lines and putting the focus on the "Seguir" button.
  boxes::DiaTexto("SEGUIR", "Avance", lines, 80, 2);
  EXPECT_EQ(platform::field_text(D, boxes::kCampoTexto), "primera\r\nsegunda");
  EXPECT_EQ(platform::dialog_size(D).second, 56);
  EXPECT_EQ(platform::field_focus(D), boxes::kBotonSeguir);
  EXPECT_TRUE(has_line("Dialogo: 107 mostrado no modal \"Avance\""));
  (void)height;

  // "Seguir" returns with the box loaded; "Cerrar" abandons the process.
  struct Case {
    int button;
    bool loaded;
    int status;
  };
  for (const Case& c : {Case{boxes::kBotonSeguir, true, 0}, Case{boxes::kBotonCerrar, false, 1},
                        Case{platform::kDialogCloseBox, false, 1}}) {
    // The two closing cases leave STATUS at 1, so it is cleared before each pass.
    core::STATUS = 0;
    boxes::DiaTexto("ABRIR", "", {}, 0, 0);
    std::string error;
    // The wait has to get through a repaint and a menu command before the button reaches it. The
    // repaint is passed on to the hook once, and the menu command does not end the wait.
    ASSERT_TRUE(platform::load_script_text("repintar 0\nmenu 40120\ndialogo 107 boton " + std::to_string(c.button) + "\n",
                                           error));
    int repaints = 0;
    core::HOOKS.RepintaVentana = [&](const platform::REGMENSAJE&, int) { ++repaints; };
    boxes::DiaTexto("ESPERAR", "Espera", lines, 80, 2);
    // The hook holds a reference to the local counter, so it must be removed before the counter
    // goes out of scope.
    core::HOOKS.RepintaVentana = nullptr;
    EXPECT_EQ(platform::dialog_loaded(D), c.loaded) << c.button;
    EXPECT_EQ(core::STATUS, c.status) << c.button;
    EXPECT_EQ(repaints, 1);
  }
  core::STATUS = 0;
  boxes::DiaTexto("ABRIR", "", {}, 0, 0);
  boxes::DiaTexto("CERRAR", "", {}, 0, 0);
  EXPECT_FALSE(platform::dialog_loaded(D));
}

TEST_F(Boxes, TheOneLineFrontEndsOpenWriteAndClose) {
  boxes::dia_InfVortane("ABRIR", "Leyendo");
  ASSERT_TRUE(platform::dialog_loaded(105));  // 50 characters wide
  EXPECT_EQ(platform::dialog_title(105), "Vortane");
  boxes::dia_InfVortane("ESCRI", "Leyendo datos");
  EXPECT_EQ(core::trimmed(platform::field_text(105, boxes::kCampoInfTexto)), "Leyendo datos");
  // Here "BORRAR" is a valid mode that blanks the text and leaves the box open, while dia_Inf
  // reports the same word as an error.
  boxes::dia_InfVortane("BORRAR", "");
  EXPECT_EQ(core::trimmed(platform::field_text(105, boxes::kCampoInfTexto)), "");
  boxes::dia_InfVortane("OTRO", "");  // nothing
  EXPECT_EQ(core::STATUS, 0);
  boxes::dia_InfVortane("CERRAR", "");
  EXPECT_FALSE(platform::dialog_loaded(105));

  // The 90 characters are cut to 78, and the box is the widest of the three, 101.
  boxes::dia_InfPausa("ABRIR", "Aviso", std::string(90, 'z'), 0.0f);
  ASSERT_TRUE(platform::dialog_loaded(101));
  EXPECT_EQ(platform::field_text(101, boxes::kCampoInfTexto), std::string(78, 'z'));
}

}  // namespace
