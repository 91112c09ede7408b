#include "model/lengths.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "platform/message_box.hpp"
#include "files_fixture.hpp"

namespace {

using namespace core::literals;
namespace fs = std::filesystem;

constexpr int kErr = 83, kAvs = 84;

struct Node {
  int number;
  double x, y, z;
};

// An empty pool and the errors and warnings files; the model's arrays are
// made directly in the analysis data set.  The caller works under the
// program's model prefix.
class Lengths : public model_test::FilesTest {
 protected:
  Lengths() : FilesTest("vortane_long", {.err = kErr, .avs = kAvs}, model_test::Start::ModelAndPool) {}

  std::string errors() { return text(kErr); }
  std::string warnings() { return text(kAvs); }

  // COOR and NUDI as the coordinates reader leaves them: rows by increasing number.
  void nodes(std::vector<Node> list) {
    std::sort(list.begin(), list.end(), [](const Node& a, const Node& b) { return a.number < b.number; });
    const int n = static_cast<int>(list.size());
    const int max = list.back().number;
    core::PONPREF("Ulvo", "90  ");
    int cpos = 0, npos = 0;
    ASSERT_EQ(core::CREA("COOR", "D", n, 3, 1, cpos), 0);
    ASSERT_EQ(core::CREA("NUDI", "E", max, 1, 1, npos), 0);
    for (int j = 0; j < n; ++j) {
      *core::DA(cpos + j) = list[static_cast<std::size_t>(j)].x;
      *core::DA(cpos + n + j) = list[static_cast<std::size_t>(j)].y;
      *core::DA(cpos + 2 * n + j) = list[static_cast<std::size_t>(j)].z;
      *core::IA(npos + list[static_cast<std::size_t>(j)].number - 1) = j + 1;
    }
    core::TAMMODELO.NumNudos = n;
    core::TAMMODELO.MaxNumNudo = max;
    core::PONPREF("Vort", "ane ");
  }

  // IGRU and the groups' IEnn (one row of node numbers per element; the
  // other columns zero).  A group with no rows gets no IEnn.
  void groups(const std::vector<std::pair<int, std::vector<std::vector<int>>>>& list) {
    core::PONPREF("Ulvo", "90  ");
    int gpos = 0;
    ASSERT_EQ(core::CREA("IGRU", "E", 4, static_cast<int>(list.size()), 1, gpos), 0);
    int total = 0;
    for (std::size_t g = 0; g < list.size(); ++g) {
      const auto& [kind, rows] = list[g];
      const int n = static_cast<int>(rows.size());
      const int x = n > 0 ? static_cast<int>(rows[0].size()) : (kind == 3 ? 4 : 2);
      int* col = core::IA(gpos + 4 * static_cast<int>(g));
      col[0] = kind;
      col[1] = n;
      col[2] = kind == 3 ? 1 : 0;
      col[3] = x;
      total += n;
      if (n == 0) continue;
      std::string name(4, ' ');
      ASSERT_EQ(core::NOMBRE("IE", static_cast<int>(g) + 1, name), 0);
      int pos = 0;
      ASSERT_EQ(core::CREA(name, "E", n, x + 4, 1, pos), 0);
      for (int k = 0; k < n; ++k)
        for (int j = 0; j < x; ++j) *core::IA(pos + j * n + k) = rows[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)];
    }
    core::TAMMODELO.NumGrupos = static_cast<int>(list.size());
    core::TAMMODELO.NumElementos = total;
    core::PONPREF("Vort", "ane ");
  }

  // LONG, read under the caller's prefix.
  std::vector<double> lengths() {
    int pos = 0, nf = 0, nc = 0, np = 0, words = 0;
    std::string type;
    if (core::BUSCA("LONG", pos) != 0 || core::TAMANO("LONG", nf, nc, np, type, words) != 0) return {};
    std::vector<double> v(static_cast<std::size_t>(nf));
    for (int i = 0; i < nf; ++i) v[static_cast<std::size_t>(i)] = *core::DA(pos + i);
    return v;
  }

