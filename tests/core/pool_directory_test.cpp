// The pool's store, views, rules and directory: alignment and positions,
// type and name rules, prefixes, holes and the directory check.
#include <cstring>

#include "core/pool.hpp"
#include "core/pool_internal.hpp"
#include "pool_test_support.hpp"

namespace {

using namespace core;
using pool_test::PoolTest;

class PoolDirectory : public PoolTest {};

// With 5 words in use, where each element size begins and how long it is.
TEST_F(PoolDirectory, AlignmentAndPositionsOfEveryView) {
  struct Case {
    std::string_view type;
    int n;            // elements
    int first_word;   // expected first word with 5 words in use
    int position;     // expected position in its own view
    int words;        // expected block length
  };
  const Case cases[] = {
      {"D", 5, 7, 4, 10},   {"E", 1, 7, 7, 1},   {"R", 2, 7, 7, 2},    {"L", 1, 7, 7, 1},
      {"A", 1, 7, 7, 1},    {"A8", 1, 7, 4, 2},  {"A12", 1, 7, 3, 3},  {"A40", 1, 11, 2, 10},
      {"A80", 1, 21, 2, 20}, {"E2", 3, 7, 13, 2},
  };
  for (const Case& c : cases) {
    INIMD();
    create("CINCO", "E", 5);  // words 1..5 in use
    const int pos = create("X", c.type, c.n);
    const auto e = entry_of("X");
    EXPECT_EQ(e.start, c.first_word) << c.type;
    EXPECT_EQ(pos, c.position) << c.type;
    EXPECT_EQ(pool_state().last_word, c.first_word + c.words - 1) << c.type;
    expect_invariants();
  }
  EXPECT_TRUE(err().empty());
}

TEST_F(PoolDirectory, ViewsShareTheStoreFromItsFirstByte) {
  const int pd = create("DOBS", "D", 2);
  const int pi = create("INTS", "E2", 4);
  *DA(pd) = 1.5;
  IA2(pi)[0] = 7;
  IA2(pi)[1] = -2;
  const auto ed = entry_of("DOBS");
  const auto ei = entry_of("INTS");
  double d;
  std::memcpy(&d, pool_word(ed.start), 8);
  EXPECT_EQ(d, 1.5);
  std::int16_t h[2];
  std::memcpy(h, pool_word(ei.start), 4);  // the first value is in the first two bytes of the start word
  EXPECT_EQ(h[0], 7);
  EXPECT_EQ(h[1], -2);
  EXPECT_EQ(reinterpret_cast<std::byte*>(CHA12(2)), pool_word(4));
  EXPECT_EQ(reinterpret_cast<std::byte*>(CHA80(2)), pool_word(21));
  EXPECT_EQ(reinterpret_cast<std::byte*>(LA(9)), pool_word(9));
}

TEST_F(PoolDirectory, TypeRule) {
  struct Case {
    std::string_view type;
    int size;                // 0: refused
    std::string_view line;   // the error line after the heading
  };
  const Case cases[] = {
      {"E", 4, ""},
      {"E4", 4, ""},
      {"E 4", 4, ""},
      {"E0", 4, ""},
      {"E2", 2, ""},
      {"A 8 ", 8, ""},
      {"A8 0", 80, ""},
      {"D8", 8, ""},
      {"E3", 0, "3013 E3           3"},
      {"A16", 0, "3013 A16          16"},
      {"X", 0, "3011 X"},
      {"e", 0, "3011 e"},
      {"E2X", 0, "3012 E2X"},
      {"E    ", 0, "3010 E               5"},
      {"", 0, "3010            0"},
  };
  for (const Case& c : cases) {
    char letter = 0;
    int size = 0;
    const int rc = pool::type_rule(c.type, letter, size);
    const auto lines = err();
    if (c.size != 0) {
      EXPECT_EQ(rc, 0) << c.type;
      EXPECT_EQ(size, c.size) << c.type;
      EXPECT_TRUE(lines.empty()) << c.type;
    } else {
      EXPECT_EQ(rc, 1) << c.type;
      ASSERT_EQ(lines.size(), 1u) << c.type;
      EXPECT_EQ(lines[0], error_text(std::string(c.line))) << c.type;
    }
  }
}

TEST_F(PoolDirectory, NameRuleAndTrailingBlanks) {
  struct Case {
    std::string_view name;
    std::string_view line;  // "" when accepted
  };
  const Case cases[] = {
      {"COOR", ""},
      {"TCMX", ""},
      {"ABCDEFGH", ""},
      {"ABCDEFGHI", "3000 ABCDEFGHI            9"},
      {"", "3000             0"},
      {"TODO", "3001 TODO"},
      {"LOGICO", "3001 LOGICO"},
      {"REALES", "3001 REALES"},
      {"TCM", "3001 TCM"},
      {"*OOR", "3001 *OOR"},
  };
  for (const Case& c : cases) {
    int pos = 0;
    const int rc = CREA(c.name, "E", 1, 1, 1, pos);
    const auto lines = err();
    if (c.line.empty()) {
      EXPECT_EQ(rc, 0) << c.name;
      EXPECT_TRUE(lines.empty()) << c.name;
    } else {
      EXPECT_EQ(rc, 1) << c.name;
      ASSERT_EQ(lines.size(), 2u) << c.name;
      EXPECT_EQ(lines[0], error_text(std::string(c.line)));
      EXPECT_EQ(lines[1], "             Operacion CREA para " + std::string(c.name));
    }
  }
  // "COOR" with 4, 5 or 8 characters is one name.
  int flag = 0;
  EXPECT_EQ(EXISTE("COOR    ", flag), 0);
  EXPECT_EQ(flag, 1);
  int pos = 0;
  EXPECT_EQ(CREA("COOR ", "E", 1, 1, 1, pos), 1);
  EXPECT_EQ(err()[0], error_text(" 10 COOR          "));
  expect_invariants();
}

TEST_F(PoolDirectory, PrefixesAndTheGlobalPrefix) {
  ASSERT_EQ(PONPREF("####", "####"), 0);
  create("GLOBAL", "E", 1);
  ASSERT_EQ(PONPREF("Vort", "ane "), 0);
  create("PROPIO", "E", 1);
  int flag = 0;
  EXISTE("GLOBAL", flag);
  EXPECT_EQ(flag, 1);
  ASSERT_EQ(PONPREF("Ulvo", "90  "), 0);
  EXISTE("GLOBAL", flag);
  EXPECT_EQ(flag, 1);  // the global prefix is visible everywhere
  EXISTE("PROPIO", flag);
  EXPECT_EQ(flag, 0);
  // Under another (non-global) prefix the same name is a second array.
  const int p2 = create("PROPIO", "E", 1);
  EXPECT_GT(p2, 0);
  EXPECT_EQ(pool_state().entries, 3);

  std::string h1 = "xxxx", h2 = "yyyy";
  ASSERT_EQ(COGPREF(h1, h2), 0);
  EXPECT_EQ(h1 + h2, "Ulvo90  ");
  std::string s1 = "ab", s2 = "c";
  ASSERT_EQ(COGPREF(s1, s2), 0);  // as many characters as each argument holds
  EXPECT_EQ(s1 + s2, "Ul9");
  // A half replaces as many leading characters as it has.
  ASSERT_EQ(PONPREF("AB", "cdefgh"), 0);
  COGPREF(h1, h2);
  EXPECT_EQ(h1 + h2, "ABvocdef");
  EXPECT_TRUE(err().empty());

  EXPECT_EQ(PONPREF("", "####"), 1);
  EXPECT_EQ(PONPREF("#####", "####"), 1);
  EXPECT_EQ(PONPREF("####", ""), 1);
  std::string empty;
  EXPECT_EQ(COGPREF(empty, h2), 1);
  const auto lines = err();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], error_text("3010 ####"));
  EXPECT_EQ(lines[1], error_text("3010 #########"));
  EXPECT_EQ(lines[2], error_text("3010 ####"));
  EXPECT_EQ(lines[3], error_text("3010 cdef"));
}

