// The combinations block: combined states, their weights and titles, the
// warnings of the weight lines, the numbering and the load-state limit.
#include "model_input/combinations.hpp"

#include <gtest/gtest.h>

#include "reader_test_support.hpp"

namespace {

using namespace core::literals;

// Runs the combinations reader on a small input and looks at the tables it leaves. A test calls
// read(), which loads the lines, prepares the simple states and keeps the result of MLCOMB in rc_.
// The weights are then read back from ESCO, one row for each combined state and one column for
// each simple state. TIHC holds the titles of both sorts, with the combined states numbered on
// from the last simple one. The counts and core::STATUS are shared globals, so they show the
// outcome of the latest read().
class Combinations : public reader_test::ReaderTest {
 protected:
  // The titles of necs simple states ("Simple 1" ...) as the loads block
  // leaves them, under "####".
  static void simple_states(int necs) {
    // The count and the number of titles must agree, because the first combined state takes the
    // number necs + 1.
    core::TAMMODELO.NumEstadosSimples = necs;
    state_titles(necs, "Simple");
  }
  // Reads a file of the given lines after necs simple states.
  void read(const std::vector<std::string>& lines, int necs = 3) {
    load(lines);
    // With necs 0 neither a count nor titles are set here, which gives the case of a model without
    // simple states.
    if (necs > 0) simple_states(necs);
    rc_ = model_input::MLCOMB();
  }
  // Row c of ESCO.
  static std::vector<double> weights(int c) {
    const std::vector<double> v = doubles("ESCO");
    const reader_test::ReaderTest::Shape s = shape("ESCO");
    std::vector<double> row;
    // ESCO is stored column by column and c counts from 1. With 4 combined states, the weight of
    // simple state 3 in combination 2 is at 1 + 2 * 4 = 9.
    for (int j = 0; j < s.nc; ++j) row.push_back(v[static_cast<std::size_t>(c - 1 + j * s.nf)]);
    return row;
  }
  static int necc() { return core::TAMMODELO.NumEstadosCombinados; }

