// A small model builder for the element-matrix tests: it writes the arrays
// the model reader would leave (COOR, NUDI, NECU, PROM, PROE, IGRU, IEgg,
// CAgg, LNgg, LONG) straight into the pool, under the analysis data set's
// prefix, with the standard files open in a temporary folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/element_matrices.hpp"
#include "analysis/plane_element.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "core/work_files.hpp"
#include "input/problem_control.hpp"

namespace elk {

namespace fs = std::filesystem;

// Unit numbers for the progress, error and warning files. SetUp opens them and copies them into
// FICHSES, and file_text flushes the same three before reading.
constexpr int kEvoUnit = 31, kErrUnit = 32, kAvsUnit = 33;

// One element group as the reader leaves it.
struct Grupo {
  int kind = 1;        // 1 pinned, 2 rigid-jointed, 3 plane
  int plane_kind = 0;  // 1 plane stress, 2 plane strain
  // Also sets the width of IEgg: build writes nodes + 4 columns, so a plane element of 4 nodes
  // takes 8.
  int nodes = 2;
  // One row per element: nodes, material, property, reference node, design.
  std::vector<std::vector<int>> rows;
  // May hold fewer entries than rows; build gives the remaining bars a default point. Not written
  // for kind 3.
  std::vector<std::array<double, 3>> CA;   // auxiliary points (bars)
  // Entry k is the code at end k + 1, so {0, 1} releases θz at end 2. Bars without an entry get 0,
  // 0.
  std::vector<std::array<int, 2>> LN;      // release codes (rigid-jointed bars)
};

// Fills the pool and the global state for one test. A test first adds nodes, materials, properties
// and groups, then calls build, then accumulated_forces if it needs ESF_A, and only then runs the
// analysis step; changes to the vectors after build do not reach the pool.
class ElementFixture : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side apart; the test name separates tests
    // within one process.
    dir = fs::temp_directory_path() /
          ("vortane_elk_" + std::to_string(::getpid()) + "_" +
           testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    folder = dir.string() + "/";
    // A fatal failure in SetUp makes GoogleTest skip the test body, but TearDown still runs.
    ASSERT_EQ(core::open_unit(kEvoUnit, folder + "p.evd", core::OpenStatus::Replace, core::Form::Formatted), 0);
    ASSERT_EQ(core::open_unit(kErrUnit, folder + "p.err", core::OpenStatus::Replace, core::Form::Formatted), 0);
    ASSERT_EQ(core::open_unit(kAvsUnit, folder + "p.avs", core::OpenStatus::Replace, core::Form::Formatted), 0);
    core::FICHSES.IFEVD = kEvoUnit;
    core::FICHSES.IFERR = kErrUnit;
    core::FICHSES.IFAVS = kAvsUnit;
    ASSERT_EQ(core::INIMD(), 0);
    ASSERT_EQ(core::PONPREF("Ulvo", "90  "), 0);
    ASSERT_EQ(core::UNIMD(), 0);
    ASSERT_EQ(core::INICIF("VORT", folder), 0);
    // These are globals that outlive the fixture object. Without the reset, a test that sets TIPAN
    // to "NOLI" would pass that choice on to the next one.
    core::STATUS = 0;
    core::ESTADO.CONTADOR_AVISOS = 0;
    core::TAMMODELO = core::TamModelo{};
    analysis::SISTEMA = analysis::ParametrosSistema{};
    input::ParamsAnalisis = input::RegistroAnalisis{};
    analysis::ISOLINEAS = analysis::EstadoIsolineas{};
    nodes.clear(), materials.clear(), properties.clear(), groups.clear(), necu.clear(), lengths.clear();
  }
  void TearDown() override {
    // Files are closed before their folder is removed, and the units go back to -1 so that FICHSES
    // does not keep the number of a closed file.
    core::CierraArchivosTrabajo();
    core::close_all_units();
    core::FICHSES.IFEVD = core::FICHSES.IFERR = core::FICHSES.IFAVS = -1;
    core::STATUS = 0;
    analysis::ISOLINEAS = analysis::EstadoIsolineas{};
    input::ParamsAnalisis = input::RegistroAnalisis{};
    fs::remove_all(dir);
  }

  // ---- the model ---------------------------------------------------------

