// Whole-array copies between named arrays and buffers, and named scalars.
#include <array>
#include <cstring>

#include "core/format.hpp"
#include "core/pool.hpp"
#include "pool_test_support.hpp"

namespace {

using namespace core;
using pool_test::PoolTest;

// Adds nothing to PoolTest; it only gives these tests a suite name of their own.
class PoolAccess : public PoolTest {};

// Values go in and out through the member for each element type and must come back identical.
// 1e-300 would be lost on a way through float, and 2147483647 is the largest 4-byte integer.
// Buffers are flat: the 2 x 2 array and the 2 x 1 x 2 array each take four values. Logicals travel
// as 4-byte integers.
TEST_F(PoolAccess, WholeArraysRoundTripThroughEveryMember) {
  create("E", "E", 2, 2);
  create("E2", "E2", 3);
  create("R", "R", 3);
  create("D", "D", 2, 1, 2);
  create("L", "L", 2);
  const std::array<std::int32_t, 4> e = {1, -2, 3, 2147483647};
  const std::array<std::int16_t, 3> e2 = {7, -8, 9};
  const std::array<float, 3> r = {1.5f, -0.25f, 3e10f};
  const std::array<double, 4> d = {1e-300, 2.0, -3.5, 4.0};
  const std::array<std::int32_t, 2> l = {1, 0};
  ASSERT_EQ(ESCMDE("E", e), 0);
  ASSERT_EQ(ESCMDE2("E2", e2), 0);
  ASSERT_EQ(ESCMDR("R", r), 0);
  ASSERT_EQ(ESCMDD("D", d), 0);
  ASSERT_EQ(ESCMDL("L", l), 0);
  std::array<std::int32_t, 4> e_back{};
  std::array<float, 3> r_back{};
  std::array<double, 4> d_back{};
  std::array<std::int32_t, 2> l_back{};
  ASSERT_EQ(LECMDE("E", e_back), 0);
  ASSERT_EQ(LECMDR("R", r_back), 0);
  ASSERT_EQ(LECMDD("D", d_back), 0);
  ASSERT_EQ(LECMDL("L", l_back), 0);
  EXPECT_EQ(e_back, e);
  EXPECT_EQ(r_back, r);
  EXPECT_EQ(d_back, d);
  EXPECT_EQ(l_back, l);
  // The 2-byte values sit at the array's own elements, the first in the
  // first two bytes of its start word.
  const auto s = entry_of("E2");
  std::int16_t first;
  // The start of an entry counts 4-byte words. The two bytes are copied out rather than read
  // through a cast pointer of another type.
  std::memcpy(&first, pool_word(s.start), 2);
  EXPECT_EQ(first, 7);
  int pos = 0;
  BUSCA("E2", pos);
  // BUSCA answers in elements of the array's own size, so this position belongs to the 2-byte view
  // and not to the words.
  EXPECT_EQ(IA2(pos)[2], 9);
  EXPECT_TRUE(err().empty());
}

TEST_F(PoolAccess, TextsOfEveryLength) {
  for (int lc : {4, 8, 12, 40, 80}) {
    // Empties the pool, since CREA refuses a name that is already visible and each length creates
    // T again.
    INIMD();
    create("PAD", "E", 1);  // so that the texts do not start at word 1
    create("T", "A" + std::to_string(lc), 2);
    std::string texts(static_cast<std::size_t>(2 * lc), ' ');
    // The alphabet runs on from the first text into the second, so the two differ for every length
    // here. With lc = 4 they are ABCD and EFGH, and a wrong offset or order would show.
    for (int i = 0; i < 2 * lc; ++i) texts[static_cast<std::size_t>(i)] = static_cast<char>('A' + i % 26);
    ASSERT_EQ(ESCMDA("T", texts, lc), 0) << lc;
    std::string back(texts.size(), '.');
    ASSERT_EQ(LECMDA("T", back, lc), 0) << lc;
    EXPECT_EQ(back, texts);
    int pos = 0;
    BUSCA("T", pos);
    // Each length has its own view, and pos counts texts of that length, so it is only valid with
    // the matching one.
    const char* view = lc == 4 ? CHA(pos) : lc == 8 ? CHA8(pos) : lc == 12 ? CHA12(pos) : lc == 40 ? CHA40(pos) : CHA80(pos);
    EXPECT_EQ(std::string(view, texts.size()), texts) << lc;
  }
  EXPECT_TRUE(err().empty());
}

TEST_F(PoolAccess, NamedScalarsAndMissingArrays) {
  create("NMEP", "E", 1);
  create("FLAG", "L", 1);
  create("X", "D", 1);
  create("F", "R", 1);
  create("TEXTO", "A12", 1);
  ASSERT_EQ(ESCMDE_1("NMEP", 42), 0);
  ASSERT_EQ(ESCMDL_1("FLAG", true), 0);
  ASSERT_EQ(ESCMDD_1("X", 2.25), 0);
  ASSERT_EQ(ESCMDR_1("F", -1.5f), 0);
  ASSERT_EQ(ESCMDA("TEXTO", "HOLA MUNDO  ", 12), 0);
  std::int32_t n = 0;
  bool b = false;
  double x = 0;
  float f = 0;
  std::string t;
  ASSERT_EQ(LECMDE_1("NMEP", n), 0);
  ASSERT_EQ(LECMDL_1("FLAG", b), 0);
  ASSERT_EQ(LECMDD_1("X", x), 0);
  ASSERT_EQ(LECMDR_1("F", f), 0);
  ASSERT_EQ(LECMDA_1("TEXTO", t, 12), 0);
  EXPECT_EQ(n, 42);
  EXPECT_TRUE(b);
  EXPECT_EQ(x, 2.25);
  EXPECT_EQ(f, -1.5f);
  EXPECT_EQ(t, "HOLA MUNDO  ");
  EXPECT_TRUE(err().empty());

  // The arrays were created under the fixture's prefix, so from here on the same names are not
  // found.
  PONPREF("Vort", "ane ");
  std::int32_t kept = 5;
  EXPECT_EQ(LECMDE_1("NMEP", kept), 1);  // another prefix: missing
  // A failed read treats its output by type: the integer keeps its value, the logical becomes
  // false and the text becomes blanks of the length asked for, here 8, whatever it held before.
  EXPECT_EQ(kept, 5);
  EXPECT_EQ(LECMDL_1("FLAG", b), 1);
  EXPECT_FALSE(b);
  t = "xx";
  EXPECT_EQ(LECMDA_1("TEXTO", t, 8), 1);
  EXPECT_EQ(t, "        ");
  EXPECT_EQ(ESCMDE_1("NMEP", 1), 1);
  const auto lines = err();
  // One record for each of the four failures, with code 700 for a read and 650 for a write.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], error_text("700 NMEP Vortane "));
  EXPECT_EQ(lines[3], error_text("650 NMEP Vortane "));
}

TEST_F(PoolAccess, UndefinedTextLengthAndRefusedName) {
  create("T", "A8", 2);
  const int after = create("DESPUES", "E", 1);
  IA(after)[0] = 3;
  const std::string texts(40, 'z');
  // 20 is not one of the defined text lengths. The buffer does hold two texts of 20, so the length
  // alone is the reason for the refusal.
  EXPECT_EQ(ESCMDA("T", texts, 20), 1);
  int pos = 0;
  BUSCA("T", pos);
  // The array still holds the zeros it was created with, 2 x 8 bytes.
  EXPECT_EQ(std::string(CHA8(pos), 16), std::string(16, '\0'));
  std::array<std::int32_t, 1> one{};
  EXPECT_EQ(LECMDE("TODO", one), 1);
  const auto lines = err();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], list_directed({pool::error_heading(), "8888 character*", 20, " no definido"}));
  EXPECT_EQ(lines[2], "             Operacion LECMDE para TODO");
}

