// The member stress laws: the stresses of one law point for the section
// kinds and the element angles; an I-section cantilever solved by the
// engine under N and My (σ = N/A ± M/W) down to TEnn and the program's TEN;
// a truss with buckling coefficients; the once-per-computation notices; the
// force laws computed when missing; mixed models; the failures.
#include "results/stress_laws.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "laws_fixture.hpp"
#include "results/law_values.hpp"
#include "results/laws.hpp"

namespace {

using namespace core::literals;
using laws_test::Laws;
using laws_test::Seccion;
using results::SeccionLeyes;
using results::ValoresPunto;

constexpr int SxE = 1, Pa1E = 2, Pa2E = 3, TxyE = 4, TxzE = 5, TEVM = 6;

std::array<double, 24> stresses(const SeccionLeyes& s, const ValoresPunto& v) {
  std::array<double, 24> rec{};
  results::Carencias faltan;
  results::tensiones_punto(s, v, rec, faltan);
  return rec;
}
double at(const std::array<double, 24>& r, int k, int c) { return r[static_cast<std::size_t>(6 * (k - 1) + c - 1)]; }

TEST(StressPoint, TrussBars) {
  SeccionLeyes s;
  s.truss = true;
  s.A = 0.5;
  ValoresPunto v;
  v.F = {10, 7, 7, 7, 7, 7};  // a pinned bar reads N only
  v.w1 = 2;
  v.w2 = 3;
  std::array<double, 24> r = stresses(s, v);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(at(r, k, SxE), 20);
    EXPECT_EQ(at(r, k, Pa1E), 20);  // in tension no buckling
    EXPECT_EQ(at(r, k, Pa2E), 20);
    EXPECT_EQ(at(r, k, TxyE), 0);
    EXPECT_EQ(at(r, k, TxzE), 0);
    EXPECT_EQ(at(r, k, TEVM), 20);
  }
  v.F[0] = -10;
  r = stresses(s, v);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(at(r, k, SxE), -20);
    EXPECT_EQ(at(r, k, Pa1E), -40);
    EXPECT_EQ(at(r, k, Pa2E), -60);
    EXPECT_EQ(at(r, k, TEVM), 20);
  }
}

// A rectangular bar under N and My by its angle: +90 keeps the computed
// points (lever b/2), -90 takes them as 3, 4, 1, 2, 0 as 4, 1, 2, 3 (lever h/2).
TEST(StressPoint, RectangularBarByAngle) {
  SeccionLeyes s;
  s.A = 2;
  s.Iy = 4;
  s.Iz = 1;
  s.b = 2;
  s.h = 6;
  ValoresPunto v;
  v.F = {10, 0, 0, 0, 8, 0};
  const struct {
    double beta, lever;
    std::array<int, 4> signs;  // sign of the bending term at points 1..4
  } cases[] = {{90, 1, {-1, 1, 1, -1}}, {-90, 1, {1, -1, -1, 1}}, {0, 3, {-1, -1, 1, 1}}};
  for (const auto& c : cases) {
    s.beta = c.beta;
    const std::array<double, 24> r = stresses(s, v);
    for (int k = 1; k <= 4; ++k) {
      const double expected = 5 + c.signs[static_cast<std::size_t>(k - 1)] * c.lever * 8 / 4;
      EXPECT_DOUBLE_EQ(at(r, k, SxE), expected) << c.beta << " " << k;
      EXPECT_DOUBLE_EQ(at(r, k, TEVM), std::fabs(expected));
    }
  }
}