  static std::string prefix() {
    std::string a(4, ' '), b(4, ' ');
    core::COGPREF(a, b);
    return a + b;
  }

};

TEST_F(Lengths, BarsAndPlaneElementsThroughTheNodeNumbering) {
  // Numbers with gaps: node 10 is row 3 of COOR, node 3 row 1, node 7 row 2.
  nodes({{10, 0, 0, 0}, {3, 3, 4, 0}, {7, 3, 4, 12}, {20, 1, 0, 0}, {21, 1, 1, 0}, {22, 0, 1, 0}});
  groups({{1, {{10, 3}, {3, 7}, {7, 7}}},
          {3, {{10, 20, 21, 22}, {10, 20, 21, 10}}},  // a square, and a triangle with a repeated corner
          {2, {{10, 7}}}});
  model::MLONG();
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(prefix(), "Vortane ");  // LONG is seen under every prefix
  const std::vector<double> L = lengths();
  ASSERT_EQ(L.size(), 6u);
  EXPECT_DOUBLE_EQ(L[0], 5.0);
  EXPECT_DOUBLE_EQ(L[1], 12.0);
  EXPECT_DOUBLE_EQ(L[2], 0.0);  // coincident ends, without comment
  EXPECT_DOUBLE_EQ(L[3], 1.0);
  EXPECT_DOUBLE_EQ(L[4], 0.5);
  EXPECT_DOUBLE_EQ(L[5], 13.0);
  EXPECT_EQ(core::GDLNUDO.CoordsNudo, 3);
  EXPECT_EQ(errors(), "");

  // New coordinates: a second call overwrites every entry.
  core::PONPREF("Ulvo", "90  ");
  int pos = 0;
  ASSERT_EQ(core::BUSCA("COOR", pos), 0);
  *core::DA(pos + 12 + 2) = 10.0;  // Z of node 10 (row 3 of 6)
  core::PONPREF("Vort", "ane ");
  model::MLONG();
  EXPECT_DOUBLE_EQ(lengths()[0], std::sqrt(125.0));
  EXPECT_DOUBLE_EQ(lengths()[5], std::sqrt(9.0 + 16.0 + 4.0));
}

TEST_F(Lengths, BadPlaneElementsAreReportedAndFatal) {
  struct Case {
    std::vector<int> corners;
    double area;
    std::string_view report;
  };
  const Case cases[] = {
      {{1, 4, 3, 2}, 1.0, "   Area elemento            1  negativa o cero"},  // clockwise
      {{1, 2, 5, 6}, 0.0, "   Area elemento            1  negativa o cero"},  // collinear
      {{1, 2, 3, 8}, -1, "    conectado a un nudo no definido:           8"},  // beyond the numbers
      {{1, 0, 3, 4}, -1, "    conectado a un nudo no definido:           0"},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    nodes({{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 1, 1, 0}, {4, 0, 1, 0}, {5, 2, 0, 0}, {6, 3, 0, 0}});
    groups({{3, {c.corners}}});
    model::MLONG();
    EXPECT_EQ(core::STATUS, 1);
    EXPECT_EQ(prefix(), "Vortane ");
    const std::string e = errors();
    EXPECT_TRUE(has(e, c.report)) << e;
    if (c.area >= 0) {
      EXPECT_DOUBLE_EQ(lengths()[0], c.area);  // stored before the report
      EXPECT_TRUE(has(e, "  ** ATENCION ERROR**\n")) << e;
      EXPECT_TRUE(has(e, "   nudos:")) << e;
    } else {
      EXPECT_TRUE(has(e, " ** ERROR ** en calculo de areas\n    Existe un elemento (          1)\n")) << e;
    }
    EXPECT_TRUE(has(e, "AREA")) << e;  // the fatal-error report names the routine
  }
}

