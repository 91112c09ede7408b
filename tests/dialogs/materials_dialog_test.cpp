// The materials database dialog 207: a family's qualities in two units
// systems against the database lookup, the concrete family from its file,
// a family without a file, and no reading for a choice already shown.
#include "dialogs/materials_dialog.hpp"

#include <gtest/gtest.h>

#include "model/databases.hpp"
#include "tables_fixture.hpp"

namespace {

using namespace tables_test;
namespace d = dialogs;

constexpr int D = d::kDialogoMateriales, G = d::kRejillaMateriales;

class MaterialsDialog : public Tables {
 protected:
  void SetUp() override {
    Tables::SetUp();
    fs::create_directories(dir_ / "Materiales");
    for (const char* name : {"ACERO.BDM", "HORMIG\xC3\x93N.BDM"})
      fs::copy_file(fs::path(VORTANE_SOURCE_DIR) / "Materiales" / name, dir_ / "Materiales" / name);
  }
  std::function<void()> tomar() {
    return [this] {
      tablas_.push_back(tabla(D, G));
      cabeceras_.push_back(cabeceras(D, G));
      mapas_.push_back(platform::field_bitmap(D, d::kImagenMaterial));
    };
  }
  // The rows the database lookup gives for a family's qualities in a system.
  static std::vector<std::string> esperado(std::string_view family, const std::vector<std::string>& qualities,
                                           std::string_view system) {
    std::vector<std::string> out;
    for (const std::string& q : qualities) {
      Fila f{"", {std::string(family), q}, {}};
      for (std::string_view p : {"E", "G", "Nu", "Rho", "Alfa", "SigE", "SigC", "SigP"}) {
        int status = 0;
        double v = 0.0;
        model::BUSPROP(family, q, p, system, "NO", status, v, ".BDM");
        EXPECT_EQ(status, 0) << family << " " << q << " " << p;
        f.celdas.push_back(F("(en12.3)", v));
      }
      out.push_back(f.texto());
    }
    return out;
  }
  std::vector<std::vector<std::string>> tablas_, cabeceras_;
  std::vector<int> mapas_;
};

TEST_F(MaterialsDialog, AFamilyInTheChosenUnitsAndNoReadingForTheChoiceShown) {
  ASSERT_NO_FATAL_FAILURE(load("portico.dvt", example("portico.dvt"), false));
  run(20020,
      "repintar 0\ndialogo 207 cambia 1003 \"cmkp\"\nrepintar 0\n"
      "dialogo 207 cambia 1003 \"cmkp\"\ndialogo 207 cambia 1004 \"ACERO\"\nrepintar 0\n"
      "dialogo 207 cambia 1004 \"HORMIG\xC3\x93N\"\nrepintar 0\ndialogo 207 boton 10019\n",
      tomar());
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_FALSE(platform::dialog_loaded(D));
  ASSERT_EQ(tablas_.size(), 4u);
  EXPECT_EQ(cabeceras_[0], (std::vector<std::string>{"Material", "Tipo", "E", "G", "Nu", "Rho", "Alfa", "SigE", "SigC",
                                                     "SigP"}));
  const std::vector<std::string> aceros{"S235", "S275", "S355"};
  EXPECT_EQ(tablas_[0], esperado("ACERO", aceros, "SI"));
  EXPECT_EQ(tablas_[1], esperado("ACERO", aceros, "cmkp"));
  EXPECT_NE(tablas_[0], tablas_[1]);
  EXPECT_EQ(tablas_[3], esperado("HORMIG\xD3N", {"HA-25", "HA-30", "HA-35", "HA-40", "HA-45", "HA-50"}, "cmkp"));
  EXPECT_EQ(mapas_, (std::vector<int>{502, 502, 502, 502}));
  // The same units and family again read nothing: the grid seen does not
  // change between the second and the third picture.
  const auto& t = platform::transcript();
  const auto shape = [&](std::string_view rows) {
    return std::count(t.begin(), t.end(), "Rejilla: 207 1002 " + std::string(rows) + " filas, 10 columnas");
  };
  EXPECT_EQ(shape("3"), 1);
  EXPECT_EQ(shape("6"), 1);
  EXPECT_EQ(std::count_if(t.begin(), t.end(), [](const std::string& l) { return l.starts_with("Rejilla: 207 1002 fila 1 "); }),
            3)
      << "SI, cmkp and the concrete";
}

TEST_F(MaterialsDialog, AFamilyWithoutAFileGivesANoticeAndAnEmptyTable) {
  // Before any model with materials only the family and quality columns.
  run(20020, "repintar 0\ndialogo 207 cambia 1004 \"MADERA\"\nrepintar 0\ndialogo 207 boton 10019\n", tomar());
  EXPECT_EQ(core::STATUS, 0);
  ASSERT_EQ(tablas_.size(), 2u);
  EXPECT_EQ(cabeceras_[0], (std::vector<std::string>{"Material", "Tipo"}));
  ASSERT_EQ(tablas_[0].size(), 3u);
  EXPECT_EQ(tablas_[0][1], ": ACERO | S275 |");
  EXPECT_TRUE(tablas_[1].empty());
  EXPECT_EQ(box_texts(), (std::vector<std::string>{"No se ha podido leer la base de datos del material: MADERA"}));
}

// More qualities than a screenful of the old grid: every one has its row.
TEST_F(MaterialsDialog, TheTableTakesEveryQualityTheFileHolds) {
  std::ofstream file(dir_ / "Materiales" / "ACERO.BDM", std::ios::trunc);
  file << "CALI   E\n       N/m2\n";
  for (int q = 1; q <= 150; ++q) file << "Q" << q << " " << q << "e9\n";
  file.close();
  run(20020, "repintar 0\ndialogo 207 boton 10019\n", tomar());
  ASSERT_EQ(tablas_.size(), 1u);
  ASSERT_EQ(tablas_[0].size(), 150u);
  EXPECT_EQ(tablas_[0][149], ": ACERO | Q150 |");
  EXPECT_TRUE(box_texts().empty());
}

}  // namespace
