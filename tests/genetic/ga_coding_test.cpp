// The random generator, the decoding and coding of chromosomes, the
// possibility check and the conversion of codes into discrete values.
#include <cmath>
#include <random>

#include "ga_fixture.hpp"
#include "genetic/ga/population.hpp"

namespace {

using namespace core::literals;
using ga_test::GaTest;
using genetic::PARAM_AG;

using GaCoding = GaTest;

// The draws depend on both the state kept in GENERADOR_AG and the sign of the seed passed in. The
// fixture clears that state before the test, so the reference values start from a generator never
// used.
TEST_F(GaCoding, TheGeneratorDrawsInTheUnitIntervalAndANegativeSeedRestartsIt) {
  int seed = -10000;
  // The first draws of the seed -10000, as the subtractive rule gives them.
  const std::vector<double> first{0.702655, 0.116757, 0.75276575, 0.834613, 0.975272};
  for (double v : first) EXPECT_NEAR(genetic::aleatAG(seed), v, 1e-12);
  // The call writes 1 back into the seed. Without that, every later call would still see a
  // negative seed and restart the sequence at its first draw.
  EXPECT_EQ(seed, 1);
  std::vector<double> after;
  for (int i = 0; i < 3; ++i) after.push_back(genetic::aleatAG(seed));
  // A later run that starts with IDUM 1 continues the sequence; a negative
  // seed starts it again.
  seed = -10000;
  for (double v : first) EXPECT_NEAR(genetic::aleatAG(seed), v, 1e-12);
  // The comparison is exact, unlike the one with the rounded reference values: a restarted
  // generator repeats the same arithmetic, so its draws must agree to the last bit.
  for (double v : after) EXPECT_EQ(genetic::aleatAG(seed), v);
  // Every draw in [0, 1), also for seeds beyond the generator's constant.
  for (int s : {-1, -10000, -1618033, -1618034, -2000000000, 7}) {
    // Each seed begins from an empty state. Otherwise the positive seed 7, which asks for no
    // restart, would merely continue the sequence of the seed before it instead of trying an
    // unseeded generator.
    genetic::GENERADOR_AG = {};
    seed = s;
    for (int i = 0; i < 5000; ++i) {
      const double r = genetic::aleatAG(seed);
      ASSERT_GE(r, 0.0) << s;
      ASSERT_LT(r, 1.0) << s;
    }
  }
}

TEST_F(GaCoding, DrawsInABlockContinueTheSequenceOfSingleDraws) {
  // From an unseeded generator and from the middle of the table's cycle,
  // blocks shorter and longer than the table give the single draws.
  for (int offset : {0, 1, 30, 54, 55}) {
    genetic::GENERADOR_AG = {};
    int seed = -10000;
    for (int i = 0; i < offset; ++i) genetic::aleatAG(seed);
    const genetic::GeneradorAG start = genetic::GENERADOR_AG;
    // With offset 0 no draw has been made and the seed is still -10000, which would seed the
    // generator here. Setting it to 1 keeps the single draws on the saved state, as the block
    // draws take no seed at all.
    seed = 1;
    std::vector<double> single(300);
    for (double& r : single) r = genetic::aleatAG(seed);
    genetic::GENERADOR_AG = start;
    std::vector<double> block(300);
    // The 300 draws are split into 7, 170 and 123, so that a block also has to begin where the
    // previous one stopped inside the table.
    genetic::SorteosAG(std::span(block).first(7));
    genetic::SorteosAG(std::span(block).subspan(7, 170));
    genetic::SorteosAG(std::span(block).subspan(177));
    EXPECT_EQ(block, single) << offset;
    // The state after the block is the state after the single draws.
    const double next_after_block = genetic::aleatAG(seed);
    // Equal values do not prove equal states, so the single draws are replayed from the saved
    // state and draw 301 is compared with the one that followed the blocks.
    genetic::GENERADOR_AG = start;
    for (int i = 0; i < 300; ++i) genetic::aleatAG(seed);
    EXPECT_EQ(genetic::aleatAG(seed), next_after_block) << offset;
  }
}

TEST_F(GaCoding, BitsDecodeAndCodeToTheNearestCode) {
  problema(1, 10.0, 13.5, 8, 1);  // VALMIN 10, PASOVAL 0.5, 3 bits
  ASSERT_EQ(PARAM_AG.NBITS[0], 3);
  set_bits(false, 1, "101");
  // The bits read 101 = 5, and 10 + 5 × 0.5 = 12.5.
  genetic::decodAG(1, PARAM_AG.VALPAD, PARAM_AG.CROMPAD);
  EXPECT_EQ(PARAM_AG.valpad(1, 1), 12.5);
  struct Case {
    double value;
    const char* bits;
  };
  // Halves round up and values outside the range are held at its ends: 12.74 lies 5.48 steps above
  // 10 and gives code 5, 12.75 lies 5.5 steps above and gives 6, 9.0 gives code 0 and 40.0 gives
  // code 7.
  for (const Case c : {Case{12.5, "101"}, Case{12.74, "101"}, Case{12.75, "110"}, Case{9.0, "000"}, Case{40.0, "111"}}) {
    PARAM_AG.valpad(1, 1) = c.value;
    genetic::codifAG(1, 1, PARAM_AG.VALPAD, PARAM_AG.CROMPAD);
    EXPECT_EQ(bits(false, 1), c.bits) << c.value;
  }
}

TEST_F(GaCoding, CodingThenDecodingGivesTheNearestGridValue) {
  problema(3, -2.0, 5.0, 29, 1);  // 5 bits each, step 0.25
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-2.0, 5.0);
  for (int n = 0; n < 500; ++n) {
    double v[3];
    for (int i = 1; i <= 3; ++i) {
      // The original is kept aside because decoding overwrites valpad with the grid value.
      v[i - 1] = u(rng);
      PARAM_AG.valpad(i, 1) = v[i - 1];
      genetic::codifAG(1, i, PARAM_AG.VALPAD, PARAM_AG.CROMPAD);
    }
    // Coding works on one parameter at a time, while a single decoding call restores all three
    // parameters of the individual.
    genetic::decodAG(1, PARAM_AG.VALPAD, PARAM_AG.CROMPAD);
    for (int i = 1; i <= 3; ++i) {
      const double back = PARAM_AG.valpad(i, 1);
      // The nearest grid value is at most half a step of 0.25 away.
      EXPECT_LE(std::abs(back - v[i - 1]), 0.125 + 1e-12);
      // Adding 2.0 measures from the lower limit -2.0, and the remainder is then the distance to
      // the closest multiple of the step.
      EXPECT_NEAR(std::remainder(back + 2.0, 0.25), 0.0, 1e-12);
    }
  }
}

