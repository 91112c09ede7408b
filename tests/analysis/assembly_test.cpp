// The global stiffness assembly: small element sets against a dense
// assembly, in core (rga, Kred) and out of core from IERI into the blocks of
// RIBL; the diagonal and condition checks with their messages; missing
// element matrices, read failures and the progress texts.
#include "analysis/assembly.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/banded_solver.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "core/work_files.hpp"
#include "driver_fixture.hpp"

namespace {

using namespace core::literals;
using analysis::pos_banda;

// A set of elements: equation numbers ML (m x ne, 0 or negative for a
// restrained degree of freedom) and packed upper triangles RIG (m(m+1)/2 x ne).
struct Elementos {
  int m = 0, ne = 0;
  std::vector<std::int32_t> ML;
  std::vector<double> RIG;
  int mm() const { return m * (m + 1) / 2; }
};

Elementos elementos(int ne, int m, int neq, int window, unsigned seed) {
  Elementos el{m, ne, {}, {}};
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  const int cover = (neq + m - 1) / m;  // the first elements give every equation stiffness
  for (int j = 0; j < ne; ++j) {
    if (j < cover) {
      for (int p = 0; p < m; ++p) el.ML.push_back(j * m + p + 1 <= neq ? j * m + p + 1 : 0);
      for (int p = 0; p < m; ++p)
        for (int q = p; q < m; ++q) el.RIG.push_back(p == q ? 10.0 + u(gen) : u(gen));
      continue;
    }
    const int base = 1 + static_cast<int>(gen() % static_cast<unsigned>(neq - window + 1));
    std::vector<int> eqs(static_cast<std::size_t>(window));
    for (int k = 0; k < window; ++k) eqs[static_cast<std::size_t>(k)] = base + k;
    std::shuffle(eqs.begin(), eqs.end(), gen);
    for (int p = 0; p < m; ++p) {
      const unsigned r = gen() % 5;
      el.ML.push_back(r == 0 ? 0 : r == 1 ? -static_cast<int>(p + 1) : eqs[static_cast<std::size_t>(p)]);
    }
    for (int p = 0; p < m; ++p)
      for (int q = p; q < m; ++q) el.RIG.push_back(p == q ? 10.0 + u(gen) : u(gen));
  }
  return el;
}

// Dense K (neq x neq, row-major) of the element set.
std::vector<double> denso(const Elementos& el, int neq) {
  std::vector<double> K(static_cast<std::size_t>(neq) * neq, 0.0);
  for (int j = 0; j < el.ne; ++j) {
    const std::int32_t* ml = el.ML.data() + static_cast<std::size_t>(j) * el.m;
    const double* k = el.RIG.data() + static_cast<std::size_t>(j) * el.mm();
    for (int p = 0, pos = 0; p < el.m; ++p)
      for (int q = p; q < el.m; ++q, ++pos) {
        const int v = ml[p], w = ml[q];
        if (v <= 0 || w <= 0) continue;
        K[static_cast<std::size_t>(v - 1) * neq + (w - 1)] += k[pos];
        if (p != q) K[static_cast<std::size_t>(w - 1) * neq + (v - 1)] += k[pos];
      }
  }
  return K;
}

int ancho_banda(const Elementos& el) {
  int B = 1;
  for (int j = 0; j < el.ne; ++j) {
    int lo = 1 << 30, hi = 0;
    for (int p = 0; p < el.m; ++p) {
      const int v = el.ML[static_cast<std::size_t>(j) * el.m + p];
      if (v > 0) lo = std::min(lo, v), hi = std::max(hi, v);
    }
    if (hi > 0) B = std::max(B, hi - lo + 1);
  }
  return B;
}

class Assembly : public driver_test::EngineTest {
 protected:
  // Sizes of the model and the plan: neq equations in blocks of neqb, band B.
  void plan(int neq, int B, int neqb, int ne, int groups, int nblox, int nfilml, int nfilrig) {
    core::TAMMODELO.NumEcuaciones = neq;
    core::TAMMODELO.NumElementos = ne;
    core::TAMMODELO.NumGrupos = groups;
    analysis::SISTEMA.NBANDA = B;
    analysis::SISTEMA.NEQB = neqb;
    analysis::SISTEMA.NBLOQS = (neq - 1) / neqb + 1;
    analysis::SISTEMA.NBLOX = nblox;
    analysis::SISTEMA.NFILML = nfilml;
    analysis::SISTEMA.NFILRIG = nfilrig;
  }
  // The element matrices kept in the pool (one group, every element in core).
  void en_memoria(const Elementos& el) {
    put_ints("ML", el.m, el.ne, el.ML);
    put_doubles("RIG", el.mm(), el.ne, el.RIG);
  }
  // IERI records of the groups in order, nb slots each, as the element step
  // writes them: c, last element, m, m(m+1)/2, ML, RIG, then a further array.
  void archivo_IERI(const std::vector<Elementos>& groups, int nb, int drop_last_records = 0) {
    std::vector<std::vector<std::byte>> records;
    int last = 0;
    for (const Elementos& el : groups) {
      for (int first = 0; first < el.ne; first += nb) {
        const int c = std::min(nb, el.ne - first);
        last += c;
        std::vector<std::int32_t> head{c, last, el.m, el.mm()};
        std::vector<std::int32_t> ml(static_cast<std::size_t>(el.m) * nb, 0);
        std::vector<double> rig(static_cast<std::size_t>(el.mm()) * nb, 0.0);
        std::copy_n(el.ML.begin() + static_cast<std::ptrdiff_t>(first) * el.m, c * el.m, ml.begin());
        std::copy_n(el.RIG.begin() + static_cast<std::ptrdiff_t>(first) * el.mm(), c * el.mm(), rig.begin());
        std::vector<double> extra(static_cast<std::size_t>(6) * nb, 99.0);
        std::vector<std::byte> rec;
        auto add = [&rec](const void* p, std::size_t n) {
          const auto* b = static_cast<const std::byte*>(p);
          rec.insert(rec.end(), b, b + n);
        };
        add(head.data(), head.size() * 4);
        add(ml.data(), ml.size() * 4);
        add(rig.data(), rig.size() * 8);
        add(extra.data(), extra.size() * 8);
        records.push_back(std::move(rec));
      }
    }
    int unit = 0;
    ASSERT_EQ(core::CREAF("IERI", "U", unit, 0), 0);
    for (std::size_t r = 0; r + drop_last_records < records.size(); ++r)
      ASSERT_EQ(core::write_binary(unit, records[r]), 0);
    ASSERT_EQ(core::CIERRA("IERI"), 0);
  }

