/*
 * Runs sums, scalings and layer-by-layer products of named pool arrays and compares results,
 * shapes and error records with exact expected values. make() creates the operands, the operation
 * stores its result under a name of its own or an operand's, and read() and shape() fetch that
 * array back by name. A refused operation must return 1 and write its records to the errors file.
 * Pool and errors file last through a test, so the loops over cases call restart() before each
 * one.
 */
#include "core/array_arithmetic.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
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
using Values = std::vector<double>;

constexpr int kErr = 91, kAvs = 92;

// The errors and warnings files in a temporary folder and a fresh pool under
// the global prefix.
class ArrayArithmetic : public core_test::OutputTest {
 protected:
  ArrayArithmetic() : OutputTest("vortane_arith", {.err = kErr, .avs = kAvs}, false) {}

  std::vector<std::string> errors() { return records(kErr); }

  // Creates an array of a numeric type and stores the values in its own
  // element type.
  static void make(std::string_view name, std::string_view type, int nf, int nc, int np,
                   const Values& v) {
    // The elements lie one after another from pos, first index fastest, so v runs down the
    // columns, then through the layers. A type other than E2, E or R is stored as double, so text
    // and logical arrays must not be made here.
    int pos = 0;
    ASSERT_EQ(core::CREA(name, type, nf, nc, np, pos), 0);
    ASSERT_EQ(v.size(), static_cast<std::size_t>(nf * nc * np));
    for (std::size_t e = 0; e < v.size(); ++e) {
      const auto at = pos + static_cast<std::int64_t>(e);
      if (type == "E2") *core::IA2(at) = static_cast<std::int16_t>(v[e]);
      else if (type == "E") *core::IA(at) = static_cast<std::int32_t>(v[e]);
      else if (type == "R") *core::RA(at) = static_cast<float>(v[e]);
      else *core::DA(at) = v[e];
    }
  }
  struct Shape {
    int nf = 0, nc = 0, np = 0;
    std::string type;
    bool operator==(const Shape&) const = default;
  };
  static Shape shape(std::string_view name) {
    Shape s;
    int length = 0;
    // TAMANO gets a type field of four blanks; trimming the answer lets a Shape compare equal to
    // one written with a bare D or E2.
    s.type = std::string(4, ' ');
    EXPECT_EQ(core::TAMANO(name, s.nf, s.nc, s.np, s.type, length), 0);
    s.type = std::string(core::trimmed(s.type));
    return s;
  }
  static Values read(std::string_view name) {
    const Shape s = shape(name);
    int pos = 0;
    EXPECT_EQ(core::BUSCA(name, pos), 0);
    Values v;
    for (int e = 0; e < s.nf * s.nc * s.np; ++e) {
      if (s.type == "E2") v.push_back(*core::IA2(pos + e));
      else if (s.type == "E") v.push_back(*core::IA(pos + e));
      else if (s.type == "R") v.push_back(*core::RA(pos + e));
      else v.push_back(*core::DA(pos + e));
    }
    return v;
  }
  static bool exists(std::string_view name) {
    int flag = -1;
    EXPECT_EQ(core::EXISTE(name, flag), 0);
    return flag == 1;
  }
  static std::string heading() {
    return " " + core::padded("***ERROR    En la gestión de MATRICES DINAMICAS."_l1, 55);
  }
};

// ---- results on every type ----------------------------------------------------------

