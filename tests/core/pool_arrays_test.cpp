// Creating, finding, sizing, renaming and deleting arrays of the pool.
#include <cstring>

#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/pool_internal.hpp"
#include "core/text.hpp"
#include "pool_test_support.hpp"

namespace {

using namespace core;
using namespace core::literals;
using pool_test::PoolTest;

class PoolArrays : public PoolTest {
 protected:
  // Creates a ballast array at the top that leaves room for at most `leave`
  // more words of 4-byte data at the top (below the directory reserve).
  void fill_top(std::int64_t leave) {
    const std::int64_t count = pool_state().entries + 1;
    std::int64_t target = kPoolWords - 18 * count - leave;
    if (target % 2 != 0) --target;
    const std::int64_t first = pool::aligned_first(pool_state().last_word, 4);
    create("LASTRE", "E", static_cast<int>(target - first + 1));
    ASSERT_EQ(pool_state().last_word, target);
  }

  static std::string ld(std::initializer_list<FmtArg> items) { return list_directed(items); }
  static std::string rtrim(std::string s) { return std::string(trimmed(s)); }
};

TEST_F(PoolArrays, AnExactHoleIsTakenFirstThenTheTop) {
  create("A", "E", 10);
  create("H", "E", 10);
  create("B", "E", 10);
  ASSERT_EQ(BORRA("H"), 0);
  const int px = create("X", "E", 10);
  EXPECT_EQ(px, 11);
  EXPECT_EQ(std::string(entry_at(2).name_text()), "X       ");
  EXPECT_EQ(pool_state().entries, 3);
  ASSERT_EQ(BORRA("X"), 0);
  // 6 words do not fill the hole exactly: the top has room, so the top.
  const int py = create("Y", "E", 6);
  EXPECT_EQ(py, 31);
  EXPECT_TRUE(entry_at(2).hole());
  expect_invariants();
}

TEST_F(PoolArrays, FullTopUsesTheFirstHoleOfTheFirstFillBand) {
  // Hole A of 100 words at 11..110, hole B of m words at 121..120+m.
  struct Case {
    int need;
    int m;
    int start;  // where the new array goes
  };
  const Case cases[] = {
      {95, 98, 11},    // band 0.9 takes A
      {35, 80, 121},   // B qualifies in band 0.4, A not yet
      {35, 150, 11},   // A in band 0.3, before B's band 0.2
      {30, 90, 121},   // band "0.3" is slightly above 0.3: 30 < f x 100 still
      {30, 150, 11},   // A in band 0.2
  };
  for (const Case& c : cases) {
    INIMD();
    create("S1", "E", 10);
    create("H1", "E", 100);
    create("S2", "E", 10);
    create("H2", "E", c.m);
    create("S3", "E", 10);
    ASSERT_EQ(BORRA("H1"), 0);
    ASSERT_EQ(BORRA("H2"), 0);
    fill_top(0);
    const int pos = create("NUEVA", "E", c.need);
    EXPECT_EQ(pos, c.start) << c.need << " " << c.m;
    expect_invariants();
  }
  EXPECT_TRUE(err().empty());
}

TEST_F(PoolArrays, SplittingAHoleLeavesTheRestAtAnOddWord) {
  create("S1", "E", 10);
  create("H", "E", 10);  // 11..20
  create("S2", "E", 10);
  ASSERT_EQ(BORRA("H"), 0);
  fill_top(0);
  ASSERT_EQ(create("X", "E", 3), 11);  // 11..13; word 14 is an alignment word
  const auto rest = entry_at(3);
  EXPECT_EQ(std::string(rest.name_text()), "*basura*");
  EXPECT_EQ(rest.start, 15);
  EXPECT_EQ(rest.nf, 6);  // to the old hole's end, word 20
  expect_invariants();
  // The rest is an exact fit for 6 words.
  EXPECT_EQ(create("Y", "E", 6), 15);
  expect_invariants();

  // 95 words in a 100-word hole: the rest (4 words) becomes a hole.
  INIMD();
  create("S1", "E", 10);
  create("H", "E", 100);
  create("S2", "E", 10);
  ASSERT_EQ(BORRA("H"), 0);
  fill_top(0);
  EXPECT_EQ(create("X", "E", 95), 11);  // 11..105, 106 skipped
  EXPECT_EQ(entry_at(3).start, 107);
  EXPECT_EQ(entry_at(3).nf, 4);
  expect_invariants();
}

TEST_F(PoolArrays, OneWordLeftOverMustNotPushTheNextBlockTooFar) {
  // Hole 1..21; the next block, 80-character texts, begins 20 words after it.
  create("H", "E", 21);
  create("N", "A80", 1);
  ASSERT_EQ(entry_of("N").start, 41);
  ASSERT_EQ(BORRA("H"), 0);
  fill_top(0);
  // Taking the hole whole would end the block at 20, 21 words below N.
  ASSERT_EQ(create("X", "E", 20), 1);
  EXPECT_EQ(pool_state().entries, 4);
  EXPECT_EQ(entry_at(2).start, 21);
  EXPECT_EQ(entry_at(2).nf, 1);
  expect_invariants();
  EXPECT_TRUE(err().empty());
  // Where the next block is close, the hole is taken whole.
  INIMD();
  create("H", "E", 21);
  create("N", "E", 1);  // at 23
  ASSERT_EQ(BORRA("H"), 0);
  fill_top(0);
  ASSERT_EQ(create("X", "E", 20), 1);
  EXPECT_EQ(std::string(entry_at(2).name_text()), "N       ");
  expect_invariants();
}

TEST_F(PoolArrays, ExhaustionReportsNoticeAndTableOfContents) {
  PONPREF("####", "####");
  create("COOR", "E", 10);
  int pos = -7;
  EXPECT_EQ(CREA("BIG", "D", 30'000'000, 1, 1, pos), 1);
  EXPECT_EQ(pos, -7);
  EXPECT_EQ(pool_state().entries, 1);
  EXPECT_EQ(pool_state().last_word, 10);
  // need 60,000,000 words; the top offers 40,000,001 - 11 - 18.
  const auto lines = err();
  ASSERT_GE(lines.size(), 20u);
  EXPECT_EQ(lines[0], ld({pool::error_heading(), " 30 ", "BIG", 60'000'000, 20'000'028}));
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], " Tabla de Contenidos de la MEMORIA DINAMICA");
  EXPECT_EQ(lines.back(),
            "     1 ######## COOR    (        10,         1,         1) E           10         1         1");
  const auto notice = avs();
  ASSERT_EQ(notice.size(), 3u);
  EXPECT_EQ(rtrim(notice[0]), " " + std::string(pool::error_heading()) + " (30)");
  EXPECT_EQ(rtrim(notice[1]), "    Matriz:      BIG. Tipo:   D. Dims:30000000       1       1");
  EXPECT_EQ(rtrim(notice[2]), "                 Tamaño:60000000, falta:20000028"_l1);
  expect_invariants();
}

