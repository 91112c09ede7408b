// A shape-design problem whose data file holds another mesh than the one the
// shape model generates, loaded and optimised by the program itself: the
// generated mesh replaces the file's, its supports, loads and displacement
// constraints carried over by position; what cannot be carried over refuses
// the load with its records in the errors file.
#include <string>
#include <vector>

#include "shell_support.hpp"

namespace {

namespace fs = std::filesystem;
using shell_test::comparable;
using shell_test::lines_of;
using shell_test::read_file;
using shell_test::with_prefix;

fs::path datos(const std::string& name) { return fs::path(VORTANE_SOURCE_DIR) / "tests" / "shell" / "datos" / name; }
fs::path example(const std::string& name) { return fs::path(VORTANE_SOURCE_DIR) / "examples" / name; }

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at == std::string::npos) return "";
  return text.replace(at, from.size(), to);
}

class ShapeMesh : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = shell_test::new_installation("malla");
    fs::create_directories(dir_ / "Datos");
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Runs "Automático" on the text; the transcript's boxes.
  std::vector<std::string> automatico(const std::string& text) {
    std::ofstream(dir_ / "Datos" / "forma.dvt", std::ios::binary) << text;
    EXPECT_EQ(shell_test::run_installed(dir_, "menu 40118\n", "Datos/forma.dvt"), 0);
    return with_prefix(lines_of(read_file(dir_ / "transcripcion.txt")), "Caja: ");
  }
  std::string resultados(const std::string& problem, const std::string& ext) const {
    return read_file(dir_ / "Resultados" / (problem + "." + ext));
  }
  fs::path dir_;
};

// The design-results listings of an evolution file, from the first one on.
std::vector<std::string> disenos(const std::string& evd) {
  std::vector<std::string> lines = comparable(evd);
  const int from = shell_test::find_line(lines, " Resultados de dise");
  if (from < 0) return {};
  std::vector<std::string> out(lines.begin() + from, lines.end());
  for (std::string& l : out)
    if (l.find("Memoria") != std::string::npos || l.find("para triangularizar") != std::string::npos ||
        l.find("para calcular desplazamientos") != std::string::npos)
      l.clear();  // the pool's figures differ by the arrays of the sketch
  return out;
}

// A sketch of 7 nodes for the plate of model m1: once the generated mesh
// replaces it, the optimisation is that of the example's own mesh under the
// same supports and loads (the base held, 20 kN at each of the corners
// (0, 90) and (90, 90)), iteration by iteration.
TEST_F(ShapeMesh, ASketchOfModelM1OptimisesAsTheGeneratedMeshItself) {
  const std::vector<std::string> boxes = automatico(read_file(datos("forma_m1_esbozo.dvt")));
  EXPECT_TRUE(boxes.empty()) << testing::PrintToString(boxes);
  EXPECT_NE(resultados("FORMAGR", "rst").find(" La malla generada, de   175 nudos y   288 elementos, sustituye a la "
                                               "del archivo de datos"),
            std::string::npos);
  EXPECT_EQ(resultados("FORMAGR", "err"), "");
  const std::vector<std::string> sketch = disenos(resultados("FORMAGR", "evd"));
  ASSERT_FALSE(sketch.empty());

  std::string fine = read_file(example("forma_m1.dvt"));
  std::string loads = "CARGAS EN NUDOS\n";
  for (int n = 1; n <= 8; ++n) loads += std::to_string(n) + " 5 0 0\n";
  fine = replaced(fine, loads, "CARGAS EN NUDOS\n1 20 0 0\n8 20 0 0\n");
  ASSERT_FALSE(fine.empty());
  EXPECT_TRUE(automatico(fine).empty());
  EXPECT_EQ(disenos(resultados("FORMAM1", "evd")), sketch);
}