TEST_F(ArrayArithmetic, CombinationAndScalingOnEveryType) {
  // The first sum is 1.5 x 1 + 2 x 6 = 13.5 in floating point and 1 x 1 + 2 x 6 = 13 in integers.
  // Truncating the finished product instead of the factor would show in the second scaled element,
  // 5 instead of 4.
  const Values a{1, 2, 3, 4, 5, 6}, b{6, 5, 4, 3, 2, 1};
  const struct {
    const char* type;
    Values sum;    // 1.5 A + 2 B
    Values scale;  // 2.5 A
  } cases[] = {
      // Integer factors are truncated: 1 A + 2 B and 2 A.
      {"E", {13, 12, 11, 10, 9, 8}, {2, 4, 6, 8, 10, 12}},
      {"E2", {13, 12, 11, 10, 9, 8}, {2, 4, 6, 8, 10, 12}},
      {"R", {13.5, 13, 12.5, 12, 11.5, 11}, {2.5, 5, 7.5, 10, 12.5, 15}},
      {"D", {13.5, 13, 12.5, 12, 11.5, 11}, {2.5, 5, 7.5, 10, 12.5, 15}},
  };
  for (const auto& c : cases) {
    restart();
    SCOPED_TRACE(c.type);
    make("AA", c.type, 3, 2, 1, a);
    make("BB", c.type, 3, 2, 1, b);
    ASSERT_EQ(core::SUMAMD(1.5, "AA", 2.0, "BB", "CC"), 0);
    EXPECT_EQ(read("CC"), c.sum);
    EXPECT_EQ(shape("CC"), (Shape{3, 2, 1, c.type}));
    ASSERT_EQ(core::MULFAMD(2.5, "AA", "DD"), 0);
    EXPECT_EQ(read("DD"), c.scale);
    EXPECT_EQ(read("AA"), a);
    EXPECT_EQ(read("BB"), b);
    EXPECT_TRUE(errors().empty());
  }
}

TEST_F(ArrayArithmetic, IntegerFactorsTruncateAndResultsWrap) {
  // 60000 does not fit in 16 bits and comes back as 60000 - 65536 = -5536; the negative sum wraps
  // the other way.
  make("E2", "E2", 2, 1, 1, {30'000, -30'000});
  ASSERT_EQ(core::SUMAMD(1.0, "E2", 1.0, "E2", "S2"), 0);
  EXPECT_EQ(read("S2"), (Values{-5'536, 5'536}));

  make("E4", "E", 3, 1, 1, {std::numeric_limits<std::int32_t>::max(), 7, -7});
  make("ONE", "E", 3, 1, 1, {1, 1, 1});
  ASSERT_EQ(core::SUMAMD(1.0, "E4", 1.0, "ONE", "S4"), 0);
  EXPECT_EQ(read("S4"), (Values{std::numeric_limits<std::int32_t>::min(), 8, -6}));

  // 2.7 becomes 2, and 2 x (2^31 - 1) = 2^32 - 2 keeps its low 32 bits, which read as -2.
  ASSERT_EQ(core::MULFAMD(2.7, "E4", "M1"), 0);
  EXPECT_EQ(read("M1"), (Values{-2, 14, -14}));
  // Truncation goes toward zero, so -0.5 becomes 0 and not -1, and -2.9 below becomes -2.
  ASSERT_EQ(core::MULFAMD(-0.5, "E4", "M2"), 0);
  EXPECT_EQ(read("M2"), (Values{0, 0, 0}));
  ASSERT_EQ(core::MULFAMD(-2.9, "E4", "M3"), 0);
  EXPECT_EQ(read("M3"), (Values{2, -14, 14}));
}

TEST_F(ArrayArithmetic, FloatArraysRoundAtEachOperation) {
  // The factor is narrowed to float before the product, which is rounded to float again; the same
  // product in double differs from it in the eighth decimal.
  make("RR", "R", 1, 1, 1, {3.0});
  ASSERT_EQ(core::MULFAMD(0.1, "RR", "R1"), 0);
  EXPECT_EQ(read("R1")[0], static_cast<double>(0.1f * 3.0f));
  make("DD", "D", 1, 1, 1, {3.0});
  ASSERT_EQ(core::MULFAMD(0.1, "DD", "D1"), 0);
  EXPECT_EQ(read("D1")[0], 0.1 * 3.0);
}

TEST_F(ArrayArithmetic, ResultMayBeAnOperand) {
  make("AA", "D", 2, 2, 1, {1, 2, 3, 4});
  make("BB", "D", 2, 2, 1, {10, 20, 30, 40});
  // The sum overwrites its first operand, so the next call starts from 11, 22, 33, 44 and its
  // first element is 11 - 2 x 10 = -9.
  ASSERT_EQ(core::SUMAMD(1.0, "AA", 1.0, "BB", "AA"), 0);
  EXPECT_EQ(read("AA"), (Values{11, 22, 33, 44}));
  ASSERT_EQ(core::SUMAMD(1.0, "AA", -2.0, "BB", "BB"), 0);
  EXPECT_EQ(read("BB"), (Values{-9, -18, -27, -36}));
  ASSERT_EQ(core::MULFAMD(0.5, "BB", "BB"), 0);
  EXPECT_EQ(read("BB"), (Values{-4.5, -9, -13.5, -18}));
}

