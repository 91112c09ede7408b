// What the program does when things go wrong under a user's command: a
// write that does not reach its file (injected into the unit table, and once
// on a file system that is really full), a data file that cannot be read,
// a load that fails.  In-process runs of the commands on a started program,
// and end-to-end runs of the binary where the machine must take part.
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>

#include "core/file_errors.hpp"
#include "shell/dispatcher.hpp"
#include "shell/menu_state.hpp"
#include "shell/program.hpp"
#include "shell/startup.hpp"
#include "platform/encoding.hpp"
#include "shell_support.hpp"

namespace {

namespace fs = std::filesystem;
using shell_test::find_line;
using shell_test::lines_of;
using shell_test::with_prefix;

// A pinned-bar truss of three nodes and three bars under a nodal load.
std::string truss(const std::string& load = "0 -10000 0") {
  return "*CONTROL DEL PROBLEMA\nIDPR = CELOSIA\nTITU = \"Celosia\"\nIDPU = TOEF\nTIPEJ = AMEF\n"
         "TIPEST = EE_NA\nPAEF = ULVO\nSISUNI = SI\n*PARAMETROS DE ANALISIS\n>TIPO DE ANALISIS\n"
         "TIPAN = LINE\n>COORDENADAS\n1 0 0 0\n2 4 0 0\n3 2 3 0\n>RESTRICCIONES\nTODO GX GY GZ\n"
         "1 DX DY DZ\n2 DY DZ\n3 DZ\n>MATERIALES\n1 2.1E11 0 0.3\n>PROPIEDADES\n"
         "1 0.001 0 0 0 8.0E-7 8.0E-7\n>ELEMENTOS\nGRUP BNA\n1 1 2 1 1\n2 2 3 1 1\n3 3 1 1 1\n"
         ">CARGAS\nESTADO \"Carga vertical\"\nCARGAS EN NUDOS\n3 " + load + "\n*FIN\n";
}

// ---- in-process --------------------------------------------------------------------

class Failures : public shell_test::InstalledFolder {
 protected:
  void SetUp() override {
    InstalledFolder::SetUp();
    shell_test::reset_command_state();
    shell::InstalaEnganches();
    shell::IniVortane();
    shell::PreparaVentanaPrincipal();
    platform::clear_transcript();
    platform::clear_message_boxes();
    fs::create_directories(dir_ / "Datos");
  }
  void TearDown() override {
    core::inject_write_failure("", 0, 0);
    shell_test::reset_command_state();
    InstalledFolder::TearDown();
  }
  static void command(int n) { shell_test::command(n); }
  // Loads a data file as the command line does; the STATUS the load leaves.
  int load(const std::string& relative) {
    input::CARPETAS.ArchivoInicio = (dir_ / relative).string();
    core::STATUS = -5;
    command(shell::kComandoCargarDatos);
    return std::exchange(core::STATUS, 0);
  }
  int analyse() {
    command(shell::kComandoAnalizar);
    return std::exchange(core::STATUS, 0);
  }
  void write(const std::string& relative, const std::string& text) const {
    std::ofstream(dir_ / relative, std::ios::binary) << text;
  }
  static std::vector<std::string> boxes() {
    std::vector<std::string> out;
    for (const auto& b : platform::message_boxes()) out.push_back(b.text);
    return out;
  }
  static bool enabled(int item) { return platform::item_enabled(platform::kMainWindow, item); }
  std::string results_name() const { return (dir_ / "Resultados" / "CELOSIA.rst").string(); }
};

// The notice of a failed write, as the box shows it: the file whole, then
// the reason in words.
std::string write_failure_box(const std::string& name, std::string_view reason) {
  std::vector<std::string> lines{"** ERROR ** en la escritura del archivo:"};
  for (const std::string& l : core::LineasNombre(name, 79)) lines.push_back(l);
  lines.push_back("   " + std::string(reason));
  std::size_t nc = 0;
  for (const std::string& l : lines) nc = std::max(nc, l.size());
  std::string text;
  for (const std::string& l : lines) text += (text.empty() ? "" : "\r\n") + core::padded(l, nc);
  return text;
}

TEST_F(Failures, AFullDiskEndsTheListingOfTheAnalysisAndTheResultsAreNotOffered) {
  write("Datos/celosia.dvt", truss());
  ASSERT_EQ(load("Datos/celosia.dvt"), 0);
  ASSERT_TRUE(enabled(shell::kComandoAnalizar));
  const std::string start_evd = shell_test::read_file(dir_ / "Resultados" / "VORTANE.evd");
  ASSERT_FALSE(start_evd.empty());
  platform::clear_message_boxes();

  // The results file takes 40 more records; the 41st meets a full disk.
  core::inject_write_failure("CELOSIA.rst", 40, ENOSPC);
  EXPECT_EQ(analyse(), 1);
  EXPECT_EQ(boxes(), std::vector<std::string>{write_failure_box(results_name(), "No queda espacio en el disco")});
  const std::vector<std::string> status = with_prefix(platform::transcript(), "Estado: 6 ");
  ASSERT_FALSE(status.empty());
  EXPECT_EQ(status.back(), "\"Fallo en la escritura de " + platform::latin1_to_utf8(results_name()) + "\"");
  // The results are not taken as those of the model; it can be analysed again.
  EXPECT_EQ(analysis::ESTADO_RESULTADOS.HayDesplazamientos, 0);
  EXPECT_EQ(analysis::ESTADO_RESULTADOS.HayEsfuerzos, 0);
  EXPECT_EQ(analysis::ESTADO_RESULTADOS.HayTensiones, 0);
  EXPECT_TRUE(enabled(shell::kComandoAnalizar));
  EXPECT_FALSE(enabled(40092));
  // The results file holds its first 40 records and nothing after them; the
  // files of the start, closed before, are whole.
  core::inject_write_failure("", 0, 0);
  EXPECT_EQ(lines_of(file("Resultados/CELOSIA.rst")).size(), 40u);
  EXPECT_EQ(shell_test::read_file(dir_ / "Resultados" / "VORTANE.evd"), start_evd);

  // With room on the disk again the same command writes the whole listing.
  platform::clear_message_boxes();
  EXPECT_EQ(analyse(), 0);
  EXPECT_TRUE(boxes().empty());
  EXPECT_GT(lines_of(file("Resultados/CELOSIA.rst")).size(), 100u);
  EXPECT_EQ(analysis::ESTADO_RESULTADOS.HayDesplazamientos, 1);
}

TEST_F(Failures, AFullDiskEndsAnOptimisationAtItsFirstFailedWrite) {
  fs::copy_file(fs::path(VORTANE_SOURCE_DIR) / "examples" / "viga_va10.dvt", dir_ / "Datos" / "viga_va10.dvt");
  ASSERT_EQ(load("Datos/viga_va10.dvt"), 0);
  platform::clear_message_boxes();
  platform::clear_transcript();
  // "Automático" of the girder runs a hundred iterations, each redrawing
  // the model; the results file meets a full disk after 20 more records.
  core::inject_write_failure("VIGA.rst", 20, ENOSPC);
  command(40118);
  core::STATUS = 0;
  core::inject_write_failure("", 0, 0);
  const std::string results = (dir_ / "Resultados" / "VIGA.rst").string();
  ASSERT_FALSE(boxes().empty());
  EXPECT_EQ(boxes()[0], write_failure_box(results, "No queda espacio en el disco"));
  // The run ended at the step whose write failed: no iteration after it.
  const std::vector<std::string> t = platform::transcript();
  const int told = find_line(t, "Caja: [Error] (stop) ** ERROR ** en la escritura del archivo:");
  ASSERT_GE(told, 0);
  EXPECT_LE(with_prefix(t, "Estado: 6 \"Dibujo del modelo").size(), 2u);
  EXPECT_LT(find_line(t, "Estado: 6 \"Dibujo del modelo", told + 1), 0);
}

TEST_F(Failures, AFailedWriteDuringALoadFailsTheLoad) {
  write("Datos/celosia.dvt", truss());
  // The evolution file, or the results file with the page header and the
  // data listing of the load, fails from its first record: the load itself
  // fails, with the file named, and leaves the menus of no model.
  struct Case {
    std::string file;
    int error;
    std::string_view reason;
  };
  for (const Case& c : {Case{"CELOSIA.evd", EIO, "Error de lectura o escritura en el dispositivo"},
                        Case{"CELOSIA.rst", ENOSPC, "No queda espacio en el disco"}}) {
    SCOPED_TRACE(c.file);
    platform::clear_message_boxes();
    core::inject_write_failure(c.file, 0, c.error);
    EXPECT_EQ(load("Datos/celosia.dvt"), 1);
    core::inject_write_failure("", 0, 0);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], write_failure_box((dir_ / "Resultados" / c.file).string(), c.reason));
    EXPECT_EQ(platform::installed_menu(), shell::kMenuInicio);
    EXPECT_FALSE(enabled(shell::kComandoAnalizar));
  }
}

