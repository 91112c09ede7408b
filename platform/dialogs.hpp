// Standard dialogs of the toolkit.
//
// The headless backend shows nothing: it records the dialog in the
// transcript and takes the user's answer from a queue that the tests and
// the script fill beforehand.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

inline constexpr int kDialogChosen = 0;
inline constexpr int kDialogError = 1;
inline constexpr int kDialogCancelled = 2;

// The folder-selection dialog: shows the title, starts at path (a program
// path, Latin-1) and on a choice puts the chosen folder there.  Returns 0
// chosen, 1 error, 2 cancelled; path is changed only on 0.
// Headless: a "Dialogo" transcript event; the answer is the next one queued
// (an empty queue cancels); an answer that is no existing folder is an error.
int select_folder(std::string_view title, std::string& path);

// Queues the answer of a later folder dialog: a folder (Latin-1), or
// nullopt for cancel.
void push_folder_answer(std::optional<std::string> folder);

// The open-file dialog: shows the title and the filter (pairs of
// "description|pattern" ending "||"), starts at path (a folder or a name,
// Latin-1) and on a choice puts the chosen file there.  Returns 0 chosen,
// 1 error, 2 cancelled; path is changed only on 0.
// Headless: a "Dialogo" transcript event; the answer is the next one queued
// (an empty queue cancels); an answer that names no existing file is an error.
int select_file(std::string_view title, std::string_view filter, std::string& path);

// The save-file dialog: as the open-file dialog, but the file chosen need
// not exist; an answer whose folder does not exist is an error.
// Headless: a "Dialogo: Guardar ..." transcript event; its answers are those
// of the open-file dialog.
int select_save_file(std::string_view title, std::string_view filter, std::string& path);

// Queues the answer of a later file dialog: a file name (Latin-1), or
// nullopt for cancel.
void push_file_answer(std::optional<std::string> file);

// A colour of three components 0..255.
struct Rgb {
  int red = 0, green = 0, blue = 0;
};

// The colour chooser: shows the title, starts at the colour given and on a
// choice puts the chosen colour there.  Returns 0 chosen, 2 cancelled; the
// components are changed only on 0.
// Headless: a "Dialogo" transcript event; the answer is the next one queued
// (an empty queue cancels).
int select_colour(std::string_view title, int& red, int& green, int& blue);

// Queues the answer of a later colour dialog, or nullopt for cancel.
void push_colour_answer(std::optional<Rgb> colour);

// Empties the queues of answers of the folder, file and colour dialogs,
// and those of the resource dialogs (platform/toolkit.hpp).
void clear_dialog_answers();

}  // namespace platform
