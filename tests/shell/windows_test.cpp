// Window layouts and child windows: the panes of every layout code, the
// frame allowance, the counts, the free arrangement, the titles and the
// stand-alone windows.
#include "shell/windows.hpp"

#include <gtest/gtest.h>

#include "core/editor_windows.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "core/colors.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/files.hpp"
#include "input/problem_control.hpp"
#include "platform/message_box.hpp"
#include "platform/toolkit.hpp"
#include "platform/transcript.hpp"
#include "shell_support.hpp"
#include "view3d/view_state.hpp"

namespace {

using namespace core::literals;

// A main window whose client area is width x height pixels (the headless
// frame: 4-pixel borders and a 60-pixel band of title and menu bar).
void main_window_with_client(int width, int height) {
  // The width grows by the left and right borders, the height by the band and the bottom border: a
  // client of 800 x 700 needs a window of 808 x 764.
  platform::place_main_window(0, 0, width + 8, height + 64, 0, 167);
}

// Base fixture of the window tests. Window state, colours and message boxes are global, so SetUp
// brings them to their start values and TearDown empties the toolkit, the boxes and STATUS; tests
// that expect no box, or exactly one, depend on that.
class Windows : public ::testing::Test {
 protected:
  void SetUp() override {
    shell_test::reset_window_state();
    core::IniColores();
    shell::IniControlGeneral();
  }
  void TearDown() override {
    platform::reset_toolkit();
    platform::clear_message_boxes();
    core::STATUS = 0;
  }

