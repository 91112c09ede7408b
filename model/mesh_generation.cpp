// MESH: nodes and elements of the superelements, with the tables and
// messages of the generation on the results file.
//
// Working data of one generation (fixed capacities, nothing allocated):
// the side neighbours and flagged side of every superelement, the grid of
// the current superelement, and the boundary lists (node numbers along each
// side of every superelement generated so far, sides 1 and 4 stored in
// their running direction, sides 2 and 3 against it), which later
// neighbours copy their shared sides from.
#include "model/mesh_generation.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/state.hpp"
#include "core/units.hpp"
#include "model/mesh_driver.hpp"
#include "model/mesh_input.hpp"
#include "model/mesh_output.hpp"

namespace model {

namespace {

constexpr std::string_view kRutina = "MESH";
constexpr int kN = kMaxPuntosLado;

struct Trabajo {
  std::array<std::array<int, 4>, kMaxSuperelementos> vecino{};  // superelement across side K, 0 none
  std::array<int, kMaxSuperelementos> marcado{};                // flagged side, 0 none
  std::array<std::array<std::array<int, kN>, 4>, kMaxSuperelementos> frontera{};
  std::array<std::array<int, 4>, kMaxSuperelementos> puntos{};  // points of each boundary list
  std::array<std::array<float, kN>, kN> gx{}, gy{};             // grid [row - 1][column - 1]
  std::array<std::array<int, kN>, kN> gn{};                     // node of each grid point, 0 none
};

Trabajo& trabajo() {
  static Trabajo t;
  return t;
}

using mesh_output::blancos;
using mesh_output::escribe;
using mesh_output::salida;

int fatal() {
  core::ErrorIrrecuperable(kRutina);
  return 1;
}

// Supernode positions (0-based) of side K (1..4): start corner, midside, end corner.
int inicio(int K) { return 2 * (K - 1); }
int medio(int K) { return 2 * (K - 1) + 1; }
int fin(int K) { return (2 * K) % 8; }

// The side d of superelement b that runs along side K of a the other way,
// from a's end corner to its start corner (with the midside test when both
// have 8 supernodes); the last such side, 0 none.
int lado_inverso(const Superelemento& a, int K, const Superelemento& b) {
  const int S = a.nudos[static_cast<std::size_t>(inicio(K))];
  const int M = a.nudos[static_cast<std::size_t>(medio(K))];
  const int E = a.nudos[static_cast<std::size_t>(fin(K))];
  int found = 0;
  for (int d = 1; d <= 4; ++d) {
    if (b.nudos[static_cast<std::size_t>(inicio(d))] != E || b.nudos[static_cast<std::size_t>(fin(d))] != S)
      continue;
    if (a.paso == 1 && b.paso == 1 && b.nudos[static_cast<std::size_t>(medio(d))] != M) continue;
    found = d;
  }
  return found;
}

bool cuadratico(int tipo) { return tipo >= 3 && tipo <= 5; }

// Grid rows and columns of points of a superelement.
void puntos_rejilla(const Superelemento& s, int& NR, int& NC) {
  const int f = cuadratico(s.tipo) ? 2 : 1;
  NR = f * s.filas + 1;
  NC = f * s.columnas + 1;
}

// The element count, raised by one new element; 1 after the fatal report
// when the table is full.
int nuevo_elemento(int kind, std::initializer_list<int> nodes, const Superelemento& s, int flag) {
  MallaGenerada& g = MALLA_GENERADA;
  if (g.elementos >= kMaxElementosMalla) {
    escribe("(1X,'Numero de elementos a generar (',I4,')',/,1X,'superior al maximo permitido (',I4,')')",
            {g.elementos + 1, kMaxElementosMalla});
    return fatal();
  }
  const std::size_t e = static_cast<std::size_t>(g.elementos++);
  g.lado[e] = flag;
  g.tipo[e] = kind;
  g.nodos[e].fill(0);
  std::size_t i = 0;
  for (int n : nodes) g.nodos[e][i++] = n;
  g.material[e] = s.material;
  g.geometria[e] = s.geometria;
  for (int a : nodes)
    for (int b : nodes) g.diferencia = std::max(g.diferencia, std::abs(a - b));
  return 0;
}

// Node of the current grid's point in row i, column j (1-based), 0 none.
int nodo_rejilla(int i, int j) {
  return trabajo().gn[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
}

// Distance between two points of the current grid (1-based rows and columns).
float distancia_rejilla(int i1, int j1, int i2, int j2) {
  const Trabajo& t = trabajo();
  const float dx = t.gx[static_cast<std::size_t>(i1 - 1)][static_cast<std::size_t>(j1 - 1)] -
                   t.gx[static_cast<std::size_t>(i2 - 1)][static_cast<std::size_t>(j2 - 1)];
  const float dy = t.gy[static_cast<std::size_t>(i1 - 1)][static_cast<std::size_t>(j1 - 1)] -
                   t.gy[static_cast<std::size_t>(i2 - 1)][static_cast<std::size_t>(j2 - 1)];
  return std::sqrt(dx * dx + dy * dy);
}

// Elements of types 1 and 2 over the current grid.
int generador_lineal(const Superelemento& s, int flagged, int NR, int NC) {
  const auto n = nodo_rejilla;
  const auto dist = distancia_rejilla;
  for (int i = 1; i <= NR - 1; ++i)
    for (int k = 2; k <= NC; ++k) {
      const int flag = (flagged == 1 && i == NR - 1) || (flagged == 2 && k == NC) ||
                               (flagged == 3 && i == 1) || (flagged == 4 && k == 2)
                           ? flagged
                           : 0;
      const int c1 = n(i + 1, k - 1), c2 = n(i + 1, k), c3 = n(i, k), c4 = n(i, k - 1);
      if (s.tipo == 2) {
        if (nuevo_elemento(2, {c1, c2, c3, c4}, s, flag) != 0) return 1;
        continue;
      }
      const float D1 = dist(i, k, i + 1, k - 1);  // c3 - c1
      const float D2 = dist(i + 1, k, i, k - 1);  // c2 - c4
      if (!(D1 / D2 > 1.02f)) {
        if (nuevo_elemento(1, {c1, c2, c3}, s, flag) != 0 || nuevo_elemento(1, {c1, c3, c4}, s, flag) != 0)
          return 1;
      } else {
        if (nuevo_elemento(1, {c1, c2, c4}, s, flag) != 0 || nuevo_elemento(1, {c2, c3, c4}, s, flag) != 0)
          return 1;
      }
    }
  return 0;
}

// Elements of types 3, 4 and 5 over the current grid, in blocks of 3 x 3 points.
int generador_cuadratico(const Superelemento& s, int flagged, int NR, int NC) {
  const auto n = nodo_rejilla;
  const auto dist = distancia_rejilla;
  const int last_b = (NR - 1) / 2;
  for (int b = 1; b <= last_b; ++b)
    for (int k = 2; k <= NC - 1; k += 2) {
      const int flag = (flagged == 1 && b == last_b) || (flagged == 2 && k == NC - 1) ||
                               (flagged == 3 && b == 1) || (flagged == 4 && k == 2)
                           ? flagged
                           : 0;
      const int BL = n(2 * b + 1, k - 1), Bm = n(2 * b + 1, k), BR = n(2 * b + 1, k + 1);
      const int Rm = n(2 * b, k + 1), TR = n(2 * b - 1, k + 1), Tm = n(2 * b - 1, k);
      const int TL = n(2 * b - 1, k - 1), Lm = n(2 * b, k - 1), C = n(2 * b, k);
      if (s.tipo == 5) {
        if (nuevo_elemento(5, {BL, Bm, BR, Rm, TR, Tm, TL, Lm}, s, flag) != 0) return 1;
        continue;
      }
      const float D1 = dist(2 * b - 1, k + 1, 2 * b + 1, k - 1);  // TR - BL
      const float D2 = dist(2 * b + 1, k + 1, 2 * b - 1, k - 1);  // BR - TL
      if (!(D1 / D2 > 1.02f)) {
        if (nuevo_elemento(s.tipo, {BL, BR, TR, Bm, Rm, C}, s, flag) != 0 ||
            nuevo_elemento(s.tipo, {TR, TL, BL, Tm, Lm, C}, s, flag) != 0)
          return 1;
      } else {
        if (nuevo_elemento(s.tipo, {TL, BL, BR, Lm, Bm, C}, s, flag) != 0 ||
            nuevo_elemento(s.tipo, {BR, TR, TL, Rm, Tm, C}, s, flag) != 0)
          return 1;
      }
    }
  return 0;
}

// Side neighbours and flagged sides of every superelement.
void vecinos_lados(const DefinicionMalla& m, Trabajo& t) {
  for (int J = 1; J <= m.NSUP; ++J) {
    const Superelemento& a = m.sup[static_cast<std::size_t>(J - 1)];
    for (int K = 1; K <= 4; ++K)
      for (int pass = 0; pass < 2; ++pass) {
        const int from = pass == 0 ? 1 : J + 1, to = pass == 0 ? J - 1 : m.NSUP;
        for (int k = from; k <= to; ++k) {
          const Superelemento& b = m.sup[static_cast<std::size_t>(k - 1)];
          for (int d = 1; d <= 4; ++d) {
            const bool ends = b.nudos[static_cast<std::size_t>(inicio(d))] == a.nudos[static_cast<std::size_t>(fin(K))] &&
                              b.nudos[static_cast<std::size_t>(fin(d))] == a.nudos[static_cast<std::size_t>(inicio(K))];
            const bool mid = !(a.paso == 1 && b.paso == 1) ||
                             b.nudos[static_cast<std::size_t>(medio(d))] == a.nudos[static_cast<std::size_t>(medio(K))];
            if (ends && mid) {
              t.vecino[static_cast<std::size_t>(J - 1)][static_cast<std::size_t>(K - 1)] = k;
              t.marcado[static_cast<std::size_t>(J - 1)] = K;
              t.marcado[static_cast<std::size_t>(k - 1)] = d;
            }
          }
        }
      }
  }
}

// Grid cell (row, column) of running position p (from the side's start
// corner) along side K of an NR x NC grid.
void celda_lado(int K, int p, int NR, int NC, int& i, int& j) {
  switch (K) {
    case 1: i = NR, j = p; break;
    case 2: i = NR + 1 - p, j = NC; break;
    case 3: i = 1, j = NC + 1 - p; break;
    default: i = p, j = 1; break;
  }
}

// Index (1-based) in the boundary list of side K of running position p.
int en_lista(int K, int p, int n) { return K == 1 || K == 4 ? p : n + 1 - p; }

// Step 6: linear elements along a flagged side of a quadratic one receive
// its midside node, placed between the two corners of the shared side.
void elementos_transicion() {
  MallaGenerada& g = MALLA_GENERADA;
  for (int E = 1; E <= g.elementos; ++E) {
    const std::size_t e = static_cast<std::size_t>(E - 1);
    if (g.lado[e] == 0 || !cuadratico(g.tipo[e])) continue;
    const bool quad = g.tipo[e] == 5;
    int last = 0;  // the element that last received a node from E
    for (int L = 1; L <= (quad ? 4 : 3); ++L) {
      const auto& ne = g.nodos[e];
      const int A = quad ? ne[static_cast<std::size_t>(2 * L - 2)] : ne[static_cast<std::size_t>(L - 1)];
      const int B = quad ? ne[static_cast<std::size_t>((2 * L) % 8)] : ne[static_cast<std::size_t>(L % 3)];
      const int Mid = quad ? ne[static_cast<std::size_t>(2 * L - 1)] : ne[static_cast<std::size_t>(L + 2)];
      for (int k = 1; k <= g.elementos; ++k) {
        const std::size_t q = static_cast<std::size_t>(k - 1);
        if (k == E || k == last || g.lado[q] == 0 || (g.tipo[q] != 1 && g.tipo[q] != 2)) continue;
        const int c = g.nnodos[q];
        if (c >= 8) continue;
        auto& nk = g.nodos[q];
        int at = -1;  // the linear element runs along the side from B to A
        for (int i = 0; i < c && at < 0; ++i)
          if (nk[static_cast<std::size_t>(i)] == B && nk[static_cast<std::size_t>((i + 1) % c)] == A) at = i + 1;
        if (at < 0) continue;
        for (int i = c; i > at; --i) nk[static_cast<std::size_t>(i)] = nk[static_cast<std::size_t>(i - 1)];
        nk[static_cast<std::size_t>(at)] = Mid;
        ++g.nnodos[q];
        last = k;
        break;
      }
    }
  }
}

}  // namespace

void PuntoSuperelemento(float xi, float eta, const std::array<float, 8>& X, const std::array<float, 8>& Y,
                        float& x, float& y) {
  const float N[8] = {
      -(1.0f - xi) * (1.0f - eta) * (1.0f + xi + eta) / 4.0f,
      (1.0f - xi * xi) * (1.0f - eta) / 2.0f,
      (1.0f + xi) * (1.0f - eta) * (xi - eta - 1.0f) / 4.0f,
      (1.0f + xi) * (1.0f - eta * eta) / 2.0f,
      (1.0f + xi) * (1.0f + eta) * (xi + eta - 1.0f) / 4.0f,
      (1.0f - xi * xi) * (1.0f + eta) / 2.0f,
      (1.0f - xi) * (1.0f + eta) * (eta - xi - 1.0f) / 4.0f,
      (1.0f - xi) * (1.0f - eta * eta) / 2.0f,
  };
  x = 0.0f;
  y = 0.0f;
  for (std::size_t k = 0; k < 8; ++k) {
    x += N[k] * X[k];
    y += N[k] * Y[k];
  }
}

int MESH() {
  const DefinicionMalla& m = DEFINICION_MALLA;
  MallaGenerada& g = MALLA_GENERADA;
  Trabajo& t = trabajo();
  g = MallaGenerada{};
  t = Trabajo{};
  NUMERACION_MALLA = NumeracionMalla{};
  const bool stan = m.TSAL == "STAN";

  vecinos_lados(m, t);
  if (stan) {
    blancos(2);
    escribe("(1X,'DATOS DE CONECTIVIDAD INTRODUCIDOS')", {});
    escribe("(1X,'SUPERELEMENTO          1         2         3         4')", {});
    blancos(1);
    for (int J = 1; J <= m.NSUP; ++J) {
      const auto& v = t.vecino[static_cast<std::size_t>(J - 1)];
      escribe("(2X,I4,15X,4(I4,6X))", {J, v[0], v[1], v[2], v[3]});
    }
    blancos(1);
    escribe("(1X,'INFORMACION DE LOS SUPERELEMENTOS INTRODUCIDOS')", {});
    blancos(1);
    escribe("(1X,'SUPER. FILAS COLUMN. MAT. GEOM.         NODOS')", {});
    blancos(1);
  }

  for (int J = 1; J <= m.NSUP; ++J) {
    const std::size_t js = static_cast<std::size_t>(J - 1);
    const Superelemento& s = m.sup[js];
    int NR = 0, NC = 0;
    puntos_rejilla(s, NR, NC);
    if (stan) {
      const auto& q = s.nudos;
      if (s.paso == 1)
        escribe("(1X,I3,4X,I3,4X,I3,3X,I3,5X,I3,3X,8I4)",
                {J, s.filas, s.columnas, s.material, s.geometria, q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7]});
      else
        escribe("(1X,I3,4X,I3,4X,I3,3X,I3,5X,I3,3X,8I4)",
                {J, s.filas, s.columnas, s.material, s.geometria, q[0], q[2], q[4], q[6]});
    }
    if (NR > kN || NC > kN) {
      blancos(2);
      escribe("(5X,'NUMERO DE SUBDIVISIONES EN UN SUPERELEMENTO',5X,' EXCEDE LO PERMITIDO. PROGRAMA TERMINADO')", {});
      return fatal();
    }

    // Control points: the supernodes, or the means of the corners at the
    // midsides of a superelement with straight sides.
    std::array<float, 8> X{}, Y{};
    for (std::size_t k = 0; k < 8; k += 2) {
      const std::size_t n = static_cast<std::size_t>(s.nudos[k] - 1);
      X[k] = m.x[n];
      Y[k] = m.y[n];
    }
    for (std::size_t k = 1; k < 8; k += 2) {
      if (s.paso == 1) {
        const std::size_t n = static_cast<std::size_t>(s.nudos[k] - 1);
        X[k] = m.x[n];
        Y[k] = m.y[n];
      } else {
        X[k] = 0.5f * (X[k - 1] + X[(k + 1) % 8]);
        Y[k] = 0.5f * (Y[k - 1] + Y[(k + 1) % 8]);
      }
    }

    int first_row = 1, last_row = NR, first_col = 1, last_col = NC;
    for (auto& row : t.gn) row.fill(0);

    // Sides shared with a superelement of the same type generated before:
    // their nodes are taken from its boundary list.
    for (int j = 1; j <= 4; ++j) {
      const int V = t.vecino[js][static_cast<std::size_t>(j - 1)];
      if (V == J) {
        escribe("(1X,'ERROR EN LA CONECTIVIDAD INTRODUCIDA',' Programa terminado')", {});
        return fatal();
      }
      if (V == 0 || V > J) continue;
      const std::size_t vs = static_cast<std::size_t>(V - 1);
      const Superelemento& sv = m.sup[vs];
      if (sv.tipo != s.tipo) continue;
      const int d = lado_inverso(s, j, sv);
      const int n = j == 1 || j == 3 ? NC : NR;
      // Sides of unequal divisions, or no side found, are not shared: their
      // points are merged by coincidence only.
      if (d == 0 || t.puntos[vs][static_cast<std::size_t>(d - 1)] != n) continue;
      for (int p = 1; p <= n; ++p) {
        int i = 0, c = 0;
        celda_lado(j, p, NR, NC, i, c);
        t.gn[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(c - 1)] =
            t.frontera[vs][static_cast<std::size_t>(d - 1)][static_cast<std::size_t>(en_lista(d, n + 1 - p, n) - 1)];
      }
      if (j == 1) last_row = NR - 1;
      if (j == 3) first_row = 2;
      if (j == 2) last_col = NC - 1;
      if (j == 4) first_col = 2;
    }

    // Grid coordinates.
    const float deta = 2.0f / static_cast<float>(NR - 1);
    const float dxi = 2.0f / static_cast<float>(NC - 1);
    for (int i = 1; i <= NR; ++i)
      for (int c = 1; c <= NC; ++c) {
        const float eta = 1.0f - static_cast<float>(i - 1) * deta;
        const float xi = -1.0f + static_cast<float>(c - 1) * dxi;
        PuntoSuperelemento(xi, eta, X, Y, t.gx[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(c - 1)],
                           t.gy[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(c - 1)]);
      }

    // Nodes, merged with any earlier node within the tolerance.
    for (int i = first_row; i <= last_row; ++i)
      for (int c = first_col; c <= last_col; ++c) {
        int& node = t.gn[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(c - 1)];
        if (s.tipo == 5 && i % 2 == 0 && c % 2 == 0) {
          node = 0;
          continue;
        }
        const float px = t.gx[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(c - 1)];
        const float py = t.gy[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(c - 1)];
        if (g.nudos >= kMaxNudosMalla) {
          escribe("(1X,'Numero de nodos generados    (',I4,')',/,1X,'superior al maximo permitido (',I4,')')",
                  {g.nudos + 1, kMaxNudosMalla});
          return fatal();
        }
        int found = 0;
        for (int n = 1; n <= g.nudos && found == 0; ++n) {
          const std::size_t q = static_cast<std::size_t>(n - 1);
          if (std::fabs(g.x[q] - px) <= kTolCoincidencia && std::fabs(g.y[q] - py) <= kTolCoincidencia) found = n;
        }
        if (found == 0) found = ++g.nudos;
        g.x[static_cast<std::size_t>(found - 1)] = px;
        g.y[static_cast<std::size_t>(found - 1)] = py;
        node = found;
      }

    // Boundary lists of J.
    auto& fr = t.frontera[js];
    for (int c = 1; c <= NC; ++c) {
      fr[0][static_cast<std::size_t>(c - 1)] = t.gn[static_cast<std::size_t>(NR - 1)][static_cast<std::size_t>(c - 1)];
      fr[2][static_cast<std::size_t>(c - 1)] = t.gn[0][static_cast<std::size_t>(c - 1)];
    }
    for (int i = 1; i <= NR; ++i) {
      fr[1][static_cast<std::size_t>(i - 1)] = t.gn[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(NC - 1)];
      fr[3][static_cast<std::size_t>(i - 1)] = t.gn[static_cast<std::size_t>(i - 1)][0];
    }
    t.puntos[js] = {NC, NR, NC, NR};

    const int flagged = t.marcado[js];
    if (s.tipo == 1 || s.tipo == 2) {
      if (generador_lineal(s, flagged, NR, NC) != 0) return 1;
    } else if (cuadratico(s.tipo)) {
      if (generador_cuadratico(s, flagged, NR, NC) != 0) return 1;
    }
  }

  // Node counts by kind; straight-sided triangles get their midside nodes
  // at the midpoints of their corners.
  for (int E = 1; E <= g.elementos; ++E) {
    const std::size_t e = static_cast<std::size_t>(E - 1);
    const int kind = g.tipo[e];
    g.nnodos[e] = kind == 1 ? 3 : kind == 2 ? 4 : kind == 5 ? 8 : 6;
    if (kind == 4) {
      const auto& n = g.nodos[e];
      for (int k = 0; k < 3; ++k) {
        const std::size_t a = static_cast<std::size_t>(n[static_cast<std::size_t>(k)] - 1);
        const std::size_t b = static_cast<std::size_t>(n[static_cast<std::size_t>((k + 1) % 3)] - 1);
        const std::size_t mid = static_cast<std::size_t>(n[static_cast<std::size_t>(k + 3)] - 1);
        g.x[mid] = 0.5f * (g.x[a] + g.x[b]);
        g.y[mid] = 0.5f * (g.y[a] + g.y[b]);
      }
    }
  }

  if (m.TIMP != 0) elementos_transicion();
  if (m.OREN != 0) return NumeracionOptima();
  return 0;
}

}  // namespace model
