// The program from the outside: the vortane binary run headless on small
// scripts, each in an installation folder of its own (the working folder is
// the folder of the executable), checked by what it printed, showed and wrote.
#include "shell/program.hpp"

#include <cstdio>
#include <regex>

#include "core/work_files.hpp"
#include "shell_support.hpp"
#include "space_truss.hpp"

namespace {

using shell_test::find_line;
using shell_test::lines_of;
using shell_test::read_file;
using shell_test::with_prefix;
namespace fs = std::filesystem;

struct Outcome {
  int rc = -1;
  std::vector<std::string> out;         // standard output
  std::vector<std::string> transcript;  // what a person would have seen
};

class Program : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = shell_test::new_installation("program");
  }
  void TearDown() override { fs::remove_all(dir_); }

  Outcome run(const std::string& script, const std::string& arguments = "") const {
    Outcome r;
    r.rc = shell_test::run_installed(dir_, script, arguments);
    r.out = lines_of(read_file(dir_ / "salida.txt"));
    r.transcript = lines_of(read_file(dir_ / "transcripcion.txt"));
    return r;
  }

  std::string file(const std::string& relative) const { return read_file(dir_ / relative); }

  fs::path dir_;
};

bool has_line(const std::vector<std::string>& lines, const std::string& prefix) {
  return find_line(lines, prefix) >= 0;
}

// --help names every switch on a line of its own, --version prints the
// banner's version line; an unknown switch is named with the usage on the
// standard error and exit code 2.  None of them starts the program.
TEST_F(Program, SwitchesThatPrintAndEnd) {
  Outcome r = run("", "--help");
  EXPECT_EQ(r.rc, 0);
  for (const char* sw : {"--guion", "--transcripcion", "--eco", "--pool-script", "--revisar-datos", "--help", "--version"})
    EXPECT_TRUE(has_line(r.out, std::string("  ") + sw + " ")) << sw;
  EXPECT_TRUE(r.transcript.empty());

  r = run("", "--version");
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.out, std::vector<std::string>{std::string(shell::kVersion)});

  r = run("", "--ayuda Datos/modelo.dvt");
  EXPECT_EQ(r.rc, 2);
  EXPECT_TRUE(r.out.empty());
  const std::vector<std::string> err = lines_of(file("errores.txt"));
  ASSERT_FALSE(err.empty());
  EXPECT_EQ(err[0], "vortane: opción desconocida: --ayuda");
  EXPECT_TRUE(has_line(err, "uso: vortane "));
  EXPECT_TRUE(r.transcript.empty());
  EXPECT_FALSE(fs::exists(dir_ / "Resultados"));
}

TEST_F(Program, BannerAndDateGoToTheStandardOutput) {
  const Outcome r = run("");
  ASSERT_EQ(r.rc, 0);
  ASSERT_GE(r.out.size(), 6u);
  const std::string stars = " " + std::string(55, '*');
  EXPECT_EQ(r.out[0], stars);
  EXPECT_EQ(r.out[1], " vortane, 2025 v25.20, 30 de agosto de 2025" + std::string(55 - 42, ' '));
  EXPECT_EQ(r.out[3], stars);
  EXPECT_EQ(r.out[4], "  ");
  // The date and time at which the run started, in I2 and I3 fields that
  // show no leading zeros.
  EXPECT_TRUE(std::regex_match(r.out[5], std::regex(R"(   [ 12]\d:[ 1-5]\d:[ 1-5]\d\.[ \d]{2}\d [ 123]\d-[ 1]\d-\d{4})")))
      << r.out[5];
}

