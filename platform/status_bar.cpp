// The main window's status bar and the mouse cursor.
#include <string>

#include "platform/backend.hpp"
#include "platform/toolkit.hpp"
#include "platform/toolkit_internal.hpp"
#include "platform/transcript.hpp"

namespace platform {

namespace {

using detail::state;

// What a part shows: trailing blanks are not seen.
std::string_view shown(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
  // The result is a view into the caller's text, so it must not outlive that text.
  return text;
}

void text_event(int part, std::string_view text) {
  std::string event = std::to_string(part) + " \"";
  event += text;
  event += "\"";
  transcript_event("Estado", event);
}

}  // namespace

// Events come before the reset, while the old texts are still known. Only parts that still exist
// are reported blank: going from three parts to two, a text in part 3 vanishes without an event of
// its own.
void define_status_bar(std::span<const int> widths) {
  auto& s = state();
  const std::vector<int> now(widths.begin(), widths.end());
  if (now != s.status_widths) {
    std::string event = "partes";
    for (int w : now) event += " " + std::to_string(w);
    transcript_event("Estado", event);
  }
  // Parts that showed a text are seen to go blank.
  for (std::size_t k = 0; k < s.status_texts.size(); ++k)
    if (k < now.size() && !shown(s.status_texts[k]).empty()) text_event(static_cast<int>(k) + 1, "");
  // Widths and texts change together and keep the same length, which set_status_text and
  // status_text rely on for their range checks.
  s.status_widths = now;
  s.status_texts.assign(now.size(), std::string());
  detail::backend().status_bar_changed();
}

int status_bar_parts() { return static_cast<int>(state().status_widths.size()); }

std::vector<int> status_bar_widths() { return state().status_widths; }

void set_status_text(int part, std::string_view text) {
  auto& texts = state().status_texts;
  if (part < 1 || part > static_cast<int>(texts.size())) return;
  std::string& slot = texts[static_cast<std::size_t>(part - 1)];
  // Only a visible difference counts: "Listo" followed by "Listo  " is stored but gives no event
  // and no redraw.
  const bool seen_change = shown(slot) != shown(text);
  slot = std::string(text);
  if (seen_change) {
    text_event(part, shown(text));
    detail::backend().status_bar_changed();
  }
  // The script hears of each text set on an existing part, even an unchanged one.
  detail::script_status_text(text);
}

// Returns the text as it was set, trailing blanks included, or an empty string for a part outside
// 1..parts.
std::string status_text(int part) {
  const auto& texts = state().status_texts;
  if (part < 1 || part > static_cast<int>(texts.size())) return {};
  return texts[static_cast<std::size_t>(part - 1)];
}

void set_cursor(int shape) {
  if (state().cursor == shape) return;
  state().cursor = shape;
  transcript_event("Cursor", std::to_string(shape));
  detail::backend().cursor_changed();
}

int cursor() { return state().cursor; }

}  // namespace platform
