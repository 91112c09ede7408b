// The option blocks: creation of the option arrays, their initial values and
// the set-up that runs at start-up and for every new model.
#include "input/options.hpp"

#include <initializer_list>
#include <string>
#include <utility>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/configuration.hpp"
#include "input/files.hpp"
#include "input/option_listings.hpp"
#include "input/problem_control.hpp"
#include "input/switches.hpp"

namespace input {

using namespace core::literals;

namespace {

constexpr int kCodigo = 4;  // characters of an option text and of an item code

// One array of a block: name, pool type word and number of elements.
struct Definicion {
  // The name and type are views, so they must point at text that outlives the call; the block
  // routines pass string literals.
  std::string_view name;
  std::string_view type;
  int elements = 1;
};

// Creates the arrays in order; the first failure gives the fatal-error report
// naming the block routine and stops.
int crea_bloque(std::string_view routine, std::initializer_list<Definicion> arrays) {
  // Creation is not undone on failure: arrays made before the failing one stay in the pool, and
  // those after it are not attempted.
  for (const Definicion& d : arrays) {
    int pos = 0;
    if (core::CREA(d.name, d.type, d.elements, 1, 1, pos) != 0) {
      core::ErrorIrrecuperable(routine);
      return 1;
    }
  }
  return 0;
}

// Writes one-element options in order; after the first failure (reported
// with the fatal-error report naming the routine) nothing more is written.
class Escritura {
 public:
  explicit Escritura(std::string_view routine) : routine_(routine) {}

  // The || short-circuits, so once failed_ is set the pool is no longer called, and a long chain
  // of options needs no test between its links.
  Escritura& E(std::string_view name, int value) { return check(failed_ || core::ESCMDE_1(name, value) != 0); }
  Escritura& D(std::string_view name, double value) { return check(failed_ || core::ESCMDD_1(name, value) != 0); }
  Escritura& L(std::string_view name, bool value) { return check(failed_ || core::ESCMDL_1(name, value) != 0); }
  Escritura& A(std::string_view name, std::string_view text) {
    // Padding gives the pool a full field, so "SI" is written as "SI" followed by two blanks.
    return check(failed_ || core::ESCMDA(name, core::padded(text, kCodigo), kCodigo) != 0);
  }
  // Elements of an order table, each (element, text).
  Escritura& Orden(std::string_view table, std::initializer_list<std::pair<int, std::string_view>> values) {
    if (failed_) return *this;
    int pos = 0, count = 0;
    if (BuscaTablaCodigos(table, pos, count) != 0) return check(true);
    // Elements are checked one by one as they are written, so an element out of range leaves the
    // earlier pairs of the list in the table.
    for (const auto& [element, text] : values) {
      if (element < 1 || element > count) return check(true);
      // Elements count from 1 while pos is already the position of the first one, hence the minus
      // 1: element 3 of a table at pos 20 goes to position 22.
      core::put_field(core::CHA(pos + element - 1), kCodigo, text);
    }
    return *this;
  }

  int status() const { return failed_ ? 1 : 0; }

 private:
  Escritura& check(bool failed) {
    // Only the change from good to failed gives the report; later links arrive here with failed
    // true again and must not repeat it.
    if (failed && !failed_) {
      failed_ = true;
      core::ErrorIrrecuperable(routine_);
    }
    return *this;
  }

