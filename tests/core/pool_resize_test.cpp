// Copying, enlarging, shrinking and compacting arrays of the pool.
#include "core/format.hpp"
#include "core/pool.hpp"
#include "pool_test_support.hpp"

namespace {

using namespace core;
using pool_test::PoolTest;

class PoolResize : public PoolTest {
 protected:
  static std::string ld(std::initializer_list<FmtArg> items) { return list_directed(items); }
  static std::string rtrim(std::string s) { return std::string(trimmed(s)); }
  // Element (i, j, k) of a 4-byte array at position p with nf rows and nc columns.
  static std::int32_t& at(int p, int nf, int nc, int i, int j, int k = 1) {
    // Columns are stored one after another and indices start at 1. In a 4 x 3 array, row 3 of
    // column 2 is at offset 2 + 1 * 4 = 6.
    return IA(p)[(i - 1) + (j - 1) * nf + (k - 1) * nf * nc];
  }
};

TEST_F(PoolResize, CopimdCreatesAMissingTargetAndRefusesAnotherShape) {
  const int p = create("A", "E", 2, 3);
  for (int i = 0; i < 6; ++i) IA(p)[i] = i + 1;
  ASSERT_EQ(COPIMD("A", "B"), 0);
  int q = 0;
  ASSERT_EQ(BUSCA("B", q), 0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(IA(q)[i], i + 1);
  // C also holds six elements, and R has the same shape and element size as A. Neither is enough:
  // COPIMD wants the same dimensions and the same type word.
  create("C", "E", 3, 2);
  create("R", "R", 2, 3);
  EXPECT_EQ(COPIMD("A", "C"), 1);
  EXPECT_EQ(COPIMD("A", "R"), 1);
  const auto lines = err();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], ld({pool::error_heading(), "770 ", "A", " ", 2, 3, 1, " ", "C", " ", 3, 2, 1}));
  EXPECT_EQ(lines[1], error_text("760 A E    R R   "));
  int c = 0;
  BUSCA("C", c);
  // New arrays start as zeros, so a zero here shows that the refused copy wrote nothing.
  EXPECT_EQ(IA(c)[0], 0);
  // A missing source is announced in the warnings file, unlike the two refusals above, which go to
  // the errors file.
  EXPECT_EQ(COPIMD("NADA", "B"), 1);
  const auto notice = avs();
  ASSERT_EQ(notice.size(), 1u);
  EXPECT_EQ(rtrim(notice[0]), " ***ERROR (750) Copia de NADA a B. No existe NADA con prefijo");
}

TEST_F(PoolResize, CopisdCopiesTheShorterRangeColumnByColumn) {
  const int s = create("S", "E", 5, 2);
  for (int i = 0; i < 10; ++i) IA(s)[i] = 100 + i;
  const int t = create("T", "E", 4, 3);
  // The arguments are first and last row, column and layer of the source, then the same six for
  // the target. Rows 1..5 against 3..4 copy min(5, 2) = 2 rows. Source element (1, 2) is at offset
  // 5, so its 105 lands in target (3, 3).
  ASSERT_EQ(COPISD("S", 1, 5, 1, 2, 1, 1, "T", 3, 4, 2, 3, 1, 1), 0);
  // Source rows 1..2 of columns 1..2 into target rows 3..4 of columns 2..3.
  EXPECT_EQ(at(t, 4, 3, 3, 2), 100);
  EXPECT_EQ(at(t, 4, 3, 4, 2), 101);
  EXPECT_EQ(at(t, 4, 3, 3, 3), 105);
  EXPECT_EQ(at(t, 4, 3, 4, 3), 106);
  EXPECT_EQ(at(t, 4, 3, 1, 2), 0);
  EXPECT_EQ(at(t, 4, 3, 4, 1), 0);
  EXPECT_TRUE(err().empty());

  const int d = create("D", "D", 3);
  const int e = create("E2", "E2", 3);
  DA(d)[0] = 1.5;
  IA2(e)[2] = 9;
  // Source and target may be the same array: element 3 goes to element 1.
  EXPECT_EQ(COPISD("E2", 3, 3, 1, 1, 1, 1, "E2", 1, 1, 1, 1, 1, 1), 0);
  EXPECT_EQ(IA2(e)[0], 9);
  // Overlapping ranges of one array copy in ascending order.
  for (int i = 0; i < 10; ++i) IA(s)[i] = i;
  // Each element is read after the one before it has been written, so the 0 of row 1 spreads
  // through rows 2..5. A copy that buffered the source would leave 3 in row 5.
  EXPECT_EQ(COPISD("S", 1, 4, 1, 1, 1, 1, "S", 2, 5, 1, 1, 1, 1), 0);
  EXPECT_EQ(IA(s)[4], 0);
  EXPECT_EQ(IA(s)[1], 0);
}

