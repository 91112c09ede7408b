// Plane-element stresses (eptdte) and the nodal smoothing (MTENU, MTTNKH,
// EPTDEN).
#include "analysis/plane_stresses.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/analysis_state.hpp"
#include "analysis/plane_element.hpp"
#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"

namespace analysis {

namespace {

// Recovers the stresses of plane elements and smooths them into nodal values, in two separate
// passes. The first, eptdte, multiplies stored stress matrices by the element's displacements,
// turns the result to global axes and writes ten components per point into TEnn. The second,
// started by MTENU, needs TEnn filled: for each simple state MTTNKH clears the sums, EPTDEN adds
// the plane elements' values at their nodes, and termina_suavizado divides once the groups are in.
// Both passes end in completa_punto, so the derived components come from sigma X, sigma Y, tau XY
// and sigma 3.
constexpr double kGrados = 57.2957795;       // degrees per radian
constexpr double kPi = 3.14159265358979323846;
constexpr double kIsotropo = 1.0e-9;         // below this the principal direction is undefined
constexpr int kCadenciaProgreso = 5000;      // elements between progress points

std::string cabecera(std::string_view name) { return " ** ERROR ** En " + std::string(name) + " en elementos"; }
constexpr std::string_view kNudos = " ** ERROR ** En tensiones en nudos";

// Entry (c, n) of TNnn.
double& tn(const TablaD& TN, int c, int n) { return TN(c, n); }

}  // namespace

// ---- the values of one stress point ----------------------------------------------------------

Principales tensiones_principales(double sX, double sY, double tXY) {
  // Mohr's circle with centre c and radius R. For sX = 80, sY = 20, tXY = 40 the radicand is 1600
  // + 900, so R = 50, c = 50, sigma 1 = 100, sigma 2 = 0 and the angle is -0.5·atan2(80, 60),
  // about -26.57 degrees.
  Principales p;
  const double d = sX - sY;
  const double radicand = tXY * tXY + 0.25 * d * d;
  p.R = radicand > 0.0 ? std::sqrt(radicand) : 0.0;
  const double c = 0.5 * (sX + sY);
  p.s1 = c + p.R;
  p.s2 = c - p.R;
  if (std::abs(d) <= kIsotropo && std::abs(2.0 * tXY) <= kIsotropo) {
    p.angulo = 45.0;
  } else {
    // atan2 keeps the quadrant, so the angle is that of sigma 1 also when sY > sX.
    double a = -0.5 * std::atan2(2.0 * tXY, d);
    // Moves the end -90 to +90 so that one direction has one value. A state with sX = 0, sY = 10
    // and no shear can give either, depending on the sign of the zero in atan2.
    if (a <= -0.5 * kPi) a += kPi;
    p.angulo = a * kGrados;
  }
  return p;
}

void completa_punto(std::span<double, 10> v, double s3, double factor_energia) {
  // Reads only v[0..2] and overwrites v[3..9]. Since s3 comes by value, a caller may pass v[5]
  // itself.
  const Principales p = tensiones_principales(v[0], v[1], v[2]);
  const double a = p.s1 - p.s2, b = p.s2 - s3, c = s3 - p.s1;
  const double radicand = 0.5 * (a * a + b * b + c * c);
  v[3] = p.s1;
  v[4] = p.s2;
  v[5] = s3;
  v[6] = p.R;
  v[7] = p.angulo;
  // Von Mises from the three principal differences: 100, 0 and 0 give sqrt(0.5·(100² + 100²)) =
  // 100.
  v[8] = radicand > 0.0 ? std::sqrt(radicand) : 0.0;
  v[9] = (p.s1 * p.s1 + p.s2 * p.s2 + s3 * s3) * factor_energia;
}

// f multiplies the value and w goes into the divisor. With values 100 and 200 and factors 0.5 and
// 1, "MPS" gives (50 + 200) / 1.5 = 166.7, while "MVPS" gives (50 + 200) / 2 = 125. The rules
// ending in S leave out a value at or below FACEMIN entirely, so it does not dilute the average.
void factores_promedio(std::string_view rule, double F, double FACEMIN, double& f, double& w) {
  const std::string_view r = core::trimmed(rule);
  const bool above = F > FACEMIN;
  f = w = 0.0;
  if (r == "M") {
    f = w = 1.0;
  } else if (r == "MS") {
    if (above) f = w = 1.0;
  } else if (r == "MP") {
    f = w = F;
  } else if (r == "MPS") {
    if (above) f = w = F;
  } else if (r == "MVP") {
    f = F, w = 1.0;
  } else if (r == "MVPS") {
    if (above) f = F, w = 1.0;
  }
}

// ---- element stresses --------------------------------------------------------------------------

int eptdte(const EstadoRecuperacion& st, const GrupoRecuperacion& grp, LectorElementos& lector) {
  const std::string head = cabecera(st.name);
  if (grp.plane_kind != 1 && grp.plane_kind != 2) {
    linea_error("(A)", {head});
    linea_error("(A,I11,A)", {"    Tipo de elemento plano incorrecto (", grp.plane_kind, ")"});
    linea_error("(A,I11,A,I11)", {"    para los elementos", grp.first, " a ", grp.last});
    return 1;
  }
  const int nn = grp.nodes;
  const std::size_t m = static_cast<std::size_t>(3 * nn);
  const TablaD& TE = st.TE;
  // The table must hold ten components, nn + 5 points (centre, four Gauss points, nn nodes) and
  // the group's last element before anything is written.
  if (TE.vacia() || TE.nf < 10 || TE.nc < nn + 5 || TE.np < grp.last) {
    linea_error("(A)", {head});
    linea_error("(A)", {"    Falta informacion de matrices de los elementos"});
    return 1;
  }
  const bool strain = grp.plane_kind == 2;
  std::vector<double> u(m);
  double A = 0.0, t = 1.0;  // an element whose area or thickness is not known takes the previous one's
  for (int e = grp.first; e <= grp.last; ++e) {
    if (e % kCadenciaProgreso == 0) {
      core::call_hook(core::HOOKS.EscBarraEstado, 6, "TEXTO",
                      core::fmt("(A,I6,A,I6)", {"Tensiones. kE:", e, "/", st.NE}), 0);
      core::call_hook(core::HOOKS.ProcesarMensaje);
      // A stop returns 0 with the elements from e onward not computed by this call, so a caller
      // has to look at STATUS as well as the result.
      if (core::STATUS != 0) return 0;
    }
    valor_elemento(grp, e, DatoElemento::Longitud, st.PROM, st.PROE, st.LONG, A);
    valor_elemento(grp, e, DatoElemento::Seccion, st.PROM, st.PROE, st.LONG, t);
    // The material number follows the nn node numbers in the element's row; its row in PROM gives
    // the modulus in column 1 and Poisson's ratio in column 3.
    const int mat = grp.ie(e, nn + 1);
    if (mat < 1 || mat > st.PROM.nf || st.PROM.nc < 3) {
      linea_error("(A)", {head});
      linea_error("(A,I11,A)", {"    Hay un numero de grupo de material fuera de rango (", mat, ")"});
      linea_error("(A,I11)", {"    para el elemento", e});
      return 1;
    }
    const double E = st.PROM(mat, 1), nu = st.PROM(mat, 3);
    // Written as a negation so that a NaN is rejected along with zero and negative values.
    if (!(nu > 0.0)) {
      linea_error("(A)", {head});
      linea_error("(A,1PE15.7,A)", {"    Hay un modulo de Poisson no positivo (", nu, ")"});
      linea_error("(A,I11)", {"    para el elemento", e});
      return 1;
    }
    // Each pass reads one element's record before ML, ST, DBST and DBNE are taken from the reader,
    // so the loop must not skip an element ahead of this call.
    if (lector.siguiente(e) != 0) {
      mensaje_lectura_IERI(head, st.unit, e, grp.last, st.NBLOX);
      return 1;
    }
    const auto ml = lector.ML();
    // ML holds 1-based positions in the displacement vector. An entry of zero or less has no
    // position there and counts as zero displacement.
    for (std::size_t j = 0; j < m; ++j) u[j] = ml[j] > 0 ? st.D[static_cast<std::size_t>(ml[j] - 1)] : 0.0;
    const auto ST = lector.ST();
    const double c = ST[0], s = ST[3];
    // sigma = DB·u at a point, turned from the element's axes to the global ones.
    auto point = [&](std::span<const double> DB, int p) {
      double sx = 0.0, sy = 0.0, txy = 0.0;
      for (std::size_t j = 0; j < m; ++j) {
        if (u[j] == 0.0) continue;
        sx += DB[3 * j] * u[j];
        sy += DB[3 * j + 1] * u[j];
        txy += DB[3 * j + 2] * u[j];
      }
      // Tensor rotation by the element's angle. With c = 0 and s = 1 a local sx of 10 becomes
      // sigma Y = 10, and the shear changes sign.
      entrada3(TE, 1, p, e) = c * c * sx + s * s * sy - 2.0 * c * s * txy;
      entrada3(TE, 2, p, e) = s * s * sx + c * c * sy + 2.0 * c * s * txy;
      entrada3(TE, 3, p, e) = c * s * (sx - sy) + (c * c - s * s) * txy;
    };
    const auto DBST = lector.DBST(), DBNE = lector.DBNE();
    // Each stress matrix takes 3·m values, 36 for a 4-node element. The Gauss matrices go to
    // points 2 to 5.
    for (int q = 0; q < 4; ++q) point(DBST.subspan(static_cast<std::size_t>(q) * 3 * m, 3 * m), q + 2);
    // DBNE stores the nn nodes first and the centre last, while TE keeps the centre at point 1;
    // hence the last matrix goes to 1 and the others to 6 onward.
    for (int p = 0; p <= nn; ++p)
      point(DBNE.subspan(static_cast<std::size_t>(p) * 3 * m, 3 * m), p < nn ? p + 6 : 1);
    // A modulus that is not positive gives zero energy instead of a division by zero.
    const double factor = E > 0.0 ? 0.25 * A * t / (2.0 * E) : 0.0;
    for (int p = 1; p <= nn + 5; ++p) {
      std::span<double, 10> v(&entrada3(TE, 1, p, e), 10);
      // Plane strain holds the thickness, so sigma 3 = nu·(sX + sY), for instance 0.3·(100 + 50) =
      // 45; in plane stress it is zero. Rotation keeps sX + sY, so global values serve.
      completa_punto(v, strain ? nu * (v[0] + v[1]) : 0.0, factor);
    }
  }
  return 0;
}

// ---- nodal stresses ----------------------------------------------------------------------------

int EPTDEN(SuavizadoNodal& z, const GrupoRecuperacion& grp) {
  const int nn = grp.nodes;
  const bool iso = ISOLINEAS.EnCurso != 0;
  if (z.TE.nc < nn + 5 || z.TE.np < grp.last) {
    linea_error("(A)", {kNudos});
    linea_error("(A)", {"    Falta informacion de esfuerzos en los elementos"});
    linea_error("(A,I11,A)", {"    (Para el estado ", z.s, ")"});
    return 1;
  }
  // As in eptdte, an unknown area or thickness keeps the preceding element's value. The modulus
  // has no such fallback: failing to get it is fatal.
  double A = 0.0, t = 1.0;
  std::vector<int> seen;
  for (int e = grp.first; e <= grp.last; ++e) {
    valor_elemento(grp, e, DatoElemento::Longitud, z.PROM, z.PROE, z.LONG, A);
    valor_elemento(grp, e, DatoElemento::Seccion, z.PROM, z.PROE, z.LONG, t);
    double E = 0.0;
    if (!valor_elemento(grp, e, DatoElemento::Modulo, z.PROM, z.PROE, z.LONG, E)) {
      core::ErrorIrrecuperable("EPTDEN");
      return 1;
    }
    const double volume = A * t * 0.25;
    const double energy = E > 0.0 ? volume / (2.0 * E) : 0.0;
    seen.clear();
    for (int k = 1; k <= nn; ++k) {
      const int node = grp.ie(e, k);
      // The node number is checked before it indexes NUDI, and the index found there must fit the
      // NU columns of TN and the sums.
      if (node < 1 || node > z.NUMNUD || z.NUDI.at(static_cast<std::size_t>(node)) > z.NU) {
        linea_error("(A)", {kNudos});
        linea_error("(A,I11,A)", {"    Nudo fuera de rango (", node, ")"});
        linea_error("(A,I11,A)", {"    (Para el elemento ", e, ")"});
        return 1;
      }
      const int n = z.NUDI.at(static_cast<std::size_t>(node));
      // Nodes without a positive index are passed over. Duplicates are compared by index: a
      // quadrilateral collapsed to nodes 1, 2, 3, 3 adds its third node once, with the stresses of
      // the first occurrence.
      if (n <= 0 || std::find(seen.begin(), seen.end(), n) != seen.end()) continue;
      seen.push_back(n);
      double f = 1.0, w = 1.0;
      if (iso) factores_promedio(ISOLINEAS.PROMREF, ISOLINEAS.factor(e, k), ISOLINEAS.FACEMIN, f, w);
      // Principal stresses and von Mises are not summed because they are not linear in the
      // stresses; they are worked out later from the averages.
      for (int c : {1, 2, 3, 6, 10}) tn(z.TN, c, n) += f * entrada3(z.TE, c, k + 5, e);
      const auto at = static_cast<std::size_t>(n - 1);
      z.W[at] += w;
      z.V[at] += volume;
      // Summing volume / 2E per element lets different materials meet at a node: quarter volumes
      // of 0.5 with moduli 100 and 200 give 0.0025 + 0.00125 = 0.00375. The averaging factors f
      // and w do not enter.
      z.C[at] += energy;
    }
  }
  return 0;
}

void termina_suavizado(SuavizadoNodal& z) {
  const double floor = ISOLINEAS.EnCurso != 0 ? ISOLINEAS.FACEMIN : 1.0e-6;
  for (int n = 1; n <= z.NU; ++n) {
    const auto at = static_cast<std::size_t>(n - 1);
    const double W = z.W[at];
    // No weight means no plane element contributed, or the rule left out each one; the column then
    // keeps its zeros.
    if (W == 0.0) continue;
    // The floor keeps tiny weights from being divided out: a sum of 1e-7 over a weight of 1e-9
    // becomes 0.1 with a floor of 1e-6, not 100.
    const double d = W < floor ? floor : W;
    for (int c : {1, 2, 3, 6}) tn(z.TN, c, n) /= d;
    std::span<double, 10> v(&tn(z.TN, 1, n), 10);
    completa_punto(v, v[5], z.C[at]);
  }
}

int MTTNKH(SuavizadoNodal& z, const TablaE& IGRU, int NGE, bool& sin_planos) {
  sin_planos = true;
  // EPTDEN only adds, so the table and the sums must start from zero for every state.
  std::fill(z.TN.p, z.TN.p + z.TN.size(), 0.0);
  z.W.assign(static_cast<std::size_t>(z.NU), 0.0);
  z.V.assign(static_cast<std::size_t>(z.NU), 0.0);
  z.C.assign(static_cast<std::size_t>(z.NU), 0.0);
  int first = 1;
  for (int g = 1; g <= NGE; ++g) {
    GrupoRecuperacion grp = grupo_igru(IGRU, g, first);
    if (grp.count < 1 || grp.count > z.NE || grp.last > z.NE) {
      linea_error("(A)", {kNudos});
      linea_error("(A)", {"    La informacion de grupos"});
      linea_error("(A,I11,A)", {"    contiene un numero de elementos fuera de rango (", grp.count, ")"});
      linea_error("(A,I11)", {"    Para el grupo ", g});
      return 1;
    }
    // Groups number their elements consecutively, so this must advance before bar groups are
    // skipped below, or later groups would start at the wrong element.
    first = grp.last + 1;
    const Busqueda b = busca_tabla(nombre_familia("IE", g), grp.IE);
    if (b == Busqueda::FalloPool) {
      core::ErrorIrrecuperable("MTTNKH");
      return 1;
    }
    if (b == Busqueda::Ausente || grp.IE.nf < grp.count || grp.IE.nc < grp.nodes + 2) {
      linea_error("(A)", {kNudos});
      linea_error("(A)", {"    Falta informacion de elementos"});
      linea_error("(A,I11,A)", {"    (Para el grupo ", g, ")"});
      return 1;
    }
    // Known kinds that add nothing here; any other kind except 3 is a data error.
    if (grp.kind == 1 || grp.kind == 2) continue;
    if (grp.kind != 3) {
      linea_error("(A)", {kNudos});
      linea_error("(A)", {"    La informacion de grupos"});
      linea_error("(A,I11,A)", {"    contiene un identificador desconocido (", grp.kind, ")"});
      linea_error("(A,I11)", {"    Para el grupo ", g});
      return 1;
    }
    sin_planos = false;
    if (EPTDEN(z, grp) != 0) return 1;
  }
  // Averaging waits for the last group because elements of different groups can share a node.
  if (!sin_planos) termina_suavizado(z);
  return 0;
}

void MTENU(int& ok, int report) {
  PrefijoAnalisis prefijo;
  // Data errors go through here and respect report; the pool failures below call
  // ErrorIrrecuperable whatever its value.
  auto failed = [&] {
    ok = 0;
    if (report == 0) core::ErrorIrrecuperable("MTENU");
  };
  if (!prefijo.ok()) {
    ok = 0;
    core::ErrorIrrecuperable("MTENU");
    return;
  }
  SuavizadoNodal z;
  TablaE IGRU;
  for (auto [found, what] : {std::pair<Busqueda, std::string_view>{busca_tabla("NUDI", z.NUDI), "numeracion de nudos"},
                             {busca_tabla("IGRU", IGRU), "grupos de elementos"}}) {
    if (found == Busqueda::FalloPool) {
      ok = 0;
      core::ErrorIrrecuperable("MTENU");
      return;
    }
    if (found == Busqueda::Ausente) {
      linea_error("(A)", {kNudos});
      linea_error("(A,A23)", {"    Falta informacion de ", what});
      failed();
      return;
    }
  }
  const core::TamModelo& t = core::TAMMODELO;
  z.NUMNUD = static_cast<int>(std::min<std::size_t>(z.NUDI.size(), static_cast<std::size_t>(std::max(t.MaxNumNudo, 0))));
  z.NU = t.NumNudos;
  z.NE = t.NumElementos;
  // A group table with fewer than four rows counts as no groups, which ends below as a model
  // without plane elements.
  const int NGE = IGRU.nf >= 4 ? std::min(t.NumGrupos, IGRU.nc * std::max(IGRU.np, 1)) : 0;
  for (auto [table, key] : {std::pair<TablaD*, std::string_view>{&z.PROM, "PROM"}, {&z.PROE, "PROE"},
                            {&z.LONG, "LONG"}}) {
    // Only a pool failure stops here; an absent property table is left for the code that looks
    // values up.
    if (busca_tabla(key, *table) == Busqueda::FalloPool) {
      ok = 0;
      core::ErrorIrrecuperable("MTENU");
      return;
    }
  }
  for (int s = 1; s <= t.NumEstadosSimples; ++s) {
    z.s = s;
    const Busqueda bt = busca_tabla(nombre_familia("TE", s), z.TE);
    if (bt == Busqueda::FalloPool) {
      ok = 0;
      core::ErrorIrrecuperable("MTENU");
      return;
    }
    if (bt == Busqueda::Ausente || z.TE.nf < 10) {
      linea_error("(A)", {kNudos});
      linea_error("(A)", {"    Falta informacion de esfuerzos en los elementos"});
      linea_error("(A,I11,A)", {"    (Para el estado ", s, ")"});
      failed();
      return;
    }
    const std::string name = nombre_familia("TN", s);
    int pos = 0;
    if (core::CREA_C(name, "D", 10, std::max(z.NU, 1), 1, pos) != 0 ||
        busca_tabla(name, z.TN) != Busqueda::Encontrada) {
      ok = 0;
      core::ErrorIrrecuperable("MTENU");
      return;
    }
    bool sin_planos = false;
    if (MTTNKH(z, IGRU, NGE, sin_planos) != 0) {
      failed();
      return;
    }
    // Group kinds do not depend on the load state, so the first state settles it: its new table is
    // removed and no further state is tried, with ok untouched.
    if (sin_planos) {
      if (core::BORRA(name) != 0) core::ErrorIrrecuperable("MTENU");
      return;
    }
  }
}

}  // namespace analysis
