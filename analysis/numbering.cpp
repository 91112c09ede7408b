// Equation numbering (NECU), band width and the summary of the equation
// system.  The messages are formatted records on the errors unit, one per
// line, numbers in eleven columns.
#include "analysis/numbering.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/memory_plan.hpp"
#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"

namespace analysis {

using namespace core::literals;

namespace {

void status_text(std::string_view text) { core::call_hook(core::HOOKS.EscBarraEstado, 6, "TEXTO", text, 0); }

// Finds an integer array and its length; false on a pool failure.
bool find_ints(std::string_view name, std::span<const std::int32_t>& out) {
  int nf = 0, nc = 0, np = 0, length = 0, pos = 0;
  std::string type(4, ' ');
  if (core::TAMANO(name, nf, nc, np, type, length) != 0 || core::BUSCA(name, pos) != 0) return false;
  // The first factor is widened before the multiplication, so the product of the three dimensions
  // is formed in std::size_t and not in int.
  out = std::span<const std::int32_t>(core::IA(pos), static_cast<std::size_t>(nf) * nc * np);
  return true;
}

void numbering_error_header(int u) { core::write_fmt(u, "(' ** ERROR ** En datos para analisis')", {}); }
void band_error_header(int u) { core::write_fmt(u, "(' ** ERROR ** en datos para analisis')", {}); }

void band_error(int u, int value) {
  band_error_header(u);
  core::write_fmt(u, "('    Ancho de banda fuera de rango (',I11,')')", {value});
}

}  // namespace

// Works in two passes: the restraint codes 0 and 1 are first copied into NECU at each node's
// internal row, then every entry is replaced by its number. Entries that no restraint touches must
// already be 0, since 0 is what marks a freedom as free.
int ECNECU(int errors_unit, std::span<const std::int32_t> NUDR, std::span<const std::int32_t> IGDR,
           int NNR, int NGDL, std::span<const std::int32_t> NUDI, int NUMNUD,
           std::span<std::int32_t> NECU, int NU, int& NEQ, int& NR) {
  const int u = errors_unit;
  NEQ = 0;
  NR = 0;
  if (NNR > NU) {
    numbering_error_header(u);
    core::write_fmt(u, "('    Existen más nudos restringidos (',I11,')')"_l1, {NNR});
    core::write_fmt(u, "('    que nudos (',I11,')')", {NU});
    return 1;
  }
  // The spans may be shorter than the counts say only through a fault of the
  // caller; every index is checked against them as well.
  const auto at = [](std::span<const std::int32_t> a, std::int64_t i) -> std::int32_t {
    // An index out of range reads as 0, which for a node number or an internal number leads to the
    // out-of-range error below.
    return i >= 0 && i < static_cast<std::int64_t>(a.size()) ? a[static_cast<std::size_t>(i)] : 0;
  };
  for (int r = 1; r <= NNR; ++r) {
    const int node = at(NUDR, r - 1);
    // NUDR holds node numbers as the model writes them; NUDI turns them into internal numbers
    // 1..NU. A node outside 1..NUMNUD and one with no internal number both give 0.
    const int n = (node >= 1 && node <= NUMNUD) ? at(NUDI, node - 1) : 0;
    if (n == 0) {
      numbering_error_header(u);
      core::write_fmt(u, "('    Existe un nudo restringido (',I11,') fuera de rango')", {node});
      return 1;
    }
    if (n < 0 || n > NU) {
      numbering_error_header(u);
      core::write_fmt(u, "('    Existe un nudo restringido (',I11,')')", {node});
      core::write_fmt(u, "('    con numeracion interna fuera de rango (',I11,')')", {n});
      return 1;
    }
    for (int k = 1; k <= NGDL; ++k) {
      // The codes lie freedom by freedom within each restrained node: with NGDL = 6, node r = 3
      // and freedom k = 2 are at index 2 * 6 + 1 = 13.
      const int code = at(IGDR, static_cast<std::int64_t>(r - 1) * NGDL + (k - 1));
      if (code != 0 && code != 1) {
        numbering_error_header(u);
        core::write_fmt(u, "('    Existe un nudo restringido (',I11,')')", {node});
        core::write_fmt(u, "('    con restricciones fuera de rango:')", {});
        // All codes of the node are listed, not just the bad one, six to a record.
        std::vector<core::FmtArg> codes;
        for (int j = 1; j <= NGDL; ++j)
          codes.emplace_back(at(IGDR, static_cast<std::int64_t>(r - 1) * NGDL + (j - 1)));
        for (const std::string& rec : core::fmt_records("(4X,6I11)", codes)) core::write_record(u, rec);
        return 1;
      }
      // NECU runs the other way, node fastest: with NU = 10, internal node 3 and freedom 2 are at
      // index 10 + 2 = 12. When a node is listed twice, the codes of its later row replace the
      // earlier ones.
      const std::size_t q = static_cast<std::size_t>(k - 1) * NU + (n - 1);
      if (q < NECU.size()) NECU[q] = code;
    }
  }
  // Nodes in internal order, degrees of freedom in order inside each node.
  for (int n = 1; n <= NU; ++n) {
    for (int k = 1; k <= NGDL; ++k) {
      const std::size_t q = static_cast<std::size_t>(k - 1) * NU + (n - 1);
      if (q >= NECU.size()) continue;
      // Two counters run side by side. With two nodes of three freedoms, codes 1, 1, 0 on the
      // first and none on the second, the entries become -1, -2, 1 and 2, 3, 4, so NEQ = 4 and NR
      // = 2. The sign alone tells later code whether a freedom is free.
      if (NECU[q] == 0) {
        NECU[q] = ++NEQ;
      } else {
        NECU[q] = -(++NR);
      }
    }
  }
  return 0;
}

void MCNECU() {
  status_text("Cálculo números de ecuaciones ..."_l1);
  // The flag is cleared first and set again only on the last line, so every early return leaves
  // the model marked as not numbered.
  core::ESTADO_MODELO.HayNumeracion = 0;
  const core::TamModelo& t = core::TAMMODELO;
  const int NU = t.NumNudos, NUMNUD = t.MaxNumNudo, NNR = t.NumNudosRest;
  const int NGDL = core::GDLNUDO.GdlNudo;

  const auto fail = [] {
    core::STATUS = 1;
    core::AVISOS_T("SEGUIR", "En cálculo de números de ecuaciones (MCNECU)"_l1);
  };

  // All three arrays are looked for before giving up, so that one run reports everything that is
  // missing.
  bool missing = false;
  struct Needed {
    std::string_view name;
    std::string_view notice;
  };
  const std::array<Needed, 3> needed{{
      {"NUDR", "No hay información de nudos con restricciones (NUDR)"_l1},
      {"IGDR", "No hay información de gdl restringidos (IGDR)"_l1},
      {"NUDI", "No hay información de numeración de nudos (NUDI)"_l1},
  }};
  for (const Needed& n : needed) {
    int flag = 0;
    if (core::EXISTE(n.name, flag) != 0) {
      fail();
      return;
    }
    if (flag == 0) {
      core::AVISOS_T("SEGUIR", n.notice);
      missing = true;
    }
  }
  if (missing) {
    fail();
    return;
  }

  std::span<const std::int32_t> nudr, igdr, nudi;
  int pnecu = 0;
  // The tests run from left to right, so NECU is created only once the three input arrays have
  // been found. The sizes are at least 1 even for an empty model.
  if (!find_ints("NUDR", nudr) || !find_ints("IGDR", igdr) || !find_ints("NUDI", nudi) ||
      core::CREA_C("NECU", "E", std::max(1, NU), std::max(1, NGDL), 1, pnecu) != 0) {
    fail();
    return;
  }
  // Arrays shorter than the model sizes say cannot be numbered safely.
  if (nudr.size() < static_cast<std::size_t>(NNR) ||
      igdr.size() < static_cast<std::size_t>(NNR) * NGDL ||
      nudi.size() < static_cast<std::size_t>(NUMNUD)) {
    fail();
    return;
  }
  std::span<std::int32_t> necu(core::IA(pnecu), static_cast<std::size_t>(std::max(1, NU)) * std::max(1, NGDL));
  int NEQ = 0, NR = 0;
  const int r = ECNECU(core::FICHSES.IFERR, nudr, igdr, NNR, NGDL, nudi, NUMNUD, necu, NU, NEQ, NR);
  // These are stored before the result is tested. ECNECU sets both to 0 at the start and counts
  // only after its checks have passed, so a failed numbering leaves 0 and 0 here.
  core::TAMMODELO.NumEcuaciones = NEQ;
  core::TAMMODELO.NumGdlRestringidos = NR;
  if (r != 0) {
    fail();
    return;
  }
  core::ESTADO_MODELO.HayNumeracion = 1;
}

// NBANDA is only ever raised, so the value carries over from group to group and the caller must
// start it at 0.
int EBANDA(int errors_unit, std::span<const std::int32_t> NECU, int NU, int NGDL,
           std::span<const std::int32_t> NUDI, int NUMNUD, int nn, std::span<const std::int32_t> IE,
           int ne, int NEQ, int& NBANDA) {
  // IE is stored with the element index fastest, so its row count must be exactly ne for this
  // stride to hit the right nodes.
  const std::size_t ld = static_cast<std::size_t>(ne);
  for (int e = 1; e <= ne; ++e) {
    // The start values are crossed over so that the first free equation replaces both. An element
    // with no free equation keeps highest - lowest = 1 - NEQ, which is negative for NEQ above 1
    // and leaves NBANDA alone.
    int lowest = NEQ, highest = 1;
    for (int i = 1; i <= nn; ++i) {
      const std::size_t q = static_cast<std::size_t>(i - 1) * ld + (e - 1);
      const int node = q < IE.size() ? IE[q] : 0;
      // Nodes in IE carry the model's numbers and go through NUDI; whatever cannot be translated
      // becomes 0 and is reported below.
      const int n = (node >= 1 && node <= NUMNUD && static_cast<std::size_t>(node) <= NUDI.size())
                        ? NUDI[static_cast<std::size_t>(node - 1)]
                        : 0;
      if (n < 1 || n > NU) {
        band_error_header(errors_unit);
        core::write_fmt(errors_unit, "('    Hay un nudo conectado al elemento',I11)", {e});
        core::write_fmt(errors_unit, "('    cuya numeracion interna esta fuera de  rango (',I11,')')", {n});
        return 1;
      }
      for (int k = 1; k <= NGDL; ++k) {
        const std::size_t p = static_cast<std::size_t>(k - 1) * NU + (n - 1);
        const int eq = p < NECU.size() ? NECU[p] : 0;
        // Restrained freedoms have no row in the system, so they do not widen the band.
        if (eq >= 1) {
          lowest = std::min(lowest, eq);
          highest = std::max(highest, eq);
        }
      }
    }
    // The diagonal is counted: an element whose free equations run from 4 to 15 needs 15 - 4 + 1 =
    // 12.
    if (highest - lowest >= NBANDA) NBANDA = highest - lowest + 1;
  }
  return 0;
}

int MANCHOBANDA(int errors_unit, std::span<const std::int32_t> IGRU, int NGE,
                std::span<const std::int32_t> NECU, int NU, int NGDL,
                std::span<const std::int32_t> NUDI, int NUMNUD, int& ne_group, int& NBANDA, int NEQ,
                int NE) {
  const int u = errors_unit;
  NBANDA = 0;
  if (NGE < 1) {
    band_error(u, 0);
    return 1;
  }
  const auto igru = [&](int row, int g) -> int {
    // IGRU has four rows per group, stored group after group, so the element count of group 3 (row
    // 2) is at index 2 * 4 + 1 = 9.
    const std::size_t q = static_cast<std::size_t>(g - 1) * 4 + (row - 1);
    return q < IGRU.size() ? IGRU[q] : 0;
  };
  for (int g = 1; g <= NGE; ++g) {
    const int ne = igru(2, g);
    // Handed out before the range check, so that after an error the caller still sees the count
    // that was refused.
    ne_group = ne;
    if (ne < 1 || ne > NE) {
      band_error_header(u);
      core::write_fmt(u, "('    Hay un numero elemento  fuera de rango (',I11,')')", {ne});
      core::write_fmt(u, "('    para el grupo',I11)", {g});
      return 1;
    }
    const int nn = igru(4, g);
    if (nn <= 1) {
      band_error_header(u);
      core::write_fmt(u, "('    Hay un tipo de elementos con numero de nudos fuera de rango (',I11,')')", {nn});
      core::write_fmt(u, "('    para el grupo',I11)", {g});
      return 1;
    }
    std::string name(4, ' ');
    int flag = 0;
    if (core::NOMBRE("IE", g, name) != 0 || core::EXISTE(name, flag) != 0) {
      // A pool failure gives the fatal report and result 0, so a caller has to look at more than
      // the result before using NBANDA.
      core::ErrorIrrecuperable("MANCHOBANDA");
      return 0;
    }
    int nf = 0, nc = 0, np = 0, length = 0, pos = 0;
    std::string type(4, ' ');
    // The group's array must hold one row per element and the nodes of each.
    if (flag == 1 && (core::TAMANO(name, nf, nc, np, type, length) != 0 || core::BUSCA(name, pos) != 0)) {
      core::ErrorIrrecuperable("MANCHOBANDA");
      return 0;
    }
    // The rows must match exactly because EBANDA uses ne as its stride, while columns beyond the
    // nodes are allowed, as they hold other element data.
    if (flag == 0 || nf != ne || nc < nn) {
      band_error_header(u);
      core::write_fmt(u, "('    Falta informacion de los elementos del grupo',I11)", {g});
      return 1;
    }
    std::span<const std::int32_t> ie(core::IA(pos), static_cast<std::size_t>(nf) * nc * np);
    if (EBANDA(u, NECU, NU, NGDL, NUDI, NUMNUD, nn, ie, ne, NEQ, NBANDA) != 0) return 1;
  }
  // For NEQ = 0 the start values in EBANDA give 1 - 0 + 1 = 2, so very small systems are allowed a
  // width of 2. A width still 0 means that no element touches a free equation, and it is refused.
  const int limit = NEQ < 3 ? 2 : NEQ;
  if (NBANDA < 1 || NBANDA > limit) {
    band_error(u, NBANDA);
    return 1;
  }
  return 0;
}

int MPARIG(int /*report*/) {
  status_text("Calculo párámetros matriz rigidez ..."_l1);
  int hueco = 0, hpos = 0;
  if (core::HUECO("E", hueco, hpos) != 0) {
    core::ErrorIrrecuperable("MPARIG");
    return 0;
  }
  // About 30 per cent of the free pool is held back from the plan: a gap of 1000 passes 700 on to
  // palabras_libres.
  const int NFREE = static_cast<int>(palabras_libres(hueco - static_cast<int>(0.3f * static_cast<float>(hueco))));
  const int u = core::FICHSES.IFERR;

  struct Needed {
    std::string_view name;
    std::string_view label;
  };
  const std::array<Needed, 4> needed{{{"NECU", "numeros de ecuaciones"},
                                      {"NUDI", "numeracion de nudos"},
                                      {"TICA", "tipos de cargas"},
                                      {"IGRU", "grupos de elementos"}}};
  for (const Needed& n : needed) {
    int flag = 0;
    if (core::EXISTE(n.name, flag) != 0) {
      core::ErrorIrrecuperable("MPARIG");
      return 0;
    }
    if (flag == 0) {
      core::write_fmt(u, "(' ** ERROR ** En Parámetros matriz de rigidez')"_l1, {});
      // The label is padded to the 23 columns that the A23 field prints.
      core::write_fmt(u, "('    Falta informacion de ',A23)", {core::padded(n.label, 23)});
      return 1;
    }
  }
  std::span<const std::int32_t> necu, nudi, tica, igru;
  if (!find_ints("NECU", necu) || !find_ints("NUDI", nudi) || !find_ints("TICA", tica) ||
      !find_ints("IGRU", igru)) {
    core::ErrorIrrecuperable("MPARIG");
    return 0;
  }

  const core::TamModelo& t = core::TAMMODELO;
  const int NGDL = core::GDLNUDO.GdlNudo, NDIM = core::GDLNUDO.CoordsNudo;
  const int NEQ = t.NumEcuaciones, NE = t.NumElementos;
  int ne_group = 0, NBANDA = 0;
  if (MANCHOBANDA(u, igru, t.NumGrupos, necu, t.NumNudos, NGDL, nudi, t.MaxNumNudo, ne_group, NBANDA, NEQ,
                  NE) != 0)
    return 1;
  // MANCHOBANDA also returns 0 after a fatal report, so STATUS is checked before its band width is
  // stored.
  if (core::STATUS != 0) return 0;
  SISTEMA.NBANDA = NBANDA;

  PlanMemoria plan;
  const int r = MEMOAN(core::FICHSES.IFEVD, u, igru, t.NumGrupos, t.NumNudos, NGDL, NEQ, t.NumGdlRestringidos,
                       NDIM, t.NumEstadosSimples, tica, NE, t.MaxElemsGrupo, NFREE, NBANDA, plan);
  // The plan's figures are copied to SISTEMA whatever MEMOAN returned; the result is looked at
  // only afterwards.
  SISTEMA.NBLOQS = plan.NBLOQS;
  SISTEMA.NEQB = plan.NEQB;
  SISTEMA.NBLOX = plan.NBLOX;
  SISTEMA.NFILML = plan.NFILML;
  SISTEMA.NFILRIG = plan.NFILRIG;
  if (r != 0) return 1;
  if (core::STATUS != 0) return 0;

  // The summary of a large system, once per program run.
  const bool large = NEQ >= 3001 || static_cast<std::int64_t>(NEQ) * NBANDA >= 1'000'001;
  if (large && CONTADORES_ANALISIS.ResumenSistemaMostrado == 0) {
    CONTADORES_ANALISIS.ResumenSistemaMostrado = 1;
    const auto line = [](std::string_view label, int value) {
      return core::padded(core::fmt("(A,I8)", {label, value}), 80);
    };
    const std::vector<std::string> lines{
        core::padded("** Información del sistema de ecuaciones"_l1, 80),
        line("   Número de ecuaciones           :"_l1, NEQ),
        line("   Ancho de banda                 :", NBANDA),
        line("   Número de bloques de la matriz :"_l1, plan.NBLOQS),
        line("   Número de ecuaciones por bloque:"_l1, plan.NEQB),
        line("   Número de elementos            :"_l1, NE),
        line("   Número de elementos por bloque :"_l1, plan.NBLOX),
    };
    core::AVISOS("SEGUIR", lines, 60, 7);
  }
  status_text("Fin cálculo parámetros matriz rigidez"_l1);
  return 0;
}

}  // namespace analysis
