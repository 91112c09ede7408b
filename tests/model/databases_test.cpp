/*
 * Tests the text databases of profiles and materials, from the reader to the lookups. LEEPER
 * parses a file into arrays of names, units, relations and rows; PERFIL creates and deletes the
 * shared working arrays by a level count, and PERMEM finds them. On these stand BUSPROP, which
 * looks up one property of one label, and BUSPER, which chooses a profile by value or by label;
 * both convert units. The lookups need a PERFIL("ABRE") first. Small series written by the tests
 * cover the rules and errors, and the last group checks the shipped files against published
 * values.
 */
#include "model/databases.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "input/data_line.hpp"
#include "input/files.hpp"
#include "input/general_params.hpp"
#include "input/line_items.hpp"
#include "input/logical_units.hpp"
#include "reader_state.hpp"
#include "standard_files.hpp"

namespace {

using namespace core::literals;
namespace fs = std::filesystem;

constexpr int kErr = 65, kAvs = 66, kEvd = 67;

// Database files written from strings into the folders of a temporary
// working folder, the standard output files open, a fresh pool under
// "####" and the database level at 0.
class Databases : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(input_test::start_reader_test(files_));
    fs::create_directories(files_.dir() / "Perfiles");
    fs::create_directories(files_.dir() / "Materiales");
    ASSERT_EQ(core::INIMD(), 0);
    core::UNIMD();
    ASSERT_EQ(core::PONPREF("####", "####"), 0);
    input::PARAM_GEN.clear();
    input::LINEA_DATOS.assignments_off = 0;
    input::LINEA_DATOS.executing = 1;
    // CARPETAS is global and outlives the test. TearDown puts this copy back, also for the derived
    // fixture that points the folders elsewhere after this SetUp.
    saved_folders_ = input::CARPETAS;
    input::CARPETAS.DirPerfiles = (files_.dir() / "Perfiles").string() + "/";
    input::CARPETAS.DirMateriales = (files_.dir() / "Materiales").string() + "/";
  }

  void TearDown() override {
    // Unit 1 is not among the units handed to files_, so it is closed here.
    core::close_unit(1);
    files_.close();
    core::FICHSES = {};
    core::STATUS = 0;
    core::ESTADO = {};
    input::CARPETAS = saved_folders_;
  }

  std::string out_path(int unit) const { return files_.path(unit); }

  // The path is relative to the temporary folder, and missing parent folders are created. Binary
  // mode keeps the line ends as written.
  std::string write(const fs::path& rel, const std::vector<std::string>& lines) {
    const fs::path p = files_.dir() / rel;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    for (const std::string& l : lines) out << l << '\n';
    return p.string();
  }
  std::string series(const std::string& name, const std::vector<std::string>& lines) {
    return write(fs::path("Perfiles") / (name + ".PER"), lines);
  }

  std::vector<std::string> records(int unit) {
    // The unit is still open while the test reads the file by its path, so records held in a
    // buffer would be missing without this.
    core::flush_unit(unit);
    std::ifstream in(out_path(unit), std::ios::binary);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(std::string(core::trimmed(line)));
    return out;
  }
  // Every record of the unit without the blank that starts a list-directed
  // record, joined by '|'.
  std::string text(int unit) {
    // Joining the records lets a single find check several consecutive ones: " a" and " b" become
    // "a|b|". One leading blank is dropped, so any further indentation still has to match.
    std::string all;
    for (const std::string& r : records(unit)) all += (r.starts_with(' ') ? r.substr(1) : r) + "|";
    return all;
  }

  testsupport::StandardFiles files_{"vortane_databases", {.err = kErr, .avs = kAvs, .evd = kEvd}};
  input::Carpetas saved_folders_;
};

// The prefix is kept in two halves of four characters; joined, they compare as one text such as
// "Ulvo90  ".
std::string prefix() {
  std::string a = "    ", b = "    ";
  core::COGPREF(a, b);
  return a + b;
}

// ---- LEEPER ----------------------------------------------------------------------

struct Read {
  // Room for 10 profiles, 8 properties and 6 relations. The tests of the limits are built on these
  // numbers and must change with them.
  model::DatabaseBuffers buffers{10, 8, 6};
  // Starts at a value that LEEPER does not return, so a call that leaves it unset is noticed.
  int loaded = -1, status = 0;
  model::DatabaseArrays& t() { return buffers.arrays(); }
};

TEST_F(Databases, LeeperReadsNamesUnitsLabelsAndContinuedRows) {
  // The "&" at the end of the names announces another pair of name and unit lines. "RELA Im" gives
  // a relation without a target and the bare "RELA" adds none, so three remain. The row of P2 is
  // complete only with its third value, so "8 9" is read into it across the comment and the blank
  // line.
  const std::string p = series("X", {"! a series for the tests", "", "PERF  A    Iy  &",
                                      "      cm2  cm4", "  Wz", "  cm3  ! section modulus",
                                      "RELA Wx = Wy Iyz = 0", "RELA Im", "RELA",
                                      "P1 1.5 2*3 7", "P2 2.5", "! between the lines of a row", "",
                                      "  8 9", "perf 1 2 3"});
  Read r;
  model::LEEPER(p, r.t(), r.loaded, r.status, "SI");
  ASSERT_EQ(r.loaded, 1);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(core::STATUS, 0);
  const model::DatabaseArrays& t = r.t();
  ASSERT_EQ(t.nProp, 3);
  EXPECT_EQ(t.name(1), "A   ");
  EXPECT_EQ(t.name(2), "Iy  ");
  EXPECT_EQ(t.name(3), "Wz  ");
  EXPECT_EQ(t.name(4), "    ");  // the "&" is no name
  EXPECT_EQ(t.unit(1), "cm2     ");
  EXPECT_EQ(t.unit(3), "cm3     ");
  ASSERT_EQ(t.nRel, 3);
  EXPECT_EQ(t.alias(1), "Wx  ");
  EXPECT_EQ(t.target(1), "Wy  ");
  EXPECT_EQ(t.alias(2), "Iyz ");
  EXPECT_EQ(t.target(2), "0   ");
  EXPECT_EQ(t.alias(3), "Im  ");
  EXPECT_EQ(t.target(3), "    ");
  ASSERT_EQ(t.nPer, 3);
  EXPECT_EQ(t.label(1), "P1          ");
  EXPECT_EQ(t.value(1, 1), 1.5);
  EXPECT_EQ(t.value(1, 2), 6.0);  // an expression is evaluated
  EXPECT_EQ(t.value(1, 3), 7.0);
  EXPECT_EQ(t.label(2), "P2          ");
  EXPECT_EQ(t.value(2, 3), 9.0);
  EXPECT_EQ(t.label(3), "perf        ");  // lower case is no keyword
  EXPECT_EQ(t.value(3, 3), 3.0);
  EXPECT_EQ(t.label(4), "            ");
}

