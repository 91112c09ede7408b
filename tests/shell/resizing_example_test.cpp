// Resizing end to end on the plane truss of angles, headless, with the
// example's script: "Cargar datos" from the command line, "Redimensionado"
// (40041), "Salir".  The
// truss is statically determinate (reactions 50 kN; bottom chord 37.5 kN,
// top chord -45 kN, outer diagonals -62.5 kN, inner ones 12.5 kN), so at
// 150 MPa the groups need 2.5, 3.0, 4.17 and 0.83 cm2: the angles 35.4
// (2.67 cm2), 40.4 (3.08), 45.5 (4.30) and, at the lower bound of 1 cm2,
// 20.3 (1.12) of the series L.
#include "shell_support.hpp"

namespace {

using shell_test::find_line;
using shell_test::lines_of;
using shell_test::read_file;
namespace fs = std::filesystem;

class ResizingExample : public shell_test::InstalledExample {
 protected:
  ResizingExample() : InstalledExample("celosia_perfiles.dvt") {}
  void SetUp() override {
    InstalledExample::SetUp();
    fs::create_directories(dir_ / "Perfiles");
    fs::copy_file(fs::path(VORTANE_SOURCE_DIR) / "Perfiles" / "L.PER", dir_ / "Perfiles" / "L.PER");
  }
};

TEST_F(ResizingExample, WritesTheResizingTableWithTheChosenAngles) {
  ASSERT_EQ(run(read_file(examples() / "redimensionar.guion")), 0) << read_file(dir_ / "errores.txt");
  EXPECT_EQ(read_file(dir_ / "Resultados" / "CELPERF.err"), "");
  const std::vector<std::string> t = transcript();
  EXPECT_EQ(find_line(t, "Caja: "), -1);
  EXPECT_GE(find_line(t, "Elemento: 40041 ventana 0 marcado"), 0);

  // The first cycle ends feasible; the second repeats it and ends the run.
  const std::vector<std::string> r = lines_of(read_file(dir_ / "Resultados" / "CELPERF.rst"));
  for (const char* title : {" REDIMENSIONADO. Iteracion numero    1", " REDIMENSIONADO. Iteracion numero    2"}) {
    const int at = find_line(r, title);
    ASSERT_GE(at, 0) << title;
    ASSERT_LT(static_cast<std::size_t>(at + 7), r.size());
    const std::vector<std::string> table(r.begin() + at + 1, r.begin() + at + 8);
    EXPECT_EQ(table, (std::vector<std::string>{" *************************************",
                                               " kpg  kpd        Perfil        area", " ==================================",
                                               "   1    1  35.4         0.26668E-03", "   2    2  40.4         0.30786E-03",
                                               "   3    3  45.5         0.43026E-03", "   4    4  20.3         0.11231E-03"}));
  }
  EXPECT_EQ(find_line(r, " REDIMENSIONADO. Iteracion numero    3"), -1);
}

}  // namespace
