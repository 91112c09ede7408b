// Node types (eDefTipoNudo) and node stiffness (DefRigNudo).
#include "model/node_types.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/notices.hpp"
#include "core/state.hpp"
#include "model/element_info.hpp"
#include "model/info_services.hpp"
#include "model/load_info.hpp"
#include "model/node_info.hpp"
#include "model/node_table.hpp"

namespace model {

namespace {

void status_bar(std::string_view text) {
  core::call_hook(core::HOOKS.EscBarraEstado, 6, std::string_view("TEXTO"), text, 0);
}

// The node table of the analysis data set (NUDI and COOR); false when it
// cannot be read.
bool load_nodes(NodeTable& nodes) {
  GuardaPrefijo prefix;
  if (!prefix.ok() || prefix.poner(ConjuntoUlvo) != 0) return false;
  return nodes.load() == 0;
}

// The first and second node of every element, by the element service's
// whole-model "NUDS" (NE x n, n the first group's nodes per element).
bool element_ends(int NE, std::vector<std::int32_t>& first, std::vector<std::int32_t>& second) {
  std::array<std::int32_t, 1> nne{};
  std::array<double, 1> unused{};
  std::string cres = "    ";
  if (Inf_elems(0, "NNE ", nne, unused, cres) != 0) return false;
  const std::size_t n = static_cast<std::size_t>(std::max(nne[0], 2));
  std::vector<std::int32_t> all(static_cast<std::size_t>(NE) * n, 0);
  cres = "VECT";
  if (Inf_elems(1, "NUDS", all, unused, cres) != 0) return false;
  first.assign(all.begin(), all.begin() + NE);
  second.assign(all.begin() + NE, all.begin() + 2 * static_cast<std::ptrdiff_t>(NE));
  return true;
}

}  // namespace

void eDefTipoNudo() {
  status_bar("Tipos de nudos ...");
  const core::TamModelo& t = core::TAMMODELO;
  const int N = std::max(t.NumNudos, 0);
  // Tables anew for every read: entries of an earlier model mean nothing,
  // and the stiffness indicator comes with the next analysis.
  TABLAS_NUDOS.RigNudo.reset();
  std::vector<std::int32_t>& types = TABLAS_NUDOS.TipoNudo.emplace(static_cast<std::size_t>(N), 0);
  if (N == 0 || t.NumElementos <= 0) return;  // no element ends at any node

  auto fail = [] {
    core::STATUS = 1;
    core::AVISOS_T("SEGUIR", "En eDefTipoNudo");
  };
  std::array<std::int32_t, 1> kind{};
  std::array<double, 1> unused{};
  std::string name = "    ";
  if (Inf_elems(1, "TIPA", kind, unused, name) != 0) return fail();
  if (name.compare(0, 4, "EPTP") == 0 || name.compare(0, 4, "EPDP") == 0) {
    std::fill(types.begin(), types.end(), name.compare(0, 4, "EPTP") == 0 ? 3 : 4);
    return;
  }

  // Bar models: the kinds of bar that end at each node.
  const int NE = t.NumElementos;
  std::vector<std::int32_t> first, second, kinds(static_cast<std::size_t>(NE), 0);
  std::string names = "VECT";
  if (!element_ends(NE, first, second) || Inf_elems(1, "TIPA", kinds, unused, names) != 0) return fail();
  NodeTable nodes;
  if (!load_nodes(nodes)) return fail();
  for (std::size_t e = 0; e < static_cast<std::size_t>(NE); ++e) {
    const std::string_view kname = std::string_view(names).substr(4 * e, 4);
    const bool pinned = kname == "BNAE", rigid = kname == "BNRE";
    if (!pinned && !rigid) continue;
    for (const std::int32_t n : {first[e], second[e]}) {
      const int j = nodes.index(n);
      if (j < 1 || j > N) continue;
      std::int32_t& entry = types[static_cast<std::size_t>(j - 1)];
      if (pinned)
        entry = entry == 2 || entry == 12 ? 12 : 1;
      else
        entry = entry == 1 || entry == 12 ? 12 : 2;
    }
  }
}

void DefRigNudo() {
  status_bar("Inicio DefRigNudo ...");
  const core::TamModelo& t = core::TAMMODELO;
  const int N = std::max(t.NumNudos, 0);
  std::vector<std::int32_t>& rig = TABLAS_NUDOS.RigNudo.emplace(static_cast<std::size_t>(N), 0);
  auto fail = [] {
    core::STATUS = 1;
    core::AVISOS_T("ATENCION_NoA", "En DefTipoNudo");
  };

  NodeTable nodes;
  if (!load_nodes(nodes)) return fail();
  // The elements whose first or second node each node is (by node index).
  const int NE = std::max(t.NumElementos, 0);
  std::vector<std::vector<int>> at_node(static_cast<std::size_t>(N) + 1);
  if (NE > 0) {
    std::vector<std::int32_t> first, second;
    if (!element_ends(NE, first, second)) return fail();
    for (int e = 1; e <= NE; ++e) {
      const int i = nodes.index(first[static_cast<std::size_t>(e - 1)]);
      const int j = nodes.index(second[static_cast<std::size_t>(e - 1)]);
      if (i >= 1 && i <= N) at_node[static_cast<std::size_t>(i)].push_back(e);
      if (j >= 1 && j <= N && j != i) at_node[static_cast<std::size_t>(j)].push_back(e);
    }
  }
  // Whether an element has axial stiffness, asked once per element.
  std::vector<signed char> stiff(static_cast<std::size_t>(NE) + 1, -1);
  const auto has_stiffness = [&](int e, bool& ok) {
    signed char& s = stiff[static_cast<std::size_t>(e)];
    if (s < 0) {
      std::array<std::int32_t, 1> unused{};
      std::array<double, 1> E{}, A{};
      std::string cres = "    ";
      ok = Inf_elems(e, "E   ", unused, E, cres) == 0 && Inf_elems(e, "A   ", unused, A, cres) == 0;
      s = ok && E[0] * A[0] > 0.0 ? 1 : 0;
    }
    return s == 1;
  };

  const int NECS = t.NumEstadosSimples;
  for (int n = 1; n <= nodes.max_number(); ++n) {
    const int j = nodes.index(n);
    if (j < 1 || j > N) continue;
    std::int32_t& entry = rig[static_cast<std::size_t>(j - 1)];
    std::array<std::int32_t, 6> eq{};
    std::array<double, 6> unused{};
    std::string cres;
    if (InfNudos(n, "GDLN", eq, unused, cres) != 0) return fail();
    if (std::none_of(eq.begin(), eq.end(), [](std::int32_t q) { return q > 0; })) {
      entry = 3;
      continue;
    }
    for (int s = 1; s <= NECS; ++s) {
      std::array<std::int32_t, 1> loaded{};
      std::array<double, 6> load{};
      int ierr = 0;
      InfCargas(n, s, 0, "DCAN", loaded, load, cres, ierr);
      if (loaded[0] == 1) {
        entry = 3;
        break;
      }
    }
    for (const int e : at_node[static_cast<std::size_t>(j)]) {
      bool ok = true;
      if (has_stiffness(e, ok)) ++entry;
      if (!ok) return fail();
    }
  }
  status_bar("Fin DefRigNudo");
}

}  // namespace model
