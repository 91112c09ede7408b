// Solution of the load cases with a banded factor, in core and out of core,
// checked against a dense solve; the sensitivity solves; interruption.
#include "analysis/solution.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <limits>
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
  void install(const BandSystem& s, int neqb, bool second = true) { install(s.block(1, s.n), s.n, s.nb, neqb, second); }
  // The same for a factor of n rows in row layout, each block with its profile.
  void install(const std::vector<double>& rows, int n, int nb, int neqb, bool second = true) {
    const int nbloqs = (n - 1) / neqb + 1;
    analysis::SISTEMA.NBANDA = nb;
    analysis::SISTEMA.NEQB = neqb;
    analysis::SISTEMA.NBLOQS = nbloqs;
    core::TAMMODELO.NumEcuaciones = n;
    const auto block = [&](int b) {
      std::vector<double> X(static_cast<std::size_t>(neqb * nb), 0.0);
      const int first = (b - 1) * neqb, count = std::min(neqb, n - first);
      std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(first * nb), count * nb, X.begin());
      std::vector<std::int32_t> loco(static_cast<std::size_t>(neqb + nb - 1));
      analysis::calcula_LOCO(X, neqb, nb, loco);
      return std::pair{X, loco};
    };
    if (nbloqs == 1) {
      const auto [X, loco] = block(1);
      analysis::BLOQUES.rga = X;
      put_ints("LOCO", neqb + nb - 1, 1, loco);
      return;
    }
    int unit = 0;
    core::BORRAF("RITB");
    ASSERT_EQ(core::CREAF("RITB", "U", unit, 2 * neqb * nb + neqb + nb - 1), 0);
    for (int b = 1; b <= nbloqs; ++b) {
      const auto [X, loco] = block(b);
      std::vector<std::byte> rec(X.size() * 8 + loco.size() * 4);
      std::memcpy(rec.data(), X.data(), X.size() * 8);
      std::memcpy(rec.data() + X.size() * 8, loco.data(), loco.size() * 4);
      ASSERT_EQ(core::write_binary(unit, rec), 0);
    }
    ASSERT_EQ(core::CIERRA("RITB"), 0);
    analysis::BLOQUES.rga.assign(static_cast<std::size_t>(neqb * nb), 0.0);
    if (second) analysis::BLOQUES.rgb.assign(static_cast<std::size_t>(neqb * nb), 0.0);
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
// alone with the same blocks, in core and out of core, read ahead or not.
// The blocks' boundaries set the order of the back substitution's terms, so
// out of core the displacements agree with the in-core ones to rounding only.
TEST_F(Solution, CasesSolvedTogetherEqualEachSolvedAlone) {
  const BandSystem s = BandSystem::random(60, 9, 23);
  std::vector<std::vector<double>> f;
  for (unsigned c = 1; c <= 6; ++c) f.push_back(s.rhs(c));
  const auto displacements = [&](std::size_t count) {
    std::vector<std::vector<double>> d;
    for (std::size_t c = 0; c < count; ++c) {
      std::string name(4, ' ');
      core::NOMBRE("DE", static_cast<int>(c + 1), name);
      d.push_back(doubles(name));
    }
    return d;
  };
  std::vector<std::vector<double>> in_core;
  for (const auto& [neqb, second] : {std::pair{60, true}, std::pair{25, true}, std::pair{25, false}}) {
    SCOPED_TRACE(neqb);
    SCOPED_TRACE(second);
    install(s, neqb, second);
    load_vectors(f);
    ASSERT_EQ(solve(), 1);
    ASSERT_EQ(core::STATUS, 0);
    const std::vector<std::vector<double>> together = displacements(f.size());
    for (std::size_t c = 0; c < f.size(); ++c) {
      analysis::BLOQUES = {};
      install(s, neqb, second);
      load_vectors({f[c]});
      ASSERT_EQ(solve(), 1);
      const std::vector<double> alone = displacements(1)[0];
      ASSERT_EQ(alone.size(), together[c].size());
      EXPECT_EQ(std::memcmp(together[c].data(), alone.data(), alone.size() * sizeof(double)), 0) << c;
      if (!in_core.empty()) {
        for (std::size_t i = 0; i < alone.size(); ++i)
          EXPECT_NEAR(alone[i], in_core[c][i], 1e-12 * std::abs(in_core[c][i])) << c << " " << i;
      }
    }
    if (in_core.empty()) in_core = together;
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
  struct Case {
    int reads;
    std::string_view header;
    int block;
  };
  const Case cases[] = {{4, " ***ERROR En desplazamientos", 2},
                        {10, " ***ERROR En desplazamientos", 3},
                        {12, " ** ERROR ** En desplazamientos", 2},
                        {19, " ** ERROR ** En desplazamientos", 1}};
  for (const bool second : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.reads);
      SCOPED_TRACE(second);
      install(s, 14, second);
      load_vectors({s.rhs(3)});
      core::inject_read_failure("RITB", c.reads, EIO);
      EXPECT_EQ(solve(), 0);
      core::inject_read_failure("", 0, 0);
      const std::vector<std::string> e = err();
      ASSERT_GE(e.size(), 4u);
      EXPECT_EQ(e[e.size() - 4], c.header);
      EXPECT_EQ(e[e.size() - 3], "    Fallo en lectura del archivo RITB");
      EXPECT_EQ(e[e.size() - 2].substr(0, 12), "    (unidad ");
      EXPECT_EQ(e.back(), "    Para el bloque          " + std::to_string(c.block));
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
// The back substitution block by block (blocks of neqb rows, each with its
// profile), term by term: the rows of the block take the displacements of
// the following blocks' equations in increasing order, then those of the
// block's own rows from its last up, each row only inside the profile of
// the column.
void back_by_definition(const std::vector<double>& X, int n, int nb, int neqb,
                        const std::vector<std::vector<std::int32_t>>& locos, std::vector<double>& x) {
  const int nbloqs = (n - 1) / neqb + 1;
  const auto term = [&](int e, int k) { return X[analysis::pos_banda(e, k, nb)]; };  // global row e
  for (int b = nbloqs; b >= 1; --b) {
    const int F = (b - 1) * neqb + 1, L = std::min(b * neqb, n), rows = L - F + 1;
    const std::vector<std::int32_t>& loco = locos[static_cast<std::size_t>(b - 1)];
    const auto first = [&](int i) { return analysis::loco_primera_fila(i, loco[static_cast<std::size_t>(i - 1)], nb); };
    if (b < nbloqs)
      for (int e = L + 1; e <= std::min(L + nb - 1, n); ++e)
        for (int i = rows; i >= first(e - F + 1); --i)
          x[static_cast<std::size_t>(F + i - 2)] -= term(F + i - 1, e - F - i + 2) * x[static_cast<std::size_t>(e - 1)];
    for (int r = rows; r >= 2; --r)
      for (int i = r - 1; i >= first(r); --i)
        x[static_cast<std::size_t>(F + i - 2)] -= term(F + i - 1, r - i + 1) * x[static_cast<std::size_t>(F + r - 2)];
  }
}

// A factor of n rows (row layout, band nb) with a profile: each column's
// terms start at a row of its own and are zero above it, some rows have no
// terms at all, a few terms inside the profile are zero and every eleventh
// pivot is zero.
std::vector<double> profile_factor(int n, int nb, std::mt19937& gen) {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<double> X(static_cast<std::size_t>(n * nb), 0.0);
  std::vector<int> top(static_cast<std::size_t>(n));
  for (int c = 0; c < n; ++c)
    top[static_cast<std::size_t>(c)] = std::max(0, c - static_cast<int>((u(gen) + 1.0) * 0.5 * nb));
  for (int r = 3; r < n; r += 7)  // row r takes no term of the columns after it
    for (int c = r + 1; c < std::min(n, r + nb); ++c) top[static_cast<std::size_t>(c)] = std::max(top[static_cast<std::size_t>(c)], r + 1);
  for (int c = 0; c < n; ++c)
    for (int r = top[static_cast<std::size_t>(c)]; r < c; ++r)
      X[analysis::pos_banda(r + 1, c - r + 1, nb)] = u(gen) < -0.9 ? 0.0 : u(gen);
  for (int e = 1; e <= n; ++e) X[analysis::pos_banda(e, 1, nb)] = e % 11 == 4 ? 0.0 : 2.0 + u(gen);
  return X;
}

// The profiles of the blocks of neqb rows of a factor in row layout.
std::vector<std::vector<std::int32_t>> block_profiles(const std::vector<double>& X, int n, int nb, int neqb) {
  std::vector<std::vector<std::int32_t>> locos;
  for (int F = 1; F <= n; F += neqb) {
    std::vector<double> block(static_cast<std::size_t>(neqb * nb), 0.0);
    const int rows = std::min(neqb, n - F + 1);
    std::copy_n(X.begin() + static_cast<std::ptrdiff_t>((F - 1) * nb), rows * nb, block.begin());
    locos.emplace_back(static_cast<std::size_t>(neqb + nb - 1), 0);
    analysis::calcula_LOCO(block, neqb, nb, locos.back());
  }
  return locos;
}

// Load vectors with zero and negative zero entries (the rows without terms
// keep a negative zero to the end), and one infinite entry in the third.
std::vector<std::vector<double>> profile_loads(int n, std::mt19937& gen) {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<std::vector<double>> f;
  for (int j = 0; j < 5; ++j) {
    std::vector<double> v(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < v.size(); ++i) {
      const double r = u(gen);
      v[i] = r < -0.7 ? 0.0 : r < -0.6 || i % 7 == 3 ? -0.0 : r;
    }
    for (std::size_t i = 0; i < v.size() && i < 3; ++i) v[i] = 0.0;  // leading rows reduce nothing
    if (j == 2) v[v.size() * 2 / 3] = std::numeric_limits<double>::infinity();
    f.push_back(v);
  }
  return f;
}

// The first entry whose bytes differ, or -1.
long first_difference(const std::vector<double>& a, const std::vector<double>& b) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::memcmp(&a[i], &b[i], sizeof(double)) != 0) return static_cast<long>(i);
  return a.size() == b.size() ? -1 : static_cast<long>(a.size());
}

}  // namespace

