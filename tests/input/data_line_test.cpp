/*
 * Feeds small data files to the line reader and checks which lines LeeLineaDatos hands back. Each
 * call leaves the next data line and its items in LINEA_DATOS and returns nonzero when there are
 * no more; assignments, IF, GOTO and DO lines are acted on inside the call and not delivered.
 * Variables, loop variables included, live in PARAM_GEN, so its count N shows whether a loop has
 * tidied up. The later tests run block searches, parameters and lists together over whole files.
 */
#include "input/data_line.hpp"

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
#include "input/block_services.hpp"
#include "input/general_params.hpp"
#include "input/line_items.hpp"
#include "input/logical_units.hpp"
#include "input/number_lists.hpp"
#include "input/switches.hpp"
#include "platform/message_box.hpp"
#include "reader_fixture.hpp"

namespace {

using namespace core::literals;
using namespace input;
namespace fs = std::filesystem;

// Unit numbers for the errors, warnings and evolution files; the echo test reads the last of them
// back.
constexpr int kErr = 71, kAvs = 72, kEvd = 73;

// The standard output files open, a fresh pool, an empty variable table and
// a reader in its load state; data files are written from strings.
class Reader : public input_test::ReaderTest {
 protected:
  Reader() : ReaderTest("vortane_reader", {.err = kErr, .avs = kAvs, .evd = kEvd}, "Vort", "ane ") {}

