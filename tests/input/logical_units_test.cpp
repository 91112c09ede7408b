/*
 * Checks how file names are turned into logical units: opening, creating and closing by name, the
 * words that stand for the console, and the refusals. The fixture clears the unit table and the
 * status word, opens an errors file and a warnings file, and moves into a temporary folder. A test
 * then makes its calls and judges them by the return value, the unit handed back, core::STATUS and
 * the records left in those two files. Since the table and the status word are global, they are
 * reset both before and after a test.
 */
#include "input/logical_units.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "platform/message_box.hpp"
#include "standard_files.hpp"

namespace {

using namespace core::literals;
namespace fs = std::filesystem;

// Both numbers lie outside the range 31 to 45 that is handed out, so the fixture's own files take
// none of the units being counted.
constexpr int kErr = 71, kAvs = 72;

// A temporary folder that is also the current folder (console words are
// relative names), with the errors and warnings files open.
class LogicalUnits : public testing::Test {
 protected:
  // FICHSES is cleared before the files are opened and IFEVD is set after that, so the clearing
  // cannot undo it. The old folder is noted before the move, for TearDown to return to.
  void SetUp() override {
    input::reset_logical_units();
    core::FICHSES = {};
    core::STATUS = 0;
    core::ESTADO = {};
    ASSERT_NO_FATAL_FAILURE(files_.open());
    old_cwd_ = fs::current_path();
    fs::current_path(files_.dir());
    // IFEVD shares the warnings unit, so what is written to it is found with records(kAvs).
    core::FICHSES.IFEVD = kAvs;
  }

  void TearDown() override {
    input::reset_logical_units();
    core::FICHSES = {};
    core::STATUS = 0;
    // The process leaves the temporary folder before files_.close() deals with it.
    fs::current_path(old_cwd_);
    files_.close();
  }

  std::string path(const std::string& name) const { return files_.path(name); }

  std::vector<std::string> records(int unit) { return files_.records(unit); }

  // First record of an error or notice: header(2000) gives the fixed text followed by "(2000)".
  // The text goes through _l1 so that its accented letter compares equal to the byte in the file.
  static std::string header(int code) {
    return " " + std::string("** ERROR ** En unidades lógicas ("_l1) + std::to_string(code) + ")";
  }