TEST_F(Failures, AFailedLoadLeavesTheMenusOfNoModel) {
  // A data file that is a folder is named as such, not as a missing file.
  fs::create_directories(dir_ / "Datos" / "carpeta.dvt");
  write("Datos/celosia.dvt", truss());
  ASSERT_EQ(load("Datos/celosia.dvt"), 0);
  ASSERT_TRUE(enabled(shell::kComandoAnalizar));
  EXPECT_NE(load("Datos/carpeta.dvt"), 0);
  EXPECT_EQ(platform::installed_menu(), shell::kMenuInicio);
  EXPECT_FALSE(enabled(shell::kComandoAnalizar));
  const std::string err = file("Resultados/CELOSIA.err");  // the errors file of the model before
  EXPECT_NE(err.find(" ** ERROR ** En unidades l\xF3gicas (1120)"), std::string::npos) << err;
  EXPECT_NE(err.find("Fallo en open de " + (dir_ / "Datos" / "carpeta.dvt").string()), std::string::npos) << err;
  EXPECT_NE(err.find("    Es una carpeta, no un archivo"), std::string::npos) << err;
  EXPECT_EQ(err.find("no existe"), std::string::npos) << err;

  // "Analizar" is not there to choose; the next load works as ever.
  ASSERT_EQ(load("Datos/celosia.dvt"), 0);
  EXPECT_TRUE(enabled(shell::kComandoAnalizar));
  EXPECT_EQ(analyse(), 0);
}

