/*
 * Runs the standard dialogs: each one writes a "Dialogo" line to the transcript, passes the next
 * queued answer, if one waits, to the backend, and checks what comes back before it touches the
 * caller's variables. The answers wait in three queues that live as long as the program, one for
 * folders, one for files and one for colours. The open and save dialogs draw on the same file
 * queue, so their answers must be pushed in the order in which the dialogs will run.
 */
#include "platform/dialogs.hpp"

#include <deque>
#include <filesystem>
#include <system_error>

#include "platform/backend.hpp"
#include "platform/encoding.hpp"
#include "platform/toolkit_internal.hpp"
#include "platform/transcript.hpp"

namespace platform {

namespace {
std::deque<std::optional<std::string>>& folder_answers() {
  static std::deque<std::optional<std::string>> answers;
  return answers;
}

std::deque<std::optional<std::string>>& file_answers() {
  static std::deque<std::optional<std::string>> answers;
  return answers;
}

std::deque<std::optional<Rgb>>& colour_answers() {
  static std::deque<std::optional<Rgb>> answers;
  return answers;
}

bool is_folder(const std::string& latin1_path) {
  const std::string p = system_path(latin1_path);
  std::error_code ec;
  // With the error_code overload a path that cannot be examined counts as no folder instead of
  // throwing.
  return !p.empty() && std::filesystem::is_directory(p, ec);
}

bool is_file(const std::string& latin1_path) {
  const std::string p = system_path(latin1_path);
  std::error_code ec;
  return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

// The next queued answer, when one waits.
template <typename T>
std::optional<std::optional<T>> queued(std::deque<std::optional<T>>& answers) {
  // The two levels of optional keep two cases apart: an empty outer value means that nothing was
  // queued, while an outer value holding nullopt is a queued cancel, which is still taken off the
  // queue.
  if (answers.empty()) return std::nullopt;
  std::optional<T> answer = std::move(answers.front());
  answers.pop_front();
  return answer;
}
}  // namespace

int select_folder(std::string_view title, std::string& path) {
  std::string event = "Directorio \"";
  event += title;
  event += "\" desde ";
  event += path;
  transcript_event("Dialogo", event);

  // queued() runs before the backend is called, so an answer leaves the queue even when it is then
  // refused as an error.
  std::optional<std::string> answer =
      detail::backend().choose(detail::Chooser::Folder, title, "", path, queued(folder_answers()));
  if (!answer) return kDialogCancelled;
  if (!is_folder(*answer)) return kDialogError;
  path = std::move(*answer);
  return kDialogChosen;
}

void push_folder_answer(std::optional<std::string> folder) {
  folder_answers().push_back(std::move(folder));
}

int select_file(std::string_view title, std::string_view filter, std::string& path) {
  std::string event = "Archivo \"";
  event += title;
  event += "\" filtro \"";
  event += filter;
  event += "\" desde ";
  event += path;
  transcript_event("Dialogo", event);

  std::optional<std::string> answer =
      detail::backend().choose(detail::Chooser::Open, title, filter, path, queued(file_answers()));
  if (!answer) return kDialogCancelled;
  if (!is_file(*answer)) return kDialogError;
  path = std::move(*answer);
  return kDialogChosen;
}

int select_save_file(std::string_view title, std::string_view filter, std::string& path) {
  std::string event = "Guardar \"";
  event += title;
  event += "\" filtro \"";
  event += filter;
  event += "\" desde ";
  event += path;
  transcript_event("Dialogo", event);

  std::optional<std::string> answer =
      detail::backend().choose(detail::Chooser::Save, title, filter, path, queued(file_answers()));
  if (!answer) return kDialogCancelled;
  std::error_code ec;
  // A bare name such as a.txt has an empty parent and passes, being relative to the current
  // directory; for datos\a.txt the folder datos must exist.
  const std::filesystem::path folder = std::filesystem::path(system_path(*answer)).parent_path();
  if (answer->empty() || is_folder(*answer) ||
      (!folder.empty() && !std::filesystem::is_directory(folder, ec)))
    return kDialogError;
  path = std::move(*answer);
  return kDialogChosen;
}

void push_file_answer(std::optional<std::string> file) {
  file_answers().push_back(std::move(file));
}

int select_colour(std::string_view title, int& red, int& green, int& blue) {
  std::string event = "Color \"";
  event += title;
  event += "\" desde " + std::to_string(red) + " " + std::to_string(green) + " " +
           std::to_string(blue);
  transcript_event("Dialogo", event);

  const std::optional<Rgb> answer =
      detail::backend().choose_colour(title, Rgb{red, green, blue}, queued(colour_answers()));
  if (!answer) return kDialogCancelled;
  // Brings each component into 0..255: -5 becomes 0 and 300 becomes 255.
  auto component = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
  red = component(answer->red);
  green = component(answer->green);
  blue = component(answer->blue);
  return kDialogChosen;
}

void push_colour_answer(std::optional<Rgb> colour) { colour_answers().push_back(colour); }

void clear_dialog_answers() {
  detail::state().answers.clear();
  folder_answers().clear();
  file_answers().clear();
  colour_answers().clear();
}

}  // namespace platform
