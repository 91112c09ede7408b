// The banded triangularisation: in core against a dense L·D·Lᵀ, out of core
// in 2, 3 and 8 blocks against in core, the profile LOCO, singular matrices
// and the pivot reports, progress and interruption, file failures.
#include "analysis/banded_solver.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <utility>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/threads.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "core/work_files.hpp"
#include "driver_fixture.hpp"

namespace {

using namespace core::literals;
using analysis::pos_banda;

// A symmetric band of n equations in the engine's row layout.
struct Banda {
  int n = 0, B = 1;
  std::vector<double> X;  // n x B
  double& at(int e, int c) { return X[pos_banda(e, c - e + 1, B)]; }  // K(e, c), e <= c < e + B
};

// Diagonally dominant (so positive definite) random band; with a profile,
// column c starts at a random row no lower than the previous column's start.
Banda banda_aleatoria(int n, int B, bool profile, unsigned seed) {
  Banda b{n, B, std::vector<double>(static_cast<std::size_t>(n) * B, 0.0)};
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<int> first(static_cast<std::size_t>(n) + 1, 1);
  for (int c = 2; c <= n; ++c)
    first[static_cast<std::size_t>(c)] =
        profile ? std::max(first[static_cast<std::size_t>(c - 1)], c - static_cast<int>(gen() % B)) : 1;
  for (int e = 1; e <= n; ++e) {
    b.at(e, e) = 2.0 * B + 1.0;
    for (int c = e + 1; c < e + B && c <= n; ++c)
      if (e >= first[static_cast<std::size_t>(c)]) b.at(e, c) = u(gen);
  }
  return b;
}

// Dense L·D·Lᵀ of the band: d[e] and L(c, e) in the band layout.
std::vector<double> ldlt_denso(const Banda& b) {
  const int n = b.n, B = b.B;
  std::vector<double> A(static_cast<std::size_t>(n) * n, 0.0);
  for (int e = 0; e < n; ++e)
    for (int k = 0; k < B && e + k < n; ++k)
      A[static_cast<std::size_t>(e) * n + e + k] = A[static_cast<std::size_t>(e + k) * n + e] =
          b.X[static_cast<std::size_t>(e) * B + k];
  std::vector<double> L(static_cast<std::size_t>(n) * n, 0.0), d(static_cast<std::size_t>(n));
  for (int j = 0; j < n; ++j) {
    double s = A[static_cast<std::size_t>(j) * n + j];
    for (int p = 0; p < j; ++p) s -= L[static_cast<std::size_t>(j) * n + p] * L[static_cast<std::size_t>(j) * n + p] * d[static_cast<std::size_t>(p)];
    d[static_cast<std::size_t>(j)] = s;
    for (int i = j + 1; i < n; ++i) {
      double t = A[static_cast<std::size_t>(i) * n + j];
      for (int p = 0; p < j; ++p)
        t -= L[static_cast<std::size_t>(i) * n + p] * L[static_cast<std::size_t>(j) * n + p] * d[static_cast<std::size_t>(p)];
      L[static_cast<std::size_t>(i) * n + j] = t / s;
    }
  }
  std::vector<double> F(static_cast<std::size_t>(n) * B, 0.0);
  for (int e = 0; e < n; ++e) {
    F[static_cast<std::size_t>(e) * B] = d[static_cast<std::size_t>(e)];
    for (int k = 1; k < B && e + k < n; ++k)
      F[static_cast<std::size_t>(e) * B + k] = L[static_cast<std::size_t>(e + k) * n + e];
  }
  return F;
}

// Every term of two factors of n equations agrees to rounding.
void iguales(std::span<const double> got, const std::vector<double>& want, int n, int B,
             const std::string& what) {
  for (int e = 0; e < n; ++e)
    for (int k = 0; k < B && e + k < n; ++k) {
      const double w = want[static_cast<std::size_t>(e) * B + k];
      ASSERT_NEAR(got[static_cast<std::size_t>(e) * B + k], w, 1e-12 * std::max(1.0, std::abs(w)))
          << what << ": equation " << e + 1 << ", term " << k + 1;
    }
}

class Solver : public driver_test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    analysis::ESTADO_PIVOTES = {};
  }
  void TearDown() override {
    analysis::ESTADO_PIVOTES = {};
    EngineTest::TearDown();
  }

  // The plan of the equation system: NEQ equations in blocks of neqb.
  void plan(int neq, int B, int neqb) {
    core::TAMMODELO.NumEcuaciones = neq;
    analysis::SISTEMA.NBANDA = B;
    analysis::SISTEMA.NEQB = neqb;
    analysis::SISTEMA.NBLOQS = (neq - 1) / neqb + 1;
  }

  // MTRIAN on the band: in core from rga, out of core from the blocks
  // written to RIBL as the assembly leaves them.
  int triangulariza(const Banda& b, int neqb, int pivot_report = 1) {
    plan(b.n, b.B, neqb);
    const int nbloqs = analysis::SISTEMA.NBLOQS;
    const std::size_t block = static_cast<std::size_t>(neqb) * b.B;
    if (nbloqs == 1) {
      analysis::BLOQUES.rga = b.X;
      analysis::BLOQUES.rgb.assign(1, 0.0);
    } else {
      int unit = 0;
      EXPECT_EQ(core::CREAF("RIBL", "U", unit, 0), 0);
      for (int k = 0; k < nbloqs; ++k) {
        std::vector<double> X(block, 0.0);
        const std::size_t from = k * block, to = std::min(b.X.size(), from + block);
        std::copy(b.X.begin() + static_cast<std::ptrdiff_t>(from), b.X.begin() + static_cast<std::ptrdiff_t>(to),
                  X.begin());
        EXPECT_EQ(analysis::escribe_bloque(unit, X), 0);
      }
      EXPECT_EQ(core::CIERRA("RIBL"), 0);
    }
    int ok = 1;
    ierr_ = -1;
    under_ulvo([&] { analysis::MTRIAN(pivmin_, ok, 1, ierr_, pivot_report); });
    ok_ = ok;
    return ierr_;
  }

  // The factor RITB holds, gathered into one band of neq equations.
  std::vector<double> factor_ritb(int neq, int B, int neqb) {
    const int nbloqs = (neq - 1) / neqb + 1;
    std::vector<double> F(static_cast<std::size_t>(neq) * B, 0.0);
    int unit = 0;
    EXPECT_EQ(core::ABRE("RITB", "U", unit), 0);
    core::rewind_unit(unit);
    std::vector<double> X(static_cast<std::size_t>(neqb) * B);
    std::vector<std::int32_t> loco(static_cast<std::size_t>(neqb + B - 1));
    for (int k = 0; k < nbloqs; ++k) {
      EXPECT_EQ(analysis::lee_bloque_factor(unit, X, loco), 0) << "block " << k + 1;
      const std::size_t from = static_cast<std::size_t>(k) * neqb * B;
      std::copy(X.begin(), X.begin() + static_cast<std::ptrdiff_t>(std::min(X.size(), F.size() - from)),
                F.begin() + static_cast<std::ptrdiff_t>(from));
    }
    EXPECT_EQ(core::CIERRA("RITB"), 0);
    return F;
  }

  bool work_file(std::string_view key) {
    int answer = 0;
    core::EXISTF(key, answer);
    return answer != 0;
  }

  // Lines of the warnings file that begin a pivot report.
  int pivot_reports(const std::vector<std::string>& lines) {
    return static_cast<int>(std::count(lines.begin(), lines.end(),
                                       std::string(" ** ERROR ** En la triangularización de la matriz de rigidez"_l1)));
  }

  // A dof table for mNudoGDL: node k (1-based) holds equations 2k-1, 2k in DX, DY.
  void nudos_con_dos_ecuaciones(int nodes) {
    std::vector<std::int32_t> necu(static_cast<std::size_t>(nodes) * 6, -1), nudi(static_cast<std::size_t>(nodes));
    for (int k = 1; k <= nodes; ++k) {
      necu[static_cast<std::size_t>(k - 1)] = 2 * k - 1;
      necu[static_cast<std::size_t>(nodes + k - 1)] = 2 * k;
      nudi[static_cast<std::size_t>(k - 1)] = k;
    }
    put_ints("NECU", nodes, 6, necu);
    put_ints("NUDI", nodes, 1, nudi);
  }

  double pivmin_ = 0.0;
  int ierr_ = 0, ok_ = 1;
};

