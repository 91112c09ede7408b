// The iso-line example end to end, headless, with its own script: analyse,
// "Optimizar con isolíneas" (40329), analyse again.  What the user sees
// (status texts, graph titles, the progress strip), the pictures of the
// run, the volume changes it accepted, and the full plate's results from
// the later analysis.
#include <cmath>
#include <cstdlib>

#include "shell_support.hpp"

namespace {

using shell_test::find_line;
using shell_test::lines_of;
using shell_test::read_file;
namespace fs = std::filesystem;

const fs::path kExamples = fs::path(VORTANE_SOURCE_DIR) / "examples";
constexpr double kMaxIncRedV = 3.0;  // MAXINCREDV of the example's group
constexpr int kMiterRedV = 10;       // MITERREDV (the default)

class IsoLineExample : public shell_test::InstalledExample {
 protected:
  IsoLineExample() : InstalledExample("placa_isolineas.dvt") {}
  // The displacement table of the results file: from its heading to the
  // next blank line.
  std::vector<std::string> displacements() const {
    const std::vector<std::string> rst = lines_of(read_file(dir_ / "Resultados" / "PLACAISO.rst"));
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& l : rst) {
      if (l.find("D E S P L A Z A M I E N T O S") != std::string::npos) in = true;
      if (in && l.find_first_not_of(" \r") == std::string::npos) break;
      if (in) out.push_back(l);
    }
    return out;
  }

};

TEST_F(IsoLineExample, RunsWithItsTextsGraphsPicturesAndLeavesTheFullPlate) {
  ASSERT_EQ(run(read_file(kExamples / "placa_isolineas.guion")), 0) << read_file(dir_ / "errores.txt");
  const std::vector<std::string> t = transcript();
  for (const std::string& line : t) EXPECT_NE(line.rfind("Caja: ", 0), 0u) << line;
  EXPECT_EQ(find_line(t, "Guion: menu 40329 inactivo"), -1);

  // The status bar of the run (layout 2) and its texts.
  const int analysed = find_line(t, "Estado: 6 \"Fin del análisis\"");
  ASSERT_GE(analysed, 0);
  const int layout = find_line(t, "Estado: partes ", analysed);
  ASSERT_GT(layout, analysed);
  for (const char* text : {"Estado: 1 \"T-CPU: 000:", "Estado: 3 \"Iter:     1, iterC:     1, iterVR:     1, CambioN:  0.00%\"",
                           "Estado: 4 \"incRedV:  0.00% /  3.00%, RedV:  0.00% / 99.90%\"",
                           "Estado: 5 \"medVRef , VRef0: (TEVM-VMN):", "Estado: 6 \"huecoMD = ",
                           "Estado: 6 \"Valores de referencia e Histogramas\"", "Estado: 6 \"Cambio de módulos de elasticidad ...\"",
                           "Estado: 6 \"Guarda imágenes ...\""})
    EXPECT_GT(find_line(t, text, layout), layout) << text;
  // The graphs' windows and the progress strip.
  for (const char* title : {"titulo \"Evolución\"", "titulo \"Histograma TEVM en nodos\"", "titulo \"Histograma ED en nodos\""})
    EXPECT_TRUE(std::any_of(t.begin(), t.end(), [&](const std::string& l) { return l.find(title) != std::string::npos; }))
        << title;
  const int shown = find_line(t, "Dialogo: 148 mostrado no modal", layout);
  EXPECT_GT(find_line(t, "Dialogo: 148 descargado", shown), shown);

  // Pictures of iteration 10 (its changes converged) and 12.
  const fs::path pictures = dir_ / "Imágenes" / "PLACAISO";
  for (const char* leaf : {"PLACAISO_Opt_T-000010.png", "PLACAISO_Opt_M-000010.png", "PLACAISO_Opt_T-000012.png"}) {
    ASSERT_TRUE(fs::exists(pictures / leaf)) << leaf;
    EXPECT_EQ(read_file(pictures / leaf).substr(1, 3), "PNG") << leaf;
  }
  EXPECT_FALSE(fs::exists(pictures / "PLACAISO_Opt_M-000012.png"));

  // Every accepted volume change is within MAXINCREDV unless its retries
  // (a rewrite of part 5 each) ran out.
  int retries = -1, accepted = 0;
  for (const std::string& l : t) {
    if (l.rfind("Estado: 3 \"Iter:", 0) == 0) retries = -1;
    if (l.rfind("Estado: 5 \"", 0) == 0) ++retries;
    if (l.rfind("Estado: 4 \"incRedV:", 0) == 0 && l.find(" % /") != std::string::npos) {
      ++accepted;
      const double inc = std::atof(l.c_str() + l.find("incRedV:") + 8);
      if (retries < kMiterRedV) {
        EXPECT_LE(std::abs(inc), kMaxIncRedV) << l;
      }
    }
  }
  EXPECT_EQ(accepted, 24);  // MITER of the group

  // The later analysis is the full plate's: the same displacements as an
  // analysis without the run.
  EXPECT_GT(find_line(t, "Estado: 6 \"Fin del análisis\"", layout), layout);
  const std::vector<std::string> after = displacements();
  ASSERT_GT(after.size(), 10u);
  ASSERT_EQ(run("menu 40120\nmenu 40124\n"), 0);
  EXPECT_EQ(after, displacements());
}

// "Finalizar proceso actual" (4001) while the run analyses: the run ends
// there, with nothing of it left active, and the later analysis is again
// the full plate's.
TEST_F(IsoLineExample, FinishingTheProcessDuringTheRunLeavesTheFullPlate) {
  ASSERT_EQ(run("menu 40120\nmenu 40329\ndurante menu 4001\nmenu 40120\nmenu 40124\n"), 0)
      << read_file(dir_ / "errores.txt");
  const std::vector<std::string> t = transcript();
  const int shown = find_line(t, "Dialogo: 148 mostrado no modal");
  ASSERT_GE(shown, 0);
  const int stopped = find_line(t, "Caja: [Atención] (exclamation) Proceso interrumpido", shown);
  EXPECT_GT(stopped, shown);
  EXPECT_EQ(find_line(t, "Estado: 3 \"Iter:", shown), -1);  // stopped inside the first analysis
  EXPECT_EQ(find_line(t, "Dialogo: 148 descargado", shown), -1);  // the strip is left as it is
  EXPECT_TRUE(fs::is_empty(dir_ / "Imágenes" / "PLACAISO"));
  EXPECT_GT(find_line(t, "Estado: 6 \"Fin del análisis\"", stopped), stopped);
  const std::vector<std::string> after = displacements();
  ASSERT_GT(after.size(), 10u);
  ASSERT_EQ(run("menu 40120\nmenu 40124\n"), 0);
  EXPECT_EQ(after, displacements());
}

}  // namespace