  testsupport::StandardFiles files_{"vortane_units", {.err = kErr, .avs = kAvs}, testsupport::kLeavesByKind};
  fs::path old_cwd_;
};

TEST_F(LogicalUnits, HandsOutUnits31To45ThenRefusesTheSixteenth) {
  for (int k = 0; k < 15; ++k) {
    int unit = 0;
    ASSERT_EQ(input::CREARARCH(path("f" + std::to_string(k)), "F", unit), 0);
    EXPECT_EQ(unit, 31 + k);
  }
  // The value -7 is one no call hands out; finding it again proves that a refused call leaves the
  // caller's variable alone.
  int unit = -7;
  EXPECT_EQ(input::CREARARCH(path("f15"), "F", unit), 1);
  EXPECT_EQ(unit, -7);
  EXPECT_FALSE(fs::exists(path("f15")));
  const auto err = records(kErr);
  ASSERT_EQ(err.size(), 3u);
  EXPECT_EQ(err[0], header(2000));
  EXPECT_EQ(err[1], "    No hay unidades libres");
  EXPECT_EQ(err[2], "           Durante la apertura de " + path("f15"));

  // A freed unit is the first handed out again.
  ASSERT_EQ(input::CERRARARCH(path("f3")), 0);
  // f3 was the fourth file, k = 3, and so held unit 31 + 3 = 34.
  EXPECT_FALSE(input::logical_unit_in_use(34));
  ASSERT_EQ(input::CREARARCH(path("f15"), "F", unit), 0);
  EXPECT_EQ(unit, 34);
}

TEST_F(LogicalUnits, ConsoleWordsStandForTheConsoleUnits) {
  struct Row {
    std::string name;
    int unit;  // 0: an ordinary file
  };
  // In these rows the Spanish words match by their beginning (tecladoX.dvt, Pantallas.txt), the
  // English ones only whole (SCREENS and screen.txt are files). Capitals may be none, all or just
  // the first, so tEclado is an ordinary name.
  const std::vector<Row> rows = {
      {"teclado", 5},       {"TECLADO", 5},  {"Teclado", 5},   {"tecladoX.dvt", 5},
      {"Pantallas.txt", 6}, {"PANTALLA", 6}, {"SCREEN", 6},    {"Screen", 6},
      {"keyboard", 5},      {"SCREENS", 0},  {"tEclado", 0},   {"screen.txt", 0},
      {"", 0},              {"TECLA", 0},
  };
  for (const Row& r : rows) {
    int unit = 0;
    EXPECT_EQ(input::ESCONSOLA(r.name, unit), r.unit ? 1 : 0) << r.name;
    if (r.unit) {
      EXPECT_EQ(unit, r.unit) << r.name;
    }
  }

  int unit = 0;
  ASSERT_EQ(input::CREARARCH("Pantallas.txt", "F", unit), 0);
  EXPECT_EQ(unit, 6);
  EXPECT_FALSE(fs::exists(path("Pantallas.txt")));
  ASSERT_EQ(input::ABRIRARCH("teclado", "F", unit), 0);
  EXPECT_EQ(unit, 5);
  EXPECT_EQ(input::CERRARARCH("teclado"), 0);
  EXPECT_EQ(core::STATUS, 0);
  ASSERT_EQ(input::CREARARCH("SCREENS", "F", unit), 0);  // an ordinary file, in the current folder
  // Getting 31, the first of the range, also shows that the console words before it used up no
  // unit.
  EXPECT_EQ(unit, 31);
  EXPECT_TRUE(fs::exists(path("SCREENS")));
  EXPECT_TRUE(records(kErr).empty());
}

TEST_F(LogicalUnits, OpenFileIsFoundByNameAndClosedOnce) {
  { std::ofstream(path("datos.dvt")) << "linea\n"; }
  // The second open must give back the unit the file already has; unit 32 staying free proves that
  // no second one was taken.
  int a = 0, b = 0;
  ASSERT_EQ(input::ABRIRARCH(path("datos.dvt"), "F", a), 0);
  ASSERT_EQ(input::ABRIRARCH(path("datos.dvt"), "F", b), 0);
  EXPECT_EQ(a, 31);
  EXPECT_EQ(b, 31);
  EXPECT_FALSE(input::logical_unit_in_use(32));
  std::string record;
  ASSERT_EQ(core::read_record(a, record), 0);
  EXPECT_EQ(record, "linea");

  // The name comes with blanks up to 256 characters and must still match the shorter one used to
  // open the file.
  EXPECT_EQ(input::CERRARARCH(core::padded(path("datos.dvt"), 256)), 0);
  EXPECT_FALSE(core::unit_is_open(31));
  EXPECT_FALSE(input::logical_unit_in_use(31));
  EXPECT_TRUE(fs::exists(path("datos.dvt")));  // kept

  // Closing a file that exists but is not open does nothing.
  EXPECT_EQ(input::CERRARARCH(path("datos.dvt")), 0);
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_TRUE(records(kErr).empty());
  EXPECT_TRUE(records(kAvs).empty());
}

TEST_F(LogicalUnits, ClosingAMissingFileIsANoticeAndStatus1) {
  // The call itself returns 0; a caller learns of the missing file through STATUS 1 and notice
  // 1200, which goes to the warnings and not to the errors.
  EXPECT_EQ(input::CERRARARCH(path("nada.dvt")), 0);
  EXPECT_EQ(core::STATUS, 1);
  const auto avs = records(kAvs);
  ASSERT_EQ(avs.size(), 2u);
  EXPECT_EQ(core::trimmed(avs[0]), header(1200));
  EXPECT_EQ(core::trimmed(avs[1]), "    El archivo:" + path("nada.dvt") + " no existe");
  EXPECT_TRUE(records(kErr).empty());
}

TEST_F(LogicalUnits, UnilogRefusesForeignUnitsAndOrders) {
  // Unit 12 is outside the range and is refused before the order matters; the second call has an
  // unknown order instead. Each refusal writes two records.
  int unit = 12;
  EXPECT_EQ(input::UNILOG("CERRAR", unit), 1);
  unit = 0;
  EXPECT_EQ(input::UNILOG("BORRAR", unit), 1);
  const auto err = records(kErr);
  ASSERT_EQ(err.size(), 4u);
  EXPECT_EQ(err[0], header(2010));
  EXPECT_NE(err[1].find("   Unidad "), std::string::npos);
  EXPECT_NE(err[1].find(" 12"), std::string::npos);
  EXPECT_NE(err[1].find(" inexistente"), std::string::npos);
  EXPECT_EQ(err[2], header(2020));
  EXPECT_EQ(err[3], "    Operacion incorrecta para UNILOG: BORRAR");
}

// Every failed open gives its unit back, so failures never use up the units.
TEST_F(LogicalUnits, FailedOpensGiveTheUnitBack) {
  { std::ofstream(path("hay.txt")) << "x\n"; }
  const std::string nowhere = path("no_existe/fichero.txt");
  const std::string long_name = path(std::string(70, 'n'));
  int unit = 0;
  // Four failures a round make 80 in all. Even if a single kind lost its unit, 20 rounds would
  // exhaust the 15 units.
  for (int round = 0; round < 20; ++round) {
    EXPECT_EQ(input::CREARARCH(path("x.txt"), "X", unit), 1);
    EXPECT_EQ(input::ABRIRARCH(path("hay.txt"), "X", unit), 1);
    EXPECT_EQ(input::CREARARCH(nowhere, "F", unit), 1);
    EXPECT_EQ(input::ABRIRARCH(long_name, "F", unit), 1);
  }
  for (int u = 31; u <= 45; ++u) EXPECT_FALSE(input::logical_unit_in_use(u)) << u;
  EXPECT_FALSE(core::unit_is_open(31));

  const auto err = records(kErr);
  // Only the first round is examined: 2 + 2 + 3 + 2 records, one group for each kind of failure.
  ASSERT_GE(err.size(), 9u);
  EXPECT_EQ(err[0], header(1010));
  EXPECT_EQ(err[1], "    Forma incorrecta (X) para el archivo " + path("x.txt"));
  EXPECT_EQ(err[2], header(1130));
  EXPECT_EQ(err[4], header(1000));
  // rfind with position 0 tests the beginning only, leaving the number in parentheses free.
  EXPECT_EQ(err[5].rfind("    Fallo en open de " + nowhere + " (", 0), 0u) << err[5];
  EXPECT_EQ(err[6], "    No existe");  // the reason, in words
  EXPECT_EQ(err[7], header(1100));
  EXPECT_EQ(err[8], "    El archivo " + long_name + " no existe");  // the name whole

  ASSERT_EQ(input::CREARARCH(path("x.txt"), "U", unit), 0);
  EXPECT_EQ(unit, 31);
}

// The errors file may be the very file that cannot be opened: the lines of
// the failure then reach the user in a box, file and reason included.
TEST_F(LogicalUnits, BeforeTheErrorsFileIsOpenAFailureIsABoxThatNamesTheFile) {
  core::FICHSES.IFERR = -1;
  // The list of boxes outlives a test, so it is emptied before counting.
  platform::clear_message_boxes();
  const std::string nowhere = path("no_existe/VORTANE.err");
  int unit = 0;
  EXPECT_EQ(input::CREARARCH(nowhere, "F", unit), 1);
  ASSERT_EQ(platform::message_boxes().size(), 1u);
  const std::string box = platform::message_boxes()[0].text;
  EXPECT_EQ(box.rfind(header(1000), 0), 0u) << box;
  EXPECT_NE(box.find("    Fallo en open de " + nowhere + " ("), std::string::npos) << box;
  EXPECT_NE(box.find("    No existe"), std::string::npos) << box;
}

TEST_F(LogicalUnits, UnitsConnectedByNumberAreNotHandedOut) {
  // Another service opens unit 31 directly (as the genetic algorithm does with 45).
  ASSERT_EQ(core::open_unit(31, path("directo.txt"), core::OpenStatus::Replace, core::Form::Formatted), 0);
  int unit = 0;
  ASSERT_EQ(input::CREARARCH(path("a.txt"), "F", unit), 0);
  // Unit 31 is free in the table of names but connected in core, so the search has to ask both and
  // go on to 32.
  EXPECT_EQ(unit, 32);
  core::close_unit(31);
}

TEST_F(LogicalUnits, AFileDeletedWhileOpenIsStillClosed) {
  int unit = 0;
  ASSERT_EQ(input::CREARARCH(path("borrado.txt"), "F", unit), 0);
  fs::remove(path("borrado.txt"));
  // The open connection has to be looked up before the file on disk; otherwise the name would
  // count as missing and the unit would stay taken.
  EXPECT_EQ(input::CERRARARCH(path("borrado.txt")), 0);
  EXPECT_FALSE(core::unit_is_open(unit));
  EXPECT_FALSE(input::logical_unit_in_use(unit));
}

}  // namespace
