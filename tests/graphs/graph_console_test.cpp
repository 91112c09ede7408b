// The graph console: its commands on the settings of the surface graphs,
// the echo and the answers in its editor, the command list, the choice of a
// graph, and its loop driven by a script.
#include "graphs/graph_console.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/colors.hpp"
#include "core/state.hpp"
#include "graphs/graph_settings.hpp"
#include "graphs/surfaces.hpp"
#include "platform/editor.hpp"
#include "platform/script.hpp"
#include "platform/toolkit.hpp"
#include "platform/transcript.hpp"
#include "platform/trees.hpp"
#include "colour_probe.hpp"

namespace {

using graphs::AJUSTES_GRAFICOS;
using graphs::CONSOLA_GRAFICOS;

// Gives each test a new toolkit with one main window, default graph settings and a bare editor
// registered as the console's own. Tests feed command lines through order() and read the answers
// back with text(), while status_ collects what a drawn graph writes to the status bar. Tests that
// run the whole console load a script first, because ConsolaGraficos returns only when its loop
// has been told to close.
class Console : public testing::Test {
 protected:
  void SetUp() override {
    platform::reset_toolkit();
    platform::clear_transcript();
    platform::open_main_window(128);
    platform::place_main_window(128, 51, 1024, 819, 0, 167);
    core::IniColores();
    core::STATUS = 0;
    graphs::IniConsolaGraficos();
    CONSOLA_GRAFICOS = {};
    status_.clear();
    // Only part 1 of the status bar is kept, the part that receives the name of the graph being
    // drawn, so the size of status_ counts the draws.
    core::HOOKS.EscBarraEstado = [this](int part, std::string_view, std::string_view text, int) {
      if (part == 1) status_.emplace_back(text);
    };
    // The scripts of the loop tests address windows by handle number, and this child takes the one
    // before the console's window. Opening another window here would shift the handles 2 to 6 that
    // they use.
    editor_ = platform::open_child_window(0, false, 0, 0, 5000, 5000, "");
    platform::editor_open(editor_, "", 0, "", 4, 8);
    CONSOLA_GRAFICOS.panel_editor = editor_;
  }
  void TearDown() override {
    // The hook captures this fixture, so it must go before the fixture is destroyed.
    core::HOOKS.EscBarraEstado = nullptr;
    CONSOLA_GRAFICOS = {};
    graphs::IniConsolaGraficos();
    platform::reset_toolkit();
  }

  // The result says whether the console stays open: true for a setting, a blank line or even an
  // unknown word, false for "s" and "salir".
  bool order(std::string_view line) { return graphs::OrdenConsolaGraficos(line); }
  std::string text() const { return platform::editor_text(editor_); }

