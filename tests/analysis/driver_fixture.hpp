// Fixture of the driver, numbering, memory-plan and solution tests: the
// standard files in a temporary folder, an empty pool and work-file table,
// the analysis state reset, the status texts and message-pump calls
// recorded, and a builder of the model arrays the reader would create.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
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
#include "engine_state.hpp"
#include "standard_files.hpp"

namespace driver_test {

inline constexpr int kErr = 61, kAvs = 62, kEvd = 63, kRst = 64;

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(testsupport::start_engine_test(files_));
    core::HOOKS.EscBarraEstado = [this](int part, std::string_view mode, std::string_view text, int) {
      if (part == 6 && mode == "TEXTO") status_.emplace_back(text);
    };
    core::HOOKS.ProcesarMensaje = [this] {
      ++pumps_;
      if (on_pump_) on_pump_(pumps_);
    };
    analysis::CONTADORES_ANALISIS = {};
    analysis::LIMITE_MEMORIA = {};
  }

  void TearDown() override {
    testsupport::finish_engine_test(files_);
    analysis::CONTADORES_ANALISIS = {};
    analysis::LIMITE_MEMORIA = {};
  }

  std::string path(const std::string& name) const { return files_.path(name); }

  // The records written so far to one of the standard files.
  std::vector<std::string> lines(int unit) {
    std::vector<std::string> out = files_.records(unit);
    for (std::string& l : out)
      while (!l.empty() && (l.back() == ' ' || l.back() == '\r')) l.pop_back();
    return out;
  }
  // The records of a standard file (trailing blanks removed).
  std::vector<std::string> err() { return lines(kErr); }
  std::vector<std::string> avs() { return lines(kAvs); }
  std::vector<std::string> evd() { return lines(kEvd); }

  // ---- the model arrays, under the analysis data set's prefix ----------------

  template <class F>
  void under_ulvo(F&& f) {
    std::string h1(4, ' '), h2(4, ' ');
    core::COGPREF(h1, h2);
    core::PONPREF("Ulvo", "90  ");
    f();
    core::PONPREF(h1, h2);
  }

  void put_ints(std::string_view name, int nf, int nc, const std::vector<std::int32_t>& v) {
    under_ulvo([&] {
      int pos = 0;
      ASSERT_EQ(core::CREA_C(name, "E", nf, nc, 1, pos), 0);
      ASSERT_EQ(v.size(), static_cast<std::size_t>(nf) * nc);
      std::copy(v.begin(), v.end(), core::IA(pos));
    });
  }
  void put_doubles(std::string_view name, int nf, int nc, const std::vector<double>& v) {
    under_ulvo([&] {
      int pos = 0;
      ASSERT_EQ(core::CREA_C(name, "D", nf, nc, 1, pos), 0);
      ASSERT_EQ(v.size(), static_cast<std::size_t>(nf) * nc);
      std::copy(v.begin(), v.end(), core::DA(pos));
    });
  }
  bool exists(std::string_view name) {
    bool e = false;
    under_ulvo([&] { e = core::EXISTE_L(name); });
    return e;
  }
  std::vector<std::int32_t> ints(std::string_view name) {
    std::vector<std::int32_t> out;
    under_ulvo([&] {
      int nf = 0, nc = 0, np = 0, len = 0, pos = 0;
      std::string type(4, ' ');
      if (!core::EXISTE_L(name) || core::TAMANO(name, nf, nc, np, type, len) != 0 || core::BUSCA(name, pos) != 0)
        return;
      out.assign(core::IA(pos), core::IA(pos) + static_cast<std::size_t>(nf) * nc * np);
    });
    return out;
  }
  std::vector<double> doubles(std::string_view name) {
    std::vector<double> out;
    under_ulvo([&] {
      int nf = 0, nc = 0, np = 0, len = 0, pos = 0;
      std::string type(4, ' ');
      if (!core::EXISTE_L(name) || core::TAMANO(name, nf, nc, np, type, len) != 0 || core::BUSCA(name, pos) != 0)
        return;
      out.assign(core::DA(pos), core::DA(pos) + static_cast<std::size_t>(nf) * nc * np);
    });
    return out;
  }

  // Nodes numbered 1..n with these coordinates (NUDI the identity).
  void nodes(const std::vector<std::array<double, 3>>& xyz) {
    const int n = static_cast<int>(xyz.size());
    std::vector<double> coor(static_cast<std::size_t>(3 * n));
    std::vector<std::int32_t> nudi(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      for (int c = 0; c < 3; ++c) coor[static_cast<std::size_t>(c * n + i)] = xyz[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)];
      nudi[static_cast<std::size_t>(i)] = i + 1;
    }
    put_doubles("COOR", n, 3, coor);
    put_ints("NUDI", n, 1, nudi);
    core::TAMMODELO.NumNudos = n;
    core::TAMMODELO.MaxNumNudo = n;
  }

  // Restrained nodes with their six codes (DX DY DZ GX GY GZ).
  void restraints(const std::vector<std::pair<int, std::array<int, 6>>>& r) {
    const int n = static_cast<int>(r.size());
    std::vector<std::int32_t> nudr, igdr;
    for (const auto& [node, codes] : r) {
      nudr.push_back(node);
      igdr.insert(igdr.end(), codes.begin(), codes.end());
    }
    put_ints("NUDR", 1, n, nudr);
    put_ints("IGDR", 6, n, igdr);
    core::TAMMODELO.NumNudosRest = n;
  }

  // One element group of a kind (1 pinned bars, 2 rigid-jointed bars, 3
  // plane) with its elements' nodes; material and property set 1 for all.
  struct Group {
    int kind = 1;
    int nodes_per_element = 2;
    std::vector<std::vector<int>> elements;
    int plane_kind = 0;
  };
  void groups(const std::vector<Group>& gs) {
    std::vector<std::int32_t> igru;
    int ne = 0, maxg = 0;
    core::TamModelo& t = core::TAMMODELO;
    for (std::size_t g = 0; g < gs.size(); ++g) {
      const Group& G = gs[g];
      const int n = static_cast<int>(G.elements.size());
      const int nn = G.nodes_per_element;
      igru.insert(igru.end(), {G.kind, n, G.plane_kind, nn});
      std::vector<std::int32_t> ie(static_cast<std::size_t>(n * (nn + 4)), 0);
      for (int e = 0; e < n; ++e) {
        for (int i = 0; i < nn; ++i) ie[static_cast<std::size_t>(i * n + e)] = G.elements[static_cast<std::size_t>(e)][static_cast<std::size_t>(i)];
        ie[static_cast<std::size_t>(nn * n + e)] = 1;        // material
        ie[static_cast<std::size_t>((nn + 1) * n + e)] = 1;  // property set
      }
      std::string name(4, ' ');
      core::NOMBRE("IE", static_cast<int>(g + 1), name);
      if (n > 0) put_ints(name, n, nn + 4, ie);
      if (G.kind != 3 && n > 0) {
        // The auxiliary point of each bar: its first node moved by +1 along Y.
        std::string ca(4, ' ');
        core::NOMBRE("CA", static_cast<int>(g + 1), ca);
        const std::vector<double> coor = doubles("COOR");
        const std::size_t nu = coor.size() / 3;
        std::vector<double> aux(static_cast<std::size_t>(3 * n), 0.0);
        for (int e = 0; e < n; ++e) {
          const std::size_t r = static_cast<std::size_t>(G.elements[static_cast<std::size_t>(e)][0] - 1);
          for (std::size_t c = 0; c < 3; ++c)
            if (r < nu) aux[c * static_cast<std::size_t>(n) + static_cast<std::size_t>(e)] = coor[c * nu + r] + (c == 1 ? 1.0 : 0.0);
        }
        put_doubles(ca, n, 3, aux);
      }
      if (G.kind == 2 && n > 0) {
        std::string ln(4, ' ');
        core::NOMBRE("LN", static_cast<int>(g + 1), ln);
        put_ints(ln, n, 2, std::vector<std::int32_t>(static_cast<std::size_t>(2 * n), 0));
      }
      ne += n;
      maxg = std::max(maxg, n);
      if (G.kind == 1) t.HayBNAE = 1;
      if (G.kind == 2) t.HayBNRE = 1;
      if (G.kind == 3 && G.plane_kind == 1) t.HayEPTP = 1;
      if (G.kind == 3 && G.plane_kind == 2) t.HayEPDP = 1;
    }
    if (!gs.empty()) put_ints("IGRU", 4, static_cast<int>(gs.size()), igru);
    t.NumGrupos = static_cast<int>(gs.size());
    t.NumElementos = ne;
    t.MaxElemsGrupo = maxg;
  }

  // Material 1 and property set 1 (shared prefix, as the reader leaves
  // them) and the element lengths LONG from the coordinates.
  void section(double E, double G, double A, double It = 0, double Iy = 0, double Iz = 0) {
    std::string h1(4, ' '), h2(4, ' ');
    core::COGPREF(h1, h2);
    core::PONPREF("####", "####");
    int pos = 0;
    EXPECT_EQ(core::CREA_C("PROM", "D", 1, 8, 1, pos), 0);
    const double prom[8] = {E, G, 0.3, 0, 0, 0, 0, 0};
    std::copy(prom, prom + 8, core::DA(pos));
    EXPECT_EQ(core::CREA_C("PROE", "D", 1, 22, 1, pos), 0);
    const double proe[6] = {A, 0, 0, It, Iy, Iz};
    std::fill(core::DA(pos), core::DA(pos) + 22, 0.0);
    std::copy(proe, proe + 6, core::DA(pos));
    core::PONPREF(h1, h2);
    core::TAMMODELO.NumMateriales = 1;
    core::TAMMODELO.NumPropiedades = 1;
  }
  void lengths(const std::vector<Group>& gs) {
    const std::vector<double> coor = doubles("COOR");
    const std::size_t nu = coor.size() / 3;
    std::vector<double> len;
    for (const Group& G : gs)
      for (const auto& el : G.elements) {
        double l2 = 0;
        for (std::size_t c = 0; c < 3; ++c) {
          const double d = coor[c * nu + static_cast<std::size_t>(el[1] - 1)] - coor[c * nu + static_cast<std::size_t>(el[0] - 1)];
          l2 += d * d;
        }
        len.push_back(std::sqrt(l2));
      }
    std::string h1(4, ' '), h2(4, ' ');
    core::COGPREF(h1, h2);
    core::PONPREF("####", "####");
    int pos = 0;
    EXPECT_EQ(core::CREA_C("LONG", "D", std::max<int>(1, static_cast<int>(len.size())), 1, 1, pos), 0);
    std::copy(len.begin(), len.end(), core::DA(pos));
    core::PONPREF(h1, h2);
  }
  // Nodal point loads of simple case nn (load_cases made the table first).
  void point_loads(int nn, const std::vector<std::pair<int, std::array<double, 6>>>& loads) {
    std::vector<std::int32_t> nc;
    std::vector<double> fn;
    for (const auto& [node, f] : loads) {
      nc.push_back(node);
      fn.insert(fn.end(), f.begin(), f.end());
    }
    std::string NC(4, ' '), FN(4, ' ');
    core::NOMBRE("NC", nn, NC);
    core::NOMBRE("FN", nn, FN);
    const int n = static_cast<int>(loads.size());
    put_ints(NC, 1, n, nc);
    put_doubles(FN, 6, n, fn);
    std::vector<std::int32_t> tica = ints("TICA");
    tica[static_cast<std::size_t>(6 * (nn - 1))] = n;
    put_ints("TICA", 6, static_cast<int>(tica.size() / 6), tica);
  }

  // Two bars of EA/L = 25 from (-3,-4) and (3,-4) to the apex, loaded there
  // by (18, -32): the linear displacement is (1, -1).  z_free leaves the
  // apex free to move out of the plane.
  void two_bar_truss(bool z_free = false) {
    nodes({{-3, -4, 0}, {3, -4, 0}, {0, 0, 0}});
    restraints({{1, {1, 1, 1, 1, 1, 1}}, {2, {1, 1, 1, 1, 1, 1}}, {3, {0, 0, z_free ? 0 : 1, 1, 1, 1}}});
    const std::vector<Group> g{{1, 2, {{1, 3}, {2, 3}}}};
    groups(g);
    lengths(g);
    section(1.25e4, 5e3, 0.01);
    load_cases(1);
    point_loads(1, {{3, {18, -32, 0, 0, 0, 0}}});
  }

  // n simple load cases with no load (TICA zero).
  void load_cases(int n) {
    core::TAMMODELO.NumEstadosSimples = n;
    put_ints("TICA", 6, std::max(1, n), std::vector<std::int32_t>(static_cast<std::size_t>(6 * std::max(1, n)), 0));
    put_doubles("VGRA", std::max(1, n), 3, std::vector<double>(static_cast<std::size_t>(3 * std::max(1, n)), 0.0));
  }

  std::vector<std::string> status_;  // status-bar texts of part 6
  int pumps_ = 0;                    // calls of the message pump
  std::function<void(int)> on_pump_; // runs at every pump call with its count
  testsupport::StandardFiles files_{"vortane_drv", {.err = kErr, .avs = kAvs, .evd = kEvd, .sal = kRst},
                                    testsupport::kLeavesByKind};
};

// An independent reference: x = A^-1 b by Gaussian elimination with partial
// pivoting on a dense copy (row-major n x n).
inline std::vector<double> dense_solve(std::vector<double> A, std::vector<double> b) {
  const std::size_t n = b.size();
  for (std::size_t c = 0; c < n; ++c) {
    std::size_t p = c;
    for (std::size_t r = c + 1; r < n; ++r)
      if (std::abs(A[r * n + c]) > std::abs(A[p * n + c])) p = r;
    if (p != c) {
      for (std::size_t k = 0; k < n; ++k) std::swap(A[c * n + k], A[p * n + k]);
      std::swap(b[c], b[p]);
    }
    for (std::size_t r = c + 1; r < n; ++r) {
      const double f = A[r * n + c] / A[c * n + c];
      if (f == 0.0) continue;
      for (std::size_t k = c; k < n; ++k) A[r * n + k] -= f * A[c * n + k];
      b[r] -= f * b[c];
    }
  }
  std::vector<double> x(n);
  for (std::size_t i = n; i-- > 0;) {
    double s = b[i];
    for (std::size_t k = i + 1; k < n; ++k) s -= A[i * n + k] * x[k];
    x[i] = s / A[i * n + i];
  }
  return x;
}

}  // namespace driver_test
