// Analyses run end to end as a user runs them: the program loads a data
// file from the command line, "Analizar" runs, and the results, warnings
// and transcript are read back.
#include <regex>

#include "shell_support.hpp"

namespace {

using shell_test::find_line;
using shell_test::lines_of;
using shell_test::read_file;
namespace fs = std::filesystem;

class Analyses : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = shell_test::new_installation("analyses");
    fs::create_directories(dir_ / "Datos");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes Datos/<name> and runs "Analizar" on it; the exit code.
  int analyse(const std::string& name, const std::string& data, const std::string& script = "menu 40120\n") {
    std::ofstream(dir_ / "Datos" / name, std::ios::binary) << data;
    return shell_test::run_installed(dir_, script, "Datos/" + name);
  }
  std::vector<std::string> file(const std::string& relative) const {
    return lines_of(read_file(dir_ / relative));
  }

  fs::path dir_;
};

// The example column with its analysis controls replaced.
std::string column(const std::string& method, int ninc, const std::string& facm) {
  std::string text = read_file(fs::path(VORTANE_SOURCE_DIR) / "examples" / "columna.dvt");
  text = std::regex_replace(text, std::regex("METAN = INCR"), "METAN = " + method);
  text = std::regex_replace(text, std::regex("NINC = 4"), "NINC = " + std::to_string(ninc));
  return std::regex_replace(text, std::regex("FACM = 2.0"), "FACM = " + facm);
}

// The axial forces of the last element-force table of a results file.
std::vector<double> axial_forces(const std::vector<std::string>& rst) {
  static const std::regex kFirstEnd(R"(^\s+\d+\s+\d+\s+(\S+)(\s+\S+){5}\s*$)");
  static const std::regex kSecondEnd(R"(^\s{6,}\d+\s+(\S+)(\s+\S+){5}\s*$)");
  int at = -1;
  for (int i = 0; i < static_cast<int>(rst.size()); ++i)
    if (rst[static_cast<std::size_t>(i)].find("E S F U E R Z O S   E N   E L E M E N T O S") != std::string::npos)
      at = i;
  std::vector<double> out;
  if (at < 0) return out;
  std::smatch m;
  for (int i = find_line(rst, " ---", find_line(rst, " Elem. Nudo", at)) + 1; i < static_cast<int>(rst.size()); ++i) {
    const std::string& l = rst[static_cast<std::size_t>(i)];
    if (std::regex_match(l, m, kFirstEnd) || std::regex_match(l, m, kSecondEnd))
      out.push_back(std::stod(m[1].str()));
    else
      break;
  }
  return out;
}

// The pinned column with its small lateral load, by bisection with the
// mid-point update: the critical factor is its Euler load over the load,
// pi^2 E I / L^2 / 10 kN = 12.954, whatever the number of increments, and
// every bar ends in compression under that load.
TEST_F(Analyses, TheCriticalFactorOfABendingColumnIsItsEulerLoad) {
  const double euler = 3.14159265358979 * 3.14159265358979 * 2.1e11 * 1.0e-6 / 16.0 / 1.0e4;
  for (const int ninc : {10, 20, 40}) {
    SCOPED_TRACE(ninc);
    ASSERT_EQ(analyse("columna.dvt", column("INC2", ninc, "20.0")), 0);
    const std::vector<std::string> avs = file("Resultados/COLUMNA.avs");
    const int at = find_line(avs, " Iter:");
    ASSERT_GE(at, 0) << testing::PrintToString(avs);
    const std::string& line = avs[static_cast<std::size_t>(at)];
    ASSERT_NE(line.find("cr\xEDtico =  "), std::string::npos) << line;
    const double factor = std::stod(line.substr(line.find('=') + 1));
    EXPECT_NEAR(factor, euler, 0.002 * euler) << line;
    const std::vector<double> axial = axial_forces(file("Resultados/COLUMNA.rst"));
    ASSERT_EQ(axial.size(), 8u);
    for (std::size_t k = 0; k < axial.size(); ++k)
      EXPECT_NEAR(std::abs(axial[k]), factor * 1.0e4, 0.005 * factor * 1.0e4) << k;
    for (std::size_t k = 0; k < axial.size(); k += 2) EXPECT_GT(axial[k], 0.0) << k;  // compression at end 1
  }
}

