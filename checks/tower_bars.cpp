// The bar searches of the tower members and the node index they share.
#include "checks/tower_bars.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/digit_codes.hpp"
#include "core/pool.hpp"
#include "model/element_info.hpp"
#include "model/info_services.hpp"

namespace checks {

namespace {

// The bars of the loaded model by node number.  Valid while the model is
// the one it was built from: a new load empties the pool, and with it the
// position registered for the index, so that the next search builds it anew.
struct IndiceBarras {
  bool valido = false;
  int NE = -1;
  int registro = 0;                            // registered position (0 none)
  std::vector<std::array<int, 2>> nodos;       // by element, 0 for a plane element
  std::vector<std::vector<int>> en_nudo;       // bars by node number
};
IndiceBarras& indice() {
  static IndiceBarras k;
  return k;
}

void olvida(IndiceBarras& k) {
  if (k.registro != 0) {
    int flag = 0;
    core::PUNTMD("BARR", "QPMD", k.registro, flag);
  }
  k = IndiceBarras{};
}

// The index is that of the loaded model.
bool vigente(const IndiceBarras& k) {
  // The element count alone cannot tell two models of equal size apart; the registered position
  // does that, so an index without one is never taken as current.
  if (!k.valido || k.NE != core::TAMMODELO.NumElementos || k.registro == 0) return false;
  int moved = 0;
  core::PUNTMD("BARR", "IMMD", k.registro, moved);
  return moved == 0;
}

// Builds the index from the element service.  False after the fatal report.
bool construye(Consultas& q, IndiceBarras& k) {
  olvida(k);
  int ne = 0, n1 = 0;
  if (!q.entero(0, "NE  ", ne) || !q.entero(0, "NNE ", n1)) return false;
  ne = std::max(ne, 0);
  // At least two node columns, since the second node of each bar is read below whatever NNE says.
  // ires is stored column by column: with ne = 3 and two columns, element 2 has its nodes in
  // ires[1] and ires[4].
  n1 = std::max(n1, 2);
  std::vector<std::int32_t> ires(static_cast<std::size_t>(std::max(ne, 1)) * static_cast<std::size_t>(n1), 0);
  std::vector<std::int32_t> kinds(static_cast<std::size_t>(std::max(ne, 1)), 0);
  std::vector<double> dres(1, 0.0);
  std::string cres = "VECT";
  if (model::Inf_elems(1, "NUDS", ires, dres, cres) != 0) return q.fallo();
  cres = "VECT";
  if (model::Inf_elems(1, "TIPA", kinds, dres, cres) != 0) return q.fallo();

  k.NE = ne;
  k.nodos.assign(static_cast<std::size_t>(ne), {0, 0});
  int top = 0;
  for (int e = 1; e <= ne; ++e) {
    const std::size_t i = static_cast<std::size_t>(e - 1);
    if (kinds[i] != 1 && kinds[i] != 2) continue;
    const int a = ires[i], b = ires[i + static_cast<std::size_t>(ne)];
    k.nodos[i] = {a, b};
    top = std::max({top, a, b});
  }
  k.en_nudo.assign(static_cast<std::size_t>(top) + 1, {});
  for (int e = 1; e <= ne; ++e) {
    const auto [a, b] = k.nodos[static_cast<std::size_t>(e - 1)];
    if (a > 0) k.en_nudo[static_cast<std::size_t>(a)].push_back(e);
    // A bar with both ends at one node is listed once. Elements are added in rising number, so
    // searches meet the lowest bar number first.
    if (b > 0 && b != a) k.en_nudo[static_cast<std::size_t>(b)].push_back(e);
  }

  // The program's element records stand for the model: their position is
  // registered, and an unknown or moved registration means another model.
  model::GuardaPrefijo prefix;
  int pos = 0, flag = 0;
  // A failed step here is not an error: registro stays 0, the index serves the present search, and
  // vigente rejects it at the next one, which builds it again.
  if (prefix.ok() && prefix.poner(model::ConjuntoComun) == 0 && core::EXISTE_L("INFE") && core::BUSCA("INFE", pos) == 0) {
    core::PUNTMD("BARR", "PPMD", pos, flag);
    if (flag == 0) {
      core::PUNTMD("BARR", "EMMD", pos, flag);
      k.registro = pos;
    }
  }
  k.valido = true;
  return true;
}

const IndiceBarras* indice_vigente(Consultas& q) {
  IndiceBarras& k = indice();
  if (!vigente(k) && !construye(q, k)) return nullptr;
  return &k;
}

// The unit vector from `from` towards `to` over L; false for no length.
bool unitario(const Punto3& from, const Punto3& to, double L, Punto3& D) {
  // L comes from the caller, not from the points, so D has length 1 only when the two agree: (0,
  // 0, 0) to (3, 4, 0) with L = 5 gives (0.6, 0.8, 0).
  D = {0.0, 0.0, 0.0};
  if (!(L > 0.0)) return false;
  for (std::size_t i = 0; i < 3; ++i) D[i] = (to[i] - from[i]) / L;
  return true;
}

Punto3 opuesta(const Punto3& D) { return {-D[0], -D[1], -D[2]}; }

// The candidates of the member's class at node n.
bool candidatas(Consultas& q, int e, int n, std::vector<BarraEnNudo>& out) {
  int clase = 0;
  if (!ClaseBarra(q, e, clase)) return false;
  const auto misma = [&](int k) {
    int ck = 0;
    if (!ClaseBarra(q, k, ck)) return -1;
    return ck == clase ? 1 : 0;
  };
  return BarrasEnNudo(q, e, n, misma, out);
}

}  // namespace

void LiberaIndiceBarras() { olvida(indice()); }

// The tolerance applies to each component of the difference, so the sense counts as well as the
// line.
bool Alineadas(const Punto3& a, const Punto3& b) {
  for (std::size_t i = 0; i < 3; ++i)
    if (std::fabs(a[i] - b[i]) > kTolAlineadas) return false;
  return true;
}

bool ClaseBarra(Consultas& q, int e, int& clase) {
  int tipe = 0;
  if (!q.entero(e, "TIPE", tipe)) return false;
  std::int32_t d1 = 0, d2 = 0, d3 = 0, d4 = 0;
  if (core::CODI4E(d1, d2, d3, d4, tipe, "DEC_1") != 0) return q.fallo();
  // Only the first two digits form the class: d1 = 2 and d2 = 3 give 23, and bars that differ only
  // in d3 or d4 share a class.
  clase = 10 * d1 + d2;
  return true;
}

// D points out of the bar at the chosen end. BarrasEnNudo gives directions from the node to the
// other bar's far end, so a bar that continues this one has the same vector: with nodes at x = 0
// and x = 4, end 2 gives (1, 0, 0), and so does a bar running on to x = 9.
bool DireccionSaliente(Consultas& q, int e, int end, int& node, bool& has, Punto3& D) {
  int n1 = 0, n2 = 0;
  double L = 0.0;
  Punto3 X1{}, X2{};
  if (!q.nudos(e, n1, n2) || !q.real(e, "LONG", L) || !q.coordenadas(n1, X1) || !q.coordenadas(n2, X2))
    return false;
  node = end == 1 ? n1 : n2;
  has = end == 1 ? unitario(X2, X1, L, D) : unitario(X1, X2, L, D);
  return true;
}

// admite is asked before any length or coordinate is queried, so rejected bars cost nothing more.
// k points into the shared index, so admite must not start another search or release the index
// while the loop runs.
bool BarrasEnNudo(Consultas& q, int e, int n, const std::function<int(int)>& admite,
                  std::vector<BarraEnNudo>& out) {
  out.clear();
  const IndiceBarras* k = indice_vigente(q);
  if (!k) return false;
  if (n < 1 || static_cast<std::size_t>(n) >= k->en_nudo.size()) return true;
  Punto3 Xn{};
  bool have_node = false;
  for (int b : k->en_nudo[static_cast<std::size_t>(n)]) {
    if (b == e) continue;
    if (admite) {
      const int a = admite(b);
      if (a < 0) return false;
      if (a == 0) continue;
    }
    if (!have_node) {
      if (!q.coordenadas(n, Xn)) return false;
      have_node = true;
    }
    const auto [a, c] = k->nodos[static_cast<std::size_t>(b - 1)];
    BarraEnNudo r;
    r.barra = b;
    if (!q.real(b, "LONG", r.L)) return false;
    // The far node is the end that is not n, and the other slot yields 0: for a bar from 5 to 8 at
    // n = 8 the pair is 0, 5.
    for (const int other : {a == n ? c : 0, c == n ? a : 0}) {
      if (other == 0) continue;
      Punto3 Xo{};
      if (!q.coordenadas(other, Xo)) return false;
      r.con_direccion = unitario(Xn, Xo, r.L, r.direccion);
      out.push_back(r);
    }
  }
  return true;
}

// Takes the longest aligned bar of the member's class over both ends: 4.2 at end 1 and 5.0 at end
// 2 give LA = 5.0. An aligned bar at one end is enough; with none, LA stays 0.
int BARRAS_ALI_OLD(int NE, double& LA) {
  Consultas q("BARRAS_ALI_OLD");
  LA = 0.0;
  bool found = false;
  std::vector<BarraEnNudo> bars;
  for (int end = 1; end <= 2; ++end) {
    int n = 0;
    bool has = false;
    Punto3 D{};
    if (!DireccionSaliente(q, NE, end, n, has, D) || !candidatas(q, NE, n, bars)) return 1;
    if (!has) continue;
    for (const BarraEnNudo& b : bars)
      if (b.con_direccion && Alineadas(b.direccion, D)) {
        LA = std::max(LA, b.L);
        found = true;
      }
  }
  if (!found) {
    linea_errores("*ERROR*");
    linea_errores("No hay barra alineada con la barra ", NE);
    q.fallo();
    return 1;
  }
  return 0;
}

// Looks for an end where one bar continues the member and two others oppose each other across the
// node, trying end 2 only if end 1 does not qualify. LC is the length of the aligned bar and JB
// the first bracing bar; both count only on return 0. An unsuitable arrangement writes its lines
// and returns 1 without q.fallo().
int BARRAS_CR_OLD(int NE, double& LC, int& JB) {
  Consultas q("BARRAS_CR_OLD");
  int aligned = 0, first = 0, second = 0;
  bool collinear = false;
  std::vector<BarraEnNudo> bars;
  for (int end = 1; end <= 2; ++end) {
    // Reset for each end so that bars of different nodes are never combined; the messages after
    // the loop therefore describe end 2.
    LC = 0.0;
    JB = 0;
    aligned = first = second = 0;
    collinear = false;
    int n = 0;
    bool has = false;
    Punto3 D{}, R{};
    if (!DireccionSaliente(q, NE, end, n, has, D) || !candidatas(q, NE, n, bars)) return 1;
    for (const BarraEnNudo& b : bars) {
      if (has && b.con_direccion && Alineadas(b.direccion, D)) {
        if (aligned != 0) {
          linea_errores(" **ERROR**");
          linea_errores(" Mas de una barra alineada", " con la barra ", NE);
          linea_errores(" Primera barra:", aligned, ", Ultima: barra ", b.barra);
          return 1;
        }
        aligned = b.barra;
        LC = b.L;
      } else if (first == 0) {
        first = b.barra;
        JB = first;
        // Kept reversed because Alineadas wants equal vectors: a first bar along (0, 1, 0) gives R
        // = (0, -1, 0), which matches a bar leaving the node on the opposite side.
        R = opuesta(b.direccion);
      } else {
        second = b.barra;
        collinear = b.con_direccion && Alineadas(b.direccion, R);
      }
      if (aligned != 0 && collinear) return 0;
    }
  }

  if (aligned == 0) {
    linea_errores("*ERROR*");
    linea_errores("No hay barra alineada con la barra ", NE);
  } else if (first == 0) {
    linea_errores("**ERROR**");
    linea_errores("  No hay barras arriostrantes de la", NE);
    linea_errores("  Barra ", aligned, " alineada con la", NE);
  } else if (second == 0) {
    linea_errores("**ERROR**");
    linea_errores("  Solo hay una barra arriostrante", "de la barra ", NE, " (", first, ")");
    linea_errores("  Barra ", aligned, " alineada con la", NE);
  } else {
    linea_errores("**ERROR**");
    linea_errores("  Las barras arriostrantes de la barra ", NE, " no estan alineadas");
    linea_errores("  Barra arriost. 1= ", first);
    linea_errores("  Barra arriost. 2= ", second);
    linea_errores("  Barra ", aligned, " alineada con la", NE);
  }
  return 1;
}

}  // namespace checks
