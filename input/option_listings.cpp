// The listing of the options in force on the evolution file, one section per
// option block, in fixed columns.
#include "input/option_listings.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/files.hpp"
#include "input/general_params.hpp"
#include "input/options.hpp"
#include "input/problem_control.hpp"
#include "input/switches.hpp"

namespace input {

using namespace core::literals;

namespace {

// Writes the configuration of a run as fixed-column records on the unit core::FICHSES.IFEVD.
// ESCOPT prints the header, the banner and the values held in the global parameter structs, then
// calls the section routines in turn. A section routine collects its options through a Lectura,
// asks status once, and creates a Listado to write with after the answer is 0, so an unreadable
// option leaves its section out. Lectura turns pool scalars and code tables into local values;
// Listado turns labels and values into formatted records.
constexpr int kCodigo = 4;

// Records of one section on the evolution file.  A label is written with its
// leading blank and padded to the width of its column; the value follows in
// its edit descriptor.
class Listado {
 public:
  Listado() : unit_(core::FICHSES.IFEVD) {}

  void vacios(int n) {
    for (int i = 0; i < n; ++i) core::write_fmt(unit_, "()", {});
  }
  void texto(std::string_view label, std::size_t width = 0) {
    // Width 0 stands for the label's own length. An empty label with a width differs from vacios:
    // it gives a record of that many blanks instead of an empty one.
    core::write_fmt(unit_, "(A)", {width == 0 ? std::string(label) : core::padded(label, width)});
  }
  // A title and its underline: " " and width - 1 "=".
  void titulo(std::string_view title, std::size_t width, std::size_t rule) {
    texto(title, width);
    // rule counts the "=" alone, so with the leading blank the underline covers rule + 1 columns:
    // a title of width 27 goes with a rule of 26.
    texto(" " + std::string(rule, '='), width);
  }
  void valor(std::string_view label, std::size_t width, std::string_view edit, core::FmtArg value) {
    const std::string format = "(A," + std::string(edit) + ")";
    core::write_fmt(unit_, format, {core::padded(label, width), value});
  }

 private:
  int unit_;
};

std::string_view si_no(bool yes) { return yes ? "SI" : "NO"; }

// Reads the options of a section; the first failure is remembered and the
// section routine then reports it.
class Lectura {
 public:
  std::int32_t E(std::string_view name) {
    std::int32_t v = 0;
    // A failed read clears ok_ and the caller goes on with its other reads; it learns of the
    // failure when it asks status.
    if (core::LECMDE_1(name, v) != 0) ok_ = false;
    return v;
  }
  double D(std::string_view name) {
    double v = 0.0;
    if (core::LECMDD_1(name, v) != 0) ok_ = false;
    return v;
  }
  bool L(std::string_view name) {
    bool v = false;
    if (core::LECMDL_1(name, v) != 0) ok_ = false;
    return v;
  }
  std::string A(std::string_view name) {
    std::string v;
    if (core::LECMDA_1(name, v, kCodigo) != 0) ok_ = false;
    // The text is held with 4 characters, "GPA" as "GPA ", so a plain == with "GPA" would be
    // false. The sections test such options through same_text.
    return core::padded(v, kCodigo);
  }
  // The elements of a table of 4-character codes (ODER, OSOP, DAT_IRD ...),
  // at least `wanted` of them; missing elements read as blanks.
  std::vector<std::string> Tabla(std::string_view name, int wanted) {
    // Starts with wanted blank codes, so after a failure the indices 0 to wanted - 1 are still
    // valid.
    std::vector<std::string> codes(static_cast<std::size_t>(wanted), std::string(kCodigo, ' '));
    int pos = 0, count = 0;
    // A table shorter than wanted is a failure, since the sections index fixed elements such as
    // oder[3].
    if (BuscaTablaCodigos(name, pos, count) != 0 || count < wanted) {
      ok_ = false;
      return codes;
    }
    // A longer table is taken whole: with wanted 4 and count 6 the result holds 6 codes. Element i
    // lies at pool position pos + i, and assign takes exactly 4 characters there, with no
    // terminator needed.
    codes.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) codes[static_cast<std::size_t>(i)].assign(core::CHA(pos + i), kCodigo);
    return codes;
  }

