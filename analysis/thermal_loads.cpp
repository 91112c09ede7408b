// Thermal loads (MCOTE and its kernels): the axial force of a clamped bar
// under a uniform temperature change, through the walk of the bar loads.
#include "analysis/thermal_loads.hpp"

#include <array>
#include <string>

#include "analysis/bar_loads.hpp"
#include "core/fatal.hpp"
#include "core/text.hpp"

namespace analysis {

using namespace core::literals;

namespace {

// The caller's detail text ends in an open parenthesis; the bar number M and the closing one
// complete it.
void thermal_error(std::string_view detail, int M, int g, int i) {
  lineas_error({" ** ERROR ** en datos para analisis"});
  linea_error("(A,I0,A)", {detail, M, ")"});
  linea_error("(A,I0,A,I0)", {"    Para el grupo ", g, ", y el estado ", i});
}

}  // namespace

// All tables are looked up and their sizes checked before the walk starts, so missing data is
// reported before any load is added. The two kernels share one load cursor k and differ in the
// list they fill and in how the bar force reaches the joints.
int MCOTE(CasoCarga& caso) {
  TablaE NT;
  TablaD FT;
  DatosBarras d;
  auto check = [](std::string_view name, auto& table, std::string_view what, int rows, int cols) {
    const Busqueda b = busca_tabla(name, table);
    if (b == Busqueda::FalloPool) {
      core::ErrorIrrecuperable("MCOTE");
      return 1;
    }
    // A table that is present but too small is reported like an absent one, since the kernels
    // index its columns directly.
    if (b == Busqueda::Ausente || table.nf < rows || table.nc < cols) {
      lineas_error({" ** ERROR ** En datos para el análisis"_l1});
      linea_error("(A,A)", {"    Falta informacion de ", what});
      return 1;
    }
    return 0;
  };
  const std::string nt = nombre_familia("NT", caso.i), ft = nombre_familia("FT", caso.i);
  if (check(nt, NT, "elementos con carga termica", 1, 1) != 0) return 1;
  if (check(ft, FT, "cargas termicas", 1, 1) != 0) return 1;
  // The columns of FT set the number of loads; NT may hold more entries, and those past n are not
  // read.
  const int n = FT.nc;
  if (NT.size() < static_cast<std::size_t>(n)) {
    lineas_error({" ** ERROR ** En datos para el análisis"_l1, "    Falta informacion de elementos con carga termica"});
    return 1;
  }
  if (check("COOR", d.COOR, "coordenadas", 1, 3) != 0 ||
      check("PROM", d.PROM, "propiedades de materiales", 1, 5) != 0 ||
      check("PROE", d.PROE, "propiedades de elementos", 1, 6) != 0 ||
      check("IGRU", d.IGRU, "grupos de elementos", 4, 1) != 0)
    return 1;

  const int i = caso.i;
  auto element = [&](int k) { return NT.at(static_cast<std::size_t>(k)); };
  // N_T = E A alpha dT of load k on bar M; 0, or 1 after the report.
  auto thermal_force = [&](CasoCarga& c, const DatosBarras& dd, const GrupoCargado& grp, int M, int k,
                           double& N) {
    // With E = 2.0e8, A = 0.01, alpha = 1.2e-5 and dT = 30, N = 720; a fall of 30 gives -720.
    int m = 0, p = 0;
    if (material_barra(c, dd, grp, M, m, p) != 0) return 1;
    N = dd.PROM(m, 1) * dd.PROE(p, 1) * dd.PROM(m, 5) * FT(1, k);
    return 0;
  };

  // The thermal loads of group grp from load k + 1 on: each load's bar in
  // range, its force, geometry and place p in the list of its kind, then
  // body(M, N, j1, j2, ejes, p).  0, or 1 after the report.
  const auto cada_carga = [&](CasoCarga& c, const DatosBarras& dd, const GrupoCargado& grp, int& k, int kind,
                              std::string_view fuera, auto&& body) {
    // k counts the loads already taken and carries over from group to group, which is why the
    // element numbers must ascend. With loads on 3, 10 and 12, group 1..10 stops at k = 2 and
    // leaves 12 to the next group.
    while (k < n && element(k + 1) <= grp.last) {
      const int M = element(k + 1);
      // An element below the group's first belongs to no group walked so far or breaks the
      // ascending order.
      if (M < grp.first) {
        thermal_error(fuera, M, grp.g, i);
        return 1;
      }
      // From here k is the number, from 1, of the current load, as FT(1, k) expects.
      ++k;
      double N = 0.0;
      int j1 = 0, j2 = 0, p = 0;
      EjesBarra ejes;
      if (thermal_force(c, dd, grp, M, k, N) != 0 || geometria_barra(c, dd, grp, M, j1, j2, ejes) != 0) return 1;
      if (lista_barra(c, kind, M, grp.g, p, "    Carga termica sobre barra desordenada (") != 0) return 1;
      if (body(M, N, j1, j2, ejes, p) != 0) return 1;
    }
    return 0;
  };

  const KernelCargas cotea = [&](CasoCarga& c, const DatosBarras& dd, const GrupoCargado& grp, int& k) {
    const auto carga = [&](int, double N, int j1, int j2, const EjesBarra& ejes, int p) {
      for (int dir = 1; dir <= 3; ++dir) {
        // The joints are pushed apart by a rise: with u = (1, 0, 0) and N = 720, j1 gets -720 and
        // j2 +720 in direction 1, while the list takes the opposite pair, 720 and -720.
        const double u = ejes.R[static_cast<std::size_t>(dir - 1)];
        c.suma(j1, dir, -u * N);
        c.suma(j2, dir, u * N);
      }
      c.listas.FA(1, p) += N;
      c.listas.FA(2, p) -= N;
      return 0;
    };
    return cada_carga(c, dd, grp, k, 1, "    Carga termica sobre barra fuera de rango (", carga);
  };

  const KernelCargas coter = [&](CasoCarga& c, const DatosBarras& dd, const GrupoCargado& grp, int& k) {
    std::array<double, 78> RILO{};
    const auto carga = [&](int M, double N, int j1, int j2, const EjesBarra& ejes, int p) {
      // F starts from zero for each load; places 0 and 6 are the axial forces of the two ends.
      std::array<double, 12> F{};
      F[0] = N;
      F[6] = -N;
      // Row of the bar within its group, from 1: bar 13 of group 11..20 is row 3.
      const int e = M - grp.first + 1;
      const int code1 = grp.LN(e, 1), code2 = grp.LN(e, 2);
      // The release correction must come before both uses of F below, so that the load vector and
      // the list hold the same forces.
      if (code1 != 0 || code2 != 0) {
        SeccionBarra s;
        if (seccion_barra(c, dd, grp, M, ejes.L, s) != 0 || RILOLI(s, code1, code2, RILO, F, M) != 0) return 1;
      }
      suma_cargas_equivalentes(c, ejes, F, j1, j2);
      for (int r = 1; r <= 12; ++r) c.listas.FR(r, p) += F[static_cast<std::size_t>(r - 1)];
      return 0;
    };
    return cada_carga(c, dd, grp, k, 2, "    Carga termica en elemento fuera de rango (", carga);
  };
  return recorre_grupos(caso, d, FamiliaCargas::Termicas, element, n, cotea, coter);
}

}  // namespace analysis