TEST_F(Program, StartsInOrderAndShutsDownCleanly) {
  const Outcome r = run("");
  ASSERT_EQ(r.rc, 0);
  const std::vector<std::string>& t = r.transcript;
  int at = 0;
  for (const char* step : {"Ventana: 0 abierta principal oculta", "Dialogo: 201 mostrado", "Dialogo: 201 descargado",
                           "Ventana: 0 colocada", "Menu: 30006 instalado", "Estado: partes 999 1636 1636 1454 2454",
                           "Menu: 40204 texto:", "Guion: fin, cierre de la ventana 0"}) {
    SCOPED_TRACE(step);
    const int next = find_line(t, step, at);
    ASSERT_GE(next, at);
    at = next + 1;
  }
  EXPECT_FALSE(has_line(t, "Caja:")) << "a clean installation shows no box";

  // The splash's pause of 4 s has passed (on the virtual clock, which starts
  // at the time of the run) before the option listing's page header.
  const std::string evd = file("Resultados/VORTANE.evd");
  ASSERT_GE(r.out.size(), 6u);
  int h = 0, m = 0, sec = 0, ms = 0;
  ASSERT_EQ(std::sscanf(r.out[5].c_str(), "%d:%d:%d.%d", &h, &m, &sec, &ms), 4) << r.out[5];
  sec += 4;
  m += sec / 60;
  h += m / 60;
  if (h < 24) {  // a run across midnight changes the date too: not checked
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%2d:%2d:%2d:%3d %s", h, m % 60, sec % 60, ms, r.out[5].substr(16).c_str());
    EXPECT_NE(evd.find(stamp), std::string::npos) << stamp;
  }
  // Shutdown: the time stamps, then the work-file table on the evolution file.
  const std::size_t times = evd.find("*Tiempos* TODO");
  const std::size_t table = evd.find("TABLA DE archivoS EN DISCO");
  ASSERT_NE(times, std::string::npos);
  ASSERT_NE(table, std::string::npos);
  EXPECT_LT(times, table);

  const std::vector<std::string> avs = lines_of(file("Resultados/VORTANE.avs"));
  const int memory = find_line(avs, " Estado de la memoria dinamica desde ERROR");
  ASSERT_GE(memory, 0);
  EXPECT_EQ(avs[static_cast<std::size_t>(memory + 1)], " " + std::string(41, '-'));
  const int contents = find_line(avs, " Tabla de Contenidos de la MEMORIA DINAMICA", memory);
  const int cabg = find_line(avs, "     1 ######## CABG", memory);
  const int files = find_line(avs, " Estado de la tabla de archivos al cierre", memory);
  EXPECT_GT(contents, memory);
  EXPECT_GT(cabg, contents);
  ASSERT_GT(files, cabg);
  EXPECT_EQ(avs[static_cast<std::size_t>(files + 1)], " " + std::string(40, '-'));

  // Closing the console data file gives no notice; nothing went wrong.
  EXPECT_EQ(file("Resultados/VORTANE.err"), "");
  EXPECT_EQ(avs.front(), " Estado de la memoria dinamica desde ERROR");
  EXPECT_EQ(avs.back(), " " + std::string(40, '-'));
  EXPECT_TRUE(fs::exists(dir_ / "Parámetros" / "Vortconf.par"));
}

TEST_F(Program, ConfigurationFileIsWrittenAgainAtShutdown) {
  // A short configuration file: thirteen lines and one recent file.
  shell_test::write_configuration_with_recent(dir_, "/datos/viga.dvt");
  const Outcome r = run("");
  ASSERT_EQ(r.rc, 0);
  EXPECT_TRUE(has_line(r.transcript, "Menu: 40204 texto: 1 /datos/viga.dvt"));
  const std::vector<std::string> conf = lines_of(file("Parámetros/Vortconf.par"));
  ASSERT_EQ(conf.size(), 16u);
  EXPECT_EQ(conf[11], "       1");
  EXPECT_EQ(conf[12].rfind("   </datos/viga.dvt ", 0), 0u);
  EXPECT_EQ(conf[15].back(), '>');
}