// The place of CALI among the names tells where the label stands in a row: in "A CALI Iy" it is
// the second item, between the two values. The label must come by the line that holds the last
// value, even if the row started on an earlier one.
TEST_F(Databases, LeeperTakesTheLabelAtTheKeywordsPlace) {
  struct Case {
    std::vector<std::string> lines;
    double first_value;
    std::string label;
  };
  const std::vector<Case> cases = {
      {{"A Iy CALI", "cm2 cm4", "1 2 S275"}, 1.0, "S275"},   // after the last value
      {{"A CALI Iy", "cm2 cm4", "1 S275 2"}, 1.0, "S275"},   // between the values
      {{"A Iy CALI", "cm2 cm4", "1", "2 S275"}, 1.0, "S275"},  // on the line of the last value
      {{"A Iy CALI", "cm2 cm4", "1 2", "S275"}, 1.0, ""},    // too late: a blank label, then a bad row
  };
  for (std::size_t c = 0; c < cases.size(); ++c) {
    SCOPED_TRACE(c);
    Read r;
    model::LEEPER(series("K" + std::to_string(c), cases[c].lines), r.t(), r.loaded, r.status, "SI");
    EXPECT_EQ(r.t().value(1, 1), cases[c].first_value);
    EXPECT_EQ(r.t().label(1), core::padded(cases[c].label, 12));
    EXPECT_EQ(r.loaded, c == 3 ? 0 : 1);
  }
}

TEST_F(Databases, LeeperFormatErrors) {
  struct Case {
    std::string what;
    std::vector<std::string> lines;
    int nerror;            // -1: the last error number is not set
    std::string records;   // expected in the errors file
    bool en_carga = true;  // the "En Carga" notice
    std::string notices;   // expected in the warnings file
  };
  // The fewer-units case expects the path of E3.PER because the loop names the files by index, so
  // it must stay the fourth. The limit cases go one over the capacities of Read: 9 names for 8, 11
  // rows for 10, and 4 + 3 = 7 relations for 6, the last also showing that relations add up over
  // several lines.
  const std::vector<Case> cases = {
      {"empty file", {}, 920, "Faltan identificadores en archivo de perfiles *", true, ""},
      {"no units", {"PERF A"}, 930, "Faltan unidades en archivo de perfiles *", true, ""},
      {"no rows", {"PERF A", "cm2", "RELA Ay = 0"}, 920, "Faltan identificadores", true, ""},
      {"fewer units", {"PERF A Iy Iz Wy", "cm2 cm4 cm4", "X 1 2 3 4"}, -1, "", true,
       "** ERROR **. Faltan unidades en archivo de perfiles:|      " + (files_.dir() / "Perfiles/E3.PER").string() +
           "|   Hay kuni =    3 <  kpro =    4|"},
      {"more units", {"PERF A Iy", "cm2 cm4 cm4", "X 1 2"}, -1, "", true,
       "   Hay    3, unidades y    2 propiedades|"},
      {"value too many", {"PERF A Iy", "cm2 cm4", "X 1 2", "Y 1 2 3"}, 870,
       "Hay mas propiedades que identificadores, en el archivo de perfiles *", true, ""},
      {"last row short", {"PERF A Iy", "cm2 cm4", "X 1 2", "Y 1"}, 940,
       "Faltan propiedades, en archivo de perfiles *", true, ""},
      {"too many names", {"PERF A B C D E F G H I", "a b c d e f g h i"}, -1,
       "Demasiadas propiedades en archivo de perfiles *", true, ""},
      {"too many rows", {"PERF A", "cm2", "1 1", "2 2", "3 3", "4 4", "5 5", "6 6", "7 7", "8 8", "9 9",
                         "10 10", "11 11"},
       -1, "Demasiados perfiles en archivo de perfiles *", true, ""},
      {"too many relations", {"PERF A", "cm2", "RELA a = b c = d e = f g = h", "RELA i = j k = l m = n"}, -1,
       "Demasiadas relaciones en la gama de perfiles: ", false, ""},
      {"no keyword", {"A Iy", "cm2 cm4", "1 2"}, -1, "Falta PERF o CALI", true, ""},
  };
  for (std::size_t c = 0; c < cases.size(); ++c) {
    SCOPED_TRACE(cases[c].what);
    core::STATUS = 0;
    // An error number that is not set must still be -1 afterwards, which tells it apart from one
    // left by an earlier case.
    core::ESTADO.NERROR = -1;
    // Both files grow through the loop. Cutting off what was there before keeps the message of one
    // case from satisfying the next.
    const std::string before_err = text(kErr), before_avs = text(kAvs);
    Read r;
    model::LEEPER(series("E" + std::to_string(c), cases[c].lines), r.t(), r.loaded, r.status, "SI");
    EXPECT_EQ(r.loaded, 0);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(core::STATUS, 1);
    EXPECT_EQ(core::ESTADO.NERROR, cases[c].nerror);
    const std::string err = text(kErr).substr(before_err.size());
    const std::string avs = text(kAvs).substr(before_avs.size());
    // An empty expected text is found anywhere, so cases that give none are checked by the other
    // file and the status values.
    EXPECT_NE(err.find(cases[c].records), std::string::npos) << err;
    EXPECT_NE(avs.find(cases[c].notices), std::string::npos) << avs;
    EXPECT_EQ(avs.find("** ERROR ** En Carga de propiedades geométricas"_l1) != std::string::npos,
              cases[c].en_carga)
        << avs;
  }
}

