/*
 * Checks the routines that fold a few small integers, or one real, into a single decimal integer
 * and take them out again, with an order string choosing the direction and the field width. A
 * round trip packs known values, overwrites the variables with marker values and unpacks into
 * them, so a call that sets nothing cannot pass. A refused call must return 1, leave its output as
 * it was and report to the files opened by the fixture. The loops over refusals call restart()
 * before each case, because the checks read the reports from the first record.
 */
#include "core/digit_codes.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "output_fixture.hpp"
#include "platform/message_box.hpp"

namespace {

using namespace core::literals;
using std::int32_t;

constexpr int kErr = 61, kSal = 62, kEvd = 63, kAvs = 64;

// The four output files in a temporary folder and a fresh pool.
class DigitCodes : public core_test::OutputTest {
 protected:
  DigitCodes() : OutputTest("vortane_codes", {.err = kErr, .avs = kAvs, .evd = kEvd, .sal = kSal}, true) {}
};

// ---- CODI2E -------------------------------------------------------------------

struct PairCase {
  const char* pack;
  const char* unpack;
  int32_t e1, e2, code;
};

// The digits are a sign digit, one digit of |e1| and as many digits of |e2| as the order's number
// says. The sign digit is 1 when neither is negative, 2 when only e2 is, 3 for a negative e1 with
// a positive e2, and 4 for a negative e1 with a zero or negative e2. So -3 and 7 under COD_4 give
// 3 * 100000 + 3 * 10000 + 7 = 330007, and -2 with 0 gives 420000.
TEST_F(DigitCodes, Codi2ePacksAndUnpacksWithOneSignTable) {
  const PairCase cases[] = {
      {"COD_4", "DEC_4", 0, 0, 100'000},     {"COD_4", "DEC_4", 3, 9'999, 139'999},
      {"COD_4", "DEC_4", 1, -250, 210'250},  {"COD_4", "DEC_4", -3, 7, 330'007},
      {"COD_4", "DEC_4", -3, -7, 430'007},   {"COD_4", "DEC_4", -2, 0, 420'000},
      {"COD_1", "DEC_1", 4, -9, 249},        {"COD_2", "DEC_2", 1, -25, 2'125},
      {"COD_3", "DEC_3", 9, 999, 19'999},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(std::string(c.pack) + " " + std::to_string(c.e1) + " " + std::to_string(c.e2));
    int32_t e1 = c.e1, e2 = c.e2, code = -1;
    ASSERT_EQ(core::CODI2E(e1, e2, code, c.pack), 0);
    EXPECT_EQ(code, c.code);
    // Marker values that no case uses, so the unpacked numbers must come from the code.
    e1 = e2 = -77;
    ASSERT_EQ(core::CODI2E(e1, e2, code, c.unpack), 0);
    EXPECT_EQ(e1, c.e1);
    EXPECT_EQ(e2, c.e2);
  }
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_TRUE(records(kErr).empty());
}

struct RangeCase {
  const char* order;
  int32_t e1, e2;
  const char* bounds;
};

// A value the code cannot hold is refused; a wide e1 no longer loses digits.
TEST_F(DigitCodes, Codi2eRefusesValuesTheCodeCannotHold) {
  // The bounds reported are those of the value that does not fit: e1 = 10 names the one-digit
  // limit 9 even though e2 = 1 is fine, while e2 = 100 under COD_2 names 99.
  const RangeCase cases[] = {
      {"COD_4", 5, 10'000, " min.= -9999   max.= 9999"},
      {"COD_4", 5, -10'000, " min.= -9999   max.= 9999"},
      {"COD_4", 10, 1, " min.= -9   max.= 9"},
      {"COD_2", 1, 100, " min.= -99   max.= 99"},
  };
  for (const RangeCase& c : cases) {
    restart();
    SCOPED_TRACE(std::string(c.order) + " " + std::to_string(c.e1) + " " + std::to_string(c.e2));
    int32_t e1 = c.e1, e2 = c.e2, code = 12;
    EXPECT_EQ(core::CODI2E(e1, e2, code, c.order), 1);
    EXPECT_EQ(code, 12);
    EXPECT_EQ(first_errors(4),
              (std::vector<std::string>{"  **ERROR**",
                                        std::string("  Enteros no validos. Operacion ") + c.order,
                                        core::list_directed({" e1= ", c.e1, " e2= ", c.e2}),
                                        std::string(" ") + c.bounds}));
    EXPECT_TRUE(fatal_report("CODI2E"));
  }
}

// ---- CODIRE -------------------------------------------------------------------

TEST_F(DigitCodes, CodireRoundsToSevenDecimals) {
  // The code is x rounded to seven decimals and scaled by 10^8, so its last digit is 0: 1.23456789
  // becomes 1.2345679 and then 123456790. The largest code, 2147483640, is just under the 4-byte
  // limit of 2147483647.
  const struct {
    double x;
    int32_t code;
  } cases[] = {
      {1.23456789, 123'456'790},  // rounded, not truncated to 123456780
      {-0.5, -50'000'000},
      {0.000000049, 0},
      {0.00000025, 30},           // a half goes away from zero
      {-0.00000025, -30},
      {21.4748364, 2'147'483'640},
      {-21.4748364, -2'147'483'640},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    double x = c.x;
    int32_t code = -1;
    ASSERT_EQ(core::CODIRE(x, code, "CODIF"), 0);
    EXPECT_EQ(code, c.code);
  }
  double x = 0.0;
  int32_t code = 7;
  ASSERT_EQ(core::CODIRE(x, code, "DECOD"), 0);
  // Decoding only divides by 10^8 and does not round, so a code of 7 keeps the eighth decimal that
  // encoding would have dropped.
  EXPECT_DOUBLE_EQ(x, 0.00000007);
  code = 123'456'790;
  ASSERT_EQ(core::CODIRE(x, code, "DECOD"), 0);
  EXPECT_DOUBLE_EQ(x, 1.2345679);
  EXPECT_EQ(core::STATUS, 0);
}

// Values whose code would overflow the 4-byte integer are refused.
TEST_F(DigitCodes, CodireRefusesValuesBeyondTheIntegerRange) {
  // The first value passes the limit only through rounding: 214748364.5 goes up to 214748365, and
  // times ten that is 2147483650. NaN compares false with both bounds, so a plain test for being
  // too large or too small would let it through.
  for (double bad : {21.47483645, -21.47483645, 1.0e10, std::numeric_limits<double>::quiet_NaN()}) {
    restart();
    SCOPED_TRACE(bad);
    double x = bad;
    int32_t code = 12;
    EXPECT_EQ(core::CODIRE(x, code, "CODIF"), 1);
    EXPECT_EQ(code, 12);
    const auto err = first_errors(4);
    ASSERT_EQ(err.size(), 4u);
    EXPECT_EQ(err[0], "  **ERROR**");
    EXPECT_EQ(err[1], "  Real no valido. Operacion CODIF");
    EXPECT_EQ(err[2], core::list_directed({" x= ", bad}));
    EXPECT_EQ(err[3], "  min.= -21.4748364   max.= 21.4748364");
    EXPECT_TRUE(fatal_report("CODIRE"));
  }
}

// ---- CODI4E -------------------------------------------------------------------

TEST_F(DigitCodes, Codi4ePacksAndUnpacksDigitFields) {
  // There is no sign digit here, just four fields of one or two digits: 12, 5, 0 and 99 become 12
  // 05 00 99. A zero must still take up its full width, or the fields after it would shift.
  const struct {
    const char* pack;
    const char* unpack;
    int32_t e[4];
    int32_t code;
  } cases[] = {
      {"COD_1", "DEC_1", {3, 0, 7, 2}, 3'072},
      {"COD_1", "DEC_1", {9, 9, 9, 9}, 9'999},
      {"COD_2", "DEC_2", {12, 5, 0, 99}, 12'050'099},
      {"COD_2", "DEC_2", {99, 99, 99, 99}, 99'999'999},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    int32_t e1 = c.e[0], e2 = c.e[1], e3 = c.e[2], e4 = c.e[3], code = -1;
    ASSERT_EQ(core::CODI4E(e1, e2, e3, e4, code, c.pack), 0);
    EXPECT_EQ(code, c.code);
    e1 = e2 = e3 = e4 = -1;
    ASSERT_EQ(core::CODI4E(e1, e2, e3, e4, code, c.unpack), 0);
    EXPECT_EQ((std::vector<int32_t>{e1, e2, e3, e4}),
              (std::vector<int32_t>{c.e[0], c.e[1], c.e[2], c.e[3]}));
  }
  EXPECT_EQ(core::STATUS, 0);
}

// Unlike the other two packers, this one sends the details to the results file and only the
// heading to the errors file. With no sign digit, a value of -1 is out of range too.
TEST_F(DigitCodes, Codi4eRangeErrorGoesToErrorsAndResults) {
  const struct {
    const char* order;
    int32_t e[4];
    const char* bounds;
  } cases[] = {
      {"COD_1", {3, 10, 7, 2}, "  min.= 0   max.= 9"},
      {"COD_1", {3, 0, 7, -1}, "  min.= 0   max.= 9"},
      {"COD_2", {100, 0, 0, 0}, "  min.= 0   max.= 99"},
  };
  for (const auto& c : cases) {
    restart();
    SCOPED_TRACE(c.order);
    int32_t e1 = c.e[0], e2 = c.e[1], e3 = c.e[2], e4 = c.e[3], code = 12;
    EXPECT_EQ(core::CODI4E(e1, e2, e3, e4, code, c.order), 1);
    EXPECT_EQ(code, 12);
    EXPECT_EQ(first_errors(1), std::vector<std::string>{"  **ERROR**"});
    EXPECT_EQ(records(kSal),
              (std::vector<std::string>{
                  "  Enteros no validos",
                  core::list_directed({" e1= ", c.e[0], " e2= ", c.e[1], " e3= ", c.e[2], " e4= ", c.e[3]}),
                  c.bounds}));
    EXPECT_TRUE(fatal_report("CODI4E"));
  }
}

// ---- unknown orders -------------------------------------------------------------

TEST_F(DigitCodes, UnknownOrdersAreFatalAndSetNothing) {
  // The calls below share these variables by reference, so the comparison after the loop proves
  // that none of the four refused orders changed them. The calls are wrapped in functions so that
  // restart() can run before each one.
  int32_t a = 1, b = 2, c = 3, d = 4, code = 5;
  double x = 0.25;
  const struct {
    const char* routine;
    const char* order;
    std::function<int()> call;
  } cases[] = {
      {"CODI2E", "COD_5", [&] { return core::CODI2E(a, b, code, "COD_5"); }},
      {"CODI2E", "cod_4", [&] { return core::CODI2E(a, b, code, "cod_4"); }},
      {"CODIRE", "CODIX", [&] { return core::CODIRE(x, code, "CODIX"); }},
      {"CODI4E", "COD_3", [&] { return core::CODI4E(a, b, c, d, code, "COD_3"); }},
  };
  for (const auto& k : cases) {
    restart();
    SCOPED_TRACE(k.routine);
    EXPECT_EQ(k.call(), 1);
    EXPECT_EQ(first_errors(2), (std::vector<std::string>{
                                   "  **ERROR**", std::string("  Operacion *") + k.order + "* no valida"}));
    EXPECT_TRUE(fatal_report(k.routine));
  }
  EXPECT_EQ((std::vector<int32_t>{a, b, c, d, code}), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(x, 0.25);
}

// ---- codi5e -------------------------------------------------------------------

TEST_F(DigitCodes, Codi5eDigitsInEitherCase) {
  int32_t e[5] = {1, 2, 0, 4, 9};
  int32_t code = 0;
  ASSERT_EQ(core::codi5e(e[0], e[1], e[2], e[3], e[4], code, "codi"), 0);
  EXPECT_EQ(code, 12'049);
  for (int32_t& v : e) v = -1;
  ASSERT_EQ(core::codi5e(e[0], e[1], e[2], e[3], e[4], code, "DECO"), 0);
  EXPECT_EQ((std::vector<int32_t>(e, e + 5)), (std::vector<int32_t>{1, 2, 0, 4, 9}));
  EXPECT_TRUE(records(kAvs).empty());
  EXPECT_TRUE(platform::message_boxes().empty());
}

// A digit of 12 is only warned about and its excess carries into the next place: 10000 + 2000 +
// 1200 + 40 + 9 = 13249. Such a code no longer unpacks to what went in, since its digits read 1,
// 3, 2, 4, 9.
TEST_F(DigitCodes, Codi5eWarnsOfAWideDigitAndCarries) {
  int32_t e1 = 1, e2 = 2, e3 = 12, e4 = 4, e5 = 9, code = 0;
  ASSERT_EQ(core::codi5e(e1, e2, e3, e4, e5, code, "codi"), 0);
  EXPECT_EQ(code, 13'249);
  const auto avs = records(kAvs);
  ASSERT_EQ(avs.size(), 1u);
  EXPECT_EQ(core::trimmed(avs[0]), " Error en codificación: ent > 9 en codi5e"_l1);
  ASSERT_EQ(platform::message_boxes().size(), 1u);
  EXPECT_EQ(platform::message_boxes()[0].title, "Atención"_l1);
  EXPECT_EQ(core::STATUS, 0);
}

// This routine returns 1 for an unknown order but writes a notice to the warnings file, with
// nothing in the errors file, where the other packers make a fatal report.
TEST_F(DigitCodes, Codi5eUnknownOrderIsANotice) {
  int32_t e1 = 1, e2 = 2, e3 = 3, e4 = 4, e5 = 5, code = 77;
  EXPECT_EQ(core::codi5e(e1, e2, e3, e4, e5, code, "CODX"), 1);
  EXPECT_EQ(code, 77);
  EXPECT_EQ(e1, 1);
  const auto avs = records(kAvs);
  ASSERT_EQ(avs.size(), 1u);
  EXPECT_EQ(core::trimmed(avs[0]), " Operación no válida en codi5e"_l1);
  EXPECT_TRUE(records(kErr).empty());
}

}  // namespace
