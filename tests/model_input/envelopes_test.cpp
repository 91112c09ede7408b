// The envelopes block: member lists, criteria, the unknown criterion, the
// numbering after the combined states and the load-state limit.
#include "model_input/envelopes.hpp"

#include <gtest/gtest.h>

#include "reader_test_support.hpp"

namespace {

using namespace core::literals;

// Each test feeds the lines of a block through read, which puts the state counts in the model by
// hand and then runs MLENVO. Envelopes take the numbers after the simple and combined states, so
// the default 2 and 1 make the first envelope state 4 and the second state 5.
class Envelopes : public reader_test::ReaderTest {
 protected:
  // necs simple and necc combined states, titled as the earlier blocks
  // leave them.
  static void states(int necs, int necc) {
    core::TAMMODELO.NumEstadosSimples = necs;
    core::TAMMODELO.NumEstadosCombinados = necc;
    // With no states at all the title call is skipped, which is the situation the 0, 0 case needs.
    if (necs + necc > 0) state_titles(necs + necc, "Estado");
  }
  // The counts go in after load and before MLENVO, which needs them to number the envelopes and to
  // judge their members.
  void read(const std::vector<std::string>& lines, int necs = 2, int necc = 1) {
    load(lines);
    states(necs, necc);
    rc_ = model_input::MLENVO();
  }
  static std::string member_list(int state) {
    std::string name(4, ' ');
    core::NOMBRE("LE", state, name);
    return name;
  }
  // A missing list and an empty one both come back as an empty vector, so a test that must tell
  // them apart asks exists as well.
  static std::vector<int> members(int state) {
    const std::string name = member_list(state);
    return exists(name) ? ints(name) : std::vector<int>{};
  }
  // The 12 criteria of envelope e.
  static std::vector<std::string> criteria(int e) {
    const std::vector<std::string> w = texts("CRIT", 4);
    const int rows = shape("CRIT").nf;
    std::vector<std::string> row;
    // CRIT is stored by columns with one row per envelope, so the words of one envelope lie rows
    // apart. With two envelopes, the third word of envelope 2 is at 2 - 1 + 2 * 2 = 5.
    for (int k = 0; k < 12; ++k) row.push_back(w[static_cast<std::size_t>(e - 1 + k * rows)]);
    return row;
  }
  static int nece() { return core::TAMMODELO.NumEnvolventes; }

