// The expression evaluator: a tokenizer that eats the work text from the
// front and a recursive evaluator driven by operator precedence.
//
// The evaluation keeps a running value v, starting at 0: an operand replaces
// it, an operator combines it with its right operand.  The right operand of
// an operator takes the operands that follow it and every operator of higher
// precedence, so equal precedences group from the left.  Errors are recorded
// in the module message and the evaluation runs on to the end of the text;
// every token read removes characters, so it always ends.
#include "input/expressions.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "input/general_params.hpp"

namespace input {

using namespace core::literals;

namespace {

constexpr std::size_t kWorkChars = 100;     // longest formula, blanks removed
constexpr std::size_t kMessageChars = 255;  // module message
constexpr std::size_t kTypeChars = 10;      // token type word

constexpr double kLargestReal = 3.4028234663852886e+38;
constexpr double kLargestInteger = 2147483647.0;

constexpr std::array<std::string_view, 16> kFunctions{
    "cos",  "sin",  "tan",  "acos", "asin", "atan", "cosh", "sinh",
    "tanh", "exp",  "log",  "log10", "sqrt", "abs",  "nint", "int"};

struct Variable {
  std::string name;  // without trailing blanks
  double value = 0.0;
  std::string type;  // "ENTE", "REAL", "DOBL"
};

struct Token {
  std::string type;  // "number", "variable", "bracket", "nop", "end", an operator or a function
  double value = 0.0;
};

// Module state: one evaluation at a time.
std::string message = "OK";
std::vector<Variable> variables;
bool real_read = false;
bool double_read = false;

void set_message(std::string_view text) {
  if (core::trimmed(text).empty()) return;
  message.assign(text.substr(0, kMessageChars));
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_exponent_letter(char c) { return c == 'E' || c == 'D' || c == 'e' || c == 'd'; }

int precedence(std::string_view type) {
  if (type == "+" || type == "-") return 1;
  if (type == "*" || type == "/") return 2;
  if (type == "**" || type == "^") return 3;
  return 0;
}

bool is_operator(std::string_view type) { return precedence(type) > 0; }

bool is_function(std::string_view type) {
  for (std::string_view f : kFunctions)
    if (f == type) return true;
  return false;
}

double apply_function(std::string_view f, double x) {
  if (f == "cos") return std::cos(x);
  if (f == "sin") return std::sin(x);
  if (f == "tan") return std::tan(x);
  if (f == "acos") return std::acos(x);
  if (f == "asin") return std::asin(x);
  if (f == "atan") return std::atan(x);
  if (f == "cosh") return std::cosh(x);
  if (f == "sinh") return std::sinh(x);
  if (f == "tanh") return std::tanh(x);
  if (f == "exp") return std::exp(x);
  if (f == "log") return std::log(x);
  if (f == "log10") return std::log10(x);
  if (f == "sqrt") return std::sqrt(x);
  if (f == "abs") return std::fabs(x);
  if (f == "nint") return std::round(x);  // halves away from zero
  return std::trunc(x);                    // "int"
}

// Converts the characters of a number token.  They have passed the scan; a
// text that is still no number (a lone ".", two points, an exponent letter
// without digits) is refused.
bool convert_number(std::string_view chars, double& value) {
  std::string s(chars);
  std::size_t points = 0, digits = 0, i = 0;
  for (; i < s.size() && !is_exponent_letter(s[i]); ++i) {
    if (s[i] == '.') ++points;
    else ++digits;
  }
  if (digits == 0 || points > 1) return false;
  bool negative_exponent = false;
  if (i < s.size()) {
    s[i] = 'e';
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
      negative_exponent = s[j] == '-';
      ++j;
    }
    if (j >= s.size()) return false;
  }
  const char* first = s.data();
  const char* last = s.data() + s.size();
  const auto [end, ec] = std::from_chars(first, last, value);
  if (ec == std::errc::result_out_of_range) {
    if (!negative_exponent) return false;  // beyond the largest double
    value = 0.0;                           // below the smallest one
    return true;
  }
  return ec == std::errc{} && end == last;
}

std::size_t non_blank_count(std::string_view text) {
  std::size_t n = 0;
  for (char c : text)
    if (c != ' ') ++n;
  return n;
}

// Reads the next token and removes it from the front of text (a bracket is
// removed by its evaluation).
Token next_token(std::string& text) {
  Token t;
  while (t.type.empty() || t.type == "nop") {
    t.type.clear();
    if (text.empty() || text.front() == ' ') {
      t.type = non_blank_count(text) < 2 ? "end" : "nop";
      if (!text.empty()) text.erase(0, 1);
      continue;
    }
    const char c = text.front();
    if (is_digit(c) || c == '.') {
      std::size_t n = 0;
      while (n < text.size() && (is_digit(text[n]) || text[n] == '.')) ++n;
      if (n < text.size() && is_exponent_letter(text[n])) {
        ++n;
        if (n < text.size() && (text[n] == '+' || text[n] == '-')) ++n;
        while (n < text.size() && is_digit(text[n])) ++n;
      }
      double value = 0.0;
      if (!convert_number(std::string_view(text).substr(0, n), value))
        set_message("Unknown input: " + text);
      t.type = "number";
      t.value = value;
      text.erase(0, n);
    } else if (c == '+' || c == '-' || c == '*' || c == '/' || c == '^') {
      if (text.starts_with("**")) {
        t.type = "**";
      } else {
        t.type = std::string(1, c);
      }
      text.erase(0, t.type.size());
    } else if (is_letter(c)) {
      const std::string head = core::lower_az(std::string_view(text).substr(0, 8));
      std::string_view function;
      for (std::string_view f : kFunctions)
        if (head.starts_with(std::string(f) + "(") && f.size() > function.size()) function = f;
      if (!function.empty()) {
        t.type = function;
        text.erase(0, function.size());
        continue;
      }
      const Variable* found = nullptr;
      for (const Variable& v : variables) {
        if (v.name.empty() || !text.starts_with(v.name)) continue;
        const std::size_t k = v.name.size();
        const bool ends = k == text.size() || std::string_view(")+-*/^ ").find(text[k]) !=
                                                   std::string_view::npos;
        if (ends && (found == nullptr || k > found->name.size())) found = &v;
      }
      if (found != nullptr) {
        t.type = "variable";
        t.value = found->value;
        if (found->type == "REAL") real_read = true;
        if (found->type == "DOBL") double_read = true;
        text.erase(0, found->name.size());
      } else {
        set_message("Unknown command or variable: " + text);
        text.erase(0, 1);
      }
    } else if (c == '(') {
      t.type = "bracket";
    } else {
      set_message("Unknown input: " + text);
      text.erase(0, 1);
      t.type = non_blank_count(text) < 2 ? "end" : "nop";
    }
  }
  return t;
}

// The next token, read from a copy: the text keeps it.
Token peek_token(const std::string& text) {
  std::string copy = text;
  return next_token(copy);
}

double evaluate_text(std::string text);
double evaluate(const Token& token, double v, std::string& text);

// The right operand of op: the operands after it and every operator of
// higher precedence.
double right_operand(std::string_view op, std::string& text) {
  double w = 0.0;
  if (peek_token(text).type == "end") {
    set_message("Premature end of function");
    return 0.0;
  }
  for (;;) {
    const Token p = peek_token(text);
    if (p.type == "end") break;
    if (precedence(p.type) != 0 && precedence(p.type) <= precedence(op)) break;
    const Token t = next_token(text);
    w = evaluate(t, w, text);
  }
  return w;
}

// The bracket at the front of text: its contents evaluated as a text of
// their own; the whole bracketed part is removed.
double evaluate_bracket(std::string& text) {
  int depth = 0;
  std::size_t close = std::string::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')' && --depth == 0) {
      close = i;
      break;
    }
  }
  if (close == std::string::npos) {
    set_message("Unbalanced brackets: " + text);
    text.clear();  // nothing after an open bracket can be evaluated
    return 0.0;
  }
  if (close == 1) {
    set_message("Empty brackets encountered: " + text);
    text.erase(0, 2);
    return 0.0;
  }
  std::string inside = text.substr(1, close - 1);
  text.erase(0, close + 1);
  return evaluate_text(std::move(inside));
}

