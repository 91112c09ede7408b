/*
 * Checks menus, toolbars, the status bar and the cursor, and then the resources they are built
 * from. The toolkit tests change a state, query it and compare the transcript, which gets a line
 * when something visible changes and none when a call repeats what is already there. For that
 * reason the transcript is cleared after the windows are set up, and the order of calls in a test
 * is the order of the lines it expects. The resource tests need no window: they look up menus,
 * toolbars, dialogs and pictures by number and check their contents.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/encoding.hpp"
#include "platform/menus.hpp"
#include "platform/resources.hpp"
#include "platform/toolkit.hpp"
#include "platform/transcript.hpp"
#include "toolkit_test_support.hpp"

namespace {

using toolkit_test::Toolkit;

// Fixture with the main window split into a text and a model pane and menu 30006 installed.
// Clearing the transcript comes last, so that tests may compare it as a whole with their own
// changes.
class Menus : public Toolkit {
 protected:
  void SetUp() override {
    Toolkit::SetUp();
    open_main();
    platform::split_window(platform::kMainWindow, true, 2200, 32, 0, text_, model_);
    platform::install_menu(30006);
    platform::clear_transcript();
  }
  int text_ = 0, model_ = 0;
};

TEST_F(Menus, ItemStateIsKeptPerWindowAndQueried) {
  EXPECT_EQ(platform::installed_menu(), 30006);
  // Fresh items are enabled and unchecked.
  EXPECT_TRUE(platform::item_enabled(model_, 40125));
  EXPECT_FALSE(platform::item_checked(model_, 40125));

  // State belongs to a pair of window and item: disabling 40125 in the model pane and checking it
  // in the main window must leave the other windows as they were.
  platform::set_item_enabled(model_, 40125, false);
  platform::set_item_checked(platform::kMainWindow, 40125, true);
  EXPECT_FALSE(platform::item_enabled(model_, 40125));
  EXPECT_TRUE(platform::item_enabled(platform::kMainWindow, 40125));
  EXPECT_TRUE(platform::item_checked(platform::kMainWindow, 40125));
  EXPECT_FALSE(platform::item_checked(model_, 40125));
  EXPECT_FALSE(platform::item_checked(text_, 40125));

  // Toggling by query, as "InvertirActivo" does.
  platform::set_item_enabled(model_, 40125, !platform::item_enabled(model_, 40125));
  EXPECT_TRUE(platform::item_enabled(model_, 40125));

  // A window that does not exist, or does not show the item: harmless.
  platform::set_item_enabled(-1, 40125, false);
  platform::set_item_checked(99, 40125, true);
  // Nothing is kept for a window that does not exist, so queries about it give the state of a
  // fresh item, enabled and unchecked.
  EXPECT_TRUE(platform::item_enabled(99, 40125));
  EXPECT_FALSE(platform::item_checked(99, 40125));
  // The window exists here, and so the state is kept even for an item number that it does not
  // show.
  platform::set_item_enabled(text_, 12345, false);
  EXPECT_FALSE(platform::item_enabled(text_, 12345));
}

TEST_F(Menus, OnlyChangesOfStateReachTheTranscript) {
  // Seven calls give four lines. The first finds the item already enabled, and the third and the
  // fifth repeat the call before them.
  platform::set_item_enabled(platform::kMainWindow, 40120, true);   // already enabled
  platform::set_item_enabled(platform::kMainWindow, 40120, false);
  platform::set_item_enabled(platform::kMainWindow, 40120, false);
  platform::set_item_checked(model_, 40307, true);
  platform::set_item_checked(model_, 40307, true);
  platform::set_item_checked(model_, 40307, false);
  platform::set_item_enabled(platform::kMainWindow, 40120, true);
  EXPECT_EQ(platform::transcript(),
            (std::vector<std::string>{
                "Elemento: 40120 ventana 0 inactivo",
                "Elemento: 40307 ventana " + std::to_string(model_) + " marcado",
                "Elemento: 40307 ventana " + std::to_string(model_) + " desmarcado",
                "Elemento: 40120 ventana 0 activo"}));
}

TEST_F(Menus, InstallingAMenuBringsItsItemsInTheirInitialState) {
  // One change is made in the main window and one in a pane, because installing a menu resets the
  // first and must not touch the second.
  platform::set_item_enabled(platform::kMainWindow, 40145, false);
  platform::set_item_checked(model_, 40163, true);
  platform::install_menu(30001);
  EXPECT_EQ(platform::transcript().back(), "Menu: 30001 instalado");
  EXPECT_TRUE(platform::item_enabled(platform::kMainWindow, 40145));
  EXPECT_TRUE(platform::item_checked(platform::kMainWindow, 40160)) << "marked in the resource";
  EXPECT_TRUE(platform::item_checked(model_, 40163)) << "pane items are not the menu's";

  // An unknown menu is reported and leaves the installed one in place.
  platform::install_menu(31999);
  EXPECT_EQ(platform::transcript().back(), "Menu: 31999 no existe");
  EXPECT_EQ(platform::installed_menu(), 30001);
}

TEST_F(Menus, ItemTextsAreKept) {
  platform::set_menu_item_text(40204, "1 datos.dvt");
  EXPECT_EQ(platform::menu_item_text(40204), "1 datos.dvt");
  EXPECT_EQ(platform::transcript().back(), "Menu: 40204 texto: 1 datos.dvt");
  EXPECT_EQ(platform::menu_item_text(40216), "");
}

TEST_F(Menus, FloatingMenuIsShownAtThePointerInPixels) {
  // The position is a share of the pane, not a number of pixels: 9999 gives the full height of
  // 755, and 5000 gives about half the width of 793, which is 396.
  platform::show_floating_menu(30002, model_, 5000, 9999);
  // The model pane is 793 x 755 pixels.
  EXPECT_EQ(platform::transcript().back(),
            "Menu: 30002 flotante ventana " + std::to_string(model_) + " 396 755");
}

TEST_F(Menus, ToolbarsArePlacedPerWindowAndPosition) {
  // A toolbar is kept for a pair of window and position, so the main window and the model pane can
  // each have one at position 4.
  platform::install_toolbar(platform::kMainWindow, 1, 30104);
  platform::install_toolbar(platform::kMainWindow, 4, 108);
  platform::install_toolbar(platform::kMainWindow, 4, 108);  // no change
  platform::install_toolbar(model_, 4, 173);
  platform::install_toolbar(text_, 1, 30105);
  // The two refusals differ: an invalid position is ignored without a line, while an unknown
  // toolbar at a valid position is reported and leaves the position empty.
  platform::install_toolbar(platform::kMainWindow, 5, 108);    // no such position
  platform::install_toolbar(platform::kMainWindow, 2, 4242);   // no such toolbar
  // The number 0 takes the bar away; it is told in the transcript like any other change.
  platform::install_toolbar(platform::kMainWindow, 1, 0);      // removed
  EXPECT_EQ(platform::installed_toolbar(platform::kMainWindow, 1), 0);
  EXPECT_EQ(platform::installed_toolbar(platform::kMainWindow, 4), 108);
  EXPECT_EQ(platform::installed_toolbar(model_, 4), 173);
  EXPECT_EQ(platform::installed_toolbar(text_, 1), 30105);
  EXPECT_EQ(platform::installed_toolbar(platform::kMainWindow, 2), 0);
  const std::string m = std::to_string(model_), t = std::to_string(text_);
  EXPECT_EQ(platform::transcript(),
            (std::vector<std::string>{"Herramientas: 30104 ventana 0 posicion 1",
                                      "Herramientas: 108 ventana 0 posicion 4",
                                      "Herramientas: 173 ventana " + m + " posicion 4",
                                      "Herramientas: 30105 ventana " + t + " posicion 1",
                                      "Herramientas: 4242 ventana 0 posicion 2 no existe",
                                      "Herramientas: 0 ventana 0 posicion 1"}));
}

using StatusBar = Toolkit;

// Parts count from 1, and a text set for a part that does not exist is dropped without a line,
// both before the bar is defined and for part 7 of 6.
TEST_F(StatusBar, PartsAndTextsAreShownAsTheyChange) {
  open_main();
  platform::clear_transcript();
  platform::set_status_text(1, "before the bar");  // no parts yet: ignored
  const std::array<int, 6> widths{999, 1636, 1636, 1454, 2454, 1820};
  platform::define_status_bar(widths);
  EXPECT_EQ(platform::status_bar_parts(), 6);
  EXPECT_EQ(platform::status_bar_widths(), std::vector<int>(widths.begin(), widths.end()));
  platform::set_status_text(6, "Lectura de datos");
  // Texts are compared for the transcript without their trailing blanks, so this adds no line, yet
  // the text is stored as given and status_text returns it with the blanks.
  platform::set_status_text(6, "Lectura de datos   ");  // the same text seen
  platform::set_status_text(1, "TT:    0: 0: 1");
  // Eighty blanks look like an empty part and are told as "", which is a change from the text
  // before.
  platform::set_status_text(1, std::string(80, ' '));
  platform::set_status_text(7, "no such part");
  EXPECT_EQ(platform::status_text(6), "Lectura de datos   ");
  EXPECT_EQ(platform::status_text(7), "");
  // The layout is the same and is not told again. Only part 6 still shows something, so its
  // clearing gives the one line; part 1 already looked empty.
  platform::define_status_bar(widths);  // clears the parts, same layout
  EXPECT_EQ(platform::status_text(6), "");
  EXPECT_EQ(platform::transcript(),
            (std::vector<std::string>{"Estado: partes 999 1636 1636 1454 2454 1820",
                                      "Estado: 6 \"Lectura de datos\"",
                                      "Estado: 1 \"TT:    0: 0: 1\"", "Estado: 1 \"\"",
                                      "Estado: 6 \"\""}));
}

TEST_F(StatusBar, CursorChangesAreRecorded) {
  EXPECT_EQ(platform::cursor(), 0);
  platform::set_cursor(2013);
  // Setting the cursor it already has adds no line, so three calls give two.
  platform::set_cursor(2013);
  platform::set_cursor(0);
  EXPECT_EQ(platform::cursor(), 0);
  EXPECT_EQ(platform::transcript(), (std::vector<std::string>{"Cursor: 2013", "Cursor: 0"}));
}

// ---- the resources ------------------------------------------------------------------

TEST(Resources, EveryFileParsesCleanly) {
  // Reports each error as a failure of its own and goes on, so one run lists them all.
  for (const std::string& e : platform::resource_errors()) ADD_FAILURE() << e;
}

TEST(Resources, MenusCarryTheCommandsAndTheirTexts) {
  const platform::MenuResource* main = platform::find_menu(30001);
  ASSERT_NE(main, nullptr);
  // The loop below uses the result of find_menu without a check, so the three menus its cases name
  // have to be confirmed here first.
  ASSERT_NE(platform::find_menu(30002), nullptr);
  ASSERT_NE(platform::find_menu(30006), nullptr);
  struct Case {
    int menu, command;
    const char* utf8;
  };
  const Case cases[] = {
      {30001, 40145, "&Cargar datos..."},
      {30001, 40092, "Datos y &Resultados Análisis"},
      {30001, 40118, "&Automático (SR+E+PMNL)"},
      {30001, 40237, "Sólido+&Bordes"},
      {30001, 40292, "Volcado &Memoria Dinámica"},
      {30001, 40003, "Acerca de &vortane"},
      {30001, 40120, "&Analizar"},
      {30001, 40285, "&Nudos"},
      {30001, 40204, "1 "},
      {30002, 40032, "&Regenerar"},
      {30002, 40281, "&Cancelar"},
      {30006, 40145, "&Cargar datos..."},
      {30006, 4016, "M&osaico múltiple"},
  };
  for (const Case& c : cases) {
    const platform::MenuEntry* item =
        platform::find_menu_item(*platform::find_menu(c.menu), c.command);
    ASSERT_NE(item, nullptr) << c.menu << " " << c.command;
    // This source is in UTF-8 while the resource texts are held in Latin-1, so the expected text
    // is converted before it is compared.
    EXPECT_EQ(item->text, platform::utf8_to_latin1(c.utf8)) << c.command;
  }
  // A command appears once in a menu.
  std::vector<int> commands = platform::menu_commands(*main);
  // Sorting brings equal commands side by side, where adjacent_find can see them; reaching the end
  // means there is no duplicate.
  std::sort(commands.begin(), commands.end());
  EXPECT_EQ(std::adjacent_find(commands.begin(), commands.end()), commands.end());
}

TEST(Resources, ToolbarButtonsAreCommands) {
  for (int number : {108, 173, 174, 30102, 30103, 30104, 30105, 30107, 30108, 30109, 30111}) {
    const platform::ToolbarResource* bar = platform::find_toolbar(number);
    ASSERT_NE(bar, nullptr) << number;
    // Entries with command 0 are not buttons and are not counted; the count then makes sure that a
    // bar does not consist of such entries alone.
    int buttons = 0;
    for (const auto& b : bar->buttons)
      if (b.command != 0) {
        ++buttons;
        EXPECT_FALSE(b.text.empty()) << number << " " << b.command;
      }
    EXPECT_GT(buttons, 0) << number;
  }
  // Not checked for null here, because the loop above has already asserted that 30107 is there.
  const platform::ToolbarResource* results = platform::find_toolbar(30107);
  const bool has_von_mises =
      std::any_of(results->buttons.begin(), results->buttons.end(), [](const auto& b) {
        return b.command == 40137 &&
               b.text == platform::utf8_to_latin1("Tensión equivalente de von Mises");
      });
  EXPECT_TRUE(has_von_mises);
}

// Every toolbar button has a picture of its command, drawn in colour on a
// transparent ground, named by the button's tip.
TEST(Resources, EveryToolbarButtonHasAPicture) {
  // This is the list of toolbars of the test before. A new toolbar has to be added to both, or its
  // buttons and pictures go unchecked.
  for (int number : {108, 173, 174, 30102, 30103, 30104, 30105, 30107, 30108, 30109, 30111}) {
    const platform::ToolbarResource* bar = platform::find_toolbar(number);
    ASSERT_NE(bar, nullptr) << number;
    for (const auto& b : bar->buttons) {
      if (b.command == 0) continue;
      SCOPED_TRACE(b.command);
      const platform::PictureResource* pic = platform::find_button_picture(b.command);
      ASSERT_NE(pic, nullptr);
      EXPECT_EQ(pic->kind, platform::PictureResource::Kind::Button);
      // The picture's name must equal the button's text exactly, so a change to one in the
      // resources needs the same change to the other.
      EXPECT_EQ(pic->name, b.text);
      EXPECT_EQ(pic->pixels.width, 20);
      EXPECT_EQ(pic->pixels.height, 20);
      int opaque = 0;
      // The alpha is the fourth byte of a pixel, so the loop starts at 3 and steps by 4, counting
      // the fully opaque ones. More than 20 of the 400 pixels have to be opaque, which rules out
      // an empty picture.
      for (std::size_t k = 3; k < pic->pixels.rgba.size(); k += 4) opaque += pic->pixels.rgba[k] == 255;
      EXPECT_GT(opaque, 20);
      EXPECT_EQ(pic->pixels.rgba[3], 0);  // the button's face shows round the picture
    }
  }
  // A command without a picture gives null, so callers have to check the result.
  EXPECT_EQ(platform::find_button_picture(1), nullptr);
}

TEST(Resources, DialogsCursorsAndPictures) {
  const platform::DialogResource* splash = platform::find_dialog(201);
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ(splash->width, 477);
  EXPECT_EQ(splash->height, 250);
  // Each lookup is asserted before it is followed, since a missing field would otherwise end the
  // whole test program and not just this test.
  ASSERT_NE(platform::find_field(*splash, 1013), nullptr);
  EXPECT_EQ(platform::find_field(*splash, 1013)->kind, platform::FieldKind::Picture);

  const platform::DialogResource* floating = platform::find_dialog(203);
  ASSERT_NE(floating, nullptr);
  ASSERT_NE(platform::find_field(*floating, 40073), nullptr);
  EXPECT_EQ(platform::find_field(*floating, 40073)->kind, platform::FieldKind::Button);
  ASSERT_NE(platform::find_field(*floating, 10000), nullptr);

  ASSERT_NE(platform::find_dialog(103), nullptr);
  EXPECT_EQ(platform::find_dialog(103)->caption, "Acerca de");
  const platform::DialogResource* text = platform::find_dialog(107);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->caption, "Texto");
  ASSERT_NE(platform::find_field(*text, 1271), nullptr);
  EXPECT_EQ(platform::find_field(*text, 1271)->text, "Seguir");
  // Seguir is the default button of the text dialog.
  EXPECT_TRUE(platform::find_field(*text, 1271)->is_default);
  EXPECT_EQ(platform::find_field(*text, 1273)->text, "Cerrar");
  EXPECT_TRUE(platform::find_field(*text, 1272)->read_only);

  for (int n : {2006, 2008, 2013, 2014, 2017, 2018}) {
    const platform::PictureResource* c = platform::find_cursor(n);
    ASSERT_NE(c, nullptr) << n;
    // The hot spot has to lie inside the picture: both coordinates count from 0, so they stay
    // below the width and the height.
    EXPECT_LT(c->hot_x, c->pixels.width);
    EXPECT_LT(c->hot_y, c->pixels.height);
  }
  // Cursor 2013 is animated, and its 8 frames have to survive the loading.
  EXPECT_EQ(platform::find_cursor(2013)->frames, 8);
  for (int n : {2001, 2002, 2003, 2004}) EXPECT_NE(platform::find_icon(n), nullptr) << n;
  const platform::PictureResource* picture = platform::find_bitmap(519);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->pixels.width, 477);
  EXPECT_EQ(picture->pixels.height, 250);
  // Four bytes a pixel for 477 x 250 pixels make 477000 bytes, the same size in pixels as the
  // splash dialog 201 above.
  EXPECT_EQ(picture->pixels.rgba.size(), 477u * 250u * 4u);
  EXPECT_EQ(picture->pixels.rgba[3], 255) << "the splash is opaque";
  ASSERT_NE(platform::find_bitmap(2010), nullptr);
  EXPECT_EQ(platform::find_bitmap(2010)->pixels.rgba[3], 0) << "the button picture has a clear corner";
}

}  // namespace
