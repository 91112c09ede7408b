/*
 * Checks how a run settles its working folder, creates its folder tree and output files, and later
 * points those files elsewhere. The fixture tests start with iniFichsES("FEnt"), because the
 * "FSal", "DirT" and ASIGES calls that follow act on the names and units it has set. Outcomes are
 * read from the shared records core::FICHSES, input::CARPETAS and core::STATUS, and then from the
 * disk. Folder choices come from a queue of prepared answers, and what the user would see is
 * looked up in the platform's transcript and message-box list.
 */
#include "input/files.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "input/logical_units.hpp"
#include "installation_fixture.hpp"
#include "platform/dialogs.hpp"
#include "platform/message_box.hpp"
#include "platform/transcript.hpp"

namespace {

using namespace core::literals;
namespace fs = std::filesystem;

// A fresh installation tree in a temporary folder, as the working folder.
class Files : public input_test::InstallationTest {
 protected:
  Files() : InstallationTest("vortane_files") {}

  // Runs inside reset(), so both before and after a test: an answer left in the queue by one test
  // cannot be taken by the dialog of the next.
  void reset_more() override {
    input::IDIOMA = 1;
    platform::clear_dialog_answers();
    // The folder dialog as the dialogs layer gives it to the start-up.
    core::HOOKS.SeleccionDirectorio = [](std::string& folder, std::string_view title) {
      // The argument order differs: the hook receives the folder first, while select_folder takes
      // the title first and writes the choice into the folder.
      const int rc = platform::select_folder(title, folder);
      // A choice gives 0, a cancel 2 and any other result 1; the status column of the dialog test
      // below relies on this mapping.
      core::STATUS = rc == platform::kDialogChosen ? 0 : rc == platform::kDialogCancelled ? 2 : 1;
    };
  }