// The prefix guard gives the caller's prefix back at the end of its scope,
// after an early restore only when another prefix was set since.
TEST_F(PoolDirectory, PrefixGuardSetsTheCallersPrefixBack) {
  auto current = [] {
    std::string h1(4, ' '), h2(4, ' ');
    COGPREF(h1, h2);
    return h1 + h2;
  };
  ASSERT_EQ(PONPREF("Vort", "ane "), 0);
  {
    GuardaPrefijo guard;
    ASSERT_TRUE(guard.ok());
    EXPECT_EQ(guard.set("Ulvo", "90  "), 0);
    EXPECT_EQ(current(), "Ulvo90  ");
  }
  EXPECT_EQ(current(), "Vortane ");
  {
    GuardaPrefijo guard;
    guard.set("####", "####");
    EXPECT_EQ(guard.restore(), 0);
    EXPECT_EQ(current(), "Vortane ");
    PONPREF("Ulvo", "90  ");  // the caller's own choice after the restore stands
  }
  EXPECT_EQ(current(), "Ulvo90  ");
  {
    GuardaPrefijo guard;
    guard.restore();
    guard.set("####", "####");  // a new prefix after the restore is undone again
  }
  EXPECT_EQ(current(), "Ulvo90  ");
}

TEST_F(PoolDirectory, WorkFileTableIsFoundUnderAnyPrefix) {
  PONPREF("VORT", "    ");
  create("TCF1X", "E", 1);
  create("TCF1", "A8", 100, 8);
  PONPREF("Otro", "pref");
  int pos = 0;
  ASSERT_EQ(BUSCA("TCF1", pos), 0);
  EXPECT_EQ(pos, 2);
  // Any name beginning with TCF1 finds the table itself.
  int flag = 0;
  EXISTE("TCF1ZZ", flag);
  EXPECT_EQ(flag, 1);
  std::int32_t top = 0;
  ASSERT_EQ(pool::search("TCF1X", top), pool::Search::Found);
  EXPECT_EQ(top, pool::top_of(2));
  // So while the table exists no array TCF1X can be created.
  PONPREF("VORT", "    ");
  int p = 0;
  EXPECT_EQ(CREA("TCF1Y", "E", 1, 1, 1, p), 1);
}