TEST_F(PoolResize, CopisdRefusesBadRangesAndNeverWritesOutside) {
  create("S", "E", 5, 2);
  const int t = create("T", "E", 4, 3);
  // Created after T so that a write running past the end of T would show up here.
  const int after = create("DESPUES", "E", 1);
  create("R", "R", 4, 3);
  struct Case {
    // Source first and last row, column and layer, then the same for the target. The error line
    // orders them differently: the three firsts, then the three lasts, so rows 1..6 print as 1 1 1
    // 6 1 1.
    int r[12];
    std::string line;
  };
  // Ranges are checked in full before the shorter length is taken. Source rows 1..6 are refused
  // although a single row would be copied, and so are target columns 3..4 although the source
  // gives one column.
  const std::vector<Case> cases = {
      {{2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, ld({pool::error_heading(), "751 ", "S", 2, 1, 1, 1, 1, 1})},
      {{1, 1, 1, 1, 1, 1, 1, 1, 3, 2, 1, 1}, ld({pool::error_heading(), "751 ", "T", 1, 3, 1, 1, 2, 1})},
      {{1, 6, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, ld({pool::error_heading(), "751 ", "S", 1, 1, 1, 6, 1, 1})},
      {{0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, ld({pool::error_heading(), "751 ", "S", 0, 1, 1, 1, 1, 1})},
      {{1, 5, 1, 2, 1, 1, 1, 5, 1, 2, 1, 1}, ld({pool::error_heading(), "751 ", "T", 1, 1, 1, 5, 2, 1})},
      {{1, 1, 1, 1, 1, 1, 1, 1, 3, 4, 1, 1}, ld({pool::error_heading(), "751 ", "T", 1, 3, 1, 1, 4, 1})},
      {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2}, ld({pool::error_heading(), "751 ", "T", 1, 1, 1, 1, 1, 2})},
  };
  IA(after)[0] = 77;
  for (const Case& c : cases) {
    const int* r = c.r;
    EXPECT_EQ(COPISD("S", r[0], r[1], r[2], r[3], r[4], r[5], "T", r[6], r[7], r[8], r[9], r[10], r[11]), 1);
    EXPECT_EQ(err(), std::vector<std::string>{c.line});
  }
  EXPECT_EQ(IA(after)[0], 77);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(IA(t)[i], 0);
  EXPECT_EQ(COPISD("NADA", 1, 1, 1, 1, 1, 1, "T", 1, 1, 1, 1, 1, 1), 1);
  EXPECT_EQ(COPISD("S", 1, 1, 1, 1, 1, 1, "NADA", 1, 1, 1, 1, 1, 1), 1);
  EXPECT_EQ(COPISD("S", 1, 1, 1, 1, 1, 1, "R", 1, 1, 1, 1, 1, 1), 1);
  EXPECT_EQ(COPISD("S", 1, 1, 1, 1, 1, 1, "TODO", 1, 1, 1, 1, 1, 1), 1);
  const auto lines = err();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], error_text("771 NADA T         "));
  EXPECT_EQ(lines[1], error_text("781 S NADA         "));
  EXPECT_EQ(lines[2], error_text("761 S E    R R   "));
  EXPECT_EQ(lines[4], "             Operacion COPISD para S y TODO");
}

