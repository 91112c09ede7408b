// GENMALLA and its steps: superelement order, band-reducing numbering,
// summary and the copy of the mesh into the program's model (SD_ULVO).
#include "model/mesh_driver.hpp"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "model/info_services.hpp"
#include "model/mesh_output.hpp"

namespace model {

namespace {

using mesh_output::blancos;
using mesh_output::escribe;
using mesh_output::salida;

// Takes a mesh from its definition to the arrays of the program's model, through three shared
// globals: the definition, the generated mesh and the node numbering. GENMALLA runs the steps in
// order and stops at the first that reports a failure. Superelements are ordered by a
// breadth-first walk over shared corners; NumeracionOptima walks node neighbours in the same way
// to reduce the largest number difference between nodes of one element. It needs the generated
// mesh and must come before SD_ULVO, which reads its two tables when the new numbering is kept.
bool comparte_esquina(const Superelemento& a, const Superelemento& b) {
  // Steps of 2 compare places 0, 2, 4 and 6, the corners; a node shared at an odd place does not
  // link two superelements.
  for (std::size_t i = 0; i < 8; i += 2)
    for (std::size_t j = 0; j < 8; j += 2)
      if (a.nudos[i] == b.nudos[j]) return true;
  return false;
}

// The array of this type and shape under the current prefix: the existing
// one as it is, or one made anew.  0, or 1 on a pool failure.
int busca_o_crea(std::string_view name, std::string_view type, int nf, int nc, int& pos) {
  int flag = 0;
  if (core::EXISTE(name, flag) != 0) return 1;
  if (flag == 1) {
    int f = 0, c = 0, p = 0, words = 0;
    std::string t;
    if (core::TAMANO(name, f, c, p, t, words) != 0) return 1;
    // A reused array keeps its old contents, so the caller has to write every entry.
    if (f == nf && c == nc && p == 1 && core::same_text(t, type)) return core::BUSCA(name, pos);
    if (core::BORRA(name) != 0) return 1;
  }
  return core::CREA(name, type, nf, nc, 1, pos);
}

}  // namespace

std::array<int, kMaxSuperelementos> OrdenSuperelementos(const DefinicionMalla& m) {
  // order is also the queue of the walk: p reads from it while count marks where the next
  // superelement goes.
  std::array<int, kMaxSuperelementos> order{};
  std::array<bool, kMaxSuperelementos> placed{};
  const int N = std::clamp(m.NSUP, 0, kMaxSuperelementos);
  if (N == 0) return order;
  int count = 0;
  const auto place = [&](int s) {
    order[static_cast<std::size_t>(count++)] = s;
    placed[static_cast<std::size_t>(s - 1)] = true;
  };
  place(1);
  for (int p = 1; p <= N; ++p) {
    // If 1 and 3 share a corner and 2 stands alone, places 1 and 2 hold 1 and 3; at p = 3 count is
    // still 2, so 2 is placed here. This also keeps the read below from meeting an unfilled place.
    if (p > count)  // nothing reached it: the lowest superelement left starts a new walk
      for (int c = 1; c <= N; ++c)
        if (!placed[static_cast<std::size_t>(c - 1)]) {
          place(c);
          break;
        }
    const Superelemento& s = m.sup[static_cast<std::size_t>(order[static_cast<std::size_t>(p - 1)] - 1)];
    for (int c = 1; c <= N; ++c)
      if (!placed[static_cast<std::size_t>(c - 1)] && comparte_esquina(s, m.sup[static_cast<std::size_t>(c - 1)]))
        place(c);
  }
  return order;
}

void OrdenaSuperelementos(DefinicionMalla& m) {
  const std::array<int, kMaxSuperelementos> order = OrdenSuperelementos(m);
  // The copy is needed because entries are overwritten in turn, and a later place may want one
  // already replaced.
  const std::array<Superelemento, kMaxSuperelementos> old = m.sup;
  for (int i = 1; i <= std::clamp(m.NSUP, 0, kMaxSuperelementos); ++i)
    m.sup[static_cast<std::size_t>(i - 1)] = old[static_cast<std::size_t>(order[static_cast<std::size_t>(i - 1)] - 1)];
}

int NumeracionOptima() {
  const DefinicionMalla& m = DEFINICION_MALLA;
  MallaGenerada& g = MALLA_GENERADA;
  NumeracionMalla& r = NUMERACION_MALLA;
  const int N = g.nudos;
  r.nuevo.fill(0);
  r.viejo.fill(0);

  // Neighbour lists, in the order the neighbours are met.
  std::vector<std::vector<int>> vecinos(static_cast<std::size_t>(N));
  for (auto& v : vecinos) v.reserve(static_cast<std::size_t>(m.capacidad_vecinos));
  for (int e = 0; e < g.elementos; ++e) {
    const auto& nodes = g.nodos[static_cast<std::size_t>(e)];
    const int c = g.nnodos[static_cast<std::size_t>(e)];
    for (int i = 0; i < c; ++i) {
      const int a = nodes[static_cast<std::size_t>(i)];
      // A node number of 0 ends the element's list, here and in the inner loop.
      if (a == 0) break;
      for (int j = 0; j < c; ++j) {
        if (j == i) continue;
        const int b = nodes[static_cast<std::size_t>(j)];
        if (b == 0) break;
        auto& list = vecinos[static_cast<std::size_t>(a - 1)];
        if (std::find(list.begin(), list.end(), b) == list.end()) {
          list.push_back(b);
          // Raised from the value g already holds, not from 0. A pair met again is skipped, as its
          // difference has been counted.
          g.diferencia = std::max(g.diferencia, std::abs(a - b));
        }
      }
    }
  }
  const bool stan = m.TSAL == "STAN";
  if (stan) {
    blancos(2);
    escribe("(1X,'DIFERENCIA ENTRE NUDOS ORIGINAL:',I4)", {g.diferencia});
  }

  // Trials from every start node.
  r.mantenida = 1;
  const int inicial = g.diferencia;
  int best = inicial;
  // trial[n] is the new number of node n, 0 while it has none; queue[k - 1] is the node with new
  // number k.
  std::vector<int> trial(static_cast<std::size_t>(N) + 1), queue;
  queue.reserve(static_cast<std::size_t>(N));
  for (int s = 1; s <= N; ++s) {
    std::fill(trial.begin(), trial.end(), 0);
    queue.clear();
    queue.push_back(s);
    trial[static_cast<std::size_t>(s)] = 1;
    int width = 0, next_free = 1;
    bool abandoned = false;
    for (std::size_t k = 1; k <= static_cast<std::size_t>(N) && !abandoned; ++k) {
      if (k > queue.size()) {
        // Nodes no element links to this walk: go on from the lowest left.
        while (trial[static_cast<std::size_t>(next_free)] != 0) ++next_free;
        queue.push_back(next_free);
        trial[static_cast<std::size_t>(next_free)] = static_cast<int>(queue.size());
      }
      for (int nb : vecinos[static_cast<std::size_t>(queue[k - 1] - 1)]) {
        // A numbered neighbour cannot widen the band: the gap that counts was measured when the
        // earlier of the two was expanded.
        if (trial[static_cast<std::size_t>(nb)] != 0) continue;
        queue.push_back(nb);
        const int j = static_cast<int>(queue.size());
        trial[static_cast<std::size_t>(nb)] = j;
        // Equal width is abandoned too, so a trial must be strictly better and the first of
        // several equals is kept.
        if (j - static_cast<int>(k) >= best) {
          abandoned = true;
          break;
        }
        width = std::max(width, j - static_cast<int>(k));
      }
    }
    if (abandoned) continue;
    // Only a completed trial gets here, so nuevo is never left half written by an abandoned one.
    for (int n = 1; n <= N; ++n) r.nuevo[static_cast<std::size_t>(n - 1)] = trial[static_cast<std::size_t>(n)];
    best = width;
  }

  if (best < inicial) {
    g.diferencia = best;
    if (stan) {
      escribe("(1X,'DIFERENCIA ENTRE NUDOS DESPUES DE RENUMERAR:',I4)", {best});
      blancos(2);
    }
    // viejo is the inverse of nuevo. For a chain 1-3-4-2 the start at node 1 gives nuevo = 1 4 2 3
    // and viejo = 1 3 4 2, and the difference drops from 2 to 1.
    for (int n = 1; n <= N; ++n) r.viejo[static_cast<std::size_t>(r.nuevo[static_cast<std::size_t>(n - 1)] - 1)] = n;
  } else {
    // SD_ULVO tests this flag before it uses the tables, so whatever they hold is ignored.
    r.mantenida = 0;
    blancos(1);
    escribe("(5X,'ESQUEMA DE NUMERACION ORIGINAL MANTENIDO')", {});
    escribe("(5X,'SEMIANCHO DE BANDO SE MANTIENE')", {});
    blancos(1);
  }
  return 0;
}

void ResumenMalla() {
  const DefinicionMalla& m = DEFINICION_MALLA;
  if (m.TSAL != "STAN") return;
  const MallaGenerada& g = MALLA_GENERADA;
  escribe("(1X,'NUMERO DE NUDOS GENERADOS=',I5)", {g.nudos});
  escribe("(1X,'NUMERO DE ELEMENTOS GENERADOS=',I5)", {g.elementos});
  escribe("(A)", {"1"});
  blancos(2);
  escribe("(15X,A)", {m.OREN == 1 && NUMERACION_MALLA.mantenida == 1 ? "ESQUEMA DE NUMERACION OPTIMA"
                                                                      : "ESQUEMA DE NUMERACION INICIAL"});
  escribe("(6X,'NODO',7X,'X-COORD',8X,'Y-COORD',8X,'Z-COORD')", {});
  escribe("(1X,'Elemento',20X,'Nudos',15X,'Material',5X,'Geom.')", {});
  blancos(1);
}

int SD_ULVO() {
  const auto fail = [] {
    core::ErrorIrrecuperable("SD_ULVO");
    return 1;
  };
  const DefinicionMalla& m = DEFINICION_MALLA;
  const MallaGenerada& g = MALLA_GENERADA;
  const NumeracionMalla& r = NUMERACION_MALLA;
  const bool renumbered = m.OREN != 0 && r.mantenida == 1;
  const int N = g.nudos, NE = g.elementos;
  if (N < 1 || NE < 1) return fail();
  // Starting at 4 keeps column 4 a node column even in a mesh of triangles, which the repeated
  // first node needs.
  int K = 4;
  for (int e = 0; e < NE; ++e) K = std::max(K, g.nnodos[static_cast<std::size_t>(e)]);
  const int nie = K + 4;

  GuardaPrefijo prefix;  // the caller's prefix comes back on every way out
  if (!prefix.ok()) return fail();
  int pcoor = 0, pinfe = 0;
  if (prefix.poner(ConjuntoVortane) != 0 || busca_o_crea("COOR", "D", N, 3, pcoor) != 0) return fail();
  if (prefix.poner(ConjuntoComun) != 0 || busca_o_crea("INFE", "E", NE, nie, pinfe) != 0) return fail();
  // The counters change only once both arrays exist, so a failure above leaves them at their
  // former values.
  core::TAMMODELO.NumNudos = N;
  core::TAMMODELO.NumElementos = NE;

  // Element nodes go from generated to new number through nuevo, while the rows of COOR are filled
  // the other way, through viejo. Both must come from the same numbering or elements would point
  // at the wrong coordinates.
  const auto numero = [&](int n) { return renumbered ? r.nuevo[static_cast<std::size_t>(n - 1)] : n; };
  for (int i = 1; i <= N; ++i) {
    const int n = renumbered ? r.viejo[static_cast<std::size_t>(i - 1)] : i;
    *core::DA(pcoor + (i - 1)) = static_cast<double>(g.x[static_cast<std::size_t>(n - 1)]);
    *core::DA(pcoor + N + (i - 1)) = static_cast<double>(g.y[static_cast<std::size_t>(n - 1)]);
    *core::DA(pcoor + 2 * N + (i - 1)) = 0.0;
  }
  for (int e = 1; e <= NE; ++e) {
    const std::size_t q = static_cast<std::size_t>(e - 1);
    const int c = g.nnodos[q];
    // Columns lie NE entries apart: with 10 elements, column 2 of element 3 is entry 12.
    const auto at = [&](int col) -> std::int32_t& { return *core::IA(pinfe + (col - 1) * NE + (e - 1)); };
    // Cleared first because a reused INFE still holds the previous mesh, and short elements and
    // the last two columns rely on the zeros.
    for (int col = 1; col <= nie; ++col) at(col) = 0;
    for (int j = 1; j <= c; ++j) at(j) = numero(g.nodos[q][static_cast<std::size_t>(j - 1)]);
    if (c == 3) at(4) = at(1);
    at(K + 1) = g.material[q];
    at(K + 2) = g.geometria[q];
  }
  // Restoring here, rather than leaving it to the guard, lets a failure reach the fatal report.
  if (prefix.restaurar() != 0) return fail();
  return 0;
}

int GENMALLA() {
  if (EDMALLA("inter") != 0) return 1;
  // The order has to be settled before MESH, which generates from the sorted definition.
  OrdenaSuperelementos(DEFINICION_MALLA);
  if (MESH() != 0) return 1;
  ResumenMalla();
  return SD_ULVO();
}

}  // namespace model