TEST_F(PoolArrays, NoRoomForTheEntryOfASplitHole) {
  create("H", "E", 10);  // 1..10
  create("BIG", "E", kPoolWords - 30);  // 11..kPoolWords-20
  ASSERT_EQ(BORRA("H"), 0);
  int pos = 0;
  EXPECT_EQ(CREA("X", "E", 5, 1, 1, pos), 1);
  const auto lines = err();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], error_text("40 X"));
  EXPECT_EQ(pool_state().entries, 2);
  EXPECT_TRUE(entry_at(1).hole());
  expect_invariants();
}

TEST_F(PoolArrays, CreateRefusesAVisibleNameAndEmptyDimensions) {
  PONPREF("Vort", "ane ");
  create("COOR", "E", 3);
  int pos = 0;
  EXPECT_EQ(CREA("COOR", "R", 5, 1, 1, pos), 1);
  EXPECT_EQ(CREA("X", "E", 0, 1, 1, pos), 1);
  EXPECT_EQ(CREA("X", "E", 2, 1, -1, pos), 1);
  EXPECT_EQ(CREA("X", "Q", 2, 1, 1, pos), 1);
  const auto lines = err();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], error_text(" 10 COOR Vortane "));
  EXPECT_EQ(lines[1], ld({pool::error_heading(), " 20 ", "X", 0, 1, 1}));
  EXPECT_EQ(lines[2], ld({pool::error_heading(), " 20 ", "X", 2, 1, -1}));
  EXPECT_EQ(lines[3], error_text("3011 Q"));
  EXPECT_EQ(lines[4], "             Operacion CREA para X");
  EXPECT_EQ(pool_state().entries, 1);
}