TEST_F(PoolResize, AmpliaKeepsElementsAtTheirIndices) {
  const int p = create("A", "E", 3, 2);
  for (int i = 0; i < 6; ++i) IA(p)[i] = i + 1;
  // B sits above A, so A cannot simply grow upwards where it is.
  create("B", "E", 1);
  // Enlarging by nothing is accepted and returns 0.
  ASSERT_EQ(AMPLIA("A", 0, 0, 0), 0);
  ASSERT_EQ(AMPLIA("A", 2, 0, 1), 0);
  int q = 0;
  // The position from CREA may be out of date after an enlargement, so the array is looked up
  // again.
  ASSERT_EQ(BUSCA("A", q), 0);
  int nf, nc, np, len;
  std::string type;
  TAMANO("A", nf, nc, np, type, len);
  EXPECT_EQ(nf, 5);
  EXPECT_EQ(nc, 2);
  EXPECT_EQ(np, 2);
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 5; ++i) {
      // An element keeps its indices, not its offset. Element (1, 2) holds 4 and goes from offset
      // 3 to offset 5, because columns now have 5 rows. The added rows and the added layer are
      // zero.
      EXPECT_EQ(at(q, 5, 2, i, j, 1), i <= 3 ? (i + (j - 1) * 3) : 0);
      EXPECT_EQ(at(q, 5, 2, i, j, 2), 0);
    }
  // No array may be left under this name once AMPLIA returns. The flag starts at 1 so that EXISTE
  // has to clear it.
  int flag = 1;
  EXISTE("vieja***", flag);
  EXPECT_EQ(flag, 0);
  EXPECT_TRUE(err().empty());
  EXPECT_EQ(AMPLIA("A", -1, 0, 0), 1);
  EXPECT_EQ(AMPLIA("NADA", 1, 0, 0), 1);
  const auto lines = err();
  EXPECT_EQ(lines[0], ld({pool::error_heading(), "260 ", "A", -1, 0, 0}));
  EXPECT_EQ(lines[1], error_text("250 NADA         "));
  expect_invariants();
}

TEST_F(PoolResize, AmpliaOfAGlobalArrayKeepsItsPrefix) {
  PONPREF("####", "####");
  const int p = create("G", "E", 2);
  IA(p)[1] = 8;
  // G is enlarged while another prefix is current. It must keep the prefix it was created with,
  // and the current prefix must come back unchanged.
  PONPREF("Vort", "ane ");
  ASSERT_EQ(AMPLIA("G", 1, 0, 0), 0);
  const auto e = entry_of("G");
  EXPECT_EQ(std::string(e.prefix1()) + std::string(e.prefix2()), "########");
  EXPECT_EQ(IA(e.start)[1], 8);
  std::string h1 = "    ", h2 = "    ";
  COGPREF(h1, h2);
  EXPECT_EQ(h1 + h2, "Vortane ");
}

