/*
 * Checks the dialogs loaded from the resource and the standard file, folder and colour dialogs,
 * with queued answers in place of a user. Answers are pushed first, and a dialog shown later takes
 * the oldest one meant for it; with none left it falls back to its default button or to a cancel.
 * Results come back as an exit button, field contents, a push-button message or a changed
 * argument, and the transcript records what was shown.
 */
#include "platform/dialogs.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/encoding.hpp"
#include "platform/toolkit.hpp"
#include "platform/transcript.hpp"
#include "toolkit_test_support.hpp"

namespace {

using toolkit_test::Toolkit;

using ResourceDialogs = Toolkit;

// Follows one dialog from loading to unloading. A number without a resource, such as 999, makes
// the load return false, and after the unload its fields read as 0.
TEST_F(ResourceDialogs, SplashIsLoadedSizedFilledShownAndUnloaded) {
  EXPECT_FALSE(platform::load_dialog(999));
  ASSERT_TRUE(platform::load_dialog(201));
  EXPECT_TRUE(platform::dialog_loaded(201));
  EXPECT_EQ(platform::field_bitmap(201, 1013), 519) << "from the resource";
  platform::set_dialog_size(201, 477, 250);
  // A size of -1 keeps that side: 477 by 250 becomes 477 by 56.
  platform::set_dialog_size(201, -1, 56);
  EXPECT_EQ(platform::dialog_size(201), (std::pair<int, int>{477, 56}));
  platform::set_field_bitmap(201, 1013, 2010);
  EXPECT_EQ(platform::field_bitmap(201, 1013), 2010);
  platform::show_dialog_modeless(201, std::nullopt);
  platform::unload_dialog(201);
  // The second call leaves no trace, as the expected transcript holds a single "descargado" line.
  platform::unload_dialog(201);  // once only
  EXPECT_FALSE(platform::dialog_loaded(201));
  EXPECT_EQ(platform::field_bitmap(201, 1013), 0);
  EXPECT_EQ(platform::transcript(),
            (std::vector<std::string>{"Dialogo: 201 mostrado no modal \"vortane\"",
                                      "Dialogo: 201 descargado"}));
}

// A modal dialog returns with its answer already applied, so the exit button and the fields can be
// read straight after the call.
TEST_F(ResourceDialogs, ModalDialogsCloseWithTheAnsweredOrTheDefaultButton) {
  platform::show_dialog_modal(103);  // loaded on demand
  EXPECT_EQ(platform::dialog_exit_button(103), 1) << "the default button";

  // A field answer belongs to the button answer pushed after it. "primera" goes with 1273, and the
  // next answer, 1271, carries no field, which is why "segunda" survives the second showing.
  platform::push_dialog_field_answer(107, 1272, "primera");
  platform::push_dialog_button_answer(107, 1273);
  platform::push_dialog_button_answer(107, 1271);
  // The answers were queued before this load and are still there when the dialog is shown.
  ASSERT_TRUE(platform::load_dialog(107));
  platform::show_dialog_modal(107);
  EXPECT_EQ(platform::dialog_exit_button(107), 1273);
  EXPECT_EQ(platform::field_text(107, 1272), "primera");
  platform::set_field_text(107, 1272, "segunda");
  platform::show_dialog_modal(107);
  EXPECT_EQ(platform::dialog_exit_button(107), 1271);
  EXPECT_EQ(platform::field_text(107, 1272), "segunda") << "that answer set no field";
  EXPECT_EQ(platform::field_text(107, 1271), "Seguir");
  EXPECT_TRUE(has_line("Dialogo: 103 mostrado modal \"Acerca de\""));
  EXPECT_TRUE(has_line("Dialogo: 107 cerrado con el boton 1273"));
}

// A modeless dialog does not wait, so its queued answer comes through the message queue instead:
// value1 holds the button, value3 the dialog. The answer is used up by the first peek, and the
// second finds nothing.
TEST_F(ResourceDialogs, AModelessAnswerArrivesAsAPushButton) {
  platform::push_dialog_button_answer(203, platform::kDialogCloseBox);
  ASSERT_TRUE(platform::load_dialog(203));
  EXPECT_EQ(platform::field_bitmap(203, 40073), 2010);
  // With a position the transcript line ends in "en 928 86"; without one that part is left out.
  platform::show_dialog_modeless(203, std::pair{928, 86});
  EXPECT_EQ(platform::transcript().back(),
            "Dialogo: 203 mostrado no modal \"Barra flotante\" en 928 86");
  int kind = 0;
  platform::REGMENSAJE msg;
  platform::peek_message(kind, msg);
  EXPECT_EQ(kind, platform::kPushButton);
  EXPECT_EQ(msg.value1, platform::kDialogCloseBox);
  EXPECT_EQ(msg.value3, 203);
  platform::peek_message(kind, msg);
  EXPECT_EQ(kind, platform::kNoMessage);
}

// Gives the tests a real folder and a real file, because the answers are checked against the disk:
// a folder given as a file, or a file given as a folder, is an error.
class StandardDialogs : public Toolkit {
 protected:
  void SetUp() override {
    Toolkit::SetUp();
    // The seed does not change between the tests of one run, so they share this path and TearDown
    // has to empty it for the next one.
    dir_ = std::filesystem::temp_directory_path() /
           ("vortane_dialogs_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir_);
    // The accented letter makes the path differ between UTF-8 and Latin-1, so a missed conversion
    // shows up as a file that is not found.
    file_ = (dir_ / "p\xC3\xB3rtico.dvt").string();
    std::ofstream(file_) << "*CONTROL DEL PROBLEMA\n";
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    Toolkit::TearDown();
  }
  std::filesystem::path dir_;
  std::string file_;  // UTF-8
};

// Four calls meet three answers: a file, a cancel, a folder and then an empty queue.
TEST_F(StandardDialogs, FileAnswersAreTakenInOrder) {
  const std::string file = platform::utf8_to_latin1(file_);
  platform::push_file_answer(file);
  platform::push_file_answer(std::nullopt);
  platform::push_file_answer(platform::utf8_to_latin1(dir_.string()));  // a folder, no file
  std::string path = "Datos\\";
  const std::string filter = "Datos Vortane (*.dvt)|*.dvt||";
  // The title goes in as Latin-1 and is told in UTF-8: the byte F3 becomes C3 B3 in the
  // transcript.
  EXPECT_EQ(platform::select_file("Selecci\xF3n de archivos", filter, path),
            platform::kDialogChosen);
  EXPECT_EQ(path, file);
  // Reset so that the last check proves the cancelled and failed calls leave the path alone.
  path = "Datos\\";
  EXPECT_EQ(platform::select_file("t", filter, path), platform::kDialogCancelled);
  EXPECT_EQ(platform::select_file("t", filter, path), platform::kDialogError);
  EXPECT_EQ(platform::select_file("t", filter, path), platform::kDialogCancelled) << "queue empty";
  EXPECT_EQ(path, "Datos\\");
  EXPECT_EQ(platform::transcript().front(),
            "Dialogo: Archivo \"Selecci\xC3\xB3n de archivos\" filtro \"Datos Vortane "
            "(*.dvt)|*.dvt||\" desde Datos\\");
}

TEST_F(StandardDialogs, FolderAndColourAnswers) {
  platform::push_folder_answer(platform::utf8_to_latin1(dir_.string()));
  platform::push_folder_answer(platform::utf8_to_latin1(file_));  // a file, no folder
  std::string folder = "Datos\\";
  EXPECT_EQ(platform::select_folder("Directorio de trabajo", folder), platform::kDialogChosen);
  EXPECT_EQ(folder, platform::utf8_to_latin1(dir_.string()));
  EXPECT_EQ(platform::select_folder("Directorio de trabajo", folder), platform::kDialogError);

  platform::push_colour_answer(platform::Rgb{10, 20, 30});
  platform::push_colour_answer(std::nullopt);
  // The three values go in as the starting colour and are replaced only when a colour is chosen.
  // The second call starts from 10 20 30, as its transcript line tells, and the cancel keeps them.
  int r = 255, g = 0, b = 0;
  EXPECT_EQ(platform::select_colour("Color de los nudos", r, g, b), platform::kDialogChosen);
  EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{10, 20, 30}));
  EXPECT_EQ(platform::select_colour("Color de los nudos", r, g, b), platform::kDialogCancelled);
  EXPECT_EQ(r, 10);
  EXPECT_EQ(platform::transcript().back(), "Dialogo: Color \"Color de los nudos\" desde 10 20 30");

  platform::push_file_answer(platform::utf8_to_latin1(file_));
  platform::push_colour_answer(platform::Rgb{1, 1, 1});
  platform::push_dialog_button_answer(103, 2);
  // Empties the button, file and colour queues together. Had the button answer stayed, dialog 103
  // would have closed with 2 and not with its default 1.
  platform::clear_dialog_answers();
  platform::show_dialog_modal(103);
  EXPECT_EQ(platform::dialog_exit_button(103), 1) << "the answer was dropped";
  EXPECT_EQ(platform::select_file("t", "", folder), platform::kDialogCancelled);
  EXPECT_EQ(platform::select_colour("t", r, g, b), platform::kDialogCancelled);
}

}  // namespace