double evaluate(const Token& token, double v, std::string& text) {
  const std::string_view type = token.type;
  if (type == "number" || type == "variable") return token.value;
  if (type == "end" || type == "nop") return v;
  if (type == "bracket") return evaluate_bracket(text);
  if (is_operator(type)) {
    const double w = right_operand(type, text);
    if (type == "+") return v + w;
    if (type == "-") return v - w;
    if (type == "*") return v * w;
    if (type == "/") return v / w;
    return std::pow(v, w);
  }
  if (is_function(type)) {
    const Token bracket = next_token(text);
    return apply_function(type, evaluate(bracket, v, text));
  }
  set_message("Unknown input: " + core::padded(type, kTypeChars));
  return v;
}

double evaluate_text(std::string text) {
  double v = 0.0;
  Token t;
  do {
    t = next_token(text);
    v = evaluate(t, v, text);
  } while (t.type != "end");
  return v;
}

// The variable table of this evaluation: the general parameters in their
// order, and at least two entries.  The fillers match a formula that names
// them with the value 0.
void build_variables() {
  variables.clear();
  for (int i = 1; i <= PARAM_GEN.N; ++i) {
    const ParamGen::Entry& p = PARAM_GEN.entry(i);
    variables.push_back({std::string(core::trimmed(p.name_text())), p.value,
                         std::string(core::trimmed(p.type_text()))});
  }
  if (variables.empty()) variables.push_back({"zzzz", 0.0, ""});
  if (variables.size() == 1) variables.push_back({"yyyy", 0.0, ""});
}

