// The result-map selection: the fixed maps, the three map cycles by the
// element kinds of the model, the buckling planes, the stresses of the
// linear elements asked for once, the notice without results, and the
// numbers that are no map.
#include "shell/result_maps.hpp"

#include <string>
#include <vector>

#include "shell/startup.hpp"
#include "shell_support.hpp"

namespace {

using namespace core::literals;

// The model's element kinds.
struct Kinds {
  // The test tables fill these by position, so {true, false, true} means pinned and plane; a new
  // kind belongs at the end, or the existing rows change meaning.
  bool pinned = false, rigid = false, plane = false;
};

// The state under test lives in global blocks, so each test starts from SetUp, chooses element
// kinds with model() and, where it needs them, results with with_results(), then calls the
// selection directly and reads the blocks back.
class ResultMaps : public testing::Test {
 protected:
  void SetUp() override {
    shell_test::reset_program_state();
    // Cleared separately because reset_program_state() leaves this block alone; flags left by one
    // test would otherwise give the next one results.
    analysis::ESTADO_RESULTADOS = {};
    // Has to follow the reset, which assigns FICHSES anew.
    core::FICHSES.IFERR = -1;  // notices are boxes with their first line
    shell::IniContadores();
    platform::place_main_window(0, 0, 808, 764, 30001, 167);
  }
  void TearDown() override {
    analysis::ESTADO_RESULTADOS = {};
    shell_test::reset_program_state();
  }

  // Writes all three flags, so a second call keeps nothing of the previous case.
  static void model(Kinds k) {
    core::TAMMODELO.HayBNAE = k.pinned ? 1 : 0;
    core::TAMMODELO.HayBNRE = k.rigid ? 1 : 0;
    core::TAMMODELO.HayEPTP = k.plane ? 1 : 0;
  }
  // Leaves TensionesLineales as it is: displacements may be present while the bar stresses are
  // still lacking.
  static void with_results() { analysis::ESTADO_RESULTADOS.HayDesplazamientos = 1; }