TEST_F(Solver, InCoreFactorMatchesDenseLDLT) {
  struct Case {
    int n, B;
    bool profile;
  };
  for (const Case c : {Case{1, 1, false}, Case{7, 1, false}, Case{5, 9, false}, Case{40, 7, false},
                       Case{150, 37, false}, Case{300, 100, false}, Case{260, 70, true}, Case{97, 97, true},
                       Case{400, 150, false}, Case{330, 140, true},
                       // Panels whose rows stop reaching whole chunks of columns
                       // inside a window of the pipeline, and last panels with
                       // fewer target rows than columns.
                       Case{700, 300, true}, Case{500, 431, false}}) {
    Banda b = banda_aleatoria(c.n, c.B, c.profile, 7u + static_cast<unsigned>(c.n));
    const std::vector<double> want = ldlt_denso(b);
    ASSERT_EQ(triangulariza(b, c.n), 0) << c.n << "/" << c.B;
    EXPECT_EQ(ok_, 1);
    iguales(analysis::BLOQUES.rga, want, c.n, c.B, std::to_string(c.n) + "/" + std::to_string(c.B));
    double dmin = want[0];
    for (int e = 0; e < c.n; ++e) dmin = std::min(dmin, want[static_cast<std::size_t>(e) * c.B]);
    EXPECT_NEAR(pivmin_, dmin, 1e-12 * dmin);
    EXPECT_EQ(ints("LOCO").size(), static_cast<std::size_t>(c.n + c.B - 1));  // kept for the solution
  }
  EXPECT_TRUE(avs().empty());
}

