/*
 * Drives the profile database dialog, model::VerSeriePerfiles, with scripted user actions and
 * checks it through the toolkit's transcript. The fixture resets the toolkit, the pool and the
 * global state, points the profile folder at the sources and installs a repaint hook that records
 * the picture and one grid cell. A test loads its script first, because the call returns when the
 * dialog has ended, and then compares transcript lines, notices and recorded repaints. The last
 * test checks the two lookup functions alone, without a dialog.
 */
#include "model/profile_dialog.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/units.hpp"
#include "input/files.hpp"
#include "input/data_line.hpp"
#include "input/general_params.hpp"
#include "input/line_items.hpp"
#include "input/problem_control.hpp"
#include "platform/message_box.hpp"
#include "platform/script.hpp"
#include "platform/toolkit.hpp"
#include "platform/transcript.hpp"
#include "standard_files.hpp"

namespace {

namespace fs = std::filesystem;

// Logical units handed to StandardFiles for the error and notice files.
constexpr int kErr = 91, kAvs = 92;

// The program's own profile series (Perfiles/ of the sources), a fresh
// toolkit and pool, and a script of what the user does in the dialog.
class ProfileDialog : public testing::Test {
 protected:
  // The folders and control parameters are saved before they are changed, so that TearDown can put
  // them back for tests that share the process.
  void SetUp() override {
    platform::reset_toolkit();
    platform::clear_transcript();
    platform::clear_message_boxes();
    core::FICHSES = {};
    core::ESTADO = {};
    core::STATUS = 0;
    core::HOOKS = {};
    ASSERT_NO_FATAL_FAILURE(files_.open());
    ASSERT_EQ(core::INIMD(), 0);
    core::UNIMD();
    core::PONPREF("Vort", "ane ");
    input::PARAM_GEN.clear();
    input::LINEA_DATOS.assignments_off = 0;
    input::LINEA_DATOS.executing = 1;
    saved_folders_ = input::CARPETAS;
    saved_control_ = input::ParamsCP;
    input::CARPETAS.DirPerfiles = (fs::path(VORTANE_SOURCE_DIR) / "Perfiles").string() + "/";
    // The units system the dialog starts from; a blank choice in the units list comes back to the
    // system in use.
    input::ParamsCP.SISUNI = "SI  ";
    core::TAMMODELO = {};
    // With the two label columns, Familia and Perfil, these 22 properties make the 24 grid columns
    // the tests expect.
    core::TAMMODELO.NumPropsElem = 22;
    // Every repaint request shows what the dialog holds at that moment.
    core::HOOKS.RepintaVentana = [this](const platform::REGMENSAJE&, int) {
      // One entry per repaint, made of the picture number, a blank and the text of row 3, column 1
      // as grid_text counts them, for example "500  764.340E-06".
      seen_.push_back(std::to_string(platform::field_bitmap(model::kDialogoPerfiles, model::kImagenSerie)) + " " +
                      platform::grid_text(model::kDialogoPerfiles, model::kRejillaPerfiles, 3, 1));
    };
  }
  // The repaint hook captures this fixture, so it has to be cleared before the object is
  // destroyed.
  void TearDown() override {
    core::close_unit(1);
    files_.close();
    input::CARPETAS = saved_folders_;
    input::ParamsCP = saved_control_;
    core::FICHSES = {};
    core::HOOKS = {};
    core::TAMMODELO = {};
    core::STATUS = 0;
    core::INIMD();
    platform::reset_toolkit();
  }

  // A script that does not parse fails the test with the loader's own message.
  static void script(const std::string& text) {
    std::string error;
    ASSERT_TRUE(platform::load_script_text(text, error)) << error;
  }
  // Transcript lines of one kind, told by the prefix before the colon, such as "Rejilla: ".
  static std::vector<std::string> lines(std::string_view kind) {
    std::vector<std::string> out;
    for (const std::string& l : platform::transcript())
      if (l.rfind(std::string(kind) + ": ", 0) == 0) out.push_back(l);
    return out;
  }
  // Looks for a whole transcript line; a partial match does not count.
  static bool has(std::string_view line) {
    const auto& t = platform::transcript();
    return std::find(t.begin(), t.end(), line) != t.end();
  }

