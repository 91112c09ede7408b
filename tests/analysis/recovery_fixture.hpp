// Fixture of the recovery tests (element forces and stresses, nodal
// stresses, nodal forces, force components): the engine fixture with the
// further model arrays these models need (several materials and property
// sets, element lengths and areas, releases, bar loads, self weight) and
// readers of the result arrays with their shapes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/driver.hpp"
#include "core/pool.hpp"
#include "driver_fixture.hpp"

namespace recovery_test {

// An array of the analysis data set read back with its shape.
struct Array {
  std::vector<double> v;
  int nf = 0, nc = 0, np = 0;
  bool empty() const { return v.empty(); }
  double operator()(int i, int j = 1, int k = 1) const {
    return v.at(static_cast<std::size_t>(((k - 1) * nc + (j - 1)) * nf + (i - 1)));
  }
};

class Recovery : public driver_test::EngineTest {
 protected:
  template <class F>
  void shared(F&& f) {
    std::string h1(4, ' '), h2(4, ' ');
    core::COGPREF(h1, h2);
    core::PONPREF("####", "####");
    f();
    core::PONPREF(h1, h2);
  }
  void shared_doubles(std::string_view name, int nf, int nc, const std::vector<double>& v) {
    shared([&] {
      int pos = 0;
      ASSERT_EQ(core::CREA_C(name, "D", nf, nc, 1, pos), 0);
      std::copy(v.begin(), v.end(), core::DA(pos));
    });
  }

  // A double array of three dimensions under the analysis prefix.
  void put_doubles3(std::string_view name, int nf, int nc, int np, const std::vector<double>& v) {
    under_ulvo([&] {
      int pos = 0;
      ASSERT_EQ(core::CREA_C(name, "D", nf, nc, np, pos), 0);
      ASSERT_EQ(v.size(), static_cast<std::size_t>(nf) * nc * np);
      std::copy(v.begin(), v.end(), core::DA(pos));
    });
  }

  // Materials E, G, nu, Rho (8 values each) and property sets A, Ay, Az, It, Iy, Iz (22 each).
  void materials(const std::vector<std::array<double, 4>>& rows) {
    const int n = static_cast<int>(rows.size());
    std::vector<double> prom(static_cast<std::size_t>(8 * n), 0.0);
    for (int m = 0; m < n; ++m)
      for (int c = 0; c < 4; ++c) prom[static_cast<std::size_t>(c * n + m)] = rows[static_cast<std::size_t>(m)][static_cast<std::size_t>(c)];
    shared_doubles("PROM", n, 8, prom);
    core::TAMMODELO.NumMateriales = n;
  }
  void properties(const std::vector<std::array<double, 6>>& rows) {
    const int n = static_cast<int>(rows.size());
    std::vector<double> proe(static_cast<std::size_t>(22 * n), 0.0);
    for (int p = 0; p < n; ++p)
      for (int c = 0; c < 6; ++c) proe[static_cast<std::size_t>(c * n + p)] = rows[static_cast<std::size_t>(p)][static_cast<std::size_t>(c)];
    shared_doubles("PROE", n, 22, proe);
    core::TAMMODELO.NumPropiedades = n;
  }
  // LONG: the bars' lengths, the plane elements' areas.
  void long_values(const std::vector<double>& v) { shared_doubles("LONG", static_cast<int>(v.size()), 1, v); }

  // Column col of IEgg of group g := values (one per element).
  void column(int g, int col, const std::vector<std::int32_t>& values) {
    std::string name(4, ' ');
    core::NOMBRE("IE", g, name);
    under_ulvo([&] {
      int pos = 0, nf = 0, nc = 0, np = 0, len = 0;
      std::string type(4, ' ');
      ASSERT_EQ(core::TAMANO(name, nf, nc, np, type, len), 0);
      ASSERT_EQ(core::BUSCA(name, pos), 0);
      ASSERT_EQ(values.size(), static_cast<std::size_t>(nf));
      std::copy(values.begin(), values.end(), core::IA(pos) + static_cast<std::ptrdiff_t>((col - 1) * nf));
    });
  }
  // Release codes of the rigid-jointed bars of group g (end 1, end 2).
  void releases(int g, const std::vector<std::array<int, 2>>& codes) {
    std::string name(4, ' ');
    core::NOMBRE("LN", g, name);
    const int n = static_cast<int>(codes.size());
    std::vector<std::int32_t> v(static_cast<std::size_t>(2 * n));
    for (int e = 0; e < n; ++e) {
      v[static_cast<std::size_t>(e)] = codes[static_cast<std::size_t>(e)][0];
      v[static_cast<std::size_t>(n + e)] = codes[static_cast<std::size_t>(e)][1];
    }
    put_ints(name, n, 2, v);
  }
  // Bar loads of case nn: element, kind, the twelve values.
  struct BarLoad {
    int element = 1, kind = 2;
    std::array<double, 12> v{};
  };
  void bar_loads(int nn, const std::vector<BarLoad>& loads) {
    const int n = static_cast<int>(loads.size());
    std::vector<std::int32_t> nb;
    std::vector<double> fb;
    for (const BarLoad& l : loads) {
      nb.insert(nb.end(), {l.element, l.kind});
      fb.insert(fb.end(), l.v.begin(), l.v.end());
    }
    put_ints(family("NB", nn), 2, n, nb);
    put_doubles(family("FB", nn), 12, n, fb);
    tica(3, nn, n);
  }
  // Self weight of case nn with the gravity multipliers g.
  void gravity(int nn, std::array<double, 3> g) {
    std::vector<double> vgra = doubles("VGRA");
    const int n = static_cast<int>(vgra.size() / 3);
    for (int d = 0; d < 3; ++d) vgra[static_cast<std::size_t>(d * n + nn - 1)] = g[static_cast<std::size_t>(d)];
    put_doubles("VGRA", n, 3, vgra);
    tica(2, nn, 1);
  }
  void tica(int row, int nn, int value) {
    std::vector<std::int32_t> t = ints("TICA");
    t[static_cast<std::size_t>(6 * (nn - 1) + row - 1)] = value;
    put_ints("TICA", 6, static_cast<int>(t.size() / 6), t);
  }