// A model analysed and closed: what the close writes last reaches every
// file whole (the results file ends with the last node's line and the
// times of the close, the warnings file with the pool's report of the
// model's arrays and the file table's heading, the evolution file with the
// work-file table), and the lock and the work files are gone.
TEST_F(Program, AnAnalysedTrussClosesWithEveryFileWhole) {
  fs::create_directories(dir_ / "Datos");
  { std::ofstream(dir_ / "Datos" / "cubo.dvt", std::ios::binary) << testsupport::celosia_espacial(7, "CUBO").text; }
  const Outcome r = run("menu 40120\nmenu 40124\n", "Datos/cubo.dvt");
  ASSERT_EQ(r.rc, 0);
  EXPECT_TRUE(has_line(r.transcript, "Estado: 6 \"Fin del análisis\""));

  const std::vector<std::string> rst = lines_of(file("Resultados/CUBO.rst"));
  ASSERT_GT(rst.size(), 1000u);
  EXPECT_EQ(rst.back().rfind("  *Tiempos* TODO ", 0), 0u) << rst.back();
  EXPECT_EQ(rst[rst.size() - 2].rfind("    512 ", 0), 0u) << rst[rst.size() - 2];

  const std::vector<std::string> avs = lines_of(file("Resultados/CUBO.avs"));
  const int memory = find_line(avs, " Estado de la memoria dinamica desde ERROR");
  ASSERT_GE(memory, 0);
  bool model_arrays = false;
  for (std::size_t i = static_cast<std::size_t>(memory); i < avs.size(); ++i)
    model_arrays = model_arrays || avs[i].find(" IELI ") != std::string::npos;
  EXPECT_TRUE(model_arrays);
  ASSERT_GE(avs.size(), 2u);
  EXPECT_EQ(avs[avs.size() - 2], " Estado de la tabla de archivos al cierre");
  EXPECT_EQ(avs.back(), " " + std::string(40, '-'));

  const std::string evd = file("Resultados/CUBO.evd");
  const std::size_t times = evd.find("*Tiempos* TODO");
  ASSERT_NE(times, std::string::npos);
  EXPECT_NE(evd.find("Numero de elementos =    0", evd.find("TABLA DE archivoS EN DISCO", times)), std::string::npos);
  EXPECT_EQ(file("Resultados/CUBO.err"), "");

  // Of the temporary folder only the saved work-file table is left.
  std::vector<std::string> left;
  for (const fs::directory_entry& e : fs::directory_iterator(dir_ / "Temporales"))
    left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"TOEFTCF1"});
}

TEST_F(Program, WorkFilesAreClosedAndDeletedBeforeTheTableIsSaved) {
  // A table saved by an earlier run, with one work file.
  const std::string temporary = dir_.string() + "/Temporales/";
  fs::create_directories(temporary);
  core::INIMD();
  core::PONPREF("####", "####");
  ASSERT_EQ(core::INICIF("VORT", temporary), 0);
  int unit = 0;
  ASSERT_EQ(core::CREAF("RIBL", "U", unit, 0), 0);
  ASSERT_EQ(core::CIERRA("RIBL"), 0);
  ASSERT_EQ(core::ACABAF(), 0);
  ASSERT_TRUE(fs::exists(temporary + "VORTRIBL"));

  const Outcome r = run("");
  ASSERT_EQ(r.rc, 0);
  // The table listed at shutdown still held the work file ...
  const std::string evd = file("Resultados/VORTANE.evd");
  const std::size_t table = evd.find("TABLA DE archivoS EN DISCO");
  ASSERT_NE(table, std::string::npos);
  EXPECT_NE(evd.find("Numero de elementos =    1", table), std::string::npos);
  EXPECT_NE(evd.find("RIBL", table), std::string::npos);
  // ... which is gone now, and the table saved afterwards is empty.
  EXPECT_FALSE(fs::exists(temporary + "VORTRIBL"));
  EXPECT_NE(file("Temporales/VORTTCF1").find("Numero de elementos =    0"), std::string::npos);
}

TEST_F(Program, CommandLineNamesADataFileUnlessItBeginsWithError) {
  const std::string preamble = "Elemento: 40039 ventana 0 inactivo";
  struct Case {
    const char* arguments;
    bool loads;
  };
  for (const Case& c : {Case{"Error", false}, Case{"Errores.dvt", false}, Case{"error.dvt", true},
                        Case{"'mi viga.dvt'", true}}) {
    SCOPED_TRACE(c.arguments);
    const Outcome r = run("", c.arguments);
    ASSERT_EQ(r.rc, 0);
    // The load command runs before the first message is read.
    const int command = find_line(r.transcript, preamble);
    EXPECT_EQ(command >= 0, c.loads);
    if (c.loads) {
      EXPECT_LT(command, find_line(r.transcript, "Guion: fin"));
    }
    // The files named do not exist: a load reports that in a box, and a
    // first argument beginning with "Error" loads nothing and says nothing.
    EXPECT_EQ(has_line(r.transcript, "Caja:"), c.loads);
  }
}