TEST_F(Solver, ProfileMarksTheFirstNonZeroRowAndKeepsTheTermsAboveItZero) {
  // K(1,2) = K(1,3) = K(2,4) = K(3,4) = 0: columns 2 and 4 start at their
  // diagonal, column 3 at row 2, column 5 at row 3.
  Banda b{5, 3, std::vector<double>(15, 0.0)};
  for (int e = 1; e <= 5; ++e) b.at(e, e) = 4.0;
  b.at(2, 3) = 1.0;
  b.at(3, 5) = 1.0;
  b.at(4, 5) = 2.0;
  std::vector<std::int32_t> loco(7);
  analysis::calcula_LOCO(b.X, 5, 3, loco);
  EXPECT_EQ(loco, (std::vector<std::int32_t>{1, 2, 2, 3, 1, 2, 1}));

  // A skyline: every term above a column's first non-zero row stays zero.
  Banda s = banda_aleatoria(200, 40, true, 3u);
  const Banda assembled = s;
  std::vector<std::int32_t> prof(200 + 40 - 1);
  analysis::calcula_LOCO(s.X, 200, 40, prof);
  double pm = 0.0;
  int singular = 0;
  analysis::FacAA(s.X, 1e-14, pm, prof, 200, 40, 1, 200, 1, singular, 1);
  EXPECT_EQ(singular, 0);
  int zeros = 0;
  for (int c = 1; c <= 200; ++c) {
    const int first = analysis::loco_primera_fila(c, prof[static_cast<std::size_t>(c - 1)], 40);
    for (int r = std::max(1, c - 39); r < first; ++r, ++zeros)
      ASSERT_EQ(s.X[pos_banda(r, c - r + 1, 40)], 0.0) << "row " << r << " column " << c;
  }
  EXPECT_GT(zeros, 1000);  // the profile is a real skyline
  iguales(s.X, ldlt_denso(assembled), 200, 40, "skyline");
}

