/*
 * Checks that pool arrays written to work files come back unchanged, both unformatted ("U") and
 * formatted ("F"), and what remains when a step fails. Arrays go out through GUARDA, which then
 * removes them from the pool, or COPIAF, which keeps them. They come back through COPIAM, which
 * keeps the file, or REPONE, which deletes it. The array, its file and its entry in the work file
 * table are separate things that can exist without one another, so the tests check them
 * separately. Tests that loop over both forms reuse one name and must remove all three before the
 * next round.
 */
#include "core/saved_arrays.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "core/work_files.hpp"
#include "work_files_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using namespace core;
using namespace core::literals;

using namespace work_files_test;

// The base class supplies the work folder, the file paths and the text of the reports.
class SavedArrays : public WorkFilesTest {
 protected:
  SavedArrays() : WorkFilesTest("vortane_sa") {}

  static bool exists(std::string_view name) {
    int flag = 0;
    EXISTE(name, flag);
    return flag == 1;
  }
  static WorkFileEntry entry_of(std::string_view key) {
    int row = 0;
    WorkFileEntry e;
    EXPECT_EQ(BUSCAF(key, row), 0) << key;
    // A failed lookup leaves row at 0, which is no row of the table. The test is marked as failed
    // and a default entry is returned in place of a read.
    if (row > 0) read_work_file_entry(row, e);
    return e;
  }
};

// One type word: its dimensions, how to fill it, the bytes of its elements
// and the formatted file it gives.
struct Case {
  std::string type;
  int d1, d2, d3;
  // Total 4-byte words, not elements: six E2 values take 3 words and two A12 values take 6.
  int size;  // words
  // A position counts elements of the array's own type, so each type needs its own view to turn it
  // into an address.
  std::function<std::byte*(int)> first;  // first byte of the array at a position
  int element_bytes;
  std::function<void(int)> fill;
  std::vector<std::string> data_lines;  // lines 2.. of the formatted file
};

std::string line1(std::string_view name, int d1, int d2, int d3, int s, std::string_view type) {
  // Right-aligned in 11 columns. An int has at most 11 characters, sign included, so the padding
  // count never drops below zero.
  auto i11 = [](int v) {
    std::string t = std::to_string(v);
    return std::string(11 - t.size(), ' ') + t;
  };
  return " " + std::string(name) + i11(d1) + i11(d2) + i11(d3) + i11(s) + " " + padded(type, 4);
}

template <typename F>
std::function<std::byte*(int)> bytes_at(F view) {
  // Hides the element type behind a byte pointer, so that one test body can compare the contents
  // of every type.
  return [view](int pos) { return reinterpret_cast<std::byte*>(view(pos)); };
}