// Ten rows fill the arrays completely: the limit must be raised by an eleventh row, not by
// reaching the tenth or the end of the file.
TEST_F(Databases, LeeperReadsExactlyTheCapacityOfRows) {
  std::vector<std::string> lines = {"PERF A", "cm2"};
  for (int i = 1; i <= 10; ++i) lines.push_back("R" + std::to_string(i) + " " + std::to_string(i));
  Read r;
  model::LEEPER(series("FULL", lines), r.t(), r.loaded, r.status, "SI");
  EXPECT_EQ(r.loaded, 1);
  EXPECT_EQ(r.t().nPer, 10);
  EXPECT_EQ(r.t().value(10, 1), 10.0);
}

// A missing file is reported through the caller's status and leaves core::STATUS at 0, so a caller
// may go on. The last argument decides whether the notice is written.
TEST_F(Databases, LeeperMissingFileOnlySetsItsStatus) {
  for (std::string notice : {"SI", "NO"}) {
    Read r;
    model::LEEPER((files_.dir() / "Perfiles/NADA.PER").string(), r.t(), r.loaded, r.status, notice);
    EXPECT_EQ(r.loaded, 0);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(core::STATUS, 0);
  }
  const std::string avs = text(kAvs);
  // The notice shows no more than the first 52 characters of the path, so the expected text is cut
  // in the same way.
  EXPECT_NE(avs.find("* ATENCION * No existe el archivo de perfiles o materiales|  para la gama o material: " +
                     (files_.dir() / "Perfiles/NADA.PER").string().substr(0, 52)),
            std::string::npos)
      << avs;
  // One notice only: the "NO" call gave none.
  EXPECT_EQ(avs.find("No existe el archivo"), avs.rfind("No existe el archivo"));
}

TEST_F(Databases, LeeperKeepsTheCallersDataLineAndReadsLongPaths) {
  // A path far beyond 100 characters is read whole.
  const fs::path deep = fs::path(std::string(60, 'a')) / std::string(60, 'b') / "LARGO.PER";
  const std::string p = write(fs::path("Perfiles") / deep, {"PERF A", "cm2", "X 4"});
  ASSERT_GT(p.size(), 130u);

  // The data line is one global object. A caller that looks up a profile halfway through its own
  // line needs the text, the items and the assignments_off setting as they were before the file
  // was read.
  input::LineaDatos& L = input::LINEA_DATOS;
  L.set_line("1 ACERO S275");
  input::AnalizaLinea();
  Read r;
  model::LEEPER(p, r.t(), r.loaded, r.status, "SI");
  EXPECT_EQ(r.loaded, 1);
  EXPECT_EQ(r.t().value(1, 1), 4.0);
  EXPECT_EQ(core::trimmed(L.line_text()), "1 ACERO S275");
  EXPECT_EQ(L.nitems, 3);
  EXPECT_EQ(L.item(2).text8(), "ACERO   ");
  EXPECT_EQ(L.assignments_off, 0);

  // A file without relations after one with relations reports none.
  model::LEEPER(series("R", {"PERF A", "cm2", "RELA Ay = A", "X 1"}), r.t(), r.loaded, r.status, "SI");
  // The same buffers serve both loads, so the count of relations must be set back on each;
  // otherwise aliases of the earlier series would answer for the later one.
  EXPECT_EQ(r.t().nRel, 1);
  model::LEEPER(series("N", {"PERF A", "cm2", "X 1"}), r.t(), r.loaded, r.status, "SI");
  EXPECT_EQ(r.t().nRel, 0);
}

// ---- PERFIL / PERMEM ------------------------------------------------------------------

TEST_F(Databases, PerfilLevelCreatesAndDeletesTheArraysOnce) {
  // PERFIL counts its openings: the first ABRE creates the arrays, the second only raises the
  // level to 2, and the arrays go when as many CIER calls have brought it back to 0. Nested users
  // can thus open and close without taking the arrays from each other.
  int flag = 0;
  ASSERT_EQ(model::PERFIL("ABRE"), 0);
  ASSERT_EQ(model::PERFIL("ABRE"), 0);
  EXPECT_EQ(core::ESTADO.PalabraPerfiles, 2);
  // Another prefix is set after the arrays were made, to show that they are still found and that
  // neither PERMEM nor PERFIL leaves the prefix changed.
  ASSERT_EQ(core::PONPREF("Ulvo", "90  "), 0);
  core::EXISTE("PRPE", flag);
  EXPECT_EQ(flag, 1);  // shared by every owner
  EXPECT_EQ(prefix(), "Ulvo90  ");
  EXPECT_NE(core::ESTADO.PosicionPerfiles, 0);

  model::WorkingArrays a, b;
  ASSERT_EQ(model::PERMEM("BUSC", a), 0);
  ASSERT_EQ(model::PERMEM("BUSC", b), 0);
  EXPECT_EQ(a.PRPE, b.PRPE);
  EXPECT_EQ(a.maxPer, 100);
  EXPECT_EQ(a.maxProp, 20);
  EXPECT_EQ(a.maxRel, 30);

  EXPECT_EQ(model::PERFIL("CIER"), 0);
  core::EXISTE("IREL", flag);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(model::PERFIL("CIER"), 0);
  core::EXISTE("IREL", flag);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(core::ESTADO.PosicionPerfiles, 0);
  EXPECT_EQ(prefix(), "Ulvo90  ");

  // One CIER too many gives the level -1 in the message but returns 0 and leaves STATUS alone,
  // whereas the unknown operation below is fatal.
  EXPECT_EQ(model::PERFIL("CIER"), 0);
  EXPECT_NE(text(kErr).find("* ATENCION * (en sub. PERFIL)| Operacion *CIER* no valida| Nivel"),
            std::string::npos);
  // The level is the last thing written, so it is looked for in the final record only.
  EXPECT_NE(records(kErr).back().find("-1"), std::string::npos);
  EXPECT_EQ(core::STATUS, 0);

  EXPECT_EQ(model::PERFIL("OTRA"), 1);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_NE(text(kErr).find(" Operacion *OTRA* no valida"), std::string::npos);
}