  // Writes the data file and opens it as the problem's data file.
  void load(const std::vector<std::string>& lines, const std::string& name = "datos.dvt") {
    // Opening a file closes the one before it, so a test can load several in turn; a different
    // name keeps the earlier file on disk.
    input_test::open_data_file(files_.path(name), lines);
  }
};

// ---- line preparation ------------------------------------------------------

std::string prepared(std::string_view record) {
  // PreparaLinea is given a full record of kRecordLength characters, blanks included.
  // core::trimmed then takes off the trailing blanks only; leading ones would stay.
  LineText line;
  PreparaLinea(core::padded(record, kRecordLength), line);
  return std::string(core::trimmed(std::string_view(line.data(), line.size())));
}

// A blank is added beside "=" only where one is lacking, so "n = 4" is unchanged. Operators such
// as "<=" are not split: "a<=b" gets its blank after the sign alone. The "!" cuts the line even
// between quotes, which leaves "HOLA with its quote open.
TEST_F(Reader, PreparationCutsCommentsAndSpacesEquals) {
  struct Case {
    const char* record;
    const char* line;
  } cases[] = {
      {"NINC=10,TOLC=0.001", "NINC = 10,TOLC = 0.001"},
      {"a<=b", "a<= b"},
      {"x /= y", "x /= y"},
      {"x>=1", "x>= 1"},
      {"n = 4", "n = 4"},
      {"A 1 ! the rest is a comment = 3", "A 1"},
      {"\"HOLA ! MUNDO\" 3", "\"HOLA"},
      {"   ! only a comment", ""},
      {"=5", "= 5"},
  };
  for (const Case& c : cases) EXPECT_EQ(prepared(c.record), c.line) << c.record;
}

TEST_F(Reader, LongLineIsCutWithItsNotice) {
  const std::string hundred(100, 'x');
  // Blanks past column 100 are not an overflow, so no notice is expected.
  EXPECT_EQ(prepared(hundred + std::string(20, ' ')), hundred);
  EXPECT_EQ(warnings(), "");

  // The 101st character is the one lost, and the notice shows it on a line of its own after the
  // part that was kept.
  EXPECT_EQ(prepared(hundred + "y"), hundred);
  const std::string w = warnings();
  EXPECT_TRUE(has(w, " Linea de más de 100 caracteres\n"_l1)) << w;
  EXPECT_TRUE(has(w, " Se utilizan los 100 primeros:\n"));
  EXPECT_TRUE(has(w, " " + std::string(79, 'x') + "\n y\n"));  // notices show 79 columns

  // The blanks put around "=" count: 99 characters become 101.
  EXPECT_EQ(prepared(std::string(48, 'a') + "=" + std::string(50, 'b')),
            std::string(48, 'a') + " = " + std::string(49, 'b'));
  // Of the 101 characters the last b falls off, and the notice reports it.
  EXPECT_TRUE(has(warnings(), "\n b\n"));
}

// ---- hidden lines and IF statements ------------------------------------------

// Blank and comment lines, and a line beginning with an empty quoted text,
// are never returned; a line that begins with a text of one character is a
// line of data.
TEST_F(Reader, CommentAndBlankLinesAreNeverReturned) {
  load({"", "   ! comentario", "\"\" 1 2", "\"a\" 3", "DATO 1"});
  EXPECT_EQ(read_all(), (std::vector<std::string>{"\"a\" 3", "DATO 1"}));
}

TEST_F(Reader, IfThenElseChoosesOneBranch) {
  for (auto [x, expected] : {std::pair{"3", "primera 1"}, std::pair{"1", "segunda 2"}}) {
    // The reader and, at the end of the pass, the variable table are reset so that the second file
    // starts with neither an open IF nor the old x.
    IniLectorDatos();
    load({std::string("x = ") + x, "IF x > 2 THEN", "primera 1", "ELSE", "segunda 2", "ENDIF"});
    EXPECT_EQ(read_all(), std::vector<std::string>{expected}) << x;
    PARAM_GEN.clear();
  }
}

// The operator needs blanks around it to be seen as a comparison. Here "x>2" is one word, the line
// has three items instead of five, and with no IF opened the next line is delivered as usual.
TEST_F(Reader, ComparisonWithoutBlanksIsADataLine) {
  load({"x = 3", "IF x>2 THEN", "dato"});
  ASSERT_EQ(LeeLineaDatos(), 0);
  EXPECT_EQ(LINEA_DATOS.nitems, 3);
  EXPECT_EQ(core::trimmed(LINEA_DATOS.line_text()), "IF x>2 THEN");
  ASSERT_EQ(LeeLineaDatos(), 0);
  EXPECT_EQ(core::trimmed(LINEA_DATOS.line_text()), "dato");
}

// The jump ends at "-1 CONTINUE" and not at the label it names: "10 CONTINUE" is passed over and C
// 3 is skipped too. A "-1 CONTINUE" met with no jump pending, as on the first line, does nothing.
// The second condition is false, so E 5 is read.
TEST_F(Reader, GotoSkipsToMinusOneContinue) {
  load({"-1 CONTINUE", "IF 1 = 1 GOTO 10", "A 1", "B 2", "10 CONTINUE", "C 3", "-1 CONTINUE",
        "D 4", "IF 1 = 2 GOTO 20", "E 5"});
  EXPECT_EQ(read_all(), (std::vector<std::string>{"D 4", "E 5"}));
}

TEST_F(Reader, ElseIfActsOnTheOneActiveFlag) {
  // c1 and c3 true: the branch after c1 turns lines off, c3 turns them on.
  load({"c1 = 1", "c2 = 0", "c3 = 1", "IF c1 = 1 THEN", "A", "ELSEIF c2 = 1 THEN", "B",
        "ELSEIF c3 = 1 THEN", "C", "ENDIF", "D"});
  EXPECT_EQ(read_all(), (std::vector<std::string>{"A", "C", "D"}));
}

TEST_F(Reader, ConditionsAreSinglePrecision) {
  // 0.1 as a double differs from its single-precision value, which the
  // comparison uses on both sides.
  load({"x = 0.1D0", "IF x = 0.1 THEN", "igual", "ENDIF", "IF x /= 0.1 THEN", "distinto", "ENDIF",
        "IF x <= 0.1 THEN", "menor", "ENDIF"});
  EXPECT_EQ(read_all(), (std::vector<std::string>{"igual", "menor"}));
}

// ---- DO loops ------------------------------------------------------------------

TEST_F(Reader, DoReplaysItsBodyWithTheLoopVariable) {
  // In each pass the item i arrives as an integer with the current value. The word "fin" is not an
  // integer, which ends the loop below with that line still in LINEA_DATOS.
  load({"DO i 1 3", "i 0.0 0.0", "ENDDO", "fin"});
  std::vector<int> values;
  while (LeeLineaDatos() == 0 && LINEA_DATOS.item(1).kind_is(kinds::ENTE))
    values.push_back(LINEA_DATOS.item(1).ival);
  EXPECT_EQ(values, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(core::trimmed(LINEA_DATOS.line_text()), "fin");
  // Index 0 means that the name is not in the table; the loop variable is removed once the last
  // pass is over.
  EXPECT_EQ(IndiceParamG("i"), 0);
  EXPECT_EQ(PARAM_GEN.N, 0);
}

// The step is 1 when left out. It is added after each pass and the result compared with the end:
// 1, 5, 9, and then 13 is past 10. With a negative step the comparison turns round.
TEST_F(Reader, DoStepsAndBounds) {
  struct Case {
    const char* header;
    std::vector<int> values;
  } cases[] = {
      {"DO i 3 1 -1", {3, 2, 1}},
      {"DO i 5 1", {5}},  // the end test comes after the first pass
      {"DO i 1 10 4", {1, 5, 9}},
      {"DO i -2 2 2", {-2, 0, 2}},
  };
  for (const Case& c : cases) {
    load({c.header, "i", "ENDDO"});
    std::vector<int> values;
    while (LeeLineaDatos() == 0) values.push_back(LINEA_DATOS.item(1).ival);
    EXPECT_EQ(values, c.values) << c.header;
  }
}

// The condition is evaluated once, when the body is being stored and i is 1. Only "dato B" is
// kept, so it comes back in all five passes, also where i is greater than 1.
TEST_F(Reader, IfInsideABodyIsDecidedWhileCollecting) {
  load({"DO i 1 5", "IF i > 1 THEN", "dato A", "ELSE", "dato B", "ENDIF", "ENDDO"});
  EXPECT_EQ(read_all(), std::vector<std::string>(5, "dato B"));
}

// Storing the body already takes n from 0 to 1. The three passes then raise it to 2, 3 and 4
// before the line n is delivered.
TEST_F(Reader, AssignmentsInABodyRunOncePerPassAndOnceWhileCollecting) {
  load({"n = 0", "DO i 1 3", "n = n+1", "n", "ENDDO"});
  std::vector<int> seen;
  while (LeeLineaDatos() == 0) seen.push_back(LINEA_DATOS.item(1).ival);
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 4}));
  ASSERT_GT(IndiceParamG("n"), 0);
  EXPECT_EQ(PARAM_GEN.entry(IndiceParamG("n")).value, 4.0);
}

