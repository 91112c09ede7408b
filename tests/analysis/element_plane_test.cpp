// Plane element stiffness: the unit square in plane stress and plane strain,
// the patch test of 4- and 8-node elements, the data errors and the
// iso-line modulus factors.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>

#include "analysis/element_matrices.hpp"
#include "analysis/plane_element.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "element_fixture.hpp"

namespace {

using namespace core::literals;
using analysis::posicion_empaquetada;

// Builds small plane-element models through the fixture, runs analysis::mrELEMS on them and checks
// the arrays it leaves against closed-form values. Each model test fills nodes, material, property
// and groups first, then calls build(), then mrELEMS(), and only then reads RIG, DBST, DBNE, ST or
// ML. The stiffness checks read packed triangles through entrada_empaquetada, while the stress
// checks multiply DBST or DBNE by element displacements. One separate test calls the shape
// functions directly, and others look for the text of rejected data in errors(). Tests that loop
// over several models reset the fixture by hand between them.
class PlaneElement : public elk::ElementFixture {
 protected:
  // The unit square (0,0), (1,0), (1,1), (0,1); E = 1, ν = 0.25, t from PROE.
  void unit_square(int plane_kind, double nu = 0.25, double t = 1.0, bool clockwise = false) {
    node(0, 0);
    node(1, 0);
    node(1, 1);
    node(0, 1);
    material(1.0, 0.0, nu);
    property(t);
    // The row holds the four corners, then the material number and a final 1. Listing the corners
    // as 1, 4, 3, 2 reverses the sense of travel and so the sign of the Jacobian.
    std::vector<int> row = clockwise ? std::vector<int>{1, 4, 3, 2, 1, 1} : std::vector<int>{1, 2, 3, 4, 1, 1};
    groups.push_back({3, plane_kind, 4, {row}, {}, {}});
  }
  // Valid for four-node elements only: 4 nodes x 3 translations give 12 rows, and the packed
  // triangle has 12·13/2 = 78 entries. Indices i and k start at 1, so X of node a is row 3(a-1)+1;
  // rig(1, 4) couples X of node 1 with X of node 2.
  double rig(int i, int k, int c = 1) {
    const auto r = slot("RIG", c, 78);
    return analysis::entrada_empaquetada(r, i, k, 12);
  }
};

TEST_F(PlaneElement, UnitSquareInPlaneStress) {
  unit_square(1);
  build();
  ASSERT_EQ(analysis::mrELEMS(), 0);
  // With d11 = 1/(1 - 0.0625) = 16/15 and d33 = 0.375·d11, the exact integral is (d11 + d33)/3 =
  // (16/15)·(1.375/3) = 22/45.
  EXPECT_NEAR(rig(1, 1), 22.0 / 45, 1e-15);
  EXPECT_NEAR(rig(1, 2), 1.0 / 6, 1e-15);
  EXPECT_NEAR(rig(1, 4), -13.0 / 45, 1e-15);
  EXPECT_NEAR(rig(1, 7), -11.0 / 45, 1e-15);
  EXPECT_EQ(rig(3, 3), 0.0);  // the Z translation
  // The stress matrix at the centre: σx from the X translation of node 1.
  const auto dbne = slot("DBNE", 1, 3 * 12 * 5);
  // Each point takes 3 x 12 values, so offset 3·12·4 skips the four nodal points and lands on the
  // fifth, the centre. There dN1/dx = -0.5, multiplied by d11.
  EXPECT_NEAR(dbne[3 * 12 * 4], -0.5 / (1 - 0.0625), 1e-15);
  const auto st = doubles("ST");
  EXPECT_EQ(st, (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
  // Equations are numbered six per node while the element uses only the three translations, so
  // node 2 starts at 7 and node 3 at 13.
  EXPECT_EQ(ints("ML"), (std::vector<int>{1, 2, 3, 7, 8, 9, 13, 14, 15, 19, 20, 21}));
}

TEST_F(PlaneElement, UnitSquareInPlaneStrainIgnoresTheThickness) {
  unit_square(2, 0.25, 5.0);
  build();
  ASSERT_EQ(analysis::mrELEMS(), 0);
  // Here d11 = 0.75/(1.25·0.5) = 1.2 and d33 = 0.4, so the entry is 1.6/3 = 8/15. Had the
  // thickness of 5 counted, it would be five times larger.
  EXPECT_NEAR(rig(1, 1), 8.0 / 15, 1e-15);
}

// The patch test: on a patch of distorted elements, a linear displacement
// field leaves no force at the interior nodes, and every stress matrix gives
// the constant stress D·ε, for 4- and 8-node elements in both plane kinds.
TEST_F(PlaneElement, PatchTestReproducesAConstantStrainField) {
  for (int n : {4, 8}) {
    for (int kind : {1, 2}) {
      SCOPED_TRACE(testing::Message() << n << " nodes, plane kind " << kind);
      // gtest sets the fixture up once per test, so each combination resets it here; otherwise
      // nodes and groups would pile up from one pass to the next.
      TearDown();
      SetUp();
      // Corner grid 3 x 3, its inner point and edge points moved.
      const std::array<std::array<double, 2>, 9> P = {
          {{0, 0}, {1.2, 0}, {2, 0}, {0, 1.1}, {1.15, 0.85}, {2, 0.8}, {0, 2}, {0.9, 2}, {2, 2}}};
      for (const auto& p : P) node(p[0], p[1]);
      std::map<std::pair<int, int>, int> mid;
      // Returns the node halfway along edge a-b, creating it on first use. The key is the sorted
      // pair, so two elements that run along an edge in opposite directions get the same node;
      // separate nodes would leave the patch unconnected there.
      auto midside = [&](int a, int b) {
        const auto key = std::minmax(a, b);
        auto it = mid.find(key);
        if (it != mid.end()) return it->second;
        const auto& pa = nodes[static_cast<std::size_t>(a - 1)];
        const auto& pb = nodes[static_cast<std::size_t>(b - 1)];
        const int id = node((pa[0] + pb[0]) / 2, (pa[1] + pb[1]) / 2);
        mid[key] = id;
        return id;
      };
      material(3.0, 0.0, 0.3);
      property(0.7);
      elk::Grupo g{3, kind, n, {}, {}, {}};
      const std::array<std::array<int, 4>, 4> quads = {{{1, 2, 5, 4}, {2, 3, 6, 5}, {5, 6, 9, 8}, {4, 5, 8, 7}}};
      for (const auto& q : quads) {
        std::vector<int> row(q.begin(), q.end());
        // Mid-side nodes follow the corners in side order, the last side wrapping back to the
        // first corner: quad 1, 2, 5, 4 adds the middles of 1-2, 2-5, 5-4 and 4-1.
        if (n == 8)
          for (int s = 0; s < 4; ++s) row.push_back(midside(q[static_cast<std::size_t>(s)], q[static_cast<std::size_t>((s + 1) % 4)]));
        row.push_back(1);
        row.push_back(1);
        g.rows.push_back(row);
      }
      groups.push_back(g);
      build();
      ASSERT_EQ(analysis::mrELEMS(), 0);

      const int NU = static_cast<int>(nodes.size()), neq = 6 * NU, m = 3 * n;
      // The gradients give εx = 0.02, εy = 0.04 and γxy = -0.03 + 0.05 = 0.02. The constants 0.1
      // and -0.2 are a rigid translation, which must add no stress.
      auto u_of = [](double x, double y, int k) {
        return k == 0 ? 0.1 + 0.02 * x - 0.03 * y : k == 1 ? -0.2 + 0.05 * x + 0.04 * y : 0.0;
      };
      std::vector<double> U(static_cast<std::size_t>(neq)), F(static_cast<std::size_t>(neq));
      for (int r = 0; r < NU; ++r)
        for (int k = 0; k < 3; ++k)
          U[static_cast<std::size_t>(6 * r + k)] = u_of(nodes[static_cast<std::size_t>(r)][0], nodes[static_cast<std::size_t>(r)][1], k);
      const auto ML = ints("ML");
      // D·ε with ε = (0.02, 0.04, 0.02).
      const double E = 3.0, nu = 0.3;
      double d11, d12, d33;
      if (kind == 1) {
        d11 = E / (1 - nu * nu), d12 = nu * d11, d33 = (1 - nu) * d11 / 2;
      } else {
        d11 = E * (1 - nu) / ((1 + nu) * (1 - 2 * nu)), d12 = nu * d11 / (1 - nu), d33 = d11 * (1 - 2 * nu) / (2 * (1 - nu));
      }
      const std::array<double, 3> sigma = {d11 * 0.02 + d12 * 0.04, d12 * 0.02 + d11 * 0.04, d33 * 0.02};
      for (int c = 1; c <= 4; ++c) {
        const auto r = slot("RIG", c, static_cast<std::size_t>(m * (m + 1) / 2));
        std::vector<double> ue(static_cast<std::size_t>(m));
        // Gathers the element's displacements from the global vector. ML holds m equation numbers
        // per element, counted from 1, hence the -1 on the stored value as well as on the
        // position.
        for (int i = 1; i <= m; ++i) ue[static_cast<std::size_t>(i - 1)] = U[static_cast<std::size_t>(ML[static_cast<std::size_t>((c - 1) * m + i - 1)] - 1)];
        for (int i = 1; i <= m; ++i) {
          double f = 0;
          for (int k = 1; k <= m; ++k) f += analysis::entrada_empaquetada(r, i, k, m) * ue[static_cast<std::size_t>(k - 1)];
          // Adds the element's forces into the global vector through the same ML entries, so that
          // contributions of neighbouring elements can cancel at shared nodes.
          F[static_cast<std::size_t>(ML[static_cast<std::size_t>((c - 1) * m + i - 1)] - 1)] += f;
        }
        // DBST holds four Gauss points for either node count, DBNE the n nodes plus the centre, so
        // 5 or 9 points.
        for (auto [name, points] : {std::pair{"DBST", 4}, std::pair{"DBNE", n + 1}}) {
          const auto db = slot(name, c, static_cast<std::size_t>(3 * m * points));
          for (int p = 0; p < points; ++p)
            for (int l = 0; l < 3; ++l) {
              double s = 0;
              // Within a point the three stress components of one degree of freedom are adjacent,
              // so k steps by 3 and l picks σx, σy or τxy.
              for (int k = 0; k < m; ++k) s += db[static_cast<std::size_t>(p * 3 * m + 3 * k + l)] * ue[static_cast<std::size_t>(k)];
              EXPECT_NEAR(s, sigma[static_cast<std::size_t>(l)], 1e-14) << name << " element " << c << " point " << p + 1;
            }
        }
      }
      // Interior nodes: the centre (5) and, for 8 nodes, the mid-sides of the inner edges.
      std::vector<int> interior = {5};
      if (n == 8)
        for (auto [a, b] : {std::pair{2, 5}, std::pair{4, 5}, std::pair{5, 6}, std::pair{5, 8}}) interior.push_back(mid.at(std::minmax(a, b)));
      for (int r : interior)
        for (int k = 0; k < 2; ++k) EXPECT_NEAR(F[static_cast<std::size_t>(6 * (r - 1) + k)], 0.0, 1e-14) << "node " << r;
      // The boundary is loaded (the field is not trivially zero).
      double boundary = 0;
      // The sum includes the interior nodes, but those were just shown to be zero within 1e-14, so
      // only boundary forces can lift it above 1e-3.
      for (double f : F) boundary += std::abs(f);
      EXPECT_GT(boundary, 1e-3);
    }
  }
}

TEST_F(PlaneElement, ATriangleStoredWithItsFirstNodeRepeatedHasItsStressAtEveryNode) {
  // The mesh generator's triangles are four-node elements a b c a: their
  // strain is constant, also at the corner where the two a's meet.
  node(0, 0);
  node(2, 0.5);
  node(0.5, 1.5);
  material(3.0, 0.0, 0.3);
  property(1.0);
  // Repeating node 1 shrinks the side between local nodes 4 and 1 to a point. The Jacobian
  // determinant is zero there, so the stress matrix at those two nodes cannot come from plainly
  // inverting the Jacobian.
  groups.push_back({3, 1, 4, {{1, 2, 3, 1, 1, 1}}, {}, {}});
  build();
  ASSERT_EQ(analysis::mrELEMS(), 0);
  const auto u_of = [](double x, double y, int k) { return k == 0 ? 0.02 * x - 0.03 * y : k == 1 ? 0.05 * x + 0.04 * y : 0.0; };
  const auto ML = ints("ML");
  std::vector<double> ue(12);
  for (int a = 0; a < 4; ++a)
    for (int k = 0; k < 3; ++k) {
      // Local node 4 is node 1 again and must take the same displacement.
      const auto& p = nodes[static_cast<std::size_t>(a == 3 ? 0 : a)];
      ue[static_cast<std::size_t>(3 * a + k)] = u_of(p[0], p[1], k);
    }
  const double d11 = 3.0 / (1 - 0.09), d12 = 0.3 * d11, d33 = 0.7 * d11 / 2;
  const std::array<double, 3> sigma = {d11 * 0.02 + d12 * 0.04, d12 * 0.02 + d11 * 0.04, d33 * 0.02};
  const auto db = slot("DBNE", 1, 3 * 12 * 5);
  for (int p = 0; p < 5; ++p)
    for (int l = 0; l < 3; ++l) {
      double s = 0;
      for (int k = 0; k < 12; ++k) s += db[static_cast<std::size_t>(p * 36 + 3 * k + l)] * ue[static_cast<std::size_t>(k)];
      EXPECT_NEAR(s, sigma[static_cast<std::size_t>(l)], 1e-12) << "point " << p + 1 << " component " << l + 1;
    }
}

// Every node count from 4 to 8 interpolates a linear field exactly.
TEST(PlaneShapes, PartitionOfUnityAndLinearCompleteness) {
  for (int n = 4; n <= 8; ++n)
    for (auto [xi, eta] : {std::pair{0.3, -0.7}, std::pair{-0.9, 0.2}, std::pair{0.0, 0.0}}) {
      std::array<double, 8> N{};
      std::array<double, 16> dN{};
      analysis::FFEPTD(xi, eta, n, N, dN);
      double s = 0, ds = 0, de = 0;
      // dN stores the ξ and η derivatives of each function as a pair. The functions sum to 1
      // everywhere, so both derivative sums must vanish.
      for (int a = 0; a < n; ++a) s += N[static_cast<std::size_t>(a)], ds += dN[static_cast<std::size_t>(2 * a)], de += dN[static_cast<std::size_t>(2 * a + 1)];
      EXPECT_NEAR(s, 1.0, 1e-15);
      EXPECT_NEAR(ds, 0.0, 1e-15);
      EXPECT_NEAR(de, 0.0, 1e-15);
      // Nodes on their natural positions: Σ N ξa = ξ.
      double x = 0;
      for (int a = 1; a <= n; ++a) x += N[static_cast<std::size_t>(a - 1)] * analysis::coordenadas_naturales(a)[0];
      EXPECT_NEAR(x, xi, 1e-15);
      // Each function is 1 at its own node.
      for (int a = 1; a <= n; ++a) {
        const auto p = analysis::coordenadas_naturales(a);
        std::array<double, 8> Na{};
        // Na is a fresh array so that N stays intact; dN is only scratch here, its sums having
        // been checked already.
        analysis::FFEPTD(p[0], p[1], n, Na, dN);
        for (int b = 1; b <= n; ++b) EXPECT_NEAR(Na[static_cast<std::size_t>(b - 1)], a == b ? 1.0 : 0.0, 1e-15);
      }
    }
}

TEST_F(PlaneElement, ClockwiseCornersAreADistortedElement) {
  unit_square(1, 0.25, 1.0, true);
  build();
  EXPECT_EQ(analysis::mrELEMS(), 1);
  const std::string e = errors();
  EXPECT_NE(e.find(" ** ERROR ** en datos para análisis"_l1), std::string::npos);
  EXPECT_NE(e.find("    Elemento          1 muy distorsionado"), std::string::npos);
  // The unit square has a quarter of the area of the natural square (side 2), so the determinant
  // is 0.25 in size, negative for the reversed order.
  EXPECT_NE(e.find("    Determinante del Jacobiano =  -0.250E+00"), std::string::npos);
  EXPECT_NE(e.find("coor = "), std::string::npos);
  EXPECT_NE(e.find("dh   = "), std::string::npos);
  EXPECT_NE(e.find("jaco ="), std::string::npos);
}

TEST_F(PlaneElement, DataErrorsStopTheGroup) {
  struct Caso {
    double nu, t, z;
    int plane_kind, material;
    std::string_view line;
  };
  // Each case spoils one value of an otherwise valid square. An offset of 1e-9 already counts as
  // out of plane, and ν = 0.5 is tried in plane strain, where 1 - 2ν would be a zero divisor.
  const std::vector<Caso> cases = {
      {0.25, 1, 1e-9, 1, 1, "    Nudo          3 fuera del plano XOY (Z=  1.0000000E-09)"},
      {0.0, 1, 0, 1, 1, "    Módulo de Poisson no válido (  0.0000000E+00)"_l1},
      {0.5, 1, 0, 2, 1, "    Módulo de Poisson no válido (  5.0000000E-01)"_l1},
      {0.25, 0, 0, 1, 1, "    Hay un espesor no positivo (  0.0000000E+00)"},
      {0.25, 1, 0, 1, 2, "    Hay un numero de grupo de material fuera de rango (          2)"},
      {0.25, 1, 0, 7, 1, "    Tipo de elemento plano no válido (          7)"_l1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    TearDown();
    SetUp();
    node(0, 0);
    node(1, 0);
    node(1, 1, c.z);
    node(0, 1);
    material(1.0, 0.0, c.nu);
    property(c.t);
    groups.push_back({3, c.plane_kind, 4, {{1, 2, 3, 4, c.material, 1}}, {}, {}});
    build();
    EXPECT_EQ(analysis::mrELEMS(), 1);
    EXPECT_NE(errors().find(c.line), std::string::npos) << errors();
  }
}

// Plane stress divides by 1 - ν² = 0.75 instead of 1 - 2ν, so the same ratio is valid here.
TEST_F(PlaneElement, PoissonRatioOneHalfIsAcceptedInPlaneStress) {
  unit_square(1, 0.5);
  build();
  EXPECT_EQ(analysis::mrELEMS(), 0);
}

TEST_F(PlaneElement, IsoLineFactorsScaleTheModulus) {
  unit_square(1);
  build();
  ASSERT_EQ(analysis::mrELEMS(), 0);
  const auto rig1 = doubles("RIG"), dbst1 = doubles("DBST"), dbne1 = doubles("DBNE");

  analysis::ISOLINEAS.EnCurso = 1;
  analysis::ISOLINEAS.NumFactores = 1;
  analysis::ISOLINEAS.F = {1, 2, 3, 4};
  // With EGAUSS off, the four factors act as one average, (1+2+3+4)/4 = 2.5, on the stiffness and
  // on both stress matrices.
  analysis::ISOLINEAS.EGAUSS = false;
  ASSERT_EQ(analysis::mrELEMS(), 0);
  const auto rig2 = doubles("RIG"), dbst2 = doubles("DBST"), dbne2 = doubles("DBNE");
  for (std::size_t i = 0; i < rig1.size(); ++i) EXPECT_NEAR(rig2[i], 2.5 * rig1[i], 1e-15);
  for (std::size_t i = 0; i < dbst1.size(); ++i) EXPECT_NEAR(dbst2[i], 2.5 * dbst1[i], 1e-15);
  for (std::size_t i = 0; i < dbne1.size(); ++i) EXPECT_NEAR(dbne2[i], 2.5 * dbne1[i], 1e-15);

  analysis::ISOLINEAS.EGAUSS = true;
  ASSERT_EQ(analysis::mrELEMS(), 0);
  const auto dbst3 = doubles("DBST"), dbne3 = doubles("DBNE");
  // With EGAUSS on, each Gauss point takes its own factor: the 36 values of the third point are
  // three times the baseline. RIG is not compared here because unequal factors do not make it a
  // plain multiple of rig1.
  for (int g = 0; g < 4; ++g)
    for (int k = 0; k < 36; ++k)
      EXPECT_NEAR(dbst3[static_cast<std::size_t>(36 * g + k)], (g + 1) * dbst1[static_cast<std::size_t>(36 * g + k)], 1e-15);
  EXPECT_EQ(dbne3, dbne1);
  // Equal factors per Gauss point scale the stiffness alone.
  analysis::ISOLINEAS.F = {2, 2, 2, 2};
  ASSERT_EQ(analysis::mrELEMS(), 0);
  const auto rig4 = doubles("RIG");
  for (std::size_t i = 0; i < rig1.size(); ++i) EXPECT_NEAR(rig4[i], 2 * rig1[i], 1e-15);
  EXPECT_EQ(doubles("DBNE"), dbne1);
}

}  // namespace
