// Bar loads (MCOCB and its kernels): fixed-end forces of clamped bars (CMAT),
// the release correction, the equivalent nodal loads, and the walk over the
// element groups that the thermal loads share.
#include "analysis/bar_loads.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/fatal.hpp"
#include "core/state.hpp"
#include "core/text.hpp"

namespace analysis {

using namespace core::literals;

namespace {

// Indices are 1-based and the storage is column-major: r picks the fixed-end component, s the load
// component. fuerzas_empotramiento indexes the same layout by hand, so a change here has to be
// repeated there.
double& c_at(std::span<double> C, int r, int s) { return C[static_cast<std::size_t>((s - 1) * 6 + (r - 1))]; }

// The detail of a kernel's report on one bar: "... (M)" and its group and case.
void bar_error(std::string_view detail, int value, int g, int i) {
  // detail must end with an open parenthesis, since the value and the closing one are appended
  // here.
  lineas_error({" ** ERROR ** en datos para analisis"});
  linea_error("(A,I0,A)", {detail, value, ")"});
  linea_error("(A,I0,A,I0)", {"    Para el grupo ", g, ", y el estado ", i});
}

// "Tipo de carga en barra ... (kind)" and the bar's line.
void kind_error(std::string_view what, std::string_view bar_words, int kind, int M, int g, int i) {
  lineas_error({" ** ERROR ** en datos para analisis"});
  linea_error("(A,A,I0,A)", {"    Tipo de carga en barra ", what, kind, ")"});
  linea_error("(A,I6,A,I0,A,I0)", {bar_words, M, ", del grupo ", g, ", y el estado ", i});
}

}  // namespace

// ---- fixed-end forces ----------------------------------------------------------------

int CMAT(int kind, int end, double a, double b, double L, std::span<double> C) {
  // The cases below write just the nonzero couplings, so whatever the previous call left in C must
  // go first.
  std::fill(C.begin(), C.begin() + 36, 0.0);
  // End moments of a transverse load have opposite signs at the two ends, while the end shears
  // keep one sign.
  const double sp = end == 1 ? 1.0 : -1.0;
  const double L2 = L * L, L3 = L2 * L;
  switch (kind) {
    // b plays no part for a point load. With L = 4 and a = 1, end 1 has v = 1, D = 3 and takes
    // -0.75 axially and -9*6/64 = -0.84375 in shear; end 2 has v = 3, D = 1 and takes -0.25 and
    // -0.15625. Both pairs add up to -1, which balances the unit load.
    case kPUNT: {
      const double v = end == 1 ? a : L - a;  // distance from the end to the point
      const double D = L - v;
      c_at(C, 1, 1) = c_at(C, 4, 4) = -D / L;
      c_at(C, 2, 2) = c_at(C, 3, 3) = -D * D * (3.0 * v + D) / L3;
      c_at(C, 5, 3) = sp * v * D * D / L2;
      c_at(C, 6, 2) = -sp * v * D * D / L2;
      c_at(C, 2, 6) = sp * 6.0 * v * D / L3;
      c_at(C, 3, 5) = -sp * 6.0 * v * D / L3;
      c_at(C, 5, 5) = c_at(C, 6, 6) = (2.0 * v - D) * D / L2;
      return 0;
    }
    case kUNIF: {
      const double l = L - a - b;             // loaded length
      const double D = end == 1 ? a : b;      // from the end to the near edge of the load
      const double H = std::pow(D + l, 4) - std::pow(D, 4);
      const double I = std::pow(D + l, 3) - std::pow(D, 3);
      const double Q = std::pow(D + l, 2) - D * D;
      c_at(C, 1, 1) = c_at(C, 4, 4) = -l * (L - D - l / 2.0) / L;
      c_at(C, 2, 2) = c_at(C, 3, 3) = -(H / (2.0 * L3) + l - I / L2);
      const double Mu = (3.0 * H - 8.0 * L * I + 6.0 * L2 * Q) / (12.0 * L2);
      c_at(C, 5, 3) = sp * Mu;
      c_at(C, 6, 2) = -sp * Mu;
      return 0;
    }
    case kTRC:
    case kTRD: {
      const double l = L - a - b;
      // t is the unloaded stretch beside the zero end of the triangle: a for TRC, b for TRD. One
      // set of formulas then serves both kinds, and u mirrors the moment's sign. Cp is three times
      // the distance from the load's resultant to the bar end on the peak side.
      const double t = kind == kTRC ? a : b;
      const double u = kind == kTRC ? 1.0 : -1.0;
      const double Cp = 3.0 * L - 3.0 * t - 2.0 * l;
      // Variant B: the end the load grows away from (TRC at end 1, TRD at end 2).
      const bool variant_b = (kind == kTRC) == (end == 1);
      double o, w, G, Ef, Fo;
      if (variant_b) {
        o = t, w = 2.0 * l, G = 2.0 * l + 3.0 * t, Ef = 30.0, Fo = 0.0;
      } else {
        o = kind == kTRC ? b : a, w = l, G = 3.0 * L + 3.0 * t + 2.0 * l, Ef = 15.0, Fo = 270.0 * L2 * Cp;
      }
      // The bracket is the distance from the resultant to the opposite end: the resultant lies
      // 2l/3 from the zero end of the triangle and l/3 from its peak. Torque is not set for
      // triangles, so load components 4 to 6 have no effect.
      c_at(C, 1, 1) = -(l / 2.0) * (L - o - w / 3.0) / L;
      const double S =
          -l * ((56.0 * l + 90.0 * t - 45.0 * L) * l * l + 10.0 * (4.0 * l + 6.0 * t + 3.0 * L) * Cp * Cp) /
          (540.0 * L3);
      // S is the shear at the end beside the triangle's zero. The other end gets the remainder of
      // the total l/2, so equilibrium holds by construction. For a triangle over the whole bar S =
      // -0.15 L and the other end takes -0.35 L.
      c_at(C, 2, 2) = c_at(C, 3, 3) = variant_b ? S : -l / 2.0 - S;
      // Over the whole bar this yields L*L/30 in size at the zero end and L*L/20 at the peak end,
      // positive at end 1 and negative at end 2 for both kinds.
      const double Mt =
          u * l * ((28.0 * l + 45.0 * t - Ef * L) * 3.0 * l * l + 30.0 * G * Cp * Cp - Fo) / (1620.0 * L2);
      c_at(C, 5, 3) = Mt;
      c_at(C, 6, 2) = -Mt;
      return 0;
    }
    default: return 1;
  }
}

int fuerzas_empotramiento(int kind, std::span<const double> load, double L, std::span<double> F) {
  std::fill(F.begin(), F.begin() + 12, 0.0);
  // This kind has to leave before the distances are read: its rows 7 and 8 are force components of
  // end 2, not a and b.
  if (kind == kFEMP) {
    std::copy(load.begin(), load.begin() + 12, F.begin());
    return 0;
  }
  if (kind < kPUNT || kind > kTRAP) return 1;
  const double a = load[6], b = load[7];
  // At most two sub-loads: a trapezoid is a uniform load of its start values
  // plus a growing triangle of the differences.
  std::array<double, 12> sub{};
  // A 0 in the second place ends the sub-load loop, so kinds other than the trapezoid make a
  // single pass.
  std::array<int, 2> kinds{kind, 0};
  std::copy(load.begin(), load.begin() + 6, sub.begin());
  // Start 2 and end 5 become a uniform 2 plus a triangle with peak 3. On a fully loaded bar with L
  // = 6, end 1 takes -6 - 2.7 = -8.7 and end 2 takes -6 - 6.3 = -12.3, together the total load of
  // 21. A falling trapezoid gives a negative peak, which works because the forces are linear in
  // the load.
  if (kind == kTRAP) {
    kinds = {kUNIF, kTRC};
    for (int r = 0; r < 3; ++r) sub[static_cast<std::size_t>(6 + r)] = load[static_cast<std::size_t>(3 + r)] - load[static_cast<std::size_t>(r)];
    // Rows 4 to 6 held the end values, and the uniform part would otherwise take row 4 as a
    // torque.
    sub[3] = sub[4] = sub[5] = 0.0;
  }
  std::array<double, 36> C{};
  for (int s = 0; s < 2 && kinds[static_cast<std::size_t>(s)] != 0; ++s) {
    for (int end = 1; end <= 2; ++end) {
      if (CMAT(kinds[static_cast<std::size_t>(s)], end, a, b, L, C) != 0) return 1;
      for (int r = 1; r <= 6; ++r) {
        double f = 0.0;
        for (int c = 1; c <= 6; ++c) f += C[static_cast<std::size_t>((c - 1) * 6 + (r - 1))] * sub[static_cast<std::size_t>(6 * s + c - 1)];
        // Accumulates, because both parts of a trapezoid contribute to the same end.
        F[static_cast<std::size_t>(6 * (end - 1) + r - 1)] += f;
      }
    }
  }
  return 0;
}

// ---- geometry -----------------------------------------------------------------------

int ejes_barra(const std::array<double, 3>& X1, const std::array<double, 3>& X2,
               const std::array<double, 3>& P, EjesBarra& ejes) {
  std::array<double, 3> a{}, v{};
  double aa = 0.0, va = 0.0;
  for (int k = 0; k < 3; ++k) {
    a[static_cast<std::size_t>(k)] = X2[static_cast<std::size_t>(k)] - X1[static_cast<std::size_t>(k)];
    v[static_cast<std::size_t>(k)] = P[static_cast<std::size_t>(k)] - X2[static_cast<std::size_t>(k)];
    aa += a[static_cast<std::size_t>(k)] * a[static_cast<std::size_t>(k)];
    va += v[static_cast<std::size_t>(k)] * a[static_cast<std::size_t>(k)];
  }
  // Compares the squared length, so the limit is a length of 1e-10. The negated form also rejects
  // NaN coordinates.
  if (!(aa > 1.0e-20)) return 1;
  std::array<double, 3> w{};
  double ww = 0.0;
  for (int k = 0; k < 3; ++k) {
    // This is the part of v perpendicular to the bar, multiplied by aa to avoid a division. For a
    // = (2,0,0) and v = (-1,3,0), aa = 4 and va = -2 give w = (0,12,0), hence y = (0,1,0).
    // Measuring v from X1 instead would give the same w, as the difference lies along the bar.
    w[static_cast<std::size_t>(k)] = aa * v[static_cast<std::size_t>(k)] - va * a[static_cast<std::size_t>(k)];
    ww += w[static_cast<std::size_t>(k)] * w[static_cast<std::size_t>(k)];
  }
  if (!(ww > 1.0e-20)) return 1;
  // ejes is first written here, after both checks, so a failed call leaves the caller's axes as
  // they were.
  ejes.L = std::sqrt(aa);
  const double nw = std::sqrt(ww);
  auto& R = ejes.R;
  for (int k = 0; k < 3; ++k) {
    R[static_cast<std::size_t>(k)] = a[static_cast<std::size_t>(k)] / ejes.L;
    R[static_cast<std::size_t>(3 + k)] = w[static_cast<std::size_t>(k)] / nw;
  }
  // The cross product needs no normalising, as x and y are already unit vectors at right angles.
  R[6] = R[1] * R[5] - R[2] * R[4];
  R[7] = R[2] * R[3] - R[0] * R[5];
  R[8] = R[0] * R[4] - R[1] * R[3];
  return 0;
}

void suma_cargas_equivalentes(const CasoCarga& caso, const EjesBarra& ejes, std::span<const double> F,
                              int j1, int j2) {
  // F falls into four triples: forces and moments of end 1, then of end 2. Group 3, for example,
  // sends F[9..11] to directions 4 to 6 of node j2.
  for (int group = 0; group < 4; ++group) {
    const int j = group < 2 ? j1 : j2;
    const int d0 = group % 2 == 0 ? 1 : 4;
    for (int c = 0; c < 3; ++c) {
      double v = 0.0;
      // Indexing R by 3*r + c with r summed applies the transpose, from local to global.
      // Subtracting turns the forces that hold the clamped bar into the loads on its nodes.
      for (int r = 0; r < 3; ++r) v -= ejes.R[static_cast<std::size_t>(3 * r + c)] * F[static_cast<std::size_t>(3 * group + r)];
      caso.suma(j, d0 + c, v);
    }
  }
}

int geometria_barra(const CasoCarga& caso, const DatosBarras& d, const GrupoCargado& grp, int M,
                    int& j1, int& j2, EjesBarra& ejes) {
  // M counts elements over all groups, while the group tables are indexed from 1. M must lie
  // within the group; the bar kernels check this before calling.
  const int e = M - grp.first + 1;
  // Index 0 counts as an undefined node, and the bound on COOR.nf keeps the coordinate reads below
  // inside the table. The auxiliary node goes through the same check and the same message.
  auto node_row = [&](std::int32_t node, int& j) {
    j = caso.fila(node);
    if (j != 0 && j <= d.COOR.nf) return 0;
    lineas_error({" ** ERROR ** en datos para analisis"});
    linea_error("(A,I0)", {"    El elemento ", M});
    linea_error("(A,I0)", {"    esta conectado a un nudo no definido ", node});
    linea_error("(A,I6)", {"    Para el estado de cargas", caso.i});
    return 1;
  };
  if (node_row(grp.IE(e, 1), j1) != 0 || node_row(grp.IE(e, 2), j2) != 0) return 1;
  std::array<double, 3> X1{}, X2{}, P{};
  for (int k = 1; k <= 3; ++k) {
    X1[static_cast<std::size_t>(k - 1)] = d.COOR(j1, k);
    X2[static_cast<std::size_t>(k - 1)] = d.COOR(j2, k);
  }
  int failed = 0;
  if (grp.kind == 1) {
    // A pinned bar needs its direction only.
    double aa = 0.0;
    for (int k = 0; k < 3; ++k) aa += (X2[static_cast<std::size_t>(k)] - X1[static_cast<std::size_t>(k)]) * (X2[static_cast<std::size_t>(k)] - X1[static_cast<std::size_t>(k)]);
    failed = !(aa > 1.0e-20);
    if (!failed) {
      ejes.L = std::sqrt(aa);
      // The y and z rows stay zero for a pinned bar, so its axes can turn axial forces to global
      // but no transverse ones.
      ejes.R = {};
      for (int k = 0; k < 3; ++k) ejes.R[static_cast<std::size_t>(k)] = (X2[static_cast<std::size_t>(k)] - X1[static_cast<std::size_t>(k)]) / ejes.L;
    }
  } else {
    // Column 5 exists because the walk demands five columns for rigid-jointed groups. A 0 there
    // means that the auxiliary point is given by coordinates in CA.
    const std::int32_t aux = grp.IE(e, 5);
    if (aux != 0) {
      int ja = 0;
      if (node_row(aux, ja) != 0) return 1;
      for (int k = 1; k <= 3; ++k) P[static_cast<std::size_t>(k - 1)] = d.COOR(ja, k);
    } else {
      for (int k = 1; k <= 3; ++k) P[static_cast<std::size_t>(k - 1)] = grp.CA(e, k);
    }
    failed = ejes_barra(X1, X2, P, ejes);
  }
  if (failed) {
    lineas_error({" ** ERROR ** en datos para analisis"});
    linea_error("(A,I0)", {"    Ejes locales indefinidos en la barra ", M});
    lineas_error({"    (nudos coincidentes o punto auxiliar sobre su eje)"});
    linea_error("(A,I0,A,I0)", {"    Para el grupo ", grp.g, ", y el estado ", caso.i});
    return 1;
  }
  return 0;
}

int material_barra(const CasoCarga& caso, const DatosBarras& d, const GrupoCargado& grp, int M, int& m,
                   int& p) {
  const int e = M - grp.first + 1;
  m = grp.IE(e, 3);
  p = grp.IE(e, 4);
  // When both numbers are out of range, the material alone is reported. m and p are set even when
  // the call fails.
  const bool bad_m = m < 1 || m > d.PROM.nf;
  if (!bad_m && p >= 1 && p <= d.PROE.nf) return 0;
  lineas_error({" ** ERROR ** en datos para analisis"});
  if (bad_m)
    linea_error("(A,I0,A)", {"    Material fuera de rango (", m, ")"});
  else
    linea_error("(A,I0,A)", {"    Propiedades fuera de rango (", p, ")"});
  linea_error("(A,I6,A,I0,A,I0)", {"    Para la barra", M, ", del grupo ", grp.g, ", y el estado ", caso.i});
  return 1;
}

int seccion_barra(const CasoCarga& caso, const DatosBarras& d, const GrupoCargado& grp, int M,
                  double L, SeccionBarra& s) {
  int m = 0, p = 0;
  if (material_barra(caso, d, grp, M, m, p) != 0) return 1;
  s.L = L;
  // These fixed columns rely on the minimum widths MCOCB checks beforehand: six for PROE and two
  // for PROM.
  s.A = d.PROE(p, 1), s.Ay = d.PROE(p, 2), s.Az = d.PROE(p, 3);
  s.It = d.PROE(p, 4), s.Iy = d.PROE(p, 5), s.Iz = d.PROE(p, 6);
  s.E = d.PROM(m, 1), s.G = d.PROM(m, 2);
  return 0;
}

// ---- the walk over the groups -----------------------------------------------------------

int recorre_grupos(CasoCarga& caso, const DatosBarras& d, FamiliaCargas familia,
                   const std::function<int(int k)>& elem, int n, const KernelCargas& pinned,
                   const KernelCargas& rigid) {
  const bool bars = familia == FamiliaCargas::Barras;
  const std::string_view walk = bars ? "MCOCBG" : "MCOTEG";
  const std::string_view rigid_routine = bars ? "MCOCBR" : "MCOTER";
  const int NE = core::TAMMODELO.NumElementos;
  const int NGE = std::min(core::TAMMODELO.NumGrupos, d.IGRU.nc);
  int k = 0, total = 0;
  // Stops as soon as the n loads are consumed, so later groups are not checked at all. With n = 0
  // nothing is visited and the walk succeeds.
  for (int g = 1; g <= NGE && k < n; ++g) {
    const int nel = d.IGRU(2, g);
    // The size is checked before it enters the running total, because the element numbers of later
    // groups depend on it.
    if (nel < 1 || nel > NE) {
      lineas_error({" ** ERROR ** en datos para analisis", "    La informacion de grupos"});
      linea_error("(A,I0,A)", {"    contiene un numero de elementos fuera de rango (", nel, ")"});
      linea_error("(A,I0)", {"    Para el grupo ", g});
      linea_error("(A,I6)", {"    Para el estado de cargas", caso.i});
      return 1;
    }
    GrupoCargado grp;
    grp.g = g;
    grp.kind = d.IGRU(1, g);
    // Groups number their elements consecutively: sizes 3 and 4 give the ranges 1 to 3 and 4 to 7.
    // total must therefore advance for skipped groups as well.
    grp.first = total + 1;
    grp.last = total + nel;
    total = grp.last;
    // Skips a group without loads before its tables are looked up, so they may be missing. Reading
    // elem(k + 1) is valid because the loop condition ensures k < n. A load numbered below the
    // group is not skipped; the bar kernels report it as out of range.
    if (elem(k + 1) > grp.last) continue;

    const Busqueda bie = busca_tabla(nombre_familia("IE", g), grp.IE);
    if (bie == Busqueda::FalloPool) {
      core::ErrorIrrecuperable(walk);
      return 1;
    }
    // Column 5, the auxiliary node, is read for rigid-jointed bars only.
    const int columns = grp.kind == 2 ? 5 : 4;
    if (bie == Busqueda::Ausente || grp.IE.nf < nel || grp.IE.nc < columns) {
      lineas_error({" ** ERROR ** en datos para analisis", "    Falta informacion de elementos"});
      linea_error("(A,I0)", {"    Para el grupo ", g});
      return 1;
    }
    if (grp.kind == 1) {
      // The order matters: the kernel adds into the lists, so they must be ready before it runs.
      if (prepara_listas(caso, 1, walk) != 0 || pinned(caso, d, grp, k) != 0) return 1;
    } else if (grp.kind == 2) {
      if (prepara_listas(caso, 2, walk) != 0) return 1;
      const Busqueda bca = busca_tabla(nombre_familia("CA", g), grp.CA);
      const Busqueda bln = busca_tabla(nombre_familia("LN", g), grp.LN);
      if (bca == Busqueda::FalloPool || bln == Busqueda::FalloPool) {
        core::ErrorIrrecuperable(rigid_routine);
        return 1;
      }
      if (bca == Busqueda::Ausente || grp.CA.nf < nel || grp.CA.nc < 3) {
        lineas_error({" ** ERROR ** en datos para analisis", "    Falta informacion de coordenadas auxiliares"});
        linea_error("(A,I0)", {"    Para el grupo ", g});
        return 1;
      }
      // LN is required for the whole group even if no bar in it has a release, since the bar
      // kernel reads both codes for each loaded bar.
      if (bln == Busqueda::Ausente || grp.LN.nf < nel || grp.LN.nc < 2) {
        lineas_error({" ** ERROR ** en datos para analisis",
                      bars ? std::string_view("    Falta informacion de liberacion de nudos")
                           : "    Falta informacion de liberación de nudos"_l1});
        linea_error("(A,I0)", {"    Para el grupo ", g});
        return 1;
      }
      if (rigid(caso, d, grp, k) != 0) return 1;
    }
    // Groups of other kinds are passed over: their loads stay unprocessed.
  }
  // Loads may remain when they name elements beyond the last group or in a group of another kind.
  // Both outcomes below return 1, but just the bar loads set STATUS.
  if (k == n) return 0;
  if (bars) {
    aviso_seguir({std::string("En datos para el análisis (mcocbg)"_l1), core::fmt("(A,I4)", {"Estado de carga: ", caso.i}),
                  core::fmt("(A,I4)", {"cargas en barras procesadas: ", k}),
                  core::fmt("(A,I4)", {"cargas en barras existentes: ", n})});
    core::STATUS = 1;
  } else {
    lineas_error({" ** ERROR ** en datos para analisis"});
    linea_error("(A,I6)", {"    cargas termicas procesadas=", k});
    linea_error("(A,I6)", {"    cargas termicas existentes=", n});
    linea_error("(A,I6)", {"    Para el estado de cargas", caso.i});
  }
  return 1;
}

// ---- the contribution ---------------------------------------------------------------------

int MCOCB(CasoCarga& caso) {
  TablaE NB;
  TablaD FB;
  DatosBarras d;
  // The sizes passed in are minimums, so larger tables are accepted. The checks run before the
  // walk, which lets the kernels index the fixed rows and columns without testing them again.
  auto check = [](std::string_view name, auto& table, std::string_view what, int rows, int cols) {
    const Busqueda b = busca_tabla(name, table);
    if (b == Busqueda::FalloPool) {
      core::ErrorIrrecuperable("MCOCB");
      return 1;
    }
    if (b == Busqueda::Ausente || table.nf < rows || table.nc < cols) {
      lineas_error({" ** ERROR ** En datos para analisis"});
      linea_error("(A,A)", {"    Falta informacion de ", what});
      return 1;
    }
    return 0;
  };
  const std::string nb = nombre_familia("NB", caso.i), fb = nombre_familia("FB", caso.i);
  if (check(nb, NB, "barras cargadas", 2, 1) != 0) return 1;
  if (check(fb, FB, "fuerzas en barras", 12, 1) != 0) return 1;
  // FB sets the number of loads. NB may have more columns, which are then ignored, but not fewer.
  const int n = FB.nc;
  if (NB.nc < n) {
    lineas_error({" ** ERROR ** En datos para analisis", "    Falta informacion de barras cargadas"});
    return 1;
  }
  if (check("COOR", d.COOR, "coordenadas", 1, 3) != 0 || check("PROM", d.PROM, "props. de materiales", 1, 2) != 0 ||
      check("PROE", d.PROE, "props. de elementos", 1, 6) != 0 || check("IGRU", d.IGRU, "grupos de elementos", 4, 1) != 0)
    return 1;

  const int i = caso.i;
  // Pinned bars take fixed-end forces given directly, axial components only.
  const KernelCargas cocba = [&](CasoCarga& c, const DatosBarras& dd, const GrupoCargado& grp, int& k) {
    // k is the number of loads already processed, so the next one is in column k + 1. The loop
    // ends at the first load beyond this group and leaves it to a later one, which relies on the
    // loads being sorted by element.
    while (k < n && NB(1, k + 1) <= grp.last) {
      const int M = NB(1, k + 1);
      if (M < grp.first) {
        bar_error("    Barra cargada fuera de rango (", M, grp.g, i);
        return 1;
      }
      ++k;
      const int kind = NB(2, k);
      // Kinds 1 to 5 are refused here with one message, and the test after it refuses whatever
      // else is not FEMP with another.
      if (kind >= kPUNT && kind <= kTRAP) {
        kind_error("fuera de rango (", "    Para la barra", kind, M, grp.g, i);
        return 1;
      }
      if (kind != kFEMP) {
        kind_error("no definido (", "    Para la barra de nudos articulados", kind, M, grp.g, i);
        return 1;
      }
      int j1 = 0, j2 = 0, p = 0;
      EjesBarra ejes;
      if (geometria_barra(c, dd, grp, M, j1, j2, ejes) != 0) return 1;
      if (lista_barra(c, 1, M, grp.g, p, "    Carga sobre barra de nudos articulados desordenada (") != 0) return 1;
      const double F1 = FB(1, k), F2 = FB(7, k);
      // The node receives the opposite of the fixed-end force, while the list keeps the force with
      // its own sign. For a bar along global x with F1 = -5, direction 1 of j1 gains +5 and the
      // list gets -5. The other rows of FB are not read for pinned bars.
      for (int dd3 = 1; dd3 <= 3; ++dd3) c.suma(j1, dd3, -ejes.R[static_cast<std::size_t>(dd3 - 1)] * F1);
      c.listas.FA(1, p) += F1;
      for (int dd3 = 1; dd3 <= 3; ++dd3) c.suma(j2, dd3, -ejes.R[static_cast<std::size_t>(dd3 - 1)] * F2);
      c.listas.FA(2, p) += F2;
    }
    return 0;
  };
  // Rigid-jointed bars take every kind, with their end releases.
  const KernelCargas cocbr = [&](CasoCarga& c, const DatosBarras& dd, const GrupoCargado& grp, int& k) {
    std::array<double, 12> F{};
    std::array<double, 78> RILO{};
    while (k < n && NB(1, k + 1) <= grp.last) {
      const int M = NB(1, k + 1);
      if (M < grp.first) {
        bar_error("    Barra cargada fuera de rango (", M, grp.g, i);
        return 1;
      }
      ++k;
      const int kind = NB(2, k);
      if (kind < kPUNT || kind > kFEMP) {
        kind_error("fuera de rango (", "    Para la barra", kind, M, grp.g, i);
        return 1;
      }
      // For FEMP rows 7 and 8 are forces, so the distances are set to 0 and pass the length check
      // below.
      const double a = kind == kFEMP ? 0.0 : FB(7, k);
      const double b = kind == kFEMP ? 0.0 : FB(8, k);
      int j1 = 0, j2 = 0, p = 0;
      EjesBarra ejes;
      if (geometria_barra(c, dd, grp, M, j1, j2, ejes) != 0) return 1;
      const double L = ejes.L;
      // A load must lie on the bar: no distance negative or beyond its length.
      if (a < 0.0 || b < 0.0 || a > L + kToleranciaLongitud || b > L + kToleranciaLongitud ||
          a + b > L + kToleranciaLongitud) {
        aviso_seguir({" En datos para analisis (cocbr)", core::fmt("(A,I6,A)", {"   Carga en la barra: ", M, " incoherente"}),
                      core::fmt("(A,I6)", {"   Estado de carga:", i}),
                      core::fmt("(A,F10.3)", {"   Distancia a nudo inicial:", a}),
                      core::fmt("(A,F10.3)", {"   Distancia a nudo final:  ", b}),
                      core::fmt("(A,F10.3)", {"   Longitud:                ", L})});
        core::STATUS = 1;
        return 1;
      }
      if (lista_barra(c, 2, M, grp.g, p, "    Carga sobre barra de nudos rigidos desordenada (") != 0) return 1;
      // A view of the twelve rows of column k, without copying. It relies on the rows of one
      // column being contiguous in FB.
      const std::span<const double> load(&FB(1, k), 12);
      if (fuerzas_empotramiento(kind, load, L, F) != 0) {
        lineas_error({" ** ERROR ** en datos para analisis"});
        linea_error("(A,I0,A)", {"    Carga de tipo desconocido (", kind, ")"});
        linea_error("(A,I0,A,I0)", {"    Para la barra ", M, ", en el estado ", i});
        return 1;
      }
      const int e = M - grp.first + 1;
      const int code1 = grp.LN(e, 1), code2 = grp.LN(e, 2);
      // Bars without releases need no section data, so their material and property numbers are not
      // checked here. The correction must precede the two additions below, so that the load vector
      // and the list receive the same corrected F.
      if (code1 != 0 || code2 != 0) {
        SeccionBarra s;
        if (seccion_barra(c, dd, grp, M, L, s) != 0 || RILOLI(s, code1, code2, RILO, F, M) != 0) return 1;
      }
      suma_cargas_equivalentes(c, ejes, F, j1, j2);
      // Stored in local axes and with the sign of the fixed-end forces. Adding rather than
      // assigning lets several loads at one list position p accumulate.
      for (int r = 1; r <= 12; ++r) c.listas.FR(r, p) += F[static_cast<std::size_t>(r - 1)];
    }
    return 0;
  };
  // The kernels hold NB, FB and n by reference, which is valid because the walk finishes before
  // this function returns.
  return recorre_grupos(caso, d, FamiliaCargas::Barras, [&](int k) { return NB(1, k); }, n, cocba, cocbr);
}

}  // namespace analysis