// Shear, torsion with the lever of half the larger side, both bending
// moments, and a circular section's lever split by the moment pair.
TEST(StressPoint, ShearTorsionAndCircularSections) {
  SeccionLeyes s;
  s.A = 1;
  s.Ay = 2;
  s.Az = 4;
  s.It = 10;
  s.Iy = 1;
  s.Iz = 1;
  s.b = 2;
  s.h = 6;
  s.beta = 90;
  ValoresPunto v;
  v.F = {0, 6, 8, -5, 0, 2};
  std::array<double, 24> r = stresses(s, v);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_DOUBLE_EQ(at(r, k, TxyE), 3 + 0.5 * 3);  // Vy/Ay + |T/It|·h/2
    EXPECT_DOUBLE_EQ(at(r, k, TxzE), 2 + 0.5 * 3);
  }
  EXPECT_DOUBLE_EQ(at(r, 1, SxE), -2 * 3);  // Mz with lever h/2 (turned), sign of point 1
  EXPECT_DOUBLE_EQ(at(r, 3, SxE), 2 * 3);

  SeccionLeyes c;  // b = h = 0: circular, R = 2
  c.A = 1;
  c.Iy = c.Iz = 4;
  c.De = 4;
  c.It = 8;
  c.beta = 90;
  v.F = {0, 0, 0, 4, 0, 6};  // Mz only: the whole radius on Mz
  r = stresses(c, v);
  EXPECT_NEAR(at(r, 3, SxE), 2 * 6 / 4.0, 1e-9);
  EXPECT_NEAR(at(r, 2, SxE), -2 * 6 / 4.0, 1e-9);
  EXPECT_DOUBLE_EQ(at(r, 1, TxyE), 4 / 8.0 * 2);
  v.F = {0, 0, 0, 0, 6, 0};  // My only
  r = stresses(c, v);
  EXPECT_NEAR(at(r, 2, SxE), 2 * 6 / 4.0, 1e-6);
  EXPECT_NEAR(at(r, 4, SxE), -2 * 6 / 4.0, 1e-6);
  v.F = {0, 0, 0, 0, 3, 4};  // both: the stress of the resultant at point 3
  r = stresses(c, v);
  EXPECT_NEAR(at(r, 3, SxE), 2 * 5 / 4.0, 1e-9);

  c.Iy = 0;  // no Iy but a diameter: no My term, nothing missing to report
  v.F = {0, 0, 0, 0, 6, 0};
  results::Carencias faltan;
  std::array<double, 24> rec{};
  results::tensiones_punto(c, v, rec, faltan);
  EXPECT_EQ(at(rec, 2, SxE), 0);
  EXPECT_FALSE(faltan.bending_y);
  c.De = 0;
  results::tensiones_punto(c, v, rec, faltan);
  EXPECT_TRUE(faltan.bending_y);
  EXPECT_FALSE(faltan.bending_z);
}

// An I-section cantilever, clamped at node 1, pulled by N = 10 and bent by
// a moment 3 about its y axis at its tip: σ = N/A ± M/W at the section
// points all along it, in the laws, the queries, TE01 and the program's TEN.
class ISection : public Laws {
 protected:
  static constexpr double A = 0.01, Iy = 2e-4, h = 0.2, N = 10, M = 3;
  void build(double beta = 0) {
    nodes({{0, 0, 0}, {2, 0, 0}});
    restraints({{1, {1, 1, 1, 1, 1, 1}}});
    const std::vector<Group> g{{2, 2, {{1, 2}}}};
    groups(g);
    lengths(g);
    material(2e5, 8e4);
    sections({{A, 0, 0, 1e-7, Iy, 1e-5, 0.1, h, 0, beta}});
    states(1);
    point_loads(1, {{2, {N, 0, 0, 0, M, 0}}});
  }
};