// One case for each type word with a formatted layout. Numeric and logical cases hold more values
// than fit on one line, so that the break into a second line is checked too.
std::vector<Case> cases() {
  // The _l1 literal gives each accented letter one byte, so 40 characters are exactly 40 bytes for
  // the memcpy below.
  const std::string t40(padded("Viga principal del pórtico 1, planta 2"_l1, 40));
  // The last character is not a blank, so losing the 80th column would show.
  const std::string t80 = std::string(79, '-') + "Z";
  std::string logic_line1, logic_line2;
  // Twenty logicals go on a line, four columns each, so 25 values give lines of 20 and 5.
  for (int i = 0; i < 25; ++i) (i < 20 ? logic_line1 : logic_line2) += (i % 3 == 0) ? "   T" : "   F";
  return {
      {"E", 3, 2, 1, 6, bytes_at([](int p) { return IA(p); }), 4,
       [](int p) {
         // Five values to a line, 12 columns each; the sixth starts a new line.
         const std::int32_t v[] = {1, -2, 30, 400000, -5, 6};
         for (int i = 0; i < 6; ++i) *IA(p + i) = v[i];
       },
       {"           1          -2          30      400000          -5", "           6"}},
      {"E2", 3, 2, 1, 3, bytes_at([](int p) { return IA2(p); }), 2,
       [](int p) {
         // Both ends of the 16-bit range are included, to show that the sign and full range
         // survive.
         const std::int16_t v[] = {1, -2, 30, 32767, -32768, 6};
         for (int i = 0; i < 6; ++i) *IA2(p + i) = v[i];
       },
       {"           1          -2          30       32767      -32768", "           6"}},
      {"R", 3, 2, 1, 6, bytes_at([](int p) { return RA(p); }), 4,
       [](int p) {
         // These values are exact in binary, so the expected digits do not depend on rounding.
         const float v[] = {0.5f, -1.25f, 1234.5f, 0.0f, -7.0f, 65536.0f};
         for (int i = 0; i < 6; ++i) *RA(p + i) = v[i];
       },
       {" 0.50000000E+00-0.12500000E+01 0.12345000E+04 0.00000000E+00-0.70000000E+01",
        " 0.65536000E+05"}},
      {"D", 2, 2, 1, 8, bytes_at([](int p) { return DA(p); }), 8,
       [](int p) {
         // Three values of 25 columns go on a line, so the fourth starts the second line.
         const double v[] = {0.5, -2.25, 1024.0, 0.125};
         for (int i = 0; i < 4; ++i) *DA(p + i) = v[i];
       },
       {" 0.500000000000000000D+00-0.225000000000000000D+01 0.102400000000000000D+04",
        " 0.125000000000000000D+00"}},
      {"L", 25, 1, 1, 25, bytes_at([](int p) { return LA(p); }), 4,
       [](int p) {
         for (int i = 0; i < 25; ++i) *LA(p + i) = (i % 3 == 0) ? 1 : 0;
       },
       {logic_line1, logic_line2}},
      {"A", 2, 1, 1, 2, bytes_at([](int p) { return CHA(p); }), 4,
       [](int p) {
         // Character elements are stored without a terminator and filled with blanks. The blanks
         // belong to the element and must appear in the file.
         std::memcpy(CHA(p), "ABCD", 4);
         std::memcpy(CHA(p + 1), "xy  ", 4);
       },
       {" ABCD", " xy  "}},
      {"A8", 2, 1, 1, 4, bytes_at([](int p) { return CHA8(p); }), 8,
       [](int p) {
         std::memcpy(CHA8(p), "ABCDEFGH", 8);
         // The blank inside the text must survive, so a reader cannot split the line at blanks.
         std::memcpy(CHA8(p + 1), "1234 678", 8);
       },
       {"  ABCDEFGH", "  1234 678"}},
      {"A12", 1, 2, 1, 6, bytes_at([](int p) { return CHA12(p); }), 12,
       [](int p) {
         std::memcpy(CHA12(p), "ABCDEFGHIJKL", 12);
         std::memcpy(CHA12(p + 1), std::string("Pórtico 1   "_l1).data(), 12);
       },
       {"   ABCDEFGHIJKL", "   " + std::string("Pórtico 1   "_l1)}},
      {"A40", 1, 1, 1, 10, bytes_at([](int p) { return CHA40(p); }), 40,
       [t40](int p) { std::memcpy(CHA40(p), t40.data(), 40); },
       {t40}},
      {"A80", 1, 1, 1, 20, bytes_at([](int p) { return CHA80(p); }), 80,
       [t80](int p) { std::memcpy(CHA80(p), t80.data(), 80); },
       {t80}},
  };
}

TEST_F(SavedArrays, EveryTypeWordRoundTripsInBothFormsWithTheExactLayout) {
  for (const Case& c : cases()) {
    for (const char* form : {"U", "F"}) {
      SCOPED_TRACE(c.type + " form " + form);
      int pos = 0;
      ASSERT_EQ(CREA("MATE", c.type, c.d1, c.d2, c.d3, pos), 0);
      c.fill(pos);
      const std::size_t nbytes = static_cast<std::size_t>(c.d1 * c.d2 * c.d3 * c.element_bytes);
      // The bytes are copied out now because GUARDA removes the array from the pool.
      const std::vector<std::byte> before(c.first(pos), c.first(pos) + nbytes);

      ASSERT_EQ(GUARDA("MATE", form), 0);
      EXPECT_FALSE(exists("MATE"));
      const WorkFileEntry e = entry_of("MATE");
      EXPECT_EQ(e.kind, 'M');
      // Unit 0 in the entry means that the file is registered but not open.
      EXPECT_EQ(e.unit, 0);
      EXPECT_EQ(e.rows, c.d1);
      EXPECT_EQ(e.columns, c.d2);
      EXPECT_EQ(e.layers, c.d3);
      EXPECT_EQ(e.type, padded(c.type, 4));
      EXPECT_EQ(e.form, form[0]);
      EXPECT_FALSE(unit_is_open(1));
      if (form[0] == 'F') {
        // The exact text is compared for form "F" only; form "U" is judged by the bytes that come
        // back.
        std::vector<std::string> want{line1("MATE", c.d1, c.d2, c.d3, c.size, c.type)};
        want.insert(want.end(), c.data_lines.begin(), c.data_lines.end());
        EXPECT_EQ(lines(file("VORTMATE")), want);
      }

      int back = 0;
      ASSERT_EQ(COPIAM("MATE", back), 0);
      int d1 = 0, d2 = 0, d3 = 0, size = 0;
      std::string type;
      ASSERT_EQ(TAMANO("MATE", d1, d2, d3, type, size), 0);
      EXPECT_EQ(type, padded(c.type, 4));
      // Packs three dimensions into one number, which works while the last two stay below 100: 25
      // x 1 x 1 gives 250101.
      EXPECT_EQ(d1 * 10000 + d2 * 100 + d3, c.d1 * 10000 + c.d2 * 100 + c.d3);
      EXPECT_EQ(size, c.size);
      // The array may come back at another position, so the bytes are taken from there.
      const std::vector<std::byte> after(c.first(back), c.first(back) + nbytes);
      EXPECT_TRUE(after == before);
      // COPIAM only reads: the file and its single entry stay.
      EXPECT_TRUE(fs::exists(file("VORTMATE")));
      EXPECT_EQ(work_file_state().count, 1);
      EXPECT_FALSE(unit_is_open(1));

      // The next round creates MATE again, so both the file and the array have to go.
      ASSERT_EQ(BORRAF("MATE"), 0);
      ASSERT_EQ(BORRA("MATE"), 0);
    }
  }
}