// Each pass gives, to the bit, what the rows one by one give (the back
// substitution in the order of its terms' blocks, and inside the profile),
// for one vector and several at once and on any thread count: bands of 1
// and 2 terms, bands narrower and wider than the rows the passes take
// together, vectors with zero (and negative zero) entries, which reduce
// nothing, an infinite entry, factors with zero pivots, which scale nothing,
// and zero terms inside and above the profile.
TEST(SolutionPasses, EqualTheRowByRowPassesToTheBit) {
  struct Case {
    int n, nb;
  };
  const int threads_before = analysis::HILOS_CALCULO.Hilos;
  for (const Case c : {Case{1, 1}, Case{30, 1}, Case{37, 2}, Case{50, 5}, Case{19, 17}, Case{200, 17},
                       Case{300, 40}, Case{10, 40}, Case{257, 100}, Case{700, 300}, Case{150, 260}}) {
    std::mt19937 gen(static_cast<unsigned>(c.n * 131 + c.nb));
    std::vector<double> X = profile_factor(c.n, c.nb, gen);
    const std::vector<std::vector<double>> f = profile_loads(c.n, gen);
    const std::vector<std::vector<std::int32_t>> locos = block_profiles(X, c.n, c.nb, c.n);
    std::vector<std::int32_t> loco = locos[0];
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
        for (auto& w : want) back_by_definition(X, c.n, c.nb, c.n, locos, w);
        ASSERT_EQ(analysis::Desps(X, vs, loco, c.n, 0, c.n, c.nb, 1, 0), 0);
        for (std::size_t j = 0; j < nv; ++j)
          ASSERT_EQ(first_difference(got[j], want[j]), -1) << "back, vector " << j;
      }
    }
  }
  analysis::HILOS_CALCULO.Hilos = threads_before;
}

