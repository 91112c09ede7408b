// Words of a line of the resource files and of the script: blank-separated
// words, a text between double quotes is one word (without its quotes; \"
// inside it is a double quote), and '#' outside quotes starts a comment.
#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::detail {

struct Word {
  std::string text;
  bool quoted = false;
};

// Splits a line; false when a quote is left open.
inline bool split_words(std::string_view line, std::vector<Word>& words) {
  words.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      // Inside a text, \" is a double quote.
      std::string text;
      std::size_t end = i + 1;
      for (; end < line.size() && line[end] != '"'; ++end) {
        if (line[end] == '\\' && end + 1 < line.size() && line[end + 1] == '"') ++end;
        text += line[end];
      }
      if (end >= line.size()) return false;
      words.push_back({std::move(text), true});
      i = end + 1;
    } else {
      std::size_t end = i;
      while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' &&
             line[end] != '\n' && line[end] != '"')
        ++end;
      words.push_back({std::string(line.substr(i, end - i)), false});
      i = end;
    }
  }
  return true;
}

// An unquoted word that is a whole integer.
inline std::optional<int> word_integer(const Word& w) {
  if (w.quoted || w.text.empty()) return std::nullopt;
  int value = 0;
  const char* first = w.text.data();
  const char* last = first + w.text.size();
  if (*first == '+') ++first;
  const auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || ptr != last) return std::nullopt;
  return value;
}

// An unquoted word that is a whole decimal number.
inline std::optional<double> word_real(const Word& w) {
  if (w.quoted || w.text.empty()) return std::nullopt;
  double value = 0;
  const char* first = w.text.data();
  const char* last = first + w.text.size();
  const auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || ptr != last) return std::nullopt;
  return value;
}

}  // namespace platform::detail
