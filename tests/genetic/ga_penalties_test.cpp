// The penalties of the genetic algorithm on structures: ag_restX against a
// model answered by a fake information service, ag_restU, and the check of
// the penalty settings before a run.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "ga_fixture.hpp"
#include "genetic/ga/penalties.hpp"

namespace {

using ga_test::GaTest;
using genetic::EstadoFamiliaAG;
using genetic::FamiliaAG;

// One element of the fake model.
struct Elemento {
  int tipo = 1;             // 1 pinned bar, 2 rigid-jointed bar
  // Constraint numbers start at 1, and 0 means none. The fake keeps the class and methods of
  // constraint k in element k, so the tests give a constrained bar the number of its own position.
  int rest_t = 0, rest_e = 0;  // its stress and slenderness constraints
  std::string clase = "TENS", metodo = "PANE", esbeltez = "NORM";
  // A negative value is a violated constraint.
  double v_t = 0.0, v_e = 0.0;  // smallest constraint values
  // A bar with these defaults weighs 7850 x 2 x 0.001 = 15.7, and the expected penalties per bar
  // below are fractions of that weight.
  double rho = 7850.0, L = 2.0, A = 0.001, U = 1.0, dedn = 1.0;
};

// Answers the questions ag_restX asks about the structure from the vector e, which a test can
// change between two penalties. An answer goes into the reference argument and the result tells
// whether there was one; only area and exponente can say no.
struct Modelo : genetic::ConsultasAG {
  std::vector<Elemento> e;
  std::map<std::string, double> exponentes;  // of "Iz  ", "Wz  "
  bool falla_area = false;
  std::vector<int> kpg;  // property set of each element; empty: one set per element

  const Elemento& at(int i) const { return e[static_cast<std::size_t>(i - 1)]; }
  int num_elementos() override { return static_cast<int>(e.size()); }
  // The largest set number is taken as the count, so kpg has to number its sets from 1 without
  // gaps.
  int num_propiedades() override {
    return kpg.empty() ? static_cast<int>(e.size()) : *std::max_element(kpg.begin(), kpg.end());
  }
  // The comma stores the answer first and then returns true; the queries below use the same form.
  bool tipo_elemento(int i, int& t) override { return t = at(i).tipo, true; }
  // T asks for the stress constraint, and another letter gives the slenderness one.
  bool restriccion(char f, int i, int& k) override { return k = f == 'T' ? at(i).rest_t : at(i).rest_e, true; }
  bool clase_tension(int k, std::string& w) override { return w = e[static_cast<std::size_t>(k - 1)].clase, true; }
  bool metodo_pandeo(int k, std::string& w) override { return w = e[static_cast<std::size_t>(k - 1)].metodo, true; }
  bool metodo_esbeltez(int k, std::string& w) override {
    return w = e[static_cast<std::size_t>(k - 1)].esbeltez, true;
  }
  bool minimo_elemento(char f, int i, double& v) override { return v = f == 'T' ? at(i).v_t : at(i).v_e, true; }
  bool propiedad(int i, int& k) override { return k = kpg.empty() ? i : kpg[static_cast<std::size_t>(i - 1)], true; }
  // The value is filled in even when the query fails, so ag_restX has to look at the result and
  // not at the area.
  bool area(int i, double& a) override { return a = at(i).A, !falla_area; }
  bool densidad(int i, double& r) override { return r = at(i).rho, true; }
  bool longitud(int i, double& l) override { return l = at(i).L, true; }
  bool serie(int, std::string& s) override { return s = "TUBV", true; }
  bool cota_superior(int i, double& u) override { return u = at(i).U, true; }
  // An exponent that was not entered is reported as missing, not as 0. The series is ignored, and
  // the keys carry their blanks, as in "Iz  ".
  bool exponente(std::string_view, std::string_view p, double& x) override {
    const auto it = exponentes.find(std::string(p));
    return it != exponentes.end() && (x = it->second, true);
  }
  bool densidad_energia(int i, double& d) override { return d = at(i).dedn, true; }
};

// Fixture that joins the fake model with the state ag_restX keeps from call to call. s_ is both
// result (NVIOL, IMIN, GMIN) and memory (COEFPOB, COEFHIST, HISTGEN), so a second penalty in the
// same test starts from what the first one left.
class Penalties : public GaTest {
 protected:
  void SetUp() override {
    GaTest::SetUp();
    genetic::ParamAG& p = genetic::PARAM_AG;
    p.IGEN = 1;
    p.MAXGEN = 100;
    p.EXPF = 1.0;
    p.TIPOPEN = -2;
    p.TDISAG[0] = "CONT";
    // Notices told once per run are remembered outside this fixture, so without this call an
    // earlier test could silence one that is expected here.
    genetic::ReiniciaAvisosPenalizacionAG();
  }

