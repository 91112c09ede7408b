// The filter, the initial population under it, the population fitness
// adjustment and the evaluation of a generation.
#include <cmath>
#include <limits>

#include "ga_fixture.hpp"
#include "genetic/ga/operators.hpp"
#include "genetic/ga/population.hpp"

namespace {

using namespace core::literals;
using ga_test::eval;
using ga_test::GaTest;
using genetic::EvaluacionAG;
using genetic::PARAM_AG;

// ---- the filter ------------------------------------------------------------------

class GaFilter : public GaTest {
 protected:
  void SetUp() override {
    GaTest::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    // Two property parameters on 0.0005 .. 0.0035, four values each (2 bits).
    problema(2, 0.0005, 0.0035, 4, 10);
    nvp(2);
    genetic::ParamAG& p = PARAM_AG;
    p.FILTERI = p.FILTERC = p.FILTERM = true;
    p.MINVDP = 0.001;
  }
  int filter(std::string_view caller, std::string_view type, int position, std::string_view b, double ref = 0.0,
             double ref2 = 0.0) {
    std::vector<genetic::BitAG> c(genetic::kMaxCrom, 0);
    for (std::size_t k = 0; k < b.size(); ++k) c[k] = static_cast<genetic::BitAG>(b[k] - '0');
    return genetic::FilterAG(caller, type, position, c, ref, ref2);
  }
};

TEST_F(GaFilter, AbsentBarsAreRemovedBeforeTheEvaluationAndCounted) {
  // Codes 0 and 1: 0.0005 (below MINVDP) and 0.0015.
  EXPECT_EQ(filter("iniciaAG", "No", 4, "0001"), 1);
  ASSERT_EQ(guion_.valores.size(), 1u);
  EXPECT_EQ(guion_.valores[0], (std::vector<double>{0.0, 0.0015}));
  EXPECT_EQ(guion_.indices[0], 2);
  EXPECT_EQ(PARAM_AG.topoag(4, 1), 0);
  EXPECT_EQ(PARAM_AG.topoag(4, 2), 1);
  EXPECT_EQ(PARAM_AG.NFILTAG, 1);
  // Too few bars: refused before any evaluation.
  PARAM_AG.MINBARS = 2;
  EXPECT_EQ(filter("iniciaAG", "No", 4, "0001"), -1);
  EXPECT_EQ(guion_.valores.size(), 1u);
  // An origin that is not filtered passes untouched.
  PARAM_AG.FILTERM = false;
  EXPECT_EQ(filter("mutate", "DisVal", 4, "0000"), 1);
  EXPECT_EQ(PARAM_AG.NFILTAG, 2);
}

TEST_F(GaFilter, FailedOrInvalidDesignsAreRejectedByTheirTypes) {
  struct Case {
    const char* type;
    EvaluacionAG outcome;
    int result;
    int status;
  };
  const EvaluacionAG failed{-1.0, 0.0, 0, 0, 0, 0, 0, 1};
  for (const Case& c : {Case{"DisVal", eval(5.0, 5.0, 0), 0, 0}, Case{"DisVal", eval(5.0, 5.0, 1), 1, 0},
                        Case{"TopVal", failed, 0, 0}, Case{"TopVal", eval(5.0, 5.0, 0), 1, 0},
                        Case{"No", failed, 1, 1}}) {
    core::STATUS = 0;
    guion_.f = [&](int, std::span<double>) { return c.outcome; };
    EXPECT_EQ(filter("iniciaAG", c.type, 1, "1111"), c.result) << c.type;
    EXPECT_EQ(core::STATUS, c.status) << c.type;
  }
}

TEST_F(GaFilter, ATopologyEqualToAnyEarlierPositionIsARepeat) {
  EXPECT_EQ(filter("iniciaAG", "TopValRep", 1, "1000"), 1);  // present, absent
  EXPECT_EQ(filter("iniciaAG", "TopValRep", 2, "0010"), 1);  // absent, present
  EXPECT_EQ(filter("iniciaAG", "TopValRep", 3, "1100"), -2);  // as position 1, not as 2
  EXPECT_EQ(filter("iniciaAG", "TopValRep", 3, "1111"), 1);
  EXPECT_EQ(filter("iniciaAG", "TopVal", 4, "1000"), 1);  // no "Rep": no test
}

TEST_F(GaFilter, ChildrenAreComparedWithTheirReferencesFp) {
  genetic::ParamAG& p = PARAM_AG;
  p.FILTERCS = p.FILTERMS = true;
  for (const auto& [fp, result] : {std::pair{15.0, 1}, std::pair{16.0, 0}}) {
    guion_.f = [fp](int, std::span<double>) { return eval(fp, fp, 1); };
    EXPECT_EQ(filter("crosovr", "No", 1, "1111", 10.0, 20.0), result) << fp;
  }
  // A mutated child equal to its reference passes, and leaves its Fp.
  double ref = 15.0, ref2 = 0.0;
  guion_.f = [](int, std::span<double>) { return eval(15.0, 15.0, 1); };
  std::vector<genetic::BitAG> c(genetic::kMaxCrom, 1);
  EXPECT_EQ(genetic::FilterAG("mutate", "No", 2, c, ref, ref2), 1);
  EXPECT_EQ(ref2, 15.0);
}

TEST_F(GaFilter, AMutatedChildHasNoReferenceUntilItsCopyIsEvaluated) {
  genetic::ParamAG& p = PARAM_AG;
  p.NPOPSIZ = 1;
  p.FILTERMS = true;
  p.PMUTATE = 0.5;
  p.MITERFILTERM = 3;
  p.TIPOFILTERM = core::padded("DisVal", 12);
  set_bits(true, 1, "1111");
  // The copy is invalid, so "DisVal" rejects it unevaluated by the
  // reference; the mutated child, however poor, then passes.
  guion_.f = [](int, std::span<double> x) { return x[1] > 0.003 ? eval(1.0, 1.0, 0) : eval(1.0e9, 1.0e9, 1); };
  draws({0.9, 0.9, 0.9, 0.1});  // the last bit flips
  genetic::mutate();
  EXPECT_EQ(bits(true, 1), "1110");
  EXPECT_EQ(guion_.indices.size(), 2u);  // the copy, then the child: one attempt
  EXPECT_TRUE(part(4).empty());
}

TEST_F(GaFilter, TheInitialPopulationRetriesAndAdoptsTheLastAcceptedIndividual) {
  genetic::ParamAG& p = PARAM_AG;
  problema(1, 0.0, 3.0, 4, 2);
  nvp(1);
  p.MINVDP = 2.0;  // present from code 2 on
  p.MINBARS = 1;
  p.MITERFILTERI = 2;
  draws({0.7, 0.2, 0.2, 0.7, 0.2, 0.2});
  double postot = 0.0, combtot = 0.0;
  genetic::iniciaAG(postot, combtot);
  EXPECT_EQ(bits(false, 1), "10");
  EXPECT_EQ(bits(false, 2), "10");  // two rejections: the last accepted one
  EXPECT_EQ(guion_.indices, std::vector<int>{2});
  EXPECT_EQ(part(4), (std::vector<std::string>{"FilterI: iPop =    2, nIter =    1/   2, nEvalF =      2",
                                               "FilterI: iPop =    2, nIter =    2/   2, nEvalF =      3"}));
  EXPECT_EQ(warnings(),
            std::vector<std::string>{"*** Max. iters. (   2, No      ) individuo:   2, se adopta uno anterior"});
  // Without the filter every individual is taken at once.
  status_.clear();
  p.FILTERI = false;
  genetic::iniciaAG(postot, combtot);
  EXPECT_TRUE(part(4).empty());
}

// ---- the population fitness adjustment -------------------------------------

class GaAdjust : public GaTest {
 protected:
  struct Ind {
    double fp, fobj;
    int valid;
  };
  void population(const std::vector<Ind>& v) {
    genetic::ParamAG& p = PARAM_AG;
    p.NPOPSIZ = static_cast<int>(v.size());
    for (std::size_t j = 0; j < v.size(); ++j) {
      p.AJUSTE[j] = v[j].fp;
      p.FOBJPOB[j] = v[j].fobj;
      p.PENPOB[j] = v[j].fp - v[j].fobj;
      p.VALIDOPOB[j] = v[j].valid;
    }
    p.IGEN = 1;
    p.MAXGEN = 4;
  }
  static double fp(int j) { return PARAM_AG.AJUSTE[static_cast<std::size_t>(j - 1)]; }
  static double pen(int j) { return PARAM_AG.PENPOB[static_cast<std::size_t>(j - 1)]; }
};

TEST_F(GaAdjust, InvalidIndividualsAreShiftedAboveTheReferenceLevel) {
  genetic::ParamAG& p = PARAM_AG;
  p.PENDNV = true;
  p.PENDDNV = false;
  p.ALPHADNV = 0.5;
  p.COEFDNV = 1.0;
  p.TIPOFUNREF = "LiMiMaFVFMin";
  population({{80.0, 80.0, 1}, {120.0, 120.0, 1}, {60.0, 50.0, 0}, {90.0, 30.0, 0}});
  genetic::AjustePoblacionAG();
  // h = (80 + 120) / 2, u = h - FMin = 40.
  EXPECT_EQ((std::vector<double>{fp(1), fp(2), fp(3), fp(4)}), (std::vector<double>{80.0, 120.0, 100.0, 130.0}));
  EXPECT_EQ(pen(3), 50.0);
  EXPECT_DOUBLE_EQ(p.DESPDNV1, 100.0 * 40.0 / 60.0);
  EXPECT_EQ(p.DESPDNV2, p.DESPDNV1);
  // The reference group (Fp up to the mean 100, before the shift): 80, 60, 90.
  EXPECT_DOUBLE_EQ(p.FPMEDREF, 230.0 / 3.0);
  EXPECT_DOUBLE_EQ(p.PORPENREF, 100.0 * (0.0 + 10.0 / 60.0 + 60.0 / 90.0) / 3.0);

  // Without valid designs the levels come from FVOPT (100, 120, 110); "FObj"
  // subtracts the lowest objective of the invalid individuals, and with
  // PENDDNV the shift grows with the generation (1 of 4).
  p.FVOPT = 100.0;
  p.TIPOFUNREF = "LiMiMeFVFObj";
  p.ALPHADNV = 1.0;
  p.PENDDNV = true;
  population({{40.0, 30.0, 0}, {150.0, 50.0, 0}});
  genetic::AjustePoblacionAG();
  EXPECT_DOUBLE_EQ(fp(1), 40.0 + 0.25 * (110.0 - 30.0));
  EXPECT_DOUBLE_EQ(fp(2), 150.0 + 0.25 * (110.0 - 30.0));
  // Without PENDDNV each one lands at the level or above it.
  p.PENDDNV = false;
  population({{40.0, 30.0, 0}, {150.0, 50.0, 0}});
  genetic::AjustePoblacionAG();
  EXPECT_GE(std::min(fp(1), fp(2)), 110.0);
}

TEST_F(GaAdjust, FailedEvaluationsTakeAnFpAboveEveryOther) {
  population({{500.0, 400.0, 0}, {-1.0, 0.0, 0}, {80.0, 80.0, 1}});
  genetic::AjustePoblacionAG();
  EXPECT_DOUBLE_EQ(fp(2), 505.0);
  EXPECT_EQ(PARAM_AG.FOBJPOB[1], 0.0);
  EXPECT_DOUBLE_EQ(pen(2), 505.0);
  // All failed, or only values under the fitness floor: still above them.
  population({{-1.0, 0.0, 0}, {-1.0, 0.0, 0}});
  genetic::AjustePoblacionAG();
  EXPECT_EQ(fp(1), 1.0);
  EXPECT_EQ(fp(2), 1.0);
  population({{-1.0, 0.0, 0}, {-5.0, -5.0, 1}});
  genetic::AjustePoblacionAG();
  EXPECT_EQ(fp(1), 1.0);
  // A reference type that is not valid: the notice and STATUS 1, and the
  // failed ones are still set apart.
  PARAM_AG.PENDNV = true;
  PARAM_AG.TIPOFUNREF = "XX";
  population({{-1.0, 0.0, 0}, {50.0, 50.0, 1}});
  genetic::AjustePoblacionAG();
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_DOUBLE_EQ(fp(1), 50.5);
  EXPECT_EQ(warnings(), (std::vector<std::string>{std::string("Tipo de función de referencia:           XX, no válida"_l1),
                                                  std::string("Típos válidos: (1:8) LiMiMa LiMiMe, (9:12) FObj y FMin"_l1)}));
}

TEST_F(GaAdjust, AdaptivePenaltyFactorsFollowThePenaltyShareAndTheValidShare) {
  genetic::ParamAG& p = PARAM_AG;
  p.PENRP = true;
  p.ALPHARP0 = 0.05;
  p.LANDARP = 0.0;
  p.WRP = 0.1;
  p.PORDVALRP = 0.0;
  // Penalty shares 0 and 0.3 in the reference group: s = 0.15.
  population({{100.0, 100.0, 1}, {100.0, 70.0, 0}});
  genetic::AjustePoblacionAG();
  EXPECT_DOUBLE_EQ(p.PORPENREF, 15.0);
  EXPECT_DOUBLE_EQ(p.LAMBDARP, 1.05);
  EXPECT_EQ(p.ERP, 1.0);
  EXPECT_DOUBLE_EQ(pen(2), 30.0 * 1.05);
  EXPECT_DOUBLE_EQ(p.FACRP, 1.05);
  // The valid share: 10 of 100 against 5 % lowers e below 1, which is
  // raised to 1; 2 of 100 raises it.
  p.ALPHARP0 = 0.0;
  p.PORDVALRP = 5.0;
  std::vector<Ind> v(100, Ind{200.0, 100.0, 0});
  for (int j = 0; j < 10; ++j) v[static_cast<std::size_t>(j)] = {100.0, 100.0, 1};
  p.ERP = 1.0;
  population(v);
  genetic::AjustePoblacionAG();
  EXPECT_EQ(p.ERP, 1.0);
  for (int j = 2; j < 10; ++j) v[static_cast<std::size_t>(j)] = {200.0, 100.0, 0};
  population(v);
  genetic::AjustePoblacionAG();
  EXPECT_NEAR(p.ERP, 1.0 - 0.1 * (2.0 - 5.0) / (2.0 + 5.0), 1e-7);
}

// ---- the evaluation of a generation ----------------------------------------

class GaEvalOut : public GaTest {
 protected:
  void SetUp() override {
    GaTest::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    problema(1, 0.0, 7.0, 8, 5, 3);
    for (int j = 1; j <= 5; ++j) {
      const std::string b = {static_cast<char>('0' + ((j >> 2) & 1)), static_cast<char>('0' + ((j >> 1) & 1)),
                             static_cast<char>('0' + (j & 1))};
      set_bits(false, j, b);  // individual j holds the value j
    }
    PARAM_AG.FVOPT = 1.0e30;
    graphs::MemResultadosAG("CREA", 3, 5, 1);
  }
  // Outcomes by individual (the value the individual holds).
  void outcomes(std::vector<EvaluacionAG> v) {
    guion_.f = [v = std::move(v)](int, std::span<double> x) { return v[static_cast<std::size_t>(x[0]) - 1]; };
  }
  void generation(int g) {
    PARAM_AG.IGEN = g;
    out_ = {best_, best_valid_};
    genetic::EvalOut(0, 0, out_);
  }
  std::vector<genetic::BitAG> best_ = std::vector<genetic::BitAG>(genetic::kMaxCrom, 0);
  std::vector<genetic::BitAG> best_valid_ = std::vector<genetic::BitAG>(genetic::kMaxCrom, 0);
  genetic::SalidaEvalOut out_;
};

TEST_F(GaEvalOut, FitnessRankingBestDesignsAndTheRecordOfTheRun) {
  const genetic::ParamAG& p = PARAM_AG;
  const double tie = 40.0 * (1.0 + 1.0e-12);  // equal to 40 in single precision
  outcomes({eval(10.0, 10.0, 0), eval(20.0, 20.0, 1), eval(tie, tie, 1), eval(40.0, 40.0, 1),
            EvaluacionAG{-1.0, 0.0, 0, 0, 0, 0, 0, 1}});
  generation(1);
  EXPECT_EQ(core::STATUS, 0);  // the failed individual does not end the generation
  const double c = 100.0 * 0.7071067811865476;
  EXPECT_DOUBLE_EQ(p.CAJUSTE, c);
  EXPECT_DOUBLE_EQ(p.AJUSTE[0], c / 10.0);
  EXPECT_DOUBLE_EQ(p.AJUSTE[4], c / (1.01 * tie));  // the failed one: the lowest
  EXPECT_EQ(p.IMEJOR, 1);
  EXPECT_EQ(p.IMEJORV, 2);
  EXPECT_DOUBLE_EQ(p.FPMEJOR, 10.0);
  EXPECT_EQ(out_.fobj_mejor, 10.0);
  EXPECT_EQ(std::string(best_.begin(), best_.begin() + 3), std::string("\0\0\1", 3));
  EXPECT_EQ(std::string(best_valid_.begin(), best_valid_.begin() + 3), std::string("\0\1\0", 3));
  // Ranks: 1, 2, then 3 before 4 (equal in single precision), then the failed one.
  const graphs::HistorialAG& h = graphs::HISTORIAL_AG;
  EXPECT_EQ((std::vector<float>{h.valor(1, 1, 1), h.valor(1, 2, 1), h.valor(1, 3, 1), h.valor(1, 4, 1), h.valor(1, 5, 1)}),
            (std::vector<float>{1, 2, 3, 4, 5}));
  EXPECT_EQ(p.VALIDOORD[0], 0);
  EXPECT_EQ(p.FOBJORD[1], 20.0);
  EXPECT_EQ(p.FVOPT, 20.0);
  EXPECT_EQ(p.GENFVOPT, 1);
  EXPECT_EQ(p.POSFVOPT, 2);
  EXPECT_DOUBLE_EQ(p.FPMEDIA, (10.0 + 20.0 + tie + 40.0 + 1.01 * tie) / 5.0);
  EXPECT_DOUBLE_EQ(p.FVMEDIAGEN, 20.0);

  // Generation 2: CAJUSTE stays; an Fp of 0 takes CAJUSTE / 1e-12; without
  // a valid design the best valid stays as it was.
  outcomes({eval(5.0, 5.0, 0), eval(0.0, 0.0, 0), eval(10.0, 1.0, 0), eval(10.0, 1.0, 0), eval(10.0, 1.0, 0)});
  generation(2);
  EXPECT_DOUBLE_EQ(p.CAJUSTE, c);
  EXPECT_DOUBLE_EQ(p.AJUSTE[1], c / 1.0e-12);
  EXPECT_EQ(p.IMEJOR, 2);
  EXPECT_EQ(p.MEJORAJV, -1.0e30);
  EXPECT_EQ(std::string(best_valid_.begin(), best_valid_.begin() + 3), std::string("\0\1\0", 3));
  EXPECT_EQ(p.HAYVALIDO, 0);
  EXPECT_EQ(p.FVOPT, 20.0);
  EXPECT_DOUBLE_EQ(p.FVMEDIAGEN, 20.0);
  EXPECT_EQ(h.valor(2, 1, 1), 2.0f);
}

TEST_F(GaEvalOut, LinesOfMoreThanSevenValuesContinueAfterFourBlanks) {
  problema(6, 0.0, 7.0, 8, 2, 3);
  for (int j = 1; j <= 2; ++j) set_bits(false, j, std::string(18, '0'));  // every value 0
  graphs::MemResultadosAG("CREA", 3, 2, 6);
  guion_.f = [](int, std::span<double>) { return eval(2.0, 2.0, 1); };
  generation(1);
  const std::string zero = "    0.000000000E+000", zeros = "       0.00000000000000E+000";
  std::string six_zeros, six_means;
  for (int i = 0; i < 6; ++i) six_zeros += zero, six_means += zeros.substr(i == 0 ? 0 : 4);
  const std::vector<std::string> e = evolution();
  ASSERT_GE(e.size(), 8u);
  EXPECT_EQ(e[0], "   1" + six_zeros + "    1.414213562E+000");
  EXPECT_EQ(e[1], "        2.000000000E+000");
  EXPECT_EQ(e[5], " Valores medios:");
  EXPECT_EQ(e[6], six_means + "   1.41421356237310E+000");
  EXPECT_EQ(e[7], "       2.00000000000000E+000");
}

TEST_F(GaEvalOut, WritesTheGenerationsLinesAndHonoursAStopRequest) {
  outcomes({eval(10.0, 8.0, 1), eval(20.0, 20.0, 1), eval(30.0, 30.0, 1), eval(40.0, 40.0, 1), eval(50.0, 50.0, 1)});
  generation(1);
  const std::vector<std::string> e = evolution();
  ASSERT_EQ(e.size(), 5u + 2u + 1u + 1u + 3u);
  EXPECT_EQ(e[0], "   1    1.000000000E+000    7.071067812E+000    8.000000000E+000");
  EXPECT_EQ(e[6], " Valores medios:");
  EXPECT_EQ(e[7], "       3.00000000000000E+000   3.22912096741857E+000   2.96000000000000E+001");
  EXPECT_EQ(e[9], std::string(" Valor medio Ajuste en la generación       3.229120967E+000"_l1));
  EXPECT_EQ(e[10], std::string(" Valor máximo Ajuste                       7.071067812E+000"_l1));
  EXPECT_EQ(e[11], std::string(" Valor mínimo Función objetivo             8.000000000E+000"_l1));
  // A stop asked for during an evaluation ends the generation at once.
  int calls = 0;
  guion_.f = [&](int, std::span<double>) {
    ++calls;
    return EvaluacionAG{-1.0, 0.0, 0, 0, 0, 0, 0, calls == 2 ? 10 : 0};
  };
  generation(2);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(core::STATUS, 10);
}

}  // namespace