TEST_F(ISection, StressesAtTheSectionPoints) {
  build();
  analyse();
  ASSERT_EQ(results::LEYES.TensionesCalculadas, 1);
  const double sN = N / A, sM = M / (Iy / (h / 2));
  // β = 0: the points take the values computed for 4, 1, 2, 3.
  const double expected[4] = {sN + sM, sN + sM, sN - sM, sN - sM};
  const results::LeyesTensiones& LT = results::LEYES.LeyTens;
  for (int i = 1; i <= 21; ++i)
    for (int k = 1; k <= 4; ++k) {
      EXPECT_NEAR(LT(1, 1, SxE, i, k), expected[k - 1], 1e-2) << i << " " << k;
      EXPECT_NEAR(LT(1, 1, TEVM, i, k), std::fabs(expected[k - 1]), 1e-2);
      EXPECT_EQ(LT(1, 1, Pa1E, i, k), LT(1, 1, SxE, i, k));
    }
  std::vector<double> v(24);
  double x = -1;
  ASSERT_EQ(results::ValLeyTens(1, 1, 3, 5, 2, v, x), 0);
  EXPECT_DOUBLE_EQ(x, 1.0);
  EXPECT_NEAR(v[0], sN + sM, 1e-2);  // maximum of SxE
  EXPECT_NEAR(v[6], sN - sM, 1e-2);  // minimum of SxE
  ASSERT_EQ(results::ValLeyTens(1, 1, 3, 5, 1, v, x), 0);
  EXPECT_NEAR(v[0], sN + sM, 1e-2);
  double vmax = 0, vmin = 0;
  ASSERT_EQ(results::ExtLeyTens(1, 1, SxE, vmax, vmin), 0);
  EXPECT_NEAR(vmax, sN + sM, 1e-2);
  EXPECT_NEAR(vmin, sN - sM, 1e-2);
  // The bar stresses: the end extremes, in TE01 (6 x 2 x NE) and in TEN.
  const recovery_test::Array te = array("TE01");
  ASSERT_EQ(te.nf, 6);
  ASSERT_EQ(te.nc, 2);
  EXPECT_NEAR(te(1, 1, 1), sN + sM, 1e-2);
  EXPECT_NEAR(te(1, 2, 1), sN + sM, 1e-2);
  const recovery_test::Array ten = array("TEN");
  EXPECT_NEAR(ten(1, 1, 1), sN + sM, 1e-2);
  EXPECT_NEAR(ten(1, 7, 1), sN + sM, 1e-2);
}

// A truss with compressed bars in two cases: the buckling coefficients are
// asked once per bar and computation; when they cannot be had the notice is
// given once per computation (not at every law point).
TEST_F(Laws, BucklingCoefficients) {
  triangle_truss();
  states(2);
  point_loads(1, {{3, {0, -8, 0, 0, 0, 0}}});
  point_loads(2, {{3, {0, -16, 0, 0, 0, 0}}});
  analyse();
  EXPECT_EQ(avs_count("No se pueden calcular los coeficientes de pandeo en el plano 1 ppp"), 1);
  EXPECT_EQ(avs_count("No se pueden calcular los coeficientes de pandeo en el plano 2"), 1);
  EXPECT_EQ(avs_count("   en el elemento:     2. Se ponen a cero"), 2);  // the first compressed bar, both planes
  EXPECT_EQ(avs_count("   Iy =  0.00000E+00   Iz =  0.00000E+00"), 2);
  EXPECT_EQ(avs_count("**AVISO** No hay datos suficientes (falta Iy y/o Iz"), 1);
  const results::LeyesTensiones& LT = results::LEYES.LeyTens;
  EXPECT_NEAR(LT(2, 2, SxE, 5, 1), -20.0, 1e-4);
  EXPECT_EQ(LT(2, 2, Pa1E, 5, 1), 0.0f);  // no coefficient: 0

  int asked = 0;
  results::ENGANCHES_LEYES.Inf_Pandeo = [&](int, std::string_view order, int& IERR, double& w, std::string&) {
    ++asked;
    IERR = 0;
    w = order == "W1  " ? 2.0 : 3.0;
  };
  results::CalculoLeyesTensiones("Todos");
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(asked, 4);  // two compressed bars, two planes
  for (int i : {1, 21}) {
    EXPECT_NEAR(LT(2, 2, Pa1E, i, 3), 2 * -20.0, 1e-4);
    EXPECT_NEAR(LT(3, 1, Pa2E, i, 4), 3 * -10.0, 1e-4);
    EXPECT_NEAR(LT(1, 1, Pa1E, i, 2), 6.0, 1e-5);  // the bar in tension
  }
  EXPECT_EQ(avs_count("**AVISO** No hay datos suficientes (falta Iy y/o Iz"), 2);  // once again
}