// EXIT ends the loop in the first pass, so nothing after it in the body is seen, and it removes
// the loop variable as a normal end does.
TEST_F(Reader, ExitLeavesTheLoop) {
  load({"DO i 1 10", "primera i", "EXIT", "segunda i", "ENDDO", "despues"});
  EXPECT_EQ(read_all(), (std::vector<std::string>{"primera i", "despues"}));
  EXPECT_EQ(PARAM_GEN.N, 0);
}

// Each entry joins the word of item 1 to the integer of item 2. "despues" has no second item, and
// the 0 after it is what an unused item holds.
TEST_F(Reader, CycleEndsThePassAndIsNotDelivered) {
  load({"DO i 1 3", "A i", "CYCLE", "B i", "ENDDO", "despues"});
  std::vector<std::string> seen;
  while (LeeLineaDatos() == 0)
    seen.push_back(std::string(core::trimmed(LINEA_DATOS.item(1).text8())) +
                   std::to_string(LINEA_DATOS.item(2).ival));
  EXPECT_EQ(seen, (std::vector<std::string>{"A1", "A2", "A3", "despues0"}));
  EXPECT_EQ(PARAM_GEN.N, 0);
}

// The whole body is passed over up to ENDDO, and reading goes on after it.
TEST_F(Reader, StepZeroIsRefused) {
  load({"x = 7", "DO i 1 3 0", "cuerpo i", "x = 8", "ENDDO", "despues"});
  EXPECT_EQ(read_all(), std::vector<std::string>{"despues"});
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(has(warnings(), " ** ERROR ** Bucle DO con paso 0\n"));
  EXPECT_EQ(PARAM_GEN.N, 1);  // no loop variable; the body's assignment not carried out
  EXPECT_EQ(PARAM_GEN.entry(1).value, 7.0);
}