// Out of core the back substitution takes, block by block, the following
// blocks' displacements first and then the block's own: the displacements
// are to the bit those of the loop over the terms with the same blocks and
// profiles, for one case and five solved together, read ahead or not, on
// one thread and on eight.  Blocks shorter than the band (whose rows reach
// several blocks on), of one row, the last block shorter.
TEST_F(Solution, BlocksOfTheFactorSetTheOrderOfTheBackSubstitution) {
  struct Case {
    int n, nb, neqb;
  };
  const int threads_before = analysis::HILOS_CALCULO.Hilos;
  for (const Case c : {Case{200, 40, 50}, Case{203, 40, 50}, Case{300, 24, 64}, Case{120, 30, 20},
                       Case{100, 12, 7}, Case{40, 6, 1}, Case{90, 9, 90}}) {
    std::mt19937 gen(static_cast<unsigned>(c.n * 7 + c.nb * 3 + c.neqb));
    const std::vector<double> X = profile_factor(c.n, c.nb, gen);
    const std::vector<std::vector<double>> f = profile_loads(c.n, gen);
    const std::vector<std::vector<std::int32_t>> locos = block_profiles(X, c.n, c.nb, c.neqb);
    std::vector<std::vector<double>> want = f;
    for (auto& w : want) {
      forward_by_rows(X, c.n, c.nb, w);
      back_by_definition(X, c.n, c.nb, c.neqb, locos, w);
    }
    for (const int hilos : {1, 8}) {
      for (const bool second : {true, false}) {
        for (const std::size_t nv : {std::size_t{1}, f.size()}) {
          SCOPED_TRACE(testing::Message() << "n " << c.n << " band " << c.nb << " block " << c.neqb << " threads "
                                          << hilos << " second " << second << " vectors " << nv);
          analysis::HILOS_CALCULO.Hilos = hilos;
          install(X, c.n, c.nb, c.neqb, second);
          load_vectors({f.begin(), f.begin() + static_cast<std::ptrdiff_t>(nv)});
          ASSERT_EQ(solve(), 1);
          for (std::size_t j = 0; j < nv; ++j) {
            std::string name(4, ' ');
            core::NOMBRE("DE", static_cast<int>(j + 1), name);
            ASSERT_EQ(first_difference(doubles(name), want[j]), -1) << "vector " << j;
          }
          analysis::BLOQUES = {};
        }
      }
    }
  }
  analysis::HILOS_CALCULO.Hilos = threads_before;
}