  // Builds a layout as the program does, from the code in ConfVent, which is eight characters
  // padded with blanks. The result is 0 when the panes were built and 1 for an unknown code.
  static int layout(std::string_view code) {
    shell::CONTROL_GEN.ConfVent = core::padded(code, 8);
    return shell::ConfVentanas_RZK();
  }
};

// ---- layouts ---------------------------------------------------------------------------

// A pane in units of the main window's client area.
struct R {
  int x, y, w, h;
};

// What one layout code has to produce. The two counts are compared with the program's own counters
// and the vectors with its window handles, so a case must keep texts equal to the size of
// text_panes and functions equal to that of function_panes. Rectangles are in units, where 9999 is
// the full client width or height.
struct LayoutCase {
  const char* code;
  int texts, functions;
  R model;
  std::vector<R> text_panes;      // text windows 1..n
  std::vector<int> text_toolbar;  // text windows that carry toolbar 30105
  std::vector<R> function_panes;  // function windows 1..n
};

// Found by GoogleTest through its name and argument types; a failing case is then reported by its
// layout code instead of a dump of its bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.code; }

class Layouts : public Windows, public ::testing::WithParamInterface<LayoutCase> {};

// The allowance in units is 20 * 9999 / 2000 = 99, truncated; the expected panes below are worked
// out with that 99, so another client size would need other numbers.
constexpr int kClient = 2000;  // pixels each way: frame allowance 20 px = 99 units

// The pane's rectangle against one in units; every nested split truncates,
// so a pixel or two either way.
void expect_rect(int handle, const R& want, const std::string& what) {
  // A failed assertion here leaves only this helper; the calling test goes on with its next pane.
  ASSERT_GE(handle, 0) << what;
  const platform::PixelRect r = platform::client_rect(handle);
  // Converts with truncation, for example 2200 units to 2200 * 2000 / 9999 = 440 pixels and 9999
  // units to the full 2000.
  auto px = [](int units) { return units * kClient / 9999; };
  EXPECT_LE(std::abs(r.x - px(want.x)), 2) << what << " x " << r.x;
  EXPECT_LE(std::abs(r.y - px(want.y)), 2) << what << " y " << r.y;
  // The far edges are compared instead of the sizes, so a pixel lost in the position and regained
  // in the width does not count twice.
  EXPECT_LE(std::abs(r.x + r.width - px(want.x + want.w)), 2) << what << " right " << r.x + r.width;
  EXPECT_LE(std::abs(r.y + r.height - px(want.y + want.h)), 2) << what << " bottom " << r.y + r.height;
}

// Runs once for each LayoutCase. It builds the layout in a square client area, then checks the
// counters, the rectangle of each pane, the handles that must stay unused, the toolbars of the
// text panes and the background colours.
TEST_P(Layouts, PanesCountsAndToolbars) {
  const LayoutCase& c = GetParam();
  // The main window must have its size before the layout is built, since the panes are shares of
  // its client area.
  main_window_with_client(kClient, kClient);
  ASSERT_EQ(layout(c.code), 0);
  EXPECT_TRUE(platform::message_boxes().empty());

  const auto& g = shell::CONTROL_GEN;
  const auto& v = shell::VENTANAS;
  EXPECT_EQ(v.BandaU, 99);
  EXPECT_EQ(g.iMFlag, 1);
  EXPECT_EQ(g.iMCount, 1);
  EXPECT_EQ(core::VENTANAS_EDICION.NumVentanasEdicion, c.texts);
  // The flag follows the count here because the state is fresh; after a rebuild it can differ, as
  // RebuildingReplacesEveryPaneOfTheOldLayout shows.
  EXPECT_EQ(g.iTFlag, c.texts > 0 ? 1 : 0);
  EXPECT_EQ(g.iFCount, c.functions);
  EXPECT_EQ(g.iFFlag, c.functions > 0 ? 1 : 0);

  expect_rect(v.ihModelo[0], c.model, "model");
  for (std::size_t i = 1; i < v.ihModelo.size(); ++i) EXPECT_EQ(v.ihModelo[i], -1);

  // Goes through all the slots, not just the expected panes, so that a surplus window is found
  // too: an unused slot must hold -1.
  for (std::size_t i = 0; i < core::VENTANAS_EDICION.VentanasEdicion.size(); ++i) {
    if (i < c.text_panes.size()) {
      expect_rect(core::VENTANAS_EDICION.VentanasEdicion[i], c.text_panes[i], "text " + std::to_string(i + 1));
      // text_toolbar numbers the windows from 1, the array from 0. A pane without a toolbar
      // reports 0.
      const bool toolbar = std::count(c.text_toolbar.begin(), c.text_toolbar.end(), int(i) + 1) > 0;
      EXPECT_EQ(platform::installed_toolbar(core::VENTANAS_EDICION.VentanasEdicion[i], 1), toolbar ? 30105 : 0) << "text " << i + 1;
    } else {
      EXPECT_EQ(core::VENTANAS_EDICION.VentanasEdicion[i], -1) << "text " << i + 1;
    }
  }
  for (std::size_t i = 0; i < v.ihFunciones.size(); ++i) {
    if (i < c.function_panes.size())
      expect_rect(v.ihFunciones[i], c.function_panes[i], "function " + std::to_string(i + 1));
    else
      EXPECT_EQ(v.ihFunciones[i], -1) << "function " << i + 1;
  }

  // Model panes are cleared to "FondoM" (as "AZUL-C"), text panes to white,
  // function panes to "FondoF" (as "AZUL-C").
  const auto& model_px = platform::window_raster(v.ihModelo[0]).rgba;
  // Guards the reads of the first pixel below, which takes four bytes: red, green, blue and alpha.
  ASSERT_GE(model_px.size(), 4u);
  // Blue above red is enough for a light blue; the exact shade is left open.
  EXPECT_GT(model_px[2], model_px[0]);
  for (std::size_t i = 0; i < c.text_panes.size(); ++i) {
    const auto& px = platform::window_raster(core::VENTANAS_EDICION.VentanasEdicion[i]).rgba;
    ASSERT_GE(px.size(), 4u);
    EXPECT_EQ((std::vector<int>{px[0], px[1], px[2]}), (std::vector<int>{255, 255, 255}));
  }
  // Function panes are compared with the model pane's pixel rather than with fixed numbers, so
  // both backgrounds have to be the same colour.
  for (std::size_t i = 0; i < c.function_panes.size(); ++i) {
    const auto& px = platform::window_raster(v.ihFunciones[i]).rgba;
    ASSERT_GE(px.size(), 4u);
    EXPECT_EQ((std::vector<int>{px[0], px[1], px[2]}),
              (std::vector<int>{model_px[0], model_px[1], model_px[2]}));
  }
}

// Two columns of four panes that fill the 4000 units left of the model window. The last row is
// 2499 high instead of 2500, because 7500 + 2499 reaches the 9999 units of the client area.
const std::vector<R> kEightFunctions{{0, 0, 2000, 2500},    {2000, 0, 2000, 2500},
                                     {0, 2500, 2000, 2500}, {2000, 2500, 2000, 2500},
                                     {0, 5000, 2000, 2500}, {2000, 5000, 2000, 2500},
                                     {0, 7500, 2000, 2499}, {2000, 7500, 2000, 2499}};
// The eight panes of the left column followed by three in the band below the model window. The
// order matters, as a pane's place in the vector is its window number. The three share 5999 units
// as 1999 + 2000 + 2000, starting at 4000, 5999 and 7999, and 7391 + 2608 closes the height at
// 9999.
std::vector<R> eleven_functions() {
  std::vector<R> f = kEightFunctions;
  // The band under the model window begins at 7490 less the frame allowance.
  f.push_back({4000, 7391, 1999, 2608});
  f.push_back({5999, 7391, 2000, 2608});
  f.push_back({7999, 7391, 2000, 2608});
  return f;
}

// The numbers already contain the allowance of 99 units. In MVT2M the text column is divided at
// 5000 - 3 * 99 = 4703, leaving 5296 for the lower pane; in the two layouts with eleven functions
// the model ends at 7490 - 99 = 7391. Layout "M" is absent because its window has a frame and a
// place of its own, tested separately below.
INSTANTIATE_TEST_SUITE_P(
    EveryCode, Layouts,
    ::testing::Values(
        LayoutCase{"MVTM", 1, 0, {2200, 0, 7799, 9999}, {{0, 0, 2200, 9999}}, {1}, {}},
        LayoutCase{"MVT2M", 2, 0, {2200, 0, 7799, 9999},
                   {{0, 0, 2200, 4703}, {0, 4703, 2200, 5296}}, {1, 2}, {}},
        LayoutCase{"MHMT", 1, 0, {0, 0, 9999, 7000}, {{0, 7000, 9999, 2999}}, {1}, {}},
        LayoutCase{"MHMT2", 2, 0, {0, 0, 9999, 7000},
                   {{0, 7000, 5000, 2999}, {5000, 7000, 4999, 2999}}, {1, 2}, {}},
        LayoutCase{"TMTTT", 4, 0, {2200, 0, 7799, 8500},
                   {{0, 0, 2200, 8500}, {0, 8500, 4000, 1499}, {4000, 8500, 3000, 1499},
                    {7000, 8500, 3000, 1499}},
                   {1}, {}},
        LayoutCase{"OPT_PMNL", 0, 1, {4000, 0, 5999, 9999}, {}, {}, {{0, 0, 4000, 9999}}},
        LayoutCase{"OPT_AG", 0, 11, {4000, 0, 5999, 7391}, {}, {}, eleven_functions()},
        LayoutCase{"OPT_ISO", 0, 11, {4000, 0, 5999, 7391}, {}, {}, eleven_functions()}));

TEST_F(Windows, SingleModelWindowAtTheDefaultPlace) {
  main_window_with_client(kClient, kClient);
  ASSERT_EQ(layout("M"), 0);
  const int h = shell::VENTANAS.ihModelo[0];
  ASSERT_GT(h, 0);
  // 9915 x 9640 units outside; the headless child frame is a 4-pixel border
  // and a 26-pixel title band.
  const platform::PixelRect r = platform::client_rect(h);
  // No nested split is involved, so the size must match exactly: 9915 units are 1983 pixels
  // outside, 1975 of them client. The height adds 30 for the title band and the bottom border:
  // 1928 outside, 1898 client.
  EXPECT_EQ(r.width + 8, 9915 * kClient / 9999);
  EXPECT_EQ(r.height + 30, 9640 * kClient / 9999);
  EXPECT_EQ(core::VENTANAS_EDICION.NumVentanasEdicion, 0);
  EXPECT_EQ(shell::CONTROL_GEN.iFCount, 0);
}

TEST_F(Windows, FrameAllowanceOfASixtyPixelBandOnASevenHundredPixelClient) {
  main_window_with_client(800, 700);
  ASSERT_EQ(layout("MVT2M"), 0);
  EXPECT_EQ(shell::VENTANAS.Banda, 20);
  // The 20 pixels expressed in units of the client height: 20 * 9999 / 700 = 285, truncated.
  EXPECT_EQ(shell::VENTANAS.BandaU, 285);
  // The text column is divided at 5000 - 3 * 285 = 4145 units.
  const int split_px = 4145 * 700 / 9999;
  // 4145 units are 290 pixels. The first pane's height and the second pane's top must be the same
  // number, or a gap or an overlap would appear between them.
  EXPECT_EQ(platform::client_rect(core::VENTANAS_EDICION.VentanasEdicion[0]).height, split_px);
  EXPECT_EQ(platform::client_rect(core::VENTANAS_EDICION.VentanasEdicion[1]).y, split_px);
}

TEST_F(Windows, RebuildingReplacesEveryPaneOfTheOldLayout) {
  main_window_with_client(800, 700);
  layout("MVT2M");
  // Goes from a layout with two text panes to one with none, so leftovers of the text panes would
  // show in the handles and counters.
  layout("OPT_AG");
  // The optimisation layouts keep the text flag of the layout they replace;
  // they have no text pane, so no editor window is counted.
  EXPECT_EQ(core::VENTANAS_EDICION.NumVentanasEdicion, 0);
  EXPECT_EQ(core::VENTANAS_EDICION.PanelesEdicion, 0);
  EXPECT_EQ(shell::CONTROL_GEN.iTFlag, 1);
  EXPECT_EQ(core::VENTANAS_EDICION.VentanasEdicion[0], -1);

  layout("M");
  const int model = shell::VENTANAS.ihModelo[0];
  // Neither the panes of the old layouts nor the panes they were split from remain.
  for (int h = 1; h < 64; ++h) {
    if (h != model) {
      EXPECT_FALSE(platform::window_exists(h)) << h;
    }
  }
  EXPECT_EQ(shell::CONTROL_GEN.iFCount, 0);
  EXPECT_EQ(core::VENTANAS_EDICION.NumVentanasEdicion, 0);
}

TEST_F(Windows, UnknownLayoutCodeGivesANoticeAndNoPanesButRefreshesTheMenus) {
  main_window_with_client(800, 700);
  // A valid layout comes first, so the -1 handles checked below prove that its panes were taken
  // away and not merely never made.
  layout("MHMT");
  // Set by hand so that the refresh has something to undo: the mark is gone afterwards only if the
  // menus were updated despite the failed layout.
  platform::set_item_checked(platform::kMainWindow, 4004, true);
  EXPECT_EQ(layout("MHTM"), 1);
  ASSERT_EQ(platform::message_boxes().size(), 1u);
  EXPECT_EQ(core::trimmed(platform::message_boxes()[0].text),
            "** ERROR ** en ConfVentanas_RZK. Conf MHTM no válida"_l1);
  EXPECT_EQ(shell::VENTANAS.ihModelo[0], -1);
  EXPECT_EQ(core::VENTANAS_EDICION.VentanasEdicion[0], -1);
  EXPECT_FALSE(platform::item_checked(platform::kMainWindow, 4004));
  EXPECT_EQ(platform::installed_toolbar(platform::kMainWindow, 1), 30104);
}

TEST_F(Windows, OpeningTheWindowsBuildsTheLayoutAndShowsTheToolbars) {
  main_window_with_client(800, 700);
  core::TAMMODELO.HayBNRE = 1;
  analysis::ESTADO_RESULTADOS.HayDesplazamientos = 1;
  // Written directly, with all its eight characters, because here AbreVentanas builds the layout
  // and not the fixture's helper.
  shell::CONTROL_GEN.ConfVent = "MVTM    ";
  EXPECT_EQ(shell::AbreVentanas("TODO"), 0);
  const int model = shell::VENTANAS.ihModelo[0];
  EXPECT_EQ(platform::installed_toolbar(platform::kMainWindow, 1), 30111);
  EXPECT_EQ(platform::installed_toolbar(platform::kMainWindow, 3), 30102);
  EXPECT_EQ(platform::installed_toolbar(model, 4), 173);
  EXPECT_TRUE(platform::item_checked(platform::kMainWindow, 4000));
  // Installing the toolbars must not leave another window selected; the model is the current one
  // when the call returns.
  EXPECT_EQ(platform::current_window(), model);
}

// ---- closing ---------------------------------------------------------------------------------

TEST_F(Windows, ClosingTheWarningsWindowTwiceClosesItOnce) {
  main_window_with_client(800, 700);
  shell::MideVentanaPrincipal();
  shell::VentanaAvisos();
  const int h = shell::VENTANAS.ihAvisos;
  ASSERT_GT(h, 0);
  EXPECT_EQ(platform::window_title(h), "Avisos");
  shell::VentanaAvisos();  // already open: no second window
  EXPECT_EQ(shell::VENTANAS.ihAvisos, h);

  // Empties the transcript so that the count at the end covers only the two closings that follow.
  platform::clear_transcript();
  EXPECT_EQ(shell::CierraVentanas("AVIS"), 1);
  // Closing with nothing open also returns 1, so the result cannot tell the two calls apart; the
  // single "cerrada" entry in the transcript does.
  EXPECT_EQ(shell::CierraVentanas("AVIS"), 1);
  EXPECT_EQ(shell::VENTANAS.ihAvisos, -1);
  EXPECT_FALSE(platform::window_exists(h));
  const auto& t = platform::transcript();
  EXPECT_EQ(std::count_if(t.begin(), t.end(),
                          [&](const std::string& e) { return e.find("cerrada") != std::string::npos; }),
            1);
}

TEST_F(Windows, ClosingByKindKeepsTheCountsAndLeavesNoWindowBehind) {
  main_window_with_client(800, 700);
  layout("MHMT2");
  // The handles are copied before closing, so that the windows themselves can still be looked up
  // after the state has changed.
  const int t1 = core::VENTANAS_EDICION.VentanasEdicion[0], t2 = core::VENTANAS_EDICION.VentanasEdicion[1];
  const int model = shell::VENTANAS.ihModelo[0];
  // A reset of the counts (as at every load) must not leave the panes open.
  core::VENTANAS_EDICION.NumVentanasEdicion = 0;
  EXPECT_EQ(shell::CierraVentanas("TEXT"), 1);
  EXPECT_FALSE(platform::window_exists(t1));
  EXPECT_FALSE(platform::window_exists(t2));
  EXPECT_TRUE(platform::window_exists(model));
  EXPECT_EQ(core::VENTANAS_EDICION.NumVentanasEdicion, 0);
  shell::CierraVentanas("MODE");
  EXPECT_FALSE(platform::window_exists(model));
  // The model count stays at 1 although its window is gone, so it cannot be used to tell whether a
  // model window is open.
  EXPECT_EQ(shell::CONTROL_GEN.iMCount, 1);
}

// ---- measures and the free arrangement ------------------------------------------------------

TEST_F(Windows, ScreenScaleAndTheStartValuesOfTheWindowState) {
  // The headless screen is 1280 x 1024 pixels.
  EXPECT_EQ(shell::CONTROL_GEN.AnchoPantalla, 1280);
  EXPECT_EQ(shell::CONTROL_GEN.AltoPantalla, 1024);
  // 1280 pixels against a reference width of 1024 give 1.25, and 1024 against 768 give about
  // 1.333; Escala is the mean of both, about 1.292.
  EXPECT_FLOAT_EQ(shell::CONTROL_GEN.EscalaX, 1.25f);
  EXPECT_FLOAT_EQ(shell::CONTROL_GEN.EscalaY, 1024.0f / 768.0f);
  EXPECT_FLOAT_EQ(shell::CONTROL_GEN.Escala, (1.25f + 1024.0f / 768.0f) * 0.5f);
  EXPECT_EQ(shell::CONTROL_GEN.ConfVent, "M       ");
  EXPECT_EQ(shell::CONTROL_GEN.ConfVentIni, "M       ");
  EXPECT_EQ(shell::CONTROL_GEN.ModoSplit, 1);
  EXPECT_EQ(shell::CONTROL_GEN.VentanaAbierta, 0);
  EXPECT_EQ(shell::CONTROL_GEN.NPartesBarra, 6);
  EXPECT_EQ(shell::VENTANAS.ihAvisos, -1);
}

TEST_F(Windows, MeasuringTheMainWindowAndTheFrameOfAChild) {
  main_window_with_client(800, 700);
  // Values other than 1, so that the checks below show that measuring sets both zoom factors back.
  shell::VENTANAS.FactorZoom = {2.0f, 3.0f};
  shell::MideVentanaPrincipal();
  const auto& v = shell::VENTANAS;
  EXPECT_EQ(v.AnchoCliente, 800);
  EXPECT_EQ(v.AltoCliente, 700);
  EXPECT_EQ(v.BordeIzq, 4);
  // Probe child: client 4 pixels right of and 26 below its corner.
  EXPECT_EQ(v.BordeH, 3);
  // The stored borders are not the plain offsets of the probe: the horizontal one is a pixel less
  // than 4, the vertical one two pixels more than 26.
  EXPECT_EQ(v.BordeV, 28);
  // In units the borders truncate to 3 * 9999 / 800 = 37 and 28 * 9999 / 700 = 399.
  EXPECT_EQ(v.BordeHU, 3 * 9999 / 800);
  EXPECT_EQ(v.BordeVU, 28 * 9999 / 700);
  EXPECT_EQ(v.FactorZoom[0], 1.0f);
  EXPECT_EQ(v.FactorZoom[1], 1.0f);
  for (int h = 1; h < 8; ++h) EXPECT_FALSE(platform::window_exists(h)) << "probe left open";
}

TEST_F(Windows, FreeArrangementOfTheFunctionWindows) {
  main_window_with_client(800, 700);
  shell::MideVentanaPrincipal();
  // SizeVentana works from the flag and the count, so both are set by hand and no function window
  // has to be open.
  shell::CONTROL_GEN.iFFlag = 1;
  shell::CONTROL_GEN.iFCount = 1;
  EXPECT_EQ(shell::SizeVentana("FUNC"), 1);
  // One function window gets 320 of the 800 pixels in width and the full height.
  EXPECT_EQ(shell::VENTANAS.rFunciones[0].ancho, 320);
  EXPECT_EQ(shell::VENTANAS.rFunciones[0].alto, 700);

  shell::CONTROL_GEN.iFCount = 11;
  EXPECT_EQ(shell::SizeVentana("FUNC"), 1);
  // Eleven windows stand in two columns, each half of 320, and in six rows of 700 / 6 = 116
  // pixels.
  EXPECT_EQ(shell::VENTANAS.rFunciones[0].ancho, 160);
  EXPECT_EQ(shell::VENTANAS.rFunciones[0].alto, 700 / 6);
  // The eleventh window is in the sixth row. The product comes before the division, giving 3500 /
  // 6 = 583; five truncated heights would give only 580.
  EXPECT_EQ(shell::VENTANAS.rFunciones[10].y, 5 * 700 / 6);

  // No function windows in use: the rectangles keep their values.
  shell::CONTROL_GEN.iFFlag = 0;
  EXPECT_EQ(shell::SizeVentana("TODO"), 1);
  EXPECT_EQ(shell::VENTANAS.rFunciones[0].ancho, 160);
  EXPECT_TRUE(platform::message_boxes().empty());
}

TEST_F(Windows, CountsWithoutAnArrangementGiveAMessageBox) {
  main_window_with_client(800, 700);
  shell::MideVentanaPrincipal();
  struct Case {
    int models, functions;
    std::string text;
  };
  // Counts just outside and between the arrangements: no model or five, and five or twelve
  // functions. The two texts differ in the accent of their last word and are compared character by
  // character.
  const Case cases[] = {{5, 0, std::string("Fallo en SizeVentana, iMCount no válido"_l1)},
                        {0, 0, std::string("Fallo en SizeVentana, iMCount no válido"_l1)},
                        {1, 5, "Fallo en SizeVentana, iFCount no valido"},
                        {1, 12, "Fallo en SizeVentana, iFCount no valido"}};
  for (const Case& c : cases) {
    // Each case expects exactly one box, so the box of the previous case has to go first.
    platform::clear_message_boxes();
    shell::CONTROL_GEN.iMCount = c.models;
    // With no functions the flag is off, so the first two cases can fail only on the model count.
    shell::CONTROL_GEN.iFFlag = c.functions > 0 ? 1 : 0;
    shell::CONTROL_GEN.iFCount = c.functions;
    EXPECT_EQ(shell::SizeVentana("TODO"), 0);
    ASSERT_EQ(platform::message_boxes().size(), 1u);
    EXPECT_EQ(platform::message_boxes()[0].title, "Mp_Ventanas");
    EXPECT_EQ(platform::message_boxes()[0].text, c.text);
  }
}

// ---- main window ---------------------------------------------------------------------------------

TEST_F(Windows, MainWindowIsPlacedOnceWithTheStartMenuAndTheStatusBar) {
  input::ParamsCP.TIPPROB = "ANAL";
  shell::PreparaVentanaPrincipal();
  const platform::WindowMetrics m = platform::window_metrics(platform::kMainWindow);
  EXPECT_EQ(m.outer_x, 128);  // 10 % of 1280
  EXPECT_EQ(m.outer_y, 51);   // 5 % of 1024, truncated
  // The outside size is 80 % of the screen: 1024 of 1280 pixels and 819 of 1024, truncated.
  EXPECT_EQ(m.client_width + 8, 1024);
  EXPECT_EQ(m.client_height + 64, 819);
  EXPECT_EQ(platform::installed_menu(), 30006);
  EXPECT_EQ(platform::window_icon(platform::kMainWindow), 2001);
  EXPECT_EQ(platform::status_bar_parts(), 6);
  EXPECT_EQ(shell::CONTROL_GEN.VentanaAbierta, 1);
  EXPECT_TRUE(platform::item_enabled(platform::kMainWindow, 40145));
  EXPECT_FALSE(platform::item_enabled(platform::kMainWindow, 40120));
  EXPECT_FALSE(platform::item_enabled(platform::kMainWindow, 40081));

  // Moves the window as a user might. The second call must leave it at 5 instead of taking it back
  // to 128.
  platform::place_main_window(5, 5, 500, 400, 0, 167);
  shell::PreparaVentanaPrincipal();
  EXPECT_EQ(platform::window_metrics(platform::kMainWindow).outer_x, 5);
}

// ---- titles --------------------------------------------------------------------------------------

class Titles : public Windows {
 protected:
  void SetUp() override {
    Windows::SetUp();
    saved_name = input::NOMPROG;
    saved_title = input::ParamsCP.TITU;
    saved_file = core::FICHSES.NFENT;
    input::NOMPROG = "PORTICO ";
    input::ParamsCP.TITU = core::padded("Portico de dos vanos", 80);
    core::FICHSES.NFENT = core::padded("/datos/portico.dvt", 256);
  }
  void TearDown() override {
    input::NOMPROG = saved_name;
    input::ParamsCP.TITU = saved_title;
    core::FICHSES.NFENT = saved_file;
    Windows::TearDown();
  }
  std::string saved_name, saved_title, saved_file;
};

TEST_F(Titles, MainWindowTitle) {
  main_window_with_client(800, 700);
  // The selector is in lower case here and in capitals in the next test; both must work.
  shell::TitulosVentanas("vmarco");
  EXPECT_EQ(platform::window_title(platform::kMainWindow),
            "PORTICO - Portico de dos vanos [/datos/portico.dvt]");
  EXPECT_EQ(platform::window_icon(platform::kMainWindow), 2001);
}

TEST_F(Titles, LongTitlesKeepTheirFirst175Characters) {
  main_window_with_client(800, 700);
  input::ParamsCP.TITU = std::string(80, 't');
  // "PORTICO - " + 80 + " [" + name + "]" is 93 characters and the name.
  core::FICHSES.NFENT = core::padded(std::string(82, 'n'), 256);
  shell::TitulosVentanas("VMARCO");
  EXPECT_EQ(platform::window_title(platform::kMainWindow).size(), 175u);
  EXPECT_EQ(platform::window_title(platform::kMainWindow).back(), ']');

  // One more letter makes 176. The first 175 stay, here the text up to the end of the name, and "
  // ...]" is added after them, so the result is 180 characters long.
  core::FICHSES.NFENT = core::padded(std::string(83, 'n'), 256);
  shell::TitulosVentanas("VMARCO");
  const std::string t = platform::window_title(platform::kMainWindow);
  ASSERT_EQ(t.size(), 180u);
  EXPECT_EQ(t.substr(0, 175), ("PORTICO - " + std::string(80, 't') + " [" + std::string(83, 'n')).substr(0, 175));
  EXPECT_EQ(t.substr(175), " ...]");
}

TEST_F(Titles, ChildWindowsAreNumberedByKind) {
  main_window_with_client(800, 700);
  layout("MHMT2");
  // Kept for comparison, because "VHIJAS" titles only the child windows and must not touch the
  // main one.
  const std::string before = platform::window_title(platform::kMainWindow);
  shell::TitulosVentanas("VHIJAS");
  EXPECT_EQ(platform::window_title(shell::VENTANAS.ihModelo[0]), "Modelo (v 1): Portico de dos vanos");
  EXPECT_EQ(platform::window_icon(shell::VENTANAS.ihModelo[0]), 2002);
  EXPECT_EQ(platform::window_title(core::VENTANAS_EDICION.VentanasEdicion[1]), "Textos (v 2): Portico de dos vanos");
  EXPECT_EQ(platform::window_icon(core::VENTANAS_EDICION.VentanasEdicion[1]), 2004);
  EXPECT_EQ(platform::window_title(platform::kMainWindow), before);

  layout("OPT_ISO");
  shell::TitulosVentanas("TODAS");
  // The window number takes two columns: a blank before a single digit, as in "(v 1)", and none
  // before 11.
  EXPECT_EQ(platform::window_title(shell::VENTANAS.ihFunciones[10]), "Funciones (v11): Portico de dos vanos");
  EXPECT_EQ(platform::window_icon(shell::VENTANAS.ihFunciones[10]), 2003);
  EXPECT_EQ(platform::window_title(platform::kMainWindow),
            "PORTICO - Portico de dos vanos [/datos/portico.dvt]");
}

// ---- stand-alone windows ---------------------------------------------------------------------

TEST_F(Windows, ProblemSurfaceWindow) {
  main_window_with_client(800, 800);
  int h = -1;
  // The handle comes back through the argument; starting from -1 shows that it was really set.
  shell::VentanaSuperficie(h);
  ASSERT_GT(h, 0);
  EXPECT_EQ(platform::window_title(h), "Ventana de la superficie del problema");
  const platform::WindowMetrics m = platform::window_metrics(h);
  const platform::WindowMetrics main = platform::window_metrics(platform::kMainWindow);
  // The place is measured from the corner of the main window's client area, not from the screen.
  EXPECT_EQ(m.outer_x - main.client_x, 50);
  EXPECT_EQ(m.outer_y - main.client_y, 100);
  const auto& px = platform::window_raster(h).rgba;
  ASSERT_GE(px.size(), 4u);
  EXPECT_GT(px[2], px[0]);  // "FondoF", a light blue
}

TEST_F(Windows, ClearingAWindowUsesTheColourOfItsNumberAndSelectsIt) {
  main_window_with_client(800, 700);
  const int h = platform::open_child_window(18, true, 0, 0, 5000, 5000, "");
  shell::LimpiaVentana(h, core::kRojoB);
  EXPECT_EQ(platform::current_window(), h);
  const auto& px = platform::window_raster(h).rgba;
  ASSERT_GE(px.size(), 4u);
  // Pure red, with the alpha checked as well: the cleared window must be fully opaque.
  EXPECT_EQ((std::vector<int>{px[0], px[1], px[2], px[3]}), (std::vector<int>{255, 0, 0, 255}));
}

}  // namespace