TEST_F(PoolResize, AmpliaThatCannotCreatePutsTheArrayBack) {
  PONPREF("Vort", "ane ");
  const int p = create("A", "E", 5);
  for (int i = 0; i < 5; ++i) IA(p)[i] = 20 + i;
  create("B", "E", 1);
  // The request is larger than the whole pool, so the creation fails. The caller must then find A
  // as before, with its old size and values.
  EXPECT_EQ(AMPLIA("A", 50'000'000, 0, 0), 1);
  int nf, nc, np, len;
  std::string type;
  ASSERT_EQ(TAMANO("A", nf, nc, np, type, len), 0);
  EXPECT_EQ(nf, 5);
  int q = 0;
  ASSERT_EQ(BUSCA("A", q), 0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(IA(q)[i], 20 + i);
  int flag = 1;
  EXISTE("vieja***", flag);
  EXPECT_EQ(flag, 0);
  // The last line names the operation that wanted the space.
  EXPECT_EQ(err().back(), "             Operacion AMPLIA para A");
  expect_invariants();
}

TEST_F(PoolResize, ReduceKeepsTheRemainingElementsInPlace) {
  const int p = create("A", "E", 4, 3, 2);
  for (int i = 0; i < 24; ++i) IA(p)[i] = i + 1;
  create("B", "E", 1);
  // 4 x 3 x 2 becomes 3 x 2 x 1. The kept elements close up inside the same block, so the position
  // stays valid while offsets change: element (1, 2) holds 5 and goes from offset 4 to offset 3.
  ASSERT_EQ(REDUCE("A", 1, 1, 1), 0);
  int q = 0;
  ASSERT_EQ(BUSCA("A", q), 0);
  EXPECT_EQ(q, p);
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(at(q, 3, 2, i, j), i + (j - 1) * 4);
  // The freed tail is a hole right after the shortened block, and zero.
  const auto hole = entry_at(2);
  EXPECT_EQ(std::string(hole.name_text()), "*basura*");
  EXPECT_EQ(hole.start, 7);
  EXPECT_EQ(hole.nf, 18);
  for (int w = 7; w <= 24; ++w) EXPECT_EQ(*IA(w), 0);
  expect_invariants();
  // Taking all 3 rows would leave none, so it is refused; at least one must remain in each
  // dimension.
  EXPECT_EQ(REDUCE("A", 3, 0, 0), 1);
  EXPECT_EQ(REDUCE("A", 0, -1, 0), 1);
  EXPECT_EQ(REDUCE("NADA", 1, 0, 0), 1);
  const auto lines = err();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], ld({pool::error_heading(), "320 ", "A", 3, 2, 1, 3, 0, 0}));
  EXPECT_EQ(lines[1], ld({pool::error_heading(), "310 ", "A", 0, -1, 0}));
  EXPECT_EQ(lines[2], error_text("300 NADA         "));
  // The topmost array lowers the last occupied word.
  ASSERT_EQ(REDUCE("B", 0, 0, 0), 0);
  // C needs 20 words and the hole has 18, so C can only go on top.
  create("C", "D", 10);
  const int before = pool_state().last_word;
  ASSERT_EQ(REDUCE("C", 4, 0, 0), 0);
  // Four doubles of two words each. Nothing lies above C, so no hole is needed and the top simply
  // drops by 8.
  EXPECT_EQ(pool_state().last_word, before - 8);
  expect_invariants();
}

TEST_F(PoolResize, ReduceWithoutRoomForTheHoleEntry) {
  create("A", "E", 10);
  // Shortening A below another block needs an entry for the new hole. BIG leaves too little room
  // for one, so REDUCE must refuse before it changes A.
  create("BIG", "E", kPoolWords - 30);
  EXPECT_EQ(REDUCE("A", 1, 0, 0), 1);
  EXPECT_EQ(err(), std::vector<std::string>{error_text("330 A         ")});
  EXPECT_EQ(entry_of("A").nf, 10);
}