TEST_F(Solver, OutOfCoreInTwoThreeAndEightBlocksEqualsInCore) {
  struct Case {
    int n, B, blocks;
  };
  // Blocks of 48, 32, 12 and 5 equations: the band reaches one following
  // block (the update kept in rgb) or several (AUX1 and AUX2 alternate).
  for (const Case c : {Case{96, 30, 2}, Case{96, 30, 3}, Case{96, 30, 8}, Case{96, 12, 8}, Case{10, 1, 2}}) {
    const std::string what = std::to_string(c.blocks) + " blocks, B " + std::to_string(c.B);
    const Banda b = banda_aleatoria(c.n, c.B, true, 11u + static_cast<unsigned>(c.B));
    ASSERT_EQ(triangulariza(b, c.n), 0);
    const std::vector<double> in_core(analysis::BLOQUES.rga.begin(), analysis::BLOQUES.rga.end());
    const double pivmin_in_core = pivmin_;

    const int neqb = (c.n + c.blocks - 1) / c.blocks;
    ASSERT_EQ(triangulariza(b, neqb), 0) << what;
    ASSERT_EQ(analysis::SISTEMA.NBLOQS, c.blocks);
    EXPECT_EQ(ok_, 1);
    EXPECT_EQ(pivmin_, pivmin_in_core) << what;
    iguales(factor_ritb(c.n, c.B, neqb), in_core, c.n, c.B, what);
    EXPECT_FALSE(work_file("RIBL")) << what;
    EXPECT_FALSE(work_file("AUX1")) << what;
    EXPECT_FALSE(work_file("AUX2")) << what;
    EXPECT_TRUE(work_file("RITB")) << what;
    EXPECT_FALSE(exists("LOCO")) << what;
    // The block buffers stay for the solution.
    EXPECT_EQ(analysis::BLOQUES.rga.size(), static_cast<std::size_t>(neqb * c.B)) << what;
  }
}

// The factor, the smallest pivot and the pivot reports do not depend on the
// thread count (two threads take one at this band, three share it): a band
// wide enough for the shared products and the shared
// panels, with a profile and with rows whose pivots fail, in core and out of
// core, in blocks that end with a whole panel (640) or with part of one.
TEST_F(Solver, EveryThreadCountGivesTheSameFactorAndReports) {
  struct Restore {
    ~Restore() { analysis::HILOS_CALCULO = {}; }
  } restore;
  nudos_con_dos_ecuaciones(600);
  for (const bool profile : {false, true}) {
    Banda b = banda_aleatoria(1200, 160, profile, 5u);
    for (int e : {300, 301, 777}) b.at(e, e) = 0.0;  // pivots that fail
    for (const int neqb : {1200, 400, 640}) {
      std::vector<double> first;
      double first_pivmin = 0.0;
      std::vector<std::string> first_reports;
      for (const int threads : {1, 2, 3, 8}) {
        const std::string what = std::string(profile ? "profile" : "full") + ", " + std::to_string(neqb) +
                                 " a block, " + std::to_string(threads) + " threads";
        analysis::HILOS_CALCULO.Hilos = threads;
        analysis::ESTADO_PIVOTES = {};
        const std::size_t before = avs().size();
        EXPECT_EQ(triangulariza(b, neqb), 2) << what;
        const std::vector<double> F = neqb == b.n ? std::vector<double>(analysis::BLOQUES.rga.begin(),
                                                                        analysis::BLOQUES.rga.end())
                                                  : factor_ritb(b.n, b.B, neqb);
        const std::vector<std::string> all = avs();
        const std::vector<std::string> reports(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
        if (threads == 1) {
          first = F;
          first_pivmin = pivmin_;
          first_reports = reports;
          EXPECT_GE(pivot_reports(reports), 3) << what;
          continue;
        }
        ASSERT_EQ(F.size(), first.size());
        EXPECT_EQ(std::memcmp(F.data(), first.data(), F.size() * sizeof(double)), 0) << what;
        EXPECT_EQ(pivmin_, first_pivmin) << what;
        EXPECT_EQ(reports, first_reports) << what;
      }
    }
  }
}

// The buffers the threads keep from a wide band's factorisation given back
// (as after the solution) and made again by the next factorisation: the
// same factor, on one thread and on several, in core and out of core.
TEST_F(Solver, TheFactorAfterTheThreadsGaveTheirBuffersBackIsTheSame) {
  struct Restore {
    ~Restore() { analysis::HILOS_CALCULO = {}; }
  } restore;
  const Banda b = banda_aleatoria(1100, 520, true, 11u);
  for (const int threads : {1, 8})
    for (const int neqb : {1100, 550}) {
      const std::string what = std::to_string(threads) + " threads, " + std::to_string(neqb) + " a block";
      analysis::HILOS_CALCULO.Hilos = threads;
      std::vector<std::vector<double>> factors;
      for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(triangulariza(b, neqb), 0) << what;
        factors.push_back(neqb == b.n ? std::vector<double>(analysis::BLOQUES.rga.begin(), analysis::BLOQUES.rga.end())
                                      : factor_ritb(b.n, b.B, neqb));
        analysis::libera_buffers_factorizacion();
      }
      ASSERT_EQ(factors[0].size(), factors[1].size()) << what;
      EXPECT_EQ(std::memcmp(factors[0].data(), factors[1].data(), factors[0].size() * sizeof(double)), 0) << what;
    }
}