TEST_F(PoolArrays, CreaCZeroesTheSameShapeAndRecreatesAnother) {
  const int p = create("A", "E", 3);
  IA(p)[0] = 5;
  IA(p)[2] = 9;
  create("B", "E", 1);
  int q = 0;
  ASSERT_EQ(CREA_C("A", "E   ", 3, 1, 1, q), 0);  // "E" and "E   " are one type string
  EXPECT_EQ(q, p);
  EXPECT_EQ(IA(p)[0], 0);
  EXPECT_EQ(IA(p)[2], 0);
  IA(p)[1] = 4;
  ASSERT_EQ(CREA_C("A", "E4", 3, 1, 1, q), 0);  // "E4" is another: deleted, created anew
  int nf, nc, np, len;
  std::string type;
  ASSERT_EQ(TAMANO("A", nf, nc, np, type, len), 0);
  EXPECT_EQ(type, "E4  ");
  EXPECT_EQ(IA(q)[1], 0);
  ASSERT_EQ(CREA_C("A", "D", 2, 2, 1, q), 0);
  ASSERT_EQ(TAMANO("A", nf, nc, np, type, len), 0);
  EXPECT_EQ(nf * nc * np, 4);
  EXPECT_EQ(len, 8);
  ASSERT_EQ(CREA_C("NUEVO", "L", 2, 1, 1, q), 0);
  EXPECT_TRUE(err().empty());
  expect_invariants();
}

TEST_F(PoolArrays, CreaCThatCannotCreatePutsTheOldArrayBack) {
  PONPREF("####", "####");
  const int p = create("A", "E", 5);
  for (int i = 0; i < 5; ++i) IA(p)[i] = 10 + i;
  create("B", "E", 1);
  PONPREF("Vort", "ane ");
  int q = 0;
  EXPECT_EQ(CREA_C("A", "D", 30'000'000, 1, 1, q), 1);
  int nf, nc, np, len;
  std::string type;
  ASSERT_EQ(TAMANO("A", nf, nc, np, type, len), 0);
  EXPECT_EQ(type, "E   ");
  EXPECT_EQ(nf, 5);
  const auto e = entry_of("A");
  EXPECT_EQ(std::string(e.prefix1()) + std::string(e.prefix2()), "########");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(IA(e.start)[i], 10 + i);
  std::string h1 = "    ", h2 = "    ";
  COGPREF(h1, h2);
  EXPECT_EQ(h1 + h2, "Vortane ");
  const auto notice = avs();
  ASSERT_FALSE(notice.empty());
  EXPECT_EQ(rtrim(notice.back()), " Operacion CREA_C para:A");
  expect_invariants();
}

