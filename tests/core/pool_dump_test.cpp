// The pool's report (VUELCA) and the trace lines.
#include <cstring>

#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/units.hpp"
#include "pool_test_support.hpp"

namespace {

using namespace core;
using pool_test::PoolTest;

// Fixture that adds one fixed pool to PoolTest. The numbers expected in the table of contents
// follow from the order of the calls in small_pool, so a changed size or an extra array there
// changes the totals, first words and positions below.
class PoolDump : public PoolTest {
 protected:
  // Four entries: a double array, a text array, a hole and 2-byte integers.
  void small_pool() {
    PONPREF("####", "####");
    create("COOR", "D", 3, 2);     // words 1..12, position 1
    PONPREF("Vort", "ane ");
    create("NOMBRES", "A8", 2);    // words 13..16, position 7
    create("TEMP", "E", 5);        // words 17..21
    // IND needs 6 bytes, hence 2 words. Word 22 is left for alignment and the array begins at 23;
    // in 2-byte elements that is position (23 - 1) * 2 + 1 = 45.
    create("IND", "E2", 3);        // words 23..24, position 45
    // TEMP can only leave a hole because IND lies above it. Deleting the topmost array would
    // shorten the directory instead, and the report would have no hole to show.
    ASSERT_EQ(BORRA("TEMP"), 0);   // hole *EMP 17..21
  }
};

TEST_F(PoolDump, TableOfContentsOfASmallPool) {
  small_pool();
  ASSERT_EQ(VUELCA("TCM ", pool_test::kErrUnit), 0);
  // The totals hang together: 4 entries take 36 words of directory, 9 each, and 40000000 - 36 - 24
  // = 39999940 words remain. The 19 words in use are the 24 occupied less the hole's 5, so
  // alignment word 22 counts as used (12 + 4 + 2 + 1).
  const std::vector<std::string> expected = {
      "",
      " Tabla de Contenidos de la MEMORIA DINAMICA",
      " __________________________________________",
      "",
      " Longitud total         =   40000000",
      " Numero de subtiras     =          4",
      " Ocupacion de la T.C.   =         36",
      " Memoria ocupada        =         24",
      " Memoria disponible     =   39999940",
      " Numero de huecos       =          1",
      " Memoria total en huecos=          5",
      " Mayor hueco            =          5",
      " Memoria utilizada      =         19",
      "",
      "  NUM.  PREFIJO               MATRIZ                       TIPO   OCUPAC.    POSIC.   PUNTERO",
      "                                          MEMORIA INICIAL",
      " ----- -------- ------------------------------------------ ----   -------   -------   -------",
      "",
      "     1 ######## COOR    (         3,         2,         1) D           12         1         1",
      "     2 Vortane  NOMBRES (         2,         1,         1) A8           4        13         7",
      "     3          *EMP    (         5,         1,         1) E            5        17        17",
      "     4 Vortane  IND     (         3,         1,         1) E2           2        23        45",
  };
  EXPECT_EQ(err(), expected);

  // The summary key gives the totals without the list of entries. Its 13 lines end with the memory
  // in use, and err() returns only what was written since it was last called.
  ASSERT_EQ(VUELCA("RTCM", pool_test::kErrUnit), 0);
  const auto summary = err();
  ASSERT_EQ(summary.size(), 13u);
  EXPECT_EQ(summary[1], " Resumen de Contenidos de la MEMORIA DINAMICA");
  EXPECT_EQ(summary[2], " " + std::string(44, '_'));
  EXPECT_EQ(summary[12], " Memoria utilizada      =         19");
}

TEST_F(PoolDump, EmptyPoolWhateverTheKey) {
  // The emptiness notice comes before the key is looked at: a table key, an array name and a
  // reserved word all give the same three lines and success.
  for (std::string_view key : {"TCM ", "RTCM", "COOR", "TODO"}) {
    ASSERT_EQ(VUELCA(key, pool_test::kErrUnit), 0);
    EXPECT_EQ(err(), (std::vector<std::string>{"  * ATENCION * MEMORIA VACIA", "    Numero de subtiras      = 0",
                                               "    Ultima posicion ocupada = 0"}));
  }
}

TEST_F(PoolDump, ContentsOfAnArrayUnderEveryPrefix) {
  PONPREF("Ulvo", "90  ");
  const int u = create("VECT", "E", 2, 2);
  for (int i = 0; i < 4; ++i) IA(u)[i] = i + 1;
  PONPREF("Vort", "ane ");
  // The prefix in force is now Vortane, yet the dump below must show the Ulvo90 array of the same
  // name too, in directory order.
  const int v = create("VECT", "E", 1);
  IA(v)[0] = -5;
  ASSERT_EQ(VUELCA("VECT", pool_test::kErrUnit), 0);
  // Elements are stored column by column. The values 1, 2, 3, 4 of the 2 x 2 array therefore print
  // as rows 1 3 and 2 4.
  const std::vector<std::string> expected = {
      "1Contenido de la matriz     Ulvo     90   VECT    (    2,    2,    1)",
      "",
      "",
      " Plano numero     1 de la matriz      Ulvo     90   VECT    ",
      "",
      "   F/C           1           2",
      "     1           1           3",
      "     2           2           4",
      "1Contenido de la matriz     Vort     ane  VECT    (    1,    1,    1)",
      "",
      "",
      " Plano numero     1 de la matriz      Vort     ane  VECT    ",
      "",
      "   F/C           1",
      "     1          -5",
  };
  EXPECT_EQ(err(), expected);
}

TEST_F(PoolDump, ContentsLayoutsByType) {
  // Six columns are one more than a block of doubles holds, so the sixth value, 3.0, needs a
  // second heading and row.
  const int pd = create("D", "D", 1, 6);
  for (int j = 0; j < 6; ++j) DA(pd)[j] = 0.5 * (j + 1);
  const int pl = create("L", "L", 1, 2);
  // Only the first element is set. The second must read as F, which relies on a new array starting
  // out as zeros.
  LA(pl)[0] = 1;
  const int pa = create("T", "A12", 1);
  std::memcpy(CHA12(pa), "ABCDEFGH    ", 12);
  const int pt = create("T80", "A80", 1);
  std::memset(CHA80(pt), 'x', 80);
  ASSERT_EQ(VUELCA("D", pool_test::kErrUnit), 0);
  auto lines = err();
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[5], "   F/C          1              2              3              4              5");
  EXPECT_EQ(lines[6], "     1 0.50000000D+00 0.10000000D+01 0.15000000D+01 0.20000000D+01 0.25000000D+01");
  EXPECT_EQ(lines[8], "   F/C          6");
  EXPECT_EQ(lines[9], "     1 0.30000000D+01");
  ASSERT_EQ(VUELCA("L", pool_test::kErrUnit), 0);
  lines = err();
  EXPECT_EQ(lines.back(), "     1   T   F");
  ASSERT_EQ(VUELCA("T", pool_test::kErrUnit), 0);
  lines = err();
  EXPECT_EQ(lines[5], "   F/C            1");
  EXPECT_EQ(lines.back(), "     1 ABCDEFGH    ");
  ASSERT_EQ(VUELCA("T80", pool_test::kErrUnit), 0);
  lines = err();
  // Of the 80 characters of an A80 element the report prints the first 70.
  EXPECT_EQ(lines.back(), "     1 " + std::string(70, 'x'));
}

