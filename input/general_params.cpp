// General parameters: the table of variables, its block reader and listing.
//
// Within the block "*PARAMETROS GENERALES" most definitions arrive through
// the line analyser, which carries out every "name = value" line itself and
// calls LecParamsG in mode "VARS" for a new name; the lines the block reader
// sees in mode "INIP" are those the analyser did not take.
#include "input/general_params.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/number_text.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "input/block_services.hpp"
#include "input/data_line.hpp"
#include "input/number_lists.hpp"
#include "input/switches.hpp"

namespace input {

using namespace core::literals;

namespace {

// Names a data file may not define: the generation letter and keywords of
// the data blocks, the control words, the exponent letters and the
// evaluator's functions.
constexpr std::string_view kReserved[] = {
    "L",     "P",     "A",    "a",    "CA",   "CAR",   "LIBE", "DX",   "DY",
    "DZ",    "GX",    "GY",   "GZ",   "DO",   "ENDDO", "IF",   "THEN", "ENDIF",
    "GOTO",  "EXIT",  "CYCLE", "e",   "d",    "sqrt",  "int",  "nint", "abs",
    "sin",   "cos",   "tan",  "sinh", "cosh", "tanh",  "asin", "acos", "atan"};
// The count is pinned so that adding or dropping a name stops the build here, since error_d walks
// the list by fixed positions.
static_assert(std::size(kReserved) == 36);

// The label passed down from LecParamsG is what tells the user, in each notice, which of the two
// routes the faulty line came by.
constexpr std::string_view kLabelInip = "Parámetro General"_l1;
constexpr std::string_view kLabelVars = "Variable";

bool is_reserved(std::string_view name) {
  // The match is exact, letter case included: "sin" is refused while "SIN" passes, which is why
  // both "A" and "a" are listed.
  return std::find(std::begin(kReserved), std::end(kReserved), name) != std::end(kReserved);
}

std::string line_70() { return std::string(LINEA_DATOS.line_text().substr(0, 70)); }

void failure() {
  // Reached once per call of LecParamsG, after the notice that names the faulty line, if there is
  // one; this is where a bad definition becomes a STATUS of 1.
  core::STATUS = 1;
  core::AVISOS_T("SEGUIR", "En lectura de Parámetros Generales y Variables (LecParamsG)"_l1);
}

void error_a(std::string_view label) {
  const std::string lines[3] = {
      "Error LecParamsG, en la lectura de " + std::string(label),
      std::string("   Línea: "_l1) + line_70(),
      std::string("El nombre tiene que ser alfanumérico *"_l1) +
          std::string(LINEA_DATOS.item(1).text4()) + "*"};
  core::AVISOS("SEGUIR", lines, 60, 3);
}

void error_b(std::string_view label) {
  const std::string lines[2] = {
      " Error en " + std::string(label) + ": " +
          std::string(core::trimmed(LINEA_DATOS.item(1).text12())),
      std::string("   Línea: "_l1) + line_70()};
  core::AVISOS("SEGUIR", lines, 50, 2);
}

void error_c(std::string_view label) {
  // The text takes 37 characters; padding it to 60 leaves room for the limit from column 38 on.
  // The 8 repeats the limit tested in define_variable and has to change with it.
  std::string max = core::padded("Número máximo de caracteres permitido"_l1, 60);
  core::eslii(8, 38, 6, max, "D");
  const std::string lines[3] = {
      std::string("Excedido el máximo de caracteres de "_l1) + std::string(label), max,
      std::string("   Línea: "_l1) + std::string(core::trimmed(LINEA_DATOS.line_text()))};
  core::AVISOS("SEGUIR", lines, 60, 3);
}

void error_d(std::string_view label, std::string_view name) {
  std::string lines[6];
  lines[0] = " Nombre de " + std::string(label) + ":" + std::string(name) + " reservado";
  lines[1] = " Nombres reservados:";
  for (int row = 0; row < 4; ++row) {
    std::string l = "   ";
    for (int k = row * 8; k < std::min(30, row * 8 + 8); ++k) {
      l += core::padded(kReserved[k], 8);
      l += ' ';
    }
    lines[2 + row] = l;
  }
  core::AVISOS("SEGUIR", lines, 80, 6);
}

void error_e(std::string_view label) {
  const std::string lines[2] = {
      std::string("Excedido el número máximo de "_l1) + std::string(label),
      std::string("Número máximo permitido: "_l1) + core::fmt("(I4)", {kMaxParams})};
  core::AVISOS("SEGUIR", lines, 60, 2);
}

enum class Outcome { Done, Failed, Stop };  // Failed: remembered; Stop: the reading ends now

// Defining a variable from a line name = number.
Outcome define_variable(std::string_view label) {
  const LineaDatos& L = LINEA_DATOS;
  std::string_view name = core::trimmed(L.item(1).text12());
  // An "=" left on the end of the name is dropped, so "ANCHO=" gives "ANCHO"; a lone "=" becomes
  // empty and is refused below.
  if (!name.empty() && name.back() == '=') name = core::trimmed(name.substr(0, name.size() - 1));
  if (name.empty()) {
    error_b(label);
    return Outcome::Failed;
  }
  if (name.size() > 8) {
    error_c(label);
    return Outcome::Stop;
  }
  if (is_reserved(name)) {
    error_d(label, name);
    return Outcome::Stop;
  }
  const LineItem& v = L.item(3);
  // The number is taken from the member that matches its kind. All kinds are kept as a double,
  // with the kind's text beside it, from which ListaParamsG later picks the format.
  double value = v.dval;
  if (v.kind_is(kinds::ENTE))
    value = v.ival;
  else if (v.kind_is(kinds::REAL))
    value = static_cast<double>(v.rval);
  if (AnadeParamG(name, v.kind_text(), value, label) != 0) return Outcome::Stop;
  return Outcome::Done;
}

// One line of the block (or the current line in mode "VARS").
Outcome definition(std::string_view label) {
  const LineaDatos& L = LINEA_DATOS;
  // A line that does not begin with a name is told, but returns Done, so by itself it does not
  // lead to failure().
  if (!L.item(1).kind_is(kinds::ALFA)) {
    error_a(label);
    return Outcome::Done;
  }
  const bool equals = L.item(2).begins_with("=");
  const LineItem& v = L.item(3);
  // Exactly three items are needed: "ANCHO = 3" is defined here, while "ANCHO = 3 4" falls through
  // to error_b and is Failed.
  if (L.nitems == 3 && equals && v.is_number()) return define_variable(label);
  if (equals && (v.kind_is(kinds::LISA) || v.kind_is(kinds::LIST))) {
    int error = 0;
    DefineLista("SI", error);
    return Outcome::Done;
  }
  error_b(label);
  return Outcome::Failed;
}

}  // namespace

void ParamGen::clear() {
  N = 0;
  for (Entry& e : entries) {
    e.name.fill(' ');
    e.type.fill(' ');
    e.value = 0.0;
  }
}

// ---------------------------------------------------------------------------

int IndiceParamG(std::string_view name) {
  // Only the first 8 characters count, the width that define_variable allows: "LONGITUD1" finds
  // "LONGITUD". Positions run from 1, which leaves 0 free to mean not found.
  const std::string_view sought = core::trimmed(name.substr(0, std::min<std::size_t>(8, name.size())));
  for (int i = 1; i <= PARAM_GEN.N; ++i)
    if (core::trimmed(PARAM_GEN.entry(i).name_text()) == sought) return i;
  return 0;
}

// For an unknown name the value is set to 0 but type keeps what the caller had in it, so found has
// to be tested before type is used.
void BuscaParamG(std::string_view name, int& found, int& index, std::string& type, double& value) {
  index = IndiceParamG(name);
  found = index > 0 ? 1 : 0;
  if (!found) {
    value = 0.0;
    return;
  }
  const ParamGen::Entry& e = PARAM_GEN.entry(index);
  type.assign(e.type_text());
  value = e.value;
}

void BorraParamG(std::string_view name) {
  const int i = IndiceParamG(name);
  if (i == 0) return;
  ParamGen::Entry& e = PARAM_GEN.entry(i);
  // Only the last entry is really taken out. Any other keeps its place, so that the indexes of
  // those after it stay valid, and its name is spoilt instead: with N = 3, deleting the second,
  // "ANCHO", leaves "*NCHO" and N = 3. Such a place is not filled again and goes on counting
  // towards kMaxParams.
  if (i == PARAM_GEN.N) {
    e.name.fill(' ');
    e.type.fill(' ');
    e.value = 0.0;
    --PARAM_GEN.N;
  } else {
    e.name[0] = '*';
  }
}

int AnadeParamG(std::string_view name, std::string_view type, double value, std::string_view label) {
  // Tested before N grows, so a full table is left as it was. The name is not looked up first: a
  // duplicate gets an entry of its own, and IndiceParamG goes on finding the earlier one.
  if (PARAM_GEN.N >= kMaxParams) {
    error_e(label);
    return 1;
  }
  ParamGen::Entry& e = PARAM_GEN.entry(++PARAM_GEN.N);
  core::put_field(e.name.data(), e.name.size(), name);
  core::put_field(e.type.data(), e.type.size(), type);
  e.value = value;
  return 0;
}

// ---------------------------------------------------------------------------

void LecParamsG(std::string_view mode) {
  LineaDatos& L = LINEA_DATOS;
  // Any mode but "INIP" defines from the line already held in LINEA_DATOS, without reading another
  // or clearing the table. Failed and Stop come to the same here, as there is no loop to leave.
  if (core::trimmed(mode) != "INIP") {
    const Outcome r = definition(kLabelVars);
    L.executing = 1;
    if (r != Outcome::Done) failure();
    return;
  }

  // Cleared before the search, so that a data file without the block leaves an empty table and not
  // the variables of an earlier problem.
  PARAM_GEN.clear();
  core::Fichses& f = core::FICHSES;
  int status = 1;
  // The title is accepted with an underscore or with a blank. The second search runs only when the
  // first one worked (rc 0) and found nothing (status not 0).
  int rc = BuscaBloque(f.NFENT, "*PARAMETROS_GENERALES", "//", "//", "TEXTO", f.IFENT,
                       INTERRUPTORES.ECO, status);
  if (rc == 0 && status != 0)
    rc = BuscaBloque(f.NFENT, "*PARAMETROS GENERALES", "//", "//", "TEXTO", f.IFENT,
                     INTERRUPTORES.ECO, status);
  if (rc != 0) {  // the data file could not be searched
    L.executing = 1;
    failure();
    return;
  }
  if (status != 0) {  // no general parameters
    L.executing = 1;
    return;
  }

  // From here on each way out has to set executing back to 1, the early return on Stop included.
  L.executing = 0;
  bool failed = false;
  for (;;) {
    if (LeeLineaDatos() != 0) {  // the end of the file before the next block
      failed = true;
      break;
    }
    // A line starting with "*" ends the block.
    if (L.item(1).text[0] == '*') break;
    const Outcome r = definition(kLabelInip);
    // Stop (name too long or reserved, table full) gives up at once. A Failed line is only
    // remembered, so that the faults of later lines are told in the same reading and failure() is
    // called once at the end.
    if (r == Outcome::Stop) {
      L.executing = 1;
      failure();
      return;
    }
    if (r == Outcome::Failed) failed = true;
  }
  L.executing = 1;
  if (failed) failure();
}

// ---------------------------------------------------------------------------

void ListaParamsG() {
  // With no entries not even the page heading is written. An entry whose type is none of the three
  // kinds below is passed over without a line.
  if (PARAM_GEN.N == 0) return;
  const int unit = core::FICHSES.IFSAL;
  int lines = 0;
  core::CABPAG(unit, lines, 0);
  core::write_record(unit, " PARÁMETROS GENERALES DEL PROBLEMA"_l1);
  core::write_record(unit, " =================================");
  for (int i = 1; i <= PARAM_GEN.N; ++i) {
    const ParamGen::Entry& e = PARAM_GEN.entry(i);
    const std::string_view type = e.type_text();
    if (type == kinds::ENTE) {
      // Converting a double beyond the range of int64 is undefined, so the size is tested first:
      // 9.2e18 lies just below 2^63, about 9.223e18. Infinities, NaN and larger values become
      // INT64_MAX, whose 19 digits exceed the 12 columns of the field. A value of 7.9 is listed as
      // 7.
      const double t = std::trunc(e.value);
      const std::int64_t v = std::isfinite(t) && std::fabs(t) < 9.2e18 ? static_cast<std::int64_t>(t)
                                                                      : INT64_MAX;
      core::write_fmt(unit, "(1X,A8,' = ',I12,4X,'(',A4,')')", {e.name_text(), v, type});
    } else if (type == kinds::REAL) {
      // A REAL stored by define_variable was widened from single precision, so this cast gives
      // back the very same number.
      core::write_fmt(unit, "(1X,A8,' = ',E13.6,4X,'(',A4,')')",
                      {e.name_text(), static_cast<float>(e.value), type});
    } else if (type == kinds::DOBL) {
      core::write_fmt(unit, "(1X,A8,' = ',D13.6,4X,'(',A4,')')", {e.name_text(), e.value, type});
    }
  }
  core::write_record(unit, "");
}

}  // namespace input