TEST_F(Failures, ALoadBeyondAnyRangeIsAFailedAnalysisNotResults) {
  // The forces and stresses of -1E39 overflow single precision.
  write("Datos/celosia.dvt", truss("0 -1E39 0"));
  ASSERT_EQ(load("Datos/celosia.dvt"), 0);
  platform::clear_message_boxes();
  EXPECT_EQ(analyse(), 1);
  bool told = false;
  for (const std::string& b : boxes())
    told = told || (b.find("resultados que no son n\xFAmeros finitos") != std::string::npos &&
                    b.find("en los elementos del estado de carga   1") != std::string::npos);
  EXPECT_TRUE(told) << testing::PrintToString(boxes());
  EXPECT_EQ(analysis::ESTADO_RESULTADOS.HayTensiones, 0);
  EXPECT_EQ(with_prefix(platform::transcript(), "Estado: 6 \"Fin del an").size(), 0u);
  const std::string rst = file("Resultados/CELOSIA.rst");
  EXPECT_EQ(rst.find("Infinity"), std::string::npos);
  EXPECT_EQ(rst.find("NaN"), std::string::npos);
}

// ---- the user's stop in the long steps of an analysis ---------------------------------

using shell_test::long_bar;

// "Finalizar proceso actual" delivered by the script in the assembly, the
// triangularisation and the solution (after the status text of each, or at
// the n-th message pump): the analysis stops there and says so, without
// results and without a fatal error.
TEST(Stops, TheUserStopsTheAssemblyTheTriangularisationOrTheSolution) {
  const fs::path dir = shell_test::new_installation("stops");
  fs::create_directories(dir / "Datos");
  std::ofstream(dir / "Datos" / "barra.dvt", std::ios::binary) << long_bar();
  struct Case {
    std::string when, last;
  };
  for (const Case& c : {Case{"durante tras \"Ensam\"", "Ensam., bq:  1/  1, kE:  5000"},
                        Case{"durante tras \"FacAA\"", "FacAA, bq:   1/   1, Ec:  5000/  5000"},
                        Case{"durante tras \"RedVecC\"", "RedVecC. bq: 1/  1, Ec:  5000/  5000"},
                        Case{"durante 4", "FacAA, bq:   1/   1, Ec:  5000/  5000"}}) {
    SCOPED_TRACE(c.when);
    ASSERT_EQ(shell_test::run_installed(dir, "menu 40120\n" + c.when + " menu 4001\nmenu 40124\n", "Datos/barra.dvt"), 0);
    const std::vector<std::string> t = lines_of(shell_test::read_file(dir / "transcripcion.txt"));
    const int stop = find_line(t, "Caja: [Atenci\xC3\xB3n] (exclamation) Proceso interrumpido");
    ASSERT_GT(stop, 0);
    // The last step shown before the stop is the step it stopped.
    int last = stop;
    while (--last > 0 && t[static_cast<std::size_t>(last)].rfind("Estado: 6 ", 0) != 0) {
    }
    EXPECT_EQ(t[static_cast<std::size_t>(last)], "Estado: 6 \"" + c.last + "\"");
    EXPECT_LT(find_line(t, "Estado: 6 \"Fin del an\xC3\xA1lisis\""), 0);
    for (const std::string& b : with_prefix(t, "Caja: ")) {
      EXPECT_EQ(b.find("irrecuperable"), std::string::npos) << b;
      EXPECT_EQ(b.find("ERROR"), std::string::npos) << b;  // a stop is no error of the analysis
    }
    EXPECT_EQ(shell_test::read_file(dir / "Resultados" / "BARRA.rst").find("D E S P L A Z A M I E N T O S"),
              std::string::npos);
  }
  fs::remove_all(dir);
}

