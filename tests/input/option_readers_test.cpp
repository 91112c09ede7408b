/*
 * Runs the option readers on small data files and checks what they store in the named options, the
 * 4-character code tables and the global switches. The fixture builds a fresh set of options; a
 * test then writes its lines with load(), calls one or more readers, and looks the values up again
 * by name. Messages are checked by flushing an output unit and reading its file back. Options,
 * switches, current data file and STATUS are all global, so a reading starts from what the
 * previous one left unless the test resets it.
 */
#include "input/option_readers.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "input/configuration.hpp"
#include "input/data_line.hpp"
#include "input/files.hpp"
#include "input/logical_units.hpp"
#include "input/options.hpp"
#include "input/problem_control.hpp"
#include "input/switches.hpp"
#include "platform/message_box.hpp"
#include "platform/toolkit.hpp"
#include "test_support.hpp"
#include "data_file.hpp"
#include "options_fixture.hpp"
#include "standard_files.hpp"

namespace {

using namespace core::literals;
using namespace input;

// Unit numbers of the standard files. Refusals are looked for on kErr, the notice of an absent
// block on kAvs and the reading headings on kEvd.
constexpr int kErr = 85, kAvs = 86, kEvd = 87, kSal = 88;

// The start-up state before a reading: standard files in a temporary
// folder, the console as the data file, the option arrays created and
// given their initial values.
class OptionReaders : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal assertion inside a helper only leaves that helper, so this wrapper is needed to stop
    // SetUp as well. The same holds for crea_tablas_orden below.
    ASSERT_NO_FATAL_FAILURE(input_test::start_reader_test(files_));
    core::FICHSES.NFENT = name_field("teclado");
    core::FICHSES.IFENT = core::kKeyboardUnit;
    CARPETAS = {};
    CARPETAS.DirParametros = files_.dir().string() + "/";
    CONFIGURACION = {};
    IniLectorDatos();
    INTERRUPTORES = {};
    ParamsCP = {};
    ParamsCP.IDPU = "CIM1";  // no analysis parameters unless a test asks for them
    ParamsAnalisis = {};
    NOMPROG = "VORTANE ";
    platform::clear_message_boxes();
    ASSERT_EQ(core::INIMD(), 0);
    core::UNIMD();
    ASSERT_EQ(core::PONPREF("####", "####"), 0);
    ASSERT_NO_FATAL_FAILURE(input_test::crea_tablas_orden());
    DEFOPT();
    INIOPT();
    // Set a second time because loading the defaults puts "TOEF" back, and with that value the
    // readers ask for the analysis parameters.
    ParamsCP.IDPU = "CIM1";
    ASSERT_EQ(core::STATUS, 0);
  }
  // The globals outlive the fixture object, so they are cleared here too and nothing set by a test
  // reaches the next one in the same process.
  void TearDown() override {
    input_test::finish_reader_test(files_);
    CARPETAS = {};
    CONFIGURACION = {};
    IniLectorDatos();
    INTERRUPTORES = {};
    ParamsCP = {};
    ParamsAnalisis = {};
    NOMPROG = "VORTANE ";
    ASSERT_EQ(core::INIMD(), 0);
  }

  std::string out(int unit) const { return files_.path(unit); }

  std::string write_file(const std::string& leaf, const std::vector<std::string_view>& lines) {
    const std::string p = files_.path(leaf);
    // Binary mode writes the bytes as given, so Latin-1 texts and line ends reach the reader
    // unchanged on every platform.
    std::ofstream f(p, std::ios::binary);
    for (std::string_view l : lines) f << l << '\n';
    return p;
  }

  // Makes a new data file of these lines the current data file.
  void load(const std::vector<std::string_view>& lines) {
    // The counter gives each load its own file, datos1.dvt, datos2.dvt and so on, so a second load
    // in a test does not overwrite the file of the first.
    input_test::open_data_file(files_.path("datos" + std::to_string(++loads_) + ".dvt"), lines);
  }

  std::vector<std::string> records(int unit) {
    // The unit is still open for writing, so its buffered records must be flushed before a second
    // stream can see them. A file that cannot be opened gives an empty list, just like an empty
    // file.
    core::flush_unit(unit);
    std::ifstream in(out(unit), std::ios::binary);
    std::vector<std::string> r;
    // Only trailing blanks go: the expected records in the tests keep their leading ones.
    for (std::string line; std::getline(in, line);) r.emplace_back(core::trimmed(line));
    return r;
  }
  std::string text(int unit) {
    std::string all;
    for (const std::string& r : records(unit)) all += r + "\n";
    return all;
  }
  void clear_errors() {
    // Closing and reopening with Replace empties the file, so the records read next belong to the
    // current case alone. STATUS is cleared with it, since a 1 from the case before would hide
    // whether this one failed.
    core::close_unit(kErr);
    ASSERT_EQ(core::open_unit(kErr, out(kErr), core::OpenStatus::Replace, core::Form::Formatted), 0);
    core::STATUS = 0;
  }

  static int E(std::string_view name) {
    std::int32_t v = 0;
    // The check is not fatal: a failed lookup is reported with the option's name, the initial
    // value is returned and the test goes on. The other lookups below work alike.
    EXPECT_EQ(core::LECMDE_1(name, v), 0) << name;
    return v;
  }
  static double D(std::string_view name) {
    double v = 0;
    EXPECT_EQ(core::LECMDD_1(name, v), 0) << name;
    return v;
  }
  static bool L(std::string_view name) {
    bool v = false;
    EXPECT_EQ(core::LECMDL_1(name, v), 0) << name;
    return v;
  }
  static std::string A(std::string_view name) {
    std::string v;
    // Texts are fetched four characters wide, so shorter values come back padded: NO is compared
    // as "NO  ".
    EXPECT_EQ(core::LECMDA_1(name, v, 4), 0) << name;
    return v;
  }
  // The elements of a table of 4-character texts, joined.
  static std::string table(std::string_view name) {
    int pos = 0, count = 0;
    EXPECT_EQ(BuscaTablaCodigos(name, pos, count), 0) << name;
    // The count is in elements, not characters, hence the factor of 4.
    return std::string(core::CHA(pos), static_cast<std::size_t>(count) * 4);
  }
  // Pads to 60 characters, 15 elements of 4, so comparing with a whole table also checks that the
  // elements after the last code are blank.
  static std::string codes(std::string_view packed) { return core::padded(packed, 60); }

  // Every option of the readers, as texts, to compare states.
  static std::vector<std::string> state() {
    // The order of the entries is fixed, so two states compare position by position. Numbers go
    // through std::to_string, which writes six decimals for a double; smaller differences do not
    // show.
    std::vector<std::string> s;
    for (const char* n : {"NITSR0", "NITSR1", "MAXF", "MAXI", "MODE", "NRIT", "MAXOS", "MAXS"})
      s.push_back(std::to_string(E(n)));
    for (const char* n : {"MAXVSR", "EXPRT", "EXPRE", "EXPRD", "ACC", "ERFU", "ERVA", "FACLV", "EXPLV", "INCV",
                          "INCI", "INCV2", "INCI2", "MINI", "MINS", "MAXVP", "PGPA", "PMIN", "PMAX", "TMM", "STMM",
                          "RLMM", "EPSD", "EPSO"})
      s.push_back(std::to_string(D(n)));
    for (const char* n : {"METO", "ALGO", "COOS", "MCOOS", "APRO", "LIMOV", "TLIMS", "TLIMS2", "IMPLV", "IMPVV",
                          "ESCALV", "DDESP", "DREAC"})
      s.push_back(A(n));
    s.push_back(L("SRDISC") ? "T" : "F");
    for (const char* t : {"ODER", "OSOP", "DAT_IRD", "DAT_IRO"}) s.push_back(table(t));
    const Interruptores& sw = INTERRUPTORES;
    // The four switches form one entry: VA at 1 with the others at 0 gives "1000".
    s.push_back(std::to_string(sw.VA) + std::to_string(sw.ECO) + std::to_string(sw.CHEDAT) +
                std::to_string(sw.REPFU));
    return s;
  }

  testsupport::StandardFiles files_{"vortane_optread", {.err = kErr, .avs = kAvs, .evd = kEvd, .sal = kSal}};
  int loads_ = 0;
};

