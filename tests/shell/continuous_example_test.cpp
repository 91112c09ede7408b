// "Opt. Variables continuas" (40042) on the ten-bar truss end to end,
// headless: the direct method runs to the optimum with its progress strip
// and status bar, and "Finalizar proceso actual" (4001) during the run
// stops it with the strip closed.
#include "shell_support.hpp"

namespace {

using shell_test::find_line;
using shell_test::read_file;

class ContinuousExample : public shell_test::InstalledExample {
 protected:
  ContinuousExample() : InstalledExample("diez_barras.dvt") {}
};

TEST_F(ContinuousExample, TheDirectMethodShowsItsIterationsAndClosesItsStrip) {
  ASSERT_EQ(run("menu 40042\nmenu 40124\n"), 0) << read_file(dir_ / "errores.txt");
  const std::vector<std::string> t = transcript();
  const int shown = find_line(t, "Dialogo: 148 mostrado no modal");
  ASSERT_GE(shown, 0);
  const int clock = find_line(t, "Estado: 1 \"T-CPU: ", shown);
  EXPECT_GT(clock, shown);
  const int first = find_line(t, "Estado: 3 \"Iter:    1, Fobj =", shown);
  EXPECT_GT(first, shown);
  EXPECT_GT(find_line(t, "Dialogo: 148 descargado", first), first);
  EXPECT_EQ(read_file(dir_ / "Resultados" / "DIEZBAR.err"), "");
}

TEST_F(ContinuousExample, FinishingTheProcessStopsTheRunAndClosesTheStrip) {
  // The stop arrives at the first message pump of the run after iteration 3 is shown.
  ASSERT_EQ(run("menu 40042\ndurante tras \"Iter:    3\" menu 4001\nmenu 40124\n"), 0)
      << read_file(dir_ / "errores.txt");
  const std::vector<std::string> t = transcript();
  const int stopped = find_line(t, "Caja: [Atención] (exclamation) Proceso interrumpido");
  ASSERT_GE(stopped, 0);
  EXPECT_GT(find_line(t, "Dialogo: 148 descargado", stopped), stopped);
  EXPECT_LT(find_line(t, "Estado: 3 \"Iter:    5"), 0);  // the run ends at its next test
}

}  // namespace
