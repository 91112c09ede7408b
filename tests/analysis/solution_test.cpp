// Solution of the load cases with a banded factor, in core and out of core,
// checked against a dense solve; the sensitivity solves; interruption.
#include "analysis/solution.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/banded_solver.hpp"
#include "analysis/threads.hpp"
#include "core/units.hpp"
#include "core/work_files.hpp"
#include "driver_fixture.hpp"

namespace {

using namespace core::literals;
using driver_test::dense_solve;
using driver_test::EngineTest;

// A symmetric positive definite band matrix (half band nb, diagonal
// included), dense row-major, with its L*D*L^T factor.
struct BandSystem {
  int n = 0, nb = 0;
  std::vector<double> A;     // n x n
  std::vector<double> d;     // pivots
  std::vector<double> L;     // n x n, unit lower
  double a(int i, int j) const { return A[static_cast<std::size_t>(i * n + j)]; }

  static BandSystem random(int n, int nb, unsigned seed) {
    BandSystem s;
    s.n = n;
    s.nb = nb;
    s.A.assign(static_cast<std::size_t>(n * n), 0.0);
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < std::min(n, i + nb); ++j) s.A[static_cast<std::size_t>(i * n + j)] = s.A[static_cast<std::size_t>(j * n + i)] = u(gen);
    for (int i = 0; i < n; ++i) {
      double r = 1.0 + std::abs(u(gen));
      for (int j = 0; j < n; ++j)
        if (j != i) r += std::abs(s.a(i, j));
      s.A[static_cast<std::size_t>(i * n + i)] = r;
    }
    s.factor();
    return s;
  }
  void factor() {
    d.assign(static_cast<std::size_t>(n), 0.0);
    L.assign(static_cast<std::size_t>(n * n), 0.0);
    for (int j = 0; j < n; ++j) {
      double dj = a(j, j);
      for (int k = 0; k < j; ++k) dj -= l(j, k) * l(j, k) * d[static_cast<std::size_t>(k)];
      d[static_cast<std::size_t>(j)] = dj;
      for (int i = j + 1; i < n; ++i) {
        double v = a(i, j);
        for (int k = 0; k < j; ++k) v -= l(i, k) * l(j, k) * d[static_cast<std::size_t>(k)];
        L[static_cast<std::size_t>(i * n + j)] = v / dj;
      }
    }
  }
  double l(int i, int j) const { return L[static_cast<std::size_t>(i * n + j)]; }

  // Block b (1-based) of the factor in the engine's row layout.
  std::vector<double> block(int b, int neqb) const {
    std::vector<double> X(static_cast<std::size_t>(neqb * nb), 0.0);
    for (int r = 1; r <= neqb; ++r) {
      const int e = (b - 1) * neqb + r - 1;  // 0-based equation
      if (e >= n) break;
      X[analysis::pos_banda(r, 1, nb)] = d[static_cast<std::size_t>(e)];
      for (int k = 2; k <= nb && e + k - 1 < n; ++k) X[analysis::pos_banda(r, k, nb)] = l(e + k - 1, e);
    }
    return X;
  }
  std::vector<double> rhs(unsigned seed) const {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-10.0, 10.0);
    std::vector<double> f(static_cast<std::size_t>(n));
    for (double& x : f) x = u(gen);
    return f;
  }
};