TEST_F(OptionReaders, EachReaderTakesTheValuesOfItsSubBlock) {
  load({">STRESS RATIO", "  NITSR0 3  NITSR1 2  MAXVSR 0.5  EXPRT 1.5  EXPRE 0.25  EXPRD 2.0  DISC SI",
        ">METODO DE OPTIMIZACION", "  METODO DUAP", ">PROGRAMACION MATEMATICA",
        "  ALGO VF13  ACC 0.01  MAXFUN 20  MAXIT 60  MODO 7  NRITR 3", "  COOS NO  MCOOS MANU  MAXOS 5",
        ">CONTROL DE LA OPTIMIZACION", "  APRO MMA  ERRFUN 0.5  ERRVAR 0.25  MAXISU 9  LIMOV NO",
        "  FACLV 2.0  EXPLV 3.0  TIPL VMAX  TIPL2 VINT  IMPLV SI  IMPVV SI",
        "  INCVAR 0.2  INCint 0.3  INCVAR2 0.4  INCint2 0.5  MIN_INF 0.01  MIN_SUP 0.02",
        "  ESCV SI  MAXVP -0.5  P 9.0  T 0.5  ST 0.5  RL 0.5", ">SENSIBILIDADES DEL DISEÑO"_l1,
        "  TIPDFO ANA  TIPDRE DFC  TIPDANA LINE  COMPDER SI  EPSD 1.0D-5  DDESP SI  DREAC SI",
        ">SENSIBILIDADES DEL OPTIMO", "  ESOPT SI  TIPSO ANA  EPSO 0.125  IMPSFO SI  IMPSRE SI", "*FIN"});
  // The six readers run on the same loaded file without reopening it, so each has to find its own
  // sub-block.
  EXPECT_EQ(LECOPT_SR(), 0);
  EXPECT_EQ(LECOPT_MO(), 0);
  EXPECT_EQ(LECOPT_PM(), 0);
  EXPECT_EQ(LECOPT_AP(), 0);
  EXPECT_EQ(LECOPT_SD(), 0);
  EXPECT_EQ(LECOPT_SO(), 0);
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_TRUE(records(kErr).empty());

  EXPECT_EQ(E("NITSR0"), 3);
  EXPECT_EQ(E("NITSR1"), 2);
  EXPECT_DOUBLE_EQ(D("EXPRT"), 1.5);
  EXPECT_DOUBLE_EQ(D("EXPRD"), 2.0);
  EXPECT_TRUE(L("SRDISC"));
  EXPECT_EQ(A("METO"), "DUAP");
  EXPECT_EQ(A("ALGO"), "VF13");
  EXPECT_EQ(E("MAXF"), 20);
  EXPECT_EQ(E("MAXI"), 60);
  EXPECT_EQ(E("MODE"), 7);
  EXPECT_EQ(E("NRIT"), 3);
  EXPECT_EQ(A("COOS"), "NO  ");
  EXPECT_EQ(A("MCOOS"), "MANU");
  EXPECT_EQ(E("MAXOS"), 5);
  EXPECT_EQ(A("APRO"), "MMA ");
  EXPECT_EQ(E("MAXS"), 9);
  EXPECT_EQ(A("TLIMS"), "VMAX");
  EXPECT_EQ(A("TLIMS2"), "VINT");
  // This value passes through single precision: 0.3f widened to double is about 0.300000012, too
  // far from 0.3 for EXPECT_DOUBLE_EQ. Values such as 0.5 are exact in binary and need no cast.
  EXPECT_DOUBLE_EQ(D("INCI"), static_cast<double>(0.3f));
  EXPECT_DOUBLE_EQ(D("INCI2"), 0.5);
  EXPECT_DOUBLE_EQ(D("MINS"), static_cast<double>(0.02f));
  EXPECT_EQ(A("ESCALV"), "SI  ");
  EXPECT_DOUBLE_EQ(D("MAXVP"), -0.5);
  EXPECT_DOUBLE_EQ(D("TMM"), 0.5);
  EXPECT_DOUBLE_EQ(D("RLMM"), 0.5);
  EXPECT_DOUBLE_EQ(D("PGPA"), 1.0);  // "P" belongs to "GPA" only
  // Four elements in the order TIPDFO, TIPDRE, TIPDANA, COMPDER: "ANA ", "DFC ", "LINE", "SI  ".
  EXPECT_EQ(table("ODER").substr(0, 16), "ANA DFC LINESI  ");
  // The file writes this as 1.0D-5, so the reader has to accept the Fortran D exponent.
  EXPECT_DOUBLE_EQ(D("EPSD"), 1.0e-5);
  EXPECT_EQ(A("DDESP"), "SI  ");
  // Elements 1 and 2 hold ESOPT and TIPSO. A print flag set to SI is stored as its code, IMPF or
  // IMPR; the fourth element stays blank because the file does not name its flag.
  EXPECT_EQ(table("OSOP").substr(0, 20), "SI  ANA IMPF    IMPR");
  EXPECT_DOUBLE_EQ(D("EPSO"), 0.125);
}

