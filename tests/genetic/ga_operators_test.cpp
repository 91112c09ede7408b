// The genetic operators through scripted draws: tournament and shuffle,
// crossover, creep mutation, elitism, the micro-GA restart and niching.
#include "ga_fixture.hpp"
#include "genetic/ga/operators.hpp"

namespace {

using namespace core::literals;
using ga_test::GaTest;
using genetic::PARAM_AG;

// Fixture for operators called one at a time, without a run around them. The tests write bit
// strings with set_bits, script the random numbers with draws and check with draws_used how many
// were taken. The flag of set_bits and bits chooses the children (true) or the parents (false).
class GaOperators : public GaTest {
 protected:
  void SetUp() override {
    GaTest::SetUp();
    // A fatal failure inside the base SetUp only leaves that function, so it has to be asked for
    // here before going on.
    ASSERT_FALSE(HasFatalFailure());
    nvp(0);
  }
};

TEST_F(GaOperators, TournamentTiesGoToTheSecondAndAnExhaustedCursorShuffles) {
  // One parameter with 16 possible values takes 4 bits, the length of the labels below.
  problema(1, 0.0, 15.0, 16, 4);
  genetic::ParamAG& p = PARAM_AG;
  p.AJUSTE = {};
  const double fitness[] = {3.0, 3.0, 5.0, 1.0};
  const char* labels[] = {"0001", "0010", "0011", "0100"};
  for (int j = 1; j <= 4; ++j) {
    p.AJUSTE[static_cast<std::size_t>(j - 1)] = fitness[j - 1];
    p.FPPOB[static_cast<std::size_t>(j - 1)] = 10.0 * j;
    set_bits(false, j, labels[j - 1]);
    // The decoded value marks the original position, which shows later whether the shuffle moves
    // it.
    p.valpad(1, j) = j;
  }
  int cursor = 1;
  // Each tournament compares the individual at the cursor with the next one and moves the cursor
  // on by two.
  EXPECT_EQ(genetic::torneoAG(cursor), 2);  // 3 against 3
  EXPECT_EQ(cursor, 3);
  EXPECT_EQ(genetic::torneoAG(cursor), 3);
  EXPECT_EQ(cursor, 5);
  // The cursor past the population: the shuffle swaps 1-4, 2-3, 3-4.
  draws({0.99, 0.0, 0.0});
  // The original individuals 1 2 3 4 become 4 2 3 1, then 4 3 2 1, then 4 3 1 2. The tournament
  // that follows compares fitness 1 with 5, so position 2 wins and the cursor is again at 3.
  EXPECT_EQ(genetic::torneoAG(cursor), 2);
  EXPECT_EQ(draws_used(), 3u);
  EXPECT_EQ(cursor, 3);
  EXPECT_EQ((std::vector<std::string>{bits(false, 1), bits(false, 2), bits(false, 3), bits(false, 4)}),
            (std::vector<std::string>{"0100", "0011", "0001", "0010"}));
  // Fitness and FPPOB have to travel with the bits, or a tournament would judge an individual by
  // the fitness of another.
  EXPECT_EQ((std::vector<double>{p.AJUSTE[0], p.AJUSTE[1], p.AJUSTE[2], p.AJUSTE[3]}),
            (std::vector<double>{1.0, 5.0, 3.0, 3.0}));
  EXPECT_EQ((std::vector<double>{p.FPPOB[0], p.FPPOB[1], p.FPPOB[2], p.FPPOB[3]}),
            (std::vector<double>{40.0, 30.0, 10.0, 20.0}));
  EXPECT_EQ(p.valpad(1, 1), 1.0);  // the decoded values stay
}

TEST_F(GaOperators, SinglePointCrossoverCutsFromBitTwoAndUniformCountsEachBit) {
  problema(2, 0.0, 7.0, 8, 2);  // 6 bits
  genetic::ParamAG& p = PARAM_AG;
  p.NCHILD = 2;
  p.MITERFILTERC = 0;  // one attempt, no filter
  p.PCROSS = 0.5;
  // The children start as copies of their parents, so a pair that does not cross must come out
  // unchanged.
  const auto pair = [&] {
    set_bits(false, 1, "111111");
    set_bits(false, 2, "000000");
    set_bits(true, 1, "111111");
    set_bits(true, 2, "000000");
  };
  struct Case {
    std::vector<double> r;
    int uniform;
    const char* child1;
    const char* child2;
    int crosses;
  };
  // The first draw decides the cross, and 0.5 still crosses at PCROSS 0.5. The second places the
  // cut among bits 2 to 6: 0.0 exchanges bits 2 to 6, 0.999 only bit 6. Uniform crossover takes
  // one draw per bit, and 0.4, 0.4 and 0.5 exchange bits 1, 3 and 5, hence 3 crosses.
  for (const Case& c : {Case{{0.5, 0.0}, 0, "100000", "011111", 1}, Case{{0.2, 0.999}, 0, "111110", "000001", 1},
                        Case{{0.6}, 0, "111111", "000000", 0},
                        Case{{0.4, 0.6, 0.4, 0.6, 0.5, 0.9}, 1, "010101", "101010", 3}}) {
    pair();
    p.IUNIFRM = c.uniform;
    draws(c.r);
    int crosses = 0, accepted = 0;
    genetic::crosovr(crosses, 1, 1, 2, accepted);
    EXPECT_EQ(bits(true, 1), c.child1);
    EXPECT_EQ(bits(true, 2), c.child2);
    EXPECT_EQ(crosses, c.crosses);
    EXPECT_EQ(accepted, 1);
    // The whole script must be used up: a pair that does not cross takes one draw and no cut.
    EXPECT_EQ(draws_used(), c.r.size());
  }
}

TEST_F(GaOperators, CreepAtABoundMovesOneStepInside) {
  problema(1, 0.0, 7.0, 8, 2);
  genetic::ParamAG& p = PARAM_AG;
  p.ICREEP = 1;
  p.PCREEP = 0.5;
  p.PMUTATE = 0.01;
  set_bits(true, 1, "111");  // at PARMAX, moving up
  set_bits(true, 2, "000");  // at PARMIN, moving down
  // Per child: three jump draws, the creep draw, its direction.
  draws({0.9, 0.9, 0.9, 0.1, 0.7, 0.9, 0.9, 0.9, 0.1, 0.2});
  // The 0.9 draws stay above PMUTATE, so nothing jumps, and 0.1 is under PCREEP, so both children
  // creep. A step up from 7 or down from 0 would leave the range, so 7 becomes 6 (110) and 0
  // becomes 1 (001).
  genetic::mutate();
  EXPECT_EQ(bits(true, 1), "110");
  EXPECT_EQ(bits(true, 2), "001");
  const std::vector<std::string> e = evolution();
  EXPECT_EQ(e, (std::vector<std::string>{"*** Creep mutation performed on individual    1, parameter    1 ***",
                                         "*** Creep mutation performed on individual    2, parameter    1 ***", "",
                                         "  Number of Jump Mutations  =    0", "  Number of Creep Mutations =    2"}));
}

TEST_F(GaOperators, ElitismPutsTheBestValidBesideTheBestWhenTheSlotsCollide) {
  problema(2, 0.0, 3.0, 4, 4);  // 4 bits
  genetic::ParamAG& p = PARAM_AG;
  const std::vector<genetic::BitAG> best{1, 1, 1, 1}, best_valid{1, 1, 0, 0};
  struct Case {
    std::vector<double> r;
    int imejorv;
    std::vector<std::string> parents;
    std::vector<std::string> lines;
  };
  // With 4 individuals a draw of 0.5 gives slot 3 and 0.99 gives slot 4. When the second draw hits
  // the same slot, the best valid goes to the next one, or to the one before if the slot was the
  // last. When IMEJOR equals IMEJORV one draw and one copy are enough.
  for (const Case& c :
       {Case{{0.5, 0.5}, 2, {"0000", "0000", "1111", "1100"},
             {" Elitist reproduction (best) to individual:    3", " Elitist reproduction (best valid) to individual:    4"}},
        Case{{0.99, 0.99}, 2, {"0000", "0000", "1100", "1111"},
             {" Elitist reproduction (best) to individual:    4", " Elitist reproduction (best valid) to individual:    3"}},
        Case{{0.0}, 1, {"1111", "0000", "0000", "0000"}, {" Elitist reproduction (best = best valid) to individual:    1"}}}) {
    for (int j = 1; j <= 4; ++j) set_bits(true, j, "0000");
    p.IMEJOR = 1;
    p.IMEJORV = c.imejorv;
    // The evolution file grows from case to case, so only the lines added after this point are
    // compared.
    const std::size_t before = evolution().size();
    draws(c.r);
    genetic::nuevaGenAG(3, 16.0, 16.0, best, best_valid);
    EXPECT_EQ((std::vector<std::string>{bits(false, 1), bits(false, 2), bits(false, 3), bits(false, 4)}), c.parents);
    const std::vector<std::string> e = evolution();
    EXPECT_EQ(std::vector<std::string>(e.begin() + static_cast<long>(before), e.end()), c.lines);
  }
  // A population that holds both already gets nothing.
  for (int j = 1; j <= 4; ++j) set_bits(true, j, j == 2 ? "1111" : "1100");
  draws({});
  genetic::nuevaGenAG(3, 16.0, 16.0, best, best_valid);
  EXPECT_EQ(draws_used(), 0u);
}

TEST_F(GaOperators, ConvergedMicroPopulationRestartsWithTheElite) {
  problema(2, 0.0, 3.0, 4, 3);
  genetic::ParamAG& p = PARAM_AG;
  p.MICROGA = 1;
  p.IELITE = 1;
  p.MINDIFFRAC = 0.05;
  const std::vector<genetic::BitAG> best{1, 0, 1, 0}, best_valid{0, 0, 0, 0};
  for (int j = 1; j <= 3; ++j) set_bits(false, j, j == 2 ? "0110" : "1010");
  // Individuals 2 and 3 are compared with the first: 0110 differs from 1010 in 2 bits and 1010 in
  // none. The 25 % is above MINDIFFRAC, so the population stays.
  genetic::microAG(6, 16.0, 16.0, best, best_valid);  // 2 of 8 bits differ: 25 %
  EXPECT_EQ(bits(false, 2), "0110");
  for (int j = 1; j <= 3; ++j) set_bits(false, j, "1010");
  // Three individuals of 4 bits need 12 draws, and each 0.7 becomes a 1. The best then replaces
  // the first individual, which is why only that one is not 1111.
  draws(std::vector<double>(12, 0.7));
  genetic::microAG(7, 16.0, 16.0, best, best_valid);
  EXPECT_EQ((std::vector<std::string>{bits(false, 1), bits(false, 2), bits(false, 3)}),
            (std::vector<std::string>{"1010", "1111", "1111"}));
  const std::string restart = std::string("¡¡¡ Restart micro-population at generation    7 !!!"_l1);
  EXPECT_EQ(evolution(), std::vector<std::string>{restart});
  EXPECT_EQ(warnings(), (std::vector<std::string>{"difFrac=   25.000%", "difFrac=    0.000%", restart}));
}

TEST_F(GaOperators, NichingDividesEachFitnessByItsHandCountedShare) {
  problema(2, 0.0, 1.0, 21, 3);
  genetic::ParamAG& p = PARAM_AG;
  p.NICHFLG[1] = 0;  // the second parameter is left out of the distance
  const double x[] = {0.0, 0.05, 1.0};
  for (int j = 1; j <= 3; ++j) {
    p.valpad(1, j) = x[j - 1];
    p.valpad(2, j) = j;  // would separate everyone
    // Equal fitness at the start, so the differences afterwards come from the shares alone.
    p.AJUSTE[static_cast<std::size_t>(j - 1)] = 6.0;
  }
  genetic::nichoAG();
  // Shares: (1 + 0.5) / 3 for the two close ones, 1 / 3 for the far one.
  EXPECT_DOUBLE_EQ(p.AJUSTE[0], 12.0);
  EXPECT_DOUBLE_EQ(p.AJUSTE[1], 12.0);
  // 6 / (1 / 3) = 18 against 6 / 0.5 = 12 for the close pair: the isolated individual ends with
  // the higher fitness.
  EXPECT_DOUBLE_EQ(p.AJUSTE[2], 18.0);
  // Without any weight the sharing is refused.
  p.NICHFLG[0] = 0;
  genetic::nichoAG();
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(warnings(), std::vector<std::string>{" iniche= 1 y nichflag(:) = 0"});
}

}  // namespace
