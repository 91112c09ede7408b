/*
 * Tests the services that find a header line in a data file, copy the lines after it into the pool
 * array "BLOQUE" or into another file, and look up, list or delete what was copied. The file tests
 * write small inputs, then compare the return code, the status argument and the place where the
 * file was left, which they learn by reading its next line. Notices are checked by reading the
 * errors file back. A base fixture resets the reader state and the pool, and a derived one starts
 * from a block already copied. File position and error records carry over between calls, so the
 * order of the checks inside a test matters.
 */
#include "input/block_services.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "input/data_line.hpp"
#include "input/general_params.hpp"
#include "input/line_items.hpp"
#include "input/logical_units.hpp"
#include "input/switches.hpp"
#include "reader_state.hpp"
#include "standard_files.hpp"

namespace {

using namespace core::literals;
namespace fs = std::filesystem;

// Unit numbers given to the standard output files through files_ below. errors() reads the first,
// and the data check and listing tests read the last.
constexpr int kErr = 65, kAvs = 66, kEvd = 67;

// Data files written from strings in a temporary folder, the standard
// output files open and a fresh pool.
class BlockServices : public testing::Test {
 protected:
  // The pool, the switches and the current line are globals, so each test must put them in a known
  // state. A fatal failure inside start_reader_test would return from that function alone; the
  // macro makes SetUp stop too.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(input_test::start_reader_test(files_));
    ASSERT_EQ(core::INIMD(), 0);
    core::UNIMD();
    input::PARAM_GEN.clear();
    input::INTERRUPTORES = {};
    input::LINEA_DATOS.assignments_off = 0;
    input::LINEA_DATOS.executing = 1;
  }

  void TearDown() override {
    input_test::finish_reader_test(files_);
    // Cleared again here because a test may turn a switch on, as the data check test does with
    // CHEDAT.
    input::INTERRUPTORES = {};
  }

  std::string out_path(int unit) const { return files_.path(unit); }

  // Writes a data file of the given lines and gives its path.
  std::string data(const std::string& name, const std::vector<std::string>& lines) {
    // The same name gives the same path, so a second call with it rewrites the file. Binary mode
    // keeps the bytes as given, and an empty list of lines leaves an empty file.
    const std::string p = files_.path(name);
    std::ofstream out(p, std::ios::binary);
    for (const std::string& l : lines) out << l << '\n';
    return p;
  }

  std::vector<std::string> records(int unit) {
    // The unit is still open for writing while a second stream reads the file, so its pending
    // records must be flushed first or the last ones could be missed.
    core::flush_unit(unit);
    std::ifstream in(out_path(unit), std::ios::binary);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(std::string(core::trimmed(line)));
    return out;
  }
  // The records of the errors file without their leading and trailing blanks.
  std::vector<std::string> errors() {
    std::vector<std::string> r = records(kErr);
    // A line of blanks has no first non-blank, so find gives npos and the whole line is erased,
    // leaving an empty string.
    for (std::string& l : r) l.erase(0, l.find_first_not_of(' ') == std::string::npos ? l.size() : l.find_first_not_of(' '));
    return r;
  }
  // Compares whole lines, not parts of them, against every record written since the test began.
  // Use the last records instead when the order or the number of notices matters.
  bool error_has(std::string_view line) {
    const auto r = errors();
    return std::find(r.begin(), r.end(), line) != r.end();
  }

  // The next line of the file as the caller would read it, trailing blanks dropped.
  static std::string next_line(const std::string& file) {
    // Reads through the unit the file is already open on, so this check consumes a line: the next
    // search or read starts one line further on.
    const int unit = core::unit_of_file(file);
    std::string r;
    if (core::read_record(unit, r) != 0) return "<eof>";
    return std::string(core::trimmed(r));
  }

  static std::vector<std::string> bloque() {
    std::vector<std::string> rows;
    int nf = 0, nc = 0, np = 0, length = 0, flag = 0;
    std::string type;
    core::EXISTE("BLOQUE", flag);
    if (flag == 0) return {"<none>"};
    core::TAMANO("BLOQUE", nf, nc, np, type, length);
    // The array comes back as one run of 80 characters a row: with 2 rows the buffer holds 160 and
    // row 1 starts at offset 80.
    std::string all(static_cast<std::size_t>(nf) * 80, ' ');
    core::LECMDA("BLOQUE", std::span<char>(all.data(), all.size()), 80);
    for (int r = 0; r < nf; ++r)
      rows.push_back(std::string(core::trimmed(std::string_view(all).substr(r * 80u, 80))));
    return rows;
  }