class Solution : public EngineTest {
 protected:
  // Installs the factor of s as the triangularisation leaves it: in core
  // (neqb = n) in BLOQUES.rga with "LOCO", else in RITB, with its two block
  // buffers unless second is false.
  void install(const BandSystem& s, int neqb, bool second = true) {
    const int nbloqs = (s.n - 1) / neqb + 1;
    analysis::SISTEMA.NBANDA = s.nb;
    analysis::SISTEMA.NEQB = neqb;
    analysis::SISTEMA.NBLOQS = nbloqs;
    core::TAMMODELO.NumEcuaciones = s.n;
    const std::vector<std::int32_t> loco(static_cast<std::size_t>(neqb + s.nb - 1), 1);
    if (nbloqs == 1) {
      analysis::BLOQUES.rga = s.block(1, neqb);
      put_ints("LOCO", neqb + s.nb - 1, 1, loco);
      return;
    }
    int unit = 0;
    core::BORRAF("RITB");
    ASSERT_EQ(core::CREAF("RITB", "U", unit, 2 * neqb * s.nb + neqb + s.nb - 1), 0);
    for (int b = 1; b <= nbloqs; ++b) {
      const std::vector<double> X = s.block(b, neqb);
      std::vector<std::byte> rec(X.size() * 8 + loco.size() * 4);
      std::memcpy(rec.data(), X.data(), X.size() * 8);
      std::memcpy(rec.data() + X.size() * 8, loco.data(), loco.size() * 4);
      ASSERT_EQ(core::write_binary(unit, rec), 0);
    }
    ASSERT_EQ(core::CIERRA("RITB"), 0);
    analysis::BLOQUES.rga.assign(static_cast<std::size_t>(neqb * s.nb), 0.0);
    if (second) analysis::BLOQUES.rgb.assign(static_cast<std::size_t>(neqb * s.nb), 0.0);
  }
  void load_vectors(const std::vector<std::vector<double>>& f) {
    core::TAMMODELO.NumEstadosSimples = static_cast<int>(f.size());
    for (std::size_t c = 0; c < f.size(); ++c) {
      std::string name(4, ' ');
      core::NOMBRE("VC", static_cast<int>(c + 1), name);
      put_doubles(name, static_cast<int>(f[c].size()), 1, f[c]);
    }
  }
  int solve(int report = 1) {
    int ok = 1;
    under_ulvo([&] { analysis::MRESOL(ok, report); });
    return ok;
  }
  static void expect_near(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-11 * (1.0 + std::abs(want[i]))) << i;
  }
};

TEST_F(Solution, InCoreAndOutOfCoreAgreeWithADenseSolve) {
  const BandSystem s = BandSystem::random(40, 6, 7);
  const std::vector<std::vector<double>> f{s.rhs(1), s.rhs(2)};
  const std::vector<double> u1 = dense_solve(s.A, f[0]), u2 = dense_solve(s.A, f[1]);
  // In core, then 2, 3 and 8 blocks (the last block shorter for 3).
  for (int neqb : {40, 20, 14, 5}) {
    SCOPED_TRACE(neqb);
    install(s, neqb);
    load_vectors(f);
    EXPECT_EQ(solve(), 1);
    EXPECT_EQ(core::STATUS, 0);
    expect_near(doubles("DE01"), u1);
    expect_near(doubles("DE02"), u2);
    EXPECT_EQ(analysis::BLOQUES.FactorEnMemoria, neqb == 40 ? 1 : 0);
    EXPECT_EQ(status_.front(), "Resolución sistema de ecuaciones ..."_l1);
    analysis::BLOQUES = {};
  }
}

// Six cases are solved together, four and then two in a pass over the
// factor: each displacement is the same to the bit as the vector solved
// alone, in core and out of core.
TEST_F(Solution, CasesSolvedTogetherEqualEachSolvedAlone) {
  const BandSystem s = BandSystem::random(60, 9, 23);
  std::vector<std::vector<double>> f;
  for (unsigned c = 1; c <= 6; ++c) f.push_back(s.rhs(c));
  // Out of core in three blocks, each read while the one before it is
  // worked on, or each read when it is reached (no second buffer).
  for (const auto [neqb, second] : {std::pair{60, true}, std::pair{25, true}, std::pair{25, false}}) {
    SCOPED_TRACE(neqb);
    SCOPED_TRACE(second);
    install(s, neqb, second);
    load_vectors(f);
    ASSERT_EQ(solve(), 1);
    ASSERT_EQ(core::STATUS, 0);
    std::vector<double> X = s.block(1, 60);
    std::vector<std::int32_t> loco(60 + 9 - 1, 1);
    for (std::size_t c = 0; c < f.size(); ++c) {
      std::vector<double> alone = f[c];
      ASSERT_EQ(analysis::RedVecC(X, alone, loco, 60, 0, 60, 9, 1, 0), 0);
      ASSERT_EQ(analysis::Desps(X, alone, loco, 60, 0, 60, 9, 1, 0), 0);
      std::string name(4, ' ');
      core::NOMBRE("DE", static_cast<int>(c + 1), name);
      const std::vector<double> got = doubles(name);
      ASSERT_EQ(got.size(), alone.size());
      EXPECT_EQ(std::memcmp(got.data(), alone.data(), alone.size() * sizeof(double)), 0) << name;
    }
    analysis::BLOQUES = {};
  }
}