// ---- end-to-end on a file system that is really full ------------------------------

using shell_test::SmallFileSystem;

TEST(FullDisk, AnAnalysisWhoseResultsFileFillsTheDiskSaysSo) {
  const fs::path dir = shell_test::new_installation("full_disk");
  fs::create_directories(dir / "Datos");
  fs::copy_file(fs::path(VORTANE_SOURCE_DIR) / "examples" / "portico.dvt", dir / "Datos" / "portico.dvt");
  const std::string script = "menu 40120\nmenu 40124\n";
  // The run with room: the start's evolution file as it is written whole.
  ASSERT_EQ(shell_test::run_installed(dir, script, "Datos/portico.dvt"), 0);
  const std::vector<std::string> whole = lines_of(shell_test::read_file(dir / "Resultados" / "VORTANE.evd"));
  ASSERT_GT(whole.size(), 10u);
  {
    // The results file of the frame takes some 46 kB: 40 kB do not hold it
    // beside the other files.
    const SmallFileSystem small(dir / "Resultados", "40k");
    if (!small.mounted()) {
      fs::remove_all(dir);
      GTEST_SKIP() << "no small file system can be mounted here";
    }
    EXPECT_EQ(shell_test::run_installed(dir, script, "Datos/portico.dvt"), 0);
    const std::vector<std::string> t = lines_of(shell_test::read_file(dir / "transcripcion.txt"));
    const std::string rst = (dir / "Resultados" / "PORTICO.rst").string();
    const int box = find_line(t, "Caja: [Error] (stop) ** ERROR ** en la escritura del archivo:");
    ASSERT_GE(box, 0);
    EXPECT_NE(t[static_cast<std::size_t>(box)].find(rst), std::string::npos) << t[static_cast<std::size_t>(box)];
    EXPECT_NE(t[static_cast<std::size_t>(box)].find("No queda espacio en el disco"), std::string::npos);
    // The status bar does not stay on the analysis' success.
    const int end = find_line(t, "Estado: 6 \"Fin del an\xC3\xA1lisis\"");
    ASSERT_GE(end, 0);
    EXPECT_EQ(find_line(t, "Estado: 6 ", end + 1), find_line(t, "Estado: 6 \"Fallo en la escritura de " + rst + "\""));
    EXPECT_GT(find_line(t, "Estado: 6 ", end + 1), end);
    // The start's files, closed when the data file named the problem, are whole.
    const std::vector<std::string> start = lines_of(shell_test::read_file(dir / "Resultados" / "VORTANE.evd"));
    ASSERT_EQ(start.size(), whole.size());
    EXPECT_EQ(start.back(), whole.back());
  }
  fs::remove_all(dir);
}

TEST(FullDisk, AReadOnlyResultsFolderIsNamedWithItsFiles) {
  const fs::path dir = shell_test::new_installation("read_only");
  {
    const SmallFileSystem read_only(dir / "Resultados", "1m", MS_RDONLY);
    if (!read_only.mounted()) {
      fs::remove_all(dir);
      GTEST_SKIP() << "no read-only file system can be mounted here";
    }
    EXPECT_EQ(shell_test::run_installed(dir, "", ""), 0);
    const std::vector<std::string> boxes = with_prefix(lines_of(shell_test::read_file(dir / "transcripcion.txt")), "Caja: ");
    ASSERT_FALSE(boxes.empty());
    // The first file the start cannot open, by its whole name and the reason.
    const std::string& first = boxes[0];
    EXPECT_NE(first.find("En unidades l\xC3\xB3gicas (1000)"), std::string::npos) << first;
    EXPECT_NE(first.find("Fallo en open de " + (dir / "Resultados" / "VORTANE.rst").string()), std::string::npos)
        << first;
    EXPECT_NE(first.find("El disco es de s\xC3\xB3lo lectura"), std::string::npos) << first;
    // No box names a file that is missing only because it could not be made.
    for (const std::string& b : boxes) EXPECT_EQ(b.find("(1200)"), std::string::npos) << b;
  }
  fs::remove_all(dir);
}

}  // namespace
