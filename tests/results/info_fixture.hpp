// Fixture of the result information service tests: the standard files in a
// temporary folder, an empty pool, the analysis state reset, the results
// conversion installed as the driver's hook, a builder of the model arrays
// the reader would create (node numbers may have gaps) and the real engine
// to solve them.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/driver.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "core/work_files.hpp"
#include "input/problem_control.hpp"
#include "platform/message_box.hpp"
#include "pool_arrays.hpp"
#include "results/conversion.hpp"
#include "engine_state.hpp"
#include "standard_files.hpp"

namespace info_test {

using namespace core::literals;

inline std::string S(std::string_view v) { return std::string(v); }

using results_test::kComun;
using results_test::kUlvo;
using results_test::kVort;
using results_test::Set;

inline constexpr int kErr = 81, kAvs = 82, kEvd = 83, kRst = 84;

class InfoTest : public ::testing::Test, protected results_test::PoolArrays {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(testsupport::start_engine_test(files_));
    core::HOOKS.MCIA_ULVT = [] { results::MCIA_ULVT(); };
    core::HOOKS.MCIR_ULVT = [] { results::MCIR_ULVT(); };
    results::LEYES_TENSION = {};
    // A block at the bottom of the pool: deleting it and compacting moves
    // every array made after it.
    put_doubles(kComun, "HUECO", 1000, 1, 1, std::vector<double>(1000, 0.0));
  }

  void TearDown() override {
    testsupport::finish_engine_test(files_);
    results::LEYES_TENSION = {};
  }

  // ---- files and state -------------------------------------------------------------

  // The records of a standard file, trailing blanks removed.
  std::vector<std::string> lines(int unit) {
    std::vector<std::string> out = files_.records(unit);
    for (std::string& l : out)
      while (!l.empty() && (l.back() == ' ' || l.back() == '\r')) l.pop_back();
    return out;
  }
  std::vector<std::string> avs() { return lines(kAvs); }
  std::vector<std::string> err() { return lines(kErr); }
  // How many records of the file equal the text (trailing blanks ignored).
  static int count(const std::vector<std::string>& file, std::string_view text) {
    return static_cast<int>(std::count(file.begin(), file.end(), S(core::trimmed(text))));
  }


  // Deletes the bottom block and compacts the pool: every array moves down.
  static void compact() {
    under(kComun, [] { ASSERT_EQ(core::BORRA("HUECO"), 0); });
    ASSERT_EQ(core::COMPAD(), 0);
  }

  // Takes every free entry of the position registry.
  static void fill_registry() {
    int flag = 0;
    for (int p = 1; flag == 0; ++p) core::PUNTMD("TEST", "PPMD", 1000 + p, flag);
  }

  // ---- arrays ------------------------------------------------------------------------

  static std::vector<std::int32_t> ints(Set s, std::string_view name) {
    std::vector<std::int32_t> out;
    under(s, [&] {
      int nf = 0, nc = 0, np = 0, len = 0, pos = 0;
      std::string type(4, ' ');
      if (!core::EXISTE_L(name) || core::TAMANO(name, nf, nc, np, type, len) != 0 || core::BUSCA(name, pos) != 0)
        return;
      out.assign(core::IA(pos), core::IA(pos) + static_cast<std::size_t>(nf) * nc * np);
    });
    return out;
  }
  static std::vector<double> doubles(Set s, std::string_view name) {
    std::vector<double> out;
    under(s, [&] {
      int nf = 0, nc = 0, np = 0, len = 0, pos = 0;
      std::string type(4, ' ');
      if (!core::EXISTE_L(name) || core::TAMANO(name, nf, nc, np, type, len) != 0 || core::BUSCA(name, pos) != 0)
        return;
      out.assign(core::DA(pos), core::DA(pos) + static_cast<std::size_t>(nf) * nc * np);
    });
    return out;
  }
  static std::array<int, 3> shape(Set s, std::string_view name) {
    std::array<int, 3> d{};
    under(s, [&] {
      int len = 0;
      std::string type(4, ' ');
      if (core::EXISTE_L(name)) core::TAMANO(name, d[0], d[1], d[2], type, len);
    });
    return d;
  }
  static std::string name(std::string_view stem, int n) {
    std::string out(4, ' ');
    core::NOMBRE(stem, n, out);
    return out;
  }