  std::vector<std::array<double, 3>> nodes;       // node k+1 at nodes[k]
  std::vector<std::array<double, 8>> materials;   // PROM rows
  std::vector<std::array<double, 22>> properties; // PROE rows
  std::vector<Grupo> groups;
  // A vector given here is read column by column and must hold 6·NU values: dof k of node r, both
  // from 0, is at k·NU + r.
  std::vector<int> necu;                          // NU x 6; empty: every dof free, node-major
  // When given, needs one value per element, in group order and then row order.
  std::vector<double> lengths;                    // LONG; empty: bar lengths from COOR, 0 for plane

  // Returns the number counted from 1, ready for use in a group's rows.
  int node(double x, double y, double z = 0.0) {
    nodes.push_back({x, y, z});
    return static_cast<int>(nodes.size());
  }
  // E, G, Poisson's ratio.
  int material(double E, double G, double nu = 0.0) {
    materials.push_back({E, G, nu, 0, 0, 0, 0, 0});
    return static_cast<int>(materials.size());
  }
  // A, Ay, Az, It, Iy, Iz.
  int property(double A, double Ay = 0, double Az = 0, double It = 0, double Iy = 0, double Iz = 0) {
    std::array<double, 22> p{};
    p[0] = A, p[1] = Ay, p[2] = Az, p[3] = It, p[4] = Iy, p[5] = Iz;
    properties.push_back(p);
    return static_cast<int>(properties.size());
  }
  // One pinned bar from (0,0,0) to (3,4,0) with E·A = 5, length 5.
  void one_bar() {
    node(0, 0, 0);
    node(3, 4, 0);
    material(5.0, 2.0);
    property(1.0);
    // Nodes 1 and 2, material 1, property 1; build fills the reference node and design columns
    // with 0.
    groups.push_back({1, 0, 2, {{1, 2, 1, 1}}, {}, {}});
  }
  int NE() const {
    int n = 0;
    for (const auto& g : groups) n += static_cast<int>(g.rows.size());
    return n;
  }

  // Writes every array; nblox 0 keeps the matrices in core (NBLOX = NE).
  void build(int nblox = 0) {
    const int NU = static_cast<int>(nodes.size());
    // Holds the pool position of the array just created; DA and IA turn it into a double or int
    // pointer. Arrays are stored by columns: with NU = 2, y of node 2 is at offset 1·2 + 1 = 3.
    int pos = 0;
    ASSERT_EQ(core::CREA_C("COOR", "D", NU, 3, 1, pos), 0);
    for (int r = 0; r < NU; ++r)
      for (int k = 0; k < 3; ++k) *core::DA(pos + k * NU + r) = nodes[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)];
    ASSERT_EQ(core::CREA_C("NUDI", "E", NU, 1, 1, pos), 0);
    for (int r = 0; r < NU; ++r) *core::IA(pos + r) = r + 1;
    ASSERT_EQ(core::CREA_C("NECU", "E", NU, 6, 1, pos), 0);
    // By default node 1 gets equations 1 to 6 and node 2 gets 7 to 12, so the third dof of node 2
    // is 6·1 + 2 + 1 = 9.
    for (int r = 0; r < NU; ++r)
      for (int k = 0; k < 6; ++k)
        *core::IA(pos + k * NU + r) = necu.empty() ? 6 * r + k + 1 : necu[static_cast<std::size_t>(k * NU + r)];
    // PROM, PROE and LONG go under this prefix. The switch back after LONG puts IGRU, the group
    // arrays and whatever the test creates later under the SetUp prefix again.
    ASSERT_EQ(core::PONPREF("####", "####"), 0);
    const int NPM = static_cast<int>(materials.size()), NPG = static_cast<int>(properties.size());
    if (NPM > 0) {
      ASSERT_EQ(core::CREA_C("PROM", "D", NPM, 8, 1, pos), 0);
      for (int m = 0; m < NPM; ++m)
        for (int p = 0; p < 8; ++p) *core::DA(pos + p * NPM + m) = materials[static_cast<std::size_t>(m)][static_cast<std::size_t>(p)];
    }
    if (NPG > 0) {
      ASSERT_EQ(core::CREA_C("PROE", "D", NPG, 22, 1, pos), 0);
      for (int s = 0; s < NPG; ++s)
        for (int p = 0; p < 22; ++p) *core::DA(pos + p * NPG + s) = properties[static_cast<std::size_t>(s)][static_cast<std::size_t>(p)];
    }
    // Works on a copy, so the computed lengths do not end up in the member.
    std::vector<double> len = lengths;
    if (len.empty()) {
      for (const auto& g : groups)
        for (const auto& row : g.rows) {
          double l = 0;
          if (g.kind != 3) {
            const auto& a = nodes[static_cast<std::size_t>(row[0] - 1)];
            const auto& b = nodes[static_cast<std::size_t>(row[1] - 1)];
            l = std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
          }
          len.push_back(l);
        }
    }
    // A model without elements still gets a LONG of one row.
    ASSERT_EQ(core::CREA_C("LONG", "D", std::max<int>(static_cast<int>(len.size()), 1), 1, 1, pos), 0);
    for (std::size_t e = 0; e < len.size(); ++e) *core::DA(pos + static_cast<int>(e)) = len[e];
    ASSERT_EQ(core::PONPREF("Ulvo", "90  "), 0);