std::string remove_blanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != ' ') out.push_back(c);
  return out;
}

std::string result_kind(const std::string& work, double v) {
  std::string kind = "ENTE";
  const double a = std::fabs(v);
  if (a > kLargestReal)
    kind = "DOBL";
  else if (a > kLargestInteger || v != std::trunc(v))
    kind = "REAL";
  if (work.find('.') != std::string::npos) kind = "REAL";
  if (real_read) kind = "REAL";
  if (double_read) kind = "DOBL";
  if ((kind == "REAL" || kind == "DOBL") && work.size() > 6 && work.ends_with(')') &&
      (work.starts_with("int(") || work.starts_with("nint(")))
    kind = "ENTE";
  return kind;
}

}  // namespace

const std::string& evaluator_message() { return message; }

void InterpretaFuncs(std::string_view text, int& status, std::string& kind, double& value,
                     int notice) {
  kind = "ALFA";
  status = 0;
  real_read = false;
  double_read = false;

  const std::string_view t = core::trimmed(text);
  if (t.empty() || t.size() > kWorkChars) return;

  const std::string work = remove_blanks(t);
  try {
    build_variables();
  } catch (const std::bad_alloc& e) {
    core::write_record(core::kScreenUnit,
                       std::string("Colocación de memoria de variables(n) ha fallado:"_l1) + e.what());
    return;
  }
  if (work == ".true." || work == ".false.") return;

  message = "OK";
  value = evaluate_text(work);
  // A division by zero or a function outside its domain gives no number: the
  // text is then no usable value (a model must not take an infinity or a NaN
  // as data).
  if (message.starts_with("OK") && !std::isfinite(value)) message = "No numeric result: " + work;

  if (!message.starts_with("OK")) {
    if (notice != 0) core::AVISOS_T("SEGUIR", "En InterpretaFuncs");
    return;
  }
  status = 1;
  kind = result_kind(work, value);
}

}  // namespace input