  // ---- the model ----------------------------------------------------------------------

  // Nodes by number and position; NUDI gives them internal indices in the
  // order listed, numbers not listed are not in use.
  void nodes(const std::vector<std::pair<int, std::array<double, 3>>>& list) {
    const int nu = static_cast<int>(list.size());
    int numnud = 0;
    for (const auto& [n, xyz] : list) numnud = std::max(numnud, n);
    std::vector<double> coor(static_cast<std::size_t>(3 * nu));
    std::vector<std::int32_t> nudi(static_cast<std::size_t>(numnud), 0);
    for (int i = 0; i < nu; ++i) {
      const auto& [n, xyz] = list[static_cast<std::size_t>(i)];
      for (int c = 0; c < 3; ++c) coor[static_cast<std::size_t>(c * nu + i)] = xyz[static_cast<std::size_t>(c)];
      nudi[static_cast<std::size_t>(n - 1)] = i + 1;
    }
    put_doubles(kUlvo, "COOR", nu, 3, 1, coor);
    put_ints(kUlvo, "NUDI", numnud, 1, 1, nudi);
    core::TAMMODELO.NumNudos = nu;
    core::TAMMODELO.MaxNumNudo = numnud;
    xyz_ = list;
  }

  // Restrained nodes with their six codes (DX DY DZ GX GY GZ).
  void restraints(const std::vector<std::pair<int, std::array<int, 6>>>& r) {
    std::vector<std::int32_t> nudr, igdr;
    for (const auto& [node, codes] : r) {
      nudr.push_back(node);
      igdr.insert(igdr.end(), codes.begin(), codes.end());
    }
    const int n = static_cast<int>(r.size());
    put_ints(kUlvo, "NUDR", std::max(n, 1), 1, 1, n > 0 ? nudr : std::vector<std::int32_t>{0});
    put_ints(kUlvo, "IGDR", 6, std::max(n, 1), 1, n > 0 ? igdr : std::vector<std::int32_t>(6, 0));
    core::TAMMODELO.NumNudosRest = n;
  }