TEST_F(Databases, PermemFindsTheArraysAgainAfterTheyMoved) {
  int pos = 0;
  // HOLE is created before the working arrays and so lies in front of them; deleting it and
  // compacting the pool moves them down.
  ASSERT_EQ(core::CREA("HOLE", "D", 1000, 1, 1, pos), 0);
  ASSERT_EQ(model::PERFIL("ABRE"), 0);
  model::WorkingArrays before, after;
  ASSERT_EQ(model::PERMEM("BUSC", before), 0);
  ASSERT_EQ(core::BORRA("HOLE"), 0);
  ASSERT_EQ(core::COMPAD(), 0);
  ASSERT_EQ(model::PERMEM("BUSC", after), 0);
  // Positions in the pool are valid only until it is compacted. Code that keeps a WorkingArrays
  // across such a step must ask PERMEM again, as is done here.
  EXPECT_LT(after.PRPE, before.PRPE);
  int found = 0;
  ASSERT_EQ(core::BUSCA("PRPE", found), 0);
  EXPECT_EQ(after.PRPE, found);
}

// ---- BUSPROP --------------------------------------------------------------------------

class Lookups : public Databases {
 protected:
  void SetUp() override {
    Databases::SetUp();
    ASSERT_EQ(model::PERFIL("ABRE"), 0);
    // The relations are chosen for their edge cases: Im takes the column Iy, Iyz is the constant
    // 0, In points to Iz, which the file lacks, and Wy and Az are each related twice to see which
    // one wins. The unit "-" marks Nu as dimensionless.
    series("SER", {"PERF  h   A    Iy   p     Nu", "      mm  cm2  cm4  kp/m  -",
                   "RELA  Im = Iy   Iyz = 0   In = Iz   Wy = Iy", "RELA  Wy = A   Az = A   Az = 0",
                   "100   100 10   200  7.85  0.3", "200   200 20   1600 15.7  0.3"});
  }
  struct Result {
    int status = -1;
    double value = -1.0;
  };
  // The arguments stand in another order than in BUSPROP, so that the series, extension and notice
  // that most calls share can be left out.
  Result lookup(std::string_view label, std::string_view property, std::string_view system,
                std::string_view name = "SER", std::string_view ext = ".PER", std::string_view notice = "SI") {
    Result r;
    model::BUSPROP(name, label, property, system, notice, r.status, r.value, ext);
    return r;
  }
};

TEST_F(Lookups, BusprosConvertsIntoTheUnitsSystem) {
  struct Case {
    std::string label, property, system;
    int status;
    double value;
  };
  // The stored value is converted from the file's unit to that of the system: p of 100 is 7.85
  // kp/m, which is 7.85 * 9.8 / 1000 = 0.07693 kN/m in mkN, and 20 cm2 are 2000 mm2 in mmkN. Wy
  // follows its first relation and gives 200 from Iy, not 10 from A. Status 3 means that neither a
  // column nor a relation leads to a value.
  const std::vector<Case> cases = {
      {"200", "A", "cmkp", 0, 20.0},    {"200", "A", "SI", 0, 20.0e-4},  {"200", "A", "mmkN", 0, 2000.0},
      {"200", "h", "SI", 0, 0.2},       {"100", "Iy", "SI", 0, 200e-8},  {"100", "Im", "cmkp", 0, 200.0},
      {"100", "Iyz", "SI", 0, 0.0},     {"100", "Nu", "SI", 0, 0.3},     {"100", "Nu", "cmkp", 0, 0.3},
      {"100", "p", "mkN", 0, 7.85 * 9.8 / 1000.0},
      {"100", "Wy", "cmkp", 0, 200.0},  // the first of two relations
      {"100", "Az", "cmkp", 0, 10.0},
      {"100", "It", "SI", 3, 0.0},      {"100", "In", "SI", 3, 0.0},     // target not in the file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label + " " + c.property + " " + c.system);
    const Result r = lookup(c.label, c.property, c.system);
    EXPECT_EQ(r.status, c.status);
    // The tolerance is relative, so where 0 is expected it is 0 too and the result must be exact.
    EXPECT_NEAR(r.value, c.value, std::abs(c.value) * 1e-12);
  }
  EXPECT_EQ(core::STATUS, 0);
  // BUSPROP must put back the prefix it found, here the one of the fixture, also after lookups
  // that found nothing.
  EXPECT_EQ(prefix(), "########");
}

// Status 2 is a label missing from a series that was read, and 1 a file that could not be loaded.
// Only the missing label sets core::STATUS, and only when notices are asked for with "SI".
TEST_F(Lookups, BusprosMissingLabelAndFile) {
  Result r = lookup("300", "A", "SI", "SER", ".PER", "NO");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(core::STATUS, 0);

  r = lookup("300", "A", "SI");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_NE(text(kAvs).find("No existe el perfil     :SER 300|"
                            "Último perfil de la gama:SER 200|"
                            "** ERROR ** En carga de propiedades geometricas de perfiles (CARPRO)"_l1),
            std::string::npos)
      << text(kAvs);

  core::STATUS = 0;
  r = lookup("100", "A", "SI", "OTRA");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_NE(text(kAvs).find("No existe el archivo de perfiles o materiales"), std::string::npos);

  // Materials come from their own folder.
  write("Materiales/ACERO.BDM", {"CALI E", "kp/cm2", "S275 2.1E6"});
  r = lookup("S275", "E", "SI", "ACERO", ".BDM");
  EXPECT_EQ(r.status, 0);
  // 2.1e6 kp/cm2 at 98000 N/m2 each are 2.058e11 N/m2, so a tolerance of 1 is still a very strict
  // one.
  EXPECT_NEAR(r.value, 2.1e6 * 9.8e4, 1.0);
  // The extension selects the folder: with ".PER" the same name is looked for among the profiles,
  // where it does not exist.
  EXPECT_EQ(lookup("S275", "E", "SI", "ACERO", ".PER").status, 1);
}