TEST_F(PoolDump, TypeClassesIncludeHolesAndUnknownKeysSucceed) {
  create("A", "E", 1);
  create("B", "R", 1);
  create("C", "E2", 1);
  ASSERT_EQ(BORRA("B"), 0);
  // Five words do not fit in the one-word hole left by B, so D goes on top and the hole is still
  // there when the dump runs.
  create("D", "E", 5);
  ASSERT_EQ(VUELCA("ENTE", pool_test::kErrUnit), 0);
  int headings = 0;
  std::vector<std::string> names;
  for (const auto& l : err())
    if (l.rfind("1Contenido", 0) == 0) {
      ++headings;
      // The array name stands at column 42 of the heading, after the two halves of the prefix.
      names.push_back(l.substr(42, 8));
    }
  EXPECT_EQ(headings, 4);  // A, the hole left by B, C and D
  // Deleting B put an asterisk over the first letter of its name, which leaves nothing else of a
  // one-letter name. The hole is listed among the integers although B was of type R.
  EXPECT_EQ(names[1], "*       ");
  // A key that matches nothing is not an error: the call returns 0 and writes a notice with the
  // key padded to 8 characters.
  ASSERT_EQ(VUELCA("NADA", pool_test::kErrUnit), 0);
  EXPECT_EQ(err(), std::vector<std::string>{"  * ATENCION * No se ha encontrado la informacion pedida (NADA    )"});
}

TEST_F(PoolDump, TraceLinesNameEachOperation) {
  ASSERT_EQ(TRAZAMD("SI"), 0);
  create("COOR", "E", 4);
  int pos = 0;
  BUSCA("COOR", pos);
  std::string name(4, ' ');
  NOMBRE("DE", 3, name);
  int count = 0;
  HUECO("E", count, pos);
  COPIMD("COOR", "COPIA");
  COMPAD();
  ASSERT_EQ(TRAZAMD("NO"), 0);
  // This deletion must leave no line, since tracing was switched off just before it.
  BORRA("COOR");
  EXPECT_EQ(TRAZAMD("XX"), 1);
  const auto lines = err();
  // Operations that call others are traced at both levels: COPIMD is followed by the CREA and the
  // COPISD it carries out. The refused TRAZAMD value adds only its error line.
  const std::vector<std::string> expected = {
      "  MEMORIA DINAMICA. Operacion CREA para COOR",
      "  MEMORIA DINAMICA. Operacion BUSCA para COOR",
      list_directed({" MEMORIA DINAMICA.", " Operacion NOMBRE para ", "DE", " y ", 3}),
      "  MEMORIA DINAMICA. Operacion HUECO",
      "  MEMORIA DINAMICA. Operacion COPIMD para COOR y COPIA",
      "  MEMORIA DINAMICA. Operacion CREA para COPIA",
      "  MEMORIA DINAMICA. Operacion COPISD para COOR y COPIA",
      "  MEMORIA DINAMICA. Operacion COMPAD",
      error_text("850 XX"),
  };
  EXPECT_EQ(lines, expected);
}

}  // namespace