  int search(const std::string& file, std::string_view instruction, std::string_view mode,
             std::string_view initial = "//", std::string_view finals = "//", int message = 0) {
    // status starts at -1, a value no test expects, so a call that leaves it unset shows up. The
    // helper requires a zero return code; tests of refused arguments call BuscaBloque directly.
    int unit = 0, status = -1;
    EXPECT_EQ(input::BuscaBloque(file, instruction, initial, finals, mode, unit, message, status), 0);
    EXPECT_EQ(unit, core::unit_of_file(file));
    return status;
  }

  int copy(const std::string& file, std::string_view initial, std::string_view finals,
           std::string_view mode = "TEXTO", int message = 0) {
    // Here too the return code must be 0, while outcomes such as texts not found are told by the
    // status that the helper returns.
    int status = -1;
    EXPECT_EQ(input::CopiaBloque(file, "BLOQUE", initial, finals, mode, message, status), 0);
    return status;
  }

  testsupport::StandardFiles files_{"vortane_blocks", {.err = kErr, .avs = kAvs, .evd = kEvd}};
};

// Columns count from 1: column 80 puts 79 blanks before the text. A column below 1 would turn into
// a huge unsigned length.
std::string at_column(int column, std::string_view text) {
  return std::string(static_cast<std::size_t>(column - 1), ' ') + std::string(text);
}

TEST_F(BlockServices, LocationModes) {
  // Status 0 is found, 1 not found. The cases separate the modes: LINEA wants the header alone,
  // with just blanks, tabs and commas around it; TEXTO accepts it anywhere before a "!"; TEXTOC
  // also wants it to stand as a separate word, so ">RENUMERACIONX" and "a>RENUMERACION" fail.
  const struct {
    const char* line;
    const char* instruction;
    const char* mode;
    int status;
  } cases[] = {
      {"  >TIPO DE ANALISIS ,\t,", ">TIPO DE ANALISIS", "LINEA", 0},
      {">TIPO DE ANALISIS ! con comentario", ">TIPO DE ANALISIS", "LINEA", 1},
      {">TIPO DE ANALISIS LINEAL", ">TIPO DE ANALISIS", "LINEA", 1},
      {">TIPO DE ANALISIS LINEAL", ">TIPO DE ANALISIS", "TEXTO", 0},
      {">RENUMERACIONX", ">RENUMERACION", "TEXTOC", 1},
      {">RENUMERACION 3", ">RENUMERACION", "TEXTOC", 0},
      {"a>RENUMERACION 3", ">RENUMERACION", "TEXTOC", 1},
      {"x >RENUMERACION >RENUMERACIONES", ">RENUMERACION", "TEXTOC", 0},
      {"! >COORDENADAS", ">COORDENADAS", "TEXTO", 1},
      {"datos ! >COORDENADAS", ">COORDENADAS", "TEXTO", 1},
      {">COORDENADAS ! otra", ">COORDENADAS", "TEXTO", 0},
      {"*PARAMETROS DE DISEÑO", "*PARAMETROS DE DISE", "TEXTO", 0},  // a prefix finds a family
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Each case has its own file, so neither the position nor the lines remembered from one case
    // can influence another.
    const std::string f = data("m" + std::to_string(++n) + ".dvt", {"inicio", c.line, "fin"});
    EXPECT_EQ(search(f, c.instruction, c.mode), c.status);
    input::CERRARARCH(f);
  }

  // A header ending in column 80 is seen; columns after 80 never are.
  const std::string edge = data("edge.dvt", {at_column(69, ">COORDENADAS"), at_column(78, ">NUDOS")});
  // ">COORDENADAS" has 12 characters and fills columns 69 to 80. ">NUDOS" starts at 78 and would
  // need column 83, so no more than ">NU" lies within the 80 columns.
  EXPECT_EQ(search(edge, ">COORDENADAS", "LINEA"), 0);
  EXPECT_EQ(search(edge, ">NUDOS", "TEXTO"), 1);
}

