// The transcript of the headless backend.
//
// What a person would have seen on the screen (message boxes, window titles,
// status-bar texts, menu and toolbar changes, dialogs) is written here as one
// line per event, in UTF-8.  Tests read it back; the program can mirror it
// to a file (--transcript).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Appends one event; the text is Latin-1 and is stored as UTF-8.
void transcript_event(std::string_view kind, std::string_view latin1_text);

// All events so far, each "kind: text".
const std::vector<std::string>& transcript();
void clear_transcript();

// Mirrors every later event to a file (UTF-8, one line each); an empty path
// stops the mirroring.  Returns false when the file cannot be opened.
bool set_transcript_file(const std::string& path);

}  // namespace platform
