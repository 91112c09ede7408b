// The loads block: load states, their numbering and titles, self weight,
// the end of the block and its failures, and what the information service
// answers from the arrays read.
#include "model_input/loads.hpp"

#include <gtest/gtest.h>

#include "loads_test_support.hpp"
#include "model/load_info.hpp"

namespace {

using namespace core::literals;
using loads_test::LoadsTest;
using loads_test::Point;

using Loads = LoadsTest;

TEST_F(Loads, FileWithoutTheBlockCreatesNothing) {
  // The arguments ask for two nodes, no elements and no >CARGAS header, so the ESTADO line belongs
  // to no loads block.
  read({"ESTADO"}, loads_test::first_nodes(2), 0, false);
  EXPECT_EQ(rc_, 0);
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_TRUE(has(warnings(), std::string("No se ha encontrado la instrucción >CARGAS"_l1)));
  for (std::string_view a : {"TIHC", "TICA", "VGRA"}) EXPECT_FALSE(exists(a)) << a;
  EXPECT_EQ(states(), 0);
  EXPECT_EQ(status_bar_.back(), "Cargas ...");
}

TEST_F(Loads, BlockWithoutStatesDeletesItsArrays) {
  // The point loads come before any ESTADO header, so they have no state to belong to. The count
  // stays 0 and the block's arrays are removed.
  read({"CARGAS EN NUDOS", "1 0 0 -5"});
  EXPECT_EQ(rc_, 0);
  EXPECT_EQ(states(), 0);
  for (std::string_view a : {"TIHC", "TICA", "VGRA"}) EXPECT_FALSE(exists(a)) << a;
}

TEST_F(Loads, StatesAreNumberedInOrderWithTheirTitles) {
  const std::string long_title(85, 'x');
  // States are numbered by position, whatever their header says. The first claims 3 and becomes 1,
  // while the 4, 5 and 6 agree with their places. The word may be in any case or cut to ESTA, and
  // both the number and the title may be left out.
  read({"ESTADO 3 \"Viento lateral\"", "estado \"Nieve\"", "Estado", "ESTA 4 \"" + long_title + "\"", "ESTADO 5",
        "ESTADO 6 \"a\""});
  ASSERT_EQ(rc_, 0);
  ASSERT_EQ(states(), 6);
  EXPECT_EQ(title(1), "Viento lateral");
  EXPECT_EQ(title(2), "Nieve");
  EXPECT_EQ(title(3), "");
  // The 85 characters are cut to the 80 that a title can hold.
  EXPECT_EQ(title(4), long_title.substr(0, 80));
  EXPECT_EQ(title(5), "");
  EXPECT_EQ(title(6), "a");  // a text of one character is a text
  const auto w = warnings();
  EXPECT_TRUE(has(w, "** ATENCION: La numeracion del estado es incorrecta (  3)"));
  EXPECT_TRUE(has(w, std::string("Se cambia al número correcto (  1)"_l1)));
  EXPECT_FALSE(has_part(w, "incorrecta (  5)")) << "state 5 carries its own number";
  // The arrays keep one row or column per state.
  EXPECT_EQ(shape("TIHC").nf, 6);
  EXPECT_EQ(shape("TIHC").nc, 20);
  EXPECT_EQ(shape("TICA").nc, 6);
  EXPECT_EQ(shape("VGRA").nf, 6);
  // The limit of 99 states is shared with combinations and envelopes, so six load states leave 93
  // numbers.
  EXPECT_EQ(model_input::EstadosLibres(), 93);
}

TEST_F(Loads, TitlesAndGroupTableAreSharedAndGravityBelongsToTheDataSet) {
  read({"ESTADO \"Uno\"", "PESO PROPIO", "0 0 -1"});
  ASSERT_EQ(rc_, 0);
  std::string h1(4, ' '), h2(4, ' ');
  core::COGPREF(h1, h2);
  // Confirms that the reader put back the prefix it was called under, before the test itself
  // changes it.
  EXPECT_EQ(h1 + h2, "Ulvo90  ") << "the caller's prefix stays";
  // Under the prefix of another data set only shared arrays can be seen: the titles and the group
  // table are found, the gravity table is not.
  core::PONPREF("Vort", "ane ");
  EXPECT_TRUE(exists("TIHC"));
  EXPECT_TRUE(exists("TICA"));
  EXPECT_FALSE(exists("VGRA"));
}

TEST_F(Loads, SelfWeightGravityAndItsGroupFlag) {
  // One state has gravity only, one has a point load only, and one has a null gravity. In a TICA
  // column the first entry stands for point loads and the second for self weight.
  read({"ESTADO", "peso propio", "0 0 -9.81", "ESTADO", "CARGAS EN NUDOS", "1 1", "ESTADO", "PESO PROPIO", "0 0 0"});
  ASSERT_EQ(rc_, 0);
  ASSERT_EQ(states(), 3);
  EXPECT_EQ(gravity(1), (std::array<double, 3>{0, 0, -9.81}));
  EXPECT_EQ(tica(1), (std::vector<int>{0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(gravity(2), (std::array<double, 3>{0, 0, 0}));
  EXPECT_EQ(tica(2), (std::vector<int>{1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(gravity(3), (std::array<double, 3>{0, 0, 0}));
  // A null vector still sets the self-weight flag; it only adds a notice that names the state.
  EXPECT_EQ(tica(3)[1], 1);
  const auto w = warnings();
  EXPECT_TRUE(has(w, "Se ha introducido un vector gravedad nulo"));
  EXPECT_TRUE(has(w, "para el estado de carga   3"));
}

TEST_F(Loads, TwoSelfWeightGroupsOfAStateAddUp) {
  // The vectors are added component by component, giving 0 + 0.5 and -1 - 2 = -3. The second entry
  // of TICA is a flag and stays 1 after two groups.
  read({"ESTADO", "PESO PROPIO", "0 0 -1", "PESO PROPIO", "0.5 0 -2"});
  ASSERT_EQ(rc_, 0);
  EXPECT_EQ(gravity(1), (std::array<double, 3>{0.5, 0, -3}));
  EXPECT_EQ(tica(1)[1], 1);
}

TEST_F(Loads, SelfWeightLineTakesTheNextLineWhateverItHolds) {
  // The group header is taken as the gravity line and gives zeros, as it holds no numbers. The
  // line "1 0 0 -5" is then left without a header and opens no group.
  read({"ESTADO", "PESO PROPIO", "CARGAS EN NUDOS", "1 0 0 -5"});
  ASSERT_EQ(rc_, 0);
  EXPECT_EQ(gravity(1), (std::array<double, 3>{0, 0, 0}));
  EXPECT_EQ(tica(1)[0], 0) << "the point loads are not recognised as a group";
  EXPECT_TRUE(has(warnings(), "Se ha introducido un vector gravedad nulo"));
}

TEST_F(Loads, LineThatOpensNoGroupEndsTheStateAndLinesAreSkippedToTheNextHeader) {
  // OTRA COSA closes state 1, so the point loads right after it are skipped although they are well
  // formed. Reading resumes at the second ESTADO.
  read({"ESTADO", "OTRA COSA", "CARGAS EN NUDOS", "1 0 0 -5", "ESTADO", "CARGAS EN NUDOS", "2 1"});
  ASSERT_EQ(rc_, 0);
  ASSERT_EQ(states(), 2);
  EXPECT_EQ(tica(1)[0], 0);
  EXPECT_TRUE(points(1).empty());
  EXPECT_EQ(points(2), (std::vector<Point>{{2, {1, 0, 0, 0, 0, 0}}}));
}

TEST_F(Loads, HundredthStateEndsTheBlockWithoutError) {
  std::vector<std::string> block;
  // The 101 headers run past the limit of 99, and the point loads at the end would show in state
  // 99 if the reader went on after the hundredth header.
  for (int k = 1; k <= 101; ++k) block.push_back("ESTADO");
  block.push_back("CARGAS EN NUDOS");
  block.push_back("1 1");
  read(block);
  EXPECT_EQ(rc_, 0);
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(states(), 99);
  EXPECT_EQ(shape("TICA").nc, 99);
  const auto e = errors();
  EXPECT_TRUE(has(e, "* ATENCION * Se ha sobrepasado el maximo numero de estados admisibles (  99)"));
  EXPECT_TRUE(has(e, "Se omite el estado 100 y los siguientes"));
  EXPECT_EQ(model_input::EstadosLibres(), 0) << "no state number is left for combinations or envelopes";
  EXPECT_EQ(tica(99)[0], 0) << "the rest of the block is not read";
}

TEST_F(Loads, DataFileEndingInsideTheBlockFailsAtOnce) {
  // The last argument leaves out the header of the next block, so the file ends while point loads
  // are still being read.
  read({"ESTADO", "CARGAS EN NUDOS", "1 0 0 -5"}, loads_test::first_nodes(3), 0, true, true);
  EXPECT_EQ(rc_, 1);
  EXPECT_EQ(core::STATUS, 1);
  // The state had been opened, but the count in the model stays 0 when the block fails.
  EXPECT_EQ(states(), 0);
  const auto w = warnings();
  // Each level adds its own message, from the point loads out to the whole block, whose message
  // comes last.
  EXPECT_TRUE(has(w, "** ERROR ** En Lectura de Cargas Puntuales"));
  EXPECT_TRUE(has(w, "** ERROR ** En MLCARP"));
  EXPECT_EQ(w.back(), "** ERROR ** En lectura de cargas");
  // The table still has the full 99 columns it was created with; only a block read to its end cuts
  // it down to one column per state.
  EXPECT_EQ(shape("TICA").nc, 99) << "after an error the arrays are left as they are";
}

TEST_F(Loads, AnEarlierReadingLeavesNothingBehind) {
  // State 2 gets gravity and one load of each family, so the next reading has something of each
  // kind to clear away.
  read({"ESTADO", "ESTADO", "PESO PROPIO", "0 0 -1", "CARGAS EN NUDOS", "1 1", "CARGAS EN BARRAS", "UNIF", "2 0 -1",
        "TERMICAS", "3 20"});
  ASSERT_EQ(rc_, 0);
  // Makes sure the arrays were really there, as their absence later would otherwise prove nothing.
  ASSERT_TRUE(exists("NC02") && exists("NB02") && exists("NT02"));
  // State 2 exists again but is empty, so old loads left under its number would be taken for its
  // own.
  read({"ESTADO", "ESTADO", "ESTADO"});
  ASSERT_EQ(rc_, 0);
  EXPECT_EQ(gravity(2), (std::array<double, 3>{0, 0, 0}));
  EXPECT_EQ(tica(2), (std::vector<int>(6, 0)));
  for (std::string_view a : {"NC02", "FN02", "NB02", "FB02", "NT02", "FT02"}) EXPECT_FALSE(exists(a)) << a;

  // A file without the block leaves no state of the earlier one either.
  read({"ESTADO", "CARGAS EN NUDOS", "1 1"});
  ASSERT_TRUE(exists("NC01"));
  read({"ESTADO"}, loads_test::first_nodes(2), 0, false);
  EXPECT_EQ(rc_, 0);
  for (std::string_view a : {"TIHC", "TICA", "VGRA", "NC01", "FN01"}) EXPECT_FALSE(exists(a)) << a;
}

// The information service answers from the arrays exactly as the reader
// left them.
TEST_F(Loads, InformationServiceReadsTheArraysOfTheReader) {
  // Element 4 carries two bar loads in state 1, a PUNT and then a UNIF, so that a query has to
  // pick one of them by its order.
  read({"ESTADO \"Cargas\"", "CARGAS EN NUDOS", "7 0 0 -5", "CARGAS EN BARRAS", "PUNT 1.5 0", "4 0 -10", "UNIF",
        "4 0 -2", "TERMICAS", "6 30", "ESTADO \"Viento\"", "PESO PROPIO", "0 0 -9.8"});
  ASSERT_EQ(rc_, 0);
  std::array<std::int32_t, 99> ires{};
  std::array<double, 99> dres{};
  std::string cres;
  int ierr = -1;
  // The calls pass a node or element number, then the state, then the place of the load among
  // those of the element, with 0 where an argument isn't needed. The result arrays are reused from
  // call to call.
  model::InfCargas(0, 1, 0, "NECS", ires, dres, cres, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(ires[0], 2);
  model::InfCargas(0, 2, 0, "TIHC", ires, dres, cres, ierr);
  EXPECT_EQ(core::trimmed(cres), "Viento");
  model::InfCargas(7, 1, 0, "DCAN", ires, dres, cres, ierr);
  EXPECT_EQ(ires[0], 1);
  EXPECT_EQ(dres[2], -5.0);
  // Asks for the second load of element 4 in state 1; the -2 comes from the UNIF line, where the
  // PUNT line would have given -10.
  model::InfCargas(4, 1, 2, "TDCAE", ires, dres, cres, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(ires[0], 2);
  EXPECT_EQ(dres[1], -2.0);
  model::InfCargas(6, 1, 0, "DCTE", ires, dres, cres, ierr);
  EXPECT_EQ(dres[0], 30.0);
  model::InfCargas(0, 2, 0, "VGRA", ires, dres, cres, ierr);
  EXPECT_EQ(dres[2], -9.8);
}

}  // namespace