TEST(CommandLine, FourArgumentsAreJoinedIntoTheDataFileName) {
  struct Case {
    std::vector<std::string> arguments;  // after the program's path
    int status;
    bool file;
    std::string name;
  };
  for (const Case& c : {Case{{}, 0, false, ""},
                        Case{{"Error"}, -2, false, ""},
                        Case{{"ErrorCualquiera", "x.dvt"}, -2, false, ""},
                        Case{{"error.dvt"}, 0, true, "error.dvt"},
                        Case{{"/datos/mi  ", "viga.dvt"}, 0, true, "/datos/mi viga.dvt"},
                        Case{{"a", "b", "c", "d", "e"}, 0, true, "a b c d"},
                        Case{{"/datos/año.dvt"}, 0, true, "/datos/a\xF1o.dvt"}}) {
    SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments[0]);
    shell_test::reset_program_state();
    std::vector<std::string> all{"/opt/vortane/bin/vortane"};
    all.insert(all.end(), c.arguments.begin(), c.arguments.end());
    shell::LeeLineaOrdenes(all);
    EXPECT_EQ(core::STATUS, c.status);
    EXPECT_EQ(shell::ORDEN_INICIO.archivo, c.file);
    EXPECT_EQ(shell::ORDEN_INICIO.registro.value1, c.file ? shell::kComandoCargarDatos : 0);
    EXPECT_EQ(input::CARPETAS.ArchivoInicio, c.name);
    EXPECT_EQ(input::CARPETAS.DirEjecutable, "/opt/vortane/bin/vortane");
  }
  shell_test::reset_program_state();
}

TEST_F(Program, StatusWordOfAnInterruptionIsResetAndTheLoopGoesOn) {
  const Outcome r = run("menu 4001\nraton suelta 3 5000 5000\nmenu 40124\nraton suelta 3 5000 5000\n");
  ASSERT_EQ(r.rc, 0);
  const int box = find_line(r.transcript, "Caja: [Atención] (exclamation) Proceso interrumpido");
  ASSERT_GE(box, 0);
  // The notice made its file's menu item active.
  EXPECT_GT(find_line(r.transcript, "Elemento: 40037 ventana 0 activo", box), box);
  // One floating menu: "Salir" ended the program before the second.
  EXPECT_EQ(with_prefix(r.transcript, "Menu: 30002 flotante").size(), 1u);
  EXPECT_FALSE(has_line(r.transcript, "Guion: fin"));
  EXPECT_NE(file("Resultados/VORTANE.avs").find("Proceso interrumpido"), std::string::npos);
}

TEST_F(Program, CloseButtonEndsTheProgram) {
  const Outcome r = run("cerrar\nmenu 4001\n");
  ASSERT_EQ(r.rc, 0);
  EXPECT_FALSE(has_line(r.transcript, "Caja:"));
  EXPECT_FALSE(has_line(r.transcript, "Guion: fin"));
  EXPECT_NE(file("Resultados/VORTANE.avs").find("Estado de la tabla de archivos al cierre"), std::string::npos);
}

TEST_F(Program, WheelAndDragsShowTheirCursorsAndPutTheArrowBack) {
  const Outcome r = run(
      "rueda arriba 3\n"
      "raton mueve 100 100\n"
      "raton pulsa 2 5000 5000 mods 1\nraton mueve 5100 5100 mods 1\nraton suelta 2 5100 5100\n"
      "raton pulsa 2 5000 5000 mods 2\nraton mueve 5100 5100 mods 2\nraton suelta 2 5100 5100\n"
      "raton pulsa 2 5000 5000\nraton mueve 5100 5100\nraton mueve 5200 5200\nraton suelta 2 5200 5200\n");
  ASSERT_EQ(r.rc, 0);
  EXPECT_EQ(with_prefix(r.transcript, "Cursor: "),
            (std::vector<std::string>{"2008", "0", "2008", "0", "2006", "0", "6", "0"}));
}

TEST_F(Program, TimerShowsTheElapsedAndTheProcessorTimes) {
  const Outcome r = run("tiempo 3\n");
  ASSERT_EQ(r.rc, 0);
  const std::vector<std::string> elapsed = with_prefix(r.transcript, "Estado: 1 ");
  EXPECT_EQ(elapsed, (std::vector<std::string>{"\"TT:    0: 0: 0\"", "\"TT:    0: 0: 1\"", "\"TT:    0: 0: 2\""}));
  const std::vector<std::string> cpu = with_prefix(r.transcript, "Estado: 2 ");
  ASSERT_FALSE(cpu.empty());
  EXPECT_EQ(cpu.front().rfind("\"CPU:    0: 0:", 0), 0u);
}

}  // namespace