  struct Group {
    int kind = 1;  // 1 pinned bars, 2 rigid-jointed bars, 3 plane elements
    int nodes_per_element = 2;
    std::vector<std::vector<int>> elements;
    int plane_kind = 0;
    std::vector<int> property;  // property set of each element (1 when empty)
  };
  static Group group(int kind, int nodes_per_element, std::vector<std::vector<int>> elements, int plane_kind = 0,
                     std::vector<int> property = {}) {
    return Group{kind, nodes_per_element, std::move(elements), plane_kind, std::move(property)};
  }
  // The element groups (material 1), with each bar's auxiliary point its
  // first node moved by +1 along Y, and the bar lengths LONG.
  void groups(const std::vector<Group>& gs) {
    std::vector<std::int32_t> igru;
    std::vector<double> lengths;
    core::TamModelo& t = core::TAMMODELO;
    int ne = 0, maxg = 0;
    const auto at = [&](int node) -> const std::array<double, 3>& {
      for (const auto& [n, xyz] : xyz_)
        if (n == node) return xyz;
      static const std::array<double, 3> none{};
      return none;
    };
    for (std::size_t g = 0; g < gs.size(); ++g) {
      const Group& G = gs[g];
      const int n = static_cast<int>(G.elements.size()), nn = G.nodes_per_element;
      igru.insert(igru.end(), {G.kind, n, G.plane_kind, nn});
      std::vector<std::int32_t> ie(static_cast<std::size_t>(n * (nn + 4)), 0);
      std::vector<double> aux(static_cast<std::size_t>(3 * n), 0.0);
      for (int e = 0; e < n; ++e) {
        const std::vector<int>& el = G.elements[static_cast<std::size_t>(e)];
        for (int i = 0; i < nn; ++i) ie[static_cast<std::size_t>(i * n + e)] = el[static_cast<std::size_t>(i)];
        ie[static_cast<std::size_t>(nn * n + e)] = 1;
        ie[static_cast<std::size_t>((nn + 1) * n + e)] =
            G.property.empty() ? 1 : G.property[static_cast<std::size_t>(e)];
        const auto& p = at(el[0]);
        const auto& q = at(el[1]);
        for (int c = 0; c < 3; ++c) aux[static_cast<std::size_t>(c * n + e)] = p[static_cast<std::size_t>(c)] + (c == 1 ? 1.0 : 0.0);
        lengths.push_back(std::hypot(q[0] - p[0], q[1] - p[1], q[2] - p[2]));
      }
      put_ints(kUlvo, name("IE", static_cast<int>(g + 1)), n, nn + 4, 1, ie);
      if (G.kind != 3) put_doubles(kUlvo, name("CA", static_cast<int>(g + 1)), n, 3, 1, aux);
      if (G.kind == 2) put_ints(kUlvo, name("LN", static_cast<int>(g + 1)), n, 2, 1, std::vector<std::int32_t>(static_cast<std::size_t>(2 * n), 0));
      ne += n;
      maxg = std::max(maxg, n);
      if (G.kind == 1) t.HayBNAE = 1;
      if (G.kind == 2) t.HayBNRE = 1;
      if (G.kind == 3 && G.plane_kind == 1) t.HayEPTP = 1;
      if (G.kind == 3 && G.plane_kind == 2) t.HayEPDP = 1;
      if (g < t.TipoGrupo.size()) {
        t.TipoGrupo[g] = G.kind;
        t.SubtipoGrupo[g] = G.plane_kind;
      }
    }
    put_ints(kUlvo, "IGRU", 4, static_cast<int>(gs.size()), 1, igru);
    t.NumGrupos = static_cast<int>(gs.size());
    t.NumElementos = ne;
    t.MaxElemsGrupo = maxg;
    put_doubles(kComun, "LONG", std::max(1, ne), 1, 1, lengths.empty() ? std::vector<double>{0.0} : lengths);
  }

  // A row of bars along X: nodes 1 .. n + 1 at x = 1 .. n + 1, bar e from
  // node e to e + 1 in the property set of its entry of sets, in one group
  // of pin-jointed bars.
  void bars_in_a_row(const std::vector<int>& sets) {
    const int n = static_cast<int>(sets.size());
    std::vector<std::pair<int, std::array<double, 3>>> xyz;
    for (int k = 1; k <= n + 1; ++k) xyz.push_back({k, {double(k), 0, 0}});
    nodes(xyz);
    std::vector<std::vector<int>> bars;
    for (int e = 1; e <= n; ++e) bars.push_back({e, e + 1});
    groups({group(1, 2, bars, 0, sets)});
  }

  // Material 1 and property sets 1 .. n: A (the thickness of a plane
  // element), It, Iy, Iz; set k has k times the area.
  void section(double E, double G, double nu, double A, double It = 0, double Iy = 0, double Iz = 0, int sets = 1) {
    put_doubles(kComun, "PROM", 1, 8, 1, {E, G, nu, 0, 0, 0, 0, 0});
    std::vector<double> proe(static_cast<std::size_t>(22 * sets), 0.0);
    for (int k = 0; k < sets; ++k) {
      const std::size_t r = static_cast<std::size_t>(k), n = static_cast<std::size_t>(sets);
      proe[0 * n + r] = A * (k + 1);
      proe[3 * n + r] = It;
      proe[4 * n + r] = Iy;
      proe[5 * n + r] = Iz;
    }
    put_doubles(kComun, "PROE", sets, 22, 1, proe);
    core::TAMMODELO.NumMateriales = 1;
    core::TAMMODELO.NumPropiedades = sets;
  }