TEST_F(Lookups, NamesThatLeaveTheFolderAreRefused) {
  // This file and the next really exist and hold a value of 5, so a result of 0 with status 1
  // comes from refusing the name and not from a file that is absent.
  write("ESCAPE.PER", {"PERF A", "cm2", "100 5"});
  write("Perfiles/sub/IN.PER", {"PERF A", "cm2", "100 5"});
  for (std::string name : {"../ESCAPE", "..", "sub/IN", "sub\\IN", "/tmp/X"}) {
    SCOPED_TRACE(name);
    const Result r = lookup("100", "A", "cmkp", name);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.value, 0.0);
  }
  // The notice shows only the first eight characters of the name, hence "../ESCAP" without its
  // final letter.
  EXPECT_NE(text(kAvs).find("* ATENCION * Nombre no válido de archivo de perfiles o materiales|"
                            "  para la gama o material: ../ESCAP"_l1),
            std::string::npos)
      << text(kAvs);
  // A name written in another case finds the file.
  series("Ipe", {"PERF A", "cm2", "100 5"});
  EXPECT_EQ(lookup("100", "A", "cmkp", "IPE").value, 5.0);
}

TEST_F(Lookups, LookupsNeedTheWorkingArraysAndKeepThePrefix) {
  ASSERT_EQ(core::PONPREF("Ulvo", "90  "), 0);
  EXPECT_EQ(lookup("100", "A", "SI").status, 0);
  EXPECT_EQ(prefix(), "Ulvo90  ");

  // This closes the only opening, made in SetUp, and the arrays are gone. The lookup does not
  // create them itself: it fails with a fatal error from PERMEM, and even then restores the
  // prefix.
  ASSERT_EQ(model::PERFIL("CIER"), 0);
  const Result r = lookup("100", "A", "SI");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(prefix(), "Ulvo90  ");
  EXPECT_NE(text(kErr).find("PERMEM"), std::string::npos);
}

TEST_F(Lookups, BusmagMagnitudes) {
  std::string m;
  // BUSMAG gives the magnitude that UNISIS understands, in eight characters; with it the unit of a
  // property in a system can be found. PERF, the label, is accepted with a blank magnitude, while
  // an unknown name also blanks the result but is fatal.
  EXPECT_EQ(model::BUSMAG("Wn", m), 0);
  EXPECT_EQ(m, "MOD_RESI");
  EXPECT_EQ(model::BUSMAG("ez", m), 0);
  EXPECT_EQ(m, "LONGITUD");
  EXPECT_EQ(model::BUSMAG("Alfa", m), 0);
  EXPECT_EQ(m, "Adim    ");
  EXPECT_EQ(model::BUSMAG("PERF", m), 0);
  EXPECT_EQ(m, "        ");
  EXPECT_EQ(core::STATUS, 0);
  // Iyz has no magnitude, yet looking it up in SER works, because its relation to 0 answers
  // without a column to convert.
  EXPECT_EQ(model::BUSMAG("Iyz", m), 1);
  EXPECT_EQ(m, "        ");
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_NE(text(kAvs).find(" Propiedad de entrada Iyz no válida"_l1), std::string::npos);

  // A column without a magnitude fails its lookup.
  core::STATUS = 0;
  series("MAL", {"PERF Wx", "cm3", "1 5"});
  EXPECT_EQ(lookup("1", "Wx", "SI", "MAL").value, 0.0);
  EXPECT_EQ(core::STATUS, 1);
}

// ---- BUSPER ---------------------------------------------------------------------------

class Choices : public Lookups {
 protected:
  void SetUp() override {
    Lookups::SetUp();
    // The areas are out of order and 8 appears twice, so a search cannot rely on sorting and has
    // to settle ties. The 10.0000005 lies a little above 10 to try the tolerance, and Iz has two
    // relations with different values.
    series("CH", {"PERF A          Iy   In", "     cm2        cm4  cm4", "RELA Iz = Iy  Iz = In",
                  "L.8   8          80   81", "L.10  10.0000005 100  101", "M.12  12         120  121",
                  "M.9   9          90   91", "M.8   8          88   89"});
  }
  struct Choice {
    int result = -1;
    std::string label = std::string(12, ' ');
    double value = -1.0;
  };
  // Runs BUSPER for a single input and a single output property. The label works both ways: it is
  // read when the search goes by PERF and otherwise returns the profile chosen.
  Choice choose(std::string_view mode, std::string_view in, double v, std::string_view out,
                std::string_view condition = "CH", std::string_view name = "CH",
                std::string_view system_in = "cmkp", std::string_view system_out = "cmkp",
                std::string_view label = "") {
    Choice c;
    // The span passed below covers 12 characters of this string, so it must have that length
    // before the call.
    c.label = core::padded(label, 12);
    const double vin[1] = {v};
    double vout[1] = {c.value};
    c.result = model::BUSPER(core::padded(name, 8), core::padded(condition, 12), 1, mode, in, vin, system_in,
                             out, vout, system_out, std::span<char>(c.label.data(), 12));
    c.value = vout[0];
    return c;
  }
};