TEST_F(BlockServices, AnInvalidModeIsAnErrorOnlyWhenSomethingMatches) {
  const std::string f = data("a.dvt", {"*PARAMETROS GENERALES", ">A"});
  int unit = 0, status = -1;
  // Nothing matches ">NADA", so the mode is not judged and the call ends as a plain not found,
  // with return code 0 and status 1.
  EXPECT_EQ(input::BuscaBloque(f, ">NADA", "//", "//", "RARO", unit, 0, status), 0);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(input::BuscaBloque(f, ">A", "//", "//", "RARO", unit, 0, status), 1);
  EXPECT_TRUE(error_has("** ERROR **. Parametro RARO incorrecto."));
  EXPECT_TRUE(error_has("Validos TEXTO, TEXTOC, LINEA"));
  // With an initial text the complaint has another wording, with accents and without the comma
  // before LINEA. That is what lets these two checks pass on new records and not on those of the
  // previous call.
  EXPECT_EQ(input::BuscaBloque(f, ">A", ".*PARAMETROS.", "//", "RARO", unit, 0, status), 1);
  EXPECT_TRUE(error_has("**ERROR**. Parámetro RARO incorrecto."_l1));
  EXPECT_TRUE(error_has("Válidos TEXTO, TEXTOC LINEA"_l1));
}

TEST_F(BlockServices, TextListsOutOfRange) {
  const std::string f = data("l.dvt", {">A", "B"});
  // Two limits with their own codes: 1600 for the length of the whole list, which is refused at 81
  // characters and at 1, and 1550 for one text, refused here at 41 characters.
  const struct {
    std::string list;
    int code;
  } cases[] = {
      {"." + std::string(79, 'x') + ".", 1600},  // 81 characters
      {"/", 1600},
      {"." + std::string(41, 'x') + ".", 1550},
  };
  for (const auto& c : cases) {
    int unit = 0, status = -1;
    EXPECT_EQ(input::BuscaBloque(f, ">A", c.list, "//", "TEXTO", unit, 0, status), 1);
    EXPECT_TRUE(error_has(std::string("** ERROR ** En unidades lógicas ("_l1) + std::to_string(c.code) + ")"));
  }
  EXPECT_TRUE(error_has("Subtexto           1  fuera de rango"));
  // A sixth text is ignored, however long.
  int unit = 0, status = -1;
  EXPECT_EQ(input::BuscaBloque(f, "B", ".1.2.3.4.5." + std::string(60, 'x') + ".", "//", "TEXTO",
                               unit, 0, status), 0);
  // The list is 11 + 60 + 1 = 72 characters, so its total length is accepted. None of the texts
  // "1" to "5" is in the file, hence status 2, initial texts not found.
  EXPECT_EQ(status, 2);
  // One delimiter alone is too short to be a list. The way to give no texts is "//".
  EXPECT_EQ(input::BuscaBloque(f, ">A", ".", "//", "TEXTO", unit, 0, status), 1);
}

TEST_F(BlockServices, SearchesPositionTheFile) {
  // The searches below share this file and each starts where the previous check left it, so moving
  // or removing one changes what the following ones test.
  const std::string f = data("s.dvt", {"*CONTROL", " IDPR x", ">COORDENADAS", " 1 0 0", ">NUDOS",
                                       " 2", "*FIN", ">CARGAS", " 3"});
  EXPECT_EQ(search(f, ">NUDOS", "TEXTO"), 0);
  // A successful search leaves the file just after the matching line, ready for the caller to read
  // the data under the header.
  EXPECT_EQ(next_line(f), " 2");
  // Before the current position: found in the second pass.
  EXPECT_EQ(search(f, ">COORDENADAS", "LINEA"), 0);
  EXPECT_EQ(next_line(f), " 1 0 0");

  // A final text ends the pass, then the second pass from the first line;
  // the file is left before the line that ended it.
  EXPECT_EQ(search(f, ">CARGAS", "TEXTO", "//", ".*."), 1);
  // The first pass ran from ">NUDOS" to "*FIN", where the final text stopped it. The second
  // stopped at once on "*CONTROL", the first line, so ">CARGAS" was never reached.
  EXPECT_EQ(next_line(f), "*CONTROL");
  // With initial texts there is no second pass.
  EXPECT_EQ(search(f, ">NUDOS", "TEXTO", ".*CONTROL."), 0);
  EXPECT_EQ(next_line(f), " 2");
  EXPECT_EQ(search(f, "IDPR", "TEXTO", ".>CARGAS."), 1);
  EXPECT_EQ(next_line(f), "<eof>");

  // Initial texts are sought cyclically; not found is status 2 with the notice.
  EXPECT_EQ(search(f, " 3", "TEXTO", ".>NADA.>TAMPOCO.", "//", 1), 2);
  // Notices are counted from the end because the errors file keeps the earlier records of the
  // test.
  const auto e = errors();
  ASSERT_GE(e.size(), 3u);
  EXPECT_EQ(e[e.size() - 3], "* ATENCION * Textos iniciales no encontrados");
  EXPECT_EQ(e[e.size() - 2], ">NADA , >TAMPOCO ,");
  EXPECT_EQ(e[e.size() - 1], "en el archivo " + f);
  EXPECT_EQ(search(f, " IDPR", "TEXTO", ".*FIN.*CONTROL."), 0);  // the first in the file wins
  // Had "*FIN" been taken because it is listed first, " IDPR" would lie behind it and the search
  // would have failed.
  EXPECT_EQ(next_line(f), ">COORDENADAS");

  EXPECT_EQ(search(f, ">VIGAS", "TEXTO", "//", "//", 1), 1);
  // Left at the end of the file: a step back only forgets the end.
  EXPECT_EQ(core::backspace_unit(core::unit_of_file(f)), 0);
  EXPECT_EQ(next_line(f), "<eof>");
  const auto e2 = errors();
  EXPECT_EQ(e2[e2.size() - 2], "* ATENCION * Texto >VIGAS no encontrado en el archivo:");
  EXPECT_EQ(e2.back(), f);
}

