// Menu and toolbar state: the item modes, the enabling sets, the check marks
// from the results and display state, the toolbars and the interaction modes.
#include "shell/menu_state.hpp"

#include <gtest/gtest.h>

#include "core/editor_windows.hpp"

#include <set>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "shell/windows.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "platform/message_box.hpp"
#include "platform/toolkit.hpp"
#include "shell_support.hpp"
#include "view3d/view_state.hpp"

namespace {

using namespace core::literals;
using Items = std::set<int>;

// Every item the menu states name, in any window.
const Items kUniverse{
    1355,  4000,  4002,  4003,  4004,  4005,  4006,  4007,  4008,  4009,  4010,  4011,  4013,  4016,
    4027,  20003, 20004, 20005, 20009, 20010, 20012, 20014, 20022, 20023, 20024, 40003, 40008, 40009,
    40012, 40013, 40014, 40020, 40023, 40028, 40031, 40032, 40035, 40037, 40039, 40040, 40041, 40058,
    40069, 40070, 40072, 40073, 40077, 40078, 40079, 40081, 40082, 40083, 40092, 40093, 40099, 40100,
    40101, 40102, 40103, 40104, 40106, 40110, 40115, 40116, 40118, 40120, 40121, 40122, 40123, 40125,
    40126, 40131, 40132, 40133, 40135, 40136, 40137, 40138, 40139, 40140, 40141, 40142, 40143, 40144,
    40145, 40146, 40147, 40148, 40149, 40150, 40151, 40152, 40153, 40154, 40155, 40156, 40157, 40158,
    40159, 40160, 40161, 40162, 40163, 40165, 40167, 40168, 40169, 40174, 40180, 40185, 40198, 40206,
    40208, 40209, 40219, 40220, 40237, 40245, 40248, 40249, 40250, 40252, 40257, 40258, 40259, 40261,
    40263, 40290, 40294, 40297, 40299, 40300, 40307, 40311, 40313, 40314, 40328, 40329, 40331, 40332,
    40333, 40336};

// Set union. The left operand comes in by value, so the constants it is called with stay as they
// are, and an item named on both sides counts once.
Items operator+(Items a, const Items& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// Fixture with three windows: the main one, a model window and a text window. Item states, the
// drawing flags and the message boxes live in globals, so each test starts from a reset and cleans
// up after itself.
class MenuState : public ::testing::Test {
 protected:
  // The toolkit state is reset before the windows are opened. The two child handles are then
  // stored in slot 0 of the shell's and the editor's window tables, which is where the shell code
  // finds them. Selecting the main window last gives every test the same current window, and that
  // matters because some calls act only on the current one.
  void SetUp() override {
    shell_test::reset_window_state();
    core::ESTADO = {};
    platform::place_main_window(0, 0, 808, 764, 0, 167);
    model = platform::open_child_window(18, true, 0, 0, 5000, 5000, "");
    text = platform::open_child_window(18, true, 5000, 0, 4000, 5000, "");
    shell::VENTANAS.ihModelo[0] = model;
    core::VENTANAS_EDICION.VentanasEdicion[0] = text;
    platform::select_window(main);
  }
  // The toolkit, the boxes and STATUS outlive the fixture. The unknown toolbar mode test leaves
  // STATUS at 1, which would carry over into the next test if it were not cleared here.
  void TearDown() override {
    platform::reset_toolkit();
    platform::clear_message_boxes();
    core::STATUS = 0;
  }

  // Gives every item of kUniverse the same known state in the three windows. A test starts from
  // the opposite of what it expects: all enabled before a disabling call, all checked before a
  // refresh that should leave one mark.
  void set_all(bool enabled, bool checked) {
    for (int w : {main, model, text})
      for (int item : kUniverse) {
        platform::set_item_enabled(w, item, enabled);
        platform::set_item_checked(w, item, checked);
      }
  }
  // Collects the whole set, so that comparing it with an expected set catches items wrongly
  // enabled as well as items missed. An item outside kUniverse is not seen, so a new menu item has
  // to be added there before these tests can notice it.
  static Items enabled_in(int w) {
    Items out;
    for (int item : kUniverse)
      if (platform::item_enabled(w, item)) out.insert(item);
    return out;
  }
  // Meaningful after set_all(true, ...): whatever is disabled then was disabled by the call under
  // test.
  static Items disabled_in(int w) {
    Items out;
    for (int item : kUniverse)
      if (!platform::item_enabled(w, item)) out.insert(item);
    return out;
  }
  static Items checked_in(int w) {
    Items out;
    for (int item : kUniverse)
      if (platform::item_checked(w, item)) out.insert(item);
    return out;
  }
  // The texts of the boxes shown, without their trailing blanks.
  static std::vector<std::string> box_texts() {
    // Boxes come out in the order they are listed. Trimming lets a test compare the wording
    // without knowing the width the text was padded to.
    std::vector<std::string> out;
    for (const auto& b : platform::message_boxes()) out.emplace_back(core::trimmed(b.text));
    return out;
  }

  const int main = platform::kMainWindow;
  // The values are -1 until SetUp opens the windows; -1 is also what a test writes into a window
  // table to mark a slot as empty.
  int model = -1, text = -1;
};

// The element kinds a model can hold, alone or in pairs. The pairs are there to show which kind
// wins when two are present; the model with all three kinds has no value here.
enum Content { kNone, kPin, kRigid, kPlane, kPinPlane, kRigidPlane, kPinRigid };

// Writes all three flags on every call, so nothing remains of the previous case. For instance
// kPinPlane gives HayBNAE 1, HayBNRE 0, HayEPTP 1, and kNone gives three zeros.
void set_content(Content c) {
  core::TAMMODELO.HayBNAE = (c == kPin || c == kPinPlane || c == kPinRigid) ? 1 : 0;
  core::TAMMODELO.HayBNRE = (c == kRigid || c == kRigidPlane || c == kPinRigid) ? 1 : 0;
  core::TAMMODELO.HayEPTP = (c == kPlane || c == kPinPlane || c == kRigidPlane) ? 1 : 0;
}

// ---- ActElementosBH -------------------------------------------------------------------

TEST_F(MenuState, ItemModesActInEachOfTheThreeWindows) {
  struct Case {
    const char* mode;
    bool enabled, checked;          // before
    bool want_enabled, want_checked;
  };
  // Checking an item also enables it, while unchecking leaves the enabled state alone:
  // "InvertirPulsado" takes disabled and unchecked to enabled and checked, but disabled and
  // checked to disabled and unchecked. "Activo", "Inactivo" and "InvertirActivo" keep the mark.
  // The last row shows that trailing blanks in the mode are ignored.
  const Case cases[] = {
      {"Activo", false, false, true, false},          {"Activo", false, true, true, true},
      {"Inactivo", true, true, false, true},          {"Pulsado", false, false, true, true},
      {"NoPulsado", false, true, false, false},       {"NoPulsado", true, true, true, false},
      {"InvertirActivo", true, false, false, false},  {"InvertirActivo", false, true, true, true},
      {"InvertirPulsado", false, false, true, true},  {"InvertirPulsado", true, true, true, false},
      {"InvertirPulsado", false, true, false, false}, {"Activo    ", false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + (c.enabled ? " enabled" : " disabled") +
                 (c.checked ? " checked" : " unchecked"));
    // The state before the call is set in each window, since the single call below has to change
    // all three.
    for (int w : {main, model, text}) {
      platform::set_item_enabled(w, 40163, c.enabled);
      platform::set_item_checked(w, 40163, c.checked);
    }
    shell::ActElementosBH(40163, c.mode);
    for (int w : {main, model, text}) {
      EXPECT_EQ(platform::item_enabled(w, 40163), c.want_enabled) << "window " << w;
      EXPECT_EQ(platform::item_checked(w, 40163), c.want_checked) << "window " << w;
    }
  }
  EXPECT_TRUE(platform::message_boxes().empty());
}

TEST_F(MenuState, AnUnknownItemModeGivesOneNoticePerWindowAndChangesNothing) {
  // "Pulsar" is close to the valid "Pulsado", which would enable and check the item. Disabling it
  // in the model window first makes either effect visible.
  platform::set_item_enabled(model, 40163, false);
  shell::ActElementosBH(40163, "Pulsar");
  // The notice has a fixed width: its 42 characters are followed by 8 blanks, and the comparison
  // includes them.
  const std::string line(core::padded("En ActElementosBH. Modo *Pulsar* no válido"_l1, 50));
  ASSERT_EQ(platform::message_boxes().size(), 3u);
  for (const auto& b : platform::message_boxes()) EXPECT_EQ(b.text, line);
  EXPECT_FALSE(platform::item_enabled(model, 40163));
  EXPECT_FALSE(platform::item_checked(main, 40163));

  // Without a text window there are two windows to tell.
  platform::clear_message_boxes();
  core::VENTANAS_EDICION.VentanasEdicion[0] = -1;
  // "InvertirPulsados" is a valid mode with one letter more, so this also shows that a mode must
  // match as a whole and not just by its beginning.
  shell::ActElementosBH(40163, "InvertirPulsados");
  EXPECT_EQ(platform::message_boxes().size(), 2u);
}

// ---- ActMenusResultados -------------------------------------------------------------------

const Items kResultsMainDisable{40208, 40120, 40072, 40157, 40100};
// Shares no item with the main window's list above: each result item is disabled in one window
// only, and the test that uses both lists would fail if an item were switched off in the other
// window too.
const Items kResultsModelDisable{
    40307, 40155, 40168, 40206, 40180, 20014, 40333, 40185, 20004, 20003, 40297, 40299,
    40252, 40116, 40123, 40125, 40141, 40332, 4005,  4003,  4006,  4010,  4009,  4011,
    40131, 4002,  40248, 40314, 40313, 40126, 40133, 40135, 40136, 40132, 40167, 40219,
    40169, 40140, 40138, 40142, 40143, 40139, 40220, 40146, 40144, 40137, 40249, 40329};

// All items start enabled, so the disabled sets are exactly what the call touched. The text window
// must come out untouched.
TEST_F(MenuState, DisablingTheResultsTouchesExactlyTheirItems) {
  set_all(true, false);
  shell::ActMenusResultados("DesactivarTodo");
  EXPECT_EQ(disabled_in(main), kResultsMainDisable);
  EXPECT_EQ(disabled_in(model), kResultsModelDisable);
  EXPECT_EQ(disabled_in(text), Items{});
}

TEST_F(MenuState, DataItemsFollowTheKindOfElements) {
  // Enabled in the model window whatever the model holds. Each case adds to these the numbering
  // and label items of its kind of element.
  const Items common{40307, 40155, 40168, 40206, 40180, 40072, 40125, 4005, 4010, 40252};
  struct Case {
    Content content;
    Items model;
  };
  // With data only, plane elements come before bars: kRigidPlane expects the same items as kPlane.
  // A model without elements gets the bar items. The results mode decides a mixed model the other
  // way round.
  const Case cases[] = {
      {kPin, common + Items{4003, 4009}},
      {kRigid, common + Items{4003, 4009}},
      {kPlane, common + Items{40141, 40332, 4006, 4011}},
      {kRigidPlane, common + Items{40141, 40332, 4006, 4011}},
      {kNone, common + Items{4003, 4009}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    set_all(false, false);
    set_content(c.content);
    shell::ActMenusResultados("ActivarDatos");
    EXPECT_EQ(enabled_in(main), (Items{40208, 40120, 40157}));
    EXPECT_EQ(enabled_in(model), c.model);
    EXPECT_EQ(enabled_in(text), Items{});
  }
}

TEST_F(MenuState, ResultItemsFollowTheKindOfElementsBarsFirst) {
  // These eight items are enabled in all three windows; they are the only ones expected in the
  // text window.
  const Items everywhere{20014, 40333, 40185, 20003, 20004, 40263, 40299, 40297};
  const Items common = everywhere + Items{40116, 40123, 40307, 40155, 40168, 40206, 40180,
                                          40125, 4005,  4010,  40248, 40314, 40313};
  const Items pin{4003, 4009, 40252, 40131, 4002, 40167, 40219, 40169};
  // Compared with the pin set, this one lacks 4002 and adds the five force items 40126, 40133,
  // 40135, 40136 and 40132; 40131 is common to both.
  const Items rigid{4003,  4009,  40252, 40131, 40126, 40133,
                    40135, 40136, 40132, 40167, 40219, 40169};
  const Items plane{4006,  4011,  40140, 40138, 40142, 40143, 40139,
                    40220, 40144, 40146, 40137, 40249, 40141, 40332};
  struct Case {
    Content content;
    Items model;
  };
  // The first kind present decides, in the order rigid, pin, plane: kPinPlane gets the pin items,
  // kRigidPlane and kPinRigid the rigid ones. The plane items appear only when there are no bars,
  // and kNone gets just the common set.
  const Case cases[] = {
      {kPin, common + pin},     {kRigid, common + rigid},      {kPlane, common + plane},
      {kPinPlane, common + pin}, {kRigidPlane, common + rigid}, {kPinRigid, common + rigid},
      {kNone, common},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    set_all(false, false);
    set_content(c.content);
    shell::ActMenusResultados("ActivarTodo");
    // Enabling restores in the main window the same five items that disabling removes there, plus
    // the shared eight.
    EXPECT_EQ(enabled_in(main), kResultsMainDisable + everywhere);
    EXPECT_EQ(enabled_in(model), c.model);
    EXPECT_EQ(enabled_in(text), everywhere);
  }
}

TEST_F(MenuState, UnknownResultModesDoNothing) {
  // Disabled and checked is the state in which an unwanted enabling or unchecking would show. One
  // of the two modes is cut short and the other has a letter too many, so partial matches are
  // ruled out both ways.
  set_all(false, true);
  shell::ActMenusResultados("Activar");
  shell::ActMenusResultados("ActivarTodos");
  EXPECT_EQ(enabled_in(model), Items{});
  EXPECT_EQ(checked_in(model), kUniverse);
}

// ---- check marks ---------------------------------------------------------------------------

const Items kForceItems{40131, 40126, 40133, 40135, 40136, 40132};
// The first three items belong to bars and the other ten to plane elements. The ten are looked at
// in bar cases too, so a mark on the wrong kind's item is caught.
const Items kStressItems{40167, 40219, 40169, 40140, 40138, 40142, 40143,
                         40139, 40220, 40144, 40146, 40137, 40249};

// Narrows the checked items to the group under test. After set_all(true, true) the unrelated items
// are still checked and would spoil an exact comparison.
Items intersect(const Items& a, const Items& b) {
  Items out;
  for (int x : a)
    if (b.count(x)) out.insert(x);
  return out;
}

TEST_F(MenuState, ForceComponentChecksItsOneItem) {
  struct Case {
    const char* kind;
    int component;
    Items want;
  };
  // Components 7 to 12 check the same items as 1 to 6: 7 gives 40131 like 1, and 12 gives 40132
  // like 6. Values outside 1 to 12 check nothing, and neither does a valid component while the
  // kind shown is not "ESFU".
  const Case cases[] = {
      {"ESFU", 1, {40131}},  {"ESFU", 2, {40126}}, {"ESFU", 3, {40133}},  {"ESFU", 4, {40135}},
      {"ESFU", 5, {40136}},  {"ESFU", 6, {40132}}, {"ESFU", 7, {40131}},  {"ESFU", 9, {40133}},
      {"ESFU", 12, {40132}}, {"ESFU", 0, {}},      {"ESFU", 13, {}},      {"TENS", 1, {}},
  };
  set_content(kRigid);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.component));
    // Everything starts checked, so a single remaining mark proves that the refresh cleared the
    // others.
    set_all(true, true);
    view3d::TIPO_RESUL.Tipo = c.kind;
    view3d::TIPO_RESUL.CompEsfuerzo = c.component;
    shell::ActMenusResultados("Actualizar");
    EXPECT_EQ(intersect(checked_in(model), kForceItems), c.want);
  }
}

