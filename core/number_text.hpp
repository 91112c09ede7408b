// Placing numbers into fixed-width texts.
//
// Messages, status-bar texts, table cells and labels are fixed-width texts
// into which numbers are written at given columns.  A number that does not
// fit its field shows as asterisks rather than being cut.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// Writes the integer into text columns c..c+w-1 (1-based); alignment "I"
// left, anything else right.  0, or 1 when the field lies outside the text.
int eslii(std::int32_t value, int c, int w, std::string& text, std::string_view alignment);

// Writes the real with d decimals, as an integer, in fixed form or in
// exponent form by its magnitude.  0, or 1 for a field outside the text.
int eslir(float x, int c, int w, int d, std::string& text, std::string_view alignment);

// The common inserter of eslii and eslir: n is the value as an integer (the
// real truncated), letter "I", "F" or "E".
int eslnum(std::int64_t n, float x, int c, int w, std::string& text, int d, std::string_view letter,
           std::string_view alignment);

// The 12-character label text of a real.
std::string TextoReal12(float x);

}  // namespace core
