// Nodal forces and reactions: MFUNU, the group loop MFUNKH with its kernels
// BNAEF, BNREF and EPTDF, and the load corrections fucnud and fucoppro.
#include "analysis/nodal_forces.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "core/work_files.hpp"

namespace analysis {

namespace {

constexpr std::string_view kCabecera = " ** ERROR ** En fuerzas en nudos";

// A notice of a few lines, each blank-padded to the longest.
void aviso(std::string_view mode, std::initializer_list<std::string> lines) {
  // The longest line sets the width, up to 79. The displacement notice of MFUNKH has lines of 19,
  // 36 and 28 characters, so all three go out with width 36.
  std::vector<std::string> v(lines);
  std::size_t width = 0;
  for (const auto& l : v) width = std::max(width, l.size());
  width = std::min<std::size_t>(width, 79);
  for (auto& l : v) l = core::padded(l, width);
  core::AVISOS(mode, v, static_cast<int>(width), static_cast<int>(v.size()));
}

void lee_fallo(const FuerzasNudos& f, int ios, int e, int last) {
  // The message names the block being read, cut at the end of the group: with NBLOX 10, e 21 and
  // last 25, nb is 5 and the range reads 21 to 25. Both inner limits of 1 keep the range from
  // running backwards.
  const int nb = std::min(std::max(f.NBLOX, 1), std::max(last - e + 1, 1));
  linea_error("(A)", {kCabecera});
  linea_error("(A,I11,A,I11,A)", {"    Fallo en lectura del archivo IERI (unidad=", f.unit, ", iostat=", ios, ")"});
  linea_error("(A,I11,A,I11)", {"    Para los elementos ", e, " a ", e + nb - 1});
}

// BNAEF: the axial force along the bar's direction entries at both ends.
int BNAEF(FuerzasNudos& f, const GrupoRecuperacion& grp, LectorElementos& lector) {
  for (int e = grp.first; e <= grp.last; ++e) {
    if (const int ios = lector.siguiente(e); ios != 0) {
      lee_fallo(f, ios, e, grp.last);
      return 1;
    }
    // The axial force is stored once per bar. Its sign is turned here, and the six factors of ST
    // then give the force at each end, so neither end needs a sign of its own below.
    const double N0 = -entrada3(f.ES, 1, 1, e);
    const auto ml = lector.ML();
    const auto st = lector.ST();
    for (int end = 1; end <= 2; ++end)
      for (int d = 1; d <= 3; ++d) {
        // ML and ST share this index: 0 to 2 for the first end, 3 to 5 for the second. End 2 with
        // d 3 gives 5.
        const auto at = static_cast<std::size_t>(3 * (end - 1) + d - 1);
        // reparte drops equation number 0 without a word, so the force would be lost from both FU
        // and RE. This kernel therefore tests for it before adding.
        if (ml[at] == 0) {
          // A bar degree of freedom without an equation: the element records are corrupt.
          const int u = core::FICHSES.IFERR;
          core::write_list(u, {" **ERROR**"});
          core::write_list(u, {" Numero de ecuacion no valido"});
          core::write_list(u, {" Elemento ", e, " gdl= ", d, " ext=", end});
          std::vector<core::FmtArg> items{" ndac=", SISTEMA.NFILML, " nblox=", f.NBLOX, " ml="};
          for (std::int32_t q : lector.bloque_ML()) items.emplace_back(q);
          core::write_record(u, core::list_directed(items));
          core::ErrorIrrecuperable("BNAEF");
          return 1;
        }
        reparte(f, ml[at], N0 * st[at]);
      }
  }
  return 0;
}

// BNREF: the twelve local end forces turned to global axes, triplet by triplet.
int BNREF(FuerzasNudos& f, const GrupoRecuperacion& grp, LectorElementos& lector) {
  for (int e = grp.first; e <= grp.last; ++e) {
    if (const int ios = lector.siguiente(e); ios != 0) {
      lee_fallo(f, ios, e, grp.last);
      return 1;
    }
    // Twelve consecutive values are read from this address, so the first index of ES must be the
    // one that runs contiguously. MFUNKH has already checked that a group of kind 2 has at least
    // 12 rows and that the table reaches element NE.
    const double* F = &entrada3(f.ES, 1, 1, e);
    const auto ml = lector.ML();
    const auto R = lector.ST();  // R(j,i) at (i-1)*3 + (j-1): rows are the local axes
    // The same 3 x 3 matrix turns all four triplets, and triplet t goes to the equations at 3t to
    // 3t + 2 of ML.
    for (int t = 0; t < 4; ++t)
      for (int i = 0; i < 3; ++i) {
        double g = 0.0;
        // The sum runs over the local axes j for a fixed global axis i, which is the product with
        // the transpose of R. If local axis 1 points along global axis 2, R[3] is 1 and a local
        // triplet (5, 0, 0) becomes (0, 5, 0).
        for (int j = 0; j < 3; ++j) g += F[3 * t + j] * R[static_cast<std::size_t>(3 * i + j)];
        reparte(f, ml[static_cast<std::size_t>(3 * t + i)], g);
      }
  }
  return 0;
}

// EPTDF: K·u of each plane element, K from its packed upper triangle.
int EPTDF(FuerzasNudos& f, const GrupoRecuperacion& grp, LectorElementos& lector) {
  const int m = lector.m();
  // Both vectors serve every element of the group, so u is overwritten in full and r is cleared
  // for each one.
  std::vector<double> u(static_cast<std::size_t>(m)), r(static_cast<std::size_t>(m));
  for (int e = grp.first; e <= grp.last; ++e) {
    if (const int ios = lector.siguiente(e); ios != 0) {
      lee_fallo(f, ios, e, grp.last);
      return 1;
    }
    const auto ml = lector.ML();
    const auto K = lector.RIG();
    for (int j = 0; j < m; ++j) {
      const std::int32_t q = ml[static_cast<std::size_t>(j)];
      // A degree of freedom without a positive equation number enters with zero displacement. D is
      // indexed only for free equations, and MFUNKH has made sure it is there whenever NEQ is at
      // least 1.
      u[static_cast<std::size_t>(j)] = q > 0 ? f.D[static_cast<std::size_t>(q - 1)] : 0.0;
    }
    std::fill(r.begin(), r.end(), 0.0);
    // The packed triangle is read row by row in one pass. For m = 3, K[0] to K[2] are row 0, K[3]
    // and K[4] row 1, and K[5] row 2. Changing the loop order would pair entries with the wrong
    // degrees of freedom.
    std::size_t at = 0;
    for (int i = 0; i < m; ++i)
      for (int k = i; k < m; ++k, ++at) {
        const double kik = K[at];
        r[static_cast<std::size_t>(i)] += kik * u[static_cast<std::size_t>(k)];
        // An off-diagonal entry is stored once but acts in both its row and its column. The test
        // keeps a diagonal entry from being counted twice.
        if (k != i) r[static_cast<std::size_t>(k)] += kik * u[static_cast<std::size_t>(i)];
      }
    for (int i = 0; i < m; ++i) reparte(f, ml[static_cast<std::size_t>(i)], r[static_cast<std::size_t>(i)]);
  }
  return 0;
}

}  // namespace

// Elements are numbered consecutively through the groups, so the groups must be walked in order,
// each starting after the last element of the one before. Contributions are only added, and a
// return of 1 leaves those of earlier groups in FU and RE.
int MFUNKH(FuerzasNudos& f, const TablaE& IGRU, int NGE) {
  int first = 1;
  for (int g = 1; g <= NGE; ++g) {
    const GrupoRecuperacion grp = grupo_igru(IGRU, g, first);
    // The range is checked before any kernel runs, because the kernels index ES with the global
    // element number and do not test it themselves.
    if (grp.count < 1 || grp.count > f.NE || grp.last > f.NE) {
      linea_error("(A)", {kCabecera});
      linea_error("(A)", {"    La informacion de grupos"});
      linea_error("(A,I11,A)", {"    contiene un numero de elementos fuera de rango (", grp.count, ")"});
      linea_error("(A,I11)", {"    Para el grupo ", g});
      return 1;
    }
    first = grp.last + 1;
    const bool bars = grp.kind == 1 || grp.kind == 2;
    if (!bars && (grp.kind != 3 || grp.nodes < 4 || grp.nodes > 8)) {
      linea_error("(A)", {kCabecera});
      linea_error("(A)", {"    La informacion de grupos"});
      linea_error("(A,I11,A)", {"    contiene un identificador desconocido (", grp.kind, ")"});
      linea_error("(A,I11)", {"    Para el grupo ", g});
      return 1;
    }
    // Kind 1 reads one value per element and kind 2 reads twelve. The third extent must cover all
    // NE elements, not just those of this group.
    if (bars && (f.ES.vacia() || f.ES.nf < (grp.kind == 2 ? 12 : 1) || f.ES.np < f.NE)) {
      linea_error("(A)", {kCabecera});
      linea_error("(A)", {"    Falta informacion de esfuerzos en elementos"});
      linea_error("(A,I11)", {"    Para el estado", f.s});
      return 1;
    }
    // Displacements are needed by the plane elements alone. With NEQ 0 every displacement is taken
    // as zero, so a missing DE is accepted.
    if (!bars && f.NEQ >= 1 && !f.hay_D) {
      aviso("ATENCION", {"En fuerzas en nudos", "Falta informacion de desplazamientos",
                         core::fmt("(A,I4)", {"Para el estado de carga:", f.s})});
      return 1;
    }
    LectorElementos lector(grp.kind, grp.nodes, f.NBLOX, f.en_archivo, f.unit, f.NEQ, f.NR);
    // In core the reader needs ML in both cases, together with ST for the bars or RIG for the
    // plane elements.
    if (!f.en_archivo && !lector.en_memoria(kArrML | (bars ? kArrST : kArrRIG), grp.count)) {
      linea_error("(A)", {kCabecera});
      linea_error("(A)", {"    Falta informacion de matrices de los elementos"});
      return 1;
    }
    const int r = grp.kind == 1 ? BNAEF(f, grp, lector) : grp.kind == 2 ? BNREF(f, grp, lector) : EPTDF(f, grp, lector);
    if (r != 0) return 1;
  }
  return 0;
}

int fucnud(FuerzasNudos& f, const TablaD& FN, const TablaE& NC) {
  // The number of loads is limited by the shorter of the two tables. A third extent of 0 in FN
  // counts as 1.
  const int n = static_cast<int>(std::min(NC.size(), static_cast<std::size_t>(FN.nc) * std::max(FN.np, 1)));
  const int comps = std::min(FN.nf, 6);
  for (int i = 1; i <= n; ++i) {
    const std::int32_t m = NC.at(static_cast<std::size_t>(i));
    // NUDI turns a node number into a row of NECU. A number outside the table becomes row 0, which
    // the next test rejects.
    const int row = m >= 1 && m <= f.NUMNUD ? f.NUDI.at(static_cast<std::size_t>(m)) : 0;
    if (row < 1 || row > f.NU) {
      linea_error("(A)", {kCabecera});
      linea_error("(A,I11,A)", {"    Carga en nudo fuera de rango (", m, ")"});
      linea_error("(A,I11)", {"    Para el estado ", f.s});
      return 1;
    }
    for (int d = 1; d <= comps; ++d) {
      const double v = FN(d, i);
      const std::int32_t q = f.NECU(row, d);
      // Free equations are left alone, since there FU is to equal the applied load. The limit NR
      // keeps both indices inside their tables. With NEQ 10, NR 3, q = -2 and v = 5, RE[1] and
      // FU[11] both lose 5, so RE(r) = FU(NEQ + r) still holds.
      if (v == 0.0 || q >= 0 || -q > f.NR) continue;
      f.RE[static_cast<std::size_t>(-q - 1)] -= v;
      f.FU[static_cast<std::size_t>(f.NEQ - q - 1)] -= v;
    }
  }
  return 0;
}

void fucoppro(FuerzasNudos& f, const TablaE& IGRU, int NGE) {
  // Stopping is not an error for the caller: the notice is given and MFUNU goes on with the next
  // state.
  auto stop = [] { core::AVISOS_T("ATENCION_NoA", "En fucoppro"); };
  TablaD VGRA;
  if (busca_tabla("VGRA", VGRA) != Busqueda::Encontrada || VGRA.nf < f.s || VGRA.nc < 3) return stop();
  const std::array<double, 3> gravity{VGRA(f.s, 1), VGRA(f.s, 2), VGRA(f.s, 3)};
  if (std::max({std::abs(gravity[0]), std::abs(gravity[1]), std::abs(gravity[2])}) == 0.0) return;
  // The bars carry the self weight (the load step refuses it for other groups).
  int first = 1;
  for (int g = 1; g <= NGE; ++g) {
    GrupoRecuperacion grp = grupo_igru(IGRU, g, first);
    // The counter moves on before groups of other kinds are skipped, otherwise the bars after them
    // would get wrong element numbers.
    first = grp.last + 1;
    if (grp.kind != 1 && grp.kind != 2) continue;
    if (busca_tabla(nombre_familia("IE", g), grp.IE) != Busqueda::Encontrada || grp.IE.nf < grp.count ||
        grp.IE.nc < 4)
      return stop();
    for (int e = grp.first; e <= grp.last; ++e) {
      double L = 0.0, A = 0.0, rho = 0.0;
      if (!valor_elemento(grp, e, DatoElemento::Longitud, f.PROM, f.PROE, f.LONG, L) ||
          !valor_elemento(grp, e, DatoElemento::Seccion, f.PROM, f.PROE, f.LONG, A) ||
          !valor_elemento(grp, e, DatoElemento::Peso, f.PROM, f.PROE, f.LONG, rho))
        return stop();
      for (int end = 1; end <= 2; ++end) {
        const std::int32_t m = grp.ie(e, end);
        const int row = m >= 1 && m <= f.NUMNUD ? f.NUDI.at(static_cast<std::size_t>(m)) : 0;
        if (row < 1 || row > f.NU) return stop();
        for (int d = 1; d <= 3; ++d) {
          const std::int32_t q = f.NECU(row, d);
          if (q >= 0 || -q > f.NR) continue;
          // This must stay equal to the half weight that MCPPRO puts into the load vector, or the
          // reactions no longer balance the loads. With L 4, A 0.5, rho 10 and gravity (0, 0, -1),
          // w is -10 in the third direction, and subtracting it raises the reaction by 10.
          const double w = L * A * rho * 0.5 * gravity[static_cast<std::size_t>(d - 1)];
          f.RE[static_cast<std::size_t>(-q - 1)] -= w;
          f.FU[static_cast<std::size_t>(f.NEQ - q - 1)] -= w;
        }
      }
    }
  }
}

void MFUNU(int& ok, int report) {
  PrefijoAnalisis prefijo;
  if (!prefijo.ok()) {
    ok = 0;
    core::ErrorIrrecuperable("MFUNU");
    return;
  }
  texto_estado("Fuerzas en los nudos ...");
  const core::TamModelo& t = core::TAMMODELO;
  FuerzasNudos f;
  f.NE = t.NumElementos;
  f.NEQ = t.NumEcuaciones;
  f.NR = t.NumGdlRestringidos;
  f.NU = t.NumNudos;
  f.NBLOX = std::max(SISTEMA.NBLOX, 1);
  // The unit is 0 until IERI is opened, so this can be called at any point and closes the file
  // only when there is one to close.
  auto pool_failure = [&](std::string_view routine) {
    if (f.en_archivo && f.unit != 0) core::CIERRA("IERI");
    ok = 0;
    core::ErrorIrrecuperable(routine);
  };
  auto start_failure = [&](std::string_view second) {
    aviso("ATENCION", {std::string(kCabecera), std::string(second)});
    core::STATUS = 1;
    ok = 0;
  };
  TablaE IGRU;
  const Busqueda bnudi = busca_tabla("NUDI", f.NUDI), bnecu = busca_tabla("NECU", f.NECU),
                 bigru = busca_tabla("IGRU", IGRU);
  if (bnudi == Busqueda::FalloPool || bnecu == Busqueda::FalloPool || bigru == Busqueda::FalloPool)
    return pool_failure("MFUNU");
  if (bnudi == Busqueda::Ausente) return start_failure("    Falta informacion de numeracion de nudos    ");
  if (bnecu == Busqueda::Ausente || f.NECU.nf < f.NU || f.NECU.nc * std::max(f.NECU.np, 1) < 6)
    return start_failure("    Falta informacion de numeros de ecuaciones  ");
  if (bigru == Busqueda::Ausente || IGRU.nf < 4) return start_failure("    Falta informacion de Grupo de elementos");
  // Node numbers are looked up only up to this limit, which respects both the size of NUDI and the
  // highest node number of the model.
  f.NUMNUD = static_cast<int>(std::min<std::size_t>(f.NUDI.size(), static_cast<std::size_t>(std::max(t.MaxNumNudo, 0))));
  const int NGE = std::min(t.NumGrupos, IGRU.nc * std::max(IGRU.np, 1));
  f.en_archivo = recuperacion_en_archivo();
  if (f.en_archivo) {
    // Existence is asked first so that a missing file is reported as missing data, not as a
    // failure to open.
    int exists = 0;
    if (core::EXISTF("IERI", exists) != 0) return pool_failure("MFUNU");
    if (exists == 0) return start_failure("    Falta informacion de matrices de elementos");
    if (core::ABRE("IERI", "U", f.unit) != 0) return pool_failure("MFUNU");
  }
  // An absent table is accepted here, as only the self-weight correction reads these three;
  // fucoppro gives its own notice if a value cannot be had.
  for (auto [table, key] : {std::pair<TablaD*, std::string_view>{&f.PROM, "PROM"}, {&f.PROE, "PROE"},
                            {&f.LONG, "LONG"}})
    if (busca_tabla(key, *table) == Busqueda::FalloPool) return pool_failure("MFUNU");

  for (int s = 1; s <= t.NumEstadosSimples; ++s) {
    f.s = s;
    // Each state goes through all the element records again from the start.
    if (f.en_archivo) core::rewind_unit(f.unit);
    const std::string fu = nombre_familia("FU", s), re = nombre_familia("RE", s);
    int pos = 0;
    TablaD FU, RE;
    // The kernels add into both tables, so the entries must be zero before MFUNKH runs. The lower
    // limit of 1 keeps the size positive when there are no equations or no restraints.
    if (core::CREA_C(fu, "D", std::max(f.NEQ + f.NR, 1), 1, 1, pos) != 0 ||
        core::CREA_C(re, "D", std::max(f.NR, 1), 1, 1, pos) != 0 || busca_tabla(fu, FU) != Busqueda::Encontrada ||
        busca_tabla(re, RE) != Busqueda::Encontrada)
      return pool_failure("MFUNU");
    f.FU = FU.span();
    f.RE = RE.span();
    if (busca_tabla(nombre_familia("ES", s), f.ES) == Busqueda::FalloPool) return pool_failure("MFUNKH");
    TablaD DE;
    if (busca_tabla(nombre_familia("DE", s), DE) == Busqueda::FalloPool) return pool_failure("MFUNKH");
    // A DE table shorter than NEQ counts as absent, so D is never indexed past its end.
    f.hay_D = !DE.vacia() && DE.size() >= static_cast<std::size_t>(f.NEQ);
    f.D = f.hay_D ? std::span<const double>(DE.p, static_cast<std::size_t>(f.NEQ)) : std::span<const double>{};

    int r = MFUNKH(f, IGRU, NGE);
    if (r == 0) {
      TablaD FN;
      TablaE NC;
      const Busqueda bf = busca_tabla(nombre_familia("FN", s), FN), bc = busca_tabla(nombre_familia("NC", s), NC);
      if (bf == Busqueda::FalloPool || bc == Busqueda::FalloPool) return pool_failure("MFUNU");
      // A state without FN or NC simply has no point loads to take off.
      if (bf == Busqueda::Encontrada && bc == Busqueda::Encontrada) r = fucnud(f, FN, NC);
    }
    if (r != 0) {
      if (f.en_archivo) core::CIERRA("IERI");
      ok = 0;
      if (report == 0) core::ErrorIrrecuperable("MFUNU");
      return;
    }
    fucoppro(f, IGRU, NGE);
  }
  if (f.en_archivo) core::CIERRA("IERI");
}

}  // namespace analysis
