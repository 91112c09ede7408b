/*
 * Checks PARAM_GEN, the table of named values that a data file can define and later lines can use.
 * Block tests load a few lines as the data file, call LecParamsG("INIP") and compare the table,
 * core::STATUS and the text of the warnings. Others add, find, remove and list entries directly.
 * DO loop variables live in the same table, so loops are run too, to see how they share its
 * capacity and its names.
 */
#include "input/general_params.hpp"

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
#include "input/line_items.hpp"
#include "input/logical_units.hpp"
#include "input/number_lists.hpp"
#include "input/switches.hpp"
#include "reader_fixture.hpp"

namespace {

using namespace core::literals;
using namespace input;
namespace fs = std::filesystem;

constexpr int kErr = 77, kAvs = 78, kEvd = 79, kSal = 80;

class Params : public input_test::ReaderTest {
 protected:
  Params() : ReaderTest("vortane_params", {.err = kErr, .avs = kAvs, .evd = kEvd, .sal = kSal}) {}

  // Names are stored blank-padded to eight characters, so the padding is cut off for comparison.
  static std::string entry_name(int i) { return std::string(core::trimmed(PARAM_GEN.entry(i).name_text())); }
};

// Closes the warnings of each block reading here that ends with status 1. Where it is missing, as
// for a name that is no word, the line was merely ignored.
const std::string kFailure =
    std::string(" En lectura de Parámetros Generales y Variables (LecParamsG)\n"_l1);

TEST_F(Params, FileWithoutTheBlock) {
  // An entry from before, which must be gone afterwards: the table is emptied even when the file
  // has no block, and a missing block is no error.
  AnadeParamG("viejo", "ENTE", 1, "Variable");
  load({"*CONTROL DEL PROBLEMA", "  TITU \"x\""});
  // Set to 0 so that the 1 expected below can only come from LecParamsG. While it is 0, assignment
  // lines are not carried out.
  LINEA_DATOS.executing = 0;
  LecParamsG("INIP");
  EXPECT_EQ(PARAM_GEN.N, 0);
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(LINEA_DATOS.executing, 1);
}

TEST_F(Params, UnderscoreHeaderIsPreferred) {
  // The block with the underscore comes second in the file and still wins; a1 from the first one
  // is never defined.
  load({"*PARAMETROS GENERALES", "a1 = 1", "*PARAMETROS_GENERALES", "b1 = 2", "*FIN"});
  LecParamsG("INIP");
  ASSERT_EQ(PARAM_GEN.N, 1);
  EXPECT_EQ(entry_name(1), "b1");
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(Params, DefinitionsTakeTheKindOfTheirValue) {
  // Later lines use earlier entries: L2 = 2*2.5 = 5.0 and b = 4+1 = 5. The literal 0.1 is held in
  // single precision, hence 0.10000000149011612, while the D exponent of 0.1D0 keeps it double.
  load({"*PARAMETROS GENERALES", "L1 = 2.5", "L2 = 2*L1", "n = 4", "x = 0.1", "y = 0.1D0",
        "b = n+1", "A1=-3", "*FIN"});
  LecParamsG("INIP");
  EXPECT_EQ(core::STATUS, 0) << warnings();
  struct Expect {
    const char* name;
    const char* type;
    double value;
  } expected[] = {{"L1", "REAL", 2.5},  {"L2", "REAL", 5.0},
                  {"n", "ENTE", 4.0},   {"x", "REAL", 0.10000000149011612},
                  {"y", "DOBL", 0.1},   {"b", "ENTE", 5.0},
                  {"A1", "ENTE", -3.0}};
  ASSERT_EQ(PARAM_GEN.N, 7);
  for (int i = 1; i <= 7; ++i) {
    EXPECT_EQ(entry_name(i), expected[i - 1].name);
    EXPECT_EQ(PARAM_GEN.entry(i).type_text(), expected[i - 1].type) << i;
    EXPECT_EQ(PARAM_GEN.entry(i).value, expected[i - 1].value) << i;
  }
  int found = 0, index = 0;
  std::string type;
  double value = -1;
  BuscaParamG("L2", found, index, type, value);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(type, "REAL");
  // A miss resets the index and the value instead of leaving the 2 and 5.0 of the previous search.
  BuscaParamG("l2", found, index, type, value);  // case counts
  EXPECT_EQ(found, 0);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(value, 0.0);
}

TEST_F(Params, ErrorAForANameThatIsNoWord) {
  load({"*PARAMETROS GENERALES", "3 4", "*FIN"});
  LecParamsG("INIP");
  EXPECT_EQ(core::STATUS, 0);  // the line is ignored
  EXPECT_EQ(warnings(), std::string(" Error LecParamsG, en la lectura de Parámetro General\n"
                                    "    Línea: 3 4\n"
                                    " El nombre tiene que ser alfanumérico *3   *\n"_l1));
}

TEST_F(Params, ErrorBIsAFailureOnceTheBlockIsRead) {
  // "n 4" lacks the equals sign. The reader notes the error, goes on to define m, and reports the
  // failure at the end of the block.
  load({"*PARAMETROS GENERALES", "n 4", "m = 2", "*FIN"});
  LecParamsG("INIP");
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(PARAM_GEN.N, 1);  // m is still defined
  EXPECT_EQ(warnings(), std::string("  Error en Parámetro General: n\n"
                                    "    Línea: n 4\n"_l1) +
                            kFailure);
}

TEST_F(Params, ErrorCForALongName) {
  // Nine characters, one more than a name may have; the entry is refused, not shortened.
  load({"*PARAMETROS GENERALES", "longitud1 = 3", "*FIN"});
  LecParamsG("INIP");
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(PARAM_GEN.N, 0);
  EXPECT_EQ(warnings(), std::string(" Excedido el máximo de caracteres de Variable\n"
                                    " Número máximo de caracteres permitido     8\n"
                                    "    Línea: longitud1 = 3\n"_l1) +
                            kFailure);
}

TEST_F(Params, ErrorDForAReservedName) {
  // Whole names are compared, so A1 passes although A is reserved. Only "a" is refused, which
  // leaves A1 and b.
  load({"*PARAMETROS GENERALES", "a = 1", "A1 = 2", "b = 3", "*FIN"});
  LecParamsG("INIP");
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(PARAM_GEN.N, 2);
  EXPECT_EQ(warnings(),
            std::string("  Nombre de Variable:a reservado\n"
                        "  Nombres reservados:\n"
                        "    L        P        A        a        CA       CAR      LIBE     DX\n"
                        "    DY       DZ       GX       GY       GZ       DO       ENDDO    IF\n"
                        "    THEN     ENDIF    GOTO     EXIT     CYCLE    e        d        sqrt\n"
                        "    int      nint     abs      sin      cos      tan\n") +
                kFailure);
}

TEST_F(Params, ErrorEKeepsTheTableAtItsCapacity) {
  std::vector<std::string> lines{"*PARAMETROS GENERALES"};
  // One definition more than the table holds: v101 is refused and v100 stays the last entry.
  for (int k = 1; k <= 101; ++k) lines.push_back("v" + std::to_string(k) + " = " + std::to_string(k));
  lines.push_back("*FIN");
  load(lines);
  LecParamsG("INIP");
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(PARAM_GEN.N, kMaxParams);
  EXPECT_EQ(entry_name(100), "v100");
  EXPECT_EQ(warnings(), std::string(" Excedido el número máximo de Variable\n"
                                    " Número máximo permitido:  100\n"_l1) +
                            kFailure);

  // A DO loop variable gets the same check; the loop is refused.
  core::STATUS = 0;
  // The loop variable finds no room, so the body and its ENDDO are skipped and reading resumes at
  // "despues". The call still returns 0; only the status word tells of the failure.
  load({"DO i 1 2", "cuerpo", "ENDDO", "despues"});
  ASSERT_EQ(LeeLineaDatos(), 0);
  EXPECT_EQ(core::trimmed(LINEA_DATOS.line_text()), "despues");
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(PARAM_GEN.N, kMaxParams);
}

TEST_F(Params, BlockRunningToTheEndOfTheFileFails) {
  // No header such as *FIN closes the block. What was read up to the end of the file stays
  // defined, but the reading counts as failed.
  load({"*PARAMETROS GENERALES", "n = 1"});
  LecParamsG("INIP");
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(PARAM_GEN.N, 1);
  const std::string w = warnings();
  EXPECT_TRUE(has(w, " Fin de archivo de datos de lectura."));
  EXPECT_TRUE(w.ends_with(kFailure));
}

// A DO loop inside the block: its assignment is carried out once while the
// body is collected and once on every pass, each time on the one entry of
// its name (never once more by the block as a new definition).
TEST_F(Params, AssignmentsOfALoopInTheBlockRunOncePerPass) {
  load({"*PARAMETROS GENERALES", "n = 0", "DO i 1 3", "n = n+1", "ENDDO", "m = n", "*FIN"});
  LecParamsG("INIP");
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(warnings(), "");
  std::vector<std::string> names;
  for (int i = 1; i <= PARAM_GEN.N; ++i) names.push_back(entry_name(i));
  EXPECT_EQ(names, (std::vector<std::string>{"n", "m"}));
  // Starting at 0, n gains 1 while the body is collected and 1 on each of three passes, so it is 4
  // when m copies it.
  EXPECT_EQ(PARAM_GEN.entry(1).value, 4.0);
  EXPECT_EQ(PARAM_GEN.entry(2).value, 4.0);
}

TEST_F(Params, LoopVariableThatIsAlreadyDefined) {
  AnadeParamG("i", "ENTE", 10, "Variable");
  load({"DO i 1 2", "i", "ENDDO", "i"});
  std::vector<int> seen;
  while (LeeLineaDatos() == 0) seen.push_back(LINEA_DATOS.item(1).ival);
  // The older entry is found during the loop and removed at its end.
  EXPECT_EQ(seen, (std::vector<int>{10, 10, 2}));
  // Removal goes by name and meets the older entry first. As an inner entry it is only marked, so
  // the count stays 2, and the loop's own entry, with its last value 2, answers the "i" after
  // ENDDO.
  EXPECT_EQ(PARAM_GEN.N, 2);
  EXPECT_EQ(PARAM_GEN.entry(1).name_text(), "*       ");
}

TEST_F(Params, RemovalDropsTheLastEntryOrMarksAnInnerOne) {
  AnadeParamG("p1", "ENTE", 1, "Variable");
  AnadeParamG("p2", "ENTE", 2, "Variable");
  BorraParamG("nada");
  EXPECT_EQ(PARAM_GEN.N, 2);
  BorraParamG("p2");
  EXPECT_EQ(PARAM_GEN.N, 1);
  AnadeParamG("p3", "ENTE", 3, "Variable");
  // p1 is now an inner entry. Overwriting its first character hides it from searches without
  // moving p3, whose index stays 2.
  BorraParamG("p1");
  EXPECT_EQ(PARAM_GEN.N, 2);
  EXPECT_EQ(entry_name(1), "*1");
  EXPECT_EQ(IndiceParamG("p1"), 0);
  EXPECT_EQ(IndiceParamG("p3"), 2);
}

TEST_F(Params, Listing) {
  // An empty table prints nothing, not even the heading.
  ListaParamsG();
  EXPECT_EQ(file_text(kSal), "");

  AnadeParamG("n", "ENTE", 4, "Variable");
  AnadeParamG("x", "REAL", 0.10000000149011612, "Variable");
  AnadeParamG("largo", "DOBL", -12345.678, "Variable");
  AnadeParamG("q", "ENTE", 7, "Variable");
  // A marked entry keeps its place and value, so the listing still shows it, as "*" with 4.
  BorraParamG("n");
  ListaParamsG();
  const std::string s = file_text(kSal);
  EXPECT_TRUE(s.ends_with(std::string(" PARÁMETROS GENERALES DEL PROBLEMA\n"
                                      " =================================\n"
                                      " *        =            4    (ENTE)\n"
                                      " x        =  0.100000E+00    (REAL)\n"
                                      " largo    = -0.123457D+05    (DOBL)\n"
                                      " q        =            7    (ENTE)\n"
                                      "\n"_l1)))
      << s;
}

}  // namespace