// The second loop has lines in the file but none to replay, since its false IF drops "nunca" while
// the body is stored. Both loops must end without handing back a line.
TEST_F(Reader, EmptyBodiesEndAtOnce) {
  load({"DO i 1 3", "ENDDO", "DO j 1 3", "IF 1 = 2 THEN", "nunca", "ENDIF", "ENDDO", "despues"});
  EXPECT_EQ(read_all(), std::vector<std::string>{"despues"});
  EXPECT_EQ(PARAM_GEN.N, 0);
}

TEST_F(Reader, StrayEnddoIsIgnored) {
  load({"DO i 1 2", "cuerpo", "ENDDO", "ENDDO", "despues"});
  EXPECT_EQ(read_all(), (std::vector<std::string>{"cuerpo", "cuerpo", "despues"}));
  EXPECT_TRUE(has(warnings(), " * ATENCION * ENDDO sin DO: se ignora\n"));
}

TEST_F(Reader, BodyOfMoreThanHundredLinesIsRefused) {
  std::vector<std::string> lines{"DO i 1 2"};
  for (int k = 1; k <= 100; ++k) lines.push_back("linea " + std::to_string(k));
  lines.insert(lines.end(), {"ENDDO", "despues"});
  load(lines);
  // Two passes of 100 lines and the line after the loop.
  EXPECT_EQ(read_all().size(), 201u);
  EXPECT_EQ(core::STATUS, 0);

  // Placed just after the DO line, this makes a body of 101 lines. The loop is then refused as a
  // whole: not even its first 100 lines are delivered.
  lines.insert(lines.begin() + 1, "linea 0");
  load(lines, "largo.dvt");
  EXPECT_EQ(read_all(), std::vector<std::string>{"despues"});
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(has(warnings(), " ** ERROR ** Bucle DO de más de 100 líneas\n"_l1));
  EXPECT_EQ(PARAM_GEN.N, 0);
}

// The first body was still being stored when the second DO came, so its line A is lost. The count
// of 0 shows that both i and j are gone.
TEST_F(Reader, SecondDoAbandonsTheFirst) {
  load({"DO i 1 2", "A", "DO j 1 2", "B j", "ENDDO", "C"});
  EXPECT_EQ(read_all(), (std::vector<std::string>{"B j", "B j", "C"}));
  EXPECT_TRUE(has(warnings(), " * ATENCION * Bucle DO sin ENDDO: se abandona\n"));
  EXPECT_EQ(PARAM_GEN.N, 0);
}

// ---- end of file and the state between files ----------------------------------

TEST_F(Reader, EndOfDataNotice) {
  load({"ultima 1"});
  EXPECT_EQ(read_all(), std::vector<std::string>{"ultima 1"});
  const std::string w = warnings();
  // The unit number is right-aligned in six columns: a two-digit unit has four blanks before it.
  const std::string unit = std::to_string(core::FICHSES.IFENT);
  EXPECT_TRUE(has(w, " Fin de archivo de datos de lectura. Unidad:" + std::string(6 - unit.size(), ' ') +
                         unit + "\n"))
      << w;
  EXPECT_TRUE(has(w, " archivo: " + core::FICHSES.NFENT.substr(0, 71)));
  EXPECT_TRUE(has(w, " Linea:   ultima 1\n"));
}

// IniLectorDatos is not called between these files, so reaching the end must itself close the skip
// or the loop. Otherwise the next file's lines would be skipped or stored instead of delivered. A
// body without its ENDDO is never replayed.
TEST_F(Reader, FileEndingInsideAnIfOrALoopLeavesNothingOpen) {
  load({"IF 1 = 2 THEN", "saltada"});
  EXPECT_TRUE(read_all().empty());
  EXPECT_TRUE(has(warnings(), "Fin del archivo de datos con líneas saltadas por IF o GOTO"_l1));
  load({"segundo archivo"}, "b.dvt");
  EXPECT_EQ(read_all(), std::vector<std::string>{"segundo archivo"});

  load({"DO i 1 3", "cuerpo"}, "c.dvt");
  EXPECT_TRUE(read_all().empty());
  EXPECT_TRUE(has(warnings(), "Fin del archivo de datos dentro de un bucle DO"));
  EXPECT_EQ(PARAM_GEN.N, 0);
  load({"tercero"}, "d.dvt");
  EXPECT_EQ(read_all(), std::vector<std::string>{"tercero"});
}

