// Buckling macro-elements: the sub-block of the design characteristics,
// its echo and faults, the macro-element lengths and SUMAIND.
#include "model_input/macro_elements.hpp"

#include <gtest/gtest.h>

#include "core/units.hpp"
#include "model_input/design_characteristics.hpp"
#include "reader_test_support.hpp"

namespace {

using namespace core::literals;

using reader_test::kRes;

// A test first calls model, which creates the element lengths, and then read, which wraps its
// lines in the design block and runs ECARDI. The lengths have to exist beforehand because the
// macro-element lengths are summed from them.
class MacroElements : public reader_test::ResultsReaderTest {
 protected:
  // A model of bars (plane elements with plane) of the given lengths.
  static void model(const std::vector<double>& lengths, bool plane = false) {
    core::TamModelo& t = core::TAMMODELO;
    t.NumElementos = static_cast<int>(lengths.size());
    t.NumPropiedades = 1;
    (plane ? t.HayEPTP : t.HayBNRE) = 1;
    // LONG is created under the shared prefix so that every data set sees it; the usual prefix is
    // then put back, and the block is read under that one.
    core::PONPREF("####", "####");
    int pos = 0;
    ASSERT_EQ(core::CREA_C("LONG", "D", t.NumElementos, 1, 1, pos), 0);
    core::ESCMDD("LONG", lengths);
    core::PONPREF("Ulvo", "90  ");
  }
  // The design-characteristics block with the macro-element lines.
  void read(const std::vector<std::string>& lines) {
    // The sub-block header is always added here, so a test that wants the block without it has to
    // call load and ECARDI itself.
    std::vector<std::string> file{">CARACTERISTICAS DE DISEÑO", "MACROELEMENTOS DE PANDEO"};
    file.insert(file.end(), lines.begin(), lines.end());
    file.push_back("*FIN");
    load(file);
    model_input::ECARDI();
  }
  // The results file after the block's banner.
  std::vector<std::string> echo() {
    std::vector<std::string> r = records(kRes);
    // Skips the three records of the banner. The minimum keeps the start from passing the end when
    // the file holds fewer, and the result is then empty.
    return {r.begin() + std::min<std::ptrdiff_t>(3, static_cast<std::ptrdiff_t>(r.size())), r.end()};
  }
  static std::vector<std::string> echo_header() {
    return {"", "", " Macroelementos de Pandeo", " ========================", " Macroelem.", " de pandeo    Elementos",
            " " + std::string(71, '-'), ""};
  }
};

// The block defines the members its lines give: the count is theirs, a bar
// no line names is in none (bar 1 does not join member 1 for its number).
TEST_F(MacroElements, LengthOfEachMacroElementIsTheSumOfItsBars) {
  model({3, 4, 5, 6});
  // A line gives the macro-element number, how many elements follow, and the elements. Here
  // macro-element 1 has two, bars 3 and 4.
  read({"1 2 3 4"});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(ints("IMEP"), (std::vector<int>{0, 0, 1, 1}));
  // LMEP has one place per bar but is filled by macro-element number: 5 + 6 = 11 goes to place 1,
  // and the unused places hold 0.
  EXPECT_EQ(doubles("LMEP"), (std::vector<double>{11, 0, 0, 0}));
  std::int32_t nmep = 0;
  core::LECMDE_1("NMEP", nmep);
  EXPECT_EQ(nmep, 1);
  std::vector<std::string> expected = echo_header();
  expected.push_back("          1            3       4");
  EXPECT_EQ(echo(), expected);
  EXPECT_FALSE(exists("IEME")) << "the work list lives only while the sub-block is read";
}

TEST_F(MacroElements, WithoutTheSubBlockEveryBarIsItsOwnMacroElement) {
  model({3, 4, 5});
  // With no sub-block the numbering is the identity, so each length is simply that of the bar.
  load({">CARACTERISTICAS DE DISEÑO", "*FIN"});
  model_input::ECARDI();
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(ints("IMEP"), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(doubles("LMEP"), (std::vector<double>{3, 4, 5}));
  std::int32_t nmep = 0;
  core::LECMDE_1("NMEP", nmep);
  EXPECT_EQ(nmep, 3);
}

TEST_F(MacroElements, AcceptedLinesAndTheirEcho) {
  model({1, 1, 1, 1, 2, 3, 1, 1, 1});
  // Later lines win. Bars 5 and 6 go to 5, "1 0" names no bar, 9 is taken out, then the fourth
  // line moves all nine bars to 3 and the last takes bar 4 to 2.
  read({"5 2 5 6", "1 0", "0 1 9", "3 9 1 2 3 4 7 8 9 5 6", "2 1 4"});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(ints("IMEP"), (std::vector<int>{3, 3, 3, 2, 3, 3, 3, 3, 3}));
  std::vector<std::string> expected = echo_header();
  // The echo follows the lines as read, not the final result. Nine elements run over into a second
  // line that doesn't repeat the number, and a macro-element without elements shows its number
  // alone.
  for (std::string l : {"          5            5       6", "          1", "          0            9",
                        "          3            1       2       3       4       7       8       9",
                        "                      5       6", "          2            4"})
    expected.push_back(l);
  EXPECT_EQ(echo(), expected) << "seven elements to a line";
}

TEST_F(MacroElements, NumberZeroTakesElementsOutOfEveryMacroElement) {
  model({3, 4, 5});
  // Bar 3 goes to macro-element 3, bar 2 to none and bar 1 to 2. Place 2 of the lengths thus gets
  // the 3 of bar 1, place 3 the 5 of bar 3, and the 4 of bar 2 is added nowhere.
  read({"3 1 3", "0 1 2", "2 1 1"});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(ints("IMEP"), (std::vector<int>{2, 0, 3}));
  EXPECT_EQ(doubles("LMEP"), (std::vector<double>{0, 3, 5}));
}

TEST_F(MacroElements, RealNumberEndsTheSubBlockAndTheBlock) {
  model({3, 4, 5});
  // The macro-element number must be written as an integer. The 1.0 ends the reading without an
  // error, no line has been accepted, and the result is the same as without the sub-block. The
  // structural types after it aren't read either, so I_CARD is never created.
  read({"1.0 2 1 2", "TIPOS ESTRUCTURALES", "1 5"});
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(ints("IMEP"), (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(exists("I_CARD"));
}

// Faulty lines: the sub-block's messages, IMEP as the earlier lines left it,
// no lengths.
TEST_F(MacroElements, FaultyLinesWriteNothing) {
  const std::string err = "En lectura de Macroelementos de pandeo";
  // Each case runs on three bars. The first has two valid lines that both number their
  // macro-element 1, so it fails only when the count of 2 is set against the highest number. The
  // others fail on their single line: an element or number out of range, fewer elements than
  // announced, or a count above the 100 places of the work list.
  const struct {
    std::vector<std::string> lines;
    std::vector<std::string> messages;
  } cases[] = {
      {{"1 1 1", "1 1 2"}, {"Falta definir macroelementos", std::string("Introducidos:   2, número máximo:   1"_l1), err}},
      {{"1 2 1 9"}, {std::string("Número de elemento:   9,no válido (máximo:   3"_l1), err}},
      {{"1 2 0 1"}, {std::string("Número de elemento:   0,no válido (máximo:   3"_l1), err}},
      {{"4 1 1"}, {std::string("Número de macroelemento:   4,no válido (máximo:   3"_l1), err}},
      {{"1 3 1 2"}, {"Faltan elementos del macroelemento   1", "Introducidos:   2, necesarios:   3", err}},
      {{"1 101 1 2 3"},
       {std::string("Dimensión insuficiente de IEME()"_l1),
        std::string("Dimensión actual: 100, dimensión mínima: 101"_l1), err}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines.front());
    model({3, 4, 5});
    read(c.lines);
    EXPECT_EQ(core::STATUS, 1);
    const auto w = warnings();
    // Guards the subtraction below: only the last messages are compared, and there must be at
    // least that many.
    ASSERT_GE(w.size(), c.messages.size());
    EXPECT_EQ(std::vector<std::string>(w.end() - static_cast<std::ptrdiff_t>(c.messages.size()), w.end()),
              c.messages);
    // Looks at bar 2. After the two good lines of the first case it is in 1; after a refused line
    // it still has its own number, even where that line names it, as in "1 3 1 2".
    EXPECT_EQ(ints("IMEP")[1], c.lines.size() == 2 ? 1 : 2) << "a refused line changes no element";
    EXPECT_FALSE(exists("LMEP"));
    EXPECT_FALSE(exists("IEME"));
    // The framework sets the fixture up once per test, so the loop renews it by hand between
    // cases. Ending on SetUp leaves a live fixture for the framework's own TearDown.
    TearDown();
    SetUp();
  }
}

TEST_F(MacroElements, ModelWithoutBarsHasNoMacroElements) {
  // The second argument marks the elements as plane ones. The sub-block is then an error, and no
  // table is made for it.
  model({2.0, 2.0}, true);
  read({"1 2 1 2"});
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(warnings().back(), "** ERROR ** En lectura de Macroelementos de Pandeo");
  EXPECT_FALSE(exists("IMEP"));
}

TEST_F(MacroElements, LengthsFollowTheElementLengthsFromAnyDataSet) {
  model({3, 4, 5});
  read({"1 2 1 2"});
  ASSERT_EQ(core::STATUS, 0);
  core::PONPREF("Vort", "ane ");
  // Run again on unchanged lengths, the sum is still 3 + 4 = 7 and not 14, so the sums start from
  // zero each time.
  model_input::mLongsMacroElementosPandeo();
  EXPECT_EQ(doubles("LMEP"), (std::vector<double>{7, 0, 0})) << "the same lengths give the same sums";
  // LONG can be overwritten from here because it is shared. Bars 1 and 2 now give 1 + 1 = 2, and
  // bar 3, in no macro-element, adds nothing.
  core::ESCMDD("LONG", std::vector<double>{1, 1, 1});
  model_input::mLongsMacroElementosPandeo();
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(doubles("LMEP"), (std::vector<double>{2, 0, 0}));
  std::string h1(4, ' '), h2(4, ' ');
  core::COGPREF(h1, h2);
  // The routine writes a shared array but returns with the caller's prefix in force.
  EXPECT_EQ(h1 + h2, "Vortane ");
  core::PONPREF("####", "####");
  EXPECT_TRUE(exists("LMEP")) << "LMEP is shared by every data set";
}

TEST_F(MacroElements, LengthsWithoutTheBlockArraysAreAFatalReport) {
  // The lengths exist but read was never called, so there is no table that assigns bars to
  // macro-elements.
  model({3, 4, 5});
  model_input::mLongsMacroElementosPandeo();
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_FALSE(exists("LMEP"));
}

TEST(Sumaind, AddsEachValueIntoItsSlot) {
  std::vector<double> v{9, 9, 9};
  const std::vector<std::int32_t> ind{2, 0, 2};
  const std::vector<double> x{1, 5, 2};
  // The slots are cleared first, so the nines vanish. Indices count from 1 and 0 means no slot:
  // slot 2 gets 1 + 2 = 3, and the 5 is dropped.
  EXPECT_EQ(model_input::SUMAIND(v, ind, x), 0);
  EXPECT_EQ(v, (std::vector<double>{0, 3, 0}));
  const std::vector<std::int32_t> beyond{1, 4, -1};
  // Index 4 exceeds the three slots and makes the result 1, yet the valid first value is still
  // added. The value with index -1 goes nowhere.
  EXPECT_EQ(model_input::SUMAIND(v, beyond, x), 1) << "an index above n is left out";
  EXPECT_EQ(v, (std::vector<double>{1, 0, 0}));
}

}  // namespace
