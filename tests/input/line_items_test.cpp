/*
 * Checks how a data line is split into items and how each item gets its kind and values. analyse()
 * puts a text into the shared record LINEA_DATOS and runs AnalizaLinea on it, so each call
 * replaces the items of the one before. Words can stand for entries of PARAM_GEN, expressions are
 * evaluated, and a line can itself be an assignment. Further tests call LeeNumero, the phrase
 * comparison LeeItemTexto and the VarLinea functions directly, and check that EstadoLinea can save
 * a line and bring it back.
 */
#include "input/line_items.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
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
#include "input/number_lists.hpp"
#include "input/switches.hpp"
#include "reader_fixture.hpp"

namespace {

using namespace core::literals;
using namespace input;
namespace fs = std::filesystem;

constexpr int kErr = 75, kAvs = 76;

class Items : public input_test::ReaderTest {
 protected:
  Items() : ReaderTest("vortane_items", {.err = kErr, .avs = kAvs}) {}
};

// Analyses a text as the current line.
const LineaDatos& analyse(std::string_view text) {
  LINEA_DATOS.set_line(text);
  AnalizaLinea();
  // This is the shared record, not a copy: a reference kept by the caller shows the new items
  // after the next call.
  return LINEA_DATOS;
}

std::vector<std::string> kinds_of(std::string_view text) {
  const LineaDatos& L = analyse(text);
  std::vector<std::string> out;
  for (int k = 1; k <= L.nitems; ++k) out.emplace_back(L.item(k).kind_text());
  return out;
}

TEST_F(Items, KindsOfALine) {
  EXPECT_EQ(kinds_of("12 1.5 -3e2 7.0D0 abc"),
            (std::vector<std::string>{"ENTE", "REAL", "REAL", "DOBL", "ALFA"}));
  const LineItem& third = LINEA_DATOS.item(3);
  // A number fills its integer and real values together, whatever its kind, so a reader can take
  // -3e2 as -300.0 or as -300.
  EXPECT_EQ(third.rval, -300.0f);
  EXPECT_EQ(third.ival, -300);
  EXPECT_EQ(core::trimmed(third.text8()), "-3e2");
  EXPECT_EQ(std::string(third.num_class.data(), 4), "REAL");
  EXPECT_EQ(std::string(third.num_tag.data(), 4), "NUME");
  EXPECT_EQ(std::string(LINEA_DATOS.item(5).num_tag.data(), 4), "    ");

  // Commas separate like blanks, and two in a row do not create an empty item.
  EXPECT_EQ(kinds_of("1,2,,3"), (std::vector<std::string>{"ENTE", "ENTE", "ENTE"}));
  EXPECT_EQ(kinds_of(""), std::vector<std::string>{"COMN"});
  // A quoted text of one character is a text (its real value tells its
  // length and first column); the empty one is not.
  EXPECT_EQ(kinds_of("\"\" \"a\" \"ab\" = =x"),
            (std::vector<std::string>{"COMN", "TIRA", "TIRA", "ALFA", "ALFA"}));
  // The real value is length + column/100 + 0.005, where the column is that of the first character
  // after the quote. Here the length is 1 and the column 5: 1 + 0.05 + 0.005 = 1.055.
  EXPECT_FLOAT_EQ(LINEA_DATOS.item(2).rval, 1.055f);
  // A word of 80 characters gets a blank kind but still takes up an item, and the analysis goes on
  // to the next word.
  EXPECT_EQ(kinds_of(std::string(80, 'w') + " x"), (std::vector<std::string>{"    ", "ALFA"}));
}

TEST_F(Items, EverySlotOfAnEarlierLineIsCleared) {
  analyse("a b c d 5");
  EstadoLinea("GUARDAR");
  analyse("x");
  EstadoLinea("RECUPERAR");  // five slots filled again, count still 1
  for (const char* text : {"1 2", ""}) {
    const LineaDatos& L = analyse(text);
    // Slots past the count must be blank up to the table's end, since leftovers there would look
    // like data. The empty line fills slot 1, so its check starts at 2.
    for (int k = L.nitems + 1; k <= kMaxItems; ++k) {
      EXPECT_EQ(L.item(k).kind_text(), "    ") << text << k;
      EXPECT_EQ(core::trimmed(L.item(k).text80()), "") << text << k;
      EXPECT_EQ(L.item(k).ival, 0) << text << k;
    }
  }
}

TEST_F(Items, Numbers) {
  struct Case {
    const char* text;
    const char* kind;
    std::int32_t ival;
    float rval;
    double dval;
  } cases[] = {
      {"12", "ENTE", 12, 12.0f, 12.0},
      {"-7", "ENTE", -7, -7.0f, -7.0},
      {"2147483647", "ENTE", 2147483647, 2147483648.0f, 2147483648.0},  // the double is the single
      {"2147483648", "DOBL", 0, 2147483648.0f, 2147483648.0},            // ten significant digits
      {"12.", "REAL", 12, 12.0f, 12.0},
      {"1e5", "REAL", 100000, 1e5f, 1e5},
      {"0.1", "REAL", 0, 0.1f, 0.1},
      {"-0.5", "REAL", 0, -0.5f, -0.5},
      {"+.5", "REAL", 0, 0.5f, 0.5},
      {".5E-3", "REAL", 0, 0.0005f, 0.0005},
      {"1.5d0", "DOBL", 1, 1.5f, 1.5},
      {"1.0000000", "REAL", 1, 1.0f, 1.0},     // eight significant digits
      {"1.00000000", "DOBL", 1, 1.0f, 1.0},    // nine: trailing zeros count
      {"3.14159265", "DOBL", 3, 3.14159265f, 3.14159265},
      {"0.000123456789", "DOBL", 0, 0.000123456789f, 0.000123456789},  // leading zeros do not count
      {"1.0E36", "REAL", 0, 1.0e36f, 1.0e36},
      {"1.0E37", "DOBL", 0, 0.0f, 1.0e37},  // 0.1 x 10^38: beyond single precision's exponents
      {"1.0E40", "DOBL", 0, 0.0f, 1.0e40},
      {"5E", "REAL", 5, 5.0f, 5.0},  // an exponent letter without digits adds nothing
  };
  for (const Case& c : cases) {
    std::array<char, 4> kind;
    kind.fill(' ');
    std::int32_t i = -1;
    float r = -1.0f;
    double d = -1.0;
    const std::string line = core::padded(c.text, kLineLength);
    // The text is a full-width line, and the two numbers are the first and last column of the
    // item, counted from 1. The end is the trimmed length, so the padding is not read as part of
    // the number.
    ASSERT_EQ(LeeNumero(kErr, line, 1, static_cast<int>(core::trimmed(line).size()), kind, i, r, d), 0)
        << c.text;
    EXPECT_EQ(std::string(kind.data(), 4), c.kind) << c.text;
    // The integer is the value cut toward zero, so -0.5 gives 0 and 1.5d0 gives 1. A value that
    // does not fit, such as 2147483648, gives 0.
    EXPECT_EQ(i, c.ival) << c.text;
    EXPECT_EQ(r, c.rval) << c.text;
    // A REAL item keeps the double read from its digits: 0.1 stays 0.1 here, not the widened
    // single 0.10000000149011612.
    EXPECT_EQ(d, c.dval) << c.text;
  }

  // Signs or dots in excess, stray letters and an exponent without leading digits are refused,
  // although "5E" in the table above passes.
  for (const char* text : {"5-3", "1.2.3", "-", ".", "+", "1e5x", "1e+-5", "-.", "e5"}) {
    std::array<char, 4> kind;
    std::int32_t i = 0;
    float r = 0;
    double d = 0;
    EXPECT_EQ(LeeNumero(kErr, text, 1, static_cast<int>(std::strlen(text)), kind, i, r, d), 1) << text;
  }
  // Not a number, but an expression.
  EXPECT_EQ(kinds_of("5-3"), std::vector<std::string>{"ENTE"});
  EXPECT_EQ(LINEA_DATOS.item(1).ival, 2);
}

TEST_F(Items, NumberBeyondTheDoubleRange) {
  const LineaDatos& L = analyse("  77 1.0E400 8");
  EXPECT_TRUE(L.item(2).kind_is(kinds::DOBL));
  // The item keeps its place and its kind with the value 0, so the 8 behind it is still item 3.
  // The notice marks the offending item with angle brackets.
  EXPECT_EQ(L.item(2).dval, 0.0);
  EXPECT_EQ(L.item(3).ival, 8);
  const std::string e = file_text(kErr);
  EXPECT_TRUE(has(e, " * ATENCION * En LECTURA. Dato fuera de rango:\n")) << e;
  EXPECT_TRUE(has(e, "    77 <1.0E400> 8\n")) << e;
}

TEST_F(Items, QuotedTextKeepsItsPlaceInTheRealValue) {
  const LineaDatos& L = analyse("    \"HOLA MUNDO\" 3");
  ASSERT_EQ(L.nitems, 2);
  EXPECT_TRUE(L.item(1).kind_is(kinds::TIRA));
  // Length 10 with the text starting in column 6 gives 10 + 0.06 + 0.005 = 10.065.
  EXPECT_FLOAT_EQ(L.item(1).rval, 10.065f);
  // The opening quote stays in the stored text and the closing one is dropped; the braces of a
  // list are treated the same way below.
  EXPECT_EQ(core::trimmed(L.item(1).text80()), "\"HOLA MUNDO");
  EXPECT_EQ(L.item(1).ival, 0);
  EXPECT_EQ(L.item(2).ival, 3);

  analyse("{1 2, 3} x");
  // Blanks and commas inside braces do not separate, so the whole list is one item and x is the
  // second.
  EXPECT_TRUE(LINEA_DATOS.item(1).kind_is(kinds::LISA));
  EXPECT_EQ(core::trimmed(LINEA_DATOS.item(1).text80()), "{1 2, 3");
  EXPECT_EQ(core::trimmed(LINEA_DATOS.item(2).text8()), "x");
}

TEST_F(Items, ThirtyFirstItemIsDroppedWithANotice) {
  std::string line;
  for (int k = 1; k <= 31; ++k) line += std::to_string(k % 10) + " ";
  const LineaDatos& L = analyse(line);
  EXPECT_EQ(L.nitems, 30);
  EXPECT_EQ(L.item(30).ival, 0);
  const std::string w = file_text(kAvs);
  EXPECT_TRUE(has(w, " * ATENCION * En Lectura de línea\n"_l1)) << w;
  EXPECT_TRUE(has(w, " Demasiados datos (núm. máximo  30\n"_l1)) << w;
}

TEST_F(Items, VariablesAndExpressions) {
  AnadeParamG("n", "ENTE", 4, "Variable");
  AnadeParamG("grande", "DOBL", 1.0e40, "Variable");
  const LineaDatos& L = analyse("n 2*n grande n+0.5");
  EXPECT_TRUE(L.item(1).kind_is(kinds::ENTE));
  EXPECT_EQ(L.item(1).ival, 4);
  EXPECT_TRUE(L.item(2).kind_is(kinds::ENTE));
  // Whole-number operands keep the result whole: 2*4 = 8. One real operand makes it real, so 4+0.5
  // gives 4.5, with 4 as its integer value.
  EXPECT_EQ(L.item(2).ival, 8);
  EXPECT_TRUE(L.item(3).kind_is(kinds::DOBL));
  EXPECT_EQ(L.item(3).dval, 1.0e40);
  // 1.0e40 fits neither single precision nor an integer, so both are 0 and only the double value
  // holds it.
  EXPECT_EQ(L.item(3).rval, 0.0f);
  EXPECT_EQ(L.item(3).ival, 0);
  EXPECT_TRUE(L.item(4).kind_is(kinds::REAL));
  EXPECT_EQ(L.item(4).rval, 4.5f);
  EXPECT_EQ(L.item(4).ival, 4);
}

TEST_F(Items, AnalysisLeavesTheStatusWordAlone) {
  // An earlier failure has to outlive the analysis: evaluating 2*3 must not clear it. The broken
  // expression "(1+" simply becomes a text item.
  core::STATUS = 1;
  analyse("palabra 2*3 (1+");
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(LINEA_DATOS.item(3).kind_is(kinds::ALFA));
}

TEST_F(Items, Assignments) {
  // Assignments are carried out only while executing is set and assignments_off is not; the later
  // lines switch each in turn. consumed reports that the line was used up as an assignment.
  LINEA_DATOS.executing = 1;
  analyse("x = 3");
  EXPECT_EQ(LINEA_DATOS.consumed, 1);
  ASSERT_EQ(IndiceParamG("x"), 1);
  EXPECT_EQ(PARAM_GEN.entry(1).type_text(), "ENTE");

  analyse("x = 2.5");  // an existing variable keeps its type
  EXPECT_EQ(PARAM_GEN.N, 1);
  // The value is stored uncut, although the entry still says ENTE.
  EXPECT_EQ(PARAM_GEN.entry(1).value, 2.5);
  EXPECT_EQ(PARAM_GEN.entry(1).type_text(), "ENTE");
  analyse("x = palabra");  // no value: 0
  EXPECT_EQ(PARAM_GEN.entry(1).value, 0.0);

  LINEA_DATOS.assignments_off = 1;
  analyse("y = 3");
  EXPECT_EQ(LINEA_DATOS.consumed, 0);
  LINEA_DATOS.assignments_off = 0;
  LINEA_DATOS.executing = 0;
  analyse("y = 3");
  EXPECT_EQ(LINEA_DATOS.consumed, 0);
  EXPECT_EQ(IndiceParamG("y"), 0);
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(Items, CaseConversionTouchesOnlyPlainLetters) {
  std::string t("año Ésta é xyz"_l1);
  MAYUSC(t);
  EXPECT_EQ(t, std::string("AñO ÉSTA é XYZ"_l1));
  MINUSC(t);
  EXPECT_EQ(t, std::string("año Ésta é xyz"_l1));
}

TEST_F(Items, PhraseMatchesTheWordsOfALine) {
  analyse("X Y");
  int match = -1;
  // A return of 1 means that the texts could not be compared, here because the reference contains
  // a number. When 0 is returned, match tells whether they agree.
  EXPECT_EQ(LeeItemTexto("coordenadas directas", "COORDENADAS DIRECTAS 12", match), 1);
  EXPECT_TRUE(has(file_text(kErr), "(Referencia=COORDENADAS DIRECTAS 12)"));
  // Case is ignored and extra words in the reference do no harm. In the next call the phrase has
  // more words than the reference, so it does not match.
  EXPECT_EQ(LeeItemTexto("coordenadas directas", "COORDENADAS DIRECTAS GENERALES", match), 0);
  EXPECT_EQ(match, 1);
  EXPECT_EQ(LeeItemTexto("coordenadas directas", "COORDENADAS", match), 0);
  EXPECT_EQ(match, 0);
  // Each word is compared by its first eight characters, and "directasgenerales" and "DIRECTAS"
  // both begin with those of "directas".
  EXPECT_EQ(LeeItemTexto("coordenadas directasgenerales", "COORDENADAS DIRECTAS", match), 0);
  EXPECT_EQ(match, 1);  // eight characters count
  EXPECT_EQ(LeeItemTexto("coordenadas 3", "COORDENADAS DIRECTAS", match), 1);
  EXPECT_TRUE(has(file_text(kErr), "(texto=coordenadas 3)"));
  EXPECT_EQ(LeeItemTexto("a", std::string(101, 'R'), match), 1);
  EXPECT_TRUE(has(file_text(kAvs), " ** ERROR ** Linea demasiado larga\n"));

  // The line under analysis must come out of all these comparisons unchanged, text and item count
  // alike.
  EXPECT_EQ(core::trimmed(LINEA_DATOS.line_text()), "X Y");
  EXPECT_EQ(LINEA_DATOS.nitems, 2);
}

TEST_F(Items, ValuesAfterIdentifiersInTheLine) {
  // Keeps the line, with its equals signs, from being carried out as an assignment instead of
  // being searched.
  LINEA_DATOS.assignments_off = 1;
  analyse("NINC= 10 TOLC 0.5 FACM = 2 TIT \"Hola mundo\" MET INCR");
  LINEA_DATOS.assignments_off = 0;
  int status = -1;
  std::int32_t ninc = 0;
  // The equals sign may be joined to the identifier, as here, stand apart, as for FACM, or be
  // missing, as for TOLC.
  EXPECT_EQ(VarLineaE("NINC", ninc, 1, status), 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ninc, 10);
  float tolc = 0;
  VarLineaR("TOLC", tolc, 1, status);
  EXPECT_EQ(tolc, 0.5f);
  double facm = -1;
  VarLineaD("FACM", facm, 1, status);
  // The kind must agree exactly: the 2 after FACM is an integer, not a double, so the call fails
  // and leaves facm at -1.
  EXPECT_EQ(status, 1);
  EXPECT_EQ(facm, -1.0);
  EXPECT_TRUE(has(file_text(kErr),
                  " * ATENCION * Variable asociada al identificador FACM de tipo incorrecto (E)"));
  std::string tit(12, '?');
  VarLineaA("TIT", tit, 1, status);
  // The quotes are removed and the text is padded to the length the receiving string already had,
  // 12 here.
  EXPECT_EQ(tit, "Hola mundo  ");
  std::string met(4, '?');
  VarLineaA("MET", met, 1, status);
  EXPECT_EQ(met, "INCR");
  VarLineaE("NADA", ninc, 1, status);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(has(file_text(kErr), "Identificador de variable NADA no encontrado en linea:"));
}

}  // namespace

namespace {

// A line saved and restored around the analysis of another keeps its items
// whole: kinds, values and the tags that say an item is a number.
TEST_F(Items, SavedLineComesBackWithItsNumberTags) {
  analyse("7 2.5 COOR");
  EstadoLinea("GUARDAR");
  // These words overwrite the three slots with text items, so the checks below hold only if
  // restoring brings back the number tags along with the values.
  analyse("ALFA BETA GAMMA");
  EstadoLinea("RECUPERAR");
  const LineaDatos& L = LINEA_DATOS;
  EXPECT_TRUE(L.item(1).is_number());
  EXPECT_EQ(L.item(1).ival, 7);
  EXPECT_TRUE(L.item(2).is_number());
  EXPECT_FALSE(L.item(3).is_number());
  EXPECT_EQ(L.item(3).kind_text(), "ALFA");
}

}  // namespace
