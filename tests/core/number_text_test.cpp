/*
 * These tests write integers and reals into fixed-width fields of a text and compare the return
 * code, the resulting text and the records left in the errors and notices files. Each field test
 * starts from a text of dots, calls the routine and compares the whole text, so a character
 * written outside the field shows up as well as a wrong one inside it. The fixture gives every
 * test that uses it newly opened files and cleared global state, because the record counts are
 * exact. The 12-character labels at the end need neither, so they run without the fixture.
 */
#include "core/number_text.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "core/state.hpp"
#include "core/units.hpp"
#include "platform/message_box.hpp"
#include "standard_files.hpp"

namespace {

// Unit numbers of the errors file and the notices file. The fixture opens the files under them and
// records() reads them back by the same numbers.
constexpr int kErr = 91, kAvs = 92;

// A text of dots shows which columns a call touched.
std::string dots(std::size_t n) { return std::string(n, '.'); }

// The field [c, c+w) of a text of dots, holding the given characters.
std::string with_field(std::size_t length, int c, const std::string& field) {
  std::string t = dots(length);
  // Columns count from 1 and string indexes from 0. With c = 10 the field "  -45" replaces indexes
  // 9 to 13. The length stays the same as long as the field ends inside the text.
  t.replace(static_cast<std::size_t>(c - 1), field.size(), field);
  return t;
}

class NumberText : public testing::Test {
 protected:
  void SetUp() override {
    // FICHSES is emptied before the open, so nothing from an earlier test is in it when the files
    // are opened.
    core::FICHSES = {};
    // A fatal failure inside open() would only leave open() itself. The macro makes SetUp stop
    // too.
    ASSERT_NO_FATAL_FAILURE(files_.open());
    core::ESTADO = {};
    core::HOOKS = {};
    platform::clear_message_boxes();
  }
  void TearDown() override {
    files_.close();
    core::FICHSES = {};
  }
  std::vector<std::string> records(int unit) { return files_.records(unit); }
  testsupport::StandardFiles files_{"vortane_numtext", {.err = kErr, .avs = kAvs}};
};

// A number too wide for its field is not an error: the field fills with asterisks and the call
// still returns 0. The sign takes a column, so -1234 just fits in 5 and -12345 does not. An empty
// alignment behaves like "D", to the right.
TEST_F(NumberText, IntegersInFields) {
  struct Row {
    int value, c, w;
    const char* alignment;
    std::string field;
  };
  const std::vector<Row> rows = {
      {-45, 10, 5, "D", "  -45"},
      {-45, 10, 5, "I", "-45  "},
      {-45, 10, 5, "", "  -45"},
      {-45, 10, 5, "Izquierda", "-45  "},  // only the first character counts
      {0, 1, 3, "D", "  0"},
      {123456, 3, 4, "D", "****"},
      {-1234, 1, 5, "I", "-1234"},
      {-12345, 1, 5, "I", "*****"},
      {std::numeric_limits<int>::min(), 1, 11, "D", "-2147483648"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.value) + " w=" + std::to_string(r.w) + " " + r.alignment);
    std::string text = dots(20);
    EXPECT_EQ(core::eslii(r.value, r.c, r.w, text, r.alignment), 0);
    EXPECT_EQ(text, with_field(20, r.c, r.field));
  }
}

TEST_F(NumberText, IntegerFieldOutsideTheText) {
  std::string text = dots(20);
  // With 20 columns, 17 + 5 - 1 = 21, a single column too many. The next call starts before column
  // 1.
  EXPECT_EQ(core::eslii(7, 17, 5, text, "D"), 1);  // c + w - 1 = L + 1
  EXPECT_EQ(core::eslii(7, 0, 2, text, "D"), 1);
  EXPECT_EQ(text, dots(20));
  const auto avs = records(kAvs);  // the "SEGUIR" notice
  // One notice for each of the two refused calls.
  ASSERT_EQ(avs.size(), 2u);
  EXPECT_EQ(avs[0], " ***ERROR en eslii. Formato fuera de rango  ");
  const auto err = records(kErr);
  // Two records for each refused call: the first ends with the number, the second gives the range.
  ASSERT_EQ(err.size(), 4u);
  // Calling rfind with position 0 can only match at the start, so this is a prefix test.
  EXPECT_EQ(err[0].rfind(" ***ERROR Al insertar el numero entero", 0), 0u);
  EXPECT_EQ(err[0].back(), '7');
  EXPECT_EQ(err[1].rfind(" ", 0), 0u);
  // Together with the line above, this asks for exactly four blanks before the word: one at index
  // 0 and three from index 1.
  EXPECT_EQ(err[1].rfind("   Formato fuera de rango (", 1), 1u);
  EXPECT_EQ(err[1].back(), ')');
  EXPECT_EQ(core::ESTADO.CONTADOR_AVISOS, 0);
}

