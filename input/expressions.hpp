// The expression evaluator of the data language.
//
// A value in a data line may be written as a formula over the general
// parameters of the problem (PARAM_GEN): numbers, parameter names (matched
// as written), brackets, a leading sign, "+", "-", "*", "/", the power "**"
// or "^", and the functions abs, int, nint, log10, log, exp, tan, sin, cos,
// sqrt, asin, acos, atan, sinh, cosh, tanh (in any case).  Operators of equal
// precedence group from the left, the power included (2^3^2 is 64); the
// running value starts at 0, so a leading sign acts as a sign (-X^2 is minus
// the square of X).  Blanks have no meaning: they are removed first.
//
// The evaluation runs in double precision and says which kind of number of
// the data language the result is ("ENTE", "REAL" or "DOBL"); a text that is
// no formula has the kind "ALFA".  Errors never stop the evaluation: the
// module message records the last one and the result is then refused.
#pragma once

#include <string>
#include <string_view>

namespace input {

// Evaluates text (any length; at most 100 characters up to its last
// non-blank one).  status = 1 and kind "ENTE", "REAL" or "DOBL" when the text
// is a formula; status = 0 and kind "ALFA" when it is not (also for ".true."
// and ".false.", which are logical values).  value receives the result of
// every evaluation that ran, valid only with status 1.  notice != 0 reports a
// failed evaluation as the notice "En InterpretaFuncs" (mode "SEGUIR").
void InterpretaFuncs(std::string_view text, int& status, std::string& kind, double& value,
                     int notice);

// The module message of the last evaluation: "OK", or the text of its last
// error ("Unknown command or variable: ...", "Premature end of function" ...).
const std::string& evaluator_message();

}  // namespace input