TEST_F(PoolAccess, CopiesNeverRunPastTheArrayOrTheBuffer) {
  const int p = create("TRES", "E", 3);
  const int guard = create("GUARDA", "E", 4);
  // GUARDA follows TRES in the pool and its first value shows whether a copy ran past the end.
  IA(guard)[0] = 99;
  create("INTS", "E", 2);
  create("TEXTOS", "A4", 2);
  // One-value forms on an array of three elements.
  EXPECT_EQ(ESCMDE_1("TRES", 7), 1);
  std::int32_t v = -1;
  EXPECT_EQ(LECMDE_1("TRES", v), 1);
  EXPECT_EQ(v, -1);
  // A buffer shorter than the array.
  const std::array<std::int32_t, 2> two = {1, 2};
  // Sizes are compared before anything is copied, so a short buffer moves no elements at all, not
  // even the two that would fit.
  EXPECT_EQ(ESCMDE("TRES", two), 1);
  std::array<std::int32_t, 2> two_back = {5, 5};
  EXPECT_EQ(LECMDE("TRES", two_back), 1);
  EXPECT_EQ(two_back[0], 5);
  // A member of another element size.
  const std::array<double, 2> dd = {1.0, 2.0};
  // Two doubles take 16 bytes and INTS has 8. The texts of 8 characters would overrun the two of 4
  // in TEXTOS in the same way.
  EXPECT_EQ(ESCMDD("INTS", dd), 1);
  EXPECT_EQ(ESCMDA("TEXTOS", std::string(16, 'q'), 8), 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(IA(p)[i], 0);
  EXPECT_EQ(IA(guard)[0], 99);
  // One record for each refusal, in call order. The one-value forms report under the name of the
  // whole-array member, so ESCMDE_1 appears as ESCMDE.
  const std::vector<std::string> expected = {
      "             Operacion ESCMDE para TRES", "             Operacion LECMDE para TRES",
      "             Operacion ESCMDE para TRES", "             Operacion LECMDE para TRES",
      "             Operacion ESCMDD para INTS", "             Operacion ESCMDA para TEXTOS",
  };
  EXPECT_EQ(err(), expected);
  // A longer buffer is fine: the array's elements are copied.
  const std::array<std::int32_t, 5> five = {1, 2, 3, 4, 5};
  // TRES takes words 1 to 3 and word 4 is skipped for alignment, so a fifth copied value would
  // land on the 99 in GUARDA.
  EXPECT_EQ(ESCMDE("TRES", five), 0);
  EXPECT_EQ(IA(guard)[0], 99);
}

TEST_F(PoolAccess, ZeroDimensionCopiesNothingAndTraceNamesTheMember) {
  create("A", "E", 2);
  std::int32_t zero = 0;
  // CREA refuses a zero dimension, so the test writes it straight into the directory entry. The
  // read then succeeds with zero elements and leaves the buffer alone.
  std::memcpy(pool_word(pool::top_of(1) - 4), &zero, 4);  // nc = 0
  std::array<std::int32_t, 2> buf = {8, 9};
  EXPECT_EQ(LECMDE("A", buf), 0);
  EXPECT_EQ(buf[1], 9);
  // Discards the altered entry before A is created again.
  INIMD();
  create("A", "E", 1);
  // The trace is switched on after the create, so the write is the only operation recorded.
  TRAZAMD("SI");
  ESCMDE_1("A", 1);
  EXPECT_EQ(err(), std::vector<std::string>{"  MEMORIA DINAMICA. Operacion ESCMDE para A"});
}

}  // namespace