TEST_F(Reader, ResetForANewLoad) {
  // The flags are first moved off their starting values, so that the checks show IniLectorDatos
  // setting them.
  LINEA_DATOS.active = 0;
  LINEA_DATOS.collecting = 1;
  LINEA_DATOS.executing = 0;
  IniLectorDatos();
  EXPECT_EQ(LINEA_DATOS.active, 1);
  EXPECT_EQ(LINEA_DATOS.collecting, 0);
  EXPECT_EQ(LINEA_DATOS.replaying, 0);
  EXPECT_EQ(LINEA_DATOS.executing, 1);
}

TEST_F(Reader, EchoGoesToTheEvolutionFile) {
  INTERRUPTORES.ECO = 1;
  load({"x = 2 ! eco", "dato x"});
  EXPECT_EQ(read_all(), std::vector<std::string>{"dato x"});
  // The echo holds lines as they stand in the file, after one blank: the comment is still there,
  // and so is the assignment, which read_all does not return.
  EXPECT_EQ(file_text(kEvd), " x = 2 ! eco\n dato x\n");
}

// After RECUPERAR the items are those of the first line, while nitems still counts the one item of
// "otra". Items 2 and 3 are therefore valid although they lie beyond the count.
TEST_F(Reader, SpareCopyKeepsLineAndItemsButNotTheCount) {
  LINEA_DATOS.set_line("ALFA 2 3.5");
  AnalizaLinea();
  EstadoLinea("GUARDAR");
  LINEA_DATOS.set_line("otra");
  AnalizaLinea();
  EstadoLinea("OTRO");  // no effect
  EXPECT_EQ(core::trimmed(LINEA_DATOS.line_text()), "otra");
  EstadoLinea("RECUPERAR");
  EXPECT_EQ(core::trimmed(LINEA_DATOS.line_text()), "ALFA 2 3.5");
  EXPECT_EQ(LINEA_DATOS.nitems, 1);
  EXPECT_TRUE(LINEA_DATOS.item(3).kind_is(kinds::REAL));
  EXPECT_EQ(LINEA_DATOS.item(2).ival, 2);
  EXPECT_EQ(LINEA_DATOS.item(3).rval, 3.5f);
}

// ---- whole data files -------------------------------------------------------------

// Reads a block as the data readers do: from just after its header to the
// next header line or the end of the file.
std::vector<std::string> read_block(std::string_view header) {
  // Starts at 1 so that the 0 checked below must come from BuscaBloque. EXPECT is used because the
  // ASSERT macros cannot stand in a function that returns a value.
  int status = 1;
  EXPECT_EQ(BuscaBloque(core::FICHSES.NFENT, header, "//", "//", "TEXTO", core::FICHSES.IFENT, 0,
                        status),
            0);
  EXPECT_EQ(status, 0) << header;
  std::vector<std::string> lines;
  while (LeeLineaDatos() == 0) {
    // The next header ends the block. That line has been consumed by then, which does no harm
    // because the next block is looked up by its name.
    const char c = LINEA_DATOS.item(1).text[0];
    if (c == '>' || c == '*') break;
    lines.emplace_back(core::trimmed(LINEA_DATOS.line_text()));
  }
  return lines;
}

