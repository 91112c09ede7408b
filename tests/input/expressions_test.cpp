#include "input/expressions.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "input/general_params.hpp"
#include "standard_files.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kErr = 61, kAvs = 62;

// A parameter table of its own and the errors and warnings files, so that
// the notice of a refused formula can be seen.
class Expressions : public testing::Test {
 protected:
  void SetUp() override {
    core::FICHSES = {};
    core::ESTADO = {};
    core::STATUS = 0;
    ASSERT_NO_FATAL_FAILURE(files_.open());
    core::FICHSES.IFEVD = kAvs;
    input::PARAM_GEN.clear();
  }

  void TearDown() override {
    files_.close();
    core::FICHSES = {};
    input::PARAM_GEN.clear();
  }

  static void add(std::string_view name, std::string_view type, double value) {
    input::ParamGen& t = input::PARAM_GEN;
    auto& e = t.entries[static_cast<std::size_t>(t.N++)];
    core::put_field(e.name.data(), e.name.size(), name);
    core::put_field(e.type.data(), e.type.size(), type);
    e.value = value;
  }

  std::string warnings() {
    core::flush_unit(kAvs);
    std::ifstream in(path("p.avs"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  std::string path(const std::string& leaf) const { return files_.path(leaf); }
  testsupport::StandardFiles files_{"vortane_expr", {.err = kErr, .avs = kAvs}, testsupport::kLeavesByKind};
};

struct Evaluated {
  int status = -1;
  std::string kind;
  double value = -999.0;
};

Evaluated eval(std::string_view text, int notice = 0) {
  Evaluated r;
  input::InterpretaFuncs(text, r.status, r.kind, r.value, notice);
  return r;
}

struct Case {
  const char* text;
  double value;
  const char* kind;
};

TEST_F(Expressions, ValuesAndKindsOfTheEdgeTable) {
  add("L", "REAL", 3.0);
  add("X", "ENTE", 3.0);
  add("D", "DOBL", 0.5);
  const Case cases[] = {
      {"2+3*4", 14, "ENTE"},
      {"2*3+4", 10, "ENTE"},
      {"(2+3)*4", 20, "ENTE"},
      {"7/2", 3.5, "REAL"},
      {"10/5", 2, "ENTE"},
      {"4.0", 4, "REAL"},  // the text holds a "."
      {"nint(2.6)", 3, "ENTE"},
      {"nint(-2.5)", -3, "ENTE"},  // halves away from zero
      {"int(-2.7)", -2, "ENTE"},
      {"2**3", 8, "ENTE"},
      {"2^3", 8, "ENTE"},
      {"2^3^2", 64, "ENTE"},  // equal precedence groups from the left
      {"1.5d2", 150, "REAL"},
      {"1.5E2", 150, "REAL"},
      {"SQRT(4)", 2, "ENTE"},
      {"sqrt(4)", 2, "ENTE"},
      {"Abs(-3)+LOG10(1000)", 6, "ENTE"},
      {"-3+4", 1, "ENTE"},
      {"-X^2", -9, "ENTE"},  // minus the square
      {"2*X^2", 18, "ENTE"},
      {"(1+X)^2/2", 8, "ENTE"},
      {" 2 +  X ", 5, "ENTE"},  // blanks have no meaning
      {"3000000000", 3000000000.0, "REAL"},
      {"1.0e40", 1.0e40, "REAL"},  // the "." rule comes after the size rule
      {"1e40", 1.0e40, "DOBL"},
      {"2*L", 6, "REAL"},
      {"int(2*L)", 6, "ENTE"},
      {"nint(L/2)", 2, "ENTE"},
      {"int(L)+1", 4, "REAL"},  // does not end with its bracket
      {"X*D", 1.5, "DOBL"},
      {"L*D", 1.5, "DOBL"},  // a DOBL parameter outranks a REAL one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Evaluated r = eval(c.text);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_DOUBLE_EQ(r.value, c.value);
    EXPECT_EQ(input::evaluator_message(), "OK");
  }
}

TEST_F(Expressions, FunctionsApplyToTheirBracketOnly) {
  add("X", "REAL", 0.5);
  EXPECT_DOUBLE_EQ(eval("SIN(X)^2").value, std::sin(0.5) * std::sin(0.5));
  EXPECT_DOUBLE_EQ(eval("cosh(X)*2").value, 2 * std::cosh(0.5));
  EXPECT_DOUBLE_EQ(eval("exp(log(X))").value, std::exp(std::log(0.5)));
  EXPECT_DOUBLE_EQ(eval("atan(1)*4").value, std::atan(1.0) * 4);
}

TEST_F(Expressions, ParametersAreMatchedAsWrittenAndTheLongestNameWins) {
  add("b", "ENTE", 2.0);
  add("L", "ENTE", 5.0);
  add("L1", "ENTE", 7.0);
  EXPECT_DOUBLE_EQ(eval("b+1").value, 3.0);
  EXPECT_EQ(eval("B+1").status, 0);  // upper case names another parameter
  EXPECT_DOUBLE_EQ(eval("L1*2").value, 14.0);
  EXPECT_DOUBLE_EQ(eval("L*2").value, 10.0);
  EXPECT_EQ(eval("L2*2").status, 0);  // "L" does not match: a "2" follows it
}

// The fillers of a short table are matched like parameters and are worth 0
// (an unset value would make the result depend on memory).
TEST_F(Expressions, FillerNamesOfAShortTableAreZero) {
  const Evaluated none = eval("zzzz+1");
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.kind, "ENTE");
  EXPECT_DOUBLE_EQ(none.value, 1.0);
  EXPECT_EQ(eval("yyyy").status, 1);
  add("a1", "ENTE", 4.0);  // the second entry is still a filler
  const Evaluated one = eval("yyyy*3+a1");
  EXPECT_EQ(one.status, 1);
  EXPECT_DOUBLE_EQ(one.value, 4.0);
  EXPECT_EQ(eval("zzzz").status, 0);
}

TEST_F(Expressions, LogicalValuesAndLongTextsAreNotEvaluated) {
  for (const char* t : {".true.", ".false.", "  .true.  "}) {
    const Evaluated r = eval(t);
    EXPECT_EQ(r.status, 0) << t;
    EXPECT_EQ(r.kind, "ALFA");
    EXPECT_EQ(r.value, -999.0);  // untouched
  }
  EXPECT_EQ(eval(std::string(101, '1')).status, 0);
  EXPECT_EQ(eval(std::string(101, '1')).kind, "ALFA");
  EXPECT_EQ(eval(std::string(100, '1') + "     ").status, 1);  // blanks after the text do not count
  EXPECT_EQ(eval("").status, 0);
}

TEST_F(Expressions, RefusedFormulasAndTheirMessages) {
  add("Q1", "ENTE", 1.0);
  struct Bad {
    const char* text;
    const char* message;  // beginning of the module message
  };
  const Bad cases[] = {
      {"(2+3", "Unbalanced brackets: (2+3"},
      {"2*()", "Empty brackets encountered: ()"},
      {"2+", "Premature end of function"},
      {"2+#3", "Unknown input: #3"},
      {"foo(2)", "Unknown command or variable: "},
      {"sin2", "Unknown command or variable: "},  // a function needs its bracket
      {"Q*2", "Unknown command or variable: Q*2"},
      {"2)", "Unknown input: )"},
      {"1.2.3", "Unknown input: "},
      {"2e+", "Unknown input: "},
      {".", "Unknown input: "},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.text);
    const Evaluated r = eval(c.text);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.kind, "ALFA");
    EXPECT_TRUE(input::evaluator_message().starts_with(c.message)) << input::evaluator_message();
  }
  EXPECT_EQ(warnings().find("En InterpretaFuncs"), std::string::npos);  // notices off
}

TEST_F(Expressions, TheNoticeIsSentOnlyWhenAsked) {
  EXPECT_EQ(eval("2+", 1).status, 0);
  EXPECT_NE(warnings().find(" En InterpretaFuncs"), std::string::npos);
  EXPECT_EQ(core::ESTADO.CONTADOR_AVISOS, 0);  // "SEGUIR" is not counted
  // A good formula after a bad one starts from "OK" again.
  EXPECT_EQ(eval("2+2", 1).status, 1);
  EXPECT_EQ(input::evaluator_message(), "OK");
}

// A division by zero or a function outside its domain gives no number, so the
// text is not a value: the word stays a word and the reader refuses it.
TEST_F(Expressions, DivisionByZeroAndDomainErrorsAreNoValue) {
  for (const char* text : {"1/0", "sqrt(-1)", "log(0)", "-1/0"}) {
    const Evaluated r = eval(text);
    EXPECT_EQ(r.status, 0) << text;
    EXPECT_EQ(r.kind, "ALFA") << text;
    EXPECT_TRUE(input::evaluator_message().starts_with("No numeric result: ")) << text;
  }
}

}  // namespace