TEST_F(Lengths, ClockwiseQuadrilateralReport) {
  nodes({{1, 0, 0, 0}, {2, 2, 0, 0}, {3, 2, 1, 0}, {4, 0, 1, 0}});
  groups({{3, {{1, 4, 3, 2}}}});
  model::MLONG();
  const std::string e = errors();
  // Eight list-directed records: banner, element, determinants, corner rows, coordinates.
  const std::size_t at = e.find("  ** ATENCION ERROR**\n");
  ASSERT_NE(at, std::string::npos) << e;
  std::vector<std::string> records;
  for (std::size_t p = at; records.size() < 8 && p < e.size();) {
    const std::size_t q = e.find('\n', p);
    records.push_back(e.substr(p, q - p));
    p = q + 1;
  }
  ASSERT_EQ(records.size(), 8u);
  EXPECT_TRUE(has(records[1], "Area elemento")) << records[1];
  EXPECT_TRUE(has(records[2], "det1=")) << records[2];
  EXPECT_TRUE(has(records[2], "-2.0")) << records[2];
  EXPECT_TRUE(has(records[3], "nudos:")) << records[3];
  EXPECT_TRUE(has(records[4], "    coor: ")) << records[4];
  EXPECT_EQ(records[5].substr(0, 11), "           ");
  EXPECT_DOUBLE_EQ(lengths()[0], 2.0);
  EXPECT_EQ(core::STATUS, 1);
}

TEST_F(Lengths, GroupsWithoutElementsArePassedOverAndBadBarsGoOn) {
  // Group 1 refused by the reader (kind 0, no elements, no IE01), group 2 a
  // bar joined to node 5, which has no coordinates, group 3 a sound bar.
  nodes({{1, 0, 0, 0}, {2, 0, 3, 4}, {6, 0, 0, 1}});
  groups({{0, {}}, {1, {{1, 5}}}, {1, {{1, 2}}}});
  model::MLONG();
  const std::vector<double> L = lengths();
  ASSERT_EQ(L.size(), 2u);
  EXPECT_DOUBLE_EQ(L[1], 5.0);  // the later group still gets its length
  EXPECT_EQ(core::STATUS, 1);
  const std::string w = warnings();
  EXPECT_TRUE(has(w, "Existe un elemento conectado a un nudo no definido")) << w;
  EXPECT_TRUE(has(w, "   kEl =     1, nudoI =     1, nudoJ =     0")) << w;
  EXPECT_TRUE(has(w, "En cálculo de longitudes y áreas (ELONG)"_l1)) << w;
  EXPECT_FALSE(has(errors(), "Falta informacion"));
  EXPECT_EQ(prefix(), "Vortane ");
}

TEST_F(Lengths, MissingArraysAreReported) {
  // No coordinates at all: the report, LONG untouched, no status change.
  model::MLONG();
  EXPECT_TRUE(has(errors(), " ** ERROR ** en calculo de longitudes\n    Falta informacion de coordenadas\n"))
      << errors();
  EXPECT_EQ(core::STATUS, 0);
  int flag = 0;
  core::EXISTE("LONG", flag);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(prefix(), "Vortane ");

  // A group with elements whose incidences are missing: reported, and the
  // later groups are still computed.
  TearDown();
  SetUp();
  nodes({{1, 0, 0, 0}, {2, 0, 0, 2}});
  groups({{1, {{1, 2}}}, {1, {{2, 1}}}});
  core::PONPREF("Ulvo", "90  ");
  ASSERT_EQ(core::BORRA("IE01"), 0);
  core::PONPREF("Vort", "ane ");
  model::MLONG();
  EXPECT_TRUE(has(errors(), "    Falta informacion de elementos del grupo          1\n")) << errors();
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_DOUBLE_EQ(lengths()[1], 2.0);

  // An unknown group kind is fatal.
  TearDown();
  SetUp();
  nodes({{1, 0, 0, 0}, {2, 0, 0, 2}});
  groups({{7, {{1, 2}}}});
  model::MLONG();
  EXPECT_TRUE(has(errors(), "    contiene un identificador desconocido (          7)\n    para el grupo           1"))
      << errors();
  EXPECT_EQ(core::STATUS, 1);
}

}  // namespace
