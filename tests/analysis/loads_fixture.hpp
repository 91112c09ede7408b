// Fixture of the load-vector, release-correction and renumbering tests: the
// standard files in a temporary folder, an empty pool under the analysis
// prefix, and a builder of the model arrays the data reader and the equation
// numbering would leave (COOR, NUDI, NECU, PROM, PROE, IGRU, IEgg, CAgg,
// LNgg, TICA, VGRA and the load families).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/load_vectors.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "platform/message_box.hpp"
#include "standard_files.hpp"

namespace loads_test {

inline constexpr int kErr = 81, kAvs = 82, kEvd = 83;

// One bar of a group: end node numbers, material, property set, auxiliary
// node (0: the point aux), release codes.
struct Barra {
  int n1 = 1, n2 = 2, mat = 1, prop = 1, aux_node = 0;
  std::array<double, 3> aux{0.0, 1.0, 0.0};
  int lib1 = 0, lib2 = 0;
};

// One bar load: element, kind, the twelve values (rows 7, 8: a, b).
struct CargaBarra {
  int elem = 1, kind = 2;
  std::array<double, 12> v{};
};

class LoadModel : public ::testing::Test {
 protected:
  void SetUp() override {
    core::FICHSES = {};
    ASSERT_NO_FATAL_FAILURE(files_.open(true));
    core::STATUS = 0;
    core::ESTADO = {};
    core::TAMMODELO = {};
    core::HOOKS = {};
    core::HOOKS.EscBarraEstado = [this](int part, std::string_view, std::string_view text, int) {
      if (part == 6) status_texts_.emplace_back(text);
    };
    core::HOOKS.ProcesarMensaje = [this] { ++pumps_; };
    analysis::SISTEMA = {};
    groups_.clear();
    restrained_.clear();
    status_texts_.clear();
    pumps_ = 0;
    ncases_ = 0;
    platform::clear_message_boxes();
    ASSERT_EQ(core::INIMD(), 0);
    core::UNIMD();
    ASSERT_EQ(core::PONPREF("Ulvo", "90  "), 0);
  }

  void TearDown() override {
    files_.close();
    core::FICHSES = {};
    core::HOOKS = {};
    core::STATUS = 0;
    core::ESTADO = {};
    core::TAMMODELO = {};
    analysis::SISTEMA = {};
  }

  std::string path(int unit) const { return files_.path(unit); }

  // The lines written so far to a standard file.
  std::vector<std::string> lines(int unit) {
    std::vector<std::string> out = files_.records(unit);
    for (std::string& l : out) l = std::string(core::trimmed(l));
    return out;
  }
  std::vector<std::string> errors() { return lines(kErr); }
  std::vector<std::string> warnings() { return lines(kAvs); }

  // ---- pool arrays ----

  template <class T>
  T* create(std::string_view name, std::string_view type, int nf, int nc, int np = 1) {
    int pos = 0;
    EXPECT_EQ(core::CREA_C(name, type, nf, nc, np, pos), 0) << name;
    if constexpr (sizeof(T) == 8)
      return reinterpret_cast<T*>(core::DA(pos));
    else
      return reinterpret_cast<T*>(core::IA(pos));
  }
  std::int32_t* ints(std::string_view name, int nf, int nc = 1) { return create<std::int32_t>(name, "E", nf, nc); }
  double* doubles(std::string_view name, int nf, int nc = 1) { return create<double>(name, "D", nf, nc); }

  // The same under the prefix visible from every other ("####").
  template <class F>
  void shared(F&& f) {
    ASSERT_EQ(core::PONPREF("####", "####"), 0);
    f();
    ASSERT_EQ(core::PONPREF("Ulvo", "90  "), 0);
  }

  std::vector<double> read_doubles(std::string_view name) {
    int nf = 0, nc = 0, np = 0, words = 0, pos = 0;
    std::string type;
    if (core::TAMANO(name, nf, nc, np, type, words) != 0 || core::BUSCA(name, pos) != 0) return {};
    return std::vector<double>(core::DA(pos), core::DA(pos) + static_cast<std::ptrdiff_t>(nf) * nc * np);
  }
  std::vector<std::int32_t> read_ints(std::string_view name) {
    int nf = 0, nc = 0, np = 0, words = 0, pos = 0;
    std::string type;
    if (core::TAMANO(name, nf, nc, np, type, words) != 0 || core::BUSCA(name, pos) != 0) return {};
    return std::vector<std::int32_t>(core::IA(pos), core::IA(pos) + static_cast<std::ptrdiff_t>(nf) * nc * np);
  }
  bool exists(std::string_view name) {
    int flag = 0;
    return core::EXISTE(name, flag) == 0 && flag == 1;
  }

  // ---- the model ----

