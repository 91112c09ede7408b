// Rigid-jointed bar stiffness: the numeric case, end releases against their
// closed forms, shear deformation, orientation and rigid-body modes, the
// stability functions and the geometric stiffness.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "analysis/element_matrices.hpp"
#include "analysis/frame_bar.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "element_fixture.hpp"

namespace {

using namespace core::literals;
using analysis::CoeficientesFlexion;
using analysis::PropiedadesBarra;
using analysis::RigidezAxil;

double K(const std::array<double, 144>& k, int i, int j) { return k[static_cast<std::size_t>((i - 1) * 12 + (j - 1))]; }

class FrameBar : public elk::ElementFixture {
 protected:
  // The bar from (0,0,0) to (L,0,0), auxiliary point (0,1,0): R is the identity.
  void bar_along_x(double L, double E, double G, std::array<double, 6> section, std::array<int, 2> releases = {0, 0}) {
    node(0, 0, 0);
    node(L, 0, 0);
    material(E, G);
    property(section[0], section[1], section[2], section[3], section[4], section[5]);
    groups.push_back({2, 0, 2, {{1, 2, 1, 1, 0}}, {{0, 1, 0}}, {releases}});
  }
  // The local stiffness RIL of slot c, full 12 x 12 row-major.
  std::array<double, 144> local(int c = 1) {
    const auto full = unpack(slot("RIL", c, 78), 12);
    std::array<double, 144> k{};
    std::copy(full.begin(), full.end(), k.begin());
    return k;
  }
};

TEST_F(FrameBar, TheNumericCase) {
  bar_along_x(2.0, 1.0, 0.5, {1, 0, 0, 1, 1, 1});
  build();
  ASSERT_EQ(analysis::mrELEMS(), 0);
  const auto k = local();
  EXPECT_DOUBLE_EQ(K(k, 1, 1), 0.5);
  EXPECT_DOUBLE_EQ(K(k, 2, 2), 1.5);
  EXPECT_DOUBLE_EQ(K(k, 2, 6), 1.5);
  EXPECT_DOUBLE_EQ(K(k, 6, 6), 2.0);
  EXPECT_DOUBLE_EQ(K(k, 6, 12), 1.0);
  EXPECT_DOUBLE_EQ(K(k, 3, 5), -1.5);
  EXPECT_DOUBLE_EQ(K(k, 4, 4), 0.25);
  // R = I: RIG equals RIL, STRI equals K.
  EXPECT_EQ(doubles("RIG"), doubles("RIL"));
  const auto stri = doubles("STRI");
  for (int i = 1; i <= 12; ++i)
    for (int j = 1; j <= 12; ++j) EXPECT_DOUBLE_EQ(stri[static_cast<std::size_t>((j - 1) * 12 + i - 1)], K(k, i, j));
  EXPECT_EQ(ints("ML"), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST_F(FrameBar, ThetaZReleasedAtEndTwo) {
  bar_along_x(2.0, 1.0, 0.5, {1, 0, 0, 1, 1, 1}, {0, 1});
  build();
  ASSERT_EQ(analysis::mrELEMS(), 0);
  const auto k = local();
  EXPECT_DOUBLE_EQ(K(k, 6, 6), 1.5);
  EXPECT_DOUBLE_EQ(K(k, 2, 2), 0.375);
  for (int i = 1; i <= 12; ++i) {
    EXPECT_EQ(K(k, 12, i), 0.0);
    EXPECT_EQ(K(k, i, 12), 0.0);
  }
}

// Each release code's condensed matrix against the closed form of the
// member it makes (EI = EA = GJ = 1, L = 2, shear areas as given).
TEST(FrameReleases, CondensedMatricesMatchTheirClosedForms) {
  const double L = 2.0, EI = 1.0, L2 = L * L, L3 = L2 * L;
  struct Caso {
    int code1, code2;
    double phi;  // shear parameter of the v, θz plane (0: none)
    std::vector<std::tuple<int, int, double>> entries;
  };
  const double phi = 0.3;
  const std::vector<Caso> cases = {
      // pinned at end 2 (θz2): propped cantilever in the v plane
      {0, 1, 0, {{2, 2, 3 * EI / L3}, {2, 6, 3 * EI / L2}, {6, 6, 3 * EI / L}, {2, 8, -3 * EI / L3},
                 {6, 8, -3 * EI / L2}, {8, 8, 3 * EI / L3}, {2, 12, 0}, {12, 12, 0}, {3, 3, 12 * EI / L3}}},
      // pinned at end 1 (θz1)
      {1, 0, 0, {{2, 2, 3 * EI / L3}, {2, 12, 3 * EI / L2}, {12, 12, 3 * EI / L}, {8, 12, -3 * EI / L2},
                 {6, 6, 0}, {2, 6, 0}}},
      // pinned at end 1 about y (θy1): the w plane with its own signs
      {10, 0, 0, {{3, 3, 3 * EI / L3}, {3, 11, -3 * EI / L2}, {11, 11, 3 * EI / L}, {9, 11, 3 * EI / L2},
                  {5, 5, 0}, {2, 2, 12 * EI / L3}}},
      // hinged at both ends in both planes: no bending stiffness left
      {11, 11, 0, {{2, 2, 0}, {3, 3, 0}, {2, 8, 0}, {5, 5, 0}, {6, 6, 0}, {11, 11, 0}, {12, 12, 0}, {1, 1, 0.5}}},
      // torsion free at end 1, axial force free at end 2
      {100, 100000, 0, {{4, 4, 0}, {10, 10, 0}, {4, 10, 0}, {1, 1, 0}, {7, 7, 0}, {1, 7, 0}, {2, 2, 12 * EI / L3}}},
      // θx and θz at end 2 (code 000101)
      {0, 101, 0, {{10, 10, 0}, {4, 4, 0}, {2, 2, 3 * EI / L3}, {12, 12, 0}}},
      // propped cantilever with shear deformation: 12/(4 + φ)·EI/L³
      {0, 1, phi, {{2, 2, 12 / (4 + phi) * EI / L3}, {6, 6, 12 / (4 + phi) * EI / L}, {2, 6, 12 / (4 + phi) * EI / L2}}},
  };
  for (const auto& c : cases) {
    PropiedadesBarra s;
    s.E = 1, s.G = 0.5, s.A = 1, s.It = 1, s.Iy = 1, s.Iz = 1;
    s.Ay = c.phi != 0 ? 12 * EI / (s.G * c.phi * L2) : 0;  // φy = 12 E Iz / (G Ay L²)
    std::array<double, 144> k{};
    analysis::rigidez_local_barra(s, L, 0.0, RigidezAxil::Ninguna, k);
    for (int end = 1; end <= 2; ++end) {
      const auto rel = analysis::gdl_liberados(end == 1 ? c.code1 : c.code2);
      for (int d = 1; d <= 6; ++d)
        if (rel[static_cast<std::size_t>(d - 1)]) {
          EXPECT_TRUE(analysis::condensa_gdl(k, 6 * (end - 1) + d));
        }
    }
    for (const auto& [i, j, v] : c.entries) {
      EXPECT_NEAR(K(k, i, j), v, 1e-14) << "codes " << c.code1 << "/" << c.code2 << " entry " << i << "," << j;
      EXPECT_EQ(K(k, i, j), K(k, j, i));
    }
  }
}

TEST_F(FrameBar, TorsionFreeAtBothEndsIsARigidBodyRelease) {
  node(0, 0, 0);
  node(2, 0, 0);
  material(1.0, 0.5);
  property(1, 0, 0, 1, 1, 1);
  groups.push_back({2, 0, 2, {{1, 2, 1, 1, 0}, {1, 2, 1, 1, 0}}, {{0, 1, 0}, {0, 1, 0}}, {{{100, 100}}, {{0, 0}}}});
  build();
  EXPECT_EQ(analysis::mrELEMS(), 1);
  const std::string e = errors();
  EXPECT_NE(e.find(" ** ERROR ** en cálculo de matrices de rigidez."_l1), std::string::npos);
  EXPECT_NE(e.find("    Movimiento de sólido rígido para el elemento      1, "_l1), std::string::npos);
  EXPECT_NE(e.find("    posiblemente la liberación  4 del nudo extremo      2."_l1), std::string::npos);
  // The next bar of the group is still computed.
  EXPECT_DOUBLE_EQ(local(2)[0], 0.5);
}

TEST(FrameShear, ShearDeformationSoftensTheBending) {
  PropiedadesBarra s;
  s.E = 2.0, s.G = 0.8, s.A = 1, s.Ay = 0.5, s.Az = 0.25, s.It = 1, s.Iy = 3, s.Iz = 1.5;
  const double L = 1.7;
  std::array<double, 144> k{};
  analysis::rigidez_local_barra(s, L, 0.0, RigidezAxil::Ninguna, k);
  const double EIz = s.E * s.Iz, EIy = s.E * s.Iy;
  const double py = 12 * EIz / (s.G * s.Ay * L * L), pz = 12 * EIy / (s.G * s.Az * L * L);
  EXPECT_NEAR(K(k, 2, 2), 12 * EIz / (L * L * L * (1 + py)), 1e-14);
  EXPECT_NEAR(K(k, 6, 6), (4 + py) * EIz / (L * (1 + py)), 1e-14);
  EXPECT_NEAR(K(k, 6, 12), (2 - py) * EIz / (L * (1 + py)), 1e-14);
  EXPECT_NEAR(K(k, 3, 3), 12 * EIy / (L * L * L * (1 + pz)), 1e-14);
  EXPECT_NEAR(K(k, 5, 11), (2 - pz) * EIy / (L * (1 + pz)), 1e-14);
  EXPECT_NEAR(K(k, 3, 5), -6 * EIy / (L * L * (1 + pz)), 1e-14);
}

TEST_F(FrameBar, ShearAreaErrorsAndTheAuxiliaryPoint) {
  node(0, 0, 0);
  node(2, 0, 0);
  node(5, 0, 0);
  node(0, 0, 7);
  material(1.0, 0.5);
  property(1, -1, 0, 1, 1, 1);  // Ay < 0
  property(1, 0, 0, 1, 1, 1);
  groups.push_back({2, 0, 2,
                    {{1, 2, 1, 1, 0}, {1, 2, 1, 2, 0}, {1, 2, 1, 2, 4}},
                    {{0, 1, 0}, {5, 0, 0}, {5, 0, 0}},
                    {}});
  build();
  EXPECT_EQ(analysis::mrELEMS(), 1);
  const std::string e = errors();
  EXPECT_NE(e.find("    Hay una Area a cortante Y  no positiva ( -1.0000000E+00)"), std::string::npos);
  EXPECT_NE(e.find("    con problemas con el punto auxiliar"), std::string::npos);
}

TEST_F(FrameBar, AReferenceNodeTakesPrecedenceOverTheAuxiliaryPoint) {
  node(0, 0, 0);
  node(2, 0, 0);
  node(0, 0, 7);
  material(1.0, 0.5);
  property(1, 0, 0, 1, 1, 1);
  groups.push_back({2, 0, 2, {{1, 2, 1, 1, 3}}, {{5, 0, 0}}, {}});  // CA on the bar's line
  build();
  ASSERT_EQ(analysis::mrELEMS(), 0);
  const auto st = doubles("ST");  // rows x, y, z: y towards node 3 (+Z)
  const std::array<double, 9> R = {1, 0, 0, 0, 0, 1, 0, -1, 0};  // R(i,k) row-major
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(st[static_cast<std::size_t>(k * 3 + i)], R[static_cast<std::size_t>(i * 3 + k)], 1e-15);
}

// Any orientation: RIG symmetric, the six rigid-body motions in its null
// space and in that of STRI, R orthonormal with y towards the reference point.
TEST_F(FrameBar, GlobalStiffnessKeepsTheRigidBodyModes) {
  node(1, 2, 3);
  node(4, -1, 5);
  material(3.0, 1.1);
  property(2, 0.7, 0.9, 0.4, 1.3, 0.8);
  groups.push_back({2, 0, 2, {{1, 2, 1, 1, 0}}, {{2, 5, -1}}, {{0, 10}}});
  build();
  ASSERT_EQ(analysis::mrELEMS(), 0);
  const auto rig = unpack(doubles("RIG"), 12);
  const auto stri = doubles("STRI");
  const auto st = doubles("ST");
  auto r = [&st](int i, int k) { return st[static_cast<std::size_t>((k - 1) * 3 + i - 1)]; };
  for (int i = 1; i <= 3; ++i)
    for (int k = 1; k <= 3; ++k) {
      double dot = 0;
      for (int l = 1; l <= 3; ++l) dot += r(i, l) * r(k, l);
      EXPECT_NEAR(dot, i == k ? 1.0 : 0.0, 1e-14);
    }
  const double y_to_ref = r(2, 1) * (2 - 4) + r(2, 2) * (5 + 1) + r(2, 3) * (-1 - 5);
  EXPECT_GT(y_to_ref, 0.0);
  const std::array<std::array<double, 3>, 2> X = {{{1, 2, 3}, {4, -1, 5}}};
  for (int mode = 0; mode < 6; ++mode) {
    std::array<double, 12> u{};
    for (int end = 0; end < 2; ++end) {
      if (mode < 3) {
        u[static_cast<std::size_t>(6 * end + mode)] = 1.0;
      } else {
        std::array<double, 3> w{};
        w[static_cast<std::size_t>(mode - 3)] = 1.0;
        const auto& x = X[static_cast<std::size_t>(end)];
        u[static_cast<std::size_t>(6 * end + 0)] = w[1] * x[2] - w[2] * x[1];
        u[static_cast<std::size_t>(6 * end + 1)] = w[2] * x[0] - w[0] * x[2];
        u[static_cast<std::size_t>(6 * end + 2)] = w[0] * x[1] - w[1] * x[0];
        for (int k = 0; k < 3; ++k) u[static_cast<std::size_t>(6 * end + 3 + k)] = w[static_cast<std::size_t>(k)];
      }
    }
    for (int i = 0; i < 12; ++i) {
      double f = 0, g = 0;
      for (int l = 0; l < 12; ++l) {
        f += rig[static_cast<std::size_t>(i * 12 + l)] * u[static_cast<std::size_t>(l)];
        g += stri[static_cast<std::size_t>(l * 12 + i)] * u[static_cast<std::size_t>(l)];
      }
      EXPECT_NEAR(f, 0.0, 1e-13) << "mode " << mode;
      EXPECT_NEAR(g, 0.0, 1e-13) << "mode " << mode;
    }
  }
  for (int i = 0; i < 12; ++i)
    for (int l = 0; l < 12; ++l) EXPECT_EQ(rig[static_cast<std::size_t>(i * 12 + l)], rig[static_cast<std::size_t>(l * 12 + i)]);
}

// ---- stability functions ----------------------------------------------------------

TEST(StabilityFunctions, SeriesAndClosedFormsAgreeAcrossTheSwitch) {
  for (bool comp : {true, false}) {
    for (double l : {0.3, 0.4, 0.45, analysis::kLambdaSerie}) {
      const CoeficientesFlexion s = analysis::funciones_estabilidad_serie(l, comp);
      const CoeficientesFlexion c = analysis::funciones_estabilidad_cerradas(l, comp);
      EXPECT_NEAR(s.c12, c.c12, 1e-12 * 12) << l;
      EXPECT_NEAR(s.c6, c.c6, 1e-12 * 6) << l;
      EXPECT_NEAR(s.c4, c.c4, 1e-12 * 4) << l;
      EXPECT_NEAR(s.c2, c.c2, 1e-12 * 2) << l;
    }
    // Continuous at the switch: just below it (series) and at it (closed forms).
    const double below = std::nextafter(analysis::kLambdaSerie, 0.0);
    const auto a = analysis::funciones_estabilidad(below, comp);
    const auto b = analysis::funciones_estabilidad(analysis::kLambdaSerie, comp);
    EXPECT_NEAR(a.c12, b.c12, 1e-13 * 12);
    EXPECT_NEAR(a.c4, b.c4, 1e-13 * 4);
    EXPECT_NEAR(a.c2, b.c2, 1e-13 * 2);
  }
}

TEST(StabilityFunctions, IdentitiesAndKnownValues) {
  // c6 = c4 + c2 and c12 = 2·c6 ∓ λ² (compression, tension), on both sides of the switch.
  for (bool comp : {true, false})
    for (double l : {1e-3, 0.2, 0.49, 0.8, 1.5, 3.0}) {
      const auto c = analysis::funciones_estabilidad(l, comp);
      EXPECT_NEAR(c.c6, c.c4 + c.c2, 1e-12 * 6) << l;
      EXPECT_NEAR(c.c12, 2 * c.c6 + (comp ? -l * l : l * l), 1e-11 * 12) << l;
    }
  // At λ = π in compression: the Euler load of the pinned bar, c4 = c2 = π²/4, c12 = 0.
  const double pi = std::numbers::pi;
  const auto e = analysis::funciones_estabilidad(pi, true);
  EXPECT_NEAR(e.c4, pi * pi / 4, 1e-12);
  EXPECT_NEAR(e.c2, pi * pi / 4, 1e-12);
  EXPECT_NEAR(e.c6, pi * pi / 2, 1e-12);
  EXPECT_NEAR(e.c12, 0.0, 1e-12);
}

// Mended: just above the switch-on ratio the stiffness of a short bar keeps
// its digits (the closed forms gave c12 = 2.23 in place of 12 here).
TEST(StabilityFunctions, SmallAxialForceOnAShortBarTendsToTheElasticMatrix) {
  PropiedadesBarra s;
  s.E = 1, s.G = 1, s.A = 1, s.It = 1, s.Iy = 1, s.Iz = 1;
  const double L = 0.1, P = 1.0001e-6;
  std::array<double, 144> fest{}, elastic{};
  analysis::rigidez_local_barra(s, L, P, RigidezAxil::FuncionesEstabilidad, fest);
  analysis::rigidez_local_barra(s, L, 0.0, RigidezAxil::Ninguna, elastic);
  const double lam2 = L * L * P;
  EXPECT_NEAR(K(fest, 2, 2) * L * L * L, 12 - 1.2 * lam2, 1e-13);
  EXPECT_NEAR(K(fest, 6, 6) * L, 4 - 2 * lam2 / 15, 1e-13);
  EXPECT_NEAR(K(fest, 6, 12) * L, 2 + lam2 / 30, 1e-13);
  for (int i = 1; i <= 12; ++i)
    for (int j = 1; j <= 12; ++j) EXPECT_NEAR(K(fest, i, j), K(elastic, i, j), 2e-9 * std::abs(K(elastic, i, j)) + 1e-12);
  // At the ratio 1.0E-6 exactly the coefficients stay 12, 6, 4, 2.
  std::array<double, 144> at{};
  analysis::rigidez_local_barra(s, 1.0, 1.0e-6, RigidezAxil::FuncionesEstabilidad, at);
  EXPECT_EQ(K(at, 2, 2), 12.0);
  EXPECT_EQ(K(at, 6, 12), 2.0);
}

TEST_F(FrameBar, AxialForceFromTheAccumulatedForcesThroughTheStep) {
  // EIz = EIy = 1, L = 2, compression P = 0.25 gives λ = 1.
  bar_along_x(2.0, 1.0, 0.5, {1, 0, 0, 1, 1, 1});
  build();
  input::ParamsAnalisis.TIPAN = "NOLI";
  input::ParamsAnalisis.GFA = "FEST";
  accumulated_forces(12, 1, {{0.25, 0, 0, 0, 0, 0, -0.25, 0, 0, 0, 0, 0}});
  ASSERT_EQ(analysis::mrELEMS(), 0);
  const auto c = analysis::funciones_estabilidad_cerradas(1.0, true);
  const auto k = local();
  EXPECT_NEAR(K(k, 2, 2), c.c12 / 8, 1e-15);
  EXPECT_NEAR(K(k, 3, 5), -c.c6 / 4, 1e-15);
  EXPECT_NEAR(K(k, 6, 6), c.c4 / 2, 1e-15);
  EXPECT_NEAR(K(k, 6, 12), c.c2 / 2, 1e-15);
  EXPECT_DOUBLE_EQ(K(k, 1, 1), 0.5);
}

// Mended: "MRG" gives frame bars their elastic stiffness plus the geometric
// term, which agrees with the stability functions to first order in P.
TEST_F(FrameBar, GeometricStiffnessOptionKeepsTheElasticStiffness) {
  bar_along_x(2.0, 1.0, 0.5, {1, 0, 0, 1, 1, 1});
  build();
  input::ParamsAnalisis.TIPAN = "NOLI";
  input::ParamsAnalisis.GFA = "MRG ";
  accumulated_forces(12, 1, {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
  ASSERT_EQ(analysis::mrELEMS(), 0);
  auto k = local();
  EXPECT_DOUBLE_EQ(K(k, 1, 1), 0.5);  // no axial force: the elastic matrix
  EXPECT_DOUBLE_EQ(K(k, 2, 2), 1.5);
  EXPECT_DOUBLE_EQ(K(k, 6, 12), 1.0);

  PropiedadesBarra s;
  s.E = 1, s.G = 0.5, s.A = 1, s.It = 1, s.Iy = 1, s.Iz = 2;
  const double L = 2.0, P = 0.05 * 0.05 / (L * L);  // λ = 0.05 in the y plane
  std::array<double, 144> mrg{}, fest{};
  analysis::rigidez_local_barra(s, L, P, RigidezAxil::MatrizGeometrica, mrg);
  analysis::rigidez_local_barra(s, L, P, RigidezAxil::FuncionesEstabilidad, fest);
  for (int i = 1; i <= 12; ++i)
    for (int j = 1; j <= 12; ++j) EXPECT_NEAR(K(mrg, i, j), K(fest, i, j), 1e-8 * (std::abs(K(fest, i, j)) + 1e-3));
  // Compression softens, tension stiffens.
  std::array<double, 144> ten{};
  analysis::rigidez_local_barra(s, L, -P, RigidezAxil::MatrizGeometrica, ten);
  EXPECT_LT(K(mrg, 3, 3), 12.0 / 8);
  EXPECT_GT(K(ten, 3, 3), 12.0 / 8);
  EXPECT_NEAR(K(mrg, 3, 3), 12.0 / 8 - 1.2 * P / L, 1e-15);
}

}  // namespace