TEST_F(NumberText, RealsInFields) {
  struct Row {
    float x;
    int w, d;
    const char* alignment;
    std::string field;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The bound T follows from the field: 10^(w-d-1), or 10^(w-d-2) for a negative number, whose
  // sign takes a column. For w = 5 and d = 2 it is 100, so 99.5 stays in fixed form, while 100.0
  // goes to exponent form, needs the 7 columns of ".10E+03" and ends as asterisks. A small number
  // such as 0.0001, which two decimals would show as zero, also takes exponent form. A single
  // asterisk followed by blanks marks a value that cannot be converted, as opposed to a field that
  // is too narrow.
  const std::vector<Row> rows = {
      {3.14159f, 8, 2, "D", "    3.14"},
      {3.14159f, 8, 2, "I", "3.14    "},
      {9.999f, 8, 2, "D", "    9.99"},  // cut, not rounded
      {0.999f, 6, 2, "D", "   .99"},
      {0.5f, 6, 2, "D", "   .50"},
      {-0.5f, 6, 2, "D", "  -.50"},
      {0.0f, 5, 2, "D", "  .00"},
      {0.0001f, 10, 2, "D", "   .10E-03"},
      {-0.0001f, 10, 2, "D", "  -.10E-03"},
      {123456.7f, 8, 2, "D", " .12E+06"},   // T = 10^5
      {99.5f, 5, 2, "D", "99.50"},          // T = 10^2
      {-99.5f, 6, 2, "D", "-99.50"},        // T = 10^2 for a negative number in 6 columns
      {100.0f, 5, 2, "D", "*****"},         // exponent form, 7 columns needed
      {1.0f, 9, 8, "D", ".1000E+01"},       // exponent form: d becomes 4
      {1.0e-9f, 12, 7, "D", "    .100E-08"},  // exponent form: d becomes 3
      {1.0e10f, 20, 2, "D", "      10000000000.00"},
      {1234567.0f, 20, 6, "I", "1234567.000000      "},
      {7.9f, 4, 0, "D", "   7"},           // d = 0: the integer part
      {-7.9f, 4, 0, "I", "-7  "},
      {nan, 5, 2, "D", "*    "},
      {1.0e19f, 5, 2, "D", "*    "},        // beyond 2^63
      {-std::numeric_limits<float>::infinity(), 4, 0, "D", "*   "},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.x << " w=" << r.w << " d=" << r.d << " " << r.alignment);
    std::string text = dots(30);
    EXPECT_EQ(core::eslir(r.x, 3, r.w, r.d, text, r.alignment), 0);
    EXPECT_EQ(text, with_field(30, 3, r.field));
  }
  // Fields of asterisks return 0 and leave no record either.
  EXPECT_TRUE(records(kErr).empty());
}

TEST_F(NumberText, RealFieldChecks) {
  struct Row {
    float x;
    int c, w, d;
  };
  // The first row has the same w and d as the 1.0 accepted in RealsInFields. That value goes to
  // exponent form, where d drops to 4, but 0.5 stays fixed and needs 8 + 2 = 10 columns. In the
  // last row 27 + 5 - 1 = 31.
  const std::vector<Row> rows = {
      {0.5f, 1, 9, 8},    // fixed form keeps d = 8: w < d + 2
      {0.5f, 1, 12, 10},  // d > 9
      {0.5f, 1, 5, -1},
      {0.5f, 0, 5, 2},
      {0.5f, 27, 5, 2},  // past the end of the 30 columns
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "c=" << r.c << " w=" << r.w << " d=" << r.d);
    std::string text = dots(30);
    EXPECT_EQ(core::eslir(r.x, r.c, r.w, r.d, text, "D"), 1);
    EXPECT_EQ(text, dots(30));
  }
  const auto err = records(kErr);
  // Every row is refused and leaves two records. Only the wording of the first pair is checked.
  ASSERT_EQ(err.size(), 2 * rows.size());
  EXPECT_EQ(err[0].rfind(" ***ERROR Al insertar el numero real", 0), 0u);
  EXPECT_EQ(err[1].rfind("    Formato fuera de rango (", 0), 0u);
  EXPECT_TRUE(records(kAvs).empty());  // no notice for reals
}

TEST_F(NumberText, UnknownLetterIsReported) {
  std::string text = dots(10);
  EXPECT_EQ(core::eslnum(1, 1.0f, 1, 5, text, 0, "X", "D"), 1);
  EXPECT_EQ(text, dots(10));
  // Comparing the whole vector also proves that nothing else was reported.
  EXPECT_EQ(records(kErr), (std::vector<std::string>{" ** ERROR ** En insercion de numero",
                                                     "    formato incorrecto: X"}));
}

TEST(TextoReal12, LabelsByMagnitude) {
  struct Row {
    float x;
    std::string text;
  };
  // Each label has 12 characters: the number in the first 8 and an exponent or blanks in the last
  // 4. Exponents are multiples of three, so 5.0e-4 becomes 500.000E-06. The upper bound of a band
  // belongs to it: 1000.0 keeps three decimals and 1000.5 has two. Unlike the fields above, digits
  // are rounded here: 1234567 gives 1.235E+06.
  const std::vector<Row> rows = {
      {1.0e-33f, "0.0         "},
      {-1.0e-32f, "0.0         "},  // bound included
      {5.0e-4f, " 500.000E-06"},
      {1.0e-3f, "   1.000E-03"},  // bound included: engineering form
      {2.5f, "   2.500    "},
      {-2.5f, "  -2.500    "},
      {1000.0f, "1000.000    "},
      {1000.5f, " 1000.50    "},
      {12345.6f, " 12345.6    "},
      {100000.0f, "100000.0    "},
      {1000000.0f, "1000000.    "},
      // A negative number at the top of a band keeps to 8 characters.
      {-1000.0f, "-1000.00    "},
      {-10000.0f, "-10000.0    "},
      {-100000.0f, "-100000.    "},
      {-1000000.0f, "  -1.000E+06"},
      {-999.5f, "-999.500    "},
      {1234567.0f, "   1.235E+06"},
      {2.0e6f, "   2.000E+06"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.x);
    EXPECT_EQ(core::TextoReal12(r.x), r.text);
  }
}

}  // namespace