TEST_F(PoolArrays, CreaZeroKeepsTheSameShapeAndRefusesAnother) {
  int p = 0;
  ASSERT_EQ(CREA_0("A", "E", 2, 1, 1, p), 0);
  IA(p)[1] = 3;
  int q = 0;
  ASSERT_EQ(CREA_0("A", "E", 2, 1, 1, q), 0);
  EXPECT_EQ(q, p);
  EXPECT_EQ(IA(p)[1], 3);
  EXPECT_EQ(CREA_0("A", "E2", 2, 1, 1, q), 1);
  const auto lines = err();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], error_text(" 45 A         "));
  EXPECT_EQ(lines[1], ld({"nf=", 2, " nc=", 1, " np=", 1, " tipo=", "E2"}));
  EXPECT_EQ(lines[2], ld({"kf=", 2, " kc=", 1, " kp=", 1, " kipo=", "E   "}));
}

TEST_F(PoolArrays, FindingAndMissingArrays) {
  PONPREF("####", "####");
  create("A", "E", 1);
  create("COOR", "D", 4);
  int pos = 0;
  ASSERT_EQ(BUSCA("COOR", pos), 0);
  EXPECT_EQ(pos, 2);  // words 3..10 in the 8-byte view
  EXPECT_EQ(BUSCA("NADA", pos), 1);
  EXPECT_TRUE(err().empty());  // BUSCA reports to the warnings file only
  const auto notice = avs();
  ASSERT_EQ(notice.size(), 1u);
  EXPECT_EQ(rtrim(notice[0]), " ** ERROR (150). No existe NADA con prefijo ########");
  int flag = 7;
  EXPECT_EQ(EXISTE("NADA", flag), 0);
  EXPECT_EQ(flag, 0);
  EXPECT_TRUE(EXISTE_L("COOR"));
  EXPECT_FALSE(EXISTE_L("NADA"));

  int nf = 0, nc = 0, np = 0, len = 0;
  std::string type;
  ASSERT_EQ(TAMANO("COOR", nf, nc, np, type, len), 0);
  EXPECT_EQ(nf, 4);
  EXPECT_EQ(type, "D   ");
  EXPECT_EQ(len, 8);
  EXPECT_EQ(TAMANO("NADA", nf, nc, np, type, len), 1);
  EXPECT_EQ(LIMPIA("NADA"), 1);
  EXPECT_EQ(BORRA("NADA"), 1);
  const auto lines = err();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], error_text("350 NADA ########"));
  EXPECT_EQ(lines[1], error_text("100 NADA ########"));
  EXPECT_EQ(lines[2], error_text(" 50 NADA ########"));
}

TEST_F(PoolArrays, LimpiaZeroesOneArrayOrEmptiesThePool) {
  const int p = create("A", "R", 3);
  RA(p)[0] = 1.f;
  RA(p)[2] = 2.f;
  ASSERT_EQ(LIMPIA("A"), 0);
  PONPREF("Vort", "ane ");
  TRAZAMD("SI");
  EXPECT_EQ(RA(p)[0], 0.f);
  EXPECT_EQ(RA(p)[2], 0.f);
  RA(p)[1] = 5.f;
  ASSERT_EQ(LIMPIA("TODO"), 0);
  EXPECT_EQ(pool_state().entries, 0);
  EXPECT_EQ(pool_state().last_word, 0);
  EXPECT_EQ(RA(p)[1], 0.f);
  EXPECT_TRUE(pool_state().trace);  // prefix and trace stay as they were
  std::string h1 = "    ", h2 = "    ";
  COGPREF(h1, h2);
  EXPECT_EQ(h1 + h2, "Vortane ");
  int flag = 1;
  EXISTE("A", flag);
  EXPECT_EQ(flag, 0);
  expect_invariants();
}

TEST_F(PoolArrays, HuecoCountsTheTopOrTheLargestHole) {
  int count = 0, pos = 0;
  ASSERT_EQ(HUECO("D", count, pos), 0);
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(count, 19'799'995);  // 99 % of 19,999,995
  create("A", "E", 10);
  create("GRANDE", "E", 1'000'000);
  create("C", "E", 10);
  fill_top(100);
  ASSERT_EQ(BORRA("GRANDE"), 0);
  ASSERT_EQ(HUECO("E2", count, pos), 0);
  EXPECT_EQ(pos, 21);  // word 11 in the 2-byte view
  EXPECT_EQ(count, 1'980'000);
  EXPECT_EQ(HUECO("E7", count, pos), 1);
  EXPECT_EQ(count, 0);
  const auto lines = err();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "             Operacion HUECO");
}

