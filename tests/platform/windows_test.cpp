/*
 * Checks the geometry and life of windows: frames, child windows, panes made by splitting, and
 * what the transcript records of them. Positions and sizes given in units are ten-thousandths of
 * the parent area, cut down to whole pixels, and expect_rect() compares the resulting client
 * rectangles, measured from the corner of the main client area. Tests that need a main window call
 * open_main() first, since children and panes are placed within its 1016 x 755 inside. Handles are
 * small numbers that are used again once free, so the order in which windows are opened and closed
 * decides the values expected.
 */
#include <gtest/gtest.h>

#include "platform/encoding.hpp"
#include "platform/toolkit.hpp"
#include "platform/transcript.hpp"
#include "toolkit_test_support.hpp"

namespace {

using platform::PixelRect;
using toolkit_test::Toolkit;

// Compares the sides one by one, so a failure names the side and the window that differ. The
// checks are not fatal and the test goes on.
void expect_rect(int win, PixelRect want) {
  const PixelRect r = platform::client_rect(win);
  EXPECT_EQ(r.x, want.x) << "window " << win;
  EXPECT_EQ(r.y, want.y) << "window " << win;
  EXPECT_EQ(r.width, want.width) << "window " << win;
  EXPECT_EQ(r.height, want.height) << "window " << win;
}

using Windows = Toolkit;

TEST_F(Windows, MainWindowFrameGivesTheLayoutMetrics) {
  EXPECT_EQ(platform::screen_info(1), 1280);
  EXPECT_EQ(platform::screen_info(2), 1024);
  open_main();
  const auto m = platform::window_metrics(platform::kMainWindow);
  EXPECT_EQ(m.client_width, 1016);
  EXPECT_EQ(m.client_height, 755);
  EXPECT_EQ(m.outer_x, 128);
  EXPECT_EQ(m.outer_y, 51);
  EXPECT_EQ(m.client_y - m.outer_y, 60);  // the top band
  EXPECT_EQ(m.client_x - m.outer_x, 4);   // the left border
  EXPECT_EQ(lines_of("Ventana"),
            (std::vector<std::string>{"Ventana: 0 abierta principal oculta",
                                      "Ventana: 0 colocada 128 51 1024 819"}));

  // The probe child at the default place: its client corner gives the
  // child frame borders.
  const int probe = platform::open_child_window(151, true, 0, 0, 0, 0, "");
  // Fatal because the metrics below need a real window; a failed opening returns -1.
  ASSERT_GT(probe, 0);
  const auto p = platform::window_metrics(probe);
  // A child placed at 0 0 has its client corner 4 pixels right of and 26 below the main client
  // corner. The expected 3 and 25 are what remains after taking 1 from each.
  EXPECT_EQ(p.client_x - m.client_x - 1, 3);
  EXPECT_EQ(p.client_y - m.client_y - 1, 25);
}

TEST_F(Windows, ChildWindowsArePlacedInUnitsOrPixelsOfTheMainClientArea) {
  EXPECT_EQ(platform::open_child_window(391, false, 0, 0, 1000, 1000, "x"), -1)
      << "no main window yet";
  open_main();
  platform::clear_transcript();
  const int a = platform::open_child_window(391, false, 1000, 2000, 5000, 4000, "Avisos");
  EXPECT_EQ(a, 1);
  // From units to pixels: 1000 of 1016 gives 101 and the 4 pixel border makes 105; 2000 of 755
  // gives 151 and the 26 pixel top makes 177. The outer size, 508 x 302, loses 8 and 30 to the
  // frame.
  expect_rect(a, {105, 177, 500, 272});
  EXPECT_EQ(platform::window_title(a), "Avisos");
  const int s = platform::open_child_window_pixels(
      519, 50, 100, 700, 700, "Ventana de la superficie del problema");
  EXPECT_EQ(s, 2);
  // Here the numbers are already pixels, so only the frame is applied: 50 + 4, 100 + 26, 700 - 8
  // and 700 - 30.
  expect_rect(s, {54, 126, 692, 670});
  EXPECT_EQ(lines_of("Ventana"),
            (std::vector<std::string>{
                "Ventana: 1 abierta hija 105 177 500 272 \"Avisos\"",
                "Ventana: 2 abierta hija 54 126 692 670 \"Ventana de la superficie del problema\""}));

  // Handles are reused once free; a closed current window leaves the main
  // window current.
  platform::select_window(a);
  EXPECT_EQ(platform::current_window(), a);
  platform::close_window(a);
  EXPECT_FALSE(platform::window_exists(a));
  EXPECT_EQ(platform::current_window(), platform::kMainWindow);
  platform::select_window(a);  // gone: nothing changes
  EXPECT_EQ(platform::current_window(), platform::kMainWindow);
  EXPECT_TRUE(has_line("Ventana: 1 cerrada"));
  // Handle 1 is free again while 2 is still open, so the lowest free number is taken rather than
  // the next new one.
  EXPECT_EQ(platform::open_child_window(18, true, 0, 0, 9915, 9640, ""), 1);
}

TEST_F(Windows, NestedSplitsDivideTheClientArea) {
  open_main();
  // The genetic-algorithm layout: four columns of function panes on the
  // left, the model over a band of three function panes on the right.
  int left = 0, right = 0;
  // True puts the panes side by side, false one above the other. The first pane gets the share cut
  // down to whole pixels, 4000 of 1016 = 406, and the second gets the rest, 610, so no pixel is
  // lost.
  platform::split_window(platform::kMainWindow, true, 4000, 1024, 1024, left, right);
  expect_rect(left, {0, 0, 406, 755});
  expect_rect(right, {406, 0, 610, 755});

  int col1 = 0, col2 = 0, top = 0, bottom = 0, q1 = 0, q2 = 0;
  platform::split_window(left, true, 5000, 1024, 1024, col1, col2);
  expect_rect(col1, {0, 0, 203, 755});
  expect_rect(col2, {203, 0, 203, 755});
  platform::split_window(col1, false, 5000, 1024, 1024, top, bottom);
  // 755 is odd: the first half is 377 and the second 378. Splitting the 377 again gives 188 and
  // 189.
  expect_rect(top, {0, 0, 203, 377});
  expect_rect(bottom, {0, 377, 203, 378});
  platform::split_window(top, false, 5000, 0, 0, q1, q2);
  expect_rect(q1, {0, 0, 203, 188});
  expect_rect(q2, {0, 188, 203, 189});

  int model = 0, band = 0;
  platform::split_window(right, false, 7490 - 264, 0, 1024, model, band);
  // The share is 7226, and 755 x 0.7226 = 545.56 is cut to 545, which leaves 210 for the band.
  expect_rect(model, {406, 0, 610, 545});
  expect_rect(band, {406, 545, 610, 210});

  // Pane metrics are screen positions of the same rectangles.
  const auto m = platform::window_metrics(band);
  // 132 and 111 are the main client corner on the screen: 128 + 4 for the left border and 51 + 60
  // for the top band.
  EXPECT_EQ(m.client_x, 132 + 406);
  EXPECT_EQ(m.client_y, 111 + 545);
  EXPECT_EQ(m.client_width, 610);

  // Resizing the main window moves every pane with it.
  platform::place_main_window(0, 0, 808, 564, 0, 167);  // client 800 x 500
  // Panes keep their shares, not their pixels: 4000 of 800 is 320, and the height of q1 is 500
  // halved twice, 125.
  expect_rect(right, {320, 0, 480, 500});
  expect_rect(q1, {0, 0, 160, 125});

  // The line keeps the rectangle the pane had when it was opened, before the resize above.
  EXPECT_TRUE(has_line("Ventana: " + std::to_string(model) + " abierta panel de " +
                       std::to_string(right) + " 406 0 610 545"));
}

TEST_F(Windows, SplittingAgainReplacesThePanesAndClosingAWindowClosesWhatLiesInIt) {
  open_main();
  int a = 0, b = 0, c = 0, d = 0;
  platform::split_window(platform::kMainWindow, false, 7000, 0, 32, a, b);
  platform::split_window(b, true, 5000, 32, 32, c, d);
  platform::clear_transcript();
  platform::close_window(b);
  EXPECT_FALSE(platform::window_exists(b));
  EXPECT_FALSE(platform::window_exists(c));
  EXPECT_FALSE(platform::window_exists(d));
  EXPECT_TRUE(platform::window_exists(a));
  // Closing b takes its panes c and d with it, one transcript line for each of the three; its
  // sibling a stays.
  EXPECT_EQ(lines_of("Ventana").size(), 3u);

  int e = 0, f = 0;
  platform::clear_transcript();
  platform::split_window(platform::kMainWindow, true, 2200, 32, 0, e, f);
  // The old split's pane is closed and its handle taken again.
  EXPECT_EQ(platform::transcript().front(), "Ventana: " + std::to_string(a) + " cerrada");
  EXPECT_EQ(e, a);
  expect_rect(e, {0, 0, 223, 755});
  expect_rect(f, {223, 0, 793, 755});

  int g = 0, h = 0;
  platform::split_window(99, true, 5000, 0, 0, g, h);
  // Splitting a window that does not exist overwrites both results with -1, so a caller can test
  // them.
  EXPECT_EQ(g, -1);
  EXPECT_EQ(h, -1);
}

TEST_F(Windows, TitlesAndIconsAreRecordedWhenTheyChange) {
  open_main();
  platform::clear_transcript();
  const std::string title = platform::utf8_to_latin1("TOEF - Pórtico [pórtico.dvt]");
  platform::set_window_title(platform::kMainWindow, title);
  // Setting the same title or icon again adds no line, and neither does a title for window 42, so
  // the whole transcript is just two lines.
  platform::set_window_title(platform::kMainWindow, title);
  platform::set_window_icon(platform::kMainWindow, 2001);
  platform::set_window_icon(platform::kMainWindow, 2001);
  platform::set_window_title(42, "no such window");
  EXPECT_EQ(platform::window_title(platform::kMainWindow), title);
  EXPECT_EQ(platform::window_icon(platform::kMainWindow), 2001);
  EXPECT_EQ(platform::transcript(),
            (std::vector<std::string>{
                "Ventana: 0 titulo \"TOEF - P\xC3\xB3rtico [p\xC3\xB3rtico.dvt]\"",
                "Ventana: 0 icono 2001"}));
}

TEST_F(Windows, ClearFillsTheRasterAndColoursPackAsRgb) {
  open_main();
  int a = 0, b = 0;
  platform::split_window(platform::kMainWindow, true, 5000, 0, 0, a, b);
  platform::clear_window(a, 1.0f, 0.5f, 0.0f, 1.0f);
  const platform::Raster& r = platform::window_raster(a);
  ASSERT_EQ(r.width, 508);
  ASSERT_EQ(r.height, 755);
  EXPECT_EQ(r.rgba[0], 255);
  // Half intensity is 127.5 and rounds up to 128. The last byte checked further down is the alpha
  // of the last pixel, at the far end of the raster.
  EXPECT_EQ(r.rgba[1], 128);
  EXPECT_EQ(r.rgba[2], 0);
  EXPECT_EQ(r.rgba[r.rgba.size() - 1], 255);
  EXPECT_TRUE(platform::window_raster(77).rgba.empty());
  EXPECT_EQ(platform::pack_rgb(255, 0, 0), 255);
  EXPECT_EQ(platform::pack_rgb(0, 255, 0), 255 * 256);
  // Red is the lowest byte, then green, then blue. The 300 is held at 255 instead of spilling past
  // its byte.
  EXPECT_EQ(platform::pack_rgb(1, 2, 300), 1 + 2 * 256 + 255 * 65536);
}

TEST_F(Windows, DocumentsAreOnlyRecorded) {
  // The name is passed in Latin-1 and the transcript holds it in UTF-8.
  platform::open_document(platform::utf8_to_latin1("Ayuda/Análisis/Introducción_vortane.pdf"));
  EXPECT_EQ(platform::transcript().back(),
            "Documento: \"Ayuda/An\xC3\xA1lisis/Introducci\xC3\xB3n_vortane.pdf\"");
}

}  // namespace