TEST_F(OptionReaders, FlagsStartFromTheCurrentOptions) {
  // An absent DISC leaves SRDISC; "NO" clears it.
  ASSERT_EQ(core::ESCMDL_1("SRDISC", true), 0);
  load({">STRESS RATIO", "  NITSR0 1", "*FIN"});
  EXPECT_EQ(LECOPT_SR(), 0);
  EXPECT_TRUE(L("SRDISC"));
  // SRDISC is still true from the reading before, so a false result can only come from "DISC NO".
  load({">STRESS RATIO", "  DISC NO", "*FIN"});
  EXPECT_EQ(LECOPT_SR(), 0);
  EXPECT_FALSE(L("SRDISC"));

  // The print flags start from OSOP elements 3..5.
  int pos = 0, count = 0;
  ASSERT_EQ(BuscaTablaCodigos("OSOP", pos, count), 0);
  // Positions count elements, so pos + 2 is the third one, and 12 characters fill elements 3 to 5.
  core::put_field(core::CHA(pos + 2), 12, "IMPFIMPVIMPR");
  load({">SENSIBILIDADES DEL OPTIMO", "  IMPSFO NO", "*FIN"});
  EXPECT_EQ(LECOPT_SO(), 0);
  // "IMPSFO NO" blanks element 3, while IMPV and IMPR, which the file does not name, keep their
  // places.
  EXPECT_EQ(table("OSOP").substr(0, 20), "NO  DFC     IMPVIMPR");
}

