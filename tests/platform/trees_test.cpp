// Tree fields filled from a menu resource, the script's choice of a node,
// and a dialog held in a pane.
#include "platform/trees.hpp"

#include <string>

#include "platform/resources.hpp"
#include "platform/script.hpp"
#include "toolkit_test_support.hpp"

namespace {

constexpr int kDialog = 116, kTree = 1355, kMenu = 30004;

class Trees : public toolkit_test::Toolkit {
 protected:
  void SetUp() override {
    Toolkit::SetUp();
    open_main();
    ASSERT_TRUE(platform::load_dialog(kDialog));
    ASSERT_TRUE(platform::fill_tree_from_menu(kDialog, kTree, kMenu));
  }
  static void run(const std::string& script) {
    std::string error;
    ASSERT_TRUE(platform::load_script_text(script, error)) << error;
  }
};

TEST_F(Trees, FillingNeedsATreeFieldAndAMenu) {
  EXPECT_EQ(platform::tree_menu(kDialog, kTree), kMenu);
  EXPECT_EQ(platform::tree_selection(kDialog, kTree), 0);
  EXPECT_TRUE(has_line("Arbol: 116 1355 menu 30004"));
  EXPECT_FALSE(platform::fill_tree_from_menu(kDialog, 1353, kMenu));  // a button
  EXPECT_FALSE(platform::fill_tree_from_menu(kDialog, kTree, 12345));  // no such menu
  EXPECT_FALSE(platform::fill_tree_from_menu(999, kTree, kMenu));      // no such dialog
  // The program selects only nodes the tree has.
  platform::set_tree_selection(kDialog, kTree, 40231);
  EXPECT_EQ(platform::tree_selection(kDialog, kTree), 40231);
  platform::set_tree_selection(kDialog, kTree, 40100);
  EXPECT_EQ(platform::tree_selection(kDialog, kTree), 40231);
}

TEST_F(Trees, TheScriptChoosesANodeAndSendsAFieldChange) {
  platform::show_dialog_modeless(kDialog, std::nullopt);
  platform::enable_message_kind(platform::kFieldChange);
  run("arbol 116 1355 40225\narbol 116 1355 40100\nmenu 7\n");
  int kind = 0;
  platform::REGMENSAJE msg;
  platform::wait_message(kind, msg);
  EXPECT_EQ(kind, platform::kFieldChange);
  EXPECT_EQ(msg.value1, kTree);
  EXPECT_EQ(msg.value2, kTree);
  EXPECT_EQ(msg.value3, kDialog);
  EXPECT_EQ(platform::tree_selection(kDialog, kTree), 40225);
  EXPECT_TRUE(has_line("Arbol: 116 1355 elegido 40225 \"Tensi\xC3\xB3n\""));
  // A node the tree lacks sends nothing and keeps the selection.
  platform::wait_message(kind, msg);
  EXPECT_EQ(kind, platform::kMenu);
  EXPECT_TRUE(has_line("Arbol: 116 1355 no tiene el nodo 40100"));
  EXPECT_EQ(platform::tree_selection(kDialog, kTree), 40225);
}

TEST_F(Trees, ADialogInAPaneGoesWithThePane) {
  const int child = platform::open_child_window(0, false, 1000, 1000, 8000, 8000, "");
  int first = -1, second = -1;
  platform::split_window(child, true, 2500, 0, 0, first, second);
  platform::show_dialog_in_pane(kDialog, first);
  EXPECT_EQ(platform::dialog_pane(kDialog), first);
  EXPECT_TRUE(has_line("Dialogo: 116 mostrado en el panel " + std::to_string(first) + " \"\""));
  // Its buttons are pressed at once, as those of a modeless dialog that is up.
  platform::push_dialog_button_answer(kDialog, 1353);
  int kind = 0;
  platform::REGMENSAJE msg;
  platform::peek_message(kind, msg);
  EXPECT_EQ(kind, platform::kPushButton);
  EXPECT_EQ(msg.value1, 1353);
  platform::close_window(child);
  EXPECT_FALSE(platform::dialog_loaded(kDialog));
  EXPECT_TRUE(has_line("Dialogo: 116 descargado"));
}

}  // namespace
