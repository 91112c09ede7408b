// The matrices dialog 166: the matrices of a pinned and of a rigid-jointed
// bar with their headings, the red upper triangle of the first 30
// equations of the structure, the load vectors of a range of cases, a
// refused query, a plane element, and saving one table only.
#include "dialogs/matrices_dialog.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "analysis/matrix_query.hpp"
#include "tables_fixture.hpp"

namespace {

using namespace tables_test;
namespace d = dialogs;

constexpr std::string_view kE12 = "(en12.3)";

// Pairs a page of the dialog with the grid it holds, since the platform calls that read a grid
// need both numbers.
struct Pagina {
  int page, grid;
};
constexpr Pagina kkij{149, 1325}, kKij{151, 1412}, kRij{146, 1415}, kKred{154, 1416}, kPred{167, 1417};

// Each "repintar 0" in a script runs the callback of tomar once, so vistas_ holds one Vista per
// repaint in script order. The expected tables are built afterwards from the analysis, so the
// model must still be loaded then.
class Matrices : public Tables {
 protected:
  // The outer index follows the page list in tomar: 0 is kij, 1 Kij, 2 Rij, 3 Kred and 4 Pred. The
  // tests rely on these numbers.
  struct Vista {
    std::vector<std::vector<std::string>> tablas, columnas, filas;
  };
  std::function<void()> tomar() {
    return [this] {
      Vista v;
      for (const Pagina& p : {kkij, kKij, kRij, kKred, kPred}) {
        v.tablas.push_back(tabla(p.page, p.grid));
        v.columnas.push_back(cabeceras(p.page, p.grid));
        std::vector<std::string> rows;
        // Grid rows are numbered from 1, so the last one is included.
        for (int r = 1; r <= platform::grid_rows(p.page, p.grid); ++r) rows.push_back(platform::grid_row_header(p.page, p.grid, r));
        v.filas.push_back(rows);
      }
      vistas_.push_back(v);
    };
  }
  // The rows of a matrix as the table writes them (column by column in m).
  static std::vector<std::string> filas_de(const std::vector<double>& m, const std::vector<std::string>& headings, int n,
                                           int ncols, bool upper = false) {
    std::vector<std::string> out;
    for (int r = 1; r <= n; ++r) {
      Fila f{headings[static_cast<std::size_t>(r - 1)], {}, {}};
      for (int c = 1; c <= ncols; ++c) {
        // With upper set, a cell below the diagonal is expected blank and in the default colour,
        // while the diagonal and the cells above it are red (255).
        const bool shown = !upper || c >= r;
        // Row r of column c is at (c - 1) * n + (r - 1): with n = 12, row 2 of column 3 is m[25].
        f.celdas.push_back(shown ? F(kE12, m[static_cast<std::size_t>((c - 1) * n + (r - 1))]) : "");
        f.colores.push_back(upper && shown ? 255 : platform::kDefaultColour);
      }
      out.push_back(f.texto());
    }
    return out;
  }
  // Sizes the buffer before the query, which fills it in place.
  static std::vector<double> pide(int e, std::string_view order, int n, int ncols) {
    std::vector<double> m(static_cast<std::size_t>(n * ncols));
    analysis::MatricesElem(e, order, m, n, ncols);
    return m;
  }
  std::vector<Vista> vistas_;
};

// Gives the whole base with "i" and then again with "j": {"dx", "dy"} becomes dxi, dyi, dxj, dyj.
// Six names thus head the twelve rows of a rigid-jointed bar.
std::vector<std::string> nombres(std::vector<std::string> base) {
  std::vector<std::string> out;
  for (const char* end : {"i", "j"})
    for (const std::string& b : base) out.push_back(b + end);
  return out;
}

TEST_F(Matrices, ARigidJointedBarsMatricesWithTheirHeadings) {
  ASSERT_NO_FATAL_FAILURE(load("portico.dvt", example("portico.dvt")));
  // Element 5 is typed before the repaint, so the picture is of that bar; button 1407 closes the
  // dialog and lets the command end.
  run(40333, "dialogo 166 cambia 1399 \"5\"\nrepintar 0\ndialogo 166 boton 1407\n", tomar());
  EXPECT_EQ(core::STATUS, 0);
  ASSERT_EQ(vistas_.size(), 1u);
  const Vista& v = vistas_[0];
  const auto local_f = nombres({" N", "Vy", "Vz", " T", "My", "Mz"});
  const auto global_f = nombres({"FX", "FY", "FZ", "MX", "MY", "MZ"});
  EXPECT_EQ(v.columnas[0], nombres({"dx", "dy", "dz", "gx", "gy", "gz"}));
  EXPECT_EQ(v.columnas[1], nombres({"DX", "DY", "DZ", "GX", "GY", "GZ"}));
  EXPECT_EQ(v.columnas[2], (std::vector<std::string>{"DX", "DY", "DZ"}));
  EXPECT_EQ(v.filas[2], (std::vector<std::string>{"dx", "dy", "dz"}));
  EXPECT_EQ(v.tablas[0], filas_de(pide(5, "kij", 12, 12), local_f, 12, 12));
  EXPECT_EQ(v.tablas[1], filas_de(pide(5, "Kij", 12, 12), global_f, 12, 12));
  EXPECT_EQ(v.tablas[2], filas_de(pide(5, "Rij", 3, 3), {"dx", "dy", "dz"}, 3, 3));
  EXPECT_EQ(platform::field_integer(d::kDialogoMatrices, d::kCampoElemMatrizFin), 0) << "the dialog is gone";
}

TEST_F(Matrices, APinnedBarIsSixBySixAndARefusedQueryLeavesItsTableEmpty) {
  // One group of pinned bars: the element matrices stay in core.
  std::string one_group = kCercha;
  // The nine characters are "GRUP BNA" and its line break, so "3 3 1" stays and joins the group
  // before it. If the text were not found, replace would throw.
  one_group.replace(one_group.find("GRUP BNA\n3 3 1"), 9, "");
  ASSERT_NO_FATAL_FAILURE(load("cercha.dvt", one_group));
  run(40333, "repintar 0\ndialogo 166 boton 1407\n", tomar());
  ASSERT_EQ(vistas_.size(), 1u);
  EXPECT_EQ(vistas_[0].columnas[0], nombres({"dx", "dy", "dz"}));
  EXPECT_EQ(vistas_[0].filas[0], nombres({" N", "Vy", "Vz"}));
  // No element was typed, so the tables are expected to show element 1.
  EXPECT_EQ(vistas_[0].tablas[0], filas_de(pide(1, "kij", 6, 6), nombres({" N", "Vy", "Vz"}), 6, 6));
  // Two groups: the analysis keeps no element matrices; the tables stay
  // empty, the structure's are filled and the command goes on.
  vistas_.clear();
  ASSERT_NO_FATAL_FAILURE(load("cercha2.dvt", kCercha));
  run(40333, "repintar 0\ndialogo 166 boton 1407\n", tomar());
  EXPECT_EQ(core::STATUS, 0);
  ASSERT_EQ(vistas_.size(), 1u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(vistas_[0].tablas[static_cast<std::size_t>(k)].size(), k == 2 ? 3u : 6u);
    if (k == 2) continue;  // the rotation of a pinned bar is always had
    // The en12.3 format writes its exponent with an E, so a row without one holds no number; the
    // rows themselves are still there.
    for (const std::string& row : vistas_[0].tablas[static_cast<std::size_t>(k)])
      EXPECT_EQ(row.find("E"), std::string::npos) << row;
  }
  EXPECT_FALSE(vistas_[0].tablas[3].empty());
}

TEST_F(Matrices, KredIsTheRedUpperTriangleOfTheFirstThirtyEquations) {
  ASSERT_NO_FATAL_FAILURE(load("voladizo.dvt", voladizo(20)));
  // A model of 30 equations or fewer would not show that the table is cut.
  ASSERT_GT(core::TAMMODELO.NumEcuaciones, 30);
  // Field 1408 is the first case and 1409 the last. With the first at 2, typing 1 as the last is
  // raised to 2, so the third picture equals the second in its columns.
  run(40333,
      "repintar 0\ndialogo 166 cambia 1408 \"2\"\nrepintar 0\n"
      "dialogo 166 cambia 1409 \"1\"\nrepintar 0\n"   // kept between the first and the last case
      "dialogo 166 boton 1407\n",
      tomar());
  ASSERT_EQ(vistas_.size(), 3u);
  std::vector<std::string> eq;
  for (int i = 1; i <= 30; ++i) eq.push_back(core::fmt("(I6)", {i}));
  EXPECT_EQ(vistas_[0].columnas[3], eq);
  EXPECT_EQ(vistas_[0].filas[3], eq);
  std::vector<double> k(900);
  // Checked first, because a failed query could leave the zeros of k to be compared.
  ASSERT_EQ(analysis::Kred_bloque(1, 1, 30, 30, k), 0);
  EXPECT_EQ(vistas_[0].tablas[3], filas_de(k, eq, 30, 30, true));
  // The load vectors of the two cases, then of the second alone.
  EXPECT_EQ(vistas_[0].columnas[4], (std::vector<std::string>{"ECS-  1", "ECS-  2"}));
  // Pred belongs to the structure, so no element is named and 0 is passed.
  const std::vector<double> p = pide(0, "Pred", 30, 2);
  EXPECT_EQ(vistas_[0].tablas[4], filas_de(p, eq, 30, 2));
  EXPECT_EQ(vistas_[1].columnas[4], (std::vector<std::string>{"ECS-  2"}));
  // Skips the 30 values of case 1, which leaves the column of case 2.
  EXPECT_EQ(vistas_[1].tablas[4], filas_de(std::vector<double>(p.begin() + 30, p.end()), eq, 30, 1));
  EXPECT_EQ(vistas_[2].columnas[4], (std::vector<std::string>{"ECS-  2"}));
}

TEST_F(Matrices, ACaseRangeTypedBackwardsHasNoColumnsUntilTheLastIsTyped) {
  ASSERT_NO_FATAL_FAILURE(load("portico.dvt", example("portico.dvt")));
  // Three simple cases: the first typed past the last, then the last again.
  run(40333,
      "dialogo 166 cambia 1409 \"1\"\ndialogo 166 cambia 1408 \"3\"\nrepintar 0\n"
      "dialogo 166 cambia 1409 \"3\"\nrepintar 0\ndialogo 166 boton 1407\n",
      tomar());
  ASSERT_EQ(vistas_.size(), 2u);
  // Typing the first case does not move the last one, so the range 3 to 1 is empty.
  EXPECT_TRUE(vistas_[0].columnas[4].empty());
  EXPECT_EQ(vistas_[1].columnas[4], (std::vector<std::string>{"ECS-  3"}));
}

TEST_F(Matrices, APlaneElementHasNoElementTables) {
  ASSERT_NO_FATAL_FAILURE(load("placa.dvt", example("placa.dvt")));
  run(40333, "repintar 0\ndialogo 166 boton 1407\n", tomar());
  ASSERT_EQ(vistas_.size(), 1u);
  // Here the grids have no rows at all, unlike a refused query on a bar, which keeps its headed
  // rows.
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(vistas_[0].tablas[static_cast<std::size_t>(k)].empty()) << k;
  EXPECT_EQ(vistas_[0].tablas[3].size(), 30u);
}

TEST_F(Matrices, OnlyTheCheckedTableIsSaved) {
  ASSERT_NO_FATAL_FAILURE(load("portico.dvt", example("portico.dvt")));
  // Field 1403 checks the Pred table and must come before button 1405, which saves.
  run(40333, "dialogo 166 cambia 1403 \"1\"\ndialogo 166 boton 1405\ndialogo 166 boton 1407\n");
  const fs::path out = dir_ / "Resultados";
  EXPECT_EQ(box_texts(), (std::vector<std::string>{"Guardado en: " + (out / "PORTICO_Pred.rst").string()}));
  for (std::string_view name : {"kij", "Kij", "Rij", "MRE"})
    EXPECT_FALSE(fs::exists(out / ("PORTICO_" + std::string(name) + ".rst"))) << name;
  const std::vector<std::string> lines = shell_test::lines_of(shell_test::read_file(out / "PORTICO_Pred.rst"));
  ASSERT_FALSE(lines.empty());
  // The leading tab leaves the corner above the row headings empty.
  EXPECT_EQ(lines[0], "\tECS-  1\tECS-  2\tECS-  3");
  // One heading line and one per equation, up to 30: 12 equations would give 13 lines, 45 would
  // give 31.
  EXPECT_EQ(static_cast<int>(lines.size()), 1 + std::min(core::TAMMODELO.NumEcuaciones, 30));
}

}  // namespace
