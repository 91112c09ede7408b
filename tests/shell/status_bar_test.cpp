// The status bar: the widths of its two forms, its texts and its clearing.
#include "shell/status_bar.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/windows.hpp"
#include "platform/toolkit.hpp"

namespace {

// Starts from a reset toolkit and default window state. The main window has to be placed before
// MideVentanaPrincipal, which measures it; 808 x 764 outside leaves a client area of 800 x 700
// pixels.
class StatusBar : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::reset_toolkit();
    shell::CONTROL_GEN = {};
    shell::VENTANAS = {};
    platform::place_main_window(0, 0, 808, 764, 0, 167);
    shell::EscalaPantalla();
    shell::MideVentanaPrincipal();
  }
  void TearDown() override { platform::reset_toolkit(); }
};

std::vector<int> first_five(const std::vector<int>& w) { return {w.begin(), w.begin() + 5}; }

TEST_F(StatusBar, FormsGiveTheirWidthsAndTheLastPartTakesTheRest) {
  struct Case {
    int form;
    std::vector<int> widths;
  };
  // The sixth width is not listed but follows from the sum: form 1 leaves 9999 - 8179 = 1820
  // units, form 2 leaves 9999 - 8451 = 1548.
  for (const Case& c : {Case{1, {999, 1636, 1636, 1454, 2454}}, Case{2, {999, 45, 2090, 2227, 3090}}}) {
    SCOPED_TRACE(c.form);
    EXPECT_EQ(shell::DefBarraEstado(c.form), 0);
    const std::vector<int> w = platform::status_bar_widths();
    // Has to stop the test on failure, because first_five reads five elements without checking the
    // size.
    ASSERT_EQ(w.size(), 6u);
    EXPECT_EQ(first_five(w), c.widths);
    int sum = 0;
    for (int x : w) sum += x;
    EXPECT_EQ(sum, 9999);
    EXPECT_EQ(shell::CONTROL_GEN.NPartesBarra, 6);
  }
}

TEST_F(StatusBar, LayingOutClearsThePartsAndAnotherFormChangesNothing) {
  shell::DefBarraEstado(1);
  shell::EscBarraEstado(6, "TEXTO", "Leyendo datos", 0);
  shell::DefBarraEstado(2);
  EXPECT_EQ(platform::status_text(6), std::string(80, ' '));

  // Gives part 6 a text, so that a refused form that still cleared the bar would be noticed.
  shell::EscBarraEstado(6, "TEXTO", "Paso", 0);
  const auto before = platform::status_bar_widths();
  EXPECT_EQ(shell::DefBarraEstado(3), 1);
  EXPECT_EQ(platform::status_bar_widths(), before);
  EXPECT_EQ(platform::status_text(6), "Paso");
}

TEST_F(StatusBar, TextsAreTrimmedAndCutAtEightyCharacters) {
  shell::DefBarraEstado(1);
  std::string long_text;
  for (int i = 0; i < 120; ++i) long_text += static_cast<char>('a' + i % 26);
  shell::EscBarraEstado(6, "TEXTO", long_text, 0);
  EXPECT_EQ(platform::status_text(6), long_text.substr(0, 80));

  // Only the blanks at the end go; the two inside the text stay.
  shell::EscBarraEstado(2, "TEXTO", "CPU:  12.5   ", 0);
  EXPECT_EQ(platform::status_text(2), "CPU:  12.5");
}

TEST_F(StatusBar, NumbersAreWrittenInElevenColumns) {
  shell::DefBarraEstado(1);
  shell::EscBarraEstado(3, "NUMERO", "ignorado", -5);
  EXPECT_EQ(platform::status_text(3), "         -5");
  shell::EscBarraEstado(4, "NUMERO", "", 1234567890);
  EXPECT_EQ(platform::status_text(4), " 1234567890");
  // The number's eleven columns follow the text directly: 9 letters, 9 blanks and two digits, 20
  // characters in all.
  shell::EscBarraEstado(5, "TEXNUM", "Iteracion", 12);
  EXPECT_EQ(platform::status_text(5), "Iteracion         12");
  // 75 + 11 = 86 characters are cut at 80, which leaves five columns of the number, all of them
  // blank.
  shell::EscBarraEstado(5, "TEXNUM", std::string(75, 'x'), 12);
  EXPECT_EQ(platform::status_text(5), std::string(75, 'x') + "     ");
}

TEST_F(StatusBar, ClearingWithAnyPartNumberBlanksEveryPart) {
  shell::DefBarraEstado(1);
  for (int k = 1; k <= 6; ++k) shell::EscBarraEstado(k, "TEXTO", "algo", 0);
  shell::EscBarraEstado(99, "LIMPIA", "", 0);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(platform::status_text(k), std::string(80, ' ')) << k;
}

TEST_F(StatusBar, UnknownModesAndPartsWriteNothing) {
  shell::DefBarraEstado(1);
  shell::EscBarraEstado(6, "TEXTO", "antes", 0);
  // The mode has to match as a whole: "TEXT" is one letter short of a known mode and "NUMEROS" one
  // letter too long.
  shell::EscBarraEstado(6, "TEXT", "despues", 0);
  shell::EscBarraEstado(6, "NUMEROS", "", 7);
  shell::EscBarraEstado(0, "TEXTO", "cero", 0);
  shell::EscBarraEstado(7, "TEXTO", "siete", 0);
  EXPECT_EQ(platform::status_text(6), "antes");
}

TEST_F(StatusBar, WritingKeepsTheCurrentWindow) {
  shell::DefBarraEstado(1);
  const int child = platform::open_child_window(18, true, 0, 0, 5000, 5000, "");
  platform::select_window(child);
  shell::EscBarraEstado(6, "TEXTO", "Dibujando", 0);
  shell::DefBarraEstado(1);
  EXPECT_EQ(platform::current_window(), child);
}

TEST_F(StatusBar, EqualPartsOfTheNumberAsked) {
  shell::DefBarraEstadoN(4);
  // 9999 / 4 truncates to 2499. Unlike the numbered forms, the last part does not take the 3 units
  // left over.
  EXPECT_EQ(platform::status_bar_widths(), (std::vector<int>{2499, 2499, 2499, 2499}));
  EXPECT_EQ(shell::CONTROL_GEN.NPartesBarra, 4);
  shell::EscBarraEstado(4, "TEXTO", "cuarta", 0);
  shell::EscBarraEstado(1, "LIMPIA", "", 0);
  EXPECT_EQ(platform::status_text(4), std::string(80, ' '));
  // Zero parts is refused and the bar of four stays.
  shell::DefBarraEstadoN(0);
  EXPECT_EQ(platform::status_bar_parts(), 4);
}

}  // namespace