// Out of core the back substitution shows its progress at every 5000th
// equation and at each block's first, serving the messages, and the user
// may end the process there: the vector then stands as after that
// equation, it and the ones below solved, the ones above as the forward
// pass left them.
TEST_F(Solution, EndingTheBackSubstitutionLeavesTheRowsAboveAsReduced) {
  const int n = 12000, nb = 12, neqb = 4000;
  std::mt19937 gen(5);
  const std::vector<double> X = profile_factor(n, nb, gen);
  const std::vector<double> f = profile_loads(n, gen)[0];
  std::vector<double> reduced = f;
  forward_by_rows(X, n, nb, reduced);
  std::vector<double> solved = reduced;
  back_by_definition(X, n, nb, neqb, block_profiles(X, n, nb, neqb), solved);
  install(X, n, nb, neqb);
  int unit = 0;
  ASSERT_EQ(core::ABRE("RITB", "U", unit), 0);
  std::vector<std::int32_t> loco(static_cast<std::size_t>(neqb + nb - 1));
  // The forward pass serves the messages at equations 5000, 8000, 10000
  // and 12000; the back substitution at 10000, 8001 and then 5000.
  on_pump_ = [](int k) {
    if (k == 7) core::STATUS = 10;
  };
  std::vector<double> v = f;
  ASSERT_EQ(analysis::RedVecC(analysis::BLOQUES.rga, v, loco, n, unit, neqb, nb, 3, 0, analysis::BLOQUES.rgb), 0);
  ASSERT_EQ(first_difference(v, reduced), -1);
  ASSERT_EQ(analysis::Desps(analysis::BLOQUES.rga, v, loco, n, unit, neqb, nb, 3, 0, analysis::BLOQUES.rgb), 0);
  core::CIERRA("RITB");
  EXPECT_EQ(core::STATUS, 10);
  EXPECT_EQ(pumps_, 7);
  ASSERT_GE(status_.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(status_.end() - 3, status_.end()),
            (std::vector<std::string>{"Desps. bq:   3, Ec: 10000/  8001", "Desps. bq:   3, Ec:  8001/  8001",
                                      "Desps. bq:   2, Ec:  5000/  4001"}));
  std::vector<double> want = reduced;
  std::copy(solved.begin() + 4999, solved.end(), want.begin() + 4999);
  EXPECT_EQ(first_difference(v, want), -1);
}