// The file gives the same four parameters each time and only APRO changes. GPA takes P, GHA takes
// PMIN and PMAX, MMA takes T and SHA none of them; what is not taken must show its initial value
// of 1.0, 0.0, 2.0 or 0.25.
TEST_F(OptionReaders, ApproximationParametersAreReadOnlyForTheirApproximation) {
  struct Case {
    const char* apro;
    double p, pmin, pmax, t;
  };
  for (const Case& c : {Case{"SHA", 1.0, 0.0, 2.0, 0.25}, Case{"GPA", 5.0, 0.0, 2.0, 0.25},
                        Case{"GHA", 1.0, 6.0, 7.0, 0.25}, Case{"MMA", 1.0, 0.0, 2.0, 8.0}}) {
    // Without this reset the 5.0 that GPA stores would still be in PGPA when GHA expects 1.0. It
    // also undoes IDPU, which is why that is set again.
    INIOPT();
    ParamsCP.IDPU = "CIM1";
    // The joined text is a temporary seen through a string_view. It lives until the end of this
    // statement, by which time load() has used it.
    load({">CONTROL DE LA OPTIMIZACION", std::string("  APRO ") + c.apro,
          "  P 5.0  PMIN 6.0  PMAX 7.0  T 8.0", "*FIN"});
    EXPECT_EQ(LECOPT_AP(), 0) << c.apro;
    EXPECT_DOUBLE_EQ(D("PGPA"), c.p) << c.apro;
    EXPECT_DOUBLE_EQ(D("PMIN"), c.pmin) << c.apro;
    EXPECT_DOUBLE_EQ(D("PMAX"), c.pmax) << c.apro;
    EXPECT_DOUBLE_EQ(D("TMM"), c.t) << c.apro;
  }
}

