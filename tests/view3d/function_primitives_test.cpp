// The primitives of the function windows drawn into a window of its own:
// markers, polylines with their line types, bars, texts placed by their
// box in a graph whose axes have different scales, and the notices of an
// unknown marker or face.
#include "view3d/function_primitives.hpp"

#include <GL/gl.h>

#include "colour_probe.hpp"
#include "core/colors.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "platform/gl_context.hpp"
#include "platform/message_box.hpp"
#include "platform/toolkit_test_support.hpp"
#include "view3d/bitmap_fonts.hpp"
#include "view3d/primitives.hpp"

namespace {

// A graph of 200 x 100 pixels showing x 0..10 and y 0..1.
class FunctionWindow : public toolkit_test::Toolkit {
 protected:
  void SetUp() override {
    Toolkit::SetUp();
    open_main();
    ASSERT_TRUE(platform::gl_available()) << "no OpenGL on this machine";
    core::FICHSES = {};
    core::STATUS = 0;
    core::IniColores();
    platform::clear_message_boxes();
    win_ = platform::open_child_window_pixels(0, 0, 0, 208, 130, "");
    ASSERT_EQ(platform::gl_select_window(win_), 0);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    view3d::VtF_viewport(0, 200, 0, 100);
    view3d::VtF_ortho(0, 10, 0, 1);
  }
  void TearDown() override {
    core::STATUS = 0;
    Toolkit::TearDown();
  }
  // Whether window pixel (x, y up) of the finished frame has colour c.
  bool is(int x, int y, int c) const { return testsupport::has_colour(win_, x, y, c); }
  int count(int x0, int y0, int x1, int y1, int c) const {
    return testsupport::count_colour(win_, x0, y0, x1, y1, c);
  }
  int win_ = -1;
};

TEST_F(FunctionWindow, MarkersPolylinesAndBarsInTheirColours) {
  using core::kAzulO, core::kRojoO, core::kVerdeO, core::kNegro;
  view3d::VtF_marcador(4, kRojoO, 1.0f, 2.0f, 0.5f);    // filled square 20 x 10 pixels round (40, 50)
  view3d::VtF_marcador(6, kRojoO, 1.0f, 8.0f, 0.5f);    // the same as 4
  view3d::VtF_marcador(3, kAzulO, 1.0f, 5.0f, 0.5f);    // outline only
  view3d::VtF_marcador(0, kAzulO, 1.0f, 5.0f, 0.5f);    // nothing, and no notice
  const float xs[] = {0.0f, 10.0f}, ys[] = {0.105f, 0.105f};
  view3d::VtF_polilinea(1, kNegro, xs, ys, 1.0f);
  EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
  const float ds[] = {0.0f, 10.0f}, dy[] = {0.905f, 0.905f};
  view3d::VtF_polilinea(2, kNegro, ds, dy, 1.0f);
  EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
  const float bx[] = {3.0f, 4.0f, 4.0f, 3.0f}, by[] = {0.2f, 0.2f, 0.4f, 0.4f};
  view3d::VtF_poligono(1, kVerdeO, bx, by);
  platform::gl_swap_buffers(win_);
  EXPECT_EQ(count(32, 46, 48, 54, kRojoO), 17 * 9);
  EXPECT_EQ(count(152, 46, 168, 54, kRojoO), 17 * 9);
  EXPECT_TRUE(is(100, 50, core::kBlanco));                 // inside the outline
  EXPECT_GT(count(88, 44, 112, 56, kAzulO), 20);
  EXPECT_EQ(count(0, 10, 199, 10, kNegro), 200);            // a solid line
  const int dashed = count(0, 90, 199, 90, kNegro);         // 0xF0F0: half of it
  EXPECT_GE(dashed, 90);
  EXPECT_LE(dashed, 110);
  EXPECT_EQ(count(62, 22, 78, 38, kVerdeO), 17 * 17);
  EXPECT_TRUE(platform::message_boxes().empty());
}

TEST_F(FunctionWindow, TextsArePlacedByTheirBox) {
  view3d::vtF_creaFuente(3, core::kNegro, 3, 3, 0.0f, 0.2f, 0.5f);
  EXPECT_EQ(view3d::PRIMITIVAS_F.Alto, 20);
  EXPECT_EQ(view3d::PRIMITIVAS_F.Ancho, 10);
  EXPECT_EQ(view3d::PRIMITIVAS_F.NombreCara, "Arial");
  // Horizontal alignment 3 ends at x, vertical 3 is centred on y; the
  // width is in units of the x axis.
  const view3d::CajaTextoF b = view3d::VtF_cajaTexto(5.0f, 0.5f, 4);
  EXPECT_FLOAT_EQ(b.x[0], 3.0f);
  EXPECT_FLOAT_EQ(b.x[1], 5.0f);
  EXPECT_FLOAT_EQ(b.y[0], 0.4f);
  EXPECT_FLOAT_EQ(b.y[2], 0.6f);
  view3d::VtF_texto(5.0f, 0.5f, "8888");
  platform::gl_swap_buffers(win_);
  EXPECT_GT(count(60, 40, 100, 60, core::kNegro), 40);
  EXPECT_EQ(count(102, 30, 199, 70, core::kNegro), 0);
  EXPECT_EQ(count(0, 30, 57, 70, core::kNegro), 0);
}

TEST_F(FunctionWindow, ATurnedTextTurnsItsBoxAboutItsPoint) {
  // Turned 90 degrees, centred along its run and hanging below it: the box
  // stands to the right of the point, centred on it up and down.
  view3d::vtF_creaFuente(3, core::kNegro, 2, 1, 90.0f, 0.2f, 0.5f);
  const view3d::CajaTextoF b = view3d::VtF_cajaTexto(5.0f, 0.5f, 4);
  EXPECT_NEAR(b.x[0], 5.0f + 1.0f, 1e-5f);  // 20 pixels across: 1 unit of x
  EXPECT_NEAR(b.y[0], 0.5f - 0.2f, 1e-5f);  // 40 pixels of text: 0.4 units of y
  EXPECT_NEAR(b.x[2], 5.0f, 1e-5f);
  EXPECT_NEAR(b.y[2], 0.5f + 0.2f, 1e-5f);
  view3d::VtF_texto(5.0f, 0.5f, "8888");
  platform::gl_swap_buffers(win_);
  EXPECT_GT(count(100, 30, 120, 70, core::kNegro), 20);
  EXPECT_EQ(count(0, 0, 97, 99, core::kNegro), 0);
}

// A window redrawn at every iteration asks for its fonts again and again:
// each face and size is made once and its lists kept, the model view's
// bitmap fonts among them, and a text drawn with a font made earlier
// still draws.
TEST_F(FunctionWindow, EachFontIsMadeOnceForItsFaceAndSize) {
  view3d::vtF_creaFuente(3, core::kNegro, 3, 3, 0.0f, 0.2f, 0.5f);
  const unsigned large = view3d::PRIMITIVAS_F.Base;
  const int kept = view3d::fuentes_guardadas();
  view3d::vtF_creaFuente(3, core::kNegro, 3, 3, 0.0f, 0.1f, 0.5f);
  const unsigned small = view3d::PRIMITIVAS_F.Base;
  EXPECT_NE(small, large);
  EXPECT_EQ(view3d::fuentes_guardadas(), kept + 1);
  for (int i = 0; i < 3; ++i) {
    view3d::vtF_creaFuente(3, core::kNegro, 3, 3, 0.0f, 0.2f, 0.5f);
    EXPECT_EQ(view3d::PRIMITIVAS_F.Base, large);
    view3d::vtF_creaFuente(3, core::kNegro, 3, 3, 0.0f, 0.1f, 0.5f);
    EXPECT_EQ(view3d::PRIMITIVAS_F.Base, small);
  }
  EXPECT_EQ(view3d::fuentes_guardadas(), kept + 1);
  // The model view's font of the same face and cell takes the same lists.
  view3d::VtM_viewport(0, 200, 0, 100);
  view3d::VtM_creaFuente(3, core::kNegro, 1, 1, 0.0f, 0.2f, 0.5f);
  EXPECT_EQ(view3d::PRIMITIVAS.Base, large);
  EXPECT_EQ(view3d::fuentes_guardadas(), kept + 1);
  view3d::vtF_creaFuente(3, core::kNegro, 3, 3, 0.0f, 0.2f, 0.5f);
  view3d::VtF_texto(5.0f, 0.5f, "8888");
  platform::gl_swap_buffers(win_);
  EXPECT_GT(count(60, 40, 100, 60, core::kNegro), 20);
}

TEST_F(FunctionWindow, AnUnknownMarkerOrFaceIsNoticedAndTheDrawingGoesOn) {
  view3d::vtF_creaFuente(2, core::kNegro, 1, 1, 0.0f, 0.1f, 0.5f);
  view3d::vtF_creaFuente(7, core::kNegro, 1, 1, 0.0f, 0.1f, 0.5f);
  ASSERT_EQ(platform::message_boxes().size(), 1u);
  EXPECT_EQ(core::trimmed(platform::message_boxes()[0].text), "Fuente de texto no definido (   7)");
  EXPECT_EQ(view3d::PRIMITIVAS_F.Cara, 2);
  EXPECT_EQ(view3d::PRIMITIVAS_F.NombreCara, "Courier");
  view3d::VtF_marcador(7, core::kNegro, 1.0f, 5.0f, 0.5f);
  view3d::VtF_marcador(-1, core::kNegro, 1.0f, 5.0f, 0.5f);
  ASSERT_EQ(platform::message_boxes().size(), 3u);
  EXPECT_EQ(core::trimmed(platform::message_boxes()[1].text), "* ATENCION * Tipo de punto  7 no definido");
  EXPECT_EQ(core::trimmed(platform::message_boxes()[2].text), "* ATENCION * Tipo de punto -1 no definido");
  EXPECT_EQ(core::STATUS, 0);
}

}  // namespace