// A plate with a tie: a plane-stress element and a pinned bar, the groups
// in either order.  The analysis runs to its end: the bar has its force
// laws, its stress is its force over its area, and the plate keeps its own
// stresses in the listing.
std::string plate_with_tie(bool bar_first) {
  const std::string bar = "GRUP BNA\n" + std::string(bar_first ? "1" : "2") + " 2 5 1 2\n";
  const std::string plate = "GRUP EPTP 4\n" + std::string(bar_first ? "2" : "1") + " 1 2 3 4 1 1\n";
  return "*CONTROL DEL PROBLEMA\nIDPR = MIXTO\nTITU = \"Placa con un tirante\"\nIDPU = TOEF\nTIPEJ = AMEF\n"
         "TIPEST = EP_EF_XY\nPAEF = ULVO\nSISUNI = SI\n*PARAMETROS DE ANALISIS\n>TIPO DE ANALISIS\nTIPAN = LINE\n"
         ">COORDENADAS\n1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n5 2 1 0\n"
         ">RESTRICCIONES\nTODO DZ GX GY GZ\n1 DX DY\n4 DX DY\n5 DX DY\n"
         ">MATERIALES\n1 2.1E11 0 0.3 0\n>PROPIEDADES\n1 0.01\n2 0.001\n>ELEMENTOS\n" +
         (bar_first ? bar + plate : plate + bar) +
         ">CARGAS\nESTADO \"Carga\"\nCARGAS EN NUDOS\n2 0 -1000 0\n*FIN\n";
}

// "Finalizar proceso actual" while the bisection runs many small steps: the
// steps serve the messages, so the analysis stops at the next one, without
// its closing notice and without results.
TEST_F(Analyses, TheUserStopsTheCriticalFactorBetweenItsSteps) {
  for (const char* method : {"INC1", "INC2"}) {
    SCOPED_TRACE(method);
    ASSERT_EQ(analyse("columna.dvt", column(method, 400, "10.0"), "menu 40120\ndurante 3 menu 4001\n"), 0);
    const std::vector<std::string> transcript = file("transcripcion.txt");
    EXPECT_GE(find_line(transcript, "Caja: [Atenci\xC3\xB3n] (exclamation) Proceso interrumpido"), 0);
    EXPECT_LT(find_line(transcript, "Estado: 6 \"Fin del an\xC3\xA1lisis\""), 0);
    EXPECT_LT(find_line(file("Resultados/COLUMNA.avs"), " Iter:"), 0);
    // The stop is the only box: neither a fatal report nor an error of the analysis.
    for (const std::string& line : transcript) {
      if (line.starts_with("Caja: ")) {
        EXPECT_NE(line.find("Proceso interrumpido"), std::string::npos) << line;
      }
    }
  }
}

TEST_F(Analyses, AModelOfBarsAndPlaneElementsAnalyses) {
  for (const bool bar_first : {true, false}) {
    SCOPED_TRACE(bar_first ? "bar first" : "plate first");
    ASSERT_EQ(analyse("mixto.dvt", plate_with_tie(bar_first)), 0);
    const std::vector<std::string> transcript = file("transcripcion.txt");
    // The only box is the model view's: a map of element forces has nothing
    // to colour the plate with after "Analizar".
    for (const std::string& line : transcript)
      if (line.starts_with("Caja:")) {
        EXPECT_NE(line.find("No hay esfuerzos para Elementos EPTP."), std::string::npos) << line;
      }
    EXPECT_GE(find_line(transcript, "Estado: 6 \"Leyes de tensiones ...\""), 0);
    EXPECT_GE(find_line(transcript, "Estado: 6 \"Fin del an\xC3\xA1lisis\""), 0);
    // The reports of the errors file: the element forces have nothing for
    // the plate (the analysis of "Analizar" says so); when the first group
    // is the bar, the model view's map is of element forces and it names the
    // plate it could not colour.
    std::vector<std::string> err{" ** ERROR ** En Esfuerzos en elementos", "    No hay Esfuerzos para elementos EPTP",
                                 "    Para el grupo           " + std::string(bar_first ? "2" : "1")};
    if (bar_first) err.push_back("  Elemento:            2");
    EXPECT_EQ(file("Resultados/MIXTO.err"), err);
    const std::vector<std::string> rst = file("Resultados/MIXTO.rst");
    const std::string bar = bar_first ? "1" : "2";
    // The bar's axial force (element forces) and its normal stress (stresses).
    const std::regex force("^\\s+" + bar + "\\s+2\\s+5\\s+(\\S+)\\s*$");
    const std::regex stress("^\\s+" + bar + "\\s+2\\s+5\\s+(\\S+)(\\s+\\S+){3}\\s*$");
    double N = 0.0, sigma = 0.0;
    std::smatch m;
    for (const std::string& l : rst) {
      if (std::regex_match(l, m, force)) N = std::stod(m[1].str());
      if (std::regex_match(l, m, stress)) sigma = std::stod(m[1].str());
    }
    EXPECT_GT(std::abs(N), 1.0);
    EXPECT_NEAR(sigma, -N / 0.001, 1.0e-3 * std::abs(N) / 0.001);
    EXPECT_GE(find_line(rst, " Grupo  " + std::string(bar_first ? "2" : "1") + "   Elementos a Tensi\xF3n Plana"), 0);
    EXPECT_GE(find_line(rst, "                        R E A C C I O N E S"), 0);
  }
}