  // A family penalty of the values g.
  double penaliza(FamiliaAG f, const std::vector<double>& g, double fobj = 1.0, double fopt = 1.0) {
    // Both vectors are zeroed at each call, one entry per constraint and one per element, so no
    // penalty of an earlier call can remain in them.
    gamp_.assign(g.size(), 0.0);
    pelem_.assign(modelo_.e.size(), 0.0);
    double P = 0.0;
    genetic::ag_restX(f, g, fobj, fopt, nuevagen_, s_, P, gamp_, pelem_, modelo_);
    return P;
  }

  Modelo modelo_;
  EstadoFamiliaAG s_;
  int nuevagen_ = 0;
  std::vector<double> gamp_, pelem_;
};

// A stress family with factor 10, exponent 2 and tolerance 0.01: a value of -0.5 gives 10 x (1.5^2
// - 1) = 12.5, the figure several tests start from.
FamiliaAG familia(std::string_view forma, std::string_view medida) {
  return {"ResT", forma, medida, 10.0, 1.0, 2.0, 0.01, 0.0, false};
}

TEST_F(Penalties, TheToleranceOfTheGenerationNarrowsToTolInTheLastOne) {
  FamiliaAG f = familia("Coef", "RMV ");
  f.ALFA = 1.0;
  penaliza(f, {0.5});
  // Generation 1 of 100 gives 0.01 x e^0.99 = 0.02691, with 0.99 = 1 - 1 / 100. In generation 100
  // the exponent is 0 and the tolerance is TOL itself.
  EXPECT_NEAR(s_.TOLG, 0.02691, 1.0e-5);
  genetic::PARAM_AG.IGEN = 100;
  penaliza(f, {0.5});
  EXPECT_DOUBLE_EQ(s_.TOLG, 0.01);
}

TEST_F(Penalties, TheFamilyPenaltyFollowsItsFormMeasureAndType) {
  // The form chooses what multiplies the penalty: the factor alone, the objective or FOPTREF. The
  // measure chooses the violation: RMV takes the most violated value, -0.5, and SRV the sum of the
  // violated ones, -0.6.
  struct Caso {
    const char* forma;
    const char* medida;
    int tipopen;
    bool divrest;
    double P;
  };
  // G: -0.5, -0.1 violated, 0.3 satisfied; fobj 2, FOPTREF 3.
  const Caso casos[] = {
      {"Coef", "RMV ", -2, false, 12.5},             // 10 x (1.5^2 - 1)
      {"Coef", "SRV ", -2, false, 15.6},             // 10 x (1.6^2 - 1)
      {"Fobj", "RMV ", -2, false, 25.0},             // 2 x 12.5
      {"Fopt", "RMV ", -1, false, 112.5},            // 3^2 x 12.5
      {"Coef", "RMV ", -2, true, 6.25},              // divided by the two violated
  };
  for (const Caso& c : casos) {
    genetic::PARAM_AG.TIPOPEN = c.tipopen;
    FamiliaAG f = familia(c.forma, c.medida);
    f.DIVREST = c.divrest;
    EXPECT_NEAR(penaliza(f, {-0.5, -0.1, 0.3}, 2.0, 3.0), c.P, 1.0e-9) << c.forma << c.medida << c.tipopen;
    EXPECT_EQ(s_.NVIOL, 2);
    // IMIN counts from 1. GNEG adds up the violated values only, so the 0.3 does not offset them.
    EXPECT_EQ(s_.IMIN, 1);
    EXPECT_DOUBLE_EQ(s_.GMIN, -0.5);
    EXPECT_DOUBLE_EQ(s_.GNEG, -0.6);
  }
  // With the default amplification the amplified values are the values.
  EXPECT_EQ(gamp_, (std::vector<double>{-0.5, -0.1, 0.3}));
  // Nothing violated: the measure is -1e-12, a tiny positive penalty.
  genetic::PARAM_AG.TIPOPEN = -2;
  // A value of exactly 0 counts as satisfied. P is still about 2e-11, so whether a design is valid
  // has to be read from NVIOL and not from P being 0.
  const double P = penaliza(familia("Coef", "RMV "), {0.2, 0.0});
  EXPECT_GT(P, 0.0);
  EXPECT_LT(P, 1.0e-9);
  EXPECT_EQ(s_.NVIOL, 0);
  EXPECT_EQ(s_.IMIN, 0);
  EXPECT_EQ(s_.GMIN, 0.0);
}

TEST_F(Penalties, APenaltyTypeOfTheUserConstraintsEndsTheProcessWithItsNotice) {
  // Type 0 belongs to ag_restU, and ag_restX does not accept it.
  genetic::PARAM_AG.TIPOPEN = 0;
  penaliza(familia("Fobj", "RMV "), {-0.5});
  EXPECT_EQ(core::STATUS, 10);
  EXPECT_TRUE(holds(notices(), "En Ag_RestX. Tipo penalizaci\xF3n  0 no v\xE1lido"));
  core::STATUS = 0;
}

TEST_F(Penalties, ThePenaltyPerBarIsTheWeightTheBarWouldHaveToGain) {
  // A pinned bar: d = (1 + 0.25)^1 - 1.
  modelo_.e = {Elemento{1, 1, 0, "TENS", "", "", -0.25}};
  // RepB charges each bar for its own violation; factor and exponent are 1, so the result is plain
  // weight.
  const FamiliaAG t{"ResT", "RepB", "RMV ", 1.0, 1.0, 1.0, 0.01, 0.0, false};
  penaliza(t, {-0.25});
  // 15.7 x 0.25 = 3.925, the weight of the quarter of area that is lacking.
  EXPECT_NEAR(pelem_[0], 3.925, 1.0e-12);
  EXPECT_EQ(s_.NVIOL, 1);
  EXPECT_EQ(s_.IMIN, 1);
  // The area needed, 0.00125, above the upper bound 0.0011.
  modelo_.e[0].U = 0.0011;
  penaliza(t, {-0.25});
  // Needing more area than the bound allows raises the penalty by (0.00125 / 0.0011)^1.1, about
  // 1.151, so 3.925 becomes 4.5176.
  EXPECT_NEAR(pelem_[0], 7850 * 2 * 0.001 * 0.25 * std::pow(0.00125 / 0.0011, 1.1), 1.0e-12);
  EXPECT_NEAR(pelem_[0], 4.5176, 1.0e-4);
  // A satisfied bar and a bar without a constraint get nothing.
  modelo_.e = {Elemento{1, 1, 0, "TENS", "", "", 0.1}, Elemento{1, 0, 0, "TENS", "", "", -0.9}};
  // The second bar has a value of -0.9 but constraint number 0, so it must be neither charged nor
  // counted.
  penaliza(t, {0.1});
  EXPECT_EQ(pelem_, (std::vector<double>{0.0, 0.0}));
  EXPECT_EQ(s_.NVIOL, 0);
}

TEST_F(Penalties, BarsOfASharedPropertySetTakeItsMostViolatedValue) {
  modelo_.e = {Elemento{1, 1, 0, "TENS", "", "", -0.25}, Elemento{1, 2, 0, "TENS", "", "", -0.1},
               Elemento{1, 3, 0, "TENS", "", "", 0.2}};
  // Bars 1 and 2 share a set, and a larger area would change both. Bar 2 is therefore charged for
  // the -0.25 of bar 1, 3.925, and not for its own -0.1, which would be 1.57.
  modelo_.kpg = {1, 1, 2};
  penaliza({"ResT", "RepB", "RMV ", 1.0, 1.0, 1.0, 0.01, 0.0, false}, {-0.25, -0.1, 0.2});
  EXPECT_NEAR(pelem_[0], 3.925, 1.0e-12);
  EXPECT_NEAR(pelem_[1], 3.925, 1.0e-12);
  EXPECT_EQ(pelem_[2], 0.0);
  EXPECT_EQ(s_.NVIOL, 2);
  EXPECT_EQ(s_.IMIN, 2);  // the last of equal values
}

TEST_F(Penalties, SlendernessAndDisplacementsPerBar) {
  // Slenderness by the normal method, Iz growing as A^2: n = 2 / (2 - 1).
  modelo_.exponentes["Iz  "] = 2.0;
  modelo_.e = {Elemento{1, 0, 1, "", "", "NORM", 0.0, -0.2}};
  penaliza({"ResE", "RepB", "RMV ", 1.0, 1.0, 1.0, 0.01, 0.0, false}, {-0.2});
  // With n = 2 the gain in area is 1.2^2 - 1 = 0.44.
  EXPECT_NEAR(pelem_[0], 7850 * 2 * 0.001 * 0.44, 1.0e-12);
  // Displacements: every bar takes the most violated constraint.
  modelo_.e = {Elemento{}, Elemento{}};
  modelo_.e[1].L = 4.0;
  penaliza({"ResD", "RepB", "RMV ", 1.0, 1.0, 1.0, 0.01, 0.0, false}, {0.3, -0.5, -0.1});
  EXPECT_EQ(s_.NVIOL, 2);
  EXPECT_EQ(s_.IMIN, 1);
  EXPECT_NEAR(pelem_[0], 7850 * 2 * 0.001 * 0.5, 1.0e-12);
  // Bar 2 is twice as long and weighs 31.4, so the same relative gain of 0.5 costs 15.7 against
  // 7.85.
  EXPECT_NEAR(pelem_[1], 2 * pelem_[0], 1.0e-12);
}

TEST_F(Penalties, AMethodWithoutARuleIsToldOncePerRun) {
  modelo_.e = {Elemento{1, 1, 0, "PAND", "ASCE", "", -0.2}, Elemento{1, 2, 0, "PAND", "ASCE", "", -0.2}};
  const FamiliaAG t{"ResT", "RepB", "RMV ", 1.0, 1.0, 1.0, 0.01, 0.0, false};
  penaliza(t, {-0.2, -0.2});
  // Two calls with two bars each give four occasions for the notice, and one is expected, because
  // its memory is cleared only in SetUp.
  penaliza(t, {-0.2, -0.2});
  int n = 0;
  for (const std::string& l : notices()) n += l.find("Rest. pandeo /ASCE/ no implementado para AG") != std::string::npos;
  EXPECT_EQ(n, 1);
  // The bars are still penalized, linearly in their area.
  EXPECT_NEAR(pelem_[0], 7850 * 2 * 0.001 * 0.2, 1.0e-12);
}

TEST_F(Penalties, AFailingServiceEndsThePenaltyWithItsNotice) {
  modelo_.e = {Elemento{1, 1, 0, "TENS", "", "", -0.25}};
  modelo_.falla_area = true;
  // The bar is violated, so the penalty needs its area and meets the failing query.
  penaliza({"ResT", "RepB", "RMV ", 1.0, 1.0, 1.0, 0.01, 0.0, false}, {-0.25});
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(holds(notices(), "** ERROR ** En ag_restX"));
  core::STATUS = 0;
}

TEST_F(Penalties, TheAdaptiveCoefficientsMoveOnceAGenerationAtItsFirstIndividual) {
  genetic::ParamAG& p = genetic::PARAM_AG;
  p.IGEN = 2;
  p.PENCPP = true;
  p.COEFCPPMIN = 0.1;  // the default, 1, would hold the relaxation back
  // 1 marks the first individual of a generation, the one at which the coefficients may move.
  nuevagen_ = 1;
  // 70 % invalid: pressure; 30 %: relaxation; 50 %: stable.
  for (auto [porinv, f] : {std::pair{70.0, 1.1}, {30.0, 0.9}, {50.0, 1.0}}) {
    // s_ carries the coefficient over, so it goes back to 1 for each case; otherwise the factors
    // would multiply.
    s_.COEFPOB = 1.0;
    s_.PORINV = porinv;
    const double P = penaliza(familia("Coef", "RMV "), {-0.5});
    EXPECT_NEAR(s_.COEFPOB, f, 1.0e-12) << porinv;
    // The coefficient scales the whole penalty: 12.5 becomes 13.75 under pressure and 11.25 under
    // relaxation.
    EXPECT_NEAR(P, 12.5 * f, 1.0e-9);
  }
  // Not the first individual: the coefficient stays.
  nuevagen_ = 0;
  // 90 % invalid would raise the coefficient at a first individual, so the 1.0 below is due to
  // nuevagen_ alone.
  s_.PORINV = 90.0;
  penaliza(familia("Coef", "RMV "), {-0.5});
  EXPECT_NEAR(s_.COEFPOB, 1.0, 1.0e-12);
  // The history: three generations violated double the coefficient.
  p.PENCPP = false;
  p.PENCP = true;
  p.DVINC = 3;
  p.BETA1 = 2.0;
  nuevagen_ = 1;
  s_.COEFHIST = 1.5;
  // HISTGEN counts violated generations downwards. At -3 it reaches the DVINC of 3, so the
  // coefficient goes from 1.5 to 1.5 x BETA1 = 3 and the count starts again at 0.
  s_.HISTGEN = -3;
  penaliza(familia("Coef", "RMV "), {-0.5});
  EXPECT_DOUBLE_EQ(s_.COEFHIST, 3.0);
  EXPECT_EQ(s_.HISTGEN, 0);
}

TEST_F(Penalties, TheUserConstraintsAddAPowerOfEachViolation) {
  genetic::ParamAG& p = genetic::PARAM_AG;
  p.TIPOPEN = 0;
  p.FACU = 10.0;
  p.EXPU = 2.0;
  int hist = 0, nviol = 0, imin = 0;
  double PU = 0.0;
  // FACU times the sum of squares: 10 x (0.1^2 + 0.2^2) = 0.5. The 0.0 and the 0.4 are satisfied
  // and add nothing.
  const std::vector<double> g{-0.1, -0.2, 0.0, 0.4};
  genetic::ag_restU(g, hist, PU, 0, nviol, imin, 0.0);
  EXPECT_NEAR(PU, 0.5, 1.0e-12);
  EXPECT_EQ(nviol, 2);
  EXPECT_EQ(imin, 2);
  EXPECT_DOUBLE_EQ(genetic::RESTU_AG.GUMIN, -0.2);
  EXPECT_NEAR(genetic::RESTU_AG.GUSUM, -0.3, 1.0e-15);
  p.DIVRESTU = true;
  genetic::ag_restU(g, hist, PU, 0, nviol, imin, 0.0);
  // The same 0.5 divided by the two violated constraints.
  EXPECT_NEAR(PU, 0.25, 1.0e-12);
  // Two equal smallest values: the first is the one.
  genetic::ag_restU(std::vector<double>{-0.3, -0.3}, hist, PU, 0, nviol, imin, 0.0);
  // The per-bar form of ag_restX does the opposite and keeps the last of equal values.
  EXPECT_EQ(imin, 1);
}

TEST_F(Penalties, UserConstraintsBeyondTheLimitAndThePopulationCoefficient) {
  genetic::ParamAG& p = genetic::PARAM_AG;
  int hist = 0, nviol = 0, imin = 0;
  double PU = 0.0;
  // One constraint over the maximum of 999.
  genetic::ag_restU(std::vector<double>(1000, -1.0), hist, PU, 0, nviol, imin, 0.0);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(holds(notices(), " n\xFAm. actual = 1000 > n\xFAm. m\xE1ximo =  999"));
  core::STATUS = 0;
  // 30 % invalid at the report's re-evaluation of the best: halved.
  p.PENCPP = true;
  p.IGEN = 2;
  p.IPOBACT = -1;
  // 30 % invalid means 70 % valid, which is above 0.6, so the coefficient is divided by BETA2: 1.0
  // / 2 = 0.5.
  p.PORSUPVAL = 0.6;
  p.BETA2 = 2.0;
  genetic::RESTU_AG.COEFPOB = 1.0;
  genetic::ag_restU(std::vector<double>{-0.1}, hist, PU, 0, nviol, imin, 30.0);
  EXPECT_DOUBLE_EQ(genetic::RESTU_AG.COEFPOB, 0.5);
  EXPECT_TRUE(holds(notices(), "porvalU= 70.0 % Disminuye pen_pob a      0.500 en restU"));
}

TEST_F(Penalties, SettingsARunCannotUseAreRefusedBeforeIt) {
  genetic::ParamAG& p = genetic::PARAM_AG;
  struct Caso {
    const char* forma;
    const char* medida;
    int tipopen;
    int status;
    const char* notice;
  };
  // The settings have 4 characters with their blanks, and a blank form is shown as bbbb in its
  // notice. A null notice marks a row that must be accepted.
  const Caso casos[] = {
      {"Coef", "RMV ", -2, 0, nullptr},
      {"RepB", "    ", 5, 0, nullptr},  // the per-bar form reads neither
      {"    ", "RMV ", -2, 10, "Tipo penalizaci\xF3n *bbbb* no v\xE1lido"},
      {"RMV ", "RMV ", -2, 10, "Tipo penalizaci\xF3n *RMV * no v\xE1lido"},
      {"Fobj", "XX  ", -2, 10, "En Ag_RestX. Tipo restricci\xF3n XX   no v\xE1lido"},
      {"Fopt", "SRV ", 1, 10, "En Ag_RestX. Tipo penalizaci\xF3n  1 no v\xE1lido"},
  };
  for (const Caso& c : casos) {
    p.TIPOFT = c.forma;
    p.TIPORT = c.medida;
    p.TIPOPEN = c.tipopen;
    core::STATUS = 0;
    // The list holds the number of constraints of each family; only the first has any, so TIPOFT
    // and TIPORT are the settings that count.
    EXPECT_EQ(genetic::CompruebaPenalizacionesAG(true, {3, 0, 0}), c.status) << c.forma << c.medida;
    if (c.notice) {
      EXPECT_TRUE(holds(notices(), c.notice)) << c.notice;
    }
  }
  // A family without constraints is not checked; a built-in problem checks its type.
  core::STATUS = 0;
  // The refused settings of the last row are still in place, so the 0 comes from the empty
  // families.
  EXPECT_EQ(genetic::CompruebaPenalizacionesAG(true, {0, 0, 0}), 0);
  p.TIPOPEN = -1;
  // Type -1 is accepted for the families of a structure but not for the user constraints, which
  // are what a built-in problem uses.
  EXPECT_EQ(genetic::CompruebaPenalizacionesAG(false, {0, 0, 0}), 10);
  EXPECT_TRUE(holds(notices(), "En Ag_RestU. Tipo de penalizaci\xF3n -1 no v\xE1lido"));
  core::STATUS = 0;
}

}  // namespace
