// The stand-alone kernels: elimination with complete pivoting and the
// single-precision simplex on its module storage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/units.hpp"
#include "solvers/kernels/elimination.hpp"
#include "solvers/kernels/simplex.hpp"

namespace {

using solvers::kernels::ELIMPC;

TEST(ELIMPC, SistemasEnterosPequenos) {
  struct Caso {
    int n;
    std::vector<double> A, x;  // A by columns; b = A x
  };
  const std::vector<Caso> casos = {
      {1, {4}, {-3}},
      {2, {0, 2, 3, 1}, {2, -1}},  // a zero first element: the pivot is found elsewhere
      {3, {2, 1, -1, 1, 3, 2, 1, -1, 4}, {1, 2, 3}},
      {4, {1, 2, 0, 1, 0, 1, 3, 2, 4, 0, 1, -1, 2, 1, 0, 5}, {-1, 0, 2, 1}},
  };
  for (const Caso& c : casos) {
    std::vector<double> b(c.n, 0.0);
    for (int i = 0; i < c.n; ++i)
      for (int j = 0; j < c.n; ++j) b[i] += c.A[i + j * c.n] * c.x[j];
    int info = 99;
    ELIMPC(b, c.A, c.n, info);
    EXPECT_EQ(info, 0) << c.n;
    for (int i = 0; i < c.n; ++i) EXPECT_NEAR(b[i], c.x[i], 1e-12) << c.n << " x" << i + 1;
  }
}

TEST(ELIMPC, MatrizNulaPivoteDiminutoYTamanosFueraDeRango) {
  std::vector<double> b = {1, 2}, zero(4, 0.0);
  int info = 0;
  ELIMPC(b, zero, 2, info);
  EXPECT_EQ(info, -1);
  EXPECT_EQ(b, (std::vector<double>{1, 2}));
  // A first pivot of 1, a later one of 1e-5: INFO is that step's number.
  const std::vector<double> a = {1, 0, 0, 1e-5};
  b = {1, 1e-5};
  ELIMPC(b, a, 2, info);
  EXPECT_EQ(info, 2);
  EXPECT_NEAR(b[1], 1.0, 1e-12);
  // The local copy holds 4 x 4: N = 5 (or 0) is refused, B untouched.
  std::vector<double> b5(5, 7.0), a5(25, 1.0);
  ELIMPC(b5, a5, 5, info);
  EXPECT_EQ(info, -1);
  EXPECT_EQ(b5, std::vector<double>(5, 7.0));
  ELIMPC(b5, a5, 0, info);
  EXPECT_EQ(info, -1);
}

using solvers::kernels::SIMPLEX;

// min x1 + 2x2 + 3x3 + 4x4 (each column costs its number) subject to
// x1 + x2 + x3 + x4 = 4 and x1 − x2 + 2x3 = 1, from the basis {x3, x4}
// (cost 15.5): the optimum of the basic solutions is x1 = 2.5, x2 = 1.5
// (cost 5.5).
TEST(SIMPLX, ProgramaLinealPequeno) {
  const std::vector<float> T = {1, 1, 1, -1, 1, 2, 1, 0};
  ASSERT_EQ(solvers::kernels::LlenaSimplex(4, 2, 10, T, std::vector<float>{4, 1}, std::vector<int>{3, 4}), 0);
  testing::internal::CaptureStdout();
  ASSERT_EQ(solvers::kernels::BASSPX(), 0);
  solvers::kernels::SIMPLX();
  core::flush_unit(core::kScreenUnit);
  const std::string salida = testing::internal::GetCapturedStdout();
  EXPECT_NE(salida.find(" Numerical pivotrange = "), std::string::npos) << salida;
  EXPECT_NE(salida.find("   1 . basis solution with objective value =  0.15500E+02"), std::string::npos) << salida;
  EXPECT_NE(salida.find(" iterations and normal return"), std::string::npos) << salida;
  float z = 0.0f;
  for (int i = 0; i < 2; ++i) z += SIMPLEX.BASIS[i] * SIMPLEX.XB[i];
  EXPECT_FLOAT_EQ(z, 5.5f) << salida;
  EXPECT_EQ(SIMPLEX.BASIS[0] + SIMPLEX.BASIS[1], 3);  // x1 and x2
  for (int i = 0; i < 2; ++i) {
    const float esperado = SIMPLEX.BASIS[i] == 1 ? 2.5f : 1.5f;
    EXPECT_FLOAT_EQ(SIMPLEX.XB[i], esperado) << SIMPLEX.BASIS[i];
  }
}

TEST(SIMPLX, SubmatrizSingularYTablaDe150Filas) {
  // The second row has no entry in the candidate columns.
  const std::vector<float> T = {1, 0, 2, 0, 1, 1};
  ASSERT_EQ(solvers::kernels::LlenaSimplex(3, 2, 10, T, std::vector<float>{1, 1}, std::vector<int>{1, 2}), 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(solvers::kernels::BASSPX(), 1);
  core::flush_unit(core::kScreenUnit);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " *** Singular submatrix *** at M =    2\n");
  // A tableau of 151 rows does not fit.
  const std::vector<float> grande(151, 1.0f);
  EXPECT_EQ(solvers::kernels::LlenaSimplex(1, 151, 10, grande, grande, std::vector<int>{1}), 1);
}

}  // namespace
