// The genetic algorithm on the ten-bar truss, end to end: "Algoritmos
// genéticos" (40121) on the example's single run and on its 3 x 2 study.
#include "shell_support.hpp"

#include <sstream>

namespace {

using shell_test::find_line;
using shell_test::InstalledExample;
using shell_test::lines_of;
using shell_test::read_file;
namespace fs = std::filesystem;

const fs::path kExamples = fs::path(VORTANE_SOURCE_DIR) / "examples";

class GeneticRun : public InstalledExample {
 protected:
  GeneticRun() : InstalledExample("diez_barras_ag.dvt") {}
};

TEST_F(GeneticRun, EveryIndividualOfEveryGenerationIsAnalysedAndRecorded) {
  ASSERT_EQ(run(read_file(kExamples / "diez_barras_ag.guion")), 0) << read_file(dir_ / "errores.txt");
  const std::vector<std::string> t = transcript();
  EXPECT_EQ(find_line(t, "Guion: menu 40121 inactivo"), -1);
  for (const std::string& line : t) EXPECT_NE(line.rfind("Caja: ", 0), 0u) << line;
  EXPECT_GE(find_line(t, "Estado: 6 \"Fin Penal tensi\xC3\xB3n/pandeo\""), 0);

  // The graph-data file: its header, then one record per individual of
  // each of the 8 generations of 20, numbered in order.
  const std::vector<std::string> grf = lines_of(read_file(dir_ / "Resultados" / "datosxyz.grf"));
  ASSERT_EQ(grf.size(), 1u + 8 * 20);
  std::istringstream h(grf[0]);
  int maxgen = 0, pop = 0, npar = 0;
  std::string more;
  h >> maxgen >> pop >> npar;
  EXPECT_EQ(maxgen, 8);
  EXPECT_EQ(pop, 20);
  EXPECT_EQ(npar, 10);
  EXPECT_FALSE(h >> more);  // the three counts only
  // Fp is capped at three times the first individual's objective, which
  // is at most its Fp.
  double first = 0.0, cap = 0.0;
  {
    std::istringstream r(grf[1]);
    for (double v = 0.0; r >> v;) first = v;
    cap = 3.0 * first;
  }
  for (std::size_t k = 1; k < grf.size(); ++k) {
    std::istringstream r(grf[k]);
    int n = 0;
    r >> n;
    EXPECT_EQ(n, static_cast<int>(k));
    double v = 0.0, last = 0.0;
    int count = 0;
    while (r >> v) {
      last = v;
      ++count;
    }
    EXPECT_EQ(count, 11);
    EXPECT_LE(last, cap * (1.0 + 1.0e-6));
  }
  // The evolution file's summary of the run.
  const std::vector<std::string> evd = lines_of(read_file(dir_ / "Resultados" / "DIEZAG.evd"));
  EXPECT_GE(find_line(evd, "Resumen de resultados:"), 0);
}

// "Finalizar proceso actual" at the first message pump, the analysis of
// the initial structure: the run stops and says so, and nothing blames the
// structure.
TEST_F(GeneticRun, AStopAtTheFirstAnalysisIsToldAsAStop) {
  ASSERT_EQ(run("menu 40121\ndurante 1 menu 4001\n"), 0) << read_file(dir_ / "errores.txt");
  std::vector<std::string> boxes;
  for (const std::string& line : transcript())
    if (line.rfind("Caja: ", 0) == 0) boxes.push_back(line);
  ASSERT_EQ(boxes.size(), 1u) << testing::PrintToString(boxes);
  EXPECT_NE(boxes[0].find("Proceso interrumpido"), std::string::npos) << boxes[0];
}

// After the run its individuals are replayed on the model (40008), each
// evaluated again and told by its notice.
TEST_F(GeneticRun, TheIndividualsOfTheRunAreReplayed) {
  ASSERT_EQ(run("menu 40121\nmenu 40008\ndialogo 113 boton 1337\ndialogo 113 boton 1336\nmenu 40124\n"), 0)
      << read_file(dir_ / "errores.txt");
  const std::vector<std::string> t = transcript();
  const int shown = find_line(t, "Dialogo: 113 mostrado");
  ASSERT_GE(shown, 0);
  int replayed = 0;
  for (std::size_t k = static_cast<std::size_t>(shown); k < t.size(); ++k) {
    EXPECT_EQ(t[k].find("No hay evaluaci"), std::string::npos) << t[k];
    replayed += t[k].find("+ \"g=") != std::string::npos;
  }
  EXPECT_EQ(replayed, 8 * 20);
  EXPECT_GE(find_line(t, "Editor: ", shown), 0);
  for (const std::string& line : t) EXPECT_NE(line.rfind("Caja: ", 0), 0u) << line;
}

TEST_F(GeneticRun, TheStudyWritesARecordAndAPicturePerRun) {
  // The study example in the same installation.
  fs::copy_file(kExamples / "diez_barras_ag_estudio.dvt", dir_ / "Datos" / "diez_barras_ag_estudio.dvt");
  ASSERT_EQ(shell_test::run_installed(dir_, read_file(kExamples / "diez_barras_ag_estudio.guion"),
                                      "Datos/diez_barras_ag_estudio.dvt"),
            0)
      << read_file(dir_ / "errores.txt");
  const std::vector<std::string> f = lines_of(read_file(dir_ / "Resultados" / "PCPM.grf"));
  ASSERT_EQ(f.size(), 7u);
  EXPECT_EQ(f[0].substr(0, 14), "     6   1 2 '");
  // Point numbers 21 x (kx - 1) + ky over x 13 .. 15 and y 20 .. 21.
  const int points[] = {272, 293, 314, 273, 294, 315};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(std::stoi(f[static_cast<std::size_t>(k) + 1].substr(0, 5)), points[k]);
  // The settings of the first run, PCROSS 0.6 and PMUTATE 0.019, in scientific form.
  EXPECT_EQ(f[1].substr(15, 30), "      6.000E-01      1.900E-02");
  EXPECT_EQ(lines_of(read_file(dir_ / "Resultados" / "VD-PCPM.grf")).size(), 1u + 6 * 3);
  int pictures = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(dir_ / "Imágenes" / "DIEZAGE"))
    pictures += e.path().extension() == ".png";
  EXPECT_EQ(pictures, 6);
  // The runs of a study write no graph-data file.
  EXPECT_FALSE(fs::exists(dir_ / "Resultados" / "datosxyz.grf"));
  const std::vector<std::string> t = transcript();
  EXPECT_GE(find_line(t, "Estado: 2 \"CroR(15)=    0.700, MutR(21)=    0.020, RE= 1, RI= 1\""), 0);
}

}  // namespace