  // Starts at a value that no test expects, so a check of rc_ can't pass before MLENVO has
  // returned.
  int rc_ = -1;
};

TEST_F(Envelopes, MembersAndCriteriaOfEachEnvelope) {
  // The second header claims number 9 but follows state 4, so it becomes 5. Its criteria line has
  // fourteen words: MAXIMO counts as MAXI, while MEDIA and NADA, the thirteenth and fourteenth,
  // would be unknown criteria if they were judged.
  read({">ENV", "ESTADO \"Envolvente de esfuerzos\"", "3 1 2", "MAXI MAXI MAXI MINI MINI MINI",
        "ESTADO 9", "1 A 2", "maxa abma MAXIMO minp MAXN MINN ABMI MINA MAXP MINI MAXI MAXA MEDIA NADA", "*FIN"});
  ASSERT_EQ(rc_, 0);
  EXPECT_EQ(core::STATUS, 0);
  ASSERT_EQ(nece(), 2);
  EXPECT_EQ(members(4), (std::vector<int>{1, 2, 3})) << "stored in ascending order";
  EXPECT_EQ(members(5), (std::vector<int>{1, 2}));
  // Six words are given, and the other six places of the row stay blank.
  EXPECT_EQ(criteria(1), (std::vector<std::string>{"MAXI", "MAXI", "MAXI", "MINI", "MINI", "MINI", "", "", "", "", "",
                                                   ""}));
  EXPECT_EQ(criteria(2), (std::vector<std::string>{"MAXA", "ABMA", "MAXI", "MINP", "MAXN", "MINN", "ABMI", "MINA",
                                                   "MAXP", "MINI", "MAXI", "MAXA"}))
      << "upper-cased, judged on four characters, words after the twelfth ignored";
  EXPECT_EQ(shape("CRIT").nf, 2);
  // Three earlier states and two envelopes give five title rows; the titles already there must
  // survive the growth, as the check of state 3 shows.
  ASSERT_EQ(shape("TIHC").nf, 5);
  EXPECT_EQ(title(3), "Estado 3");
  EXPECT_EQ(title(4), "Envolvente de esfuerzos");
  EXPECT_EQ(title(5), "");
  EXPECT_TRUE(has(warnings(), "** ATENCION: La numeracion del estado es incorrecta (   9)"));
  EXPECT_TRUE(has(warnings(), std::string("Se cambia al número correcto (   5)"_l1)));
  EXPECT_EQ(status_bar_.back(), "Envolventes ...");
}

// A member that is no simple or combined state of the model is left out
// with a notice: it is never replaced by another state.
TEST_F(Envelopes, MembersOutsideTheModelAreRefused) {
  // In ascending order the first list is -3 0 1 2 4 5 7 8. Only 1 and 2 lie within the three
  // states, and the rest form the runs -3, 0, 4 to 5 and 7 to 8. Number 4 is the envelope itself,
  // which can't be its own member.
  read({">ENV", "ESTADO", "0 2 8 7 1 4 5 -3", "MAXI", "ESTADO", "5 6", "MINI", "*FIN"});
  ASSERT_EQ(rc_, 0);
  EXPECT_EQ(core::STATUS, 0);
  // The second envelope loses both members but still counts and keeps number 5; only its list is
  // absent.
  ASSERT_EQ(nece(), 2);
  EXPECT_EQ(members(4), (std::vector<int>{1, 2}));
  EXPECT_FALSE(exists(member_list(5))) << "no member left";
  const auto w = warnings();
  const std::string tail = "  Deben ser estados simples o combinados (1 a   3); no se consideran";
  // The whole list is compared, which fixes the order too: one notice per run of consecutive
  // numbers, in the singular for a run of one, each followed by the allowed range.
  EXPECT_EQ(w, (std::vector<std::string>{
                   std::string("* ATENCION * Estado de carga  -3 no válido en la envolvente   4"_l1),
                   tail.substr(2),
                   std::string("* ATENCION * Estado de carga   0 no válido en la envolvente   4"_l1),
                   tail.substr(2),
                   std::string("* ATENCION * Estados de carga   4 a   5 no válidos en la envolvente   4"_l1),
                   tail.substr(2),
                   std::string("* ATENCION * Estados de carga   7 a   8 no válidos en la envolvente   4"_l1),
                   tail.substr(2),
                   std::string("* ATENCION * Estados de carga   5 a   6 no válidos en la envolvente   5"_l1),
                   tail.substr(2),
               }));
}

TEST_F(Envelopes, TodoNamesEverySimpleAndCombinedState) {
  read({">ENV", "ESTADO", "TODO", "ABMA", "*FIN"}, 3, 2);
  ASSERT_EQ(rc_, 0);
  EXPECT_EQ(members(6), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(warnings().empty());
}

TEST_F(Envelopes, UnknownCriterionFailsAfterTheBlock) {
  // MEDIA stands between two valid words and a sound envelope follows, so the test can tell what
  // is dropped from the faulty line and what is still read after it.
  read({">ENV", "ESTADO", "1 2", "MAXI MEDIA MINI", "ESTADO", "3", "MINI", "*FIN"});
  EXPECT_EQ(rc_, 1);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(nece(), 2) << "the block is read to its end";
  const std::vector<std::string> c = criteria(1);
  EXPECT_EQ(c[0], "MAXI");
  EXPECT_NE(c[2], "MINI") << "the words after the fault are not taken";
  EXPECT_EQ(criteria(2)[0], "MINI");
  const auto w = warnings();
  // Without this check, a shorter list would make the index size() - 3 wrap around and read
  // outside the vector.
  ASSERT_GE(w.size(), 3u);
  // Free-format line: its parts in order.
  const std::string& message = w[w.size() - 3];
  // A part that isn't found gives npos, the largest value, so a comparison by itself could pass on
  // a missing right-hand part. The chain ends with a check that the last part is present, and this
  // closes that gap.
  const auto at = [&](std::string_view part) { return message.find(part); };
  ASSERT_NE(at("Criterio"), std::string::npos) << message;
  // The 2 agrees with the place of MEDIA as the second word of its line.
  EXPECT_LT(at("Criterio"), at("2"));
  EXPECT_LT(at("2"), at("desconocido (MEDI)"));
  EXPECT_NE(at("desconocido (MEDI)"), std::string::npos);
  EXPECT_EQ(w[w.size() - 2], "MAXI MEDIA MINI");
  EXPECT_EQ(w.back(), "** ERROR ** En lectura de criterios de envolventes");
}

TEST_F(Envelopes, CriterionIsReportedAsWritten) {
  // Criteria are matched without regard to case, but the message quotes the first four letters as
  // typed: medi, not MEDI.
  read({">ENV", "ESTADO", "1", "maxi media", "*FIN"});
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(has_part(warnings(), "desconocido (medi)"));
}

TEST_F(Envelopes, EnvelopeBeyondTheLastLoadStateIsDropped) {
  // 96 and 2 states leave only number 99. The first envelope takes it and the second would be 100,
  // so it is dropped with a notice while the return code and STATUS stay 0.
  read({">ENV", "ESTADO", "1", "MAXI", "ESTADO", "2", "MINI", "*FIN"}, 96, 2);
  EXPECT_EQ(rc_, 0);
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(nece(), 1);
  EXPECT_EQ(members(99), (std::vector<int>{1}));
  // Only the envelope that was kept has a row of criteria.
  EXPECT_EQ(shape("CRIT").nf, 1);
  EXPECT_EQ(shape("TIHC").nf, 99);
  EXPECT_EQ(errors(),
            (std::vector<std::string>{"* ATENCION * Se ha sobrepasado el maximo numero de estados admisibles (  99)",
                                      "Se omite el estado  100 y los siguientes"}));
}

// With every state number taken there is no room for the criteria: the
// block is passed over with the over-limit message.
TEST_F(Envelopes, NoStateNumberLeftGivesTheOverLimitMessage) {
  // 97 and 2 states use up all 99 numbers, so even the first envelope would be 100. The title
  // table keeps its 99 rows.
  read({">ENV", "ESTADO", "1", "MAXI", "*FIN"}, 97, 2);
  EXPECT_EQ(rc_, 0);
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(nece(), 0);
  EXPECT_FALSE(exists("CRIT"));
  EXPECT_EQ(shape("TIHC").nf, 99);
  EXPECT_EQ(errors(),
            (std::vector<std::string>{"* ATENCION * Se ha sobrepasado el maximo numero de estados admisibles (  99)",
                                      "Se omite el estado  100 y los siguientes"}));
}

TEST_F(Envelopes, NoSimpleStatesOrNoHeadersLeaveNoEnvelopes) {
  // With no states there is nothing to envelop, and the block is refused with a notice instead of
  // an error, even though this file stops without a closing line.
  read({">ENV", "ESTADO", "1", "MAXI"}, 0, 0);
  EXPECT_EQ(rc_, 0);
  EXPECT_EQ(nece(), 0);
  EXPECT_FALSE(exists("CRIT"));
  EXPECT_EQ(warnings().back(), "No se pueden definir Estados de Carga Envolventes. No se consideran");

  // The second reading goes back to the default three states. A header with no ESTADO after it
  // creates no criteria and leaves the title table at three rows.
  read({">ENV", "*FIN"});
  EXPECT_EQ(rc_, 0);
  EXPECT_EQ(nece(), 0);
  EXPECT_FALSE(exists("CRIT"));
  EXPECT_EQ(shape("TIHC").nf, 3);
}

TEST_F(Envelopes, SearchedHeaderMustStandAlone) {
  // The line *OTRO comes first so that the header has to be searched for. The search doesn't
  // accept the longer word, though the same lines under >ENV give one envelope below.
  read({"*OTRO", ">ENVOLVENTES", "ESTADO", "1", "MAXI", "*FIN"});
  EXPECT_EQ(rc_, 0);
  EXPECT_EQ(nece(), 0) << "\">ENVOLVENTES\" is no header for the search";

  read({"*OTRO", ">ENV", "ESTADO", "1", "MAXI", "*FIN"});
  EXPECT_EQ(rc_, 0);
  EXPECT_EQ(nece(), 1);
}

TEST_F(Envelopes, DataFileEndingInsideTheBlockFails) {
  // The file stops where the criteria line is due, so the failure is reported as one of reading
  // criteria.
  read({">ENV", "ESTADO", "1 2"});
  EXPECT_EQ(rc_, 1);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(warnings().back(), "** ERROR ** En lectura de criterios de envolventes");
}

// The combinations block hands the envelopes header over without a search.
TEST_F(Envelopes, FollowTheCombinationsOfTheSameFile) {
  // Both blocks are in one loaded file, and MLENVO carries on where MLCOMB stopped. The
  // combination becomes state 3, which makes the 3 in "1 A 3" a valid member and the envelope
  // state 4.
  load({">COMBINACIONES", "ESTADO \"Comb\"", "1 1.0 2 1.0", ">ENV", "ESTADO \"Env\"", "1 A 3", "ABMA", "*FIN"});
  states(2, 0);
  ASSERT_EQ(model_input::MLCOMB(), 0);
  ASSERT_EQ(model_input::MLENVO(), 0);
  EXPECT_EQ(core::TAMMODELO.NumEstadosCombinados, 1);
  ASSERT_EQ(nece(), 1);
  EXPECT_EQ(members(4), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(title(3), "Comb");
  EXPECT_EQ(title(4), "Env");
  // The line that ended the block stays current, ready for whatever reads next.
  EXPECT_EQ(input::LINEA_DATOS.item(1).text4(), "*FIN");
}

}  // namespace