  testsupport::StandardFiles files_{"vortane_profiles", {.err = kErr, .avs = kAvs}, {""}};
  input::Carpetas saved_folders_;
  input::RegistroControl saved_control_;
  std::vector<std::string> seen_;
};

TEST_F(ProfileDialog, ShowsTheSeriesInTheChosenUnitsAndFollowsTheLists) {
  // The four repaints sample the area of the first row in turn: 764.340E-06 in m2, 7.643 after
  // choosing cm, the first row of I4A2 with picture 502, and IPE again. The last still reads 7.643
  // because the blank unit keeps cm and does not return to m.
  script(
      "repintar 0\n"
      "dialogo 206 cambia 10018 \"cm\"\n"
      "dialogo 206 cambia 10016 \"IPE\"\n"  // the series shown: nothing changes
      "repintar 0\n"
      "dialogo 206 cambia 10016 \"I4A2\"\n"
      "repintar 0\n"
      "dialogo 206 cambia 10016 \"IPE\"\n"
      "dialogo 206 cambia 10018 \"\"\n"  // the blank entry keeps the units system
      "repintar 0\n"
      "boton 1001\n");
  model::VerSeriePerfiles();
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_FALSE(platform::dialog_loaded(model::kDialogoPerfiles));

  const std::vector<std::string> t = platform::transcript();
  ASSERT_GE(t.size(), 18u);
  EXPECT_EQ(t[0], "Dialogo: 206 mostrado no modal \"Base de datos de perfiles\"");
  EXPECT_EQ(t[1], "Rejilla: 206 10015 18 filas, 24 columnas");
  EXPECT_EQ(t[2], "Rejilla: 206 10015 cabecera \"Familia\" \"Perfil\" \"A\" \"Ay\" \"Az\" \"It\" \"Iy\" \"Iz\" \"Iyz\" "
                  "\"Wx\" \"Wy\" \"Wz\" \"Im\" \"In\" \"b\" \"h\" \"De\" \"et\" \"h1\" \"e1\" \"e\" \"e2\" \"ez\" \"Beta\"");
  // IPE 80 in SI: A 7.6434 cm2, Ay 4.9986 cm2, Az 3.577 cm2, It 0.672251
  // cm4, Iy 80.1377 cm4 (and Im, its relation), Iyz 0 (a relation to 0), b 46
  // mm, h 80 mm.
  EXPECT_EQ(t[3],
            "Rejilla: 206 10015 fila 1 \"IPE\" \"80\" \" 764.340E-06\" \" 499.860E-06\" \" 357.700E-06\" "
            "\"   6.723E-09\" \" 801.377E-09\" \"  84.890E-09\" \"   0.000E+00\" \"   0.000E+00\" \"  20.034E-06\" "
            "\"   3.691E-06\" \" 801.377E-09\" \"  84.890E-09\" \"  46.000E-03\" \"  80.000E-03\" \"   0.000E+00\" "
            "\"   0.000E+00\" \"  59.600E-03\" \"   5.200E-03\" \"   3.800E-03\" \"   0.000E+00\" \"   0.000E+00\" "
            "\"   0.000E+00\"");
  // The grid's 14 visible rows of the 18, then the lists.
  EXPECT_EQ(t[16].rfind("Rejilla: 206 10015 fila 14 ", 0), 0u);
  // Rows 1 to 14 fill transcript entries 3 to 16, so the two lists come right after them.
  EXPECT_EQ(t[17], "Lista: 206 10016 \"IPE\"");
  EXPECT_EQ(t[18], "Lista: 206 10018 \"m\"");
  EXPECT_TRUE(has("Lista: 206 10018 \"cm\""));
  EXPECT_TRUE(has("Lista: 206 10016 \"I4A2\""));
  EXPECT_TRUE(has("Rejilla: 206 10015 26 filas, 24 columnas"));
  EXPECT_TRUE(has("Lista: 206 10018 \"\""));
  EXPECT_TRUE(has("Dialogo: 206 descargado"));
  // Matches the start of the row up to the area: 7.6434 cm2 is the same IPE 80 that read
  // 764.340E-06 in m2.
  const auto in_cm = std::find_if(t.begin(), t.end(), [](const std::string& l) {
    return l.rfind("Rejilla: 206 10015 fila 1 \"IPE\" \"80\" \"   7.643E+00\"", 0) == 0;
  });
  EXPECT_NE(in_cm, t.end()) << "cm gives the cmkp system";
  // Bitmap and the first property cell at each repaint.
  EXPECT_EQ(seen_, (std::vector<std::string>{"500  764.340E-06", "500    7.643E+00", "502    1.000E+00", "500    7.643E+00"}));
  // One line comes from the opening of the dialog and one from the return after I4A2. Choosing IPE
  // while it was already shown must not add a third.
  EXPECT_EQ(std::count_if(t.begin(), t.end(), [](const std::string& l) { return l == "Lista: 206 10016 \"IPE\""; }), 2)
      << "the repeated choice of IPE changed nothing";
}

TEST_F(ProfileDialog, ASeriesWithoutAFileShowsNoRows) {
  // The process id in the name keeps test runs going on at the same time out of each other's
  // folder.
  const fs::path empty = fs::temp_directory_path() / ("vortane_no_series_" + std::to_string(getpid()));
  fs::create_directories(empty);
  input::CARPETAS.DirPerfiles = empty.string() + "/";
  script("boton 1001\n");
  model::VerSeriePerfiles();
  // Removed before the checks, so that a failed expectation leaves no folder behind. The dialog
  // still sets up its 24 columns, with 0 rows, and the notice goes to the kAvs file.
  fs::remove_all(empty);
  EXPECT_TRUE(has("Rejilla: 206 10015 0 filas, 24 columnas"));
  EXPECT_NE(files_.text(kAvs).find("* ATENCION * No existe el archivo de perfiles o materiales"), std::string::npos);
}

TEST_F(ProfileDialog, WithoutAModelOnlyTheSeriesAndLabelColumnsAreShown) {
  // No element properties leaves 0 + 2 columns, so a row ends after its label.
  core::TAMMODELO.NumPropsElem = 0;
  script("dialogo 206 cambia 10016 \"HEB\"\nboton 2\n");
  model::VerSeriePerfiles();
  EXPECT_TRUE(has("Rejilla: 206 10015 cabecera \"Familia\" \"Perfil\""));
  EXPECT_TRUE(has("Rejilla: 206 10015 fila 1 \"IPE\" \"80\""));
  EXPECT_TRUE(has("Rejilla: 206 10015 fila 1 \"HEB\" \"100\""));
  EXPECT_TRUE(has("Dialogo: 206 descargado")) << "the close box leaves too";
}

TEST_F(ProfileDialog, AClosingProgramEndsTheDialogAndKeepsItsRequest) {
  script("");  // the script is over: the close button of the main window
  model::VerSeriePerfiles();
  EXPECT_TRUE(has("Dialogo: 206 descargado"));
  int kind = 0;
  platform::REGMENSAJE msg;
  // The dialog must leave the close request in the queue, where the program's main loop can still
  // find it.
  platform::peek_message(kind, msg);
  EXPECT_EQ(kind, platform::kCloseRequest);
}

TEST_F(ProfileDialog, AUnitsSystemWithoutALengthUnitFails) {
  input::ParamsCP.SISUNI = "XX  ";
  // No script is loaded: the call has to fail before it waits for the user or fills a grid.
  model::VerSeriePerfiles();
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_FALSE(platform::dialog_loaded(model::kDialogoPerfiles));
  EXPECT_TRUE(lines("Rejilla").empty());
}

TEST(ProfileSeries, PicturesAndUnitsSystems) {
  // Names are matched with their case: "ipe" does not get the 500 of "IPE" but 502, the same
  // picture as I4A2.
  for (const auto& [series, bitmap] : std::vector<std::pair<std::string, int>>{
           {"IPE", 500}, {"HEM", 503}, {"L_NEW", 507}, {"TUBV", 510}, {"I4A2", 502}, {"ipe", 502}})
    EXPECT_EQ(model::MapaSerie(series), bitmap) << series;
  // The first argument is the chosen length unit and decides the system; the second is the system
  // in use and is returned when the unit is blank.
  EXPECT_EQ(model::SistemaUnidad("m ", "mkp "), "SI  ");
  EXPECT_EQ(model::SistemaUnidad("cm", "SI  "), "cmkp");
  EXPECT_EQ(model::SistemaUnidad("mm", "SI  "), "mmkN");
  EXPECT_EQ(model::SistemaUnidad("  ", "mkp "), "mkp ");
}

}  // namespace