  // The components shown after pressing a command n times.
  static std::vector<int> presses(int command, int n, int view3d::TipoResul::*component) {
    // One entry per press, read right after it. Nothing is reset here, so a further call goes on
    // from where the cycle stands.
    std::vector<int> out;
    for (int i = 0; i < n; ++i) {
      shell::SeleccionMapaResultados(command);
      out.push_back(view3d::TIPO_RESUL.*component);
    }
    return out;
  }
};

TEST_F(ResultMaps, CyclesFollowTheFirstElementKindTheModelHolds) {
  using V = std::vector<int>;
  struct Case {
    const char* name;
    Kinds kinds;
    // The length of each list is also the number of presses, so a list has to run past its wrap to
    // test it: for "plane", 0, 1, 2 and then 0 again.
    V displacements, reactions;
  };
  // Rigid-jointed bars decide whatever else the model holds.
  for (const Case& c : {Case{"pinned", {true, false, false}, {0, 1, 2, 3, 0, 1}, {1, 2, 3, 1, 2}},
                        Case{"rigid", {false, true, false}, {0, 1, 2, 3, 4, 5, 6, 0}, {1, 2, 3, 4, 5, 6, 1}},
                        Case{"rigid+pinned+plane", {true, true, true}, {0, 1, 2, 3, 4, 5, 6, 0}, {1, 2, 3, 4, 5, 6, 1}},
                        Case{"pinned+plane", {true, false, true}, {0, 1, 2, 3, 0}, {1, 2, 3, 1}},
                        Case{"plane", {false, false, true}, {0, 1, 2, 0}, {1, 2, 1}}}) {
    SCOPED_TRACE(c.name);
    // Each case expects its cycles from the beginning: "pinned" ends on displacement 1, yet
    // "rigid" must show 0 at its first press.
    shell::IniContadores();
    model(c.kinds);
    with_results();
    const int n = static_cast<int>(c.displacements.size());
    const int m = static_cast<int>(c.reactions.size());
    EXPECT_EQ(presses(40248, n, &view3d::TipoResul::CompDesplazamiento), c.displacements);
    EXPECT_EQ(view3d::TIPO_RESUL.Tipo, "DESP");
    EXPECT_EQ(view3d::ATRIB_DIBUJO.TipoVista, "DESP");
    EXPECT_EQ(presses(40313, m, &view3d::TipoResul::CompReaccion), c.reactions);
    EXPECT_EQ(view3d::TIPO_RESUL.Tipo, "REAC");
    // Starts again at 1 although the reactions have just been pressed m times: the two cycles
    // advance separately.
    EXPECT_EQ(presses(40314, m, &view3d::TipoResul::CompFuerzaNudo), c.reactions);
    EXPECT_EQ(view3d::TIPO_RESUL.Tipo, "FUNU");
    EXPECT_EQ(core::ESTADO.CicloFuerzasNudos, c.reactions.back());
  }
  EXPECT_TRUE(platform::message_boxes().empty());
}

TEST_F(ResultMaps, FixedMapsStoreKindAndComponentAndRedraw) {
  model({false, true, false});
  with_results();
  struct Case {
    int command;
    const char* kind;
    // The field the command is expected to write, so that one loop can check both forces and
    // stresses.
    int view3d::TipoResul::*component;
    int value;
  };
  for (const Case& c : {Case{40131, "ESFU", &view3d::TipoResul::CompEsfuerzo, 1},
                        Case{40132, "ESFU", &view3d::TipoResul::CompEsfuerzo, 6},
                        Case{40135, "ESFU", &view3d::TipoResul::CompEsfuerzo, 4},
                        Case{4002, "ESFU", &view3d::TipoResul::CompEsfuerzo, 2},
                        Case{40140, "TENS", &view3d::TipoResul::CompTension, 1},
                        Case{40137, "TENS", &view3d::TipoResul::CompTension, 9},
                        Case{40249, "TENS", &view3d::TipoResul::CompTension, 10},
                        Case{40167, "TENS", &view3d::TipoResul::CompTension, 1},
                        Case{40169, "TENS", &view3d::TipoResul::CompTension, 6}}) {
    SCOPED_TRACE(c.command);
    // With the stresses marked as present, the bar stress commands need not ask for them through
    // the hook, which this test leaves unset.
    analysis::ESTADO_RESULTADOS.TensionesLineales = 1;
    platform::set_cursor(2006);
    // Cleared after the cursor is set, so that the first line recorded is the busy cursor of the
    // command itself.
    platform::clear_transcript();
    EXPECT_EQ(shell::SeleccionMapaResultados(c.command), shell::kMapaDibujado);
    EXPECT_EQ(view3d::TIPO_RESUL.Tipo, c.kind);
    EXPECT_EQ(view3d::ATRIB_DIBUJO.TipoVista, c.kind);
    EXPECT_EQ(view3d::TIPO_RESUL.*c.component, c.value);
    // Busy while it works, then the shape it found.
    const auto& t = platform::transcript();
    EXPECT_EQ(shell_test::find_line(t, "Cursor: 2013"), 0);
    EXPECT_EQ(t.back(), "Cursor: 2006");
  }
  EXPECT_TRUE(platform::message_boxes().empty());
}

TEST_F(ResultMaps, BucklingPlanesAlternateThreeAndTwo) {
  model({true, false, false});
  with_results();
  analysis::ESTADO_RESULTADOS.TensionesLineales = 1;
  // Leaves component 1, from which the first press of 40219 must go to 3 and not to 2.
  shell::SeleccionMapaResultados(40167);
  EXPECT_EQ(presses(40219, 3, &view3d::TipoResul::CompTension), (std::vector<int>{3, 2, 3}));
  EXPECT_EQ(view3d::TIPO_RESUL.Tipo, "TENS");
}

TEST_F(ResultMaps, BarStressesAreComputedOnceWhenResultsLackThem) {
  ASSERT_EQ(core::INIMD(), 0);
  core::PONPREF("####", "####");
  model({true, false, false});
  with_results();
  int computed = 0;
  // Stands in for the engine and counts the requests. It holds a reference to a local, and
  // TearDown drops it with the other hooks.
  core::HOOKS.CalculoLeyesTensiones = [&](std::string_view) {
    ++computed;
    analysis::ESTADO_RESULTADOS.TensionesLineales = 1;  // as the engine records it
  };
  // Three different commands share the one calculation: the first finds the flag at 0, the hook
  // sets it, and the other three presses find it set.
  for (int command : {40169, 40169, 40167, 40219}) shell::SeleccionMapaResultados(command);
  EXPECT_EQ(computed, 1);

  // Without results nothing is computed.
  analysis::ESTADO_RESULTADOS = {};
  shell::SeleccionMapaResultados(40169);
  EXPECT_EQ(computed, 1);
  // The checks after INIMD are EXPECTs, so a failed one still reaches this call.
  core::LIMPIA("TODO");
}

TEST_F(ResultMaps, WithoutResultsTheChoiceIsKeptWithANotice) {
  model({true, false, false});
  EXPECT_EQ(shell::SeleccionMapaResultados(40248), shell::kMapaSinResultados);
  EXPECT_EQ(shell::SeleccionMapaResultados(40131), shell::kMapaSinResultados);
  ASSERT_EQ(platform::message_boxes().size(), 2u);
  for (const auto& box : platform::message_boxes())
    EXPECT_EQ(core::trimmed(box.text), "No hay resultados del análisis"_l1);
  // The later command decides the kind, while the displacement choice of the earlier one stays in
  // its own field.
  EXPECT_EQ(view3d::TIPO_RESUL.Tipo, "ESFU");
  EXPECT_EQ(view3d::TIPO_RESUL.CompEsfuerzo, 1);
  EXPECT_EQ(view3d::TIPO_RESUL.CompDesplazamiento, 0);
  EXPECT_EQ(core::ESTADO.CicloDesplazamientos, 0);
}

TEST_F(ResultMaps, OtherNumbersChangeNothingAndSayNothing) {
  model({true, false, false});
  with_results();
  // A real map first, so that the checks below compare with a known choice, REAC with component 1.
  shell::SeleccionMapaResultados(40313);
  for (int command : {40285, 40038, 40999, 0}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(shell::SeleccionMapaResultados(command), shell::kNoEsMapa);
    EXPECT_EQ(view3d::TIPO_RESUL.Tipo, "REAC");
    EXPECT_EQ(view3d::TIPO_RESUL.CompReaccion, 1);
    EXPECT_EQ(view3d::TIPO_RESUL.CompEsfuerzo, 1);
    EXPECT_EQ(core::ESTADO.CicloReacciones, 1);
  }
  EXPECT_TRUE(platform::message_boxes().empty());
}

}  // namespace
