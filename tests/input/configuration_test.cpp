/*
 * Exercises the configuration file, the parameter file's switch, the recent-files list and the
 * trace notice against real files in an installation tree. Results travel through shared globals
 * (CONFIGURACION, CARPETAS, ORDENES, FICHSES and STATUS), so tests clear or preset a value
 * wherever a stale one could pass for a result. Tests that save or edit the configuration call
 * REPCON first, which puts the default file in place. Effects are then read back from the written
 * file, the warnings file, the menu texts and the message boxes.
 */
#include "input/configuration.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "input/files.hpp"
#include "installation_fixture.hpp"
#include "input/logical_units.hpp"
#include "platform/menus.hpp"
#include "platform/message_box.hpp"
#include "platform/transcript.hpp"

namespace {

using namespace core::literals;
namespace fs = std::filesystem;

// A fresh installation tree, started up: standard files open, no
// configuration or parameter file yet.
class Configuration : public input_test::InstallationTest {
 protected:
  Configuration() : InstallationTest("vortane_config") {}

  // The base set-up must succeed before iniFichsES runs. ASSERT_NO_FATAL_FAILURE is needed because
  // a fatal failure inside a called function ends only that function.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(InstallationTest::SetUp());
    input::iniFichsES("FEnt");
    ASSERT_EQ(core::STATUS, 0);
  }
  // These globals and the menu texts live as long as the process, so without the reset one test's
  // settings would show up in another.
  void reset_more() override {
    core::ORDENES = {};
    input::CONFIGURACION = {};
    platform::reset_menus();
  }

  std::string config_path() const { return work_ + std::string("Parámetros/Vortconf.par"_l1); }
  std::string parameter_path() const { return work_ + std::string("Parámetros/Vortane.par"_l1); }

