// The choice of backend at start: real windows when a display can be
// opened and no script is given, or with --ventanas; headless with a script,
// without a display, or with --sin-ventanas.  The X server's log of its
// clients tells which: the headless program never connects.
#include <atomic>
#include <chrono>
#include <thread>

#include "program_support.hpp"
#include "x_events.hpp"

namespace {

namespace fs = std::filesystem;
using windows_test::display;
using windows_test::new_installation;
using windows_test::run_program;

struct Case {
  const char* name;
  const char* arguments;
  bool with_display;
  int code;
  bool connects;       // the program opens the display
  const char* error;   // its standard error, when it says something
};

class Switches : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    ASSERT_FALSE(display().name().empty());
    dir_ = new_installation("switches");
    std::ofstream(dir_ / "guion.txt") << "# nothing: the script ends and the program closes\n";
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_P(Switches, GiveTheBackendAndExitCodeTheyShould) {
  const Case& c = GetParam();
  const int before = display().connections();
  const auto o = run_program(dir_, std::string(c.arguments) + " --transcripcion transcripcion.txt", !c.with_display, 60);
  EXPECT_EQ(o.code, c.code) << o.err;
  EXPECT_EQ(display().connections() > before, c.connects);
  if (*c.error) {
    EXPECT_EQ(o.err, c.error);
  } else {
    // A run of the empty script ends as its script does, on either backend.
    const auto t = windows_test::lines_of(windows_test::read_file(dir_ / "transcripcion.txt"));
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.front(), "Ventana: 0 abierta principal oculta");
    EXPECT_NE(std::find(t.begin(), t.end(), "Guion: fin, cierre de la ventana 0"), t.end());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Backend, Switches,
    testing::Values(Case{"ScriptWithoutDisplay", "--guion guion.txt", false, 0, false, ""},
                    Case{"ScriptWithDisplay", "--guion guion.txt", true, 0, false, ""},
                    Case{"WindowsWithScript", "--ventanas --guion guion.txt", true, 0, true, ""},
                    Case{"NoWindowsOnADisplay", "--sin-ventanas", true, 0, false, ""},
                    Case{"NoDisplayNoScript", "", false, 0, false, ""},
                    Case{"WindowsWithoutDisplay", "--ventanas --guion guion.txt", false, 2, false,
                         "vortane: no se puede abrir la pantalla\n"}),
    [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// On a display without a script the program shows its main window and
// waits for the user; its close box ends it.
TEST(Switches, ADisplayWithoutAScriptShowsTheWindowsUntilTheCloseBox) {
  ASSERT_FALSE(display().name().empty());
  const fs::path dir = new_installation("display");
  std::atomic<bool> ended = false;
  std::thread program([&] {
    const auto o = run_program(dir, "--transcripcion transcripcion.txt", false, 60);
    EXPECT_EQ(o.code, 0) << o.err;
    ended = true;
  });
  unsigned long main = 0;
  // The splash stays four seconds before the main window comes.
  for (int k = 0; k < 300 && !main && !ended; ++k) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    main = windows_test::find_toplevel(display().name(), "vortane");
  }
  EXPECT_NE(main, 0u) << "no main window";
  // The program takes no messages while it starts, and its window may be
  // made again as it settles: the user presses the close box of the
  // window there is until the program ends.
  for (int k = 0; k < 30 && main && !ended; ++k) {
    if (const unsigned long now = windows_test::find_toplevel(display().name(), "vortane")) main = now;
    windows_test::send_close(display().name(), main);
    for (int t = 0; t < 10 && !ended; ++t) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  program.join();
  const auto t = windows_test::lines_of(windows_test::read_file(dir / "transcripcion.txt"));
  EXPECT_NE(std::find(t.begin(), t.end(), "Ventana: 0 colocada 128 51 1024 819"), t.end());
  EXPECT_EQ(std::find(t.begin(), t.end(), "Guion: fin, cierre de la ventana 0"), t.end());
  fs::remove_all(dir);
}

}  // namespace
