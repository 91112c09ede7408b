// Global stiffness assembly.
//
// The blocks are assembled in pairs (M, M + 1) in the buffers rga and rgb:
// every element adds the rows of its free equations that fall in the pair,
// and is marked once all its free rows were inside one pair, so that later
// pairs skip it.  Out of core every pair re-reads the element-matrix file
// IERI from its start and writes its blocks to RIBL.  The diagonal of each
// pair is checked and its condition estimated as the ratio of its largest to
// its smallest diagonal term.
#include "analysis/assembly.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/banded_solver.hpp"
#include "core/fatal.hpp"
#include "core/file_errors.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "core/work_files.hpp"

namespace analysis {

using namespace core::literals;

namespace {

constexpr int kProgreso = 5000;  // elements between progress texts

void barra(const std::string& text) { core::call_hook(core::HOOKS.EscBarraEstado, 6, "TEXTO", text, 0); }

void aviso(std::initializer_list<std::string> lines, int nc) {
  const std::vector<std::string> v(lines);
  core::AVISOS("SEGUIR", v, nc, static_cast<int>(v.size()));
}

// Reads the next IERI record into the buffers ML (m1 x nb) and RIG (m2 x nb),
// their leading dimensions the record's: count c, m1, m2.  0, -1 at the end
// of the file, or the I/O status (core::kIoBadRecord for a record that does
// not fit the buffers).
int lee_registro_IERI(int unit, int nb, std::span<std::int32_t> ML, std::span<double> RIG, int& c,
                      int& m1, int& m2) {
  std::vector<std::byte> rec;
  if (int rc = core::read_binary(unit, rec)) return rc;
  std::int32_t head[4];
  if (rec.size() < sizeof head) return core::kIoBadRecord;
  std::memcpy(head, rec.data(), sizeof head);
  c = head[0];
  m1 = head[2];
  m2 = head[3];
  const std::size_t nml = static_cast<std::size_t>(std::max(m1, 0)) * nb;
  const std::size_t nrig = static_cast<std::size_t>(std::max(m2, 0)) * nb;
  if (c < 0 || c > nb || m1 < 1 || m2 != m1 * (m1 + 1) / 2 || nml > ML.size() || nrig > RIG.size() ||
      rec.size() < sizeof head + nml * sizeof(std::int32_t) + nrig * sizeof(double))
    return core::kIoBadRecord;
  std::memcpy(ML.data(), rec.data() + sizeof head, nml * sizeof(std::int32_t));
  std::memcpy(RIG.data(), rec.data() + sizeof head + nml * sizeof(std::int32_t), nrig * sizeof(double));
  return 0;
}

// The condition message of the assembly (five lines).
void aviso_condicion(const EstadoAnalisis& st, double log_numcon) {
  int nmin = 0, gmin = 0, nmax = 0, gmax = 0;
  mNudoGDL(st.EcPivMin, nmin, gmin);
  mNudoGDL(st.EcPivMax, nmax, gmax);
  aviso({"** ERROR ** En el ensamblaje de la Matriz de rigidez",
         core::fmt("('   PivMin  = ',1PE14.6,', gdlg = ',I6,', nudo/gdll =',I6,'/',I1,')')",
                   {st.PivMin, st.EcPivMin, nmin, gmin}),
         core::fmt("('   PivMax  = ',1PE14.6,', gdlg = ',I6,', nudo/gdll =',I6,'/',I1,')')",
                   {st.PivMax, st.EcPivMax, nmax, gmax}),
         core::fmt("('   sumDiag = ',1PE14.6)", {st.sumDiag}),
         core::fmt("('   Log10(NúmCon) = ',G8.3,' > maxLog10(NúmCon) = ',G8.3)"_l1,
                   {log_numcon, st.MaxLog10NumCon})},
        70);
}

}  // namespace

void EnsamElem(int M, std::span<double> rga, std::span<double> rgb, int NEQB, int NBANDA,
               std::span<const std::int32_t> ML, int m1, int j, std::span<const double> RIG, int m2,
               int& done) {
  done = 1;
  const int n = m1;
  const std::int32_t* ml = ML.data() + static_cast<std::size_t>(j - 1) * m1;
  const double* k = RIG.data() + static_cast<std::size_t>(j - 1) * m2;
  const long long h = static_cast<long long>(M - 1) * NEQB;
  const long long mid = static_cast<long long>(M) * NEQB;
  const long long end = static_cast<long long>(M + 1) * NEQB;
  const std::size_t rows_a = rga.size() / static_cast<std::size_t>(NBANDA);
  const std::size_t rows_b = rgb.size() / static_cast<std::size_t>(NBANDA);
  for (int p = 0; p < n; ++p) {
    const int v = ml[p];
    if (v <= 0) continue;
    if (v <= h || v > end) {
      done = 0;
      continue;
    }
    const bool in_b = v > mid;
    const std::size_t r = static_cast<std::size_t>(in_b ? v - mid : v - h);  // 1-based row
    if (r > (in_b ? rows_b : rows_a)) continue;  // no such block (never with a sound plan)
    double* row = (in_b ? rgb.data() : rga.data()) + (r - 1) * static_cast<std::size_t>(NBANDA);
    for (int q = 0; q < n; ++q) {
      const int w = ml[q];
      if (w < v || w - v >= NBANDA) continue;
      // Packed upper triangle by rows: (a, b), a <= b, 0-based, at a·n - a(a-1)/2 + (b - a).
      const int a = std::min(p, q), b = std::max(p, q);
      row[w - v] += k[a * n - a * (a - 1) / 2 + (b - a)];
    }
  }
}

int ENSAM(std::span<double> rga, std::span<double> rgb, std::span<double> RIG, int NEQ, int NEQB,
          int NBANDA, int NBLOQS, int ribl_unit, int ieri_unit, bool on_file, int NBLOX,
          std::span<std::int32_t> marks, int NE, std::span<std::int32_t> ML, int m1, int m2,
          int report, bool zeroed) {
  EstadoAnalisis& st = ESTADO_ANALISIS;
  st.NumCon = 1.0;
  st.sumDiag = 0.0;
  const std::size_t B = static_cast<std::size_t>(NBANDA);

  for (int M = 1; M <= NBLOQS; M += 2) {
    if (on_file) core::rewind_unit(ieri_unit);
    if (M > 1 || !zeroed) {
      std::fill(rga.begin(), rga.end(), 0.0);
      if (NBLOQS >= 2) std::fill(rgb.begin(), rgb.end(), 0.0);
    }

    int j = 0, count = 0, rm1 = m1, rm2 = m2;
    for (int i = 1; i <= NE; ++i) {
      if (i >= kProgreso && (i % kProgreso == 0 || i == NE)) {
        barra(M < NBLOQS ? core::fmt("('Ensam, bqs:',I3,'-',I3,'/',I3,', kE:',I6)",
                                     {M, std::min(M + 1, NBLOQS), NBLOQS, i})
                         : core::fmt("('Ensam., bq:',I3,'/',I3,', kE:',I6)", {M, NBLOQS, i}));
        core::call_hook(core::HOOKS.ProcesarMensaje);
        if (core::STATUS != 0) return 0;
      }
      if (on_file) {
        if (++j > count) {
          if (int rc = lee_registro_IERI(ieri_unit, NBLOX, ML, RIG, count, rm1, rm2)) {
            aviso({"** ERROR ** En ensamblaje", "   Fallo en lectura del archivo IERI",
                   core::fmt("('   Unidad:',I4,', para el elemento:',I6,' iostat:',I4)",
                             {ieri_unit, i, rc})},
                  80);
            return 1;
          }
          j = 1;
          if (count < 1) {  // an empty record holds no element: read on
            --i;
            continue;
          }
        }
      } else {
        j = i;
      }
      if (marks[static_cast<std::size_t>(i - 1)] != 0) continue;
      int done = 0;
      EnsamElem(M, rga, rgb, NEQB, NBANDA, ML, rm1, j, RIG, rm2, done);
      if (done != 0) marks[static_cast<std::size_t>(i - 1)] = 1;
    }

    // Diagonal of the pair.
    bool first = true;
    auto diagonal = [&](std::span<const double> X, int block) {
      for (int r = 1; r <= NEQB; ++r) {
        const int e = (block - 1) * NEQB + r;
        if (e > NEQ) break;
        const double d = X[static_cast<std::size_t>(r - 1) * B];
        if (first) {
          st.PivMin = st.PivMax = d;
          st.EcPivMin = st.EcPivMax = e;
          first = false;
        }
        st.sumDiag += d;
        if (d <= 0.0 && report != 0)
          core::AVISOS_T("SEGUIR", core::fmt("('Rigidez = ',E12.4,', ecuación = ',I6,', bloque = ',I4)"_l1,
                                             {d, e, block}));
        if (d > st.PivMax) {
          st.PivMax = d;
          st.EcPivMax = e;
        }
        if (d < st.PivMin) {
          st.PivMin = d;
          st.EcPivMin = e;
        }
      }
    };
    diagonal(rga, M);
    if (NBLOQS >= 2 && M < NBLOQS) diagonal(rgb, M + 1);

    // Condition estimate of the pair.
    const double ratio = st.PivMax / std::max(st.PivMin, st.TolPivote * 1.0e-12);
    st.NumCon = std::max(st.NumCon, ratio);
    const double lg = std::log10(st.NumCon);
    if (lg > st.MaxLog10NumCon) {
      core::STATUS = 1;
      if (core::ESTADO.AvisosAnalisis != 0 || core::ESTADO.AvisosPivote != 0) aviso_condicion(st, lg);
    }

    if (NBLOQS >= 2) {
      int rc = escribe_bloque(ribl_unit, rga);
      if (rc == 0 && M < NBLOQS) rc = escribe_bloque(ribl_unit, rgb);
      if (rc != 0) {
        std::vector<std::string> lines{
            "** ERROR ** En ensamblaje", "   Fallo en escritura de rga o rgb en el archivo RIBL",
            core::fmt("('   Unidad:',I4,', para el bloque:',I6,' iostat:',I4)", {ribl_unit, M, rc})};
        for (std::string& l : core::NombreYMotivo(ribl_unit, rc, 80)) lines.push_back(std::move(l));
        core::AVISOS("SEGUIR", lines, 80, static_cast<int>(lines.size()));
        return 1;
      }
    }
  }
  return 0;
}

void mEnsamMRE(int& ok, int report) {
  barra("mEnsamMRE ...");
  const int NEQ = core::TAMMODELO.NumEcuaciones;
  if (NEQ <= 0) return;
  const int NEQB = SISTEMA.NEQB, B = SISTEMA.NBANDA, NBLOQS = SISTEMA.NBLOQS;
  const int NBLOX = SISTEMA.NBLOX;
  const int NE = core::TAMMODELO.NumElementos;
  BLOQUES.FactorEnMemoria = 0;  // whatever rga held is gone from here on

  auto fatal = [&] {
    ok = 0;
    core::STATUS = 1;
    core::ErrorIrrecuperable("mEnsamMRE");
  };
  // A plan that does not cover the equations (the matrix parameters were
  // never computed) leaves nothing to assemble into.
  if (NEQB < 1 || B < 1 || NBLOQS < 1 || NBLOX < 1 || NE < 0 ||
      static_cast<long long>(NBLOQS) * NEQB < NEQ)
    return fatal();

  const bool on_file = !matrices_elementos_en_memoria();
  auto faltan = [&](std::string_view line) {
    aviso({"** ERROR ** En ensamblaje", std::string(line)}, 60);
    ok = 0;
    core::STATUS = 1;
  };
  int exists = 0, exists2 = 0;
  if (!on_file) {
    if (core::EXISTE("ML", exists) != 0 || core::EXISTE("RIG", exists2) != 0) return fatal();
    if (exists == 0 || exists2 == 0) return faltan("   No existen las matrices de rigidez de los elementos");
  } else {
    if (core::EXISTF("IERI", exists) != 0) return fatal();
    if (exists == 0) return faltan("   No existe el archivo de matrices de rigidez de los elementos");
  }

  if (core::EXISTF("RIBL", exists) != 0) return fatal();
  if (exists != 0 && core::BORRAF("RIBL") != 0) return fatal();
  const std::size_t block = static_cast<std::size_t>(NEQB) * static_cast<std::size_t>(B);
  // Fresh buffers from the system, zero without being written.
  try {
    BLOQUES.rga.reset(block);
    BLOQUES.rgb.reset(NBLOQS > 1 ? block : 1);
  } catch (const std::bad_alloc&) {
    return fatal();
  }
  int ribl = 0, ieri = 0;
  if (NBLOQS > 1) {
    if (core::CREAF("RIBL", "U", ribl, static_cast<int>(std::min<std::size_t>(2 * block, 0x7fffffff))) != 0)
      return fatal();
    // The blocks' records find their room set aside (a hint only).
    core::reserve_unit_space(ribl, NBLOQS * core::bytes_of_record(static_cast<std::int64_t>(block * sizeof(double))));
  }

  int pos_ml = 0, pos_rig = 0;
  if (on_file) {
    if (core::ABRE("IERI", "U", ieri) != 0) return fatal();
    core::rewind_unit(ieri);
    if (core::CREA_C("ML", "E", std::max(SISTEMA.NFILML, 1), NBLOX, 1, pos_ml) != 0 ||
        core::CREA_C("RIG", "D", std::max(SISTEMA.NFILRIG, 1), NBLOX, 1, pos_rig) != 0)
      return fatal();
  } else if (core::BUSCA("ML", pos_ml) != 0 || core::BUSCA("RIG", pos_rig) != 0) {
    return fatal();
  }
  int m1 = 0, m2 = 0, nc_ml = 0, nc_rig = 0, np = 0, len = 0;
  std::string type;
  if (core::TAMANO("ML", m1, nc_ml, np, type, len) != 0 || core::TAMANO("RIG", m2, nc_rig, np, type, len) != 0)
    return fatal();
  // In core the arrays must hold every element's column, each matrix whole.
  if (!on_file && (nc_ml < NE || nc_rig < NE || m2 < m1 * (m1 + 1) / 2)) return fatal();
  const std::span<std::int32_t> ML(core::IA(pos_ml), static_cast<std::size_t>(m1) * nc_ml);
  const std::span<double> RIG(core::DA(pos_rig), static_cast<std::size_t>(m2) * nc_rig);

  std::vector<std::int32_t> marks(static_cast<std::size_t>(NE), 0);
  // The buffers are held here while the message pump runs (see MTRIAN).
  core::ZeroedArray<double> rga = std::move(BLOQUES.rga), rgb = std::move(BLOQUES.rgb);
  const int rc = ENSAM(rga, rgb, RIG, NEQ, NEQB, B, NBLOQS, ribl, ieri, on_file, NBLOX, marks, NE, ML, m1,
                       m2, report, true);
  BLOQUES.rga = std::move(rga);
  BLOQUES.rgb = std::move(rgb);
  if (rc != 0) {
    if (NBLOQS >= 2) core::CIERRA("RIBL");
    if (on_file) core::CIERRA("IERI");
    // A matrix that could not be assembled must not be factorised: the
    // sequence stops on STATUS whatever the report flag.
    ok = 0;
    core::STATUS = 1;
    if (report == 0) core::ErrorIrrecuperable("mEnsamMRE");
    return;
  }

  // The pool copy for the matrix query; an older copy that is not renewed goes.
  int has_kred = 0;
  if (core::EXISTE("Kred", has_kred) != 0) return fatal();
  if (NBLOQS == 1 && static_cast<long long>(B) * NEQ <= LIMCOP) {
    int pos = 0;
    if (core::CREA_C("Kred", "D", NEQ, B, 1, pos) != 0) return fatal();
    double* kred = core::DA(pos);
    for (int r = 1; r <= NEQ; ++r)
      for (int k = 1; k <= B; ++k) kred[pos_kred(r, k, NEQ)] = BLOQUES.rga[pos_banda(r, k, B)];
  } else if (has_kred != 0 && core::BORRA("Kred") != 0) {
    return fatal();
  }

  if (on_file) {
    if (core::BORRA("RIG") != 0 || core::BORRA("ML") != 0 || core::CIERRA("IERI") != 0) return fatal();
  }
  // Out of core the two block buffers stay for the triangularisation.
  if (NBLOQS != 1 && core::CIERRA("RIBL") != 0) return fatal();
}

}  // namespace analysis
