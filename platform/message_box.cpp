/*
 * Records each box in a list and in the transcript, then hands it to the backend. Both kinds of
 * box share one helper for the recording, which runs first, so the entry exists while the backend
 * is still waiting. A question also takes the oldest queued answer, if there is one, and logs the
 * reply that the backend returns.
 */
#include "platform/message_box.hpp"

#include <deque>

#include "platform/backend.hpp"
#include "platform/transcript.hpp"

namespace platform {

namespace {
std::vector<MessageBoxRecord> boxes;
std::deque<bool> answers;

const char* icon_name(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::Stop: return "stop";
    case BoxIcon::Exclamation: return "exclamation";
    case BoxIcon::Information: return "information";
  }
  return "?";
}

void show_box(std::string_view title, std::string_view text, BoxIcon icon, const char* kind) {
  boxes.push_back({std::string(title), std::string(text), icon});
  std::string shown;
  shown.reserve(title.size() + text.size() + 20);
  shown += "[";
  shown += title;
  shown += "] (";
  shown += icon_name(icon);
  shown += kind;
  shown += ") ";
  // Only a CR LF pair is replaced; a lone CR or LF is copied as it is.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      shown += " | ";
      ++i;
    } else {
      shown += text[i];
    }
  }
  transcript_event("Caja", shown);
}

}  // namespace

void message_box(std::string_view title, std::string_view text, BoxIcon icon) {
  show_box(title, text, icon, "");
  detail::backend().message_box(title, text, icon);
}

bool question_box(std::string_view title, std::string_view text, BoxIcon icon, int default_button) {
  show_box(title, text, icon, ", si/no");
  // Left empty, it tells the backend that no answer was queued, which differs from a queued no.
  std::optional<bool> queued;
  if (!answers.empty()) {
    queued = answers.front();
    answers.pop_front();
  }
  // A default button other than 2 counts as yes.
  const bool yes = detail::backend().question_box(title, text, icon, queued, default_button != 2);
  transcript_event("Caja", yes ? "respuesta si" : "respuesta no");
  return yes;
}

void push_box_answer(bool yes) { answers.push_back(yes); }

const std::vector<MessageBoxRecord>& message_boxes() { return boxes; }
void clear_message_boxes() {
  boxes.clear();
  answers.clear();
}

}  // namespace platform