TEST_F(Solution, FactorOfTheTriangularisationSolvesInCoreAndInBlocks) {
  // The assembled band as the assembly leaves it (rga in core, RIBL in
  // blocks), factorised by the triangularisation step.
  const BandSystem s = BandSystem::random(40, 6, 19);
  const std::vector<std::vector<double>> f{s.rhs(8)};
  const std::vector<double> u = dense_solve(s.A, f[0]);
  for (int neqb : {40, 20, 14, 5}) {
    SCOPED_TRACE(neqb);
    const int nbloqs = (s.n - 1) / neqb + 1;
    analysis::SISTEMA = {s.nb, neqb, nbloqs, 1, 6, 21};
    core::TAMMODELO.NumEcuaciones = s.n;
    const auto block = [&](int b) {
      std::vector<double> X(static_cast<std::size_t>(neqb * s.nb), 0.0);
      for (int r = 1; r <= neqb; ++r) {
        const int e = (b - 1) * neqb + r - 1;
        for (int k = 1; k <= s.nb && e < s.n && e + k - 1 < s.n; ++k) X[analysis::pos_banda(r, k, s.nb)] = s.a(e, e + k - 1);
      }
      return X;
    };
    if (nbloqs == 1) {
      analysis::BLOQUES.rga = block(1);
    } else {
      int unit = 0;
      ASSERT_EQ(core::CREAF("RIBL", "U", unit, 2 * neqb * s.nb), 0);
      for (int b = 1; b <= nbloqs; ++b) {
        const std::vector<double> X = block(b);
        ASSERT_EQ(core::write_binary(unit, std::as_bytes(std::span<const double>(X))), 0);
      }
      ASSERT_EQ(core::CIERRA("RIBL"), 0);
    }
    int ok = 1, ierr = -1;
    under_ulvo([&] { analysis::MTRIAN(analysis::ESTADO_ANALISIS.PivMin, ok, 1, ierr, 1); });
    ASSERT_EQ(ierr, 0);
    ASSERT_EQ(ok, 1);
    load_vectors(f);
    EXPECT_EQ(solve(), 1);
    expect_near(doubles("DE01"), u);
    analysis::BLOQUES = {};
  }
}

// A read of RITB that fails, in three blocks (a record is read in four
// parts): in the forward pass, which reads each block while the one before
// is worked on, and in the back substitution, which reads each while the
// one after it is; with and without the second buffer the block named is
// the one that could not be read.
TEST_F(Solution, ReadFailuresOfTheFactorNameTheBlock) {
  struct Restore {
    ~Restore() { core::inject_read_failure("", 0, 0); }
  } restore;
  const BandSystem s = BandSystem::random(40, 6, 29);
  // Four raw reads a block (its markers, its terms, its LOCO); the back
  // substitution reads blocks 2 and 1 again, or with the second buffer,
  // which still holds block 2, block 1 alone (0: no read fails).
  struct Case {
    int reads;
    std::string_view header;
    int block, block_second;
  };
  const Case cases[] = {{4, " ***ERROR En desplazamientos", 2, 2},
                        {10, " ***ERROR En desplazamientos", 3, 3},
                        {12, " ** ERROR ** En desplazamientos", 2, 1},
                        {19, " ** ERROR ** En desplazamientos", 1, 0}};
  for (const bool second : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.reads);
      SCOPED_TRACE(second);
      const int block = second ? c.block_second : c.block;
      install(s, 14, second);
      load_vectors({s.rhs(3)});
      const std::size_t before = err().size();
      core::inject_read_failure("RITB", c.reads, EIO);
      EXPECT_EQ(solve(), block == 0 ? 1 : 0);
      core::inject_read_failure("", 0, 0);
      const std::vector<std::string> e = err();
      if (block == 0) {
        EXPECT_EQ(e.size(), before);
      } else {
        ASSERT_GE(e.size(), 4u);
        EXPECT_EQ(e[e.size() - 4], c.header);
        EXPECT_EQ(e[e.size() - 3], "    Fallo en lectura del archivo RITB");
        EXPECT_EQ(e[e.size() - 2].substr(0, 12), "    (unidad ");
        EXPECT_EQ(e.back(), "    Para el bloque          " + std::to_string(block));
      }
      analysis::BLOQUES = {};
    }
  }
}

