// Pin-jointed bar stiffness: the numeric case, orientations and rigid-body
// modes, the geometric term, and the data notices.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "analysis/element_matrices.hpp"
#include "analysis/truss_bar.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "element_fixture.hpp"

namespace {

using namespace core::literals;
using analysis::posicion_empaquetada;

using TrussBar = elk::ElementFixture;

// The bar's axial stiffness is 1, so each RIG entry checked is a product of two ST entries: (1,1)
// is 0.6·0.6 = 0.36, (1,2) is 0.6·0.8 = 0.48 and (1,4) is -0.6·0.6 = -0.36.
TEST_F(TrussBar, TheNumericCaseInCore) {
  one_bar();
  build();
  ASSERT_EQ(analysis::mrELEMS(), 0);
  EXPECT_EQ(core::STATUS, 0);
  const auto ST = doubles("ST");
  const std::array<double, 6> st = {-0.6, -0.8, 0, 0.6, 0.8, 0};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(ST[static_cast<std::size_t>(i)], st[static_cast<std::size_t>(i)], 1e-15);
  const auto RIG = doubles("RIG");
  // posicion_empaquetada counts from 1, hence the -1 for the C++ index.
  EXPECT_NEAR(RIG[posicion_empaquetada(1, 1, 6) - 1], 0.36, 1e-15);
  EXPECT_NEAR(RIG[posicion_empaquetada(1, 2, 6) - 1], 0.48, 1e-15);
  EXPECT_NEAR(RIG[posicion_empaquetada(1, 4, 6) - 1], -0.36, 1e-15);
  std::vector<double> ril(21, 0.0);
  // The upper triangle is packed row by row, so (1,1), (1,4) and (4,4) fall at 0, 3 and 6 + 5 + 4
  // = 15. Only the two axial freedoms are stiff.
  ril[0] = 1, ril[3] = -1, ril[15] = 1;
  EXPECT_EQ(doubles("RIL"), ril);
  const auto STRI = doubles("STRI");
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(STRI[static_cast<std::size_t>(i)], st[static_cast<std::size_t>(i)], 1e-15);
  // Only translations take part: 4 to 6 are skipped, and the second node starts at 7.
  EXPECT_EQ(ints("ML"), (std::vector<int>{1, 2, 3, 7, 8, 9}));
  EXPECT_FALSE(exists("IERI"));
}

// Symmetric, with the rigid-body motions (three translations and the
// rotations) in its null space, and stiffness 2k along the bar.
TEST_F(TrussBar, AnyOrientationKeepsTheRigidBodyModesInTheNullSpace) {
  // Each row holds X1 then X2. The cases cover bars along X, along negative Z and along Y away
  // from the origin, plus two skew ones.
  const std::array<std::array<double, 6>, 5> bars = {{{0, 0, 0, 2, 0, 0},
                                                      {1, 2, 3, 1, 2, -4},
                                                      {0, 0, 0, 1, 1, 1},
                                                      {-3, 2, 5, 4, -1, 0.5},
                                                      {10, 0, 0, 10, 7, 0}}};
  for (const auto& b : bars) {
    const std::array<double, 3> X1 = {b[0], b[1], b[2]}, X2 = {b[3], b[4], b[5]};
    std::array<double, 6> ST{}, STRI{};
    // A symmetric 6x6 matrix packs into 6·7/2 = 21 values.
    std::array<double, 21> RIL{}, RIG{};
    // This call fills ST as well as returning the length, so it must come before the matrices are
    // computed.
    const double L = analysis::direccion_barra(X1, X2, ST);
    const double E = 7.0, A = 3.0, k = E * A / L;
    analysis::matrices_barra_articulada(E, A, L, 0.0, false, ST, RIL, STRI, RIG);
    const auto K = unpack({RIG.begin(), RIG.end()}, 6);
    // Nodal forces K·u, with K unpacked to 36 values and entry (i, l) at i·6 + l.
    auto apply = [&](const std::array<double, 6>& u) {
      std::array<double, 6> f{};
      for (int i = 0; i < 6; ++i)
        for (int l = 0; l < 6; ++l) f[static_cast<std::size_t>(i)] += K[static_cast<std::size_t>(i * 6 + l)] * u[static_cast<std::size_t>(l)];
      return f;
    };
    for (int d = 0; d < 3; ++d) {  // translations
      std::array<double, 6> u{};
      u[static_cast<std::size_t>(d)] = u[static_cast<std::size_t>(d + 3)] = 1.0;
      // The entries of K grow with k, so the tolerance is scaled by it.
      for (double f : apply(u)) EXPECT_NEAR(f, 0.0, 1e-13 * k);
    }
    // Both ends turn about the origin, so their relative motion is perpendicular to the bar and
    // does not stretch it to first order. For the first bar and ω along Z, node 2 at (2, 0, 0)
    // moves by (0, 2, 0).
    for (int d = 0; d < 3; ++d) {  // rotations u = ω × X
      std::array<double, 3> w{};
      w[static_cast<std::size_t>(d)] = 1.0;
      std::array<double, 6> u{};
      for (int e = 0; e < 2; ++e) {
        const auto& X = e == 0 ? X1 : X2;
        u[static_cast<std::size_t>(3 * e + 0)] = w[1] * X[2] - w[2] * X[1];
        u[static_cast<std::size_t>(3 * e + 1)] = w[2] * X[0] - w[0] * X[2];
        u[static_cast<std::size_t>(3 * e + 2)] = w[0] * X[1] - w[1] * X[0];
      }
      for (double f : apply(u)) EXPECT_NEAR(f, 0.0, 1e-12 * k * 10);
    }
    // Stretching along the bar: K·t = 2k·t with t = ST.
    const auto f = apply(ST);
    // ST holds the unit direction twice, once negated, so tᵀ·t = 2 and k·t·tᵀ·t = 2k·t.
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(f[static_cast<std::size_t>(i)], 2 * k * ST[static_cast<std::size_t>(i)], 1e-13 * k);
    for (int i = 0; i < 6; ++i)
      for (int l = 0; l < 6; ++l)
        EXPECT_EQ(K[static_cast<std::size_t>(i * 6 + l)], K[static_cast<std::size_t>(l * 6 + i)]);
  }
}

TEST_F(TrussBar, GeometricStiffnessOfTheAccumulatedTension) {
  one_bar();
  build();
  input::ParamsAnalisis.TIPAN = "NOLI";
  input::ParamsAnalisis.GFA = "MRG ";
  accumulated_forces(2, 2, {{-2.0, 2.0}});  // FX1 = -N: tension 2
  ASSERT_EQ(analysis::mrELEMS(), 0);
  const auto RIG = doubles("RIG");
  // The bar lies in the XY plane, so its elastic stiffness along Z is zero and these entries show
  // the geometric term alone: tension over length, 2/5 = 0.4.
  EXPECT_NEAR(RIG[posicion_empaquetada(3, 3, 6) - 1], 0.4, 1e-15);
  EXPECT_NEAR(RIG[posicion_empaquetada(3, 6, 6) - 1], -0.4, 1e-15);
  // (I - s·sᵀ) in the plane: (1,1) gains (2/5)·(1 - 0.36).
  EXPECT_NEAR(RIG[posicion_empaquetada(1, 1, 6) - 1], 0.36 + 0.4 * 0.64, 1e-15);
  // The coupling between the ends has the opposite sign: -0.4·(0 - 0.6·0.8) = +0.192, which brings
  // -0.48 to -0.288.
  EXPECT_NEAR(RIG[posicion_empaquetada(1, 5, 6) - 1], -0.48 + 0.4 * 0.48, 1e-15);
  // Local stiffness and recovery row stay elastic.
  EXPECT_DOUBLE_EQ(doubles("RIL")[0], 1.0);
  EXPECT_NEAR(doubles("STRI")[0], -0.6, 1e-15);
}

TEST_F(TrussBar, CoincidentNodesAreANoticeOnly) {
  node(0, 0, 0);
  node(1e-13, 0, 0);
  material(1.0, 0.5);
  property(1.0);
  // A bar is listed as first node, second node, material number and property number, all counted
  // from 1.
  groups.push_back({1, 0, 2, {{1, 2, 1, 1}}, {}, {}});
  lengths = {2.0};
  build();
  ASSERT_EQ(analysis::mrELEMS(), 0);
  const std::string w = warnings();
  EXPECT_NE(w.find("  * AVISO* en datos para el analisis"), std::string::npos);
  EXPECT_NE(w.find("    Existe un elemento (     1 )"), std::string::npos);
  EXPECT_NE(w.find("    con nudos coincidentes o muy próximos"_l1), std::string::npos);
  // The notice gives the distance between the coordinates, not the 2.0 put in lengths.
  EXPECT_NE(w.find("    Longitud elemento=     1.000000E-13"), std::string::npos);
  EXPECT_EQ(core::STATUS, 0);
}

// Mended: a number out of range no longer reads the tables with it, fails
// the step with an ordinary notice and never ends the program.
TEST_F(TrussBar, MaterialAndPropertyOutOfRangeFailTheStepWithOrdinaryNotices) {
  node(0, 0, 0);
  node(3, 4, 0);
  node(6, 0, 0);
  // With one material and one property set, only number 1 is in range. Material 0 tests the lower
  // side, material 7 and property 9 the upper.
  material(5.0, 2.0);
  property(1.0);
  // Enough bad bars that counted fatal notices would have ended the program.
  groups.push_back({1, 0, 2, {{1, 2, 0, 1}, {2, 3, 7, 1}, {1, 3, 1, 9}, {1, 2, 1, 1}, {1, 2, 0, 1}, {1, 2, 0, 1},
                              {1, 2, 0, 1}, {1, 2, 0, 1}}, {}, {}});
  build();
  // Starting from -1 keeps a call that threw from passing as the expected 1.
  int r = -1;
  EXPECT_NO_THROW(r = analysis::mrELEMS());
  EXPECT_EQ(r, 1);
  // The failure shows in the return value and the notices; STATUS stays 0.
  EXPECT_EQ(core::STATUS, 0);
  const std::string e = errors();
  EXPECT_NE(e.find(" ** ERROR ** en datos para el análisis"_l1), std::string::npos);
  EXPECT_NE(e.find("    Material fuera de rango (     0 )"), std::string::npos);
  EXPECT_NE(e.find("    Material fuera de rango (     7 )"), std::string::npos);
  EXPECT_NE(e.find("    Propiedades fuera de rango (     9 )"), std::string::npos);
  EXPECT_NE(e.find("    Para el elemento (     2 )"), std::string::npos);
  EXPECT_EQ(e.find("ERROR FATAL"), std::string::npos);
  // The bad bars keep zero matrices, the good one is computed.
  for (int c : {1, 2, 3, 5, 6, 7, 8})
    for (double v : slot("RIG", c, 21)) EXPECT_EQ(v, 0.0) << "slot " << c;
  // Bar 4 comes after three bad ones, so the loop must carry on past them. Its stiffness is 5·1/5
  // = 1, and 0.6² gives 0.36.
  EXPECT_NEAR(slot("RIG", 4, 21)[0], 0.36, 1e-15);
}

TEST_F(TrussBar, NegativeModulusAndZeroAreaAreNotices) {
  node(0, 0, 0);
  node(2, 0, 0);
  material(-4.0, 1.0);
  property(0.0);
  groups.push_back({1, 0, 2, {{1, 2, 1, 1}}, {}, {}});
  build();
  // Both notices leave the step successful, unlike an out-of-range number.
  ASSERT_EQ(analysis::mrELEMS(), 0);
  const std::string w = warnings();
  EXPECT_NE(w.find(" * ATENCION * en datos para el analisis"), std::string::npos);
  EXPECT_NE(w.find("   Módulo elasticidad negativo"_l1), std::string::npos);
  EXPECT_NE(w.find("  Área cero o negativa       .000  )"_l1), std::string::npos);
  // The product -4·0 is a negative zero in floating point; EXPECT_EQ compares with ==, which
  // treats it as equal to 0.0.
  EXPECT_EQ(doubles("RIG")[0], 0.0);
}

}  // namespace
