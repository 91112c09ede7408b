/*
 * Cuts, pads, trims, compares and case-converts texts byte by byte; comparison and path conversion
 * both drop trailing blanks through trimmed.
 */
#include "core/text.hpp"

#include <algorithm>
#include <cstring>

#include "platform/encoding.hpp"

namespace core {

std::string padded(std::string_view s, std::size_t n) {
  std::string out(n, ' ');
  // An empty view may hold a null pointer, which memcpy must not get even for zero bytes.
  if (const std::size_t k = std::min(n, s.size()); k > 0) std::memcpy(out.data(), s.data(), k);
  return out;
}

std::string_view trimmed(std::string_view s) {
  const auto end = s.find_last_not_of(' ');
  // "AB  " gives end 1, so 2 bytes stay; the view points into the caller's bytes, which must
  // outlive it.
  return end == std::string_view::npos ? std::string_view{} : s.substr(0, end + 1);
}

bool same_text(std::string_view a, std::string_view b) { return trimmed(a) == trimmed(b); }

std::string upper_az(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string lower_az(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

void put_field(char* dest, std::size_t n, std::string_view src) {
  const std::size_t k = std::min(n, src.size());
  if (k > 0) std::memcpy(dest, src.data(), k);
  // With n 5 and "AB", k is 2 and three blanks follow; no NUL is added.
  std::memset(dest + k, ' ', n - k);
}

std::string host_path(std::string_view program_path) {
  return platform::system_path(trimmed(program_path));
}

}  // namespace core