TEST_F(Solution, ZeroPivotsLeaveTheirEntryUnscaled) {
  // Rows (d, l): (2, 0.5), (0, 0.25), (4, -): the forward pass gives
  // 0.5, 0.5 (not divided), 0.21875; the backward pass 0.27734375,
  // 0.4453125, 0.21875.
  analysis::SISTEMA = {2, 3, 1, 1, 6, 21};
  core::TAMMODELO.NumEcuaciones = 3;
  analysis::BLOQUES.rga = {2.0, 0.5, 0.0, 0.25, 4.0, 0.0};
  put_ints("LOCO", 4, 1, {1, 1, 1, 1});
  load_vectors({{1.0, 1.0, 1.0}});
  EXPECT_EQ(solve(), 1);
  EXPECT_EQ(doubles("DE01"), (std::vector<double>{0.27734375, 0.4453125, 0.21875}));
}

TEST_F(Solution, MissingLoadVectorStopsAtItsCase) {
  const BandSystem s = BandSystem::random(10, 3, 3);
  install(s, 10);
  load_vectors({s.rhs(1), s.rhs(2), s.rhs(3)});
  under_ulvo([] { core::BORRA("VC02"); });
  EXPECT_EQ(solve(1), 0);
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_TRUE(exists("DE01"));
  EXPECT_FALSE(exists("DE02"));
  EXPECT_FALSE(exists("DE03"));
  const std::vector<std::string> e = err();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0], "** ERROR ** En desplazamientos");
  EXPECT_EQ(e[1], "   Falta informacion de vectores de cargas");
  EXPECT_EQ(e[2], "   Para el estado          2");

  // Report 0 makes it fatal.
  EXPECT_EQ(solve(0), 0);
  EXPECT_EQ(core::STATUS, 1);
}

TEST_F(Solution, NothingToSolveSucceeds) {
  const BandSystem s = BandSystem::random(10, 3, 3);
  install(s, 10);
  load_vectors({});
  EXPECT_EQ(solve(), 1);
  EXPECT_FALSE(exists("DE01"));
  core::TAMMODELO.NumEcuaciones = 0;  // a fully restrained model touches nothing
  analysis::BLOQUES = {};
  EXPECT_EQ(solve(), 1);
  EXPECT_TRUE(avs().empty());
}

TEST_F(Solution, MissingFactorIsNoticed) {
  analysis::SISTEMA = {3, 10, 1, 1, 6, 21};
  core::TAMMODELO.NumEcuaciones = 10;
  load_vectors({std::vector<double>(10, 1.0)});
  EXPECT_EQ(solve(), 0);
  analysis::SISTEMA.NEQB = 5;
  analysis::SISTEMA.NBLOQS = 2;
  EXPECT_EQ(solve(), 0);
  const std::vector<std::string> w = avs();
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0], " Falta inf. matriz triang. RGA");
  EXPECT_EQ(w[1], " Falta inf. matriz triang. RITB");
}

class Sensitivities : public Solution {
 protected:
  static constexpr int kIn = 81, kOut = 82;
  void write_vectors(const std::vector<std::vector<double>>& vs) {
    ASSERT_EQ(core::open_unit(kIn, path("in.bin"), core::OpenStatus::Replace, core::Form::Unformatted), 0);
    ASSERT_EQ(core::open_unit(kOut, path("out.bin"), core::OpenStatus::Replace, core::Form::Unformatted), 0);
    for (std::size_t k = 0; k < vs.size(); ++k) {
      std::vector<std::byte> rec(12 + vs[k].size() * 8);
      const std::int32_t tags[3] = {static_cast<std::int32_t>(k + 1), 7, -3};
      std::memcpy(rec.data(), tags, 12);
      std::memcpy(rec.data() + 12, vs[k].data(), vs[k].size() * 8);
      ASSERT_EQ(core::write_binary(kIn, rec), 0);
    }
  }
  // The records of the output: tags and vector.
  std::vector<std::pair<std::array<std::int32_t, 3>, std::vector<double>>> read_output() {
    std::vector<std::pair<std::array<std::int32_t, 3>, std::vector<double>>> out;
    core::rewind_unit(kOut);
    std::vector<std::byte> rec;
    while (core::read_binary(kOut, rec) == 0) {
      std::array<std::int32_t, 3> tags{};
      std::memcpy(tags.data(), rec.data(), 12);
      std::vector<double> v((rec.size() - 12) / 8);
      std::memcpy(v.data(), rec.data() + 12, v.size() * 8);
      out.emplace_back(tags, v);
    }
    return out;
  }
  void TearDown() override {
    core::close_unit(kIn);
    core::close_unit(kOut);
    Solution::TearDown();
  }
};

