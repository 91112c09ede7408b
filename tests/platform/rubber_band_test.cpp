// The rubber band of the selections: the script's moves and release drag
// it, Escape cancels it, any other message cancels it and stays for the
// program; the pointer in pixels.
#include "platform/script.hpp"
#include "toolkit_test_support.hpp"

namespace {

class RubberBand : public toolkit_test::Toolkit {
 protected:
  void SetUp() override {
    Toolkit::SetUp();
    open_main();
    win_ = platform::open_child_window_pixels(0, 0, 0, 208, 130, "");  // 200 x 100 inside
  }
  void script(const std::string& text) {
    std::string error;
    ASSERT_TRUE(platform::load_script_text(text, error)) << error;
  }
  int win_ = -1;
};

TEST_F(RubberBand, FollowsTheMovesToTheRelease) {
  // Moves and releases reach the band even while their kinds are off.
  platform::disable_message_kind(platform::kMouseMove);
  platform::disable_message_kind(platform::kMouseUp);
  script("raton mueve 3000 3000 ventana " + std::to_string(win_) + "\nraton suelta 1 5000 9999 ventana " +
         std::to_string(win_) + "\n");
  int x = -1, y = -1;
  EXPECT_EQ(platform::rubber_band(win_, platform::BandShape::Rectangle, 1000, 2000, x, y), platform::kBandCompleted);
  EXPECT_EQ(x, 5000);
  EXPECT_EQ(y, 9999);
  EXPECT_TRUE(has_line("Banda: ventana " + std::to_string(win_) + " rectangulo 20 20 100 100"));
  EXPECT_FALSE(platform::message_kind_enabled(platform::kMouseMove));
  EXPECT_FALSE(platform::message_kind_enabled(platform::kMouseUp));
  const platform::PixelPoint p = platform::pointer_pixels(win_, 9999, 5000);
  EXPECT_EQ(p.x, 200);
  EXPECT_EQ(p.y, 50);
}

TEST_F(RubberBand, EscapeOrAnotherMessageCancelsIt) {
  platform::enable_message_kind(platform::kMouseUp);
  script("tecla escape\nmenu 40120\n");
  int x = -1, y = -1;
  EXPECT_EQ(platform::rubber_band(win_, platform::BandShape::Ellipse, 1000, 2000, x, y), 0);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(platform::rubber_band(win_, platform::BandShape::Ellipse, 1000, 2000, x, y), 0);
  EXPECT_TRUE(has_line("Banda: ventana " + std::to_string(win_) + " cancelada"));
  // The menu command that ended the second band is the program's next message.
  int kind = 0;
  platform::REGMENSAJE msg;
  platform::wait_message(kind, msg);
  EXPECT_EQ(kind, platform::kMenu);
  EXPECT_EQ(msg.value1, 40120);
}

}  // namespace