// Without force laws (or with laws of other dimensions) the stress laws
// compute them first; a plane model has none; the prefix comes back.
TEST_F(ISection, ForceLawsComputedWhenMissing) {
  build();
  analyse();
  results::LiberaLeyes();
  core::PONPREF("Vort", "ane ");
  results::CalculoLeyesTensiones("Todos");
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(avs_count("Leyes de esfuerzos no calculadas. Se calculan"), 1);
  EXPECT_TRUE(results::LEYES.LeyEsfs.existe());
  EXPECT_EQ(results::LEYES.TensionesCalculadas, 1);
  EXPECT_EQ(prefix(), "Vortane ");
  EXPECT_FALSE(array("TE01").empty());  // under the analysis prefix

  results::LEYES.LeyEsfs.asigna(1, 3, 21, core::Paginas::Pequenas);  // laws of another model
  results::CalculoLeyesTensiones("Todos");
  EXPECT_EQ(avs_count("Leyes de esfuerzos no calculadas. Se calculan"), 2);
  EXPECT_EQ(results::LEYES.LeyEsfs.NHC(), 1);
}

TEST_F(Laws, PlaneModelHasNoStressLaws) {
  nodes({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  groups({{3, 4, {{1, 2, 3, 4}}, 1}});
  states(1);
  results::CalculoLeyesTensiones("Todos");
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_FALSE(results::LEYES.LeyTens.existe());
  EXPECT_EQ(results::LEYES.TensionesCalculadas, 0);
  EXPECT_TRUE(avs().empty());
}

// In a model of bars and plane elements the bars' end stresses go into the
// plane layout of TEnn, which keeps the plane elements' stresses.
TEST_F(Laws, MixedModelKeepsThePlaneStresses) {
  nodes({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  groups({{2, 2, {{1, 2}}}, {3, 4, {{1, 2, 3, 4}}, 1}});
  states(1);
  under_ulvo([] {  // von Mises 42 at the centre of element 2
    int pos = 0;
    ASSERT_EQ(core::CREA("TE01", "D", 10, 9, 2, pos), 0);
    core::DA(pos)[10 * 9 + 8] = 42;
  });
  ASSERT_TRUE(results::asigna_leyes_tensiones(2, 1));
  results::LeyesTensiones& LT = results::LEYES.LeyTens;
  for (int k = 1; k <= 4; ++k) {
    LT(1, 1, SxE, 1, k) = static_cast<float>(k);       // end I: extreme 4
    LT(1, 1, SxE, 21, k) = static_cast<float>(-2 * k);  // end J: extreme -8
  }
  under_ulvo([] { results::mCopiaTensiones("Todos"); });
  const recovery_test::Array a = array("TE01");
  ASSERT_EQ(a.nf, 10);
  ASSERT_EQ(a.nc, 9);
  EXPECT_EQ(a(9, 1, 2), 42);
  EXPECT_EQ(a(1, 1, 1), 4);
  EXPECT_EQ(a(1, 2, 1), -8);

  core::TAMMODELO.HayEPTP = 0;  // bars only: the bar layout
  under_ulvo([] { results::mCopiaTensiones("Simples"); });
  EXPECT_EQ(array("TE01").nf, 6);
}

TEST_F(Laws, OutOfRangeRecords) {
  std::array<double, 24> rec{};
  rec.fill(5);
  EXPECT_EQ(results::TensionesElemento(1, 1, 1, rec), 1);  // no force laws
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(rec[0], 0);
  EXPECT_EQ(avs_count("** ERROR ** En TensionesElemento"), 1);
  ASSERT_TRUE(results::asigna_leyes_esfuerzos(2, 1));
  for (const auto& [e, s, p] : {std::array<int, 3>{3, 1, 1}, {1, 2, 1}, {1, 1, 22}, {0, 1, 1}})
    EXPECT_EQ(results::TensionesElemento(e, s, p, rec), 1);
  double first = 1, last = 1;
  EXPECT_EQ(results::TensExtremosElem(1, 1, 1, first, last), 1);  // no stress laws
  EXPECT_EQ(first, 0);
  ASSERT_TRUE(results::asigna_leyes_tensiones(2, 1));
  EXPECT_EQ(results::TensExtremosElem(1, 1, 7, first, last), 1);
  EXPECT_EQ(results::TensExtremosElem(3, 1, 1, first, last), 1);
  EXPECT_EQ(results::TensExtremosElem(2, 1, 6, first, last), 0);
}

}  // namespace
