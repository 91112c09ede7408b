// Fixture of the law tests: the engine's recovery fixture with the law
// routines and the conversion of the results installed as the driver's
// hooks, the further arrays the laws read (load-state titles, combination
// coefficients, envelope criteria and members, thermal loads, full
// property rows, the program's ESF), and readers of the laws.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/recovery_fixture.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "results/conversion.hpp"
#include "results/force_laws.hpp"
#include "results/laws.hpp"
#include "results/stress_laws.hpp"

namespace laws_test {

// One row of PROE: A, Ay, Az, It, Iy, Iz, then b, h, De and Beta.
struct Seccion {
  double A = 1, Ay = 0, Az = 0, It = 0, Iy = 0, Iz = 0, b = 0, h = 0, De = 0, beta = 0;
};

class Laws : public recovery_test::Recovery {
 protected:
  void SetUp() override {
    Recovery::SetUp();
    results::LiberaLeyes();
    results::LEYES = {};
    results::ENGANCHES_LEYES = {};
    results::LEYES_TENSION = {};
    core::HOOKS.MCIR_ULVT = [] { results::MCIR_ULVT(); };
    core::HOOKS.CalculoLeyesEsfuerzos = [](std::string_view c) { results::CalculoLeyesEsfuerzos(c); };
    core::HOOKS.CalculoLeyesTensiones = [](std::string_view c) { results::CalculoLeyesTensiones(c); };
    core::HOOKS.LiberaLeyes = [] { results::LiberaLeyes(); };
  }
  void TearDown() override {
    results::LiberaLeyes();
    results::LEYES = {};
    results::ENGANCHES_LEYES = {};
    results::LEYES_TENSION = {};
    Recovery::TearDown();
  }