TEST_F(ArrayArithmetic, AnExistingResultIsReplacedByTheNewShape) {
  make("AA", "E", 3, 1, 1, {1, 2, 3});
  make("CC", "D", 2, 2, 2, Values(8, 5.0));
  ASSERT_EQ(core::MULFAMD(3.0, "AA", "CC"), 0);
  EXPECT_EQ(shape("CC"), (Shape{3, 1, 1, "E"}));
  EXPECT_EQ(read("CC"), (Values{3, 6, 9}));
}

TEST_F(ArrayArithmetic, LayerByLayerProduct) {
  // A is 2 x 3 x 2, B is 3 x 4 x 2 (first index fastest).
  Values a, b;
  for (int e = 0; e < 12; ++e) a.push_back(e + 1);
  for (int e = 0; e < 24; ++e) b.push_back(e % 5 - 2);
  // The strides are the extents of the faster indices: 2 per column and 2 x 3 = 6 per layer in A,
  // 3 and 3 x 4 = 12 in B.
  const auto A = [&](int i, int l, int k) { return a[i + 2 * l + 6 * k]; };
  const auto B = [&](int l, int j, int k) { return b[l + 3 * j + 12 * k]; };
  for (const char* type : {"D", "E"}) {
    restart();
    SCOPED_TRACE(type);
    make("AA", type, 2, 3, 2, a);
    make("BB", type, 3, 4, 2, b);
    ASSERT_EQ(core::MULTIMD(2.0, "AA", 1.0, "BB", "PP"), 0);
    EXPECT_EQ(shape("PP"), (Shape{2, 4, 2, type}));
    Values want;
    // The loops run in storage order, row fastest, so want lines up with read(). The first element
    // is 2 x (1 x -2 + 3 x -1 + 5 x 0) = -10.
    for (int k = 0; k < 2; ++k)
      for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 2; ++i) {
          double s = 0;
          for (int l = 0; l < 3; ++l) s += 2.0 * A(i, l, k) * B(l, j, k);
          want.push_back(s);
        }
    EXPECT_EQ(read("PP"), want);
  }
}

// ---- errors ----------------------------------------------------------------------------

TEST_F(ArrayArithmetic, MissingOperand1010) {
  make("AA", "D", 2, 1, 1, {1, 2});
  EXPECT_EQ(core::SUMAMD(1.0, "AA", 1.0, "NOEX", "CC"), 1);
  EXPECT_EQ(core::MULFAMD(1.0, "NADA", "CC"), 1);
  EXPECT_EQ(errors(), (std::vector<std::string>{heading() + " 1010 NOEX ########",
                                                 heading() + " 1010 NADA ########"}));
  EXPECT_FALSE(exists("CC"));
}

TEST_F(ArrayArithmetic, ShapesOrTypesDisagree1020) {
  // Each case breaks one rule. The 2x3 array has as many elements as the 3x2 one, so a test on the
  // count alone would let it through; in the layers case nc(A) = nf(B) = 2 holds and the layer
  // counts alone differ.
  const struct {
    const char* what;
    const char* type_b;
    int nf_b, nc_b, np_b;
    bool product;
  } cases[] = {
      {"sum of 3x2 and 2x3", "D", 2, 3, 1, false},
      {"sum of D and R", "R", 3, 2, 1, false},
      {"product, layers", "D", 2, 2, 2, true},
      {"product, nc(A) != nf(B)", "D", 3, 2, 1, true},  // would read past B
  };
  for (const auto& c : cases) {
    restart();
    SCOPED_TRACE(c.what);
    make("AA", "D", 3, 2, 1, Values(6, 1.0));
    make("BB", c.type_b, c.nf_b, c.nc_b, c.np_b, Values(c.nf_b * c.nc_b * c.np_b, 2.0));
    // The result already exists with a known value, which shows that the refusal comes before the
    // old array is replaced.
    make("CC", "D", 1, 1, 1, {9.0});
    EXPECT_EQ(c.product ? core::MULTIMD(1.0, "AA", 1.0, "BB", "CC")
                        : core::SUMAMD(1.0, "AA", 1.0, "BB", "CC"),
              1);
    EXPECT_EQ(errors(),
              (std::vector<std::string>{
                  heading() + " 1020 ", " AA ########",
                  core::list_directed({"kf1=", 3, " kc1=", 2, " kp1=", 1, " kipo1=", "D   "}),
                  " BB ########",
                  core::list_directed({"kf2=", c.nf_b, " kc2=", c.nc_b, " kp2=", c.np_b, " kipo2=",
                                       core::padded(c.type_b, 4)})}));
    EXPECT_EQ(read("CC"), Values{9.0});
    EXPECT_EQ(read("AA"), Values(6, 1.0));
  }
}