TEST_F(Solver, MechanismGivesTheSingularPivotReport) {
  // Node 1: DX, DY (equations 1, 2); node 2: equations 3, 4.  DY of node 1
  // has no stiffness at all.
  nudos_con_dos_ecuaciones(2);
  Banda b{4, 2, std::vector<double>(8, 0.0)};
  b.at(1, 1) = 2.0;
  b.at(3, 3) = 2.0;
  b.at(3, 4) = -1.0;
  b.at(4, 4) = 2.0;
  EXPECT_EQ(triangulariza(b, 4), 2);
  EXPECT_EQ(ok_, 0);
  EXPECT_EQ(pivmin_, 0.0);
  EXPECT_EQ(avs(), (std::vector<std::string>{
                       std::string(" ** ERROR ** En la triangularización de la matriz de rigidez"_l1),
                       "    Pivote <= 0 (    0.00    )",
                       std::string("    Ecuación     2 global. Ecuación     2 del bloque   1"_l1),
                       "    Corresponde al GDL DY del nudo      1",
                   }));
  // The singular factor stays for the caller, as any in-core factor.
  EXPECT_EQ(analysis::BLOQUES.rga.size(), 8u);
  EXPECT_TRUE(exists("LOCO"));
}

TEST_F(Solver, ZeroPivotReducedOnlyByAnEarlierBlockIsFound) {
  // Equation 4 couples only with equation 2 (another block out of core), whose
  // update leaves it exactly zero; within its block its column starts at the
  // diagonal, so only testing every pivot at its own column finds it.
  nudos_con_dos_ecuaciones(2);
  Banda b{4, 3, std::vector<double>(12, 0.0)};
  b.at(1, 1) = 2.0;
  b.at(2, 2) = 1.0;
  b.at(2, 4) = 1.0;
  b.at(3, 3) = 1.0;
  b.at(4, 4) = 1.0;
  for (int neqb : {4, 2}) {
    analysis::ESTADO_PIVOTES = {};
    EXPECT_EQ(triangulariza(b, neqb), 2) << neqb;
    const std::vector<std::string> lines = avs();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[lines.size() - 2], neqb == 4 ? std::string("    Ecuación     4 global. Ecuación     4 del bloque   1"_l1)
                                                 : std::string("    Ecuación     4 global. Ecuación     2 del bloque   2"_l1));
    EXPECT_EQ(lines.back(), "    Corresponde al GDL DY del nudo      2");
    EXPECT_EQ(pivmin_, 0.0);
  }
}