  // n simple load cases without loads.
  void load_cases(int n) {
    core::TAMMODELO.NumEstadosSimples = n;
    put_ints(kUlvo, "TICA", 6, n, 1, std::vector<std::int32_t>(static_cast<std::size_t>(6 * n), 0));
    put_doubles(kUlvo, "VGRA", n, 3, 1, std::vector<double>(static_cast<std::size_t>(3 * n), 0.0));
  }
  // Nodal point loads of simple case nn.
  void point_loads(int nn, const std::vector<std::pair<int, std::array<double, 6>>>& loads) {
    std::vector<std::int32_t> nc;
    std::vector<double> fn;
    for (const auto& [node, f] : loads) {
      nc.push_back(node);
      fn.insert(fn.end(), f.begin(), f.end());
    }
    const int n = static_cast<int>(loads.size());
    put_ints(kUlvo, name("NC", nn), 1, n, 1, nc);
    put_doubles(kUlvo, name("FN", nn), 6, n, 1, fn);
    std::vector<std::int32_t> tica = ints(kUlvo, "TICA");
    tica[static_cast<std::size_t>(6 * (nn - 1))] = n;
    put_ints(kUlvo, "TICA", 6, static_cast<int>(tica.size() / 6), 1, tica);
  }

  // "Analizar" with the real engine.
  void analyse() {
    core::STATUS = 0;
    analysis::OrdenAnalisis("ANALISIS");
    analysis::ULVOAN(1);
    ASSERT_EQ(core::STATUS, 0);
    ASSERT_EQ(analysis::ESTADO_RESULTADOS.HayDesplazamientos, 1);
    ASSERT_EQ(prefix(), "Vortane ");
  }

  // The two-bar truss of the information tests: bars of length 5 from the
  // supports, nodes 1 (-3,-4) and 2 (3,-4), to the apex, node 5 (0,0);
  // EA/L = 25.  Case 1 loads the apex by (18, -32); with two cases, case 2
  // loads it by (36, 64) and state 3 combines 1 x case 1 + 0.5 x case 2.
  // Analysed.
  void two_bar_truss(int cases) {
    nodes({{1, {-3, -4, 0}}, {2, {3, -4, 0}}, {5, {0, 0, 0}}});
    restraints({{1, {1, 1, 1, 1, 1, 1}}, {2, {1, 1, 1, 1, 1, 1}}, {5, {0, 0, 1, 1, 1, 1}}});
    groups({group(1, 2, {{1, 5}, {2, 5}})});
    section(1.25e4, 5e3, 0.3, 0.01);
    load_cases(cases);
    point_loads(1, {{5, {18, -32, 0, 0, 0, 0}}});
    if (cases > 1) {
      point_loads(2, {{5, {36, 64, 0, 0, 0, 0}}});
      combinations({{1.0, 0.5}});
    }
    analyse();
  }

  // Combined load states, solved with the simple ones: row i holds the
  // factor of each simple case in combination i.
  void combinations(const std::vector<std::vector<double>>& factors) {
    const int necc = static_cast<int>(factors.size()), necs = core::TAMMODELO.NumEstadosSimples;
    std::vector<double> esco(static_cast<std::size_t>(necc * necs));
    for (int i = 0; i < necc; ++i)
      for (int k = 0; k < necs; ++k)
        esco[static_cast<std::size_t>(k * necc + i)] = factors[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)];
    put_doubles(kUlvo, "ESCO", necc, necs, 1, esco);
    core::TAMMODELO.NumEstadosCombinados = necc;
  }

  std::vector<std::pair<int, std::array<double, 3>>> xyz_;
  testsupport::StandardFiles files_{"vortane_info", {.err = kErr, .avs = kAvs, .evd = kEvd, .sal = kRst},
                                    testsupport::kLeavesByKind};
};

}  // namespace info_test
