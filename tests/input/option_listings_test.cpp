/*
 * Checks, record by record, the listing of the options that goes to the evolution file.
 * LecturaConfig first loads the defaults and writes the full listing; a test then changes stored
 * options, code tables or switches, calls one section writer or the whole ESCOPT, and compares
 * what was added. The method nuevos() separates the new records from the old, so it is also called
 * to discard output before the part under test. Fixed dates in the page header rely on the virtual
 * clock of the fixture.
 */
#include "input/option_listings.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/fatal.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "input/configuration.hpp"
#include "input/files.hpp"
#include "input/options.hpp"
#include "input/problem_control.hpp"
#include "input/switches.hpp"
#include "platform/clock.hpp"
#include "platform/message_box.hpp"
#include "options_fixture.hpp"

namespace {

using namespace core::literals;
namespace fs = std::filesystem;

constexpr int kErr = 95, kAvs = 96, kEvd = 97, kSal = 98;

// The evolution file after the set-up with the default configuration: the
// banner of the defaults and the whole listing, written from the layouts of
// the listing.  Every record ends with "|" (so that trailing blanks show);
// "<A0>" stands for the no-break space, Latin-1 0xA0.  The page header is
// that of page 1 at the virtual clock's start, 15-01-2026 10:30:00.000, with
// a blank header title and a blank problem title.
constexpr std::string_view kListadoPorDefecto = R"gold(
 ===============================================|
 Lectura PARAMETROS DE CONFIGURACION POR DEFECTO|
 ===============================================|
                                                                       Página     1|
                                                            10:30: 0:  0 15- 1-2026|
|
|
|
 ***************************|
 PARAMETROS DE CONFIGURACION|
 ***************************|
|
|
 Parámetros de control del problema|
 ==================================|
 Titulo:                                                                                 |
 Identificador           : VORTANE |
 Tipo de problema        :     TOEF|
 Tipo de optimizacion    :     PROR|
 Identificador del modelo: ********|
 Tipo de ejecucion       : AMEF    |
 Programa de analisis    : ULVO|
 Unidades                :     SI  |
|
|
 Parametros de analisis|
 ======================|
 Tipo de analisis       : LINE|
 Metodo de analisis     : INCR|
 Numero de incrementos  :    1|
|
|
 Parametros de Stress Ratio|
 ==========================|
 Numero de ciclos de Stress Ratio          |
   al principio del problema                    0|
   en sucesivas iteraciones de optimizacion     0|
 Exponentes de aceleracion/relajacion      |
   para las restricciones de tension/pandeo   0.7500D+00|
   para las restricciones de esbeltez         0.7500D+00|
   para las restricciones de desplazamiento   0.7500D+00|
 Maxima violacion de restricciones para    |
 realizar las iteraciones de Stress Ratio    -0.1000D+01|
 Stress Ratio con variables discretas      NO|
|
|
 Parametros del metodo de optimizacion|
 =====================================|
 Metodo de optimizacion                           DIEX|
|
|
 Parametros de Programacion Matematica|
 =====================================|
 Algoritmo de optimizacion                          NLPQ|
                                                  |
 Tolerancia (precision final deseada)                0.1000D-02|
 Num. max. eval. funcion en busqueda lineal           10|
 Numero maximo de iteraciones (o subproblemas)        40|
 Tipo de flujo de ejecucion (depende del algoritmo    12|
 Numero de reduccion de iteraciones                   10|
                                                  |
 Control de oscilaciones                            SI  |
 Modo de control de oscilaciones                    AUTO|
 Numero maximo de oscilaciones                        -1|
 (-1 para asignacion automatica)                  |
|
|
 Parametros de Aproximaciones                   |
 ============================                   |
 Aproximacion a emplear                           SHA |
 Precision final de la Funcion objetivo            0.1000D-03|
 Precision final de las variables                  0.1000D-03|
 Maximo numero de iteraciones por subproblema       40|
 Limites de movimiento de las variables           SI  |
 Tipo de limites de movimiento (1)                VMIN|
 Tipo de limites de movimiento (2)                VMIN|
 Impresion de limites de las variables            NO  |
 Impresion de variaciones de las variables        NO  |
 Limite  de movimiento de las variables (1)|
    (tanto por uno del valor de la variable)       0.1000D+00|
 Limite de movimiento de las variables (1)|
    (tanto por uno del valor del intervalo)        0.1000D+00|
 Limite  de movimiento de las variables (2)|
    (tanto por uno del valor de la variable)       0.1000D+00|
 Limite de movimiento de las variables (2)|
    (tanto por uno del valor del intervalo)        0.1000D+00|
 Factor de actualizacion de limites de variables   0.1000D+01|
 Exponente de actualizacion de limites de vars.    0.1000D+01|
 Movimiento minimo inferior de variables           0.0000D+00|
 Movimiento minimo superior de variables           0.0000D+00|
 Escalado de variables de propiedades             NO  |
 Maxima violacion permitida para no escalar       -0.3000D+00|
|
|
|
 Parametros para calculo de Sensibilidades del Diseno|
 ====================================================|
 Comprobacion de derivadas: NO  |
|
 Derivadas de la Funcion Objetivo:|
    Diferencias finitas hacia adelante (DFF )|
|
 Derivadas de las Restricciones:|
    Diferencias finitas hacia adelante (DFF )|
|
 Valor para perturbacion de variables  0.10000E-06|
|
|
 Parametros para calculo de Sensibilidades del Optimo|
 ====================================================|
 Calculo de sensibilidades del optimo: NO  |
|
 Sensibilidades del Optimo:|
    Diferencias finitas centrales (DFC)|
 Valor para perturbacion para<A0>metros  0.00000E+00|
|
 Impresion de sensibilidades:|
    Funcion objetivo:       NO|
    Variables de diseno:    NO|
    Restricciones:          NO|
|
|
|
 Control de la ejecucion|
 =======================|
 Chequeo de datos                            |
 - Variable de aviso                         NO|
 - Eco                                       NO|
 - Chequeo de datos                          NO|
|
 Salida de resultados de diseno              |
 - Iteraciones                               TODAS   |
 - Variables                                 SI|
 - Costes                                    NO|
 - Analisis                                  NO|
 - Optimizacion                              NO|
 - Funcion Objetivo                          SI|
 - Restricciones                             SI|
 - Derivadas funcion objetivo                NO|
 - Derivadas restricciones                   NO|
|
 Salida de resultados de optimizacion        |
 - Iteraciones                               FINAL   |
 - Variables                                 NO|
 - Funcion Objetivo                          NO|
 - Restricciones                             NO|
 - Derivadas funcion objetivo                NO|
 - Derivadas restricciones                   NO|
 - Multiplicadores de Lagrange               NO|
 - Informacion algoritmo                     NO|
 - Parametros de penalizacion                NO|
 - Resultados finales optimizacion           NO|
 - Informacion de la evolucion               NO|
|
 Control interactivo                         |
 - Representacion de funciones de evolucion  NO|
)gold"_l1;

// The records of a golden text: one per line, each without its final "|".
std::vector<std::string> golden_records(std::string_view text) {
  std::vector<std::string> out;
  // The raw text opens with a line break right after its delimiter; skipping it keeps an empty
  // first record out. The call to front() needs a text that is not empty.
  std::size_t start = text.front() == '\n' ? 1 : 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    std::string line(text.substr(start, end - start));
    // A line without its end mark is a slip in the expected text, not in the listing. It is
    // reported as such, and the records gathered so far are returned.
    if (line.empty() || line.back() != '|') {
      ADD_FAILURE() << "golden line without its end mark: " << line;
      return out;
    }
    // Only the final mark is removed, so blanks before it stay part of the record and are
    // compared.
    line.pop_back();
    // Four characters become the single byte 0xA0, which keeps the later columns where the listing
    // has them. The loop handles several marks in one line.
    for (std::size_t p; (p = line.find("<A0>")) != std::string::npos;) line.replace(p, 4, "\xA0");
    out.push_back(line);
    // Needed for a text whose last line has no line break: end + 1 would wrap round to 0 and the
    // loop would start again.
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}

// The state the start-up leaves before the option set-up (global prefix,
// order tables of "****", standard files in a temporary folder, default
// configuration), with a virtual clock of its own.
class OptionListings : public input_test::OptionsTest {
 protected:
  OptionListings() : OptionsTest("vortane_listings", {.err = kErr, .avs = kAvs, .evd = kEvd, .sal = kSal}) {}