// A "*" in column 80 ends the instruction search of a search but not a copy.
TEST_F(BlockServices, FinalTextInColumn80) {
  const std::string f = data("c80.dvt", {">A", at_column(80, "*"), ">B", " 1"});
  EXPECT_EQ(search(f, ">B", "TEXTO", ".>A.", ".*."), 1);
  // The copy passes over the same star and stops at ">B", so the star line becomes the single row.
  // Had the star ended the copy, there would be no "BLOQUE".
  EXPECT_EQ(copy(f, ".>A.", ".*.>."), 0);
  EXPECT_EQ(bloque(), (std::vector<std::string>{at_column(80, "*")}));
}

TEST_F(BlockServices, CopyOfASubBlock) {
  const std::string f = data("p.dvt", {
                                          "*PARAMETROS DE ANALISIS",
                                          ">TIPO DE ANALISIS",
                                          " TIPAN = LINE  ! comentario con * y >",
                                          " TITU \"a * b > c\"",
                                          "",
                                          ">OTRO",
                                          " X 1",
                                      });
  // Gives the reader a current line of its own before the copy, so that the checks on item 1
  // further down can tell what the copy does to it.
  input::LINEA_DATOS.set_line("*PARAMETROS DE ANALISIS");
  input::AnalizaLinea();
  // One initial text that matches is enough: ">TIPO_ANALISIS" is not in the file, the second
  // spelling is.
  EXPECT_EQ(copy(f, ".>TIPO_ANALISIS.>TIPO DE ANALISIS.", ".*.>.EOF.", "LINEA"), 0);
  // The "*" and ">" after "!" or inside quotes do not end the copy, and the blank line is kept as
  // a row. The first line that ends it is ">OTRO".
  EXPECT_EQ(bloque(), (std::vector<std::string>{" TIPAN = LINE  ! comentario con * y >",
                                                " TITU \"a * b > c\"", ""}));
  EXPECT_EQ(next_line(f), ">OTRO");  // the next reader sees the final line
  // The header line read by the copy is never the reader's current line.
  EXPECT_TRUE(input::LINEA_DATOS.item(1).kind_is("ALFA"));
  // Item 1 holds neither the text set above nor the header that the copy matched.
  EXPECT_EQ(core::trimmed(input::LINEA_DATOS.item(1).text80()), "XXXX");

  // A value written as a product ends the copy at its line.
  const std::string g = data("q.dvt", {">A", " NINC 2", " FACM 2*L", " TOLC 1"});
  // Final texts are sought anywhere in the line, so the "*" of "2*L" counts as one. " TOLC 1" is
  // lost as well, though the status is still 0.
  EXPECT_EQ(copy(g, ".>A.", ".*.>.EOF."), 0);
  EXPECT_EQ(bloque(), (std::vector<std::string>{" NINC 2"}));

  // A header followed directly by the next one copies nothing: no "BLOQUE".
  EXPECT_EQ(copy(f, ".*PARAMETROS.", ".*.>.EOF."), 0);
  // An empty copy succeeds with status 0, so a caller can't tell from the status that there is no
  // array to look in.
  EXPECT_EQ(bloque(), (std::vector<std::string>{"<none>"}));
  int i = 0, status = -1;
  // Looking up a value without a "BLOQUE" is an error with return code 1, unlike an identifier
  // missing from an existing block, which gives status 1.
  EXPECT_EQ(input::VarBloqueE("TIPAN", i, 0, status), 1);
  EXPECT_TRUE(error_has("** ERROR ** En unidades lógicas (1720)"_l1));
  EXPECT_TRUE(error_has("Bloque alfanumerico BLOQUE no definido"));
}