  std::string_view routine_;
  bool failed_ = false;
};

bool es_si(std::string_view setting) { return core::padded(setting, 2) == "SI"; }

// Three list-directed records on the evolution file: a rule of '=' as long
// as the title, the title, the rule again.
void titular(std::string_view title) {
  // The parentheses matter: braces would build a two-character string instead of a repeated sign.
  // The 46-character user title gets a rule of 46 signs.
  const std::string rule(title.size(), '=');
  const int unit = core::FICHSES.IFEVD;
  core::write_list(unit, {rule});
  core::write_list(unit, {title});
  core::write_list(unit, {rule});
}

}  // namespace

int BuscaTablaCodigos(std::string_view name, int& pos, int& count) {
  // Both results are cleared first and set only after every test has passed, so a caller sees 0
  // and 0 on failure.
  pos = 0;
  count = 0;
  int p = 0;
  if (core::BUSCA(name, p) != 0) return 1;
  int nf = 0, nc = 0, np = 0, length = 0;
  std::string type;
  if (core::TAMANO(name, nf, nc, np, type, length) != 0) return 1;
  // The blocks create text arrays under both type words, "A" and "A4", so both are accepted once
  // surrounding blanks are gone.
  const std::string_view t = core::trimmed(type);
  if (t != "A" && t != "A4") return 1;
  pos = p;
  count = nf * nc * np;
  return 0;
}

void LecturaConfig() {
  // Runs whatever the settings say, because the initial values and the option readers reach the
  // arrays by name and need them to exist.
  DEFOPT();

  bool defaults = false;
  if (es_si(CONFIGURACION.UsarDefecto)) {
    // Must come before the user file is read: its options then overwrite these values, and options
    // absent from it keep them.
    INIOPT();
    titular("Lectura PARAMETROS DE CONFIGURACION POR DEFECTO");
    defaults = true;
  }

  if (es_si(CONFIGURACION.UsarUsuario)) {
    const std::string file = core::padded(core::padded(CONFIGURACION.ArchivoUsuario, 12), 100);
    // A zero read flag ends the set-up with neither the user banner nor the listing; values
    // already written by INIOPT stay in place.
    if (LECCONF(file) == 0) return;
    titular("Lectura PARAMETROS DE CONFIGURACION DE USUARIO");
    // Listing waits until the user file is read, so with both settings on the options are listed
    // once, with their final values.
    ESCOPT();
  } else if (defaults) {
    ESCOPT();
  }
}

void DEFOPT() {
  // Has to stay first: it sets the owner prefix under which the arrays of all the following blocks
  // are created.
  DEFOPT_SR();
  DEFOPT_MO();
  DEFOPT_PM();
  DEFOPT_AP();
  DEFOPT_SD();
  DEFOPT_SO();
  DEFCOE();
}

int DEFOPT_SR() {
  // The options belong to the program's data set; the prefix stays current
  // after the set-up.
  if (core::PONPREF(kPrefijoDatos1, kPrefijoDatos2) != 0) {
    core::ErrorIrrecuperable("DEFOPT_SR");
    return 1;
  }
  // Reached only with the prefix set, so a prefix failure creates none of this block's arrays.
  return crea_bloque("DEFOPT_SR", {{"NITSR0", "E"},
                                   {"MAXVSR", "D"},
                                   {"NITSR1", "E"},
                                   {"EXPRT", "D"},
                                   {"EXPRE", "D"},
                                   {"EXPRD", "D"},
                                   {"SRDISC", "L"}});
}

int DEFOPT_MO() { return crea_bloque("DEFOPT_MO", {{"METO", "A4"}}); }

int DEFOPT_PM() {
  return crea_bloque("DEFOPT_PM", {{"ALGO", "A4"},
                                   {"ACC", "D"},
                                   {"MAXF", "E"},
                                   {"MAXI", "E"},
                                   {"MODE", "E"},
                                   {"NRIT", "E"},
                                   {"COOS", "A4"},
                                   {"MCOOS", "A4"},
                                   {"MAXOS", "E"}});
}

int DEFOPT_AP() {
  return crea_bloque("DEFOPT_AP", {{"APRO", "A"},   {"ERFU", "D"},  {"ERVA", "D"},   {"MAXS", "E"},
                                   {"LIMOV", "A"},  {"TLIMS", "A"}, {"TLIMS2", "A"}, {"FACLV", "D"},
                                   {"EXPLV", "D"},  {"IMPLV", "A"}, {"IMPVV", "A"},  {"INCV", "D"},
                                   {"INCI", "D"},   {"INCV2", "D"}, {"INCI2", "D"},  {"MINI", "D"},
                                   {"MINS", "D"},   {"ESCALV", "A"}, {"MAXVP", "D"}, {"PGPA", "D"},
                                   {"PMIN", "D"},   {"PMAX", "D"},  {"TMM", "D"},    {"STMM", "D"},
                                   {"RLMM", "D"}});
}

int DEFOPT_SD() { return crea_bloque("DEFOPT_SD", {{"EPSD", "D"}, {"DDESP", "A4"}, {"DREAC", "A4"}}); }

int DEFOPT_SO() { return crea_bloque("DEFOPT_SO", {{"EPSO", "D"}}); }

int DEFCOE() {
  return crea_bloque("DEFCOE",
                     {{"DAT_IRD", "A", kElementosLista}, {"DAT_IRO", "A", kElementosLista}, {"TRAZAT", "L"}});
}

void INIOPT() {
  core::call_hook(core::HOOKS.EscBarraEstado, 6, "TEXTO", "Leyendo la configuración por defecto"_l1, 0);

  // The problem-control record and the analysis parameters; the problem
  // kind is left to the control-block reader.
  NOMPROG = "VORTANE ";
  // The whole record is replaced on the next line, so the problem kind is saved here and put back
  // afterwards.
  const std::string kind = ParamsCP.TIPPROB;
  ParamsCP = RegistroControl{};
  ParamsCP.TIPPROB = kind;
  // Copied after the reset so that the heading carries the fresh title and not that of the
  // previous model.
  core::CABECERA.TITU = ParamsCP.TITU;
  ParamsAnalisis = RegistroAnalisis{};

  // The returned status is dropped here and below, so a block that fails does not keep the later
  // ones from getting their values.
  INIOPT_SR();
  INIOPT_MO();
  INIOPT_PM();
  INIOPT_AP();
  INIOPT_SD();
  INIOPT_SO();
  INIPCE();
}

int INIOPT_SR() {
  // The writer is a temporary that lives to the end of this statement; status() takes the result
  // out before it goes. If MAXVSR failed, the five options above it would stay written and SRDISC
  // would not be touched.
  return Escritura("INIOPT_SR")
      .E("NITSR0", 0)
      .E("NITSR1", 0)
      .D("EXPRT", 0.75)
      .D("EXPRE", 0.75)
      .D("EXPRD", 0.75)
      .D("MAXVSR", -1.0)
      .L("SRDISC", false)
      .status();
}

int INIOPT_MO() { return Escritura("INIOPT_MO").A("METO", "DIEX").status(); }

int INIOPT_PM() {
  return Escritura("INIOPT_PM")
      .A("ALGO", "NLPQ")
      .D("ACC", 0.001)
      .E("MAXF", 10)
      .E("MAXI", 40)
      .E("MODE", 12)
      .E("NRIT", 10)
      .A("COOS", "SI")
      .A("MCOOS", "AUTO")
      .E("MAXOS", -1)
      .status();
}

int INIOPT_AP() {
  return Escritura("INIOPT_AP")
      .A("APRO", "SHA")
      .D("ERFU", 0.0001)
      .D("ERVA", 0.0001)
      .E("MAXS", 40)
      .A("LIMOV", "SI")
      .A("TLIMS", "VMIN")
      .A("TLIMS2", "VMIN")
      .A("IMPLV", "NO")
      .A("IMPVV", "NO")
      .D("INCV", 0.1)
      .D("INCI", 0.1)
      .D("INCV2", 0.1)
      .D("INCI2", 0.1)
      .D("FACLV", 1.0)
      .D("EXPLV", 1.0)
      .D("MINI", 0.0)
      .D("MINS", 0.0)
      .A("ESCALV", "NO")
      .D("MAXVP", -0.3)
      .D("PGPA", 1.0)
      .D("PMIN", 0.0)
      .D("PMAX", 2.0)
      .D("TMM", 0.25)
      .D("STMM", 0.75)
      .D("RLMM", 0.75)
      .status();
}

int INIOPT_SD() {
  // The order table comes last in the chain, so a failed write of EPSD, DDESP or DREAC leaves ODER
  // untouched. Elements 5 to 15 are not written here.
  return Escritura("INIOPT_SD")
      .D("EPSD", 1.0e-7)
      .A("DDESP", "NO")
      .A("DREAC", "NO")
      .Orden("ODER", {{1, "DFF"}, {2, "DFF"}, {3, "AUTO"}, {4, "NO"}})
      .status();
}

int INIOPT_SO() {
  // Only elements 1 and 2 are written, so the print flags in elements 3 to 5 keep what they held.
  return Escritura("INIOPT_SO").D("EPSO", 0.0).Orden("OSOP", {{1, "NO"}, {2, "DFC"}}).status();
}

int INIPCE() {
  // The switches are plain fields, not pool arrays; these three are cleared even if a list write
  // below fails.
  INTERRUPTORES.VA = 0;
  INTERRUPTORES.ECO = 0;
  INTERRUPTORES.CHEDAT = 0;

  // The list is written as one text, 15 codes of 4 characters, 60 in all. The 16 characters placed
  // next fill codes 1 to 4 and leave 11 blank.
  std::string design(kElementosLista * kCodigo, ' ');
  design.replace(0, 16, "ITTOVDISFOBJREST");
  std::string optimiser(kElementosLista * kCodigo, ' ');
  optimiser.replace(0, 4, "ITFI");
  // A failed write of DAT_IRD skips DAT_IRO, so that list then keeps its earlier content.
  if (core::ESCMDA("DAT_IRD", design, kCodigo) != 0 || core::ESCMDA("DAT_IRO", optimiser, kCodigo) != 0) {
    core::ErrorIrrecuperable("INIPCE");
    return 1;
  }

  INTERRUPTORES.REPFU = 0;
  return 0;
}

}  // namespace input