TEST_F(Choices, ModesChooseByValueWithinTheTolerance) {
  struct Case {
    std::string mode;
    double v;
    std::string condition, label;
    double iy;
  };
  // PSUP takes the smallest value not below the one asked and PINF the largest not above it, both
  // with a tolerance: PINF for 10 still accepts 10.0000005. The conditions match text in the
  // series name followed by the label, so "CHM" fits "CHM.12" and ".8" fits both L.8 and M.8. On
  // equal values PSUP and PINF keep the first profile, while PACT keeps the last.
  const std::vector<Case> cases = {
      {"PSUP", 10.0, "CH", "L.10", 100.0},   {"PINF", 10.0, "CH", "L.10", 100.0},
      {"PACT", 10.0, "CH", "L.10", 100.0},   {"PSUP", 9.0, "CH", "M.9", 90.0},
      {"PINF", 11.9, "CH", "L.10", 100.0},   {"PSUP", 10.0, "L", "L.10", 100.0},
      {"PINF", 100.0, "CHM", "M.12", 120.0}, {"PSUP", 0.0, "CH", "L.8", 80.0},  // equal: the first
      {"PINF", 8.5, ".8", "L.8", 80.0},      {"PACT", 8.0, "CH", "M.8", 88.0},   // equal: the last
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode + " " + std::to_string(c.v) + " " + c.condition);
    const Choice r = choose(c.mode, "A", c.v, "Iy", c.condition);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.label, core::padded(c.label, 12));
    EXPECT_DOUBLE_EQ(r.value, c.iy);
  }
  // Converted both ways: the value in m2, the value out in m4.
  const Choice si = choose("PSUP", "A", 10.0e-4, "Iy", "CH", "CH", "SI", "SI");
  // The 10.0e-4 m2 asked for are 10 cm2 in the units of the file, which selects L.10; its Iy of
  // 100 cm4 returns as 100.0e-8 m4.
  EXPECT_EQ(si.label, core::padded("L.10", 12));
  EXPECT_NEAR(si.value, 100.0e-8, 1e-20);
  // By label, and a property through the last of its relations (a single
  // lookup takes the first).
  const Choice by_label = choose("PACT", "PERF", 0.0, "Iz", "CH", "CH", "cmkp", "cmkp", "M.12");
  // With PERF as input the value 0.0 plays no part. Iz is answered here from In, 121, and by the
  // single lookup below from Iy, 120, so the two routines can disagree on a file with repeated
  // relations.
  EXPECT_EQ(by_label.result, 0);
  EXPECT_DOUBLE_EQ(by_label.value, 121.0);
  EXPECT_DOUBLE_EQ(lookup("M.12", "Iz", "cmkp", "CH").value, 120.0);
  EXPECT_EQ(core::STATUS, 0);
}

// The return value is 1 in every case, but core::STATUS separates two kinds. No profile with the
// value or label, or a series that cannot be read, leaves it at 0 so that the caller may try
// something else; a condition that fits nothing or a property that cannot be used sets it to 1.
TEST_F(Choices, FailuresReturnOne) {
  // Above every value.
  Choice r = choose("PSUP", "A", 13.0, "Iy");
  EXPECT_EQ(r.result, 1);
  EXPECT_NE(text(kErr).find(" No hay perfil con propiedad *A   * y condicion de diseno *CH"), std::string::npos);
  EXPECT_NE(text(kErr).find("superior al valor ("), std::string::npos);
  r = choose("PACT", "PERF", 0.0, "A", "CH", "CH", "cmkp", "cmkp", "X.1");
  EXPECT_EQ(r.result, 1);
  EXPECT_NE(text(kErr).find(" No hay perfil con etiqueta *X.1"), std::string::npos);
  EXPECT_EQ(core::STATUS, 0);

  // A condition that no profile meets.
  r = choose("PSUP", "A", 1.0, "Iy", "Z");
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_NE(text(kErr).find("    No hay perfiles con condicion *Z"), std::string::npos);

  // A series file that cannot be read.
  core::STATUS = 0;
  r = choose("PSUP", "A", 1.0, "Iy", "NADA", "NADA");
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(core::STATUS, 0);

  // A property of the file that is not there.
  r = choose("PSUP", "Wz", 1.0, "Iy");
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_NE(text(kErr).find(" Propiedad de entrada *Wz  * no incluida en archivo *"), std::string::npos);

  // A dimensionless property has no unit.
  core::STATUS = 0;
  // Nu can be looked up in SER on its own, but it cannot drive a choice, which needs a unit for
  // the input value.
  r = choose("PSUP", "Nu", 1.0, "Iy", "SER", "SER");
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(core::STATUS, 1);
}

// ---- the shipped databases ---------------------------------------------------------------

class Shipped : public Databases {
 protected:
  // The base SetUp must run first: it sets the folders to the temporary ones, which are replaced
  // here by those of the source tree, and makes the pool that PERFIL needs. VORTANE_SOURCE_DIR has
  // to come from the build.
  void SetUp() override {
    Databases::SetUp();
    const fs::path root = fs::path(VORTANE_SOURCE_DIR);
    input::CARPETAS.DirPerfiles = (root / "Perfiles").string() + "/";
    input::CARPETAS.DirMateriales = (root / "Materiales").string() + "/";
    ASSERT_EQ(model::PERFIL("ABRE"), 0);
  }
  // A failed lookup is recorded here with its series, label and property; the value is returned
  // all the same, so the caller's comparison usually fails as well.
  double get(std::string_view name, std::string_view label, std::string_view property,
             std::string_view ext = ".PER", std::string_view system = "cmkp") {
    int status = -1;
    double value = 0.0;
    model::BUSPROP(name, label, property, system, "SI", status, value, ext);
    EXPECT_EQ(status, 0) << name << " " << label << " " << property;
    return value;
  }
};