  // 0, or 1 after the fatal-error report naming the routine.
  int status(std::string_view routine) const {
    if (ok_) return 0;
    core::ErrorIrrecuperable(routine);
    return 1;
  }

 private:
  bool ok_ = true;
};

bool contiene(const std::vector<std::string>& codes, std::string_view code) {
  // Trailing blanks count in this comparison, so a code shorter than 4 characters has to be given
  // padded to be found.
  for (const std::string& c : codes)
    if (c == code) return true;
  return false;
}

// The iteration text of an output list: the first element holding an
// iteration code names it; blank when none does.
std::string texto_iteraciones(const std::vector<std::string>& codes) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kIteraciones = {{
      {"ITNI", "NINGUNA"},
      {"ITTO", "TODAS"},
      {"ITIN", "INICIAL"},
      {"ITFI", "FINAL"},
      {"ITIF", "INI_FIN"},
  }};
  // The elements are the outer loop, so their order decides and not that of the table above: a
  // list FOBJ, ITFI, ITTO gives "FINAL   ".
  for (const std::string& c : codes)
    for (const auto& [code, text] : kIteraciones)
      if (c == code) return core::padded(text, 8);
  return std::string(8, ' ');
}

// The record naming a kind of design derivatives, followed by an empty
// record; nothing for a code that names no kind.
void linea_derivadas(Listado& out, std::string_view kind) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kTipos = {{
      {"DFC", "    Diferencias finitas centrales (DFC )"},
      {"DFF", "    Diferencias finitas hacia adelante (DFF )"},
      {"DFX", "    Diferencias finitas centrales (DFX )"},
      {"ANAF", "    Analiticas y Dif. finitas hacia adelante (DFF )"},
      {"ANAC", "    Analiticas y Dif. finitas centrales (DFC )"},
      {"ANAX", "    Analiticas y Dif. finitas centrales (DFX )"},
      {"ANA", "    Analiticas                          (ANA )"},
  }};
  // The first match writes its record and ends the routine. Without a match not even the empty
  // record is written, and the caller's next label follows the heading directly.
  for (const auto& [code, record] : kTipos) {
    if (core::same_text(kind, code)) {
      out.texto(record);
      out.vacios(1);
      return;
    }
  }
}

}  // namespace

// The values printed directly here come from ParamsCP, ParamsAnalisis and NOMPROG, so there is no
// failed read to handle; the pool options belong to the section routines.
void ESCOPT() {
  int lines = 0;
  core::CABPAG(core::FICHSES.IFEVD, lines, 0);
  Listado out;

  out.vacios(2);
  out.texto(" ***************************", 28);
  out.texto(" PARAMETROS DE CONFIGURACION", 28);
  out.texto(" ***************************", 28);

  out.vacios(2);
  // The title is 35 characters long with "á" as one Latin-1 byte; in UTF-8 it would take 36 and no
  // longer fit the width.
  out.titulo(" Parámetros de control del problema"_l1, 35, 34);
  out.valor(" Titulo:", 9, "A80", core::padded(ParamsCP.TITU, 80));
  out.valor(" Identificador           :", 27, "A8", core::padded(NOMPROG, 8));
  // "4X,A4" takes the same 8 columns as the "A8" values nearby, 28 to 35, with the code in 32 to
  // 35.
  out.valor(" Tipo de problema        :", 27, "4X,A4", core::padded(ParamsCP.IDPU, 4));
  out.valor(" Tipo de optimizacion    :", 27, "4X,A4", core::padded(ParamsCP.TIPP_OPT, 4));
  out.valor(" Identificador del modelo:", 27, "A8", core::padded(ParamsCP.ID_MOD, 8));
  out.valor(" Tipo de ejecucion       :", 27, "A8", core::padded(ParamsCP.TIPEJ, 8));
  out.valor(" Programa de analisis    :", 27, "A4", core::padded(ParamsCP.PAEF, 4));
  out.valor(" Unidades                :", 27, "4X,A4", core::padded(ParamsCP.SISUNI, 4));

  ListaParamsG();

  out.vacios(2);
  out.titulo(" Parametros de analisis", 23, 22);
  out.valor(" Tipo de analisis       :", 26, "A4", core::padded(ParamsAnalisis.TIPAN, 4));
  out.valor(" Metodo de analisis     :", 26, "A4", core::padded(ParamsAnalisis.METAN, 4));
  out.valor(" Numero de incrementos  :", 26, "I4", ParamsAnalisis.NINC);

  // The returned status is dropped: a section that fails has reported itself, and the next one
  // starts with a fresh Lectura.
  ESCOPT_SR();
  ESCOPT_MO();
  ESCOPT_PM();
  ESCOPT_AP();
  ESCOPT_SD();
  ESCOPT_SO();
  ESCCOE();
}