  // Starts at a value that is neither success (0) nor failure (1), so a test that forgets read()
  // cannot pass by chance.
  int rc_ = -1;
};

// With three simple states the combinations are numbered 4 to 7. The second header asks for 7 but
// is the fifth state, so it is warned about and renumbered. Its weights are 1.0 + 0.5 = 1.5 for
// state 1, and 1.5 for state 2 from a second line. The 90-character title is cut to 80.
TEST_F(Combinations, WeightsAndTitlesOfTheCombinedStates) {
  const std::string long_title(90, 't');
  read({">COMBINACIONES", "ESTADO \"Combinación A\"", "1 1.35 3 1.5", "ESTADO 7", "1 1.0 1 0.5", "2 1.5",
        "estado \"" + long_title + "\"", "ESTADO", ">ENV"});
  ASSERT_EQ(rc_, 0);
  EXPECT_EQ(core::STATUS, 0);
  ASSERT_EQ(necc(), 4);
  EXPECT_EQ(shape("ESCO").nf, 4);
  EXPECT_EQ(shape("ESCO").nc, 3);
  EXPECT_EQ(weights(1), (std::vector<double>{1.35, 0.0, 1.5}));
  EXPECT_EQ(weights(2), (std::vector<double>{1.5, 1.5, 0.0})) << "a state named twice sums; two lines, one state";
  EXPECT_EQ(weights(3), (std::vector<double>{0.0, 0.0, 0.0})) << "a header without weight lines";
  EXPECT_EQ(weights(4), (std::vector<double>{0.0, 0.0, 0.0}));
  ASSERT_EQ(shape("TIHC").nf, 7);
  EXPECT_EQ(title(1), "Simple 1");
  EXPECT_EQ(title(3), "Simple 3");
  EXPECT_EQ(title(4), std::string("Combinación A"_l1));
  EXPECT_EQ(title(5), "");
  EXPECT_EQ(title(6), long_title.substr(0, 80));
  const auto w = warnings();
  EXPECT_TRUE(has(w, "** ATENCION: La numeracion del estado es incorrecta (  7)"));
  EXPECT_TRUE(has(w, std::string("Se cambia al número correcto (  5)"_l1)));
  EXPECT_TRUE(errors().empty());
  // The reader has to read the next header to know that its block is over, and must leave it in
  // place for the reader of that block.
  EXPECT_EQ(input::LINEA_DATOS.item(1).text4(), ">ENV") << "the next block's header stays current";
  EXPECT_EQ(status_bar_.back(), "Combinaciones ...");
}

// The line holds the pairs 1 2, 5 1.0, 2 1.5D0 and a lone 3. The integer 2 is reported but used as
// 2.0; state 5 does not exist among three and its pair is skipped; state 3 has no weight and stays
// 0. None of this sets the error status.
TEST_F(Combinations, IntegerWeightAndUndefinedStateAreWarningsOnly) {
  read({">COMBINACIONES", "ESTADO", "1 2 5 1.0 2 1.5D0 3", "*FIN"});
  ASSERT_EQ(rc_, 0);
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(weights(1), (std::vector<double>{2.0, 1.5, 0.0}));
  EXPECT_EQ(errors(), (std::vector<std::string>{"* ATENCION * El coeficiente de ponderacion debe ser REAL",
                                                "* ATENCION * El estado simple    5 no esta definido",
                                                "* ATENCION * El coeficiente de ponderacion debe ser REAL"}))
      << "the integer weight and the missing last weight; a D exponent is a real";
}

// A state number that is no positive integer fails the block, which is
// still read to its end.
TEST_F(Combinations, StateNumberThatIsNoInteger) {
  read({">COMBINACIONES", "ESTADO", "1.5 1.0", "ESTADO", "2 1.0", "*FIN"});
  EXPECT_EQ(rc_, 1);
  EXPECT_EQ(core::STATUS, 1);
  const auto w = warnings();
  ASSERT_GE(w.size(), 3u);
  // Comparing the exact tail fixes the order: the reason, the faulty line as written, then the
  // failure notice of the block as the last message.
  EXPECT_EQ(std::vector<std::string>(w.end() - 3, w.end()),
            (std::vector<std::string>{"* ATENCION * El numero del estado simple debe ser entero", "1.5 1.0",
                                      "** ERROR ** En LESCO"}));
  // Both combinations are counted and the second has its weight, so a failed block still leaves
  // its tables behind. Callers have to go by the return code or STATUS, not by whether ESCO
  // exists.
  EXPECT_EQ(necc(), 2);
  EXPECT_EQ(weights(2), (std::vector<double>{0.0, 1.0, 0.0}));
}

// The fault ends the reading of its own line, not of the block: state 1 keeps the weight read
// before -2, state 3 gets none, and the second combination is read as usual.
TEST_F(Combinations, StateNumberThatIsNotPositive) {
  read({">COMBINACIONES", "ESTADO", "1 1.0 -2 1.0 3 1.0", "ESTADO", "2 1.0", "*FIN"});
  EXPECT_EQ(rc_, 1);
  EXPECT_EQ(core::STATUS, 1);
  const auto w = warnings();
  ASSERT_GE(w.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(w.end() - 3, w.end()),
            (std::vector<std::string>{"* ATENCION * El numero de estado simple debe ser positivo",
                                      "1 1.0 -2 1.0 3 1.0", "** ERROR ** En LESCO"}));
  EXPECT_EQ(weights(1), (std::vector<double>{1.0, 0.0, 0.0})) << "the pairs after the fault are not read";
  EXPECT_EQ(necc(), 2);
  EXPECT_EQ(weights(2), (std::vector<double>{0.0, 1.0, 0.0}));
}

// The lines have no closing header, yet the result is 0. The same lines with three simple states
// fail in DataFileEndingInsideTheBlock, so passing the block over does not depend on finding its
// end.
TEST_F(Combinations, NoSimpleStatesPassesTheBlockOver) {
  read({">COMBINACIONES", "ESTADO", "1 1.0"}, 0);
  EXPECT_EQ(rc_, 0);
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(necc(), 0);
  EXPECT_FALSE(exists("ESCO"));
  const auto w = warnings();
  ASSERT_GE(w.size(), 2u);
  EXPECT_EQ(w[w.size() - 2], "* ATENCION * No se han definido Estados de Carga Simples");
  EXPECT_EQ(w.back(), "No se pueden definir Estados de Carga Combinados. No se consideran");
}

// An absent block and an empty one are both valid and must leave the same state: no ESCO and a
// title table of just the three simple states. The absent block gives no warning either.
TEST_F(Combinations, MissingOrEmptyBlockLeavesNoCombinedStates) {
  read({">ENV", "ESTADO"});
  EXPECT_EQ(rc_, 0);
  EXPECT_EQ(necc(), 0);
  EXPECT_FALSE(exists("ESCO"));
  EXPECT_EQ(shape("TIHC").nf, 3);
  EXPECT_TRUE(warnings().empty());

  read({">COMBINACIONES", "*FIN"});
  EXPECT_EQ(rc_, 0);
  EXPECT_EQ(necc(), 0);
  EXPECT_FALSE(exists("ESCO"));
  EXPECT_EQ(shape("TIHC").nf, 3) << "back to the simple states";
}

// The limit is 99 states. After 98 simple ones the first combination takes 99 and the second would
// be 100, so it and the third are dropped under a single message. ESCO and TIHC must end with the
// rows really used, 1 and 99, and the reader still returns success.
TEST_F(Combinations, CombinationBeyondTheLastLoadStateIsDropped) {
  read({">COMBINACIONES", "ESTADO \"Una\"", "1 1.0", "ESTADO \"Dos\"", "2 1.0", "ESTADO", "*FIN"}, 98);
  EXPECT_EQ(rc_, 0);
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(necc(), 1);
  EXPECT_EQ(shape("ESCO").nf, 1);
  EXPECT_EQ(shape("TIHC").nf, 99);
  EXPECT_EQ(title(99), "Una");
  EXPECT_EQ(errors(),
            (std::vector<std::string>{"* ATENCION * Se ha sobrepasado el maximo numero de estados admisibles (  99).",
                                      "Se omite el estado 100 y los siguientes"}));
}

// With every state number taken by simple states there is no room for the
// weights: the block is passed over with the over-limit message.
TEST_F(Combinations, NoStateNumberLeftGivesTheOverLimitMessage) {
  // Here the first combination would already be number 100, so ESCO is not created at all. The
  // message is the same as when some combinations fit, and the result is again success.
  read({">COMBINACIONES", "ESTADO", "1 1.0", ">ENV"}, 99);
  EXPECT_EQ(rc_, 0);
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(necc(), 0);
  EXPECT_FALSE(exists("ESCO"));
  EXPECT_EQ(shape("TIHC").nf, 99);
  EXPECT_EQ(errors(),
            (std::vector<std::string>{"* ATENCION * Se ha sobrepasado el maximo numero de estados admisibles (  99).",
                                      "Se omite el estado 100 y los siguientes"}));
  EXPECT_FALSE(has_part(warnings(), "ERROR"));
}

// Without a closing line or a next header the block counts as cut off, and the reader returns 1.
// The combination read up to then is still stored with its weight.
TEST_F(Combinations, DataFileEndingInsideTheBlockFails) {
  read({">COMBINACIONES", "ESTADO", "1 1.0"});
  EXPECT_EQ(rc_, 1);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(warnings().back(), "** ERROR ** En LESCO");
  EXPECT_EQ(necc(), 1);
  EXPECT_EQ(weights(1), (std::vector<double>{1.0, 0.0, 0.0}));
}

}  // namespace