TEST_F(GaCoding, TheCodingTakesTheLeastBitsThatReachThePossibleValues) {
  genetic::ParamAG& p = PARAM_AG;
  // The parameters are filled in by hand rather than through problema(), which would derive the
  // coding itself; here iniciaAG has to do it.
  p.NPARAM = 6;
  const int values[] = {8, 9, 2, 16, 32, 1 << 30};
  const int expected[] = {3, 4, 1, 4, 5, 30};
  for (std::size_t i = 0; i < 6; ++i) {
    p.NPOSIBL[i] = values[i];
    p.PARMIN[i] = 0.0;
    p.PARMAX[i] = 1.0;
    p.TDISAG[i] = "CONT";
  }
  p.NPOPSIZ = 1;
  double postot = 0.0, combtot = 0.0;
  genetic::iniciaAG(postot, combtot);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(p.NBITS[i], expected[i]) << values[i];
  EXPECT_EQ(p.NCROM, 3 + 4 + 1 + 4 + 5 + 30);
  EXPECT_EQ(postot, 8 + 9 + 2 + 16 + 32 + static_cast<double>(1 << 30));
  // postot adds the possible values and combtot the codes their bits can hold. They differ only
  // for the parameter with 9 values, whose 4 bits give 16 codes.
  EXPECT_EQ(combtot, 8 + 16 + 2 + 16 + 32 + static_cast<double>(1 << 30));
  EXPECT_DOUBLE_EQ(p.PASOVAL[1], 1.0 / 8.0);
}

