// The state of the neighbouring subsystems that the shell resets and reads:
// the model view's text size and key-state decoding, the analysis orders.
#include <gtest/gtest.h>

#include "analysis/analysis_state.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "platform/message_box.hpp"
#include "platform/toolkit.hpp"
#include "view3d/view_state.hpp"

namespace {

using namespace core::literals;

TEST(TextSize, HeightsFollowTheSizeFromTheBaseOfTwelve) {
  view3d::IniEstadoDibujo();
  view3d::TamTexto(24);
  EXPECT_EQ(view3d::ATRIB_DIBUJO.TamanoTexto, 24);
  for (float h : view3d::ATRIB_DIBUJO.AlturasTexto) EXPECT_FLOAT_EQ(h, 0.03f);
  // Initialising again must undo the change of size, heights included; it also leaves the shared
  // attributes at their defaults for later tests.
  view3d::IniEstadoDibujo();
  EXPECT_EQ(view3d::ATRIB_DIBUJO.TamanoTexto, 12);
  for (float h : view3d::ATRIB_DIBUJO.AlturasTexto) EXPECT_FLOAT_EQ(h, 0.015f);
}

TEST(KeyState, BitsAreTakenFromTheTopDown) {
  struct Case {
    int word;
    int f16, f8, f4, f2, f1;
  };
  // 21 is 16 + 4 + 1, so those three flags are set and 8 and 2 stay clear. 32 lies past the five
  // flags and sets none of them.
  for (const Case& c : {Case{0, 0, 0, 0, 0, 0}, Case{1, 0, 0, 0, 0, 1}, Case{2, 0, 0, 0, 1, 0},
                        Case{3, 0, 0, 0, 1, 1}, Case{21, 1, 0, 1, 0, 1}, Case{31, 1, 1, 1, 1, 1},
                        Case{32, 0, 0, 0, 0, 0}}) {
    SCOPED_TRACE(c.word);
    platform::REGMENSAJE msg;
    msg.value2 = c.word;
    view3d::VISTA = {};
    view3d::VISTA.Tecla1 = 1;  // a word always sets every flag anew
    view3d::VtM_estadoTeclas(msg);
    const view3d::VistaInteractiva& v = view3d::VISTA;
    EXPECT_EQ(v.Tecla16, c.f16);
    EXPECT_EQ(v.Tecla8, c.f8);
    EXPECT_EQ(v.Tecla4, c.f4);
    EXPECT_EQ(v.Tecla2, c.f2);
    EXPECT_EQ(v.Tecla1, c.f1);
  }
  // A negative word is no key state: the flag set by hand beforehand must survive the call.
  platform::REGMENSAJE keep;
  keep.value2 = -1;
  view3d::VISTA.Tecla2 = 1;
  view3d::VtM_estadoTeclas(keep);
  EXPECT_EQ(view3d::VISTA.Tecla2, 1);
}

class AnalysisOrders : public testing::Test {
 protected:
  // The step table is not reset here, so each test first gives an order of its own to put it in a
  // known state.
  void SetUp() override {
    core::FICHSES = {};
    core::TAMMODELO = {};
    platform::clear_message_boxes();
  }
  void TearDown() override { core::TAMMODELO = {}; }

  // Lists the steps whose entry is 1 in ascending order, as the expected lists are written; entry
  // 0 is passed over.
  static std::vector<int> steps_on() {
    std::vector<int> on;
    for (std::size_t s = 1; s < analysis::PasosAnalisis.size(); ++s)
      if (analysis::PasosAnalisis[s] == 1) on.push_back(static_cast<int>(s));
    return on;
  }
};

TEST_F(AnalysisOrders, EachOrderSetsItsStepsAfterClearingThemAll) {
  struct Case {
    const char* order;
    bool bars;
    std::vector<int> steps;
  };
  // With bars "ANALISIS" gains steps 8 and 11; "OPT_ISO" has step 8 even without them. The last
  // two orders are accepted but leave no step on.
  for (const Case& c : {Case{"ANALISIS", false, {1, 2, 3, 4, 5, 6, 7, 9, 10, 12, 13, 14, 15}},
                        Case{"ANALISIS", true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
                        Case{"anal-red", true, {3, 5, 6, 7, 8}},
                        Case{"OPT_ISO", false, {2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 15}},
                        Case{"CalcLTenXYZ", false, {}},
                        Case{"NADA", false, {}}}) {
    SCOPED_TRACE(c.order);
    core::TAMMODELO.HayBNAE = c.bars ? 1 : 0;
    // Given first so that a step left over from it would show in the comparison.
    analysis::OrdenAnalisis("TODO");
    analysis::OrdenAnalisis(c.order);
    EXPECT_EQ(steps_on(), c.steps);
  }
  EXPECT_TRUE(platform::message_boxes().empty());
}

TEST_F(AnalysisOrders, UnknownOrderIsNoticedAndLeavesNoStep) {
  analysis::OrdenAnalisis("TODO");
  // The start of a valid name, "OPT_ISO", is not enough: the order must match whole.
  analysis::OrdenAnalisis("OPT");
  EXPECT_TRUE(steps_on().empty());
  ASSERT_EQ(platform::message_boxes().size(), 1u);
  // 29 characters of message, then the order filled with blanks to 8, make 37; this count holds
  // because each accented letter is one byte in Latin-1.
  EXPECT_EQ(platform::message_boxes()[0].text.substr(0, 37), "Orden de análisis no válida: OPT     "_l1);
}

}  // namespace