// Each case mixes a refused value with acceptable ones where it can, such as "MAXIT 99" beside an
// unknown ALGO. The reader must return 1, set STATUS and store nothing at all, not even the good
// values read before the bad one.
TEST_F(OptionReaders, RefusedValuesLeaveTheOptionsOfTheirReader) {
  struct Case {
    std::vector<std::string_view> lines;
    std::function<int()> reader;
    const char* name;
    // The first records expected on the error unit, not all of them; an empty list leaves only the
    // closing message to be checked.
    std::vector<std::string> error_records;
  };
  const std::vector<Case> cases{
      {{">METODO DE OPTIMIZACION", "  METODO XXXX"},
       LECOPT_MO,
       "LECOPT_MO",
       {"  ** ERROR **", std::string("     Método de optimización XXXX no válido"_l1)}},
      {{">PROGRAMACION MATEMATICA", "  ALGO ABCD  MAXIT 99"},
       LECOPT_PM,
       "LECOPT_PM",
       {"  ** ERROR **", "     Algoritmo de optimizacion ABCD no valido",
        std::string("     Algoritmos válidos: NLPQ y VF13"_l1)}},
      {{">PROGRAMACION MATEMATICA", "  ALGO VF13  MAXIT 99  MODO 5"},
       LECOPT_PM,
       "LECOPT_PM",
       {"  ** ERROR **", "     Modo 5 no valido para VF13", "     Modos validos: 2, 7 y 12"}},
      {{"*CONTROL DE LA EJECUCION", ">CHEQUEO DE DATOS", "  VA XX  ECO SI", ">CONTROL INTERACTIVO", "  REPFU SI",
        ">SALIDA DE RESULTADOS DE DISEÑO"_l1, "  ITERACIONES NINGUNA"},
       LECCOE,
       "LECCOE",
       {" ** ERROR ** Parametro VAVI =XX no valido"}},
      {{"*CONTROL DE LA EJECUCION", ">CHEQUEO DE DATOS", "  VA SI  ECO SI  CHEDAT QQ"},
       LECCOE,
       "LECCOE",
       {" ** ERROR ** Parametro CHEDAT =QQ no valido"}},
      // A sub-block without a line: the lookups find no "BLOQUE".
      {{">STRESS RATIO", ">METODO DE OPTIMIZACION", "  METODO DUEX"}, LECOPT_SR, "LECOPT_SR", {}},
  };
  for (const Case& c : cases) {
    clear_errors();
    std::vector<std::string_view> lines = c.lines;
    lines.push_back("*FIN");
    load(lines);
    // Taken after loading and just before the reader, so each case is compared with its own
    // starting point and the options need no reset between cases.
    const auto before = state();
    EXPECT_EQ(c.reader(), 1) << c.name;
    EXPECT_EQ(core::STATUS, 1) << c.name;
    EXPECT_EQ(state(), before) << c.name;
    const std::vector<std::string> err = records(kErr);
    // Fatal on purpose: with fewer records than expected, the range built below would run past the
    // end of err.
    ASSERT_GE(err.size(), c.error_records.size()) << c.name;
    EXPECT_EQ(std::vector<std::string>(err.begin(), err.begin() + static_cast<long>(c.error_records.size())),
              c.error_records)
        << c.name;
    // The closing message right-aligns the reader's name in 12 columns: LECOPT_MO has 9 characters
    // and gets 3 blanks, LECCOE has 6 and gets 6. A name longer than 12 would make the unsigned
    // subtraction wrap, so such a case needs another formula.
    EXPECT_NE(text(kErr).find(std::string("irrecuperable: ") + std::string(12 - std::strlen(c.name), ' ') + c.name),
              std::string::npos)
        << c.name;
  }

  // "NLPQ" takes any mode.
  clear_errors();
  load({">PROGRAMACION MATEMATICA", "  ALGO NLPQ  MODO 5", "*FIN"});
  EXPECT_EQ(LECOPT_PM(), 0);
  EXPECT_EQ(E("MODE"), 5);
  EXPECT_TRUE(records(kErr).empty());
}