TEST_F(SavedArrays, DoublesComeBackBitForBitInBothForms) {
  // Values that a formatted file loses easily: fractions without a finite decimal form, the
  // smallest and largest doubles with three-digit exponents, and negative zero. Seventeen
  // significant digits are enough to recover a double, and the layout writes 18.
  const double v[] = {1.0 / 3.0,
                      -M_PI,
                      1e-300,
                      std::numeric_limits<double>::denorm_min(),
                      std::numeric_limits<double>::max(),
                      -0.0,
                      6.02214076e23,
                      -1.0 / 7.0};
  for (const char* form : {"U", "F"}) {
    SCOPED_TRACE(form);
    int pos = 0;
    ASSERT_EQ(CREA("DPRU", "D", 4, 2, 1, pos), 0);
    for (int i = 0; i < 8; ++i) *DA(pos + i) = v[i];
    ASSERT_EQ(COPIAF("DPRU", form), 0);
    ASSERT_EQ(COPIAF("DPRU", form), 0);  // saved again: still one entry
    EXPECT_EQ(work_file_state().count, 1);
    int back = 0;
    ASSERT_EQ(COPIAM("DPRU", back), 0);
    // Compared as bytes, because == would take -0.0 and 0.0 as equal.
    EXPECT_EQ(std::memcmp(DA(back), v, sizeof v), 0);
    // REPONE restores like COPIAM, then removes the file and its entry.
    ASSERT_EQ(REPONE("DPRU", back), 0);
    EXPECT_EQ(std::memcmp(DA(back), v, sizeof v), 0);
    EXPECT_FALSE(fs::exists(file("VORTDPRU")));
    EXPECT_EQ(work_file_state().count, 0);
    ASSERT_EQ(BORRA("DPRU"), 0);
  }
}

TEST_F(SavedArrays, CopiamOfAnUnregisteredFileRecognisesItsForm) {
  for (const char* form : {"U", "F"}) {
    SCOPED_TRACE(form);
    int pos = 0;
    ASSERT_EQ(CREA("CRIT", "E", 3, 2, 1, pos), 0);
    for (int i = 0; i < 6; ++i) *IA(pos + i) = 10 * i - 7;
    ASSERT_EQ(GUARDA("CRIT", form), 0);
    int row = 0;
    ASSERT_EQ(BUSCAF("CRIT", row), 0);
    // Takes away the entry but not the file, so COPIAM has to learn form, type and dimensions from
    // the file itself and then register it.
    ASSERT_EQ(QUITAF(row), 0);
    ASSERT_EQ(work_file_state().count, 0);

    ASSERT_EQ(COPIAM("CRIT", pos), 0);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(*IA(pos + i), 10 * i - 7);
    const WorkFileEntry e = entry_of("CRIT");
    EXPECT_EQ(e.kind, 'M');
    EXPECT_EQ(e.form, form[0]);
    EXPECT_EQ(e.rows, 3);
    EXPECT_EQ(e.columns, 2);
    EXPECT_EQ(e.layers, 1);
    EXPECT_EQ(e.type, "E   ");
    EXPECT_FALSE(unit_is_open(1));
    // The next round expects a count of 0 after QUITAF, so no entry may be left over.
    ASSERT_EQ(BORRAF("TODO"), 0);
    ASSERT_EQ(BORRA("CRIT"), 0);
  }
}