  // Flushes the errors and warnings units first, as text still buffered there would be missing
  // from the file. Binary mode keeps CR LF visible to the comparisons. A file that cannot be
  // opened reads as an empty string.
  static std::string content(const std::string& program_path) {
    for (int u : {core::FICHSES.IFERR, core::FICHSES.IFAVS}) core::flush_unit(u);
    std::ifstream in(core::host_path(program_path), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Splits at '\n' only, so a CR stays at the end of its line. A closing '\n' adds no empty last
  // entry.
  static std::vector<std::string> lines_of(const std::string& program_path) {
    std::vector<std::string> out;
    std::istringstream in(content(program_path));
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  // Replaces the whole file. The stream is a temporary that closes at the end of the statement, so
  // the code under test finds the complete text.
  static void write(const std::string& program_path, const std::string& text) {
    std::ofstream(core::host_path(program_path), std::ios::binary) << text;
  }
  std::string warnings() const { return content(work_ + "Resultados/VORTANE.avs"); }

  // Three blanks, then the path padded to 150 between angle brackets: 155 columns for a path that
  // fits its field.
  static std::string path_line(const std::string& path) {
    return "   <" + core::padded(path, 150) + ">";
  }
};

TEST_F(Configuration, FirstStartWritesTheDefaultConfiguration) {
  input::repopa();

  // Sixteen lines, which later tests address by index from 0: 5 is the user file, 7 the working
  // directory, 9 the last data file, 11 the count of recent files and 12 to 15 their paths.
  const std::string expected =
      "CONFIGURACION POR DEFECTO\n"
      "Utilizar configuracion por defecto        <SI>\n"
      "CONFIGURACION DE USUARIO\n"
      "Utilizar configuracion de usuario         <NO>\n"
      "Avisar fallos en configuracion de usuario <NO>\n"
      "archivo de configuracion de usuario       <Vortconf.par>\n"
      "Path del directorio de trabajo del usuario\n" +
      path_line(work_ + "Datos/") + "\n" + std::string("archivo de datos de laúltima ejecución   \n"_l1) +
      path_line("teclado") + "\n" + std::string("últimos cuatro archivos                   \n"_l1) +
      "       0\n" + path_line("") + "\n" + path_line("") + "\n" + path_line("") + "\n" +
      path_line("") + "\n";
  EXPECT_EQ(content(config_path()), expected);
  for (int command : input::kRecentFileCommands) EXPECT_EQ(platform::menu_item_text(command), "  ");

  // No parameter file: the notice, STATUS 1, "En repopa", the switch off.
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(core::ORDENES.MatricesEnArchivo, 0);
  const std::string name = parameter_path();
  ASSERT_EQ(platform::message_boxes().size(), 2u);
  // Both lines of the box are padded to one width, here set by the second: three blanks plus the
  // path. The assertion after it keeps the test to paths that push the box past 40 columns.
  const std::size_t width = name.size() + 3;  // wider than 40
  ASSERT_GT(width, 40u);
  EXPECT_EQ(platform::message_boxes()[0].text,
            core::padded("Falta el archivo de configuración:"_l1, width) + "\r\n" +
                core::padded("   " + name, width));
  EXPECT_EQ(platform::message_boxes()[1].text.substr(0, 9), "En repopa");
  const std::string avs = warnings();
  EXPECT_NE(avs.find(" Falta el archivo de configuración:"_l1), std::string::npos);
  EXPECT_NE(avs.find(" En repopa"), std::string::npos);

  // The data file stays the console: the shutdown's close of it is harmless.
  EXPECT_EQ(core::trimmed(core::FICHSES.NFENT), "teclado");
  // STATUS still holds the 1 left by the absent parameter file. It is cleared so that the check
  // below sees only what the close does.
  core::STATUS = 0;
  EXPECT_EQ(input::CERRARARCH(core::FICHSES.NFENT), 0);
  EXPECT_EQ(core::STATUS, 0);
}

// Round trip: set every field, save, wipe the memory, read again. UltimoArchivo is never assigned
// here; its value follows from the ASIGES call that made viga.dvt the data file.
TEST_F(Configuration, WrittenSettingsReadBackWhole) {
  input::REPCON();
  const std::string data_file = work_ + "Datos/viga.dvt";
  write(data_file, "*CONTROL DEL PROBLEMA\n");
  int status = 0;
  input::ASIGES("NFENT", data_file, status);
  ASSERT_EQ(status, 0);

  // At least 211 characters, well past the 150 of a padded path field, to show that the field
  // grows instead of cutting the name.
  const std::string long_path = root_.string() + "/" + std::string(200, 'p') + "/larga.dvt";
  const std::string accented = work_ + std::string("Datos/pórtico.dvt"_l1);
  input::CONFIGURACION.UsarDefecto = "NO";
  input::CONFIGURACION.UsarUsuario = "SI";
  input::CONFIGURACION.AvisarFallos = "SI";
  input::CONFIGURACION.ArchivoUsuario = "mia.par";
  input::CARPETAS.DirDatos = root_.string() + "/obra/";
  input::CARPETAS.NRecientes = 3;
  input::CARPETAS.Recientes = {data_file, long_path, accented, ""};
  input::GUACON();
  EXPECT_EQ(core::STATUS, 0);

  const auto lines = lines_of(config_path());
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[5], "archivo de configuracion de usuario       <mia.par     >");
  EXPECT_EQ(lines[9], path_line(data_file));
  EXPECT_EQ(lines[11], "       3");
  EXPECT_EQ(lines[13], "   <" + long_path + ">");  // kept whole

  // Wiped so that the values compared below can only have come from the file.
  input::CONFIGURACION = {};
  input::CARPETAS.DirDatos.clear();
  input::CARPETAS.Recientes = {};
  input::CARPETAS.NRecientes = 0;
  input::REPCON();
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(input::CONFIGURACION.UsarDefecto, "NO");
  EXPECT_EQ(input::CONFIGURACION.UsarUsuario, "SI");
  EXPECT_EQ(input::CONFIGURACION.AvisarFallos, "SI");
  EXPECT_EQ(input::CONFIGURACION.ArchivoUsuario, "mia.par");
  EXPECT_EQ(input::CONFIGURACION.UltimoArchivo, data_file);
  EXPECT_EQ(input::CARPETAS.DirDatos, root_.string() + "/obra/");
  EXPECT_EQ(input::CARPETAS.NRecientes, 3);
  EXPECT_EQ(input::CARPETAS.Recientes[0], data_file);
  EXPECT_EQ(input::CARPETAS.Recientes[1], long_path);
  EXPECT_EQ(input::CARPETAS.Recientes[2], accented);
  EXPECT_EQ(input::CARPETAS.Recientes[3], "");
  EXPECT_EQ(core::trimmed(core::FICHSES.NFENT), data_file);  // reading leaves the data file alone
  // Each menu text is the entry's position, a blank and the path. With a count of 3 the fourth
  // command, 40218, shows blanks.
  EXPECT_EQ(platform::menu_item_text(40204), "1 " + data_file);
  EXPECT_EQ(platform::menu_item_text(40217), "3 " + accented);
  EXPECT_EQ(platform::menu_item_text(40218), "  ");
  EXPECT_TRUE(platform::message_boxes().empty());
}

TEST_F(Configuration, PathsBeyondTheirFieldAreCutWithANotice) {
  // 301 characters against a limit of 256, so the value read back is the slash and 255 letters.
  const std::string too_long = "/" + std::string(300, 'q');
  input::REPCON();
  input::CARPETAS.DirDatos = too_long;
  input::GUACON();
  EXPECT_NE(warnings().find("* ATENCION * Texto de más de 256 caracteres; se guarda cortado en Vortconf.par"_l1),
            std::string::npos);
  input::REPCON();
  EXPECT_EQ(input::CARPETAS.DirDatos, too_long.substr(0, 256));
}

TEST_F(Configuration, ReadingHoldsTheCountAndToleratesAShortFile) {
  input::REPCON();
  auto lines = lines_of(config_path());
  ASSERT_EQ(lines.size(), 16u);
  lines[12] = path_line("/a.dvt");
  lines[13] = path_line("/b.dvt");
  // The count is held between 0 and 4, the size of the list: 99 gives 4 and -3 gives 0. Text that
  // is no number gives 0 without raising STATUS, and blanks after the digit are not taken as
  // zeros, so " 2  " is 2.
  for (const auto& [field, count] : std::vector<std::pair<std::string, int>>{
           {"  99", 4}, {"  -3", 0}, {"abcd", 0}, {"    ", 0}, {"   2", 2}, {" 2  ", 2}}) {
    // The count sits right-aligned in eight columns; the four blanks here put the tested field in
    // columns 5 to 8.
    lines[11] = "    " + field;
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    write(config_path(), text);
    input::REPCON();
    EXPECT_EQ(input::CARPETAS.NRecientes, count) << field;
    EXPECT_EQ(core::STATUS, 0);
  }

  // Only the first lines: what is missing keeps its default.
  write(config_path(), "CONFIGURACION POR DEFECTO\nUtilizar configuracion por defecto        <NO>\n");
  // The last pass of the loop left NRecientes at 2, so the 0 expected below shows that the reader
  // restores defaults before reading and does not keep old values.
  input::REPCON();
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(input::CONFIGURACION.UsarDefecto, "NO");
  EXPECT_EQ(input::CONFIGURACION.UsarUsuario, "NO");
  EXPECT_EQ(input::CONFIGURACION.ArchivoUsuario, "Vortconf.par");
  EXPECT_EQ(input::CARPETAS.DirDatos, work_ + "Datos/");
  EXPECT_EQ(input::CARPETAS.NRecientes, 0);
}

// The switch is on the sixth line of the parameter file. The row with lead.substr(1) puts SI in
// columns 34 and 35, one too early, and must read as off. A result of -1 only marks the row whose
// text is replaced in the loop.
TEST_F(Configuration, ParameterFileSwitchIsSiInColumns35And36) {
  struct Row {
    std::string line6;
    int result;
  };
  const std::string lead(34, '.');
  const std::vector<Row> rows = {
      {lead + "SI", 1},
      {lead + "SI resto", 1},
      {lead + "si", 0},  // case-sensitive
      {lead + "Si", 0},
      {lead.substr(1) + "SI", 0},
      {lead + "NO", 0},
      {"", 0},
      // Read as UTF-8: the accented characters count as one column each.
      {"Matrices de resultados en archivo", -1},
  };
  for (const Row& r : rows) {
    std::string line6 = r.line6;
    int expected = r.result;
    if (expected == -1) {
      // SI stands in columns 35 and 36 when counted in characters. Counted in bytes it would start
      // at 37, as the two accented letters take two bytes each.
      line6 = "Matrices en archivo (sí o no): ñ  SI";  // UTF-8 bytes in the source
      expected = 1;
    }
    write(parameter_path(),
          "Vortane\nparametros\nde la instalacion\n" + std::string(34, ' ') + " 1\n" +
              std::string(34, ' ') + " 0\n" + line6 + "\n" + std::string(20, ' ') + "ES\n");
    core::STATUS = 0;
    // Preset to the opposite of the expected value, so a repopa that left the switch untouched
    // would fail.
    core::ORDENES.MatricesEnArchivo = 1 - expected;
    input::repopa();
    EXPECT_EQ(core::ORDENES.MatricesEnArchivo, expected) << line6;
    EXPECT_EQ(core::STATUS, 0) << line6;
    EXPECT_FALSE(core::unit_is_open(1));
  }

  // A file shorter than its layout leaves the switch off without a failure.
  write(parameter_path(), "Vortane\n");
  // Preset to 1 so that the 0 must come from repopa. A short file keeps STATUS at 0, unlike an
  // absent one, which sets it to 1.
  core::ORDENES.MatricesEnArchivo = 1;
  input::repopa();
  EXPECT_EQ(core::ORDENES.MatricesEnArchivo, 0);
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(Configuration, RecentFilesKeepTheNewestFirst) {
  input::REPCON();
  for (const char* name : {"/d/a.dvt", "/d/b.dvt", "/d/c.dvt", "/d/d.dvt"}) input::ArchivosRecientes(name);
  auto& r = input::CARPETAS.Recientes;
  EXPECT_EQ(input::CARPETAS.NRecientes, 4);
  EXPECT_EQ(r, (std::array<std::string, 4>{"/d/d.dvt", "/d/c.dvt", "/d/b.dvt", "/d/a.dvt"}));

  // The blanks after the name do not make it a new entry. Only the entries above the old position
  // move down: d, c, b, a becomes b, d, c, a.
  input::ArchivosRecientes("/d/b.dvt   ");  // entry 3 moves to the top; entry 4 stays
  EXPECT_EQ(r, (std::array<std::string, 4>{"/d/b.dvt", "/d/d.dvt", "/d/c.dvt", "/d/a.dvt"}));
  input::ArchivosRecientes("/d/b.dvt");  // already the newest
  EXPECT_EQ(r, (std::array<std::string, 4>{"/d/b.dvt", "/d/d.dvt", "/d/c.dvt", "/d/a.dvt"}));
  input::ArchivosRecientes("/d/e.dvt");  // a fifth name drops the oldest
  EXPECT_EQ(r, (std::array<std::string, 4>{"/d/e.dvt", "/d/b.dvt", "/d/d.dvt", "/d/c.dvt"}));
  EXPECT_EQ(input::CARPETAS.NRecientes, 4);
  // These words do not count as file names, so the list stays as it was; "teclado" is the name the
  // console has as data file.
  for (const char* word : {"teclado", "keyboard", "Act"}) input::ArchivosRecientes(word);
  EXPECT_EQ(r, (std::array<std::string, 4>{"/d/e.dvt", "/d/b.dvt", "/d/d.dvt", "/d/c.dvt"}));

  EXPECT_EQ(platform::menu_item_text(40204), "1 /d/e.dvt");
  EXPECT_EQ(platform::menu_item_text(40216), "2 /d/b.dvt");
  EXPECT_EQ(platform::menu_item_text(40217), "3 /d/d.dvt");
  EXPECT_EQ(platform::menu_item_text(40218), "4 /d/c.dvt");
  EXPECT_EQ(platform::transcript().back(), "Menu: 40218 texto: 4 /d/c.dvt");

  // A short list shows two blanks past its count.
  input::CARPETAS = {};
  // Command 40216 still showed "2 /d/b.dvt" from the longer list, so its blanks prove that unused
  // entries are rewritten too.
  input::ArchivosRecientes("/d/x.dvt");
  EXPECT_EQ(input::CARPETAS.NRecientes, 1);
  EXPECT_EQ(platform::menu_item_text(40204), "1 /d/x.dvt");
  EXPECT_EQ(platform::menu_item_text(40216), "  ");
}

TEST_F(Configuration, PasaPorWritesOnlyAtLevelOneOrLess) {
  input::PasaPor("DibujaGrafica", 2);
  EXPECT_EQ(warnings(), "");
  input::PasaPor("DibujaGrafica  ", 1);
  // Searching backwards from position 0 can match only at the start, so 0 means that the file
  // begins with this text. The blanks after the name passed in are dropped.
  EXPECT_EQ(warnings().rfind(" Pasa por: DibujaGrafica\r\n", 0), 0u);
  const auto avs = lines_of(work_ + "Resultados/VORTANE.avs");
  ASSERT_EQ(avs.size(), 3u);  // the text with its CR LF, then the blank line
  EXPECT_EQ(core::trimmed(avs[2]), "");
  EXPECT_TRUE(platform::message_boxes().empty());
}

}  // namespace