  // The records of the evolution file written since the last call.
  std::vector<std::string> nuevos() {
    // Rereads the whole file and skips the seen_ records already handed out. This works because
    // the file only grows during a test. Two calls with nothing written between them give an empty
    // second result.
    const auto all = records(kEvd);
    std::vector<std::string> out(all.begin() + static_cast<std::ptrdiff_t>(seen_), all.end());
    seen_ = all.size();
    return out;
  }

  // Fills a table of four-character codes from one string: "SI  DFF IMPF" sets the first three
  // elements. BuscaTablaCodigos gives the first position in core::CHA and the number of elements.
  // Elements beyond the end of the string are made blank, so nothing of an earlier case remains. A
  // table that is not found ends this function but not the calling test.
  static void pon_codigos(std::string_view table, std::string_view codes) {
    int pos = 0, count = 0;
    ASSERT_EQ(input::BuscaTablaCodigos(table, pos, count), 0);
    for (int i = 0; i < count; ++i)
      core::put_field(core::CHA(pos + i), 4, i * 4 < static_cast<int>(codes.size()) ? codes.substr(i * 4, 4) : "");
  }

  // Number of records of the evolution file already returned by nuevos().
  std::size_t seen_ = 0;
};

TEST_F(OptionListings, TheListingOfTheDefaultsByteForByte) {
  input::LecturaConfig();
  const auto expected = golden_records(kListadoPorDefecto);
  const auto written = records(kEvd);
  // Checked as fatal, since the loop below uses one index for both vectors and would run past the
  // shorter one.
  ASSERT_EQ(written.size(), expected.size());
  // Records are compared one at a time so that a failure names its place, counted from 1.
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(written[i], expected[i]) << "record " << i + 1;
  EXPECT_TRUE(records(kErr).empty());
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(OptionListings, TheParametersOfTheApproximationFollowItsName) {
  input::LecturaConfig();
  // Three values unlike the defaults, each recognisable in the listing: 1.5 appears as 0.1500D+01,
  // -0.25 as -0.2500D+00 and 123 as 0.1230D+03. Parameters not set here, such as PMAX, show the
  // default.
  ASSERT_EQ(core::ESCMDD_1("PGPA", 1.5), 0);
  ASSERT_EQ(core::ESCMDD_1("PMIN", -0.25), 0);
  ASSERT_EQ(core::ESCMDD_1("TMM", 123.0), 0);
  // Discards the full listing that LecturaConfig has just written.
  nuevos();
  const std::string w48(48, ' ');
  struct Case {
    const char* apro;
    std::vector<std::string> tail;  // records after " Maxima violacion permitida para no escalar"
  };
  // A tail begins with two blank records and then has a line for each parameter that belongs to
  // the approximation. SHA has none, and neither has a name in small letters, because it is not
  // recognised.
  const std::vector<Case> cases = {
      {"GPA", {"", "", core::padded(" Parametro P", 48) + "   0.1500D+01"}},
      {"GHA",
       {"", "", core::padded(" Parametro PMIN", 48) + "  -0.2500D+00", core::padded(" Parametro PMAX", 48) + "   0.2000D+01"}},
      {"MMA",
       {"", "", core::padded(" Parametro (t)", 48) + "   0.1230D+03",
        core::padded(" Factor de restriccion (st)", 48) + "   0.7500D+00",
        core::padded(" Factor de relajacion  (rl)", 48) + "   0.7500D+00"}},
      {"SHA", {}},
      {"gpa", {}},  // names are compared as written
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.apro);
    // The name is stored with its full four characters, so "GPA" carries a trailing blank.
    ASSERT_EQ(core::ESCMDA("APRO", core::padded(c.apro, 4), 4), 0);
    ASSERT_EQ(input::ESCOPT_AP(), 0);
    const auto out = nuevos();
    // The common part is 27 records: two blanks, the title and its underline, then 23 records from
    // the approximation name to the limit for scaling. Whatever follows belongs to the chosen
    // approximation.
    ASSERT_EQ(out.size(), 27 + c.tail.size());
    EXPECT_EQ(out[4], core::padded(" Aproximacion a emplear", 48) + "  " + core::padded(c.apro, 4));
    EXPECT_EQ(out[26].substr(0, 48), core::padded(" Maxima violacion permitida para no escalar", 48));
    EXPECT_EQ(std::vector<std::string>(out.begin() + 27, out.end()), c.tail);
  }
}

TEST_F(OptionListings, KindsOfDerivativesHaveTheirLinesAndUnknownCodesNone) {
  input::LecturaConfig();
  nuevos();
  struct Case {
    const char* code;
    const char* line;  // "" when the code names no kind
  };
  // DFC and DFX share their wording and differ in the code in parentheses. The combined codes show
  // the finite-difference kind they use, so ANAF prints DFF. An incomplete code such as AN is not
  // taken for ANA.
  const std::vector<Case> cases = {
      {"DFC", "    Diferencias finitas centrales (DFC )"},
      {"DFF", "    Diferencias finitas hacia adelante (DFF )"},
      {"DFX", "    Diferencias finitas centrales (DFX )"},
      {"ANAF", "    Analiticas y Dif. finitas hacia adelante (DFF )"},
      {"ANAC", "    Analiticas y Dif. finitas centrales (DFC )"},
      {"ANAX", "    Analiticas y Dif. finitas centrales (DFX )"},
      {"ANA", "    Analiticas                          (ANA )"},
      {"", ""},
      {"AN", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The objective function gets the kind under test, the constraints "ANA".
    pon_codigos("ODER", core::padded(c.code, 4) + "ANA AUTOSI  ");
    // The first two elements of the table give the kinds for the objective function and the
    // constraints, and the SI in the fourth shows up as the derivative check. The constraints keep
    // a known kind throughout, so that a missing line can only come from the code under test.
    ASSERT_EQ(input::ESCOPT_SD(), 0);
    std::vector<std::string> expected = {"", "", "", " Parametros para calculo de Sensibilidades del Diseno",
                                         " " + std::string(52, '='), " Comprobacion de derivadas: SI  ", "",
                                         " Derivadas de la Funcion Objetivo:"};
    // An unknown code loses its line and also the blank record after it, so the heading of the
    // constraints follows directly.
    if (*c.line) {
      expected.push_back(c.line);
      expected.push_back("");
    }
    for (const char* r : {" Derivadas de las Restricciones:", "    Analiticas                          (ANA )", ""})
      expected.push_back(r);
    expected.push_back(" Valor para perturbacion de variables  0.10000E-06");
    EXPECT_EQ(nuevos(), expected);
  }
}

TEST_F(OptionListings, OptimumSensitivitiesShowTheirKindAndPrintFlags) {
  input::LecturaConfig();
  // A negative value with other digits than the default of zero shows that both sign and number
  // reach the listing, as -0.25000E-02.
  ASSERT_EQ(core::ESCMDD_1("EPSO", -2.5e-3), 0);
  nuevos();
  struct Case {
    const char* osop;                 // elements 1 to 5
    std::vector<std::string> middle;  // records after " Sensibilidades del Optimo:"
    const char* flags;                // objective, variables, constraints
  };
  // Element 1 is printed as it stands, element 2 chooses the kind, and 3 to 5 are the print flags.
  // A flag counts only in its own place: in the third case IMPR and IMPF are present but
  // exchanged, so all three read NO. The kind ANA brings a blank record with it, and the unknown
  // XYZ brings nothing.
  const std::vector<Case> cases = {
      {"SI  DFF IMPFIMPVIMPR", {"    Diferencias finitas hacia adelante (DFF)"}, "SISISI"},
      {"SI  ANA     IMPV    ", {"    Analiticas (ANA)", ""}, "NOSINO"},
      {"NO  DFC IMPR****IMPF", {"    Diferencias finitas centrales (DFC)"}, "NONONO"},
      {"NO  XYZ             ", {}, "NONONO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.osop);
    pon_codigos("OSOP", c.osop);
    ASSERT_EQ(input::ESCOPT_SO(), 0);
    // Three answers of two letters each, cut apart below: "NOSINO" means NO, SI and NO.
    const std::string f = c.flags;
    std::vector<std::string> expected = {"", "", " Parametros para calculo de Sensibilidades del Optimo",
                                         " " + std::string(52, '='),
                                         " Calculo de sensibilidades del optimo: " + std::string(c.osop, 4), "",
                                         " Sensibilidades del Optimo:"};
    expected.insert(expected.end(), c.middle.begin(), c.middle.end());
    // The record has a no-break space inside a word. The escape \xA0 ends before the "m" because
    // that letter is not a hexadecimal digit; a letter from a to f there would be taken into it.
    for (const std::string& r :
         {std::string(" Valor para perturbacion para\xA0metros -0.25000E-02"), std::string(),
          std::string(" Impresion de sensibilidades:"), "    Funcion objetivo:       " + f.substr(0, 2),
          "    Variables de diseno:    " + f.substr(2, 2), "    Restricciones:          " + f.substr(4, 2)})
      expected.push_back(r);
    EXPECT_EQ(nuevos(), expected);
  }
}

TEST_F(OptionListings, ExecutionControlShowsTheSwitchesAndTheListedCodes) {
  input::LecturaConfig();
  nuevos();
  input::INTERRUPTORES.VA = 1;
  input::INTERRUPTORES.CHEDAT = 1;
  input::INTERRUPTORES.REPFU = 1;
  // The iteration code need not come first; codes of the other list count for nothing.
  pon_codigos("DAT_IRD", "VCOSITNIDRESVARSOPTI");
  // ITIF stands last and still sets the iteration text to INI_FIN. VDIS belongs to the design list
  // and leaves no trace here, just as VARS leaves none in the table above.
  pon_codigos("DAT_IRO", "PARPIEVOVDISITIF");
  ASSERT_EQ(input::ESCCOE(), 0);
  const auto out = nuevos();
  ASSERT_EQ(out.size(), 36u);
  std::vector<std::string> values;
  // Values begin after column 45, so records no longer than that are headings or blanks and are
  // passed over. Filling to 8 characters lets "SI" and "INI_FIN" be compared alike.
  for (const std::string& r : out)
    if (r.size() > 45) values.push_back(core::padded(r.substr(45), 8));
  EXPECT_EQ(values, (std::vector<std::string>{
                        "SI      ", "NO      ", "SI      ",                      // VA, ECO, CHEDAT
                        "NINGUNA ", "NO      ", "SI      ", "NO      ", "SI      ",  // iterations, VDIS, VCOS, ANAL, OPTI
                        "NO      ", "NO      ", "NO      ", "SI      ",          // FOBJ, REST, DFOB, DRES
                        "INI_FIN ", "NO      ", "NO      ", "NO      ", "NO      ",  // iterations, VARS, FOBJ, REST, DFOB
                        "NO      ", "NO      ", "NO      ", "SI      ", "NO      ",  // DRES, MULT, INFA, PARP, RESF
                        "SI      ",                                              // IEVO
                        "SI      ",                                              // REPFU
                    }));

  // No iteration code: a blank iteration text.
  pon_codigos("DAT_IRO", "");
  ASSERT_EQ(input::ESCCOE(), 0);
  const auto blank = nuevos();
  ASSERT_EQ(blank.size(), 36u);
  // Record 22, counted from 0, is the iterations line of the optimization part. The text field
  // keeps its eight columns even when no code fills it.
  EXPECT_EQ(blank[22], core::padded(" - Iteraciones", 45) + std::string(8, ' '));
}

TEST_F(OptionListings, ASectionThatCannotReadAnOptionIsLeftOut) {
  input::LecturaConfig();
  // Kept whole as the model for the second listing, so this test needs no expected text of its
  // own.
  const auto full = records(kEvd);
  // Removes an option that the mathematical-programming section has to read. The defaults are
  // already loaded, so nothing puts it back before ESCOPT runs.
  ASSERT_EQ(core::BORRA("ACC"), 0);
  nuevos();
  // Writes every section again. The one that fails must leave no partial output and must not stop
  // those after it.
  input::ESCOPT();
  const auto out = nuevos();

  // The failure stays visible in two places: the status word, and an error record that names the
  // section writer.
  EXPECT_EQ(core::STATUS, 1);
  std::string err;
  for (const std::string& r : records(kErr)) err += r + "\n";
  EXPECT_NE(err.find("irrecuperable:    ESCOPT_PM nError"), std::string::npos);

  // The same listing as before without the 16 records of the
  // mathematical-programming section; page 2 has two more header records.
  std::vector<std::string> expected(full.begin() + 3, full.end());
  const auto pm = std::find(expected.begin(), expected.end(), " Parametros de Programacion Matematica");
  // Fatal, because the arithmetic on pm below would be invalid if the title had not been found.
  ASSERT_NE(pm, expected.end());
  // From the two blank records before the title to the 14 records that start with it, 16 in all.
  // The erasure comes before the insertion, which would make pm invalid.
  expected.erase(pm - 2, pm + 14);
  expected.insert(expected.begin(), {"", ""});
  ASSERT_EQ(out.size(), expected.size());
  // Index 2 is the record with the page number, the one expected difference: it says 1 in the
  // model and 2 here. It is left out of the loop and checked by itself. The date and time can stay
  // in the comparison because the virtual clock has not moved.
  for (std::size_t i = 0; i < out.size(); ++i)
    if (i != 2) {
      EXPECT_EQ(out[i], expected[i]) << "record " << i + 1;
    }
  EXPECT_EQ(out[2], " " + std::string(70, ' ') + std::string("Página     2"_l1));
}

}  // namespace