  int editor_ = -1;
  std::vector<std::string> status_;
};

// Settings compared field by field (the record has no comparison of its own).
bool same(const graphs::AjustesGraficos& a, const graphs::AjustesGraficos& b) {
  // Floats are compared exactly, which suits the short decimal values of the cases. A field added
  // to the settings has to be added here too, or the tests will not notice a command that changes
  // it by mistake.
  return a.xi == b.xi && a.xj == b.xj && a.FiltroX == b.FiltroX && a.FiltroXmin == b.FiltroXmin &&
         a.FiltroXmax == b.FiltroXmax && a.FiltroY == b.FiltroY && a.FiltroYmin == b.FiltroYmin &&
         a.FiltroYmax == b.FiltroYmax && a.FiltroZ == b.FiltroZ && a.FiltroZmin == b.FiltroZmin &&
         a.FiltroZmax == b.FiltroZmax && a.FiltroMinimo == b.FiltroMinimo && a.FiltroMaximo == b.FiltroMaximo &&
         a.FactorZ == b.FactorZ && a.EscalaX == b.EscalaX && a.EscalaXmin == b.EscalaXmin &&
         a.EscalaXmax == b.EscalaXmax && a.EscalaY == b.EscalaY && a.EscalaYmin == b.EscalaYmin &&
         a.EscalaYmax == b.EscalaYmax && a.EscalaZ == b.EscalaZ && a.EscalaZmin == b.EscalaZmin &&
         a.EscalaZmax == b.EscalaZmax && a.Grafico3D == b.Grafico3D && a.InterpolacionX == b.InterpolacionX &&
         a.InterpolacionY == b.InterpolacionY && a.AnguloRotacion == b.AnguloRotacion &&
         a.AnguloElevacion == b.AnguloElevacion;
}

// ---- settings -------------------------------------------------------------------

struct SettingCase {
  // Becomes the suffix of the generated test name, so it must be unique and made of letters and
  // digits.
  const char* name;
  // Run in order on the same settings, so a later line can undo or build on an earlier one.
  std::vector<std::string> lines;
  // Fields it does not assign must still hold their defaults after the lines have run, which is
  // how a side effect on another field is caught.
  std::function<void(graphs::AjustesGraficos&)> expected;  // applied to the defaults
};

class Settings : public Console, public testing::WithParamInterface<SettingCase> {};

TEST_P(Settings, SetTheirFieldsAndNothingElse) {
  for (const std::string& l : GetParam().lines) EXPECT_TRUE(order(l)) << l;
  graphs::AjustesGraficos expected;
  GetParam().expected(expected);
  EXPECT_TRUE(same(AJUSTES_GRAFICOS, expected));
  // An unknown word also returns true from order(), so only the missing answer in the editor shows
  // that each line was recognised.
  EXPECT_EQ(text().find("Comando desconocido"), std::string::npos) << text();
}

// The angle case shows that ang0 goes back to the initial angles and that increments add to them:
// rotation 90 + 15 = 105 and elevation 22.5 - 2.5 = 20, with no trace of the earlier 10 and 5. The
// single-word cases also pin which fields a command leaves alone, as gvpx does with
// InterpolacionY.
INSTANTIATE_TEST_SUITE_P(
    Console, Settings,
    testing::Values(
        SettingCase{"VarsInCapitals", {"VARS 1 3"}, [](auto& a) { a.xi = 1, a.xj = 3; }},
        SettingCase{"AnyWordOfV", {"v 2 4"}, [](auto& a) { a.xi = 2, a.xj = 4; }},
        SettingCase{"GvpSetsBoth", {"gvp 2"}, [](auto& a) { a.InterpolacionX = a.InterpolacionY = 2.0f; }},
        SettingCase{"GvpxOnlyX", {"gvpx 2"}, [](auto& a) { a.InterpolacionX = 2.0f; }},
        SettingCase{"GvpyOnlyY", {"gvpy 0.5"}, [](auto& a) { a.InterpolacionY = 0.5f; }},
        SettingCase{"IncrementAfterAng0", {"angrot 10", "angele 5", "ang0", "incangrot 15", "incangele -2.5"},
                    [](auto& a) { a.AnguloRotacion = 105.0f, a.AnguloElevacion = 20.0f; }},
        SettingCase{"Fil0ClearsEveryFilter", {"filz 0 10", "filx 1 2", "fily 3 4", "filminz", "filmaxz", "fil0"},
                    [](auto& a) {
                      // fil0 switches the filters off, the minimum and maximum ones included, but
                      // keeps the limits typed before. The expected record therefore has the
                      // limits set and every switch at its default.
                      a.FiltroXmin = 1, a.FiltroXmax = 2, a.FiltroYmin = 3, a.FiltroYmax = 4;
                      a.FiltroZmin = 0, a.FiltroZmax = 10;
                    }},
        SettingCase{"Filters", {"filz 0 10", "filminz", "filmaxz"},
                    [](auto& a) { a.FiltroZ = 1, a.FiltroZmin = 0, a.FiltroZmax = 10, a.FiltroMinimo = a.FiltroMaximo = 1; }},
        SettingCase{"ScalesAndEsc0WithAnyItems", {"escx 0 2500", "escy 1 2", "escz 5 6", "esc0 1 2 3"},
                    [](auto& a) {
                      // esc0 likewise drops the switches and keeps the limits. It also accepts
                      // extra items, unlike fil0, for which "fil0 1" is an unknown command.
                      a.EscalaXmin = 0, a.EscalaXmax = 2500, a.EscalaYmin = 1, a.EscalaYmax = 2;
                      a.EscalaZmin = 5, a.EscalaZmax = 6;
                    }},
        SettingCase{"ScaleOn", {"escz 5 6"}, [](auto& a) { a.EscalaZ = 1, a.EscalaZmin = 5, a.EscalaZmax = 6; }},
        SettingCase{"FactorAndTwoD", {"facz 2", "g2d"}, [](auto& a) { a.FactorZ = 2.0f, a.Grafico3D = 0; }},
        SettingCase{"ThreeDAgain", {"g2d", "g3d"}, [](auto&) {}}),
    [](const testing::TestParamInfo<SettingCase>& i) { return std::string(i.param.name); });

TEST_F(Console, UnknownWordsAndWrongItemCountsChangeNothing) {
  // The lines cover too few items, too many, items after a word that takes none, an unknown word
  // and a line that starts with a number. Since none may change a setting, the defaults need no
  // restoring between them.
  for (const char* line : {"gvp", "gvp 1 2", "vars 1", "filz 0", "fil0 1", "ang0 5", "facz 1 2", "g3d 1",
                           "incangrot", "xyz 1", "3 4"}) {
    SCOPED_TRACE(line);
    // Emptied so that the exact comparison below sees the echo and answer of this line alone.
    platform::editor_clear(editor_);
    EXPECT_TRUE(order(line));
    EXPECT_TRUE(same(AJUSTES_GRAFICOS, graphs::AjustesGraficos{}));
    EXPECT_EQ(text(), std::string(line) + "\r\nComando desconocido\r\n");
  }
  // A setting does not draw: the status bar is left alone.
  EXPECT_TRUE(order("gvp 2"));
  EXPECT_TRUE(status_.empty());
}

// ---- the editor -------------------------------------------------------------------

TEST_F(Console, TheLineIsEchoedAsTypedAndABlankLineDoesNothing) {
  // order() receives the line as an argument, but the editor's input field is filled as well to
  // show that the command empties it. The echo loses the outer blanks and keeps the capitals.
  platform::editor_set_command(editor_, "  VARS 1 3  ");
  EXPECT_TRUE(order("  VARS 1 3  "));
  EXPECT_EQ(text(), "VARS 1 3\r\n");
  EXPECT_EQ(platform::editor_command(editor_), "");
  EXPECT_TRUE(order("      "));
  EXPECT_TRUE(order(""));
  EXPECT_EQ(text(), "VARS 1 3\r\n");
}

TEST_F(Console, HelpIsShownOnceByteForByteAndBaEmptiesTheEditor) {
  // The accented letters are single Latin-1 bytes. Where an escape is followed by a letter that is
  // also a hexadecimal digit, as in "Gr\xE1" and "ficos", the literal is split, because the escape
  // would otherwise swallow the f. The last line has no line break, since the break is added when
  // the text is written to the editor.
  const std::string help =
      "Comandos:\r\n"
      "\tayuda/ay/?\tMostrar esta ayuda \r\n"
      "\tvars,xi,xj\tN\xFAmeros de variables\r\n"
      "\tfilx,xmin,xmax\tFiltro valores x\r\n"
      "\tfily,ymin,ymax\tFiltro valores y\r\n"
      "\tfilz,zmin,zmax\tFiltro valores z\r\n"
      "\tfil0\t\tTodos los valores\r\n"
      "\tfilminz\t\tFiltro m\xEDnimos\r\n"
      "\tfilmaxz\t\tFiltro m\xE1ximos\r\n"
      "\tfacz,zmin,zmax\tFactor valores z\r\n"
      "\tescx,xmin,xmax\tEscala eje x\r\n"
      "\tescy,ymin,ymax\tEscala eje y\r\n"
      "\tescz,zmin,zmax\tEscala eje z\r\n"
      "\tesc0\t\tEscala autom\xE1tica\r\n"
      "\tg2d\t\tGr\xE1""ficos2D\r\n"
      "\tg3d\t\tGr\xE1""ficos3D\r\n"
      "\tgvp,ival\tGrado de interpolaci\xF3n\r\n"
      "\tangrot,val\t\xC1ngulo de rotaci\xF3n\r\n"
      "\tangele,val\t\xC1ngulo de elevaci\xF3n\r\n"
      "\tincangrot,val\tIncremento angulo de rotaci\xF3n\r\n"
      "\tincangele,val\tIncremento \xE1ngulo de elevaci\xF3n\r\n"
      "\tang0\t\t\xC1ngulos iniciales\r\n"
      "\ta\t\tActualizar gr\xE1""fico\r\n"
      "\tsalir/s\tSalir del editor de comandos";
  // Called directly, the help only fills the pending output; order() is what moves that output to
  // the editor.
  graphs::AyudaConsolaGraficos();
  EXPECT_EQ(CONSOLA_GRAFICOS.salida, help);
  // Emptied so that the help checked in the loop comes from the command words and not from the
  // direct call above.
  CONSOLA_GRAFICOS.salida.clear();
  for (const char* word : {"?", "ayuda", "AY"}) {
    SCOPED_TRACE(word);
    platform::editor_clear(editor_);
    EXPECT_TRUE(order(word));
    EXPECT_EQ(text(), std::string(word) + "\r\n" + help + "\r\n");
  }
  // The list is not repeated after the next command.
  EXPECT_TRUE(order("g2d"));
  EXPECT_EQ(text(), "AY\r\n" + help + "\r\ng2d\r\n");
  // The echo of "ba" itself must disappear too, so the editor ends up empty and not with one line.
  EXPECT_TRUE(order("ba"));
  EXPECT_EQ(text(), "");
  EXPECT_TRUE(CONSOLA_GRAFICOS.salida.empty());
}

TEST_F(Console, SalirClosesAndAUpdatesTheCurrentGraph) {
  EXPECT_FALSE(order("s"));
  EXPECT_FALSE(order("SALIR"));
  EXPECT_TRUE(status_.empty());
  // Set directly and not through ElegirGraficoAG, which would add a status entry of its own.
  CONSOLA_GRAFICOS.grafico = 40225;
  EXPECT_TRUE(order("a"));
  EXPECT_EQ(status_, std::vector<std::string>{"Funci\xF3n: Rests_T "});
}

// ---- the choice of a graph ----------------------------------------------------------

TEST_F(Console, EveryGraphOfTheTreeHasItsNameAndAnyOtherNumberPasses) {
  // The last three numbers belong to no graph, 40224 lying between two that do, and fall through
  // to "Pasa". Two commands share the name "FVOpt".
  const std::vector<std::pair<int, std::string>> table{
      {40223, "FObj"},    {40225, "Rests_T"}, {40230, "Vars_M"},  {40231, "Rests_D"},  {40232, "Vars_U"},
      {40234, "Vars_P"},  {40235, "Vars_G"},  {40236, "Rests_U"}, {40239, "SAXY"},     {40240, "SPXY"},
      {40241, "SAGP"},    {40242, "SPGP"},    {40316, "FVOpt"},   {40322, "NIterDV"},  {40324, "FVOpt"},
      {40325, "FPMedia"}, {40326, "MedFVOpt"}, {0, "Pasa"},       {40224, "Pasa"},     {1355, "Pasa"}};
  for (const auto& [command, name] : table) {
    SCOPED_TRACE(command);
    EXPECT_EQ(graphs::NombreGraficoAG(command), name);
    status_.clear();
    graphs::ElegirGraficoAG(command);
    // The name is padded to eight characters: "FObj" gets four blanks and "MedFVOpt" none. A
    // longer name in the table would make the unsigned subtraction wrap.
    EXPECT_EQ(status_, std::vector<std::string>{"Funci\xF3n: " + name + std::string(8 - name.size(), ' ')});
  }
}

TEST_F(Console, TheChoiceClearsAndSelectsTheGraphicsPane) {
  const int pane = platform::open_child_window(0, false, 5000, 0, 4000, 4000, "");
  // Painted red first, so that a pane nobody cleared would fail the count of background pixels
  // below.
  platform::clear_window(pane, 1.0f, 0.0f, 0.0f, 1.0f);
  CONSOLA_GRAFICOS.panel_graficos = pane;
  // Another window is made current, so the check on current_window() proves that the choice itself
  // selected the pane.
  platform::select_window(platform::kMainWindow);
  // "Tensión" has no drawing in the console: the pane is left empty.
  graphs::ElegirGraficoAG(40225);
  EXPECT_EQ(platform::current_window(), pane);
  const platform::Raster& r = platform::window_raster(pane);
  // The corners passed to the count are inclusive, hence the - 1, and the total has to be every
  // pixel of the pane.
  EXPECT_EQ(testsupport::count_colour(pane, 0, 0, r.width - 1, r.height - 1, core::kFondoF), r.width * r.height);
}

TEST_F(Console, AFileChoiceLeftWithoutAFileAsksOnce) {
  // Cancelled or failed, the choice of a study file draws nothing and does
  // not ask again for the graph it would have drawn.
  int asked = 0;
  graphs::HOOKS_SUPERFICIES.SeleccionArchivos = [&](std::string_view, std::string& path) {
    ++asked;
    // The first call ends as a cancelled choice with status 2 and the second as a failed one with
    // status 1; both leave the path empty.
    core::STATUS = asked == 1 ? 2 : 1;
    path.clear();
  };
  graphs::VENTANAS_GRAFICOS = {};
  graphs::ElegirGraficoAG(graphs::kSeleccionarArchivo);
  EXPECT_EQ(asked, 1);
  graphs::ElegirGraficoAG(graphs::kSeleccionarArchivo);
  EXPECT_EQ(asked, 2);
  // The failed choice leaves no error status behind, so later commands start from zero.
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(status_.back(), "Funci\xF3n: FVOpt   ");
  // The hook refers to a local variable and TearDown does not reset it, so it is removed here.
  graphs::HOOKS_SUPERFICIES = {};
}

// ---- the loop -------------------------------------------------------------------------

TEST_F(Console, TheLoopServesTheTreeTheButtonsTheCommandsAndARepaint) {
  // The console's window, its panes and its editor take the next handles:
  // window 2, the tree's pane 3, the rest 4, graphics 5, editor 6.
  const std::string script =
      "arbol 116 1355 40225\n"
      "comando 6 \"incangrot 15\"\n"
      "arbol 116 1355 40316\n"
      "repintar 5\n"
      "dialogo 116 boton 1353\n"
      "comando 6 \"s\"\n";
  std::string error;
  ASSERT_TRUE(platform::load_script_text(script, error)) << error;
  graphs::ConsolaGraficos({9999, 9999, 40, 100});
  const auto& t = platform::transcript();
  // Matches whole transcript lines. The transcript holds UTF-8, so the window title has a two-byte
  // accented letter where the status texts have one Latin-1 byte.
  const auto has = [&](const std::string& line) { return std::find(t.begin(), t.end(), line) != t.end(); };
  // At 0.1 W + 0.5 a = 1019, 2.7 b = 270 units, 7919 x 9784 units: its
  // client area inside the child's frame (4 and 26 pixels) of the main
  // window's 1016 x 755 pixels.
  EXPECT_TRUE(has("Ventana: 2 abierta hija 107 46 796 708 \"Gr\xC3\xA1""ficos\"")) << testing::PrintToString(t);
  EXPECT_TRUE(has("Dialogo: 116 mostrado en el panel 3 \"\""));
  EXPECT_TRUE(has("Editor: 6 linea de ordenes \"Comando: \" \"\""));
  // Opening reads the tree, which has no selection yet; "Tensión" draws
  // nothing; choosing a file shows "FVOpt" but leaves "Tensión" current,
  // which the repaint and "Actualizar" draw again.
  EXPECT_EQ(status_, (std::vector<std::string>{"Funci\xF3n: Pasa    ", "Funci\xF3n: Rests_T ", "Funci\xF3n: FVOpt   ",
                                                "Funci\xF3n: Rests_T ", "Funci\xF3n: Rests_T "}));
  EXPECT_EQ(AJUSTES_GRAFICOS.AnguloRotacion, 105.0f);
  EXPECT_FALSE(platform::window_exists(2));
  EXPECT_FALSE(platform::dialog_loaded(116));
  EXPECT_EQ(CONSOLA_GRAFICOS.ventana, -1);
}

TEST_F(Console, ARepaintOfTheGraphicsPaneNeverAsksForAStudyFile) {
  // The console opens on "Valores óptimos" with no study chosen: its pane
  // repainted draws nothing, where "a" asks for the file.
  int asked = 0;
  graphs::HOOKS_SUPERFICIES.SeleccionArchivos = [&](std::string_view, std::string& path) {
    ++asked;
    core::STATUS = 2;
    path.clear();
  };
  graphs::VENTANAS_GRAFICOS = {};
  std::string error;
  ASSERT_TRUE(platform::load_script_text("repintar 5\nrepintar 5\ncomando 6 \"a\"\ncomando 6 \"s\"\n", error)) << error;
  graphs::ConsolaGraficos({9999, 9999, 40, 100});
  // The two repaints come before "a" in the script, so a single request means that only the
  // command asked. The status list still has an entry for each repaint, as the name is written
  // even when nothing is drawn.
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(status_, (std::vector<std::string>{"Funci\xF3n: Pasa    ", "Funci\xF3n: FVOpt   ", "Funci\xF3n: FVOpt   ",
                                                "Funci\xF3n: FVOpt   "}));
  graphs::HOOKS_SUPERFICIES = {};
}

TEST_F(Console, ItsCloseBoxAndSalirCloseItAndItOpensAgainOnValoresOptimos) {
  for (const char* leave : {"cerrar 2\n", "dialogo 116 boton 1354\n"}) {
    SCOPED_TRACE(leave);
    std::string error;
    // The final "a" stands after the closing event and must not be served: it would add a second
    // entry to status_. Using editor 6 in both rounds also relies on the handles being reused once
    // the console has closed.
    ASSERT_TRUE(platform::load_script_text(std::string("comando 6 \"incangrot 15\"\n") + leave +
                                               "comando 6 \"a\"\n",
                                           error))
        << error;
    status_.clear();
    graphs::ConsolaGraficos({9999, 9999, 40, 100});
    EXPECT_EQ(CONSOLA_GRAFICOS.ventana, -1);
    EXPECT_FALSE(platform::window_exists(2));
    EXPECT_EQ(CONSOLA_GRAFICOS.grafico, graphs::kGraficoInicial);
    // The settings stay from one opening to the next.
    EXPECT_EQ(status_, std::vector<std::string>{"Funci\xF3n: Pasa    "});
  }
  // Each opening added 15 to the rotation left by the one before: 90, 105, 120.
  EXPECT_EQ(AJUSTES_GRAFICOS.AnguloRotacion, 120.0f);
}

}  // namespace