TEST_F(SavedArrays, CopiamReplacesAnExistingArrayAndReponeRemovesTheFile) {
  int pos = 0;
  ASSERT_EQ(CREA("ES01", "R", 2, 1, 1, pos), 0);
  *RA(pos) = 1.5f;
  *RA(pos + 1) = -3.0f;
  ASSERT_EQ(COPIAF("ES01", "F"), 0);
  EXPECT_TRUE(exists("ES01"));
  *RA(pos) = 99.0f;
  // The array still exists with 99 in its first element. Getting 1.5 back shows that the file's
  // values replaced it.
  ASSERT_EQ(COPIAM("ES01", pos), 0);
  EXPECT_EQ(*RA(pos), 1.5f);
  EXPECT_EQ(*RA(pos + 1), -3.0f);
  ASSERT_EQ(REPONE("ES01", pos), 0);
  EXPECT_EQ(*RA(pos + 1), -3.0f);
  EXPECT_FALSE(fs::exists(file("VORTES01")));
  int row = 0;
  EXPECT_EQ(BUSCAF("ES01", row), 1);
  // Nothing left to restore.
  EXPECT_EQ(COPIAM("ES01", pos), 1);
  // A failed COPIAM does not keep the old array: ES01 was in the pool before the call and is gone
  // after it.
  EXPECT_FALSE(exists("ES01"));
  EXPECT_NE(text_of("p.err").find(" ** ERROR ** En gestión de archivos 2704 COPIAM ES01"_l1),
            std::string::npos);
}