  int ensambla(int report = 1) {
    int ok = 1;
    under_ulvo([&] { analysis::mEnsamMRE(ok, report); });
    return ok;
  }

  // The blocks of RIBL gathered into one band of neq equations.
  std::vector<double> bloques_RIBL(int neq, int B, int neqb) {
    const int nbloqs = (neq - 1) / neqb + 1;
    std::vector<double> all(static_cast<std::size_t>(nbloqs) * neqb * B);
    int unit = 0;
    EXPECT_EQ(core::ABRE("RIBL", "U", unit), 0);
    core::rewind_unit(unit);
    for (int b = 0; b < nbloqs; ++b)
      EXPECT_EQ(analysis::lee_bloque(unit, std::span<double>(all).subspan(static_cast<std::size_t>(b) * neqb * B,
                                                                          static_cast<std::size_t>(neqb) * B)),
                0)
          << "block " << b + 1;
    std::vector<double> more(static_cast<std::size_t>(neqb) * B);
    EXPECT_EQ(analysis::lee_bloque(unit, more), -1);  // no further record
    EXPECT_EQ(core::CIERRA("RIBL"), 0);
    return all;
  }

  // The band in the row layout equals the dense matrix, zeros past NEQ.
  static void banda_igual(std::span<const double> X, const std::vector<double>& K, int neq, int B) {
    for (int e = 1; e <= neq; ++e)
      for (int k = 1; k <= B; ++k) {
        const int c = e + k - 1;
        const double want = c <= neq ? K[static_cast<std::size_t>(e - 1) * neq + (c - 1)] : 0.0;
        ASSERT_NEAR(X[pos_banda(e, k, B)], want, 1e-12) << "K(" << e << "," << c << ")";
      }
  }
  // A dense matrix with equations outside the band would not fit: check it.
  static void fuera_de_banda_nulo(const std::vector<double>& K, int neq, int B) {
    for (int e = 0; e < neq; ++e)
      for (int c = e + B; c < neq; ++c) ASSERT_EQ(K[static_cast<std::size_t>(e) * neq + c], 0.0);
  }
};

TEST_F(Assembly, InCoreBandAndKredEqualTheDenseAssembly) {
  const int neq = 40;
  const Elementos el = elementos(25, 6, neq, 9, 1u);
  const int B = ancho_banda(el);
  const std::vector<double> K = denso(el, neq);
  fuera_de_banda_nulo(K, neq, B);
  en_memoria(el);
  plan(neq, B, neq, el.ne, 1, el.ne, el.m, el.mm());

  EXPECT_EQ(ensambla(), 1);
  EXPECT_EQ(core::STATUS, 0);
  banda_igual(analysis::BLOQUES.rga, K, neq, B);
  EXPECT_EQ(analysis::BLOQUES.rgb.size(), 1u);

  const std::vector<double> kred = doubles("Kred");  // NEQ x NBANDA, column by column
  ASSERT_EQ(kred.size(), static_cast<std::size_t>(neq) * B);
  for (int e = 1; e <= neq; ++e)
    for (int k = 1; k <= B; ++k)
      EXPECT_EQ(kred[analysis::pos_kred(e, k, neq)], analysis::BLOQUES.rga[pos_banda(e, k, B)]);

  double sum = 0.0, dmin = 1e300, dmax = -1e300;
  int emin = 0, emax = 0;
  for (int e = 1; e <= neq; ++e) {
    const double d = K[static_cast<std::size_t>(e - 1) * neq + (e - 1)];
    sum += d;
    if (d < dmin) dmin = d, emin = e;
    if (d > dmax) dmax = d, emax = e;
  }
  const analysis::EstadoAnalisis& st = analysis::ESTADO_ANALISIS;
  EXPECT_NEAR(st.sumDiag, sum, 1e-9);
  EXPECT_EQ(st.PivMin, dmin);
  EXPECT_EQ(st.EcPivMin, emin);
  EXPECT_EQ(st.PivMax, dmax);
  EXPECT_EQ(st.EcPivMax, emax);
  EXPECT_EQ(st.NumCon, std::max(1.0, dmax / dmin));
  EXPECT_EQ(status_.front(), "mEnsamMRE ...");
  EXPECT_TRUE(avs().empty());
}

TEST_F(Assembly, OutOfCoreBlocksFromIERIEqualTheDenseAssembly) {
  // Two groups (so the matrices are on IERI), seven slots a record, blocks of
  // 12 equations with a band of up to 20: elements span two or three blocks.
  const int neq = 60;
  const Elementos bars = elementos(17, 6, neq, 20, 2u);
  const Elementos frames = elementos(12, 12, neq, 20, 3u);
  const int B = std::max(ancho_banda(bars), ancho_banda(frames));
  std::vector<double> K = denso(bars, neq);
  const std::vector<double> K2 = denso(frames, neq);
  for (std::size_t i = 0; i < K.size(); ++i) K[i] += K2[i];
  archivo_IERI({bars, frames}, 7);
  plan(neq, B, 12, bars.ne + frames.ne, 2, 7, 12, 78);

  EXPECT_EQ(ensambla(), 1);
  EXPECT_EQ(core::STATUS, 0);
  banda_igual(bloques_RIBL(neq, B, 12), K, neq, B);
  // The two block buffers stay for the triangularisation.
  EXPECT_EQ(analysis::BLOQUES.rga.size(), static_cast<std::size_t>(12 * B));
  EXPECT_EQ(analysis::BLOQUES.rgb.size(), static_cast<std::size_t>(12 * B));
  EXPECT_FALSE(exists("ML"));
  EXPECT_FALSE(exists("RIG"));
  EXPECT_FALSE(exists("Kred"));  // only an in-core matrix is copied
}

TEST_F(Assembly, MechanismGivesTheDiagonalAndConditionMessages) {
  // Node 1: DX, DY (equations 1, 2); node 2: equations 3, 4.  A bar joins the
  // DX of both nodes; nothing holds the DY: their diagonals stay zero.
  put_ints("NECU", 2, 6, {1, 3, 2, 4, -1, -2, -3, -4, -5, -6, -7, -8});
  put_ints("NUDI", 2, 1, {1, 2});
  const Elementos bar{2, 1, {1, 3}, {1.0, -1.0, 1.0}};
  en_memoria(bar);
  plan(4, 3, 4, 1, 1, 1, 2, 3);

  EXPECT_EQ(ensambla(), 1);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(avs(), (std::vector<std::string>{
                       std::string(" Rigidez =   0.0000E+00, ecuación =      2, bloque =    1"_l1),
                       std::string(" Rigidez =   0.0000E+00, ecuación =      4, bloque =    1"_l1),
                       " ** ERROR ** En el ensamblaje de la Matriz de rigidez",
                       "    PivMin  =   0.000000E+00, gdlg =      2, nudo/gdll =     1/2)",
                       "    PivMax  =   1.000000E+00, gdlg =      1, nudo/gdll =     1/1)",
                       "    sumDiag =   2.000000E+00",
                       std::string("    Log10(NúmCon) = 26.0     > maxLog10(NúmCon) = 14.0"_l1),
                   }));
  EXPECT_DOUBLE_EQ(analysis::ESTADO_ANALISIS.NumCon, 1.0e26);

  // Without report the zero diagonals are not noticed; with both message
  // switches off neither is the condition, which still stops the sequence.
  core::STATUS = 0;
  core::ESTADO.AvisosAnalisis = 0;
  core::ESTADO.AvisosPivote = 0;
  EXPECT_EQ(ensambla(0), 1);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(avs().size(), 7u);
}

TEST_F(Assembly, MissingElementMatricesStopTheSequence) {
  plan(4, 2, 4, 1, 1, 1, 2, 3);
  EXPECT_EQ(ensambla(), 0);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(avs(), (std::vector<std::string>{" ** ERROR ** En ensamblaje",
                                             "    No existen las matrices de rigidez de los elementos"}));
  core::STATUS = 0;
  plan(4, 2, 4, 2, 2, 1, 2, 3);  // two groups: the matrices would be on IERI
  EXPECT_EQ(ensambla(), 0);
  EXPECT_EQ(core::STATUS, 1);
  // Shown in 60 characters, as the message is given.
  EXPECT_EQ(avs().back(), "    No existe el archivo de matrices de rigidez de los elemen");
}

TEST_F(Assembly, NoEquationsTouchesNothing) {
  plan(1, 1, 1, 1, 1, 1, 1, 1);
  core::TAMMODELO.NumEcuaciones = 0;
  EXPECT_EQ(ensambla(), 1);
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_TRUE(analysis::BLOQUES.rga.empty());
  EXPECT_EQ(core::work_file_state().count, 0);
  EXPECT_TRUE(avs().empty());
}

TEST_F(Assembly, IERIReadFailureFailsTheAssembly) {
  const int neq = 30;
  const Elementos a = elementos(10, 6, neq, 8, 4u), b = elementos(5, 6, neq, 8, 5u);
  archivo_IERI({a, b}, 4, 1);  // the last record is missing
  plan(neq, std::max(ancho_banda(a), ancho_banda(b)), 10, 15, 2, 4, 6, 21);
  EXPECT_EQ(ensambla(), 0);
  EXPECT_EQ(core::STATUS, 1);
  const std::vector<std::string> lines = avs();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], " ** ERROR ** En ensamblaje");
  EXPECT_EQ(lines[1], "    Fallo en lectura del archivo IERI");
  EXPECT_EQ(lines[2].substr(0, 11), "    Unidad:");
  EXPECT_EQ(lines[2].substr(15), ", para el elemento:    15 iostat:  -1");
}

TEST_F(Assembly, ProgressEvery5000ElementsOfEveryPair) {
  // Three blocks: the pairs (1, 2) and (3) each walk all the elements.
  const int ne = 10000, neq = 30;
  Elementos el{1, ne, {}, std::vector<double>(ne, 1.0)};
  for (int j = 0; j < ne; ++j) el.ML.push_back(j % neq + 1);
  en_memoria(el);
  plan(neq, 1, 10, ne, 1, ne, 1, 1);
  EXPECT_EQ(ensambla(), 1);
  EXPECT_EQ(status_, (std::vector<std::string>{"mEnsamMRE ...", "Ensam, bqs:  1-  2/  3, kE:  5000",
                                               "Ensam, bqs:  1-  2/  3, kE: 10000", "Ensam., bq:  3/  3, kE:  5000",
                                               "Ensam., bq:  3/  3, kE: 10000"}));
  const std::vector<double> diag = bloques_RIBL(neq, 1, 10);
  for (int e = 1; e <= neq; ++e) EXPECT_EQ(diag[static_cast<std::size_t>(e - 1)], e <= ne % neq ? ne / neq + 1 : ne / neq);
  EXPECT_EQ(pumps_, 4);
}

}  // namespace
