// Node renumbering (RENUME): connectivity, adjacency lists, breadth-first
// orderings from every start, and the new numbering applied to NUDI and COOR.
#include "analysis/renumbering.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/load_vectors.hpp"
#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"

namespace analysis {

using namespace core::literals;

namespace {

// Turns the element tables into a node graph, searches it for an ordering with a smaller index
// difference between connected nodes, and moves the node tables to that ordering. RENUME drives
// the steps MFOCON, MGRAFO, MRENU and MCAMNU in that order; the first three pass their results on
// through one TrabajoRenumeracion, whose NU must be set beforehand. Each step returns nonzero to
// stop the chain, and since only MCAMNU writes to NUDI and COOR, a stop before it leaves the
// model's numbering as it was.
void missing_accented(std::string_view what) {
  lineas_error({" ** ERROR ** en renumeración"_l1});
  linea_error("(A,A)", {"    Falta información de "_l1, what});
}

// The text in what must end with the opening parenthesis, as the value and the closing one are
// added here: "nudos fuera de rango (" with 9 ends the line in "(9)".
void group_error(std::string_view what, int value, int g) {
  lineas_error({" ** ERROR ** en renumeracion", "    La informacion de grupos"});
  linea_error("(A,A,I0,A)", {"    contiene un numero de ", what, value, ")"});
  linea_error("(A,I0)", {"    para el grupo ", g});
}

void not_renumbered() { core::AVISOS_T("SEGUIR", "No se renumeran los nudos de la estructura"); }

}  // namespace

// ---- connectivity ----------------------------------------------------------------------

int MFOCON(TrabajoRenumeracion& w) {
  TablaE NUDI, IGRU;
  for (auto [name, table, what] : {std::tuple{"NUDI", &NUDI, "numeracion de nudos"},
                                   std::tuple{"IGRU", &IGRU, "grupos de elementos"}}) {
    const Busqueda b = busca_tabla(name, *table);
    if (b == Busqueda::FalloPool) {
      core::ErrorIrrecuperable("MFOCON");
      return 1;
    }
    // Rows 2 and 4 of IGRU are read below, so a table with fewer than four rows counts as missing.
    if (b == Busqueda::Ausente || (table == &IGRU && IGRU.nf < 4)) {
      missing_accented(what);
      return 1;
    }
  }
  const int NE = core::TAMMODELO.NumElementos;
  const int NGE = std::min(core::TAMMODELO.NumGrupos, IGRU.nc);
  // Maps a node number to its internal index, or to 0 when the number lies outside NUDI or its
  // entry is not in 1..NU. CONEC therefore holds only 1..NU, which MGRAFO relies on when it
  // indexes its arrays without checks.
  auto index_of = [&](std::int64_t node) {
    if (node < 1 || static_cast<std::size_t>(node) > NUDI.size()) return 0;
    const int j = NUDI.at(static_cast<std::size_t>(node));
    return j >= 1 && j <= w.NU ? j : 0;
  };
  w.CONEC.clear();
  w.CONEC.reserve(static_cast<std::size_t>(std::max(NE, 0)) * kSlotsConectividad);
  int total = 0;
  for (int g = 1; g <= NGE; ++g) {
    const int nel = IGRU(2, g), nn = IGRU(4, g);
    if (nel < 1 || nel > NE) {
      group_error("elementos fuera de rango (", nel, g);
      return 1;
    }
    // An element has at most as many nodes as CONEC has slots.
    if (nn < 1 || nn > kSlotsConectividad) {
      group_error("nudos fuera de rango (", nn, g);
      return 1;
    }
    TablaE IE;
    const Busqueda b = busca_tabla(nombre_familia("IE", g), IE);
    if (b == Busqueda::FalloPool) {
      core::ErrorIrrecuperable("MCONKG");
      return 1;
    }
    if (b == Busqueda::Ausente || IE.nf < nel || IE.nc < nn) {
      lineas_error({" ** ERROR ** en renumeración"_l1});
      linea_error("(A,I6)", {"    Falta información de los elementos del grupo"_l1, g});
      return 1;
    }
    for (int e = 1; e <= nel; ++e) {
      // Declared outside the node loop because its last value fills the unused slots. As nn is at
      // least 1, it is a valid index by then: nodes 5 and 9 give 5, 9, 9, 9, 9, 9, 9, 9, and
      // MGRAFO's stamps discard the repeats.
      int j = 0;
      for (int c = 1; c <= nn; ++c) {
        j = index_of(IE(e, c));
        if (j == 0) {
          lineas_error({" ** ERROR ** en renumeracion"});
          // The number reported counts through the groups: element 3 of group 2, after a group of
          // 10, is 13.
          linea_error("(A,I0)", {"    El elemento ", total + e});
          linea_error("(A,I0)", {"    esta conectado a un nudo no definido ", IE(e, c)});
          return 1;
        }
        w.CONEC.push_back(j);
      }
      for (int c = nn + 1; c <= kSlotsConectividad; ++c) w.CONEC.push_back(j);
    }
    total += nel;
  }
  w.NE = total;
  return 0;
}

// ---- adjacency ---------------------------------------------------------------------------

int MGRAFO(TrabajoRenumeracion& w) {
  const int NU = w.NU;
  const int NE = w.NE;
  constexpr int S = kSlotsConectividad;
  auto slot = [&](int e, int c) { return w.CONEC[static_cast<std::size_t>((e - 1) * S + (c - 1))]; };

  // Elements of each node, ascending: the scan "every element having n in a
  // slot, in element order" without scanning all elements for every node.
  std::vector<int> start(static_cast<std::size_t>(NU) + 2, 0);
  // stamp[n] holds the last element that counted node n, so a node repeated in an element's slots
  // counts once.
  std::vector<int> stamp(static_cast<std::size_t>(NU) + 1, 0);
  for (int e = 1; e <= NE; ++e)
    for (int c = 1; c <= S; ++c) {
      const int n = slot(e, c);
      if (stamp[static_cast<std::size_t>(n)] != e) stamp[static_cast<std::size_t>(n)] = e, ++start[static_cast<std::size_t>(n) + 1];
    }
  // Counts were stored one place ahead, so the running sum makes start[n] the first position of
  // node n and start[n + 1] the one past its last. With elements (1,2) and (2,3), start[1..4]
  // becomes 0, 1, 3, 4 and the list is 1 | 1 2 | 2.
  for (int n = 1; n <= NU + 1; ++n) start[static_cast<std::size_t>(n)] += start[static_cast<std::size_t>(n) - 1];
  std::vector<int> elements(static_cast<std::size_t>(start[static_cast<std::size_t>(NU) + 1]));
  // The write positions advance in a copy, because start must still delimit the lists afterwards.
  std::vector<int> fill(start.begin(), start.end() - 1);
  // The second pass meets the same element numbers; with the old stamps, a node's last element
  // would look already stored.
  std::fill(stamp.begin(), stamp.end(), 0);
  for (int e = 1; e <= NE; ++e)
    for (int c = 1; c <= S; ++c) {
      const int n = slot(e, c);
      if (stamp[static_cast<std::size_t>(n)] != e)
        stamp[static_cast<std::size_t>(n)] = e, elements[static_cast<std::size_t>(fill[static_cast<std::size_t>(n)]++)] = e;
    }

  // Computed in long long so that 40 x NU cannot overflow an int.
  const long long limit = static_cast<long long>(kAdyacentesPorNudo) * NU;
  w.INIADY.assign(static_cast<std::size_t>(NU) + 1, 0);
  w.ADYAC.clear();
  // From here the stamps hold node numbers instead of elements: stamp[m] == n means m is already
  // listed as a neighbour of n.
  std::fill(stamp.begin(), stamp.end(), 0);
  bool isolated = false;
  int p = 1;
  for (int n = 1; n <= NU; ++n) {
    w.INIADY[static_cast<std::size_t>(n - 1)] = p;
    for (int q = start[static_cast<std::size_t>(n)]; q < start[static_cast<std::size_t>(n) + 1]; ++q) {
      const int e = elements[static_cast<std::size_t>(q)];
      for (int c = 1; c <= S; ++c) {
        const int m = slot(e, c);
        if (m == n || stamp[static_cast<std::size_t>(m)] == n) continue;
        // p is the 1-based position of the next entry, so the test comes before the store and
        // exactly limit entries fit.
        if (p > limit) {
          lineas_error({" ** ERROR ** en renumeracion", "    Memoria insuficiente para realizar la renumeracion"});
          not_renumbered();
          return 1;
        }
        stamp[static_cast<std::size_t>(m)] = n;
        w.ADYAC.push_back(m);
        ++p;
      }
    }
    // No entry was added for n: it is in no element, or shares none with another node. The loop
    // goes on so that every such node gets its notice before the failure.
    if (w.INIADY[static_cast<std::size_t>(n - 1)] == p) {
      core::AVISOS_T("SEGUIR", core::fmt("(A,I0,A)", {"Nudo ", n, " no conectado a elementos"}));
      isolated = true;
    }
  }
  // Closing entry, so that INIADY(n+1) also bounds the list of the last node.
  w.INIADY[static_cast<std::size_t>(NU)] = p;
  if (isolated) {
    not_renumbered();
    return 1;
  }
  return 0;
}

// ---- the new numbering ---------------------------------------------------------------------

int ERENU(std::span<const int> INIADY, std::span<const int> ADYAC, int NU, std::span<int> NUMNUE,
          int& d0, int& best, int& last) {
  auto first_adj = [&](int n) { return INIADY[static_cast<std::size_t>(n - 1)]; };
  auto adj = [&](int q) { return ADYAC[static_cast<std::size_t>(q - 1)]; };
  d0 = 0;
  // No absolute value is needed: adjacency is symmetric, so the pair 2 and 7 gives 5 from node 2
  // and -5 from node 7, and the maximum keeps the 5.
  for (int n = 1; n <= NU; ++n)
    for (int q = first_adj(n); q < first_adj(n + 1); ++q) d0 = std::max(d0, adj(q) - n);
  best = d0;
  last = 0;

  // ETIQ gives the trial label of each old index, 0 while unlabelled; COLA is its inverse, the
  // node holding each label, and serves as the queue.
  std::vector<int> ETIQ(static_cast<std::size_t>(NU) + 1, 0);
  std::vector<int> COLA(static_cast<std::size_t>(NU) + 1, 0);
  for (int s = 1; s <= NU; ++s) {
    ETIQ[static_cast<std::size_t>(s)] = 1;
    COLA[1] = s;
    // h nodes have been processed and t labelled; run is the trial's band so far.
    int h = 0, t = 1, run = 1;
    int outcome = 0;  // 0 abandoned, 1 complete, 2 the structure falls apart
    for (;;) {
      // The queue is empty with fewer than NU nodes labelled, as reaching NU leaves the loop
      // below.
      if (h + 1 > t) {
        outcome = 2;
        break;
      }
      const int v = COLA[static_cast<std::size_t>(h + 1)];
      for (int q = first_adj(v), end = first_adj(v + 1); q < end; ++q) {
        const int u = adj(q);
        if (ETIQ[static_cast<std::size_t>(u)] == 0) {
          ETIQ[static_cast<std::size_t>(u)] = ++t;
          COLA[static_cast<std::size_t>(t)] = u;
        }
      }
      ++h;
      // The node just processed has label h and its neighbours have labels up to t. When it
      // labelled new ones, t - h is its exact reach; when it did not, t - h is smaller than at the
      // step before, so the maximum stays the true band.
      run = std::max(run, t - h);
      // run never decreases, so this trial can no longer win. Testing before completeness makes a
      // tie keep the earlier ordering.
      if (run >= best) break;
      // With all nodes labelled t stays put while h grows, so run is already final. For links 1-3
      // and 3-2, d0 is 2; starting at 1 labels 1, 3, 2 in turn, run is 1 and NUMNUE becomes 1, 3,
      // 2.
      if (t >= NU) {
        outcome = 1;
        break;
      }
    }
    if (outcome == 2) {
      last = COLA[static_cast<std::size_t>(h)];
      return 1;
    }
    if (outcome == 1) {
      best = run;
      for (int j = 1; j <= NU; ++j) NUMNUE[static_cast<std::size_t>(j - 1)] = ETIQ[static_cast<std::size_t>(j)];
    }
    // Only the nodes this trial labelled need clearing.
    for (int q = 1; q <= t; ++q) ETIQ[static_cast<std::size_t>(COLA[static_cast<std::size_t>(q)])] = 0;
  }
  return 0;
}

// Proves that NUDI holds each of 1..NU exactly once before searching, because MCAMNU walks NUDI to
// move the rows of COOR and a missing or repeated index would lose or mix coordinates. Needs the
// lists left by MGRAFO.
int MRENU(TrabajoRenumeracion& w, int& d0, int& d1) {
  TablaE NUDI;
  const Busqueda b = busca_tabla("NUDI", NUDI);
  if (b == Busqueda::FalloPool) {
    core::ErrorIrrecuperable("MRENU");
    return 1;
  }
  if (b == Busqueda::Ausente) {
    lineas_error({" ** ERROR ** en renumeración"_l1, "    Falta información de numeración de nudos"_l1});
    return 1;
  }
  // Every internal index 1..NU must appear once in NUDI.
  const int NU = w.NU;
  std::vector<char> seen(static_cast<std::size_t>(NU) + 1, 0);
  int found = 0;
  bool coherent = true;
  for (std::size_t k = 1; k <= NUDI.size(); ++k) {
    const int j = NUDI.at(k);
    // A zero entry is a node number with no node behind it.
    if (j == 0) continue;
    ++found;
    // The range is tested first, as it guards the index into seen. Bad entries still count in
    // found, which the notice prints.
    if (j < 1 || j > NU || seen[static_cast<std::size_t>(j)]) {
      coherent = false;
      continue;
    }
    seen[static_cast<std::size_t>(j)] = 1;
  }
  // Without repeats or strays, a count of NU means none is missing; entries 1, 2, 4, 5 with NU = 5
  // pass the first test and fail the second.
  if (!coherent || found != NU) {
    lineas_error({" ** ERROR ** en renumeracion", "    Incoherencia en la numeracion de nudos:"});
    linea_error("(A,I6)", {"    Nudos existentes (NUMPN) =", NU});
    linea_error("(A,I6)", {"    Nudos encontrados (NUDI) =", found});
    return 1;
  }
  // The numbering kept when no start beats the current one: the current one.
  w.NUMNUE.resize(static_cast<std::size_t>(NU));
  for (int j = 1; j <= NU; ++j) w.NUMNUE[static_cast<std::size_t>(j - 1)] = j;
  int last = 0;
  if (ERENU(w.INIADY, w.ADYAC, NU, w.NUMNUE, d0, d1, last) != 0) {
    lineas_error({" ** ERROR ** en renumeracion", "    Incoherencia en la conexion de nudos:"});
    linea_error("(A,I6)", {"    Ultimo nudo renumerado =", last});
    return 1;
  }
  return 0;
}

// ---- applying it ------------------------------------------------------------------------------

int MCAMNU(const TrabajoRenumeracion& w) {
  TablaE NUDI;
  TablaD COOR;
  const Busqueda bn = busca_tabla("NUDI", NUDI);
  const Busqueda bc = bn == Busqueda::Encontrada ? busca_tabla("COOR", COOR) : Busqueda::Ausente;
  if (bn == Busqueda::FalloPool || bc == Busqueda::FalloPool) {
    core::ErrorIrrecuperable("MCAMNU");
    return 1;
  }
  if (bn == Busqueda::Ausente || bc == Busqueda::Ausente || COOR.nf < w.NU || COOR.nc < 3) {
    lineas_error({" ** ERROR ** en renumeracion"});
    linea_error("(A,A)", {"    Falta información de "_l1,
                          bn == Busqueda::Ausente ? "numeracion de nudos" : "coordenadas de nudos"});
    return 1;
  }
  // The rows are permuted in place, so they must be read from a copy: when 2 and 3 swap, writing
  // old row 2 into row 3 destroys the coordinates that old node 3 still needs.
  const std::vector<double> copy(COOR.p, COOR.p + COOR.size());
  for (std::size_t i = 1; i <= NUDI.size(); ++i) {
    const int o = NUDI.at(i);
    if (o < 1 || o > w.NU) continue;
    const int nn = w.NUMNUE[static_cast<std::size_t>(o - 1)];
    NUDI.at(i) = nn;
    // The copy is laid out by columns: with 100 rows, column 2 of old index 3 is at offset 102.
    // Every column moves, including those past the third.
    for (int k = 1; k <= COOR.nc; ++k)
      COOR(nn, k) = copy[static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(COOR.nf) + static_cast<std::size_t>(o - 1)];
  }
  return 0;
}

// ---- the whole renumbering ---------------------------------------------------------------------

void RENUME(int report) {
  texto_estado("Renumeración ..."_l1);
  {
    PrefijoAnalisis prefix;
    if (!prefix.ok()) {
      core::ErrorIrrecuperable("RENUME");
    } else {
      TrabajoRenumeracion w;
      w.NU = core::TAMMODELO.NumNudos;
      int d0 = 0, d1 = 0;
      // The order is fixed, since each step reads what the one before left in w; the short circuit
      // keeps a later step from running on incomplete arrays.
      if (MFOCON(w) == 0 && MGRAFO(w) == 0 && MRENU(w, d0, d1) == 0) {
        if (report != 0)
          core::AVISOS_T("SEGUIR", core::fmt("(A,I6,A,I6)", {"Renumeración: difNodInicial = "_l1, d0,
                                                             ", difNodFinal = ", d1}));
        // When no start beat the current band, NUMNUE is the identity and this rewrites the same
        // values. MCAMNU checks both tables before writing, so its failure leaves nothing half
        // renumbered.
        MCAMNU(w);
      }
    }
  }
  texto_estado("Fin Renumeración"_l1);
}

}  // namespace analysis