TEST_F(BlockServices, CopyToTheEndOfTheFile) {
  const std::string f = data("e.dvt", {"*CONTROL", ">ULTIMO", " a 1", " b 2"});
  // Reaching the end of the file is a normal end when the list has EOF, in either case, or when
  // there are no final texts. Otherwise the status is 3, but the rows are copied all the same.
  // That case must stay last, since its notice is read below as the last three records.
  const struct {
    const char* finals;
    int status;
  } cases[] = {{".*.>.EOF.", 0}, {".*.>.eof.", 0}, {".EOF.", 0}, {"//", 0}, {".*.>.", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.finals);
    EXPECT_EQ(copy(f, ".>ULTIMO.", c.finals, "TEXTO", 1), c.status);
    EXPECT_EQ(bloque(), (std::vector<std::string>{" a 1", " b 2"}));
    EXPECT_EQ(next_line(f), "*CONTROL");  // back at the first line
  }
  const auto e = errors();
  ASSERT_GE(e.size(), 3u);
  EXPECT_EQ(e[e.size() - 3], "* ATENCION * Textos finales no encontrados");
  EXPECT_EQ(e[e.size() - 2], "* , > ,");
  EXPECT_EQ(e[e.size() - 1], "en el archivo " + f);

  // Without initial texts the copy starts at the first line.
  EXPECT_EQ(copy(f, "//", ".>."), 0);
  // The loop left the file after "*CONTROL", yet that line is copied: the start is the first line
  // of the file, not the current position.
  EXPECT_EQ(bloque(), (std::vector<std::string>{"*CONTROL"}));

  // Initial texts not found: status 2 and the previous "BLOQUE" is gone.
  EXPECT_EQ(copy(f, ".>NADA.", ".*.EOF."), 2);
  EXPECT_EQ(bloque(), (std::vector<std::string>{"<none>"}));
}