TEST_F(OptionReaders, ExecutionControlRebuildsTheListsPacked) {
  load({"*CONTROL DE LA EJECUCION", ">CHEQUEO DE DATOS", "  VA SI  ECO NO  CHEDAT NO",
        ">SALIDA DE RESULTADOS DE DISEÑO"_l1, "  ITERACIONES NINGUNA  VARIABLES NO  COSTES SI  OPTIMIZACION SI",
        ">SALIDA DE RESULTADOS DE OPTIMIZACION", "  ITERACIONES NINGUNA  MULTI SI  RESF SI", ">CONTROL INTERACTIVO",
        "  REPFU SI", "*FIN"});
  EXPECT_EQ(LECCOE(), 0);
  // FOBJ and REST are not named in the file and stay from the initial list. ITERACIONES NINGUNA
  // gives ITNI, and "VARIABLES NO" leaves no gap between the codes.
  EXPECT_EQ(table("DAT_IRD"), codes("ITNIFOBJRESTVCOSOPTI"));
  EXPECT_EQ(table("DAT_IRO"), codes("ITNIMULTRESF"));
  EXPECT_EQ(INTERRUPTORES.VA, 1);
  EXPECT_EQ(INTERRUPTORES.ECO, 0);
  EXPECT_EQ(INTERRUPTORES.REPFU, 1);

  // An iteration text that names none leaves no iteration code; the lists
  // are read back from what they hold now.
  load({"*CONTROL DE LA EJECUCION", ">SALIDA DE RESULTADOS DE DISEÑO"_l1, "  ITERACIONES ALGUNAS  DFOBJ SI",
        ">SALIDA DE RESULTADOS DE OPTIMIZACION", "  ITERACIONES INI_FIN", "*FIN"});
  EXPECT_EQ(LECCOE(), 0);
  // ITNI is gone, and the new DFOB stands between REST and VCOS instead of at the end: the list is
  // rebuilt in a fixed order, not in order of arrival.
  EXPECT_EQ(table("DAT_IRD"), codes("FOBJRESTDFOBVCOSOPTI"));
  // INI_FIN replaces ITNI by ITIF, while MULT and RESF carry over from the first reading.
  EXPECT_EQ(table("DAT_IRO"), codes("ITIFMULTRESF"));

  // Without the block the switches and lists are stored as they were.
  load({"*FIN"});
  const auto before = state();
  EXPECT_EQ(LECCOE(), 0);
  EXPECT_EQ(state(), before);
}

TEST_F(OptionReaders, ConfigurationNamesThatReadNothing) {
  for (const char* name : {"", "            x", "nulo", "NULO.par"}) {
    EXPECT_EQ(LECCONF(core::padded(name, 100)), 0) << name;
    EXPECT_EQ(core::STATUS, 0) << name;
  }
  EXPECT_TRUE(records(kErr).empty());

  // The word in mixed case is a file name (here one that does not exist).
  EXPECT_EQ(LECCONF(core::padded("Nulo", 100)), 0);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_NE(text(kErr).find("ASIGES"), std::string::npos);
  EXPECT_EQ(core::trimmed(core::FICHSES.NFENT), "teclado");
}

