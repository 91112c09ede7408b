// The program's windows on a virtual X server, read back from the server:
// the main window with its menu bar and status bar, a model window whose
// pixels on the screen carry the bars of the model, the user's keys and
// drag reaching the model view, and a dialog filled from a script at the
// places of its resource.
#include "model_view_support.hpp"
#include "platform/encoding.hpp"
#include "platform/images.hpp"
#include "platform/resources.hpp"
#include "platform/script.hpp"
#include "windows_support.hpp"
#include "x_events.hpp"

namespace {

using view_test::Rgb;
namespace fs = std::filesystem;
using windows_test::display;

// The model view of the shell's tests, shown in real windows.
class Screen : public view_test::ModelView {
 protected:
  void SetUp() override {
    ASSERT_FALSE(display().name().empty()) << "no virtual X server";
    ASSERT_TRUE(platform::use_windowed_backend());
    ModelView::SetUp();
    // The kinds the program switches on when it starts.
    for (int kind : {platform::kMouseUp, platform::kMouseMove, 10, 11}) platform::enable_message_kind(kind);
  }

  // The whole screen as the server holds it.
  static platform::Raster shot() {
    platform::Raster s;
    EXPECT_EQ(platform::screen_image(s), 0);
    return s;
  }
  static Rgb pixel(const platform::Raster& s, int x, int y) {
    if (x < 0 || y < 0 || x >= s.width || y >= s.height) return {-1, -1, -1};
    const std::uint8_t* p = &s.rgba[(static_cast<std::size_t>(y) * s.width + x) * 4];
    return {p[0], p[1], p[2]};
  }
  // Whether the screen shows the colour in the 3 x 3 pixels round a model
  // point of model window 1.
  static bool screen_shows(const platform::Raster& s, double x, double y, double z, const Rgb& c) {
    const platform::PixelRect r = platform::screen_client_rect(window());
    const auto p = pixel_of(x, y, z);
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (near(pixel(s, r.x + p[0] + dx, r.y + r.height - 1 - (p[1] + dy)), c)) return true;
    return false;
  }
  // The user's next message but pointer moves, taken and dispatched as
  // the program does (the moves are dispatched on the way).
  static std::pair<int, platform::REGMENSAJE> user_message() {
    int kind = platform::kMouseMove;
    platform::REGMENSAJE msg;
    while (kind == platform::kMouseMove) shell::LeerMensaje(kind, msg, "LeerMensaje");
    return {kind, msg};
  }
};

// The truss of the examples: nodes (0,0), (4,0), (2,3).
constexpr std::array<std::array<double, 3>, 3> kTruss{{{0, 0, 0}, {4, 0, 0}, {2, 3, 0}}};

TEST_F(Screen, ShowsTheMainWindowItsMenusStatusBarAndTheBarsOfTheModel) {
  // The file chooser takes the answer and the model loads through it.
  load_example("celosia.dvt");
  const platform::Raster s = shot();
  ASSERT_EQ(s.width, 1280);
  ASSERT_EQ(s.height, 1024);
  ASSERT_EQ(platform::write_png((dir_ / "pantalla.png").string(), s), 0);
  EXPECT_GT(fs::file_size(dir_ / "pantalla.png"), 0u);

  // The menu bar holds the texts of the menu resource installed.
  const platform::MenuResource* menu = platform::find_menu(platform::installed_menu());
  ASSERT_NE(menu, nullptr);
  std::vector<std::string> labels;
  for (const platform::MenuEntry& e : menu->entries)
    if (e.kind != platform::MenuEntry::Kind::Separator) labels.push_back(platform::latin1_to_utf8(e.text));
  EXPECT_EQ(platform::menu_bar_labels(), labels);

  // The main window's client area lies where the layer places it, the
  // status bar under it: each part that holds a text shows dark letters
  // inside its own width, and an empty part none.
  const platform::PixelRect main = platform::screen_client_rect(platform::kMainWindow);
  const platform::PixelRect placed = platform::client_rect(platform::kMainWindow);
  EXPECT_EQ(main.width, placed.width);
  EXPECT_EQ(main.height, placed.height);
  const std::vector<int> widths = platform::status_bar_widths();
  ASSERT_FALSE(widths.empty());
  int left = main.x;
  for (std::size_t k = 0; k < widths.size(); ++k) {
    const int width = static_cast<int>(static_cast<long long>(widths[k]) * main.width / 9999);
    std::string text = platform::status_text(static_cast<int>(k) + 1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
    bool dark = false;
    for (int y = main.y + main.height + 6; y < main.y + main.height + 20; ++y)
      for (int x = left + 4; x < left + width - 4; ++x) {
        const Rgb c = pixel(s, x, y);
        if (c[0] + c[1] + c[2] < 200) dark = true;
      }
    EXPECT_EQ(dark, !text.empty()) << "part " << k + 1 << " \"" << text << "\"";
    left += width;
  }

  // The toolbar band over the client area shows the buttons' pictures, in
  // their colours (the blue of the windows and of the solid drawing), not
  // letters in black.
  int blue = 0;
  for (int y = std::max(0, main.y - 30); y < main.y; ++y)
    for (int x = main.x; x < main.x + main.width; ++x) {
      const Rgb c = pixel(s, x, y);
      if (c[2] > 150 && c[0] < 100 && c[1] < 140) ++blue;
    }
  EXPECT_GT(blue, 100);

  // The model window on the screen: supports at the nodes, bars between
  // them, the background inside the triangle.
  for (int i = 0; i < 3; ++i) {
    const auto& a = kTruss[static_cast<std::size_t>(i)];
    const auto& b = kTruss[static_cast<std::size_t>((i + 1) % 3)];
    EXPECT_TRUE(screen_shows(s, (a[0] + b[0]) / 2, (a[1] + b[1]) / 2, 0, element())) << i;
  }
  EXPECT_TRUE(screen_shows(s, 2, 1, 0, background()));
}

TEST_F(Screen, CursorKeysAndADragOfTheUserMoveTheModel) {
  load_example("portico.dvt");
  const std::string d = display().name();
  // The user's pointer and keys reach the main toplevel, which holds the
  // model window's surface; the points are the screen's.
  const unsigned long top = platform::window_xid(platform::kMainWindow);
  ASSERT_NE(top, 0u);
  const platform::PixelRect on = platform::screen_client_rect(window());
  // Pan mode: a right key moves the model a hundredth of its size right.
  view3d::VISTA.ModoTeclado = 2;
  const auto before = pixel_of(0, 0, 0);
  windows_test::send_button(d, top, 1, true, on.x + 5, on.y + 5);
  windows_test::send_button(d, top, 1, false, on.x + 5, on.y + 5);
  EXPECT_EQ(user_message().first, platform::kMouseDown);
  EXPECT_EQ(user_message().first, platform::kMouseUp);
  windows_test::send_key(d, top, "Right");
  const auto [kind, key] = user_message();
  EXPECT_EQ(kind, platform::kKey);
  EXPECT_EQ(key.win, window());
  EXPECT_EQ(key.value1, 260);
  const auto keyed = pixel_of(0, 0, 0);
  EXPECT_GT(keyed[0], before[0]);
  EXPECT_EQ(keyed[1], before[1]);

  // A drag with the middle button pans the model with the pointer.
  const int x0 = on.width / 2, y0 = on.height / 2;
  windows_test::send_button(d, top, 2, true, on.x + x0, on.y + y0);
  windows_test::send_motion(d, top, 2, on.x + x0 + 40, on.y + y0);
  windows_test::send_motion(d, top, 2, on.x + x0 + 80, on.y + y0 + 60);
  windows_test::send_button(d, top, 2, false, on.x + x0 + 80, on.y + y0 + 60);
  const auto [ended, release] = user_message();
  EXPECT_EQ(ended, platform::kMouseUp);
  EXPECT_EQ(release.value1, 2);
  const platform::PixelPoint at = platform::pointer_pixels(window(), release.x, release.y);
  EXPECT_EQ(at.x, x0 + 80);
  EXPECT_EQ(at.y, y0 + 60);
  const auto dragged = pixel_of(0, 0, 0);
  EXPECT_NEAR(dragged[0] - keyed[0], 80, 2);
  EXPECT_NEAR(dragged[1] - keyed[1], -60, 2);  // y up in the window's pixels
  // The screen shows the frame where it went: a support at the origin.
  const platform::Raster s = shot();
  EXPECT_TRUE(screen_shows(s, 0, 0, 0, view_test::colour_of(core::kGrisB)) ||
              screen_shows(s, 0, 0, 0, view_test::colour_of(core::kGrisO)));
}

TEST_F(Screen, ADialogFromAScriptHasItsFieldsAtTheResourcePlacesAndItsValues) {
  constexpr int kDialog = 206;
  std::string error;
  ASSERT_TRUE(platform::load_script_text("dialogo 206 campo 10016 \"IPE\"\n"
                                         "dialogo 206 campo 10018 \"cm\"\n"
                                         "dialogo 206 boton 1001\n",
                                         error))
      << error;
  int kind = 0;
  platform::REGMENSAJE msg;
  platform::wait_message(kind, msg);  // the answers are read; the script ends
  ASSERT_TRUE(platform::load_dialog(kDialog));
  platform::show_dialog_modal(kDialog);
  EXPECT_EQ(platform::dialog_exit_button(kDialog), 1001);
  EXPECT_EQ(platform::field_text(kDialog, 10016), "IPE");
  EXPECT_EQ(platform::field_text(kDialog, 10018), "cm");
  const platform::DialogResource* res = platform::find_dialog(kDialog);
  ASSERT_NE(res, nullptr);
  const std::vector<platform::FieldWidget> widgets = platform::dialog_widgets(kDialog);
  ASSERT_EQ(widgets.size(), res->fields.size());
  for (const platform::FieldResource& f : res->fields) {
    const auto w = std::find_if(widgets.begin(), widgets.end(), [&](const auto& x) { return x.field == f.number; });
    ASSERT_NE(w, widgets.end()) << f.number;
    EXPECT_EQ((std::array<int, 4>{w->x, w->y, w->width, w->height}), (std::array<int, 4>{f.x, f.y, f.width, f.height}))
        << f.number;
    if (f.kind == platform::FieldKind::Label || f.kind == platform::FieldKind::Button) {
      EXPECT_EQ(w->text, platform::latin1_to_utf8(f.text)) << f.number;
    }
  }
  auto shown = [&](int field) {
    return std::find_if(widgets.begin(), widgets.end(), [&](const auto& x) { return x.field == field; })->text;
  };
  EXPECT_EQ(shown(10016), "IPE");
  EXPECT_EQ(shown(10018), "cm");
}

TEST_F(Screen, ATrackbarShowsItsPositionInItsRange) {
  // The deformed shape's amplification: a trackbar beside a spin.
  constexpr int kDialog = 124;
  std::string error;
  ASSERT_TRUE(platform::load_script_text("dialogo 124 boton 1352\n", error)) << error;
  int kind = 0;
  platform::REGMENSAJE msg;
  platform::wait_message(kind, msg);
  ASSERT_TRUE(platform::load_dialog(kDialog));
  platform::set_field_integer(kDialog, 1017, 250);
  platform::show_dialog_modal(kDialog);
  EXPECT_EQ(platform::dialog_exit_button(kDialog), 1352);
  const std::vector<platform::FieldWidget> widgets = platform::dialog_widgets(kDialog);
  const auto bar = std::find_if(widgets.begin(), widgets.end(), [](const auto& w) { return w.field == 1017; });
  ASSERT_NE(bar, widgets.end());
  EXPECT_EQ((std::array<int, 4>{bar->x, bar->y, bar->width, bar->height}), (std::array<int, 4>{12, 12, 296, 30}));
  EXPECT_EQ(bar->text, "250");
}

}  // namespace
