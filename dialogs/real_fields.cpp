// Real numbers in dialog fields: shown in a format, read back without loss.
#include "dialogs/real_fields.hpp"

#include <charconv>
#include <cmath>

#include "core/format.hpp"
#include "core/text.hpp"
#include "platform/toolkit.hpp"

namespace dialogs {

// Formats reals for dialog fields and reads them back by formatting the old value again and
// comparing texts, so lee_real needs the same value and format that pon_real was given.
std::string texto_real(double value, std::string_view format) {
  std::string t = core::fmt(format, {value});
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

void pon_real(int dialog, int field, double value, std::string_view format) {
  platform::set_field_text(dialog, field, texto_real(value, format));
}

double lee_real(int dialog, int field, double value, std::string_view format) {
  const std::string text = platform::field_text(dialog, field);
  if (text == texto_real(value, format)) return value;
  std::string t(core::trimmed(text));
  // std::from_chars accepts neither a "d" exponent nor a leading plus: "+1.5D3" becomes "1.5e3",
  // 1500.
  for (char& c : t)
    if (c == 'd' || c == 'D') c = 'e';
  if (!t.empty() && t.front() == '+') t.erase(0, 1);
  double v = 0.0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // Trailing characters count as failure, so "12abc" keeps the old value.
  if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return value;
  return v;
}

}  // namespace dialogs