  // Nodes numbered 1..n (or by the numbers given), COOR and NUDI.
  void nodes(const std::vector<std::array<double, 3>>& xyz, std::vector<int> numbers = {}) {
    const int n = static_cast<int>(xyz.size());
    if (numbers.empty())
      for (int k = 1; k <= n; ++k) numbers.push_back(k);
    int highest = 0;
    for (int v : numbers) highest = std::max(highest, v);
    double* coor = doubles("COOR", n, 3);
    std::int32_t* nudi = ints("NUDI", highest);
    for (int k = 0; k < n; ++k) {
      for (int d = 0; d < 3; ++d) coor[d * n + k] = xyz[static_cast<std::size_t>(k)][static_cast<std::size_t>(d)];
      nudi[numbers[static_cast<std::size_t>(k)] - 1] = k + 1;
    }
    core::TAMMODELO.NumNudos = n;
    core::TAMMODELO.MaxNumNudo = highest;
    restrained_.assign(static_cast<std::size_t>(n), {});
  }

  // Restrains degrees of freedom (1..6) of the node of internal index j.
  void restrain(int j, std::initializer_list<int> dofs) {
    for (int d : dofs) restrained_[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(d - 1)] = 1;
  }

  // NECU numbered node by node, as the equation numbering does; NBANDA given.
  void number(int nbanda = 1) {
    const int n = core::TAMMODELO.NumNudos;
    std::int32_t* necu = ints("NECU", n, 6);
    int neq = 0, nr = 0;
    for (int j = 1; j <= n; ++j)
      for (int d = 1; d <= 6; ++d)
        necu[(d - 1) * n + (j - 1)] = restrained_[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(d - 1)] ? -(++nr) : ++neq;
    core::TAMMODELO.NumEcuaciones = neq;
    core::TAMMODELO.NumGdlRestringidos = nr;
    analysis::SISTEMA.NBANDA = nbanda;
  }
  // Equation of dof d of internal node j (<= 0 restrained).
  int eq(int j, int d) {
    const auto necu = read_ints("NECU");
    return necu[static_cast<std::size_t>((d - 1) * core::TAMMODELO.NumNudos + (j - 1))];
  }

  // Materials: E, G, nu, Rho, Alfa (8 values each); properties: A, Ay, Az, It, Iy, Iz (22 each).
  void materials(const std::vector<std::array<double, 5>>& rows) {
    const int n = static_cast<int>(rows.size());
    shared([&] {
      double* prom = doubles("PROM", n, 8);
      for (int m = 0; m < n; ++m)
        for (int c = 0; c < 5; ++c) prom[c * n + m] = rows[static_cast<std::size_t>(m)][static_cast<std::size_t>(c)];
    });
    core::TAMMODELO.NumMateriales = n;
  }
  void properties(const std::vector<std::array<double, 6>>& rows) {
    const int n = static_cast<int>(rows.size());
    shared([&] {
      double* proe = doubles("PROE", n, 22);
      for (int p = 0; p < n; ++p)
        for (int c = 0; c < 6; ++c) proe[c * n + p] = rows[static_cast<std::size_t>(p)][static_cast<std::size_t>(c)];
    });
    core::TAMMODELO.NumPropiedades = n;
  }

  // A group of bars (kind 1 pinned, 2 rigid-jointed) or of four-node plane
  // elements (kind 3, nodes from `plane`, material and property set 1).
  int group(int kind, const std::vector<Barra>& bars, const std::vector<std::array<int, 4>>& plane = {}) {
    const int g = static_cast<int>(groups_.size()) + 1;
    const int nel = kind == 3 ? static_cast<int>(plane.size()) : static_cast<int>(bars.size());
    const int nn = kind == 3 ? 4 : 2;
    groups_.push_back({kind, nel, 0, nn});
    std::string ie = analysis::nombre_familia("IE", g);
    std::int32_t* IE = ints(ie, nel, nn + 4);
    for (int e = 0; e < nel; ++e) {
      if (kind == 3) {
        for (int c = 0; c < 4; ++c) IE[c * nel + e] = plane[static_cast<std::size_t>(e)][static_cast<std::size_t>(c)];
        IE[4 * nel + e] = 1, IE[5 * nel + e] = 1;
        continue;
      }
      const Barra& b = bars[static_cast<std::size_t>(e)];
      IE[0 * nel + e] = b.n1, IE[1 * nel + e] = b.n2, IE[2 * nel + e] = b.mat, IE[3 * nel + e] = b.prop;
      IE[4 * nel + e] = b.aux_node;
    }
    if (kind != 3) {
      double* CA = doubles(analysis::nombre_familia("CA", g), nel, 3);
      for (int e = 0; e < nel; ++e)
        for (int c = 0; c < 3; ++c) CA[c * nel + e] = bars[static_cast<std::size_t>(e)].aux[static_cast<std::size_t>(c)];
    }
    if (kind == 2) {
      std::int32_t* LN = ints(analysis::nombre_familia("LN", g), nel, 2);
      for (int e = 0; e < nel; ++e) LN[e] = bars[static_cast<std::size_t>(e)].lib1, LN[nel + e] = bars[static_cast<std::size_t>(e)].lib2;
    }
    std::int32_t* IGRU = ints("IGRU", 4, g);
    int total = 0, most = 0;
    for (int k = 0; k < g; ++k) {
      for (int r = 0; r < 4; ++r) IGRU[4 * k + r] = groups_[static_cast<std::size_t>(k)][static_cast<std::size_t>(r)];
      total += groups_[static_cast<std::size_t>(k)][1];
      most = std::max(most, groups_[static_cast<std::size_t>(k)][1]);
    }
    core::TAMMODELO.NumGrupos = g;
    core::TAMMODELO.NumElementos = total;
    core::TAMMODELO.MaxElemsGrupo = most;
    return g;
  }

