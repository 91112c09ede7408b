// Profile discretisation end to end, headless, on the truss of three angle
// bars of tests/optimisation: "Opt. Variables discretas" (40043) in the
// round-up form lists the chosen profiles in the evolution file, and
// "Automático" (40118) with the iterative form writes its passes.
#include <fstream>

#include "core/text.hpp"
#include "shell_support.hpp"

namespace {

using namespace core::literals;
using shell_test::find_line;
using shell_test::lines_of;
using shell_test::read_file;
namespace fs = std::filesystem;

// The first line from `from` on that holds part; -1 when none does.
int line_with(const std::vector<std::string>& lines, const std::string& part, int from = 0) {
  for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i)
    if (lines[static_cast<std::size_t>(i)].find(part) != std::string::npos) return i;
  return -1;
}

class DiscreteExample : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = shell_test::new_installation("discreta");
    fs::create_directories(dir_ / "Datos");
    fs::copy(fs::path(VORTANE_SOURCE_DIR) / "Perfiles", dir_ / "Perfiles", fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The truss with the execution kind given, run on the script.
  int run(std::string_view tipej, const std::string& script) {
    std::ifstream in(fs::path(VORTANE_SOURCE_DIR) / "tests" / "optimisation" / "celosia_angulares.dvt",
                     std::ios::binary);
    std::ofstream out(dir_ / "Datos" / "angular.dvt", std::ios::binary);
    for (std::string l; std::getline(in, l);) out << (l.starts_with("TIPEJ") ? "TIPEJ = " + std::string(tipej) : l) << '\n';
    out.close();
    return shell_test::run_installed(dir_, script, "Datos/angular.dvt");
  }
  std::vector<std::string> output(const std::string& extension) const {
    return lines_of(read_file(dir_ / "Resultados" / ("ANGULAR." + extension)));
  }
  std::vector<std::string> transcript() const { return lines_of(read_file(dir_ / "transcripcion.txt")); }

  fs::path dir_;
};

TEST_F(DiscreteExample, TheRoundUpFormListsTheProfilesChosen) {
  ASSERT_EQ(run("VDISC_RU", "menu 40043\nmenu 40124\n"), 0) << read_file(dir_ / "errores.txt");
  EXPECT_EQ(read_file(dir_ / "Resultados" / "ANGULAR.err"), "");
  EXPECT_LT(find_line(transcript(), "Caja: "), 0);
  const std::vector<std::string> evd = output("evd");
  const int banner = find_line(evd, std::string(" Discretización de Perfiles (RoundUp)"_l1));
  ASSERT_GE(banner, 0);
  // The property labels, the chosen profiles among them.
  EXPECT_GT(line_with(evd, "20.3", banner), banner);
  EXPECT_GT(line_with(evd, "25.4", banner), banner);
}

TEST_F(DiscreteExample, TheAutomaticSequenceWritesThePassesOfTheIterativeForm) {
  ASSERT_EQ(run("VDISC", "menu 40118\nmenu 40124\n"), 0) << read_file(dir_ / "errores.txt");
  const std::vector<std::string> t = transcript();
  // The first pass starts from the resized design.
  EXPECT_LT(find_line(t, "Caja: [Error]"), 0);
  const std::vector<std::string> rst = output("rst");
  const int pass = find_line(rst, std::string(" Discretización:    1"_l1));
  ASSERT_GE(pass, 0);
  EXPECT_GT(find_line(rst, "  Obtenida una posible solucion discreta"), 0);
  EXPECT_GE(find_line(lines_of(read_file(dir_ / "salida.txt")), " Discretización de perfiles, iter_d =            1"), 0);
}

}  // namespace