int ESCOPT_SR() {
  Lectura in;
  const std::int32_t nitsr0 = in.E("NITSR0");
  const std::int32_t nitsr1 = in.E("NITSR1");
  const double exprt = in.D("EXPRT");
  const double expre = in.D("EXPRE");
  const double exprd = in.D("EXPRD");
  const double maxvsr = in.D("MAXVSR");
  const bool srdisc = in.L("SRDISC");
  // Nothing has been written at this point, not even the blank records, so a failed section leaves
  // no gap in the listing.
  if (in.status("ESCOPT_SR") != 0) return 1;

  // The longest labels of this section, such as "   en sucesivas iteraciones de optimizacion",
  // have exactly 43 characters. A longer one needs a larger w, which moves the values of the
  // section together.
  constexpr std::size_t w = 43;
  Listado out;
  out.vacios(2);
  out.titulo(" Parametros de Stress Ratio", 27, 26);
  out.texto(" Numero de ciclos de Stress Ratio", w);
  out.valor("   al principio del problema", w, "I6", nitsr0);
  out.valor("   en sucesivas iteraciones de optimizacion", w, "I6", nitsr1);
  out.texto(" Exponentes de aceleracion/relajacion", w);
  out.valor("   para las restricciones de tension/pandeo", w, "D13.4", exprt);
  out.valor("   para las restricciones de esbeltez", w, "D13.4", expre);
  out.valor("   para las restricciones de desplazamiento", w, "D13.4", exprd);
  out.texto(" Maxima violacion de restricciones para", w);
  // This label continues the text of the record before it; the value belongs to both.
  out.valor(" realizar las iteraciones de Stress Ratio", w, "D13.4", maxvsr);
  out.valor(" Stress Ratio con variables discretas", w, "A2", si_no(srdisc));
  return 0;
}

int ESCOPT_MO() {
  Lectura in;
  const std::string meto = in.A("METO");
  if (in.status("ESCOPT_MO") != 0) return 1;

  Listado out;
  out.vacios(2);
  out.titulo(" Parametros del metodo de optimizacion", 38, 37);
  // The code has 4 characters and the field 6, so by the Fortran rule for A6 it is
  // right-justified: after a label of 48 it stands in columns 51 to 54.
  out.valor(" Metodo de optimizacion", 48, "A6", meto);
  return 0;
}