// A plane truss of three bars under one load state; with free_z its nodes
// are not held out of the plane.
std::string truss(bool free_z) {
  return std::string("*CONTROL DEL PROBLEMA\nIDPR = CELOSIA\nTITU = \"Celosia\"\nIDPU = TOEF\nTIPEJ = AMEF\n"
                     "TIPEST = EE_NA\nPAEF = ULVO\nSISUNI = SI\n*PARAMETROS DE ANALISIS\n>TIPO DE ANALISIS\n"
                     "TIPAN = LINE\n>COORDENADAS\n1 0 0 0\n2 4 0 0\n3 2 3 0\n>RESTRICCIONES\n") +
         (free_z ? "TODO GX GY GZ\n" : "TODO DZ GX GY GZ\n") +
         "1 DX DY\n2 DY\n>MATERIALES\n1 2.1E11 0 0.3\n>PROPIEDADES\n1 0.001\n>ELEMENTOS\nGRUP BNA\n"
         "1 1 2 1 1\n2 2 3 1 1\n3 3 1 1 1\n>CARGAS\nESTADO \"Carga\"\nCARGAS EN NUDOS\n3 0 -1000 0\n*FIN\n";
}

// A DO loop that repeats a line the readers warn about, 100,000 times: each
// notice is given once, with the count of the loop, and the load and the
// analysis go on.
TEST_F(Analyses, ALoopOfABadLineWarnsOnceWithItsCount) {
  std::string data = truss(false);
  const std::string load = "3 0 -1000 0\n";
  // 31 items (30 are read) and more load components than the node has.
  data.replace(data.find(load), load.size(), "DO I 1 100000\n3 0 -0.01 0" + std::string(27 * 2, ' ') + "\nENDDO\n");
  for (std::size_t at = data.find("-0.01 0") + 7, k = 0; k < 27; ++k) data[at + 2 * k + 1] = '0';
  ASSERT_EQ(analyse("celosia.dvt", data), 0);
  const std::vector<std::string> avs = file("Resultados/CELOSIA.avs");
  const auto count = [&](const std::string& text) {
    return std::count_if(avs.begin(), avs.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  EXPECT_EQ(count("Demasiados datos"), 1);
  EXPECT_EQ(count("mas componentes de carga que GDL"), 1);
  EXPECT_EQ(count(" Aviso repetido 100001 veces en el bucle DO, se da una vez: * ATENCION * En"), 1);
  EXPECT_EQ(count(" Aviso repetido 100000 veces en el bucle DO, se da una vez: Se han introducido"), 1);
  EXPECT_LT(avs.size(), 1000u);
  EXPECT_GE(find_line(file("transcripcion.txt"), "Estado: 6 \"Fin del an\xC3\xA1lisis\""), 0);
}

// "Analizar" runs the analysis with its reports on: the steps with nothing
// to do leave their note in the evolution file, and a degree of freedom
// without stiffness is named in the warnings before the analysis fails.
TEST_F(Analyses, AnalizarReportsWhatTheAnalysisMeets) {
  ASSERT_EQ(analyse("celosia.dvt", truss(false)), 0);
  EXPECT_LT(find_line(file("transcripcion.txt"), "Caja:"), 0);
  const std::vector<std::string> evd = file("Resultados/CELOSIA.evd");
  EXPECT_GE(find_line(evd, " * ATENCION * No existen estados combinados"), 0);
  EXPECT_GE(find_line(evd, " * ATENCION * No existen estados envolventes"), 0);

  ASSERT_EQ(analyse("celosia.dvt", truss(true)), 0);
  const std::vector<std::string> avs = file("Resultados/CELOSIA.avs");
  // Equations 1, 3 and 6: the Z translations of the three nodes.
  for (const char* eq : {"     1", "     3", "     6"})
    EXPECT_GE(find_line(avs, std::string(" Rigidez =   0.0000E+00, ecuaci\xF3n = ") + eq + ", bloque =    1"), 0) << eq;
  EXPECT_GE(find_line(file("transcripcion.txt"), "Caja: [Error] (stop) ** ERROR ** en el an\xC3\xA1lisis"), 0);
}

}  // namespace