TEST_F(GaCoding, CodesBeyondTheRangeAreReplacedByARandomCodeOfIt) {
  problema(1, 0.0, 4.0, 5, 3);  // 3 bits for 5 values: codes 5, 6, 7 lie above PARMAX
  set_bits(false, 1, "101");
  set_bits(false, 2, "111");
  set_bits(false, 3, "100");
  draws({0.99, 0.1});
  genetic::posibAG(PARAM_AG.VALPAD, PARAM_AG.CROMPAD);
  EXPECT_EQ(bits(false, 1), "100");  // int(5 × 0.99) = 4
  EXPECT_EQ(bits(false, 2), "000");  // int(5 × 0.1) = 0
  EXPECT_EQ(bits(false, 3), "100");  // code 4 is in the range
  // The script holds just two draws, and the third individual must use none because its code is
  // valid.
  EXPECT_EQ(draws_used(), 2u);
  EXPECT_EQ(evolution(), (std::vector<std::string>{"*** Parameter adjustment to individual    1, parameter   1 ***",
                                                   "*** Parameter adjustment to individual    2, parameter   1 ***"}));
}

TEST_F(GaCoding, DiscreteTypesDecodeThroughTheirTablesAndNoTypesLikeContinuous) {
  problema(3, 1.0, 8.0, 8, 1);
  genetic::ParamAG& p = PARAM_AG;
  p.TDISAG[0] = "NoXX";
  p.TDISAG[1] = "ESP1";
  p.TDISAG[2] = "NENT";
  set_bits(false, 1, "101101101");
  genetic::decodAG(1, p.VALPAD, p.CROMPAD);
  EXPECT_EQ(p.valpad(1, 1), 6.0);  // 1 + 5 × 1
  EXPECT_EQ(p.valpad(2, 1), 2.0);  // entry 6 of ESP1
  EXPECT_EQ(p.valpad(3, 1), 6.0);  // the integer part of 1 + 5 × 1
  // Beyond the table: its last value.
  p.NPOSIBL[1] = 6;
  // Bits 4 to 6 belong to the second parameter and hold code 6, while 6 possible values allow only
  // codes 0 to 5.
  set_bits(false, 1, "000110000");
  genetic::decodAG(1, p.VALPAD, p.CROMPAD);
  EXPECT_EQ(p.valpad(2, 1), 3.0);
}

// The conversion of a code (mode "ENT ") or of a value (mode "REAL").
struct Conversion {
  const char* tipo;
  const char* modo;
  // Codes count from 0 up to nval - 1: for Vesk with nval 16, code 0 gives the value 1.99 and code
  // 15 gives 33.5.
  long long n;
  int nval;
  // SRIG and NENT convert this value in both modes, so their cases leave the code at 0.
  double val;
  double valor;  // expected output (the start value 777 when unchanged)
  int flag;
  double vmax;   // expected largest value when flag is 1
};
class GaConversion : public GaTest, public ::testing::WithParamInterface<Conversion> {};

TEST_P(GaConversion, GivesTheValueOfItsSet) {
  const Conversion& c = GetParam();
  // The start values 777 and -1 are expected from no conversion, so an untouched output shows, and
  // the flag has to be written in every case.
  double valor = 777.0, vmax = 0.0;
  int flag = -1;
  genetic::ConvVB_VD(c.n, c.nval, c.tipo, c.val, valor, flag, vmax, c.modo);
  EXPECT_EQ(valor, c.valor);
  EXPECT_EQ(flag, c.flag);
  if (c.flag == 1) {
    EXPECT_EQ(vmax, c.vmax);
  }
}

