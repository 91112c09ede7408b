// Message boxes with a single OK button.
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

// Every box shown since the last clear, for tests.
const std::vector<MessageBoxRecord>& message_boxes();
void clear_message_boxes();

}  // namespace platform
