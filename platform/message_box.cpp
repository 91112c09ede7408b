#include "platform/message_box.hpp"

#include "platform/transcript.hpp"

namespace platform {

namespace {
std::vector<MessageBoxRecord> boxes;

const char* icon_name(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::Stop: return "stop";
    case BoxIcon::Exclamation: return "exclamation";
    case BoxIcon::Information: return "information";
  }
  return "?";
}
}  // namespace

void message_box(std::string_view title, std::string_view text, BoxIcon icon) {
  boxes.push_back({std::string(title), std::string(text), icon});
  std::string shown;
  shown.reserve(title.size() + text.size() + 20);
  shown += "[";
  shown += title;
  shown += "] (";
  shown += icon_name(icon);
  shown += ") ";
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

const std::vector<MessageBoxRecord>& message_boxes() { return boxes; }
void clear_message_boxes() { boxes.clear(); }

}  // namespace platform
