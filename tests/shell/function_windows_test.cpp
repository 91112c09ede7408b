// The function windows in the program: the layout of the mathematical-
// programming methods sizes the eight plot areas of its function pane,
// "Redibujar funciones" (40060) draws the progress plots into it, a repaint
// draws the request in force over the retained picture, closing and opening
// the function windows (40101) shows the plots again, and the window's
// picture is saved as a PNG file.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "colour_probe.hpp"
#include "core/colors.hpp"
#include "genetic/ga/param_ag.hpp"
#include "graphs/function_windows.hpp"
#include "graphs/iteration_histories.hpp"
#include "platform/backend.hpp"
#include "platform/gl_context.hpp"
#include "platform/message_box.hpp"
#include "shell/program.hpp"
#include "shell_support.hpp"
#include "view3d/function_primitives.hpp"

namespace {

using platform::REGMENSAJE;
using testsupport::count_colour;

constexpr int kRedibujarFunciones = 40060;
constexpr int kVentanasFunciones = 40101;

void doubles(std::string_view name, const std::vector<double>& v) {
  int pos = 0;
  ASSERT_EQ(core::CREA_C(name, "D", static_cast<int>(v.size()), 1, 1, pos), 0) << name;
  std::copy(v.begin(), v.end(), core::DA(pos));
}

void entero(std::string_view name, int value) {
  int pos = 0;
  ASSERT_EQ(core::CREA_C(name, "E", 1, 1, 1, pos), 0) << name;
  core::IA(pos)[0] = value;
}

// The program's windows in the layout "OPT_PMNL" with a built-in problem
// of three user variables and two user constraints in the pool, as an
// optimisation command leaves them before its first iteration.
class FunctionWindowsInTheProgram : public testing::Test {
 protected:
  void SetUp() override {
    shell_test::reset_program_state();
    shell_test::reset_command_state();
    graphs::IniFunciones();
    core::IniColores();
    platform::open_main_window(128);
    platform::place_main_window(0, 0, 1608, 1064, 30001, 167);
    shell::EscalaPantalla();
    shell::MideVentanaPrincipal();
    shell::InstalaEnganches();
    ASSERT_TRUE(platform::gl_available()) << "no OpenGL on this machine";

    core::INIMD();
    core::UNIMD();
    core::PONPREF("####", "####");
    int pos = 0;
    ASSERT_EQ(core::CREA_C("REFU", "A", 1, 1, 1, pos), 0);
    core::PONPREF("Vort", "ane ");
    input::ParamsCP.IDPU = "CIM2";
    input::ParamsCP.TIPEJ = "OPTIM   ";
    doubles("VDIS", {10, 20, 30});
    doubles("DMIN", {1, 1, 1});
    doubles("DMAX", {100, 100, 100});
    doubles("VOPT", {0, 0, 0});
    doubles("FOBJ", {50});
    doubles("DFOB", {1, 2, 3});
    doubles("DF", {1, 2, 3});
    doubles("REST", {0.5, -0.2});
    doubles("DRES", {0});
    doubles("DG", {0});
    for (auto [name, value] : {std::pair<std::string_view, int>{"NREST", 2}, {"NRGU", 2}, {"NVGU", 3}, {"NREG", 0},
                               {"NRD", 0}, {"NVP", 0}, {"NVG", 0}})
      entero(name, value);

    graphs::DefVentanasFunciones("PMNL");
    ASSERT_EQ(core::trimmed(shell::CONTROL_GEN.ConfVent), "OPT_PMNL");
    ASSERT_EQ(shell::AbreVentanas("TODO"), 0);
    win_ = shell::VENTANAS.ihFunciones[0];
    ASSERT_GT(win_, 0);
    graphs::VENTANAS_FUNCIONES.Activas = 1;
    graphs::VENTANAS_FUNCIONES.Ejecutando[0] = 1;
  }
  void TearDown() override {
    graphs::IniFunciones();
    core::INIMD();
    shell_test::reset_program_state();
  }

  static void request(std::string_view refu) {
    int pos = 0;
    ASSERT_EQ(core::BUSCA("REFU", pos), 0);
    std::copy_n(std::string(refu).data(), 4, core::CHA(pos));
  }
  // Pixels of colour c in plot area k of the function window.
  int in_area(int k, int c) const {
    const auto& a = graphs::AREAS_FUNCIONES.area[static_cast<std::size_t>(k - 1)];
    return count_colour(win_, static_cast<int>(a[0]), static_cast<int>(a[2]), static_cast<int>(a[1]) - 1,
                        static_cast<int>(a[3]) - 1, c);
  }
  static void repaint(int win) {
    REGMENSAJE m;
    m.win = win;
    platform::post_message(platform::kExpose, m);
    int kind = 0;
    REGMENSAJE got;
    shell::LeerMensaje(kind, got, "LeerMensaje");
  }