  // n simple load cases: TICA and VGRA (gravity of each case, 0 when not given).
  void cases(int n) {
    shared([&] { ints("TICA", 6, n); });
    doubles("VGRA", n, 3);
    core::TAMMODELO.NumEstadosSimples = n;
    ncases_ = n;
  }
  void tica(int row, int i, int value) {
    int pos = 0;
    ASSERT_EQ(core::BUSCA("TICA", pos), 0);
    core::IA(pos)[(i - 1) * 6 + (row - 1)] = value;
  }
  int tica_value(int row, int i) {
    int pos = 0;
    EXPECT_EQ(core::BUSCA("TICA", pos), 0);
    return core::IA(pos)[(i - 1) * 6 + (row - 1)];
  }
  void self_weight(int i, std::array<double, 3> g) {
    int pos = 0;
    ASSERT_EQ(core::BUSCA("VGRA", pos), 0);
    for (int d = 0; d < 3; ++d) core::DA(pos)[d * ncases_ + (i - 1)] = g[static_cast<std::size_t>(d)];
    tica(2, i, 1);
  }
  void point_loads(int i, const std::vector<std::pair<int, std::array<double, 6>>>& loads) {
    const int n = static_cast<int>(loads.size());
    double* FN = doubles(analysis::nombre_familia("FN", i), 6, n);
    std::int32_t* NC = ints(analysis::nombre_familia("NC", i), 1, n);
    for (int k = 0; k < n; ++k) {
      NC[k] = loads[static_cast<std::size_t>(k)].first;
      for (int c = 0; c < 6; ++c) FN[6 * k + c] = loads[static_cast<std::size_t>(k)].second[static_cast<std::size_t>(c)];
    }
    tica(1, i, n);
  }
  void bar_loads(int i, const std::vector<CargaBarra>& loads) {
    const int n = static_cast<int>(loads.size());
    std::int32_t* NB = ints(analysis::nombre_familia("NB", i), 2, n);
    double* FB = doubles(analysis::nombre_familia("FB", i), 12, n);
    for (int k = 0; k < n; ++k) {
      NB[2 * k] = loads[static_cast<std::size_t>(k)].elem, NB[2 * k + 1] = loads[static_cast<std::size_t>(k)].kind;
      for (int r = 0; r < 12; ++r) FB[12 * k + r] = loads[static_cast<std::size_t>(k)].v[static_cast<std::size_t>(r)];
    }
    tica(3, i, n);
  }
  void thermal_loads(int i, const std::vector<std::pair<int, double>>& loads) {
    const int n = static_cast<int>(loads.size());
    std::int32_t* NT = ints(analysis::nombre_familia("NT", i), n, 1);
    double* FT = doubles(analysis::nombre_familia("FT", i), 1, n);
    for (int k = 0; k < n; ++k) NT[k] = loads[static_cast<std::size_t>(k)].first, FT[k] = loads[static_cast<std::size_t>(k)].second;
    tica(4, i, n);
  }

  // The load vector of case i.
  std::vector<double> VC(int i) { return read_doubles(analysis::nombre_familia("VC", i)); }

  testsupport::StandardFiles files_{"vortane_lds", {.err = kErr, .avs = kAvs, .evd = kEvd}};
  std::vector<std::array<int, 6>> restrained_;
  std::vector<std::array<int, 4>> groups_;
  int ncases_ = 0;
  std::vector<std::string> status_texts_;
  int pumps_ = 0;
};

// A line of the list contains the text.
inline bool has_line(const std::vector<std::string>& lines, std::string_view text) {
  for (const auto& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace loads_test