TEST_F(MenuState, StressCodeChecksTheItemOfTheKindOfElements) {
  struct Case {
    Content content;
    int code;
    Items want;
  };
  // The same code means different items by kind: code 1 is 40167 for bars and 40140 for plane
  // elements. For pin bars codes 2 and 3 share 40219. Bars win in mixed models, so kPinPlane with
  // code 9 checks nothing although 9 is valid for plane elements alone.
  const Case cases[] = {
      {kPin, 1, {40167}},    {kPin, 2, {40219}},    {kPin, 3, {40219}},    {kPin, 4, {}},
      {kPin, 5, {}},         {kRigid, 6, {40169}},  {kRigid, 9, {}},       {kPlane, 1, {40140}},
      {kPlane, 2, {40138}},  {kPlane, 3, {40142}},  {kPlane, 4, {40143}},  {kPlane, 5, {40139}},
      {kPlane, 6, {40220}},  {kPlane, 7, {40144}},  {kPlane, 8, {40146}},  {kPlane, 9, {40137}},
      {kPlane, 10, {40249}}, {kPlane, 11, {}},      {kPinPlane, 9, {}},    {kRigidPlane, 1, {40167}},
      {kNone, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.content) + " code " + std::to_string(c.code));
    set_all(true, true);
    set_content(c.content);
    view3d::TIPO_RESUL.Tipo = "TENS";
    view3d::TIPO_RESUL.CompTension = c.code;
    shell::ActMenusResultados("Actualizar");
    EXPECT_EQ(intersect(checked_in(model), kStressItems), c.want);
  }
}

