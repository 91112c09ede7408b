/*
 * Checks the lists of whole numbers that a data line can hold, written between braces, as loose
 * items or under a name, and their storage and retrieval. Text goes into the global LINEA_DATOS,
 * AnalizaLinea splits it into items, and the list routines work on those items; load with
 * LeeLineaDatos or read_all takes the same path from a file. Results are judged by the numbers,
 * the error code, core::STATUS and the exact warnings.
 */
#include "input/number_lists.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "input/data_line.hpp"
#include "input/general_params.hpp"
#include "input/line_items.hpp"
#include "input/logical_units.hpp"
#include "input/switches.hpp"
#include "reader_fixture.hpp"

namespace {

using namespace core::literals;
using namespace input;
namespace fs = std::filesystem;

constexpr int kErr = 81, kAvs = 82;

class Lists : public input_test::ReaderTest {
 protected:
  Lists() : ReaderTest("vortane_lists", {.err = kErr, .avs = kAvs}, "Vort", "ane ") {}

  // The stored list of that name, or {} when there is none.
  static std::vector<int> stored(std::string_view name) {
    // The buffer has room for the longest list that can be stored. EXISTE is asked first because
    // RecuperaLista on a missing name sets STATUS to 1 and writes warnings, which would disturb
    // the checks of the calling test.
    std::vector<int> buf(kMaxStoredList);
    int count = 0, exists = 0;
    core::EXISTE(core::padded(name, 8), exists);
    if (!exists || RecuperaLista(name, buf, count) != 0) return {};
    buf.resize(static_cast<std::size_t>(count));
    return buf;
  }
};

// Reads the first braces found from item 1 onwards. AnalizaLinea has to run first, since
// LeeListaLlaves looks at items and not at raw text. The numbers are copied out of LINEA_DATOS,
// because the next call overwrites them.
std::vector<int> braces(std::string_view line, int& error, std::string_view mode = "SI") {
  LINEA_DATOS.set_line(line);
  AnalizaLinea();
  LeeListaLlaves(1, mode, error);
  return {LINEA_DATOS.list.begin(), LINEA_DATOS.list.begin() + LINEA_DATOS.nlist};
}

TEST_F(Lists, ListsBetweenBraces) {
  // Lists come out sorted and without repeats: 5 1 3 3 gives 1 3 5 only after 3 is merged, and 10
  // A 1 SALTA -3 counts 10, 7, 4, 1 and is then turned round. In 1 a 4 A 6 the 4 ends one range
  // and begins the next. Without a step, 10 A 1 cannot count down and is refused. An error need
  // not empty the list: 1 2.5 3 drops the real number and keeps the rest.
  struct Case {
    const char* line;
    std::vector<int> list;
    int error;
  } cases[] = {
      {"{5 1 3 3}", {1, 3, 3, 5}, 0},
      {"{1 A 5}", {1, 2, 3, 4, 5}, 0},
      {"{1 A 10 SALTA 3}", {1, 4, 7, 10}, 0},
      {"{1 A 9 salto 4}", {1, 5, 9}, 0},
      {"{10 A 1 SALTA -3}", {1, 4, 7, 10}, 0},
      {"{1 a 4 A 6}", {1, 2, 3, 4, 5, 6}, 0},
      {"{-5 A -3, 7}", {-5, -4, -3, 7}, 0},
      {"{10 A 1}", {}, 3},
      {"{A 5}", {5}, 4},
      {"{1 A x}", {}, 5},
      {"{1 A 10 SALTA}", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 5},
      {"{1 2.5 3}", {1, 3}, 5},
      {"{1 A 5 SALTA 0}", {}, 3},  // a step of 0 is refused
      {"{3 A 3 SALTA 0} 4", {}, 3},
  };
  for (const Case& c : cases) {
    // No case expects -1, so a call that failed to set the code would be noticed.
    int error = -1;
    EXPECT_EQ(braces(c.line, error), c.list) << c.line;
    EXPECT_EQ(error, c.error) << c.line;
  }
}

TEST_F(Lists, Warnings) {
  int error = 0;
  braces("{A 5}", error);
  braces("{1 A x}", error);
  braces("{10 A 1}", error);
  braces("{1 A 10 SALTA}", error);
  // The four calls write 1, 3, 1 and 3 lines, in that order. Item numbers count inside the braces,
  // and the line quoted is their content without them.
  EXPECT_EQ(warnings(), std::string(" * ATENCION * Dato   1no es entero\n"
                                    " * ATENCION * Dato   2no es entero.\n"
                                    " * ATENCION * Dato  3 (ALFA) no válido. Se omite.\n"
                                    " Línea: 1 A x\n"
                                    " * ATENCION * Datos contiguos del   2mal\n"
                                    " * ATENCION * Se asigna Salto = 1\n"
                                    " * ATENCION * Dato  4 (ALFA) no válido. Se omite.\n"
                                    " Línea: 1 A 10 SALTA\n"_l1));
  const std::string before = warnings();
  braces("{A 5 x}", error, "NO");
  EXPECT_EQ(error, 5);
  EXPECT_EQ(warnings(), before);  // warnings only in mode "SI"
}

TEST_F(Lists, BraceListLeavesTheLineAsItWas) {
  int error = -1;
  EXPECT_EQ(braces("NUDOS {1 A 3} 2.5", error), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(core::trimmed(LINEA_DATOS.line_text()), "NUDOS {1 A 3} 2.5");
  // The whole brace group counts as one item, so 2.5 is item 3. Reading the list must not leave
  // the inner numbers behind as items of the line.
  EXPECT_EQ(LINEA_DATOS.nitems, 3);
  EXPECT_TRUE(LINEA_DATOS.item(2).kind_is(kinds::LISA));
  EXPECT_EQ(LINEA_DATOS.item(3).rval, 2.5f);

  EXPECT_EQ(braces("{1 2", error), std::vector<int>{});
  EXPECT_EQ(error, 5);
  EXPECT_TRUE(has(warnings(), " * ATENCION * Lista sin cerrar: falta }\n"));
}

TEST_F(Lists, EveryNumberOfTheRange) {
  LINEA_DATOS.set_line("TODO");
  AnalizaLinea();
  std::vector<std::int32_t> buf(20);
  int count = 0, error = -1;
  AnalizaLista(1, buf, count, 1, 12, "SI", error);
  EXPECT_EQ(count, 12);
  EXPECT_EQ(buf[0], 1);
  EXPECT_EQ(buf[11], 12);
  EXPECT_EQ(error, 0);

  AnalizaLista(1, LINEA_DATOS.list, count, kListLow, kListHigh, "SI", error);
  EXPECT_EQ(count, kListBuffer);
  EXPECT_EQ(LINEA_DATOS.list[0], -2147483647);
  // With room for 100000 numbers, the range is cut at -2147483647 + 99999 = -2147383648, and code
  // 6 reports the cut.
  EXPECT_EQ(LINEA_DATOS.list[kListBuffer - 1], -2147483647 + kListBuffer - 1);
  EXPECT_EQ(error, 6);
  EXPECT_TRUE(has(warnings(), " * ATENCION * Lista demasiado larga\n   Solo caben 100000numeros\n"));
}

TEST_F(Lists, StoredListsAreCappedAndTrimmed) {
  LINEA_DATOS.set_line("grande {1 A 5001}");
  AnalizaLinea();
  int error = -1;
  // One number more than fits: the call still returns 0 and stores the first 5000, so only the
  // code 6 and the warning tell of the loss.
  ASSERT_EQ(MLISTA(1, "grande", kListLow, kListHigh, "SI", error), 0);
  EXPECT_EQ(error, 6);
  EXPECT_TRUE(has(warnings(), "   Solo caben   5000numeros\n"));
  int nf = 0, nc = 0, np = 0, length = 0;
  std::string type;
  core::PONPREF("Otro", "pref");  // stored under the global prefix: seen from any prefix
  ASSERT_EQ(core::TAMANO("grande", nf, nc, np, type, length), 0);
  EXPECT_EQ(nf, kMaxStoredList);

  LINEA_DATOS.set_line("corta 4 A 6 2");  // without braces: the items from the given one
  AnalizaLinea();
  ASSERT_EQ(MLISTA(2, "corta", kListLow, kListHigh, "SI", error), 0);
  ASSERT_EQ(core::TAMANO("corta", nf, nc, np, type, length), 0);
  // 4 A 6 gives 4, 5, 6; the loose 2 makes four numbers, sorted to the front.
  EXPECT_EQ(nf, 4);
  EXPECT_EQ(stored("corta"), (std::vector<int>{2, 4, 5, 6}));

  LINEA_DATOS.set_line("vacia {x}");
  AnalizaLinea();
  ASSERT_EQ(MLISTA(1, "vacia", kListLow, kListHigh, "NO", error), 0);
  int exists = 1;
  core::EXISTE("vacia", exists);
  // With no valid number in the braces nothing is stored, although MLISTA returned 0.
  EXPECT_EQ(exists, 0);
}

TEST_F(Lists, ContinuationLines) {
  load({"4 5", "siguiente"});
  // The "&" asks for another line, which comes from the loaded file; "4 5" has none, so the list
  // ends there and "siguiente" is not touched.
  LINEA_DATOS.set_line("1 2 3 &");
  AnalizaLinea();
  std::vector<std::int32_t> buf(10);
  int count = 0, error = -1;
  AnalizaLista(1, buf, count, kListLow, kListHigh, "SI", error);
  EXPECT_EQ(std::vector<int>(buf.begin(), buf.begin() + count), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(error, 0);

  // The list goes on past the ":" and its comment, past the blank line after "&", and stops at the
  // 5. Only "dato" is left as data.
  load({"LISTA1 = 1 2 : comentario", "3 4 &", "", "5", "dato"});
  EXPECT_EQ(read_all(), std::vector<std::string>{"dato"});
  EXPECT_EQ(stored("LISTA1"), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(Lists, EndOfFileInsideAListKeepsTheStatusWord) {
  // The end of the file is met while a continuation is awaited. Run once with the status word at 1
  // and once at 0, the test shows that it is neither cleared nor raised.
  core::STATUS = 1;
  load({"LISTA1 = 1 2 &"});
  EXPECT_TRUE(read_all().empty());
  EXPECT_EQ(stored("LISTA1"), (std::vector<int>{1, 2}));
  EXPECT_EQ(core::STATUS, 1);
  core::STATUS = 0;
  load({"LISTA2 = 7 &"});
  read_all();
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(Lists, NamedListsInDataLines) {
  load({"nudos = {2 4 6}", "nudos 1.0", "LISTA1 {2 4 6}", "LISTA1 0.0 0.0", "fin"});
  ASSERT_EQ(LeeLineaDatos(), 0);
  EXPECT_EQ(core::trimmed(LINEA_DATOS.line_text()), "nudos 1.0");
  EXPECT_TRUE(LINEA_DATOS.item(1).kind_is(kinds::LIST));
  int count = 0;
  ASSERT_EQ(RecuperaLista(LINEA_DATOS.item(1).text8(), LINEA_DATOS.list, count), 0);
  EXPECT_EQ(std::vector<int>(LINEA_DATOS.list.begin(), LINEA_DATOS.list.begin() + count),
            (std::vector<int>{2, 4, 6}));
  int found = 0, index = 0, size = 0;
  BuscaLista("nudos", found, index, size);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(size, 3);
  EXPECT_EQ(core::STATUS, 0);

  // A data line whose item 1 begins with LIST defines that list again.
  ASSERT_EQ(LeeLineaDatos(), 0);
  EXPECT_EQ(core::trimmed(LINEA_DATOS.line_text()), "fin");
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(stored("LISTA1"), std::vector<int>{});
  EXPECT_TRUE(has(warnings(), " * ATENCION * Dato  3 (REAL) no válido. Se omite.\n"_l1));
}

TEST_F(Lists, ListsAreNotCopiedByName) {
  load({"nudos = {1 2}", "otros = nudos", "fin"});
  EXPECT_EQ(read_all(), std::vector<std::string>{"fin"});
  EXPECT_EQ(stored("otros"), std::vector<int>{});
  EXPECT_EQ(core::STATUS, 1);
}

TEST_F(Lists, HundredAndFirstNamedList) {
  std::vector<std::string> lines;
  // Builds lines such as "n7 = {7}", one list more than the table of names can hold.
  for (int k = 1; k <= 101; ++k) lines.push_back("n" + std::to_string(k) + " = {" + std::to_string(k) + "}");
  load(lines);
  read_all();
  EXPECT_EQ(LISTAS_NUM.count, kMaxNamedLists);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(has(warnings(), " ** ERROR ** Número excesivo de listas\n"_l1));
  EXPECT_EQ(stored("n101"), std::vector<int>{101});  // built, but not named in the table
  int found = 1, index = 0, size = 0;
  BuscaLista("n101", found, index, size);
  EXPECT_EQ(found, 0);
  IniListas();
  EXPECT_EQ(LISTAS_NUM.count, 0);
}

TEST_F(Lists, SkippedLinesStillDefineListLines) {
  // The condition is false, so the block is skipped; a line beginning with LIST still takes
  // effect, while "nudos = " does not.
  load({"IF 1 = 2 THEN", "LISTA1 {1 2}", "nudos = {1 2}", "ENDIF", "fin"});
  EXPECT_EQ(read_all(), std::vector<std::string>{"fin"});
  EXPECT_EQ(stored("LISTA1"), (std::vector<int>{1, 2}));
  EXPECT_EQ(stored("nudos"), std::vector<int>{});
}

TEST_F(Lists, RetrievalFailures) {
  std::vector<std::int32_t> small(2);
  int count = -1;
  EXPECT_EQ(RecuperaLista("zz", small, count), 1);
  EXPECT_EQ(core::STATUS, 1);
  LINEA_DATOS.set_line("tres {1 2 3}");
  AnalizaLinea();
  int error = 0;
  DefineLista("SI", error);
  // Three numbers do not fit in two places, so the retrieval fails instead of cutting the list.
  EXPECT_EQ(RecuperaLista("tres", small, count), 1);
  EXPECT_EQ(warnings(), std::string(" No existe la lista:zz\n"
                                    " ** ERROR ** En recuperación de listas\n"
                                    " Tamaño insuficiente para la lista:tres\n"
                                    " ** ERROR ** En recuperación de listas\n"_l1));
}

}  // namespace

namespace {

// "{}" is an empty list: it must not take the file's next line as its numbers.
TEST_F(Lists, EmptyBracesAreAnEmptyListAndKeepTheNextLine) {
  load({"3 {} 4", "siguiente 7"});
  ASSERT_EQ(LeeLineaDatos(), 0);
  int error = -1;
  // Item 2 is the empty pair of braces; the read that follows proves that the file has not moved
  // on.
  LeeListaLlaves(2, "SI", error);
  EXPECT_EQ(LINEA_DATOS.nlist, 0);
  EXPECT_EQ(error, 0);
  ASSERT_EQ(LeeLineaDatos(), 0);
  EXPECT_EQ(core::trimmed(LINEA_DATOS.line_text()), "siguiente 7");
}

}  // namespace