    const int NGE = static_cast<int>(groups.size());
    // One column per group: kind, element count, plane kind, nodes per element. Group 2 therefore
    // starts at pos + 4.
    ASSERT_EQ(core::CREA_C("IGRU", "E", 4, std::max(NGE, 1), 1, pos), 0);
    for (int g = 0; g < NGE; ++g) {
      const Grupo& gr = groups[static_cast<std::size_t>(g)];
      const int n = static_cast<int>(gr.rows.size());
      *core::IA(pos + 4 * g) = gr.kind;
      *core::IA(pos + 4 * g + 1) = n;
      *core::IA(pos + 4 * g + 2) = gr.plane_kind;
      *core::IA(pos + 4 * g + 3) = gr.nodes;
      // An empty group keeps its IGRU column but has no arrays of its own.
      if (n == 0) continue;
      std::string name(4, ' ');
      ASSERT_EQ(core::NOMBRE("IE", g + 1, name), 0);
      const int cols = gr.nodes + 4;
      // Separate from pos, which must stay on IGRU for the next group.
      int p = 0;
      ASSERT_EQ(core::CREA_C(name, "E", n, cols, 1, p), 0);
      for (int j = 0; j < n; ++j)
        for (int c = 0; c < cols; ++c) {
          const auto& row = gr.rows[static_cast<std::size_t>(j)];
          *core::IA(p + c * n + j) = c < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(c)] : 0;
        }
      if (gr.kind != 3) {
        ASSERT_EQ(core::NOMBRE("CA", g + 1, name), 0);
        ASSERT_EQ(core::CREA_C(name, "D", n, 3, 1, p), 0);
        for (int j = 0; j < n; ++j)
          for (int k = 0; k < 3; ++k) {
            // The default point is the first node moved by 1 along Y. A rigid-jointed bar parallel
            // to Y needs its own CA entry or a reference node, because the default would lie on
            // the bar's line and fix no local y axis.
            double v = 0;
            if (static_cast<std::size_t>(j) < gr.CA.size()) v = gr.CA[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)];
            else v = nodes[static_cast<std::size_t>(gr.rows[static_cast<std::size_t>(j)][0] - 1)][static_cast<std::size_t>(k)] + (k == 1 ? 1.0 : 0.0);
            *core::DA(p + k * n + j) = v;
          }
      }
      if (gr.kind == 2) {
        ASSERT_EQ(core::NOMBRE("LN", g + 1, name), 0);
        ASSERT_EQ(core::CREA_C(name, "E", n, 2, 1, p), 0);
        for (int j = 0; j < n; ++j)
          for (int k = 0; k < 2; ++k)
            *core::IA(p + k * n + j) =
                static_cast<std::size_t>(j) < gr.LN.size() ? gr.LN[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)] : 0;
      }
    }
    // Taken from the same vectors as the arrays, so the sizes agree with them. MaxNumNudo equals
    // NU because NUDI numbers the nodes 1 to NU.
    core::TAMMODELO.NumNudos = NU;
    core::TAMMODELO.MaxNumNudo = NU;
    core::TAMMODELO.NumGrupos = NGE;
    core::TAMMODELO.NumElementos = NE();
    core::TAMMODELO.NumMateriales = NPM;
    core::TAMMODELO.NumPropiedades = NPG;
    // At least 1, even for a model without elements.
    analysis::SISTEMA.NBLOX = nblox > 0 ? nblox : std::max(NE(), 1);
  }

  // Writes ESF_A (d1 x d2 x NE) with the given values per element.
  void accumulated_forces(int d1, int d2, const std::vector<std::vector<double>>& per_element) {
    // Call after build, when the SetUp prefix is in force again. Elements lie one after another,
    // d1·d2 values apart: with 12 x 1, element 2 starts at offset 12. An entry must not exceed
    // d1·d2 values, or it would run into the next element.
    int pos = 0;
    const int ne = static_cast<int>(per_element.size());
    ASSERT_EQ(core::CREA_C("ESF_A", "D", d1, d2, ne, pos), 0);
    for (int e = 0; e < ne; ++e)
      for (std::size_t k = 0; k < per_element[static_cast<std::size_t>(e)].size(); ++k)
        *core::DA(pos + e * d1 * d2 + static_cast<int>(k)) = per_element[static_cast<std::size_t>(e)][k];
  }

  // ---- reading back ------------------------------------------------------

  static bool exists(std::string_view name) {
    // An error return from EXISTE also counts as absent.
    int flag = 0;
    return core::EXISTE(name, flag) == 0 && flag == 1;
  }
  static std::vector<double> doubles(std::string_view name) {
    // Returns a copy, which later pool changes do not affect, or an empty vector if the array
    // cannot be found. The stored type is not compared, so the caller must name a double array.
    int nf = 0, nc = 0, np = 0, words = 0, pos = 0;
    std::string type;
    if (core::TAMANO(name, nf, nc, np, type, words) != 0 || core::BUSCA(name, pos) != 0) return {};
    const double* p = core::DA(pos);
    return {p, p + static_cast<std::size_t>(nf) * nc * np};
  }
  static std::vector<int> ints(std::string_view name) {
    // The counterpart for integer arrays, with the same empty result on failure.
    int nf = 0, nc = 0, np = 0, words = 0, pos = 0;
    std::string type;
    if (core::TAMANO(name, nf, nc, np, type, words) != 0 || core::BUSCA(name, pos) != 0) return {};
    const int* p = core::IA(pos);
    return {p, p + static_cast<std::size_t>(nf) * nc * np};
  }
  // Slot c (1-based) of a work array with `per` values per slot.
  static std::vector<double> slot(std::string_view name, int c, std::size_t per) {
    // With per = 78, the packed size of a 12 x 12 triangle (12·13/2), slot 2 is values 78 to 155
    // counted from 0. An array too short for the slot gives an empty vector.
    const auto all = doubles(name);
    if (all.size() < per * static_cast<std::size_t>(c)) return {};
    return {all.begin() + static_cast<std::ptrdiff_t>(per * (c - 1)), all.begin() + static_cast<std::ptrdiff_t>(per * c)};
  }
  // The full m x m matrix (row-major) of a packed upper triangle.
  static std::vector<double> unpack(const std::vector<double>& packed, int m) {
    // The lower half is also read through entrada_empaquetada, with i and k counted from 1; m = 12
    // expands 78 values to 144.
    std::vector<double> full(static_cast<std::size_t>(m) * m);
    for (int i = 1; i <= m; ++i)
      for (int k = 1; k <= m; ++k)
        full[static_cast<std::size_t>((i - 1) * m + (k - 1))] = analysis::entrada_empaquetada(packed, i, k, m);
    return full;
  }

  std::string file_text(std::string_view leaf) const {
    // Text still buffered in the units would be absent from the file read below. Binary mode
    // returns the bytes as written, so tests can compare accented messages in Latin-1.
    for (int u : {kEvoUnit, kErrUnit, kAvsUnit}) core::flush_unit(u);
    std::ifstream in(folder + std::string(leaf), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::string errors() const { return file_text("p.err"); }
  std::string warnings() const { return file_text("p.avs"); }

  fs::path dir;
  // Ends in a slash, so file names are appended directly.
  std::string folder;
};

}  // namespace elk