TEST_F(Shipped, ProfilesReadBackThePublishedValues) {
  // The values of the pairs can be followed by hand. IPNC 200 has two profiles 4.5 cm off the
  // axis: Iz = 2 * (117 + 33.4 * 4.5^2) = 1587, and Wz = 1587 / 9 = 176. UPNS has them at ez: 2 *
  // (148 + 32.2 * 2.01^2) = 556. UPNC has them at 7.5 - 2.01 = 5.49, which gives 2237.
  struct Case {
    std::string series, label, property;
    double published;
  };
  // Published section tables (cm, cm2, cm3, cm4).
  const std::vector<Case> cases = {
      {"IPE", "300", "A", 53.8},    {"IPE", "300", "Iy", 8356},  {"IPE", "300", "Wy", 557},
      {"IPE", "300", "Iz", 604},    {"IPE", "300", "It", 20.1},  {"IPE", "300", "h", 30.0},
      {"IPE", "300", "Im", 8356},   {"HEB", "200", "A", 78.1},   {"HEB", "200", "Iy", 5696},
      {"HEB", "200", "Iz", 2003},   {"UPN", "200", "A", 32.2},   {"UPN", "200", "Iy", 1910},
      {"UPN", "200", "Iz", 148},    {"L", "100.10", "A", 19.2},  {"L", "100.10", "Iy", 177},
      {"L", "100.10", "In", 73.0},  {"UPN", "200", "ez", 2.01},    {"IPN", "200", "Iy", 2140},
      {"HEA", "200", "Iy", 3692},   {"HEM", "200", "Iy", 10640},   {"MIPE", "300", "A", 26.9},
      {"SHC", "114.3x5", "A", 17.2}, {"SHC", "114.3x5", "Iz", 257}, {"SHR", "200x100x8", "Iz", 739},
      // Shear areas for a load along the web.
      {"IPE", "200", "Az", 14.0},   {"IPE", "300", "Az", 25.7},   {"HEA", "200", "Az", 18.1},
      {"HEB", "200", "Az", 24.8},
      {"SHRC", "100x100x5", "A", 18.7},  {"SHRC", "100x100x5", "Iz", 279},  {"SHRC", "100x100x5", "Wy", 55.9},
      {"SHRC", "200x200x10", "A", 74.9}, {"SHRC", "200x200x10", "Iy", 4470}, {"SHRC", "200x200x10", "Wz", 447},
      {"TUBV", "88.9x3", "A", 8.10},     {"TUBV", "88.9x3", "Iz", 74.8},     {"TUBV", "88.9x3", "Wy", 16.8},
      {"TUBV", "88.9x3", "It", 150},     {"TUBV", "168.3x5", "A", 25.7},     {"TUBV", "168.3x5", "Iy", 856},
      {"CIRC", "50", "A", 19.6},         {"CIRC", "50", "Iz", 30.7},         {"CIRC", "50", "Wy", 12.3},
      {"CIRC", "50", "It", 61.4},        {"RECT", "100x10", "A", 10.0},      {"RECT", "100x10", "Iy", 83.3},
      {"RECT", "100x10", "Wy", 16.7},    {"RECT", "100x10", "Iz", 0.833},    {"RECT", "100x10", "It", 3.12},
      {"L_NEW", "100.75.8", "A", 13.5},  {"L_NEW", "100.75.8", "Iy", 133},   {"L_NEW", "100.75.8", "Iz", 64.1},
      {"L_NEW", "100.75.8", "Im", 162},  {"L_NEW", "100.75.8", "In", 34.6},  {"L_NEW", "200.100.10", "Iy", 1220},
      {"L_NEW", "200.100.10", "Iz", 210}, {"L_NEW", "200.100.10", "In", 135},
      // The pairs against what the published values of their profile give by
      // the parallel-axis rule (IPN 200: A 33.4, Iy 2140, Iz 117, b 9.0; UPN
      // 200: A 32.2, Iy 1910, Iz 148, ez 2.01, b 7.5; L 100.10: A 19.2, Iy
      // 177, Im 280, ez 2.82, in a box of side 11).
      {"IPNC", "200", "A", 66.8},  {"IPNC", "200", "Iy", 4280}, {"IPNC", "200", "Iz", 1587},
      {"IPNC", "200", "Wz", 176},  {"IPND", "200", "Iz", 1587}, {"UPNC", "200", "A", 64.4},
      {"UPNC", "200", "Iy", 3820}, {"UPNC", "200", "Iz", 2237}, {"UPNC", "200", "Wz", 298},
      {"UPNP", "200", "Iz", 702},  {"UPNP", "200", "Wz", 87.8}, {"UPNS", "200", "Iz", 556},
      {"LC", "100.10", "A", 38.4}, {"LC", "100.10", "Iy", 630}, {"LC", "100.10", "Iz", 630},
      {"LC", "100.10", "Im", 700}, {"LC", "100.10", "In", 560},
      // The law of the fictitious series.
      {"I4A2", "10", "A", 10},     {"I4A2", "10", "Iz", 400},   {"I4A2", "10", "Wy", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.series + " " + c.label + " " + c.property);
    // The files need to agree with the tables to 1.5 % only, which leaves room for rounded
    // figures: A of IPE 300 may differ from 53.8 by about 0.8.
    EXPECT_NEAR(get(c.series, c.label, c.property), c.published, c.published * 0.015);
  }
  EXPECT_EQ(get("IPE", "300", "Iyz"), 0.0);
  EXPECT_NEAR(get("IPE", "300", "A", ".PER", "SI"), 53.8e-4, 53.8e-4 * 0.015);
  EXPECT_EQ(core::STATUS, 0);
}

// The torsion constants of open sections count the root fillets: without
// them the smallest channels came out 5 to 9 % low.  The angles are measured
// against a fine finite-difference solution over their outline.  The pairs
// joined at intervals add the constants of their profiles; the boxes welded
// at the tips are closed cells, fifty times stiffer and more.
TEST_F(Shipped, TorsionConstantsCountTheFilletsAndTheClosedCells) {
  struct Case {
    std::string series, label;
    // The tolerance is a fraction of the published value. The closed cell of LC is held to 0.1 %
    // because a^3 t = 100^3 * 10 mm4 is exactly 1000 cm4.
    double published, tolerance;
  };
  const std::vector<Case> cases = {
      {"UPN", "50", 1.12, 0.025},     {"UPN", "65", 1.61, 0.025},  {"UPN", "80", 2.16, 0.025},
      {"UPN", "100", 2.81, 0.025},    {"UPN", "120", 4.15, 0.025}, {"UPN", "200", 11.9, 0.025},
      {"L", "50.5", 0.440, 0.05},     {"L", "100.10", 6.83, 0.05},
      {"LC", "100.10", 1000.0, 0.001},  // the square cell of side 100 mm at 10 mm: a^3 t
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.series + " " + c.label);
    EXPECT_NEAR(get(c.series, c.label, "It"), c.published, c.published * c.tolerance);
  }
  // Compares two shipped files with each other, so a change to the torsion constants of IPN or UPN
  // has to be carried over to the series of pairs.
  EXPECT_NEAR(get("IPND", "200", "It"), 2 * get("IPN", "200", "It"), 1e-3);
  EXPECT_NEAR(get("UPNP", "200", "It"), 2 * get("UPN", "200", "It"), 1e-3);
  EXPECT_GT(get("IPNC", "200", "It"), 50 * get("IPND", "200", "It"));
  EXPECT_GT(get("UPNC", "200", "It"), 50 * get("UPNP", "200", "It"));
  EXPECT_EQ(core::STATUS, 0);
}