// Text and logical arrays are refused before the result is touched.
TEST_F(ArrayArithmetic, TextOrLogicalOperand1030) {
  for (const char* type : {"A80", "L"}) {
    restart();
    SCOPED_TRACE(type);
    int pos = 0;
    // CREA is called directly because make() stores numbers.
    ASSERT_EQ(core::CREA("TT", type, 2, 1, 1, pos), 0);
    make("CC", "D", 1, 1, 1, {9.0});
    EXPECT_EQ(core::MULFAMD(2.0, "TT", "CC"), 1);
    EXPECT_EQ(errors(),
              (std::vector<std::string>{heading() + " 1030 TT          ########",
                                        " kipo1=" + core::padded(type, 4) + " kipo2=    "}));
    EXPECT_EQ(shape("CC"), (Shape{1, 1, 1, "D"}));
    EXPECT_EQ(read("CC"), Values{9.0});
  }
}

TEST_F(ArrayArithmetic, ProductIntoAnOperand1040) {
  // Each product element needs a whole row of A and a whole column of B, so writing over an
  // operand would destroy values still to be read. A sum needs one element of each, which is why
  // it can work in place.
  make("AA", "D", 2, 2, 1, {1, 2, 3, 4});
  make("BB", "D", 2, 2, 1, {5, 6, 7, 8});
  EXPECT_EQ(core::MULTIMD(1.0, "AA", 1.0, "BB", "AA"), 1);
  EXPECT_EQ(core::MULTIMD(1.0, "AA", 1.0, "BB", "BB"), 1);
  EXPECT_EQ(errors(), (std::vector<std::string>{heading() + " 1040 AA AA BB ########",
                                                 heading() + " 1040 BB AA BB ########"}));
  EXPECT_EQ(read("AA"), (Values{1, 2, 3, 4}));
  EXPECT_EQ(read("BB"), (Values{5, 6, 7, 8}));
}

TEST_F(ArrayArithmetic, UnknownOperation1001AndRefusedName) {
  make("AA", "D", 1, 1, 1, {1});
  make("BB", "D", 1, 1, 1, {2});
  EXPECT_EQ(core::OPERAMD("RESTAMD ", 1.0, "AA", 1.0, "BB", "CC"), 1);
  EXPECT_EQ(errors(), (std::vector<std::string>{heading() + " 1001 RESTAMD  AA BB CC"}));
  EXPECT_FALSE(exists("CC"));

  restart();
  make("BB", "D", 1, 1, 1, {2});
  EXPECT_EQ(core::SUMAMD(1.0, "NUEVEcars", 1.0, "BB", "CC"), 1);
  // The name rule's own line, then the failure line.
  const auto err = errors();
  ASSERT_EQ(err.size(), 2u);
  EXPECT_NE(err[0].find(" 3000 "), std::string::npos) << err[0];
  EXPECT_EQ(err[1], "             Operacion SUMAMD  ,para NUEVEcars BB CC");
}

TEST_F(ArrayArithmetic, TraceLine) {
  make("AA", "D", 1, 1, 1, {1});
  // AA is created before the trace is switched on, so the first record belongs to MULFAMD. No
  // other record is compared, and the third name's place is blank because a scaling has one
  // operand and one result.
  ASSERT_EQ(core::TRAZAMD("SI"), 0);
  ASSERT_TRUE(core::pool_state().trace);
  ASSERT_EQ(core::MULFAMD(2.0, "AA", "AA"), 0);
  core::TRAZAMD("NO");
  const auto err = errors();
  ASSERT_FALSE(err.empty());
  EXPECT_EQ(err.front(), "  MEMORIA DINAMICA. Operacion MULFAMD ,para AA AA         ");
  EXPECT_EQ(read("AA"), Values{2});
}

}  // namespace
