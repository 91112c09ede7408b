// The thread count of the command line: a space truss wide enough that the
// factorisation shares its products among the threads writes the same
// results and evolution files on one thread and on eight, but for their
// dates and processor times; a count that is no number is refused.
#include <string>

#include "shell_support.hpp"
#include "space_truss.hpp"

namespace {

namespace fs = std::filesystem;
using shell_test::comparable;
using shell_test::read_file;

TEST(Threads, OneAndEightThreadsWriteTheSameResults) {
  const fs::path dir = shell_test::new_installation("hilos");
  fs::create_directories(dir / "Datos");
  { std::ofstream(dir / "Datos" / "cubo.dvt", std::ios::binary) << testsupport::celosia_espacial(7, "CUBO").text; }
  const std::string script = "menu 40120\nmenu 40124\n";
  std::vector<std::string> rst[2], evd[2];
  const char* counts[2] = {"1", "8"};
  for (int r = 0; r < 2; ++r) {
    ASSERT_EQ(shell_test::run_installed(dir, script, std::string("--hilos ") + counts[r] + " Datos/cubo.dvt"), 0);
    rst[r] = comparable(read_file(dir / "Resultados" / "CUBO.rst"));
    evd[r] = comparable(read_file(dir / "Resultados" / "CUBO.evd"));
  }
  ASSERT_GT(rst[0].size(), 1000u);
  EXPECT_EQ(rst[1], rst[0]);
  EXPECT_EQ(evd[1], evd[0]);

  for (const char* bad : {"x", "-1", "65", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(shell_test::run_installed(dir, script, std::string("--hilos ") + bad), 2);
    EXPECT_NE(read_file(dir / "errores.txt").find("vortane: número de hilos no válido"), std::string::npos);
  }
  fs::remove_all(dir);
}

}  // namespace
