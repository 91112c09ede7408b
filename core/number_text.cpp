// Placing numbers into fixed-width texts.
//
// eslii and eslir choose the written form of a number (integer, fixed point
// or exponent form), eslnum computes the exact width that form needs,
// writes the number in that width and places it in the field.
#include "core/number_text.hpp"

#include <cmath>
#include <cstdio>
#include <limits>

#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"

namespace core {

namespace {

// 10^k as a 4-byte real.
float ten_to(int k) { return static_cast<float>(std::pow(10.0, k)); }

// Decimal digits of |n|, at least 1.
int digit_count(std::int64_t n) {
  std::uint64_t m = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  int k = 1;
  while (m >= 10) {
    m /= 10;
    ++k;
  }
  return k;
}

void write_errors(std::initializer_list<FmtArg> items) {
  if (FICHSES.IFERR > 0) write_list(FICHSES.IFERR, items);
}

// The edit form of the written number: "(I03  )", "(F07.2)", "(E09.4)".
std::string edit_form(char letter, int v, int d) {
  char form[16];
  if (letter == 'I')
    std::snprintf(form, sizeof form, "(I%02d  )", v);
  else
    std::snprintf(form, sizeof form, "(%c%02d.%1d)", letter, v, d);
  return form;
}

// The field [c, c+w) of the text (1-based c) lies inside it.
bool field_fits(int c, int w, const std::string& text) {
  return c >= 1 && static_cast<long long>(c) + w - 1 <= static_cast<long long>(text.size());
}

}  // namespace

int eslii(std::int32_t value, int c, int w, std::string& text, std::string_view alignment) {
  if (!field_fits(c, w, text)) {
    AVISOS_T("SEGUIR", "***ERROR en eslii. Formato fuera de rango");
    write_errors({"***ERROR Al insertar el numero entero", value});
    write_errors({"   Formato fuera de rango (", c, w, static_cast<int>(text.size()), ")"});
    return 1;
  }
  return eslnum(value, static_cast<float>(value), c, w, text, 0, "I", alignment);
}

int eslir(float x, int c, int w, int d, std::string& text, std::string_view alignment) {
  const float ax = std::fabs(x);
  char letter = 'F';
  if (d == 0) {
    letter = 'I';
  } else if (d > 0) {
    if (ax >= 1.0f) {
      const float T = x >= 0.0f ? ten_to(w - d - 1) : ten_to(w - d - 2);
      letter = ax < T ? 'F' : 'E';
    } else {
      letter = (ax > ten_to(-d) || x == 0.0f) ? 'F' : 'E';
    }
    if (letter == 'E') d = d >= 6 ? d - 4 : 2;
  }

  if (!field_fits(c, w, text) || d < 0 || d > 9 || w < d + 2) {
    write_errors({"***ERROR Al insertar el numero real", x});
    write_errors({"   Formato fuera de rango (", c, w, d, static_cast<int>(text.size()), ")"});
    return 1;
  }

  constexpr float kTwo63 = 9.223372036854775808e18f;
  if (std::isnan(x) || ax > kTwo63) {
    text.replace(static_cast<std::size_t>(c - 1), static_cast<std::size_t>(w),
                 "*" + std::string(static_cast<std::size_t>(w - 1), ' '));
    return 0;
  }
  // x = 2^63 itself is one past the largest 8-byte integer.
  const std::int64_t n = ax >= kTwo63 && x > 0.0f ? std::numeric_limits<std::int64_t>::max()
                                                   : static_cast<std::int64_t>(x);
  return eslnum(n, x, c, w, text, d, std::string_view(&letter, 1), alignment);
}

int eslnum(std::int64_t n, float x, int c, int w, std::string& text, int d, std::string_view letter,
           std::string_view alignment) {
  if (!field_fits(c, w, text) || d < 0 || d > 9) return 1;

  const char form = letter.empty() ? ' ' : letter[0];
  const int k = digit_count(n);
  int v = 0;
  switch (form) {
    case 'I':
      v = k + (n < 0 ? 1 : 0);
      break;
    case 'F':
      v = (std::fabs(x) < 1.0f ? 0 : k) + d + 1 + (x < 0.0f ? 1 : 0);
      break;
    case 'E':
      v = d + 5 + (x < 0.0f ? 1 : 0);
      break;
    default:
      write_errors({"** ERROR ** En insercion de numero"});
      write_errors({"   formato incorrecto: ", letter});
      return 1;
  }

  const auto first = static_cast<std::size_t>(c - 1);
  const auto width = static_cast<std::size_t>(w);
  if (v > w) {
    if (w > 0) text.replace(first, width, width, '*');
    return 0;
  }
  text.replace(first, width, width, ' ');

  std::string written;
  const std::string edit = edit_form(form, v, d);
  if (form == 'I') {
    written = fmt(edit, {n});
  } else if (form == 'F') {
    float y = x;
    if (std::fabs(x) < 1.0e6f) {
      // Cut, not rounded, to d decimals.
      const float scale = ten_to(d);
      y = std::trunc(x * scale) / scale;
    }
    written = fmt(edit, {y});
  } else {
    written = fmt(edit, {x});
  }
  written = padded(written, static_cast<std::size_t>(v));

  if (!alignment.empty() && alignment[0] == 'I') {
    const std::size_t start = written.find_first_not_of(' ');
    if (start != std::string::npos) text.replace(first, written.size() - start, written, start);
  } else {
    text.replace(first + width - static_cast<std::size_t>(v), static_cast<std::size_t>(v), written);
  }
  return 0;
}

std::string TextoReal12(float x) {
  const float ax = std::fabs(x);
  const auto engineering = [x] { return padded(fmt("(EN12.3)", {x}), 12); };
  // A negative number at the top of its band needs one character more than
  // the 8 of its form: it takes the next form with a decimal fewer, and the
  // engineering form past the last, rather than a field of asterisks.
  static constexpr const char* kFixed[] = {"(F8.0)", "(F8.1)", "(F8.2)", "(F8.3)"};
  const auto fixed = [&](int decimals) {
    for (int d = decimals; d >= 0; --d) {
      std::string t = fmt(kFixed[d], {x});
      if (t.find('*') == std::string::npos) return padded(t, 8) + "    ";
    }
    return engineering();
  };
  if (ax <= 1.0e-32f) return "0.0         ";
  if (ax <= 0.001f) return engineering();
  if (ax <= 1000.0f) return fixed(3);
  if (ax <= 10000.0f) return fixed(2);
  if (ax <= 100000.0f) return fixed(1);
  if (ax <= 1000000.0f) return fixed(0);
  return engineering();
}

}  // namespace core
