/*
 * Converts texts between Latin-1 and UTF-8 and tells which of the two a file's bytes are to be
 * read as. Both the test and the conversion to Latin-1 step through the bytes with
 * sequence_length, so they agree on what valid UTF-8 is; they differ on a bad byte, which ends the
 * test but is passed through by the conversion.
 */
#include "platform/encoding.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform {

std::string latin1_to_utf8(std::string_view latin1) {
  // Most texts are plain ASCII, the same bytes in both.
  if (std::all_of(latin1.begin(), latin1.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return std::string(latin1);
  std::string out;
  out.reserve(latin1.size() + latin1.size() / 8);
  for (unsigned char c : latin1) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      // Two bytes are enough, since a Latin-1 character is at most 0xFF: 0xE9 becomes 0xC3 0xA9.
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

namespace {
// Length of the UTF-8 sequence at s[i], or 0 when it is not a valid one.
std::size_t sequence_length(std::string_view s, std::size_t i, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  std::size_t n = 0;
  if (b0 < 0x80) { cp = b0; return 1; }
  if ((b0 & 0xE0) == 0xC0) { n = 2; cp = b0 & 0x1F; }
  else if ((b0 & 0xF0) == 0xE0) { n = 3; cp = b0 & 0x0F; }
  else if ((b0 & 0xF8) == 0xF0) { n = 4; cp = b0 & 0x07; }
  else return 0;
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms and surrogates are not valid UTF-8.
  if ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) ||
      (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
    return 0;
  return n;
}
}  // namespace

std::string utf8_to_latin1(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    const std::size_t n = sequence_length(utf8, i, cp);
    if (n == 0) {
      // Only one byte is skipped, so a valid sequence right after a bad byte is still recognised.
      out.push_back(utf8[i]);
      ++i;
      continue;
    }
    out.push_back(cp <= 0xFF ? static_cast<char>(cp) : '?');
    i += n;
  }
  return out;
}

bool is_utf8_with_non_ascii(std::string_view bytes) {
  bool non_ascii = false;
  for (std::size_t i = 0; i < bytes.size();) {
    // Runs of ASCII, eight bytes at a time (large listings are mostly ASCII).
    while (i + 8 <= bytes.size()) {
      std::uint64_t word = 0;
      std::memcpy(&word, bytes.data() + i, 8);
      // Tests the top bit of all eight bytes at once, whatever the byte order.
      if ((word & 0x8080808080808080ULL) != 0) break;
      i += 8;
    }
    if (i >= bytes.size()) break;
    char32_t cp = 0;
    const std::size_t n = sequence_length(bytes, i, cp);
    if (n == 0) return false;
    if (n > 1) non_ascii = true;
    i += n;
  }
  return non_ascii;
}

std::string system_path(std::string_view latin1_path) {
  std::string p = latin1_to_utf8(latin1_path);
  // Replacing after the conversion cannot damage a character: the bytes of a multibyte UTF-8
  // sequence are all 0x80 or above, never a backslash.
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

}  // namespace platform
