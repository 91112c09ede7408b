// Nodal point loads (MCOCP, ECOCP) and self weight (MCPPRO and its walk
// over the bar groups) added into the load vector of a case.
#include "analysis/nodal_loads.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/fatal.hpp"
#include "core/state.hpp"

namespace analysis {

namespace {

void missing_self_weight(std::string_view what) {
  lineas_error({" ** ERROR ** En datos para analisis"});
  linea_error("(A,A)", {"    Falta informacion de ", what});
}

void group_size_error(int nel, int g, int i, std::string_view head) {
  lineas_error({head, "    La informacion de grupos"});
  linea_error("(A,I0,A)", {"    contiene un numero de elementos fuera de rango (", nel, ")"});
  linea_error("(A,I0)", {"    Para el grupo ", g});
  linea_error("(A,I6)", {"    Para el estado de cargas", i});
}

// The self weight of the bars of one group (MPPBAR, EPPBAR): first element
// number `first`, nel bars.
int self_weight_group(const CasoCarga& caso, const TablaD& COOR, const TablaD& PROM, const TablaD& PROE,
                      const std::array<double, 3>& gravity, int g, int first, int nel) {
  // Rows of IE are numbered within the group: columns 1 and 2 hold the end nodes, 3 the row of
  // PROM and 4 the row of PROE. The result is 0, or 1 after a message; bars handled before a
  // failure have already been added to the case.
  TablaE IE;
  const std::string name = nombre_familia("IE", g);
  const Busqueda b = busca_tabla(name, IE);
  if (b == Busqueda::FalloPool) {
    core::ErrorIrrecuperable("MPPBAR");
    return 1;
  }
  if (b == Busqueda::Ausente || IE.nf < nel || IE.nc < 4) {
    lineas_error({" ** ERROR ** en datos para analisis"});
    linea_error("(A,I6)", {"    Falta informacion de los elementos del grupo", g});
    linea_error("(A,I6)", {"    Para el estado de cargas", caso.i});
    return 1;
  }
  for (int e = 1; e <= nel; ++e) {
    // The global number serves the messages only: with first 11, the third bar of the group is
    // reported as 13.
    const int M = first + e - 1;
    std::array<int, 2> j{};
    for (int c = 1; c <= 2; ++c) {
      j[static_cast<std::size_t>(c - 1)] = caso.fila(IE(e, c));
      // The row found for the node also indexes COOR below, so it must be within that table as
      // well as nonzero.
      if (j[static_cast<std::size_t>(c - 1)] == 0 || j[static_cast<std::size_t>(c - 1)] > COOR.nf) {
        lineas_error({" ** ERROR ** En datos para analisis"});
        linea_error("(A,I0)", {"    El elemento ", M});
        linea_error("(A,I0)", {"    esta conectado a un nudo no definido ", IE(e, c)});
        linea_error("(A,I6)", {"    Para el estado de cargas", caso.i});
        return 1;
      }
    }
    // The tables are read only with numbers they hold.
    const int m = IE(e, 3), p = IE(e, 4);
    if (m < 1 || m > PROM.nf || p < 1 || p > PROE.nf) {
      lineas_error({" ** ERROR ** En datos para analisis"});
      if (m < 1 || m > PROM.nf)
        linea_error("(A,I0,A)", {"    Material fuera de rango (", m, ")"});
      else
        linea_error("(A,I0,A)", {"    Propiedades fuera de rango (", p, ")"});
      linea_error("(A,I0)", {"    Para el elemento ", M});
      linea_error("(A,I6)", {"    Para el estado de cargas", caso.i});
      return 1;
    }
    double L2 = 0.0;
    for (int d = 1; d <= 3; ++d) {
      const double dx = COOR(j[0], d) - COOR(j[1], d);
      L2 += dx * dx;
    }
    // Half the weight per unit of gravity. Coordinate differences of 3, 4 and 0 give L2 = 25 and a
    // length of 5; with PROE 2 and PROM 10, W is 50. Each end receives W times the gravity vector
    // in the three translations, and no end moments are added. fucoppro takes the same share from
    // the reactions, so the two formulas must change together.
    const double W = 0.5 * std::sqrt(L2) * PROE(p, 1) * PROM(m, 4);
    for (int end : j)
      for (int d = 1; d <= 3; ++d) caso.suma(end, d, W * gravity[static_cast<std::size_t>(d - 1)]);
  }
  return 0;
}

}  // namespace

// Column k of FN holds the load on node NC(k). The first node without a row ends the walk with 1,
// and loads added before it stay in the case.
int ECOCP(const CasoCarga& caso, std::span<const double> FN, int rows, std::span<const std::int32_t> NC,
          int n) {
  // At most six components are used, but the column stride below remains the full row count: with
  // rows 8, the second load starts at FN[8].
  const int comps = std::min(rows, 6);
  for (int k = 1; k <= n; ++k) {
    const std::int32_t node = NC[static_cast<std::size_t>(k - 1)];
    const int j = caso.fila(node);
    if (j == 0) {
      lineas_error({" ** ERROR ** En datos para analisis"});
      linea_error("(A,I0,A)", {"    Nudo cargado fuera de rango (", node, ")"});
      linea_error("(A,I6)", {"    Para el estado", caso.i});
      return 1;
    }
    for (int d = 1; d <= comps; ++d) {
      const double v = FN[static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(rows) + static_cast<std::size_t>(d - 1)];
      if (v != 0.0) caso.suma(j, d, v);
    }
  }
  return 0;
}

int MCOCP(CasoCarga& caso) {
  TablaD FN;
  TablaE NC;
  const Busqueda bf = busca_tabla(nombre_familia("FN", caso.i), FN);
  const Busqueda bn = busca_tabla(nombre_familia("NC", caso.i), NC);
  if (bf == Busqueda::FalloPool || bn == Busqueda::FalloPool) {
    core::ErrorIrrecuperable("MCOCP");
    return 1;
  }
  // NC may be longer than FN has columns, and the surplus is ignored. It may not be shorter,
  // because ECOCP reads one node number per column without checking.
  if (bf == Busqueda::Ausente || bn == Busqueda::Ausente || NC.size() < static_cast<std::size_t>(FN.nc)) {
    lineas_error({" ** ERROR ** En datos para analisis", "    Falta informacion de fuerzas en nudos"});
    linea_error("(A,I6)", {"    Para el estado", caso.i});
    return 1;
  }
  return ECOCP(caso, FN.span(), FN.nf, NC.span(), FN.nc);
}

// All tables are checked before the first load is added. Groups are then handled in order, so a
// failure in a later one leaves the weight of the earlier ones in the load vector, and the caller
// must not go on with it after a 1.
int MCPPRO(CasoCarga& caso) {
  TablaD COOR, PROM, PROE, VGRA;
  TablaE IGRU;
  // Each table must exist with the columns read; the first missing one is reported.
  auto check = [](std::string_view name, auto& table, std::string_view what, int rows, int cols) {
    const Busqueda b = busca_tabla(name, table);
    if (b == Busqueda::FalloPool) {
      core::ErrorIrrecuperable("MCPPRO");
      return 1;
    }
    if (b == Busqueda::Ausente || table.nf < rows || table.nc < cols) {
      missing_self_weight(what);
      return 1;
    }
    return 0;
  };
  if (check("COOR", COOR, "coordenadas", 1, 3) != 0 || check("PROM", PROM, "props. de materiales", 1, 4) != 0 ||
      check("PROE", PROE, "props. de elementos", 1, 1) != 0 || check("IGRU", IGRU, "grupos de elementos", 4, 1) != 0)
    return 1;
  const Busqueda bg = busca_tabla("VGRA", VGRA);
  if (bg == Busqueda::FalloPool) {
    core::ErrorIrrecuperable("MCPPRO");
    return 1;
  }
  // VGRA has one row per load state, so it must reach row i.
  if (bg == Busqueda::Ausente || VGRA.nf < caso.i || VGRA.nc < 3) {
    missing_self_weight("vector gravedad");
    return 1;
  }
  const std::array<double, 3> gravity{VGRA(caso.i, 1), VGRA(caso.i, 2), VGRA(caso.i, 3)};

  const int NE = core::TAMMODELO.NumElementos;
  const int NGE = std::min(core::TAMMODELO.NumGrupos, IGRU.nc);
  int total = 0;
  for (int g = 1; g <= NGE; ++g) {
    const int nel = IGRU(2, g);
    if (nel < 1 || nel > NE) {
      group_size_error(nel, g, caso.i, " ** ERROR ** en datos para analisis");
      return 1;
    }
    // Element numbers run on from group to group: after a group of 10, a group of 5 starts at 11
    // and total becomes 15.
    const int first = total + 1;
    total += nel;
    const int kind = IGRU(1, g);
    // Self weight is accepted for bar groups alone, and a group of another kind fails the case
    // even when gravity is zero. That is why fucoppro can pass over such groups.
    if (kind != 1 && kind != 2) {
      lineas_error({" ** ERROR ** datos para analisis", "    La informacion de grupos"});
      linea_error("(A,I0,A)", {"    contiene un identificador desconocido (", kind, ")"});
      linea_error("(A,I0)", {"    Para el grupo ", g});
      linea_error("(A,I6)", {"    Para el estado de cargas", caso.i});
      return 1;
    }
    if (self_weight_group(caso, COOR, PROM, PROE, gravity, g, first, nel) != 0) return 1;
  }
  return 0;
}

}  // namespace analysis