TEST_F(BlockServices, CopyIntoAFile) {
  const std::string f = data("src.dvt", {">A", "uno", "dos", ">B"});
  // The destination is created empty beforehand, and its path takes the place of the array name in
  // the call.
  const std::string t = data("dst.txt", {});
  int status = -1;
  ASSERT_EQ(input::CopiaBloque(f, t, ".>A.", ".>.", "TEXTO", 0, status), 0);
  EXPECT_EQ(status, 0);
  // Closed before the test reads the file through its own stream, so that all the records are on
  // disk.
  input::CERRARARCH(t);
  std::ifstream in(t, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  // Records are written at full width: two of 80 characters plus a newline each, 162 bytes in all.
  EXPECT_EQ(text, core::padded("uno", 80) + "\n" + core::padded("dos", 80) + "\n");
}

// The lines a search remembers belong to the file as it was read: a file
// rewritten between two loads, or while it stays open, is read again.
TEST_F(BlockServices, RememberedLinesFollowTheFile) {
  const std::string f = data("r.dvt", {"*A", ">X", " 1", ">Y", " 2"});
  EXPECT_EQ(search(f, ">Y", "TEXTO"), 0);
  EXPECT_EQ(next_line(f), " 2");
  EXPECT_EQ(search(f, ">Z", "TEXTO"), 1);  // remembered as absent
  EXPECT_EQ(next_line(f), "<eof>");

  input::CERRARARCH(f);
  data("r.dvt", {">Z", " 3", ">Y", " 4"});
  EXPECT_EQ(search(f, ">Y", "TEXTO"), 0);
  EXPECT_EQ(next_line(f), " 4");
  // This text was remembered as absent before the rewrite, so finding it shows that absences are
  // forgotten too.
  EXPECT_EQ(search(f, ">Z", "TEXTO"), 0);
  EXPECT_EQ(next_line(f), " 3");

  // The same size, another modification time.
  data("r.dvt", {">Y", " 5", ">Z", " 6"});
  // Both versions have 12 bytes, and a quick rewrite could keep the same time stamp on a coarse
  // clock. Moving the time by 10 seconds makes the change visible for certain.
  fs::last_write_time(f, fs::last_write_time(f) + std::chrono::seconds(10));
  EXPECT_EQ(search(f, ">Z", "TEXTO"), 0);
  EXPECT_EQ(next_line(f), " 6");
  // Another size.
  data("r.dvt", {">Q", ">Y", " 7", ">Z", " 8"});
  EXPECT_EQ(search(f, ">Z", "TEXTO"), 0);
  EXPECT_EQ(next_line(f), " 8");
  EXPECT_EQ(search(f, ">Q", "TEXTO"), 0);
  EXPECT_EQ(next_line(f), ">Y");
}

// Random files and random sequences of searches, reads, rewinds and steps
// back: the searches on the remembered lines leave every status, message
// and position as the searches that read the file do.
TEST_F(BlockServices, RememberedSearchesAreTheSearchesThatReadTheFile) {
  // Lines chosen for the edges of the matching: headers in comments and in quotes, longer words
  // with the same start, texts at columns 75, 79 and 80, text beyond column 80, a carriage return
  // and an empty line.
  const std::vector<std::string> vocabulary = {
      ">A", ">B x", "*FIN", "  >A ! c", "! >B", "\">A\"", ">AB", at_column(75, ">A"), at_column(79, ">B"),
      std::string(85, 'x') + " >A", "", "datos 1 2", "*C", ">B\r", " FIN ", "a,>A,\t", at_column(80, "*")};
  const std::vector<std::string> texts = {">A", ">B", "*", "FIN", ">AB", ">Q", " 1", "x"};
  const std::vector<std::string> lists = {"//", ".*.", ".>A.", ".*FIN.>B.", ".FIN .", ". .", ".>Q."};
  const std::vector<std::string> modes = {"TEXTO", "TEXTOC", "LINEA"};
  // The fixed seed repeats the same files and operations on each run with a given standard
  // library, so a failure reported by file and entry can be reproduced.
  std::mt19937 rng(7);
  auto pick = [&](const auto& v) { return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(rng)]; };
  for (int file = 0; file < 40; ++file) {
    std::vector<std::string> lines;
    // Zero lines is a valid draw, so empty files are covered. Half of the files also lack the
    // newline after their last line.
    const int n = std::uniform_int_distribution<int>(0, 14)(rng);
    for (int i = 0; i < n; ++i) lines.push_back(pick(vocabulary));
    const bool last_newline = rng() % 2 == 0;
    // Kinds 0 to 4 are searches, the first two followed by a read; 5 is a read, 6 a rewind and 7 a
    // step back followed by a read.
    struct Op {
      int kind;
      std::string text, mode, initial, finals;
    };
    // Drawn once, before either run, so that both runs carry out the same operations. Drawing them
    // inside run would advance the generator and compare different sequences.
    std::vector<Op> ops;
    for (int i = 0; i < 30; ++i)
      ops.push_back({static_cast<int>(rng() % 8), pick(texts), pick(modes), rng() % 2 ? "//" : pick(lists),
                     rng() % 2 ? "//" : pick(lists)});

    // Carries out the operations with remembering on or off and returns a log of what a caller
    // could observe. Each run writes the same lines to a file of its own, so nothing kept for one
    // file can serve the other.
    auto run = [&](bool remember) {
      input::RecordarLineas(remember);
      const std::string name = "rnd" + std::to_string(file) + (remember ? "r" : "f") + ".dvt";
      const std::string f = files_.path(name);
      {
        // The inner scope closes the stream, so the contents are complete before the file is
        // opened as a unit.
        std::ofstream out(f, std::ios::binary);
        for (std::size_t i = 0; i < lines.size(); ++i) out << lines[i] << (i + 1 < lines.size() || last_newline ? "\n" : "");
      }
      std::vector<std::string> log;
      // The errors file goes on growing through all the runs; this mark picks out the records that
      // belong to the present one.
      const std::size_t errors_before = errors().size();
      int unit = 0;
      // Opened beforehand because the first operation may be a read, a rewind or a step back,
      // which need an open unit.
      input::ABRIRARCH(f, "F", unit);
      for (const Op& op : ops) {
        if (op.kind <= 4) {
          int status = -1;
          const int rc = input::BuscaBloque(f, op.text, op.initial, op.finals, op.mode, unit, 1, status);
          // After kinds 2 to 4 no line is read, so the position left by the search passes
          // untouched to the next operation and a difference shows up later in the log.
          log.push_back(std::to_string(rc) + " " + std::to_string(status) + " " + (op.kind < 2 ? next_line(f) : ""));
        } else if (op.kind == 5) {
          log.push_back(next_line(f));
        } else if (op.kind == 6) {
          core::rewind_unit(unit);
        } else {
          log.push_back(std::to_string(core::backspace_unit(unit)) + " " + next_line(f));
        }
      }
      input::CERRARARCH(f);
      // The switch is global; it is put back on for whatever runs next.
      input::RecordarLineas(true);
      const std::vector<std::string> e = errors();
      for (std::size_t i = errors_before; i < e.size(); ++i) {  // the notices name the file
        std::string l = e[i];
        // The two file names differ in one letter, so the name is cut off, or equal notices would
        // compare as different.
        if (const auto at = l.find(name); at != std::string::npos) l.erase(at);
        log.push_back(l);
      }
      return log;
    };
    const std::vector<std::string> read = run(false);
    const std::vector<std::string> remembered = run(true);
    // The sizes are checked first because the loop below indexes both logs with the length of one.
    ASSERT_EQ(remembered.size(), read.size()) << "file " << file;
    for (std::size_t i = 0; i < read.size(); ++i) ASSERT_EQ(remembered[i], read[i]) << "file " << file << ", entry " << i;
  }
}