// A file that asks for the data listing gets that of the model analysed,
// the generated mesh, after its own.
TEST_F(ShapeMesh, TheDataListingShowsTheGeneratedModel) {
  const std::string text = replaced(read_file(datos("forma_m1_esbozo.dvt")), "*PARAMETROS DE ANALISIS\n",
                                    "*PARAMETROS DE ANALISIS\n>ESCRITURA DATOS\n");
  ASSERT_FALSE(text.empty());
  std::ofstream(dir_ / "Datos" / "forma.dvt", std::ios::binary) << text;
  ASSERT_EQ(shell_test::run_installed(dir_, "", "Datos/forma.dvt"), 0);
  const std::vector<std::string> rst = lines_of(resultados("FORMAGR", "rst"));
  const int sketch = shell_test::find_line(rst, " N\xFAmero de nudos . . . . . . . . . . . . . . .     7");
  const int replaced_at = shell_test::find_line(rst, " La malla generada, de   175 nudos");
  const int generated = shell_test::find_line(rst, " N\xFAmero de nudos . . . . . . . . . . . . . . .   175");
  EXPECT_GE(sketch, 0);
  EXPECT_GT(replaced_at, sketch);
  EXPECT_GT(generated, replaced_at);
  EXPECT_GE(shell_test::find_line(rst, " N\xFAmero de elementos . . . . . . . . . . . . .   288", generated), 0);
}

// Model m4 (a notched plate) from a sketch of its own: the load goes on and
// "Automático" reaches a design that meets the displacement limit.
TEST_F(ShapeMesh, ASketchOfModelM4LoadsAndReachesADesign) {
  const std::vector<std::string> boxes = automatico(read_file(datos("forma_m4_esbozo.dvt")));
  EXPECT_TRUE(boxes.empty()) << testing::PrintToString(boxes);
  const std::vector<std::string> evd = lines_of(resultados("FORMAM4E", "evd"));
  ASSERT_GE(shell_test::find_line(evd, " Resultados de dise"), 0);
  const std::vector<std::string> worst = with_prefix(evd, "  Restricci\xF3n m\xE1s violada ");
  ASSERT_FALSE(worst.empty());
  EXPECT_GT(std::stod(worst.back()), -1e-3) << worst.back();
}

// What the generated mesh cannot hold refuses the load: one fatal box, the
// records in the errors file, no optimisation.
TEST_F(ShapeMesh, WhatTheGeneratedMeshCannotHoldRefusesTheLoad) {
  const std::string sketch = read_file(datos("forma_m1_esbozo.dvt"));
  struct Case {
    const char* name;
    std::string text, problem, record;
  } cases[] = {
      // The m1 mesh of the repro file under model m4: its base lies where m4 has its notch.
      {"SupportsOutsideTheModel", read_file(datos("forma_m4.dvt")), "FORMAM4",
       "    Restriccion del nudo           99  en (   61.7857,    0.0000)"},
      {"LoadWhereNoNodeLies", replaced(sketch, "7 90 90 0\n", "7 80 90 0\n"), "FORMAGR",
       "    Carga del estado            1  en el nudo            7  en (   80.0000,   90.0000)"},
      {"DisplacementLimitWhereNoNodeLies", replaced(replaced(sketch, "1 0 90 0\n", "1 0 80 0\n"), "1 20 0 0\n",
                                                    "7 40 0 0\n"),
       "FORMAGR", "    Restriccion de desplazamiento            1  en el nudo            1"},
      // Held at 3 and 7, the sketch's side 3-7 is held along its length; it
      // runs across the plate, where no generated side follows it.
      {"SupportAlongASideTheMeshDoesNotFollow", replaced(sketch, "4 DX DY\n", "4 DX DY\n7 DX\n"), "FORMAGR",
       "    Restriccion del lado 3-7 del modelo"},
      {"ElementLoads", replaced(sketch, "7 20 0 0\n", "7 20 0 0\nCARGAS TERMICAS\n1 10.0\n"), "FORMAGR",
       "    Cargas en elementos del estado            1 : no se trasladan a la malla generada"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.text.empty());
    const std::vector<std::string> boxes = automatico(c.text);
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes[0].find("Detectado en: DF_ACTUA"), std::string::npos) << boxes[0];
    for (const std::string& b : boxes) EXPECT_EQ(b.find("AREA"), std::string::npos) << b;
    const std::vector<std::string> err = lines_of(resultados(c.problem, "err"));
    EXPECT_GE(shell_test::find_line(err, "    La malla generada no puede sustituir a la del modelo"), 0);
    EXPECT_GE(shell_test::find_line(err, c.record), 0) << testing::PrintToString(err);
    EXPECT_EQ(resultados(c.problem, "evd").find(" Resultados de dise"), std::string::npos);
    fs::remove_all(dir_ / "Resultados");
  }
}

}  // namespace
