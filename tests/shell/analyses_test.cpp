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

}  // namespace
