/*
 * Checks searches, the choice of active constraints, thresholds, the marking of repeated values
 * and a sort on small arrays with known answers. MRESTI finds its inputs in the pool by name, so
 * its tests create those arrays first and read the flags back from IRES; RESTRE takes its values
 * as arguments but its print switch from the pool. Positions and constraint numbers in the arrays
 * count from 1. Failures are checked by return code, fatal report and untouched output.
 */
#include "core/array_helpers.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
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

using std::int32_t;
using Ints = std::vector<int32_t>;

constexpr int kErr = 65, kSal = 66, kEvd = 67, kAvs = 68;

// The four output files in a temporary folder and a fresh pool under the
// global prefix.
class ArrayHelpers : public core_test::OutputTest {
 protected:
  ArrayHelpers() : OutputTest("vortane_helpers", {.err = kErr, .avs = kAvs, .evd = kEvd, .sal = kSal}, true) {}

  static void make_ints(std::string_view name, const Ints& v) {
    int pos = 0;
    ASSERT_EQ(core::CREA(name, "E", static_cast<int>(v.size()), 1, 1, pos), 0);
    std::copy(v.begin(), v.end(), core::IA(pos));
  }
  static Ints ints(std::string_view name) {
    int pos = 0, nf = 0, nc = 0, np = 0, length = 0;
    std::string type(4, ' ');
    EXPECT_EQ(core::BUSCA(name, pos), 0);
    EXPECT_EQ(core::TAMANO(name, nf, nc, np, type, length), 0);
    return Ints(core::IA(pos), core::IA(pos) + nf * nc * np);
  }
  // The print switches: element 6 of "IMPR" holds the given text.
  static void make_impr(int elements, std::string_view sixth) {
    int pos = 0;
    ASSERT_EQ(core::CREA("IMPR", "A", elements, 1, 1, pos), 0);
    for (int e = 0; e < elements; ++e) core::put_field(core::CHA(pos + e), 4, "NO");
    // Element 6 counted from 1 lies at pos + 5. With fewer elements the text is dropped, which
    // gives the array without the switch that RESTRE must refuse.
    if (elements >= 6) core::put_field(core::CHA(pos + 5), 4, sixth);
  }

  // Six constraints, the first two considered by every set.
  static void make_constraints() {
    make_ints("ICPD", {6, 2, 0});
    make_ints("IRES", Ints(6, 0));
  }
};

// ---- linear searches ------------------------------------------------------------