TEST_F(Reader, WholeFileWithParametersLoopsConditionsAndLists) {
  load({
      "*CONTROL DEL PROBLEMA",
      "   TITU \"Portico\"",
      "*PARAMETROS GENERALES",
      "n = 3        ! vanos",
      "luz=2.5",
      "apoyos = {1 A 7 SALTA 3}",
      "*DATOS",
      ">NUDOS",
      "DO i 1 n",
      "  i 0.0 i*luz",
      "ENDDO",
      "IF n > 2 THEN",
      "  99 1.0 2.0",
      "ELSE",
      "  98 1.0 2.0",
      "ENDIF",
      ">CARGAS",
      "apoyos 10.0",
      "{2 4 A 6} 5.0",
      "LISTA1 {8 9}",
      "LISTA1 7.0",
      "*FIN",
  });
  // The parameters must be read first, as the blocks below use n, luz and apoyos. The count of 2
  // covers n and luz; the list is not in this table but is found by name through RecuperaLista.
  LecParamsG("INIP");
  EXPECT_EQ(core::STATUS, 0) << warnings();
  EXPECT_EQ(PARAM_GEN.N, 2);

  std::vector<double> y;
  std::vector<std::string> nudos;
  int status = 1;
  ASSERT_EQ(BuscaBloque(core::FICHSES.NFENT, ">NUDOS", "//", "//", "TEXTO", core::FICHSES.IFENT, 0,
                        status),
            0);
  while (LeeLineaDatos() == 0 && LINEA_DATOS.item(1).text[0] != '>') {
    nudos.emplace_back(core::trimmed(LINEA_DATOS.line_text()));
    y.push_back(LINEA_DATOS.item(3).dval);
  }
  EXPECT_EQ(nudos, (std::vector<std::string>{"  i 0.0 i*luz", "  i 0.0 i*luz", "  i 0.0 i*luz",
                                             "  99 1.0 2.0"}));
  EXPECT_EQ(y, (std::vector<double>{2.5, 5.0, 7.5, 2.0}));
  EXPECT_EQ(IndiceParamG("i"), 0);

  // Block readers take lists by name and between braces.
  ASSERT_EQ(BuscaBloque(core::FICHSES.NFENT, ">CARGAS", "//", "//", "TEXTO", core::FICHSES.IFENT,
                        0, status),
            0);
  std::vector<std::vector<int>> lists;
  while (LeeLineaDatos() == 0 && LINEA_DATOS.item(1).text[0] != '*') {
    const LineItem& first = LINEA_DATOS.item(1);
    int count = 0, error = 0;
    // A list can arrive in two ways. A name is expanded by RecuperaLista: {1 A 7 SALTA 3} gives 1,
    // 4, 7. Braces on the line itself are read by LeeListaLlaves, which leaves the list as a
    // single item, so 5.0 becomes item 2.
    if (first.kind_is(kinds::LIST)) {
      ASSERT_EQ(RecuperaLista(first.text8(), LINEA_DATOS.list, count), 0);
    } else {
      ASSERT_TRUE(first.kind_is(kinds::LISA));
      LeeListaLlaves(1, "SI", error);
      count = LINEA_DATOS.nlist;
      EXPECT_EQ(LINEA_DATOS.nitems, 2);
      EXPECT_EQ(LINEA_DATOS.item(2).rval, 5.0f);
    }
    // Only the first count entries belong to this list, and they are copied because the next line
    // writes into the same buffer.
    lists.emplace_back(LINEA_DATOS.list.begin(), LINEA_DATOS.list.begin() + count);
  }
  // LISTA1 7.0 is a second definition of LISTA1 (from item 3: none), not a use.
  EXPECT_EQ(lists, (std::vector<std::vector<int>>{{1, 4, 7}, {2, 4, 5, 6}}));
  // STATUS was 0 after the parameters; the repeated LISTA1 has raised it.
  EXPECT_EQ(core::STATUS, 1);
}

TEST_F(Reader, WholeFileReadTwiceGivesTheSameLines) {
  // The reader keeps no state across a block search: the same block read
  // again, after a loop and a skip were open, gives the same lines.
  load({">A", "DO k 1 2", "k", "ENDDO", "IF 1 = 2 THEN", "no", "ENDIF", "si", ">B", "fin"});
  // The lines hold the letter k and not its value, since the text of a replayed line is not
  // evaluated. Searching >A again after >B also shows that a search finds a block lying before the
  // current position.
  const std::vector<std::string> expected{"k", "k", "si"};
  EXPECT_EQ(read_block(">A"), expected);
  EXPECT_EQ(read_block(">B"), std::vector<std::string>{"fin"});
  EXPECT_EQ(read_block(">A"), expected);
  EXPECT_EQ(core::STATUS, 0);
}

}  // namespace
