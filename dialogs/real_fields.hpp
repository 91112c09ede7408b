// Real numbers in the edit fields of the option and tool dialogs.
//
// A field shows its value in the dialog's format; reading it back gives the
// value put while the text stands as it was written (the format's rounding
// never changes a value the user left alone), otherwise the number the user
// typed (a Fortran "d" exponent allowed); a text that is no number keeps
// the value.
#pragma once

#include <string>
#include <string_view>

namespace dialogs {

// The text a real takes in a format ("(F10.3)", "(en12.3)" ...), trailing
// blanks removed.
std::string texto_real(double value, std::string_view format);

// Puts texto_real(value, format) into the field.
void pon_real(int dialog, int field, double value, std::string_view format);

// The field's value: value while its text is texto_real(value, format), the
// number typed otherwise, value again when the text is no number.
double lee_real(int dialog, int field, double value, std::string_view format);

}  // namespace dialogs