TEST_F(PoolResize, CompactionMovesBlocksAndSetsMovedFlags) {
  create("A", "E", 999);  // 1..999
  create("H", "E", 2);    // 1001..1002
  const int pc = create("C", "D", 3);  // 1003..1008
  DA(pc)[2] = 2.5;
  ASSERT_EQ(entry_of("C").start, 1003);
  ASSERT_EQ(BORRA("H"), 0);  // hole 1000..1002
  int flag = 0;
  // One position below the hole, one at the block that will move, and one above all occupied
  // words.
  for (int position : {999, 1003, 5000}) PUNTMD("TEST", "PPMD", position, flag);
  ASSERT_EQ(COMPAD(), 0);
  EXPECT_EQ(pool_state().entries, 2);
  // C starts at 1001 and not at 1000, since word 1000 is skipped for alignment. The two words
  // given up at the top, 1007 and 1008, are cleared.
  EXPECT_EQ(entry_of("C").start, 1001);
  EXPECT_EQ(pool_state().last_word, 1006);
  int q = 0;
  BUSCA("C", q);
  EXPECT_EQ(DA(q)[2], 2.5);
  EXPECT_EQ(*IA(1007), 0);
  EXPECT_EQ(*IA(1008), 0);
  PUNTMD("TEST", "IMMD", 999, flag);
  EXPECT_EQ(flag, 0);
  PUNTMD("TEST", "IMMD", 1003, flag);
  EXPECT_EQ(flag, 1);
  // A position counts as moved when it lies at or above the first block that moves, even where no
  // array stands.
  PUNTMD("TEST", "IMMD", 5000, flag);
  EXPECT_EQ(flag, 1);
  expect_invariants();
  // A second compaction changes nothing.
  ASSERT_EQ(COMPAD(), 0);
  EXPECT_EQ(entry_of("C").start, 1001);
}

TEST_F(PoolResize, CompactionRefusesToMoveAHeldPosition) {
  create("A", "E", 10);
  create("H", "E", 10);
  create("B", "E", 10);  // 21..30
  create("H2", "E", 10);
  create("C", "E", 10);  // 41..50
  BORRA("H");
  BORRA("H2");
  int flag = 0;
  // Word 35 lies in the hole left by H2, above B, which would move. AERR turns the registration
  // into a refusal, and it needs PPMD first because it fails for an unregistered position.
  PUNTMD("TEST", "PPMD", 35, flag);
  PUNTMD("TEST", "AERR", 35, flag);
  ASSERT_EQ(flag, 0);
  // The refusal comes back only as the return value. It is decided before any block moves, so the
  // entries and both starts are as before.
  EXPECT_EQ(COMPAD(), 1);
  EXPECT_TRUE(err().empty());
  EXPECT_EQ(pool_state().entries, 5);
  EXPECT_EQ(entry_of("B").start, 21);
  EXPECT_EQ(entry_of("C").start, 41);
  // Below every block that would move, a held position does not stop it.
  PUNTMD("TEST", "QPMD", 35, flag);
  // Word 20 lies in the hole left by H, just below B at 21.
  PUNTMD("TEST", "PPMD", 20, flag);
  PUNTMD("TEST", "AERR", 20, flag);
  ASSERT_EQ(COMPAD(), 0);
  EXPECT_EQ(entry_of("B").start, 11);
  EXPECT_EQ(entry_of("C").start, 21);
  expect_invariants();
}

TEST_F(PoolResize, CompactionStopsWhereABlockIsAlreadyInPlace) {
  // The deleted block lay among the alignment words of the 80-character
  // block after it: closing the hole does not move that block.
  create("P", "E", 1);    // 1
  create("X", "E", 1);    // 3
  create("N", "A80", 1);  // 21..40
  create("Y", "E", 2);    // 41..42
  ASSERT_EQ(BORRA("X"), 0);  // hole 2..3
  int flag = 0;
  PUNTMD("TEST", "PPMD", 21, flag);
  // The 80-character block takes 20 words and can start at 1, 21, 41 and so on. After P in word 1
  // the first such start is 21, where N already is, so the hole goes but N, Y and the registered
  // position stay.
  ASSERT_EQ(COMPAD(), 0);
  EXPECT_EQ(pool_state().entries, 3);
  EXPECT_EQ(entry_of("N").start, 21);
  EXPECT_EQ(entry_of("Y").start, 41);
  EXPECT_EQ(pool_state().last_word, 42);
  PUNTMD("TEST", "IMMD", 21, flag);
  EXPECT_EQ(flag, 0);
  expect_invariants();
}

}  // namespace