TEST_F(MenuState, KindShownChecksItsItem) {
  const Items kinds{40307, 40155, 40168, 40248, 40314, 40313};
  struct Case {
    const char* kind;
    Items want;
  };
  // "REST" and "ESFU" are kinds in use elsewhere but have no item in this group, so all six marks
  // must go.
  const Case cases[] = {{"GEOM", {40307}}, {"PROP", {40155}}, {"MATE", {40168}}, {"DESP", {40248}},
                        {"FUNU", {40314}}, {"REAC", {40313}}, {"REST", {}},      {"ESFU", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    set_all(true, true);
    view3d::TIPO_RESUL.Tipo = c.kind;
    shell::ActMenusResultados("Actualizar");
    EXPECT_EQ(intersect(checked_in(model), kinds), c.want);
  }
}

TEST_F(MenuState, DisplayFlagsCheckTheirItems) {
  auto& a = view3d::ATRIB_DIBUJO;
  const Items flag_items{40116, 40123, 40125, 40141, 40332, 4005, 4003, 4006,
                         4010,  4009,  4011,  40252, 40336};
  // Sets thirteen flags for the thirteen items above. They change together, so this part shows
  // that every item follows its flags as a group, not which flag belongs to which item.
  auto set_flags = [&](int v) {
    a.Deformada = a.Indeformada = a.Restricciones = a.MallaElementos = a.Implosion = v;
    a.NumerarNudos = a.NumerarBarras = a.NumerarElementosFinitos = v;
    a.EtiquetarNudos = a.EtiquetarElementos = a.EtiquetarElementosFinitos = v;
    a.EjesElementos = a.Valores = v;
  };

  set_content(kPlane);
  set_all(true, false);
  set_flags(1);
  shell::ActMenusResultados("Actualizar");
  EXPECT_EQ(intersect(checked_in(model), flag_items), flag_items);

  // No set_all in between: the marks left by the first refresh must be cleared by this one.
  set_flags(0);
  shell::ActMenusResultados("Actualizar");
  EXPECT_EQ(intersect(checked_in(model), flag_items), Items{});

  // Mesh and implode marks need plane elements.
  set_content(kRigid);
  // All flags are on again, so only the change of content can keep 40141 and 40332 unchecked. The
  // mark on 4003 proves that the refresh did run.
  set_flags(1);
  shell::ActMenusResultados("Actualizar");
  EXPECT_FALSE(platform::item_checked(model, 40141));
  EXPECT_FALSE(platform::item_checked(model, 40332));
  EXPECT_TRUE(platform::item_checked(model, 4003));
}

TEST_F(MenuState, LoadsItemIsOnlyEverChecked) {
  // With Cargas at 0 the refresh leaves the mark of 40300 as it finds it, checked or not; only a
  // value of 1 changes it. The two halves with 0 therefore start from opposite marks.
  view3d::ATRIB_DIBUJO.Cargas = 0;
  platform::set_item_checked(model, 40300, true);
  shell::ActMenusResultados("Actualizar");
  EXPECT_TRUE(platform::item_checked(model, 40300));

  platform::set_item_checked(model, 40300, false);
  shell::ActMenusResultados("Actualizar");
  EXPECT_FALSE(platform::item_checked(model, 40300));

  view3d::ATRIB_DIBUJO.Cargas = 1;
  shell::ActMenusResultados("Actualizar");
  EXPECT_TRUE(platform::item_checked(model, 40300));
}

// ---- ActMenusVentanas and ActMenusOptimizacion ----------------------------------------------

const Items kDrawingModes{40245, 40252, 40163, 40162, 40209, 40237, 4027, 40152};

TEST_F(MenuState, WindowItemSets) {
  struct Case {
    const char* mode;
    Items main, model, text;
  };
  // The layout, projection and lighting items (20005, 4000, 4004, 4016, 40165, 40161, 40069,
  // 40160, 40003) are enabled in the main window in this mode, but in the model window under
  // "ActivarTodo". 40290 and 40261 go the opposite way.
  const Items ulvo_main{40013, 40198, 20009, 40174, 40014, 40020, 40028, 40031, 40145, 40073,
                        40115, 40159, 40110, 40032, 40102, 40104, 40106, 40070, 40058, 40294,
                        20005, 4000,  4004,  4016,  40165, 40161, 40069, 40160, 40003};
  const Items todo_main{40013, 40009, 20012, 40198, 20009, 20010, 40174, 40008, 1355,  40014, 40020,
                        40083, 40028, 40035, 40031, 40145, 40073, 40115, 40082, 40159, 40012, 40110,
                        40032, 40102, 40104, 40106, 40070, 40294, 40290, 40261, 40058};
  // "ActivarMin" touches the main window alone. The other two modes enable the drawing modes in
  // all three windows and add their own items per window.
  const Case cases[] = {
      {"ActivarMin",
       {40013, 40031, 40145, 40073, 40198, 40159, 20005, 4000, 4004, 4016, 40083},
       {},
       {}},
      {"ActivarUlvo", ulvo_main + kDrawingModes,
       kDrawingModes + Items{40300, 40023, 40263, 40297, 40299, 40290, 40261}, kDrawingModes},
      {"ActivarTodo", todo_main + kDrawingModes,
       kDrawingModes + Items{40023, 40300, 40297, 40299, 40263, 20005, 4000, 4004, 4016, 40165, 40161,
                             40069, 40160, 40003},
       kDrawingModes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    set_all(false, false);
    shell::ActMenusVentanas(c.mode);
    EXPECT_EQ(enabled_in(main), c.main);
    EXPECT_EQ(enabled_in(model), c.model);
    EXPECT_EQ(enabled_in(text), c.text);
  }
}

TEST_F(MenuState, DisablingTheWindowItemsWorksOnTheCurrentWindow) {
  // Disabled only in the window that is current at the call; the drawing modes are disabled in
  // every window whichever is current. Code that calls this must therefore select the right window
  // first.
  const Items current{40013, 40009, 20012, 40198, 20009, 20010, 40174, 40014, 40020, 40028,
                      40035, 40031, 40081, 40092, 4008,  40037, 40158, 40145, 40073, 40082,
                      40159, 40012, 40110, 40122, 40101, 40103, 40032, 40102, 40104, 40106,
                      40058, 40023, 40297, 40300, 40299, 40263, 40165, 40161, 40069, 40160,
                      40099, 20005, 4000,  4004,  4016,  40003};
  set_all(true, false);
  platform::select_window(text);
  shell::ActMenusVentanas("DesactivarTodo");
  EXPECT_EQ(disabled_in(text), current + kDrawingModes);
  EXPECT_EQ(disabled_in(main), kDrawingModes);
  EXPECT_EQ(disabled_in(model), kDrawingModes);
  // The call reaches the other windows as well, yet the selection has to be the same afterwards.
  EXPECT_EQ(platform::current_window(), text);

  set_all(true, false);
  platform::select_window(model);
  // This one also works on the current window, here the model window, but leaves the other windows
  // alone.
  shell::ActMenusOptimizacion("DesactivarTodo");
  EXPECT_EQ(disabled_in(model), (Items{40118, 40121, 40156, 40040, 40041, 40039, 40093, 40153, 40147,
                                       40148, 40149, 40150, 40154, 40151}));
  EXPECT_EQ(disabled_in(main), Items{});
  shell::ActMenusOptimizacion("Desactivar");
  // Were this misspelt mode accepted, the drawing modes would be disabled in the main window,
  // which is still fully enabled from the last set_all.
  shell::ActMenusVentanas("DesactivarTodos");
  EXPECT_EQ(disabled_in(main), Items{});
}

TEST_F(MenuState, TheLayoutItemOfTheCurrentCodeIsPressed) {
  const Items layout_items{20005, 4000, 4004, 4013, 4007, 4016};
  struct Case {
    const char* code;
    Items want;
  };
  // Six codes have an item, and it is marked in all three windows. "OPT_AG" has none. "MV" is only
  // the beginning of "MVTM" and "MVT2M" and must not match either.
  const Case cases[] = {{"M", {20005}},     {"MVTM", {4000}},  {"MHMT", {4004}},
                        {"MVT2M", {4013}},  {"MHMT2", {4007}}, {"TMTTT", {4016}},
                        {"OPT_AG", {}},     {"MV", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    set_all(true, true);
    // The code is held padded with blanks to 8 characters.
    shell::CONTROL_GEN.ConfVent = core::padded(c.code, 8);
    shell::ActMenusVentanas("Actualizar");
    for (int w : {main, model, text}) EXPECT_EQ(intersect(checked_in(w), layout_items), c.want) << w;
  }
}

TEST_F(MenuState, AxesAndColourItemsFollowTheirFlags) {
  auto& a = view3d::ATRIB_DIBUJO;
  set_all(false, false);
  // On and off values are mixed, so that a mark driven by the wrong flag would show.
  a.EjesModelo = 1;
  a.EjesElementos = 0;
  a.RangoColores = 1;
  a.PaletaGrises = 0;
  a.ColoresSuavizados = 1;
  shell::ActMenusVentanas("Actualizar");
  EXPECT_TRUE(platform::item_checked(text, 40245));
  // The item was disabled by set_all, so the refresh enables what it checks.
  EXPECT_TRUE(platform::item_enabled(text, 40245));
  EXPECT_FALSE(platform::item_checked(model, 40252));
  EXPECT_TRUE(platform::item_checked(model, 40250));
  EXPECT_FALSE(platform::item_checked(model, 40328));
  EXPECT_TRUE(platform::item_checked(model, 40331));
  // The colour items are marked in the model window only, unlike 40245, which is checked here in
  // the text window.
  EXPECT_FALSE(platform::item_checked(main, 40250));
}

// ---- EstadoModeloDibujo ----------------------------------------------------------------------

TEST_F(MenuState, OnlyTheCurrentViewIsChecked) {
  const Items views{40078, 40258, 40079, 40259, 40077, 40257, 40311, 20022, 20023, 20024};
  // The view name is held padded to 12 characters. The second refresh must also clear 40311, the
  // mark left by the first, and an unknown name clears them all.
  view3d::ATRIB_DIBUJO.NombreVista = core::padded("VistaXYZ1", 12);
  shell::EstadoModeloDibujo("Actualizar");
  EXPECT_EQ(intersect(checked_in(main), views), Items{40311});

  view3d::ATRIB_DIBUJO.NombreVista = core::padded("VistaXY", 12);
  shell::EstadoModeloDibujo("Actualizar");
  EXPECT_EQ(intersect(checked_in(main), views), Items{40078});

  view3d::ATRIB_DIBUJO.NombreVista = "Vista???    ";
  shell::EstadoModeloDibujo("Actualizar");
  EXPECT_EQ(intersect(checked_in(main), views), Items{});
}

TEST_F(MenuState, ProjectionItems) {
  platform::set_item_checked(main, 40099, true);
  view3d::ATRIB_DIBUJO.ProyeccionOrtogonal = 1;
  shell::EstadoModeloDibujo("Actualizar");
  EXPECT_TRUE(platform::item_checked(main, 40160));
  EXPECT_FALSE(platform::item_checked(main, 40099));

  // The mark is set by hand again because the first refresh cleared it. What is tested is that the
  // refresh leaves 40099 checked when the projection flag is 0, not that it would check it by
  // itself.
  platform::set_item_checked(main, 40099, true);
  view3d::ATRIB_DIBUJO.ProyeccionOrtogonal = 0;
  shell::EstadoModeloDibujo("Actualizar");
  EXPECT_FALSE(platform::item_checked(main, 40160));
  EXPECT_TRUE(platform::item_checked(main, 40099));
}

TEST_F(MenuState, DrawingModeItems) {
  struct Case {
    int solid, edges, wire, points, linear;
    Items want;  // of 40209, 40237, 40162, 40152, 40163 in the model window
  };
  // Solid with edges and solid without them are exclusive marks: edges on gives 40237, off gives
  // 40209. Edges without a solid mark nothing. The wire, point and linear marks are independent
  // and can all be on together.
  const Case cases[] = {
      {1, 1, 0, 0, 0, {40237}},
      {1, 0, 0, 0, 0, {40209}},
      {0, 1, 0, 0, 0, {}},
      {0, 0, 1, 1, 1, {40162, 40152, 40163}},
  };
  const Items modes{40209, 40237, 40162, 40152, 40163};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.solid << c.edges << c.wire << c.points << c.linear);
    set_all(true, true);
    view3d::INTERACCION.ModeloSolido = c.solid;
    view3d::ATRIB_DIBUJO.SolidoBordes = c.edges;
    view3d::INTERACCION.ModeloAlambrico = c.wire;
    view3d::INTERACCION.ModeloPuntos = c.points;
    view3d::INTERACCION.ModeloLineal = c.linear;
    shell::EstadoModeloDibujo("Actualizar");
    EXPECT_EQ(intersect(checked_in(model), modes), c.want);
  }

  // Lighting, hidden parts and transparency in the main window.
  view3d::INTERACCION.Iluminacion = 1;
  view3d::INTERACCION.OcultarPartes = 0;
  view3d::INTERACCION.Transparencia = 1;
  shell::EstadoModeloDibujo("Actualizar");
  EXPECT_TRUE(platform::item_checked(main, 40161));
  EXPECT_FALSE(platform::item_checked(main, 40069));
  EXPECT_TRUE(platform::item_checked(main, 40165));
}

TEST_F(MenuState, DrawingModelIsSavedRestoredAndMadeLinear) {
  auto& i = view3d::INTERACCION;
  // Every flag saved here is the opposite of what the deactivation sets, so {1, 1, 1, 0, 1} after
  // the recovery can only come from the saved copy. The saving has to come before the
  // deactivation.
  i.ModeloSolido = 1;
  i.ModeloAlambrico = 1;
  i.ModeloPuntos = 1;
  i.ModeloLineal = 0;
  view3d::ATRIB_DIBUJO.SolidoBordes = 1;
  shell::EstadoModeloDibujo("GuardarModeloDibujo");

  set_all(true, true);
  shell::EstadoModeloDibujo("DesactivarModeloDibujo");
  EXPECT_EQ((std::vector<int>{i.ModeloSolido, i.ModeloAlambrico, i.ModeloPuntos, i.ModeloLineal,
                              view3d::ATRIB_DIBUJO.SolidoBordes}),
            (std::vector<int>{0, 0, 0, 1, 0}));
  // The deactivation changes the flags but not the menus; the marks follow only after an
  // "Actualizar".
  EXPECT_EQ(checked_in(model), kUniverse);  // the items are left alone

  shell::EstadoModeloDibujo("RecuperarModeloDibujo");
  EXPECT_EQ((std::vector<int>{i.ModeloSolido, i.ModeloAlambrico, i.ModeloPuntos, i.ModeloLineal,
                              view3d::ATRIB_DIBUJO.SolidoBordes}),
            (std::vector<int>{1, 1, 1, 0, 1}));
}

// ---- mouse interaction ------------------------------------------------------------------------

TEST_F(MenuState, EndingTheInteractionKeepsOnlyThePointerSelection) {
  auto& i = view3d::INTERACCION;
  // All modes are switched on and the counter is not zero, so each of the seven zeros expected
  // below is a real change.
  i.RotacionDinamica = i.ZoomDinamico = i.TraslacionDinamica = i.ZoomVentana = 1;
  i.SeleccionVentana = i.SoloSeleccionados = i.SeleccionPuntero = 1;
  i.ContadorInteraccion = 3;
  set_all(true, true);
  shell::actMenuBH_SelRaton("Ini+NoPulsado_Todo");
  // The expected value is built with parentheses: seven elements equal to 0, not a list of 7 and
  // 0.
  EXPECT_EQ((std::vector<int>{i.RotacionDinamica, i.ZoomDinamico, i.TraslacionDinamica, i.ZoomVentana,
                              i.SeleccionVentana, i.SoloSeleccionados, i.ContadorInteraccion}),
            (std::vector<int>(7, 0)));
  EXPECT_EQ(i.SeleccionPuntero, 1);
  // 40290 is left out because it must keep its mark, just as SeleccionPuntero keeps its value.
  const Items released{40102, 40104, 40106, 40070, 40294, 40261};
  for (int w : {main, model, text}) {
    EXPECT_EQ(intersect(checked_in(w), released), Items{}) << w;
    EXPECT_TRUE(platform::item_checked(w, 40290)) << w;
  }
  EXPECT_TRUE(platform::message_boxes().empty());

  // Of these two calls only the second gives a notice: "_ResS" is a valid ending, the bare
  // beginning is not. The single expected box proves both.
  shell::actMenuBH_SelRaton("Ini+NoPulsado_ResS");
  shell::actMenuBH_SelRaton("Ini+NoPulsado");
  EXPECT_EQ(box_texts(), (std::vector<std::string>{std::string("En actMenuBH_SelRaton. Modo *Ini+NoPulsado* no válido"_l1)}));
}

TEST_F(MenuState, CursorFollowsTheFirstInteractionModeOn) {
  struct Case {
    int pointer, window_zoom, pan, zoom, rotation;
    int cursor;
  };
  // Each row switches off the leading mode of the row before, which gives the precedence: pointer
  // selection, window zoom, pan, zoom, rotation, and cursor 0 when none is on.
  const Case cases[] = {{1, 1, 1, 1, 1, 2017}, {0, 1, 1, 1, 1, 2014}, {0, 0, 1, 1, 1, 6},
                        {0, 0, 0, 1, 1, 2008}, {0, 0, 0, 0, 1, 2006}, {0, 0, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    auto& i = view3d::INTERACCION;
    i.SeleccionPuntero = c.pointer;
    i.ZoomVentana = c.window_zoom;
    i.TraslacionDinamica = c.pan;
    i.ZoomDinamico = c.zoom;
    i.RotacionDinamica = c.rotation;
    // A cursor that no case expects, so a call that set nothing would fail in every row, the last
    // one included.
    platform::set_cursor(2013);
    shell::CursorModoRaton();
    EXPECT_EQ(platform::cursor(), c.cursor);
  }
}

TEST_F(MenuState, CancellingTheSelectionEndsTheModesAndDrawsLinear) {
  auto& i = view3d::INTERACCION;
  i.ZoomVentana = 1;
  i.ModeloSolido = 1;
  i.ModeloLineal = 0;
  platform::set_item_checked(main, 40070, true);
  shell::CancelaSeleccion();
  // Cancelling combines three effects tested separately above: the interaction mode and its mark
  // end, the drawing becomes linear, and the cursor returns to 0 because no mode is left.
  EXPECT_EQ(i.ZoomVentana, 0);
  EXPECT_FALSE(platform::item_checked(main, 40070));
  EXPECT_EQ(i.ModeloSolido, 0);
  EXPECT_EQ(i.ModeloLineal, 1);
  EXPECT_EQ(platform::cursor(), 0);
}

// ---- toolbars --------------------------------------------------------------------------------

TEST_F(MenuState, ToolbarsByModelContentAndMode) {
  struct Case {
    std::string mode;
    Content content;
    bool results;
    std::vector<int> main;  // positions 1..4
    int model;              // position 4
  };
  // With results, the third bar follows the elements: 30102 for rigid bars, 30108 for pin bars,
  // 30107 for plane elements, in that precedence. After loading without results it is 30109, and
  // after a layout change it is 0. The model window gets 173 if there are bars, 174 for plane
  // elements alone and 0 for an empty model.
  const Case cases[] = {
      {"Inicio", kRigid, true, {30104, 0, 0, 108}, 0},
      {"CargarArchivoDatos", kRigid, false, {30111, 108, 30109, 0}, 173},
      {"CargarArchivoDatos", kRigid, true, {30111, 108, 30102, 0}, 173},
      {"ActualizarModelo", kPin, true, {30111, 108, 30108, 0}, 173},
      {"ActualizarModelo", kPlane, true, {30111, 108, 30107, 0}, 174},
      {"CargarArchivoDatos", kPinPlane, true, {30111, 108, 30108, 0}, 173},
      {"CargarArchivoDatos", kRigidPlane, true, {30111, 108, 30102, 0}, 173},
      {"CargarArchivoDatos", kPinRigid, true, {30111, 108, 30102, 0}, 173},
      {"CargarArchivoDatos", kNone, false, {30104, 108, 30109, 0}, 0},
      {"ResultadosUlvo", kPlane, true, {0, 0, 30107, 0}, 0},
      {std::string("DiseñoOptimo"_l1), kPin, false, {30111, 108, 30108, 30109}, 173},
      {"CambioConfVents", kRigid, false, {30111, 108, 0, 0}, 173},
      {"CambioConfVents", kPlane, true, {30111, 108, 30107, 0}, 174},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode + " " + std::to_string(c.content) + (c.results ? " results" : ""));
    // All positions are emptied before each case, so an expected 0 means that the call installed
    // nothing there and not that a bar of the previous case was removed.
    for (int p = 1; p <= 4; ++p) {
      platform::install_toolbar(main, p, 0);
      platform::install_toolbar(model, p, 0);
    }
    set_content(c.content);
    analysis::ESTADO_RESULTADOS.HayDesplazamientos = c.results ? 1 : 0;
    shell::ActMenusBH(c.mode);
    std::vector<int> got;
    for (int p = 1; p <= 4; ++p) got.push_back(platform::installed_toolbar(main, p));
    EXPECT_EQ(got, c.main);
    EXPECT_EQ(platform::installed_toolbar(model, 4), c.model);
    // Guards against a mode being treated as unknown, which would set STATUS to 1.
    EXPECT_EQ(core::STATUS, 0);
  }
  EXPECT_TRUE(platform::message_boxes().empty());
}

TEST_F(MenuState, UnknownToolbarModeAbandonsTheCommand) {
  set_content(kRigid);
  // The beginning of "CargarArchivoDatos", so a partial match would install bars. Unlike an
  // unknown item mode, which only gives notices, this one also sets STATUS.
  shell::ActMenusBH("Cargar");
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(box_texts(), (std::vector<std::string>{std::string("** ERROR ** en ActMenusBH. Modo Cargar no válido"_l1)}));
  for (int p = 1; p <= 4; ++p) EXPECT_EQ(platform::installed_toolbar(main, p), 0);
}

// ---- TipoMapaOptimo and ActMenusTodo -----------------------------------------------------------

TEST_F(MenuState, MapOfTheOptimum) {
  struct Case {
    const char* text;
    int first_group;
    int stress_before;
    const char* kind;
    int force, stress;
  };
  // The text is matched without regard to case. N, MZ and TEVM name the component directly; OPDEFA
  // and OPDEFO take it from the first group's type: 1 gives force 1, 2 gives force 6, 3 gives
  // stress 9. OPDEFO shows "REST" and keeps a stress already chosen: 4 stays 4 and only 0 becomes
  // 9, whereas OPDEFA turns 4 into 9. An unknown text or group type 0 changes nothing.
  const Case cases[] = {
      {"N", 2, 0, "ESFU", 1, 0},       {"mz", 1, 0, "ESFU", 6, 0},      {"TEVM", 1, 4, "TENS", 0, 9},
      {"OpDefA", 1, 0, "ESFU", 1, 0},  {"OPDEFA", 2, 0, "ESFU", 6, 0},  {"OPDEFA", 3, 4, "TENS", 0, 9},
      {"OpDefO", 1, 0, "REST", 1, 0},  {"OPDEFO", 2, 0, "REST", 6, 0},  {"OPDEFO", 3, 0, "REST", 0, 9},
      {"OPDEFO", 3, 4, "REST", 0, 4},  {"OTRO", 1, 0, "GEOM", 0, 0},    {"OPDEFA", 0, 0, "GEOM", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " group " + std::to_string(c.first_group));
    // The kind is held in two places, TIPO_RESUL and ATRIB_DIBUJO, and both start as "GEOM". The
    // checks below require them to change together or not at all.
    view3d::TIPO_RESUL.Tipo = "GEOM";
    view3d::TIPO_RESUL.CompEsfuerzo = 0;
    view3d::TIPO_RESUL.CompTension = c.stress_before;
    view3d::ATRIB_DIBUJO.TipoVista = "GEOM";
    core::TAMMODELO.TipoGrupo[0] = c.first_group;
    shell::TipoMapaOptimo(c.text);
    EXPECT_EQ(view3d::TIPO_RESUL.Tipo, c.kind);
    EXPECT_EQ(view3d::ATRIB_DIBUJO.TipoVista, c.kind);
    EXPECT_EQ(view3d::TIPO_RESUL.CompEsfuerzo, c.force);
    EXPECT_EQ(view3d::TIPO_RESUL.CompTension, c.stress);
  }
}

TEST_F(MenuState, RefreshingEverythingSetsResultLayoutAndViewMarks) {
  set_all(true, false);
  // One mark is expected from each of the three refreshes: 40248 from the kind of result, 4004
  // from the layout code and 40257 from the view name. Losing any one of them would leave its item
  // unchecked.
  view3d::TIPO_RESUL.Tipo = "DESP";
  shell::CONTROL_GEN.ConfVent = "MHMT    ";
  view3d::ATRIB_DIBUJO.NombreVista = core::padded("VistaYZN", 12);
  shell::ActMenusTodo("Actualizar");
  EXPECT_TRUE(platform::item_checked(model, 40248));
  EXPECT_TRUE(platform::item_checked(main, 4004));
  EXPECT_TRUE(platform::item_checked(main, 40257));

  set_all(true, false);
  // One letter short of the valid mode: with the same state as before, no item of the main window
  // may be checked.
  shell::ActMenusTodo("Actualiza");
  EXPECT_EQ(checked_in(main), Items{});
}

}  // namespace
