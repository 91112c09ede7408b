// Force components at the nodes: MCONU, the group loop MCONKH with BNAECO,
// the point-load rows CONCNU and the stable sort by node.
#include "analysis/force_components.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "core/work_files.hpp"

namespace analysis {

namespace {

// Builds, for every simple load state, a table of force contributions at the nodes and sorts it by
// node number. MCONU checks the input tables, opens the element file when recovery works from
// file, and creates EN and NN for each state. MCONKH then appends the bar ends through BNAECO,
// CONCNU appends the point loads, and ordena_componentes sorts the result. All of them work on one
// ComponentesEstado, whose row counter has to be zero before the first append of a state. Failures
// travel up as nonzero returns until MCONU closes the file and clears ok.
constexpr std::string_view kCabecera = " ** ERROR ** En componentes de fuerzas en nudos";

void cabecera_y(std::initializer_list<std::string_view> lines) {
  linea_error("(A)", {kCabecera});
  for (std::string_view l : lines) linea_error("(A)", {l});
}

// Appends one row; false when the lists are full.
bool fila(ComponentesEstado& c, int node, int element, double value, double dx, double dy, double dz) {
  // EN and NN are created with the same number of rows, so this one test covers the writes to
  // both.
  if (c.filas >= c.EN.nf) return false;
  const int r = ++c.filas;
  c.EN(r, 1) = value;
  c.EN(r, 2) = dx;
  c.EN(r, 3) = dy;
  c.EN(r, 4) = dz;
  c.NN(r, 1) = node;
  c.NN(r, 2) = element;
  return true;
}

// BNAECO: the two end rows of every bar of a pinned-bar group.
int BNAECO(ComponentesEstado& c, const GrupoRecuperacion& grp, LectorElementos& lector) {
  for (int e = grp.first; e <= grp.last; ++e) {
    if (lector.siguiente(e) != 0) {
      mensaje_lectura_IERI(kCabecera, c.unit, e, grp.last, c.NBLOX);
      return 1;
    }
    const auto st = lector.ST();
    // One value serves both ends; only the direction entries differ. With value -10 and st[0..2] =
    // (1, 0, 0), the row of end 1 holds -10 and (-1, 0, 0), whose product is the force (10, 0, 0).
    const double value = entrada3(c.ES, 1, 1, e);
    if (!fila(c, grp.ie(e, 1), e, value, -st[0], -st[1], -st[2]) ||
        !fila(c, grp.ie(e, 2), e, value, -st[3], -st[4], -st[5]))
      return 1;
  }
  return 0;
}

}  // namespace

int MCONKH(ComponentesEstado& c, const TablaE& IGRU, int NGE) {
  int first = 1;
  for (int g = 1; g <= NGE; ++g) {
    GrupoRecuperacion grp = grupo_igru(IGRU, g, first);
    // The count alone is not enough: with NE = 10, a group of 5 elements starting at 7 has a valid
    // count but ends at 11.
    if (grp.count < 1 || grp.count > c.NE || grp.last > c.NE) {
      cabecera_y({"    La informacion de grupos"});
      linea_error("(A,I11,A)", {"    contiene un numero de elementos fuera de rango (", grp.count, ")"});
      linea_error("(A,I11)", {"    para el grupo ", g});
      return 1;
    }
    // Groups follow each other without gaps. The start of the next one is set before the kind is
    // examined, so the continue further down cannot leave it behind.
    first = grp.last + 1;
    const Busqueda b = busca_tabla(nombre_familia("IE", g), grp.IE);
    if (b == Busqueda::FalloPool) {
      core::ErrorIrrecuperable("MCONKH");
      return 1;
    }
    if (b == Busqueda::Ausente || grp.IE.nf < grp.count || grp.IE.nc < 2) {
      linea_error("(A)", {kCabecera});
      linea_error("(A,I11)", {"    Falta informacion de los elementos del grupo ", g});
      return 1;
    }
    if (grp.kind == 2 || grp.kind == 3) {
      // No rows: in file mode the group's records are read past.
      if (c.en_archivo) {
        // Records are read in sequence, so skipping this call would hand the next pinned-bar group
        // the records of this one.
        if (const int ios = salta_registros_grupo(c.unit, grp.count, c.NBLOX); ios != 0) {
          mensaje_lectura_IERI(kCabecera, c.unit, grp.first, grp.last, c.NBLOX);
          return 1;
        }
      }
      continue;
    }
    if (grp.kind != 1) {
      cabecera_y({"    La informacion de grupos"});
      linea_error("(A,I11,A)", {"    contiene un identificador desconocido (", grp.kind, ")"});
      linea_error("(A,I11)", {"    para el grupo ", g});
      return 1;
    }
    LectorElementos lector(1, 2, c.NBLOX, c.en_archivo, c.unit, c.NEQ, c.NR);
    if (!c.en_archivo && !lector.en_memoria(kArrML | kArrST, grp.count)) {
      linea_error("(A)", {" ** ERROR ** En componentes de fuerzas en elementos"});
      linea_error("(A)", {"    Falta informacion de matrices de los elementos"});
      return 1;
    }
    if (BNAECO(c, grp, lector) != 0) return 1;
  }
  return 0;
}

int CONCNU(ComponentesEstado& c, const TablaD& FN, const TablaE& NC) {
  // Takes the shorter of the node list and the force columns, so both lookups stay in range: 5
  // nodes with 3 force columns give 3 loads.
  const int n = static_cast<int>(std::min(NC.size(), static_cast<std::size_t>(FN.nc) * std::max(FN.np, 1)));
  for (int i = 1; i <= n; ++i) {
    const std::int32_t m = NC.at(static_cast<std::size_t>(i));
    if (m < 1 || m > c.NUMNUD) {
      cabecera_y({"    Existe informacion sobre una carga"});
      linea_error("(A,I11,A)", {"    (del estado de cargas ", c.s, ")"});
      linea_error("(A,I11,A)", {"    en un nudo fuera de rango (", m, ")"});
      return 1;
    }
    // Components that FN lacks stay zero, so a table with two rows describes loads without Z.
    double F[3] = {0.0, 0.0, 0.0};
    for (int d = 1; d <= std::min(FN.nf, 3); ++d) F[d - 1] = FN(d, i);
    const double L = std::sqrt(F[0] * F[0] + F[1] * F[1] + F[2] * F[2]);
    // A force (3, 0, 4) gives L = 5, k = 0.2 and direction (0.6, 0, 0.8). The test keeps a zero
    // force from dividing by zero; its row is still written.
    const double k = L > 0.0 ? 1.0 / L : 0.0;
    if (!fila(c, m, 0, L, F[0] * k, F[1] * k, F[2] * k)) return 1;
  }
  return 0;
}

// Sorts row numbers first and then gathers the rows. Nodes 7, 3, 7, 0 give the order 4, 2, 1, 3.
// All rows take part, including those not filled.
void ordena_componentes(ComponentesEstado& c) {
  const int n = c.EN.nf;
  std::vector<int> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), 1);
  std::stable_sort(order.begin(), order.end(), [&c](int a, int b) { return c.NN(a, 1) < c.NN(b, 1); });
  // The gather reads from copies, because writing in place would overwrite rows that are still to
  // be moved.
  std::vector<double> en(c.EN.span().begin(), c.EN.span().end());
  std::vector<std::int32_t> nn(c.NN.span().begin(), c.NN.span().end());
  const auto N = static_cast<std::size_t>(n);
  for (std::size_t r = 0; r < N; ++r) {
    const auto from = static_cast<std::size_t>(order[r] - 1);
    // Columns are stored one after another, N entries each, so column col starts at col * N.
    for (std::size_t col = 0; col < 4; ++col) c.EN.p[col * N + r] = en[col * N + from];
    for (std::size_t col = 0; col < 2; ++col) c.NN.p[col * N + r] = nn[col * N + from];
  }
}

