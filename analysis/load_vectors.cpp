// Load vectors of the simple load cases (MCVCAR, CVCAR), the loaded-bar
// lists and the helpers the four load contributions share.
#include "analysis/load_vectors.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/bar_loads.hpp"
#include "analysis/nodal_loads.hpp"
#include "analysis/thermal_loads.hpp"
#include "core/fatal.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"

namespace analysis {

using namespace core::literals;

namespace {

// Existence is asked first, then sizes and type, then the position, so an absent name ends the
// lookup before TAMANO or BUSCA is called. t is emptied at the start and p is set last: with any
// outcome other than Encontrada, vacia() is true.
template <class T>
Busqueda find_table(std::string_view name, std::string_view type_wanted, Tabla<T>& t) {
  t = {};
  int flag = 0;
  if (core::EXISTE(name, flag) != 0) return Busqueda::FalloPool;
  if (flag == 0) return Busqueda::Ausente;
  int nf = 0, nc = 0, np = 0, words = 0, pos = 0;
  std::string type;
  if (core::TAMANO(name, nf, nc, np, type, words) != 0) return Busqueda::FalloPool;
  if (core::trimmed(type) != type_wanted) return Busqueda::Ausente;
  if (core::BUSCA(name, pos) != 0) return Busqueda::FalloPool;
  // type_wanted must fit T, because the size of T alone picks the accessor: DA for doubles, IA for
  // integers. The two busca_tabla overloads keep that pairing by passing "D" and "E".
  if constexpr (sizeof(T) == sizeof(double))
    t.p = core::DA(pos);
  else
    t.p = core::IA(pos);
  t.nf = nf, t.nc = nc, t.np = np;
  return Busqueda::Encontrada;
}

// The " ** ERROR ** En datos para analisis" report of a missing array.
void missing(std::string_view what) {
  lineas_error({" ** ERROR ** En datos para analisis"});
  linea_error("(A,A)", {"    Falta informacion de ", what});
}

std::string_view kind_words(int kind) {
  return kind == 1 ? "    Numero de barras articuladas cargadas" : "    Numero de barras rigidas cargadas";
}

// The count of a kind's list goes above its capacity.
void count_above_capacity(int kind, int count, int i, int capacity) {
  lineas_error({" ** ERROR ** En datos para analisis"});
  linea_error("(A,A,I0,A)", {kind_words(kind), " fuera de rango (", count, ")"});
  linea_error("(A,I0,A,I0,A)", {"    Para el estado ", i, " (con ", capacity, " cargas)"});
}

// Shrinks the list pair of a kind to its count and stores the count in TICA.
int close_lists(CasoCarga& caso, int kind) {
  // Must run after the last insertion of the case: the arrays are cut here but capA and capR keep
  // their old values, so a later insertion would count on entries that are gone. MEMOAN sizes its
  // load terms from the counts stored in TICA.
  ListasBarrasCargadas& l = caso.listas;
  const int count = kind == 1 ? l.nA : l.nR;
  const int capacity = kind == 1 ? l.capA : l.capR;
  if (count <= 0) {
    // No loaded bar of this kind: lists left by an earlier analysis (or made
    // for bars that turned out unloaded) must not add their fixed-end forces
    // to this case's results.
    for (std::string_view stem : kind == 1 ? std::array<std::string_view, 2>{"NA", "FA"}
                                           : std::array<std::string_view, 2>{"NR", "FR"}) {
      const std::string name = nombre_familia(stem, caso.i);
      int present = 0;
      if (core::EXISTE(name, present) != 0 || (present == 1 && core::BORRA(name) != 0)) {
        core::ErrorIrrecuperable("CVCAR");
        return 1;
      }
    }
    caso.TICA(kind == 1 ? 5 : 6, caso.i) = 0;
    return 0;
  }
  if (count > capacity) {
    count_above_capacity(kind, count, caso.i, capacity);
    return 1;
  }
  // The capacity counts loads, and several loads may fall on one bar: 5 loads on 3 bars leave 2
  // entries to cut. The list loses them in its first dimension, the forces in their second, where
  // each bar is a column.
  if (capacity > count) {
    const std::string list = nombre_familia(kind == 1 ? "NA" : "NR", caso.i);
    const std::string forces = nombre_familia(kind == 1 ? "FA" : "FR", caso.i);
    if (core::REDUCE(list, capacity - count, 0, 0) != 0 || core::REDUCE(forces, 0, capacity - count, 0) != 0) {
      core::ErrorIrrecuperable("CVCAR");
      return 1;
    }
  }
  caso.TICA(kind == 1 ? 5 : 6, caso.i) = count;
  return 0;
}

}  // namespace

// ---- pool tables and names ------------------------------------------------------------

Busqueda busca_tabla(std::string_view name, TablaE& t) { return find_table(name, "E", t); }
Busqueda busca_tabla(std::string_view name, TablaD& t) { return find_table(name, "D", t); }

std::string nombre_familia(std::string_view stem, int nn) {
  std::string name(4, ' ');
  core::NOMBRE(stem, nn, name);
  return name;
}

// ---- messages ----------------------------------------------------------------------

void linea_error(std::string_view format, std::initializer_list<core::FmtArg> items) {
  core::write_fmt(core::FICHSES.IFERR, format, items);
}

void lineas_error(std::initializer_list<std::string_view> lines) {
  for (std::string_view l : lines) core::write_fmt(core::FICHSES.IFERR, "(A)", {l});
}

// The common width is that of the longest line, held to 79, and the same number is passed on to
// AVISOS.
void aviso_seguir(std::initializer_list<std::string> lines) {
  std::vector<std::string> v(lines);
  std::size_t width = 0;
  for (const auto& l : v) width = std::max(width, l.size());
  width = std::min<std::size_t>(width, 79);
  for (auto& l : v) l = core::padded(l, width);
  core::AVISOS("SEGUIR", v, static_cast<int>(width), static_cast<int>(v.size()));
}

void texto_estado(std::string_view text) { core::call_hook(core::HOOKS.EscBarraEstado, 6, "TEXTO", text, 0); }

// ---- loaded-bar lists ---------------------------------------------------------------

Insercion inserta_barra(std::span<std::int32_t> L, std::span<double> F, int rows, int& m, int e, int& p) {
  // Columns are counted from 1, so column c begins at offset (c - 1)·rows: with 12 rows, column 3
  // covers offsets 24 to 35.
  auto column = [&](int c) {
    return F.subspan(static_cast<std::size_t>(c - 1) * static_cast<std::size_t>(rows), static_cast<std::size_t>(rows));
  };
  auto at = [&](int q) { return L[static_cast<std::size_t>(q - 1)]; };
  p = 0;
  // m == 0 has to be tested first, since at(0) would index before the start of the list.
  if (m == 0 || at(m) < e) {
    p = m + 1;  // the usual case: loads come sorted by element
  } else if (at(m) == e) {
    // A bar already listed keeps its column as it is, so the forces of earlier loads on it are not
    // lost.
    return p = m, Insercion::Hecha;
  } else {
    for (int q = 1; q <= m; ++q)
      if (at(q) == e) return p = q, Insercion::Hecha;
    if (at(1) > e) {
      p = 1;
    } else {
      // Here e is absent and lies between the first and the last entry, so its place is that of
      // the first entry above it: in 3, 7, 12 the value 9 gets p = 3.
      for (int q = 2; q <= m && p == 0; ++q)
        if (at(q - 1) < e && e < at(q)) p = q;
      if (p == 0) return Insercion::Desordenada;
    }
  }
  // Room is checked only after the searches, so a bar already listed is still found when the list
  // is full. Nothing has been moved yet, and a refusal leaves L, F and m unchanged.
  if (static_cast<std::size_t>(m) >= L.size() ||
      static_cast<std::size_t>(m + 1) * static_cast<std::size_t>(rows) > F.size())
    return Insercion::Llena;
  // Entries p..m move one place up, each with its whole column.
  for (int q = m; q >= p; --q) {
    // q runs downwards so that an entry is copied up before its own place is overwritten. When e
    // is appended, p is m + 1 and nothing moves.
    L[static_cast<std::size_t>(q)] = at(q);
    const auto from = column(q);
    std::copy(from.begin(), from.end(), column(q + 1).begin());
  }
  L[static_cast<std::size_t>(p - 1)] = e;
  // After a move, column p still holds the forces of the bar that went up, and these must not
  // count for e.
  for (double& v : column(p)) v = 0.0;
  ++m;
  return Insercion::Hecha;
}

// A capacity of 0 marks a pair not yet created for this case. Later calls skip the creation and
// only refresh the views, leaving the count and the stored forces alone.
int prepara_listas(CasoCarga& caso, int kind, std::string_view routine) {
  ListasBarrasCargadas& l = caso.listas;
  const std::string list = nombre_familia(kind == 1 ? "NA" : "NR", caso.i);
  const std::string forces = nombre_familia(kind == 1 ? "FA" : "FR", caso.i);
  const int rows = kind == 1 ? 2 : 12;
  int& capacity = kind == 1 ? l.capA : l.capR;
  TablaE& L = kind == 1 ? l.NA : l.NR;
  TablaD& F = kind == 1 ? l.FA : l.FR;
  if (capacity == 0) {
    // At least one entry is created, even when the estimate is 0.
    const int c = std::max(l.c, 1);
    int pl = 0, pf = 0;
    if (core::CREA_C(list, "E", c, 1, 1, pl) != 0 || core::CREA_C(forces, "D", rows, c, 1, pf) != 0) {
      core::ErrorIrrecuperable(routine);
      return 1;
    }
    // Set only after both arrays exist, so a non-zero capacity means the complete pair.
    capacity = c;
    (kind == 1 ? l.nA : l.nR) = 0;
  }
  // Found again at every group: the views follow the arrays.
  if (busca_tabla(list, L) != Busqueda::Encontrada || busca_tabla(forces, F) != Busqueda::Encontrada) {
    core::ErrorIrrecuperable(routine);
    return 1;
  }
  return 0;
}

// prepara_listas must have succeeded for this kind beforehand, as the views and the capacity are
// taken from caso. The count goes by reference, so a successful insertion raises nA or nR
// directly.
int lista_barra(CasoCarga& caso, int kind, int M, int g, int& p, std::string_view out_of_order) {
  ListasBarrasCargadas& l = caso.listas;
  int& count = kind == 1 ? l.nA : l.nR;
  const int capacity = kind == 1 ? l.capA : l.capR;
  const TablaE& L = kind == 1 ? l.NA : l.NR;
  const TablaD& F = kind == 1 ? l.FA : l.FR;
  const std::span<std::int32_t> list(L.p, static_cast<std::size_t>(capacity));
  const std::span<double> forces(F.p, F.size());
  switch (inserta_barra(list, forces, kind == 1 ? 2 : 12, count, M, p)) {
    case Insercion::Hecha: return 0;
    case Insercion::Desordenada:
      lineas_error({" ** ERROR ** en datos para analisis"});
      linea_error("(A,I0,A)", {out_of_order, M, ")"});
      linea_error("(A,I0,A,I0)", {"    Para el grupo ", g, ", y el estado ", caso.i});
      return 1;
    // The count was not raised, so the message gives the one that would have been needed: 5 for a
    // list of 4 that is full.
    case Insercion::Llena: count_above_capacity(kind, count + 1, caso.i, capacity); return 1;
  }
  return 1;
}

// ---- one case ----------------------------------------------------------------------

int CasoCarga::fila(std::int64_t node) const {
  // The table accessors check no bounds, so the node number is tested before it is used as an
  // index.
  if (node < 1 || static_cast<std::size_t>(node) > NUDI.size()) return 0;
  const int j = NUDI.at(static_cast<std::size_t>(node));
  return j >= 1 && j <= NU ? j : 0;
}

void CasoCarga::suma(int j, int d, double v) const {
  // j must be a non-zero result of fila, because NECU(0, d) would read a wrong entry or lie
  // outside the table. An equation number of 0 or less leaves VC unchanged.
  const int eq = NECU(j, d);
  if (eq > 0 && static_cast<std::size_t>(eq) <= VC.size()) VC[static_cast<std::size_t>(eq - 1)] += v;
}

// ---- the step ------------------------------------------------------------------------

int MCVCAR() {
  core::call_hook(core::HOOKS.ProcesarMensaje);
  if (core::STATUS != 0) return 0;
  texto_estado("Cálculo vectores de carga ..."_l1);

  // Lives until the return, so the lookups inside CVCAR also work under this prefix.
  PrefijoAnalisis prefix;
  if (!prefix.ok()) {
    core::ErrorIrrecuperable("MCVCAR");
    return 1;
  }
  const int NECS = std::max(core::TAMMODELO.NumEstadosSimples, 0);
  TablaE TICA, NECU, NUDI;
  const struct {
    const char* name;
    std::string_view what;
    TablaE* table;
  } needed[] = {{"TICA", "estados de carga", &TICA},
                {"NECU", "numeros de ecuaciones", &NECU},
                {"NUDI", "numeracion de nudos", &NUDI}};
  for (const auto& n : needed) {
    switch (busca_tabla(n.name, *n.table)) {
      case Busqueda::FalloPool: core::ErrorIrrecuperable("MCVCAR"); return 1;
      case Busqueda::Ausente: missing(n.what); return 1;
      case Busqueda::Encontrada: break;
    }
  }
  // Tables too small for the model count as missing.
  if (NECS > 0 && (TICA.nf < 6 || TICA.nc < NECS)) {
    // For each case CVCAR reads rows 1 to 4 of TICA and close_lists writes rows 5 and 6, with no
    // bounds check of their own.
    missing("estados de carga");
    return 1;
  }
  if (NECU.nc < 6) {
    missing("numeros de ecuaciones");
    return 1;
  }

  const int NEQ = std::max(core::TAMMODELO.NumEcuaciones, 0);
  const int size = std::max(NEQ, 1);
  // The product is formed in 64 bits, as a band of 50000 with 50000 equations would overflow an
  // int. A band of 60 with 1000 equations gives exactly 60000 and is still copied.
  const bool copy = static_cast<long long>(SISTEMA.NBANDA) * NEQ <= LIMCOP;
  for (int i = 1; i <= NECS; ++i) {
    const std::string vc = nombre_familia("VC", i);
    int pos = 0;
    if (core::CREA_C(vc, "D", size, 1, 1, pos) != 0) {
      core::ErrorIrrecuperable("MCVCAR");
      return 1;
    }
    if (CVCAR(i) != 0) return 1;
    const std::string vca = vc + "A";
    int flag = 0, pa = 0;
    if (copy) {
      // The copy is made afresh: an older copy of another size goes.
      if (core::CREA_C(vca, "D", size, 1, 1, pa) != 0 || core::BUSCA(vc, pos) != 0) {
        core::ErrorIrrecuperable("MCVCAR");
        return 1;
      }
      // pos was fetched again after the copy was created, because arrays have been created since
      // it was first obtained.
      std::memcpy(core::DA(pa), core::DA(pos), sizeof(double) * static_cast<std::size_t>(size));
    } else if (core::EXISTE(vca, flag) == 0 && flag == 1) {
      // A copy left by an earlier run would be shown as this run's vector.
      if (core::BORRA(vca) != 0) {
        core::ErrorIrrecuperable("MCVCAR");
        return 1;
      }
    }
  }
  texto_estado("Fin cálculo vectores de carga"_l1);
  return 0;
}

// Relies on the prefix set by MCVCAR and on its checks of the table sizes. The tables are looked
// up anew for each case, since the arrays created for the previous one may have moved them.
int CVCAR(int i) {
  CasoCarga caso;
  caso.i = i;
  TablaD VC;
  if (busca_tabla("NECU", caso.NECU) != Busqueda::Encontrada ||
      busca_tabla("NUDI", caso.NUDI) != Busqueda::Encontrada ||
      busca_tabla("TICA", caso.TICA) != Busqueda::Encontrada ||
      busca_tabla(nombre_familia("VC", i), VC) != Busqueda::Encontrada) {
    core::ErrorIrrecuperable("CVCAR");
    return 1;
  }
  caso.NU = caso.NECU.nf;
  caso.VC = VC.span();

  ListasBarrasCargadas& l = caso.listas;
  // Each count is held at 0 separately, so a negative one cannot lower the other: 4 and -1 give 4.
  l.c = std::max(caso.TICA(3, i), 0) + std::max(caso.TICA(4, i), 0);
  l.nA = l.capA = l.nR = l.capR = 0;

  // A contribution runs only when its count in TICA is positive, and the first failure ends the
  // case with its lists still unclosed.
  if (caso.TICA(1, i) > 0 && MCOCP(caso) != 0) return 1;
  if (caso.TICA(2, i) > 0 && MCPPRO(caso) != 0) return 1;
  if (caso.TICA(3, i) > 0 && MCOCB(caso) != 0) return 1;
  if (caso.TICA(4, i) > 0 && MCOTE(caso) != 0) return 1;

  // Bar and thermal loads may both add to a list, so the lists are closed only after the two have
  // run.
  if (close_lists(caso, 1) != 0 || close_lists(caso, 2) != 0) return 1;
  return 0;
}

}  // namespace analysis