TEST_F(Sensitivities, InCoreFactorStaysAfterTheSolutionAndOutOfCoreReadsRitb) {
  const BandSystem s = BandSystem::random(30, 5, 11);
  const std::vector<std::vector<double>> p{s.rhs(4), s.rhs(5)};
  for (int neqb : {30, 8}) {
    SCOPED_TRACE(neqb);
    install(s, neqb);
    load_vectors({s.rhs(1)});
    ASSERT_EQ(solve(), 1);
    write_vectors(p);
    EXPECT_EQ(analysis::MSENSI(kIn, kOut, 2), 0);
    EXPECT_EQ(core::STATUS, 0);
    const auto out = read_output();
    ASSERT_EQ(out.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
      EXPECT_EQ(out[k].first, (std::array<std::int32_t, 3>{static_cast<std::int32_t>(k + 1), 7, -3}));
      expect_near(out[k].second, dense_solve(s.A, p[k]));
    }
    analysis::BLOQUES = {};
  }
}

TEST_F(Sensitivities, WithoutAFactorNothingIsSolved) {
  const BandSystem s = BandSystem::random(30, 5, 11);
  install(s, 30);
  analysis::BLOQUES.FactorEnMemoria = 0;  // an assembly came after the solution
  write_vectors({s.rhs(4)});
  EXPECT_EQ(analysis::MSENSI(kIn, kOut, 1), 1);
  EXPECT_TRUE(read_output().empty());
  const std::vector<std::string> e = err();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0], " ** ERROR ** En sensibilidades");
  EXPECT_EQ(e[1], "    Falta informacion de matriz triangularizada");
}

TEST_F(Solution, EndingTheProcessLeavesNoDisplacements) {
  // 6000 uncoupled-enough equations (band 2): the forward pass serves the
  // messages at equation 5000, where the user ends the process.
  BandSystem s;
  s.n = 6000;
  s.nb = 2;
  analysis::SISTEMA = {2, 6000, 1, 1, 6, 21};
  core::TAMMODELO.NumEcuaciones = 6000;
  std::vector<double> X(12000, 0.0);
  for (int r = 1; r <= 6000; ++r) X[analysis::pos_banda(r, 1, 2)] = 2.0;
  analysis::BLOQUES.rga = X;
  put_ints("LOCO", 6001, 1, std::vector<std::int32_t>(6001, 1));
  load_vectors({std::vector<double>(6000, 1.0), std::vector<double>(6000, 1.0)});
  on_pump_ = [](int) { core::STATUS = 10; };
  EXPECT_EQ(solve(), 1);
  EXPECT_EQ(pumps_, 1);
  EXPECT_EQ(core::STATUS, 10);
  EXPECT_FALSE(exists("DE01"));
  EXPECT_FALSE(exists("DE02"));
  EXPECT_EQ(status_.back(), "RedVecC. bq: 1/  1, Ec:  5000/  6000");
  EXPECT_EQ(analysis::BLOQUES.FactorEnMemoria, 0);
}

}  // namespace