TEST_F(PoolDirectory, DeletingMakesHolesThatMergeAndNeverEndTheDirectory) {
  create("A", "E", 10);  // 1..10
  create("COOR", "E", 10);   // 11..20
  create("B", "E", 3);   // 21..23
  create("C", "A40", 1); // 31..40 (alignment words 24..30)
  create("D", "E", 4);   // 41..44
  ASSERT_EQ(BORRA("COOR"), 0);
  auto h = entry_at(2);
  EXPECT_EQ(std::string(h.name_text()), "*OOR    ");
  EXPECT_EQ(h.start, 11);
  EXPECT_EQ(h.nf, 10);
  EXPECT_EQ(std::string(h.type_text()), "E   ");
  EXPECT_EQ(std::string(h.prefix1()) + std::string(h.prefix2()), "        ");
  // C's hole takes in the alignment words before it.
  ASSERT_EQ(BORRA("C"), 0);
  h = entry_at(4);
  EXPECT_EQ(h.start, 24);
  EXPECT_EQ(h.nf, 17);
  // B between the two holes: one hole "*basura*" covers all three.
  ASSERT_EQ(BORRA("B"), 0);
  EXPECT_EQ(pool_state().entries, 3);
  h = entry_at(2);
  EXPECT_EQ(std::string(h.name_text()), "*basura*");
  EXPECT_EQ(h.start, 11);
  EXPECT_EQ(h.nf, 30);
  expect_invariants();
  // Deleting the topmost array removes its entry and the hole below it.
  ASSERT_EQ(BORRA("D"), 0);
  EXPECT_EQ(pool_state().entries, 1);
  EXPECT_EQ(pool_state().last_word, 10);
  ASSERT_EQ(BORRA("A"), 0);
  EXPECT_EQ(pool_state().entries, 0);
  EXPECT_EQ(pool_state().last_word, 0);
  expect_invariants();
  EXPECT_TRUE(err().empty());
}

TEST_F(PoolDirectory, DirectoryCheckReportsAGapAndAWrongTop) {
  create("A", "E", 10);
  create("B", "E", 10);
  // Move B's first word 30 words above A's end.
  std::int32_t b_start = 40;
  std::memcpy(pool_word(pool::top_of(2) - 2), &b_start, 4);
  int pos = 0;
  EXPECT_EQ(CREA("C", "E", 1, 1, 1, pos), 1);
  auto lines = err();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], error_text("3100           30           2 B       "));
  EXPECT_EQ(lines[1], "             Operacion CREA para C");

  INIMD();
  create("A", "E", 10);
  create("B", "E", 10);
  std::int32_t b_rows = 5;  // B now ends at word 15, the top is 20
  std::memcpy(pool_word(pool::top_of(2) - 3), &b_rows, 4);
  EXPECT_EQ(BORRA("A"), 1);
  lines = err();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], error_text("3110           15          20"));
  EXPECT_EQ(lines[1], "             Operacion BORRA para A");
}