  // Whole content of a file named by its program path.
  static std::string content(const std::string& program_path) {
    // Records may still be buffered in the open units, and the separate stream below would miss
    // them. Units without a positive number are skipped.
    for (int u : {core::FICHSES.IFSAL, core::FICHSES.IFEVD, core::FICHSES.IFERR, core::FICHSES.IFAVS})
      if (u > 0) core::flush_unit(u);
    // Program paths hold Latin-1 text while the names on disk are UTF-8, so the path is converted
    // before opening. A file that cannot be opened gives an empty text, just as an empty file
    // does.
    std::ifstream in(core::host_path(program_path), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::string results(const std::string& file) const { return work_ + "Resultados/" + file; }
};

// The rule under test: climb from the executable's folder to the nearest one holding
// CMakeCache.txt and take its parent; if there is none, take the executable's own folder. The tree
// is built here, with the process number in its name, because this test does not use the fixture.
TEST(WorkingFolder, FollowsTheExecutableOutOfItsBuildTree) {
  const fs::path root = fs::temp_directory_path() / ("vortane_exe_" + std::to_string(getpid()));
  fs::create_directories(root / "proj/build/app");
  // Only folders and the cache file are made. The executables in the table do not exist, so the
  // answer has to come from the path and the folders above it.
  fs::create_directories(root / "inst/bin");
  { std::ofstream(root / "proj/build/CMakeCache.txt") << "#\n"; }
  const std::string r = root.string();
  struct Row {
    std::string exe, folder;
  };
  const std::vector<Row> rows = {
      {r + "/proj/build/app/vortane", r + "/proj/"},      // inside a build tree
      {r + "/proj/build/vortane", r + "/proj/"},          // in the build folder itself
      {r + "/proj/build/a/b/c/vortane", r + "/proj/"},    // deep inside it
      {r + "/inst/bin/vortane", r + "/inst/bin/"},        // an installation: its own folder
      {r + "/proj/vortane", r + "/proj/"},                // beside the build folder, not in it
  };
  for (const Row& row : rows) EXPECT_EQ(input::working_folder_for(row.exe), row.folder) << row.exe;
  fs::remove_all(root);

  // The test program itself (normally inside a build tree).
  const fs::path self = fs::read_symlink("/proc/self/exe");
  fs::path expected = self.parent_path();
  // The same climb done independently. It stops at the file system root, whose parent is itself;
  // if no cache file was met, the program's own folder stays as the expected value.
  for (fs::path d = expected; d != d.parent_path(); d = d.parent_path()) {
    if (fs::exists(d / "CMakeCache.txt")) {
      expected = d.parent_path();
      break;
    }
  }
  // Appending an empty component adds the final slash that the returned folder carries.
  EXPECT_EQ(input::working_folder_for(self.string()), (expected / "").string());
}

TEST_F(Files, StartUpBuildsTheTreeAndCreatesTheOutputFilesAnew) {
  // Made in advance so that the start-up meets a folder that already exists and an error file with
  // old content.
  fs::create_directories(root_ / "inst/Resultados");
  { std::ofstream(root_ / "inst/Resultados/VORTANE.err") << "errores de antes\n"; }

  input::iniFichsES("FEnt");
  EXPECT_EQ(core::STATUS, 0);

  const input::Carpetas& c = input::CARPETAS;
  EXPECT_EQ(c.DirTrabajo, work_);
  EXPECT_EQ(c.DirDatos, work_ + "Datos/");
  EXPECT_EQ(c.DirDatosDiseno, c.DirDatos);
  EXPECT_EQ(c.DirParametros, work_ + std::string("Parámetros/"_l1));
  EXPECT_EQ(c.DirDatosAnalisis, work_ + "Datos/Ulvo/");
  EXPECT_EQ(c.DirImagenes, work_ + std::string("Imágenes/"_l1));
  EXPECT_TRUE(c.DatosPorDefecto);
  for (const char* sub : {"Datos", "Datos/Ulvo", "Parámetros", "Perfiles", "Materiales",
                          "Resultados", "Imágenes", "Temporales", "Ayuda"})
    EXPECT_TRUE(fs::is_directory(root_ / "inst" / sub)) << sub;  // UTF-8 names on disk

  // A reference to the live record, so the checks after the second start-up read the new values
  // through it.
  const core::Fichses& f = core::FICHSES;
  EXPECT_EQ(core::trimmed(f.NFENT), "teclado");
  // Names are stored padded with blanks to a fixed width, which is why the comparisons trim them
  // first.
  EXPECT_EQ(f.NFENT.size(), 256u);
  EXPECT_EQ(f.IFENT, 5);
  EXPECT_EQ(core::trimmed(f.NFSAL), results("VORTANE.rst"));
  EXPECT_EQ(core::trimmed(f.NFEVD), results("VORTANE.evd"));
  EXPECT_EQ(core::trimmed(f.NFERR), results("VORTANE.err"));
  EXPECT_EQ(core::trimmed(f.NFAVS), results("VORTANE.avs"));
  EXPECT_EQ(f.IFSAL, 31);
  EXPECT_EQ(f.IFEVD, 32);
  EXPECT_EQ(f.IFERR, 33);
  EXPECT_EQ(f.IFAVS, 34);
  EXPECT_EQ(content(results("VORTANE.err")), "");  // deleted first
  EXPECT_EQ(core::ESTADO.NERROR, 1);

  // A second start-up closes and reopens everything on the same units.
  input::iniFichsES("FEnt");
  EXPECT_EQ(f.IFSAL, 31);
  EXPECT_EQ(f.IFAVS, 34);
  // Had the first four units not been given back, the second start-up would have needed numbers
  // beyond 34.
  EXPECT_FALSE(input::logical_unit_in_use(35));
}

TEST_F(Files, AfterALoadTheOutputFilesTakeTheProblemName) {
  input::iniFichsES("FEnt");
  core::write_record(core::FICHSES.IFAVS, "aviso del arranque");
  // The name is padded to eight characters, and the padding must not reach the file name: "PORT_1
  // " has to give PORT_1.rst.
  input::NOMPROG = "PORT_1  ";
  input::iniFichsES("FSal");
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(core::trimmed(core::FICHSES.NFSAL), results("PORT_1.rst"));
  EXPECT_EQ(core::trimmed(core::FICHSES.NFAVS), results("PORT_1.avs"));
  EXPECT_EQ(core::FICHSES.IFSAL, 31);
  // A file connected to no unit yields 0, so this pair of checks shows that the warnings moved to
  // the new file and the old one was let go.
  EXPECT_EQ(core::unit_of_file(results("PORT_1.avs")), core::FICHSES.IFAVS);
  EXPECT_EQ(core::unit_of_file(results("VORTANE.avs")), 0);
  EXPECT_EQ(content(results("VORTANE.avs")), "aviso del arranque\n");  // closed, kept
  EXPECT_EQ(core::FICHSES.IFENT, 5);  // the data file is not touched
}

TEST_F(Files, OutputFilesGoToTheDataFolderOnlyWhenItIsNotTheDefault) {
  input::iniFichsES("FEnt");
  fs::create_directories(root_ / "obra");
  const std::string obra = root_.string() + "/obra";

  platform::push_folder_answer(obra);
  input::iniFichsES("DirT");
  EXPECT_EQ(core::STATUS, 0);
  // The answer had no final slash; the stored folder gets one, because file names are appended to
  // it directly.
  EXPECT_EQ(input::CARPETAS.DirDatos, obra + "/");
  EXPECT_EQ(input::CARPETAS.DirDatosDiseno, obra + "/");
  EXPECT_FALSE(input::CARPETAS.DatosPorDefecto);
  EXPECT_EQ(core::trimmed(core::FICHSES.NFSAL), obra + "/VORTANE.rst");
  EXPECT_TRUE(fs::exists(root_ / "obra/VORTANE.err"));
  ASSERT_FALSE(platform::transcript().empty());
  EXPECT_EQ(platform::transcript().back(),
            "Dialogo: Directorio \"Directorio de trabajo\" desde " + work_ + "Datos");

  // The choice lasts until the next call: a load goes back to the default.
  input::iniFichsES("FSal");
  EXPECT_TRUE(input::CARPETAS.DatosPorDefecto);
  EXPECT_EQ(core::trimmed(core::FICHSES.NFSAL), results("VORTANE.rst"));
}

// Only a confirmed folder changes anything; the output files keep what was
// written to them when their names stay the same.
TEST_F(Files, TheFolderDialogActsOnlyOnAChoiceAndKeepsUnchangedFiles) {
  input::iniFichsES("FEnt");
  // A copy, unlike the references used in other tests: it must keep the old names and units while
  // the record may change.
  const core::Fichses before = core::FICHSES;
  const std::string data_before = input::CARPETAS.DirDatos;
  core::write_record(core::FICHSES.IFSAL, "resultados de antes");

  struct Row {
    std::optional<std::string> answer;
    int status;
  };
  const std::vector<Row> rows = {
      {std::nullopt, 2},                         // cancelled
      {root_.string() + "/no_existe", 1},        // the dialog fails
      {work_ + "Datos", 0},                      // the default folder again: same names
      {work_ + "Datos/", 0},
  };
  for (const Row& row : rows) {
    // Cleared for each row, so that a failure or cancel of the row before cannot pass for this
    // row's result.
    core::STATUS = 0;
    platform::push_folder_answer(row.answer);
    input::iniFichsES("DirT");
    EXPECT_EQ(core::STATUS, row.status);
    EXPECT_EQ(input::CARPETAS.DirDatos, data_before);
    EXPECT_EQ(core::FICHSES.NFSAL, before.NFSAL);
    EXPECT_EQ(core::FICHSES.IFSAL, before.IFSAL);
    EXPECT_EQ(core::FICHSES.IFAVS, before.IFAVS);
  }
  // An empty queue is a cancel too.
  core::STATUS = 0;
  input::iniFichsES("DirT");
  EXPECT_EQ(core::STATUS, 2);

  // Equal unit numbers alone do not prove that the file stayed open, since a reopened file can get
  // the same number. The earlier record still standing before this one does.
  core::write_record(core::FICHSES.IFSAL, "y de despues");
  EXPECT_EQ(content(results("VORTANE.rst")), "resultados de antes\ny de despues\n");
}

TEST_F(Files, IdentifiersThatCouldLeaveTheOutputFolderAreRefused) {
  input::iniFichsES("FEnt");
  const core::Fichses before = core::FICHSES;
  for (const std::string& bad : std::vector<std::string>{"../x", "..", "a/b", "a\\b", "", "a b", "x.y", "C:x", "a\tb"}) {
    core::STATUS = 0;
    // Padding turns the empty name into eight blanks. Trailing blanks are filler, but the one
    // inside "a b" belongs to the name and gets it refused.
    input::NOMPROG = core::padded(bad, 8);
    input::iniFichsES("FSal");
    EXPECT_EQ(core::STATUS, 1) << bad;
    // The refusal comes before any file is closed, so the error file is still open to take the
    // message.
    EXPECT_EQ(core::FICHSES.NFSAL, before.NFSAL) << bad;
    EXPECT_EQ(core::FICHSES.IFERR, before.IFERR) << bad;
  }
  // Where "../x" would have landed: one level above inst/Resultados/, as inst/x.rst.
  EXPECT_FALSE(fs::exists(root_ / "inst/x.rst"));
  const std::string err = content(results("VORTANE.err"));
  EXPECT_NE(err.find("** ERROR ** Identificador IDPR (../x) no válido como nombre de archivo"_l1),
            std::string::npos);
  EXPECT_NE(err.find("   Solo se admiten letras, cifras, \"_\" y \"-\""), std::string::npos);
  EXPECT_NE(err.find("(a?b)"), std::string::npos);  // control characters are not shown raw

  for (const std::string& good : {std::string("PORT_1"), std::string("viga-2"), std::string("PÓRTICO"_l1), std::string("X")}) {
    core::STATUS = 0;
    EXPECT_EQ(input::CompruebaIdentificador("IDPU", good), 0) << good;
    EXPECT_EQ(core::STATUS, 0);
  }
}

TEST_F(Files, AsigesSharesAndRepointsTheStandardFiles) {
  input::iniFichsES("FEnt");
  core::Fichses& f = core::FICHSES;
  const int warnings_unit = f.IFAVS;
  int status = 0;

  // The same name again changes nothing.
  input::ASIGES("NFSAL", core::trimmed(f.NFSAL), status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(f.IFSAL, 31);

  // The results file pointed at the warnings file shares its unit.
  input::ASIGES("NFSAL", f.NFAVS, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(f.IFSAL, warnings_unit);
  EXPECT_TRUE(core::same_text(f.NFSAL, f.NFAVS));
  // With both names on the warnings unit nobody uses 31 any more, so it has to be closed and also
  // released for the next assignment, which gets it back below.
  EXPECT_FALSE(core::unit_is_open(31));
  EXPECT_FALSE(input::logical_unit_in_use(31));

  // Back to a file of its own: the warnings file stays open for the warnings.
  input::ASIGES("NFSAL", results("listado.rst"), status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(f.IFSAL, 31);
  // Leaving a shared unit must not close it while another standard file still depends on it.
  EXPECT_EQ(core::unit_of_file(results("VORTANE.avs")), warnings_unit);
  EXPECT_TRUE(fs::exists(core::host_path(results("listado.rst"))));

  // The data file.
  const std::string data = work_ + "Datos/viga.dvt";
  { std::ofstream(core::host_path(data)) << "*CONTROL DEL PROBLEMA\n"; }
  // A data file has to exist already, as the next test shows, whereas an output file such as
  // listado.rst is created by the assignment.
  input::ASIGES("NFENT", data, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(core::trimmed(f.NFENT), data);
  EXPECT_EQ(core::unit_of_file(data), f.IFENT);
  EXPECT_TRUE(input::logical_unit_in_use(f.IFENT));
}

TEST_F(Files, AsigesFailuresLeaveNoHalfAssignedFile) {
  input::iniFichsES("FEnt");
  core::Fichses& f = core::FICHSES;
  int status = 0;
  input::ASIGES("NFENT", work_ + "Datos/falta.dvt", status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(core::trimmed(f.NFENT), "teclado");
  EXPECT_EQ(f.IFENT, 5);

  status = 0;
  input::ASIGES("NFXYZ", "otro", status);
  EXPECT_EQ(status, 1);
  const std::string err = content(results("VORTANE.err"));
  EXPECT_NE(err.find(" ** ERROR ** En unidades lógicas (1100)"_l1), std::string::npos);
  EXPECT_NE(err.find(" *** archivo NFXYZ no definido"), std::string::npos);
  EXPECT_NE(err.find("irrecuperable:       ASIGES"), std::string::npos);

  // Closing the data file later (the shutdown) is no spurious failure.
  core::STATUS = 0;
  // After the failed assignment the data file is still the keyboard, "teclado". Closing it counts
  // as success and leaves the status word at 0.
  EXPECT_EQ(input::CERRARARCH(f.NFENT), 0);
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(Files, FileNameCheck) {
  input::iniFichsES("FEnt");
  struct Row {
    std::string name;
    int result, position, code;
  };
  // The position is the column, counted from 1, of the first dot or blank after the last folder,
  // or one past the end if there is neither: "abc" gives 4, and "../Datos/diez.dvt" gives 9 + 4 +
  // 1 = 14. Up to 95 characters may precede it; 96 give code 2 and none gives code 3.
  const std::vector<Row> rows = {
      {"Vortconf.par", 0, 9, 0},
      {".par", 1, 1, 3},
      {"            ", 1, 1, 3},
      {"abc", 0, 4, 0},
      {"ab cd", 0, 3, 0},
      {std::string(96, 'a') + ".par", 1, 97, 2},
      {std::string(95, 'a') + ".par", 0, 96, 0},
      // The folders of a path are no part of the file's own name.
      {"../Datos/diez.dvt", 0, 14, 0},
      {"/" + std::string(120, 'c') + "/diez.dvt", 0, 127, 0},
      {"Datos/.dvt", 1, 7, 3},
      {"Datos/" + std::string(96, 'a') + ".dvt", 1, 103, 2},
  };
  for (const Row& r : rows) {
    int position = 0, length = 0, code = -1;
    EXPECT_EQ(input::CompruebaNombreArchivo(r.name, position, length, "NO", code), r.result) << r.name;
    EXPECT_EQ(position, r.position) << r.name;
    // The length covers the whole text, folders and trailing blanks included, and is set for
    // refused names too.
    EXPECT_EQ(length, static_cast<int>(r.name.size()));
    EXPECT_EQ(code, r.code) << r.name;
  }
  EXPECT_TRUE(platform::message_boxes().empty());

  int position = 0, length = 0, code = 0;
  // "SI" asks for the message box that "NO" held back for the refused names in the table.
  EXPECT_EQ(input::CompruebaNombreArchivo(".par", position, length, "SI", code), 1);
  ASSERT_EQ(platform::message_boxes().size(), 1u);
  EXPECT_EQ(core::trimmed(platform::message_boxes()[0].text),
            "* ATENCION * Nombre del archivo (.par) demasiado corto");
}

}  // namespace