TEST_F(Solver, PivotReportsFollowTheSwitchAndTheLimits) {
  nudos_con_dos_ecuaciones(150);
  // Switch clear: the first pivot of the block, and an exactly zero pivot met
  // again (column 2 meets row 1); a small non-zero pivot is flagged, unreported.
  Banda b{4, 2, std::vector<double>(8, 0.0)};
  b.at(1, 2) = 1.0;
  b.at(2, 2) = 1.0;
  b.at(3, 3) = 1.0e-15;
  b.at(3, 4) = 1.0;
  b.at(4, 4) = 1.0;
  EXPECT_EQ(triangulariza(b, 4, 0), 2);
  EXPECT_EQ(pivot_reports(avs()), 2);
  // Switch set: each small pivot when its column is reached and when met again.
  EXPECT_EQ(triangulariza(b, 4, 1), 2);
  EXPECT_EQ(pivot_reports(avs()), 2 + 4);

  // Two hundred zero pivots: at most 20 reports per block.
  Banda z{200, 1, std::vector<double>(200, 0.0)};
  EXPECT_EQ(triangulariza(z, 200), 2);
  EXPECT_EQ(pivot_reports(avs()), 6 + 20);
  EXPECT_EQ(triangulariza(z, 50), 2);  // four blocks (NBANDA 1: no block reaches the next)
  EXPECT_EQ(pivot_reports(avs()), 6 + 20 + 4 * 20);

  // With AvisosPivote off they go to the errors file only, 100 in the program run.
  core::ESTADO.AvisosPivote = 0;
  for (int run = 0; run < 3; ++run) EXPECT_EQ(triangulariza(z, 50), 2);
  EXPECT_EQ(pivot_reports(err()), 100);
  EXPECT_EQ(pivot_reports(avs()), 6 + 20 + 4 * 20);
  EXPECT_EQ(analysis::ESTADO_PIVOTES.InformesArchivo, 100);
}

TEST_F(Solver, ProgressEvery5000EquationsAndInterruption) {
  Banda b = banda_aleatoria(10001, 2, false, 5u);
  EXPECT_EQ(triangulariza(b, 10001), 0);
  EXPECT_EQ(status_, (std::vector<std::string>{"FacAA, bq:   1/   1, Ec:  5000/ 10001",
                                               "FacAA, bq:   1/   1, Ec: 10000/ 10001",
                                               "FacAA, bq:   1/   1, Ec: 10001/ 10001"}));

  // "Finalizar proceso actual" at the first pump: the rows after it stay as assembled.
  on_pump_ = [](int) { core::STATUS = 10; };
  EXPECT_EQ(triangulariza(b, 10001), 0);
  EXPECT_EQ(core::STATUS, 10);
  EXPECT_EQ(analysis::BLOQUES.rga[pos_banda(5001, 1, 2)], b.X[pos_banda(5001, 1, 2)]);
  EXPECT_NE(analysis::BLOQUES.rga[pos_banda(4000, 2, 2)], b.X[pos_banda(4000, 2, 2)]);
}

// "Finalizar proceso actual" while the threads share the panels: the
// factorisation stops at the same pump as on one thread, and the workers
// waiting for the panel are let go.
TEST_F(Solver, InterruptionOnSeveralThreads) {
  struct Restore {
    ~Restore() { analysis::HILOS_CALCULO = {}; }
  } restore;
  nudos_con_dos_ecuaciones(2600);
  const Banda b = banda_aleatoria(5200, 160, false, 7u);
  on_pump_ = [](int) { core::STATUS = 10; };
  for (const int threads : {1, 8}) {
    analysis::HILOS_CALCULO.Hilos = threads;
    core::STATUS = 0;
    status_.clear();
    EXPECT_EQ(triangulariza(b, b.n), 0) << threads;
    EXPECT_EQ(core::STATUS, 10) << threads;
    EXPECT_EQ(status_, (std::vector<std::string>{"FacAA, bq:   1/   1, Ec:  5000/  5200"})) << threads;
  }
}