int ESCOPT_PM() {
  Lectura in;
  const std::string algo = in.A("ALGO");
  const double acc = in.D("ACC");
  const std::int32_t maxf = in.E("MAXF");
  const std::int32_t maxi = in.E("MAXI");
  const std::int32_t mode = in.E("MODE");
  const std::int32_t nrit = in.E("NRIT");
  const std::string coos = in.A("COOS");
  const std::string mcoos = in.A("MCOOS");
  const std::int32_t maxos = in.E("MAXOS");
  if (in.status("ESCOPT_PM") != 0) return 1;

  constexpr std::size_t w = 50;
  Listado out;
  out.vacios(2);
  out.titulo(" Parametros de Programacion Matematica", 38, 37);
  out.valor(" Algoritmo de optimizacion", w, "A6", algo);
  out.texto("", w);
  out.valor(" Tolerancia (precision final deseada)", w, "D13.4", acc);
  out.valor(" Num. max. eval. funcion en busqueda lineal", w, "I6", maxf);
  out.valor(" Numero maximo de iteraciones (o subproblemas)", w, "I6", maxi);
  // This label takes all 50 columns, so it sets the smallest w the section can have.
  out.valor(" Tipo de flujo de ejecucion (depende del algoritmo", w, "I6", mode);
  out.valor(" Numero de reduccion de iteraciones", w, "I6", nrit);
  out.texto("", w);
  out.valor(" Control de oscilaciones", w, "A6", coos);
  out.valor(" Modo de control de oscilaciones", w, "A6", mcoos);
  out.valor(" Numero maximo de oscilaciones", w, "I6", maxos);
  out.texto(" (-1 para asignacion automatica)", w);
  return 0;
}

int ESCOPT_AP() {
  Lectura in;
  const std::string apro = in.A("APRO");
  const double erfu = in.D("ERFU");
  const double erva = in.D("ERVA");
  const std::int32_t maxs = in.E("MAXS");
  const std::string limov = in.A("LIMOV");
  const std::string tlims = in.A("TLIMS");
  const std::string tlims2 = in.A("TLIMS2");
  const std::string implv = in.A("IMPLV");
  const std::string impvv = in.A("IMPVV");
  const double incv = in.D("INCV");
  const double inci = in.D("INCI");
  const double incv2 = in.D("INCV2");
  const double inci2 = in.D("INCI2");
  const double faclv = in.D("FACLV");
  const double explv = in.D("EXPLV");
  const double mini = in.D("MINI");
  const double mins = in.D("MINS");
  const std::string escalv = in.A("ESCALV");
  const double maxvp = in.D("MAXVP");
  const double pgpa = in.D("PGPA");
  const double pmin = in.D("PMIN");
  const double pmax = in.D("PMAX");
  const double tmm = in.D("TMM");
  const double stmm = in.D("STMM");
  const double rlmm = in.D("RLMM");
  // The parameters of GPA, GHA and MMA are read whatever APRO holds, so an unreadable one stops
  // the section even when it would not be printed.
  if (in.status("ESCOPT_AP") != 0) return 1;

  constexpr std::size_t w = 48;
  Listado out;
  out.vacios(2);
  // The rule is 28 and not w - 1: it underlines the 29 characters of the title, while both records
  // are padded to the 48 columns of the section.
  out.titulo(" Parametros de Aproximaciones", w, 28);
  out.valor(" Aproximacion a emplear", w, "A6", apro);
  out.valor(" Precision final de la Funcion objetivo", w, "D13.4", erfu);
  out.valor(" Precision final de las variables", w, "D13.4", erva);
  out.valor(" Maximo numero de iteraciones por subproblema", w, "I6", maxs);
  out.valor(" Limites de movimiento de las variables", w, "A6", limov);
  out.valor(" Tipo de limites de movimiento (1)", w, "A6", tlims);
  out.valor(" Tipo de limites de movimiento (2)", w, "A6", tlims2);
  out.valor(" Impresion de limites de las variables", w, "A6", implv);
  out.valor(" Impresion de variaciones de las variables", w, "A6", impvv);
  // Four limits follow in two sets, (1) and (2). In each set the first is a fraction of the
  // variable's value and the second a fraction of its interval.
  out.texto(" Limite  de movimiento de las variables (1)", 43);
  out.valor("    (tanto por uno del valor de la variable)", w, "D13.4", incv);
  out.texto(" Limite de movimiento de las variables (1)", 42);
  out.valor("    (tanto por uno del valor del intervalo)", w, "D13.4", inci);
  out.texto(" Limite  de movimiento de las variables (2)", 43);
  out.valor("    (tanto por uno del valor de la variable)", w, "D13.4", incv2);
  out.texto(" Limite de movimiento de las variables (2)", 42);
  out.valor("    (tanto por uno del valor del intervalo)", w, "D13.4", inci2);
  out.valor(" Factor de actualizacion de limites de variables", w, "D13.4", faclv);
  out.valor(" Exponente de actualizacion de limites de vars.", w, "D13.4", explv);
  out.valor(" Movimiento minimo inferior de variables", w, "D13.4", mini);
  out.valor(" Movimiento minimo superior de variables", w, "D13.4", mins);
  out.valor(" Escalado de variables de propiedades", w, "A6", escalv);
  out.valor(" Maxima violacion permitida para no escalar", w, "D13.4", maxvp);

  // Any other approximation adds no records, and the section ends with MAXVP.
  if (core::same_text(apro, "GPA")) {
    out.vacios(2);
    out.valor(" Parametro P", w, "D13.4", pgpa);
  } else if (core::same_text(apro, "GHA")) {
    out.vacios(2);
    out.valor(" Parametro PMIN", w, "D13.4", pmin);
    out.valor(" Parametro PMAX", w, "D13.4", pmax);
  } else if (core::same_text(apro, "MMA")) {
    out.vacios(2);
    out.valor(" Parametro (t)", w, "D13.4", tmm);
    out.valor(" Factor de restriccion (st)", w, "D13.4", stmm);
    out.valor(" Factor de relajacion  (rl)", w, "D13.4", rlmm);
  }
  return 0;
}