TEST_F(SavedArrays, FormXAndTypeWordsWithoutLayout) {
  int pos = 0;
  ASSERT_EQ(CREA("MATE", "E", 2, 1, 1, pos), 0);
  // An unknown form is refused before anything happens: the array stays, and there is neither a
  // file nor an entry.
  EXPECT_EQ(GUARDA("MATE", "X"), 1);
  EXPECT_TRUE(exists("MATE"));
  EXPECT_FALSE(fs::exists(file("VORTMATE")));
  EXPECT_EQ(work_file_state().count, 0);
  const std::string h(" ** ERROR ** En gestión de archivos "_l1);
  EXPECT_NE(text_of("p.err").find(h + "2602 GUARDA MATE X"), std::string::npos) << text_of("p.err");

  // "E4" has no formatted layout: form "F" fails, form "U" round-trips.
  ASSERT_EQ(CREA("ME4", "E4", 3, 1, 1, pos), 0);
  for (int i = 0; i < 3; ++i) *IA(pos + i) = 7 - i;
  EXPECT_EQ(GUARDA("ME4", "F"), 1);
  EXPECT_NE(text_of("p.err").find(h + "2600 GUARDA ME4 E4  "), std::string::npos);
  EXPECT_FALSE(unit_is_open(1));
  EXPECT_TRUE(exists("ME4"));
  // Form "U" needs no layout for the type word, so the same array that failed with "F" is saved
  // and read back.
  ASSERT_EQ(GUARDA("ME4", "U"), 0);
  ASSERT_EQ(COPIAM("ME4", pos), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(*IA(pos + i), 7 - i);
  // A formatted file of such an array cannot be read back.
  {
    std::ofstream out(file("VORTME4F"));
    out << line1("ME4F", 3, 1, 1, 3, "E4") << "\n           1           2           3\n";
  }
  // The first line is well formed, so the type word alone causes the refusal. No array of that
  // name may remain.
  EXPECT_EQ(COPIAM("ME4F", pos), 1);
  EXPECT_NE(text_of("p.err").find(h + "2702 COPIAM ME4F E4  "), std::string::npos);
  EXPECT_FALSE(unit_is_open(1));
  EXPECT_FALSE(exists("ME4F"));
}

TEST_F(SavedArrays, ReaderNeverWritesBeyondTheArray) {
  for (const char* form : {"U", "F"}) {
    SCOPED_TRACE(form);
    int pos = 0;
    ASSERT_EQ(CREA("MATE", "E", 6, 1, 1, pos), 0);
    // No value is zero, so one written past the shortened array would be noticed.
    for (int i = 0; i < 6; ++i) *IA(pos + i) = 11 * (i + 1);
    ASSERT_EQ(GUARDA("MATE", form), 0);
    // The entry now says 2 x 1 x 1 while the file holds 6 values.
    int table = 0, row = 0;
    // The table is itself a pool array stored by columns. The number of rows is in the fourth
    // column, hence the offset of three full columns of kWorkFileRows.
    ASSERT_EQ(BUSCA("TCF1", table), 0);
    ASSERT_EQ(BUSCAF("MATE", row), 0);
    *IA(table + (row - 1) + 3 * kWorkFileRows) = 2;
    ASSERT_EQ(COPIAM("MATE", pos), 0);
    EXPECT_EQ(*IA(pos), 11);
    EXPECT_EQ(*IA(pos + 1), 22);
    // Values 3 to 6 of the file would have landed at offsets 2 to 5. These words must still be
    // zero.
    for (int i = 2; i < 8; ++i) EXPECT_EQ(*IA(pos + i), 0) << i;
    ASSERT_EQ(BORRAF("TODO"), 0);
    ASSERT_EQ(BORRA("MATE"), 0);
  }
}

TEST_F(SavedArrays, UnreadableFilesFailAndLeaveNothingBehind) {
  // Neither form.
  std::ofstream(file("VORTJUNK")) << "esto no es una matriz\n";
  // An unlikely starting value, to show that a failed COPIAM leaves the caller's position alone.
  int pos = -7;
  EXPECT_EQ(COPIAM("JUNK", pos), 1);
  EXPECT_EQ(pos, -7);
  EXPECT_FALSE(exists("JUNK"));
  EXPECT_EQ(work_file_state().count, 0);
  EXPECT_FALSE(unit_is_open(1));
  EXPECT_NE(notices().find(" 3002"), std::string::npos) << notices();
  EXPECT_NE(notices().find("VORTJUNK "), std::string::npos) << notices();
  EXPECT_NE(text_of("p.err").find(" Operacion COPIAM (iostat="), std::string::npos);

  // A formatted file with a value that is no number.
  {
    std::ofstream out(file("VORTBAD1"));
    // The second 12-column field reads "X 2". The first value is readable, yet no partly filled
    // array may remain.
    out << line1("BAD1", 3, 1, 1, 3, "E") << "\n           1         X 2           3\n";
  }
  EXPECT_EQ(COPIAM("BAD1", pos), 1);
  EXPECT_FALSE(exists("BAD1"));
  EXPECT_FALSE(unit_is_open(1));

  // An unformatted file cut short.
  ASSERT_EQ(CREA("BAD2", "D", 50, 1, 1, pos), 0);
  ASSERT_EQ(GUARDA("BAD2", "U"), 0);
  // Fifty doubles need 400 bytes, so the file now ends inside the data, after a start that looks
  // valid.
  fs::resize_file(file("VORTBAD2"), 100);
  EXPECT_EQ(COPIAM("BAD2", pos), 1);
  EXPECT_FALSE(exists("BAD2"));
  EXPECT_FALSE(unit_is_open(1));
}

TEST_F(SavedArrays, FullTableKeepsTheArrayAndTheFile) {
  int u = 0, pos = 0;
  // CIERRA closes each file but its entry stays, so the loop ends with every row of the table
  // taken and no unit held.
  for (int k = 0; k < kWorkFileRows; ++k) {
    ASSERT_EQ(CREAF("F" + std::to_string(100 + k), "U", u, 0), 0);
    ASSERT_EQ(CIERRA("F" + std::to_string(100 + k)), 0);
  }
  ASSERT_EQ(CREA("MATE", "E", 2, 1, 1, pos), 0);
  // The file is written, but there is no row to register it in. GUARDA then reports failure and
  // keeps the array in the pool, so the data is not lost.
  EXPECT_EQ(GUARDA("MATE", "U"), 1);
  EXPECT_TRUE(exists("MATE"));
  EXPECT_TRUE(fs::exists(file("VORTMATE")));
  const std::string err = text_of("p.err");
  EXPECT_NE(err.find(std::string(" ** ERROR ** En gestión de archivos 3100 TCF1 "_l1)), std::string::npos)
      << err;
  EXPECT_NE(err.find(" Operacion GUARDA"), std::string::npos);
  // The reader cannot register the unregistered file either.
  EXPECT_EQ(COPIAM("MATE", pos), 1);
  EXPECT_FALSE(unit_is_open(1));
}

}  // namespace