// Out of core on threads the next block is updated while a block's last
// rows are factorised: a failed read of that block is told as on one
// thread, and so is a stop at each pump, with no factor left behind.
TEST_F(Solver, OutOfCoreOnThreadsTellsAFailedReadAndStopsAsOnOneThread) {
  struct Restore {
    ~Restore() {
      analysis::HILOS_CALCULO = {};
      core::inject_read_failure("", 0, 0);
    }
  } restore;
  nudos_con_dos_ecuaciones(600);
  const Banda b = banda_aleatoria(1200, 160, true, 13u);
  constexpr int kNeqb = 300;  // four blocks, each reaching the next only
  struct Resultado {
    int ierr, ok, status;
    std::vector<std::string> avisos, barra;
    bool ritb;
  };
  const auto corre = [&](int threads, auto&& preparacion) {
    analysis::HILOS_CALCULO.Hilos = threads;
    core::STATUS = 0;
    status_.clear();
    const std::size_t before = avs().size();
    preparacion();
    Resultado r{triangulariza(b, kNeqb), ok_, core::STATUS, {}, status_, work_file("RITB")};
    const std::vector<std::string> all = avs();
    r.avisos.assign(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    core::inject_read_failure("", 0, 0);
    on_pump_ = nullptr;
    core::STATUS = 0;
    return r;
  };
  // The read of block 2, 3 or 4 fails (three reads a record).
  for (const int reads : {3, 7, 11}) {
    std::vector<Resultado> r;
    for (const int threads : {1, 8})
      r.push_back(corre(threads, [&] { core::inject_read_failure("RIBL", reads, EIO); }));
    const std::string what = "read " + std::to_string(reads);
    EXPECT_EQ(r[0].ierr, 1) << what;
    ASSERT_EQ(r[0].avisos.size(), 3u) << what;
    EXPECT_EQ(r[0].avisos[2].substr(15), ", para el bloque:   " + std::to_string(reads / 4 + 2)) << what;
    EXPECT_EQ(r[1].ierr, r[0].ierr) << what;
    EXPECT_EQ(r[1].ok, r[0].ok) << what;
    EXPECT_EQ(r[1].avisos, r[0].avisos) << what;
  }
  // "Finalizar proceso actual" at the first, second, ... pump.
  for (const int pump : {1, 2, 3, 6}) {
    std::vector<Resultado> r;
    for (const int threads : {1, 8})
      r.push_back(corre(threads, [&] {
        const int at = pumps_ + pump;
        on_pump_ = [at](int n) {
          if (n == at) core::STATUS = 10;
        };
      }));
    const std::string what = "pump " + std::to_string(pump);
    EXPECT_EQ(r[0].status, 10) << what;
    EXPECT_FALSE(r[0].ritb) << what;
    EXPECT_EQ(r[1].ierr, r[0].ierr) << what;
    EXPECT_EQ(r[1].status, r[0].status) << what;
    EXPECT_EQ(r[1].ritb, r[0].ritb) << what;
    EXPECT_EQ(r[1].barra, r[0].barra) << what;
    EXPECT_EQ(r[1].avisos, r[0].avisos) << what;
  }
}

TEST_F(Solver, FileFailuresAreReported) {
  // No RIBL at all.
  plan(10, 3, 5);
  int ok = 1, ierr = 0;
  double pm = 0.0;
  under_ulvo([&] { analysis::MTRIAN(pm, ok, 1, ierr, 1); });
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(avs(), (std::vector<std::string>{" ***ERROR () En triangularizacion",
                                             "    Falta la matriz de rigidez RIBL"}));

  // RIBL with its second block missing.
  int unit = 0;
  ASSERT_EQ(core::CREAF("RIBL", "U", unit, 0), 0);
  std::vector<double> X(15, 0.0);
  for (int r = 0; r < 5; ++r) X[static_cast<std::size_t>(r) * 3] = 1.0;
  ASSERT_EQ(analysis::escribe_bloque(unit, X), 0);
  ASSERT_EQ(core::CIERRA("RIBL"), 0);
  ok = 1;
  under_ulvo([&] { analysis::MTRIAN(pm, ok, 1, ierr, 1); });
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(ierr, 1);
  const std::vector<std::string> lines = avs();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[2], std::string(" ** ERROR ** en la factorización de la matriz de rigidez"_l1));
  EXPECT_EQ(lines[3], "    Error en lectura del archivo RIBL (IOSTAT =  -1)");
  EXPECT_EQ(lines[4].substr(0, 11), "    Unidad:");
  EXPECT_EQ(lines[4].substr(15), ", para el bloque:   2");
  EXPECT_FALSE(work_file("RIBL"));
  EXPECT_FALSE(work_file("AUX1"));
  EXPECT_FALSE(work_file("AUX2"));

  // A read of RIBL that fails, in four blocks: each block after the first
  // is read while the one before is factorised (a record is read in three
  // parts), and its failure is told when the block is reached, as that of
  // a block read there and then.
  struct RestoreReads {
    ~RestoreReads() { core::inject_read_failure("", 0, 0); }
  } restore_reads;
  const Banda r = banda_aleatoria(20, 3, false, 5u);
  struct LecturaFallida {
    int reads, block;
    std::string_view status;
  };
  for (const LecturaFallida c : {LecturaFallida{3, 2, "   5"}, LecturaFallida{7, 3, "5007"},
                                 LecturaFallida{11, 4, "5007"}}) {
    const std::size_t before = avs().size();
    core::inject_read_failure("RIBL", c.reads, EIO);
    EXPECT_EQ(triangulariza(r, 5), 1);
    core::inject_read_failure("", 0, 0);
    EXPECT_EQ(ok_, 0);
    const std::vector<std::string> all = avs();
    ASSERT_EQ(all.size(), before + 3) << "block " << c.block;
    EXPECT_EQ(all[before + 1], "    Error en lectura del archivo RIBL (IOSTAT =" + std::string(c.status) + ")");
    EXPECT_EQ(all[before + 2].substr(15), ", para el bloque:   " + std::to_string(c.block));
    EXPECT_FALSE(work_file("RIBL"));
    EXPECT_FALSE(work_file("AUX1"));
  }

  // A factor record that cannot be written, in four blocks: the write of
  // block 1 fails behind the factorisation of block 2 (after its first
  // part), or the write of block 2 fails at once (at its first part).
  struct Restore {
    ~Restore() { core::inject_write_failure("", 0, 0); }
  } restore;
  const Banda b = banda_aleatoria(20, 3, false, 9u);
  for (const auto& [records, block] : {std::pair{1, 1}, std::pair{4, 2}}) {
    const std::size_t before = avs().size();
    core::inject_write_failure("RITB", records, ENOSPC);
    EXPECT_EQ(triangulariza(b, 5), 1);
    core::inject_write_failure("", 0, 0);
    EXPECT_EQ(ok_, 0);
    const std::vector<std::string> all = avs();
    ASSERT_GE(all.size(), before + 5) << "block " << block;
    EXPECT_EQ(all[before + 1], "    Fallo en escritura del archivo RITB, para el bloque:   " + std::to_string(block));
    EXPECT_EQ(all[before + 2].substr(0, 12), "    (unidad:");
    EXPECT_EQ(all[before + 2].substr(16), ", IOSTAT =  28)");
    // Then the file whole and the reason in words.
    EXPECT_NE(all[before + 3].find("RITB"), std::string::npos) << all[before + 3];
    EXPECT_EQ(all.back(), "    No queda espacio en el disco");
  }
}

}  // namespace