// Starts each test with the five rows under ">OPCIONES" already in "BLOQUE". They mix the ways of
// writing a value: with or without "=", with a comma, in quotes and in braces.
class Lookups : public BlockServices {
 protected:
  void SetUp() override {
    // The base set-up must come first: it resets the pool that the copy below writes to.
    BlockServices::SetUp();
    // The title has 70 characters. With the 9 before it and the closing quote its line is exactly
    // 80 columns; a longer title would push the quote out of the columns that are read.
    title_ = "Portico de dos vanos con cubierta a dos aguas y voladizo de dos metros";
    const std::string f = data("v.dvt", {">OPCIONES",
                                         " TIPAN = LINE, NINC 10",
                                         " TOLC= 0.001  FACM = 1.5D0",
                                         " TITU = \"" + title_ + "\"",
                                         " NOMBRE_LARGO1 7",
                                         " VALOR {1 2}  SOLO",
                                         "*FIN"});
    ASSERT_EQ(copy(f, ".>OPCIONES.", ".*.>.EOF."), 0);
  }
  std::string title_;
};

TEST_F(Lookups, TypedValues) {
  int status = -1;
  std::int32_t ninc = 0;
  EXPECT_EQ(input::VarBloqueE("NINC", ninc, 1, status), 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ninc, 10);

  double tolc = 0.0;
  EXPECT_EQ(input::VarBloqueD("TOLC", tolc, 1, status), 0);  // written "TOLC="
  EXPECT_EQ(status, 0);
  // 0.001 has no D exponent, so it is read in single precision and then widened. The result
  // differs from the double 0.001, and comparing with that would fail.
  EXPECT_EQ(tolc, static_cast<double>(0.001f));  // the double form of the real
  float facm = 0.0f;
  EXPECT_EQ(input::VarBloqueR("FACM", facm, 1, status), 0);
  // The other direction: a value written with a D exponent is accepted into a single precision
  // variable, and 1.5 is exact in both.
  EXPECT_EQ(facm, 1.5f);

  std::string tipan(4, '?');
  EXPECT_EQ(input::VarBloqueA("TIPAN", tipan, 1, status), 0);
  EXPECT_EQ(tipan, "LINE");
  std::string titu(80, '?');
  EXPECT_EQ(input::VarBloqueA("TITU", titu, 1, status), 0);
  EXPECT_EQ(status, 0);
  // The 70 characters of the title are followed by 10 blanks, which replace the "?" the field was
  // filled with.
  EXPECT_EQ(titu, core::padded(title_, 80));

  // Identifiers are significant to 8 characters.
  std::int32_t n = 0;
  // The block has NOMBRE_LARGO1, but both names begin with "NOMBRE_L", so they count as the same
  // identifier.
  EXPECT_EQ(input::VarBloqueE("NOMBRE_LARGO2", n, 1, status), 0);
  EXPECT_EQ(n, 7);
  EXPECT_TRUE(errors().empty());
}

