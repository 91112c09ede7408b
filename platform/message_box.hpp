// Message boxes: with a single OK button, and the yes/no question box.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class BoxIcon { Stop, Exclamation, Information };

struct MessageBoxRecord {
  std::string title;  // Latin-1
  std::string text;   // Latin-1, lines joined by CR LF
  BoxIcon icon;
};

// Shows an OK box and waits for the answer.  The headless backend records
// it in the transcript ("Caja" events, CR LF shown as " | ") and answers OK.
void message_box(std::string_view title, std::string_view text, BoxIcon icon);

// The yes/no question box: shows the text and waits for the answer; true
// for yes.  The default button (1 yes, 2 no) answers when the user does not.
// Headless: a "Caja" event, the answer the next one queued (the script's
// "caja si|no"), or else the default button, written "Caja: respuesta si|no".
bool question_box(std::string_view title, std::string_view text, BoxIcon icon, int default_button);

// Queues the answer of a later question box.
void push_box_answer(bool yes);

// Every box shown since the last clear, for tests.
const std::vector<MessageBoxRecord>& message_boxes();
// Also forgets the queued answers.
void clear_message_boxes();

}  // namespace platform
