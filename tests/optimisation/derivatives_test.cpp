// The derivatives of the functions: the difference quotients on closed
// forms (steps, bounds, orders of the error), and MP_EDER on the ten-bar
// truss (the kinds it accepts, the weight's derivatives, the design left
// as it was).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/text.hpp"
#include "design/reader_support.hpp"
#include "evaluation_fixture.hpp"
#include "optimisation/derivative_check.hpp"
#include "optimisation/derivatives.hpp"
#include "model/info_services.hpp"
#include "optimisation/functions.hpp"
#include "optimisation/methods.hpp"
#include "problems/two_foundations.hpp"

namespace {

using optimisation::Diferencias;
using optimisation::ProblemaDiferencias;
using namespace core::literals;

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// f = exp(x1) + x2^3, g1 = sin(x1) x2, g2 = x1^2; every point evaluated recorded.
struct Cerrada {
  std::vector<std::vector<double>> puntos;
  static double f(std::span<const double> x) { return std::exp(x[0]) + x[1] * x[1] * x[1]; }
  static std::vector<double> df(std::span<const double> x) { return {std::exp(x[0]), 3 * x[1] * x[1]}; }
  static std::vector<double> dg(std::span<const double> x) {  // row per constraint, ld 2
    return {std::cos(x[0]) * x[1], 2 * x[0], std::sin(x[0]), 0.0};
  }
  ProblemaDiferencias problema(std::vector<double>& x, const std::vector<double>& xl, const std::vector<double>& xu,
                               double c, std::vector<double>& DF, std::vector<double>& DG,
                               std::vector<double>& g0) {
    ProblemaDiferencias p;
    p.x = x, p.xl = xl, p.xu = xu, p.c = c, p.m = 2, p.ld = 2;
    p.f0 = f(x);
    g0 = {std::sin(x[0]) * x[1], x[0] * x[0]};
    p.g0 = g0;
    p.DF = DF, p.DG = DG;
    p.quiere_f = [](int) { return true; };
    p.quiere_g = [](int, int) { return true; };
    p.objetivo = [this](std::span<const double> v) {
      puntos.emplace_back(v.begin(), v.end());
      return f(v);
    };
    p.restricciones = [](std::span<const double> v, std::span<const int>, std::span<double> g) {
      g[0] = std::sin(v[0]) * v[1];
      g[1] = v[0] * v[0];
    };
    return p;
  }
  // The largest error of DF and DG at x with the step c.
  double error(Diferencias kind, std::vector<double> x, double c) {
    std::vector<double> DF(2), DG(4), g0;
    const std::vector<double> xl{-10, -10}, xu{10, 10};
    optimisation::cocientes(kind, problema(x, xl, xu, c, DF, DG, g0));
    const std::vector<double> a = df(x), b = dg(x);
    double e = 0.0;
    for (int i = 0; i < 2; ++i) e = std::max(e, std::fabs(DF[i] - a[i]));
    for (int i = 0; i < 4; ++i) e = std::max(e, std::fabs(DG[i] - b[i]));
    return e;
  }
};

TEST(FiniteDifferences, ErrorsFallAsTheOrderOfEachKind) {
  struct Case {
    Diferencias kind;
    double c, order;
    int evaluations;  // per variable and function
  };
  for (const Case k : {Case{Diferencias::Adelante, 1e-3, 1, 1}, Case{Diferencias::Centradas, 1e-2, 2, 2},
                       Case{Diferencias::CincoPuntos, 1e-1, 4, 4}}) {
    Cerrada c;
    const std::vector<double> x{0.7, 1.3};
    const double e1 = c.error(k.kind, x, k.c), e2 = c.error(k.kind, x, k.c / 4);
    // A quarter of the step: the error falls by about 4^order.
    EXPECT_NEAR(std::log(e1 / e2) / std::log(4.0), k.order, 0.15) << static_cast<int>(k.kind);
    EXPECT_EQ(c.puntos.size(), static_cast<std::size_t>(2 * 2 * k.evaluations));
    EXPECT_LT(c.error(k.kind, x, 0.0), 1e-5);  // the default step of the kind
  }
  EXPECT_EQ(optimisation::paso_por_defecto(Diferencias::Adelante), 1e-7);
  EXPECT_EQ(optimisation::paso_por_defecto(Diferencias::Centradas), 1e-4);
  EXPECT_EQ(optimisation::paso_por_defecto(Diferencias::CincoPuntos), 1e-5);
}

TEST(FiniteDifferences, StepsAtTheBounds) {
  // x1 sits 1e-9 below its upper bound, x2 on it; c 1e-3, |x| <= 1.
  const std::vector<double> xl{0.0, 0.0}, xu{0.5 + 1e-9, 0.8};
  const auto corre = [&](Diferencias kind, std::vector<double>& DF) {
    Cerrada c;
    std::vector<double> x{0.5, 0.8}, DG(4), g0;
    DF.assign(2, 0.0);
    optimisation::cocientes(kind, c.problema(x, xl, xu, 1e-3, DF, DG, g0));
    EXPECT_EQ(x, (std::vector<double>{0.5, 0.8}));  // restored
    return c.puntos;
  };
  std::vector<double> DF;
  // Forward: cut to the distance left for x1; the full step for x2 on its bound.
  auto p = corre(Diferencias::Adelante, DF);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_DOUBLE_EQ(p[0][0], 0.5 + 1e-9);
  EXPECT_DOUBLE_EQ(p[1][1], 0.8 + 1e-3);
  // Central: x2 cannot go up, so the quotient is backward over h⁻.
  p = corre(Diferencias::Centradas, DF);
  ASSERT_EQ(p.size(), 4u);
  EXPECT_DOUBLE_EQ(p[2][1], 0.8);
  EXPECT_DOUBLE_EQ(p[3][1], 0.8 - 1e-3);
  EXPECT_NEAR(DF[1], 3 * 0.64, 3 * 0.8 * 1e-3 * 1.01);

  // Equal bounds: the variable cannot move, its derivatives are 0 and
  // nothing is evaluated for it.
  Cerrada c;
  std::vector<double> x{0.5, 0.8}, DF2{9, 9}, DG(4, 9.0), g0;
  const std::vector<double> lo{0.5, 0.0}, hi{0.5, 1.0};
  optimisation::cocientes(Diferencias::Centradas, c.problema(x, lo, hi, 1e-3, DF2, DG, g0));
  EXPECT_EQ(DF2[0], 0.0);
  EXPECT_EQ(DG[0], 0.0);
  EXPECT_EQ(DG[1], 0.0);
  EXPECT_TRUE(std::isfinite(DF2[1]));
  EXPECT_EQ(c.puntos.size(), 2u);
}

TEST(FiniteDifferences, OnlyTheWantedDerivativesAreComputed) {
  Cerrada c;
  std::vector<double> x{0.5, 0.8}, DF{7, 7}, DG(4, 7.0), g0;
  const std::vector<double> xl{0, 0}, xu{1, 1};
  ProblemaDiferencias p = c.problema(x, xl, xu, 1e-4, DF, DG, g0);
  int calls = 0;
  p.quiere_f = [](int i) { return i == 1; };
  p.quiere_g = [](int j, int) { return j == 0; };  // constraint 2 inactive
  p.restricciones = [&calls](std::span<const double> v, std::span<const int> rows, std::span<double> g) {
    ++calls;
    EXPECT_EQ(rows.size(), 1u);
    g[0] = std::sin(v[0]) * v[1];
    g[1] = -1e9;  // never read
  };
  optimisation::cocientes(Diferencias::Adelante, p);
  EXPECT_EQ(DF[0], 7.0);
  EXPECT_NEAR(DF[1], 3 * 0.64, 1e-3);
  EXPECT_EQ(DG[1], 7.0);
  EXPECT_EQ(DG[3], 7.0);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(c.puntos.size(), 1u);

  // Nothing wanted: nothing evaluated, nothing changed.
  Cerrada d;
  p = d.problema(x, xl, xu, 1e-4, DF, DG, g0);
  p.quiere_f = [](int) { return false; };
  p.quiere_g = [](int, int) { return false; };
  EXPECT_EQ(optimisation::cocientes(Diferencias::CincoPuntos, p), 0);
  EXPECT_EQ(DF[0], 7.0);
}

TEST(FiniteDifferences, EachPointIsReportedWithItsPassItsFactorAndWhetherItWasAnalysed) {
  struct Paso {
    int pass, i;
    double s, xi;
    bool analysed;
  };
  Cerrada c;
  std::vector<Paso> pasos;
  std::vector<double> x{0.5, 0.8}, DF(2), DG(4), g0;
  // x1 held still by equal bounds; x2 is 0.5e-3 below its upper bound.
  const std::vector<double> xl{0.5, 0.0}, xu{0.5, 0.8005};
  ProblemaDiferencias p = c.problema(x, xl, xu, 1e-3, DF, DG, g0);
  p.tras_paso = [&](int pass, double s, int i, bool analysed) {
    pasos.push_back({pass, i, s, x[at(i)], analysed});
    return true;
  };
  optimisation::cocientes(Diferencias::Centradas, p);
  ASSERT_EQ(pasos.size(), 4u);
  EXPECT_EQ(pasos[0].s, 0.0) << "a variable that cannot move: no factor, no analysis";
  EXPECT_FALSE(pasos[0].analysed || pasos[1].analysed);
  EXPECT_EQ((std::vector<int>{pasos[0].pass, pasos[1].pass, pasos[2].pass, pasos[3].pass}),
            (std::vector<int>{1, 2, 1, 2}));
  EXPECT_DOUBLE_EQ(pasos[2].xi, 0.8005);  // called at the point itself
  EXPECT_DOUBLE_EQ(pasos[3].xi, 0.8 - 1e-3);
  EXPECT_NEAR(pasos[2].s, 1.0 / 1.5e-3, 1e-9 / 1.5e-3);
  EXPECT_TRUE(pasos[2].analysed && pasos[3].analysed);

  // Forward: one pass of factor 1/h; only the objective wanted, the point
  // has no analysis.  A hook that answers false stops the quotients.
  pasos.clear();
  x = {0.5, 0.8};
  const std::vector<double> lo{0, 0}, hi{1, 1};
  p = c.problema(x, lo, hi, 1e-3, DF, DG, g0);
  p.quiere_g = [](int, int) { return false; };
  p.tras_paso = [&](int pass, double s, int i, bool analysed) {
    pasos.push_back({pass, i, s, x[at(i)], analysed});
    return false;
  };
  c.puntos.clear();
  optimisation::cocientes(Diferencias::Adelante, p);
  ASSERT_EQ(pasos.size(), 1u);
  EXPECT_EQ(pasos[0].pass, 1);
  EXPECT_DOUBLE_EQ(pasos[0].s, 1e3);
  EXPECT_FALSE(pasos[0].analysed);
  EXPECT_EQ(c.puntos.size(), 1u);
  EXPECT_EQ(x, (std::vector<double>{0.5, 0.8}));
}

// ---- MP_EDER on the ten-bar truss ------------------------------------------------

class Derivadas : public evaluation_test::EvaluationTest {
 protected:
  void SetUp() override {
    EvaluationTest::SetUp();
    prepara(example("diez_barras.dvt"));
    optimisation::M_FUNCS(1);
    ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  }
  static void tipos(std::string_view f, std::string_view r) {
    const int pos = design::busca("ODER");
    design::pon_texto(pos, 4, 1, f);
    design::pon_texto(pos, 4, 2, r);
  }
};

TEST_F(Derivadas, TheWeightsDerivativesAreTheBarsMassPerArea) {
  const std::vector<double> vdis = doubles("VDIS"), rest = doubles("REST");
  const double f = D("F", 1);
  const double diagonal = 360.0 * std::sqrt(2.0);
  // "ANAF" with "DFF " differences both functions forward, with no analytic part.
  for (auto [kf, kr] : {std::pair{"DFF ", "DFF "}, {"DFC ", "DFC "}, {"DFX ", "DFX "}, {"ANAF", "DFF "}}) {
    tipos(kf, kr);
    optimisation::intDER();
    ASSERT_EQ(core::STATUS, 0) << kf << kr << testing::PrintToString(errors());
    // Weight 0.1 lb/in3 times the length; bars 7 to 10 are the diagonals.
    const std::vector<double> dfob = doubles("DFOB");
    for (int i = 0; i < 10; ++i)
      EXPECT_NEAR(dfob[i], 0.1 * (i < 6 ? 360.0 : diagonal), 1e-4 * 50) << kf << kr << " " << i;
    EXPECT_EQ(doubles("VDIS"), vdis) << kf;
    EXPECT_EQ(doubles("REST"), rest) << kf;
    EXPECT_EQ(D("F", 1), f) << kf;
  }
  // Every kind gives the same constraint derivatives to a few digits.
  tipos("DFC ", "DFC ");
  optimisation::intDER();
  const std::vector<double> central = doubles("DG");
  tipos("DFX ", "DFX ");
  optimisation::intDER();
  const std::vector<double> five = doubles("DG");
  ASSERT_EQ(central.size(), five.size());
  for (std::size_t k = 0; k < central.size(); ++k)
    EXPECT_NEAR(central[k], five[k], 1e-5 * (1 + std::fabs(five[k]))) << k;
}

TEST_F(Derivadas, CombinationsOfKindsThatAreRefused) {
  tipos("DFF ", "DFC ");
  optimisation::intDER();
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(in_order(errors(), {"** ERROR ** en derivadas (MP_EDER)",
                                  std::string("Combinación de derivadas de Función objetivo *DFF *"_l1),
                                  std::string("y de restricciones *DFC * no válida."_l1),
                                  std::string("Combinaciones válidas: DFF - DFF, DFC - DFC, DFX - DFX"_l1)}))
      << testing::PrintToString(errors());

  // "ANA " of the objective is a combination only a general problem has.
  core::STATUS = 0;
  tipos("DFF ", "ANA ");
  optimisation::intDER();
  EXPECT_EQ(core::STATUS, 1);

  // Analytic objective derivatives with differenced constraints are refused.
  core::STATUS = 0;
  tipos("ANA ", "DFF ");
  const std::vector<double> vdis = doubles("VDIS");
  optimisation::intDER();
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(doubles("VDIS"), vdis);
}

TEST_F(Derivadas, AnalyticDerivativesAgreeWithCentralDifferences) {
  tipos("DFC ", "DFC ");
  optimisation::intDER();
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  const std::vector<double> df = doubles("DF"), dg = doubles("DG"), vdis = doubles("VDIS");
  ASSERT_GT(std::fabs(*std::max_element(dg.begin(), dg.end(), [](double a, double b) { return std::fabs(a) < std::fabs(b); })),
            1e-3);
  for (const char* method : {"NORM", "ADJU", "AUTO"}) {
    design::pon_texto(design::busca("ODER"), 4, 3, method);
    tipos("ANA ", "ANA ");
    core::LIMPIA("DF"), core::LIMPIA("DG");  // nothing left of the differences
    optimisation::intDER();
    ASSERT_EQ(core::STATUS, 0) << method << testing::PrintToString(errors());
    const std::vector<double> adf = doubles("DF"), adg = doubles("DG");
    ASSERT_EQ(adf.size(), df.size());
    ASSERT_EQ(adg.size(), dg.size());
    for (std::size_t k = 0; k < df.size(); ++k) EXPECT_NEAR(adf[k], df[k], 1e-5 * (1 + std::fabs(df[k]))) << method << k;
    for (std::size_t k = 0; k < dg.size(); ++k) EXPECT_NEAR(adg[k], dg[k], 1e-4 * (1 + std::fabs(dg[k]))) << method << k;
    EXPECT_EQ(doubles("VDIS"), vdis);
  }
}

// The displacement derivatives of the report: node, then a value per
// component, a table per variable.
std::vector<std::vector<double>> informe_desplazamientos(const std::vector<std::string>& r) {
  std::vector<std::vector<double>> rows;
  const auto last = std::find(r.rbegin(), r.rend(), " Derivadas de los desplazamientos");
  if (last == r.rend()) return rows;
  const auto k = std::prev(last.base());
  if ( k + 1 == r.end() || *(k + 1) != " " + std::string(32, '=')) return rows;
  for (auto l = k + 2; l != r.end() && !l->empty(); ++l) {
    if (l->starts_with(" Estado de carga") || l->starts_with(" ---")) continue;
    std::istringstream in(*l);
    std::vector<double> v;
    for (double d; in >> d;) v.push_back(d);
    rows.push_back(v);
  }
  return rows;
}

TEST_F(Derivadas, TheDisplacementDerivativesOfForwardAndCentralDifferencesAgree) {
  ASSERT_EQ(core::ESCMDA("DDESP", "SI  ", 4), 0);
  std::vector<std::vector<std::vector<double>>> tables;
  for (const char* kind : {"DFF ", "DFC "}) {
    tipos(kind, kind);
    optimisation::intDER();
    ASSERT_EQ(core::STATUS, 0) << kind << testing::PrintToString(errors());
    const std::vector<std::string> r = records(reader_test::kRes);
    EXPECT_TRUE(in_order(r, {"", "", " Derivadas de los desplazamientos", " " + std::string(32, '='),
                             " Estado de carga     1 Variable     1", " " + std::string(37, '-')}))
        << kind;
    EXPECT_TRUE(has(r, " Estado de carga     1 Variable    10")) << kind;
    tables.push_back(informe_desplazamientos(r));
  }
  // Ten variables of six nodes each.
  ASSERT_EQ(tables[0].size(), 60u);
  ASSERT_EQ(tables[1].size(), tables[0].size());
  double largest = 0.0;
  for (std::size_t k = 0; k < tables[0].size(); ++k) {
    ASSERT_EQ(tables[0][k].size(), tables[1][k].size()) << k;
    EXPECT_EQ(tables[0][k][0], static_cast<double>(k % 6 + 1)) << "the node number";
    for (std::size_t c = 1; c < tables[0][k].size(); ++c) {
      EXPECT_NEAR(tables[0][k][c], tables[1][k][c], 1e-3 * (1e-3 + std::fabs(tables[1][k][c]))) << k << " " << c;
      largest = std::max(largest, std::fabs(tables[1][k][c]));
    }
  }
  EXPECT_GT(largest, 1e-3);
  // A thicker bar 1 (between nodes 3 and 5) lifts the sagging node 3:
  // its downward displacement shrinks.
  EXPECT_GT(tables[1][2][2], 0.0);
}

// A tower on two foundations whose objective is the joint cost ("COSC"):
// central differences hand the foundation actions of every perturbed
// analysis on, and the derivative stage ends with the foundations' steps.
class CostoConjunto : public Derivadas {
 protected:
  void SetUp() override {
    Derivadas::SetUp();
    // Derivative flags set by one stage on the weight; the objective then
    // becomes the joint cost, whose own evaluation is refused: only the
    // constraints are differenced.
    tipos("DFF ", "DFF ");
    optimisation::intDER();
    ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
    ASSERT_EQ(core::ESCMDA("TFUN", "COSC", 4), 0);
    ASSERT_EQ(core::LIMPIA("IDFO"), 0);
    problems::CIMENTACIONES_TORRE = {};
    antes_ = stripped(reader_test::kEvd).size();
  }
  void TearDown() override {
    problems::CIMENTACIONES_TORRE = {};
    Derivadas::TearDown();
  }
  // What the evolution file received since the set-up.
  std::vector<std::string> evolucion() {
    const std::vector<std::string> e = stripped(reader_test::kEvd);
    return {e.begin() + static_cast<std::ptrdiff_t>(std::min(antes_, e.size())), e.end()};
  }
  std::size_t antes_ = 0;
  bool fatal_en(std::string_view routine) { return has_part(errors(), "Detectado en: " + std::string(routine)); }
};

TEST_F(CostoConjunto, CentralDifferencesWithoutReactionsEndAtTheFirstPerturbedAnalysis) {
  tipos("DFC ", "DFC ");
  optimisation::MP_EDER();
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(fatal_en("DREACS")) << testing::PrintToString(errors());
  EXPECT_FALSE(has(errors(), "Funcion objetivo COSC, no implementada"));
  EXPECT_EQ(problems::CIMENTACIONES_TORRE.variables, 10);
}

TEST_F(CostoConjunto, CentralDifferencesRecordTheActionsOfEveryVariableThenTheFoundationsStepStops) {
  // The reactions of the analyses, as the foundations' steps read them.
  int neq = 0, pos = 0;
  double d = 0.0;
  std::string c;
  ASSERT_EQ(model::inf_pc_a(0, "NEQ ", neq, d, c), 0);
  ASSERT_EQ(core::CREA_C("CR", "D", neq + 4, 1, 1, pos), 0);
  for (int k = 0; k < 4; ++k) core::DA(pos)[neq + k] = 1000.0 * (k + 1);
  tipos("DFC ", "DFC ");
  optimisation::MP_EDER();
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(fatal_en("ESTFOB")) << testing::PrintToString(errors());
  const std::vector<std::string> e = evolucion();
  EXPECT_TRUE(in_order(e, {"ITERACION: 0", std::string("Acciones sobre la cimentación (N)"_l1),
                           "Sensib. (X) Acciones sobre cim. (N) ( 0)", "**AVISO**, Hacen falta sensibilidades",
                           "ejecutar fenul", "Sensibilidades (D) F. Obj. Torre  ( 0)",
                           "Sensibilidades (D) F. Obj. Conj. ( 0)"}))
      << testing::PrintToString(e);
  // One report of the actions and one table, after the last variable.
  EXPECT_EQ(std::count(e.begin(), e.end(), "ITERACION: 0"), 1);
  EXPECT_EQ(std::count(e.begin(), e.end(), "Sensib. (X) Acciones sobre cim. (N) ( 0)"), 1);
  // Reactions that do not change give actions that do not change.
  for (const auto& row : problems::CIMENTACIONES_TORRE.T)
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(row[i], 0.0);
}

TEST_F(CostoConjunto, OtherDifferencesLeaveTheActionsAloneAndEndWithTheFoundationsNotice) {
  const std::vector<double> df = doubles("DF");
  tipos("DFF ", "DFF ");
  optimisation::MP_EDER();
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(fatal_en("ESTFOB"));
  EXPECT_FALSE(fatal_en("DREACS"));
  const std::vector<std::string> e = evolucion();
  EXPECT_FALSE(has(e, "ITERACION: 0"));
  EXPECT_TRUE(in_order(e, {"**AVISO**, Hacen falta sensibilidades", "iteracion 0",
                           "Sensibilidades (D) F. Obj. Torre  ( 0)",
                           "Sensibilidades (P, en N) F. Obj. Cim. ( 0)", "Sensibilidades (D) F. Obj. Conj. ( 0)"}))
      << testing::PrintToString(e);
  EXPECT_EQ(doubles("DF"), df) << "no foundation sensitivities: the gradient stays";
}

TEST_F(Derivadas, TheSpaceTowerWithTheAnalyticOptionsAgreesWithCentralDifferences) {
  prepara(example("torre_analitica.dvt"));
  optimisation::M_FUNCS(1);
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  const int oder = design::busca("ODER");
  EXPECT_EQ(design::lee_texto(oder, 4, 1), "ANA ");
  EXPECT_EQ(design::lee_texto(oder, 4, 3), "AUTO");
  optimisation::intDER();
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  const std::vector<double> df = doubles("DF"), dg = doubles("DG");
  tipos("DFC ", "DFC ");
  optimisation::intDER();
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  const std::vector<double> cdf = doubles("DF"), cdg = doubles("DG");
  for (std::size_t k = 0; k < df.size(); ++k) EXPECT_NEAR(df[k], cdf[k], 1e-5 * (1 + std::fabs(cdf[k]))) << k;
  for (std::size_t k = 0; k < dg.size(); ++k) EXPECT_NEAR(dg[k], cdg[k], 1e-4 * (1 + std::fabs(cdg[k]))) << k;
}

}  // namespace