  // A table of 4-character words under the analysis prefix, one text per row.
  void words(std::string_view name, int nf, int nc, const std::vector<std::string>& rows) {
    under_ulvo([&] {
      int pos = 0;
      ASSERT_EQ(core::CREA_C(name, "A", nf, nc, 1, pos), 0);
      char* a = core::CHA(pos);
      std::memset(a, ' ', static_cast<std::size_t>(4 * nf * nc));
      for (int r = 0; r < nf && r < static_cast<int>(rows.size()); ++r) {
        const std::string t = core::padded(rows[static_cast<std::size_t>(r)], static_cast<std::size_t>(4 * nc));
        for (int w = 0; w < nc; ++w) std::memcpy(a + 4 * (r + w * nf), t.data() + 4 * w, 4);
      }
    });
  }
  // The load states: simple ones (with their tables), combinations with
  // their coefficients (one row per combination), envelopes; and the titles.
  void states(int simple, const std::vector<std::vector<double>>& combinations = {}, int envelopes = 0) {
    load_cases(simple);
    core::TamModelo& t = core::TAMMODELO;
    t.NumEstadosCombinados = static_cast<int>(combinations.size());
    t.NumEnvolventes = envelopes;
    const int nhc = simple + t.NumEstadosCombinados + envelopes;
    words("TIHC", nhc, 20, std::vector<std::string>(static_cast<std::size_t>(nhc), "Estado"));
    if (!combinations.empty()) {
      const int n = static_cast<int>(combinations.size());
      std::vector<double> esco(static_cast<std::size_t>(n * simple));
      for (int k = 0; k < n; ++k)
        for (int s = 0; s < simple; ++s)
          esco[static_cast<std::size_t>(s * n + k)] = combinations[static_cast<std::size_t>(k)][static_cast<std::size_t>(s)];
      put_doubles("ESCO", n, simple, esco);
    }
  }
  // Criteria (up to twelve words, one text) and members of each envelope.
  void envelopes(const std::vector<std::pair<std::string, std::vector<int>>>& envs) {
    const core::TamModelo& t = core::TAMMODELO;
    std::vector<std::string> rows;
    for (const auto& [crit, members] : envs) rows.push_back(crit);
    words("CRIT", static_cast<int>(envs.size()), 12, rows);
    for (std::size_t v = 0; v < envs.size(); ++v) {
      const std::vector<int>& m = envs[v].second;
      put_ints(family("LE", t.NumEstadosSimples + t.NumEstadosCombinados + static_cast<int>(v) + 1),
               static_cast<int>(m.size()), 1, std::vector<std::int32_t>(m.begin(), m.end()));
    }
  }
  // Thermal loads of case nn: element and increment.
  void thermal(int nn, const std::vector<std::pair<int, double>>& loads) {
    std::vector<std::int32_t> nt;
    std::vector<double> ft;
    for (const auto& [e, dt] : loads) {
      nt.push_back(e);
      ft.push_back(dt);
    }
    const int n = static_cast<int>(loads.size());
    put_ints(family("NT", nn), n, 1, nt);
    put_doubles(family("FT", nn), 1, n, ft);
    tica(4, nn, n);
  }
  // Material 1 (E, G, nu, Rho, Alfa) and the property sets.
  void material(double E, double G, double alpha = 0.0) {
    shared_doubles("PROM", 1, 8, {E, G, 0.3, 0.0, alpha, 0.0, 0.0, 0.0});
    core::TAMMODELO.NumMateriales = 1;
    core::TAMMODELO.NumPropsMat = 8;
  }
  void sections(const std::vector<Seccion>& rows) {
    const int n = static_cast<int>(rows.size());
    std::vector<double> proe(static_cast<std::size_t>(22 * n), 0.0);
    for (int p = 0; p < n; ++p) {
      const Seccion& s = rows[static_cast<std::size_t>(p)];
      const double v[] = {s.A, s.Ay, s.Az, s.It, s.Iy, s.Iz};
      for (int c = 0; c < 6; ++c) proe[static_cast<std::size_t>(c * n + p)] = v[c];
      proe[static_cast<std::size_t>(12 * n + p)] = s.b;
      proe[static_cast<std::size_t>(13 * n + p)] = s.h;
      proe[static_cast<std::size_t>(14 * n + p)] = s.De;
      proe[static_cast<std::size_t>(21 * n + p)] = s.beta;
    }
    shared_doubles("PROE", n, 22, proe);
    core::TAMMODELO.NumPropiedades = n;
    core::TAMMODELO.NumPropsElem = 22;
  }
  // The auxiliary points of the bars of group g (one per bar).
  void aux_points(int g, const std::vector<std::array<double, 3>>& p) {
    const int n = static_cast<int>(p.size());
    std::vector<double> v(static_cast<std::size_t>(3 * n));
    for (int e = 0; e < n; ++e)
      for (int c = 0; c < 3; ++c) v[static_cast<std::size_t>(c * n + e)] = p[static_cast<std::size_t>(e)][static_cast<std::size_t>(c)];
    put_doubles(family("CA", g), n, 3, v);
  }
  // The program's element forces ESF (NE x NMES x NHC), element fastest.
  void esf(int ne, int nmes, int nhc, const std::vector<double>& v) {
    shared([&] {
      int pos = 0;
      ASSERT_EQ(core::CREA_C("ESF", "D", ne, nmes, nhc, pos), 0);
      ASSERT_EQ(v.size(), static_cast<std::size_t>(ne) * nmes * nhc);
      std::copy(v.begin(), v.end(), core::DA(pos));
    });
  }

  // The force law of component c of element e in state s, 21 values.
  static std::vector<double> law(int e, int s, int c) {
    std::vector<double> out;
    const results::LeyesEsfuerzos& L = results::LEYES.LeyEsfs;
    if (!L.dentro(e, s, c, 1)) return out;
    for (int i = 1; i <= L.puntos(); ++i) out.push_back(L(e, s, c, i));
    return out;
  }
  // x of law point i (1..21) of a bar of length L.
  static double xi(int i, double L) { return (i - 1) * L / 20.0; }
  // Count of warnings-file records that contain a text.
  int avs_count(std::string_view text) {
    int n = 0;
    for (const std::string& l : avs()) n += l.find(text) != std::string::npos ? 1 : 0;
    return n;
  }
};

}  // namespace laws_test