int ESCOPT_SD() {
  Lectura in;
  // The table must have all four elements, although oder[2] is not printed here.
  const std::vector<std::string> oder = in.Tabla("ODER", 4);
  const double epsd = in.D("EPSD");
  if (in.status("ESCOPT_SD") != 0) return 1;

  Listado out;
  out.vacios(3);
  out.titulo(" Parametros para calculo de Sensibilidades del Diseno", 53, 52);
  out.valor(" Comprobacion de derivadas:", 28, "A4", oder[3]);
  out.vacios(1);
  out.texto(" Derivadas de la Funcion Objetivo:", 34);
  linea_derivadas(out, oder[0]);
  out.texto(" Derivadas de las Restricciones:", 32);
  linea_derivadas(out, oder[1]);
  out.valor(" Valor para perturbacion de variables", 38, "E12.5", epsd);
  return 0;
}

int ESCOPT_SO() {
  Lectura in;
  const std::vector<std::string> osop = in.Tabla("OSOP", 5);
  const double epso = in.D("EPSO");
  if (in.status("ESCOPT_SO") != 0) return 1;

  Listado out;
  out.vacios(2);
  out.titulo(" Parametros para calculo de Sensibilidades del Optimo", 53, 52);
  out.valor(" Calculo de sensibilidades del optimo:", 39, "A4", osop[0]);
  out.vacios(1);
  out.texto(" Sensibilidades del Optimo:", 27);
  if (core::same_text(osop[1], "DFC")) {
    out.texto("    Diferencias finitas centrales (DFC)");
  } else if (core::same_text(osop[1], "DFF")) {
    out.texto("    Diferencias finitas hacia adelante (DFF)");
  } else if (core::same_text(osop[1], "ANA")) {
    out.texto("    Analiticas (ANA)");
    // Of the three kinds, the analytic one alone is followed by an empty record; after a
    // finite-difference kind the perturbation value comes in the very next record.
    out.vacios(1);
  }
  // The label holds a no-break space (Latin-1 0xA0) between "para" and "metros".
  out.valor(" Valor para perturbacion para" "\xA0" "metros", 37, "E12.5", epso);
  out.vacios(1);
  out.texto(" Impresion de sensibilidades:", 29);
  // OSOP goes by position: a flag is on when its own element holds the matching code, so "IMPF" in
  // element 4 would not turn this line on.
  out.valor("    Funcion objetivo:", 26, "A4", si_no(osop[2] == "IMPF"));
  out.valor("    Variables de diseno:", 26, "A4", si_no(osop[3] == "IMPV"));
  out.valor("    Restricciones:", 26, "A4", si_no(osop[4] == "IMPR"));
  return 0;
}