// An entry written over far from the one an operation changes is still
// reported, by the operation after it, in a directory of a few entries and
// in one of many, where the change lies among entries far from the broken
// one.
TEST_F(PoolDirectory, ABrokenChainIsReportedFarFromTheChange) {
  struct Case {
    const char* what;
    int entry, word_below_top;
    const char* bytes;
    const char* line;
  };
  const Case cases[] = {
      {"first word 30 words too high", 3, 2, "\x23\0\0\0", "3100           31           3 M03     "},
      {"type word refused", 3, 6, "Q   ", "3011 Q   "},
      // Entry 64 (words 127 and 128) moved to word 89: the step to entry 65,
      // whose words are untouched, breaks.
      {"first word of the entry before an untouched one 38 words too low", 64, 2, "\x59\0\0\0",
       "3100           39          65 M65     "},
  };
  for (const int arrays : {30, 300}) {
    for (const Case& c : cases) {
      if (c.entry >= arrays) continue;
      for (const bool deleting : {true, false}) {
        INIMD();
        err();
        for (int i = 1; i <= arrays; ++i) create("M" + std::string(i < 10 ? "0" : "") + std::to_string(i), "E", 2);
        std::memcpy(pool_word(pool::top_of(c.entry) - c.word_below_top), c.bytes, 4);
        int pos = 0;
        const std::string deleted = "M" + std::to_string(arrays - 5);
        const std::string op = deleting ? "BORRA para " + deleted : "CREA para NUEVA";
        EXPECT_EQ(deleting ? BORRA(deleted) : CREA("NUEVA", "E", 2, 1, 1, pos), 1) << c.what << ", " << op;
        const auto lines = err();
        ASSERT_EQ(lines.size(), 2u) << c.what << ", " << op;
        EXPECT_EQ(lines[0], error_text(c.line)) << op;
        EXPECT_EQ(lines[1], "             Operacion " + op);
      }
    }
  }
}

// A pool taken back from its file may hold neighbouring holes anywhere (a
// file written with another directory); the next check makes them one.
TEST_F(PoolDirectory, NeighbouringHolesOfARestoredPoolAreMergedAtTheNextCheck) {
  create("A", "E", 4);   // 1..4
  create("B", "E", 4);   // 5..8
  create("C", "E", 4);   // 9..12
  create("D", "E", 4);   // 13..16
  create("E", "E", 4);   // 17..20
  ASSERT_EQ(BORRA("B"), 0);
  // C made a hole by hand, beside B's: the pool saved so.
  std::memcpy(pool_word(pool::top_of(3)), "*C  ", 4);
  std::memcpy(pool_word(pool::top_of(3) - 8), "        ", 8);  // its prefix
  std::fill_n(IA(9), 4, 0);
  const std::string folder = dir().string() + "/";
  ASSERT_EQ(CAMINO(folder), 0);
  ASSERT_EQ(GUARMD("HUECOS"), 0);
  INIMD();
  ASSERT_EQ(CAMINO(folder), 0);
  ASSERT_EQ(REPOMD("HUECOS"), 0);
  ASSERT_EQ(pool_state().entries, 5);
  ASSERT_EQ(BORRA("E"), 0) << testing::PrintToString(err());  // the change is at the other end
  EXPECT_EQ(pool_state().entries, 3);
  const auto h = entry_at(2);
  EXPECT_EQ(std::string(h.name_text()), "*basura*");
  EXPECT_EQ(h.start, 5);
  EXPECT_EQ(h.nf, 8);
  expect_invariants();
  EXPECT_TRUE(err().empty());
}

TEST_F(PoolDirectory, InitialisationEmptiesThePoolAndGivesTheStoreBack) {
  const int p = create("MUCHO", "D", 1'000'000);
  for (int i = 0; i < 1'000'000; i += 512) *DA(p + i) = 1.0;
  PONPREF("Vort", "ane ");
  TRAZAMD("SI");
  INIMD();
  EXPECT_EQ(pool_state().entries, 0);
  EXPECT_EQ(pool_state().last_word, 0);
  EXPECT_FALSE(pool_state().trace);
  std::string h1 = "    ", h2 = "    ";
  COGPREF(h1, h2);
  EXPECT_EQ(h1 + h2, "        ");
  for (int i = 0; i < 1'000'000; i += 512) ASSERT_EQ(*DA(p + i), 0.0);
  expect_invariants();
}

TEST_F(PoolDirectory, InvariantCheckSeesCorruption) {
  struct Case {
    const char* what;
    std::int64_t word;
    const char* bytes;  // four bytes written there
  };
  // A at 1..3, B (8-byte) at 5..6 with word 4 for alignment, C at 7.
  const Case cases[] = {
      {"alignment word", 4, "\1\0\0\0"},
      {"free word above the top", 9, "\0\0\1\0"},
      {"name and prefix repeated", pool::top_of(2), "A   "},
      {"a bad type word", pool::top_of(3) - 6, "Q   "},
  };
  for (const Case& c : cases) {
    INIMD();
    create("A", "E", 3);
    create("B", "D", 1);
    create("C", "E", 1);
    std::string why;
    ASSERT_TRUE(pool_invariants_hold(&why)) << why;
    std::memcpy(pool_word(c.word), c.bytes, 4);
    EXPECT_FALSE(pool_invariants_hold(&why)) << c.what;
  }
  INIMD();
}

}  // namespace