TEST_F(OptionReaders, LecconfReadsAllBlocks) {
  const std::string model = write_file("modelo.dvt", {"*CONTROL DEL PROBLEMA", "  TIPEJ OPTIM", "*FIN"});
  const std::string options =
      write_file("opciones.dat", {"*PARAMETROS DE ANALISIS", ">TIPO DE ANALISIS", "  TIPAN NOLI  NINC 5",
                                  ">METODO DE OPTIMIZACION", "  METODO XXXX", ">PROGRAMACION MATEMATICA",
                                  "  MAXIT 77", "*CONTROL DE LA EJECUCION", ">CONTROL INTERACTIVO", "  REPFU SI",
                                  "*FIN"});
  // The model is made the current data file first, so that LECCONF has something to go back to
  // after reading the options file.
  ASSERT_EQ(ABRIRARCH(model, "F", core::FICHSES.IFENT), 0);
  core::FICHSES.NFENT = name_field(model);
  // Undoes the fixture's "CIM1" so that the analysis parameters are read in this test.
  ParamsCP.IDPU = "TOEF";

  EXPECT_EQ(LECCONF(options), 1);
  // The refused method is reported, and the readers after it still ran.
  EXPECT_EQ(core::STATUS, 1);
  // The starting value, kept because XXXX was refused.
  EXPECT_EQ(A("METO"), "DIEX");
  EXPECT_EQ(E("MAXI"), 77);
  EXPECT_EQ(INTERRUPTORES.REPFU, 1);
  EXPECT_EQ(ParamsAnalisis.TIPAN, "NOLI");
  EXPECT_EQ(ParamsAnalisis.NINC, 5);
  // The model is the data file again, and the text dialog is gone.
  EXPECT_EQ(core::trimmed(core::FICHSES.NFENT), model);
  EXPECT_EQ(core::FICHSES.IFENT, core::unit_of_file(model));
  EXPECT_LE(core::unit_of_file(options), 0);  // closed again
  EXPECT_FALSE(platform::dialog_loaded(107));
}

TEST_F(OptionReaders, TheUserConfigurationFileIsReadAtStartUp) {
  write_file("MiConf.par", {">METODO DE OPTIMIZACION", "  METODO DIAP", "*CONTROL DE LA EJECUCION",
                            ">CHEQUEO DE DATOS", "  VA SI", "*FIN"});
  CONFIGURACION.UsarUsuario = "SI";
  // Just the leaf name: the file lies in the folder that SetUp stored in CARPETAS.DirParametros.
  CONFIGURACION.ArchivoUsuario = "MiConf.par";
  // Starts the option memory again from empty, dropping what SetUp stored, so the values checked
  // below come from LecturaConfig itself.
  ASSERT_EQ(core::INIMD(), 0);
  core::UNIMD();
  ASSERT_EQ(core::PONPREF("####", "####"), 0);
  // These two tables are created by hand before the call, with 15 elements of 4 characters each;
  // their positions are not needed here.
  for (const char* t : {"ODER", "OSOP"}) {
    int pos = 0;
    ASSERT_EQ(core::CREA(t, "A4", 15, 1, 1, pos), 0);
  }
  LecturaConfig();

  // The defaults (IDPU "TOEF") ask for the analysis parameters, which the
  // file does not hold: that notice is all that went wrong.
  EXPECT_EQ(core::STATUS, 1);
  // Comparing the whole list shows that this notice is the only one written.
  EXPECT_EQ(records(kAvs), std::vector<std::string>{" No existe: *PARAMETROS DE ANALISIS"});
  EXPECT_EQ(A("METO"), "DIAP");
  EXPECT_EQ(INTERRUPTORES.VA, 1);
  // After the reading the console is the data file again, by name and by unit, as SetUp left it.
  EXPECT_EQ(core::trimmed(core::FICHSES.NFENT), "teclado");
  EXPECT_EQ(core::FICHSES.IFENT, core::kKeyboardUnit);
  EXPECT_NE(text(kEvd).find(" Lectura PARAMETROS DE CONFIGURACION DE USUARIO"), std::string::npos);
  EXPECT_NE(text(kEvd).find(" Metodo de optimizacion"), std::string::npos);
}

}  // namespace