TEST_F(ArrayHelpers, LinearSearches) {
  // Both return the first match counted from 1, or 0 for none. With n = 0 the array {8, 7} gives 0
  // because POSENT stops after its first element; an empty array gives 0 in both, so there even
  // that one look is not taken.
  const struct {
    int n;
    Ints array;
    int32_t value;
    int posent, posent_a;
  } cases[] = {
      {0, {7, 8}, 7, 1, 0},  // POSENT looks at one element even for n = 0
      {0, {8, 7}, 7, 0, 0},  {-3, {7}, 7, 1, 0},       {3, {8, 7, 7}, 7, 2, 2},
      {3, {1, 2, 3}, 4, 0, 0}, {2, {1, 2, 3}, 3, 0, 0}, {9, {1, 2}, 2, 2, 2},  // n cut to the array
      {0, {}, 7, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(core::POSENT(c.n, c.array, c.value), c.posent);
    EXPECT_EQ(core::POSENT_A(c.array, c.n, c.value), c.posent_a);
  }
}

// ---- MRESTI / ERESTI ----------------------------------------------------------

TEST_F(ArrayHelpers, DesignSetWithoutListConsidersEveryConstraint) {
  make_constraints();
  // IRDC does not exist here, and its absence means the full set, not an error.
  ASSERT_EQ(core::MRESTI("RESD"), 0);
  EXPECT_EQ(ints("IRES"), Ints(6, 1));
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(ArrayHelpers, DesignSetWithListConsidersTheLeadingAndTheListed) {
  make_constraints();
  // Flags 1 and 2 come from the leading count in ICPD, 5 and 3 from the list; 4 and 6 stay 0, and
  // 9 is passed over without an error.
  make_ints("IRDC", {5, 1, 3, 9});  // 1 is leading anyway, 9 is no constraint
  ASSERT_EQ(core::MRESTI("RESD"), 0);
  EXPECT_EQ(ints("IRES"), (Ints{1, 1, 1, 0, 1, 0}));
}

TEST_F(ArrayHelpers, OptimisationSetTakesTheReducedIndices) {
  make_constraints();
  // The first three entries name constraints 4, 6 and 2. The trailing 1s would set flag 1 if the
  // count in ICON were ignored, and flag 1 staying 0 also shows that this set does not add the
  // leading constraints.
  make_ints("INDR", {4, 6, 2, 1, 1});
  make_ints("ICON", {3, 0, 0, 0, 0, 0});  // only the first three entries are in use
  ASSERT_EQ(core::MRESTI("RESO"), 0);
  EXPECT_EQ(ints("IRES"), (Ints{0, 1, 0, 1, 0, 1}));
}

TEST_F(ArrayHelpers, UnknownSetIsFatal) {
  make_constraints();
  EXPECT_EQ(core::MRESTI("RESX"), 1);
  const auto err = records(kErr);
  ASSERT_GE(err.size(), 2u);
  EXPECT_EQ(err[0], "  **ERROR**");
  EXPECT_EQ(err[1], "  Operacion RESX* no valida");
  EXPECT_TRUE(fatal_report("ERESTI"));
  EXPECT_EQ(ints("IRES"), Ints(6, 0));
}

TEST_F(ArrayHelpers, MissingConstraintArraysAreFatal) {
  // Each case leaves out one array that its set needs. The report names MRESTI, not ERESTI as it
  // does for bad contents, so the two kinds of failure can be told apart.
  const struct {
    const char* set;
    bool icpd, ires, indr;
  } cases[] = {
      {"RESD", false, true, true}, {"RESD", true, false, true}, {"RESO", true, true, false}};
  for (const auto& c : cases) {
    restart();
    SCOPED_TRACE(c.set);
    if (c.icpd) make_ints("ICPD", {6, 2});
    if (c.ires) make_ints("IRES", Ints(6, 0));
    if (c.indr) make_ints("INDR", {1});
    make_ints("ICON", {1});
    EXPECT_EQ(core::MRESTI(c.set), 1);
    EXPECT_TRUE(fatal_report("MRESTI"));
  }
}

// Counts and indices that would write outside IRES are refused before any
// flag changes.
TEST_F(ArrayHelpers, OutOfRangeConstraintsAreRefused) {
  // In the first two cases a valid index 4 comes before the bad one, so checking and setting in a
  // single pass would leave flag 4 at 1.
  const struct {
    const char* set;
    Ints icpd, indr, icon;
    const char* what;
  } cases[] = {
      {"RESO", {6, 2}, {4, 7}, {2}, " indice= "},   // constraint 7 of 6
      {"RESO", {6, 2}, {4, 0}, {2}, " indice= "},   // constraint 0
      {"RESO", {6, 2}, {4, 5}, {3}, " indices= "},  // three entries of two
      {"RESD", {8, 2}, {1}, {1}, " n= "},           // eight constraints, six flags
  };
  for (const auto& c : cases) {
    restart();
    SCOPED_TRACE(c.what);
    make_ints("ICPD", c.icpd);
    make_ints("IRES", Ints(6, 0));
    make_ints("INDR", c.indr);
    make_ints("ICON", c.icon);
    EXPECT_EQ(core::MRESTI(c.set), 1);
    const auto err = records(kErr);
    ASSERT_GE(err.size(), 3u);
    EXPECT_EQ(err[0], "  **ERROR**");
    EXPECT_EQ(err[1], std::string("  Restricciones fuera de rango. Operacion ") + c.set);
    EXPECT_EQ(err[2].find(core::list_directed({c.what})), 0u) << err[2];
    EXPECT_TRUE(fatal_report("ERESTI"));
    EXPECT_EQ(ints("IRES"), Ints(6, 0));
  }
}

// ---- UmbralRestre ---------------------------------------------------------------

TEST_F(ArrayHelpers, ThresholdKeepsAtMostTheLimit) {
  // The lowest values are kept, and the threshold is the largest of them: limit 3 keeps 1, 2, 3
  // and gives 3. Excluding the third value leaves 1, 2, 4, hence 4. The list {2, 4} picks the
  // second and fourth values, 1 and 2; a start of 2 skips the first two values; with SI the
  // nonzero group entry takes out the value 1, so 2 and 3 remain.
  const std::vector<double> values{5, 1, 3, 2, 4};
  const Ints none(5, 0);
  const struct {
    const char* what;
    int limit;
    Ints list;
    bool list_only;
    int start, end;
    Ints groups;
    const char* mode;
    Ints excluded;
    int count;
    double threshold;  // 0: none found
  } cases[] = {
      {"limit 0", 0, {}, false, 0, 5, none, "NO", none, 0, 0},
      {"all", 3, {}, false, 0, 5, none, "NO", none, 3, 3},
      {"all, limit above n", 9, {}, false, 0, 5, none, "NO", none, 5, 5},
      {"empty range", 3, {}, false, 5, 5, none, "NO", none, 0, 0},
      {"excluded", 3, {}, false, 0, 5, none, "NO", {0, 0, 1, 0, 0}, 3, 4},
      {"list only", 3, {2, 4}, true, 0, 5, none, "NO", none, 2, 2},
      {"list ignored", 3, {2, 4}, false, 0, 5, none, "NO", none, 3, 3},
      {"range start", 2, {}, false, 2, 5, none, "NO", none, 2, 3},
      {"groups", 2, {}, false, 0, 5, {0, 1, 0, 0, 0}, "SI", none, 2, 3},
      {"groups off", 2, {}, false, 0, 5, {0, 1, 0, 0, 0}, "NO", none, 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // With nothing kept, the threshold falls just below the previous one, 7 - 1e-8. The previous
    // one itself comes back as 1e300 in every case.
    double threshold = -1.0, previous = 7.0;
    int count = -1;
    core::UmbralRestre(values, c.limit, threshold, c.list, static_cast<int>(c.list.size()),
                       c.list_only, c.start, c.end, count, previous, c.groups, c.mode, c.excluded);
    EXPECT_EQ(count, c.count);
    EXPECT_DOUBLE_EQ(threshold, c.count == 0 ? 7.0 - 1.0e-8 : c.threshold);
    EXPECT_EQ(previous, 1.0e300);
  }
}

// ---- RESTRE ---------------------------------------------------------------------

std::string count_line(const char* label, int value) {
  // The number is right-aligned in four columns, so value may have at most four characters.
  std::string v = std::to_string(value);
  return label + std::string(4 - v.size(), ' ') + v;
}

TEST_F(ArrayHelpers, RepeatedValuesAreMarkedAndCounted) {
  // A value is marked when it lies within the tolerance of an earlier one. In the second case 0.05
  // is close to both 0 and 0.1, which are too far apart to match: two stay independent, both have
  // a repetition, and the one marked value counts as two repetitions.
  const struct {
    std::vector<double> values;
    double tolerance;
    Ints marks;
    int independent, with_repetition, repetitions;
  } cases[] = {
      {{1, 1, 1}, 0.0, {0, 1, 1}, 1, 1, 2},
      {{0, 0.1, 0.05}, 0.06, {0, 0, 1}, 2, 2, 2},  // the third is matched twice
      {{1, 2, 3}, 0.5, {0, 0, 0}, 3, 0, 0},
  };
  for (const auto& c : cases) {
    restart();
    make_impr(6, "SI");
    // The marks start at 9, so the zeros too must be written by the call.
    Ints marks(c.values.size(), 9);
    ASSERT_EQ(core::RESTRE(c.values, static_cast<int>(c.values.size()), c.tolerance, marks, kSal), 0);
    EXPECT_EQ(marks, c.marks);
    EXPECT_EQ(records(kSal),
              (std::vector<std::string>{
                  "", "", " Restricciones independientes", " ============================",
                  count_line(" Numero total de restricciones            ", static_cast<int>(c.values.size())),
                  count_line(" Numero de restricciones independientes   ", c.independent),
                  count_line(" Numero de restricciones con repeticion   ", c.with_repetition),
                  count_line(" Numero total de repeticiones             ", c.repetitions), ""}));
  }
}

TEST_F(ArrayHelpers, RepeatedValuesPrintOnlyWhenAsked) {
  make_impr(6, "NO");
  const std::vector<double> values{1, 1};
  Ints marks(2, 0);
  // The switch governs the report alone; the marks are worked out either way.
  ASSERT_EQ(core::RESTRE(values, 2, 0.0, marks, kSal), 0);
  EXPECT_EQ(marks, (Ints{0, 1}));
  EXPECT_TRUE(records(kSal).empty());
}

TEST_F(ArrayHelpers, RepeatedValuesWithoutPrintSwitchesAreFatal) {
  // 0 stands for no IMPR at all, 5 for one too short to hold element 6.
  for (int elements : {0, 5}) {
    restart();
    SCOPED_TRACE(elements);
    if (elements > 0) make_impr(elements, "SI");
    const std::vector<double> values{1, 1};
    Ints marks(2, 0);
    EXPECT_EQ(core::RESTRE(values, 2, 0.0, marks, kSal), 1);
    EXPECT_TRUE(fatal_report("RESTRE"));
    EXPECT_TRUE(records(kSal).empty());
  }
}

// ---- OrdenaValores --------------------------------------------------------------

TEST_F(ArrayHelpers, SortKeepsEqualValuesInOrder) {
  std::vector<double> values{3.0, 1.0, 2.0, 1.0, -4.0};
  Ints index(5, 0);
  core::OrdenaValores(values, index, 5);
  EXPECT_EQ(values, (std::vector<double>{-4.0, 1.0, 1.0, 2.0, 3.0}));
  // Each entry is the former position, counted from 1, of the value now in that place. The two 1.0
  // stood at 2 and 4 and must keep that order, which an unstable sort would not guarantee.
  EXPECT_EQ(index, (Ints{5, 2, 4, 3, 1}));
  std::vector<std::string> lines;
  // The sort also writes one record per value: new place, former position, value, so the first
  // holds 1, 5 and -4.
  for (int k = 0; k < 5; ++k) lines.push_back(core::list_directed({k + 1, index[k], values[k]}));
  EXPECT_EQ(records(kEvd), lines);
}

}  // namespace