// ---- the derivative check ------------------------------------------------------------

TEST_F(Derivadas, TheCheckWritesPercentagesWithItsGuards) {
  // Objective: equal, analytic 0 against 0 (kept at -1e-10: 200 %), a sum
  // of 0 (asterisks), and a fifth value on a record of its own.
  std::vector<double> fa{2.0, 0.0, 1.0, 4.0, 1.0}, fn{2.0, 0.0, -1.0, 2.0, 3.0};
  std::vector<double> ra{1.0, 3.0, 2.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}, rn(10, 1.0);
  optimisation::escribe_comparacion(core::FICHSES.IFSAL, fa, fn, ra, rn, 5, 2);
  const std::vector<std::string> r = records(reader_test::kRes);
  const auto at = [&](std::string_view text) {
    return std::find_if(r.begin(), r.end(), [&](const std::string& l) { return l == text; }) - r.begin();
  };
  const auto k = at(" Comparacion Derivadas Funcion Objetivo (%):");
  ASSERT_LT(k + 3, static_cast<long>(r.size())) << testing::PrintToString(r);
  EXPECT_EQ(r[k + 1], " " + std::string(44, '='));
  EXPECT_EQ(r[k + 2], "          0.000000        200.000000  " + std::string(16, '*') + "         66.666667");
  EXPECT_EQ(r[k + 3], "       -100.000000");
  const auto c = at(" Comparacion Derivadas Restricciones (%):");
  ASSERT_LT(c + 5, static_cast<long>(r.size()));
  // A column per variable: constraint 1 has 2 against 1 for variable 2.
  EXPECT_EQ(r[c + 2], "  Rest.:    1");
  EXPECT_EQ(r[c + 3], "          0.000000         66.666667          0.000000          0.000000");
  EXPECT_EQ(r[c + 4], "          0.000000");
  EXPECT_EQ(r[c + 5], "  Rest.:    2");
  EXPECT_EQ(r[c + 6], "        100.000000          0.000000          0.000000          0.000000");
}