// The table types go up to the next entry in mode "REAL" (Vesk 3.1 gives 3.13), though a value a
// hair above an entry still takes that entry. SRIG goes down instead (400 gives 333) and NENT
// drops the fraction towards zero (-2.5 gives -2).
INSTANTIATE_TEST_SUITE_P(Cases, GaConversion,
                         ::testing::Values(Conversion{"Vesk", "REAL", 0, 0, 3.1, 3.13, 0, 0},
                                           Conversion{"Vesk", "REAL", 0, 0, 33.6, 777.0, 1, 33.5},
                                           Conversion{"AISC", "REAL", 0, 0, 0.15, 0.2, 0, 0},
                                           Conversion{"AISC", "REAL", 0, 0, 0.10000005, 0.1, 0, 0},
                                           Conversion{"ESP1", "REAL", 0, 0, 1.0000005, 1.0, 0, 0},
                                           Conversion{"ESP1", "REAL", 0, 0, 3.1, 777.0, 1, 3.0},
                                           Conversion{"ESP1", "ENT ", 5, 8, 0.0, 2.0, 0, 0},
                                           Conversion{"ESP1", "ENT ", 6, 6, 0.0, 777.0, 1, 3.0},
                                           Conversion{"Vesk", "ENT ", 63, 64, 0.0, 33.5, 0, 0},
                                           Conversion{"Vesk", "ENT ", 46, 47, 0.0, 33.5, 0, 0},
                                           Conversion{"Vesk", "ENT ", 11, 47, 0.0, 3.47, 0, 0},
                                           Conversion{"Vesk", "ENT ", 0, 16, 0.0, 1.99, 0, 0},
                                           Conversion{"Vesk", "ENT ", 15, 16, 0.0, 33.5, 0, 0},
                                           Conversion{"Vesk", "OTRO", 3, 64, 0.0, 777.0, 0, 0},
                                           Conversion{"SRIG", "ENT ", 0, 0, 400.0, 333.0, 0, 0},
                                           Conversion{"SRIG", "REAL", 0, 0, 1200.0, 1000.0, 0, 0},
                                           Conversion{"SRIG", "ENT ", 0, 0, 99.9999995, 100.0, 0, 0},
                                           Conversion{"SRIG", "ENT ", 0, 0, 57.8, 57.0, 0, 0},
                                           Conversion{"NENT", "ENT ", 0, 0, 7.9, 7.0, 0, 0},
                                           Conversion{"NENT", "REAL", 0, 0, -2.5, -2.0, 0, 0},
                                           Conversion{"CONT", "ENT ", 0, 0, 5.0, 777.0, 0, 0}));

TEST_F(GaCoding, EachConversionNoticeIsGivenOncePerRun) {
  double valor = 0.0, vmax = 0.0;
  int flag = 0;
  // The two failing conversions alternate, so each notice must be remembered separately and not
  // just compared with the last one given.
  for (int k = 0; k < 3; ++k) {
    genetic::ConvVB_VD(6, 6, "ESP1", 0.0, valor, flag, vmax, "ENT ");
    genetic::ConvVB_VD(0, 0, "CONT", 0.0, valor, flag, vmax, "ENT ");
  }
  const std::vector<std::string> w = warnings();
  EXPECT_EQ(w, (std::vector<std::string>{"En ConvVB_VD", "   No hay valor discreto == kVD=   10",
                                         std::string("   Número máximo=   8"_l1),
                                         std::string("   Valor discreto máximo=    3.0000"_l1), "En ConvVB_VD",
                                         std::string("   Tipo de discretización no válida: CONT"_l1),
                                         std::string("   Tipos válidos: Vesk, ESP1, NENT, SRIG"_l1)}));
  // The counter advances once per notice, not per line written: the seven lines above make two
  // notices.
  EXPECT_EQ(core::ESTADO.CONTADOR_AVISOS, 2);
}

}  // namespace
