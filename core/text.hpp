// Texts of the program: Latin-1 byte strings with fixed-length meaning.
//
// A text field has a declared length and is blank-padded; two texts are
// equal when they differ only in trailing blanks; upper-casing touches the
// letters a..z only.  Literals with accents are written in UTF-8 in the
// source and turned into Latin-1 at compile time with the _l1 suffix:
//
//     using namespace core::literals;
//     std::string_view t = "Atención"_l1;   // 8 Latin-1 bytes
//
// A few report lines keep their accented letters in code page 850; their
// literals take the _cp850 suffix instead ("ó" becomes the byte 0xA2).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace core {

namespace detail {

template <std::size_t N>
struct Utf8Literal {
  char bytes[N]{};
  consteval Utf8Literal(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = s[i];
  }
};

// Number of Latin-1 characters of a UTF-8 literal (without its final NUL).
template <std::size_t N>
consteval std::size_t latin1_length(const Utf8Literal<N>& lit) {
  std::size_t n = 0;
  for (std::size_t i = 0; i + 1 < N; ++i)
    if ((static_cast<unsigned char>(lit.bytes[i]) & 0xC0) != 0x80) ++n;
  return n;
}

template <Utf8Literal L>
consteval std::array<char, latin1_length(L)> latin1_of() {
  std::array<char, latin1_length(L)> out{};
  std::size_t o = 0;
  for (std::size_t i = 0; i + 1 < sizeof(L.bytes);) {
    const auto b = static_cast<unsigned char>(L.bytes[i]);
    if (b < 0x80) {
      out[o++] = static_cast<char>(b);
      ++i;
    } else if ((b & 0xE0) == 0xC0) {
      const auto b1 = static_cast<unsigned char>(L.bytes[i + 1]);
      const unsigned cp = ((b & 0x1Fu) << 6) | (b1 & 0x3Fu);
      if (cp > 0xFF) throw "character outside Latin-1 in a _l1 literal";
      out[o++] = static_cast<char>(cp);
      i += 2;
    } else {
      throw "character outside Latin-1 in a _l1 literal";
    }
  }
  return out;
}

template <Utf8Literal L>
inline constexpr auto latin1_storage = latin1_of<L>();

// The code-page 850 byte of a Latin-1 character: ASCII as it is, the
// Spanish letters and signs by the code page's table.
consteval char cp850_of(char latin1) {
  const auto c = static_cast<unsigned char>(latin1);
  if (c < 0x80) return latin1;
  constexpr std::array<std::pair<unsigned char, unsigned char>, 18> table{{{0xE1, 0xA0},  // á
                                                                           {0xE9, 0x82},  // é
                                                                           {0xED, 0xA1},  // í
                                                                           {0xF3, 0xA2},  // ó
                                                                           {0xFA, 0xA3},  // ú
                                                                           {0xF1, 0xA4},  // ñ
                                                                           {0xD1, 0xA5},  // Ñ
                                                                           {0xFC, 0x81},  // ü
                                                                           {0xC1, 0xB5},  // Á
                                                                           {0xC9, 0x90},  // É
                                                                           {0xCD, 0xD6},  // Í
                                                                           {0xD3, 0xE0},  // Ó
                                                                           {0xDA, 0xE9},  // Ú
                                                                           {0xA1, 0xAD},  // ¡
                                                                           {0xBF, 0xA8},  // ¿
                                                                           {0xBA, 0xA7},   // º
                                                                           {0xAA, 0xA6},   // ª
                                                                           {0xDC, 0x9A}}};  // Ü
  for (const auto& [from, to] : table)
    if (from == c) return static_cast<char>(to);
  throw "character without a code-page 850 byte in a _cp850 literal";
}

template <Utf8Literal L>
consteval std::array<char, latin1_length(L)> cp850_of_literal() {
  std::array<char, latin1_length(L)> out = latin1_of<L>();
  for (char& c : out) c = cp850_of(c);
  return out;
}

template <Utf8Literal L>
inline constexpr auto cp850_storage = cp850_of_literal<L>();

}  // namespace detail

namespace literals {
// "Página"_l1: the Latin-1 bytes of a UTF-8 source literal.
template <detail::Utf8Literal L>
constexpr std::string_view operator""_l1() {
  return {detail::latin1_storage<L>.data(), detail::latin1_storage<L>.size()};
}
// "comprobación"_cp850: the same letters in code page 850, for the few
// report lines that the program writes in that code page.
template <detail::Utf8Literal L>
constexpr std::string_view operator""_cp850() {
  return {detail::cp850_storage<L>.data(), detail::cp850_storage<L>.size()};
}
}  // namespace literals

// The text cut or blank-padded to exactly n characters.
std::string padded(std::string_view s, std::size_t n);

// The text without its trailing blanks.
std::string_view trimmed(std::string_view s);

// Equal as fixed-length texts: trailing blanks do not count.
bool same_text(std::string_view a, std::string_view b);

// Upper case of a..z only; every other byte stays as it is.
std::string upper_az(std::string_view s);
// Lower case of A..Z only.
std::string lower_az(std::string_view s);

// Copies src into the field dest[0, n): cut, or padded with blanks.
void put_field(char* dest, std::size_t n, std::string_view src);

// The file-system path of a program path: '\' becomes '/', trailing blanks
// go, and the Latin-1 name becomes the UTF-8 name that Linux stores.
std::string host_path(std::string_view program_path);

}  // namespace core