TEST_F(PoolArrays, NombreComposesNumberedNames) {
  std::string name(4, ' ');
  ASSERT_EQ(NOMBRE("DE", 7, name), 0);
  EXPECT_EQ(name, "DE07");
  name = std::string(8, ' ');
  ASSERT_EQ(NOMBRE("ES  XX", 123, name), 0);
  EXPECT_EQ(name, "ES000123");
  name = std::string(4, ' ');
  EXPECT_EQ(NOMBRE("DE", 100, name), 1);
  EXPECT_EQ(NOMBRE("DE", -1, name), 1);
  EXPECT_EQ(NOMBRE("ABCD", 1, name), 1);
  const auto lines = err();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], ld({pool::error_heading(), "510 ", 100, " ", "DE"}));
  EXPECT_EQ(lines[2], ld({pool::error_heading(), "500 ", "ABCD", 4, 4}));
}

TEST_F(PoolArrays, CambiaRenamesAndNeverLosesAnArrayOnFailure) {
  const int pa = create("A", "E", 2);
  IA(pa)[0] = 11;
  create("B", "E", 3);
  ASSERT_EQ(CAMBIA("A", "B"), 0);  // B is deleted first
  int nf, nc, np, len;
  std::string type;
  ASSERT_EQ(TAMANO("B", nf, nc, np, type, len), 0);
  EXPECT_EQ(nf, 2);
  int flag = 1;
  EXISTE("A", flag);
  EXPECT_EQ(flag, 0);
  // A missing old name deletes nothing.
  EXPECT_EQ(CAMBIA("NADA", "B"), 1);
  EXPECT_EQ(err(), std::vector<std::string>{error_text("550 NADA         ")});
  EXISTE("B", flag);
  EXPECT_EQ(flag, 1);
  // Renaming to itself keeps the array.
  ASSERT_EQ(CAMBIA("B", "B"), 0);
  int pos = 0;
  ASSERT_EQ(BUSCA("B", pos), 0);
  EXPECT_EQ(IA(pos)[0], 11);
  EXPECT_EQ(CAMBIA("B", "TODO"), 1);
  const auto lines = err();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "             Operacion CAMBIA para B TODO");
  expect_invariants();
}

// A renamed array keeps its prefix: the array of the new name that would
// share it goes, even when the visible one deleted first was another (here
// a global B that took a hole below the prefix's own B, so that the search
// meets it first).
TEST_F(PoolArrays, CambiaNeverLeavesTwoArraysOfOneNameAndPrefix) {
  PONPREF("Vort", "ane ");
  create("HUECO", "E", 4);
  create("B", "E", 2);
  ASSERT_EQ(BORRA("HUECO"), 0);
  PONPREF("####", "####");
  create("B", "E", 4);
  PONPREF("Vort", "ane ");
  const int pa = create("A", "E", 3);
  IA(pa)[2] = 7;
  ASSERT_EQ(CAMBIA("A", "B"), 0);
  expect_invariants();
  int nf, nc, np, len;
  std::string type;
  ASSERT_EQ(TAMANO("B", nf, nc, np, type, len), 0);
  EXPECT_EQ(nf, 3);
  int pos = 0;
  ASSERT_EQ(BUSCA("B", pos), 0);
  EXPECT_EQ(IA(pos)[2], 7);
  int arrays = 0;
  for (int k = 1; k <= pool_state().entries; ++k) arrays += entry_at(k).hole() ? 0 : 1;
  EXPECT_EQ(arrays, 1);
  EXPECT_TRUE(err().empty());
}

}  // namespace
