/*
 * Turns each event into one UTF-8 line "kind: text", kept in memory and also written to a mirror
 * file while one is open. The two are independent: clearing the list leaves the file alone.
 */
#include "platform/transcript.hpp"

#include <cstdio>
#include <memory>

#include "platform/encoding.hpp"

namespace platform {

namespace {
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
std::vector<std::string> events;
std::unique_ptr<std::FILE, FileCloser> mirror;
}  // namespace

void transcript_event(std::string_view kind, std::string_view latin1_text) {
  std::string line(kind);
  line += ": ";
  line += latin1_to_utf8(latin1_text);
  if (mirror) {
    std::fputs(line.c_str(), mirror.get());
    std::fputc('\n', mirror.get());
    // Flushed per event, so the file is current even if the program then dies.
    std::fflush(mirror.get());
  }
  events.push_back(std::move(line));
}

const std::vector<std::string>& transcript() { return events; }
void clear_transcript() { events.clear(); }

bool set_transcript_file(const std::string& path) {
  mirror.reset();
  if (path.empty()) return true;
  mirror.reset(std::fopen(path.c_str(), "w"));
  return mirror != nullptr;
}

}  // namespace platform