// The pairs carry the dimensions of one of their profiles but the width,
// which is the pair's (the lever of the bending stresses about z), save for
// IPNC, whose drawing places two IPN of that width side by side; the round
// series answer the diameter and wall that the drawing of tubes asks, a
// round bar with its radius as the wall; the angles answer the legs along y
// and z, their box its side.
TEST_F(Shipped, TheNewSeriesAnswerTheDimensionsTheDrawingAsks) {
  struct Case {
    std::string series, label, property;
    double value;  // cm
  };
  // The widths show how the pairs are made up: IPND is 2 * 9 = 18, and UPNP is 16, which is 2 *
  // 7.5 plus a gap of 1. The bar CIRC 50 answers De = 5 and et = 2.5, a wall that reaches the
  // centre.
  const std::vector<Case> cases = {
      {"IPNC", "200", "b", 9.0},     {"IPNC", "200", "h", 20.0},      {"IPNC", "200", "e", 0.75},
      {"IPNC", "200", "e1", 1.13},   {"IPND", "200", "b", 18.0},      {"UPNC", "200", "b", 15.0},
      {"UPNP", "200", "b", 16.0},    {"UPNS", "200", "e", 0.85},      {"LC", "100.10", "h", 11.0},       {"CIRC", "50", "De", 5.0},
      {"CIRC", "50", "et", 2.5},     {"TUBV", "88.9x3", "De", 8.89},  {"TUBV", "88.9x3", "et", 0.3},
      {"SHRC", "100x100x5", "b", 10}, {"SHRC", "100x100x5", "e", 0.5}, {"RECT", "100x10", "h", 10},
      {"RECT", "100x10", "b", 1},    {"L_NEW", "100.75.8", "h", 10},  {"L_NEW", "100.75.8", "b", 7.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.series + " " + c.label + " " + c.property);
    // Dimensions are given exactly in the files, so the tolerance covers no more than the rounding
    // of the conversion.
    EXPECT_NEAR(get(c.series, c.label, c.property), c.value, 1e-9);
  }
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(Shipped, EveryPropertyTheReadersAskIsThere) {
  constexpr std::string_view kSection[] = {"A",  "Ay", "Az", "It", "Iy", "Iz", "Iyz", "Wx", "Wy", "Wz", "Im",
                                           "In", "b",  "h",  "De", "et", "h1", "e1",  "e",  "e2", "ez"};
  int files = 0;
  // Every entry of the folder is taken for a series and counted, whatever its extension, so an
  // unrelated file left there fails this test.
  for (const auto& entry : fs::directory_iterator(input::CARPETAS.DirPerfiles)) {
    const std::string s = entry.path().stem().string();
    ++files;
    // Larger than the working arrays, which hold 100 profiles and 20 properties, so a series that
    // outgrows those still loads here and the checks below name it.
    model::DatabaseBuffers b(200, 25, 25);
    int loaded = 0, status = 0;
    model::LEEPER(model::database_path(s, ".PER", status), b.arrays(), loaded, status, "SI");
    ASSERT_EQ(loaded, 1) << s;
    EXPECT_LE(b.arrays().nPer, model::kMaxPer) << s;
    EXPECT_LE(b.arrays().nProp, model::kMaxProp) << s;
    // The first and the last profile answer every property.
    for (int row : {1, b.arrays().nPer}) {
      // The label is filled to 12 characters in the arrays; the trimmed text is what a caller
      // would pass to the lookup.
      const std::string label(core::trimmed(b.arrays().label(row)));
      for (std::string_view p : kSection) {
        int st = -1;
        double v = -1.0;
        model::BUSPROP(s, label, p, "SI", "SI", st, v, ".PER");
        EXPECT_EQ(st, 0) << s << " " << label << " " << p;
        // Zero is a valid answer, as for a property related to 0, so only a negative value or the
        // untouched -1 is rejected.
        EXPECT_GE(v, 0.0) << s << " " << label << " " << p;
      }
    }
  }
  // Adding or removing a shipped series means changing this number as well.
  EXPECT_EQ(files, 23);  // the series the table dialog offers
  constexpr std::string_view kMaterial[] = {"E", "G", "Nu", "Rho", "Alfa", "SigE", "SigC", "SigP"};
  for (std::string_view p : kMaterial) {
    EXPECT_GT(get("ACERO", "S275", p, ".BDM", "SI"), 0.0) << p;
    EXPECT_GT(get("HORMIGÓN"_l1, "HA-25", p, ".BDM", "SI"), 0.0) << p;
  }
  // In mmkN stresses are in kN/mm2, so 355 N/mm2 read 0.355 and the modulus of 210000 N/mm2 reads
  // 210.
  EXPECT_NEAR(get("ACERO", "S355", "SigE", ".BDM", "mmkN"), 0.355, 1e-12);
  EXPECT_NEAR(get("ACERO", "S235", "E", ".BDM", "mmkN"), 210.0, 1e-9);
  EXPECT_EQ(core::STATUS, 0);
  // Lookups can succeed and still write notices, so empty files are required on top of the status
  // checks.
  EXPECT_EQ(text(kAvs), "");  // no notice while the shipped files are read
  EXPECT_EQ(text(kErr), "");
}

}  // namespace