  static std::string family(std::string_view stem, int nn) {
    std::string name(4, ' ');
    core::NOMBRE(stem, nn, name);
    return name;
  }
  Array array(std::string_view name) {
    Array a;
    under_ulvo([&] {
      int pos = 0, len = 0;
      std::string type(4, ' ');
      if (!core::EXISTE_L(name) || core::TAMANO(name, a.nf, a.nc, a.np, type, len) != 0 || core::BUSCA(name, pos) != 0)
        return;
      const std::size_t n = static_cast<std::size_t>(a.nf) * a.nc * a.np;
      if (core::trimmed(type) == "E")
        for (std::size_t i = 0; i < n; ++i) a.v.push_back(core::IA(pos)[i]);
      else
        a.v.assign(core::DA(pos), core::DA(pos) + n);
    });
    return a;
  }
  // Equation number of degree of freedom d (1..6) of node index n.
  int eq(int n, int d) {
    const Array necu = array("NECU");
    return static_cast<int>(necu(n, d));
  }

  void run(std::initializer_list<int> steps, int report = 1) {
    analysis::PasosAnalisis.fill(0);
    for (int s : steps) analysis::PasosAnalisis[static_cast<std::size_t>(s)] = 1;
    analysis::ULVOAN(report);
  }
  // "Analizar": every step; the run must succeed.
  void analyse() {
    core::STATUS = 0;
    analysis::OrdenAnalisis("ANALISIS");
    analysis::ULVOAN(1);
    ASSERT_EQ(core::STATUS, 0);
    ASSERT_EQ(analysis::ESTADO_RESULTADOS.HayDesplazamientos, 1);
  }
  // The truss of the 3-4-5 triangle: nodes 1 (0,0), 2 (6,0), 3 (3,4); bars
  // 1-2, 1-3, 2-3 (in one group, or the last in a second group: the matrices
  // then go to IERI); node 1 pinned, node 2 on a roller in Y; EA = 500.
  // Under a load -8 along Y at node 3: N = 3, -5, -5; reactions 4 and 4.
  void triangle_truss(bool two_groups = false, int cases = 1) {
    nodes({{0, 0, 0}, {6, 0, 0}, {3, 4, 0}});
    restraints({{1, {1, 1, 1, 1, 1, 1}}, {2, {0, 1, 1, 1, 1, 1}}, {3, {0, 0, 1, 1, 1, 1}}});
    const std::vector<Group> g = two_groups ? std::vector<Group>{{1, 2, {{1, 2}, {1, 3}}}, {1, 2, {{2, 3}}}}
                                            : std::vector<Group>{{1, 2, {{1, 2}, {1, 3}, {2, 3}}}};
    groups(g);
    lengths(g);
    materials({{1000, 400, 0.3, 2.0}});
    properties({{0.5, 0, 0, 0, 0, 0}});
    load_cases(cases);
  }

  // A straight frame of bars of length 2 along X (EA = 500, GIt = 8,
  // EIy = 30, EIz = 50) with the reference point along +Y, so that the local
  // axes are the global ones; nodes 1..bars+1, the restraints given, one
  // load case.
  void beam(int bars, const std::vector<std::pair<int, std::array<int, 6>>>& fixed) {
    std::vector<std::array<double, 3>> xyz;
    std::vector<std::vector<int>> els;
    for (int i = 0; i <= bars; ++i) xyz.push_back({2.0 * i, 0, 0});
    for (int i = 1; i <= bars; ++i) els.push_back({i, i + 1});
    nodes(xyz);
    restraints(fixed);
    const std::vector<Group> g{{2, 2, els}};
    groups(g);
    lengths(g);
    section(1000, 400, 0.5, 0.02, 0.03, 0.05);
    load_cases(1);
  }
  static constexpr std::array<int, 6> kFixed{1, 1, 1, 1, 1, 1};

  std::string prefix() {
    std::string a(4, ' '), b(4, ' ');
    core::COGPREF(a, b);
    return a + b;
  }
  // The lines of the errors file containing a text.
  bool err_has(std::string_view text) {
    for (const std::string& l : err())
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
};

}  // namespace recovery_test