TEST_F(Lookups, RefusedValues) {
  int status = -1;
  // An integer is not a double: status 1, the wrong-type notice, the value kept.
  double facm = 2.5;
  EXPECT_EQ(input::VarBloqueD("NINC", facm, 1, status), 0);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(facm, 2.5);
  EXPECT_EQ(errors().back(),
            "* ATENCION * Variable asociada al identificador NINC de tipo incorrecto (E)");

  std::string tipan(4, '?');
  EXPECT_EQ(input::VarBloqueA("NINC", tipan, 1, status), 0);
  EXPECT_EQ(status, 1);
  // The "?" are still there: a refused value leaves the caller's variable as it was, so a default
  // set before the call survives.
  EXPECT_EQ(tipan, "????");

  // Three ways to fail with status 1: an identifier with nothing after it, one followed by a list
  // in braces, and one in lower case, since names are compared with their case.
  const struct {
    const char* identifier;
    std::string notice;
  } cases[] = {
      {"SOLO", "* ATENCION * No hay variable asociada al identificador SOLO"},
      {"VALOR", "* ATENCION * Variable asociada al identificador VALOR de tipo desconocido"},
      {"tipan", "* ATENCION * Identificador de variable tipan no encontrado en el bloque alfanumericoBLOQUE"},
  };
  for (const auto& c : cases) {
    // A value that the block doesn't contain, so the check after the call proves that v was not
    // written.
    std::int32_t v = -5;
    status = -1;
    EXPECT_EQ(input::VarBloqueE(c.identifier, v, 1, status), 0);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(v, -5);
    EXPECT_EQ(errors().back(), c.notice);
  }
  const std::size_t before = errors().size();
  std::int32_t v = 0;
  EXPECT_EQ(input::VarBloqueE("NADA", v, 0, status), 0);  // silent with the switch off
  EXPECT_EQ(status, 1);
  EXPECT_EQ(errors().size(), before);

  // An unquoted word into a field of more than 12 characters is an error.
  std::string titu(80, '?');
  // TITU, which is quoted, goes into a field of the same 80 characters without complaint. The
  // return code here is 1, not just the status.
  EXPECT_EQ(input::VarBloqueA("TIPAN", titu, 1, status), 1);
  EXPECT_EQ(errors().back(), "**ERROR**. Longitud de AVATO mal:          80");
  EXPECT_EQ(input::VarBloqueE("  ", v, 1, status), 1);
  EXPECT_TRUE(error_has("** ERROR ** En unidades lógicas (1700)"_l1));
}

TEST_F(Lookups, DataCheckEchoesTheValuesFound) {
  // With this switch on, a lookup that finds its value also writes it to the kEvd file, even
  // though the message argument is 0 in the calls below.
  input::INTERRUPTORES.CHEDAT = 1;
  int status = -1;
  std::int32_t ninc = 0;
  double tolc = 0.0, facm = 0.0;
  std::string tipan(4, ' ');
  input::VarBloqueE("NINC", ninc, 0, status);
  input::VarBloqueD("TOLC", tolc, 0, status);
  input::VarBloqueD("FACM", facm, 0, status);
  input::VarBloqueA("TIPAN", tipan, 0, status);
  // Not found, so it adds no record: five lookups give four lines.
  input::VarBloqueE("NADA", ninc, 0, status);
  const auto evd = records(kEvd);
  ASSERT_EQ(evd.size(), 4u);
  EXPECT_EQ(evd[0], "     NINC=    10             (D)");
  // The exponent letter shows how the value was written in the data: E for 0.001, D for 1.5D0,
  // although both were asked for as doubles.
  EXPECT_EQ(evd[1], "     TOLC=  0.10000000E-02   (D)");
  EXPECT_EQ(evd[2], "     FACM=  0.15000000D+01   (D)");
  EXPECT_EQ(evd[3], "    TIPAN=         LINE      (D)");
  for (const auto& r : evd) EXPECT_EQ(r.substr(29), "(D)");  // from column 30
}

TEST_F(Lookups, ListAndDeleteTheBlock) {
  // 7 is an arbitrary start value; finding it unchanged after both calls shows that success does
  // not set the status to 0. Callers must set it themselves beforehand.
  int status = 7;
  EXPECT_EQ(input::ListaBloque(1, status), 0);
  const auto evd = records(kEvd);
  ASSERT_EQ(evd.size(), 5u);
  // The row has one leading blank in the data and two here, as the listing puts one more in front.
  EXPECT_EQ(evd[0], "  TIPAN = LINE, NINC 10");
  EXPECT_EQ(input::BorraBloque(1, status), 0);
  EXPECT_EQ(status, 7);  // left as it was
  EXPECT_EQ(bloque(), (std::vector<std::string>{"<none>"}));
  // Deleting again is not an error: the return code is still 0, and status 4 with a notice tells
  // that there was no block.
  EXPECT_EQ(input::BorraBloque(1, status), 0);
  EXPECT_EQ(status, 4);
  EXPECT_EQ(errors().back(), "* ATENCION * Bloque no encontrado BLOQUE");
  status = 0;
  // Listing an absent block gives the same status 4 as deleting one.
  EXPECT_EQ(input::ListaBloque(0, status), 0);
  EXPECT_EQ(status, 4);
}

}  // namespace