void MCONU(int& ok, int report) {
  PrefijoAnalisis prefijo;
  if (!prefijo.ok()) {
    ok = 0;
    core::ErrorIrrecuperable("MCONU");
    return;
  }
  texto_estado("Componentes de las fuerzas en los nudos ...");
  const core::TamModelo& t = core::TAMMODELO;
  ComponentesEstado c;
  c.NE = t.NumElementos;
  c.NEQ = t.NumEcuaciones;
  c.NR = t.NumGdlRestringidos;
  c.NBLOX = std::max(SISTEMA.NBLOX, 1);
  auto close = [&] {
    if (c.en_archivo && c.unit != 0) core::CIERRA("IERI");
  };
  // Used for bad or missing data, after the message is written. A nonzero report leaves the
  // reaction to the caller, who sees ok = 0.
  auto failed = [&] {
    close();
    ok = 0;
    if (report == 0) core::ErrorIrrecuperable("MCONU");
  };
  // Pool and file-handling failures are fatal whatever report says.
  auto pool_failure = [&](std::string_view routine) {
    close();
    ok = 0;
    core::ErrorIrrecuperable(routine);
  };
  TablaE IGRU, NUDI;
  const Busqueda bg = busca_tabla("IGRU", IGRU);
  if (bg == Busqueda::FalloPool) return pool_failure("MCONU");
  if (bg == Busqueda::Ausente || IGRU.nf < 4) {
    cabecera_y({"    Falta informacion de parametros de los grupos de elementos"});
    return failed();
  }
  // Capped by the columns present, so reading IGRU(1, g) below cannot run past the table.
  const int NGE = std::min(t.NumGrupos, IGRU.nc * std::max(IGRU.np, 1));
  if (busca_tabla("NUDI", NUDI) == Busqueda::FalloPool) return pool_failure("MCONU");
  // A negative maximum is raised to 0 before the cast, which would otherwise turn it into a huge
  // limit.
  c.NUMNUD = static_cast<int>(std::min<std::size_t>(NUDI.size(), static_cast<std::size_t>(std::max(t.MaxNumNudo, 0))));

  // A model without pinned bars gets no component lists (nor keeps old ones).
  bool pinned = false;
  for (int g = 1; g <= NGE; ++g) pinned = pinned || IGRU(1, g) == 1;
  if (!pinned) {
    for (int s = 1; s <= t.NumEstadosSimples; ++s)
      for (std::string_view stem : {"EN", "NN"}) {
        const std::string name = nombre_familia(stem, s);
        int flag = 0;
        // Deletes only what exists, so a missing table is not a failure.
        if (core::EXISTE(name, flag) != 0 || (flag == 1 && core::BORRA(name) != 0)) return pool_failure("MCONU");
      }
    return;
  }

  // The file is opened only after the return for models without pinned bars, which therefore has
  // nothing to close.
  c.en_archivo = recuperacion_en_archivo();
  if (c.en_archivo) {
    int exists = 0;
    if (core::EXISTF("IERI", exists) != 0) return pool_failure("MCONU");
    if (exists == 0) {
      cabecera_y({"    Falta informacion de matrices de rigidez de los elementos"});
      return failed();
    }
    if (core::ABRE("IERI", "U", c.unit) != 0) return pool_failure("MCONU");
  }
  for (int s = 1; s <= t.NumEstadosSimples; ++s) {
    c.s = s;
    c.filas = 0;
    // Each state walks through all elements again, so the file must be back at its start.
    if (c.en_archivo) core::rewind_unit(c.unit);
    const Busqueda be = busca_tabla(nombre_familia("ES", s), c.ES);
    if (be == Busqueda::FalloPool) return pool_failure("MCONU");
    // ES is read with the element number as its third index, so it needs a page for each element.
    if (be == Busqueda::Ausente || c.ES.np < c.NE) {
      cabecera_y({"    Falta informacion de esfuerzos en elementos"});
      linea_error("(A,I11)", {"    Para el estado de cargas ", s});
      return failed();
    }
    TablaD FN;
    TablaE NC;
    const Busqueda bf = busca_tabla(nombre_familia("FN", s), FN), bc = busca_tabla(nombre_familia("NC", s), NC);
    if (bf == Busqueda::FalloPool || bc == Busqueda::FalloPool) return pool_failure("MCONU");
    // Point loads are optional: if either table is absent, the state gets bar rows only.
    const bool loads = bf == Busqueda::Encontrada && bc == Busqueda::Encontrada;
    // Room for two ends of every element, pinned or not, plus the loads: 3 elements and 2 loads
    // give 8 rows.
    const int ncomp = 2 * c.NE + (loads ? FN.nc : 0);
    const std::string en = nombre_familia("EN", s), nn = nombre_familia("NN", s);
    int pos = 0;
    if (core::CREA_C(en, "D", std::max(ncomp, 1), 4, 1, pos) != 0 ||
        core::CREA_C(nn, "E", std::max(ncomp, 1), 2, 1, pos) != 0 || busca_tabla(en, c.EN) != Busqueda::Encontrada ||
        busca_tabla(nn, c.NN) != Busqueda::Encontrada)
      return pool_failure("MCONKH");
    // Bars must be appended before loads, since the stable sort keeps this order within a node.
    if (MCONKH(c, IGRU, NGE) != 0 || (loads && CONCNU(c, FN, NC) != 0)) return failed();
    ordena_componentes(c);
  }
  close();
}

}  // namespace analysis