namespace {

// The two passes row by row, the plain way: the forward reduction takes each
// row once the rows above have been applied, the back substitution each
// row's sum in the order of its terms.
void forward_by_rows(const std::vector<double>& X, int n, int nb, std::vector<double>& x) {
  for (int e = 1; e <= n; ++e) {
    const double* row = X.data() + analysis::pos_banda(e, 1, nb);
    const int kmax = std::min(nb, n - e + 1);
    const double z = x[static_cast<std::size_t>(e - 1)];
    if (z != 0.0)
      for (int k = 2; k <= kmax; ++k) x[static_cast<std::size_t>(e + k - 2)] -= row[k - 1] * z;
    if (row[0] != 0.0) x[static_cast<std::size_t>(e - 1)] = z / row[0];
  }
}
void back_by_rows(const std::vector<double>& X, int n, int nb, std::vector<double>& x) {
  for (int e = n; e >= 1; --e) {
    const double* row = X.data() + analysis::pos_banda(e, 1, nb);
    const int kmax = std::min(nb, n - e + 1);
    double s = 0.0;
    for (int k = 2; k <= kmax; ++k) s += row[k - 1] * x[static_cast<std::size_t>(e + k - 2)];
    x[static_cast<std::size_t>(e - 1)] -= s;
  }
}

// The first entry whose bytes differ, or -1.
long first_difference(const std::vector<double>& a, const std::vector<double>& b) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::memcmp(&a[i], &b[i], sizeof(double)) != 0) return static_cast<long>(i);
  return a.size() == b.size() ? -1 : static_cast<long>(a.size());
}

}  // namespace

// Each pass gives, to the bit, what the rows one by one give, for one vector
// and several at once and on any thread count: bands of 1 and 2 terms, bands
// narrower and wider than the rows the passes take together, vectors with
// zero (and negative zero) entries, which reduce nothing, factors with zero
// pivots, which scale nothing, and zero terms.
TEST(SolutionPasses, EqualTheRowByRowPassesToTheBit) {
  struct Case {
    int n, nb;
  };
  const int threads_before = analysis::HILOS_CALCULO.Hilos;
  for (const Case c : {Case{1, 1}, Case{30, 1}, Case{37, 2}, Case{50, 5}, Case{19, 17}, Case{200, 17},
                       Case{300, 40}, Case{10, 40}, Case{257, 100}, Case{700, 300}, Case{150, 260}}) {
    std::mt19937 gen(static_cast<unsigned>(c.n * 131 + c.nb));
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> X(static_cast<std::size_t>(c.n * c.nb));
    for (double& t : X) t = u(gen) < -0.8 ? 0.0 : u(gen);
    for (int e = 1; e <= c.n; ++e) {
      double& d = X[analysis::pos_banda(e, 1, c.nb)];
      d = e % 11 == 4 ? 0.0 : 2.0 + u(gen);
    }
    std::vector<std::vector<double>> f;
    for (int j = 0; j < 5; ++j) {
      std::vector<double> v(static_cast<std::size_t>(c.n));
      for (std::size_t i = 0; i < v.size(); ++i) {
        const double r = u(gen);
        v[i] = r < -0.7 ? 0.0 : r < -0.6 ? -0.0 : r;
      }
      for (std::size_t i = 0; i < v.size() && i < 3; ++i) v[i] = 0.0;  // leading rows reduce nothing
      f.push_back(v);
    }
    std::vector<std::int32_t> loco(static_cast<std::size_t>(2 * c.n + c.nb), 1);
    for (int hilos : {1, 2, 8}) {
      for (std::size_t nv : {std::size_t{1}, std::size_t{5}}) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " band " << c.nb << " threads " << hilos << " vectors " << nv);
        analysis::HILOS_CALCULO.Hilos = hilos;
        std::vector<std::vector<double>> want(f.begin(), f.begin() + static_cast<std::ptrdiff_t>(nv)), got = want;
        std::vector<std::span<double>> vs(got.begin(), got.end());
        for (auto& w : want) forward_by_rows(X, c.n, c.nb, w);
        ASSERT_EQ(analysis::RedVecC(X, vs, loco, c.n, 0, c.n, c.nb, 1, 0), 0);
        for (std::size_t j = 0; j < nv; ++j)
          ASSERT_EQ(first_difference(got[j], want[j]), -1) << "forward, vector " << j;
        for (auto& w : want) back_by_rows(X, c.n, c.nb, w);
        ASSERT_EQ(analysis::Desps(X, vs, loco, c.n, 0, c.n, c.nb, 1, 0), 0);
        for (std::size_t j = 0; j < nv; ++j)
          ASSERT_EQ(first_difference(got[j], want[j]), -1) << "back, vector " << j;
      }
    }
  }
  analysis::HILOS_CALCULO.Hilos = threads_before;
}