int ESCCOE() {
  Lectura in;
  const std::vector<std::string> ird = in.Tabla("DAT_IRD", kElementosLista);
  const std::vector<std::string> iro = in.Tabla("DAT_IRO", kElementosLista);
  if (in.status("ESCCOE") != 0) return 1;

  constexpr std::size_t w = 45;
  // The list is a parameter because the two lists share codes such as FOBJ and REST, and a code
  // can be on in one and off in the other.
  const auto flag = [](const std::vector<std::string>& codes, std::string_view code) {
    return si_no(contiene(codes, code));
  };
  Listado out;
  out.vacios(3);
  out.titulo(" Control de la ejecucion", 24, 23);
  out.texto(" Chequeo de datos", w);
  out.valor(" - Variable de aviso", w, "A2", si_no(INTERRUPTORES.VA != 0));
  out.valor(" - Eco", w, "A2", si_no(INTERRUPTORES.ECO != 0));
  out.valor(" - Chequeo de datos", w, "A2", si_no(INTERRUPTORES.CHEDAT != 0));

  out.vacios(1);
  out.texto(" Salida de resultados de diseno", w);
  out.valor(" - Iteraciones", w, "A8", texto_iteraciones(ird));
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kDiseno = {{
      {" - Variables", "VDIS"},
      {" - Costes", "VCOS"},
      {" - Analisis", "ANAL"},
      {" - Optimizacion", "OPTI"},
      {" - Funcion Objetivo", "FOBJ"},
      {" - Restricciones", "REST"},
      {" - Derivadas funcion objetivo", "DFOB"},
      {" - Derivadas restricciones", "DRES"},
  }};
  // Records come in the order of kDiseno, whatever the order of the codes in the pool, since each
  // code is sought over the whole list.
  for (const auto& [label, code] : kDiseno) out.valor(label, w, "A2", flag(ird, code));

  out.vacios(1);
  out.texto(" Salida de resultados de optimizacion", w);
  out.valor(" - Iteraciones", w, "A8", texto_iteraciones(iro));
  // These codes have to match kSalidaOptimizacion in the option readers, from which LECCOE fills
  // DAT_IRO; a code spelt differently there would show as NO here.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kOptimizacion = {{
      {" - Variables", "VARS"},
      {" - Funcion Objetivo", "FOBJ"},
      {" - Restricciones", "REST"},
      {" - Derivadas funcion objetivo", "DFOB"},
      {" - Derivadas restricciones", "DRES"},
      {" - Multiplicadores de Lagrange", "MULT"},
      {" - Informacion algoritmo", "INFA"},
      {" - Parametros de penalizacion", "PARP"},
      {" - Resultados finales optimizacion", "RESF"},
      {" - Informacion de la evolucion", "IEVO"},
  }};
  for (const auto& [label, code] : kOptimizacion) out.valor(label, w, "A2", flag(iro, code));

  out.vacios(1);
  out.texto(" Control interactivo", w);
  out.valor(" - Representacion de funciones de evolucion", w, "A2", si_no(INTERRUPTORES.REPFU != 0));
  return 0;
}

}  // namespace input