TEST_F(Derivadas, TheCheckOfTheAnalyticSensitivitiesAgreesAndPutsTheKindsBack) {
  // The check compares with the derivatives of the last derivative stage.
  tipos("DFC ", "DFC ");
  optimisation::intDER();
  optimisation::MP_COMPDER();
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  EXPECT_EQ(texts("ODER", 4)[0], "DFC");
  EXPECT_EQ(texts("ODER", 4)[1], "DFC");
  // Every percentage of the objective's comparison is within a thousandth of one.
  const std::vector<std::string> r = records(reader_test::kRes);
  const auto k = std::find(r.begin(), r.end(), " Comparacion Derivadas Funcion Objetivo (%):");
  ASSERT_NE(k, r.end());
  int values = 0;
  for (auto l = k + 2; l != r.end() && l->find("Comparacion") == std::string::npos; ++l) {
    std::istringstream in(*l);
    for (double v; in >> v; ++values) EXPECT_LT(std::fabs(v), 1e-3) << *l;
  }
  EXPECT_EQ(values, 10);
}

// ---- the radius of gyration of a buckling constraint ------------------------------------

// A pinned strut of two bars along X in kN and mm, 100 kN of compression,
// its stress checked with buckling, whose thin-walled I section has its
// four dimensions as design variables: the radius of gyration has a
// derivative only for an area variable, so the analytic derivatives refuse
// the section instead of taking the radius as fixed.
TEST_F(Derivadas, BucklingRadiusDerivativeRefusesADesignPropertyThatIsNotAnArea) {
  std::vector<std::string> lines{
      "*CONTROL DEL PROBLEMA", "IDPR = PUNTAL", "IDPU = TOEF", "TIPEJ = OPTIM", "TIPEST = EE_NA", "SISUNI = mmkN",
      "*PARAMETROS DE ANALISIS", ">TIPO DE ANALISIS", "TIPAN = LINE", ">COORDENADAS", "1 0 0 0", "2 3000 0 0",
      "3 6000 0 0", ">RESTRICCIONES", "TODO GX GY GZ", "1 DX DY DZ", "2 DY DZ", "3 DY DZ", ">MATERIALES",
      "1 210 81 0.3 7.85E-8 1.2E-5 0.275", ">PROPIEDADES", "1 5030 0 0 133157 77326917 5633289", ">ELEMENTOS",
      "GRUP BNA", "1 1 2 1 1", "2 2 3 1 1", ">CARGAS", "ESTADO \"Compresion\"", "CARGAS EN NUDOS", "3 -100 0 0",
      ">CARACTERISTICAS DE DISEÑO", "MACROELEMENTOS DE PANDEO", "1 2 1 2", "TIPOS ESTRUCTURALES", "1 11111",
      "TENSIONES MAXIMAS", "1 0.30 0.20 0.275", "*VARIABLES DE DISEÑO", "1 h 200 300 400", "2 b 100 150 200",
      "3 tf 5 10 20", "4 tw 4 7 12", ">PROPIEDADES DE DISEÑO", "1 1 DTDS VL_M 0.0 8"};
  for (int v = 1; v <= 4; ++v)
    for (std::string_view f : {"1.0", "0.0"}) lines.push_back(std::string(f) + " 1 " + std::to_string(v) + " 1.0");
  for (std::string_view l : {">FUNCION OBJETIVO", "TIPF = PESO", ">RESTRICCIONES DE TENSION", "ELEMENTOS RESTRINGIDOS",
                             "TIPO = PANDEO_W ELEMENTOS = 1 2", "*FIN"})
    lines.emplace_back(l);
  prepara(lines);
  optimisation::M_FUNCS(1);
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  tipos("ANA ", "ANA ");
  optimisation::intDER();
  EXPECT_EQ(core::STATUS, 1);
  const std::vector<std::string> e = errors();
  EXPECT_NE(std::find(e.begin(), e.end(), "Tipo de variable *VL_M* no valida"), e.end()) << testing::PrintToString(e);
  EXPECT_NE(std::find(e.begin(), e.end(), "Detectado en: D_RGIRO"), e.end()) << testing::PrintToString(e);
}
