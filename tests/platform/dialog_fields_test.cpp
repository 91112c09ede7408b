// Lists and grids of dialogs, and the user's field changes of the script.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/resources.hpp"
#include "platform/script.hpp"
#include "platform/toolkit.hpp"
#include "platform/transcript.hpp"
#include "toolkit_test_support.hpp"

namespace {

using toolkit_test::Toolkit;
using DialogFields = Toolkit;

// These numbers are resource identifiers. The expected transcript lines spell 206, 10015 and 10018
// out as text, so a change here has to be repeated there.
constexpr int kDialog = 206, kGrid = 10015, kSeries = 10016, kUnits = 10018;

// Everything read here comes from the resource, as no setter runs first. Columns count from 1, so
// header 3 is the last of the three, and the empty fourth unit is an entry in its own right.
TEST_F(DialogFields, ResourcesDeclareListEntriesAndGridColumnKinds) {
  // The streamed part is evaluated only when the expectation fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(platform::resource_errors().empty()) << platform::resource_errors().front();
  ASSERT_TRUE(platform::load_dialog(kDialog));
  const std::vector<std::string> units = platform::list_items(kDialog, kUnits);
  EXPECT_EQ(units, (std::vector<std::string>{"mm", "cm", "m", ""}));
  EXPECT_EQ(platform::list_items(kDialog, kSeries).size(), 23u);
  EXPECT_EQ(platform::grid_rows(kDialog, kGrid), 100);
  EXPECT_EQ(platform::grid_columns(kDialog, kGrid), 3);
  EXPECT_EQ(platform::grid_header(kDialog, kGrid, 3), "ValProp");
  EXPECT_EQ(platform::grid_column_kind(kDialog, kGrid, 2), platform::GridColumnKind::Text);
  EXPECT_EQ(platform::grid_column_kind(kDialog, kGrid, 3), platform::GridColumnKind::Real);
  for (int b = 500; b <= 518; ++b) EXPECT_NE(platform::find_bitmap(b), nullptr) << b;
}

// Before the dialog is shown, the setters change its state and leave the transcript empty. Showing
// it then tells the whole state once: size, headers, rows and the list choice. After that only
// differences are told, so rows 1 and 2 do not appear again when the grid grows to three rows.
TEST_F(DialogFields, GridCellsKeepWhatFitsAndTheTranscriptTellsOnlyChanges) {
  ASSERT_TRUE(platform::load_dialog(kDialog));
  platform::set_grid_rows(kDialog, kGrid, 2);
  // One entry a column. Setting the columns keeps the headers, since the expected header line
  // still ends in "ValProp" although the test sets only header 2.
  const std::vector<int> kinds{1, 3, 3};
  platform::set_grid_columns(kDialog, kGrid, kinds);
  platform::set_grid_header(kDialog, kGrid, 2, "A");
  // Cells are addressed by column, then row. The later call with 1, 3 and "tres" shows it, coming
  // out as row 3 with the text in its first column.
  platform::set_grid_text(kDialog, kGrid, 1, 1, "uno");
  // A real cell holds the number and its text side by side: grid_real gives back 1.5, while
  // grid_text and the transcript give "1.50".
  platform::set_grid_real(kDialog, kGrid, 2, 2, 1.5, "1.50");
  platform::set_grid_text(kDialog, kGrid, 9, 1, "fuera");  // ignored
  EXPECT_EQ(platform::grid_real(kDialog, kGrid, 2, 2), 1.5);
  EXPECT_EQ(platform::grid_text(kDialog, kGrid, 2, 2), "1.50");
  EXPECT_EQ(platform::grid_text(kDialog, kGrid, 9, 1), "");
  platform::set_field_text(kDialog, kUnits, "cm");
  EXPECT_TRUE(platform::transcript().empty()) << "nothing is seen before the dialog is up";

  platform::show_dialog_modeless(kDialog, std::nullopt);
  platform::set_grid_rows(kDialog, kGrid, 3);  // the cells that fit stay
  EXPECT_EQ(platform::grid_text(kDialog, kGrid, 1, 1), "uno");
  EXPECT_EQ(platform::grid_header(kDialog, kGrid, 2), "A");
  int kind = 0;
  platform::REGMENSAJE msg;
  // This peek stands between the growth to three rows and the new text, and the expected lines
  // tell row 3 twice: first empty, then with "tres".
  platform::peek_message(kind, msg);
  platform::set_grid_text(kDialog, kGrid, 1, 3, "tres");
  platform::peek_message(kind, msg);
  EXPECT_EQ(platform::transcript(),
            (std::vector<std::string>{"Dialogo: 206 mostrado no modal \"Base de datos de perfiles\"",
                                      "Rejilla: 206 10015 2 filas, 3 columnas",
                                      "Rejilla: 206 10015 cabecera \"Familia\" \"A\" \"ValProp\"",
                                      "Rejilla: 206 10015 fila 1 \"uno\" \"\" \"\"",
                                      "Rejilla: 206 10015 fila 2 \"\" \"1.50\" \"\"",
                                      "Lista: 206 10018 \"cm\"", "Rejilla: 206 10015 3 filas, 3 columnas",
                                      "Rejilla: 206 10015 fila 3 \"\" \"\" \"\"",
                                      "Rejilla: 206 10015 fila 3 \"tres\" \"\" \"\""}));
}

// Script lines run while the program waits for messages, so loading a script changes no field by
// itself. When the lines run out, the wait returns a close request.
TEST_F(DialogFields, TheUserChangesAFieldThroughTheScript) {
  std::string error;
  // The new value has to be quoted. A bare 10017 makes the line malformed and the load returns
  // false.
  EXPECT_FALSE(platform::load_script_text("dialogo 206 cambia 10016 10017", error));
  ASSERT_TRUE(platform::load_script_text("dialogo 206 cambia 10016 \"HEB\"\ndialogo 206 cambia 10018 \"mm\"\n", error))
      << error;
  ASSERT_TRUE(platform::load_dialog(kDialog));
  int kind = 0;
  platform::REGMENSAJE msg;
  platform::wait_message(kind, msg);
  EXPECT_EQ(kind, platform::kCloseRequest) << "field changes are not sent until enabled";
  EXPECT_EQ(platform::field_text(kDialog, kSeries), "HEB");

  // The first script already chose "mm", and choosing the same entry again still sends a message.
  ASSERT_TRUE(platform::load_script_text("dialogo 206 cambia 10018 \"mm\"\n", error));
  // Enabling the kind only has to come before the wait that runs the line, not before the script
  // is loaded.
  platform::enable_message_kind(platform::kFieldChange);
  platform::wait_message(kind, msg);
  EXPECT_EQ(kind, platform::kFieldChange);
  EXPECT_EQ(msg.value1, kUnits);
  EXPECT_EQ(msg.value3, kDialog);
  EXPECT_EQ(platform::field_text(kDialog, kUnits), "mm");
}

// Dialog 139: three radio groups (1266/1267/1284, 1285/1286, 1288/1289)
// between check boxes, some of them greyed out by the resource.
constexpr int kTypes = 139;

// radio_button takes any member of a group and returns the member that is set, or 0 when none is.
// Asking with 1266 therefore answers 1267 here.
TEST_F(DialogFields, ARadioButtonSetClearsTheOthersOfItsGroupOnly) {
  ASSERT_TRUE(platform::load_dialog(kTypes));
  EXPECT_EQ(platform::radio_button(kTypes, 1267), 0);
  platform::set_radio_button(kTypes, 1267);
  platform::set_radio_button(kTypes, 1288);
  EXPECT_EQ(platform::radio_button(kTypes, 1266), 1267);
  EXPECT_EQ(platform::radio_button(kTypes, 1289), 1288);
  // Ticking a radio button as a plain field follows the group rule too: 1267 is cleared, while
  // 1288 in its own group stays.
  platform::set_field_checked(kTypes, 1266, true);
  // The group is asked through 1284, which is greyed out; a disabled member still names its group.
  EXPECT_EQ(platform::radio_button(kTypes, 1284), 1266);
  EXPECT_FALSE(platform::field_checked(kTypes, 1267));
  EXPECT_TRUE(platform::field_checked(kTypes, 1288)) << "another group";
  EXPECT_EQ(platform::radio_button(kTypes, 1268), 0) << "a check box is no group";
  EXPECT_FALSE(platform::field_enabled(kTypes, 1284));
  EXPECT_TRUE(platform::field_enabled(kTypes, 1267));
}

// Seven script lines give five messages. The click on the greyed-out 1289 and the click without
// text on 1291 only leave a transcript line. A click repeats the field in value2, a text change
// leaves 0 there, and "intro" arrives as a push button.
TEST_F(DialogFields, ClicksCarryTheFieldTwiceAndGreyedOutFieldsTakeNothing) {
  std::string error;
  ASSERT_TRUE(platform::load_script_text(
                  "dialogo 139 cambia 1267\ndialogo 139 cambia 1268\ndialogo 139 cambia 1268\n"
                  "dialogo 139 cambia 1291 \"2.5\"\ndialogo 139 cambia 1289\ndialogo 139 cambia 1291\n"
                  "dialogo 136 intro 1263 \"2*3\"\n",
                  error))
      << error;
  ASSERT_TRUE(platform::load_dialog(kTypes));
  // The last script line addresses this second dialog, so both must be loaded before the first
  // wait.
  ASSERT_TRUE(platform::load_dialog(136));
  platform::enable_message_kind(platform::kFieldChange);
  struct Seen {
    int kind, value1, value2, value3;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  std::vector<bool> ticked;
  // The close request that follows the last script line is what ends the loop.
  for (;;) {
    int kind = 0;
    platform::REGMENSAJE msg;
    platform::wait_message(kind, msg);
    if (kind == platform::kCloseRequest) break;
    seen.push_back({kind, msg.value1, msg.value2, msg.value3});
    // Sampled after each message, so entry n is the state the program sees when message n arrives:
    // 1268 is ticked by its first click and cleared by its second.
    ticked.push_back(platform::field_checked(kTypes, 1268));
  }
  const int F = platform::kFieldChange;
  EXPECT_EQ(seen, (std::vector<Seen>{{F, 1267, 1267, kTypes},
                                     {F, 1268, 1268, kTypes},
                                     {F, 1268, 1268, kTypes},
                                     {F, 1291, 0, kTypes},
                                     {platform::kPushButton, 1263, 0, 136}}));
  EXPECT_EQ(ticked, (std::vector<bool>{false, true, false, false, false}));
  EXPECT_EQ(platform::radio_button(kTypes, 1266), 1267);
  EXPECT_EQ(platform::field_text(kTypes, 1291), "2.5");
  // The text is kept as typed; it is not worked out to 6.
  EXPECT_EQ(platform::field_text(136, 1263), "2*3");
  EXPECT_FALSE(platform::field_checked(kTypes, 1289));
  const auto& t = platform::transcript();
  EXPECT_NE(std::find(t.begin(), t.end(), "Dialogo: 139 campo 1289 inactivo, no se cambia"), t.end());
  EXPECT_NE(std::find(t.begin(), t.end(),
                      "Guion: cambia: el campo 1291 del di\xC3\xA1logo 139 no es una casilla ni un bot\xC3\xB3n de radio"),
            t.end());
}

}  // namespace
