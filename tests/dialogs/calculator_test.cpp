// The calculator dialog 136: values over the general parameters in 15
// characters of 7 significant digits, and "error" for what is no formula.
#include "dialogs/calculator.hpp"

#include <gtest/gtest.h>

#include "input/general_params.hpp"
#include "tables_fixture.hpp"

namespace {

using namespace tables_test;
namespace d = dialogs;

// LUZ is the only parameter defined, so "ANCHO+1" fails on an unknown name while "2*" fails as an
// incomplete formula.
TEST(CalculatorResult, SevenSignificantDigitsInFifteenCharactersOrError) {
  input::PARAM_GEN.clear();
  ASSERT_EQ(input::AnadeParamG("LUZ", "DOBL", 12.0, "x"), 0);
  struct Caso {
    std::string_view expression, shown;
  };
  // Only the exponent form fills the 15 characters: 12**10 is 61917364224, shown as 0.6191736e+11.
  // The other values stop at 11 characters, without trailing blanks.
  for (const Caso& c : {Caso{"  2*LUZ", "   24.00000"}, Caso{"1/3", "  0.3333333"}, Caso{"LUZ**10", "  0.6191736e+11"},
                        Caso{"sqrt(LUZ*3)", "   6.000000"}, Caso{"2*", "error"}, Caso{"ANCHO+1", "error"}})
    EXPECT_EQ(d::ResultadoCalculadora(c.expression), c.shown) << c.expression;
  // The parameters are global, so LUZ is removed before another test can see it.
  input::PARAM_GEN.clear();
}

class Calculator : public Tables {};

TEST_F(Calculator, EvaluatesOnEnterInItsExpressionField) {
  ASSERT_NO_FATAL_FAILURE(load("cercha.dvt", kCercha, false));
  // Done after the load, so that CANTO is the only parameter whatever the problem file brought in.
  input::PARAM_GEN.clear();
  ASSERT_EQ(input::AnadeParamG("CANTO", "REAL", 0.5, "x"), 0);
  std::vector<std::string> seen;
  // Runs at each "repintar 0" of the script and records the expression, the result and the field
  // with the focus.
  const auto snapshot = [&] {
    seen.push_back(platform::field_text(d::kDialogoCalculadora, d::kCampoExpresion) + " = " +
                   platform::field_text(d::kDialogoCalculadora, d::kCampoResultado) + " @" +
                   std::to_string(platform::field_focus(d::kDialogoCalculadora)));
  };
  // "intro" with a text types it and presses Enter, "cambia" only types, and "intro" alone presses
  // Enter on what is there. So 0.5*4 gives 2.000000, which stays beside "CANTO/" until the second
  // Enter turns it into "error".
  run(40200,
      "repintar 0\ndialogo 136 intro 1263 \"CANTO*4\"\nrepintar 0\ndialogo 136 cambia 1263 \"CANTO/\"\nrepintar 0\n"
      "dialogo 136 intro 1263\nrepintar 0\ndialogo 136 boton 2\n",
      snapshot);
  input::PARAM_GEN.clear();
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_FALSE(platform::dialog_loaded(d::kDialogoCalculadora));
  // Typing alone evaluates nothing; Enter does.
  EXPECT_EQ(seen, (std::vector<std::string>{"0 = 0 @1257", "CANTO*4 =    2.000000 @1257", "CANTO/ =    2.000000 @1257",
                                            "CANTO/ = error @1257"}));
  const platform::WindowMetrics m = platform::window_metrics(platform::kMainWindow);
  const auto& t = platform::transcript();
  // The dialog is placed from the main window's metrics: its left edge 124 pixels left of the
  // client area's centre, its top 40 below the window's outer edge.
  const std::string shown = "Dialogo: 136 mostrado no modal \"Calculadora\" en " +
                            std::to_string(m.client_x + m.client_width / 2 - 124) + " " + std::to_string(m.outer_y + 40);
  EXPECT_NE(std::find(t.begin(), t.end(), shown), t.end());
}

}  // namespace
