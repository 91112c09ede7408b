// The memory plan of the solver: in core or in blocks, the element block
// size and the rows of the element buffers, with its once-per-run report in
// the evolution file.  Sizes are 64-bit internally (products of the model
// sizes overflow 32 bits on large models); the figures the plan prints are
// the program's default integers.
#include "analysis/memory_plan.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"

namespace analysis {

using namespace core::literals;

namespace {

using i64 = std::int64_t;

// A figure as the program's default integer (clamped into its range).
int i32(i64 v) {
  return static_cast<int>(std::clamp<i64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The environment's cap in bytes, 0 when not set.
i64 env_cap() {
  // Leading digits are enough: "500x" gives 500. Text without a number, zero and negative values
  // count as not set.
  const char* env = std::getenv("VORTANE_MEMORIA_ANALISIS");
  if (!env) return 0;
  char* end = nullptr;
  const long long v = std::strtoll(env, &end, 10);
  return end != env && v > 0 ? v : 0;
}

// One positive field is enough to put the environment aside for both caps. With only MaxBytes set,
// for instance, the words stay unlimited.
bool fields_set() { return LIMITE_MEMORIA.MaxBytes > 0 || LIMITE_MEMORIA.MaxPalabras > 0; }

i64 cap_bytes() { return fields_set() ? LIMITE_MEMORIA.MaxBytes : env_cap(); }
// A word is 4 bytes here, so 1000 bytes from the environment allow 250 words.
i64 cap_words() { return fields_set() ? LIMITE_MEMORIA.MaxPalabras : env_cap() / 4; }

// The four-line failure notice of the plan.
void memory_failure(std::string_view reason, i64 available, i64 needed) {
  const std::vector<std::string> lines{
      core::padded("** ERROR ** en analisis", 80),
      core::padded(std::string("   ") + std::string(reason), 80),
      core::padded(core::fmt("('   Memoria disponible:      ',I11)", {i32(available)}), 80),
      core::padded(core::fmt("('   Memoria mínima necesaria:',I11)"_l1, {i32(needed)}), 80),
  };
  core::AVISOS("SEGUIR", lines, 60, 4);
}

// failed is raised but never cleared, so a caller can ask for several names and test it once at
// the end.
bool exists(std::string_view name, bool& failed) {
  int flag = 0;
  if (core::EXISTE(name, flag) != 0) failed = true;
  return flag == 1;
}

}  // namespace

// The product is widened before multiplying. Up to 1000000 band entries the system is not asked:
// the band then takes at most 8000000 bytes, just within 80 % of the fixed 10001000, so MEMOAN
// keeps it in core unless a cap lowers AV.
i64 memoria_sistema(int NEQ, int NBANDA) {
  const i64 nb = static_cast<i64>(NEQ) * NBANDA;
  i64 AV = 0;
  if (nb <= 1'000'000) {
    AV = 10'001'000;
  } else {
    const int report = (NEQ > 3000 || nb > 2'000'000) ? 1 : 0;
    core::MEMDISP(AV, "B", report);
  }
  if (static_cast<float>(AV) > 1.0e9f) AV = 1'000'000'000;
  // The cap can only lower the figure, and it applies to the fixed amount as well.
  const i64 cap = cap_bytes();
  if (cap > 0) AV = std::min(AV, cap);
  return AV;
}

i64 palabras_libres(i64 nfree) {
  const i64 cap = cap_words();
  return cap > 0 ? std::min(nfree, cap) : nfree;
}

// A return of 0 does not by itself mean a complete plan: it also follows a pool failure, reported
// through ErrorIrrecuperable, and a block size that cannot shrink further, which sets STATUS to 1.
// Plan fields not reached by then keep the values they came in with.
int MEMOAN(int evolution_unit, int errors_unit, std::span<const std::int32_t> IGRU, int NGE, int NU,
           int NGDL, int NEQ, int NR, int NDIM, int NECS, std::span<const std::int32_t> TICA, int NE,
           int MAXELGR, std::int64_t NFREE_in, int NBANDA, PlanMemoria& plan) {
  const int evd = evolution_unit;
  // At least 1, because B enters the divisor per_eq.
  const i64 B = std::max(1, NBANDA);
  const i64 NFREE = NFREE_in;
  const bool reported = CONTADORES_ANALISIS.PlanMemoriaInformado != 0;

  // 1-2. Memory of the system and the largest block of equations: the whole
  // band stays in core when it fits in 80 % of AV, else a block takes 40 %.
  const i64 AV = memoria_sistema(NEQ, NBANDA);
  // Bytes of one equation's band, 8 per entry. With B = 100 and AV = 8000000, up to 8000 equations
  // stay in core; 9000 do not, and the block is then limited to 4000.
  const float per_eq = static_cast<float>(8 * B);
  i64 NEQBmax = 0;
  if (static_cast<float>(NEQ) <= 0.8f * static_cast<float>(AV) / per_eq)
    NEQBmax = NEQ;
  else
    NEQBmax = static_cast<i64>(0.4f * static_cast<float>(AV) / per_eq);

  // 3-4. Element blocks bounded by the largest group, and their floor out of core.
  const bool plane_model = core::TAMMODELO.HayEPTP != 0 || core::TAMMODELO.HayEPDP != 0;
  // Divides a fifth of AV to bound the element block: AV = 8000000 allows 2539 elements with 630
  // and 1918 with 834, if the largest group has that many.
  const float c = plane_model ? 834.0f : 630.0f;
  // At least one element per block: a capped AV must not leave the element
  // steps without a slot.
  i64 nblox1 = std::max<i64>(1, std::min<i64>(MAXELGR, static_cast<i64>(0.2f * static_cast<float>(AV) / c)));
  // A tenth of the elements, but not below 100 unless the model has fewer: 2000 elements give 200,
  // 500 give 100 and 60 give 60.
  const i64 m = NE / 10 >= 101 ? NE / 10 : 100;
  i64 nbmi = std::min<i64>(NE, m);

  // 5. Load sums and the workspace of each element kind.
  i64 T1max = 0, T5 = 0, T6 = 0;
  // TICA is read column by column, six rows per case, and an entry beyond the span counts as 0.
  // Rows 5 and 6 hold the loaded-bar counts that CVCAR stores, so the load vectors have to be
  // built before these sums mean anything.
  const auto tica = [&](int row, int cs) -> i64 {
    const std::size_t q = static_cast<std::size_t>(cs - 1) * 6 + (row - 1);
    return q < TICA.size() ? TICA[q] : 0;
  };
  for (int cs = 1; cs <= NECS; ++cs) {
    T1max = std::max(T1max, tica(1, cs));
    if (tica(5, cs) > 0) T5 += tica(5, cs);
    if (tica(6, cs) > 0) T6 += tica(6, cs);
  }
  // The sizes start at 1 because some become divisors. Kinds 2 and 3 leave kai at 0, and with
  // several groups X1 is 0 too, so AI alone keeps the division for the nodal stresses valid.
  i64 u = 1, AH = 1, AI = 1, W = 1, PV = 1, A2 = 1, ml_rows = 0, rig_rows = 0;
  bool plane = false;
  const i64 g6 = NGDL;
  for (int g = 1; g <= NGE; ++g) {
    const std::size_t q = static_cast<std::size_t>(g - 1) * 4;
    // Each group has four values in IGRU. A group beyond the span reads as kind 0 and ends in the
    // unknown-kind notice.
    const int kind = q < IGRU.size() ? IGRU[q] : 0;
    const i64 nn = q + 3 < IGRU.size() ? IGRU[q + 3] : 0;
    i64 ku = 0, kah = 0, kai = 0, kw = 0, kpv = 0, kml = 0, krig = 0;
    switch (kind) {
      case 1:
        ku = 2 * g6 * (g6 + 1) + g6 + 36;
        kah = 24, kai = 12, kw = 12, kpv = 4, kml = g6, krig = g6 * (g6 + 1) / 2;
        break;
      case 2:
        // With NGDL = 6 this gives ku = 630, kml = 12 and krig = 78, the packed half of a
        // symmetric 12 x 12 matrix, the size TRBNRE fills.
        ku = 2 * (2 * g6 * (2 * g6 + 1) + g6) + 306;
        kah = 288, kai = 0, kw = 18, kpv = 12, kml = 2 * g6, krig = g6 * (2 * g6 + 1);
        break;
      case 3: {
        // d is the order of the element matrix: NDIM = 2 and nn = 4 give d = 8 and 36 packed
        // values.
        const i64 d = static_cast<i64>(NDIM) * nn;
        ku = 2 * (72 * nn + d + d * (d + 1) + 18) + 36 * nn * (nn + 1);
        kah = 72 * nn + 18, kai = 0, kw = d * (d + 1), kpv = 9, kml = d, krig = d * (d + 1) / 2;
        plane = true;
        A2 = std::max(A2, nn + 5);
        break;
      }
      default: {
        const std::vector<std::string> lines{
            core::padded("** ERROR ** en analisis", 80),
            core::padded(core::fmt("('   Elementos de tipo desconocido (',I1,')')", {kind}), 80),
            core::padded(core::fmt("('   para el grupo de elementos (',I1,')')", {g}), 80),
        };
        core::AVISOS("SEGUIR", lines, 80, 3);
        return 1;
      }
    }
    // Each size takes its own maximum, so the result may combine figures of different kinds and
    // has room for the largest of each.
    u = std::max(u, ku);
    AH = std::max(AH, kah);
    AI = std::max(AI, kai);
    W = std::max(W, kw);
    PV = std::max(PV, kpv);
    ml_rows = std::max(ml_rows, kml);
    rig_rows = std::max(rig_rows, krig);
  }
  // A2 stays 1 without groups of kind 3. In a mixed model it multiplies the largest kpv of all
  // kinds: 12 from rigid bars and nn = 4 give 12 · 9 = 108.
  PV *= A2;
  plan.NFILML = i32(ml_rows);
  plan.NFILRIG = i32(rig_rows);
  const i64 NFILML = ml_rows, NFILRIG = rig_rows;

  bool pool_failed = false;
  const bool de01 = exists("DE01", pool_failed);
  const bool es01 = exists("ES01", pool_failed);
  const bool te01 = exists("TE01", pool_failed);
  const bool tn01 = exists("TN01", pool_failed);
  const bool fu01 = exists("FU01", pool_failed);
  const bool ensa = exists("ENSA", pool_failed);
  const bool ml = exists("ML", pool_failed);
  if (pool_failed) {
    core::ErrorIrrecuperable("MEMOAN");
    return 0;
  }

  const i64 neq = NEQ, necs = NECS, ne = NE, nr = NR;
  // Element matrices are counted as staying in core only for a single group, the same condition
  // under which MatricesElem can show them.
  const i64 X1 = NGE == 1 ? u : 0;
  const i64 ZPL = plane ? 18 * static_cast<i64>(NU) * necs : 0;
  const i64 RW = 2 * PV * ne;
  // Sizes are in 4-byte words, so a double counts twice: 1000 equations and 3 cases take 6000. An
  // array that already exists adds nothing to the demand.
  const i64 WDE = de01 ? 0 : 2 * neq * necs;
  const i64 WES = (es01 || te01) ? 0 : RW * necs;
  const i64 WTN = tn01 ? 0 : ZPL;
  const i64 WFU = fu01 ? 0 : necs * (2 * neq + 4 * nr);
  const i64 WCA = necs * (2 * neq + 5 * T5 + T6 * (1 + 4 * g6));
  const i64 WT1 = (10 * T1max + 20 * ne) * necs;
  const i64 AQ = std::min((2 * B + 1) * neq, (2 * B + 1) * NEQBmax) + WCA + B +
                 std::min(2 * B * neq, 2 * B * NEQBmax) - 1;
  // AQ2, BJ, AC and AB are the words taken before any element buffer. The terms with necs - 1
  // leave one case out, and AB does the same for WT1 by subtracting one case's share.
  const i64 AQ2 = AQ + 2 * neq * necs + RW * necs - RW;
  const i64 BJ = AQ + 2 * neq * (necs - 1) + RW * (necs - 1);
  const i64 AC = AQ2 + (necs - 1) * (2 * neq + 4 * nr) + WT1 + ZPL;
  const i64 AB = AQ2 + WT1 - (10 * T1max + 20 * ne) + ZPL;

  // 6. Element matrices.
  const i64 nblox2 = std::min(NFREE / u, AV / u);
  // Without room for one element the analysis cannot run, so this ends the plan, whereas a
  // shortage in the three modules below only gives a warning.
  if (nblox2 < 1) {
    memory_failure("No hay memoria suficiente para calcular matrices de elementos", std::max<i64>(NFREE, 0), u);
    return 1;
  }

  // 7. Element forces, nodal stresses and nodal forces.
  struct Module {
    const char* name;
    i64 K;
    i64 per_element;
    i64 need;
  };
  const Module modules[3] = {
      {"calcular esfuerzos en elementos", BJ, AH + NFILML + X1, AH + NFILML},
      {"calcular esfuerzos en nudos", AB, X1 + AI, AI},
      {"calcular fuerzas en nudos", AC, W + NFILML + X1, W + NFILML},
  };
  i64 nblox[3];
  bool lacking = false;
  for (int k = 0; k < 3; ++k) {
    // Words left after the fixed part, divided by the cost of one element: 60000 left at 930 each
    // give 64. A negative remainder also ends below 1.
    nblox[k] = (NFREE - modules[k].K) / modules[k].per_element;
    if (nblox[k] < 1) {
      // A module without room takes nblox1, so it does not pull the common minimum below 1. Only
      // the first such module is reported, as lacking is raised after the test.
      nblox[k] = nblox1;
      if (!lacking && !reported) {
        core::write_fmt(evd, "(' * ATENCION * No hay memoria para ',A30)", {core::padded(modules[k].name, 30)});
        core::write_fmt(evd, "('              Disponible  =',I11)",
                        {i32(std::max<i64>(NFREE - modules[k].K - X1, 0))});
        core::write_fmt(evd, "('              Necesaria   =',I11)", {i32(modules[k].need)});
      }
      lacking = true;
    }
  }

  // 8. The element block that every module can run with.
  const i64 NBLOX8 = std::min({nblox1, nblox2, nblox[0], nblox[1], nblox[2]});
  // All five limits are at least 1, hence so is NBLOX8. It stays fixed as the ceiling for shrink,
  // while M and NBLOX come down.
  i64 NBLOX = NBLOX8;
  plan.NBLOX = i32(NBLOX);
  if (!lacking && !reported) {
    const auto list = [&](std::initializer_list<core::FmtArg> items) { core::write_list(evd, items); };
    list({});
    list({std::string(38, '*')});
    list({"MEMORIA PARA EL PROCESADOR DE ANALISIS"});
    list({std::string(38, '*')});
    if (core::VUELCA("RTCM", evd) != 0) {
      core::ErrorIrrecuperable("MEMOAN");
      return 0;
    }
    list({});
    list({"Memoria disponible: ", i32(NFREE)});
    list({});
    list({"Maximo NBLOX permitido:"});
    list({"  por maximo de elementos en un grupo (nblox1) : ", i32(nblox1)});
    list({"  para calcular matrices de elementos (nblox2) : ", i32(nblox2)});
    list({"  para calcular esfuerzos en elementos (nblox3): ", i32(nblox[0])});
    list({"  para calcular esfuerzos en nudos (nblox4)    : ", i32(nblox[1])});
    list({"  para calcular fuerzas en nudos (nblox5)      : ", i32(nblox[2])});
    list({});
    list({"Valor maximo de NBLOX para poder ejecutar todos los modulos:", i32(NBLOX)});
  }

  // 9. Blocks of equations, shrinking the element block out of core.
  const i64 S = NFREE - (B - 1) - 2 * neq - 2 * neq * necs;
  // Largest step by which the element block shrinks: 2000 elements give 20, and fewer than 1100
  // give 10.
  const i64 Q = ne / 100 >= 11 ? ne / 100 : 10;
  i64 M = NBLOX;
  i64 U = 0, NEQB = 0, NBLOQS = 0;

  // Shrinks M; false when it cannot shrink any more (the plan has failed).
  const auto shrink = [&]() -> bool {
    for (;;) {
      // The gentler of two steps is taken, Q elements or a fifth of M. With Q = 10 and a low nbmi,
      // M = 100 goes to 90 rather than 80, and M = 30 goes to 24 rather than 20.
      const i64 cand = std::max(std::min(M - Q, NBLOX8), std::max((4 * M + 4) / 5, nbmi));
      if (cand != M) {
        M = cand;
        NBLOX = cand;
        return true;
      }
      if (nbmi <= 1) {
        const std::vector<std::string> lines{
            core::padded("** ERROR **. No se pueden ajustar los parámetros de análisis"_l1, 80),
            core::padded(core::fmt("('Valores finales: nbmi,nBloqs,neqb,nBlox:',4I6)",
                                   {i32(nbmi), i32(NBLOQS), i32(NEQB), i32(NBLOX)}),
                         80),
        };
        core::AVISOS("SEGUIR", lines, 80, 2);
        // The callers of shrink return 0 after this failure, so STATUS carries it.
        core::STATUS = 1;
        return false;
      }
      // M is held by its floor, so the floor is halved and the step tried again: with M and nbmi
      // at 100 and Q = 10, the floor drops to 50 and M can go to 90.
      nbmi /= 2;
    }
  };
  const auto assembly_failure = [&] {
    const i64 avail = std::max<i64>(
        0, NFREE - (B + WT1 + WCA + WDE + WES + WTN + WFU + (M >= ne ? X1 * ne : 0)) + 1);
    const i64 need = ne / 2 + 4 * B + (M < ne ? NFILML + 2 * NFILRIG : 0);
    memory_failure("No hay memoria para ensamblar la matriz de rigidez", avail, need);
  };

  if (NEQBmax <= 0 && neq > 0) {
    // No block of equations fits, whatever the element block.
    while (M > 1) {
      if (!shrink()) {
        plan.NBLOX = i32(NBLOX);
        return 0;
      }
    }
    plan.NBLOX = i32(NBLOX);
    assembly_failure();
    return 1;
  }
  for (;;) {
    // In-core element matrices are charged only while one block holds all elements. With 200
    // elements at 630 words, going from M = 200 to 190 frees 126000 words.
    U = NFREE - WCA + 1 - ZPL - (M >= ne ? X1 * M : 0);
    if (U <= 0 || S <= 0) {
      // Once M is below ne, neither U nor S depends on it, so shrinking further cannot help and
      // the plan fails.
      if (M < ne) {
        plan.NBLOX = i32(NBLOX);
        if (U <= 0)
          memory_failure("No hay memoria para triangularizar", std::max<i64>(NFREE - WCA, 0), 5 * B);
        else
          memory_failure("No hay memoria para calcular desplazamientos", std::max<i64>(NFREE, 0),
                         (B - 1) + 2 * neq + 2 * neq * necs + 2 * B + 1);
        return 1;
      }
      if (!shrink()) {
        plan.NBLOX = i32(NBLOX);
        return 0;
      }
      continue;
    }
    NEQB = std::min({NEQBmax, U, S, std::max<i64>(1, neq)});
    // Rounds up: 9000 equations in blocks of 4000 make 3 blocks, 8000 make 2. Without equations
    // the divisor is held at 1 and the result is 0.
    NBLOQS = (neq - 1) / std::max<i64>(1, NEQB) + 1;
    // Applies only out of core, when NEQBmax is the tightest limit: the element block is then
    // brought down towards nbmi. In core M stays as it is.
    if (NEQBmax < std::min(U, S) && M > nbmi && NEQBmax < neq) {
      if (!shrink()) {
        plan.NBLOX = i32(NBLOX);
        plan.NEQB = i32(NEQB);
        plan.NBLOQS = i32(NBLOQS);
        return 0;
      }
      continue;
    }
    break;
  }
  NBLOX = M;
  plan.NBLOX = i32(NBLOX);
  plan.NEQB = i32(NEQB);
  plan.NBLOQS = i32(NBLOQS);

  // 10.
  if (NBLOQS - 1 < -1) {
    core::write_fmt(errors_unit, "(' ** ERROR ** en datos para el análisis')"_l1, {});
    core::write_fmt(errors_unit, "('   ','NBLOQS',' fuera de rango (',I11,')')", {i32(NBLOQS)});
    return 1;
  }

  // 11. The rest of the report, once per program run.
  if (!reported) {
    const auto list = [&](std::initializer_list<core::FmtArg> items) { core::write_list(evd, items); };
    list({"   Maximo NEQB permitido:"});
    list({"     para ensamblar la matriz de rigidez  :", i32(NEQBmax)});
    list({"     para triangularizar                  :", i32(U)});
    list({"     para calcular desplazamientos        :", i32(S)});
    const auto line = [&](std::string_view label, i64 v) {
      core::write_fmt(evd, "(A,I11)", {label, i32(v)});
    };
    // With fewer elements per block than in the model, element buffers are added to the figures
    // below, each with M slots.
    const bool few = M < ne;
    const i64 E = ensa ? 0 : ne / 2;
    core::write_fmt(evd, "('    Ocupación total de memoria:')"_l1, {});
    line("      para calcular matrices de elementos  :", X1 * M);
    line("      para ensamblar la matriz de rigidez  :", (few && !ml) ? E + (NFILML + 2 * NFILRIG) * M : E);
    // With B = 100 an equation counts 201 words in a single block and 401 when there are several.
    line("      para triangularizar                  :",
         NBLOQS <= 1 ? (B - 1) + NEQB * (2 * B + 1) : (B - 1) + NEQB * (4 * B + 1));
    line("      para calcular desplazamientos        :", WDE);
    line("      para calcular esfuerzos en elementos :", WES + (few ? M * (AH + NFILML) : 0));
    line("      para calcular esfuerzos en nudos     :", WT1 + (few ? M * AI : 0));
    line("      para calcular fuerzas en nudos       :", WFU + (few ? M * (NFILML + W) : 0));
    core::write_fmt(evd, "('    Parametros de memoria asignados:')", {});
    line("      Número de ecuaciones                 :"_l1, neq);
    line("      Número de bloques de la matriz       :"_l1, NBLOQS);
    line("      Número de ecuaciones por bloque      :"_l1, NEQB);
    line("      Ancho de banda                       :", B);
    line("      Número de elementos por bloque       :"_l1, NBLOX);
    core::write_fmt(evd, "(1X,A)", {std::string(51, '*')});
    // Set only at the end of the report, so a plan that stops earlier is reported again at the
    // next call. Once set, it also silences the shortage warnings of the modules.
    CONTADORES_ANALISIS.PlanMemoriaInformado = 1;
  }
  return 0;
}

}  // namespace analysis