  // Named array of doubles `name` given new values.
  static void doubles_at(std::string_view name, const std::vector<double>& v) {
    int pos = 0;
    ASSERT_EQ(core::BUSCA(name, pos), 0) << name;
    std::copy(v.begin(), v.end(), core::DA(pos));
  }
  std::vector<std::uint8_t> picture_of_run(bool read_each, std::size_t& kept);

  int win_ = -1;
};

TEST_F(FunctionWindowsInTheProgram, TheLayoutSizesTheAreasAndTheCommandsDrawThePlots) {
  // The areas fill the function pane: its height, 0.98 of its width.
  const platform::PixelRect r = platform::client_rect(win_);
  const auto& areas = graphs::AREAS_FUNCIONES.area;
  EXPECT_EQ(areas[0][3], static_cast<float>(r.height));
  EXPECT_EQ(areas[7][1], 0.98f * static_cast<float>(r.width));
  EXPECT_EQ(areas[3][2], 0.0f);

  request("IVF ");
  shell_test::command(kRedibujarFunciones);
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(graphs::ContadorIteraciones(), 1);
  // Area 5, the objective: its black frame, grey grid and the curve in the
  // first colour of the palette, on the function-window background.
  EXPECT_GT(in_area(5, core::kNegro), 0);
  EXPECT_GT(in_area(5, core::kGrisM), 0);
  EXPECT_GT(in_area(5, 7), 0);
  EXPECT_GT(in_area(5, core::kFondoF), 0);
  // Area 2, the range view of the user variables: cyan bounds bars.
  EXPECT_GT(in_area(2, core::kCianoM), 0);
  const int frame = in_area(5, core::kNegro);

  // A repaint draws what "REFU" holds over the picture it keeps: "REDI"
  // redraws the same row, "IVF " records a further one.
  request("REDI");
  repaint(win_);
  EXPECT_EQ(graphs::ContadorIteraciones(), 1);
  EXPECT_EQ(in_area(5, core::kNegro), frame);
  request("IVF ");
  repaint(win_);
  EXPECT_EQ(graphs::ContadorIteraciones(), 2);
  EXPECT_GT(in_area(5, core::kNegro), 0);

  // The picture as a PNG file.
  const std::filesystem::path dir = shell_test::new_folder("function_image");
  const std::string png = (dir / "funciones.png").string();
  ASSERT_EQ(platform::save_window_image(win_, png), 0);
  EXPECT_EQ(shell_test::read_file(png).substr(1, 3), "PNG");
  std::filesystem::remove_all(dir);

  // Closed and opened again, the function window shows the plots.
  request("REDI");
  shell_test::command(kVentanasFunciones);
  EXPECT_LT(shell::VENTANAS.ihFunciones[0], 0);
  shell_test::command(kVentanasFunciones);
  win_ = shell::VENTANAS.ihFunciones[0];
  ASSERT_GT(win_, 0);
  EXPECT_GT(in_area(5, core::kNegro), 0);
  EXPECT_GT(in_area(5, 7), 0);
  EXPECT_EQ(graphs::ContadorIteraciones(), 2);
  EXPECT_EQ(core::STATUS, 0);
}

// A backend whose windows are on a screen: each frame is drawn at once.
class ShownWindows : public platform::detail::Backend {
 public:
  bool windowed() const override { return true; }
};

// The picture of the function window after iterations whose design, objective
// and constraints move (widening the ranges now and then), each drawn as an
// optimisation draws it.  read_each: the picture is read after every one.
std::vector<std::uint8_t> FunctionWindowsInTheProgram::picture_of_run(bool read_each, std::size_t& kept) {
  kept = 0;
  for (int k = 1; k <= 14; ++k) {
    const double t = k;
    doubles_at("VDIS", {10 + 3 * t, 20 - 0.5 * t * (k % 3), 30 + 2 * t * (k % 2)});
    doubles_at("FOBJ", {50 - 2 * t + 0.1 * t * t});
    doubles_at("DFOB", {1 + 0.1 * t, 2 - 0.2 * t, 3 + 0.05 * t * t});
    doubles_at("REST", {0.5 - 0.05 * t, -0.2 + 0.03 * t});
    request(k % 4 == 0 ? "   S" : "IVF ");
    graphs::DibFunciones();
    if (core::STATUS != 0) return {};
    kept = std::max(kept, view3d::VtF_primitivasGuardadas(win_));
    if (read_each) (void)platform::window_raster(win_);
  }
  return platform::window_raster(win_).rgba;
}

// Where nobody sees a window until its picture is asked for, the frames of
// a run are kept and drawn when the picture is read, each primitive that a
// later frame repeats drawn once: the picture is the one that drawing
// every frame at once gives, pixel for pixel.
TEST_F(FunctionWindowsInTheProgram, APictureMadeWhenAskedForIsTheOneEveryFrameDrawnAtOnceGives) {
  ASSERT_TRUE(platform::pictures_on_request());
  std::size_t kept = 0;
  const std::vector<std::uint8_t> at_the_end = picture_of_run(false, kept);
  ASSERT_FALSE(at_the_end.empty());
  // Kept until it is read, and then drawn.
  EXPECT_GT(kept, 0u);
  EXPECT_FALSE(platform::picture_pending(win_));
  EXPECT_EQ(view3d::VtF_primitivasGuardadas(win_), 0u);

  TearDown();
  SetUp();
  const std::vector<std::uint8_t> each = picture_of_run(true, kept);

  TearDown();
  platform::detail::install_backend(std::make_unique<ShownWindows>());
  SetUp();
  ASSERT_FALSE(platform::pictures_on_request());
  const std::vector<std::uint8_t> at_once = picture_of_run(false, kept);
  EXPECT_EQ(kept, 0u);
  TearDown();
  platform::detail::install_backend(nullptr);
  SetUp();

  ASSERT_EQ(at_the_end.size(), at_once.size());
  EXPECT_TRUE(at_the_end == at_once) << "the kept frames drew another picture";
  EXPECT_TRUE(each == at_once) << "the frames read one by one drew another picture";
}

// The genetic algorithm's penalty settings give its penalty graph a window.
TEST_F(FunctionWindowsInTheProgram, APenaltySettingOfTheGeneticAlgorithmGivesItsGraphAWindow) {
  input::ParamsCP.TIPEJ = "OPT_AG  ";
  input::ParamsCP.IDPU = "TOEF";
  for (auto [name, value] : {std::pair<std::string_view, int>{"NVP", 4}, {"NVG", 0}, {"NRT", 6}, {"NRE", 6}, {"NRD", 0}})
    entero(name, value);
  genetic::PARAM_AG = {};
  graphs::DefVentanasFunciones("AG  ");
  EXPECT_EQ(graphs::VENTANAS_FUNCIONES.Graficos[12], -1);
  genetic::PARAM_AG.PENDNV = true;
  graphs::DefVentanasFunciones("AG  ");
  EXPECT_EQ(graphs::VENTANAS_FUNCIONES.Graficos[12], 10);
  EXPECT_EQ(core::trimmed(shell::CONTROL_GEN.ConfVent), "OPT_AG");
  genetic::PARAM_AG = {};
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// The optimisation commands on the ten-bar truss in the running program:
// each opens the function windows of mathematical programming and records
// and draws its iteration histories in them.
class OptimisationPlots : public shell_test::StartedProgram {
 protected:
  void load() {
    fs::copy_file(fs::path(VORTANE_SOURCE_DIR) / "examples" / "diez_barras.dvt", dir_ / "Datos" / "diez_barras.dvt",
                  fs::copy_options::overwrite_existing);
    platform::push_file_answer((dir_ / "Datos" / "diez_barras.dvt").string());
    command(40145);
    ASSERT_EQ(core::STATUS, 0);
  }
};

TEST_F(OptimisationPlots, EveryOptimisationCommandDrawsItsIterationHistories) {
  ASSERT_TRUE(platform::gl_available()) << "no OpenGL on this machine";
  // What the function window shows while the run pumps its messages: the
  // iterations recorded and the frame of the objective's plot drawn.
  int iteraciones = 0, marco = 0;
  const std::function<void()> bomba = core::HOOKS.ProcesarMensaje;
  core::HOOKS.ProcesarMensaje = [&] {
    iteraciones = std::max(iteraciones, graphs::ContadorIteraciones());
    const int win = graphs::VentanaFunciones(1);
    if (win > 0) {
      const auto& a = graphs::AREAS_FUNCIONES.area[4];
      marco = std::max(marco, count_colour(win, static_cast<int>(a[0]), static_cast<int>(a[2]),
                                           static_cast<int>(a[1]) - 1, static_cast<int>(a[3]) - 1, core::kNegro));
    }
    if (bomba) bomba();
  };
  for (int n : {40156, 40042}) {
    ASSERT_NO_FATAL_FAILURE(load());
    iteraciones = marco = 0;
    if (n == 40042) platform::push_box_answer(true);  // the question at the end of the run
    command(n);
    EXPECT_EQ(core::STATUS, 0) << n;
    core::STATUS = 0;
    EXPECT_GT(iteraciones, 1) << n;
    EXPECT_GT(marco, 0) << n;
    // The running flags are down after the run.
    for (int f : graphs::VENTANAS_FUNCIONES.Ejecutando) EXPECT_EQ(f, 0) << n;
  }
  core::HOOKS.ProcesarMensaje = bomba;
}

}  // namespace
