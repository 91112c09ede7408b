// The load of a design problem whose execution type is "OPT_AG", end to
// end: the ten-bar truss with a group "GA" of its own, read, echoed and
// checked by the load.
#include "shell_support.hpp"

namespace {

using shell_test::find_line;
using shell_test::lines_of;
using shell_test::read_file;
namespace fs = std::filesystem;

class GeneticLoad : public testing::Test {
 protected:
  void SetUp() override { dir_ = shell_test::new_installation("ga_load"); }
  void TearDown() override { fs::remove_all(dir_); }

  // Loads the ten-bar truss as "OPT_AG" with the group's lines, runs the
  // script and ends.
  int load(const std::string& group, const std::string& script = "menu 40124\n") {
    std::string data = read_file(fs::path(VORTANE_SOURCE_DIR) / "examples" / "diez_barras.dvt");
    const std::size_t at = data.find("TIPEJ = OPTIM");
    EXPECT_NE(at, std::string::npos);
    data.replace(at, 13, "TIPEJ = OPT_AG");
    fs::create_directories(dir_ / "Datos");
    std::ofstream(dir_ / "Datos" / "diez_ag.dvt", std::ios::binary) << data << group;
    return shell_test::run_installed(dir_, script, "Datos/diez_ag.dvt");
  }
  std::vector<std::string> file(const char* leaf) const { return lines_of(read_file(dir_ / "Resultados" / leaf)); }

  fs::path dir_;
};

TEST_F(GeneticLoad, TheGroupIsReadAndEchoedAndTheLoadEndsCleanly) {
  ASSERT_EQ(load("&GA NPOPSIZ = 20, MAXGEN = 10, PCROSS = 0.7, PMUTATE = 0.02,\n"
                 "    NPOSIBL = 10*16, IELITE = 1 /\n"),
            0)
      << read_file(dir_ / "errores.txt");
  const std::vector<std::string> t = lines_of(read_file(dir_ / "transcripcion.txt"));
  // No warning or error box; information boxes may stand.
  for (const std::string& line : t) {
    if (line.rfind("Caja: ", 0) == 0) {
      EXPECT_EQ(line.rfind("Caja: [Informaci\xC3\xB3n]", 0), 0u) << line;
    }
  }
  EXPECT_GE(find_line(t, "Estado: 6 \"Fin de la entrada de datos\""), 0);
  const std::vector<std::string> evd = file("DIEZBAR.evd");
  const int group = find_line(evd, "&GA");
  ASSERT_GE(group, 0);
  EXPECT_EQ(evd[static_cast<std::size_t>(group) + 2], " NPOPSIZ = 20,");
  EXPECT_EQ(evd[static_cast<std::size_t>(group) + 24], " KOUNTMX = 10,");
  EXPECT_GE(find_line(file("DIEZBAR.rst"), "&GA"), 0);
  const std::vector<std::string> avs = file("DIEZBAR.avs");
  EXPECT_EQ(find_line(avs, " Fin del archivo durante"), -1);
}

TEST_F(GeneticLoad, AMissingGroupIsToldAndAnOversizedPopulationRefused) {
  // Without the group the model loads with the defaults and can be
  // analysed; the command refuses a run without a population, with its box
  // and no fatal report.
  ASSERT_EQ(load("", "menu 40120\nmenu 40121\nmenu 40124\n"), 0) << read_file(dir_ / "errores.txt");
  EXPECT_GE(find_line(file("DIEZBAR.avs"), " Fin del archivo durante la lectura del NAMELIST del algoritmo gen\xE9tico"), 0);
  {
    const std::vector<std::string> t = lines_of(read_file(dir_ / "transcripcion.txt"));
    EXPECT_EQ(find_line(t, "Guion: menu 40120 inactivo"), -1);
    EXPECT_EQ(find_line(t, "Guion: menu 40121 inactivo"), -1);
    const int analysed = find_line(t, "Estado: 6 \"Fin del an\xC3\xA1lisis\"");
    EXPECT_GE(analysed, 0);
    const int refused =
        find_line(t, "Caja: [Atenci\xC3\xB3n] (exclamation)  ERROR datos AG: npopsiz=           0 no v\xC3\xA1lido (1 .. 500)");
    EXPECT_GT(refused, analysed);
    EXPECT_EQ(find_line(t, "Caja: [Error]"), -1);
  }

  ASSERT_EQ(load("&GA NPOPSIZ = 501, MAXGEN = 10 /\n"), 0) << read_file(dir_ / "errores.txt");
  const std::vector<std::string> t = lines_of(read_file(dir_ / "transcripcion.txt"));
  const int box = find_line(t, "Caja: [Atenci\xC3\xB3n]");
  ASSERT_GE(box, 0);
  EXPECT_NE(t[static_cast<std::size_t>(box)].find("ERROR: npopsiz=    501 > indmax=     500"), std::string::npos);
}

}  // namespace
